// Conversions at the engine's borders: UTF-8 byte buffers to and from UTF-16
// buffers without foundation values (malformed bytes are skipped, and a
// four-byte form beyond the last codepoint becomes U+FFFD), and line endings
// between the engine's line feeds and the platform's carriage returns.

#include "foundation/foundation.h"

#include <cstring>

// [SECTION] UTF-8 buffers

// Byte counts over the codepoint conversions of unicode_chars.cpp. A
// buffer too small for one unit still writes nothing, rather than measuring.

uindex_t UTF8ToUnicode(const char *p_utf8, uindex_t p_byte_count, unichar_t *r_chars, uindex_t p_buffer_bytes)
{
    if (p_buffer_bytes != 0 && p_buffer_bytes < sizeof(unichar_t))
        return 0;
    uint64_t t_units = TsUnicodeCharsMapFromUTF8(p_utf8, p_byte_count, r_chars, p_buffer_bytes / sizeof(unichar_t));
    uint64_t t_bytes = t_units * sizeof(unichar_t);
    return t_bytes > UINT32_MAX ? UINT32_MAX : uindex_t(t_bytes);
}

uindex_t UnicodeToUTF8(const unichar_t *p_chars, uindex_t p_byte_count, char *r_utf8, uindex_t p_buffer_bytes)
{
    return TsUnicodeCharsMapToUTF8(p_chars, p_byte_count / sizeof(unichar_t), r_utf8, p_buffer_bytes);
}

// [SECTION] Line endings

// Builds the converted UTF-16 text in one pass; the rules are applied in
// the order CR LF to LF CR, LF CR to LF, lone CR to LF, then the Unicode
// separators, each over the whole text, which comes to: CR LF, LF CR and
// CR each end one line, and the pairs formed only by the first rule (such
// as the LF CR made from CR LF, or an LF CR already in the text) collapse.
bool TsStringConvertLineEndingsToWendrake(TsStringRef p_string, TsStringRef &r_string)
{
    // Native text with no return has nothing the rules change (the two
    // separators are not native characters).
    if (TsStringIsNative(p_string))
    {
        uindex_t t_native_length = 0;
        const char_t *t_native = TsStringGetNativeCharPtrAndLength(p_string, t_native_length);
        if (t_native != nullptr && memchr(t_native, 13, t_native_length) == nullptr)
            return TsStringCopy(p_string, r_string);
    }
    uindex_t t_length = TsStringGetLength(p_string);
    unichar_t *t_chars;
    if (!TsMemoryNewArray(t_length, t_chars))
        return false;
    TsStringGetChars(p_string, TsRangeMake(0, t_length), t_chars);

    // Rule 1, over the whole text: every CR LF pair becomes LF CR.
    for (uindex_t i = 0; i + 1 < t_length; i++)
    {
        if (t_chars[i] == 13 && t_chars[i + 1] == 10)
        {
            t_chars[i] = 10;
            t_chars[i + 1] = 13;
            i++;
        }
    }
    // Rule 2: every LF CR pair becomes LF; rule 3: every remaining CR
    // becomes LF; rule 4: the separators.
    uindex_t t_out = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        unichar_t t_char = t_chars[i];
        if (t_char == 10 && i + 1 < t_length && t_chars[i + 1] == 13)
            i++;
        else if (t_char == 13)
            t_char = 10;
        else if (t_char == 0x2028)
            t_char = 11;
        else if (t_char == 0x2029)
            t_char = 10;
        t_chars[t_out++] = t_char;
    }

    bool t_made = TsStringCreateWithChars(t_chars, t_out, r_string);
    TsMemoryDeleteArray(t_chars);
    return t_made;
}

bool TsStringConvertLineEndingsFromWendrake(TsStringRef p_string, TsStringRef &r_string)
{
    uindex_t t_length = TsStringGetLength(p_string);
    unichar_t *t_chars;
    if (!TsMemoryNewArray(t_length, t_chars))
        return false;
    TsStringGetChars(p_string, TsRangeMake(0, t_length), t_chars);
    for (uindex_t i = 0; i < t_length; i++)
        if (t_chars[i] == 10)
            t_chars[i] = 13;
    bool t_made = TsStringCreateWithChars(t_chars, t_length, r_string);
    TsMemoryDeleteArray(t_chars);
    return t_made;
}
