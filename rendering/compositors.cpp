// The tile cache's compositors. The software one keeps tiles as packed
// pixel buffers and blends them row by row into the window surface's locked
// pixels with the graphics library's ink row compositors. The graphics one
// (type 2, the platform's graphics compositor) keeps them as immutable
// images of the graphics library and draws them through the graphics
// context the window surface gives, with the layer's clip, opacity and
// blend mode.

#include "rendering/tile_cache-private.h"

#include "rendering/context.h"
#include "rendering/stack_surface.h"
#include "script/geometry.h"

#include <algorithm>
#include <cstring>

// The row compositor outside layers: plain copy.
constexpr uint32_t kTsTileCacheInkSrcCopy = 3;
// Inks 0 to 49 index the combiner table directly. BeginLayer replaces 50 and above with the plain
// copy entry, so a bad ink never reads past this bound.
constexpr uint32_t kTsTileCacheInkCount = 50;

// State carried between the callbacks of the software compositor. BeginFrame fills everything but
// the cache, BeginLayer narrows the clip and sets opacity and combiner, the composite calls read
// them, and EndLayer puts the whole-frame values back.
struct TsTileCacheSoftwareCompositorContext
{
    // Set once when the compositor is configured and only asked for its tile size here; Cleanup
    // does not release it.
    TsTileCacheRef cache;
    uint32_t tile_size;             // from the cache at each frame start
    TsRectangle frame_rect;         // the part of the window locked for this composite
    TsGRaster raster;               // the surface's pixels for the frame rectangle
    TsRectangle clip;               // the frame rectangle, within a layer also its clip
    TsGSurfaceCombiner combiner;
    uint8_t opacity;
    uint32_t *colour_row;           // tile_size pixels of one colour
    // Means something only while colour_row is not null; it tells CompositeRect whether the row
    // can be reused as it is.
    uint32_t colour_row_colour;
};

// A 32-bit rectangle as a 16-bit one, clamped.
static TsRectangle TsTileCacheRectangleFrom32(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    // The sums are done in 64 bits, so 32-bit inputs cannot overflow. Both edges are clamped
    // rather than the size: x -40000 with width 10000 gives x -32768 and right edge -30000, so
    // width 2768. A rectangle wholly left of the range, such as x -40000 with width 256, ends with
    // width 0, as does a negative width.
    auto t_clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    int64_t t_x = t_clamp(p_x, INT16_MIN, INT16_MAX), t_y = t_clamp(p_y, INT16_MIN, INT16_MAX);
    int64_t t_right = t_clamp(p_x + p_width, t_x, t_x + UINT16_MAX);
    int64_t t_bottom = t_clamp(p_y + p_height, t_y, t_y + UINT16_MAX);
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_right - t_x), uint16_t(t_bottom - t_y)};
}

// Frees the colour row and the context. Tiles are not tracked by the context, so they have to go
// back through the deallocate callback on their own.
static void TsTileCacheSoftwareCompositor_Cleanup(void *p_context)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsMemoryDeallocate(t_self->colour_row);
    TsMemoryDelete(t_self);
}

// Copies the caller's pixels into a block of p_size rows with no padding, whatever p_stride is.
// CompositeTile steps through a tile by tile_size * 4 bytes, so it depends on this packing and on
// p_size being the cache's tile size. On failure r_tile is left untouched.
static bool TsTileCacheSoftwareCompositor_AllocateTile(void *p_context, int32_t p_size, const void *p_bits,
                                                       uint32_t p_stride, void *&r_tile)
{
    if (p_size <= 0)
        return false;
    // Widened to size_t before multiplying, so the byte count is not worked out in 32-bit signed
    // arithmetic. A tile of 64 has rows of 256 bytes and takes 16384 bytes.
    size_t t_row = size_t(p_size) * 4;
    void *t_tile = nullptr;
    if (!TsMemoryAllocate(t_row * size_t(p_size), t_tile))
        return false;
    for (int32_t y = 0; y < p_size; y++)
        memcpy(static_cast<uint8_t *>(t_tile) + t_row * y, static_cast<const uint8_t *>(p_bits) + size_t(p_stride) * y,
               t_row);
    r_tile = t_tile;
    return true;
}

