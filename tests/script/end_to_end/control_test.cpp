// Control structures where a script cannot show it: the statuses each
// structure hands back, loops that cannot end, termination, the parse errors
// with their positions, and shapes checked across many arguments. The
// language's behaviour as a script sees it is in tests/scripts/.

#include "../handler_support.h"

#include "foundation/foundation-array.h"
#include "script/globals.h"
#include "startup/startup.h"
#include "system/system.h"

#include <csignal>

using namespace handler_test;

namespace
{

class ControlTest : public ScriptTest
{
protected:
    // The result of function f of [p_script], or its error.
    std::string Run(const std::string &p_script, std::initializer_list<const char *> p_args = {})
    {
        Script t_script(p_script);
        if (!t_script.parsed())
            return "parse error: " + t_script.parseerrors();
        return t_script.call("f", p_args);
    }
};

TEST_F(ControlTest, IfShapes)
{
    const char *t_single = "function f x\nif x then return 1 else return 2\nreturn 3\nend f\n";
    EXPECT_EQ(Run(t_single, {"true"}), "1");
    EXPECT_EQ(Run(t_single, {"false"}), "2");

    const char *t_next_line_else = "function f x\nif x then return 1\nelse return 2\nend f\n";
    EXPECT_EQ(Run(t_next_line_else, {"false"}), "2");

    const char *t_then_next_line = "function f x\nif x\nthen return 1\nelse return 2\nend f\n";
    EXPECT_EQ(Run(t_then_next_line, {"true"}), "1");
    EXPECT_EQ(Run(t_then_next_line, {"no"}), "2");

    const char *t_chain = "function f x\n"
                          "if x = 1 then\n  return \"one\"\n"
                          "else if x = 2 then\n  return \"two\"\n"
                          "else\n  return \"many\"\nend if\n"
                          "return \"none\"\nend f\n";
    EXPECT_EQ(Run(t_chain, {"1"}), "one");
    EXPECT_EQ(Run(t_chain, {"2"}), "two");
    EXPECT_EQ(Run(t_chain, {"7"}), "many");

    // Only the text "true" in any case is true.
    EXPECT_EQ(Run(t_single, {"TRUE"}), "1");
    EXPECT_EQ(Run(t_single, {"yes"}), "2");
}

TEST_F(ControlTest, SingleLineIfBeforeEndRepeatClosesTheLoop)
{
    const char *t_script = "function f\nrepeat with i = 1 to 5\nif i = 3 then exit repeat\nend repeat\nreturn i\nend f\n";
    EXPECT_EQ(Run(t_script), "3");
    const char *t_block = "function f\nrepeat 2\nif true then\nend repeat\nend if\nend repeat\nend f\n";
    Script t_bad(t_block);
    EXPECT_FALSE(t_bad.parsed());
    EXPECT_EQ(t_bad.parseerrors().substr(0, 4), "190,");
}

TEST_F(ControlTest, RepeatWithRunsOnlyWithValuesWithinTheEnd)
{
    // A pass past the end would return "past"; after the loop the variable
    // holds the last value used.
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 4 step 2\nif i > 3 then return \"past \" & i\nend repeat\n"
                  "return \"ended \" & i\nend f\n"),
              "ended 3");
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 1.5\nif i > 1.5 then return \"past\"\nend repeat\n"
                  "return \"ended \" & i\nend f\n"),
              "ended 1");
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 3\nend repeat\nreturn i\nend f\n"), "3");
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 3 step -1\nreturn \"ran\"\nend repeat\nreturn \"none\"\nend f\n"), "none");
    EXPECT_EQ(Run("function f\nrepeat with i = 3 down to 1\nend repeat\nreturn i\nend f\n"), "1");
    EXPECT_EQ(Run("function f\nrepeat with i = 10 down to 1 step -4\nend repeat\nreturn i\nend f\n"), "2");
}

TEST_F(ControlTest, RepeatWithStepZeroIsAnError)
{
    std::string t_outcome = Run("function f\nrepeat with i = 1 to 3 step 0\nend repeat\nend f\n");
    EXPECT_EQ(t_outcome, "error ES_ERROR: 495,2,1\n241,2,1,f");
}

