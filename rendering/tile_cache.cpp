// The tile cache: cells of scenery tiles, sprites with their own tile grids,
// the tile table with its used, stale and free lists, and the frame that
// decides which tiles are reused, which are rendered and in which order the
// render list composites them.
//
// [SECTION] Helpers: growable arrays, cell ranges
// [SECTION] Tile bookkeeping
// [SECTION] Lifecycle and settings
// [SECTION] Frames
// [SECTION] End of frame: rendering the new tiles
// [SECTION] Changes between frames
// [SECTION] Output

#include "rendering/tile_cache-private.h"

#include "rendering/stack_surface.h"

#include <algorithm>
#include <cstring>

// [SECTION] Helpers: growable arrays, cell ranges

// Makes room for [p_needed] entries in [x_array], doubling from [p_initial].
template <typename T>
static bool TsTileCacheEnsureCapacity(T *&x_array, uint32_t &x_capacity, uint32_t p_needed, uint32_t p_initial)
{
    // Asking for room already held returns at once, so callers ask before every append. Both
    // x_array and x_capacity are written only after the reallocation has succeeded; a false answer
    // leaves them as they were.
    if (p_needed <= x_capacity)
        return true;
    // The doubling runs in 64 bits so that it cannot wrap before the size test below. From an
    // empty array with p_initial 4 and p_needed 9, the capacity goes 4, 8, 16.
    uint64_t t_capacity = x_capacity == 0 ? p_initial : x_capacity;
    while (t_capacity < p_needed)
        t_capacity *= 2;
    // Keeps the byte count of the array within 32 bits: for 2-byte entries, more than 2147483647
    // of them are refused.
    if (t_capacity > UINT32_MAX / sizeof(T))
        return false;
    void *t_block = nullptr;
    if (!TsMemoryReallocate(x_array, size_t(t_capacity) * sizeof(T), t_block))
        return false;
    // The added entries are not cleared here. TsTileCacheRenderSprite clears its new slots itself,
    // and TsTileCacheCreateTile resets a tile record when it hands it out.
    x_array = static_cast<T *>(t_block);
    x_capacity = uint32_t(t_capacity);
    return true;
}

// C++ division drops the fraction towards zero, so an inexact quotient of a negative value is
// moved down by one. For -5 and 32 the quotient is 0 with remainder -5, and the answer is -1; 5
// and 32 give 0. Without this, content just left of or above an origin would land in cell 0.
static int64_t TsTileCacheFloorDiv(int64_t p_value, int64_t p_divisor)
{
    int64_t t_quotient = p_value / p_divisor;
    if ((p_value % p_divisor) != 0 && (p_value < 0) != (p_divisor < 0))
        t_quotient--;
    return t_quotient;
}

// Rounds up by negating twice around the floor: 5 over 32 gives 1, -5 over 32 gives 0, and an
// exact 64 over 32 stays 2.
static int64_t TsTileCacheCeilDiv(int64_t p_value, int64_t p_divisor)
{
    return -TsTileCacheFloorDiv(-p_value, p_divisor);
}

// A range of cells, right and bottom exclusive.
struct TsTileCacheRange
{
    int32_t left, top, right, bottom;
    bool empty() const { return left >= right || top >= bottom; }
};

// The cells [p_rect] touches. An empty rectangle touches none.
static TsTileCacheRange TsTileCacheComputeTouchedTiles(TsTileCacheRef p_cache, const TsRectangle32 &p_rect)
{
    // Rounds outwards, then clamps to the grid. With tile size 32 and the viewport at x 0, a
    // rectangle from 10 to 70 gives left 0 and right 3. A rectangle beside the grid yields left >=
    // right, so loops over the range do nothing.
    TsTileCacheRange t_range = {0, 0, 0, 0};
    if (p_rect.width <= 0 || p_rect.height <= 0)
        return t_range;
    int64_t t_ts = p_cache->tile_size;
    // Positions become viewport-relative in 64 bits, so that adding the width to a far-off x
    // cannot overflow.
    int64_t t_x = int64_t(p_rect.x) - p_cache->viewport.x, t_y = int64_t(p_rect.y) - p_cache->viewport.y;
    t_range.left = int32_t(std::max<int64_t>(0, TsTileCacheFloorDiv(t_x, t_ts)));
    t_range.right = int32_t(std::min<int64_t>(p_cache->cells_across, TsTileCacheCeilDiv(t_x + p_rect.width, t_ts)));
    t_range.top = int32_t(std::max<int64_t>(0, TsTileCacheFloorDiv(t_y, t_ts)));
    t_range.bottom = int32_t(std::min<int64_t>(p_cache->cells_down, TsTileCacheCeilDiv(t_y + p_rect.height, t_ts)));
    return t_range;
}

// The cells lying wholly inside [p_rect].
static TsTileCacheRange TsTileCacheComputeOccludedTiles(TsTileCacheRef p_cache, const TsRectangle32 &p_rect)
{
    // Rounds inwards, the opposite of the touched range. With tile size 32, a rectangle from 10 to
    // 70 gives left 1 and right 2, so cell 1 alone is covered. A rectangle narrower than a cell
    // usually gives an empty range. Occlusion rests on this: a partly covered cell must still show
    // what lies behind.
    TsTileCacheRange t_range = {0, 0, 0, 0};
    if (p_rect.width <= 0 || p_rect.height <= 0)
        return t_range;
    int64_t t_ts = p_cache->tile_size;
    int64_t t_x = int64_t(p_rect.x) - p_cache->viewport.x, t_y = int64_t(p_rect.y) - p_cache->viewport.y;
    t_range.left = int32_t(std::max<int64_t>(0, TsTileCacheCeilDiv(t_x, t_ts)));
    t_range.right = int32_t(std::min<int64_t>(p_cache->cells_across, TsTileCacheFloorDiv(t_x + p_rect.width, t_ts)));
    t_range.top = int32_t(std::max<int64_t>(0, TsTileCacheCeilDiv(t_y, t_ts)));
    t_range.bottom = int32_t(std::min<int64_t>(p_cache->cells_down, TsTileCacheFloorDiv(t_y + p_rect.height, t_ts)));
    return t_range;
}

static bool TsTileCacheRangeContains(const TsTileCacheRange &p_range, int32_t p_x, int32_t p_y)
{
    return p_x >= p_range.left && p_x < p_range.right && p_y >= p_range.top && p_y < p_range.bottom;
}

static bool TsTileCacheIsValidNow(TsTileCacheRef p_cache)
{
    return (p_cache->flags & kTsTileCacheFlagValid) != 0;
}

// Failures travel through the cache by this flag. The frame's loops test it and stop, and later
// steps return early. No tile is released here; that is left to TsTileCacheFlush, which sets the
// flag again.
static void TsTileCacheMarkInvalid(TsTileCacheRef p_cache)
{
    p_cache->flags &= ~kTsTileCacheFlagValid;
}

// Depends on the current tile size, so tiles must be released before tile_size changes, or
// bytes_in_use would be reduced by the wrong amount.
static uint32_t TsTileCacheTileBytes(TsTileCacheRef p_cache)
{
    return p_cache->tile_size * p_cache->tile_size * 4;
}

// Ids start at 1 so that 0 can mean no sprite. Null comes back for id 0, for an id past the table
// and for a slot without a callback. The pointer goes out of date when the sprite table grows.
static TsTileCacheSprite *TsTileCacheGetSprite(TsTileCacheRef p_cache, uint32_t p_id)
{
    if (p_id == 0 || p_id > p_cache->sprite_capacity)
        return nullptr;
    TsTileCacheSprite *t_sprite = &p_cache->sprites[p_id - 1];
    return t_sprite->callback != nullptr ? t_sprite : nullptr;
}

// [SECTION] Tile bookkeeping

static void TsTileCacheUnlinkTile(TsTileCacheRef p_cache, uint16_t p_index, uint16_t &x_head, uint16_t &x_tail)
{
    // x_head and x_tail must belong to the list that holds the tile: a tile at either end rewrites
    // them, so passing another list's ends would corrupt both lists.
    TsTileCacheTile &t_tile = p_cache->tiles[p_index];
    if (t_tile.previous != 0)
        p_cache->tiles[t_tile.previous].next = t_tile.next;
    else
        x_head = t_tile.next;
    if (t_tile.next != 0)
        p_cache->tiles[t_tile.next].previous = t_tile.previous;
    else
        x_tail = t_tile.previous;
    // Clearing the links means a caller that still needs the next older tile, as
    // TsTileCacheMoveBoundaryOff does, must read it before unlinking.
    t_tile.next = t_tile.previous = 0;
}

static void TsTileCachePushTile(TsTileCacheRef p_cache, uint16_t p_index, uint16_t &x_head, uint16_t &x_tail)
{
    // Expects a tile that is on no list, since its old links are overwritten. The first tile
    // pushed onto an empty list becomes its tail too.
    TsTileCacheTile &t_tile = p_cache->tiles[p_index];
    t_tile.previous = 0;
    t_tile.next = x_head;
    if (x_head != 0)
        p_cache->tiles[x_head].previous = p_index;
    else
        x_tail = p_index;
    x_head = p_index;
}

// The boundary moves to the next older tile when [p_index] is it.
static void TsTileCacheMoveBoundaryOff(TsTileCacheRef p_cache, uint16_t p_index)
{
    // Has to run while the tile is still linked, because unlinking zeroes next. With the used list
    // A, B, C and the boundary at A, taking A moves the boundary to B. Taking the oldest tile
    // while it is the boundary makes it 0: no unused tile is left.
    if (p_cache->lru_boundary == p_index)
        p_cache->lru_boundary = p_cache->tiles[p_index].next;
}

// Releases the tile's compositor tile, if it holds one.
static void TsTileCacheReleaseContent(TsTileCacheRef p_cache, TsTileCacheTile &x_tile)
{
    // A solid tile's content is a colour, not a handle, and must not reach the compositor. It was
    // not counted in bytes_in_use either, so the subtraction is kept to compositor tiles.
    if (!x_tile.solid && x_tile.content != 0)
    {
        p_cache->bytes_in_use -= TsTileCacheTileBytes(p_cache);
        if (p_cache->compositor.deallocate_tile != nullptr)
            p_cache->compositor.deallocate_tile(p_cache->compositor.context, reinterpret_cast<void *>(x_tile.content));
    }
    // The record no longer refers to anything afterwards, so a second release of the same tile
    // does nothing.
    x_tile.content = 0;
    x_tile.solid = false;
}

// A new tile at the head of the used list; false (cache invalid) when the
// table is full or cannot grow.
static bool TsTileCacheCreateTile(TsTileCacheRef p_cache, uint16_t &r_index)
{
    uint16_t t_index;
    if (p_cache->free_tail != 0)
    {
        // Tiles are pushed at the head of the free list and taken from the tail, so the index
        // freed longest ago is reused first and the table grows only when the list is empty.
        t_index = p_cache->free_tail;
        TsTileCacheUnlinkTile(p_cache, t_index, p_cache->free_head, p_cache->free_tail);
    }
    else
    {
        // Index 0 means no tile and is never handed out.
        uint32_t t_next = p_cache->next_tile != 0 ? p_cache->next_tile : 1;
        // The highest index handed out is 65535, the largest that fits the 16-bit fields. Growing
        // may move the table, so references to tiles taken before this call must not be used after
        // it.
        if (t_next >= p_cache->max_tile_count ||
            !TsTileCacheEnsureCapacity(p_cache->tiles, p_cache->tile_capacity, t_next + 1, 4))
        {
            TsTileCacheMarkInvalid(p_cache);
            return false;
        }
        t_index = uint16_t(t_next);
        p_cache->next_tile = t_next + 1;
    }
    // A reused record still holds its former run, position and opacity, so the whole of it is
    // reset.
    p_cache->tiles[t_index] = TsTileCacheTile{};
    // New tiles enter at the head, on the in-use side of lru_boundary, which keeps them from being
    // evicted during the frame that made them.
    TsTileCachePushTile(p_cache, t_index, p_cache->used_head, p_cache->used_tail);
    r_index = t_index;
    return true;
}

