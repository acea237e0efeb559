// A button's frame and indicators in the engine's own looks: the default
// ring, the engine Macintosh push-button bevel and outline, the frames of
// plain, option, pulldown and combo-box buttons, the check-box and radio
// marks, the cascade arrow and a disabled label's colour. The widget
// theme's forms are in theme_look.cpp.

#include "controls/control_look_engine.h"

#include "controls/button.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "script/geometry.h"

namespace
{
// Colour slots.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotBorder = 3;
constexpr uint32_t kSlotTop = 4;
constexpr uint32_t kSlotBottom = 5;
constexpr uint32_t kSlotShadow = 6;
// Fill styles of the context.
constexpr uint16_t kFillSolid = 0;
constexpr uint16_t kFillStippled = 2;
// The width of the option menu's arrow area.
constexpr int32_t kOptionAreaWidth = 12;
// The engine Macintosh look's dark grey (0x7070 in each channel).
constexpr uint16_t kMacGrey = 0x7070;

// Uses the reducing helper with a negated amount, so growing and reducing share one rule.
TsRectangle Grow(const TsRectangle &p_rect, int32_t p_by)
{
    return TsU_reduce_rect(p_rect, int16_t(-p_by));
}

TsRectangle Reduce(const TsRectangle &p_rect, int32_t p_by)
{
    return TsU_reduce_rect(p_rect, int16_t(p_by));
}

// Resets the fill style along with the colour, so a stipple left by earlier drawing does not show
// in the next shape.
void LoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kFillSolid, nullptr, 0, 0);
}

TsColor MacGrey()
{
    TsColor t_grey;
    t_grey.red = t_grey.green = t_grey.blue = kMacGrey;
    return t_grey;
}

// Lets the point tables below be worked out in int. The casts are needed because braces do not
// accept an implicit narrowing to int16_t.
TsPoint P(int32_t p_x, int32_t p_y)
{
    return TsPoint{int16_t(p_x), int16_t(p_y)};
}

bool IsDisabled(const TsButton &p_button)
{
    return (p_button.getflags() & kTsButtonFlagDisabled) != 0;
}

// Whether the press is inside the button (the pressed look of indicators).
bool PressedInside(TsButton &p_button)
{
    // The left and top edges count as inside and the right and bottom ones do not: x 10 with width
    // 20 covers 10 to 29. Moving the pointer off the button ends the pressed look even while the
    // pressed state is still set, and a selected button never shows it.
    TsRectangle t_rect = p_button.getrect();
    int32_t x = p_button.getlastmousex(), y = p_button.getlastmousey();
    return p_button.getstate(kTsObjectStatePressed) != 0 && p_button.getstate(kTsObjectStateSelected) == 0 &&
           x >= t_rect.x && x < t_rect.x + int32_t(t_rect.width) && y >= t_rect.y && y < t_rect.y + int32_t(t_rect.height);
}

// The 13-pixel indicator box at the left of [T], centred down it.
TsRectangle IndicatorBox(TsButton &p_button, const TsRectangle &T)
{
    // Half the spare height, rounded down even when it is negative. A height of 20 gives 3, and a
    // height of 10 gives -2, where plain integer division would give -1. The box therefore moves
    // evenly as the height passes through 13.
    int32_t t_floor = (int32_t(T.height) - 13) >= 0 ? (int32_t(T.height) - 13) / 2 : -((13 - int32_t(T.height) + 1) / 2);
    return {int16_t(T.x + p_button.getleftmargin() - 2), int16_t(T.y + 1 + t_floor), 13, 13};
}

// Narrows [x_clip] by [p_by], to nothing at most.
void Narrow(TsRectangle &x_clip, int32_t p_by)
{
    // The width is unsigned, so the subtraction is done in int32_t and stops at 0: 20 narrowed by
    // 25 gives 0 instead of wrapping to a huge width. The left edge stays put, so the room is
    // taken from the right.
    x_clip.width = uint16_t(int32_t(x_clip.width) > p_by ? int32_t(x_clip.width) - p_by : 0);
}

