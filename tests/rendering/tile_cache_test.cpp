// The tile cache over the software compositor: tiles allocated, reused and
// evicted, the memory limit, the render order of scenery runs and sprites,
// and every composite compared with a reference composition that draws each
// layer whole and blends them back to front with the same row compositors;
// the graphics compositor drawing the same picture through a graphics
// context.

#include "rendering/stack_surface.h"
#include "rendering/tile_cache-private.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{

// A window surface over a plain pixel buffer.
class TestSurface : public TsStackSurface
{
public:
    TestSurface(uint32_t p_width, uint32_t p_height, uint32_t p_fill = 0)
        : width(p_width), height(p_height), pixels(size_t(p_width) * p_height, p_fill)
    {
    }

    // A graphics context over the locked pixels, in window coordinates.
    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) override
    {
        TsGIntegerRectangle t_locked;
        if (!LockPixels(p_area, r_raster, t_locked))
            return false;
        if (!TsGContextCreateWithPixels(r_raster.width, r_raster.height, r_raster.stride, r_raster.pixels, true,
                                        r_context))
        {
            UnlockPixels(t_locked, r_raster);
            return false;
        }
        TsGContextTranslateCTM(r_context, -float(t_locked.x), -float(t_locked.y));
        graphics_locks++;
        return true;
    }
    void UnlockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster) override
    {
        TsGContextRelease(p_context);
        UnlockPixels(p_area, p_raster);
    }
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        int64_t t_left = std::max<int64_t>(p_area.x, 0), t_top = std::max<int64_t>(p_area.y, 0);
        int64_t t_right = std::min<int64_t>(int64_t(p_area.x) + p_area.width, width);
        int64_t t_bottom = std::min<int64_t>(int64_t(p_area.y) + p_area.height, height);
        if (t_right <= t_left || t_bottom <= t_top)
            return false;
        r_locked = TsGIntegerRectangle{int32_t(t_left), int32_t(t_top), uint32_t(t_right - t_left), uint32_t(t_bottom - t_top)};
        r_raster = TsGRaster{kTsGRasterFormatARGB, r_locked.width, r_locked.height, width * 4,
                             &pixels[size_t(t_top) * width + size_t(t_left)]};
        locks++;
        return true;
    }
    void UnlockPixels(const TsGIntegerRectangle &, TsGRaster &) override { unlocks++; }
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }

    uint32_t width, height;
    std::vector<uint32_t> pixels;
    int locks = 0, unlocks = 0, graphics_locks = 0;
};

// A layer's picture: a filled rectangle with a smaller one inside (so that
// its tiles are not all one colour), in the layer's own coordinates.
struct TestLayer
{
    bool sprite;
    TsRectangle32 region;        // device pixels
    TsRectangle32 clip;          // sprites: the visible part
    float r, g, b, a;            // the outer colour
    uint32_t opacity;
    uint32_t ink;
    bool opaque;
    uint32_t id;
    int32_t scroll_x, scroll_y;  // sprites: how far the content has scrolled
    int32_t content_w, content_h; // the painted rectangle's size
    bool striped;                // thin stripes all over, so that no tile is one colour
    int renders;                 // render callback calls
    int64_t rendered_area;       // pixels asked for
};

void TestLayerPaint(TestLayer *p_layer, TsGContextRef p_context, int32_t p_x, int32_t p_y)
{
    const TestLayer &l = *p_layer;
    TsGContextSetFillRGBAColor(p_context, l.r, l.g, l.b, l.a);
    TsGContextAddRectangle(p_context, TsGRectangleMake(float(p_x), float(p_y), float(l.content_w), float(l.content_h)));
    TsGContextFill(p_context);
    for (int32_t x = 0; l.striped && x < l.content_w; x += 8)
    {
        TsGContextSetFillRGBAColor(p_context, l.b, l.r, l.g, 1.0f);
        TsGContextAddRectangle(p_context, TsGRectangleMake(float(p_x + x), float(p_y), 1.0f, float(l.content_h)));
        TsGContextFill(p_context);
    }
    // An inner mark, so that the tiles differ.
    TsGContextSetFillRGBAColor(p_context, 1.0f - l.r, l.g * 0.5f, 1.0f - l.b, 1.0f);
    TsGContextAddRectangle(p_context, TsGRectangleMake(float(p_x + l.content_w / 4), float(p_y + l.content_h / 3),
                                                       float(l.content_w / 3), float(l.content_h / 5 + 1)));
    TsGContextFill(p_context);
}

bool TestSceneryRender(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    auto *t_layer = static_cast<TestLayer *>(p_context);
    t_layer->renders++;
    t_layer->rendered_area += int64_t(p_rect.width) * p_rect.height;
    TestLayerPaint(t_layer, p_gcontext, t_layer->region.x, t_layer->region.y);
    return true;
}

bool TestSpriteRender(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    auto *t_layer = static_cast<TestLayer *>(p_context);
    t_layer->renders++;
    t_layer->rendered_area += int64_t(p_rect.width) * p_rect.height;
    TestLayerPaint(t_layer, p_gcontext, -t_layer->scroll_x, -t_layer->scroll_y);
    return true;
}

bool TestFailingRender(void *, TsGContextRef, const TsRectangle32 &)
{
    return false;
}

TestLayer Scenery(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, bool opaque = true)
{
    return TestLayer{false, {x, y, w, h}, {x, y, w, h}, r, g, b, 1.0f, 255, 29, opaque, 0, 0, 0, w, h, false, 0, 0};
}

