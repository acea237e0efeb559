// Decoding a 4000 × 3000 photograph-like image from memory, as JPEG
// (quality 90) and as PNG (RGB, zlib level 6), through the image loaders;
// beside them the same files decoded by djpeg (to /dev/null) and by PIL
// (Image.open(...).load(), the best of five in one Python process). The
// files are written once by PIL through Debian's /usr/bin/python3.

#include "bench_check.h"
#include "foundation/foundation.h"
#include "images/image_loader.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Times the engine's loaders against two outside decoders on identical files. The first request
// for the base path generates the pictures and the PIL timing script; the loader benchmarks then
// work from bytes cached in memory, while the peers read the files from disk. Constructing the
// scope object at namespace scope brings the engine up before main, so the benchmarks need no
// set-up of their own.
struct EngineScope
{
    EngineScope() { BENCH_CHECK(TsInitialize() && TsS_init()); }
};
EngineScope s_scope;

const char *const kMakeImages = R"PY(
import sys
from PIL import Image, ImageFilter
import random
random.seed(7)
w, h = 4000, 3000
small = Image.new("RGB", (w // 8, h // 8))
small.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range((w // 8) * (h // 8))])
im = small.resize((w, h), Image.BICUBIC).filter(ImageFilter.GaussianBlur(2))
noise = Image.effect_noise((w, h), 24).convert("RGB")
im = Image.blend(im, noise, 0.15)
im.save(sys.argv[1] + ".jpg", quality=90)
im.save(sys.argv[1] + ".png", compress_level=6)
)PY";

// Image.open reads little more than the header, so load() is needed to force the decode. Only one
// number is printed, in seconds, because PILPeer scans for exactly that; interpreter start and
// imports stay outside it.
const char *const kTimePIL = R"PY(
import sys, time
from PIL import Image
best = 1e9
for _ in range(5):
    t = time.perf_counter()
    Image.open(sys.argv[1]).load()
    best = min(best, time.perf_counter() - t)
print(best)
)PY";

// Returns the path stem shared by the generated files, making them on the first call only. They
// stay on disk afterwards because the peers open them by name.
std::string ImageBase()
{
    static std::string s_base;
    if (s_base.empty())
    {
        s_base = "/tmp/bench_image_decode_" + std::to_string(getpid());
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before Python runs it.
        std::ofstream(s_base + ".py") << kMakeImages;
        BENCH_CHECK(system(("/usr/bin/python3 " + s_base + ".py " + s_base).c_str()) == 0);
        std::ofstream(s_base + "_time.py") << kTimePIL;
    }
    return s_base;
}

const std::vector<uint8_t> &ImageBytes(const std::string &p_extension)
{
    static std::vector<uint8_t> s_jpeg, s_png;
    std::vector<uint8_t> &t_bytes = p_extension == "jpg" ? s_jpeg : s_png;
    if (t_bytes.empty())
    {
        std::ifstream t_in(ImageBase() + "." + p_extension, std::ios::binary);
        t_bytes.assign(std::istreambuf_iterator<char>(t_in), std::istreambuf_iterator<char>());
        // A file that could not be opened yields no bytes and is caught here.
        BENCH_CHECK(!t_bytes.empty());
    }
    return t_bytes;
}

void DecodeWithLoader(benchmark::State &state, const std::string &p_extension)
{
    // Fetched before the loop, so generating and reading the file is not timed.
    const std::vector<uint8_t> &t_bytes = ImageBytes(p_extension);
    for (auto _ : state)
    {
        TsSystemFileHandle *t_stream = TsS_fakeopen(t_bytes.data(), uint32_t(t_bytes.size()));
        TsImageLoader *t_loader = nullptr;
        BENCH_CHECK(TsImageLoader::LoaderForStream(t_stream, t_loader));
        TsBitmapFrame *t_frames = nullptr;
        uint32_t t_count = 0;
        // The count is tested before the first frame is touched. The frames taken here are
        // released separately from the loader, which goes before the stream it was given.
        BENCH_CHECK(t_loader->TakeFrames(t_frames, t_count) && t_count == 1 && t_frames[0].image->width == 4000);
        TsImageFreeFrames(t_frames, t_count);
        delete t_loader;
        TsS_close(t_stream);
    }
    // 4000 × 3000 is 12 million pixels, so 10 iterations in 0.5 s show as 240.
    state.counters["Mpixel/s"] = benchmark::Counter(12.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeJPEG(benchmark::State &state)
{
    DecodeWithLoader(state, "jpg");
}
BENCHMARK(BM_DecodeJPEG)->Unit(benchmark::kMillisecond);

void BM_DecodePNG(benchmark::State &state)
{
    DecodeWithLoader(state, "png");
}
BENCHMARK(BM_DecodePNG)->Unit(benchmark::kMillisecond);

// djpeg, process start included, writing its PPM to /dev/null.
void BM_DjpegPeer(benchmark::State &state)
{
    std::string t_command = "djpeg -outfile /dev/null " + ImageBase() + ".jpg";
    for (auto _ : state)
        BENCH_CHECK(system(t_command.c_str()) == 0);
}
BENCHMARK(BM_DjpegPeer)->Unit(benchmark::kMillisecond);

// PIL's best decode of five, reported as the iteration's time.
void PILPeer(benchmark::State &state, const std::string &p_extension)
{
    std::string t_command = "/usr/bin/python3 " + ImageBase() + "_time.py " + ImageBase() + "." + p_extension;
    for (auto _ : state)
    {
        FILE *t_pipe = popen(t_command.c_str(), "r");
        BENCH_CHECK(t_pipe != nullptr);
        double t_seconds = 0;
        BENCH_CHECK(fscanf(t_pipe, "%lf", &t_seconds) == 1);
        pclose(t_pipe);
        // Takes effect through UseManualTime on the registrations below; three iterations of the
        // script make 15 decodes in all.
        state.SetIterationTime(t_seconds);
    }
}

void BM_PILPeerJPEG(benchmark::State &state)
{
    PILPeer(state, "jpg");
}
BENCHMARK(BM_PILPeerJPEG)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PILPeerPNG(benchmark::State &state)
{
    PILPeer(state, "png");
}
BENCHMARK(BM_PILPeerPNG)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
