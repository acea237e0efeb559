// The syntax shapes of built-in functions: one operand after "the ... of"
// as a single factor or in parentheses, parameter lists in parentheses
// also after "the", and the parse error entries of each wrong form in
// their order.

#include "../handler_support.h"

using namespace handler_test;

namespace
{

class FunctionSyntaxTest : public ScriptTest
{
};

// The error numbers of a parse error list, separated by spaces.
std::string ErrorNumbers(const std::string &p_errors)
{
    std::string t_numbers;
    size_t t_start = 0;
    while (t_start < p_errors.size())
    {
        size_t t_end = p_errors.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = p_errors.size();
        std::string t_line = p_errors.substr(t_start, t_end - t_start);
        if (!t_line.empty())
            t_numbers += (t_numbers.empty() ? "" : " ") + t_line.substr(0, t_line.find(','));
        t_start = t_end + 1;
    }
    return t_numbers;
}

TEST_F(FunctionSyntaxTest, CallForms)
{
    const struct
    {
        const char *expression;
        const char *value;
    } t_cases[] = {
        {"the sqrt of 16 + 9", "13"},
        {"sqrt(16 + 9)", "5"},
        {"the abs on -2", "2"},
        {"the abs of -2 * 3", "6"},
        {"abs(-2) * 3", "6"},
        {"the sum(1, 2, 3)", "6"},
        {"sum(1, 2,)", "3"}, // a final comma adds an empty parameter
        {"average(1, 2,)", "1"},
        {"sum()", "0"},
        {"SQRT(4)", "2"},
        {"max(-1, -5) + min(4, 2)", "1"},
        {"sqrt(sqrt(16))", "2"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Eval(t_case.expression), t_case.value) << t_case.expression;
}

TEST_F(FunctionSyntaxTest, ParseErrorsInOrder)
{
    const struct
    {
        const char *expression;
        const char *errors; // the first entries, before the statement's
    } t_cases[] = {
        {"sin()", "382 110"},
        {"sin(1, 2)", "382 110"},
        {"sin 1", "124 382 110"},
        {"the sin(1)", "123 382 110"},
        {"the sum of 1", "124 408 110"},
        {"max of 1, 2", "124 239 110"},
        {"sum(1 2)", "126 408 110"},
        {"sqrt(", "114 122 387 110"},
    };
    for (const auto &t_case : t_cases)
    {
        Script t_script(std::string("function f\nreturn ") + t_case.expression + "\nend f\n");
        EXPECT_FALSE(t_script.parsed()) << t_case.expression;
        std::string t_numbers = ErrorNumbers(t_script.parseerrors());
        EXPECT_EQ(t_numbers.substr(0, strlen(t_case.errors)), t_case.errors) << t_case.expression << " gave " << t_numbers;
    }
}

} // namespace
