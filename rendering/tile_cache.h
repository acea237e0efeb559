// The tile cache: a stack window's picture kept as square tiles of
// premultiplied 32-bit pixels, made of scenery layers (static controls
// merged into shared tiles, one tile per run of consecutive scenery layers
// over a cell) and sprite layers (controls with their own tiles, opacity and
// ink). Once per screen update the owner runs a frame describing every layer
// frontmost first; the cache renders only the tiles it lacks and later
// composites them onto the window surface through a compositor.
//
// Plain functions over a plain record, main thread only. Every failure
// (memory, a full tile table, a cache limit one frame cannot meet, a render
// or compositor callback that fails) clears the valid flag: frames and
// changes are then ignored and the owner draws the window without the
// cache until a flush makes it valid again. Everything is in device pixels.

#ifndef TS_RENDERING_TILE_CACHE_H
#define TS_RENDERING_TILE_CACHE_H

#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsStackSurface;
struct TsTileCache;
typedef TsTileCache *TsTileCacheRef;

// A rectangle in 32-bit device pixels.
struct TsRectangle32
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

enum TsTileCacheCompositorType : uint32_t
{
    kTsTileCacheCompositorTypeNone = 0,
    kTsTileCacheCompositorTypeSoftware = 1,
    kTsTileCacheCompositorTypeCoreGraphics = 2,
    kTsTileCacheCompositorTypeLast = 3,
};

// Draws a layer into [p_context] over [p_rect] (layer coordinates: device
// pixels, relative to the sprite's origin for a sprite); false fails the
// frame.
typedef bool (*TsTileCacheRenderCallback)(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &p_rect);

// One layer of a frame, filled by the owner.
struct TsTileCacheLayer
{
    uint32_t id;                         // in: 0 new, else its id from the last frame; out: its id for the next
    TsRectangle32 region;                // the area the layer draws in
    bool opaque;                         // the region is covered with opaque pixels
    TsRectangle32 clip;                  // a sprite's visible area; scenery passes its region clipped
    uint32_t opacity;                    // 0 to 255
    uint32_t ink;                        // the graphics library's ink number; 29 plain source-over
    TsTileCacheRenderCallback callback;
    void *context;
};

// The compositor's callbacks. Any may be null and is then skipped as a
// success, except allocate_tile, whose absence invalidates the cache at the
// first tile that needs pixels. Tile handles are the compositor's own.
struct TsTileCacheCompositor
{
    void *context;
    void (*cleanup)(void *p_context);
    void (*flush)(void *p_context);
    bool (*begin_tiling)(void *p_context);
    bool (*end_tiling)(void *p_context);
    bool (*allocate_tile)(void *p_context, int32_t p_size, const void *p_bits, uint32_t p_stride, void *&r_tile);
    void (*deallocate_tile)(void *p_context, void *p_tile);
    bool (*begin_frame)(void *p_context, TsStackSurface *p_surface, TsGRegionRef p_region);
    bool (*end_frame)(void *p_context, TsStackSurface *p_surface);
    bool (*begin_layer)(void *p_context, const TsRectangle &p_clip, uint32_t p_opacity, uint32_t p_ink);
    bool (*end_layer)(void *p_context);
    bool (*composite_tile)(void *p_context, int32_t p_x, int32_t p_y, void *p_tile);
    bool (*composite_rect)(void *p_context, int32_t p_x, int32_t p_y, uint32_t p_color);
    bool (*begin_snapshot)(void *p_context, const TsRectangle &p_area, TsGRaster &p_raster);
    bool (*end_snapshot)(void *p_context, const TsRectangle &p_area, TsGRaster &p_raster);
};

// [SECTION] Lifecycle and settings

