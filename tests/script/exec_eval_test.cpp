// The evaluation operations of the execution context and the parameters
// that carry arguments: typed, numeric, optional, nullable, forgiving and
// debugger-aware evaluation, the error entries they record, and stored and
// bound argument values.

#include <gtest/gtest.h>

#include <string>

#include "script/container.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "tests/support/test_support.h"

namespace
{

// A node whose evaluation fails, as an operand error would.
class FailingExpression : public TsExpression
{
public:
    // Only the status changes here: r_value stays untouched and no error entry is added. An entry
    // seen after evaluating this node therefore comes from the context or parameter method that
    // called it.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override { ctxt.SetExecStat(ES_ERROR); }
};

// A node that counts its evaluations and records the number-expected flag.
class ProbeExpression : public TsExpression
{
public:
    // Yields an integer, so a caller that asked for a double has to convert 7 to 7.0. The flag is
    // sampled during evaluation because the tests expect it to be off again once the context
    // method has returned.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        m_count++;
        m_saw_number_expected = ctxt.GetNumberExpected();
        r_value.type = kTsExecValueTypeInt;
        r_value.int_value = 7;
    }
    int m_count = 0;
    bool m_saw_number_expected = false;
};

// A base class rather than code in SetUp, because bases are constructed before members: the
// foundation is running by the time the fixture's m_ctxt is constructed. Moving the start into
// SetUp would be too late for that member.
struct FoundationStarted
{
    FoundationStarted()
    {
        // A null kTsEmptyString means the foundation has not been started in this process, so
        // later fixtures skip the call. EXPECT_TRUE is used because ASSERT_TRUE returns from the
        // function, which a constructor does not allow.
        if (kTsEmptyString == nullptr)
            EXPECT_TRUE(TsInitialize());
    }
};

class ExecEvalTest : public ::testing::Test, protected FoundationStarted
{
protected:
    void SetUp() override
    {
        // Evaluations record into these lists, so a failed creation has to stop the test before
        // its body runs. The position set next is the ",12,3" that ends each expected error entry.
        ASSERT_TRUE(TsErrorListsCreate());
        m_ctxt.SetLineAndColumn(12, 3);
    }
    void TearDown() override { TsErrorListsDelete(); }

    static std::string Errors() { return ts_test::ExecutionErrors(); }

    // The caller owns the new node and deletes it, unless it passes the node on.
    static TsLiteral *Literal(const char *p_text) { return new TsLiteral(TsNAME(p_text)); }

    TsExecContext m_ctxt;
};

} // namespace

TEST_F(ExecEvalTest, PlainForms)
{
    TsLiteral *t_text = Literal("Hello");
    TsStringRef t_string = nullptr;
    ASSERT_TRUE(m_ctxt.EvalExprAsStringRef(t_text, 100, t_string));
    EXPECT_TRUE(TsStringIsEqualToCString(t_string, "Hello", kTsUnicodeCompareOptionExact));
    TsValueRelease(t_string);
    // The same node is evaluated again, this time for a string the caller may change. The first
    // reference had to be released beforehand because t_string is overwritten.
    ASSERT_TRUE(m_ctxt.EvalExprAsMutableStringRef(t_text, 100, t_string));
    EXPECT_TRUE(TsStringIsMutable(t_string));
    TsValueRelease(t_string);
    delete t_text;

    TsLiteral *t_point_text = Literal("10,20");
    TsPoint t_point = {};
    ASSERT_TRUE(m_ctxt.EvalExprAsPoint(t_point_text, 100, t_point));
    EXPECT_EQ(t_point.x, 10);
    EXPECT_EQ(t_point.y, 20);
    bool t_bool = false;
    // "10,20" reads as a point but not as a boolean. The list then holds exactly one entry, with
    // the code passed to the failing call; the 100 given to the successful calls leaves no trace.
    EXPECT_FALSE(m_ctxt.EvalExprAsBool(t_point_text, 101, t_bool));
    EXPECT_EQ(Errors(), "101,12,3");
    // The failure also stays in the context as its status, and further use of the context needs
    // SetExecStat(ES_NORMAL) first, as later tests do.
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_ERROR);
    delete t_point_text;
}

