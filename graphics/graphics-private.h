// Private to the graphics library: the record layouts behind its handles and
// the helpers its files share, including the conversions to and from Cairo's
// records. Other engine folders include graphics.h only.
//
// [SECTION] Numbers and Cairo conversions
// [SECTION] Regions
// [SECTION] Bitmaps, images and masks
// [SECTION] Paths
// [SECTION] Canvases: the transform and clip log of one layer
// [SECTION] Contexts, states and layers
// [SECTION] Drawing through Cairo
// [SECTION] Text measure cache

#ifndef TS_GRAPHICS_PRIVATE_H
#define TS_GRAPHICS_PRIVATE_H

#include "graphics/graphics.h"
// Cairo, pixman and the font libraries, called through their tables.
#include "graphics/graphics-libraries.h"

// [SECTION] Numbers and Cairo conversions

// Truncates [p_value] toward zero, saturating at the 32-bit limits (NaN gives 0).
int32_t TsGFloatToInt32(double p_value);

// Writes [p_transform] into a Cairo matrix (xx = a, yx = b, xy = c, yy = d, x0 = tx, y0 = ty).
void TsGAffineTransformToCairoMatrix(const TsGAffineTransform &p_transform, cairo_matrix_t &r_matrix);
// Reads the six entries of a Cairo matrix into a transform.
void TsGAffineTransformFromCairoMatrix(const cairo_matrix_t &p_matrix, TsGAffineTransform &r_transform);



// [SECTION] Regions

// The largest width or height of any pixel surface the library makes (Cairo's
// own limit for image surfaces).
constexpr uint32_t kTsGMaximumSurfaceDimension = 32767;

// The most pixels a path is rasterised over to make a region.
constexpr uint64_t kTsGMaximumRasterisedRegionArea = uint64_t(1) << 26;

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
[[nodiscard]] bool TsGRegionSetFromMask(TsGRegionRef p_region, const uint8_t *p_mask, size_t p_stride, int32_t p_width, int32_t p_height,
                          int32_t p_left, int32_t p_top);
// Makes [p_region] the pixels inside [p_clip] whose centres the emitted path
// covers under [p_rule].
[[nodiscard]] bool TsGRegionSetFromPath(TsGRegionRef p_region, const TsGIntegerRectangle &p_clip, cairo_fill_rule_t p_rule,
                          TsGPathEmitter p_emitter, void *p_context);
// Appends the region's outline, mapped through [p_transform], to [p_cairo].
[[nodiscard]] bool TsGRegionGetBoundaryPath(TsGRegionRef p_region, const TsGAffineTransform &p_transform, cairo_t *p_cairo);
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
[[nodiscard]] bool TsGBitmapAllocate(TsGBitmapKind p_kind, uint32_t p_width, uint32_t p_height, bool p_clear, TsGBitmap &r_bitmap);
// Frees the pixels of a bitmap that owns them and clears the record.
void TsGBitmapFinalize(TsGBitmap &x_bitmap);
// Converts [p_raster] with [p_ownership] into [r_bitmap].
[[nodiscard]] bool TsGRasterToBitmap(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGBitmap &r_bitmap);
// A Cairo image surface over the bitmap's pixels (null when Cairo refuses).
cairo_surface_t *TsGBitmapCreateSurface(const TsGBitmap &p_bitmap);
// Makes an image over [p_bitmap], taking it over (also on failure).
[[nodiscard]] bool TsGImageCreateWithBitmap(TsGBitmap &p_bitmap, TsGImageRef &r_image);
// The mask's coverage as an 8-bit bitmap: the mask's own bytes for an 8-bit
// mask, else a converted copy (owns_pixels set); finalize it after use.
bool TsGMaskGetCoverage(TsGMaskRef p_mask, TsGBitmap &r_coverage);

// [SECTION] Paths

enum TsGPathVerb : uint8_t
{
    kTsGPathVerbMove,
    kTsGPathVerbLine,
    kTsGPathVerbQuadratic, // two points
    kTsGPathVerbCubic,     // three points
    kTsGPathVerbClose,
};

struct __TsGPath
{
    uint8_t *verbs;
    TsGPoint *points;
    uindex_t verb_count, verb_capacity;
    uindex_t point_count, point_capacity;
    TsGFillRule fill_rule; // the rule of its last fill or clip
    TsGPoint contour_start; // where the open contour began (a close returns there)
    bool contour_open;      // a move has started a contour that is still open
    bool valid;            // cleared by the first failed or refused operation
    bool is_mutable;
    int32_t references;
};

