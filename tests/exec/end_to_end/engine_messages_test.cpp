// Message strings cut into a name and parameters, messages queued for later
// and delivered by a wait, cancelled by number, waits for a condition, the
// front and back scripts, and quit with the refusal of a "shutDownRequest"
// handler. (What scripts see of send, call and dispatch is in
// tests/scripts/message_commands.)

#include "../support.h"

#include "exec/engine.h"
#include "objects/object.h"
#include "script/control.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/inserted_scripts.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "script/varref.h"
#include "startup/engine_globals.h"
#include "startup/uidc.h"

using namespace exec_test;

namespace
{

// Sets up what sending a message needs: a screen that holds the pending messages, an object with a
// parent, the message box and the result. Handlers given to the object write into the message box,
// and the tests read the effect through Box.
class EngineMessagesTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(TsVariable::create(m_result));
        Tsresult = m_result;
        // The name is what lets the handlers below write to this variable as "msg".
        ASSERT_TRUE(TsVariable::createwithname(TsNAME("msg"), m_mb));
        Tsmb = m_mb;
        m_screen = new TsUIDC;
        Tsscreen = m_screen;
        m_top = new TsObject;
        m_object = new TsObject;
        // Fixed ids make the long ids predictable: the object with id 2 is listed as "control id 2
        // of the templateControl".
        m_top->setid(1);
        m_object->setid(2);
        m_object->setparent(m_top);
        m_list = new TsHandlerlist;
        ASSERT_TRUE(m_list->parse(nullptr, Str("function f\n  return 1\nend f\n")));
        m_list->findhandler(HT_FUNCTION, Name("f"), m_handler);
        ASSERT_NE(m_handler, nullptr);
    }
    void TearDown() override
    {
        // Goes first, while the objects that the inserted scripts refer to still exist.
        TsU_releaseinserted();
        delete m_list;
        // The child is deleted before its parent.
        delete m_object;
        delete m_top;
        Tsscreen = nullptr;
        delete m_screen;
        Tsresult = nullptr;
        Tsmb = nullptr;
        delete m_result;
        delete m_mb;
        ExecTest::TearDown();
    }

    // The message box's text: what the object's handlers leave there.
    std::string Box()
    {
        // A text that cannot be had is reported as "<no text>", so it does not pass for an empty
        // message box.
        TsAutoStringRef t_text;
        TsExecContext t_ctxt;
        if (!t_ctxt.ConvertToString(Tsmb->getvalueref(), t_text.Out()))
            return "<no text>";
        return Text(t_text);
    }
    // Reads the variable through Tsresult, taking a copy of its value. After a delayed send this
    // is the number of the queued message.
    std::string ResultText()
    {
        TsAutoValue t_value;
        TsAutoStringRef t_text;
        TsExecContext t_ctxt;
        if (!Tsresult->copyasvalueref(t_value.Out()) || !t_ctxt.ConvertToString(t_value, t_text.Out()))
            return "<no text>";
        return Text(t_text);
    }

    // Made once the foundation has started.
    TsUIDC *m_screen = nullptr;
    TsObject *m_top = nullptr;
    TsObject *m_object = nullptr;
    TsVariable *m_result = nullptr;
    TsVariable *m_mb = nullptr;
    TsHandlerlist *m_list = nullptr;
    TsHandler *m_handler = nullptr;
};

// The texts of a parameter chain's values, each followed by "|".
std::string ParameterTexts(TsParameter *p_params)
{
    std::string t_texts;
    TsExecContext t_ctxt;
    // Each value is followed by a bar and not merely parted by one, so an empty parameter shows:
    // 1, nothing and 2 give "1||2|", and no parameters give an empty text.
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
    {
        TsAutoValue t_value;
        TsAutoStringRef t_text;
        if (!t_param->eval_argument(t_ctxt, t_value.Out()) || !t_ctxt.ConvertToString(t_value, t_text.Out()))
            return "<no text>";
        t_texts += Text(t_text) + "|";
    }
    return t_texts;
}

