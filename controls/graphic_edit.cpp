// The edit tools of a graphic: handles on the vertices of its points (the
// polygon tool) or on the three points of one of its gradients (the
// gradient tool), hit, dragged and drawn over the graphic.

#include "controls/graphic.h"

#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "script/geometry.h"
#include "startup/interface_globals.h"

#include <algorithm>
#include <initializer_list>

// The side of a handle's square, centred on its point.
constexpr int32_t kTsEditToolHandleSize = 8;
// The Shift bit of the modifier state.
constexpr uint16_t kTsEditToolShift = 0x1;

// The point is the square's centre: a point at (100, 50) gets the square from (96, 46), 8 wide and
// 8 high. Hit testing, drawing and both drawrect methods share this square, so a change of handle
// size reaches all of them.
static TsRectangle TsEditToolHandleRect(TsPoint p_point)
{
    return {int16_t(p_point.x - kTsEditToolHandleSize / 2), int16_t(p_point.y - kTsEditToolHandleSize / 2),
            uint16_t(kTsEditToolHandleSize), uint16_t(kTsEditToolHandleSize)};
}

// The whole square counts, so a press in a corner of it hits although the drawn dot does not reach
// there.
static bool TsEditToolHandleHit(TsPoint p_point, int32_t p_x, int32_t p_y)
{
    return TsU_point_in_rect(TsEditToolHandleRect(p_point), int16_t(p_x), int16_t(p_y));
}

// Handles are drawn as selection-coloured dots.
static void TsEditToolBeginHandles(TsContext *p_context, const TsGraphic *p_graphic)
{
    p_context->setopacity(255);
    p_context->setfunction(3);
    p_context->setfillstyle(0, nullptr, 0, 0);
    p_context->setlineatts(1, 0, 1, 2);
    // Each drawhandles sets the quality back to 0 once its dots are drawn, so antialiasing asked
    // for here does not leak into later drawing.
    p_context->setquality((p_graphic->getflags() & kTsGraphicFlagAntiAliased) != 0 ? 1 : 0);
}

// [SECTION] Gradient tool

class TsGradientEditTool : public TsEditTool
{
public:
    TsGradientEditTool(TsGraphic *p_graphic, TsEditMode p_mode) : m_mode(p_mode), m_graphic(p_graphic) {}

    // Takes hold of the gradient point under the press, or returns false so that the caller can
    // use the press otherwise. The start of the edit is marked before the hit is known, and mup
    // likewise marks the end before it looks at the handle, so a press that misses is bracketed
    // too.
    bool mdown(int32_t p_x, int32_t p_y, uint16_t) override
    {
        TsGradientFill *g = gradient();
        if (g == nullptr)
            return false;
        m_graphic->markpropertychange(kTsObjectAuxFlagGradientEditStarted);
        m_handle = handle_under_point(p_x, p_y);
        if (m_handle == 1)
        {
            // The drag turns the secondary point from where both were now.
            TsGradientFillForgetMemo(*g);
            // These two fields also serve setgradientrect as its resize memo, where they are
            // relative to a rectangle. During a drag they hold plain graphic coordinates, so the
            // memo has to be given up before they are written.
            g->old_primary = g->primary;
            g->old_secondary = g->secondary;
        }
        if (m_handle < 0)
            return false;
        TsPoint t_point = point(m_handle);
        // The offset from the press to the point keeps the point from jumping under the pointer. A
        // press at (103, 49) on a point at (100, 50) stores 3 and -1, and a move to (113, 59) then
        // puts the point at (110, 60).
        m_drag_dx = p_x - t_point.x;
        m_drag_dy = p_y - t_point.y;
        return true;
    }

