// The expression parser: precedence and associativity over a table of
// expressions, unary operators, groupings and item lists, and its parse
// errors with their numbers, innermost first.

#include "../handler_support.h"

#include "script/parameter.h"

using namespace handler_test;

namespace
{

// Puts expression text through the script parser in three ways. The value tables hand each text to
// Eval and compare the result as text. The error tables wrap the text in a small function handler,
// build a Script from it and read its parse error list. The remaining cases mostly run
// TsScriptPoint::parseexp on a bare string, then call next on the same point to see which token
// the parser left, or inspect the tree it returned. Those direct cases release the tree and the
// string themselves.
class ExpressionParserTest : public ScriptTest
{
};

struct EvalCase
{
    const char *expression;
    const char *value;
};

TEST_F(ExpressionParserTest, PrecedenceAndAssociativity)
{
    // Rows are chosen so that a wrong grouping changes the result. "2 ^ 3 ^ 2" gives 512 only as 2
    // ^ 9, since grouping from the left gives 64. "-2 ^ 2" gives 4 because the minus binds before
    // the power. "17 mod 5 * 2" is 2 * 2, not 17 mod 10, which is 7. "5 bitor 3 bitand 1" is 5
    // bitor 1, where left to right would give 1. Values are compared as text, so "1.50" must keep
    // its final zero.
    const EvalCase t_cases[] = {
        {"2 + 3 * 4", "14"},
        {"(2 + 3) * 4", "20"},
        {"2 * 3 ^ 2", "18"},
        {"10 - 4 - 3", "3"},
        {"2 ^ 3 ^ 2", "512"},
        {"2 ^ 2 ^ 2 ^ 2", "65536"}, // 2 ^ ((2 ^ 2) ^ 2)
        {"-2 ^ 2", "4"},
        {"5 - -1", "6"},
        {"2 * -3", "-6"},
        {"100 / 10 / 5", "2"},
        {"17 mod 5 * 2", "4"},
        {"7 div 2", "3"},
        {"1 < 2 = 3 < 4", "true"},
        {"true and false or true", "true"},
        {"false and false or true", "true"},
        {"not true and false", "false"},
        {"not false and false", "false"},
        {"1 + 2 & 3", "33"},
        {"\"a\" & \"b\" && \"c\"", "ab c"},
        {"5 bitand 3", "1"},
        {"5 bitor 3 bitand 1", "5"},
        {"6 bitxor 3", "5"},
        {"bitnot 0", "4294967295"},
        {"(1 + 2) * (3 + 4)", "21"},
        {"((1))", "1"},
        {"1 + (2 * (3 + 4)) - 5", "10"},
        {"2 < 3 and 3 < 4", "true"},
        {"\"abc\" contains \"b\"", "true"},
        {"\"abc\" begins with \"ab\"", "true"},
        {"\"abc\" ends with \"ab\"", "false"},
        {"1.0 = 1", "true"},
        {"\"a\" is \"A\"", "true"},
        {"\"a\" is not \"b\"", "true"},
        {"\"b\" is in \"abc\"", "true"},
        {"\"bc\" is among the chars of \"abc\"", "true"},
        {"\"x\" is not in \"abc\"", "true"},
        {"\"b\" is in \"abc\" = true", "true"},
        {"5 is a number", "true"},
        {"\"x\" is not a number", "true"},
        {"\"\" is an integer", "false"},
        {"\"TRUE\" is a boolean", "true"},
        {"+ \"3\"", "3"},
        {"not 5", "true"},
        {"not \"TRUE\"", "false"},
        {"0x10 + 1", "17"},
        {"1.50", "1.50"},
        {"pi > 3", "true"},
        {"empty", ""},
        {"\"a\" is among the keys of \"abc\"", "false"},
        {"\"a\" is not among the keys of 5", "true"},
        {"\"bc\" is among the bytes of \"abc\"", "true"},
        {"\"abc\" is an ascii string", "true"},
        {"there is a folder \"/\"", "true"},
        {"there is not a file \"/no/such/file/here\"", "true"},
        {"there is a directory \"/no/such/folder\"", "false"},
        {"there is a url \"/\"", "true"},
        {"\"10,20\" is a point", "true"},
        {"\"10,20,30\" is not a point", "true"},
        {"\"1,2,3,4\" is a rect", "true"},
        {"\"red\" is a color", "true"},
        {"\"5,5\" is within \"0,0,10,10\"", "true"},
        {"\"15,5\" is not within \"0,0,10,10\"", "true"},
        {"1 + 2, 3", "3,3"},
        {"(1, 2)", "1,2"},
    };
    for (const EvalCase &t_case : t_cases)
        EXPECT_EQ(Eval(t_case.expression), t_case.value) << t_case.expression;
}

TEST_F(ExpressionParserTest, ShortCircuitSkipsTheRightOperand)
{
    // Dividing by zero would show up in the result if the right side ran, so a plain "false" or
    // "true" proves it was parsed but not evaluated.
    EXPECT_EQ(Eval("false and 1 / 0"), "false");
    EXPECT_EQ(Eval("true or 1 / 0"), "true");
    // The counterpart: a true left side does not settle "and", so the division runs and its error
    // code appears in the text Eval returns.
    EXPECT_NE(Eval("true and 1 / 0").find("379,"), std::string::npos);
}

struct ErrorCase
{
    const char *expression;
    const char *first_errors; // the leading codes of the parse error list
};

// The codes of the parse error list, one line each, as "a b c".
std::string Codes(const std::string &p_errors)
{
    // Keeps the text before the first comma of each line, so "116,2,10" followed by "166,2,1"
    // becomes "116 166". A line without a comma is kept whole, and an empty list gives an empty
    // string.
    std::string t_codes;
    size_t t_start = 0;
    while (t_start < p_errors.size())
    {
        size_t t_end = p_errors.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = p_errors.size();
        std::string t_line = p_errors.substr(t_start, t_end - t_start);
        if (!t_codes.empty())
            t_codes += ' ';
        t_codes += t_line.substr(0, t_line.find(','));
        // Steps over the newline. After a last line that has none, this is one past the size,
        // which still ends the loop.
        t_start = t_end + 1;
    }
    return t_codes;
}

TEST_F(ExpressionParserTest, ParseErrorsInnermostFirst)
{
    // Only the start of the list is compared, so a row with one code does not say that nothing
    // follows it. "there is a file" shows the order: 114 for the missing operand comes before 416
    // from the form around it.
    const ErrorCase t_cases[] = {
        {"()", "114"},
        {"(1", "116"},
        {"1 +", "114"},
        {"* 2", "112"},
        {"not -1", "112"},
        {"- -1", "112"},
        {"(1 2)", "119"},
        {"\"a\" begins \"b\"", "473"},
        {"5 is a foo", "204"},
        {"5 is an ascii", "204"},
        {"5 is among the foo of x", "203"},
        {"there is a file", "114 416"},
        {"there \"x\"", "417"},
        {"templateButton()", "110"},
        {"sin()", "382 110"},
    };
    for (const ErrorCase &t_case : t_cases)
    {
        Script t_script(std::string("function f\nreturn ") + t_case.expression + "\nend f\n");
        EXPECT_FALSE(t_script.parsed()) << t_case.expression;
        std::string t_codes = Codes(t_script.parseerrors());
        EXPECT_EQ(t_codes.substr(0, strlen(t_case.first_errors)), t_case.first_errors)
            << t_case.expression << " gave " << t_codes;
        // Every failing expression is reported by the statement, the handler
        // and the script after its own entries.
        EXPECT_NE(t_codes.find("166 165"), std::string::npos) << t_codes;
    }
}

TEST_F(ExpressionParserTest, ErrorPositionsAreTheTokensOnTheirLines)
{
    Script t_script("function f\n  return (1 + 2\nend f\n");
    ASSERT_FALSE(t_script.parsed());
    EXPECT_EQ(t_script.parseerrors().substr(0, 7), "116,2,1");
}

TEST_F(ExpressionParserTest, ExpressionStopsBeforeAWordThatIsNoOperator)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("\"x\" + 1 into y", t_text));
    TsScriptPoint t_point(t_text);
    TsExpression *t_top = nullptr;
    EXPECT_EQ(t_point.parseexp(false, false, t_top), kParseStatusNormal);
    ASSERT_NE(t_top, nullptr);
    // The root must be the addition, which shows that the operator was taken into the tree and not
    // just the quoted string before it.
    EXPECT_EQ(t_top->getrank(), kFactorRankAddSub);
    Char_class t_class;
    // The next token read from the same point must be "into", so the parser has to leave the word
    // that ended the expression for its caller.
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_TRUE(t_point.token_is_cstring("into"));
    delete t_top;
    TsValueRelease(t_text);
}

