// Looks error numbers up in the description tables that the build makes
// from error_codes.h (error_texts_table.inc, beside the build's objects).

#include "script/error_texts.h"

#include <cstddef>

namespace
{
struct TsErrorText
{
    uint16_t code;
    const char *text;
};

#include "error_texts_table.inc"

template <size_t N> const char *TsErrorTextFind(const TsErrorText (&p_table)[N], uint16_t p_code)
{
    size_t t_low = 0, t_high = N;
    while (t_low < t_high)
    {
        size_t t_mid = t_low + (t_high - t_low) / 2;
        if (p_table[t_mid].code < p_code)
            t_low = t_mid + 1;
        else
            t_high = t_mid;
    }
    return t_low < N && p_table[t_low].code == p_code ? p_table[t_low].text : nullptr;
}
} // namespace

const char *TsErrorGetParseText(uint16_t p_code)
{
    return TsErrorTextFind(s_parse_texts, p_code);
}

const char *TsErrorGetExecText(uint16_t p_code)
{
    return TsErrorTextFind(s_exec_texts, p_code);
}
