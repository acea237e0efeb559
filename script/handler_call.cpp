// Command and function calls of script handlers: parsing the arguments and
// handing the call to the command-or-function runner, which finds the
// handler (or sends the call along the message path) at every run.

#include "script/handler_call.h"

#include "script/control.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/hooks.h"
#include "script/parameter.h"
#include "script/variable.h"

void TsParameterChainDelete(TsParameter *p_first)
{
    while (p_first != nullptr)
    {
        TsParameter *t_next = p_first->getnext();
        delete p_first;
        p_first = t_next;
    }
}

// [SECTION] Function calls

TsFuncref::TsFuncref(TsNameRef p_name) : m_name(TsValueRetain(p_name)), m_params(nullptr)
{
    // A call's number is its result: arithmetic evaluates it.
    m_number_form = kTsExpressionNumberFormNone;
}

TsFuncref::~TsFuncref()
{
    TsParameterChainDelete(m_params);
    TsValueRelease(m_name);
}

Parse_status TsFuncref::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    if (getparams(sp, m_params) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorFunctionArguments, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsFuncref::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    // The call runner makes the call and gives its value; a tail call, so
    // that a recursion through function calls takes no machine frame here.
    Tsscripthooks.eval_function_call(ctxt, *this, r_value);
}

// [SECTION] Command calls

TsComref::TsComref(TsNameRef p_name) : m_name(TsValueRetain(p_name)), m_params(nullptr)
{
}

TsComref::~TsComref()
{
    TsParameterChainDelete(m_params);
    TsValueRelease(m_name);
}

Parse_status TsComref::parse(TsScriptPoint &sp)
{
    initpoint(sp);
    if (getparams(sp, m_params) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorCommandArguments, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsComref::exec_ctxt(TsExecContext &ctxt)
{
    Tsscripthooks.exec_command_call(ctxt, m_params, m_name, m_line, m_column, &m_cache);
}
