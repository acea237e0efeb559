// The exec-layer Logic module: equality and ordering of script values, the
// boolean operations and the is-a-boolean test. Every value comparison of
// the language goes through equality and ordering here, so their rules are
// the language's rules.

#ifndef TS_EXEC_LOGIC_H
#define TS_EXEC_LOGIC_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// Numbers closer than this (absolutely below it in magnitude, relatively
// above) are equal: ten times the double-precision machine epsilon.
constexpr double kTsLogicNumericTolerance = 2.220446049250313e-15;

// [SECTION] Equality and ordering

// Equality and order of two numbers as every comparison below takes them:
// equal within the tolerance (absolutely near zero, relatively elsewhere),
// else ordered by value. Inline so that comparisons of numbers held unboxed
// need no value made for them.
inline bool TsLogicNumbersAreEqual(double p_left, double p_right)
{
    // The same number is equal to itself: the tolerance's difference of two
    // equal infinities is NaN, which would call them unequal.
    if (p_left == p_right)
        return true;
    // The smaller magnitude, as fmin gives it (a NaN yields to the other
    // value), without the library call: every comparison of numbers asks.
    double t_left_magnitude = __builtin_fabs(p_left);
    double t_right_magnitude = __builtin_fabs(p_right);
    double t_magnitude = t_left_magnitude < t_right_magnitude || t_right_magnitude != t_right_magnitude
                             ? t_left_magnitude
                             : t_right_magnitude;
    double t_difference = __builtin_fabs(p_left - p_right);
    if (t_magnitude >= kTsLogicNumericTolerance)
        t_difference /= t_magnitude;
    return t_difference < kTsLogicNumericTolerance;
}
inline int32_t TsLogicCompareNumbers(double p_left, double p_right)
{
    if (TsLogicNumbersAreEqual(p_left, p_right))
        return 0;
    return p_left < p_right ? -1 : 1;
}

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
