// The legacy scan-line rasteriser. Edges are walked at 1/128 pixel into
// coverage cells (signed height and area of each edge within each pixel),
// the cells sorted by row and column and swept into coverage bytes.
//
// [SECTION] Growable arrays
// [SECTION] Cells and scan conversion
// [SECTION] Sweep
// [SECTION] Flattening
// [SECTION] Stroking
// [SECTION] Entry points

#include "rendering/rasteriser.h"

#include "rendering/legacy_path.h"

#include "foundation/foundation-growable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// [SECTION] Growable arrays

// A growable array that remembers a failed growth, so that a long run of
// pushes (a path's points) is checked once at its end.
template <typename T> class TsRasterArray
{
public:
    // [p_limit]: the most items it may grow to.
    explicit TsRasterArray(size_t p_limit = UINT32_MAX / sizeof(T)) : m_array(p_limit) {}

    T *items() { return m_array.Data(); }
    const T *items() const { return m_array.Data(); }
    uint32_t count() const { return uint32_t(m_array.Count()); }
    size_t capacity() const { return m_array.Capacity(); }
    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

    bool reserve(uint64_t p_capacity)
    {
        if (p_capacity > SIZE_MAX || !m_array.Reserve(size_t(p_capacity)))
            m_failed = true;
        return !m_failed;
    }
    bool push(const T &p_item)
    {
        // After one failure every later push is refused until reset(), so the items stay an
        // unbroken prefix of what was pushed and a single test of failed() at the end is enough.
        if (m_failed || !m_array.Push(p_item))
            m_failed = true;
        return !m_failed;
    }
    void truncate(uint32_t p_count) { m_array.Truncate(p_count); }
    // Empties the array and clears its failure, keeping its block when it
    // holds no more than [p_kept] items.
    void reset(size_t p_kept)
    {
        if (m_array.Capacity() > p_kept)
            m_array.Reset();
        m_array.Clear();
        m_failed = false;
    }

private:
    TsGrowableArray<T> m_array;
    bool m_failed = false;
};

struct TsRasterPoint
{
    int32_t x, y; // 1/256 pixel
};

// Closed polygons: the number of points of each and all the points.
struct TsRasterPolygons
{
    // As many points as the cell buffer has cells: more could never be swept.
    TsRasterArray<uint32_t> sizes{8388608};
    TsRasterArray<TsRasterPoint> points{8388608};
    uint32_t start = 0; // the first point of the polygon being built

    TsRasterPolygons()
    {
        sizes.reserve(256);
        points.reserve(512);
    }
    void add(TsRasterPoint p_point)
    {
        // Repeated points are dropped only within the polygon being built; testing against start
        // keeps its first point from being compared with the last point of the polygon before.
        if (points.count() > start && points.items()[points.count() - 1].x == p_point.x && points.items()[points.count() - 1].y == p_point.y)
            return;
        points.push(p_point);
    }
    // Ends the polygon being built; fewer than three points are dropped.
    void finish()
    {
        uint32_t t_size = points.count() - start;
        // The scan closes each polygon by itself, so an explicit closing point is redundant. One
        // removal is enough, because add() has already refused equal neighbours.
        if (t_size >= 2 && points.items()[start].x == points.items()[points.count() - 1].x &&
            points.items()[start].y == points.items()[points.count() - 1].y)
        {
            points.truncate(points.count() - 1);
            t_size--;
        }
        if (t_size < 3)
            points.truncate(start);
        else
            sizes.push(t_size);
        // A second finish() in a row finds a size of 0 and changes nothing, so callers may end a
        // polygon without knowing whether one is open.
        start = points.count();
    }
    bool failed() const { return sizes.failed() || points.failed(); }
};

// [SECTION] Cells and scan conversion

constexpr int32_t kSubpixelShift = 7; // 1/128 pixel
constexpr int32_t kSubpixelScale = 1 << kSubpixelShift;
constexpr int32_t kSubpixelMask = kSubpixelScale - 1;
constexpr uint32_t kCellsInitial = 8192;
constexpr uint32_t kCellsLimit = 8388608;

// Areas are kept in 32 bits: a cell crossed by a whole edge at its right
// side reaches 2 · 128 · 128, past the 16-bit range.
struct TsRasterCell
{
    int32_t x, y;
    // cover is the signed height, in 1/128 pixel, that edges travel within the cell; area is that
    // height times the sum of the x fractions at both ends, so twice the area to the left of the
    // edge. An edge down the middle of a pixel gives cover 128 and area (64 + 64) * 128 = 16384.
    int32_t area, cover;
};

// The process's cell buffer, kept between fills (main thread only).
TsRasterArray<TsRasterCell> s_cells(kCellsLimit);

// Follows edges and gathers their contribution in current, which is pushed to s_cells when the
// edge moves to another cell. line() cuts an edge into pixel rows and hline() cuts each row's part
// into pixels; both add to current without checking where it is, so it must already be the cell
// holding the start of the edge.
struct TsRasterScanner
{
    TsRasterCell current{};
    bool failed = false;

    void flush()
    {
        if (current.area == 0 && current.cover == 0)
            return;
        if (!s_cells.push(current))
            failed = true;
    }
    void setcell(int32_t p_x, int32_t p_y)
    {
        // Staying in the same cell keeps accumulating. A cell left and entered again later is
        // stored twice, and the sweep adds the two together.
        if (p_x == current.x && p_y == current.y)
            return;
        flush();
        current = TsRasterCell{p_x, p_y, 0, 0};
    }
    void moveto(int32_t p_x, int32_t p_y) { setcell(p_x >> kSubpixelShift, p_y >> kSubpixelShift); }

