// The paint tools' gestures on the editable rep: what mouse-down starts,
// each move adds and mouse-up finishes for the brush, eraser, spray,
// bucket, pencil, line, shapes, curve and polygon, over the primitives they
// share: rubber-banding over a snapshot, brush stamps into a coverage mask
// painted through, the span flood fill, and the fill and stroke paints.

#include "images/paint_rep.h"

#include "images/image_control.h"
#include "objects/stack_list.h"
#include "rendering/pattern.h"
#include "script/geometry.h"
#include "script/globals.h"
#include "script/tools.h"
#include "startup/interface_globals.h"

#include <cmath>

// The vertex list's capacity: the most points the screen draws at once.
constexpr uint32_t kTsPaintMaxPoints = 32767;
// Pending spans of the flood fill: a fixed ring, no allocation per span.
constexpr uint32_t kTsBucketRingSize = 4096;

// [SECTION] Paints

namespace
{

// A context over the bitmap's own premultiplied pixels; null on failure.
TsGContextRef TsPaintContextCreate(TsImageBitmap *p_bitmap)
{
    TsGContextRef t_context = nullptr;
    if (p_bitmap == nullptr || !TsGContextCreateWithPixels(p_bitmap->width, p_bitmap->height, p_bitmap->stride, p_bitmap->pixels, true, t_context))
        return nullptr;
    return t_context;
}

// The pattern's image as the context's fill (or stroke) paint, tiled from
// the bitmap's origin; false when no image can be had of it.
bool TsPaintApplyPattern(TsGContextRef p_context, TsPattern *p_pattern, bool p_stroke)
{
    // The lock returns both an image and the transform that places it, worked out for this
    // context's device transform. It is held only while the paint is being set, and a lock that
    // fails returns before there is anything to unlock.
    TsGImageRef t_image = nullptr;
    TsGAffineTransform t_transform;
    if (!TsPatternLockForContextTransform(p_pattern, TsGContextGetDeviceTransform(p_context), t_image, t_transform))
        return false;
    if (p_stroke)
        TsGContextSetStrokePattern(p_context, t_image, t_transform, kTsGImageFilterNone);
    else
        TsGContextSetFillPattern(p_context, t_image, t_transform, kTsGImageFilterNone);
    TsPatternUnlock(p_pattern, t_image);
    return true;
}

// The pattern when there is one, else the colour, as paint; nothing at all
// while erasing.
void TsPaintApplyFill(TsGContextRef p_context, TsPattern *p_pattern, const TsColor &p_colour)
{
    // Erasing is tested first, so it overrides pattern and colour alike. A pattern that cannot be
    // locked falls through to the colour, whose channels are scaled from 0..65535 to 0..1: 13107
    // becomes 0.2.
    if (TsMutableImageRep::erasing)
        TsGContextSetFillRGBAColor(p_context, 0, 0, 0, 0);
    else if (p_pattern == nullptr || !TsPaintApplyPattern(p_context, p_pattern, false))
        TsGContextSetFillRGBAColor(p_context, p_colour.red / 65535.0f, p_colour.green / 65535.0f, p_colour.blue / 65535.0f, 1);
}

// Makes the same choices in the same order as TsPaintApplyFill, but for the context's stroke
// paint.
void TsPaintApplyStroke(TsGContextRef p_context, TsPattern *p_pattern, const TsColor &p_colour)
{
    if (TsMutableImageRep::erasing)
        TsGContextSetStrokeRGBAColor(p_context, 0, 0, 0, 0);
    else if (p_pattern == nullptr || !TsPaintApplyPattern(p_context, p_pattern, true))
        TsGContextSetStrokeRGBAColor(p_context, p_colour.red / 65535.0f, p_colour.green / 65535.0f, p_colour.blue / 65535.0f, 1);
}

// Takes dashes, ends and width from the globals. [p_miter] has a say only while Tsroundends is
// off; with round ends the join stays as the context was created.
void TsPaintApplyStrokeStyle(TsGContextRef p_context, bool p_miter)
{
    if (Tsdashes != nullptr && Tsndashes != 0)
    {
        // The dash lengths are converted into a fixed buffer, so a list longer than 256 entries is
        // cut there and cannot run past it.
        float t_lengths[256];
        uint32_t t_count = Tsndashes < 256 ? Tsndashes : 256;
        for (uint32_t i = 0; i < t_count; i++)
            t_lengths[i] = Tsdashes[i];
        TsGContextSetStrokeDashes(p_context, 0, t_lengths, t_count);
    }
    if (Tsroundends)
        TsGContextSetStrokeCapStyle(p_context, kTsGCapStyleRound);
    else
    {
        TsGContextSetStrokeCapStyle(p_context, kTsGCapStyleSquare);
        TsGContextSetStrokeJoinStyle(p_context, p_miter ? kTsGJoinStyleMiter : kTsGJoinStyleBevel);
        TsGContextSetStrokeMiterLimit(p_context, 1);
    }
    // A line size of 0 still strokes at width 1. draw_path skips its outline at 0, but drawline
    // and the curve methods call stroke_path directly and so draw a thin line.
    TsGContextSetStrokeWidth(p_context, Tslinesize != 0 ? Tslinesize : 1);
}

TsGPoint TsPaintPoint(int32_t p_x, int32_t p_y)
{
    return TsGPointMake(float(p_x), float(p_y));
}

// The angle of ([p_dx], [p_dy]) snapped to the nearest of Tsslices steps.
double TsPaintSnapAngle(double p_angle)
{
    // At least two slices are assumed, which also rules out a division by zero. Half a step is
    // added before rounding down, so the nearest step wins: with 8 slices the step is 45 degrees,
    // and 50 goes to 45 while 70 goes to 90. Negative angles work too, -50 going to -45.
    double t_step = 2 * M_PI / (Tsslices < 2 ? 2 : Tsslices);
    return t_step * std::floor((p_angle + t_step / 2) / t_step);
}

// Grown by [p_margin] on every side.
TsRectangle TsPaintGrowRect(const TsRectangle &p_rect, int32_t p_margin)
{
    // The origin moves back by the margin and the size grows by twice that: with margin 3, x 10
    // and width 20 become x 7 and width 26.
    return TsRectangle{int16_t(p_rect.x - p_margin), int16_t(p_rect.y - p_margin), uint16_t(p_rect.width + 2 * p_margin),
                       uint16_t(p_rect.height + 2 * p_margin)};
}

} // namespace

