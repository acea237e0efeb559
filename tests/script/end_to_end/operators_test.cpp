// Operator nodes built by hand around variables: number-or-array dispatch
// and the mixed errors, unary minus and plus, "&" over data, grouped arrays,
// and operand errors reported with the operator's own numbers.

#include "../handler_support.h"

#include "foundation/foundation-array.h"
#include "functions/factories.h"
#include "functions/operators.h"
#include "script/varref.h"

using namespace handler_test;

namespace
{

// Evaluates operator nodes directly, with no script text to parse, and compares each outcome with
// a literal string. Holding, Number and Text wrap a value in a variable reference that serves as
// an operand; Apply makes the node for an operator code, evaluates it in a fresh context and
// flattens the result or the error list to text. SetUp fills one array with a=2 and b=4, the
// figures behind the array expectations. Variables made for operands stay in the fixture until
// TearDown, since Apply deletes the operator but not the variables its operands refer to.
class OperatorsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ASSERT_TRUE(TsArrayCreateMutable(m_array));
        TsNumberRef t_two = nullptr, t_four = nullptr;
        ASSERT_TRUE(TsNumberCreateWithInteger(2, t_two));
        ASSERT_TRUE(TsNumberCreateWithInteger(4, t_four));
        ASSERT_TRUE(TsArrayStoreValue(m_array, false, TsNAME("a"), t_two));
        ASSERT_TRUE(TsArrayStoreValue(m_array, false, TsNAME("b"), t_four));
        // Gives up the references the two creates returned; the elements must stay readable
        // through the array, because the tests use a and b later.
        TsValueRelease(t_two);
        TsValueRelease(t_four);
    }
    void TearDown() override
    {
        // Runs after the test body, when no further evaluation can reach these variables through
        // their references.
        for (TsVariable *t_variable : m_variables)
            delete t_variable;
        TsValueRelease(m_array);
        ScriptTest::TearDown();
    }

    // A reference to a new variable holding [p_value].
    TsExpression *Holding(TsValueRef p_value)
    {
        TsVariable *t_variable = nullptr;
        EXPECT_TRUE(TsVariable::createwithname(TsNAME("v"), t_variable));
        EXPECT_TRUE(t_variable->setvalueref(p_value));
        // Recorded so that TearDown can delete it; the caller receives only the reference. Each
        // operand has its own variable, although they all bear the name "v".
        m_variables.push_back(t_variable);
        return new TsVarref(t_variable);
    }
    // Creates a real number even for a whole value such as 3. The local reference is released only
    // after Holding has put the number into a variable.
    TsExpression *Number(double p_value)
    {
        TsNumberRef t_number = nullptr;
        EXPECT_TRUE(TsNumberCreateWithReal(p_value, t_number));
        TsExpression *t_expression = Holding(t_number);
        TsValueRelease(t_number);
        return t_expression;
    }
    // Leaves the operand as a string, so any conversion to a number happens inside the operator
    // under test and its failure appears as that operator's error.
    TsExpression *Text(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        TsExpression *t_expression = Holding(t_string);
        TsValueRelease(t_string);
        return t_expression;
    }

    // Evaluates the operator [p_code] over [p_left] and [p_right] (either
    // may be null); the result's text, or "error " and the error list.
    std::string Apply(uint16_t p_code, TsExpression *p_left, TsExpression *p_right, TsExecValueType *r_type = nullptr)
    {
        TsExpression *t_operator = TsN_new_operator(p_code);
        EXPECT_NE(t_operator, nullptr);
        t_operator->setleft(p_left);
        t_operator->setright(p_right);
        TsExecContext t_ctxt;
        // Tests call Apply many times in a row on the one global error list, so entries left by an
        // earlier call would otherwise show up in this call's text.
        Tseerror->clear();
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        t_operator->eval_ctxt(t_ctxt, t_value);
        delete t_operator;
        if (t_ctxt.HasError())
            return "error " + ErrorText(Tseerror);
        // Noted before the conversion to a string below, which would hide whether the result was a
        // number, data or text. After an error r_type keeps its old value.
        if (r_type != nullptr)
            *r_type = t_value.type;
        // An array result is described by its a and b elements alone; a key that is absent is left
        // out of the text, and other keys are not reported.
        if (t_value.type == kTsExecValueTypeArrayRef)
        {
            std::string t_text = "array";
            TsValueRef t_element = nullptr;
            if (TsArrayFetchValue(t_value.arrayref_value, false, TsNAME("a"), t_element))
                t_text += " a=" + ValueText(t_element);
            if (TsArrayFetchValue(t_value.arrayref_value, false, TsNAME("b"), t_element))
                t_text += " b=" + ValueText(t_element);
            // Releases the array last, because t_element gets no release of its own and is read
            // only while the array is held.
            TsExecTypeRelease(t_value);
            return t_text;
        }
        TsStringRef t_string = nullptr;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
        std::string t_text = TextOf(t_string);
        TsValueRelease(t_string);
        return t_text;
    }

    TsArrayRef m_array = nullptr;
    // Owned by the fixture: filled by Holding and deleted in TearDown.
    std::vector<TsVariable *> m_variables;
};

