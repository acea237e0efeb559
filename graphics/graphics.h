// The graphics library's public interface: geometry and transforms, regions,
// rasters and images, drawing contexts with their state stack, paints, paths,
// image drawing, layers with bitmap effects, and text drawing. Cairo, pixman
// and the font libraries stay behind it: no engine folder but graphics/ sees
// their headers.
//
// [SECTION] Geometry and transforms
// [SECTION] Regions
// [SECTION] Rasters and images

#ifndef TS_GRAPHICS_H
#define TS_GRAPHICS_H

#include "foundation/foundation.h"

#include <cstdint>

// [SECTION] Geometry and transforms

struct TsGPoint
{
    float x, y;
};

// A width and height; may be negative after a transform.
struct TsGSize
{
    float width, height;
};

// An origin and a size; the far edges are x + width and y + height.
struct TsGRectangle
{
    float x, y, width, height;
};

// An origin and a size in whole pixels.
struct TsGIntegerRectangle
{
    int32_t x, y;
    uint32_t width, height;
};

// A rectangle by its edges; right and bottom are exclusive.
struct TsGIRectangle
{
    int32_t left, top, right, bottom;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct TsGAffineTransform
{
    float a, b, c, d, tx, ty;
};

inline TsGPoint TsGPointMake(float p_x, float p_y)
{
    return TsGPoint{p_x, p_y};
}
inline TsGSize TsGSizeMake(float p_width, float p_height)
{
    return TsGSize{p_width, p_height};
}
inline TsGRectangle TsGRectangleMake(float p_x, float p_y, float p_width, float p_height)
{
    return TsGRectangle{p_x, p_y, p_width, p_height};
}
inline TsGIntegerRectangle TsGIntegerRectangleMake(int32_t p_x, int32_t p_y, uint32_t p_width, uint32_t p_height)
{
    return TsGIntegerRectangle{p_x, p_y, p_width, p_height};
}

// In the operations below, an operation applied "after" [p_transform] gives a
// transform mapping p to that operation applied to p_transform(p).
TsGAffineTransform TsGAffineTransformMakeIdentity();
TsGAffineTransform TsGAffineTransformMakeTranslation(float p_tx, float p_ty);
TsGAffineTransform TsGAffineTransformMakeScale(float p_sx, float p_sy);
// A rotation by [p_degrees], clockwise on a y-down screen.
TsGAffineTransform TsGAffineTransformMakeRotation(float p_degrees);
// The product [p_t1] × [p_t2]: [p_t2] is applied first.
TsGAffineTransform TsGAffineTransformConcat(const TsGAffineTransform &p_t1, const TsGAffineTransform &p_t2);
// The translation by ([p_dx], [p_dy]) applied after [p_transform].
TsGAffineTransform TsGAffineTransformTranslate(const TsGAffineTransform &p_transform, float p_dx, float p_dy);
// The scale by ([p_sx], [p_sy]) applied after [p_transform].
TsGAffineTransform TsGAffineTransformScale(const TsGAffineTransform &p_transform, float p_sx, float p_sy);
// The rotation by [p_degrees] applied after [p_transform].
TsGAffineTransform TsGAffineTransformRotate(const TsGAffineTransform &p_transform, float p_degrees);
// The inverse; a zero determinant gives infinities or NaNs, not a failure.
TsGAffineTransform TsGAffineTransformInvert(const TsGAffineTransform &p_transform);
// The scale-and-translate transform mapping [p_from] onto [p_to].
TsGAffineTransform TsGAffineTransformFromRectangles(const TsGRectangle &p_from, const TsGRectangle &p_to);
// True when [p_transform] is exactly the identity.
bool TsGAffineTransformIsIdentity(const TsGAffineTransform &p_transform);
// True when the determinant of [p_transform] is finite and not zero.
bool TsGAffineTransformIsInvertible(const TsGAffineTransform &p_transform);

TsGPoint TsGPointApplyAffineTransform(const TsGPoint &p_point, const TsGAffineTransform &p_transform);
// The linear part of [p_transform] applied to [p_size]: no translation, no
// absolute value.
TsGSize TsGSizeApplyAffineTransform(const TsGSize &p_size, const TsGAffineTransform &p_transform);
// Under pure scale and translation the mapped rectangle keeps the sign of the
// scale (a negative scale gives a negative size); otherwise the bounding box
// of the four mapped corners.
TsGRectangle TsGRectangleApplyAffineTransform(const TsGRectangle &p_rectangle, const TsGAffineTransform &p_transform);

// The common part of [p_r1] and [p_r2]; sizes are 0 when they do not meet.
TsGRectangle TsGRectangleIntersection(const TsGRectangle &p_r1, const TsGRectangle &p_r2);
TsGIntegerRectangle TsGIntegerRectangleIntersection(const TsGIntegerRectangle &p_r1, const TsGIntegerRectangle &p_r2);
// The whole pixels touched by [p_rectangle], rounded outward; empty (0 × 0 at
// the floored origin) when either size is 0.
TsGIntegerRectangle TsGRectangleGetBounds(const TsGRectangle &p_rectangle);
// The integer bounds of [p_rectangle] mapped through [p_transform].
TsGIntegerRectangle TsGIntegerRectangleGetTransformedBounds(const TsGIntegerRectangle &p_rectangle, const TsGAffineTransform &p_transform);
// The edges of [p_rectangle] rounded outward.
TsGIRectangle TsGRectangleComputeHull(const TsGRectangle &p_rectangle);
TsGIRectangle TsGIRectangleMake(int32_t p_left, int32_t p_top, int32_t p_right, int32_t p_bottom);
// The bounding union (no test for empty rectangles).
TsGIRectangle TsGIRectangleUnion(const TsGIRectangle &p_r1, const TsGIRectangle &p_r2);
// The common edges; right < left when they do not meet.
TsGIRectangle TsGIRectangleIntersect(const TsGIRectangle &p_r1, const TsGIRectangle &p_r2);
TsGIRectangle TsGIRectangleOffset(const TsGIRectangle &p_rectangle, int32_t p_dx, int32_t p_dy);
// Every edge moved out by ([p_dx], [p_dy]).
TsGIRectangle TsGIRectangleExpand(const TsGIRectangle &p_rectangle, int32_t p_dx, int32_t p_dy);
inline bool TsGIRectangleIsEmpty(const TsGIRectangle &p_rectangle)
{
    return p_rectangle.right <= p_rectangle.left || p_rectangle.bottom <= p_rectangle.top;
}


// [SECTION] Regions

// A set of whole device pixels, a union of integer rectangles. The creator
// owns it; a null handle reads as empty and operations on it report failure.
typedef struct __TsGRegion *TsGRegionRef;

// Called once per rectangle by TsGRegionIterate; false stops the walk.
typedef bool (*TsGRegionIterateCallback)(void *p_context, const TsGIntegerRectangle &p_rectangle);

bool TsGRegionCreate(TsGRegionRef &r_region);
void TsGRegionDestroy(TsGRegionRef p_region);
bool TsGRegionCopy(TsGRegionRef p_region, TsGRegionRef &r_copy);
// Makes [p_region] equal to [p_source].
bool TsGRegionSetRegion(TsGRegionRef p_region, TsGRegionRef p_source);
bool TsGRegionIsEmpty(TsGRegionRef p_region);
// The bounding rectangle; all zero for null or empty.
TsGIntegerRectangle TsGRegionGetBounds(TsGRegionRef p_region);
bool TsGRegionSetEmpty(TsGRegionRef p_region);
bool TsGRegionSetRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
bool TsGRegionAddRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
bool TsGRegionAddRegion(TsGRegionRef p_region, TsGRegionRef p_other);
bool TsGRegionIntersectRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
bool TsGRegionIntersectRegion(TsGRegionRef p_region, TsGRegionRef p_other);
bool TsGRegionTranslate(TsGRegionRef p_region, int32_t p_dx, int32_t p_dy);
// True when the pixel ([p_x], [p_y]) is in [p_region].
bool TsGRegionContainsPoint(TsGRegionRef p_region, int32_t p_x, int32_t p_y);
// Calls [p_callback] for each rectangle, bands top to bottom and left to right
// within a band; false when the callback stopped the walk.
bool TsGRegionIterate(TsGRegionRef p_region, TsGRegionIterateCallback p_callback, void *p_context);
// A new region holding [p_region] mapped through [p_transform]: rectangle by
// rectangle (rounded outward) under scale and translation, else the pixels
// whose centres the mapped outline covers.
bool TsGRegionCopyWithTransform(TsGRegionRef p_region, const TsGAffineTransform &p_transform, TsGRegionRef &r_copy);

// [SECTION] Rasters and images

enum TsGRasterFormat : uint32_t
{
    kTsGRasterFormatNone = 0,           // 32-bit words, alpha byte ignored (opaque)
    kTsGRasterFormatARGB = 1,           // 32-bit premultiplied ARGB, alpha in bits 24-31
    kTsGRasterFormatUnpremultipliedARGB = 2, // 32-bit ARGB, premultiplied on import
    kTsGRasterFormatA8 = 3,             // one alpha byte per pixel
};

// A plain description of a pixel buffer.
struct TsGRaster
{
    TsGRasterFormat format;
    uint32_t width;
    uint32_t height;
    uint32_t stride; // bytes from one row to the next
    void *pixels;
};

enum TsGPixelOwnershipType : uint32_t
{
    kTsGPixelOwnershipTypeReference = 0, // the caller's pixels, which must outlive the user
    kTsGPixelOwnershipTypeTake = 1,      // allocated by the foundation's allocator, freed with the bitmap
    kTsGPixelOwnershipTypeCopy = 2,
};

// Resampling quality.
enum TsGImageFilter : uint32_t
{
    kTsGImageFilterNone = 0,
    kTsGImageFilterLow = 1,
    kTsGImageFilterMedium = 2,
    kTsGImageFilterHigh = 3,
};

// An immutable pixel bitmap with an atomic reference count.
typedef struct __TsGImage *TsGImageRef;
// A coverage mask in device pixels.
typedef struct __TsGMask *TsGMaskRef;

enum TsGDeviceMaskFormat : uint32_t
{
    kTsGDeviceMaskFormat1Bit = 0,  // one bit per pixel, most significant bit first
    kTsGDeviceMaskFormat8Bit = 1,  // one coverage byte per pixel
    kTsGDeviceMaskFormat32Bit = 2, // four bytes per pixel; the alpha byte is the coverage
};

struct TsGDeviceMaskInfo
{
    TsGDeviceMaskFormat format;
    int32_t x, y, width, height;
    void *data; // rows packed; the mask takes ownership
};

// Premultiplies one ARGB word: each colour channel becomes c·a / 255, rounded.
uint32_t TsGPixelPremultiply(uint32_t p_pixel);

// Makes an image over [p_raster]: reference shares the caller's pixels (an
// unpremultiplied raster is copied all the same), take adopts them, copy
// copies them. False for a malformed raster or when memory runs out.
bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGImageRef &r_image);
bool TsGImageCreateWithRasterNoCopy(const TsGRaster &p_raster, TsGImageRef &r_image);
bool TsGImageCreateWithRasterAndRelease(const TsGRaster &p_raster, TsGImageRef &r_image);
bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGImageRef &r_image);
// Not provided: decoding belongs to the image subsystem. Both return false.
bool TsGImageCreateWithData(const void *p_bytes, size_t p_length, TsGImageRef &r_image);
bool TsGImageCreateWithFilename(const char *p_filename, TsGImageRef &r_image);
TsGImageRef TsGImageRetain(TsGImageRef p_image);
void TsGImageRelease(TsGImageRef p_image);
bool TsGImageIsValid(TsGImageRef p_image);
uint32_t TsGImageGetWidth(TsGImageRef p_image);
uint32_t TsGImageGetHeight(TsGImageRef p_image);
// 0 × 0 for a null or invalid image.
TsGSize TsGImageGetSize(TsGImageRef p_image);
bool TsGImageIsOpaque(TsGImageRef p_image);
// True when some pixel's alpha is neither 0 nor 255 (always for alpha-only images).
bool TsGImageHasPartialTransparency(TsGImageRef p_image);
// Describes the image's pixels (format 0, 1 or 3), valid while the image lives.
bool TsGImageGetRaster(TsGImageRef p_image, TsGRaster &r_raster);
// The alpha byte of an alpha-only image, else the premultiplied word.
bool TsGImageGetPixel(TsGImageRef p_image, uint32_t p_x, uint32_t p_y, uint32_t &r_pixel);

// Makes a mask from [p_info], taking ownership of its data (also on failure,
// when the format is unknown or the size negative or too large).
bool TsGMaskCreateWithInfoAndRelease(const TsGDeviceMaskInfo &p_info, TsGMaskRef &r_mask);
void TsGMaskRelease(TsGMaskRef p_mask);
// {left, top, right − left, bottom − top}; all zero for null.
TsGRectangle TsGMaskGetBounds(TsGMaskRef p_mask);

#endif