static void TsTileCacheSoftwareCompositor_DeallocateTile(void *p_context, void *p_tile)
{
    TsMemoryDeallocate(p_tile);
}

// Locks the bounding box of the region, not the region itself, and resets the layer state to full
// opacity and plain copy. When the lock fails it returns before changing any field, and there is
// nothing to unlock.
static bool TsTileCacheSoftwareCompositor_BeginFrame(void *p_context, TsStackSurface *p_surface, TsGRegionRef p_region)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsGRaster t_raster;
    TsGIntegerRectangle t_locked;
    if (p_surface == nullptr || !p_surface->LockPixels(TsGRegionGetBounds(p_region), t_raster, t_locked))
        return false;
    t_self->raster = t_raster;
    // The row was made for the previous frame's tile size, which is read again just below. Keeping
    // it could leave a row too short for larger tiles, so it is dropped and CompositeRect makes a
    // new one when first needed.
    TsMemoryDeallocate(t_self->colour_row);
    t_self->colour_row = nullptr;
    t_self->tile_size = TsTileCacheGetTileSize(t_self->cache);
    // The locked pixels are at most what the raster holds.
    t_self->frame_rect = TsTileCacheRectangleFrom32(t_locked.x, t_locked.y, std::min<int64_t>(t_locked.width, t_raster.width),
                                                    std::min<int64_t>(t_locked.height, t_raster.height));
    t_self->clip = t_self->frame_rect;
    t_self->combiner = s_surface_combiners_nda[kTsTileCacheInkSrcCopy];
    t_self->opacity = 255;
    return true;
}

// Hands back the raster that BeginFrame stored, with the rectangle it kept. The raster's pixels
// must not be used after this, so all compositing has to come before it.
static bool TsTileCacheSoftwareCompositor_EndFrame(void *p_context, TsStackSurface *p_surface)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    const TsRectangle &t_frame = t_self->frame_rect;
    p_surface->UnlockPixels(TsGIntegerRectangle{t_frame.x, t_frame.y, t_frame.width, t_frame.height}, t_self->raster);
    return true;
}

// Sets up clip, opacity and combiner for the composite calls that follow. The clip is cut from the
// frame rectangle rather than from the current clip, so layers replace each other and do not nest.
// Keeping it inside the frame is what keeps Destination within the locked pixels.
static bool TsTileCacheSoftwareCompositor_BeginLayer(void *p_context, const TsRectangle &p_clip, uint32_t p_opacity,
                                                     uint32_t p_ink)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    t_self->clip = TsU_intersect_rect(t_self->frame_rect, p_clip);
    // Clamped before narrowing: 300 becomes 255, where a bare cast to 8 bits would wrap it to 44.
    t_self->opacity = uint8_t(p_opacity > 255 ? 255 : p_opacity);
    // An ink outside the table composites as a plain copy.
    t_self->combiner = s_surface_combiners_nda[p_ink < kTsTileCacheInkCount ? p_ink : kTsTileCacheInkSrcCopy];
    return true;
}

// Returns to the state BeginFrame set, so tiles composited between layers are copied over the
// whole frame at full opacity.
static bool TsTileCacheSoftwareCompositor_EndLayer(void *p_context)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    t_self->clip = t_self->frame_rect;
    t_self->opacity = 255;
    t_self->combiner = s_surface_combiners_nda[kTsTileCacheInkSrcCopy];
    return true;
}

// The part of the tile at ([p_x], [p_y]) inside the clip.
static TsRectangle TsTileCacheSoftwareCompositorArea(TsTileCacheSoftwareCompositorContext *p_self, int32_t p_x,
                                                     int32_t p_y)
{
    return TsU_intersect_rect(TsTileCacheRectangleFrom32(p_x, p_y, p_self->tile_size, p_self->tile_size), p_self->clip);
}

