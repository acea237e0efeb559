// Variable references: the expression node that names a variable in a
// script, optionally followed by array subscripts (a[x], b[1][2]). A
// reference is parsed once and run many times, so it keeps how to find the
// variable, never its value.

#ifndef TS_SCRIPT_VARREF_H
#define TS_SCRIPT_VARREF_H

#include "script/container.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/handler.h"
#include "script/variable.h"

// Bits of a reference's flags word.
enum TsVarrefFlag : uint32_t
{
    kTsVarrefIndexMask = 0x0000FFFF,      // index among the handler's locals or parameters
    kTsVarrefSubscriptCountShift = 16,    // bits 16-23: number of subscripts
    kTsVarrefSubscriptCountMask = 0x00FF0000,
    kTsVarrefParameter = 1u << 24,        // a parameter of the handler
    kTsVarrefBehaviourLocal = 1u << 25,   // a script-local a behaviour's handler may use
    kTsVarrefOneSubscript = 1u << 16,     // the subscript count bits of one subscript
};

// A reference holds at most this many subscripts.
constexpr uindex_t kTsVarrefMaxSubscripts = 255;

struct TsVarrefPath;

// What TsVarref::resolvelocalelement finds.
enum TsVarrefElementFound : uint8_t
{
    kTsVarrefElementOther,  // not its form: the general way finds it
    kTsVarrefElementFound,  // the variable and the key
    kTsVarrefElementFailed, // the error the general way gives is set
};

class TsVarref : public TsExpression
{
public:
    // A reference bound directly to [p_variable], with no subscripts.
    explicit TsVarref(TsVariable *p_variable);
    // A reference to local or parameter [p_index] of [p_handler]: the
    // variable of the handler's run in progress.
    TsVarref(TsHandler *p_handler, uint16_t p_index, bool p_is_parameter);
    // Destroys the subscript expressions.
    ~TsVarref() override;

    // Reads the subscripts that follow the name: "[" (or "{") expression "]"
    // (or "}"), repeated; kTsParseErrorTooManySubscripts for a subscript past the limit or one that is
    // no expression, kTsParseErrorBadSubscriptEnd for one not closed.
    bool parsearray(TsScriptPoint &sp);
    // Stores [p_subscript] (taken over) as the next subscript; at the limit
    // it records kTsParseErrorTooManySubscripts at [sp] and fails, destroying it.
    bool addsubscript(TsScriptPoint &sp, TsExpression *p_subscript);
    uindex_t getsubscriptcount() const { return (m_flags & kTsVarrefSubscriptCountMask) >> kTsVarrefSubscriptCountShift; }