// The tile is used again by this frame.
static void TsTileCacheTouchTile(TsTileCacheRef p_cache, uint16_t p_index)
{
    // Moves the tile in front of the boundary. With A, B, C and the boundary at A, touching A puts
    // the boundary on B, and touching C then gives C, A, B: B alone remains unused.
    TsTileCacheMoveBoundaryOff(p_cache, p_index);
    TsTileCacheUnlinkTile(p_cache, p_index, p_cache->used_head, p_cache->used_tail);
    TsTileCachePushTile(p_cache, p_index, p_cache->used_head, p_cache->used_tail);
}

// The tile's content became wrong: it waits on the stale list until the next
// frame starts (the last render list may still composite it).
static void TsTileCacheRetireTile(TsTileCacheRef p_cache, uint16_t p_index)
{
    // The compositor tile and its bytes are kept until TsTileCacheBeginFrame empties the stale
    // list. The caller takes the index out of its cell or sprite grid, since it will be handed out
    // again later.
    TsTileCacheMoveBoundaryOff(p_cache, p_index);
    TsTileCacheUnlinkTile(p_cache, p_index, p_cache->used_head, p_cache->used_tail);
    TsTileCachePushTile(p_cache, p_index, p_cache->stale_head, p_cache->stale_tail);
}

// The remaining entries keep their order. An index that is not listed, such as a new tile not yet
// entered by TsTileCacheUpdateCells, changes nothing. A cell left empty gives up its array, so a
// count of 0 goes with a null pointer.
static void TsTileCacheRemoveFromCell(TsTileCacheCell &x_cell, uint16_t p_index)
{
    for (uint32_t i = 0; i < x_cell.count; i++)
        if (x_cell.tiles[i] == p_index)
        {
            memmove(&x_cell.tiles[i], &x_cell.tiles[i + 1], (x_cell.count - i - 1) * sizeof(uint16_t));
            x_cell.count--;
            break;
        }
    if (x_cell.count == 0)
    {
        TsMemoryDeallocate(x_cell.tiles);
        x_cell.tiles = nullptr;
    }
}

// Evicts a used tile to free its memory: out of its cell or sprite grid,
// its compositor tile released, onto the free list.
static void TsTileCacheFlushTile(TsTileCacheRef p_cache, uint16_t p_index)
{
    TsTileCacheTile &t_tile = p_cache->tiles[p_index];
    // to tells the two kinds apart: scenery runs carry a layer number there, sprite tiles carry 0.
    if (t_tile.to != 0)
    {
        if (p_cache->cells != nullptr && t_tile.x < p_cache->cells_across && t_tile.y < p_cache->cells_down)
            TsTileCacheRemoveFromCell(p_cache->cells[t_tile.y * p_cache->cells_across + t_tile.x], p_index);
    }
    else
    {
        TsTileCacheSprite *t_sprite = TsTileCacheGetSprite(p_cache, t_tile.from);
        // The sprite's grid may have been rebuilt or dropped since, so the position is checked
        // before it is used as an index.
        if (t_sprite != nullptr && t_sprite->tiles != nullptr && t_tile.x >= t_sprite->left &&
            t_tile.x < t_sprite->right && t_tile.y >= t_sprite->top && t_tile.y < t_sprite->bottom)
        {
            uint16_t &t_slot = t_sprite->tiles[(t_tile.y - t_sprite->top) * (t_sprite->right - t_sprite->left) +
                                               (t_tile.x - t_sprite->left)];
            // The slot is cleared only when it still names this tile; another tile entered at the
            // same position must stay.
            if (t_slot == p_index)
                t_slot = 0;
        }
    }
    TsTileCacheReleaseContent(p_cache, t_tile);
    // The boundary is moved before the unlink, which would zero the next it reads. The tile goes
    // straight to the free list, without the stale list's wait: both callers evict from the unused
    // end, and those tiles are not on the current render list.
    TsTileCacheMoveBoundaryOff(p_cache, p_index);
    TsTileCacheUnlinkTile(p_cache, p_index, p_cache->used_head, p_cache->used_tail);
    TsTileCachePushTile(p_cache, p_index, p_cache->free_head, p_cache->free_tail);
}

// Frees every cell array, retiring the tiles they list.
static void TsTileCacheRetireCells(TsTileCacheRef p_cache, TsTileCacheCell *p_cells, uint32_t p_count)
{
    // The tiles go to the stale list with their content, so a render list that still names them
    // can be composited until the next frame begins. The array of cells itself stays with the
    // caller.
    for (uint32_t i = 0; i < p_count; i++)
    {
        for (uint32_t j = 0; j < p_cells[i].count; j++)
            TsTileCacheRetireTile(p_cache, p_cells[i].tiles[j]);
        TsMemoryDeallocate(p_cells[i].tiles);
        p_cells[i].tiles = nullptr;
        p_cells[i].count = 0;
    }
}

// [SECTION] Lifecycle and settings

bool TsTileCacheCreate(uint32_t p_tile_size, uint32_t p_cache_limit, TsTileCacheRef &r_cache)
{
    // A tile size of 0 would divide by zero in the grid arithmetic. r_cache is written only on
    // success.
    if (p_tile_size == 0 || p_tile_size > kTsTileCacheMaxTileSize)
        return false;
    TsTileCache *t_cache = nullptr;
    if (!TsMemoryNew(t_cache))
        return false;
    t_cache->flags = kTsTileCacheFlagValid;
    t_cache->tile_size = p_tile_size;
    t_cache->cache_limit = p_cache_limit;
    t_cache->max_tile_count = kTsTileCacheMaxTileCount;
    t_cache->compositor_type = kTsTileCacheCompositorTypeNone;
    r_cache = t_cache;
    return true;
}

// The record is reset after the cleanup, so its callbacks are gone and calling this again does
// nothing. Compositor tiles must have been released first, because releasing them needs the
// context given up here.
static void TsTileCacheCleanupCompositor(TsTileCacheRef p_cache)
{
    if (p_cache->compositor.cleanup != nullptr)
        p_cache->compositor.cleanup(p_cache->compositor.context);
    p_cache->compositor = TsTileCacheCompositor{};
}

// With no compositor chosen this succeeds and leaves the callbacks empty. Solid tiles still work
// then, while the first tile of more than one colour makes TsTileCacheFillTile mark the cache
// invalid.
static bool TsTileCacheConfigureCompositor(TsTileCacheRef p_cache)
{
    switch (p_cache->compositor_type)
    {
    case kTsTileCacheCompositorTypeSoftware:
        return TsTileCacheSoftwareCompositorConfigure(p_cache, p_cache->compositor);
    case kTsTileCacheCompositorTypeCoreGraphics:
        return TsTileCacheCoreGraphicsCompositorConfigure(p_cache, p_cache->compositor);
    default:
        return true;
    }
}

void TsTileCacheDestroy(TsTileCacheRef p_cache)
{
    if (p_cache == nullptr)
        return;
    // The flush comes first: it hands the tiles back through the compositor, and it frees the
    // small arrays owned by the cells and sprites before the tables holding their pointers go.
    TsTileCacheFlush(p_cache);
    TsTileCacheCleanupCompositor(p_cache);
    TsMemoryDeallocate(p_cache->cells);
    TsMemoryDeallocate(p_cache->sprites);
    TsMemoryDeallocate(p_cache->tiles);
    TsMemoryDeallocate(p_cache->render_list);
    TsMemoryDeallocate(p_cache->scenery_id_map);
    TsMemoryDeallocate(p_cache->scenery_renderers);
    TsMemoryDeallocate(p_cache->new_scenery_tiles);
    TsMemoryDeallocate(p_cache->new_sprite_tiles);
    TsMemoryDeallocate(p_cache->frontiers);
    TsMemoryDeallocate(p_cache->scratch_tile);
    TsMemoryDelete(p_cache);
}

// Empties the cache but keeps its settings, viewport, grid and tables. Sprite records are wiped as
// well, so ids given out earlier mean nothing afterwards; the clean flag makes the next frame
// treat them as 0.
void TsTileCacheFlush(TsTileCacheRef p_cache)
{
    uint32_t t_cell_count = p_cache->cells != nullptr ? p_cache->cells_across * p_cache->cells_down : 0;
    for (uint32_t i = 0; i < t_cell_count; i++)
        TsMemoryDeallocate(p_cache->cells[i].tiles);
    for (uint32_t i = 0; i < p_cache->sprite_capacity; i++)
        TsMemoryDeallocate(p_cache->sprites[i].tiles);
    // Goes by index instead of by list, so used, stale and free tiles are all covered; a free one
    // holds no content and is passed over. This must precede the clearing of the tile records,
    // which would lose the handles.
    for (uint32_t i = 1; i < p_cache->next_tile; i++)
        TsTileCacheReleaseContent(p_cache, p_cache->tiles[i]);
    if (p_cache->compositor.flush != nullptr)
        p_cache->compositor.flush(p_cache->compositor.context);
    if (t_cell_count != 0)
        memset(p_cache->cells, 0, t_cell_count * sizeof(TsTileCacheCell));
    if (p_cache->sprite_capacity != 0)
        memset(p_cache->sprites, 0, p_cache->sprite_capacity * sizeof(TsTileCacheSprite));
    if (p_cache->next_tile != 0)
        memset(p_cache->tiles, 0, p_cache->next_tile * sizeof(TsTileCacheTile));
    p_cache->render_list_count = 0;
    p_cache->used_head = p_cache->used_tail = 0;
    p_cache->stale_head = p_cache->stale_tail = 0;
    p_cache->free_head = p_cache->free_tail = 0;
    p_cache->lru_boundary = 0;
    // Numbering restarts at 1 if a table exists. With no table it stays 0, which
    // TsTileCacheCreateTile turns into 1 as well.
    p_cache->next_tile = p_cache->tiles != nullptr ? 1 : 0;
    p_cache->bytes_in_use = 0;
    // Being empty makes the cache valid again, whatever had failed before. Clean means that ids
    // from earlier frames are not to be matched.
    p_cache->flags = kTsTileCacheFlagValid | kTsTileCacheFlagClean;
}

// Expects no compositor tiles to be held, since their handles belong to the context cleaned up
// here; TsTileCacheDeactivate leaves the cache that way. The cache is marked valid whatever the
// outcome, so a failure shows in the return value alone.
bool TsTileCacheActivate(TsTileCacheRef p_cache)
{
    TsTileCacheCleanupCompositor(p_cache);
    bool t_success = TsTileCacheConfigureCompositor(p_cache);
    p_cache->flags |= kTsTileCacheFlagValid;
    return t_success;
}

void TsTileCacheDeactivate(TsTileCacheRef p_cache)
{
    TsTileCacheFlush(p_cache);
    TsTileCacheCleanupCompositor(p_cache);
    // Has to come last, because the flush above sets the valid flag. While it is clear, the frame
    // functions return without doing anything.
    TsTileCacheMarkInvalid(p_cache);
}

bool TsTileCacheIsValid(TsTileCacheRef p_cache)
{
    return TsTileCacheIsValidNow(p_cache);
}

bool TsTileCacheIsClean(TsTileCacheRef p_cache)
{
    return (p_cache->flags & kTsTileCacheFlagClean) != 0;
}

void TsTileCacheInvalidate(TsTileCacheRef p_cache)
{
    TsTileCacheMarkInvalid(p_cache);
}

// A limit below what is held empties the whole cache instead of evicting tiles until it fits. A
// limit equal to bytes_in_use keeps everything.
void TsTileCacheSetCacheLimit(TsTileCacheRef p_cache, uint32_t p_bytes)
{
    if (p_bytes < p_cache->bytes_in_use)
        TsTileCacheFlush(p_cache);
    p_cache->cache_limit = p_bytes;
}

uint32_t TsTileCacheGetCacheLimit(TsTileCacheRef p_cache)
{
    return p_cache->cache_limit;
}

void TsTileCacheSetTileSize(TsTileCacheRef p_cache, uint32_t p_size)
{
    if (p_size == 0 || p_size > kTsTileCacheMaxTileSize)
        return;
    // Flushed while tile_size still has its old value, which is what the byte count of the held
    // tiles was worked out from.
    if (p_size != p_cache->tile_size)
        TsTileCacheFlush(p_cache);
    p_cache->tile_size = p_size;
    TsRectangle t_viewport = p_cache->viewport;
    // Going through an empty viewport makes the second call rebuild the grid: with an unchanged
    // rectangle it would return early and keep cells laid out for the old size.
    TsTileCacheSetViewport(p_cache, TsRectangle{0, 0, 0, 0});
    TsTileCacheSetViewport(p_cache, t_viewport);
}

