// The functions over the host services of their own syntax: host-name
// resolution and proxy lookup, registry queries and settings, and the
// resource-fork functions.

#include "functions/functions_internal.h"

#include "exec/exec_files.h"
#include "exec/exec_network.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/container.h"
#include "script/errors.h"

namespace
{
// Records the error at the current script point and returns the error status, so that a parse
// method can report and leave in one return statement.
Parse_status Fail(TsScriptPoint &sp, Parse_errors p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}

// Takes over the reference in p_value: it is either handed on to the result or released here. The
// evaluators can therefore call this straight after the accessor, without checking for an error
// themselves.
void StoreString(TsExecContext &ctxt, TsStringRef p_value, TsExecValue &r_value)
{
    // After an error r_value is left unwritten, and a string the accessor may already have
    // produced is released instead of leaking.
    if (ctxt.HasError())
    {
        TsValueRelease(p_value);
        return;
    }
    TsFunctionStringType::Store(p_value, r_value);
}
} // namespace

// "hostNameToAddress(host [, message])" or "the hostNameToAddress of host".
class TsHostNtoA : public TsFunction
{
public:
    ~TsHostNtoA() override
    {
        // The function object owns its operand expressions. Both pointers start as null, so
        // deleting them is also valid when parsing stopped early or the message was left out.
        delete m_host;
        delete m_message;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // p_the is passed on because the "the ... of" form is accepted as well as the
        // parenthesised one.
        if (get1or2params(sp, m_host, m_message, p_the) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorHostNameToAddress);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_host;
        TsAutoNameRef t_message;
        // The host is evaluated first, and a failure there skips the message. An omitted message
        // yields kTsEmptyName instead of an error, so the accessor gets a name in both cases.
        if (!ctxt.EvalExprAsStringRef(m_host, kTsExecErrorHostNameToAddressHost, t_host.Out()) ||
            !ctxt.EvalOptionalExprAsNameRef(m_message, kTsEmptyName, kTsExecErrorOpenMessage, t_message.Out()))
            return;
        TsStringRef t_addresses = nullptr;
        TsNetworkEvalHostNameToAddress(ctxt, t_host, t_message, t_addresses);
        // No error check is needed before this call, since StoreString makes it and disposes of
        // the string.
        StoreString(ctxt, t_addresses, r_value);
    }

private:
    TsExpression *m_host = nullptr;
    TsExpression *m_message = nullptr;
};

// "httpProxyForURL(url, host [, script])".
class TsHTTPProxyForURL : public TsFunction
{
public:
    ~TsHTTPProxyForURL() override
    {
        delete m_url;
        delete m_host;
        delete m_script;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get2or3params(sp, m_url, m_host, m_script) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorAliasReference);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // The operands carry no error number of their own: a failing one
        // adds an entry numbered 0.
        TsAutoStringRef t_url, t_host, t_script;
        // Evaluation runs url, host, script and stops at the first failure. The script uses the
        // nullable variant so that a null reference can stand for an omitted operand.
        if (!ctxt.EvalExprAsStringRef(m_url, 0, t_url.Out()) || !ctxt.EvalExprAsStringRef(m_host, 0, t_host.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_script, 0, t_script.Out()))
            return;
        TsStringRef t_proxy = nullptr;
        // Presence decides here, not content: with two operands t_script stays null and the plain
        // lookup runs, while a third operand selects the PAC variant.
        if (t_script.Get() != nullptr)
            TsNetworkEvalHTTPProxyForURLWithPAC(ctxt, t_url, t_host, t_script, t_proxy);
        else
            TsNetworkEvalHTTPProxyForURL(ctxt, t_url, t_host, t_proxy);
        StoreString(ctxt, t_proxy, r_value);
    }

private:
    TsExpression *m_url = nullptr;
    TsExpression *m_host = nullptr;
    TsExpression *m_script = nullptr;
};

