// Legacy shape paths. Shapes are computed in half-pixels and stored as 128
// times a half-pixel value; arcs are cubic pieces that end on the multiples
// of 90 degrees, with the handle lengths of the legacy path builder.

#include "rendering/legacy_path.h"

#include "rendering/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

// [SECTION] Storage

void TsPath::retain()
{
    m_references++;
}

void TsPath::release()
{
    if (--m_references != 0)
        return;
    // The header, the command bytes and the coordinates share the one block that allocate made, so
    // a single deallocation frees them all. No destructor runs; the members are a count and two
    // pointers into that same block.
    TsMemoryDeallocate(this);
}

// Tells how many coordinate pairs a command uses, which is how get_lengths measures a path that
// stores no lengths. It must agree with the pointer steps in TsGPathFromTsPath: a cubic is 3 pairs
// here and 6 integers there.
static uint32_t TsPathCommandPoints(uint8_t p_command)
{
    switch (p_command)
    {
    case kTsPathCommandMoveTo:
    case kTsPathCommandLineTo:
        return 1;
    case kTsPathCommandCubicTo:
        return 3;
    case kTsPathCommandQuadTo:
        return 2;
    default:
        return 0;
    }
}

// Walks the commands up to the end byte and adds up the pairs they use. A move, a cubic and a
// close give 1 + 3 + 0 = 4 points and, with the end counted, 4 commands.
void TsPath::get_lengths(uint32_t &r_command_count, uint32_t &r_point_count) const
{
    uint32_t t_commands = 0, t_points = 0;
    while (m_commands[t_commands] != kTsPathCommandEnd)
        t_points += TsPathCommandPoints(m_commands[t_commands++]);
    r_command_count = t_commands + 1;
    r_point_count = t_points;
}

TsPath *TsPath::allocate(uint32_t p_command_count, uint32_t p_point_count)
{
    // Command room, the end included, rounded up to whole words so the
    // coordinates after it stay aligned; sizes in 64 bits.
    uint64_t t_command_room = (uint64_t(p_command_count) + 1 + 3) & ~uint64_t(3);
    // For 5 commands the room is 5 + 4 = 9 rounded down to a multiple of 4, so 8 bytes: the
    // commands, the end and two spare.
    uint64_t t_size = sizeof(TsPath) + t_command_room + uint64_t(p_point_count) * 2 * sizeof(int32_t);
    // The sum cannot wrap in 64 bits for 32-bit counts, so the test sees the true size.
    if (t_size > std::numeric_limits<uint32_t>::max())
        return nullptr;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_size), t_block))
        return nullptr;
    TsPath *t_path = static_cast<TsPath *>(t_block);
    t_path->m_references = 1;
    t_path->m_commands = reinterpret_cast<uint8_t *>(t_path + 1);
    t_path->m_data = reinterpret_cast<int32_t *>(t_path->m_commands + t_command_room);
    // Makes the block a valid empty path even before the caller fills it, so get_lengths stops at
    // once instead of running over unset bytes.
    t_path->m_commands[0] = kTsPathCommandEnd;
    return t_path;
}

// Copies both arrays, so the caller may drop them afterwards. Readers step through the pairs
// command by command, so p_point_count must match what the commands use.
TsPath *TsPath::create_path(const uint8_t *p_commands, uint32_t p_command_count, const int32_t *p_coordinates,
                            uint32_t p_point_count)
{
    TsPath *t_path = allocate(p_command_count, p_point_count);
    if (t_path == nullptr)
        return nullptr;
    if (p_command_count > 0)
        memcpy(t_path->m_commands, p_commands, p_command_count);
    t_path->m_commands[p_command_count] = kTsPathCommandEnd;
    if (p_point_count > 0)
        memcpy(t_path->m_data, p_coordinates, size_t(p_point_count) * 2 * sizeof(int32_t));
    return t_path;
}

