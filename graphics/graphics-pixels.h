// Pixel-level half of the graphics library: the integer ink combiners, the
// blend-mode enumeration and how each mode is applied, the row compositors
// that lay tile pixels into a surface, mask blur and spread, and the colour
// matrices. Nothing here includes Cairo or pixman; graphics.h includes it.
#ifndef TS_GRAPHICS_PIXELS_H
#define TS_GRAPHICS_PIXELS_H

#include <cstddef>
#include <cstdint>

// [SECTION] Ink pixel operations

// Pixels are 32-bit premultiplied words: alpha in bits 24 to 31, three colour
// channels in bits 0 to 23. The 48 pixel operations that carry out the inks.
enum TsGPixelOperation : int32_t
{
    kTsGPixelOperationClear = 0,
    kTsGPixelOperationSrcAnd = 1,
    kTsGPixelOperationSrcAndReverse = 2,
    kTsGPixelOperationSrcCopy = 3, // no arithmetic of its own: blendSrcOver
    kTsGPixelOperationNotSrcAnd = 4,
    kTsGPixelOperationNoop = 5,
    kTsGPixelOperationSrcXor = 6,
    kTsGPixelOperationSrcOr = 7,
    kTsGPixelOperationNotSrcAndReverse = 8,
    kTsGPixelOperationNotSrcXor = 9,
    kTsGPixelOperationReverse = 10,
    kTsGPixelOperationSrcOrReverse = 11,
    kTsGPixelOperationNotSrcCopy = 12,
    kTsGPixelOperationNotSrcOr = 13,
    kTsGPixelOperationNotSrcOrReverse = 14,
    kTsGPixelOperationSet = 15,
    kTsGPixelOperationBlend = 16,
    kTsGPixelOperationAddPin = 17,
    kTsGPixelOperationAddOver = 18,
    kTsGPixelOperationSubPin = 19,
    kTsGPixelOperationTransparent = 20,
    kTsGPixelOperationAddMax = 21,
    kTsGPixelOperationSubOver = 22,
    kTsGPixelOperationAdMin = 23,
    kTsGPixelOperationBlendClear = 24,
    kTsGPixelOperationBlendSrc = 25,
    kTsGPixelOperationBlendDst = 26,
    kTsGPixelOperationBlendSrcOver = 27,
    kTsGPixelOperationBlendDstOver = 28,
    kTsGPixelOperationBlendSrcIn = 29,
    kTsGPixelOperationBlendDstIn = 30,
    kTsGPixelOperationBlendSrcOut = 31,
    kTsGPixelOperationBlendDstOut = 32,
    kTsGPixelOperationBlendSrcAtop = 33,
    kTsGPixelOperationBlendDstAtop = 34,
    kTsGPixelOperationBlendXor = 35,
    kTsGPixelOperationBlendPlus = 36,
    kTsGPixelOperationBlendMultiply = 37,
    kTsGPixelOperationBlendScreen = 38,
    kTsGPixelOperationBlendOverlay = 39,
    kTsGPixelOperationBlendDarken = 40,
    kTsGPixelOperationBlendLighten = 41,
    kTsGPixelOperationBlendDodge = 42,
    kTsGPixelOperationBlendBurn = 43,
    kTsGPixelOperationBlendHardLight = 44,
    kTsGPixelOperationBlendSoftLight = 45,
    kTsGPixelOperationBlendDifference = 46,
    kTsGPixelOperationBlendExclusion = 47,
};
enum { kTsGPixelOperationCount = 48 };

// A per-pixel combiner: returns the new destination pixel from the
// destination [p_dst] and the source [p_src], in that order. Pure.
typedef uint32_t (*TsGPixelCombiner)(uint32_t p_dst, uint32_t p_src);

