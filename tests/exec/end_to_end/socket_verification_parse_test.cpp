// The "with verification [for host h]" and "without verification" clauses
// of open socket and secure socket: each command reports its own error
// numbers for the same faults, and good forms parse.

#include "tests/script/handler_support.h"

namespace
{

using handler_test::Script;

class SocketVerificationParseTest : public handler_test::ScriptTest
{
};

// The numbers of the parse errors of [p_line] as the body of a command
// handler in order (the command's own, then the handler's and the
// script's), or "" when the handler parses.
std::string ErrorsOf(const std::string &p_line)
{
    Script t_script("on t\n" + p_line + "\nend t\n");
    if (t_script.parsed())
        return "";
    std::string t_numbers;
    const std::string &t_errors = t_script.parseerrors();
    for (size_t t_start = 0; t_start < t_errors.size();)
    {
        size_t t_end = t_errors.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = t_errors.size();
        std::string t_number = t_errors.substr(t_start, t_errors.find(',', t_start) - t_start);
        t_numbers += (t_numbers.empty() ? "" : " ") + t_number;
        t_start = t_end + 1;
    }
    return t_numbers;
}

TEST_F(SocketVerificationParseTest, EachCommandReportsItsOwnNumbers)
{
    struct Case
    {
        const char *line;
        const char *error;
    };
    const Case t_cases[] = {
        {"open socket \"h:1\"", ""},
        {"open socket \"h:1\" without verification", ""},
        {"open socket \"h:1\" with message \"m\" with verification", ""},
        {"open socket \"h:1\" with message \"m\" with verification for host \"x\"", ""},
        {"open socket \"h:1\" with message \"m\" without verification", ""},
        {"open socket \"h:1\" with message \"m\" with bogus", "259 166 165"},
        {"open socket \"h:1\" without bogus", "259 166 165"},
        {"open socket \"h:1\" with message \"m\" with verification for bogus", "551 166 165"},
        {"open socket \"h:1\" with message \"m\" with verification for host", "114 550 166 165"},
        {"secure socket \"h:1\"", ""},
        {"secure socket \"h:1\" with verification", ""},
        {"secure socket \"h:1\" with verification for host \"x\"", ""},
        {"secure socket \"h:1\" without verification", ""},
        {"secure socket \"h:1\" with bogus", "541 166 165"},
        {"secure socket \"h:1\" without bogus", "541 166 165"},
        {"secure socket \"h:1\" with verification for bogus", "549 166 165"},
        {"secure socket \"h:1\" with verification for host", "114 548 166 165"},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(ErrorsOf(t_case.line), t_case.error) << t_case.line;
}

} // namespace
