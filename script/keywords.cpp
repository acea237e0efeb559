// Binary search of the keyword and constant tables. Words are compared
// through the engine's own native lowercasing table, never the C library's
// locale, so the order the tables are held in is the order searched.

#include "script/keywords.h"

namespace
{

// The native lowercasing table, read once so that each comparison is a
// table load rather than a call.
struct KeywordLowerTable
{
    char_t map[256];
    KeywordLowerTable()
    {
        for (unsigned i = 0; i < 256; i++)
            map[i] = TsNativeCharLowercase(static_cast<char_t>(i));
    }
};

const KeywordLowerTable &KeywordGetLowerTable()
{
    static const KeywordLowerTable s_table;
    return s_table;
}

// Compares the lowered token [p_lowered] of [p_length] bytes with a row's
// text over the token's length: negative when the token sorts first. A row
// that is longer but agrees over the whole token sorts after the token.
int KeywordCompare(const char_t *p_lowered, uindex_t p_length, const char *p_text, const char_t *p_map)
{
    const char_t *t_text = reinterpret_cast<const char_t *>(p_text);
    for (uindex_t i = 0; i < p_length; i++)
    {
        char_t t_row = p_map[t_text[i]];
        if (t_row == 0)
            return 1;
        if (p_lowered[i] != t_row)
            return static_cast<int>(p_lowered[i]) - static_cast<int>(t_row);
    }
    return t_text[p_length] != 0 ? -1 : 0;
}

// Lowers [p_token] into [r_lowered]; false when it is empty or longer than
// any row, which no row can then equal.
bool KeywordLowerToken(const char_t *p_token, uindex_t p_length, char_t (&r_lowered)[kKeywordMaxLength], const char_t *p_map)
{
    if (p_length == 0 || p_length > kKeywordMaxLength)
        return false;
    for (uindex_t i = 0; i < p_length; i++)
        r_lowered[i] = p_map[p_token[i]];
    return true;
}

template <typename Row, const char *Row::*Text>
bool KeywordSearch(const Row *p_rows, uindex_t p_count, const char_t *p_token, uindex_t p_length, const Row *&r_row)
{
    const char_t *t_map = KeywordGetLowerTable().map;
    char_t t_lowered[kKeywordMaxLength];
    if (!KeywordLowerToken(p_token, p_length, t_lowered, t_map))
        return false;

    uindex_t t_low = 0;
    uindex_t t_high = p_count;
    while (t_low < t_high)
    {
        uindex_t t_middle = t_low + (t_high - t_low) / 2;
        int t_order = KeywordCompare(t_lowered, p_length, p_rows[t_middle].*Text, t_map);
        if (t_order == 0)
        {
            r_row = &p_rows[t_middle];
            return true;
        }
        if (t_order < 0)
            t_high = t_middle;
        else
            t_low = t_middle + 1;
    }
    return false;
}

} // namespace

bool TsKeywordTableFind(Script_point p_table, const char_t *p_token, uindex_t p_length, const LT *&r_row)
{
    if (p_table >= kScriptPointCount)
        return false;
    return KeywordSearch<LT, &LT::text>(table_pointers[p_table], table_sizes[p_table], p_token, p_length, r_row);
}

bool TsConstantTableFind(const char_t *p_token, uindex_t p_length, const TsConstantRow *&r_row)
{
    return KeywordSearch<TsConstantRow, &TsConstantRow::name>(constant_table, constant_table_size, p_token, p_length, r_row);
}