// Strokes straight into the bitmap through a context that lives for this call only. When no
// context can be made, the bitmap is left untouched. The path still belongs to the caller, who
// releases it.
void TsMutableImageRep::stroke_path(TsGPathRef p_path)
{
    TsGContextRef t_context = TsPaintContextCreate(m_bitmap);
    if (t_context == nullptr)
        return;
    TsPaintApplyStrokeStyle(t_context, true);
    // With Option held, the outline takes the brush's paint instead of the pen's. The modifier is
    // read at each call, so pressing the key during a drag changes the next redraw.
    if ((Tsmodifierstate & kTsPaintModifierOption) != 0)
        TsPaintApplyStroke(t_context, Tsbrushpattern, Tsbrushcolor);
    else
        TsPaintApplyStroke(t_context, Tspenpattern, Tspencolor);
    TsGContextAddPath(t_context, p_path);
    TsGContextStroke(t_context);
    TsGContextRelease(t_context);
    // Drawing may have changed which pixels are opaque, so the bitmap's transparency is checked
    // again after the context is gone.
    TsImageBitmapCheckTransparency(m_bitmap);
}

// Fills with the brush's paint and, like stroke_path, leaves the path to the caller, so one path
// can be filled and then stroked.
void TsMutableImageRep::fill_path(TsGPathRef p_path)
{
    TsGContextRef t_context = TsPaintContextCreate(m_bitmap);
    if (t_context == nullptr)
        return;
    TsPaintApplyFill(t_context, Tsbrushpattern, Tsbrushcolor);
    TsGContextAddPath(t_context, p_path);
    TsGContextFill(t_context);
    TsGContextRelease(t_context);
    TsImageBitmapCheckTransparency(m_bitmap);
}

// The fill goes first so that the outline lies on top of it; in the other order the fill would
// cover the inner half of the line. A line size of 0 means no outline here.
void TsMutableImageRep::draw_path(TsGPathRef p_path)
{
    if (Tsfilled)
        fill_path(p_path);
    if (Tslinesize != 0)
        stroke_path(p_path);
}

// [p_area] is in bitmap coordinates. drawbrush passes the part its latest stamps touched, while
// drawbucket passes none and has its whole mask painted in one go.
void TsMutableImageRep::paintmask(bool p_erase, const TsRectangle *p_area)
{
    if (m_mask.pixels == nullptr)
        return;
    TsGContextRef t_context = TsPaintContextCreate(m_bitmap);
    if (t_context == nullptr)
        return;
    // The mask holds every stamp of the gesture so far: within the area
    // that changed, it is painted once over the pixels as they were when
    // the gesture began (the undo bitmap), so that earlier stamps are not
    // painted again and again. Without those pixels the whole mask is
    // painted over the bitmap.
    if (p_area != nullptr && m_undo_bitmap != nullptr && m_undo_bitmap->width == m_bitmap->width &&
        m_undo_bitmap->height == m_bitmap->height)
    {
        TsImageBitmapCopyRegionToBitmap(m_undo_bitmap, m_bitmap, p_area->x, p_area->y, p_area->x, p_area->y, p_area->width,
                                        p_area->height);
        // The clip matches the region just restored. Without it the mask would be painted a second
        // time outside that region, over pixels that already carry it, and soft edges there would
        // thicken with each move.
        TsGContextClipToRect(t_context, TsGRectangleMake(p_area->x, p_area->y, p_area->width, p_area->height));
    }
    if (p_erase)
    {
        // Clearing through the coverage: colour and alpha go in proportion.
        TsGContextSetBlendMode(t_context, kTsGBlendModeClear);
        TsGContextSetFillRGBAColor(t_context, 1, 1, 1, 1);
    }
    else
        TsPaintApplyFill(t_context, Tsbrushpattern, Tsbrushcolor);
    // The mask is drawn one to one from the bitmap's origin, which is why it is allocated with
    // exactly the bitmap's width and height.
    TsGContextDrawPixels(t_context, m_mask, TsGRectangleMake(0, 0, float(m_bitmap->width), float(m_bitmap->height)), kTsGImageFilterNone);
    TsGContextRelease(t_context);
    TsImageBitmapCheckTransparency(m_bitmap);
}

// [SECTION] Rubber-banding

void TsMutableImageRep::startrub()
{
    // The mouse is snapped before it is copied into the start point, so the anchor lies on the
    // same grid as the points continuerub snaps later.
    m_state |= kTsPaintStateDrawing;
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    m_start_x = m_mouse_x;
    m_start_y = m_mouse_y;
    // The rectangle starts again as one pixel at the anchor. continuerub joins it with the new
    // one, and a rectangle left from an earlier gesture would enlarge the first area restored and
    // redrawn.
    s_newrect = TsRectangle{int16_t(bitmapx(m_mouse_x)), int16_t(bitmapy(m_mouse_y)), 1, 1};
    // While Tsdragging is set an existing snapshot is kept, since endrub left it alone for this
    // purpose. Otherwise a new copy is taken now, before the shape's first drawing, so that it
    // holds only the picture underneath.
    if (!Tsdragging || m_snapshot == nullptr)
    {
        TsImageFreeBitmap(m_snapshot);
        if (!TsImageCopyBitmap(m_bitmap, m_snapshot))
            m_snapshot = nullptr;
    }
}