    bool mfocus(int32_t p_x, int32_t p_y) override
    {
        TsGradientFill *g = gradient();
        // With no handle held this is a plain hover test and nothing moves.
        if (m_handle < 0)
            return g != nullptr && handle_under_point(p_x, p_y) != -1;
        if (g == nullptr)
            return false;
        // Taken before any point changes, since the effective rectangle takes in the handles; the
        // redraw below needs the area they are about to leave.
        TsRectangle t_old = m_graphic->geteffectiverect();
        TsPoint q = {int16_t(p_x - m_drag_dx), int16_t(p_y - m_drag_dy)};
        bool t_shift = (Tsmodifierstate & kTsEditToolShift) != 0;
        switch (m_handle)
        {
        case 0:
        {
            // The step has to be worked out before the origin is overwritten. The other two points
            // follow by the same step, and with Shift held they stay where they are.
            int16_t dx = int16_t(q.x - g->origin.x), dy = int16_t(q.y - g->origin.y);
            g->origin = q;
            if (!t_shift)
            {
                g->primary = {int16_t(g->primary.x + dx), int16_t(g->primary.y + dy)};
                g->secondary = {int16_t(g->secondary.x + dx), int16_t(g->secondary.y + dy)};
            }
            break;
        }
        case 1:
            g->primary = q;
            if (!t_shift)
            {
                // Vectors from the origin: a is the primary point and b the secondary at the
                // press, n is the primary now. The secondary becomes b turned and scaled by
                // whatever takes a to n, always worked from the press so that rounding does not
                // build up over the moves.
                int32_t ax = g->old_primary.x - g->origin.x, ay = g->old_primary.y - g->origin.y;
                int32_t bx = g->old_secondary.x - g->origin.x, by = g->old_secondary.y - g->origin.y;
                int32_t nx = q.x - g->origin.x, ny = q.y - g->origin.y;
                int64_t m = int64_t(ax) * ax + int64_t(ay) * ay;
                // A primary point that lay on the origin has no direction to turn from, so the
                // secondary stays put, and the division by m is avoided.
                if (m > 0)
                {
                    int64_t t_dot = int64_t(nx) * ax + int64_t(ny) * ay;
                    int64_t t_cross = int64_t(ny) * ax - int64_t(nx) * ay;
                    // With the origin at (0, 0), a = (10, 0), b = (0, 10) and n = (0, 20), m is
                    // 100, the dot product 0 and the cross product 200. The secondary lands on
                    // (-20, 0): a quarter turn at double length.
                    g->secondary = {int16_t(g->origin.x + (bx * t_dot - by * t_cross) / m),
                                    int16_t(g->origin.y + (bx * t_cross + by * t_dot) / m)};
                }
            }
            else
            {
                // Under Shift the primary moves alone. Taking the starting positions anew lets the
                // turn go on from here without a jump if Shift is let go during the drag.
                g->old_primary = q;
                g->old_secondary = g->secondary;
            }
            break;
        default:
            g->secondary = q;
            break;
        }
        // The points no longer match what setgradientrect remembered for resizing. The next move
        // of a primary drag reads old_primary and old_secondary again, so this call must leave
        // those two as they are.
        TsGradientFillForgetMemo(*g);
        if (m_graphic->getopencount() != 0)
            m_graphic->layer_effectiverectchangedandredrawall(t_old);
        return true;
    }

    // The result tells whether a handle was held, not whether the gradient changed.
    bool mup(int32_t, int32_t, uint16_t) override
    {
        m_graphic->markpropertychange(kTsObjectAuxFlagGradientEditEnded);
        if (m_handle < 0)
            return false;
        m_handle = -1;
        return true;
    }

    void drawhandles(TsContext *p_context) override
    {
        TsGradientFill *g = gradient();
        if (g == nullptr || Tsdragsource != nullptr)
            return;
        TsEditToolBeginHandles(p_context, m_graphic);
        // The lines go first, in black, so that the dots painted afterwards cover their ends.
        p_context->setforeground(p_context->getblack());
        p_context->drawline(g->origin.x, g->origin.y, g->primary.x, g->primary.y);
        p_context->drawline(g->origin.x, g->origin.y, g->secondary.x, g->secondary.y);
        p_context->setopacity(255);
        p_context->setforeground(Tsselectioncolor);
        for (TsPoint t_point : {g->origin, g->primary, g->secondary})
            p_context->fillarc(TsEditToolHandleRect(t_point), 0, 360, false);
        p_context->setquality(0);
    }

