// The functions that ask about the user interface: the pointer, the last
// click and the keys, the last find match, the selection and the focus, the
// screen and the stacks, bound to the Interface module's queries; and the
// object functions of their own syntax (owner, value, exists, within,
// intersect, the selection of an object, mouse, topStack, screenRect and
// controlAtLoc).

#include "functions/functions_internal.h"

#include "exec/engine.h"
#include "exec/exec_engine_queries.h"
#include "exec/exec_legacy.h"
#include "functions/chunk.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "interface/exec_interface_queries.h"
#include "objects/object.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/tokenizer.h"

// [SECTION] Constant queries

#define TS_CONSTANT_QUERY(Class, Result, Evaluator)                                                                    \
    class Class : public TsConstantFunctionCtxt<Result, Evaluator>                                                     \
    {                                                                                                                  \
    }

// Builds and runs the expression nodes for functions that ask about the user interface.
// TsFunctionsCreateInterface makes an unparsed node for a function code; parse then fills the
// node's operand members from the script, and eval_ctxt evaluates those operands, calls a query
// and stores its answer in the exec value. Queries without operands are bare instances of a
// template, while functions with their own syntax are written out and delete the operands they
// own. Those that need an existing object share ResolveObject. Parsing must have succeeded before
// evaluation, because several evaluators use their operands without testing them for null.
TS_CONSTANT_QUERY(TsOptionKey, TsFunctionNameType, TsInterfaceEvalOptionKey);
TS_CONSTANT_QUERY(TsCapsLockKey, TsFunctionNameType, TsInterfaceEvalCapsLockKey);
TS_CONSTANT_QUERY(TsCommandKey, TsFunctionNameType, TsInterfaceEvalCommandKey);
TS_CONSTANT_QUERY(TsControlKey, TsFunctionNameType, TsInterfaceEvalControlKey);
TS_CONSTANT_QUERY(TsShiftKey, TsFunctionNameType, TsInterfaceEvalShiftKey);
TS_CONSTANT_QUERY(TsKeysDown, TsFunctionStringType, TsInterfaceEvalKeysDown);
TS_CONSTANT_QUERY(TsClickChar, TsFunctionStringType, TsInterfaceEvalClickChar);
TS_CONSTANT_QUERY(TsClickCharChunk, TsFunctionStringType, TsInterfaceEvalClickCharChunk);
TS_CONSTANT_QUERY(TsClickChunk, TsFunctionStringType, TsInterfaceEvalClickChunk);
TS_CONSTANT_QUERY(TsClickField, TsFunctionStringType, TsInterfaceEvalClickField);
TS_CONSTANT_QUERY(TsClickH, TsFunctionIntegerType, TsInterfaceEvalClickH);
TS_CONSTANT_QUERY(TsClickLine, TsFunctionStringType, TsInterfaceEvalClickLine);
TS_CONSTANT_QUERY(TsClickLoc, TsFunctionStringType, TsInterfaceEvalClickLoc);
TS_CONSTANT_QUERY(TsClickStack, TsFunctionStringType, TsInterfaceEvalClickStack);
TS_CONSTANT_QUERY(TsClickText, TsFunctionStringType, TsInterfaceEvalClickText);
TS_CONSTANT_QUERY(TsClickV, TsFunctionIntegerType, TsInterfaceEvalClickV);
TS_CONSTANT_QUERY(TsMouseChar, TsFunctionStringType, TsInterfaceEvalMouseChar);
TS_CONSTANT_QUERY(TsMouseCharChunk, TsFunctionStringType, TsInterfaceEvalMouseCharChunk);
TS_CONSTANT_QUERY(TsMouseChunk, TsFunctionStringType, TsInterfaceEvalMouseChunk);
TS_CONSTANT_QUERY(TsMouseClick, TsFunctionBooleanType, TsInterfaceEvalMouseClick);
TS_CONSTANT_QUERY(TsMouseColor, TsFunctionColorType, TsInterfaceEvalMouseColor);
TS_CONSTANT_QUERY(TsMouseControl, TsFunctionStringType, TsInterfaceEvalMouseControl);
TS_CONSTANT_QUERY(TsMouseH, TsFunctionIntegerType, TsInterfaceEvalMouseH);
TS_CONSTANT_QUERY(TsMouseLine, TsFunctionStringType, TsInterfaceEvalMouseLine);
TS_CONSTANT_QUERY(TsMouseLoc, TsFunctionStringType, TsInterfaceEvalMouseLoc);
TS_CONSTANT_QUERY(TsMouseStack, TsFunctionStringType, TsInterfaceEvalMouseStack);
TS_CONSTANT_QUERY(TsMouseText, TsFunctionStringType, TsInterfaceEvalMouseText);
TS_CONSTANT_QUERY(TsMouseV, TsFunctionIntegerType, TsInterfaceEvalMouseV);
TS_CONSTANT_QUERY(TsColorNames, TsFunctionStringType, TsInterfaceEvalColorNames);
TS_CONSTANT_QUERY(TsFocusedObject, TsFunctionStringType, TsInterfaceEvalFocusedObject);
TS_CONSTANT_QUERY(TsFoundChunk, TsFunctionStringType, TsInterfaceEvalFoundChunk);
TS_CONSTANT_QUERY(TsFoundField, TsFunctionStringType, TsInterfaceEvalFoundField);
TS_CONSTANT_QUERY(TsFoundLine, TsFunctionStringType, TsInterfaceEvalFoundLine);
TS_CONSTANT_QUERY(TsFoundLoc, TsFunctionStringType, TsInterfaceEvalFoundLoc);
TS_CONSTANT_QUERY(TsFoundText, TsFunctionStringType, TsInterfaceEvalFoundText);
TS_CONSTANT_QUERY(TsMainStacks, TsFunctionStringType, TsInterfaceEvalMainStacks);
TS_CONSTANT_QUERY(TsMovingControls, TsFunctionStringType, TsInterfaceEvalMovingControls);
TS_CONSTANT_QUERY(TsWaitDepth, TsFunctionIntegerType, TsInterfaceEvalWaitDepth);
TS_CONSTANT_QUERY(TsOpenStacks, TsFunctionStringType, TsInterfaceEvalOpenStacks);
TS_CONSTANT_QUERY(TsScreenColors, TsFunctionDoubleType, TsInterfaceEvalScreenColors);
TS_CONSTANT_QUERY(TsScreenDepth, TsFunctionIntegerType, TsInterfaceEvalScreenDepth);
TS_CONSTANT_QUERY(TsScreenLoc, TsFunctionStringType, TsInterfaceEvalScreenLoc);
TS_CONSTANT_QUERY(TsScreenName, TsFunctionNameType, TsInterfaceEvalScreenName);
TS_CONSTANT_QUERY(TsSelectedField, TsFunctionStringType, TsInterfaceEvalSelectedField);
TS_CONSTANT_QUERY(TsSelectedObject, TsFunctionStringType, TsInterfaceEvalSelectedObject);
TS_CONSTANT_QUERY(TsSelectedImage, TsFunctionStringType, TsInterfaceEvalSelectedImage);
TS_CONSTANT_QUERY(TsStacks, TsFunctionStringType, TsInterfaceEvalStacks);

