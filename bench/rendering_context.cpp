// Filling and stroking 10,000 rectangles a frame through the drawing
// interface into a 1024 × 768 graphics context, plain and antialiased,
// beside the same rectangles drawn straight through the graphics library:
// the difference is what the interface's legacy geometry costs.

#include "bench/bench_check.h"
#include "graphics/graphics.h"
#include "rendering/graphics_context.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Draws one list of randomly placed, coloured boxes into a 1024 by 768 pixel buffer by two routes.
// MakeBoxes starts from a fixed seed, so both routes get the same geometry and colours.
// DrawThroughContext sets a foreground colour and calls the rectangle methods of
// TsGraphicsContext, while DrawThroughLibrary builds and fills a path on a TsGContextRef; the BM_
// functions only choose the flags. The boxes, buffer and context are made before the timed loop,
// and the pixels are not cleared between frames.
struct Box
{
    TsRectangle rect;
    TsColor colour;
};

std::vector<Box> MakeBoxes()
{
    std::mt19937 t_random(20000);
    // Boxes may cross the right and bottom edges: x 1000 with width 60 reaches 1060, past 1024,
    // and y 740 with height 60 reaches 800, past 768. Clipping is therefore part of the work.
    std::uniform_int_distribution<int> t_x(0, 1000), t_y(0, 740), t_size(2, 60), t_byte(0, 255);
    std::vector<Box> t_boxes(10000);
    for (Box &t_box : t_boxes)
    {
        // A braced list is evaluated left to right, so x, y, width and height take their random
        // numbers in a defined order. Ordinary call arguments would not promise that.
        t_box.rect = TsRectangle{int16_t(t_x(t_random)), int16_t(t_y(t_random)), uint16_t(t_size(t_random)), uint16_t(t_size(t_random))};
        uint8_t r = uint8_t(t_byte(t_random)), g = uint8_t(t_byte(t_random)), b = uint8_t(t_byte(t_random));
        // The pixel holds opaque alpha, then red, green and blue from high byte to low. A channel
        // of 200 is stored as 200 * 257 = 51400.
        t_box.colour = TsColor{0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b, uint16_t(r * 257), uint16_t(g * 257),
                               uint16_t(b * 257), 0};
    }
    return t_boxes;
}

// [p_stroke] strokes with width 1 (0 for hairlines) instead of filling.
void DrawThroughContext(benchmark::State &p_state, bool p_antialias, bool p_stroke, uint16_t p_width)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    std::vector<Box> t_boxes = MakeBoxes();
    std::vector<uint32_t> t_pixels(1024 * 768);
    // 4096 is the row stride in bytes, 1024 pixels of 4 bytes. The context draws into t_pixels,
    // which is declared first and so is destroyed after it.
    TsGraphicsContext t_context(1024, 768, 4096, t_pixels.data(), true);
    // A constructor can't return a failure, so the missing library context is what shows it.
    if (t_context.getgcontextref() == nullptr)
    {
        p_state.SkipWithError("no context");
        return;
    }
    t_context.setquality(p_antialias ? kTsContextQualityAntialiased : kTsContextQualityPlain);
    t_context.setlineatts(p_width, kTsContextLineStyleSolid, kTsContextCapStyleButt, kTsContextJoinStyleMiter);
    for (auto _ : p_state)
    {
        for (const Box &t_box : t_boxes)
        {
            t_context.setforeground(t_box.colour);
            if (p_stroke)
                t_context.drawrect(t_box.rect, true);
            else
                t_context.fillrect(t_box.rect);
        }
        benchmark::DoNotOptimize(t_pixels.data());
    }
    // Items are rectangles, so the rate compares directly with the one from DrawThroughLibrary.
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_boxes.size()));
}

// The peer: the same rectangles as library calls, without the interface.
void DrawThroughLibrary(benchmark::State &p_state, bool p_antialias)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    std::vector<Box> t_boxes = MakeBoxes();
    std::vector<uint32_t> t_pixels(1024 * 768);
    TsGContextRef t_context;
    if (!TsGContextCreateWithPixels(1024, 768, 4096, t_pixels.data(), true, t_context))
    {
        p_state.SkipWithError("no context");
        return;
    }
    TsGContextSetShouldAntialias(t_context, p_antialias);
    for (auto _ : p_state)
    {
        for (const Box &t_box : t_boxes)
        {
            // The shift undoes the multiplication by 257: 51400 >> 8 is 200 again, which becomes
            // about 0.784.
            float r = (t_box.colour.red >> 8) / 255.0f, g = (t_box.colour.green >> 8) / 255.0f, b = (t_box.colour.blue >> 8) / 255.0f;
            TsGContextSetFillRGBAColor(t_context, r, g, b, 1);
            TsGContextSetStrokeRGBAColor(t_context, r, g, b, 1);
            // A new path for each box keeps each fill to a single rectangle.
            TsGContextBeginPath(t_context);
            TsGContextAddRectangle(t_context, {float(t_box.rect.x), float(t_box.rect.y), float(t_box.rect.width), float(t_box.rect.height)});
            TsGContextFill(t_context);
        }
        benchmark::DoNotOptimize(t_pixels.data());
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_boxes.size()));
    TsGContextRelease(t_context);
}

void BM_ContextFillRects(benchmark::State &p_state)
{
    DrawThroughContext(p_state, false, false, 0);
}
void BM_ContextFillRectsAntialiased(benchmark::State &p_state)
{
    DrawThroughContext(p_state, true, false, 0);
}
void BM_ContextStrokeRectsHairline(benchmark::State &p_state)
{
    DrawThroughContext(p_state, false, true, 0);
}
void BM_ContextStrokeRectsWidth3Antialiased(benchmark::State &p_state)
{
    DrawThroughContext(p_state, true, true, 3);
}
void BM_LibraryFillRects(benchmark::State &p_state)
{
    DrawThroughLibrary(p_state, false);
}
void BM_LibraryFillRectsAntialiased(benchmark::State &p_state)
{
    DrawThroughLibrary(p_state, true);
}
} // namespace

BENCHMARK(BM_ContextFillRects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFillRects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextFillRectsAntialiased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFillRectsAntialiased)->Unit(benchmark::kMillisecond);
// The stroke runs have no library counterpart, as DrawThroughLibrary only fills.
BENCHMARK(BM_ContextStrokeRectsHairline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextStrokeRectsWidth3Antialiased)->Unit(benchmark::kMillisecond);
