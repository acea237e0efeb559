// How a graphic's shape relates to its rectangle: the outlines of the
// rectangle, rounded rectangle, oval and regular polygon; the rectangle of
// point-based shapes with the stroke, arrow and marker allowances; moving
// and resizing from snapshots; flips; one vertex; closing runs; the
// effective rectangle and the hit test.

#include "controls/graphic.h"

#include "objects/object_globals.h"
#include "script/geometry.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>

// The factor a square cap widens the join by.
constexpr double kTsGraphicSquareCapFactor = 1.414213562;
// The smallest side a polygon's rectangle gets without markers.
constexpr int32_t kTsGraphicMinPolygonSize = 8;
// A mouse rectangle larger than this always hits.
constexpr uint16_t kTsGraphicHitAlwaysSize = 2;

// [SECTION] Outlines

void TsGraphic::get_points_for_rect(TsPoint *r_points) const
{
    // The caller provides room for four points. They run from the top left through the top right
    // and are not closed: a rectangle at (10, 20) of 30 by 40 gives (10, 20), (40, 20), (40, 60)
    // and (10, 60).
    int16_t x = m_rect.x, y = m_rect.y;
    int16_t r = int16_t(x + m_rect.width), b = int16_t(y + m_rect.height);
    r_points[0] = {x, y};
    r_points[1] = {r, y};
    r_points[2] = {r, b};
    r_points[3] = {x, b};
}

bool TsGraphic::get_points_for_roundrect(TsPoint *&r_points, uint32_t &r_count) const
{
    // Both outputs start empty, so whatever the caller held in them does not reach TsU_roundrect.
    r_points = nullptr;
    r_count = 0;
    return TsU_roundrect(r_points, r_count, m_rect, m_round_radius, 0, 0, m_flags & 0xFFFF);
}

bool TsGraphic::get_points_for_oval(TsPoint *&r_points, uint32_t &r_count) const
{
    r_points = nullptr;
    r_count = 0;
    // An oval is a rounded rectangle whose radius is half the longer side, 50 for 100 by 40, with
    // the start and arc angles passed along.
    uint16_t t_radius = uint16_t(std::max(m_rect.width, m_rect.height) / 2);
    return TsU_roundrect(r_points, r_count, m_rect, t_radius, m_start_angle, m_arc_angle, m_flags & 0xFFFF);
}

// The caller must provide room for one point more than there are sides, because the first vertex
// is repeated at the end to close the outline.
void TsGraphic::get_points_for_regular_polygon(TsPoint *r_points, uint32_t &r_count) const
{
    uint32_t n = m_poly_sides;
    // A record may hold no sides: no outline.
    if (n == 0)
    {
        r_count = 0;
        return;
    }
    int32_t hw = m_rect.width / 2, hh = m_rect.height / 2;
    for (uint32_t i = 0; i < n; i++)
    {
        double t_theta = i * 2.0 * M_PI / n + m_angle * 2.0 * M_PI / 360.0;
        // One less than the half size keeps the vertices inside the rectangle. For 100 by 100 at
        // (0, 0) with 4 sides and angle 0, the half sizes are 50 and the first vertex is (99, 50),
        // the second (50, 99). Truncation pulls fractions towards the centre.
        r_points[i].x = int16_t(m_rect.x + hw + int32_t(std::trunc(std::cos(t_theta) * (hw - 1))));
        r_points[i].y = int16_t(m_rect.y + hh + int32_t(std::trunc(std::sin(t_theta) * (hh - 1))));
    }
    r_points[n] = r_points[0];
    r_count = n + 1;
}

// The extents start inside out, so a list without points, or with separators alone, comes back
// with the minimum above the maximum. Callers must test for that before they subtract.
void TsGraphic::compute_extents(const TsPoint *p_points, uint32_t p_count, int16_t &r_min_x, int16_t &r_min_y,
                                int16_t &r_max_x, int16_t &r_max_y)
{
    r_min_x = r_min_y = 32767;
    r_max_x = r_max_y = -32768;
    for (uint32_t i = 0; i < p_count; i++)
    {
        if (p_points[i].x == kTsPointSeparator)
            continue;
        r_min_x = std::min(r_min_x, p_points[i].x);
        r_max_x = std::max(r_max_x, p_points[i].x);
        r_min_y = std::min(r_min_y, p_points[i].y);
        r_max_y = std::max(r_max_y, p_points[i].y);
    }
}

