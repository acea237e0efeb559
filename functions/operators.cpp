// The operator nodes. Each class only orders and converts its operands,
// short-circuits where the language says so and picks its error numbers; the
// arithmetic, comparison and text work belongs to the exec-layer operations
// the classes are bound to.
//
// [SECTION] Operand forms
// [SECTION] Families: binary, unary, number-or-array
// [SECTION] Hand-written operators
// [SECTION] Joins: "&" and "&&"
// [SECTION] The pieces of a join
// [SECTION] The concrete operators and their factory

#include "functions/operators.h"

#include "foundation/foundation-array.h"
#include "foundation/foundation-unicode.h"
#include "script/comparison.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/tokenizer.h"
#include "script/varref.h"

#include "exec/exec_logic.h"
#include "exec/exec_math.h"
#include "exec/exec_strings.h"

// The "with" row of the repeat table, which "begins with" shares.
constexpr uint16_t kTsRepeatWith = 7;

// [SECTION] Operand forms
// How an operand of each scalar type is evaluated, released and stored as a
// result. Every evaluation records the given error number on failure.

template <typename T>
struct TsOperand;

template <>
struct TsOperand<double>
{
    static bool eval(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, double &r_value)
    {
        return ctxt.EvalExprAsDouble(p_expression, p_error, r_value);
    }
    static void release(double) {} // a plain value holds nothing
    static void store(TsExecValue &r_value, double p_value)
    {
        r_value.double_value = p_value;
        r_value.type = kTsExecValueTypeDouble;
    }
};

template <>
struct TsOperand<uint32_t>
{
    static bool eval(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, uint32_t &r_value)
    {
        return ctxt.EvalExprAsUInt(p_expression, p_error, r_value);
    }
    static void release(uint32_t) {} // a plain value holds nothing
    static void store(TsExecValue &r_value, uint32_t p_value)
    {
        r_value.uint_value = p_value;
        r_value.type = kTsExecValueTypeUInt;
    }
};

template <>
struct TsOperand<bool>
{
    static void release(bool) {} // a plain value holds nothing
    static void store(TsExecValue &r_value, bool p_value)
    {
        r_value.bool_value = p_value;
        r_value.type = kTsExecValueTypeBool;
    }
};

template <>
struct TsOperand<TsValueRef>
{
    static bool eval(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsValueRef &r_value)
    {
        return ctxt.EvalExprAsValueRef(p_expression, p_error, r_value);
    }
    static void release(TsValueRef p_value) { TsValueRelease(p_value); }
};

template <>
struct TsOperand<TsStringRef>
{
    static bool eval(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value)
    {
        return ctxt.EvalExprAsStringRef(p_expression, p_error, r_value);
    }
    static void release(TsStringRef p_value) { TsValueRelease(p_value); }
    static void store(TsExecValue &r_value, TsStringRef p_value)
    {
        r_value.stringref_value = p_value;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// Restores the number-expected flag of a context on every path.
class TsNumberExpectedScope
{
public:
    explicit TsNumberExpectedScope(TsExecContext &ctxt) : m_ctxt(ctxt), m_saved(ctxt.GetNumberExpected())
    {
        ctxt.SetNumberExpected(true);
    }
    ~TsNumberExpectedScope() { m_ctxt.SetNumberExpected(m_saved); }

private:
    TsExecContext &m_ctxt;
    bool m_saved;
};

// True when [p_value] holds nothing or an empty text.
static bool TsOperatorValueIsEmpty(TsValueRef p_value)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return true;
    case kTsValueTypeCodeString:
        return TsStringIsEmpty(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeName:
        return TsNameIsEmpty(static_cast<TsNameRef>(p_value));
    default:
        return false;
    }
}

// The rest of TsOperatorEvalNumberOrArray once [r_value] holds an operand's
// value that is not a double.
static bool TsOperatorFinishNumberOrArray(TsExecContext &ctxt, Exec_errors p_error, TsExecValue &r_value)
{
    bool t_empty = r_value.type == kTsExecValueTypeNone ||
                   (TsExecTypeIsValueRef(r_value.type) && r_value.type != kTsExecValueTypeArrayRef &&
                    TsOperatorValueIsEmpty(r_value.valueref_value));
    if (t_empty)
    {
        TsExecTypeRelease(r_value);
        r_value.double_value = 0;
        r_value.type = kTsExecValueTypeDouble;
        return true;
    }
    if (r_value.type == kTsExecValueTypeValueRef && TsValueGetTypeCode(r_value.valueref_value) == kTsValueTypeCodeArray)
        r_value.type = kTsExecValueTypeArrayRef;
    if (r_value.type == kTsExecValueTypeArrayRef || r_value.type == kTsExecValueTypeDouble)
        return true;
    if (r_value.type != kTsExecValueTypeBool && r_value.type != kTsExecValueTypeBooleanRef &&
        ctxt.ConvertToNumberOrArray(r_value) && r_value.type == kTsExecValueTypeDouble)
        return true;
    TsExecTypeRelease(r_value);
    ctxt.LegacyThrow(p_error);
    return false;
}

// Evaluates an arithmetic operand (null: the 0 of a unary "+" or "-") and
// turns it into a double or an array: nothing and empty text are 0, numbers
// and numeric text doubles, an array stays one; anything else records
// [p_error] and fails.
static inline __attribute__((always_inline)) bool TsOperatorEvalNumberOrArray(TsExecContext &ctxt, TsExpression *p_expression,
                                                                              Exec_errors p_error, TsExecValue &r_value)
{
    r_value = {};
    r_value.type = kTsExecValueTypeNone;
    if (p_expression == nullptr)
    {
        r_value.double_value = 0;
        r_value.type = kTsExecValueTypeDouble;
        return true;
    }
    if (__builtin_expect(TsScriptStackHasRoom(), 1))
    {
        // A number literal or a variable holding a number, the usual
        // operands, gives its number without an exec value; an operand
        // that is evaluated (a call, another operator) is not asked.
        if (p_expression->getnumberform() != kTsExpressionNumberFormNone &&
            TsExpressionEvalNumber(ctxt, p_expression, r_value.double_value))
        {
            r_value.type = kTsExecValueTypeDouble;
            return true;
        }
        // What EvaluateExpression does once there is room, with a double
        // (a function's number, say) taken at once.
        p_expression->eval_ctxt(ctxt, r_value);
        if (ctxt.HasError())
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        if (r_value.type == kTsExecValueTypeDouble)
            return true;
    }
    else if (!ctxt.EvaluateExpression(p_expression, p_error, r_value))
        return false;
    return TsOperatorFinishNumberOrArray(ctxt, p_error, r_value);
}

// [SECTION] Families: binary, unary, number-or-array

class TsBinaryOperator : public TsExpression
{
};

class TsUnaryOperator : public TsExpression
{
};

class TsMultiBinaryOperator : public TsExpression
{
};

// Both operands converted to one scalar type, then one operation.
template <typename OperandT, typename ResultT, void (*Operation)(TsExecContext &, OperandT, OperandT, ResultT &),
          Exec_errors kLeftError, Exec_errors kRightError, Factor_rank kRank>
class TsBinaryOperatorCtxt : public TsBinaryOperator
{
public:
    TsBinaryOperatorCtxt() { m_rank = kRank; }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        OperandT t_left{};
        if (!TsOperand<OperandT>::eval(ctxt, m_left, kLeftError, t_left))
            return;
        OperandT t_right{};
        if (!TsOperand<OperandT>::eval(ctxt, m_right, kRightError, t_right))
        {
            TsOperand<OperandT>::release(t_left);
            return;
        }
        ResultT t_result{};
        Operation(ctxt, t_left, t_right, t_result);
        TsOperand<OperandT>::release(t_left);
        TsOperand<OperandT>::release(t_right);
        if (ctxt.HasError())
        {
            TsOperand<ResultT>::release(t_result);
            return;
        }
        TsOperand<ResultT>::store(r_value, t_result);
    }
};

