// String equality and hashing under the four compare options: native text
// through the native tables, anything else through its case-folded and
// normalised codepoints, so that equal text hashes alike in either storage.

#include "foundation/foundation-private.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <cstring>
#include <vector>

// The codepoints of UTF-16 text as the option sees them: simple case folding
// for the caseless options, then NFC for the form-insensitive ones.
static bool __TsStringFilterCodepoints(const unichar_t *p_chars, uindex_t p_count, TsStringOptions p_options,
                                       std::vector<codepoint_t> &r_codepoints)
{
    bool t_fold = p_options == kTsUnicodeCompareOptionCaseless || p_options == kTsUnicodeCompareOptionFolded;
    bool t_normalise = p_options == kTsUnicodeCompareOptionNormalised || p_options == kTsUnicodeCompareOptionCaseless;

    std::vector<unichar_t> t_units;
    const unichar_t *t_text = p_chars;
    uindex_t t_length = p_count;
    if (t_fold)
    {
        t_units.reserve(p_count);
        for (uindex_t i = 0; i < p_count; i++)
        {
            UChar32 t_char = p_chars[i];
            if (U16_IS_LEAD(t_char) && i + 1 < p_count && U16_IS_TRAIL(p_chars[i + 1]))
                t_char = U16_GET_SUPPLEMENTARY(t_char, p_chars[++i]);
            t_char = u_foldCase(t_char, U_FOLD_CASE_DEFAULT);
            if (t_char > 0xFFFF)
            {
                t_units.push_back(unichar_t(U16_LEAD(t_char)));
                t_units.push_back(unichar_t(U16_TRAIL(t_char)));
            }
            else
                t_units.push_back(unichar_t(t_char));
        }
        t_text = t_units.data();
        t_length = uindex_t(t_units.size());
    }

    std::vector<unichar_t> t_normalised;
    if (t_normalise && t_length > 0)
    {
        UErrorCode t_error = U_ZERO_ERROR;
        const UNormalizer2 *t_nfc = unorm2_getNFCInstance(&t_error);
        if (U_FAILURE(t_error) || uint64_t(t_length) * 3 > INT32_MAX)
            return false;
        if (!unorm2_isNormalized(t_nfc, t_text, int32_t(t_length), &t_error) || U_FAILURE(t_error))
        {
            t_error = U_ZERO_ERROR;
            t_normalised.resize(size_t(t_length) * 3);
            int32_t t_size = unorm2_normalize(t_nfc, t_text, int32_t(t_length), t_normalised.data(),
                                              int32_t(t_normalised.size()), &t_error);
            if (U_FAILURE(t_error))
                return false;
            t_text = t_normalised.data();
            t_length = uindex_t(t_size);
        }
    }

    r_codepoints.clear();
    r_codepoints.reserve(t_length);
    for (uindex_t i = 0; i < t_length; i++)
    {
        codepoint_t t_char = t_text[i];
        if (U16_IS_LEAD(t_char) && i + 1 < t_length && U16_IS_TRAIL(t_text[i + 1]))
            t_char = U16_GET_SUPPLEMENTARY(t_char, t_text[++i]);
        r_codepoints.push_back(t_char);
    }
    return true;
}

// The UTF-16 units of a string's text, borrowed or converted into [x_buffer].
static const unichar_t *__TsStringUnits(__TsStringImpl *p_text, std::vector<unichar_t> &x_buffer)
{
    if (!__TsStringIsNative(p_text))
        return p_text->chars;
    x_buffer.resize(size_t(p_text->char_count) + 1);
    TsUnicodeCharsMapFromNative(p_text->native_chars, p_text->char_count, x_buffer.data());
    return x_buffer.data();
}

