// The geometry helpers: rectangles, point lists and their hit tests, the
// rounded outline built from a quarter-circle table, grid snapping.

#include "script/geometry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "script/number_format.h"
#include "script/globals.h"

// (sin, 1 - cos) of 0 to 90 degrees, scaled to 32767; made when first
// needed (a start that draws no rounded outline leaves the maths library's
// sine and cosine untouched).
static const TsPoint *TsQuarterCircle()
{
    // A function-local static is built once, on the first call, and every later call returns the
    // same table, so the sines and cosines are worked out once per process.
    static const struct Table
    {
        // The index is the angle in whole degrees, both ends included, hence 91 entries. Entry 0
        // is (0, 0), entry 30 is (16383, 4390) and entry 90 is (32767, 32767).
        TsPoint points[91];
        Table()
        {
            double t_angle = 0.0;
            for (int i = 0; i <= 90; i++)
            {
                points[i].x = int16_t(std::sin(t_angle) * 32767.0);
                // The cosine is cut to an integer before the subtraction, so y stays within 0 to
                // 32767 and fits int16_t.
                points[i].y = int16_t(32767 - int32_t(std::cos(t_angle) * 32767.0));
                t_angle += 0.017453292519943295;
            }
        }
    } s_table;
    return s_table.points;
}

void TsU_initquartercircle()
{
    TsQuarterCircle();
}

// [SECTION] Rectangles

static int32_t TsRectRight(const TsRectangle &p_rect)
{
    // The first x past the rectangle. The sum is taken in 32 bits because an origin of 32767 with
    // a width of 65535 gives 98302, far beyond int16_t.
    return int32_t(p_rect.x) + p_rect.width;
}

static int32_t TsRectBottom(const TsRectangle &p_rect)
{
    return int32_t(p_rect.y) + p_rect.height;
}

// One zero side is enough: a rectangle 10 wide and 0 high covers no point.
static bool TsRectIsEmpty(const TsRectangle &p_rect)
{
    return p_rect.width == 0 || p_rect.height == 0;
}

TsRectangle TsU_set_rect(int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height)
{
    return TsRectangle{p_left, p_top, p_width, p_height};
}

// With x 10 and width 5 the columns 10 to 14 are inside and 15 is not. A rectangle with a zero
// side therefore contains no point.
bool TsU_point_in_rect(const TsRectangle &p_rect, int16_t p_x, int16_t p_y)
{
    return p_x >= p_rect.x && p_x < TsRectRight(p_rect) && p_y >= p_rect.y && p_y < TsRectBottom(p_rect);
}

// Shared edges count as inside, so a rectangle lies within itself. An empty inner rectangle is
// still judged by its position.
bool TsU_rect_in_rect(const TsRectangle &p_inner, const TsRectangle &p_outer)
{
    return p_inner.x >= p_outer.x && TsRectRight(p_inner) <= TsRectRight(p_outer) && p_inner.y >= p_outer.y &&
           TsRectBottom(p_inner) <= TsRectBottom(p_outer);
}

// The corners may come in any order. Both belong to the result, so 1 is added to each distance:
// (5, 2) and (1, 2) give x 1, y 2, width 5, height 1.
TsRectangle TsU_compute_rect(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2)
{
    return TsRectangle{std::min(p_x1, p_x2), std::min(p_y1, p_y2), uint16_t(std::abs(int32_t(p_x2) - p_x1) + 1),
                       uint16_t(std::abs(int32_t(p_y2) - p_y1) + 1)};
}

// Floor division by 2 (toward minus infinity).
static int32_t TsFloorHalf(int32_t p_value)
{
    // Plain division cuts toward zero and would turn -3 into -1; here -3 gives -(4 / 2) = -2, and
    // -4 gives -(5 / 2) = -2.
    return p_value >= 0 ? p_value / 2 : -((-p_value + 1) / 2);
}

// Only the size of the inner rectangle matters; its origin is ignored. When it is larger than the
// outer one the difference is negative: widths 10 and 13 give -3, halved to -2, so the result
// starts two units left of the outer edge.
TsRectangle TsU_center_rect(const TsRectangle &p_outer, const TsRectangle &p_inner)
{
    return TsRectangle{int16_t(p_outer.x + TsFloorHalf(int32_t(p_outer.width) - p_inner.width)),
                       int16_t(p_outer.y + TsFloorHalf(int32_t(p_outer.height) - p_inner.height)), p_inner.width,
                       p_inner.height};
}

