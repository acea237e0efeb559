// Number to text and text to number under the default number format (8, 6,
// 0): integers, short and long reals formatted into strings and into a
// reused buffer, the same texts parsed back (integer scanner fast path and
// the strtod path), and the execution context's conversions, whose texts
// carry the number they came from.

#include "bench/bench_check.h"
#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/number_format.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

// Times conversions between doubles and text, from the bare formatting and scanning functions up
// to the execution context. Each benchmark first calls StartFoundation, which initialises only
// while kTsEmptyString is still null, so the benchmarks can run alone or in any order. Inputs are
// built before the timed loop, mostly from the 1024 values of MakeNumbers, and strings or numbers
// kept across passes are released after it. Results go through DoNotOptimize so that the compiler
// cannot drop the work.
void StartFoundation()
{
    if (kTsEmptyString == nullptr)
        BENCH_CHECK(TsInitialize());
}

// A spread of numbers: small integers, money-like reals, thirds and large
// values, as scripts compute them.
std::vector<double> MakeNumbers()
{
    std::vector<double> t_numbers;
    for (int i = 0; i < 1024; i++)
    {
        // The four kinds alternate, 256 of each, so a pass never meets a long run of one kind.
        switch (i % 4)
        {
        case 0:
            // Runs from -300 at i = 0 to 6840 at i = 1020; the arithmetic is done in int, so the
            // double is exactly whole.
            t_numbers.push_back(i * 7 - 300);
            break;
        case 1:
            // Here i leaves remainder 1, so the values end in .26: 0.26 for i = 1, 1.26 for i = 5.
            t_numbers.push_back(i * 0.25 + 0.01);
            break;
        case 2:
            // Mostly endless fractions, such as 0.666... for i = 2, but one in three is whole, as
            // 6 / 3.0 = 2.
            t_numbers.push_back(i / 3.0);
            break;
        default:
            // Grows to about 126296295.147 at i = 1023.
            t_numbers.push_back(i * 123456.789);
            break;
        }
    }
    return t_numbers;
}

// Formats with the same settings as BM_NumberToString, so the parsing benchmarks read what that
// one writes. The caller must release each string.
std::vector<TsStringRef> MakeTexts(const std::vector<double> &p_numbers)
{
    std::vector<TsStringRef> t_texts;
    for (double t_number : p_numbers)
    {
        TsStringRef t_text;
        BENCH_CHECK(TsU_r8tos(t_number, kTsNumberFormatDefaultWidth, kTsNumberFormatDefaultTrailing, kTsNumberFormatDefaultForce, t_text));
        t_texts.push_back(t_text);
    }
    return t_texts;
}

void BM_NumberToString(benchmark::State &state)
{
    StartFoundation();
    std::vector<double> t_numbers = MakeNumbers();
    for (auto _ : state)
    {
        for (double t_number : t_numbers)
        {
            // Each text is a new string released at once, so its creation and release are part of
            // the measured time.
            TsStringRef t_text;
            BENCH_CHECK(TsU_r8tos(t_number, kTsNumberFormatDefaultWidth, kTsNumberFormatDefaultTrailing, kTsNumberFormatDefaultForce, t_text));
            benchmark::DoNotOptimize(t_text);
            TsValueRelease(t_text);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_numbers.size()));
}
BENCHMARK(BM_NumberToString);

void BM_NumberToBuffer(benchmark::State &state)
{
    StartFoundation();
    std::vector<double> t_numbers = MakeNumbers();
    // The same buffer and size go into every call and carry over between passes, so one
    // deallocation after the loop is enough.
    char *t_buffer = nullptr;
    uint32_t t_size = 0;
    for (auto _ : state)
    {
        for (double t_number : t_numbers)
            benchmark::DoNotOptimize(TsU_r8tos(t_buffer, t_size, t_number, kTsNumberFormatDefaultWidth,
                                               kTsNumberFormatDefaultTrailing, kTsNumberFormatDefaultForce));
    }
    TsMemoryDeallocate(t_buffer);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_numbers.size()));
}
BENCHMARK(BM_NumberToBuffer);

void BM_StringToNumber(benchmark::State &state)
{
    StartFoundation();
    std::vector<TsStringRef> t_texts = MakeTexts(MakeNumbers());
    for (auto _ : state)
    {
        for (TsStringRef t_text : t_texts)
        {
            double t_number;
            benchmark::DoNotOptimize(TsU_stor8(t_text, t_number));
            benchmark::DoNotOptimize(t_number);
        }
    }
    for (TsStringRef t_text : t_texts)
        TsValueRelease(t_text);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_texts.size()));
}
BENCHMARK(BM_StringToNumber);

void BM_IntegerTextToNumber(benchmark::State &state)
{
    StartFoundation();
    const char *t_texts[] = {"0", "42", "-17", "65535", "2147483640", " 12 ", "0x1F", "100000"};
    for (auto _ : state)
    {
        for (const char *t_text : t_texts)
        {
            double t_number;
            // This overload takes characters and a length, so the benchmark makes no string
            // object.
            benchmark::DoNotOptimize(TsU_stor8(reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)), t_number));
            benchmark::DoNotOptimize(t_number);
        }
    }
    // The 8 is the number of entries in t_texts and must change with them.
    state.SetItemsProcessed(int64_t(state.iterations()) * 8);
}
BENCHMARK(BM_IntegerTextToNumber);

void BM_ContextNumberToString(benchmark::State &state)
{
    StartFoundation();
    // The number values are made once, ahead of the loop, to keep their creation out of the
    // timing.
    std::vector<TsNumberRef> t_numbers;
    for (double t_real : MakeNumbers())
    {
        TsNumberRef t_number;
        BENCH_CHECK(TsNumberCreateWithReal(t_real, t_number));
        t_numbers.push_back(t_number);
    }
    TsExecContext ctxt;
    for (auto _ : state)
    {
        for (TsNumberRef t_number : t_numbers)
        {
            TsStringRef t_text;
            benchmark::DoNotOptimize(ctxt.ConvertToString(t_number, t_text));
            TsValueRelease(t_text);
        }
    }
    for (TsNumberRef t_number : t_numbers)
        TsValueRelease(t_number);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_numbers.size()));
}
BENCHMARK(BM_ContextNumberToString);

// Texts read once more after their first reading: the cached number answers.
void BM_ContextTextToRealCached(benchmark::State &state)
{
    StartFoundation();
    // The same strings must last through all passes for a cached number to be found again. The
    // first pass is timed too, and its share shrinks as iterations grow.
    std::vector<TsStringRef> t_texts = MakeTexts(MakeNumbers());
    TsExecContext ctxt;
    for (auto _ : state)
    {
        for (TsStringRef t_text : t_texts)
        {
            double t_real;
            benchmark::DoNotOptimize(ctxt.ConvertToReal(t_text, t_real));
            benchmark::DoNotOptimize(t_real);
        }
    }
    for (TsStringRef t_text : t_texts)
        TsValueRelease(t_text);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t_texts.size()));
}
BENCHMARK(BM_ContextTextToRealCached);

} // namespace
