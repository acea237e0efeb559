// The math functions: a built-in function call through the interpreter (abs
// of one number, max of ten) in a loop of a hundred thousand passes, and the
// sum and median evaluators over a million doubles.

#include "bench/engine_scope.h"
#include "exec/exec_math.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// Defined above the BENCHMARK registrations, so within this file it is constructed before they
// are.
EngineScope s_scope;

// For i from 1 to 100000, abs(-i) is i, so the test is false and no pass returns early. The time
// covers the loop, the negation and the comparison as well as the call.
void BM_AbsCallsInALoop(benchmark::State &state)
{
    RunFunction(state,
                "function loop\n"
                "  repeat with i = 1 to 100000\n"
                "    if abs(-i) < 0 then return i\n"
                "  end repeat\n"
                "  return i\n"
                "end loop\n",
                "loop");
    // Must equal the repeat count in the script text, or the items per second come out wrong.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AbsCallsInALoop)->Unit(benchmark::kMillisecond);

// The largest argument is 10 while i is at most 10 and i itself after that, never below 0, so all
// passes run.
void BM_MaxOfTenInALoop(benchmark::State &state)
{
    RunFunction(state,
                "function loop\n"
                "  repeat with i = 1 to 100000\n"
                "    if max(i, 2, 3, 4, 5, 6, 7, 8, 9, 10) < 0 then return i\n"
                "  end repeat\n"
                "  return i\n"
                "end loop\n",
                "loop");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MaxOfTenInALoop)->Unit(benchmark::kMillisecond);

// The fixed seed gives the sum and the median the same values on each run, spread over -1e6 up to
// 1e6.
std::vector<double> MillionDoubles()
{
    std::mt19937_64 t_generator(42);
    std::uniform_real_distribution<double> t_distribution(-1e6, 1e6);
    std::vector<double> t_values(1000000);
    for (double &t_value : t_values)
        t_value = t_distribution(t_generator);
    return t_values;
}

void BM_SumOfAMillion(benchmark::State &state)
{
    std::vector<double> t_values = MillionDoubles();
    TsExecContext t_ctxt;
    for (auto _ : state)
    {
        double t_result;
        TsMathEvalSum(t_ctxt, t_values.data(), uindex_t(t_values.size()), t_result);
        // Marks the result as used, so that the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(t_result);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(t_values.size()));
}
BENCHMARK(BM_SumOfAMillion)->Unit(benchmark::kMillisecond);

void BM_MedianOfAMillion(benchmark::State &state)
{
    std::vector<double> t_values = MillionDoubles();
    // Kept outside the loop so that later passes reuse its storage; t_values stays in its
    // generated order.
    std::vector<double> t_copy;
    TsExecContext t_ctxt;
    for (auto _ : state)
    {
        // The median sorts its input: each pass starts from the same order.
        state.PauseTiming();
        t_copy = t_values;
        state.ResumeTiming();
        double t_result;
        TsMathEvalMedian(t_ctxt, t_copy.data(), uindex_t(t_copy.size()), t_result);
        benchmark::DoNotOptimize(t_result);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(t_values.size()));
}
BENCHMARK(BM_MedianOfAMillion)->Unit(benchmark::kMillisecond);

} // namespace
