// Graphics drawing themselves into a 1024 × 768 context: 10,000 polylines
// of 100 points each, beside the same paths stroked straight through the
// graphics library and by Cairo itself; and a 1000 × 1000 linear and radial gradient fill,
// beside Cairo's own gradients of the same size, and the other kinds.

#include "bench/bench_check.h"
#include "controls/graphic.h"
#include "graphics/graphics.h"
#include "rendering/graphics_context.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>
#include <vector>

namespace
{

// Times polylines and gradient fills drawn by the engine against the same work done closer to the
// metal. MakePaths draws from a fixed seed, so the graphic objects, the library paths and the
// Cairo paths all stroke the same 10,000 lines. ContextGradient and CairoGradient each fill a 1000
// × 1000 square, and the small functions after them only choose the kind, the turn and the
// quality. Each benchmark owns its pixel buffer and builds its objects before the timed loop, so
// that only the drawing is measured.
std::vector<std::vector<TsPoint>> MakePaths()
{
    std::mt19937 t_random(100);
    std::uniform_int_distribution<int> t_x(0, 1023), t_y(0, 767), t_step(-12, 12);
    std::vector<std::vector<TsPoint>> t_paths(10000);
    for (std::vector<TsPoint> &t_path : t_paths)
    {
        // This starting position is not stored itself: the first point pushed is already one step
        // away from it.
        int x = t_x(t_random), y = t_y(t_random);
        for (int i = 0; i < 100; i++)
        {
            // Each point lies at most 12 pixels from the last on either axis and is held inside
            // the context: from x = 1020 a step of 9 gives 1029, kept at 1023. The clamp also
            // means the narrowing to int16_t loses nothing.
            x = std::min(1023, std::max(0, x + t_step(t_random)));
            y = std::min(767, std::max(0, y + t_step(t_random)));
            t_path.push_back({int16_t(x), int16_t(y)});
        }
    }
    return t_paths;
}

void BM_GraphicsPolylines(benchmark::State &p_state)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    std::vector<std::vector<TsPoint>> t_paths = MakePaths();
    std::vector<TsGraphic *> t_graphics;
    for (const std::vector<TsPoint> &t_path : t_paths)
    {
        TsGraphic *g = new TsGraphic;
        // The style bits are cleared under their mask before the line style is set, so that no
        // bits of another style stay beside it.
        g->setflag(false, kTsGraphicFlagStyleMask);
        g->setflag(true, kTsGraphicStyleLine);
        BENCH_CHECK(g->setpointlist(t_path.data(), uint32_t(t_path.size())));
        // Comes after setpointlist, since the rectangle has to follow from the points just given.
        g->compute_minrect();
        t_graphics.push_back(g);
    }
    std::vector<uint32_t> t_pixels(1024 * 768);
    // 4096 is the row length in bytes, 1024 pixels of 4. The context draws straight into the
    // vector, which therefore must not be resized and is declared first, so that it is destroyed
    // last.
    TsGraphicsContext t_context(1024, 768, 4096, t_pixels.data(), true);
    for (auto _ : p_state)
    {
        // The whole context is given as the area to draw, so no graphic is left out for lying
        // outside it. The pixels are not cleared between passes.
        for (TsGraphic *g : t_graphics)
            g->draw(&t_context, {0, 0, 1024, 768}, false, false);
        benchmark::DoNotOptimize(t_pixels.data());
    }
    // An item is one polyline, 10,000 in a pass, in all three polyline benchmarks, so their item
    // rates can be compared directly.
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_graphics.size()));
    for (TsGraphic *g : t_graphics)
        delete g;
}