#undef TS_CONSTANT_QUERY

// The two codes at the end of the argument list are the execution error for an operand that cannot
// be evaluated and the parse error for a malformed call; the template supplies both parse and
// evaluation, so the class body stays empty.
class TsFlushEvents : public TsUnaryFunctionCtxt<TsFunctionNameType, TsFunctionStringType, TsInterfaceEvalFlushEvents,
                                                 kTsExecErrorFlushEventsOperand, kTsParseErrorFlushEvents>
{
};

// Takes a point and answers a point, so both type arguments are the same. TsLocalLoc has the same
// shape and differs only in the query and the two error codes.
class TsGlobalLoc : public TsUnaryFunctionCtxt<TsFunctionPointType, TsFunctionPointType, TsInterfaceEvalGlobalLoc,
                                               kTsExecErrorGlobalLocPoint, kTsParseErrorGlobalLoc>
{
};

class TsLocalLoc : public TsUnaryFunctionCtxt<TsFunctionPointType, TsFunctionPointType, TsInterfaceEvalLocalLoc,
                                              kTsExecErrorLocalLocPoint, kTsParseErrorLocalLoc>
{
};

// [SECTION] Object functions

namespace
{
// The object [p_chunk] names, the chunk reporting its own errors; on
// failure [p_error] follows them.
bool ResolveObject(TsExecContext &ctxt, TsChunk *p_chunk, Exec_errors p_error, TsObject *&r_object, uint32_t &r_part)
{
    // Success needs both a true return and a non-null object, so callers may use r_object without
    // testing it again. The part number comes back beside it; of the callers here only TsOwner
    // passes it on to its query.
    if (p_chunk->getobj(ctxt, r_object, r_part, true) && r_object != nullptr)
        return true;
    // Zero means that the caller has no error of its own to add. TsOwner passes 0, so only what
    // the chunk reported is listed; TsWithin passes its own code, which is thrown after the
    // chunk's errors. Both branches leave the context failed, which is why callers can simply
    // return.
    if (p_error != 0)
        ctxt.LegacyThrow(p_error);
    else
        ctxt.SetExecStat(ES_ERROR);
    return false;
}

// Records the parse error at the current script position and returns the error status, so a parse
// method can report and leave in one return statement. Operands already allocated stay in their
// members, and the node's destructor frees them.
Parse_status Fail(TsScriptPoint &sp, Parse_errors p_code)
{
    Tsperror->add(p_code, sp);
    return kParseStatusError;
}
} // namespace

