// Scripts at the limits: nesting far deeper than the machine stack, huge
// handler counts, positions past the last representable line, and scanner
// errors after statement words. Each must end in a parse or execution error
// (or run), never in a crash or a hang.

#include "../handler_support.h"

#include <string>

using namespace handler_test;

namespace
{

class LimitsTest : public ScriptTest
{
};

std::string Repeat(const std::string &p_text, size_t p_count)
{
    std::string t_result;
    t_result.reserve(p_text.size() * p_count);
    for (size_t i = 0; i < p_count; i++)
        t_result += p_text;
    return t_result;
}

constexpr size_t kDeep = 100000;

// The error numbers of an error list's text, each followed by a space.
std::string Codes(const std::string &p_errors)
{
    std::string t_codes;
    size_t t_start = 0;
    while (t_start < p_errors.size())
    {
        size_t t_end = p_errors.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = p_errors.size();
        t_codes += p_errors.substr(t_start, p_errors.find(',', t_start) - t_start) + " ";
        t_start = t_end + 1;
    }
    return t_codes;
}

// Every construct nested 100,000 deep: the parser or the evaluator stops at
// the machine stack's room with its own error.
TEST_F(LimitsTest, NestingFarBeyondTheStackEndsInAnError)
{
    enum Outcome
    {
        kParseError, // the parse fails with the nesting error first
        kRunError,   // the parse succeeds and the run fails with the recursion error first
        kRuns,       // the parse and the run succeed
    };
    struct Case
    {
        const char *what;
        std::string script;
        Outcome outcome;
    };
    const std::string kRecurse = "function f n\n";
    const Case kCases[] = {
        {"+ chain", "function f\nreturn 1" + Repeat(" + 1", kDeep) + "\nend f\n", kRunError},
        {"not chain", "function f\nreturn " + Repeat("not ", kDeep) + "true\nend f\n", kRunError},
        {"^ chain", "function f\nreturn 1" + Repeat(" ^ 1", kDeep) + "\nend f\n", kRunError},
        {"subscripts", "function f\nreturn " + Repeat("x[", kDeep) + "1" + Repeat("]", kDeep) + "\nend f\n", kParseError},
        {"arguments", "function f\nreturn " + Repeat("g(", kDeep) + "1" + Repeat(")", kDeep) + "\nend f\n", kParseError},
        {"if", "function f\n" + Repeat("if true then\n", kDeep) + Repeat("end if\n", kDeep) + "end f\n", kParseError},
        {"single-line if", "function f\n" + Repeat("if true then ", kDeep) + "return 1\nend f\n", kParseError},
        {"try", "function f\n" + Repeat("try\n", kDeep) + Repeat("end try\n", kDeep) + "end f\n", kParseError},
        {"repeat", "function f\n" + Repeat("repeat with i = 1 to 1\n", kDeep) + Repeat("end repeat\n", kDeep) + "end f\n",
         kParseError},
        {"switch", "function f\n" + Repeat("switch\ncase true\n", kDeep) + Repeat("end switch\n", kDeep) + "end f\n",
         kParseError},
        // Recursion whose body sits deep in blocks uses more stack per call
        // than the cap on the call count allows for.
        {"recursion in ifs", kRecurse + Repeat("if true then\n", 50) + "return f(n + 1)\n" + Repeat("end if\n", 50) + "end f\n",
         kRunError},
        {"recursion in loops",
         kRecurse + Repeat("repeat 1\n", 12) + "return f(n + 1)\n" + Repeat("end repeat\n", 12) + "end f\n", kRunError},
        {"recursion in parentheses", kRecurse + "return " + Repeat("(", 20) + "f(n + 1)" + Repeat(")", 20) + "\nend f\n",
         kRunError},
        // Parentheses are read without recursion and evaluate to their value.
        {"parentheses", "function f\nreturn " + Repeat("(", kDeep) + "7" + Repeat(")", kDeep) + "\nend f\n", kRuns},
        // A deep tree that never runs is freed without recursing as deep.
        {"unused + chain", "function f\nif false then return 1" + Repeat(" + 1", 3 * kDeep) + "\nreturn 7\nend f\n", kRuns},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        ResetEngine();
        Script t_script(t_case.script);
        if (t_case.outcome == kParseError)
        {
            EXPECT_FALSE(t_script.parsed());
            EXPECT_EQ(t_script.parseerrors().substr(0, 5), "1000,") << t_script.parseerrors().substr(0, 200);
            continue;
        }
        ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors().substr(0, 200);
        RunOutcome t_outcome = t_script.run("f", {"1"});
        if (t_case.outcome == kRuns)
        {
            EXPECT_EQ(t_outcome.status, ES_NORMAL) << t_outcome.errors.substr(0, 200);
            EXPECT_EQ(t_outcome.result, "7");
            continue;
        }
        EXPECT_EQ(t_outcome.status, ES_ERROR);
        EXPECT_EQ(t_outcome.errors.substr(0, 2), "2,") << t_outcome.errors.substr(0, 200);
    }
}

} // namespace