uint32_t TsTileCacheGetTileSize(TsTileCacheRef p_cache)
{
    return p_cache->tile_size;
}

void TsTileCacheSetViewport(TsTileCacheRef p_cache, const TsRectangle &p_viewport)
{
    // An invalid cache is emptied here and becomes valid again, unless the new grid fails below.
    if (!TsTileCacheIsValidNow(p_cache))
        TsTileCacheFlush(p_cache);
    const TsRectangle &t_old = p_cache->viewport;
    // An unchanged viewport needs no work, except when the grid should have cells and has none.
    // That is the state a grid too large leaves behind, so the attempt is made again and marks the
    // cache invalid again.
    if (t_old.x == p_viewport.x && t_old.y == p_viewport.y && t_old.width == p_viewport.width &&
        t_old.height == p_viewport.height && (p_cache->cells != nullptr || p_cache->cells_across == 0 || p_cache->cells_down == 0))
        return;

    // Rounds up, so a partial column or row gets its own cells: a width of 100 with tile size 32
    // makes 4 columns.
    uint32_t t_ts = p_cache->tile_size;
    uint32_t t_across = (uint32_t(p_viewport.width) + t_ts - 1) / t_ts;
    uint32_t t_down = (uint32_t(p_viewport.height) + t_ts - 1) / t_ts;
    TsTileCacheCell *t_cells = nullptr;
    bool t_addressable = t_across <= kTsTileCacheMaxCells && t_down <= kTsTileCacheMaxCells;
    if (t_addressable && t_across != 0 && t_down != 0 && !TsMemoryNewArray(t_across * t_down, t_cells))
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }

    // Cells can be carried over only while the corner stays put, because their tiles' positions
    // count from it. Moving the viewport retires every scenery tile.
    uint32_t t_old_count = p_cache->cells != nullptr ? p_cache->cells_across * p_cache->cells_down : 0;
    if (t_cells != nullptr && p_cache->cells != nullptr && t_old.x == p_viewport.x && t_old.y == p_viewport.y)
    {
        // Only whole cells keep their content: the old right and bottom
        // edges may have been partial.
        uint32_t t_rows = std::min<uint32_t>(t_down, uint32_t(t_old.height) / t_ts);
        uint32_t t_columns = std::min<uint32_t>(t_across, uint32_t(t_old.width) / t_ts);
        for (uint32_t y = 0; y < t_rows; y++)
            for (uint32_t x = 0; x < t_columns; x++)
            {
                // The cell's array changes owner. Blanking the old entry keeps
                // TsTileCacheRetireCells below from retiring tiles and freeing an array that the
                // new grid now uses. Widening from 100 to 160 with tile size 32 carries 3 columns
                // over; the tiles of the partial fourth are retired.
                t_cells[y * t_across + x] = p_cache->cells[y * p_cache->cells_across + x];
                p_cache->cells[y * p_cache->cells_across + x] = TsTileCacheCell{nullptr, 0};
            }
    }
    if (p_cache->cells != nullptr)
        TsTileCacheRetireCells(p_cache, p_cache->cells, t_old_count);
    TsMemoryDeallocate(p_cache->cells);
    // The frontiers were sized for the old grid. TsTileCacheBeginFrame makes new ones from the
    // counts stored below.
    TsMemoryDeallocate(p_cache->frontiers);
    p_cache->frontiers = nullptr;
    p_cache->cells = t_cells;
    p_cache->viewport = p_viewport;
    p_cache->cells_across = t_across;
    p_cache->cells_down = t_down;
    // The counts are stored even for a grid that is too large. Null cells beside a nonzero count
    // are how the early return above and TsTileCacheBeginFrame recognise it.
    if (!t_addressable)
        TsTileCacheMarkInvalid(p_cache);
}

TsRectangle TsTileCacheGetViewport(TsTileCacheRef p_cache)
{
    return p_cache->viewport;
}

bool TsTileCacheSetCompositor(TsTileCacheRef p_cache, TsTileCacheCompositorType p_type)
{
    // Tiles made by the old compositor must go back to it, so the flush comes before the type
    // changes and the context is cleaned up.
    TsTileCacheFlush(p_cache);
    p_cache->compositor_type = p_type;
    TsTileCacheCleanupCompositor(p_cache);
    return TsTileCacheConfigureCompositor(p_cache);
}

TsTileCacheCompositorType TsTileCacheGetCompositor(TsTileCacheRef p_cache)
{
    return p_cache->compositor_type;
}

// A range check on the enumeration and nothing more. Whether the compositor can really be made
// shows in the result of TsTileCacheSetCompositor.
bool TsTileCacheSupportsCompositor(TsTileCacheCompositorType p_type)
{
    return p_type < kTsTileCacheCompositorTypeLast;
}

void TsTileCacheCompact(TsTileCacheRef p_cache)
{
    // Evicts from the old end until the boundary is used up, which leaves just the tiles of the
    // latest frame. When the tail is the boundary tile itself, evicting it sets the boundary to 0
    // and ends the loop.
    while (p_cache->lru_boundary != 0 && p_cache->used_tail != 0)
        TsTileCacheFlushTile(p_cache, p_cache->used_tail);
    if (p_cache->compositor.flush != nullptr)
        p_cache->compositor.flush(p_cache->compositor.context);
}

// [SECTION] Frames

static bool TsTileCachePushRenderList(TsTileCacheRef p_cache, uint16_t p_entry)
{
    // The list is built front to back. A nonzero entry is a tile; a sprite is written as a 0, its
    // tiles and then a header of 14 words ending in 0. TsTileCacheDoComposite reads it from the
    // end, so it meets the header before the sprite's tiles.
    if (!TsTileCacheEnsureCapacity(p_cache->render_list, p_cache->render_list_capacity,
                                   p_cache->render_list_count + 1, 16))
    {
        TsTileCacheMarkInvalid(p_cache);
        return false;
    }
    p_cache->render_list[p_cache->render_list_count++] = p_entry;
    return true;
}

static bool TsTileCacheAppendNewTile(TsTileCacheRef p_cache, uint16_t *&x_list, uint32_t &x_count,
                                     uint32_t &x_capacity, uint16_t p_index)
{
    // x_count and x_capacity must be those of x_list itself: the new scenery tiles and the new
    // sprite tiles are kept as separate lists. On failure the tile stays unlisted and the cache
    // becomes invalid.
    if (!TsTileCacheEnsureCapacity(x_list, x_capacity, x_count + 1, 2))
    {
        TsTileCacheMarkInvalid(p_cache);
        return false;
    }
    x_list[x_count++] = p_index;
    return true;
}

// Starts a frame, after which the layers are given from front to back and TsTileCacheEndFrame
// closes it. An invalid cache does nothing here; TsTileCacheSetViewport is one call that empties
// it and makes it usable again.
void TsTileCacheBeginFrame(TsTileCacheRef p_cache)
{
    if (!TsTileCacheIsValidNow(p_cache))
        return;
    uint32_t t_cell_count = p_cache->cells_across * p_cache->cells_down;
    if (p_cache->cells == nullptr && t_cell_count != 0)
    {
        // A grid too large for the tiles' positions.
        TsTileCacheMarkInvalid(p_cache);
        return;
    }

    if (!TsTileCacheIsClean(p_cache))
    {
        // scenery_count still holds last frame's count at this point, which is why it is reset
        // only further down. Five layers make six entries, index 0 unused, so an id of 6 is
        // refused by TsTileCacheRenderScenery.
        uint32_t t_count = p_cache->scenery_count + 1;
        if (!TsMemoryResizeArray(t_count, p_cache->scenery_id_map, p_cache->scenery_id_map_count))
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
    }

    TsMemoryDeallocate(p_cache->frontiers);
    p_cache->frontiers = nullptr;
    // One entry per cell. A cell starts with from and to both 0, which is neither pending nor
    // occluded.
    if (!TsMemoryNewArray(t_cell_count, p_cache->frontiers))
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }

    // The last render list is about to be dropped, so tiles retired since then can give up their
    // content now, and their indices can be reused by this frame.
    while (p_cache->stale_tail != 0)
    {
        uint16_t t_index = p_cache->stale_tail;
        TsTileCacheUnlinkTile(p_cache, t_index, p_cache->stale_head, p_cache->stale_tail);
        TsTileCacheReleaseContent(p_cache, p_cache->tiles[t_index]);
        TsTileCachePushTile(p_cache, t_index, p_cache->free_head, p_cache->free_tail);
    }

    p_cache->render_list_count = 0;
    p_cache->new_scenery_tile_count = 0;
    p_cache->new_sprite_tile_count = 0;
    p_cache->scenery_count = 0;
    // The cached tiles all count as unused until touched. Touched and new tiles go in front of the
    // boundary, so from here to the tail lies what may be evicted.
    p_cache->lru_boundary = p_cache->used_head;
}

// Closes the pending run of [x_frontier] at cell ([p_x], [p_y]) into a
// tile: a cached one with the same run, else a new one to be rendered.
static void TsTileCacheRenderSceneryTile(TsTileCacheRef p_cache, int32_t p_x, int32_t p_y,
                                         TsTileCacheFrontier &x_frontier, bool p_opaque)
{
    TsTileCacheCell &t_cell = p_cache->cells[p_y * p_cache->cells_across + p_x];
    uint16_t t_index = 0;
    // The cell's tiles still carry last frame's numbers, so the run is looked up by last frame's
    // ids. A run with a new layer at either end has an id of 0 there and cannot match. Comparing
    // the ends is enough because a change inside a run has already retired its tile through the
    // functions for changes between frames.
    if (x_frontier.from_id != 0 && x_frontier.to_id != 0)
        for (uint32_t i = 0; i < t_cell.count; i++)
        {
            TsTileCacheTile &t_tile = p_cache->tiles[t_cell.tiles[i]];
            if (t_tile.from == x_frontier.from_id && t_tile.to == x_frontier.to_id)
            {
                t_index = t_cell.tiles[i];
                TsTileCacheTouchTile(p_cache, t_index);
                break;
            }
        }

    if (t_index == 0)
    {
        if (!TsTileCacheCreateTile(p_cache, t_index))
            return;
        TsTileCacheTile &t_tile = p_cache->tiles[t_index];
        // The new tile carries this frame's numbers, unlike the cached ones in the same cell. It
        // is therefore held in the new list and enters the cell only after TsTileCacheUpdateCells
        // has renumbered the rest.
        t_tile.from = x_frontier.from;
        t_tile.to = x_frontier.to;
        t_tile.x = uint8_t(p_x);
        t_tile.y = uint8_t(p_y);
        // Provisional: TsTileCacheFillTile replaces it once the pixels are known. A run closed as
        // translucent may turn out fully opaque and then hide what lies behind it from the next
        // frame on.
        t_tile.opacity = p_opaque ? kTsTileCacheOpacityOpaque : kTsTileCacheOpacityTranslucent;
        if (!TsTileCacheAppendNewTile(p_cache, p_cache->new_scenery_tiles, p_cache->new_scenery_tile_count,
                                      p_cache->new_scenery_tile_capacity, t_index))
            return;
    }

    // A cached tile known to be transparent is used but not listed. A new tile cannot be known as
    // such yet, so it is listed, and TsTileCacheDoComposite passes over it if it ends up
    // transparent.
    uint8_t t_opacity = p_cache->tiles[t_index].opacity;
    if (t_opacity != kTsTileCacheOpacityTransparent && !TsTileCachePushRenderList(p_cache, t_index))
        return;
    // The opacity of the tile decides, not p_opaque. After an opaque tile the cell takes no more
    // layers. After another, including a solid one with an alpha such as 128, it is empty again
    // and the next layer behind starts a new run.
    if (t_opacity == kTsTileCacheOpacityOpaque)
        x_frontier = TsTileCacheFrontier{0, kTsTileCacheFrontierOccluded, 0, 0};
    else
        x_frontier = TsTileCacheFrontier{0, 0, 0, 0};
}

