// The "is" and "there is" operators: their parse picks the form of the test
// from the words after the operator; evaluation calls one exec-layer test.

#include "functions/is_there.h"

#include "functions/chunk.h"
#include "exec/exec_pasteboard.h"
#include "interface/exec_interface_queries.h"

#include "foundation/foundation-array.h"
#include "script/chunk_terms.h"
#include "script/error_codes.h"
#include "script/function_codes.h"
#include "script/keyword_codes.h"
#include "script/operator_codes.h"
#include "script/property_codes.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/errors.h"
#include "script/expression_parser.h"
#include "script/varref.h"

#include "exec/exec_arrays.h"
#include "exec/exec_datetime.h"
#include "exec/exec_files.h"
#include "exec/exec_graphics.h"
#include "exec/exec_logic.h"
#include "exec/exec_math.h"
#include "exec/exec_strings.h"

#include <typeinfo>

// [SECTION] is

TsIs::TsIs() : m_form(kTsIsFormIs), m_validation(kTsValidationNone), m_chunk_type(0)
{
    // Starting rank for plain equality. The "is in" form replaces it during parse, so the rank is
    // final only after parse has returned.
    m_rank = kFactorRankEquality;
}

TsIs::~TsIs()
{
    // These are the references that keepfixed retained. They are null unless an operand turned out
    // to be a fixed text, and each is released once, with the node.
    TsValueRelease(m_fixed_left);
    TsValueRelease(m_fixed_right);
}

// Gives an operand's value without evaluating it, or null when that is not possible and the caller
// must evaluate. The result is borrowed from the cache or from the variable, so the caller must
// not release it.
TsValueRef TsIs::peekoperand(TsExecContext &ctxt, TsExpression *p_operand, TsValueRef p_fixed)
{
    if (p_fixed != nullptr)
        return p_fixed;
    // Only a variable reference can be read in place. This test also guards the static_cast below,
    // which would be invalid for any other kind of expression.
    if (p_operand->getnumberform() != kTsExpressionNumberFormVarref)
        return nullptr;
    TsVariable *t_variable = static_cast<TsVarref *>(p_operand)->plainvar(ctxt);
    return t_variable != nullptr ? t_variable->peekvalueref() : nullptr;
}

// Decides after the first full evaluation whether an operand's value can be reused by peekoperand
// in later ones. It marks the check as done even when nothing is kept, so the type tests are not
// repeated on each evaluation.
void TsIs::keepfixed(TsExpression *p_operand, TsValueRef p_value, TsValueRef &x_fixed, bool &x_checked)
{
    x_checked = true;
    // Exactly these two classes: their evaluation gives their one value.
    if (typeid(*p_operand) != typeid(TsConstant) && typeid(*p_operand) != typeid(TsLiteral))
        return;
    TsValueTypeCode t_code = TsValueGetTypeCode(p_value);
    // Keeps only immutable strings and names. A mutable string could change after being cached,
    // and other types, such as numbers, are left to be evaluated each time. The retain gives the
    // node its own reference, which its destructor releases.
    if (t_code == kTsValueTypeCodeString ? !TsStringIsMutable(static_cast<TsStringRef>(p_value)) : t_code == kTsValueTypeCodeName)
        x_fixed = TsValueRetain(p_value);
}

// The form after "not" when [p_negated], else [p_form].
static TsIsForm TsIsPickForm(bool p_negated, TsIsForm p_form, TsIsForm p_negated_form)
{
    return p_negated ? p_negated_form : p_form;
}

// True when the current token is an identifier that [p_table] lists.
static bool TsIsLookupIdentifier(TsScriptPoint &sp, Char_class p_type, Script_point p_table, const LT *&r_row)
{
    return p_type == kCharClassIdentifier && sp.lookup(p_table, r_row) == kParseStatusNormal;
}

