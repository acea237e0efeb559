// Message delivery over a small tree under a recording dispatcher: the
// order in which one message visits front scripts, a chain of two
// behaviours, the object, its owners, back scripts and pass; the refusal
// rules; script locals kept per object of a behaviour; the deletion queue
// and weak handles; pending messages delivered with their transient
// properties restored and their parameters never re-read as script.

#include "../../script/handler_support.h"

#include <string>
#include <vector>

#include "objects/object.h"
#include "script/debugger.h"
#include "script/inserted_scripts.h"
#include "script/parameter.h"
#include "script/parent_script.h"
#include "script/tools.h"
#include "script/transient.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"
#include "startup/startup.h"
#include "startup/uidc.h"

using namespace handler_test;

namespace
{

// The dispatcher at the top records every "note" call (its first argument)
// and every "record2" message, and answers 1 to "note" only.
std::vector<std::string> g_trace;

class RecordingDispatch : public TsDispatch
{
public:
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override
    {
        bool t_note = TsNameIsEqualToCString(p_name, "note", kTsUnicodeCompareOptionCaseless);
        bool t_record = TsNameIsEqualToCString(p_name, "record2", kTsUnicodeCompareOptionCaseless);
        if (t_note || t_record)
        {
            std::string t_text = t_record ? "record2:" : "";
            if (p_params != nullptr)
            {
                TsExecContext t_ctxt;
                TsValueRef t_value = nullptr;
                if (p_params->eval_argument(t_ctxt, t_value))
                    t_text += ValueText(t_value);
                TsValueRelease(t_value);
            }
            // "@target" notes the id of the message's target.
            if (t_text == "@target")
                t_text = "target " + (Tstargetptr != nullptr ? std::to_string(Tstargetptr->getid()) : "none");
            g_trace.push_back(t_text);
            return t_note ? ES_NORMAL : ES_NOT_HANDLED;
        }
        return TsDispatch::handle(p_type, p_name, p_params, p_passing);
    }
};

void SetScript(TsObject *p_object, const std::string &p_text)
{
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), p_text.size(), t_text));
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

// "on NAME\nnote LABEL\n[pass NAME]\nend NAME\n" for each handler kind.
std::string Handler(const char *p_kind, const char *p_name, const char *p_label, bool p_pass)
{
    std::string t_text = std::string(p_kind) + " " + p_name + "\nnote \"" + p_label + "\"\n";
    if (p_pass)
        t_text += std::string("pass ") + p_name + "\n";
    return t_text + "end " + p_name + "\n";
}

std::string Trace()
{
    std::string t_text;
    for (const std::string &t_entry : g_trace)
        t_text += (t_text.empty() ? "" : " ") + t_entry;
    return t_text;
}

std::string ResultText()
{
    TsValueRef t_value = nullptr;
    if (!Tsresult->copyasvalueref(t_value))
        return "<no result>";
    std::string t_text = ValueText(t_value);
    TsValueRelease(t_value);
    return t_text;
}

class MessageDeliveryTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        g_trace.clear();
        m_dispatch = new RecordingDispatch;
        m_stack = Make(1, m_dispatch);
        m_owner = Make(2, m_stack);
        m_child = Make(3, m_owner);
        m_behavior = Make(10, m_stack);
        m_behavior2 = Make(11, m_stack);
        m_front = Make(20, m_stack);
        m_front2 = Make(21, m_stack);
        m_back = Make(30, m_stack);
    }
    void TearDown() override
    {
        TsU_releaseinserted();
        for (auto t_object = m_objects.rbegin(); t_object != m_objects.rend(); ++t_object)
            delete *t_object;
        m_objects.clear();
        delete m_dispatch;
        TsObjectFreeDeleted();
        Tslockmessages = false;
        Tsexitall = false;
        Tscurtool = T_BROWSE;
        Tserrorptr = nullptr;
        ScriptTest::TearDown();
    }

    TsObject *Make(uint32_t p_id, TsObject *p_parent)
    {
        TsObject *t_object = new TsObject;
        t_object->setid(p_id);
        t_object->setparent(p_parent);
        m_objects.push_back(t_object);
        return t_object;
    }

    // [p_object] takes the button [p_button] (id, stack "s") as its
    // behaviour, resolved at once.
    static void UseBehaviour(TsObject *p_object, TsObject *p_button)
    {
        TsParentScriptUse *t_use = TsParentScript::Acquire(p_object, p_button->getid(), TsNAME("s"));
        ASSERT_NE(t_use, nullptr);
        t_use->GetParent()->Resolve(p_button);
        p_object->setparentscriptuse(t_use);
        ASSERT_TRUE(p_object->resolveparentscript());
    }

    Exec_stat Send(TsObject *p_object, const char *p_name, bool p_send = false)
    {
        return p_object->message(TsNAME(p_name), nullptr, true, p_send, false);
    }

    // The full path: two front scripts, behaviours B1 then B2 with before and
    // after handlers, the child, owner, stack and a back script, every one
    // passing.
    void BuildFullPath()
    {
        SetScript(m_front, Handler("on", "m", "F1", true));
        SetScript(m_front2, Handler("on", "m", "F2", true));
        SetScript(m_behavior, Handler("before", "m", "B1before", true) + Handler("on", "m", "B1", true) +
                                  Handler("after", "m", "B1after", true));
        SetScript(m_behavior2, Handler("before", "m", "B2before", true) + Handler("on", "m", "B2", true) +
                                   Handler("after", "m", "B2after", true));
        SetScript(m_child, Handler("on", "m", "C", true));
        SetScript(m_owner, Handler("on", "m", "O", true));
        SetScript(m_stack, Handler("on", "m", "S", true));
        SetScript(m_back, Handler("on", "m", "K", true));
        UseBehaviour(m_behavior, m_behavior2);
        UseBehaviour(m_child, m_behavior);
        // Inserted newest first: F1 ends up at the head.
        ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, m_front2));
        ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, m_front));
        ASSERT_TRUE(TsU_insertscript(Tsbackscripts, m_back));
    }

    RecordingDispatch *m_dispatch = nullptr;
    std::vector<TsObject *> m_objects;
    TsObject *m_stack, *m_owner, *m_child, *m_behavior, *m_behavior2, *m_front, *m_front2, *m_back;
};

TEST_F(MessageDeliveryTest, OneMessageVisitsEveryStationInOrder)
{
    BuildFullPath();
    EXPECT_EQ(Send(m_child, "m"), ES_PASS);
    EXPECT_EQ(Trace(), "F1 F2 B1before B2before C B1 B2 B1after B2after O S K");
}

TEST_F(MessageDeliveryTest, StationsThatTakeTheMessageEndItsPath)
{
    const struct
    {
        const char *name;
        const char *script; // replaces that station's script
        Exec_stat status;
        const char *trace;
    } kCases[] = {
        // A front script that handles it: the object is never asked.
        {"front2", "on m\nnote \"F2\"\nend m\n", ES_NORMAL, "F1 F2"},
        // A "before" handler that passes does not stop the object's own.
        {"behaviour", "before m\nnote \"B1before\"\nend m\non m\nnote \"B1\"\npass m\nend m\n", ES_PASS,
         "F1 F2 B1before C B1 B2 B2after O S K"},
        // One that exits to top does (the handler ends normally, the exit
        // unwinding everything).
        {"behaviour", "before m\nnote \"B1before\"\nexit to top\nend m\n", ES_NORMAL, "F1 F2 B1before"},
        // The child handles it: behaviours' own handlers are not asked, the
        // "after" handlers still run.
        {"child", "on m\nnote \"C\"\nend m\n", ES_NORMAL, "F1 F2 B1before B2before C B1after B2after"},
        // An error in an "after" handler fails the message although the
        // object's handler succeeded.
        {"behaviour2", "after m\nnote \"B2after\"\nreturn 1 + \"x\"\nend m\n", ES_ERROR,
         "F1 F2 B1before C B1 B1after B2after"},
        // The owner handles it: the stack and back scripts are not reached.
        {"owner", "on m\nnote \"O\"\nend m\n", ES_NORMAL, "F1 F2 B1before B2before C B1 B2 B1after B2after O"},
        // The back script takes it.
        {"back", "on m\nnote \"K\"\nend m\n", ES_NORMAL,
         "F1 F2 B1before B2before C B1 B2 B1after B2after O S K"},
    };
    for (const auto &t_case : kCases)
    {
        BuildFullPath();
        std::string t_station = t_case.name;
        TsObject *t_object = t_station == "front2"      ? m_front2
                             : t_station == "behaviour"  ? m_behavior
                             : t_station == "behaviour2" ? m_behavior2
                             : t_station == "child"      ? m_child
                             : t_station == "owner"      ? m_owner
                                                         : m_back;
        SetScript(t_object, t_case.script);
        g_trace.clear();
        Tsnoui = true;
        EXPECT_EQ(Send(m_child, "m"), t_case.status) << t_case.name << ": " << t_case.script;
        Tsnoui = false;
        EXPECT_EQ(Trace(), t_case.trace) << t_case.name << ": " << t_case.script;
        TsU_releaseinserted();
        Tseerror->clear();
        Tsexitall = false;
        Tserrorptr = nullptr;
    }
}

