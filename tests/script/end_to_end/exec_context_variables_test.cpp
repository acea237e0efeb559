// The context's "it", result and variable-finding services, run from inside
// handler runs: a test statement spliced into a parsed handler calls them
// while the handler's live variables exist, and the handler reads back.

#include "../handler_support.h"

#include <functional>

#include "script/statement.h"
#include "script/varref.h"

using namespace handler_test;

namespace
{

// A statement that runs a test's code in the handler's context.
class CallStatement : public TsStatement
{
public:
    // Takes the callable by value and moves it in, so the statement owns it. Whatever the callable
    // captured by reference must outlive the handler run.
    explicit CallStatement(std::function<void(TsExecContext &)> p_body) : m_body(std::move(p_body)) {}
    // Passes on the very context of the running handler, so the body reaches its live variables
    // and its status.
    void exec_ctxt(TsExecContext &ctxt) override { m_body(ctxt); }

private:
    std::function<void(TsExecContext &)> m_body;
};

// Splice puts native code into a parsed handler, and Text makes the strings that such code stores.
class ExecContextVariablesTest : public ScriptTest
{
protected:
    // Splices [p_body] in after the first statement of handler [p_name] of
    // [x_script]; the handler's statement chain then destroys it.
    void Splice(Script &x_script, const char *p_name, std::function<void(TsExecContext &)> p_body)
    {
        TsHandler *t_handler = x_script.find(HT_FUNCTION, p_name);
        // A failed assertion here returns from Splice alone and the calling test goes on, which is
        // why ItSetInAHandlerRun checks separately that its body ran.
        ASSERT_NE(t_handler, nullptr);
        // The call goes behind an existing statement, so a handler needs at least one. The scripts
        // put a "local" line there, ahead of the "return" that must see the changes.
        TsStatement *t_first = t_handler->getstatements();
        ASSERT_NE(t_first, nullptr);
        TsStatement *t_call = new CallStatement(std::move(p_body));
        ASSERT_NE(t_call, nullptr);
        // The new statement takes over the rest of the chain before the first one is pointed at
        // it; the other way round the rest would be lost. "local, return" becomes "local, call,
        // return".
        t_call->setnext(t_first->getnext());
        t_first->setnext(t_call);
    }