static bool TsTileCacheFrontierIsPending(const TsTileCacheFrontier &p_frontier)
{
    return p_frontier.from != 0;
}

static bool TsTileCacheFrontierIsOccluded(const TsTileCacheFrontier &p_frontier)
{
    return p_frontier.from == 0 && p_frontier.to == kTsTileCacheFrontierOccluded;
}

// Adds the next layer behind those already given. Tiles are not drawn here; a cell's run just
// grows until an opaque layer covers the cell or a sprite comes between. A run that neither of
// these closes gets no tile, as TsTileCacheEndFrame drops the frontiers.
void TsTileCacheRenderScenery(TsTileCacheRef p_cache, TsTileCacheLayer &x_layer)
{
    if (!TsTileCacheIsValidNow(p_cache))
        return;
    // After a flush there are no tiles for an old id to name, so the layer is taken as new.
    if (TsTileCacheIsClean(p_cache))
        x_layer.id = 0;
    // Sequence numbers are 16-bit and 65535 marks an occluded frontier.
    if (p_cache->scenery_count + 1 >= kTsTileCacheFrontierOccluded)
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }
    // Numbers start at 1 at the front and grow towards the back; 0 is left to mean no layer. That
    // is why the renderer table needs one entry more than the number.
    uint32_t t_seq = p_cache->scenery_count + 1;
    if (!TsTileCacheEnsureCapacity(p_cache->scenery_renderers, p_cache->scenery_capacity, t_seq + 1, 4))
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }
    p_cache->scenery_count = t_seq;
    p_cache->scenery_renderers[t_seq] = TsTileCacheSceneryRenderer{x_layer.callback, x_layer.context, x_layer.region};
    if (x_layer.id != 0)
    {
        // An id the last frame never gave out cannot name cached tiles.
        if (x_layer.id >= p_cache->scenery_id_map_count)
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        // Records how last frame's number translates to this one's, for the renumbering at the end
        // of the frame. A layer that was third and is now fourth stores 4 at index 3.
        p_cache->scenery_id_map[x_layer.id] = uint16_t(t_seq);
    }

    TsTileCacheRange t_touched = TsTileCacheComputeTouchedTiles(p_cache, x_layer.region);
    TsTileCacheRange t_occluded = TsTileCacheComputeOccludedTiles(p_cache, x_layer.region);
    // A layer faded by its opacity lets what is behind show through, even when its content is
    // opaque.
    bool t_opaque = x_layer.opaque && x_layer.opacity == 255;
    uint16_t t_id = uint16_t(x_layer.id);
    for (int32_t y = t_touched.top; y < t_touched.bottom && TsTileCacheIsValidNow(p_cache); y++)
        for (int32_t x = t_touched.left; x < t_touched.right && TsTileCacheIsValidNow(p_cache); x++)
        {
            TsTileCacheFrontier &t_frontier = p_cache->frontiers[y * p_cache->cells_across + x];
            // An opaque tile in front already covers this cell, so the layer is left out of it and
            // costs nothing there.
            if (TsTileCacheFrontierIsOccluded(t_frontier))
                continue;
            // The first layer to reach an empty cell becomes the run's front end and stays so,
            // while the back end moves with every further layer.
            if (!TsTileCacheFrontierIsPending(t_frontier))
            {
                t_frontier.from = uint16_t(t_seq);
                t_frontier.from_id = t_id;
            }
            t_frontier.to = uint16_t(t_seq);
            t_frontier.to_id = t_id;
            // With layer 1 translucent and layer 2 opaque over the whole grid, a cell that both
            // touch closes as run 1 to 2, and a cell that layer 1 misses closes as run 2 to 2.
            if (t_opaque && TsTileCacheRangeContains(t_occluded, x, y))
                TsTileCacheRenderSceneryTile(p_cache, x, y, t_frontier, true);
        }
    // The caller keeps this number and passes it back next frame; the functions for changes
    // between frames take it too.
    x_layer.id = t_seq;
}

// Rebuilds [x_sprite]'s grid over [p_wanted] (tiles), shifting it back into
// 0 to 255 when it reaches outside; answers the shift in [r_dx], [r_dy].
static bool TsTileCacheRebaseSprite(TsTileCacheRef p_cache, TsTileCacheSprite &x_sprite, TsTileCacheRange p_wanted,
                                    int32_t &r_dx, int32_t &r_dy)
{
    // Positions are 8-bit and right is exclusive, so the grid spans columns 0 to 254 at most. A
    // wanted range of -3 to 10 shifts by 3 to become 0 to 13; one of 250 to 260 shifts by -5 to
    // become 245 to 255. What is still too wide is cut off.
    int32_t t_dx = 0, t_dy = 0;
    if (p_wanted.left < 0)
    {
        t_dx = -p_wanted.left;
        p_wanted.left = 0;
        p_wanted.right = std::min(p_wanted.right + t_dx, 255);
    }
    else if (p_wanted.right > 255)
    {
        t_dx = 255 - p_wanted.right;
        p_wanted.left = std::max(p_wanted.left + t_dx, 0);
        p_wanted.right = 255;
    }
    if (p_wanted.top < 0)
    {
        t_dy = -p_wanted.top;
        p_wanted.top = 0;
        p_wanted.bottom = std::min(p_wanted.bottom + t_dy, 255);
    }
    else if (p_wanted.bottom > 255)
    {
        t_dy = 255 - p_wanted.bottom;
        p_wanted.top = std::max(p_wanted.top + t_dy, 0);
        p_wanted.bottom = 255;
    }

    uint32_t t_width = uint32_t(std::max(0, p_wanted.right - p_wanted.left));
    uint32_t t_height = uint32_t(std::max(0, p_wanted.bottom - p_wanted.top));
    uint16_t *t_grid = nullptr;
    if (t_width != 0 && t_height != 0 && !TsMemoryNewArray(t_width * t_height, t_grid))
    {
        TsTileCacheMarkInvalid(p_cache);
        return false;
    }

    // Read before the sprite's bounds are overwritten below, since they describe the old grid
    // being walked.
    uint32_t t_old_width = uint32_t(x_sprite.right - x_sprite.left);
    uint32_t t_old_height = uint32_t(x_sprite.bottom - x_sprite.top);
    for (uint32_t i = 0; x_sprite.tiles != nullptr && i < t_old_width * t_old_height; i++)
    {
        uint16_t t_index = x_sprite.tiles[i];
        if (t_index == 0)
            continue;
        // The tile's own position is what gets shifted, so it stays equal to its place in the new
        // grid. Tiles shifted outside the new range are retired, as no slot would name them any
        // more.
        TsTileCacheTile &t_tile = p_cache->tiles[t_index];
        int32_t t_x = int32_t(t_tile.x) + t_dx, t_y = int32_t(t_tile.y) + t_dy;
        if (t_x < p_wanted.left || t_x >= p_wanted.right || t_y < p_wanted.top || t_y >= p_wanted.bottom ||
            t_x > 254 || t_y > 254)
        {
            TsTileCacheRetireTile(p_cache, t_index);
            continue;
        }
        t_tile.x = uint8_t(t_x);
        t_tile.y = uint8_t(t_y);
        t_grid[(t_y - p_wanted.top) * t_width + (t_x - p_wanted.left)] = t_index;
    }
    TsMemoryDeallocate(x_sprite.tiles);
    x_sprite.tiles = t_grid;
    x_sprite.left = uint8_t(p_wanted.left);
    x_sprite.top = uint8_t(p_wanted.top);
    x_sprite.right = uint8_t(p_wanted.left + int32_t(t_width));
    x_sprite.bottom = uint8_t(p_wanted.top + int32_t(t_height));
    // Moves the sprite's origin by as many pixels as its tiles moved, so each kept tile still
    // shows the same part of the layer.
    x_sprite.xoffset += t_dx * int32_t(p_cache->tile_size);
    x_sprite.yoffset += t_dy * int32_t(p_cache->tile_size);
    r_dx = t_dx;
    r_dy = t_dy;
    return true;
}

