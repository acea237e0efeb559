// The queue of pending messages: kept in order of time, numbered for
// scripts, cancelled by object, name or number, and never sent to an object
// that is gone.

#include "support.h"

#include "tests/support/allocation_sweep.h"

#include "objects/object.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "startup/clear_globals.h"
#include "startup/interface_globals.h"
#include "startup/startup.h"
#include "startup/uidc.h"
#include "system/system.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace startup_test;

namespace
{

std::vector<std::string> g_sent;

std::string NameText(TsNameRef p_name)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TsStringConvertToUTF8(TsNameGetString(p_name), t_utf8, t_count));
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

class Recorder : public TsObject
{
public:
    explicit Recorder(const char *p_tag) : m_tag(p_tag) {}
    void timer(TsNameRef p_name, TsParameter *) override { g_sent.push_back(m_tag + ":" + NameText(p_name)); }

private:
    std::string m_tag;
};

class PendingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        X_clear_globals();
        g_sent.clear();
        m_now = TsS_time();
    }
    void TearDown() override { X_clear_globals(); }

    // Sends what is due at [p_at] until nothing is, dispatching.
    void DrainAt(double p_at, bool p_dispatch = true)
    {
        for (int i = 0; i < 100; i++)
        {
            double t_now = p_at, t_event = p_at + 100.0;
            if (!m_screen.handlepending(t_now, t_event, p_dispatch) && (m_screen.getpendingcount() == 0 || !Due(p_at)))
                return;
        }
    }
    bool Due(double p_at)
    {
        for (uindex_t i = 0; i < m_screen.getpendingcount(); i++)
            if (m_screen.getpending(i).time <= p_at)
                return true;
        return false;
    }

    TsUIDC m_screen;
    double m_now = 0;
};

TEST_F(PendingTest, MessagesGoInOrderOfTimeAndEqualTimesInOrderQueued)
{
    Recorder t_a("a"), t_b("b");
    m_screen.addmessage(&t_a, TsNAME("third"), m_now + 3, nullptr);
    m_screen.addmessage(&t_b, TsNAME("first"), m_now + 1, nullptr);
    m_screen.addmessage(&t_a, TsNAME("secondA"), m_now + 2, nullptr);
    m_screen.addmessage(&t_b, TsNAME("secondB"), m_now + 2, nullptr);
    m_screen.addmessage(&t_a, TsNAME("fourth"), m_now + 4, nullptr);

    // Nothing is due yet; the event time says when the first one is.
    double t_clock = m_now, t_event = m_now + 100;
    EXPECT_FALSE(m_screen.handlepending(t_clock, t_event, true));
    EXPECT_DOUBLE_EQ(t_event, m_now + 1);
    EXPECT_TRUE(g_sent.empty());

    DrainAt(m_now + 3.5);
    EXPECT_EQ(g_sent, (std::vector<std::string>{"b:first", "a:secondA", "b:secondB", "a:third"}));
    EXPECT_EQ(m_screen.getpendingcount(), 1u);
    m_screen.cancelmessageobject(&t_a);
    EXPECT_EQ(m_screen.getpendingcount(), 0u);
}

