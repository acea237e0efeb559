// String comparison, search, replacement and splitting under the four
// compare options. Native text against native text runs on bytes through the
// native tables; anything else goes to the Unicode comparison layer, which
// streams both texts through filter chains.
//
// [SECTION] Texts and the cannot-match test
// [SECTION] Equality, order and hashing
// [SECTION] Prefixes and suffixes
// [SECTION] Searching
// [SECTION] Delimiter walks
// [SECTION] Dividing
// [SECTION] Replacing
// [SECTION] Splitting and matching

#include "foundation/foundation-private.h"
#include "foundation/foundation-icu.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

// [SECTION] Texts and the cannot-match test

namespace
{
// The characters of a string, borrowed from the direct string holding them.
struct Text
{
    const void *chars;
    uindex_t count;
    bool native;

    explicit Text(TsStringRef p_string)
    {
        __TsStringImpl *t_string = __TsStringResolve(p_string);
        native = __TsStringIsNative(t_string);
        chars = native ? static_cast<const void *>(t_string->native_chars) : static_cast<const void *>(t_string->chars);
        count = t_string->char_count;
    }
    Text(const void *p_chars, uindex_t p_count, bool p_native) : chars(p_chars), count(p_count), native(p_native) {}

    const char_t *Native() const { return static_cast<const char_t *>(chars); }
    const unichar_t *Units() const { return static_cast<const unichar_t *>(chars); }

    // The clamped [p_range] of this text.
    Text Sub(TsRange p_range) const
    {
        TsRange t_range = __TsStringClampRange(count, p_range);
        const void *t_chars = native ? static_cast<const void *>(Native() + t_range.offset)
                                     : static_cast<const void *>(Units() + t_range.offset);
        return Text(t_chars, t_range.length, native);
    }
};
} // namespace

static inline bool __TsOptionIsCaseless(TsStringOptions p_options)
{
    return p_options == kTsUnicodeCompareOptionCaseless || p_options == kTsUnicodeCompareOptionFolded;
}

static inline bool __TsOptionIsNormalising(TsStringOptions p_options)
{
    return p_options == kTsUnicodeCompareOptionNormalised || p_options == kTsUnicodeCompareOptionCaseless;
}

static inline bool __TsCodepointHasNativeForm(codepoint_t p_codepoint)
{
    char_t t_byte;
    return p_codepoint < 0x80 || (p_codepoint <= 0xFFFF && TsUnicodeMapToNativeSingleton_MacRoman(p_codepoint, t_byte));
}

// The codepoints native text can become under the folding options: the
// simple case folds of the 256 native characters.
static bool __TsCodepointIsNativeFold(codepoint_t p_codepoint)
{
    static const struct Folds
    {
        codepoint_t folds[256];
        Folds()
        {
            for (unsigned b = 0; b < 256; b++)
                folds[b] = codepoint_t(
                    TsICU().u_foldCase(UChar32(TsUnicodeCharMapFromNative(char_t(b))), U_FOLD_CASE_DEFAULT));
        }
    } s_folds;
    for (unsigned b = 0; b < 256; b++)
        if (s_folds.folds[b] == p_codepoint)
            return true;
    return false;
}

// True when the unit at [p_index] proves that no text native storage can
// hold compares equal under [p_options]: it has no native form and neither
// folding nor composition can give it one.
static bool __TsUnitIsStubborn(const unichar_t *p_units, uindex_t p_count, uindex_t p_index, TsStringOptions p_options)
{
    unichar_t t_unit = p_units[p_index];
    // Surrogates stand for characters beyond the native set under every
    // option (their folds and compositions stay outside it too).
    if (U16_IS_SURROGATE(t_unit))
        return true;
    if (__TsCodepointHasNativeForm(t_unit))
        return false;

    codepoint_t t_codepoint = t_unit;
    if (__TsOptionIsCaseless(p_options))
    {
        t_codepoint = codepoint_t(TsICU().u_foldCase(UChar32(t_unit), U_FOLD_CASE_DEFAULT));
        if (__TsCodepointHasNativeForm(t_codepoint) || __TsCodepointIsNativeFold(t_codepoint))
            return false;
    }
    // Under the normalising options a character that NFC leaves alone (it
    // composes with nothing before it and has no singleton decomposition)
    // stays outside the native set.
    if (__TsOptionIsNormalising(p_options))
        return TsICU().u_getIntPropertyValue(UChar32(t_codepoint), UCHAR_NFC_QUICK_CHECK) == UNORM_YES;
    return true;
}

// The cannot-match test: true only when [p_string] (UTF-16 storage) is
// proven to hold a character that keeps it from equalling any native text
// under [p_options]. The can-be-native bit proves the opposite; a clear bit
// and the analysis bits only mean "not known", so the proof is a scan.
static bool __TsStringCannotBeNative(TsStringRef p_string, TsStringOptions p_options)
{
    __TsStringImpl *t_string = __TsStringResolve(p_string);
    if (__TsStringIsNative(t_string) || (t_string->flags & kTsStringFlagCanBeNative) != 0)
        return false;
    for (uindex_t i = 0; i < t_string->char_count; i++)
        if (__TsUnitIsStubborn(t_string->chars, t_string->char_count, i, p_options))
            return true;
    return false;
}

static bool __TsNativeCharsEqual(const Text &p_left, const Text &p_right, TsStringOptions p_options)
{
    if (__TsOptionIsCaseless(p_options))
        return TsNativeCharsEqualCaseless(p_left.Native(), p_left.count, p_right.Native(), p_right.count);
    return TsNativeCharsEqualExact(p_left.Native(), p_left.count, p_right.Native(), p_right.count);
}

static bool __TsTextsEqual(const Text &p_left, const Text &p_right, TsStringOptions p_options)
{
    if ((p_left.count == 0) != (p_right.count == 0))
        return false;
    if (p_left.count == 0)
        return true;
    if (p_left.native && p_right.native)
        return __TsNativeCharsEqual(p_left, p_right, p_options);
    // Exact comparison maps units one to one, native or not.
    if (p_options == kTsUnicodeCompareOptionExact && p_left.count != p_right.count)
        return false;
    return TsUnicodeCompare(p_left.chars, p_left.count, p_left.native, p_right.chars, p_right.count, p_right.native, p_options) == 0;
}

// [SECTION] Equality, order and hashing

bool TsStringIsEqualTo(TsStringRef p_left, TsStringRef p_right, TsStringOptions p_options)
{
    if (p_left == p_right || __TsStringResolve(p_left) == __TsStringResolve(p_right))
        return true;
    Text t_left(p_left), t_right(p_right);
    if ((t_left.count == 0) != (t_right.count == 0))
        return false;
    if (t_left.native != t_right.native && t_left.count != 0)
    {
        if (__TsStringCannotBeNative(t_left.native ? p_right : p_left, p_options))
            return false;
    }
    return __TsTextsEqual(t_left, t_right, p_options);
}

