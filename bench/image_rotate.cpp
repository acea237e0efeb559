// Rotating a 4000 × 3000 picture by a quarter turn (pixels moved exactly)
// and freely by 30 degrees with the bilinear filter (the "good" resize
// quality) and with nearest neighbour; beside them PIL's rotate of a
// picture of the same size, expanded to hold the whole turned picture, with
// the matching filter (the best of five in one Python process, through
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

void Rotate(benchmark::State &state, double p_angle, bool p_bilinear)
{
    const TsImageBitmap *t_source = Picture();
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
    static std::string s_script;
    if (s_script.empty())
    {
        s_script = "/tmp/bench_image_rotate_" + std::to_string(getpid()) + ".py";
        std::ofstream(s_script) << kTimePIL;
    }
    std::string t_command = "/usr/bin/python3 " + s_script + " " + p_angle + " " + p_filter;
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
