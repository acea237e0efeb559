// The Debugging module: its properties over the debugger hooks' state and
// the stack of execution contexts a debugger written in script walks, debug
// do in a suspended handler's scope, breakpoints and assertions.

#include "exec/exec_debugging.h"

#include "objects/object.h"
#include "script/debugger.h"
#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/number_format.h"
#include "script/parent_script.h"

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

// [SECTION] Execution contexts

// Appends [p_object]'s long id to [p_items]; false when it cannot be had.
static bool TsDebuggingAppendLongId(TsListRef p_items, TsObject *p_object)
{
    TsValueRef t_id = nullptr;
    if (p_object == nullptr || !p_object->names(kTsPropertyLongId, t_id))
    {
        TsValueRelease(t_id);
        return false;
    }
    bool t_appended = TsListAppend(p_items, t_id);
    TsValueRelease(t_id);
    return t_appended;
}

// "long id,handler,line[,behaviour long id]" of [ctxt]: the handler only
// when one runs, the behaviour only with [p_behaviour].
static bool TsDebuggingDescribeContext(TsExecContext *p_context, bool p_behaviour, TsStringRef &r_line)
{
    TsListRef t_items = nullptr;
    if (!TsListCreateMutable(',', t_items))
        return false;
    bool t_success = TsDebuggingAppendLongId(t_items, p_context->GetObject());
    if (t_success && p_context->GetHandler() != nullptr)
        t_success = TsListAppend(t_items, p_context->GetHandler()->getname());
    if (t_success)
        t_success = TsListAppendFormat(t_items, "%d", int(p_context->GetLine()));
    if (t_success && p_behaviour && p_context->GetParentScript() != nullptr &&
        p_context->GetParentScript()->GetParent() != nullptr)
        t_success = TsDebuggingAppendLongId(t_items, p_context->GetParentScript()->GetParent()->GetObject());
    if (!t_success)
    {
        TsValueRelease(t_items);
        return false;
    }
    return TsListCopyAsStringAndRelease(t_items, r_line);
}

void TsDebuggingGetDebugContext(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    if (Tsdebugcontext == 0xFFFF || Tsdebugcontext >= Tsnexecutioncontexts)
        return;
    TsStringRef t_line = nullptr;
    if (TsDebuggingDescribeContext(Tsexecutioncontexts[Tsdebugcontext], false, t_line))
        r_value = t_line;
}

void TsDebuggingSetDebugContext(TsExecContext &ctxt, TsStringRef p_value)
{
    uindex_t t_comma = 0;
    if (TsStringLastIndexOfChar(p_value, ',', TsStringGetLength(p_value), kTsUnicodeCompareOptionExact, t_comma))
    {
        // "object,line": the object goes through the debugger's resolver of
        // object references (none is installed before object references
        // exist, and then nothing resolves).
        TsAutoStringRef t_object_text, t_line_text;
        TsObject *t_object = nullptr;
        int32_t t_line = 0;
        if (!TsStringCopySubstring(p_value, TsRangeMake(0, t_comma), t_object_text.Out()) ||
            !TsStringCopySubstring(p_value, TsRangeMake(t_comma + 1, TsStringGetLength(p_value) - t_comma - 1),
                                   t_line_text.Out()) ||
            Tsscripthooks.resolve_object == nullptr || !Tsscripthooks.resolve_object(ctxt, t_object_text, t_object) || t_object == nullptr ||
            !ctxt.ConvertToInteger(t_line_text, t_line))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        for (uint16_t i = 0; i < Tsnexecutioncontexts; i++)
            if (Tsexecutioncontexts[i]->GetObject() == t_object && Tsexecutioncontexts[i]->GetLine() == t_line)
            {
                Tsdebugcontext = i;
                return;
            }
        return;
    }
    uint32_t t_number = 0;
    if (TsU_stoui4(p_value, t_number) && t_number >= 1 && t_number <= Tsnexecutioncontexts)
        Tsdebugcontext = uint16_t(t_number - 1);
    else
        Tsdebugcontext = 0xFFFF;
}

