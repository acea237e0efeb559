// The Math module's functions: trigonometry, exponentials and logarithms,
// square root, the two financial functions, the statistics over a list of
// doubles and the random function with its seed.

#include "exec/exec_math.h"
#include "script/error_codes.h"

#include "script/intervals.h"
#include "script/random.h"
#include "system/system.h"

#include <algorithm>
#include <cmath>

namespace
{
// Finishes a guarded computation: [p_result] counts as failed when it is
// NaN or the computation set the system error number.
void MathCheckGuarded(TsExecContext &ctxt, double p_result, Exec_errors p_code)
{
    // Callers must clear the error number before they compute, or an old value fails a good
    // result. The NaN test also catches a NaN that was passed in, which need not set the error
    // number. The result has been stored by then, so only the thrown error marks it as failed.
    if (TsS_geterrno() != 0 || std::isnan(p_result))
    {
        ctxt.LegacyThrow(p_code);
        TsS_seterrno(0);
    }
}

// The mean, then the sum of one statistics step over the values in order.
double MathStatisticsSum(uint16_t p_function, const double *p_values, uindex_t p_count, double p_auxiliary)
{
    // The accumulator starts at 0 for every statistic. What p_auxiliary carries depends on the
    // step: the mean for the deviations, the count for the geometric mean, and 0 for the harmonic
    // mean.
    double t_accumulator = 0;
    for (uindex_t i = 0; i < p_count; i++)
        TsU_dofunc(p_function, i, t_accumulator, p_values[i], p_auxiliary);
    return t_accumulator;
}

// The count must not be zero, as 0 / 0 would give NaN; the callers answer the empty list
// themselves.
double MathMean(const double *p_values, uindex_t p_count)
{
    double t_sum = 0;
    for (uindex_t i = 0; i < p_count; i++)
        t_sum += p_values[i];
    return t_sum / double(p_count);
}

// The squared deviations from the mean, summed in order.
double MathSquaredDeviations(const double *p_values, uindex_t p_count)
{
    // Two passes over the list: the mean has to be complete before the first deviation can be
    // taken. Dividing the sum is left to the callers, which differ in their divisor.
    return MathStatisticsSum(kTsStatisticsFunctionPopulationVariance, p_values, p_count, MathMean(p_values, p_count));
}
} // namespace

// [SECTION] Functions of numbers

void TsMathEvalSin(TsExecContext &ctxt, double p_in, double &r_result)
{
    r_result = sin(p_in);
}

void TsMathEvalCos(TsExecContext &ctxt, double p_in, double &r_result)
{
    r_result = cos(p_in);
}

void TsMathEvalTan(TsExecContext &ctxt, double p_in, double &r_result)
{
    r_result = tan(p_in);
}

void TsMathEvalAtan(TsExecContext &ctxt, double p_in, double &r_result)
{
    r_result = atan(p_in);
}

void TsMathEvalAtan2(TsExecContext &ctxt, double p_y, double p_x, double &r_result)
{
    r_result = atan2(p_y, p_x);
}

void TsMathEvalAcos(TsExecContext &ctxt, double p_in, double &r_result)
{
    // The domain is checked up front instead of through MathCheckGuarded; the limits -1 and 1
    // themselves are allowed, and r_result is left untouched on an error.
    if (p_in < -1.0 || p_in > 1.0)
    {
        ctxt.LegacyThrow(kTsExecErrorAcosDomain);
        return;
    }
    r_result = acos(p_in);
}

void TsMathEvalAsin(TsExecContext &ctxt, double p_in, double &r_result)
{
    if (p_in < -1.0 || p_in > 1.0)
    {
        ctxt.LegacyThrow(kTsExecErrorAsinDomain);
        return;
    }
    r_result = asin(p_in);
}

void TsMathEvalExp(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    r_result = exp(p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorExpRange);
}

void TsMathEvalExp1(TsExecContext &ctxt, double p_in, double &r_result)
{
    // Through the plain exponential: small arguments lose their precision
    // here, as scripts have always seen.
    TsS_seterrno(0);
    r_result = exp(p_in) - 1.0;
    MathCheckGuarded(ctxt, r_result, kTsExecErrorExp1Range);
}

void TsMathEvalExp2(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    r_result = exp2(p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorExp2Range);
}

void TsMathEvalExp10(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    r_result = pow(10.0, p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorExp10Range);
}

void TsMathEvalLn(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    r_result = log(p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorLnRange);
}

void TsMathEvalLn1(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    // Takes the logarithm of one more than the argument, so 0 gives 0, and an argument below -1
    // gives NaN and is thrown as a range error.
    r_result = log(p_in + 1.0);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorLn1Range);
}

void TsMathEvalLog2(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    // The divisor is the natural logarithm of 2, which changes the base: for 8 it is about 2.0794
    // / 0.6931 = 3. The division can leave a tiny rounding error even for exact powers of two.
    r_result = log(p_in) / 0.6931471805599453;
    MathCheckGuarded(ctxt, r_result, kTsExecErrorLog2Range);
}

void TsMathEvalLog10(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    r_result = log10(p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorLog10Range);
}

void TsMathEvalSqrt(TsExecContext &ctxt, double p_in, double &r_result)
{
    TsS_seterrno(0);
    // The square root of a negative number is NaN, which the check turns into the error.
    r_result = sqrt(p_in);
    MathCheckGuarded(ctxt, r_result, kTsExecErrorSqrtRange);
}

