// The Math module's functions: one table of the functions of numbers with
// their errors at the edges (NaN, infinities, -0, overflow), the statistics
// against Python's statistics module (tests/data/statistics.tsv, made by
// gen_statistics.py) and at their edges, and the random function with its
// seed.

#include "exec/exec_math.h"
#include "script/random.h"
#include "support.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

using namespace exec_test;

namespace
{
// Drives the math functions through function pointers held in tables, so that one loop per table
// does the calling and checking. Functions of one or two numbers are checked for either an exact
// double or an error number. The statistics are checked against a data file within a tolerance,
// and at their edges exactly. The random function is checked for its bounds, its coverage and its
// sequence under a seed. Because the seed outlasts a single context, the fixture resets it after
// each test.
class MathFunctionsTest : public ExecTest
{
protected:
    // Zeroes Tsrandomseed before the base class tears down, so that a seed left there by one test
    // does not reach the next.
    void TearDown() override
    {
        Tsrandomseed = 0;
        ExecTest::TearDown();
    }
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

typedef void (*UnaryFunction)(TsExecContext &, double, double &);
typedef void (*BinaryFunction)(TsExecContext &, double, double, double &);

// A unary case has no second operand; the binary functions are adapted.
struct FunctionCase
{
    const char *name;
    // Exactly one of the two pointers is set in each row. The test calls unary when it is not null
    // and binary otherwise, and only binary receives right.
    UnaryFunction unary;
    BinaryFunction binary;
    double left, right;
    double expected; // NaN expects NaN; ignored when an error is expected
    int error;       // 0 for none
};

// As a double this lies slightly below the true pi, which is why tan(pi/4) is expected to be
// 0.9999999999999999 and not 1.
const double kPi = 3.141592653589793;

// NaN is not treated alike: sin, cos and acos pass it on, while exp and sqrt raise their error.
// Infinity is a good result for ln(inf), yet exp(710) exceeds the largest double and raises 196.
// The row exp1(1e-20) expects 0 because exp(1e-20) rounds to 1 before 1 is taken away. annuity(0,
// 10) and compound(-1, -1) give NaN and infinity with no error.
const FunctionCase kFunctionCases[] = {
    {"sin(0)", TsMathEvalSin, nullptr, 0, 0, 0, 0},
    {"sin(-0)", TsMathEvalSin, nullptr, -0.0, 0, -0.0, 0},
    {"sin(pi/2)", TsMathEvalSin, nullptr, kPi / 2, 0, 1, 0},
    {"sin(inf) passes NaN", TsMathEvalSin, nullptr, kInf, 0, kNaN, 0},
    {"cos(0)", TsMathEvalCos, nullptr, 0, 0, 1, 0},
    {"cos(NaN)", TsMathEvalCos, nullptr, kNaN, 0, kNaN, 0},
    {"tan(pi/4)", TsMathEvalTan, nullptr, kPi / 4, 0, 0.9999999999999999, 0},
    {"atan(inf)", TsMathEvalAtan, nullptr, kInf, 0, kPi / 2, 0},
    {"atan2(1, -1)", nullptr, TsMathEvalAtan2, 1, -1, 3 * kPi / 4, 0},
    {"atan2(-0, -1)", nullptr, TsMathEvalAtan2, -0.0, -1, -kPi, 0},
    {"atan2(0, 0)", nullptr, TsMathEvalAtan2, 0, 0, 0, 0},
    {"acos(1)", TsMathEvalAcos, nullptr, 1, 0, 0, 0},
    {"acos(-1)", TsMathEvalAcos, nullptr, -1, 0, kPi, 0},
    {"acos(2)", TsMathEvalAcos, nullptr, 2, 0, 0, 7},
    {"acos(-inf)", TsMathEvalAcos, nullptr, -kInf, 0, 0, 7},
    {"acos(NaN) passes NaN", TsMathEvalAcos, nullptr, kNaN, 0, kNaN, 0},
    {"asin(1)", TsMathEvalAsin, nullptr, 1, 0, kPi / 2, 0},
    {"asin(-1.5)", TsMathEvalAsin, nullptr, -1.5, 0, 0, 27},
    {"exp(1)", TsMathEvalExp, nullptr, 1, 0, 2.718281828459045, 0},
    {"exp(-inf)", TsMathEvalExp, nullptr, -kInf, 0, 0, 0},
    {"exp(710) overflows", TsMathEvalExp, nullptr, 710, 0, 0, 196},
    {"exp(NaN)", TsMathEvalExp, nullptr, kNaN, 0, 0, 196},
    {"exp1(0)", TsMathEvalExp1, nullptr, 0, 0, 0, 0},
    {"exp1(1e-20) through exp", TsMathEvalExp1, nullptr, 1e-20, 0, 0, 0},
    {"exp1(710)", TsMathEvalExp1, nullptr, 710, 0, 0, 185},
    {"exp2(10)", TsMathEvalExp2, nullptr, 10, 0, 1024, 0},
    {"exp2(-1)", TsMathEvalExp2, nullptr, -1, 0, 0.5, 0},
    {"exp2(1024)", TsMathEvalExp2, nullptr, 1024, 0, 0, 187},
    {"exp10(2)", TsMathEvalExp10, nullptr, 2, 0, 100, 0},
    {"exp10(-1)", TsMathEvalExp10, nullptr, -1, 0, 0.1, 0},
    {"exp10(400)", TsMathEvalExp10, nullptr, 400, 0, 0, 183},
    {"ln(1)", TsMathEvalLn, nullptr, 1, 0, 0, 0},
    {"ln(inf)", TsMathEvalLn, nullptr, kInf, 0, kInf, 0},
    {"ln(-1)", TsMathEvalLn, nullptr, -1, 0, 0, 287},
    {"ln(0)", TsMathEvalLn, nullptr, 0, 0, 0, 287},
    {"ln1(0)", TsMathEvalLn1, nullptr, 0, 0, 0, 0},
    {"ln1(-2)", TsMathEvalLn1, nullptr, -2, 0, 0, 285},
    {"log2(8)", TsMathEvalLog2, nullptr, 8, 0, 3, 0},
    {"log2(0.5)", TsMathEvalLog2, nullptr, 0.5, 0, -1, 0},
    {"log2(-8)", TsMathEvalLog2, nullptr, -8, 0, 0, 294},
    {"log10(1000)", TsMathEvalLog10, nullptr, 1000, 0, 3, 0},
    {"log10(-0.1)", TsMathEvalLog10, nullptr, -0.1, 0, 0, 292},
    {"sqrt(2)", TsMathEvalSqrt, nullptr, 2, 0, 1.4142135623730951, 0},
    {"sqrt(-0)", TsMathEvalSqrt, nullptr, -0.0, 0, -0.0, 0},
    {"sqrt(inf)", TsMathEvalSqrt, nullptr, kInf, 0, kInf, 0},
    {"sqrt(-1)", TsMathEvalSqrt, nullptr, -1, 0, 0, 555},
    {"sqrt(NaN)", TsMathEvalSqrt, nullptr, kNaN, 0, 0, 555},
    {"annuity(0.1, 2)", nullptr, TsMathEvalAnnuity, 0.1, 2, 1.7355371900826455, 0},
    {"annuity(0, 10) is 0/0", nullptr, TsMathEvalAnnuity, 0, 10, kNaN, 0},
    {"compound(0.1, 2)", nullptr, TsMathEvalCompound, 0.1, 2, 1.2100000000000002, 0},
    {"compound(-1, -1)", nullptr, TsMathEvalCompound, -1, -1, kInf, 0},
};

// Equal as doubles, with the sign of zero and NaN telling.
void ExpectSameDouble(double p_actual, double p_expected)
{
    // NaN compares unequal even to itself, so it has to be handled before the equality check.
    if (std::isnan(p_expected))
    {
        EXPECT_TRUE(std::isnan(p_actual)) << p_actual;
        return;
    }
    EXPECT_EQ(p_actual, p_expected);
    // 0.0 == -0.0 holds, so only the sign bit tells whether sqrt(-0) kept its sign.
    EXPECT_EQ(std::signbit(p_actual), std::signbit(p_expected));
}
} // namespace

TEST_F(MathFunctionsTest, FunctionsOfNumbers)
{
    for (const FunctionCase &t_case : kFunctionCases)
    {
        SCOPED_TRACE(t_case.name);
        // Each case gets a new context and new error lists, so the status and the last error read
        // below can only come from this case.
        TsExecContext ctxt;
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        double t_result = 12345;
        // Starts the system error number at 0, so that the check in the error branch is about this
        // call alone.
        TsS_seterrno(0);
        if (t_case.unary != nullptr)
            t_case.unary(ctxt, t_case.left, t_result);
        else
            t_case.binary(ctxt, t_case.left, t_case.right, t_result);
        if (t_case.error != 0)
        {
            // Raising from the system error number clears it.
            EXPECT_EQ(TsS_geterrno(), 0);
            EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
            EXPECT_EQ(LastErrorCode(), t_case.error);
            continue;
        }
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        EXPECT_EQ(ExecutionErrors(), "");
        ExpectSameDouble(t_result, t_case.expected);
    }
}

namespace
{
// The values are passed as a pointer to non-const with a count, so a function may reorder its
// input, as the median does.
typedef void (*StatisticsFunction)(TsExecContext &, double *, uindex_t, double &);

struct StatisticsColumn
{
    const char *name;
    StatisticsFunction function;
};

// In the order of the columns of statistics.tsv after the values.
const StatisticsColumn kPythonColumns[] = {
    {"mean", TsMathEvalArithmeticMean},           {"median", TsMathEvalMedian},
    {"pstdev", TsMathEvalPopulationStdDev},       {"stdev", TsMathEvalSampleStdDev},
    {"pvariance", TsMathEvalPopulationVariance},  {"variance", TsMathEvalSampleVariance},
    {"geometric_mean", TsMathEvalGeometricMean}, {"harmonic_mean", TsMathEvalHarmonicMean},
};

std::vector<std::string> SplitAt(const std::string &p_text, char p_delimiter)
{
    std::vector<std::string> t_parts;
    std::stringstream t_stream(p_text);
    std::string t_part;
    // getline also returns the last piece when no delimiter follows it. Empty pieces in the middle
    // are kept, but one after a final delimiter is dropped: "a,b," gives two parts, and an empty
    // text gives none.
    while (std::getline(t_stream, t_part, p_delimiter))
        t_parts.push_back(t_part);
    return t_parts;
}
} // namespace

TEST_F(MathFunctionsTest, StatisticsAgreeWithPython)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/statistics.tsv");
    // Without this a file that could not be opened would simply yield no rows.
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::vector<std::string> t_cells = SplitAt(t_line, '\t');
        // A row holds its name, its comma-separated values and one cell for each column of the
        // table. The exact count keeps the index 2 + c below within range.
        ASSERT_EQ(t_cells.size(), 2 + std::size(kPythonColumns));
        SCOPED_TRACE(t_cells[0]);
        std::vector<double> t_values;
        for (const std::string &t_value : SplitAt(t_cells[1], ','))
            t_values.push_back(std::stod(t_value));
        for (size_t c = 0; c < std::size(kPythonColumns); c++)
        {
            // A dash marks a statistic for which the row has no expected value.
            if (t_cells[2 + c] == "-")
                continue;
            SCOPED_TRACE(kPythonColumns[c].name);
            // This value also sets the tolerance: 2000 allows a difference of 2e-9, while anything
            // of magnitude 1 or less allows 1e-12.
            double t_expected = std::stod(t_cells[2 + c]);
            // Each function gets its own copy: the median sorts it.
            std::vector<double> t_copy = t_values;
            TsExecContext ctxt;
            double t_result;
            kPythonColumns[c].function(ctxt, t_copy.data(), uindex_t(t_copy.size()), t_result);
            EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
            // Python sums exactly; the engine adds doubles in order.
            EXPECT_NEAR(t_result, t_expected, 1e-12 * std::max(1.0, fabs(t_expected)));
        }
        t_rows++;
    }
    EXPECT_GT(t_rows, 10);
}