void TsDebuggingGetExecutionContexts(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = nullptr;
    bool t_pushed = false;
    if (Tsnexecutioncontexts < kTsExecutionContextLimit)
    {
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
        t_pushed = true;
    }
    TsListRef t_lines = nullptr;
    bool t_success = TsListCreateMutable('\n', t_lines);
    for (uint16_t i = 0; t_success && i < Tsnexecutioncontexts; i++)
    {
        TsStringRef t_line = nullptr;
        t_success = TsDebuggingDescribeContext(Tsexecutioncontexts[i], true, t_line) && TsListAppend(t_lines, t_line);
        TsValueRelease(t_line);
    }
    if (t_pushed)
        Tsnexecutioncontexts--;
    TsStringRef t_text = nullptr;
    if (t_success && TsListCopyAsStringAndRelease(t_lines, t_text))
        r_value = t_text;
    else if (!t_success)
        TsValueRelease(t_lines);
}

// [SECTION] Debug do, breakpoints and assertions

void TsDebuggingExecDebugDo(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column)
{
    bool t_pushed = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_pushed)
    {
        ctxt.SetLineAndColumn(p_line, p_column);
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    }
    if (Tsnexecutioncontexts != 0)
    {
        if (Tsdebugcontext >= Tsnexecutioncontexts)
            Tsdebugcontext = uint16_t(Tsnexecutioncontexts - 1);
        TsExecContext *t_scope = Tsexecutioncontexts[Tsdebugcontext];
        if (t_scope->GetHandler() != nullptr)
            t_scope->GetHandler()->doscript(*t_scope, p_script, p_line, p_column);
        else if (t_scope->GetHandlerList() != nullptr)
            t_scope->GetHandlerList()->doscript(*t_scope, p_script, p_line, p_column);
        // Whatever the text did, the suspended handler goes on.
        t_scope->SetExecStat(ES_NORMAL);
    }
    if (t_pushed)
        Tsnexecutioncontexts--;
}

void TsDebuggingExecBreakpoint(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column)
{
    TsB_break(ctxt, p_line, p_column);
}

void TsDebuggingExecAssert(TsExecContext &ctxt, int p_kind, bool p_evaluated, bool p_value)
{
    bool t_holds;
    switch (p_kind)
    {
    case kTsAssertKindPlain:
    case kTsAssertKindTrue:
        if (!p_evaluated)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_holds = p_value;
        break;
    case kTsAssertKindFalse:
        if (!p_evaluated)
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_holds = !p_value;
        break;
    case kTsAssertKindSuccess:
        t_holds = p_evaluated;
        break;
    case kTsAssertKindFailure:
        t_holds = !p_evaluated;
        break;
    default:
        t_holds = false;
        break;
    }
    if (t_holds)
        return;

    // The failure goes to "assertError" of the running object: the handler,
    // where, and the object's long id. The statement itself succeeds.
    Tseerror->clear();
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr)
        return;
    TsAutoNumberRef t_line, t_column;
    TsValueRef t_long_id = nullptr;
    if (!TsNumberCreateWithInteger(ctxt.GetLine(), t_line.Out()) ||
        !TsNumberCreateWithInteger(ctxt.GetColumn(), t_column.Out()) || !t_object->names(kTsPropertyLongId, t_long_id))
    {
        TsValueRelease(t_long_id);
        return;
    }
    TsValueRef t_handler = ctxt.GetHandler() != nullptr ? static_cast<TsValueRef>(TsNameGetString(ctxt.GetHandler()->getname()))
                                                        : static_cast<TsValueRef>(kTsEmptyString);
    t_object->message_with_valueref_args(TsNAME("assertError"), t_handler, t_line, t_column, t_long_id);
    TsValueRelease(t_long_id);
}
