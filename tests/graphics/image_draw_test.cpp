// Image drawing: pixel-aligned draws are never resampled, scaled ones use
// the filter; parts, nine-part images, rasters, alpha-only images and device
// masks; the image sharing a context's pixels.

#include "graphics/graphics-private.h"

#include "context_support.h"

#include <cmath>

namespace
{
// A 10 × 10 image of two colours split down the middle.
TsGImageRef MakeHalves()
{
    static uint32_t s_pixels[100];
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            s_pixels[y * 10 + x] = x < 5 ? 0xFFFF0000 : 0xFF0000FF;
    TsGRaster t_raster{kTsGRasterFormatARGB, 10, 10, 40, s_pixels};
    TsGImageRef t_image = nullptr;
    EXPECT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    return t_image;
}

bool IsPure(uint32_t p_pixel)
{
    return p_pixel == 0xFFFF0000 || p_pixel == 0xFF0000FF;
}
} // namespace

using GraphicsImageDraw = DrawingTest;

TEST_F(GraphicsImageDraw, AlignedDrawsAreNotResampled)
{
    TsGImageRef t_image = MakeHalves();
    Make(32, 32);
    TsGContextDrawImage(context, t_image, {5, 5, 10, 10}, kTsGImageFilterHigh);
    EXPECT_EQ(At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(At(9, 9), 0xFFFF0000u);
    EXPECT_EQ(At(10, 9), 0xFF0000FFu);
    EXPECT_EQ(At(15, 9), 0u);

    // A fractional translation is still a translation: every pixel is one
    // of the image's own.
    Make(32, 32);
    TsGContextDrawImage(context, t_image, {5.5f, 5, 10, 10}, kTsGImageFilterHigh);
    for (uint32_t x = 0; x < 32; x++)
        EXPECT_TRUE(At(x, 8) == 0 || IsPure(At(x, 8))) << x;

    // Doubled, the high filter blends across the seam.
    Make(32, 32);
    TsGContextDrawImage(context, t_image, {0, 0, 20, 20}, kTsGImageFilterHigh);
    bool t_blended = false;
    for (uint32_t x = 0; x < 20; x++)
        t_blended = t_blended || !IsPure(At(x, 10));
    EXPECT_TRUE(t_blended);
    // With no filter it stays pixel for pixel.
    Make(32, 32);
    TsGContextDrawImage(context, t_image, {0, 0, 20, 20}, kTsGImageFilterNone);
    for (uint32_t x = 0; x < 20; x++)
        EXPECT_TRUE(IsPure(At(x, 10))) << x;
    TsGImageRelease(t_image);
}

TEST_F(GraphicsImageDraw, OpacityPartsAndInvalidImages)
{
    TsGImageRef t_image = MakeHalves();
    TsGContextSetOpacity(context, 0.5f);
    TsGContextDrawRectOfImage(context, t_image, {5, 0, 5, 10}, {0, 0, 5, 10}, kTsGImageFilterNone);
    EXPECT_EQ(At(0, 0), 0x7F00007Fu);
    EXPECT_EQ(At(5, 0), 0u);

    TsGContextDrawImage(context, nullptr, {0, 0, 10, 10}, kTsGImageFilterNone);
    EXPECT_TRUE(TsGContextIsValid(context));
    TsGContextRestore(context);
    EXPECT_FALSE(TsGContextIsValid(context));
    Make(16, 16);
    TsGContextRestore(context);
    TsGContextDrawImage(context, t_image, {0, 0, 10, 10}, kTsGImageFilterNone);
    EXPECT_EQ(CountCovered(), 0);
    TsGImageRelease(t_image);
}

TEST_F(GraphicsImageDraw, NinePartKeepsCornersAndStretchesEdges)
{
    // A 3 × 3 image, every pixel its own colour.
    uint32_t t_pixels[9];
    for (int i = 0; i < 9; i++)
        t_pixels[i] = 0xFF000000 | uint32_t(i + 1);
    TsGRaster t_raster{kTsGRasterFormatARGB, 3, 3, 12, t_pixels};
    TsGImageRef t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    TsGContextDrawImageWithCenter(context, t_image, {1, 1, 1, 1}, {0, 0, 12, 8}, kTsGImageFilterNone);
    EXPECT_EQ(At(0, 0), 0xFF000001u);
    EXPECT_EQ(At(11, 0), 0xFF000003u);
    EXPECT_EQ(At(0, 7), 0xFF000007u);
    EXPECT_EQ(At(11, 7), 0xFF000009u);
    EXPECT_EQ(At(5, 0), 0xFF000002u);
    EXPECT_EQ(At(0, 4), 0xFF000004u);
    EXPECT_EQ(At(6, 4), 0xFF000005u);
    EXPECT_EQ(At(12, 0), 0u);
    TsGImageRelease(t_image);
}

TEST_F(GraphicsImageDraw, AlphaRastersTakeTheFillPaint)
{
    uint8_t t_alpha[8] = {255, 128, 0, 255, 255, 255, 255, 255};
    TsGRaster t_raster{kTsGRasterFormatA8, 4, 2, 4, t_alpha};
    TsGContextSetFillRGBAColor(context, 0, 1, 0, 1);
    TsGContextDrawPixels(context, t_raster, {0, 0, 4, 2}, kTsGImageFilterNone);
    EXPECT_EQ(At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(1, 0), 0x80008000u);
    EXPECT_EQ(At(2, 0), 0u);
    EXPECT_TRUE(TsGContextIsValid(context));

    // A raster that cannot be read invalidates the context.
    TsGRaster t_bad{kTsGRasterFormatARGB, 4, 2, 2, t_alpha};
    TsGContextDrawPixels(context, t_bad, {0, 0, 4, 2}, kTsGImageFilterNone);
    EXPECT_FALSE(TsGContextIsValid(context));
}

TEST_F(GraphicsImageDraw, DeviceMasksIgnoreTheTransform)
{
    // One-bit rows are a width of bytes apart: row 1 of a ten-pixel mask
    // starts at byte 10, its bits in the first two bytes.
    void *t_data;
    ASSERT_TRUE(TsMemoryNew(20, t_data));
    uint8_t *t_bits = static_cast<uint8_t *>(t_data);
    t_bits[0] = 0x80;  // row 0, pixel 0
    t_bits[3] = 0xFF;  // row 0, past its bits: nothing
    t_bits[11] = 0x40; // row 1, pixel 9
    TsGMaskRef t_mask;
    ASSERT_TRUE(TsGMaskCreateWithInfoAndRelease({kTsGDeviceMaskFormat1Bit, 2, 3, 10, 2, t_data}, t_mask));
    TsGContextScaleCTM(context, 3, 3);
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    TsGContextDrawDeviceMask(context, t_mask, 1, 1);
    EXPECT_EQ(CountCovered(), 2);
    EXPECT_EQ(At(3, 4), 0xFFFF0000u);
    EXPECT_EQ(At(12, 5), 0xFFFF0000u);
    TsGMaskRelease(t_mask);
}

TEST_F(GraphicsImageDraw, CopyImageSharesThePixels)
{
    TsGImageRef t_image;
    ASSERT_TRUE(TsGContextCopyImage(context, t_image));
    uint32_t t_pixel = 1;
    ASSERT_TRUE(TsGImageGetPixel(t_image, 2, 2, t_pixel));
    EXPECT_EQ(t_pixel, 0u);
    FillRect({0, 0, 4, 4});
    ASSERT_TRUE(TsGImageGetPixel(t_image, 2, 2, t_pixel));
    EXPECT_EQ(t_pixel, 0xFF000000u);
    TsGImageRelease(t_image);
}

TEST_F(GraphicsImageDraw, MirroredEmptyAndHugeDestinations)
{
    TsGImageRef t_image = MakeHalves();
    // A mirrored destination draws the image mirrored.
    TsGContextDrawImage(context, t_image, {10, 0, -10, 10}, kTsGImageFilterNone);
    EXPECT_EQ(At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(At(9, 0), 0xFFFF0000u);
    EXPECT_TRUE(TsGContextIsValid(context));

    struct Case
    {
        TsGRectangle destination;
        const char *what;
    } t_cases[] = {
        {{0, 0, 0, 10}, "zero width"},
        {{0, 0, 10, 0}, "zero height"},
        {{NAN, 0, 10, 10}, "not a number"},
        {{0, 0, INFINITY, 10}, "infinite"},
        {{-1e9f, -1e9f, 2e9f, 2e9f}, "huge"}, // last: checked below
    };
    for (const Case &c : t_cases)
    {
        Make(16, 16);
        TsGContextDrawImage(context, t_image, c.destination, kTsGImageFilterHigh);
        TsGContextDrawImageWithCenter(context, t_image, {2, 2, 6, 6}, c.destination, kTsGImageFilterLow);
        TsGContextDrawRectOfImage(context, t_image, {-5, -5, 100, 100}, c.destination, kTsGImageFilterNone);
        EXPECT_TRUE(TsGContextIsValid(context)) << c.what;
    }
    // A huge destination covers the context with the image's pixels.
    EXPECT_NE(At(8, 8), 0u);

    // Nine parts into a destination smaller than the corners shrink them together.
    Make(16, 16);
    TsGContextDrawImageWithCenter(context, t_image, {4, 4, 2, 2}, {0, 0, 4, 4}, kTsGImageFilterNone);
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(3, 3), 0xFF0000FFu);
    EXPECT_EQ(At(4, 4), 0u);
    TsGImageRelease(t_image);
}
