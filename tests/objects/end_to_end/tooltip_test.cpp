// The tooltip: when its timers are asked for, when it opens and closes, and
// its size from the lines of the tip.

#include "../stack_support.h"

#include "graphics/graphics.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/tooltip.h"

using namespace stack_test;

namespace
{
// The timers asked for ("internal 500") and the cancellations ("cancel").
std::vector<std::string> &Timers()
{
    // A function-local static is built on first use, and the hooks below are plain functions that
    // carry no state of their own, so the log has to live where they and the tests can both reach
    // it.
    static std::vector<std::string> s_timers;
    return s_timers;
}

void RecordTimer(TsObject *, TsNameRef p_name, uint32_t p_delay)
{
    Timers().push_back(TextOf(TsNameGetString(p_name)) + " " + std::to_string(p_delay));
}

void RecordCancel(TsObject *, TsNameRef)
{
    Timers().push_back("cancel");
}
} // namespace

class TooltipTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_saved = Tsobjectinputhooks;
        Tsobjectinputhooks.addtimer = RecordTimer;
        Tsobjectinputhooks.cancelmessages = RecordCancel;
        // The setting takes a pointer, not a number, so a test can change m_delay after SetUp and
        // the tooltip still sees it.
        Tsobjectinputsettings.tooltip_delay = &m_delay;
        TsTooltipCreate();
        // Drops whatever creating the tooltip recorded, so each test starts from an empty log.
        Timers().clear();
        Tsfocusedstackptr = m_stack;
    }
    void TearDown() override
    {
        // The tooltip goes while the recording hooks are still in place. The settings pointer is
        // cleared afterwards because m_delay dies with the fixture.
        TsTooltipDestroy();
        Tsobjectinputhooks = m_saved;
        Tsobjectinputsettings.tooltip_delay = nullptr;
        Tsfocusedstackptr = nullptr;
        StackFixture::TearDown();
    }
    static void SetTip(const char *p_tip)
    {
        TsStringRef t_tip = Text(p_tip);
        Tstooltip->settip(t_tip);
        // Gives up the test's own reference; the tip is read back later through gettip, so the
        // tooltip can't depend on this one.
        TsValueRelease(t_tip);
    }

    TsObjectInputHooks m_saved = {};
    uint16_t m_delay = 500;
};

TEST_F(TooltipTest, ATipOpensAfterTheDelayAndClosesAfterTheTime)
{
    // No tip: a move arms nothing.
    Tstooltip->mousemove(10, 20, m_cards[0]);
    EXPECT_EQ(Timers(), (std::vector<std::string>{"cancel"}));

    Timers().clear();
    SetTip("Save the file");
    // Setting a tip arms the opening by itself with no cancel before it, whereas a move cancels
    // first and then arms again.
    EXPECT_EQ(Timers(), (std::vector<std::string>{"internal 500"}));
    Timers().clear();
    Tstooltip->mousemove(10, 20, m_cards[0]);
    EXPECT_EQ(Timers(), (std::vector<std::string>{"cancel", "internal 500"}));

    // RecordTimer only logs the request, so nothing fires by itself; the test delivers the message
    // by hand.
    Tstooltip->timer(TsM_internal, nullptr);
    EXPECT_EQ(Tstooltip->getopencount(), 1u);
    EXPECT_TRUE(Tstooltip->isshown());
    EXPECT_EQ(Tstooltip->getmode(), kTsStackModeTooltip);

    // While it shows, a move arms its closing.
    Timers().clear();
    Tstooltip->mousemove(11, 20, m_cards[0]);
    // The closing uses its own message and a time of 5000, independent of the opening delay in
    // m_delay.
    EXPECT_EQ(Timers(), (std::vector<std::string>{"cancel", "internal2 5000"}));
    Tstooltip->timer(TsM_internal2, nullptr);
    EXPECT_EQ(Tstooltip->getopencount(), 0u);
}

