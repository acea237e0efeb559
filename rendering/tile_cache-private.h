// The tile cache's record layout, for the cache itself, its compositors and
// the tests that look inside it. Other code uses rendering/tile_cache.h.

#ifndef TS_RENDERING_TILE_CACHE_PRIVATE_H
#define TS_RENDERING_TILE_CACHE_PRIVATE_H

#include "rendering/tile_cache.h"

// Flag bits.
constexpr uint8_t kTsTileCacheFlagValid = 1 << 0;
constexpr uint8_t kTsTileCacheFlagClean = 1 << 1;

// Tile indices are 16-bit and 0 means none, so at most 65535 tiles.
constexpr uint32_t kTsTileCacheMaxTileCount = 65536;
constexpr uint32_t kTsTileCacheMaxSpriteCount = 65536;
// Tile positions are 8-bit: the grid is at most this many cells a side.
constexpr uint32_t kTsTileCacheMaxCells = 256;

// Opacity classes of a tile.
constexpr uint8_t kTsTileCacheOpacityOpaque = 255;
constexpr uint8_t kTsTileCacheOpacityTranslucent = 127;
constexpr uint8_t kTsTileCacheOpacityTransparent = 0;

// A frontier of from 0 and this to: an opaque tile covers the cell.
constexpr uint16_t kTsTileCacheFrontierOccluded = 65535;

struct TsTileCacheTile
{
    uint16_t from;      // scenery: frontmost layer of the run; sprite: the sprite id
    uint16_t to;        // scenery: backmost layer of the run; 0 for a sprite tile
    uint16_t next;      // towards the tail (older) of the list holding the tile
    uint16_t previous;
    uint8_t x;          // grid position: the viewport's for scenery, the sprite's for a sprite
    uint8_t y;
    uint8_t opacity;    // kTsTileCacheOpacity class; a solid tile's alpha
    bool solid;         // one colour, no compositor tile
    uintptr_t content;  // the compositor's tile, or a solid tile's premultiplied ARGB colour
};

struct TsTileCacheSprite
{
    TsTileCacheRenderCallback callback; // null: the slot is free
    void *context;
    int32_t xoffset;    // sprite space = layer space + offset
    int32_t yoffset;
    uint8_t left;       // grid bounds in tiles; right and bottom exclusive
    uint8_t top;
    uint8_t right;
    uint8_t bottom;
    uint16_t *tiles;    // (right - left) x (bottom - top), row by row; 0 no tile
};

struct TsTileCacheCell
{
    uint16_t *tiles;    // one scenery tile per distinct run of layers
    uint32_t count;
};

struct TsTileCacheFrontier
{
    uint16_t from;      // current-frame numbers of the pending run's ends
    uint16_t to;
    uint16_t from_id;   // the same layers' ids from the last frame
    uint16_t to_id;
};

struct TsTileCacheSceneryRenderer
{
    TsTileCacheRenderCallback callback;
    void *context;
    TsRectangle32 region;           // what the layer draws in: one that misses the new tiles is not called
};

struct TsTileCache
{
    uint8_t flags;
    uint32_t tile_size;
    uint32_t bytes_in_use;          // compositor tiles held, ts x ts x 4 each
    uint32_t cache_limit;
    TsTileCacheCompositorType compositor_type;
    TsTileCacheCompositor compositor;

    TsRectangle viewport;
    uint32_t cells_across;
    uint32_t cells_down;
    TsTileCacheCell *cells;         // row by row; null while the grid is empty or too large

    TsTileCacheSprite *sprites;     // sprite id = index + 1
    uint32_t sprite_capacity;

    TsTileCacheTile *tiles;         // index 0 never used
    uint32_t next_tile;             // the lowest index never handed out
    uint32_t max_tile_count;
    uint32_t tile_capacity;

    uint16_t used_head, used_tail;  // most recently used at the head
    uint16_t stale_head, stale_tail;
    uint16_t free_head, free_tail;
    uint16_t lru_boundary;          // tail up to this one: not used this frame; 0 all in use

    uint16_t *render_list;
    uint32_t render_list_count;
    uint32_t render_list_capacity;

    uint16_t *scenery_id_map;       // last frame's sequence number -> this frame's
    uint32_t scenery_id_map_count;

    TsTileCacheSceneryRenderer *scenery_renderers; // by this frame's sequence number
    uint32_t scenery_count;
    uint32_t scenery_capacity;

    uint16_t *new_scenery_tiles;
    uint32_t new_scenery_tile_count;
    uint32_t new_scenery_tile_capacity;
    uint16_t *new_sprite_tiles;
    uint32_t new_sprite_tile_count;
    uint32_t new_sprite_tile_capacity;

    TsTileCacheFrontier *frontiers; // one per cell, during a frame
    void *scratch_tile;             // ts x ts x 4 bytes, during a frame
};

// The compositor configure functions (rendering/compositors.cpp): fill
// [r_compositor] for [p_cache]; false, the record untouched, when the
// compositor cannot be made.
bool TsTileCacheSoftwareCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor);
bool TsTileCacheCoreGraphicsCompositorConfigure(TsTileCacheRef p_cache, TsTileCacheCompositor &r_compositor);

#endif