TEST_F(ExecEvalTest, NumericForms)
{
    // Text is parsed and rounded; a number literal is a double and truncates.
    TsLiteral *t_text = Literal("3.7");
    // Both nodes are written 3.7, but this one also carries the double. That is why the unsigned
    // results differ: 4 from the text, 3 from the number.
    TsLiteralNumber *t_number = new TsLiteralNumber(TsNAME("3.7"), 3.7);
    uint32_t t_unsigned = 0;
    ASSERT_TRUE(m_ctxt.EvalExprAsUInt(t_text, 100, t_unsigned));
    EXPECT_EQ(t_unsigned, 4u);
    ASSERT_TRUE(m_ctxt.EvalExprAsUInt(t_number, 100, t_unsigned));
    EXPECT_EQ(t_unsigned, 3u);
    double t_double = 0;
    ASSERT_TRUE(m_ctxt.EvalExprAsDouble(t_number, 100, t_double));
    EXPECT_EQ(t_double, 3.7);
    // The flag must not outlast the call. Left on, it would make a later number literal evaluate
    // to its double instead of its exact text.
    EXPECT_FALSE(m_ctxt.GetNumberExpected());

    ProbeExpression t_probe;
    int32_t t_integer = 0;
    ASSERT_TRUE(m_ctxt.EvalExprAsInt(&t_probe, 100, t_integer));
    // Together with the check that the flag is off afterwards, this shows that it is raised only
    // around the evaluation of the operand.
    EXPECT_TRUE(t_probe.m_saw_number_expected);
    EXPECT_EQ(t_integer, 7);
    EXPECT_FALSE(m_ctxt.GetNumberExpected());

    TsLiteral *t_word = Literal("abc");
    EXPECT_FALSE(m_ctxt.EvalExprAsInt(t_word, 102, t_integer));
    EXPECT_EQ(Errors(), "102,12,3");
    delete t_text;
    delete t_number;
    delete t_word;
}

TEST_F(ExecEvalTest, NonStrictBool)
{
    struct BoolCase
    {
        const char *text;
        bool value;
    };
    // Only "true", in either case, counts as true. Other text, the empty string included, is false
    // and still a successful evaluation, where the strict EvalExprAsBool fails.
    static const BoolCase s_cases[] = {{"true", true}, {"TRUE", true}, {"yes", false}, {"false", false}, {"", false}};
    for (const BoolCase &t_case : s_cases)
    {
        TsLiteral t_literal(TsNAME(t_case.text));
        // Starts as the opposite of the expected value, so a call that succeeds without writing
        // its result is caught.
        bool t_value = !t_case.value;
        ASSERT_TRUE(m_ctxt.EvalExprAsNonStrictBool(&t_literal, 100, t_value)) << t_case.text;
        EXPECT_EQ(t_value, t_case.value) << t_case.text;
    }
    // Being non-strict covers odd text, not a failing operand: the error still comes through, as
    // the only entry in the list.
    FailingExpression t_failing;
    bool t_value;
    EXPECT_FALSE(m_ctxt.EvalExprAsNonStrictBool(&t_failing, 103, t_value));
    EXPECT_EQ(Errors(), "103,12,3");
}

