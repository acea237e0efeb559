// The script floor's hooks into the floors above (script/hooks.h), set by
// their install functions.

#include "script/hooks.h"

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/handler_call.h"

// Fallbacks for script calls made before a call runner is installed, and the hook table that
// starts out with them. Function calls throw an error carrying the function's name, while commands
// only set the not-handled status.
void TsScriptExecCallWithoutRunner(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                                   TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip, bool p_is_function,
                                   TsHandlerCallCache *x_cache)
{
    if (p_is_function)
        ctxt.LegacyThrow(kTsExecErrorFunctionCall, p_name);
    else
        ctxt.SetExecStat(ES_NOT_HANDLED);
}

void TsScriptEvalFunctionCallWithoutRunner(TsExecContext &ctxt, TsFuncref &x_call, TsExecValue &r_value)
{
    ctxt.LegacyThrow(kTsExecErrorFunctionCall, x_call.getname());
}

void TsScriptExecCommandCallWithoutRunner(TsExecContext &ctxt, TsParameter *p_params, TsNameRef p_name, uint16_t p_line,
                                          uint16_t p_column, TsHandlerCallCache *x_cache)
{
    ctxt.SetExecStat(ES_NOT_HANDLED);
}

// The empty braces keep the header's default initialisers: the three call hooks start as the
// functions above, the other entries as null or zero.
TsScriptHooks Tsscripthooks = {};
