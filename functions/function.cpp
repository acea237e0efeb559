// The function bases: the default parse, the owned operands, and the
// conversion of a parameter list into numbers.

#include "functions/function.h"
#include "functions/functions_internal.h"

#include "foundation/foundation-array.h"
#include "foundation/foundation-unicode.h"
#include "functions/chunk.h"
#include "script/errors.h"
#include "script/keywords.h"
#include "script/tokenizer.h"
#include "script/container.h"
#include "script/parameter.h"

// [SECTION] Parsing

Parse_status TsFunction::parse(TsScriptPoint &sp, bool p_the)
{
    // After "the" no token is asked for, so whatever follows the function's name is left for the
    // caller to read.
    if (p_the)
    {
        initpoint(sp);
        return kParseStatusNormal;
    }
    if (get0params(sp) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorFunctionNoArguments, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

// When the object is optional and left out, r_chunk is not written at all, so the caller must set
// it to null beforehand to tell that case apart.
Parse_status TsFunction::parsetarget(TsScriptPoint &sp, bool p_the, bool p_required, TsChunk *&r_chunk)
{
    initpoint(sp);
    // Tried first, whatever p_the and p_required say. If the test for an optional object came
    // earlier, "the f of x" would end before its "of" was read.
    if (sp.skip_token(factor_table, kTokenTypeOf) == kParseStatusNormal)
    {
        r_chunk = new TsChunk(false);
        if (r_chunk == nullptr || r_chunk->parse(sp, false) != kParseStatusNormal)
        {
            Tsperror->add(kTsParseErrorFunctionObject, sp);
            return kParseStatusError;
        }
        return kParseStatusNormal;
    }
    if (!p_required && p_the)
        return kParseStatusNormal;
    if (sp.skip_token(factor_table, kTokenTypeLeftParen) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorArgumentNoLeftParen, sp);
        return kParseStatusError;
    }
    // Only an optional object may be left out like this. With p_required set, "()" goes on to the
    // chunk parse, which meets the closing parenthesis instead of an object.
    if (!p_required && sp.skip_token(factor_table, kTokenTypeRightParen) == kParseStatusNormal)
        return kParseStatusNormal;
    r_chunk = new TsChunk(false);
    if (r_chunk == nullptr || r_chunk->parse(sp, false) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorFunctionObject, sp);
        return kParseStatusError;
    }
    if (sp.skip_token(factor_table, kTokenTypeRightParen) != kParseStatusNormal)
    {
        Tsperror->add(kTsParseErrorArgumentBadEnd, sp);
        return kParseStatusError;
    }
    return kParseStatusNormal;
}

// m_param is still null if parse never ran, and deleting null does nothing.
TsUnaryFunction::~TsUnaryFunction()
{
    delete m_param;
}

// The next link is read before its parameter is deleted, as it cannot be read afterwards.
TsParamFunction::~TsParamFunction()
{
    while (m_params != nullptr)
    {
        TsParameter *t_next = m_params->getnext();
        delete m_params;
        m_params = t_next;
    }
}

// [SECTION] Parameter lists as numbers

namespace
{
// A growing block of doubles that frees itself unless taken.
struct FunctionDoubles
{
    double *values = nullptr;
    uindex_t count = 0;
    uindex_t capacity = 0;
    FunctionDoubles() = default;
    FunctionDoubles(const FunctionDoubles &) = delete;
    FunctionDoubles &operator=(const FunctionDoubles &) = delete;
    // Frees the block on each early return of params_to_doubles. A caller that takes the block
    // must set values to null first, or it would be freed twice.
    ~FunctionDoubles() { TsMemoryDeleteArray(values); }