TEST_F(ExecEvalTest, OptionalAndNullableForms)
{
    TsStringRef t_string = nullptr;
    // A null expression stands for an omitted operand and yields the default. The result is
    // released like an evaluated one, so callers need not know which case applied.
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsStringRef(nullptr, kTsEmptyString, 100, t_string));
    EXPECT_EQ(t_string, kTsEmptyString);
    TsValueRelease(t_string);

    int32_t t_integer = 0;
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsInt(nullptr, -5, 100, t_integer));
    EXPECT_EQ(t_integer, -5);

    // The point form writes into the caller's storage, or hands back the default.
    TsPoint t_storage = {};
    TsPoint *t_point = &t_storage;
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsPoint(nullptr, nullptr, 100, t_point));
    EXPECT_EQ(t_point, nullptr);
    TsLiteral *t_text = Literal("3,4");
    // The previous call set the pointer to null, so it has to be aimed at the storage again before
    // the next one.
    t_point = &t_storage;
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsPoint(t_text, nullptr, 100, t_point));
    EXPECT_EQ(t_point, &t_storage);
    EXPECT_EQ(t_storage.x, 3);
    EXPECT_EQ(t_storage.y, 4);

    // Starts out non-null so that the null result below proves the call wrote it.
    TsNameRef t_name = TsNAME("x");
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsNullableNameRef(nullptr, 100, t_name));
    EXPECT_EQ(t_name, nullptr);
    ASSERT_TRUE(m_ctxt.EvalOptionalExprAsNullableNameRef(t_text, 100, t_name));
    EXPECT_TRUE(TsNameIsEqualToCString(t_name, "3,4", kTsUnicodeCompareOptionExact));
    TsValueRelease(t_name);
    delete t_text;
    // An omitted operand is not an error, so none of the calls above left an entry.
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExecEvalTest, ForgivingForms)
{
    FailingExpression t_failing;
    TsArrayRef t_array = nullptr;
    // The operand's failure is swallowed completely: the call succeeds, the status returns to
    // normal, code 100 is not recorded and the result is an empty array that the caller releases.
    ASSERT_TRUE(m_ctxt.TryToEvalExprAsArrayRef(&t_failing, 100, t_array));
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(t_array, kTsEmptyArray);
    TsValueRelease(t_array);
    EXPECT_EQ(Errors(), "");

    TsColor t_default = {};
    TsColor t_storage = {};
    TsColor *t_color = &t_storage;
    ASSERT_TRUE(m_ctxt.TryToEvalOptionalExprAsColor(nullptr, &t_default, 104, t_color));
    EXPECT_EQ(t_color, &t_default);
    t_color = &t_storage;
    // An omitted operand gives the default, a failed one gives null, so the caller can tell them
    // apart. Unlike the array form, this one records its code even though it succeeds and resets
    // the status.
    ASSERT_TRUE(m_ctxt.TryToEvalOptionalExprAsColor(&t_failing, &t_default, 104, t_color));
    EXPECT_EQ(t_color, nullptr);
    EXPECT_EQ(m_ctxt.GetExecStat(), ES_NORMAL);
    EXPECT_EQ(Errors(), "104,12,3");
}

TEST_F(ExecEvalTest, DebuggerAwareFormsRecordOnce)
{
    FailingExpression t_failing;
    TsValueRef t_value = nullptr;
    EXPECT_FALSE(m_ctxt.TryToEvaluateExpression(&t_failing, 40, 2, 105, t_value));
    // The entry carries the context's position, not the one told to the debugger.
    EXPECT_EQ(Errors(), "105,12,3");

    // Entries accumulate and the status stays in error, so both are reset; otherwise the next
    // check would also see the 105 entry.
    Tseerror->clear();
    m_ctxt.SetExecStat(ES_NORMAL);
    m_ctxt.SetNumberExpected(false);
    double t_double = 0;
    EXPECT_FALSE(m_ctxt.TryToEvaluateExpressionAsDouble(&t_failing, 40, 2, 106, t_double));
    // The number-expected flag is put back on the failure path too, not only after a success.
    EXPECT_FALSE(m_ctxt.GetNumberExpected());
    EXPECT_EQ(Errors(), "106,12,3");

    m_ctxt.SetExecStat(ES_NORMAL);
    ProbeExpression t_probe;
    ASSERT_TRUE(m_ctxt.TryToEvaluateExpressionAsDouble(&t_probe, 40, 2, 106, t_double));
    EXPECT_EQ(t_double, 7.0);
    // One evaluation only: a second one, made to convert the result, would repeat any side effects
    // of the expression.
    EXPECT_EQ(t_probe.m_count, 1);
    EXPECT_FALSE(m_ctxt.GetNumberExpected());

    TsLiteral *t_text = Literal("True");
    bool t_bool = false;
    ASSERT_TRUE(m_ctxt.TryToEvaluateExpressionAsNonStrictBool(t_text, 40, 2, 107, t_bool));
    EXPECT_TRUE(t_bool);
    delete t_text;
}

