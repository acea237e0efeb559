// The Logic module: equality over a table of value pairs (numbers with the
// tolerance, empty values, arrays, data, text under the comparison flags),
// ordering, the boolean operations and the is-a-boolean test.

#include <cmath>

#include "exec/exec_logic.h"
#include "support.h"

using namespace exec_test;

namespace
{

// Runs the logic evaluators over tables of value pairs and checks the result, the context's status
// and, for the boolean test, the error list. Equal and Order carry the checks that the tables
// share. A table's cases go through one context whose status is read after the loop, so an error
// raised by one case fails the test at its end. The comparison flags live on that context and
// affect each later comparison made through it. The comparison of plain numbers needs no context
// and is checked against a formula written out in the test.
class LogicTest : public ExecTest
{
protected:
    // Asks the same question three ways and expects the answers to agree. Disagreements are
    // reported with EXPECT, so the caller still receives the first answer and can hold it against
    // its table.
    bool Equal(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right)
    {
        bool t_equal = false, t_not_equal = false;
        TsLogicEvalIsEqualTo(ctxt, p_left, p_right, t_equal);
        TsLogicEvalIsNotEqualTo(ctxt, p_left, p_right, t_not_equal);
        EXPECT_NE(t_equal, t_not_equal);
        // Equality is symmetric.
        bool t_reversed = !t_equal;
        // t_reversed comes in as the opposite of the first answer, so a call that left it
        // unwritten would be noticed.
        TsLogicEvalIsEqualTo(ctxt, p_right, p_left, t_reversed);
        EXPECT_EQ(t_equal, t_reversed);
        return t_equal;
    }
    // Returns the comparison result as it comes. Ordering reduces it to a sign before comparing,
    // so its magnitude is not part of what is tested.
    int32_t Order(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right)
    {
        int32_t t_order = 99;
        EXPECT_TRUE(TsLogicCompareTo(ctxt, p_left, p_right, t_order));
        return t_order;
    }
};

} // namespace

