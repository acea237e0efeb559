// The argument readers of functions and commands over the expression
// parser: parenthesised lists and their limits, the forms after "the", call
// and command argument chains, the time of a command, one parameter, and the
// subscripts after a variable name, with the parse errors each records.

#include <gtest/gtest.h>

#include <string>

#include "script/errors.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/parameter.h"
#include "script/statement.h"
#include "script/varref.h"
#include "tests/support/test_support.h"

namespace
{

// Each test gets its own parse error list: SetUp creates the lists and TearDown deletes them,
// while the helpers read that shared list or handle what the readers return. The tests drive the
// parser directly on script points, with no handler around them.
class ArgumentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // kTsEmptyString is still null only before the library has been initialised, so
        // TsInitialize runs for the first test of the process and is skipped for later ones.
        if (kTsEmptyString == nullptr)
        {
            ASSERT_TRUE(TsInitialize());
        }
        ASSERT_TRUE(TsErrorListsCreate());
    }
    void TearDown() override { TsErrorListsDelete(); }

    // The codes of the parse error list, comma-separated.
    static std::string ErrorCodes()
    {
        // An empty list gives "", the value the tables use for cases that record no error.
        if (Tsperror->isempty())
            return "";
        TsAutoStringRef t_text;
        EXPECT_TRUE(Tsperror->copyasstringref(t_text.Out()));
        std::string t_list = TsStringGetCString(t_text);
        std::string t_codes;
        // Each line of the list begins with its code, and the text up to the first comma is kept.
        // A list of "114,1,3" and "122,1,1" gives "114,122", so the order in which errors were
        // recorded is checked as well.
        for (size_t t_start = 0; t_start < t_list.size();)
        {
            size_t t_end = t_list.find('\n', t_start);
            // The last line has no newline after it, so its end is the end of the text; the start
            // then moves past the size and the loop stops.
            if (t_end == std::string::npos)
                t_end = t_list.size();
            t_codes += (t_codes.empty() ? "" : ",") + t_list.substr(t_start, t_list.find(',', t_start) - t_start);
            t_start = t_end + 1;
        }
        return t_codes;
    }

    // Returns a newly created string that the caller must release; the tests hand it straight to a
    // TsAutoStringRef.
    static TsStringRef Text(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return t_string;
    }

    // Whether the next token of [sp] is [p_rest] ("" for none left on the line).
    static bool RestIs(TsScriptPoint &sp, const char *p_rest)
    {
        // Reading the token moves the script point on, so this is asked once, after the reader
        // under test has finished.
        Char_class t_class;
        Parse_status t_status = sp.next(t_class);
        // With "" expected, any status but normal will do, so the end of a line and the end of the
        // script are not told apart.
        if (*p_rest == 0)
            return t_status != kParseStatusNormal;
        return t_status == kParseStatusNormal && sp.token_is_cstring(p_rest);
    }

    static int Count(TsParameter *p_params)
    {
        int t_count = 0;
        for (; p_params != nullptr; p_params = p_params->getnext())
            t_count++;
        return t_count;
    }

    // Deletes a whole parameter chain, and accepts null for a chain that was never started. The
    // next pointer is read before the delete because the node is gone afterwards.
    static void Free(TsParameter *p_params)
    {
        while (p_params != nullptr)
        {
            TsParameter *t_next = p_params->getnext();
            delete p_params;
            p_params = t_next;
        }
    }
};

} // namespace