namespace
{

// A scanner error right after a statement word, or in a handler's header,
// fails the parse with the scanner's own error first, whatever line follows.
TEST_F(LimitsTest, ScannerErrorsAfterStatementWordsFailTheParse)
{
    const char *kLines[] = {
        "return \"abc",
        "global \"abc",
        "global a \"abc",
        "global a, \"abc",
        "local \"abc",
        "local a \"abc",
        "local a = \"abc",
        "local a, \"abc",
        "constant c = \"abc",
        "switch \"abc\ncase 1\nend switch",
        "if \"abc",
        "repeat \"abc",
        "repeat with i = \"abc",
        "throw \"abc",
        "exit \"abc",
        "pass \"abc",
        "doIt \"abc",
        "doIt 1, \"abc",
    };
    for (const char *t_line : kLines)
    {
        SCOPED_TRACE(t_line);
        ResetEngine();
        Script t_script(std::string("on m\n") + t_line + "\nexit m\nend m\n");
        EXPECT_FALSE(t_script.parsed());
        EXPECT_EQ(t_script.parseerrors().substr(0, 6), "268,2,") << t_script.parseerrors();
    }
    const char *kHeaders[] = {
        "on m \"abc",
        "on m a, \"abc",
        "function f \"abc",
        "on m a \"abc",
    };
    for (const char *t_header : kHeaders)
    {
        SCOPED_TRACE(t_header);
        ResetEngine();
        Script t_script(std::string(t_header) + "\nexit m\nend m\nend f\n");
        EXPECT_FALSE(t_script.parsed());
        EXPECT_EQ(t_script.parseerrors().substr(0, 6), "268,1,") << t_script.parseerrors();
    }
}

// A command argument that fails is kTsParseErrorBadParameter after its own errors, then the call's kTsParseErrorCommandArguments.
TEST_F(LimitsTest, FailingCommandArgumentIs394)
{
    Script t_first("on m\ndoIt \"abc\nend m\n");
    EXPECT_FALSE(t_first.parsed());
    EXPECT_EQ(Codes(t_first.parseerrors()).substr(0, 12), "268 394 395 ") << t_first.parseerrors();
    Script t_later("on m\ndoIt 1, (2\nend m\n");
    EXPECT_FALSE(t_later.parsed());
    EXPECT_EQ(t_later.parseerrors().substr(0, 4), "116,") << t_later.parseerrors();
    EXPECT_NE(t_later.parseerrors().find("394,2,"), std::string::npos) << t_later.parseerrors();
}

} // namespace

