// The class templates that bind a function keyword to one evaluator of the
// exec layer, one template a syntax shape: functions without operands, of
// one operand and of a parameter list of numbers. A function class derives from
// one instance and adds nothing.

#ifndef TS_FUNCTIONS_FUNCTION_TEMPLATES_H
#define TS_FUNCTIONS_FUNCTION_TEMPLATES_H

#include "functions/function.h"
#include "script/errors.h"

// How a unary function reads its operand and stores its result, one
// traits record a type.
struct TsFunctionDoubleType
{
    typedef double Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, double &r_value)
    {
        return ctxt.EvalExprAsDouble(p_expression, p_error, r_value);
    }
    static void Release(double) {} // a plain value holds nothing
    static void Store(double p_value, TsExecValue &r_value)
    {
        r_value.double_value = p_value;
        r_value.type = kTsExecValueTypeDouble;
    }
};

// An unsigned 32-bit operand.
struct TsFunctionUnsignedType
{
    typedef uint32_t Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, uint32_t &r_value)
    {
        return ctxt.EvalExprAsUInt(p_expression, p_error, r_value);
    }
    static void Release(uint32_t) {} // a plain value holds nothing
    static void Store(uint32_t p_value, TsExecValue &r_value)
    {
        r_value.uint_value = p_value;
        r_value.type = kTsExecValueTypeUInt;
    }
};

// A string operand or result: an operand is released after the evaluator
// returns; a result, the evaluator's new reference, is handed to the exec
// value without a further retain.
struct TsFunctionStringType
{
    typedef TsStringRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value)
    {
        return ctxt.EvalExprAsStringRef(p_expression, p_error, r_value);
    }
    static void Release(TsStringRef p_value) { TsValueRelease(p_value); }
    static void Store(TsStringRef p_value, TsExecValue &r_value)
    {
        r_value.stringref_value = p_value;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// A data operand or result, handled as the string ones are.
struct TsFunctionDataType
{
    typedef TsDataRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsDataRef &r_value)
    {
        return ctxt.EvalExprAsDataRef(p_expression, p_error, r_value);
    }
    static void Release(TsDataRef p_value) { TsValueRelease(p_value); }
    static void Store(TsDataRef p_value, TsExecValue &r_value)
    {
        r_value.dataref_value = p_value;
        r_value.type = kTsExecValueTypeDataRef;
    }
};

// A signed 32-bit operand or result.
struct TsFunctionIntegerType
{
    typedef int32_t Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, int32_t &r_value)
    {
        return ctxt.EvalExprAsInt(p_expression, p_error, r_value);
    }
    static void Release(int32_t) {} // a plain value holds nothing
    static void Store(int32_t p_value, TsExecValue &r_value)
    {
        r_value.int_value = p_value;
        r_value.type = kTsExecValueTypeInt;
    }
};

// A name operand or result, handled as the string ones are.
struct TsFunctionNameType
{
    typedef TsNameRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value)
    {
        return ctxt.EvalExprAsNameRef(p_expression, p_error, r_value);
    }
    static void Release(TsNameRef p_value) { TsValueRelease(p_value); }
    static void Store(TsNameRef p_value, TsExecValue &r_value)
    {
        r_value.nameref_value = p_value;
        r_value.type = kTsExecValueTypeNameRef;
    }
};

// Any value, passed unconverted; a result is stored under the tag its kind
// gives, so a number stays a number and an array an array.
struct TsFunctionAnyValueType
{
    typedef TsValueRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsValueRef &r_value)
    {
        return ctxt.EvalExprAsValueRef(p_expression, p_error, r_value);
    }
    static void Release(TsValueRef p_value) { TsValueRelease(p_value); }
    static void Store(TsValueRef p_value, TsExecValue &r_value) { TsExecTypeSetValueRef(r_value, p_value); }
};

