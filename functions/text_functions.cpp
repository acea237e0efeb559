// The text functions over the Strings module: format, matchText and
// matchChunk (parameter lists read in escape mode, results stored into the
// containers the list names), replaceText, the offset family, textEncode,
// textDecode, normalizeText and codepointProperty; and the font functions
// over the Text module.

#include "functions/functions_internal.h"

#include "exec/exec_filters.h"
#include "exec/exec_strings.h"
#include "exec/exec_text.h"
#include "functions/chunk.h"
#include "functions/function.h"
#include "script/chunk_terms.h"
#include "script/function_codes.h"
#include "functions/function_templates.h"
#include "script/errors.h"
#include "script/parameter.h"
#include "script/tokenizer.h"

// [SECTION] Shared pieces

namespace
{
// Owns up to three operand expressions.
class TsTextFunction : public TsFunction
{
public:
    // Runs after a failed parse too, so a parse that stops halfway needs no cleanup for operands
    // already put in these members. Subclasses must not delete them again.
    ~TsTextFunction() override
    {
        delete m_first;
        delete m_second;
        delete m_third;
    }

protected:
    // Null means that the operand was not given. Subclasses rely on this for optional operands,
    // and deleting a null pointer does nothing.
    TsExpression *m_first = nullptr;
    TsExpression *m_second = nullptr;
    TsExpression *m_third = nullptr;
};

// A parameter list read with backslash escapes kept in its literals; fewer
// than [p_minimum] parameters is [p_error] at the function.
Parse_status TsTextParseEscapedList(TsExpression &p_function, TsScriptPoint &sp, TsParameter *&r_params,
                                    uindex_t p_minimum, Parse_errors p_error, uint16_t p_line, uint16_t p_column,
                                    Parse_status (TsExpression::*p_reader)(TsScriptPoint &, TsParameter *&))
{
    // The escape mode belongs to the script point, which the rest of the script goes on using. It
    // is saved here and put back before the status is looked at, so a failed read restores it as
    // well.
    bool t_escapes = sp.getescapes();
    sp.setescapes(true);
    Parse_status t_status = (p_function.*p_reader)(sp, r_params);
    sp.setescapes(t_escapes);
    uindex_t t_count = 0;
    // Counts whatever the reader left in r_params, even after a failure. The list is not freed
    // here: it stays with the caller, whose destructor deletes it.
    for (TsParameter *t_param = r_params; t_param != nullptr; t_param = t_param->getnext())
        t_count++;
    if (t_status != kParseStatusNormal || t_count < p_minimum)
    {
        // The error is placed at the line and column passed in, which the callers take from their
        // own m_line and m_column after initpoint, and not at the place the script point has
        // reached.
        Tsperror->add(p_error, p_line, p_column);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

void TsTextDeleteParams(TsParameter *p_params)
{
    while (p_params != nullptr)
    {
        // The link is read before the delete, because the parameter that holds it is gone
        // afterwards. A null list is accepted and does nothing.
        TsParameter *t_next = p_params->getnext();
        delete p_params;
        p_params = t_next;
    }
}

// Evaluates one parameter and converts it to a string. On failure it has already thrown p_error,
// so callers just return.
bool TsTextEvalParamString(TsExecContext &ctxt, TsParameter *p_param, Exec_errors p_error, TsStringRef &r_string)
{
    TsValueRef t_value = nullptr;
    bool t_success = p_param->eval(ctxt, t_value) && ctxt.ConvertToString(t_value, r_string);
    // The evaluated value is released whether or not the conversion worked. The null test covers
    // an evaluation that failed before giving a value.
    if (t_value != nullptr)
        TsValueRelease(t_value);
    if (!t_success)
        ctxt.LegacyThrow(p_error);
    return t_success;
}
} // namespace

// [SECTION] format, matchText, matchChunk

class TsFormat : public TsFunction
{
public:
    // The parameter list is a linked chain owned by its head, so it needs the helper and not a
    // single delete.
    ~TsFormat() override { TsTextDeleteParams(m_params); }
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // At least one parameter, the format itself, is required. That is what lets eval_ctxt use
        // m_params without a null test.
        return TsTextParseEscapedList(*this, sp, m_params, 1, kTsParseErrorFormat, m_line, m_column,
                                      &TsExpression::getparams);
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_format;
        if (!TsTextEvalParamString(ctxt, m_params, kTsExecErrorFormatArgument, t_format.Out()))
            return;
        // The arguments are counted first so that the array can be made in one step. The format is
        // not counted: a list of four parameters gives t_count 3.
        uindex_t t_count = 0;
        for (TsParameter *t_param = m_params->getnext(); t_param != nullptr; t_param = t_param->getnext())
            t_count++;
        TsValueRef *t_values = nullptr;
        if (!TsMemoryNewArray(t_count, t_values))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // Counts the values evaluated so far, and is both the next index to fill and the limit for
        // the release loop.
        uindex_t t_made = 0;
        for (TsParameter *t_param = m_params->getnext(); t_param != nullptr; t_param = t_param->getnext(), t_made++)
            if (!t_param->eval(ctxt, t_values[t_made]))
            {
                // The break skips the loop's increment, so the failed entry is not counted. If the
                // second of three arguments fails, t_made is 1 and just t_values[0] is released
                // below.
                ctxt.LegacyThrow(kTsExecErrorFormatArgument);
                break;
            }
        TsStringRef t_result = nullptr;
        // A failed argument has left an error in the context, so formatting is skipped, but
        // control still runs on through the cleanup of the values and the array.
        if (!ctxt.HasError())
            TsStringsEvalFormat(ctxt, t_format, t_values, t_count, t_result);
        // Must come after the format call, which reads these values, and before the array that
        // holds them is deleted.
        for (uindex_t i = 0; i < t_made; i++)
            TsValueRelease(t_values[i]);
        TsMemoryDeleteArray(t_values);
        if (ctxt.HasError() || t_result == nullptr)
            return;
        // The reference in t_result passes to r_value, so it is not released here.
        r_value.stringref_value = t_result;
        r_value.type = kTsExecValueTypeStringRef;
    }

private:
    TsParameter *m_params = nullptr;
};

// matchText and matchChunk differ in the evaluator called. Parsing, the storing of the captured
// strings and the boolean answer are shared.
class TsMatch : public TsFunction
{
public:
    explicit TsMatch(bool p_chunk) : m_chunk(p_chunk) {}
    ~TsMatch() override { TsTextDeleteParams(m_params); }
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The minimum of two guarantees a text and a pattern, so eval_ctxt can follow
        // m_params->getnext() without a test. The variables after them are optional.
        return TsTextParseEscapedList(*this, sp, m_params, 2, kTsParseErrorMatch, m_line, m_column,
                                      &TsExpression::getparams);
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_text, t_pattern;
        if (!TsTextEvalParamString(ctxt, m_params, kTsExecErrorMatchText, t_text.Out()) ||
            !TsTextEvalParamString(ctxt, m_params->getnext(), kTsExecErrorMatchPattern, t_pattern.Out()))
            return;
        // The third parameter starts the list of variables, and is null when there are none. A
        // call with a text, a pattern, tFirst and tSecond gives t_count 2.
        TsParameter *t_variables = m_params->getnext()->getnext();
        uindex_t t_count = 0;
        for (TsParameter *t_param = t_variables; t_param != nullptr; t_param = t_param->getnext())
            t_count++;
        // One slot for each variable, in the same order. The evaluator writes strings to the slots
        // and never sees the variables themselves.
        TsStringRef *t_slots = nullptr;
        if (!TsMemoryNewArray(t_count, t_slots))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        bool t_match = false;
        if (m_chunk)
            TsStringsEvalMatchChunk(ctxt, t_text, t_pattern, t_slots, t_count, t_match);
        else
            TsStringsEvalMatchText(ctxt, t_text, t_pattern, t_slots, t_count, t_match);
        bool t_filled = !ctxt.HasError();
        if (t_filled)
        {
            // Storing does not depend on t_match: without a match the variables still receive what
            // the evaluator left in the slots.
            TsParameter *t_param = t_variables;
            for (uindex_t i = 0; i < t_count; i++, t_param = t_param->getnext())
            {
                // Stops at the first variable that cannot be stored into. Variables before it keep
                // their new contents, as nothing is rolled back.
                if (!TsFunctionStoreIntoParameter(ctxt, t_param, t_slots[i], kTsExecErrorMatchVariable))
                    break;
            }
            // Goes over the whole array, including slots that were stored and slots skipped by the
            // break. The store must therefore not take over the slot's reference.
            for (uindex_t i = 0; i < t_count; i++)
                TsValueRelease(t_slots[i]);
        }
        TsMemoryDeleteArray(t_slots);
        if (ctxt.HasError())
            return;
        // The answer is whether the pattern matched; the captured text travels through the
        // variables alone.
        r_value.bool_value = t_match;
        r_value.type = kTsExecValueTypeBool;
    }

private:
    // True for matchChunk, false for matchText; set by the factory.
    bool m_chunk;
    TsParameter *m_params = nullptr;
};

