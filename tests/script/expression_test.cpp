// The expression and statement bases: literal, number-literal and constant
// nodes and their evaluation, typed evaluation, recorded positions,
// statement chains, the modifier-key list, and the parse errors the scanner
// adds to the parse error list.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "script/errors.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/statement.h"
#include "tests/support/test_support.h"

namespace
{

// The foundation and the error lists are created only when absent and then kept for later tests.
// Isolation therefore rests on clearing the parse error list both before and after each test.
class ExpressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (kTsEmptyString == nullptr)
        {
            ASSERT_TRUE(TsInitialize());
        }
        if (Tsperror == nullptr)
        {
            ASSERT_TRUE(TsErrorListsCreate());
        }
        Tsperror->clear();
        Tserrorlock = 0;
    }
    void TearDown() override { Tsperror->clear(); }

    // The caller owns the returned reference: it releases it, wraps it in a TsAutoStringRef or
    // hands it to a value. If creation fails, the test is marked failed and the result is null or
    // whatever the call left.
    static TsStringRef Text(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return t_string;
    }

    static std::string ErrorText() { return ts_test::ParseErrors(); }

    // The string form of [p_value], which is released.
    static std::string TakeString(TsExecContext &ctxt, TsExecValue &p_value)
    {
        TsStringRef t_string = nullptr;
        // The source is released whether or not the conversion succeeds, so afterwards the caller
        // may only overwrite p_value, never release it again.
        TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeStringRef, &t_string);
        if (t_string == nullptr)
            return "<failed>";
        // Built from pointer and length, because the "null" constant is one NUL character and
        // would read as empty if treated as a C string.
        std::string t_result(TsStringGetCString(t_string), TsStringGetLength(t_string));
        TsValueRelease(t_string);
        return t_result;
    }
};

// Reads the first token of [p_text] and makes the constant it names.
Parse_status ReadConstant(const char *p_text, TsExpression *&r_constant)
{
    TsStringRef t_text = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_text));
    // Declared before the script point, so it is destroyed after it and the text outlives the
    // scanner that reads it.
    TsAutoStringRef t_owner(t_text);
    TsScriptPoint t_point(t_text);
    Char_class t_class;
    // The lookup works on the current token, so one has to be read first.
    EXPECT_EQ(t_point.next(t_class), kParseStatusNormal);
    // Cleared first so that a caller can take null to mean no constant was made.
    r_constant = nullptr;
    return t_point.lookupconstant(r_constant);
}

// A statement that counts its own destruction.
class CountingStatement : public TsStatement
{
public:
    // Keeps a reference to the caller's counter, which therefore has to outlive the statement.
    explicit CountingStatement(int &x_count) : m_count(x_count) {}
    ~CountingStatement() override { m_count++; }

private:
    int &m_count;
};

} // namespace

TEST_F(ExpressionTest, LiteralsEvaluateToTheirText)
{
    TsExecContext ctxt;
    TsLiteral t_literal(TsNAME("Hello"));
    TsExecValue t_value = {};
    t_literal.eval_ctxt(ctxt, t_value);
    EXPECT_EQ(t_value.type, kTsExecValueTypeValueRef);
    // TakeString releases the value, which leaves t_value free for the next evaluation.
    EXPECT_EQ(TakeString(ctxt, t_value), "Hello");

    // A number literal is its exact text unless a number is expected.
    TsLiteralNumber t_number(TsNAME("0x10"), 16.0);
    t_number.eval_ctxt(ctxt, t_value);
    EXPECT_EQ(TakeString(ctxt, t_value), "0x10");
    // The same node now gives the double 16.0 instead of the text "0x10". The flag stays on for
    // the DBL_MAX case below.
    ctxt.SetNumberExpected(true);
    t_number.eval_ctxt(ctxt, t_value);
    ASSERT_EQ(t_value.type, kTsExecValueTypeDouble);
    EXPECT_EQ(t_value.double_value, 16.0);
    // DBL_MAX marks a literal without a numeric value, so it gives its text even while a number is
    // expected. The trailing zero of "1.50" shows that the text is kept and not rebuilt from a
    // number.
    TsLiteralNumber t_not_a_number(TsNAME("1.50"), DBL_MAX);
    t_not_a_number.eval_ctxt(ctxt, t_value);
    EXPECT_EQ(TakeString(ctxt, t_value), "1.50");
    EXPECT_FALSE(ctxt.HasError());
}