// [SECTION] Allowances

// Allowances are worked out wide and stopped at the largest 16-bit size: a
// record may carry line sizes and miter limits the property setters refuse.
static uint16_t TsGraphicClampSize(double p_size)
{
    // Written as a negation so that a NaN gives 0 as well.
    if (!(p_size > 0))
        return 0;
    // The limit has to be tested before the cast, as converting a double beyond the range of the
    // target type is undefined.
    return p_size >= double(UINT16_MAX) ? uint16_t(UINT16_MAX) : uint16_t(p_size);
}

uint16_t TsGraphic::get_arrow_size() const
{
    // An arrow size of 4 on a line of 8 gives 4 + 2 + 12 * 8 / 8 = 18; on a line of 1 the last
    // term truncates to 1 and the result is 7.
    return TsGraphicClampSize(double(m_arrow_size + 2 + (uint64_t(m_arrow_size + 8) * m_line_size) / 8));
}

// The distance by which the stroke may stick out past the points on each side. expand_minrect adds
// it and reduce_minrect takes it away, so both must see the same style, flags and line size for
// one to undo the other.
uint16_t TsGraphic::getlineallowance() const
{
    uint32_t L = m_line_size, s = getstyle();
    if (L == 0)
        return 0;
    if (s == kTsGraphicStylePolygon || s == kTsGraphicStyleCurve || s == kTsGraphicStyleRegular ||
        s == kTsGraphicStyleLine)
    {
        // Arrows replace the join and cap allowances instead of adding to them.
        if ((m_flags & (kTsGraphicFlagStartArrow | kTsGraphicFlagEndArrow)) != 0)
            return get_arrow_size();
        uint16_t W = uint16_t(L);
        // A line of 4 with a miter limit of 10 counts as 40 wide, so the allowance is 21 instead
        // of 3.
        if ((s == kTsGraphicStylePolygon || s == kTsGraphicStyleCurve) && getjoinstyle() == kTsGraphicJoinStyleMiter &&
            m_miter_limit > 1.0f)
            W = TsGraphicClampSize(std::ceil(double(float(L) * m_miter_limit)));
        // The cap factor applies to the width already widened for the miter: 40 becomes 57 and the
        // allowance 29. With the round cap flag also set, the square cap is ignored.
        if (s != kTsGraphicStyleRegular && (m_flags & kTsGraphicFlagSquareCap) != 0 &&
            (m_flags & kTsGraphicFlagRoundCap) == 0)
            W = std::max(W, TsGraphicClampSize(std::ceil(W * kTsGraphicSquareCapFactor)));
        return uint16_t(W / 2 + 1);
    }
    return uint16_t(L / 2 + 1);
}

// Grows (positive) or shrinks (negative) [x_rect] by [p_amount] on every
// side; the origin stops at the 16-bit coordinate range and the sizes at 0
// and the largest 16-bit size, so that a huge stroke cannot wrap round.
static void TsGraphicInflate(TsRectangle &x_rect, int32_t p_amount)
{
    auto coordinate = [](int32_t p_value) { return int16_t(std::clamp<int32_t>(p_value, INT16_MIN, INT16_MAX)); };
    auto size = [](int32_t p_value) { return uint16_t(std::clamp<int32_t>(p_value, 0, UINT16_MAX)); };
    // A rectangle (10, 10, 20, 20) grown by 3 becomes (7, 7, 26, 26). Shrunk by 15 its sizes stop
    // at 0 while the origin still moves to (25, 25).
    x_rect.x = coordinate(x_rect.x - p_amount);
    x_rect.y = coordinate(x_rect.y - p_amount);
    x_rect.width = size(int32_t(x_rect.width) + 2 * p_amount);
    x_rect.height = size(int32_t(x_rect.height) + 2 * p_amount);
}

