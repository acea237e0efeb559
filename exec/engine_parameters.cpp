// The Engine module's view of the running handler's parameters: their
// count and the handler's call as text, the names in scope, and the inserted scripts.

#include "exec/engine.h"

#include "script/error_codes.h"
#include "script/handler.h"
#include "script/handlerlist.h"
#include "script/inserted_scripts.h"
#include "objects/object.h"

void TsEngineEvalParamCount(TsExecContext &ctxt, int32_t &r_count)
{
    TsHandler *t_handler = ctxt.GetHandler();
    if (t_handler == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorParamCountNoHandler);
        return;
    }
    r_count = t_handler->getnparams();
}

void TsEngineEvalParams(TsExecContext &ctxt, TsStringRef &r_string)
{
    TsHandler *t_handler = ctxt.GetHandler();
    if (t_handler == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return;
    }
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_function = t_handler->gettype() == HT_FUNCTION;
    bool t_ok = TsStringAppend(t_text, TsNameGetString(t_handler->getname())) &&
                TsStringAppendNativeChar(t_text, t_function ? '(' : ' ');
    uint16_t t_count = t_handler->getnparams();
    for (uint16_t t_index = 1; t_ok && t_index <= t_count; t_index++)
    {
        TsValueRef t_value = nullptr;
        TsStringRef t_param = nullptr;
        if (!t_handler->getparam(ctxt, t_index, t_value) || !ctxt.ConvertToString(t_value, t_param))
        {
            // The text ends at the parameter that has no string form.
            TsValueRelease(t_value);
            ctxt.SetExecStat(ES_ERROR);
            break;
        }
        TsValueRelease(t_value);
        t_ok = (t_index == 1 || TsStringAppendNativeChar(t_text, ',')) && TsStringAppendNativeChar(t_text, '"') &&
               TsStringAppend(t_text, t_param) && TsStringAppendNativeChar(t_text, '"');
        TsValueRelease(t_param);
    }
    if (t_ok && !ctxt.HasError() && t_function)
        t_ok = TsStringAppendNativeChar(t_text, ')');
    // A failed evaluation stores no result, so the text is dropped then.
    if (t_ok && !ctxt.HasError() && TsStringCopyAndRelease(t_text, r_string))
        return;
    TsValueRelease(t_text);
    r_string = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}

// The script-level names when no handler runs: the script locals and, when
// asked, a second line of the script's globals.
static bool ListScriptNames(TsHandlerlist *p_list, bool p_include_globals, TsStringRef &r_string)
{
    if (p_list == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return true;
    }
    if (!p_include_globals)
        return p_list->getlocalnames(r_string);
    TsStringRef t_locals = nullptr, t_globals = nullptr, t_text = nullptr;
    bool t_ok = p_list->getlocalnames(t_locals) && p_list->getglobalnames(t_globals) &&
                TsStringMutableCopy(t_locals, t_text) && TsStringAppendNativeChar(t_text, '\n') &&
                TsStringAppend(t_text, t_globals);
    TsValueRelease(t_locals);
    TsValueRelease(t_globals);
    if (t_ok)
        t_ok = TsStringCopyAndRelease(t_text, r_string);
    else
        TsValueRelease(t_text);
    return t_ok;
}

static void EvalNames(TsExecContext &ctxt, bool p_include_globals, TsStringRef &r_string)
{
    r_string = nullptr;
    bool t_ok;
    if (ctxt.GetHandler() != nullptr)
        t_ok = ctxt.GetHandler()->getvarnames(p_include_globals, r_string);
    else
        t_ok = ListScriptNames(ctxt.GetHandlerList(), p_include_globals, r_string);
    if (!t_ok)
    {
        TsValueRelease(r_string);
        r_string = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsEngineEvalLocalNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    EvalNames(ctxt, false, r_string);
}

void TsEngineEvalVariableNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    EvalNames(ctxt, true, r_string);
}

static void ListObjectIds(TsExecContext &ctxt, TsObjectList *p_list, TsStringRef &r_string)
{
    r_string = nullptr;
    TsStringRef t_text = nullptr;
    bool t_ok = TsStringCreateMutable(0, t_text);
    bool t_first = true;
    TsObjectList *t_entry = p_list;
    while (t_ok && t_entry != nullptr)
    {
        if (!t_entry->removed && t_entry->object != nullptr)
        {
            TsStringRef t_id = nullptr;
            t_entry->object->GetLongId(ctxt, t_id);
            t_ok = t_id != nullptr && (t_first || TsStringAppendNativeChar(t_text, '\n')) &&
                   TsStringAppend(t_text, t_id);
            TsValueRelease(t_id);
            t_first = false;
        }
        t_entry = t_entry->next;
        if (t_entry == p_list)
            break;
    }
    if (t_ok && TsStringCopyAndRelease(t_text, r_string))
        return;
    TsValueRelease(t_text);
    ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalFrontScripts(TsExecContext &ctxt, TsStringRef &r_string)
{
    ListObjectIds(ctxt, Tsfrontscripts, r_string);
}

void TsEngineEvalBackScripts(TsExecContext &ctxt, TsStringRef &r_string)
{
    ListObjectIds(ctxt, Tsbackscripts, r_string);
}

void TsEngineEvalMe(TsExecContext &ctxt, TsStringRef &r_string)
{
    r_string = nullptr;
    TsObject *t_object = ctxt.GetObject();
    if (t_object == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return;
    }
    t_object->GetName(ctxt, r_string);
    if (r_string == nullptr)
        ctxt.SetExecStat(ES_ERROR);
}

static void EvalObjectName(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_string)
{
    r_string = nullptr;
    if (p_object == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return;
    }
    p_object->GetName(ctxt, r_string);
    if (r_string == nullptr)
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalTarget(TsExecContext &ctxt, TsStringRef &r_string)
{
    EvalObjectName(ctxt, Tstargetptr, r_string);
}

void TsEngineEvalTargetContents(TsExecContext &ctxt, TsStringRef &r_string)
{
    EvalObjectName(ctxt, Tstargetptr, r_string);
}
