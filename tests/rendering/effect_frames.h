// What the visual-effect and transition tests share: the pictures that
// tests/data/rendering/gen_effects.py wrote, a surface of the frames' size
// with the effect area inside a magenta margin, and the comparison of a
// surface with an expected frame, which writes the actual frame and the
// difference image beside the test when they differ.

#ifndef TS_TESTS_RENDERING_EFFECT_FRAMES_H
#define TS_TESTS_RENDERING_EFFECT_FRAMES_H

#include "graphics/graphics.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace effect_frames
{
constexpr uint32_t kSurfaceWidth = 144, kSurfaceHeight = 80;
constexpr TsGIntegerRectangle kArea = {5, 3, 136, 72};
constexpr uint32_t kMagenta = 0xFFFF00FF;

inline std::string DataPath(const std::string &p_name)
{
    return std::string(TS_TEST_DATA_DIR) + "/rendering/effects/" + p_name + ".png";
}

// The opaque pixels (0xFFRRGGBB) of a PNG; empty when it cannot be read.
inline std::vector<uint32_t> ReadPng(const std::string &p_path, uint32_t &r_width, uint32_t &r_height)
{
    std::vector<uint32_t> t_pixels;
    cairo_surface_t *t_surface = cairo_image_surface_create_from_png(p_path.c_str());
    if (cairo_surface_status(t_surface) == CAIRO_STATUS_SUCCESS)
    {
        r_width = uint32_t(cairo_image_surface_get_width(t_surface));
        r_height = uint32_t(cairo_image_surface_get_height(t_surface));
        const uint8_t *t_data = cairo_image_surface_get_data(t_surface);
        int t_stride = cairo_image_surface_get_stride(t_surface);
        t_pixels.resize(size_t(r_width) * r_height);
        for (uint32_t y = 0; y < r_height; y++)
            for (uint32_t x = 0; x < r_width; x++)
            {
                uint32_t t_pixel;
                memcpy(&t_pixel, t_data + size_t(y) * t_stride + x * 4, 4);
                t_pixels[size_t(y) * r_width + x] = t_pixel | 0xFF000000u;
            }
    }
    cairo_surface_destroy(t_surface);
    return t_pixels;
}

inline void WritePng(const std::string &p_path, std::vector<uint32_t> p_pixels, uint32_t p_width, uint32_t p_height)
{
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(p_pixels.data()),
                                                                     CAIRO_FORMAT_RGB24, int(p_width), int(p_height), int(p_width * 4));
    cairo_surface_write_to_png(t_surface, p_path.c_str());
    cairo_surface_destroy(t_surface);
}

// One of the test pictures as an opaque image (a new reference).
inline TsGImageRef Picture(const char *p_kind)
{
    uint32_t t_width = 0, t_height = 0;
    std::vector<uint32_t> t_pixels = ReadPng(DataPath(std::string("pictures/") + p_kind), t_width, t_height);
    if (t_pixels.empty())
        return nullptr;
    TsGRaster t_raster{kTsGRasterFormatARGB, t_width, t_height, t_width * 4, t_pixels.data()};
    TsGImageRef t_image = nullptr;
    if (!TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, t_image))
        return nullptr;
    return t_image;
}

// A window-like surface: opaque pixels, magenta all over.
struct Surface
{
    std::vector<uint32_t> pixels;
    TsGContextRef context = nullptr;

    Surface() : pixels(size_t(kSurfaceWidth) * kSurfaceHeight, kMagenta)
    {
        if (!TsGContextCreateWithPixels(kSurfaceWidth, kSurfaceHeight, kSurfaceWidth * 4, pixels.data(), false, context))
            context = nullptr;
    }
    ~Surface()
    {
        if (context != nullptr)
            TsGContextRelease(context);
    }
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * kSurfaceWidth + x] | 0xFF000000u; }
};

// Compares the surface with the expected frame [p_name] within
// [p_tolerance] per channel; on a mismatch writes <p_name>.actual.png and
// <p_name>.diff.png (differing pixels red, the rest dimmed) in the current
// folder and fails.
inline void ExpectFrame(const Surface &p_surface, const std::string &p_name, int p_tolerance = 0)
{
    SCOPED_TRACE(p_name);
    uint32_t t_width = 0, t_height = 0;
    std::vector<uint32_t> t_expected = ReadPng(DataPath(p_name), t_width, t_height);
    ASSERT_FALSE(t_expected.empty()) << "cannot read " << DataPath(p_name);
    ASSERT_EQ(t_width, kSurfaceWidth);
    ASSERT_EQ(t_height, kSurfaceHeight);
    std::vector<uint32_t> t_diff(t_expected.size());
    int t_mismatches = 0;
    for (uint32_t y = 0; y < kSurfaceHeight; y++)
        for (uint32_t x = 0; x < kSurfaceWidth; x++)
        {
            uint32_t t_actual = p_surface.At(x, y), t_want = t_expected[size_t(y) * kSurfaceWidth + x];
            bool t_same = true;
            for (int t_shift = 0; t_shift < 24; t_shift += 8)
            {
                int t_delta = int((t_actual >> t_shift) & 0xFF) - int((t_want >> t_shift) & 0xFF);
                if (t_delta > p_tolerance || t_delta < -p_tolerance)
                    t_same = false;
            }
            t_diff[size_t(y) * kSurfaceWidth + x] = t_same ? ((t_want >> 2) & 0x3F3F3F) : 0xFF0000;
            if (!t_same && t_mismatches++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << (t_actual & 0xFFFFFF) << ", expected "
                              << (t_want & 0xFFFFFF);
        }
    if (t_mismatches != 0)
    {
        WritePng(p_name + ".actual.png", p_surface.pixels, kSurfaceWidth, kSurfaceHeight);
        WritePng(p_name + ".diff.png", t_diff, kSurfaceWidth, kSurfaceHeight);
        ADD_FAILURE() << t_mismatches << " pixels differ; wrote " << p_name << ".actual.png and " << p_name << ".diff.png";
    }
}

// True when the area of the surface shows [p_image] exactly.
inline bool AreaShows(const Surface &p_surface, TsGImageRef p_image)
{
    for (uint32_t y = 0; y < kArea.height; y++)
        for (uint32_t x = 0; x < kArea.width; x++)
        {
            uint32_t t_pixel = 0;
            if (!TsGImageGetPixel(p_image, x, y, t_pixel))
                return false;
            if (p_surface.At(kArea.x + x, kArea.y + y) != (t_pixel | 0xFF000000u))
                return false;
        }
    return true;
}
} // namespace effect_frames

#endif