// Reads the words after "is" and settles the form. A normal status means that a right operand
// still has to be parsed; kParseStatusOperandConsumed means that the phrase is complete and the
// operator has just one operand, as in "x is a number".
Parse_status TsIs::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    // "not" comes first in each phrase, so it is taken once here and each later choice picks
    // between a positive and a negative form.
    bool t_negated = sp.skip_token(factor_table, kTokenTypeUnaryOperator, kTsOperatorNot) == kParseStatusNormal;
    if (t_negated)
        m_form = kTsIsFormIsNot;

    Char_class t_type;
    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorIsNothing, sp);
        return kParseStatusError;
    }
    // A number, quoted text or parenthesis cannot start a special phrase, so it is put back as the
    // beginning of the right operand: "x is 5" is plain equality.
    if (t_type != kCharClassIdentifier)
    {
        sp.backup();
        return kParseStatusNormal;
    }

    const LT *t_row;
    // The factor table is tried before the validation words. A word found there other than
    // "within" or "in" belongs to the operand, as "the" does in "x is the width of y", and is put
    // back.
    if (sp.lookup(factor_table, t_row) == kParseStatusNormal)
    {
        if (t_row->type == kTokenTypeFunction && t_row->code == kTsFunctionWithin)
            m_form = TsIsPickForm(t_negated, kTsIsFormWithin, kTsIsFormNotWithin);
        else if (t_row->type == kTokenTypeIn)
        {
            // "is in" binds with the rank of a comparison instead of that of equality, so the
            // constructor's value is replaced.
            m_rank = kFactorRankComparison;
            m_form = TsIsPickForm(t_negated, kTsIsFormIn, kTsIsFormNotIn);
        }
        else
            sp.backup();
        return kParseStatusNormal;
    }

    // A word in neither table, such as a variable name, also starts the operand, which makes "x is
    // y" an equality test.
    if (sp.lookup(validation_table, t_row) != kParseStatusNormal)
    {
        sp.backup();
        return kParseStatusNormal;
    }

    if (t_row->code == kTsValidationWordAmong)
    {
        // "the" is optional, so "is among lines of x" and "is among the lines of x" parse alike.
        sp.skip_token(factor_table, kTokenTypeThe);
        if (sp.next(t_type) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorIsNoWord, sp);
            return kParseStatusError;
        }
        if (sp.lookup(factor_table, t_row) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorIsNoChunk, sp);
            return kParseStatusError;
        }
        bool t_keys = false;
        if (t_row->type == kTokenTypeClass)
        {
            m_chunk_type = t_row->code;
            // For characters, being among them is the same as being contained in the text, so "b"
            // is among the chars of "abc" becomes "b" is in "abc". The rank keeps its equality
            // value here, unlike in the written "is in" form.
            if (m_chunk_type == kChunkTermCharacter)
                m_form = TsIsPickForm(t_negated, kTsIsFormIn, kTsIsFormNotIn);
            else
                m_form = TsIsPickForm(t_negated, kTsIsFormAmong, kTsIsFormNotAmong);
        }
        else if (t_row->type == kTokenTypeFunction && t_row->code == kTsFunctionKeys)
        {
            // "keys" is listed as a function, not as a chunk class, so it needs its own branch.
            // The flag allows the clipboard and drag phrases below.
            t_keys = true;
            m_chunk_type = kChunkTermKeys;
            m_form = TsIsPickForm(t_negated, kTsIsFormAmong, kTsIsFormNotAmong);
        }
        else
        {
            Tsperror->add(kTsParseErrorIsNoChunk, sp);
            return kParseStatusError;
        }
        sp.skip_token(factor_table, kTokenTypeOf);

        if (t_keys && sp.skip_token(factor_table, kTokenTypeThe) == kParseStatusNormal)
        {
            // "the dragData" and "the clipboardData" complete the phrase; any
            // other word starts the right operand, "the" included.
            if (sp.next(t_type) == kParseStatusNormal && sp.lookup(factor_table, t_row) == kParseStatusNormal &&
                t_row->type == kTokenTypeProperty &&
                (t_row->code == kTsPropertyDragData || t_row->code == kTsPropertyClipboardData))
            {
                if (t_row->code == kTsPropertyDragData)
                    m_form = TsIsPickForm(t_negated, kTsIsFormAmongDragData, kTsIsFormNotAmongDragData);
                else
                    m_form = TsIsPickForm(t_negated, kTsIsFormAmongClipboardData, kTsIsFormNotAmongClipboardData);
                // The property word was the whole right side, so no operand remains to be parsed.
                // Evaluation then finds the key in m_right.
                return kParseStatusOperandConsumed;
            }
            // Two tokens were read while looking ahead: "the" and the word after it. Both go back,
            // so in "among the keys of the tList of me" the operand again begins with "the".
            sp.backup();
            sp.backup();
        }
        return kParseStatusNormal;
    }

    if (t_row->code == kTsValidationWordA)
    {
        // "a" or "an": a type word must follow.
        if (sp.next(t_type) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorIsNoWord, sp);
            return kParseStatusError;
        }
        // Accepts only the type words, which lie between color and ascii in the code order. Words
        // outside that range, such as "among", are listed in the same table but name no type.
        if (!TsIsLookupIdentifier(sp, t_type, validation_table, t_row) || t_row->code < kTsValidationColor ||
            t_row->code > kTsValidationAscii)
        {
            Tsperror->add(kTsParseErrorIsNoValidation, sp);
            return kParseStatusError;
        }
        // The table code is used directly as the enum value, so the two numberings must stay in
        // step. The form remains "is" or "is not" and later chooses the positive or negative test.
        m_validation = static_cast<TsValidationType>(t_row->code);
        // "ascii" is only half of its phrase: "is an ascii string" is accepted, "is an ascii"
        // alone is an error.
        if (m_validation == kTsValidationAscii &&
            sp.skip_token(sugar_table, kTokenTypeNone, kTsSugarWordString) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorIsNoValidation, sp);
            return kParseStatusError;
        }
        // "x is a number" has no right operand to parse; the value to test arrives in m_right.
        return kParseStatusOperandConsumed;
    }

    // Reached when the word is a validation word but neither "a" nor "among", so it cannot follow
    // "is" directly.
    Tsperror->add(kTsParseErrorIsNoWord, sp);
    return kParseStatusError;
}

