// Chunk expressions, least form: "me".

#include "functions/chunk.h"

#include "objects/object.h"
#include "script/exec_context.h"
#include "script/keywords.h"
#include "script/tokenizer.h"

namespace
{
constexpr uint16_t kFunctionMe = 120;
}

Parse_status TsChunk::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    if (sp.skip_token(factor_table, kTokenTypeFunction, kFunctionMe) != kParseStatusNormal)
        return kParseStatusError;
    return kParseStatusNormal;
}

void TsChunk::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    ctxt.SetExecStat(ES_ERROR);
}

bool TsChunk::getobj(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part, bool p_recursive)
{
    r_object = ctxt.GetObject();
    r_part = 0;
    if (r_object == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    return true;
}

bool TsChunk::getobjforprop(TsExecContext &ctxt, TsObject *&r_object, uint32_t &r_part)
{
    return getobj(ctxt, r_object, r_part, true);
}

bool TsChunk::getprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue &r_value)
{
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!getobj(ctxt, t_object, t_part, true))
        return false;
    return t_object->getprop(ctxt, t_part, p_which, p_index, p_effective, r_value);
}

bool TsChunk::setprop(TsExecContext &ctxt, uint32_t p_which, TsNameRef p_index, bool p_effective, TsExecValue p_value)
{
    TsObject *t_object = nullptr;
    uint32_t t_part = 0;
    if (!getobj(ctxt, t_object, t_part, true))
    {
        TsExecTypeRelease(p_value);
        return false;
    }
    return t_object->setprop(ctxt, t_part, p_which, p_index, p_effective, p_value);
}
