// Scaling a 4000 × 3000 picture to 800 × 600 with each filter: nearest,
// bilinear (the "good" resize quality) and the cubic spline ("best");
// beside them PIL's resize of a picture of the same size with its bilinear
// and bicubic filters (the best of five in one Python process, through
// Debian's /usr/bin/python3).

#include "bench/image_peer.h"

#include <string>

namespace
{

ImageBenchScope s_scope;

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

void Scale(benchmark::State &state, uint32_t p_quality, uint32_t p_width = 800, uint32_t p_height = 600)
{
    const TsImageBitmap *t_source = BenchPicture();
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
    TimePILPeer(state, kTimePIL, "image_scale", p_filter);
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
