// The geometry of a field's text frame, its scroll limits, scrollbar
// places and thumbs, and its guide and grid lines.

#include "text/field_geometry.h"

#include "objects/object.h"

#include <algorithm>

namespace
{

// Works out where a field's text frame, scroll area, scrollbars, thumbs and grid lines lie,
// keeping no state between calls. TsFieldFrameRect takes border, shadow and bars off the field's
// rectangle, and TsFieldScrollRect adjusts that result for scrolling. The two limit functions take
// such a scroll rectangle, and TsFieldClampScroll holds a scroll value within their answer.
// Positions and sizes are summed in 64 bits and narrowed at the end; for rectangles MakeRect does
// this by saturating, so a width that went negative becomes 0 instead of wrapping.
TsRectangle MakeRect(int64_t x, int64_t y, int64_t w, int64_t h)
{
    TsRectangle t_rect;
    t_rect.x = int16_t(std::clamp<int64_t>(x, INT16_MIN, INT16_MAX));
    t_rect.y = int16_t(std::clamp<int64_t>(y, INT16_MIN, INT16_MAX));
    t_rect.width = uint16_t(std::clamp<int64_t>(w, 0, UINT16_MAX));
    t_rect.height = uint16_t(std::clamp<int64_t>(h, 0, UINT16_MAX));
    return t_rect;
}

// Every side moved inwards by [p_by] (outwards for a negative amount).
TsRectangle Shrink(const TsRectangle &p_rect, int32_t p_by)
{
    // Both sides move, so the sizes lose twice the amount: x 10 and width 100 shrunk by 3 give x
    // 13 and width 94. A size under twice the amount ends as 0 while the corner still moves.
    return MakeRect(int64_t(p_rect.x) + p_by, int64_t(p_rect.y) + p_by, int64_t(p_rect.width) - 2 * int64_t(p_by),
                    int64_t(p_rect.height) - 2 * int64_t(p_by));
}

bool HasFlag(const TsFieldFrame &p_frame, uint32_t p_flag)
{
    return (p_frame.flags & p_flag) != 0;
}

// A value past the top becomes 0, not the nearest bound: 70000 gives 0, and so does 65535.
int32_t InRange(int64_t p_value)
{
    return p_value < 1 || p_value > 65534 ? 0 : int32_t(p_value);
}

} // namespace

TsRectangle TsFieldFrameRect(const TsFieldFrame &p_frame)
{
    TsRectangle t_rect = p_frame.rect;
    if (p_frame.border_width != 0)
        t_rect = Shrink(t_rect, p_frame.border_width);
    int64_t x = t_rect.x, y = t_rect.y, w = t_rect.width, h = t_rect.height;
    if (HasFlag(p_frame, kTsObjectFlagShadow))
    {
        // A negative offset taken as unsigned never qualifies.
        uint16_t t_offset = uint16_t(int16_t(p_frame.shadow_offset));
        // Both sizes must be larger than the offset or neither is cut: with offset 4, a 100 by 4
        // rectangle stays as it is.
        if (w > t_offset && h > t_offset)
        {
            w -= t_offset;
            h -= t_offset;
        }
    }
    // The frame and a bar share one pixel.
    if (HasFlag(p_frame, kTsFieldFrameFlagHScrollbar) && h > p_frame.scrollbar_width)
        h += 1 - int64_t(p_frame.hbar_height);
    // The test uses scrollbar_width but the amount comes from the bar's own width. With 16 in
    // both, a width of 200 becomes 185, the bar less the shared pixel.
    if (HasFlag(p_frame, kTsFieldFrameFlagVScrollbar) && w > p_frame.scrollbar_width)
        w += 1 - int64_t(p_frame.vbar_width);
    return MakeRect(x, y, w, h);
}

// Not the width of TsFieldFrameRect: a border gives 4 back, the shadow offset counts with its
// sign, and the bar comes off whole. For a width of 200, border 2 and a bar of 16 this answers
// 184, where the rectangle is 181 wide.
int32_t TsFieldFrameWidth(const TsFieldFrame &p_frame)
{
    int64_t w = p_frame.rect.width;
    if (p_frame.border_width != 0)
        w += 4 - 2 * int64_t(p_frame.border_width);
    if (HasFlag(p_frame, kTsObjectFlagShadow))
        w -= p_frame.shadow_offset;
    if (HasFlag(p_frame, kTsFieldFrameFlagVScrollbar))
        w -= p_frame.vbar_width;
    return InRange(w);
}