// The engine Macintosh default ring round [p_rect] (the button grown by 3).
void DrawMacDefault(TsButton &p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    int16_t x = p_rect.x, y = p_rect.y;
    // These are one past the last column and row. With x 10 and width 20, r is 30 and the
    // rightmost column drawn is r - 1, which is 29.
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    // The outer ring has its corners cut by 3, and the last point repeats the first to close it.
    TsPoint t_outer[9] = {P(x + 3, y), P(r - 4, y),     P(r - 1, y + 3), P(r - 1, b - 4), P(r - 4, b - 1),
                          P(x + 3, b - 1), P(x, b - 4), P(x, y + 3),     P(x + 3, y)};
    bool t_disabled = IsDisabled(p_button);
    LoadPlain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(t_outer, 9, true);
    // A disabled default button gets the grey outer ring and none of the shading inside it.
    if (t_disabled)
        return;
    // Runs two pixels inside the ring, at y + 2, r - 3, b - 3 and x + 2. The short steps back and
    // forth near the corners fill in the pixels that a single diagonal would leave out.
    TsPoint t_inner[20] = {P(x + 4, y + 2), P(r - 5, y + 2), P(r - 5, y + 3), P(r - 4, y + 3), P(r - 4, y + 4),
                           P(r - 3, y + 3), P(r - 3, b - 4), P(r - 4, b - 5), P(r - 4, b - 4), P(r - 5, b - 4),
                           P(r - 4, b - 3), P(x + 2, b - 3), P(x + 4, b - 4), P(x + 3, b - 4), P(x + 3, b - 5),
                           P(x + 2, b - 4), P(x + 2, y + 4), P(x + 3, y + 4), P(x + 3, y + 3), P(x + 4, y + 3)};
    p_button.setforeground(p_context, kSlotBottom, false, false);
    p_context->drawlines(t_inner, 20);
    LoadPlain(p_context, MacGrey());
    // The grey line runs along the bottom and right in the one-pixel gap between the outer ring at
    // b - 1 and r - 1 and the inner path at b - 3 and r - 3.
    TsPoint t_shade[4] = {P(x + 3, b - 2), P(r - 4, b - 2), P(r - 2, b - 4), P(r - 2, y + 3)};
    p_context->drawlines(t_shade, 4);
}

// One constant object per look is shared by all buttons, so a painter cannot keep anything about a
// button between calls. What it needs comes in as arguments.
const TsEngineControlLook kPlainControlLook;
const TsMotifControlLook kMotifControlLook;
const TsMacintoshControlLook kMacintoshControlLook;
const TsWindows95ControlLook kWindows95ControlLook;
} // namespace

// Returns a reference to one of the shared objects above, so the caller owns nothing. An unknown
// look value gets the plain look.
const TsEngineControlLook &TsEngineControlLookGet(uint16_t p_look)
{
    switch (p_look)
    {
    case kTsLookMotif:
        return kMotifControlLook;
    case kTsLookMacintosh:
        return kMacintoshControlLook;
    case kTsLookWindows95:
        return kWindows95ControlLook;
    default:
        return kPlainControlLook;
    }
}

// [SECTION] Parts several looks share