bool TsStringIsEqualToNativeChars(TsStringRef p_string, const char_t *p_chars, uindex_t p_count, TsStringOptions p_options)
{
    Text t_string(p_string);
    Text t_other(p_chars, p_count, true);
    if (t_string.native)
        return __TsNativeCharsEqual(t_string, t_other, p_options);
    if (p_count != 0 && __TsStringCannotBeNative(p_string, p_options))
        return false;
    return __TsTextsEqual(t_string, t_other, p_options);
}

bool TsStringIsEqualToCString(TsStringRef p_string, const char *p_cstring, TsStringOptions p_options)
{
    return TsStringIsEqualToNativeChars(p_string, reinterpret_cast<const char_t *>(p_cstring), uindex_t(strlen(p_cstring)), p_options);
}

bool TsStringSubstringIsEqualTo(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options)
{
    Text t_string = Text(p_string).Sub(p_range);
    Text t_other(p_other);
    if (t_string.native && !t_other.native && t_string.count != 0 && __TsStringCannotBeNative(p_other, p_options))
        return false;
    return __TsTextsEqual(t_string, t_other, p_options);
}

bool TsStringSubstringIsEqualToSubstring(TsStringRef p_left, TsRange p_left_range, TsStringRef p_right, TsRange p_right_range, TsStringOptions p_options)
{
    return __TsTextsEqual(Text(p_left).Sub(p_left_range), Text(p_right).Sub(p_right_range), p_options);
}

int32_t TsStringCompareTo(TsStringRef p_left, TsStringRef p_right, TsStringOptions p_options)
{
    Text t_left(p_left), t_right(p_right);
    return TsUnicodeCompare(t_left.chars, t_left.count, t_left.native, t_right.chars, t_right.count, t_right.native, p_options);
}

uint32_t TsStringHash(TsStringRef p_string, TsStringOptions p_options)
{
    Text t_text(p_string);
    if (t_text.native)
        return TsNativeCharsHash(t_text.Native(), t_text.count, p_options);
    return TsUnicodeHash(t_text.Units(), t_text.count, p_options);
}

// [SECTION] Prefixes and suffixes

// The shared prefix (suffix) of two texts: units of each that matched.
static void __TsTextsShared(const Text &p_left, const Text &p_right, TsStringOptions p_options, bool p_suffix, uindex_t &r_left, uindex_t &r_right)
{
    if (p_left.native && p_right.native)
    {
        bool t_caseless = __TsOptionIsCaseless(p_options);
        uindex_t t_length;
        if (!p_suffix)
            t_length = t_caseless ? TsNativeCharsSharedPrefixCaseless(p_left.Native(), p_left.count, p_right.Native(), p_right.count)
                                  : TsNativeCharsSharedPrefixExact(p_left.Native(), p_left.count, p_right.Native(), p_right.count);
        else
            t_length = t_caseless ? TsNativeCharsSharedSuffixCaseless(p_left.Native(), p_left.count, p_right.Native(), p_right.count)
                                  : TsNativeCharsSharedSuffixExact(p_left.Native(), p_left.count, p_right.Native(), p_right.count);
        r_left = r_right = t_length;
        return;
    }
    if (!p_suffix)
        TsUnicodeSharedPrefix(p_left.chars, p_left.count, p_left.native, p_right.chars, p_right.count, p_right.native, p_options, r_left, r_right);
    else
        TsUnicodeSharedSuffix(p_left.chars, p_left.count, p_left.native, p_right.chars, p_right.count, p_right.native, p_options, r_left, r_right);
}

static bool __TsStringHasAffix(TsStringRef p_string, TsStringRef p_other, TsStringOptions p_options, bool p_suffix)
{
    Text t_string(p_string), t_other(p_other);
    if (t_string.native && !t_other.native && __TsStringCannotBeNative(p_other, p_options))
        return false;
    uindex_t t_left, t_right;
    __TsTextsShared(t_string, t_other, p_options, p_suffix, t_left, t_right);
    return t_right == t_other.count;
}

bool TsStringBeginsWith(TsStringRef p_string, TsStringRef p_prefix, TsStringOptions p_options)
{
    return __TsStringHasAffix(p_string, p_prefix, p_options, false);
}

bool TsStringEndsWith(TsStringRef p_string, TsStringRef p_suffix, TsStringOptions p_options)
{
    return __TsStringHasAffix(p_string, p_suffix, p_options, true);
}

static bool __TsStringHasCStringAffix(TsStringRef p_string, const char *p_text, TsStringOptions p_options, bool p_suffix)
{
    Text t_string(p_string);
    Text t_other(p_text, uindex_t(strlen(p_text)), true);
    uindex_t t_left, t_right;
    __TsTextsShared(t_string, t_other, p_options, p_suffix, t_left, t_right);
    return t_right == t_other.count;
}

bool TsStringBeginsWithCString(TsStringRef p_string, const char *p_prefix, TsStringOptions p_options)
{
    return __TsStringHasCStringAffix(p_string, p_prefix, p_options, false);
}

bool TsStringEndsWithCString(TsStringRef p_string, const char *p_suffix, TsStringOptions p_options)
{
    return __TsStringHasCStringAffix(p_string, p_suffix, p_options, true);
}

bool TsStringSharedPrefix(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options, uindex_t &r_length)
{
    Text t_other(p_other);
    uindex_t t_right;
    __TsTextsShared(Text(p_string).Sub(p_range), t_other, p_options, false, r_length, t_right);
    return t_right == t_other.count;
}

bool TsStringSharedSuffix(TsStringRef p_string, TsRange p_range, TsStringRef p_other, TsStringOptions p_options, uindex_t &r_length)
{
    Text t_other(p_other);
    uindex_t t_right;
    __TsTextsShared(Text(p_string).Sub(p_range), t_other, p_options, true, r_length, t_right);
    return t_right == t_other.count;
}

// [SECTION] Searching

// The native bytes whose fold is [p_folded]: how many, and the first two
// of them in [r_bytes].
static uint32_t __TsNativeFoldPreimages(char_t p_folded, char_t r_bytes[2])
{
    static const struct Preimages
    {
        uint16_t count[256];
        char_t byte[256][2];
        Preimages() : count(), byte()
        {
            for (unsigned b = 0; b < 256; b++)
            {
                char_t t_fold = kTsStringFoldMacRoman_Mapping[b];
                if (count[t_fold] < 2)
                    byte[t_fold][count[t_fold]] = char_t(b);
                count[t_fold]++;
            }
        }
    } s_preimages;
    r_bytes[0] = s_preimages.byte[p_folded][0];
    r_bytes[1] = s_preimages.byte[p_folded][1];
    return s_preimages.count[p_folded];
}

