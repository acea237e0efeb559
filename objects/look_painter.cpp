// The look painters of the objects floor: the 3-D border, the control arrow
// and the focus mark in each of the engine's looks (Motif, Macintosh,
// Windows 95, the appearance family a widget theme draws in) and a plain
// painter for any other look. Coordinates are worked out in 64 bits and
// saturate at the 16-bit edges, so huge rectangles never wrap round.

#include "objects/look_painter.h"

#include "objects/control.h"
#include "objects/object_globals.h"
#include "rendering/context.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotHilite = 2;
constexpr uint32_t kSlotBorder = 3;
constexpr uint32_t kSlotTop = 4;
constexpr uint32_t kSlotBottom = 5;
constexpr uint32_t kSlotFocus = 7;

int16_t Clamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

TsPoint Point(int64_t p_x, int64_t p_y)
{
    return TsPoint{Clamp16(p_x), Clamp16(p_y)};
}

// The rectangle from ([p_x], [p_y]) of [p_width] by [p_height], cut to the
// 16-bit plane; empty when either side is not positive.
TsRectangle Rect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    if (p_width <= 0 || p_height <= 0)
        return TsRectangle{Clamp16(p_x), Clamp16(p_y), 0, 0};
    int16_t t_left = Clamp16(p_x), t_top = Clamp16(p_y);
    int16_t t_right = Clamp16(p_x + p_width), t_bottom = Clamp16(p_y + p_height);
    return TsRectangle{t_left, t_top, uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

// The context's own black or gray, solid whatever was loaded before.
void LoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

// [SECTION] Parts the looks share

// The bevel as two bands, top-left and bottom-right, each [p_width] wide.
void DrawBevelBands(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch, int64_t n)
{
    int64_t x0 = p_rect.x, y0 = p_rect.y;
    int64_t x1 = x0 + p_rect.width, y1 = y0 + p_rect.height;
    bool t_sunken = p_etch == 2 || p_etch == 3;
    TsPoint t_top_left[6] = {Point(x0, y0),         Point(x1, y0),     Point(x1, y0 + n),
                             Point(x0 + n, y0 + n), Point(x0 + n, y1), Point(x0, y1)};
    p_object.setforeground(p_context, kSlotTop, t_sunken, false);
    p_context->fillpolygon(t_top_left, 6);
    TsPoint t_bottom_right[6] = {Point(x1, y1),         Point(x0, y1),         Point(x0 + n, y1 - n),
                                 Point(x1 - n, y1 - n), Point(x1 - n, y0 + n), Point(x1, y0)};
    p_object.setforeground(p_context, kSlotBottom, t_sunken, false);
    p_context->fillpolygon(t_bottom_right, 6);
}

// The two-pixel bevel: four one-pixel bands, outer and inner. When
// [p_keep_black] a sunken bevel's inner bottom-right band keeps the black
// of the inner top-left one (the Macintosh family).
void DrawTwoPixelBevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                       bool p_keep_black)
{
    int64_t x0 = p_rect.x, y0 = p_rect.y;
    int64_t x1 = x0 + p_rect.width, y1 = y0 + p_rect.height;
    bool t_sunken = p_etch == 2 || p_etch == 3;

    TsPoint t_a[6] = {Point(x0 + 1, y0 + 1), Point(x1, y0 + 1), Point(x1, y0 + 2),
                      Point(x0 + 2, y0 + 2), Point(x0 + 2, y1), Point(x0 + 1, y1)};
    if (p_etch == 0 || p_etch == 2)
        p_object.setforeground(p_context, kSlotTop, p_etch == 2, false);
    else if (p_etch == 3)
        LoadPlain(p_context, p_context->getblack());
    else if ((p_object.getflags() & kTsObjectFlagOpaque) != 0)
        LoadPlain(p_context, p_context->getgray());
    else
        p_object.setforeground(p_context, kSlotBack, false, false);
    p_context->fillpolygon(t_a, 6);

    TsPoint t_b[6] = {Point(x0 + 2, y0 + 2), Point(x1 - 1, y0 + 2), Point(x1 - 1, y0 + 3),
                      Point(x0 + 3, y0 + 3), Point(x0 + 3, y1 - 1), Point(x0 + 2, y1 - 1)};
    if (p_etch == 1 || p_etch == 3)
        p_object.setforeground(p_context, kSlotTop, p_etch == 3, false);
    else if (p_etch == 2)
        LoadPlain(p_context, p_context->getblack());
    else
        p_object.setforeground(p_context, kSlotBack, false, false);
    p_context->fillpolygon(t_b, 6);

    TsPoint t_c[6] = {Point(x1 - 1, y1 - 1), Point(x0 + 1, y1 - 1), Point(x0 + 2, y1 - 2),
                      Point(x1 - 2, y1 - 2), Point(x1 - 2, y0 + 2), Point(x1 - 1, y0 + 1)};
    if (p_keep_black && p_etch == 2)
    {
        // The inner top-left band's black stays loaded.
    }
    else if (t_sunken)
    {
        TsObject *t_back = &p_object;
        if (p_object.gettype() == kTsObjectTypeField && p_object.getparent() != nullptr)
            t_back = p_object.getparent();
        t_back->setforeground(p_context, kSlotBack, false, false);
    }
    else
        p_object.setforeground(p_context, kSlotBottom, false, false);
    p_context->fillpolygon(t_c, 6);

    TsPoint t_d[6] = {Point(x1, y1),         Point(x0, y1),         Point(x0 + 1, y1 - 1),
                      Point(x1 - 1, y1 - 1), Point(x1 - 1, y0 + 1), Point(x1, y0)};
    if (t_sunken)
        p_object.setforeground(p_context, kSlotTop, false, false);
    else
        LoadPlain(p_context, p_context->getblack());
    p_context->fillpolygon(t_d, 6);
}