// [SECTION] replaceText and the offsets

class TsReplaceText : public TsTextFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get3params(sp, m_first, m_second, m_third) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorReplaceText, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_text, t_pattern, t_replacement;
        // Operands are evaluated from left to right and stop at the first failure. The text and
        // the replacement share one error code, while the pattern has its own.
        if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorReplaceTextOperand, t_text.Out()) ||
            !ctxt.EvalExprAsStringRef(m_second, kTsExecErrorReplaceTextPattern, t_pattern.Out()) ||
            !ctxt.EvalExprAsStringRef(m_third, kTsExecErrorReplaceTextOperand, t_replacement.Out()))
            return;
        TsStringRef t_result = nullptr;
        TsStringsEvalReplaceText(ctxt, t_text, t_pattern, t_replacement, t_result);
        if (ctxt.HasError())
            return;
        r_value.stringref_value = t_result;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// The offset family; the chunk code picks the member.
class TsChunkOffset : public TsTextFunction
{
public:
    // p_chunk is kChunkTermCharacter, kChunkTermByte or one of the kTsStringsChunk codes, as the
    // factory passes them.
    explicit TsChunkOffset(uint16_t p_chunk) : m_chunk(p_chunk) {}
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The third operand, the skip count, may be left out, in which case m_third stays null.
        if (get2or3params(sp, m_first, m_second, m_third) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorOffset, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // The skip count comes first.
        uint32_t t_skip = 0;
        // Without a third operand the skip stays 0. Evaluating it ahead of the others fixes the
        // order of side effects and decides which error is raised when several operands would
        // fail.
        if (m_third != nullptr && !ctxt.EvalExprAsUInt(m_third, kTsExecErrorOffsetSkip, t_skip))
            return;
        uindex_t t_result = 0;
        // Byte offsets work on data, so their operands are converted to data and not to strings.
        // This needs a branch of its own because the types of the two operands differ.
        if (m_chunk == kChunkTermByte)
        {
            TsAutoValueRef<__TsData> t_find, t_search;
            if (!ctxt.EvalExprAsDataRef(m_first, kTsExecErrorOffsetFind, t_find.Out()) ||
                !ctxt.EvalExprAsDataRef(m_second, kTsExecErrorOffsetSearch, t_search.Out()))
                return;
            TsStringsEvalByteOffset(ctxt, t_find, t_search, t_skip, t_result);
        }
        else
        {
            TsAutoStringRef t_find, t_search;
            if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorOffsetFind, t_find.Out()) ||
                !ctxt.EvalExprAsStringRef(m_second, kTsExecErrorOffsetSearch, t_search.Out()))
                return;
            // Character offsets have their own evaluator. Any other code that gets here is cast to
            // TsStringsChunkType, so a new member of the family must pass a code of that type.
            if (m_chunk == kChunkTermCharacter)
                TsStringsEvalOffset(ctxt, t_find, t_search, t_skip, t_result);
            else
                TsStringsEvalChunkOffset(ctxt, TsStringsChunkType(m_chunk), t_find, t_search, t_skip, t_result);
        }
        if (ctxt.HasError())
            return;
        r_value.uint_value = t_result;
        r_value.type = kTsExecValueTypeUInt;
    }