// Places a layer with its own tiles between the scenery in front of it and behind it. It settles
// what part is visible, closes the scenery runs in front, fits the sprite's grid, then lists
// cached tiles or books new ones and ends with a header. Drawing waits for TsTileCacheEndFrame.
void TsTileCacheRenderSprite(TsTileCacheRef p_cache, TsTileCacheLayer &x_layer)
{
    if (!TsTileCacheIsValidNow(p_cache))
        return;
    // A flush wiped the sprite records, so an earlier id no longer names one and a new record is
    // taken.
    if (TsTileCacheIsClean(p_cache))
        x_layer.id = 0;

    int32_t t_ts = int32_t(p_cache->tile_size);
    if (x_layer.id == 0)
    {
        // The first slot without a callback is taken, so the table grows only when every slot is
        // occupied.
        uint32_t t_slot = 0;
        while (t_slot < p_cache->sprite_capacity && p_cache->sprites[t_slot].callback != nullptr)
            t_slot++;
        if (t_slot == p_cache->sprite_capacity)
        {
            // Kept because TsTileCacheEnsureCapacity updates sprite_capacity, and the clearing
            // below has to start at the first added slot.
            uint32_t t_old = p_cache->sprite_capacity;
            if (t_slot >= kTsTileCacheMaxSpriteCount ||
                !TsTileCacheEnsureCapacity(p_cache->sprites, p_cache->sprite_capacity, t_slot + 1, 4))
            {
                TsTileCacheMarkInvalid(p_cache);
                return;
            }
            // A slot counts as free when its callback is null, so the added ones must be zeroed
            // before anything looks at them.
            memset(&p_cache->sprites[t_old], 0, (p_cache->sprite_capacity - t_old) * sizeof(TsTileCacheSprite));
        }
        TsTileCacheSprite &t_new = p_cache->sprites[t_slot];
        t_new = TsTileCacheSprite{};
        t_new.callback = x_layer.callback;
        t_new.context = x_layer.context;
        // Far from the grid's edges, so the sprite can scroll either way.
        t_new.xoffset = t_new.yoffset = t_ts > 255 ? t_ts << 6 : t_ts << 7;
        x_layer.id = t_slot + 1;
    }
    TsTileCacheSprite *t_sprite = TsTileCacheGetSprite(p_cache, x_layer.id);
    if (t_sprite == nullptr)
    {
        // An id that names no live sprite: the caller's bookkeeping and the
        // cache disagree.
        TsTileCacheMarkInvalid(p_cache);
        return;
    }
    // Taken afresh every frame, since the callback and context are used when the new tiles are
    // drawn at the end of it.
    t_sprite->callback = x_layer.callback;
    t_sprite->context = x_layer.context;

    // The visible rectangle: region, clip and viewport.
    const TsRectangle32 &t_region = x_layer.region, &t_clip = x_layer.clip;
    const TsRectangle &t_view = p_cache->viewport;
    // Region 100 to 150, clip 120 to 220 and viewport 0 to 130 leave 120 to 130. When region and
    // clip do not meet, as with 0 to 10 and 50 to 60, the inner maximum lifts the right edge to 50
    // and the width is 0, not negative.
    int64_t t_left = std::max<int64_t>({t_region.x, t_clip.x, t_view.x});
    int64_t t_right = std::max(std::min<int64_t>(int64_t(t_region.x) + t_region.width, int64_t(t_clip.x) + t_clip.width),
                               std::max<int64_t>(t_region.x, t_clip.x));
    t_right = std::min<int64_t>(t_right, int64_t(t_view.x) + t_view.width);
    int64_t t_top = std::max<int64_t>({t_region.y, t_clip.y, t_view.y});
    int64_t t_bottom = std::max(std::min<int64_t>(int64_t(t_region.y) + t_region.height, int64_t(t_clip.y) + t_clip.height),
                                std::max<int64_t>(t_region.y, t_clip.y));
    t_bottom = std::min<int64_t>(t_bottom, int64_t(t_view.y) + t_view.height);
    TsRectangle32 t_visible = {int32_t(t_left), int32_t(t_top), int32_t(std::max<int64_t>(0, t_right - t_left)),
                               int32_t(std::max<int64_t>(0, t_bottom - t_top))};

    // Scenery in front of the sprite goes on the render list before it.
    TsTileCacheRange t_touched = TsTileCacheComputeTouchedTiles(p_cache, t_visible);
    // A run cannot continue across the sprite, because the sprite must be composited between its
    // layers. Scenery 1, this sprite, then scenery 2 give a cell two tiles, 1 to 1 and 2 to 2,
    // instead of one tile 1 to 2.
    for (int32_t y = t_touched.top; y < t_touched.bottom && TsTileCacheIsValidNow(p_cache); y++)
        for (int32_t x = t_touched.left; x < t_touched.right && TsTileCacheIsValidNow(p_cache); x++)
        {
            TsTileCacheFrontier &t_frontier = p_cache->frontiers[y * p_cache->cells_across + x];
            if (TsTileCacheFrontierIsPending(t_frontier))
                TsTileCacheRenderSceneryTile(p_cache, x, y, t_frontier, false);
        }
    if (!TsTileCacheIsValidNow(p_cache))
        return;

    // The sprite-space tiles the visible part needs.
    TsTileCacheRange t_wanted = {0, 0, 0, 0};
    if (t_visible.width > 0 && t_visible.height > 0)
    {
        // Turns the visible corner into sprite space. With region and visible x at 100, xoffset
        // 4096 and tile size 32, the result is 4096, which is column 128; a visible width of 50
        // ends at 4146 and makes the columns 128 to 130, right exclusive.
        int64_t t_sx = int64_t(t_visible.x) + t_sprite->xoffset - t_region.x;
        int64_t t_sy = int64_t(t_visible.y) + t_sprite->yoffset - t_region.y;
        t_wanted.left = int32_t(TsTileCacheFloorDiv(t_sx, t_ts));
        t_wanted.right = int32_t(TsTileCacheCeilDiv(t_sx + t_visible.width, t_ts));
        t_wanted.top = int32_t(TsTileCacheFloorDiv(t_sy, t_ts));
        t_wanted.bottom = int32_t(TsTileCacheCeilDiv(t_sy + t_visible.height, t_ts));
    }
    // The grid must hold the wanted tiles and those already cached, so tiles scrolled out of view
    // are kept for reuse. Wanted columns 128 to 130 with a tile held at 126 give a grid of 126 to
    // 130.
    TsTileCacheRange t_range = t_wanted;
    uint32_t t_grid_width = uint32_t(t_sprite->right - t_sprite->left);
    uint32_t t_grid_height = uint32_t(t_sprite->bottom - t_sprite->top);
    bool t_any = false;
    // Starts inside out, so that the first tile found sets all four sides.
    TsTileCacheRange t_bbox = {255, 255, 0, 0};
    for (uint32_t i = 0; t_sprite->tiles != nullptr && i < t_grid_width * t_grid_height; i++)
        if (t_sprite->tiles[i] != 0)
        {
            int32_t t_x = t_sprite->left + int32_t(i % t_grid_width), t_y = t_sprite->top + int32_t(i / t_grid_width);
            t_bbox = {std::min(t_bbox.left, t_x), std::min(t_bbox.top, t_y), std::max(t_bbox.right, t_x + 1),
                      std::max(t_bbox.bottom, t_y + 1)};
            t_any = true;
        }
    if (t_any)
        t_range = t_wanted.empty() ? t_bbox
                                   : TsTileCacheRange{std::min(t_wanted.left, t_bbox.left), std::min(t_wanted.top, t_bbox.top),
                                                      std::max(t_wanted.right, t_bbox.right),
                                                      std::max(t_wanted.bottom, t_bbox.bottom)};
    if (t_range.empty())
        t_range = {0, 0, 0, 0};
    if (t_range.left != t_sprite->left || t_range.top != t_sprite->top || t_range.right != t_sprite->right ||
        t_range.bottom != t_sprite->bottom)
    {
        int32_t t_dx = 0, t_dy = 0;
        if (!TsTileCacheRebaseSprite(p_cache, *t_sprite, t_range, t_dx, t_dy))
            return;
        // Rebasing may have shifted every position, so the wanted range has to follow before it is
        // used against the new grid.
        t_wanted.left += t_dx;
        t_wanted.right += t_dx;
        t_wanted.top += t_dy;
        t_wanted.bottom += t_dy;
        // A sprite larger than the grid keeps only what fits.
        t_wanted.left = std::max<int32_t>(t_wanted.left, t_sprite->left);
        t_wanted.top = std::max<int32_t>(t_wanted.top, t_sprite->top);
        t_wanted.right = std::min<int32_t>(t_wanted.right, t_sprite->right);
        t_wanted.bottom = std::min<int32_t>(t_wanted.bottom, t_sprite->bottom);
    }
    // The grid may have been rebuilt above, and the slot arithmetic below needs its present width.
    t_grid_width = uint32_t(t_sprite->right - t_sprite->left);

    bool t_opaque = x_layer.opaque && x_layer.opacity == 255;
    bool t_kept = false;
    int32_t t_nx = int32_t(p_cache->cells_across), t_ny = int32_t(p_cache->cells_down);
    for (int32_t y = t_wanted.top; y < t_wanted.bottom && TsTileCacheIsValidNow(p_cache); y++)
        for (int32_t x = t_wanted.left; x < t_wanted.right && TsTileCacheIsValidNow(p_cache); x++)
        {
            // The tile's corner relative to the viewport. Scrolling can leave the sprite's tiles
            // out of step with the cells, so one tile may lie over up to two columns and two rows.
            // At 40 pixels with tile size 32, floor and ceiling give columns 1 and 2; at 64 both
            // give column 2.
            int64_t t_px = int64_t(t_ts) * x + t_region.x - t_sprite->xoffset - t_view.x;
            int64_t t_py = int64_t(t_ts) * y + t_region.y - t_sprite->yoffset - t_view.y;
            int32_t t_c0 = int32_t(std::max<int64_t>(0, TsTileCacheFloorDiv(t_px, t_ts)));
            int32_t t_c1 = int32_t(std::min<int64_t>(t_nx - 1, TsTileCacheCeilDiv(t_px, t_ts)));
            int32_t t_r0 = int32_t(std::max<int64_t>(0, TsTileCacheFloorDiv(t_py, t_ts)));
            int32_t t_r1 = int32_t(std::min<int64_t>(t_ny - 1, TsTileCacheCeilDiv(t_py, t_ts)));
            if (t_c0 <= t_c1 && t_r0 <= t_r1)
            {
                // The tile is left out only when each cell it lies over is already hidden by
                // something opaque in front. The corner cells are enough to test, since it cannot
                // span more than two either way. A cached tile left out is not touched, so it
                // remains open to eviction.
                const TsTileCacheFrontier *t_f = p_cache->frontiers;
                if (TsTileCacheFrontierIsOccluded(t_f[t_r0 * t_nx + t_c0]) &&
                    TsTileCacheFrontierIsOccluded(t_f[t_r0 * t_nx + t_c1]) &&
                    TsTileCacheFrontierIsOccluded(t_f[t_r1 * t_nx + t_c0]) &&
                    TsTileCacheFrontierIsOccluded(t_f[t_r1 * t_nx + t_c1]))
                    continue;
            }
            // Written just before the first tile that is kept, so a fully hidden sprite leaves
            // nothing on the render list. Read from the end, this 0 closes the sprite's layer.
            if (!t_kept)
            {
                if (!TsTileCachePushRenderList(p_cache, 0))
                    return;
                t_kept = true;
            }
            uint16_t &t_slot = t_sprite->tiles[(y - t_sprite->top) * t_grid_width + (x - t_sprite->left)];
            uint16_t t_index = t_slot;
            if (t_index != 0)
                TsTileCacheTouchTile(p_cache, t_index);
            else
            {
                // t_index is a copy, so the grid slot stays 0. TsTileCacheRenderNewSpriteTiles
                // enters the tile in the grid after its pixels have been drawn.
                if (!TsTileCacheCreateTile(p_cache, t_index))
                    continue;
                TsTileCacheTile &t_tile = p_cache->tiles[t_index];
                // Sprite tiles keep the sprite's id in from and 0 in to, which is how
                // TsTileCacheFlushTile knows where to look for them.
                t_tile.from = uint16_t(x_layer.id);
                t_tile.to = 0;
                t_tile.x = uint8_t(x);
                t_tile.y = uint8_t(y);
                t_tile.opacity = t_opaque ? kTsTileCacheOpacityOpaque : kTsTileCacheOpacityTranslucent;
                if (!TsTileCacheAppendNewTile(p_cache, p_cache->new_sprite_tiles, p_cache->new_sprite_tile_count,
                                              p_cache->new_sprite_tile_capacity, t_index))
                    return;
            }
            if (p_cache->tiles[t_index].opacity != kTsTileCacheOpacityTransparent &&
                !TsTileCachePushRenderList(p_cache, t_index))
                return;
        }
    if (!TsTileCacheIsValidNow(p_cache))
        return;

    if (t_kept)
    {
        // Room for the whole header is made at once, because it is written through a plain pointer
        // that a later growth of the list would leave dangling.
        if (!TsTileCacheEnsureCapacity(p_cache->render_list, p_cache->render_list_capacity,
                                       p_cache->render_list_count + 14, 16))
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        // Where the sprite's tile (0, 0) would lie. With region x 100, xoffset 4096 and the
        // viewport at 0 this is -3996, and tile 128 of size 32 then lands at 100.
        int32_t t_origin_x = t_region.x - t_sprite->xoffset - t_view.x;
        int32_t t_origin_y = t_region.y - t_sprite->yoffset - t_view.y;
        uint16_t *t_header = &p_cache->render_list[p_cache->render_list_count];
        // Opacity goes in the high byte and ink in the low one: opacity 0x80 with ink 0x05 is
        // stored as 0x8005.
        t_header[0] = uint16_t(((x_layer.opacity & 0xFF) << 8) | (x_layer.ink & 0xFF));
        const int32_t t_words[6] = {t_clip.height, t_clip.width, t_clip.y, t_clip.x, t_origin_y, t_origin_x};
        for (int i = 0; i < 6; i++)
        {
            // Each 32-bit value takes two entries, high half first: -3996 is 0xFFFFF064 and
            // becomes 0xFFFF, 0xF064. The order of t_words fixes the indices
            // TsTileCacheDoComposite reads, so the two must change together.
            t_header[1 + 2 * i] = uint16_t(uint32_t(t_words[i]) >> 16);
            t_header[2 + 2 * i] = uint16_t(uint32_t(t_words[i]) & 0xFFFF);
        }
        // The marker that the backwards reader meets first. Other header words may be 0 as well,
        // which does not confuse it because it steps over the header by length.
        t_header[13] = 0;
        p_cache->render_list_count += 14;
    }

    if (t_opaque)
    {
        // Cells wholly under an opaque sprite take no more layers. They lie within the touched
        // range whose pending runs were closed above, so overwriting their frontiers loses
        // nothing.
        TsTileCacheRange t_occluded = TsTileCacheComputeOccludedTiles(p_cache, t_visible);
        for (int32_t y = t_occluded.top; y < t_occluded.bottom; y++)
            for (int32_t x = t_occluded.left; x < t_occluded.right; x++)
                p_cache->frontiers[y * p_cache->cells_across + x] = TsTileCacheFrontier{0, kTsTileCacheFrontierOccluded, 0, 0};
    }
}

// [SECTION] End of frame: rendering the new tiles

// The three orderings of tile lists, over the cache's tile table.
static bool TsTileCacheSortRenderListByDecreasingFrom(TsTileCacheRef p_cache, uint16_t p_a, uint16_t p_b)
{
    return p_cache->tiles[p_a].from > p_cache->tiles[p_b].from;
}

static bool TsTileCacheSortRenderListByIncreasingTo(TsTileCacheRef p_cache, uint16_t p_a, uint16_t p_b)
{
    return p_cache->tiles[p_a].to < p_cache->tiles[p_b].to;
}

static bool TsTileCacheSortRenderListByIncreasingYThenX(TsTileCacheRef p_cache, uint16_t p_a, uint16_t p_b)
{
    const TsTileCacheTile &t_a = p_cache->tiles[p_a], &t_b = p_cache->tiles[p_b];
    return t_a.y != t_b.y ? t_a.y < t_b.y : t_a.x < t_b.x;
}

