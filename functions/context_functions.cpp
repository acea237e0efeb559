// The functions about the running handler: its parameters as a call text,
// their count, the names in scope and the inserted scripts, bound to the Engine module's evaluators.

#include "functions/functions_internal.h"

#include "exec/engine.h"
#include "functions/function_codes.h"
#include "functions/function_templates.h"

class TsParams : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalParams>
{
};

class TsParamCount : public TsConstantFunctionCtxt<TsFunctionIntegerType, TsEngineEvalParamCount>
{
};

class TsLocals : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalLocalNames>
{
};

class TsVariables : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalVariableNames>
{
};

class TsFrontScripts : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalFrontScripts>
{
};

class TsBackScripts : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalBackScripts>
{
};

TsExpression *TsFunctionsCreateContext(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionParams:
        return new TsParams;
    case kTsFunctionParamCount:
        return new TsParamCount;
    case kTsFunctionLocalNames:
        return new TsLocals;
    case kTsFunctionVariableNames:
        return new TsVariables;
    case kTsFunctionFrontScripts:
        return new TsFrontScripts;
    case kTsFunctionBackScripts:
        return new TsBackScripts;
    default:
        return nullptr;
    }
}