private:
    // Holds codes of two kinds: eval_ctxt tests for the two kChunkTerm values first and reads the
    // rest as TsStringsChunkType.
    uint16_t m_chunk;
};

// [SECTION] Encodings, normal forms, properties

class TsTextEncodeDecode : public TsTextFunction
{
public:
    explicit TsTextEncodeDecode(bool p_encode) : m_encode(p_encode) {}
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get1or2params(sp, m_first, m_second, p_the) != kParseStatusNormal)
        {
            // Both directions share this parser, so the flag is needed to report the error of the
            // function the script named.
            Tsperror->add(m_encode ? kTsParseErrorTextEncode : kTsParseErrorTextDecode, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_encoding;
        if (m_encode)
        {
            TsAutoStringRef t_text;
            // The text is evaluated before the encoding, so if both would fail it is the text's
            // error that is raised.
            if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorTextEncodeText, t_text.Out()) ||
                !EvalEncoding(ctxt, kTsExecErrorTextEncodeEncoding, t_encoding))
                return;
            TsDataRef t_data = nullptr;
            TsStringsEvalTextEncode(ctxt, t_encoding, t_text, t_data);
            if (ctxt.HasError())
                return;
            r_value.dataref_value = t_data;
            r_value.type = kTsExecValueTypeDataRef;
            return;
        }
        // Decoding mirrors the branch above: data in and a string out, with the same optional
        // encoding.
        TsAutoValueRef<__TsData> t_data;
        if (!ctxt.EvalExprAsDataRef(m_first, kTsExecErrorTextDecodeData, t_data.Out()) ||
            !EvalEncoding(ctxt, kTsExecErrorTextDecodeEncoding, t_encoding))
            return;
        TsStringRef t_text = nullptr;
        TsStringsEvalTextDecode(ctxt, t_encoding, t_data, t_text);
        if (ctxt.HasError())
            return;
        r_value.stringref_value = t_text;
        r_value.type = kTsExecValueTypeStringRef;
    }

