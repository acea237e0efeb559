// The secure-mode checks of script statements: each asks the system layer's
// mask and, where the category is barred, records its execution error.

#ifndef TS_SCRIPT_SECUREMODE_CHECKS_H
#define TS_SCRIPT_SECUREMODE_CHECKS_H

#include <cstdint>

// True when allowed; otherwise appends the category's execution error
// (kTsExecErrorSecure...) to Tseerror at [p_line], [p_pos], when the error
// lists exist, and gives false.
bool TsSecureModeCheckDisk(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckNetwork(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckProcess(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckPrinter(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckPrivacy(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckAppleScript(uint16_t p_line, uint16_t p_pos);
bool TsSecureModeCheckDoAlternate(uint16_t p_line, uint16_t p_pos);

#endif
