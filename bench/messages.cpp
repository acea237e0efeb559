// Message delivery in messages per second: one message sent to the bottom
// of an owner chain of four objects, whose bottom object has a behaviour,
// and handled by the top one (every station on the way looked at); and a
// message that no object handles, which walks the whole path to the
// dispatcher and back.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "objects/object.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/parent_script.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

namespace
{

EngineScope s_scope;

void SetScript(TsObject *p_object, const char *p_text)
{
    TsStringRef t_text = nullptr;
    BENCH_CHECK(TsStringCreateWithCString(p_text, t_text));
    p_object->setscript(t_text);
    TsValueRelease(t_text);
}

// dispatcher > top > o2 > o1 > bottom, bottom using a behaviour button
// whose script has a before and an after handler of another message.
struct Chain
{
    Chain()
    {
        TsObject *t_parent = &dispatch;
        for (int i = 0; i < 4; i++)
        {
            objects[i].setid(uint32_t(i + 1));
            objects[i].setparent(t_parent);
            t_parent = &objects[i];
        }
        button.setid(100);
        button.setparent(&objects[0]);
        SetScript(&objects[0], "on ping\nend ping\n");
        SetScript(&objects[1], "on other\nend other\n");
        SetScript(&objects[2], "on other\nend other\n");
        SetScript(&objects[3], "on other\nend other\n");
        SetScript(&button, "before other\nend other\nafter other\nend other\nfunction f\nreturn 1\nend f\n");
        TsParentScriptUse *t_use = TsParentScript::Acquire(&objects[3], 100, TsNAME("s"));
        t_use->GetParent()->Resolve(&button);
        objects[3].setparentscriptuse(t_use);
    }
    ~Chain() { objects[3].setparentscriptuse(nullptr); }

    TsDispatch dispatch;
    TsObject objects[4];
    TsObject button;
};

void Send(benchmark::State &state, const char *p_message, Exec_stat p_expected)
{
    Chain t_chain;
    TsObject *t_bottom = &t_chain.objects[3];
    TsNameRef t_name = TsNAME(p_message);
    for (auto _ : state)
    {
        if (t_bottom->message(t_name, nullptr, true, true, false) != p_expected)
        {
            state.SkipWithError("unexpected status");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MessageThroughChainWithBehaviour(benchmark::State &state)
{
    Send(state, "ping", ES_NORMAL);
}
BENCHMARK(BM_MessageThroughChainWithBehaviour);

void BM_MessageNobodyHandles(benchmark::State &state)
{
    Send(state, "nobodyHandlesThis", ES_NOT_HANDLED);
}
BENCHMARK(BM_MessageNobodyHandles);

} // namespace