// The script points here have no handler, so a bare word cannot become a
// variable: the arguments are numbers and quoted strings.
TEST_F(ArgumentsTest, FunctionLists)
{
    struct ListCase
    {
        const char *text;
        Parse_status status;
        uint16_t count;
        const char *errors;
        const char *rest; // null when the list failed
    };
    // Seven arguments are the limit: "(1,2,3,4,5,6,7)" parses, and an eighth records 125, the same
    // code as a list that is never closed. Failed lists give a count of 0 even when some arguments
    // had parsed, as in "(1 2)". An argument missing after a comma records two codes, 114 from
    // inside and then 122.
    static const ListCase s_cases[] = {
        {"()", kParseStatusNormal, 0, "", ""},
        {"(1) x", kParseStatusNormal, 1, "", "x"},
        {"(1 + 2, \"b\", 3 & 4)", kParseStatusNormal, 3, "", ""},
        {"(1,2,3,4,5,6,7)", kParseStatusNormal, 7, "", ""},
        {"(1,2,3,4,5,6,7,8)", kParseStatusError, 0, "125", nullptr},
        {"1", kParseStatusError, 0, "124", nullptr},
        {"(1 2)", kParseStatusError, 0, "126", nullptr},
        {"(1,)", kParseStatusError, 0, "114,122", nullptr},
        {"(1", kParseStatusError, 0, "125", nullptr},
    };
    for (const ListCase &t_case : s_cases)
    {
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        TsExpression t_node;
        // Seven slots match the longest list that getexps accepts. They are not initialised, so
        // only the count says which of them may be read.
        TsExpression *t_exps[7];
        // Starts at a value no case expects, so a count of 0 shows that getexps wrote it, both for
        // "()" and for the failures.
        uint16_t t_count = 99;
        EXPECT_EQ(t_node.getexps(t_point, t_exps, t_count), t_case.status) << t_case.text;
        EXPECT_EQ(t_count, t_case.count) << t_case.text;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.text;
        if (t_case.rest != nullptr)
        {
            EXPECT_TRUE(RestIs(t_point, t_case.rest)) << t_case.text;
        }
        // Uses the count just returned, which is 0 after a failed list and so covers none of the
        // unset slots.
        t_node.freeexps(t_exps, t_count);
    }
}

TEST_F(ArgumentsTest, OneParameterForms)
{
    // The flag the selects the form after "the", where "of" introduces the operand, over the
    // parenthesised one. The field present says whether an expression must come back.
    struct OneCase
    {
        const char *text;
        bool the;
        Parse_status status;
        bool present;
        const char *errors;
        const char *rest;
    };
    static const OneCase s_cases[] = {
        // After "the" one operand follows "of": the rest stays for the caller.
        {"of 1 & 2", true, kParseStatusNormal, true, "", "&"},
        {"1", true, kParseStatusError, false, "123", nullptr},
        {"(1)", false, kParseStatusNormal, true, "", ""},
        // A wrong count fails without an error of its own.
        {"()", false, kParseStatusError, false, "", nullptr},
        {"(1, 2)", false, kParseStatusError, false, "", nullptr},
    };
    for (const OneCase &t_case : s_cases)
    {
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        TsExpression t_node;
        // Starts null so that a failing case can show that no expression was handed out, and so
        // that the delete at the end of the loop is harmless for it.
        TsExpression *t_exp = nullptr;
        EXPECT_EQ(t_node.get1param(t_point, t_exp, t_case.the), t_case.status) << t_case.text;
        EXPECT_EQ(t_exp != nullptr, t_case.present) << t_case.text;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.text;
        if (t_case.rest != nullptr)
        {
            EXPECT_TRUE(RestIs(t_point, t_case.rest)) << t_case.text;
        }
        delete t_exp;
    }

    // After "the" without "of" the optional form takes no parameter.
    TsAutoStringRef t_text(Text("into x"));
    TsScriptPoint t_point(t_text);
    TsExpression t_node;
    TsExpression *t_exp = nullptr;
    // The last argument says that "the" came before. The word "into" is not "of", so the call
    // succeeds with no expression and must leave "into" unread for the caller.
    EXPECT_EQ(t_node.get0or1param(t_point, t_exp, true), kParseStatusNormal);
    EXPECT_EQ(t_exp, nullptr);
    EXPECT_TRUE(RestIs(t_point, "into"));

    // The optional last out is left alone when it is not given.
    TsAutoStringRef t_two(Text("(1, 2)"));
    TsScriptPoint t_two_point(t_two);
    // All three start null, since the test tells an omitted third parameter by its pointer still
    // being null.
    TsExpression *t_first = nullptr, *t_second = nullptr, *t_third = nullptr;
    EXPECT_EQ(t_node.get2or3params(t_two_point, t_first, t_second, t_third), kParseStatusNormal);
    EXPECT_NE(t_second, nullptr);
    EXPECT_EQ(t_third, nullptr);
    delete t_first;
    delete t_second;
    // The same script point is used again on purpose. Its list has already been read, so no
    // parenthesis is left to open one, and even a reader that wants no parameters fails.
    EXPECT_EQ(t_node.get0params(t_two_point), kParseStatusError);
}