// Turns the bounding box of the points into the rectangle the graphic needs. Changes here need
// their counterpart in reduce_minrect, which setrect uses to get back to the points' box.
TsRectangle TsGraphic::expand_minrect(const TsRectangle &p_box) const
{
    TsRectangle B = p_box;
    if ((m_flags & kTsGraphicFlagDontResize) != 0)
        return B;
    TsGraphicInflate(B, getlineallowance());
    if (getstyle() != kTsGraphicStylePolygon)
        return B;
    if ((m_flags & kTsGraphicFlagMarkerDrawn) == 0)
    {
        if (B.width < kTsGraphicMinPolygonSize)
        {
            // The growth is split over both sides: a width of 5 moves x left by 1 and becomes 8,
            // leaving the odd unit on the right.
            B.x = int16_t(B.x - (kTsGraphicMinPolygonSize - B.width) / 2);
            B.width = kTsGraphicMinPolygonSize;
        }
        if (B.height < kTsGraphicMinPolygonSize)
        {
            B.y = int16_t(B.y - (kTsGraphicMinPolygonSize - B.height) / 2);
            B.height = kTsGraphicMinPolygonSize;
        }
        return B;
    }
    if (m_marker_count == 0)
        return B;
    int16_t mx0, my0, mx1, my1;
    compute_extents(m_marker_points, m_marker_count, mx0, my0, mx1, my1);
    // False when the marker's list holds nothing but separators.
    if (mx0 <= mx1 && my0 <= my1)
    {
        // Marker points are offsets from the vertex they mark, so a marker from -4 to 4 moves the
        // left edge out by 4 and widens by 4, then widens by 4 again for the right side. A marker
        // wholly to the right of its vertex leaves the left edge alone.
        if (mx0 < 0)
            B.x = int16_t(B.x + mx0), B.width = uint16_t(B.width - mx0);
        if (my0 < 0)
            B.y = int16_t(B.y + my0), B.height = uint16_t(B.height - my0);
        if (mx1 > 0)
            B.width = uint16_t(B.width + mx1);
        if (my1 > 0)
            B.height = uint16_t(B.height + my1);
        // The marker has a stroke of its own, which reaches past the marker's points by half its
        // width.
        TsGraphicInflate(B, m_marker_line_size / 2 + 1);
    }
    return B;
}

// Takes back the line and marker allowances of expand_minrect, but not its padding to the smallest
// side. A box of width 0 with an allowance of 1 is expanded to 8 and comes back as 6.
TsRectangle TsGraphic::reduce_minrect(const TsRectangle &p_rect) const
{
    TsRectangle R = p_rect;
    if ((m_flags & kTsGraphicFlagDontResize) != 0)
        return R;
    TsGraphicInflate(R, -int32_t(getlineallowance()));
    if (getstyle() == kTsGraphicStylePolygon && (m_flags & kTsGraphicFlagMarkerDrawn) != 0)
    {
        if (m_marker_count != 0)
        {
            int16_t mx0, my0, mx1, my1;
            compute_extents(m_marker_points, m_marker_count, mx0, my0, mx1, my1);
            if (mx0 <= mx1 && my0 <= my1)
            {
                if (mx0 < 0)
                    R.x = int16_t(R.x - mx0), R.width = uint16_t(R.width + mx0);
                if (my0 < 0)
                    R.y = int16_t(R.y - my0), R.height = uint16_t(R.height + my0);
                if (mx1 > 0)
                    R.width = uint16_t(R.width - mx1);
                if (my1 > 0)
                    R.height = uint16_t(R.height - my1);
                TsGraphicInflate(R, -(m_marker_line_size / 2 + 1));
            }
        }
        // A side of at least 1 gives setrect something to scale by when the allowances use up the
        // whole rectangle.
        if (R.width == 0)
            R.width = 1;
        if (R.height == 0)
            R.height = 1;
    }
    return R;
}

// Makes the rectangle follow the points. It writes m_rect directly, because setrect would move or
// scale the points in turn.
void TsGraphic::compute_minrect()
{
    if ((m_flags & kTsGraphicFlagDontResize) != 0 || !TsGraphicStyleHasPoints(getstyle()) || m_point_count == 0)
        return;
    int16_t t_min_x, t_min_y, t_max_x, t_max_y;
    compute_extents(m_points, m_point_count, t_min_x, t_min_y, t_max_x, t_max_y);
    if (t_min_x > t_max_x || t_min_y > t_max_y)
        return;
    m_rect = expand_minrect({t_min_x, t_min_y, uint16_t(t_max_x - t_min_x), uint16_t(t_max_y - t_min_y)});
}

