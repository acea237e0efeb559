// The tile cache's picture of a small window compared with a golden image
// worked out from the layers alone (tests/data/rendering/gen_tiles.py):
// scenery behind and in front of a translucent sprite, tiles of 16 pixels.

#include "rendering/stack_surface.h"
#include "rendering/tile_cache.h"
#include "tests/rendering/rendering_support.h"

#include <gtest/gtest.h>

namespace
{

// The window surface over a test canvas's pixels.
class CanvasSurface : public TsStackSurface
{
public:
    // Only a reference is kept, so the canvas must outlive the surface.
    explicit CanvasSurface(TsTestCanvas &p_canvas) : m_canvas(p_canvas) {}
    // Refusing a graphics context leaves LockPixels as the way to draw, which suits the software
    // compositor chosen below.
    bool LockGraphics(const TsGIntegerRectangle &, TsGContextRef &, TsGRaster &) override { return false; }
    void UnlockGraphics(const TsGIntegerRectangle &, TsGContextRef, TsGRaster &) override {}
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        // The area is returned unclipped, so callers must stay within the canvas; the test
        // composites exactly its 64 x 48 pixels.
        r_locked = p_area;
        // The raster starts at the area's first pixel but keeps the canvas's full row stride. For
        // an area at (20, 10) on a canvas 64 wide, that is pixel 10 * 64 + 20 = 660, with rows 256
        // bytes apart.
        r_raster = TsGRaster{kTsGRasterFormatARGB, p_area.width, p_area.height, m_canvas.width * 4,
                             &m_canvas.pixels[size_t(p_area.y) * m_canvas.width + size_t(p_area.x)]};
        return true;
    }
    void UnlockPixels(const TsGIntegerRectangle &, TsGRaster &) override {}
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }

private:
    TsTestCanvas &m_canvas;
};

struct Fill
{
    TsRectangle32 rect;
    float r, g, b;
    bool sprite;
};

// The requested rectangle is ignored: each call draws the whole fill and relies on the context to
// drop what falls outside its pixels.
bool RenderFill(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &)
{
    const Fill &f = *static_cast<Fill *>(p_context);
    // A sprite draws in its own coordinates, from its corner.
    float x = f.sprite ? 0.0f : float(f.rect.x), y = f.sprite ? 0.0f : float(f.rect.y);
    TsGContextSetFillRGBAColor(p_gcontext, f.r, f.g, f.b, 1.0f);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(x, y, float(f.rect.width), float(f.rect.height)));
    TsGContextFill(p_gcontext);
    return true;
}

} // namespace

TEST(TileCacheGolden, ScenerySpriteAndSceneryInTiles)
{
    TsTestCanvas t_canvas(64, 48, 0xFF000000);
    TsTileCacheRef t_cache = nullptr;
    // A full tile takes 16 * 16 * 4 = 1024 bytes, so the limit has room for 1024 of them. The
    // window has 4 x 3 cells, so nothing needs evicting.
    ASSERT_TRUE(TsTileCacheCreate(16, 1 << 20, t_cache));
    ASSERT_TRUE(TsTileCacheSetCompositor(t_cache, kTsTileCacheCompositorTypeSoftware));
    TsTileCacheSetViewport(t_cache, TsRectangle{0, 0, 64, 48});

    // 128 / 255 makes the green channel exactly 128, so converting the colour adds no rounding of
    // its own.
    Fill t_front = {{40, 30, 20, 14}, 0, 128 / 255.0f, 0, false};
    Fill t_sprite = {{20, 10, 30, 30}, 0, 0, 1, true};
    Fill t_back = {{4, 4, 30, 20}, 1, 0, 0, false};
    // The ground reaches far beyond the viewport, so every cell has an opaque white backing.
    Fill t_ground = {{0, 0, 8192, 8192}, 1, 1, 1, false};
    // An id of 0 marks a layer the cache has not seen yet.
    uint32_t t_ids[4] = {0, 0, 0, 0};
    // The second frame repeats the scene with the ids from the first, so the picture compared is
    // one made after the cache could reuse its tiles.
    for (int t_frame = 0; t_frame < 2; t_frame++)
    {
        TsTileCacheBeginFrame(t_cache);
        // Layers go frontmost first. The sprite, at index 1, splits the scenery into a run in
        // front of it and a run behind, and its opacity of 128 lets the back run show through.
        TsTileCacheLayer t_layers[4] = {
            {t_ids[0], t_front.rect, true, t_front.rect, 255, 29, RenderFill, &t_front},
            {t_ids[1], t_sprite.rect, false, t_sprite.rect, 128, 29, RenderFill, &t_sprite},
            {t_ids[2], t_back.rect, true, t_back.rect, 255, 29, RenderFill, &t_back},
            {t_ids[3], t_ground.rect, true, t_ground.rect, 255, 29, RenderFill, &t_ground},
        };
        for (int i = 0; i < 4; i++)
        {
            if (i == 1)
                TsTileCacheRenderSprite(t_cache, t_layers[i]);
            else
                TsTileCacheRenderScenery(t_cache, t_layers[i]);
            // The cache writes the id into the record, which is rebuilt each frame, so it is saved
            // here for the next one.
            t_ids[i] = t_layers[i].id;
        }
        TsTileCacheEndFrame(t_cache);
        ASSERT_TRUE(TsTileCacheIsValid(t_cache));
    }

    CanvasSurface t_surface(t_canvas);
    TsGRegionRef t_region = nullptr;
    ASSERT_TRUE(TsGRegionCreate(t_region));
    ASSERT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, 64, 48}));
    ASSERT_TRUE(TsTileCacheComposite(t_cache, &t_surface, t_region));
    TsGRegionDestroy(t_region);
    // The composited pixels belong to the canvas, so the cache can go before the comparison.
    TsTileCacheDestroy(t_cache);
    // The blend rounds once, either way of a half.
    TsTestCompareWithGolden(t_canvas, "tile_cache_scene", 1);
}