private:
    // The second operand, "native" when there is none.
    bool EvalEncoding(TsExecContext &ctxt, Exec_errors p_error, TsAutoStringRef &r_encoding)
    {
        // The default is made as a string, so both evaluators get an encoding name whether or not
        // the script gave one. A failure to create it also returns false.
        if (m_second == nullptr)
            return TsStringCreateWithCString("native", r_encoding.Out());
        return ctxt.EvalExprAsStringRef(m_second, p_error, r_encoding.Out());
    }
    bool m_encode;
};

// uniEncode and uniDecode: the value (or data) and an optional language.
// Without a language they convert between text and UTF-16 data; with one,
// between that language's multibyte character set and UTF-16 data.
class TsUniEncodeDecode : public TsTextFunction
{
public:
    explicit TsUniEncodeDecode(bool p_encode) : m_encode(p_encode) {}
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get1or2params(sp, m_first, m_second, p_the) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorUniEncodeDecode, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        // The language is evaluated before the value, because it decides whether the value is
        // wanted as text or as data.
        TsAutoNameRef t_language;
        if (!ctxt.EvalOptionalExprAsNameRef(m_second, kTsEmptyName,
                                            m_encode ? kTsExecErrorUniEncodeLanguage : kTsExecErrorUniDecodeLanguage,
                                            t_language.Out()))
            return;
        // Tests the evaluated name and not m_second, so a language that evaluates to empty takes
        // the same route as one left out.
        bool t_language_given = !TsNameIsEmpty(t_language);
        // The one route that takes text as input. It must be settled before the conversion to data
        // below, which the other three routes share.
        if (m_encode && !t_language_given)
        {
            TsAutoStringRef t_text;
            if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorUniEncodeValue, t_text.Out()))
                return;
            TsDataRef t_data = nullptr;
            TsFiltersEvalUniEncodeFromNative(ctxt, t_text, t_data);
            StoreData(ctxt, t_data, r_value);
            return;
        }
        TsAutoValueRef<__TsData> t_input;
        // Reached when decoding, or when encoding with a language. In the second case the value is
        // already in that language's character set, so it is read as data.
        if (!ctxt.EvalExprAsDataRef(m_first, m_encode ? kTsExecErrorUniEncodeValue : kTsExecErrorUniDecodeData,
                                    t_input.Out()))
            return;
        // The one route that answers a string. After it a language is known to be given, and both
        // remaining routes produce data.
        if (!m_encode && !t_language_given)
        {
            TsStringRef t_text = nullptr;
            TsFiltersEvalUniDecodeToNative(ctxt, t_input, t_text);
            if (ctxt.HasError())
            {
                TsValueRelease(t_text);
                return;
            }
            r_value.stringref_value = t_text;
            r_value.type = kTsExecValueTypeStringRef;
            return;
        }
        TsDataRef t_data = nullptr;
        if (m_encode)
            TsFiltersEvalUniEncodeFromEncoding(ctxt, t_input, t_language, t_data);
        else
            TsFiltersEvalUniDecodeToEncoding(ctxt, t_input, t_language, t_data);
        StoreData(ctxt, t_data, r_value);
    }