// One step of the band: it settles the mouse point, leaves the new outline in s_newrect in bitmap
// coordinates, wipes the previous drawing and returns the touched area in card coordinates.
// Callers draw after it, because it changes m_mouse_x and m_mouse_y and restores pixels.
TsRectangle TsMutableImageRep::continuerub(bool p_line_mode)
{
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    TsRectangle t_previous = s_newrect;
    if ((Tsmodifierstate & kTsPaintModifierShift) != 0)
    {
        int32_t t_dx = m_mouse_x - m_start_x, t_dy = m_mouse_y - m_start_y;
        if (p_line_mode)
        {
            // With Shift a line keeps its length and turns to the nearest slice. With 8 slices, a
            // drag of (100, 10) has length 100.5 and an angle of 5.7 degrees, which snaps to 0, so
            // the end lands at (100, 0) from the start.
            double t_angle = TsPaintSnapAngle(std::atan2(double(t_dy), double(t_dx)));
            double t_length = std::sqrt(double(t_dx) * t_dx + double(t_dy) * t_dy);
            m_mouse_x = int16_t(m_start_x + int32_t(std::cos(t_angle) * t_length));
            m_mouse_y = int16_t(m_start_y + int32_t(std::sin(t_angle) * t_length));
        }
        else
        {
            // With Shift a shape becomes a square on the shorter side, keeping the direction of
            // the drag: a drag of (-30, 12) moves the mouse point to (-12, 12) from the start.
            int32_t t_adx = t_dx < 0 ? -t_dx : t_dx, t_ady = t_dy < 0 ? -t_dy : t_dy;
            if (t_adx > t_ady)
                m_mouse_x = int16_t(m_start_x + (t_dx < 0 ? -t_ady : t_ady));
            else
                m_mouse_y = int16_t(m_start_y + (t_dy < 0 ? -t_adx : t_adx));
        }
    }
    int32_t t_cx = m_start_x, t_cy = m_start_y;
    if (Tscentered)
    {
        // The corner opposite the mouse is its mirror image through the start point: start 50 and
        // mouse 70 give 30, so the shape spans 30 to 70 with the start in the middle.
        t_cx = 2 * m_start_x - m_mouse_x;
        t_cy = 2 * m_start_y - m_mouse_y;
    }
    s_newrect = tobitmap(TsU_compute_rect(int16_t(t_cx), int16_t(t_cy), m_mouse_x, m_mouse_y));
    // The area covers the old outline as well as the new one, since a shrinking shape must be
    // wiped where it no longer reaches. The margin makes room for the half of the line outside the
    // rectangle plus one pixel: line size 5 gives 3.
    TsRectangle t_area = TsPaintGrowRect(TsU_union_rect(t_previous, s_newrect), (Tslinesize >> 1) + 1);
    t_area.width++;
    t_area.height++;
    // The previous step's drawing goes: the area comes back from the snapshot.
    if (m_snapshot != nullptr)
        TsImageBitmapCopyRegionToBitmap(m_snapshot, m_bitmap, t_area.x, t_area.y, t_area.x, t_area.y, t_area.width, t_area.height);
    return tocard(t_area);
}

void TsMutableImageRep::endrub()
{
    // While Tsdragging is set the snapshot stays, and the next startrub goes on using it.
    if (Tsdragging)
        return;
    TsImageFreeBitmap(m_snapshot);
    m_snapshot = nullptr;
}

// [SECTION] Shapes

TsRectangle TsMutableImageRep::drawline(bool p_centred)
{
    // This comes first because it restores the pixels under the old line and may snap the mouse
    // point that the line's end is read from below.
    TsRectangle t_area = continuerub(true);
    int32_t t_fx = m_start_x, t_fy = m_start_y;
    // A polygon's moving side passes false for [p_centred], so it starts at the last vertex even
    // while Tscentered is set.
    if (p_centred && Tscentered)
    {
        t_fx = 2 * m_start_x - m_mouse_x;
        t_fy = 2 * m_start_y - m_mouse_y;
    }
    TsGPathRef t_path = nullptr;
    if (TsGPathCreateMutable(t_path))
    {
        TsGPathMoveTo(t_path, TsPaintPoint(bitmapx(t_fx), bitmapy(t_fy)));
        TsGPathLineTo(t_path, TsPaintPoint(bitmapx(m_mouse_x), bitmapy(m_mouse_y)));
        stroke_path(t_path);
        TsGPathRelease(t_path);
    }
    return t_area;
}

TsRectangle TsMutableImageRep::drawoval()
{
    TsRectangle t_area = continuerub(false);
    TsGPathRef t_path = nullptr;
    if (!TsGPathCreateMutable(t_path))
        return t_area;
    // continuerub has just put the outline into s_newrect in bitmap coordinates, so centre and
    // size need no further conversion.
    TsGPoint t_centre = TsGPointMake(s_newrect.x + s_newrect.width * 0.5f, s_newrect.y + s_newrect.height * 0.5f);
    TsGSize t_size = TsGSizeMake(s_newrect.width, s_newrect.height);
    // The angles are mirrored by taking them from 360, and the two ends change places so that a
    // positive arc still runs upwards: start 0 and arc 90 give 270 to 360.
    float t_start = float(360 - Tsstartangle - Tsarcangle), t_finish = float(360 - Tsstartangle);
    // Only a non-zero whole number of turns, such as 360, takes the plain arc. A partial arc such
    // as 90, and an arc of 0, go the segment way.
    if (Tsarcangle == 0 || Tsarcangle % 360 != 0)
        TsGPathAddSegment(t_path, t_centre, t_size, 0, t_start, t_finish);
    else
        TsGPathAddArc(t_path, t_centre, t_size, 0, t_start, t_finish);
    draw_path(t_path);
    TsGPathRelease(t_path);
    return t_area;
}

