// Filling anti-aliased paths: 10,000 small shapes (ellipses, rounded
// rectangles, triangles) filled into one 1024 × 768 context per iteration,
// through the whole path of the drawing library (current path, paint set-up,
// clip, Cairo fill).

#include "bench/bench_check.h"
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
// Draws a fixed pseudo-random list of shapes on each timed pass and reports shapes filled per
// second, once unclipped and once clipped. The list, the pixel buffer and the context over it are
// all made before timing starts, and the two registered benchmarks differ only in the flag they
// pass. Pixels are not cleared between passes, so later fills land on what earlier ones left.
struct Shape
{
    int kind;
    float x, y, w, h;
    float r, g, b;
};

std::vector<Shape> MakeShapes()
{
    std::mt19937 t_random(10000);
    std::uniform_real_distribution<float> t_x(0, 1000), t_y(0, 740), t_size(4, 40), t_unit(0, 1);
    std::vector<Shape> t_shapes(10000);
    // Kinds cycle with the index, so shape 4 is kind 1. Braced initialisers are evaluated left to
    // right, which fixes the order of the random draws.
    for (size_t i = 0; i < t_shapes.size(); i++)
        t_shapes[i] = Shape{int(i % 3), t_x(t_random), t_y(t_random), t_size(t_random), t_size(t_random), t_unit(t_random), t_unit(t_random), t_unit(t_random)};
    return t_shapes;
}

void FillPaths(benchmark::State &p_state, bool p_clip)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    std::vector<Shape> t_shapes = MakeShapes();
    std::vector<uint32_t> t_pixels(1024 * 768);
    TsGContextRef t_context;
    // The stride is in bytes: 1024 pixels of 4 bytes make 4096. The buffer has to outlive the
    // context.
    if (!TsGContextCreateWithPixels(1024, 768, 4096, t_pixels.data(), true, t_context))
    {
        p_state.SkipWithError("no context");
        return;
    }
    TsGContextSetShouldAntialias(t_context, true);
    if (p_clip)
        TsGContextClipToRect(t_context, {50, 50, 900, 650});
    for (auto _ : p_state)
    {
        for (const Shape &s : t_shapes)
        {
            TsGContextSetFillRGBAColor(t_context, s.r, s.g, s.b, 0.8f);
            switch (s.kind)
            {
            case 0:
                TsGContextAddEllipse(t_context, {s.x, s.y}, {s.w, s.h}, 0);
                break;
            case 1:
                TsGContextAddRoundedRectangle(t_context, {s.x, s.y, s.w, s.h}, {3, 3});
                break;
            default:
            {
                // With x 10, y 20, w 30 and h 12 the corners are (10, 20), (40, 26) and (20, 32).
                TsGPoint t_points[3] = {{s.x, s.y}, {s.x + s.w, s.y + s.h / 2}, {s.x + s.w / 3, s.y + s.h}};
                TsGContextAddPolygon(t_context, t_points, 3);
            }
            }
            TsGContextFill(t_context);
        }
        benchmark::DoNotOptimize(t_pixels.data());
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_shapes.size()));
    TsGContextRelease(t_context);
}

void BM_FillAntialiasedPaths(benchmark::State &p_state)
{
    FillPaths(p_state, false);
}

void BM_FillAntialiasedPathsClipped(benchmark::State &p_state)
{
    FillPaths(p_state, true);
}
} // namespace

BENCHMARK(BM_FillAntialiasedPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAntialiasedPathsClipped)->Unit(benchmark::kMillisecond);