TEST_F(OperatorsTest, NumbersAndArrays)
{
    // Times accepts the array on either side and works on each element: 3*2=6 and 3*4=12.
    EXPECT_EQ(Apply(kTsOperatorTimes, Number(3), Holding(m_array)), "array a=6 b=12");
    EXPECT_EQ(Apply(kTsOperatorTimes, Holding(m_array), Number(3)), "array a=6 b=12");
    EXPECT_EQ(Apply(kTsOperatorOver, Holding(m_array), Number(2)), "array a=1 b=2");
    EXPECT_EQ(Apply(kTsOperatorMinus, Holding(m_array), Number(1)), "array a=1 b=3");
    // Two arrays are added key by key: 2+2=4 and 4+4=8.
    EXPECT_EQ(Apply(kTsOperatorPlus, Holding(m_array), Holding(m_array)), "array a=4 b=8");
    // With a number on the left and an array on the right these five operators refuse, each with
    // its own error number.
    EXPECT_EQ(Apply(kTsOperatorOver, Number(1), Holding(m_array)), "error 377,0,0");
    EXPECT_EQ(Apply(kTsOperatorDiv, Number(1), Holding(m_array)), "error 157,0,0");
    EXPECT_EQ(Apply(kTsOperatorMod, Number(1), Holding(m_array)), "error 320,0,0");
    EXPECT_EQ(Apply(kTsOperatorWrap, Number(1), Holding(m_array)), "error 645,0,0");
    EXPECT_EQ(Apply(kTsOperatorMinus, Number(1), Holding(m_array)), "error 314,0,0");
}

TEST_F(OperatorsTest, UnaryMinusAndPlusTakeZeroOnTheLeft)
{
    TsExecValueType t_type = kTsExecValueTypeNone;
    EXPECT_EQ(Apply(kTsOperatorMinus, nullptr, Number(5)), "-5");
    // The missing left operand counts as zero, so 0+"3" gives 3; the type checked next shows that
    // the text became a double and did not just pass through.
    EXPECT_EQ(Apply(kTsOperatorPlus, nullptr, Text("3"), &t_type), "3");
    EXPECT_EQ(t_type, kTsExecValueTypeDouble);
    // Gives the same 314 as Number(1) minus the array, as the implied zero is a number on the
    // left.
    EXPECT_EQ(Apply(kTsOperatorMinus, nullptr, Holding(m_array)), "error 314,0,0");
}

TEST_F(OperatorsTest, OperandErrorsUseTheOperatorsNumbers)
{
    // Plus tells its sides apart: a bad left operand gives 394, a bad right one 395.
    EXPECT_EQ(Apply(kTsOperatorPlus, Text("x"), Number(1)), "error 394,0,0");
    EXPECT_EQ(Apply(kTsOperatorPlus, Number(1), Text("x")), "error 395,0,0");
    EXPECT_EQ(Apply(kTsOperatorTimes, Text("true"), Number(1)), "error 594,0,0");
    // Empty text counts as zero here and is no error, so the sum is 0+1=1.
    EXPECT_EQ(Apply(kTsOperatorPlus, Text(""), Number(1)), "1");
    EXPECT_EQ(Apply(kTsOperatorOver, Number(1), Number(0)), "error 379,0,0");
}

