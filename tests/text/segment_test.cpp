// Segments and lines: display order by rule L2 over whole blocks, wrapping
// a segment (spaces kept at the line's end, forced breaks at vertical
// tabs, text that fits left alone), content edges by alignment with and
// without vertical grid lines, tab positions and segmenting at tabs.

#include "block_support.h"

#include "script/exec_context.h"
#include "text/line.h"

#include <cmath>

using namespace block_test;

namespace
{

// A line over the paragraph's blocks, cut into segments, kept by [x_p].
TsLine *MakeLine(TestParagraph &x_p, bool p_wrapping)
{
    // Lines that Fit returns are pushed to the same list by the tests, so that the paragraph holds
    // its whole chain of lines.
    TsLine *t_line = new TsLine(&x_p.paragraph);
    x_p.lines.push_back(t_line);
    // Callers that pass true go on to Fit, and those that pass false go on to NoFlowLayout.
    t_line->appendall(x_p.paragraph.getblocks(), p_wrapping);
    return t_line;
}

// The offset and length count UTF-16 units in the paragraph's whole string, not in the line. The
// result is a copy, so it can be kept while later lines are fitted.
std::u16string Range(TestParagraph &p, const TsLine *p_line)
{
    int32_t t_offset = 0, t_length = 0;
    p_line->GetRange(t_offset, t_length);
    const unichar_t *t_units = TsStringGetCharPtr(p.paragraph.GetInternalStringRef());
    return std::u16string(reinterpret_cast<const char16_t *>(t_units) + t_offset, size_t(t_length));
}

class SegmentTest : public FontedTest
{
};

} // namespace