TEST_F(MessageDeliveryTest, RefusedMessagesReachNoStation)
{
    BuildFullPath();
    m_child->setflag(true, kTsObjectFlagDisabled);
    const struct
    {
        const char *rule;
        bool send;
        Exec_stat status;
    } kCases[] = {
        {"lockMessages", false, ES_NOT_HANDLED},
        {"exit to top unwinding", false, ES_NOT_HANDLED},
        {"the object refuses messages", false, ES_NOT_HANDLED},
        {"disabled under the browse tool", false, ES_NOT_HANDLED},
        // The send command reaches a disabled object all the same.
        {"disabled, sent", true, ES_PASS},
        // Under another tool a disabled object gets its messages.
        {"disabled, pointer tool", false, ES_PASS},
    };
    for (const auto &t_case : kCases)
    {
        std::string t_rule = t_case.rule;
        Tslockmessages = t_rule == "lockMessages";
        Tsexitall = t_rule == "exit to top unwinding";
        m_child->allowmessages(t_rule != "the object refuses messages");
        Tscurtool = t_rule == "disabled, pointer tool" ? T_POINTER : T_BROWSE;
        g_trace.clear();
        EXPECT_EQ(Send(m_child, "m", t_case.send), t_case.status) << t_rule;
        EXPECT_EQ(Trace().empty(), t_case.status == ES_NOT_HANDLED) << t_rule << ": " << Trace();
    }
    Tslockmessages = false;
    Tsexitall = false;
    m_child->allowmessages(true);
    Tscurtool = T_BROWSE;

    // A template (no owner) gets nothing.
    TsObject *t_template = Make(99, nullptr);
    SetScript(t_template, Handler("on", "m", "T", false));
    EXPECT_EQ(Send(t_template, "m"), ES_NOT_HANDLED);
}

TEST_F(MessageDeliveryTest, FrontScriptsPassMarkAndRemoval)
{
    SetScript(m_front, Handler("on", "m", "F1", true));
    SetScript(m_front2, "");
    ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, m_front2));
    ASSERT_TRUE(TsU_insertscript(Tsfrontscripts, m_front));
    // One passes, the next does not handle it, nothing below does: passed.
    EXPECT_EQ(TsU_dofrontscripts(HT_MESSAGE, TsNAME("m"), nullptr), ES_PASS);
    EXPECT_EQ(Send(m_child, "m"), ES_PASS);

    // A front script marked for removal is skipped but stays linked until
    // the clean-up.
    g_trace.clear();
    ASSERT_TRUE(TsU_removescript(Tsfrontscripts, m_front));
    EXPECT_EQ(Send(m_child, "m"), ES_NOT_HANDLED);
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(Tsfrontscripts, Tsfrontscripts->next->next);
    TsU_cleaninserted();
    ASSERT_NE(Tsfrontscripts, nullptr);
    EXPECT_EQ(Tsfrontscripts->object, m_front2);
    EXPECT_EQ(Tsfrontscripts->next, Tsfrontscripts);
}

TEST_F(MessageDeliveryTest, BehaviourScriptLocalsArePerObject)
{
    // Each object that uses the behaviour has its own copy of the script
    // local, made from its initial value.
    SetScript(m_behavior, "local sCount = 10\nfunction bump\nreturn sCount\nend bump\n");
    TsObject *t_other = Make(4, m_owner);
    UseBehaviour(m_child, m_behavior);
    UseBehaviour(t_other, m_behavior);
    EXPECT_EQ(m_child->getparentscriptuse()->GetParent(), t_other->getparentscriptuse()->GetParent());

    // The initial value in each object's copy.
    EXPECT_EQ(m_child->handle(HT_FUNCTION, TsNAME("bump"), nullptr, m_child), ES_NORMAL);
    EXPECT_EQ(ResultText(), "10");
    TsVariable *t_copy = m_child->getparentscriptuse()->GetVariable(0);
    ASSERT_NE(t_copy, nullptr);
    TsAutoStringRef t_five;
    ASSERT_TRUE(TsStringCreateWithCString("5", t_five.Out()));
    t_copy->setvalueref(t_five);
    EXPECT_EQ(m_child->handle(HT_FUNCTION, TsNAME("bump"), nullptr, m_child), ES_NORMAL);
    EXPECT_EQ(ResultText(), "5");
    // The other object and the button itself keep theirs.
    EXPECT_EQ(t_other->handle(HT_FUNCTION, TsNAME("bump"), nullptr, t_other), ES_NORMAL);
    EXPECT_EQ(ResultText(), "10");
    EXPECT_EQ(m_behavior->handle(HT_FUNCTION, TsNAME("bump"), nullptr, nullptr), ES_NORMAL);
    EXPECT_EQ(ResultText(), "10");
}

