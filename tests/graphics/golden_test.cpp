// Regression images: a few small scenes drawn by the engine, compared with
// PNGs under tests/data/graphics/golden made by this same drawing code. They
// catch a change to what is drawn, not a fault that was there when they
// were written (the rendering tests' golden images, worked out from the
// drawing rules by independent generators, do that). Set
// TS_GRAPHICS_WRITE_GOLDEN=1 (tests/data/graphics/gen_golden.sh does) to
// write them afresh after an intended change; the comparison allows 2 per
// channel, the rounding of a PNG's unpremultiplied storage.

#include "graphics/graphics.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The scenes place their shapes for this size and the stored PNGs must match it, so changing it
// means revising the scenes and writing the images again.
constexpr uint32_t kSize = 32;

// The name serves as both the failure trace and the PNG's file name. The callback draws on a
// transparent canvas and must close each layer it begins. A failed ASSERT in here leaves only this
// function.
void CheckScene(const char *p_name, const std::function<void(TsGContextRef)> &p_draw)
{
    SCOPED_TRACE(p_name);
    ASSERT_TRUE(TsGraphicsInitialize());
    // The context draws straight into this vector, which starts as transparent black and outlives
    // the context, so the pixels can still be read after the release below.
    std::vector<uint32_t> t_pixels(kSize * kSize, 0);
    TsGContextRef t_context;
    ASSERT_TRUE(TsGContextCreateWithPixels(kSize, kSize, kSize * 4, t_pixels.data(), true, t_context));
    p_draw(t_context);
    // The scenes mostly call functions whose outcome they do not check, so a drawing error is
    // picked up here, while the context still exists.
    EXPECT_TRUE(TsGContextIsValid(t_context));
    TsGContextRelease(t_context);

    std::string t_path = std::string(TS_TEST_DATA_DIR) + "/graphics/golden/" + p_name + ".png";
    const char *t_write = getenv("TS_GRAPHICS_WRITE_GOLDEN");
    // Only the exact value "1" selects writing; anything else compares. Writing returns before the
    // comparison, so such a run says nothing about whether the drawing changed.
    if (t_write != nullptr && strcmp(t_write, "1") == 0)
    {
        // Cairo borrows the vector's memory here without copying it, so the surface must be
        // destroyed before the vector goes. Its ARGB32 format is premultiplied, native-endian
        // 32-bit words.
        cairo_surface_t *t_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(t_pixels.data()),
                                                                         CAIRO_FORMAT_ARGB32, kSize, kSize, kSize * 4);
        ASSERT_EQ(cairo_surface_write_to_png(t_surface, t_path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(t_surface);
        return;
    }
    cairo_surface_t *t_golden = cairo_image_surface_create_from_png(t_path.c_str());
    // Cairo reports a missing or unreadable file through the surface's status, not a null pointer,
    // so this has to come before any use of the data.
    ASSERT_EQ(cairo_surface_status(t_golden), CAIRO_STATUS_SUCCESS) << t_path;
    // The loops below index the PNG by kSize, so a smaller image would be read out of bounds
    // without these two checks.
    ASSERT_EQ(cairo_image_surface_get_width(t_golden), int(kSize));
    ASSERT_EQ(cairo_image_surface_get_height(t_golden), int(kSize));
    const uint8_t *t_data = cairo_image_surface_get_data(t_golden);
    // Cairo chooses the row stride of a loaded image, so it is asked for and not assumed to be
    // kSize * 4.
    int t_stride = cairo_image_surface_get_stride(t_golden);
    int t_mismatches = 0;
    for (uint32_t y = 0; y < kSize; y++)
        for (uint32_t x = 0; x < kSize; x++)
        {
            uint32_t t_expected;
            // Copying the four bytes avoids reading a byte buffer through a uint32_t pointer, and
            // yields a native-endian word like those in t_pixels.
            memcpy(&t_expected, t_data + y * t_stride + x * 4, 4);
            uint32_t t_actual = t_pixels[y * kSize + x];
            for (int t_shift = 0; t_shift < 32; t_shift += 8)
            {
                // Each channel is widened to int before subtracting, so the difference can be
                // negative. 0x7E against 0x80 gives -2 and passes; 0x7D gives -3 and fails.
                int t_difference = int((t_actual >> t_shift) & 0xFF) - int((t_expected >> t_shift) & 0xFF);
                if (t_difference > 2 || t_difference < -2)
                {
                    // The increment counts every bad pixel, but only the first five are printed.
                    // The break leaves just the channel loop, so a pixel wrong in several channels
                    // counts once.
                    if (t_mismatches++ < 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << t_actual << ", expected " << t_expected;
                    break;
                }
            }
        }
    EXPECT_EQ(t_mismatches, 0);
    cairo_surface_destroy(t_golden);
}
} // namespace

TEST(GraphicsGolden, ShapesAndStrokes)
{
    CheckScene("shapes", [](TsGContextRef c) {
        TsGContextSetShouldAntialias(c, true);
        TsGContextSetFillRGBAColor(c, 0.2f, 0.4f, 0.9f, 1);
        TsGContextAddEllipse(c, {16, 16}, {26, 18}, 0);
        TsGContextFill(c);
        float t_dashes[2] = {4, 2};
        TsGContextSetStrokeDashes(c, 0, t_dashes, 2);
        TsGContextSetStrokeWidth(c, 2);
        TsGContextSetStrokeJoinStyle(c, kTsGJoinStyleRound);
        TsGContextSetStrokeRGBAColor(c, 0.9f, 0.1f, 0.1f, 0.8f);
        // The stroke is 2 wide and centred on a path from 3 to 29, so it covers 2 to 30 and stays
        // inside the canvas.
        TsGContextAddRoundedRectangle(c, {3, 3, 26, 26}, {6, 6});
        TsGContextStroke(c);
        TsGContextSetFillRGBAColor(c, 0, 0, 0, 1);
        TsGContextAddSegment(c, {16, 16}, {12, 12}, 0, 30, 300);
        TsGContextFill(c);
    });
}

TEST(GraphicsGolden, GradientsPatternsAndClips)
{
    CheckScene("paints", [](TsGContextRef c) {
        float t_stops[3] = {0, 0.5f, 1};
        uint32_t t_colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        // Stops run from 0 to 1, so the scale of 32 stretches them over the canvas and puts the
        // middle, green stop at 16.
        TsGContextSetFillGradient(c, kTsGGradientFunctionLinear, t_stops, t_colours, 3, false, false, 1,
                                  TsGAffineTransformMakeScale(32, 32), kTsGImageFilterNone);
        TsGContextAddRectangle(c, {0, 0, 32, 16});
        TsGContextFill(c);
        static uint32_t s_checker[4] = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
        TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, s_checker};
        TsGImageRef t_image;
        EXPECT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
        TsGContextSetFillPattern(c, t_image, TsGAffineTransformMakeScale(2, 2), kTsGImageFilterNone);
        // The fill that uses this image comes later, so the pattern set on the context has to keep
        // the image alive by itself.
        TsGImageRelease(t_image);
        TsGContextSetShouldAntialias(c, true);
        TsGContextAddEllipse(c, {16, 24}, {28, 14}, 0);
        // The clip is set before the rotation, so the ellipse stays upright and only the rectangle
        // filled through it is turned.
        TsGContextClip(c);
        TsGContextRotateCTM(c, 10);
        TsGContextAddRectangle(c, {0, 14, 40, 20});
        TsGContextFill(c);
    });
}

