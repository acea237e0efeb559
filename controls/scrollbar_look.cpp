// A scrollbar's parts in the engine's own looks, for a scrollbar the widget
// theme does not draw: the track, the arrows, the progress bar's fill, the
// thumb or a horizontal scale's pointer and ticks, and the border; the
// engine Macintosh look's blue thumb, striped progress bar and slider, the
// Windows 95 look's stippled track, block progress bar and pointed scale.

#include "controls/control_look_engine.h"

#include "controls/control_geometry.h"
#include "controls/scrollbar.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "startup/interface_globals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotTop = 4;
constexpr uint32_t kSlotBottom = 5;
constexpr uint32_t kSlotShadow = 6;

// The engine Macintosh look's colours: edge grey, the blues from light to
// dark, and the disabled track.
constexpr TsColor MacColor(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    // The pixel word takes the high byte of each 16-bit channel under a full alpha byte, while the
    // channels are kept whole beside it: 0x9999, 0x9999, 0xFFFF becomes 0xFF9999FF.
    return TsColor{0xFF000000u | uint32_t(p_red >> 8) << 16 | uint32_t(p_green >> 8) << 8 | uint32_t(p_blue >> 8), p_red,
                   p_green, p_blue, 0};
}
// Painters pick by index, so the order matters. Entry 0 is the edge grey, 1 to 5 run from light to
// dark blue and 6 is the disabled track. The ring shading counts through 1 to 5, and a dragged
// slider or thumb is filled with entry 3 instead of 2.
const TsColor kMacColors[7] = {
    MacColor(0x7070, 0x7070, 0x7070), MacColor(0xCCCC, 0xCCCC, 0xFFFF), MacColor(0x9999, 0x9999, 0xFFFF),
    MacColor(0x6666, 0x6666, 0xCCCC), MacColor(0x3333, 0x3333, 0x9999), MacColor(0x0000, 0x0000, 0x5555),
    MacColor(0xE8E8, 0xE8E8, 0xE8E8),
};

using control_geometry::Clamp16;
using control_geometry::Inset;
using control_geometry::IsEmpty;
using control_geometry::Rect;

// Whether [p_object] or one of its owners sets colour slot [p_slot].
bool ChainSetsSlot(const TsObject *p_object, uint32_t p_slot)
{
    // The walk starts at the object itself and stops after 4096 steps, so even a parent chain that
    // never reached null would end, with the answer false.
    for (uint32_t t_depth = 0; p_object != nullptr && t_depth < 4096; t_depth++, p_object = p_object->getparent())
        if (TsObjectColorSlots::hascolor(p_object, p_slot) || TsObjectColorSlots::haspattern(p_object, p_slot))
            return true;
    return false;
}

// The fill style is reset along with the colour, because a slot colour set earlier may have left a
// pattern that would otherwise fill the next shape.
void Plain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

// Callers work out positions in 64 bits, where adding sizes to 16-bit coordinates cannot wrap. The
// values are narrowed here, at the last moment.
void Line(TsContext *p_context, int64_t p_x1, int64_t p_y1, int64_t p_x2, int64_t p_y2)
{
    p_context->drawline(Clamp16(p_x1), Clamp16(p_y1), Clamp16(p_x2), Clamp16(p_y2));
}

// A closed one-pixel frame through the outermost pixels of [p_rect].
void Frame(TsContext *p_context, const TsRectangle &p_rect)
{
    // Without this test a zero width would put the right edge one pixel left of the left edge and
    // still draw lines.
    if (IsEmpty(p_rect))
        return;
    // The right and bottom edges are the last pixels inside the rectangle: x 5 with width 10 gives
    // columns 5 to 14.
    int64_t l = p_rect.x, t = p_rect.y, r = l + p_rect.width - 1, b = t + p_rect.height - 1;
    Line(p_context, l, t, r, t);
    Line(p_context, l, b, r, b);
    Line(p_context, l, t, l, b);
    Line(p_context, r, t, r, b);
}

bool IsOpaque(const TsScrollbar &p_scrollbar)
{
    return (p_scrollbar.getflags() & kTsObjectFlagOpaque) != 0;
}

// [SECTION] Parts the looks share

// The track filled in the shadow colour; a progress bar's in its back
// colour unless it or an owner sets a shadow (the shadow's default is
// black).
void FillTrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I)
{
    bool t_track_back = p_scrollbar.getstyle() == kTsScrollbarStyleProgress && !ChainSetsSlot(&p_scrollbar, kSlotShadow);
    p_scrollbar.setforeground(p_context, t_track_back ? kSlotBack : kSlotShadow, false, false);
    p_context->fillrect(I);
}

