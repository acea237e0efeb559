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

#endif