// The peer: the same polylines stroked as library paths.
void BM_LibraryPolylines(benchmark::State &p_state)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    std::vector<std::vector<TsPoint>> t_paths = MakePaths();
    std::vector<uint32_t> t_pixels(1024 * 768);
    TsGContextRef t_context;
    BENCH_CHECK(TsGContextCreateWithPixels(1024, 768, 4096, t_pixels.data(), true, t_context));
    TsGContextSetShouldAntialias(t_context, true);
    TsGContextSetStrokeWidth(t_context, 1);
    for (auto _ : p_state)
    {
        for (const std::vector<TsPoint> &t_path : t_paths)
        {
            // The colour is set for each path, though it never changes, just as the Cairo loop
            // sets its source for each path, so both carry that cost.
            TsGContextSetStrokeRGBAColor(t_context, 0, 0, 0, 1);
            TsGContextBeginPath(t_context);
            TsGContextMoveTo(t_context, {t_path[0].x + 0.5f, t_path[0].y + 0.5f});
            for (size_t i = 1; i < t_path.size(); i++)
                TsGContextLineTo(t_context, {t_path[i].x + 0.5f, t_path[i].y + 0.5f});
            TsGContextStroke(t_context);
        }
        benchmark::DoNotOptimize(t_pixels.data());
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_paths.size()));
    TsGContextRelease(t_context);
}

// The peer the aim is given against: the same polylines stroked by Cairo
// directly, with a new graphic's stroke (1 pixel, round caps and joins,
// anti-aliased), into a surface over the same pixels.
void BM_CairoPolylines(benchmark::State &p_state)
{
    std::vector<std::vector<TsPoint>> t_paths = MakePaths();
    std::vector<uint32_t> t_pixels(1024 * 768);
    // The surface uses the vector's memory and does not own it, so the vector has to outlive the
    // surface.
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(t_pixels.data()),
                                                                     CAIRO_FORMAT_ARGB32, 1024, 768, 4096);
    cairo_t *t_cairo = cairo_create(t_surface);
    // Cairo starts with a width of 2, butt caps and mitred joins, so width, cap and join must all
    // be set to match the graphic's stroke.
    cairo_set_line_width(t_cairo, 1);
    cairo_set_line_cap(t_cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(t_cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_antialias(t_cairo, CAIRO_ANTIALIAS_DEFAULT);
    for (auto _ : p_state)
    {
        for (const std::vector<TsPoint> &t_path : t_paths)
        {
            cairo_set_source_rgba(t_cairo, 0, 0, 0, 1);
            cairo_new_path(t_cairo);
            cairo_move_to(t_cairo, t_path[0].x + 0.5, t_path[0].y + 0.5);
            for (size_t i = 1; i < t_path.size(); i++)
                cairo_line_to(t_cairo, t_path[i].x + 0.5, t_path[i].y + 0.5);
            // Stroking also clears the current path, and a place where the polyline crosses itself
            // is painted once, as the path is stroked as a single shape.
            cairo_stroke(t_cairo);
        }
        benchmark::DoNotOptimize(t_pixels.data());
    }
    p_state.SetItemsProcessed(int64_t(p_state.iterations()) * int64_t(t_paths.size()));
    cairo_destroy(t_cairo);
    cairo_surface_destroy(t_surface);
}

// A 1000 × 1000 fill with a gradient record of [p_kind], through the
// drawing interface as a graphic's fill goes; [p_turned] turns its axes by
// an eighth of a turn, [p_quality] is the record's quality.
void ContextGradient(benchmark::State &p_state, uint32_t p_kind, bool p_turned = false, uint32_t p_quality = 0)
{
    BENCH_CHECK(TsInitialize());
    BENCH_CHECK(TsGraphicsInitialize());
    TsGradientFill *t_gradient = nullptr;
    BENCH_CHECK(TsGradientFillInit(t_gradient, {0, 0, 1000, 1000}));
    TsGradientFillSetKind(*t_gradient, p_kind);
    TsGradientFillSetQuality(*t_gradient, p_quality);
    t_gradient->origin = {0, 0};
    // The origin is (0, 0), so these points are also the axes' directions. Turned by 45 degrees,
    // an axis of 1000 becomes (707, 707), as 1000 * 0.7071 is about 707; the second axis, (-707,
    // 707), stays at a right angle to it and keeps the same length.
    t_gradient->primary = p_turned ? TsPoint{707, 707} : TsPoint{1000, 0};
    t_gradient->secondary = p_turned ? TsPoint{-707, 707} : TsPoint{0, 1000};
    std::vector<uint32_t> t_pixels(1000 * 1000);
    TsGraphicsContext t_context(1000, 1000, 4000, t_pixels.data(), true);
    for (auto _ : p_state)
    {
        // Colour and gradient are set again in each pass, as CairoGradient sets its source each
        // time, so the cost of setting up a fill is part of the result on both sides.
        t_context.setforeground(t_context.getwhite());
        t_context.setgradient(t_gradient);
        t_context.fillrect({0, 0, 1000, 1000});
        benchmark::DoNotOptimize(t_pixels.data());
    }
    TsGradientFillFree(t_gradient);
}

void CairoGradient(benchmark::State &p_state, bool p_radial)
{
    std::vector<uint32_t> t_pixels(1000 * 1000);
    cairo_surface_t *t_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(t_pixels.data()),
                                                                     CAIRO_FORMAT_ARGB32, 1000, 1000, 4000);
    cairo_t *t_cairo = cairo_create(t_surface);
    // The radial pattern is centred on the top left corner, so the square shows a quarter of the
    // circle. The far corner is about 1,414 away, beyond the radius of 1000, and takes the last
    // colour, because Cairo pads gradients by default.
    cairo_pattern_t *t_pattern = p_radial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 1000)
                                          : cairo_pattern_create_linear(0, 0, 1000, 0);
    // White at the start to black at the end: in the linear pattern a pixel a quarter of the way
    // across, near x = 250, comes out at about 0.75 grey.
    cairo_pattern_add_color_stop_rgb(t_pattern, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(t_pattern, 1, 0, 0, 0);
    for (auto _ : p_state)
    {
        cairo_set_source(t_cairo, t_pattern);
        cairo_rectangle(t_cairo, 0, 0, 1000, 1000);
        cairo_fill(t_cairo);
        benchmark::DoNotOptimize(t_pixels.data());
    }
    // The context holds its own reference to the pattern it was last given, so dropping this one
    // first is in order; the pattern goes when the context does.
    cairo_pattern_destroy(t_pattern);
    cairo_destroy(t_cairo);
    cairo_surface_destroy(t_surface);
}