template <typename Compare>
static void TsTileCacheSortTiles(TsTileCacheRef p_cache, uint16_t *x_list, uint32_t p_count, Compare p_compare)
{
    // Sorts indices while comparing the tiles they name. The tile records must not change their
    // from, to or position during the sort.
    std::sort(x_list, x_list + p_count,
              [p_cache, p_compare](uint16_t a, uint16_t b) { return p_compare(p_cache, a, b); });
}

// A bitmap a frame renders into: premultiplied pixels, rows packed.
struct TsTileCacheBitmap
{
    uint32_t *pixels;
    uint32_t width;
    uint32_t height;
    uint32_t stride;    // bytes
};

// Gives the tile the pixels at tile ([p_column], [p_row]) of [p_bitmap]:
// a single colour becomes a solid tile, anything else a compositor tile,
// evicting tiles the frame does not use to stay within the cache limit.
static void TsTileCacheFillTile(TsTileCacheRef p_cache, uint16_t p_index, const TsTileCacheBitmap &p_bitmap,
                                uint32_t p_column, uint32_t p_row)
{
    uint32_t t_ts = p_cache->tile_size;
    const uint8_t *t_start = reinterpret_cast<const uint8_t *>(p_bitmap.pixels) + size_t(p_row) * t_ts * p_bitmap.stride +
                             size_t(p_column) * t_ts * 4;
    const uint32_t *t_bits = reinterpret_cast<const uint32_t *>(t_start);
    uint32_t t_stride = p_bitmap.stride;
    // A bitmap wider than one tile has the rows of other tiles in between, so the tile is copied
    // into a packed buffer. A bitmap exactly one tile wide is already packed and is read in place.
    // The buffer is made on first need and lasts until the end of the frame.
    if (t_stride / 4 != t_ts)
    {
        if (p_cache->scratch_tile == nullptr && !TsMemoryAllocate(TsTileCacheTileBytes(p_cache), p_cache->scratch_tile))
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        uint8_t *t_scratch = static_cast<uint8_t *>(p_cache->scratch_tile);
        for (uint32_t y = 0; y < t_ts; y++)
            memcpy(t_scratch + size_t(y) * t_ts * 4, t_start + size_t(y) * p_bitmap.stride, t_ts * 4);
        t_bits = static_cast<const uint32_t *>(p_cache->scratch_tile);
        t_stride = t_ts * 4;
    }
    // If every pixel is the same, both the OR and the AND equal that pixel. One differing bit
    // separates them: 0xFF102030 and 0xFF102031 give an OR ending in 31 and an AND ending in 30.
    uint32_t t_or = 0, t_and = UINT32_MAX;
    for (uint32_t i = 0; i < t_ts * t_ts; i++)
    {
        t_or |= t_bits[i];
        t_and &= t_bits[i];
    }

    TsTileCacheTile &t_tile = p_cache->tiles[p_index];
    if (t_or == t_and)
    {
        // The colour itself is the content, so the tile takes no compositor memory and does not
        // count against the limit. Its opacity is the exact alpha, 0 for a fully transparent tile.
        t_tile.solid = true;
        t_tile.content = t_or;
        t_tile.opacity = uint8_t(t_or >> 24);
        return;
    }

    uint32_t t_bytes = TsTileCacheTileBytes(p_cache);
    // Added in 64 bits so the sum cannot wrap. With tile size 32 a tile takes 4096 bytes: at 8192
    // in use and a limit of 10000, one compositor tile has to go before the new one fits.
    while (uint64_t(p_cache->bytes_in_use) + t_bytes > p_cache->cache_limit)
    {
        // Every cached tile is needed by this frame: its picture would not fit.
        if (p_cache->lru_boundary == 0)
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        // While the boundary is not 0 the tail is a tile this frame does not use. Evicting a solid
        // one frees no bytes, so the loop may go round several times.
        TsTileCacheFlushTile(p_cache, p_cache->used_tail);
    }
    void *t_handle = nullptr;
    // On failure the tile is left without content and without being counted, and the cache becomes
    // invalid.
    if (p_cache->compositor.allocate_tile == nullptr ||
        !p_cache->compositor.allocate_tile(p_cache->compositor.context, int32_t(t_ts), t_bits, t_stride, t_handle))
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }
    TsTileCacheTile &t_filled = p_cache->tiles[p_index];
    t_filled.solid = false;
    // The top byte of the AND is 0xFF only if every pixel has full alpha, and those are the values
    // above 0xFEFFFFFF.
    t_filled.opacity = t_and > 0xFEFFFFFF ? kTsTileCacheOpacityOpaque : kTsTileCacheOpacityTranslucent;
    t_filled.content = reinterpret_cast<uintptr_t>(t_handle);
    // Counted once the compositor tile exists; TsTileCacheReleaseContent takes the same amount off
    // again.
    p_cache->bytes_in_use += t_bytes;
}

// A bitmap of [p_bounds]' size with a graphics context over it, translated
// so that [p_bounds]' corner is its origin and clipped to [p_region].
static bool TsTileCacheCreateBitmap(const TsGIntegerRectangle &p_bounds, TsGRegionRef p_region, bool p_clear,
                                    TsTileCacheBitmap &r_bitmap, TsGContextRef &r_context)
{
    // Worked out in 64 bits and refused when empty or beyond 32 bits. r_bitmap is filled only on
    // success, so callers can tell from its pixels pointer whether there is anything to destroy.
    uint64_t t_bytes = uint64_t(p_bounds.width) * p_bounds.height * 4;
    if (p_bounds.width == 0 || p_bounds.height == 0 || t_bytes > UINT32_MAX)
        return false;
    void *t_pixels = nullptr;
    if (!TsMemoryAllocate(size_t(t_bytes), t_pixels))
        return false;
    // Sprite bitmaps are cleared as a whole. The scenery pass leaves this out, since it clears
    // each tile's square when that tile is begun.
    if (p_clear)
        memset(t_pixels, 0, size_t(t_bytes));
    TsGContextRef t_context = nullptr;
    if (!TsGContextCreateWithPixels(p_bounds.width, p_bounds.height, p_bounds.width * 4, t_pixels, true, t_context))
    {
        TsMemoryDeallocate(t_pixels);
        return false;
    }
    // Lets the callbacks draw in their own coordinates: a point at the corner of p_bounds falls on
    // the bitmap's first pixel.
    TsGContextTranslateCTM(t_context, -float(p_bounds.x), -float(p_bounds.y));
    TsGContextClipToRegion(t_context, p_region);
    r_bitmap = TsTileCacheBitmap{static_cast<uint32_t *>(t_pixels), p_bounds.width, p_bounds.height, p_bounds.width * 4};
    r_context = t_context;
    return true;
}

static void TsTileCacheDestroyBitmap(TsTileCacheBitmap &x_bitmap, TsGContextRef p_context)
{
    // The context draws into these pixels, so it is released before they are freed.
    TsGContextRelease(p_context);
    TsMemoryDeallocate(x_bitmap.pixels);
    x_bitmap.pixels = nullptr;
}