void TsControlLookDrawMacOutline(TsButton &p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    // A closed polyline with its corners cut by 2.
    int16_t x = p_rect.x, y = p_rect.y;
    // For x 10 and width 20, r is 30: the top edge runs from 12 to 27 and the right side is column
    // 29.
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    TsPoint t_points[9] = {{int16_t(x + 2), y},           {int16_t(r - 3), y},           {int16_t(r - 1), int16_t(y + 2)},
                           {int16_t(r - 1), int16_t(b - 3)}, {int16_t(r - 3), int16_t(b - 1)}, {int16_t(x + 2), int16_t(b - 1)},
                           {x, int16_t(b - 3)},           {x, int16_t(y + 2)},           {int16_t(x + 2), y}};
    LoadPlain(p_context, IsDisabled(p_button) ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(t_points, 9, true);
}

// Draws the outline, then up to three bevel lines within it. A disabled button keeps just the
// outline, which has already been drawn in grey.
void TsControlLookDrawMacBevel(TsButton &p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    TsControlLookDrawMacOutline(p_button, p_context, p_rect);
    if (IsDisabled(p_button))
        return;
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0;
    TsColor t_grey = MacGrey();
    int16_t x = p_rect.x, y = p_rect.y;
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    TsPoint t_inner[5] = {{int16_t(x + 1), int16_t(b - 3)}, {int16_t(r - 4), int16_t(b - 3)}, {int16_t(r - 4), int16_t(b - 4)},
                          {int16_t(r - 3), int16_t(b - 4)}, {int16_t(r - 3), int16_t(y + 1)}};
    // The two shades trade places with the hilite. Normally the inner line has the bottom colour
    // and the outer one the grey; when hilited the inner is grey and the outer has the bottom
    // colour, which makes the face look pushed in.
    if (t_hilited)
        LoadPlain(p_context, t_grey);
    else
        p_button.setforeground(p_context, kSlotBottom, false, false);
    p_context->drawlines(t_inner, 5);
    // The light edge at the top and left belongs to the raised form, so a hilited button goes
    // without it.
    if (!t_hilited)
    {
        // The path goes up the left side, steps to (x + 3, y + 3) and back, then runs along the
        // top. The detour lights one more pixel in the corner.
        TsPoint t_light[5] = {{int16_t(x + 2), int16_t(b - 3)}, {int16_t(x + 2), int16_t(y + 2)}, {int16_t(x + 3), int16_t(y + 3)},
                              {int16_t(x + 2), int16_t(y + 2)}, {int16_t(r - 3), int16_t(y + 2)}};
        p_button.setforeground(p_context, kSlotTop, false, false);
        p_context->drawlines(t_light, 5);
    }
    // This line lies one pixel further out than the first one, at b - 2 and r - 2, just inside the
    // outline.
    TsPoint t_outer[5] = {{int16_t(x + 2), int16_t(b - 2)}, {int16_t(r - 3), int16_t(b - 2)}, {int16_t(r - 3), int16_t(b - 3)},
                          {int16_t(r - 2), int16_t(b - 3)}, {int16_t(r - 2), int16_t(y + 2)}};
    if (t_hilited)
        p_button.setforeground(p_context, kSlotBottom, false, false);
    else
        LoadPlain(p_context, t_grey);
    p_context->drawlines(t_outer, 5);
}

// Draws the box, then the check mark if the button is hilited. The mark is placed from the reduced
// box, so both branches below must reduce it by the same amount.
void TsControlLookDrawBoxCheck(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill)
{
    TsRectangle B = IndicatorBox(p_button, T);
    // An auto-arm button shows no box, but the rectangle is still reduced so that its mark lands
    // where it would inside one.
    if ((p_button.getflags() & kTsButtonFlagAutoArm) != 0)
        B = Reduce(B, 2);
    else
    {
        p_button.draw3d(p_context, B, 2, 2);
        B = Reduce(B, 2);
        // The inside of a disabled box is not filled, so what was drawn beneath it remains
        // visible.
        if (!IsDisabled(p_button))
        {
            // A back colour set on the button takes precedence over the press, so such a box does
            // not turn grey while pressed.
            if (TsObjectColorSlots::hascolor(&p_button, kSlotBack))
                p_button.setforeground(p_context, kSlotBack, false, false);
            else
                LoadPlain(p_context, PressedInside(p_button) ? p_context->getgray() : p_context->getwhite());
            p_context->fillrect(B);
        }
    }
    if (p_button.getstate(kTsButtonStateHilited) != 0)
    {
        int32_t X = B.x, Y = B.y;
        // The mark covers offsets 1 to 8 across and 0 to 8 down: a short stroke down to the right,
        // then a longer one up, three pixels thick.
        TsPoint t_mark[6] = {P(X + 1, Y + 3), P(X + 3, Y + 5), P(X + 8, Y), P(X + 8, Y + 3), P(X + 3, Y + 8), P(X + 1, Y + 6)};
        // The mark turns white when the caller asked for an armed fill and the button is armed, so
        // that it stands out against that fill. Otherwise it is black.
        bool t_white = p_armed_fill && p_button.getstate(kTsButtonStateArmed) != 0;
        LoadPlain(p_context, t_white ? p_context->getwhite() : p_context->getblack());
        p_context->fillpolygon(t_mark, 6);
    }
}

// Builds the ring from the outside in: a dark upper-left arc, a light lower-right arc, a black
// inner arc, then the inside, and last the dot. An auto-arm button goes straight to the dot,
// unless it takes the grey ring.
void TsControlLookDrawRingRadio(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill,
                                bool p_macintosh)
{
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0;
    bool t_disabled = IsDisabled(p_button);
    bool t_auto_arm = (p_button.getflags() & kTsButtonFlagAutoArm) != 0;
    // The ring is placed about these two values and takes up 12 by 12 pixels, from X - 1 to X + 10
    // and from cy - 6 to cy + 5.
    int32_t X = T.x + p_button.getleftmargin();
    int32_t cy = T.y + T.height / 2;
    // A disabled Macintosh radio button has a ring of one grey, even when it is auto-arm.
    bool t_grey_ring = p_macintosh && t_disabled;
    if (!t_auto_arm || t_grey_ring)
    {
        TsPoint t_dark[12] = {P(X, cy + 3),     P(X, cy + 2),     P(X - 1, cy + 1), P(X - 1, cy - 2),
                              P(X, cy - 3),     P(X, cy - 4),     P(X + 1, cy - 5), P(X + 2, cy - 5),
                              P(X + 3, cy - 6), P(X + 6, cy - 6), P(X + 7, cy - 5), P(X + 8, cy - 5)};
        if (t_grey_ring)
            LoadPlain(p_context, p_context->getgray());
        else
            p_button.setforeground(p_context, kSlotBottom, false, false);
        p_context->drawlines(t_dark, 12);
        TsPoint t_light[12] = {P(X + 1, cy + 4),  P(X + 2, cy + 4),  P(X + 3, cy + 5), P(X + 6, cy + 5),
                               P(X + 7, cy + 4),  P(X + 8, cy + 4),  P(X + 9, cy + 3), P(X + 9, cy + 2),
                               P(X + 10, cy + 1), P(X + 10, cy - 2), P(X + 9, cy - 3), P(X + 9, cy - 4)};
        // For the grey ring the colour loaded for the first arc is kept, so both arcs come out the
        // same.
        if (!t_grey_ring)
            p_button.setforeground(p_context, kSlotTop, false, false);
        p_context->drawlines(t_light, 12);
        // The two grey arcs are the whole drawing in this case; the inner arc, the inside and the
        // dot are left out.
        if (t_grey_ring)
            return;
        TsPoint t_black[10] = {P(X + 1, cy + 2), P(X, cy + 1),     P(X, cy - 2),     P(X + 1, cy - 3), P(X + 1, cy - 4),
                               P(X + 2, cy - 4), P(X + 3, cy - 5), P(X + 6, cy - 5), P(X + 7, cy - 4), P(X + 8, cy - 4)};
        LoadPlain(p_context, p_context->getblack());
        p_context->drawlines(t_black, 10);
        TsPoint t_inside[9] = {P(X + 1, cy + 1), P(X + 1, cy - 2), P(X + 3, cy - 4), P(X + 6, cy - 4), P(X + 8, cy - 2),
                               P(X + 8, cy + 1), P(X + 6, cy + 3), P(X + 3, cy + 3), P(X + 1, cy + 1)};
        if (TsObjectColorSlots::hascolor(&p_button, kSlotBack))
            p_button.setforeground(p_context, kSlotBack, false, false);
        else
            LoadPlain(p_context, PressedInside(p_button) ? p_context->getgray() : p_context->getwhite());
        // The colour is loaded either way, but a disabled button's inside is left unpainted.
        if (!t_disabled)
        {
            p_context->fillpolygon(t_inside, 9);
            // Tracing the polygon in the same colour also paints its border pixels, whichever of
            // them the fill covers.
            p_context->drawlines(t_inside, 9);
        }
    }
    if (t_hilited)
    {
        // A hilite colour set on the button wins, even when the button is disabled. Next comes the
        // bottom colour for a disabled button, and then white or black as for the check mark.
        if (TsObjectColorSlots::hascolor(&p_button, kSlotHilite))
            p_button.setforeground(p_context, kSlotHilite, false, false);
        else if (t_disabled)
            p_button.setforeground(p_context, kSlotBottom, false, false);
        else
            LoadPlain(p_context, p_armed_fill && p_button.getstate(kTsButtonStateArmed) != 0 ? p_context->getwhite()
                                                                                                : p_context->getblack());
        // Two crossed bars, 4 by 2 and 2 by 4, make a 4 by 4 dot without its corners. It covers X
        // + 3 to X + 6 and cy - 2 to cy + 1.
        p_context->fillrect({int16_t(X + 3), int16_t(cy - 1), 4, 2});
        p_context->fillrect({int16_t(X + 4), int16_t(cy - 2), 2, 4});
    }
}

// Decides whether a button has a frame and which kind. Plain buttons go back to the look through
// drawbuttonbevel, so a look can replace the bevel without repeating these conditions. Without the
// 3D flag the frame is a flat border, drawn when the border is shown, when the frame is hilited,
// or when an armed or focused button has the arm-border flag.
void TsControlLookDrawButtonFrame(const TsControlLook &p_painter, bool p_motif, TsButton &p_button,
                                  TsContext *p_context, const TsRectangle &T, const TsControlLook::ButtonFrame &p_frame)
{
    uint32_t t_flags = p_button.getflags();
    int32_t t_bw = p_button.getborderwidth();
    bool t_show_border = (t_flags & kTsButtonFlagShowBorder) != 0;
    bool t_auto_arm = (t_flags & kTsButtonFlagAutoArm) != 0;
    bool t_arm_border = (t_flags & kTsButtonFlagArmBorder) != 0;
    bool t_armed = p_button.getstate(kTsButtonStateArmed) != 0;
    bool t_focused = p_button.getstate(kTsObjectStateFocused) != 0;
    if ((t_flags & kTsButtonFlagThreeD) != 0)
    {
        // The hilited frame is also used in Motif for an armed auto-arm button with the arm-border
        // flag, but not for check boxes and radio buttons, whose armed state does not change their
        // frame this way.
        if (p_frame.hilite_border || (t_auto_arm && t_armed && p_motif && t_arm_border && !p_frame.check_or_radio))
        {
            if (p_frame.plain)
                p_painter.drawbuttonbevel(p_button, p_context, T);
            else if (!p_motif && p_button.getstate(kTsButtonStateShowDefault) != 0 && t_bw == 2)
            {
                // Outside Motif, a default button with a border width of 2 gets a single rectangle
                // in the bottom colour in place of the 3D edge.
                p_button.setforeground(p_context, kSlotBottom, false, false);
                p_context->drawrect(T);
            }
            else
                p_button.draw3d(p_context, T, t_show_border ? 3 : 0, uint32_t(t_bw));
        }
        else if (t_show_border || (p_motif && (t_armed || t_focused) && t_arm_border))
        {
            // In Motif this branch is also reached without a shown border, when an arm-border
            // button is armed or focused.
            if (p_frame.plain)
                p_painter.drawbuttonbevel(p_button, p_context, T);
            else
                p_button.draw3d(p_context, T, T.height <= t_bw ? 3 : 0, uint32_t(t_bw));
        }
    }
    else if (t_show_border || p_frame.hilite_border || ((t_armed || t_focused) && t_arm_border))
        p_button.drawborder(p_context, T, uint32_t(t_bw));
}

// [SECTION] The plain look: the forms the looks share

void TsEngineControlLook::drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    // Integer division: a border width of 4 gives rings of 2, 3 gives 1, and 1 gives 0.
    uint32_t t_half = uint32_t(p_button.getborderwidth() / 2);
    p_button.draw3d(p_context, Grow(T, 4), 2, t_half);
    p_button.drawborder(p_context, Grow(T, 4), t_half);
}