// How a look draws the flat arrow every look has.
struct ArrowStyle
{
    bool macintosh;     // a larger triangle, the hilite colour and a thin bevel on the pressed square
    bool pressed_still; // a pressed arrow does not move down and right
    bool grey_disabled; // a disabled control's arrow is grey
};

// The flat triangle of the arrow, with its square's fill and frame.
void DrawFlatArrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite, const ArrowStyle &p_style)
{
    int64_t x = p_x, y = p_y, size = p_size;
    bool t_mac = p_style.macintosh;
    bool t_opaque = (p_control.getflags() & kTsObjectFlagOpaque) != 0;
    if (p_border)
    {
        TsRectangle t_square = {Clamp16(x), Clamp16(y), p_size, p_size};
        TsObject *t_parent = p_control.getparent();
        if (t_opaque && p_hilite && t_mac)
            p_control.setforeground(p_context, kSlotHilite, false, false);
        else if (p_control.gettype() == kTsObjectTypeScrollbar && t_parent != nullptr &&
                 t_parent->gettype() == kTsObjectTypeField)
            t_parent->setforeground(p_context, kSlotBack, false, false);
        else
            p_control.setforeground(p_context, kSlotBack, false, false);
        p_context->fillrect(t_square);
    }

    int64_t s = t_mac ? size + 2 : size;
    int64_t w = t_mac ? s / 2 - 1 : s / 2 - 2;
    int64_t h = w / 2;
    int64_t o = p_hilite && p_style.pressed_still ? 0 : 1;
    TsPoint P[5];
    if (p_direction == 0 || p_direction == 1)
    {
        int64_t bx = x - o + (s - w) / 2, by = y - o + (s - h) / 2;
        int64_t t_base = p_direction == 1 ? by : by + h, t_tip = p_direction == 1 ? by + h : by;
        P[0] = Point(bx, t_base);
        P[1] = Point(bx + w, t_base);
        P[2] = Point(bx + h, t_tip);
        P[3] = P[2];
        if ((w & 1) != 0)
            P[2].x = Clamp16(int64_t(P[2].x) + 1);
    }
    else
    {
        int64_t by = y - o + (s - w) / 2, bx = x - o + (s - h) / 2;
        int64_t t_base = p_direction == 3 ? bx : bx + h, t_tip = p_direction == 3 ? bx + h : bx;
        P[0] = Point(t_base, by);
        P[1] = Point(t_base, by + w);
        P[2] = Point(t_tip, by + h);
        P[3] = P[2];
        if ((w & 1) != 0)
            P[2].y = Clamp16(int64_t(P[2].y) + 1);
    }
    P[4] = P[0];
    if (!t_opaque)
        p_control.setforeground(p_context, kSlotFore, false, false);
    else if (p_hilite && !p_border && t_mac)
        p_control.setforeground(p_context, kSlotBack, false, true);
    else
    {
        bool t_gray = (p_control.getflags() & kTsObjectFlagDisabled) != 0 && p_style.grey_disabled;
        LoadPlain(p_context, t_gray ? p_context->getgray() : p_context->getblack());
    }
    p_context->fillpolygon(P, 5);
    p_context->drawlines(P, 5);

    if (p_border)
    {
        if (t_mac)
        {
            uint16_t t_side = uint16_t(std::max<int64_t>(s - 2, 0));
            p_control.draw3d(p_context, TsRectangle{Clamp16(x), Clamp16(y), t_side, t_side}, p_hilite ? 2 : 0, 1);
        }
        else if (p_hilite)
            p_control.drawborder(p_context, TsRectangle{Clamp16(x), Clamp16(y), p_size, p_size}, 1);
        else
            p_control.draw3d(p_context, TsRectangle{Clamp16(x), Clamp16(y), p_size, p_size}, 1, 2);
    }
}