// Appends the path's outline to [p_cairo], each point mapped through
// [p_transform] (quadratic curves as their exact cubics).
void TsGPathEmit(TsGPathRef p_path, const TsGAffineTransform &p_transform, cairo_t *p_cairo);
// The bounds of the path's points mapped through [p_transform]; false when empty.
bool TsGPathGetBounds(TsGPathRef p_path, const TsGAffineTransform &p_transform, TsGRectangle &r_bounds);
// Makes a new immutable path holding [p_path]'s outline mapped through [p_transform].
[[nodiscard]] bool TsGPathCopyWithTransform(TsGPathRef p_path, const TsGAffineTransform &p_transform, TsGPathRef &r_copy);

// [SECTION] Canvases: the transform and clip log of one layer

// One clip step of a canvas, shared by the saves that hold it. The steps form
// a chain back to the one that replaced the clip (or to the start); the
// device outline is kept so that the clip can be replayed onto Cairo and onto
// new layers, which Cairo itself cannot enumerate.
struct TsGClipEntry
{
    int32_t references;
    TsGClipEntry *previous; // null: the clip starts from the whole canvas
    TsGPathRef outline;     // device space, immutable; null clips to nothing
    cairo_fill_rule_t rule;
    bool antialias;
    TsGIRectangle bounds; // the clip's device bounds after this step
    bool pixel_box;       // this step and all before it clip to whole-pixel rectangles: bounds is the whole clip
};

struct TsGCanvasSave
{
    TsGCanvasSave *next;
    TsGAffineTransform transform;
    TsGClipEntry *clip;
};

// A Cairo surface and context over one layer's bitmap. Cairo's own matrix
// and save stack are never used across calls: a singular matrix or an
// unbalanced restore would put the context into a sticky error, so the
// transform and the clip are kept here and handed to Cairo per draw.
struct TsGCanvas
{
    TsGBitmap bitmap;
    cairo_surface_t *surface;
    cairo_t *cairo;
    TsGAffineTransform transform; // user space to the bitmap's pixels
    TsGClipEntry *clip;           // null: the whole bitmap
    TsGClipEntry *installed_clip; // the clip Cairo holds now
    bool clip_installed;
    TsGCanvasSave *saves;
    bool vector; // over a vector surface (a PDF page): no pixels to read back
};

// Makes a canvas over the vector surface [p_surface] (a reference is taken),
// [p_width] by [p_height] device units: draws that would read pixels back
// are drawn with the nearest Cairo operator instead.
[[nodiscard]] bool TsGCanvasCreateVector(cairo_surface_t *p_surface, uint32_t p_width, uint32_t p_height, TsGCanvas *&r_canvas);
// Makes a canvas over [p_bitmap], taking it over (also on failure).
[[nodiscard]] bool TsGCanvasCreate(TsGBitmap &p_bitmap, TsGCanvas *&r_canvas);
void TsGCanvasDestroy(TsGCanvas *p_canvas);
[[nodiscard]] bool TsGCanvasSaveState(TsGCanvas *p_canvas);
// Restores the last save; does nothing when there is none.
void TsGCanvasRestoreState(TsGCanvas *p_canvas);
TsGIRectangle TsGCanvasGetDeviceClipBounds(const TsGCanvas *p_canvas);
// Intersects the clip with a device outline ([p_replace]: replaces it).
// False when memory runs out (the clip is then unchanged).
bool TsGCanvasClipPath(TsGCanvas *p_canvas, TsGPathRef p_device_outline, cairo_fill_rule_t p_rule, bool p_antialias, bool p_replace);
bool TsGCanvasClipRegion(TsGCanvas *p_canvas, TsGRegionRef p_region, bool p_replace);
// Hands the canvas's clip to its Cairo context when it changed; false when
// memory runs out (Cairo then clips to nothing).
bool TsGCanvasInstallClip(TsGCanvas *p_canvas);
// Replays [p_clip] onto [p_cairo], moved by ([p_dx], [p_dy]); false (and
// clipped to nothing) when memory runs out.
bool TsGClipReplay(const TsGClipEntry *p_clip, cairo_t *p_cairo, double p_dx, double p_dy);
TsGClipEntry *TsGClipEntryRetain(TsGClipEntry *p_clip);
void TsGClipEntryRelease(TsGClipEntry *p_clip);

// [SECTION] Contexts, states and layers

