// The scrollbar's geometry and behaviour: thumb rectangles by look, style
// and range; the value rule; and the message sequences of presses on the
// arrows and the track, the repeat timer, thumb drags, middle clicks,
// keys and releases, watched through the scrollbar's message sender.

#include "controls/scrollbar.h"

#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "startup/interface_globals.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using controls_test::Str;

// These three numbers are only ever written to Tslook, to choose the look a case computes its
// geometry under.
constexpr uint16_t kMotif = 2;
constexpr uint16_t kMacintosh = 4;
constexpr uint16_t kWindows95 = 5;

// Holds one entry per delivered message: its name, a space and its argument, as in
// "scrollbarLineInc 31". It sits at file scope because Record gets no pointer to the fixture.
std::vector<std::string> s_log;
// The status each message's delivery answers; handled when not listed.
std::map<std::string, Exec_stat> s_answers;

// Takes the place of TsScrollbar::send. It logs before it answers, so a message answered ES_PASS
// or ES_NOT_HANDLED still shows up in the expected sequences. The answer is looked up by name
// alone and applies to each delivery until a test changes it.
Exec_stat Record(TsObject *, TsNameRef p_message, TsStringRef p_argument)
{
    std::string t_name = ts_test::Text(TsNameGetString(p_message));
    s_log.push_back(t_name + " " + ts_test::Text(p_argument));
    // Using find rather than the index operator keeps unlisted names out of the map and lets them
    // fall through to ES_NORMAL.
    auto t_answer = s_answers.find(t_name);
    return t_answer != s_answers.end() ? t_answer->second : ES_NORMAL;
}

// The scrollbar reads global state: the sender, the look, the thumb setting, the tracking mode,
// and the button and modifier states. The fixture saves and restores the first three and sets the
// others to fixed values, so no test inherits a half-finished press.
class ScrollbarTrackingTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_send = TsScrollbar::send;
        TsScrollbar::send = Record;
        m_look = Tslook;
        m_proportional = Tsproportionalthumbs;
        s_log.clear();
        s_answers.clear();
        TsScrollbar::mode = kTsScrollbarModeNone;
        // The button counts as held from the start, because a repeat step that finds it up ends
        // the press instead of stepping.
        Tsbuttonstate = 1;
        Tsmodifierstate = 0;
    }
    void TearDown() override
    {
        TsScrollbar::send = m_send;
        Tslook = m_look;
        Tsproportionalthumbs = m_proportional;
        Tsbuttonstate = 0;
        Tsmodifierstate = 0;
        TsScrollbar::mode = kTsScrollbarModeNone;
        // Each scrollbar must be fully closed before it is destroyed. A test may already have
        // closed its own, so the loop goes by the open count. The sender has been put back by now,
        // so nothing sent here reaches s_log.
        for (TsScrollbar *t_scrollbar : m_made)
        {
            while (t_scrollbar->getopencount() != 0)
                t_scrollbar->close();
            t_scrollbar->destroy();
        }
        ControlsTest::TearDown();
    }

    // An open, shown scrollbar of [p_rect] without border, in the range
    // [p_start]..[p_end] with a thumb of [p_size] and steps of 1 and 10.
    TsScrollbar *Make(TsRectangle p_rect, double p_start = 0, double p_end = 100, double p_size = 10)
    {
        TsScrollbar *t_scrollbar = new TsScrollbar;
        // Recorded at once, so that TearDown still destroys the scrollbar when a later assertion
        // leaves the test early.
        m_made.push_back(t_scrollbar);
        t_scrollbar->setflag(true, kTsObjectFlagVisible);
        // Without a border the thumb and arrows are measured from the edges of the rectangle
        // itself, which the expected coordinates rely on.
        t_scrollbar->setflag(false, kTsObjectFlagShowBorder | kTsObjectFlagTraversalOn);
        t_scrollbar->setrect(p_rect);
        // The direction is set from the shape; a square bar would count as vertical.
        t_scrollbar->setflag(p_rect.width > p_rect.height, kTsScrollbarFlagHorizontal);
        t_scrollbar->reset();
        // The value is 0 and the line step 1. The start of the range is not among these arguments
        // and has to be set separately below.
        t_scrollbar->setthumb(0, p_size, 1, p_end);
        TsExecContext ctxt;
        char t_start[32];
        // The setter takes the start as text. %g keeps six significant digits, which is enough for
        // 100 but would round a seven-digit start.
        snprintf(t_start, sizeof(t_start), "%g", p_start);
        if (p_start != 0)
            t_scrollbar->SetStartValue(ctxt, Str(t_start));
        t_scrollbar->SetPageInc(ctxt, 10);
        t_scrollbar->SetLineInc(ctxt, 1);
        t_scrollbar->open();
        // Drops whatever the setup sent, so a log begins with the test's own actions. A second
        // Make therefore also wipes the messages of the first scrollbar.
        s_log.clear();
        return t_scrollbar;
    }

    std::vector<TsScrollbar *> m_made;
    TsScrollbar::SendFunction m_send;
    uint16_t m_look;
    bool m_proportional;
};

