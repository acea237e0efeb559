// Clearing raster rectangles and applying alpha masks: bands, offsets past
// every edge, the rounding of the mask product, and rectangles from far away.

#include "rendering/raster.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Pixels
{
    Pixels(uint32_t p_width, uint32_t p_height, uint32_t p_fill) : words(size_t(p_width) * p_height, p_fill)
    {
        raster = TsGRaster{kTsGRasterFormatNone, p_width, p_height, p_width * 4, words.data()};
    }
    uint32_t at(uint32_t p_x, uint32_t p_y) const { return words[p_y * raster.width + p_x]; }
    std::vector<uint32_t> words;
    TsGRaster raster;
};
} // namespace

TEST(Raster, ClearRectClipsToTheRaster)
{
    Pixels t_pixels(4, 3, 0xFFFFFFFF);
    TsGRasterClearRect(t_pixels.raster, TsGIntegerRectangleMake(-2, 1, 4, 100));
    EXPECT_EQ(t_pixels.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(t_pixels.at(0, 1), 0u);
    EXPECT_EQ(t_pixels.at(1, 2), 0u);
    EXPECT_EQ(t_pixels.at(2, 1), 0xFFFFFFFFu);
    // Far outside, and sizes that wrap in 32 bits, clear nothing.
    TsGRasterClearRect(t_pixels.raster, TsGIntegerRectangleMake(INT32_MAX, 0, 0xFFFFFFFFu, 3));
    TsGRasterClearRect(t_pixels.raster, TsGIntegerRectangleMake(INT32_MIN, 0, 0x80000000u, 3));
    TsGRasterClearRect(t_pixels.raster, TsGIntegerRectangleMake(1, 0, 0, 3));
    EXPECT_EQ(t_pixels.at(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(t_pixels.at(1, 0), 0xFFFFFFFFu);
}

TEST(Raster, AlphaMaskScalesAndCutsOut)
{
    Pixels t_pixels(4, 4, 0xFFFFFFFF);
    uint8_t t_mask[4] = {128, 255, 0, 64};
    TsGRaster t_alpha{kTsGRasterFormatA8, 2, 2, 2, t_mask};
    TsGRasterApplyAlpha(t_pixels.raster, t_alpha, TsGIntegerPoint{1, 1});
    EXPECT_EQ(t_pixels.raster.format, kTsGRasterFormatARGB);
    // Opaque white under 128 becomes (128; 128, 128, 128).
    EXPECT_EQ(t_pixels.at(1, 1), 0x80808080u);
    EXPECT_EQ(t_pixels.at(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(t_pixels.at(1, 2), 0u);
    EXPECT_EQ(t_pixels.at(2, 2), 0x40404040u);
    for (uint32_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(t_pixels.at(i, 0), 0u);
        EXPECT_EQ(t_pixels.at(i, 3), 0u);
        EXPECT_EQ(t_pixels.at(0, i), 0u);
        EXPECT_EQ(t_pixels.at(3, i), 0u);
    }
}

TEST(Raster, AlphaMaskHangingOverTheEdges)
{
    // Placed at (-1, -1): the mask's second row and column land on (0, 0).
    Pixels t_pixels(3, 3, 0xFF204060);
    uint8_t t_mask[9] = {1, 2, 3, 4, 255, 6, 7, 8, 9};
    TsGRaster t_alpha{kTsGRasterFormatA8, 3, 3, 3, t_mask};
    TsGRasterApplyAlpha(t_pixels.raster, t_alpha, TsGIntegerPoint{-1, -1});
    EXPECT_EQ(t_pixels.at(0, 0), 0xFF204060u);
    EXPECT_EQ(t_pixels.at(1, 1), 0x09010203u); // 0x20·9/255 = 1.13, 0x40·9/255 = 2.26, 0x60·9/255 = 3.39
    EXPECT_EQ(t_pixels.at(2, 0), 0u);
    EXPECT_EQ(t_pixels.at(0, 2), 0u);

    // Wholly outside: every pixel is cleared and the raster is premultiplied.
    Pixels t_far(3, 3, 0xFFFFFFFF);
    TsGRasterApplyAlpha(t_far.raster, t_alpha, TsGIntegerPoint{INT32_MAX, 0});
    for (uint32_t t_word : t_far.words)
        EXPECT_EQ(t_word, 0u);
    EXPECT_EQ(t_far.raster.format, kTsGRasterFormatARGB);
}
