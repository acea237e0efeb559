// Helpers over the engine's raster descriptions: clearing a rectangle of
// pixels, and cutting a raster to an 8-bit alpha mask (a shaped window's
// surface). Handing pixels to a platform imaging library is not part of
// this build: the engine's rasters go to the graphics library as they are.

#ifndef TS_RENDERING_RASTER_H
#define TS_RENDERING_RASTER_H

#include "graphics/graphics.h"

// A point in whole pixels.
struct TsGIntegerPoint
{
    int32_t x, y;
};

// Sets the 32-bit pixels of [p_rect], clipped to the raster, to transparent
// black; nothing when the clipped rectangle is empty or the raster is not
// 32-bit.
void TsGRasterClearRect(TsGRaster &x_raster, const TsGIntegerRectangle &p_rect);

// Places the alpha raster [p_alpha] at [p_offset] on [x_raster]: pixels under
// the mask keep their colour scaled by the mask value, which becomes their
// alpha; every pixel outside it is cleared. The raster becomes premultiplied.
// Nothing happens when the raster is not 32-bit or the mask not 8-bit alpha.
void TsGRasterApplyAlpha(TsGRaster &x_raster, const TsGRaster &p_alpha, const TsGIntegerPoint &p_offset);

#endif