std::string Rect(const TsRectangle &p_rect)
{
    return std::to_string(p_rect.x) + "," + std::to_string(p_rect.y) + "," + std::to_string(p_rect.width) + "," +
           std::to_string(p_rect.height);
}
} // namespace

TEST_F(ScrollbarTrackingTest, ThumbRectanglesByLookStyleAndRange)
{
    struct Case
    {
        const char *what;
        uint16_t look;
        bool proportional;
        // A scale has no arrows, so its thumb travels the whole length less its own: for Motif 200
        // - 30 = 170 pixels, and half the range lands on 85.
        TsScrollbarStyle style;
        TsRectangle rect;
        // Both are in units of the range, not pixels. A size of 8192 takes 161 x 8192 / 65535 =
        // 20.1, cut to 20 pixels. The value 57343 is the end less that size, and 161 x 57343 /
        // 65535 = 140.9 puts the thumb at 20 + 140 = 160.
        double size, value;
        // Written as x,y,width,height. A size of 100 would come to a quarter of a pixel, so a
        // least length applies: 8, or 20 under the Macintosh look. A bar 60 long leaves only 21
        // pixels between its arrows and gets an empty rectangle.
        const char *thumb;
    };
    // The default range 0..65535; arrows are squares of the bar's
    // thickness (20), the track 200 + 1 - 40 = 161 long.
    const Case kCases[] = {
        {"start", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 8192, 0, "20,0,20,20"},
        {"end", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 8192, 57343, "160,0,20,20"},
        {"tiny thumb at start", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 100, 0, "20,0,8,20"},
        {"tiny thumb at end", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 100, 65435, "172,0,8,20"},
        {"tiny thumb, Macintosh", kMacintosh, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 100, 0, "20,0,20,20"},
        {"whole range", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 65535, 0, "20,0,160,20"},
        {"fixed thumb", kMotif, false, kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, 8192, 57343, "163,0,17,20"},
        {"too short", kMotif, true, kTsScrollbarStyleScrollbar, {0, 0, 60, 20}, 8192, 0, "0,0,0,0"},
        {"vertical", kMotif, true, kTsScrollbarStyleScrollbar, {5, 10, 20, 200}, 8192, 0, "5,30,20,20"},
        {"vertical scale", kMotif, true, kTsScrollbarStyleScale, {0, 0, 20, 130}, 0, 65535, "0,100,20,30"},
        {"Motif scale", kMotif, true, kTsScrollbarStyleScale, {0, 0, 200, 20}, 0, 32767.5, "85,0,30,20"},
        {"Windows scale", kWindows95, true, kTsScrollbarStyleScale, {0, 0, 200, 20}, 0, 65535, "192,0,8,14"},
        {"Macintosh scale", kMacintosh, true, kTsScrollbarStyleScale, {0, 0, 200, 20}, 0, 65535, "181,0,15,16"},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Both globals are set for every case and before Make, since they outlast a case and the
        // thumb's size depends on them.
        Tslook = c.look;
        Tsproportionalthumbs = c.proportional;
        TsScrollbar *t_scrollbar = Make(c.rect, 0, 65535, c.size);
        TsExecContext ctxt;
        t_scrollbar->SetStyle(ctxt, int32_t(c.style));
        // The value is passed in rather than stored, so the scrollbar's own value stays at 0 and
        // no message is involved.
        EXPECT_EQ(Rect(t_scrollbar->compute_thumb(c.value)), c.thumb);
    }
}