    // The part of an edge within pixel row [p_ey], from ([p_x1], [p_y1]) to
    // ([p_x2], [p_y2]), the y values within the row.
    void hline(int32_t p_ey, int64_t p_x1, int32_t p_y1, int64_t p_x2, int32_t p_y2)
    {
        // The shift rounds down and the mask keeps the matching fraction, also for negative x: -1
        // is column -1 with fraction 127.
        int32_t ex1 = int32_t(p_x1 >> kSubpixelShift), ex2 = int32_t(p_x2 >> kSubpixelShift);
        int32_t fx1 = int32_t(p_x1 & kSubpixelMask), fx2 = int32_t(p_x2 & kSubpixelMask);
        // A horizontal part has no height and so no cover, but current must still move to where
        // the next part starts.
        if (p_y1 == p_y2)
        {
            setcell(ex2, p_ey);
            return;
        }
        if (ex1 == ex2)
        {
            int32_t t_delta = p_y2 - p_y1;
            current.cover += t_delta;
            current.area += (fx1 + fx2) * t_delta;
            return;
        }
        // p / dx is the y travelled before the edge leaves its first cell, at fraction 128 going
        // right or 0 going left. From x 64 to 320 with y going 0 to 100, dx is 256 and p is 64 *
        // 100, so the first cell takes 25, the middle one 50 and the last the remaining 25.
        int64_t p = int64_t(kSubpixelScale - fx1) * (p_y2 - p_y1);
        int32_t t_first = kSubpixelScale, t_incr = 1;
        int64_t dx = p_x2 - p_x1;
        if (dx < 0)
        {
            p = int64_t(fx1) * (p_y2 - p_y1);
            t_first = 0;
            t_incr = -1;
            dx = -dx;
        }
        int64_t t_delta = p / dx, t_mod = p % dx;
        // Division truncates toward zero; moving to the floor keeps the remainder in 0 to dx - 1,
        // which the carry below relies on when y decreases.
        if (t_mod < 0)
        {
            t_delta--;
            t_mod += dx;
        }
        current.cover += int32_t(t_delta);
        current.area += int32_t((fx1 + t_first) * t_delta);
        ex1 += t_incr;
        setcell(ex1, p_ey);
        int32_t y1 = p_y1 + int32_t(t_delta);
        if (ex1 != ex2)
        {
            // y1 already includes t_delta, so adding it back gives the whole height of the part,
            // and t_lift is the height gained over one full cell.
            p = int64_t(kSubpixelScale) * (p_y2 - y1 + t_delta);
            int64_t t_lift = p / dx, t_rem = p % dx;
            if (t_rem < 0)
            {
                t_lift--;
                t_rem += dx;
            }
            // Biasing the remainder into -dx to -1 turns the carry test into a sign test: once the
            // summed remainders reach zero, that cell gets one extra unit of y.
            t_mod -= dx;
            while (ex1 != ex2 && !failed)
            {
                t_delta = t_lift;
                t_mod += t_rem;
                if (t_mod >= 0)
                {
                    t_mod -= dx;
                    t_delta++;
                }
                current.cover += int32_t(t_delta);
                current.area += int32_t(kSubpixelScale * t_delta);
                y1 += int32_t(t_delta);
                ex1 += t_incr;
                setcell(ex1, p_ey);
            }
        }
        // The last cell takes whatever height is left, so the covers of the row add up to p_y2 -
        // p_y1 exactly despite the rounding; any loss would tint the pixels to the right of the
        // edge.
        int32_t t_last = p_y2 - y1;
        current.cover += t_last;
        current.area += (fx2 + kSubpixelScale - t_first) * t_last;
    }

    void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
    {
        int32_t ey1 = int32_t(y1 >> kSubpixelShift), ey2 = int32_t(y2 >> kSubpixelShift);
        int32_t fy1 = int32_t(y1 & kSubpixelMask), fy2 = int32_t(y2 & kSubpixelMask);
        int64_t dx = x2 - x1, dy = y2 - y1;
        if (ey1 == ey2)
        {
            hline(ey1, x1, fy1, x2, fy2);
            return;
        }
        int32_t t_incr = 1;
        if (dx == 0)
        {
            int32_t ex = int32_t(x1 >> kSubpixelShift);
            int32_t t_two_fx = int32_t(x1 - (int64_t(ex) << kSubpixelShift)) << 1;
            int32_t t_first = kSubpixelScale;
            if (dy < 0)
            {
                t_first = 0;
                t_incr = -1;
            }
            int32_t t_delta = t_first - fy1;
            current.cover += t_delta;
            current.area += t_two_fx * t_delta;
            ey1 += t_incr;
            setcell(ex, ey1);
            // A whole row gives 2 * 128 - 128 = 128 going down and 2 * 0 - 128 = -128 going up.
            // Plain assignment is enough in the loop, as the change of row has just started an
            // empty cell.
            t_delta = t_first + t_first - kSubpixelScale;
            while (ey1 != ey2 && !failed)
            {
                current.cover = t_delta;
                current.area = t_two_fx * t_delta;
                ey1 += t_incr;
                setcell(ex, ey1);
            }
            t_delta = fy2 - kSubpixelScale + t_first;
            current.cover += t_delta;
            current.area += t_two_fx * t_delta;
            return;
        }
        // The same stepping as in hline() with the axes exchanged: p / dy is the x travelled
        // before the edge leaves its first row.
        int64_t p = int64_t(kSubpixelScale - fy1) * dx;
        int32_t t_first = kSubpixelScale;
        if (dy < 0)
        {
            p = int64_t(fy1) * dx;
            t_first = 0;
            t_incr = -1;
            dy = -dy;
        }
        int64_t t_delta = p / dy, t_mod = p % dy;
        if (t_mod < 0)
        {
            t_delta--;
            t_mod += dy;
        }
        int64_t x_from = x1 + t_delta;
        hline(ey1, x1, fy1, x_from, t_first);
        ey1 += t_incr;
        // hline() ended on x_from in the old row; current has to be moved to that column of the
        // next row before the next call adds to it.
        setcell(int32_t(x_from >> kSubpixelShift), ey1);
        if (ey1 != ey2)
        {
            p = int64_t(kSubpixelScale) * dx;
            int64_t t_lift = p / dy, t_rem = p % dy;
            if (t_rem < 0)
            {
                t_lift--;
                t_rem += dy;
            }
            t_mod -= dy;
            while (ey1 != ey2 && !failed)
            {
                t_delta = t_lift;
                t_mod += t_rem;
                if (t_mod >= 0)
                {
                    t_mod -= dy;
                    t_delta++;
                }
                int64_t x_to = x_from + t_delta;
                hline(ey1, x_from, kSubpixelScale - t_first, x_to, t_first);
                x_from = x_to;
                ey1 += t_incr;
                setcell(int32_t(x_from >> kSubpixelShift), ey1);
            }
        }
        hline(ey1, x_from, kSubpixelScale - t_first, x2, fy2);
    }
};