// Bounds and steps that could never carry the variable past the end are
// errors of the loop, not endless loops.
TEST_F(ControlTest, RepeatWithThatCannotReachItsEndFails)
{
    struct Case
    {
        const char *header;
        const char *errors;
    };
    const Case kCases[] = {
        {"repeat with i = 1 to (1e400 - 1e400)", "494,2,1\n"},         // NaN end
        {"repeat with i = (1e400 - 1e400) to 2", "494,2,1\n"},         // NaN start
        {"repeat with i = 1 to 2 step (1e400 - 1e400)", "495,2,1\n"},  // NaN step
        {"repeat with i = 1 to 2 step 1e-20", "495,2,1\n"},            // too small to move 1
        {"repeat with i = 1e16 to 1e16 + 10", "495,2,1\n"},            // 1 is below 1e16's precision
        {"repeat with i = 9223372036854775806 to 9223372036854775807", "495,2,1\n"},
        {"repeat with i = \"inf\" to \"inf\"", "495,2,1\n"},          // infinity plus 1
    };
    for (const Case &t_case : kCases)
    {
        std::string t_script = std::string("function f\n") + t_case.header + "\nend repeat\nreturn i\nend f\n";
        std::string t_outcome = Run(t_script);
        EXPECT_EQ(t_outcome.substr(0, 15), "error ES_ERROR:") << t_case.header << " gave " << t_outcome;
        EXPECT_EQ(t_outcome.substr(16, strlen(t_case.errors)), t_case.errors) << t_case.header << " gave " << t_outcome;
    }
    // Large but exact steps still run to their end.
    EXPECT_EQ(Run("function f\nrepeat with i = 1e15 to 1e15 + 4\nend repeat\nreturn i - 1e15\nend f\n"), "4");
}

// A SIGTERM that arrives while a script runs is answered by the loop itself:
// the engine shuts down and the run ends as after "exit to top".
TEST_F(ControlTest, TerminationStopsARunningScript)
{
    const char *kScripts[] = {
        "function f\nrepeat forever\nend repeat\nreturn \"ran on\"\nend f\n",
        "function f\nrepeat until false\nrepeat 2\nend repeat\nend repeat\nreturn \"ran on\"\nend f\n",
        "on m\nm\nend m\nfunction f\nrepeat with i = 1 to 1e15\nend repeat\nend f\n",
    };
    for (const char *t_text : kScripts)
    {
        Script t_script(t_text);
        ASSERT_TRUE(t_script.parsed()) << t_text;
        Tsquit = false;
        Tsexitall = false;
        ASSERT_EQ(raise(SIGTERM), 0);
        RunOutcome t_outcome = t_script.run("f");
        EXPECT_TRUE(Tsquit) << t_text;
        EXPECT_EQ(t_outcome.status, ES_NORMAL) << t_text;
        EXPECT_EQ(t_outcome.errors, "") << t_text;
        EXPECT_FALSE(TsSignalsTerminationPending());
    }
    Tsquit = false;
    Tsexitall = false;
}

// However long the abort key's period, a SIGTERM is answered at the next
// pass of a loop (or the next call): the signal moves the shared count past
// the period.
TEST_F(ControlTest, TerminationIsAnsweredAtTheNextPassWhateverThePeriod)
{
    uint32_t t_saved_period = Tsabortkeyperiod;
    Tsabortkeyperiod = 1000000000;
    Script t_script("global gPasses\nfunction f\nput 0 into gPasses\nrepeat with i = 1 to 1e15\nadd 1 to gPasses\n"
                    "end repeat\nreturn \"ran on\"\nend f\nfunction passes\nreturn gPasses\nend passes\n");
    ASSERT_TRUE(t_script.parsed());
    Tsquit = false;
    Tsexitall = false;
    ASSERT_EQ(raise(SIGTERM), 0);
    RunOutcome t_outcome = t_script.run("f");
    EXPECT_TRUE(Tsquit);
    EXPECT_EQ(t_outcome.status, ES_NORMAL);
    EXPECT_EQ(t_outcome.errors, "");
    EXPECT_FALSE(TsSignalsTerminationPending());
    Tsquit = false;
    Tsexitall = false;
    EXPECT_LE(atoi(t_script.call("passes").c_str()), 1);
    Tsabortkeyperiod = t_saved_period;
}