// A shuffled mix of times with many repeats, queued and cancelled from the
// middle, comes out in order of time and, for equal times, in order queued:
// the queue moves whichever side of an insertion or removal is shorter.
TEST_F(PendingTest, AShuffledQueueKeepsTimeOrderAndQueueOrderAcrossBothEnds)
{
    Recorder t_r("r");
    std::vector<std::pair<int, int>> t_expected; // (time step, queue order)
    uint32_t t_seed = 12345;
    std::vector<uint32_t> t_ids;
    auto t_add = [&](int i) {
        t_seed = t_seed * 1103515245u + 12345u;
        int t_step = int((t_seed >> 16) % 50);
        std::string t_name = std::to_string(t_step) + "/" + std::to_string(i);
        TsAutoNameRef t_message;
        ASSERT_TRUE(TsNameCreateWithCString(t_name.c_str(), t_message.Out()));
        m_screen.addmessage(&t_r, t_message.Get(), m_now + 1 + t_step * 0.01, nullptr);
        t_ids.push_back(uint32_t(i + 1));
        t_expected.push_back({t_step, i});
    };
    for (int i = 0; i < 2000; i++)
        t_add(i);
    // Every seventh goes again, which leaves room at the front; more follow.
    for (int i = 0; i < 2000; i += 7)
        m_screen.cancelmessageid(t_ids[size_t(i)]);
    for (int i = 2000; i < 2500; i++)
        t_add(i);
    std::vector<std::string> t_order;
    std::stable_sort(t_expected.begin(), t_expected.end(),
                     [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first < b.first; });
    for (const auto &t_entry : t_expected)
        if (t_entry.second >= 2000 || t_entry.second % 7 != 0)
            t_order.push_back("r:" + std::to_string(t_entry.first) + "/" + std::to_string(t_entry.second));
    for (int i = 0; i < 5000 && m_screen.getpendingcount() != 0; i++)
    {
        double t_now = m_now + 10, t_event = m_now + 100;
        m_screen.handlepending(t_now, t_event, true);
    }
    EXPECT_EQ(g_sent, t_order);
}

// A handler that queues messages while the queue is being sent: those due
// before records already queued come out before them, and those of equal
// times after them, however deep inside the queue their place lies.
class Requeuer : public TsObject
{
public:
    Requeuer(TsUIDC &p_screen, double p_base) : m_screen(p_screen), m_base(p_base) {}
    void timer(TsNameRef p_name, TsParameter *) override
    {
        std::string t_name = NameText(p_name);
        g_sent.push_back(t_name);
        if (t_name != "start")
            return;
        // Due at steps 3, 1.5 and 0.5 (before nearly everything queued),
        // then at step 100 (equal to the last record queued).
        const std::pair<const char *, double> t_more[] = {{"at3", 3}, {"at1.5", 1.5}, {"at0.5", 0.5}, {"at100", 100}};
        for (const auto &t_entry : t_more)
        {
            TsAutoNameRef t_message;
            ASSERT_TRUE(TsNameCreateWithCString(t_entry.first, t_message.Out()));
            m_screen.addmessage(this, t_message.Get(), m_base + t_entry.second * 0.01, nullptr);
        }
    }

private:
    TsUIDC &m_screen;
    double m_base;
};

TEST_F(PendingTest, MessagesQueuedByAHandlerTakeTheirPlaceInTime)
{
    Requeuer t_r(m_screen, m_now + 1);
    m_screen.addmessage(&t_r, TsNAME("start"), m_now + 1, nullptr);
    std::vector<std::string> t_expected{"start"};
    for (int i = 1; i <= 100; i++)
    {
        std::string t_name = "s" + std::to_string(i);
        TsAutoNameRef t_message;
        ASSERT_TRUE(TsNameCreateWithCString(t_name.c_str(), t_message.Out()));
        m_screen.addmessage(&t_r, t_message.Get(), m_now + 1 + i * 0.01, nullptr);
    }
    for (int i = 1; i <= 100; i++)
    {
        if (i == 1)
            t_expected.push_back("at0.5");
        t_expected.push_back("s" + std::to_string(i));
        if (i == 1)
            t_expected.push_back("at1.5");
        if (i == 3)
            t_expected.push_back("at3");
    }
    t_expected.push_back("at100");
    EXPECT_EQ(m_screen.getpendingcount(), 101u);
    for (int i = 0; i < 500 && m_screen.getpendingcount() != 0; i++)
    {
        double t_now = m_now + 10, t_event = m_now + 100;
        m_screen.handlepending(t_now, t_event, true);
    }
    EXPECT_EQ(g_sent, t_expected);
}

