// Paragraph layout in a field of known width: wrapping into lines, one
// line without wrapping, the layout flag, heights with and without a fixed
// line height, the line of an index, restricting a range to a line, the
// alignment offset of a centred line, widths with a first indent, and
// fitting lines onto pages.

#include "block_support.h"

#include "objects/control_kinds.h"
#include "text/field.h"
#include "script/exec_context.h"
#include "text/paragraph_field.h"

#include <algorithm>
#include <memory>

using namespace block_test;

namespace
{

class ParagraphLayoutTest : public FontedTest
{
protected:
    void SetUp() override
    {
        FontedTest::SetUp();
        if (IsSkipped())
            return;
        m_field = new TsField;
        TsExecContext ctxt;
        m_field->SetLeftMargin(ctxt, 0);
        m_field->SetRightMargin(ctxt, 0);
        SetWidth(300);
    }
    void TearDown() override
    {
        if (m_field != nullptr)
            m_field->destroy();
    }
    void SetWidth(uint16_t p_width) { m_field->setrect(TsRectangle{0, 0, p_width, 100}); }
    // A paragraph of [p_text] in the field, opened in DejaVu Sans 12.
    std::unique_ptr<TestParagraph> Make(const std::u16string &p_text)
    {
        auto t_paragraph = std::make_unique<TestParagraph>(p_text, std::vector<int32_t>{}, false);
        t_paragraph->paragraph.setparent(m_field);
        t_paragraph->paragraph.open(t_paragraph->font);
        return t_paragraph;
    }
    static std::vector<std::pair<int32_t, int32_t>> LineRanges(const TsParagraph &p_paragraph)
    {
        std::vector<std::pair<int32_t, int32_t>> t_ranges;
        TsLine *t_line = p_paragraph.getlines();
        if (t_line == nullptr)
            return t_ranges;
        do
        {
            int32_t t_offset = 0, t_length = 0;
            t_line->GetRange(t_offset, t_length);
            t_ranges.emplace_back(t_offset, t_length);
            t_line = t_line->next();
        } while (t_line != p_paragraph.getlines());
        return t_ranges;
    }
    TsExecContext ctxt;
    TsField *m_field = nullptr;
};

TEST_F(ParagraphLayoutTest, VerticalTabsBreakLinesAndFixedHeightsCountPerLine)
{
    auto p = Make(u"ab\vcd\vef");
    TsParagraph &t_paragraph = p->paragraph;
    EXPECT_TRUE(t_paragraph.getneedslayout());
    t_paragraph.layout(false);
    EXPECT_FALSE(t_paragraph.getneedslayout());
    EXPECT_EQ(LineRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 3}, {6, 2}}));
    EXPECT_EQ(t_paragraph.countlines(), 3);
    // One segment a line without tabs.
    TsLine *t_line = t_paragraph.getlines();
    do
    {
        EXPECT_EQ(t_line->GetFirstSegment(), t_line->GetLastSegment());
        t_line = t_line->next();
    } while (t_line != t_paragraph.getlines());

    // With a fixed height of 20 the three lines take 60 whatever their own
    // heights, plus the margins.
    int32_t t_space = 4;
    t_paragraph.SetSpaceAbove(ctxt, &t_space);
    t_paragraph.SetSpaceBelow(ctxt, &t_space);
    EXPECT_EQ(t_paragraph.getheight(20), 4 + 60 + 4);
    int32_t t_own = t_paragraph.getlines()->getheight();
    EXPECT_GT(t_own, 0);
    EXPECT_EQ(t_paragraph.getheight(0), 4 + 3 * t_own + 4);
    EXPECT_EQ(t_paragraph.heightoflinewithindex(4, 0), t_own);
    EXPECT_EQ(t_paragraph.heightoflinewithindex(4, 20), 20);
    // The extent of an index runs to the bottom of its line.
    EXPECT_EQ(t_paragraph.getyextent(4, 20), 4 + 40);
    EXPECT_EQ(t_paragraph.getyextent(100, 20), 4 + 60 + 4);
    // A hidden paragraph takes no room.
    bool t_true = true;
    t_paragraph.SetInvisible(ctxt, &t_true);
    EXPECT_EQ(t_paragraph.getheight(20), 0);
}

