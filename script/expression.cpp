// The expression base (position, links, typed evaluation) and the literal,
// number-literal and constant nodes.

#include "script/expression.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "script/exec_context.h"

// [SECTION] The base

void *TsExpression::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsExpression::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsExpression::TsExpression()
    : m_line(0), m_column(0), m_rank(kFactorRankOperand), m_parent(nullptr), m_left(nullptr), m_right(nullptr)
{
}

TsExpression::~TsExpression()
{
    delete m_left;
    delete m_right;
}

Parse_status TsExpression::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    return kParseStatusNormal;
}

void TsExpression::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    fprintf(stderr, "ERROR: eval method for expression not implemented properly\n");
    abort();
}

bool TsExpression::evalcontainer(TsExecContext &ctxt, TsContainer *&r_container)
{
    return false;
}

TsVariable *TsExpression::evalvar(TsExecContext &ctxt)
{
    return nullptr;
}

TsVarref *TsExpression::getrootvarref()
{
    return nullptr;
}

void TsExpression::initpoint(TsScriptPoint &sp)
{
    sp.geterrorlocation(m_line, m_column);
}

void TsExpression::eval_typed(TsExecContext &ctxt, TsExecValueType p_type, void *r_value)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeNone;
    eval_ctxt(ctxt, t_value);
    if (ctxt.HasError())
    {
        TsExecTypeRelease(t_value);
        return;
    }
    TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, p_type, r_value);
}

// [SECTION] Literals

// Puts a new reference to [p_value] into [r_value] as any value.
static void TsExpressionGiveValueRef(TsValueRef p_value, TsExecValue &r_value)
{
    r_value.valueref_value = TsValueRetain(p_value);
    r_value.type = kTsExecValueTypeValueRef;
}

TsLiteral::TsLiteral(TsNameRef p_name) : m_value(TsValueRetain(p_name))
{
}

TsLiteral::~TsLiteral()
{
    TsValueRelease(m_value);
}

void TsLiteral::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    TsExpressionGiveValueRef(m_value, r_value);
}

TsLiteralNumber::TsLiteralNumber(TsNameRef p_name, double p_number)
    : m_value(TsValueRetain(p_name)), m_number(p_number)
{
}

TsLiteralNumber::~TsLiteralNumber()
{
    TsValueRelease(m_value);
}

void TsLiteralNumber::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (ctxt.GetNumberExpected() && m_number != DBL_MAX)
    {
        r_value.double_value = m_number;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    TsExpressionGiveValueRef(m_value, r_value);
}

// [SECTION] Constants

TsConstant::TsConstant(TsValueRef p_value, double p_number)
    : m_value(TsValueRetain(p_value)), m_number(p_number)
{
}

TsConstant::~TsConstant()
{
    TsValueRelease(m_value);
}

void TsConstant::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (m_number != DBL_MAX)
    {
        r_value.double_value = m_number;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    TsExpressionGiveValueRef(m_value, r_value);
}