// [SECTION] Moving and resizing

// [p_origin] + [p_value] × [p_new] / [p_old] in 32-bit signed arithmetic,
// kept to 16 bits.
static int16_t TsGraphicScale(int32_t p_origin, int32_t p_value, int32_t p_new, int32_t p_old)
{
    // The product is formed in 64 bits before the division, which truncates towards zero: origin
    // 10, value 25, new 200 and old 100 give 60. Callers must rule out an old size of 0.
    return int16_t(p_origin + int32_t(int64_t(p_value) * p_new / p_old));
}

// A move shifts the points, while a resize scales them from a snapshot taken at the first resize.
// A point at 33 in a width of 100 falls to 3 at width 10 and is 33 again at 100; scaling the
// current points would bring back 30.
void TsGraphic::setrect(const TsRectangle &p_rect)
{
    bool t_same_size = p_rect.width == m_rect.width && p_rect.height == m_rect.height;
    int16_t t_dx = int16_t(p_rect.x - m_rect.x), t_dy = int16_t(p_rect.y - m_rect.y);
    if (m_points != nullptr && m_point_count != 0)
    {
        if (t_same_size)
            TsU_offset_points(m_points, m_point_count, t_dx, t_dy);
        else
        {
            TsRectangle P = reduce_minrect(p_rect);
            if (m_scale_points == nullptr)
            {
                void *t_block = nullptr;
                // If the copy cannot be made, the points stay as they are and the rectangle still
                // changes; the next resize tries again.
                if (TsMemoryAllocateCopy(m_points, sizeof(TsPoint) * m_point_count, t_block))
                {
                    m_scale_points = static_cast<TsPoint *>(t_block);
                    m_scale_rect = reduce_minrect(m_rect);
                    // The snapshot is kept relative to its own rectangle, so it stays valid when
                    // the graphic is moved between resizes.
                    TsU_offset_points(m_scale_points, m_point_count, int16_t(-m_scale_rect.x), int16_t(-m_scale_rect.y));
                    // A straight two-point line keeps its direction.
                    if (m_point_count == 2 && m_scale_points[0].x != kTsPointSeparator &&
                        m_scale_points[1].x != kTsPointSeparator)
                    {
                        // A side without extent has no size to scale by, so the snapshot gets one
                        // unit of slope. A level line in a box of height 0 becomes y 0 and 1 over
                        // a height of 1: a new inner height of 20 puts the second point 20 lower,
                        // and 0 keeps it level.
                        if (m_scale_points[0].x == m_scale_points[1].x)
                        {
                            m_scale_points[1].x = int16_t(m_scale_points[0].x + 1);
                            m_scale_rect.width++;
                        }
                        if (m_scale_points[0].y == m_scale_points[1].y)
                        {
                            m_scale_points[1].y = int16_t(m_scale_points[0].y + 1);
                            m_scale_rect.height++;
                        }
                    }
                }
            }
            for (uint32_t i = 0; m_scale_points != nullptr && i < m_point_count; i++)
            {
                const TsPoint &s = m_scale_points[i];
                // Separators are copied unscaled, or the breaks between runs would be lost.
                if (s.x == kTsPointSeparator)
                {
                    m_points[i] = s;
                    continue;
                }
                // A snapshot side of 0 cannot be divided by, so that coordinate is left alone.
                if (m_scale_rect.width != 0)
                    m_points[i].x = TsGraphicScale(P.x, s.x, P.width, m_scale_rect.width);
                if (m_scale_rect.height != 0)
                    m_points[i].y = TsGraphicScale(P.y, s.y, P.height, m_scale_rect.height);
            }
        }
    }
    // The gradients have to be adjusted while m_rect still holds the old rectangle, as
    // setgradientrect measures the change against it.
    if (m_fill_gradient != nullptr)
        setgradientrect(m_fill_gradient, p_rect);
    if (m_stroke_gradient != nullptr)
        setgradientrect(m_stroke_gradient, p_rect);
    m_rect = p_rect;
    delpoints();
}

