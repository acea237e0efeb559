// The Math module's arithmetic: scalar operations over a table of cases with
// their error numbers, the array workers, rounding, baseconvert and the
// number tests.

#include "exec/exec_math.h"
#include "support.h"

#include <cmath>
#include <limits>

using namespace exec_test;

namespace
{

// Runs the arithmetic of the Math module from single numbers up to whole arrays, mostly through
// tables of function pointers with expected results or error numbers. Each error check compares
// the complete error list as text, so tests clear the list between cases and use a new context
// after a failure. The array tests build on the scalar ones: an array operation works element by
// element and can raise either the scalar error or an error of its own. Rounding, base conversion
// and the number tests have tables of their own.
typedef void (*ScalarOperation)(TsExecContext &, double, double, double &);

struct ScalarCase
{
    const char *name;
    ScalarOperation operation;
    double left, right;
    double expected; // ignored when an error is expected
    int error;       // 0 for none
};

// Still a finite double, but ten times this is beyond the largest one, which lets the rows force
// an overflow.
const double kHuge = 1e308;

// div cuts towards zero, so -7 div 2 is -3, and mod keeps the sign of the left operand: -7 - 2 *
// -3 = -1. wrap differs from mod where the division comes out even: 3 wrap 3 is 3, not 0, though 0
// wrap 3 stays 0. A zero divisor has its own number for each of the four operations, and div has
// another one for overflow. Power uses 402 alike for overflow, for 0 ^ -1 and for a root of a
// negative number.
const ScalarCase kScalarCases[] = {
    {"1 + 2", TsMathEvalAdd, 1, 2, 3, 0},
    {"0.1 + 0.2", TsMathEvalAdd, 0.1, 0.2, 0.1 + 0.2, 0},
    {"5 - 7", TsMathEvalSubtract, 5, 7, -2, 0},
    {"3 * 4", TsMathEvalMultiply, 3, 4, 12, 0},
    {"1e308 * 10", TsMathEvalMultiply, kHuge, 10, 0, 396},
    {"7 / 2", TsMathEvalOver, 7, 2, 3.5, 0},
    {"7 / 0", TsMathEvalOver, 7, 0, 0, 379},
    {"0 / 0", TsMathEvalOver, 0, 0, 0, 379},
    {"7 div 2", TsMathEvalDiv, 7, 2, 3, 0},
    {"-7 div 2", TsMathEvalDiv, -7, 2, -3, 0},
    {"7 div -2", TsMathEvalDiv, 7, -2, -3, 0},
    {"7.9 div 1", TsMathEvalDiv, 7.9, 1, 7, 0},
    {"7 div 0", TsMathEvalDiv, 7, 0, 0, 159},
    {"1e308 div 1e-10", TsMathEvalDiv, kHuge, 1e-10, 0, 158},
    {"7 mod 2", TsMathEvalMod, 7, 2, 1, 0},
    {"-7 mod 2", TsMathEvalMod, -7, 2, -1, 0},
    {"7 mod -2", TsMathEvalMod, 7, -2, 1, 0},
    {"7.5 mod 2", TsMathEvalMod, 7.5, 2, 1.5, 0},
    {"7 mod 0", TsMathEvalMod, 7, 0, 0, 322},
    {"5 wrap 3", TsMathEvalWrap, 5, 3, 2, 0},
    {"3 wrap 3", TsMathEvalWrap, 3, 3, 3, 0},
    {"0 wrap 3", TsMathEvalWrap, 0, 3, 0, 0},
    {"-1 wrap 3", TsMathEvalWrap, -1, 3, -1, 0},
    {"-4 wrap 3", TsMathEvalWrap, -4, 3, -1, 0},
    {"5 wrap -3", TsMathEvalWrap, 5, -3, 2, 0},
    {"7 wrap 0", TsMathEvalWrap, 7, 0, 0, 647},
    {"2 ^ 10", TsMathEvalPower, 2, 10, 1024, 0},
    {"2 ^ -1", TsMathEvalPower, 2, -1, 0.5, 0},
    {"10 ^ 400", TsMathEvalPower, 10, 400, 0, 402},
    {"0 ^ -1", TsMathEvalPower, 0, -1, 0, 402},
    {"-8 ^ 0.5", TsMathEvalPower, -8, 0.5, 0, 402},
};

class MathTest : public ExecTest
{
};

} // namespace