TEST_F(OperatorsTest, ConcatenationOfDataStaysData)
{
    TsDataRef t_left = nullptr, t_right = nullptr;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("ab"), 2, t_left));
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>("\xff"), 1, t_right));
    TsExecValueType t_type = kTsExecValueTypeNone;
    EXPECT_EQ(Apply(kTsOperatorConcat, Holding(t_left), Holding(t_right), &t_type), "ab\xff");
    EXPECT_EQ(t_type, kTsExecValueTypeDataRef);
    // One string operand is enough to make the whole result a string, where two data operands gave
    // data.
    EXPECT_EQ(Apply(kTsOperatorConcat, Holding(t_left), Text("c"), &t_type), "abc");
    EXPECT_EQ(t_type, kTsExecValueTypeStringRef);
    EXPECT_EQ(Apply(kTsOperatorConcatSpace, Text("a"), Text("b")), "a b");
    TsValueRelease(t_left);
    TsValueRelease(t_right);
}

TEST_F(OperatorsTest, GroupingKeepsTheInnerType)
{
    TsExecValueType t_type = kTsExecValueTypeNone;
    // The inner expression is passed as the right operand; its array comes out with both elements
    // intact.
    EXPECT_EQ(Apply(kTsOperatorGrouping, nullptr, Holding(m_array), &t_type), "array a=2 b=4");
    EXPECT_EQ(Apply(kTsOperatorGrouping, nullptr, nullptr), "error 239,0,0");
}

TEST_F(OperatorsTest, ComparisonsAcceptArraysAndText)
{
    EXPECT_EQ(Apply(kTsOperatorEqual, Holding(m_array), Holding(m_array)), "true");
    EXPECT_EQ(Apply(kTsOperatorLessThan, Text("abc"), Text("abd")), "true");
    // Compared as numbers, 1 and "1.0" are equal, so "not equal" is false; a comparison of the
    // characters would have found a difference.
    EXPECT_EQ(Apply(kTsOperatorNotEqual, Number(1), Text("1.0")), "false");
    EXPECT_EQ(Apply(kTsOperatorIs, Text("a"), Text("A")), "true");
}

TEST_F(OperatorsTest, EveryOperatorCodeHasAClassWithItsRank)
{
    // Indexed by operator code. Entry 0 is only a filler, since code 0 has no class and the loop
    // starts at 1.
    const Factor_rank t_ranks[30] = {kFactorRankNone,       kFactorRankGrouping,   kFactorRankUnary,      kFactorRankUnary,
                                     kFactorRankPow,        kFactorRankUnary,      kFactorRankMulDiv,     kFactorRankMulDiv,
                                     kFactorRankMulDiv,     kFactorRankMulDiv,     kFactorRankAddSub,     kFactorRankAddSub,
                                     kFactorRankConcat,     kFactorRankConcat,     kFactorRankComparison, kFactorRankComparison,
                                     kFactorRankComparison, kFactorRankComparison, kFactorRankComparison, kFactorRankEquality,
                                     kFactorRankEquality,   kFactorRankEquality,   kFactorRankBitAnd,     kFactorRankBitXor,
                                     kFactorRankBitOr,      kFactorRankAnd,        kFactorRankOr,         kFactorRankMulDiv,
                                     kFactorRankComparison, kFactorRankComparison};
    for (uint16_t t_code = 1; t_code <= 29; t_code++)
    {
        TsExpression *t_operator = TsN_new_operator(t_code);
        // Must be an ASSERT, so that a missing class ends the test before getrank is called on
        // null.
        ASSERT_NE(t_operator, nullptr) << t_code;
        EXPECT_EQ(t_operator->getrank(), t_ranks[t_code]) << t_code;
        delete t_operator;
    }
    // The codes just outside 1 to 29 give null instead of a node.
    EXPECT_EQ(TsN_new_operator(0), nullptr);
    EXPECT_EQ(TsN_new_operator(30), nullptr);
}

} // namespace