// Address of the area's top-left pixel in the locked raster, which starts at the frame rectangle's
// corner and not at the window's. With the frame at (100, 50), an area at (120, 52) and a stride
// of 1024, the offset is 2 * 1024 + 20 * 4 = 2128 bytes. The area must lie inside the frame, or
// the unsigned differences wrap.
static uint32_t *TsTileCacheSoftwareCompositorDestination(TsTileCacheSoftwareCompositorContext *p_self,
                                                          const TsRectangle &p_area)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(p_self->raster.pixels) +
                                        size_t(p_area.y - p_self->frame_rect.y) * p_self->raster.stride +
                                        size_t(p_area.x - p_self->frame_rect.x) * 4);
}

// Blends the visible part of one tile with a single combiner call over all its rows. A tile wholly
// outside the clip counts as success, since there is nothing to draw.
static bool TsTileCacheSoftwareCompositor_CompositeTile(void *p_context, int32_t p_x, int32_t p_y, void *p_tile)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsRectangle t_area = TsTileCacheSoftwareCompositorArea(t_self, p_x, p_y);
    if (t_area.width == 0 || t_area.height == 0)
        return true;
    uint32_t t_ts = t_self->tile_size;
    // Skips the rows and pixels cut off by the clip. A tile at x -10 with the clip starting at 0
    // is read from its pixel 10 in each row.
    const uint32_t *t_src = static_cast<const uint32_t *>(p_tile) + size_t(t_area.y - p_y) * t_ts + size_t(t_area.x - p_x);
    t_self->combiner(TsTileCacheSoftwareCompositorDestination(t_self, t_area), int32_t(t_self->raster.stride), t_src,
                     t_ts * 4, t_area.width, t_area.height, t_self->opacity);
    return true;
}

// Composites a tile of one colour without a tile buffer: a single row of that colour is kept and
// used as the source for every line. It returns false only when that row cannot be allocated.
static bool TsTileCacheSoftwareCompositor_CompositeRect(void *p_context, int32_t p_x, int32_t p_y, uint32_t p_colour)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    uint32_t t_ts = t_self->tile_size;
    // The row is filled anew only when it is missing or the colour differs, so a run of rects in
    // the same colour costs one fill.
    if (t_self->colour_row == nullptr)
    {
        void *t_row = nullptr;
        if (!TsMemoryAllocate(size_t(t_ts) * 4, t_row))
            return false;
        t_self->colour_row = static_cast<uint32_t *>(t_row);
        for (uint32_t i = 0; i < t_ts; i++)
            t_self->colour_row[i] = p_colour;
        t_self->colour_row_colour = p_colour;
    }
    else if (t_self->colour_row_colour != p_colour)
    {
        for (uint32_t i = 0; i < t_ts; i++)
            t_self->colour_row[i] = p_colour;
        t_self->colour_row_colour = p_colour;
    }
    TsRectangle t_area = TsTileCacheSoftwareCompositorArea(t_self, p_x, p_y);
    if (t_area.height == 0 || t_area.width == 0)
        return true;
    uint8_t *t_dst = reinterpret_cast<uint8_t *>(TsTileCacheSoftwareCompositorDestination(t_self, t_area));
    // One line per call, because the source holds a single row; a height above 1 would make the
    // combiner step past its end. The same row is blended into each destination line.
    for (uint32_t y = 0; y < t_area.height; y++)
        t_self->combiner(reinterpret_cast<uint32_t *>(t_dst + size_t(y) * t_self->raster.stride),
                         int32_t(t_self->raster.stride), t_self->colour_row, t_ts * 4, t_area.width, 1, t_self->opacity);
    return true;
}