    bool Append(double p_value)
    {
        // Capacity goes 0, 8, 16, 32, so the ninth value triggers the second resize. The resize is
        // handed capacity itself and has to update it, since the next full test compares against
        // it. On failure nothing is appended.
        if (count == capacity && !TsMemoryResizeArray(capacity == 0 ? 8 : capacity * 2, values, capacity))
            return false;
        values[count++] = p_value;
        return true;
    }
};

// The numbers of a single parameter's value.
bool FunctionValueToDoubles(TsExecContext &ctxt, TsValueRef p_value, FunctionDoubles &x_doubles)
{
    // Elements go straight to ConvertToReal; the rule that an empty piece counts as 0 is applied
    // only to text, further down.
    if (TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray)
    {
        uintptr_t t_position = 0;
        TsNameRef t_key;
        TsValueRef t_element;
        while (TsArrayIterate(TsArrayRef(p_value), t_position, t_key, t_element))
        {
            double t_number;
            if (!ctxt.ConvertToReal(t_element, t_number) || !x_doubles.Append(t_number))
                return false;
        }
        return true;
    }

    TsAutoStringRef t_text;
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
        return false;
    uindex_t t_comma;
    if (!TsStringFirstIndexOfChar(t_text, ',', 0, kTsUnicodeCompareOptionExact, t_comma))
    {
        // One piece: converting the whole text keeps the exact number a
        // number's text carries with it.
        double t_number;
        // Empty text has no comma and so arrives here. It yields one number, 0, and not an empty
        // list.
        if (TsStringGetLength(t_text) == 0)
            t_number = 0;
        else if (!ctxt.ConvertToReal(t_text, t_number))
            return false;
        return x_doubles.Append(t_number);
    }
    TsAutoStringRef t_comma_text;
    TsAutoValueRef<__TsArray> t_pieces;
    if (!TsStringCreateWithCString(",", t_comma_text.Out()) ||
        !TsStringSplit(t_text, t_comma_text, nullptr, kTsUnicodeCompareOptionExact, t_pieces.Out()))
        return false;
    uindex_t t_count = TsArrayGetCount(t_pieces);
    // Array indexes start at 1, hence the inclusive upper bound.
    for (uindex_t i = 1; i <= t_count; i++)
    {
        TsValueRef t_piece;
        double t_number = 0;
        // For "3,,5" the middle piece is empty, so the conversion is skipped and t_number keeps
        // the 0 it was given in this pass: the result is 3, 0, 5.
        if (!TsArrayFetchValueAtIndex(t_pieces, index_t(i), t_piece) ||
            (!TsValueIsEmpty(t_piece) && !ctxt.ConvertToReal(t_piece, t_number)) || !x_doubles.Append(t_number))
            return false;
    }
    return true;
}
} // namespace

bool TsParamFunction::params_to_doubles(TsExecContext &ctxt, double *&r_values, uindex_t &r_count)
{
    // No parameters is a success with a count of 0, so the evaluator behind a function has to cope
    // with an empty list.
    if (m_params == nullptr)
    {
        r_values = nullptr;
        r_count = 0;
        return true;
    }

    FunctionDoubles t_doubles;
    // Only a lone parameter may be an array or a comma list. With two or more, each must convert
    // to one number, so "1,2" next to another parameter is not split.
    if (m_params->getnext() == nullptr)
    {
        TsAutoValue t_value;
        if (!m_params->eval(ctxt, t_value.Out()) || !FunctionValueToDoubles(ctxt, t_value, t_doubles))
        {
            ctxt.LegacyThrow(kTsExecErrorFunctionArgument);
            return false;
        }
    }
    else
    {
        for (TsParameter *t_param = m_params; t_param != nullptr; t_param = t_param->getnext())
        {
            TsExecValue t_value = {};
            double t_number = 0;
            if (!t_param->eval_ctxt(ctxt, t_value))
            {
                ctxt.LegacyThrow(kTsExecErrorFunctionArgument);
                return false;
            }
            // The conversion's failure shows only in the context, which is why HasError is tested
            // before t_number is appended.
            TsExecTypeConvertAndReleaseAlways(ctxt, t_value.type, &t_value, kTsExecValueTypeDouble, &t_number);
            if (ctxt.HasError() || !t_doubles.Append(t_number))
            {
                ctxt.LegacyThrow(kTsExecErrorFunctionArgument);
                return false;
            }
        }
    }
    r_values = t_doubles.values;
    r_count = t_doubles.count;
    // Detaches the block so that the destructor does not free what the caller now owns.
    t_doubles.values = nullptr;
    return true;
}

// Resolves the parameter to a container and sets p_value in it. p_value is not released here, on
// success or failure, so the caller still has to do that.
bool TsFunctionStoreIntoParameter(TsExecContext &ctxt, TsParameter *p_param, TsValueRef p_value,
                                  uint16_t p_no_container)
{
    TsContainer *t_container = nullptr;
    if (!p_param->evalcontainer(ctxt, t_container))
    {
        ctxt.LegacyThrow(p_no_container);
        return false;
    }
    bool t_stored = t_container->set(ctxt, p_value);
    // The container is owned here and deleted before the result is looked at, so a failed set
    // frees it too.
    delete t_container;
    // Puts the context in error, because binaryDecode finds a failed store through HasError after
    // its loop has ended.
    if (!t_stored)
        ctxt.SetExecStat(ES_ERROR);
    return t_stored;
}