// The arrows at the ends of [I]; [p_dividers] draws grey lines between them
// and the track.
void DrawArrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I, bool p_dividers)
{
    // The tracking mode is shared by all scrollbars, so it counts only together with this
    // scrollbar's own pressed state. Otherwise a press on one bar's arrow would show on the others
    // too.
    bool t_pressed = p_scrollbar.getstate(kTsObjectStatePressed) != 0;
    bool t_dec_pressed = t_pressed && TsScrollbar::mode == kTsScrollbarModeLineDec;
    bool t_inc_pressed = t_pressed && TsScrollbar::mode == kTsScrollbarModeLineInc;
    if (p_scrollbar.ishorizontal())
    {
        // Each arrow is a square as wide as the bar is thick. In a 200 by 16 bar at x 0 the first
        // arrow starts at 0 and the second at 184.
        uint16_t a = I.height;
        int64_t t_right = int64_t(I.x) + I.width - a;
        p_scrollbar.drawarrow(p_context, I.x, I.y, a, 2, true, t_dec_pressed);
        p_scrollbar.drawarrow(p_context, Clamp16(t_right), I.y, a, 3, true, t_inc_pressed);
        if (p_dividers)
        {
            Plain(p_context, p_context->getgray());
            // The dividers take the first track column after the left arrow and the last one
            // before the right arrow, columns 16 and 183 in a 200 by 16 bar at x 0.
            Line(p_context, int64_t(I.x) + a, I.y, int64_t(I.x) + a, int64_t(I.y) + a - 1);
            Line(p_context, t_right - 1, I.y, t_right - 1, int64_t(I.y) + a - 1);
        }
    }
    else
    {
        // The vertical form takes its square from the width. Directions 0 and 1 are the top and
        // bottom arrows, as 2 and 3 are the left and right ones.
        uint16_t a = I.width;
        int64_t t_bottom = int64_t(I.y) + I.height - a;
        p_scrollbar.drawarrow(p_context, I.x, I.y, a, 0, true, t_dec_pressed);
        p_scrollbar.drawarrow(p_context, I.x, Clamp16(t_bottom), a, 1, true, t_inc_pressed);
        if (p_dividers)
        {
            Plain(p_context, p_context->getgray());
            Line(p_context, I.x, int64_t(I.y) + a, int64_t(I.x) + a - 1, int64_t(I.y) + a);
            Line(p_context, I.x, t_bottom - 1, int64_t(I.x) + a - 1, t_bottom - 1);
        }
    }
}

// p_end is an x coordinate, not a width: drawengine has already turned the value into the column
// where the fill stops. A hilite pattern is painted as one unbroken area, a plain colour as
// separate blocks.
void DrawWinProgressBar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar, int32_t p_end)
{
    if (TsObjectColorSlots::haspattern(&p_scrollbar, kSlotHilite))
    {
        p_scrollbar.setforeground(p_context, kSlotHilite, false, false);
        p_context->fillrect(Rect(p_bar.x, p_bar.y, int64_t(p_end) - p_bar.x, p_bar.height));
        return;
    }
    // Only a hilite colour set on the scrollbar itself counts here. One set on an owner is not
    // looked up, unlike the shadow in FillTrack, and the accent colour is used instead.
    if (TsObjectColorSlots::hascolor(&p_scrollbar, kSlotHilite))
        p_scrollbar.setforeground(p_context, kSlotHilite, false, false);
    else
        Plain(p_context, Tsaccentcolor);
    // A block is two thirds as wide as the bar is high, rounded down: height 15 gives 10. A height
    // of 1 gives 0, and then nothing is drawn.
    int64_t t_block = 2 * int64_t(p_bar.height) / 3;
    if (t_block <= 0)
        return;
    // Blocks are whole and stand two pixels apart, so the fill grows in steps. With x 0, height 15
    // and p_end 25 they start at 0, 12 and 24.
    for (int64_t x = p_bar.x; x < p_end; x += t_block + 2)
        p_context->fillrect(Rect(x, p_bar.y, t_block, p_bar.height));
}

