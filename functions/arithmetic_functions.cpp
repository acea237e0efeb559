// The arithmetic functions of fixed operands: annuity, atan2 and compound
// of two numbers, round and statRound with an optional precision, and
// baseConvert.

#include "functions/functions_internal.h"

#include <cstdint>

#include "exec/exec_math.h"
#include "functions/function.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/errors.h"

namespace
{
// A function of exactly two numbers in parentheses; its parse error is
// recorded at the function.
template <void (*Evaluator)(TsExecContext &, double, double, double &), Exec_errors FirstError, Exec_errors SecondError,
          Parse_errors ParseError>
class TsTwoNumberFunction : public TsFunction
{
public:
    ~TsTwoNumberFunction() override
    {
        // The function owns its operand expressions. They start as null, so deleting is also fine
        // when parsing never filled them in.
        delete m_first;
        delete m_second;
    }

    Parse_status parse(TsScriptPoint &sp, bool) override
    {
        initpoint(sp);
        if (get2params(sp, m_first, m_second) != kParseStatusNormal)
        {
            Tsperror->add(ParseError, m_line, m_column);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        double t_first, t_second;
        // The second operand is evaluated only if the first succeeded, so a script sees at most
        // one of the two errors. On failure r_value is left unset and the error is in the context.
        if (!ctxt.EvalExprAsDouble(m_first, FirstError, t_first) || !ctxt.EvalExprAsDouble(m_second, SecondError, t_second))
            return;
        double t_result = 0;
        Evaluator(ctxt, t_first, t_second, t_result);
        // The evaluator returns nothing; a failure shows only in the context, so it must be
        // checked before the result is stored.
        if (ctxt.HasError())
            return;
        TsFunctionDoubleType::Store(t_result, r_value);
    }

private:
    TsExpression *m_first = nullptr;
    TsExpression *m_second = nullptr;
};

class TsAnnuity : public TsTwoNumberFunction<TsMathEvalAnnuity, kTsExecErrorAnnuityRate, kTsExecErrorAnnuityPeriods,
                                             kTsParseErrorAnnuity>
{
};

class TsAtan2 : public TsTwoNumberFunction<TsMathEvalAtan2, kTsExecErrorAtan2First, kTsExecErrorAtan2Second, kTsParseErrorAtan2>
{
};

// Both operands share one error code, unlike the two functions above, which give each operand its
// own.
class TsCompound : public TsTwoNumberFunction<TsMathEvalCompound, kTsExecErrorCompoundOperand, kTsExecErrorCompoundOperand,
                                              kTsParseErrorCompound>
{
};

// "the round of x", "round(x)" or "round(x, precision)"; without a
// precision the plain rounding (not the rounding at place 0) is used.
template <void (*Plain)(TsExecContext &, double, double &), void (*ToPrecision)(TsExecContext &, double, double, double &)>
class TsRoundingFunction : public TsFunction
{
public:
    ~TsRoundingFunction() override
    {
        delete m_number;
        delete m_precision;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // p_the is passed on because "the round of x" and "round(x)" are read differently; the
        // two-operand functions ignore it.
        if (get1or2params(sp, m_number, m_precision, p_the) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorRound, m_line, m_column);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        double t_number, t_precision;
        // Without a precision expression t_precision becomes the default 0, a value that is then
        // not used.
        if (!ctxt.EvalExprAsDouble(m_number, kTsExecErrorRandomRange, t_number) ||
            !ctxt.EvalOptionalExprAsDouble(m_precision, 0, kTsExecErrorRandomRange, t_precision))
            return;
        double t_result = 0;
        // Tests the expression, not the number: round(x) and round(x, 0) both have t_precision at
        // 0, yet the first must take the plain rounding and the second the rounding to a place.
        if (m_precision != nullptr)
            ToPrecision(ctxt, t_number, t_precision, t_result);
        else
            Plain(ctxt, t_number, t_result);
        if (ctxt.HasError())
            return;
        TsFunctionDoubleType::Store(t_result, r_value);
    }

private:
    TsExpression *m_number = nullptr;
    // Stays null when the script gives no precision, and that is what selects the plain rounding.
    TsExpression *m_precision = nullptr;
};

class TsRound : public TsRoundingFunction<TsMathEvalRound, TsMathEvalRoundToPrecision>
{
};

class TsStatRound : public TsRoundingFunction<TsMathEvalStatRound, TsMathEvalStatRoundToPrecision>
{
};

// "baseConvert(value, source base, destination base)": the operands are
// evaluated last first, so the destination base's error comes first.
class TsBaseConvert : public TsFunction
{
public:
    ~TsBaseConvert() override
    {
        delete m_value;
        delete m_source;
        delete m_destination;
    }

    Parse_status parse(TsScriptPoint &sp, bool) override
    {
        initpoint(sp);
        if (get3params(sp, m_value, m_source, m_destination) != kParseStatusNormal)
        {
            // Reported at the script point, not at the function's own m_line and m_column as in
            // the classes above.
            Tsperror->add(kTsParseErrorBaseConvert, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        uint32_t t_destination, t_source;
        if (!ctxt.EvalExprAsUInt(m_destination, kTsExecErrorBaseConvertDestination, t_destination) ||
            !ctxt.EvalExprAsUInt(m_source, kTsExecErrorBaseConvertSource, t_source))
            return;
        TsStringRef t_value = nullptr;
        // Evaluated after both bases, so a failure in either of them returns while there is no
        // string yet to release.
        if (!ctxt.EvalExprAsStringRef(m_value, kTsExecErrorBaseConvertValue, t_value))
            return;
        TsStringRef t_result = nullptr;
        // A base past the signed range is out of range all the same.
        TsMathEvalBaseConvert(ctxt, t_value, TsBaseAsSigned(t_source), TsBaseAsSigned(t_destination), t_result);
        // Released before the error check, so that the failing and the succeeding path both give
        // the string back.
        TsValueRelease(t_value);
        if (ctxt.HasError())
        {
            // The result may be set or still null when an error was raised; it started as null so
            // that the two cases can be told apart.
            if (t_result != nullptr)
                TsValueRelease(t_result);
            return;
        }
        // The reference is not released afterwards: it passes to r_value.
        TsFunctionStringType::Store(t_result, r_value);
    }

private:
    // Clamps instead of casting: 4294967295 becomes 2147483647, still far too large for a base,
    // where a plain cast would turn it into -1. An ordinary base such as 16 passes through
    // unchanged.
    static int32_t TsBaseAsSigned(uint32_t p_base) { return p_base > INT32_MAX ? INT32_MAX : int32_t(p_base); }

    TsExpression *m_value = nullptr;
    TsExpression *m_source = nullptr;
    TsExpression *m_destination = nullptr;
};
} // namespace

// [SECTION] Factory

TsExpression *TsFunctionsCreateArithmetic(uint16_t p_code)
{
    // Each case returns a new, still unparsed object that the caller owns; parse must fill in its
    // operands before eval_ctxt is used.
    switch (p_code)
    {
    case kTsFunctionAnnuity: return new TsAnnuity;
    case kTsFunctionAtan2: return new TsAtan2;
    case kTsFunctionBaseConvert: return new TsBaseConvert;
    case kTsFunctionCompound: return new TsCompound;
    case kTsFunctionRound: return new TsRound;
    case kTsFunctionStatRound: return new TsStatRound;
    // Null tells the caller that the code is none of the six functions made here.
    default: return nullptr;
    }
}