TEST_F(ScrollbarTrackingTest, ValuesAreHeldInsideTheRange)
{
    // Only the scrollbar style keeps room for the thumb: in 0..100 with size 20, 95 becomes 80,
    // while a scale keeps 95. In a reversed range the room is kept at the low end, so in 100..0 a
    // value of -10 becomes 20.
    struct Case
    {
        double start, end, size;
        TsScrollbarStyle style;
        double value, expected;
    };
    const Case kCases[] = {
        {0, 100, 20, kTsScrollbarStyleScrollbar, 95, 80},  {0, 100, 20, kTsScrollbarStyleScrollbar, -5, 0},
        {0, 100, 20, kTsScrollbarStyleScale, 95, 95},      {0, 100, 20, kTsScrollbarStyleProgress, 120, 100},
        {100, 0, 20, kTsScrollbarStyleScrollbar, 90, 90},  {100, 0, 20, kTsScrollbarStyleScrollbar, 150, 100},
        {100, 0, 20, kTsScrollbarStyleScrollbar, -10, 20}, {0, 50, 80, kTsScrollbarStyleScrollbar, 10, 0},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " size " << c.size << " to " << c.value);
        TsScrollbar *t_scrollbar = Make({0, 0, 200, 20}, c.start, c.end, c.size);
        TsExecContext ctxt;
        t_scrollbar->SetStyle(ctxt, int32_t(c.style));
        t_scrollbar->update(c.value, TsM_scrollbar_drag);
        EXPECT_EQ(t_scrollbar->getthumbpos(), c.expected);
        // Matters for the last case: a thumb of 80 in a range of 50 is cut to the range, which
        // leaves 0 as the only possible value.
        EXPECT_LE(t_scrollbar->getthumbsize(), std::abs(c.end - c.start));
    }
}

TEST_F(ScrollbarTrackingTest, UpdatesReportOnlyChangesAndPassedMessagesBecomeDrags)
{
    TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
    t_scrollbar->update(30, TsM_scrollbar_page_inc);
    // The value is already 30, so this call must add nothing; the log below holds a single
    // scrollbarPageInc.
    t_scrollbar->update(30, TsM_scrollbar_page_inc);
    // Passed and unhandled messages are treated alike: each is followed by a scrollbarDrag with
    // the same value, so a script that handles only drags still learns of the step.
    s_answers["scrollbarLineInc"] = ES_PASS;
    t_scrollbar->update(31, TsM_scrollbar_line_inc);
    s_answers["scrollbarLineInc"] = ES_NOT_HANDLED;
    t_scrollbar->update(32, TsM_scrollbar_line_inc);
    // An unhandled drag has nothing further to fall back on, so scrollbarDrag 33 must appear once
    // and not twice.
    s_answers["scrollbarDrag"] = ES_NOT_HANDLED;
    t_scrollbar->update(33, TsM_scrollbar_drag);
    EXPECT_EQ(s_log, (std::vector<std::string>{"scrollbarPageInc 30", "scrollbarLineInc 31", "scrollbarDrag 31",
                                               "scrollbarLineInc 32", "scrollbarDrag 32", "scrollbarDrag 33"}));
    // A closed scrollbar, or a hidden one, changes its value silently.
    s_log.clear();
    t_scrollbar->setflag(false, kTsObjectFlagVisible);
    t_scrollbar->update(40, TsM_scrollbar_drag);
    // Shown again before it is closed, so that the next update is silent because of the closing
    // alone.
    t_scrollbar->setflag(true, kTsObjectFlagVisible);
    t_scrollbar->close();
    t_scrollbar->update(50, TsM_scrollbar_drag);
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(t_scrollbar->getthumbpos(), 50);
}