// Copies the path first and scales the copy in place, so this path stays as it was for its other
// holders.
TsPath *TsPath::copy_scaled(int32_t p_factor) const
{
    uint32_t t_commands, t_points;
    get_lengths(t_commands, t_points);
    // create_path counts commands without the end while get_lengths includes it, hence the one
    // taken off.
    TsPath *t_path = create_path(m_commands, t_commands - 1, m_data, t_points);
    if (t_path == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < t_points * 2; i++)
    {
        // The product is exact in 64 bits before it is limited: 20,000,000 times 256 is
        // 5,120,000,000 and is stored as 2,147,483,647 instead of wrapping.
        int64_t t_value = int64_t(t_path->m_data[i]) * p_factor;
        if (t_value > std::numeric_limits<int32_t>::max())
            t_value = std::numeric_limits<int32_t>::max();
        else if (t_value < std::numeric_limits<int32_t>::min())
            t_value = std::numeric_limits<int32_t>::min();
        t_path->m_data[i] = int32_t(t_value);
    }
    return t_path;
}

// [SECTION] Building

namespace
{
// The largest shared shape: a segment of five arc pieces has nine commands
// and seventeen points; a rounded rectangle has ten commands.
constexpr uint32_t kShapeCommands = 12;
// The seventeen points of a segment are one for the move, three for each of five cubics and one
// for the line to the centre. command() and point() do not test these limits, so a longer shape
// needs the constants raised.
constexpr uint32_t kShapePoints = 20;

// A shape is put together here on the stack and copied into a path only when complete. The arrays
// start unset; the two counts say how much of them is valid.
struct TsPathShape
{
    uint8_t commands[kShapeCommands];
    int32_t data[kShapePoints * 2];
    uint32_t command_count = 0;
    uint32_t point_count = 0;

    void command(uint8_t p_command) { commands[command_count++] = p_command; }
    void point(int32_t p_x, int32_t p_y)
    {
        data[point_count * 2] = p_x;
        data[point_count * 2 + 1] = p_y;
        point_count++;
    }
    // A point in half-pixels.
    void half(int64_t p_x, int64_t p_y) { point(int32_t(p_x * 128), int32_t(p_y * 128)); }
};

// The shape slots; each holds one reference to its path. A path only the
// slot holds (count below 2) is handed out again.
TsPath *s_line_slot = nullptr;
TsPath *s_rectangle_slot = nullptr;
TsPath *s_rounded_rectangle_slot = nullptr;
TsPath *s_arc_slot = nullptr;
TsPath *s_segment_slot = nullptr;
TsPath *s_dot_slot = nullptr;
// Made on first use by create_empty and kept until exit. Unlike the slots it is not rewritten, so
// callers can share it freely.
TsPath *s_empty_path = nullptr;

// Frees the slots and the empty path at process exit.
struct TsPathSlotsReaper
{
    ~TsPathSlotsReaper()
    {
        for (TsPath **t_slot : {&s_line_slot, &s_rectangle_slot, &s_rounded_rectangle_slot, &s_arc_slot, &s_segment_slot,
                                &s_dot_slot, &s_empty_path})
        {
            // Drops only the slot's own reference; a path that a caller still holds lives until
            // that caller releases it.
            TsPathRelease(*t_slot);
            *t_slot = nullptr;
        }
    }
} s_path_slots_reaper;
} // namespace

// Copies the shape's commands, its end and its points into [p_path], whose
// storage is this file's to write.
static void TsPathWriteShape(TsPath *p_path, const TsPathShape &p_shape)
{
    // The accessors are read-only, so the const is cast away. The path must have room for the
    // shape, which holds for slot paths because they are allocated at full shape capacity.
    uint8_t *t_commands = const_cast<uint8_t *>(p_path->getcommands());
    int32_t *t_data = const_cast<int32_t *>(p_path->getcoordinates());
    memcpy(t_commands, p_shape.commands, p_shape.command_count);
    t_commands[p_shape.command_count] = kTsPathCommandEnd;
    memcpy(t_data, p_shape.data, size_t(p_shape.point_count) * 2 * sizeof(int32_t));
}