// One operand, kept in the right slot.
template <typename OperandT, void (*Operation)(TsExecContext &, OperandT, OperandT &), Exec_errors kError, Factor_rank kRank>
class TsUnaryOperatorCtxt : public TsUnaryOperator
{
public:
    TsUnaryOperatorCtxt() { m_rank = kRank; }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        OperandT t_operand{};
        if (!TsOperand<OperandT>::eval(ctxt, m_right, kError, t_operand))
            return;
        OperandT t_result{};
        Operation(ctxt, t_operand, t_result);
        TsOperand<OperandT>::release(t_operand);
        if (!ctxt.HasError())
            TsOperand<OperandT>::store(r_value, t_result);
    }
};

// What a comparison answers for two numbers.
enum TsComparisonKind
{
    kTsComparisonLess,
    kTsComparisonLessOrEqual,
    kTsComparisonGreater,
    kTsComparisonGreaterOrEqual,
    kTsComparisonEqual,
    kTsComparisonNotEqual,
};

// Evaluates a comparison operand as the value-taking operators do, except
// that a number held unboxed stays unboxed. [r_number_record] tells an
// element holding a number record, which every comparison reads as its
// number. False after recording [p_error].
static bool TsComparisonEvalOperand(TsExecContext &ctxt, TsExpression *p_expression, Exec_errors p_error, TsExecValue &r_value,
                                    bool &r_number_record)
{
    r_value = {};
    r_value.type = kTsExecValueTypeNone;
    r_number_record = false;
    if (!ctxt.HasStackRoom())
    {
        ctxt.LegacyThrow(p_error);
        return false;
    }
    // A variable holding a number unboxed reads as that number anyway; a
    // literal is compared as its text, so it goes the general way. An
    // element keyed by a number is fetched directly (the value its
    // evaluation gives).
    if (p_expression->getnumberform() == kTsExpressionNumberFormVarref)
    {
        TsVarref *t_varref = static_cast<TsVarref *>(p_expression);
        if (t_varref->getsubscriptcount() == 0)
        {
            if (t_varref->evalnumberinline(ctxt, r_value.double_value))
            {
                r_value.type = kTsExecValueTypeDouble;
                return true;
            }
        }
        else if (TsValueRef t_element; t_varref->fetchelement(ctxt, t_element))
        {
            r_value.valueref_value = TsValueRetain(t_element);
            r_value.type = kTsExecValueTypeValueRef;
            r_number_record = TsValueGetTypeCode(t_element) == kTsValueTypeCodeNumber;
            return true;
        }
    }
    p_expression->eval_ctxt(ctxt, r_value);
    if (ctxt.HasError())
    {
        TsExecTypeRelease(r_value);
        ctxt.LegacyThrow(p_error);
        return false;
    }
    if (r_value.type == kTsExecValueTypeDouble)
        return true;
    TsValueRef t_value = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, r_value.type, &r_value, kTsExecValueTypeValueRef, &t_value);
    r_value = {};
    r_value.type = kTsExecValueTypeNone;
    if (ctxt.HasError())
    {
        ctxt.LegacyThrow(p_error);
        return false;
    }
    r_value.valueref_value = t_value;
    r_value.type = kTsExecValueTypeValueRef;
    return true;
}

// The number an operand gives a comparison of [p_kind] beside a number, as
// the Logic module reads it: an unboxed number itself, a value that reads as
// a number (for equality, empty text does not, though nothing does). False
// when the comparison must take the values' general path.
static bool TsComparisonOperandNumber(TsExecContext &ctxt, const TsExecValue &p_value, TsComparisonKind p_kind, double &r_number)
{
    if (p_value.type == kTsExecValueTypeDouble)
    {
        r_number = p_value.double_value;
        return true;
    }
    TsValueRef t_value = p_value.valueref_value;
    bool t_equality = p_kind == kTsComparisonEqual || p_kind == kTsComparisonNotEqual;
    if (t_equality && (TsValueIsArray(t_value) || (TsValueIsEmpty(t_value) && t_value != kTsNull)))
        return false;
    bool t_numeric = false;
    ctxt.TryToConvertToReal(t_value, t_numeric, r_number);
    return t_numeric;
}

