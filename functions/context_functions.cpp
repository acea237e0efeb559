// The functions about the running handler: me, the target, its parameters as a call text,
// their count, the names in scope and the inserted scripts, bound to the Engine module's evaluators.

#include "functions/functions_internal.h"

#include "exec/engine.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/tokenizer.h"

// The bare keyword: nothing is read after it, so "me()" leaves the
// parentheses to the expression parser; "the me" is refused.
class TsMe : public TsConstantFunctionCtxt<TsFunctionStringType, TsEngineEvalMe>
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (p_the)
        {
            Tsperror->add(kTsParseErrorMeThe, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
};

// "the target" and "target()" name the target; the bare word gives its
// contents; "(" must be followed at once by ")".
class TsTarget : public TsConstantFunction
{
public:
    TsTarget() : m_contents(0) {}

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        m_contents = 0;
        if (!p_the)
        {
            if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
                m_contents = 1;
            else if (sp.skip_token(factor_table, kTokenTypeRightParen) != kParseStatusNormal)
            {
                Tsperror->add(kTsParseErrorArgumentBadEnd, sp);
                return kParseStatusError;
            }
        }
        initpoint(sp);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_result = nullptr;
        if (m_contents)
            TsEngineEvalTargetContents(ctxt, t_result);
        else
            TsEngineEvalTarget(ctxt, t_result);
        if (ctxt.HasError())
            return;
        TsFunctionStringType::Store(t_result, r_value);
    }

private:
    uint8_t m_contents;
};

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
    case kTsFunctionMe:
        return new TsMe;
    case kTsFunctionTarget:
        return new TsTarget;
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
