// Text chunks in loops: every line of a text of 20,000 lines (about 1 MB)
// read by number beside the same work with "repeat for each line", a 10 MB
// text built with "put ... after", and words read by number from a long
// line. The texts the loops read are built once into script locals.

#include "bench/engine_scope.h"

#include <benchmark/benchmark.h>

namespace
{

EngineScope s_scope;

#define TS_BENCH_LINES_TEXT                                                     \
    "local sText\n"                                                             \
    "command build\n"                                                           \
    "  if sText is not empty then exit build\n"                                 \
    "  repeat with i = 1 to 20000\n"                                            \
    "    put \"line \" & i & \" of the text, padded to about fifty chars\" & return after sText\n" \
    "  end repeat\n"                                                            \
    "end build\n"

// line i of the text, for each i.
void BM_LinesByNumber(benchmark::State &state)
{
    RunFunction(state,
                TS_BENCH_LINES_TEXT
                "function run\n"
                "  build\n"
                "  local tCount\n"
                "  repeat with i = 1 to 20000\n"
                "    if char 1 of line i of sText is \"l\" then put tCount + 1 into tCount\n"
                "  end repeat\n"
                "  return tCount\n"
                "end run\n",
                "run");
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_LinesByNumber)->Unit(benchmark::kMillisecond);

// The same work over "repeat for each line".
void BM_LinesForEach(benchmark::State &state)
{
    RunFunction(state,
                TS_BENCH_LINES_TEXT
                "function run\n"
                "  build\n"
                "  local tCount\n"
                "  repeat for each line tLine in sText\n"
                "    if char 1 of tLine is \"l\" then put tCount + 1 into tCount\n"
                "  end repeat\n"
                "  return tCount\n"
                "end run\n",
                "run");
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_LinesForEach)->Unit(benchmark::kMillisecond);

// 10 MB built from 200,000 appends of 50 characters.
void BM_AppendTenMegabytes(benchmark::State &state)
{
    RunFunction(state,
                "function run\n"
                "  local tText\n"
                "  repeat with i = 1 to 200000\n"
                "    put \"fifty characters of text to append, again and agai\" after tText\n"
                "  end repeat\n"
                "  return char -1 of tText\n"
                "end run\n",
                "run");
    state.SetBytesProcessed(state.iterations() * 10000000);
}
BENCHMARK(BM_AppendTenMegabytes)->Unit(benchmark::kMillisecond);

// Word i of a line of 2,000 words, and a store into each of them.
void BM_WordsByNumber(benchmark::State &state)
{
    RunFunction(state,
                "function run\n"
                "  local tText\n"
                "  repeat with i = 1 to 2000\n"
                "    put \"w\" & i & space after tText\n"
                "  end repeat\n"
                "  repeat with i = 1 to 2000\n"
                "    put \"x\" into char 1 of word i of tText\n"
                "  end repeat\n"
                "  return word -1 of tText\n"
                "end run\n",
                "run");
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_WordsByNumber)->Unit(benchmark::kMillisecond);

} // namespace
