// The frames every object draws round its rectangle: the 3-D bevel in the
// top and bottom colours (two forms, by look and width), the plain border
// in the border colour, the drop shadow in the shadow colour and a
// control's focus border; and placing a rectangle relative to another.
// Coordinates are worked out in 32 bits and saturate at the 16-bit edges,
// so huge rectangles, widths and offsets never wrap round.

#include "objects/object.h"

#include "objects/control.h"
#include "objects/object_globals.h"
#include "rendering/context.h"

#include <algorithm>
#include <cstdint>

static constexpr uint32_t kTsObjectSlotBack = 1;
static constexpr uint32_t kTsObjectSlotBorder = 3;
static constexpr uint32_t kTsObjectSlotTop = 4;
static constexpr uint32_t kTsObjectSlotBottom = 5;
static constexpr uint32_t kTsObjectSlotShadow = 6;
static constexpr uint32_t kTsObjectSlotFocus = 7;

static constexpr uint16_t kTsLookAppearance = 1;
static constexpr uint16_t kTsLookMotif = 2;
static constexpr uint16_t kTsLookMacintosh = 4;
static constexpr uint16_t kTsLookWindows95 = 5;

static int16_t TsBorderClamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

static TsPoint TsBorderPoint(int64_t p_x, int64_t p_y)
{
    return TsPoint{TsBorderClamp16(p_x), TsBorderClamp16(p_y)};
}

