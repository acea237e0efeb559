// The exec-layer Math module: the operations behind the arithmetic and
// bitwise operators, arithmetic between arrays and numbers, rounding, abs,
// baseconvert and the number tests (math.cpp), and the numeric functions,
// statistics and random numbers (math_functions.cpp).

#ifndef TS_EXEC_MATH_H
#define TS_EXEC_MATH_H

#include <cerrno>

#include "foundation/foundation.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "system/system.h"

// [SECTION] Scalar arithmetic
// Each computes into [r_result]; on an error it raises the operation's error
// number through the context and leaves [r_result] undefined. The system
// error number is cleared before computing and again after raising from it.

// Raises [p_code] for a range error: clears the system error number first,
// so that it reaches no later test.
void TsMathThrowRange(TsExecContext &ctxt, Exec_errors p_code);

// The sum, the difference and the product are inline: every counting loop
// runs them. A double operation sets no system error number (the engine
// never unmasks floating-point traps), so of the operations' error check
// only the clearing before it is left.

// TsS_clearerrno for the sum and the difference, which every counting step
// runs: the calling thread's errno is found once a thread (its place never
// moves), so that a step that finds it 0 makes no call.
inline int *&TsMathErrnoPlace()
{
    static __thread int *s_place = nullptr;
    return s_place;
}
inline void TsMathClearErrno()
{
    int *&t_place = TsMathErrnoPlace();
    if (__builtin_expect(t_place == nullptr, 0))
        t_place = &errno;
    if (__builtin_expect(*t_place != 0, 0))
        TsS_seterrno(0);
}
// Whether the calling thread's errno is known to be 0, so that clearing it
// would change nothing; false when it is not, or its place is not found yet
// (TsMathClearErrno finds it).
inline bool TsMathErrnoIsClear()
{
    int *t_place = TsMathErrnoPlace();
    return t_place != nullptr && *t_place == 0;
}

// [p_left] + [p_right]; kTsExecErrorAddRange when the computation set the system error number.
inline void TsMathEvalAdd(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    TsMathClearErrno();
    r_result = p_left + p_right;
}
// [p_left] - [p_right]; kTsExecErrorSubtractRange on a system error.
inline void TsMathEvalSubtract(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    TsMathClearErrno();
    r_result = p_left - p_right;
}
// [p_left] * [p_right]; kTsExecErrorAddRange when the product is the engine's infinity or on a
// system error.
inline void TsMathEvalMultiply(TsExecContext &ctxt, double p_left, double p_right, double &r_result)
{
    TsS_clearerrno();
    r_result = p_left * p_right;
    if (r_result == Tsinfinity)
        TsMathThrowRange(ctxt, kTsExecErrorAddRange);
}
// [p_left] / [p_right]; kTsExecErrorOverZero for a zero divisor, kTsExecErrorOverRange on a system error.
void TsMathEvalOver(TsExecContext &ctxt, double p_left, double p_right, double &r_result);
// The quotient truncated toward zero; kTsExecErrorDivZero for a zero divisor, kTsExecErrorDivRange when the
// quotient is the engine's infinity or on a system error.
void TsMathEvalDiv(TsExecContext &ctxt, double p_left, double p_right, double &r_result);
// The remainder with the sign of [p_left]; kTsExecErrorModZero for a zero divisor, kTsExecErrorModRange when
// the trial division set the system error number.
void TsMathEvalMod(TsExecContext &ctxt, double p_left, double p_right, double &r_result);
// [p_left] wrapped into 1 .. |[p_right]| (5 wrap 3 is 2, 3 wrap 3 is 3,
// 0 wrap 3 is 0, -1 wrap 3 is -1); kTsExecErrorWrapZero for a zero divisor, kTsExecErrorWrapRange on a system
// error of the trial division.
void TsMathEvalWrap(TsExecContext &ctxt, double p_left, double p_right, double &r_result);
// [p_left] raised to [p_right]; kTsExecErrorPowerRange when the result is the engine's infinity
// or on a system error.
void TsMathEvalPower(TsExecContext &ctxt, double p_left, double p_right, double &r_result);