// "the owner of button 1", "owner of button 1", "owner(button 1)".
class TsOwner : public TsFunction
{
public:
    // The node owns the chunk that parse created. The member starts as null, so deleting a node
    // that was never parsed, or whose parse stopped early, is harmless.
    ~TsOwner() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        // The third argument is true here and false in TsSelectedFunction, the one class whose
        // evaluation handles a missing target. This evaluator uses m_object without a null test,
        // so the target must stay mandatory.
        return parsetarget(sp, p_the, true, m_object);
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The added error is 0, so a failure shows only the chunk's own errors. Nothing has been
        // allocated yet, so the early return has nothing to release.
        if (!ResolveObject(ctxt, m_object, 0, t_object, t_part))
            return;
        TsStringRef t_owner = nullptr;
        // The part goes along with the object, so the query knows which instance the chunk named
        // as well as which object.
        TsEngineEvalOwner(ctxt, t_object, t_part, t_owner);
        if (ctxt.HasError())
        {
            // The query hands back a reference that this method owns. On failure it is dropped
            // here; on success it goes to Store and must not be released as well.
            TsValueRelease(t_owner);
            return;
        }
        TsFunctionStringType::Store(t_owner, r_value);
    }

private:
    TsChunk *m_object = nullptr;
};

// "exists(field 1)": whether the object is there, never an error.
class TsExists : public TsFunction
{
public:
    ~TsExists() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        // As in TsOwner, a target must be given, because the query below receives m_object as it
        // is.
        return parsetarget(sp, p_the, true, m_object);
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        bool t_exists = false;
        // The chunk goes to the query unresolved. ResolveObject would be wrong here, since it
        // fails the context for an object that is missing, while this function has to answer
        // false. The "there is a" operator uses the same query for object references.
        TsInterfaceEvalThereIsAnObject(ctxt, m_object, t_exists);
        TsFunctionBooleanType::Store(t_exists, r_value);
    }

private:
    TsChunk *m_object = nullptr;
};

// selectedChunk, selectedLine, selectedLoc and selectedText: of the active
// field, or of the object given.
template <void (*Evaluator)(TsExecContext &, TsStringRef &),
          void (*ObjectEvaluator)(TsExecContext &, TsObject *, TsStringRef &)>
class TsSelectedFunction : public TsFunction
{
public:
    // Deleting is correct for both forms: m_object is null when the script named no object.
    ~TsSelectedFunction() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        // False makes the target optional. "the selectedText" leaves m_object null, while "the
        // selectedText of field 1" fills it, and that pointer alone decides which evaluator runs.
        return parsetarget(sp, p_the, false, m_object);
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_text = nullptr;
        // Without a target the first template argument answers, and no object is resolved. With
        // one, the second argument is called with the resolved object.
        if (m_object == nullptr)
            Evaluator(ctxt, t_text);
        else
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            // All four functions built on this template report the same selectedChunk error code
            // for a bad object, because the code is fixed here and is not a template argument.
            // t_text is still null at this point, so returning leaks nothing.
            if (!ResolveObject(ctxt, m_object, kTsExecErrorSelectedChunkObject, t_object, t_part))
                return;
            ObjectEvaluator(ctxt, t_object, t_text);
        }
        // One check serves both branches, since each evaluator reports failure through the context
        // and not through a return value.
        if (ctxt.HasError())
        {
            TsValueRelease(t_text);
            return;
        }
        // Store takes over the reference, which is why the success path has no release.
        TsFunctionStringType::Store(t_text, r_value);
    }