// Writes [p_shape] into the path of [x_slot], reused when only the slot
// holds it, else into a new path the slot takes over; answers the path with
// a reference for the caller, or null when memory runs out.
static TsPath *TsPathFromShape(TsPath *&x_slot, const TsPathShape &p_shape)
{
    TsPath *t_path = x_slot;
    if (t_path != nullptr && t_path->getreferences() < 2)
        t_path->retain();
    else
    {
        // Full capacity is taken, not this shape's size, so that a longer shape can reuse the path
        // later: an arc of one piece has 4 points, one of five pieces has 16.
        t_path = TsPath::allocate(kShapeCommands, kShapePoints);
        // On failure the slot still has its old path.
        if (t_path == nullptr)
            return nullptr;
        // The old path, if a caller holds it, now belongs to that caller alone and keeps its
        // geometry.
        TsPathRelease(x_slot);
        x_slot = t_path;
        t_path->retain(); // the slot's and the caller's
    }
    TsPathWriteShape(t_path, p_shape);
    return t_path;
}

// A pixel coordinate stored: 256·v, at the pixel's centre when adjusting.
static int32_t TsPathPixel(int32_t p_value, int32_t p_adjust)
{
    // Pixel 10 is stored as 2560, or as 2688 with p_adjust at 1. Both are multiples of 128, so the
    // conversion's rounding to half-pixels loses nothing.
    return p_value * 256 + 128 * p_adjust;
}

TsPath *TsPath::create_empty()
{
    if (s_empty_path == nullptr)
    {
        s_empty_path = allocate(0, 0);
        if (s_empty_path == nullptr)
            return nullptr;
    }
    s_empty_path->retain();
    return s_empty_path;
}

TsPath *TsPath::create_line(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2, bool p_adjust)
{
    int32_t a = p_adjust ? 1 : 0;
    TsPathShape t_shape;
    t_shape.command(kTsPathCommandMoveTo);
    t_shape.point(TsPathPixel(p_x1, a), TsPathPixel(p_y1, a));
    t_shape.command(kTsPathCommandLineTo);
    t_shape.point(TsPathPixel(p_x2, a), TsPathPixel(p_y2, a));
    return TsPathFromShape(s_line_slot, t_shape);
}

// The flag has no effect: the dot is placed about the pixel's centre either way.
TsPath *TsPath::create_dot(int16_t p_x, int16_t p_y, bool)
{
    // A line 2/256 pixel long through the pixel's centre.
    TsPathShape t_shape;
    t_shape.command(kTsPathCommandMoveTo);
    // For pixel 10 the ends are stored as 2687 and 2689, which TsGPathFromTsPath rounds down to
    // 10.0 and 10.5, so the dot still has a length after conversion.
    t_shape.point(p_x * 256 + 127, p_y * 256 + 128);
    t_shape.command(kTsPathCommandLineTo);
    t_shape.point(p_x * 256 + 129, p_y * 256 + 128);
    return TsPathFromShape(s_dot_slot, t_shape);
}

// Builds both polylines and polygons. The length varies with the caller, so the path is allocated
// to fit and does not come from a slot.
static TsPath *TsPathCreatePoints(const TsPoint *p_points, uint16_t p_count, bool p_adjust, bool p_close)
{
    if (p_count == 0 || p_points == nullptr)
        return TsPath::create_empty();
    int32_t a = p_adjust ? 1 : 0;
    TsPath *t_path = TsPath::allocate(uint32_t(p_count) + (p_close ? 1 : 0), p_count);
    if (t_path == nullptr)
        return nullptr;
    uint8_t *t_commands = const_cast<uint8_t *>(t_path->getcommands());
    int32_t *t_data = const_cast<int32_t *>(t_path->getcoordinates());
    for (uint32_t i = 0; i < p_count; i++)
    {
        t_commands[i] = i == 0 ? kTsPathCommandMoveTo : kTsPathCommandLineTo;
        t_data[i * 2] = TsPathPixel(p_points[i].x, a);
        t_data[i * 2 + 1] = TsPathPixel(p_points[i].y, a);
    }
    // The first p_count commands belong to the points. A close takes the extra place allocated for
    // it, and the end goes after whichever came last.
    uint32_t t_end = p_count;
    if (p_close)
        t_commands[t_end++] = kTsPathCommandClose;
    t_commands[t_end] = kTsPathCommandEnd;
    return t_path;
}

