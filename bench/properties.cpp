// Property access in accesses per second: a global property read and set,
// an object property read (the short name of me) and set (its altId) and a
// custom property read, from a running script (1,000 a message, beside the
// same loop with no property, whose cost is the loop's own), the row search alone through
// the index and by a linear scan, and a custom property read through the
// getProp path of an object with no getProp handler.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "objects/object.h"
#include "script/errors.h"
#include "script/globals.h"
#include "functions/property_table.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

EngineScope s_scope;

const char *kScript = "on loopOnly\n"
                      "  repeat 1000 times\n"
                      "    if empty is 1 then exit loopOnly\n"
                      "  end repeat\n"
                      "end loopOnly\n"
                      "on getGlobal\n"
                      "  repeat 1000 times\n"
                      "    if the itemDelimiter is empty then exit getGlobal\n"
                      "  end repeat\n"
                      "end getGlobal\n"
                      "on setGlobal\n"
                      "  repeat 1000 times\n"
                      "    set the idleRate to 200\n"
                      "  end repeat\n"
                      "end setGlobal\n"
                      "on getObject\n"
                      "  repeat 1000 times\n"
                      "    if the short name of me is empty then exit getObject\n"
                      "  end repeat\n"
                      "end getObject\n"
                      "on setObject\n"
                      "  repeat 1000 times\n"
                      "    set the altId of me to 7\n"
                      "  end repeat\n"
                      "end setObject\n"
                      "on getCustom\n"
                      "  repeat 1000 times\n"
                      "    if the uProp of me is empty then exit getCustom\n"
                      "  end repeat\n"
                      "end getCustom\n";

void Run(benchmark::State &state, const char *p_message)
{
    TsDispatch t_dispatch;
    TsObject t_object;
    t_object.setid(1);
    t_object.setparent(&t_dispatch);
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(kScript, t_text));
    t_object.setscript(t_text);
    TsValueRelease(t_text);
    t_object.setname_cstring("Box");
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.stringref_value = TsValueRetain(TsNameGetString(TsNAME("x")));
    t_value.type = kTsExecValueTypeStringRef;
    t_object.setcustomprop(t_ctxt, kTsEmptyName, TsNAME("uProp"), t_value);
    TsNameRef t_name = TsNAME(p_message);
    for (auto _ : state)
        if (Exec_stat t_stat = t_object.message(t_name, nullptr, true, true, false); t_stat != ES_NORMAL)
        {
            state.SkipWithError(("unexpected status " + std::to_string(int(t_stat))).c_str());
            return;
        }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_ScriptLoopAlone(benchmark::State &state)
{
    Run(state, "loopOnly");
}
BENCHMARK(BM_ScriptLoopAlone);

void BM_ScriptGlobalPropertyGet(benchmark::State &state)
{
    Run(state, "getGlobal");
}
BENCHMARK(BM_ScriptGlobalPropertyGet);

void BM_ScriptGlobalPropertySet(benchmark::State &state)
{
    Run(state, "setGlobal");
}
BENCHMARK(BM_ScriptGlobalPropertySet);

void BM_ScriptObjectPropertyGet(benchmark::State &state)
{
    Run(state, "getObject");
}
BENCHMARK(BM_ScriptObjectPropertyGet);

void BM_ScriptObjectPropertySet(benchmark::State &state)
{
    Run(state, "setObject");
}
BENCHMARK(BM_ScriptObjectPropertySet);

void BM_ScriptCustomPropertyGet(benchmark::State &state)
{
    Run(state, "getCustom");
}
BENCHMARK(BM_ScriptCustomPropertyGet);

// The search for the last row of the table's ids (the idleRate's is near
// the end), through the index and by the linear scan the index replaces.
void BM_GlobalRowSearchIndexed(benchmark::State &state)
{
    const uint32_t kIdleRate = kTsPropertyInfoTable[kTsPropertyInfoTableSize - 1].property;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TsPropertyIndex::Find(kTsPropertyInfoTable, kTsPropertyInfoTableSize, kIdleRate, false, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlobalRowSearchIndexed);

void BM_GlobalRowSearchLinear(benchmark::State &state)
{
    const uint32_t kIdleRate = kTsPropertyInfoTable[kTsPropertyInfoTableSize - 1].property;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TsPropertyIndex::Scan(kTsPropertyInfoTable, kTsPropertyInfoTableSize, kIdleRate, false, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlobalRowSearchLinear);

void BM_CustomPropertyGet(benchmark::State &state)
{
    TsObject t_object;
    t_object.setid(1);
    TsExecContext t_ctxt;
    TsExecValue t_value = {};
    t_value.stringref_value = TsValueRetain(kTsEmptyString);
    t_value.type = kTsExecValueTypeStringRef;
    t_object.setcustomprop(t_ctxt, kTsEmptyName, TsNAME("myProp"), t_value);
    for (auto _ : state)
    {
        TsExecValue t_read = {};
        if (!t_object.getcustomprop(t_ctxt, kTsEmptyName, TsNAME("myProp"), t_read))
        {
            state.SkipWithError("no value");
            return;
        }
        TsExecTypeRelease(t_read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CustomPropertyGet);

} // namespace
