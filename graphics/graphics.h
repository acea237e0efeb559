// The graphics library's public interface: geometry and transforms, regions,
// rasters and images, drawing contexts with their state stack, paints, paths,
// image drawing, layers with bitmap effects, and text drawing. Cairo, pixman
// and the font libraries stay behind it: no engine folder but graphics/ sees
// their headers.
//
// [SECTION] Geometry and transforms
// [SECTION] Regions
// [SECTION] Rasters and images
// [SECTION] Graphics contexts
// [SECTION] Paths
// [SECTION] Paints
// [SECTION] Path drawing
// [SECTION] Image drawing
// [SECTION] Layers and bitmap effects
// [SECTION] Text and library start-up
// The blend modes, ink combiners, compositors, blur and legacy gradients are
// in graphics-pixels.h, included here.

#ifndef TS_GRAPHICS_H
#define TS_GRAPHICS_H

#include "foundation/foundation.h"
#include "graphics/graphics-pixels.h"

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
// Every edge moved by ([p_dx], [p_dy]), stopping at the 32-bit limits.
TsGIRectangle TsGIRectangleOffset(const TsGIRectangle &p_rectangle, int32_t p_dx, int32_t p_dy);
// Every edge moved out by ([p_dx], [p_dy]), stopping at the 32-bit limits.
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

[[nodiscard]] bool TsGRegionCreate(TsGRegionRef &r_region);
void TsGRegionDestroy(TsGRegionRef p_region);
[[nodiscard]] bool TsGRegionCopy(TsGRegionRef p_region, TsGRegionRef &r_copy);
// Makes [p_region] equal to [p_source].
[[nodiscard]] bool TsGRegionSetRegion(TsGRegionRef p_region, TsGRegionRef p_source);
bool TsGRegionIsEmpty(TsGRegionRef p_region);
// The bounding rectangle; all zero for null or empty.
TsGIntegerRectangle TsGRegionGetBounds(TsGRegionRef p_region);
[[nodiscard]] bool TsGRegionSetEmpty(TsGRegionRef p_region);
[[nodiscard]] bool TsGRegionSetRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
[[nodiscard]] bool TsGRegionAddRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
[[nodiscard]] bool TsGRegionAddRegion(TsGRegionRef p_region, TsGRegionRef p_other);
[[nodiscard]] bool TsGRegionIntersectRect(TsGRegionRef p_region, const TsGIntegerRectangle &p_rectangle);
[[nodiscard]] bool TsGRegionIntersectRegion(TsGRegionRef p_region, TsGRegionRef p_other);
[[nodiscard]] bool TsGRegionTranslate(TsGRegionRef p_region, int32_t p_dx, int32_t p_dy);
// True when the pixel ([p_x], [p_y]) is in [p_region].
bool TsGRegionContainsPoint(TsGRegionRef p_region, int32_t p_x, int32_t p_y);
// Calls [p_callback] for each rectangle, bands top to bottom and left to right
// within a band; false when the callback stopped the walk.
bool TsGRegionIterate(TsGRegionRef p_region, TsGRegionIterateCallback p_callback, void *p_context);
// A new region holding [p_region] mapped through [p_transform]: rectangle by
// rectangle (rounded outward) under scale and translation, else the pixels
// whose centres the mapped outline covers.
[[nodiscard]] bool TsGRegionCopyWithTransform(TsGRegionRef p_region, const TsGAffineTransform &p_transform, TsGRegionRef &r_copy);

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
[[nodiscard]] bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGImageRef &r_image);
[[nodiscard]] bool TsGImageCreateWithRasterNoCopy(const TsGRaster &p_raster, TsGImageRef &r_image);
[[nodiscard]] bool TsGImageCreateWithRasterAndRelease(const TsGRaster &p_raster, TsGImageRef &r_image);
[[nodiscard]] bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGImageRef &r_image);
// Not provided: decoding belongs to the image subsystem. Both return false.
[[nodiscard]] bool TsGImageCreateWithData(const void *p_bytes, size_t p_length, TsGImageRef &r_image);
[[nodiscard]] bool TsGImageCreateWithFilename(const char *p_filename, TsGImageRef &r_image);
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
[[nodiscard]] bool TsGMaskCreateWithInfoAndRelease(const TsGDeviceMaskInfo &p_info, TsGMaskRef &r_mask);
void TsGMaskRelease(TsGMaskRef p_mask);
// {left, top, right − left, bottom − top}; all zero for null.
TsGRectangle TsGMaskGetBounds(TsGMaskRef p_mask);

