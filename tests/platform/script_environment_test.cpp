// The platform script environment over JavaScriptCore: programs that
// define functions, host functions called back with text, and the failure
// answers (null) of syntax errors, missing functions and throwing calls.

#include "platform/script_environment.h"
#include "tests/platform/jsc_leak_check.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace
{

std::vector<std::vector<std::string>> s_calls;

char *Copy(const char *p_text)
{
    void *t_block = nullptr;
    if (!TsMemoryAllocate(strlen(p_text) + 1, t_block))
        return nullptr;
    memcpy(t_block, p_text, strlen(p_text) + 1);
    return static_cast<char *>(t_block);
}

// Records its arguments and answers them joined by "+".
char *Join(const char *const *p_arguments, unsigned int p_count)
{
    std::vector<std::string> t_args(p_arguments, p_arguments + p_count);
    s_calls.push_back(t_args);
    std::string t_joined;
    for (unsigned int i = 0; i < p_count; i++)
        t_joined += (i == 0 ? "" : "+") + t_args[i];
    return Copy(t_joined.c_str());
}

char *Nothing(const char *const *, unsigned int)
{
    s_calls.push_back({"nothing"});
    return nullptr;
}

void Ignore(int) {}

// The engine's own signal handlers stay in place (JavaScriptCore's
// collector would take SIGUSR1 by default).
TEST(ScriptEnvironmentSignals, TheEnginesSignalsStayTheEngines)
{
    ts_test::StartFoundation();
    struct sigaction t_mine = {}, t_seen = {}, t_old = {};
    t_mine.sa_handler = Ignore;
    sigemptyset(&t_mine.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &t_mine, &t_old), 0);
    TsPlatformScriptEnvironment *t_environment = nullptr;
    ASSERT_TRUE(TsPlatformScriptEnvironmentCreate("javascript", t_environment));
    char *t_result = nullptr;
    TsPlatformScriptEnvironmentRun(t_environment, "var a = []; for (var i = 0; i < 100000; i++) a.push({i: i});", t_result);
    EXPECT_NE(t_result, nullptr);
    TsMemoryDeallocate(t_result);
    TsPlatformScriptEnvironmentRelease(t_environment);
    ASSERT_EQ(sigaction(SIGUSR1, &t_old, &t_seen), 0);
    EXPECT_EQ(t_seen.sa_handler, Ignore);
}

class ScriptEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        s_calls.clear();
        ASSERT_TRUE(TsPlatformScriptEnvironmentCreate("javascript", m_environment));
    }
    void TearDown() override { TsPlatformScriptEnvironmentRelease(m_environment); }

    // Runs [p_script]: true when it answered the empty text.
    bool Run(const char *p_script)
    {
        char *t_result = nullptr;
        TsPlatformScriptEnvironmentRun(m_environment, p_script, t_result);
        bool t_ran = t_result != nullptr && t_result[0] == '\0';
        TsMemoryDeallocate(t_result);
        return t_ran;
    }
    // The call's answer, or "<null>".
    std::string Call(const char *p_name, std::vector<const char *> p_args = {})
    {
        char *t_result = nullptr;
        TsPlatformScriptEnvironmentCall(m_environment, p_name, p_args.data(), unsigned(p_args.size()), t_result);
        std::string t_text = t_result != nullptr ? t_result : "<null>";
        TsMemoryDeallocate(t_result);
        return t_text;
    }

    TsPlatformScriptEnvironment *m_environment = nullptr;
};

TEST_F(ScriptEnvironment, ProgramsDefineFunctionsTheEngineCalls)
{
    ASSERT_TRUE(Run("function add(a, b) { return Number(a) + Number(b); }\n"
                    "function greet(name) { return 'hello ' + name; }\n"
                    "var counter = 0; function count() { return ++counter; }\n"
                    "function none() {}\n"
                    "function fails() { throw new Error('x'); }\n"
                    "var notAFunction = 5;"));
    EXPECT_EQ(Call("add", {"2", "40"}), "42");
    EXPECT_EQ(Call("greet", {"world"}), "hello world");
    EXPECT_EQ(Call("count"), "1");
    EXPECT_EQ(Call("count"), "2");
    EXPECT_EQ(Call("none"), "undefined");
    // Missing arguments are undefined in the program.
    EXPECT_EQ(Call("greet"), "hello undefined");
    EXPECT_EQ(Call("fails"), "<null>");
    EXPECT_EQ(Call("notAFunction"), "<null>");
    EXPECT_EQ(Call("missing"), "<null>");
    // A throwing call leaves the environment usable.
    EXPECT_EQ(Call("count"), "3");
}