// True with the byte in [r_byte] when [p_folded] is the fold of that one
// native byte alone.
static bool __TsNativeFoldHasOneByte(char_t p_folded, char_t &r_byte)
{
    char_t t_bytes[2];
    bool t_one = __TsNativeFoldPreimages(p_folded, t_bytes) == 1;
    r_byte = t_bytes[0];
    return t_one;
}

// The first of [p_a] or [p_b] in [p_text, p_text + p_count), or null.
static const char_t *__TsNativeFindEitherByte(const char_t *p_text, uindex_t p_count, char_t p_a, char_t p_b)
{
    const char_t *t_end = p_text + p_count;
#ifdef __SSE2__
    if (p_count >= 16)
    {
        const __m128i t_a = _mm_set1_epi8(char(p_a)), t_b = _mm_set1_epi8(char(p_b));
        auto hits = [&](const char_t *p_at) {
            __m128i t_chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_at));
            return unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(t_chunk, t_a), _mm_cmpeq_epi8(t_chunk, t_b))));
        };
        for (; t_end - p_text >= 16; p_text += 16)
            if (unsigned t_mask = hits(p_text))
                return p_text + __builtin_ctz(t_mask);
        if (p_text == t_end)
            return nullptr;
        // The last bytes through the last 16, those already seen masked off.
        unsigned t_seen = unsigned(16 - (t_end - p_text));
        if (unsigned t_mask = hits(t_end - 16) >> t_seen)
            return p_text + __builtin_ctz(t_mask);
        return nullptr;
    }
#endif
    for (; p_text < t_end; p_text++)
        if (*p_text == p_a || *p_text == p_b)
            return p_text;
    return nullptr;
}

// The first occurrence of native [p_needle] starting in [p_from, p_until) of
// native [p_text] (it may run past p_until).
static bool __TsNativeFind(const Text &p_text, uindex_t p_from, uindex_t p_until, const Text &p_needle, bool p_caseless, uindex_t &r_index)
{
    if (p_needle.count == 0 || p_needle.count > p_text.count)
        return false;
    uindex_t t_last = p_text.count - p_needle.count; // the last start that fits
    if (p_until > t_last + 1)
        p_until = t_last + 1;
    const char_t *t_text = p_text.Native();
    const char_t *t_needle = p_needle.Native();
    if (!p_caseless)
    {
        for (uindex_t i = p_from; i < p_until;)
        {
            const void *t_hit = memchr(t_text + i, t_needle[0], p_until - i);
            if (t_hit == nullptr)
                return false;
            i = uindex_t(static_cast<const char_t *>(t_hit) - t_text);
            if (memcmp(t_text + i, t_needle, p_needle.count) == 0)
            {
                r_index = i;
                return true;
            }
            i++;
        }
        return false;
    }
    const char_t *t_fold = kTsStringFoldMacRoman_Mapping;
    char_t t_first = t_fold[t_needle[0]];
    char_t t_bytes[2];
    uint32_t t_preimages = __TsNativeFoldPreimages(t_first, t_bytes);
    if (t_preimages <= 2)
    {
        // One or two bytes fold to the first one (a digit or a delimiter
        // alone, a letter in its two cases): their occurrences are found as
        // bytes.
        if (t_preimages == 1)
            t_bytes[1] = t_bytes[0];
        for (uindex_t i = p_from; i < p_until;)
        {
            const char_t *t_hit = __TsNativeFindEitherByte(t_text + i, p_until - i, t_bytes[0], t_bytes[1]);
            if (t_hit == nullptr)
                return false;
            i = uindex_t(t_hit - t_text);
            if (TsNativeCharsSharedPrefixCaseless(t_text + i, p_needle.count, t_needle, p_needle.count) == p_needle.count)
            {
                r_index = i;
                return true;
            }
            i++;
        }
        return false;
    }
    for (uindex_t i = p_from; i < p_until; i++)
        if (t_fold[t_text[i]] == t_first &&
            TsNativeCharsSharedPrefixCaseless(t_text + i, p_needle.count, t_needle, p_needle.count) == p_needle.count)
        {
            r_index = i;
            return true;
        }
    return false;
}

// The first occurrence of [p_needle] in [p_text] from [p_from]: its range in
// the text. Handles every mix of storages.
static bool __TsTextFind(const Text &p_text, uindex_t p_from, const Text &p_needle, TsStringOptions p_options, TsRange &r_range)
{
    if (p_needle.count == 0 || p_from >= p_text.count)
        return false;
    if (p_text.native && p_needle.native)
    {
        uindex_t t_index;
        if (!__TsNativeFind(p_text, p_from, p_text.count, p_needle, __TsOptionIsCaseless(p_options), t_index))
            return false;
        r_range = TsRangeMake(t_index, p_needle.count);
        return true;
    }
    Text t_rest = p_text.Sub(TsRangeMake(p_from, p_text.count - p_from));
    if (!TsUnicodeFind(t_rest.chars, t_rest.count, t_rest.native, p_needle.chars, p_needle.count, p_needle.native, p_options, r_range))
        return false;
    r_range.offset += p_from;
    return true;
}

bool TsStringFirstIndexOf(TsStringRef p_string, TsStringRef p_needle, uindex_t p_start, TsStringOptions p_options, uindex_t &r_offset)
{
    Text t_string(p_string), t_needle(p_needle);
    if (p_start >= t_string.count)
        return false;
    if (t_string.native && !t_needle.native && __TsStringCannotBeNative(p_needle, p_options))
        return false;
    TsRange t_range;
    if (!__TsTextFind(t_string, p_start, t_needle, p_options, t_range))
        return false;
    r_offset = t_range.offset;
    return true;
}

// The native byte a character search looks for: its native form (folded
// for the caseless options); false when it has none.
static bool __TsNativeNeedle(codepoint_t p_codepoint, TsStringOptions p_options, char_t &r_byte)
{
    if (p_codepoint >= 0x80)
    {
        if (p_codepoint > 0xFFFF || !TsUnicodeMapToNativeSingleton_MacRoman(p_codepoint, r_byte))
            return false;
    }
    else
        r_byte = char_t(p_codepoint);
    if (__TsOptionIsCaseless(p_options))
        r_byte = TsNativeCharFold(r_byte);
    return true;
}

static inline bool __TsNativeCharMatches(char_t p_char, char_t p_needle, TsStringOptions p_options)
{
    return (__TsOptionIsCaseless(p_options) ? TsNativeCharFold(p_char) : p_char) == p_needle;
}

bool TsStringFirstIndexOfCharInRange(TsStringRef p_string, codepoint_t p_needle, TsRange p_range, TsStringOptions p_options, uindex_t &r_offset)
{
    Text t_text(p_string);
    TsRange t_range = __TsStringClampRange(t_text.count, p_range);
    if (!t_text.native)
    {
        uindex_t t_index;
        if (!TsUnicodeFirstIndexOfChar(t_text.Units() + t_range.offset, t_range.length, p_needle, p_options, t_index))
            return false;
        r_offset = t_range.offset + t_index;
        return true;
    }
    char_t t_byte;
    if (!__TsNativeNeedle(p_needle, p_options, t_byte))
        return false;
    for (uindex_t i = t_range.offset; i < t_range.offset + t_range.length; i++)
        if (__TsNativeCharMatches(t_text.Native()[i], t_byte, p_options))
        {
            r_offset = i;
            return true;
        }
    return false;
}