// Call arguments follow looser rules than getexps: an empty place counts as a parameter, so "(1,)"
// and "(,1)" both give 2, and nine arguments pass where getexps stops at seven.
TEST_F(ArgumentsTest, CallArguments)
{
    struct CallCase
    {
        const char *text;
        Parse_status status;
        // Checked for failures too: "(1 2)" fails with 126 but leaves the parameter parsed before
        // the error in the chain.
        int count;
        const char *errors;
    };
    static const CallCase s_cases[] = {
        {"()", kParseStatusNormal, 0, ""},
        {"(1,)", kParseStatusNormal, 2, ""},
        {"(,1)", kParseStatusNormal, 2, ""},
        {"(1,2,3,4,5,6,7,8,9)", kParseStatusNormal, 9, ""},
        {"(1 2)", kParseStatusError, 1, "126"},
        {"1", kParseStatusError, 0, "124"},
        {"(1", kParseStatusError, 1, "125"},
    };
    for (const CallCase &t_case : s_cases)
    {
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        TsExpression t_node;
        TsParameter *t_params = nullptr;
        EXPECT_EQ(t_node.getparams(t_point, t_params), t_case.status) << t_case.text;
        EXPECT_EQ(Count(t_params), t_case.count) << t_case.text;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.text;
        // Needed on the failing cases as well, because parameters parsed before the error stay in
        // the caller's chain.
        Free(t_params);
    }
}

// Command arguments have no parentheses, so the end of the line or the word "else" ends them. That
// lets "1 else beep" stand inside a one-line if, with "else" left for the statement around it.
TEST_F(ArgumentsTest, CommandArguments)
{
    struct CommandCase
    {
        const char *text;
        Parse_status status;
        int count;
        const char *errors;
        const char *rest;
    };
    // A comma promises another argument on the same line: "1,\n2" fails with 394 though a number
    // follows on the next line. Two values without a comma fail with 396. In both cases the first
    // parameter stays in the chain, hence a count of 1.
    static const CommandCase s_cases[] = {
        {"", kParseStatusNormal, 0, "", ""},
        {"1", kParseStatusNormal, 1, "", ""},
        {"1 + 1, 2, \"c\"", kParseStatusNormal, 3, "", ""},
        {"else beep", kParseStatusNormal, 0, "", "else"},
        {"1 else beep", kParseStatusNormal, 1, "", "else"},
        {"1,\n2", kParseStatusError, 1, "394", nullptr},
        {"1 2", kParseStatusError, 1, "396", nullptr},
    };
    for (const CommandCase &t_case : s_cases)
    {
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        TsStatement t_node;
        TsParameter *t_params = nullptr;
        EXPECT_EQ(t_node.getparams(t_point, t_params), t_case.status) << t_case.text;
        EXPECT_EQ(Count(t_params), t_case.count) << t_case.text;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.text;
        if (t_case.rest != nullptr)
        {
            EXPECT_TRUE(RestIs(t_point, t_case.rest)) << t_case.text;
        }
        Free(t_params);
    }
}

