// The evaluation operations of the execution context: evaluate an
// expression node, convert its result to the form the caller needs, and on
// failure record the caller's error code at the current script position.
// The debugger-aware forms first offer a failure to the script debugger.
//
// [SECTION] Plain and numeric evaluation
// [SECTION] Optional, nullable and forgiving forms
// [SECTION] Debugger-aware forms

#include "script/exec_context.h"

#include "script/error_codes.h"
#include "script/expression.h"
#include "script/machine_stack.h"
#include "script/parameter.h"
#include "script/varref.h"

// [SECTION] Plain and numeric evaluation

// Evaluates [p_expression] into the [p_type] storage at [r_value]; on
// failure records [p_error] and answers false.
static bool TsExecEvalTyped(TsExecContext &ctxt, TsExpression *p_expression, TsExecValueType p_type, Exec_errors p_error, void *r_value)
{
    // The node returns no status, so success is read from the context afterwards. Nothing checks
    // that r_value really points to storage of the kind p_type names: each wrapper below must pair
    // the two correctly.
    p_expression->eval_typed(ctxt, p_type, r_value);
    if (!ctxt.HasError())
        return true;
    ctxt.LegacyThrow(p_error);
    return false;
}

// The wrappers from here to EvalExprAsRectangle differ only in the type tag and the out parameter
// it goes with. A reference that comes back belongs to the caller, who must release it, as
// EvalExprAsNonStrictBool does with its string.
bool TsExecContext::EvalExprAsValueRef(TsExpression *p_expression, Exec_errors p_error, TsValueRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeValueRef, p_error, &r_value);
}

bool TsExecContext::EvalExprAsBooleanRef(TsExpression *p_expression, Exec_errors p_error, TsBooleanRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeBooleanRef, p_error, &r_value);
}

bool TsExecContext::EvalExprAsStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeStringRef, p_error, &r_value);
}

bool TsExecContext::EvalExprAsNameRef(TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeNameRef, p_error, &r_value);
}

bool TsExecContext::EvalExprAsDataRef(TsExpression *p_expression, Exec_errors p_error, TsDataRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeDataRef, p_error, &r_value);
}

bool TsExecContext::EvalExprAsArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeArrayRef, p_error, &r_value);
}

// Asks the node for a bool directly. EvalExprAsNonStrictBool goes through the text instead, and
// there every text but "true" simply means false.
bool TsExecContext::EvalExprAsBool(TsExpression *p_expression, Exec_errors p_error, bool &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeBool, p_error, &r_value);
}

bool TsExecContext::EvalExprAsPoint(TsExpression *p_expression, Exec_errors p_error, TsPoint &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypePoint, p_error, &r_value);
}

bool TsExecContext::EvalExprAsRectangle(TsExpression *p_expression, Exec_errors p_error, TsRectangle &r_value)
{
    return TsExecEvalTyped(*this, p_expression, kTsExecValueTypeRectangle, p_error, &r_value);
}

bool TsExecContext::EvalExprAsMutableStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value)
{
    TsStringRef t_string;
    // A failure here has already been recorded with p_error by the inner call, so it is only
    // passed on. Throwing again would enter the same code twice.
    if (!EvalExprAsStringRef(p_expression, p_error, t_string))
        return false;
    // On success the copy has used up t_string, so it must not be released again. On failure it is
    // still held here, hence the release in the branch, and p_error has to be recorded because
    // this step is not covered by the evaluation above.
    if (!TsStringMutableCopyAndRelease(t_string, r_value))
    {
        TsValueRelease(t_string);
        LegacyThrow(p_error);
        return false;
    }
    return true;
}

// Evaluates with the number-expected flag set, so that number literals come
// back as doubles, then converts to [p_type].
static bool TsExecEvalNumeric(TsExecContext &ctxt, TsExpression *p_expression, TsExecValueType p_type, Exec_errors p_error, void *r_value)
{
    // Tested before the number-expected flag is touched, so this early return has nothing to
    // restore.
    if (!ctxt.HasStackRoom())
    {
        ctxt.LegacyThrow(p_error);
        return false;
    }
    // The old value is kept rather than assumed to be false, because this evaluation may be nested
    // in another numeric one. If the outer one has set the flag to true, it must find it true
    // again when the inner one ends.
    bool t_saved = ctxt.GetNumberExpected();
    ctxt.SetNumberExpected(true);
    TsExecValue t_value = {};
    // Marks the value as holding nothing, so that TsExecTypeRelease has a defined type to go by if
    // the node fails before storing a result.
    t_value.type = kTsExecValueTypeNone;
    p_expression->eval_ctxt(ctxt, t_value);
    // Restored before the outcome is looked at, so the success and error paths both leave the flag
    // as they found it, and the conversion below no longer runs under it.
    ctxt.SetNumberExpected(t_saved);

    // Exactly one of the two branches disposes of t_value: the conversion consumes it, or the
    // release drops what a failed node left behind.
    if (!ctxt.HasError())
        TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, p_type, r_value);
    else
        TsExecTypeRelease(t_value);
    // A second test is needed because the conversion also reports through the context. An
    // expression giving the text "abc" evaluates without error and fails only when it is turned
    // into a number.
    if (!ctxt.HasError())
        return true;
    ctxt.LegacyThrow(p_error);
    return false;
}