TEST_F(ParagraphLayoutTest, LayoutRunsOnlyWhenNeededOrForced)
{
    auto p = Make(u"ab\vcd");
    TsParagraph &t_paragraph = p->paragraph;
    EXPECT_TRUE(t_paragraph.layout(false, true));
    TsLine *t_lines = t_paragraph.getlines();
    ASSERT_NE(t_lines, nullptr);
    // Without need or force nothing happens and the lines stay.
    EXPECT_FALSE(t_paragraph.layout(false, true));
    EXPECT_EQ(t_paragraph.getlines(), t_lines);
    // Forced, it answers whether the number of lines changed.
    EXPECT_FALSE(t_paragraph.layout(true, true));
    TsAutoStringRef t_text(Units(u"abcd"));
    ASSERT_TRUE(t_paragraph.resettext(t_text));
    EXPECT_TRUE(t_paragraph.layout(false, true));
    EXPECT_EQ(t_paragraph.countlines(), 1);
}

TEST_F(ParagraphLayoutTest, WrappingAtSpacesAndRestrictingToALine)
{
    // Each word is about 30 pixels; a field 70 wide holds two a line.
    SetWidth(70);
    auto p = Make(u"aaaa bbbb cccc dddd");
    TsParagraph &t_paragraph = p->paragraph;
    t_paragraph.layout(false);
    std::vector<std::pair<int32_t, int32_t>> t_ranges = LineRanges(t_paragraph);
    ASSERT_GE(t_ranges.size(), 2u);
    // Lines cover the text in order, spaces staying at the end of a line.
    int32_t t_next = 0;
    for (auto [t_offset, t_length] : t_ranges)
    {
        EXPECT_EQ(t_offset, t_next);
        t_next = t_offset + t_length;
        if (t_offset > 0)
            EXPECT_NE(p->paragraph.GetCodeunitAtIndex(t_offset), u' ');
    }
    EXPECT_EQ(t_next, 19);
    // A start in the middle of the second line gives that line's range.
    int32_t t_start = t_ranges[1].first + 1, t_end = 0;
    t_paragraph.restricttoline(t_start, t_end);
    EXPECT_EQ(t_start, t_ranges[1].first);
    EXPECT_EQ(t_end, t_ranges[1].first + t_ranges[1].second);
    EXPECT_EQ(t_paragraph.indextoline(t_ranges[1].first), t_paragraph.getlines()->next());
    EXPECT_EQ(t_paragraph.indextoline(1000), t_paragraph.getlines()->prev());
    t_start = 1000;
    t_paragraph.restricttoline(t_start, t_end);
    EXPECT_EQ(t_start, 0);
    EXPECT_EQ(t_end, 0);

    // Without wrapping it is one line, however narrow the field.
    bool t_true = true;
    t_paragraph.SetDontWrap(ctxt, &t_true);
    t_paragraph.layout(false);
    EXPECT_EQ(LineRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 19}}));
}

TEST_F(ParagraphLayoutTest, ACentredLineIsOffsetByHalfTheSpaceLeft)
{
    SetWidth(301);
    auto p = Make(u"centre");
    TsParagraph &t_paragraph = p->paragraph;
    uint32_t t_center = 1 << 9;
    t_paragraph.SetTextAlign(ctxt, &t_center);
    t_paragraph.layout(false);
    TsLine *t_line = t_paragraph.getlines();
    ASSERT_NE(t_line, nullptr);
    float t_width = t_line->getwidthfloat();
    EXPECT_GT(t_width, 0);
    EXPECT_EQ(t_line->getalignmentoffset(), int16_t((301 - t_width) * 0.5f));
    // Right alignment takes all of it.
    uint32_t t_right = 2 << 9;
    t_paragraph.SetTextAlign(ctxt, &t_right);
    t_paragraph.layout(false);
    EXPECT_EQ(t_paragraph.getlines()->getalignmentoffset(), int16_t(301 - t_paragraph.getlines()->getwidthfloat()));
    EXPECT_EQ(t_paragraph.computelineoffset(t_paragraph.getlines()), t_paragraph.getlines()->getalignmentoffset());
}

