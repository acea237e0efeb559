// Rotating a 4000 × 3000 picture by a quarter turn (pixels moved exactly)
// and freely by 30 degrees with the bilinear filter (the "good" resize
// quality) and with nearest neighbour; beside them PIL's rotate of a
// picture of the same size, expanded to hold the whole turned picture, with
// the matching filter (the best of five in one Python process, through
// Debian's /usr/bin/python3).

#include "bench/image_peer.h"

#include <string>

namespace
{

ImageBenchScope s_scope;

const char *const kTimePIL = R"PY(
import sys, time
from PIL import Image
filters = {"bilinear": Image.BILINEAR, "nearest": Image.NEAREST}
im = Image.effect_noise((500, 375), 64).convert("RGBA").resize((4000, 3000), Image.BICUBIC)
angle, name = float(sys.argv[1]), sys.argv[2]
best = 1e9
for _ in range(5):
    t = time.perf_counter()
    im.rotate(angle, filters[name], expand=True)
    best = min(best, time.perf_counter() - t)
print(best)
)PY";

void Rotate(benchmark::State &state, double p_angle, bool p_bilinear)
{
    const TsImageBitmap *t_source = BenchPicture();
    for (auto _ : state)
    {
        TsImageBitmap *t_rotated = nullptr;
        BENCH_CHECK(TsImageRotateBitmap(t_source, p_angle, p_bilinear, 0, t_rotated));
        benchmark::DoNotOptimize(t_rotated->pixels[0]);
        TsImageFreeBitmap(t_rotated);
    }
}

void BM_RotateQuarterTurn(benchmark::State &state)
{
    Rotate(state, 90, true);
}
BENCHMARK(BM_RotateQuarterTurn)->Unit(benchmark::kMillisecond);

void BM_RotateHalfTurn(benchmark::State &state)
{
    Rotate(state, 180, true);
}
BENCHMARK(BM_RotateHalfTurn)->Unit(benchmark::kMillisecond);

void BM_Rotate30Bilinear(benchmark::State &state)
{
    Rotate(state, 30, true);
}
BENCHMARK(BM_Rotate30Bilinear)->Unit(benchmark::kMillisecond);

void BM_Rotate30Nearest(benchmark::State &state)
{
    Rotate(state, 30, false);
}
BENCHMARK(BM_Rotate30Nearest)->Unit(benchmark::kMillisecond);

// PIL's best rotation of five, reported as the iteration's time.
void PILPeer(benchmark::State &state, const char *p_angle, const char *p_filter)
{
    TimePILPeer(state, kTimePIL, "image_rotate", std::string(p_angle) + " " + p_filter);
}

void BM_PILPeerQuarterTurn(benchmark::State &state)
{
    PILPeer(state, "90", "bilinear");
}
BENCHMARK(BM_PILPeerQuarterTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeerHalfTurn(benchmark::State &state)
{
    PILPeer(state, "180", "bilinear");
}
BENCHMARK(BM_PILPeerHalfTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeer30Bilinear(benchmark::State &state)
{
    PILPeer(state, "30", "bilinear");
}
BENCHMARK(BM_PILPeer30Bilinear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeer30Nearest(benchmark::State &state)
{
    PILPeer(state, "30", "nearest");
}
BENCHMARK(BM_PILPeer30Nearest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