TEST_F(ExpressionTest, Constants)
{
    struct ConstantCase
    {
        const char *text;
        Parse_status status;
        bool number;
        double value;
        std::string string;
    };
    // The names match in either case ("TEN"), but only as a whole unquoted token: "tabs" and the
    // quoted "tab" find nothing. The expected text is a std::string so that "null", of length one,
    // differs from "empty", of length zero.
    const ConstantCase s_cases[] = {
        {"pi", kParseStatusNormal, true, 3.14159265358979323846, ""},
        {"TEN", kParseStatusNormal, true, 10, ""},
        {"tab", kParseStatusNormal, false, 0, "\t"},
        {"quote", kParseStatusNormal, false, 0, "\""},
        {"empty", kParseStatusNormal, false, 0, ""},
        {"null", kParseStatusNormal, false, 0, std::string(1, '\0')},
        {"\"tab\"", kParseStatusNoMatch, false, 0, ""},
        {"tabs", kParseStatusNoMatch, false, 0, ""},
    };
    TsExecContext ctxt;
    for (const ConstantCase &t_case : s_cases)
    {
        TsExpression *t_constant;
        ASSERT_EQ(ReadConstant(t_case.text, t_constant), t_case.status) << t_case.text;
        // The rows without a match have nothing to evaluate or delete.
        if (t_constant == nullptr)
            continue;
        TsExecValue t_value = {};
        t_constant->eval_ctxt(ctxt, t_value);
        if (t_case.number)
        {
            ASSERT_EQ(t_value.type, kTsExecValueTypeDouble) << t_case.text;
            EXPECT_EQ(t_value.double_value, t_case.value);
        }
        else
            EXPECT_EQ(TakeString(ctxt, t_value), t_case.string) << t_case.text;
        delete t_constant;
    }
}

TEST_F(ExpressionTest, TypedEvaluation)
{
    TsExecContext ctxt;
    TsLiteral t_twelve(TsNAME("12"));
    int32_t t_integer = 0;
    // The result goes through an untyped pointer, so the variable must have the type that the
    // requested kind stands for: int32_t here, double below.
    t_twelve.eval_typed(ctxt, kTsExecValueTypeInt, &t_integer);
    EXPECT_FALSE(ctxt.HasError());
    EXPECT_EQ(t_integer, 12);

    TsLiteral t_word(TsNAME("abc"));
    double t_double = 0;
    t_word.eval_typed(ctxt, kTsExecValueTypeDouble, &t_double);
    // The outcome is read from the context. The failing case comes last because the context then
    // stays in error.
    EXPECT_TRUE(ctxt.HasError());
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
}

// A value reference converted to a string reference: a string is itself
// (the same reference), a name its text, a mutable string stays the same
// string, a number its text; in a context already in error nothing is
// made and the source is still released (the sanitizer build checks that).
TEST_F(ExpressionTest, ValueReferencesToStrings)
{
    TsExecContext ctxt;
    TsStringRef t_string = Text("line\n");
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeValueRef;
    // The conversion uses up one reference, so an extra one is taken: t_string is still needed for
    // the comparison and the mutable copy.
    t_value.valueref_value = TsValueRetain(t_string);
    TsStringRef t_out = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_out);
    // Comparing the pointers shows that no copy was made; the reference simply moved from the
    // value to t_out.
    EXPECT_EQ(t_out, t_string);
    TsValueRelease(t_out);

    TsStringRef t_mutable = nullptr;
    ASSERT_TRUE(TsStringMutableCopy(t_string, t_mutable));
    TsValueRelease(t_string);
    t_value.type = kTsExecValueTypeValueRef;
    // No retain here: the test's only reference is handed over and TakeString releases it.
    t_value.valueref_value = t_mutable;
    EXPECT_EQ(TakeString(ctxt, t_value), "line\n");

    t_value.type = kTsExecValueTypeValueRef;
    // A name from TsNAME is borrowed, so it needs a retain before it goes into a value that will
    // be released.
    t_value.valueref_value = TsValueRetain(TsNAME("Name"));
    EXPECT_EQ(TakeString(ctxt, t_value), "Name");

    TsNumberRef t_number = nullptr;
    ASSERT_TRUE(TsNumberCreateWithInteger(42, t_number));
    t_value.type = kTsExecValueTypeValueRef;
    t_value.valueref_value = t_number;
    EXPECT_EQ(TakeString(ctxt, t_value), "42");
    EXPECT_FALSE(ctxt.HasError());

    ctxt.SetExecStat(ES_ERROR);
    // Covers both paths, a string that would pass through unchanged and a name that would have to
    // be converted. Each source carries one reference for the conversion to release.
    for (TsValueRef t_source : {TsValueRef(Text("gone")), TsValueRef(TsValueRetain(TsNAME("gone")))})
    {
        t_value.type = kTsExecValueTypeValueRef;
        t_value.valueref_value = t_source;
        t_out = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_out);
        EXPECT_EQ(t_out, nullptr);
    }
}