TEST_F(MessageDeliveryTest, BehaviourRecordsAreSharedAndFreedWithTheirLastUse)
{
    uint32_t t_before = TsParentScript::GetTableOccupancy();
    TsObject *t_other = Make(4, m_owner);
    UseBehaviour(m_child, m_behavior);
    UseBehaviour(t_other, m_behavior);
    EXPECT_EQ(TsParentScript::GetTableOccupancy(), t_before + 1);
    EXPECT_NE(m_behavior->getstate(kTsObjectStateBehavior), 0u);
    m_child->setparentscriptuse(nullptr);
    EXPECT_EQ(TsParentScript::GetTableOccupancy(), t_before + 1);
    t_other->setparentscriptuse(nullptr);
    EXPECT_EQ(TsParentScript::GetTableOccupancy(), t_before);
    EXPECT_EQ(m_behavior->getstate(kTsObjectStateBehavior), 0u);

    // A chain that leads back to the object is refused.
    UseBehaviour(m_behavior2, m_behavior);
    TsParentScriptUse *t_use = TsParentScript::Acquire(m_behavior, m_behavior2->getid(), TsNAME("s"));
    ASSERT_NE(t_use, nullptr);
    t_use->GetParent()->Resolve(m_behavior2);
    m_behavior->setparentscriptuse(t_use);
    EXPECT_FALSE(m_behavior->resolveparentscript());
}

// An object that queues itself for deletion while its message runs, and
// whose handler's call runs a main-loop clean-up in the middle.
int g_freed = 0;
class SelfDeleting : public TsObject
{
public:
    ~SelfDeleting() override { g_freed++; }
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override
    {
        if (TsNameIsEqualToCString(p_name, "goAway", kTsUnicodeCompareOptionCaseless))
            scheduledelete();
        if (TsNameIsEqualToCString(p_name, "midway", kTsUnicodeCompareOptionCaseless))
        {
            m_freed_midway = TsObjectFreeDeleted();
            return ES_NORMAL;
        }
        return TsObject::handle(p_type, p_name, p_params, p_passing);
    }
    bool m_freed_midway = true;
};

TEST_F(MessageDeliveryTest, AnObjectDeletedByItsOwnHandlerGoesAfterTheHandler)
{
    g_freed = 0;
    SelfDeleting *t_object = new SelfDeleting;
    t_object->setid(7);
    t_object->setparent(m_owner);
    // Its handler calls "midway", which it takes itself: a clean-up then
    // must leave the object, since its handler still runs.
    SetScript(t_object, "on goAway\nmidway\nnote \"still here\"\nend goAway\n");
    TsObjectHandle *t_handle = t_object->gethandle();
    EXPECT_TRUE(t_handle->Exists());

    EXPECT_EQ(t_object->message(TsNAME("goAway"), nullptr), ES_NORMAL);
    EXPECT_FALSE(t_object->m_freed_midway);
    EXPECT_EQ(Trace(), "still here");
    // Queued: its weak handle reads as gone, the object waits for the loop.
    EXPECT_FALSE(t_handle->Exists());
    EXPECT_EQ(t_handle->Get(), nullptr);
    EXPECT_EQ(g_freed, 0);
    EXPECT_TRUE(TsObjectFreeDeleted());
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(Tstodelete, nullptr);
    // The handle outlives the object for its holder.
    EXPECT_FALSE(t_handle->Exists());
    t_handle->Release();
}

