// The Strings module's filter and sort: the wildcard and regular-expression
// matchers, the delimited filter that keeps or drops lines and items, the
// native wildcard matcher, and the stable merge sort over sort nodes that
// the sort command and card sorting share.

#include "exec/exec_datetime.h"
#include "exec/exec_regex.h"
#include "exec/exec_strings.h"

#include "foundation/foundation-unicode.h"
#include "script/expression.h"
#include "script/globals.h"
#include "script/variable.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cstring>

// [SECTION] Matchers

TsPatternMatcher::TsPatternMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options)
    : m_pattern(TsValueRetain(p_pattern)), m_source(TsValueRetain(p_source)), m_options(p_options)
{
}

TsPatternMatcher::~TsPatternMatcher()
{
    TsValueRelease(m_pattern);
    TsValueRelease(m_source);
}

TsWildcardMatcher::TsWildcardMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options)
    : TsPatternMatcher(p_pattern, p_source, p_options),
      m_native(TsStringIsNative(p_pattern) && TsStringIsNative(p_source))
{
}

bool TsWildcardMatcher::compile(TsStringRef &)
{
    return true;
}

bool TsWildcardMatcher::match(TsExecContext &, TsRange p_range)
{
    if (m_native)
    {
        uindex_t t_pattern_length;
        const char_t *t_pattern = TsStringGetNativeCharPtrAndLength(m_pattern, t_pattern_length);
        uindex_t t_source_length;
        const char_t *t_source = TsStringGetNativeCharPtrAndLength(m_source, t_source_length);
        return TsStringsWildcardMatchNative(t_source + p_range.offset, p_range.length, t_pattern, t_pattern_length,
                                            m_options == kTsUnicodeCompareOptionExact ||
                                                m_options == kTsUnicodeCompareOptionNormalised);
    }
    return TsStringWildcardMatch(m_source, p_range, m_pattern, m_options);
}

TsRegexMatcher::TsRegexMatcher(TsStringRef p_pattern, TsStringRef p_source, TsStringOptions p_options)
    : TsPatternMatcher(p_pattern, p_source, p_options), m_compiled(nullptr)
{
}

bool TsRegexMatcher::compile(TsStringRef &r_error)
{
    m_compiled = TsR_compile(m_pattern, m_options == kTsUnicodeCompareOptionExact ||
                                            m_options == kTsUnicodeCompareOptionNormalised);
    if (m_compiled != nullptr)
        return true;
    TsR_copyerror(r_error);
    return false;
}

bool TsRegexMatcher::match(TsExecContext &ctxt, TsRange p_range)
{
    bool t_matched = false;
    if (!decide(p_range, t_matched))
    {
        // Undecided (PCRE2's match or depth limit): the filter stops with
        // kTsExecErrorMatchPattern, the reason as its hint.
        TsAutoStringRef t_reason;
        if (!ctxt.HasError())
        {
            if (TsR_copymatcherror(m_compiled, t_reason.Out()))
                ctxt.LegacyThrow(kTsExecErrorMatchPattern, t_reason);
            else
                ctxt.LegacyThrow(kTsExecErrorMatchPattern);
        }
        return false;
    }
    return t_matched;
}

bool TsRegexMatcher::decide(TsRange p_range, bool &r_matched)
{
    if (m_options == kTsUnicodeCompareOptionNormalised || m_options == kTsUnicodeCompareOptionCaseless)
    {
        // Not form-sensitive: the piece is matched in its composed form.
        TsAutoStringRef t_piece, t_normal;
        if (!TsStringCopySubstring(m_source, p_range, t_piece.Out()) ||
            !TsStringNormalizedCopyNFC(t_piece, t_normal.Out()))
        {
            r_matched = false;
            return true;
        }
        return TsR_match(m_compiled, t_normal, TsRangeMake(0, TsStringGetLength(t_normal)), r_matched);
    }
    return TsR_match(m_compiled, m_source, p_range, r_matched);
}

// [SECTION] Native wildcards