private:
    // Finishes the three routes that end in data: on an error it releases the data and leaves
    // r_value alone, otherwise it hands the reference to r_value.
    static void StoreData(TsExecContext &ctxt, TsDataRef p_data, TsExecValue &r_value)
    {
        if (ctxt.HasError())
        {
            TsValueRelease(p_data);
            return;
        }
        r_value.dataref_value = p_data;
        r_value.type = kTsExecValueTypeDataRef;
    }
    bool m_encode;
};

// [SECTION] Fonts and measuring

// measureText and measureUnicodeText: "(" text "," object ["," mode] ")",
// the text and the mode single factors; "the" changes nothing.
class TsMeasureText : public TsTextFunction
{
public:
    explicit TsMeasureText(bool p_unicode) : m_unicode(p_unicode) {}
    // Frees the object chunk; the text and the mode are freed by the base class destructor, which
    // runs after this one.
    ~TsMeasureText() override { delete m_object; }

    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // The list is read by hand because its second operand is an object chunk and not an
        // expression. A failure at any step can just return, as the destructors free what was
        // read.
        if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentNoLeftParen);
        // Being a single factor, a text such as a & b has to stand in parentheses. Otherwise the
        // token after a is the operator and the separator test below fails.
        if (sp.parseexp(true, false, m_first) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMeasureTextText);
        Char_class t_class;
        if (sp.next(t_class) != kParseStatusNormal || t_class != kCharClassSeparator)
            return Fail(sp, kTsParseErrorMeasureTextObject);
        m_object = new TsChunk(false);
        if (m_object == nullptr)
            return kParseStatusError;
        if (m_object->parse(sp, false) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorMeasureTextObject);
        // Reads the token after the object, which decides the rest. For measureText(tText, field
        // 1) it is the right parenthesis, so the mode is skipped and m_second stays null.
        if (sp.next(t_class) != kParseStatusNormal)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        if (t_class == kCharClassSeparator)
        {
            if (sp.parseexp(true, false, m_second) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorMeasureTextMode);
            // Replaces t_class with the token after the mode, so that the closing test below
            // serves lists with and without a mode.
            if (sp.next(t_class) != kParseStatusNormal)
                return Fail(sp, kTsParseErrorArgumentBadEnd);
        }
        if (t_class != kCharClassRightParen)
            return Fail(sp, kTsParseErrorArgumentBadEnd);
        return kParseStatusNormal;
    }

    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsObject *t_object = nullptr;
        uint32_t t_part = 0;
        // The object is resolved before the text and the mode are evaluated, so a missing object
        // is reported first and they are then not evaluated.
        if (!m_object->getobj(ctxt, t_object, t_part, true))
        {
            ctxt.LegacyThrow(kTsExecErrorMeasureTextObject);
            return;
        }
        TsAutoStringRef t_text, t_mode;
        if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorMeasureTextOperand, t_text.Out()) ||
            !ctxt.EvalOptionalExprAsNullableStringRef(m_second, kTsExecErrorMeasureTextOperand, t_mode.Out()))
            return;
        TsStringRef t_result = nullptr;
        TsTextEvalMeasureText(ctxt, t_object, t_text, t_mode, m_unicode, t_result);
        // A failed measurement releases t_result and returns before r_value is set.
        if (ctxt.GetExecStat() == ES_ERROR)
        {
            TsValueRelease(t_result);
            return;
        }
        r_value.stringref_value = t_result;
        r_value.type = kTsExecValueTypeStringRef;
    }