private:
    TsChunk *m_object = nullptr;
};

// Each of these four classes pairs the query for the current selection with its "Of" twin for a
// given object. The two must belong together, or the same function would answer differently in
// kind with and without a target.
class TsSelectedChunk
    : public TsSelectedFunction<TsInterfaceEvalSelectedChunk, TsInterfaceEvalSelectedChunkOf>
{
};
class TsSelectedLine : public TsSelectedFunction<TsInterfaceEvalSelectedLine, TsInterfaceEvalSelectedLineOf>
{
};
class TsSelectedLoc : public TsSelectedFunction<TsInterfaceEvalSelectedLoc, TsInterfaceEvalSelectedLocOf>
{
};
class TsSelectedText : public TsSelectedFunction<TsInterfaceEvalSelectedText, TsInterfaceEvalSelectedTextOf>
{
};

// "the selectedButton of [bg] family 2 [of card 3]": the hilited button
// of a radio family among the card or background buttons.
class TsSelectedButton : public TsFunction
{
public:
    ~TsSelectedButton() override
    {
        // Both operands are owned. m_object stays null when the optional second "of" is absent.
        delete m_family;
        delete m_object;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The first "of" is required with or without "the", and p_the is not consulted. In "the
        // selectedButton of bg family 2 of card 3" this takes the first "of", the next steps take
        // "bg" and "family", then 2 goes to m_family and "card 3" to m_object.
        if (sp.skip_token(factor_table, kTokenTypeOf) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentNoOf);
        // "background", "bg", "bkgnd"; else "card", "cards", "cd", "cds",
        // which only say what is meant anyway.
        if (sp.skip_token(factor_table, kTokenTypeChunk, kTsObjectTypeBackground) == kParseStatusNormal)
            m_background = true;
        else if (sp.skip_token(factor_table, kTokenTypeChunk, kTsObjectTypeCard) != kParseStatusNormal)
            sp.skip_token(factor_table, kTokenTypeClass, kTsObjectTypeCard);
        // The word "family" is looked up as a property name, since that is how the factor table
        // lists it. It is mandatory, while the layer word before it is not: "of family 2" parses
        // with m_background still false and so means card buttons.
        if (sp.skip_token(factor_table, kTokenTypeProperty, kTsPropertyFamily) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorSelectedButtonFamily);
        if (sp.parseexp(true, false, m_family) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentBadExpression);
        // A second "of" is optional. Without it m_object remains null and evaluation uses the
        // query that takes no object.
        if (sp.skip_token(factor_table, kTokenTypeOf) == kParseStatusNormal)
        {
            m_object = new TsChunk(false);
            if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorSelectedButtonObject);
        }
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        int32_t t_family = 0;
        // The family number is evaluated before the object is resolved, so when both are bad only
        // the family error is reported.
        if (!ctxt.EvalExprAsInt(m_family, kTsExecErrorSelectedButtonFamily, t_family))
            return;
        TsStringRef t_text = nullptr;
        // The layer flag and the family number go to both queries; the object is the only
        // difference between them.
        if (m_object == nullptr)
            TsLegacyEvalSelectedButton(ctxt, m_background, t_family, t_text);
        else
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!ResolveObject(ctxt, m_object, kTsExecErrorSelectedButtonObject, t_object, t_part))
                return;
            TsLegacyEvalSelectedButtonOf(ctxt, m_background, t_family, t_object, t_text);
        }
        // The text is released only if the query produced one before failing. The guard matters
        // because t_text starts as null.
        if (ctxt.HasError())
        {
            if (t_text != nullptr)
                TsValueRelease(t_text);
            return;
        }
        TsFunctionStringType::Store(t_text, r_value);
    }

private:
    TsExpression *m_family = nullptr;
    TsChunk *m_object = nullptr;
    // False stands for card buttons, which is also the meaning when the script names no layer.
    bool m_background = false;
};