TsRectangle TsMutableImageRep::drawshape(uint32_t p_tool)
{
    TsRectangle t_area = continuerub(false);
    TsGPathRef t_path = nullptr;
    if (!TsGPathCreateMutable(t_path))
        return t_area;
    TsGRectangle t_rect = TsGRectangleMake(s_newrect.x, s_newrect.y, s_newrect.width, s_newrect.height);
    if (p_tool == T_ROUND_RECT)
        TsGPathAddRoundedRectangle(t_path, t_rect, TsGSizeMake(Tsroundradius, Tsroundradius));
    else
        TsGPathAddRectangle(t_path, t_rect);
    draw_path(t_path);
    TsGPathRelease(t_path);
    return t_area;
}

// The start point is the centre and the mouse is the first corner. The drag's own rectangle does
// not bound such a shape, so this method does its own snapping, restoring and bounds instead of
// calling continuerub.
TsRectangle TsMutableImageRep::drawreg()
{
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    TsRectangle t_previous = s_newrect;
    int32_t t_dx = m_mouse_x - m_start_x, t_dy = m_mouse_y - m_start_y;
    double t_radius = std::sqrt(double(t_dx) * t_dx + double(t_dy) * t_dy);
    double t_angle = t_dx == 0 && t_dy == 0 ? 0 : std::atan2(double(t_dy), double(t_dx));
    // Fewer than three sides would enclose nothing, so three is the least; this also keeps the
    // division by the number of sides below valid.
    uint32_t t_sides = Tspolysides < 3 ? 3 : Tspolysides;
    TsGPoint *t_points = nullptr;
    if (!TsMemoryNewArray(t_sides, t_points))
        return TsRectangle{};
    int32_t t_x0 = m_mouse_x, t_y0 = m_mouse_y;
    // The snapped corner goes into locals. Unlike continuerub, this leaves m_mouse_x and m_mouse_y
    // where the mouse is.
    if ((Tsmodifierstate & kTsPaintModifierShift) != 0)
    {
        t_angle = TsPaintSnapAngle(t_angle);
        t_x0 = m_start_x + int32_t(std::cos(t_angle) * t_radius);
        t_y0 = m_start_y + int32_t(std::sin(t_angle) * t_radius);
    }
    int32_t t_left = t_x0, t_top = t_y0, t_right = t_x0, t_bottom = t_y0;
    t_points[0] = TsPaintPoint(bitmapx(t_x0), bitmapy(t_y0));
    for (uint32_t i = 1; i < t_sides; i++)
    {
        // The corners are spaced evenly round the centre from the first one: four sides, radius 10
        // and angle 0 give (10, 0), (0, 10), (-10, 0) and (0, -10).
        double t_a = t_angle + 2 * M_PI * i / t_sides;
        int32_t t_x = m_start_x + int32_t(std::cos(t_a) * t_radius);
        int32_t t_y = m_start_y + int32_t(std::sin(t_a) * t_radius);
        t_left = t_x < t_left ? t_x : t_left;
        t_right = t_x > t_right ? t_x : t_right;
        t_top = t_y < t_top ? t_y : t_top;
        t_bottom = t_y > t_bottom ? t_y : t_bottom;
        t_points[i] = TsPaintPoint(bitmapx(t_x), bitmapy(t_y));
    }
    // The bounds are gathered from the corners in card coordinates and converted here, since
    // s_newrect is kept in bitmap coordinates between steps.
    s_newrect = tobitmap(TsU_compute_rect(int16_t(t_left), int16_t(t_top), int16_t(t_right), int16_t(t_bottom)));
    TsRectangle t_area = TsPaintGrowRect(TsU_union_rect(t_previous, s_newrect), (Tslinesize >> 1) + 1);
    // Both the old and the new polygon's area is restored before drawing. Otherwise each move
    // would leave its polygon behind.
    if (m_snapshot != nullptr)
        TsImageBitmapCopyRegionToBitmap(m_snapshot, m_bitmap, t_area.x, t_area.y, t_area.x, t_area.y, t_area.width, t_area.height);
    TsGPathRef t_path = nullptr;
    if (TsGPathCreateMutable(t_path))
    {
        TsGPathAddPolygon(t_path, t_points, t_sides);
        draw_path(t_path);
        TsGPathRelease(t_path);
    }
    TsMemoryDeleteArray(t_points);
    return tocard(t_area);
}

// Draws from the start point to the mouse directly into the bitmap, with no mask or snapshot, so
// each piece is final. TsPaintApplyStrokeStyle is not called, and line size, dashes and round ends
// therefore have no effect.
TsRectangle TsMutableImageRep::drawpencil()
{
    TsGContextRef t_context = TsPaintContextCreate(m_bitmap);
    if (t_context != nullptr)
    {
        // The pencil draws in the pen's colour alone.
        TsPaintApplyStroke(t_context, nullptr, Tspencolor);
        TsGPathRef t_path = nullptr;
        if (TsGPathCreateMutable(t_path))
        {
            TsGPathMoveTo(t_path, TsPaintPoint(bitmapx(m_start_x), bitmapy(m_start_y)));
            TsGPathLineTo(t_path, TsPaintPoint(bitmapx(m_mouse_x), bitmapy(m_mouse_y)));
            TsGContextAddPath(t_context, t_path);
            TsGContextStroke(t_context);
            TsGPathRelease(t_path);
        }
        TsGContextRelease(t_context);
        TsImageBitmapCheckTransparency(m_bitmap);
    }
    // The start and mouse points are already in card coordinates, so this area needs no tocard.
    return TsU_compute_rect(m_start_x, m_start_y, m_mouse_x, m_mouse_y);
}