private:
    // Adds the error at the current script point and returns the error status, so that each check
    // in parse can fail in one statement.
    static Parse_status Fail(TsScriptPoint &sp, Parse_errors p_error)
    {
        Tsperror->add(p_error, sp);
        return kParseStatusError;
    }
    TsChunk *m_object = nullptr;
    // Passed on to the evaluator, and the sole difference between measureText and
    // measureUnicodeText.
    bool m_unicode;
};

// fontNames: "the fontNames", "fontNames()" or "fontNames(type)".
class TsFontNames : public TsTextFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // "the fontNames" takes no parentheses, so parsing ends with m_first null, as it also is
        // for "fontNames()".
        if (p_the)
            return kParseStatusNormal;
        if (get0or1param(sp, m_first, false) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorFontNames, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_type;
        // When no type was given, kTsEmptyString stands in for it, so the evaluator is called in
        // the same way for the three forms.
        if (!ctxt.EvalOptionalExprAsStringRef(m_first, kTsEmptyString, kTsExecErrorFontNamesType, t_type.Out()))
            return;
        TsStringRef t_names = nullptr;
        TsTextEvalFontNames(ctxt, t_type, t_names);
        if (ctxt.GetExecStat() == ES_ERROR)
        {
            TsValueRelease(t_names);
            return;
        }
        r_value.stringref_value = t_names;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// The template supplies parsing and evaluation. The answer is a name and not a string, which is
// why the result type differs from that of TsFontSizes.
class TsFontLanguage : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionNameType, TsTextEvalFontLanguage,
                                                  kTsExecErrorFontName, kTsParseErrorFontNames>
{
};

class TsFontSizes : public TsUnaryFunctionCtxt<TsFunctionStringType, TsFunctionStringType, TsTextEvalFontSizes,
                                               kTsExecErrorFontName, kTsParseErrorFontSizes>
{
};

// fontStyles(name, size).
class TsFontStyles : public TsTextFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        // Both operands are required, so eval_ctxt can evaluate m_first and m_second without
        // testing for null.
        if (get2params(sp, m_first, m_second) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorFontStyles, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_name;
        uint32_t t_size = 0;
        // The size must convert to an unsigned integer. It is evaluated after the name, and each
        // has its own error code.
        if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorFontStylesName, t_name.Out()) ||
            !ctxt.EvalExprAsUInt(m_second, kTsExecErrorFontStylesSize, t_size))
            return;
        TsStringRef t_styles = nullptr;
        TsTextEvalFontStyles(ctxt, t_name, t_size, t_styles);
        if (ctxt.HasError())
        {
            TsValueRelease(t_styles);
            return;
        }
        r_value.stringref_value = t_styles;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// Takes a text and the name of a normal form. The form is passed on as a string, so an unknown one
// is for the evaluator to deal with and not for parse.
class TsNormalizeText : public TsTextFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get2params(sp, m_first, m_second) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorNormalizeText, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_text, t_form;
        if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorNormalizeTextText, t_text.Out()) ||
            !ctxt.EvalExprAsStringRef(m_second, kTsExecErrorNormalizeTextForm, t_form.Out()))
            return;
        TsStringRef t_result = nullptr;
        TsStringsEvalNormalizeText(ctxt, t_text, t_form, t_result);
        if (ctxt.HasError())
            return;
        r_value.stringref_value = t_result;
        r_value.type = kTsExecValueTypeStringRef;
    }
};