// A coordinate in 1/256 pixel halved, with rounding, to 1/128.
int64_t TsRasterSubpixel(int32_t p_value)
{
    // Halves round up: 3 becomes 2 and -3 becomes -1. The 64-bit sum keeps the largest 32-bit
    // coordinate from overflowing.
    return (int64_t(p_value) + 1) >> 1;
}

// Scan-converts the polygons into the cell buffer; false when it overflowed.
bool TsRasterScanPolygons(const TsRasterPolygons &p_polygons)
{
    TsRasterScanner t_scanner;
    s_cells.reset(SIZE_MAX);
    if (!s_cells.reserve(kCellsInitial))
        return false;
    const TsRasterPoint *t_points = p_polygons.points.items();
    for (uint32_t i = 0; i < p_polygons.sizes.count() && !t_scanner.failed; i++)
    {
        uint32_t t_size = p_polygons.sizes.items()[i];
        int64_t x0 = TsRasterSubpixel(t_points[0].x), y0 = TsRasterSubpixel(t_points[0].y);
        // Set directly, not through setcell(): the flush that ended the previous polygon already
        // stored its final cell, which would otherwise be stored a second time here.
        t_scanner.current = TsRasterCell{int32_t(x0 >> kSubpixelShift), int32_t(y0 >> kSubpixelShift), 0, 0};
        int64_t x = x0, y = y0;
        for (uint32_t j = 1; j <= t_size && !t_scanner.failed; j++)
        {
            // The step at j == t_size returns to the first point. Without that closing edge the
            // covers in some rows would not sum to zero.
            int64_t nx = j < t_size ? TsRasterSubpixel(t_points[j].x) : x0, ny = j < t_size ? TsRasterSubpixel(t_points[j].y) : y0;
            t_scanner.line(x, y, nx, ny);
            x = nx;
            y = ny;
        }
        t_scanner.flush();
        t_points += t_size;
    }
    return !t_scanner.failed;
}

// [SECTION] Sweep

uint8_t TsRasterCoverage(int64_t p_value, bool p_even_odd)
{
    // Winding in either direction counts the same, and 256 is one full layer. Even-odd folds the
    // value with period 512: 384, one and a half layers, becomes 128, and 512 becomes 0. Non-zero
    // simply stops at 255.
    int64_t c = std::llabs(p_value);
    if (p_even_odd)
    {
        c &= 511;
        if (c > 256)
            c = 512 - c;
    }
    return uint8_t(std::min<int64_t>(c, 255));
}

// Prefers combine, which gets the mask for the whole span at once, over blend, which gets runs of
// equal coverage. p_mask[0] belongs to column p_from: a mask of 255, 255, 0, 128 from column 10
// becomes blend calls for 10 to 12 at 255 and 13 to 14 at 128, the ends excluded. With neither
// callback nothing is drawn.
void TsRasterDeliver(TsCombiner *p_combiner, int32_t p_from, int32_t p_to, const uint8_t *p_mask)
{
    if (p_combiner->combine != nullptr)
    {
        p_combiner->combine(p_combiner, p_from, p_to, p_mask);
        return;
    }
    if (p_combiner->blend == nullptr)
        return;
    for (int32_t x = p_from; x < p_to;)
    {
        int32_t t_end = x + 1;
        while (t_end < p_to && p_mask[t_end - p_from] == p_mask[x - p_from])
            t_end++;
        if (p_mask[x - p_from] != 0)
            p_combiner->blend(p_combiner, x, t_end, p_mask[x - p_from]);
        x = t_end;
    }
}