// Renders the new tiles of each sprite, one bitmap a run of tiles of one
// sprite.
static void TsTileCacheRenderNewSpriteTiles(TsTileCacheRef p_cache)
{
    int32_t t_ts = int32_t(p_cache->tile_size);
    uint32_t t_start = 0;
    while (t_start < p_cache->new_sprite_tile_count && TsTileCacheIsValidNow(p_cache))
    {
        uint16_t t_id = p_cache->tiles[p_cache->new_sprite_tiles[t_start]].from;
        uint32_t t_end = t_start;
        // The new tiles of one sprite lie next to each other in the list, because a single
        // TsTileCacheRenderSprite call appends them. Each such stretch is drawn with one callback.
        while (t_end < p_cache->new_sprite_tile_count && p_cache->tiles[p_cache->new_sprite_tiles[t_end]].from == t_id)
            t_end++;
        TsTileCacheSprite *t_sprite = TsTileCacheGetSprite(p_cache, t_id);
        TsGRegionRef t_region = nullptr;
        if (t_sprite == nullptr || !TsGRegionCreate(t_region))
        {
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        int32_t t_min_x = 255, t_min_y = 255;
        bool t_success = true;
        for (uint32_t i = t_start; i < t_end && t_success; i++)
        {
            const TsTileCacheTile &t_tile = p_cache->tiles[p_cache->new_sprite_tiles[i]];
            t_min_x = std::min<int32_t>(t_min_x, t_tile.x);
            t_min_y = std::min<int32_t>(t_min_y, t_tile.y);
            // Back from sprite space to layer space, which is what the callback draws in: column
            // 128 of size 32 with xoffset 4096 is layer x 0.
            t_success = TsGRegionAddRect(t_region, TsGIntegerRectangle{t_ts * t_tile.x - t_sprite->xoffset,
                                                                      t_ts * t_tile.y - t_sprite->yoffset,
                                                                      uint32_t(t_ts), uint32_t(t_ts)});
        }
        TsGIntegerRectangle t_bounds = TsGRegionGetBounds(t_region);
        TsTileCacheBitmap t_bitmap = {};
        TsGContextRef t_context = nullptr;
        if (t_success)
            t_success = TsTileCacheCreateBitmap(t_bounds, t_region, true, t_bitmap, t_context);
        // Destroyed on both paths, as the bitmap's clip has been set by now and the bounds are
        // already copied out.
        TsGRegionDestroy(t_region);
        if (t_success)
            t_success = t_sprite->callback(t_sprite->context, t_context,
                                           TsRectangle32{t_bounds.x, t_bounds.y, int32_t(t_bounds.width),
                                                         int32_t(t_bounds.height)});
        // A context that failed while drawing holds a wrong picture.
        if (t_success)
            t_success = TsGContextIsValid(t_context);
        if (!t_success)
        {
            if (t_bitmap.pixels != nullptr)
                TsTileCacheDestroyBitmap(t_bitmap, t_context);
            TsTileCacheMarkInvalid(p_cache);
            return;
        }
        // The callback may have made sprites: take the record again.
        t_sprite = TsTileCacheGetSprite(p_cache, t_id);
        uint32_t t_grid_width = uint32_t(t_sprite->right - t_sprite->left);
        for (uint32_t i = t_start; i < t_end && TsTileCacheIsValidNow(p_cache); i++)
        {
            uint16_t t_index = p_cache->new_sprite_tiles[i];
            const TsTileCacheTile &t_tile = p_cache->tiles[t_index];
            // The bitmap begins at the smallest column and row of the new tiles, so the tile's
            // place in it counts from there, not from the sprite's grid.
            uint32_t t_column = uint32_t(t_tile.x - t_min_x), t_row = uint32_t(t_tile.y - t_min_y);
            if (t_tile.x >= t_sprite->left && t_tile.x < t_sprite->right && t_tile.y >= t_sprite->top &&
                t_tile.y < t_sprite->bottom)
                t_sprite->tiles[(t_tile.y - t_sprite->top) * t_grid_width + (t_tile.x - t_sprite->left)] = t_index;
            TsTileCacheFillTile(p_cache, t_index, t_bitmap, t_column, t_row);
        }
        TsTileCacheDestroyBitmap(t_bitmap, t_context);
        t_start = t_end;
    }
}

// Renders the new scenery tiles in one shared bitmap, painting the layers
// back to front: a tile is cleared when its backmost layer is reached and
// captured once its frontmost layer has been drawn.
static void TsTileCacheRenderNewSceneryTiles(TsTileCacheRef p_cache, uint16_t *p_copy)
{
    uint32_t t_count = p_cache->new_scenery_tile_count;
    uint16_t *t_list = p_cache->new_scenery_tiles;
    // Two orders of the same tiles are needed at once: t_list is read from its end to learn which
    // tiles begin at a layer, and p_copy from its start to learn which are finished by it.
    memcpy(p_copy, t_list, t_count * sizeof(uint16_t));
    TsTileCacheSortTiles(p_cache, p_copy, t_count, TsTileCacheSortRenderListByDecreasingFrom);
    TsTileCacheSortTiles(p_cache, t_list, t_count, TsTileCacheSortRenderListByIncreasingTo);

    int32_t t_ts = int32_t(p_cache->tile_size);
    int32_t t_vx = p_cache->viewport.x, t_vy = p_cache->viewport.y;
    TsGRegionRef t_region = nullptr;
    if (!TsGRegionCreate(t_region))
    {
        TsTileCacheMarkInvalid(p_cache);
        return;
    }
    int32_t t_min_x = 255, t_min_y = 255, t_max_x = 0, t_max_y = 0;
    bool t_success = true;
    for (uint32_t i = 0; i < t_count && t_success; i++)
    {
        const TsTileCacheTile &t_tile = p_cache->tiles[t_list[i]];
        t_min_x = std::min<int32_t>(t_min_x, t_tile.x);
        t_min_y = std::min<int32_t>(t_min_y, t_tile.y);
        t_max_x = std::max<int32_t>(t_max_x, t_tile.x + 1);
        t_max_y = std::max<int32_t>(t_max_y, t_tile.y + 1);
        t_success = TsGRegionAddRect(t_region, TsGIntegerRectangle{t_vx + t_ts * t_tile.x, t_vy + t_ts * t_tile.y,
                                                                  uint32_t(t_ts), uint32_t(t_ts)});
    }
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(t_region);
    TsTileCacheBitmap t_bitmap = {};
    TsGContextRef t_context = nullptr;
    if (t_success)
        t_success = TsTileCacheCreateBitmap(t_bounds, t_region, false, t_bitmap, t_context);
    TsGRegionDestroy(t_region);
    uint32_t t_box_width = uint32_t(t_max_x - t_min_x);
    // One state per grid position within the box around the new tiles. It records whether a tile
    // there is being painted or has been captured, since a cell split by a sprite can have several
    // new tiles that share the same square of the bitmap.
    uint8_t *t_state = nullptr;
    if (t_success)
        t_success = TsMemoryNew(size_t(t_box_width) * uint32_t(t_max_y - t_min_y), reinterpret_cast<void *&>(t_state));
    if (!t_success)
    {
        if (t_bitmap.pixels != nullptr)
            TsTileCacheDestroyBitmap(t_bitmap, t_context);
        TsTileCacheMarkInvalid(p_cache);
        return;
    }

    constexpr uint8_t kStarted = 2, kCaptured = 1;
    TsRectangle32 t_rect = {t_bounds.x, t_bounds.y, int32_t(t_bounds.width), int32_t(t_bounds.height)};
    uint32_t t_remaining = t_count, t_e = 0;
    // Painting starts at the backmost layer that a new tile needs. Take tile A as run 1 to 3 and
    // tile B as run 2 to 2: at 3 A is cleared and layer 3 drawn, at 2 B is cleared, layer 2 drawn
    // and B captured, then layer 1 is drawn and A captured.
    uint32_t t_level = t_count != 0 ? p_cache->tiles[t_list[t_count - 1]].to : 0;
    while (t_remaining != 0 && TsTileCacheIsValidNow(p_cache))
    {
        while (t_remaining != 0 && p_cache->tiles[t_list[t_remaining - 1]].to == t_level)
        {
            const TsTileCacheTile &t_tile = p_cache->tiles[t_list[--t_remaining]];
            uint8_t &t_pos = t_state[(t_tile.y - t_min_y) * t_box_width + (t_tile.x - t_min_x)];
            // A captured square still holds the picture of the run behind, and the new run must
            // start from transparent pixels. A square whose painting is under way is left alone.
            if (t_pos != kStarted)
            {
                uint8_t *t_row = reinterpret_cast<uint8_t *>(t_bitmap.pixels) +
                                 size_t(t_tile.y - t_min_y) * t_ts * t_bitmap.stride + size_t(t_tile.x - t_min_x) * t_ts * 4;
                for (int32_t y = 0; y < t_ts; y++)
                    memset(t_row + size_t(y) * t_bitmap.stride, 0, size_t(t_ts) * 4);
            }
            t_pos = kStarted;
        }
        // The next layer at which some tile begins, or 0 when all have begun. The layers down to
        // just above it can be drawn without clearing anything in between.
        uint32_t t_next = t_remaining != 0 ? p_cache->tiles[t_list[t_remaining - 1]].to : 0;
        // Stops as soon as the last tile is captured, so layers in front of it are not drawn. A
        // layer may paint over a captured square without harm, because the square is cleared again
        // before another run uses it.
        for (uint32_t t_layer = t_level; t_layer > t_next && t_e < t_count && TsTileCacheIsValidNow(p_cache); t_layer--)
        {
            // A layer draws only within its region: one that misses the
            // bitmap would change none of its pixels, so it is not asked.
            const TsTileCacheSceneryRenderer &t_renderer = p_cache->scenery_renderers[t_layer];
            const TsRectangle32 &t_area = t_renderer.region;
            bool t_meets = t_area.width > 0 && t_area.height > 0 && int64_t(t_area.x) < int64_t(t_rect.x) + t_rect.width &&
                           int64_t(t_rect.x) < int64_t(t_area.x) + t_area.width &&
                           int64_t(t_area.y) < int64_t(t_rect.y) + t_rect.height &&
                           int64_t(t_rect.y) < int64_t(t_area.y) + t_area.height;
            if (t_meets && (t_renderer.callback == nullptr || !t_renderer.callback(t_renderer.context, t_context, t_rect) ||
                            !TsGContextIsValid(t_context)))
            {
                TsTileCacheMarkInvalid(p_cache);
                break;
            }
            // Captured right after the run's frontmost layer, before a nearer layer can paint over
            // it. Several tiles may end at the same layer.
            while (t_e < t_count && p_cache->tiles[p_copy[t_e]].from == t_layer && TsTileCacheIsValidNow(p_cache))
            {
                const TsTileCacheTile &t_tile = p_cache->tiles[p_copy[t_e]];
                uint32_t t_column = uint32_t(t_tile.x - t_min_x), t_row = uint32_t(t_tile.y - t_min_y);
                t_state[t_row * t_box_width + t_column] = kCaptured;
                TsTileCacheFillTile(p_cache, p_copy[t_e], t_bitmap, t_column, t_row);
                t_e++;
            }
        }
        t_level = t_next;
    }
    TsMemoryDelete(t_state);
    TsTileCacheDestroyBitmap(t_bitmap, t_context);
}

// Renumbers the cached tiles of every cell to this frame's sequence numbers
// and enters the new tiles ([p_sorted], by row then column) in their cells.
static void TsTileCacheUpdateCells(TsTileCacheRef p_cache, uint16_t *p_sorted)
{
    // p_sorted holds the indices of the new tiles, in whatever order the rendering left them.
    // Sorting by row and then column matches the walk over the cells below, so one index moving
    // forward finds each cell's new tiles.
    uint32_t t_count = p_cache->new_scenery_tile_count;
    TsTileCacheSortTiles(p_cache, p_sorted, t_count, TsTileCacheSortRenderListByIncreasingYThenX);
    // A clean cache was flushed before this frame, so its cells list nothing that would need new
    // numbers.
    bool t_renumber = !TsTileCacheIsClean(p_cache);
    uint32_t t_next = 0;
    for (uint32_t y = 0; y < p_cache->cells_down; y++)
        for (uint32_t x = 0; x < p_cache->cells_across; x++)
        {
            TsTileCacheCell &t_cell = p_cache->cells[y * p_cache->cells_across + x];
            for (uint32_t i = 0; t_renumber && i < t_cell.count; i++)
            {
                TsTileCacheTile &t_tile = p_cache->tiles[t_cell.tiles[i]];
                if (t_tile.from >= p_cache->scenery_id_map_count || t_tile.to >= p_cache->scenery_id_map_count)
                {
                    TsTileCacheMarkInvalid(p_cache);
                    return;
                }
                // A cached run of 3 to 5 with one layer added in front of it becomes 4 to 6. Next
                // frame's ids are this frame's numbers, so without this step the lookup in
                // TsTileCacheRenderSceneryTile would miss or find the wrong tile.
                t_tile.from = p_cache->scenery_id_map[t_tile.from];
                t_tile.to = p_cache->scenery_id_map[t_tile.to];
            }
            // The new tiles join after the renumbering because they already carry this frame's
            // numbers and must not be translated a second time.
            uint32_t t_first = t_next;
            while (t_next < t_count && p_cache->tiles[p_sorted[t_next]].y == y && p_cache->tiles[p_sorted[t_next]].x == x)
                t_next++;
            if (t_next == t_first)
                continue;
            uint32_t t_added = t_next - t_first;
            void *t_block = t_cell.tiles;
            // Grows by exactly the number of tiles added. On failure the cells are partly
            // renumbered, and the cache is marked invalid so that they are not used.
            if (!TsMemoryReallocate(t_block, (t_cell.count + t_added) * sizeof(uint16_t), t_block))
            {
                TsTileCacheMarkInvalid(p_cache);
                return;
            }
            t_cell.tiles = static_cast<uint16_t *>(t_block);
            memcpy(&t_cell.tiles[t_cell.count], &p_sorted[t_first], t_added * sizeof(uint16_t));
            t_cell.count += t_added;
        }
}

void TsTileCacheEndFrame(TsTileCacheRef p_cache)
{
    // The frontiers belong to the frame, so they go even when it failed. A run still pending here
    // has been given no tile and does not appear in the picture.
    TsMemoryDeallocate(p_cache->frontiers);
    p_cache->frontiers = nullptr;
    if (TsTileCacheIsValidNow(p_cache) && p_cache->compositor.begin_tiling != nullptr &&
        !p_cache->compositor.begin_tiling(p_cache->compositor.context))
        TsTileCacheMarkInvalid(p_cache);

    // Sprites are drawn first, then scenery. Both passes fill tiles under the same cache limit,
    // and either may evict tiles the frame does not use.
    if (TsTileCacheIsValidNow(p_cache))
        TsTileCacheRenderNewSpriteTiles(p_cache);

    if (TsTileCacheIsValidNow(p_cache))
    {
        uint16_t *t_copy = nullptr;
        if (!TsMemoryNewArray(p_cache->new_scenery_tile_count, t_copy))
            TsTileCacheMarkInvalid(p_cache);
        else
        {
            // With no new tiles the drawing is skipped, but the cells are still updated, since the
            // cached tiles need this frame's numbers.
            if (p_cache->new_scenery_tile_count != 0)
                TsTileCacheRenderNewSceneryTiles(p_cache, t_copy);
            if (TsTileCacheIsValidNow(p_cache))
                TsTileCacheUpdateCells(p_cache, t_copy);
            TsMemoryDeleteArray(t_copy);
        }
    }

    if (TsTileCacheIsValidNow(p_cache) && p_cache->compositor.end_tiling != nullptr &&
        !p_cache->compositor.end_tiling(p_cache->compositor.context))
        TsTileCacheMarkInvalid(p_cache);
    // Sized for the present tile size, so it must not outlive the frame: the size may change
    // before the next one.
    TsMemoryDeallocate(p_cache->scratch_tile);
    p_cache->scratch_tile = nullptr;
    // From here on the ids given out in this frame are honoured, both by the next frame and by the
    // functions for changes between frames.
    p_cache->flags &= ~kTsTileCacheFlagClean;
}

// [SECTION] Changes between frames

// Retires the tiles in [p_rect]'s cells whose runs meet ids [p_from] to [p_to].
static void TsTileCacheFlushCellsContainingLayers(TsTileCacheRef p_cache, uint32_t p_from, uint32_t p_to,
                                                  const TsRectangle32 &p_rect)
{
    if (!TsTileCacheIsValidNow(p_cache) || p_cache->cells == nullptr)
        return;
    TsTileCacheRange t_range = TsTileCacheComputeTouchedTiles(p_cache, p_rect);
    for (int32_t y = t_range.top; y < t_range.bottom; y++)
        for (int32_t x = t_range.left; x < t_range.right; x++)
        {
            TsTileCacheCell &t_cell = p_cache->cells[y * p_cache->cells_across + x];
            uint32_t t_kept = 0;
            for (uint32_t i = 0; i < t_cell.count; i++)
            {
                const TsTileCacheTile &t_tile = p_cache->tiles[t_cell.tiles[i]];
                // Two ranges meet when each begins no later than the other ends. For ids 3 to 4,
                // the runs 2 to 3 and 4 to 6 are retired, while 1 to 2 and 5 to 6 stay.
                if (t_tile.from <= p_to && t_tile.to >= p_from)
                    TsTileCacheRetireTile(p_cache, t_cell.tiles[i]);
                else
                    t_cell.tiles[t_kept++] = t_cell.tiles[i];
            }
            // The kept entries were moved down in place, in their old order. Retired indices must
            // leave the cell, since the next frame may hand them out for something else.
            t_cell.count = t_kept;
            if (t_kept == 0)
            {
                TsMemoryDeallocate(t_cell.tiles);
                t_cell.tiles = nullptr;
            }
        }
}

// A run spanning the place of insertion would still match by its two ends although a layer now
// lies inside it, so its tile is retired. With p_id 4, runs that contain 3 or 4 go. Ids are those
// of the last frame.
void TsTileCacheInsertScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect)
{
    if (p_id == 0 || p_id == 1)
        return;
    TsTileCacheFlushCellsContainingLayers(p_cache, p_id - 1, p_id, p_rect);
}