// The combiner of [p_operation] with destination alpha; operation 3 gives
// the blendSrcOver combiner, and anything outside 0 to 47 gives null.
TsGPixelCombiner TsGPixelCombinerGet(int32_t p_operation);
// The combiner of [p_operation] for an opaque destination whose alpha byte
// carries no meaning; the same numbering as above.
TsGPixelCombiner TsGPixelCombinerGetNoDestinationAlpha(int32_t p_operation);

// Combines [p_src] into [p_dst] under [p_operation] with destination alpha;
// an operation outside 0 to 47 composites source-over.
uint32_t TsGPixelCombine(int32_t p_operation, uint32_t p_dst, uint32_t p_src);
// The same for an opaque destination.
uint32_t TsGPixelCombineNoDestinationAlpha(int32_t p_operation, uint32_t p_dst, uint32_t p_src);

// [SECTION] Blend modes

enum TsGBlendMode : int32_t
{
    kTsGBlendModeClear = 0,
    kTsGBlendModeCopy = 1,
    kTsGBlendModeSourceOver = 2,
    kTsGBlendModeSourceIn = 3,
    kTsGBlendModeSourceOut = 4,
    kTsGBlendModeSourceAtop = 5,
    kTsGBlendModeDestinationOver = 6,
    kTsGBlendModeDestinationIn = 7,
    kTsGBlendModeDestinationOut = 8,
    kTsGBlendModeDestinationAtop = 9,
    kTsGBlendModeXor = 10,
    kTsGBlendModePlusDarker = 11,
    kTsGBlendModePlusLighter = 12,
    kTsGBlendModeMultiply = 13,
    kTsGBlendModeScreen = 14,
    kTsGBlendModeOverlay = 15,
    kTsGBlendModeDarken = 16,
    kTsGBlendModeLighten = 17,
    kTsGBlendModeColorDodge = 18,
    kTsGBlendModeColorBurn = 19,
    kTsGBlendModeSoftLight = 20,
    kTsGBlendModeHardLight = 21,
    kTsGBlendModeDifference = 22,
    kTsGBlendModeExclusion = 23,
    kTsGBlendModeHue = 24,
    kTsGBlendModeSaturation = 25,
    kTsGBlendModeColor = 26,
    kTsGBlendModeLuminosity = 27,
    kTsGBlendModeLegacyClear = 28,
    kTsGBlendModeLegacyAnd = 29,
    kTsGBlendModeLegacyAndReverse = 30,
    kTsGBlendModeLegacyCopy = 31,
    kTsGBlendModeLegacyAndInverted = 32,
    kTsGBlendModeLegacyNoop = 33,
    kTsGBlendModeLegacyXor = 34,
    kTsGBlendModeLegacyOr = 35,
    kTsGBlendModeLegacyNor = 36,
    kTsGBlendModeLegacyEquiv = 37,
    kTsGBlendModeLegacyInvert = 38,
    kTsGBlendModeLegacyOrReverse = 39,
    kTsGBlendModeLegacyCopyInverted = 40,
    kTsGBlendModeLegacyOrInverted = 41,
    kTsGBlendModeLegacyNand = 42,
    kTsGBlendModeLegacySet = 43,
    kTsGBlendModeLegacyBlend = 44,
    kTsGBlendModeLegacyAddPin = 45,
    kTsGBlendModeLegacyAddOver = 46,
    kTsGBlendModeLegacySubPin = 47,
    kTsGBlendModeLegacyTransparent = 48,
    kTsGBlendModeLegacyAddMax = 49,
    kTsGBlendModeLegacySubOver = 50,
    kTsGBlendModeLegacyAdMin = 51,
    kTsGBlendModeLegacyBlendSrc = 52,
    kTsGBlendModeLegacyBlendDst = 53,
};
enum { kTsGBlendModeCount = 54 };

// How a context applies a blend mode. Cairo's operator is used where it gives
// the mode's result and stays bounded by the shape's coverage; otherwise the
// pixel operation's combiner runs over the pixels, mixed with the old pixel
// by coverage (TsGTransferModeComposite below).
enum TsGTransferKind : int32_t
{
    kTsGTransferKindCairoOperator = 0,
    kTsGTransferKindCombiner = 1,
};
struct TsGTransferMode
{
    TsGTransferKind kind;
    int32_t cairo_operator; // a cairo_operator_t value, for the Cairo kind
    int32_t operation;      // a TsGPixelOperation, for the combiner kind
};