void DrawMacProgressBar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar, int32_t p_end)
{
    bool t_disabled = p_scrollbar.issbdisabled();
    // The fill reaches one pixel beyond p_bar at the left, top and bottom, taking back the pixel
    // drawengine inset there, and its right side stays at p_end. With p_bar.x 10 and p_end 50, F
    // starts at 9 and is 41 wide. At the start value F is one pixel wide.
    TsRectangle F = Rect(int64_t(p_bar.x) - 1, int64_t(p_bar.y) - 1, int64_t(p_end) - (int64_t(p_bar.x) - 1),
                         int64_t(p_bar.height) + 2);
    int64_t t_right = int64_t(F.x) + F.width;
    if (t_disabled)
    {
        Plain(p_context, kMacColors[2]);
        p_context->fillrect(F);
        p_scrollbar.setforeground(p_context, kSlotFore, false, false);
    }
    else
        Plain(p_context, p_context->getblack());
    // This line closes the fill in the first column after it. It is drawn before the early return,
    // so a bar at its start value shows it too.
    Line(p_context, t_right, F.y, t_right, int64_t(F.y) + F.height - 1);
    // A disabled bar stays flat. A width below 2 means the value is at or before the start, which
    // leaves no room for rings or stripes.
    if (t_disabled || F.width < 2)
        return;
    // The unfilled track's shading.
    Plain(p_context, kMacColors[0]);
    Line(p_context, t_right + 1, F.y, t_right + 1, int64_t(F.y) + F.height - 1);
    int64_t t_track_right = int64_t(p_bar.x) + p_bar.width - 1;
    int64_t t_top = p_bar.y, t_bottom = int64_t(p_bar.y) + p_bar.height - 1;
    // The sunken edge of the unfilled part needs free columns right of the closing line and its
    // grey neighbour. Near the full value there are none, and the lines would run backwards past
    // the track's end.
    if (t_right + 2 <= t_track_right)
    {
        Plain(p_context, p_context->getgray());
        Line(p_context, t_right + 2, t_top, t_track_right, t_top);
        Line(p_context, t_right + 2, t_top, t_right + 2, t_bottom);
        p_scrollbar.setforeground(p_context, kSlotTop, false, false);
        // The second, lighter line lies one pixel further in, so it needs one more column and one
        // more row than the grey one.
        if (t_right + 3 <= t_track_right && t_top + 1 <= t_bottom)
        {
            Line(p_context, t_right + 3, t_top + 1, t_track_right, t_top + 1);
            Line(p_context, t_right + 3, t_top + 1, t_right + 3, t_bottom);
        }
    }
    // Rings from dark at the edge to light in the middle.
    int64_t h = F.height;
    // This is the number of steps over which the shade falls from 5 to 1. It is zero for a height
    // of 2 or 3, which the loop must test before dividing.
    int64_t t_half = h / 2 - 1;
    TsRectangle t_ring = F;
    for (int64_t k = 0; !IsEmpty(t_ring); k++)
    {
        // With height 14, t_half is 6 and successive rings take shades 5, 5, 4, 3, 2, 1. The
        // seventh works out as 0, and the clamp holds it at 1 so that it does not become the edge
        // grey.
        int64_t t_index = t_half > 0 ? 5 - (5 * k) / t_half : 1;
        Plain(p_context, kMacColors[std::clamp<int64_t>(t_index, 1, 5)]);
        Frame(p_context, t_ring);
        t_ring = Inset(t_ring, 1);
    }
    // The stripes.
    int64_t n = h / 8;
    // The middle band leaves out a quarter of the height above and below: height 16 at y 0 gives
    // rows 4 to 11, and n is then 2 columns.
    int64_t t_mid_top = int64_t(F.y) + h / 4, t_mid_bottom = int64_t(F.y) + h - h / 4 - 1;
    for (int64_t i = 0; i < n; i++)
    {
        // The two groups of n columns lie side by side at the left end: the darker group spans
        // nearly the full height, the lighter one to its right only the middle band. They are
        // drawn after the rings because they paint over them.
        Plain(p_context, kMacColors[3]);
        Line(p_context, int64_t(F.x) + 1 + i, int64_t(F.y) + 1, int64_t(F.x) + 1 + i, int64_t(F.y) + h - 2);
        Plain(p_context, kMacColors[2]);
        Line(p_context, int64_t(F.x) + 1 + n + i, t_mid_top, int64_t(F.x) + 1 + n + i, t_mid_bottom);
    }
    // The light stripes at the right end wait until the fill is at least as wide as it is high,
    // which keeps them clear of the stripes at the left end.
    if (F.width >= h)
    {
        p_scrollbar.setforeground(p_context, kSlotTop, false, false);
        for (int64_t i = 0; i < n; i++)
            Line(p_context, t_right - 1 - i, t_mid_top, t_right - 1 - i, t_mid_bottom);
    }
}