TEST_F(ExpressionTest, NodesRecordTheErrorPosition)
{
    TsAutoStringRef t_text(Text("put x into y"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    // Reads "put", "x" and "into", so "into" is the current token when the nodes below record
    // their positions.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    uint16_t t_line, t_column;
    t_point.geterrorlocation(t_line, t_column);

    TsLiteral t_literal(TsNAME("y"));
    EXPECT_EQ(t_literal.parse(t_point, false), kParseStatusNormal);
    // An expression records the location the scanner itself reports for errors, so it is compared
    // with that and not with fixed numbers.
    EXPECT_EQ(t_literal.getline(), t_line);
    EXPECT_EQ(t_literal.getcolumn(), t_column);
    EXPECT_EQ(t_literal.getrank(), kFactorRankOperand);

    TsStatement t_statement;
    EXPECT_EQ(t_statement.parse(t_point), kParseStatusNormal);
    EXPECT_EQ(t_statement.getline(), 1);
    // The position of the token before the current one ("x").
    EXPECT_EQ(t_statement.getcolumn(), 5);
}

TEST_F(ExpressionTest, OperandsAreDestroyedWithTheirNode)
{
    int t_destroyed = 0;
    CountingStatement *t_first = new CountingStatement(t_destroyed);
    CountingStatement *t_second = new CountingStatement(t_destroyed);
    t_first->setnext(t_second);
    // The test keeps no pointer to this third statement; it is reached only through the chain. A
    // count of 3 shows that deleting the first one followed every link.
    t_second->setnext(new CountingStatement(t_destroyed));
    deletestatements(t_first);
    EXPECT_EQ(t_destroyed, 3);

    // The node owns both operands, so the test deletes only the node. A leaked or twice deleted
    // operand would show up in a memory-checking build.
    TsExpression *t_node = new TsExpression;
    t_node->setleft(new TsLiteral(TsNAME("a")));
    t_node->setright(new TsLiteral(TsNAME("b")));
    EXPECT_EQ(t_node->getrootvarref(), nullptr);
    delete t_node;
}

TEST_F(ExpressionTest, UnimplementedEvaluationReportsAndFails)
{
    TsExpression t_node;
    TsExecContext ctxt;
    TsExecValue t_value = {};
    // Capture has to start before the evaluation, because the report is written to stderr while it
    // runs.
    testing::internal::CaptureStderr();
    t_node.eval_ctxt(ctxt, t_value);
    std::string t_report = testing::internal::GetCapturedStderr();
    EXPECT_NE(t_report.find("misuse: eval method for expression not implemented properly"), std::string::npos) << t_report;
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    // The result keeps its initial type, so there is nothing to release after the failure.
    EXPECT_EQ(t_value.type, kTsExecValueTypeNone);
}

TEST_F(ExpressionTest, ModifierKeys)
{
    struct ModsCase
    {
        const char *text;
        Parse_status status;
        uint16_t mods;
        const char *rest;   // the next token after the list, or "" at the line end
        const char *errors; // the parse error codes, "" when none
    };
    // The bits add up: shiftkey is 1 and all four keys make 15. The row with commandkey, altkey
    // and ctrlkey gives 14, which is 15 without shift, so those spellings share bits with cmdkey,
    // optionkey and controlkey. After an error the keys already read are kept, as in "shiftkey
    // optionkey", which gives 1.
    static const ModsCase s_cases[] = {
        {"shiftkey", kParseStatusNormal, 1, "", ""},
        {"shiftKey, cmdkey, optionkey, controlkey", kParseStatusNormal, 15, "", ""},
        {"commandkey,altkey,ctrlkey\nx", kParseStatusNormal, 14, "", ""},
        {"shiftkey else beep", kParseStatusNormal, 1, "else", ""},
        {"else", kParseStatusNormal, 0, "else", ""},
        {"", kParseStatusNormal, 0, "", ""},
        {"shiftkey optionkey", kParseStatusError, 1, nullptr, "396"},
        {"mouse", kParseStatusError, 0, nullptr, "393"},
        {"\"shiftkey\"", kParseStatusError, 0, nullptr, "393"},
        {"shiftkey, /* open", kParseStatusError, 1, nullptr, "267,397"},
    };
    for (const ModsCase &t_case : s_cases)
    {
        // The rows share one global list, so the codes of an earlier row have to go first.
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(nullptr, nullptr, t_text);
        TsStatement t_statement;
        uint16_t t_mods = 0;
        EXPECT_EQ(t_statement.getmods(t_point, t_mods), t_case.status) << t_case.text;
        EXPECT_EQ(t_mods, t_case.mods) << t_case.text;
        std::string t_codes;
        std::string t_errors = Tsperror->isempty() ? "" : ErrorText();
        for (size_t t_start = 0; t_start < t_errors.size();)
        {
            size_t t_end = t_errors.find('\n', t_start);
            // The last entry has no newline after it. With t_end at the size, t_start then moves
            // past the end and the loop stops.
            if (t_end == std::string::npos)
                t_end = t_errors.size();
            // Takes the part of each line before its first comma, which is the code. Two lines
            // that start with 267 and 397 become "267,397".
            t_codes += (t_codes.empty() ? "" : ",") + t_errors.substr(t_start, t_errors.find(',', t_start) - t_start);
            t_start = t_end + 1;
        }
        EXPECT_EQ(t_codes, t_case.errors) << t_case.text;
        // Shows that the list leaves the token that ended it unread: after "shiftkey else beep"
        // the next token is "else". Rows that fail have a null rest and skip this.
        if (t_case.rest != nullptr)
        {
            Char_class t_class;
            Parse_status t_next = t_point.next(t_class);
            if (*t_case.rest == 0)
                EXPECT_NE(t_next, kParseStatusNormal) << t_case.text;
            else
                EXPECT_TRUE(t_point.token_is_cstring(t_case.rest)) << t_case.text;
        }
    }
}