// [SECTION] Graphics contexts

// A drawing target over a 32-bit pixel buffer, with a stack of graphics
// states and of layers. The first failed operation clears its validity, after
// which every drawing operation on it is ignored: check TsGContextIsValid.
typedef struct __TsGContext *TsGContextRef;
typedef struct __TsGPath *TsGPathRef;
typedef struct __TsGPattern *TsGPatternRef;
typedef struct __TsGDashes *TsGDashesRef;
typedef struct __TsGGradient *TsGGradientRef;

enum TsGPaintStyle : uint32_t
{
    kTsGPaintStyleSolid = 0,
    kTsGPaintStyleStippled = 1, // every other pixel, in a checkerboard
};

enum TsGFillRule : uint32_t
{
    kTsGFillRuleNonZero = 0,
    kTsGFillRuleEvenOdd = 1,
};

enum TsGJoinStyle : uint32_t
{
    kTsGJoinStyleBevel = 0,
    kTsGJoinStyleRound = 1,
    kTsGJoinStyleMiter = 2, // any other value strokes as bevel
};

enum TsGCapStyle : uint32_t
{
    kTsGCapStyleButt = 0,
    kTsGCapStyleRound = 1,
    kTsGCapStyleSquare = 2,
};

// The stroke part of a graphics state.
struct TsGStrokeAttr
{
    float width; // 0 strokes a one-pixel hairline
    TsGJoinStyle join_style;
    TsGCapStyle cap_style;
    float miter_limit;
    TsGDashesRef dashes;
};

// Makes a context over its own width × height pixels: premultiplied and
// transparent when [p_has_alpha], else opaque with unspecified content. False when
// the pixels cannot be allocated or the size is beyond 32767 a side or 2 GiB.
[[nodiscard]] bool TsGContextCreate(uint32_t p_width, uint32_t p_height, bool p_has_alpha, TsGContextRef &r_context);
// Makes a context drawing into the caller's pixels, which must outlive it;
// [p_stride] must be a multiple of 4 of at least 4 × width.
[[nodiscard]] bool TsGContextCreateWithPixels(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_pixels, bool p_has_alpha,
                                TsGContextRef &r_context);
// Makes a context drawing into the raster's pixels (an unpremultiplied
// raster is copied and premultiplied first, and the context draws into the copy).
[[nodiscard]] bool TsGContextCreateWithRaster(const TsGRaster &p_raster, TsGContextRef &r_context);
TsGContextRef TsGContextRetain(TsGContextRef p_context);
void TsGContextRelease(TsGContextRef p_context);
bool TsGContextIsValid(TsGContextRef p_context);

// Saves the transform, the clip and a copy of the state.
void TsGContextSave(TsGContextRef p_context);
// Restores what the last save saved; with nothing saved the context becomes
// invalid.
void TsGContextRestore(TsGContextRef p_context);
void TsGContextSetFlatness(TsGContextRef p_context, float p_flatness);
void TsGContextSetShouldAntialias(TsGContextRef p_context, bool p_should_antialias);
// Clamped to 0..1; applies to images drawn and to layers composited.
void TsGContextSetOpacity(TsGContextRef p_context, float p_opacity);
// Stored without a range check; a mode outside the enumeration draws as source-over.
void TsGContextSetBlendMode(TsGContextRef p_context, TsGBlendMode p_blend_mode);