void DrawWinScale(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar, TsRectangle &x_thumb)
{
    TsRectangle T = x_thumb;
    TsRectangle t_rect = p_scrollbar.getrect();
    // Bars up to 25 pixels high shrink the groove's offset in proportion, and higher ones use the
    // full quarter of the control's height.
    double t_factor = p_bar.height > 25 ? 1.0 : double(p_bar.height) / 26.0;
    int64_t t = int64_t(double(t_rect.height) * 0.25 * t_factor);
    // The offset stops growing at 8. A control and bar 20 high give t 3 and g 4; a control 40 high
    // with a bar over 25 gives t 10 and g 8.
    int64_t g = t < 7 ? t + 1 : 8;
    int64_t l = t_rect.x, r = int64_t(t_rect.x) + t_rect.width - 1, y = t_rect.y;
    Plain(p_context, p_context->getgray());
    // The groove is four rows of lines, dark above light so that it looks sunken. It runs across
    // the whole control, not just the bar.
    Line(p_context, l, y + g, r, y + g);
    Plain(p_context, p_context->getblack());
    Line(p_context, l, y + g + 1, r, y + g + 1);
    p_scrollbar.setforeground(p_context, kSlotTop, false, false);
    Line(p_context, l, y + g + 2, r, y + g + 2);
    Line(p_context, l, y + g + 3, r, y + g + 3);

    int64_t x0 = T.x, y0 = T.y, w = T.width, hh = T.height;
    // The pointer is a box with its tip down, listed clockwise from the upper left. For a thumb 12
    // wide and 20 high at 0, 0 the points are 2,2 then 10,2 then 10,13 then 6,18 and 2,13.
    TsPoint P[5] = {{Clamp16(x0 + 2), Clamp16(y0 + 2)},
                    {Clamp16(x0 + w - 2), Clamp16(y0 + 2)},
                    {Clamp16(x0 + w - 2), Clamp16(y0 + hh - w / 2 - 1)},
                    {Clamp16(x0 + w / 2), Clamp16(y0 + hh - 2)},
                    {Clamp16(x0 + 2), Clamp16(y0 + hh - w / 2 - 1)}};
    if (p_scrollbar.issbdisabled())
        p_scrollbar.setforeground(p_context, kSlotBack, false, false);
    else
        p_scrollbar.setforeground(p_context, kSlotShadow, false, false);
    p_context->fillpolygon(P, 5);
    // Upper left edges light, lower right dark.
    p_scrollbar.setforeground(p_context, kSlotTop, false, false);
    // The light stroke goes up the left side and along the top; the dark one takes the right side
    // and both slopes. They share P[1] and P[4], and the dark one is drawn second.
    TsPoint t_upper[3] = {P[4], P[0], P[1]};
    p_context->drawlines(t_upper, 3);
    Plain(p_context, p_context->getblack());
    TsPoint t_lower[4] = {P[1], P[2], P[3], P[4]};
    p_context->drawlines(t_lower, 4);
    // The value and the ticks exclude each other: a scale that prints its value gets no ticks.
    if ((p_scrollbar.getflags() & kTsScrollbarFlagShowValue) != 0)
        p_scrollbar.drawvalue(p_context, T);
    else
        p_scrollbar.drawticks(p_context, x_thumb, false);
}

void DrawMacScale(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar, TsRectangle &x_thumb)
{
    bool t_disabled = p_scrollbar.issbdisabled();
    // The groove is three rows high, so its frame leaves a single row of the shadow colour showing
    // in the middle.
    TsRectangle G = Rect(int64_t(p_bar.x) + 2, int64_t(p_bar.y) + 4, int64_t(p_bar.width) - 2, 3);
    p_scrollbar.setforeground(p_context, kSlotShadow, false, false);
    p_context->fillrect(G);
    Plain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    Frame(p_context, G);
    // Only the pointer's x comes from the thumb. Its height follows the groove, and its shape is
    // fixed at 15 columns by 16 rows whatever the thumb's size.
    int64_t x = x_thumb.x, gy = int64_t(p_bar.y) + 4;
    // The last point repeats the first because drawlines strokes an open path: without it the
    // outline would lack its closing piece on the left side.
    TsPoint P[11] = {{Clamp16(x), Clamp16(gy - 2)},      {Clamp16(x), Clamp16(gy - 4)},
                     {Clamp16(x + 1), Clamp16(gy - 5)},  {Clamp16(x + 13), Clamp16(gy - 5)},
                     {Clamp16(x + 14), Clamp16(gy - 4)}, {Clamp16(x + 14), Clamp16(gy + 4)},
                     {Clamp16(x + 8), Clamp16(gy + 10)}, {Clamp16(x + 6), Clamp16(gy + 10)},
                     {Clamp16(x + 1), Clamp16(gy + 5)},  {Clamp16(x), Clamp16(gy + 4)},
                     {Clamp16(x), Clamp16(gy - 2)}};
    if (t_disabled)
        p_scrollbar.setforeground(p_context, kSlotBack, false, false);
    else
        Plain(p_context, kMacColors[p_scrollbar.getstate(kTsScrollbarStateDragging) != 0 ? 3 : 2]);
    p_context->fillpolygon(P, 11);
    Plain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(P, 11);
    if (!t_disabled)
    {
        // Highlights and the two grip lines.
        Plain(p_context, kMacColors[1]);
        Line(p_context, x + 2, gy - 4, x + 12, gy - 4);
        Line(p_context, x + 1, gy - 3, x + 1, gy + 3);
        Plain(p_context, kMacColors[4]);
        Line(p_context, x + 13, gy - 3, x + 13, gy + 3);
        Plain(p_context, kMacColors[1]);
        Line(p_context, x + 6, gy - 2, x + 6, gy + 2);
        Plain(p_context, kMacColors[4]);
        Line(p_context, x + 8, gy - 2, x + 8, gy + 2);
    }
    // drawvalue centres the text on the thumb as it was computed, while drawticks sets the thumb's
    // width to 27 first. That change stays in DrawThumb's own copy of the rectangle.
    if ((p_scrollbar.getflags() & kTsScrollbarFlagShowValue) != 0)
        p_scrollbar.drawvalue(p_context, x_thumb);
    else
        p_scrollbar.drawticks(p_context, x_thumb, true);
}

void DrawMacThumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_thumb)
{
    bool t_horizontal = p_scrollbar.ishorizontal();
    // DrawThumb has already filled the thumb, so one too thin for grips and edges is left as a
    // plain block.
    if (t_horizontal ? p_thumb.height < 7 : p_thumb.width < 5)
        return;
    bool t_drag = p_scrollbar.getstate(kTsScrollbarStateDragging) != 0;
    int64_t X = p_thumb.x, Y = p_thumb.y, W = p_thumb.width, H = p_thumb.height;
    if (t_horizontal)
    {
        // The grip is made of pairs of light and dark lines, at most five. A thumb 12 wide has
        // room for 6 pixels and gets three pairs; below 8 wide the count is zero or less and the
        // loop draws none.
        int64_t o = W < 16 ? W - 6 : 10;
        int64_t c = o / 2;
        // The pairs are centred by the distance from the first light line to the last, 9 pixels
        // for five pairs. In a thumb 30 wide they start 10 pixels in and the light lines stand at
        // 10, 12, 14, 16 and 18.
        int64_t t_first = X + (W - (c > 0 ? 2 * (c - 1) + 1 : 0)) / 2;
        for (int64_t i = 0; i < c; i++)
        {
            int64_t gx = t_first + 2 * i;
            Plain(p_context, kMacColors[t_drag ? 2 : 1]);
            Line(p_context, gx, Y + H / 4, gx, Y + H - H / 4 - 2);
            Plain(p_context, kMacColors[t_drag ? 5 : 4]);
            // The dark line sits one pixel right of and below its light partner, which makes each
            // pair look like a raised ridge. With height 16 the light line covers rows 4 to 10 and
            // the dark one 5 to 11.
            Line(p_context, gx + 1, Y + H / 4 + 1, gx + 1, Y + H - H / 4 - 1);
        }
        Plain(p_context, p_context->getblack());
        Line(p_context, X, Y, X, Y + H - 1);
        Line(p_context, X + W - 1, Y, X + W - 1, Y + H - 1);
        Plain(p_context, kMacColors[t_drag ? 2 : 1]);
        Line(p_context, X + 1, Y, X + W - 2, Y);
        Line(p_context, X + 1, Y, X + 1, Y + H - 1);
        // The dark edges come after the light ones and so take the corner pixels that both sides
        // touch.
        Plain(p_context, kMacColors[t_drag ? 4 : 3]);
        Line(p_context, X + 1, Y + H - 1, X + W - 2, Y + H - 1);
        Line(p_context, X + W - 2, Y, X + W - 2, Y + H - 1);
    }
    else
    {
        // The vertical thumb gives up 4 pixels instead of 6, so a height of 12 has room for four
        // pairs and 14 or more for five.
        int64_t o = H < 14 ? H - 4 : 10;
        int64_t c = o / 2;
        int64_t t_first = Y + (H - (c > 0 ? 2 * (c - 1) + 1 : 0)) / 2;
        for (int64_t i = 0; i < c; i++)
        {
            int64_t gy = t_first + 2 * i;
            Plain(p_context, kMacColors[t_drag ? 2 : 1]);
            Line(p_context, X + W / 4, gy, X + W - W / 4 - 2, gy);
            Plain(p_context, kMacColors[t_drag ? 5 : 4]);
            Line(p_context, X + W / 4 + 1, gy + 1, X + W - W / 4 - 1, gy + 1);
        }
        Plain(p_context, p_context->getblack());
        Line(p_context, X, Y, X + W - 1, Y);
        Line(p_context, X, Y + H - 1, X + W - 1, Y + H - 1);
        Plain(p_context, kMacColors[t_drag ? 2 : 1]);
        Line(p_context, X, Y + 1, X, Y + H - 2);
        Line(p_context, X, Y + 1, X + W - 1, Y + 1);
        Plain(p_context, kMacColors[t_drag ? 4 : 3]);
        Line(p_context, X + W - 1, Y + 1, X + W - 1, Y + H - 2);
        Line(p_context, X, Y + H - 2, X + W - 1, Y + H - 2);
    }
}