// Runs with the default arguments, axes unturned and quality 0, which makes it the match for
// BM_CairoGradientLinear.
void BM_ContextGradientLinear(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindLinear);
}
void BM_ContextGradientRadial(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindRadial);
}
// With the axes turned the colour changes along both x and y, so rows of pixels differ from one
// another, unlike in the plain linear fill.
void BM_ContextGradientLinearTurned(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindLinear, true);
}
// This one is turned as well, so its quality cost shows against BM_ContextGradientLinearTurned and
// not against the plain linear fill.
void BM_ContextGradientLinearGoodQuality(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindLinear, true, 1);
}
// This kind and the four after it have no Cairo benchmark here; they can be read against the
// engine's own linear and radial times.
void BM_ContextGradientConical(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindConical);
}
void BM_ContextGradientDiamond(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindDiamond);
}
void BM_ContextGradientSpiral(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindSpiral);
}
void BM_ContextGradientXY(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindXY);
}
void BM_ContextGradientSqrtXY(benchmark::State &p_state)
{
    ContextGradient(p_state, kTsGradientFillKindSqrtXY);
}
void BM_CairoGradientLinear(benchmark::State &p_state)
{
    CairoGradient(p_state, false);
}
void BM_CairoGradientRadial(benchmark::State &p_state)
{
    CairoGradient(p_state, true);
}

} // namespace

// No real-time option is needed here: the drawing is called directly in this process and not
// through a shell command. Linear and radial are each followed by their Cairo peer in the report.
BENCHMARK(BM_GraphicsPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGradientLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGradientRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientLinearTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientLinearGoodQuality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientConical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientDiamond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientSpiral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextGradientSqrtXY)->Unit(benchmark::kMillisecond);