// Clips; rectangles are in user space unless the name says device.
void TsGContextSetClipToRect(TsGContextRef p_context, const TsGRectangle &p_rectangle);
void TsGContextClipToRect(TsGContextRef p_context, const TsGRectangle &p_rectangle);
void TsGContextSetClipToDeviceRegion(TsGContextRef p_context, TsGRegionRef p_region);
void TsGContextClipToDeviceRegion(TsGContextRef p_context, TsGRegionRef p_region);
// [p_region] in user space: mapped through the transform unless it is the identity.
void TsGContextClipToRegion(TsGContextRef p_context, TsGRegionRef p_region);
// The device clip bounds in user space; all zero when the transform cannot be inverted.
TsGRectangle TsGContextGetClipBounds(TsGContextRef p_context);
TsGRectangle TsGContextGetDeviceClipBounds(TsGContextRef p_context);

// Each concatenates so that the new transform acts on user coordinates first.
void TsGContextConcatCTM(TsGContextRef p_context, const TsGAffineTransform &p_transform);
void TsGContextRotateCTM(TsGContextRef p_context, float p_degrees);
void TsGContextTranslateCTM(TsGContextRef p_context, float p_dx, float p_dy);
void TsGContextScaleCTM(TsGContextRef p_context, float p_sx, float p_sy);
// User space becomes the pixel grid of the current layer.
void TsGContextResetCTM(TsGContextRef p_context);
TsGAffineTransform TsGContextGetDeviceTransform(TsGContextRef p_context);

// [SECTION] Paths