// A new valid cache with tiles of [p_tile_size] pixels (1 to
// kTsTileCacheMaxTileSize) and a memory limit of [p_cache_limit] bytes, no
// compositor and an empty viewport. False on a bad size or no memory.
constexpr uint32_t kTsTileCacheMaxTileSize = 1024;
[[nodiscard]] bool TsTileCacheCreate(uint32_t p_tile_size, uint32_t p_cache_limit, TsTileCacheRef &r_cache);
// Flushes, cleans up the compositor and frees everything; null is ignored.
void TsTileCacheDestroy(TsTileCacheRef p_cache);
// Discards every cached tile; the cache becomes valid and clean.
void TsTileCacheFlush(TsTileCacheRef p_cache);
// Configures the compositor of the cache's type again and makes the cache
// valid; answers the configure result.
bool TsTileCacheActivate(TsTileCacheRef p_cache);
// Flushes, drops the compositor and makes the cache invalid.
void TsTileCacheDeactivate(TsTileCacheRef p_cache);
bool TsTileCacheIsValid(TsTileCacheRef p_cache);
// Flushed, and no frame has completed since.
bool TsTileCacheIsClean(TsTileCacheRef p_cache);
void TsTileCacheInvalidate(TsTileCacheRef p_cache);
// Flushes first when [p_bytes] is below the bytes in use.
void TsTileCacheSetCacheLimit(TsTileCacheRef p_cache, uint32_t p_bytes);
uint32_t TsTileCacheGetCacheLimit(TsTileCacheRef p_cache);
// Flushes when the size changes and rebuilds the grid, dropping every
// scenery tile even when the size is the same. A size of 0 or above
// kTsTileCacheMaxTileSize is refused and changes nothing.
void TsTileCacheSetTileSize(TsTileCacheRef p_cache, uint32_t p_size);
uint32_t TsTileCacheGetTileSize(TsTileCacheRef p_cache);
// The device rectangle the cache covers; the grid keeps whole cells that
// stay in place. A grid beyond 256 x 256 tiles cannot be addressed by the
// tiles' 8-bit positions: such a viewport leaves the cache invalid.
void TsTileCacheSetViewport(TsTileCacheRef p_cache, const TsRectangle &p_viewport);
TsRectangle TsTileCacheGetViewport(TsTileCacheRef p_cache);
// Flushes and configures the compositor of [p_type] (none for 0); answers
// the configure result.
bool TsTileCacheSetCompositor(TsTileCacheRef p_cache, TsTileCacheCompositorType p_type);
TsTileCacheCompositorType TsTileCacheGetCompositor(TsTileCacheRef p_cache);
bool TsTileCacheSupportsCompositor(TsTileCacheCompositorType p_type);
// Evicts every tile the last frame did not use.
void TsTileCacheCompact(TsTileCacheRef p_cache);

// [SECTION] Frames: begin, the layers frontmost first, end

void TsTileCacheBeginFrame(TsTileCacheRef p_cache);
void TsTileCacheRenderScenery(TsTileCacheRef p_cache, TsTileCacheLayer &x_layer);
void TsTileCacheRenderSprite(TsTileCacheRef p_cache, TsTileCacheLayer &x_layer);
// Renders the tiles the frame lacks through the layers' callbacks.
void TsTileCacheEndFrame(TsTileCacheRef p_cache);

// [SECTION] Changes between frames (ids from the last frame; device pixels)

// A scenery layer goes just in front of layer [p_id]: the tiles in
// [p_rect] whose runs meet ids [p_id] - 1 to [p_id] are dropped.
void TsTileCacheInsertScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect);
// The tiles in [p_rect] whose runs include [p_id] are dropped.
void TsTileCacheRemoveScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect);
void TsTileCacheUpdateScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect);
// Drops the tiles in [p_old_rect] including [p_id] and those in
// [p_new_rect] meeting [p_id] to [p_id] + 1.
void TsTileCacheReshapeScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_old_rect,
                               const TsRectangle32 &p_new_rect);
// Drops the sprite's tiles meeting [p_rect] (sprite-layer coordinates).
void TsTileCacheUpdateSprite(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect);
// The sprite's content moves by ([p_dx], [p_dy]); its tiles move with it.
void TsTileCacheScrollSprite(TsTileCacheRef p_cache, uint32_t p_id, int32_t p_dx, int32_t p_dy);
// Drops every tile of the sprite; its id is not used again until a flush.
void TsTileCacheRemoveSprite(TsTileCacheRef p_cache, uint32_t p_id);

// [SECTION] Output

// Composites the last frame's tiles over [p_region] of [p_surface]; false at
// the first failing compositor step, the cache unchanged.
bool TsTileCacheComposite(TsTileCacheRef p_cache, TsStackSurface *p_surface, TsGRegionRef p_region);
// An image of [p_area] composited from the tiles; needs the compositor's
// snapshot callbacks (the built-in compositors have none, so it fails).
bool TsTileCacheSnapshot(TsTileCacheRef p_cache, const TsRectangle &p_area, TsGImageRef &r_image);

#endif