TEST_F(LogicTest, Equality)
{
    struct Case
    {
        const char *name;
        TsValueRef left, right;
        bool equal;
    };
    // Operands that both read as numbers compare as numbers, so the texts 1 and 1.0 are equal
    // although their characters differ. Empty text is not 0, while null equals both 0 and empty
    // text. Two data values compare exactly, but data beside text follows the case flag. Arrays
    // need the same count and keys, with elements compared by these same rules, nested arrays
    // included.
    const Case t_cases[] = {
        {"texts 1 and 1.0", Str("1"), Str("1.0"), true},
        {"text 1 and number 1", Str("1"), Int(1), true},
        {"texts abc and ABC", Str("abc"), Str("ABC"), true},
        {"texts abc and abd", Str("abc"), Str("abd"), false},
        {"empty and 0", Str(""), Int(0), false},
        {"empty and empty", Str(""), kTsEmptyString, true},
        {"empty array and empty", kTsEmptyArray, Str(""), true},
        {"null and 0", kTsNull, Int(0), true},
        {"null and empty", kTsNull, Str(""), true},
        {"empty name and empty data", kTsEmptyName, Data(""), true},
        {"0 and 1e-20", Int(0), Num(1e-20), true},
        {"1e20 and 1e20 + 100000", Num(1e20), Num(1e20 + 100000), true},
        {"1 and 1.00000000001", Int(1), Num(1.00000000001), false},
        {"-5 and 5", Int(-5), Int(5), false},
        {"text 1e3 and 1000", Str("1e3"), Int(1000), true},
        {"true and TRUE", kTsTrue, Str("TRUE"), true},
        {"true and 1", kTsTrue, Int(1), false},
        {"data ab and data AB", Data("ab"), Data("AB"), false},
        {"data ab and data ab", Data("ab"), Data("ab"), true},
        {"data ab and text AB", Data("ab"), Str("AB"), true},
        {"arrays equal as numbers", Array({{"a", Str("1")}, {"b", Str("x")}}), Array({{"b", Str("X")}, {"a", Num(1.0)}}), true},
        {"arrays of other counts", Array({{"a", Int(1)}}), Array({{"a", Int(1)}, {"b", Int(1)}}), false},
        {"arrays with another key", Array({{"a", Int(1)}}), Array({{"b", Int(1)}}), false},
        {"arrays with another element", Array({{"a", Int(1)}}), Array({{"a", Int(2)}}), false},
        {"nested arrays", Array({{"a", Array({{"x", Int(1)}})}}), Array({{"a", Array({{"x", Str("1.0")}})}}), true},
        {"nested arrays that differ", Array({{"a", Array({{"x", Int(1)}})}}), Array({{"a", Array({{"x", Int(3)}})}}), false},
        {"array and its text", Array({{"1", Str("a")}}), Str("a"), false},
        {"array and empty", Array({{"1", Str("a")}}), Str(""), false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        EXPECT_EQ(Equal(ctxt, t_case.left, t_case.right), t_case.equal);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(LogicTest, EqualityFollowsTheComparisonFlags)
{
    TsExecContext ctxt;
    ctxt.SetCaseSensitive(true);
    EXPECT_FALSE(Equal(ctxt, Str("abc"), Str("ABC")));
    EXPECT_TRUE(Equal(ctxt, Str("abc"), Str("abc")));
    // Array keys too are matched exactly when the flag is set.
    TsArrayRef t_upper = Array({{"A", Int(1)}});
    TsArrayRef t_lower = Array({{"a", Int(1)}});
    EXPECT_FALSE(Equal(ctxt, t_upper, t_lower));
    ctxt.SetCaseSensitive(false);
    EXPECT_TRUE(Equal(ctxt, t_upper, t_lower));

    // e with a combining acute and the precomposed é: equal unless
    // form-sensitive.
    TsStringRef t_decomposed = Utf16(u"e\u0301");
    TsStringRef t_composed = Utf16(u"\u00e9");
    EXPECT_TRUE(Equal(ctxt, t_decomposed, t_composed));
    ctxt.SetFormSensitive(true);
    EXPECT_FALSE(Equal(ctxt, t_decomposed, t_composed));
    // The context is form-sensitive by now but still not case-sensitive, so the two composed
    // letters, é and É, remain equal: the flags work independently.
    EXPECT_TRUE(Equal(ctxt, t_composed, Utf16(u"\u00c9")));
}

TEST_F(LogicTest, TheSameReferenceIsEqualWithoutConversion)
{
    TsExecContext ctxt;
    TsArrayRef t_array = Array({{"a", Int(1)}});
    EXPECT_TRUE(Equal(ctxt, t_array, t_array));
}

TEST_F(LogicTest, Ordering)
{
    struct Case
    {
        const char *name;
        TsValueRef left, right;
        int sign;
    };
    // Empty text orders as 0 here: below 1, above -1 and level with 0, even though the equality
    // table holds empty and 0 to be different. The texts 10 and 9 order as numbers, but 10a and 9a
    // are no numbers and order by character, 1 before 9. The pair abc and ABD shows case folding,
    // since by exact character codes the lower-case a would come last.
    const Case t_cases[] = {
        {"empty and 1", Str(""), Int(1), -1},
        {"empty and -1", Str(""), Int(-1), 1},
        {"empty and 0", Str(""), Int(0), 0},
        {"texts 10 and 9", Str("10"), Str("9"), 1},
        {"texts 10a and 9a", Str("10a"), Str("9a"), -1},
        {"texts 1 and 1.0", Str("1"), Str("1.0"), 0},
        {"1e20 and 1e20 + 100000", Num(1e20), Num(1e20 + 100000), 0},
        {"texts abc and ABD", Str("abc"), Str("ABD"), -1},
        {"texts b and A", Str("b"), Str("A"), 1},
        {"texts abc and ABC", Str("abc"), Str("ABC"), 0},
        {"-2 and 1", Int(-2), Int(1), -1},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        int32_t t_order = Order(ctxt, t_case.left, t_case.right);
        EXPECT_EQ((t_order > 0) - (t_order < 0), t_case.sign);

        // Starts as the opposite of what less-than should give, so an evaluator that wrote nothing
        // would fail.
        bool t_result = !(t_case.sign < 0);
        TsLogicEvalIsLessThan(ctxt, t_case.left, t_case.right, t_result);
        EXPECT_EQ(t_result, t_case.sign < 0);
        TsLogicEvalIsLessThanOrEqualTo(ctxt, t_case.left, t_case.right, t_result);
        EXPECT_EQ(t_result, t_case.sign <= 0);
        TsLogicEvalIsGreaterThan(ctxt, t_case.left, t_case.right, t_result);
        EXPECT_EQ(t_result, t_case.sign > 0);
        TsLogicEvalIsGreaterThanOrEqualTo(ctxt, t_case.left, t_case.right, t_result);
        EXPECT_EQ(t_result, t_case.sign >= 0);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);

    // Case-sensitive ordering tells abc from ABC.
    ctxt.SetCaseSensitive(true);
    EXPECT_NE(Order(ctxt, Str("abc"), Str("ABC")), 0);
}

// The tolerance compares against the smaller magnitude as fmin picks it,
// NaN and infinities included; a number always equals itself (an infinity
// too, whose difference from itself is NaN).
TEST(LogicNumbers, EqualityTakesTheSmallerMagnitudeAsFminDoes)
{
    const double t_nan = std::nan("");
    const double t_inf = HUGE_VAL;
    const double t_values[] = {0.0, -0.0, 1.0, -1.0, 1.0 + 1e-15, 1.0 + 1e-14, 1e-16, -1e-16, 3e-15,
                               9007199254740992.0, 9007199254740993.0, 1e300, -1e300, t_inf, -t_inf, t_nan};
    for (double t_left : t_values)
        for (double t_right : t_values)
        {
            double t_magnitude = std::fmin(std::fabs(t_left), std::fabs(t_right));
            double t_difference = std::fabs(t_left - t_right);
            // Below the tolerance the plain difference counts, which also avoids dividing by 0.
            // Above it the difference is relative: 1e300 and -1e300 give 2e300 / 1e300 = 2, so
            // they are unequal.
            if (t_magnitude >= kTsLogicNumericTolerance)
                t_difference /= t_magnitude;
            bool t_expected = t_left == t_right || t_difference < kTsLogicNumericTolerance;
            EXPECT_EQ(TsLogicNumbersAreEqual(t_left, t_right), t_expected) << t_left << " " << t_right;
            // A NaN is unequal to each value, itself included, and is never less, so a pair
            // holding one is expected to give 1 whichever side it is on.
            int32_t t_order = t_expected ? 0 : (t_left < t_right ? -1 : 1);
            EXPECT_EQ(TsLogicCompareNumbers(t_left, t_right), t_order) << t_left << " " << t_right;
        }
}

TEST_F(LogicTest, BooleanOperations)
{
    TsExecContext ctxt;
    for (int i = 0; i < 4; i++)
    {
        // The two bits of i make the operands: i = 2 gives true and false.
        bool t_left = (i & 2) != 0, t_right = (i & 1) != 0;
        bool t_result;
        TsLogicEvalAnd(ctxt, t_left, t_right, t_result);
        EXPECT_EQ(t_result, t_left && t_right) << i;
        TsLogicEvalOr(ctxt, t_left, t_right, t_result);
        EXPECT_EQ(t_result, t_left || t_right) << i;
        TsLogicEvalNot(ctxt, t_left, t_result);
        EXPECT_EQ(t_result, !t_left) << i;
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

TEST_F(LogicTest, IsABoolean)
{
    struct Case
    {
        const char *name;
        TsValueRef value;
        bool boolean;
    };
    // Text, names and data count when they spell true or false in whichever case, with no
    // trimming: a trailing space is enough to fail. The number 1 is no boolean either.
    const Case t_cases[] = {
        {"true", kTsTrue, true},
        {"false", kTsFalse, true},
        {"text TRUE", Str("TRUE"), true},
        {"text fAlse", Str("fAlse"), true},
        {"name true", Name("true"), true},
        {"data true", Data("true"), true},
        {"text yes", Str("yes"), false},
        {"text true with a space", Str("true "), false},
        {"number 1", Int(1), false},
        {"empty", Str(""), false},
        {"array", Array({{"a", kTsTrue}}), false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        bool t_result;
        TsLogicEvalIsABoolean(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.boolean);
        TsLogicEvalIsNotABoolean(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.boolean);
    }
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // A value that is no boolean gives false quietly and leaves no entry in the error list.
    EXPECT_EQ(ExecutionErrors(), "");
}
