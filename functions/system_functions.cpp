// The system functions of their own syntax: the driver and drive lists,
// uuids and the media command interface.

#include "functions/functions_internal.h"

#include "exec/exec_engine_queries.h"
#include "exec/exec_files.h"
#include "exec/exec_multimedia.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/errors.h"

// [SECTION] Driver and drive lists

// "the f" alone, or "f()" or "f(x)" (else [ParseError]); the expression is
// read and kept but never evaluated.
template <void (*Evaluator)(TsExecContext &, TsStringRef &), Parse_errors ParseError>
class TsListFunction : public TsConstantFunction
{
public:
    // A null m_ignored covers both "the f" and "f()", so the destructor can delete it whichever
    // form was parsed.
    TsListFunction() : m_ignored(nullptr) {}
    ~TsListFunction() override { delete m_ignored; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // "the f" takes no parentheses, so nothing more is read and whatever follows is left for
        // the caller to parse.
        if (p_the)
            return kParseStatusNormal;
        TsExpression *t_exps[8] = {};
        uint16_t t_count = 0;
        // Zero or one expression is accepted. With "f(x, y)" t_count is 2, so both expressions are
        // freed here before the error is added, since m_ignored has not taken either of them.
        if (getexps(sp, t_exps, t_count) != kParseStatusNormal || t_count > 1)
        {
            freeexps(t_exps, t_count);
            Tsperror->add(ParseError, sp);
            return kParseStatusError;
        }
        // From here the destructor owns the expression. freeexps must not run on it as well, or it
        // would be deleted twice.
        m_ignored = t_count == 1 ? t_exps[0] : nullptr;
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_result = nullptr;
        // Evaluator is a template argument, so it is bound at compile time. It fills t_result,
        // which reaches r_value only when the context holds no error.
        Evaluator(ctxt, t_result);
        if (ctxt.HasError())
            return;
        TsFunctionStringType::Store(t_result, r_value);
    }

private:
    TsExpression *m_ignored;
};

// Parsing and evaluation come from TsListFunction; this class supplies just the evaluator and the
// parse error. TsDrives works the same way.
class TsDriverNames : public TsListFunction<TsFilesEvalDriverNames, kTsParseErrorDriverNames>
{
};

class TsDrives : public TsListFunction<TsFilesEvalDrives, kTsParseErrorDrives>
{
};

// [SECTION] Uuids

