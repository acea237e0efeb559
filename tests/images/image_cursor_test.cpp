// Cursors and fill patterns made from images: the pixels a cursor shows,
// scaled by nearest neighbour to the largest cursor side with the hot spot
// scaled by the same integer arithmetic and premultiplied for the screen;
// the pattern of an image with data and of one without.

#include "images/image_control.h"

#include "image_peer.h"
#include "rendering/pattern.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ImageCursor, ALargeImageIsScaledToTheLargestSideWithItsHotSpot)
{
    // 64 x 48 with the hot spot at (10, 10): at most 32 a side it becomes
    // 32 x 24 and the hot spot 10 x 32 / 64 = 5.
    std::vector<uint32_t> t_pixels(64 * 48);
    for (uint32_t y = 0; y < 48; y++)
        for (uint32_t x = 0; x < 64; x++)
            t_pixels[y * 64 + x] = 0xFF000000u | x << 16 | y << 8;
    TsImage t_image;
    ASSERT_TRUE(TsImageSetControlPixels(&t_image, t_pixels.data(), 64, 48, 10, 10));
    t_image.setrect(TsRectangle{0, 0, 64, 48});
    TsImageBitmap *t_bitmap = nullptr;
    int32_t t_xhot = 0, t_yhot = 0;
    ASSERT_TRUE(t_image.cursorbitmap(32, t_bitmap, t_xhot, t_yhot));
    EXPECT_EQ(t_bitmap->width, 32u);
    EXPECT_EQ(t_bitmap->height, 24u);
    EXPECT_EQ(t_xhot, 5);
    EXPECT_EQ(t_yhot, 5);
    // Nearest neighbour from the top-left corner: column i is source 2i.
    EXPECT_EQ(t_bitmap->pixels[0], 0xFF000000u);
    EXPECT_EQ(t_bitmap->pixels[t_bitmap->stride / 4 * 3 + 7], 0xFF000000u | 14u << 16 | 6u << 8);
    TsImageFreeBitmap(t_bitmap);
}

TEST(ImageCursor, ASmallImageKeepsItsSizeAndItsPixelsArePremultiplied)
{
    std::vector<uint32_t> t_pixels = {0x80FF0000u, 0xFF00FF00u, 0x00000000u, 0xFFFFFFFFu};
    TsImage t_image;
    ASSERT_TRUE(TsImageSetControlPixels(&t_image, t_pixels.data(), 2, 2, 1, 2));
    t_image.setrect(TsRectangle{0, 0, 2, 2});
    TsImageBitmap *t_bitmap = nullptr;
    int32_t t_xhot = 0, t_yhot = 0;
    ASSERT_TRUE(t_image.cursorbitmap(32, t_bitmap, t_xhot, t_yhot));
    EXPECT_EQ(t_bitmap->width, 2u);
    EXPECT_EQ(t_xhot, 1);
    EXPECT_EQ(t_yhot, 2);
    // 0xFF red at alpha 0x80 premultiplies to 0x80 (255 x 128 / 255).
    EXPECT_EQ(image_peer::Pixels(t_bitmap), (std::vector<uint32_t>{0x80800000u, 0xFF00FF00u, 0x00000000u, 0xFFFFFFFFu}));
    TsImageFreeBitmap(t_bitmap);
}

TEST(ImageCursor, AnImageWithoutPixelsMakesNoCursor)
{
    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, 8, 8});
    TsImageBitmap *t_bitmap = nullptr;
    int32_t t_xhot = 0, t_yhot = 0;
    EXPECT_FALSE(t_image.cursorbitmap(32, t_bitmap, t_xhot, t_yhot));
    EXPECT_EQ(t_image.createcursor(), nullptr);
}

TEST(ImagePattern, AnImageWithoutDataMakesATransparentPatternOfItsSize)
{
    TsImage t_image;
    t_image.setrect(TsRectangle{0, 0, 7, 5});
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(t_image.createpattern(t_pattern));
    ASSERT_NE(t_pattern->image, nullptr);
    EXPECT_EQ(t_pattern->image_rep, nullptr);
    TsGRaster t_raster{};
    ASSERT_TRUE(TsGImageGetRaster(t_pattern->image, t_raster));
    EXPECT_EQ(t_raster.width, 7u);
    EXPECT_EQ(t_raster.height, 5u);
    for (uint32_t y = 0; y < 5; y++)
        for (uint32_t x = 0; x < 7; x++)
            EXPECT_EQ(static_cast<const uint32_t *>(t_raster.pixels)[y * (t_raster.stride / 4) + x], 0u);
    TsPatternRelease(t_pattern);
}

TEST(ImagePattern, AnImageWithDataMakesAPatternOfItsRep)
{
    std::vector<uint32_t> t_pixels(4, 0xFF102030u);
    TsImage t_image;
    ASSERT_TRUE(TsImageSetControlPixels(&t_image, t_pixels.data(), 2, 2, 1, 1));
    t_image.setrect(TsRectangle{0, 0, 2, 2});
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(t_image.createpattern(t_pattern));
    EXPECT_EQ(t_pattern->image_rep, t_image.getrep());
    EXPECT_EQ(t_pattern->image, nullptr);
    TsPatternRelease(t_pattern);
}