// Makes the context and fills in the callback table. The context then belongs to r_compositor and
// is freed by its cleanup callback. If memory runs out, r_compositor is left as it was.
bool TsTileCacheSoftwareCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor)
{
    TsTileCacheSoftwareCompositorContext *t_self = nullptr;
    if (!TsMemoryNew(t_self))
        return false;
    t_self->cache = p_cache;
    // Cleared first so that any callback not set below is empty instead of holding an old value.
    r_compositor = TsTileCacheCompositor{};
    r_compositor.context = t_self;
    r_compositor.cleanup = TsTileCacheSoftwareCompositor_Cleanup;
    r_compositor.allocate_tile = TsTileCacheSoftwareCompositor_AllocateTile;
    r_compositor.deallocate_tile = TsTileCacheSoftwareCompositor_DeallocateTile;
    r_compositor.begin_frame = TsTileCacheSoftwareCompositor_BeginFrame;
    r_compositor.end_frame = TsTileCacheSoftwareCompositor_EndFrame;
    r_compositor.begin_layer = TsTileCacheSoftwareCompositor_BeginLayer;
    r_compositor.end_layer = TsTileCacheSoftwareCompositor_EndLayer;
    r_compositor.composite_tile = TsTileCacheSoftwareCompositor_CompositeTile;
    r_compositor.composite_rect = TsTileCacheSoftwareCompositor_CompositeRect;
    return true;
}

// [SECTION] The graphics compositor

struct TsTileCacheGraphicsCompositorContext
{
    TsTileCacheRef cache;
    uint32_t tile_size;             // from the cache at each frame start
    // Kept so that EndFrame unlocks the very surface BeginFrame locked; null between frames once
    // EndFrame has run.
    TsStackSurface *surface;        // the surface of the frame being composited
    TsGIntegerRectangle frame_rect; // the part of the window locked for it
    TsGContextRef target;           // the surface's context over the frame rectangle
    TsGRaster raster;
    // The context clips drawing by itself; this copy serves only to skip tiles that would show
    // nothing.
    TsRectangle clip;               // the frame rectangle, within a layer also its clip
    // Kept beside the context's own opacity because CompositeRect must multiply it into the fill
    // colour.
    float opacity;                  // the layer's, 1 outside layers
};

// Whether the tile at ([p_x], [p_y]) shows anything inside the clip: most
// of a frame's tiles lie outside the area being redrawn.
static bool TsTileCacheGraphicsCompositorTileShows(const TsTileCacheGraphicsCompositorContext *p_self, int32_t p_x,
                                                   int32_t p_y)
{
    TsRectangle t_area = TsU_intersect_rect(
        TsTileCacheRectangleFrom32(p_x, p_y, p_self->tile_size, p_self->tile_size), p_self->clip);
    return t_area.width != 0 && t_area.height != 0;
}

static void TsTileCacheGraphicsCompositor_Cleanup(void *p_context)
{
    TsMemoryDelete(static_cast<TsTileCacheGraphicsCompositorContext *>(p_context));
}

// The tile handed back is an image reference, to be given up through DeallocateTile. As the image
// copies the pixels, the caller's buffer need not outlive the call, and the const_cast only fits
// the raster's field type.
static bool TsTileCacheGraphicsCompositor_AllocateTile(void *p_context, int32_t p_size, const void *p_bits,
                                                       uint32_t p_stride, void *&r_tile)
{
    if (p_size <= 0)
        return false;
    // The image takes a packed copy of the premultiplied pixels.
    TsGRaster t_raster = {kTsGRasterFormatARGB, uint32_t(p_size), uint32_t(p_size), p_stride, const_cast<void *>(p_bits)};
    TsGImageRef t_image = nullptr;
    if (!TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, t_image))
        return false;
    r_tile = t_image;
    return true;
}

static void TsTileCacheGraphicsCompositor_DeallocateTile(void *p_context, void *p_tile)
{
    TsGImageRelease(static_cast<TsGImageRef>(p_tile));
}

// Locks a drawing context over the region's bounds. The fields are set only after the lock
// succeeds, so a failed start does not leave a target that EndFrame would unlock.
static bool TsTileCacheGraphicsCompositor_BeginFrame(void *p_context, TsStackSurface *p_surface, TsGRegionRef p_region)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    if (p_surface == nullptr)
        return false;
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(p_region);
    TsGContextRef t_target = nullptr;
    TsGRaster t_raster;
    // The surface's context is clipped to the region being redrawn.
    if (!p_surface->LockGraphics(t_bounds, t_target, t_raster))
        return false;
    t_self->tile_size = TsTileCacheGetTileSize(t_self->cache);
    t_self->surface = p_surface;
    // Kept unclamped, since UnlockGraphics gets the same rectangle as LockGraphics; only the clip
    // is turned into 16 bits.
    t_self->frame_rect = t_bounds;
    t_self->target = t_target;
    t_self->raster = t_raster;
    t_self->clip = TsTileCacheRectangleFrom32(t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height);
    t_self->opacity = 1.0f;
    return true;
}