TEST_F(TooltipTest, ANewTipWhileOneShowsReopensAtOnce)
{
    SetTip("one");
    Tstooltip->mousemove(10, 20, m_cards[0]);
    Tstooltip->timer(TsM_internal, nullptr);
    ASSERT_EQ(Tstooltip->getopencount(), 1u);
    Timers().clear();
    SetTip("two\nlines");
    // The count stays at 1: the new tip takes the place of the old one and doesn't open on top of
    // it.
    EXPECT_EQ(Tstooltip->getopencount(), 1u);
    EXPECT_EQ(TextOf(Tstooltip->gettip()), "two\nlines");
    // No timer: it opened again at once.
    EXPECT_TRUE(Timers().empty() || Timers() == (std::vector<std::string>{"cancel"}));

    // The same tip again changes nothing; an empty one clears it.
    Timers().clear();
    SetTip("two\nlines");
    EXPECT_TRUE(Timers().empty());
    SetTip("");
    EXPECT_EQ(Tstooltip->getopencount(), 0u);
    EXPECT_TRUE(TsStringIsEmpty(Tstooltip->gettip()));
}

TEST_F(TooltipTest, ADelayOfZeroNeverOpensATipByItself)
{
    m_delay = 0;
    SetTip("never");
    Tstooltip->mousemove(10, 20, m_cards[0]);
    EXPECT_EQ(Timers(), (std::vector<std::string>{"cancel"}));
}

TEST_F(TooltipTest, TipsDoNotShowOverAWindowThatIsNotFocusedUnlessAPalette)
{
    Tsfocusedstackptr = nullptr;
    SetTip("hidden");
    Tstooltip->mousemove(10, 20, m_cards[0]);
    Tstooltip->opentip();
    EXPECT_EQ(Tstooltip->getopencount(), 0u);
    m_stack->setmode(kTsStackModePalette);
    // No new move is needed: the refused attempt above left both the tip and the card in place, so
    // only the stack's mode decides.
    Tstooltip->opentip();
    EXPECT_EQ(Tstooltip->getopencount(), 1u);
    m_stack->setmode(0);
}

TEST_F(TooltipTest, ATipIsAsHighAsItsLinesAndAsWideAsTheWidestPlusEight)
{
    ASSERT_TRUE(TsGraphicsInitialize());
    // The font libraries' configuration is dropped again at the end.
    struct Finalize
    {
        // A destructor also runs when GTEST_SKIP or a failed ASSERT returns early. It is declared
        // after the initialization check, so a failed start isn't finalized.
        ~Finalize() { TsGraphicsFinalize(); }
    } t_finalize;
    double t_width_a = 0, t_width_b = 0, t_ascent = 0, t_descent = 0;
    bool t_measured = TsGMeasureTextInFamily("short", Tsttfont, Tsttsize, false, false, t_width_a, t_ascent, t_descent) &&
                      TsGMeasureTextInFamily("a longer line", Tsttfont, Tsttsize, false, false, t_width_b, t_ascent,
                                             t_descent);
    if (!t_measured)
        GTEST_SKIP() << "no font measures here";
    SetTip("short\na longer line\nx");
    Tstooltip->mousemove(10, 20, m_cards[0]);
    Tstooltip->opentip();
    // Ascent and descent are rounded one by one, not as a sum: 11.6 and 3.2 give 12 + 3 + 3 = 18 a
    // line, so 54 for three lines. Both measurements use one font and size, so the second call may
    // overwrite the first's ascent and descent.
    int32_t t_line = int32_t(t_ascent + 0.5) + int32_t(t_descent + 0.5) + 3;
    EXPECT_EQ(Tstooltip->getrect().height, 3 * t_line);
    EXPECT_EQ(Tstooltip->getrect().width, int32_t(t_width_b + 0.5) + 8);
}

TEST_F(TooltipTest, AGoingCardIsForgotten)
{
    SetTip("tip");
    Tstooltip->mousemove(10, 20, m_cards[0]);
    Tstooltip->clearmatch(m_cards[1]);
    EXPECT_EQ(Tstooltip->getcard(), m_cards[0]);
    Tstooltip->clearmatch(m_cards[0]);
    EXPECT_EQ(Tstooltip->getcard(), nullptr);
    // The tip's text is still set here; without a card to belong to it doesn't open.
    Tstooltip->opentip();
    EXPECT_EQ(Tstooltip->getopencount(), 0u);
}