// The focus ring: the control's rectangle grown by the focus width, less
// [p_inset] on each side, stroked in the focus colour.
void DrawFocusRing(TsControl &p_control, TsContext *p_context, int64_t p_inset)
{
    int64_t t_grow = Tsfocuswidth;
    TsRectangle t_rect = p_control.getrect();
    int64_t t_x = int64_t(t_rect.x) - t_grow + p_inset, t_y = int64_t(t_rect.y) - t_grow + p_inset;
    int64_t t_width = int64_t(t_rect.width) + 2 * t_grow - 2 * p_inset;
    int64_t t_height = int64_t(t_rect.height) + 2 * t_grow - 2 * p_inset;
    p_control.setforeground(p_context, kSlotFocus, false, true);
    TsRectangle t_ring = Rect(t_x, t_y, t_width, t_height);
    // The ring keeps the focus colour: it is the border's stroke without
    // the border colour.
    if (t_ring.width != 0 && t_ring.height != 0 && Tsfocuswidth != 0)
        TsLookStrokeRect(p_context, t_ring, Tsfocuswidth);
}

// A bevel [p_width] wide, at most half the rectangle's height: the
// two-pixel bevel at two (keeping black as [p_keep_black] says), bands
// otherwise.
void DrawBevelOfWidth(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                      uint32_t p_width, bool p_keep_black)
{
    uint32_t n = std::min<uint32_t>(p_width, p_rect.height / 2u);
    if (n == 2)
        DrawTwoPixelBevel(p_object, p_context, p_rect, p_etch, p_keep_black);
    else if (n != 0)
        DrawBevelBands(p_object, p_context, p_rect, p_etch, n);
}

// [SECTION] The looks

// A look the engine does not draw itself: no bevels, flat arrows, the
// plain focus ring.
class PlainLook : public TsLookPainter
{
public:
    uint16_t getlook() const override { return 0; }
    void drawbevel(TsObject &, TsContext *, const TsRectangle &, uint32_t, uint32_t) const override {}
    void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite) const override
    {
        DrawFlatArrow(p_control, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite, {false, false, true});
    }
    void drawfocusmark(TsControl &p_control, TsContext *p_context) const override
    {
        DrawFocusRing(p_control, p_context, 0);
    }
};

// The appearance family a widget theme draws in: the Macintosh look's
// two-pixel bevel, otherwise plain.
class AppearanceLook final : public PlainLook
{
public:
    uint16_t getlook() const override { return kTsLookAppearance; }
    void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                   uint32_t p_width) const override
    {
        DrawBevelOfWidth(p_object, p_context, p_rect, p_etch, p_width, true);
    }
};

// Motif: bevels of two bands at every width, a bevelled arrow under the
// flat one, the focus ring.
class MotifLook final : public PlainLook
{
public:
    uint16_t getlook() const override { return kTsLookMotif; }
    void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                   uint32_t p_width) const override
    {
        uint32_t n = std::min<uint32_t>(p_width, p_rect.height / 2u);
        if (n != 0)
            DrawBevelBands(p_object, p_context, p_rect, p_etch, n);
    }
    void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite) const override;
};

