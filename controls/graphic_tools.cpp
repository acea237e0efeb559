// Drawing a new graphic with the graphic tool, point by point: a line
// follows the pointer with its second point until the release, a curve
// gains a point for every movement, a polygon gains a vertex for every
// press and ends on its first point or with a double click. Shapes without
// points are sized by the control's own edit-mode handling.

#include "controls/graphic.h"

#include "objects/names.h"
#include "objects/stack_list.h"
#include "script/geometry.h"
#include "objects/stack.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

#include <cmath>

namespace
{
// The most points one drawing collects.
constexpr uint32_t kTsGraphicCreateMaxPoints = 32767;

// Only one graphic is drawn at a time: the block its points were given
// when the drawing started, and where the current segment starts.
const TsPoint *s_create_points = nullptr;
int16_t s_startx = 0;
int16_t s_starty = 0;

int16_t Clamp16(double p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}

// Room for another point: only the block the drawing made has it; points
// a handler put in place meanwhile take no more.
uint32_t RoomFor(const TsGraphic *p_graphic)
{
    return p_graphic->getpoints() == s_create_points ? kTsGraphicCreateMaxPoints : p_graphic->getnumpoints();
}

// A polygon being drawn holds the pointer between its presses, so that
// the moves between them reach it wherever the pointer goes.
void GrabPointer(TsGraphic *p_graphic)
{
    TsStack *t_stack = TsStackFromObject(p_graphic->getstack());
    if (Tsscreen != nullptr && t_stack != nullptr && t_stack->getwindow() != nullptr)
        Tsscreen->grabpointer(t_stack->getwindow());
}

void UngrabPointer()
{
    if (Tsscreen != nullptr)
        Tsscreen->ungrabpointer();
}
} // namespace

bool TsGraphic::createpoints_mfocus(int32_t p_x, int32_t p_y)
{
    uint32_t t_style = getstyle();
    if (getstate(kTsControlStateCreating) != 0 && m_point_count == 0 && TsGraphicStyleHasPoints(t_style) &&
        getstate(kTsGraphicStateCreatingPoints) == 0)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(sizeof(TsPoint) * kTsGraphicCreateMaxPoints, t_block))
            return false;
        TsMemoryDeallocate(m_points);
        m_points = static_cast<TsPoint *>(t_block);
        s_create_points = m_points;
        delscalepoints();
        int16_t t_x = m_rect.x, t_y = m_rect.y;
        TsU_snap(t_x);
        TsU_snap(t_y);
        s_startx = t_x;
        s_starty = t_y;
        if (t_style == kTsGraphicStyleCurve)
            m_point_count = 0;
        else
        {
            m_points[0] = TsPoint{t_x, t_y};
            m_points[1] = m_points[0];
            m_point_count = 2;
        }
        setstate(true, kTsGraphicStateCreatingPoints);
        if (t_style == kTsGraphicStylePolygon)
            GrabPointer(this);
    }
    if (getstate(kTsGraphicStateCreatingPoints) == 0)
        return false;

    if (t_style == kTsGraphicStyleCurve)
    {
        if (m_point_count < RoomFor(this))
            m_points[m_point_count++] = TsPoint{Clamp16(p_x), Clamp16(p_y)};
    }
    else if (m_point_count != 0)
    {
        int16_t t_mx = Clamp16(p_x), t_my = Clamp16(p_y);
        TsU_snap(t_mx);
        TsU_snap(t_my);
        if ((Tsmodifierstate & kTsModifierShift) != 0)
        {
            // The segment turns to the nearest multiple of the slice angle.
            double t_dx = double(t_mx) - s_startx, t_dy = double(t_my) - s_starty;
            double t_angle = atan2(t_dy, t_dx);
            double t_step = 2.0 * M_PI / (Tsslices < 1 ? 1 : Tsslices);
            double t_k = floor((t_step / 2.0 + t_angle) / t_step);
            double t_length = sqrt(t_dx * t_dx + t_dy * t_dy);
            t_mx = Clamp16(s_startx + std::trunc(cos(t_step * t_k) * t_length));
            t_my = Clamp16(s_starty + std::trunc(sin(t_step * t_k) * t_length));
        }
        setlastmouse(t_mx, t_my);
        m_points[m_point_count - 1] = TsPoint{t_mx, t_my};
    }
    TsRectangle t_old = m_rect;
    compute_minrect();
    layer_rectchanged(t_old, true);
    message_with_args(TsM_mouse_move, p_x, p_y);
    return true;
}

bool TsGraphic::createpoints_mdown()
{
    if (getstate(kTsGraphicStateCreatingPoints) == 0 || getstyle() != kTsGraphicStylePolygon || m_point_count == 0)
        return false;
    const TsPoint &t_first = m_points[0];
    const TsPoint &t_last = m_points[m_point_count - 1];
    if (m_point_count > 1 && t_first.x == t_last.x && t_first.y == t_last.y)
    {
        // The press ends the drawing with its mouseUp; the release that
        // follows finds no press to end and sends no second one.
        UngrabPointer();
        setstate(false, kTsObjectStatePressed | kTsGraphicStateCreatingPoints);
        createpoints_finish();
        end(true, false);
        return true;
    }
    if (m_point_count < RoomFor(this))
    {
        m_points[m_point_count] = m_points[m_point_count - 1];
        m_point_count++;
    }
    s_startx = m_last_mouse_x;
    s_starty = m_last_mouse_y;
    return true;
}

bool TsGraphic::createpoints_doubleup()
{
    if (getstate(kTsGraphicStateCreatingPoints) == 0 || getstyle() != kTsGraphicStylePolygon)
        return false;
    UngrabPointer();
    if (m_point_count != 0)
        m_point_count--;
    setstate(false, kTsObjectStatePressed | kTsGraphicStateCreatingPoints);
    createpoints_finish();
    TsRectangle t_old = m_rect;
    compute_minrect();
    layer_rectchanged(t_old, true);
    end(false, false);
    return true;
}

void TsGraphic::createpoints_finish()
{
    if (m_points == nullptr || m_points != s_create_points)
        return;
    s_create_points = nullptr;
    // The points keep only the room they use; when memory is short they
    // keep the whole block.
    void *t_block = nullptr;
    if (m_point_count == 0)
    {
        TsMemoryDeallocate(m_points);
        m_points = nullptr;
    }
    else if (TsMemoryAllocateCopy(m_points, sizeof(TsPoint) * m_point_count, t_block))
    {
        TsMemoryDeallocate(m_points);
        m_points = static_cast<TsPoint *>(t_block);
    }
}
