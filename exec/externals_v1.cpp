// Externals interface version 1: the library describes its handlers in a
// record, receives its arguments, result and "it" as external variables, and
// reaches into the engine through one interface record (the running
// handler's context, variables, objects, the event wait, the main thread).
//
// Index
// [SECTION] Context
// [SECTION] Objects
// [SECTION] Script, wait and main thread
// [SECTION] The interface record
// [SECTION] The record

#include "exec/externals.h"
#include "exec/external_variables.h"
#include "exec/externals_abi.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/container.h"
#include "script/control.h"
#include "script/errors.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/hooks.h"
#include "script/keywords.h"
#include "script/parameter.h"
#include "script/run_flags.h"
#include "script/tokenizer.h"
#include "script/variable.h"
#include "script/varref.h"
#include "startup/notify.h"
#include "startup/uidc.h"

#include <cstdlib>
#include <cstring>

// The external variable standing for "it" of the running version-1 handler
// call; null outside such calls.
static TsExternalVariable *s_external_v1_current_it = nullptr;
// A reference variable on the engine's result, made on first use and kept.
static TsExternalVariable *s_external_v1_result = nullptr;

// The engine's result variable, read afresh at each use: the variable is
// made again when the engine starts again.
class TsResultExternalVariable : public TsExternalVariable
{
public:
    bool IsTemporary() const override { return false; }
    bool IsTransient() const override { return false; }
    TsValueRef GetValueRef() override { return Tsresult != nullptr ? Tsresult->getvalueref() : kTsEmptyString; }
    bool SetValueRef(TsValueRef p_value) override { return Tsresult != nullptr && Tsresult->setvalueref(p_value); }
};

static TsExternalObjectRef TsExternalObjectToRef(TsObjectHandle *p_handle)
{
    return reinterpret_cast<TsExternalObjectRef>(p_handle);
}

static TsObjectHandle *TsExternalObjectFromRef(TsExternalObjectRef p_object)
{
    return reinterpret_cast<TsObjectHandle *>(p_object);
}

static bool TsExternalTextFromUTF8(const char *p_text, TsStringRef &r_text)
{
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), uindex_t(strlen(p_text)),
                                   kTsStringEncodingUTF8, false, r_text);
}

// [SECTION] Context