// The thumb, or a horizontal scale's pointer outside the Motif look, with
// the printed value: [p_motif] and [p_mac] say which look's forms.
void DrawThumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B, TsRectangle T, bool p_motif,
               bool p_mac)
{
    TsScrollbarStyle t_style = p_scrollbar.getstyle();
    bool t_horizontal = p_scrollbar.ishorizontal();
    uint32_t t_flags = p_scrollbar.getflags();
    // This comes before the disabled test because a horizontal scale keeps its pointer when
    // disabled and draws it in muted colours. The other thumbs disappear altogether, along with
    // their printed value.
    if (t_style == kTsScrollbarStyleScale && t_horizontal && !p_motif)
    {
        if (p_mac)
            DrawMacScale(p_scrollbar, p_context, B, T);
        else
            DrawWinScale(p_scrollbar, p_context, B, T);
        return;
    }
    if (p_scrollbar.issbdisabled())
        return;
    if (!IsEmpty(T))
    {
        // A scroll bar owned by a field takes its thumb colour from the field's own owner, so the
        // thumb matches what surrounds the field and not the field's back colour. Both owners are
        // tested for null first.
        TsObject *t_parent = p_scrollbar.getparent();
        if (p_motif || !IsOpaque(p_scrollbar))
            p_scrollbar.setforeground(p_context, kSlotBack, false, false);
        else if (p_mac)
            Plain(p_context, kMacColors[p_scrollbar.getstate(kTsScrollbarStateDragging) != 0 ? 3 : 2]);
        else if (t_style == kTsScrollbarStyleScrollbar && t_parent != nullptr &&
                 t_parent->gettype() == kTsObjectTypeField && t_parent->getparent() != nullptr)
            t_parent->getparent()->setforeground(p_context, kSlotBack, false, false);
        else
            p_scrollbar.setforeground(p_context, kSlotBack, false, false);
        p_context->fillrect(T);
        // A one-bit context has no shades for a bevel, so the thumb stays a plain filled box
        // there.
        if (p_context->getdepth() != 1)
        {
            if (p_mac && t_style == kTsScrollbarStyleScrollbar)
                DrawMacThumb(p_scrollbar, p_context, T);
            else if ((t_flags & kTsObjectFlag3D) != 0)
                p_scrollbar.draw3d(p_context, T, 1, 2);
            else
                p_scrollbar.drawborder(p_context, T, 2);
        }
        if (t_style == kTsScrollbarStyleScale && (!t_horizontal || p_motif))
        {
            // The centre notch across the thumb.
            TsRectangle N = Inset(T, 2);
            if (t_horizontal)
            {
                // The notch is a light line with a dark one just before it. A thumb 20 wide at x 0
                // is inset to 2 and 16 wide, so the light line is at 10 and the dark one at 9.
                int64_t cx = int64_t(N.x) + N.width / 2;
                p_scrollbar.setforeground(p_context, kSlotTop, false, false);
                Line(p_context, cx, int64_t(N.y) - 1, cx, int64_t(N.y) + N.height - 1);
                p_scrollbar.setforeground(p_context, kSlotBottom, false, false);
                Line(p_context, cx - 1, int64_t(N.y) - 1, cx - 1, int64_t(N.y) + N.height - 1);
            }
            else
            {
                int64_t cy = int64_t(N.y) + N.height / 2;
                p_scrollbar.setforeground(p_context, kSlotTop, false, false);
                Line(p_context, int64_t(N.x) - 1, cy, int64_t(N.x) + N.width - 1, cy);
                p_scrollbar.setforeground(p_context, kSlotBottom, false, false);
                Line(p_context, int64_t(N.x) - 1, cy - 1, int64_t(N.x) + N.width - 1, cy - 1);
            }
        }
    }
    // The value is placed from the thumb less its two-pixel edge. An empty thumb is passed on as
    // it is, so the value can still be printed when there is no thumb.
    if ((t_flags & kTsScrollbarFlagShowValue) != 0)
        p_scrollbar.drawvalue(p_context, IsEmpty(T) ? T : Inset(T, 2));
}
} // namespace