TEST(GraphicsGolden, LayersAndEffects)
{
    CheckScene("effects", [](TsGContextRef c) {
        // Zero-initialized, so the effects not named in the flags hold no stray values.
        TsGBitmapEffects t_effects{};
        t_effects.flags = kTsGBitmapEffectsDropShadow | kTsGBitmapEffectsInnerGlow;
        t_effects.drop_shadow = TsGShadowEffect{0xA0000000, kTsGBlendModeSourceOver, 3, 0.2f, 3, 3, false};
        t_effects.inner_glow = TsGInnerGlowEffect{0xC0FFFF00, kTsGBlendModeSourceOver, 3, 0, false};
        TsGContextBeginWithEffects(c, {0, 0, 32, 32}, t_effects);
        TsGContextSetShouldAntialias(c, true);
        TsGContextSetFillRGBAColor(c, 0.1f, 0.6f, 0.2f, 1);
        // The square ends at 23 in a layer of 32, which leaves room for the shadow outside it.
        TsGContextAddRectangle(c, {5, 5, 18, 18});
        TsGContextFill(c);
        TsGContextEnd(c);
        // The opacity is set before the layer begins and the ellipse inside is filled with alpha
        // 1, so the half strength comes from the layer. The ellipse starts at 15 and overlaps the
        // square, so the blend shows in the image.
        TsGContextSetOpacity(c, 0.5f);
        TsGContextBegin(c, false);
        TsGContextSetFillRGBAColor(c, 1, 0, 1, 1);
        TsGContextAddEllipse(c, {22, 22}, {14, 14}, 0);
        TsGContextFill(c);
        TsGContextEnd(c);
    });
}

TEST(GraphicsGolden, Text)
{
    CheckScene("text", [](TsGContextRef c) {
        TsGFont t_font{};
        // This ASSERT returns from the lambda alone; CheckScene then carries on with an empty
        // canvas. The test needs this font to be installed.
        ASSERT_TRUE(TsGPlatformFontCreate("DejaVu Sans", true, false, 14, t_font.font));
        t_font.size = 14;
        TsGContextSetFillRGBAColor(c, 0.1f, 0.1f, 0.5f, 1);
        const char16_t t_text[] = u"Ag";
        // The length is in bytes, not characters: two UTF-16 units of 2 bytes each, without the
        // terminator.
        TsGContextDrawPlatformText(c, t_text, 4, {3, 22}, t_font, false);
        TsGPlatformFontRelease(t_font.font);
    });
}