typedef void (*TsValueTest)(TsExecContext &, TsValueRef, bool &);

// The positive and negative exec tests of one validation type; null for a
// code that names no type.
static void TsIsGetTypeTests(TsValidationType p_type, TsValueTest &r_positive, TsValueTest &r_negative)
{
    // Both start as null, so a type without a case is reported to the caller as a pair of nulls.
    r_positive = r_negative = nullptr;
    switch (p_type)
    {
    case kTsValidationDate:
        r_positive = TsDateTimeEvalIsADate;
        r_negative = TsDateTimeEvalIsNotADate;
        break;
    case kTsValidationInteger:
        r_positive = TsMathEvalIsAnInteger;
        r_negative = TsMathEvalIsNotAnInteger;
        break;
    case kTsValidationBoolean:
        r_positive = TsLogicEvalIsABoolean;
        r_negative = TsLogicEvalIsNotABoolean;
        break;
    case kTsValidationNumber:
        r_positive = TsMathEvalIsANumber;
        r_negative = TsMathEvalIsNotANumber;
        break;
    case kTsValidationColor:
        r_positive = TsGraphicsEvalIsAColor;
        r_negative = TsGraphicsEvalIsNotAColor;
        break;
    case kTsValidationPoint:
        r_positive = TsGraphicsEvalIsAPoint;
        r_negative = TsGraphicsEvalIsNotAPoint;
        break;
    case kTsValidationRect:
        r_positive = TsGraphicsEvalIsARectangle;
        r_negative = TsGraphicsEvalIsNotARectangle;
        break;
    case kTsValidationArray:
        r_positive = TsArraysEvalIsAnArray;
        r_negative = TsArraysEvalIsNotAnArray;
        break;
    case kTsValidationAscii:
        r_positive = TsStringsEvalIsAscii;
        r_negative = TsStringsEvalIsNotAscii;
        break;
    default:
        break;
    }
}