// Adds up the sorted cells from left to right in each row: the sum of cover so far says how full
// the pixels right of a cell are, and area corrects the cell itself. Failure to get the row buffer
// is reported before begin is called, so a begin is not left without its end.
bool TsRasterSweep(TsCombiner *p_combiner, const TsRectangle &p_clip, bool p_even_odd)
{
    std::sort(s_cells.items(), s_cells.items() + s_cells.count(), [](const TsRasterCell &a, const TsRasterCell &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    int32_t t_top = p_clip.y, t_bottom = int32_t(p_clip.y) + p_clip.height;
    int32_t t_left = p_clip.x, t_right = int32_t(p_clip.x) + p_clip.width;
    TsRasterArray<uint8_t> t_mask;
    if (p_clip.width > 0 && !t_mask.reserve(p_clip.width))
        return false;
    if (p_combiner->begin != nullptr)
        p_combiner->begin(p_combiner, t_top);
    int32_t t_row = t_top;
    uint32_t i = 0;
    // Whole rows above the clip can be skipped, but cells left of it cannot: their cover still
    // decides how full the visible pixels are.
    while (i < s_cells.count() && s_cells.items()[i].y < t_top)
        i++;
    while (i < s_cells.count() && s_cells.items()[i].y < t_bottom && p_clip.width > 0)
    {
        int32_t y = s_cells.items()[i].y;
        uint32_t t_row_end = i;
        while (t_row_end < s_cells.count() && s_cells.items()[t_row_end].y == y)
            t_row_end++;
        // The row's coverage over the clip's columns.
        memset(t_mask.items(), 0, p_clip.width);
        int32_t t_from = t_right, t_to = t_left;
        int64_t t_cover = 0;
        for (uint32_t k = i; k < t_row_end;)
        {
            int32_t x = s_cells.items()[k].x;
            int64_t t_area = 0;
            while (k < t_row_end && s_cells.items()[k].x == x)
            {
                t_area += s_cells.items()[k].area;
                t_cover += s_cells.items()[k].cover;
                k++;
            }
            // cover * 256 - area is the part of the pixel to the right of its edges. For an edge
            // down the middle, 128 * 256 - 16384 = 16384, and shifted by 7 that is 128, half
            // coverage.
            uint8_t t_cell = TsRasterCoverage((t_cover * 256 - t_area) >> kSubpixelShift, p_even_odd);
            if (x >= t_left && x < t_right && t_cell != 0)
            {
                t_mask.items()[x - t_left] = t_cell;
                t_from = std::min(t_from, x);
                t_to = std::max(t_to, x + 1);
            }
            int32_t t_next = k < t_row_end ? s_cells.items()[k].x : x + 1;
            // No edge passes between two stored cells, so the whole span shares one coverage; a
            // cover of 128 doubles to 256, a full layer.
            uint8_t t_span = TsRasterCoverage(2 * t_cover, p_even_odd);
            if (t_span != 0)
            {
                int32_t t_span_from = std::max(x + 1, t_left), t_span_to = std::min(t_next, t_right);
                if (t_span_from < t_span_to)
                {
                    memset(t_mask.items() + (t_span_from - t_left), t_span, size_t(t_span_to - t_span_from));
                    t_from = std::min(t_from, t_span_from);
                    t_to = std::max(t_to, t_span_to);
                }
            }
        }
        if (t_from < t_to)
        {
            // The combiner is moved only for rows that get paint, by the distance from the last
            // row it was at, so rows without coverage are folded into the next step.
            if (p_combiner->advance != nullptr && y != t_row)
                p_combiner->advance(p_combiner, y - t_row);
            t_row = y;
            TsRasterDeliver(p_combiner, t_from, t_to, t_mask.items() + (t_from - t_left));
        }
        i = t_row_end;
    }
    if (p_combiner->end != nullptr)
        p_combiner->end(p_combiner);
    return true;
}

bool TsRasterRender(const TsRasterPolygons &p_polygons, TsCombiner *p_combiner, const TsRectangle &p_clip, bool p_even_odd)
{
    // The short circuit means that the combiner is not called at all when the points or the cells
    // ran out of room.
    bool t_drawn = !p_polygons.failed() && TsRasterScanPolygons(p_polygons) && TsRasterSweep(p_combiner, p_clip, p_even_odd);
    // A grown buffer is cut back for the next fill.
    s_cells.reset(kCellsInitial);
    return t_drawn;
}

// [SECTION] Flattening

// Calls [p_add] for the points of the curve after [p_from], subdivided at
// midpoints until every control point is within 16/256 pixel of the chord.
template <typename Add> void TsRasterFlattenCubic(const double (&p)[8], int p_depth, Add &p_add)
{
    double dx = p[6] - p[0], dy = p[7] - p[1];
    double t_length2 = dx * dx + dy * dy;
    // Squared distance of a control point from the line through the chord, as cross product over
    // length, compared with 16 * 16 = 256 to avoid a square root. A curve that ends where it
    // starts has no such line, so the distance from the start is used.
    auto t_distance2 = [&](double x, double y) {
        if (t_length2 == 0)
            return (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]);
        double t_cross = (x - p[0]) * dy - (y - p[1]) * dx;
        return t_cross * t_cross / t_length2;
    };
    // The depth limit bounds the recursion and the output, at most 2^16 points for a curve. Only
    // the end point is given out, as the start was given out by the caller or by the half before.
    if (p_depth >= 16 || (t_distance2(p[2], p[3]) < 256 && t_distance2(p[4], p[5]) < 256))
    {
        p_add(p[6], p[7]);
        return;
    }
    // De Casteljau's construction at the middle: m lies on the curve and becomes the end of the
    // first half and the start of the second. The first half is walked first so that points come
    // out in curve order.
    double ab[2] = {(p[0] + p[2]) / 2, (p[1] + p[3]) / 2}, bc[2] = {(p[2] + p[4]) / 2, (p[3] + p[5]) / 2},
           cd[2] = {(p[4] + p[6]) / 2, (p[5] + p[7]) / 2};
    double abc[2] = {(ab[0] + bc[0]) / 2, (ab[1] + bc[1]) / 2}, bcd[2] = {(bc[0] + cd[0]) / 2, (bc[1] + cd[1]) / 2};
    double m[2] = {(abc[0] + bcd[0]) / 2, (abc[1] + bcd[1]) / 2};
    const double t_first[8] = {p[0], p[1], ab[0], ab[1], abc[0], abc[1], m[0], m[1]};
    const double t_second[8] = {m[0], m[1], bcd[0], bcd[1], cd[0], cd[1], p[6], p[7]};
    TsRasterFlattenCubic(t_first, p_depth + 1, p_add);
    TsRasterFlattenCubic(t_second, p_depth + 1, p_add);
}

// Walks the commands as polylines: [p_begin] (x, y) at each move, [p_add]
// (x, y, curve flag) for each further point, [p_end] (closed) at each end.
// False when a command's coordinates were missing (a null array).
template <typename Begin, typename Add, typename End>
void TsRasterWalk(const uint8_t *p_commands, const int32_t *p_coordinates, Begin &p_begin, Add &p_add, End &p_end)
{
    bool t_open = false;
    double t_x = 0, t_y = 0;
    // No lengths are passed: the commands must end with kTsPathCommandEnd, and the coordinates
    // must hold two values for each move or line, six for a cubic and four for a quadratic.
    const int32_t *c = p_coordinates;
    for (const uint8_t *t_command = p_commands; *t_command != kTsPathCommandEnd; t_command++)
    {
        switch (*t_command)
        {
        case kTsPathCommandMoveTo:
            if (t_open)
                p_end(false);
            t_x = c[0];
            t_y = c[1];
            c += 2;
            p_begin(t_x, t_y);
            t_open = true;
            break;
        case kTsPathCommandLineTo:
            // A line or curve without an open polyline starts at the last point read, or at (0, 0)
            // when there has been none.
            if (!t_open)
            {
                p_begin(t_x, t_y);
                t_open = true;
            }
            t_x = c[0];
            t_y = c[1];
            c += 2;
            p_add(t_x, t_y, false);
            break;
        case kTsPathCommandCubicTo:
        case kTsPathCommandQuadTo:
        {
            if (!t_open)
            {
                p_begin(t_x, t_y);
                t_open = true;
            }
            double t_curve[8];
            if (*t_command == kTsPathCommandCubicTo)
            {
                double t_points[8] = {t_x, t_y, double(c[0]), double(c[1]), double(c[2]), double(c[3]), double(c[4]), double(c[5])};
                memcpy(t_curve, t_points, sizeof t_curve);
                c += 6;
            }
            else
            {
                // The cubic with controls two thirds of the way to the quadratic's.
                double qx = c[0], qy = c[1], ex = c[2], ey = c[3];
                double t_points[8] = {t_x, t_y, t_x + 2 * (qx - t_x) / 3, t_y + 2 * (qy - t_y) / 3, ex + 2 * (qx - ex) / 3,
                                      ey + 2 * (qy - ey) / 3, ex, ey};
                memcpy(t_curve, t_points, sizeof t_curve);
                c += 4;
            }
            auto t_add_curve = [&](double x, double y) { p_add(x, y, true); };
            TsRasterFlattenCubic(t_curve, 0, t_add_curve);
            t_x = t_curve[6];
            t_y = t_curve[7];
            break;
        }
        case kTsPathCommandClose:
            if (t_open)
                p_end(true);
            t_open = false;
            break;
        default:
            // Unknown command bytes use no coordinates.
            break;
        }
    }
    if (t_open)
        p_end(false);
}

int32_t TsRasterRound(double p_value)
{
    // Halves go up, so 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast because
    // converting a double outside the 32-bit range is undefined.
    return int32_t(std::clamp(std::floor(p_value + 0.5), -2147483648.0, 2147483647.0));
}

void TsRasterFlatten(const uint8_t *p_commands, const int32_t *p_coordinates, TsRasterPolygons &x_polygons)
{
    auto t_begin = [&](double x, double y) {
        x_polygons.finish();
        x_polygons.add(TsRasterPoint{TsRasterRound(x), TsRasterRound(y)});
    };
    auto t_add = [&](double x, double y, bool) { x_polygons.add(TsRasterPoint{TsRasterRound(x), TsRasterRound(y)}); };
    auto t_end = [&](bool) { x_polygons.finish(); };
    TsRasterWalk(p_commands, p_coordinates, t_begin, t_add, t_end);
    x_polygons.finish();
}

// [SECTION] Stroking
//
// The outline of a stroke is built as pieces that together cover it, each a
// closed polygon turned the same way round, so that the non-zero rule gives
// their union: one quadrilateral per segment, a wedge or fan per join and a
// polygon per cap.

struct TsRasterStroker
{
    TsRasterPolygons &polygons;
    const TsStrokeStyle &style;
    double half; // half the width, 1/256 pixel

    // Adds [p_count] points as one polygon turned clockwise on the screen.
    void piece(const double *p_xy, uint32_t p_count)
    {
        // Twice the signed area by the shoelace sum, positive for clockwise with y pointing down.
        // A negative sum has the points added in reverse, since two overlapping pieces of opposite
        // turn would cancel under the non-zero rule and leave a hole.
        double t_area = 0;
        for (uint32_t i = 0; i < p_count; i++)
        {
            uint32_t j = (i + 1) % p_count;
            t_area += p_xy[2 * i] * p_xy[2 * j + 1] - p_xy[2 * j] * p_xy[2 * i + 1];
        }
        if (t_area == 0)
            return;
        polygons.finish();
        for (uint32_t k = 0; k < p_count; k++)
        {
            uint32_t i = t_area > 0 ? k : p_count - 1 - k;
            polygons.add(TsRasterPoint{TsRasterRound(p_xy[2 * i]), TsRasterRound(p_xy[2 * i + 1])});
        }
        polygons.finish();
    }

    // The points of an arc about ([p_x], [p_y]) of radius half from
    // [p_from] to [p_to] radians, about one pixel apart, as a fan.
    void fan(double p_x, double p_y, double p_from, double p_to)
    {
        // 512 / (2 * half) radians at radius half is an arc of 256 units, one pixel. For a half
        // width of 1280 the step is 0.2, so a half circle takes ceil(15.7) = 16 steps.
        double t_step = half > 0 ? 512.0 / (2 * half) : 1;
        uint32_t t_steps = uint32_t(std::min(std::ceil(std::fabs(p_to - p_from) / t_step), 1024.0));
        t_steps = std::max<uint32_t>(t_steps, 1);
        TsRasterArray<double> t_xy;
        // Room for the centre and the t_steps + 1 points of the arc, two values each. A failure is
        // recorded in the polygons, where the stroke's final check finds it.
        if (!t_xy.reserve(2 * (uint64_t(t_steps) + 2)))
        {
            polygons.points.fail();
            return;
        }
        t_xy.push(p_x);
        t_xy.push(p_y);
        for (uint32_t i = 0; i <= t_steps; i++)
        {
            double a = p_from + (p_to - p_from) * i / t_steps;
            t_xy.push(p_x + half * cos(a));
            t_xy.push(p_y + half * sin(a));
        }
        piece(t_xy.items(), t_xy.count() / 2);
    }

    // The cap at ([p_x], [p_y]) for a line leaving in direction [p_angle].
    bool cap(double p_x, double p_y, double p_angle, bool p_arrow)
    {
        // The low two bits choose the cap: 1 adds nothing, 2 a half disc and 3 a rectangle
        // reaching half the width beyond the end. 0 is refused. p_angle has to point away from the
        // stroke, or the cap would be drawn over the line.
        uint32_t t_cap = style.cap & 3;
        if (p_arrow || t_cap == 1)
            return true;
        double nx = -sin(p_angle) * half, ny = cos(p_angle) * half;
        double dx = cos(p_angle) * half, dy = sin(p_angle) * half;
        if (t_cap == 3)
        {
            double t_xy[8] = {p_x + nx, p_y + ny, p_x + nx + dx, p_y + ny + dy, p_x - nx + dx, p_y - ny + dy, p_x - nx, p_y - ny};
            piece(t_xy, 4);
            return true;
        }
        if (t_cap == 2)
        {
            fan(p_x, p_y, p_angle - M_PI / 2, p_angle + M_PI / 2);
            return true;
        }
        return false;
    }

    // The join at ([p_x], [p_y]) between a segment arriving in direction
    // [p_in] and one leaving in [p_out]; [p_curve] joins pieces of a curve.
    bool join(double p_x, double p_y, double p_in, double p_out, bool p_curve)
    {
        // remainder() brings the turn into -pi to pi, the short way round: from 170 to -170
        // degrees is a turn of 20, not -340.
        double t_turn = remainder(p_out - p_in, 2 * M_PI);
        if (t_turn == 0)
            return true;
        // The outer side: left of the path for a right turn on the screen.
        double t_side = t_turn > 0 ? -1 : 1;
        // a is where the arriving segment's outer side ends and b where the leaving one's starts;
        // the gap between them is what the join fills.
        double ax = p_x + t_side * -sin(p_in) * half, ay = p_y + t_side * cos(p_in) * half;
        double bx = p_x + t_side * -sin(p_out) * half, by = p_y + t_side * cos(p_out) * half;
        uint16_t t_join = p_curve ? 2 : style.join;
        if (t_join == 0)
        {
            double t_from = atan2(ay - p_y, ax - p_x);
            fan(p_x, p_y, t_from, t_from + t_turn);
            return true;
        }
        if (t_join == 1)
        {
            double t_limit = std::max(style.miter_limit, 1.0);
            // The tip's reach over half the width is 1 / cos(turn / 2), and this test is that
            // ratio against the limit, solved for the turn. A limit of 2 allows turns under 120
            // degrees; at 1 none is allowed. Sharper turns fall through to the triangle below.
            if (std::fabs(t_turn) < M_PI - 2 * asin(1 / t_limit))
            {
                // The offset lines meet half / cos(turn / 2) from the point.
                double t_bisector = atan2(ay + by - 2 * p_y, ax + bx - 2 * p_x);
                double t_reach = half / cos(t_turn / 2);
                double t_xy[8] = {p_x, p_y, ax, ay, p_x + t_reach * cos(t_bisector), p_y + t_reach * sin(t_bisector), bx, by};
                piece(t_xy, 4);
                return true;
            }
        }
        else if (t_join != 2)
            return false;
        double t_xy[6] = {p_x, p_y, ax, ay, bx, by};
        piece(t_xy, 3);
        return true;
    }

    void segment(double x1, double y1, double x2, double y2)
    {
        double a = atan2(y2 - y1, x2 - x1);
        double nx = -sin(a) * half, ny = cos(a) * half;
        double t_xy[8] = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
        piece(t_xy, 4);
    }

    // Strokes one polyline of [p_count] points ([p_curve] marks the points
    // that continue a curve); closed polylines join their ends.
    bool polyline(const double *p_xy, const bool *p_curve, uint32_t p_count, bool p_closed)
    {
        // Zero-length segments are skipped.
        TsRasterArray<double> t_points;
        TsRasterArray<bool> t_curves;
        for (uint32_t i = 0; i < p_count; i++)
        {
            if (t_points.count() >= 2 && t_points.items()[t_points.count() - 2] == p_xy[2 * i] && t_points.items()[t_points.count() - 1] == p_xy[2 * i + 1])
                continue;
            t_points.push(p_xy[2 * i]);
            t_points.push(p_xy[2 * i + 1]);
            t_curves.push(p_curve[i]);
        }
        if (t_points.failed() || t_curves.failed())
            return false;
        uint32_t n = t_points.count() / 2;
        const double *q = t_points.items();
        if (p_closed && n > 2 && q[0] == q[2 * n - 2] && q[1] == q[2 * n - 1])
            n--;
        // A single point has no direction and draws nothing, not even a cap; this counts as
        // success.
        if (n < 2)
            return true;
        uint32_t t_segments = p_closed ? n : n - 1;
        auto t_angle = [&](uint32_t s) {
            uint32_t e = (s + 1) % n;
            return atan2(q[2 * e + 1] - q[2 * s + 1], q[2 * e] - q[2 * s]);
        };
        for (uint32_t s = 0; s < t_segments; s++)
        {
            uint32_t e = (s + 1) % n;
            segment(q[2 * s], q[2 * s + 1], q[2 * e], q[2 * e + 1]);
            if (s + 1 < t_segments || p_closed)
            {
                // For a closed polyline the segment after the last is segment 0, so that corner
                // gets a join too; the first point uses the style's join whatever its curve flag.
                uint32_t t_next = (s + 1) % t_segments;
                if (!join(q[2 * e], q[2 * e + 1], t_angle(s), t_angle(t_next), t_curves.items()[e] && e != 0))
                    return false;
            }
        }
        if (!p_closed)
        {
            // Half a turn is added because the first segment leads into the line, while a cap
            // needs the direction out of it. Bits 4 and 8 of the style's cap suppress the cap at
            // the start and at the end.
            if (!cap(q[0], q[1], t_angle(0) + M_PI, (style.cap & 4) != 0))
                return false;
            if (!cap(q[2 * n - 2], q[2 * n - 1], t_angle(n - 2), (style.cap & 8) != 0))
                return false;
        }
        return true;
    }
};

// Cuts the polyline into its dashes, from the dash offset, and hands each
// dash to [p_stroke] as an open polyline.
template <typename Stroke>
bool TsRasterDash(const double *p_xy, const bool *p_curve, uint32_t p_count, bool p_closed, const TsStrokeStyle &p_style, Stroke &p_stroke)
{
    double t_total = 0;
    for (uint32_t i = 0; i < p_style.dash_count; i++)
        t_total += p_style.dashes[i] * 256.0;
    // A pattern without length cannot be stepped through, so the polyline is stroked solid.
    if (t_total <= 0)
        return p_stroke(p_xy, p_curve, p_count, p_closed);
    // Where the offset falls in the pattern.
    uint32_t t_index = 0;
    // With dashes of 4 and 2 pixels and an offset of 5, this is 1280 modulo 1536; taking off the
    // first 1024 leaves 256 in entry 1, a gap with 512 - 256 = 256 still to run.
    double t_left = std::fmod(p_style.dash_offset * 256.0, t_total);
    while (t_left >= p_style.dashes[t_index] * 256.0)
    {
        t_left -= p_style.dashes[t_index] * 256.0;
        t_index = (t_index + 1) % p_style.dash_count;
    }
    t_left = p_style.dashes[t_index] * 256.0 - t_left;
    bool t_on = t_index % 2 == 0;
    TsRasterArray<double> t_dash;
    TsRasterArray<bool> t_dash_curve;
    // A closed polyline takes one more step, and k wraps to point 0 for it.
    uint32_t t_points = p_closed ? p_count + 1 : p_count;
    if (t_on)
    {
        t_dash.push(p_xy[0]);
        t_dash.push(p_xy[1]);
        t_dash_curve.push(false);
    }
    for (uint32_t i = 1; i < t_points; i++)
    {
        uint32_t k = i % p_count;
        double x0 = p_xy[2 * (i - 1)], y0 = p_xy[2 * (i - 1) + 1], x1 = p_xy[2 * k], y1 = p_xy[2 * k + 1];
        double t_length = std::hypot(x1 - x0, y1 - y0), t_at = 0;
        // Each pass ends one dash or gap inside the segment. t_at is measured from the segment's
        // start, so a segment may hold many dashes, and a dash that outlasts it carries on into
        // the next with its points kept.
        while (t_length - t_at > t_left)
        {
            t_at += t_left;
            double x = x0 + (x1 - x0) * t_at / t_length, y = y0 + (y1 - y0) * t_at / t_length;
            t_dash.push(x);
            t_dash.push(y);
            t_dash_curve.push(false);
            if (t_on && !p_stroke(t_dash.items(), t_dash_curve.items(), t_dash.count() / 2, false))
                return false;
            t_dash.truncate(0);
            t_dash_curve.truncate(0);
            // On and off alternate on their own and not by t_index, so with an odd number of
            // entries the roles swap on each pass through the pattern.
            t_on = !t_on;
            t_index = (t_index + 1) % p_style.dash_count;
            t_left = p_style.dashes[t_index] * 256.0;
            if (t_left == 0)
                t_left = 2.56; // a zero length is a sliver, so that dashing ends
            if (t_on)
            {
                t_dash.push(x);
                t_dash.push(y);
                t_dash_curve.push(false);
            }
        }
        t_left -= t_length - t_at;
        if (t_on)
        {
            t_dash.push(x1);
            t_dash.push(y1);
            t_dash_curve.push(p_curve[k]);
        }
        if (t_dash.failed() || t_dash_curve.failed())
            return false;
    }
    // A dash that has only just begun at the end holds one point and is dropped.
    if (t_on && t_dash.count() >= 4)
        return p_stroke(t_dash.items(), t_dash_curve.items(), t_dash.count() / 2, false);
    return true;
}

// [p_width] in 1/256 pixel, kept apart from the style: 256 times a 16-bit
// pixel width does not fit the style's 16 bits.
bool TsRasterStrokeOutline(const uint8_t *p_commands, const int32_t *p_coordinates, const TsStrokeStyle &p_style, double p_width,
                           TsRasterPolygons &x_polygons)
{
    // Unsupported caps and joins are refused before anything is built, so cap() and join() do not
    // meet them.
    if ((p_style.cap & 3) == 0 || p_style.join > 2)
        return false;
    TsRasterStroker t_stroker{x_polygons, p_style, p_width / 2.0};
    TsRasterArray<double> t_xy;
    TsRasterArray<bool> t_curve;
    bool t_ok = true;
    auto t_stroke = [&](const double *p_xy, const bool *p_curves, uint32_t p_count, bool p_closed) {
        return t_stroker.polyline(p_xy, p_curves, p_count, p_closed);
    };
    auto t_begin = [&](double x, double y) {
        t_xy.truncate(0);
        t_curve.truncate(0);
        t_xy.push(x);
        t_xy.push(y);
        t_curve.push(false);
    };
    auto t_add = [&](double x, double y, bool p_is_curve) {
        t_xy.push(x);
        t_xy.push(y);
        t_curve.push(p_is_curve);
    };
    auto t_end = [&](bool p_closed) {
        // After one failure the walk still runs to its end, but the remaining polylines are
        // skipped and the failure stays.
        if (!t_ok || t_xy.failed() || t_curve.failed())
        {
            t_ok = false;
            return;
        }
        bool t_dashed = p_style.style == 1 && p_style.dash_count > 0 && p_style.dashes != nullptr;
        t_ok = t_dashed ? TsRasterDash(t_xy.items(), t_curve.items(), t_xy.count() / 2, p_closed, p_style, t_stroke)
                        : t_stroke(t_xy.items(), t_curve.items(), t_xy.count() / 2, p_closed);
        t_xy.truncate(0);
        t_curve.truncate(0);
    };
    TsRasterWalk(p_commands, p_coordinates, t_begin, t_add, t_end);
    x_polygons.finish();
    return t_ok && !x_polygons.failed();
}
} // namespace