TEST_F(MathFunctionsTest, StatisticsAtTheEdges)
{
    struct Case
    {
        const char *name;
        StatisticsFunction function;
        std::vector<double> values;
        double expected;
    };
    // No values at all give 0, but a single value makes the sample variance divide by n - 1 = 0
    // and gives NaN. The median of 1,3,2,4 is the mean of the middle two, (2 + 3) / 2 = 2.5.
    // Adding 1 to 1e16 is lost to rounding, so that sum ends at 0. For 1,2,6 the mean is 3 and the
    // deviations 2, 1 and 3 average 2. Two values of 1.7e308 overflow in the sum, before the
    // division.
    const Case t_cases[] = {
        {"average()", TsMathEvalArithmeticMean, {}, 0},
        {"median()", TsMathEvalMedian, {}, 0},
        {"min()", TsMathEvalMin, {}, 0},
        {"max()", TsMathEvalMax, {}, 0},
        {"sum()", TsMathEvalSum, {}, 0},
        {"avgdev()", TsMathEvalAverageDeviation, {}, 0},
        {"geometricmean()", TsMathEvalGeometricMean, {}, 0},
        {"harmonicmean()", TsMathEvalHarmonicMean, {}, 0},
        {"popvariance()", TsMathEvalPopulationVariance, {}, 0},
        {"popstddev()", TsMathEvalPopulationStdDev, {}, 0},
        {"variance()", TsMathEvalSampleVariance, {}, 0},
        {"stddev()", TsMathEvalSampleStdDev, {}, 0},
        {"variance of one value is 0/0", TsMathEvalSampleVariance, {5}, kNaN},
        {"stddev of one value is 0/0", TsMathEvalSampleStdDev, {5}, kNaN},
        {"popvariance of one value", TsMathEvalPopulationVariance, {5}, 0},
        {"median of 1,3,2,4", TsMathEvalMedian, {1, 3, 2, 4}, 2.5},
        {"median of 5,1,3", TsMathEvalMedian, {5, 1, 3}, 3},
        {"median with NaN keeps NaN last", TsMathEvalMedian, {kNaN, 3, 1}, 3},
        {"min takes the first of equal values", TsMathEvalMin, {0.0, -0.0}, 0.0},
        {"min takes the first of equal values (-0)", TsMathEvalMin, {-0.0, 0.0}, -0.0},
        {"max", TsMathEvalMax, {-1, 7, 3}, 7},
        {"min with -inf", TsMathEvalMin, {2, -kInf}, -kInf},
        {"sum adds in order", TsMathEvalSum, {1e16, 1, -1e16}, 0},
        {"sum of inf and -inf", TsMathEvalSum, {kInf, -kInf}, kNaN},
        {"avgdev", TsMathEvalAverageDeviation, {1, 2, 6}, 2},
        {"harmonicmean with a 0", TsMathEvalHarmonicMean, {1, 0, 2}, 0},
        {"geometricmean of a negative", TsMathEvalGeometricMean, {-8, 2}, kNaN},
        {"average of huge values overflows", TsMathEvalArithmeticMean, {1.7e308, 1.7e308}, kInf},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // The table is const and the function may reorder what it gets, so it works on a copy.
        std::vector<double> t_values = t_case.values;
        TsExecContext ctxt;
        double t_result = 12345;
        // An empty list is passed as a null pointer with a count of 0, which the functions have to
        // accept.
        t_case.function(ctxt, t_values.empty() ? nullptr : t_values.data(), uindex_t(t_values.size()), t_result);
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        ExpectSameDouble(t_result, t_case.expected);
    }
    EXPECT_EQ(ExecutionErrors(), "");
}

