// The Strings module's text operations behind the script operators: "&",
// "&&", "contains", "is in", "begins with", "ends with", "is an ascii
// string" and "is among the bytes of".

#include "exec/exec_strings.h"

#include "foundation/foundation-unicode.h"

#include <cstring>

// [SECTION] Concatenation

void TsStringsEvalConcatenate(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result)
{
    if (!TsStringCreateByConcatenating(p_left, p_right, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalConcatenate(TsExecContext &ctxt, TsDataRef p_left, TsDataRef p_right, TsDataRef &r_result)
{
    TsDataRef t_result;
    if (!TsDataMutableCopy(p_left, t_result))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TsDataAppend(t_result, p_right) || !TsDataCopyAndRelease(t_result, r_result))
    {
        TsValueRelease(t_result);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsStringsEvalConcatenateWithSpace(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result)
{
    if (!TsStringCreateByConcatenatingWithChar(p_left, ' ', p_right, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Containment

namespace
{
// Whether [p_range] of [p_string] starts and ends on grapheme boundaries:
// mapped to graphemes and back it must come out unchanged.
bool StringsRangeIsOnGraphemes(TsStringRef p_string, TsRange p_range, bool &r_result)
{
    TsRange t_graphemes, t_units;
    if (!TsStringUnmapIndices(p_string, kTsCharChunkTypeGrapheme, p_range, t_graphemes) ||
        !TsStringMapIndices(p_string, kTsCharChunkTypeGrapheme, t_graphemes, t_units))
        return false;
    r_result = t_units.offset == p_range.offset && t_units.length == p_range.length;
    return true;
}
} // namespace

void TsStringsEvalContains(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result)
{
    TsRange t_found;
    if (TsStringIsEmpty(p_part) ||
        !TsStringFind(p_string, TsRangeMake(0, TsStringGetLength(p_string)), p_part, ctxt.GetStringComparisonType(), &t_found))
    {
        r_result = false;
        return;
    }
    // Only the first occurrence is looked at: when it splits a character the
    // answer is false, whatever follows.
    if (!StringsRangeIsOnGraphemes(p_string, t_found, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalDoesNotContain(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result)
{
    bool t_contains;
    TsStringsEvalContains(ctxt, p_string, p_part, t_contains);
    if (!ctxt.HasError())
        r_result = !t_contains;
}

void TsStringsEvalBeginsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result)
{
    uindex_t t_length;
    if (!TsStringSharedPrefix(p_string, TsRangeMake(0, TsStringGetLength(p_string)), p_part, ctxt.GetStringComparisonType(),
                              t_length))
    {
        r_result = false;
        return;
    }
    if (!StringsRangeIsOnGraphemes(p_string, TsRangeMake(0, t_length), r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalEndsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result)
{
    uindex_t t_string_length = TsStringGetLength(p_string);
    uindex_t t_length;
    if (!TsStringSharedSuffix(p_string, TsRangeMake(0, t_string_length), p_part, ctxt.GetStringComparisonType(), t_length))
    {
        r_result = false;
        return;
    }
    if (!StringsRangeIsOnGraphemes(p_string, TsRangeMake(t_string_length - t_length, t_length), r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Tests

void TsStringsEvalIsAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsAutoStringRef t_string;
    if (!ctxt.ConvertToString(p_value, t_string.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsStringGetLength(t_string);
    const char_t *t_native = TsStringGetNativeCharPtr(t_string);
    for (uindex_t i = 0; i < t_length; i++)
    {
        uint32_t t_char = t_native != nullptr ? t_native[i] : TsStringGetCharAtIndex(t_string, i);
        if (t_char >= 128)
        {
            r_result = false;
            return;
        }
    }
    r_result = true;
}

void TsStringsEvalIsNotAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    bool t_ascii;
    TsStringsEvalIsAscii(ctxt, p_value, t_ascii);
    if (!ctxt.HasError())
        r_result = !t_ascii;
}

void TsStringsEvalIsAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result)
{
    uindex_t t_part_length = TsDataGetLength(p_part);
    uindex_t t_data_length = TsDataGetLength(p_data);
    r_result = false;
    if (t_part_length == 0)
    {
        r_result = true;
        return;
    }
    if (t_part_length > t_data_length)
        return;
    const byte_t *t_part = TsDataGetBytePtr(p_part);
    const byte_t *t_data = TsDataGetBytePtr(p_data);
    for (uindex_t t_offset = 0; t_offset <= t_data_length - t_part_length; t_offset++)
        if (memcmp(t_data + t_offset, t_part, t_part_length) == 0)
        {
            r_result = true;
            return;
        }
}

void TsStringsEvalIsNotAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result)
{
    TsStringsEvalIsAmongTheBytesOf(ctxt, p_part, p_data, r_result);
    r_result = !r_result;
}