void TsEngineControlLook::drawbuttonbevel(TsButton &p_button, TsContext *p_context, const TsRectangle &R) const
{
    TsControlLookDrawMacBevel(p_button, p_context, R);
}

void TsEngineControlLook::drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                          const ButtonFrame &p_frame) const
{
    TsControlLookDrawButtonFrame(*this, false, p_button, p_context, T, p_frame);
}

void TsEngineControlLook::drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    // The shown-border flag is required here even while the button is armed; the Motif version
    // accepts either.
    if (p_button.getborderwidth() != 0 && (p_button.getflags() & kTsButtonFlagShowBorder) != 0)
        p_button.draw3d(p_context, T, 0, p_button.getborderwidth());
}

// The arrow takes a square at the right end whose side is the button's height. With T 100 wide and
// 20 high at x 0 and a border of 2, the square starts at 80 and the arrow at 82 with a size of 10.
// The clip loses 20 so that text stays off the arrow.
void TsEngineControlLook::drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                    TsRectangle &x_clip) const
{
    int32_t t_bw = p_button.getborderwidth();
    // An open menu keeps the arrow in its hilited form even after the hilite itself has gone.
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0 || p_button.getstate(kTsButtonStateMenuOpen) != 0;
    int32_t t_side = T.height;
    int16_t t_arrow_x = int16_t(T.x + int32_t(T.width) - t_side + t_bw);
    TsRectangle A = {int16_t(T.x + int32_t(T.width) - t_side), T.y, uint16_t(t_side), T.height};
    p_button.setforeground(p_context, kSlotBack, false, false);
    p_context->fillrect(A);
    int32_t t_size = t_side - 2 * t_bw - 6;
    // The size is cast to an unsigned type, so a button too low for an arrow must skip it, or a
    // negative size would become a very large one.
    if (t_size > 0)
        p_button.drawarrow(p_context, t_arrow_x, int16_t(T.y + 2 * t_bw + 1), uint16_t(t_size), 1, true, t_hilited);
    // The frame comes after the arrow's background, which reaches the edges of T and would
    // otherwise paint over it.
    p_button.draw3d(p_context, T, 2, uint32_t(t_bw));
    Narrow(x_clip, t_side);
}