    // Hands out a reference that the caller owns; the tests pass it straight to a TsAutoStringRef,
    // which releases it. The result is null if the string could not be made.
    static TsStringRef Text(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return t_string;
    }
};

TEST_F(ExecContextVariablesTest, ItSetInAHandlerRun)
{
    struct
    {
        const char *script;
        std::initializer_list<const char *> args;
        // Runs between the "local" and the "return" line, so the value that the script returns
        // shows what the body did to it.
        std::function<void(TsExecContext &)> body;
        const char *expected;
    } const t_cases[] = {
        {"function f\n  local tKeep\n  return it\nend f\n", {},
         [](TsExecContext &ctxt) {
             TsAutoStringRef t_text(Text("hello"));
             ctxt.SetItToValue(t_text);
         },
         "hello"},
        {"function f\n  local tKeep\n  return it + 1\nend f\n", {},
         [](TsExecContext &ctxt) {
             TsAutoNumberRef t_number;
             // Stored as a number rather than a text; the script's "it + 1" then gives 42.
             ASSERT_TRUE(TsNumberCreateWithInteger(41, t_number.Out()));
             ctxt.SetItToValue(t_number);
         },
         "42"},
        {"function f\n  local tKeep\n  return \"[\" & it & \"]\"\nend f\n", {},
         [](TsExecContext &ctxt) {
             TsAutoStringRef t_text(Text("gone"));
             ctxt.SetItToValue(t_text);
             // A value is put in first, so the empty result shows that it was emptied and not just
             // never set.
             ctxt.SetItToEmpty();
         },
         "[]"},
        // A parameter named it is the handler's it.
        {"function f it\n  local tKeep\n  return it\nend f\n", {"old"},
         [](TsExecContext &ctxt) {
             TsAutoStringRef t_text(Text("new"));
             ctxt.SetItToValue(t_text);
         },
         "new"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.script);
        Script t_script(t_case.script);
        ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
        bool t_ran = false;
        Splice(t_script, "f", [&](TsExecContext &ctxt) {
            EXPECT_NE(ctxt.GetIt(), nullptr);
            t_case.body(ctxt);
            EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
            t_ran = true;
        });
        EXPECT_EQ(t_script.call("f", t_case.args), t_case.expected);
        // If the splice failed, the handler would run without the body; this makes sure that it
        // was really called.
        EXPECT_TRUE(t_ran);
    }
}

TEST_F(ExecContextVariablesTest, ItWithoutAHandlerFails)
{
    TsExecContext ctxt;
    EXPECT_EQ(ctxt.GetIt(), nullptr);
    // Without a handler there is no variable to write, and even emptying it is an error rather
    // than silently doing nothing.
    ctxt.SetItToEmpty();
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
}

TEST_F(ExecContextVariablesTest, TheResult)
{
    TsAutoStringRef t_text(Text("abc"));
    struct
    {
        std::function<void(TsExecContext &)> body;
        const char *expected;
    } const t_cases[] = {
        {[&](TsExecContext &ctxt) { ctxt.SetTheResultToValue(t_text); }, "abc"},
        {[](TsExecContext &ctxt) { ctxt.SetTheResultToCString("native text"); }, "native text"},
        {[](TsExecContext &ctxt) { ctxt.SetTheResultToStaticCString("can't open file"); }, "can't open file"},
        {[](TsExecContext &ctxt) { ctxt.SetTheResultToNumber(2.5); }, "2.5"},
        {[](TsExecContext &ctxt) { ctxt.SetTheResultToNumber(-3); }, "-3"},
        {[](TsExecContext &ctxt) { ctxt.SetTheResultToCString(""); }, ""},
    };
    for (const auto &t_case : t_cases)
    {
        // The result is shared by all the cases. Clearing it keeps a setter that does nothing from
        // passing with the value of the case before.
        Tsresult->clear();
        TsExecContext ctxt;
        t_case.body(ctxt);
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
        TsAutoValue t_value;
        ASSERT_TRUE(Tsresult->copyasvalueref(t_value.Out()));
        EXPECT_EQ(ValueText(t_value), t_case.expected);

        ctxt.SetTheResultToEmpty();
        // Setting the result to empty must leave it in the same state as clearing it.
        EXPECT_TRUE(Tsresult->isclear());
    }
}

TEST_F(ExecContextVariablesTest, NumberResultReadsUnderTheReadersFormat)
{
    TsExecContext ctxt;
    // The result keeps the number itself, not a text formatted here. The format that counts is
    // therefore the one of the context that later reads it.
    ctxt.SetTheResultToNumber(2.5);
    TsExecValue t_held = {};
    Tsresult->eval_ctxt(ctxt, t_held);
    EXPECT_EQ(t_held.type, kTsExecValueTypeDouble);
    TsExecTypeRelease(t_held);

    // numberformat "0.000": at least one leading and exactly three trailing
    // digits.
    TsExecContext t_reader;
    t_reader.SetNumberFormat(1, 3, 3);
    TsExecValue t_read = {};
    Tsresult->eval_ctxt(t_reader, t_read);
    TsStringRef t_string = nullptr;
    // The conversion releases t_read whatever happens, so the test has just the new string left to
    // release. 2.5 under the reader's format gives "2.500".
    TsExecTypeConvertAndReleaseAlways(t_reader, t_read.type, &t_read.valueref_value, kTsExecValueTypeStringRef, &t_string);
    ASSERT_NE(t_string, nullptr);
    EXPECT_EQ(TextOf(t_string), "2.500");
    TsValueRelease(t_string);
}

TEST_F(ExecContextVariablesTest, FindVar)
{
    Script t_script("global gFindVarTest\nlocal sLocal\nfunction f\n  local tLocal\n  return tLocal & \"/\" & sLocal\nend f\n");
    ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
    TsHandler *t_handler = t_script.find(HT_FUNCTION, "f");

    struct
    {
        TsHandlerlist *list;
        // Null stands for the level of the script. With the list null as well, the context has no
        // script and finds nothing.
        TsHandler *handler;
        // Names match whatever their case: "TLOCAL" finds the variable declared as tLocal.
        const char *name;
        bool found;
    } const t_cases[] = {
        {t_script.list(), t_handler, "tLocal", true},
        {t_script.list(), t_handler, "TLOCAL", true},
        {t_script.list(), t_handler, "sLocal", true},
        {t_script.list(), t_handler, "gFindVarTest", true},
        {t_script.list(), t_handler, "nowhere", false},
        // At the level of the script a handler's local is out of reach.
        {t_script.list(), nullptr, "sLocal", true},
        {t_script.list(), nullptr, "gFindVarTest", true},
        {t_script.list(), nullptr, "tLocal", false},
        {nullptr, nullptr, "sLocal", false},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsExecContext ctxt(nullptr, t_case.list, t_case.handler);
        // A status that a fresh context does not have, so that a search which resets or sets it
        // would be noticed, both on a hit and on a miss.
        ctxt.SetExecStat(ES_PASS);
        TsVarref *t_found = nullptr;
        EXPECT_EQ(ctxt.FindVar(TsNAME(t_case.name), t_found), t_case.found);
        EXPECT_EQ(t_found != nullptr, t_case.found);
        // Finding never touches the status.
        EXPECT_EQ(ctxt.GetExecStat(), ES_PASS);
        // The caller owns the reference that was found. After a miss the pointer is still null,
        // and deleting null does nothing.
        delete t_found;
    }

    // Inside a run the references found write the run's variables.
    Splice(t_script, "f", [](TsExecContext &ctxt) {
        for (const char *t_name : {"tLocal", "sLocal"})
        {
            TsVarref *t_found = nullptr;
            ASSERT_TRUE(ctxt.FindVar(TsNAME(t_name), t_found));
            // The first letter of the name picks the text, so tLocal gets "handler" and sLocal
            // "script", which the handler joins with a slash.
            TsAutoStringRef t_text(Text(t_name[0] == 't' ? "handler" : "script"));
            EXPECT_TRUE(t_found->set(ctxt, t_text));
            delete t_found;
        }
    });
    EXPECT_EQ(t_script.call("f"), "handler/script");
}


TEST_F(ExecContextVariablesTest, ParameterReferencesReachTheBoundPlace)
{
    // A by-reference parameter bound to an element writes that element; a
    // by-value one writes only its own copy.
    struct
    {
        const char *header;
        const char *expected;
    } const t_cases[] = {
        {"function peek @x\n", "bcd/bcd"},
        {"function peek x\n", "bcd/"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.header);
        // The element is read after the call within the same expression, so the part behind the
        // slash shows whether the writes in peek reached v.
        std::string t_text = std::string(t_case.header) +
                             "  local tKeep\n  return x\nend peek\n"
                             "function f\n  local v\n  return peek(v[\"e\"]) & \"/\" & v[\"e\"]\nend f\n";
        Script t_script(t_text.c_str());
        ASSERT_TRUE(t_script.parsed()) << t_script.parseerrors();
        Splice(t_script, "peek", [](TsExecContext &ctxt) {
            TsVarref *t_found = nullptr;
            ASSERT_TRUE(ctxt.FindVar(TsNAME("x"), t_found));
            TsAutoStringRef t_abc(Text("abc"));
            TsAutoStringRef t_d(Text("d"));
            EXPECT_TRUE(t_found->set(ctxt, t_abc));
            // The steps on x are: set to "abc", add "d" behind it for "abcd", then delete one
            // character from offset 0, which leaves "bcd".
            EXPECT_TRUE(t_found->set(ctxt, t_d, kTsVariableSettingStyleAfter));
            EXPECT_TRUE(t_found->deleterange(ctxt, TsRangeMake(0, 1)));
            delete t_found;
        });
        // By reference both parts read "bcd". By value the element was never written, so nothing
        // follows the slash.
        EXPECT_EQ(t_script.call("f"), t_case.expected);
    }
}

} // namespace
