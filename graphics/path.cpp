// Paths: reference-counted outlines of lines, quadratic and cubic curves,
// with the shape helpers (rectangles, rounded rectangles, ellipses, arcs,
// sectors, segments, polygons), immutable snapshots and the hand-over of an
// outline to Cairo.

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstring>

namespace
{
// Gate that the editing functions pass before they touch the arrays. A null or already invalid
// path is ignored quietly, and only PathCreate sets the flag to true, so after one failure later
// edits do nothing.
bool PathCanChange(TsGPathRef p_path)
{
    if (p_path == nullptr || !p_path->valid)
        return false;
    if (!p_path->is_mutable)
    {
        // An attempt to edit an immutable path spoils the shared object itself, so other holders
        // of a reference find it invalid too.
        p_path->valid = false;
        return false;
    }
    return true;
}

// Makes room for [p_verbs] more verbs and [p_points] more points; a failure
// (or a count past 32 bits) makes the path invalid.
bool PathReserve(TsGPathRef p_path, uindex_t p_verbs, uindex_t p_points)
{
    // The sums are made in 64 bits, since in 32 bits a large request could wrap round to a small
    // number and pass the checks below.
    uint64_t t_verbs = uint64_t(p_path->verb_count) + p_verbs;
    uint64_t t_points = uint64_t(p_path->point_count) + p_points;
    // The verb limit keeps the doubled capacity within 32 bits. The tighter point limit also keeps
    // the doubled array's size in bytes within 32 bits, at two floats a point.
    if (t_verbs > UINT32_MAX / 2 || t_points > UINT32_MAX / 16)
    {
        p_path->valid = false;
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    if (t_verbs > p_path->verb_capacity)
    {
        uindex_t t_capacity = p_path->verb_capacity;
        // Growth takes twice the needed count, so a run of small additions seldom reallocates: the
        // first verb gives a capacity of 16, the seventeenth one of 34.
        uindex_t t_new = uindex_t(t_verbs < 16 ? 16 : t_verbs * 2);
        if (!TsMemoryResizeArray(t_new, p_path->verbs, t_capacity))
        {
            p_path->valid = false;
            return false;
        }
        // The field changes only after the resize has succeeded, so a failure leaves the old
        // capacity in place.
        p_path->verb_capacity = t_capacity;
    }
    if (t_points > p_path->point_capacity)
    {
        uindex_t t_capacity = p_path->point_capacity;
        uindex_t t_new = uindex_t(t_points < 32 ? 32 : t_points * 2);
        // A resize may move the points, so a pointer into the array taken before this call must
        // not be used after it.
        if (!TsMemoryResizeArray(t_new, p_path->points, t_capacity))
        {
            p_path->valid = false;
            return false;
        }
        p_path->point_capacity = t_capacity;
    }
    return true;
}

// Writes without a capacity check: the caller must have reserved one verb and one point. The start
// is remembered so that a segment added after a close can begin there.
void PathPushMove(TsGPathRef p_path, TsGPoint p_point)
{
    p_path->verbs[p_path->verb_count++] = kTsGPathVerbMove;
    p_path->points[p_path->point_count++] = p_point;
    p_path->contour_start = p_point;
    p_path->contour_open = true;
}

// A segment added with no open contour starts one where the last contour
// began (the origin for an empty path).
bool PathBeginSegment(TsGPathRef p_path, uindex_t p_points)
{
    // Two verbs and one extra point leave room for the move that may come first. After move
    // (10,10), line (20,10) and close, a line to (5,5) is stored as move (10,10), line (5,5).
    if (!PathReserve(p_path, 2, p_points + 1))
        return false;
    if (!p_path->contour_open)
        PathPushMove(p_path, p_path->contour_start);
    return true;
}

void PathPush(TsGPathRef p_path, TsGPathVerb p_verb, const TsGPoint *p_points, uindex_t p_count)
{
    p_path->verbs[p_path->verb_count++] = p_verb;
    for (uindex_t i = 0; i < p_count; i++)
        p_path->points[p_path->point_count++] = p_points[i];
}

// Gives the caller the first reference. Only three fields are set here, so the code relies on the
// counts, capacities, arrays and contour state starting out as zero. On failure r_path is left
// alone.
bool PathCreate(bool p_mutable, TsGPathRef &r_path)
{
    TsGPathRef t_path;
    if (!TsMemoryNew(t_path))
        return false;
    t_path->valid = true;
    t_path->is_mutable = p_mutable;
    t_path->references = 1;
    r_path = t_path;
    return true;
}

bool PathAppend(TsGPathRef p_path, TsGPathRef p_other, const TsGAffineTransform *p_transform)
{
    // Reserving comes before any read of the other path's arrays. This matters when a path is
    // appended to itself: the arrays may move, and both names then see the new ones.
    if (!PathReserve(p_path, p_other->verb_count, p_other->point_count))
        return false;
    // The verb count serves as the byte count, so a verb has to stay one byte wide.
    if (p_other->verb_count != 0)
        memcpy(p_path->verbs + p_path->verb_count, p_other->verbs, p_other->verb_count);
    for (uindex_t i = 0; i < p_other->point_count; i++)
        p_path->points[p_path->point_count + i] =
            p_transform != nullptr ? TsGPointApplyAffineTransform(p_other->points[i], *p_transform) : p_other->points[i];
    // The counts move only after both copies, so a path appended to itself reads just its original
    // entries: three verbs become six.
    p_path->verb_count += p_other->verb_count;
    p_path->point_count += p_other->point_count;
    // The contour state follows the appended outline, its start transformed like the points, so
    // that later segments continue from there. An empty outline leaves the state as it was.
    if (p_other->verb_count != 0)
    {
        p_path->contour_open = p_other->contour_open;
        p_path->contour_start = p_transform != nullptr ? TsGPointApplyAffineTransform(p_other->contour_start, *p_transform)
                                                       : p_other->contour_start;
    }
    return true;
}

// Appends the source to a fresh path, which also carries over the contour state, so a mutable copy
// can be drawn on further. The fill rule is copied separately, since appending does not touch it.
// r_copy is written only on success.
bool PathCopy(TsGPathRef p_path, bool p_mutable, const TsGAffineTransform *p_transform, TsGPathRef &r_copy)
{
    TsGPathRef t_copy;
    if (!PathCreate(p_mutable, t_copy))
        return false;
    t_copy->fill_rule = p_path->fill_rule;
    if (!PathAppend(t_copy, p_path, p_transform))
    {
        TsGPathRelease(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}

// Appends the arc of the ellipse (cx, cy, rx, ry) from [p_start] sweeping
// [p_sweep] degrees as cubics of at most a quarter turn each; the first point
// is joined by a move ([p_move]) or a line.
void PathAppendArc(TsGPathRef p_path, float p_cx, float p_cy, float p_rx, float p_ry, float p_start, float p_sweep, bool p_move)
{
    if (!std::isfinite(p_start) || !std::isfinite(p_sweep))
    {
        p_path->valid = false;
        return;
    }
    // A sweep of 100 degrees gives ceil(100 / 90) = 2 cubics of 50 degrees each. A sweep of 0 is
    // raised to one cubic, so that the step below is not divided by zero.
    int t_segments = int(ceil(fabs(double(p_sweep)) / 90.0));
    if (t_segments < 1)
        t_segments = 1;
    // The three spare verbs cover a move, a line and a close that may follow.
    if (!PathReserve(p_path, uindex_t(t_segments) + 3, uindex_t(t_segments) * 3 + 3))
        return;
    double t_angle = double(p_start) * M_PI / 180.0;
    double t_step = double(p_sweep) * M_PI / 180.0 / t_segments;
    // Length of the control arms for a unit circle, about 0.5523 for a quarter turn. It takes the
    // sign of the sweep, so a negative sweep runs backwards through the same formulas.
    double t_k = 4.0 / 3.0 * tan(t_step / 4.0);
    TsGPoint t_first{float(p_cx + p_rx * cos(t_angle)), float(p_cy + p_ry * sin(t_angle))};
    // Joined to a path that has points, the arc starts with a line from the
    // current point: after a closed subpath that is where the subpath began.
    if (p_move || p_path->point_count == 0)
        PathPushMove(p_path, t_first);
    else
    {
        if (!p_path->contour_open)
            PathPushMove(p_path, p_path->contour_start);
        PathPush(p_path, kTsGPathVerbLine, &t_first, 1);
    }
    for (int i = 0; i < t_segments; i++)
    {
        // The angle is worked out from the index rather than summed up, so rounding errors do not
        // pile up along the arc.
        double t_a0 = t_angle + t_step * i, t_a1 = t_a0 + t_step;
        TsGPoint t_points[3] = {
            {float(p_cx + p_rx * (cos(t_a0) - t_k * sin(t_a0))), float(p_cy + p_ry * (sin(t_a0) + t_k * cos(t_a0)))},
            {float(p_cx + p_rx * (cos(t_a1) + t_k * sin(t_a1))), float(p_cy + p_ry * (sin(t_a1) - t_k * cos(t_a1)))},
            {float(p_cx + p_rx * cos(t_a1)), float(p_cy + p_ry * sin(t_a1))},
        };
        PathPush(p_path, kTsGPathVerbCubic, t_points, 3);
    }
}

void PathClose(TsGPathRef p_path)
{
    // Closing an empty path does nothing and leaves it valid. contour_start is kept, so the next
    // segment opens a new contour at the same point.
    if (p_path->verb_count == 0 || !PathReserve(p_path, 1, 0))
        return;
    p_path->verbs[p_path->verb_count++] = kTsGPathVerbClose;
    p_path->contour_open = false;
}

// Makes a closed contour of its own from four quarter-turn cubics, starting at (cx + rx, cy).
void PathAppendEllipse(TsGPathRef p_path, float p_cx, float p_cy, float p_rx, float p_ry)
{
    PathAppendArc(p_path, p_cx, p_cy, p_rx, p_ry, 0, 360, true);
    PathClose(p_path);
}
} // namespace

bool TsGPathCreateMutable(TsGPathRef &r_path)
{
    // Cleared first because PathCreate leaves its result alone on failure; the caller then gets
    // null and not a stale pointer.
    r_path = nullptr;
    return PathCreate(true, r_path);
}

bool TsGPathCreate(const uint8_t *, const float *, TsGPathRef &)
{
    return false;
}

TsGPathRef TsGPathRetain(TsGPathRef p_path)
{
    if (p_path != nullptr)
        p_path->references++;
    return p_path;
}

void TsGPathRelease(TsGPathRef p_path)
{
    // Null is accepted. The arrays belong to the path and are freed before the object that holds
    // their pointers.
    if (p_path == nullptr || --p_path->references > 0)
        return;
    TsMemoryDeleteArray(p_path->verbs);
    TsMemoryDeleteArray(p_path->points);
    TsMemoryDelete(p_path);
}

bool TsGPathIsValid(TsGPathRef p_path)
{
    return p_path != nullptr && p_path->valid;
}

bool TsPathIsMutable(TsGPathRef p_path)
{
    // Reads the field directly, so p_path must not be null.
    return p_path->is_mutable;
}

bool TsGPathCopy(TsGPathRef p_path, TsGPathRef &r_copy)
{
    if (!TsGPathIsValid(p_path))
        return false;
    // An immutable path can be shared, so its copy is one more reference to the same object. A
    // mutable one is duplicated, so that later edits do not reach the snapshot. Either way the
    // caller owes one release.
    if (!p_path->is_mutable)
    {
        r_copy = TsGPathRetain(p_path);
        return true;
    }
    return PathCopy(p_path, false, nullptr, r_copy);
}

bool TsGPathCopyAndRelease(TsGPathRef p_path, TsGPathRef &r_copy)
{
    if (p_path == nullptr)
        return false;
    if (!p_path->valid)
    {
        TsGPathRelease(p_path);
        return false;
    }
    // A mutable path with no other holder is frozen in place and the caller's reference passed on,
    // which spares a copy. With two references the other holder could still edit it, so a separate
    // snapshot is made.
    if (!p_path->is_mutable || p_path->references == 1)
    {
        p_path->is_mutable = false;
        r_copy = p_path;
        return true;
    }
    bool t_success = PathCopy(p_path, false, nullptr, r_copy);
    // The release waits until the copy has read the source, and happens whether or not the copy
    // succeeded.
    TsGPathRelease(p_path);
    return t_success;
}

bool TsGPathMutableCopy(TsGPathRef p_path, TsGPathRef &r_copy)
{
    if (!TsGPathIsValid(p_path))
        return false;
    return PathCopy(p_path, true, nullptr, r_copy);
}

bool TsGPathMutableCopyAndRelease(TsGPathRef p_path, TsGPathRef &r_copy)
{
    // Makes a duplicate even when the caller holds the sole reference. That reference is given up
    // only on success; after a failure the caller still holds it.
    if (!TsGPathMutableCopy(p_path, r_copy))
        return false;
    TsGPathRelease(p_path);
    return true;
}

bool TsGPathCopyWithTransform(TsGPathRef p_path, const TsGAffineTransform &p_transform, TsGPathRef &r_copy)
{
    if (!TsGPathIsValid(p_path))
        return false;
    // Mapping the control points is enough, because an affine transform of a Bezier curve is the
    // curve of the transformed control points.
    return PathCopy(p_path, false, &p_transform, r_copy);
}

void TsGPathAddPath(TsGPathRef p_path, TsGPathRef p_other)
{
    if (p_path == nullptr || !p_path->valid)
        return;
    // A null or invalid addition is not skipped: it makes the target invalid, as does an immutable
    // target.
    if (!TsGPathIsValid(p_other) || !p_path->is_mutable)
    {
        p_path->valid = false;
        return;
    }
    PathAppend(p_path, p_other, nullptr);
}

void TsGPathMoveTo(TsGPathRef p_path, const TsGPoint &p_point)
{
    if (PathCanChange(p_path) && PathReserve(p_path, 1, 1))
        PathPushMove(p_path, p_point);
}

void TsGPathLineTo(TsGPathRef p_path, const TsGPoint &p_point)
{
    if (PathCanChange(p_path) && PathBeginSegment(p_path, 1))
        PathPush(p_path, kTsGPathVerbLine, &p_point, 1);
}

void TsGPathQuadraticTo(TsGPathRef p_path, const TsGPoint &p_control, const TsGPoint &p_end)
{
    TsGPoint t_points[2] = {p_control, p_end};
    if (PathCanChange(p_path) && PathBeginSegment(p_path, 2))
        PathPush(p_path, kTsGPathVerbQuadratic, t_points, 2);
}

void TsGPathCubicTo(TsGPathRef p_path, const TsGPoint &p_control1, const TsGPoint &p_control2, const TsGPoint &p_end)
{
    TsGPoint t_points[3] = {p_control1, p_control2, p_end};
    if (PathCanChange(p_path) && PathBeginSegment(p_path, 3))
        PathPush(p_path, kTsGPathVerbCubic, t_points, 3);
}

void TsGPathCloseSubpath(TsGPathRef p_path)
{
    if (PathCanChange(p_path))
        PathClose(p_path);
}

void TsGPathArcTo(TsGPathRef p_path, const TsGSize &, float, bool, bool, const TsGPoint &)
{
    PathCanChange(p_path);
}

void TsGPathAddRectangle(TsGPathRef p_path, const TsGRectangle &r)
{
    // Move, three lines and a close, which draws the fourth side. For {10, 20, 30, 40} the corners
    // are (10,20), (40,20), (40,60) and (10,60).
    if (!PathCanChange(p_path) || !PathReserve(p_path, 5, 4))
        return;
    TsGPoint t_points[3] = {{r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    PathPushMove(p_path, TsGPoint{r.x, r.y});
    for (const TsGPoint &t_point : t_points)
        PathPush(p_path, kTsGPathVerbLine, &t_point, 1);
    PathClose(p_path);
}

void TsGPathAddRoundedRectangle(TsGPathRef p_path, const TsGRectangle &r, const TsGSize &p_radii)
{
    if (!PathCanChange(p_path))
        return;
    // Radii are limited to half the rectangle, so opposite corners never cross.
    float t_rx = fminf(fabsf(p_radii.width), fabsf(r.width) / 2), t_ry = fminf(fabsf(p_radii.height), fabsf(r.height) / 2);
    // The negated tests send NaN as well as zero to the plain rectangle. For a rectangle of 100 by
    // 20, radii of 15 by 15 become 15 by 10.
    if (!(t_rx > 0) || !(t_ry > 0))
    {
        TsGPathAddRectangle(p_path, r);
        return;
    }
    float t_left = r.x, t_top = r.y, t_right = r.x + r.width, t_bottom = r.y + r.height;
    // The corners run from top left round to bottom left. The later arcs are joined by lines,
    // which supply the top, right and bottom sides; the close draws the left one.
    PathAppendArc(p_path, t_left + t_rx, t_top + t_ry, t_rx, t_ry, 180, 90, true);
    PathAppendArc(p_path, t_right - t_rx, t_top + t_ry, t_rx, t_ry, 270, 90, false);
    PathAppendArc(p_path, t_right - t_rx, t_bottom - t_ry, t_rx, t_ry, 0, 90, false);
    PathAppendArc(p_path, t_left + t_rx, t_bottom - t_ry, t_rx, t_ry, 90, 90, false);
    PathClose(p_path);
}

void TsGPathAddEllipse(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float)
{
    if (PathCanChange(p_path))
        PathAppendEllipse(p_path, p_centre.x, p_centre.y, p_size.width / 2, p_size.height / 2);
}

void TsGPathAddArc(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float, float p_start, float p_finish)
{
    if (!PathCanChange(p_path))
        return;
    // Angles are not wrapped: from 350 to 10 the sweep is -340, drawn backwards as four cubics of
    // -85 degrees. A whole turn or more drops the start angle and gives a closed ellipse; anything
    // less stays an open contour.
    float t_sweep = p_finish - p_start;
    if (fabsf(t_sweep) >= 360)
        PathAppendEllipse(p_path, p_centre.x, p_centre.y, p_size.width / 2, p_size.height / 2);
    else
        PathAppendArc(p_path, p_centre.x, p_centre.y, p_size.width / 2, p_size.height / 2, p_start, t_sweep, true);
}

void TsGPathAddSector(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float, float p_start, float p_finish)
{
    if (!PathCanChange(p_path))
        return;
    // Limited to one turn either way: 0 to 450 gives 360, so at most four cubics are added.
    float t_sweep = fmaxf(-360, fminf(360, p_finish - p_start));
    PathAppendArc(p_path, p_centre.x, p_centre.y, p_size.width / 2, p_size.height / 2, p_start, t_sweep, false);
    PathClose(p_path);
}

void TsGPathAddSegment(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float, float p_start, float p_finish)
{
    if (!PathCanChange(p_path) || !PathReserve(p_path, 1, 1))
        return;
    float t_sweep = fmaxf(-360, fminf(360, p_finish - p_start));
    // Starting at the centre makes the join to the arc one radius and the close the other. With
    // centre (0,0), size 20 by 20 and angles 0 to 90, the outline runs (0,0), (10,0), along the
    // arc to (0,10), and back.
    PathPushMove(p_path, p_centre);
    PathAppendArc(p_path, p_centre.x, p_centre.y, p_size.width / 2, p_size.height / 2, p_start, t_sweep, false);
    PathClose(p_path);
}

void TsGPathAddLine(TsGPathRef p_path, const TsGPoint &p_from, const TsGPoint &p_to)
{
    if (!PathCanChange(p_path) || !PathReserve(p_path, 2, 2))
        return;
    // The contour is left open, so a later TsGPathLineTo carries on from p_to.
    PathPushMove(p_path, p_from);
    PathPush(p_path, kTsGPathVerbLine, &p_to, 1);
}

namespace
{
void PathAddPoints(TsGPathRef p_path, const TsGPoint *p_points, uindex_t p_count, bool p_close)
{
    // A count of 0 or a null array leaves the path unchanged and still valid.
    if (!PathCanChange(p_path) || p_count == 0 || p_points == nullptr)
        return;
    // The points are copied first, so that a caller may add a path's own
    // point storage back to it.
    TsGPoint *t_copy;
    if (!TsMemoryNewArray(p_count, t_copy))
    {
        p_path->valid = false;
        return;
    }
    memcpy(t_copy, p_points, sizeof(TsGPoint) * p_count);
    // One move, p_count - 1 lines and the optional close make at most p_count + 1 verbs.
    if (PathReserve(p_path, p_count + 1, p_count))
    {
        PathPushMove(p_path, t_copy[0]);
        for (uindex_t i = 1; i < p_count; i++)
            PathPush(p_path, kTsGPathVerbLine, &t_copy[i], 1);
        if (p_close)
            PathClose(p_path);
    }
    TsMemoryDeleteArray(t_copy);
}
} // namespace

void TsGPathAddPolygon(TsGPathRef p_path, const TsGPoint *p_points, uindex_t p_count)
{
    PathAddPoints(p_path, p_points, p_count, true);
}

void TsGPathAddPolyline(TsGPathRef p_path, const TsGPoint *p_points, uindex_t p_count)
{
    PathAddPoints(p_path, p_points, p_count, false);
}

bool TsGPathThicken(TsGPathRef, const TsGStrokeAttr &, TsGPathRef &)
{
    return false;
}

bool TsGPathFlatten(TsGPathRef, float, TsGPathRef &)
{
    return false;
}

bool TsGPathSimplify(TsGPathRef, TsGPathRef &)
{
    return false;
}

// Adds to Cairo's current path without clearing it. The points are transformed here and Cairo's
// own matrix still applies on top, so the same transform must not be set there as well.
void TsGPathEmit(TsGPathRef p_path, const TsGAffineTransform &t, cairo_t *p_cairo)
{
    const TsGPoint *t_points = p_path->points;
    // Holds the transformed end of the previous segment, which the quadratic case needs as the
    // start of its curve.
    TsGPoint t_last{0, 0};
    for (uindex_t i = 0; i < p_path->verb_count; i++)
    {
        switch (p_path->verbs[i])
        {
        case kTsGPathVerbMove:
            t_last = TsGPointApplyAffineTransform(*t_points++, t);
            TsGCairo().cairo_move_to(p_cairo, t_last.x, t_last.y);
            break;
        case kTsGPathVerbLine:
            t_last = TsGPointApplyAffineTransform(*t_points++, t);
            TsGCairo().cairo_line_to(p_cairo, t_last.x, t_last.y);
            break;
        case kTsGPathVerbQuadratic:
        {
            // The cubic with control points two thirds of the way to the
            // quadratic's control point is the same curve.
            TsGPoint q = TsGPointApplyAffineTransform(t_points[0], t), e = TsGPointApplyAffineTransform(t_points[1], t);
            t_points += 2;
            // From (0,0) with control point (3,3) and end (6,0), the cubic's control points are
            // (2,2) and (4,2).
            TsGCairo().cairo_curve_to(p_cairo, t_last.x + 2.0 / 3.0 * (q.x - t_last.x),
                                      t_last.y + 2.0 / 3.0 * (q.y - t_last.y), e.x + 2.0 / 3.0 * (q.x - e.x),
                                      e.y + 2.0 / 3.0 * (q.y - e.y), e.x, e.y);
            t_last = e;
            break;
        }
        case kTsGPathVerbCubic:
        {
            TsGPoint c1 = TsGPointApplyAffineTransform(t_points[0], t), c2 = TsGPointApplyAffineTransform(t_points[1], t);
            t_last = TsGPointApplyAffineTransform(t_points[2], t);
            t_points += 3;
            TsGCairo().cairo_curve_to(p_cairo, c1.x, c1.y, c2.x, c2.y, t_last.x, t_last.y);
            break;
        }
        case kTsGPathVerbClose:
            // t_last need not go back to the contour's start, because a segment that follows a
            // close has a stored move before it.
            TsGCairo().cairo_close_path(p_cairo);
            break;
        }
    }
}

bool TsGPathGetBounds(TsGPathRef p_path, const TsGAffineTransform &p_transform, TsGRectangle &r_bounds)
{
    // An empty path gives false and leaves r_bounds untouched. Points are transformed before they
    // are compared, so a rotated path gets the box of its rotated points. Stroke width is not
    // counted.
    if (p_path == nullptr || p_path->point_count == 0)
        return false;
    // Control points bound the curves, so this may be a little larger than
    // the outline; callers only use it to size work areas.
    TsGPoint t_first = TsGPointApplyAffineTransform(p_path->points[0], p_transform);
    float t_min_x = t_first.x, t_max_x = t_first.x, t_min_y = t_first.y, t_max_y = t_first.y;
    for (uindex_t i = 1; i < p_path->point_count; i++)
    {
        TsGPoint t_point = TsGPointApplyAffineTransform(p_path->points[i], p_transform);
        t_min_x = fminf(t_min_x, t_point.x);
        t_max_x = fmaxf(t_max_x, t_point.x);
        t_min_y = fminf(t_min_y, t_point.y);
        t_max_y = fmaxf(t_max_y, t_point.y);
    }
    r_bounds = TsGRectangle{t_min_x, t_min_y, t_max_x - t_min_x, t_max_y - t_min_y};
    return true;
}