// [SECTION] A look without forms of its own

int32_t TsEngineControlLook::getscrollbarinset(TsScrollbar &p_scrollbar) const
{
    // drawengine takes this off the bar before it asks for the track, arrows and progress fill, so
    // they lie inside the border, which it draws last.
    return p_scrollbar.getborderwidth();
}

void TsEngineControlLook::drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const
{
    // Of the horizontal forms only a progress bar gets a filled track here. A horizontal scale
    // draws its groove together with its pointer in DrawWinScale.
    if (!p_scrollbar.issbdisabled() && IsOpaque(p_scrollbar) &&
        (p_scrollbar.getstyle() == kTsScrollbarStyleProgress || !p_scrollbar.ishorizontal()))
        FillTrack(p_scrollbar, p_context, I);
}

void TsEngineControlLook::drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const
{
    DrawArrows(p_scrollbar, p_context, I, false);
}

void TsEngineControlLook::drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                                          int32_t p_end) const
{
    DrawWinProgressBar(p_scrollbar, p_context, p_bar, p_end);
}

void TsEngineControlLook::drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                                             TsRectangle T) const
{
    DrawThumb(p_scrollbar, p_context, B, T, false, false);
}

void TsEngineControlLook::drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const
{
    // The same effect number, 2, gives the Macintosh track its sunken look; thumbs pass 1.
    if ((p_scrollbar.getflags() & kTsObjectFlag3D) != 0)
        p_scrollbar.draw3d(p_context, B, 2, p_scrollbar.getborderwidth());
    else
        p_scrollbar.drawborder(p_context, B, p_scrollbar.getborderwidth());
}

// [SECTION] Motif

void TsMotifControlLook::drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const
{
    // There is no test of style or direction, because a horizontal Motif scale has no groove of
    // its own and uses the ordinary thumb with a notch on a filled track.
    if (!p_scrollbar.issbdisabled() && IsOpaque(p_scrollbar))
        FillTrack(p_scrollbar, p_context, I);
}

void TsMotifControlLook::drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                                            TsRectangle T) const
{
    DrawThumb(p_scrollbar, p_context, B, T, true, false);
}

// [SECTION] The engine Macintosh look

int32_t TsMacintoshControlLook::getscrollbarinset(TsScrollbar &) const
{
    // The inset is fixed, whatever the border width property says, to match the one-pixel border
    // this look draws around scroll bars.
    return 1;
}

void TsMacintoshControlLook::drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context,
                                                const TsRectangle &I) const
{
    bool t_disabled = p_scrollbar.issbdisabled();
    TsScrollbarStyle t_style = p_scrollbar.getstyle();
    bool t_horizontal = p_scrollbar.ishorizontal();
    // The disabled fill comes before the test for opaque, so a disabled scroll bar or progress bar
    // gets it even when it is transparent. A scale is left out.
    if (t_disabled && t_style != kTsScrollbarStyleScale)
    {
        Plain(p_context, kMacColors[6]);
        p_context->fillrect(I);
    }
    // Among enabled opaque scrollbars this leaves out just the horizontal scale, whose groove
    // DrawMacScale paints.
    if (t_disabled || !IsOpaque(p_scrollbar) ||
        !(t_style == kTsScrollbarStyleProgress || !t_horizontal || t_style == kTsScrollbarStyleScrollbar))
        return;
    FillTrack(p_scrollbar, p_context, I);
    if (t_style != kTsScrollbarStyleScrollbar)
        return;
    // The scroll bar's track sunk between its arrows.
    Plain(p_context, p_context->getblack());
    int64_t a = t_horizontal ? I.height : I.width;
    if (t_horizontal)
    {
        // These are the first and last track columns between the arrows. For a 200 by 16 bar at x
        // 0 they are 16 and 183, and the sunken area between them starts at 17 and is 166 wide.
        int64_t t_lo = int64_t(I.x) + a, t_hi = int64_t(I.x) + I.width - a - 1;
        Line(p_context, t_lo, I.y, t_lo, int64_t(I.y) + I.height - 1);
        Line(p_context, t_hi, I.y, t_hi, int64_t(I.y) + I.height - 1);
        p_scrollbar.draw3d(p_context, Rect(t_lo + 1, I.y, t_hi - t_lo - 1, I.height), 2, 1);
    }
    else
    {
        int64_t t_lo = int64_t(I.y) + a, t_hi = int64_t(I.y) + I.height - a - 1;
        Line(p_context, I.x, t_lo, int64_t(I.x) + I.width - 1, t_lo);
        Line(p_context, I.x, t_hi, int64_t(I.x) + I.width - 1, t_hi);
        p_scrollbar.draw3d(p_context, Rect(I.x, t_lo + 1, I.width, t_hi - t_lo - 1), 2, 1);
    }
}