// Retires the runs that contain the layer. Otherwise a run of 2 to 5 would be found again by its
// ends with layer 3 still painted in it.
void TsTileCacheRemoveScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect)
{
    if (p_id == 0)
        return;
    TsTileCacheFlushCellsContainingLayers(p_cache, p_id, p_id, p_rect);
}

// A changed picture affects just the runs containing the layer, and just in the cells p_rect
// touches; other tiles of those cells remain.
void TsTileCacheUpdateScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect)
{
    if (p_id == 0)
        return;
    TsTileCacheFlushCellsContainingLayers(p_cache, p_id, p_id, p_rect);
}

void TsTileCacheReshapeScenery(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_old_rect,
                               const TsRectangle32 &p_new_rect)
{
    if (p_id == 0)
        return;
    // Where the layer was, the runs containing it show its old shape.
    TsTileCacheFlushCellsContainingLayers(p_cache, p_id, p_id, p_old_rect);
    // The new area also loses runs that contain the id behind it: with p_id 3, a run of 4 to 6 is
    // retired as well as one of 2 to 3.
    TsTileCacheFlushCellsContainingLayers(p_cache, p_id, p_id + 1, p_new_rect);
}

// The live sprite [p_id] when sprite changes may act on it.
static TsTileCacheSprite *TsTileCacheGetChangeableSprite(TsTileCacheRef p_cache, uint32_t p_id)
{
    // After a flush the sprite records are empty and earlier ids name nothing, so changes are
    // ignored until a frame has ended.
    if (!TsTileCacheIsValidNow(p_cache) || TsTileCacheIsClean(p_cache))
        return nullptr;
    return TsTileCacheGetSprite(p_cache, p_id);
}

// p_rect is in layer space and is moved by the sprite's offsets into sprite space. The tiles it
// touches are rounded outwards and cut to the grid: with xoffset 4096 and tile size 32, x 10 to 40
// covers columns 128 and 129.
void TsTileCacheUpdateSprite(TsTileCacheRef p_cache, uint32_t p_id, const TsRectangle32 &p_rect)
{
    TsTileCacheSprite *t_sprite = TsTileCacheGetChangeableSprite(p_cache, p_id);
    if (t_sprite == nullptr || t_sprite->tiles == nullptr || p_rect.width <= 0 || p_rect.height <= 0)
        return;
    int64_t t_ts = p_cache->tile_size;
    int64_t t_x = int64_t(p_rect.x) + t_sprite->xoffset, t_y = int64_t(p_rect.y) + t_sprite->yoffset;
    int64_t t_left = std::max<int64_t>(t_sprite->left, TsTileCacheFloorDiv(t_x, t_ts));
    int64_t t_right = std::min<int64_t>(t_sprite->right, TsTileCacheCeilDiv(t_x + p_rect.width, t_ts));
    int64_t t_top = std::max<int64_t>(t_sprite->top, TsTileCacheFloorDiv(t_y, t_ts));
    int64_t t_bottom = std::min<int64_t>(t_sprite->bottom, TsTileCacheCeilDiv(t_y + p_rect.height, t_ts));
    uint32_t t_width = uint32_t(t_sprite->right - t_sprite->left);
    for (int64_t y = t_top; y < t_bottom; y++)
        for (int64_t x = t_left; x < t_right; x++)
        {
            uint16_t &t_slot = t_sprite->tiles[(y - t_sprite->top) * t_width + (x - t_sprite->left)];
            if (t_slot != 0)
            {
                // Emptying the slot makes the next frame book a new tile there if that part is
                // visible.
                TsTileCacheRetireTile(p_cache, t_slot);
                t_slot = 0;
            }
        }
}

// Shifts the offset and leaves the tiles alone. After p_dx 10, a pixel that moved from layer x 50
// to 60 maps to the same sprite position, as 60 + (offset - 10) equals 50 + offset, so the cached
// tiles stay right and newly exposed parts get new ones next frame.
void TsTileCacheScrollSprite(TsTileCacheRef p_cache, uint32_t p_id, int32_t p_dx, int32_t p_dy)
{
    TsTileCacheSprite *t_sprite = TsTileCacheGetChangeableSprite(p_cache, p_id);
    if (t_sprite == nullptr)
        return;
    t_sprite->xoffset -= p_dx;
    t_sprite->yoffset -= p_dy;
}

void TsTileCacheRemoveSprite(TsTileCacheRef p_cache, uint32_t p_id)
{
    TsTileCacheSprite *t_sprite = TsTileCacheGetChangeableSprite(p_cache, p_id);
    if (t_sprite == nullptr || t_sprite->tiles == nullptr)
        return;
    // The entries are cleared too: the retired tiles are reused once the
    // next frame starts, and the grid must not name them then.
    uint32_t t_count = uint32_t(t_sprite->right - t_sprite->left) * uint32_t(t_sprite->bottom - t_sprite->top);
    for (uint32_t i = 0; i < t_count; i++)
        if (t_sprite->tiles[i] != 0)
        {
            TsTileCacheRetireTile(p_cache, t_sprite->tiles[i]);
            t_sprite->tiles[i] = 0;
        }
}

// [SECTION] Output

// Composites the render list back to front, so the backmost content first.
static bool TsTileCacheDoComposite(TsTileCacheRef p_cache)
{
    // A list without entries counts as success, with no call made to the compositor.
    if (p_cache->render_list_count == 0)
        return true;
    const TsTileCacheCompositor &t_compositor = p_cache->compositor;
    int32_t t_ts = int32_t(p_cache->tile_size);
    int32_t t_origin_x = p_cache->viewport.x, t_origin_y = p_cache->viewport.y;
    bool t_in_layer = false;
    bool t_success = true;
    const uint16_t *t_list = p_cache->render_list;
    // The index is signed so that it can pass below 0 and end the loop. The first failing
    // compositor call stops the walk and becomes the result.
    for (int64_t i = int64_t(p_cache->render_list_count) - 1; i >= 0 && t_success; i--)
    {
        uint16_t t_entry = t_list[i];
        if (t_entry != 0)
        {
            const TsTileCacheTile &t_tile = p_cache->tiles[t_entry];
            int32_t t_x = t_origin_x + t_ts * t_tile.x, t_y = t_origin_y + t_ts * t_tile.y;
            // Solid tiles go to the compositor as a colour, others as their handle. A solid tile
            // of opacity 0 can be on the list, because a new tile is listed before its pixels are
            // known; it is passed over here.
            if (!t_tile.solid)
            {
                if (t_compositor.composite_tile != nullptr)
                    t_success = t_compositor.composite_tile(t_compositor.context, t_x, t_y,
                                                            reinterpret_cast<void *>(t_tile.content));
            }
            else if (t_tile.opacity > 0 && t_compositor.composite_rect != nullptr)
                t_success = t_compositor.composite_rect(t_compositor.context, t_x, t_y, uint32_t(t_tile.content));
        }
        else if (t_in_layer)
        {
            if (t_compositor.end_layer != nullptr)
                t_success = t_compositor.end_layer(t_compositor.context);
            t_origin_x = t_origin_y = 0;
            t_in_layer = false;
        }
        else
        {
            // The last word of a sprite header; the other thirteen lie below it.
            if (i < 13)
                return false;
            // i stands on the header's last word, so the first lies 13 below. A 0 met outside a
            // layer is a header, and one met inside closes the layer, which is why tile index 0
            // must stay unused.
            const uint16_t *t_header = &t_list[i - 13];
            auto t_word = [t_header](int p_high) {
                return int32_t((uint32_t(t_header[p_high]) << 16) | t_header[p_high + 1]);
            };
            // Words 11 and 12 hold the origin's x and words 9 and 10 its y, as
            // TsTileCacheRenderSprite laid them out. They are in place before the sprite's tiles
            // are reached.
            t_origin_x = t_word(11);
            t_origin_y = t_word(9);
            // The clip is read back from the low halves alone, which holds for positions within
            // signed 16 bits and sizes within unsigned 16 bits.
            TsRectangle t_clip = {int16_t(t_header[8]), int16_t(t_header[6]), t_header[4], t_header[2]};
            if (t_compositor.begin_layer != nullptr)
                t_success = t_compositor.begin_layer(t_compositor.context, t_clip, t_header[0] >> 8, t_header[0] & 0xFF);
            t_in_layer = true;
            // Steps to the header's first word; the loop's own decrement then lands on the
            // sprite's last tile. This keeps header words from being read as tile indices.
            i -= 13;
        }
    }
    return t_success;
}

// Brackets the walk over the render list with the compositor's begin_frame and end_frame. If
// begin_frame fails, nothing is composited and end_frame is not called. Callbacks a compositor
// leaves null are skipped.
bool TsTileCacheComposite(TsTileCacheRef p_cache, TsStackSurface *p_surface, TsGRegionRef p_region)
{
    const TsTileCacheCompositor &t_compositor = p_cache->compositor;
    if (t_compositor.begin_frame != nullptr && !t_compositor.begin_frame(t_compositor.context, p_surface, p_region))
        return false;
    bool t_success = TsTileCacheDoComposite(p_cache);
    if (!t_success)
    {
        // The frame that began is ended all the same, so the surface is
        // unlocked; the result stays the failure.
        if (t_compositor.end_frame != nullptr)
            t_compositor.end_frame(t_compositor.context, p_surface);
        return false;
    }
    if (t_compositor.end_frame != nullptr)
        return t_compositor.end_frame(t_compositor.context, p_surface);
    return t_success;
}

// Runs the same render list as a normal composite, but between begin_snapshot and end_snapshot,
// into a buffer owned here. Both callbacks are required, and an area without width or height is
// refused before anything is allocated. r_image is handed on only after the earlier steps have
// succeeded.
bool TsTileCacheSnapshot(TsTileCacheRef p_cache, const TsRectangle &p_area, TsGImageRef &r_image)
{
    const TsTileCacheCompositor &t_compositor = p_cache->compositor;
    if (t_compositor.begin_snapshot == nullptr || t_compositor.end_snapshot == nullptr)
        return false;
    if (p_area.width == 0 || p_area.height == 0)
        return false;
    TsGRaster t_raster = {kTsGRasterFormatNone, p_area.width, p_area.height, uint32_t(p_area.width) * 4, nullptr};
    if (!TsMemoryNew(size_t(t_raster.stride) * t_raster.height, t_raster.pixels))
        return false;
    bool t_success = t_compositor.begin_snapshot(t_compositor.context, p_area, t_raster);
    if (t_success)
        t_success = TsTileCacheDoComposite(p_cache);
    if (t_success)
        t_success = t_compositor.end_snapshot(t_compositor.context, p_area, t_raster);
    // The image takes a copy: the graphics library's taking forms leave the
    // pixels' fate on failure to the path taken.
    if (t_success)
        t_success = TsGImageCreateWithRaster(t_raster, r_image);
    // Reached on success and failure alike, so the buffer is freed once on either path.
    TsMemoryDelete(t_raster.pixels);
    return t_success;
}