bool TsExecContext::EvalExprAsUInt(TsExpression *p_expression, Exec_errors p_error, uint32_t &r_value)
{
    return TsExecEvalNumeric(*this, p_expression, kTsExecValueTypeUInt, p_error, &r_value);
}

bool TsExecContext::EvalExprAsInt(TsExpression *p_expression, Exec_errors p_error, int32_t &r_value)
{
    return TsExecEvalNumeric(*this, p_expression, kTsExecValueTypeInt, p_error, &r_value);
}

bool TsExecContext::EvalExprAsDouble(TsExpression *p_expression, Exec_errors p_error, double &r_value)
{
    return TsExecEvalNumeric(*this, p_expression, kTsExecValueTypeDouble, p_error, &r_value);
}

bool TsExecContext::EvaluateExpression(TsExpression *p_expression, Exec_errors p_error, TsExecValue &r_value)
{
    if (!HasStackRoom())
    {
        LegacyThrow(p_error);
        return false;
    }
    p_expression->eval_ctxt(*this, r_value);
    if (!HasError())
        return true;
    LegacyThrow(p_error);
    return false;
}

// True only for the text "true", caselessly.
static bool TsExecStringIsTrue(TsStringRef p_string)
{
    // "TRUE" and "True" count as true, while "1", "yes" and the empty string do not.
    return TsStringIsEqualToCString(p_string, "true", kTsUnicodeCompareOptionCaseless);
}

// The return value tells whether the evaluation worked, and r_value holds the answer. The text
// "maybe" therefore returns true with r_value false, and only an expression that fails or has no
// string form returns false.
bool TsExecContext::EvalExprAsNonStrictBool(TsExpression *p_expression, Exec_errors p_error, bool &r_value)
{
    TsStringRef t_string;
    if (!EvalExprAsStringRef(p_expression, p_error, t_string))
        return false;
    r_value = TsExecStringIsTrue(t_string);
    TsValueRelease(t_string);
    return true;
}

// [SECTION] Optional, nullable and forgiving forms

