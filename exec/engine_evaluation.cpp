// The Engine module's evaluation of text at run time: the "do" command (also
// in the calling handler's scope) and the "value" function (also with
// another object), which run text in the scope of the running handler, the
// deletion of a variable, and quitting.

#include "exec/engine.h"

#include "objects/card.h"
#include "objects/object.h"
#include "objects/stack.h"

#include "script/control.h"
#include "script/debugger.h"
#include "script/error_codes.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/property.h"
#include "script/varref.h"
#include "startup/engine_globals.h"
#include "system/system.h"

void TsEngineExecDo(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column)
{
    ctxt.SetLineAndColumn(p_line, p_column);
    // The debugger lists the recorded contexts; beyond the limit the text
    // still runs, unrecorded.
    bool t_recorded = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_recorded)
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    if (ctxt.GetHandler() != nullptr)
        ctxt.GetHandler()->doscript(ctxt, p_script, p_line, p_column);
    else if (ctxt.GetHandlerList() != nullptr)
        ctxt.GetHandlerList()->doscript(ctxt, p_script, p_line, p_column);
    else
        // With no script running there is no scope to run the text in.
        ctxt.SetExecStat(ES_ERROR);
    if (t_recorded)
        Tsnexecutioncontexts--;
}

void TsEngineEvalValue(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value)
{
    if (p_text == nullptr || TsStringIsEmpty(p_text))
    {
        r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
        return;
    }
    TsValueRef t_value = nullptr;
    bool t_done = false;
    if (ctxt.GetHandler() != nullptr)
        t_done = ctxt.GetHandler()->eval(ctxt, p_text, t_value);
    else if (ctxt.GetHandlerList() != nullptr)
        t_done = ctxt.GetHandlerList()->eval(ctxt, p_text, t_value);
    if (!t_done || ctxt.HasError())
    {
        TsValueRelease(t_value);
        ctxt.LegacyThrow(kTsExecErrorValueEvaluation, p_text);
        return;
    }
    r_value = t_value;
}

void TsEngineEvalValueWithObject(TsExecContext &ctxt, TsStringRef p_text, TsObject *p_object, TsValueRef &r_value)
{
    if (p_text == nullptr || TsStringIsEmpty(p_text))
    {
        r_value = TsValueRetain(static_cast<TsValueRef>(kTsEmptyString));
        return;
    }
    // The copy carries the caller's local settings; whatever the text changes
    // ends with it, and only its status comes back.
    TsExecContext t_copy(ctxt);
    t_copy.SetObject(p_object);
    t_copy.SetParentScript(nullptr);
    TsValueRef t_value = nullptr;
    // Without an object there is nothing to evaluate in: the caller failed
    // to resolve one.
    if (p_object != nullptr)
        p_object->eval(t_copy, p_text, t_value);
    else
        t_copy.SetExecStat(ES_ERROR);
    if (t_copy.HasError())
    {
        TsValueRelease(t_value);
        ctxt.LegacyThrow(kTsExecErrorValueEvaluation, p_text);
        return;
    }
    r_value = t_value;
}

void TsEngineExecDeleteVariable(TsExecContext &ctxt, TsVarref *p_variable)
{
    if (p_variable == nullptr || !p_variable->dofree(ctxt))
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineExecSet(TsExecContext &ctxt, TsProperty *p_property, TsValueRef p_value)
{
    TsExecValue t_value = {};
    t_value.valueref_value = TsValueRetain(p_value);
    t_value.type = kTsExecValueTypeValueRef;
    p_property->set(ctxt, t_value);
    if (ctxt.HasError())
        ctxt.LegacyThrow(kTsExecErrorSetStore);
}

void TsEngineExecDoInCaller(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column)
{
    ctxt.SetLineAndColumn(p_line, p_column);
    // The caller is the context recorded just before this one: the handler
    // whose call started the running one. A top-level handler has none.
    if (Tsnexecutioncontexts == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorDoInCallerNoCaller);
        return;
    }
    TsExecContext *t_caller = Tsexecutioncontexts[Tsnexecutioncontexts - 1];
    bool t_recorded = Tsnexecutioncontexts < kTsExecutionContextLimit;
    if (t_recorded)
        Tsexecutioncontexts[Tsnexecutioncontexts++] = &ctxt;
    // The text reads and writes the caller's variables; its status comes
    // back here and leaves the caller's own alone.
    TsExecContext t_scope(*t_caller);
    t_scope.SetExecStat(ES_NORMAL);
    if (t_scope.GetHandler() != nullptr)
        t_scope.GetHandler()->doscript(t_scope, p_script, p_line, p_column);
    else if (t_scope.GetHandlerList() != nullptr)
        t_scope.GetHandlerList()->doscript(t_scope, p_script, p_line, p_column);
    else
        t_scope.SetExecStat(ES_ERROR);
    if (t_scope.GetExecStat() == ES_ERROR)
        ctxt.SetExecStat(ES_ERROR);
    if (t_recorded)
        Tsnexecutioncontexts--;
}

// The object "quit" asks: the current card of the default stack (the stack
// itself while it has no card).
static TsObject *TsEngineQuitReceiver()
{
    if (Tsdefaultstackptr == nullptr || Tsdefaultstackptr->gettype() != kTsObjectTypeStack)
        return Tsdefaultstackptr;
    TsCard *t_card = static_cast<TsStack *>(Tsdefaultstackptr)->getcurcard();
    return t_card != nullptr ? static_cast<TsObject *>(t_card) : Tsdefaultstackptr;
}

void TsEngineExecQuit(TsExecContext &ctxt, int32_t p_code)
{
    TsObject *t_card = TsEngineQuitReceiver();
    if (t_card != nullptr)
    {
        Exec_stat t_stat = t_card->message(TsNAME("shutDownRequest"), nullptr, false, true, false);
        // A handler that takes the request refuses the quit.
        if (t_stat != ES_PASS && t_stat != ES_NOT_HANDLED)
            return;
        t_card->message(TsNAME("shutDown"), nullptr, false, true, false);
    }
    Tsretcode = p_code;
    Tsquit = true;
    Tsquitisexplicit = true;
    Tsexitall = true;
    // Every running handler and the trace stop.
    Tstracestackptr = nullptr;
    Tstraceabort = true;
    Tstracereturn = true;
}
