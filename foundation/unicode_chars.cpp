// Character-level converters under strings and encodings: UTF-16 code units
// to and from native (MacRoman) bytes, and UTF-16 to and from UTF-8. They
// work on caller buffers, allocate nothing and never fail on bad input; what
// cannot be converted is replaced, skipped or passed through.

#include "foundation/foundation.h"

#include <cstdint>
#include <cstring>

// [SECTION] UTF-16 and native

bool TsUnicodeCharMapToNative(unichar_t p_char, char_t &r_char)
{
    if (p_char < 0x80)
    {
        r_char = char_t(p_char);
        return true;
    }
    return TsUnicodeMapToNativeSingleton_MacRoman(p_char, r_char);
}

char_t TsUnicodeCharMapToNativeLossy(unichar_t p_char)
{
    char_t t_char;
    if (!TsUnicodeCharMapToNative(p_char, t_char))
        return '?';
    return t_char;
}

bool TsUnicodeCharsMapToNative(const unichar_t *p_chars, uindex_t p_count, char_t *r_native, uindex_t &r_count, char_t p_replacement)
{
    bool t_all_mapped = true;
    for (uindex_t i = 0; i < p_count; i++)
    {
        if (!TsUnicodeCharMapToNative(p_chars[i], r_native[i]))
        {
            r_native[i] = p_replacement;
            t_all_mapped = false;
        }
    }
    r_count = p_count;
    return t_all_mapped;
}

unichar_t TsUnicodeCharMapFromNative(char_t p_char)
{
    if (p_char < 0x80)
        return p_char;
    return kTsStringUnicodeFromMacRoman_Mapping[p_char - 0x80];
}

void TsUnicodeCharsMapFromNative(const char_t *p_native, uindex_t p_count, unichar_t *r_chars)
{
    for (uindex_t i = 0; i < p_count; i++)
        r_chars[i] = TsUnicodeCharMapFromNative(p_native[i]);
}

// [SECTION] UTF-16 and UTF-8

// The results are counts in uindex_t. A measured length that would pass its
// largest value stops before the character that would overflow it, the same
// way a full buffer does, so measuring and then converting into a buffer of
// the measured size always agree.
static const uint64_t kTsUnicodeCharsCountLimit = UINT32_MAX;

uindex_t TsUnicodeCharsMapToUTF8(const unichar_t *p_chars, uindex_t p_count, char *r_utf8, uindex_t p_size)
{
    uint64_t t_limit = p_size == 0 ? kTsUnicodeCharsCountLimit : p_size;
    uint64_t t_length = 0;
    uindex_t i = 0;
    while (i < p_count)
    {
        // A high surrogate followed inside the text by a low one is one
        // codepoint; any other unit, a lone surrogate too, stands for itself.
        codepoint_t t_codepoint = p_chars[i];
        uindex_t t_units = 1;
        if (t_codepoint >= 0xD800 && t_codepoint <= 0xDBFF && i + 1 < p_count &&
            p_chars[i + 1] >= 0xDC00 && p_chars[i + 1] <= 0xDFFF)
        {
            t_codepoint = ((t_codepoint - 0xD800) << 10) + (p_chars[i + 1] - 0xDC00) + 0x10000;
            t_units = 2;
        }

        uint8_t t_bytes[4];
        uint32_t t_byte_count;
        if (t_codepoint < 0x80)
        {
            t_bytes[0] = uint8_t(t_codepoint);
            t_byte_count = 1;
        }
        else if (t_codepoint < 0x800)
        {
            t_bytes[0] = uint8_t(0xC0 | (t_codepoint >> 6));
            t_bytes[1] = uint8_t(0x80 | (t_codepoint & 0x3F));
            t_byte_count = 2;
        }
        else if (t_codepoint < 0x10000)
        {
            t_bytes[0] = uint8_t(0xE0 | (t_codepoint >> 12));
            t_bytes[1] = uint8_t(0x80 | ((t_codepoint >> 6) & 0x3F));
            t_bytes[2] = uint8_t(0x80 | (t_codepoint & 0x3F));
            t_byte_count = 3;
        }
        else
        {
            t_bytes[0] = uint8_t(0xF0 | (t_codepoint >> 18));
            t_bytes[1] = uint8_t(0x80 | ((t_codepoint >> 12) & 0x3F));
            t_bytes[2] = uint8_t(0x80 | ((t_codepoint >> 6) & 0x3F));
            t_bytes[3] = uint8_t(0x80 | (t_codepoint & 0x3F));
            t_byte_count = 4;
        }

        if (t_length + t_byte_count > t_limit)
            break;
        if (p_size != 0)
            memcpy(r_utf8 + t_length, t_bytes, t_byte_count);
        t_length += t_byte_count;
        i += t_units;
    }
    return uindex_t(t_length);
}

uindex_t TsUnicodeCharsMapFromUTF8(const char *p_utf8, uindex_t p_count, unichar_t *r_chars, uindex_t p_size)
{
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(p_utf8);
    uint64_t t_limit = p_size == 0 ? kTsUnicodeCharsCountLimit : p_size;
    uint64_t t_length = 0;
    uindex_t i = 0;
    while (i < p_count)
    {
        uint8_t t_lead = t_bytes[i];
        uint32_t t_trail_count;
        codepoint_t t_value;
        if (t_lead < 0x80)
        {
            t_trail_count = 0;
            t_value = t_lead;
        }
        else if ((t_lead & 0xE0) == 0xC0)
        {
            t_trail_count = 1;
            t_value = t_lead & 0x1F;
        }
        else if ((t_lead & 0xF0) == 0xE0)
        {
            t_trail_count = 2;
            t_value = t_lead & 0x0F;
        }
        else if ((t_lead & 0xF8) == 0xF0)
        {
            t_trail_count = 3;
            t_value = t_lead & 0x07;
        }
        else
        {
            // A stray continuation byte or 0xF8-0xFF: skipped on its own.
            i++;
            continue;
        }

        // The continuation bytes must all be present and of the form
        // 10xxxxxx; otherwise only the lead byte is skipped.
        bool t_complete = uint64_t(i) + t_trail_count < p_count;
        for (uint32_t k = 1; t_complete && k <= t_trail_count; k++)
        {
            uint8_t t_trail = t_bytes[i + k];
            if ((t_trail & 0xC0) != 0x80)
                t_complete = false;
            else
                t_value = (t_value << 6) | (t_trail & 0x3F);
        }
        if (!t_complete)
        {
            i++;
            continue;
        }

        // Overlong forms and encoded surrogates are kept as their values. A
        // four-byte form beyond the last codepoint has no UTF-16 form and
        // becomes the replacement character.
        if (t_value > 0x10FFFF)
            t_value = 0xFFFD;

        uint32_t t_unit_count = t_value > 0xFFFF ? 2 : 1;
        if (t_length + t_unit_count > t_limit)
            break;
        if (p_size != 0)
        {
            if (t_unit_count == 1)
                r_chars[t_length] = unichar_t(t_value);
            else
            {
                r_chars[t_length] = unichar_t(((t_value - 0x10000) >> 10) + 0xD800);
                r_chars[t_length + 1] = unichar_t((t_value & 0x3FF) | 0xDC00);
            }
        }
        t_length += t_unit_count;
        i += 1 + t_trail_count;
    }
    return uindex_t(t_length);
}