// Builds the table of transfer modes; called once by library start-up. On
// allocation failure the table stays absent and every mode draws source-over.
[[nodiscard]] bool TsGBlendModesInitialize(void);
// Releases the table; safe when it is absent.
void TsGBlendModesFinalize(void);
// Fills [r_mode] with how [p_mode] is applied and returns true; returns false
// (the caller draws source-over) when the table is absent, the mode lies
// outside 0 to 53, or the mode has no entry (11, 24 to 27).
bool TsGBlendModeToTransferMode(TsGBlendMode p_mode, TsGTransferMode &r_mode);
// The pixel operation a legacy transfer mode made for [p_mode] carries:
// blendSrcOver for any mode outside 0 to 53.
int32_t TsGBlendModeGetPixelOperation(TsGBlendMode p_mode);
// The blend mode of ink [p_ink] (0 to 49); source-over for any other ink.
TsGBlendMode TsGBlendModeFromInk(uint32_t p_ink);

// Combines [p_width] x [p_height] premultiplied source pixels into the
// destination under [p_operation]'s combiner (with destination alpha), each
// result mixed with the old pixel by the coverage byte of [p_mask] (null:
// full coverage); a pixel with coverage 0 is left alone. Strides in bytes.
void TsGTransferModeComposite(int32_t p_operation, uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, int32_t p_src_stride, const uint8_t *p_mask, int32_t p_mask_stride, uint32_t p_width, uint32_t p_height);

// [SECTION] Surface compositors

// Combines a [p_width] x [p_height] block of source pixels into the
// destination under one ink at [p_opacity] (255 opaque). [p_dst_stride] is in
// bytes and may be negative; [p_src_stride] is in bytes.
typedef void (*TsGSurfaceCombiner)(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity);

// Row compositors indexed by ink 0 to 49: with destination alpha, and for an
// opaque destination (the one the tile compositor uses).
extern const TsGSurfaceCombiner s_surface_combiners[50];
extern const TsGSurfaceCombiner s_surface_combiners_nda[50];

// Source-over fast path (inks 3 and 29 of both tables): the opacity scales
// the source; source words of 0 leave the destination alone.
void surface_combine_blendSrcOver(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity);
// Source-over of straight (not premultiplied) source colour.
void surface_combine_blendSrcOver_masked(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity);
// Copies opaque source colour, mixed with the destination below opacity 255.
void surface_combine_blendSrcOver_solid(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity);

// [SECTION] Mask blur and spread

// An 8-bit coverage mask: bounds in device pixels, [image] owned by whoever
// made it, allocated with the foundation's memory functions.
struct TsGBlurMask
{
    uint8_t *image; // null for a mask of bounds only
    int32_t left, top, right, bottom;
    uint32_t row_bytes;
};

// Spreads [p_src] by [p_x_spread] and [p_y_spread] (fractions 0 to 1 of the
// sizes) and blurs it by [p_x_size] and [p_y_size] (device pixels; negative
// sizes count as their absolute values). [r_out] gets the grown bounds and,
// when the source has an image, a new image the caller frees with
// TsMemoryDeallocate. False when the result is empty, too large or memory
// runs out; [r_out] then holds no image.
bool TsGBlurBox(const TsGBlurMask &p_src, float p_x_size, float p_y_size, float p_x_spread, float p_y_spread, TsGBlurMask &r_out);

// One box-blur pass over [p_height] rows of [p_width] bytes: windows of
// [p_left] + [p_right] + 1 pixels; [p_dst] gets rows of the returned width
// (width + 2 x max radius), transposed (column-major) when [p_transpose].
uint32_t boxBlur(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_left, uint32_t p_right, uint32_t p_width, uint32_t p_height, bool p_transpose);

