// The Debugging module's properties over the debugger hooks' state.

#include "exec/exec_debugging.h"

#include "objects/object.h"
#include "script/debugger.h"
#include "script/error_codes.h"

void TsDebuggingGetTraceAbort(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tstraceabort;
}

void TsDebuggingSetTraceAbort(TsExecContext &ctxt, bool p_value)
{
    Tstraceabort = p_value;
}

void TsDebuggingGetTraceDelay(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tstracedelay;
}

void TsDebuggingSetTraceDelay(TsExecContext &ctxt, uint32_t p_value)
{
    // The delay is 16-bit: a larger value is refused rather than wrapped.
    if (p_value > UINT16_MAX)
    {
        ctxt.LegacyThrow(kTsExecErrorPropertyRange);
        return;
    }
    Tstracedelay = uint16_t(p_value);
}

void TsDebuggingGetTraceReturn(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tstracereturn;
}

void TsDebuggingSetTraceReturn(TsExecContext &ctxt, bool p_value)
{
    Tstracereturn = p_value;
}

void TsDebuggingGetTraceUntil(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tstraceuntil;
}

void TsDebuggingSetTraceUntil(TsExecContext &ctxt, uint32_t p_value)
{
    if (p_value > UINT16_MAX)
    {
        ctxt.LegacyThrow(kTsExecErrorPropertyRange);
        return;
    }
    Tstraceuntil = uint16_t(p_value);
}

void TsDebuggingGetTraceStack(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (Tstracestackptr == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    Tstracestackptr->GetName(ctxt, r_value);
}

void TsDebuggingSetTraceStack(TsExecContext &ctxt, TsStringRef p_value)
{
    if (TsStringIsEmpty(p_value))
    {
        Tstracestackptr = nullptr;
        return;
    }
    // A name is looked up among the stacks reachable from the default stack;
    // no stack is loaded in this engine yet, so no name can be found.
    ctxt.LegacyThrow(kTsExecErrorNoDefaultStack);
}

void TsDebuggingGetMessageMessages(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsmessagemessages;
}

void TsDebuggingSetMessageMessages(TsExecContext &ctxt, bool p_value)
{
    Tsmessagemessages = p_value;
}

void TsDebuggingGetBreakpoints(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!TsB_unparsebreaks(r_value))
        r_value = TsValueRetain(kTsEmptyString);
}

void TsDebuggingSetBreakpoints(TsExecContext &ctxt, TsStringRef p_value)
{
    if (!TsB_parsebreaks(ctxt, p_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDebuggingGetWatchedVariables(TsExecContext &ctxt, TsStringRef &r_value)
{
    if (!TsB_unparsewatches(r_value))
        r_value = TsValueRetain(kTsEmptyString);
}

void TsDebuggingSetWatchedVariables(TsExecContext &ctxt, TsStringRef p_value)
{
    if (!TsB_parsewatches(ctxt, p_value))
        ctxt.SetExecStat(ES_ERROR);
}