// [SECTION] Entry points

bool TsPathFillCommands(const uint8_t *p_commands, const int32_t *p_coordinates, TsCombiner *p_combiner, const TsRectangle &p_clip,
                        bool p_even_odd)
{
    // A missing array or combiner is a failure, while a null path given to TsPathFill() counts as
    // nothing to draw and succeeds.
    if (p_commands == nullptr || p_coordinates == nullptr || p_combiner == nullptr)
        return false;
    TsRasterPolygons t_polygons;
    TsRasterFlatten(p_commands, p_coordinates, t_polygons);
    return TsRasterRender(t_polygons, p_combiner, p_clip, p_even_odd);
}

bool TsPathFill(const TsPath *p_path, TsCombiner *p_combiner, const TsRectangle &p_clip, bool p_even_odd)
{
    if (p_path == nullptr)
        return true;
    return TsPathFillCommands(p_path->getcommands(), p_path->getcoordinates(), p_combiner, p_clip, p_even_odd);
}

static bool TsPathStrokeWithWidth(const uint8_t *p_commands, const int32_t *p_coordinates, TsCombiner *p_combiner, const TsRectangle &p_clip,
                                  const TsStrokeStyle &p_style, double p_width)
{
    if (p_commands == nullptr || p_coordinates == nullptr || p_combiner == nullptr)
        return false;
    TsRasterPolygons t_polygons;
    if (!TsRasterStrokeOutline(p_commands, p_coordinates, p_style, p_width, t_polygons))
        return false;
    // The pieces overlap at the joins, where even-odd would punch holes, so the rule is fixed to
    // non-zero.
    return TsRasterRender(t_polygons, p_combiner, p_clip, false);
}

bool TsPathStrokeCommands(const uint8_t *p_commands, const int32_t *p_coordinates, TsCombiner *p_combiner, const TsRectangle &p_clip,
                          const TsStrokeStyle &p_style)
{
    // The width is passed as it stands and so is read in 1/256 pixel, the unit of the coordinates.
    return TsPathStrokeWithWidth(p_commands, p_coordinates, p_combiner, p_clip, p_style, p_style.width);
}

bool TsPathStroke(const TsPath *p_path, TsCombiner *p_combiner, const TsRectangle &p_clip, const TsStrokeStyle &p_style)
{
    if (p_path == nullptr)
        return true;
    // Here the style's width is taken in whole pixels and scaled as a double, so 3 becomes 768.
    return TsPathStrokeWithWidth(p_path->getcommands(), p_path->getcoordinates(), p_combiner, p_clip, p_style, p_style.width * 256.0);
}