// A small triangle pointing right, with its tip 9 pixels from the right edge and its base 4 pixels
// further left. No colour is loaded here, so it takes the one already set on the context.
void TsEngineControlLook::drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    int32_t R = T.x + T.width;
    int32_t M = T.y + T.height / 2;
    TsPoint t_arrow[3] = {{int16_t(R - 9), int16_t(M)}, {int16_t(R - 13), int16_t(M + 4)}, {int16_t(R - 13), int16_t(M - 4)}};
    p_context->fillpolygon(t_arrow, 3);
}

void TsEngineControlLook::loaddisabledlabel(TsButton &p_button, TsContext *p_context) const
{
    p_button.setforeground(p_context, kSlotTop, false, false);
}

// [SECTION] Motif

void TsMotifControlLook::drawcontrolfocus(TsControl &p_control, TsContext *p_context, const TsRectangle &p_dirty) const
{
    p_control.drawfocus(p_context, p_dirty);
}

void TsMotifControlLook::drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                         const ButtonFrame &p_frame) const
{
    // Passing true turns on the cases of the shared frame code that are meant for Motif alone.
    TsControlLookDrawButtonFrame(*this, true, p_button, p_context, T, p_frame);
}

// Takes room for the indicator off the text clip, then draws the indicator and the frame, both in
// 3D or both flat according to the button's flag.
void TsMotifControlLook::drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                         TsRectangle &x_clip) const
{
    int32_t t_bw = p_button.getborderwidth();
    // With T 100 wide at x 0 and a border of 2, the indicator covers 82 to 93. A clip that started
    // 100 wide is cut to 73, which leaves a gap before it.
    Narrow(x_clip, 25 + t_bw);
    // The option indicator at the right.
    TsRectangle t_option = {int16_t(T.x + T.width + 2 - kOptionAreaWidth - 6 - t_bw),
                            int16_t(T.y + (int32_t(T.height) - 8) / 2), uint16_t(kOptionAreaWidth), 8};
    if ((p_button.getflags() & kTsButtonFlagThreeD) != 0)
    {
        p_button.draw3d(p_context, t_option, 0, 2);
        p_button.draw3d(p_context, T, 0, uint32_t(t_bw));
    }
    else
    {
        p_button.drawborder(p_context, t_option, 2);
        p_button.drawborder(p_context, T, uint32_t(t_bw));
    }
}