TestLayer Sprite(int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b, float a, uint32_t opacity,
                 uint32_t ink)
{
    return TestLayer{true, {x, y, w, h}, {x, y, w, h}, r, g, b, a, opacity, ink, false, 0, 0, 0, w, h, false, 0, 0};
}

// One frame of [layers], frontmost first, each keeping its new id.
void RunFrame(TsTileCacheRef p_cache, std::vector<TestLayer> &x_layers)
{
    TsTileCacheBeginFrame(p_cache);
    for (TestLayer &t_layer : x_layers)
    {
        TsTileCacheLayer t_record = {t_layer.id,     t_layer.region, t_layer.opaque, t_layer.clip,
                                     t_layer.opacity, t_layer.ink,   nullptr,        &t_layer};
        if (t_layer.sprite)
        {
            t_record.callback = TestSpriteRender;
            TsTileCacheRenderSprite(p_cache, t_record);
        }
        else
        {
            TsRectangle32 t_clipped = t_layer.region;
            t_record.region = t_clipped;
            t_record.callback = TestSceneryRender;
            TsTileCacheRenderScenery(p_cache, t_record);
        }
        t_layer.id = t_record.id;
    }
    TsTileCacheEndFrame(p_cache);
}

// The layers drawn whole, one at a time, and blended back to front onto
// [p_fill] with the row compositors: what the window must show.
std::vector<uint32_t> Reference(std::vector<TestLayer> p_layers, uint32_t p_width, uint32_t p_height, uint32_t p_fill = 0)
{
    std::vector<uint32_t> t_out(size_t(p_width) * p_height, p_fill);
    for (auto it = p_layers.rbegin(); it != p_layers.rend(); ++it)
    {
        TestLayer &l = *it;
        std::vector<uint32_t> t_layer(size_t(p_width) * p_height, 0);
        TsGContextRef t_context = nullptr;
        EXPECT_TRUE(TsGContextCreateWithPixels(p_width, p_height, p_width * 4, t_layer.data(), true, t_context));
        TsGContextClipToRect(t_context, TsGRectangleMake(float(l.region.x), float(l.region.y), float(l.region.width),
                                                         float(l.region.height)));
        if (l.sprite)
        {
            TsGContextTranslateCTM(t_context, float(l.region.x), float(l.region.y));
            TestLayerPaint(&l, t_context, -l.scroll_x, -l.scroll_y);
        }
        else
            TestLayerPaint(&l, t_context, l.region.x, l.region.y);
        TsGContextRelease(t_context);
        TsRectangle32 t_area = l.sprite ? l.clip : l.region;
        int32_t t_left = std::max({0, t_area.x, l.region.x});
        int32_t t_top = std::max({0, t_area.y, l.region.y});
        int32_t t_right = std::min({int32_t(p_width), t_area.x + t_area.width, l.region.x + l.region.width});
        int32_t t_bottom = std::min({int32_t(p_height), t_area.y + t_area.height, l.region.y + l.region.height});
        if (t_right <= t_left || t_bottom <= t_top)
            continue;
        TsGSurfaceCombiner t_combiner = s_surface_combiners_nda[l.sprite ? l.ink : 3];
        t_combiner(&t_out[size_t(t_top) * p_width + t_left], int32_t(p_width * 4), &t_layer[size_t(t_top) * p_width + t_left],
                   p_width * 4, uint32_t(t_right - t_left), uint32_t(t_bottom - t_top), uint8_t(l.sprite ? l.opacity : 255));
    }
    return t_out;
}

std::vector<uint32_t> Composite(TsTileCacheRef p_cache, uint32_t p_width, uint32_t p_height, uint32_t p_fill = 0)
{
    TestSurface t_surface(p_width, p_height, p_fill);
    TsGRegionRef t_region = nullptr;
    EXPECT_TRUE(TsGRegionCreate(t_region));
    EXPECT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, p_width, p_height}));
    EXPECT_TRUE(TsTileCacheComposite(p_cache, &t_surface, t_region));
    TsGRegionDestroy(t_region);
    EXPECT_EQ(t_surface.locks, t_surface.unlocks);
    return t_surface.pixels;
}

// The first pixel where two pictures differ, or -1. The window is opaque:
// its alpha bytes are not compared (the row compositors for an opaque
// destination do not keep them where a source is transparent).
int64_t FirstDifference(const std::vector<uint32_t> &p_a, const std::vector<uint32_t> &p_b)
{
    for (size_t i = 0; i < p_a.size() && i < p_b.size(); i++)
        if (((p_a[i] ^ p_b[i]) & 0x00FFFFFF) != 0)
            return int64_t(i);
    return p_a.size() == p_b.size() ? -1 : int64_t(std::min(p_a.size(), p_b.size()));
}

// The tile indices of the render list, backmost first, read the way the
// cache reads it: a 0 outside a sprite ends a fourteen-word header.
std::vector<uint16_t> RenderListTiles(TsTileCacheRef p_cache)
{
    std::vector<uint16_t> t_tiles;
    bool t_in_sprite = false;
    for (int64_t i = int64_t(p_cache->render_list_count) - 1; i >= 0; i--)
    {
        uint16_t t_entry = p_cache->render_list[i];
        if (t_entry != 0)
            t_tiles.push_back(t_entry);
        else if (t_in_sprite)
            t_in_sprite = false;
        else
        {
            t_in_sprite = true;
            i -= 13;
        }
    }
    return t_tiles;
}