// Carries the gradient's three points along in the manner of setrect: a move shifts them, and a
// resize scales them from a memo held in the gradient. The memo is relative to old_rect, so a move
// leaves it valid.
void TsGraphic::setgradientrect(TsGradientFill *x_gradient, const TsRectangle &p_rect)
{
    TsPoint *t_points[3] = {&x_gradient->origin, &x_gradient->primary, &x_gradient->secondary};
    if (p_rect.width == m_rect.width && p_rect.height == m_rect.height)
    {
        int16_t t_dx = int16_t(p_rect.x - m_rect.x), t_dy = int16_t(p_rect.y - m_rect.y);
        for (TsPoint *t_point : t_points)
            *t_point = {int16_t(t_point->x + t_dx), int16_t(t_point->y + t_dy)};
        return;
    }
    TsRectangle P = reduce_minrect(p_rect);
    TsPoint *t_memo[3] = {&x_gradient->old_origin, &x_gradient->old_primary, &x_gradient->old_secondary};
    // The first resize since the memo was forgotten records where the points lie now; later ones
    // reuse it.
    if (x_gradient->old_origin.x == kTsGradientFillMemoNotTaken && x_gradient->old_origin.y == kTsGradientFillMemoNotTaken)
    {
        x_gradient->old_rect = reduce_minrect(m_rect);
        for (uint32_t i = 0; i < 3; i++)
            *t_memo[i] = {int16_t(t_points[i]->x - x_gradient->old_rect.x), int16_t(t_points[i]->y - x_gradient->old_rect.y)};
    }
    const TsRectangle &O = x_gradient->old_rect;
    for (uint32_t i = 0; i < 3; i++)
    {
        if (O.width != 0)
            t_points[i]->x = TsGraphicScale(P.x, t_memo[i]->x, P.width, O.width);
        if (O.height != 0)
            t_points[i]->y = TsGraphicScale(P.y, t_memo[i]->y, P.height, O.height);
    }
}

// Mirrors the resize snapshot and the gradient memos, not the points in use, so the flip shows
// once setrect next scales from them. In a width of 100, an x of 10 becomes 90. Without a snapshot
// or memo there is nothing to flip.
void TsGraphic::fliph()
{
    if (m_scale_points != nullptr)
        for (uint32_t i = 0; i < m_point_count; i++)
            if (m_scale_points[i].x != kTsPointSeparator)
                m_scale_points[i].x = int16_t(m_scale_rect.width - m_scale_points[i].x);
    for (TsGradientFill *g : {m_fill_gradient, m_stroke_gradient})
        if (g != nullptr && g->old_origin.x != kTsGradientFillMemoNotTaken)
        {
            // The memo is mirrored within its own rectangle, which may differ from the snapshot's
            // because the two are taken and dropped separately.
            g->old_origin.x = int16_t(g->old_rect.width - g->old_origin.x);
            g->old_primary.x = int16_t(g->old_rect.width - g->old_primary.x);
            g->old_secondary.x = int16_t(g->old_rect.width - g->old_secondary.x);
        }
}

void TsGraphic::flipv()
{
    if (m_scale_points != nullptr)
        for (uint32_t i = 0; i < m_point_count; i++)
            if (m_scale_points[i].x != kTsPointSeparator)
                m_scale_points[i].y = int16_t(m_scale_rect.height - m_scale_points[i].y);
    for (TsGradientFill *g : {m_fill_gradient, m_stroke_gradient})
        if (g != nullptr && g->old_origin.y != kTsGradientFillMemoNotTaken)
        {
            g->old_origin.y = int16_t(g->old_rect.height - g->old_origin.y);
            g->old_primary.y = int16_t(g->old_rect.height - g->old_primary.y);
            g->old_secondary.y = int16_t(g->old_rect.height - g->old_secondary.y);
        }
}