    // The value of the variable or element; a missing variable sets the
    // status to error without an entry.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override;
    bool evalcontainer(TsExecContext &ctxt, TsContainer *&r_container) override;
    // The number arithmetic reads through the reference: that of a variable
    // (or a parameter's own variable) holding one unboxed (evalplainnumber),
    // or that of an element fetchelement finds when it holds a number or a
    // numeric text.
    bool evalnumber(TsExecContext &ctxt, double &r_number) override;
    // The number a reference without subscripts reads from a variable (or a
    // parameter's own variable) that holds one unboxed: exactly the value
    // eval_ctxt gives, so that callers may keep it as the value.
    bool evalplainnumber(TsExecContext &ctxt, double &r_number);
    // evalplainnumber without the call for a handler's local or parameter,
    // the commonest operands.
    bool evalnumberinline(TsExecContext &ctxt, double &r_number)
    {
        uint32_t t_form = m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask);
        if (m_handler != nullptr && t_form == 0)
        {
            TsVariable *t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
            return t_variable != nullptr && t_variable->getdouble(r_number);
        }
        if (m_handler != nullptr && m_variable == nullptr && t_form == kTsVarrefParameter)
        {
            TsContainer *t_param = m_handler->getcontainer(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), true);
            if (t_param == nullptr || t_param->getpathlength() != 0)
                return false;
            TsVariable *t_variable = t_param->getvariable();
            return t_variable != nullptr && t_variable->getdouble(r_number);
        }
        return evalplainnumber(ctxt, r_number);
    }
    // evalnumber with a handler's local read inline: what arithmetic asks.
    bool evalarithmeticinline(TsExecContext &ctxt, double &r_number)
    {
        uint32_t t_form = m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask);
        if (m_handler != nullptr && t_form == 0)
        {
            TsVariable *t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
            return t_variable != nullptr && t_variable->getdouble(r_number);
        }
        if (t_form == kTsVarrefOneSubscript)
            return evalelementnumber(ctxt, r_number);
        return evalnumberinline(ctxt, r_number);
    }
    // The element a reference with one subscript names, borrowed (the empty
    // string when there is none), when the subscript is a number literal read
    // while a number is expected or a variable holding a number unboxed:
    // reading those has no effect, so a caller answered false may take the
    // general way and read the same. Not for a parameter, which may stand
    // for an element of the caller's variable. The element stays valid until
    // the variable next changes.
    bool fetchelement(TsExecContext &ctxt, TsValueRef &r_element);
    // The variable and key of that element, for the same references: the
    // key holds a reference the caller gives back (TsArrayKeyRelease).
    bool fetchplace(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key);
    // fetchplace for a subscript variable holding a text or a name (a word
    // counted, a name looked up).
    bool fetchtextplace(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key);
    // The variable of a plain reference; none with subscripts or for a
    // parameter.
    TsVariable *evalvar(TsExecContext &ctxt) override;
    // evalvar without the virtual call, for callers that hold a reference:
    // a handler's local, the common case, is found with one test of the
    // flags.
    TsVariable *plainvar(TsExecContext &ctxt) const
    {
        if ((m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) != 0)
            return nullptr;
        if (m_handler != nullptr)
            return m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
        return fetchothervar(ctxt);
    }
    // Whether the reference is parameter [r_index] of [p_handler] itself,
    // without subscripts.
    bool isparameterof(const TsHandler *p_handler, uint16_t &r_index) const
    {
        if (m_handler != p_handler || m_variable != nullptr ||
            (m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) != kTsVarrefParameter)
            return false;
        r_index = static_cast<uint16_t>(m_flags & kTsVarrefIndexMask);
        return true;
    }
    // Whether the reference is plain: no subscripts, no parameter.
    bool isplain() const { return (m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) == 0; }
    // Whether the reference is a plain local of its handler: plainvar then
    // answers the same variable all through one run of the handler (a run
    // nested in it installs its own locals and puts these back).
    bool isplainlocal() const { return isplain() && m_handler != nullptr; }
    // plainvar of a reference that isplainlocal.
    TsVariable *plainlocalvar() const
    {
        return m_handler->getvar(getlocalindex(), false);
    }
    // The handler and the index of a reference that isplainlocal (fixed
    // when it is made): that handler's getvar of the index is plainlocalvar.
    TsHandler *getlocalhandler() const { return m_handler; }
    uint16_t getlocalindex() const { return static_cast<uint16_t>(m_flags & kTsVarrefIndexMask); }
    TsVarref *getrootvarref() override { return this; }
    // Whether [p_other] names the same root variable.
    bool rootmatches(TsVarref *p_other) const;

    // Writes through the reference: the variable itself for a plain
    // reference, the element the subscripts name otherwise.
    bool set(TsExecContext &ctxt, TsValueRef p_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace);
    // Whether the reference is a handler local's with one subscript that is
    // a variable reference: the form findlocalelement looks at.
    bool islocalelement() const
    {
        return m_handler != nullptr &&
               (m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) == kTsVarrefOneSubscript &&
               m_subscript->getnumberform() == kTsExpressionNumberFormVarref;
    }
    // For a reference islocalelement answers true for: the local and the
    // key set would store into, found with no effect, when the local holds
    // a mutable array and the subscript variable a number unboxed that keys
    // as itself. False for anything else (the general way decides).
    bool findlocalelement(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key)
    {
        TsVariable *t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
        double t_real;
        if (t_variable == nullptr || !t_variable->ismutablearray() ||
            !static_cast<TsVarref *>(m_subscript)->evalnumberinline(ctxt, t_real) ||
            !ctxt.ConvertRealToPlainArrayKey(t_real, r_key))
            return false;
        r_variable = t_variable;
        return true;
    }
    // For a reference islocalelement answers true for: the element it names,
    // borrowed (the empty string when there is none), read with no effect,
    // when the local holds an array and the subscript variable a number
    // unboxed that keys as itself: what fetchelement gives. False for
    // anything else.
    bool peeklocalelement(TsExecContext &ctxt, TsValueRef &r_element)
    {
        TsVariable *t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
        double t_real;
        TsArrayKey t_key;
        if (t_variable == nullptr || !t_variable->isarray() ||
            !static_cast<TsVarref *>(m_subscript)->evalnumberinline(ctxt, t_real) ||
            !ctxt.ConvertRealToPlainArrayKey(t_real, t_key))
            return false;
        r_element = t_variable->getelement(ctxt.GetCaseSensitive(), t_key);
        return true;
    }
    bool give_value(TsExecContext &ctxt, TsExecValue &x_value, TsVariableSettingStyle p_style = kTsVariableSettingStyleReplace);
    bool replace(TsExecContext &ctxt, TsValueRef p_value, TsRange p_range);
    bool deleterange(TsExecContext &ctxt, TsRange p_range);
    // Empties the variable or removes the element (the delete command).
    bool dofree(TsExecContext &ctxt);
    // An unquoted literal stops being one before a put stores into it.
    // Parameters are never unquoted literals.
    void clearuql()
    {
        if ((m_flags & kTsVarrefParameter) != 0)
            return;
        TsVariable *t_variable = m_variable;
        if (t_variable == nullptr && m_handler != nullptr)
            t_variable = m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
        if (t_variable != nullptr)
            t_variable->clearuql();
    }
    // Marks a reference to script local [p_index]: run by a behaviour's
    // handler, it reads the running object's copy of that local.
    void setbehaviourlocal(uint16_t p_index) { m_flags = (m_flags & ~kTsVarrefIndexMask) | kTsVarrefBehaviourLocal | p_index; }