struct CacheFixture : public ::testing::Test
{
    void SetUp() override { MakeCache(32, 32 << 20, 256, 192); }
    void TearDown() override { TsTileCacheDestroy(cache); }
    void MakeCache(uint32_t p_ts, uint32_t p_limit, uint16_t p_width, uint16_t p_height)
    {
        TsTileCacheDestroy(cache);
        cache = nullptr;
        ASSERT_TRUE(TsTileCacheCreate(p_ts, p_limit, cache));
        ASSERT_TRUE(TsTileCacheSetCompositor(cache, kTsTileCacheCompositorTypeSoftware));
        TsTileCacheSetViewport(cache, TsRectangle{0, 0, p_width, p_height});
        width = p_width;
        height = p_height;
    }
    uint32_t TileCount() const
    {
        uint32_t t_count = 0;
        for (uint16_t i = cache->used_head; i != 0; i = cache->tiles[i].next)
            t_count++;
        return t_count;
    }
    void ExpectMatchesReference(std::vector<TestLayer> &p_layers)
    {
        ASSERT_TRUE(TsTileCacheIsValid(cache));
        std::vector<uint32_t> t_got = Composite(cache, width, height);
        std::vector<uint32_t> t_want = Reference(p_layers, width, height);
        int64_t t_at = FirstDifference(t_got, t_want);
        EXPECT_EQ(t_at, -1) << "at (" << (t_at % width) << ", " << (t_at / width) << "): " << std::hex
                            << (t_at >= 0 ? t_got[t_at] : 0) << " != " << (t_at >= 0 ? t_want[t_at] : 0);
    }

    TsTileCacheRef cache = nullptr;
    uint32_t width = 0, height = 0;
};

} // namespace

TEST_F(CacheFixture, OpaqueBackgroundGivesOneSolidTilePerCell)
{
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 8192, 8192, 0, 0, 0)};
    // A plain fill: no inner mark reaches the viewport.
    t_layers[0].region = {0, 0, 8192, 8192};
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_EQ(cache->render_list_count, cache->cells_across * cache->cells_down);
    EXPECT_EQ(RenderListTiles(cache).size(), cache->render_list_count);
    EXPECT_EQ(TileCount(), 8u * 6u);
    // The inner mark lies far outside: every tile is one colour, costing nothing.
    for (uint16_t i = cache->used_head; i != 0; i = cache->tiles[i].next)
    {
        EXPECT_TRUE(cache->tiles[i].solid);
        EXPECT_EQ(cache->tiles[i].opacity, 255);
    }
    EXPECT_EQ(cache->bytes_in_use, 0u);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, SceneryRunsSeparatedByASpriteGetOneTileEachInOrder)
{
    // Front scenery, a sprite, back scenery, all over cell (0, 0) at least.
    std::vector<TestLayer> t_layers = {Scenery(4, 4, 20, 20, 1, 0, 0, false),
                                       Sprite(0, 0, 40, 40, 0, 1, 0, 0.5f, 200, 29),
                                       Scenery(0, 0, 256, 192, 0, 0, 1)};
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    const TsTileCacheCell &t_cell = cache->cells[0];
    ASSERT_EQ(t_cell.count, 2u);
    EXPECT_NE(cache->tiles[t_cell.tiles[0]].from, cache->tiles[t_cell.tiles[1]].from);
    // Composited back run first, then the sprite, then the front run.
    std::vector<uint16_t> t_order = RenderListTiles(cache);
    auto t_at = [&](uint16_t p_index) { return std::find(t_order.begin(), t_order.end(), p_index) - t_order.begin(); };
    uint16_t t_front = cache->tiles[t_cell.tiles[0]].from == 1 ? t_cell.tiles[0] : t_cell.tiles[1];
    uint16_t t_back = t_front == t_cell.tiles[0] ? t_cell.tiles[1] : t_cell.tiles[0];
    uint16_t t_sprite_tile = cache->sprites[t_layers[1].id - 1].tiles[0];
    ASSERT_NE(t_sprite_tile, 0);
    EXPECT_LT(t_at(t_back), t_at(t_sprite_tile));
    EXPECT_LT(t_at(t_sprite_tile), t_at(t_front));
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, AnUnchangedFrameCreatesNoTiles)
{
    std::vector<TestLayer> t_layers = {Sprite(50, 30, 70, 60, 0.2f, 0.9f, 0.1f, 1, 128, 29),
                                       Scenery(10, 10, 100, 70, 1, 0.5f, 0),
                                       Scenery(0, 0, 256, 192, 0.1f, 0.1f, 0.1f)};
    RunFrame(cache, t_layers);
    std::vector<uint32_t> t_first = Composite(cache, width, height);
    uint32_t t_next = cache->next_tile;
    std::vector<uint16_t> t_list(cache->render_list, cache->render_list + cache->render_list_count);
    for (TestLayer &l : t_layers)
        l.renders = 0;

    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_EQ(cache->next_tile, t_next);
    for (TestLayer &l : t_layers)
        EXPECT_EQ(l.renders, 0);
    EXPECT_EQ(std::vector<uint16_t>(cache->render_list, cache->render_list + cache->render_list_count), t_list);
    EXPECT_EQ(Composite(cache, width, height), t_first);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, ASceneryChangeFlushesOnlyItsCells)
{
    // The middle layer lies between the other two in the run of the cells
    // that change, but away from them: it is not asked to draw.
    std::vector<TestLayer> t_layers = {Scenery(70, 70, 30, 30, 1, 1, 0), Scenery(200, 140, 20, 20, 0, 1, 1),
                                       Scenery(0, 0, 256, 192, 0.2f, 0.3f, 0.4f)};
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    // The small layer changes colour: only the cells it covers are redrawn.
    t_layers[0].r = 0;
    uint32_t t_used = TileCount();
    TsTileCacheUpdateScenery(cache, t_layers[0].id, t_layers[0].region);
    EXPECT_EQ(TileCount(), t_used - 4);
    for (TestLayer &l : t_layers)
        l.rendered_area = 0;
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    // Cells 2..3 x 2..3 hold the layer: four tiles re-rendered, in one
    // bitmap of 64 x 64 pixels.
    EXPECT_EQ(t_layers[0].rendered_area, 64 * 64);
    EXPECT_EQ(t_layers[1].rendered_area, 0);
    EXPECT_EQ(t_layers[2].rendered_area, 64 * 64);
    EXPECT_EQ(TileCount(), t_used);
    ExpectMatchesReference(t_layers);
}

