// The frames every object draws round its rectangle: the 3-D bevel (the
// current look's painter draws it), the plain border in the border colour,
// the drop shadow in the shadow colour and a control's focus border; and
// placing a rectangle relative to another. Coordinates are worked out in
// 64 bits and saturate at the 16-bit edges, so huge rectangles, widths and
// offsets never wrap round.

#include "objects/object.h"

#include "objects/control.h"
#include "objects/look_painter.h"
#include "objects/object_globals.h"
#include "rendering/context.h"

#include <algorithm>
#include <cstdint>

static constexpr uint32_t kTsObjectSlotBack = 1;
static constexpr uint32_t kTsObjectSlotBorder = 3;
static constexpr uint32_t kTsObjectSlotShadow = 6;

static int16_t TsBorderClamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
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

// [SECTION] Bevels

void TsObject::draw3d(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch, uint32_t p_width)
{
    TsLookPainterGetCurrent().drawbevel(*this, p_context, p_rect, p_etch, p_width);
}

// [SECTION] Borders and shadows

void TsObject::drawborder(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width)
{
    if (p_width == 0)
        return;
    setforeground(p_context, kTsObjectSlotBorder, false, false);
    TsLookStrokeRect(p_context, p_rect, p_width);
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
    // (No theme of this platform draws focus borders itself.)
    if ((getextraflags() & kTsObjectExtraFlagNoFocusBorder) == 0)
        TsLookPainterGetCurrent().drawfocusmark(*this, p_context);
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
