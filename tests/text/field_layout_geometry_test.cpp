// A field's frame, layout width, scroll rectangles and limits, thumbs,
// scrollbar places and grid lines, as tables worked out by hand from the
// field's geometry rules.

#include "objects/object.h"
#include "text/field_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr uint32_t kBorder = kTsObjectFlagShowBorder;
constexpr uint32_t kShadow = kTsObjectFlagShadow;
constexpr uint32_t kH = kTsFieldFrameFlagHScrollbar;
constexpr uint32_t kV = kTsFieldFrameFlagVScrollbar;

TsRectangle R(int x, int y, int w, int h)
{
    return TsRectangle{int16_t(x), int16_t(y), uint16_t(w), uint16_t(h)};
}

TsFieldFrame Frame(TsRectangle p_rect, uint32_t p_flags, int p_border, int p_shadow = 0, int p_sb_width = 16,
                   int p_hbar = 16, int p_vbar = 16, int p_margin = 8)
{
    TsFieldFrame t_frame;
    t_frame.rect = p_rect;
    t_frame.flags = p_flags;
    t_frame.border_width = uint8_t(p_border);
    t_frame.shadow_offset = int8_t(p_shadow);
    t_frame.scrollbar_width = uint16_t(p_sb_width);
    t_frame.hbar_height = uint16_t(p_hbar);
    t_frame.vbar_width = uint16_t(p_vbar);
    t_frame.left_margin = t_frame.top_margin = t_frame.right_margin = t_frame.bottom_margin = p_margin;
    return t_frame;
}

void ExpectRect(const TsRectangle &p_actual, const TsRectangle &p_expected, int p_case)
{
    EXPECT_EQ(p_actual.x, p_expected.x) << "case " << p_case;
    EXPECT_EQ(p_actual.y, p_expected.y) << "case " << p_case;
    EXPECT_EQ(p_actual.width, p_expected.width) << "case " << p_case;
    EXPECT_EQ(p_actual.height, p_expected.height) << "case " << p_case;
}

TEST(FieldGeometry, FrameWidthHeightAndLayoutWidth)
{
    struct Case
    {
        TsFieldFrame frame;
        TsRectangle frect;
        int fwidth, fheight, layout_width;
    } t_cases[] = {
        // No border, no bars: the frame is the rectangle.
        {Frame(R(10, 20, 100, 50), 0, 0), R(10, 20, 100, 50), 100, 50, 84},
        // Border width 2: 2 less on each side; the width gains 4 - 2 x 2.
        {Frame(R(10, 20, 100, 50), kBorder, 2), R(12, 22, 96, 46), 100, 46, 84},
        // A border width counts without the show-border flag too.
        {Frame(R(10, 20, 100, 50), 0, 3), R(13, 23, 94, 44), 98, 44, 82},
        // A shadow of 4 takes 4 from both sides.
        {Frame(R(10, 20, 100, 50), kBorder | kShadow, 2, 4), R(12, 22, 92, 42), 96, 42, 80},
        // A negative shadow never qualifies for the frame; the widths
        // subtract it as a signed value.
        {Frame(R(10, 20, 100, 50), kBorder | kShadow, 2, -3), R(12, 22, 96, 46), 103, 49, 87},
        // A vertical bar: frame and bar share a pixel.
        {Frame(R(10, 20, 100, 50), kBorder | kV, 2), R(12, 22, 81, 46), 84, 46, 68},
        // A horizontal bar of 17 in a field whose scrollbar width is 16.
        {Frame(R(10, 20, 100, 50), kBorder | kH, 2, 0, 16, 17), R(12, 22, 96, 30), 100, 29, 84},
        // A frame not taller than the scrollbar width keeps its height.
        {Frame(R(10, 20, 100, 20), kBorder | kH, 2), R(12, 22, 96, 16), 100, 0, 84},
        // Sizes outside 1..65534 read 0; the layout width is at least 1.
        {Frame(R(0, 0, 2, 2), 0, 4), R(4, 4, 0, 0), 0, 0, 1},
    };
    int t_case = 0;
    for (const Case &c : t_cases)
    {
        ExpectRect(TsFieldFrameRect(c.frame), c.frect, t_case);
        EXPECT_EQ(TsFieldFrameWidth(c.frame), c.fwidth) << "case " << t_case;
        EXPECT_EQ(TsFieldFrameHeight(c.frame), c.fheight) << "case " << t_case;
        EXPECT_EQ(TsFieldFrameLayoutWidth(c.frame), c.layout_width) << "case " << t_case;
        t_case++;
    }
}