TsPath *TsPath::create_polyline(const TsPoint *p_points, uint16_t p_count, bool p_adjust)
{
    return TsPathCreatePoints(p_points, p_count, p_adjust, false);
}

TsPath *TsPath::create_polygon(const TsPoint *p_points, uint16_t p_count, bool p_adjust)
{
    return TsPathCreatePoints(p_points, p_count, p_adjust, true);
}

// Each segment is its own move and line, so nothing joins one segment to the next. A null array
// counts as no segments and gives a new path with only the end, not the shared empty one.
TsPath *TsPath::create_polypolyline(const TsLineSegment *p_segments, uint16_t p_count, bool p_adjust)
{
    int32_t a = p_adjust ? 1 : 0;
    if (p_segments == nullptr)
        p_count = 0;
    // Two commands and two points per segment, doubled in 32 bits: 65,535 segments give 131,070.
    TsPath *t_path = allocate(uint32_t(p_count) * 2, uint32_t(p_count) * 2);
    if (t_path == nullptr)
        return nullptr;
    uint8_t *t_commands = const_cast<uint8_t *>(t_path->getcommands());
    int32_t *t_data = const_cast<int32_t *>(t_path->getcoordinates());
    for (uint32_t i = 0; i < p_count; i++)
    {
        t_commands[i * 2] = kTsPathCommandMoveTo;
        t_commands[i * 2 + 1] = kTsPathCommandLineTo;
        t_data[i * 4] = TsPathPixel(p_segments[i].x1, a);
        t_data[i * 4 + 1] = TsPathPixel(p_segments[i].y1, a);
        t_data[i * 4 + 2] = TsPathPixel(p_segments[i].x2, a);
        t_data[i * 4 + 3] = TsPathPixel(p_segments[i].y2, a);
    }
    t_commands[uint32_t(p_count) * 2] = kTsPathCommandEnd;
    return t_path;
}

// The first pass counts the real points to size the block, the second writes them. A separator
// adds no point and only turns the next one into a move, so repeated separators have no further
// effect.
TsPath *TsPath::create_polypolygon(const TsPoint *p_points, uint16_t p_count, bool p_adjust)
{
    int32_t a = p_adjust ? 1 : 0;
    if (p_points == nullptr)
        p_count = 0;
    uint32_t t_points = 0;
    for (uint32_t i = 0; i < p_count; i++)
        if (p_points[i].x != kTsPathPolygonSeparator)
            t_points++;
    if (t_points == 0)
        return create_empty();
    TsPath *t_path = allocate(t_points + 1, t_points);
    if (t_path == nullptr)
        return nullptr;
    uint8_t *t_commands = const_cast<uint8_t *>(t_path->getcommands());
    int32_t *t_data = const_cast<int32_t *>(t_path->getcoordinates());
    uint32_t t_index = 0;
    bool t_start = true;
    for (uint32_t i = 0; i < p_count; i++)
    {
        if (p_points[i].x == kTsPathPolygonSeparator)
        {
            t_start = true;
            continue;
        }
        // The points A, B, separator, C, D become move A, line B, move C, line D.
        t_commands[t_index] = t_start ? kTsPathCommandMoveTo : kTsPathCommandLineTo;
        t_data[t_index * 2] = TsPathPixel(p_points[i].x, a);
        t_data[t_index * 2 + 1] = TsPathPixel(p_points[i].y, a);
        t_index++;
        t_start = false;
    }
    t_commands[t_index++] = kTsPathCommandClose;
    t_commands[t_index] = kTsPathCommandEnd;
    return t_path;
}