void MotifLook::drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                          uint16_t p_direction, bool p_border, bool p_hilite) const
{
    int64_t x = p_x, y = p_y, size = p_size;
    bool t_three_d = (p_control.getflags() & kTsObjectFlag3D) != 0;
    bool t_up_or_left = p_direction == 0 || p_direction == 2;
    int64_t half = size / 2;
    TsPoint P[3];
    switch (p_direction)
    {
    case 0:
        P[0] = Point(x + half, y + 1), P[1] = Point(x + size - 1, y + size - 2), P[2] = Point(x + 1, y + size - 2);
        break;
    case 1:
        P[0] = Point(x + half, y + size - 1), P[1] = Point(x + 1, y + 1), P[2] = Point(x + size - 1, y + 1);
        break;
    case 2:
        P[0] = Point(x, y + half), P[1] = Point(x + size - 2, y + size - 1), P[2] = Point(x + size - 2, y + 1);
        break;
    default:
        P[0] = Point(x + size - 1, y + half), P[1] = Point(x + 1, y + 1), P[2] = Point(x + 1, y + size - 1);
        break;
    }
    p_control.setforeground(p_context, kSlotBack, false, false);
    p_context->fillpolygon(P, 3);
    for (int i = 0; i < 2; i++)
    {
        TsPoint t_side[2] = {P[0], P[2]};
        p_control.setforeground(p_context, t_three_d ? kSlotBottom : kSlotBorder, p_hilite, false);
        if (t_up_or_left)
            p_context->drawlines(P, 3);
        else
            p_context->drawlines(t_side, 2);
        p_control.setforeground(p_context, t_three_d ? kSlotTop : kSlotBorder, p_hilite, false);
        if (t_up_or_left)
            p_context->drawlines(t_side, 2);
        else
            p_context->drawlines(P, 3);
        switch (p_direction)
        {
        case 0:
            P[0].y++, P[1].x--, P[1].y--, P[2].x++, P[2].y--;
            break;
        case 1:
            P[0].y--, P[1].x++, P[1].y++, P[2].x--, P[2].y++;
            break;
        case 2:
            P[0].x++, P[1].x--, P[1].y--, P[2].x--, P[2].y++;
            break;
        default:
            P[0].x--, P[1].x++, P[1].y++, P[2].x++, P[2].y--;
            break;
        }
    }
    DrawFlatArrow(p_control, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite, {false, false, false});
}

// The engine's Macintosh look: the two-pixel bevel of its family, the
// larger arrow, the focus ring one pixel in.
class MacintoshLook final : public PlainLook
{
public:
    uint16_t getlook() const override { return kTsLookMacintosh; }
    void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                   uint32_t p_width) const override
    {
        DrawBevelOfWidth(p_object, p_context, p_rect, p_etch, p_width, true);
    }
    void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite) const override
    {
        DrawFlatArrow(p_control, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite, {true, false, true});
    }
    void drawfocusmark(TsControl &p_control, TsContext *p_context) const override
    {
        DrawFocusRing(p_control, p_context, 1);
    }
};

// Windows 95: the two-pixel bevel with a sunken inner band, arrows that
// stay put when pressed, no focus ring.
class Windows95Look final : public PlainLook
{
public:
    uint16_t getlook() const override { return kTsLookWindows95; }
    void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                   uint32_t p_width) const override
    {
        DrawBevelOfWidth(p_object, p_context, p_rect, p_etch, p_width, false);
    }
    void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite) const override
    {
        DrawFlatArrow(p_control, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite, {false, true, true});
    }
    void drawfocusmark(TsControl &, TsContext *) const override {}
};

const PlainLook kPlainLook;
const AppearanceLook kAppearanceLook;
const MotifLook kMotifLook;
const MacintoshLook kMacintoshLook;
const Windows95Look kWindows95Look;
} // namespace

void TsLookStrokeRect(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width)
{
    uint16_t t_width, t_style, t_cap, t_join;
    double t_miter;
    p_context->getlineatts(t_width, t_style, t_cap, t_join);
    p_context->getmiterlimit(t_miter);
    p_context->setlineatts(uint16_t(std::min<uint32_t>(p_width, UINT16_MAX)), t_style, t_cap, kTsContextJoinStyleMiter);
    p_context->setmiterlimit(2.0);
    p_context->drawrect(p_rect, true);
    p_context->setlineatts(t_width, t_style, t_cap, t_join);
    p_context->setmiterlimit(t_miter);
}

const TsLookPainter &TsLookPainterGet(uint16_t p_look)
{
    switch (p_look)
    {
    case kTsLookAppearance:
        return kAppearanceLook;
    case kTsLookMotif:
        return kMotifLook;
    case kTsLookMacintosh:
        return kMacintoshLook;
    case kTsLookWindows95:
        return kWindows95Look;
    default:
        return kPlainLook;
    }
}

const TsLookPainter &TsLookPainterGetCurrent()
{
    return TsLookPainterGet(Tslook);
}