// The result's text.
std::string ResultText()
{
    TsValueRef t_value = Tsresult->getvalueref();
    if (t_value == nullptr || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<not text>";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TsStringConvertToUTF8(static_cast<TsStringRef>(t_value), t_utf8, t_count));
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

TEST_F(PendingTest, NumbersStartAtOneAndCancelByNumberOrObject)
{
    Recorder t_a("a"), t_b("b");
    TsVariable *t_saved = Tsresult;
    ASSERT_TRUE(TsVariable::create(Tsresult));
    // An object's own timer takes no number.
    m_screen.addtimer(&t_a, TsNAME("idle"), 5000);
    ASSERT_TRUE(m_screen.addusermessage(&t_a, TsNAME("one"), m_now, nullptr));
    EXPECT_EQ(ResultText(), "1");
    ASSERT_TRUE(m_screen.addusermessage(&t_b, TsNAME("two"), m_now, nullptr));
    EXPECT_EQ(ResultText(), "2");
    ASSERT_TRUE(m_screen.addusermessage(&t_a, TsNAME("three"), m_now, nullptr));
    ASSERT_TRUE(m_screen.addusermessage(&t_b, TsNAME("ONE"), m_now, nullptr));
    EXPECT_EQ(m_screen.getpendingcount(), 5u);

    // A number not queued changes nothing.
    m_screen.cancelmessageid(99);
    EXPECT_EQ(m_screen.getpendingcount(), 5u);
    m_screen.cancelmessageid(2);
    EXPECT_EQ(m_screen.getpendingcount(), 4u);
    // By name (in any letter case) only that object's go.
    m_screen.cancelmessageobject(&t_a, TsNAME("ONE"));
    EXPECT_EQ(m_screen.getpendingcount(), 3u);
    DrainAt(m_now);
    EXPECT_EQ(g_sent, (std::vector<std::string>{"a:three", "b:ONE"}));
    // The timer of the object is still there; cancelling by object ends it.
    m_screen.cancelmessageobject(&t_a);
    EXPECT_EQ(m_screen.getpendingcount(), 0u);
    delete Tsresult;
    Tsresult = t_saved;
}

// Whether the result is the text [p_text], read without allocating.
bool ResultIs(const std::string &p_text)
{
    TsValueRef t_value = Tsresult->getvalueref();
    if (t_value == nullptr || TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return false;
    TsStringRef t_string = static_cast<TsStringRef>(t_value);
    if (TsStringGetLength(t_string) != p_text.size())
        return false;
    for (uindex_t i = 0; i < p_text.size(); i++)
        if (TsStringGetCharAtIndex(t_string, i) != unichar_t(p_text[i]))
            return false;
    return true;
}

// A script's message that cannot be queued, because the queue cannot grow
// or its number cannot be put into the result, is refused: nothing is
// queued, no number is used up and the caller keeps its arguments. Forty
// messages make the queue grow several times, and the last ones, due
// before all the others, wait aside.
TEST_F(PendingTest, AMessageThatCannotBeQueuedIsRefusedAndTakesNoNumber)
{
    Recorder t_a("a");
    TsVariable *t_saved = Tsresult;
    ASSERT_TRUE(TsVariable::create(Tsresult));
    TsNameRef t_tick = TsNAME("tick");
    auto t_work = [&]() {
            TsUIDC t_screen;
            bool t_all_queued = true;
            uint32_t t_numbers = 0;
            for (int i = 0; i < 40; i++)
            {
                uindex_t t_before = t_screen.getpendingcount();
                TsParameter *t_param = new TsParameter;
                if (t_param == nullptr)
                {
                    t_all_queued = false; // the test's own allocation
                    continue;
                }
                double t_time = i < 36 ? m_now + i : m_now - i;
                if (!t_screen.addusermessage(&t_a, t_tick, t_time, t_param))
                {
                    delete t_param;
                    EXPECT_EQ(t_screen.getpendingcount(), t_before) << i;
                    t_all_queued = false;
                    continue;
                }
                EXPECT_EQ(t_screen.getpendingcount(), t_before + 1) << i;
                EXPECT_TRUE(ResultIs(std::to_string(++t_numbers))) << i;
            }
            // Whatever was queued is there, in order of time.
            EXPECT_EQ(t_screen.getpendingcount(), t_numbers);
            for (uindex_t i = 1; i < t_screen.getpendingcount(); i++)
                EXPECT_LE(t_screen.getpending(i - 1).time, t_screen.getpending(i).time) << i;
            return t_all_queued;
    };
    auto t_settle = [&]() { Tsresult->clear(); };
    // A first run makes what lasts (the names a queue record keeps).
    ASSERT_TRUE(t_work());
    t_settle();
    ts_test::SweepAllocationFailures("queueing script messages", true, t_work, t_settle);
    delete Tsresult;
    Tsresult = t_saved;
}

// A message queued for now with texts carries all of them, in their places,
// or is not queued at all: when an argument cannot be made the handler must
// not get the second text as its first. No number is used up by a message
// that was not queued, and a second text without a first goes nowhere.
TEST_F(PendingTest, AMessageForNowCarriesAllItsTextsOrIsNotQueued)
{
    Recorder t_a("a");
    TsNameRef t_name = TsNAME("errorDialog");
    TsAutoStringRef t_first, t_second;
    ASSERT_TRUE(TsStringCreateWithCString("first", t_first.Out()));
    ASSERT_TRUE(TsStringCreateWithCString("second", t_second.Out()));

    {
        TsUIDC t_screen;
        ASSERT_TRUE(t_screen.delaymessage(&t_a, t_name, nullptr, t_second));
        ASSERT_EQ(t_screen.getpendingcount(), 1u);
        EXPECT_EQ(t_screen.getpending(0).params, nullptr);
        EXPECT_EQ(t_screen.getpending(0).id, 1u);
        t_screen.cancelmessageobject(&t_a);
    }

    auto t_work = [&]() {
        TsUIDC t_screen;
        bool t_queued = t_screen.delaymessage(&t_a, t_name, t_first, t_second);
        if (!t_queued)
        {
            EXPECT_EQ(t_screen.getpendingcount(), 0u);
        }
        else
        {
            EXPECT_EQ(t_screen.getpendingcount(), 1u);
            const TsPendingMessage &t_entry = t_screen.getpending(0);
            EXPECT_EQ(t_entry.id, 1u);
            TsParameter *t_one = t_entry.params;
            EXPECT_NE(t_one, nullptr);
            if (t_one != nullptr)
            {
                EXPECT_EQ(t_one->getvalueref_argument(), static_cast<TsValueRef>(t_first));
                TsParameter *t_two = t_one->getnext();
                EXPECT_NE(t_two, nullptr);
                if (t_two != nullptr)
                {
                    EXPECT_EQ(t_two->getvalueref_argument(), static_cast<TsValueRef>(t_second));
                    EXPECT_EQ(t_two->getnext(), nullptr);
                }
            }
        }
        // The number the next message takes shows none was used up.
        Recorder t_b("b");
        uint32_t t_expected = t_queued ? 2u : 1u;
        if (t_screen.delaymessage(&t_b, t_name))
        {
            EXPECT_EQ(t_screen.getpending(t_screen.getpendingcount() - 1).id, t_expected);
        }
        t_screen.cancelmessageobject(&t_a);
        t_screen.cancelmessageobject(&t_b);
        return t_queued;
    };
    ASSERT_TRUE(t_work());
    ts_test::SweepAllocationFailures("queueing a message with two texts", false, t_work);
}

TEST_F(PendingTest, ATimerReplacesWhatWasQueuedUnderItsName)
{
    Recorder t_a("a");
    ASSERT_TRUE(m_screen.addusermessage(&t_a, TsNAME("blink"), m_now, nullptr));
    m_screen.addtimer(&t_a, TsNAME("blink"), 10);
    m_screen.addtimer(&t_a, TsNAME("Blink"), 20);
    ASSERT_EQ(m_screen.getpendingcount(), 1u);
    EXPECT_EQ(m_screen.getpending(0).id, 0u);
}

TEST_F(PendingTest, WithoutDispatchOnlyTimersGoAndIdleIsPutBack)
{
    Recorder t_a("a");
    TsidleRate = 200;
    // Due before both timers, whatever the clock read when they were queued.
    m_screen.addmessage(&t_a, TsNAME("script"), m_now - 1, nullptr);
    m_screen.addtimer(&t_a, TsNAME("idle"), 0);
    m_screen.addtimer(&t_a, TsNAME("blink"), 0);
    m_screen.addmessage(&t_a, TsNAME("soon"), m_now + 0.1, nullptr);
    m_screen.addmessage(&t_a, TsNAME("later"), m_now + 1, nullptr);

    // The first pass moves idle back and does not look again at the timer
    // that took its place; the next pass sends that.
    double t_clock = m_now + 0.01, t_event = m_now + 100;
    EXPECT_FALSE(m_screen.handlepending(t_clock, t_event, false));
    EXPECT_TRUE(g_sent.empty());
    EXPECT_TRUE(m_screen.handlepending(t_clock, t_event, false));
    EXPECT_EQ(g_sent, (std::vector<std::string>{"a:blink"}));
    // idle now sits behind what falls due within the idle rate.
    ASSERT_EQ(m_screen.getpendingcount(), 4u);
    EXPECT_EQ(NameText(m_screen.getpending(0).name), "script");
    EXPECT_EQ(NameText(m_screen.getpending(1).name), "soon");
    EXPECT_EQ(NameText(m_screen.getpending(2).name), "idle");
    EXPECT_NEAR(m_screen.getpending(2).time, m_now + 0.21, 1e-9);
    EXPECT_EQ(NameText(m_screen.getpending(3).name), "later");
    m_screen.cancelmessageobject(&t_a);
}

TEST_F(PendingTest, NothingGoesToAnObjectThatIsGone)
{
    Recorder *t_gone = new Recorder("gone");
    Recorder t_kept("kept");
    m_screen.addmessage(t_gone, TsNAME("never"), m_now, nullptr);
    m_screen.addmessage(&t_kept, TsNAME("sent"), m_now, nullptr);
    delete t_gone;
    DrainAt(m_now);
    EXPECT_EQ(g_sent, (std::vector<std::string>{"kept:sent"}));
    EXPECT_EQ(m_screen.getpendingcount(), 0u);
}

struct ActionLog
{
    TsUIDC *screen;
    _TsRunloopAction *self = nullptr;
    std::vector<int> *ran;
    int number;
};

void RunAction(void *p_context)
{
    ActionLog *t_log = static_cast<ActionLog *>(p_context);
    t_log->ran->push_back(t_log->number);
    // The second one removes itself while the list is walked.
    if (t_log->number == 2)
        t_log->screen->RemoveRunloopAction(t_log->self);
}

TEST_F(PendingTest, RunloopActionsRunNewestFirstAndMayRemoveThemselves)
{
    std::vector<int> t_ran;
    ActionLog t_one{&m_screen, nullptr, &t_ran, 1}, t_two{&m_screen, nullptr, &t_ran, 2};
    EXPECT_FALSE(m_screen.HasRunloopActions());
    ASSERT_TRUE(m_screen.AddRunloopAction(RunAction, &t_one, t_one.self));
    ASSERT_TRUE(m_screen.AddRunloopAction(RunAction, &t_two, t_two.self));
    m_screen.DoRunloopActions();
    m_screen.DoRunloopActions();
    EXPECT_EQ(t_ran, (std::vector<int>{2, 1, 1}));
    // An unknown handle is ignored; the one left goes with the screen.
    m_screen.RemoveRunloopAction(nullptr);
    EXPECT_TRUE(m_screen.HasRunloopActions());
}

} // namespace