TEST_F(ScrollbarTrackingTest, PressSequences)
{
    struct Case
    {
        const char *what;
        double start_value;
        int16_t x;
        uint16_t modifiers;
        // Timer steps after the press. The press itself takes the first step, so 2 repeats give
        // three messages.
        int repeats;
        std::vector<std::string> log;
    };
    // A horizontal bar 200 x 20 over 0..100 with a thumb of 10, steps 1
    // and 10; its arrows end at 19 and begin at 181, the thumb at value v
    // starts at 20 + (int)(v x 1.61) and is 16 long.
    const Case kCases[] = {
        // The decrement arrow at the start keeps reporting its unchanged value.
        {"line decrement at the start", 0, 5, 0, 2,
         {"mouseDown 1", "scrollbarLineDec 0", "scrollbarLineDec 0", "scrollbarLineDec 0", "mouseUp 1"}},
        {"line increment", 0, 195, 0, 2,
         {"mouseDown 1", "scrollbarLineInc 1", "scrollbarLineInc 2", "scrollbarLineInc 3", "mouseUp 1"}},
        {"shift on the decrement arrow", 50, 5, kTsModifierShift, 0,
         {"mouseDown 1", "scrollbarBeginning 0", "mouseUp 1"}},
        {"shift on the increment arrow", 50, 195, kTsModifierShift, 0,
         {"mouseDown 1", "scrollbarEnd 90", "mouseUp 1"}},
        // Pages of 10 - 1 until the thumb has passed the pointer at 150.
        {"page increment", 0, 150, 0, 12,
         {"mouseDown 1", "scrollbarPageInc 9", "scrollbarPageInc 18", "scrollbarPageInc 27", "scrollbarPageInc 36",
          "scrollbarPageInc 45", "scrollbarPageInc 54", "scrollbarPageInc 63", "scrollbarPageInc 72",
          "scrollbarPageInc 81", "scrollbarPageInc 90", "mouseUp 1"}},
        // The thumb of 50 spans 100..116; paging back stops after the
        // thumb of 14 (42..58) has passed the pointer at 60.
        {"page decrement", 50, 60, 0, 4,
         {"mouseDown 1", "scrollbarPageDec 41", "scrollbarPageDec 32", "scrollbarPageDec 23", "scrollbarPageDec 14",
          "mouseUp 1"}},
        {"on the thumb", 0, 25, 0, 2, {"mouseDown 1", "mouseUp 1"}},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        // The thumb's pixels depend on the look, and the positions worked out above hold for this
        // one.
        Tslook = kMotif;
        TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
        // Sends a scrollbarDrag of its own when the start value is not 0, hence the clearing that
        // follows.
        t_scrollbar->update(c.start_value, TsM_scrollbar_drag);
        s_log.clear();
        Tsmodifierstate = c.modifiers;
        // mdown is given only the button, so the pointer has to be placed first.
        t_scrollbar->setlastmouse(c.x, 10);
        ASSERT_TRUE(t_scrollbar->mdown(1));
        // Calling the timer directly takes the repeats without waiting. Some cases ask for more
        // than can act: paging up reaches 90 after the press and 9 repeats, and the other 3 must
        // send nothing.
        for (int i = 0; i < c.repeats; i++)
            t_scrollbar->timer(TsM_internal2, nullptr);
        ASSERT_TRUE(t_scrollbar->mup(1, false));
        EXPECT_EQ(s_log, c.log);
        // The mode is shared by all scrollbars, so one left set would carry over into the next
        // case.
        EXPECT_EQ(TsScrollbar::mode, kTsScrollbarModeNone);
        EXPECT_EQ(t_scrollbar->getstate(kTsObjectStatePressed | kTsScrollbarStateDragging), 0u);
    }
}

