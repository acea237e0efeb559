// Parse time of whole scripts as they grow: a script of n small handlers,
// and one handler of n locals each read once, so that a cost growing faster
// than the script's length shows as a complexity above linear.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

EngineScope s_scope;

void ParseEach(benchmark::State &state, const std::string &p_script)
{
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_script.data()), uindex_t(p_script.size()), t_text));
    for (auto _ : state)
    {
        TsHandlerlist t_list;
        if (!t_list.parse(nullptr, t_text))
        {
            state.SkipWithError("the script did not parse");
            break;
        }
    }
    TsValueRelease(t_text);
    state.SetComplexityN(state.range(0));
}

void BM_ParseHandlers(benchmark::State &state)
{
    std::string t_script;
    for (int64_t i = 0; i < state.range(0); i++)
        t_script += "on h" + std::to_string(i) + " a, b\nreturn a + b\nend h" + std::to_string(i) + "\n";
    ParseEach(state, t_script);
}
BENCHMARK(BM_ParseHandlers)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ParseLocals(benchmark::State &state)
{
    std::string t_script = "function f\n";
    for (int64_t i = 0; i < state.range(0); i++)
        t_script += "local v" + std::to_string(i) + " = 1\nreturn v" + std::to_string(i) + "\n";
    t_script += "end f\n";
    ParseEach(state, t_script);
}
BENCHMARK(BM_ParseLocals)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