// "the textHeightSum of field 1": the height of the object's laid-out text.
class TsTextHeightSum : public TsFunction
{
public:
    ~TsTextHeightSum() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        // The object is mandatory, as this evaluator has no form that works without one.
        return parsetarget(sp, p_the, true, m_object);
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The part is filled in but not used further: the height query takes only the object.
        if (!ResolveObject(ctxt, m_object, kTsExecErrorTextHeightSumObject, t_object, t_part))
            return;
        int32_t t_height = 0;
        TsLegacyEvalTextHeightSum(ctxt, t_object, t_height);
        // The result is a plain integer, so there is no reference to release on the failure path,
        // unlike in the functions that answer text.
        if (ctxt.HasError())
            return;
        TsFunctionIntegerType::Store(t_height, r_value);
    }

private:
    TsChunk *m_object = nullptr;
};

// "value(x)" or "value(x, object)"; "the value of x".
class TsValue : public TsFunction
{
public:
    ~TsValue() override
    {
        // m_object is null for the one-argument form and for the "the" form, so only m_source is
        // sure to exist after a successful parse.
        delete m_source;
        delete m_object;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The "the" form takes exactly one parameter and returns here, so a context object can be
        // given only in the parenthesised form.
        if (p_the)
        {
            if (get1param(sp, m_source, true) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorValue);
            return kParseStatusNormal;
        }
        if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentNoLeftParen);
        if (sp.parseexp(false, false, m_source) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorValue);
        // A closing parenthesis now means that no object was given: "value(x)" ends here with
        // m_object null. Anything else must be the separator before the object.
        if (sp.skip_token(factor_table, kTokenTypeRightParen) == kParseStatusNormal)
            return kParseStatusNormal;
        Char_class t_type;
        if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassSeparator)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        // The chunk is stored in the member before it is parsed, so the destructor frees it even
        // if parsing it fails.
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorValueObject);
        // ")" or "," ends the function; either is consumed.
        if (sp.skip_token(factor_table, kTokenTypeRightParen) == kParseStatusNormal)
            return kParseStatusNormal;
        if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassSeparator)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_text;
        // This evaluates the argument to text, and that text is what the engine query receives.
        // For value("1 + 2") t_text holds the characters 1 + 2, quotes gone, and no sum has been
        // made yet. The text is obtained before the object is resolved, so its error comes first.
        if (!ctxt.EvalExprAsStringRef(m_source, kTsExecErrorValueExpression, t_text.Out()))
            return;
        TsValueRef t_result = nullptr;
        // With no object the query gets only the text; otherwise the resolved object is passed
        // along as the context to evaluate in. t_text is freed automatically on each way out,
        // including the early return below.
        if (m_object == nullptr)
            TsEngineEvalValue(ctxt, t_text, t_result);
        else
        {
            TsObject *t_object = nullptr;
            uint32_t t_part = 0;
            if (!ResolveObject(ctxt, m_object, kTsExecErrorValueObject, t_object, t_part))
                return;
            TsEngineEvalValueWithObject(ctxt, t_text, t_object, t_result);
        }
        if (ctxt.HasError())
        {
            TsValueRelease(t_result);
            return;
        }
        // The answer may be a value of any type, not just text, so it is stored through the
        // any-value type. The reference passes to Store, as in the text functions.
        TsFunctionAnyValueType::Store(t_result, r_value);
    }

private:
    TsExpression *m_source = nullptr;
    TsChunk *m_object = nullptr;
};