struct __TsGContextState
{
    float opacity;
    TsGBlendMode blend_mode;
    float flatness;
    bool should_antialias;
    uint32_t fill_colour;
    float fill_opacity;
    TsGFillRule fill_rule;
    TsGPatternRef fill_pattern;
    TsGGradientRef fill_gradient;
    TsGPaintStyle fill_paint_style;
    uint32_t stroke_colour;
    float stroke_opacity;
    TsGStrokeAttr stroke_attr;
    TsGPatternRef stroke_pattern;
    TsGGradientRef stroke_gradient;
    TsGPaintStyle stroke_paint_style;
    bool layer_mark; // the state current when a layer began
    __TsGContextState *next;
};

struct __TsGContextLayer
{
    TsGCanvas *canvas;
    int32_t nesting; // begins that reused this layer
    int32_t origin_x, origin_y;
    uint8_t flags; // bit 0: begun with effects
    TsGBitmapEffects effects;
    __TsGContextLayer *next;
};

struct __TsGContext
{
    __TsGContextState *state;
    __TsGContextLayer *layer;
    TsGPathRef path;
    bool valid;
    int32_t references;
};

// A context drawing into [p_canvas], which it takes over (also on failure).
[[nodiscard]] bool TsGContextCreateWithCanvas(TsGCanvas *p_canvas, TsGContextRef &r_context);
// Pushes a copy of the current state (its paint references retained).
[[nodiscard]] bool TsGContextPushState(TsGContextRef p_context);
// Destroys the layer's canvas and frees the record (no compositing).
void TsGContextLayerDestroy(__TsGContextLayer *p_layer);
// Draws the finished effects layer [p_layer] with its effects onto
// [p_target], whose device pixels sit at ([p_dx], [p_dy]) of the layer below;
// sizes and offsets map through [p_transform].
bool TsGContextRenderEffects(TsGCanvas *p_target, int32_t p_dx, int32_t p_dy, const __TsGContextLayer *p_layer,
                             const TsGAffineTransform &p_transform);
// Draws one effect of [p_mask], spread, blurred, moved and combined per
// [p_type], in the opaque form of [p_colour] at its alpha.
bool TsGContextRenderEffect(TsGCanvas *p_target, const TsGBlurMask &p_mask, TsGSize p_size, TsGSize p_offset, float p_spread,
                            TsGBlurType p_type, uint32_t p_colour, TsGBlendMode p_blend_mode, const TsGAffineTransform &p_transform);
// Releases the state's paint references and frees it.
void TsGContextStateDestroy(__TsGContextState *p_state);

// True when the context may be drawn on.
inline bool TsGContextCanDraw(TsGContextRef p_context)
{
    return p_context != nullptr && p_context->valid;
}
inline void TsGContextInvalidate(TsGContextRef p_context)
{
    p_context->valid = false;
}

// [SECTION] Drawing through Cairo

// What a draw puts down: a solid colour or a Cairo pattern in device space,
// scaled by an alpha.
struct TsGSource
{
    uint32_t colour;          // ARGB, not premultiplied; used when there is no pattern
    cairo_pattern_t *pattern; // borrowed; device space
    double alpha;             // further opacity, 0..1
};

enum TsGShapeKind
{
    kTsGShapeKindFill,   // a path filled
    kTsGShapeKindStroke, // a path stroked
    kTsGShapeKindMask,   // an 8-bit coverage surface
    kTsGShapeKindPaint,  // everything the clip lets through
};

struct TsGStrokeParameters
{
    TsGStrokeAttr attr;
    double width; // the width handed to Cairo (hairlines 1 in device space)
    bool hairline;
};

// Where a draw puts its source.
struct TsGShape
{
    TsGShapeKind kind;
    bool antialias;
    TsGPathRef path;                 // fill and stroke, user space
    TsGAffineTransform transform;    // user space to device
    cairo_fill_rule_t rule;          // fill
    const TsGStrokeParameters *stroke;
    cairo_surface_t *mask;           // mask, placed at (mask_x, mask_y) in device pixels
    int32_t mask_x, mask_y;
    cairo_filter_t mask_filter;
    const cairo_matrix_t *mask_matrix; // when set: device to mask space instead of the offset
    bool stipple;                    // keep every other pixel of the coverage
};

struct __TsGPattern
{
    TsGImageRef image;
    TsGAffineTransform transform; // pattern space (the image's pixels) to user space
    TsGImageFilter filter;
    int32_t references;
};

struct __TsGDashes
{
    float phase;
    float *lengths;
    uindex_t count;
    int32_t references;
};