int32_t TsFieldFrameHeight(const TsFieldFrame &p_frame)
{
    int64_t h = p_frame.rect.height;
    // No 4 is given back here as in the width: height 100 with border 2 gives 96.
    if (p_frame.border_width != 0)
        h -= 2 * int64_t(p_frame.border_width);
    if (HasFlag(p_frame, kTsObjectFlagShadow))
        h -= p_frame.shadow_offset;
    if (HasFlag(p_frame, kTsFieldFrameFlagHScrollbar))
        h -= p_frame.hbar_height;
    return InRange(h);
}

int32_t TsFieldFrameLayoutWidth(const TsFieldFrame &p_frame)
{
    int64_t t_width = int64_t(TsFieldFrameWidth(p_frame)) - p_frame.left_margin - p_frame.right_margin;
    return t_width < 1 ? 1 : int32_t(std::min<int64_t>(t_width, INT32_MAX));
}

TsRectangle TsFieldScrollRect(const TsFieldFrame &p_frame, bool p_vertical, bool p_focus_inset)
{
    TsRectangle t_rect = TsFieldFrameRect(p_frame);
    // Without a border the right and bottom edges come in by one pixel and the corner stays.
    if (p_frame.border_width == 0)
        return MakeRect(t_rect.x, t_rect.y, int64_t(t_rect.width) - 1, int64_t(t_rect.height) - 1);
    if (p_frame.border_width >= 2 && !HasFlag(p_frame, kTsObjectFlagShowBorder))
    {
        // The rectangle grows by 2 on each side that has no bar. At x 10 and width 100 it becomes
        // x 8 and width 104, or width 102 with a vertical bar, which leaves the right edge at 110.
        int64_t w = int64_t(t_rect.width) + 2 + (HasFlag(p_frame, kTsFieldFrameFlagVScrollbar) ? 0 : 2);
        int64_t h = int64_t(t_rect.height) + 2 + (HasFlag(p_frame, kTsFieldFrameFlagHScrollbar) ? 0 : 2);
        t_rect = MakeRect(int64_t(t_rect.x) - 2, int64_t(t_rect.y) - 2, w, h);
        if (p_vertical && p_focus_inset)
            t_rect = Shrink(t_rect, 1);
    }
    return t_rect;
}

int32_t TsFieldHScrollLimit(const TsFieldFrame &p_frame, int32_t p_text_width, const TsRectangle &p_scroll_rect)
{
    // Margins of 8 and 8, a text width of 300 and a rectangle 200 wide give 112. Text that fits
    // can give a negative limit, which TsFieldClampScroll answers with 0.
    int64_t t_limit = int64_t(p_frame.left_margin) + p_frame.right_margin + p_text_width - 4 - p_scroll_rect.width;
    return int32_t(std::clamp<int64_t>(t_limit, INT32_MIN, INT32_MAX));
}

int32_t TsFieldVScrollLimit(const TsFieldFrame &p_frame, int32_t p_text_height, const TsRectangle &p_scroll_rect)
{
    int64_t t_limit =
        int64_t(p_frame.top_margin) + p_text_height + p_frame.bottom_margin - 12 - p_scroll_rect.height;
    return int32_t(std::clamp<int64_t>(t_limit, INT32_MIN, INT32_MAX));
}

int32_t TsFieldClampScroll(int64_t p_scroll, int32_t p_limit)
{
    if (p_scroll < 0 || p_limit < 0)
        return 0;
    return p_scroll > p_limit ? p_limit : int32_t(p_scroll);
}