private:
    TsExpression *getsubscript(uindex_t p_index) const;
    // evalnumber of a reference with one subscript.
    bool evalelementnumber(TsExecContext &ctxt, double &r_number);
    // The variable meant in [ctxt]; null when there is none. A local of the
    // handler, the common case, is found inline.
    TsVariable *fetchvar(TsExecContext &ctxt) const
    {
        if (m_variable == nullptr && m_handler != nullptr && (m_flags & kTsVarrefParameter) == 0)
            return m_handler->getvar(static_cast<uint16_t>(m_flags & kTsVarrefIndexMask), false);
        return fetchothervar(ctxt);
    }
    // fetchvar for a fixed variable or a parameter.
    TsVariable *fetchothervar(TsExecContext &ctxt) const;
    // The live container of a parameter reference; null for any other.
    TsContainer *fetchparam() const;
    // The variable and the key of an element of a handler local with one
    // subscript that is a variable holding a number.
    TsVarrefElementFound resolvelocalelement(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key);
    // The variable and the path of keys the subscripts name (a bound
    // parameter's element path first).
    bool resolvepath(TsExecContext &ctxt, TsVariable *&r_variable, TsVarrefPath &x_path);
    // The container of the place the subscripts name.
    bool resolve(TsExecContext &ctxt, TsContainer *&r_container);
    // The container for one operation: a parameter without subscripts gives
    // its live container, borrowed ([r_owned] false), so that reading a
    // parameter allocates nothing; anything else a new one the caller frees.
    bool resolveplace(TsExecContext &ctxt, TsContainer *&r_container, bool &r_owned);

    // A reference names either a fixed variable or a handler's slot, never
    // both: the inline lookups test m_handler alone.
    TsVariable *m_variable; // borrowed: a fixed variable (global, script-local, it ...)
    TsHandler *m_handler;   // borrowed: the handler whose local or parameter is meant
    union
    {
        TsExpression *m_subscript;   // one subscript
        TsExpression **m_subscripts; // two or more, owned array
    };
    uint32_t m_flags;
};