// [SECTION] Curves and polygons

void TsMutableImageRep::startcurve()
{
    // The array is allocated on first use and kept for later gestures; endcurve only resets the
    // count. If the allocation fails, the drawing state is not set and the other curve methods
    // return at once.
    if (s_points == nullptr)
    {
        if (!TsMemoryNewArray(kTsPaintMaxPoints, s_points))
        {
            s_points = nullptr;
            return;
        }
        s_npoints = kTsPaintMaxPoints;
    }
    // The mouse point becomes the first vertex. For a polygon startrub has already snapped it, and
    // polygonclick relies on that when it compares points for equality.
    s_points[0] = TsPoint{m_mouse_x, m_mouse_y};
    s_polypoints = 1;
    m_state |= kTsPaintStateDrawing;
}

void TsMutableImageRep::continuecurve()
{
    // Points are taken only while fewer than s_npoints - 1 are held. After that, further moves are
    // neither stored nor drawn.
    if (s_points == nullptr || s_polypoints == 0 || s_polypoints >= s_npoints - 1)
        return;
    TsPoint t_last = s_points[s_polypoints - 1];
    s_points[s_polypoints++] = TsPoint{m_mouse_x, m_mouse_y};
    TsGPathRef t_path = nullptr;
    // Only the new piece is stroked as the mouse moves; endcurve strokes the whole outline once it
    // is known.
    if (TsGPathCreateMutable(t_path))
    {
        TsGPathMoveTo(t_path, TsPaintPoint(bitmapx(t_last.x), bitmapy(t_last.y)));
        TsGPathLineTo(t_path, TsPaintPoint(bitmapx(m_mouse_x), bitmapy(m_mouse_y)));
        stroke_path(t_path);
        TsGPathRelease(t_path);
    }
    redrawcardrect(TsPaintGrowRect(TsU_compute_rect(t_last.x, t_last.y, m_mouse_x, m_mouse_y), (Tslinesize >> 1) + 1));
}

// Finishes a freehand curve and a polygon alike, from the vertices collected in s_points.
void TsMutableImageRep::endcurve()
{
    if (s_points == nullptr || s_polypoints == 0)
        return;
    TsGPathRef t_path = nullptr;
    if (TsGPathCreateMutable(t_path))
    {
        TsGPathMoveTo(t_path, TsPaintPoint(bitmapx(s_points[0].x), bitmapy(s_points[0].y)));
        // The loop starts at the point the path was just moved to, so even a single vertex yields
        // a line of no length to stroke.
        for (uint32_t i = 0; i < s_polypoints; i++)
            TsGPathLineTo(t_path, TsPaintPoint(bitmapx(s_points[i].x), bitmapy(s_points[i].y)));
        // A fill needs at least three points. Closing the path also affects the stroke that
        // follows, so a filled outline gets its last side, while an unfilled one stays open unless
        // its last vertex repeats the first.
        if (Tsfilled && s_polypoints > 2)
        {
            TsGPathCloseSubpath(t_path);
            fill_path(t_path);
        }
        stroke_path(t_path);
        TsGPathRelease(t_path);
    }
    // A count of 0 marks that no outline is in progress, so a later polygonclick or a second
    // endcurve does nothing.
    s_polypoints = 0;
    redrawall();
}

// Each click either adds a vertex or ends the outline: it ends on the first vertex, or when
// [p_which] differs from 1, or from 3 while erasing.
void TsMutableImageRep::polygonclick(uint16_t p_which)
{
    if (s_points == nullptr || s_polypoints == 0)
        return;
    TsU_snap(m_mouse_x);
    TsU_snap(m_mouse_y);
    TsPoint t_first = s_points[0];
    uint16_t t_starting = erasing ? 3 : 1;
    if (m_mouse_x == t_first.x && m_mouse_y == t_first.y)
    {
        // A click on the first vertex closes the outline.
        if (s_polypoints < s_npoints - 1)
            s_points[s_polypoints++] = t_first;
        // enddraw fills and strokes the outline, and both paints look at the erasing flag, so the
        // flag is cleared only afterwards.
        enddraw();
        erasing = false;
        return;
    }
    if (p_which != t_starting)
    {
        // This ending adds no vertex at the click; the outline keeps the points it had.
        enddraw();
        erasing = false;
        return;
    }
    if (s_polypoints >= s_npoints - 1)
        return;
    s_points[s_polypoints++] = TsPoint{m_mouse_x, m_mouse_y};
    // The side just finished is now part of the picture, so the snapshot is taken again with it
    // included. With the old snapshot, the next move could wipe that side out.
    TsImageFreeBitmap(m_snapshot);
    if (!TsImageCopyBitmap(m_bitmap, m_snapshot))
        m_snapshot = nullptr;
    // The next side is rubber-banded from this vertex.
    m_start_x = m_mouse_x;
    m_start_y = m_mouse_y;
}

// [SECTION] Brushes

