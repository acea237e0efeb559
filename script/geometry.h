// Integer geometry of the object model: rectangle arithmetic, point lists
// (polylines and polygons, separated by a point whose x is -32768) with hit
// testing, the polygon outline of rounded rectangles, ovals and arcs, grid
// snapping and the bit position of a colour mask.

#ifndef TS_SCRIPT_GEOMETRY_H
#define TS_SCRIPT_GEOMETRY_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

// The x (and y) of the point that separates two polylines of a list.
constexpr int16_t kTsPointSeparator = -32768;
// The flag of TsU_roundrect that closes an arc at the centre.
constexpr uint32_t kTsRoundrectOpaque = 0x40;
// The room TsU_roundrect gives its point list.
constexpr uint32_t kTsRoundrectPoints = 361;

// Builds the quarter-circle table now; the rounded outline builds it when it
// first needs it otherwise.
void TsU_initquartercircle();

TsRectangle TsU_set_rect(int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height);
// Right and bottom edges excluded.
bool TsU_point_in_rect(const TsRectangle &p_rect, int16_t p_x, int16_t p_y);
bool TsU_rect_in_rect(const TsRectangle &p_inner, const TsRectangle &p_outer);
// The rectangle whose corners (both included) are the two points.
TsRectangle TsU_compute_rect(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2);
TsRectangle TsU_center_rect(const TsRectangle &p_outer, const TsRectangle &p_inner);
// Moved (size kept) into the frame; its left and top win when it is larger.
TsRectangle TsU_bound_rect(const TsRectangle &p_rect, int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height);
TsRectangle TsU_clip_rect(const TsRectangle &p_rect, int16_t p_left, int16_t p_top, uint16_t p_width, uint16_t p_height);
// An empty argument is the answer (the first one first).
TsRectangle TsU_intersect_rect(const TsRectangle &p_a, const TsRectangle &p_b);
// An empty argument contributes nothing.
TsRectangle TsU_union_rect(const TsRectangle &p_a, const TsRectangle &p_b);
// Moved in by [p_margin] on every side; a side smaller than twice it is 0.
TsRectangle TsU_reduce_rect(const TsRectangle &p_rect, int16_t p_margin);
// Multiplied by [p_factor] when it is 0 or more, divided by -[p_factor]
// otherwise.
TsRectangle TsU_scale_rect(const TsRectangle &p_rect, int16_t p_factor);
TsRectangle TsU_offset_rect(const TsRectangle &p_rect, int16_t p_dx, int16_t p_dy);

// Moves every point but separators.
void TsU_offset_points(TsPoint *x_points, uint32_t p_count, int16_t p_dx, int16_t p_dy);
// Crossing count over the open polyline (the last point is not joined to
// the first).
bool TsU_point_in_polygon(TsPoint *x_points, uint32_t p_count, int16_t p_x, int16_t p_y);
bool TsU_point_on_line(const TsPoint *p_points, uint32_t p_count, int16_t p_x, int16_t p_y, uint16_t p_line_width);
// Reads "x,y" lines into [x_points] (freed and replaced; the caller frees
// the result with TsMemoryDeleteArray); false when a line is not a point or
// a blank line occurs, the list being returned in any case.
[[nodiscard]] bool TsU_parsepoints(TsPoint *&x_points, uint32_t &x_count, TsStringRef p_text);
// The outline of the rounded rectangle (or oval, or arc from [p_start]
// over [p_arc] degrees) in [x_points], room for 361 points; false when
// memory runs out.
bool TsU_roundrect(TsPoint *&x_points, uint32_t &x_count, const TsRectangle &p_rect, uint16_t p_radius,
                   uint16_t p_start, uint16_t p_arc, uint32_t p_flags);
// Snapped to the grid while Tsgrid is set.
void TsU_snap(int16_t &x_coordinate);
// The zero bits below the lowest set bit of [p_mask] and the run of set bits
// from there; 32 and 0 for no bit.
void TsU_getshift(uint32_t p_mask, uint16_t &r_shift, uint16_t &r_width);

#endif
