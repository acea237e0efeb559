// The Strings module's text operations behind the text functions: case,
// character and byte codes, encodings and normal forms, code point
// properties, length, bidirectional direction, the chunk searches of the
// offset and is-among families, offset, byteOffset and replace.

#include "exec/exec_strings.h"
#include "script/text_chunk_iterator.h"

#include "foundation/foundation-unicode.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// [SECTION] Case, characters and codes

static void StringsChangeCase(TsExecContext &ctxt, TsStringRef p_string, bool p_upper, TsStringRef &r_result)
{
    // Both directions share this path: the text is copied into a mutable string, changed in place
    // with the basic locale's case rules, then turned into the result. The caller's p_string
    // itself is not altered.
    TsStringRef t_copy;
    if (!TsStringMutableCopy(p_string, t_copy))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_ok = p_upper ? TsStringUppercase(t_copy, kTsLocaleBasic) : TsStringLowercase(t_copy, kTsLocaleBasic);
    // The short circuit matters: if the case change fails, the copy has not been handed over and
    // still belongs to this function. A failed copy-and-release is treated the same way, so both
    // failures release t_copy here. On success the reference has moved into r_result and must not
    // be released again.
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

// The kind of value returned depends on the useUnicode setting: a two-byte data value when it is
// set, a one-character native string when it is not. Callers must therefore accept either type in
// r_result.
void TsStringsEvalNumToChar(TsExecContext &ctxt, uint32_t p_code, TsValueRef &r_result)
{
    if (ctxt.GetUseUnicode())
    {
        // The low byte is written first, whatever the byte order of the host, and bits above 16
        // are dropped. Code 321 (0x0141) gives the bytes 0x41, 0x01, which TsStringsEvalCharToNum
        // puts back together in the same order.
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
    // Codes wrap to one byte instead of failing, so 321 gives the character with code 65.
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
    // Out-of-range codes are replaced here, not wrapped as in TsStringsEvalNumToChar: 321 gives
    // "?" where that function gives the character with code 65.
    char_t t_char = p_code < 256 ? char_t(p_code) : char_t('?');
    if (!TsStringCreateWithNativeChars(&t_char, 1, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalNumToUnicodeChar(TsExecContext &ctxt, uint32_t p_code, TsStringRef &r_result)
{
    // Strings hold 16-bit units, so a code point above 0xFFFF needs two of them. For example,
    // 0x1F600 becomes the pair 0xD83D, 0xDE00 with t_count 2, while 0x41 stays a single unit.
    // Values past 0x10FFFF, the last Unicode code point, become the replacement character 0xFFFD
    // instead of raising an error.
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

// Works on the bytes of the value, so it accepts both the data and the string that
// TsStringsEvalNumToChar can produce. Bytes after the first, or after the first two with
// useUnicode set, are ignored.
void TsStringsEvalCharToNum(TsExecContext &ctxt, TsValueRef p_value, TsValueRef &r_result)
{
    TsAutoValueRef<__TsData> t_data;
    if (!ctxt.ConvertToData(p_value, t_data.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_length = TsDataGetLength(t_data);
    // Empty input yields the empty string, not a number, which is why the result is a general
    // value reference. It is retained because the caller receives a reference of its own, as it
    // does with a newly created number.
    if (t_length == 0)
    {
        r_result = TsValueRetain(kTsEmptyString);
        return;
    }
    const byte_t *t_bytes = TsDataGetBytePtr(t_data);
    uint32_t t_code;
    // With useUnicode set, a lone byte cannot form a 16-bit code and is reported as 4294967295, a
    // value no byte pair can give since pairs stop at 65535. Otherwise the low byte comes first:
    // 0x41, 0x01 reads as 0x41 + 0x01 * 256 = 321.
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

// Takes exactly one character, with empty text read as 0. Longer text sets the error state and
// leaves r_code unwritten, so callers must check the state before using the code.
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
    // Length is counted in 16-bit units, so a single character above 0xFFFF arrives with length 2.
    // The units 0xD83D, 0xDE00 give 0x1F600, or 128512. Two units that are not a valid surrogate
    // pair are an error, as is anything longer, and r_code is then left unwritten.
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
    // Going through unsigned makes negative codes wrap in a defined way: -1 gives byte 255, and
    // 256 gives byte 0.
    byte_t t_byte = byte_t(uint32_t(p_code) & 0xff);
    if (!TsDataCreateWithBytes(&t_byte, 1, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsEvalByteToNum(TsExecContext &ctxt, TsStringRef p_string, int32_t &r_code)
{
    // Empty text reads as 0, as in the other character-to-code functions, but longer text throws a
    // specific error here instead of only setting the error state.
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
        // The range test must come before isalnum, which is defined only for unsigned char values
        // and EOF; a larger UTF-16 unit passed to it would be undefined behaviour. Punctuation,
        // spaces and non-ASCII characters are skipped, so "UTF-16 LE" and "utf16le" reduce to the
        // same key.
        if (t_char > 127 || !isalnum(t_char))
            continue;
        // The digit test looks at the last character kept, not the last one read. In "UTF-08" the
        // zero follows the kept "f" and is dropped, leaving "utf8", which matches the table. In
        // "ISO-8859-01" it follows the kept "9" and stays, giving "iso885901", which matches
        // nothing.
        if (t_char == '0' && (t_used == 0 || !isdigit(static_cast<unsigned char>(t_key[t_used - 1]))))
            continue;
        // One place is held back for the terminator, so a key has at most 31 characters. A name
        // that reduces to more is rejected outright, not cut short, so a long name cannot match by
        // its beginning.
        if (t_used + 1 >= sizeof(t_key))
            return false;
        t_key[t_used++] = char(tolower(t_char));
    }
    t_key[t_used] = '\0';
    // Entries must be spelled in reduced form: lower-case letters and digits, with no zero at the
    // start or directly after a letter. A name written any other way could not equal a reduced
    // key.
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
    // An unknown encoding name and data that fails to decode throw different errors, so a script
    // can tell them apart. TsStringsEvalTextEncode keeps the same distinction.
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
    // The form name is compared without regard to case, so "nfc" works as well as "NFC". An
    // unknown form throws and returns before t_ok is read, since that branch leaves it unset.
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
    // Exactly one code point is accepted: one unit, or two that form a valid surrogate pair. Empty
    // text throws, unlike in TsStringsEvalUnicodeCharToNum, where it gives 0.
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
    // The replacement is made in a mutable copy so the caller's property name stays as it was; the
    // auto reference releases that copy on every return below.
    if (!TsStringMutableCopy(p_property, t_name.Out()) ||
        !TsStringFindAndReplaceChar(t_name, '_', ' ', kTsUnicodeCompareOptionExact))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The map has no stored length; an entry with a null name ends it. The null test has to come
    // first so that the end marker's name is not passed to the comparison.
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
    // The branches rely on the order of the property enumeration: each upper bound assumes that
    // earlier kinds were already ruled out. A property placed in the wrong part of the enumeration
    // would be read with the wrong getter and returned as the wrong type.
    if (t_property <= kTsUnicodePropertyLastBinary)
    {
        r_result = TsValueRetain(TsUnicodeGetBinaryProperty(t_codepoint, t_property) ? kTsTrue : kTsFalse);
        t_ok = true;
    }
    else if (t_property <= kTsUnicodePropertyGeneralCategoryMask)
    {
        int32_t t_value = TsUnicodeGetIntegerProperty(t_codepoint, t_property);
        const char *t_value_name = TsUnicodeGetPropertyValueName(t_property, t_value);
        // A value that has a name is returned as that name; one without is returned as its number.
        // Each result is created through a local of its exact type, because the create functions
        // fill a string or number reference while r_result is a general value, and it is assigned
        // only on success.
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
        // A mapped code point outside the 16-bit range must be split into a surrogate pair, as in
        // TsStringsEvalNumToUnicodeChar; storing it in one unit would cut off its high bits.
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
        // A property with no text for this code point gives an empty string, not an error.
        // Otherwise the text is zero-terminated 16-bit units, so its length is counted by hand
        // before the string is built.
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
    // Converts the range covering all code units into a range of graphemes, whose length is the
    // count a user would expect. An "e" followed by a combining acute accent is two units but
    // counts as one.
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
    // The steps run in order and stop at the first failure, with t_result still owned here until
    // the last one succeeds. The comma is added even next to an empty side, so "" and "b" give
    // ",b".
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

// [SECTION] Chunk searches (over the text chunk iterator)

void TsStringsEvalIsAmongTheChunksOf(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                                     TsStringRef p_text, bool &r_result)
{
    TsTextChunkIterator t_chunks(TsTextChunkLevel(p_type), p_text);
    r_result = t_chunks.isamong(ctxt, p_string);
}

void TsStringsEvalChunkOffset(TsExecContext &ctxt, TsStringsChunkType p_type, TsStringRef p_string,
                              TsStringRef p_text, uindex_t p_skip, uindex_t &r_result)
{
    TsTextChunkIterator t_chunks(TsTextChunkLevel(p_type), p_text);
    r_result = t_chunks.chunkoffset(ctxt, p_string, p_skip);
}

// [SECTION] Offsets and replace

void TsStringsEvalOffset(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_text, uindex_t p_skip,
                         uindex_t &r_result)
{
    // Zero means not found, and is also the answer for an empty search string or a skip past the
    // end. Testing the skip first keeps t_length - p_skip from wrapping around, since the type is
    // unsigned.
    r_result = 0;
    uindex_t t_length = TsStringGetLength(p_text);
    if (TsStringIsEmpty(p_string) || p_skip > t_length)
        return;
    TsRange t_found;
    if (!TsStringFind(p_text, TsRangeMake(p_skip, t_length - p_skip), p_string, ctxt.GetStringComparisonType(), &t_found))
        return;
    // Characters before the match, less the skipped ones, counted from 1.
    TsRange t_before, t_skipped;
    // p_skip and the match offset are in code units while the result counts graphemes, so both
    // prefixes are converted before subtracting. In "abcabc" with a skip of 2, "b" is found at
    // offset 4, giving 4 - 2 + 1 = 3. A match right after the skipped part gives 1.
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
    // The order of these tests matters: the subtraction is reached only once p_skip is known to be
    // no larger than t_length, so it cannot wrap. An empty needle counts as not found, as in
    // TsStringsEvalOffset.
    if (t_needle_length == 0 || p_skip > t_length || t_needle_length > t_length - p_skip)
        return;
    const byte_t *t_needle = TsDataGetBytePtr(p_needle);
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    // Compares exact bytes at each position, taking no account of the string comparison setting.
    // For the data 1, 2, 3, 2 with a skip of 2, the needle 2 matches at offset 3 and the result is
    // 3 - 2 + 1 = 2.
    for (uindex_t t_offset = p_skip; t_offset + t_needle_length <= t_length; t_offset++)
        if (memcmp(t_bytes + t_offset, t_needle, t_needle_length) == 0)
        {
            r_result = t_offset - p_skip + 1;
            return;
        }
}

// x_text is both input and output, and the caller's reference is swapped only after every step has
// succeeded. On failure it still holds the original text. Which occurrences match follows the
// context's string comparison setting, as in TsStringsEvalOffset.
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
    // The old text is released only now that its replacement exists; releasing it earlier would
    // leave x_text dangling on the error paths above. Ownership of t_result passes to the caller
    // through x_text.
    TsValueRelease(x_text);
    x_text = t_result;
}