bool TsExecContext::EvalOptionalExprAsValueRef(TsExpression *p_expression, TsValueRef p_default, Exec_errors p_error, TsValueRef &r_value)
{
    // A null expression means that none was given: the default is answered, nothing is evaluated
    // and no error can arise. The other optional forms follow the same pattern.
    if (p_expression == nullptr)
    {
        // The default is retained so that the caller owns r_value in both cases and can release it
        // without knowing where it came from.
        r_value = TsValueRetain(p_default);
        return true;
    }
    return EvalExprAsValueRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsStringRef(TsExpression *p_expression, TsStringRef p_default, Exec_errors p_error, TsStringRef &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = TsValueRetain(p_default);
        return true;
    }
    return EvalExprAsStringRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsNameRef(TsExpression *p_expression, TsNameRef p_default, Exec_errors p_error, TsNameRef &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = TsValueRetain(p_default);
        return true;
    }
    return EvalExprAsNameRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsArrayRef(TsExpression *p_expression, TsArrayRef p_default, Exec_errors p_error, TsArrayRef &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = TsValueRetain(p_default);
        return true;
    }
    return EvalExprAsArrayRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsUInt(TsExpression *p_expression, uint32_t p_default, Exec_errors p_error, uint32_t &r_value)
{
    if (p_expression == nullptr)
    {
        // Plain numbers have no owner, so the default is just assigned.
        r_value = p_default;
        return true;
    }
    return EvalExprAsUInt(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsInt(TsExpression *p_expression, int32_t p_default, Exec_errors p_error, int32_t &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = p_default;
        return true;
    }
    return EvalExprAsInt(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsDouble(TsExpression *p_expression, double p_default, Exec_errors p_error, double &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = p_default;
        return true;
    }
    return EvalExprAsDouble(p_expression, p_error, r_value);
}

// x_value is a pointer used in both directions. The caller must first point it at storage of its
// own, which receives an evaluated point. Without an expression it is redirected to p_default, and
// that storage stays untouched.
bool TsExecContext::EvalOptionalExprAsPoint(TsExpression *p_expression, TsPoint *p_default, Exec_errors p_error, TsPoint *&x_value)
{
    if (p_expression == nullptr)
    {
        x_value = p_default;
        return true;
    }
    return EvalExprAsPoint(p_expression, p_error, *x_value);
}

// Works on x_value as EvalOptionalExprAsPoint does: afterwards the caller must read through the
// pointer, not from the storage it first supplied.
bool TsExecContext::EvalOptionalExprAsRectangle(TsExpression *p_expression, TsRectangle *p_default, Exec_errors p_error, TsRectangle *&x_value)
{
    if (p_expression == nullptr)
    {
        x_value = p_default;
        return true;
    }
    return EvalExprAsRectangle(p_expression, p_error, *x_value);
}

bool TsExecContext::EvalOptionalExprAsNullableStringRef(TsExpression *p_expression, Exec_errors p_error, TsStringRef &r_value)
{
    // Null marks a missing expression and so stays distinct from one that evaluated to an empty
    // string. The caller has to test for null before using the result.
    if (p_expression == nullptr)
    {
        r_value = nullptr;
        return true;
    }
    return EvalExprAsStringRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsNullableNameRef(TsExpression *p_expression, Exec_errors p_error, TsNameRef &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = nullptr;
        return true;
    }
    return EvalExprAsNameRef(p_expression, p_error, r_value);
}

bool TsExecContext::EvalOptionalExprAsNullableArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value)
{
    if (p_expression == nullptr)
    {
        r_value = nullptr;
        return true;
    }
    return EvalExprAsArrayRef(p_expression, p_error, r_value);
}

bool TsExecContext::TryToEvalExprAsArrayRef(TsExpression *p_expression, Exec_errors p_error, TsArrayRef &r_value)
{
    p_expression->eval_typed(*this, kTsExecValueTypeArrayRef, &r_value);
    if (HasError())
    {
        // The failure ends here. If the error status stayed set, the next HasError test in a
        // caller would take it for a failure of its own.
        SetExecStat(ES_NORMAL);
        // Retained like an evaluated array, so r_value can be released either way. The caller
        // cannot tell a failed evaluation from one that gave an empty array.
        r_value = TsValueRetain(kTsEmptyArray);
    }
    return true;
}

// The return value is true on every path, so the outcome is in x_value: p_default without an
// expression, the caller's own storage when a colour was read, or null when the evaluation failed.
bool TsExecContext::TryToEvalOptionalExprAsColor(TsExpression *p_expression, TsColor *p_default, Exec_errors p_error, TsColor *&x_value)
{
    if (p_expression == nullptr)
    {
        x_value = p_default;
        return true;
    }
    p_expression->eval_typed(*this, kTsExecValueTypeColor, x_value);
    if (HasError())
    {
        // The error is recorded, but the script goes on without a colour.
        if (Tseerror != nullptr)
            Tseerror->add(p_error, GetLine(), GetColumn());
        SetExecStat(ES_NORMAL);
        x_value = nullptr;
    }
    return true;
}

// [SECTION] Debugger-aware forms

// Offers a failed step to the script debugger, which may ask for it to be
// repeated (true). The debugger is not part of the engine yet, so nobody is
// tracing and no breakpoint exists: every failure is final.
static bool TsExecOfferErrorToDebugger(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column, Exec_errors p_error)
{
    return false;
}

// Runs [p_step] until it succeeds or the debugger lets the failure stand;
// then records [p_error] at the context's own position.
template <typename Step>
static bool TsExecTryStep(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column, Exec_errors p_error, Step p_step)
{
    for (;;)
    {
        // Both tests are needed. A step can return false with no error in the context, as when
        // stack room is short, and it can return true although the evaluation inside it left an
        // error there.
        if (p_step() && !ctxt.HasError())
            return true;
        if (!TsExecOfferErrorToDebugger(ctxt, p_line, p_column, p_error))
            break;
    }
    // The entry is made once, after the last try, and not once for each failed try.
    ctxt.LegacyThrow(p_error);
    return false;
}

bool TsExecContext::TryToEvaluateExpression(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, TsValueRef &r_value)
{
    return TsExecTryStep(*this, p_line, p_column, p_error, [&]() {
        p_expression->eval_typed(*this, kTsExecValueTypeValueRef, &r_value);
        // Always true, since eval_typed gives no status: TsExecTryStep finds a failure through
        // HasError.
        return true;
    });
}

bool TsExecContext::TryToEvaluateExpressionAsDouble(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, double &r_value)
{
    // Saved outside the step and restored after the loop, so that every way out of the step,
    // including its early returns, leads to the restore below.
    bool t_saved = GetNumberExpected();
    bool t_done = TsExecTryStep(*this, p_line, p_column, p_error, [&]() {
        if (!HasStackRoom())
            return false;
        SetNumberExpected(true);
        // Declared inside the step so that each run starts with an empty value and never with the
        // remains of an earlier one.
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        p_expression->eval_ctxt(*this, t_value);
        if (HasError())
        {
            TsExecTypeRelease(t_value);
            return false;
        }
        TsExecTypeConvertAndReleaseAlways(*this, t_value.type, &t_value, kTsExecValueTypeDouble, &r_value);
        // Reached even if the conversion failed. A text such as "abc" leaves its error in the
        // context, where TsExecTryStep sees it.
        return true;
    });
    SetNumberExpected(t_saved);
    return t_done;
}

// A condition's value [x_value] (taken over) as true or false: a
// comparison's unboxed answer as it is (its text would be "true" or
// "false"), anything else by its text. False when the context is in error.
static bool TsExecConditionValue(TsExecContext &ctxt, TsExecValue &x_value, bool &r_value)
{
    if (ctxt.HasError())
    {
        // The value was taken over, so it has to be dropped here too, whatever the failed node
        // left in it.
        TsExecTypeRelease(x_value);
        return false;
    }
    // An unboxed bool holds no reference, so nothing needs releasing on this path and no string is
    // made.
    if (x_value.type == kTsExecValueTypeBool)
    {
        r_value = x_value.bool_value;
        return true;
    }
    TsStringRef t_string = nullptr;
    // The number 1 becomes the text "1" and so counts as false. The conversion uses up x_value,
    // which leaves only t_string to release afterwards.
    TsExecTypeConvertAndReleaseAlways(ctxt, x_value.type, &x_value, kTsExecValueTypeStringRef, &t_string);
    if (ctxt.HasError())
        return false;
    r_value = TsExecStringIsTrue(t_string);
    TsValueRelease(t_string);
    return true;
}

bool TsExecContext::TryToEvaluateExpressionAsNonStrictBool(TsExpression *p_expression, uint16_t p_line, uint16_t p_column, Exec_errors p_error, bool &r_value)
{
    return TsExecTryStep(*this, p_line, p_column, p_error, [&]() {
        if (!HasStackRoom())
            return false;
        TsExecValue t_value = {};
        t_value.type = kTsExecValueTypeNone;
        p_expression->eval_ctxt(*this, t_value);
        return TsExecConditionValue(*this, t_value, r_value);
    });
}

// For a caller that has already evaluated the condition once and passes the outcome in x_value.
// The expression itself is needed only if the step is to be repeated.
bool TsExecContext::FinishEvaluatingAsNonStrictBool(TsExpression *p_expression, uint16_t p_line, uint16_t p_column,
                                                    Exec_errors p_error, TsExecValue &x_value, bool &r_value)
{
    // This uses up x_value whether it succeeds or not, so a repeat has to evaluate p_expression
    // afresh.
    if (TsExecConditionValue(*this, x_value, r_value) && !HasError())
        return true;
    // The first try failed: as TsExecTryStep goes on after a failed step.
    if (TsExecOfferErrorToDebugger(*this, p_line, p_column, p_error))
        return TryToEvaluateExpressionAsNonStrictBool(p_expression, p_line, p_column, p_error, r_value);
    LegacyThrow(p_error);
    return false;
}

bool TsExecContext::TryToEvaluateParameter(TsParameter *p_parameter, uint16_t p_line, uint16_t p_column, Exec_errors p_error, TsExecValue &r_value)
{
    // The parameter reports success itself, and TsExecTryStep still checks the context as well, so
    // either sign of failure is enough to record p_error.
    return TsExecTryStep(*this, p_line, p_column, p_error, [&]() { return p_parameter->eval_ctxt(*this, r_value); });
}

bool TsExecContext::TryToSetVariable(TsVarref *p_variable, uint16_t p_line, uint16_t p_column, Exec_errors p_error, const TsExecValue &p_value)
{
    return TsExecTryStep(*this, p_line, p_column, p_error, [&]() {
        // Each try hands give_value a copy of its own, which is not released here. p_value stays
        // intact for a further try and remains the caller's to release.
        TsExecValue t_copy = {};
        TsExecTypeCopy(p_value, t_copy);
        return p_variable->give_value(*this, t_copy, kTsVariableSettingStyleReplace);
    });
}