    // Answers 0 for the origin, 1 for the primary point, 2 for the secondary and -1 for none. The
    // search runs backwards because the dots are drawn in the order 0, 1, 2: where handles
    // overlap, the one on top is hit.
    int32_t handle_under_point(int32_t p_x, int32_t p_y) override
    {
        TsGradientFill *g = gradient();
        if (g == nullptr)
            return -1;
        for (int32_t t_handle = 2; t_handle >= 0; t_handle--)
            if (TsEditToolHandleHit(point(t_handle), p_x, p_y))
                return t_handle;
        return -1;
    }

    TsRectangle drawrect() override
    {
        TsGradientFill *g = gradient();
        // geteffectiverect leaves out a rectangle without size, so a tool whose gradient is gone
        // adds nothing to the graphic's area.
        if (g == nullptr)
            return {0, 0, 0, 0};
        TsRectangle t_rect = TsEditToolHandleRect(g->origin);
        t_rect = TsU_union_rect(t_rect, TsEditToolHandleRect(g->primary));
        return TsU_union_rect(t_rect, TsEditToolHandleRect(g->secondary));
    }

    // Bounds the bare points without the handle squares: x values of 10, 40 and 25 give x 10 and
    // width 30. Without a gradient, both coordinates are -32768 and the size is 0.
    TsRectangle minrect() override
    {
        TsGradientFill *g = gradient();
        if (g == nullptr)
            return {-32768, -32768, 0, 0};
        int16_t t_min_x = std::min({g->origin.x, g->primary.x, g->secondary.x});
        int16_t t_max_x = std::max({g->origin.x, g->primary.x, g->secondary.x});
        int16_t t_min_y = std::min({g->origin.y, g->primary.y, g->secondary.y});
        int16_t t_max_y = std::max({g->origin.y, g->primary.y, g->secondary.y});
        return {t_min_x, t_min_y, uint16_t(t_max_x - t_min_x), uint16_t(t_max_y - t_min_y)};
    }

    TsEditMode type() override { return m_mode; }

private:
    // The graphic's gradient of this mode, which a script may have removed.
    TsGradientFill *gradient() const
    {
        return m_mode == kTsEditModeFillGradient ? m_graphic->getgradient() : m_graphic->getstrokegradient();
    }
    // Uses the gradient without testing it, so callers must have found gradient() non-null first.
    TsPoint point(int32_t p_handle) const
    {
        TsGradientFill *g = gradient();
        return p_handle == 0 ? g->origin : p_handle == 1 ? g->primary : g->secondary;
    }

    TsEditMode m_mode;
    TsGraphic *m_graphic; // the owner
    // The held point, numbered as in handle_under_point, or -1 between drags.
    int32_t m_handle = -1;
    int32_t m_drag_dx = 0;
    int32_t m_drag_dy = 0;
};

// [SECTION] Polygon tool

class TsPolygonEditTool : public TsEditTool
{
public:
    explicit TsPolygonEditTool(TsGraphic *p_graphic) : m_graphic(p_graphic) {}

    // Takes hold of a vertex and, where that vertex begins a closed run, of the run's last point
    // too. A miss answers false unless a vertex is still held from before.
    bool mdown(int32_t p_x, int32_t p_y, uint16_t) override
    {
        m_partner_index = -1;
        int32_t i = handle_under_point(p_x, p_y);
        if (i < 0)
            return m_moving_index != -1;
        const TsPoint *t_points = m_graphic->getpoints();
        uint32_t t_count = m_graphic->getnumpoints();
        m_moving_index = i;
        m_drag_dx = p_x - t_points[i].x;
        m_drag_dy = p_y - t_points[i].y;
        // The first point of a closed run moves with the run's last.
        if (i == 0 || t_points[i - 1].x == kTsPointSeparator)
        {
            uint32_t t_last = uint32_t(i);
            while (t_last + 1 < t_count && t_points[t_last + 1].x != kTsPointSeparator)
                t_last++;
            // In a run A B C A at indices 0 to 3, a press on A finds index 0 and the scan ends at
            // 3. Both have the same coordinates, so 3 becomes the moving index and 0 the partner.
            // A run of one point is its own last point and gets no partner.
            if (t_last != uint32_t(i) && t_points[t_last].x == t_points[i].x && t_points[t_last].y == t_points[i].y)
            {
                m_partner_index = i;
                m_moving_index = int32_t(t_last);
            }
        }
        return true;
    }