static TsExternalError TsExternalWriteHandle(TsObject *p_object, void *r_answer, TsExternalError p_missing)
{
    if (p_object == nullptr)
        return p_missing;
    TsObjectHandle *t_handle = p_object->gethandle();
    if (t_handle == nullptr)
        return kTsExternalErrorOutOfMemory;
    *static_cast<TsExternalObjectRef *>(r_answer) = TsExternalObjectToRef(t_handle);
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalContextQuery(uint32_t p_tag, void *r_answer)
{
    if (r_answer == nullptr)
        return kTsExternalErrorNoValue;
    TsExecContext t_default;
    TsExecContext &t_ctxt = TsECptr != nullptr ? *TsECptr : t_default;
    TsStringRef t_delimiter = nullptr;
    switch (p_tag)
    {
        case 1: // me
            return TsExternalWriteHandle(t_ctxt.GetObject(), r_answer, kTsExternalErrorOutOfMemory);
        case 2: // target
            return TsExternalWriteHandle(Tstargetptr, r_answer, kTsExternalErrorOutOfMemory);
        case 3: // result
            if (s_external_v1_result == nullptr)
            {
                s_external_v1_result = new TsResultExternalVariable();
                if (s_external_v1_result == nullptr)
                    return kTsExternalErrorOutOfMemory;
                s_external_v1_result->SetEngineOwned();
            }
            *static_cast<TsExternalVariableRef *>(r_answer) = TsExternalVariableToRef(s_external_v1_result);
            return kTsExternalErrorNone;
        case 4: // it
            *static_cast<TsExternalVariableRef *>(r_answer) = TsExternalVariableToRef(s_external_v1_current_it);
            return kTsExternalErrorNone;
        case 5:
            *static_cast<bool *>(r_answer) = t_ctxt.GetCaseSensitive();
            return kTsExternalErrorNone;
        case 6:
            *static_cast<bool *>(r_answer) = t_ctxt.GetConvertOctals();
            return kTsExternalErrorNone;
        case 14:
            *static_cast<bool *>(r_answer) = t_ctxt.GetWholeMatches();
            return kTsExternalErrorNone;
        case 12: // default stack
        case 13: // its current card
        {
            TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
            if (t_stack == nullptr)
                return kTsExternalErrorNoDefaultStack;
            TsObject *t_object = p_tag == 12 ? static_cast<TsObject *>(t_stack) : static_cast<TsObject *>(t_stack->getcurcard());
            return TsExternalWriteHandle(t_object, r_answer, kTsExternalErrorNoDefaultStack);
        }
        case 8:
        case 15:
            t_delimiter = t_ctxt.GetItemDelimiter();
            break;
        case 9:
        case 16:
            t_delimiter = t_ctxt.GetLineDelimiter();
            break;
        case 10:
        case 17:
            t_delimiter = t_ctxt.GetColumnDelimiter();
            break;
        case 11:
        case 18:
            t_delimiter = t_ctxt.GetRowDelimiter();
            break;
        default:
            return kTsExternalErrorInvalidContextQuery;
    }
    if (p_tag <= 11)
    {
        // The delimiter's first native character.
        char_t *t_chars = nullptr;
        uindex_t t_count = 0;
        if (!TsStringConvertToNative(t_delimiter, t_chars, t_count))
            return kTsExternalErrorOutOfMemory;
        *static_cast<char *>(r_answer) = t_count != 0 ? char(t_chars[0]) : '\0';
        TsMemoryDeallocate(t_chars);
        return kTsExternalErrorNone;
    }
    // A UTF-16 copy the library frees with free().
    unichar_t *t_units = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUnicode(t_delimiter, t_units, t_count))
        return kTsExternalErrorOutOfMemory;
    unichar_t *t_copy = static_cast<unichar_t *>(malloc((size_t(t_count) + 1) * sizeof(unichar_t)));
    if (t_copy != nullptr)
    {
        memcpy(t_copy, t_units, size_t(t_count) * sizeof(unichar_t));
        t_copy[t_count] = 0;
    }
    TsMemoryDeallocate(t_units);
    if (t_copy == nullptr)
        return kTsExternalErrorOutOfMemory;
    *static_cast<unichar_t **>(r_answer) = t_copy;
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalInterfaceQuery(uint32_t p_tag, void *r_answer)
{
    if (p_tag != 2)
        return kTsExternalErrorInvalidInterfaceQuery;
    if (r_answer == nullptr)
        return kTsExternalErrorNoValue;
    // The reciprocal of the user-interface scale, which is 1 on this screen.
    *static_cast<double *>(r_answer) = 1.0;
    return kTsExternalErrorNone;
}

// [SECTION] Objects

static TsExternalError TsExternalObjectResolve(const char *p_reference, TsExternalObjectRef *r_object)
{
    if (p_reference == nullptr)
        return kTsExternalErrorNoObjectReference;
    if (r_object == nullptr)
        return kTsExternalErrorNone;
    TsAutoStringRef t_text;
    if (!TsExternalTextFromUTF8(p_reference, t_text.Out()))
        return kTsExternalErrorOutOfMemory;
    TsExecContext t_default;
    TsExecContext t_ctxt(TsECptr != nullptr ? *TsECptr : t_default);
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    bool t_parse_failed = false;
    Tserrorlock++;
    bool t_found = TsScriptChunkResolveValue(t_ctxt, t_text, true, t_object, t_part, t_parse_failed);
    Tserrorlock--;
    if (t_parse_failed)
        return kTsExternalErrorMalformedObjectChunk;
    if (!t_found || t_object == nullptr)
        return kTsExternalErrorInvalidObject;
    TsObjectHandle *t_handle = t_object->gethandle();
    if (t_handle == nullptr)
        return kTsExternalErrorOutOfMemory;
    *r_object = TsExternalObjectToRef(t_handle);
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalObjectExists(TsExternalObjectRef p_object, bool *r_exists)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    if (r_exists == nullptr)
        return kTsExternalErrorNoValue;
    *r_exists = TsExternalObjectFromRef(p_object)->Exists();
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalObjectRetain(TsExternalObjectRef p_object)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    TsExternalObjectFromRef(p_object)->Retain();
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalObjectRelease(TsExternalObjectRef p_object)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    TsExternalObjectFromRef(p_object)->Release();
    return kTsExternalErrorNone;
}

static void TsExternalFreeParameters(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

static TsExternalError TsExternalObjectDispatch(TsExternalObjectRef p_object, uint32_t p_type, const char *p_message,
                                                TsExternalVariableRef *p_args, uint32_t p_count, uint32_t *r_status)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    if (p_message == nullptr)
        return kTsExternalErrorNoObjectMessage;
    if (p_args == nullptr && p_count != 0)
        return kTsExternalErrorNoObjectArguments;
    TsObject *t_object = TsExternalObjectFromRef(p_object)->Get();
    if (t_object == nullptr)
        return kTsExternalErrorObjectDoesNotExist;

    TsParameter *t_first = nullptr;
    TsParameter *t_last = nullptr;
    for (uint32_t i = 0; i < p_count; i++)
    {
        TsParameter *t_param = new TsParameter();
        if (t_param == nullptr)
        {
            TsExternalFreeParameters(t_first);
            return kTsExternalErrorOutOfMemory;
        }
        TsExternalVariable *t_arg = TsExternalVariableFromRef(p_args[i]);
        t_param->setvalueref_argument(t_arg != nullptr ? t_arg->GetValueRef() : kTsEmptyString);
        if (t_last != nullptr)
            t_last->setnext(t_param);
        else
            t_first = t_param;
        t_last = t_param;
    }

    TsAutoStringRef t_text;
    TsAutoNameRef t_name;
    if (!TsExternalTextFromUTF8(p_message, t_text.Out()) || !TsNameCreate(t_text, t_name.Out()))
    {
        // Nothing is sent and the status is left alone.
        TsExternalFreeParameters(t_first);
        return kTsExternalErrorNone;
    }
    Exec_stat t_stat = t_object->dispatch(p_type == 0 ? HT_MESSAGE : HT_FUNCTION, t_name, t_first);
    if (r_status != nullptr)
    {
        switch (t_stat)
        {
            case ES_ERROR:
                *r_status = 3;
                break;
            case ES_NORMAL:
                *r_status = Tsexitall ? 4 : 0;
                break;
            case ES_PASS:
                *r_status = 2;
                break;
            case ES_NOT_HANDLED:
                *r_status = 1;
                break;
            default:
                break;
        }
    }
    TsExternalFreeParameters(t_first);
    return kTsExternalErrorNone;
}

// The id of [p_name] when it is exactly one property keyword of the
// language; 0 for a custom property's name.
static uint32_t TsExternalLookupProperty(TsStringRef p_name)
{
    TsScriptPoint t_point(p_name);
    Char_class t_class;
    if (t_point.next(t_class) != kParseStatusNormal)
        return 0;
    const LT *t_row = nullptr;
    if (t_point.lookup(factor_table, t_row) != kParseStatusNormal || t_row == nullptr ||
        t_row->type != kTokenTypeProperty)
        return 0;
    uint32_t t_which = t_row->code;
    if (t_point.next(t_class) != kParseStatusEndOfFile)
        return 0;
    return t_which;
}

static TsExternalError TsExternalObjectProperty(bool p_set, TsExternalObjectRef p_object, const char *p_name,
                                                const char *p_key, TsExternalVariableRef p_value)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    if (p_name == nullptr)
        return kTsExternalErrorNoObjectProperty;
    if (p_value == nullptr)
        return kTsExternalErrorNoObjectPropertyValue;
    TsObject *t_object = TsExternalObjectFromRef(p_object)->Get();
    if (t_object == nullptr)
        return kTsExternalErrorObjectDoesNotExist;
    TsAutoStringRef t_name_text, t_key_text;
    TsAutoNameRef t_name, t_key;
    if (!TsExternalTextFromUTF8(p_name, t_name_text.Out()) || !TsNameCreate(t_name_text, t_name.Out()))
        return kTsExternalErrorOutOfMemory;
    if (p_key != nullptr && (!TsExternalTextFromUTF8(p_key, t_key_text.Out()) || !TsNameCreate(t_key_text, t_key.Out())))
        return kTsExternalErrorOutOfMemory;

    TsExternalVariable *t_variable = TsExternalVariableFromRef(p_value);
    uint32_t t_which = TsExternalLookupProperty(t_name_text);
    TsExecContext t_ctxt(t_object);
    t_ctxt.SetExecStat(ES_NORMAL);
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    bool t_done;
    if (p_set)
    {
        TsExecValue t_given = {};
        t_given.type = kTsExecValueTypeValueRef;
        t_given.valueref_value = TsValueRetain(t_variable->GetValueRef());
        if (t_which == 0)
        {
            TsNameRef t_set = p_key != nullptr ? t_name.Get() : t_object->getdefaultpropsetname();
            TsNameRef t_prop = p_key != nullptr ? t_key.Get() : t_name.Get();
            t_done = t_object->setcustomprop(t_ctxt, t_set, t_prop, t_given);
        }
        else
        {
            t_done = t_object->setprop(t_ctxt, 0, t_which, t_key, false, t_given);
            TsExecTypeRelease(t_given);
        }
    }
    else if (t_which == 0)
    {
        TsNameRef t_set = p_key != nullptr ? t_name.Get() : t_object->getdefaultpropsetname();
        TsNameRef t_prop = p_key != nullptr ? t_key.Get() : t_name.Get();
        t_done = t_object->getcustomprop(t_ctxt, t_set, t_prop, t_value);
    }
    else
        t_done = t_object->getprop(t_ctxt, 0, t_which, t_key, false, t_value);

    if (!t_done)
    {
        TsExecTypeRelease(t_value);
        return t_ctxt.GetExecStat() == ES_EXIT_ALL ? kTsExternalErrorExited : kTsExternalErrorAborted;
    }
    if (p_set)
        return kTsExternalErrorNone;
    TsValueRef t_result = nullptr;
    TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeValueRef, &t_result);
    if (t_ctxt.HasError())
    {
        TsValueRelease(t_result);
        return kTsExternalErrorOutOfMemory;
    }
    bool t_stored = t_variable->SetValueRef(t_result);
    TsValueRelease(t_result);
    return t_stored ? kTsExternalErrorNone : kTsExternalErrorOutOfMemory;
}