// What a comparison of [p_kind] answers for two numbers, by the Logic
// module's rules for numbers.
static inline __attribute__((always_inline)) bool TsComparisonOfNumbers(TsComparisonKind p_kind, double p_left, double p_right)
{
    switch (p_kind)
    {
    case kTsComparisonLess:
        return TsLogicCompareNumbers(p_left, p_right) < 0;
    case kTsComparisonLessOrEqual:
        return TsLogicCompareNumbers(p_left, p_right) <= 0;
    case kTsComparisonGreater:
        return TsLogicCompareNumbers(p_left, p_right) > 0;
    case kTsComparisonGreaterOrEqual:
        return TsLogicCompareNumbers(p_left, p_right) >= 0;
    case kTsComparisonEqual:
        return TsLogicNumbersAreEqual(p_left, p_right);
    case kTsComparisonNotEqual:
        return !TsLogicNumbersAreEqual(p_left, p_right);
    }
    return false;
}

// The outcomes of comparing two numbers that make a comparison of [p_kind]
// true, as TsComparisonAnswerDirectly reads them.
static constexpr uint8_t TsComparisonAnswers(TsComparisonKind p_kind)
{
    switch (p_kind)
    {
    case kTsComparisonLess:
        return kTsComparisonAnswerLess;
    case kTsComparisonLessOrEqual:
        return kTsComparisonAnswerLess | kTsComparisonAnswerEqual;
    case kTsComparisonGreater:
        return kTsComparisonAnswerGreater;
    case kTsComparisonGreaterOrEqual:
        return kTsComparisonAnswerGreater | kTsComparisonAnswerEqual;
    case kTsComparisonEqual:
        return kTsComparisonAnswerEqual;
    case kTsComparisonNotEqual:
        return kTsComparisonAnswerLess | kTsComparisonAnswerGreater;
    }
    return 0;
}

// The ordering and equality operators. Their operands are values, compared
// by the Logic module's rules; when one of them is a number held unboxed and
// the other is (or reads as) a number too, the two are compared as numbers
// here, as the Logic module would compare them, without boxing either.
template <void (*Operation)(TsExecContext &, TsValueRef, TsValueRef, bool &), TsComparisonKind kKind, Factor_rank kRank>
class TsComparisonOperatorCtxt : public TsBinaryOperator
{
public:
    TsComparisonOperatorCtxt()
    {
        m_rank = kRank;
        m_number_form = kTsExpressionNumberFormNone;
        m_comparison_answers = TsComparisonAnswers(kKind);
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // A variable holding a number unboxed beside another or beside a
        // number literal, the usual loop and recursion test, is compared
        // at once: the general path below reads both as these numbers and
        // compares them so.
        bool t_result;
        if (__builtin_expect(TsComparisonAnswerDirectly(ctxt, this, t_result), 1))
        {
            TsOperand<bool>::store(r_value, t_result);
            return;
        }
        evalvalues(ctxt, r_value);
    }

private:
    // The operands evaluated as values, then compared. Out of line, so that
    // the direct path stays small.
    __attribute__((noinline)) void evalvalues(TsExecContext &ctxt, TsExecValue &r_value)
    {
        // A number literal is compared as its text, which beside a number
        // reads as the number the literal gives arithmetic: then it is
        // taken as that number at once. Reading a literal has no effect, so
        // a literal on the left may wait for the right operand. (Variables,
        // the one kind of expression with the variable number form, are
        // never taken so.)
        //
        // An element holding a number record counts as a number beside
        // either: the Logic module reads a number record as its number, and
        // when the other side is no number both go to it as they are.
        TsExecValue t_left, t_right;
        bool t_left_record, t_right_record = false;
        double t_literal = 0;
        bool t_left_literal = m_left->getnumberform() != kTsExpressionNumberFormVarref && TsScriptStackHasRoom() &&
                              m_left->evalnumber(ctxt, t_literal);
        if (t_left_literal)
        {
            if (!TsComparisonEvalOperand(ctxt, m_right, kTsExecErrorCompareRight, t_right, t_right_record))
                return;
            t_left_record = false;
            if (t_right.type == kTsExecValueTypeDouble || t_right_record)
            {
                t_left.double_value = t_literal;
                t_left.type = kTsExecValueTypeDouble;
            }
            else if (!TsComparisonEvalOperand(ctxt, m_left, kTsExecErrorCompareLeft, t_left, t_left_record))
            {
                TsExecTypeRelease(t_right);
                return;
            }
        }
        else
        {
            if (!TsComparisonEvalOperand(ctxt, m_left, kTsExecErrorCompareLeft, t_left, t_left_record))
                return;
            if ((t_left.type == kTsExecValueTypeDouble || t_left_record) &&
                m_right->getnumberform() != kTsExpressionNumberFormVarref && TsScriptStackHasRoom() &&
                m_right->evalnumber(ctxt, t_literal))
            {
                t_right.double_value = t_literal;
                t_right.type = kTsExecValueTypeDouble;
            }
            else if (!TsComparisonEvalOperand(ctxt, m_right, kTsExecErrorCompareRight, t_right, t_right_record))
            {
                TsExecTypeRelease(t_left);
                return;
            }
        }
        bool t_result = false;
        double t_left_number, t_right_number;
        // (One record on both sides is equal to itself whatever it holds, as
        // the Logic module finds it: it goes there.)
        if ((t_left.type == kTsExecValueTypeDouble || t_right.type == kTsExecValueTypeDouble ||
             ((t_left_record || t_right_record) &&
              !(t_left.type == kTsExecValueTypeValueRef && t_right.type == kTsExecValueTypeValueRef &&
                t_left.valueref_value == t_right.valueref_value))) &&
            TsComparisonOperandNumber(ctxt, t_left, kKind, t_left_number) &&
            TsComparisonOperandNumber(ctxt, t_right, kKind, t_right_number))
        {
            t_result = TsComparisonOfNumbers(kKind, t_left_number, t_right_number);
        }
        else
            Operation(ctxt, TsExecTypeBoxInPlace(t_left), TsExecTypeBoxInPlace(t_right), t_result);
        TsExecTypeRelease(t_left);
        TsExecTypeRelease(t_right);
        if (ctxt.HasError())
            return;
        TsOperand<bool>::store(r_value, t_result);
    }
};