    bool mfocus(int32_t p_x, int32_t p_y) override
    {
        if (m_moving_index >= 0)
        {
            int16_t x = int16_t(p_x - m_drag_dx), y = int16_t(p_y - m_drag_dy);
            // The last point is stored without an update and the first one then updates for both.
            // Updating in between would show closepolygon an open run in a filled polygon, and it
            // would add another point.
            m_graphic->setpoint(uint32_t(m_moving_index), x, y, m_partner_index < 0);
            if (m_partner_index >= 0)
                m_graphic->setpoint(uint32_t(m_partner_index), x, y, true);
            return true;
        }
        if (m_graphic->getnumpoints() == 0)
            return false;
        return handle_under_point(p_x, p_y) != -1;
    }

    bool mup(int32_t, int32_t, uint16_t) override
    {
        // The partner index may keep its value here, as the next mdown resets it before use.
        if (m_moving_index < 0)
            return false;
        m_moving_index = -1;
        return true;
    }

    void drawhandles(TsContext *p_context) override
    {
        const TsPoint *t_points = m_graphic->getpoints();
        uint32_t t_count = m_graphic->getnumpoints();
        if (t_count == 0)
            return;
        TsEditToolBeginHandles(p_context, m_graphic);
        p_context->setforeground(Tsselectioncolor);
        // A separator's x is a marker between runs and not a position, so it gets no dot.
        for (uint32_t i = 0; i < t_count; i++)
            if (t_points[i].x != kTsPointSeparator)
                p_context->fillarc(TsEditToolHandleRect(t_points[i]), 0, 360, false);
        p_context->setquality(0);
    }

    // The lowest index wins. mdown relies on this to find the first point of a closed run rather
    // than the last one lying on it.
    int32_t handle_under_point(int32_t p_x, int32_t p_y) override
    {
        const TsPoint *t_points = m_graphic->getpoints();
        uint32_t t_count = m_graphic->getnumpoints();
        for (uint32_t i = 0; i < t_count; i++)
            if (t_points[i].x != kTsPointSeparator && TsEditToolHandleHit(t_points[i], p_x, p_y))
                return int32_t(i);
        return -1;
    }

    TsRectangle drawrect() override
    {
        const TsPoint *t_points = m_graphic->getpoints();
        uint32_t t_count = m_graphic->getnumpoints();
        TsRectangle t_rect = {0, 0, 0, 0};
        for (uint32_t i = 0; i < t_count; i++)
            if (t_points[i].x != kTsPointSeparator)
                t_rect = TsU_union_rect(t_rect, TsEditToolHandleRect(t_points[i]));
        return t_rect;
    }

    TsRectangle minrect() override { return {-32768, -32768, 0, 0}; }
    TsEditMode type() override { return kTsEditModePolygon; }

private:
    TsGraphic *m_graphic; // the owner
    int32_t m_moving_index = -1;
    // The first point of a closed run while m_moving_index is its last, otherwise -1.
    int32_t m_partner_index = -1;
    int32_t m_drag_dx = 0;
    int32_t m_drag_dy = 0;
};

// The tool is made with new and passes to the caller. A null result means the mode has no tool
// here or the graphic lacks that gradient; the gradient may still vanish later, which is why the
// tool looks it up at each call.
TsEditTool *TsEditToolCreate(TsGraphic *p_graphic, TsEditMode p_mode)
{
    switch (p_mode)
    {
    case kTsEditModePolygon:
        return new TsPolygonEditTool(p_graphic);
    case kTsEditModeFillGradient:
        return p_graphic->getgradient() != nullptr ? new TsGradientEditTool(p_graphic, p_mode) : nullptr;
    case kTsEditModeStrokeGradient:
        return p_graphic->getstrokegradient() != nullptr ? new TsGradientEditTool(p_graphic, p_mode) : nullptr;
    default:
        return nullptr;
    }
}
