// The tile cache's compositors. The software one keeps tiles as packed
// pixel buffers and blends them row by row into the window surface's locked
// pixels with the graphics library's ink row compositors. The native one
// would keep them as the platform's immutable images drawn into its native
// context; this platform has no such drawing service, so it cannot be
// configured, and a cache set to it is drawn without cached tiles.

#include "rendering/tile_cache-private.h"

#include "rendering/stack_surface.h"
#include "script/geometry.h"

#include <algorithm>
#include <cstring>

// The row compositor outside layers: plain copy.
constexpr uint32_t kTsTileCacheInkSrcCopy = 3;
constexpr uint32_t kTsTileCacheInkCount = 50;

struct TsTileCacheSoftwareCompositorContext
{
    TsTileCacheRef cache;
    uint32_t tile_size;             // from the cache at each frame start
    TsRectangle frame_rect;         // the part of the window locked for this composite
    TsGRaster raster;               // the surface's pixels for the frame rectangle
    TsRectangle clip;               // the frame rectangle, within a layer also its clip
    TsGSurfaceCombiner combiner;
    uint8_t opacity;
    uint32_t *colour_row;           // tile_size pixels of one colour
    uint32_t colour_row_colour;
};

// A 32-bit rectangle as a 16-bit one, clamped.
static TsRectangle TsTileCacheRectangleFrom32(int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    auto t_clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    int64_t t_x = t_clamp(p_x, INT16_MIN, INT16_MAX), t_y = t_clamp(p_y, INT16_MIN, INT16_MAX);
    int64_t t_right = t_clamp(p_x + p_width, t_x, t_x + UINT16_MAX);
    int64_t t_bottom = t_clamp(p_y + p_height, t_y, t_y + UINT16_MAX);
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_right - t_x), uint16_t(t_bottom - t_y)};
}

static void TsTileCacheSoftwareCompositor_Cleanup(void *p_context)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsMemoryDeallocate(t_self->colour_row);
    TsMemoryDelete(t_self);
}

static bool TsTileCacheSoftwareCompositor_AllocateTile(void *p_context, int32_t p_size, const void *p_bits,
                                                       uint32_t p_stride, void *&r_tile)
{
    if (p_size <= 0)
        return false;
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

static bool TsTileCacheSoftwareCompositor_BeginFrame(void *p_context, TsStackSurface *p_surface, TsGRegionRef p_region)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsGRaster t_raster;
    TsGIntegerRectangle t_locked;
    if (p_surface == nullptr || !p_surface->LockPixels(TsGRegionGetBounds(p_region), t_raster, t_locked))
        return false;
    t_self->raster = t_raster;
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

static bool TsTileCacheSoftwareCompositor_EndFrame(void *p_context, TsStackSurface *p_surface)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    const TsRectangle &t_frame = t_self->frame_rect;
    p_surface->UnlockPixels(TsGIntegerRectangle{t_frame.x, t_frame.y, t_frame.width, t_frame.height}, t_self->raster);
    return true;
}

static bool TsTileCacheSoftwareCompositor_BeginLayer(void *p_context, const TsRectangle &p_clip, uint32_t p_opacity,
                                                     uint32_t p_ink)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    t_self->clip = TsU_intersect_rect(t_self->frame_rect, p_clip);
    t_self->opacity = uint8_t(p_opacity > 255 ? 255 : p_opacity);
    // An ink outside the table composites as a plain copy.
    t_self->combiner = s_surface_combiners_nda[p_ink < kTsTileCacheInkCount ? p_ink : kTsTileCacheInkSrcCopy];
    return true;
}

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

static uint32_t *TsTileCacheSoftwareCompositorDestination(TsTileCacheSoftwareCompositorContext *p_self,
                                                          const TsRectangle &p_area)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(p_self->raster.pixels) +
                                        size_t(p_area.y - p_self->frame_rect.y) * p_self->raster.stride +
                                        size_t(p_area.x - p_self->frame_rect.x) * 4);
}

static bool TsTileCacheSoftwareCompositor_CompositeTile(void *p_context, int32_t p_x, int32_t p_y, void *p_tile)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    TsRectangle t_area = TsTileCacheSoftwareCompositorArea(t_self, p_x, p_y);
    if (t_area.width == 0 || t_area.height == 0)
        return true;
    uint32_t t_ts = t_self->tile_size;
    const uint32_t *t_src = static_cast<const uint32_t *>(p_tile) + size_t(t_area.y - p_y) * t_ts + size_t(t_area.x - p_x);
    t_self->combiner(TsTileCacheSoftwareCompositorDestination(t_self, t_area), int32_t(t_self->raster.stride), t_src,
                     t_ts * 4, t_area.width, t_area.height, t_self->opacity);
    return true;
}

static bool TsTileCacheSoftwareCompositor_CompositeRect(void *p_context, int32_t p_x, int32_t p_y, uint32_t p_colour)
{
    auto *t_self = static_cast<TsTileCacheSoftwareCompositorContext *>(p_context);
    uint32_t t_ts = t_self->tile_size;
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
    for (uint32_t y = 0; y < t_area.height; y++)
        t_self->combiner(reinterpret_cast<uint32_t *>(t_dst + size_t(y) * t_self->raster.stride),
                         int32_t(t_self->raster.stride), t_self->colour_row, t_ts * 4, t_area.width, 1, t_self->opacity);
    return true;
}

bool TsTileCacheSoftwareCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor)
{
    TsTileCacheSoftwareCompositorContext *t_self = nullptr;
    if (!TsMemoryNew(t_self))
        return false;
    t_self->cache = p_cache;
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

bool TsTileCacheCoreGraphicsCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor)
{
    // Its context needs the platform's native colour space, which this
    // platform does not have: configuring fails and leaves the record
    // empty, so the cache's first tile finds no allocate callback and the
    // cache becomes invalid.
    return false;
}
