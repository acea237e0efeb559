// The ink pixel operations on hand-worked pixels: raster, arithmetic,
// compositing and separable blend cases, with and without destination alpha.
#include "graphics/graphics-pixels.h"

#include <gtest/gtest.h>

namespace
{

// (alpha; channel 2, channel 1, channel 0)
constexpr uint32_t P(uint32_t a, uint32_t c2, uint32_t c1, uint32_t c0)
{
    return (a << 24) | (c2 << 16) | (c1 << 8) | c0;
}

struct Case
{
    int32_t operation;
    uint32_t dst, src, expected;
};

TEST(InkCombiners, HandWorkedPixels)
{
    const Case k_cases[] = {
        {kTsGPixelOperationSrcXor, P(255, 255, 0, 0), P(255, 0, 255, 0), P(255, 255, 255, 0)},
        {kTsGPixelOperationClear, P(255, 255, 0, 0), P(255, 0, 255, 0), P(255, 0, 0, 0)},
        {kTsGPixelOperationSet, P(255, 255, 0, 0), P(255, 0, 255, 0), P(255, 255, 255, 255)},
        // The grey source straightens to white.
        {kTsGPixelOperationSrcAnd, P(255, 0, 255, 0), P(128, 128, 128, 128), P(255, 0, 255, 0)},
        {kTsGPixelOperationBlend, P(255, 0, 0, 0), P(255, 255, 255, 255), P(255, 127, 127, 127)},
        {kTsGPixelOperationAddPin, P(255, 128, 128, 128), P(255, 128, 128, 128), P(255, 255, 255, 255)},
        {kTsGPixelOperationAddOver, P(255, 128, 128, 128), P(255, 128, 128, 128), P(255, 0, 0, 0)},
        // No borrow passes between channels.
        {kTsGPixelOperationSubOver, P(255, 16, 32, 48), P(255, 32, 16, 16), P(255, 16, 240, 224)},
        {kTsGPixelOperationSubPin, P(255, 16, 32, 48), P(255, 32, 16, 16), P(255, 16, 0, 0)},
        {kTsGPixelOperationTransparent, P(255, 128, 128, 128), P(255, 0, 0, 0), P(255, 0, 0, 0)},
        {kTsGPixelOperationTransparent, P(255, 128, 128, 128), P(128, 0, 0, 0), P(255, 128, 128, 128)},
        {kTsGPixelOperationBlendSrcOver, P(128, 64, 32, 16), P(128, 128, 128, 128), P(192, 160, 144, 136)},
        {kTsGPixelOperationSrcCopy, P(128, 64, 32, 16), P(128, 128, 128, 128), P(192, 160, 144, 136)},
        {kTsGPixelOperationBlendMultiply, P(255, 128, 128, 128), P(255, 128, 128, 128), P(255, 64, 64, 64)},
        {kTsGPixelOperationBlendScreen, P(255, 128, 128, 128), P(255, 128, 128, 128), P(255, 192, 192, 192)},
        {kTsGPixelOperationBlendPlus, P(255, 192, 192, 192), P(128, 128, 128, 128), P(255, 255, 255, 255)},
        {kTsGPixelOperationBlendDifference, P(255, 255, 255, 255), P(255, 128, 128, 128), P(255, 127, 127, 127)},
        {kTsGPixelOperationBlendClear, P(255, 1, 2, 3), P(255, 4, 5, 6), 0},
        // Dodge with the source at full strength and burn with a black
        // source take their first cases without dividing.
        {kTsGPixelOperationBlendDodge, P(255, 10, 20, 30), P(255, 255, 255, 255), P(255, 255, 255, 255)},
        {kTsGPixelOperationBlendBurn, P(255, 10, 20, 30), P(255, 0, 0, 0), P(255, 0, 0, 0)},
    };
    for (const Case &c : k_cases)
        EXPECT_EQ(TsGPixelCombine(c.operation, c.dst, c.src), c.expected) << "operation " << c.operation;
}

TEST(InkCombiners, TransparentSourceOrDestinationPassThrough)
{
    uint32_t t_dst = P(200, 100, 50, 25), t_src = P(180, 10, 170, 90);
    for (int32_t t_op = 0; t_op <= 23; t_op++)
    {
        if (t_op == 3)
            continue;
        EXPECT_EQ(TsGPixelCombine(t_op, t_dst, 0), t_dst) << t_op;
        EXPECT_EQ(TsGPixelCombine(t_op, P(0, 0, 0, 0), t_src), t_src) << t_op;
    }
}

// Opaque over opaque, a raster operation is the plain bitwise result.
TEST(InkCombiners, OpaqueRasterIsBitwise)
{
    uint32_t s = 0x5a, t = 0xc3;
    uint32_t k_expected[16] = {0, s & t, s & ~t & 0xff, 0, ~s & t & 0xff, t, s ^ t, s | t, ~(s | t) & 0xff,
                               ~(s ^ t) & 0xff, ~t & 0xff, (s | ~t) & 0xff, ~s & 0xff, (~s | t) & 0xff, ~(s & t) & 0xff, 255};
    for (int32_t t_op = 0; t_op < 16; t_op++)
    {
        if (t_op == 3)
            continue;
        uint32_t r = TsGPixelCombine(t_op, P(255, t, t, t), P(255, s, s, s));
        EXPECT_EQ(r, P(255, k_expected[t_op], k_expected[t_op], k_expected[t_op])) << t_op;
        EXPECT_EQ(TsGPixelCombineNoDestinationAlpha(t_op, P(255, t, t, t), P(255, s, s, s)), r) << t_op;
    }
}

TEST(InkCombiners, NoDestinationAlphaVariant)
{
    // A separable blend writes 0 into the alpha byte.
    for (int32_t t_op = 39; t_op <= 47; t_op++)
        EXPECT_EQ(TsGPixelCombineNoDestinationAlpha(t_op, P(255, 90, 60, 30), P(200, 100, 150, 20)) >> 24, 0u) << t_op;
    // A raster operation over an opaque destination keeps it opaque.
    EXPECT_EQ(TsGPixelCombineNoDestinationAlpha(kTsGPixelOperationSrcXor, P(255, 90, 60, 30), P(100, 50, 60, 70)) >> 24, 255u);
    // blendDst returns the destination word as it is, alpha byte included.
    EXPECT_EQ(TsGPixelCombineNoDestinationAlpha(kTsGPixelOperationBlendDst, P(17, 90, 60, 30), P(100, 50, 60, 70)), P(17, 90, 60, 30));
    // The destination's channels enter unstraightened: d255(127 * 40 + 128 * 255).
    EXPECT_EQ(TsGPixelCombineNoDestinationAlpha(kTsGPixelOperationSet, P(255, 40, 40, 40), P(128, 0, 0, 0)), P(255, 148, 148, 148));
}

// Soft light's second case would go below 0 for a bright source over a
// dark destination; the channel stays at 0 instead of wrapping.
TEST(InkCombiners, SoftLightDarkDestinationClampsAtZero)
{
    uint32_t r = TsGPixelCombine(kTsGPixelOperationBlendSoftLight, P(255, 1, 1, 1), P(255, 255, 255, 255));
    EXPECT_EQ(r, P(255, 0, 0, 0));
}

TEST(InkCombiners, CombinerTable)
{
    EXPECT_EQ(TsGPixelCombinerGet(-1), nullptr);
    EXPECT_EQ(TsGPixelCombinerGet(48), nullptr);
    EXPECT_EQ(TsGPixelCombinerGet(3)(P(128, 64, 32, 16), P(128, 128, 128, 128)), P(192, 160, 144, 136));
    // An operation outside the table composites source-over.
    EXPECT_EQ(TsGPixelCombine(99, P(128, 64, 32, 16), P(128, 128, 128, 128)), P(192, 160, 144, 136));
}

} // namespace