bool TsStringFirstIndexOfChar(TsStringRef p_string, codepoint_t p_needle, uindex_t p_start, TsStringOptions p_options, uindex_t &r_offset)
{
    uindex_t t_count = TsStringGetLength(p_string);
    if (p_start >= t_count)
        return false;
    return TsStringFirstIndexOfCharInRange(p_string, p_needle, TsRangeMake(p_start, t_count - p_start), p_options, r_offset);
}

bool TsStringLastIndexOfChar(TsStringRef p_string, codepoint_t p_needle, uindex_t p_before, TsStringOptions p_options, uindex_t &r_offset)
{
    Text t_text(p_string);
    uindex_t t_before = p_before < t_text.count ? p_before : t_text.count;
    if (!t_text.native)
        return TsUnicodeLastIndexOfChar(t_text.Units(), t_before, p_needle, p_options, r_offset);
    char_t t_byte;
    if (!__TsNativeNeedle(p_needle, p_options, t_byte))
        return false;
    for (uindex_t i = t_before; i > 0; i--)
        if (__TsNativeCharMatches(t_text.Native()[i - 1], t_byte, p_options))
        {
            r_offset = i - 1;
            return true;
        }
    return false;
}

bool TsStringFind(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options, TsRange *r_result)
{
    Text t_text(p_string), t_needle(p_needle);
    // A one-unit needle below "A" (digits, punctuation) has no case or
    // form variants: it is searched exactly.
    if (t_needle.count == 1)
    {
        codepoint_t t_char = t_needle.native ? TsUnicodeCharMapFromNative(t_needle.Native()[0]) : t_needle.Units()[0];
        if (t_char < 65)
            p_options = kTsUnicodeCompareOptionExact;
    }
    if (t_text.native && !t_needle.native && __TsStringCannotBeNative(p_needle, p_options))
        return false;

    Text t_range = t_text.Sub(p_range);
    TsRange t_clamped = __TsStringClampRange(t_text.count, p_range);
    TsRange t_found;
    if (!__TsTextFind(t_range, 0, t_needle, p_options, t_found))
        return false;
    if (r_result != nullptr)
        *r_result = TsRangeMake(t_clamped.offset + t_found.offset, t_found.length);
    return true;
}

bool TsStringSubstringContains(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options)
{
    Text t_text(p_string), t_needle(p_needle);
    if (t_needle.count == 0)
        return false;
    TsRange t_range = __TsStringClampRange(t_text.count, p_range);
    if (t_text.native && t_needle.native)
    {
        // An occurrence that begins inside the range counts.
        uindex_t t_index;
        return __TsNativeFind(t_text, t_range.offset, t_range.offset + t_range.length, t_needle, __TsOptionIsCaseless(p_options), t_index);
    }
    if (t_text.native && __TsStringCannotBeNative(p_needle, p_options))
        return false;
    // As for native text, an occurrence counts when it begins inside the
    // range, so that the answer does not depend on the storage.
    TsRange t_found;
    if (t_range.length == 0 || !__TsTextFind(t_text, t_range.offset, t_needle, p_options, t_found))
        return false;
    return t_found.offset < t_range.offset + t_range.length;
}

uindex_t TsStringCount(TsStringRef p_string, TsRange p_range, TsStringRef p_needle, TsStringOptions p_options)
{
    Text t_text(p_string), t_needle(p_needle);
    if (t_needle.count == 0)
        return 0;
    if (t_text.native && !t_needle.native && __TsStringCannotBeNative(p_needle, p_options))
        return 0;
    Text t_sub = t_text.Sub(p_range);
    uindex_t t_count = 0;
    uindex_t t_position = 0;
    TsRange t_found;
    while (t_position < t_sub.count && __TsTextFind(t_sub, t_position, t_needle, p_options, t_found))
    {
        t_count++;
        // Continue after the units the occurrence covered.
        t_position = t_found.offset + (t_found.length > 0 ? t_found.length : 1);
    }
    return t_count;
}

uindex_t TsStringCountChar(TsStringRef p_string, TsRange p_range, codepoint_t p_needle, TsStringOptions p_options)
{
    Text t_sub = Text(p_string).Sub(p_range);
    uindex_t t_count = 0;
    if (t_sub.native)
    {
        char_t t_byte;
        if (!__TsNativeNeedle(p_needle, p_options, t_byte))
            return 0;
        for (uindex_t i = 0; i < t_sub.count; i++)
            if (__TsNativeCharMatches(t_sub.Native()[i], t_byte, p_options))
                t_count++;
        return t_count;
    }
    if (p_options == kTsUnicodeCompareOptionExact && p_needle <= 0xFFFF)
    {
        for (uindex_t i = 0; i < t_sub.count; i++)
            if (t_sub.Units()[i] == p_needle)
                t_count++;
        return t_count;
    }
    // Folded, normalised or beyond the first plane: codepoints as the
    // option sees them, as the character search finds them.
    uindex_t t_position = 0, t_index;
    while (t_position < t_sub.count &&
           TsUnicodeFirstIndexOfChar(t_sub.Units() + t_position, t_sub.count - t_position, p_needle, p_options, t_index))
    {
        t_count++;
        t_position += t_index + 1;
    }
    return t_count;
}

// [SECTION] Delimiter walks

namespace
{
enum : uint8_t
{
    kScanByte,    // native text, one byte (or the only byte of its fold)
    kScanByteSet, // native text, any byte of one fold
    kScanUnit,    // UTF-16 text, one unit
    kScanNative,  // native text, a native delimiter of several bytes
};

// Units counted a block at a time: small enough for 8-bit and 16-bit
// counters, large enough that the counting outweighs the block's setup.
constexpr uindex_t kScanBlockBytes = 256;
constexpr uindex_t kScanBlockUnits = 128;
// Units from the walk's start searched match by match before blocks.
constexpr uindex_t kScanNearUnits = 1024;
} // namespace

// The occurrences of [p_byte] in the kScanBlockBytes bytes at [p_chars].
static inline uindex_t __TsScanBlockCountByte(const char_t *p_chars, char_t p_byte)
{
#ifdef __SSE2__
    __m128i t_needle = _mm_set1_epi8(char(p_byte));
    __m128i t_counts = _mm_setzero_si128();
    for (uindex_t i = 0; i < kScanBlockBytes; i += 16)
    {
        __m128i t_chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_chars + i));
        // A match is -1 in its lane: subtracting counts it.
        t_counts = _mm_sub_epi8(t_counts, _mm_cmpeq_epi8(t_chars, t_needle));
    }
    __m128i t_sums = _mm_sad_epu8(t_counts, _mm_setzero_si128());
    return uindex_t(_mm_cvtsi128_si32(t_sums) + _mm_cvtsi128_si32(_mm_srli_si128(t_sums, 8)));
