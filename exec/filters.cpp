// The Filters module's Base64 workers. Encoding wraps its lines at 72
// characters; decoding skips what is not in the alphabet, so text that came
// through mail or line-wrapping decodes as it was meant.

#include "exec/exec_filters.h"

#include <cstring>

static const char kTsBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool TsFiltersBase64Encode(TsDataRef p_data, TsStringRef &r_string)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    uint64_t t_length = TsDataGetLength(p_data);
    uint64_t t_groups = (t_length + 2) / 3;
    // Four characters a group, a line feed every 18 groups.
    uint64_t t_size = t_groups * 4 + t_groups / 18;
    if (t_size > UINT32_MAX)
        return false;
    char_t *t_chars = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_size), t_chars))
        return false;

    uindex_t t_out = 0;
    for (uint64_t i = 0; i < t_groups; i++)
    {
        uint64_t t_start = i * 3;
        uint32_t t_count = uint32_t(t_length - t_start < 3 ? t_length - t_start : 3);
        uint32_t t_word = uint32_t(t_bytes[t_start]) << 16;
        if (t_count > 1)
            t_word |= uint32_t(t_bytes[t_start + 1]) << 8;
        if (t_count > 2)
            t_word |= t_bytes[t_start + 2];
        t_chars[t_out++] = char_t(kTsBase64Alphabet[(t_word >> 18) & 63]);
        t_chars[t_out++] = char_t(kTsBase64Alphabet[(t_word >> 12) & 63]);
        t_chars[t_out++] = char_t(t_count > 1 ? kTsBase64Alphabet[(t_word >> 6) & 63] : '=');
        t_chars[t_out++] = char_t(t_count > 2 ? kTsBase64Alphabet[t_word & 63] : '=');
        if ((i + 1) % 18 == 0)
            t_chars[t_out++] = '\n';
    }
    if (!TsStringCreateWithNativeCharsAndRelease(t_chars, t_out, r_string))
    {
        TsMemoryDeleteArray(t_chars);
        return false;
    }
    return true;
}

// The value 0 to 63 of an alphabet character, -1 for any other.
static int TsFiltersBase64Value(char_t p_char)
{
    if (p_char >= 'A' && p_char <= 'Z')
        return p_char - 'A';
    if (p_char >= 'a' && p_char <= 'z')
        return p_char - 'a' + 26;
    if (p_char >= '0' && p_char <= '9')
        return p_char - '0' + 52;
    if (p_char == '+')
        return 62;
    if (p_char == '/')
        return 63;
    return -1;
}

bool TsFiltersBase64Decode(TsStringRef p_string, TsDataRef &r_data)
{
    TsString t_text = TsStringGetOldString(p_string);
    const char_t *t_chars = reinterpret_cast<const char_t *>(t_text.getstring());
    uindex_t t_length = t_text.getlength();
    byte_t *t_bytes = nullptr;
    // Every four characters give at most three bytes.
    if (!TsMemoryNewArray(t_length / 4 * 3 + 3, t_bytes))
        return false;

    uindex_t t_out = 0;
    uint32_t t_word = 0;
    uint32_t t_collected = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        char_t t_char = t_chars[i];
        if (t_char == '=' || t_char == '\0')
            break;
        int t_value = TsFiltersBase64Value(t_char);
        if (t_value < 0)
            continue;
        t_word = t_word << 6 | uint32_t(t_value);
        if (++t_collected == 4)
        {
            t_bytes[t_out++] = byte_t(t_word >> 16);
            t_bytes[t_out++] = byte_t(t_word >> 8);
            t_bytes[t_out++] = byte_t(t_word);
            t_word = 0;
            t_collected = 0;
        }
    }
    // A final group of two or three characters gives one or two bytes.
    if (t_collected >= 2)
    {
        t_word <<= 6 * (4 - t_collected);
        t_bytes[t_out++] = byte_t(t_word >> 16);
        if (t_collected == 3)
            t_bytes[t_out++] = byte_t(t_word >> 8);
    }
    if (!TsDataCreateWithBytesAndRelease(t_bytes, t_out, r_data))
    {
        TsMemoryDeleteArray(t_bytes);
        return false;
    }
    return true;
}

void TsFiltersEvalBase64Encode(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_string)
{
    if (!TsFiltersBase64Encode(p_data, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalBase64Decode(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_data)
{
    if (!TsFiltersBase64Decode(p_string, r_data))
        ctxt.SetExecStat(ES_ERROR);
}