// A paint made from one side of the state, ready for TsGCanvasDraw.
struct TsGPaint
{
    TsGSource source;
    bool stipple;
    cairo_pattern_t *pattern;    // owned
    cairo_surface_t *surface;    // owned, behind the pattern
    TsGBitmap bitmap;            // owned pixels behind the surface (gradients)
};

enum TsGPaintSetupResult
{
    kTsGPaintSetupFailed, // the paint could not be made: the draw fails
    kTsGPaintSetupEmpty,  // nothing would show (a singular transform)
    kTsGPaintSetupReady,
};

// Makes the paint of a colour, pattern or gradient (the gradient first, then
// the pattern, then the colour), stippled by [p_style] when plain.
// [p_shape], when given, bounds what the paint must cover.
TsGPaintSetupResult TsGContextSetupPaint(TsGContextRef p_context, uint32_t p_colour, TsGPatternRef p_pattern, TsGGradientRef p_gradient,
                                         TsGPaintStyle p_style, const struct TsGShape *p_shape, TsGPaint &r_paint);
void TsGPaintFinalize(TsGPaint &x_paint);
// The paint of a gradient: its colours rendered over the draw's reach.
// True when [p_gradient] has a combiner: a known function and filter and at
// least one stop. A fill or stroke with any other gradient draws nothing.
bool TsGGradientIsDrawable(TsGGradientRef p_gradient);
// True when every stop of [p_gradient] is opaque: every pixel it shades is
// then opaque too, the ramp's colours and their averages alike.
bool TsGGradientIsOpaque(TsGGradientRef p_gradient);
// As TsGGradientShadePixels, but with the rows counted from the top of
// [p_user_area] mapped to the device, as the shader of a draw whose user-space
// clip bounds are [p_user_area] counts them; the pixels shaded are
// [p_x, p_x + p_width) x [p_y, p_y + p_height).
// With [r_one_row], a gradient that shades every row alike (a linear one
// running along the rows) shades the first row only and sets it true.
bool TsGGradientShadeArea(TsGGradientRef p_gradient, const TsGAffineTransform &p_matrix, const TsGRectangle &p_user_area, int32_t p_x,
                          int32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t *r_pixels, int32_t p_stride,
                          bool *r_one_row = nullptr);
TsGPaintSetupResult TsGGradientSetupPaint(TsGContextRef p_context, TsGGradientRef p_gradient, const struct TsGShape *p_shape, TsGPaint &r_paint);
// A Cairo linear or radial pattern (owned by the caller) that draws
// [p_gradient] in the device space of [p_device_transform] (user space to
// device), for vector surfaces, whose shadings stay vector in the file;
// false, with none, for a ramp Cairo does not draw alike (the other
// functions, mirror, wrap, repeats, a singular transform).
bool TsGGradientCreateVectorPattern(TsGGradientRef p_gradient, const TsGAffineTransform &p_device_transform, cairo_pattern_t *&r_pattern);
// Maps a resampling quality to Cairo's filter.
cairo_filter_t TsGImageFilterToCairoFilter(TsGImageFilter p_filter);
// True when the dashes can be stroked: no lengths, or non-negative finite
// lengths that do not all vanish.
bool TsGDashesAreDrawable(TsGDashesRef p_dashes);

// Hands the dash pattern, its lengths times [p_scale], to [p_cairo] (no
// dashes: solid); false when memory runs out.
[[nodiscard]] bool TsGDashesApply(TsGDashesRef p_dashes, double p_scale, cairo_t *p_cairo);

// Draws [p_bitmap] (or its [p_source] part) into [p_destination], nine-part
// when [p_centre] is given; false when the paint cannot be made or memory
// runs out.
bool TsGContextDrawBitmap(TsGContextRef p_context, const TsGBitmap &p_bitmap, const TsGRectangle *p_centre, const TsGRectangle *p_source,
                          const TsGRectangle &p_destination, TsGImageFilter p_filter);
// Draws 8-bit coverage at device ([p_left], [p_top]) of [p_canvas] in the
// opaque form of [p_colour] under [p_blend_mode]; a stride Cairo cannot
// take is copied first.
bool TsGCanvasDrawCoverage(TsGCanvas *p_canvas, const uint8_t *p_coverage, size_t p_row_bytes, uint32_t p_width, uint32_t p_height,
                           int32_t p_left, int32_t p_top, uint32_t p_colour, TsGBlendMode p_blend_mode, bool p_antialias);