TEST_F(ExpressionParserTest, ClosingParenthesisWithoutOpeningBelongsToTheCaller)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("1)", t_text));
    TsScriptPoint t_point(t_text);
    TsExpression *t_top = nullptr;
    EXPECT_EQ(t_point.parseexp(false, false, t_top), kParseStatusNormal);
    // No parenthesis was opened here, so ")" ends the expression normally and must still be there
    // to read. An unclosed "(1", by contrast, is a parse error.
    Char_class t_class;
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    EXPECT_EQ(t_class, kCharClassRightParen);
    delete t_top;
    TsValueRelease(t_text);
}

TEST_F(ExpressionParserTest, CommaWithoutItemsGivesAnEmptyOperand)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString(", x", t_text));
    TsScriptPoint t_point(t_text);
    TsExpression *t_top = nullptr;
    EXPECT_EQ(t_point.parseexp(false, false, t_top), kParseStatusNormal);
    // A leading comma still yields a node, not a null tree, and that node evaluates to the empty
    // string.
    ASSERT_NE(t_top, nullptr);
    TsExecContext t_ctxt;
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_ctxt.EvalExprAsValueRef(t_top, 1, t_value));
    EXPECT_EQ(ValueText(t_value), "");
    TsValueRelease(t_value);
    delete t_top;
    TsValueRelease(t_text);
}

TEST_F(ExpressionParserTest, UnknownWordsAreUnquotedLiteralsUnlessVariablesMustBeDeclared)
{
    EXPECT_EQ(Eval("foo"), "foo");
    // Set after the Eval above, which relies on "foo" standing for itself, and before the Script
    // is built, so that its parse rejects the same word.
    Tsexplicitvariables = true;
    Script t_script("function f\nreturn foo\nend f\n");
    EXPECT_FALSE(t_script.parsed());
    EXPECT_EQ(Codes(t_script.parseerrors()).substr(0, 3), "118");
}

} // namespace