// Whether an operand of number form [p_form] may give an arithmetic
// operator its number directly.
static inline bool TsOperatorDirectForm(TsExpressionNumberForm p_form)
{
    return p_form == kTsExpressionNumberFormLiteral || p_form == kTsExpressionNumberFormVarref;
}

// The number an arithmetic operand of a direct form gives while a number is
// expected: a literal's parsed number, a variable's unboxed number.
static inline __attribute__((always_inline)) bool TsOperatorDirectNumber(TsExecContext &ctxt, TsExpression *p_expression,
                                                                         double &r_number)
{
    if (p_expression->getnumberform() == kTsExpressionNumberFormLiteral)
    {
        r_number = static_cast<TsLiteralNumber *>(p_expression)->getparsednumber();
        return true;
    }
    return static_cast<TsVarref *>(p_expression)->evalnumberinline(ctxt, r_number);
}

typedef void (*TsNumberOperation)(TsExecContext &, double, double, double &);
typedef void (*TsArrayByNumberOperation)(TsExecContext &, TsArrayRef, double, TsArrayRef &);
typedef void (*TsArrayByArrayOperation)(TsExecContext &, TsArrayRef, TsArrayRef, TsArrayRef &);

// Numbers or arrays on either side. A number on the left of an array is the
// mixed error unless the operation is commutative, when the array-by-number
// operation takes the array first. A missing left operand (unary "+" and
// "-") counts as 0.
template <TsNumberOperation kNumber, TsArrayByNumberOperation kArrayByNumber, TsArrayByArrayOperation kArrayByArray,
          Exec_errors kLeftError, Exec_errors kRightError, Exec_errors kMixedError, bool kCommutative, Factor_rank kRank>
class TsMultiBinaryOperatorBase : public TsMultiBinaryOperator
{
public:
    TsMultiBinaryOperatorBase()
    {
        m_rank = kRank;
        m_number_form = kTsExpressionNumberFormNone;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // Two operands that are each a number literal or a variable holding
        // a number unboxed, the usual case, give their numbers without the
        // number-expected flag (a literal gives its parsed number while a
        // number is expected, which it always is here; a variable's number
        // does not depend on it). Reading them has no effect, so when one
        // does not give a number the general path reads both again.
        double t_left_number, t_right_number;
        if (__builtin_expect(m_left != nullptr && m_right != nullptr, 1) && TsOperatorDirectForm(m_left->getnumberform()) &&
            TsOperatorDirectForm(m_right->getnumberform()) && TsScriptStackHasRoom() &&
            TsOperatorDirectNumber(ctxt, m_left, t_left_number) && TsOperatorDirectNumber(ctxt, m_right, t_right_number))
        {
            storenumber(ctxt, t_left_number, t_right_number, r_value);
            return;
        }
        // Beside an operand that is only evaluated (a call, another
        // operator) the general path's reading of numbers cannot succeed:
        // the operands are evaluated at once. (A variable that is no plain
        // one, an element say, is read there with a number expected.)
        if (m_left == nullptr || m_right == nullptr || m_left->getnumberform() == kTsExpressionNumberFormNone ||
            m_right->getnumberform() == kTsExpressionNumberFormNone)
            evalvalues(ctxt, r_value);
        else
            evalgeneral(ctxt, r_value);
    }

private:
    // The operation on two numbers, stored as the result.
    static inline __attribute__((always_inline)) void storenumber(TsExecContext &ctxt, double p_left, double p_right,
                                                                  TsExecValue &r_value)
    {
        double t_result = 0;
        kNumber(ctxt, p_left, p_right, t_result);
        // A sum or difference of two numbers cannot fail. (A plain if: the
        // sanitizing builds do not take function addresses as constants, and
        // the optimiser folds the test all the same.)
        if (kNumber == &TsMathEvalAdd || kNumber == &TsMathEvalSubtract)
            TsOperand<double>::store(r_value, t_result);
        else if (!ctxt.HasError())
            TsOperand<double>::store(r_value, t_result);
    }

    // Operands of any other form: numbers read with a number expected, or
    // values. Out of line, so that the direct path stays small.
    __attribute__((noinline)) void evalgeneral(TsExecContext &ctxt, TsExecValue &r_value)
    {
        double t_left_number = 0, t_right_number = 0;
        bool t_direct;
        {
            TsNumberExpectedScope t_scope(ctxt);
            // Two operands that give their numbers directly, the usual case,
            // need no exec values; reading them has no effect, so a second
            // reading the general way is the same.
            t_direct = m_left != nullptr && m_right != nullptr && TsScriptStackHasRoom() &&
                       TsExpressionEvalNumber(ctxt, m_left, t_left_number) &&
                       TsExpressionEvalNumber(ctxt, m_right, t_right_number);
        }
        if (!t_direct)
        {
            evalvalues(ctxt, r_value);
            return;
        }
        storenumber(ctxt, t_left_number, t_right_number, r_value);
    }

    // The operands evaluated the general way: numbers or arrays. Out of
    // line, so that the direct path stays small.
    __attribute__((noinline)) void evalvalues(TsExecContext &ctxt, TsExecValue &r_value)
    {
        TsExecValue t_left, t_right;
        {
            TsNumberExpectedScope t_scope(ctxt);
            if (!TsOperatorEvalNumberOrArray(ctxt, m_left, kLeftError, t_left))
                return;
            if (!TsOperatorEvalNumberOrArray(ctxt, m_right, kRightError, t_right))
            {
                TsExecTypeRelease(t_left);
                return;
            }
        }

        bool t_left_array = t_left.type == kTsExecValueTypeArrayRef;
        bool t_right_array = t_right.type == kTsExecValueTypeArrayRef;
        if (!t_left_array && !t_right_array)
        {
            double t_result = 0;
            kNumber(ctxt, t_left.double_value, t_right.double_value, t_result);
            if (!ctxt.HasError())
                TsOperand<double>::store(r_value, t_result);
            return;
        }

        TsArrayRef t_result = nullptr;
        if (t_left_array && t_right_array)
            kArrayByArray(ctxt, t_left.arrayref_value, t_right.arrayref_value, t_result);
        else if (t_left_array)
            kArrayByNumber(ctxt, t_left.arrayref_value, t_right.double_value, t_result);
        else if constexpr (kCommutative)
            kArrayByNumber(ctxt, t_right.arrayref_value, t_left.double_value, t_result);
        else
            ctxt.LegacyThrow(kMixedError);
        TsExecTypeRelease(t_left);
        TsExecTypeRelease(t_right);
        if (ctxt.HasError())
        {
            TsValueRelease(t_result);
            return;
        }
        r_value.arrayref_value = t_result;
        r_value.type = kTsExecValueTypeArrayRef;
    }
};