TsPath *TsPath::create_rectangle(const TsRectangle &p_rect, bool p_adjust)
{
    if (p_rect.width == 0 || p_rect.height == 0)
        return create_empty();
    int32_t a = p_adjust ? 1 : 0;
    int32_t t_left = p_rect.x, t_top = p_rect.y;
    // When adjusting, the far edges run through the centres of the last pixels: x 10 and width 5
    // give edges at 10.5 and 14.5, against 10 and 15 otherwise.
    int32_t t_right = t_left + p_rect.width - a, t_bottom = t_top + p_rect.height - a;
    TsPathShape t_shape;
    t_shape.command(kTsPathCommandMoveTo);
    t_shape.point(TsPathPixel(t_left, a), TsPathPixel(t_top, a));
    t_shape.command(kTsPathCommandLineTo);
    t_shape.point(TsPathPixel(t_right, a), TsPathPixel(t_top, a));
    t_shape.command(kTsPathCommandLineTo);
    t_shape.point(TsPathPixel(t_right, a), TsPathPixel(t_bottom, a));
    t_shape.command(kTsPathCommandLineTo);
    t_shape.point(TsPathPixel(t_left, a), TsPathPixel(t_bottom, a));
    t_shape.command(kTsPathCommandClose);
    return TsPathFromShape(s_rectangle_slot, t_shape);
}

// Handle lengths of a quarter circle: 36195 / 65536 ≈ 4/3·tan(22.5°).
static int64_t TsPathQuarterHandle(int64_t p_radius)
{
    // The division drops the fraction: a radius of 20 half-pixels gives 723900 / 65536 = 11, and a
    // radius of 1 gives 0.
    return p_radius * 36195 / 65536;
}

TsPath *TsPath::create_rounded_rectangle(const TsRectangle &p_rect, uint16_t p_radius, bool p_adjust)
{
    // Adjusting takes a whole pixel off each side, so a side of one pixel would have no length
    // left.
    if (p_rect.width == 0 || p_rect.height == 0 || (p_adjust && (p_rect.width < 2 || p_rect.height < 2)))
        return create_empty();
    if (p_radius == 0)
        return create_rectangle(p_rect, p_adjust);
    int64_t a = p_adjust ? 1 : 0;
    int64_t X = 2 * int64_t(p_rect.x) + a, Y = 2 * int64_t(p_rect.y) + a;
    int64_t W = 2 * int64_t(p_rect.width) - 2 * a, H = 2 * int64_t(p_rect.height) - 2 * a;
    // The radius is held to half of each side separately. Without adjusting, a 10 by 40 rectangle
    // with radius 8 gets radii of 10 and 16 half-pixels, so its corners are elliptical.
    int64_t rx = std::min<int64_t>(W / 2, 2 * int64_t(p_radius));
    int64_t ry = std::min<int64_t>(H / 2, 2 * int64_t(p_radius));
    int64_t kx = TsPathQuarterHandle(rx), ky = TsPathQuarterHandle(ry);
    // Both handles are 0 when neither radius exceeds 1 half-pixel, as for a 2 by 2 rectangle when
    // adjusting. Such corners cannot curve, so a plain rectangle is made.
    if (kx == 0 && ky == 0)
        return create_rectangle(p_rect, p_adjust);
    int64_t L = X + rx, Rt = X + W - rx, T = Y + ry, B = Y + H - ry, t_right = X + W, t_bottom = Y + H;
    TsPathShape t_shape;
    t_shape.command(kTsPathCommandMoveTo);
    // Starts at the right end of the top edge and runs clockwise with y growing downwards; the
    // final close draws the top edge.
    t_shape.half(Rt, Y);
    t_shape.command(kTsPathCommandCubicTo);
    t_shape.half(Rt + kx, Y);
    t_shape.half(t_right, T - ky);
    t_shape.half(t_right, T);
    t_shape.command(kTsPathCommandLineTo);
    t_shape.half(t_right, B);
    t_shape.command(kTsPathCommandCubicTo);
    t_shape.half(t_right, B + ky);
    t_shape.half(Rt + kx, t_bottom);
    t_shape.half(Rt, t_bottom);
    t_shape.command(kTsPathCommandLineTo);
    t_shape.half(L, t_bottom);
    t_shape.command(kTsPathCommandCubicTo);
    t_shape.half(L - kx, t_bottom);
    t_shape.half(X, B + ky);
    t_shape.half(X, B);
    t_shape.command(kTsPathCommandLineTo);
    t_shape.half(X, T);
    t_shape.command(kTsPathCommandCubicTo);
    t_shape.half(X, T - ky);
    t_shape.half(L - kx, Y);
    t_shape.half(L, Y);
    t_shape.command(kTsPathCommandClose);
    return TsPathFromShape(s_rounded_rectangle_slot, t_shape);
}

