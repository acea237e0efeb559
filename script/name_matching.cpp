// Matching names given in scripts against objects, and the native text
// range helpers.

#include "script/name_matching.h"

#include <cstring>

// Matches names given in scripts against object names, and searches, lowercases, regrows and
// splits native text. The name matcher tries plain caseless equality first, then takes the given
// text apart as a type word followed by a quoted name, getting the word from the table here. The
// range helpers keep no state between calls and work directly on the caller's buffers.
static const char *const kTsTypeWords[] = {
    "stack",  "audioclip", "videoclip", "background", "card",  "",        "group", "",    "button",
    "",       "scrollbar", "player",    "image",      "graphic", "EPS", "magnifier", "colorPalette", "field",
};

const char *TsU_typeword(uint32_t p_type)
{
    if (p_type < 41 || p_type > 58)
        return "";
    // Type codes start at 41, so 49 reads entry 8, "button", and 58 reads the last entry, 17,
    // "field". The table's order must follow the codes.
    return kTsTypeWords[p_type - 41];
}

bool TsU_matchname(TsNameRef p_given, uint32_t p_type, TsNameRef p_name)
{
    if (p_name == nullptr || TsNameIsEmpty(p_name) || p_given == nullptr || TsNameIsEmpty(p_given))
        return false;
    if (TsNameIsEqualTo(p_given, p_name, kTsUnicodeCompareOptionCaseless))
        return true;

    TsStringRef t_given = TsNameGetString(p_given);
    TsStringRef t_name = TsNameGetString(p_name);
    uindex_t t_given_length = TsStringGetLength(t_given);
    uindex_t t_name_length = TsStringGetLength(t_name);
    uindex_t t_quote = 0;
    if (!TsStringFirstIndexOfChar(t_given, '"', 0, kTsUnicodeCompareOptionExact, t_quote))
        return false;
    // The closing quote follows the name directly and lies inside the text.
    if (!(t_name_length + 1 < t_given_length - t_quote))
        return false;
    // For button "OK" the first quote is at 7 and the name has 2 characters, so the closing quote
    // must be at 10. The length test before this keeps that index inside the text.
    if (TsStringGetCharAtIndex(t_given, t_quote + 1 + t_name_length) != '"')
        return false;
    if (!TsStringSubstringIsEqualTo(t_given, TsRangeMake(t_quote + 1, t_name_length), t_name,
                                    kTsUnicodeCompareOptionCaseless))
        return false;

    const char *t_word = TsU_typeword(p_type);
    uindex_t t_word_length = uindex_t(strlen(t_word));
    if (t_word_length > t_quote)
        return false;
    for (uindex_t i = 0; i < t_word_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(t_given, i);
        // The range test must come before the narrowing, or U+0162 would become 0x62 and pass as
        // "b". Both sides are lowered because some table words contain capitals.
        if (t_char > 0x7F || TsNativeCharLowercase(char_t(t_char)) != TsNativeCharLowercase(char_t(t_word[i])))
            return false;
    }
    return true;
}

bool TsU_offset(const TsString &p_part, const TsString &p_whole, uint32_t &r_offset, bool p_case_sensitive)
{
    r_offset = 0;
    uint32_t t_part = p_part.getlength(), t_whole = p_whole.getlength();
    if (t_part == 0 || t_whole == 0 || t_part > t_whole)
        return false;
    const char *t_p = p_part.getstring();
    const char *t_w = p_whole.getstring();
    // The subtraction cannot wrap, since a part longer than the whole has already returned.
    for (uint32_t i = 0; i <= t_whole - t_part; i++)
    {
        bool t_match;
        if (p_case_sensitive)
            t_match = memcmp(t_w + i, t_p, t_part) == 0;
        else
            t_match = TsNativeCharLowercase(char_t(t_w[i])) == TsNativeCharLowercase(char_t(t_p[0])) &&
                      TsU_strncasecmp(t_w + i, t_p, t_part) == 0;
        if (t_match)
        {
            r_offset = i;
            return true;
        }
    }
    return false;
}

void TsU_lower(char *r_dest, const TsString &p_range)
{
    // Each byte is read before its own position is written, so the destination may be the range's
    // own buffer. It needs room for the range's full length.
    for (uint32_t i = 0; i < p_range.getlength(); i++)
        r_dest[i] = char(TsNativeCharLowercase(char_t(p_range.getstring()[i])));
}

void TsU_realloc(void **x_block, uint32_t p_old_count, uint32_t p_new_count, uint32_t p_element_size)
{
    void *t_new = nullptr;
    if (!TsMemoryNewArray(p_new_count, p_element_size, t_new))
        return;
    // Taking the smaller count keeps the copy within both blocks, whether growing or shrinking.
    uint32_t t_keep = p_old_count < p_new_count ? p_old_count : p_new_count;
    if (*x_block != nullptr && t_keep != 0)
        memcpy(t_new, *x_block, size_t(t_keep) * p_element_size);
    TsMemoryDeleteArray(*x_block);
    *x_block = t_new;
}

void TsU_break_string(const TsString &p_text, TsString *&x_ranges, uint16_t &r_count, bool p_wide)
{
    // The old ranges go first, so every early return leaves a null array and a zero count.
    TsMemoryDeleteArray(x_ranges);
    x_ranges = nullptr;
    r_count = 0;
    const char *t_chars = p_text.getstring();
    if (t_chars == nullptr)
        return;
    uint32_t t_unit = p_wide ? 2 : 1;
    uint32_t t_units = p_text.getlength() / t_unit;
    auto t_is_feed = [&](uint32_t i) {
        if (!p_wide)
            return t_chars[i] == '\n';
        // Copying the two bytes avoids an unaligned 16-bit read.
        uint16_t t_value;
        memcpy(&t_value, t_chars + 2 * i, 2);
        return t_value == '\n';
    };
    uint32_t t_count = 1;
    // Skipping the last unit keeps a final feed from counting as another line: "a\nb\n" gives 2,
    // as does "a\nb".
    for (uint32_t i = 0; i + 1 < t_units; i++)
        if (t_is_feed(i))
            t_count++;
    // The count is kept in 16 bits: a text of more lines is cut there.
    if (t_count > 0xFFFF)
        t_count = 0xFFFF;
    void *t_block = nullptr;
    if (!TsMemoryNewArray(t_count, sizeof(TsString), t_block))
        return;
    x_ranges = static_cast<TsString *>(t_block);
    uint32_t t_line = 0, t_start = 0;
    for (uint32_t i = 0; i < t_units && t_line < t_count; i++)
        if (t_is_feed(i))
        {
            x_ranges[t_line++].set(t_chars + t_start * t_unit, uint16_t((i - t_start) * t_unit));
            t_start = i + 1;
        }
    // Stores the text after the last feed. When a final feed already closed the last counted line,
    // nothing is added; an empty, non-null text yields one empty range.
    if (t_line < t_count)
        x_ranges[t_line++].set(t_chars + t_start * t_unit, uint16_t((t_units - t_start) * t_unit));
    r_count = uint16_t(t_line);
}
