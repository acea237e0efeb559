// Secure mode: one mask of barred categories of access. Queries answer
// whether a category is allowed; checks also record the category's numbered
// execution error where a script statement asked.

#include "system/system.h"
#include "script/errors.h"

uint32_t Tssecuremode = 0;

const char *const Tssecuremode_strings[10] = {
    "disk", "network", "process", "registryRead", "registryWrite",
    "printing", "privacy", "applescript", "doalternate", "external",
};

static bool TsSecureModeAllows(uint32_t p_bit)
{
    return (Tssecuremode & p_bit) == 0;
}

// Execution error numbers of the checks.
enum : uint16_t
{
    kTsSecureModeErrorDisk = 679,
    kTsSecureModeErrorNetwork = 680,
    kTsSecureModeErrorProcess = 681,
    kTsSecureModeErrorPrinter = 684,
    kTsSecureModeErrorPrivacy = 685,
    kTsSecureModeErrorAppleScript = 696,
    kTsSecureModeErrorDoAlternate = 697,
};

// Appends [p_error] to the execution error list, when the lists exist.
static void TsSecureModeReportError(uint16_t p_error, uint16_t p_line, uint16_t p_pos)
{
    if (Tseerror != nullptr)
        Tseerror->add(p_error, p_line, p_pos);
}

static bool TsSecureModeCheck(uint32_t p_bit, uint16_t p_error, uint16_t p_line, uint16_t p_pos)
{
    if (TsSecureModeAllows(p_bit))
        return true;
    TsSecureModeReportError(p_error, p_line, p_pos);
    return false;
}

bool TsSecureModeCanAccessDisk() { return TsSecureModeAllows(kTsSecureModeDisk); }
bool TsSecureModeCanAccessNetwork() { return TsSecureModeAllows(kTsSecureModeNetwork); }
bool TsSecureModeCanAccessPrinter() { return TsSecureModeAllows(kTsSecureModePrinting); }
bool TsSecureModeCanAccessAppleScript() { return TsSecureModeAllows(kTsSecureModeAppleScript); }
bool TsSecureModeCanAccessDoAlternate() { return TsSecureModeAllows(kTsSecureModeDoAlternate); }
bool TsSecureModeCanAccessExternal() { return TsSecureModeAllows(kTsSecureModeExternal); }

bool TsSecureModeCheckDisk(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeDisk, kTsSecureModeErrorDisk, p_line, p_pos);
}

bool TsSecureModeCheckNetwork(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeNetwork, kTsSecureModeErrorNetwork, p_line, p_pos);
}

bool TsSecureModeCheckProcess(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeProcess, kTsSecureModeErrorProcess, p_line, p_pos);
}

bool TsSecureModeCheckPrinter(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModePrinting, kTsSecureModeErrorPrinter, p_line, p_pos);
}

bool TsSecureModeCheckPrivacy(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModePrivacy, kTsSecureModeErrorPrivacy, p_line, p_pos);
}

bool TsSecureModeCheckAppleScript(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeAppleScript, kTsSecureModeErrorAppleScript, p_line, p_pos);
}

bool TsSecureModeCheckDoAlternate(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeDoAlternate, kTsSecureModeErrorDoAlternate, p_line, p_pos);
}