#else
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < kScanBlockBytes; i++)
        t_count += p_chars[i] == p_byte;
    return t_count;
#endif
}

// The occurrences of [p_unit] in the kScanBlockUnits units at [p_units].
static inline uindex_t __TsScanBlockCountUnit(const unichar_t *p_units, unichar_t p_unit)
{
#ifdef __SSE2__
    __m128i t_needle = _mm_set1_epi16(short(p_unit));
    __m128i t_counts = _mm_setzero_si128();
    for (uindex_t i = 0; i < kScanBlockUnits; i += 8)
    {
        __m128i t_units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p_units + i));
        t_counts = _mm_sub_epi16(t_counts, _mm_cmpeq_epi16(t_units, t_needle));
    }
    __m128i t_sums = _mm_madd_epi16(t_counts, _mm_set1_epi16(1));
    t_sums = _mm_add_epi32(t_sums, _mm_srli_si128(t_sums, 8));
    t_sums = _mm_add_epi32(t_sums, _mm_srli_si128(t_sums, 4));
    return uindex_t(_mm_cvtsi128_si32(t_sums));
#else
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < kScanBlockUnits; i++)
        t_count += p_units[i] == p_unit;
    return t_count;
#endif
}

// Whether a one-unit needle is matched in UTF-16 text under [p_options]
// exactly where a unit equals it: no other character folds to it or holds it
// in its canonical decomposition, and it composes with no mark after it.
static bool __TsUnitIsMatchedAlone(unichar_t p_unit, TsStringOptions p_options)
{
    if (U16_IS_SURROGATE(p_unit))
        return false;
    if (p_options == kTsUnicodeCompareOptionExact)
        return true;
    // Letters have case partners (and the Kelvin and Angstrom signs).
    if (p_unit >= 0x80 || ((p_unit | 0x20) >= 'a' && (p_unit | 0x20) <= 'z'))
        return false;
    // U+037E and U+1FEF decompose to ";" and "`"; "<", "=" and ">" compose
    // with U+0338.
    if (__TsOptionIsNormalising(p_options) &&
        (p_unit == ';' || p_unit == '`' || p_unit == '<' || p_unit == '=' || p_unit == '>'))
        return false;
    return true;
}

// Sets up the scan of native text for the one byte [p_byte].
static void __TsDelimiterWalkByte(char_t p_byte, bool p_caseless, TsStringDelimiterWalk &x_walk)
{
    x_walk.scan = kScanByte;
    x_walk.unit = p_byte;
    if (!p_caseless)
        return;
    char_t t_fold = TsNativeCharFold(p_byte), t_only;
    if (__TsNativeFoldHasOneByte(t_fold, t_only))
        return;
    x_walk.scan = kScanByteSet;
    for (unsigned b = 0; b < 256; b++)
        if (TsNativeCharFold(char_t(b)) == t_fold)
            x_walk.bytes[b >> 6] |= uint64_t(1) << (b & 63);
}

static void __TsDelimiterWalkStart(const Text &p_text, TsStringDelimiterWalk &r_walk)
{
    r_walk.chars = p_text.chars;
    r_walk.count = p_text.count;
    r_walk.needle = nullptr;
    r_walk.length = 1;
    r_walk.unit = 0;
    r_walk.scan = kScanByte;
    r_walk.caseless = false;
    for (uint64_t &t_bits : r_walk.bytes)
        t_bits = 0;
}

bool TsStringDelimiterWalkBegin(TsStringRef p_text, TsStringRef p_delimiter, TsStringOptions p_options, TsStringDelimiterWalk &r_walk)
{
    Text t_text(p_text), t_delimiter(p_delimiter);
    if (t_delimiter.count == 0)
        return false;
    __TsDelimiterWalkStart(t_text, r_walk);
    bool t_caseless = __TsOptionIsCaseless(p_options);
    if (t_text.native)
    {
        // A UTF-16 delimiter in native text is searched through Unicode.
        if (!t_delimiter.native)
            return false;
        if (t_delimiter.count == 1)
        {
            __TsDelimiterWalkByte(t_delimiter.Native()[0], t_caseless, r_walk);
            return true;
        }
        r_walk.scan = kScanNative;
        r_walk.needle = t_delimiter.Native();
        r_walk.length = t_delimiter.count;
        // Folding changes nothing when every byte is the only one of its
        // fold (digits, punctuation): the delimiter is then found as bytes.
        r_walk.caseless = false;
        for (uindex_t i = 0; t_caseless && i < t_delimiter.count; i++)
        {
            char_t t_only;
            if (!__TsNativeFoldHasOneByte(TsNativeCharFold(t_delimiter.Native()[i]), t_only))
                r_walk.caseless = true;
        }
        return true;
    }
    if (t_delimiter.count != 1)
        return false;
    unichar_t t_unit = t_delimiter.native ? TsUnicodeCharMapFromNative(t_delimiter.Native()[0]) : t_delimiter.Units()[0];
    if (!__TsUnitIsMatchedAlone(t_unit, p_options))
        return false;
    r_walk.scan = kScanUnit;
    r_walk.unit = t_unit;
    return true;
}

bool TsStringDelimiterWalkBeginChar(TsStringRef p_text, codepoint_t p_char, TsStringOptions p_options, TsStringDelimiterWalk &r_walk)
{
    if (p_char >= 0x80)
        return false;
    Text t_text(p_text);
    __TsDelimiterWalkStart(t_text, r_walk);
    if (t_text.native)
    {
        __TsDelimiterWalkByte(char_t(p_char), __TsOptionIsCaseless(p_options), r_walk);
        return true;
    }
    if (!__TsUnitIsMatchedAlone(unichar_t(p_char), p_options))
        return false;
    r_walk.scan = kScanUnit;
    r_walk.unit = unichar_t(p_char);
    return true;
}

static inline bool __TsDelimiterWalkHasByte(const TsStringDelimiterWalk &p_walk, char_t p_byte)
{
    return (p_walk.bytes[p_byte >> 6] >> (p_byte & 63) & 1) != 0;
}