// The name ends at the first space or tab, and the rest is cut at commas outside quotes.
TEST_F(EngineMessagesTest, MessageStringsSplitIntoANameAndParameters)
{
    const struct
    {
        // Each piece is evaluated as an expression: "1+1,3*3" arrives as 2 and 9.
        const char *script, *name, *params;
    } t_cases[] = {
        {"greet", "greet", ""},
        {"greet ", "greet", ""},
        {"greet 1+1,3*3", "greet", "2|9|"},
        {"greet\t4", "greet", "4|"},
        // A piece keeps its spaces; one that does not evaluate is its text.
        {"greet  1 ,1 +", "greet", "1|1 +|"},
        {"greet \"a,b\",c", "greet", "a,b|c|"},
        // A quote that never closes drops its piece; a last comma adds none.
        {"greet a,\"b,c", "greet", "a|"},
        {"greet 1,", "greet", "1|"},
        {"greet 1,,2", "greet", "1||2|"},
        {"", "", ""},
    };
    for (const auto &t_case : t_cases)
    {
        // The handler gives the pieces a scope to be evaluated in, and a new context keeps the
        // rows apart.
        TsExecContext ctxt(nullptr, m_list, m_handler);
        TsNameRef t_name = nullptr;
        TsParameter *t_params = nullptr;
        TsEngineSplitScriptIntoMessageAndParameters(ctxt, Str(t_case.script), t_name, t_params);
        EXPECT_EQ(Text(TsNameGetString(t_name)), t_case.name) << t_case.script;
        EXPECT_EQ(ParameterTexts(t_params), t_case.params) << t_case.script;
        // A piece that fails to evaluate, such as "1 +", must leave neither an error status nor a
        // recorded error, since falling back to its text is a normal outcome.
        EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL) << t_case.script;
        EXPECT_EQ(ExecutionErrors(), "") << t_case.script;
        // The caller owns the parameter chain and the name, and releases them once they have been
        // compared.
        TsEngineFreeParameters(t_params);
        TsValueRelease(t_name);
    }
}

// Two messages are queued and one is cancelled. Different kinds of wait then show when the
// remaining one is delivered.
TEST_F(EngineMessagesTest, QueuedMessagesArriveDuringAWaitUnlessCancelled)
{
    // Uses "after" and not "into", so each delivery adds to the box and a second or unwanted one
    // would show.
    m_object->setscript(Str("on note pText\n  put pText after msg\nend note\n"));
    TsExecContext ctxt(m_object, m_list, m_handler);
    TsEngineExecSendInTime(ctxt, Str("note \"first\""), m_object, 0, kTsEngineTimeUnitSeconds);
    ASSERT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // Read at once, because the next send puts its own number into the same result.
    std::string t_first = ResultText();
    TsEngineExecSendInTime(ctxt, Str("note \"second\""), m_object, 0, kTsEngineTimeUnitMilliseconds);
    std::string t_second = ResultText();
    EXPECT_NE(t_first, t_second);
    EXPECT_EQ(m_screen->getpendingcount(), 2u);

    // Nothing arrives before the event loop runs; 0 and unknown numbers
    // cancel nothing.
    EXPECT_EQ(Box(), "");
    TsEngineExecCancelMessage(ctxt, 0);
    TsEngineExecCancelMessage(ctxt, 99999);
    EXPECT_EQ(m_screen->getpendingcount(), 2u);
    TsEngineExecCancelMessage(ctxt, std::stoi(t_first));
    EXPECT_EQ(m_screen->getpendingcount(), 1u);

    // A wait without messages sends none of them.
    TsEngineExecWaitFor(ctxt, 0, kTsEngineTimeUnitMilliseconds, false);
    EXPECT_EQ(Box(), "");
    // The last argument lets messages through. The length is 0, yet the message that is already
    // due is still delivered.
    TsEngineExecWaitFor(ctxt, 0, kTsEngineTimeUnitMilliseconds, true);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // Just "second": the cancelled message did not arrive, and the other arrived once.
    EXPECT_EQ(Box(), "second");
    EXPECT_EQ(m_screen->getpendingcount(), 0u);
}

