// Helpers of the rendering tests: a graphics context over a cleared pixel
// buffer, pixel access, and the comparison with golden PNGs that writes the
// drawn and difference images beside the test program when they differ.

#ifndef TS_TESTS_RENDERING_SUPPORT_H
#define TS_TESTS_RENDERING_SUPPORT_H

#include "rendering/graphics_context.h"

#include <string>
#include <vector>

// Premultiplied 0xAARRGGBB pixels with a graphics context drawing into them.
struct TsTestCanvas
{
    // [p_fill] fills the pixels first; [p_scale] scales user space before
    // the drawing context is made over the library context.
    TsTestCanvas(uint32_t p_width, uint32_t p_height, uint32_t p_fill = 0, float p_scale = 1);
    ~TsTestCanvas();
    TsTestCanvas(const TsTestCanvas &) = delete;
    TsTestCanvas &operator=(const TsTestCanvas &) = delete;

    uint32_t pixel(uint32_t p_x, uint32_t p_y) const { return pixels[p_y * width + p_x]; }
    void setpixel(uint32_t p_x, uint32_t p_y, uint32_t p_pixel) { pixels[p_y * width + p_x] = p_pixel; }
    // Rows of '#' for pixels other than [p_background], '.' for the others.
    std::string picture(uint32_t p_background = 0) const;

    uint32_t width, height;
    std::vector<uint32_t> pixels;
    TsGContextRef gcontext;
    TsGraphicsContext *context;
};

// A colour of 8-bit channels as the engine keeps it (each times 257).
TsColor TsTestColor(uint8_t p_red, uint8_t p_green, uint8_t p_blue);

// Compares [p_canvas] with tests/data/rendering/golden/[p_name].png, each
// channel within [p_tolerance]; on a difference writes [p_name].actual.png
// and [p_name].diff.png into the working directory and fails.
void TsTestCompareWithGolden(const TsTestCanvas &p_canvas, const char *p_name, int p_tolerance = 0);
// The same, exactly, leaving out the pixels the golden image has in
// [p_unchecked] (0xAARRGGBB): those the drawing rules leave to the raster
// of the graphics library.
void TsTestCompareWithGoldenExcept(const TsTestCanvas &p_canvas, const char *p_name, uint32_t p_unchecked);

#endif