TEST_F(ParagraphLayoutTest, WidthsAddTheFirstIndentAndTheMargins)
{
    auto p = Make(u"ab\vcd");
    TsParagraph &t_paragraph = p->paragraph;
    int32_t t_left = 10, t_right = 6;
    t_paragraph.SetLeftIndent(ctxt, &t_left);
    t_paragraph.SetRightIndent(ctxt, &t_right);
    t_paragraph.layout(false);
    TsLine *t_first = t_paragraph.getlines();
    TsLine *t_second = t_first->next();
    int32_t t_widest = std::max<int32_t>(t_first->getwidth(), t_second->getwidth());
    EXPECT_EQ(t_paragraph.getwidth(), t_widest + 16);
    int32_t t_indent = 25;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    t_paragraph.layout(false);
    t_first = t_paragraph.getlines();
    t_second = t_first->next();
    EXPECT_EQ(t_paragraph.getwidth(), std::max<int32_t>(t_first->getwidth() + 25, t_second->getwidth()) + 16);
    // The first line of a positive first indent starts that far in.
    EXPECT_EQ(t_paragraph.computelineinneroffset(300, t_first), 25);
    EXPECT_EQ(t_paragraph.computelineinneroffset(300, t_second), 0);
    t_indent = -20;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    t_paragraph.layout(false);
    EXPECT_EQ(t_paragraph.computelineinneroffset(300, t_paragraph.getlines()), 0);
    EXPECT_EQ(t_paragraph.computelineinneroffset(300, t_paragraph.getlines()->next()), 20);
    EXPECT_EQ(t_paragraph.computeleftmargin(), 10 - 20);
}

TEST_F(ParagraphLayoutTest, PagesTakeWholeLines)
{
    auto p = Make(u"ab\vcd\vef");
    TsParagraph &t_paragraph = p->paragraph;
    int32_t t_space = 5;
    t_paragraph.SetSpaceAbove(ctxt, &t_space);
    t_paragraph.SetSpaceBelow(ctxt, &t_space);
    t_paragraph.layout(false);
    // Less room than the top margin: not even the first line fits.
    int32_t t_remaining = 3;
    TsLine *t_line = nullptr;
    EXPECT_FALSE(t_paragraph.pageheight(10, t_remaining, t_line));
    EXPECT_EQ(t_line, t_paragraph.getlines());
    EXPECT_EQ(t_remaining, 0);
    // Room for the margin and two lines of 10.
    t_remaining = 5 + 25;
    t_line = nullptr;
    int32_t t_count = 0;
    EXPECT_FALSE(t_paragraph.pagerange(10, t_remaining, t_line, t_count));
    EXPECT_EQ(t_line, t_paragraph.getlines()->prev());
    EXPECT_EQ(t_remaining, 5);
    EXPECT_EQ(t_count, 6);
    // The next page continues at that line; the top margin comes off again.
    t_remaining = 5 + 10 + 5;
    t_count = 0;
    EXPECT_TRUE(t_paragraph.pagerange(10, t_remaining, t_line, t_count));
    EXPECT_EQ(t_line, nullptr);
    EXPECT_EQ(t_remaining, 0);
    EXPECT_EQ(t_count, 2);
}