TEST_F(MessageDeliveryTest, WeakHandleOfAnObjectDestroyedAtOnce)
{
    TsObject *t_object = new TsObject;
    TsObjectHandle *t_handle = t_object->gethandle();
    EXPECT_EQ(t_object->gethandle(), t_handle); // one handle per object
    t_handle->Release();
    t_object->open();
    t_object->open();
    t_object->close();
    EXPECT_EQ(t_object->getopencount(), 1u);
    t_object->destroy();
    EXPECT_EQ(t_handle->Get(), nullptr);
    t_handle->Release();
}

// Changes the transient properties in its handling and, for "fail", fails.
class PropertyChanger : public TsObject
{
public:
    Exec_stat handle(Handler_type, TsNameRef p_name, TsParameter *, TsObject *) override
    {
        Tslockmessages = true;
        Tslockerrors = true;
        Tslockrecent = true;
        Tsdragspeed = 77;
        Tsinterrupt = true;
        Tserrorlock = 3;
        m_saw_reset = !Tswatchcursor;
        if (TsNameIsEqualToCString(p_name, "fail", kTsUnicodeCompareOptionCaseless))
        {
            Tseerror->add(kTsExecErrorObject, 1, 1);
            return ES_ERROR;
        }
        return ES_NORMAL;
    }
    bool m_saw_reset = false;
};

TEST_F(MessageDeliveryTest, PendingMessagesRestoreTransientProperties)
{
    TsUIDC t_screen;
    TsUIDC *t_old_screen = Tsscreen;
    Tsscreen = &t_screen;
    PropertyChanger *t_object = new PropertyChanger;
    t_object->setparent(m_owner);
    for (const char *t_name : {"succeed", "fail"})
    {
        Tswatchcursor = true;
        Tsdragspeed = 5;
        Tslockrecent = false;
        Tserrorlock = 0;
        t_screen.delaymessage(t_object, TsNAME(t_name));
        EXPECT_TRUE(t_screen.handlepending()) << t_name;
        EXPECT_TRUE(t_object->m_saw_reset) << t_name;
        EXPECT_FALSE(Tslockmessages) << t_name;
        EXPECT_FALSE(Tslockerrors) << t_name;
        EXPECT_FALSE(Tslockrecent) << t_name;
        EXPECT_FALSE(Tsinterrupt) << t_name;
        EXPECT_EQ(Tsdragspeed, 5) << t_name;
        EXPECT_EQ(Tserrorlock, 0) << t_name;
        EXPECT_TRUE(Tswatchcursor) << t_name;
    }
    // The failure was reported as "errorDialog" to the object, queued.
    EXPECT_EQ(t_screen.getpendingcount(), 1u);
    t_object->destroy();
    // A queued message of an object that went is dropped unsent.
    EXPECT_FALSE(t_screen.handlepending());
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    Tswatchcursor = false;
    Tsscreen = t_old_screen;
}

TEST_F(MessageDeliveryTest, UnhandledPendingMessageRunsAsACommandWithItsValues)
{
    TsUIDC t_screen;
    TsUIDC *t_old_screen = Tsscreen;
    Tsscreen = &t_screen;
    // A parameter holding a line break and a statement stays one value: it
    // is never read as script.
    TsAutoStringRef t_value;
    ASSERT_TRUE(TsStringCreateWithCString("x\nnote \"injected\"", t_value.Out()));
    t_screen.delaymessage(m_child, TsNAME("record2"), t_value);
    EXPECT_TRUE(t_screen.handlepending());
    // Once as the message, once as the command run in the object's context.
    EXPECT_EQ(Trace(), "record2:x\nnote \"injected\" record2:x\nnote \"injected\"");
    EXPECT_TRUE(Tseerror->isempty());

    // A private handler of that name keeps the command from running.
    g_trace.clear();
    SetScript(m_child, "private on record2\nend record2\n");
    t_screen.delaymessage(m_child, TsNAME("record2"), t_value);
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_EQ(Trace(), "record2:x\nnote \"injected\"");

    // A name that cannot be a command word runs nothing.
    g_trace.clear();
    SetScript(m_child, "");
    t_screen.delaymessage(m_child, TsNAME("note \"injected\"\nrecord2"), t_value);
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_EQ(Trace(), "");
    Tsscreen = t_old_screen;
}

