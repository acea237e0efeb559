// Image controls drawing through a graphics context: at their own size,
// scaled, turned, flipped and blended, compared with
// tests/data/rendering/golden/image_draw.png, which
// tests/data/rendering/gen_image_golden.py works out from the drawing rules
// and PIL's decoding of the same source file (image_source.png).

#include "images/image_control.h"

#include "images/image_rep_kinds.h"
#include "objects/bitmap_effects.h"
#include "rendering_support.h"
#include "script/exec_context.h"
#include "startup/interface_globals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

// The screen gamma start-up sets, under which a PNG without a gamma chunk
// reads as it is.
struct ScreenGamma
{
    double saved = Tsgamma;
    ScreenGamma() { Tsgamma = 2.2; }
    ~ScreenGamma() { Tsgamma = saved; }
};

std::vector<uint8_t> ReadSource()
{
    std::ifstream t_in(std::string(TS_TEST_DATA_DIR) + "/rendering/image_source.png", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
}

// An image control at ([p_x], [p_y]) showing the source PNG at its own size.
std::unique_ptr<TsImage> MakeImage(const std::vector<uint8_t> &p_png, int16_t p_x, int16_t p_y)
{
    std::unique_ptr<TsImage> t_image(new TsImage);
    t_image->setflag(true, kTsObjectFlagVisible);
    t_image->setrect({p_x, p_y, 4, 3});
    TsImageCompressedBitmap *t_record = nullptr;
    EXPECT_TRUE(TsImageCreateCompressedBitmap(kTsImageCompressionPNG, t_record));
    void *t_copy = nullptr;
    EXPECT_TRUE(TsMemoryAllocateCopy(p_png.data(), p_png.size(), t_copy));
    t_record->data = static_cast<uint8_t *>(t_copy);
    t_record->size = uint32_t(p_png.size());
    EXPECT_TRUE(t_image->setcompressedbitmap(t_record));
    TsImageFreeCompressedBitmap(t_record);
    return t_image;
}

void Draw(TsContext *p_context, TsImage &p_image)
{
    p_image.draw(p_context, p_image.getrect(), false, false);
}

TEST(ImageDraw, ScaledTurnedFlippedAndBlendedImagesMatchTheirGolden)
{
    ScreenGamma t_gamma;
    std::vector<uint8_t> t_png = ReadSource();
    ASSERT_FALSE(t_png.empty());
    TsTestCanvas t_canvas(40, 20, 0xFFFFFFFF);
    TsContext *c = t_canvas.context;
    TsExecContext ctxt;

    auto t_plain = MakeImage(t_png, 1, 1);
    Draw(c, *t_plain);

    auto t_scaled = MakeImage(t_png, 7, 1);
    t_scaled->setrect({7, 1, 8, 6});
    Draw(c, *t_scaled);

    auto t_quarter = MakeImage(t_png, 17, 1);
    t_quarter->SetAngle(ctxt, 90);
    EXPECT_EQ(t_quarter->getrect().x, 17);
    EXPECT_EQ(t_quarter->getrect().width, 3);
    EXPECT_EQ(t_quarter->getrect().height, 4);
    Draw(c, *t_quarter);

    auto t_half = MakeImage(t_png, 22, 1);
    t_half->SetAngle(ctxt, 180);
    Draw(c, *t_half);

    auto t_mirror = MakeImage(t_png, 28, 1);
    t_mirror->flip(true);
    Draw(c, *t_mirror);

    auto t_upside = MakeImage(t_png, 34, 1);
    t_upside->flip(false);
    Draw(c, *t_upside);

    auto t_blended = MakeImage(t_png, 1, 10);
    t_blended->setopacity(50);
    Draw(c, *t_blended);

    TsTestCompareWithGolden(t_canvas, "image_draw", 2);
}

TEST(ImageDraw, AnImageWithoutDataDrawsNothingAndAMissingFileAPlaceholder)
{
    TsTestCanvas t_canvas(10, 10, 0xFFFFFFFF);
    TsImage t_empty;
    t_empty.setrect({0, 0, 10, 10});
    t_empty.draw(t_canvas.context, t_empty.getrect(), false, false);
    for (uint32_t t_pixel : t_canvas.pixels)
        ASSERT_EQ(t_pixel, 0xFFFFFFFFu);

    TsImage t_missing;
    t_missing.setrect({0, 0, 10, 10});
    ASSERT_TRUE(TsObjectColorSlots::createcolor(&t_missing, 1));
    TsObjectColorSlots::color(&t_missing, 1) = TsTestColor(0, 0, 200);
    TsStringRef t_name = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("/nonexistent/placeholder.png", t_name));
    EXPECT_FALSE(t_missing.setfilename(t_name));
    TsValueRelease(t_name);
    t_missing.draw(t_canvas.context, t_missing.getrect(), false, false);
    // The stipple mixes the back colour with white, and nothing else.
    uint32_t t_changed = 0;
    for (uint32_t t_pixel : t_canvas.pixels)
    {
        t_changed += t_pixel != 0xFFFFFFFFu;
        EXPECT_TRUE(t_pixel == 0xFFFFFFFFu || t_pixel == 0xFF0000C8u) << std::hex << t_pixel;
    }
    EXPECT_GT(t_changed, 0u);
    EXPECT_LT(t_changed, 100u);
}