// The levels are set by hand, so the expected order depends on the reversal alone and not on how
// levels are derived from text.
TEST_F(SegmentTest, DisplayOrderReversesRunsFromTheHighestLevelDown)
{
    struct Case
    {
        std::vector<uint8_t> levels;
        // Levels 1 2 2 1 traced: reversing the run at level 2 gives blocks 0 2 1 3, then reversing
        // the whole run at level 1 gives 3 1 2 0. Block 0 is thus shown last, at index 3.
        std::vector<uint16_t> visual; // the display index of each block in text order
    } kCases[] = {
        // Levels 0 1 1 2 0 show as 0 2 1 1 0: the middle three reversed.
        {{0, 1, 1, 2, 0}, {0, 3, 2, 1, 4}},
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        // Level 2 inside level 1 is reversed twice: back in text order.
        {{2, 2, 0}, {0, 1, 2}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
    };
    for (const Case &c : kCases)
    {
        std::u16string t_text(c.levels.size(), u'x');
        // A cut after each character makes one block per level: five levels need cuts at 1, 2, 3
        // and 4.
        std::vector<int32_t> t_cuts;
        for (int32_t i = 1; i < int32_t(c.levels.size()); i++)
            t_cuts.push_back(i);
        TestParagraph p(t_text, t_cuts);
        TsLine t_line(&p.paragraph);
        TsSegment t_segment(&t_line);
        TsBlock *t_last = p.block(int32_t(c.levels.size()) - 1);
        t_segment.AddBlockRange(p.block(0), t_last);
        // The levels must be in place before ResolveDisplayOrder, which works out the display
        // indexes from them.
        for (size_t i = 0; i < c.levels.size(); i++)
            p.block(int32_t(i))->SetDirectionLevel(c.levels[i]);
        t_segment.ResolveDisplayOrder();
        std::vector<uint16_t> t_visual;
        for (size_t i = 0; i < c.levels.size(); i++)
            t_visual.push_back(p.block(int32_t(i))->getvisualindex());
        EXPECT_EQ(t_visual, c.visual);
        // Origins run left to right in display order.
        float x = 0;
        // Goes through the display positions and looks up the block that belongs at each, so x is
        // the sum of the widths to its left. After the loop x is the width of the whole segment.
        for (uint16_t v = 0; v < c.visual.size(); v++)
            for (size_t i = 0; i < c.levels.size(); i++)
                if (c.visual[i] == v)
                {
                    EXPECT_FLOAT_EQ(p.block(int32_t(i))->getorigin(), x);
                    x += p.block(int32_t(i))->getwidth(nullptr);
                }
        EXPECT_EQ(t_segment.GetFirstVisualBlock()->getvisualindex(), 0);
        EXPECT_EQ(t_line.getascent(), p.block(0)->getascent()) << "the line takes the blocks' ascent";
        EXPECT_FLOAT_EQ(t_segment.GetContentLength(), x);
    }
}

TEST_F(SegmentTest, TextThatFitsIsNotSplit)
{
    TestParagraph p(u"hello world");
    TsLine *t_line = MakeLine(p, true);
    // Null means that there's no following line. The block count below shows that the block wasn't
    // split either.
    EXPECT_EQ(t_line->Fit(1000), nullptr);
    EXPECT_EQ(p.count(), 1);
    EXPECT_EQ(Range(p, t_line), u"hello world");
}

TEST_F(SegmentTest, SpacesStayAtTheEndOfTheFirstLine)
{
    // The width comes from an outside shaper, so the test fails instead of passing unchecked where
    // that tool is missing.
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    TestParagraph p(u"hello   world");
    TsLine *t_line = MakeLine(p, true);
    // Five less than the text with a single space, so the version with three spaces can't fit
    // whole. The spaces don't move to the next line even if they pass the edge.
    TsLine *t_next = t_line->Fit(float(Shaped("hello world") - 5));
    ASSERT_NE(t_next, nullptr);
    p.lines.push_back(t_next);
    EXPECT_EQ(Range(p, t_line), u"hello   ");
    EXPECT_EQ(Range(p, t_next), u"world");
    EXPECT_EQ(t_next->Fit(1000), nullptr);
}

TEST_F(SegmentTest, AVerticalTabBeforeTheWrapPointForcesTheBreakAfterIt)
{
    TestParagraph p(u"ab\vcd ef");
    TsLine *t_line = MakeLine(p, true);
    // There's plenty of room, so the vertical tab is the sole reason for a break.
    TsLine *t_next = t_line->Fit(1000);
    ASSERT_NE(t_next, nullptr);
    p.lines.push_back(t_next);
    // The tab belongs to the line that it ends, and the next line starts right after it.
    EXPECT_EQ(Range(p, t_line), u"ab\v");
    EXPECT_EQ(Range(p, t_next), u"cd ef");
}

TEST_F(SegmentTest, ALongTextWrapsWordByWord)
{
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    TestParagraph p(u"one two three four");
    TsLine *t_line = MakeLine(p, true);
    // Just wide enough for the first two words. The space after "two" stays on that line all the
    // same.
    float t_width = float(Shaped("one two") + 2);
    std::vector<std::u16string> t_lines;
    for (TsLine *l = t_line; l != nullptr;)
    {
        TsLine *t_next = l->Fit(t_width);
        // Read after Fit, since Fit moves the rest of the text to the next line and so shortens
        // this one.
        t_lines.push_back(Range(p, l));
        if (t_next != nullptr)
            p.lines.push_back(t_next);
        l = t_next;
    }
    EXPECT_EQ(t_lines, (std::vector<std::u16string>{u"one two ", u"three ", u"four"}));
}

TEST_F(SegmentTest, EdgesByAlignmentAndGrid)
{
    TestParagraph p(u"hello");
    TsLine t_line(&p.paragraph);
    TsSegment t_segment(&t_line);
    t_segment.AddBlockRange(p.block(0), p.block(0));
    const float T = t_segment.GetContentLength();
    // The last case uses a column 4 wide, which must be narrower than the content for the centring
    // to go negative.
    ASSERT_GT(T, 10);
    struct Case
    {
        uint8_t alignment;
        int16_t left, right;
        // With T = 30, the column from 10 to 14 gives 10 + (4 - 30) / 2 = -3 on the left and 14 +
        // 13 = 27 on the right, so the content sticks out equally on both sides.
        float left_edge, right_edge;
    } kCases[] = {
        {kTsSegmentAlignLeft, 10, 200, 10, 10 + T},
        {kTsSegmentAlignRight, 10, 200, 200 - T, 200},
        {kTsSegmentAlignCenter, 10, 200, 10 + (190 - T) / 2, 200 - (190 - T) / 2},
        // Centred in a column narrower than the content: it starts left of it.
        {kTsSegmentAlignCenter, 10, 14, 10 + (4 - T) / 2, 14 - (4 - T) / 2},
    };
    for (const Case &c : kCases)
    {
        t_segment.SetAlignment(c.alignment);
        t_segment.SetRange(c.left, c.right);
        EXPECT_FLOAT_EQ(t_segment.GetLeftEdge(), c.left_edge) << int(c.alignment);
        EXPECT_FLOAT_EQ(t_segment.GetRightEdge(), c.right_edge) << int(c.alignment);
    }

    // Under vertical grid lines the padding holds the content inside.
    TsExecContext t_ctxt;
    bool t_on = true;
    uint32_t t_padding = 3;
    p.paragraph.SetVGrid(t_ctxt, &t_on);
    p.paragraph.SetPadding(t_ctxt, &t_padding);
    TsSegment t_cell(&t_line);
    ASSERT_EQ(t_cell.GetPadding(), 3);
    t_cell.AddBlockRange(p.block(0), p.block(0));
    t_cell.SetAlignment(kTsSegmentAlignCenter);
    t_cell.SetRange(10, 14);
    // The same narrow column as above, but the edge stops at 10 + 3 instead of going left of the
    // column. The right edge stops at 14 - 3, so here the two edges cross.
    EXPECT_FLOAT_EQ(t_cell.GetLeftEdge(), 13) << "held at L + P";
    EXPECT_FLOAT_EQ(t_cell.GetRightEdge(), 11) << "held at R - P";
    t_cell.SetAlignment(kTsSegmentAlignLeft);
    t_cell.SetRange(10, 200);
    EXPECT_FLOAT_EQ(t_cell.GetLeftEdge(), 13);
    EXPECT_FLOAT_EQ(t_cell.GetRightEdge(), 13 + T);
    t_cell.SetAlignment(kTsSegmentAlignRight);
    // The range from 10 to 200 still holds after the change of alignment, so the right limit is
    // 200 - 3.
    EXPECT_FLOAT_EQ(t_cell.GetLeftEdge(), 197 - T);
    EXPECT_FLOAT_EQ(t_cell.GetRightEdge(), 197);
    // Block origins must not be disturbed by t_cell: it shares the block.
    p.block(0)->SetSegment(nullptr);
}

TEST_F(SegmentTest, TabPositions)
{
    TestParagraph p(u"x");
    TsLine t_line(&p.paragraph);
    // The field's single default stop of 64.
    EXPECT_EQ(t_line.CalculateTabPosition(0, 50), 0);
    // The stop must lie beyond the position: 63 goes to 64, but 64 itself goes on to 128. Index 0,
    // the line's start, has no tab before it and gave 0 above.
    EXPECT_EQ(t_line.CalculateTabPosition(1, 63), 64);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 64), 128);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 70), 128);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 0), 64);

    // Table mode: stops 100 and 250, then every 150; a column that ends
    // exactly at its stop pushes the stop 1 further.
    TsExecContext t_ctxt;
    const uint16_t kStops[] = {100, 250};
    p.paragraph.SetTabStops(t_ctxt, kStops, 2, false);
    bool t_on = true;
    p.paragraph.SetVGrid(t_ctxt, &t_on);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 0), 100);
    EXPECT_EQ(t_line.CalculateTabPosition(2, 0), 250);
    EXPECT_EQ(t_line.CalculateTabPosition(3, 0), 400);
    // The last interval, 250 - 100, repeats past the given stops: 250 + 2 * 150.
    EXPECT_EQ(t_line.CalculateTabPosition(4, 0), 550);
    EXPECT_EQ(t_line.CalculateTabPosition(2, 250), 251);

    // Without the table the stops repeat at the last interval.
    bool t_off = false;
    p.paragraph.SetVGrid(t_ctxt, &t_off);
    // With the grid off the position decides and the index no longer picks the stop: index 1 gives
    // 250 here, where table mode gave 100.
    EXPECT_EQ(t_line.CalculateTabPosition(1, 120), 250);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 260), 400);
    EXPECT_EQ(t_line.CalculateTabPosition(1, 400), 550);
}

