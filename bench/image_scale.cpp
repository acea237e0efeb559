// Scaling a 4000 × 3000 picture to 800 × 600 with each filter: nearest,
// bilinear (the "good" resize quality) and the cubic spline ("best");
// beside them PIL's resize of a picture of the same size with its bilinear
// and bicubic filters (the best of five in one Python process, through
// Debian's /usr/bin/python3).

#include "bench_check.h"
#include "foundation/foundation.h"
#include "images/scale.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

struct EngineScope
{
    EngineScope() { BENCH_CHECK(TsInitialize()); }
};
EngineScope s_scope;

const char *const kTimePIL = R"PY(
import sys, time
from PIL import Image
filters = {"bilinear": Image.BILINEAR, "bicubic": Image.BICUBIC, "nearest": Image.NEAREST}
im = Image.effect_noise((500, 375), 64).convert("RGBA").resize((4000, 3000), Image.BICUBIC)
best = 1e9
for _ in range(5):
    t = time.perf_counter()
    im.resize((800, 600), filters[sys.argv[1]])
    best = min(best, time.perf_counter() - t)
print(best)
)PY";

// A smooth 4000 × 3000 picture with some alpha.
const TsImageBitmap *Picture()
{
    static TsImageBitmap *s_bitmap = nullptr;
    if (s_bitmap == nullptr)
    {
        BENCH_CHECK(TsImageBitmapCreate(4000, 3000, s_bitmap));
        for (uint32_t y = 0; y < 3000; y++)
            for (uint32_t x = 0; x < 4000; x++)
            {
                uint32_t r = uint32_t(127.5 + 127.5 * std::sin(x * 0.011 + y * 0.003));
                uint32_t g = uint32_t(127.5 + 127.5 * std::cos(y * 0.009 - x * 0.002));
                uint32_t b = (x ^ y) & 0xFF;
                s_bitmap->pixels[size_t(y) * 4000 + x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        TsImageBitmapCheckTransparency(s_bitmap);
    }
    return s_bitmap;
}

void Scale(benchmark::State &state, uint32_t p_quality, uint32_t p_width = 800, uint32_t p_height = 600)
{
    const TsImageBitmap *t_source = Picture();
    for (auto _ : state)
    {
        TsImageBitmap *t_scaled = nullptr;
        BENCH_CHECK(TsImageScaleBitmap(t_source, p_width, p_height, p_quality, t_scaled));
        benchmark::DoNotOptimize(t_scaled->pixels[0]);
        TsImageFreeBitmap(t_scaled);
    }
    state.counters["Mpixel/s"] = benchmark::Counter(12.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ScaleNearest(benchmark::State &state)
{
    Scale(state, kTsImageScaleQualityNearest);
}
BENCHMARK(BM_ScaleNearest)->Unit(benchmark::kMillisecond);

void BM_ScaleBilinear(benchmark::State &state)
{
    Scale(state, kTsImageScaleQualityBilinear);
}
BENCHMARK(BM_ScaleBilinear)->Unit(benchmark::kMillisecond);

void BM_ScaleSpline(benchmark::State &state)
{
    Scale(state, kTsImageScaleQualitySpline);
}
BENCHMARK(BM_ScaleSpline)->Unit(benchmark::kMillisecond);

// Each pass of the spline alone: the rows only (4000 x 3000 to 800 x 3000)
// and the columns only (to 4000 x 600).
void BM_ScaleSplineRows(benchmark::State &state)
{
    Scale(state, kTsImageScaleQualitySpline, 800, 3000);
}
BENCHMARK(BM_ScaleSplineRows)->Unit(benchmark::kMillisecond);

void BM_ScaleSplineColumns(benchmark::State &state)
{
    Scale(state, kTsImageScaleQualitySpline, 4000, 600);
}
BENCHMARK(BM_ScaleSplineColumns)->Unit(benchmark::kMillisecond);

// PIL's best resize of five, reported as the iteration's time.
void PILPeer(benchmark::State &state, const char *p_filter)
{
    static std::string s_script;
    if (s_script.empty())
    {
        s_script = "/tmp/bench_image_scale_" + std::to_string(getpid()) + ".py";
        std::ofstream(s_script) << kTimePIL;
    }
    std::string t_command = "/usr/bin/python3 " + s_script + " " + p_filter;
    for (auto _ : state)
    {
        FILE *t_pipe = popen(t_command.c_str(), "r");
        BENCH_CHECK(t_pipe != nullptr);
        double t_seconds = 0;
        BENCH_CHECK(fscanf(t_pipe, "%lf", &t_seconds) == 1);
        pclose(t_pipe);
        state.SetIterationTime(t_seconds);
    }
}

void BM_PILPeerNearest(benchmark::State &state)
{
    PILPeer(state, "nearest");
}
BENCHMARK(BM_PILPeerNearest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeerBilinear(benchmark::State &state)
{
    PILPeer(state, "bilinear");
}
BENCHMARK(BM_PILPeerBilinear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeerBicubic(benchmark::State &state)
{
    PILPeer(state, "bicubic");
}
BENCHMARK(BM_PILPeerBicubic)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