namespace
{
// Whether [p_char] is in the set that starts after the "[" at
// [p_pattern][p_index]; [r_end] is the index after its "]". False in
// [r_closed] when the set never closes.
bool StringsWildcardSet(const char_t *p_pattern, uindex_t p_length, uindex_t p_index, char_t p_char, uindex_t &r_end,
                        bool &r_closed)
{
    uindex_t i = p_index + 1;
    bool t_negated = i < p_length && p_pattern[i] == '!';
    if (t_negated)
        i++;
    uindex_t t_first = i;
    bool t_found = false;
    r_closed = false;
    while (i < p_length)
    {
        if (p_pattern[i] == ']' && i > t_first)
        {
            r_closed = true;
            r_end = i + 1;
            return t_found != t_negated;
        }
        if (i + 2 < p_length && p_pattern[i + 1] == '-' && p_pattern[i + 2] != ']')
        {
            if (p_char >= p_pattern[i] && p_char <= p_pattern[i + 2])
                t_found = true;
            i += 3;
        }
        else
        {
            if (p_char == p_pattern[i])
                t_found = true;
            i++;
        }
    }
    return false;
}
} // namespace

bool TsStringsWildcardMatchNative(const char_t *p_text, uindex_t p_text_length, const char_t *p_pattern,
                                  uindex_t p_pattern_length, bool p_casesensitive)
{
    // Greedy matching with one back-track point, the last "*": every other
    // pattern element takes exactly one character, so retrying from the last
    // star is enough, and the time stays within text times pattern.
    uindex_t t_text = 0, t_pattern = 0;
    constexpr uindex_t kNoStar = ~uindex_t(0);
    uindex_t t_star = kNoStar, t_star_text = 0;
    while (t_text < p_text_length)
    {
        if (t_pattern < p_pattern_length)
        {
            char_t t_element = p_pattern[t_pattern];
            if (t_element == '*')
            {
                while (t_pattern < p_pattern_length && p_pattern[t_pattern] == '*')
                    t_pattern++;
                if (t_pattern == p_pattern_length)
                    return true;
                t_star = t_pattern;
                t_star_text = t_text;
                continue;
            }
            bool t_matched;
            uindex_t t_next = t_pattern + 1;
            if (t_element == '?')
                t_matched = true;
            else if (t_element == '[')
            {
                bool t_closed;
                t_matched = StringsWildcardSet(p_pattern, p_pattern_length, t_pattern, p_text[t_text], t_next, t_closed);
                // A "[" that opens no set stands for itself.
                if (!t_closed)
                {
                    t_matched = p_text[t_text] == '[';
                    t_next = t_pattern + 1;
                }
            }
            else if (p_casesensitive)
                t_matched = t_element == p_text[t_text];
            else
                t_matched = TsNativeCharFold(t_element) == TsNativeCharFold(p_text[t_text]);
            if (t_matched)
            {
                t_pattern = t_next;
                t_text++;
                continue;
            }
        }
        if (t_star == kNoStar)
            return false;
        t_pattern = t_star;
        t_text = ++t_star_text;
    }
    while (t_pattern < p_pattern_length && p_pattern[t_pattern] == '*')
        t_pattern++;
    return t_pattern == p_pattern_length;
}

// [SECTION] Filter