// A box pass that blends radius [p_radius] with radius - 1 by
// [p_outer_weight] (0 to 254, the weight of the wider window), for a blur
// radius with a fractional part. The blur itself uses whole radii only.
uint32_t boxBlurInterp(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_radius, uint32_t p_width, uint32_t p_height, bool p_transpose, uint32_t p_outer_weight);

// Elliptical dilation of [p_w] x [p_h] bytes (rows [p_src_stride] apart)
// into [p_dst] of (w + 2rx) x (h + 2ry) bytes, fully on or off; radii at most
// 254. When one radius is 0 the shape spreads along the other axis only.
// False (the destination cleared) when memory runs out.
bool dilateDistanceXY(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_rx, uint32_t p_ry, uint32_t p_w, uint32_t p_h, uint32_t &r_width, uint32_t &r_height);

// [SECTION] Colour matrices

struct TsColorVector2
{
    float x, y;
};
struct TsColorVector3
{
    float x, y, z;
};
// Row by row: m[r][c]; applied to a vector v it gives M·v.
struct TsColorMatrix3x3
{
    float m[3][3];
};

TsColorVector3 TsColorVector3ScalarMultiply(TsColorVector3 p_vector, float p_factor);
// Fills [x_matrix] from nine values given column by column (m00, m10, m20,
// m01, ...) and returns it.
TsColorMatrix3x3 &TsColorMatrix3x3Set(TsColorMatrix3x3 &x_matrix, float p_m00, float p_m10, float p_m20, float p_m01, float p_m11, float p_m21, float p_m02, float p_m12, float p_m22);
void TsColorMatrix3x3Copy(const TsColorMatrix3x3 &p_src, TsColorMatrix3x3 &r_dst);
// False when the determinant is exactly 0 ([r_inverse] unchanged).
bool TsColorMatrix3x3Inverse(const TsColorMatrix3x3 &p_matrix, TsColorMatrix3x3 &r_inverse);
TsColorVector3 TsColorMatrix3x3MultiplyVector(const TsColorMatrix3x3 &p_matrix, TsColorVector3 p_vector);
// The matrix from linear RGB to CIE XYZ of the colour space with the given
// white point and primaries (chromaticities), and the white point's XYZ at
// luminance 1. False, outputs unchanged, when the primaries are collinear.
bool TsColorTransformLinearRGBToXYZ(TsColorVector2 p_white, TsColorVector2 p_red, TsColorVector2 p_green, TsColorVector2 p_blue, TsColorVector3 &r_white, TsColorMatrix3x3 &r_matrix);

// [SECTION] Legacy gradient fills

// Geometry comes from graphics.h, which includes this header.
struct TsGAffineTransform;
struct TsGRectangle;
enum TsGImageFilter : uint32_t;

typedef struct __TsGGradient *TsGGradientRef;

enum TsGGradientFunction : int32_t
{
    kTsGGradientFunctionLinear = 0,
    kTsGGradientFunctionRadial = 1,
    kTsGGradientFunctionConical = 2,
    kTsGGradientFunctionDiamond = 3,
    kTsGGradientFunctionSpiral = 4,
    kTsGGradientFunctionXY = 5,
    kTsGGradientFunctionSqrtXY = 6,
};

// Makes a gradient (reference count 1) of [p_count] stops: offsets 0 to 1 in
// ascending order and straight (not premultiplied) colours, both copied;
// [p_transform] maps gradient space, where one unit is the whole ramp, to
// user space; [p_filter] 0 takes one sample a pixel, 1 to 3 average four.
[[nodiscard]] bool TsGGradientCreate(TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours, uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform, TsGImageFilter p_filter, TsGGradientRef &r_gradient);
TsGGradientRef TsGGradientRetain(TsGGradientRef p_gradient);
// Drops a reference; the last frees the gradient. Null is ignored.
void TsGGradientRelease(TsGGradientRef p_gradient);