class CacheSeeds : public CacheFixture, public ::testing::WithParamInterface<int>
{
};

// Random scenes, each changed frame after frame the way controls change:
// every composite must equal the scene drawn afresh.
TEST_P(CacheSeeds, ADirtyRegionRedrawEqualsAFullRedraw)
{
    std::mt19937 t_random(GetParam());
    auto t_pick = [&t_random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(t_random); };
    auto t_colour = [&t_random]() { return std::uniform_real_distribution<float>(0, 1)(t_random); };
    std::vector<TestLayer> t_layers;
    for (int i = 0; i < 12; i++)
    {
        if (i % 4 == 1)
            t_layers.push_back(Sprite(t_pick(-20, 200), t_pick(-20, 150), t_pick(5, 90), t_pick(5, 90), t_colour(),
                                      t_colour(), t_colour(), 0.5f + t_colour() / 2, uint32_t(t_pick(0, 255)),
                                      i % 8 == 1 ? 29 : uint32_t(t_pick(39, 49))));
        else
            t_layers.push_back(Scenery(t_pick(-20, 200), t_pick(-20, 150), t_pick(5, 120), t_pick(5, 100), t_colour(),
                                       t_colour(), t_colour(), t_pick(0, 1) == 1));
    }
    t_layers.push_back(Scenery(0, 0, 8192, 8192, 0, 0, 0));

    for (int t_frame = 0; t_frame < 30; t_frame++)
    {
        RunFrame(cache, t_layers);
        SCOPED_TRACE(t_frame);
        ExpectMatchesReference(t_layers);
        if (HasFailure())
            return;

        // A change to one layer, told to the cache as the layer code tells it.
        TestLayer &l = t_layers[size_t(t_pick(0, int(t_layers.size()) - 2))];
        switch (t_pick(0, 2))
        {
        case 0: // restyled
            l.r = t_colour();
            if (l.sprite)
                TsTileCacheUpdateSprite(cache, l.id, TsRectangle32{0, 0, l.region.width, l.region.height});
            else
                TsTileCacheUpdateScenery(cache, l.id, l.region);
            break;
        case 1: // moved or resized
        {
            TsRectangle32 t_old = l.region;
            l.region = {l.region.x + t_pick(-30, 30), l.region.y + t_pick(-30, 30), t_pick(5, 120), t_pick(5, 100)};
            l.clip = l.region;
            if (l.region.width != t_old.width || l.region.height != t_old.height)
            {
                // New content, drawn from the corner again.
                l.content_w = l.region.width;
                l.content_h = l.region.height;
                l.scroll_x = l.scroll_y = 0;
            }
            if (l.sprite)
            {
                if (l.region.width != t_old.width || l.region.height != t_old.height)
                    TsTileCacheUpdateSprite(cache, l.id, TsRectangle32{0, 0, t_old.width, t_old.height});
            }
            else
                TsTileCacheReshapeScenery(cache, l.id, t_old, l.region);
            break;
        }
        case 2: // a sprite's content origin moved up and left: its area grew there
            if (l.sprite)
            {
                int32_t t_dx = t_pick(0, 40), t_dy = t_pick(0, 40);
                l.region = {l.region.x - t_dx, l.region.y - t_dy, l.region.width + t_dx, l.region.height + t_dy};
                l.clip = l.region;
                l.scroll_x -= t_dx;
                l.scroll_y -= t_dy;
                TsTileCacheScrollSprite(cache, l.id, t_dx, t_dy);
            }
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CacheSeeds, ::testing::Values(1234, 1, 2, 3, 4, 5, 6, 7));

TEST_F(CacheFixture, ScrollingASpriteOnlyRendersWhatBecameVisible)
{
    // A sprite over a window-sized area; its content scrolls up by one tile.
    std::vector<TestLayer> t_layers = {Sprite(0, 0, 256, 192, 0.3f, 0.6f, 0.9f, 1, 255, 29),
                                       Scenery(0, 0, 8192, 8192, 0, 0, 0)};
    RunFrame(cache, t_layers);
    t_layers[0].rendered_area = 0;
    t_layers[0].scroll_y += 32;
    TsTileCacheScrollSprite(cache, t_layers[0].id, 0, -32);
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_EQ(t_layers[0].rendered_area, 256 * 32);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, ASpriteScrolledOutOfItsGridIsRebased)
{
    std::vector<TestLayer> t_layers = {Sprite(0, 0, 64, 64, 0.3f, 0.6f, 0.9f, 1, 255, 29),
                                       Scenery(0, 0, 8192, 8192, 0, 0, 0)};
    RunFrame(cache, t_layers);
    // 200 tiles down and then 200 back up: each step past the grid's edge
    // shifts the grid; the picture stays right.
    for (int i = 0; i < 4; i++)
    {
        int32_t t_dy = i < 2 ? 32 * 100 : -32 * 100;
        t_layers[0].scroll_y += t_dy;
        TsTileCacheScrollSprite(cache, t_layers[0].id, 0, -t_dy);
        RunFrame(cache, t_layers);
        ExpectMatchesReference(t_layers);
        const TsTileCacheSprite &t_sprite = cache->sprites[t_layers[0].id - 1];
        EXPECT_LE(t_sprite.bottom, 255);
    }
}

TEST_F(CacheFixture, TransparentAreasAreSolidAndNeverComposited)
{
    // A sprite that paints only its inner mark, over the background.
    std::vector<TestLayer> t_layers = {Sprite(0, 0, 256, 192, 0, 0, 0, 0, 255, 29), Scenery(0, 0, 8192, 8192, 0, 0.5f, 0)};
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    uint32_t t_transparent = 0;
    for (uint16_t i = cache->used_head; i != 0; i = cache->tiles[i].next)
        if (cache->tiles[i].solid && cache->tiles[i].opacity == 0)
        {
            EXPECT_EQ(cache->tiles[i].content, 0u);
            t_transparent++;
        }
    EXPECT_GT(t_transparent, 0u);
    ExpectMatchesReference(t_layers);
    // Cached and seen again, they stay off the render list.
    RunFrame(cache, t_layers);
    std::vector<uint16_t> t_listed = RenderListTiles(cache);
    EXPECT_FALSE(t_listed.empty());
    for (uint16_t t_index : t_listed)
        EXPECT_NE(cache->tiles[t_index].opacity, 0);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, ALimitTooSmallForOneFrameInvalidates)
{
    // Room for three tiles of 32 x 32; the frame needs more.
    MakeCache(32, 3 * 32 * 32 * 4, 256, 192);
    std::vector<TestLayer> t_layers = {Scenery(5, 5, 200, 150, 1, 0, 0), Scenery(0, 0, 256, 192, 0, 0, 1)};
    RunFrame(cache, t_layers);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
    // Frames are ignored until a flush makes it valid (and clean) again.
    RunFrame(cache, t_layers);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
    TsTileCacheFlush(cache);
    EXPECT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_TRUE(TsTileCacheIsClean(cache));
}

TEST_F(CacheFixture, TheLimitEvictsTilesTheFrameDoesNotUse)
{
    // Two sprites side by side, never both on screen: one frame's tiles
    // fit, two frames' do not.
    MakeCache(32, 12 * 32 * 32 * 4, 128, 96);
    std::vector<TestLayer> t_a = {Sprite(0, 0, 128, 96, 0.9f, 0.2f, 0.2f, 1, 255, 29)};
    std::vector<TestLayer> t_b = {Sprite(0, 0, 128, 96, 0.2f, 0.2f, 0.9f, 1, 255, 29)};
    t_a[0].striped = t_b[0].striped = true;
    RunFrame(cache, t_a);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_EQ(cache->bytes_in_use, 12u * 32 * 32 * 4);
    // The second picture replaces the first: the first's tiles are evicted.
    TsTileCacheRemoveSprite(cache, t_a[0].id);
    RunFrame(cache, t_b);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    EXPECT_LE(cache->bytes_in_use, cache->cache_limit);
    ExpectMatchesReference(t_b);
}

TEST_F(CacheFixture, SettingTheSameTileSizeDropsTheSceneryTiles)
{
    std::vector<TestLayer> t_layers = {Scenery(3, 3, 100, 100, 1, 0, 0), Scenery(0, 0, 256, 192, 0, 1, 0)};
    RunFrame(cache, t_layers);
    ASSERT_GT(TileCount(), 0u);
    TsTileCacheSetTileSize(cache, 32);
    EXPECT_EQ(TileCount(), 0u);
    EXPECT_NE(cache->stale_head, 0);
    for (TestLayer &l : t_layers)
        l.renders = 0;
    RunFrame(cache, t_layers);
    EXPECT_GT(t_layers[1].renders, 0);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, AfterAFlushOldIdsCountAsNew)
{
    std::vector<TestLayer> t_layers = {Scenery(3, 3, 100, 100, 1, 0, 0), Scenery(0, 0, 256, 192, 0, 1, 0)};
    RunFrame(cache, t_layers);
    TsTileCacheFlush(cache);
    EXPECT_TRUE(TsTileCacheIsClean(cache));
    for (TestLayer &l : t_layers)
        l.renders = 0;
    RunFrame(cache, t_layers);
    EXPECT_FALSE(TsTileCacheIsClean(cache));
    EXPECT_EQ(t_layers[0].renders, 1);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, AFailingRenderInvalidatesAndAFlushRecovers)
{
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 256, 192, 0, 1, 0)};
    TsTileCacheBeginFrame(cache);
    TsTileCacheLayer t_record = {0, {0, 0, 100, 100}, true, {0, 0, 100, 100}, 255, 29, TestFailingRender, nullptr};
    TsTileCacheRenderScenery(cache, t_record);
    TsTileCacheEndFrame(cache);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
    TsTileCacheFlush(cache);
    RunFrame(cache, t_layers);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, ALayerIdTheLastFrameNeverGaveInvalidates)
{
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 256, 192, 0, 1, 0)};
    RunFrame(cache, t_layers);
    t_layers[0].id = 500;
    RunFrame(cache, t_layers);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
}