void TsStringsExecFilterDelimited(TsExecContext &ctxt, TsStringRef p_source, bool p_without, TsStringRef p_delimiter,
                                  TsPatternMatcher &p_matcher, TsStringRef &r_result)
{
    uindex_t t_length = TsStringGetLength(p_source);
    if (t_length == 0)
    {
        r_result = TsValueRetain(kTsEmptyString);
        return;
    }
    TsAutoStringRef t_result;
    if (!TsStringCreateMutable(0, t_result.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsStringOptions t_options = ctxt.GetStringComparisonType();
    bool t_any = false;
    uindex_t t_start = 0;
    for (;;)
    {
        TsRange t_found;
        bool t_has = !TsStringIsEmpty(p_delimiter) && t_start <= t_length &&
                     TsStringFind(p_source, TsRangeMake(t_start, t_length - t_start), p_delimiter, t_options, &t_found);
        uindex_t t_end = t_has ? t_found.offset : t_length;
        TsRange t_piece = TsRangeMake(t_start, t_end - t_start);
        bool t_keep = p_matcher.match(ctxt, t_piece) != p_without;
        if (ctxt.HasError())
        {
            r_result = TsValueRetain(kTsEmptyString);
            return;
        }
        if (t_keep)
        {
            if ((t_any && !TsStringAppend(t_result, p_delimiter)) || !TsStringAppendSubstring(t_result, p_source, t_piece))
            {
                ctxt.LegacyThrow(kTsExecErrorFilterPiece);
                r_result = TsValueRetain(kTsEmptyString);
                return;
            }
            t_any = true;
        }
        if (!t_has)
            break;
        t_start = t_found.offset + t_found.length;
    }
    if (!TsStringCopy(t_result, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsStringsExecFilterWildcard(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                                 bool p_lines, TsStringRef &r_result)
{
    TsWildcardMatcher t_matcher(p_pattern, p_source, ctxt.GetStringComparisonType());
    TsStringsExecFilterDelimited(ctxt, p_source, p_without, p_lines ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter(),
                                 t_matcher, r_result);
}

void TsStringsExecFilterRegex(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                              bool p_lines, TsStringRef &r_result)
{
    TsAutoStringRef t_pattern;
    if (!TsStringNormalizedCopyNFC(p_pattern, t_pattern.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsRegexMatcher t_matcher(t_pattern, p_source, ctxt.GetStringComparisonType());
    TsAutoStringRef t_error;
    if (!t_matcher.compile(t_error.Out()))
    {
        ctxt.LegacyThrow(kTsExecErrorMatchPattern, t_error);
        return;
    }
    TsStringsExecFilterDelimited(ctxt, p_source, p_without, p_lines ? ctxt.GetLineDelimiter() : ctxt.GetItemDelimiter(),
                                 t_matcher, r_result);
}

void TsStringsExecFilterWildcardIntoIt(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern,
                                       bool p_without, bool p_lines)
{
    TsAutoStringRef t_result;
    TsStringsExecFilterWildcard(ctxt, p_source, p_pattern, p_without, p_lines, t_result.Out());
    if (ctxt.HasError())
        return;
    ctxt.SetItToValue(t_result.Get() != nullptr ? static_cast<TsValueRef>(t_result.Get()) : kTsEmptyString);
}

void TsStringsExecFilterRegexIntoIt(TsExecContext &ctxt, TsStringRef p_source, TsStringRef p_pattern, bool p_without,
                                    bool p_lines)
{
    TsAutoStringRef t_result;
    TsStringsExecFilterRegex(ctxt, p_source, p_pattern, p_without, p_lines, t_result.Out());
    if (ctxt.HasError())
        return;
    ctxt.SetItToValue(t_result.Get() != nullptr ? static_cast<TsValueRef>(t_result.Get()) : kTsEmptyString);
}

// [SECTION] Sort keys

namespace
{
// The number a text key starts with: past leading white space, its run of
// digits, signs and points; false when that is no number.
bool StringsLeadingNumber(TsStringRef p_key, double &r_number)
{
    uindex_t t_length = TsStringGetLength(p_key);
    uindex_t i = 0;
    while (i < t_length && TsUnicodeIsWhitespace(TsStringGetCharAtIndex(p_key, i)))
        i++;
    char t_run[64];
    uindex_t t_used = 0;
    while (i < t_length && t_used + 1 < sizeof(t_run))
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_key, i);
        if (!((t_char >= '0' && t_char <= '9') || t_char == '+' || t_char == '-' || t_char == '.'))
            break;
        t_run[t_used++] = char(t_char);
        i++;
    }
    t_run[t_used] = '\0';
    if (t_used == 0)
        return false;
    char *t_end;
    r_number = strtod(t_run, &t_end);
    return t_end != t_run;
}
// Whether lower-casing could change [p_string]: false only for native
// text with no upper-case ASCII letter and nothing above ASCII.
bool StringsNeedsLowercasing(TsStringRef p_string)
{
    if (!TsStringIsNative(p_string))
        return true;
    uindex_t t_length;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_string, t_length);
    if (t_chars == nullptr)
        return true;
    for (uindex_t i = 0; i < t_length; i++)
        if (t_chars[i] >= 128 || (t_chars[i] >= 'A' && t_chars[i] <= 'Z'))
            return true;
    return false;
}
} // namespace

void TsStringsSortAddItem(TsExecContext &ctxt, TsSortnode *x_nodes, uindex_t &x_count, Sort_type p_type,
                          TsValueRef p_item, TsExpression *p_by)
{
    TsSortnode &t_node = x_nodes[x_count];
    t_node.svalue = nullptr;
    t_node.nvalue = 0;
    t_node.index = x_count;
    t_node.ascii = nullptr;
    t_node.length = 0;
    t_node.prefix = 0;
    x_count++;

    TsAutoValueRef<__TsValue> t_key;
    if (p_by != nullptr)
    {
        // "each" holds the item while the key expression runs; its failure
        // is no error, the key is then empty.
        if (Tseach != nullptr)
            Tseach->set(ctxt, p_item);
        TsExecContext t_ctxt(ctxt);
        Tserrorlock++;
        TsValueRef t_value = nullptr;
        p_by->eval_typed(t_ctxt, kTsExecValueTypeValueRef, &t_value);
        Tserrorlock--;
        if (t_ctxt.HasError() || t_value == nullptr)
            t_key.Reset(TsValueRetain(kTsEmptyString));
        else
            t_key.Reset(t_value);
    }
    else
        t_key.Reset(TsValueRetain(p_item));

    switch (p_type)
    {
    case ST_BINARY:
    {
        TsDataRef t_data;
        if (ctxt.ConvertToData(t_key.Get(), t_data))
            t_node.svalue = t_data;
        else
        {
            ctxt.SetExecStat(ES_NORMAL);
            t_node.svalue = TsValueRetain(kTsEmptyData);
        }
        break;
    }
    case ST_NUMERIC:
    {
        double t_number;
        bool t_converted = false;
        TsAutoStringRef t_string;
        bool t_empty = TsValueGetTypeCode(t_key.Get()) == kTsValueTypeCodeString && TsStringIsEmpty(TsStringRef(t_key.Get()));
        if (!t_empty && ctxt.TryToConvertToReal(t_key.Get(), t_converted, t_number) && t_converted)
            t_node.nvalue = t_number;
        else if (ctxt.ConvertToString(t_key.Get(), t_string.Out()) && StringsLeadingNumber(t_string, t_number))
            t_node.nvalue = t_number;
        else
            // Sorts first in ascending order.
            t_node.nvalue = -DBL_MAX;
        ctxt.SetExecStat(ES_NORMAL);
        break;
    }
    case ST_DATETIME:
    {
        double t_seconds;
        if (TsDateTimeConvertToSeconds(ctxt, t_key.Get(), t_seconds))
            t_node.nvalue = t_seconds;
        else
            t_node.nvalue = -DBL_MAX;
        ctxt.SetExecStat(ES_NORMAL);
        break;
    }
    default:
    {
        TsStringRef t_string;
        if (!ctxt.ConvertToString(t_key.Get(), t_string))
        {
            ctxt.SetExecStat(ES_NORMAL);
            t_node.svalue = TsValueRetain(kTsEmptyString);
            break;
        }
        if (!ctxt.GetCaseSensitive() && StringsNeedsLowercasing(t_string))
        {
            TsStringRef t_lower;
            if (TsStringMutableCopyAndRelease(t_string, t_lower))
            {
                if (!TsStringLowercase(t_lower, kTsLocaleBasic))
                    ctxt.SetExecStat(ES_ERROR);
                t_string = t_lower;
            }
            else
            {
                TsValueRelease(t_string);
                t_string = TsValueRetain(kTsEmptyString);
            }
        }
        t_node.svalue = t_string;
        // An ASCII key orders the same by bytes as by code points: such
        // keys are compared with memcmp, the common case made fast.
        if (TsStringIsNative(t_string))
        {
            uindex_t t_length;
            const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_string, t_length);
            bool t_ascii = t_chars != nullptr;
            for (uindex_t i = 0; t_ascii && i < t_length; i++)
                t_ascii = t_chars[i] < 128;
            if (t_ascii)
            {
                t_node.ascii = t_chars;
                t_node.length = t_length;
                for (uindex_t i = 0; i < 8; i++)
                    t_node.prefix = (t_node.prefix << 8) | (i < t_length ? t_chars[i] : 0);
            }
        }
        break;
    }
    }
}

// [SECTION] Merge sort

namespace
{
struct StringsSortOrder
{
    Sort_type type;
    TsUnicodeCollateOption collation;
    // International keys as UTF-16, by node index.
    const unichar_t *const *chars;
    const uindex_t *lengths;

    int compare(const TsSortnode &p_left, const TsSortnode &p_right) const
    {
        switch (type)
        {
        case ST_NUMERIC:
        case ST_DATETIME:
            return p_left.nvalue < p_right.nvalue ? -1 : (p_left.nvalue > p_right.nvalue ? 1 : 0);
        case ST_BINARY:
            return TsDataCompareTo(TsDataRef(p_left.svalue), TsDataRef(p_right.svalue));
        case ST_INTERNATIONAL:
            return TsUnicodeCollate(kTsLocaleBasic, collation, chars[p_left.index], lengths[p_left.index],
                                    chars[p_right.index], lengths[p_right.index]);
        default:
            if (p_left.ascii != nullptr && p_right.ascii != nullptr)
            {
                // The prefixes settle most comparisons without touching the
                // keys' characters.
                if (p_left.prefix != p_right.prefix)
                    return p_left.prefix < p_right.prefix ? -1 : 1;
                uindex_t t_shorter = p_left.length < p_right.length ? p_left.length : p_right.length;
                int t_order = memcmp(p_left.ascii, p_right.ascii, t_shorter);
                if (t_order != 0)
                    return t_order;
                return p_left.length < p_right.length ? -1 : (p_left.length > p_right.length ? 1 : 0);
            }
            return TsStringCompareTo(TsStringRef(p_left.svalue), TsStringRef(p_right.svalue), kTsUnicodeCompareOptionExact);
        }
    }
};

void StringsMergeSort(TsSortnode *x_nodes, TsSortnode *x_work, uindex_t p_count, bool p_ascending,
                      const StringsSortOrder &p_order)
{
    if (p_count < 2)
        return;
    uindex_t t_half = p_count / 2;
    StringsMergeSort(x_nodes, x_work, t_half, p_ascending, p_order);
    StringsMergeSort(x_nodes + t_half, x_work, p_count - t_half, p_ascending, p_order);
    // Left wins ties in both directions: equal keys keep their order.
    uindex_t l = 0, r = t_half, o = 0;
    while (l < t_half && r < p_count)
    {
        int t_order = p_order.compare(x_nodes[l], x_nodes[r]);
        if (p_ascending ? t_order <= 0 : t_order >= 0)
            x_work[o++] = x_nodes[l++];
        else
            x_work[o++] = x_nodes[r++];
    }
    while (l < t_half)
        x_work[o++] = x_nodes[l++];
    // What is left on the right is already in place.
    memcpy(x_nodes, x_work, sizeof(TsSortnode) * o);
}
// StringsMergeSort for number keys alone: the same halves, the same
// comparisons and the same rule for ties, over small records.
void StringsMergeNumbers(TsSortNumberKey *x_keys, TsSortNumberKey *x_work, uindex_t p_count, bool p_ascending)
{
    if (p_count < 2)
        return;
    uindex_t t_half = p_count / 2;
    StringsMergeNumbers(x_keys, x_work, t_half, p_ascending);
    StringsMergeNumbers(x_keys + t_half, x_work, p_count - t_half, p_ascending);
    // The left key wins unless it orders after the right one (so ties and
    // keys that do not compare keep their order), chosen without a branch.
    uindex_t l = 0, r = t_half, o = 0;
    while (l < t_half && r < p_count)
    {
        double a = x_keys[l].value, b = x_keys[r].value;
        bool t_left = p_ascending ? !(a > b) : !(a < b);
        x_work[o++] = x_keys[t_left ? l : r];
        l += t_left;
        r += !t_left;
    }
    while (l < t_half)
        x_work[o++] = x_keys[l++];
    memcpy(x_keys, x_work, sizeof(TsSortNumberKey) * o);
}

// Number keys ordered by their bits: a number's bits mapped so that their
// unsigned order is the order of the numbers (negatives reversed, below the
// positives), inverted for a descending sort. One to one and keeping every
// comparison the merge makes for numbers that are neither NaN (which
// compares with nothing) nor negative zero (equal to zero, of other bits).
inline uint64_t StringsNumberOrderBits(uint64_t p_bits, uint64_t p_direction)
{
    return p_bits ^ (uint64_t(int64_t(p_bits) >> 63) | (uint64_t(1) << 63)) ^ p_direction;
}

inline double StringsNumberFromOrderBits(uint64_t p_bits, uint64_t p_direction)
{
    p_bits ^= p_direction;
    p_bits ^= (uint64_t(int64_t(~p_bits) >> 63) | (uint64_t(1) << 63));
    double t_value;
    memcpy(&t_value, &p_bits, sizeof(t_value));
    return t_value;
}

// The bits are sorted a digit at a time, lowest first.
constexpr unsigned kStringsRadixBits = 11;
constexpr unsigned kStringsRadixDigits = (64 + kStringsRadixBits - 1) / kStringsRadixBits;
constexpr uindex_t kStringsRadixSize = uindex_t(1) << kStringsRadixBits;

inline uindex_t StringsRadixDigit(uint64_t p_bits, unsigned p_digit)
{
    return uindex_t(p_bits >> (p_digit * kStringsRadixBits)) & (kStringsRadixSize - 1);
}

// A digit's [p_size] counts of one pass become the place where the first
// key of each digit value goes.
inline void StringsRadixCountsToPlaces(uindex_t *x_counts, uindex_t p_size = kStringsRadixSize)
{
    uindex_t t_place = 0;
    for (uindex_t i = 0; i < p_size; i++)
    {
        uindex_t t_count = x_counts[i];
        x_counts[i] = t_place;
        t_place += t_count;
    }
}

// Below this many keys the merge is as quick as the counting passes.
constexpr uindex_t kStringsRadixMinimum = 256;

// A key's order bits and its place, what the radix sort moves.
struct StringsRadixKey
{
    uint64_t bits;
    uindex_t place;
};

// The stable sort of number keys by a least-significant-digit radix sort of
// their order bits, into [x_keys] through the two work arrays: each pass is
// stable, so equal keys keep their order and the outcome is the merge's. A
// digit all keys share needs no pass. False, with [x_keys] as they were,
// when some key is NaN or negative zero.
bool StringsRadixNumbers(TsSortNumberKey *x_keys, StringsRadixKey *x_work, StringsRadixKey *x_other,
                         uindex_t *x_counts, uindex_t p_count, bool p_ascending)
{
    const uint64_t kSign = uint64_t(1) << 63, kInfinity = uint64_t(0x7FF) << 52;
    uint64_t t_direction = p_ascending ? 0 : ~uint64_t(0);
    bool t_unordered = false;
    for (uindex_t i = 0; i < p_count; i++)
    {
        uint64_t t_bits;
        memcpy(&t_bits, &x_keys[i].value, sizeof(t_bits));
        t_unordered |= (t_bits & ~kSign) > kInfinity || t_bits == kSign;
        t_bits = StringsNumberOrderBits(t_bits, t_direction);
        x_work[i] = {t_bits, x_keys[i].place};
#pragma GCC unroll 6
        for (unsigned d = 0; d < kStringsRadixDigits; d++)
            x_counts[d * kStringsRadixSize + StringsRadixDigit(t_bits, d)]++;
    }
    if (t_unordered)
        return false;
    StringsRadixKey *t_from = x_work, *t_to = x_other;
    for (unsigned d = 0; d < kStringsRadixDigits; d++)
    {
        uindex_t *t_places = x_counts + d * kStringsRadixSize;
        if (t_places[StringsRadixDigit(t_from[0].bits, d)] == p_count)
            continue;
        StringsRadixCountsToPlaces(t_places);
        for (uindex_t i = 0; i < p_count; i++)
            t_to[t_places[StringsRadixDigit(t_from[i].bits, d)]++] = t_from[i];
        StringsRadixKey *t_swap = t_from;
        t_from = t_to;
        t_to = t_swap;
    }
    for (uindex_t i = 0; i < p_count; i++)
        x_keys[i] = {StringsNumberFromOrderBits(t_from[i].bits, t_direction), t_from[i].place};
    return true;
}

// The stable sort of number keys, in the merge's order; false when the work
// space cannot be had.
bool StringsSortNumbers(TsSortNumberKey *x_keys, uindex_t p_count, bool p_ascending)
{
    if (p_count < 2)
        return true;
    if (p_count >= kStringsRadixMinimum)
    {
        StringsRadixKey *t_work = nullptr, *t_other = nullptr;
        uindex_t *t_counts = nullptr;
        bool t_sorted = false;
        if (TsMemoryNewArray(p_count, t_work) && TsMemoryNewArray(p_count, t_other) &&
            TsMemoryNewArray(kStringsRadixDigits * kStringsRadixSize, t_counts))
            t_sorted = StringsRadixNumbers(x_keys, t_work, t_other, t_counts, p_count, p_ascending);
        TsMemoryDeleteArray(t_counts);
        TsMemoryDeleteArray(t_other);
        TsMemoryDeleteArray(t_work);
        if (t_sorted)
            return true;
    }
    TsSortNumberKey *t_work = nullptr;
    if (!TsMemoryNewArray(p_count, t_work))
        return false;
    StringsMergeNumbers(x_keys, t_work, p_count, p_ascending);
    TsMemoryDeleteArray(t_work);
    return true;
}

// The sort of nodes by their number keys: the keys sorted apart, then the
// nodes put in their order.
bool StringsSortByNumbers(TsSortnode *x_nodes, uindex_t p_count, bool p_ascending)
{
    TsSortNumberKey *t_keys = nullptr;
    TsSortnode *t_nodes = nullptr;
    bool t_ok = TsMemoryNewArray(p_count, t_keys) && TsMemoryNewArray(p_count, t_nodes);
    if (t_ok)
    {
        for (uindex_t i = 0; i < p_count; i++)
            t_keys[i] = {x_nodes[i].nvalue, i};
        t_ok = StringsSortNumbers(t_keys, p_count, p_ascending);
    }
    if (t_ok)
    {
        for (uindex_t i = 0; i < p_count; i++)
            t_nodes[i] = x_nodes[t_keys[i].place];
        memcpy(x_nodes, t_nodes, sizeof(TsSortnode) * p_count);
    }
    TsMemoryDeleteArray(t_nodes);
    TsMemoryDeleteArray(t_keys);
    return t_ok;
}
} // namespace

bool TsStringsSort(TsSortnode *x_nodes, uindex_t p_count, Sort_type p_direction, Sort_type p_type,
                   TsStringOptions p_options)
{
    if (p_count < 2)
        return true;
    if (p_type == ST_NUMERIC || p_type == ST_DATETIME)
        return StringsSortByNumbers(x_nodes, p_count, p_direction != ST_DESCENDING);
    TsSortnode *t_work = nullptr;
    if (!TsMemoryNewArray(p_count, t_work))
        return false;
    StringsSortOrder t_order = {p_type, 0, nullptr, nullptr};
    unichar_t **t_chars = nullptr;
    uindex_t *t_lengths = nullptr;
    bool t_ok = true;
    if (p_type == ST_INTERNATIONAL)
    {
        // Collation reads UTF-16: each key is converted once, not at every
        // comparison.
        t_ok = TsMemoryNewArray(p_count, t_chars) && TsMemoryNewArray(p_count, t_lengths);
        for (uindex_t i = 0; t_ok && i < p_count; i++)
            t_ok = TsStringConvertToUnicode(TsStringRef(x_nodes[i].svalue), t_chars[x_nodes[i].index],
                                            t_lengths[x_nodes[i].index]);
        t_order.collation = TsUnicodeCollateOptionFromCompareOption(p_options);
        t_order.chars = t_chars;
        t_order.lengths = t_lengths;
    }
    if (t_ok)
        StringsMergeSort(x_nodes, t_work, p_count, p_direction != ST_DESCENDING, t_order);
    if (t_chars != nullptr)
    {
        for (uindex_t i = 0; i < p_count; i++)
            TsMemoryDeleteArray(t_chars[i]);
        TsMemoryDeleteArray(t_chars);
    }
    TsMemoryDeleteArray(t_lengths);
    TsMemoryDeleteArray(t_work);
    return t_ok;
}

namespace
{
// The stable ascending sort of [p_count] records by the 32-bit whole-number
// key each holds from bit [kShift] up, records being distinct (a key with
// its place below it, or a key alone, where equal keys are alike). Few are
// sorted directly. Otherwise a least-significant-digit radix sort of the
// bits where keys differ (above the highest of them all keys are alike), in
// as few passes of at most kStringsRadixBits as cover them, the digits of a
// width: the fewer buckets a pass writes to, the fewer lines it keeps open.
// Each pass is stable; a digit all keys share needs none.
template <typename Record, unsigned kShift>
bool StringsRadixWholes(Record *x_records, uindex_t p_count)
{
    if (p_count < 2)
        return true;
    if (p_count < kStringsRadixMinimum)
    {
        std::sort(x_records, x_records + p_count);
        return true;
    }
    uint32_t t_first = uint32_t(x_records[0] >> kShift), t_varying = 0;
    for (uindex_t i = 0; i < p_count; i++)
        t_varying |= uint32_t(x_records[i] >> kShift) ^ t_first;
    // Equal keys: the records are in the order of their places already.
    if (t_varying == 0)
        return true;
    unsigned t_bits = 32 - unsigned(__builtin_clz(t_varying));
    unsigned t_passes = (t_bits + kStringsRadixBits - 1) / kStringsRadixBits;
    unsigned t_width = (t_bits + t_passes - 1) / t_passes;
    uindex_t t_size = uindex_t(1) << t_width, t_mask = t_size - 1;
    void *t_block = nullptr;
    uindex_t *t_counts = nullptr;
    if (!TsMemoryAllocate(sizeof(Record) * size_t(p_count), t_block) ||
        !TsMemoryNewArray(t_passes * t_size, t_counts))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    Record *t_work = static_cast<Record *>(t_block);
    for (uindex_t i = 0; i < p_count; i++)
    {
        uint32_t t_key = uint32_t(x_records[i] >> kShift);
        t_counts[t_key & t_mask]++;
        if (t_passes > 1)
            t_counts[t_size + ((t_key >> t_width) & t_mask)]++;
        if (t_passes > 2)
            t_counts[2 * t_size + ((t_key >> (2 * t_width)) & t_mask)]++;
    }
    Record *t_from = x_records, *t_to = t_work;
    for (unsigned d = 0; d < t_passes; d++)
    {
        uindex_t *t_places = t_counts + d * t_size;
        unsigned t_shift = kShift + d * t_width;
        if (t_places[uindex_t(t_from[0] >> t_shift) & t_mask] == p_count)
            continue;
        StringsRadixCountsToPlaces(t_places, t_size);
        for (uindex_t i = 0; i < p_count; i++)
            t_to[t_places[uindex_t(t_from[i] >> t_shift) & t_mask]++] = t_from[i];
        Record *t_swap = t_from;
        t_from = t_to;
        t_to = t_swap;
    }
    if (t_from != x_records)
        memcpy(x_records, t_from, sizeof(Record) * p_count);
    TsMemoryDeleteArray(t_counts);
    TsMemoryDeallocate(t_block);
    return true;
}
} // namespace

bool TsStringsSortWholeKeys(uint64_t *x_records, uindex_t p_count)
{
    return StringsRadixWholes<uint64_t, 32>(x_records, p_count);
}

bool TsStringsSortWholeNumbers(uint32_t *x_keys, uindex_t p_count)
{
    return StringsRadixWholes<uint32_t, 0>(x_keys, p_count);
}

bool TsStringsSortNumberKeys(TsSortNumberKey *x_keys, uindex_t p_count, Sort_type p_direction)
{
    return StringsSortNumbers(x_keys, p_count, p_direction != ST_DESCENDING);
}

void TsStringsExecSort(TsExecContext &ctxt, Sort_type p_direction, Sort_type p_type, TsStringRef *p_items,
                       uindex_t p_count, TsExpression *p_by, TsStringRef *&r_items, uindex_t &r_count)
{
    r_items = nullptr;
    r_count = 0;
    if (p_count == 0)
        return;
    TsSortnode *t_nodes = nullptr;
    if (!TsMemoryNewArray(p_count, t_nodes))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uindex_t t_count = 0;
    for (uindex_t i = 0; i < p_count && !ctxt.HasError(); i++)
        TsStringsSortAddItem(ctxt, t_nodes, t_count, p_type, p_items[i], p_by);
    TsStringRef *t_items = nullptr;
    if (!ctxt.HasError() && TsStringsSort(t_nodes, t_count, p_direction, p_type, ctxt.GetStringComparisonType()) &&
        TsMemoryNewArray(t_count, t_items))
    {
        for (uindex_t i = 0; i < t_count; i++)
            t_items[i] = TsValueRetain(p_items[t_nodes[i].index]);
        r_items = t_items;
        r_count = t_count;
    }
    else
        ctxt.SetExecStat(ES_ERROR);
    for (uindex_t i = 0; i < t_count; i++)
        if (t_nodes[i].svalue != nullptr)
            TsValueRelease(t_nodes[i].svalue);
    TsMemoryDeleteArray(t_nodes);
}
