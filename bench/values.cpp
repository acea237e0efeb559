// Value churn (strings and numbers created and released), name creation and
// lookup over a million names.

#include "bench/bench_check.h"
#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Measures the cost of creating, appending to, joining and releasing strings, numbers and names. A
// static scope object initialises the foundation before main and finalises it at exit, so every
// benchmark runs between the two. Each timed loop releases the references it creates, while inputs
// shared by the iterations are made before the loop and released after it.
struct FoundationScope
{
    FoundationScope() { BENCH_CHECK(TsInitialize()); }
    ~FoundationScope() { TsFinalize(); }
};
FoundationScope s_scope;
} // namespace

static void BM_StringChurn(benchmark::State &state)
{
    static const char_t k_text[] = "a short script value";
    for (auto _ : state)
    {
        TsStringRef t_string;
        // The size leaves out the terminating null, so 20 characters are passed.
        BENCH_CHECK(TsStringCreateWithNativeChars(k_text, sizeof(k_text) - 1, t_string));
        benchmark::DoNotOptimize(t_string);
        TsValueRelease(t_string);
    }
}
BENCHMARK(BM_StringChurn);

static void BM_NumberChurn(benchmark::State &state)
{
    // Counts up across iterations, so successive creations ask for different integers instead of
    // repeating one value.
    int32_t t_value = 0;
    for (auto _ : state)
    {
        TsNumberRef t_number;
        BENCH_CHECK(TsNumberCreateWithInteger(t_value++, t_number));
        benchmark::DoNotOptimize(t_number);
        TsValueRelease(t_number);
    }
}
BENCHMARK(BM_NumberChurn);

static void BM_MutableStringAppend(benchmark::State &state)
{
    for (auto _ : state)
    {
        TsStringRef t_string;
        BENCH_CHECK(TsStringCreateMutable(0, t_string));
        // One hundred appends of five characters build a text of 500, starting from an initial
        // capacity argument of 0.
        for (int i = 0; i < 100; i++)
            BENCH_CHECK(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>("word "), 5));
        TsStringRef t_copy;
        // This call takes over the reference in t_string, so only t_copy is left to release.
        BENCH_CHECK(TsStringCopyAndRelease(t_string, t_copy));
        TsValueRelease(t_copy);
    }
}
BENCHMARK(BM_MutableStringAppend);

// A text built by a million appends of eight characters: linear when the
// buffer grows geometrically.
static void BM_MutableStringLongAppend(benchmark::State &state)
{
    for (auto _ : state)
    {
        TsStringRef t_string;
        BENCH_CHECK(TsStringCreateMutable(0, t_string));
        for (int64_t i = 0; i < state.range(0); i++)
            BENCH_CHECK(TsStringAppendNativeChars(t_string, reinterpret_cast<const char_t *>("1234567,"), 8));
        benchmark::DoNotOptimize(t_string);
        TsValueRelease(t_string);
    }
    // Gives the library the append count for its complexity fit. The three sizes are four times
    // apart, so linear growth shows as roughly four times the time at each step: 2, 8 and 32
    // million characters.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MutableStringLongAppend)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond)->Complexity();

// Two short texts joined into a new one, as the "&" operator does.
static void BM_StringConcatenate(benchmark::State &state)
{
    // Both operands are made once and reused, so an iteration covers only the join and the release
    // of its seven-character result.
    TsStringRef t_left, t_right;
    BENCH_CHECK(TsStringCreateWithCString("123456", t_left));
    BENCH_CHECK(TsStringCreateWithCString(",", t_right));
    for (auto _ : state)
    {
        TsStringRef t_joined;
        BENCH_CHECK(TsStringCreateByConcatenating(t_left, t_right, t_joined));
        benchmark::DoNotOptimize(t_joined);
        TsValueRelease(t_joined);
    }
    TsValueRelease(t_left);
    TsValueRelease(t_right);
}
BENCHMARK(BM_StringConcatenate);

// Creates a million distinct names, then looks each up caselessly.
static void BM_NameCreateAndLookup(benchmark::State &state)
{
    const int k_count = 1000000;
    std::vector<std::string> t_texts;
    t_texts.reserve(k_count);
    for (int i = 0; i < k_count; i++)
        t_texts.push_back("handlerName" + std::to_string(i));
    // The upper-case copies are prepared outside the timing. "handlerName42" becomes
    // "HANDLERNAME42", which matches the created name only when case is ignored.
    std::vector<std::string> t_upper = t_texts;
    for (auto &t_text : t_upper)
        for (auto &t_char : t_text)
            t_char = char(toupper(t_char));

    for (auto _ : state)
    {
        // Holds a reference to every name until the lookups are done. Allocating this vector and
        // releasing the names are timed too.
        std::vector<TsNameRef> t_names(k_count);
        for (int i = 0; i < k_count; i++)
            BENCH_CHECK(TsNameCreateWithCString(t_texts[i].c_str(), t_names[i]));
        int t_found = 0;
        for (int i = 0; i < k_count; i++)
            t_found += TsNameLookupWithCString(t_upper[i].c_str(), kTsUnicodeCompareOptionCaseless) != nullptr;
        benchmark::DoNotOptimize(t_found);
        for (TsNameRef t_name : t_names)
            TsValueRelease(t_name);
    }
    // Each name counts twice, once for its creation and once for its lookup, giving 2,000,000
    // items an iteration.
    state.SetItemsProcessed(state.iterations() * k_count * 2);
}
BENCHMARK(BM_NameCreateAndLookup)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_NameCreateExisting(benchmark::State &state)
{
    // Holding this reference keeps the name in existence throughout, so the timed calls ask for
    // one that is already there. Each call still yields a reference that has to be released.
    TsNameRef t_name;
    BENCH_CHECK(TsNameCreateWithCString("mouseUp", t_name));
    for (auto _ : state)
    {
        TsNameRef t_again;
        BENCH_CHECK(TsNameCreateWithCString("mouseUp", t_again));
        benchmark::DoNotOptimize(t_again);
        TsValueRelease(t_again);
    }
    TsValueRelease(t_name);
}
BENCHMARK(BM_NameCreateExisting);
