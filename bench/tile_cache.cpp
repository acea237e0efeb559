// A 1024x768 window of 1,000 layers (and of 100 and 3,000, to show how the
// times grow) through the tile cache and its software compositor: the
// whole picture rendered and composited from a flushed cache, and one
// layer changed and redrawn (its tiles re-rendered, its dirty rectangle
// composited) while the others stay cached.

#include "rendering/stack_surface.h"
#include "rendering/tile_cache.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr uint32_t kWidth = 1024, kHeight = 768;

// The window's pixels.
class Surface : public TsStackSurface
{
public:
    Surface() : pixels(size_t(kWidth) * kHeight, 0) {}
    bool LockGraphics(const TsGIntegerRectangle &, TsGContextRef &, TsGRaster &) override { return false; }
    void UnlockGraphics(const TsGIntegerRectangle &, TsGContextRef, TsGRaster &) override {}
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        r_locked = p_area;
        r_raster = TsGRaster{kTsGRasterFormatARGB, p_area.width, p_area.height, kWidth * 4,
                             &pixels[size_t(p_area.y) * kWidth + size_t(p_area.x)]};
        return true;
    }
    void UnlockPixels(const TsGIntegerRectangle &, TsGRaster &) override {}
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }
    std::vector<uint32_t> pixels;
};

// A control as a layer: a filled rectangle with a frame.
struct Control
{
    TsRectangle32 rect;
    float r, g, b;
    uint32_t id;
};

bool RenderControl(void *p_context, TsGContextRef p_gcontext, const TsRectangle32 &)
{
    const Control &c = *static_cast<Control *>(p_context);
    TsGContextSetFillRGBAColor(p_gcontext, c.r, c.g, c.b, 1.0f);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(float(c.rect.x), float(c.rect.y), float(c.rect.width),
                                                        float(c.rect.height)));
    TsGContextFill(p_gcontext);
    TsGContextSetFillRGBAColor(p_gcontext, 0.0f, 0.0f, 0.0f, 1.0f);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(float(c.rect.x), float(c.rect.y), float(c.rect.width), 1.0f));
    TsGContextFill(p_gcontext);
    return true;
}

bool RenderBackground(void *, TsGContextRef p_gcontext, const TsRectangle32 &p_rect)
{
    TsGContextSetFillRGBAColor(p_gcontext, 1.0f, 1.0f, 1.0f, 1.0f);
    TsGContextAddRectangle(p_gcontext, TsGRectangleMake(float(p_rect.x), float(p_rect.y), float(p_rect.width),
                                                        float(p_rect.height)));
    TsGContextFill(p_gcontext);
    return true;
}

struct Card
{
    std::vector<Control> controls;
    uint32_t background_id = 0;
    explicit Card(int p_count)
    {
        // A grid of 40 x 25 buttons of 22 x 26 pixels with gaps; more than
        // 1,000 lie over the first ones, a pixel further each round.
        for (int i = 0; i < p_count; i++)
        {
            int32_t t_round = i / 1000, t_at = i % 1000;
            int32_t x = 2 + (t_at % 40) * 25 + t_round, y = 2 + (t_at / 40) * 30 + t_round;
            controls.push_back(Control{{x, y, 22, 26}, (i % 7) / 7.0f, (i % 11) / 11.0f, (i % 5) / 5.0f, 0});
        }
    }
    // One frame, frontmost (last) control first, then the background.
    void Frame(TsTileCacheRef p_cache)
    {
        TsTileCacheBeginFrame(p_cache);
        for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        {
            TsTileCacheLayer t_layer = {it->id, it->rect, true, it->rect, 255, 29, RenderControl, &*it};
            TsTileCacheRenderScenery(p_cache, t_layer);
            it->id = t_layer.id;
        }
        TsTileCacheLayer t_back = {background_id, {0, 0, 8192, 8192}, true, {0, 0, 8192, 8192}, 255, 29,
                                   RenderBackground, nullptr};
        TsTileCacheRenderScenery(p_cache, t_back);
        background_id = t_back.id;
        TsTileCacheEndFrame(p_cache);
    }
};

bool Composite(TsTileCacheRef p_cache, Surface &p_surface, const TsGIntegerRectangle &p_area)
{
    TsGRegionRef t_region = nullptr;
    if (!TsGRegionCreate(t_region) || !TsGRegionSetRect(t_region, p_area))
        return false;
    bool t_done = TsTileCacheComposite(p_cache, &p_surface, t_region);
    TsGRegionDestroy(t_region);
    return t_done;
}

TsTileCacheRef MakeCache()
{
    TsTileCacheRef t_cache = nullptr;
    if (!TsTileCacheCreate(32, 32 * 1024 * 1024, t_cache) ||
        !TsTileCacheSetCompositor(t_cache, kTsTileCacheCompositorTypeSoftware))
        return nullptr;
    TsTileCacheSetViewport(t_cache, TsRectangle{0, 0, uint16_t(kWidth), uint16_t(kHeight)});
    return t_cache;
}

// The whole card: every tile rendered, then the window composited.
void BM_TileCacheWholeCard(benchmark::State &state)
{
    int t_count = int(state.range(0));
    Card t_card(t_count);
    Surface t_surface;
    TsTileCacheRef t_cache = MakeCache();
    for (auto _ : state)
    {
        TsTileCacheFlush(t_cache);
        t_card.Frame(t_cache);
        if (!TsTileCacheIsValid(t_cache) || !Composite(t_cache, t_surface, {0, 0, kWidth, kHeight}))
        {
            state.SkipWithError("the cache failed");
            break;
        }
    }
    state.counters["layers"] = t_count;
    TsTileCacheDestroy(t_cache);
}
BENCHMARK(BM_TileCacheWholeCard)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// One control restyled: its cells flushed, the frame re-rendering only
// them, and its dirty rectangle composited.
void BM_TileCacheOneControlChanged(benchmark::State &state)
{
    int t_count = int(state.range(0));
    Card t_card(t_count);
    Surface t_surface;
    TsTileCacheRef t_cache = MakeCache();
    t_card.Frame(t_cache);
    std::mt19937 t_random(7);
    for (auto _ : state)
    {
        Control &c = t_card.controls[t_random() % uint32_t(t_count)];
        c.r = 1.0f - c.r;
        TsTileCacheUpdateScenery(t_cache, c.id, c.rect);
        t_card.Frame(t_cache);
        if (!TsTileCacheIsValid(t_cache) ||
            !Composite(t_cache, t_surface, {c.rect.x, c.rect.y, uint32_t(c.rect.width), uint32_t(c.rect.height)}))
        {
            state.SkipWithError("the cache failed");
            break;
        }
    }
    state.counters["layers"] = t_count;
    TsTileCacheDestroy(t_cache);
}
BENCHMARK(BM_TileCacheOneControlChanged)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