// Takes a character and a property name, both as strings and both required.
class TsCodepointProperty : public TsTextFunction
{
public:
    Parse_status parse(TsScriptPoint &sp, bool p_the) override
    {
        initpoint(sp);
        if (get2params(sp, m_first, m_second) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorCodepointProperty, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    void eval_ctxt(TsExecContext &ctxt, TsExecValue &r_value) override
    {
        TsAutoStringRef t_char, t_property;
        if (!ctxt.EvalExprAsStringRef(m_first, kTsExecErrorCodepointPropertyChar, t_char.Out()) ||
            !ctxt.EvalExprAsStringRef(m_second, kTsExecErrorCodepointPropertyName, t_property.Out()))
            return;
        TsValueRef t_result = nullptr;
        TsStringsEvalCodepointProperty(ctxt, t_char, t_property, t_result);
        if (ctxt.HasError())
            return;
        // The evaluator answers a plain value reference, not a string, so it is stored under the
        // general value type and the caller must look at the value to learn its kind.
        r_value.valueref_value = t_result;
        r_value.type = kTsExecValueTypeValueRef;
    }
};

// [SECTION] Factory

TsExpression *TsFunctionsCreateText(uint16_t p_code)
{
    // Maps a function code to a new expression, which the caller owns and must parse before
    // evaluating.
    switch (p_code)
    {
    case kTsFunctionFormat: return new TsFormat;
    case kTsFunctionMatchText: return new TsMatch(false);
    case kTsFunctionMatchChunk: return new TsMatch(true);
    case kTsFunctionReplaceText: return new TsReplaceText;
    // Character and byte offsets pass kChunkTerm codes, which TsChunkOffset compares by value. The
    // other members of the family pass kTsStringsChunk codes.
    case kTsFunctionOffset: return new TsChunkOffset(kChunkTermCharacter);
    case kTsFunctionLineOffset: return new TsChunkOffset(kTsStringsChunkLine);
    case kTsFunctionParagraphOffset: return new TsChunkOffset(kTsStringsChunkParagraph);
    case kTsFunctionSentenceOffset: return new TsChunkOffset(kTsStringsChunkSentence);
    case kTsFunctionItemOffset: return new TsChunkOffset(kTsStringsChunkItem);
    case kTsFunctionTrueWordOffset: return new TsChunkOffset(kTsStringsChunkTrueWord);
    case kTsFunctionWordOffset: return new TsChunkOffset(kTsStringsChunkWord);
    case kTsFunctionCodepointOffset: return new TsChunkOffset(kTsStringsChunkCodepoint);
    case kTsFunctionCodeunitOffset: return new TsChunkOffset(kTsStringsChunkCodeunit);
    case kTsFunctionByteOffset: return new TsChunkOffset(kChunkTermByte);
    // The flag is the direction: true encodes, false decodes. uniEncode and uniDecode follow the
    // same convention.
    case kTsFunctionTextEncode: return new TsTextEncodeDecode(true);
    case kTsFunctionTextDecode: return new TsTextEncodeDecode(false);
    case kTsFunctionNormalizeText: return new TsNormalizeText;
    case kTsFunctionUniEncode: return new TsUniEncodeDecode(true);
    case kTsFunctionMeasureText: return new TsMeasureText(false);
    case kTsFunctionMeasureUnicodeText: return new TsMeasureText(true);
    case kTsFunctionFontLanguage: return new TsFontLanguage;
    case kTsFunctionFontNames: return new TsFontNames;
    case kTsFunctionFontSizes: return new TsFontSizes;
    case kTsFunctionFontStyles: return new TsFontStyles;
    case kTsFunctionUniDecode: return new TsUniEncodeDecode(false);
    case kTsFunctionCodepointProperty: return new TsCodepointProperty;
    // Null tells the caller that the code is not one of the text functions.
    default: return nullptr;
    }
}
