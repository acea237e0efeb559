// The set command: assigns a value to a property through its reference.

#include "commands/commands.h"

#include "exec/engine.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/keywords.h"
#include "script/property.h"
#include "script/tokenizer.h"
#include "script/variable.h"

TsSet::TsSet() : m_target(nullptr), m_value(nullptr)
{
}

TsSet::~TsSet()
{
    delete m_target;
    delete m_value;
}

Parse_status TsSet::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (sp.skip_token(factor_table, kTokenTypeThe) == kParseStatusError)
    {
        Tsperror->add(kTsParseErrorSetThe, sp);
        return kParseStatusError;
    }
    m_target = new TsProperty;
    if (m_target == nullptr)
        return kParseStatusError;
    if (m_target->parse(sp, true) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorSetProperty, sp);
        return kParseStatusError;
    }
    if (sp.skip_token(factor_table, kTokenTypeTo) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorSetTo, sp);
        return kParseStatusError;
    }
    if (sp.parseexp(false, true, m_value) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorSetValue, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsSet::exec_ctxt(TsExecContext &ctxt)
{
    ctxt.SetLineAndColumn(getline(), getcolumn());
    TsValueRef t_value = nullptr;
    if (!ctxt.EvalExprAsValueRef(m_value, kTsExecErrorSetValue, t_value))
        return;
    if (Tsresult != nullptr)
        Tsresult->clear();
    TsEngineExecSet(ctxt, m_target, t_value);
    TsValueRelease(t_value);
}