// The graphics compositor draws the same picture through the surface's
// graphics context: scenery runs, a translucent sprite and one of a blend
// ink, within the rounding of the graphics library's blending.
TEST_F(CacheFixture, TheGraphicsCompositorDrawsThePictureThroughTheSurfaceContext)
{
    // The blend modes are the graphics library's, set up when it starts.
    ASSERT_TRUE(TsGraphicsInitialize());
    ASSERT_TRUE(TsTileCacheSetCompositor(cache, kTsTileCacheCompositorTypeCoreGraphics));
    std::vector<TestLayer> t_layers = {Scenery(150, 20, 60, 50, 0.9f, 0.9f, 0.1f),
                                       Sprite(20, 30, 90, 70, 0.2f, 0.9f, 0.1f, 1, 128, 29),
                                       Sprite(100, 100, 80, 60, 0.5f, 0.5f, 0.5f, 1, 255, 39),
                                       Scenery(3, 3, 100, 100, 1, 0, 0), Scenery(0, 0, 256, 192, 0, 0, 1)};
    t_layers[4].striped = true;
    RunFrame(cache, t_layers);
    ASSERT_TRUE(TsTileCacheIsValid(cache));
    TestSurface t_surface(width, height);
    TsGRegionRef t_region = nullptr;
    ASSERT_TRUE(TsGRegionCreate(t_region));
    ASSERT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, width, height}));
    ASSERT_TRUE(TsTileCacheComposite(cache, &t_surface, t_region));
    TsGRegionDestroy(t_region);
    EXPECT_EQ(t_surface.graphics_locks, 1);
    EXPECT_EQ(t_surface.locks, t_surface.unlocks);
    std::vector<uint32_t> t_want = Reference(t_layers, width, height);
    int t_worst = 0;
    for (size_t i = 0; i < t_want.size(); i++)
        for (int c = 0; c < 24; c += 8)
            t_worst = std::max(t_worst, std::abs(int((t_surface.pixels[i] >> c) & 0xFF) - int((t_want[i] >> c) & 0xFF)));
    EXPECT_LE(t_worst, 2);
    // The sprites' layers are undone: a later frame composites alike.
    RunFrame(cache, t_layers);
    TestSurface t_again(width, height);
    ASSERT_TRUE(TsGRegionCreate(t_region));
    ASSERT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, width, height}));
    ASSERT_TRUE(TsTileCacheComposite(cache, &t_again, t_region));
    TsGRegionDestroy(t_region);
    EXPECT_EQ(t_again.pixels, t_surface.pixels);
}

