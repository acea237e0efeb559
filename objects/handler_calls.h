// The runner of script command and function calls (objects/handler_calls.cpp),
// which the script floor's call sites reach through Tsscripthooks, and the
// install function that sets the script floor's object hooks.

#ifndef TS_OBJECTS_HANDLER_CALLS_H
#define TS_OBJECTS_HANDLER_CALLS_H

#include "script/control.h"
#include "script/exec_value.h"
#include "script/handler.h"

class TsFuncref;
class TsParameter;
struct TsHandlerCallCache;

// Carries out a call of the script command or function [p_name]: binds the
// arguments, then runs a private handler of the running script directly or
// sends the call along the message path. Leaves the outcome in ctxt. A call
// site passes its own [x_cache] so that the look into the running script is
// made once for as long as that script stays as it was.
void TsKeywordsExecCommandOrFunction(TsExecContext &ctxt, bool p_resolved, TsHandler *p_handler, TsParameter *p_params,
                                     TsNameRef p_name, uint16_t p_line, uint16_t p_column, bool p_skip, bool p_is_function,
                                     TsHandlerCallCache *x_cache = nullptr);
// The call of a function or a command by its name, as a call site makes it:
// TsKeywordsExecCommandOrFunction with no handler resolved, not skipped. The
// function call gives the call's value in [r_value]: a call that does not
// end normally (or by exit or pass) is kTsExecErrorFunctionCall.
void TsKeywordsEvalFunctionCall(TsExecContext &ctxt, TsFuncref &x_call, TsExecValue &r_value);
void TsKeywordsExecCommandCall(TsExecContext &ctxt, TsParameter *p_params, TsNameRef p_name, uint16_t p_line,
                               uint16_t p_column, TsHandlerCallCache *x_cache);

// Sets the entries of Tsscripthooks that the objects floor answers (the
// handler calls and the object operations) and the drawing floor's
// bitmap-effects hooks. TsEngineInstallHooks calls it.
void TsObjectsInstallHooks();

#endif
