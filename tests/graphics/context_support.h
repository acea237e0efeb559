// A small fixture for drawing tests: a context over a cleared pixel buffer
// the test can read back.

#ifndef TS_TESTS_GRAPHICS_CONTEXT_SUPPORT_H
#define TS_TESTS_GRAPHICS_CONTEXT_SUPPORT_H

#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class DrawingTest : public ::testing::Test
{
protected:
    void Make(uint32_t p_width, uint32_t p_height, uint32_t p_fill = 0)
    {
        TsGContextRelease(context);
        width = p_width;
        height = p_height;
        pixels.assign(size_t(width) * height, p_fill);
        ASSERT_TRUE(TsGContextCreateWithPixels(width, height, width * 4, pixels.data(), true, context));
    }
    void SetUp() override
    {
        ASSERT_TRUE(TsGBlendModesInitialize());
        Make(16, 16);
    }
    // The blend-mode table goes too, so that no test meets another's.
    void TearDown() override
    {
        TsGContextRelease(context);
        context = nullptr;
        TsGBlendModesFinalize();
    }

    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
    uint32_t Alpha(uint32_t x, uint32_t y) const { return At(x, y) >> 24; }
    int CountCovered() const
    {
        int n = 0;
        for (uint32_t p : pixels)
            n += p != 0;
        return n;
    }
    void FillRect(const TsGRectangle &r)
    {
        TsGContextAddRectangle(context, r);
        TsGContextFill(context);
    }

    TsGContextRef context = nullptr;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

#endif