// Draws [p_shape] in [p_source] (an opaque solid colour, source-over) into
// the pixels of [p_canvas] without Cairo, pixel for pixel as Cairo would,
// when the canvas, its clip and the shape allow it: a fill of a whole-pixel
// rectangle or of a small polygon (its coverage kept between draws), or a
// coverage mask at a whole-pixel offset. False, having drawn nothing, when it
// does not apply or memory runs out: the caller draws through Cairo then.
bool TsGCanvasDrawDirect(TsGCanvas *p_canvas, const TsGSource &p_source, const TsGShape &p_shape);
// Drops the kept polygon coverage (memory is short), or frees it at the end.
void TsGPolygonMasksCompact();
void TsGPolygonMasksFinalize();
// Copies [p_from]'s clip onto [p_to] moved by ([p_dx], [p_dy]), unantialiased.
[[nodiscard]] bool TsGCanvasCopyClip(const TsGCanvas *p_from, TsGCanvas *p_to, float p_dx, float p_dy);
// Draws [p_bitmap] at device ([p_x], [p_y]) of [p_canvas], unaffected by the
// transform, at [p_alpha] (0..255) under [p_blend_mode].
bool TsGCanvasDrawSprite(TsGCanvas *p_canvas, const TsGBitmap &p_bitmap, int32_t p_x, int32_t p_y, uint32_t p_alpha, TsGBlendMode p_blend_mode);

// The device pixels [p_shape] can touch on [p_canvas], before clipping.
TsGIRectangle TsGShapeGetDeviceBounds(const TsGCanvas *p_canvas, const TsGShape &p_shape);

// Draws [p_source] through [p_shape] onto [p_canvas] under [p_blend_mode],
// clipped by the canvas's clip. False when memory runs out.
bool TsGCanvasDraw(TsGCanvas *p_canvas, const TsGSource &p_source, const TsGShape &p_shape, int32_t p_blend_mode);

// [SECTION] Text measure cache

// A bounded open-addressing hash table of short values. Its byte accounting
// counts the header as 24 bytes and each slot as 16, plus the stored keys.
struct TsGCacheSlot
{
    uint32_t hash;
    uint32_t key_length;
    uint8_t *key; // owned; null for a free slot
    uint8_t value[4];
};

struct TsGCacheTable
{
    uint32_t slot_count;
    uint32_t entry_count;
    uint32_t maximum_entries;
    uint32_t byte_budget;
    uint32_t bytes_in_use;
    TsGCacheSlot *slots;
};
typedef TsGCacheTable *TsGCacheTableRef;

// FNV-1a over [p_length] bytes, 32 bits.
uint32_t TsGCacheTableHash(const void *p_bytes, size_t p_length);
[[nodiscard]] bool TsGCacheTableCreate(uint32_t p_slot_count, uint32_t p_maximum_entries, uint32_t p_byte_budget, TsGCacheTableRef &r_table);
void TsGCacheTableDestroy(TsGCacheTableRef p_table);
void TsGCacheTableCompact(TsGCacheTableRef p_table);
// Takes ownership of [p_key] (from the foundation's allocator); at most 4 value bytes.
void TsGCacheTableSet(TsGCacheTableRef p_table, uint8_t *p_key, uint32_t p_key_length, const void *p_value, uint32_t p_value_length);
// The stored value's address, or null.
const void *TsGCacheTableGet(TsGCacheTableRef p_table, const void *p_key, uint32_t p_key_length);
// Drops every entry whose key [p_matches].
void TsGCacheTableRemoveIf(TsGCacheTableRef p_table, bool (*p_matches)(const uint8_t *p_key, uint32_t p_length, void *p_context), void *p_context);

[[nodiscard]] bool TsGTextMeasureCacheInitialize();
void TsGTextMeasureCacheFinalize();
void TsGTextMeasureCacheCompact();
// The measure cache itself, for tests; null when absent.
TsGCacheTableRef TsGTextMeasureCacheGetTable();
// Drops every measurement of the font with [p_font_id].
void TsGTextMeasureCacheFlushFont(uint64_t p_font_id);
// True when the font's face is italic or oblique.
bool TsGPlatformFontIsSlanted(TsGPlatformFontRef p_font);
// A font's id, unique for the life of the process.
uint64_t TsGPlatformFontGetId(TsGPlatformFontRef p_font);
[[nodiscard]] bool TsGPlatformInitialize();
void TsGPlatformFinalize();

#endif