TEST_F(MathFunctionsTest, MedianLeavesTheValuesSorted)
{
    double t_values[] = {4, kNaN, -1, 3, 2};
    TsExecContext ctxt;
    double t_result;
    // The sorted order is -1, 2, 3, 4, NaN, so the middle one of the five is 3. NaN takes part in
    // the count although it is placed last.
    TsMathEvalMedian(ctxt, t_values, 5, t_result);
    EXPECT_EQ(t_result, 3);
    EXPECT_EQ(t_values[0], -1);
    EXPECT_EQ(t_values[1], 2);
    EXPECT_EQ(t_values[2], 3);
    EXPECT_EQ(t_values[3], 4);
    EXPECT_TRUE(std::isnan(t_values[4]));
}

TEST_F(MathFunctionsTest, RandomBounds)
{
    struct Case
    {
        const char *name;
        double upper;
        double highest; // the largest result possible; 0 expects kTsExecErrorRandomRange
    };
    // The bound is rounded to a whole number first and must then lie from 1 to 2^32 - 1. So 0.5
    // becomes 1 and is accepted, and 0.4 becomes 0 and is refused. At the top, 4294967295.4 rounds
    // down into the range, while 4294967295.5 rounds up to 2^32 and is refused.
    const Case t_cases[] = {
        {"random(1)", 1, 1},
        {"random(0.5) rounds up", 0.5, 1},
        {"random(2.5)", 2.5, 3},
        {"random(2^32 - 1)", 4294967295.0, 4294967295.0},
        {"random(2^32 - 0.6)", 4294967295.4, 4294967295.0},
        {"random(0.4)", 0.4, 0},
        {"random(0)", 0, 0},
        {"random(-5)", -5, 0},
        {"random(2^32)", 4294967296.0, 0},
        {"random(2^32 - 0.5) rounds to 2^32", 4294967295.5, 0},
        {"random(inf)", kInf, 0},
        {"random(NaN)", kNaN, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsErrorListsDelete();
        ASSERT_TRUE(TsErrorListsCreate());
        for (int i = 0; i < 200; i++)
        {
            TsExecContext ctxt;
            double t_result = 0;
            TsMathEvalRandom(ctxt, t_case.upper, t_result);
            // The refusal depends on the bound and not on the draw, so one call is enough and the
            // loop ends.
            if (t_case.highest == 0)
            {
                EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
                EXPECT_EQ(LastErrorCode(), 469);
                break;
            }
            ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
            EXPECT_GE(t_result, 1);
            EXPECT_LE(t_result, t_case.highest);
            EXPECT_EQ(t_result, floor(t_result));
        }
    }
}

TEST_F(MathFunctionsTest, RandomCoversItsRange)
{
    TsExecContext ctxt;
    // A fixed seed makes the 300 draws the same in each run, so the coverage check cannot fail by
    // chance.
    TsMathSetRandomSeed(ctxt, 99);
    // The bound 2.5 rounds to 3, so slots 1 to 3 should fill, and slot 0 is there to catch a draw
    // of 0.
    bool t_seen[4] = {};
    for (int i = 0; i < 300; i++)
    {
        double t_result;
        TsMathEvalRandom(ctxt, 2.5, t_result);
        t_seen[int(t_result)] = true;
    }
    EXPECT_FALSE(t_seen[0]);
    EXPECT_TRUE(t_seen[1] && t_seen[2] && t_seen[3]);
}

TEST_F(MathFunctionsTest, SeedRepeatsTheSequence)
{
    TsExecContext ctxt;
    std::vector<double> t_runs[2];
    for (std::vector<double> &t_run : t_runs)
    {
        // Both runs start from the same seed, a negative one, so the 50 draws of each must match
        // one by one.
        TsMathSetRandomSeed(ctxt, -123456);
        for (int i = 0; i < 50; i++)
        {
            double t_result;
            TsMathEvalRandom(ctxt, 100, t_result);
            t_run.push_back(t_result);
        }
    }
    EXPECT_EQ(t_runs[0], t_runs[1]);

    // Reading the seed gives the seed set, not the generator's state.
    int32_t t_seed = 0;
    // By now 100 numbers have been drawn, and the seed must still read as it was set.
    TsMathGetRandomSeed(ctxt, t_seed);
    EXPECT_EQ(t_seed, -123456);

    // The draw is floor(N * r) + 1 of the drand48 sequence of the seed.
    TsMathSetRandomSeed(ctxt, 2024);
    // This seeds the C library's own generator for comparison. The two are advanced in turn, so
    // the engine must keep a separate state: drawing from a shared one would make each side skip
    // numbers.
    srand48(2024);
    for (int i = 0; i < 20; i++)
    {
        double t_result;
        TsMathEvalRandom(ctxt, 1000, t_result);
        // As r is at least 0 and below 1, the draw lies from 1 to 1000; r = 0.25 gives floor(250)
        // + 1 = 251.
        EXPECT_EQ(t_result, floor(1000 * drand48()) + 1);
    }
}
