// What the files of the functions folder share: each family's part of the
// factory.

#ifndef TS_FUNCTIONS_FUNCTIONS_INTERNAL_H
#define TS_FUNCTIONS_FUNCTIONS_INTERNAL_H

#include <cstdint>

class TsExpression;

// A new node of the mathematical or statistical function for [p_code], or
// null when [p_code] names none of them.
TsExpression *TsFunctionsCreateMath(uint16_t p_code);
// The same for the security functions.
TsExpression *TsFunctionsCreateSecurity(uint16_t p_code);
// The same for the encoding, compression, digest and binary template
// functions.
TsExpression *TsFunctionsCreateFilters(uint16_t p_code);

// The same for the text functions over the Strings module.
TsExpression *TsFunctionsCreateText(uint16_t p_code);

// The same for the array functions (extents, transpose, keys,
// matrixMultiply).
TsExpression *TsFunctionsCreateArrays(uint16_t p_code);
// The same for annuity, atan2, compound, round, statRound and baseConvert.
TsExpression *TsFunctionsCreateArithmetic(uint16_t p_code);
// The same for the functions about the running handler (params, paramCount).
TsExpression *TsFunctionsCreateContext(uint16_t p_code);

#endif