// Outside layers a half-transparent solid tile is laid over what lies
// below in its straight colour; the no-op ink draws nothing of its layer.
TEST(TileCacheGraphicsCompositor, SolidTilesAndTheNoOpInk)
{
    TsTileCacheRef t_cache = nullptr;
    ASSERT_TRUE(TsTileCacheCreate(16, 1 << 20, t_cache));
    TsTileCacheCompositor t_compositor = {};
    ASSERT_TRUE(TsTileCacheCoreGraphicsCompositorConfigure(t_cache, t_compositor));
    std::vector<uint32_t> t_tile(16 * 16, 0xFFFF0000);
    void *t_handle = nullptr;
    ASSERT_TRUE(t_compositor.allocate_tile(t_compositor.context, 16, t_tile.data(), 16 * 4, t_handle));
    TestSurface t_surface(40, 40, 0xFF0000FF);
    TsGRegionRef t_region = nullptr;
    ASSERT_TRUE(TsGRegionCreate(t_region));
    ASSERT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, 40, 40}));
    ASSERT_TRUE(t_compositor.begin_frame(t_compositor.context, &t_surface, t_region));
    // Premultiplied white at half alpha.
    ASSERT_TRUE(t_compositor.composite_rect(t_compositor.context, 0, 0, 0x80808080));
    ASSERT_TRUE(t_compositor.begin_layer(t_compositor.context, TsRectangle{0, 0, 40, 40}, 255, 5));
    ASSERT_TRUE(t_compositor.composite_tile(t_compositor.context, 20, 20, t_handle));
    ASSERT_TRUE(t_compositor.end_layer(t_compositor.context));
    ASSERT_TRUE(t_compositor.begin_layer(t_compositor.context, TsRectangle{24, 0, 4, 40}, 255, 29));
    ASSERT_TRUE(t_compositor.composite_tile(t_compositor.context, 20, 0, t_handle));
    ASSERT_TRUE(t_compositor.end_layer(t_compositor.context));
    ASSERT_TRUE(t_compositor.end_frame(t_compositor.context, &t_surface));
    auto t_at = [&](int x, int y) { return t_surface.pixels[y * 40 + x] & 0x00FFFFFF; };
    uint32_t t_half = t_at(5, 5);
    EXPECT_NEAR(int(t_half >> 16), 128, 1);
    EXPECT_NEAR(int((t_half >> 8) & 0xFF), 128, 1);
    EXPECT_NEAR(int(t_half & 0xFF), 255, 1);
    EXPECT_EQ(t_at(30, 30), 0x0000FFu);
    EXPECT_EQ(t_at(25, 5), 0xFF0000u);
    EXPECT_EQ(t_at(22, 5), 0x0000FFu);
    EXPECT_EQ(t_at(29, 5), 0x0000FFu);
    t_compositor.deallocate_tile(t_compositor.context, t_handle);
    t_compositor.cleanup(t_compositor.context);
    TsGRegionDestroy(t_region);
    TsTileCacheDestroy(t_cache);
}

