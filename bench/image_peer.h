// What the image benchmarks share: the engine's foundation brought up once,
// the smooth 4000 × 3000 picture they transform, and PIL timing the same
// work in one Python process (Debian's /usr/bin/python3), its best time
// reported as the iteration's.

#pragma once

#include "bench/bench_check.h"
#include "foundation/foundation.h"
#include "images/scale.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

// Define one at namespace scope.
struct ImageBenchScope
{
    ImageBenchScope() { BENCH_CHECK(TsInitialize()); }
};

// A smooth 4000 × 3000 picture with some alpha, made once.
inline const TsImageBitmap *BenchPicture()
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

// Runs the Python program [p_script] (written once into a temporary file
// named after [p_tag]) with [p_arguments]; it prints its best time in
// seconds, which becomes the iteration's time.
inline void TimePILPeer(benchmark::State &state, const char *p_script, const char *p_tag, const std::string &p_arguments)
{
    std::string t_path = "/tmp/bench_" + std::string(p_tag) + "_" + std::to_string(getpid()) + ".py";
    std::ofstream(t_path) << p_script;
    std::string t_command = "/usr/bin/python3 " + t_path + " " + p_arguments;
    for (auto _ : state)
    {
        FILE *t_pipe = popen(t_command.c_str(), "r");
        BENCH_CHECK(t_pipe != nullptr);
        double t_seconds = 0;
        BENCH_CHECK(fscanf(t_pipe, "%lf", &t_seconds) == 1);
        pclose(t_pipe);
        state.SetIterationTime(t_seconds);
    }
    unlink(t_path.c_str());
}