namespace
{

// Names are found through hashes and arrays grow geometrically, so a script
// of 100,000 handlers parses in time linear in its length.
TEST_F(LimitsTest, HundredThousandHandlersParse)
{
    constexpr int kHandlers = 100000;
    std::string t_text;
    t_text.reserve(kHandlers * 40);
    for (int i = 0; i < kHandlers; i++)
        t_text += "on h" + std::to_string(i) + "\nreturn " + std::to_string(i) + "\nend h" + std::to_string(i) + "\n";
    // A repeated name keeps the first handler.
    t_text += "on H7\nreturn 0\nend H7\nfunction f\nreturn 1\nend f\n";
    Script t_script(t_text);
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors().substr(0, 200);
    EXPECT_EQ(t_script.list()->gethandlercount(HT_MESSAGE), uint32_t(kHandlers));
    EXPECT_EQ(t_script.run("h7", {}, HT_MESSAGE).result, "7");
    EXPECT_EQ(t_script.run("h99999", {}, HT_MESSAGE).result, "99999");
    EXPECT_EQ(t_script.call("f"), "1");
}

TEST_F(LimitsTest, ManyParametersAndLocalsParse)
{
    constexpr int kNames = 30000;
    std::string t_params, t_locals, t_sum = "0";
    for (int i = 0; i < kNames; i++)
    {
        t_params += (i == 0 ? "p" : ", p") + std::to_string(i);
        t_locals += "local v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    }
    for (int i = 0; i < kNames; i += 1000)
        t_sum += " + v" + std::to_string(i) + " + p" + std::to_string(i);
    Script t_script("function f " + t_params + "\n" + t_locals + "return " + t_sum + "\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors().substr(0, 200);
    // v0 + v1000 + ... + v29000; the parameters are empty.
    EXPECT_EQ(t_script.call("f"), "435000");
    // The declared locals and "it".
    EXPECT_EQ(t_script.find(HT_FUNCTION, "f")->getlocalcount(), uint16_t(kNames + 1));

    // Script locals likewise, declared at the top and read by a handler.
    std::string t_script_locals, t_script_sum = "0";
    for (int i = 0; i < kNames; i++)
        t_script_locals += "local s" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    for (int i = 0; i < kNames; i += 1000)
        t_script_sum += " + s" + std::to_string(i);
    Script t_scripted(t_script_locals + "function f\nreturn " + t_script_sum + "\nend f\n");
    ASSERT_TRUE(t_scripted.parsed()) << t_scripted.parseerrors().substr(0, 200);
    EXPECT_EQ(t_scripted.call("f"), "435000");
    EXPECT_EQ(t_scripted.list()->getnvars(), uint16_t(kNames));

    // And constants and globals, of the script and of a handler.
    std::string t_declarations, t_handler_declarations, t_declared_sum = "0";
    for (int i = 0; i < kNames; i++)
    {
        t_declarations += "constant c" + std::to_string(i) + " = " + std::to_string(i) + "\nglobal g" +
                          std::to_string(i) + "\n";
        t_handler_declarations += "constant d" + std::to_string(i) + " = " + std::to_string(i) + "\nglobal h" +
                                  std::to_string(i) + "\n";
    }
    for (int i = 0; i < kNames; i += 1000)
        t_declared_sum += " + c" + std::to_string(i) + " + d" + std::to_string(i) + " + g" + std::to_string(i) + " + h" +
                          std::to_string(i);
    Script t_declared(t_declarations + "function f\n" + t_handler_declarations + "return " + t_declared_sum + "\nend f\n");
    ASSERT_TRUE(t_declared.parsed()) << t_declared.parseerrors().substr(0, 200);
    EXPECT_EQ(t_declared.call("f"), "870000");
    EXPECT_EQ(t_declared.list()->getnglobals(), uint16_t(kNames));

    Script t_twice("function f a, b, A\nend f\n");
    EXPECT_FALSE(t_twice.parsed());
    EXPECT_EQ(t_twice.parseerrors().substr(0, 4), "493,");
}

// Positions are 16-bit: past line 65535 they read as 65535, not wrapped.
TEST_F(LimitsTest, LinesPastTheLastNumberReadAsTheLast)
{
    Script t_script("on m\n" + Repeat("-- a comment\n", 70001) + "exit\nend m\n");
    EXPECT_FALSE(t_script.parsed());
    EXPECT_EQ(t_script.parseerrors().substr(0, 9), "97,65535,") << t_script.parseerrors().substr(0, 40);
    Script t_near("on m\n" + Repeat("\n", 65533) + "exit\nend m\n");
    EXPECT_FALSE(t_near.parsed());
    EXPECT_EQ(t_near.parseerrors().substr(0, 9), "97,65535,") << t_near.parseerrors().substr(0, 40);
}

} // namespace

namespace
{

// Runaway recursion ends with kTsExecErrorRecursion at 0, 0; the entries the callers add
// after it keep the calls' own positions.
TEST_F(LimitsTest, RecursionErrorKeepsTheCallersPositions)
{
    Script t_script("function f\nreturn f()\nend f\n");
    ASSERT_TRUE(t_script.parsed());
    RunOutcome t_outcome = t_script.run("f");
    EXPECT_EQ(t_outcome.status, ES_ERROR);
    ASSERT_EQ(t_outcome.errors.substr(0, 6), "2,0,0\n") << t_outcome.errors.substr(0, 200);
    std::string t_next = t_outcome.errors.substr(6, t_outcome.errors.find('\n', 6) - 6);
    EXPECT_EQ(t_next.substr(0, 6), "219,2,") << t_next;
}

} // namespace
