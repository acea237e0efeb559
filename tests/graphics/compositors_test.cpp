// Row compositors: opacity, strides, the ink tables and the source-over
// fast paths.
#include "graphics/graphics-pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

// Checks the row compositors of the two ink tables against results worked out in the test itself,
// word for word. P packs a pixel with alpha in the top byte, d255 supplies the rounded division
// the expected values need, and Block makes repeatable source and destination pixels from a seed.
// A test hands a compositor the destination, the source, their strides in bytes, a size and an
// opacity, then compares what is left in the destination. Two tests go through all 50 inks; the
// others pin chosen inks or functions to exact bytes.
constexpr uint32_t P(uint32_t a, uint32_t c2, uint32_t c1, uint32_t c0)
{
    return (a << 24) | (c2 << 16) | (c1 << 8) | c0;
}

// Divides a product of two bytes by 255, rounded to nearest, without a division. For 127 * 200 =
// 25400 the inner sum is 25528, whose high part 99 is added back, and 25627 >> 8 gives 100, the
// rounding of 99.6.
uint32_t d255(uint32_t t)
{
    return (t + 128 + ((t + 128) >> 8)) >> 8;
}

// Wide enough for the four-pixel steps and a remainder.
constexpr uint32_t kWidth = 37, kHeight = 3, kStride = kWidth * 4;

struct Block
{
    std::vector<uint32_t> src, dst;
    // Premultiplied sources over opaque destinations, or with [p_any]
    // arbitrary words on both sides (the operations accept any word).
    explicit Block(uint32_t p_seed, size_t p_count = kWidth * kHeight, bool p_any = false)
    {
        std::mt19937 t_rng(p_seed);
        for (size_t i = 0; i < p_count; i++)
        {
            uint32_t a = t_rng() % 256, p = a << 24;
            // No colour channel may exceed alpha in a premultiplied word, hence the modulus a + 1.
            // With alpha 0 the whole word becomes 0.
            for (int c = 0; c < 3; c++)
                p |= (a ? t_rng() % (a + 1) : 0) << (8 * c);
            src.push_back(p_any ? (uint32_t)t_rng() : p);
            dst.push_back(p_any ? (uint32_t)t_rng() : P(255, t_rng() & 0xff, t_rng() & 0xff, t_rng() & 0xff));
        }
    }
};

TEST(Compositors, OpacityZeroTouchesNothing)
{
    // The ink number doubles as the seed, so a failure reported for an ink can be repeated with
    // the same pixels.
    for (int t_ink = 0; t_ink < 50; t_ink++)
        for (const TsGSurfaceCombiner *t_table : {s_surface_combiners, s_surface_combiners_nda})
        {
            Block t_block(t_ink);
            std::vector<uint32_t> t_before = t_block.dst;
            t_table[t_ink](t_block.dst.data(), kStride, t_block.src.data(), kStride, kWidth, kHeight, 0);
            EXPECT_EQ(t_block.dst, t_before) << "ink " << t_ink;
        }
}

// Every generic entry at opacity 255 is its pixel operation, and below 255
// the mix of that result with the old pixel.
TEST(Compositors, TablesFollowTheInkOperations)
{
    // Maps a table index to the operation number the pixel functions take. Inks 16 and 17 are
    // aliases of operations 2 and 1, so later inks sit two places further on: ink 18 is operation
    // 16 and ink 49 is operation 47.
    auto operation_of = [](int p_ink) { return p_ink == 16 ? 2 : p_ink == 17 ? 1 : p_ink < 16 ? p_ink : p_ink - 2; };
    for (int t_ink = 0; t_ink < 50; t_ink++)
    {
        // These two entries hold the source-over function, which skips zero source words and
        // scales the source before blending, so the plain mix below does not describe it. The
        // pointer checks after the loop and SourceOverFastPath cover them.
        if (t_ink == 3 || t_ink == 29)
            continue;
        for (bool t_da : {true, false})
            for (uint32_t t_opacity : {255u, 77u})
            for (bool t_any : {false, true})
            {
                Block t_block(100 + t_ink, kWidth * kHeight, t_any);
                std::vector<uint32_t> t_expected = t_block.dst;
                for (size_t i = 0; i < t_expected.size(); i++)
                {
                    uint32_t d = t_block.dst[i], s = t_block.src[i];
                    uint32_t r = t_da ? TsGPixelCombine(operation_of(t_ink), d, s) : TsGPixelCombineNoDestinationAlpha(operation_of(t_ink), d, s);
                    if (t_opacity != 255)
                    {
                        uint32_t m = 0;
                        for (int c = 0; c < 4; c++)
                            m |= d255(((r >> (8 * c)) & 0xff) * t_opacity + ((d >> (8 * c)) & 0xff) * (255 - t_opacity)) << (8 * c);
                        r = m;
                    }
                    t_expected[i] = r;
                }
                (t_da ? s_surface_combiners : s_surface_combiners_nda)[t_ink](t_block.dst.data(), kStride, t_block.src.data(), kStride, kWidth, kHeight, (uint8_t)t_opacity);
                EXPECT_EQ(t_block.dst, t_expected) << "ink " << t_ink << " opacity " << t_opacity << (t_da ? "" : " nda");
            }
    }
    EXPECT_EQ(s_surface_combiners[3], &surface_combine_blendSrcOver);
    EXPECT_EQ(s_surface_combiners_nda[29], &surface_combine_blendSrcOver);
}