TEST_F(ScrollbarTrackingTest, PressesThatAreRefusedOrEndedByTheTimer)
{
    TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
    t_scrollbar->setlastmouse(195, 10);
    ASSERT_TRUE(t_scrollbar->mdown(1));
    // A second press while one is in progress is refused.
    EXPECT_FALSE(t_scrollbar->mdown(1));
    // The button is no longer down: the next step ends the press.
    Tsbuttonstate = 0;
    t_scrollbar->timer(TsM_internal2, nullptr);
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 1", "scrollbarLineInc 1", "mouseUp 1"}));
    // The timer has already sent mouseUp, so the later release is turned down and the script does
    // not get the message twice.
    EXPECT_FALSE(t_scrollbar->mup(1, false));
    // A release away from the control is a mouseRelease; a progress bar
    // takes no press beyond its mouseDown.
    s_log.clear();
    Tsbuttonstate = 1;
    TsExecContext ctxt;
    t_scrollbar->SetStyle(ctxt, kTsScrollbarStyleProgress);
    t_scrollbar->setlastmouse(100, 10);
    EXPECT_FALSE(t_scrollbar->mdown(1));
    // Past the right edge at 200, which turns the release into mouseRelease. It is still accepted
    // although mdown returned false.
    t_scrollbar->setlastmouse(300, 10);
    EXPECT_TRUE(t_scrollbar->mup(1, false));
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 1", "mouseRelease 1"}));
}

TEST_F(ScrollbarTrackingTest, ThumbDragsFollowThePointer)
{
    // The thumb of 0 spans 20..36, that of 90 starts at 164: its centre
    // runs from 28 over 144 pixels for the values 0 to 90.
    TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
    // Three pixels left of the thumb's centre. The press must not pull the centre to the pointer,
    // so no drag is logged until the pointer moves.
    t_scrollbar->setlastmouse(25, 10);
    ASSERT_TRUE(t_scrollbar->mdown(1));
    EXPECT_NE(t_scrollbar->getstate(kTsScrollbarStateDragging), 0u);
    EXPECT_TRUE(t_scrollbar->mfocus(57, 12));   // 32 pixels on: 90 x 32 / 144
    EXPECT_TRUE(t_scrollbar->mfocus(500, 12));  // held at the end
    EXPECT_TRUE(t_scrollbar->mfocus(-300, 12)); // and at the start
    // The distance counts from the press at 25, not from the last move: 97 - 25 = 72, and 90 x 72
    // / 144 = 45. Overshooting both ends before this leaves no error behind.
    EXPECT_TRUE(t_scrollbar->mfocus(97, 0));    // 72 pixels on
    ASSERT_TRUE(t_scrollbar->mup(1, false));
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 1", "scrollbarDrag 20", "scrollbarDrag 90", "scrollbarDrag 0",
                                               "scrollbarDrag 45", "mouseUp 1"}));
    EXPECT_EQ(t_scrollbar->getstate(kTsScrollbarStateDragging), 0u);
}

