// The Filters module's throughput: compress and decompress of 10 MB of
// word-like text beside gzip -6 and gzip -d doing the same work on a file of
// the same bytes (in the page cache, output to /dev/null), and Base64
// encoding and decoding of 10 MB in bytes per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "exec/exec_filters.h"
#include "system/system.h"

namespace
{

// Times compression, decompression and Base64 on 10 MB of generated text, with the gzip program as
// the peer for the first two. Sample yields the same bytes on every call, so the engine's
// in-memory data and the file that gzip reads are identical. The engine benchmarks call Start,
// wrap the sample with MakeData and release each result inside the loop; the gzip ones take their
// paths from GetFiles and run a shell command. Rates are counted in plain bytes in both
// directions, and a failed step aborts the program.
const size_t kSize = 10 * 1024 * 1024;

// The empty string constant serves as the sign that the engine is up. The library may call a
// benchmark function several times while it settles the iteration count, so this has to be
// repeatable.
void Start()
{
    if (kTsEmptyString == nullptr && !TsInitialize())
        abort();
}

// Word-like text that compresses about as well as prose does.
std::string Sample()
{
    static const char *const kWords[] = {"the", "card", "stack", "button", "field", "script", "handler", "message",
                                         "value", "of", "and", "put", "into", "repeat", "with", "end", "if", "then"};
    std::string t_text;
    t_text.reserve(kSize);
    uint32_t t_seed = 1;
    while (t_text.size() < kSize)
    {
        // A linear congruential generator, wrapping at 32 bits, from a fixed seed. The word is
        // picked from the high bits because the low bits of such a generator repeat after short
        // periods. The first step gives 1103527590; shifted by 16 that is 16838, and 16838 % 18 is
        // 8, so the text begins with "value".
        t_seed = t_seed * 1103515245 + 12345;
        t_text += kWords[(t_seed >> 16) % 18];
        // Three bits must be zero for a line end, about one word in eight; six bits for a number,
        // about one in 64. The number has no space after it, so the next word joins on to it.
        t_text += (t_seed & 0x7000) == 0 ? "\n" : " ";
        if ((t_seed & 0x3f00) == 0)
            t_text += std::to_string(t_seed % 100000);
    }
    // The last word can run past the end, so the text is cut to exactly kSize, the figure the
    // rates and the ratio use.
    t_text.resize(kSize);
    return t_text;
}

// The caller owns the returned value and releases it.
TsDataRef MakeData(const std::string &p_bytes)
{
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_bytes.data()), uindex_t(p_bytes.size()), t_data))
        abort();
    return t_data;
}

struct Files
{
    std::string plain, compressed;
    Files()
    {
        char t_plain[] = "/tmp/ts_bench_filters_XXXXXX";
        int t_fd = mkstemp(t_plain);
        std::string t_text = Sample();
        if (t_fd < 0 || write(t_fd, t_text.data(), t_text.size()) != ssize_t(t_text.size()))
            abort();
        close(t_fd);
        plain = t_plain;
        compressed = plain + ".gz";
        // The compressed copy comes from gzip itself, so BM_GzipDecompress reads gzip's own output
        // and not the engine's.
        if (system(("gzip -6 -c " + plain + " > " + compressed).c_str()) != 0)
            abort();
    }
    ~Files()
    {
        unlink(plain.c_str());
        unlink(compressed.c_str());
    }
};

// The files are made at the first call, so a run without the gzip benchmarks never writes them,
// and they are removed when the static is destroyed at exit. Callers ask for them before their
// timed loop.
Files &GetFiles()
{
    static Files s_files;
    return s_files;
}

void BM_Compress(benchmark::State &state)
{
    Start();
    TsDataRef t_data = MakeData(Sample());
    for (auto _ : state)
    {
        TsDataRef t_result = nullptr;
        if (!TsFiltersCompress(t_data, t_result))
            abort();
        // Plain size over compressed size, so higher is better. The input is the same in each
        // pass, and setting the counter again merely overwrites it.
        state.counters["ratio"] = double(kSize) / TsDataGetLength(t_result);
        TsValueRelease(t_result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    TsValueRelease(t_data);
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GzipCompress(benchmark::State &state)
{
    std::string t_command = "gzip -6 -c " + GetFiles().plain + " > /dev/null";
    for (auto _ : state)
        if (system(t_command.c_str()) != 0)
            abort();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_GzipCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Decompress(benchmark::State &state)
{
    Start();
    TsDataRef t_plain = MakeData(Sample());
    TsDataRef t_data = nullptr;
    // The input is compressed once, outside the loop, so that only decompression is timed.
    if (!TsFiltersCompress(t_plain, t_data))
        abort();
    for (auto _ : state)
    {
        TsDataRef t_result = nullptr;
        if (!TsFiltersDecompress(t_data, t_result))
            abort();
        TsValueRelease(t_result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    TsValueRelease(t_data);
    TsValueRelease(t_plain);
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GzipDecompress(benchmark::State &state)
{
    std::string t_command = "gzip -d -c " + GetFiles().compressed + " > /dev/null";
    for (auto _ : state)
        if (system(t_command.c_str()) != 0)
            abort();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Base64Encode(benchmark::State &state)
{
    Start();
    TsDataRef t_data = MakeData(Sample());
    for (auto _ : state)
    {
        TsStringRef t_text = nullptr;
        if (!TsFiltersBase64Encode(t_data, t_text))
            abort();
        TsValueRelease(t_text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    TsValueRelease(t_data);
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Base64Decode(benchmark::State &state)
{
    Start();
    TsDataRef t_data = MakeData(Sample());
    TsStringRef t_text = nullptr;
    if (!TsFiltersBase64Encode(t_data, t_text))
        abort();
    for (auto _ : state)
    {
        TsDataRef t_back = nullptr;
        if (!TsFiltersBase64Decode(t_text, t_back))
            abort();
        TsValueRelease(t_back);
    }
    // Counted in decoded bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    TsValueRelease(t_text);
    TsValueRelease(t_data);
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