// One arc piece of at most 90 degrees from [p_start] to [p_end] about
// ([p_cx], [p_cy]) with radii ([p_rx], [p_ry]), all in half-pixels.
static void TsPathAddArcPiece(TsPathShape &x_shape, int64_t p_cx, int64_t p_cy, int64_t p_rx, int64_t p_ry, int32_t p_start,
                              int32_t p_end, bool p_first)
{
    double kx, ky;
    if (p_end - p_start == 90)
    {
        // Full quarters use the same truncated integer handles as rounded-rectangle corners.
        kx = double(TsPathQuarterHandle(p_rx));
        ky = double(TsPathQuarterHandle(p_ry));
    }
    else
    {
        // The handle factor is 4/3·tan(angle / 4); dividing the degrees by 720 gives that quarter
        // angle in radians.
        double t = tan((p_end - p_start) * M_PI / 720);
        kx = std::trunc(p_rx * 4 * t / 3);
        ky = std::trunc(p_ry * 4 * t / 3);
    }
    double c1 = cos(p_start * M_PI / 180), s1 = sin(p_start * M_PI / 180);
    double c2 = cos(p_end * M_PI / 180), s2 = sin(p_end * M_PI / 180);
    // Angles grow anticlockwise from the right. As y grows downwards the sine is subtracted: 0
    // degrees is (cx + rx, cy) and 90 degrees is (cx, cy - ry).
    double x0 = p_cx + p_rx * c1, y0 = p_cy - p_ry * s1;
    double x3 = p_cx + p_rx * c2, y3 = p_cy - p_ry * s2;
    // Later pieces start at the angle where the one before ended, and the same sums give the same
    // point, so only the first needs a move.
    if (p_first)
    {
        x_shape.command(kTsPathCommandMoveTo);
        x_shape.half(int64_t(std::trunc(x0)), int64_t(std::trunc(y0)));
    }
    x_shape.command(kTsPathCommandCubicTo);
    // The handles lie along the tangents: from 0 to 90 degrees they are (cx + rx, cy - ky) and (cx
    // + kx, cy - ry).
    x_shape.half(int64_t(std::trunc(x0 - kx * s1)), int64_t(std::trunc(y0 - ky * c1)));
    x_shape.half(int64_t(std::trunc(x3 + kx * s2)), int64_t(std::trunc(y3 + ky * c2)));
    x_shape.half(int64_t(std::trunc(x3)), int64_t(std::trunc(y3)));
}

