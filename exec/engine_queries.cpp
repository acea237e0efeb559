// The Engine module's queries: engine and platform facts, the keyword and
// global names, the running handler's parameters, the result, the pending
// messages and uuids.

#include "exec/exec_engine_queries.h"

#include <cstring>

#include "foundation/foundation-array.h"
#include "objects/names.h"
#include "objects/object.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/exec_value.h"
#include "script/globals.h"
#include "script/handler.h"
#include "script/keywords.h"
#include "script/property_codes.h"
#include "script/variable.h"
#include "startup/mode_hooks.h"
#include "startup/uidc.h"
#include "system/system.h"

// [SECTION] Engine facts

void TsEngineEvalVersion(TsExecContext &ctxt, TsNameRef &r_name)
{
    r_name = TsValueRetain(TsN_version_string);
}

void TsEngineEvalBuildNumber(TsExecContext &ctxt, int32_t &r_number)
{
    r_number = kTsEngineBuildNumber;
}

void TsEngineEvalPlatform(TsExecContext &ctxt, TsNameRef &r_name)
{
    r_name = TsValueRetain(TsN_platform_string);
}

void TsEngineEvalEnvironment(TsExecContext &ctxt, TsNameRef &r_name)
{
    r_name = TsValueRetain(TsModeGetEnvironment());
}

void TsEngineEvalMachine(TsExecContext &ctxt, TsStringRef &r_string)
{
    if (!TsS_getmachine(r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalProcessor(TsExecContext &ctxt, TsNameRef &r_name)
{
    r_name = TsValueRetain(TsS_getprocessor());
}

void TsEngineEvalSystemVersion(TsExecContext &ctxt, TsStringRef &r_string)
{
    if (!TsS_getsystemversion(r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalSysError(TsExecContext &ctxt, uint32_t &r_error)
{
    r_error = TsS_getsyserror();
}

void TsEngineEvalInterrupt(TsExecContext &ctxt, bool &r_interrupt)
{
    r_interrupt = Tsinterrupt;
}

// [SECTION] Names lists

namespace
{
// The rows of [p_table] of token type [p_type], one a line.
void ListKeywords(TsExecContext &ctxt, Script_point p_table, Token_type p_type, TsStringRef &r_string)
{
    TsListRef t_list = nullptr;
    bool t_ok = TsListCreateMutable('\n', t_list);
    const LT *t_rows = table_pointers[p_table];
    for (uint16_t i = 0; t_ok && i < table_sizes[p_table]; i++)
        if (t_rows[i].type == p_type)
            t_ok = TsListAppendCString(t_list, t_rows[i].text);
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_string))
        return;
    TsValueRelease(t_list);
    r_string = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}
} // namespace

void TsEngineEvalCommandNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    ListKeywords(ctxt, command_table, kTokenTypeCommand, r_string);
}

void TsEngineEvalFunctionNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    ListKeywords(ctxt, factor_table, kTokenTypeFunction, r_string);
}

void TsEngineEvalPropertyNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    ListKeywords(ctxt, factor_table, kTokenTypeProperty, r_string);
}

void TsEngineEvalConstantNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    TsListRef t_list = nullptr;
    bool t_ok = TsListCreateMutable('\n', t_list);
    for (uint16_t i = 0; t_ok && i < constant_table_size; i++)
        t_ok = TsListAppendCString(t_list, constant_table[i].name);
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_string))
        return;
    TsValueRelease(t_list);
    r_string = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalGlobalNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    TsListRef t_list = nullptr;
    bool t_ok = TsListCreateMutable(',', t_list);
    for (TsVariable *t_global = Tsglobals; t_ok && t_global != nullptr; t_global = t_global->getnext())
        if (!t_global->isclear() && t_global->getname() != nullptr)
            t_ok = TsListAppend(t_list, t_global->getname());
    if (t_ok && TsListCopyAsStringAndRelease(t_list, r_string))
        return;
    TsValueRelease(t_list);
    r_string = nullptr;
    ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Parameters, result and messages