// A boolean result.
struct TsFunctionBooleanType
{
    typedef bool Storage;
    static void Store(bool p_value, TsExecValue &r_value)
    {
        r_value.bool_value = p_value;
        r_value.type = kTsExecValueTypeBool;
    }
};

// A point operand or result (two 16-bit coordinates).
struct TsFunctionPointType
{
    typedef TsPoint Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsPoint &r_value)
    {
        return ctxt.EvalExprAsPoint(p_expression, p_error, r_value);
    }
    static void Release(TsPoint) {} // a plain value holds nothing
    static void Store(TsPoint p_value, TsExecValue &r_value)
    {
        r_value.point_value = p_value;
        r_value.type = kTsExecValueTypePoint;
    }
};

// A colour result.
struct TsFunctionColorType
{
    typedef TsColor Storage;
    static void Store(TsColor p_value, TsExecValue &r_value)
    {
        r_value.color_value = p_value;
        r_value.type = kTsExecValueTypeColor;
    }
};

// An array operand or result, handled as the string ones are.
struct TsFunctionArrayType
{
    typedef TsArrayRef Storage;
    static bool Evaluate(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value)
    {
        return ctxt.EvalExprAsArrayRef(p_expression, p_error, r_value);
    }
    static void Release(TsArrayRef p_value) { TsValueRelease(p_value); }
    static void Store(TsArrayRef p_value, TsExecValue &r_value)
    {
        r_value.arrayref_value = p_value;
        r_value.type = kTsExecValueTypeArrayRef;
    }
};

// A function without operands: "the f" or "f()" (the default syntax of
// TsFunction). A failing evaluator's result is not stored.
template <typename Result, void (*Evaluator)(TsExecContext &, typename Result::Storage &)>
class TsConstantFunctionCtxt : public TsConstantFunction
{
public:
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        typename Result::Storage t_result{};
        Evaluator(ctxt, t_result);
        if (ctxt.HasError())
            return;
        Result::Store(t_result, r_value);
    }
};

// A function of one operand: "the f of x" (a single factor after "of" or
// "on", else kTsParseErrorArgumentNoOf) or "f(x)" (exactly one expression in parentheses). Its own
// parse error follows the reader's entries at the current position; its
// execution error follows a failing operand's.
template <typename Operand, typename Result,
          void (*Evaluator)(TsExecContext &, typename Operand::Storage, typename Result::Storage &), Exec_errors EvalError,
          Parse_errors ParseError>
class TsUnaryFunctionCtxt : public TsUnaryFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get1param(sp, m_param, p_the) != kParseStatusNormal)
        {
            Tsperror->add(ParseError, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        typename Operand::Storage t_operand;
        if (!Operand::Evaluate(ctxt, m_param, EvalError, t_operand))
            return;
        typename Result::Storage t_result{};
        Evaluator(ctxt, t_operand, t_result);
        Operand::Release(t_operand);
        if (ctxt.HasError())
            return;
        Result::Store(t_result, r_value);
    }
};

// A function of a parameter list of numbers: parentheses always, also after
// "the"; any number of parameters. Its own parse error is recorded at the
// function's position; a list that does not turn into numbers raises kTsExecErrorFunctionArgument,
// then its execution error.
template <void (*Evaluator)(TsExecContext &, double *, uindex_t, double &), Exec_errors EvalError, Parse_errors ParseError>
class TsParamFunctionCtxt : public TsParamFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (getparams(sp, m_params) != kParseStatusNormal)
        {
            Tsperror->add(ParseError, m_line, m_column);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        double *t_values;
        uindex_t t_count;
        if (!params_to_doubles(ctxt, t_values, t_count))
        {
            ctxt.LegacyThrow(EvalError);
            return;
        }
        double t_result = 0;
        Evaluator(ctxt, t_values, t_count, t_result);
        TsMemoryDeleteArray(t_values);
        if (ctxt.HasError())
            return;
        r_value.double_value = t_result;
        r_value.type = kTsExecValueTypeDouble;
    }
};

#endif
