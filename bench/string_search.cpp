// Caseless find, replace and split over a megabyte of native and of UTF-16
// text, and wildcard matching, including a pattern of many stars against a
// long text it does not match.

#include "bench/bench_check.h"
#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Times the foundation library's string operations on generated text, with the library started by
// a static object before main and finalised at exit. MakeText repeats a short word list, and
// MakeString and Cstr turn text into strings that the caller must release. The first benchmark
// argument usually selects the text, 0 for native and 1 for UTF-16; for the many-stars run it is
// the text length. Text and patterns are created before the timed loop and released after it.
struct FoundationScope
{
    FoundationScope() { BENCH_CHECK(TsInitialize()); }
    ~FoundationScope() { TsFinalize(); }
};
FoundationScope s_scope;

constexpr size_t kTextSize = 1 << 20;

// A megabyte of words and lines; the UTF-16 form carries one CJK character
// per line so that it cannot be stored natively.
std::u16string MakeText(bool p_wide)
{
    // The accented letter takes case folding beyond ASCII, even in the native form.
    static const char16_t *const s_words[] = {u"alpha", u"Beta", u"gamma", u"DELTA", u"epsilon", u"caf\u00E9", u"zeta"};
    std::u16string t_text;
    // The size is tested before a word is added, so the text can overshoot by at most 8: the
    // longest word has 7 characters, then the CJK character and the newline. The spare 64 avoids a
    // reallocation.
    t_text.reserve(kTextSize + 64);
    size_t t_word = 0;
    while (t_text.size() < kTextSize)
    {
        t_text += s_words[t_word % 7];
        t_word++;
        // t_word has already been advanced, so the line ends after the 12th word, not the 13th.
        // With 7 words in the list, lines start at different words: the first at alpha, the second
        // at the accented one.
        if (t_word % 12 == 0)
        {
            if (p_wide)
                t_text += u'\u4E00';
            t_text += u'\n';
        }
        else
            t_text += u' ';
    }
    return t_text;
}

TsStringRef MakeString(bool p_wide)
{
    std::u16string t_text = MakeText(p_wide);
    TsStringRef t_string;
    BENCH_CHECK(TsStringCreateWithChars(t_text.data(), uindex_t(t_text.size()), t_string));
    return t_string;
}

TsStringRef Cstr(const char *p_text)
{
    TsStringRef t_string;
    BENCH_CHECK(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

void BM_CaselessFindAbsent(benchmark::State &p_state)
{
    TsStringRef t_text = MakeString(p_state.range(0) != 0);
    // Wherever gamma and DELTA share a line, the first 11 characters match caselessly and only the
    // X fails, so the search meets many near misses and must go through the whole text.
    TsStringRef t_needle = Cstr("GAMMA DELTAX");
    for (auto _ : p_state)
    {
        // The range's length runs past the end of the text, so the whole string is searched.
        TsRange t_range;
        benchmark::DoNotOptimize(TsStringFind(t_text, TsRangeMake(0, UINT32_MAX), t_needle, kTsUnicodeCompareOptionCaseless, &t_range));
    }
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(kTextSize));
    TsValueRelease(t_needle);
    TsValueRelease(t_text);
}
BENCHMARK(BM_CaselessFindAbsent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CaselessCount(benchmark::State &p_state)
{
    TsStringRef t_text = MakeString(p_state.range(0) != 0);
    TsStringRef t_needle = Cstr("EPSILON");
    for (auto _ : p_state)
        benchmark::DoNotOptimize(TsStringCount(t_text, TsRangeMake(0, UINT32_MAX), t_needle, kTsUnicodeCompareOptionCaseless));
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(kTextSize));
    TsValueRelease(t_needle);
    TsValueRelease(t_text);
}
BENCHMARK(BM_CaselessCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CaselessReplace(benchmark::State &p_state)
{
    TsStringRef t_text = MakeString(p_state.range(0) != 0);
    TsStringRef t_pattern = Cstr("BETA");
    TsStringRef t_replacement = Cstr("b");
    for (auto _ : p_state)
    {
        p_state.PauseTiming();
        // The replacement edits the string in place, so each iteration needs a fresh copy;
        // otherwise the second would find no BETA left. Copying and releasing are kept out of the
        // time.
        TsStringRef t_mutable;
        BENCH_CHECK(TsStringMutableCopy(t_text, t_mutable));
        p_state.ResumeTiming();
        BENCH_CHECK(TsStringFindAndReplace(t_mutable, t_pattern, t_replacement, kTsUnicodeCompareOptionCaseless));
        p_state.PauseTiming();
        TsValueRelease(t_mutable);
        p_state.ResumeTiming();
    }
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(kTextSize));
    TsValueRelease(t_replacement);
    TsValueRelease(t_pattern);
    TsValueRelease(t_text);
}
BENCHMARK(BM_CaselessReplace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Split(benchmark::State &p_state)
{
    TsStringRef t_text = MakeString(p_state.range(0) != 0);
    TsStringRef t_line = Cstr("\n");
    for (auto _ : p_state)
    {
        TsArrayRef t_array;
        // The second benchmark argument is passed on as the comparison options. The array is
        // released inside the loop, so freeing the pieces counts in the time.
        BENCH_CHECK(TsStringSplit(t_text, t_line, nullptr, TsStringOptions(p_state.range(1)), t_array));
        TsValueRelease(t_array);
    }
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(kTextSize));
    TsValueRelease(t_line);
    TsValueRelease(t_text);
}
BENCHMARK(BM_Split)->Args({0, 0})->Args({1, 0})->Args({0, 2})->Args({1, 2})->Unit(benchmark::kMillisecond);

void BM_WildcardMatch(benchmark::State &p_state)
{
    TsStringRef t_text = MakeString(p_state.range(0) != 0);
    // The text does match: alpha is word 1, ZETA word 7, and DELTA, word 11, fits [a-d]el?a with
    // the ? taking the T. Then epsilon is word 12, and the last star takes the rest.
    TsStringRef t_pattern = Cstr("alpha*ZETA*[a-d]el?a*epsilon*");
    for (auto _ : p_state)
        benchmark::DoNotOptimize(TsStringWildcardMatch(t_text, TsRangeMake(0, UINT32_MAX), t_pattern, kTsUnicodeCompareOptionCaseless));
    p_state.SetBytesProcessed(int64_t(p_state.iterations()) * int64_t(kTextSize));
    TsValueRelease(t_pattern);
    TsValueRelease(t_text);
}
BENCHMARK(BM_WildcardMatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Many stars against a long text that the last literal never matches: the
// work stays within text length times pattern length.
void BM_WildcardManyStars(benchmark::State &p_state)
{
    std::string t_text(size_t(p_state.range(0)), 'a');
    std::string t_pattern;
    for (int i = 0; i < 20; i++)
        t_pattern += "*a";
    // The text holds no b, so the match must fail. A matcher that went back over each star would
    // try the placements of the twenty earlier letters again and again. The pattern has 42
    // characters, so 10,000 characters of text bound the work at about 420,000 steps.
    t_pattern += "*b";
    TsStringRef t_string = Cstr(t_text.c_str());
    TsStringRef t_stars = Cstr(t_pattern.c_str());
    for (auto _ : p_state)
        benchmark::DoNotOptimize(TsStringWildcardMatch(t_string, TsRangeMake(0, UINT32_MAX), t_stars, kTsUnicodeCompareOptionExact));
    TsValueRelease(t_stars);
    TsValueRelease(t_string);
}
// The text grows tenfold between the two runs with the pattern unchanged, so a cost within that
// bound grows about tenfold too.
BENCHMARK(BM_WildcardManyStars)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
