// The legacy scan-line rasteriser: legacy shape paths filled or stroked
// into a pixel combiner within a clip rectangle, without the graphics
// library's contexts. Curves are flattened, strokes turned into outline
// polygons with their caps, joins and dashes, and the polygons swept into
// antialiased coverage row by row. Main thread only: the cell buffer is shared.

#ifndef TS_RENDERING_RASTERISER_H
#define TS_RENDERING_RASTERISER_H

#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsPath;

// How a path is stroked: the legacy line attributes.
struct TsStrokeStyle
{
    int16_t style;          // 1 with dashes: dashed
    uint16_t width;         // pixels for the path forms, 1/256 pixel for the command forms
    uint16_t cap;           // 1 butt, 2 round, 3 square; plus 4 (arrow at the start), 8 (at the end)
    uint16_t join;          // 0 round, 1 miter, 2 bevel
    double miter_limit;
    const uint8_t *dashes;  // on and off lengths in pixels, borrowed
    uint32_t dash_count;
    uint32_t dash_offset;   // pixels into the pattern where the first segment starts
};

// The combiner gets begin (the clip's top row), for each row with coverage
// an advance by the rows passed and the row's coverage (a combine over a span
// when it offers one, else a blend per run of equal coverage), then end.

// Fills [p_path] with the even-odd rule, or non-zero winding; nothing for a
// null path or one without a polygon of three points. False when memory ran
// out or the shape needed more than the cell limit, and nothing was drawn.
bool TsPathFill(const TsPath *p_path, TsCombiner *p_combiner, const TsRectangle &p_clip, bool p_even_odd);
// The same over bare command bytes (ended by 0) and their coordinates.
bool TsPathFillCommands(const uint8_t *p_commands, const int32_t *p_coordinates, TsCombiner *p_combiner, const TsRectangle &p_clip,
                        bool p_even_odd);
// Strokes [p_path] with [p_style], whose width is in pixels.
bool TsPathStroke(const TsPath *p_path, TsCombiner *p_combiner, const TsRectangle &p_clip, const TsStrokeStyle &p_style);
// The same over bare commands and coordinates, the width in 1/256 pixel.
// False also for a cap or join value outside the styles above.
bool TsPathStrokeCommands(const uint8_t *p_commands, const int32_t *p_coordinates, TsCombiner *p_combiner, const TsRectangle &p_clip,
                          const TsStrokeStyle &p_style);

#endif
