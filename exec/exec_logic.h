// The exec-layer Logic module: equality and ordering of script values, the
// boolean operations and the is-a-boolean test. Every value comparison of
// the language goes through equality and ordering here, so their rules are
// the language's rules.

#ifndef TS_EXEC_LOGIC_H
#define TS_EXEC_LOGIC_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/number_compare.h"

// [SECTION] Equality and ordering

// Whether [p_left] equals [p_right] under the language's rules: filled
// arrays element by element, numbers within the tolerance, data by bytes,
// anything else as text under the context's compare option. False (with the
// status set to error) only when a value cannot be made text.
bool TsLogicIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);
void TsLogicEvalIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);
void TsLogicEvalIsNotEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);

// The order of [p_left] against [p_right]: -1, 0 or 1 for two numbers (empty
// text counts as 0), otherwise the sign of the text ordering under the
// context's compare option. False (with the status set to error) only when a
// value cannot be made text.
bool TsLogicCompareTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, int32_t &r_result);
void TsLogicEvalIsGreaterThan(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);
void TsLogicEvalIsGreaterThanOrEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);
void TsLogicEvalIsLessThan(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);
void TsLogicEvalIsLessThanOrEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);

// [SECTION] Boolean operations
// The operators convert their operands and short-circuit themselves.

void TsLogicEvalAnd(TsExecContext &ctxt, bool p_left, bool p_right, bool &r_result);
void TsLogicEvalOr(TsExecContext &ctxt, bool p_left, bool p_right, bool &r_result);
void TsLogicEvalNot(TsExecContext &ctxt, bool p_operand, bool &r_result);

// [SECTION] Type test

// Whether [p_value] converts to a boolean: booleans, and "true" or "false"
// in any letter case as text, name or native data.
void TsLogicEvalIsABoolean(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsLogicEvalIsNotABoolean(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);

#endif