void TsMutableImageRep::put_brush(int32_t p_x, int32_t p_y, TsGImageRef p_brush)
{
    // [p_x] and [p_y] place the stamp's top left corner in the mask. It may lie partly or wholly
    // outside, because rows and pixels beyond the mask's edges are skipped one by one.
    TsGRaster t_raster;
    if (m_mask.pixels == nullptr || !TsGImageGetRaster(p_brush, t_raster))
        return;
    // Coverage accumulates: the stamp's alpha over what the mask holds.
    for (uint32_t y = 0; y < t_raster.height; y++)
    {
        int32_t t_my = p_y + int32_t(y);
        if (t_my < 0 || t_my >= int32_t(m_mask.height))
            continue;
        const uint8_t *t_row = static_cast<const uint8_t *>(t_raster.pixels) + size_t(y) * t_raster.stride;
        uint8_t *t_mask_row = static_cast<uint8_t *>(m_mask.pixels) + size_t(t_my) * m_mask.stride;
        for (uint32_t x = 0; x < t_raster.width; x++)
        {
            int32_t t_mx = p_x + int32_t(x);
            if (t_mx < 0 || t_mx >= int32_t(m_mask.width))
                continue;
            // An A8 brush gives its byte as it is, a brush of format None counts as opaque, and
            // the rest take the top byte of each 32-bit pixel.
            uint32_t t_alpha;
            if (t_raster.format == kTsGRasterFormatA8)
                t_alpha = t_row[x];
            else if (t_raster.format == kTsGRasterFormatNone)
                t_alpha = 255;
            else
                t_alpha = reinterpret_cast<const uint32_t *>(t_row)[x] >> 24;
            uint32_t t_old = t_mask_row[t_mx];
            // Two coverages join without passing 255: 128 over 128 gives 256 - 64 = 192, and 255
            // stays 255 whatever is added.
            t_mask_row[t_mx] = uint8_t(t_alpha + t_old - (t_alpha * t_old + 127) / 255);
        }
    }
}

// Stamps the brush from the start point to the mouse and paints the changed part of the mask. At
// mouse-down both points are the same, which gives a single stamp.
TsRectangle TsMutableImageRep::drawbrush(uint32_t p_tool)
{
    TsGImageRef t_brush = nullptr;
    int32_t t_xhot = 0, t_yhot = 0;
    if (!TsImage::getbrush(p_tool, t_brush, t_xhot, t_yhot) || t_brush == nullptr)
        return TsRectangle{};
    int32_t t_mx = bitmapx(m_mouse_x), t_my = bitmapy(m_mouse_y);
    if (p_tool == T_SPRAY)
    {
        // The spray stamps once per call at the mouse and does not follow the line from the start,
        // so quick moves leave gaps between its marks.
        s_newrect = TsRectangle{int16_t(t_mx), int16_t(t_my), 1, 1};
        put_brush(t_mx + 1 - t_xhot, t_my + 1 - t_yhot, t_brush);
    }
    else
    {
        int32_t t_sx = bitmapx(m_start_x), t_sy = bitmapy(m_start_y);
        s_newrect = TsU_compute_rect(int16_t(t_sx), int16_t(t_sy), int16_t(t_mx), int16_t(t_my));
        // The digital line between the points, both ends included.
        int32_t t_dx = t_mx - t_sx, t_dy = t_my - t_sy;
        int32_t t_adx = t_dx < 0 ? -t_dx : t_dx, t_ady = t_dy < 0 ? -t_dy : t_dy;
        int32_t t_stepx = t_dx < 0 ? -1 : 1, t_stepy = t_dy < 0 ? -1 : 1;
        int32_t t_x = t_sx, t_y = t_sy;
        if (t_adx >= t_ady)
        {
            // The longer axis advances at each step and the error decides when the shorter one
            // follows. From (0, 0) to (4, 2) the stamps fall at (0, 0), (1, 0), (2, 1), (3, 1) and
            // (4, 2).
            int32_t t_error = 2 * t_ady - t_adx;
            for (int32_t i = 0; i <= t_adx; i++)
            {
                put_brush(t_x + 1 - t_xhot, t_y + 1 - t_yhot, t_brush);
                if (t_error > 0)
                {
                    t_y += t_stepy;
                    t_error -= 2 * t_adx;
                }
                t_error += 2 * t_ady;
                t_x += t_stepx;
            }
        }
        else
        {
            // For a steeper line y leads and x follows. Stepping along x here would skip rows and
            // break the stroke up.
            int32_t t_error = 2 * t_adx - t_ady;
            for (int32_t i = 0; i <= t_ady; i++)
            {
                put_brush(t_x + 1 - t_xhot, t_y + 1 - t_yhot, t_brush);
                if (t_error > 0)
                {
                    t_x += t_stepx;
                    t_error -= 2 * t_ady;
                }
                t_error += 2 * t_adx;
                t_y += t_stepy;
            }
        }
    }
    // The stroke's rectangle becomes the stamps' area: it moves back by the hot spot, x 10 with a
    // hot spot of 4 starting at 6, and then grows by the brush's size.
    TsRectangle t_area = TsU_offset_rect(s_newrect, int16_t(-t_xhot), int16_t(-t_yhot));
    t_area.width = uint16_t(t_area.width + TsGImageGetWidth(t_brush));
    t_area.height = uint16_t(t_area.height + TsGImageGetHeight(t_brush));
    // paintmask copies pixels over exactly this area, so it is cut to the bitmap first.
    t_area = TsU_clip_rect(t_area, 0, 0, uint16_t(m_bitmap->width), uint16_t(m_bitmap->height));
    paintmask(p_tool == T_ERASER || erasing, &t_area);
    TsGImageRelease(t_brush);
    return tocard(t_area);
}

// [SECTION] The bucket