// The walk over one byte. Near its start the matches are found one by one,
// since a walk for the next few delimiters stops soon; further on, whole
// blocks are counted while the limit stays out of reach, and the last block
// that held a match is searched again for its last.
static uindex_t __TsDelimiterWalkRunByte(const char_t *p_chars, char_t p_byte, uindex_t p_from, uindex_t p_until, uindex_t p_limit, uindex_t &r_last)
{
    uindex_t t_found = 0, i = p_from;
    const char_t *t_last = nullptr;
    uindex_t t_near = p_until - p_from > kScanNearUnits ? p_from + kScanNearUnits : p_until;
    while (i < t_near)
    {
        const void *t_hit = memchr(p_chars + i, p_byte, t_near - i);
        if (t_hit == nullptr)
            break;
        t_last = static_cast<const char_t *>(t_hit);
        i = uindex_t(t_last - p_chars) + 1;
        if (++t_found == p_limit)
        {
            r_last = uindex_t(t_last - p_chars);
            return t_found;
        }
    }
    i = t_near;

    const char_t *t_last_block = nullptr;
    while (p_until - i >= kScanBlockBytes)
    {
        uindex_t t_count = __TsScanBlockCountByte(p_chars + i, p_byte);
        if (t_count >= p_limit - t_found)
            break;
        if (t_count != 0)
            t_last_block = p_chars + i;
        t_found += t_count;
        i += kScanBlockBytes;
    }
    const char_t *t_tail_last = nullptr;
    while (i < p_until && t_found < p_limit)
    {
        const void *t_hit = memchr(p_chars + i, p_byte, p_until - i);
        if (t_hit == nullptr)
            break;
        t_tail_last = static_cast<const char_t *>(t_hit);
        t_found++;
        i = uindex_t(t_tail_last - p_chars) + 1;
    }
    if (t_tail_last != nullptr)
        t_last = t_tail_last;
    else if (t_last_block != nullptr)
        t_last = static_cast<const char_t *>(memrchr(t_last_block, p_byte, kScanBlockBytes));
    if (t_last != nullptr)
        r_last = uindex_t(t_last - p_chars);
    return t_found;
}

static uindex_t __TsDelimiterWalkRunUnit(const unichar_t *p_units, unichar_t p_unit, uindex_t p_from, uindex_t p_until, uindex_t p_limit, uindex_t &r_last)
{
    uindex_t t_found = 0, i = p_from;
    uindex_t t_near = p_until - p_from > kScanNearUnits ? p_from + kScanNearUnits : p_until;
    for (; i < t_near; i++)
        if (p_units[i] == p_unit)
        {
            r_last = i;
            if (++t_found == p_limit)
                return t_found;
        }

    const unichar_t *t_last_block = nullptr;
    while (p_until - i >= kScanBlockUnits)
    {
        uindex_t t_count = __TsScanBlockCountUnit(p_units + i, p_unit);
        if (t_count >= p_limit - t_found)
            break;
        if (t_count != 0)
            t_last_block = p_units + i;
        t_found += t_count;
        i += kScanBlockUnits;
    }
    bool t_tail_last = false;
    for (; i < p_until && t_found < p_limit; i++)
        if (p_units[i] == p_unit)
        {
            r_last = i;
            t_tail_last = true;
            t_found++;
        }
    if (!t_tail_last && t_last_block != nullptr)
        for (uindex_t j = kScanBlockUnits; j > 0; j--)
            if (t_last_block[j - 1] == p_unit)
            {
                r_last = uindex_t(t_last_block - p_units) + j - 1;
                break;
            }
    return t_found;
}

uindex_t TsStringDelimiterWalkRun(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_until, uindex_t p_limit, uindex_t &r_last)
{
    if (p_until > p_walk.count)
        p_until = p_walk.count;
    if (p_from >= p_until || p_limit == 0)
        return 0;
    const char_t *t_chars = static_cast<const char_t *>(p_walk.chars);
    uindex_t t_found = 0;
    switch (p_walk.scan)
    {
    case kScanByte:
        return __TsDelimiterWalkRunByte(t_chars, char_t(p_walk.unit), p_from, p_until, p_limit, r_last);
    case kScanUnit:
        return __TsDelimiterWalkRunUnit(static_cast<const unichar_t *>(p_walk.chars), p_walk.unit, p_from, p_until, p_limit, r_last);
    case kScanByteSet:
        for (uindex_t i = p_from; i < p_until && t_found < p_limit; i++)
            if (__TsDelimiterWalkHasByte(p_walk, t_chars[i]))
            {
                r_last = i;
                t_found++;
            }
        return t_found;
    default:
    {
        Text t_text(t_chars, p_walk.count, true), t_needle(p_walk.needle, p_walk.length, true);
        uindex_t t_index, i = p_from;
        while (t_found < p_limit && __TsNativeFind(t_text, i, p_until, t_needle, p_walk.caseless, t_index))
        {
            r_last = t_index;
            t_found++;
            i = t_index + p_walk.length;
        }
        return t_found;
    }
    }
}

bool TsStringDelimiterWalkRunBack(const TsStringDelimiterWalk &p_walk, uindex_t p_from, uindex_t p_until, uindex_t p_nth, uindex_t &r_start)
{
    if (p_walk.scan == kScanNative)
        return false;
    if (p_until > p_walk.count)
        p_until = p_walk.count;
    const char_t *t_chars = static_cast<const char_t *>(p_walk.chars);
    const unichar_t *t_units = static_cast<const unichar_t *>(p_walk.chars);
    uindex_t i = p_until;
    while (p_nth > 0 && i > p_from)
    {
        if (p_walk.scan == kScanByte)
        {
            const void *t_hit = memrchr(t_chars + p_from, char_t(p_walk.unit), i - p_from);
            if (t_hit == nullptr)
                return false;
            i = uindex_t(static_cast<const char_t *>(t_hit) - t_chars);
        }
        else
        {
            i--;
            bool t_match = p_walk.scan == kScanUnit ? t_units[i] == p_walk.unit : __TsDelimiterWalkHasByte(p_walk, t_chars[i]);
            if (!t_match)
                continue;
        }
        if (--p_nth == 0)
        {
            r_start = i;
            return true;
        }
    }
    return false;
}

// [SECTION] Dividing

bool TsStringDivideAtIndex(TsStringRef p_string, uindex_t p_index, TsStringRef &r_head, TsStringRef &r_tail)
{
    uindex_t t_count = TsStringGetLength(p_string);
    TsStringRef t_head;
    if (!TsStringCopySubstring(p_string, TsRangeMake(0, p_index), t_head))
        return false;
    uindex_t t_after = p_index < t_count ? p_index + 1 : t_count;
    if (!TsStringCopySubstring(p_string, TsRangeMake(t_after, t_count - t_after), r_tail))
    {
        TsValueRelease(t_head);
        return false;
    }
    r_head = t_head;
    return true;
}