TEST_F(MessageDeliveryTest, TheWatcherHearsHandledAndUnhandledMessages)
{
    SetScript(m_child, "on m\nend m\n"
                       "on messageHandled pType, pName\nnote pType & \",\" & pName\nend messageHandled\n"
                       "on messageNotHandled pType, pName\nnote \"not \" & pType & \",\" & pName\nend messageNotHandled\n");
    Tsmessagemessages = true;
    EXPECT_EQ(Send(m_child, "m"), ES_NORMAL);
    EXPECT_EQ(Send(m_child, "nobodyHere"), ES_NOT_HANDLED);
    EXPECT_TRUE(Tsmessagemessages);
    Tsmessagemessages = false;
    // The watcher's own messages are not watched.
    EXPECT_EQ(Trace(), "message,m not message,nobodyHere");
}

TEST_F(MessageDeliveryTest, WithAUserInterfaceErrorsBecomeAnErrorDialog)
{
    TsUIDC t_screen;
    TsUIDC *t_old_screen = Tsscreen;
    Tsscreen = &t_screen;
    SetScript(m_child, "on m\nreturn 1 + \"x\"\nend m\n"
                       "on errorDialog pExec, pParse\n"
                       "note \"dialog \" & (pExec contains \"353,0,0,control id 3\") & \",\" & (pParse is empty)\n"
                       "end errorDialog\n");
    EXPECT_EQ(Send(m_child, "m"), ES_ERROR);
    // Taken from the lists and queued for the object where it arose.
    EXPECT_TRUE(Tseerror->isempty());
    EXPECT_EQ(Tserrorptr, nullptr);
    EXPECT_EQ(t_screen.getpendingcount(), 1u);
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_EQ(Trace(), "dialog true,true");
    // From the send command nothing is reported: the errors stay.
    g_trace.clear();
    EXPECT_EQ(Send(m_child, "m", true), ES_ERROR);
    EXPECT_FALSE(Tseerror->isempty());
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    Tsscreen = t_old_screen;
}

TEST_F(MessageDeliveryTest, ConditionalMessagesGoOnlyToHandlersOfTheMask)
{
    SetScript(m_child, "on idle\nnote \"idle\"\nend idle\n");
    EXPECT_EQ(m_child->conditionalmessage(kTsHandlerBitIdle, TsNAME("idle")), ES_NORMAL);
    EXPECT_EQ(Trace(), "idle");
    // Not in the mask: answered 1, nothing sent.
    g_trace.clear();
    EXPECT_EQ(m_child->conditionalmessage(kTsHandlerBitMouseWithin, TsNAME("idle")), ES_NORMAL);
    EXPECT_EQ(Trace(), "");
    // A behaviour's handler counts, and the message goes to the object.
    SetScript(m_behavior, "on mouseWithin\nnote \"within\"\nend mouseWithin\n");
    UseBehaviour(m_child, m_behavior);
    EXPECT_EQ(m_child->conditionalmessage(kTsHandlerBitMouseWithin, TsNAME("mouseWithin")), ES_NORMAL);
    EXPECT_EQ(Trace(), "within");
}

TEST_F(MessageDeliveryTest, SendingSetsAndRestoresTheTargetAndDefaultStack)
{
    SetScript(m_child, "on m\nnote \"@target\"\nend m\n");
    TsObject *t_before = Tstargetptr;
    EXPECT_EQ(Send(m_child, "m"), ES_NORMAL);
    EXPECT_EQ(Tstargetptr, t_before);
    EXPECT_EQ(m_child->dispatch(HT_MESSAGE, TsNAME("m"), nullptr), ES_NORMAL);
    EXPECT_EQ(Tstargetptr, t_before);
    EXPECT_EQ(Trace(), "target 3 target 3");
}

// A copy as clone and paste make it.
class Copy : public TsObject
{
public:
    explicit Copy(const TsObject &p_source) : TsObject(p_source) {}
};

