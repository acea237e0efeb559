// The engine's compact legacy path: one-byte commands and fixed-point
// coordinates (8 fractional bits) in one counted allocation, with the shape
// constructors that give the drawing interface's shapes their exact legacy
// geometry, and the conversion to a graphics-library path.

#ifndef TS_RENDERING_LEGACY_PATH_H
#define TS_RENDERING_LEGACY_PATH_H

#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

struct TsLineSegment;

enum TsPathCommand : uint8_t
{
    kTsPathCommandEnd = 0,
    kTsPathCommandMoveTo = 1,  // one point
    kTsPathCommandLineTo = 2,  // one point
    kTsPathCommandCubicTo = 3, // two control points and the end point
    kTsPathCommandQuadTo = 4,  // a control point and the end point
    kTsPathCommandClose = 5,
};

// A point x of this value separates the polygons of create_polypolygon.
constexpr int16_t kTsPathPolygonSeparator = -32768;

// Paths are counted without atomics: they are used on the main thread. The
// line, rectangle, rounded-rectangle, arc, segment and dot constructors hand
// out a path of their own again once every caller has released it, so a
// caller releases a shape path before asking for the next; one it still
// holds is never changed.
class TsPath
{
public:
    void retain();
    // Drops a reference; the last frees the path. Calling either through a
    // null pointer is undefined: TsPathRetain and TsPathRelease accept null.
    void release();
    uint32_t getreferences() const { return m_references; }
    // The command bytes with the terminating end (1 for an empty path) and
    // the coordinate pairs they use.
    void get_lengths(uint32_t &r_command_count, uint32_t &r_point_count) const;

    const uint8_t *getcommands() const { return m_commands; }
    // x, y pairs; 256 is one pixel.
    const int32_t *getcoordinates() const { return m_data; }

    // An uninitialised path with room for [p_command_count] commands (the
    // end besides) and [p_point_count] pairs; count 1. Null on failure.
    static TsPath *allocate(uint32_t p_command_count, uint32_t p_point_count);
    // A new path holding copies of the commands and of [p_point_count]
    // pairs; null on failure.
    static TsPath *create_path(const uint8_t *p_commands, uint32_t p_command_count, const int32_t *p_coordinates,
                               uint32_t p_point_count);
    // The shared empty path, with one more reference.
    static TsPath *create_empty();
    // With [p_adjust] integer coordinates are taken at pixel centres.
    static TsPath *create_line(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2, bool p_adjust);
    static TsPath *create_polyline(const TsPoint *p_points, uint16_t p_count, bool p_adjust);
    static TsPath *create_polypolyline(const TsLineSegment *p_segments, uint16_t p_count, bool p_adjust);
    static TsPath *create_polygon(const TsPoint *p_points, uint16_t p_count, bool p_adjust);
    static TsPath *create_polypolygon(const TsPoint *p_points, uint16_t p_count, bool p_adjust);
    static TsPath *create_rectangle(const TsRectangle &p_rect, bool p_adjust);
    static TsPath *create_rounded_rectangle(const TsRectangle &p_rect, uint16_t p_radius, bool p_adjust);
    static TsPath *create_arc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_adjust);
    static TsPath *create_segment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_adjust);
    static TsPath *create_dot(int16_t p_x, int16_t p_y, bool p_adjust);

    // A new path with every coordinate times [p_factor], stopping at the
    // 32-bit limits; null on failure.
    TsPath *copy_scaled(int32_t p_factor) const;

private:
    TsPath() = default;
    ~TsPath() = default;

    uint32_t m_references;
    uint8_t *m_commands; // ended by kTsPathCommandEnd
    int32_t *m_data;
};

// [p_path]'s retain and release, doing nothing for a null path.
inline TsPath *TsPathRetain(TsPath *p_path)
{
    if (p_path != nullptr)
        p_path->retain();
    return p_path;
}
inline void TsPathRelease(TsPath *p_path)
{
    if (p_path != nullptr)
        p_path->release();
}

// A graphics-library path (the caller's) tracing [p_path], each coordinate
// rounded down to the half-pixel grid; null when none can be made.
TsGPathRef TsGPathFromTsPath(const TsPath *p_path);

#endif
