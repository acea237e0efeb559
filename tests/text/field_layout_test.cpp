// A field's layout and scrolling: text heights at a fixed line height,
// vScroll and hScroll against their limits with the top, focused and
// first y following, scrollbars placed and given thumbs, the thumbs read
// back, and the pointer on the field's own scrollbars.

#include "field_view_support.h"

using namespace field_view_test;

namespace
{

class FieldLayoutTest : public FieldViewTest
{
};

TEST_F(FieldLayoutTest, TextHeightIsTheSumOfParagraphHeightsAtTheFixedLineHeight)
{
    struct Case
    {
        std::vector<std::u16string> lines;
        int32_t height;
    } t_cases[] = {
        {{u"one"}, 16},
        {Lines(10), 160},
        // A vertical tab breaks a line inside its paragraph.
        {{u"a\vb", u"c"}, 48},
        {{u"", u"", u""}, 48},
    };
    for (const Case &c : t_cases)
    {
        m_field->Show(c.lines, m_font);
        m_field->do_recompute(true);
        EXPECT_EQ(m_field->getfixedheight(), 16);
        EXPECT_EQ(m_field->gettextheight_laid(), c.height) << c.lines.size() << " paragraphs";
        // The line ascent is the fixed height less the largest descent.
        EXPECT_EQ(m_field->getlineascent() + m_field->getlinedescent(), 16);
        m_field->Hide();
    }
}

TEST_F(FieldLayoutTest, ClosedFieldDoesNotLayOut)
{
    m_field->Show(Lines(3), m_font);
    m_field->Hide();
    m_field->do_recompute(true);
    EXPECT_EQ(m_field->gettextheight_laid(), 0);
}

TEST_F(FieldLayoutTest, VScrollStopsAtItsLimitAndMovesTheTops)
{
    Show(Lines(10));
    // Limit: 8 + 160 + 8 - 12 - 96 (the frame inside the shown border).
    struct Step
    {
        int32_t delta, scroll;
    } t_steps[] = {{1000, 68}, {-30, 38}, {0, 38}, {-100, 0}, {-5, 0}, {68, 68}};
    int32_t t_old = 0;
    for (const Step &s : t_steps)
    {
        m_field->vscroll(s.delta, false);
        EXPECT_EQ(m_field->gettexty(), s.scroll) << "by " << s.delta;
        // The three tops move by the negative of the change.
        EXPECT_EQ(m_field->TopY(), 8 - s.scroll);
        EXPECT_EQ(m_field->FocusedY(), 8 - s.scroll);
        EXPECT_EQ(m_field->FirstY(), 8 - s.scroll);
        t_old = s.scroll;
    }
    (void)t_old;
}

TEST_F(FieldLayoutTest, VScrollLimitsByBorderAndTextHeight)
{
    struct Case
    {
        int lines;
        bool show_border;
        int32_t limit;
    } t_cases[] = {
        {10, true, 68},  // 164 - 96
        {10, false, 64}, // the unshown border of 2 widens the scrolled area to 100
        {3, true, 0},    // 8 + 48 + 8 - 12 - 96 is negative: no scrolling
        {7, true, 20},   // 8 + 112 + 8 - 12 - 96
    };
    for (const Case &c : t_cases)
    {
        m_field->setflag(c.show_border, kTsObjectFlagShowBorder);
        Show(Lines(c.lines));
        m_field->vscroll(10000, false);
        EXPECT_EQ(m_field->gettexty(), c.limit) << c.lines << " lines, border " << c.show_border;
        m_field->vscroll(-10000, false);
        m_field->Hide();
    }
}

TEST_F(FieldLayoutTest, HScrollNeedsTextWiderThanTheFrame)
{
    Show(Lines(3));
    // Narrow text: no horizontal scrolling at all.
    m_field->hscroll(50, false);
    EXPECT_EQ(m_field->gettextx(), 0);
    m_field->Hide();

    // A long line that does not wrap.
    m_field->setflag(true, kTsFieldFlagDontWrapBit);
    Show({u"a line of text that is much wider than the field it is shown in, by far"});
    int32_t t_width = m_field->gettextwidth();
    ASSERT_GT(t_width, 196);
    // Limit: 8 + 8 + text width - 4 - 196.
    int32_t t_limit = 8 + 8 + t_width - 4 - 196;
    m_field->hscroll(100000, false);
    EXPECT_EQ(m_field->gettextx(), t_limit);
    m_field->hscroll(-25, false);
    EXPECT_EQ(m_field->gettextx(), t_limit - 25);
    m_field->hscroll(-100000, false);
    EXPECT_EQ(m_field->gettextx(), 0);
}

TEST_F(FieldLayoutTest, ScrollbarsArePlacedAndGivenThumbs)
{
    // A vertical bar 16 wide in a field whose scrollbar width is 20: the
    // width follows the bar.
    m_field->SetScrollbarWidth(20);
    TsControl *t_bar = m_field->AddBar(true, TsRectangle{0, 0, 16, 100});
    Show(Lines(10));
    Bars().calls.clear();
    m_field->setsbrects();
    EXPECT_EQ(m_field->getscrollbarwidth(), 16);
    // Along the right side of the rectangle inside the border less 1.
    EXPECT_EQ(RecordingContext::Rect(t_bar->getrect()), "183,1 16x98");
    // The frame is 196 - 16 + 1 wide; the thumb: content 8 + 160 + 8 - 12,
    // frame height 96, line step the line height.
    EXPECT_EQ(RecordingContext::Rect(m_field->getfrect()), "2,2 181x96");
    EXPECT_EQ(Bars().calls, (std::vector<std::string>{"v border 2", "v setthumb 0 96 16 164"}));

    // Scrolling and a reset with moves only.
    m_field->vscroll(30, false);
    Bars().calls.clear();
    m_field->resetscrollbars(true);
    EXPECT_EQ(Bars().calls, (std::vector<std::string>{"v movethumb 30"}));

    // The thumb read back scrolls the text.
    Bars().thumb = 40.7;
    m_field->readscrollbars();
    EXPECT_EQ(m_field->gettexty(), 40);
    EXPECT_EQ(m_field->TopY(), 8 - 40);
    Bars().thumb = 500;
    m_field->readscrollbars();
    EXPECT_EQ(m_field->gettexty(), 68);
}

TEST_F(FieldLayoutTest, ScrollbarWidthsOtherThanTheStandardOnesStay)
{
    m_field->SetScrollbarWidth(17);
    TsControl *t_bar = m_field->AddBar(true, TsRectangle{0, 0, 16, 100});
    Show(Lines(2));
    m_field->setsbrects();
    EXPECT_EQ(m_field->getscrollbarwidth(), 17);
    EXPECT_EQ(RecordingContext::Rect(t_bar->getrect()), "182,1 17x98");
}

TEST_F(FieldLayoutTest, FittingTextGivesTheWholeRangeAndBothBarsMeet)
{
    m_field->SetScrollbarWidth(16);
    TsControl *t_h = m_field->AddBar(false, TsRectangle{0, 0, 100, 16});
    TsControl *t_v = m_field->AddBar(true, TsRectangle{0, 0, 16, 100});
    Show(Lines(2));
    Bars().calls.clear();
    m_field->setsbrects();
    EXPECT_EQ(RecordingContext::Rect(t_h->getrect()), "1,83 183x16");
    EXPECT_EQ(RecordingContext::Rect(t_v->getrect()), "183,1 16x83");
    // Horizontal: content 8 + 8 + width - 8 fits the frame 181: position
    // 0, size the content, no line step; vertical: content 8 + 32 + 8 - 12
    // fits the frame 81 with the horizontal pass's line step.
    int32_t t_content = 8 + 8 + m_field->gettextwidth() - 8;
    ASSERT_LT(t_content, 181);
    EXPECT_EQ(Bars().calls,
              (std::vector<std::string>{"h border 2", "v border 2", "h setthumb 0 " + std::to_string(t_content) + " 0 " +
                                                                        std::to_string(t_content),
                                        "v setthumb 0 36 0 36"}));
}

// A scrollbar that counts what reaches it.
class CountingBar : public TsOpaqueControl
{
public:
    CountingBar() : TsOpaqueControl(kTsObjectTypeScrollbar, 11) {}
    bool mfocus(int32_t, int32_t) override
    {
        moves++;
        return true;
    }
    bool mdown(uint16_t) override
    {
        downs++;
        return true;
    }
    bool mup(uint16_t, bool) override
    {
        ups++;
        return true;
    }
    int moves = 0, downs = 0, ups = 0;
};

TEST_F(FieldLayoutTest, PressesOnTheOwnScrollbarGoToItAndScrollTheText)
{
    m_field->SetScrollbarWidth(16);
    CountingBar *t_bar = new CountingBar;
    t_bar->setrect(TsRectangle{0, 0, 16, 100});
    m_field->SetBar(true, t_bar);
    Show(Lines(10));
    m_field->setsbrects(); // the bar at 183,1 16x98

    // Over the bar: handled, the bar not yet pressed.
    EXPECT_TRUE(m_field->mfocus(190, 50));
    EXPECT_EQ(t_bar->moves, 0);
    // A press goes to the bar, and the field reads its thumb.
    Bars().thumb = 40;
    EXPECT_TRUE(m_field->mdown(1));
    EXPECT_EQ(t_bar->downs, 1);
    EXPECT_NE(m_field->getstate(kTsControlStateVScrollbar), 0u);
    EXPECT_EQ(m_field->gettexty(), 40);
    // Moves while pressed go to the bar wherever the pointer is.
    Bars().thumb = 50;
    EXPECT_TRUE(m_field->mfocus(20, 20));
    EXPECT_EQ(t_bar->moves, 2); // the press's own move, then this one
    EXPECT_EQ(m_field->gettexty(), 50);
    // The release ends the press.
    EXPECT_TRUE(m_field->mup(1, false));
    EXPECT_EQ(t_bar->ups, 1);
    EXPECT_EQ(m_field->getstate(kTsControlStateVScrollbar), 0u);
    // A press away from the bar is not the bar's.
    m_field->mfocus(20, 20);
    m_field->mdown(1);
    EXPECT_EQ(t_bar->downs, 1);
}

} // namespace