// A held abort key is looked at once in a period of passes, shared by all
// loops: every loop form stops with 488 within one period, and with a
// period of 1 (the fuzz targets' setting) after its first pass.
TEST_F(ControlTest, AHeldAbortKeyStopsEveryLoopFormWithinAPeriod)
{
    static unsigned s_looks;
    s_looks = 0;
    auto t_saved_hook = Tsscripthooks.abort_key;
    uint32_t t_saved_period = Tsabortkeyperiod;
    Tsscripthooks.abort_key = [] { return ++s_looks > 0; };
    const char *kLoops[] = {
        "repeat forever",
        "repeat until false",
        "repeat while true",
        "repeat 100000",
        "repeat with i = 1 to 100000",
        "repeat with i = 100000 down to 1",
        "repeat for each char c in format(\"%1000s\", \"\")",
    };
    for (uint32_t t_period : {kTsAbortKeyPeriodDefault, 1u})
    {
        Tsabortkeyperiod = t_period;
        for (const char *t_loop : kLoops)
        {
            std::string t_text = std::string("global gPasses\nfunction f\nput 0 into gPasses\n") + t_loop +
                                 "\nadd 1 to gPasses\nend repeat\nreturn \"ran on\"\nend f\n"
                                 "function passes\nreturn gPasses\nend passes\n";
            Script t_script(t_text);
            ASSERT_TRUE(t_script.parsed()) << t_loop;
            unsigned t_looks = s_looks;
            RunOutcome t_outcome = t_script.run("f");
            EXPECT_EQ(t_outcome.status, ES_ERROR) << t_loop;
            EXPECT_EQ(t_outcome.errors.substr(0, 4), "488,") << t_loop << ": " << t_outcome.errors;
            EXPECT_EQ(s_looks, t_looks + 1) << t_loop;
            int t_passes = atoi(t_script.call("passes").c_str());
            EXPECT_GE(t_passes, 1) << t_loop;
            EXPECT_LE(t_passes, int(t_period)) << t_loop;
        }
    }
    Tsscripthooks.abort_key = t_saved_hook;
    Tsabortkeyperiod = t_saved_period;
}

// Calls keep the same rhythm: a held abort key stops an endless recursion
// with 240 within one period of calls, and at its first call with a period
// of 1.
TEST_F(ControlTest, AHeldAbortKeyStopsARecursionWithinAPeriod)
{
    static unsigned s_looks;
    s_looks = 0;
    auto t_saved_hook = Tsscripthooks.abort_key;
    uint32_t t_saved_period = Tsabortkeyperiod;
    Tsscripthooks.abort_key = [] { return ++s_looks > 0; };
    const char *t_text = "global gCalls\nfunction f\nput 0 into gCalls\nreturn g()\nend f\n"
                         "function g\nadd 1 to gCalls\nreturn g()\nend g\n"
                         "function calls\nreturn gCalls\nend calls\n";
    for (uint32_t t_period : {kTsAbortKeyPeriodDefault, 1u})
    {
        Tsabortkeyperiod = t_period;
        Script t_script(t_text);
        ASSERT_TRUE(t_script.parsed());
        unsigned t_looks = s_looks;
        RunOutcome t_outcome = t_script.run("f");
        EXPECT_EQ(t_outcome.status, ES_ERROR);
        EXPECT_EQ(t_outcome.errors.substr(0, 4), "240,") << t_outcome.errors;
        EXPECT_EQ(s_looks, t_looks + 1);
        int t_calls = atoi(t_script.call("calls").c_str());
        EXPECT_LE(t_calls, int(t_period));
    }
    Tsscripthooks.abort_key = t_saved_hook;
    Tsabortkeyperiod = t_saved_period;
}

TEST_F(ControlTest, NextAndExitRepeat)
{
    // The loop returns at the first i whose next-repeat test failed.
    const char *t_script = "function f\nrepeat with i = 1 to 10\nif i < 4 then next repeat\nif i = 6 then exit repeat\n"
                           "end repeat\nreturn i\nend f\n";
    EXPECT_EQ(Run(t_script), "6");
    // next repeat outside any loop fails the handler.
    EXPECT_EQ(Run("function f\nnext repeat\nend f\n"), "error ES_ERROR: 241,2,1,f");
    EXPECT_EQ(Run("function f\nexit repeat\nend f\n"), "error ES_ERROR: 241,2,1,f");
}