TEST_F(SegmentTest, ALineIsCutIntoSegmentsAtTabsAndPlacedAtItsStops)
{
    TestParagraph p(u"ab\tcd\t");
    TsLine *t_line = MakeLine(p, false);
    t_line->NoFlowLayout();
    TsSegment *t_first = t_line->GetFirstSegment();
    ASSERT_NE(t_first, nullptr);
    TsSegment *t_second = t_first->next();
    EXPECT_EQ(t_line->GetLastSegment(), t_second) << "a final tab makes no empty segment";
    EXPECT_EQ(t_first->GetLeft(), 0);
    EXPECT_EQ(t_second->GetLeft(), 64);
    // The first column reaches to the stop where the second begins, not just to the end of "ab".
    EXPECT_EQ(t_first->GetRight(), 64);
    // The last column ends with its content.
    EXPECT_EQ(t_second->GetRight(), int16_t(std::ceil(64 + t_second->GetContentLength())));
    // The tab is the third unit and belongs to the segment that it closes.
    EXPECT_EQ(t_first->GetLastBlock()->GetOffset() + t_first->GetLastBlock()->GetLength(), 3);
    EXPECT_EQ(t_line->getheight(), p.block(0)->getascent() + p.block(0)->getdescent());
}

TEST_F(SegmentTest, AWrappedLineIsOffsetByItsAlignment)
{
    struct Case
    {
        uint32_t align; // the alignment code
        bool wrapping;
    } kCases[] = {{kTsParagraphTextAlignLeft, true},   {kTsParagraphTextAlignCenter, true},
                  {kTsParagraphTextAlignRight, true},  {kTsParagraphTextAlignJustify, true},
                  {kTsParagraphTextAlignCenter, false}};
    for (const Case &c : kCases)
    {
        TestParagraph p(u"word");
        TsExecContext t_ctxt;
        // This property takes the alignment code shifted up by nine bits, not the bare code.
        uint32_t t_flag_form = c.align << 9;
        p.paragraph.SetTextAlign(t_ctxt, &t_flag_form);
        TsLine *t_line = MakeLine(p, c.wrapping);
        if (c.wrapping)
            EXPECT_EQ(t_line->Fit(301), nullptr);
        else
            t_line->NoFlowLayout();
        float w = t_line->getwidthfloat();
        ASSERT_GT(w, 0);
        EXPECT_FLOAT_EQ(w, p.block(0)->getwidth(nullptr)) << "one segment: the line is its content";
        // Stays 0 for left, justified and unwrapped lines. With w = 40.5, centring gives 130.25,
        // cut to 130, and right alignment gives 260.5, cut to 260.
        int16_t t_expected = 0;
        if (c.wrapping && c.align == kTsParagraphTextAlignCenter)
            t_expected = int16_t((301 - w) * 0.5f);
        else if (c.wrapping && c.align == kTsParagraphTextAlignRight)
            t_expected = int16_t(301 - w);
        EXPECT_EQ(t_line->getalignmentoffset(), t_expected) << c.align << " " << c.wrapping;
        // Covers the text's own width with the fraction dropped, not the 301 it was fitted to.
        EXPECT_EQ(t_line->getdirtywidth(), uint16_t(w));
    }
}