void TsMotifControlLook::drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    bool t_armed = p_button.getstate(kTsButtonStateArmed) != 0;
    // An armed button gets its frame even when its border is not shown, so a borderless menu title
    // stands out while armed.
    if (p_button.getborderwidth() != 0 && ((p_button.getflags() & kTsButtonFlagShowBorder) != 0 || t_armed))
        p_button.draw3d(p_context, T, 0, p_button.getborderwidth());
}

// There is no tick in this look: the hilited state is passed to the box's edge and to its fill
// colour instead.
void TsMotifControlLook::drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                       bool p_armed_fill) const
{
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0;
    TsRectangle B = IndicatorBox(p_button, T);
    // These shifts cancel the offsets built into IndicatorBox, so the box starts exactly at the
    // left margin and is centred without the extra pixel down.
    B.x = int16_t(B.x + 2);
    B.y = int16_t(B.y - 1);
    if ((p_button.getflags() & kTsButtonFlagThreeD) != 0)
        p_button.draw3d(p_context, B, t_hilited ? 2 : 0, 2);
    else
        p_button.drawborder(p_context, B, 2);
    p_button.setforeground(p_context, kSlotBack, t_hilited, false);
    p_context->fillrect(Reduce(B, 2));
}

// Fills the whole diamond first, then lays an upper and a lower band over it as its edges. What
// stays visible in the middle is the fill, which takes the hilited state.
void TsMotifControlLook::drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                       bool p_armed_fill) const
{
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0;
    bool t_three_d = (p_button.getflags() & kTsButtonFlagThreeD) != 0;
    int32_t X = T.x + p_button.getleftmargin();
    int32_t cy = T.y + T.height / 2;
    TsPoint t_diamond[4] = {P(X, cy - 1), P(X + 6, cy - 6), P(X + 12, cy - 1), P(X + 6, cy + 5)};
    p_button.setforeground(p_context, kSlotBack, t_hilited, false);
    p_context->fillpolygon(t_diamond, 4);
    // Each band is a chevron that is 3 pixels thick at its point. This one runs from the tip at cy
    // - 6 to the inner corner at cy - 3, and both bands meet at the side points on row cy - 1.
    TsPoint t_upper[6] = {P(X, cy - 1), P(X + 6, cy - 6), P(X + 12, cy - 1), P(X + 9, cy - 1), P(X + 6, cy - 3), P(X + 3, cy - 1)};
    // With the 3D flag the bands have the top and bottom colours and follow the hilite. Without it
    // both use the border colour, which gives a flat outline.
    if (t_three_d)
        p_button.setforeground(p_context, kSlotTop, t_hilited, false);
    else
        p_button.setforeground(p_context, kSlotBorder, false, false);
    p_context->fillpolygon(t_upper, 6);
    TsPoint t_lower[6] = {P(X + 12, cy - 1), P(X + 6, cy + 5), P(X, cy - 1), P(X + 3, cy - 1), P(X + 6, cy + 2), P(X + 9, cy - 1)};
    if (t_three_d)
        p_button.setforeground(p_context, kSlotBottom, t_hilited, false);
    else
        p_button.setforeground(p_context, kSlotBorder, false, false);
    p_context->fillpolygon(t_lower, 6);
}