// Unlocks with the values saved by BeginFrame. Clearing the target afterwards makes a second call
// do nothing instead of unlocking twice.
static bool TsTileCacheGraphicsCompositor_EndFrame(void *p_context, TsStackSurface *p_surface)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    if (t_self->target != nullptr)
        t_self->surface->UnlockGraphics(t_self->frame_rect, t_self->target, t_self->raster);
    t_self->target = nullptr;
    t_self->surface = nullptr;
    return true;
}

// The blend mode a sprite's ink composites with: the blend inks have their
// own, any other ink lays the layer over what lies below.
static TsGBlendMode TsTileCacheGraphicsCompositorBlendMode(uint32_t p_ink)
{
    // The cases written as an offset depend on the ink constants being numbered in this order from
    // multiply and from soft light. Renumbering them means changing this switch too.
    switch (p_ink)
    {
    case kTsContextInkBlendMultiply:
        return kTsGBlendModeMultiply;
    case kTsContextInkBlendMultiply + 1:
        return kTsGBlendModeScreen;
    case kTsContextInkBlendMultiply + 2:
        return kTsGBlendModeOverlay;
    case kTsContextInkBlendMultiply + 3:
        return kTsGBlendModeDarken;
    case kTsContextInkBlendMultiply + 4:
        return kTsGBlendModeLighten;
    case kTsContextInkBlendMultiply + 5:
        return kTsGBlendModeColorDodge;
    case kTsContextInkBlendMultiply + 6:
        return kTsGBlendModeColorBurn;
    case kTsContextInkBlendHardLight:
        return kTsGBlendModeHardLight;
    case kTsContextInkBlendSoftLight:
        return kTsGBlendModeSoftLight;
    case kTsContextInkBlendSoftLight + 1:
        return kTsGBlendModeDifference;
    case kTsContextInkBlendExclusion:
        return kTsGBlendModeExclusion;
    default:
        return kTsGBlendModeSourceOver;
    }
}

// Saves the context, then puts the layer's clip, opacity and blend mode on it. Each call needs one
// EndLayer, which undoes all three by restoring the context.
static bool TsTileCacheGraphicsCompositor_BeginLayer(void *p_context, const TsRectangle &p_clip, uint32_t p_opacity,
                                                     uint32_t p_ink)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    TsGContextSave(t_self->target);
    // The no-op ink draws nothing of the layer.
    if (p_ink == kTsContextInkNoop)
    {
        // Both clips are emptied: the context's so that nothing can be drawn, and the compositor's
        // so that the composite calls return early. The save above is still made, so EndLayer's
        // restore stays paired.
        TsGContextClipToRect(t_self->target, TsGRectangle{0.0f, 0.0f, 0.0f, 0.0f});
        t_self->clip = TsRectangle{0, 0, 0, 0};
    }
    else
    {
        t_self->clip = TsU_intersect_rect(t_self->clip, p_clip);
        TsGContextClipToRect(t_self->target, TsGRectangle{float(p_clip.x), float(p_clip.y), float(p_clip.width),
                                                           float(p_clip.height)});
        // Maps 0 to 255 onto 0.0 to 1.0: 128 gives about 0.502, and anything above 255 counts as
        // 1.0.
        t_self->opacity = float(p_opacity > 255 ? 255 : p_opacity) / 255.0f;
        TsGContextSetOpacity(t_self->target, t_self->opacity);
        TsGContextSetBlendMode(t_self->target, TsTileCacheGraphicsCompositorBlendMode(p_ink));
    }
    return true;
}

// The restore covers only the context, so the compositor's own clip and opacity are reset by hand
// to match it.
static bool TsTileCacheGraphicsCompositor_EndLayer(void *p_context)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    TsGContextRestore(t_self->target);
    t_self->clip = TsTileCacheRectangleFrom32(t_self->frame_rect.x, t_self->frame_rect.y, t_self->frame_rect.width,
                                              t_self->frame_rect.height);
    t_self->opacity = 1.0f;
    return true;
}