// Bitwise operations on unsigned 32-bit integers; they cannot fail.
void TsMathEvalBitwiseAnd(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result);
void TsMathEvalBitwiseOr(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result);
void TsMathEvalBitwiseXor(TsExecContext &ctxt, uint32_t p_left, uint32_t p_right, uint32_t &r_result);
void TsMathEvalBitwiseNot(TsExecContext &ctxt, uint32_t p_operand, uint32_t &r_result);

// [SECTION] Array arithmetic

// The element operation an array worker applies.
enum TsMathOperation : uint32_t
{
    kTsMathOperationTimes,
    kTsMathOperationOver,
    kTsMathOperationDiv,
    kTsMathOperationMod,
    kTsMathOperationPlus,
    kTsMathOperationMinus,
    kTsMathOperationWrap,
};

// A new array holding [p_operation] of each element of [p_array] (left) and
// [p_number] (right), stored as numbers under the same keys. An element that
// is not a number, or a result that cannot be built, raises the error of
// [p_operation]'s array forms; an element operation raises its own error. [r_result] is set only on
// success (a new reference).
void TsMathArrayApplyOperationWithNumber(TsExecContext &ctxt, TsArrayRef p_array, TsMathOperation p_operation, double p_number,
                                         TsArrayRef &r_result);
// A copy of [p_left] in which the element under each key of [p_right] is
// replaced by [p_operation] of the two elements (left's first); keys that
// [p_right] lacks keep their values. A key of [p_right] missing from
// [p_left], an element that is not a number or a failure to build the
// result raises [p_error]; an element operation raises its own error.
void TsMathArrayApplyOperationWithArray(TsExecContext &ctxt, TsArrayRef p_left, TsMathOperation p_operation, TsArrayRef p_right,
                                        Exec_errors p_error, TsArrayRef &r_result);

