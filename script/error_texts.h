// The descriptions of the error numbers, as data the engine carries: the
// text beside each name in error_codes.h, made into a table at build time,
// so that a report can say what a number means.

#ifndef TS_SCRIPT_ERROR_TEXTS_H
#define TS_SCRIPT_ERROR_TEXTS_H

#include <cstdint>

// The description of parse error [p_code]; null when the number has none.
const char *TsErrorGetParseText(uint16_t p_code);
// The description of execution error [p_code]; null when the number has none.
const char *TsErrorGetExecText(uint16_t p_code);

#endif