TEST_F(ControlTest, UntilAndWhile)
{
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 10\nrepeat until i > 2\nreturn i\nend repeat\nend repeat\nreturn 0\nend f\n"), "1");
    EXPECT_EQ(Run("function f\nrepeat with i = 1 to 10\nrepeat while i > 2\nreturn i\nend repeat\nend repeat\nreturn 0\nend f\n"), "3");
    EXPECT_EQ(Run("function f\nrepeat while 1 / 0\nend repeat\nend f\n").substr(0, 25), "error ES_ERROR: 379,2,1\n4");
}

TEST_F(ControlTest, ForEach)
{
    EXPECT_EQ(Run("function f\nrepeat for each item w in \"a,b,c\"\nend repeat\nreturn w\nend f\n"), "c");
    EXPECT_EQ(Run("function f\nrepeat for each line w in \"x\" & return & \"y\"\nif w is \"y\" then return \"saw y\"\nend repeat\nend f\n"), "saw y");
    EXPECT_EQ(Run("function f\nrepeat for each codeunit c in \"xyz\"\nif c is \"y\" then return \"saw y\"\nend repeat\nend f\n"), "saw y");
    EXPECT_EQ(Run("function f\nrepeat for each item w in \"\"\nreturn \"ran\"\nend repeat\nreturn \"[\" & w & \"]\"\nend f\n"), "[]");
    EXPECT_EQ(Run("function f\nrepeat for each char c in \"abc\"\nend repeat\nreturn c\nend f\n"), "c");
    EXPECT_EQ(Run("function f\nrepeat for each char c in \"xyz\"\nif c is \"y\" then return \"saw y\"\nend repeat\nend f\n"),
              "saw y");
    // Words, tokens, paragraphs, sentences and truewords walk through the
    // text chunk iterator.
    const char *t_walk = "function f pText\nlocal tOut\nrepeat for each %s w in pText\nput \"<\" & w & \">\" after tOut\n"
                         "end repeat\nreturn tOut\nend f\n";
    const struct
    {
        const char *unit, *text, *walked;
    } t_cases[] = {
        {"word", "  a b\t c  ", "<a><b><c>"},
        {"word", "\"a b\" c", "<\"a b\"><c>"},
        {"token", "put x+1", "<put><x><+><1>"},
        {"paragraph", "p1\np2\n", "<p1><p2>"},
        {"sentence", "One. Two?", "<One. ><Two?>"},
        {"trueword", "It's a, test.", "<It's><a><test>"},
    };
    for (const auto &t_case : t_cases)
    {
        char t_script[512];
        snprintf(t_script, sizeof(t_script), t_walk, t_case.unit);
        Script t_parsed(t_script);
        ASSERT_TRUE(t_parsed.parsed()) << t_case.unit;
        RunOutcome t_outcome = t_parsed.run("f", {t_case.text});
        EXPECT_EQ(t_outcome.result, t_case.walked) << t_case.unit << " of " << t_case.text;
    }
}

TEST_F(ControlTest, ForEachElementAndKey)
{
    // A sequence is walked by index from 1, whatever the table order.
    TsArrayRef t_array = nullptr;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    const char *t_elements[] = {"x", "y", "z"};
    for (index_t i = 1; i <= 3; i++)
    {
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(t_elements[i - 1], t_text));
        ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, i, t_text));
        TsValueRelease(t_text);
    }
    Script t_script("function first a\nrepeat for each element e in a\nreturn e\nend repeat\nend first\n"
                    "function haskey a, w\nrepeat for each key k in a\nif k is w then return \"yes\"\nend repeat\n"
                    "return \"no\"\nend haskey\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.runwithvalues("first", {t_array}).result, "x");
    TsNameRef t_two = TsNAME("2");
    EXPECT_EQ(t_script.runwithvalues("haskey", {t_array, t_two}).result, "yes");
    TsNameRef t_four = TsNAME("4");
    EXPECT_EQ(t_script.runwithvalues("haskey", {t_array, t_four}).result, "no");
    // A value that is no array walks nothing and raises no error.
    RunOutcome t_outcome = t_script.run("first", {"text"});
    EXPECT_EQ(t_outcome.status, ES_NORMAL);
    TsValueRelease(t_array);
}

