// Scenes drawn through the graphics context without antialiasing, compared
// exactly with the golden images of tests/data/rendering/golden, whose
// pixels tests/data/rendering/gen_golden.py works out from the drawing
// rules. Each scene here must draw what that script describes.

#include "rendering/pattern.h"
#include "rendering_support.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kSize = 32;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// The caller owns the pattern returned and has to release it. EXPECT stands here because gtest's
// ASSERT macros return void and this function returns a value; a failed creation therefore reaches
// the caller as well.
TsPattern *MakePattern(uint32_t p_width, uint32_t p_height, uint32_t (*p_pixel)(uint32_t, uint32_t))
{
    std::vector<uint32_t> t_pixels(size_t(p_width) * p_height);
    for (uint32_t y = 0; y < p_height; y++)
        for (uint32_t x = 0; x < p_width; x++)
            t_pixels[y * p_width + x] = p_pixel(x, y);
    TsGRaster t_raster{kTsGRasterFormatNone, p_width, p_height, p_width * 4, t_pixels.data()};
    TsPattern *t_pattern = nullptr;
    EXPECT_TRUE(TsPatternCreate(t_raster, 1, kTsGImageFilterNone, t_pattern));
    return t_pattern;
}

// Packs without masking, so each component must be 0 to 255: (10, 70, 200) gives 0xFF0A46C8.
uint32_t Opaque(uint32_t p_red, uint32_t p_green, uint32_t p_blue)
{
    return 0xFF000000u | p_red << 16 | p_green << 8 | p_blue;
}
} // namespace

TEST(GraphicsContextGolden, Shapes)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setforeground(TsTestColor(255, 0, 0));
    c->fillrect({2, 2, 12, 8});
    c->setforeground(TsTestColor(0, 0, 0));
    c->setlineatts(0, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleBevel);
    c->drawrect({16, 2, 12, 8});
    c->setforeground(TsTestColor(0, 128, 0));
    c->setlineatts(4, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleMiter);
    // A right-angled corner needs a ratio of about 1.41, well below 10, so the corners stay
    // square.
    c->setmiterlimit(10);
    // Drawn inside, the outline 4 wide covers 2 to 14 across and leaves a hole from 6 to 10.
    c->drawrect({2, 14, 12, 12}, true);
    c->setforeground(TsTestColor(0, 0, 255));
    c->fillrect({16, 14, 12, 12}, true);
    c->setforeground(TsTestColor(128, 0, 128));
    c->setlineatts(1, kTsContextLineStyleSolid, kTsContextCapStyleSquare, kTsContextJoinStyleBevel);
    c->drawline(2, 29, 29, 29);
    c->setforeground(TsTestColor(255, 128, 0));
    TsRectangle t_rects[2] = {{29, 2, 2, 2}, {29, 6, 2, 2}};
    c->fillrects(t_rects, 2);
    c->setforeground(TsTestColor(0, 128, 128));
    TsPoint t_polygon[4] = {{20, 27}, {28, 27}, {28, 31}, {20, 31}};
    // The polygon has to come after the line: both cover row 29 from column 20 to 28, and the
    // later one wins.
    c->fillpolygon(t_polygon, 4);
    TsTestCompareWithGolden(t_canvas, "shapes");
}

static uint32_t TilePixel(uint32_t p_x, uint32_t p_y)
{
    // Columns 0 to 3 give red 10, 70, 130 and 190, and rows the same in green, so all 16 pixels
    // differ and a wrong phase shows.
    return Opaque(60 * p_x + 10, 60 * p_y + 10, 200);
}

