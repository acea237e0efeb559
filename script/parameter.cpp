// Parameters: stored and bound arguments, and their evaluation for the
// caller (before a call) and for the called handler.

#include "script/parameter.h"

#include "script/container.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/errors.h"
#include "script/expression.h"
#include "script/globals.h"

// Holds one argument through a call, as an expression to evaluate and as a bound container or
// value. Parsing stores the expression through setexp; eval, eval_ctxt and evalcontainer work from
// it for the caller, while the argument methods read only what was bound. In m_value, the type
// kTsExecValueTypeNone means nothing is bound, and the readers test it before falling back.
// Allocation reports failure as null, so a new expression for a parameter can yield null without
// running the constructor.
void *TsParameter::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsParameter::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsParameter::TsParameter()
    : m_line(0), m_column(0), m_may_name_container(false), m_expression(nullptr), m_next(nullptr), m_container(nullptr), m_value()
{
    m_value.type = kTsExecValueTypeNone;
}

// Deletes what the parameter owns, but not m_next: deleting one parameter does not free those
// after it in the list.
TsParameter::~TsParameter()
{
    delete m_expression;
    delete m_container;
    TsExecTypeRelease(m_value);
}

// Takes ownership of p_expression and deletes the previous one. Null is accepted and leaves
// m_may_name_container false, as does a literal; any other number form sets it.
void TsParameter::setexp(TsExpression *p_expression)
{
    delete m_expression;
    m_expression = p_expression;
    TsExpressionNumberForm t_form =
        p_expression != nullptr ? p_expression->getnumberform() : kTsExpressionNumberFormNone;
    m_may_name_container = t_form != kTsExpressionNumberFormNone && t_form != kTsExpressionNumberFormLiteral;
}

Parse_status TsParameter::parse(TsScriptPoint &sp)
{
    // The position is taken before parseexp advances the script point, so an error points at the
    // parameter's start.
    sp.geterrorlocation(m_line, m_column);
    TsExpression *t_exp = nullptr;
    if (sp.parseexp(false, false, t_exp) != kParseStatusNormal)
    {
        delete t_exp;
        Tsperror->add(kTsParseErrorParameterBadExpression, m_line, m_column);
        return kParseStatusError;
    }
    setexp(t_exp);
    return kParseStatusNormal;
}

// [SECTION] Giving values

void TsParameter::setvalueref_argument(TsValueRef p_value)
{
    // Retain before release: p_value may be the very reference m_value holds, and releasing first
    // could free it.
    TsValueRef t_value = TsValueRetain(p_value);
    TsExecTypeRelease(m_value);
    TsExecTypeSetValueRef(m_value, t_value);
}

void TsParameter::setn_argument(double p_number)
{
    TsExecTypeRelease(m_value);
    m_value.double_value = p_number;
    m_value.type = kTsExecValueTypeDouble;
}

void TsParameter::set_argument(TsExecContext &ctxt, TsValueRef p_value)
{
    setvalueref_argument(p_value);
}

void TsParameter::set_exec_argument(TsExecContext &ctxt, const TsExecValue &p_value)
{
    // The copy is finished before the old value goes, so p_value may alias m_value.
    TsExecValue t_copy = {};
    TsExecTypeCopy(p_value, t_copy);
    TsExecTypeRelease(m_value);
    m_value = t_copy;
}

void TsParameter::set_argument_container(TsContainer *p_container)
{
    delete m_container;
    m_container = p_container;
}

void TsParameter::drop_container()
{
    delete m_container;
    m_container = nullptr;
}

void TsParameter::restore_binding(TsContainer *p_container, TsExecValue &x_value)
{
    // Clearing comes first because the next two assignments overwrite both fields without freeing
    // them.
    clear_argument();
    m_container = p_container;
    m_value = x_value;
    // Ownership has moved to m_value, so x_value is reset to the empty type; otherwise both would
    // release the same value.
    x_value = TsExecValue();
    x_value.type = kTsExecValueTypeNone;
}

// [SECTION] Evaluating

// A new reference to [p_value] converted to any value (a copy; the stored
// value itself is not changed).
static bool TsParameterCopyAsValueRef(TsExecContext &ctxt, const TsExecValue &p_value, TsValueRef &r_value)
{
    TsExecValue t_copy = {};
    TsExecTypeCopy(p_value, t_copy);
    TsValueRef t_value = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, t_copy.type, &t_copy, kTsExecValueTypeValueRef, &t_value);
    // Failure shows in the context, not in a return value, and r_value is written only on success.
    if (ctxt.HasError())
        return false;
    r_value = t_value;
    return true;
}

bool TsParameter::eval(TsExecContext &ctxt, TsValueRef &r_value)
{
    // A stored value wins over the expression, which is then not evaluated again.
    if (m_value.type != kTsExecValueTypeNone)
        return TsParameterCopyAsValueRef(ctxt, m_value, r_value);
    return ctxt.EvalOptionalExprAsValueRef(m_expression, kTsEmptyString, kTsExecErrorPassedValue, r_value);
}

bool TsParameter::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (m_value.type != kTsExecValueTypeNone)
    {
        // The type is kept here: after setn_argument(2.5) this gives a double, where eval gives a
        // converted value reference.
        TsExecTypeCopy(m_value, r_value);
        return true;
    }
    if (m_expression != nullptr)
        return ctxt.EvaluateExpression(m_expression, kTsExecErrorPassedValue, r_value);
    TsExecTypeSetValueRef(r_value, TsValueRetain(kTsEmptyString));
    return true;
}

bool TsParameter::evalcontainer(TsExecContext &ctxt, TsContainer *&r_container)
{
    return m_expression != nullptr && m_expression->evalcontainer(ctxt, r_container);
}

bool TsParameter::eval_argument(TsExecContext &ctxt, TsValueRef &r_value)
{
    // A bound container comes before a stored value and is read at each call, so the handler sees
    // its current contents. The expression is never evaluated here; with nothing bound the answer
    // is empty.
    if (m_container != nullptr)
        return m_container->eval(ctxt, r_value);
    if (m_value.type != kTsExecValueTypeNone)
        return TsParameterCopyAsValueRef(ctxt, m_value, r_value);
    r_value = TsValueRetain(kTsEmptyString);
    return true;
}

bool TsParameter::eval_argument_ctxt_other(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (m_container != nullptr)
    {
        m_container->eval_ctxt(ctxt, r_value);
        return true;
    }
    if (m_value.type != kTsExecValueTypeNone)
    {
        TsExecTypeCopy(m_value, r_value);
        return true;
    }
    TsExecTypeSetValueRef(r_value, TsValueRetain(kTsEmptyString));
    return true;
}

TsValueRef TsParameter::getvalueref_argument()
{
    // Works on m_value itself, not on a copy as eval_argument does, and consults neither the
    // container nor the expression.
    return TsExecTypeBoxInPlace(m_value);
}