TEST_F(ControlTest, SwitchFallsThroughUntilBreak)
{
    const char *t_script = "function f x\n"
                           "switch x\n"
                           "case \"a\"\n"
                           "case \"b\"\n"
                           "  return \"a or b\"\n"
                           "case \"c\"\n"
                           "  break\n"
                           "default\n"
                           "  return \"other\"\n"
                           "end switch\n"
                           "return \"after\"\n"
                           "end f\n";
    EXPECT_EQ(Run(t_script, {"A"}), "a or b"); // caseless by default
    EXPECT_EQ(Run(t_script, {"b"}), "a or b");
    EXPECT_EQ(Run(t_script, {"c"}), "after");
    EXPECT_EQ(Run(t_script, {"z"}), "other");

    const char *t_conditions = "function f x\nswitch\ncase x > 5\n  return \"big\"\ncase x > 2\n  return \"mid\"\nend switch\n"
                               "return \"small\"\nend f\n";
    EXPECT_EQ(Run(t_conditions, {"9"}), "big");
    EXPECT_EQ(Run(t_conditions, {"3"}), "mid");
    EXPECT_EQ(Run(t_conditions, {"1"}), "small");

    // The later default counts.
    EXPECT_EQ(Run("function f\nswitch 1\ndefault\nreturn 1\ndefault\nreturn 2\nend switch\nend f\n"), "2");
}

TEST_F(ControlTest, TryCatchFinally)
{
    const char *t_throw = "function f\ntry\nthrow \"oops\"\ncatch e\nreturn \"caught \" & e\nend try\nend f\n";
    EXPECT_EQ(Run(t_throw), "caught oops");

    const char *t_error = "function f\ntry\nreturn 1 / 0\ncatch e\nreturn e\nend try\nend f\n";
    EXPECT_EQ(Run(t_error), "379,3,1\n511,3,1");

    // The finally part runs after catch; its own status is dropped.
    const char *t_finally = "function f\ntry\nthrow \"x\"\ncatch e\nfinally\nreturn \"finally\"\nend try\nreturn \"after\"\nend f\n";
    EXPECT_EQ(Run(t_finally), "after");

    // A return in try ends the handler after the finally part; an exit in
    // the finally part makes the try end normally instead.
    EXPECT_EQ(Run("function f\ntry\nreturn \"from try\"\nend try\nreturn \"after\"\nend f\n"), "from try");
    EXPECT_EQ(Run("function f\ntry\nreturn \"from try\"\nfinally\nnext repeat\nend try\nreturn \"after\"\nend f\n"),
              "after");

    // pass in catch rethrows the caught text with 603.
    const char *t_pass = "function f\ntry\nthrow \"deep\"\ncatch e\npass f\nend try\nend f\n";
    EXPECT_EQ(Run(t_pass), "error ES_ERROR: deep\n603,2,1\n241,2,1,f");

    // An error inside catch ends the try with that error.
    const char *t_catch_error = "function f\ntry\nthrow \"a\"\ncatch e\nreturn 1 / 0\nend try\nend f\n";
    EXPECT_EQ(Run(t_catch_error), "error ES_ERROR: 379,5,1\n511,5,1\n241,2,1,f");

    // Without catch the error is cleared and the handler goes on.
    EXPECT_EQ(Run("function f\ntry\nthrow \"a\"\nend try\nreturn \"on\"\nend f\n"), "on");
    EXPECT_EQ(Tstrylock, 0);
}

