// Allocation failure, swept over the pixel half of the graphics library:
// each piece of work runs once to count its allocations, then once for each
// of them with that allocation failing. Every run must answer cleanly and
// leave no block behind.
#include "graphics/graphics.h"

#include "foundation/foundation.h"
#include "tests/support/allocation_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

#if TS_ALLOCATION_FAILURES

void Sweep(const char *p_what, const std::function<bool()> &p_work)
{
    ts_test::SweepAllocationFailures(p_what, true, p_work);
}

TEST(PixelsAllocationFailure, BlendModeTable)
{
    Sweep("blend modes", []() {
        bool t_ok = TsGBlendModesInitialize();
        TsGTransferMode t_mode;
        // Without a table every mode draws source-over.
        if (!t_ok && TsGBlendModeToTransferMode(kTsGBlendModeScreen, t_mode))
            return true;
        TsGBlendModesFinalize();
        return t_ok;
    });
}

TEST(PixelsAllocationFailure, BlurAndSpread)
{
    std::vector<uint8_t> t_bytes(6 * 5, 0);
    for (size_t i = 0; i < t_bytes.size(); i += 4)
        t_bytes[i] = 255;
    TsGBlurMask t_mask = {t_bytes.data(), 3, 4, 9, 9, 6};
    Sweep("blur", [&]() {
        TsGBlurMask t_out;
        if (!TsGBlurBox(t_mask, 4.5f, 3, 0.5f, 0.5f, t_out))
        {
            EXPECT_EQ(t_out.image, nullptr);
            return false;
        }
        TsMemoryDeallocate(t_out.image);
        return true;
    });
}

TEST(PixelsAllocationFailure, GradientShading)
{
    for (uint32_t t_filter : {0u, 2u})
        Sweep(t_filter == 0 ? "plain gradient" : "2x2 gradient", [&]() {
            const float k_stops[3] = {0, 0.5f, 1};
            const uint32_t k_colours[3] = {0xffff0000, 0x8000ff00, 0xff0000ff};
            TsGGradientRef t_gradient;
            if (!TsGGradientCreate(kTsGGradientFunctionRadial, k_stops, k_colours, 3, true, false, 2, TsGAffineTransform{40, 0, 0, 40, 10, 10},
                                   (TsGImageFilter)t_filter, t_gradient))
                return false;
            std::vector<uint32_t> t_pixels(20 * 4);
            bool t_ok = TsGGradientShadePixels(t_gradient, TsGAffineTransform{1, 0, 0, 1, 2, 3}, 0, 0, 20, 4, t_pixels.data(), 80);
            TsGGradientRelease(t_gradient);
            return t_ok;
        });
}

#endif

} // namespace