TEST_F(ExecEvalTest, ParameterValues)
{
    // A parameter that was never given an argument evaluates to the empty string, not to an error.
    TsParameter t_parameter;
    TsExecValue t_value = {};
    ASSERT_TRUE(t_parameter.eval_ctxt(m_ctxt, t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeStringRef);
    EXPECT_EQ(t_value.stringref_value, kTsEmptyString);
    TsExecTypeRelease(t_value);

    t_parameter.setn_argument(2.5);
    ASSERT_TRUE(t_parameter.eval_ctxt(m_ctxt, t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeDouble);
    TsValueRef t_boxed = t_parameter.getvalueref_argument();
    EXPECT_EQ(TsValueGetTypeCode(t_boxed), kTsValueTypeCodeNumber);

    TsExecValue t_given = {};
    TsExecTypeSetValueRef(t_given, TsValueRetain(TsNAME("given")));
    // Giving moves the value: t_given is left as type none, so the reference now belongs to the
    // parameter and the test must not release it.
    t_parameter.give_exec_argument(t_given);
    EXPECT_EQ(t_given.type, kTsExecValueTypeNone);
    TsValueRef t_ref = nullptr;
    ASSERT_TRUE(t_parameter.eval_argument(m_ctxt, t_ref));
    EXPECT_EQ(t_ref, static_cast<TsValueRef>(TsNAME("given")));
    TsValueRelease(t_ref);

    // A bound container is read at the time of reading.
    TsVariable *t_variable;
    ASSERT_TRUE(TsVariable::createwithname(TsNAME("v"), t_variable));
    TsContainer *t_container;
    ASSERT_TRUE(TsContainer::createwithvariable(t_variable, t_container));
    t_parameter.set_argument_container(t_container);
    // Set after the binding on purpose: a parameter that had copied the variable when it was bound
    // could not return 9.
    t_variable->setnvalue(9);
    ASSERT_TRUE(t_parameter.eval_argument_ctxt(m_ctxt, t_value));
    EXPECT_EQ(t_value.type, kTsExecValueTypeDouble);
    EXPECT_EQ(t_value.double_value, 9.0);
    EXPECT_EQ(t_parameter.eval_argument_container(), t_container);

    // Unbinds the container and restores the empty-string value of a new parameter. It comes
    // before the variable is deleted, so the parameter is no longer bound to it.
    t_parameter.clear_argument();
    EXPECT_EQ(t_parameter.eval_argument_container(), nullptr);
    ASSERT_TRUE(t_parameter.eval_argument(m_ctxt, t_ref));
    EXPECT_EQ(t_ref, static_cast<TsValueRef>(kTsEmptyString));
    TsValueRelease(t_ref);
    delete t_variable;
}

TEST_F(ExecEvalTest, ParameterExpressionErrors)
{
    TsParameter t_parameter;
    t_parameter.setexp(new FailingExpression);
    TsValueRef t_value = nullptr;
    EXPECT_FALSE(t_parameter.eval(m_ctxt, t_value));
    // The caller passes no error code here; 380 is the parameter's own.
    EXPECT_EQ(Errors(), "380,12,3");

    Tseerror->clear();
    m_ctxt.SetExecStat(ES_NORMAL);
    TsExecValue t_exec = {};
    EXPECT_FALSE(m_ctxt.TryToEvaluateParameter(&t_parameter, 40, 2, 108, t_exec));
    // Entries stand in the order they were recorded: first the parameter's 380, then the caller's
    // 108 on top of it.
    EXPECT_EQ(Errors(), "380,12,3\n108,12,3");

    // A parameter whose expression names no container is not bound.
    TsContainer *t_container = nullptr;
    EXPECT_FALSE(t_parameter.evalcontainer(m_ctxt, t_container));
}
