// The numeric tolerance of the language: two numbers are equal within it
// and otherwise ordered by value. The Logic module's comparisons and the
// script core's direct comparisons of unboxed numbers share these rules.

#ifndef TS_SCRIPT_NUMBER_COMPARE_H
#define TS_SCRIPT_NUMBER_COMPARE_H

#include <cstdint>

// Numbers closer than this (absolutely below it in magnitude, relatively
// above) are equal: ten times the double-precision machine epsilon.
constexpr double kTsLogicNumericTolerance = 2.220446049250313e-15;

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

#endif
