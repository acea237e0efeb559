// Arrays with a million keys: filling (with every growth rehash), exact and
// caseless lookup, and copy on write (a copy, then the first store that
// makes the mutable array take its table back or copy it).

#include "bench/bench_check.h"
#include "foundation/foundation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
struct FoundationScope
{
    FoundationScope() { BENCH_CHECK(TsInitialize()); }
    ~FoundationScope() { TsFinalize(); }
};
FoundationScope s_scope;

constexpr int kKeyCount = 1000000;

// The million key names, made once and kept for the whole run.
const std::vector<TsNameRef> &Keys()
{
    static std::vector<TsNameRef> s_keys;
    if (s_keys.empty())
    {
        s_keys.reserve(kKeyCount);
        for (int i = 0; i < kKeyCount; i++)
        {
            std::string t_text = "key" + std::to_string(i);
            TsNameRef t_name;
            BENCH_CHECK(TsNameCreateWithCString(t_text.c_str(), t_name));
            s_keys.push_back(t_name);
        }
    }
    return s_keys;
}

TsArrayRef Filled()
{
    TsArrayRef t_array;
    BENCH_CHECK(TsArrayCreateMutable(t_array));
    for (TsNameRef t_key : Keys())
        BENCH_CHECK(TsArrayStoreValue(t_array, false, t_key, kTsTrue));
    return t_array;
}
} // namespace

static void BM_ArrayInsertMillion(benchmark::State &state)
{
    Keys();
    for (auto _ : state)
    {
        TsArrayRef t_array = Filled();
        benchmark::DoNotOptimize(t_array);
        state.PauseTiming();
        TsValueRelease(t_array);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(BM_ArrayInsertMillion)->Unit(benchmark::kMillisecond);

static void BM_ArrayLookupMillion(benchmark::State &state)
{
    bool t_case_sensitive = state.range(0) != 0;
    TsArrayRef t_array = Filled();
    for (auto _ : state)
    {
        for (TsNameRef t_key : Keys())
        {
            TsValueRef t_value;
            benchmark::DoNotOptimize(TsArrayFetchValue(t_array, t_case_sensitive, t_key, t_value));
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
    TsValueRelease(t_array);
}
BENCHMARK(BM_ArrayLookupMillion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A copy that is released before the next store: the store takes the
// table back without copying it.
static void BM_ArrayCopyThenStoreUnshared(benchmark::State &state)
{
    TsArrayRef t_array = Filled();
    TsNameRef t_key = Keys()[0];
    for (auto _ : state)
    {
        TsArrayRef t_copy;
        BENCH_CHECK(TsArrayCopy(t_array, t_copy));
        TsValueRelease(t_copy);
        BENCH_CHECK(TsArrayStoreValue(t_array, true, t_key, kTsFalse));
    }
    TsValueRelease(t_array);
}
BENCHMARK(BM_ArrayCopyThenStoreUnshared)->Unit(benchmark::kMicrosecond);

// A copy that stays alive: the first store copies the million slots.
static void BM_ArrayCopyThenStoreShared(benchmark::State &state)
{
    TsArrayRef t_array = Filled();
    TsNameRef t_key = Keys()[0];
    for (auto _ : state)
    {
        TsArrayRef t_copy;
        BENCH_CHECK(TsArrayCopy(t_array, t_copy));
        BENCH_CHECK(TsArrayStoreValue(t_array, true, t_key, kTsFalse));
        state.PauseTiming();
        TsValueRelease(t_copy);
        state.ResumeTiming();
    }
    TsValueRelease(t_array);
}
BENCHMARK(BM_ArrayCopyThenStoreShared)->Unit(benchmark::kMillisecond);

// A mutable copy of an immutable array and its first store.
static void BM_ArrayMutableCopyFirstStore(benchmark::State &state)
{
    TsArrayRef t_filled = Filled();
    TsArrayRef t_frozen;
    BENCH_CHECK(TsArrayCopyAndRelease(t_filled, t_frozen));
    TsNameRef t_key = Keys()[0];
    for (auto _ : state)
    {
        TsArrayRef t_copy;
        BENCH_CHECK(TsArrayMutableCopy(t_frozen, t_copy));
        BENCH_CHECK(TsArrayStoreValue(t_copy, true, t_key, kTsFalse));
        state.PauseTiming();
        TsValueRelease(t_copy);
        state.ResumeTiming();
    }
    TsValueRelease(t_frozen);
}
BENCHMARK(BM_ArrayMutableCopyFirstStore)->Unit(benchmark::kMillisecond);