// "within(object, point)", "the" or not.
class TsWithin : public TsFunction
{
public:
    ~TsWithin() override
    {
        // Both operands are owned here. If parsing stopped after the object, m_point is still
        // null.
        delete m_object;
        delete m_point;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The parentheses are required in both forms, so p_the plays no part in this parse.
        if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentNoLeftParen);
        m_object = new TsChunk(false);
        if (m_object == nullptr || m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorWithinObject);
        Char_class t_type;
        // A missing comma and an unreadable point give the same error. The conditions run left to
        // right, so t_type is read only after next has set it, and the point is parsed only after
        // a separator.
        if (sp.next(t_type) != kParseStatusNormal || t_type != kCharClassSeparator ||
            sp.parseexp(true, false, m_point) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorWithinPoint);
        if (sp.skip_token(factor_table, kTokenTypeRightParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The object is resolved before the point is evaluated. If both are bad, the object error
        // is the one reported and the point expression is not run.
        if (!ResolveObject(ctxt, m_object, kTsExecErrorWithinObject, t_object, t_part))
            return;
        TsPoint t_point;
        // The point expression is converted here, so text that does not form a point fails with
        // the point error before the query is reached.
        if (!ctxt.EvalExprAsPoint(m_point, kTsExecErrorWithinPoint, t_point))
            return;
        bool t_within = false;
        TsInterfaceEvalWithin(ctxt, t_object, t_point, t_within);
        if (ctxt.HasError())
            return;
        TsFunctionBooleanType::Store(t_within, r_value);
    }

private:
    TsChunk *m_object = nullptr;
    TsExpression *m_point = nullptr;
};

// "intersect(object, object [, threshold])", "the" or not.
class TsIntersect : public TsFunction
{
public:
    ~TsIntersect() override
    {
        // All three operands are owned; m_threshold is null in the two-argument form.
        delete m_first;
        delete m_second;
        delete m_threshold;
    }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentNoLeftParen);
        // Both chunks are created before either is parsed and are held by members, so any failure
        // in the chain below leaves them to the destructor.
        m_first = new TsChunk(false);
        m_second = new TsChunk(false);
        Char_class t_type;
        // The order inside this condition is the grammar: first object, separator, second object.
        // Short-circuit evaluation consumes tokens in that order, so rearranging the terms would
        // change what is accepted.
        if (m_first == nullptr || m_second == nullptr || m_first->parse(sp, false) != kParseStatusNormal ||
            sp.next(t_type) != kParseStatusNormal || t_type != kCharClassSeparator ||
            m_second->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorIntersect);
        // Reads one token ahead to see whether a threshold follows. In "intersect(a, b)" the token
        // is ")", which is put back for the check below; in "intersect(a, b, t)" it is the comma,
        // which is consumed before the threshold is parsed.
        if (sp.next(t_type) == kParseStatusNormal)
        {
            if (t_type == kCharClassSeparator)
            {
                if (sp.parseexp(false, false, m_threshold) != kParseStatusNormal)
                    return Fail(sp, kTsParseErrorIntersect);
            }
            else
                sp.backup();
        }
        if (sp.skip_token(factor_table, kTokenTypeRightParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsObject *t_first = nullptr, *t_second = nullptr;
        uint32_t t_part = 0;
        // Both objects must resolve, and both failures use the same error code. The second is not
        // attempted if the first fails. t_part is shared and overwritten, as neither query takes a
        // part.
        if (!ResolveObject(ctxt, m_first, kTsExecErrorIntersectObject, t_first, t_part) ||
            !ResolveObject(ctxt, m_second, kTsExecErrorIntersectObject, t_second, t_part))
            return;
        bool t_intersect = false;
        // No threshold means a different query, not a default value passed to the same one.
        if (m_threshold == nullptr)
            TsInterfaceEvalIntersect(ctxt, t_first, t_second, t_intersect);
        else
        {
            TsAutoStringRef t_threshold;
            // The threshold is handed over as text; this class does not check its content, so
            // judging it is left to the query.
            if (!ctxt.EvalExprAsStringRef(m_threshold, kTsExecErrorIntersectThresholdText, t_threshold.Out()))
                return;
            TsInterfaceEvalIntersectWithThreshold(ctxt, t_first, t_second, t_threshold, t_intersect);
        }
        if (ctxt.HasError())
            return;
        TsFunctionBooleanType::Store(t_intersect, r_value);
    }

private:
    TsChunk *m_first = nullptr;
    TsChunk *m_second = nullptr;
    TsExpression *m_threshold = nullptr;
};

// "the mouse", "mouse()" (button 0) or "mouse(n)".
class TsMouse : public TsFunction
{
public:
    // Null for "the mouse" and "mouse()", which name no button.
    ~TsMouse() override { delete m_button; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The "the" form returns without reading another token, so it cannot carry a button
        // number; whatever follows in the script is left for the caller.
        if (p_the)
            return kParseStatusNormal;
        if (get0or1param(sp, m_button, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMouse);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        uint32_t t_button = 0;
        // A null m_button yields the default 0, so "the mouse", "mouse()" and "mouse(0)" all ask
        // the same question. A button expression that is not an unsigned integer fails with the
        // button error.
        if (!ctxt.EvalOptionalExprAsUInt(m_button, 0, kTsExecErrorMouseButton, t_button))
            return;
        TsNameRef t_state = nullptr;
        TsInterfaceEvalMouse(ctxt, t_button, t_state);
        if (ctxt.HasError())
        {
            // The state is a name and not a string, but ownership works as in the text functions:
            // release on error, otherwise pass on to Store.
            TsValueRelease(t_state);
            return;
        }
        TsFunctionNameType::Store(t_state, r_value);
    }

private:
    TsExpression *m_button = nullptr;
};

// "the topStack", "the topStack of n", "topStack()" or "topStack(n)".
class TsTopStack : public TsFunction
{
public:
    ~TsTopStack() override { delete m_number; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // p_the is passed through, so one call covers all four forms. The number is optional in
        // each, and m_number stays null when it is absent.
        if (get0or1param(sp, m_number, p_the) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorTopStack);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_name = nullptr;
        // An absent number is kept apart from a given one: "topStack()" uses the plain query,
        // while "topStack(0)" goes to the numbered query with 0.
        if (m_number == nullptr)
            TsInterfaceEvalTopStack(ctxt, t_name);
        else
        {
            uint32_t t_number = 0;
            if (!ctxt.EvalExprAsUInt(m_number, kTsExecErrorTopStackNumber, t_number))
                return;
            TsInterfaceEvalTopStackOf(ctxt, t_number, t_name);
        }
        if (ctxt.HasError())
        {
            TsValueRelease(t_name);
            return;
        }
        TsFunctionStringType::Store(t_name, r_value);
    }

private:
    TsExpression *m_number = nullptr;
};

// screenRect and screenRects: the default syntax.
class TsScreenRect : public TsFunction
{
public:
    // One class serves both names, and the factory chooses the plural when it creates the node.
    // Parsing is inherited, as there are no operands to hold or delete.
    explicit TsScreenRect(bool p_plural) : m_plural(p_plural) {}

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsStringRef t_rect = nullptr;
        // Only the plural flag varies. The other two switches of the query are fixed at false for
        // both function names.
        TsInterfaceEvalScreenRect(ctxt, false, m_plural, false, t_rect);
        if (ctxt.HasError())
        {
            TsValueRelease(t_rect);
            return;
        }
        TsFunctionStringType::Store(t_rect, r_value);
    }

private:
    uint8_t m_plural;
};

// controlAtLoc and controlAtScreenLoc: "the f of p" or "f(p)".
class TsControlAtLoc : public TsUnaryFunction
{
public:
    // Stored as 1 for the screen form and 0 for the other; evaluation tests the low bit to choose
    // the query.
    explicit TsControlAtLoc(bool p_screen) : m_screen(p_screen ? 1 : 0) {}

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The point goes into m_param, which belongs to the base class, so this class neither
        // declares an operand nor deletes one. Exactly one parameter is needed in both the "the"
        // and the parenthesised form.
        if (get1param(sp, m_param, p_the) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorControlAtLoc);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsPoint t_point;
        // The point is evaluated the same way for both functions and passed on unconverted. Which
        // coordinates it is read in depends solely on the query chosen below.
        if (!ctxt.EvalExprAsPoint(m_param, kTsExecErrorControlAtLocPoint, t_point))
            return;
        TsStringRef t_control = nullptr;
        if ((m_screen & 1) != 0)
            TsInterfaceEvalControlAtScreenLoc(ctxt, t_point, t_control);
        else
            TsInterfaceEvalControlAtLoc(ctxt, t_point, t_control);
        if (ctxt.HasError())
        {
            TsValueRelease(t_control);
            return;
        }
        TsFunctionStringType::Store(t_control, r_value);
    }

private:
    uint8_t m_screen;
};

