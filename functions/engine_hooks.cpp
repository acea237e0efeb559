// Installs the hooks through which the lower floors call up: the syntax
// factories, the chunk expressions and the global property table for the
// script floor (answered here and in commands/), the exec modules' return
// forms, the objects floor's handler calls (TsObjectsInstallHooks), the
// drawing floor's text in the engine's fonts, and the environment's
// command hook.

#include "functions/engine_hooks.h"

#include "exec/exec_network.h"
#include "exec/externals.h"
#include "functions/chunk.h"
#include "functions/factories.h"
#include "functions/operators.h"
#include "functions/property_table.h"
#include "images/image_control.h"
#include "objects/handler_calls.h"
#include "objects/selection.h"
#include "script/hooks.h"
#include "startup/mode_hooks.h"
#include "text/font.h"

// [SECTION] Chunk expressions

static bool TsFunctionsChunkCount(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_type, uint32_t p_qualifier,
                                  uint32_t &r_count)
{
    return static_cast<TsChunk *>(p_chunk)->count(ctxt, p_type, p_qualifier, r_count);
}

static bool TsFunctionsChunkObjectForProperty(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object,
                                              uint32_t &r_part)
{
    return static_cast<TsChunk *>(p_chunk)->getobjforprop(ctxt, r_object, r_part);
}

static bool TsFunctionsChunkObject(TsExecContext &ctxt, TsExpression *p_chunk, TsObject *&r_object, uint32_t &r_part,
                                   bool p_recursive)
{
    return static_cast<TsChunk *>(p_chunk)->getobj(ctxt, r_object, r_part, p_recursive);
}

static bool TsFunctionsChunkGetProperty(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                                        bool p_effective, TsExecValue &r_value)
{
    return static_cast<TsChunk *>(p_chunk)->getprop(ctxt, p_which, p_index, p_effective, r_value);
}

static bool TsFunctionsChunkSetProperty(TsExecContext &ctxt, TsExpression *p_chunk, uint32_t p_which, TsNameRef p_index,
                                        bool p_effective, TsExecValue p_value)
{
    return static_cast<TsChunk *>(p_chunk)->setprop(ctxt, p_which, p_index, p_effective, p_value);
}

static bool TsFunctionsChunkResolveText(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object, uint32_t &r_part)
{
    return TsChunk::resolvetext(ctxt, p_text, r_object, r_part);
}

static bool TsFunctionsChunkResolveValue(TsExecContext &ctxt, TsStringRef p_text, bool p_strict_end, TsObject *&r_object,
                                         uint32_t &r_part, bool &r_parse_failed)
{
    return TsChunk::resolvevalue(ctxt, p_text, p_strict_end, r_object, r_part, r_parse_failed);
}

// [SECTION] Install

void TsFunctionsInstallHooks()
{
    Tsscripthooks.new_statement = TsN_new_statement;
    Tsscripthooks.new_function = TsN_new_function;
    Tsscripthooks.new_chunk = TsN_new_chunk;
    Tsscripthooks.new_operator = TsN_new_operator;
    Tsscripthooks.new_item = TsItemNew;
    Tsscripthooks.chunk_count = TsFunctionsChunkCount;
    Tsscripthooks.chunk_object_for_property = TsFunctionsChunkObjectForProperty;
    Tsscripthooks.chunk_object = TsFunctionsChunkObject;
    Tsscripthooks.chunk_get_property = TsFunctionsChunkGetProperty;
    Tsscripthooks.chunk_set_property = TsFunctionsChunkSetProperty;
    Tsscripthooks.chunk_resolve_text = TsFunctionsChunkResolveText;
    Tsscripthooks.chunk_resolve_value = TsFunctionsChunkResolveValue;
    Tsscripthooks.property_table = kTsPropertyInfoTable;
    Tsscripthooks.property_table_size = kTsPropertyInfoTableSize;
    Tsscripthooks.property_syntax_classes = kTsPropertySyntaxClasses;
    Tsscripthooks.property_syntax_class_count = kTsPropertySyntaxClassCount;
    Tsscripthooks.eval_function_property = TsPropertyEvalFunctionForm;
    Tsscripthooks.return_value_and_url_result = TsNetworkExecReturnValueAndUrlResult;
    Tsscripthooks.return_value_and_url_result_from_var = TsNetworkExecReturnValueAndUrlResultFromVar;
    TsExternalsInstall();
}

void TsEngineInstallHooks()
{
    TsObjectsInstallHooks();
    TsFunctionsInstallHooks();
    Tsobjectcreateimagehook = TsImageCreateControl;
    TsSellistInstallHooks();
    TsFontInstallContextHooks();
    Tsnewcommandhook = TsModeNewCommand;
}