// The arc of the ellipse in [p_rect]; false when it is empty.
static bool TsPathBuildArc(TsPathShape &x_shape, const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_adjust,
                           int64_t &r_cx, int64_t &r_cy)
{
    if (p_rect.width == 0 || p_rect.height == 0 || p_angle == 0)
        return false;
    int64_t a = p_adjust ? 1 : 0;
    // In half-pixels the centre is twice the origin plus the size, which stays whole for odd
    // sizes: x 10 and width 5 give 25, that is 12.5 pixels.
    r_cx = 2 * int64_t(p_rect.x) + p_rect.width;
    r_cy = 2 * int64_t(p_rect.y) + p_rect.height;
    // Half the size in pixels is the full size in half-pixels; adjusting pulls the radius in by
    // half a pixel.
    int64_t rx = int64_t(p_rect.width) - a, ry = int64_t(p_rect.height) - a;
    int32_t t_remaining = std::min<int32_t>(p_angle, 360);
    int32_t t_start = p_start % 360;
    bool t_first = true;
    while (t_remaining > 0)
    {
        // A piece stops at the next multiple of 90 degrees. Start 45 with angle 360 gives 45, 90,
        // 90, 90 and 45, the five pieces the shape arrays have room for.
        int32_t t_piece = std::min<int32_t>(t_remaining, 90 - t_start % 90);
        TsPathAddArcPiece(x_shape, r_cx, r_cy, rx, ry, t_start, t_start + t_piece, t_first);
        t_first = false;
        t_start += t_piece;
        t_remaining -= t_piece;
    }
    return true;
}

TsPath *TsPath::create_arc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_adjust)
{
    TsPathShape t_shape;
    int64_t t_cx, t_cy;
    if (!TsPathBuildArc(t_shape, p_rect, p_start, p_angle, p_adjust, t_cx, t_cy))
        return create_empty();
    // TsPathBuildArc cuts larger angles to one turn, so they are closed as well.
    if (p_angle >= 360)
        t_shape.command(kTsPathCommandClose);
    return TsPathFromShape(s_arc_slot, t_shape);
}

TsPath *TsPath::create_segment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_adjust)
{
    TsPathShape t_shape;
    int64_t t_cx, t_cy;
    if (!TsPathBuildArc(t_shape, p_rect, p_start, p_angle, p_adjust, t_cx, t_cy))
        return create_empty();
    // The line goes from the arc's end to the centre, and the close goes back to the arc's start,
    // which gives the slice its two straight sides.
    t_shape.command(kTsPathCommandLineTo);
    t_shape.half(t_cx, t_cy);
    t_shape.command(kTsPathCommandClose);
    return TsPathFromShape(s_segment_slot, t_shape);
}

// [SECTION] Conversion

TsGPathRef TsGPathFromTsPath(const TsPath *p_path)
{
    if (p_path == nullptr)
        return nullptr;
    TsGPathRef t_path = nullptr;
    if (!TsGPathCreateMutable(t_path))
        return nullptr;
    // Each coordinate rounded down to the half-pixel grid (an arithmetic shift).
    auto t_point = [](const int32_t *p_pair) { return TsGPointMake((p_pair[0] >> 7) * 0.5f, (p_pair[1] >> 7) * 0.5f); };
    const uint8_t *t_commands = p_path->getcommands();
    const int32_t *t_data = p_path->getcoordinates();
    // Commands and coordinates are walked side by side. If a case moved t_data by the wrong
    // amount, the points after it would be read from the wrong place.
    for (uint32_t i = 0; t_commands[i] != kTsPathCommandEnd; i++)
    {
        switch (t_commands[i])
        {
        case kTsPathCommandMoveTo:
            TsGPathMoveTo(t_path, t_point(t_data));
            t_data += 2;
            break;
        case kTsPathCommandLineTo:
            TsGPathLineTo(t_path, t_point(t_data));
            t_data += 2;
            break;
        case kTsPathCommandCubicTo:
            TsGPathCubicTo(t_path, t_point(t_data), t_point(t_data + 2), t_point(t_data + 4));
            t_data += 6;
            break;
        case kTsPathCommandQuadTo:
            TsGPathQuadraticTo(t_path, t_point(t_data), t_point(t_data + 2));
            t_data += 4;
            break;
        case kTsPathCommandClose:
            TsGPathCloseSubpath(t_path);
            break;
        default:
            // Unknown command bytes use no coordinates.
            break;
        }
    }
    return t_path;
}