TEST(ImageDraw, BitmapEffectsDrawOverTheImagesPixels)
{
    // A 6 x 4 red image with a blue colour overlay (normal blend) on white:
    // the overlay takes the image's shape, the card around it unchanged.
    TsTestCanvas t_canvas(10, 8, 0xFFFFFFFF);
    TsImage t_image;
    std::vector<uint32_t> t_pixels(6 * 4, 0xFFFF0000u);
    t_pixels[0] = 0; // one clear pixel keeps the card
    ASSERT_TRUE(TsImageSetControlPixels(&t_image, t_pixels.data(), 6, 4, 0, 0));
    t_image.setrect({2, 2, 6, 4});
    TsBitmapEffects t_record{};
    t_record.flags = 1u << kTsBitmapEffectTypeColorOverlay;
    t_record.effects[kTsBitmapEffectTypeColorOverlay].color = 0xFF0000FF;
    TsBitmapEffects *t_effects = nullptr;
    ASSERT_TRUE(TsBitmapEffectsCopy(&t_record, t_effects));
    t_image.setbitmapeffects(t_effects);
    t_image.draw(t_canvas.context, TsRectangle{0, 0, 10, 8}, false, false);
    for (uint32_t y = 0; y < 8; y++)
        for (uint32_t x = 0; x < 10; x++)
        {
            bool t_inside = x >= 2 && x < 8 && y >= 2 && y < 6 && !(x == 2 && y == 2);
            EXPECT_EQ(t_canvas.pixels[y * 10 + x], t_inside ? 0xFF0000FFu : 0xFFFFFFFFu) << x << "," << y;
        }
}

} // namespace

namespace
{

TEST(ImageDraw, OnePixelHitTestsMissTransparentPixelsAndLargerAreasHit)
{
    ScreenGamma t_gamma;
    std::vector<uint8_t> t_png = ReadSource();
    auto t_image = MakeImage(t_png, 10, 20);
    // Pixel (1, 1) of the source is transparent, (2, 1) has alpha 128.
    EXPECT_FALSE(t_image->maskrect({11, 21, 1, 1}));
    EXPECT_TRUE(t_image->maskrect({12, 21, 1, 1}));
    EXPECT_TRUE(t_image->maskrect({10, 20, 1, 1}));
    EXPECT_TRUE(t_image->maskrect({11, 21, 2, 2}));
    EXPECT_FALSE(t_image->maskrect({30, 30, 1, 1}));
    // Mirrored, the transparent pixel shows at (2, 1).
    t_image->flip(true);
    EXPECT_FALSE(t_image->maskrect({12, 21, 1, 1}));
    EXPECT_TRUE(t_image->maskrect({11, 21, 1, 1}));
    // Twice the size, it covers (2, 2) to (3, 3) before the flip is undone.
    t_image->flip(true);
    t_image->setrect({10, 20, 8, 6});
    t_image->apply_transform();
    EXPECT_FALSE(t_image->maskrect({13, 23, 1, 1}));
    EXPECT_TRUE(t_image->maskrect({14, 23, 1, 1}));
    // A selected image is hit anywhere; a hidden one nowhere.
    t_image->setstate(true, kTsObjectStateSelected);
    EXPECT_TRUE(t_image->maskrect({13, 23, 1, 1}));
    t_image->setstate(false, kTsObjectStateSelected);
    t_image->setflag(false, kTsObjectFlagVisible);
    EXPECT_FALSE(t_image->maskrect({10, 20, 1, 1}));
}

} // namespace
