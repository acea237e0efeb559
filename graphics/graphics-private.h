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
// [SECTION] Bitmaps, images and masks

#include <atomic>

enum TsGBitmapKind : uint8_t
{
    kTsGBitmapKindPremultiplied, // 32-bit premultiplied ARGB
    kTsGBitmapKindOpaque,        // 32-bit, alpha byte ignored
    kTsGBitmapKindAlpha,         // 8-bit alpha
};

// A pixel buffer the library draws from or into. Its stride always suits
// Cairo's image surfaces (a multiple of 4) and its size stays within
// kTsGMaximumSurfaceDimension and 2 GiB.
struct TsGBitmap
{
    TsGBitmapKind kind;
    uint32_t width;
    uint32_t height;
    size_t stride;
    void *pixels;
    bool owns_pixels; // freed with the foundation's allocator with the bitmap
};

struct __TsGImage
{
    TsGBitmap bitmap;
    bool valid;
    std::atomic<int32_t> references;
};

struct __TsGMask
{
    uint8_t *image; // coverage bytes, owned
    int32_t left, top, right, bottom;
    uint32_t row_bytes;
    TsGDeviceMaskFormat format;
};

// Checks that a bitmap of [p_width] × [p_height] with [p_bytes_per_pixel]
// bytes a pixel may be made, and gives its packed stride and byte size.
bool TsGBitmapComputeSize(uint32_t p_width, uint32_t p_height, uint32_t p_bytes_per_pixel, size_t &r_stride, size_t &r_size);
// Allocates a bitmap's own pixels, cleared to zero when [p_clear] is set.
bool TsGBitmapAllocate(TsGBitmapKind p_kind, uint32_t p_width, uint32_t p_height, bool p_clear, TsGBitmap &r_bitmap);
// Frees the pixels of a bitmap that owns them and clears the record.
void TsGBitmapFinalize(TsGBitmap &x_bitmap);
// Converts [p_raster] with [p_ownership] into [r_bitmap].
bool TsGRasterToBitmap(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGBitmap &r_bitmap);
// A Cairo image surface over the bitmap's pixels (null when Cairo refuses).
cairo_surface_t *TsGBitmapCreateSurface(const TsGBitmap &p_bitmap);
// Makes an image over [p_bitmap], taking it over (also on failure).
bool TsGImageCreateWithBitmap(TsGBitmap &p_bitmap, TsGImageRef &r_image);
// The mask's coverage as an 8-bit bitmap: the mask's own bytes for an 8-bit
// mask, else a converted copy (owns_pixels set); finalize it after use.
bool TsGMaskGetCoverage(TsGMaskRef p_mask, TsGBitmap &r_coverage);

#endif