static bool TsTileCacheGraphicsCompositor_CompositeTile(void *p_context, int32_t p_x, int32_t p_y, void *p_tile)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    if (!TsTileCacheGraphicsCompositorTileShows(t_self, p_x, p_y))
        return true;
    float t_size = float(t_self->tile_size);
    // Drawn at window coordinates with no frame offset, unlike the software path. Opacity and
    // blend mode come from the context, and no filter is needed as the tile is drawn at its own
    // size.
    TsGContextDrawImage(t_self->target, static_cast<TsGImageRef>(p_tile),
                        TsGRectangle{float(p_x), float(p_y), t_size, t_size}, kTsGImageFilterNone);
    return true;
}

// Fills the tile's square with one colour, splitting the packed value as alpha, red, green and
// blue from the top byte down.
static bool TsTileCacheGraphicsCompositor_CompositeRect(void *p_context, int32_t p_x, int32_t p_y, uint32_t p_colour)
{
    auto *t_self = static_cast<TsTileCacheGraphicsCompositorContext *>(p_context);
    if (!TsTileCacheGraphicsCompositorTileShows(t_self, p_x, p_y))
        return true;
    // The colour is premultiplied: the fill takes it straight.
    float t_alpha = float(p_colour >> 24) / 255.0f;
    float t_red = float((p_colour >> 16) & 0xFF) / 255.0f;
    float t_green = float((p_colour >> 8) & 0xFF) / 255.0f;
    float t_blue = float(p_colour & 0xFF) / 255.0f;
    // Divides the alpha back out. For 0x80400000, alpha is 128/255 and red 64/255, so the straight
    // red is 0.5. Full alpha needs no division, and zero alpha must skip it to avoid dividing by
    // zero.
    if (t_alpha != 1.0f && t_alpha > 0.0f)
    {
        t_red /= t_alpha;
        t_green /= t_alpha;
        t_blue /= t_alpha;
    }
    float t_size = float(t_self->tile_size);
    // A fill takes no part of the context's opacity, which only images
    // and layers do: the layer's opacity goes into the colour, as it does
    // for the layer's tiles of pixels.
    TsGContextSetFillRGBAColor(t_self->target, t_red, t_green, t_blue, t_alpha * t_self->opacity);
    // A new path is begun for each rect, so that the fill covers this square and not the ones
    // added before it.
    TsGContextBeginPath(t_self->target);
    TsGContextAddRectangle(t_self->target, TsGRectangle{float(p_x), float(p_y), t_size, t_size});
    TsGContextFill(t_self->target);
    return true;
}

// Same contract as the software version: the context passes to r_compositor and is freed by
// cleanup, and failure leaves r_compositor unchanged. Tiles of the two compositors are different
// things, a pixel block and an image, so each must be drawn and freed by the compositor that made
// it.
bool TsTileCacheCoreGraphicsCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor)
{
    TsTileCacheGraphicsCompositorContext *t_self = nullptr;
    if (!TsMemoryNew(t_self))
        return false;
    t_self->cache = p_cache;
    r_compositor = TsTileCacheCompositor{};
    r_compositor.context = t_self;
    r_compositor.cleanup = TsTileCacheGraphicsCompositor_Cleanup;
    r_compositor.allocate_tile = TsTileCacheGraphicsCompositor_AllocateTile;
    r_compositor.deallocate_tile = TsTileCacheGraphicsCompositor_DeallocateTile;
    r_compositor.begin_frame = TsTileCacheGraphicsCompositor_BeginFrame;
    r_compositor.end_frame = TsTileCacheGraphicsCompositor_EndFrame;
    r_compositor.begin_layer = TsTileCacheGraphicsCompositor_BeginLayer;
    r_compositor.end_layer = TsTileCacheGraphicsCompositor_EndLayer;
    r_compositor.composite_tile = TsTileCacheGraphicsCompositor_CompositeTile;
    r_compositor.composite_rect = TsTileCacheGraphicsCompositor_CompositeRect;
    return true;
}