TsRectangle TsU_bound_rect(const TsRectangle &p_rect, int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height)
{
    int32_t t_x = p_rect.x, t_y = p_rect.y;
    // The far edges are handled before the near ones, and that order makes left and top win. In a
    // frame from 0 to 100, x 90 with width 30 moves back to 70; with width 150 it first becomes
    // -50 and the later test puts it at 0.
    if (t_x + p_rect.width > int32_t(p_left) + p_width)
        t_x = int32_t(p_left) + p_width - p_rect.width;
    if (t_y + p_rect.height > int32_t(p_top) + p_height)
        t_y = int32_t(p_top) + p_height - p_rect.height;
    if (t_x < p_left)
        t_x = p_left;
    if (t_y < p_top)
        t_y = p_top;
    return TsRectangle{int16_t(t_x), int16_t(t_y), p_rect.width, p_rect.height};
}

TsRectangle TsU_clip_rect(const TsRectangle &p_rect, int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height)
{
    // The larger of the near edges and the smaller of the far edges bound the common part.
    int32_t t_left = std::max<int32_t>(p_rect.x, p_left);
    int32_t t_top = std::max<int32_t>(p_rect.y, p_top);
    int32_t t_right = std::min<int32_t>(TsRectRight(p_rect), int32_t(p_left) + p_width);
    int32_t t_bottom = std::min<int32_t>(TsRectBottom(p_rect), int32_t(p_top) + p_height);
    // Rectangles that do not meet give a negative extent, which would wrap to a huge unsigned
    // size, so it is held at 0. Columns 0 to 9 clipped to a frame starting at 20 give x 20 and
    // width 0.
    return TsRectangle{int16_t(t_left), int16_t(t_top), uint16_t(std::max<int32_t>(t_right - t_left, 0)),
                       uint16_t(std::max<int32_t>(t_bottom - t_top, 0))};
}

TsRectangle TsU_intersect_rect(const TsRectangle &p_a, const TsRectangle &p_b)
{
    if (TsRectIsEmpty(p_a))
        return p_a;
    if (TsRectIsEmpty(p_b))
        return p_b;
    // Both sides are non-empty here, but they may still lie apart; the clip then answers with a
    // zero width or height.
    return TsU_clip_rect(p_a, p_b.x, p_b.y, p_b.width, p_b.height);
}

