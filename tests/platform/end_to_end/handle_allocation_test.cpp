// The engine's most common ways of reaching an object, under the
// allocation-failure sweep, through the whole engine on the desktop screen
// over the headless backend: a click on a button, a message sent to a
// button later ("send ... in"), and a control's idle timer. An object
// follows itself through its handlers by a handle it makes when first
// asked; each run below makes those handles afresh, so one of them is
// refused in some run. Every run must end without a crash and leave
// the engine working: once memory is there again everything is heard as
// before. (Blocks are not counted here: a script error a failure causes
// leaves reports on the way to the error stream that outlast the run.)

#include "controls/button.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "startup/uidc.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

#if TS_ALLOCATION_FAILURES

const char *const kHandleScript = R"(script "Handles"
global gLog
on openStack
  if there is a button "B" then exit openStack
  create button "B"
  set the rect of button "B" to 10,10,110,40
  set the script of button "B" to "global gLog" & return & "on mouseDown" & return & "put " & quote & "down" & quote & " & return after gLog" & return & "end mouseDown" & return & "on mouseUp" & return & "put " & quote & "up" & quote & " & return after gLog" & return & "end mouseUp" & return & "on mouseDoubleDown" & return & "put " & quote & "down" & quote & " & return after gLog" & return & "end mouseDoubleDown" & return & "on mouseDoubleUp" & return & "put " & quote & "up" & quote & " & return after gLog" & return & "end mouseDoubleUp" & return & "on noteTick n" & return & "put " & quote & "tick " & quote & " & n & return after gLog" & return & "end noteTick"
  create button "Idler"
  set the rect of button "Idler" to 10,60,110,90
  set the script of button "Idler" to "global gIdle" & return & "on idle" & return & "put " & quote & "idle" & quote & " & return after gIdle" & return & "end idle"
end openStack
on queueTick
  send "noteTick 7" to button "B" in 0 milliseconds
end queueTick
)";

// Runs [p_work] once to count its allocations, then once with each of them
// failing in turn; with memory there again it must succeed.
void SweepWithoutCrash(const char *p_what, const std::function<bool()> &p_work, const std::function<void()> &p_settle)
{
    SCOPED_TRACE(p_what);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    ASSERT_TRUE(p_work());
    p_settle();
    uint64_t t_count = TsMemoryGetAllocationCount();
    ASSERT_GT(t_count, 0u);
    for (uint64_t i = 1; i <= t_count; i++)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        p_work();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        p_settle();
    }
    EXPECT_TRUE(p_work());
    p_settle();
}

class HandleAllocationTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kHandleScript, "handle_allocation_test", TsRectangle{100, 100, 300, 200}, true);
        ASSERT_NE(m_stack, nullptr);
        ASSERT_NE(Tsscreen, nullptr);
    }

    // The log [p_name] so far, emptied.
    std::string TakeLog(const char *p_name = "gLog")
    {
        std::string t_log = ts_test::GlobalText(p_name);
        TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
        if (t_variable != nullptr)
            t_variable->clear();
        return t_log;
    }

    // Whatever a run left queued or moving goes, so that blocks are counted
    // alike after every run.
    void Settle()
    {
        Drain();
        for (int i = 0; i < 20 && Tsscreen->getpendingcount() != 0; i++)
        {
            double t_now = TsS_time() + 3600.0, t_event = t_now + 1.0;
            Tsscreen->handlepending(t_now, t_event, true);
        }
        TakeLog();
        TakeLog("gIdle");
        if (Tsresult != nullptr)
            Tsresult->clear();
        Tseerror->clear();
        Tsperror->clear();
    }

    // The [p_number]-th button of the card.
    TsControl *Button(int32_t p_number)
    {
        TsCard *t_card = m_stack->getcurcard();
        return t_card != nullptr ? t_card->getnumberedchild(p_number, kTsObjectTypeButton, kTsObjectTypeCard) : nullptr;
    }

    TsStack *m_stack = nullptr;
};

// A press and a release over the button: the button hears both (as a
// double click when it follows the run before closely), or (when
// a handle or anything else cannot be made) the click is lost whole or in
// part, never with a crash.
TEST_F(HandleAllocationTest, AClickOnAButton)
{
    auto t_click = [&]() {
        TsPlatformHeadlessInjectMouseMove(TsPoint{160, 125});
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
        TsPlatformHeadlessInjectMouseMove(TsPoint{350, 280});
        Drain();
        return TakeLog() == "down\nup\n";
    };
    // Two runs first: a single click and a double one each leave what
    // lasts (the names and caches they need).
    ASSERT_TRUE(t_click());
    Settle();
    ASSERT_TRUE(t_click());
    Settle();
    SweepWithoutCrash("a click on a button", t_click, [&] { Settle(); });
}

// A message the stack script queues for the button and the queue then
// delivers: it arrives with its argument, or not at all.
TEST_F(HandleAllocationTest, AMessageSentToAButtonLater)
{
    TsNameRef t_queue = TsNAME("queueTick");
    auto t_send = [&]() {
        m_stack->message(t_queue);
        Tseerror->clear();
        for (int i = 0; i < 5 && Tsscreen->getpendingcount() != 0; i++)
        {
            double t_now = TsS_time() + 1.0, t_event = t_now + 1.0;
            Tsscreen->handlepending(t_now, t_event, true);
        }
        return true;
    };
    // What a run logged, read once memory is there: the message came with
    // its argument or not at all, never with it lost.
    auto t_check = [&]() {
        std::string t_log = TakeLog();
        EXPECT_NE(t_log, "tick \n");
        Settle();
    };
    t_send();
    ASSERT_EQ(TakeLog(), "tick 7\n");
    Settle();
    SweepWithoutCrash("a message sent to a button later", t_send, t_check);
    t_send();
    EXPECT_EQ(TakeLog(), "tick 7\n");
}

// The idle timer of a control whose script handles idle: each step sends
// idle, or (when it cannot) leaves the timer to try again.
TEST_F(HandleAllocationTest, AControlsIdleTimer)
{
    TsControl *t_idler = Button(2);
    ASSERT_NE(t_idler, nullptr);
    TsNameRef t_idle_name = TsNAME("idle");
    auto t_idle = [&]() {
        t_idler->timer(t_idle_name, nullptr);
        Tsscreen->cancelmessageobject(t_idler, t_idle_name);
        return TakeLog("gIdle") == "idle\n";
    };
    ASSERT_TRUE(t_idle());
    Settle();
    SweepWithoutCrash("a control's idle timer", t_idle, [&] { Settle(); });
    // With memory there again the timer goes on.
    t_idler->timer(TsNAME("idle"), nullptr);
    EXPECT_EQ(TakeLog("gIdle"), "idle\n");
    bool t_rearmed = false;
    for (uindex_t i = 0; i < Tsscreen->getpendingcount(); i++)
        if (Tsscreen->getpending(i).object->Get() == t_idler)
            t_rearmed = true;
    EXPECT_TRUE(t_rearmed);
    Tsscreen->cancelmessageobject(t_idler);
}

#endif

} // namespace
