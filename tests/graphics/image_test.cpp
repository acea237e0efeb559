// Rasters and images: premultiplication checked against pixels written by an
// independent script (and against libpng's decode of its PNG through Cairo),
// the three ownership modes, pixel queries and malformed rasters.

#include "graphics/graphics.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Releases the image at the end of the scope, also when an ASSERT returns early. Declare it after
// any buffer the image refers to, because locals are destroyed in reverse order and the image then
// goes first.
struct ImageGuard
{
    TsGImageRef image = nullptr;
    ~ImageGuard() { TsGImageRelease(image); }
};
} // namespace

TEST(GraphicsImage, PremultiplicationMatchesIndependentData)
{
    std::vector<uint32_t> t_input, t_expected;
    FILE *t_file = fopen(TS_TEST_DATA_DIR "/graphics/premultiply.tsv", "r");
    ASSERT_NE(t_file, nullptr);
    unsigned t_word, t_pre;
    // Reading stops at the end of the file or at the first line that does not give two hexadecimal
    // words, so a damaged file just yields fewer pairs.
    while (fscanf(t_file, "%x\t%x\n", &t_word, &t_pre) == 2)
    {
        t_input.push_back(t_word);
        t_expected.push_back(t_pre);
    }
    fclose(t_file);
    // Guards against a truncated file, with which the loops below would pass after checking little
    // or nothing.
    ASSERT_GT(t_input.size(), 2000u);

    for (size_t i = 0; i < t_input.size(); i++)
        ASSERT_EQ(TsGPixelPremultiply(t_input[i]), t_expected[i]) << std::hex << t_input[i];

    // Imported as an unpremultiplied raster, the pixels come out the same.
    TsGRaster t_raster{kTsGRasterFormatUnpremultipliedARGB, 16, uint32_t(t_input.size() / 16), 64, t_input.data()};
    // The words are laid out 16 to a row, 64 bytes each. Their number has to be a multiple of 16:
    // the height is rounded down, so a leftover word would lie below the last row and GetPixel
    // would refuse it.
    ImageGuard t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image.image));

    // libpng, through Cairo's PNG reader, premultiplies the script's PNG of
    // the same pixels to the same words.
    cairo_surface_t *t_png = cairo_image_surface_create_from_png(TS_TEST_DATA_DIR "/graphics/premultiply.png");
    ASSERT_EQ(cairo_surface_status(t_png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(t_png), 16);
    const uint8_t *t_png_data = cairo_image_surface_get_data(t_png);
    // Rows in Cairo's surface are stepped by its own stride, which need not equal the 64 bytes of
    // the raster above.
    int t_png_stride = cairo_image_surface_get_stride(t_png);
    for (size_t i = 0; i < t_input.size(); i++)
    {
        uint32_t t_png_pixel, t_pixel;
        // Word i sits at column i % 16 and row i / 16, so word 35 is at column 3, row 2.
        memcpy(&t_png_pixel, t_png_data + (i / 16) * t_png_stride + (i % 16) * 4, 4);
        ASSERT_TRUE(TsGImageGetPixel(t_image.image, uint32_t(i % 16), uint32_t(i / 16), t_pixel));
        ASSERT_EQ(t_pixel, t_png_pixel) << i;
    }
    cairo_surface_destroy(t_png);
}