// The arrow grows with the button, unlike the fixed one of the plain look. At a height of 20, q is
// 5 and h is 10: the tip is at R - 6, and the base at R - 13 runs from M - 3 to M + 3.
void TsMotifControlLook::drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    int32_t R = T.x + T.width;
    int32_t M = T.y + T.height / 2;
    int32_t q = T.height / 4, h = T.height / 2;
    TsPoint p0 = {int16_t(R - q - 1), int16_t(M)};
    TsPoint p1 = {int16_t(R - q - h + 2), int16_t(M - q + 2)};
    TsPoint p2 = {int16_t(R - q - h + 2), int16_t(M + q - 2)};
    bool t_lit = p_button.getstate(kTsButtonStateArmed) != 0 || p_button.getstate(kTsObjectStateFocused) != 0;
    // The inside is filled just for an armed or focused button, and before the edges so that they
    // lie on top.
    if (t_lit)
    {
        TsPoint t_triangle[3] = {p0, p1, p2};
        p_button.setforeground(p_context, kSlotHilite, false, false);
        p_context->fillpolygon(t_triangle, 3);
    }
    // Each pass draws one outline and then moves the three corners outwards by a pixel, so the
    // edge becomes as thick as the border width. A width of 0 draws no edge.
    for (int32_t i = 0; i < p_button.getborderwidth(); i++)
    {
        TsPoint t_edge[3] = {p0, p1, p2};
        p_button.setforeground(p_context, kSlotTop, t_lit, false);
        // Three points give two lines, the upper side and the base. The lower side is drawn
        // separately below because it has the bottom colour.
        p_context->drawlines(t_edge, 3);
        p_button.setforeground(p_context, kSlotBottom, t_lit, false);
        p_context->drawline(p0.x, p0.y, p2.x, p2.y);
        p0.x = int16_t(p0.x + 1);
        p1 = {int16_t(p1.x - 1), int16_t(p1.y - 1)};
        p2 = {int16_t(p2.x - 1), int16_t(p2.y + 1)};
    }
}

void TsMotifControlLook::loaddisabledlabel(TsButton &p_button, TsContext *p_context) const
{
    p_button.setforeground(p_context, kSlotFore, false, false);
    // The stipple stays set on the context after this returns, so that the label is drawn with it.
    // Later solid drawing has to set the fill style again, as LoadPlain does.
    p_context->setfillstyle(kFillStippled, nullptr, 0, 0);
}

// [SECTION] The engine Macintosh look

void TsMacintoshControlLook::drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    // The ring lies outside the button, so its drawing reaches 3 pixels beyond T.
    DrawMacDefault(p_button, p_context, Grow(T, 3));
}

void TsMacintoshControlLook::drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                             TsRectangle &x_clip) const
{
    // Draws nothing and just keeps the text out of a square at the right. The side is the height
    // of the button's own rectangle, which need not be that of T.
    Narrow(x_clip, p_button.getrect().height);
}

// Draws a bordered text box and a separate outlined arrow square, 2 pixels apart. With T 100 wide
// and 20 high at x 0, the text box is 78 wide, the square starts at 80, and the clip loses 22 to
// cover both the square and the gap.
void TsMacintoshControlLook::drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                       TsRectangle &x_clip) const
{
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0 || p_button.getstate(kTsButtonStateMenuOpen) != 0;
    int32_t t_side = T.height;
    TsRectangle A = {int16_t(T.x + int32_t(T.width) - t_side), T.y, uint16_t(t_side), T.height};
    TsRectangle t_text = {T.x, T.y, uint16_t(int32_t(T.width) > t_side + 2 ? int32_t(T.width) - t_side - 2 : 0),
                          T.height};
    p_button.drawborder(p_context, t_text, 1);
    p_button.setforeground(p_context, kSlotBack, p_button.getstate(kTsButtonStateMenuOpen) != 0, false);
    p_context->fillrect(A);
    // The outline follows the fill, which covers the whole square and would otherwise hide it.
    TsControlLookDrawMacOutline(p_button, p_context, A);
    TsRectangle t_inner = Reduce(A, 2);
    // A very low button leaves no room inside the outline, and the arrow is then skipped.
    // Otherwise its size is the smaller side of what is left.
    if (t_inner.width > 0 && t_inner.height > 0)
        p_button.drawarrow(p_context, t_inner.x, t_inner.y,
                           t_inner.height < t_inner.width ? t_inner.height : t_inner.width, 1, false, t_hilited);
    Narrow(x_clip, t_side + 2);
}