// Answers "is among" for bytes, keys and the text chunks, each with its own operand types. On
// failure it returns with the error set on the context, and eval_ctxt checks that before using the
// result.
void TsIs::evalamong(TsExecContext &ctxt, bool &r_result)
{
    bool t_positive = m_form == kTsIsFormAmong;
    if (m_chunk_type == kChunkTermByte)
    {
        // Bytes are compared as binary data, so neither operand is converted to text in this
        // branch.
        TsAutoValueRef<__TsData> t_left, t_right;
        if (!ctxt.EvalExprAsDataRef(m_left, kTsExecErrorIsLeft, t_left.Out()) ||
            !ctxt.EvalExprAsDataRef(m_right, kTsExecErrorIsRight, t_right.Out()))
            return;
        if (t_positive)
            TsStringsEvalIsAmongTheBytesOf(ctxt, t_left.Get(), t_right.Get(), r_result);
        else
            TsStringsEvalIsNotAmongTheBytesOf(ctxt, t_left.Get(), t_right.Get(), r_result);
        return;
    }
    if (m_chunk_type == kChunkTermKeys)
    {
        TsAutoNameRef t_key;
        // Unlike the array, the key must evaluate: failing here is an error, while a right operand
        // that is no array is tolerated.
        if (!ctxt.EvalExprAsNameRef(m_left, kTsExecErrorIsLeft, t_key.Out()))
            return;
        // A container that is no array holds no keys: not an error.
        TsAutoValueRef<__TsArray> t_array;
        (void)ctxt.TryToEvalExprAsArrayRef(m_right, kTsExecErrorIsRight, t_array.Out());
        if (t_positive)
            TsArraysEvalIsAmongTheKeysOf(ctxt, t_key.Get(), t_array.Get(), r_result);
        else
            TsArraysEvalIsNotAmongTheKeysOf(ctxt, t_key.Get(), t_array.Get(), r_result);
        return;
    }

    // Lines (and menu items), paragraphs, sentences, items, truewords, words
    // (and segments), tokens, code points and code units; characters were
    // taken as "is in" when parsed.
    if (m_chunk_type < kTsStringsChunkLine || m_chunk_type > kTsStringsChunkCodeunit || m_chunk_type == kChunkTermCharacter)
    {
        ctxt.LegacyThrow(kTsExecErrorIsRight);
        return;
    }
    TsAutoStringRef t_left, t_right;
    if (!ctxt.EvalExprAsStringRef(m_left, kTsExecErrorIsLeft, t_left.Out()) ||
        !ctxt.EvalExprAsStringRef(m_right, kTsExecErrorIsRight, t_right.Out()))
        return;
    TsStringsEvalIsAmongTheChunksOf(ctxt, TsStringsChunkType(m_chunk_type), t_left, t_right, r_result);
    // The text chunks have a single positive query, so the negative form is made by inverting. If
    // the query failed, the inverted value does not matter, because the caller checks the context
    // first.
    if (!t_positive)
        r_result = !r_result;
}