// One ramp entry: offset 0 to 65535, the colour twice, and the step scale
// 0xff000000 / (next offset - offset).
struct TsGradientFillStop
{
    uint32_t offset;
    uint32_t colour;
    uint32_t second_colour;
    uint32_t scale;
};

// A span combiner: fills pixels [fx, tx) of the current row (bits, stride in
// pixels) mixing by 8-bit coverage.
struct TsCombiner
{
    void (*begin)(TsCombiner *self, int32_t y);
    void (*advance)(TsCombiner *self, int32_t dy);
    // Mixes pixels [fx, tx) by one coverage byte (gradients leave it null).
    void (*blend)(TsCombiner *self, int32_t fx, int32_t tx, uint8_t coverage);
    void (*combine)(TsCombiner *self, int32_t fx, int32_t tx, const uint8_t *mask);
    void (*end)(TsCombiner *self);
    uint32_t *bits;
    int32_t stride;
};

struct TsGradientCombiner
{
    TsCombiner base;
    TsGradientFillStop *ramp; // owned
    uint32_t ramp_length;
    int16_t origin_x, origin_y;
    uint8_t mirror;
    uint32_t repeat;
    uint8_t wrap;
    int32_t u_step_per_pixel, u_step_per_row, row_u;
    int32_t v_step_per_pixel, v_step_per_row, row_v;
    uint32_t sample_row_length; // bilinear only
    uint32_t *sample_buffer;    // bilinear only, owned
    uint32_t span_capacity;     // the widest span a combine call fills at once
    int32_t kind;
};

// A combiner for [p_gradient] under the device-space transform
// [p_device_transform] (the gradient's own, already mapped), over device
// area [p_rect] (its top is the first row), for spans of at most
// [p_span_capacity] pixels a call (wider ones are taken in pieces). Null
// when the function, filter or ramp is unusable or memory runs out.
TsGradientCombiner *TsGradientFillCreateCombiner(TsGGradientRef p_gradient, const TsGAffineTransform &p_device_transform, const TsGRectangle &p_rect, uint32_t p_span_capacity);
// Frees the combiner, its ramp and its sample buffer; null is ignored.
void TsGradientFillDestroyCombiner(TsGradientCombiner *p_combiner);

// The shader a paint carries for one draw of a gradient.
typedef struct TsGLegacyGradientShader *TsGLegacyGradientShaderRef;

// Retains [p_gradient] and keeps [p_clip] (user space) as the area to shade.
bool TsGGradientToShader(TsGGradientRef p_gradient, const TsGRectangle &p_clip, TsGLegacyGradientShaderRef &r_shader);
// Prepares a draw under the user-to-device transform [p_matrix], whose spans
// lie within a device clip [p_device_clip_width] pixels wide. The gradient
// record is not changed. False when the shader cannot draw.
bool TsGLegacyGradientShaderSetContext(TsGLegacyGradientShaderRef p_shader, const TsGAffineTransform &p_matrix, uint32_t p_device_clip_width);
// Writes [p_count] premultiplied pixels for device pixels [p_x] onward of
// row [p_y] into [r_pixels]; leaves them untouched before a successful
// set-context.
void TsGLegacyGradientShaderShadeSpan(TsGLegacyGradientShaderRef p_shader, int32_t p_x, int32_t p_y, uint32_t *r_pixels, uint32_t p_count);
void TsGLegacyGradientShaderRelease(TsGLegacyGradientShaderRef p_shader);

// Shades the device pixels [p_x, p_x + p_width) x [p_y, p_y + p_height) of
// [p_gradient] drawn through [p_matrix] into [r_pixels] (rows
// [p_stride] bytes apart), premultiplied: what a paint needs as a source
// surface. False (nothing written) when the gradient cannot draw.
bool TsGGradientShadePixels(TsGGradientRef p_gradient, const TsGAffineTransform &p_matrix, int32_t p_x, int32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t *r_pixels, int32_t p_stride);

#endif