// Draws a 10 by 10 box with a thin black frame around it, and a tick that overruns the box on the
// right. Auto-arm buttons use the shared form without a box.
void TsMacintoshControlLook::drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                           bool p_armed_fill) const
{
    if ((p_button.getflags() & kTsButtonFlagAutoArm) != 0)
    {
        TsControlLookDrawBoxCheck(p_button, p_context, T, p_armed_fill);
        return;
    }
    TsRectangle B = IndicatorBox(p_button, T);
    B = {int16_t(B.x + 1), int16_t(B.y + 1), 10, 10};
    // A disabled box is a grey rectangle with no fill and no tick, whether or not the button is
    // hilited.
    if (IsDisabled(p_button))
    {
        LoadPlain(p_context, p_context->getgray());
        p_context->drawrect(B);
        return;
    }
    TsColor t_grey = MacGrey();
    // While pressed the box is grey with the other 3D edge; otherwise it has the back colour.
    if (PressedInside(p_button))
    {
        LoadPlain(p_context, t_grey);
        p_context->fillrect(B);
        p_button.draw3d(p_context, B, 2, 1);
    }
    else
    {
        p_button.setforeground(p_context, kSlotBack, false, false);
        p_context->fillrect(B);
        p_button.draw3d(p_context, B, 0, 1);
    }
    if (p_button.getstate(kTsButtonStateHilited) != 0)
    {
        int32_t X = B.x, Y = B.y;
        // The box's columns end at X + 9, so the tick's tip at X + 11 lies beyond it. The path
        // runs down and up the upper side, then returns one pixel off to thicken the stroke.
        TsPoint t_mark[6] = {P(X + 1, Y + 4), P(X + 4, Y + 7), P(X + 11, Y), P(X + 10, Y), P(X + 4, Y + 6), P(X + 2, Y + 4)};
        LoadPlain(p_context, p_context->getblack());
        p_context->drawlines(t_mark, 6);
        // The shadow follows the tick below and to the right, in the shadow colour, and the grey
        // line after it runs alongside the rising stroke.
        TsPoint t_shade[4] = {P(X + 2, Y + 6), P(X + 4, Y + 8), P(X + 5, Y + 8), P(X + 12, Y + 1)};
        p_button.setforeground(p_context, kSlotShadow, false, false);
        p_context->drawlines(t_shade, 4);
        LoadPlain(p_context, t_grey);
        p_context->drawline(int16_t(X + 4), int16_t(Y + 8), int16_t(X + 11), int16_t(Y + 1));
    }
    // The frame comes last, one pixel outside the box, so it stays unbroken where the tick and its
    // shadow cross it.
    LoadPlain(p_context, p_context->getblack());
    p_context->drawrect(Grow(B, 1));
}

void TsMacintoshControlLook::drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                           bool p_armed_fill) const
{
    // The look's enabled radio buttons are its pictures.
    if ((p_button.getflags() & kTsButtonFlagAutoArm) == 0 && !IsDisabled(p_button))
    {
        bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0;
        bool t_pressed = PressedInside(p_button);
        // Pressed and hilited are independent, so there are four pictures. A press that moves off
        // the button goes back to the unpressed one.
        uint32_t t_which = t_pressed ? (t_hilited ? kTsButtonMacRadioHilitedPressed : kTsButtonMacRadioPressed)
                                     : (t_hilited ? kTsButtonMacRadioHilited : kTsButtonMacRadioPlain);
        TsButtonDrawMacRadio(p_context, t_which, T.x + p_button.getleftmargin() + 4, T.y + T.height / 2);
        return;
    }
    // Auto-arm and disabled buttons come here. Passing true gives the disabled ones the plain grey
    // ring.
    TsControlLookDrawRingRadio(p_button, p_context, T, p_armed_fill, true);
}

void TsMacintoshControlLook::loaddisabledlabel(TsButton &p_button, TsContext *p_context) const
{
    // LoadPlain also sets a solid fill, so the label is an even grey and not stippled as in Motif.
    LoadPlain(p_context, p_context->getgray());
}

// [SECTION] Windows 95

void TsWindows95ControlLook::drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    p_button.drawborder(p_context, Grow(T, 1), 1);
}

void TsWindows95ControlLook::drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                             TsRectangle &x_clip) const
{
    // The clip loses 4 more than the button's height and then moves right by 4, so its right edge
    // comes in by exactly the height. A clip from 0 to 100 on a button 20 high becomes 4 to 80.
    Narrow(x_clip, int32_t(p_button.getrect().height) + 4);
    x_clip.x = int16_t(x_clip.x + 4);
}

// The arrow fills the square inside the border: at a height of 20 and a border of 2 it is 16 by
// 16. No background is painted behind it first, unlike in the plain look.
void TsWindows95ControlLook::drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                       TsRectangle &x_clip) const
{
    int32_t t_bw = p_button.getborderwidth();
    bool t_hilited = p_button.getstate(kTsButtonStateHilited) != 0 || p_button.getstate(kTsButtonStateMenuOpen) != 0;
    int32_t t_side = T.height;
    int16_t t_arrow_x = int16_t(T.x + int32_t(T.width) - t_side + t_bw);
    int32_t t_size = t_side - 2 * t_bw;
    // A border that takes up the whole height leaves no size for the arrow, and a negative one
    // would wrap in the unsigned cast.
    if (t_size > 0)
        p_button.drawarrow(p_context, t_arrow_x, int16_t(T.y + t_bw), uint16_t(t_size), 1, true, t_hilited);
    p_button.draw3d(p_context, T, 2, uint32_t(t_bw));
    Narrow(x_clip, t_side);
}

void TsWindows95ControlLook::drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                           bool p_armed_fill) const
{
    TsControlLookDrawBoxCheck(p_button, p_context, T, p_armed_fill);
}

void TsWindows95ControlLook::drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                           bool p_armed_fill) const
{
    // Passing false keeps the shaded ring for a disabled button, whose inside is left unfilled,
    // and a hilited one still gets its dot.
    TsControlLookDrawRingRadio(p_button, p_context, T, p_armed_fill, false);
}