TEST_F(ParagraphLayoutTest, DirtyAreaCoversTheLinesLaidOutAgain)
{
    auto p = Make(u"ab\vcd\vef");
    TsParagraph &t_paragraph = p->paragraph;
    t_paragraph.layout(false);
    // Freshly laid out every line is dirty: the area is the whole text.
    TsRectangle t_dirty = t_paragraph.getdirty(20);
    EXPECT_EQ(t_dirty.y, 0);
    EXPECT_EQ(t_dirty.height, 60);
    EXPECT_GT(t_dirty.width, 0);
    t_paragraph.clean();
    EXPECT_EQ(t_paragraph.getdirty(20).height, 0);
    t_paragraph.getlines()->next()->makedirty();
    t_dirty = t_paragraph.getdirty(20);
    EXPECT_EQ(t_dirty.y, 20);
    EXPECT_EQ(t_dirty.height, 20);
    // A dirty line taller than the fixed height reaches above its slot.
    int32_t t_own = t_paragraph.getlines()->getheight();
    ASSERT_GT(t_own, 6);
    t_dirty = t_paragraph.getdirty(6);
    EXPECT_EQ(t_dirty.y, 6 - (t_own - 6));
    EXPECT_EQ(t_dirty.height, 12 - t_dirty.y);
}

TEST_F(ParagraphLayoutTest, RunsSplitByDirectionAreOpenedOnceAndMeasured)
{
    auto p = Make(u"abc \u05E9\u05DC\u05D5\u05DD def");
    TsParagraph &t_paragraph = p->paragraph;
    t_paragraph.layout(false);
    ASSERT_EQ(p->count(), 3);
    for (int32_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(p->block(i)->getopened(), 1);
        EXPECT_NE(p->block(i)->getfont(), nullptr);
        EXPECT_GT(p->block(i)->getwidth(nullptr), 0);
    }
    EXPECT_EQ(p->block(1)->GetDirectionLevel(), 1);
    t_paragraph.close();
    for (int32_t i = 0; i < 3; i++)
        EXPECT_EQ(p->block(i)->getopened(), 0);
}

TEST_F(ParagraphLayoutTest, PositionsAndExtentsOfIndices)
{
    auto p = Make(u"ab\vcd  \vef");
    TsParagraph &t_paragraph = p->paragraph;
    int32_t t_space = 3;
    t_paragraph.SetSpaceAbove(ctxt, &t_space);
    t_paragraph.layout(false);
    ASSERT_EQ(t_paragraph.countlines(), 3);
    TsLine *t_second = t_paragraph.getlines()->next();
    // An index on the second line: below the first line, at its cursor x.
    int32_t x = 0, y = 0;
    t_paragraph.indextoloc(4, 20, x, y);
    EXPECT_EQ(y, 3 + 20);
    EXPECT_EQ(x, int32_t(t_second->GetCursorXPrimary(4, true)));
    EXPECT_GT(x, 0);
    t_paragraph.indextoloc(0, 20, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 3);
    // Past the end: the last line.
    t_paragraph.indextoloc(100, 0, x, y);
    EXPECT_EQ(y, 3 + t_paragraph.getlines()->getheight() + t_second->getheight());

    // A range inside the first line spans its own x positions; the
    // indices come back less the text and its line end.
    int32_t t_start = 0, t_end = 2, t_min = 1000, t_max = -1000;
    t_paragraph.getxextents(t_start, t_end, t_min, t_max);
    EXPECT_EQ(t_min, 0);
    EXPECT_EQ(t_max, int32_t(t_paragraph.getlines()->GetCursorXPrimary(2, true)));
    EXPECT_EQ(t_start, 0 - 11);
    EXPECT_EQ(t_end, 2 - 11);
    // Running on past a line, its trailing white space (the spaces and the
    // vertical tab) is left out.
    t_start = 3;
    t_end = 100;
    t_min = 1000;
    t_max = -1000;
    t_paragraph.getxextents(t_start, t_end, t_min, t_max);
    EXPECT_EQ(t_max, int32_t(t_second->GetCursorXPrimary(5, true)) >
                             int32_t(t_paragraph.getlines()->prev()->GetCursorXPrimary(10, true))
                         ? int32_t(t_second->GetCursorXPrimary(5, true))
                         : int32_t(t_paragraph.getlines()->prev()->GetCursorXPrimary(10, true)));
}

} // namespace