namespace
{

// One filled run in a row, both ends included, whose neighbouring rows have yet to be searched.
struct TsBucketSpan
{
    int32_t row;
    int32_t left;
    int32_t right;
};

// The flood fill's state: the region is the 4-connected set of pixels of
// exactly the seed's value whose mask coverage is still 0.
struct TsBucketFill
{
    const TsImageBitmap *bitmap;
    uint32_t colour;
    TsGRaster *mask;
    TsBucketSpan ring[kTsBucketRingSize];
    uint32_t head = 0;
    uint32_t count = 0;
    bool overflowed = false; // a span was not queued: the mask is swept again at the end

    // Bounds are tested before any pixel is read, so callers may ask about places just outside the
    // bitmap. The mask also serves as the record of visited pixels: once filled, a pixel no longer
    // belongs to the region.
    bool inregion(int32_t p_x, int32_t p_y) const
    {
        if (p_x < 0 || p_y < 0 || p_x >= int32_t(bitmap->width) || p_y >= int32_t(bitmap->height))
            return false;
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap->pixels) + size_t(p_y) * bitmap->stride);
        return t_row[p_x] == colour && static_cast<const uint8_t *>(mask->pixels)[size_t(p_y) * mask->stride + size_t(p_x)] == 0;
    }

    // Fills the run through ([p_x], [p_y]) into the mask and queues it.
    void seed(int32_t p_x, int32_t p_y)
    {
        // The starting pixel is taken to be in the region; the callers have checked it. From there
        // the run is widened to both sides until a pixel fails the test.
        int32_t t_left = p_x, t_right = p_x;
        while (inregion(t_left - 1, p_y))
            t_left--;
        while (inregion(t_right + 1, p_y))
            t_right++;
        uint8_t *t_row = static_cast<uint8_t *>(mask->pixels) + size_t(p_y) * mask->stride;
        for (int32_t x = t_left; x <= t_right; x++)
            t_row[x] = 255;
        // The pixels are marked before this test, so a full ring loses no part of the run itself,
        // only the search around it, which bucket_fill makes up for later.
        if (count == kTsBucketRingSize)
        {
            overflowed = true;
            return;
        }
        // The position wraps round the ring: head 4090 with 10 spans queued puts the next one at
        // 4100 % 4096 = 4.
        ring[(head + count) % kTsBucketRingSize] = TsBucketSpan{p_y, t_left, t_right};
        count++;
    }

    void run()
    {
        while (count != 0)
        {
            TsBucketSpan t_span = ring[head];
            head = (head + 1) % kTsBucketRingSize;
            count--;
            // The step of 2 visits the row above and the row below but not the span's own: row 5
            // looks at 4 and 6. Once seed has filled a run, the remaining pixels of that run fail
            // inregion, so it is not queued twice.
            for (int32_t t_row = t_span.row - 1; t_row <= t_span.row + 1; t_row += 2)
                for (int32_t x = t_span.left; x <= t_span.right; x++)
                    if (inregion(x, t_row))
                        seed(x, t_row);
        }
    }
};

} // namespace

// The mask must have the bitmap's size, and pixels it already covers act as walls. A seed outside
// the bitmap or of another value leaves the mask as it was.
void TsMutableImageRep::bucket_fill(const TsImageBitmap *p_bitmap, uint32_t p_colour, TsGRaster &x_mask, int32_t p_x, int32_t p_y)
{
    if (p_bitmap == nullptr || x_mask.pixels == nullptr || x_mask.width != p_bitmap->width || x_mask.height != p_bitmap->height)
        return;
    if (p_x < 0 || p_y < 0 || p_x >= int32_t(p_bitmap->width) || p_y >= int32_t(p_bitmap->height) ||
        TsImageBitmapGetPixel(p_bitmap, uint32_t(p_x), uint32_t(p_y)) != p_colour)
        return;
    // The ring alone takes 4096 spans of 12 bytes, 48 KB, so the state is put on the heap and not
    // on the stack.
    TsBucketFill *t_fill = nullptr;
    if (!TsMemoryNew(t_fill))
        return;
    t_fill->bitmap = p_bitmap;
    t_fill->colour = p_colour;
    t_fill->mask = &x_mask;
    t_fill->seed(p_x, p_y);
    t_fill->run();
    // Spans that found the ring full are found again from the filled
    // pixels beside them, so the fill never stops short.
    while (t_fill->overflowed)
    {
        // The flag is cleared before each sweep so that it tells of new overflows only. It is set
        // again only by a seed that has filled at least one more pixel, so the sweeps come to an
        // end.
        t_fill->overflowed = false;
        for (int32_t y = 0; y < int32_t(p_bitmap->height); y++)
            for (int32_t x = 0; x < int32_t(p_bitmap->width); x++)
            {
                if (static_cast<const uint8_t *>(x_mask.pixels)[size_t(y) * x_mask.stride + size_t(x)] != 255)
                    continue;
                const int32_t kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto &t_step : kSteps)
                    if (t_fill->inregion(x + t_step[0], y + t_step[1]))
                    {
                        t_fill->seed(x + t_step[0], y + t_step[1]);
                        // The ring is emptied after each seed, before the sweep moves on, which
                        // leaves its whole capacity for the next one.
                        t_fill->run();
                    }
            }
    }
    TsMemoryDelete(t_fill);
}

void TsMutableImageRep::drawbucket()
{
    int32_t t_x = bitmapx(m_mouse_x), t_y = bitmapy(m_mouse_y);
    // A point left of or above the bitmap is not read, as its coordinates would turn into huge
    // unsigned ones. bucket_fill then turns the same point away by its own bounds test.
    uint32_t t_colour = t_x >= 0 && t_y >= 0 ? TsImageBitmapGetPixel(m_bitmap, uint32_t(t_x), uint32_t(t_y)) : 0;
    if (!TsImageAllocMask(m_bitmap->width, m_bitmap->height, m_mask))
        return;
    bucket_fill(m_bitmap, t_colour, m_mask, t_x, t_y);
    // No area is passed: the mask is complete and is painted just once, so there are no earlier
    // stamps to take back.
    paintmask(erasing);
    TsImageFreeMask(m_mask);
}

