// The rendering tests' canvas and golden-image comparison (Cairo reads and
// writes the PNGs; the engine's drawing never sees it).

#include "rendering_support.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// Draws through the engine into a plain vector of pixels and checks the result against stored
// PNGs. The canvas hands its vector's storage to a library context and lays the engine's drawing
// context over that, so whatever a test draws can be read straight from the vector. Both public
// comparisons end in one static routine, which loads the golden image, compares it channel by
// channel and, on a mismatch, writes out what was drawn and where it differs. The vector must not
// be resized while the contexts exist, since they draw through its address.
TsTestCanvas::TsTestCanvas(uint32_t p_width, uint32_t p_height, uint32_t p_fill, float p_scale)
    : width(p_width), height(p_height), pixels(size_t(p_width) * p_height, p_fill), gcontext(nullptr), context(nullptr)
{
    EXPECT_TRUE(TsGraphicsInitialize());
    EXPECT_TRUE(TsGContextCreateWithPixels(p_width, p_height, p_width * 4, pixels.data(), true, gcontext));
    if (p_scale != 1)
        TsGContextScaleCTM(gcontext, p_scale, p_scale);
    context = new TsGraphicsContext(gcontext);
}

TsTestCanvas::~TsTestCanvas()
{
    // The drawing context was made over the library context, so it goes first. The pixel vector is
    // a member and outlives both, being destroyed after this body.
    delete context;
    TsGContextRelease(gcontext);
}

std::string TsTestCanvas::picture(uint32_t p_background) const
{
    std::string t_picture;
    for (uint32_t y = 0; y < height; y++)
    {
        // The whole word is compared, alpha included: opaque black 0xFF000000 on the default
        // background 0 gives '#'.
        for (uint32_t x = 0; x < width; x++)
            t_picture += pixel(x, y) != p_background ? '#' : '.';
        t_picture += '\n';
    }
    return t_picture;
}

TsColor TsTestColor(uint8_t p_red, uint8_t p_green, uint8_t p_blue)
{
    TsColor t_color{};
    t_color.pixel = 0xFF000000u | uint32_t(p_red) << 16 | uint32_t(p_green) << 8 | p_blue;
    // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080, and 255 becomes
    // 65535, the full 16-bit range.
    t_color.red = uint16_t(p_red * 257);
    t_color.green = uint16_t(p_green * 257);
    t_color.blue = uint16_t(p_blue * 257);
    return t_color;
}

static void TsTestWritePng(const std::vector<uint32_t> &p_pixels, uint32_t p_width, uint32_t p_height, const std::string &p_path)
{
    // Cairo borrows the pixels and takes a non-const pointer; writing the PNG only reads them, so
    // the cast changes nothing in the caller's vector.
    cairo_surface_t *t_surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(const_cast<uint32_t *>(p_pixels.data())),
                                            CAIRO_FORMAT_ARGB32, int(p_width), int(p_height), int(p_width * 4));
    EXPECT_EQ(cairo_surface_write_to_png(t_surface, p_path.c_str()), CAIRO_STATUS_SUCCESS) << p_path;
    cairo_surface_destroy(t_surface);
}

static void TsTestCompareWithGoldenPixels(const TsTestCanvas &p_canvas, const char *p_name, int p_tolerance,
                                          const uint32_t *p_unchecked);

void TsTestCompareWithGolden(const TsTestCanvas &p_canvas, const char *p_name, int p_tolerance)
{
    TsTestCompareWithGoldenPixels(p_canvas, p_name, p_tolerance, nullptr);
}

void TsTestCompareWithGoldenExcept(const TsTestCanvas &p_canvas, const char *p_name, uint32_t p_unchecked)
{
    // The colour goes by pointer so that null can mean "check every pixel"; any 32-bit value, 0
    // included, may be the unchecked one.
    TsTestCompareWithGoldenPixels(p_canvas, p_name, 0, &p_unchecked);
}

static void TsTestCompareWithGoldenPixels(const TsTestCanvas &p_canvas, const char *p_name, int p_tolerance,
                                          const uint32_t *p_unchecked)
{
    SCOPED_TRACE(p_name);
    std::string t_path = std::string(TS_TEST_DATA_DIR) + "/rendering/golden/" + p_name + ".png";
    cairo_surface_t *t_golden = cairo_image_surface_create_from_png(t_path.c_str());
    // A failed load gives a surface with an error status, not null. The assertion leaves the
    // function before its data is touched.
    ASSERT_EQ(cairo_surface_status(t_golden), CAIRO_STATUS_SUCCESS) << t_path;
    cairo_surface_flush(t_golden);
    // Equal sizes keep the loops below, which run over the canvas, inside the golden image's rows.
    ASSERT_EQ(cairo_image_surface_get_width(t_golden), int(p_canvas.width));
    ASSERT_EQ(cairo_image_surface_get_height(t_golden), int(p_canvas.height));
    const uint8_t *t_data = cairo_image_surface_get_data(t_golden);
    int t_stride = cairo_image_surface_get_stride(t_golden);
    // The difference image: black where equal, the channel differences
    // (opaque, magnified) where not.
    std::vector<uint32_t> t_difference(p_canvas.pixels.size(), 0xFF000000u);
    int t_mismatches = 0;
    for (uint32_t y = 0; y < p_canvas.height; y++)
        for (uint32_t x = 0; x < p_canvas.width; x++)
        {
            uint32_t t_expected;
            // Rows are stepped by Cairo's own stride, which need not be the width times 4.
            memcpy(&t_expected, t_data + y * t_stride + x * 4, 4);
            // The golden pixel alone decides; whatever the canvas holds there is ignored and stays
            // black in the difference image.
            if (p_unchecked != nullptr && t_expected == *p_unchecked)
                continue;
            uint32_t t_actual = p_canvas.pixel(x, y);
            uint32_t t_diff = 0xFF000000u;
            bool t_differs = false;
            for (int t_shift = 0; t_shift < 32; t_shift += 8)
            {
                int t_delta = std::abs(int((t_actual >> t_shift) & 0xFF) - int((t_expected >> t_shift) & 0xFF));
                if (t_delta > p_tolerance)
                    t_differs = true;
                // Differences are magnified eight times and capped: 3 shows as 24, 40 as 255.
                // Alpha is compared above but not shown, as the image must stay opaque.
                if (t_shift < 24)
                    t_diff |= uint32_t(std::min(255, t_delta * 8)) << t_shift;
            }
            if (t_differs)
            {
                // Just the first five pixels are reported, but the count goes on.
                if (t_mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << t_actual << ", expected " << t_expected;
                // The grey floor keeps small differences visible: a delta of 1 gives 8, raised to
                // 0x48. A pixel differing in alpha alone shows as plain grey.
                t_difference[y * p_canvas.width + x] = t_diff | 0x00404040u;
            }
        }
    cairo_surface_destroy(t_golden);
    // This expectation does not return, so the images below are still written.
    EXPECT_EQ(t_mismatches, 0);
    if (t_mismatches != 0)
    {
        TsTestWritePng(p_canvas.pixels, p_canvas.width, p_canvas.height, std::string(p_name) + ".actual.png");
        TsTestWritePng(t_difference, p_canvas.width, p_canvas.height, std::string(p_name) + ".diff.png");
    }
}