// "uuid()", "uuid(type)" or "uuid(type, namespace, name)", "the" or not.
class TsUuidFunc : public TsFunction
{
public:
    TsUuidFunc() : m_type(nullptr), m_namespace(nullptr), m_name(nullptr) {}
    ~TsUuidFunc() override
    {
        delete m_type;
        delete m_namespace;
        delete m_name;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        TsExpression *t_exps[8] = {};
        uint16_t t_count = 0;
        // The count must be 0, 1 or 3. Two operands are refused because a namespace without a name
        // is no use, so after a good parse m_namespace and m_name are either both set or both
        // null.
        if (getexps(sp, t_exps, t_count) != kParseStatusNormal || t_count == 2 || t_count > 3)
        {
            freeexps(t_exps, t_count);
            Tsperror->add(kTsParseErrorUuid, sp);
            return kParseStatusError;
        }
        // The three members take over the expressions by position. "uuid(type)" gives t_count 1,
        // so m_type is set and the other two stay null.
        m_type = t_count > 0 ? t_exps[0] : nullptr;
        m_namespace = t_count > 1 ? t_exps[1] : nullptr;
        m_name = t_count > 2 ? t_exps[2] : nullptr;
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_result = nullptr;
        // "uuid()" goes straight to the random generator, the same one that an explicit "random"
        // type reaches below.
        if (m_type == nullptr)
            TsEngineEvalRandomUuid(ctxt, t_result);
        else
        {
            TsAutoStringRef t_type;
            if (!ctxt.EvalExprAsStringRef(m_type, kTsExecErrorUuidType, t_type.Out()))
                return;
            // The type is compared without regard to case, so "MD5" and "md5" pick the same
            // generator. At most one of the three flags can be true.
            bool t_random = TsStringIsEqualToCString(t_type, "random", kTsUnicodeCompareOptionCaseless);
            bool t_md5 = TsStringIsEqualToCString(t_type, "md5", kTsUnicodeCompareOptionCaseless);
            bool t_sha1 = TsStringIsEqualToCString(t_type, "sha1", kTsUnicodeCompareOptionCaseless);
            if (!t_random && !t_md5 && !t_sha1)
            {
                ctxt.LegacyThrow(kTsExecErrorUuidUnknownType);
                return;
            }
            // A random uuid takes no namespace and name; a name-based one
            // needs both.
            if (t_random == (m_namespace != nullptr))
            {
                // Reached when the two sides of the test agree: "random" with a namespace is true
                // == true, and "md5" without one is false == false. Testing m_namespace alone is
                // enough because parse sets m_name along with it.
                ctxt.LegacyThrow(kTsExecErrorUuidOperands);
                return;
            }
            if (t_random)
                TsEngineEvalRandomUuid(ctxt, t_result);
            else
            {
                TsAutoStringRef t_namespace, t_name;
                // The namespace is evaluated before the name, and a failure there leaves the name
                // unevaluated.
                if (!ctxt.EvalExprAsStringRef(m_namespace, kTsExecErrorUuidNamespace, t_namespace.Out()) ||
                    !ctxt.EvalExprAsStringRef(m_name, kTsExecErrorUuidName, t_name.Out()))
                    return;
                if (t_md5)
                    TsEngineEvalMD5Uuid(ctxt, t_namespace, t_name, t_result);
                else
                    TsEngineEvalSHA1Uuid(ctxt, t_namespace, t_name, t_result);
            }
        }
        // One check serves the random, MD5 and SHA-1 routes, so a generator's error releases
        // t_result and leaves r_value untouched.
        if (ctxt.HasError())
        {
            TsValueRelease(t_result);
            return;
        }
        TsFunctionStringType::Store(t_result, r_value);
    }

private:
    TsExpression *m_type;
    TsExpression *m_namespace;
    TsExpression *m_name;
};

// [SECTION] The media command interface

// "mciSendString(command)"; "the mciSendString" parses without a command,
// which then fails as a command that is no text would.
class TsMCISendString : public TsFunction
{
public:
    TsMCISendString() : m_command(nullptr) {}
    ~TsMCISendString() override { delete m_command; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // Leaves m_command null, the state that eval_ctxt turns into an execution error instead of
        // a parse error.
        if (p_the)
            return kParseStatusNormal;
        if (get1param(sp, m_command, false) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorMciSendString, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // This test has to come before the evaluation below, which needs an expression. It throws
        // the same code that a failed command evaluation does.
        if (m_command == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorMciSendStringCommand);
            return;
        }
        TsAutoStringRef t_command;
        if (!ctxt.EvalExprAsStringRef(m_command, kTsExecErrorMciSendStringCommand, t_command.Out()))
            return;
        TsStringRef t_reply = nullptr;
        TsMultimediaEvalMCISendString(ctxt, t_command, t_reply);
        // On an error the reply is dropped here; otherwise Store passes it to r_value as the
        // function's string result.
        if (ctxt.HasError())
        {
            TsValueRelease(t_reply);
            return;
        }
        TsFunctionStringType::Store(t_reply, r_value);
    }

private:
    TsExpression *m_command;
};

TsExpression *TsFunctionsCreateSystem(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionDriverNames:
        return new TsDriverNames;
    case kTsFunctionDrives:
        return new TsDrives;
    case kTsFunctionUuid:
        return new TsUuidFunc;
    case kTsFunctionMciSendString:
        return new TsMCISendString;
    // A code outside this group gives null, so the caller must test the result before using it.
    default:
        return nullptr;
    }
}