template <TsNumberOperation kNumber, TsArrayByNumberOperation kArrayByNumber, TsArrayByArrayOperation kArrayByArray,
          Exec_errors kLeftError, Exec_errors kRightError, Exec_errors kMixedError, Factor_rank kRank>
using TsMultiBinaryOperatorCtxt =
    TsMultiBinaryOperatorBase<kNumber, kArrayByNumber, kArrayByArray, kLeftError, kRightError, kMixedError, false, kRank>;

// [p_can_be_unary] only documents "+": any operator of the family treats a
// missing left operand as 0. A commutative operator has no mixed case, so
// the right operand's error stands in the unused mixed slot.
template <TsNumberOperation kNumber, TsArrayByNumberOperation kArrayByNumber, TsArrayByArrayOperation kArrayByArray,
          Exec_errors kLeftError, Exec_errors kRightError, bool kCanBeUnary, Factor_rank kRank>
using TsMultiBinaryCommutativeOperatorCtxt =
    TsMultiBinaryOperatorBase<kNumber, kArrayByNumber, kArrayByArray, kLeftError, kRightError, kRightError, true, kRank>;

// [SECTION] Hand-written operators

// "(": the inner expression, in the right slot, evaluated as it is.
class TsGrouping : public TsExpression
{
public:
    TsGrouping()
    {
        m_rank = kFactorRankGrouping;
        m_numeric_operation = kTsExpressionNumericGrouping;
    }

    // Parentheses directly inside parentheses are stepped through here, not
    // recursed into, so that any number of them evaluates; on failure each
    // still adds its own entry, innermost first.
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        uint32_t t_depth = 1;
        TsExpression *t_inner = m_right;
        while (TsGrouping *t_group = dynamic_cast<TsGrouping *>(t_inner))
        {
            t_inner = t_group->m_right;
            t_depth++;
        }
        if (t_inner != nullptr && ctxt.EvaluateExpression(t_inner, kTsExecErrorGrouping, r_value))
            return;
        for (uint32_t i = t_inner != nullptr ? 1 : 0; i < t_depth; i++)
            ctxt.LegacyThrow(kTsExecErrorGrouping);
    }
};

class TsNot : public TsUnaryOperator
{
public:
    TsNot() { m_rank = kFactorRankUnary; }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        bool t_operand = false;
        if (!ctxt.EvalExprAsNonStrictBool(m_right, kTsExecErrorNotOperand, t_operand))
            return;
        bool t_result = false;
        TsLogicEvalNot(ctxt, t_operand, t_result);
        if (!ctxt.HasError())
            TsOperand<bool>::store(r_value, t_result);
    }
};

// "and" and "or": the right operand is read only when the left one leaves
// the answer open.
template <bool kIsAnd>
class TsLogicalOperator : public TsExpression
{
public:
    TsLogicalOperator() { m_rank = kIsAnd ? kFactorRankAnd : kFactorRankOr; }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        bool t_left = false;
        if (!ctxt.EvalExprAsNonStrictBool(m_left, kIsAnd ? kTsExecErrorAndLeft : kTsExecErrorOrLeft, t_left))
            return;
        if (t_left != kIsAnd)
        {
            TsOperand<bool>::store(r_value, t_left);
            return;
        }
        bool t_right = false;
        if (!ctxt.EvalExprAsNonStrictBool(m_right, kIsAnd ? kTsExecErrorAndRight : kTsExecErrorOrRight, t_right))
            return;
        bool t_result = false;
        if (kIsAnd)
            TsLogicEvalAnd(ctxt, t_left, t_right, t_result);
        else
            TsLogicEvalOr(ctxt, t_left, t_right, t_result);
        if (!ctxt.HasError())
            TsOperand<bool>::store(r_value, t_result);
    }
};
typedef TsLogicalOperator<true> TsAnd;
typedef TsLogicalOperator<false> TsOr;

// [SECTION] Joins: "&" and "&&"
// A chain of joins down the left side, as "a && b && c & d" parses, writes
// its text once: each join node does what it does alone (the same order of
// evaluation, the same conversions, the same error numbers at the same
// points) but leaves its text as pieces for the join above it, and only the
// top of the chain makes the string. Numbers are written as text straight
// from the number, the text their boxed form converts to.

// [SECTION] The pieces of a join

bool TsJoinPieces::addnumber(TsExecContext &ctxt, double p_number)
{
    if (sizeof(m_scratch) - m_scratch_used >= kTsWholeRealRoom)
    {
        char *t_text = m_scratch + m_scratch_used;
        int t_length = TsNativeCharsFormatWholeReal(t_text, p_number, ctxt.GetNumberFormatWidth(),
                                                    ctxt.GetNumberFormatTrailing(), ctxt.GetNumberFormatForce());
        if (t_length >= 0)
        {
            m_scratch_used += uint32_t(t_length) + 1;
            addchars(reinterpret_cast<const char_t *>(t_text), uindex_t(t_length));
            return true;
        }
    }
    TsStringRef t_text = nullptr;
    if (!ctxt.FormatReal(p_number, t_text))
        return false;
    addstring(t_text);
    return true;
}

bool TsJoinPieces::addside(TsExecContext &ctxt, const TsExecValue &p_value, TsValueRef p_ref)
{
    if (p_value.type == kTsExecValueTypeDouble)
        return addnumber(ctxt, p_value.double_value);
    TsStringRef t_text = nullptr;
    if (!ctxt.ConvertToString(p_ref, t_text))
        return false;
    addstring(t_text);
    return true;
}