TEST_F(ControlTest, ExitAndPassStatuses)
{
    Script t_script("on m\nexit m\nend m\non t\nexit to top\nend t\non p\npass p\nend p\non q\npass q to top\nend q\n"
                    "on s\nexit switch\nend s\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    EXPECT_EQ(t_script.run("m", {}, HT_MESSAGE).status, ES_NORMAL);
    EXPECT_EQ(t_script.run("t", {}, HT_MESSAGE).status, ES_NORMAL);
    EXPECT_TRUE(Tsexitall);
    Tsexitall = false;
    EXPECT_EQ(t_script.run("p", {}, HT_MESSAGE).status, ES_PASS);
    EXPECT_EQ(t_script.run("q", {}, HT_MESSAGE).status, ES_PASS_ALL);
    EXPECT_EQ(t_script.run("s", {}, HT_MESSAGE).status, ES_NORMAL);
}

TEST_F(ControlTest, ExitToTopStopsEveryLoop)
{
    Script t_script("on m\nrepeat forever\nrepeat forever\nexit to top\nend repeat\nend repeat\nend m\n");
    ASSERT_TRUE(t_script.parsed());
    EXPECT_EQ(t_script.run("m", {}, HT_MESSAGE).status, ES_NORMAL);
    EXPECT_TRUE(Tsexitall);
}

struct ParseErrorCase
{
    const char *script;
    const char *errors; // the start of the parse error list
};

TEST_F(ControlTest, ParseErrorsWithPositionsInnermostFirst)
{
    const ParseErrorCase t_cases[] = {
        {"on m\nrepeat each x\nend repeat\nend m\n", "166,2,"},
        {"on m\nrepeat with 5 = 1 to 2\nend repeat\nend m\n", "338,2,"},
        {"on m\nrepeat with pi = 1 to 2\nend repeat\nend m\n", "330,2,"},
        {"on m\nrepeat with i 1 to 2\nend repeat\nend m\n", "335,2,"},
        {"on m\nrepeat with i = 1 upto 2\nend repeat\nend m\n", "337,2,"},
        {"on m\nrepeat with i = 1 into 2\nend repeat\nend m\n", "336,2,"},
        {"on m\nrepeat with i = 1 down 2\nend repeat\nend m\n", "331,2,"},
        {"on m\nrepeat for each word w of x\nend repeat\nend m\n", "333,2,"},
        {"on m\nrepeat 3\n", "326,"},
        {"on m\nrepeat 3\nend if\nend m\n", "339,3,"},
        {"on m\nrepeat 3\ncatch\nend repeat\nend m\n", "325,3,"},
        {"on m\nif true then\nend repeat\nend m\n", "190,3,"},
        {"on m\nif true then next repeat then next repeat\nend m\n", "186,2,"},
        {"on m\nif\nend m\n", "114,2,"},
        {"on m\nswitch\ncase\nend switch\nend m\n", "114,3,"},
        {"on m\nswitch\nend repeat\nend m\n", "414,3,"},
        {"on m\ntry\ncatch\nend try\nend m\n", "219,3,"},
        {"on m\ntry\ncatch e\ncatch f\nend try\nend m\n", "219,4,"},
        {"on m\ntry\nend if\nend m\n", "428,3,"},
        {"on m\nexit\nend m\n", "97,2,"},
        {"on m\nexit foo\nend m\n", "97,2,"},
        {"on m\nexit to\nend m\n", "98,2,"},
        {"on m\nexit to bottom\nend m\n", "97,2,"},
        {"on m\nnext\nend m\n", "255,2,"},
        {"on m\nnext loop\nend m\n", "256,2,"},
        {"on m\npass n\nend m\n", "269,2,"},
        {"private on m\npass m\nend m\n", "472,2,"},
        {"on m\nconstant c\nend m\n", "57,2,"},
        {"on m\nlocal text\nend m\n", "219,2,"},
        {"on m x\nlocal x\nend m\n", "220,2,"},
        {"on m\nlocal a b\nend m\n", "399,2,"},
        {"on m\nglobal a b\nend m\n", "399,2,"},
        {"on m\nglobal 5\nend m\n", "148,2,"},
        {"on m\nthrow\nend m\n", "114,2,"},
        {"on m\nelse\nend m\n", "176,2,"},
    };
    for (const ParseErrorCase &t_case : t_cases)
    {
        Script t_script(t_case.script);
        EXPECT_FALSE(t_script.parsed()) << t_case.script;
        EXPECT_EQ(t_script.parseerrors().substr(0, strlen(t_case.errors)), t_case.errors)
            << t_case.script << "\n gave " << t_script.parseerrors();
    }
}

TEST_F(ControlTest, BadRepeatFormWritesToStandardError)
{
    testing::internal::CaptureStderr();
    Script t_script("on m\nrepeat step 1\nend repeat\nend m\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Repeat: ERROR bad control form\n");
    EXPECT_FALSE(t_script.parsed());
}

} // namespace

namespace
{
// A declared local starts holding a reference to null; editing it (put
// after or before) must give that reference back.
TEST_F(ScriptTest, EditingADeclaredLocalKeepsNullBalanced)
{
    Script t_script("function f\n"
                    "  local tAfter, tBefore\n"
                    "  put \"x\" after tAfter\n"
                    "  put \"y\" before tBefore\n"
                    "  return tAfter & tBefore\n"
                    "end f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    uint32_t t_references = kTsNull->references;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(t_script.call("f"), "xy");
    EXPECT_EQ(kTsNull->references, t_references);
}
} // namespace