// [SECTION] Gestures

void TsMutableImageRep::startdraw()
{
    uint32_t t_tool = currenttool();
    Tseditingimage = m_owner;
    // With the start on the mouse, the first brush or pencil step has no distance to cover.
    m_start_x = m_mouse_x;
    m_start_y = m_mouse_y;
    // Only one image keeps a selection at a time: choosing the select tool here ends the one in
    // another active image first.
    if (t_tool == T_SELECT && Tsactiveimage != nullptr && Tsactiveimage != m_owner &&
        Tsactiveimage->gettype() == kTsObjectTypeImage)
        static_cast<TsImage *>(Tsactiveimage)->endsel();
    // The undo state must be saved before the first pixel changes, because paintmask takes the
    // pixels from before the gesture out of the undo bitmap.
    saveundo();
    TsRectangle t_area{};
    switch (t_tool)
    {
    case T_BRUSH:
    case T_ERASER:
    case T_SPRAY:
        // The coverage has to start empty for each gesture, so a mask left over is freed and a new
        // one allocated.
        TsImageFreeMask(m_mask);
        // Without a mask the gesture leaves the bitmap as it was.
        if (!TsImageAllocMask(m_bitmap->width, m_bitmap->height, m_mask))
            return;
        t_area = drawbrush(t_tool);
        m_state |= kTsPaintStateDrawing;
        break;
    case T_BUCKET:
        // The test uses the mouse in card coordinates against the owner's rectangle; a click
        // outside it fills nothing.
        if (TsU_point_in_rect(m_owner_rect, m_mouse_x, m_mouse_y))
            drawbucket();
        redrawall();
        return;
    case T_PENCIL:
        m_state |= kTsPaintStateDrawing;
        t_area = drawpencil();
        break;
    case T_LINE:
        startrub();
        t_area = drawline(true);
        break;
    case T_POLYGON:
        // startcurve comes last so that the vertex it records is the point startrub has snapped.
        startrub();
        t_area = drawline(true);
        startcurve();
        break;
    case T_CURVE:
        startcurve();
        break;
    case T_OVAL:
        startrub();
        t_area = drawoval();
        break;
    case T_RECTANGLE:
    case T_ROUND_RECT:
        startrub();
        t_area = drawshape(t_tool);
        break;
    case T_REGULAR_POLYGON:
        startrub();
        t_area = drawreg();
        break;
    case T_SELECT:
        startselect();
        return;
    default:
        return;
    }
    redrawcardrect(t_area);
}

void TsMutableImageRep::continuedraw()
{
    uint32_t t_tool = currenttool();
    TsRectangle t_area{};
    switch (t_tool)
    {
    case T_BRUSH:
    case T_ERASER:
    case T_SPRAY:
        t_area = drawbrush(t_tool);
        // The start moves on to the mouse only after drawing, so the next stroke joins where this
        // one ended. The mask is kept, and its coverage goes on growing until enddraw.
        m_start_x = m_mouse_x;
        m_start_y = m_mouse_y;
        break;
    case T_PENCIL:
        t_area = drawpencil();
        m_start_x = m_mouse_x;
        m_start_y = m_mouse_y;
        break;
    case T_LINE:
        t_area = drawline(true);
        break;
    case T_POLYGON:
        // The moving side is tied to the last vertex, which polygonclick stores as the start
        // point.
        t_area = drawline(false);
        break;
    case T_CURVE:
        continuecurve();
        return;
    case T_OVAL:
        t_area = drawoval();
        break;
    case T_RECTANGLE:
    case T_ROUND_RECT:
        t_area = drawshape(t_tool);
        break;
    case T_REGULAR_POLYGON:
        t_area = drawreg();
        break;
    case T_SELECT:
        continueselect();
        return;
    default:
        return;
    }
    redrawcardrect(t_area);
}

void TsMutableImageRep::enddraw()
{
    uint32_t t_tool = currenttool();
    // The drawing state ends for every tool, including those that return early below.
    m_state &= ~kTsPaintStateDrawing;
    TsRectangle t_area{};
    switch (t_tool)
    {
    case T_BRUSH:
    case T_ERASER:
    case T_SPRAY:
        // The strokes are already in the bitmap, so only the mask has to go.
        TsImageFreeMask(m_mask);
        return;
    case T_LINE:
        if (!erasing)
            t_area = drawline(true);
        // The snapshot is released after the last drawline, which still restores from it. The
        // oval, the rectangles and the regular polygon keep the same order.
        endrub();
        break;
    case T_POLYGON:
        if (!Tsdragging)
        {
            // The finished sides stay in the bitmap and endcurve draws over them without the
            // snapshot, so it can go first.
            TsImageFreeBitmap(m_snapshot);
            m_snapshot = nullptr;
        }
        endcurve();
        return;
    case T_CURVE:
        endcurve();
        return;
    case T_OVAL:
        t_area = drawoval();
        endrub();
        break;
    case T_RECTANGLE:
    case T_ROUND_RECT:
        t_area = drawshape(t_tool);
        endrub();
        break;
    case T_REGULAR_POLYGON:
        t_area = drawreg();
        endrub();
        break;
    case T_SELECT:
        endselect();
        return;
    default:
        return;
    }
    redrawcardrect(t_area);
}