bool TsJoinPieces::datatotext(TsExecContext &ctxt)
{
    TsStringRef t_text = nullptr;
    if (!ctxt.ConvertToString(m_data, t_text))
        return false;
    setdata(nullptr);
    addstring(t_text);
    return true;
}

bool TsJoinPieces::checksize(TsExecContext &ctxt)
{
    if (m_total + 64 <= UINT32_MAX)
        return true;
    TsErrorThrow(kTsErrorCodeOutOfMemory);
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

// The common part of "&" and "&&".
class TsJoinOperator : public TsExpression
{
public:
    TsJoinOperator() { m_rank = kFactorRankConcat; }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsJoinPieces t_pieces;
        if (!gather(ctxt, t_pieces))
            return;
        if (t_pieces.getdata() != nullptr)
        {
            r_value.dataref_value = t_pieces.takedata();
            r_value.type = kTsExecValueTypeDataRef;
            return;
        }
        TsStringRef t_result = nullptr;
        if (!t_pieces.join(t_result))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsOperand<TsStringRef>::store(r_value, t_result);
    }

    // Evaluates the join as the top of its chain into [x_pieces].
    bool gather(TsExecContext &ctxt, TsJoinPieces &x_pieces) { return collect(ctxt, x_pieces, chainlength() <= kMaxChain); }

    // Evaluates the join into [x_pieces], after what is there: its text, or
    // the data value it gives; [p_chain] lets a join on its left add its own
    // pieces rather than its string. False after recording the join's
    // errors (the context is then in error).
    virtual bool collect(TsExecContext &ctxt, TsJoinPieces &x_pieces, bool p_chain) = 0;

protected:
    // Joins one top gathers; a longer chain joins its lower part first.
    static constexpr uint32_t kMaxChain = (TsJoinPieces::kMaxPieces - 1) / 2;

    // The join on the left, when the left operand is one.
    TsJoinOperator *leftjoin()
    {
        if (!m_shape_known)
            learnshape();
        return m_left_join;
    }

    // Joins down the left side, this one included (past kMaxChain, one more).
    uint32_t chainlength()
    {
        if (!m_shape_known)
            learnshape();
        return m_chain;
    }

    // Runs the join on the left as an operand is evaluated: the room check,
    // the join, and [p_error] on failure.
    static bool evaljoin(TsExecContext &ctxt, TsJoinOperator *p_join, TsJoinPieces &x_pieces, Exec_errors p_error)
    {
        if (!ctxt.HasStackRoom())
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        p_join->collect(ctxt, x_pieces, true);
        if (!ctxt.HasError())
            return true;
        ctxt.LegacyThrow(p_error);
        return false;
    }

private:
    // Walks down the left side (no further than a top gathers, so that a
    // chain of any length costs little and needs no stack).
    void learnshape()
    {
        m_left_join = dynamic_cast<TsJoinOperator *>(m_left);
        m_chain = 1;
        for (TsJoinOperator *t_join = m_left_join; t_join != nullptr && m_chain <= kMaxChain;
             t_join = dynamic_cast<TsJoinOperator *>(t_join->m_left))
            m_chain++;
        m_shape_known = true;
    }

    TsJoinOperator *m_left_join = nullptr; // borrowed: m_left when it is a join
    uint32_t m_chain = 0;
    bool m_shape_known = false;            // the two above are set
};

// "&": two data values join as data, anything else as text.
class TsConcat : public TsJoinOperator
{
public:
    bool collect(TsExecContext &ctxt, TsJoinPieces &x_pieces, bool p_chain) override
    {
        // A side held as a plain number stays a number until written.
        TsExecValue t_left_value = {}, t_right_value = {};
        t_left_value.type = t_right_value.type = kTsExecValueTypeNone;
        TsAutoValue t_left, t_right;
        TsJoinOperator *t_left_join = p_chain ? leftjoin() : nullptr;
        if (t_left_join != nullptr)
        {
            if (!evaljoin(ctxt, t_left_join, x_pieces, kTsExecErrorConcatLeft))
                return false;
        }
        else if (!evalside(ctxt, m_left, kTsExecErrorConcatLeft, t_left_value, t_left))
            return false;
        if (!evalside(ctxt, m_right, kTsExecErrorConcatRight, t_right_value, t_right))
            return false;

        // Numbers are text; two data values join as data.
        TsValueRef t_left_ref = t_left_join != nullptr ? static_cast<TsValueRef>(x_pieces.getdata()) : t_left.Get();
        bool t_numbers = t_left_value.type == kTsExecValueTypeDouble || t_right_value.type == kTsExecValueTypeDouble;
        if (!t_numbers && t_left_ref != nullptr && TsValueGetTypeCode(t_left_ref) == kTsValueTypeCodeData &&
            TsValueGetTypeCode(t_right) == kTsValueTypeCodeData)
        {
            TsDataRef t_result = nullptr;
            TsStringsEvalConcatenate(ctxt, static_cast<TsDataRef>(t_left_ref), static_cast<TsDataRef>(t_right.Get()), t_result);
            if (ctxt.HasError())
            {
                TsValueRelease(t_result);
                return false;
            }
            x_pieces.setdata(t_result);
            return true;
        }

        // The left join's text is there already, unless it gave data.
        bool t_left_done = t_left_join == nullptr ? x_pieces.addside(ctxt, t_left_value, t_left)
                                                  : x_pieces.getdata() == nullptr || x_pieces.datatotext(ctxt);
        if (!t_left_done)
        {
            ctxt.LegacyThrow(kTsExecErrorConcatLeft);
            return false;
        }
        if (!x_pieces.addside(ctxt, t_right_value, t_right))
        {
            ctxt.LegacyThrow(kTsExecErrorConcatRight);
            return false;
        }
        return x_pieces.checksize(ctxt);
    }

private:
    // Evaluates one side: a plain number stays in [r_value]; anything else
    // goes, as a value, to [r_ref].
    static bool evalside(TsExecContext &ctxt, TsExpression *p_side, Exec_errors p_error, TsExecValue &r_value, TsAutoValue &r_ref)
    {
        if (!ctxt.EvaluateExpression(p_side, p_error, r_value))
        {
            TsExecTypeRelease(r_value);
            return false;
        }
        if (r_value.type == kTsExecValueTypeDouble)
            return true;
        TsValueRef t_ref = nullptr;
        TsExecValueType t_from = r_value.type;
        r_value.type = kTsExecValueTypeNone;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_from, &r_value, kTsExecValueTypeValueRef, &t_ref);
        if (ctxt.HasError())
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        r_ref.Reset(t_ref);
        return true;
    }
};