bool TsStringDivideAtChar(TsStringRef p_string, codepoint_t p_separator, TsStringOptions p_options, TsStringRef &r_head, TsStringRef &r_tail)
{
    uindex_t t_index;
    if (!TsStringFirstIndexOfChar(p_string, p_separator, 0, p_options, t_index))
    {
        if (!TsStringCopy(p_string, r_head))
            return false;
        r_tail = TsValueRetain(kTsEmptyString);
        return true;
    }
    // A separator beyond the first plane takes two units of UTF-16 text.
    uindex_t t_units = (p_separator > 0xFFFF && !TsStringIsNative(p_string)) ? 2 : 1;
    uindex_t t_count = TsStringGetLength(p_string);
    TsStringRef t_head;
    if (!TsStringCopySubstring(p_string, TsRangeMake(0, t_index), t_head))
        return false;
    uindex_t t_after = t_index + t_units < t_count ? t_index + t_units : t_count;
    if (!TsStringCopySubstring(p_string, TsRangeMake(t_after, t_count - t_after), r_tail))
    {
        TsValueRelease(t_head);
        return false;
    }
    r_head = t_head;
    return true;
}

// [SECTION] Replacing

namespace
{
// A growing buffer of units (or bytes) for the replacement loop: it starts
// at 4096 units and doubles.
template <typename Unit>
struct Builder
{
    Unit *units = nullptr;
    uindex_t count = 0;
    uindex_t capacity = 0;

    ~Builder() { TsMemoryDeallocate(units); }

    bool Reserve(uint64_t p_extra)
    {
        uint64_t t_needed = uint64_t(count) + p_extra + 1;
        if (t_needed <= capacity)
            return true;
        uint64_t t_capacity = capacity == 0 ? 4096 : capacity;
        while (t_capacity < t_needed)
            t_capacity *= 2;
        if (t_capacity > 0xFFFFFFFFu / sizeof(Unit))
            return TsErrorThrow(kTsErrorCodeOutOfMemory);
        void *t_block;
        if (units == nullptr)
        {
            if (!TsMemoryAllocate(size_t(t_capacity) * sizeof(Unit), t_block))
                return false;
        }
        else if (!TsMemoryReallocate(units, size_t(t_capacity) * sizeof(Unit), t_block))
            return false;
        units = static_cast<Unit *>(t_block);
        capacity = uindex_t(t_capacity);
        return true;
    }

    bool Append(const Unit *p_units, uindex_t p_count)
    {
        if (!Reserve(p_count))
            return false;
        memcpy(units + count, p_units, size_t(p_count) * sizeof(Unit));
        count += p_count;
        return true;
    }

    Unit *Take()
    {
        units[count] = 0;
        Unit *t_units = units;
        units = nullptr;
        return t_units;
    }
};
} // namespace

// Puts the built text in place of [p_string]'s buffer.
template <typename Unit>
static void __TsStringInstallBuffer(__TsStringImpl *p_string, Builder<Unit> &x_builder)
{
    uindex_t t_count = x_builder.count;
    uindex_t t_capacity = x_builder.capacity - 1;
    Unit *t_units = x_builder.Take();
    __TsStringDropNativeCopy(p_string);
    TsMemoryDeallocate(p_string->native_chars);
    if (sizeof(Unit) == 1)
        p_string->native_chars = reinterpret_cast<char_t *>(t_units);
    else
        p_string->chars = reinterpret_cast<unichar_t *>(t_units);
    p_string->char_count = t_count;
    p_string->capacity = t_capacity;
}

// Native text, native pattern and replacement: on bytes.
static bool __TsStringFindAndReplaceNative(__TsStringImpl *p_string, const Text &p_pattern, const Text &p_replacement, TsStringOptions p_options)
{
    bool t_caseless = __TsOptionIsCaseless(p_options);
    if (p_pattern.count == 1 && p_replacement.count == 1)
    {
        char_t t_from = t_caseless ? TsNativeCharFold(p_pattern.Native()[0]) : p_pattern.Native()[0];
        char_t t_to = p_replacement.Native()[0];
        __TsStringDropNativeCopy(p_string);
        for (uindex_t i = 0; i < p_string->char_count; i++)
            if (__TsNativeCharMatches(p_string->native_chars[i], t_from, p_options))
                p_string->native_chars[i] = t_to;
        __TsStringFlagsNativeWrite(p_string);
        return true;
    }

    Text t_text(p_string->native_chars, p_string->char_count, true);
    uindex_t t_index;
    if (!__TsNativeFind(t_text, 0, t_text.count, p_pattern, t_caseless, t_index))
        return true;

    Builder<char_t> t_builder;
    uindex_t t_position = 0;
    while (t_position < t_text.count)
    {
        bool t_found = __TsNativeFind(t_text, t_position, t_text.count, p_pattern, t_caseless, t_index);
        uindex_t t_until = t_found ? t_index : t_text.count;
        if (!t_builder.Append(t_text.Native() + t_position, t_until - t_position))
            return false;
        if (!t_found)
            break;
        if (!t_builder.Append(p_replacement.Native(), p_replacement.count))
            return false;
        t_position = t_index + p_pattern.count;
    }
    if (!t_builder.Reserve(0))
        return false;
    __TsStringInstallBuffer(p_string, t_builder);
    __TsStringFlagsNativeWrite(p_string);
    return true;
}

bool TsStringFindAndReplace(TsStringRef p_string, TsStringRef p_pattern, TsStringRef p_replacement, TsStringOptions p_options)
{
    // Pattern and replacement may be the string itself: work from immutable
    // copies, taken before the string is made direct.
    TsAutoStringRef t_pattern_copy, t_replacement_copy;
    if (!TsStringCopy(p_pattern, t_pattern_copy.Out()) || !TsStringCopy(p_replacement, t_replacement_copy.Out()))
        return false;
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (__TsStringIsIndirect(t_string) && !__TsStringResolveIndirect(t_string))
        return false;
    Text t_pattern(t_pattern_copy), t_replacement(t_replacement_copy);
    if (t_pattern.count == 0)
        return true;

    if (__TsStringIsNative(t_string))
    {
        if (!t_pattern.native && __TsStringCannotBeNative(t_pattern_copy, p_options))
            return true;
        if (t_pattern.native && t_replacement.native)
            return __TsStringFindAndReplaceNative(t_string, t_pattern, t_replacement, p_options);
        if (t_pattern.native)
        {
            uindex_t t_index;
            Text t_text(t_string->native_chars, t_string->char_count, true);
            if (!__TsNativeFind(t_text, 0, t_text.count, t_pattern, __TsOptionIsCaseless(p_options), t_index))
                return true;
        }
        if (!__TsStringUnnativize(p_string))
            return false;
        t_string = __TsStringResolve(p_string);
    }
    if (t_string->char_count == 0)
        return true;

    // The replacement as UTF-16 units.
    unichar_t *t_replacement_units;
    uindex_t t_replacement_count;
    if (!TsStringConvertToUnicode(t_replacement_copy, t_replacement_units, t_replacement_count))
        return false;

    Text t_text(t_string->chars, t_string->char_count, false);
    Builder<unichar_t> t_builder;
    bool t_success = true;
    uindex_t t_position = 0;
    while (t_success && t_position < t_text.count)
    {
        TsRange t_found;
        bool t_have = __TsTextFind(t_text, t_position, t_pattern, p_options, t_found);
        uindex_t t_until = t_have ? t_found.offset : t_text.count;
        t_success = t_builder.Append(t_text.Units() + t_position, t_until - t_position);
        if (!t_success || !t_have)
            break;
        t_success = t_builder.Append(t_replacement_units, t_replacement_count);
        // Continue after what the occurrence covered, which under the
        // normalising options may differ from the pattern's length.
        t_position = t_found.offset + (t_found.length > 0 ? t_found.length : 1);
    }
    TsMemoryDeleteArray(t_replacement_units);
    if (!t_success || !t_builder.Reserve(0))
        return false;
    __TsStringInstallBuffer(t_string, t_builder);
    __TsStringFlagsUnicodeWrite(t_string);
    return true;
}

