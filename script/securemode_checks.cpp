// The secure-mode checks that report: the system layer keeps the mask and
// answers the queries; a barred category becomes a numbered execution error
// here, in the layer that owns the error lists.

#include "script/securemode_checks.h"

#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "system/system.h"

static bool TsSecureModeCheck(uint32_t p_bit, Exec_errors p_error, uint16_t p_line, uint16_t p_pos)
{
    if ((Tssecuremode & p_bit) == 0)
        return true;
    if (Tseerror != nullptr)
        Tseerror->add(p_error, p_line, p_pos);
    return false;
}

bool TsSecureModeCheckDisk(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeDisk, kTsExecErrorSecureDisk, p_line, p_pos);
}

bool TsSecureModeCheckNetwork(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeNetwork, kTsExecErrorSecureNetwork, p_line, p_pos);
}

bool TsSecureModeCheckProcess(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeProcess, kTsExecErrorSecureProcess, p_line, p_pos);
}

bool TsSecureModeCheckPrinter(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModePrinting, kTsExecErrorSecurePrinter, p_line, p_pos);
}

bool TsSecureModeCheckPrivacy(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModePrivacy, kTsExecErrorSecurePrivacy, p_line, p_pos);
}

bool TsSecureModeCheckAppleScript(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeAppleScript, kTsExecErrorSecureAppleScript, p_line, p_pos);
}

bool TsSecureModeCheckDoAlternate(uint16_t p_line, uint16_t p_pos)
{
    return TsSecureModeCheck(kTsSecureModeDoAlternate, kTsExecErrorSecureDoAlternate, p_line, p_pos);
}