// An "until" whose condition already holds returns straight away. A condition that is no boolean
// ends the wait with error 625.
TEST_F(EngineMessagesTest, AWaitForAConditionEndsWhenItHolds)
{
    TsExecContext ctxt(m_object, m_list, m_handler);
    TsExpression *t_condition = nullptr;
    TsScriptPoint sp(nullptr, m_list, Str("true"));
    ASSERT_EQ(sp.parseexp(false, true, t_condition), kParseStatusNormal);
    TsEngineExecWaitUntil(ctxt, t_condition, false);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
    // The parsed expression stays with the caller; the wait does not delete it.
    delete t_condition;

    t_condition = nullptr;
    // The inner quotes make this a string literal, so it parses well and fails only when the wait
    // evaluates it.
    TsScriptPoint sp2(nullptr, m_list, Str("\"soon\""));
    ASSERT_EQ(sp2.parseexp(false, true, t_condition), kParseStatusNormal);
    TsEngineExecWaitWhile(ctxt, t_condition, false);
    EXPECT_EQ(ctxt.GetExecStat(), ES_ERROR);
    EXPECT_EQ(LastErrorCode(), 625);
    delete t_condition;
}

TEST_F(EngineMessagesTest, InsertedScriptsMoveToTheHeadAndRemoveMarks)
{
    TsObject *t_other = new TsObject;
    t_other->setid(3);
    t_other->setparent(m_top);
    TsExecContext ctxt(m_object, m_list, m_handler);
    TsEngineExecInsertScriptOfObjectInto(ctxt, m_object, true);
    TsEngineExecInsertScriptOfObjectInto(ctxt, t_other, true);
    // Inserting an object that is already in the list moves it to the head and adds no second
    // entry: after 2, 3 and 2 again the list reads 2, 3.
    TsEngineExecInsertScriptOfObjectInto(ctxt, m_object, true);
    TsAutoStringRef t_front;
    TsEngineEvalFrontScripts(ctxt, t_front.Out());
    EXPECT_EQ(Text(t_front), "control id 2 of the templateControl\ncontrol id 3 of the templateControl");

    TsEngineExecRemoveScriptOfObjectFrom(ctxt, t_other, true);
    TsEngineExecRemoveScriptOfObjectFrom(ctxt, t_other, false); // not there: nothing
    TsEngineEvalFrontScripts(ctxt, t_front.Out());
    EXPECT_EQ(Text(t_front), "control id 2 of the templateControl");
    TsEngineExecRemoveAllScriptsFrom(ctxt, true);
    TsEngineExecRemoveAllScriptsFrom(ctxt, false); // empty: nothing
    TsEngineEvalFrontScripts(ctxt, t_front.Out());
    EXPECT_EQ(Text(t_front), "");
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);

    // A script that does not parse cannot be inserted.
    t_other->setscript(Str("on broken\n  if\nend broken\n"));
    TsEngineExecInsertScriptOfObjectInto(ctxt, t_other, false);
    EXPECT_EQ(LastErrorCode(), 265);
    // The inserted lists are released later, in TearDown, so this object is marked as removed
    // there before it is deleted.
    TsU_markinsertedremoved(t_other);
    delete t_other;
}

// The same quit is tried against two scripts. A handler that takes "shutDownRequest" and does not
// pass it on refuses; one that passes it lets the quit go ahead.
TEST_F(EngineMessagesTest, QuitIsRefusedByAShutDownRequestHandler)
{
    // The request goes to the default stack, so the test's object takes that place to have its
    // handlers asked.
    Tsdefaultstackptr = m_object;
    m_object->setscript(Str("on shutDownRequest\nend shutDownRequest\non shutDown\n  put \"down\" into msg\nend shutDown\n"));
    TsExecContext ctxt(m_object, m_list, m_handler);
    TsEngineExecQuit(ctxt, 3);
    EXPECT_FALSE(Tsquit);
    EXPECT_FALSE(Tsexitall);
    // An empty box shows that "shutDown" is not sent once the request has been refused.
    EXPECT_EQ(Box(), "");

    m_object->setscript(Str("on shutDownRequest\n  pass shutDownRequest\nend shutDownRequest\n"
                           "on shutDown\n  put \"down\" into msg\nend shutDown\n"));
    TsEngineExecQuit(ctxt, 3);
    EXPECT_TRUE(Tsquit);
    EXPECT_TRUE(Tsquitisexplicit);
    EXPECT_TRUE(Tsexitall);
    // The code given to quit is kept as the value to return.
    EXPECT_EQ(Tsretcode, 3);
    EXPECT_EQ(Box(), "down");
    // Cleared here because TearDown deletes the object it points to.
    Tsdefaultstackptr = nullptr;
    // The flag is a global, and a later test would find the engine already quitting.
    Tsquit = false;
}

} // namespace
