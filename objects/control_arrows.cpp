// The arrow several controls draw: the arrows of scrollbars and of popup
// and combo-box buttons, a flat triangle in every look and a bevelled one
// under it in the Motif look, with its square's fill and frame.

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

constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;

// The type codes the arrow's fill looks at.
constexpr uint32_t kTypeScrollbar = 51;
constexpr uint32_t kTypeField = 58;

int16_t Clamp16(int64_t p_value)
{
    return int16_t(std::clamp<int64_t>(p_value, INT16_MIN, INT16_MAX));
}

TsPoint Point(int64_t p_x, int64_t p_y)
{
    return TsPoint{Clamp16(p_x), Clamp16(p_y)};
}
} // namespace

void TsControl::drawarrow(TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size, uint16_t p_direction,
                          bool p_border, bool p_hilite)
{
    // (No widget theme of this engine draws arrows itself.)
    int64_t x = p_x, y = p_y, size = p_size;
    bool t_three_d = (m_flags & kTsObjectFlag3D) != 0;
    bool t_up_or_left = p_direction == 0 || p_direction == 2;
    if (Tslook == kLookMotif)
    {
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
        setforeground(p_context, kSlotBack, false, false);
        p_context->fillpolygon(P, 3);
        for (int i = 0; i < 2; i++)
        {
            TsPoint t_side[2] = {P[0], P[2]};
            setforeground(p_context, t_three_d ? kSlotBottom : kSlotBorder, p_hilite, false);
            if (t_up_or_left)
                p_context->drawlines(P, 3);
            else
                p_context->drawlines(t_side, 2);
            setforeground(p_context, t_three_d ? kSlotTop : kSlotBorder, p_hilite, false);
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
    }

    bool t_mac = Tslook == kLookMacintosh;
    bool t_opaque = (m_flags & kTsObjectFlagOpaque) != 0;
    if (p_border)
    {
        TsRectangle t_square = {Clamp16(x), Clamp16(y), p_size, p_size};
        if (t_opaque && p_hilite && t_mac)
            setforeground(p_context, kSlotHilite, false, false);
        else if (gettype() == kTypeScrollbar && m_parent != nullptr && m_parent->gettype() == kTypeField)
            m_parent->setforeground(p_context, kSlotBack, false, false);
        else
            setforeground(p_context, kSlotBack, false, false);
        p_context->fillrect(t_square);
    }

    int64_t s = t_mac ? size + 2 : size;
    int64_t w = t_mac ? s / 2 - 1 : s / 2 - 2;
    int64_t h = w / 2;
    int64_t o = p_hilite && Tslook == kLookWindows95 ? 0 : 1;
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
        setforeground(p_context, kSlotFore, false, false);
    else if (p_hilite && !p_border && t_mac)
        setforeground(p_context, kSlotBack, false, true);
    else
    {
        bool t_gray = (m_flags & kTsObjectFlagDisabled) != 0 && Tslook != kLookMotif;
        p_context->setforeground(t_gray ? p_context->getgray() : p_context->getblack());
        p_context->setfillstyle(kTsContextFillStyleSolid, nullptr, 0, 0);
    }
    p_context->fillpolygon(P, 5);
    p_context->drawlines(P, 5);

    if (p_border)
    {
        if (t_mac)
            draw3d(p_context, TsRectangle{Clamp16(x), Clamp16(y), uint16_t(std::max<int64_t>(s - 2, 0)),
                                          uint16_t(std::max<int64_t>(s - 2, 0))},
                   p_hilite ? 2 : 0, 1);
        else if (p_hilite)
            drawborder(p_context, TsRectangle{Clamp16(x), Clamp16(y), p_size, p_size}, 1);
        else
            draw3d(p_context, TsRectangle{Clamp16(x), Clamp16(y), p_size, p_size}, 1, 2);
    }
}