static bool TsGraphicRectsEqual(const TsRectangle &a, const TsRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// With p_update false the point is stored and nothing else follows, so the caller must finish with
// an updating call. That call has to change its point: one that is already in place returns before
// the rectangle is recomputed.
void TsGraphic::setpoint(uint32_t p_index, int16_t p_x, int16_t p_y, bool p_update)
{
    if (p_index >= m_point_count || (m_points[p_index].x == p_x && m_points[p_index].y == p_y))
        return;
    TsRectangle t_old_rect = m_rect;
    // Both rectangles are read before the point moves, one to notice a change of size or place and
    // the other to redraw the area left behind.
    TsRectangle t_old_effective = geteffectiverect();
    m_points[p_index] = {p_x, p_y};
    // The snapshot holds the old vertex, and a later resize would bring it back.
    delscalepoints();
    if (!p_update)
        return;
    // Closing comes before the rectangle is computed and may replace the point array and its
    // count, so pointers from an earlier getpoints must not be used after an updating call.
    if ((m_flags & kTsObjectFlagOpaque) != 0)
        closepolygon(m_points, m_point_count);
    compute_minrect();
    if (!TsGraphicRectsEqual(t_old_rect, m_rect))
    {
        // The gradient memos were taken against the old rectangle, so the next resize has to
        // record them anew.
        for (TsGradientFill *g : {m_fill_gradient, m_stroke_gradient})
            if (g != nullptr)
                TsGradientFillForgetMemo(*g);
        if (resizeparent())
            return;
    }
    if (getopencount() != 0)
        layer_effectiverectchangedandredrawall(t_old_effective);
}

// Repeats the first point at the end of each run that does not end on it: A B C, separator, D E D
// becomes A B C A, separator, D E D. One pass counts the points to add, a second copies into a new
// block that replaces the caller's array.
void TsGraphic::closepolygon(TsPoint *&x_points, uint16_t &x_count)
{
    if (getstyle() != kTsGraphicStylePolygon || x_count < 2 || x_points == nullptr)
        return;
    // The runs that need their first point again.
    uint32_t t_closed = 0;
    uint32_t t_start = 0;
    // The extra round at x_count ends the last run, which has no separator after it. The index is
    // tested first so that nothing is read past the array.
    for (uint32_t i = 0; i <= x_count; i++)
    {
        if (i == x_count || x_points[i].x == kTsPointSeparator)
        {
            // Empty runs are skipped, and a run of one point already ends where it starts.
            if (i > t_start && (x_points[i - 1].x != x_points[t_start].x || x_points[i - 1].y != x_points[t_start].y))
                t_closed++;
            t_start = i + 1;
        }
    }
    // The count has 16 bits, so a polygon that would pass 65535 points is left open.
    if (t_closed == 0 || uint32_t(x_count) + t_closed > 65535)
        return;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(sizeof(TsPoint) * (x_count + t_closed), t_block))
        return;
    TsPoint *t_new = static_cast<TsPoint *>(t_block);
    uint32_t t_out = 0;
    t_start = 0;
    for (uint32_t i = 0; i <= x_count; i++)
    {
        if (i == x_count || x_points[i].x == kTsPointSeparator)
        {
            // This must stay the same test as in the counting pass, which decided the size of the
            // block.
            if (i > t_start && (x_points[i - 1].x != x_points[t_start].x || x_points[i - 1].y != x_points[t_start].y))
                t_new[t_out++] = x_points[t_start];
            if (i < x_count)
                t_new[t_out++] = x_points[i];
            t_start = i + 1;
            continue;
        }
        t_new[t_out++] = x_points[i];
    }
    TsMemoryDeallocate(x_points);
    x_points = t_new;
    x_count = uint16_t(t_out);
    // The snapshot has the old number of points, and setrect would read past its end with the new
    // count.
    delscalepoints();
}

// Handles centred on points near the edge stick out of the graphic's own rectangle and would be
// cut off or left behind in redraws without this union.
TsRectangle TsGraphic::geteffectiverect() const
{
    TsRectangle t_rect = TsControl::geteffectiverect();
    if (m_edit_tool != nullptr)
    {
        TsRectangle t_handles = m_edit_tool->drawrect();
        if (t_handles.width != 0 && t_handles.height != 0)
            t_rect = TsU_union_rect(t_rect, t_handles);
    }
    return t_rect;
}

// [SECTION] Hit testing

