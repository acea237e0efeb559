// Comparisons answered without evaluating their operands as values: an
// ordering or equality operator whose operands are a variable holding a
// number and a number literal, or two such variables, compares the two
// numbers as the Logic module compares numbers. The operator node and the
// conditions of "if" and the repeat forms share it, so that a loop or
// recursion test costs no call.

#ifndef TS_SCRIPT_COMPARISON_H
#define TS_SCRIPT_COMPARISON_H

#include "script/exec_context.h"
#include "script/expression.h"
#include "script/machine_stack.h"
#include "script/number_compare.h"
#include "script/varref.h"

// The outcome bits of TsExpression::getcomparisonanswers.
enum : uint8_t
{
    kTsComparisonAnswerLess = 1,
    kTsComparisonAnswerEqual = 2,
    kTsComparisonAnswerGreater = 4,
};

// The number of a comparison operand of number form [p_form] (a variable
// or a number literal), as the operator's general path reads it: a
// variable's number only when it holds one unboxed, a literal's as its
// evalnumber gives it (its text's number, remembered by convertOctals, or
// its parsed number while a number is expected).
__attribute__((always_inline)) inline bool TsComparisonDirectNumber(TsExecContext &ctxt, TsExpression *p_expression,
                                                                    TsExpressionNumberForm p_form, double &r_number)
{
    if (p_form == kTsExpressionNumberFormVarref)
        return static_cast<TsVarref *>(p_expression)->evalnumberinline(ctxt, r_number);
    TsLiteralNumber *t_literal = static_cast<TsLiteralNumber *>(p_expression);
    return t_literal->knownnumber(ctxt.GetNumberExpected(), ctxt.GetConvertOctals(), r_number) ||
           t_literal->TsLiteralNumber::evalnumber(ctxt, r_number);
}

// TsLogicCompareNumbers(p_left, p_right), with the commonest case, numbers
// a whole one or more apart of which one is below 2^44 in magnitude (a loop
// counter against its bound), ordered without the tolerance's division:
// their difference over the smaller magnitude is at least 2^-44, far beyond
// the tolerance, and a difference below the tolerance is no difference of
// one. A NaN or two infinities take the general test.
__attribute__((always_inline)) inline int32_t TsComparisonOrderNumbers(double p_left, double p_right)
{
    if (__builtin_fabs(p_left - p_right) >= 1.0 &&
        (__builtin_fabs(p_left) < 0x1p44 || __builtin_fabs(p_right) < 0x1p44))
        return p_left < p_right ? -1 : 1;
    return TsLogicCompareNumbers(p_left, p_right);
}

// The answer of comparison [p_comparison] (a node with comparison answers)
// when its operands give their numbers directly; false when it must be
// evaluated. Reading the operands has no effect, so a caller answered
// false may evaluate the node, which reads them again. [p_room_known]: the
// caller found the machine stack's room enough in the same machine frame.
__attribute__((always_inline)) inline bool TsComparisonAnswerDirectly(TsExecContext &ctxt, TsExpression *p_comparison,
                                                                      bool &r_result, bool p_room_known = false)
{
    TsExpression *t_left = p_comparison->getleft();
    TsExpression *t_right = p_comparison->getright();
    TsExpressionNumberForm t_left_form = t_left->getnumberform();
    TsExpressionNumberForm t_right_form = t_right->getnumberform();
    bool t_direct_forms =
        (t_left_form == kTsExpressionNumberFormVarref &&
         (t_right_form == kTsExpressionNumberFormVarref || t_right_form == kTsExpressionNumberFormLiteral)) ||
        (t_left_form == kTsExpressionNumberFormLiteral && t_right_form == kTsExpressionNumberFormVarref);
    double t_left_number, t_right_number;
    if (!t_direct_forms || (!p_room_known && !TsScriptStackHasRoom()) || !TsComparisonDirectNumber(ctxt, t_left, t_left_form, t_left_number) ||
        !TsComparisonDirectNumber(ctxt, t_right, t_right_form, t_right_number))
        return false;
    // TsLogicCompareNumbers answers 0 exactly when the numbers are equal
    // under the tolerance, as the equality operators test them.
    int32_t t_order = TsComparisonOrderNumbers(t_left_number, t_right_number);
    r_result = ((p_comparison->getcomparisonanswers() >> (t_order + 1)) & 1) != 0;
    return true;
}

#endif