void TsMacintoshControlLook::drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context,
                                                 const TsRectangle &I) const
{
    // An enabled opaque bar has black lines beside its arrows from the track painter. That painter
    // returns early for a disabled bar, so the grey dividers stand in the same places instead.
    DrawArrows(p_scrollbar, p_context, I, p_scrollbar.issbdisabled());
}

void TsMacintoshControlLook::drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                                             int32_t p_end) const
{
    // The striped form is for a bar wider than it is high. Any other shape, a square included,
    // gets the blocks.
    if (p_scrollbar.ishorizontal())
        DrawMacProgressBar(p_scrollbar, p_context, p_bar, p_end);
    else
        DrawWinProgressBar(p_scrollbar, p_context, p_bar, p_end);
}

void TsMacintoshControlLook::drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                                                TsRectangle T) const
{
    DrawThumb(p_scrollbar, p_context, B, T, false, true);
}

void TsMacintoshControlLook::drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context,
                                                 const TsRectangle &B) const
{
    TsScrollbarStyle t_style = p_scrollbar.getstyle();
    if (t_style == kTsScrollbarStyleProgress)
    {
        int64_t l = B.x, t = B.y, r = l + B.width - 1, b = t + B.height - 1;
        // Frame checks for an empty rectangle itself. The enabled branch draws its outer lines
        // directly and so needs its own test.
        if (p_scrollbar.issbdisabled())
        {
            p_scrollbar.setforeground(p_context, kSlotTop, false, false);
            Frame(p_context, B);
            p_scrollbar.setforeground(p_context, kSlotFore, false, false);
            Frame(p_context, Inset(B, 1));
        }
        else if (!IsEmpty(B))
        {
            Plain(p_context, kMacColors[0]);
            Line(p_context, l, t, r, t);
            Line(p_context, l, t, l, b);
            // The light bottom and right lines follow the grey top and left ones and take the
            // corners they share.
            p_scrollbar.setforeground(p_context, kSlotTop, false, false);
            Line(p_context, l, b, r, b);
            Line(p_context, r, t, r, b);
            Plain(p_context, p_context->getblack());
            // The border is drawn after the fill, so this black frame covers the outermost ring
            // that DrawMacProgressBar laid one pixel beyond its bar.
            Frame(p_context, Inset(B, 1));
        }
    }
    else if (t_style == kTsScrollbarStyleScrollbar || !p_scrollbar.ishorizontal())
        p_scrollbar.drawborder(p_context, B, 1);
}

// [SECTION] Windows 95

void TsWindows95ControlLook::drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context,
                                                const TsRectangle &I) const
{
    // Only the other styles go through the tests for opaque and disabled in the shared track
    // painter. A scroll bar's stipple is painted in either case.
    if (p_scrollbar.getstyle() != kTsScrollbarStyleScrollbar)
    {
        TsEngineControlLook::drawscrollbartrack(p_scrollbar, p_context, I);
        return;
    }
    // A scroll bar's track is stippled grey on white.
    p_context->setforeground(p_context->getgray());
    // An opaque stipple paints its gaps too, in the background colour, so white must be set before
    // the fill.
    p_context->setbackground(p_context->getwhite());
    p_context->setfillstyle(kTsContextFillStyleOpaqueStippled, nullptr, 0, 0);
    p_context->fillrect(I);
    // The background and fill style are put back because the arrows and thumb are drawn next on
    // the same context and would otherwise start from the stipple.
    p_context->setbackground(TsColor{0, 0, 0, 0, 0});
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

void TsWindows95ControlLook::drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context,
                                                 const TsRectangle &B) const
{
    // A horizontal scale's pointer and ticks stand without a border.
    if (!(p_scrollbar.getstyle() == kTsScrollbarStyleScale && p_scrollbar.ishorizontal()))
        TsEngineControlLook::drawscrollbarborder(p_scrollbar, p_context, B);
}