bool TsGraphic::maskrect(const TsRectangle &p_rect)
{
    // The tests run from cheap to exact: visibility, overlap, selection, size of the mouse
    // rectangle, handles and at last the shape itself.
    if ((m_flags & kTsObjectFlagVisible) == 0 && !Tsshowinvisibles)
        return false;
    TsRectangle I = TsU_intersect_rect(p_rect, m_rect);
    if (I.width == 0 || I.height == 0)
        return false;
    if (getstate(kTsObjectStateSelected) != 0)
        return true;
    // A rectangle of 3 by 1 hits by overlap alone, while one of 2 by 2 goes on to the shape test.
    if (I.width > kTsGraphicHitAlwaysSize || I.height > kTsGraphicHitAlwaysSize)
        return true;
    if (m_edit_tool != nullptr && m_edit_tool->handle_under_point(I.x, I.y) != -1)
        return true;
    // The shape tests below look at this one corner, not at the whole mouse rectangle.
    int16_t px = p_rect.x, py = p_rect.y;
    bool t_filled = (m_flags & kTsObjectFlagOpaque) != 0;
    switch (getstyle())
    {
    case kTsGraphicStyleRectangle:
    case kTsGraphicStyleRoundRect:
    {
        if (t_filled)
            return true;
        // Unfilled, only the frame hits, and a border counts as part of it. A line of 4 with a
        // border of 2 leaves an inner rectangle of 88 by 88 out of 100 by 100 that misses. Rounded
        // corners are tested as square ones.
        int32_t t_inset = m_line_size + ((m_flags & kTsObjectFlagShowBorder) != 0 ? m_border_width : 0);
        TsRectangle t_inner = m_rect;
        TsGraphicInflate(t_inner, -t_inset);
        return !TsU_point_in_rect(t_inner, px, py);
    }
    case kTsGraphicStylePolygon:
    case kTsGraphicStyleCurve:
        // Too few points to form a line, so the whole rectangle hits.
        if (m_point_count < 2)
            return true;
        if (t_filled && TsU_point_in_polygon(m_points, m_point_count, px, py))
            return true;
        return TsU_point_on_line(m_points, m_point_count, px, py, m_line_size);
    case kTsGraphicStyleOval:
    {
        // An oval this small would be hard to hit by its outline, so its whole rectangle counts.
        if (m_rect.width < 5 || m_rect.height < 5)
            return true;
        // A width of 100 and height of 60 give half axes of 51 and 31; a sum of squares above 1
        // lies outside the ellipse. The arc angles play no part, so a partial oval hits like a
        // full one.
        double a = m_rect.width / 2 + 1, b = m_rect.height / 2 + 1;
        double dx = px - (m_rect.x + 1 + m_rect.width / 2), dy = py - (m_rect.y + 1 + m_rect.height / 2);
        if ((dy / b) * (dy / b) + (dx / a) * (dx / a) > 1)
            return false;
        if (t_filled)
            return true;
        // The inner ellipse is smaller by the line size plus 2. With a half axis of 51 and a line
        // of 4 it is 45, so a point 48 right of the centre hits and one 40 right of it misses.
        double a2 = a - (m_line_size + 2), b2 = b - (m_line_size + 2);
        // The stroke reaches the centre, leaving no hole to miss in.
        if (a2 <= 0 || b2 <= 0)
            return true;
        return (dy / b2) * (dy / b2) + (dx / a2) * (dx / a2) > 1;
    }
    case kTsGraphicStyleRegular:
    {
        // The cached outline, or one made for the test.
        TsPoint t_local[257];
        TsPoint *t_outline = m_outline_points;
        uint32_t t_count = m_outline_count;
        if (t_outline == nullptr && m_poly_sides <= 256)
        {
            get_points_for_regular_polygon(t_local, t_count);
            t_outline = t_local;
        }
        if (t_outline == nullptr)
            return false;
        if (TsU_point_on_line(t_outline, t_count, px, py, m_line_size))
            return true;
        return t_filled && TsU_point_in_polygon(t_outline, t_count, px, py);
    }
    case kTsGraphicStyleLine:
        // A line has no inside, so the fill flag is not looked at.
        return TsU_point_on_line(m_points, m_point_count, px, py, m_line_size);
    default:
        return false;
    }
}