TEST(GraphicsImage, OwnershipModes)
{
    uint32_t t_pixels[4] = {0x80FF0000, 0x00123456, 0xFF102030, 0xFE000000};
    TsGRaster t_unpremultiplied{kTsGRasterFormatUnpremultipliedARGB, 2, 2, 8, t_pixels};

    // An unpremultiplied raster is copied even when a reference is asked for.
    ImageGuard t_copied;
    ASSERT_TRUE(TsGImageCreateWithRasterNoCopy(t_unpremultiplied, t_copied.image));
    // Changing the source after creation is what tells a copy from a reference: the image must
    // still give the old pixel.
    t_pixels[0] = 0;
    uint32_t t_pixel;
    ASSERT_TRUE(TsGImageGetPixel(t_copied.image, 0, 0, t_pixel));
    // Red is 0xFF * 0x80 / 0xFF = 0x80, and alpha stays 0x80.
    EXPECT_EQ(t_pixel, 0x80800000u);
    ASSERT_TRUE(TsGImageGetPixel(t_copied.image, 1, 0, t_pixel));
    // Zero alpha wipes the colour, so 0x00123456 becomes 0.
    EXPECT_EQ(t_pixel, 0u);
    ASSERT_TRUE(TsGImageGetPixel(t_copied.image, 0, 1, t_pixel));
    EXPECT_EQ(t_pixel, 0xFF102030u);

    // A premultiplied raster by reference shows later changes.
    TsGRaster t_premultiplied{kTsGRasterFormatARGB, 2, 2, 8, t_pixels};
    ImageGuard t_shared;
    ASSERT_TRUE(TsGImageCreateWithRasterNoCopy(t_premultiplied, t_shared.image));
    // Written after the image was made, so it can only be seen if the memory is shared. No channel
    // exceeds the alpha, as premultiplied pixels require.
    t_pixels[3] = 0x7F7F7F7F;
    ASSERT_TRUE(TsGImageGetPixel(t_shared.image, 1, 1, t_pixel));
    EXPECT_EQ(t_pixel, 0x7F7F7F7Fu);
    // Partial means an alpha strictly between 0 and 0xFF. The last pixel qualifies both before the
    // change (0xFE) and after it (0x7F).
    EXPECT_TRUE(TsGImageHasPartialTransparency(t_shared.image));
    EXPECT_FALSE(TsGImageIsOpaque(t_shared.image));
    // Valid coordinates are 0 and 1; one past either edge returns false.
    EXPECT_FALSE(TsGImageGetPixel(t_shared.image, 2, 0, t_pixel));
    EXPECT_FALSE(TsGImageGetPixel(t_shared.image, 0, 2, t_pixel));

    // Taking ownership adopts a block from the foundation's allocator.
    void *t_block;
    // The image takes this block over and frees it, so it must come from this allocator and is not
    // freed in the test.
    ASSERT_TRUE(TsMemoryAllocate(16, t_block));
    memset(t_block, 0xFF, 16);
    TsGRaster t_owned{kTsGRasterFormatNone, 2, 2, 8, t_block};
    ImageGuard t_taken;
    ASSERT_TRUE(TsGImageCreateWithRasterAndRelease(t_owned, t_taken.image));
    EXPECT_TRUE(TsGImageIsOpaque(t_taken.image));
    EXPECT_FALSE(TsGImageHasPartialTransparency(t_taken.image));
    TsGRaster t_described;
    ASSERT_TRUE(TsGImageGetRaster(t_taken.image, t_described));
    // The format without alpha is kept as given, and the identical pointer below shows that the
    // block was adopted, not copied.
    EXPECT_EQ(t_described.format, kTsGRasterFormatNone);
    EXPECT_EQ(t_described.pixels, t_block);
    // Retain returns its argument, which now has one more reference. The release below balances
    // it, leaving the guard to drop the last one.
    EXPECT_EQ(TsGImageRetain(t_taken.image), t_taken.image);
    TsGImageRelease(t_taken.image);
}

TEST(GraphicsImage, PartialTransparencyAndAlphaImages)
{
    uint32_t t_pixels[3] = {0xFF000000, 0x00000000, 0xFF00FF00};
    TsGRaster t_raster{kTsGRasterFormatARGB, 3, 1, 12, t_pixels};
    ImageGuard t_image;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image.image));
    // Fully clear and fully opaque pixels side by side do not count as partial transparency.
    EXPECT_FALSE(TsGImageHasPartialTransparency(t_image.image));
    TsGSize t_size = TsGImageGetSize(t_image.image);
    EXPECT_EQ(t_size.width, 3);
    EXPECT_EQ(t_size.height, 1);
    // A null image has size 0, so callers may ask without checking first.
    EXPECT_EQ(TsGImageGetSize(nullptr).width, 0);

    // An alpha-only raster with an odd stride is copied to one Cairo can draw.
    uint8_t t_alpha[2 * 5] = {1, 2, 3, 9, 9, 4, 5, 6, 9, 9};
    // Each row has three alpha bytes and two of padding, the 9s, which must not turn up as pixels.
    TsGRaster t_alpha_raster{kTsGRasterFormatA8, 3, 2, 5, t_alpha};
    ImageGuard t_mask;
    ASSERT_TRUE(TsGImageCreateWithRasterNoCopy(t_alpha_raster, t_mask.image));
    EXPECT_TRUE(TsGImageHasPartialTransparency(t_mask.image));
    uint32_t t_value;
    ASSERT_TRUE(TsGImageGetPixel(t_mask.image, 2, 1, t_value));
    // Row 1 starts at byte 5, so pixel 2 is byte 7, the value 6. An alpha-only image returns the
    // bare alpha in the low byte, not shifted into the top one.
    EXPECT_EQ(t_value, 6u);
    TsGRaster t_described;
    ASSERT_TRUE(TsGImageGetRaster(t_mask.image, t_described));
    EXPECT_EQ(t_described.format, kTsGRasterFormatA8);
}