// The operators' array forms: the number forms take the array first, the
// array forms the left array first. Errors of the array-and-array forms:
// add kTsExecErrorAddArrays, subtract kTsExecErrorSubtractArrays, multiply kTsExecErrorMultiplyArrays, over kTsExecErrorOverArrays, div kTsExecErrorDivArrays, mod kTsExecErrorModArrays, wrap kTsExecErrorWrapArrays.
void TsMathEvalAddNumberToArray(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalAddArrayToArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalSubtractNumberFromArray(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalSubtractArrayFromArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalMultiplyArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalMultiplyArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalOverArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalOverArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalDivArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalDivArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalModArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalModArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);
void TsMathEvalWrapArrayByNumber(TsExecContext &ctxt, TsArrayRef p_array, double p_number, TsArrayRef &r_result);
void TsMathEvalWrapArrayByArray(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_result);

// [SECTION] Rounding and conversion

// Half away from zero.
void TsMathEvalRound(TsExecContext &ctxt, double p_value, double &r_result);
// Half away from zero at the [p_precision]-th decimal place.
void TsMathEvalRoundToPrecision(TsExecContext &ctxt, double p_value, double p_precision, double &r_result);
// Half to even.
void TsMathEvalStatRound(TsExecContext &ctxt, double p_value, double &r_result);
// Half to even at the [p_precision]-th decimal place.
void TsMathEvalStatRoundToPrecision(TsExecContext &ctxt, double p_value, double p_precision, double &r_result);
// Toward zero.
void TsMathEvalTrunc(TsExecContext &ctxt, double p_value, double &r_result);
// [p_value] with its sign bit cleared.
void TsMathEvalAbs(TsExecContext &ctxt, double p_value, double &r_result);
// [p_string], an optionally signed number in [p_source_base], written in
// [p_destination_base] (digits 0-9, A-Z). Errors: kTsExecErrorBaseConvertSource source base outside
// 2..36, kTsExecErrorBaseConvertDestination destination base outside 2..36, kTsExecErrorBaseConvertDigits (with the string as hint)
// for an empty string or a character that is no digit of the source base.
void TsMathEvalBaseConvert(TsExecContext &ctxt, TsStringRef p_string, int32_t p_source_base, int32_t p_destination_base,
                           TsStringRef &r_result);

// [SECTION] Number tests
// Empty values are neither numbers nor integers.

void TsMathEvalIsANumber(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsMathEvalIsNotANumber(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// True for a number held as an integer or whose value has no fraction.
void TsMathEvalIsAnInteger(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsMathEvalIsNotAnInteger(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);

// [SECTION] Functions of numbers
// A guarded function clears the system error number, computes, and raises
// its error when the computation set the system error number or gave NaN
// (clearing the number again). Unguarded ones pass infinities and NaN
// through as numbers.

void TsMathEvalSin(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalCos(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalTan(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalAtan(TsExecContext &ctxt, double p_in, double &r_result);
// The arc tangent of [p_y] / [p_x] in the quadrant their signs give.
void TsMathEvalAtan2(TsExecContext &ctxt, double p_y, double p_x, double &r_result);
// 7 when [p_in] lies outside -1 .. 1, tested before computing.
void TsMathEvalAcos(TsExecContext &ctxt, double p_in, double &r_result);
// kTsExecErrorAsinDomain when [p_in] lies outside -1 .. 1.
void TsMathEvalAsin(TsExecContext &ctxt, double p_in, double &r_result);
// Guarded: e to the x (kTsExecErrorExpRange), e to the x less 1 (kTsExecErrorExp1Range), 2 to the x (kTsExecErrorExp2Range),
// 10.0 to the power x (kTsExecErrorExp10Range).
void TsMathEvalExp(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalExp1(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalExp2(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalExp10(TsExecContext &ctxt, double p_in, double &r_result);
// Guarded: the natural logarithm (kTsExecErrorLnRange), of x plus 1 (kTsExecErrorLn1Range), base 2 as the
// natural logarithm over ln 2 (kTsExecErrorLog2Range), base 10 (kTsExecErrorLog10Range).
void TsMathEvalLn(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalLn1(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalLog2(TsExecContext &ctxt, double p_in, double &r_result);
void TsMathEvalLog10(TsExecContext &ctxt, double p_in, double &r_result);
// Guarded square root (kTsExecErrorSqrtRange).
void TsMathEvalSqrt(TsExecContext &ctxt, double p_in, double &r_result);
// (1 - (1 + [p_rate]) to the power -[p_periods]) / [p_rate]; a rate of 0
// gives NaN.
void TsMathEvalAnnuity(TsExecContext &ctxt, double p_rate, double p_periods, double &r_result);
// (1 + [p_rate]) to the power [p_periods].
void TsMathEvalCompound(TsExecContext &ctxt, double p_rate, double p_periods, double &r_result);

// [SECTION] Statistics
// Each reads the caller's [p_count] doubles at [p_values] and gives 0 for a
// count of 0. The mean is the sum over the count; deviation sums run in
// array order. None raises an error: infinities and NaN pass through.

void TsMathEvalArithmeticMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// Sorts [p_values] ascending in place; the middle value, or the mean of the
// two middle ones. NaN values sort after every number.
void TsMathEvalMedian(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The smallest (largest) value, the first of equal ones.
void TsMathEvalMin(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
void TsMathEvalMax(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// Added in order.
void TsMathEvalSum(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The mean absolute deviation from the mean.
void TsMathEvalAverageDeviation(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The product of the values to the power 1 / count, multiplied in order.
void TsMathEvalGeometricMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The count over the sum of the reciprocals; 0 when a value is 0.
void TsMathEvalHarmonicMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The squared deviations over the count, and its square root.
void TsMathEvalPopulationVariance(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
void TsMathEvalPopulationStdDev(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
// The squared deviations over the count less 1 (NaN for one value), and
// its square root.
void TsMathEvalSampleVariance(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);
void TsMathEvalSampleStdDev(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result);

// [SECTION] Random numbers

// An integer in 1 .. N for N = [p_upper] rounded half up, drawn from the
// engine's generator; kTsExecErrorRandomRange when N is below 1, not below 2 to the 32 or not a
// number.
void TsMathEvalRandom(TsExecContext &ctxt, double p_upper, double &r_result);
// The seed last set (or made at start-up), not the generator's state.
void TsMathGetRandomSeed(TsExecContext &ctxt, int32_t &r_seed);
// Stores [p_seed] and reseeds the generator at once.
void TsMathSetRandomSeed(TsExecContext &ctxt, int32_t p_seed);

#endif
