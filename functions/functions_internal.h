// What the files of the functions folder share: each family's part of the
// factory.

#ifndef TS_FUNCTIONS_FUNCTIONS_INTERNAL_H
#define TS_FUNCTIONS_FUNCTIONS_INTERNAL_H

#include "foundation/foundation.h"

#include <cstdint>

class TsExecContext;
class TsExpression;
class TsParameter;

// Stores [p_value] into the container that [p_param] names, as the functions
// that fill the variables their parameters name do; false with
// [p_no_container] thrown when the parameter names no container, false with
// the status set when the store fails.
[[nodiscard]] bool TsFunctionStoreIntoParameter(TsExecContext &ctxt, TsParameter *p_param, TsValueRef p_value,
                                  uint16_t p_no_container);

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
// The same for the file, network, time and clipboard functions.
TsExpression *TsFunctionsCreateFiles(uint16_t p_code);

// The same for the functions of one operand over strings, characters and
// bytes (length, case, character and byte codes, merge, bidiDirection).
TsExpression *TsFunctionsCreateStrings(uint16_t p_code);
// The same for the engine, legacy, scripting and media queries.
TsExpression *TsFunctionsCreateEngine(uint16_t p_code);
// The same for driverNames, drives, uuid and mciSendString.
TsExpression *TsFunctionsCreateSystem(uint16_t p_code);

// The same for the interface queries and the object functions.
TsExpression *TsFunctionsCreateInterface(uint16_t p_code);

// The same for hostNameToAddress, httpProxyForURL, queryRegistry,
// setRegistry and the resource functions.
TsExpression *TsFunctionsCreateServices(uint16_t p_code);

#endif