void TsEngineEvalParam(TsExecContext &ctxt, int32_t p_index, TsValueRef &r_value)
{
    TsHandler *t_handler = ctxt.GetHandler();
    // A negative index names no parameter, as one past the count does.
    if (t_handler == nullptr || p_index < 0 || p_index > UINT16_MAX)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    r_value = nullptr;
    if (!t_handler->getparam(ctxt, uint16_t(p_index), r_value))
    {
        TsValueRelease(r_value);
        r_value = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsEngineEvalResult(TsExecContext &ctxt, TsValueRef &r_value)
{
    if (Tsresult == nullptr)
    {
        r_value = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!Tsresult->copyasvalueref(r_value))
    {
        r_value = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsEngineEvalPendingMessages(TsExecContext &ctxt, TsStringRef &r_string)
{
    if (Tsscreen == nullptr)
    {
        r_string = TsValueRetain(kTsEmptyString);
        return;
    }
    if (!Tsscreen->listmessages(ctxt, r_string))
    {
        r_string = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsEngineEvalOwner(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, TsStringRef &r_owner)
{
    // The object's owner property, through its class's table, so that a
    // stack answers with its own row (the main stack's long id for a
    // substack, empty for a main stack).
    r_owner = nullptr;
    TsExecValue t_value;
    memset(&t_value, 0, sizeof(t_value));
    if (!p_object->getprop(ctxt, p_part, kTsPropertyOwner, kTsEmptyName, false, t_value))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &r_owner);
    if (ctxt.HasError())
    {
        r_owner = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

// [SECTION] Uuids

namespace
{
bool UuidToString(const TsUuid &p_uuid, TsStringRef &r_string)
{
    char t_buffer[40];
    uindex_t t_length = TsUuidToCString(p_uuid, t_buffer);
    return TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_buffer), t_length, r_string);
}

void EvalNameUuid(TsExecContext &ctxt, bool p_sha1, TsStringRef p_namespace, TsStringRef p_name, TsStringRef &r_uuid)
{
    r_uuid = nullptr;
    char *t_namespace_text = nullptr;
    TsUuid t_namespace;
    bool t_valid = TsStringGetLength(p_namespace) == 36 && TsStringConvertToCString(p_namespace, t_namespace_text) &&
                   TsUuidFromCString(t_namespace_text, t_namespace);
    TsMemoryDeleteArray(t_namespace_text);
    if (!t_valid)
    {
        ctxt.LegacyThrow(kTsExecErrorUuidBadNamespace);
        return;
    }
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToNative(p_name, t_chars, t_count) || t_count > UINT32_MAX)
    {
        TsMemoryDeleteArray(t_chars);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsString t_name(reinterpret_cast<const char *>(t_chars), uint32_t(t_count));
    TsUuid t_uuid;
    if (p_sha1)
        TsUuidGenerateSHA1(t_namespace, t_name, t_uuid);
    else
        TsUuidGenerateMD5(t_namespace, t_name, t_uuid);
    TsMemoryDeleteArray(t_chars);
    if (!UuidToString(t_uuid, r_uuid))
        ctxt.SetExecStat(ES_ERROR);
}
} // namespace

void TsEngineEvalRandomUuid(TsExecContext &ctxt, TsStringRef &r_uuid)
{
    r_uuid = nullptr;
    TsUuid t_uuid;
    if (!TsUuidGenerateRandom(t_uuid))
    {
        ctxt.LegacyThrow(kTsExecErrorUuidNoRandomBytes);
        return;
    }
    if (!UuidToString(t_uuid, r_uuid))
        ctxt.SetExecStat(ES_ERROR);
}

void TsEngineEvalMD5Uuid(TsExecContext &ctxt, TsStringRef p_namespace, TsStringRef p_name, TsStringRef &r_uuid)
{
    EvalNameUuid(ctxt, false, p_namespace, p_name, r_uuid);
}

void TsEngineEvalSHA1Uuid(TsExecContext &ctxt, TsStringRef p_namespace, TsStringRef p_name, TsStringRef &r_uuid)
{
    EvalNameUuid(ctxt, true, p_namespace, p_name, r_uuid);
}