// "&&": both sides as text, one space between them.
class TsConcatSpace : public TsJoinOperator
{
public:
    bool collect(TsExecContext &ctxt, TsJoinPieces &x_pieces, bool p_chain) override
    {
        TsJoinOperator *t_left_join = p_chain ? leftjoin() : nullptr;
        if (t_left_join != nullptr)
        {
            if (!evaljoin(ctxt, t_left_join, x_pieces, kTsExecErrorConcatSpaceLeft))
                return false;
            // A data value as text, as the left side's value is converted.
            if (x_pieces.getdata() != nullptr && !x_pieces.datatotext(ctxt))
            {
                ctxt.SetExecStat(ES_ERROR);
                ctxt.LegacyThrow(kTsExecErrorConcatSpaceLeft);
                return false;
            }
        }
        else if (!evaltext(ctxt, m_left, kTsExecErrorConcatSpaceLeft, x_pieces))
            return false;
        static const char_t s_space = ' ';
        x_pieces.addchars(&s_space, 1);
        if (!evaltext(ctxt, m_right, kTsExecErrorConcatSpaceRight, x_pieces))
            return false;
        return x_pieces.checksize(ctxt);
    }

private:
    // Evaluates [p_side] as text into [x_pieces] as an operand is evaluated
    // as a string (the room check, the node, the conversion, [p_error] on
    // failure), a number written straight from the number.
    static bool evaltext(TsExecContext &ctxt, TsExpression *p_side, Exec_errors p_error, TsJoinPieces &x_pieces)
    {
        if (!ctxt.HasStackRoom())
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        p_side->eval_ctxt(ctxt, t_value);
        if (ctxt.HasError())
        {
            TsExecTypeRelease(t_value);
            ctxt.LegacyThrow(p_error);
            return false;
        }
        if (t_value.type == kTsExecValueTypeDouble)
        {
            if (x_pieces.addnumber(ctxt, t_value.double_value))
                return true;
            ctxt.SetExecStat(ES_ERROR);
            ctxt.LegacyThrow(p_error);
            return false;
        }
        TsStringRef t_text = nullptr;
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_text);
        if (ctxt.HasError())
        {
            ctxt.LegacyThrow(p_error);
            return false;
        }
        x_pieces.addstring(t_text);
        return true;
    }
};

