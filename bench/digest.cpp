// Digest throughput of MD5 and SHA-1 over a 64 MB buffer fed in 64 KB
// pieces, comparable with md5sum and sha1sum over the same bytes.

#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Times incremental hashing: each iteration starts a fresh state, appends the shared buffer piece
// by piece and finishes the digest. The buffer is filled on first use, ahead of the timed loop, so
// both benchmarks hash the same bytes and neither times the filling.
constexpr size_t kTotal = 64u << 20;
constexpr size_t kPiece = 64u << 10;

const std::vector<uint8_t> &Bytes()
{
    static std::vector<uint8_t> s_bytes;
    if (s_bytes.empty())
    {
        s_bytes.resize(kTotal);
        // The bytes run 3, 10, 17 and so on, repeating every 256.
        for (size_t i = 0; i < kTotal; i++)
            s_bytes[i] = uint8_t((i * 7 + 3) % 256);
    }
    return s_bytes;
}
} // namespace

static void BM_Md5(benchmark::State &state)
{
    const std::vector<uint8_t> &t_bytes = Bytes();
    for (auto _ : state)
    {
        md5_state_t t_state;
        md5_init(&t_state);
        // The total is an exact multiple of the piece, so 1,024 full pieces end at the buffer's
        // end; otherwise the last append would read past it.
        for (size_t t_at = 0; t_at < kTotal; t_at += kPiece)
            md5_append(&t_state, t_bytes.data() + t_at, int(kPiece));
        md5_byte_t t_digest[16];
        md5_finish(&t_state, t_digest);
        benchmark::DoNotOptimize(t_digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);

static void BM_Sha1(benchmark::State &state)
{
    const std::vector<uint8_t> &t_bytes = Bytes();
    for (auto _ : state)
    {
        sha1_state_t t_state;
        sha1_init(&t_state);
        for (size_t t_at = 0; t_at < kTotal; t_at += kPiece)
            sha1_append(&t_state, t_bytes.data() + t_at, uint32_t(kPiece));
        uint8_t t_digest[20];
        sha1_finish(&t_state, t_digest);
        benchmark::DoNotOptimize(t_digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}
BENCHMARK(BM_Sha1)->Unit(benchmark::kMillisecond);