void TsMathEvalAnnuity(TsExecContext &ctxt, double p_rate, double p_periods, double &r_result)
{
    // The value today of one unit paid at the end of each period. For a rate of 0.1 and 2 periods,
    // 1.1 to the power -2 is about 0.8264, and (1 - 0.8264) / 0.1 is about 1.736.
    r_result = (1.0 - pow(1.0 + p_rate, -p_periods)) / p_rate;
}

void TsMathEvalCompound(TsExecContext &ctxt, double p_rate, double p_periods, double &r_result)
{
    // The growth of one unit: a rate of 0.1, not 10, means ten percent, and 2 periods give 1.21.
    r_result = pow(1.0 + p_rate, p_periods);
}

// [SECTION] Statistics

void TsMathEvalArithmeticMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    // An empty list gives 0 in each of the statistics here, not an error.
    r_result = p_count == 0 ? 0 : MathMean(p_values, p_count);
}

// Reorders the caller's array in place, so anything that depends on the original order has to run
// first.
void TsMathEvalMedian(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    if (p_count == 0)
    {
        r_result = 0;
        return;
    }
    // NaN compares neither above nor below anything, which is no ordering
    // a sort may be given: the numbers are sorted and the NaNs kept after
    // them.
    double *t_end = std::partition(p_values, p_values + p_count, [](double v) { return !std::isnan(v); });
    std::sort(p_values, t_end);
    // The middle is taken from the full count, NaNs included: 3, NaN, 1 becomes 1, 3, NaN and
    // gives 3. With an even count the two middle values are averaged, so 4, 1, 3, 2 gives (2 + 3)
    // / 2 = 2.5.
    uindex_t t_middle = p_count / 2;
    if (p_count % 2 != 0)
        r_result = p_values[t_middle];
    else
        r_result = (p_values[t_middle - 1] + p_values[t_middle]) / 2.0;
}

void TsMathEvalMin(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = 0;
    // The first value replaces the starting 0 unconditionally; otherwise 5 and 7 would give a
    // minimum of 0.
    for (uindex_t i = 0; i < p_count; i++)
        if (i == 0 || p_values[i] < r_result)
            r_result = p_values[i];
}

void TsMathEvalMax(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = 0;
    // As with the minimum, the first value seeds the result, so that -3 and -5 give -3 and not 0.
    for (uindex_t i = 0; i < p_count; i++)
        if (i == 0 || p_values[i] > r_result)
            r_result = p_values[i];
}

void TsMathEvalSum(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = 0;
    for (uindex_t i = 0; i < p_count; i++)
        r_result += p_values[i];
}

void TsMathEvalAverageDeviation(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    if (p_count == 0)
    {
        r_result = 0;
        return;
    }
    double t_mean = MathMean(p_values, p_count);
    // The step only adds up, so the division by the count is done here.
    r_result = MathStatisticsSum(kTsStatisticsFunctionAverageDeviation, p_values, p_count, t_mean) / double(p_count);
}

void TsMathEvalGeometricMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    // The count goes in as the auxiliary value and the accumulated result is used as it stands,
    // with no division afterwards.
    r_result = p_count == 0 ? 0 : MathStatisticsSum(kTsStatisticsFunctionGeometricMean, p_values, p_count, double(p_count));
}

void TsMathEvalHarmonicMean(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    // The count is divided by the sum here, the reverse of the arithmetic mean.
    r_result = p_count == 0 ? 0 : double(p_count) / MathStatisticsSum(kTsStatisticsFunctionHarmonicMean, p_values, p_count, 0);
}

void TsMathEvalPopulationVariance(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    // Divides by the full count, where the sample forms divide by one less. For 2, 4 and 6 the
    // squared deviations sum to 8, giving 8 / 3 here and 8 / 2 = 4 for the sample variance.
    r_result = p_count == 0 ? 0 : MathSquaredDeviations(p_values, p_count) / double(p_count);
}

void TsMathEvalPopulationStdDev(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = p_count == 0 ? 0 : sqrt(MathSquaredDeviations(p_values, p_count) / double(p_count));
}

void TsMathEvalSampleVariance(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = p_count == 0 ? 0 : MathSquaredDeviations(p_values, p_count) / double(p_count - 1);
}

void TsMathEvalSampleStdDev(TsExecContext &ctxt, double *p_values, uindex_t p_count, double &r_result)
{
    r_result = p_count == 0 ? 0 : sqrt(MathSquaredDeviations(p_values, p_count) / double(p_count - 1));
}

// [SECTION] Random numbers

void TsMathEvalRandom(TsExecContext &ctxt, double p_upper, double &r_result)
{
    // The upper bound is rounded to a whole number first: 2.5 becomes 3 and 0.5 becomes 1, but 0.4
    // becomes 0 and is refused.
    double t_limit = floor(p_upper + 0.5);
    // Written so that NaN fails too.
    if (!(t_limit >= 1.0 && t_limit < 4294967296.0))
    {
        ctxt.LegacyThrow(kTsExecErrorRandomRange);
        return;
    }
    // With TsU_drand at least 0 and below 1, the result is a whole number from 1 to the limit,
    // both included: for a limit of 6, a draw of 0.5 gives floor(3.0) + 1 = 4.
    r_result = floor(t_limit * TsU_drand()) + 1.0;
}

void TsMathGetRandomSeed(TsExecContext &ctxt, int32_t &r_seed)
{
    r_seed = Tsrandomseed;
}

void TsMathSetRandomSeed(TsExecContext &ctxt, int32_t p_seed)
{
    // The seed must be stored before TsU_srand runs, since that call takes no argument and the
    // seed can reach it only through shared state.
    Tsrandomseed = p_seed;
    TsU_srand();
}