// Inline: every element operand asks, and what it does is short.
inline __attribute__((always_inline)) bool TsVarref::fetchplace(TsExecContext &ctxt, TsVariable *&r_variable, TsArrayKey &r_key)
{
    if ((m_flags & (kTsVarrefParameter | kTsVarrefSubscriptCountMask)) != kTsVarrefOneSubscript)
        return false;
    // The subscript's value as resolvepath would evaluate it: a literal's
    // parsed number only while a number is expected (else its text), a
    // variable's number only when held unboxed (an element holding a number
    // record keys by that record, which may differ from its double).
    double t_number;
    switch (m_subscript->getnumberform())
    {
    case kTsExpressionNumberFormLiteral:
        if (!ctxt.GetNumberExpected())
            return false;
        t_number = static_cast<TsLiteralNumber *>(m_subscript)->getparsednumber();
        break;
    case kTsExpressionNumberFormVarref:
        if (!static_cast<TsVarref *>(m_subscript)->evalnumberinline(ctxt, t_number))
            return fetchtextplace(ctxt, r_variable, r_key);
        break;
    default:
        return false;
    }
    r_variable = fetchvar(ctxt);
    return r_variable != nullptr && ctxt.ConvertRealToArrayKey(t_number, r_key);
}

inline __attribute__((always_inline)) bool TsVarref::fetchelement(TsExecContext &ctxt, TsValueRef &r_element)
{
    TsVariable *t_variable;
    TsArrayKey t_key;
    if (!fetchplace(ctxt, t_variable, t_key))
        return false;
    r_element = t_variable->getelement(ctxt.GetCaseSensitive(), t_key);
    TsArrayKeyRelease(t_key);
    return true;
}

// What [p_expression]'s evalnumber answers, with number literals and
// handler locals and parameters read inline.
__attribute__((always_inline)) inline bool TsExpressionEvalNumber(TsExecContext &ctxt, TsExpression *p_expression,
                                                            double &r_number)
{
    switch (p_expression->getnumberform())
    {
    case kTsExpressionNumberFormLiteral:
        if (!ctxt.GetNumberExpected())
            break;
        r_number = static_cast<TsLiteralNumber *>(p_expression)->getparsednumber();
        return true;
    case kTsExpressionNumberFormVarref:
        return static_cast<TsVarref *>(p_expression)->evalarithmeticinline(ctxt, r_number);
    default:
        break;
    }
    return p_expression->evalnumber(ctxt, r_number);
}

// The value a call binds for an argument while no debugger is there to run
// a failed evaluation again: [p_expression]'s value (EvaluateExpression's
// steps), empty for an argument left out; on a failure kTsExecErrorPassedValue and then
// [p_error] are thrown and false is answered.
__attribute__((always_inline)) inline bool TsExpressionEvalArgument(TsExecContext &ctxt, TsExpression *p_expression,
                                                              Exec_errors p_error, TsExecValue &r_value)
{
    if (p_expression == nullptr)
    {
        TsExecTypeSetValueRef(r_value, TsValueRetain(kTsEmptyString));
        return true;
    }
    bool t_evaluated = false;
    if (!ctxt.HasStackRoom())
        ctxt.LegacyThrow(kTsExecErrorPassedValue);
    else
    {
        p_expression->eval_ctxt(ctxt, r_value);
        t_evaluated = !ctxt.HasError();
        if (!t_evaluated)
            ctxt.LegacyThrow(kTsExecErrorPassedValue);
    }
    if (!t_evaluated)
        ctxt.LegacyThrow(p_error);
    return t_evaluated;
}

#endif