// "begins with" and "ends with": both read "with" after their first word.
class TsBeginsEndsWith : public TsBinaryOperator
{
public:
    TsBeginsEndsWith() { m_rank = kFactorRankComparison; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (sp.skip_token(repeat_table, kTokenTypeNone, kTsRepeatWith) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorBeginsEndsWith, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }

protected:
    // Evaluates both sides as text (each side with its own error) and runs [p_test].
    void evaltest(TsExecContext &ctxt, TsExecValue &r_value, void (*p_test)(TsExecContext &, TsStringRef, TsStringRef, bool &))
    {
        TsAutoStringRef t_left, t_right;
        if (!ctxt.EvalExprAsStringRef(m_left, kTsExecErrorBeginsEndsLeft, t_left.Out()))
            return;
        if (!ctxt.EvalExprAsStringRef(m_right, kTsExecErrorBeginsEndsRight, t_right.Out()))
            return;
        bool t_result = false;
        p_test(ctxt, t_left.Get(), t_right.Get(), t_result);
        if (!ctxt.HasError())
            TsOperand<bool>::store(r_value, t_result);
    }
};

class TsBeginsWith : public TsBeginsEndsWith
{
public:
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override { evaltest(ctxt, r_value, TsStringsEvalBeginsWith); }
};

class TsEndsWith : public TsBeginsEndsWith
{
public:
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override { evaltest(ctxt, r_value, TsStringsEvalEndsWith); }
};

// [SECTION] The concrete operators and their factory

class TsNotBits : public TsUnaryOperatorCtxt<uint32_t, TsMathEvalBitwiseNot, kTsExecErrorBitNotOperand, kFactorRankUnary>
{
};
class TsPow
    : public TsBinaryOperatorCtxt<double, double, TsMathEvalPower, kTsExecErrorPowerLeft, kTsExecErrorPowerRight, kFactorRankPow>
{
};
class TsTimes : public TsMultiBinaryCommutativeOperatorCtxt<TsMathEvalMultiply, TsMathEvalMultiplyArrayByNumber,
                                                            TsMathEvalMultiplyArrayByArray, kTsExecErrorTimesLeft,
                                                            kTsExecErrorTimesRight, false, kFactorRankMulDiv>
{
public:
    TsTimes() { m_numeric_operation = kTsExpressionNumericMultiply; }
};
class TsOver
    : public TsMultiBinaryOperatorCtxt<TsMathEvalOver, TsMathEvalOverArrayByNumber, TsMathEvalOverArrayByArray,
                                       kTsExecErrorOverLeft, kTsExecErrorOverRight, kTsExecErrorOverMixed, kFactorRankMulDiv>
{
};
class TsDiv : public TsMultiBinaryOperatorCtxt<TsMathEvalDiv, TsMathEvalDivArrayByNumber, TsMathEvalDivArrayByArray,
                                               kTsExecErrorDivLeft, kTsExecErrorDivRight, kTsExecErrorDivMixed, kFactorRankMulDiv>
{
};
class TsMod : public TsMultiBinaryOperatorCtxt<TsMathEvalMod, TsMathEvalModArrayByNumber, TsMathEvalModArrayByArray,
                                               kTsExecErrorModLeft, kTsExecErrorModRight, kTsExecErrorModMixed, kFactorRankMulDiv>
{
};
class TsWrap
    : public TsMultiBinaryOperatorCtxt<TsMathEvalWrap, TsMathEvalWrapArrayByNumber, TsMathEvalWrapArrayByArray,
                                       kTsExecErrorWrapLeft, kTsExecErrorWrapRight, kTsExecErrorWrapMixed, kFactorRankMulDiv>
{
};
class TsPlus : public TsMultiBinaryCommutativeOperatorCtxt<TsMathEvalAdd, TsMathEvalAddNumberToArray, TsMathEvalAddArrayToArray,
                                                           kTsExecErrorPlusLeft, kTsExecErrorPlusRight, true, kFactorRankAddSub>
{
public:
    TsPlus() { m_numeric_operation = kTsExpressionNumericAdd; }
};
class TsMinus
    : public TsMultiBinaryOperatorCtxt<TsMathEvalSubtract, TsMathEvalSubtractNumberFromArray, TsMathEvalSubtractArrayFromArray,
                                       kTsExecErrorMinusLeft, kTsExecErrorMinusRight, kTsExecErrorMinusMixed, kFactorRankAddSub>
{
public:
    TsMinus() { m_numeric_operation = kTsExpressionNumericSubtract; }
};
class TsLessThan : public TsComparisonOperatorCtxt<TsLogicEvalIsLessThan, kTsComparisonLess, kFactorRankComparison>
{
};
class TsLessThanEqual : public TsComparisonOperatorCtxt<TsLogicEvalIsLessThanOrEqualTo, kTsComparisonLessOrEqual, kFactorRankComparison>
{
};
class TsGreaterThanEqual : public TsComparisonOperatorCtxt<TsLogicEvalIsGreaterThanOrEqualTo, kTsComparisonGreaterOrEqual, kFactorRankComparison>
{
};
class TsGreaterThan : public TsComparisonOperatorCtxt<TsLogicEvalIsGreaterThan, kTsComparisonGreater, kFactorRankComparison>
{
};
class TsContains : public TsBinaryOperatorCtxt<TsStringRef, bool, TsStringsEvalContains, kTsExecErrorContainsLeft,
                                               kTsExecErrorContainsRight, kFactorRankComparison>
{
};
class TsNotEqual : public TsComparisonOperatorCtxt<TsLogicEvalIsNotEqualTo, kTsComparisonNotEqual, kFactorRankEquality>
{
};
class TsEqual : public TsComparisonOperatorCtxt<TsLogicEvalIsEqualTo, kTsComparisonEqual, kFactorRankEquality>
{
};
class TsAndBits : public TsBinaryOperatorCtxt<uint32_t, uint32_t, TsMathEvalBitwiseAnd, kTsExecErrorBitAndLeft,
                                              kTsExecErrorBitAndRight, kFactorRankBitAnd>
{
};
class TsXorBits : public TsBinaryOperatorCtxt<uint32_t, uint32_t, TsMathEvalBitwiseXor, kTsExecErrorBitXorLeft,
                                              kTsExecErrorBitXorRight, kFactorRankBitXor>
{
};
class TsOrBits : public TsBinaryOperatorCtxt<uint32_t, uint32_t, TsMathEvalBitwiseOr, kTsExecErrorBitOrLeft,
                                             kTsExecErrorBitOrRight, kFactorRankBitOr>
{
};
// The comma of an item list: the two texts joined by one comma.
static void TsItemJoin(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result)
{
    TsAutoStringRef t_joined;
    if (!TsStringMutableCopy(p_left, t_joined.Out()) || !TsStringAppendNativeChar(t_joined, ',') ||
        !TsStringAppend(t_joined, p_right) || !TsStringCopy(t_joined, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

class TsItem : public TsBinaryOperatorCtxt<TsStringRef, TsStringRef, TsItemJoin, kTsExecErrorConcatLeft, kTsExecErrorConcatRight,
                                           kFactorRankConcat>
{
};

TsExpression *TsOperatorNew(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsOperatorGrouping:
        return new TsGrouping;
    case kTsOperatorNot:
        return new TsNot;
    case kTsOperatorBitNot:
        return new TsNotBits;
    case kTsOperatorPow:
        return new TsPow;
    case kTsOperatorTimes:
        return new TsTimes;
    case kTsOperatorOver:
        return new TsOver;
    case kTsOperatorDiv:
        return new TsDiv;
    case kTsOperatorMod:
        return new TsMod;
    case kTsOperatorPlus:
        return new TsPlus;
    case kTsOperatorMinus:
        return new TsMinus;
    case kTsOperatorConcat:
        return new TsConcat;
    case kTsOperatorConcatSpace:
        return new TsConcatSpace;
    case kTsOperatorLessThan:
        return new TsLessThan;
    case kTsOperatorLessThanEqual:
        return new TsLessThanEqual;
    case kTsOperatorGreaterThanEqual:
        return new TsGreaterThanEqual;
    case kTsOperatorGreaterThan:
        return new TsGreaterThan;
    case kTsOperatorContains:
        return new TsContains;
    case kTsOperatorNotEqual:
        return new TsNotEqual;
    case kTsOperatorEqual:
        return new TsEqual;
    case kTsOperatorAndBits:
        return new TsAndBits;
    case kTsOperatorXorBits:
        return new TsXorBits;
    case kTsOperatorOrBits:
        return new TsOrBits;
    case kTsOperatorAnd:
        return new TsAnd;
    case kTsOperatorOr:
        return new TsOr;
    case kTsOperatorWrap:
        return new TsWrap;
    case kTsOperatorBeginsWith:
        return new TsBeginsWith;
    case kTsOperatorEndsWith:
        return new TsEndsWith;
    default:
        return nullptr;
    }
}

TsExpression *TsItemNew()
{
    return new TsItem;
}

bool TsOperatorIsJoin(TsExpression *p_expression)
{
    return dynamic_cast<TsJoinOperator *>(p_expression) != nullptr;
}

bool TsOperatorEvalJoin(TsExecContext &ctxt, TsExpression *p_join, TsJoinPieces &x_pieces)
{
    return static_cast<TsJoinOperator *>(p_join)->gather(ctxt, x_pieces);
}