void TsIs::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    bool t_result = false;
    // Validation comes before the form, because "is a number" keeps the same form value as plain
    // equality. Testing the form first would compare operands instead of checking a type.
    if (m_validation != kTsValidationNone)
    {
        TsAutoValue t_value;
        // The tested value sits in the right slot, since the phrase took the place of a right
        // operand. The error code still speaks of the left side, where the script wrote the value.
        if (!ctxt.EvalExprAsValueRef(m_right, kTsExecErrorIsLeft, t_value.Out()))
            return;
        TsValueTest t_positive, t_negative;
        TsIsGetTypeTests(m_validation, t_positive, t_negative);
        if (t_positive == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorIsLeft);
            return;
        }
        (m_form == kTsIsFormIs ? t_positive : t_negative)(ctxt, t_value.Get(), t_result);
    }
    else
    {
        switch (m_form)
        {
        case kTsIsFormIs:
        case kTsIsFormIsNot:
        {
            // Operands that read without an effect (a plain variable, a
            // constant, a quoted text) compare as they are, borrowed: the
            // values are the ones evaluating them would give.
            TsValueRef t_left_peek = peekoperand(ctxt, m_left, m_fixed_left);
            // The right side is peeked only if the left one worked, as both are needed to skip
            // evaluation. "x is y" with two plain variables can take this path at once; "x is
            // empty" needs one full evaluation first, so that the constant can be kept.
            TsValueRef t_right_peek = t_left_peek != nullptr ? peekoperand(ctxt, m_right, m_fixed_right) : nullptr;
            // Any doubt, including an error raised while peeking, leads to the ordinary evaluation
            // below, so the shortcut never has to report a failure itself.
            if (t_right_peek != nullptr && !ctxt.HasError() && TsScriptStackHasRoom())
            {
                // A text against the empty text: equal exactly when it is
                // empty too, as the Logic module answers.
                if (TsValueGetTypeCode(t_left_peek) == kTsValueTypeCodeString &&
                    TsValueGetTypeCode(t_right_peek) == kTsValueTypeCodeString && TsStringIsEmpty(static_cast<TsStringRef>(t_right_peek)))
                {
                    // Comparing two booleans covers both forms. An empty left side gives true for
                    // "is" and false for "is not"; a left side of "abc" gives false == true, so
                    // false, for "is" and false == false, so true, for "is not".
                    t_result = TsStringIsEmpty(static_cast<TsStringRef>(t_left_peek)) == (m_form == kTsIsFormIs);
                    break;
                }
                if (m_form == kTsIsFormIs)
                    TsLogicEvalIsEqualTo(ctxt, t_left_peek, t_right_peek, t_result);
                else
                    TsLogicEvalIsNotEqualTo(ctxt, t_left_peek, t_right_peek, t_result);
                break;
            }
            TsAutoValue t_left, t_right;
            if (!ctxt.EvalExprAsValueRef(m_left, kTsExecErrorCompareLeft, t_left.Out()) ||
                !ctxt.EvalExprAsValueRef(m_right, kTsExecErrorCompareRight, t_right.Out()))
                return;
            // The flag is tested once, outside both calls. The first call already sets it, so a
            // test inside keepfixed would stop the right operand from ever being considered.
            if (!m_fixed_checked)
            {
                keepfixed(m_left, t_left.Get(), m_fixed_left, m_fixed_checked);
                keepfixed(m_right, t_right.Get(), m_fixed_right, m_fixed_checked);
            }
            if (m_form == kTsIsFormIs)
                TsLogicEvalIsEqualTo(ctxt, t_left.Get(), t_right.Get(), t_result);
            else
                TsLogicEvalIsNotEqualTo(ctxt, t_left.Get(), t_right.Get(), t_result);
            break;
        }
        case kTsIsFormAmong:
        case kTsIsFormNotAmong:
            evalamong(ctxt, t_result);
            break;
        case kTsIsFormIn:
        case kTsIsFormNotIn:
        {
            TsAutoStringRef t_left, t_right;
            if (!ctxt.EvalExprAsStringRef(m_left, kTsExecErrorIsLeft, t_left.Out()) ||
                !ctxt.EvalExprAsStringRef(m_right, kTsExecErrorIsRight, t_right.Out()))
                return;
            // The container goes first, so the operands are swapped: "b" is in "abc" asks whether
            // "abc" contains "b".
            if (m_form == kTsIsFormIn)
                TsStringsEvalContains(ctxt, t_right.Get(), t_left.Get(), t_result);
            else
                TsStringsEvalDoesNotContain(ctxt, t_right.Get(), t_left.Get(), t_result);
            break;
        }
        case kTsIsFormWithin:
        case kTsIsFormNotWithin:
        {
            TsPoint t_point;
            TsRectangle t_rectangle;
            // The left side must read as a point and the right as a rectangle; each failure has
            // its own error, and the rectangle is not evaluated if the point fails.
            if (!ctxt.EvalExprAsPoint(m_left, kTsExecErrorIsLeft, t_point) ||
                !ctxt.EvalExprAsRectangle(m_right, kTsExecErrorIsRight, t_rectangle))
                return;
            if (m_form == kTsIsFormWithin)
                TsGraphicsEvalIsWithin(ctxt, t_point, t_rectangle, t_result);
            else
                TsGraphicsEvalIsNotWithin(ctxt, t_point, t_rectangle, t_result);
            break;
        }
        case kTsIsFormAmongClipboardData:
        case kTsIsFormNotAmongClipboardData:
        case kTsIsFormAmongDragData:
        case kTsIsFormNotAmongDragData:
        {
            // The phrase consumed the right side: its one operand is the key.
            TsAutoNameRef t_key;
            if (!ctxt.EvalExprAsNameRef(m_right, kTsExecErrorIsLeft, t_key.Out()))
                return;
            if (m_form == kTsIsFormAmongClipboardData)
                TsPasteboardEvalIsAmongTheKeysOfTheClipboardData(ctxt, t_key.Get(), t_result);
            else if (m_form == kTsIsFormNotAmongClipboardData)
                TsPasteboardEvalIsNotAmongTheKeysOfTheClipboardData(ctxt, t_key.Get(), t_result);
            else if (m_form == kTsIsFormAmongDragData)
                TsPasteboardEvalIsAmongTheKeysOfTheDragData(ctxt, t_key.Get(), t_result);
            else
                TsPasteboardEvalIsNotAmongTheKeysOfTheDragData(ctxt, t_key.Get(), t_result);
            break;
        }
        default:
            ctxt.LegacyThrow(kTsExecErrorIsLeft);
            return;
        }
    }
    if (ctxt.HasError())
        return;
    // Written only after the error check, so a failed test leaves the caller's value untouched.
    r_value.bool_value = t_result;
    r_value.type = kTsExecValueTypeBool;
}

// [SECTION] there

