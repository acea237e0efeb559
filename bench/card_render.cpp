// A 1024x768 card of 1,000 controls (opaque coloured groups in a grid)
// drawn into a window surface: whole, rendered through the drawing context
// without a tile cache; and one control restyled and redrawn through the
// stack's tile cache with the software compositor.

#include "bench/engine_scope.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "rendering/stack_surface.h"

#include <random>
#include <vector>

namespace
{

// Times how long the engine takes to paint a card into a pixel buffer in memory. One card is built
// on first use and shared by both benchmarks, so the compositor type set on its stack outlasts a
// benchmark, and each one sets the type it needs before drawing. A redraw hands the stack a
// surface and a region; the stack reaches the buffer through the surface's lock methods.
EngineScope s_scope;

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr int kControls = 1000;

class Surface : public TsStackSurface
{
public:
    Surface() : pixels(size_t(kWidth) * kHeight, 0) {}
    // The context and raster span the whole buffer, and only the clip confines drawing to p_area.
    // The context stays alive until UnlockGraphics releases it, so a successful lock needs its
    // matching unlock.
    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) override
    {
        if (!TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), false, r_context))
            return false;
        TsGContextClipToRect(r_context, TsGRectangleMake(float(p_area.x), float(p_area.y), float(p_area.width),
                                                         float(p_area.height)));
        r_raster = TsGRaster{kTsGRasterFormatNone, kWidth, kHeight, kWidth * 4, pixels.data()};
        return true;
    }
    void UnlockGraphics(const TsGIntegerRectangle &, TsGContextRef p_context, TsGRaster &) override
    {
        TsGContextRelease(p_context);
    }
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        r_locked = p_area;
        // The raster starts at the area's top left pixel but keeps the full row stride of 4096
        // bytes, so the next row stays in the same column. An area at (27, 32) starts at index 32
        // * 1024 + 27 = 32795. The area must lie inside the buffer, as nothing here clamps it.
        r_raster = TsGRaster{kTsGRasterFormatNone, p_area.width, p_area.height, kWidth * 4,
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

void SetBack(TsObject *p_object, uint32_t p_rgb)
{
    TsColor t_rgb = {};
    t_rgb.pixel = 0xFF000000u | p_rgb;
    // Multiplying by 257 widens an 8-bit channel to 16 bits: 0x80 becomes 0x8080 and 0xFF becomes
    // 0xFFFF.
    t_rgb.red = uint16_t(((p_rgb >> 16) & 0xFF) * 257);
    t_rgb.green = uint16_t(((p_rgb >> 8) & 0xFF) * 257);
    t_rgb.blue = uint16_t((p_rgb & 0xFF) * 257);
    t_rgb.flags = 7;
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, t_rgb};
    p_object->SetColor(t_ctxt, 1, t_color);
}

struct Card
{
    Card()
    {
        TsU_initialize_names();
        stack = new TsStack;
        stack->setflag(true, kTsObjectFlagVisible);
        stack->setrect(TsRectangle{0, 0, uint16_t(kWidth), uint16_t(kHeight)});
        TsCard *t_card = new TsCard;
        t_card->setid(stack->newid());
        stack->appendcard(t_card);
        SetBack(t_card, 0xFFFFFF);
        // 40 x 25 controls of 22 x 26 pixels with gaps.
        for (int i = 0; i < kControls; i++)
        {
            TsGroup *t_group = new TsGroup;
            t_group->setid(stack->newid());
            t_group->setflag(false, kTsObjectFlagShowBorder);
            t_group->setflag(true, kTsObjectFlagOpaque);
            // The last control, i = 999, is in column 39 and row 24 at (977, 722), so it ends at
            // (999, 748), inside the card.
            t_group->TsObject::setrect(TsRectangle{int16_t(2 + (i % 40) * 25), int16_t(2 + (i / 40) * 30), 22, 26});
            // The unsigned product wraps modulo 2^32, which scatters the colours yet repeats them
            // in every run: i = 0 gives 0x000000 and i = 1 gives 0x3779B1.
            SetBack(t_group, uint32_t(i * 2654435761u) & 0xFFFFFF);
            stack->appendcontrol(t_group);
            t_group->setparent(stack);
            t_card->newcontrol(t_group);
            controls.push_back(t_group);
        }
        stack->open();
    }
    TsStack *stack;
    std::vector<TsGroup *> controls;
};

Card &TheCard()
{
    static Card s_card;
    return s_card;
}

void Redraw(TsStack *p_stack, Surface &p_surface, const TsGIntegerRectangle &p_area)
{
    TsGRegionRef t_region = nullptr;
    BENCH_CHECK(TsGRegionCreate(t_region) && TsGRegionSetRect(t_region, p_area));
    p_stack->view_surface_redrawwindow(&p_surface, t_region);
    TsGRegionDestroy(t_region);
}

void BM_CardDrawnWhole(benchmark::State &state)
{
    Card &t_card = TheCard();
    t_card.stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    Surface t_surface;
    for (auto _ : state)
        Redraw(t_card.stack, t_surface, TsGIntegerRectangle{0, 0, kWidth, kHeight});
    state.counters["controls"] = kControls;
}
BENCHMARK(BM_CardDrawnWhole)->Unit(benchmark::kMillisecond);

void BM_CardOneControlChangedThroughTheTileCache(benchmark::State &state)
{
    Card &t_card = TheCard();
    t_card.stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
    Surface t_surface;
    // Updated once ahead of the loop, so that the first timed pass starts from a cache already
    // brought up to date.
    t_card.stack->view_updatetilecache();
    std::mt19937 t_random(5);
    for (auto _ : state)
    {
        TsGroup *t_group = t_card.controls[t_random() % kControls];
        SetBack(t_group, t_random() & 0xFFFFFF);
        // The update must come between the colour change and the redraw, or the redraw would run
        // against a cache that predates the change.
        t_card.stack->view_updatetilecache();
        const TsRectangle &t_rect = t_group->getrect();
        Redraw(t_card.stack, t_surface, TsGIntegerRectangle{t_rect.x, t_rect.y, t_rect.width, t_rect.height});
    }
    if (!TsTileCacheIsValid(t_card.stack->view_gettilecache()))
        state.SkipWithError("the tile cache failed");
    // The stack is shared, so the tile cache is turned off again for whatever draws it next.
    t_card.stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    state.counters["controls"] = kControls;
}
BENCHMARK(BM_CardOneControlChangedThroughTheTileCache)->Unit(benchmark::kMillisecond);

} // namespace
