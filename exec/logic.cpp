// The Logic module: equality and ordering of any two script values, with
// the numeric tolerance, the empty-value rules and element-wise array
// equality; and the boolean operations behind "and", "or", "not".

#include "exec/exec_logic.h"

#include "foundation/foundation-array.h"
#include "foundation/foundation-unicode.h"

#include <cmath>

// [SECTION] Equality and ordering

namespace
{
bool LogicIsFilledArray(TsValueRef p_value)
{
    return TsValueIsArray(p_value) && !TsArrayIsEmpty(TsArrayRef(p_value));
}

// Both sides are made text and compared under the context's option.
bool LogicStringsAreEqual(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    TsAutoStringRef t_left, t_right;
    if (!ctxt.ForceToString(p_left, t_left.Out()) || !ctxt.ForceToString(p_right, t_right.Out()))
        return false;
    r_result = TsStringIsEqualTo(t_left, t_right, ctxt.GetStringComparisonType());
    return true;
}

// The equality worker; it leaves the status alone so that array elements
// can be compared without their failures being reported.
bool LogicIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result);

bool LogicArraysAreEqual(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right)
{
    if (TsArrayGetCount(p_left) != TsArrayGetCount(p_right))
        return false;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_left_element;
    while (TsArrayIterate(p_left, t_position, t_key, t_left_element))
    {
        TsValueRef t_right_element;
        if (!TsArrayFetchValue(p_right, ctxt.GetCaseSensitive(), t_key, t_right_element))
            return false;
        bool t_equal;
        if (!LogicIsEqualTo(ctxt, t_left_element, t_right_element, t_equal) || !t_equal)
            return false;
    }
    return true;
}

bool LogicIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    if (p_left == p_right)
    {
        r_result = true;
        return true;
    }

    // Text against an empty text (the "is empty" test): an empty text reads
    // as no number, so the steps below answer whether the other text is
    // empty too; that is answered here first.
    TsValueTypeCode t_left_code = TsValueGetTypeCode(p_left);
    TsValueTypeCode t_right_code = TsValueGetTypeCode(p_right);
    if ((t_left_code == kTsValueTypeCodeString || t_left_code == kTsValueTypeCodeName) &&
        (t_right_code == kTsValueTypeCodeString || t_right_code == kTsValueTypeCodeName))
    {
        bool t_left_none = TsValueIsEmpty(p_left);
        bool t_right_none = TsValueIsEmpty(p_right);
        if (t_left_none || t_right_none)
        {
            r_result = t_left_none && t_right_none;
            return true;
        }
    }

    bool t_left_filled = LogicIsFilledArray(p_left);
    bool t_right_filled = LogicIsFilledArray(p_right);
    if (t_left_filled || t_right_filled)
    {
        r_result = t_left_filled && t_right_filled && LogicArraysAreEqual(ctxt, TsArrayRef(p_left), TsArrayRef(p_right));
        return true;
    }

    bool t_left_empty = TsValueIsEmpty(p_left);
    bool t_right_empty = TsValueIsEmpty(p_right);

    // An empty text is no number here (empty is not 0), but the null value
    // is.
    // So when one side is an empty text the other's number is never needed.
    bool t_left_numeric = false, t_right_numeric = false;
    double t_left_real = 0, t_right_real = 0;
    bool t_may_be_numbers = (!t_left_empty || p_left == kTsNull) && (!t_right_empty || p_right == kTsNull);
    if (t_may_be_numbers)
    {
        ctxt.TryToConvertToReal(p_left, t_left_numeric, t_left_real);
        if (t_left_numeric)
            ctxt.TryToConvertToReal(p_right, t_right_numeric, t_right_real);
    }
    // A "nan" text reads as a number that equals nothing, itself included:
    // such a value compares as its text.
    if (t_left_numeric && t_right_numeric && !std::isnan(t_left_real) && !std::isnan(t_right_real))
    {
        r_result = TsLogicNumbersAreEqual(t_left_real, t_right_real);
        return true;
    }

    if (t_left_empty != t_right_empty)
    {
        r_result = false;
        return true;
    }

    if (TsValueGetTypeCode(p_left) == kTsValueTypeCodeData && TsValueGetTypeCode(p_right) == kTsValueTypeCodeData)
    {
        r_result = TsDataIsEqualTo(TsDataRef(p_left), TsDataRef(p_right));
        return true;
    }

    return LogicStringsAreEqual(ctxt, p_left, p_right, r_result);
}
} // namespace

bool TsLogicIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    if (LogicIsEqualTo(ctxt, p_left, p_right, r_result))
        return true;
    ctxt.SetExecStat(ES_ERROR);
    return false;
}

void TsLogicEvalIsEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    TsLogicIsEqualTo(ctxt, p_left, p_right, r_result);
}

void TsLogicEvalIsNotEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    if (TsLogicIsEqualTo(ctxt, p_left, p_right, r_result))
        r_result = !r_result;
}

bool TsLogicCompareTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, int32_t &r_result)
{
    bool t_left_numeric, t_right_numeric;
    double t_left_real, t_right_real;
    ctxt.TryToConvertToReal(p_left, t_left_numeric, t_left_real);
    ctxt.TryToConvertToReal(p_right, t_right_numeric, t_right_real);
    if (t_left_numeric && t_right_numeric && !std::isnan(t_left_real) && !std::isnan(t_right_real))
    {
        r_result = TsLogicCompareNumbers(t_left_real, t_right_real);
        return true;
    }

    TsAutoStringRef t_left, t_right;
    if (!ctxt.ForceToString(p_left, t_left.Out()) || !ctxt.ForceToString(p_right, t_right.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    r_result = TsStringCompareTo(t_left, t_right, ctxt.GetStringComparisonType());
    return true;
}

void TsLogicEvalIsGreaterThan(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    int32_t t_order;
    if (TsLogicCompareTo(ctxt, p_left, p_right, t_order))
        r_result = t_order > 0;
}

void TsLogicEvalIsGreaterThanOrEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    int32_t t_order;
    if (TsLogicCompareTo(ctxt, p_left, p_right, t_order))
        r_result = t_order >= 0;
}

void TsLogicEvalIsLessThan(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    int32_t t_order;
    if (TsLogicCompareTo(ctxt, p_left, p_right, t_order))
        r_result = t_order < 0;
}

void TsLogicEvalIsLessThanOrEqualTo(TsExecContext &ctxt, TsValueRef p_left, TsValueRef p_right, bool &r_result)
{
    int32_t t_order;
    if (TsLogicCompareTo(ctxt, p_left, p_right, t_order))
        r_result = t_order <= 0;
}

// [SECTION] Boolean operations

void TsLogicEvalAnd(TsExecContext &ctxt, bool p_left, bool p_right, bool &r_result)
{
    r_result = p_left ? p_right : false;
}

void TsLogicEvalOr(TsExecContext &ctxt, bool p_left, bool p_right, bool &r_result)
{
    r_result = p_left || p_right;
}

void TsLogicEvalNot(TsExecContext &ctxt, bool p_operand, bool &r_result)
{
    r_result = !p_operand;
}

// [SECTION] Type test

void TsLogicEvalIsABoolean(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsBooleanRef t_boolean;
    r_result = ctxt.ConvertToBoolean(p_value, t_boolean);
    if (r_result)
        TsValueRelease(t_boolean);
}

void TsLogicEvalIsNotABoolean(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsLogicEvalIsABoolean(ctxt, p_value, r_result);
    r_result = !r_result;
}
