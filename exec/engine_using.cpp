// The Engine module's library stacks: start and stop using a stack, and the
// list of the stacks in use. The message path offers every message no
// object handled to the stacks in use, newest first (the dispatcher's end
// of the path).

#include "exec/engine.h"

#include "objects/names.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "startup/dispatch.h"

namespace
{

// The stack of that name seen from the default stack, or null.
TsObject *TsEngineFindStackByName(TsStringRef p_name)
{
    TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
    if (t_default == nullptr)
        return nullptr;
    return t_default->findstackname_string(p_name);
}

} // namespace

void TsEngineExecStartUsingStack(TsExecContext &ctxt, TsObject *p_stack)
{
    if (p_stack == nullptr || !TsDispatchAddUsing(p_stack))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (p_stack->message(TsM_library_stack, nullptr, true, false, false) == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineExecStartUsingStackByName(TsExecContext &ctxt, TsStringRef p_name)
{
    TsObject *t_stack = TsEngineFindStackByName(p_name);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorStartObject, p_name);
        return;
    }
    if (!t_stack->parsescript(true, false))
    {
        ctxt.LegacyThrow(kTsExecErrorStartUsingScript, p_name);
        return;
    }
    TsEngineExecStartUsingStack(ctxt, t_stack);
}

void TsEngineExecStopUsingStack(TsExecContext &ctxt, TsObject *p_stack)
{
    if (p_stack == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsDispatchRemoveUsing(p_stack);
    p_stack->message(TsM_release_stack, nullptr, true, false, false);
}

void TsEngineExecStopUsingStackByName(TsExecContext &ctxt, TsStringRef p_name)
{
    TsObject *t_stack = TsEngineFindStackByName(p_name);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorStartObject, p_name);
        return;
    }
    TsEngineExecStopUsingStack(ctxt, t_stack);
}

void TsEngineGetStacksInUse(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_ok = true;
    for (uint16_t i = Tsnusing; t_ok && i > 0; i--)
        t_ok = TsListAppend(t_list, Tsusing[i - 1]->getname());
    if (!t_ok || !TsListCopyAsStringAndRelease(t_list, r_value))
    {
        TsValueRelease(t_list);
        ctxt.SetExecStat(ES_ERROR);
    }
}