TEST(Compositors, BlendClear)
{
    uint32_t t_dst[2] = {P(200, 100, 50, 25), P(255, 255, 255, 255)};
    const uint32_t t_src[2] = {P(255, 1, 2, 3), 0};
    s_surface_combiners[26](t_dst, 8, t_src, 8, 2, 1, 255);
    EXPECT_EQ(t_dst[0], 0u);
    EXPECT_EQ(t_dst[1], 0u);
    uint32_t t_half[1] = {P(200, 100, 50, 25)};
    // At opacity 128 the cleared result weighs nothing, so each channel, alpha included, keeps
    // 127/255 of itself: 200, 100, 50, 25 become 100, 50, 25, 12.
    s_surface_combiners[26](t_half, 4, t_src, 4, 1, 1, 128);
    EXPECT_EQ(t_half[0], P(d255(127 * 200), d255(127 * 100), d255(127 * 50), d255(127 * 25)));
}

TEST(Compositors, SourceOverFastPath)
{
    for (bool t_any : {false, true})
    for (uint32_t t_opacity : {255u, 128u})
    {
        Block t_block(7, kWidth * kHeight, t_any);
        // One clear word among drawn ones, then a full group of four from index 8, so that both a
        // mixed and a wholly clear four-pixel step occur in the first row.
        t_block.src[3] = 0;
        for (int i = 8; i < 12; i++)
            t_block.src[i] = 0;
        std::vector<uint32_t> t_dst = t_block.dst, t_expected = t_block.dst;
        for (size_t i = 0; i < t_expected.size(); i++)
        {
            uint32_t s = t_block.src[i];
            if (s == 0)
                continue;
            // Opacity scales the source first, and the destination is then weighted by the
            // complement of the scaled alpha. A source alpha of 255 at opacity 128 becomes 128,
            // which leaves the destination a weight of 127.
            uint32_t t_scaled = 0;
            for (int c = 0; c < 4; c++)
                t_scaled |= (t_opacity == 255 ? (s >> (8 * c)) & 0xff : d255(((s >> (8 * c)) & 0xff) * t_opacity)) << (8 * c);
            uint32_t d = t_expected[i], r = 0;
            // With arbitrary words a channel sum can pass 255. It wraps within its own byte, as
            // 200 + 100 gives 44, and must not carry into the next channel.
            for (int c = 0; c < 4; c++)
                r |= ((((t_scaled >> (8 * c)) & 0xff) + d255(((d >> (8 * c)) & 0xff) * (255 - (t_scaled >> 24)))) & 0xff) << (8 * c);
            t_expected[i] = r;
        }
        std::vector<uint32_t> t_other = t_dst;
        s_surface_combiners_nda[3](t_dst.data(), kStride, t_block.src.data(), kStride, kWidth, kHeight, (uint8_t)t_opacity);
        s_surface_combiners[29](t_other.data(), kStride, t_block.src.data(), kStride, kWidth, kHeight, (uint8_t)t_opacity);
        EXPECT_EQ(t_dst, t_expected) << t_opacity;
        EXPECT_EQ(t_other, t_expected) << t_opacity;
    }
    // A zero source word leaves even a clear destination pixel alone.
    uint32_t t_dst[1] = {0x00123456};
    const uint32_t t_src[1] = {0};
    surface_combine_blendSrcOver(t_dst, 4, t_src, 4, 1, 1, 255);
    EXPECT_EQ(t_dst[0], 0x00123456u);
}

// A block whose source row is its own destination row shifted by one pixel
// composites one pixel at a time, left to right.
TEST(Compositors, OverlappingRowsGoPixelByPixel)
{
    for (int t_ink : {29, 38, 37})
    {
        std::vector<uint32_t> t_row(9), t_expected;
        for (uint32_t i = 0; i < 9; i++)
            t_row[i] = P(100 + i * 10, 50 + i, 40 + i, 30 + i);
        t_expected = t_row;
        // Each step reads the pixel the step before has just written. A compositor that loaded
        // four source pixels ahead would blend stale ones and fail here.
        for (uint32_t x = 0; x < 8; x++)
            t_expected[x + 1] = t_ink == 29 ? TsGPixelCombine(27, t_expected[x + 1], t_expected[x]) : TsGPixelCombine(t_ink - 2, t_expected[x + 1], t_expected[x]);
        // The destination starts one pixel into the row, so eight pixels are written and the first
        // of the nine is only read.
        s_surface_combiners[t_ink](t_row.data() + 1, 32, t_row.data(), 32, 8, 1, 255);
        EXPECT_EQ(t_row, t_expected) << t_ink;
    }
}