TsRectangle TsU_union_rect(const TsRectangle &p_a, const TsRectangle &p_b)
{
    // Without these two tests the origin of an empty rectangle would stretch the result: an empty
    // one at (0, 0) joined with a 5 by 5 one at (10, 10) would give 15 by 15.
    if (TsRectIsEmpty(p_a))
        return p_b;
    if (TsRectIsEmpty(p_b))
        return p_a;
    int32_t t_left = std::min(p_a.x, p_b.x), t_top = std::min(p_a.y, p_b.y);
    int32_t t_right = std::max(TsRectRight(p_a), TsRectRight(p_b));
    int32_t t_bottom = std::max(TsRectBottom(p_a), TsRectBottom(p_b));
    return TsRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

TsRectangle TsU_reduce_rect(const TsRectangle &p_rect, int16_t p_margin)
{
    // Doubled in 32 bits, since twice an int16_t may not fit one. A negative margin makes this
    // negative too, and the rectangle grows.
    int32_t t_twice = 2 * int32_t(p_margin);
    int32_t t_width = int32_t(p_rect.width) < t_twice ? 0 : int32_t(p_rect.width) - t_twice;
    int32_t t_height = int32_t(p_rect.height) < t_twice ? 0 : int32_t(p_rect.height) - t_twice;
    // The origin moves by the margin even when a side drops to 0: width 5 with margin 3 gives
    // width 0 at x + 3.
    return TsRectangle{int16_t(p_rect.x + p_margin), int16_t(p_rect.y + p_margin), uint16_t(t_width), uint16_t(t_height)};
}

TsRectangle TsU_scale_rect(const TsRectangle &p_rect, int16_t p_factor)
{
    if (p_factor >= 0)
        return TsRectangle{int16_t(p_rect.x * p_factor), int16_t(p_rect.y * p_factor),
                           uint16_t(p_rect.width * p_factor), uint16_t(p_rect.height * p_factor)};
    // Negated in 32 bits because the opposite of -32768 does not fit int16_t. The divisor is at
    // least 1 here, and the divisions cut toward zero: x -5 with factor -2 gives -2, width 5 gives
    // 2.
    int32_t t_divisor = -int32_t(p_factor);
    return TsRectangle{int16_t(p_rect.x / t_divisor), int16_t(p_rect.y / t_divisor), uint16_t(p_rect.width / t_divisor),
                       uint16_t(p_rect.height / t_divisor)};
}

TsRectangle TsU_offset_rect(const TsRectangle &p_rect, int16_t p_dx, int16_t p_dy)
{
    return TsRectangle{int16_t(p_rect.x + p_dx), int16_t(p_rect.y + p_dy), p_rect.width, p_rect.height};
}

// [SECTION] Points

void TsU_offset_points(TsPoint *x_points, uint32_t p_count, int16_t p_dx, int16_t p_dy)
{
    // A separator is known by its x alone, so shifting it would turn it into an ordinary point and
    // join two polylines.
    for (uint32_t i = 0; i < p_count; i++)
        if (x_points[i].x != kTsPointSeparator)
        {
            x_points[i].x = int16_t(x_points[i].x + p_dx);
            x_points[i].y = int16_t(x_points[i].y + p_dy);
        }
}

bool TsU_point_in_polygon(TsPoint *x_points, uint32_t p_count, int16_t p_x, int16_t p_y)
{
    // A ray runs from the test point toward larger x and the segments it crosses are counted. To
    // test a closed shape, the list must repeat its first point at the end.
    if (p_count < 2)
        return false;
    // Relative to the test point, in 32 bits so that no move wraps.
    uint32_t t_crossings = 0;
    for (uint32_t i = 0; i + 1 < p_count; i++)
    {
        // A segment with a separator at either end joins two different polylines and is no edge.
        // All polylines share one count, so a shape inside another one cuts a hole.
        if (x_points[i].x == kTsPointSeparator || x_points[i + 1].x == kTsPointSeparator)
            continue;
        int32_t t_px = int32_t(x_points[i].x) - p_x, t_py = int32_t(x_points[i].y) - p_y;
        int32_t t_qx = int32_t(x_points[i + 1].x) - p_x, t_qy = int32_t(x_points[i + 1].y) - p_y;
        // A vertex level with the test point counts as not below. Two edges that meet there are
        // thus not both counted when the outline passes through, and a horizontal edge never
        // counts.
        bool t_p_below = t_py < 0, t_q_below = t_qy < 0;
        if (t_p_below == t_q_below)
            continue;
        // Both ends lie to the right, so the crossing does too and no division is needed.
        if (t_px > 0 && t_qx > 0)
            t_crossings++;
        else if (t_px > 0 || t_qx >= 0)
        {
            // The x where the segment meets the ray's height, relative to the test point. From
            // (-2, -1) to (4, 1) it is -2 - 6 * -1 / 2 = 1, a crossing. The ends lie on different
            // sides, so the divisor is not 0; the product can pass 32 bits, hence int64_t.
            if (int64_t(t_px) - int64_t(t_qx - t_px) * t_py / (t_qy - t_py) > 0)
                t_crossings++;
        }
    }
    return (t_crossings & 1) != 0;
}

bool TsU_point_on_line(const TsPoint *p_points, uint32_t p_count, int16_t p_x, int16_t p_y, uint16_t p_line_width)
{
    uint16_t t_half = uint16_t(p_line_width / 2);
    // The limit is a squared distance, which saves a square root. Width 1 gives 0 + 16, so points
    // less than 4 units away hit; width 10 gives 25 + 16 = 41.
    uint32_t t_tolerance = uint32_t(uint16_t(t_half * t_half)) + 16;
    // Neighbouring points form the segments, so a list of fewer than two points never hits.
    for (uint32_t k = 0; k + 1 < p_count; k++)
    {
        double t_x0 = p_points[k].x, t_y0 = p_points[k].y;
        double t_x1 = p_points[k + 1].x, t_y1 = p_points[k + 1].y;
        double t_fx = t_x0, t_fy = t_y0;
        // A segment of no length keeps its single point as the nearest one; the division below
        // would be by zero.
        if (t_x0 != t_x1 || t_y0 != t_y1)
        {
            // Where the test point projects on the segment: 0 is the start, 1 the end. Values
            // outside that range are held at the nearer end.
            double t_u = ((p_x - t_x0) * (t_x1 - t_x0) + (p_y - t_y0) * (t_y1 - t_y0)) /
                         ((t_x1 - t_x0) * (t_x1 - t_x0) + (t_y1 - t_y0) * (t_y1 - t_y0));
            if (t_u >= 1.0)
            {
                t_fx = t_x1;
                t_fy = t_y1;
            }
            else if (t_u > 0.0)
            {
                // The nearest point is cut to whole coordinates. For (0, 0) to (10, 0) and the
                // test point (5, 3) it is (5, 0), and 9 < 16 hits at width 1; (5, 4) gives 16 and
                // misses.
                t_fx = std::trunc(t_x0 + t_u * (t_x1 - t_x0));
                t_fy = std::trunc(t_y0 + t_u * (t_y1 - t_y0));
            }
        }
        double t_dx = p_x - t_fx, t_dy = p_y - t_fy;
        if (t_dx * t_dx + t_dy * t_dy < double(t_tolerance))
            return true;
    }
    return false;
}

static bool TsPointsAppend(TsPoint *&x_points, uint32_t &x_count, uint32_t &x_size, int16_t p_x, int16_t p_y)
{
    // The room grows 0, 8, 16, 32 and so on, and is kept apart from the count. The count rises
    // only once the room is there.
    if (x_count == x_size && !TsMemoryResizeArray(x_size == 0 ? 8 : x_size * 2, x_points, x_size))
        return false;
    x_points[x_count++] = TsPoint{p_x, p_y};
    return true;
}

bool TsU_parsepoints(TsPoint *&x_points, uint32_t &x_count, TsStringRef p_text)
{
    // The old list goes first, so [x_points] must be null or an array of this allocator on entry.
    // A text that cannot be converted leaves a null list and a count of 0.
    TsMemoryDeleteArray(x_points);
    x_points = nullptr;
    x_count = 0;
    uint32_t t_size = 0;
    bool t_valid = true;

    char_t *t_native = nullptr;
    uindex_t t_length = 0;
    if (!TsStringConvertToNative(p_text, t_native, t_length))
        return false;
    const char_t *t_chars = t_native;
    uint32_t t_left = t_length;
    while (t_left > 0)
    {
        uint32_t t_left_before = t_left;
        bool t_done_x = false, t_done_y = false;
        // Both reads move the same cursor, so x must be read before y, each in its own statement.
        int32_t t_x = TsU_strtol(t_chars, t_left, ',', t_done_x, true);
        int32_t t_y = TsU_strtol(t_chars, t_left, ',', t_done_y, true);
        // Whatever lies between two pairs, line ends included, is skipped up to the next digit or
        // sign.
        while (t_left > 0 && !(isdigit(*t_chars) || *t_chars == '+' || *t_chars == '-'))
        {
            t_chars++;
            t_left--;
        }
        bool t_appended;
        if (t_done_x && t_done_y)
            t_appended = TsPointsAppend(x_points, x_count, t_size, int16_t(t_x), int16_t(t_y));
        else
        {
            // An unreadable pair does not stop the reading: it leaves a separator in the list and
            // makes the answer false.
            t_valid = false;
            t_appended = TsPointsAppend(x_points, x_count, t_size, kTsPointSeparator, kTsPointSeparator);
        }
        // A blank line shows as two line ends just before the cursor, so "1,2", a blank line and
        // "3,4" give a separator between the two points. The count of characters read keeps the
        // look back inside the buffer.
        uint32_t t_read = t_length - t_left;
        if (t_appended && t_read >= 3 && t_chars[-1] == '\n' && t_chars[-2] == '\n')
        {
            t_valid = false;
            t_appended = TsPointsAppend(x_points, x_count, t_size, kTsPointSeparator, kTsPointSeparator);
        }
        if (!t_appended)
        {
            t_valid = false;
            break;
        }
        // A sign the scanner could not read is passed over, so that every
        // turn moves on and the loop ends.
        if (t_left == t_left_before)
        {
            t_chars++;
            t_left--;
        }
    }
    TsMemoryDeallocate(t_native);
    return t_valid;
}

bool TsU_roundrect(TsPoint *&x_points, uint32_t &x_count, const TsRectangle &p_rect, uint16_t p_radius,
                   uint16_t p_start, uint16_t p_arc, uint32_t p_flags)
{
    // The count is the only sign of a block's room, so a block is reused only when it says 361. A
    // list returned with fewer points is freed and replaced on the next call.
    if (x_points == nullptr || x_count != kTsRoundrectPoints)
    {
        TsMemoryDeleteArray(x_points);
        x_points = nullptr;
        void *t_block = nullptr;
        if (!TsMemoryNewArray(kTsRoundrectPoints, sizeof(TsPoint), t_block))
        {
            x_count = 0;
            return false;
        }
        x_points = static_cast<TsPoint *>(t_block);
    }
    // No radius may pass half the side: at width 101 a radius of 200 becomes 50, and the corners
    // meet in an oval.
    int32_t t_rx = std::min<int32_t>(p_radius, (int32_t(p_rect.width) - 1) / 2);
    int32_t t_ry = std::min<int32_t>(p_radius, (int32_t(p_rect.height) - 1) / 2);
    if (t_rx < 0)
        t_rx = 0;
    if (t_ry < 0)
        t_ry = 0;
    int32_t t_l = p_rect.x, t_t = p_rect.y;
    // Right and bottom are the last pixels inside, hence the 1 taken off.
    int32_t t_r = t_l + p_rect.width - 1, t_b = t_t + p_rect.height - 1;
    int32_t t_s = p_start, t_a = p_arc;
    // Where an arc that passes 360 degrees ends: start 300 over 120 gives 60. A negative value
    // means it does not wrap. An arc of 0 degrees asks for the whole outline.
    int32_t t_n = t_a != 0 ? int16_t(t_s + t_a - 360) : 0;

    const TsPoint *t_quarter = TsQuarterCircle();
    uint32_t t_count = 0;
    for (int32_t i = 0; i < 360; i++)
    {
        // Start 300 over 120 leaves out 61 to 299. Start 30 over 60 gives -270 and leaves out 0 to
        // 29 and 91 to 359.
        bool t_outside = (t_n > 0 && t_n < i && i < t_s) || (t_n < 0 && i < t_s) || (t_n < 0 && i > t_s + t_a);
        int32_t t_x, t_y;
        if (t_outside)
        {
            // Degrees outside the arc are dropped, or all sent to one inner point; the duplicate
            // test below keeps that point once, which closes the slice.
            if ((p_flags & kTsRoundrectOpaque) == 0)
                continue;
            t_x = t_l + t_rx;
            t_y = t_t + t_ry;
        }
        else
        {
            int32_t k;
            // Degree 0 is at the right edge and the angle grows through the top, the left and the
            // bottom. In each quarter k runs within 1 to 90, counted from the vertical. The
            // straight sides need no points of their own: they lie between the last point of one
            // corner and the first of the next.
            if (i < 90)
            {
                k = 90 - i;
                t_x = t_r - t_rx + t_rx * t_quarter[k].x / 32767;
                t_y = t_t + t_ry * t_quarter[k].y / 32767;
            }
            else if (i < 180)
            {
                k = i - 89;
                t_x = t_l + t_rx - t_rx * t_quarter[k].x / 32767;
                t_y = t_t + t_ry * t_quarter[k].y / 32767;
            }
            else if (i < 270)
            {
                k = 270 - i;
                t_x = t_l + t_rx - t_rx * t_quarter[k].x / 32767;
                t_y = t_b - t_ry * t_quarter[k].y / 32767;
            }
            else
            {
                k = i - 269;
                t_x = t_r - t_rx + t_rx * t_quarter[k].x / 32767;
                t_y = t_b - t_ry * t_quarter[k].y / 32767;
            }
        }
        // Neighbouring degrees often land on the same pixel. With radius 0 each corner shrinks to
        // one point, so a rectangle with sides above 1 gives four points.
        if (t_count != 0 && x_points[t_count - 1].x == t_x && x_points[t_count - 1].y == t_y)
            continue;
        x_points[t_count++] = TsPoint{int16_t(t_x), int16_t(t_y)};
    }
    // The list keeps its room of 361; the caller reads [x_count] points.
    x_count = t_count;
    return true;
}

void TsU_snap(int16_t &x_coordinate)
{
    if (!Tsgrid)
        return;
    // A size of 0 would divide by zero below.
    int32_t t_size = Tsgridsize < 1 ? 1 : Tsgridsize;
    // Half a step is added so that the cut below rounds to the nearest line: with size 4, 5
    // becomes 7 and then 4, while 6 becomes 8 and stays 8.
    int32_t t_value = x_coordinate + t_size / 2;
    // C++ remainder takes the sign of the dividend, as wanted.
    x_coordinate = int16_t(t_value - t_value % t_size);
}

void TsU_getshift(uint32_t p_mask, uint16_t &r_shift, uint16_t &r_width)
{
    uint16_t t_shift = 0;
    // The bound is tested before the shift, because shifting a 32-bit value by 32 is undefined. A
    // mask of 0 stops at 32.
    while (t_shift < 32 && (p_mask & (1u << t_shift)) == 0)
        t_shift++;
    uint16_t t_width = 0;
    // Only the lowest run counts: 0x00FF0000 gives 16 and 8, and binary 1011 gives 0 and 2.
    while (t_shift + t_width < 32 && (p_mask & (1u << (t_shift + t_width))) != 0)
        t_width++;
    r_shift = t_shift;
    r_width = t_width;
}
