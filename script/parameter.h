// Parameters: one argument of a message, command call or function call,
// linked into a chain. A parsed argument keeps its expression; before a call
// each argument is bound to the caller's container or evaluated into a
// stored value, and both are cleared after the call.

#ifndef TS_SCRIPT_PARAMETER_H
#define TS_SCRIPT_PARAMETER_H

#include "foundation/foundation.h"
#include "script/exec_value.h"
#include "script/tokenizer.h"

class TsExecContext;
class TsScriptPoint;
class TsExpression;
class TsContainer;
class TsVariable;

class TsParameter
{
public:
    TsParameter();
    // Deletes the expression, the bound container and the stored value (not
    // the next parameter).
    ~TsParameter();
    TsParameter(const TsParameter &) = delete;
    TsParameter &operator=(const TsParameter &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Records the position and parses one argument expression; kTsParseErrorParameterBadExpression at that
    // position when it fails.
    Parse_status parse(TsScriptPoint &sp);

    // [SECTION] Giving values

    // The stored value becomes a new reference to [p_value].
    void setvalueref_argument(TsValueRef p_value);
    void setn_argument(double p_number);
    // Takes over [x_value] as the stored value. (Inline, as clear_argument
    // and eval_argument_ctxt: every call binds and clears its arguments.)
    void give_exec_argument(TsExecValue &x_value)
    {
        TsExecTypeRelease(m_value);
        m_value = x_value;
        x_value = TsExecValue();
        x_value.type = kTsExecValueTypeNone;
    }
    void set_argument(TsExecContext &ctxt, TsValueRef p_value);
    // The stored value becomes a copy of [p_value].
    void set_exec_argument(TsExecContext &ctxt, const TsExecValue &p_value);
    // Binds [p_container], which the parameter owns from now on.
    void set_argument_container(TsContainer *p_container);
    // Deletes the bound container and releases the stored value.
    void clear_argument()
    {
        if (m_container != nullptr)
            drop_container();
        TsExecTypeRelease(m_value);
    }
    // Whether a container is bound or a value stored.
    bool isbound() const { return m_container != nullptr || m_value.type != kTsExecValueTypeNone; }
    // Moves the bound container and the stored value out into [r_container]
    // and [r_value], leaving the parameter clear; restore_binding moves them
    // back in place of whatever is bound then. A call site run again inside
    // its own call sets aside the outer call's arguments so.
    void take_binding(TsContainer *&r_container, TsExecValue &r_value)
    {
        r_container = m_container;
        r_value = m_value;
        m_container = nullptr;
        m_value = TsExecValue();
        m_value.type = kTsExecValueTypeNone;
    }
    void restore_binding(TsContainer *p_container, TsExecValue &x_value);

    // [SECTION] Evaluating

    // The stored value, or else the expression's value (kTsExecErrorPassedValue when it
    // fails), or else the empty string.
    bool eval(TsExecContext &ctxt, TsValueRef &r_value);
    bool eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value);
    // The container the expression names; false without one.
    bool evalcontainer(TsExecContext &ctxt, TsContainer *&r_container);
    // False when the expression can never name a container (a literal, a
    // call, an operator), decided when it is set: evalcontainer would answer
    // false.
    bool maynamecontainer() const { return m_may_name_container; }

    // The argument as the called handler sees it: the bound container's
    // current value, else the stored value, else the empty string.
    bool eval_argument(TsExecContext &ctxt, TsValueRef &r_value);
    bool eval_argument_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
    {
        if (m_container == nullptr && m_value.type != kTsExecValueTypeNone)
        {
            TsExecTypeCopy(m_value, r_value);
            return true;
        }
        return eval_argument_ctxt_other(ctxt, r_value);
    }
    TsContainer *eval_argument_container() const { return m_container; }
    // Arguments are bound through containers only.
    TsVariable *eval_argument_var() const { return nullptr; }
    // Boxes the stored value in place (default settings) and answers it,
    // borrowed.
    TsValueRef getvalueref_argument();

    // [SECTION] Chain and position

    TsParameter *getnext() const { return m_next; }
    void setnext(TsParameter *p_next) { m_next = p_next; }
    TsExpression *getexp() const { return m_expression; }
    // Takes over [p_expression] as the parsed argument.
    void setexp(TsExpression *p_expression);
    uint16_t getline() const { return m_line; }
    uint16_t getcolumn() const { return m_column; }

private:
    // Deletes the bound container; clear_argument's rarer half.
    void drop_container();
    // eval_argument_ctxt of a bound container or of nothing.
    bool eval_argument_ctxt_other(TsExecContext &ctxt, TsExecValue &r_value);

    uint16_t m_line;
    uint16_t m_column;
    bool m_may_name_container;
    TsExpression *m_expression; // owned; none for a chain of ready values
    TsParameter *m_next;
    TsContainer *m_container;   // owned; bound for a by-reference parameter
    TsExecValue m_value;        // owned; tag 0 when absent
};

#endif