bool TsStringIsEqualTo(TsStringRef p_left, TsStringRef p_right, TsStringOptions p_options)
{
    if (p_left == p_right)
        return true;
    __TsStringImpl *t_left = __TsStringResolve(p_left);
    __TsStringImpl *t_right = __TsStringResolve(p_right);
    if (t_left == t_right)
        return true;
    bool t_left_empty = t_left->char_count == 0, t_right_empty = t_right->char_count == 0;
    if (t_left_empty || t_right_empty)
        return t_left_empty == t_right_empty;

    bool t_caseless = p_options == kTsUnicodeCompareOptionCaseless || p_options == kTsUnicodeCompareOptionFolded;
    if (__TsStringIsNative(t_left) && __TsStringIsNative(t_right))
        return t_caseless ? TsNativeCharsEqualCaseless(t_left->native_chars, t_left->char_count,
                                                       t_right->native_chars, t_right->char_count)
                          : TsNativeCharsEqualExact(t_left->native_chars, t_left->char_count,
                                                    t_right->native_chars, t_right->char_count);

    if (p_options == kTsUnicodeCompareOptionExact && t_left->char_count != t_right->char_count)
        return false;

    std::vector<unichar_t> t_left_buffer, t_right_buffer;
    const unichar_t *t_left_units = __TsStringUnits(t_left, t_left_buffer);
    const unichar_t *t_right_units = __TsStringUnits(t_right, t_right_buffer);
    if (p_options == kTsUnicodeCompareOptionExact)
        return memcmp(t_left_units, t_right_units, size_t(t_left->char_count) * sizeof(unichar_t)) == 0;

    std::vector<codepoint_t> t_left_codepoints, t_right_codepoints;
    if (!__TsStringFilterCodepoints(t_left_units, t_left->char_count, p_options, t_left_codepoints) ||
        !__TsStringFilterCodepoints(t_right_units, t_right->char_count, p_options, t_right_codepoints))
        return false;
    return t_left_codepoints == t_right_codepoints;
}

bool TsStringIsEqualToNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count, TsStringOptions p_options)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    bool t_caseless = p_options == kTsUnicodeCompareOptionCaseless || p_options == kTsUnicodeCompareOptionFolded;
    if (__TsStringIsNative(t_text))
        return t_caseless ? TsNativeCharsEqualCaseless(t_text->native_chars, t_text->char_count, p_chars, p_count)
                          : TsNativeCharsEqualExact(t_text->native_chars, t_text->char_count, p_chars, p_count);
    TsAutoStringRef t_other;
    if (!TsStringCreateWithNativeChars(p_chars, p_count, t_other.Out()))
        return false;
    return TsStringIsEqualTo(p_string, t_other, p_options);
}

bool TsStringIsEqualToCString(TsStringRef p_string, const char *p_cstring, TsStringOptions p_options)
{
    return TsStringIsEqualToNativeChars(p_string, reinterpret_cast<const char_t *>(p_cstring),
                                        uindex_t(strlen(p_cstring)), p_options);
}

uint32_t TsStringHash(TsStringRef p_string, TsStringOptions p_options)
{
    __TsStringImpl *t_text = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_text))
        return TsNativeCharsHash(t_text->native_chars, t_text->char_count, p_options);

    uint32_t t_hash = 0x811C9DC5u;
    auto t_step = [&t_hash](codepoint_t p_char) {
        t_hash = (t_hash ^ (p_char & 0xFF)) * 16777619u;
        t_hash = (t_hash ^ ((p_char >> 8) & 0xFF)) * 16777619u;
    };
    if (p_options == kTsUnicodeCompareOptionExact)
    {
        for (uindex_t i = 0; i < t_text->char_count; i++)
        {
            codepoint_t t_char = t_text->chars[i];
            if (U16_IS_LEAD(t_char) && i + 1 < t_text->char_count && U16_IS_TRAIL(t_text->chars[i + 1]))
                t_char = U16_GET_SUPPLEMENTARY(t_char, t_text->chars[++i]);
            t_step(t_char);
        }
        return t_hash;
    }
    std::vector<codepoint_t> t_codepoints;
    if (!__TsStringFilterCodepoints(t_text->chars, t_text->char_count, p_options, t_codepoints))
        return t_hash;
    for (codepoint_t t_char : t_codepoints)
        t_step(t_char);
    return t_hash;
}