// Every operation is a no-op on a null path. An adding operation on an
// immutable path makes it invalid and leaves it unchanged; so does a failed
// allocation. Angles are in degrees, 0 along the positive x axis, positive
// sweeps clockwise on the screen; closed shapes are added clockwise.
[[nodiscard]] bool TsGPathCreateMutable(TsGPathRef &r_path);
// Not provided (paths come from the operations below): returns false.
[[nodiscard]] bool TsGPathCreate(const uint8_t *p_commands, const float *p_coordinates, TsGPathRef &r_path);
TsGPathRef TsGPathRetain(TsGPathRef p_path);
void TsGPathRelease(TsGPathRef p_path);
bool TsGPathIsValid(TsGPathRef p_path);
bool TsPathIsMutable(TsGPathRef p_path);
// An immutable snapshot (an immutable source is retained and handed back).
[[nodiscard]] bool TsGPathCopy(TsGPathRef p_path, TsGPathRef &r_copy);
// As TsGPathCopy, consuming the caller's reference.
[[nodiscard]] bool TsGPathCopyAndRelease(TsGPathRef p_path, TsGPathRef &r_copy);
[[nodiscard]] bool TsGPathMutableCopy(TsGPathRef p_path, TsGPathRef &r_copy);
// As TsGPathMutableCopy; the source is released only when a copy was made.
[[nodiscard]] bool TsGPathMutableCopyAndRelease(TsGPathRef p_path, TsGPathRef &r_copy);
void TsGPathAddPath(TsGPathRef p_path, TsGPathRef p_other);
void TsGPathMoveTo(TsGPathRef p_path, const TsGPoint &p_point);
void TsGPathLineTo(TsGPathRef p_path, const TsGPoint &p_point);
void TsGPathQuadraticTo(TsGPathRef p_path, const TsGPoint &p_control, const TsGPoint &p_end);
void TsGPathCubicTo(TsGPathRef p_path, const TsGPoint &p_control1, const TsGPoint &p_control2, const TsGPoint &p_end);
void TsGPathCloseSubpath(TsGPathRef p_path);
// Adds no segment (no caller needs elliptical arcs by end point).
void TsGPathArcTo(TsGPathRef p_path, const TsGSize &p_radii, float p_rotation, bool p_large_arc, bool p_sweep, const TsGPoint &p_end);
void TsGPathAddRectangle(TsGPathRef p_path, const TsGRectangle &p_rectangle);
void TsGPathAddRoundedRectangle(TsGPathRef p_path, const TsGRectangle &p_rectangle, const TsGSize &p_radii);
// The ellipse inscribed in [p_centre] ± [p_size] / 2; the rotation is not used.
void TsGPathAddEllipse(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation);
// A new subpath along the ellipse from [p_start] sweeping [p_finish] − [p_start]
// degrees (360 or more: the whole ellipse).
void TsGPathAddArc(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
// The arc joined to the current subpath, then closed.
void TsGPathAddSector(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
// A pie slice from the centre.
void TsGPathAddSegment(TsGPathRef p_path, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
void TsGPathAddLine(TsGPathRef p_path, const TsGPoint &p_from, const TsGPoint &p_to);
void TsGPathAddPolygon(TsGPathRef p_path, const TsGPoint *p_points, uindex_t p_count);
void TsGPathAddPolyline(TsGPathRef p_path, const TsGPoint *p_points, uindex_t p_count);
// Declared for callers of the path interface; they produce no path.
[[nodiscard]] bool TsGPathThicken(TsGPathRef p_path, const TsGStrokeAttr &p_attr, TsGPathRef &r_path);
[[nodiscard]] bool TsGPathFlatten(TsGPathRef p_path, float p_flatness, TsGPathRef &r_path);
[[nodiscard]] bool TsGPathSimplify(TsGPathRef p_path, TsGPathRef &r_path);

// [SECTION] Paints

// Colour components are clamped to 0..1 and packed as ARGB; setting a colour
// drops the side's pattern and gradient.
void TsGContextSetFillRGBAColor(TsGContextRef p_context, float p_red, float p_green, float p_blue, float p_alpha);
void TsGContextSetStrokeRGBAColor(TsGContextRef p_context, float p_red, float p_green, float p_blue, float p_alpha);
// [p_transform] maps the image's pixel grid to user space; the colour's alpha
// scales the pattern. An invalid image leaves the side with its colour.
void TsGContextSetFillPattern(TsGContextRef p_context, TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter);
void TsGContextSetStrokePattern(TsGContextRef p_context, TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter);
// A legacy gradient becomes the side's paint (the colour's alpha scales it);
// with either array missing the side is left with its colour.
void TsGContextSetFillGradient(TsGContextRef p_context, TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours,
                               uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform,
                               TsGImageFilter p_filter);
void TsGContextSetStrokeGradient(TsGContextRef p_context, TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours,
                                 uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform,
                                 TsGImageFilter p_filter);
// Drops the side's pattern and gradient and stores the style.
void TsGContextSetFillPaintStyle(TsGContextRef p_context, TsGPaintStyle p_style);
void TsGContextSetStrokePaintStyle(TsGContextRef p_context, TsGPaintStyle p_style);
// Stored (clamped to 0..1) and saved with the state; colours carry transparency.
void TsGContextSetFillOpacity(TsGContextRef p_context, float p_opacity);
void TsGContextSetStrokeOpacity(TsGContextRef p_context, float p_opacity);
// Alternating on and off lengths from [p_phase]; a count of 0 strokes solid.
void TsGContextSetStrokeDashes(TsGContextRef p_context, float p_phase, const float *p_lengths, uindex_t p_count);

[[nodiscard]] bool TsGPatternCreate(TsGImageRef p_image, const TsGAffineTransform &p_transform, TsGImageFilter p_filter, TsGPatternRef &r_pattern);
TsGPatternRef TsGPatternRetain(TsGPatternRef p_pattern);
void TsGPatternRelease(TsGPatternRef p_pattern);
[[nodiscard]] bool TsGDashesCreate(float p_phase, const float *p_lengths, uindex_t p_count, TsGDashesRef &r_dashes);
TsGDashesRef TsGDashesRetain(TsGDashesRef p_dashes);
void TsGDashesRelease(TsGDashesRef p_dashes);

// [SECTION] Path drawing

// Fill rule and stroke attributes of the state, stored without range checks.
void TsGContextSetFillRule(TsGContextRef p_context, TsGFillRule p_rule);
void TsGContextSetStrokeWidth(TsGContextRef p_context, float p_width);
void TsGContextSetStrokeMiterLimit(TsGContextRef p_context, float p_limit);
void TsGContextSetStrokeJoinStyle(TsGContextRef p_context, TsGJoinStyle p_style);
void TsGContextSetStrokeCapStyle(TsGContextRef p_context, TsGCapStyle p_style);

// Starts the current path; with one already open the context becomes invalid.
void TsGContextBeginPath(TsGContextRef p_context);
// Each creates the current path when there is none and applies the path
// operation of the same name to it.
void TsGContextMoveTo(TsGContextRef p_context, const TsGPoint &p_point);
void TsGContextLineTo(TsGContextRef p_context, const TsGPoint &p_point);
void TsGContextQuadraticTo(TsGContextRef p_context, const TsGPoint &p_control, const TsGPoint &p_end);
void TsGContextCubicTo(TsGContextRef p_context, const TsGPoint &p_control1, const TsGPoint &p_control2, const TsGPoint &p_end);
void TsGContextArcTo(TsGContextRef p_context, const TsGSize &p_radii, float p_rotation, bool p_large_arc, bool p_sweep, const TsGPoint &p_end);
void TsGContextCloseSubpath(TsGContextRef p_context);
void TsGContextAddRectangle(TsGContextRef p_context, const TsGRectangle &p_rectangle);
void TsGContextAddRoundedRectangle(TsGContextRef p_context, const TsGRectangle &p_rectangle, const TsGSize &p_radii);
void TsGContextAddEllipse(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation);
void TsGContextAddArc(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
void TsGContextAddSector(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
void TsGContextAddSegment(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish);
void TsGContextAddLine(TsGContextRef p_context, const TsGPoint &p_from, const TsGPoint &p_to);
void TsGContextAddPolygon(TsGContextRef p_context, const TsGPoint *p_points, uindex_t p_count);
void TsGContextAddPolyline(TsGContextRef p_context, const TsGPoint *p_points, uindex_t p_count);
void TsGContextAddPath(TsGContextRef p_context, TsGPathRef p_path);
// A quarter-unit square whose top-left corner is [p_point].
void TsGContextAddDot(TsGContextRef p_context, const TsGPoint &p_point);
// An immutable copy of the current path; with none the context becomes invalid.
void TsGContextCopyPath(TsGContextRef p_context, TsGPathRef &r_path);
// Path thickening, flattening and simplifying are not provided: each leaves
// the context invalid.
void TsGContextThicken(TsGContextRef p_context);
void TsGContextFlatten(TsGContextRef p_context);
void TsGContextSimplify(TsGContextRef p_context);

// Each draws the current path and ends it; a paint that cannot be made
// invalidates the context and keeps the path. Nothing happens without a path.
void TsGContextFill(TsGContextRef p_context);
void TsGContextStroke(TsGContextRef p_context);
void TsGContextFillAndStroke(TsGContextRef p_context);
// Intersects the clip with the current path and ends it.
void TsGContextClip(TsGContextRef p_context);

// [SECTION] Image drawing

// Draws the whole image into [p_destination] (user space). An alpha-only
// image is a mask coloured by the fill paint; others are drawn at the
// state's opacity. Pixel-aligned draws are never resampled.
void TsGContextDrawImage(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_destination, TsGImageFilter p_filter);
// The encoded bytes an image was decoded from, offered beside its pixels.
enum TsGImageEncoding : uint32_t
{
    kTsGImageEncodingNone = 0,
    kTsGImageEncodingJPEG = 1,
    kTsGImageEncodingPNG = 2,
};
// As TsGContextDrawImage; on a PDF page a JPEG image whose [p_data] decodes
// to the image's size is written as those bytes rather than as re-encoded
// pixels. Other contexts and encodings draw the pixels alone.
void TsGContextDrawEncodedImage(TsGContextRef p_context, TsGImageRef p_image, TsGImageEncoding p_encoding, const void *p_data,
                                uint32_t p_size, const TsGRectangle &p_destination, TsGImageFilter p_filter);
// Draws [p_source] (image pixels) of the image into [p_destination].
void TsGContextDrawRectOfImage(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_source,
                               const TsGRectangle &p_destination, TsGImageFilter p_filter);
// Nine-part scaling: the corners outside [p_centre] keep their size, the
// edges stretch one way, the centre both.
void TsGContextDrawImageWithCenter(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_centre,
                                   const TsGRectangle &p_destination, TsGImageFilter p_filter);
// Draws the raster's pixels (by reference; an unpremultiplied raster is copied).
void TsGContextDrawPixels(TsGContextRef p_context, const TsGRaster &p_raster, const TsGRectangle &p_destination, TsGImageFilter p_filter);
// Draws the mask in device pixels moved by ([p_dx], [p_dy]) with the state's
// fill colour and blend mode.
void TsGContextDrawDeviceMask(TsGContextRef p_context, TsGMaskRef p_mask, int32_t p_dx, int32_t p_dy);
// An image sharing the pixels of the current layer: later drawing shows in
// it, and the layer must outlive it.
[[nodiscard]] bool TsGContextCopyImage(TsGContextRef p_context, TsGImageRef &r_image);

// Paints [raster] (32-bit, premultiplied or opaque) with its top left at
// ([x], [y]) onto [cairo_context], a Cairo drawing context another library
// made (the GTK platform's window drawing), source over, leaving the
// context's state as it was. False when the raster is not 32-bit or the
// surface cannot be made.
[[nodiscard]] bool TsGRasterPaintToNativeContext(void *p_cairo_context, const TsGRaster &p_raster, int32_t p_x, int32_t p_y);

// [SECTION] Layers and bitmap effects

enum TsGBitmapEffectsFlags : uint8_t
{
    kTsGBitmapEffectsColorOverlay = 0x01,
    kTsGBitmapEffectsInnerGlow = 0x02,
    kTsGBitmapEffectsInnerShadow = 0x04,
    kTsGBitmapEffectsOuterGlow = 0x08,
    kTsGBitmapEffectsDropShadow = 0x10,
};

// Sizes and offsets are in user space of the layer below; spread is the part
// of the size (0..1) that widens the shape before the blur; the colour's
// alpha is the effect's opacity.
struct TsGColorOverlayEffect
{
    uint32_t colour;
    TsGBlendMode blend_mode;
};
struct TsGInnerGlowEffect
{
    uint32_t colour;
    TsGBlendMode blend_mode;
    float size;
    float spread;
    bool inverted; // the glow comes from the edges rather than the centre
};
struct TsGShadowEffect
{
    uint32_t colour;
    TsGBlendMode blend_mode;
    float size;
    float spread;
    float x_offset, y_offset;
    bool knockout; // drop shadows only: not drawn where the content covers
};
struct TsGOuterGlowEffect
{
    uint32_t colour;
    TsGBlendMode blend_mode;
    float size;
    float spread;
    bool inverted; // not used
};
struct TsGBitmapEffects
{
    uint8_t flags; // TsGBitmapEffectsFlags present
    TsGColorOverlayEffect color_overlay;
    TsGInnerGlowEffect inner_glow;
    TsGShadowEffect inner_shadow;
    TsGOuterGlowEffect outer_glow;
    TsGShadowEffect drop_shadow;
};

// How a blurred mask combines with the unblurred one.
enum TsGBlurType : uint32_t
{
    kTsGBlurTypeNormal = 0,
    kTsGBlurTypeInside = 1,         // kept where the shape is, weighted by it
    kTsGBlurTypeInvertedInside = 2, // the shape minus the blur
    kTsGBlurTypeKnockout = 3,       // the blur minus the shape
};

// Begins a layer; with no need for one, at opacity 1 and source-over, or
// with an empty clip, it only counts. Every begin is matched by one end.
void TsGContextBegin(TsGContextRef p_context, bool p_need_layer);
// Begins a layer holding what will be drawn in [p_bounds] (user space),
// composited with [p_effects] at its end.
void TsGContextBeginWithEffects(TsGContextRef p_context, const TsGRectangle &p_bounds, const TsGBitmapEffects &p_effects);
// Ends the innermost begin, compositing its layer with the opacity and blend
// mode that were current at the begin.
void TsGContextEnd(TsGContextRef p_context);

// [SECTION] PDF documents

// A PDF document written page by page to an open file: each page is a
// context whose fills, strokes, text and images stay vector operations and
// embedded images in the file.
typedef struct __TsGPdfDocument *TsGPdfDocumentRef;

// Starts a document writing to the open descriptor [p_fd] (borrowed: the
// caller closes it after TsGPdfDocumentFinish). False when none can be made.
[[nodiscard]] bool TsGPdfDocumentCreate(int p_fd, TsGPdfDocumentRef &r_document);
// Sets the document's title (UTF-8).
void TsGPdfDocumentSetTitle(TsGPdfDocumentRef p_document, const char *p_title);
// Sets the information entry [p_key] ("title", "author", "subject",
// "keywords" or "creator", in any case) to [p_value] (UTF-8); other keys are
// not entries of the document and are ignored.
void TsGPdfDocumentSetMetadata(TsGPdfDocumentRef p_document, const char *p_key, const char *p_value);
// Begins a page of [p_width] by [p_height] points and gives out its context
// (borrowed: valid until TsGPdfDocumentEndPage), whose user space is the
// page's points from its top left. False when the page cannot begin.
[[nodiscard]] bool TsGPdfDocumentBeginPage(TsGPdfDocumentRef p_document, double p_width, double p_height, TsGContextRef &r_context);
// Emits the open page. False when writing has failed.
bool TsGPdfDocumentEndPage(TsGPdfDocumentRef p_document);
// A named destination at ([p_x], [p_y]) of the open page.
bool TsGPdfDocumentAddAnchor(TsGPdfDocumentRef p_document, const char *p_name, double p_x, double p_y);
// A link over [p_area] of the open page to the named destination
// [p_target] ([p_is_uri] false) or to the URI [p_target].
bool TsGPdfDocumentAddLink(TsGPdfDocumentRef p_document, const TsGRectangle &p_area, const char *p_target, bool p_is_uri);
// An outline entry titled [p_title] (UTF-8) pointing at ([p_x], [p_y]) of
// the open page, nested [p_depth] levels below the last entry of each
// shallower level, shown closed when [p_closed].
bool TsGPdfDocumentAddBookmark(TsGPdfDocumentRef p_document, const char *p_title, double p_x, double p_y, uint32_t p_depth,
                               bool p_closed);
// Begins a group on the page context [p_context], composited as one when
// it ends (a transparency group of the file); false, beginning nothing, for
// a context that is no PDF page.
bool TsGContextBeginPageGroup(TsGContextRef p_context);
// Ends the innermost page group, painting it at [p_opacity] (0 to 1).
void TsGContextEndPageGroup(TsGContextRef p_context, float p_opacity);
// Completes the file (an open page is emitted first). False when any write
// failed.
[[nodiscard]] bool TsGPdfDocumentFinish(TsGPdfDocumentRef p_document);
// Frees the document; one not finished leaves its file incomplete.
void TsGPdfDocumentDestroy(TsGPdfDocumentRef p_document);

// [SECTION] Text and library start-up

// A font face at a size, found by fontconfig and shaped by HarfBuzz. Each
// font has an id of its own for its whole life; releasing the last
// reference drops its measurements from the measure cache.
typedef struct __TsGPlatformFont *TsGPlatformFontRef;

// Finds the best face for [p_family] (UTF-8) in the given style at [p_size]
// points; false when no face can be loaded or the size is not a positive
// number below 32768.
[[nodiscard]] bool TsGPlatformFontCreate(const char *p_family, bool p_bold, bool p_italic, float p_size, TsGPlatformFontRef &r_font);
TsGPlatformFontRef TsGPlatformFontRetain(TsGPlatformFontRef p_font);
void TsGPlatformFontRelease(TsGPlatformFontRef p_font);
// The font's ascent and descent (both positive, in points) and its line gap.
void TsGPlatformFontGetMetrics(TsGPlatformFontRef p_font, float &r_ascent, float &r_descent, float &r_leading);
// The font file (a native path, valid while the font lives) and the face
// within it whose glyph numbers the font's layouts use; false when unknown.
bool TsGPlatformFontGetFile(TsGPlatformFontRef p_font, const char *&r_file, uint32_t &r_face_index);

// One glyph of a laid-out line: its number in the font and its origin from
// the line's origin, in points.
struct TsGTextRunGlyph
{
    uint32_t glyph;
    double x, y;
};

// One run of a laid-out line: its units within the caller's text, for each
// unit the index among the run's glyphs of the first glyph of the cluster it
// belongs to, and the run's glyphs. Valid only during the callback.
struct TsGTextRun
{
    const uint16_t *chars;
    const uint16_t *clusters;
    uint32_t char_count;
    const TsGTextRunGlyph *glyphs;
    uint32_t glyph_count;
};
typedef bool (*TsGTextRunCallback)(void *p_context, const TsGTextRun &p_run);
// Lays [p_count] UTF-16 units out in one line in [p_font], as they are drawn,
// and calls [p_callback] once per run of one direction, in visual order (its
// answer is not looked at). False when the text could not be shaped; an
// empty text or no font calls nothing and answers true.
bool TsGPlatformFontLayout(TsGPlatformFontRef p_font, const uint16_t *p_units, uindex_t p_count, TsGTextRunCallback p_callback,
                           void *p_context);

// A font as the text layer passes it; size, fixed advance and flag only
// distinguish cached measurements.
struct TsGFont
{
    TsGPlatformFontRef font;
    uint16_t size;
    uint16_t fixed_advance; // the common advance of a monospaced font, else 0
    int32_t ascent;
    int32_t descent;
    uint8_t flag;
};

// The width in points of [p_length] bytes of UTF-16 text (length / 2 code
// units) in [p_font]; cached by text, font and the transform's a and d.
// [p_context] is not used and may be null.
float TsGContextMeasurePlatformText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGFont &p_font,
                                    const TsGAffineTransform &p_transform);
// The same measurement without the cache.
float __TsGContextMeasurePlatformText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGFont &p_font,
                                      const TsGAffineTransform &p_transform);
// Draws the text with its baseline starting at [p_location] (user space) in
// the state's fill colour. Characters are ordered by their bidirectional
// levels whatever [p_rtl] says.
void TsGContextDrawPlatformText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGPoint &p_location,
                                const TsGFont &p_font, bool p_rtl);
// Draws [p_count] texts of UTF-16 units one after another, [p_lengths] units
// each, from [p_location]: every text is shaped and drawn as
// TsGContextDrawPlatformText draws it alone, the pen moving on by its
// width; the texts go into as few masks as keep the pixels the same.
// [p_rtl] tells that the texts are right-to-left chunks of one run given
// from its visual left.
void TsGContextDrawPlatformTextChunks(TsGContextRef p_context, const uint16_t *p_units, const uindex_t *p_lengths, uindex_t p_count,
                                      const TsGPoint &p_location, const TsGFont &p_font, bool p_rtl);
// UTF-8 text drawn and measured at [p_size] in [p_typeface] (the transform applies).
void TsGContextDrawText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGPoint &p_location, float p_size,
                        TsGPlatformFontRef p_typeface);
float TsGContextMeasureText(TsGContextRef p_context, const void *p_text, uindex_t p_length, float p_size, TsGPlatformFontRef p_typeface);

// Adds the font file at the native path [p_path] (UTF-8) to the fonts of
// this process; false when it is no font file fontconfig can read.
[[nodiscard]] bool TsGFontListAddFile(const char *p_path);
// Removes every font file TsGFontListAddFile added.
void TsGFontListClearFiles();
// The installed font families' names, each passed to [p_add] once, in
// order; false when fontconfig cannot list them.
[[nodiscard]] bool TsGFontListEnumerateFamilies(void (*p_add)(void *p_context, const char *p_name), void *p_context);
// Which faces beside the plain one family [p_family] has; false when it has
// none at all.
[[nodiscard]] bool TsGFontListGetFaces(const char *p_family, bool &r_bold, bool &r_italic, bool &r_bold_italic);
// The advance of the UTF-8 [p_text] in [p_family]'s best face at [p_size]
// points, with the face's ascent and descent; false when no face loads.
bool TsGMeasureTextInFamily(const char *p_text, const char *p_family, uint32_t p_size, bool p_bold, bool p_italic,
                            double &r_width, double &r_ascent, double &r_descent);

// Starts the library: the font services, then the measure cache, then the
// blend-mode table. Called once before anything is drawn.
[[nodiscard]] bool TsGraphicsInitialize();
void TsGraphicsFinalize();
// Empties the measure cache.
void TsGraphicsCompact();

#endif