// Each call makes a fresh node, so nodes share no parse state. A new interface function needs its
// own case here as well as a class, because a code without a case yields null even if the class
// exists.
TsExpression *TsFunctionsCreateInterface(uint16_t p_code)
{
    switch (p_code)
    {
    case kTsFunctionOptionKey: return new TsOptionKey;
    case kTsFunctionCapsLockKey: return new TsCapsLockKey;
    case kTsFunctionCommandKey: return new TsCommandKey;
    case kTsFunctionControlKey: return new TsControlKey;
    case kTsFunctionShiftKey: return new TsShiftKey;
    case kTsFunctionKeysDown: return new TsKeysDown;
    case kTsFunctionClickChar: return new TsClickChar;
    case kTsFunctionClickCharChunk: return new TsClickCharChunk;
    case kTsFunctionClickChunk: return new TsClickChunk;
    case kTsFunctionClickField: return new TsClickField;
    case kTsFunctionClickH: return new TsClickH;
    case kTsFunctionClickLine: return new TsClickLine;
    case kTsFunctionClickLoc: return new TsClickLoc;
    case kTsFunctionClickStack: return new TsClickStack;
    case kTsFunctionClickText: return new TsClickText;
    case kTsFunctionClickV: return new TsClickV;
    case kTsFunctionMouseChar: return new TsMouseChar;
    case kTsFunctionMouseCharChunk: return new TsMouseCharChunk;
    case kTsFunctionMouseChunk: return new TsMouseChunk;
    case kTsFunctionMouseClick: return new TsMouseClick;
    case kTsFunctionMouseColor: return new TsMouseColor;
    case kTsFunctionMouseControl: return new TsMouseControl;
    case kTsFunctionMouseH: return new TsMouseH;
    case kTsFunctionMouseLine: return new TsMouseLine;
    case kTsFunctionMouseLoc: return new TsMouseLoc;
    case kTsFunctionMouseStack: return new TsMouseStack;
    case kTsFunctionMouseText: return new TsMouseText;
    case kTsFunctionMouseV: return new TsMouseV;
    case kTsFunctionFlushEvents: return new TsFlushEvents;
    case kTsFunctionColorNames: return new TsColorNames;
    case kTsFunctionFocusedObject: return new TsFocusedObject;
    case kTsFunctionFoundChunk: return new TsFoundChunk;
    case kTsFunctionFoundField: return new TsFoundField;
    case kTsFunctionFoundLine: return new TsFoundLine;
    case kTsFunctionFoundLoc: return new TsFoundLoc;
    case kTsFunctionFoundText: return new TsFoundText;
    case kTsFunctionMainStacks: return new TsMainStacks;
    case kTsFunctionMovingControls: return new TsMovingControls;
    case kTsFunctionWaitDepth: return new TsWaitDepth;
    case kTsFunctionOpenStacks: return new TsOpenStacks;
    case kTsFunctionScreenColors: return new TsScreenColors;
    case kTsFunctionScreenDepth: return new TsScreenDepth;
    case kTsFunctionScreenLoc: return new TsScreenLoc;
    case kTsFunctionScreenName: return new TsScreenName;
    case kTsFunctionSelectedField: return new TsSelectedField;
    case kTsFunctionSelectedObject: return new TsSelectedObject;
    case kTsFunctionSelectedImage: return new TsSelectedImage;
    case kTsFunctionStacks: return new TsStacks;
    case kTsFunctionGlobalLoc: return new TsGlobalLoc;
    case kTsFunctionLocalLoc: return new TsLocalLoc;
    case kTsFunctionOwner: return new TsOwner;
    case kTsFunctionExists: return new TsExists;
    case kTsFunctionSelectedButton: return new TsSelectedButton;
    case kTsFunctionTextHeightSum: return new TsTextHeightSum;
    case kTsFunctionSelectedChunk: return new TsSelectedChunk;
    case kTsFunctionSelectedLine: return new TsSelectedLine;
    case kTsFunctionSelectedLoc: return new TsSelectedLoc;
    case kTsFunctionSelectedText: return new TsSelectedText;
    case kTsFunctionValue: return new TsValue;
    case kTsFunctionWithin: return new TsWithin;
    case kTsFunctionIntersect: return new TsIntersect;
    case kTsFunctionMouse: return new TsMouse;
    case kTsFunctionTopStack: return new TsTopStack;
    // The singular and plural codes share one class and differ only in this argument; the two
    // controlAtLoc codes below are built the same way.
    case kTsFunctionScreenRect: return new TsScreenRect(false);
    case kTsFunctionScreenRects: return new TsScreenRect(true);
    case kTsFunctionControlAtLoc: return new TsControlAtLoc(false);
    case kTsFunctionControlAtScreenLoc: return new TsControlAtLoc(true);
    // An unknown code is not an error here. Null only says that this family does not build it.
    default: return nullptr;
    }
}