TEST(FieldGeometry, ScrollRectangles)
{
    struct Case
    {
        TsFieldFrame frame;
        bool vertical, focus_inset;
        TsRectangle expected;
    } t_cases[] = {
        // Border width 0: one less each way.
        {Frame(R(0, 0, 100, 50), 0, 0), false, false, R(0, 0, 99, 49)},
        // A shown border: the frame.
        {Frame(R(0, 0, 100, 50), kBorder, 2), true, false, R(2, 2, 96, 46)},
        // A border width of 2 not shown: 2 out at the left and top, 4 wider
        // and taller without bars.
        {Frame(R(0, 0, 100, 50), 0, 2), false, false, R(0, 0, 100, 50)},
        // With a vertical bar only 2 wider.
        {Frame(R(0, 0, 100, 50), kV, 2), false, false, R(0, 0, 83, 50)},
        // With a horizontal bar only 2 taller.
        {Frame(R(0, 0, 100, 50), kH, 2), true, false, R(0, 0, 100, 33)},
        // The focus border's inset is for vertical scrolls only.
        {Frame(R(0, 0, 100, 50), 0, 2), true, true, R(1, 1, 98, 48)},
        {Frame(R(0, 0, 100, 50), 0, 2), false, true, R(0, 0, 100, 50)},
    };
    int t_case = 0;
    for (const Case &c : t_cases)
        ExpectRect(TsFieldScrollRect(c.frame, c.vertical, c.focus_inset), c.expected, t_case++);
}

