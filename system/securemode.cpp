// Secure mode: one mask of barred categories of access. Queries answer
// whether a category is allowed; the checks that also record an execution
// error belong to the script layer.

#include "system/system.h"

uint32_t Tssecuremode = 0;

const char *const Tssecuremode_strings[10] = {
    "disk", "network", "process", "registryRead", "registryWrite",
    "printing", "privacy", "applescript", "doalternate", "external",
};

static bool TsSecureModeAllows(uint32_t p_bit)
{
    return (Tssecuremode & p_bit) == 0;
}

bool TsSecureModeCanAccessDisk() { return TsSecureModeAllows(kTsSecureModeDisk); }
bool TsSecureModeCanAccessNetwork() { return TsSecureModeAllows(kTsSecureModeNetwork); }
bool TsSecureModeCanAccessPrinter() { return TsSecureModeAllows(kTsSecureModePrinting); }
bool TsSecureModeCanAccessAppleScript() { return TsSecureModeAllows(kTsSecureModeAppleScript); }
bool TsSecureModeCanAccessDoAlternate() { return TsSecureModeAllows(kTsSecureModeDoAlternate); }
bool TsSecureModeCanAccessExternal() { return TsSecureModeAllows(kTsSecureModeExternal); }