TEST_F(ScrollbarTrackingTest, MiddleClicksJumpUnlessTheScriptTakesThem)
{
    // The thumb's centre goes under the pointer at 100: -5 + 100 x (100 -
    // 19) / (200 - 38).
    TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
    t_scrollbar->setlastmouse(100, 10);
    ASSERT_TRUE(t_scrollbar->mdown(2));
    ASSERT_TRUE(t_scrollbar->mup(2, false));
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 2", "mouseUp 2"}));
    s_log.clear();
    // In the first click the default answer counted as handled and suppressed the jump. Now the
    // script declines, so the click moves the thumb and starts a drag.
    s_answers["mouseDown"] = ES_NOT_HANDLED;
    ASSERT_TRUE(t_scrollbar->mdown(2));
    EXPECT_NE(t_scrollbar->getstate(kTsScrollbarStateDragging), 0u);
    ASSERT_TRUE(t_scrollbar->mup(2, false));
    // 100 x 81 / 162 = 50, less half the thumb of 10, gives 45. The jump is reported as a drag
    // between mouseDown and mouseUp.
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 2", "scrollbarDrag 45", "mouseUp 2"}));
    EXPECT_EQ(t_scrollbar->getstate(kTsScrollbarStateDragging), 0u);
}

TEST_F(ScrollbarTrackingTest, KeysStepAndThenSendMouseUp)
{
    struct Case
    {
        uint32_t key;
        const char *message;
    };
    // Starting from 50, a page key moves by the full 10, unlike a press on the track, which moves
    // by 10 - 1. The end is 90 because the thumb of 10 must fit.
    const Case kCases[] = {
        {0xFF53, "scrollbarLineInc 51"}, {0xFF54, "scrollbarLineInc 51"}, {0xFF51, "scrollbarLineDec 49"},
        {0xFF52, "scrollbarLineDec 49"}, {0xFF55, "scrollbarPageDec 40"}, {0xFF56, "scrollbarPageInc 60"},
        {0xFF50, "scrollbarBeginning 0"}, {0xFF57, "scrollbarEnd 90"},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.message);
        TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
        t_scrollbar->update(50, TsM_scrollbar_drag);
        s_log.clear();
        EXPECT_TRUE(t_scrollbar->kdown(Str(""), c.key));
        // A key press sends no mouseDown, yet its single step is closed by a mouseUp for button 1.
        EXPECT_EQ(s_log, (std::vector<std::string>{c.message, "mouseUp 1"}));
    }
    TsScrollbar *t_scrollbar = Make({0, 0, 200, 20});
    // A plain character is not a stepping key: it is reported as not taken and sends nothing.
    EXPECT_FALSE(t_scrollbar->kdown(Str("a"), 'a'));
    EXPECT_TRUE(s_log.empty());
}

TEST_F(ScrollbarTrackingTest, WidgetTypesFollowStyleAndProportions)
{
    struct Case
    {
        TsScrollbarStyle style;
        TsRectangle rect;
        uint32_t type;
    };
    // Small depends on thickness in either direction, as with 9, and also on proportion: a bar 20
    // thick is small at 50 long, two and a half times its thickness, and ordinary at 60, three
    // times.
    const Case kCases[] = {
        {kTsScrollbarStyleProgress, {0, 0, 200, 20}, kTsScrollbarWidgetProgressBar},
        {kTsScrollbarStyleScale, {0, 0, 200, 20}, kTsScrollbarWidgetSlider},
        {kTsScrollbarStyleScrollbar, {0, 0, 200, 20}, kTsScrollbarWidgetScrollbar},
        {kTsScrollbarStyleScrollbar, {0, 0, 200, 9}, kTsScrollbarWidgetSmallScrollbar},
        {kTsScrollbarStyleScrollbar, {0, 0, 20, 50}, kTsScrollbarWidgetSmallScrollbar},
        {kTsScrollbarStyleScrollbar, {0, 0, 20, 60}, kTsScrollbarWidgetScrollbar},
        {kTsScrollbarStyleScrollbar, {0, 0, 9, 200}, kTsScrollbarWidgetSmallScrollbar},
    };
    for (const Case &c : kCases)
    {
        TsScrollbar *t_scrollbar = Make(c.rect);
        TsExecContext ctxt;
        t_scrollbar->SetStyle(ctxt, int32_t(c.style));
        // Several cases share a style, so the rectangle is printed to tell which one failed.
        EXPECT_EQ(t_scrollbar->getwidgetthemetype(), c.type) << Rect(c.rect);
    }
}