TEST_F(ArgumentsTest, TimeOfACommand)
{
    struct TimeCase
    {
        const char *text;
        uint16_t unit;
        bool present;
        const char *rest;
    };
    // Without a known unit the time gets 232, the unit of ticks, and an unknown word stays unread:
    // "in 3 foo" gives 232 and leaves "foo". Singular and plural give the same unit. Text that
    // does not begin with "in" is no time at all, which is a normal result with no expression and
    // nothing consumed.
    static const TimeCase s_cases[] = {
        {"in 5 seconds", 187, true, ""},
        {"in 5 second", 187, true, ""},
        {"in 5", 232, true, ""},
        {"in 2 ticks", 232, true, ""},
        {"in 5 millisecs with x", 125, true, "with"},
        {"in 3 foo", 232, true, "foo"},
        {"for 5", 0, false, "for"},
    };
    for (const TimeCase &t_case : s_cases)
    {
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        TsStatement t_node;
        TsExpression *t_exp = nullptr;
        uint16_t t_unit = 0;
        EXPECT_EQ(t_node.gettime(t_point, t_exp, t_unit), kParseStatusNormal) << t_case.text;
        EXPECT_EQ(t_unit, t_case.unit) << t_case.text;
        EXPECT_EQ(t_exp != nullptr, t_case.present) << t_case.text;
        EXPECT_TRUE(RestIs(t_point, t_case.rest)) << t_case.text;
        delete t_exp;
    }
}

TEST_F(ArgumentsTest, ParameterPosition)
{
    TsAutoStringRef t_text(Text("put 1 +"));
    TsScriptPoint t_point(nullptr, nullptr, t_text);
    Char_class t_class;
    // Reads "put" first, so the parameter starts at "1 +", whose right operand is missing.
    ASSERT_EQ(t_point.next(t_class), kParseStatusNormal);
    TsParameter t_parameter;
    EXPECT_EQ(t_parameter.parse(t_point), kParseStatusError);
    EXPECT_EQ(t_parameter.getline(), 1);
    EXPECT_EQ(t_parameter.getexp(), nullptr);
    // The parameter's own entry has its position and no hint.
    TsAutoStringRef t_errors;
    ASSERT_TRUE(Tsperror->copyasstringref(t_errors.Out()));
    std::string t_list = TsStringGetCString(t_errors);
    // The parameter adds its entry after those of the expression inside it, so its own is the last
    // line. If the list had a single line, rfind would give npos, and adding 1 wraps to 0 and
    // takes the whole text.
    EXPECT_EQ(t_list.substr(t_list.rfind('\n') + 1), "265,1,1");
}

TEST_F(ArgumentsTest, Subscripts)
{
    // One variable serves all the cases. It is deleted after the loop, when each reference made
    // from it is already gone.
    TsVariable *t_variable;
    ASSERT_TRUE(TsVariable::createwithname(TsNAME("a"), t_variable));
    struct SubscriptCase
    {
        const char *text;
        bool parsed;
        uindex_t count;
        const char *errors;
        const char *rest;
    };
    // Brackets and braces both hold a subscript and can be chained, so "[1][\"y\"]{2 + 1}" counts
    // 3. No subscript at all is a success with a count of 0, and a parenthesis is not one, so
    // "(1)" is left untouched. A failure leaves the count at 0.
    static const SubscriptCase s_cases[] = {
        {"", true, 0, "", ""},
        {"[1] into", true, 1, "", "into"},
        {"[1][\"y\"]{2 + 1} q", true, 3, "", "q"},
        {"[1", false, 0, "443", nullptr},
        {"[]", false, 0, "117,442", nullptr},
        {"(1)", true, 0, "", "("},
    };
    for (const SubscriptCase &t_case : s_cases)
    {
        Tsperror->clear();
        TsAutoStringRef t_text(Text(t_case.text));
        TsScriptPoint t_point(t_text);
        // A new reference for each case, so subscripts from an earlier case cannot add to the
        // count.
        TsVarref *t_reference = t_variable->newvarref();
        EXPECT_EQ(t_reference->parsearray(t_point), t_case.parsed) << t_case.text;
        EXPECT_EQ(t_reference->getsubscriptcount(), t_case.count) << t_case.text;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.text;
        if (t_case.rest != nullptr)
        {
            EXPECT_TRUE(RestIs(t_point, t_case.rest)) << t_case.text;
        }
        delete t_reference;
    }
    delete t_variable;
}
