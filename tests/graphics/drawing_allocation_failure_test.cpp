// Allocation failure, swept over the drawing half of the graphics library:
// each piece of work runs once to count its allocations, then once for each
// of them with that allocation failing. A failure must show (creation fails
// or the context turns invalid and ignores what follows) and leave no block
// behind.

#include "graphics/graphics.h"
#include "tests/support/allocation_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#if TS_ALLOCATION_FAILURES

namespace
{
void Sweep(const char *p_what, bool p_must_notice, const std::function<bool()> &p_work)
{
    ASSERT_TRUE(TsGBlendModesInitialize());
    ts_test::SweepAllocationFailures(p_what, p_must_notice, p_work);
    TsGBlendModesFinalize();
}

uint32_t s_tile[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080};
} // namespace

// Draws shapes, patterns, dashes, stipples, images and two layers; with
// [p_blurs] the effects layer casts blurred effects, whose blur may fail and
// be skipped as a whole.
static bool DrawScene(std::vector<uint32_t> &t_pixels, bool p_blurs)
{
    {
        TsGContextRef t_context = nullptr;
        if (!TsGContextCreateWithPixels(32, 32, 128, t_pixels.data(), true, t_context))
        {
            EXPECT_EQ(t_context, nullptr);
            return false;
        }
        TsGImageRef t_image = nullptr;
        TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, s_tile};
        bool t_image_made = TsGImageCreateWithRaster(t_raster, t_image);
        TsGRegionRef t_region = nullptr;
        bool t_region_made = TsGRegionCreate(t_region) && TsGRegionAddRect(t_region, {1, 1, 30, 30});

        TsGContextSave(t_context);
        TsGContextClipToRect(t_context, {0, 0, 30, 30});
        TsGContextClipToRegion(t_context, t_region);
        TsGContextSetShouldAntialias(t_context, true);
        TsGContextSetFillPattern(t_context, t_image, TsGAffineTransformMakeScale(2, 2), kTsGImageFilterLow);
        TsGContextAddEllipse(t_context, {16, 16}, {20, 12}, 0);
        TsGContextFill(t_context);
        float t_dashes[2] = {3, 2};
        TsGContextSetStrokeDashes(t_context, 1, t_dashes, 2);
        TsGContextSetStrokeWidth(t_context, 2);
        TsGContextAddRoundedRectangle(t_context, {2, 2, 20, 20}, {4, 4});
        TsGContextStroke(t_context);
        TsGContextSetOpacity(t_context, 0.5f);
        TsGContextBegin(t_context, false);
        TsGContextSetFillPaintStyle(t_context, kTsGPaintStyleStippled);
        TsGContextAddRectangle(t_context, {4, 4, 8, 8});
        TsGContextFill(t_context);
        TsGContextDrawImage(t_context, t_image, {10, 10, 7, 5}, kTsGImageFilterHigh);
        TsGContextEnd(t_context);
        TsGBitmapEffects t_effects{};
        t_effects.flags = p_blurs ? kTsGBitmapEffectsDropShadow | kTsGBitmapEffectsInnerGlow : kTsGBitmapEffectsColorOverlay;
        t_effects.color_overlay = TsGColorOverlayEffect{0x80FF00FF, kTsGBlendModeDifference};
        t_effects.drop_shadow = TsGShadowEffect{0x80000000, kTsGBlendModeMultiply, 2, 0.5f, 2, 2, true};
        t_effects.inner_glow = TsGInnerGlowEffect{0xFFFFFFFF, kTsGBlendModeScreen, 2, 0, false};
        TsGContextBeginWithEffects(t_context, {0, 0, 20, 20}, t_effects);
        TsGContextSetBlendMode(t_context, kTsGBlendModeLegacyXor);
        TsGContextAddRectangle(t_context, {5, 5, 8, 8});
        TsGContextFill(t_context);
        TsGContextEnd(t_context);
        TsGContextRestore(t_context);

        bool t_valid = TsGContextIsValid(t_context) && t_image_made && t_region_made;
        TsGRegionDestroy(t_region);
        TsGImageRelease(t_image);
        TsGContextRelease(t_context);
        return t_valid;
    }
}

TEST(DrawingAllocationFailure, ContextsPathsPaintsAndLayers)
{
    std::vector<uint32_t> t_pixels(32 * 32);
    Sweep("drawing", true, [&]() { return DrawScene(t_pixels, false); });
    // A blur that cannot be made skips its effect; nothing leaks.
    Sweep("blurred effects", false, [&]() { return DrawScene(t_pixels, true); });
}

TEST(DrawingAllocationFailure, RegionsAndImages)
{
    Sweep("regions", true, []() {
        TsGRegionRef t_region = nullptr, t_copy = nullptr;
        if (!TsGRegionCreate(t_region))
            return false;
        bool t_ok = TsGRegionAddRect(t_region, {0, 0, 10, 10}) && TsGRegionAddRect(t_region, {5, 5, 10, 10}) &&
                    TsGRegionCopyWithTransform(t_region, TsGAffineTransformMakeRotation(30), t_copy);
        TsGRegionDestroy(t_copy);
        TsGRegionDestroy(t_region);
        return t_ok;
    });
    Sweep("images", true, []() {
        uint32_t t_pixels[4] = {0x80FF0000, 0, 0, 0};
        TsGRaster t_raster{kTsGRasterFormatUnpremultipliedARGB, 2, 2, 8, t_pixels};
        TsGImageRef t_image = nullptr;
        if (!TsGImageCreateWithRasterNoCopy(t_raster, t_image))
            return false;
        TsGImageRelease(t_image);
        return true;
    });
}

TEST(DrawingAllocationFailure, Text)
{
    // The measure cache falls back to measuring afresh when its key cannot
    // be made, so not every failure shows; none may leak or crash.
    ASSERT_TRUE(TsGraphicsInitialize());
    std::vector<uint32_t> t_pixels(64 * 24);
    Sweep("text", false, [&]() {
        TsGContextRef t_context = nullptr;
        if (!TsGContextCreateWithPixels(64, 24, 256, t_pixels.data(), true, t_context))
            return false;
        TsGFont t_font{};
        bool t_ok = TsGPlatformFontCreate("DejaVu Sans", false, false, 12, t_font.font);
        if (t_ok)
        {
            const char16_t t_text[] = u"Hi \u05E9\u05DC";
            TsGContextDrawPlatformText(t_context, t_text, 10, {2, 16}, t_font, false);
            t_ok = TsGContextIsValid(t_context);
            TsGPlatformFontRelease(t_font.font);
        }
        TsGContextRelease(t_context);
        return t_ok;
    });
}

#endif