TsThere::TsThere() : m_form(kTsIsFormIs), m_kind(kTsThereKindNone), m_object(nullptr)
{
    // "there" has no left operand: its phrase starts with the operator itself, and evaluation
    // reads only m_object or m_right.
    m_rank = kFactorRankUnary;
}

TsThere::~TsThere()
{
    delete m_object;
}

// Accepts "there is [not] [a] kind name" and "there is [not] [a] object". The first form sets
// m_kind and m_right, the second sets m_object, and evaluation tells them apart by m_object alone.
Parse_status TsThere::parse(TsScriptPoint &sp, bool p_the)
{
    initpoint(sp);
    if (sp.skip_token(factor_table, kTokenTypeBinaryOperator, kTsOperatorIs) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorThereNoIs, sp);
        return kParseStatusError;
    }
    if (sp.skip_token(factor_table, kTokenTypeUnaryOperator, kTsOperatorNot) == kParseStatusNormal)
        m_form = kTsIsFormIsNot;
    Char_class t_type;
    if (sp.next(t_type) == kParseStatusNormal)
    {
        const LT *t_row;
        // The article is optional. Any other word is put back, to be read again below as a kind
        // word or as the start of an object reference.
        if (!(t_type == kCharClassIdentifier && sp.lookup(validation_table, t_row) == kParseStatusNormal && t_row->code == kTsValidationWordA))
            sp.backup();
    }
    else
    {
        Tsperror->add(kTsParseErrorThereNoObject, sp);
        return kParseStatusError;
    }

    if (sp.next(t_type) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorThereNoObject, sp);
        return kParseStatusError;
    }
    const LT *t_row;
    if (t_type == kCharClassIdentifier && sp.lookup(there_table, t_row) == kParseStatusNormal)
    {
        // The kind is the table's code cast to the enum, so the codes in that table must match
        // TsThereKind.
        m_kind = static_cast<TsThereKind>(t_row->code);
        if (sp.parseexp(true, false, m_right) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorThereNoExpression, sp);
            return kParseStatusError;
        }
        return kParseStatusOperandConsumed;
    }

    // Anything else is an object reference: "there is a card 2".
    sp.backup();
    TsChunk *t_chunk = new TsChunk(false);
    // Stored in the member before it is parsed, so the destructor frees it if the parse fails.
    m_object = t_chunk;
    if (t_chunk == nullptr || t_chunk->parse(sp, false) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorThereNoObject, sp);
        return kParseStatusError;
    }
    // The operator is complete: an empty operand, never evaluated, stands
    // in its right slot.
    m_right = new TsExpression();
    if (m_right == nullptr)
        return kParseStatusError;
    return kParseStatusOperandConsumed;
}

void TsThere::eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value)
{
    if (m_object != nullptr)
    {
        // The reference is resolved with its errors suppressed: a missing
        // object is only an answer.
        bool t_exists = false;
        TsInterfaceEvalThereIsAnObject(ctxt, m_object, t_exists);
        if (ctxt.HasError())
            return;
        // The object query has only a positive form, so "there is not" is made by inverting the
        // answer. The file and process tests below have separate negative functions instead.
        r_value.bool_value = m_form == kTsIsFormIs ? t_exists : !t_exists;
        r_value.type = kTsExecValueTypeBool;
        return;
    }
    TsAutoStringRef t_name;
    // For the named kinds m_right holds the expression for the name. It is not reached for an
    // object reference, whose m_right is only a placeholder.
    if (!ctxt.EvalExprAsStringRef(m_right, kTsExecErrorThereIsName, t_name.Out()))
        return;
    bool t_positive = m_form == kTsIsFormIs;
    bool t_result = false;
    switch (m_kind)
    {
    case kTsThereKindFile:
        (t_positive ? TsFilesEvalThereIsAFile : TsFilesEvalThereIsNotAFile)(ctxt, t_name.Get(), t_result);
        break;
    case kTsThereKindProcess:
        (t_positive ? TsFilesEvalThereIsAProcess : TsFilesEvalThereIsNotAProcess)(ctxt, t_name.Get(), t_result);
        break;
    default:
        // Folders, directories and URLs all test for a folder.
        (t_positive ? TsFilesEvalThereIsAFolder : TsFilesEvalThereIsNotAFolder)(ctxt, t_name.Get(), t_result);
        break;
    }
    if (ctxt.HasError())
        return;
    r_value.bool_value = t_result;
    r_value.type = kTsExecValueTypeBool;
}
