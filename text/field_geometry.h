// The geometry of a field's text frame, its scroll limits, the places of
// its scrollbars and their thumbs, and the positions of its guide and grid
// lines: pure computations over the field's rectangle, flags, border,
// shadow, margins and scrollbar sizes, shared by the field's layout,
// scrolling and drawing.

#ifndef TS_TEXT_FIELD_GEOMETRY_H
#define TS_TEXT_FIELD_GEOMETRY_H

#include "script/geometry_types.h"

#include <cstdint>
#include <vector>

// Bits of a field's object flag word that its frame reads.
enum : uint32_t
{
    kTsFieldFrameFlagHScrollbar = 0x00400000,
    kTsFieldFrameFlagVScrollbar = 0x00800000,
};

// What the frame of a field is computed from.
struct TsFieldFrame
{
    TsRectangle rect;
    uint32_t flags;           // the object flag word (show border, shadow, scrollbars)
    uint8_t border_width;
    int8_t shadow_offset;
    uint16_t scrollbar_width; // the field's scrollbar width
    uint16_t hbar_height;     // the horizontal scrollbar's own height (0 without one)
    uint16_t vbar_width;      // the vertical scrollbar's own width (0 without one)
    int32_t left_margin;
    int32_t top_margin;
    int32_t right_margin;
    int32_t bottom_margin;
};

// The text frame: the rectangle inside the border, less the shadow and the
// scrollbars.
TsRectangle TsFieldFrameRect(const TsFieldFrame &p_frame);
// The frame width and height as layout uses them: 0 outside 1..65534.
int32_t TsFieldFrameWidth(const TsFieldFrame &p_frame);
int32_t TsFieldFrameHeight(const TsFieldFrame &p_frame);
// The width paragraphs wrap to: the frame width less both margins, at
// least 1.
int32_t TsFieldFrameLayoutWidth(const TsFieldFrame &p_frame);

// The rectangle a scroll redraws, which also bounds scrolling. [p_focus_inset]
// shrinks a vertical scroll's rectangle of a borderless-looking field that
// shows its focus border under the Macintosh look.
TsRectangle TsFieldScrollRect(const TsFieldFrame &p_frame, bool p_vertical, bool p_focus_inset);
// The furthest a field scrolls: horizontally left margin + right margin +
// text width - 4, vertically top margin + text height + bottom margin - 12,
// each less the scroll rectangle's extent.
int32_t TsFieldHScrollLimit(const TsFieldFrame &p_frame, int32_t p_text_width, const TsRectangle &p_scroll_rect);
int32_t TsFieldVScrollLimit(const TsFieldFrame &p_frame, int32_t p_text_height, const TsRectangle &p_scroll_rect);
// [p_scroll] kept within 0..[p_limit]; 0 for a negative limit.
int32_t TsFieldClampScroll(int64_t p_scroll, int32_t p_limit);

// The thumb of one of the field's scrollbars.
struct TsFieldThumb
{
    double position;
    double size;
    double line;
    double end;
};
// The thumb for a text extent [p_content] (already less the fixed insets,
// not negative) in a frame extent [p_frame]: the whole range when the text
// fits ([p_fits_when_equal]: a frame as large as the text counts as
// fitting), with [p_fitting_line] as line step; else the scroll and the
// frame with [p_line_height] as line step.
TsFieldThumb TsFieldComputeThumb(int32_t p_content, int32_t p_frame, int32_t p_scroll, int32_t p_line_height,
                                 bool p_fits_when_equal, double p_fitting_line);

// Where a field's own scrollbar lies: along the bottom ([p_vertical]
// false) or the right side of the rectangle inside the border less one
// pixel, moved and shortened by the shadow, and meeting the other bar
// with one pixel of overlap.
TsRectangle TsFieldScrollbarRect(const TsFieldFrame &p_frame, bool p_vertical);

// The x positions of the vertical grid lines: base + each stop while it
// is at most [p_right], then the last interval again (the only stop again
// for one stop); equal last stops end the columns at the last one. Only
// lines at [p_left] or right of it are answered.
std::vector<int32_t> TsFieldGridColumns(const uint16_t *p_stops, uint16_t p_count, int32_t p_base, int32_t p_left,
                                        int32_t p_right);
// The y positions of lines spaced [p_step] apart from [p_first] while they
// are at most ([p_inclusive]) or below [p_bottom], and at least [p_top];
// none for a step that is not positive.
std::vector<int32_t> TsFieldLineRows(int32_t p_first, int32_t p_step, int32_t p_top, int32_t p_bottom,
                                     bool p_inclusive);

#endif