TEST_F(MessageDeliveryTest, ACopyStartsFreshButSharesScriptAndBehaviour)
{
    SetScript(m_child, "on m\nnote \"copy\"\nend m\n");
    ASSERT_TRUE(m_child->parsescript(false, false));
    m_child->select();
    UseBehaviour(m_child, m_behavior);
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    ASSERT_TRUE(TsStringCreateWithCString("kept", t_value.stringref_value));
    t_value.type = kTsExecValueTypeStringRef;
    ASSERT_TRUE(m_child->setcustomprop(t_ctxt, TsNAME("uSet"), TsNAME("uKey"), t_value));

    Copy *t_copy = new Copy(*m_child);
    EXPECT_EQ(t_copy->getid(), 0u);
    EXPECT_EQ(t_copy->getparent(), m_owner);
    EXPECT_EQ(t_copy->getstate(kTsObjectStateSelected), 0u);
    EXPECT_EQ(t_copy->gethandlers(), nullptr);
    EXPECT_EQ(t_copy->getscript(), m_child->getscript());
    EXPECT_EQ(t_copy->getflags(), m_child->getflags());
    ASSERT_NE(t_copy->getparentscriptuse(), nullptr);
    EXPECT_EQ(t_copy->getparentscriptuse()->GetParent(), m_child->getparentscriptuse()->GetParent());
    TsExecValue t_read = {};
    ASSERT_TRUE(t_copy->getcustomprop(t_ctxt, TsNAME("uSet"), TsNAME("uKey"), t_read));
    TsValueRef t_text = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_read.type, &t_read, kTsExecValueTypeValueRef, &t_text);
    EXPECT_EQ(ValueText(t_text), "kept");
    TsValueRelease(t_text);
    // It parses and runs its script on its own.
    EXPECT_EQ(t_copy->message(TsNAME("m"), nullptr), ES_NORMAL);
    EXPECT_EQ(Trace(), "copy");
    t_copy->destroy();

    // A source without an owner gives a copy under the default stack.
    TsObject *t_old_default = Tsdefaultstackptr;
    Tsdefaultstackptr = m_stack;
    TsObject *t_template = Make(98, nullptr);
    Copy *t_from_template = new Copy(*t_template);
    EXPECT_EQ(t_from_template->getparent(), m_stack);
    t_from_template->destroy();
    Tsdefaultstackptr = t_old_default;
}

TEST_F(MessageDeliveryTest, IdleGoesToOpenObjectsWhoseScriptHandlesIt)
{
    TsUIDC t_screen;
    TsUIDC *t_old_screen = Tsscreen;
    Tsscreen = &t_screen;
    uint32_t t_old_rate = TsidleRate;
    TsidleRate = 0;
    m_child->open();
    // Parsing a script with an idle handler while open queues the first.
    SetScript(m_child, "on idle\nnote \"idle\"\nend idle\n");
    ASSERT_TRUE(m_child->parsescript(true, false));
    EXPECT_EQ(t_screen.getpendingcount(), 1u);
    // Each delivery queues the next.
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_EQ(Trace(), "idle idle");
    EXPECT_EQ(t_screen.getpendingcount(), 1u);
    // A new script cancels the queued one; without an idle handler none is
    // queued again.
    SetScript(m_child, "on other\nend other\n");
    ASSERT_TRUE(m_child->parsescript(true, false));
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    // A closed object's idle stops: nothing sent, nothing queued.
    SetScript(m_child, "on idle\nnote \"idle\"\nend idle\n");
    ASSERT_TRUE(m_child->parsescript(true, false));
    m_child->close();
    g_trace.clear();
    EXPECT_TRUE(t_screen.handlepending());
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(t_screen.getpendingcount(), 0u);
    TsidleRate = t_old_rate;
    Tsscreen = t_old_screen;
}

TEST_F(MessageDeliveryTest, TraceBreakAndErrorMessagesReachTheDebugger)
{
    // The debugger is the object's own script here: "trace" before every
    // step while tracing, "traceBreak" at a breakpoint's line, "traceError"
    // with the error text for a failing statement. No debugger window keeps
    // the wait going, so each message returns at once.
    SetScript(m_child, "on m\n"                                       // line 1
                       "note \"body\"\n"                            // line 2
                       "end m\n"                                      // line 3
                       "on trace pHandler, pLine\nnote \"trace \" & pHandler & \" \" & pLine\nend trace\n"
                       "on traceBreak pHandler, pLine\nnote \"break \" & pLine\nend traceBreak\n"
                       "on f\nreturn 1 + \"x\"\nend f\n"
                       "on traceError pHandler, pLine, pColumn, pErrors\n"
                       "note \"error \" & pHandler & \" \" & (pErrors contains \"353,0,0,control id 3\")\n"
                       "end traceError\n");
    Tstrace = true;
    EXPECT_EQ(Send(m_child, "m"), ES_NORMAL);
    Tstrace = false;
    // The debugger's own handlers are not traced.
    EXPECT_EQ(Trace(), "trace m 1 trace m 2 body trace m 3");

    g_trace.clear();
    Tsbreakpoints = nullptr;
    void *t_block = nullptr;
    ASSERT_TRUE(TsMemoryNewArray(1, sizeof(TsBreakpoint), t_block));
    Tsbreakpoints = static_cast<TsBreakpoint *>(t_block);
    Tsbreakpoints[0] = TsBreakpoint{m_child, 2, TsValueRetain(kTsEmptyString)};
    Tsnbreakpoints = 1;
    EXPECT_EQ(Send(m_child, "m"), ES_NORMAL);
    EXPECT_EQ(Trace(), "break 2 body");

    g_trace.clear();
    Tsnoui = true;
    EXPECT_EQ(Send(m_child, "f"), ES_ERROR);
    Tsnoui = false;
    EXPECT_EQ(Trace(), "error f true");
    TsB_clearbreaks(nullptr);
    Tserrorlock = 0;
}