static TsExternalError TsExternalObjectGet(TsExternalObjectRef p_object, uint32_t, const char *p_name,
                                           const char *p_key, TsExternalVariableRef p_value)
{
    return TsExternalObjectProperty(false, p_object, p_name, p_key, p_value);
}

static TsExternalError TsExternalObjectSet(TsExternalObjectRef p_object, uint32_t, const char *p_name,
                                           const char *p_key, TsExternalVariableRef p_value)
{
    return TsExternalObjectProperty(true, p_object, p_name, p_key, p_value);
}

static TsExternalError TsExternalObjectUpdate(TsExternalObjectRef p_object, uint32_t, void *)
{
    if (p_object == nullptr)
        return kTsExternalErrorNoObject;
    TsObject *t_object = TsExternalObjectFromRef(p_object)->Get();
    if (t_object == nullptr)
        return kTsExternalErrorObjectDoesNotExist;
    switch (t_object->gettype())
    {
        case kTsObjectTypeStack:
        case kTsObjectTypeCard:
        case kTsObjectTypeBackground:
        case kTsObjectTypeAudioClip:
        case kTsObjectTypeVideoClip:
        case kTsObjectTypeNone:
            return kTsExternalErrorNone;
        default:
            break;
    }
    // A part of the control is redrawn as the whole: the layer code redraws
    // no less than was asked.
    static_cast<TsControl *>(t_object)->layer_redrawall();
    return kTsExternalErrorNone;
}