TEST(GraphicsContextGolden, PatternsTiledAndPhased)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsPattern *t_pattern = MakePattern(4, 4, TilePixel);
    c->setfillstyle(kTsContextFillStyleTiled, t_pattern, 0, 0);
    c->fillrect({0, 0, 16, 16});
    c->setfillstyle(kTsContextFillStyleTiled, t_pattern, 1, 2);
    c->fillrect({16, 0, 16, 16});
    // The tile repeats every 4 pixels, so the phase (-3, 5) draws like (1, 1); the getter below
    // must still give back the numbers as they were set.
    c->setfillstyle(kTsContextFillStyleTiled, t_pattern, -3, 5);
    c->fillrect({0, 16, 32, 16});
    uint16_t t_style;
    TsPattern *t_held;
    int16_t t_x, t_y;
    c->getfillstyle(t_style, t_held, t_x, t_y);
    EXPECT_EQ(t_style, kTsContextFillStyleTiled);
    EXPECT_EQ(t_held, t_pattern);
    EXPECT_EQ(t_x, -3);
    EXPECT_EQ(t_y, 5);
    TsPatternRelease(t_pattern); // the context keeps its own reference
    TsTestCompareWithGolden(t_canvas, "patterns");
}

static uint32_t CheckerPixel(uint32_t p_x, uint32_t p_y)
{
    static const uint32_t s_pixels[2][2] = {{0xFF000000, 0xFF00FFFF}, {0xFFFFFF00, 0xFFFF00FF}};
    // Indexed by column first: (1, 0) is yellow and (0, 1) cyan.
    return s_pixels[p_x][p_y];
}

TEST(GraphicsContextGolden, DeviceScaleTwo)
{
    TsTestCanvas t_canvas(kSize, kSize, kWhite, 2);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    c->setforeground(TsTestColor(255, 0, 0));
    // The canvas counts device pixels, so at scale 2 it is 16 units wide and this covers 2 to 14
    // across and 2 to 8 down.
    c->fillrect({1, 1, 6, 3});
    TsPattern *t_pattern = MakePattern(2, 2, CheckerPixel);
    c->setfillstyle(kTsContextFillStyleTiled, t_pattern, 0, 0);
    // Released before the fill, which thus depends on the context's own reference.
    TsPatternRelease(t_pattern);
    c->fillrect({0, 8, 16, 8});
    TsTestCompareWithGolden(t_canvas, "scaled");
}

static uint32_t NinePartPixel(uint32_t p_x, uint32_t p_y)
{
    // Coordinates 0 to 5 fall into three bands of two, worth 40, 140 and 240. Blue flips between 0
    // and 30 from pixel to pixel, so a shift inside one band shows too.
    auto t_band = [](uint32_t v) { return v < 2 ? 0u : (v < 4 ? 1u : 2u); };
    return Opaque(40 + 100 * t_band(p_x), 40 + 100 * t_band(p_y), 30 * ((p_x + p_y) % 2));
}

TEST(GraphicsContextGolden, ImagesPlacedClippedAndInNineParts)
{
    std::vector<uint32_t> t_pixels(36);
    for (uint32_t y = 0; y < 6; y++)
        for (uint32_t x = 0; x < 6; x++)
            t_pixels[y * 6 + x] = NinePartPixel(x, y);
    TsGRaster t_raster{kTsGRasterFormatNone, 6, 6, 24, t_pixels.data()};
    TsGImageRef t_image = nullptr;
    ASSERT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));

    TsTestCanvas t_canvas(kSize, kSize, kWhite);
    TsContext *c = t_canvas.context;
    c->setquality(kTsContextQualityPlain);
    TsImageDescriptor t_descriptor{};
    t_descriptor.image = t_image;
    t_descriptor.filter = kTsGImageFilterNone;
    c->drawimage(t_descriptor, 0, 0, 6, 6, 2, 2);
    c->drawimage(t_descriptor, 1, 1, 3, 2, 10, 2);
    t_descriptor.flags = kTsImageDescriptorHasCenter | kTsImageDescriptorHasTransform;
    t_descriptor.transform = TsGAffineTransformMakeScale(2, 2);
    // The centre keeps the corners at 2 pixels. Scaled by 2 the image is 12 wide, so the middle
    // stretches from 2 to 8: the parts run from 16 to 18, 18 to 26 and 26 to 28 across.
    t_descriptor.center = TsGRectangleMake(2, 2, 2, 2);
    c->drawimage(t_descriptor, 0, 0, 6, 6, 16, 8);
    TsGImageRelease(t_image);
    TsTestCompareWithGolden(t_canvas, "images");
}