// The rectangle from ([p_x], [p_y]) of [p_width] by [p_height], cut to the
// 16-bit plane; empty when either side is not positive.
static TsRectangle TsBorderRect(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    if (p_width <= 0 || p_height <= 0)
        return TsRectangle{TsBorderClamp16(p_x), TsBorderClamp16(p_y), 0, 0};
    int16_t t_left = TsBorderClamp16(p_x), t_top = TsBorderClamp16(p_y);
    int16_t t_right = TsBorderClamp16(p_x + p_width), t_bottom = TsBorderClamp16(p_y + p_height);
    return TsRectangle{t_left, t_top, uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

// The context's own black or gray, solid whatever was loaded before.
static void TsBorderLoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
}

// [SECTION] Bevels

void TsObject::draw3d(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch, uint32_t p_width)
{
    uint32_t t_n = std::min<uint32_t>(p_width, p_rect.height / 2u);
    if (t_n == 0)
        return;
    if (Tslook != kTsLookAppearance && Tslook != kTsLookMotif && Tslook != kTsLookMacintosh && Tslook != kTsLookWindows95)
        return;
    int64_t x0 = p_rect.x, y0 = p_rect.y;
    int64_t x1 = x0 + p_rect.width, y1 = y0 + p_rect.height;
    int64_t n = t_n;
    bool t_sunken = p_etch == 2 || p_etch == 3;

    if (Tslook == kTsLookMotif || t_n != 2)
    {
        TsPoint t_top_left[6] = {TsBorderPoint(x0, y0),         TsBorderPoint(x1, y0),     TsBorderPoint(x1, y0 + n),
                                 TsBorderPoint(x0 + n, y0 + n), TsBorderPoint(x0 + n, y1), TsBorderPoint(x0, y1)};
        setforeground(p_context, kTsObjectSlotTop, t_sunken, false);
        p_context->fillpolygon(t_top_left, 6);
        TsPoint t_bottom_right[6] = {TsBorderPoint(x1, y1),         TsBorderPoint(x0, y1),         TsBorderPoint(x0 + n, y1 - n),
                                     TsBorderPoint(x1 - n, y1 - n), TsBorderPoint(x1 - n, y0 + n), TsBorderPoint(x1, y0)};
        setforeground(p_context, kTsObjectSlotBottom, t_sunken, false);
        p_context->fillpolygon(t_bottom_right, 6);
        return;
    }

    // The two-pixel bevel: four one-pixel bands, outer and inner.
    TsPoint t_a[6] = {TsBorderPoint(x0 + 1, y0 + 1), TsBorderPoint(x1, y0 + 1),     TsBorderPoint(x1, y0 + 2),
                      TsBorderPoint(x0 + 2, y0 + 2), TsBorderPoint(x0 + 2, y1),     TsBorderPoint(x0 + 1, y1)};
    if (p_etch == 0 || p_etch == 2)
        setforeground(p_context, kTsObjectSlotTop, p_etch == 2, false);
    else if (p_etch == 3)
        TsBorderLoadPlain(p_context, p_context->getblack());
    else if ((m_flags & kTsObjectFlagOpaque) != 0)
        TsBorderLoadPlain(p_context, p_context->getgray());
    else
        setforeground(p_context, kTsObjectSlotBack, false, false);
    p_context->fillpolygon(t_a, 6);

    TsPoint t_b[6] = {TsBorderPoint(x0 + 2, y0 + 2), TsBorderPoint(x1 - 1, y0 + 2), TsBorderPoint(x1 - 1, y0 + 3),
                      TsBorderPoint(x0 + 3, y0 + 3), TsBorderPoint(x0 + 3, y1 - 1), TsBorderPoint(x0 + 2, y1 - 1)};
    if (p_etch == 1 || p_etch == 3)
        setforeground(p_context, kTsObjectSlotTop, p_etch == 3, false);
    else if (p_etch == 2)
        TsBorderLoadPlain(p_context, p_context->getblack());
    else
        setforeground(p_context, kTsObjectSlotBack, false, false);
    p_context->fillpolygon(t_b, 6);

    TsPoint t_c[6] = {TsBorderPoint(x1 - 1, y1 - 1), TsBorderPoint(x0 + 1, y1 - 1), TsBorderPoint(x0 + 2, y1 - 2),
                      TsBorderPoint(x1 - 2, y1 - 2), TsBorderPoint(x1 - 2, y0 + 2), TsBorderPoint(x1 - 1, y0 + 1)};
    if ((Tslook == kTsLookAppearance || Tslook == kTsLookMacintosh) && p_etch == 2)
    {
        // The inner top-left band's black stays loaded.
    }
    else if (t_sunken)
    {
        TsObject *t_back = this;
        if (gettype() == kTsObjectTypeField && getparent() != nullptr)
            t_back = getparent();
        t_back->setforeground(p_context, kTsObjectSlotBack, false, false);
    }
    else
        setforeground(p_context, kTsObjectSlotBottom, false, false);
    p_context->fillpolygon(t_c, 6);

    TsPoint t_d[6] = {TsBorderPoint(x1, y1),         TsBorderPoint(x0, y1),         TsBorderPoint(x0 + 1, y1 - 1),
                      TsBorderPoint(x1 - 1, y1 - 1), TsBorderPoint(x1 - 1, y0 + 1), TsBorderPoint(x1, y0)};
    if (t_sunken)
        setforeground(p_context, kTsObjectSlotTop, false, false);
    else
        TsBorderLoadPlain(p_context, p_context->getblack());
    p_context->fillpolygon(t_d, 6);
}

// [SECTION] Borders and shadows

// Strokes [p_width] inside [p_rect] in what is loaded, mitred, leaving the
// context's line attributes as they were.
static void TsBorderStroke(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width)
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

void TsObject::drawborder(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width)
{
    if (p_width == 0)
        return;
    setforeground(p_context, kTsObjectSlotBorder, false, false);
    TsBorderStroke(p_context, p_rect, p_width);
}

void TsObject::drawshadow(TsContext *p_context, const TsRectangle &p_rect, int32_t p_offset)
{
    setforeground(p_context, kTsObjectSlotShadow, false, false);
    int64_t x0 = p_rect.x, y0 = p_rect.y;
    int64_t x1 = x0 + p_rect.width, y1 = y0 + p_rect.height;
    int64_t t_width = p_rect.width, t_height = p_rect.height;
    TsRectangle t_rects[2];
    if (p_offset >= 0)
    {
        int64_t s = p_offset;
        t_rects[0] = TsBorderRect(x0 + s, y1 - s, t_width - s, s);
        t_rects[1] = TsBorderRect(x1 - s, y0 + s, s, t_height - s);
    }
    else
    {
        int64_t a = -int64_t(p_offset);
        t_rects[0] = TsBorderRect(x0, y0, t_width - a, a);
        t_rects[1] = TsBorderRect(x0, y0 + a, a, t_height - 2 * a);
    }
    for (const TsRectangle &t_rect : t_rects)
        if (t_rect.width != 0 && t_rect.height != 0)
            p_context->fillrect(t_rect);
}

// [SECTION] Placement

void TsObject::positionrel(const TsRectangle &p_rect, uint32_t p_horizontal, uint32_t p_vertical)
{
    int64_t t_x = m_rect.x, t_y = m_rect.y;
    int64_t t_own_width = m_rect.width, t_own_height = m_rect.height;
    switch (p_horizontal)
    {
    case 1:
        t_x = p_rect.x - t_own_width;
        break;
    case 2:
        t_x = p_rect.x;
        break;
    case 3:
        // The half difference rounded down, also when negative.
        t_x = p_rect.x - ((t_own_width - p_rect.width) >> 1);
        break;
    case 4:
        t_x = int64_t(p_rect.x) + p_rect.width - t_own_width;
        break;
    case 5:
        t_x = int64_t(p_rect.x) + p_rect.width;
        break;
    default:
        break;
    }
    switch (p_vertical)
    {
    case 6:
        t_y = p_rect.y - t_own_height;
        break;
    case 7:
        t_y = p_rect.y;
        break;
    case 8:
        t_y = p_rect.y - ((t_own_height - p_rect.height) >> 1);
        break;
    case 9:
        t_y = int64_t(p_rect.y) + p_rect.height - t_own_height;
        break;
    case 10:
        t_y = int64_t(p_rect.y) + p_rect.height;
        break;
    default:
        break;
    }
    m_rect.x = TsBorderClamp16(t_x);
    m_rect.y = TsBorderClamp16(t_y);
}

// [SECTION] A control's focus border and base drawing

void TsControl::drawfocus(TsContext *p_context, const TsRectangle &p_dirty)
{
    if (Tslook == kTsLookWindows95 || (getextraflags() & kTsObjectExtraFlagNoFocusBorder) != 0)
        return;
    int64_t t_grow = Tsfocuswidth;
    TsRectangle t_rect = getrect();
    int64_t t_x = int64_t(t_rect.x) - t_grow, t_y = int64_t(t_rect.y) - t_grow;
    int64_t t_width = int64_t(t_rect.width) + 2 * t_grow, t_height = int64_t(t_rect.height) + 2 * t_grow;
    // (No theme of this platform draws focus borders itself.)
    setforeground(p_context, kTsObjectSlotFocus, false, true);
    if (Tslook == kTsLookMacintosh)
    {
        t_x += 1;
        t_y += 1;
        t_width -= 2;
        t_height -= 2;
    }
    TsRectangle t_ring = TsBorderRect(t_x, t_y, t_width, t_height);
    // The ring keeps the focus colour: it is the border's stroke without
    // the border colour.
    if (t_ring.width != 0 && t_ring.height != 0 && Tsfocuswidth != 0)
        TsBorderStroke(p_context, t_ring, Tsfocuswidth);
}

void TsControl::drawframe(TsContext *p_context, const TsRectangle &p_dirty)
{
    TsRectangle t_rect = getrect();
    int64_t x = t_rect.x, y = t_rect.y, w = t_rect.width, h = t_rect.height;
    // The body leaves room for the shadow inside the rectangle.
    int32_t t_offset = getshadowoffset();
    bool t_shadow = (m_flags & kTsObjectFlagShadow) != 0 && t_offset != 0;
    if (t_shadow)
    {
        int64_t a = t_offset > 0 ? t_offset : -int64_t(t_offset);
        if (t_offset < 0)
        {
            x += a;
            y += a;
        }
        w -= a;
        h -= a;
    }
    TsRectangle t_body = TsBorderRect(x, y, w, h);
    if ((m_flags & kTsObjectFlagOpaque) != 0 && t_body.width != 0 && t_body.height != 0)
    {
        setforeground(p_context, kTsObjectSlotBack, false, false);
        p_context->fillrect(t_body);
    }
    if (t_shadow)
        drawshadow(p_context, t_rect, t_offset);
    if ((m_flags & kTsObjectFlagShowBorder) != 0 && t_body.width != 0 && t_body.height != 0)
    {
        if ((m_flags & kTsObjectFlag3D) != 0)
            draw3d(p_context, t_body, 0, getborderwidth());
        else
            drawborder(p_context, t_body, getborderwidth());
    }
    if (getstate(kTsObjectStateFocused) != 0)
        drawfocus(p_context, p_dirty);
}