TEST(FieldGeometry, ScrollLimitsAndClamping)
{
    TsFieldFrame t_frame = Frame(R(0, 0, 100, 50), kBorder, 2);
    TsRectangle t_rect = TsFieldScrollRect(t_frame, false, false); // 96 x 46
    // 8 + 8 + 200 - 4 - 96
    EXPECT_EQ(TsFieldHScrollLimit(t_frame, 200, t_rect), 116);
    // 8 + 300 + 8 - 12 - 46
    EXPECT_EQ(TsFieldVScrollLimit(t_frame, 300, t_rect), 258);
    // Narrow content: a negative limit.
    EXPECT_EQ(TsFieldHScrollLimit(t_frame, 50, t_rect), -34);

    struct Case
    {
        int64_t scroll;
        int32_t limit, expected;
    } t_cases[] = {
        {50, 116, 50}, {116, 116, 116}, {500, 116, 116}, {-5, 116, 0}, {30, -34, 0}, {0, -34, 0},
        {int64_t(INT32_MAX) + 10, 258, 258},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(TsFieldClampScroll(c.scroll, c.limit), c.expected) << c.scroll << " in " << c.limit;
}

TEST(FieldGeometry, Thumbs)
{
    // Horizontal: the text fits only when the frame is wider.
    TsFieldThumb t = TsFieldComputeThumb(100, 96, 10, 16, false, 0);
    EXPECT_EQ(t.position, 10);
    EXPECT_EQ(t.size, 96);
    EXPECT_EQ(t.line, 16);
    EXPECT_EQ(t.end, 100);
    t = TsFieldComputeThumb(96, 96, 10, 16, false, 0);
    EXPECT_EQ(t.position, 10);
    EXPECT_EQ(t.size, 96);
    t = TsFieldComputeThumb(50, 96, 10, 16, false, 0);
    EXPECT_EQ(t.position, 0);
    EXPECT_EQ(t.size, 50);
    EXPECT_EQ(t.line, 0);
    EXPECT_EQ(t.end, 50);
    // Vertical: a frame as tall as the text fits, and the line step is the
    // one carried over.
    t = TsFieldComputeThumb(96, 96, 10, 16, true, 16);
    EXPECT_EQ(t.position, 0);
    EXPECT_EQ(t.size, 96);
    EXPECT_EQ(t.line, 16);
    EXPECT_EQ(t.end, 96);
}

TEST(FieldGeometry, ScrollbarRectangles)
{
    struct Case
    {
        TsFieldFrame frame;
        bool vertical;
        TsRectangle expected;
    } t_cases[] = {
        // Border 2: the bars lie inside the rectangle less 1.
        {Frame(R(10, 20, 100, 50), kBorder | kH, 2), false, R(11, 53, 98, 16)},
        {Frame(R(10, 20, 100, 50), kBorder | kV, 2), true, R(93, 21, 16, 48)},
        // Both: they meet with one pixel of overlap.
        {Frame(R(10, 20, 100, 50), kBorder | kH | kV, 2), false, R(11, 53, 83, 16)},
        {Frame(R(10, 20, 100, 50), kBorder | kH | kV, 2), true, R(93, 21, 16, 33)},
        // A shadow of 4 lifts the horizontal bar by 4 and shortens it by 4.
        {Frame(R(10, 20, 100, 50), kBorder | kH | kShadow, 2, 4), false, R(11, 49, 94, 16)},
        {Frame(R(10, 20, 100, 50), kBorder | kV | kShadow, 2, 4), true, R(89, 21, 16, 44)},
        // A negative shadow moves the bar along its length instead.
        {Frame(R(10, 20, 100, 50), kBorder | kV | kShadow, 2, -2), true, R(93, 19, 16, 50)},
        // Without a border: the rectangle itself.
        {Frame(R(10, 20, 100, 50), kH, 0), false, R(10, 54, 100, 16)},
        // A length never goes below 0.
        {Frame(R(0, 0, 10, 10), kH | kV, 0, 0, 20), false, R(0, -10, 0, 20)},
    };
    int t_case = 0;
    for (const Case &c : t_cases)
        ExpectRect(TsFieldScrollbarRect(c.frame, c.vertical), c.expected, t_case++);
}

TEST(FieldGeometry, GridColumns)
{
    const uint16_t t_equal[] = {10, 30, 30};
    const uint16_t t_two[] = {10, 30};
    const uint16_t t_one[] = {40};
    const uint16_t t_zero[] = {0};
    EXPECT_EQ(TsFieldGridColumns(t_equal, 3, 0, 0, 200), (std::vector<int32_t>{10, 30}));
    EXPECT_EQ(TsFieldGridColumns(t_two, 2, 0, 0, 100), (std::vector<int32_t>{10, 30, 50, 70, 90}));
    EXPECT_EQ(TsFieldGridColumns(t_one, 1, 0, 0, 130), (std::vector<int32_t>{40, 80, 120}));
    // A line exactly at the right edge is drawn.
    EXPECT_EQ(TsFieldGridColumns(t_one, 1, 0, 0, 120), (std::vector<int32_t>{40, 80, 120}));
    // Scrolled left: columns left of the frame are not drawn.
    EXPECT_EQ(TsFieldGridColumns(t_two, 2, -25, 0, 60), (std::vector<int32_t>{5, 25, 45}));
    // A lone stop at 0 gives one column, not an endless row.
    EXPECT_EQ(TsFieldGridColumns(t_zero, 1, 5, 0, 100), (std::vector<int32_t>{5}));
    EXPECT_TRUE(TsFieldGridColumns(nullptr, 0, 0, 0, 100).empty());
}

TEST(FieldGeometry, LineRows)
{
    EXPECT_EQ(TsFieldLineRows(5, 10, 12, 40, true), (std::vector<int32_t>{15, 25, 35}));
    EXPECT_EQ(TsFieldLineRows(5, 10, 12, 35, true), (std::vector<int32_t>{15, 25, 35}));
    EXPECT_EQ(TsFieldLineRows(5, 10, 12, 35, false), (std::vector<int32_t>{15, 25}));
    EXPECT_TRUE(TsFieldLineRows(5, 0, 0, 100, true).empty());
    EXPECT_TRUE(TsFieldLineRows(5, -3, 0, 100, true).empty());
}

} // namespace