static bool __TsStringCreateWithCodepoint(codepoint_t p_codepoint, TsStringRef &r_string)
{
    unichar_t t_units[2];
    bool t_pair = TsUnicodeCodepointToSurrogates(p_codepoint, t_units);
    return TsStringCreateWithChars(t_units, t_pair ? 2 : 1, r_string);
}

bool TsStringFindAndReplaceChar(TsStringRef p_string, codepoint_t p_from, codepoint_t p_to, TsStringOptions p_options)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    if (p_from <= 0xFFFF && p_to <= 0xFFFF && p_options == kTsUnicodeCompareOptionExact)
    {
        if (__TsStringIsIndirect(t_string) && !__TsStringResolveIndirect(t_string))
            return false;
        if (!__TsStringIsNative(t_string))
        {
            __TsStringDropNativeCopy(t_string);
            bool t_changed = false;
            for (uindex_t i = 0; i < t_string->char_count; i++)
                if (t_string->chars[i] == p_from)
                {
                    t_string->chars[i] = unichar_t(p_to);
                    t_changed = true;
                }
            if (t_changed)
                __TsStringFlagsUnicodeWrite(t_string);
            return true;
        }
        // Native storage compares and writes native forms; a character
        // without one is never present, and writing one needs UTF-16.
        char_t t_from, t_to;
        if (!__TsNativeNeedle(p_from, p_options, t_from))
            return true;
        if (__TsNativeNeedle(p_to, p_options, t_to))
        {
            __TsStringDropNativeCopy(t_string);
            for (uindex_t i = 0; i < t_string->char_count; i++)
                if (t_string->native_chars[i] == t_from)
                    t_string->native_chars[i] = t_to;
            __TsStringFlagsNativeWrite(t_string);
            return true;
        }
    }

    TsAutoStringRef t_from, t_to;
    if (!__TsStringCreateWithCodepoint(p_from, t_from.Out()) || !__TsStringCreateWithCodepoint(p_to, t_to.Out()))
        return false;
    return TsStringFindAndReplace(p_string, t_from, t_to, p_options);
}

// [SECTION] Splitting and matching

bool TsStringWildcardMatch(TsStringRef p_string, TsRange p_range, TsStringRef p_pattern, TsStringOptions p_options)
{
    Text t_text = Text(p_string).Sub(p_range);
    Text t_pattern(p_pattern);
    return TsUnicodeWildcardMatch(t_text.chars, t_text.count, t_text.native, t_pattern.chars, t_pattern.count, t_pattern.native, p_options);
}

// Stores the clamped [p_range] of [p_string] under [p_key] (case-sensitive).
static bool __TsSplitStore(TsArrayRef p_array, TsStringRef p_string, TsRange p_range, TsNameRef p_key, index_t p_index)
{
    TsStringRef t_piece;
    if (!TsStringCopySubstring(p_string, p_range, t_piece))
        return false;
    bool t_success = p_key != nullptr ? TsArrayStoreValue(p_array, true, p_key, t_piece)
                                      : TsArrayStoreValueAtIndex(p_array, p_index, t_piece);
    TsValueRelease(t_piece);
    return t_success;
}

bool TsStringSplit(TsStringRef p_string, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter, TsStringOptions p_options, TsArrayRef &r_array)
{
    if (TsStringGetLength(p_string) == 0)
    {
        r_array = TsValueRetain(kTsEmptyArray);
        return true;
    }

    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;

    Text t_text(p_string), t_element(p_element_delimiter);
    bool t_keyed = p_key_delimiter != nullptr;
    Text t_key = t_keyed ? Text(p_key_delimiter) : Text(nullptr, 0, true);

    bool t_success = true;
    uindex_t t_position = 0;
    index_t t_index = 1;
    while (t_success)
    {
        TsRange t_found;
        bool t_have = __TsTextFind(t_text, t_position, t_element, p_options, t_found);
        uindex_t t_end = t_have ? t_found.offset : t_text.count;

        if (!t_keyed)
            t_success = __TsSplitStore(t_array, p_string, TsRangeMake(t_position, t_end - t_position), nullptr, t_index++);
        else
        {
            // The key delimiter is tested before the element delimiter: one
            // that begins where the element would end still splits the key.
            TsRange t_key_found;
            uint64_t t_window = uint64_t(t_end) + t_key.count;
            Text t_span = t_text.Sub(TsRangeMake(0, t_window > t_text.count ? t_text.count : uindex_t(t_window)));
            bool t_have_key = __TsTextFind(t_span, t_position, t_key, p_options, t_key_found) && t_key_found.offset <= t_end;
            TsRange t_key_range = TsRangeMake(t_position, t_end - t_position);
            TsRange t_value_range = TsRangeMake(t_end, 0);
            if (t_have_key)
            {
                t_key_range = TsRangeMake(t_position, t_key_found.offset - t_position);
                uindex_t t_value_start = t_key_found.offset + t_key_found.length;
                if (t_value_start > t_end)
                {
                    // The key delimiter used up the element delimiter.
                    t_have = __TsTextFind(t_text, t_value_start, t_element, p_options, t_found);
                    t_end = t_have ? t_found.offset : t_text.count;
                }
                t_value_range = TsRangeMake(t_value_start, t_end > t_value_start ? t_end - t_value_start : 0);
            }
            TsStringRef t_key_text;
            TsNameRef t_name;
            t_success = TsStringCopySubstring(p_string, t_key_range, t_key_text);
            if (t_success && !TsNameCreateAndRelease(t_key_text, t_name))
            {
                TsValueRelease(t_key_text);
                t_success = false;
            }
            if (t_success)
            {
                t_success = __TsSplitStore(t_array, p_string, t_value_range, t_name, 0);
                TsValueRelease(t_name);
            }
        }

        if (!t_have)
            break;
        // Continue after what the delimiter covered; at the end of the text
        // a trailing delimiter adds nothing.
        t_position = t_found.offset + (t_found.length > 0 ? t_found.length : 1);
        if (t_position >= t_text.count)
            break;
    }

    if (!t_success || !TsArrayCopyAndRelease(t_array, r_array))
    {
        TsValueRelease(t_array);
        return false;
    }
    return true;
}
