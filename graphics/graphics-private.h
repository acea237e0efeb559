// Private to the graphics library: the record layouts behind its handles and
// the helpers its files share, including the conversions to and from Cairo's
// records. Other engine folders include graphics.h only.
//
// [SECTION] Numbers and Cairo conversions

#ifndef TS_GRAPHICS_PRIVATE_H
#define TS_GRAPHICS_PRIVATE_H

#include "graphics/graphics.h"

#include <cairo.h>

// [SECTION] Numbers and Cairo conversions

// Truncates [p_value] toward zero, saturating at the 32-bit limits (NaN gives 0).
int32_t TsGFloatToInt32(double p_value);

// Writes [p_transform] into a Cairo matrix (xx = a, yx = b, xy = c, yy = d, x0 = tx, y0 = ty).
void TsGAffineTransformToCairoMatrix(const TsGAffineTransform &p_transform, cairo_matrix_t &r_matrix);
// Reads the six entries of a Cairo matrix into a transform.
void TsGAffineTransformFromCairoMatrix(const cairo_matrix_t &p_matrix, TsGAffineTransform &r_transform);



// [SECTION] Regions

#include <pixman.h>

// The largest width or height of any pixel surface the library makes (Cairo's
// own limit for image surfaces).
constexpr uint32_t kTsGMaximumSurfaceDimension = 32767;

// Appends a path to [p_cairo] for rasterising.
typedef void (*TsGPathEmitter)(void *p_context, cairo_t *p_cairo);

struct TsGRegionTransformContext
{
    TsGRegionRef destination;
    TsGAffineTransform transform;
};

pixman_region32_t *TsGRegionGetPixmanRegion(TsGRegionRef p_region);
// Adds the integer bounds of [p_rectangle] mapped through the context's
// transform to the context's destination; false when it is null.
bool TsGRegionCopyWithTransformIterateCallback(void *p_context, const TsGIntegerRectangle &p_rectangle);
// Makes [p_region] the pixels of [p_mask] (w × h bytes at device ([p_left],
// [p_top])) whose coverage is at least half.
bool TsGRegionSetFromMask(TsGRegionRef p_region, const uint8_t *p_mask, size_t p_stride, int32_t p_width, int32_t p_height,
                          int32_t p_left, int32_t p_top);
// Makes [p_region] the pixels inside [p_clip] whose centres the emitted path
// covers under [p_rule].
bool TsGRegionSetFromPath(TsGRegionRef p_region, const TsGIntegerRectangle &p_clip, cairo_fill_rule_t p_rule,
                          TsGPathEmitter p_emitter, void *p_context);
// Appends the region's outline, mapped through [p_transform], to [p_cairo].
bool TsGRegionGetBoundaryPath(TsGRegionRef p_region, const TsGAffineTransform &p_transform, cairo_t *p_cairo);
#endif
