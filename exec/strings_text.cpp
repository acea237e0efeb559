// The Strings module's text operations behind the text functions: case,
// character and byte codes, encodings and normal forms, code point
// properties, length, bidirectional direction, the chunk searches of the
// offset and is-among families, offset, byteOffset and replace.

#include "exec/exec_strings.h"

#include "foundation/foundation-unicode.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// [SECTION] Case, characters and codes

static void StringsChangeCase(TsExecContext &ctxt, TsStringRef p_string, bool p_upper, TsStringRef &r_result)
{
    TsStringRef t_copy;
    if (!TsStringMutableCopy(p_string, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_ok = p_upper ? TsStringUppercase(t_copy, kTsLocaleBasic) : TsStringLowercase(t_copy, kTsLocaleBasic);
    if (!t_ok || !TsStringCopyAndRelease(t_copy, r_result))
    {
        TsValueRelease(t_copy);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsStringsEvalToLower(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    StringsChangeCase(ctxt, p_string, false, r_result);
}

void TsStringsEvalToUpper(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    StringsChangeCase(ctxt, p_string, true, r_result);
}

void TsStringsEvalNumToChar(TsExecContext &ctxt, uint32_t p_code, TsValueRef &r_result)
{
    if (ctxt.GetUseUnicode())
    {
        byte_t t_bytes[2] = {byte_t(p_code & 0xff), byte_t((p_code >> 8) & 0xff)};
        TsDataRef t_data;
        if (!TsDataCreateWithBytes(t_bytes, 2, t_data))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        r_result = t_data;
        return;
    }
    char_t t_char = char_t(p_code & 0xff);
    TsStringRef t_string;
    if (!TsStringCreateWithNativeChars(&t_char, 1, t_string))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_result = t_string;
}

void TsStringsEvalNumToNativeChar(TsExecContext &ctxt, uint32_t p_code, TsStringRef &r_result)
{
    char_t t_char = p_code < 256 ? char_t(p_code) : char_t('?');
    if (!TsStringCreateWithNativeChars(&t_char, 1, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalNumToUnicodeChar(TsExecContext &ctxt, uint32_t p_code, TsStringRef &r_result)
{
    unichar_t t_units[2];
    uindex_t t_count = 1;
    if (p_code > 0x10FFFF)
        t_units[0] = 0xFFFD;
    else if (p_code >= 0x10000)
    {
        TsUnicodeCodepointToSurrogates(p_code, t_units);
        t_count = 2;
    }
    else
        t_units[0] = unichar_t(p_code);
    if (!TsStringCreateWithChars(t_units, t_count, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalCharToNum(TsExecContext &ctxt, TsValueRef p_value, TsValueRef &r_result)
{
    TsAutoValueRef<__TsData> t_data;
    if (!ctxt.ConvertToData(p_value, t_data.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsDataGetLength(t_data);
    if (t_length == 0)
    {
        r_result = TsValueRetain(kTsEmptyString);
        return;
    }
    const byte_t *t_bytes = TsDataGetBytePtr(t_data);
    uint32_t t_code;
    if (!ctxt.GetUseUnicode())
        t_code = t_bytes[0];
    else if (t_length < 2)
        t_code = 4294967295u;
    else
        t_code = uint32_t(t_bytes[0]) | (uint32_t(t_bytes[1]) << 8);
    TsNumberRef t_number;
    if (!TsNumberCreateWithUnsignedInteger(t_code, t_number))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_result = t_number;
}

void TsStringsEvalNativeCharToNum(TsExecContext &ctxt, TsStringRef p_string, uint32_t &r_code)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (t_length == 0)
    {
        r_code = 0;
        return;
    }
    if (t_length != 1)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_code = TsStringGetNativeCharAtIndex(p_string, 0);
}

void TsStringsEvalUnicodeCharToNum(TsExecContext &ctxt, TsStringRef p_string, uint32_t &r_code)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (t_length == 0)
        r_code = 0;
    else if (t_length == 1)
        r_code = TsStringGetCharAtIndex(p_string, 0);
    else if (t_length == 2 && TsStringIsValidSurrogatePair(p_string, 0))
        r_code = TsStringSurrogatesToCodepoint(TsStringGetCharAtIndex(p_string, 0), TsStringGetCharAtIndex(p_string, 1));
    else
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalNumToByte(TsExecContext &ctxt, int32_t p_code, TsDataRef &r_result)
{
    byte_t t_byte = byte_t(uint32_t(p_code) & 0xff);
    if (!TsDataCreateWithBytes(&t_byte, 1, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalByteToNum(TsExecContext &ctxt, TsStringRef p_string, int32_t &r_code)
{
    uindex_t t_length = TsStringGetLength(p_string);
    if (t_length == 0)
        r_code = 0;
    else if (t_length == 1)
        r_code = TsStringGetNativeCharAtIndex(p_string, 0);
    else
        ctxt.LegacyThrow(kTsExecErrorByteToNumOperand);
}

// [SECTION] Encodings and normal forms

bool TsStringsEvalTextEncoding(TsStringRef p_name, TsStringEncoding &r_encoding)
{
    // The name reduced to lower-case letters and digits; a "0" stays only
    // directly after another digit, so "UTF-08" is no name but "ISO8859-1"
    // keeps its zero-free digits.
    char t_key[32];
    uindex_t t_used = 0;
    uindex_t t_length = TsStringGetLength(p_name);
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_name, i);
        if (t_char > 127 || !isalnum(t_char))
            continue;
        if (t_char == '0' && (t_used == 0 || !isdigit(static_cast<unsigned char>(t_key[t_used - 1]))))
            continue;
        if (t_used + 1 >= sizeof(t_key))
            return false;
        t_key[t_used++] = char(tolower(t_char));
    }
    t_key[t_used] = '\0';
    static const struct
    {
        const char *name;
        TsStringEncoding encoding;
    } s_names[] = {
        {"ascii", kTsStringEncodingASCII},       {"iso88591", kTsStringEncodingISO8859_1},
        {"macroman", kTsStringEncodingMacRoman}, {"native", kTsStringEncodingNative},
        {"utf16", kTsStringEncodingUTF16},       {"utf16be", kTsStringEncodingUTF16BE},
        {"utf16le", kTsStringEncodingUTF16LE},   {"utf32", kTsStringEncodingUTF32},
        {"utf32be", kTsStringEncodingUTF32BE},   {"utf32le", kTsStringEncodingUTF32LE},
        {"utf8", kTsStringEncodingUTF8},         {"cp1252", kTsStringEncodingWindows1252},
    };
    for (const auto &t_entry : s_names)
        if (strcmp(t_key, t_entry.name) == 0)
        {
            r_encoding = t_entry.encoding;
            return true;
        }
    return false;
}

void TsStringsEvalTextDecode(TsExecContext &ctxt, TsStringRef p_encoding, TsDataRef p_data, TsStringRef &r_result)
{
    TsStringEncoding t_encoding;
    if (!TsStringsEvalTextEncoding(p_encoding, t_encoding))
    {
        ctxt.LegacyThrow(kTsExecErrorTextDecodeEncoding);
        return;
    }
    if (!TsStringDecode(p_data, t_encoding, false, r_result))
        ctxt.LegacyThrow(kTsExecErrorTextDecodeFailed);
}

void TsStringsEvalTextEncode(TsExecContext &ctxt, TsStringRef p_encoding, TsStringRef p_string, TsDataRef &r_result)
{
    TsStringEncoding t_encoding;
    if (!TsStringsEvalTextEncoding(p_encoding, t_encoding))
    {
        ctxt.LegacyThrow(kTsExecErrorTextEncodeEncoding);
        return;
    }
    if (!TsStringEncode(p_string, t_encoding, false, r_result))
        ctxt.LegacyThrow(kTsExecErrorTextEncodeFailed);
}

void TsStringsEvalNormalizeText(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_form, TsStringRef &r_result)
{
    bool t_ok;
    if (TsStringIsEqualToCString(p_form, "NFC", kTsUnicodeCompareOptionCaseless))
        t_ok = TsStringNormalizedCopyNFC(p_string, r_result);
    else if (TsStringIsEqualToCString(p_form, "NFD", kTsUnicodeCompareOptionCaseless))
        t_ok = TsStringNormalizedCopyNFD(p_string, r_result);
    else if (TsStringIsEqualToCString(p_form, "NFKC", kTsUnicodeCompareOptionCaseless))
        t_ok = TsStringNormalizedCopyNFKC(p_string, r_result);
    else if (TsStringIsEqualToCString(p_form, "NFKD", kTsUnicodeCompareOptionCaseless))
        t_ok = TsStringNormalizedCopyNFKD(p_string, r_result);
    else
    {
        ctxt.LegacyThrow(kTsExecErrorNormalizeTextForm);
        return;
    }
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Code point properties

void TsStringsEvalCodepointProperty(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_property,
                                    TsValueRef &r_result)
{
    uindex_t t_length = TsStringGetLength(p_string);
    codepoint_t t_codepoint;
    if (t_length == 1)
        t_codepoint = TsStringGetCharAtIndex(p_string, 0);
    else if (t_length == 2 && TsStringIsValidSurrogatePair(p_string, 0))
        t_codepoint = TsStringSurrogatesToCodepoint(TsStringGetCharAtIndex(p_string, 0), TsStringGetCharAtIndex(p_string, 1));
    else
    {
        ctxt.LegacyThrow(kTsExecErrorCodepointPropertyChar);
        return;
    }

    // Underscores read as spaces; the names compare caselessly.
    TsAutoStringRef t_name;
    if (!TsStringMutableCopy(p_property, t_name.Out()) ||
        !TsStringFindAndReplaceChar(t_name, '_', ' ', kTsUnicodeCompareOptionExact))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    const TsUnicodePropertyMapEntry *t_entry = TsUnicodePropertyMap;
    while (t_entry->name != nullptr && !TsStringIsEqualToCString(t_name, t_entry->name, kTsUnicodeCompareOptionCaseless))
        t_entry++;
    if (t_entry->name == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorCodepointPropertyName);
        return;
    }

    TsUnicodeProperty t_property = t_entry->property;
    bool t_ok = false;
    if (t_property <= kTsUnicodePropertyLastBinary)
    {
        r_result = TsValueRetain(TsUnicodeGetBinaryProperty(t_codepoint, t_property) ? kTsTrue : kTsFalse);
        t_ok = true;
    }
    else if (t_property <= kTsUnicodePropertyGeneralCategoryMask)
    {
        int32_t t_value = TsUnicodeGetIntegerProperty(t_codepoint, t_property);
        const char *t_value_name = TsUnicodeGetPropertyValueName(t_property, t_value);
        if (t_value_name != nullptr)
        {
            TsStringRef t_string;
            t_ok = TsStringCreateWithCString(t_value_name, t_string);
            if (t_ok)
                r_result = t_string;
        }
        else
        {
            TsNumberRef t_number;
            t_ok = TsNumberCreateWithInteger(t_value, t_number);
            if (t_ok)
                r_result = t_number;
        }
    }
    else if (t_property == kTsUnicodePropertyNumericValue)
    {
        TsNumberRef t_number;
        t_ok = TsNumberCreateWithReal(TsUnicodeGetFloatProperty(t_codepoint, t_property), t_number);
        if (t_ok)
            r_result = t_number;
    }
    else if (t_property <= kTsUnicodePropertyBidiPairedBracket)
    {
        codepoint_t t_mapped = TsUnicodeGetCharacterProperty(t_codepoint, t_property);
        unichar_t t_units[2];
        uindex_t t_count = 1;
        if (t_mapped >= 0x10000 && t_mapped <= 0x10FFFF)
        {
            TsUnicodeCodepointToSurrogates(t_mapped, t_units);
            t_count = 2;
        }
        else
            t_units[0] = unichar_t(t_mapped);
        TsStringRef t_string;
        t_ok = TsStringCreateWithChars(t_units, t_count, t_string);
        if (t_ok)
            r_result = t_string;
    }
    else
    {
        const unichar_t *t_text = TsUnicodeGetStringProperty(t_codepoint, t_property);
        TsStringRef t_string;
        if (t_text == nullptr)
            t_ok = TsStringCreateWithCString("", t_string);
        else
        {
            uindex_t t_count = 0;
            while (t_text[t_count] != 0)
                t_count++;
            t_ok = TsStringCreateWithChars(t_text, t_count, t_string);
        }
        if (t_ok)
            r_result = t_string;
    }
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Length, joining, direction

void TsStringsEvalLength(TsExecContext &ctxt, TsStringRef p_string, uindex_t &r_length)
{
    TsRange t_graphemes;
    if (!TsStringUnmapIndices(p_string, kTsCharChunkTypeGrapheme, TsRangeMake(0, TsStringGetLength(p_string)), t_graphemes))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_length = t_graphemes.length;
}

void TsStringsEvalConcatenateWithComma(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right,
                                       TsStringRef &r_result)
{
    TsStringRef t_result;
    if (!TsStringMutableCopy(p_left, t_result))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TsStringAppendNativeChar(t_result, ',') || !TsStringAppend(t_result, p_right) ||
        !TsStringCopyAndRelease(t_result, r_result))
    {
        TsValueRelease(t_result);
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsStringsEvalBidiDirection(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    if (!TsStringCreateWithCString(TsStringResolvesLeftToRight(p_string) ? "ltr" : "rtl", r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Chunk searches

namespace
{
// Whether [p_text] has the delimiter [p_delimiter] ending at [p_end] or
// starting at [p_start]; the text's ends count as delimiters.
bool StringsPrecededBy(TsStringRef p_text, uindex_t p_start, TsStringRef p_delimiter, TsStringOptions p_options)
{
    uindex_t t_length = TsStringGetLength(p_delimiter);
    if (p_start == 0)
        return true;
    return p_start >= t_length &&
           TsStringSubstringIsEqualTo(p_text, TsRangeMake(p_start - t_length, t_length), p_delimiter, p_options);
}

bool StringsFollowedBy(TsStringRef p_text, uindex_t p_end, TsStringRef p_delimiter, TsStringOptions p_options)
{
    uindex_t t_text_length = TsStringGetLength(p_text);
    uindex_t t_length = TsStringGetLength(p_delimiter);
    if (p_end == t_text_length)
        return true;
    return p_end + t_length <= t_text_length &&
           TsStringSubstringIsEqualTo(p_text, TsRangeMake(p_end, t_length), p_delimiter, p_options);
}

// The chunks of one kind of a text, one at a time: each call of next gives
// the next chunk's range in code units.
class StringsChunkWalk
{
public:
    StringsChunkWalk(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_text)
        : m_ctxt(ctxt), m_type(p_type), m_text(p_text), m_length(TsStringGetLength(p_text)), m_range{0, 0},
          m_exhausted(m_length == 0), m_first(true), m_delimiter_length(1), m_breaks(nullptr)
    {
        if (p_type == kTsStringsChunkLine)
            m_delimiter = ctxt.GetLineDelimiter();
        else if (p_type == kTsStringsChunkItem)
            m_delimiter = ctxt.GetItemDelimiter();
        else
            m_delimiter = nullptr;
        if ((p_type == kTsStringsChunkSentence || p_type == kTsStringsChunkTrueWord) &&
            TsLocaleBreakIteratorCreate(kTsLocaleBasic,
                                        p_type == kTsStringsChunkSentence ? kTsBreakIteratorTypeSentence
                                                                          : kTsBreakIteratorTypeWord,
                                        m_breaks) &&
            !TsLocaleBreakIteratorSetText(m_breaks, p_text))
        {
            TsLocaleBreakIteratorRelease(m_breaks);
            m_breaks = nullptr;
        }
    }
    ~StringsChunkWalk()
    {
        if (m_breaks != nullptr)
            TsLocaleBreakIteratorRelease(m_breaks);
    }

    TsRange current() const { return m_range; }
    bool exhausted() const { return m_exhausted; }

    bool next()
    {
        if (m_exhausted && !m_first && m_type != kTsStringsChunkLine && m_type != kTsStringsChunkItem &&
            m_type != kTsStringsChunkParagraph)
            return false;
        uindex_t t_start = m_first ? 0 : m_range.offset + m_range.length;
        if (!m_first && (m_type == kTsStringsChunkLine || m_type == kTsStringsChunkItem || m_type == kTsStringsChunkParagraph))
            t_start += m_delimiter_length;
        bool t_first = m_first;
        m_first = false;
        switch (m_type)
        {
        case kTsStringsChunkSentence:
        {
            if (m_breaks == nullptr || t_start >= m_length)
                return false;
            int32_t t_end = TsLocaleBreakIteratorAfter(m_breaks, t_start);
            if (t_end < 0 || uindex_t(t_end) <= t_start)
                return false;
            m_range = TsRangeMake(t_start, uindex_t(t_end) - t_start);
            m_exhausted = uindex_t(t_end) >= m_length;
            return true;
        }
        case kTsStringsChunkTrueWord:
        {
            if (m_breaks == nullptr)
                return false;
            TsRange t_range = t_first ? TsRangeMake(0, 0) : m_range;
            if (!TsLocaleWordBreakIteratorAdvance(m_text, m_breaks, t_range) || t_range.length == 0)
            {
                m_exhausted = true;
                return false;
            }
            m_range = t_range;
            return true;
        }
        case kTsStringsChunkLine:
        case kTsStringsChunkItem:
        case kTsStringsChunkParagraph:
        {
            if (t_start >= m_length)
                return false;
            TsRange t_found;
            bool t_has;
            if (m_type == kTsStringsChunkParagraph)
            {
                uindex_t t_index;
                t_has = TsStringFirstIndexOfChar(m_text, '\n', t_start, kTsUnicodeCompareOptionExact, t_index);
                t_found = TsRangeMake(t_index, 1);
            }
            else
                t_has = TsStringFind(m_text, TsRangeMake(t_start, m_length - t_start), m_delimiter,
                                     m_ctxt.GetStringComparisonType(), &t_found);
            if (t_has)
            {
                m_range = TsRangeMake(t_start, t_found.offset - t_start);
                m_delimiter_length = t_found.length;
            }
            else
            {
                m_range = TsRangeMake(t_start, m_length - t_start);
                m_exhausted = true;
            }
            return true;
        }
        case kTsStringsChunkWord:
        {
            uindex_t t_position = t_start;
            while (t_position < m_length && TsUnicodeIsWhitespace(TsStringGetCharAtIndex(m_text, t_position)))
                t_position++;
            if (t_position >= m_length)
            {
                m_exhausted = true;
                return false;
            }
            uindex_t t_end = SkipWord(t_position);
            m_range = TsRangeMake(t_position, t_end - t_position);
            m_exhausted = t_end >= m_length;
            return true;
        }
        case kTsStringsChunkCodepoint:
        case kTsStringsChunkCodeunit:
        default:
        {
            if (t_start >= m_length)
                return false;
            uindex_t t_count = 1;
            if (m_type == kTsStringsChunkCodepoint && TsStringIsValidSurrogatePair(m_text, t_start))
                t_count = 2;
            m_range = TsRangeMake(t_start, t_count);
            m_exhausted = t_start + t_count >= m_length;
            return true;
        }
        }
    }

private:
    // The end of the word that starts at [p_position]: a quoted word runs
    // to just after its closing quote (or the line delimiter before it, or
    // the end); any other to the next white space.
    uindex_t SkipWord(uindex_t p_position)
    {
        if (TsStringGetCharAtIndex(m_text, p_position) == '"')
        {
            uindex_t t_quote;
            bool t_has_quote = TsStringFirstIndexOfChar(m_text, '"', p_position + 1, kTsUnicodeCompareOptionExact, t_quote);
            TsRange t_line;
            TsStringRef t_delimiter = m_ctxt.GetLineDelimiter();
            uindex_t t_search_end = t_has_quote ? t_quote : m_length;
            if (t_search_end > p_position + 1 &&
                TsStringFind(m_text, TsRangeMake(p_position + 1, t_search_end - p_position - 1), t_delimiter,
                             kTsUnicodeCompareOptionExact, &t_line))
                return t_line.offset + t_line.length;
            return t_has_quote ? t_quote + 1 : m_length;
        }
        while (p_position < m_length && !TsUnicodeIsWhitespace(TsStringGetCharAtIndex(m_text, p_position)))
            p_position++;
        return p_position;
    }

    TsExecContext &m_ctxt;
    TsStringsChunkType m_type;
    TsStringRef m_text; // borrowed
    TsStringRef m_delimiter;
    uindex_t m_length;
    TsRange m_range;
    bool m_exhausted;
    bool m_first;
    uindex_t m_delimiter_length;
    TsBreakIteratorRef m_breaks;
};

// The delimiter of lines, items and paragraphs (a line feed).
bool StringsChunkDelimiter(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef &r_delimiter)
{
    if (p_type == kTsStringsChunkLine)
        r_delimiter = TsValueRetain(ctxt.GetLineDelimiter());
    else if (p_type == kTsStringsChunkItem)
        r_delimiter = TsValueRetain(ctxt.GetItemDelimiter());
    else
        return TsStringCreateWithCString("\n", r_delimiter);
    return true;
}

// The first occurrence of [p_string] in [p_range] of [p_text] that is a
// whole chunk: preceded and followed by the delimiter or the text's ends.
// Without [p_whole] any occurrence does.
bool StringsFindChunkInRange(TsStringRef p_text, TsStringRef p_string, TsStringRef p_delimiter, TsStringOptions p_options,
                             bool p_whole, bool p_paragraphs, TsRange p_range, TsRange &r_found)
{
    uindex_t t_end = p_range.offset + p_range.length;
    uindex_t t_from = p_range.offset;
    while (t_from <= t_end)
    {
        TsRange t_found;
        if (!TsStringFind(p_text, TsRangeMake(t_from, t_end - t_from), p_string, p_options, &t_found))
            return false;
        uindex_t t_found_end = t_found.offset + t_found.length;
        if (!p_whole)
        {
            r_found = t_found;
            return true;
        }
        if (!StringsPrecededBy(p_text, t_found.offset, p_delimiter, p_options))
            t_from = t_found_end;
        else if (!StringsFollowedBy(p_text, t_found_end, p_delimiter, p_options))
            t_from = p_paragraphs ? t_found_end : t_found_end + 1;
        else
        {
            r_found = t_found;
            return true;
        }
        if (t_found.length == 0)
            t_from++;
    }
    return false;
}
} // namespace

void TsStringsEvalIsAmongTheChunksOf(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                                     TsStringRef p_text, bool &r_result)
{
    TsStringOptions t_options = ctxt.GetStringComparisonType();
    bool t_delimited = p_type == kTsStringsChunkLine || p_type == kTsStringsChunkItem || p_type == kTsStringsChunkParagraph;
    if (t_delimited && !TsStringIsEmpty(p_string))
    {
        TsAutoStringRef t_delimiter;
        if (!StringsChunkDelimiter(ctxt, p_type, t_delimiter.Out()))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        TsRange t_found;
        r_result = StringsFindChunkInRange(p_text, p_string, t_delimiter, t_options, true,
                                           p_type == kTsStringsChunkParagraph,
                                           TsRangeMake(0, TsStringGetLength(p_text)), t_found);
        return;
    }
    if (!t_delimited && TsStringIsEmpty(p_string))
    {
        r_result = false;
        return;
    }
    StringsChunkWalk t_walk(ctxt, p_type, p_text);
    while (t_walk.next())
        if (TsStringSubstringIsEqualTo(p_text, t_walk.current(), p_string, t_options))
        {
            r_result = true;
            return;
        }
    // A text that ends with a delimiter has an empty last chunk.
    r_result = TsStringIsEmpty(p_string) && !t_walk.exhausted();
}

void TsStringsEvalChunkOffset(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                              TsStringRef p_text, uindex_t p_skip, uindex_t &r_result)
{
    r_result = 0;
    TsStringOptions t_options = ctxt.GetStringComparisonType();
    StringsChunkWalk t_walk(ctxt, p_type, p_text);
    for (uindex_t i = 0; i <= p_skip; i++)
        if (!t_walk.next())
            return;
    bool t_delimited = p_type == kTsStringsChunkLine || p_type == kTsStringsChunkItem || p_type == kTsStringsChunkParagraph;
    if (!t_delimited || TsStringIsEmpty(p_string))
    {
        uindex_t t_number = 1;
        do
        {
            TsRange t_chunk = t_walk.current();
            bool t_pass = ctxt.GetWholeMatches() ? TsStringSubstringIsEqualTo(p_text, t_chunk, p_string, t_options)
                                                 : TsStringSubstringContains(p_text, t_chunk, p_string, t_options);
            if (t_pass)
            {
                r_result = t_number;
                return;
            }
            t_number++;
        } while (t_walk.next());
        return;
    }
    TsAutoStringRef t_delimiter;
    if (!StringsChunkDelimiter(ctxt, p_type, t_delimiter.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_start = t_walk.current().offset;
    TsRange t_found;
    if (!StringsFindChunkInRange(p_text, p_string, t_delimiter, t_options, ctxt.GetWholeMatches(),
                                 p_type == kTsStringsChunkParagraph,
                                 TsRangeMake(t_start, TsStringGetLength(p_text) - t_start), t_found))
        return;
    r_result = 1 + TsStringCount(p_text, TsRangeMake(t_start, t_found.offset - t_start), t_delimiter, t_options);
}

// [SECTION] Offsets and replace

void TsStringsEvalOffset(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_text, uindex_t p_skip,
                         uindex_t &r_result)
{
    r_result = 0;
    uindex_t t_length = TsStringGetLength(p_text);
    if (TsStringIsEmpty(p_string) || p_skip > t_length)
        return;
    TsRange t_found;
    if (!TsStringFind(p_text, TsRangeMake(p_skip, t_length - p_skip), p_string, ctxt.GetStringComparisonType(), &t_found))
        return;
    // Characters before the match, less the skipped ones, counted from 1.
    TsRange t_before, t_skipped;
    if (!TsStringUnmapIndices(p_text, kTsCharChunkTypeGrapheme, TsRangeMake(0, t_found.offset), t_before) ||
        !TsStringUnmapIndices(p_text, kTsCharChunkTypeGrapheme, TsRangeMake(0, p_skip), t_skipped))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_result = t_before.length - t_skipped.length + 1;
}

void TsStringsEvalByteOffset(TsExecContext &ctxt, TsDataRef p_needle, TsDataRef p_data, uindex_t p_skip,
                             uindex_t &r_result)
{
    r_result = 0;
    uindex_t t_needle_length = TsDataGetLength(p_needle);
    uindex_t t_length = TsDataGetLength(p_data);
    if (t_needle_length == 0 || p_skip > t_length || t_needle_length > t_length - p_skip)
        return;
    const byte_t *t_needle = TsDataGetBytePtr(p_needle);
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    for (uindex_t t_offset = p_skip; t_offset + t_needle_length <= t_length; t_offset++)
        if (memcmp(t_bytes + t_offset, t_needle, t_needle_length) == 0)
        {
            r_result = t_offset - p_skip + 1;
            return;
        }
}

void TsStringsExecReplace(TsExecContext &ctxt, TsStringRef p_old, TsStringRef p_new, TsStringRef &x_text)
{
    TsStringRef t_copy;
    if (!TsStringMutableCopy(x_text, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!TsStringFindAndReplace(t_copy, p_old, p_new, ctxt.GetStringComparisonType()))
    {
        TsValueRelease(t_copy);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsStringRef t_result;
    if (!TsStringCopyAndRelease(t_copy, t_result))
    {
        TsValueRelease(t_copy);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsValueRelease(x_text);
    x_text = t_result;
}
