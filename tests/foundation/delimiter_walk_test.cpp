// The delimiter walk scans a text's units for its delimiters where that
// gives what searching them one by one gives. Its answers are checked here
// against the searches themselves (TsStringFirstIndexOf, and the character
// search for one-character delimiters) on random native and UTF-16 texts
// built of the characters where folding and composition change matches,
// and the units it scans UTF-16 text for are checked against the Unicode
// data: nothing else folds or decomposes to them.

#include "unicode_support.h"

#include <random>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

using namespace unicode_test;

namespace
{
const TsUnicodeCompareOption kOptions[] = {kTsUnicodeCompareOptionExact, kTsUnicodeCompareOptionNormalised, kTsUnicodeCompareOptionCaseless,
                                           kTsUnicodeCompareOptionFolded};

// Delimiters of one character, their case partners, what decomposes to
// ";" and "`" (U+037E, U+1FEF), what composes with "=" (U+0338), marks,
// letters with folds (the Kelvin sign), a surrogate pair, lone surrogates,
// CJK and native characters beyond ASCII.
const std::u16string kAlphabet[] = {u"a", u"A", u"b", u"k", u"K", u"\u212A", u",", u";", u"\u037E", u"`", u"\u1FEF", u"=", u"\u0338", u"\u2260",
                                    u"\n", u"\t", u" ", u"|", u"\u0301", u"\u00E9", u"\u00C9", u"e", u"\u00A7", u"\u2022", u"\u4E00",
                                    u"\xD801\xDC00", u"\xD801", u"\xDC00", u"0", u"\u00DF"};

const std::u16string kDelimiters[] = {u",",     u"\n",     u"\t",      u"|",        u";",     u"`",  u"=",  u"a",  u"A",  u"k",
                                      u"\u00E9", u"\u00A7", u"\u2022",  u"\u4E00",   u"0",     u",,", u"aa", u"ab", u"Ab", u"aba",
                                      u"\n\n",  u"=\u0338", u"\u00E9a", u"\u037E", u"\xD801", u"\xD801\xDC00"};

std::u16string RandomText(std::mt19937 &x_random, size_t p_length)
{
    std::u16string t_text;
    std::uniform_int_distribution<size_t> t_pick(0, sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1);
    for (size_t i = 0; i < p_length; i++)
        t_text += kAlphabet[t_pick(x_random)];
    return t_text;
}

struct Walked
{
    uindex_t count;
    uindex_t last;
};

// The searches the walk stands for, one after another.
Walked SearchOneByOne(TsStringRef p_text, TsStringRef p_delimiter, TsUnicodeCompareOption p_option, uindex_t p_from, uindex_t p_until,
                      uindex_t p_limit)
{
    Walked t_walked = {0, 0};
    uindex_t t_pos = p_from, t_offset;
    while (t_walked.count < p_limit && TsStringFirstIndexOf(p_text, p_delimiter, t_pos, p_option, t_offset) && t_offset < p_until)
    {
        t_walked.count++;
        t_walked.last = t_offset;
        t_pos = t_offset + TsStringGetLength(p_delimiter);
    }
    return t_walked;
}

Walked SearchCharOneByOne(TsStringRef p_text, codepoint_t p_char, TsUnicodeCompareOption p_option, uindex_t p_from, uindex_t p_until,
                          uindex_t p_limit)
{
    Walked t_walked = {0, 0};
    uindex_t t_pos = p_from, t_offset;
    while (t_walked.count < p_limit && t_pos < p_until &&
           TsStringFirstIndexOfCharInRange(p_text, p_char, TsRangeMake(t_pos, p_until - t_pos), p_option, t_offset))
    {
        t_walked.count++;
        t_walked.last = t_offset;
        t_pos = t_offset + 1;
    }
    return t_walked;
}

// Checks the walk over [p_text] from several starts to several ends with
// several limits, forwards and (one unit) backwards; false when the walk
// would not take the delimiter.
bool CheckWalk(TsStringRef p_text, TsStringRef p_delimiter, codepoint_t p_char, TsUnicodeCompareOption p_option, std::mt19937 &x_random,
               const std::string &p_what)
{
    TsStringDelimiterWalk t_walk;
    bool t_begun = p_delimiter != nullptr ? TsStringDelimiterWalkBegin(p_text, p_delimiter, p_option, t_walk)
                                          : TsStringDelimiterWalkBeginChar(p_text, p_char, p_option, t_walk);
    if (!t_begun)
        return false;
    uindex_t t_length = TsStringGetLength(p_text);
    for (int t_try = 0; t_try < 6; t_try++)
    {
        uindex_t t_from = t_try == 0 ? 0 : uindex_t(x_random() % (t_length + 1));
        uindex_t t_until = t_try < 2 ? t_length : t_from + uindex_t(x_random() % (t_length - t_from + 2));
        uindex_t t_limit = t_try % 3 == 0 ? UINT32_MAX : uindex_t(x_random() % 6);
        Walked t_want = p_delimiter != nullptr ? SearchOneByOne(p_text, p_delimiter, p_option, t_from, t_until, t_limit)
                                               : SearchCharOneByOne(p_text, p_char, p_option, t_from, t_until, t_limit);
        uindex_t t_last = UINT32_MAX;
        uindex_t t_count = TsStringDelimiterWalkRun(t_walk, t_from, t_until, t_limit, t_last);
        std::string t_where = p_what + " from " + std::to_string(t_from) + " until " + std::to_string(t_until) + " limit " +
                              std::to_string(t_limit) + " option " + std::to_string(p_option);
        EXPECT_EQ(t_count, t_want.count) << t_where;
        if (t_count != 0 && t_count == t_want.count)
            EXPECT_EQ(t_last, t_want.last) << t_where;

        // Backwards, the n-th from the end is the walk's (count - n + 1)-th.
        Walked t_all = p_delimiter != nullptr ? SearchOneByOne(p_text, p_delimiter, p_option, t_from, t_until, UINT32_MAX)
                                              : SearchCharOneByOne(p_text, p_char, p_option, t_from, t_until, UINT32_MAX);
        for (uindex_t t_nth = 1; t_nth <= 3; t_nth++)
        {
            uindex_t t_start = UINT32_MAX;
            bool t_back = TsStringDelimiterWalkRunBack(t_walk, t_from, t_until, t_nth, t_start);
            if (t_walk.length > 1)
            {
                EXPECT_FALSE(t_back) << t_where;
                continue;
            }
            EXPECT_EQ(t_back, t_nth <= t_all.count) << t_where << " nth " << t_nth;
            if (t_back && t_nth <= t_all.count)
            {
                Walked t_forward = p_delimiter != nullptr
                                       ? SearchOneByOne(p_text, p_delimiter, p_option, t_from, t_until, t_all.count - t_nth + 1)
                                       : SearchCharOneByOne(p_text, p_char, p_option, t_from, t_until, t_all.count - t_nth + 1);
                EXPECT_EQ(t_start, t_forward.last) << t_where << " nth " << t_nth;
            }
        }
    }
    return true;
}
} // namespace