TEST_F(MessageDeliveryTest, AWatchedVariableTellsTheDebuggerOfItsNewValues)
{
    SetScript(m_child, "on m\nrepeat with tCount = 1 to 2\nend repeat\nrepeat with tOther = 1 to 2\nend repeat\nend m\n"
                       "on updateVariable pLine, pName, pValue\nnote pName & \"=\" & pValue\nend updateVariable\n");
    void *t_block = nullptr;
    ASSERT_TRUE(TsMemoryNewArray(2, sizeof(TsWatchedVar), t_block));
    Tswatchedvars = static_cast<TsWatchedVar *>(t_block);
    // tCount in m of this object, without a condition; tOther only while it
    // is above 1.
    TsStringRef t_condition = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("tOther > 1", t_condition));
    Tswatchedvars[0] = TsWatchedVar{m_child, TsValueRetain(TsNAME("m")), TsValueRetain(TsNAME("tcount")),
                                    TsValueRetain(kTsEmptyString)};
    Tswatchedvars[1] = TsWatchedVar{m_child, nullptr, TsValueRetain(TsNAME("tOther")), t_condition};
    Tsnwatchedvars = 2;
    EXPECT_EQ(Send(m_child, "m"), ES_NORMAL);
    // Every value the loop variable takes is told; the conditional watch
    // only once its condition holds.
    EXPECT_EQ(Trace(), "tCount=0 tCount=1 tCount=2 tOther=2");
    TsB_clearwatches(nullptr);
}

// A group, for the visibility and selection rules.
class Group : public TsObject
{
public:
    uint32_t gettype() const override { return kTsObjectTypeGroup; }
};
class Button : public TsObject
{
public:
    uint32_t gettype() const override { return kTsObjectTypeButton; }
};

TEST_F(MessageDeliveryTest, VisibilitySelectionAndClosingFollowTheOwners)
{
    Group t_group;
    t_group.setparent(m_stack);
    Button t_button;
    t_button.setparent(&t_group);
    EXPECT_TRUE(t_button.isvisible());
    // Invisible inside a group: invisible; a hidden group hides its buttons.
    t_group.setflag(false, kTsObjectFlagVisible);
    EXPECT_FALSE(t_button.isvisible());
    t_group.setflag(true, kTsObjectFlagVisible);
    EXPECT_TRUE(t_button.changeflag(false, kTsObjectFlagVisible));
    EXPECT_FALSE(t_button.changeflag(false, kTsObjectFlagVisible));
    EXPECT_FALSE(t_button.isvisible());
    t_button.setflag(true, kTsObjectFlagVisible);

    // cantSelect of the group makes its button unselectable, not by itself.
    t_group.setextraflag(true, kTsObjectExtraFlagCantSelect);
    EXPECT_FALSE(t_button.isselectable(false));
    EXPECT_TRUE(t_button.isselectable(true));
    t_group.setextraflag(false, kTsObjectExtraFlagCantSelect);

    // With scripts freed on close, the last close forgets the parsed script,
    // which is parsed again when next needed.
    SetScript(&t_button, "on m\nnote \"again\"\nend m\n");
    t_button.open();
    t_button.open();
    ASSERT_TRUE(t_button.parsescript(false, false));
    Tsfreescripts = true;
    t_button.select();
    t_button.close();
    EXPECT_NE(t_button.gethandlers(), nullptr);
    t_button.close();
    EXPECT_EQ(t_button.gethandlers(), nullptr);
    EXPECT_EQ(t_button.getstate(kTsObjectStateSelected), 0u);
    Tsfreescripts = false;
    EXPECT_EQ(t_button.message(TsNAME("m"), nullptr), ES_NORMAL);
    EXPECT_EQ(Trace(), "again");
}

} // namespace