// "queryRegistry(key [, type container])" or "the queryRegistry of key".
class TsQueryRegistry : public TsFunction
{
public:
    ~TsQueryRegistry() override
    {
        delete m_key;
        delete m_type;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get1or2params(sp, m_key, m_type, p_the) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorQueryRegistry);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_key;
        // The key comes before the type container, so a failing key returns while there is no
        // container to delete yet.
        if (!ctxt.EvalExprAsStringRef(m_key, kTsExecErrorQueryRegistryKey, t_key.Out()))
            return;
        TsContainer *t_container = nullptr;
        // The second operand is an output: it is resolved to a container that receives the type,
        // not evaluated for a value. Resolving it before the query means that a bad container
        // stops the function before the registry is read.
        if (m_type != nullptr && !m_type->evalcontainer(ctxt, t_container))
        {
            ctxt.LegacyThrow(kTsExecErrorQueryRegistryType);
            return;
        }
        TsValueRef t_value = nullptr;
        if (t_container == nullptr)
            TsFilesEvalQueryRegistry(ctxt, t_key, t_value);
        else
        {
            // The type is held by this inner scope and released at its end, after it has been
            // copied or stored by the container's set.
            TsAutoStringRef t_type;
            TsFilesEvalQueryRegistryWithType(ctxt, t_key, t_type.Out(), t_value);
            // The container is written only if the query succeeded, so a failed query leaves it as
            // it was. A null type is replaced by kTsEmptyString, so that set is not given a null
            // reference.
            if (!ctxt.HasError() && !t_container->set(ctxt, t_type.Get() != nullptr ? t_type.Get() : kTsEmptyString))
                ctxt.SetExecStat(ES_ERROR);
            // The container obtained from evalcontainer belongs to this method and is deleted
            // whether or not the query or the set worked.
            delete t_container;
        }
        // One check serves both branches. On an error the value is released here, because it is
        // not handed to Store, and r_value stays unwritten.
        if (ctxt.HasError())
        {
            TsValueRelease(t_value);
            return;
        }
        TsFunctionAnyValueType::Store(t_value, r_value);
    }

private:
    TsExpression *m_key = nullptr;
    TsExpression *m_type = nullptr;
};

// "setRegistry(key, value [, type])".
class TsSetRegistry : public TsFunction
{
public:
    ~TsSetRegistry() override
    {
        delete m_key;
        delete m_value;
        delete m_type;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get2or3params(sp, m_key, m_value, m_type) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorRegistry);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_key, t_type;
        TsAutoValueRef<__TsValue> t_value;
        // All operands are evaluated before the registry is touched, so a failing value or type
        // cannot leave a partial change. The value keeps its own type instead of being converted
        // to a string.
        if (!ctxt.EvalExprAsStringRef(m_key, kTsExecErrorRegistry, t_key.Out()) ||
            !ctxt.EvalExprAsValueRef(m_value, kTsExecErrorRegistry, t_value.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_type, kTsExecErrorRegistry, t_type.Out()))
            return;
        bool t_set = false;
        // A null type means that the third operand was omitted, which selects the accessor without
        // a type.
        if (t_type.Get() != nullptr)
            TsFilesEvalSetRegistryWithType(ctxt, t_key, t_value, t_type, t_set);
        else
            TsFilesEvalSetRegistry(ctxt, t_key, t_value, t_set);
        // t_set becomes the function's result only when no error was raised; otherwise r_value is
        // not written.
        if (ctxt.HasError())
            return;
        TsFunctionBooleanType::Store(t_set, r_value);
    }

private:
    TsExpression *m_key = nullptr;
    TsExpression *m_value = nullptr;
    TsExpression *m_type = nullptr;
};

// The resource functions: a fixed number of texts in parentheses (getResources
// also "the getResources of file"), each evaluated as a string with kTsExecErrorResourceOperand.
class TsResourceFunction : public TsFunction
{
public:
    // The kind selects both the operand count in parse and the accessor in eval_ctxt, so a new
    // kind needs a case in both switches.
    enum Kind : uint8_t
    {
        kCopy,
        kDelete,
        kGet,
        kGetList,
        kSet,
    };