TEST(DelimiterWalk, AnswersAsTheSearchesOneByOne)
{
    std::mt19937 t_random(27122026);
    int t_walked = 0;
    for (int t_case = 0; t_case < 1500; t_case++)
    {
        // Short texts for the awkward characters; every 25th one long, so
        // that whole blocks are counted too.
        size_t t_length = t_case % 25 == 0 ? 1100 + t_random() % 1500 : 1 + t_random() % 40;
        std::u16string t_text = RandomText(t_random, t_length);
        const std::u16string &t_delimiter = kDelimiters[t_random() % (sizeof(kDelimiters) / sizeof(kDelimiters[0]))];
        // Each text in UTF-16 storage and, when it has a native form, in
        // native storage; the delimiter in both storages too.
        TsStringRef t_texts[2] = {Wide(t_text), Units(t_text)};
        TsStringRef t_delimiters[2] = {Wide(t_delimiter), Units(t_delimiter)};
        for (TsStringRef t_string : t_texts)
            for (TsStringRef t_needle : t_delimiters)
                for (TsUnicodeCompareOption t_option : kOptions)
                {
                    std::string t_what = "case " + std::to_string(t_case) + (TsStringIsNative(t_string) ? " native" : " wide") +
                                         (TsStringIsNative(t_needle) ? " native delimiter" : " wide delimiter");
                    if (CheckWalk(t_string, t_needle, 0, t_option, t_random, t_what))
                        t_walked++;
                    if (t_delimiter.size() == 1 && t_delimiter[0] < 0x80 &&
                        CheckWalk(t_string, nullptr, t_delimiter[0], t_option, t_random, t_what + " char"))
                        t_walked++;
                }
        for (TsStringRef t_string : t_texts)
            TsValueRelease(t_string);
        for (TsStringRef t_needle : t_delimiters)
            TsValueRelease(t_needle);
    }
    // Most pairs are scanned: native ones always, UTF-16 text with a
    // delimiter of one unit that only matches itself.
    EXPECT_GT(t_walked, 10000);
}