TEST_F(ScriptEnvironment, HostFunctionsAreCalledBackWithText)
{
    ASSERT_TRUE(TsPlatformScriptEnvironmentDefine(m_environment, "join", Join));
    ASSERT_TRUE(TsPlatformScriptEnvironmentDefine(m_environment, "nothing", Nothing));
    ASSERT_TRUE(Run("var atStart = join('run', 1);\n"
                    "function viaHost(a) { return join(a, 2.5, true, null, {}) + '!'; }\n"
                    "function nothingIs() { return typeof nothing(); }\n"
                    "function lateBefore() { return typeof late; }"));
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0], (std::vector<std::string>{"run", "1"}));
    EXPECT_EQ(Call("viaHost", {"x"}), "x+2.5+true+null+[object Object]!");
    EXPECT_EQ(s_calls.back(), (std::vector<std::string>{"x", "2.5", "true", "null", "[object Object]"}));
    // A host function answering nothing gives undefined.
    EXPECT_EQ(Call("nothingIs"), "undefined");
    // A function defined after the run is not seen by the program.
    ASSERT_TRUE(TsPlatformScriptEnvironmentDefine(m_environment, "late", Join));
    EXPECT_EQ(Call("lateBefore"), "undefined");
    ASSERT_TRUE(Run("function lateIs() { return typeof late; }"));
    EXPECT_EQ(Call("lateIs"), "function");
    char *t_result = nullptr;
    TsPlatformScriptEnvironmentRun(m_environment, "function other() {}", t_result);
    TsMemoryDeallocate(t_result);
    EXPECT_EQ(Call("viaHost"), "<null>"); // the new program replaced the old one
}

TEST_F(ScriptEnvironment, ArgumentsThatCannotBecomeTextCallNothing)
{
    ASSERT_TRUE(TsPlatformScriptEnvironmentDefine(m_environment, "join", Join));
    ASSERT_TRUE(Run("function bad() { return typeof join({ toString: function () { throw 1; } }); }"));
    EXPECT_EQ(Call("bad"), "undefined");
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(ScriptEnvironment, ASyntaxErrorLeavesNoProgram)
{
    EXPECT_FALSE(Run("function broken( {"));
    EXPECT_EQ(Call("broken"), "<null>");
    // A program that throws while it runs still runs: what it defined stays.
    EXPECT_TRUE(Run("function kept() { return 'yes'; } throw new Error('late');"));
    EXPECT_EQ(Call("kept"), "yes");
    // Without any run there is nothing to call.
    TsPlatformScriptEnvironment *t_fresh = nullptr;
    ASSERT_TRUE(TsPlatformScriptEnvironmentCreate("javascript", t_fresh));
    char *t_result = nullptr;
    TsPlatformScriptEnvironmentCall(t_fresh, "kept", nullptr, 0, t_result);
    EXPECT_EQ(t_result, nullptr);
    TsPlatformScriptEnvironmentRelease(t_fresh);
}

// Native (MacRoman) text goes in as its characters; what MacRoman lacks
// comes back as "?".
TEST_F(ScriptEnvironment, TextIsNativeBothWays)
{
    ASSERT_TRUE(Run("function code(s) { return String(s.charCodeAt(0)); }\n"
                    "function euro() { return 'caf\\u00e9 \\u20ac \\u4e2d'; }"));
    EXPECT_EQ(Call("code", {"\x8e"}), "233"); // MacRoman e acute is U+00E9
    EXPECT_EQ(Call("euro"), "caf\x8e \xdb ?"); // the euro sign is MacRoman 0xDB
}

TEST_F(ScriptEnvironment, ReferencesKeepTheEnvironment)
{
    ASSERT_TRUE(Run("function f() { return 'f'; }"));
    TsPlatformScriptEnvironmentRetain(m_environment);
    TsPlatformScriptEnvironmentRelease(m_environment);
    EXPECT_EQ(Call("f"), "f");
}

}
