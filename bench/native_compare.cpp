// Caseless comparison and hashing of native text, the fast paths that names
// and native strings take: 1 MB of mixed-case MacRoman text compared with
// its lowercase copy, and hashed exactly and caselessly.

#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const uindex_t kTextSize = 1 << 20;

// Printable MacRoman text with capitals, accented letters and digits.
std::vector<char_t> MakeText()
{
    std::vector<char_t> t_text(kTextSize);
    uint32_t t_state = 12345;
    for (uindex_t i = 0; i < kTextSize; i++)
    {
        t_state = t_state * 1103515245u + 12345u;
        uint32_t t_pick = (t_state >> 16) % 100;
        if (t_pick < 70)
            t_text[i] = char_t('A' + (t_state >> 8) % 58);
        else if (t_pick < 90)
            t_text[i] = char_t(0x80 + (t_state >> 8) % 128);
        else
            t_text[i] = ' ';
    }
    return t_text;
}

void NativeEqualCaseless(benchmark::State &state)
{
    std::vector<char_t> t_left = MakeText();
    std::vector<char_t> t_right = t_left;
    TsNativeCharsLowercase(t_right.data(), kTextSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(TsNativeCharsEqualCaseless(t_left.data(), kTextSize, t_right.data(), kTextSize));
    state.SetBytesProcessed(int64_t(state.iterations()) * kTextSize);
}

void NativeHash(benchmark::State &state)
{
    std::vector<char_t> t_text = MakeText();
    TsStringOptions t_option = TsStringOptions(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(TsNativeCharsHash(t_text.data(), kTextSize, t_option));
    state.SetBytesProcessed(int64_t(state.iterations()) * kTextSize);
}

} // namespace

BENCHMARK(NativeEqualCaseless);
BENCHMARK(NativeHash)->Arg(kTsUnicodeCompareOptionExact)->Arg(kTsUnicodeCompareOptionCaseless);
