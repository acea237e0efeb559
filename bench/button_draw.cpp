// A 1024x768 card of 1,000 buttons (standard push buttons with their
// labels, in a grid) drawn whole into a window surface through the drawing
// context without a tile cache; beside bench_card_render's card of 1,000
// plain groups, whose budget the buttons aim to stay within. The same card
// with the labels hidden shows what the text costs.

#include "bench/engine_scope.h"
#include "controls/button.h"
#include "graphics/graphics.h"
#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "rendering/stack_surface.h"
#include "startup/dispatch.h"
#include "startup/font_list.h"

#include <random>
#include <string>
#include <vector>

namespace
{
EngineScope s_scope;

constexpr uint32_t kWidth = 1024, kHeight = 768;
constexpr int kControls = 1000;

class Surface : public TsStackSurface
{
public:
    Surface() : pixels(size_t(kWidth) * kHeight, 0) {}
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
        BENCH_CHECK(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        if (Tsdispatcher == nullptr)
            Tsdispatcher = new TsDispatch;
        TsU_initialize_names();
        stack = new TsStack;
        stack->setflag(true, kTsObjectFlagVisible);
        stack->setrect(TsRectangle{0, 0, uint16_t(kWidth), uint16_t(kHeight)});
        TsCard *t_card = new TsCard;
        t_card->setid(stack->newid());
        stack->appendcard(t_card);
        SetBack(t_card, 0xFFFFFF);
        // 40 x 25 buttons of 22 x 26 pixels with gaps, each named.
        for (int i = 0; i < kControls; i++)
        {
            TsButton *t_button = new TsButton;
            t_button->setid(stack->newid());
            std::string t_name = "B" + std::to_string(i);
            t_button->setname_cstring(t_name.c_str());
            t_button->TsObject::setrect(TsRectangle{int16_t(2 + (i % 40) * 25), int16_t(2 + (i / 40) * 30), 22, 26});
            stack->appendcontrol(t_button);
            t_button->setparent(stack);
            t_card->newcontrol(t_button);
            controls.push_back(t_button);
        }
        stack->open();
    }
    TsStack *stack;
    std::vector<TsButton *> controls;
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

void BM_ButtonsDrawnWhole(benchmark::State &state)
{
    Card &t_card = TheCard();
    for (TsButton *t_button : t_card.controls)
        t_button->setflag(state.range(0) != 0, kTsButtonFlagShowName);
    t_card.stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    Surface t_surface;
    for (auto _ : state)
        Redraw(t_card.stack, t_surface, TsGIntegerRectangle{0, 0, kWidth, kHeight});
    state.counters["controls"] = kControls;
    // The pixels inside the buttons' frames that differ from each one's
    // inner top left pixel: the labels drawn (none with the labels hidden).
    size_t t_ink = 0;
    for (TsButton *t_button : t_card.controls)
    {
        const TsRectangle t_rect = t_button->getrect();
        uint32_t t_back = t_surface.pixels[size_t(t_rect.y + 3) * kWidth + size_t(t_rect.x + 3)];
        for (int32_t y = t_rect.y + 3; y < t_rect.y + t_rect.height - 3; y++)
            for (int32_t x = t_rect.x + 3; x < t_rect.x + t_rect.width - 3; x++)
                t_ink += t_surface.pixels[size_t(y) * kWidth + size_t(x)] != t_back;
    }
    state.counters["inked"] = double(t_ink);
}
BENCHMARK(BM_ButtonsDrawnWhole)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