TEST_F(CacheFixture, SnapshotsNeedCallbacksTheBuiltInCompositorsLack)
{
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 256, 192, 0, 1, 0)};
    RunFrame(cache, t_layers);
    TsGImageRef t_image = nullptr;
    EXPECT_FALSE(TsTileCacheSnapshot(cache, TsRectangle{0, 0, 10, 10}, t_image));
    EXPECT_EQ(t_image, nullptr);
}

TEST_F(CacheFixture, ViewportsBeyondTheGridLeaveTheCacheInvalid)
{
    // 300 tiles of 16 pixels: positions would not fit 8 bits.
    MakeCache(16, 32 << 20, 4800, 100);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 4800, 100, 0, 1, 0)};
    TsTileCacheFlush(cache);
    RunFrame(cache, t_layers);
    EXPECT_FALSE(TsTileCacheIsValid(cache));
    TsTileCacheSetViewport(cache, TsRectangle{0, 0, 400, 100});
    RunFrame(cache, t_layers);
    EXPECT_TRUE(TsTileCacheIsValid(cache));
}

TEST_F(CacheFixture, GrowingTheViewportKeepsWholeCells)
{
    MakeCache(32, 32 << 20, 100, 100);
    std::vector<TestLayer> t_layers = {Scenery(0, 0, 8192, 8192, 0.5f, 0.5f, 0.5f)};
    RunFrame(cache, t_layers);
    // Cells of columns and rows 0..2 are whole; the fourth (pixels 96-99) is partial.
    TsTileCacheSetViewport(cache, TsRectangle{0, 0, 200, 200});
    width = height = 200;
    uint32_t t_kept = 0;
    for (uint32_t i = 0; i < cache->cells_across * cache->cells_down; i++)
        t_kept += cache->cells[i].count;
    EXPECT_EQ(t_kept, 9u);
    RunFrame(cache, t_layers);
    ExpectMatchesReference(t_layers);
}

TEST_F(CacheFixture, CompactEvictsWhatTheLastFrameDidNotUse)
{
    std::vector<TestLayer> t_layers = {Scenery(10, 10, 60, 60, 0.9f, 0.2f, 0.2f), Scenery(0, 0, 256, 192, 0.1f, 0.2f, 0.3f)};
    t_layers[1].striped = true;
    RunFrame(cache, t_layers);
    // The front layer is now shown nowhere: its runs' tiles stay cached,
    // unused by the next frame, until compacted away.
    t_layers[0].region = {0, 0, 0, 0};
    RunFrame(cache, t_layers);
    uint32_t t_cached = TileCount();
    TsTileCacheCompact(cache);
    EXPECT_EQ(TileCount(), t_cached - 9);
    EXPECT_EQ(TileCount(), RenderListTiles(cache).size());
    uint32_t t_held = 0;
    for (uint16_t i = cache->used_head; i != 0; i = cache->tiles[i].next)
        t_held += cache->tiles[i].solid ? 0 : 1;
    EXPECT_EQ(cache->bytes_in_use, t_held * 32u * 32 * 4);
    EXPECT_EQ(cache->lru_boundary, 0);
    ExpectMatchesReference(t_layers);
}

TEST(TileCacheSettings, CreateRefusesBadTileSizes)
{
    TsTileCacheRef t_cache = nullptr;
    EXPECT_FALSE(TsTileCacheCreate(0, 1024, t_cache));
    EXPECT_FALSE(TsTileCacheCreate(kTsTileCacheMaxTileSize + 1, 1024, t_cache));
    ASSERT_TRUE(TsTileCacheCreate(32, 1024, t_cache));
    EXPECT_TRUE(TsTileCacheIsValid(t_cache));
    EXPECT_FALSE(TsTileCacheIsClean(t_cache));
    EXPECT_EQ(TsTileCacheGetCompositor(t_cache), kTsTileCacheCompositorTypeNone);
    TsTileCacheSetTileSize(t_cache, 0);
    EXPECT_EQ(TsTileCacheGetTileSize(t_cache), 32u);
    EXPECT_TRUE(TsTileCacheSupportsCompositor(kTsTileCacheCompositorTypeCoreGraphics));
    EXPECT_FALSE(TsTileCacheSupportsCompositor(kTsTileCacheCompositorTypeLast));
    TsTileCacheDeactivate(t_cache);
    EXPECT_FALSE(TsTileCacheIsValid(t_cache));
    EXPECT_TRUE(TsTileCacheActivate(t_cache));
    EXPECT_TRUE(TsTileCacheIsValid(t_cache));
    TsTileCacheDestroy(t_cache);
    TsTileCacheDestroy(nullptr);
}

