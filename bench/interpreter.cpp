// The interpreter's hot paths: a loop of a million passes doing arithmetic
// (the per-statement cost of the trace and status checks shows here),
// recursive function calls, and text concatenation in a loop. Each script
// is parsed once; only its runs are timed.

#include "bench/engine_scope.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

EngineScope s_scope;

// A million passes, each with one if statement over an arithmetic
// condition: loop, statement-list and expression costs together.
void BM_RepeatArithmetic(benchmark::State &state)
{
    RunFunction(state,
                "function loop\n"
                "  repeat with i = 1 to 1000000\n"
                "    if (i * 3 + 7) mod 5 = 11 then return i\n"
                "  end repeat\n"
                "  return i\n"
                "end loop\n",
                "loop");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_RepeatArithmetic)->Unit(benchmark::kMillisecond);

// About 22,000 calls of a function handler per run.
void BM_RecursiveCalls(benchmark::State &state)
{
    RunFunction(state,
                "function fib n\n"
                "  if n < 2 then return n\n"
                "  return fib(n - 1) + fib(n - 2)\n"
                "end fib\n"
                "function run\n"
                "  return fib(20)\n"
                "end run\n",
                "run");
    state.SetItemsProcessed(state.iterations() * 21891);
}
BENCHMARK(BM_RecursiveCalls)->Unit(benchmark::kMillisecond);

// A hundred thousand concatenations of a growing counter text with a
// literal, each compared so that the loop cannot skip it.
void BM_ConcatenationLoop(benchmark::State &state)
{
    RunFunction(state,
                "function join\n"
                "  repeat with i = 1 to 100000\n"
                "    if (\"item \" & i & \",\" && i) is empty then return i\n"
                "  end repeat\n"
                "  return i\n"
                "end join\n",
                "join");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ConcatenationLoop)->Unit(benchmark::kMillisecond);

} // namespace