TEST(Compositors, StridesWalkRowsOnly)
{
    // Rows of 3 pixels inside rows of 5: the two spare pixels stay as they are.
    std::vector<uint32_t> t_dst(5 * 2, P(255, 9, 9, 9));
    const uint32_t t_src[6] = {P(255, 1, 1, 1), P(255, 2, 2, 2), P(255, 3, 3, 3), P(255, 4, 4, 4), P(255, 5, 5, 5), P(255, 6, 6, 6)};
    // The strides are bytes: 20 steps over five destination pixels and 12 over three source
    // pixels. The second source row must therefore land at index 5, not 3.
    s_surface_combiners[27](t_dst.data(), 20, t_src, 12, 3, 2, 255);
    EXPECT_EQ(t_dst[2], P(255, 3, 3, 3));
    EXPECT_EQ(t_dst[3], P(255, 9, 9, 9));
    EXPECT_EQ(t_dst[4], P(255, 9, 9, 9));
    EXPECT_EQ(t_dst[5], P(255, 4, 4, 4));
    // A negative destination stride walks upwards.
    std::vector<uint32_t> t_up(3 * 2, 0);
    // The pointer names the row drawn first, here the lower one at index 3. The stride of -12 then
    // takes the second source row to index 0.
    s_surface_combiners[27](t_up.data() + 3, -12, t_src, 12, 3, 2, 255);
    EXPECT_EQ(t_up[3], P(255, 1, 1, 1));
    EXPECT_EQ(t_up[0], P(255, 4, 4, 4));
    // Width or height 0 changes nothing.
    s_surface_combiners[26](t_up.data(), 12, t_src, 12, 0, 2, 255);
    s_surface_combiners[26](t_up.data(), 12, t_src, 12, 3, 0, 255);
    EXPECT_EQ(t_up[0], P(255, 4, 4, 4));
}

TEST(Compositors, SeparableBlendWithoutDestinationAlpha)
{
    for (int t_ink = 41; t_ink <= 49; t_ink++)
    {
        uint32_t t_dst[1] = {P(255, 90, 60, 30)};
        const uint32_t t_src[1] = {P(200, 100, 150, 20)};
        s_surface_combiners_nda[t_ink](t_dst, 4, t_src, 4, 1, 1, 255);
        // These inks leave alpha 0 in the table without destination alpha, even over an opaque
        // pixel.
        EXPECT_EQ(t_dst[0] >> 24, 0u) << t_ink;
        uint32_t t_mixed[1] = {P(255, 90, 60, 30)};
        s_surface_combiners_nda[t_ink](t_mixed, 4, t_src, 4, 1, 1, 100);
        // The mix applies to the alpha byte too: old alpha 255 at weight 155 plus new alpha 0 at
        // weight 100 gives 155.
        EXPECT_EQ(t_mixed[0] >> 24, d255(155 * 255)) << t_ink;
    }
}

TEST(Compositors, StraightColourSourceOver)
{
    uint32_t t_dst[2] = {P(255, 0, 0, 0), P(255, 10, 20, 30)};
    const uint32_t t_src[2] = {P(128, 255, 0, 0), P(0, 255, 255, 255)};
    surface_combine_blendSrcOver_masked(t_dst, 8, t_src, 8, 2, 1, 255);
    // The source colour is not premultiplied, so red 255 at alpha 128 contributes 128, and alpha
    // is 128 + 127 = 255. The second source pixel is white at alpha 0 and must add nothing.
    EXPECT_EQ(t_dst[0], P(255, 128, 0, 0));
    EXPECT_EQ(t_dst[1], P(255, 10, 20, 30));
}

TEST(Compositors, OpaqueSourceCopy)
{
    uint32_t t_dst[1] = {P(100, 10, 20, 30)};
    const uint32_t t_src[1] = {P(7, 200, 100, 50)};
    surface_combine_blendSrcOver_solid(t_dst, 4, t_src, 4, 1, 1, 255);
    // The source alpha of 7 is ignored and the pixel counts as opaque.
    EXPECT_EQ(t_dst[0], P(255, 200, 100, 50));
    uint32_t t_half[1] = {P(100, 10, 20, 30)};
    surface_combine_blendSrcOver_solid(t_half, 4, t_src, 4, 1, 1, 128);
    // Here each product is rounded before the sum. Alpha is 50 + 128 = 178 and the top colour
    // channel 5 + 100 = 105.
    EXPECT_EQ(t_half[0], P(d255(127 * 100) + 128, d255(127 * 10) + d255(128 * 200), d255(127 * 20) + d255(128 * 100), d255(127 * 30) + d255(128 * 50)));
}

} // namespace