TsFieldThumb TsFieldComputeThumb(int32_t p_content, int32_t p_frame, int32_t p_scroll, int32_t p_line_height,
                                 bool p_fits_when_equal, double p_fitting_line)
{
    TsFieldThumb t_thumb;
    t_thumb.end = p_content;
    // The end is the content in both cases, so a fitting text gets a thumb as long as its range.
    // Content 500 in a frame of 200 scrolled by 50 gives position 50, size 200 and end 500.
    bool t_fits = p_fits_when_equal ? p_frame >= p_content : p_frame > p_content;
    if (t_fits)
    {
        t_thumb.position = 0;
        t_thumb.size = p_content;
        t_thumb.line = p_fitting_line;
    }
    else
    {
        t_thumb.position = p_scroll;
        t_thumb.size = p_frame;
        t_thumb.line = p_line_height;
    }
    return t_thumb;
}

TsRectangle TsFieldScrollbarRect(const TsFieldFrame &p_frame, bool p_vertical)
{
    // Shrinking by one less than the border lets the bar lie over the innermost border pixel. The
    // test for 0 keeps a missing border from becoming a shrink of -1, which would enlarge the
    // rectangle.
    TsRectangle F = p_frame.border_width != 0 ? Shrink(p_frame.rect, p_frame.border_width - 1) : p_frame.rect;
    int64_t t_width = p_frame.scrollbar_width;
    // Across and along the bar: its position on the thin side, where it
    // starts along its length and how long it is.
    int64_t t_across, t_start, t_length;
    if (!p_vertical)
    {
        t_across = int64_t(F.y) + F.height - t_width;
        t_start = F.x;
        t_length = F.width;
    }
    else
    {
        t_across = int64_t(F.x) + F.width - t_width;
        t_start = F.y;
        t_length = F.height;
    }
    if (HasFlag(p_frame, kTsObjectFlagShadow))
    {
        // A positive offset moves the bar inwards and shortens it. A negative one moves its start
        // back and lengthens it by the same amount, so the far end stays in place.
        int32_t t_offset = p_frame.shadow_offset;
        if (t_offset > 0)
            t_across -= t_offset;
        else
            t_start += t_offset;
        t_length = std::max<int64_t>(0, t_length - t_offset);
    }
    if (HasFlag(p_frame, p_vertical ? kTsFieldFrameFlagHScrollbar : kTsFieldFrameFlagVScrollbar))
        t_length = std::max<int64_t>(0, t_length + 1 - t_width);
    if (!p_vertical)
        return MakeRect(t_start, t_across, t_length, t_width);
    return MakeRect(t_across, t_start, t_width, t_length);
}

std::vector<int32_t> TsFieldGridColumns(const uint16_t *p_stops, uint16_t p_count, int32_t p_base, int32_t p_left,
                                        int32_t p_right)
{
    std::vector<int32_t> t_columns;
    if (p_stops == nullptr || p_count == 0)
        return t_columns;
    // The interval that repeats after the last stop. Stops 10, 30 and 60 from base 0 give columns
    // 10, 30, 60, 90, 120 and so on up to p_right.
    int64_t t_interval = p_count > 1 ? int64_t(p_stops[p_count - 1]) - p_stops[p_count - 2] : p_stops[0];
    int64_t x = int64_t(p_base) + p_stops[0];
    uint32_t i = 0;
    while (x <= p_right)
    {
        // Columns left of p_left are stepped over without being stored, so the pattern keeps its
        // phase when the view starts further right.
        if (x >= p_left)
            t_columns.push_back(int32_t(x));
        if (i + 1 < p_count)
        {
            i++;
            // Equal last stops end the columns at the last one.
            if (i == uint32_t(p_count - 1) && t_interval == 0)
                break;
            x = int64_t(p_base) + p_stops[i];
        }
        else
        {
            // No step forward (a lone stop at 0, or stops out of order):
            // nothing repeats.
            if (t_interval <= 0)
                break;
            x += t_interval;
        }
    }
    return t_columns;
}

std::vector<int32_t> TsFieldLineRows(int32_t p_first, int32_t p_step, int32_t p_top, int32_t p_bottom,
                                     bool p_inclusive)
{
    std::vector<int32_t> t_rows;
    // A step of 0 or less would never bring y to the bottom, so the loop must not start. y has 64
    // bits, so a step past INT32_MAX ends the loop and does not overflow.
    if (p_step <= 0)
        return t_rows;
    for (int64_t y = p_first; p_inclusive ? y <= p_bottom : y < p_bottom; y += p_step)
        if (y >= p_top)
            t_rows.push_back(int32_t(y));
    return t_rows;
}