TEST(GraphicsImage, MalformedRastersAreRefused)
{
    uint32_t t_pixels[4] = {};
    // The raster must be refused from its description alone: the last two claim far more memory
    // than the 16 bytes of t_pixels, so reading first would overrun. Two ARGB pixels need 8 bytes,
    // not 4; 30000 rows of 120000 bytes make 3.6 billion, over 2^31.
    struct Case
    {
        TsGRaster raster;
        const char *what;
    } t_cases[] = {
        {{kTsGRasterFormatARGB, 2, 2, 4, t_pixels}, "stride shorter than a row"},
        {{TsGRasterFormat(7), 1, 1, 4, t_pixels}, "unknown format"},
        {{kTsGRasterFormatARGB, 1, 1, 4, nullptr}, "no pixels"},
        {{kTsGRasterFormatARGB, 40000, 1, 160000, t_pixels}, "wider than a surface can be"},
        {{kTsGRasterFormatARGB, 30000, 30000, 120000, t_pixels}, "past 2 GiB"},
    };
    for (const Case &c : t_cases)
    {
        // Starts as null, so the check below shows that a refusal leaves no image behind.
        TsGImageRef t_image = nullptr;
        EXPECT_FALSE(TsGImageCreateWithRasterNoCopy(c.raster, t_image)) << c.what;
        EXPECT_EQ(t_image, nullptr);
    }
    TsGImageRef t_image = nullptr;
    EXPECT_FALSE(TsGImageCreateWithData("x", 1, t_image));
    EXPECT_FALSE(TsGImageCreateWithFilename("x.png", t_image));
}

TEST(GraphicsImage, OneBitMasksStepRowsByTheWidth)
{
    void *t_data;
    ASSERT_TRUE(TsMemoryNew(10 * 2, t_data));
    static_cast<uint8_t *>(t_data)[0] = 0x80;  // row 0: pixel 0 set
    // Rows are 10 bytes apart although ten bits fit in two. Pixel 9 is bit 1 of the row's second
    // byte, counted from the top: index 10 + 1 = 11, value 0x80 >> 1 = 0x40.
    static_cast<uint8_t *>(t_data)[11] = 0x40; // row 1: pixel 9 set
    TsGDeviceMaskInfo t_info{kTsGDeviceMaskFormat1Bit, 5, 6, 10, 2, t_data};
    TsGMaskRef t_mask = nullptr;
    // The mask now owns t_data and frees it on release, so the test does not.
    ASSERT_TRUE(TsGMaskCreateWithInfoAndRelease(t_info, t_mask));
    TsGRectangle t_bounds = TsGMaskGetBounds(t_mask);
    EXPECT_EQ(t_bounds.x, 5);
    EXPECT_EQ(t_bounds.y, 6);
    EXPECT_EQ(t_bounds.width, 10);
    EXPECT_EQ(t_bounds.height, 2);
    TsGMaskRelease(t_mask);
    EXPECT_EQ(TsGMaskGetBounds(nullptr).width, 0);

    // A negative size or an unknown format makes no mask and frees the data.
    ASSERT_TRUE(TsMemoryNew(4, t_data));
    t_info = TsGDeviceMaskInfo{kTsGDeviceMaskFormat8Bit, 0, 0, -2, 2, t_data};
    EXPECT_FALSE(TsGMaskCreateWithInfoAndRelease(t_info, t_mask));
    // The refused call above has already freed its block, so this case needs a new one; passing
    // the old pointer again would free it twice.
    ASSERT_TRUE(TsMemoryNew(4, t_data));
    t_info = TsGDeviceMaskInfo{TsGDeviceMaskFormat(9), 0, 0, 2, 2, t_data};
    EXPECT_FALSE(TsGMaskCreateWithInfoAndRelease(t_info, t_mask));
}