// Many delimiters in long texts: whole blocks counted, the limit reached
// inside a block, the last delimiter in a block counted whole.
TEST(DelimiterWalk, CountsAndStopsAcrossBlocks)
{
    std::u16string t_text;
    for (int i = 0; i < 3000; i++)
        t_text += i % 7 == 0 ? u"line\n" : (i % 5 == 0 ? u"\n" : u"abcdefgh\n");
    // A tail longer than a block, so that the last delimiter lies in a
    // block counted whole.
    t_text += std::u16string(600, u'x');
    for (bool t_wide : {false, true})
    {
        TsStringRef t_string = t_wide ? Wide(t_text) : Units(t_text);
        TsStringRef t_return = Units(u"\n");
        for (uindex_t t_limit : {uindex_t(1), uindex_t(100), uindex_t(2999), uindex_t(3000), uindex_t(3001), uindex_t(UINT32_MAX)})
        {
            TsStringDelimiterWalk t_walk;
            ASSERT_TRUE(TsStringDelimiterWalkBegin(t_string, t_return, kTsUnicodeCompareOptionCaseless, t_walk));
            uindex_t t_last = 0;
            uindex_t t_count = TsStringDelimiterWalkRun(t_walk, 0, TsStringGetLength(t_string), t_limit, t_last);
            Walked t_want = SearchOneByOne(t_string, t_return, kTsUnicodeCompareOptionCaseless, 0, TsStringGetLength(t_string), t_limit);
            EXPECT_EQ(t_count, t_want.count) << t_wide << " " << t_limit;
            EXPECT_EQ(t_last, t_want.last) << t_wide << " " << t_limit;
        }
        TsValueRelease(t_string);
        TsValueRelease(t_return);
    }
}

// The one units UTF-16 text is scanned for under the folding and
// normalising options are units no other character folds to or holds in its
// canonical decomposition (which also rules out composing with a mark after
// it), and which are their own normal form.
TEST(DelimiterWalk, UnitsScannedInUnicodeTextMatchOnlyThemselves)
{
    UErrorCode t_error = U_ZERO_ERROR;
    const UNormalizer2 *t_nfd = unorm2_getNFDInstance(&t_error);
    ASSERT_TRUE(U_SUCCESS(t_error));
    // Which ASCII units appear in another character's decomposition or fold.
    bool t_decomposed_to[0x80] = {}, t_folded_to[0x80] = {};
    for (UChar32 c = 0; c <= 0x10FFFF; c++)
    {
        if (U_IS_SURROGATE(c))
            continue;
        UChar32 t_fold = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (t_fold < 0x80 && t_fold != c)
            t_folded_to[t_fold] = true;
        UChar t_decomposition[32];
        UErrorCode t_status = U_ZERO_ERROR;
        int32_t t_count = unorm2_getDecomposition(t_nfd, c, t_decomposition, 32, &t_status);
        for (int32_t i = 0; i < t_count; i++)
            if (t_decomposition[i] < 0x80)
                t_decomposed_to[t_decomposition[i]] = true;
    }
    int t_scanned = 0;
    TsStringRef t_text = Wide(u"\u4E00 text");
    for (TsUnicodeCompareOption t_option : kOptions)
        for (unichar_t u = 0; u < 0x80; u++)
        {
            TsStringDelimiterWalk t_walk;
            if (!TsStringDelimiterWalkBeginChar(t_text, u, t_option, t_walk))
                continue;
            t_scanned++;
            if (t_option == kTsUnicodeCompareOptionExact)
                continue;
            bool t_folds = t_option == kTsUnicodeCompareOptionCaseless || t_option == kTsUnicodeCompareOptionFolded;
            bool t_normalises = t_option == kTsUnicodeCompareOptionCaseless || t_option == kTsUnicodeCompareOptionNormalised;
            EXPECT_FALSE(t_folds && (t_folded_to[u] || u_foldCase(u, U_FOLD_CASE_DEFAULT) != u)) << "unit " << int(u) << " option " << t_option;
            EXPECT_FALSE(t_normalises && t_decomposed_to[u]) << "unit " << int(u) << " option " << t_option;
            EXPECT_EQ(u_getCombiningClass(u), 0) << "unit " << int(u);
        }
    TsValueRelease(t_text);
    // Every non-letter is scanned for where nothing is in the way: the
    // walk is not merely refusing everything.
    EXPECT_GT(t_scanned, 4 * 60);
}
