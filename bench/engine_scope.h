// What the script-running benchmarks share: the engine brought up once
// before any benchmark runs, and a function of a parsed script run per
// iteration so that only its runs are timed.

#pragma once

#include "bench/bench_check.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/variable.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

// Define one at namespace scope: the foundation, the system layer, the
// error lists and the result variable, as the engine program sets them up.
struct EngineScope
{
    EngineScope()
    {
        BENCH_CHECK(TsInitialize());
        BENCH_CHECK(TsS_init());
        BENCH_CHECK(TsErrorListsCreate());
        TsVariable::createwithname(TsNAME("result"), Tsresult);
    }
};

// Parses [p_text] once and runs its function [p_name] per iteration.
inline void RunFunction(benchmark::State &state, const char *p_text, const char *p_name)
{
    TsHandlerlist t_list;
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(p_text, t_text));
    bool t_parsed = t_list.parse(nullptr, t_text);
    TsValueRelease(t_text);
    TsHandler *t_handler = nullptr;
    if (!t_parsed || t_list.findhandler(HT_FUNCTION, TsNAME(p_name), t_handler) != ES_NORMAL)
    {
        state.SkipWithError("the script did not parse");
        return;
    }
    for (auto _ : state)
    {
        TsExecContext t_ctxt(nullptr, &t_list, t_handler);
        if (t_handler->exec(t_ctxt, nullptr) != ES_NORMAL)
        {
            state.SkipWithError("the script failed");
            return;
        }
    }
}