// [SECTION] Script, wait and main thread

static TsExternalError TsExternalContextEvaluate(const char *p_expression, uint32_t, TsExternalVariableRef *, uint32_t,
                                                 TsExternalVariableRef p_result)
{
    if (p_expression == nullptr)
        return kTsExternalErrorNoValue;
    TsAutoStringRef t_text;
    if (!TsExternalTextFromUTF8(p_expression, t_text.Out()))
        return kTsExternalErrorOutOfMemory;
    if (TsECptr == nullptr || TsECptr->GetHandler() == nullptr)
        return kTsExternalErrorAborted;
    TsExecContext &t_ctxt = *TsECptr;
    TsAutoValue t_value;
    bool t_done = t_ctxt.GetHandler()->eval(t_ctxt, t_text, t_value.Out());
    if (!t_done || t_ctxt.GetExecStat() == ES_ERROR)
    {
        // The failure is the library's to handle: the caller's context goes on.
        t_ctxt.IgnoreLastError();
        Tseerror->clear();
        return kTsExternalErrorAborted;
    }
    if (p_result != nullptr && !TsExternalVariableFromRef(p_result)->SetValueRef(t_value))
        return kTsExternalErrorOutOfMemory;
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalContextExecute(const char *p_statements, uint32_t, TsExternalVariableRef *, uint32_t)
{
    if (p_statements == nullptr)
        return kTsExternalErrorNoValue;
    TsAutoStringRef t_text;
    if (!TsExternalTextFromUTF8(p_statements, t_text.Out()))
        return kTsExternalErrorOutOfMemory;
    if (TsECptr == nullptr || TsECptr->GetHandler() == nullptr)
        return kTsExternalErrorAborted;
    TsExecContext &t_ctxt = *TsECptr;
    t_ctxt.GetHandler()->doscript(t_ctxt, t_text, 0, 0);
    if (t_ctxt.GetExecStat() == ES_ERROR)
    {
        t_ctxt.IgnoreLastError();
        Tseerror->clear();
        return kTsExternalErrorAborted;
    }
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalWaitRun(void *, uint32_t p_options)
{
    // An interrupted wait is still a turn of the loop, all the external asked for.
    if (Tsscreen != nullptr)
        (void)Tsscreen->wait(60.0, (p_options & 0x01) != 0, true);
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalWaitBreak(void *, uint32_t)
{
    if (Tsscreen != nullptr)
        Tsscreen->pingwait();
    return kTsExternalErrorNone;
}

static TsExternalError TsExternalEngineRunOnMainThread(void (*p_callback)(void *), void *p_context, uint32_t p_options)
{
    if (p_callback == nullptr)
        return kTsExternalErrorNoValue;
    // Immediate: on the calling thread, at once.
    if ((p_options & 0x30) != 0)
    {
        if ((p_options & ~uint32_t(0x30)) != 0)
            return kTsExternalErrorNotSupported;
        p_callback(p_context);
        return kTsExternalErrorNone;
    }
    // Waiting for a safe callback is not supported.
    if ((p_options & 0x05) == 0)
        return kTsExternalErrorNotSupported;
    bool t_wait = (p_options & 0x01) == 0;
    bool t_safe = (p_options & 0x04) == 0;
    bool t_required = (p_options & 0x02) != 0;
    return TsNotifyPush(p_callback, p_context, t_wait, t_safe, t_required) ? kTsExternalErrorNone
                                                                          : kTsExternalErrorOutOfMemory;
}

// [SECTION] The interface record

static const TsExternalInterface g_external_interface = {
    TS_EXTERNAL_INTERFACE_VERSION,
    TsExternalEngineRunOnMainThread,
    TsExternalContextQuery,
    TsExternalVariableCreate,
    TsExternalVariableRetain,
    TsExternalVariableRelease,
    TsExternalVariableQuery,
    TsExternalVariableClear,
    TsExternalVariableExchange,
    TsExternalVariableStore,
    TsExternalVariableFetch,
    TsExternalVariableAppend,
    TsExternalVariablePrepend,
    TsExternalVariableEdit,
    TsExternalVariableCountKeys,
    TsExternalVariableIterateKeys,
    TsExternalVariableRemoveKey,
    TsExternalVariableLookupKey,
    TsExternalObjectResolve,
    TsExternalObjectExists,
    TsExternalObjectRetain,
    TsExternalObjectRelease,
    TsExternalObjectDispatch,
    TsExternalWaitRun,
    TsExternalWaitBreak,
    TsExternalObjectGet,
    TsExternalObjectSet,
    TsExternalInterfaceQuery,
    TsExternalObjectUpdate,
    TsExternalContextEvaluate,
    TsExternalContextExecute,
};

// [SECTION] The record

namespace
{

class TsExternalV1 : public TsExternal
{
public:
    TsExternalV1() : m_description(nullptr), m_row_count(0) {}

    const char *GetName() const override
    {
        return m_description != nullptr && m_description->name != nullptr ? m_description->name : "";
    }

    Handler_type GetHandlerType(uint32_t p_index) const override
    {
        return p_index < m_row_count && m_description->handlers[p_index].type == 1 ? HT_MESSAGE : HT_FUNCTION;
    }

    bool ListHandlers(TsExternalListHandlersCallback p_callback, void *p_context) override
    {
        for (uint32_t i = 0; i < m_row_count; i++)
            if (!p_callback(p_context, GetHandlerType(i), m_description->handlers[i].name, i))
                return false;
        return true;
    }

    Exec_stat Handle(TsObject *p_object, Handler_type p_type, uint32_t p_index, TsParameter *p_params) override;

    bool Prepare() override
    {
        auto t_describe = reinterpret_cast<TsExternalV1Describe>(ResolveSymbol("TsExternalDescribe"));
        if (t_describe == nullptr)
            return false;
        m_description = t_describe();
        if (m_description == nullptr)
            return false;
        // The rows end at the first of type 0; a table is read no further
        // than the handler limit, and a row without a name ends it too.
        m_row_count = 0;
        const TsExternalV1Row *t_rows = m_description->handlers;
        while (t_rows != nullptr && m_row_count < kTsExternalHandlerLimit && t_rows[m_row_count].type != 0 &&
               t_rows[m_row_count].name != nullptr)
            m_row_count++;
        return true;
    }

    bool Initialize() override
    {
        auto t_initialize = reinterpret_cast<TsExternalV1Initialize>(ResolveSymbol("TsExternalInitialize"));
        return t_initialize == nullptr || t_initialize(&g_external_interface);
    }

    void Finalize() override
    {
        auto t_finalize = reinterpret_cast<TsExternalV1Finalize>(ResolveSymbol("TsExternalFinalize"));
        if (t_finalize != nullptr)
            t_finalize();
    }

private:
    const TsExternalV1Description *m_description; // the library's
    uint32_t m_row_count;                         // rows before the end row, bounded
};

// Makes the external variable of one argument: a reference on a variable
// passed whole, a copy of an element or of a value otherwise.
static TsExternalVariable *TsExternalV1MakeArgument(TsObject *p_object, TsParameter *p_param)
{
    TsContainer *t_container = p_param->eval_argument_container();
    if (t_container != nullptr && t_container->getpathlength() == 0)
        return new TsReferenceExternalVariable(t_container->getvariable());
    TsExecContext t_ctxt(p_object);
    TsAutoValue t_value;
    bool t_read = t_container != nullptr ? t_container->eval(t_ctxt, t_value.Out())
                                         : p_param->eval_argument(t_ctxt, t_value.Out());
    if (!t_read)
        return nullptr;
    TsExternalVariable *t_variable = new TsTransientExternalVariable();
    if (t_variable != nullptr && !t_variable->SetValueRef(t_value))
    {
        t_variable->Release();
        return nullptr;
    }
    return t_variable;
}

Exec_stat TsExternalV1::Handle(TsObject *p_object, Handler_type p_type, uint32_t p_index, TsParameter *p_params)
{
    if (p_index >= m_row_count)
        return ES_NOT_HANDLED;
    const TsExternalV1Row &t_row = m_description->handlers[p_index];
    if ((p_type == HT_FUNCTION && t_row.type != 2) || (p_type != HT_FUNCTION && t_row.type != 1) ||
        t_row.handler == nullptr)
        return ES_NOT_HANDLED;

    uint32_t t_count = 0;
    for (TsParameter *t_param = p_params; t_param != nullptr; t_param = t_param->getnext())
        t_count++;
    TsExternalVariableRef *t_args = nullptr;
    if (!TsMemoryNewArray(t_count, t_args))
        return ES_ERROR;
    bool t_made = true;
    uint32_t t_index = 0;
    for (TsParameter *t_param = p_params; t_param != nullptr && t_made; t_param = t_param->getnext())
    {
        TsExternalVariable *t_arg = TsExternalV1MakeArgument(p_object, t_param);
        t_made = t_arg != nullptr;
        if (t_made)
            t_arg->SetEngineOwned();
        t_args[t_index++] = TsExternalVariableToRef(t_arg);
    }
    TsExternalVariable *t_result = t_made ? new TsTransientExternalVariable() : nullptr;
    // "it" of the running handler, when there is one.
    TsVariable *t_it_variable = nullptr;
    if (TsECptr != nullptr && TsECptr->GetHandler() != nullptr && TsECptr->GetHandler()->getit() != nullptr)
        t_it_variable = TsECptr->GetHandler()->getit()->evalvar(*TsECptr);
    TsExternalVariable *t_it = nullptr;
    if (t_result != nullptr)
        t_it = t_it_variable != nullptr ? static_cast<TsExternalVariable *>(new TsReferenceExternalVariable(t_it_variable))
                                        : new TsTemporaryExternalVariable();

    Exec_stat t_stat = ES_ERROR;
    if (t_it != nullptr)
    {
        t_result->SetEngineOwned();
        t_it->SetEngineOwned();
        TsExternalVariable *t_saved_it = s_external_v1_current_it;
        s_external_v1_current_it = t_it;
        bool t_success = t_row.handler(t_args, t_count, TsExternalVariableToRef(t_result));
        s_external_v1_current_it = t_saved_it;
        if (t_success)
            t_stat = Tsresult->setvalueref(t_result->GetValueRef()) ? ES_NORMAL : ES_ERROR;
        else
        {
            Tseerror->add(kTsExecErrorExternal, 0, 0, t_result->GetValueRef());
            t_stat = ES_ERROR;
        }
    }

    // The call's variables end with it, whatever their counts.
    for (uint32_t i = 0; i < t_index; i++)
        if (t_args[i] != nullptr)
            delete TsExternalVariableFromRef(t_args[i]);
    TsMemoryDeleteArray(t_args);
    delete t_result;
    delete t_it;
    return t_stat;
}

} // namespace

TsExternal *TsExternalCreateV1()
{
    return new TsExternalV1();
}

void TsExternalsInstall()
{
    Tsexternalfactories.create_v0 = TsExternalCreateV0;
    Tsexternalfactories.create_v1 = TsExternalCreateV1;
}