TEST_F(MathTest, ScalarOperations)
{
    for (const ScalarCase &t_case : kScalarCases)
    {
        SCOPED_TRACE(t_case.name);
        // The check below compares the whole list, so an entry left by the previous case would
        // make this one fail.
        Tseerror->clear();
        TsExecContext ctxt;
        // Sets a position that is not 0,0, so the entry shows that it was taken from the context:
        // 7 / 0 gives "379,4,9".
        ctxt.SetLineAndColumn(4, 9);
        double t_result = -12345;
        t_case.operation(ctxt, t_case.left, t_case.right, t_result);
        if (t_case.error == 0)
        {
            EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
            EXPECT_EQ(t_result, t_case.expected);
            EXPECT_EQ(ExecutionErrors(), "");
        }
        else
        {
            EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
            // The entry carries the context's position and no hint.
            EXPECT_EQ(ExecutionErrors(), std::to_string(t_case.error) + ",4,9");
        }
        // A range error leaves nothing behind in the system error number.
        EXPECT_EQ(TsS_geterrno(), 0);
    }
}

TEST_F(MathTest, AStaleSystemErrorIsClearedBeforeComputing)
{
    TsExecContext ctxt;
    TsS_seterrno(34);
    double t_result;
    // 1 + 1 cannot fail by itself, so an error status here could only come from the number set
    // beforehand.
    TsMathEvalAdd(ctxt, 1, 1, t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(t_result, 2);
}

TEST_F(MathTest, NegativeOverflowOfAProductIsNotTheEngineInfinity)
{
    // Only positive infinity is compared with: a product that overflows to
    // minus infinity passes, as the engine has always done.
    TsExecContext ctxt;
    double t_result;
    // The mirror image of the table's 1e308 * 10, which raises 396.
    TsMathEvalMultiply(ctxt, -kHuge, 10, t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(t_result, -std::numeric_limits<double>::infinity());
}

TEST_F(MathTest, BitwiseOperations)
{
    TsExecContext ctxt;
    uint32_t t_result;
    // In binary 5 is 101 and 3 is 011, so and gives 001, or gives 111 and exclusive or gives 110.
    TsMathEvalBitwiseAnd(ctxt, 5, 3, t_result);
    EXPECT_EQ(t_result, 1u);
    TsMathEvalBitwiseOr(ctxt, 5, 3, t_result);
    EXPECT_EQ(t_result, 7u);
    TsMathEvalBitwiseXor(ctxt, 5, 3, t_result);
    EXPECT_EQ(t_result, 6u);
    // The operand is 32 bits wide, so inverting 0 sets 32 bits: 2^32 - 1.
    TsMathEvalBitwiseNot(ctxt, 0, t_result);
    EXPECT_EQ(t_result, 4294967295u);
    TsMathEvalBitwiseXor(ctxt, 0xF0F0F0F0u, 0xFFFFFFFFu, t_result);
    EXPECT_EQ(t_result, 0x0F0F0F0Fu);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(MathTest, RoundingModes)
{
    struct Case
    {
        double value, round, statround, trunc;
    };
    // The modes part at the halves: round goes away from zero, statround to the even neighbour and
    // trunc towards zero, so 2.5 gives 3, 2, 2 and 3.5 gives 4, 4, 3. The value 1e300 fits no
    // integer type and must come back unchanged, which rules out rounding by way of an integer.
    const Case t_cases[] = {
        {2.5, 3, 2, 2},    {3.5, 4, 4, 3},     {-2.5, -3, -2, -2}, {-3.5, -4, -4, -3}, {0.5, 1, 0, 0},
        {1.5, 2, 2, 1},    {2.4, 2, 2, 2},     {-1.7, -2, -2, -1}, {-0.4, 0, 0, 0},    {7, 7, 7, 7},
        {1e300, 1e300, 1e300, 1e300},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.value);
        double t_result;
        TsMathEvalRound(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.round);
        TsMathEvalStatRound(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.statround);
        TsMathEvalTrunc(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.trunc);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(MathTest, RoundingAtAPrecisionUsesTheScaleJustAboveTen)
{
    // Expected values from python3 with the same scale 10.000000000000002 ** n.
    TsExecContext ctxt;
    double t_result;
    // The scale is about 100.00000000000004, which lifts the product to just over 100.5. It rounds
    // to 101, and dividing by the same scale gives a little less than 1.01.
    TsMathEvalRoundToPrecision(ctxt, 1.005, 2, t_result);
    EXPECT_EQ(t_result, 1.0099999999999996); // a scale of exactly 100 would give 1
    TsMathEvalRoundToPrecision(ctxt, 1234.5678, -2, t_result);
    EXPECT_EQ(t_result, 1200.0000000000005);
    // With a precision of 0 the scale is exactly 1, so the half remains a half and the two modes
    // differ as they do without a precision.
    TsMathEvalRoundToPrecision(ctxt, -2.5, 0, t_result);
    EXPECT_EQ(t_result, -3);
    TsMathEvalStatRoundToPrecision(ctxt, -2.5, 0, t_result);
    EXPECT_EQ(t_result, -2);
    // The scale pushes 12.5 just above the tie, so the result comes from 13 and not from the even
    // neighbour 12.
    TsMathEvalStatRoundToPrecision(ctxt, 0.125, 2, t_result);
    EXPECT_EQ(t_result, 0.12999999999999995);
}

TEST_F(MathTest, AbsClearsTheSignBit)
{
    TsExecContext ctxt;
    double t_result;
    TsMathEvalAbs(ctxt, -0.0, t_result);
    EXPECT_EQ(t_result, 0);
    // The comparison with 0 also accepts -0, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(t_result));
    TsMathEvalAbs(ctxt, -3.25, t_result);
    EXPECT_EQ(t_result, 3.25);
}

TEST_F(MathTest, BaseConvert)
{
    struct Case
    {
        const char *text;
        int32_t from, to;
        const char *expected; // the result, or the error list for an error
        bool error;
    };
    // The sign is set aside and put back in front of the result: -1010 in base 2 is 10, written
    // "-A" in base 16. A lone minus therefore gives "-0". Digits are read in either case and
    // written in upper case; +zz is 35 * 36 + 35 = 1295. Bases run from 2 to 36, with error 41 for
    // a bad source base and 39 for a bad target. Error 42 reports a bad digit and carries the
    // text, which leaves nothing after the position when the text is empty.
    const Case t_cases[] = {
        {"ff", 16, 10, "255", false},
        {"-1010", 2, 16, "-A", false},
        {"FFFFFFFF", 16, 10, "4294967295", false},
        {"100000000", 16, 10, "0", false}, // wraps modulo 2^32
        {"+zz", 36, 10, "1295", false},
        {"255", 10, 2, "11111111", false},
        {"0", 10, 36, "0", false},
        {"+", 10, 10, "0", false},
        {"-", 10, 10, "-0", false},
        {"19", 8, 10, "42,0,0,19", true},
        {"1 ", 10, 10, "42,0,0,1 ", true},
        {"", 10, 16, "42,0,0", true},
        {"1", 1, 10, "41,0,0", true},
        {"1", 37, 10, "41,0,0", true},
        {"1", 10, 37, "39,0,0", true},
        {"1", 10, 1, "39,0,0", true},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        Tseerror->clear();
        TsExecContext ctxt;
        TsAutoStringRef t_result;
        TsMathEvalBaseConvert(ctxt, Str(t_case.text), t_case.from, t_case.to, t_result.Out());
        if (t_case.error)
        {
            EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
            EXPECT_EQ(ExecutionErrors(), t_case.expected);
        }
        else
        {
            // The result is read only after success, so a failed conversion has to end the test
            // here.
            ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
            EXPECT_EQ(Text(t_result), t_case.expected);
        }
    }
}

TEST_F(MathTest, NumberTests)
{
    struct Case
    {
        const char *name;
        TsValueRef value;
        bool number, integer;
    };
    // Being an integer depends on the value and not on how it is stored: the text 3.0 and the real
    // 3.0 both qualify. Empty text, null, true and an array are no numbers, and asking about them
    // raises no error.
    const Case t_cases[] = {
        {"empty text", Str(""), false, false},
        {"null", kTsNull, false, false},
        {"text 3", Str("3"), true, true},
        {"text 3.0", Str("3.0"), true, true},
        {"text 3.5", Str("3.5"), true, false},
        {"text -2", Str("-2"), true, true},
        {"text abc", Str("abc"), false, false},
        {"real 3.0", Num(3.0), true, true},
        {"real 0.25", Num(0.25), true, false},
        {"integer 7", Int(7), true, true},
        {"true", kTsTrue, false, false},
        {"array", Array({{"a", Int(1)}}), false, false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        bool t_result;
        TsMathEvalIsANumber(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.number);
        TsMathEvalIsNotANumber(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.number);
        TsMathEvalIsAnInteger(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.integer);
        TsMathEvalIsNotAnInteger(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.integer);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(ExecutionErrors(), "");
}

// [SECTION] Array arithmetic

TEST_F(MathTest, ArrayByArrayChangesOnlyTheRightKeys)
{
    TsExecContext ctxt;
    TsArrayRef t_left = Array({{"a", Int(1)}, {"b", Str("x")}});
    TsAutoValueRef<__TsArray> t_result;
    // The result takes its keys from the left array, and only those that the right array also has
    // are computed: a becomes 1 + 10 = 11, with the text 10 converted on the way.
    TsMathEvalAddArrayToArray(ctxt, t_left, Array({{"a", Str("10")}}), t_result.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(TsArrayGetCount(t_result), 2u);
    EXPECT_EQ(RealAt(t_result, "a"), 11);
    // A key the right array lacks keeps its value, unconverted.
    TsValueRef t_b;
    ASSERT_TRUE(TsArrayFetchValue(t_result, true, Name("b"), t_b));
    EXPECT_EQ(TsValueGetTypeCode(t_b), kTsValueTypeCodeString);
    // The operand array is not changed.
    EXPECT_EQ(RealAt(t_left, "a"), 1);
    EXPECT_EQ(ExecutionErrors(), "");
}

TEST_F(MathTest, ArrayByArrayRaisesItsOwnErrorForAMissingKeyOrAText)
{
    struct Case
    {
        void (*operation)(TsExecContext &, TsArrayRef, TsArrayRef, TsArrayRef &);
        int error;
    };
    // Each operation has one number for its array form, different from its scalar errors, and uses
    // it both for a missing key and for an element that is no number.
    const Case t_cases[] = {
        {TsMathEvalAddArrayToArray, 8},       {TsMathEvalSubtractArrayFromArray, 311}, {TsMathEvalMultiplyArrayByArray, 332},
        {TsMathEvalOverArrayByArray, 374},    {TsMathEvalDivArrayByArray, 147},        {TsMathEvalModArrayByArray, 593},
        {TsMathEvalWrapArrayByArray, 642},
    };
    TsArrayRef t_ab = Array({{"a", Int(1)}, {"b", Int(2)}});
    TsArrayRef t_a = Array({{"a", Int(10)}});
    TsArrayRef t_text = Array({{"a", Int(1)}, {"b", Str("x")}});
    TsArrayRef t_b = Array({{"b", Int(1)}});
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.error);
        // The right array's key b is missing from the left one.
        Tseerror->clear();
        TsExecContext ctxt;
        TsArrayRef t_result = nullptr;
        // Key a is in both arrays and its divisor is 1, so b is the only cause of failure. The
        // result must stay null even though one element could be computed.
        t_case.operation(ctxt, t_a, t_ab, t_result);
        EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
        EXPECT_EQ(t_result, nullptr);
        EXPECT_EQ(ExecutionErrors(), std::to_string(t_case.error) + ",0,0");

        // An element that is no number.
        Tseerror->clear();
        // The first context already holds ES_ERROR, so the second failure needs its own for its
        // status to mean anything.
        TsExecContext t_other;
        t_case.operation(t_other, t_text, t_b, t_result);
        EXPECT_EQ(t_other.GetExecStat(), ES_ERROR);
        EXPECT_EQ(ExecutionErrors(), std::to_string(t_case.error) + ",0,0");
    }
}

TEST_F(MathTest, ArrayByArrayKeepsTheElementOperationsErrors)
{
    TsExecContext ctxt;
    TsArrayRef t_result = nullptr;
    // The keys match and the elements are numbers, so the scalar error 159 for division by zero is
    // reported alone, without the array form's 147.
    TsMathEvalDivArrayByArray(ctxt, Array({{"a", Int(7)}}), Array({{"a", Int(0)}}), t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(ExecutionErrors(), "159,0,0");
}

TEST_F(MathTest, ArrayKeysFollowTheCaseSensitiveFlag)
{
    TsArrayRef t_upper = Array({{"A", Int(1)}});
    TsArrayRef t_lower = Array({{"a", Int(2)}});
    TsExecContext ctxt;
    TsAutoValueRef<__TsArray> t_result;
    // With the flag off A and a are the same key, so the result has one element, and it keeps the
    // left array's spelling.
    TsMathEvalMultiplyArrayByArray(ctxt, t_upper, t_lower, t_result.Out());
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(TsArrayGetCount(t_result), 1u);
    EXPECT_EQ(RealAt(t_result, "A"), 2);

    TsExecContext t_sensitive;
    t_sensitive.SetCaseSensitive(true);
    TsArrayRef t_none = nullptr;
    // Now the right array's a is not found in the left one, which counts as a missing key and
    // raises the array form's error.
    TsMathEvalMultiplyArrayByArray(t_sensitive, t_upper, t_lower, t_none);
    EXPECT_EQ(t_sensitive.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 332);
}

TEST_F(MathTest, ArrayByNumber)
{
    struct Case
    {
        void (*operation)(TsExecContext &, TsArrayRef, double, TsArrayRef &);
        double number;
        double a, b; // the results for the elements 6 and -7
    };
    // With the number 4, the elements 6 and -7 give 1 and -1 for div, and 2 and -3 for mod and
    // wrap: the negative element keeps its sign.
    const Case t_cases[] = {
        {TsMathEvalAddNumberToArray, 1, 7, -6},        {TsMathEvalSubtractNumberFromArray, 1, 5, -8},
        {TsMathEvalMultiplyArrayByNumber, 3, 18, -21}, {TsMathEvalOverArrayByNumber, 4, 1.5, -1.75},
        {TsMathEvalDivArrayByNumber, 4, 1, -1},        {TsMathEvalModArrayByNumber, 4, 2, -3},
        {TsMathEvalWrapArrayByNumber, 4, 2, -3},
    };
    // One element is text and the other a number, so the conversion is covered too.
    TsArrayRef t_array = Array({{"a", Str("6")}, {"b", Int(-7)}});
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.a);
        TsExecContext ctxt;
        TsAutoValueRef<__TsArray> t_result;
        t_case.operation(ctxt, t_array, t_case.number, t_result.Out());
        ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        EXPECT_EQ(TsArrayGetCount(t_result), 2u);
        EXPECT_EQ(RealAt(t_result, "a"), t_case.a);
        EXPECT_EQ(RealAt(t_result, "b"), t_case.b);
    }
    EXPECT_EQ(ExecutionErrors(), "");
}

TEST_F(MathTest, ArrayByNumberErrors)
{
    // An element that is no number fails the operation with no error of
    // its own; beside an array it raises the array form's error.
    TsExecContext ctxt;
    TsArrayRef t_result = nullptr;
    // The caller sees the failure only in the status and the null result; the error list stays
    // empty.
    TsMathEvalAddNumberToArray(ctxt, Array({{"a", Int(1)}, {"b", Str("x")}}), 1, t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(ExecutionErrors(), "");
    TsExecContext t_arrays;
    TsMathEvalAddArrayToArray(t_arrays, Array({{"a", Int(1)}, {"b", Str("x")}}), Array({{"b", Int(1)}}), t_result);
    EXPECT_EQ(t_arrays.GetExecStat(), ES_ERROR);
    EXPECT_EQ(t_result, nullptr);
    EXPECT_EQ(ExecutionErrors(), "8,0,0");

    // The element operations raise the scalar errors.
    const struct
    {
        void (*operation)(TsExecContext &, TsArrayRef, double, TsArrayRef &);
        double number;
        int error;
    } t_cases[] = {
        {TsMathEvalOverArrayByNumber, 0, 379},     {TsMathEvalDivArrayByNumber, 0, 159},
        {TsMathEvalModArrayByNumber, 0, 322},      {TsMathEvalWrapArrayByNumber, 0, 647},
        {TsMathEvalMultiplyArrayByNumber, 1e308, 396},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.error);
        Tseerror->clear();
        TsExecContext t_other;
        // The single element is 10, so dividing by 0 and multiplying by 1e308 reach the same
        // errors as in the scalar table, and no partial array is returned.
        t_case.operation(t_other, Array({{"a", Int(10)}}), t_case.number, t_result);
        EXPECT_EQ(t_other.GetExecStat(), ES_ERROR);
        EXPECT_EQ(t_result, nullptr);
        EXPECT_EQ(ExecutionErrors(), std::to_string(t_case.error) + ",0,0");
    }
}

TEST_F(MathTest, AnEmptyArrayGivesTheEmptyArray)
{
    TsExecContext ctxt;
    TsAutoValueRef<__TsArray> t_result;
    // The divisor 0 does no harm here: with no elements there is no division, so error 379 is not
    // raised.
    TsMathEvalOverArrayByNumber(ctxt, kTsEmptyArray, 0, t_result.Out());
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_TRUE(TsArrayIsEmpty(t_result));
    TsAutoValueRef<__TsArray> t_other;
    // An empty left array is an exception to the missing-key rule: the right array's a is not in
    // it, yet the result is empty and error 8 is not raised.
    TsMathEvalAddArrayToArray(ctxt, kTsEmptyArray, Array({{"a", Int(1)}}), t_other.Out());
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_TRUE(TsArrayIsEmpty(t_other));
}