    explicit TsResourceFunction(Kind p_kind) : m_kind(p_kind) {}
    ~TsResourceFunction() override
    {
        // Slots that the kind does not use are null, and deleting null does nothing, so the loop
        // needs no count.
        for (TsExpression *t_operand : m_operands)
            delete t_operand;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        TsExpression **t_ops = m_operands;
        Parse_status t_status;
        // Operands fill the array from slot 0 in script order, and eval_ctxt relies on those
        // positions.
        switch (m_kind)
        {
        case kCopy:
            t_status = get4or5params(sp, t_ops[0], t_ops[1], t_ops[2], t_ops[3], t_ops[4]);
            break;
        case kDelete:
        case kGet:
            t_status = get3params(sp, t_ops[0], t_ops[1], t_ops[2]);
            break;
        case kGetList:
            t_status = get1or2params(sp, t_ops[0], t_ops[1], p_the);
            break;
        // Only kSet gets here, as the other four kinds have their own cases. It is the one kind
        // that fills all six slots.
        default:
            t_status = get6params(sp, t_ops[0], t_ops[1], t_ops[2], t_ops[3], t_ops[4], t_ops[5]);
            break;
        }
        if (t_status != kParseStatusNormal)
            return Fail(sp, kTsParseErrorResource);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // The texts parallel m_operands by index. A slot without an operand keeps a null text,
        // which is how the cases below recognise an omitted optional operand.
        TsAutoStringRef t_texts[6];
        // Operands are evaluated in order and the first failure returns, before any resource
        // accessor has run.
        for (uindex_t i = 0; i < 6; i++)
            if (m_operands[i] != nullptr &&
                !ctxt.EvalExprAsStringRef(m_operands[i], kTsExecErrorResourceOperand, t_texts[i].Out()))
                return;
        TsStringRef t_result = nullptr;
        switch (m_kind)
        {
        case kCopy:
            // With four operands slot 4 is null and the plain copy runs; a fifth fills t_texts[4]
            // and selects the copy with a new id.
            if (t_texts[4].Get() != nullptr)
                TsFilesEvalCopyResourceWithNewId(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_texts[4],
                                                 t_result);
            else
                TsFilesEvalCopyResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_result);
            break;
        case kDelete:
            TsFilesEvalDeleteResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_result);
            break;
        case kGet:
            TsFilesEvalGetResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_result);
            break;
        case kGetList:
            if (t_texts[1].Get() != nullptr)
                TsFilesEvalGetResourcesWithType(ctxt, t_texts[0], t_texts[1], t_result);
            else
                TsFilesEvalGetResources(ctxt, t_texts[0], t_result);
            break;
        case kSet:
            // A resource is named by its id or its name: with neither the
            // file is not touched.
            if (TsStringIsEmpty(t_texts[2]) && TsStringIsEmpty(t_texts[3]))
            {
                // Reached only when both are empty: an id of "128" with an empty name goes on to
                // the accessor. Returning here also skips StoreString, so no result is written.
                ctxt.LegacyThrow(kTsExecErrorResourceOperand);
                return;
            }
            TsFilesEvalSetResource(ctxt, t_texts[0], t_texts[1], t_texts[2], t_texts[3], t_texts[4], t_texts[5],
                                   t_result);
            break;
        }
        // Shared by all kinds; kinds whose accessor yields no text still pass through the error
        // check here.
        StoreString(ctxt, t_result, r_value);
    }

private:
    Kind m_kind;
    // Null-initialised because the destructor and eval_ctxt both visit all six slots, whatever the
    // kind.
    TsExpression *m_operands[6] = {};
};

// Returns a new object that the caller owns, or null for a code outside this group. The five
// resource codes share one class and differ only in the kind given to it.
TsExpression *TsFunctionsCreateServices(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionHostNameToAddress:
        return new TsHostNtoA;
    case kTsFunctionHttpProxyForUrl:
        return new TsHTTPProxyForURL;
    case kTsFunctionQueryRegistry:
        return new TsQueryRegistry;
    case kTsFunctionSetRegistry:
        return new TsSetRegistry;
    case kTsFunctionCopyResource:
        return new TsResourceFunction(TsResourceFunction::kCopy);
    case kTsFunctionDeleteResource:
        return new TsResourceFunction(TsResourceFunction::kDelete);
    case kTsFunctionGetResource:
        return new TsResourceFunction(TsResourceFunction::kGet);
    case kTsFunctionGetResources:
        return new TsResourceFunction(TsResourceFunction::kGetList);
    case kTsFunctionSetResource:
        return new TsResourceFunction(TsResourceFunction::kSet);
    default:
        return nullptr;
    }
}