// The software compositor alone: a tile partly outside the layer's clip is
// laid only over the intersection, from the matching offset in the tile;
// the "noop" ink leaves the surface as it was.
TEST(TileCacheSoftwareCompositor, ClipsTilesAndBlendsByInk)
{
    TsTileCacheRef t_cache = nullptr;
    ASSERT_TRUE(TsTileCacheCreate(16, 1 << 20, t_cache));
    TsTileCacheCompositor t_compositor = {};
    ASSERT_TRUE(TsTileCacheSoftwareCompositorConfigure(t_cache, t_compositor));
    std::vector<uint32_t> t_tile(16 * 16);
    for (uint32_t i = 0; i < t_tile.size(); i++)
        t_tile[i] = 0xFF000000 | (i % 16) << 16 | (i / 16) << 8;
    void *t_handle = nullptr;
    // A source with a wider stride: the compositor packs its rows.
    std::vector<uint32_t> t_wide(32 * 16, 0x12345678);
    for (uint32_t y = 0; y < 16; y++)
        memcpy(&t_wide[y * 32], &t_tile[y * 16], 16 * 4);
    ASSERT_TRUE(t_compositor.allocate_tile(t_compositor.context, 16, t_wide.data(), 32 * 4, t_handle));

    TestSurface t_surface(40, 40, 0xFF0000FF);
    TsGRegionRef t_region = nullptr;
    ASSERT_TRUE(TsGRegionCreate(t_region));
    ASSERT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, 40, 40}));
    ASSERT_TRUE(t_compositor.begin_frame(t_compositor.context, &t_surface, t_region));
    ASSERT_TRUE(t_compositor.begin_layer(t_compositor.context, TsRectangle{10, 12, 20, 20}, 255, 3));
    ASSERT_TRUE(t_compositor.composite_tile(t_compositor.context, 4, 4, t_handle));
    ASSERT_TRUE(t_compositor.end_layer(t_compositor.context));
    ASSERT_TRUE(t_compositor.begin_layer(t_compositor.context, TsRectangle{0, 0, 40, 40}, 255, 5));
    ASSERT_TRUE(t_compositor.composite_tile(t_compositor.context, 24, 24, t_handle));
    ASSERT_TRUE(t_compositor.composite_rect(t_compositor.context, 24, 0, 0xFFFFFFFF));
    ASSERT_TRUE(t_compositor.end_layer(t_compositor.context));
    // Outside layers a solid colour is laid as it is.
    ASSERT_TRUE(t_compositor.composite_rect(t_compositor.context, 30, 30, 0xFF00FF00));
    ASSERT_TRUE(t_compositor.end_frame(t_compositor.context, &t_surface));
    EXPECT_EQ(t_surface.locks, 1);
    EXPECT_EQ(t_surface.unlocks, 1);

    for (uint32_t y = 0; y < 40; y++)
        for (uint32_t x = 0; x < 40; x++)
        {
            uint32_t t_want = 0xFF0000FF;
            if (x >= 10 && x < 20 && y >= 12 && y < 20)
                t_want = t_tile[(y - 4) * 16 + (x - 4)];
            if (x >= 30 && y >= 30)
                t_want = 0xFF00FF00;
            ASSERT_EQ(t_surface.pixels[y * 40 + x], t_want) << x << ", " << y;
        }
    t_compositor.deallocate_tile(t_compositor.context, t_handle);
    t_compositor.cleanup(t_compositor.context);
    TsGRegionDestroy(t_region);
    TsTileCacheDestroy(t_cache);
}

#if TS_ALLOCATION_FAILURES
#include "tests/support/allocation_sweep.h"

// Every allocation of two frames (the second after a scenery change and a
// sprite scroll) failing in turn: the cache then says it is invalid, or its
// picture is still right; nothing is left behind.
TEST(TileCacheAllocationFailure, AFailureInvalidatesOrLeavesTheRightPicture)
{
    std::vector<TestLayer> t_first = {Sprite(20, 20, 70, 50, 0.2f, 0.9f, 0.1f, 1, 160, 29),
                                      Scenery(10, 10, 100, 70, 1, 0.5f, 0), Scenery(0, 0, 8192, 8192, 0, 0, 0)};
    t_first[2].striped = true;
    std::vector<TestLayer> t_second = t_first;
    t_second[1].r = 0.25f;
    t_second[0].scroll_y -= 16;
    std::vector<uint32_t> t_want = Reference(t_second, 128, 96);
    auto t_work = [&]() {
        TsTileCacheRef t_cache = nullptr;
        if (!TsTileCacheCreate(32, 32 << 20, t_cache))
            return false;
        bool t_done = TsTileCacheSetCompositor(t_cache, kTsTileCacheCompositorTypeSoftware);
        TsTileCacheSetViewport(t_cache, TsRectangle{0, 0, 128, 96});
        std::vector<TestLayer> t_layers = t_first;
        RunFrame(t_cache, t_layers);
        TsTileCacheUpdateScenery(t_cache, t_layers[1].id, t_layers[1].region);
        t_layers[1].r = t_second[1].r;
        t_layers[0].scroll_y = t_second[0].scroll_y;
        TsTileCacheScrollSprite(t_cache, t_layers[0].id, 0, 16);
        RunFrame(t_cache, t_layers);
        t_done = t_done && TsTileCacheIsValid(t_cache);
        if (t_done)
        {
            TestSurface t_surface(128, 96);
            TsGRegionRef t_region = nullptr;
            if (TsGRegionCreate(t_region) && TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, 128, 96}))
            {
                t_done = TsTileCacheComposite(t_cache, &t_surface, t_region);
                // A valid cache composites the right picture.
                if (t_done)
                    EXPECT_EQ(FirstDifference(t_surface.pixels, t_want), -1);
            }
            else
                t_done = false;
            if (t_region != nullptr)
                TsGRegionDestroy(t_region);
        }
        TsTileCacheDestroy(t_cache);
        return t_done;
    };
    ts_test::SweepAllocationFailures("two frames", false, t_work);
}
#endif
