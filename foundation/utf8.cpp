// Conversions at the engine's borders: UTF-8 byte buffers to and from UTF-16
// buffers without foundation values (malformed bytes are skipped, not
// replaced), and line endings between the engine's line feeds and the
// carriage returns of the platform's text files.

#include "foundation/foundation.h"

#include <cstring>

// [SECTION] UTF-8 buffers

uindex_t UTF8ToUnicode(const char *p_utf8, uindex_t p_byte_count, unichar_t *r_chars, uindex_t p_buffer_bytes)
{
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(p_utf8);
    bool t_measure = p_buffer_bytes == 0;
    uint64_t t_produced = 0;
    uindex_t i = 0;
    while (i < p_byte_count)
    {
        uint8_t t_lead = t_bytes[i];
        codepoint_t t_char;
        uindex_t t_trail;
        if (t_lead < 0x80)
        {
            t_char = t_lead;
            t_trail = 0;
        }
        else if ((t_lead & 0xE0) == 0xC0)
        {
            t_char = t_lead & 0x1F;
            t_trail = 1;
        }
        else if ((t_lead & 0xF0) == 0xE0)
        {
            t_char = t_lead & 0x0F;
            t_trail = 2;
        }
        else if ((t_lead & 0xF8) == 0xF0)
        {
            t_char = t_lead & 0x07;
            t_trail = 3;
        }
        else
        {
            i++; // a stray continuation byte or an invalid lead byte
            continue;
        }

        if (t_trail > p_byte_count - i - 1)
        {
            i++; // cut short by the end of the input
            continue;
        }
        bool t_valid = true;
        for (uindex_t k = 1; k <= t_trail; k++)
        {
            if ((t_bytes[i + k] & 0xC0) != 0x80)
            {
                t_valid = false;
                break;
            }
            t_char = (t_char << 6) | (t_bytes[i + k] & 0x3F);
        }
        if (!t_valid)
        {
            i++;
            continue;
        }

        uindex_t t_units = t_char > 0xFFFF ? 2 : 1;
        if (!t_measure)
        {
            if (t_produced + t_units * 2 > p_buffer_bytes)
                break;
            unichar_t *t_out = r_chars + t_produced / 2;
            if (t_units == 2)
            {
                t_out[0] = unichar_t(0xD800 + ((t_char - 0x10000) >> 10));
                t_out[1] = unichar_t(0xDC00 + (t_char & 0x3FF));
            }
            else
                t_out[0] = unichar_t(t_char);
        }
        t_produced += t_units * 2;
        i += t_trail + 1;
    }
    return t_produced > UINT32_MAX ? UINT32_MAX : uindex_t(t_produced);
}

uindex_t UnicodeToUTF8(const unichar_t *p_chars, uindex_t p_byte_count, char *r_utf8, uindex_t p_buffer_bytes)
{
    bool t_measure = p_buffer_bytes == 0;
    uindex_t t_count = p_byte_count / 2;
    uint64_t t_produced = 0;
    for (uindex_t i = 0; i < t_count; i++)
    {
        codepoint_t t_char = p_chars[i];
        if (t_char >= 0xD800 && t_char <= 0xDBFF && i + 1 < t_count &&
            p_chars[i + 1] >= 0xDC00 && p_chars[i + 1] <= 0xDFFF)
        {
            t_char = 0x10000 + ((t_char - 0xD800) << 10) + (p_chars[i + 1] - 0xDC00);
            i++;
        }

        uint8_t t_out[4];
        uindex_t t_length;
        if (t_char < 0x80)
        {
            t_out[0] = uint8_t(t_char);
            t_length = 1;
        }
        else if (t_char < 0x800)
        {
            t_out[0] = uint8_t(0xC0 | (t_char >> 6));
            t_out[1] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 2;
        }
        else if (t_char < 0x10000)
        {
            t_out[0] = uint8_t(0xE0 | (t_char >> 12));
            t_out[1] = uint8_t(0x80 | ((t_char >> 6) & 0x3F));
            t_out[2] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 3;
        }
        else
        {
            t_out[0] = uint8_t(0xF0 | (t_char >> 18));
            t_out[1] = uint8_t(0x80 | ((t_char >> 12) & 0x3F));
            t_out[2] = uint8_t(0x80 | ((t_char >> 6) & 0x3F));
            t_out[3] = uint8_t(0x80 | (t_char & 0x3F));
            t_length = 4;
        }

        if (!t_measure)
        {
            if (t_produced + t_length > p_buffer_bytes)
                break;
            memcpy(r_utf8 + t_produced, t_out, t_length);
        }
        t_produced += t_length;
    }
    return t_produced > UINT32_MAX ? UINT32_MAX : uindex_t(t_produced);
}

// [SECTION] Line endings

// Builds the converted UTF-16 text in one pass; the rules are applied in
// the order CR LF to LF CR, LF CR to LF, lone CR to LF, then the Unicode
// separators, each over the whole text, which comes to: CR LF, LF CR and
// CR each end one line, and the pairs formed only by the first rule (such
// as the LF CR made from CR LF, or an LF CR already in the text) collapse.
bool TsStringConvertLineEndingsToWendrake(TsStringRef p_string, TsStringRef &r_string)
{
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
