// Handler calls from a running script, in calls per second: a million calls
// of a command handler and of a function handler of the object's own
// script, and messages to the object through send (a message string cut and
// evaluated each time) and dispatch (a name with bound parameters).

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "objects/object.h"

#include <benchmark/benchmark.h>

namespace
{

EngineScope s_scope;

// Runs the function "run" of an object (under an owner without a script)
// whose script is [p_text], once an iteration.
void RunObjectFunction(benchmark::State &state, const char *p_text)
{
    TsObject t_top, t_object;
    t_top.setid(1);
    t_object.setid(2);
    t_object.setparent(&t_top);
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(p_text, t_text));
    t_object.setscript(t_text);
    TsValueRelease(t_text);
    TsHandler *t_handler = t_object.findhandler(HT_FUNCTION, TsNAME("run"));
    if (t_handler == nullptr)
    {
        state.SkipWithError("the script did not parse");
        return;
    }
    for (auto _ : state)
        if (t_object.exechandler(t_handler, nullptr) != ES_NORMAL)
        {
            state.SkipWithError("the script failed");
            return;
        }
}

void BM_CommandHandlerCalls(benchmark::State &state)
{
    RunObjectFunction(state, "on bump @pCount\n"
                             "  add 1 to pCount\n"
                             "end bump\n"
                             "function run\n"
                             "  local tCount\n"
                             "  repeat 1000000\n"
                             "    bump tCount\n"
                             "  end repeat\n"
                             "  return tCount\n"
                             "end run\n");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_CommandHandlerCalls)->Unit(benchmark::kMillisecond);

void BM_FunctionHandlerCalls(benchmark::State &state)
{
    RunObjectFunction(state, "function plusOne pN\n"
                             "  return pN + 1\n"
                             "end plusOne\n"
                             "function run\n"
                             "  local tCount\n"
                             "  repeat 1000000\n"
                             "    put plusOne(tCount) into tCount\n"
                             "  end repeat\n"
                             "  return tCount\n"
                             "end run\n");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FunctionHandlerCalls)->Unit(benchmark::kMillisecond);

void BM_SendCalls(benchmark::State &state)
{
    RunObjectFunction(state, "on note pN\n"
                             "end note\n"
                             "function run\n"
                             "  repeat with i = 1 to 100000\n"
                             "    send \"note i\" to me\n"
                             "  end repeat\n"
                             "  return i\n"
                             "end run\n");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SendCalls)->Unit(benchmark::kMillisecond);

void BM_DispatchCalls(benchmark::State &state)
{
    RunObjectFunction(state, "on note pN\n"
                             "end note\n"
                             "function run\n"
                             "  repeat with i = 1 to 100000\n"
                             "    dispatch \"note\" with i\n"
                             "  end repeat\n"
                             "  return i\n"
                             "end run\n");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DispatchCalls)->Unit(benchmark::kMillisecond);

} // namespace
