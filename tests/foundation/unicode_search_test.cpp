// The search over UTF-16 text skips the units that cannot begin a match
// (also candidates that the units after them rule out) and compares
// candidates with the needle's codepoints read once. Its answers
// must be those of the plain walk: every codepoint of the text's chain tried
// against the needle's chain from the start. The plain walk is written here
// over the public filter chains and both are run on random texts made of
// the characters where folding and composition change lengths and
// positions.

#include "unicode_support.h"
#include "foundation/text_filter.h"

#include <random>

namespace
{
struct Chain
{
    TsTextFilter *filter;
    uindex_t origin;
    Chain(const std::u16string &p_text, uindex_t p_offset, TsUnicodeCompareOption p_option)
        : filter(TsTextFilterCreate(p_text.data() + p_offset, uindex_t(p_text.size()) - p_offset, kTsStringEncodingUTF16, p_option, false)),
          origin(p_offset)
    {
    }
    ~Chain() { TsTextFilterRelease(filter); }
    uindex_t Position() { return origin + filter->GetPosition(); }
};

// The plain walk: a match is tried at every codepoint of the text equal to
// the needle's first.
bool PlainFind(const std::u16string &p_text, const std::u16string &p_needle, TsUnicodeCompareOption p_option, TsRange &r_range)
{
    if (p_text.empty() || p_needle.empty())
        return false;
    Chain t_first_of(p_needle, 0, p_option);
    if (!t_first_of.filter->HasData())
        return false;
    codepoint_t t_first = t_first_of.filter->GetNextCodepoint();
    Chain t_left(p_text, 0, p_option);
    while (t_left.filter->HasData())
    {
        if (t_left.filter->GetNextCodepoint() == t_first)
        {
            uindex_t t_start = t_left.Position();
            Chain t_candidate(p_text, t_start, p_option);
            Chain t_right(p_needle, 0, p_option);
            while (t_candidate.filter->HasData() && t_right.filter->HasData() &&
                   t_candidate.filter->GetNextCodepoint() == t_right.filter->GetNextCodepoint())
            {
                t_candidate.filter->AdvanceCursor();
                t_right.filter->AdvanceCursor();
            }
            if (t_right.Position() == p_needle.size())
            {
                r_range = TsRangeMake(t_start, t_candidate.Position() - t_start);
                return true;
            }
        }
        t_left.filter->AdvanceCursor();
    }
    return false;
}

// Letters in both cases and with several folds (K and the Kelvin sign, the
// sharp s, final sigma, micro), precomposed and decomposed accents, a
// singleton decomposition (the Angstrom sign), a unit that decomposes into
// two (U+0F73), conjoining jamo that compose, a surrogate pair with a case
// pair, lone surrogates, CJK, white space and a line end.
const std::u16string kAlphabet[] = {
    u"a", u"A", u"e", u"E", u"k", u"K", u"z", u"Z", u"\u212A", u"\u00DF", u"\u1E9E", u"\u03A3", u"\u03C3", u"\u03C2",
    u"\u00B5", u"\u03BC", u"\u00E9", u"\u00C9", u"\u0301", u"\u0308", u"\u00C5", u"\u212B", u"\u0F73", u"\u0F71",
    u"\u0F72", u"\u1100", u"\u1161", u"\u11A8", u"\uAC00", u"\u4E00", u"\u4E01", u" ", u"\n", u"\xD801\xDC00",
    u"\xD801\xDC28", u"\xD801", u"\xDC00"};

std::u16string RandomText(std::mt19937 &x_random, size_t p_length)
{
    std::u16string t_text;
    std::uniform_int_distribution<size_t> t_pick(0, sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1);
    for (size_t i = 0; i < p_length; i++)
        t_text += kAlphabet[t_pick(x_random)];
    return t_text;
}
} // namespace

TEST(UnicodeSearch, SkippingSearchAnswersAsThePlainWalk)
{
    const TsUnicodeCompareOption kOptions[] = {kTsUnicodeCompareOptionExact, kTsUnicodeCompareOptionNormalised,
                                               kTsUnicodeCompareOptionCaseless, kTsUnicodeCompareOptionFolded};
    std::mt19937 t_random(20261227);
    std::uniform_int_distribution<size_t> t_length(1, 40);
    int t_found = 0;
    for (int t_case = 0; t_case < 3000; t_case++)
    {
        std::u16string t_text = RandomText(t_random, t_length(t_random));
        // Half the needles are pieces of the text, so that matches happen.
        std::u16string t_needle;
        if (t_case % 2 == 0)
        {
            size_t t_from = std::uniform_int_distribution<size_t>(0, t_text.size() - 1)(t_random);
            size_t t_count = std::uniform_int_distribution<size_t>(1, 4)(t_random);
            t_needle = t_text.substr(t_from, t_count);
        }
        else
            t_needle = RandomText(t_random, std::uniform_int_distribution<size_t>(1, 3)(t_random));
        for (TsUnicodeCompareOption t_option : kOptions)
        {
            TsRange t_want = {0, 0}, t_got = {0, 0};
            bool t_want_found = PlainFind(t_text, t_needle, t_option, t_want);
            bool t_got_found = TsUnicodeFind(t_text.data(), uindex_t(t_text.size()), false, t_needle.data(), uindex_t(t_needle.size()), false, t_option, t_got);
            ASSERT_EQ(t_got_found, t_want_found) << "case " << t_case << " option " << t_option;
            if (t_want_found)
            {
                ASSERT_EQ(t_got.offset, t_want.offset) << "case " << t_case << " option " << t_option;
                ASSERT_EQ(t_got.length, t_want.length) << "case " << t_case << " option " << t_option;
                t_found++;
            }
        }
    }
    EXPECT_GT(t_found, 3000);
}

// Candidates are ruled out by the units after them when those pass through
// alone: texts mostly of a few letters, where a needle's first letter comes
// often and its rest seldom, with the characters that change folds and
// composition now and then and at the ends.
TEST(UnicodeSearch, CandidatesRuledOutByTheirFollowingUnitsAnswerAsThePlainWalk)
{
    const TsUnicodeCompareOption kOptions[] = {kTsUnicodeCompareOptionExact, kTsUnicodeCompareOptionNormalised,
                                               kTsUnicodeCompareOptionCaseless, kTsUnicodeCompareOptionFolded};
    const std::u16string kLetters[] = {u"z", u"e", u"b", u"Z", u"E", u" "};
    const std::u16string kNeedles[] = {u"ze", u"zeb", u"zebz", u"ZEB", u"eb", u"z\u00E9", u"e\u0301", u"bz", u"zz", u"b "};
    std::mt19937 t_random(1227);
    std::uniform_int_distribution<size_t> t_pick_letter(0, sizeof(kLetters) / sizeof(kLetters[0]) - 1);
    std::uniform_int_distribution<size_t> t_pick_any(0, sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1);
    std::uniform_int_distribution<int> t_percent(0, 99);
    int t_found = 0;
    for (int t_case = 0; t_case < 2000; t_case++)
    {
        std::u16string t_text;
        size_t t_length = std::uniform_int_distribution<size_t>(1, 30)(t_random);
        for (size_t i = 0; i < t_length; i++)
            t_text += t_percent(t_random) < 85 ? kLetters[t_pick_letter(t_random)] : kAlphabet[t_pick_any(t_random)];
        for (const std::u16string &t_needle : kNeedles)
            for (TsUnicodeCompareOption t_option : kOptions)
            {
                TsRange t_want = {0, 0}, t_got = {0, 0};
                bool t_want_found = PlainFind(t_text, t_needle, t_option, t_want);
                bool t_got_found = TsUnicodeFind(t_text.data(), uindex_t(t_text.size()), false, t_needle.data(),
                                                 uindex_t(t_needle.size()), false, t_option, t_got);
                ASSERT_EQ(t_got_found, t_want_found) << "case " << t_case << " option " << t_option;
                if (t_want_found)
                {
                    ASSERT_EQ(t_got.offset, t_want.offset) << "case " << t_case << " option " << t_option;
                    ASSERT_EQ(t_got.length, t_want.length) << "case " << t_case << " option " << t_option;
                    t_found++;
                }
            }
    }
    EXPECT_GT(t_found, 10000);
}

// A match of a long needle far into a long text, and one across the
// characters whose folds differ in form (the Kelvin sign matches k).
TEST(UnicodeSearch, FindsFarIntoLongTexts)
{
    std::u16string t_text;
    for (int i = 0; i < 5000; i++)
        t_text += u"Lazy \u4E00 dog\n";
    t_text += u"the \u212Aelvin E\u0301t\u00C9";
    std::u16string t_needle = u"KELVIN \u00C9T\u00E9";
    TsRange t_range = {0, 0};
    ASSERT_TRUE(TsUnicodeFind(t_text.data(), uindex_t(t_text.size()), false, t_needle.data(), uindex_t(t_needle.size()), false,
                              kTsUnicodeCompareOptionCaseless, t_range));
    EXPECT_EQ(t_range.offset, 5000u * 11 + 4);
    EXPECT_EQ(t_range.length, 11u);
    EXPECT_FALSE(TsUnicodeFind(t_text.data(), uindex_t(t_text.size()), false, t_needle.data(), uindex_t(t_needle.size()), false,
                               kTsUnicodeCompareOptionExact, t_range));
    std::u16string t_absent = u"zebra";
    EXPECT_FALSE(TsUnicodeFind(t_text.data(), uindex_t(t_text.size()), false, t_absent.data(), uindex_t(t_absent.size()), false,
                               kTsUnicodeCompareOptionCaseless, t_range));
}

// Caseless search in native text: the first byte is found by its fold, with
// or without other bytes folding to the same one.
TEST(UnicodeSearch, NativeCaselessFindMatchesEveryPosition)
{
    std::mt19937 t_random(7);
    std::uniform_int_distribution<int> t_byte(1, 255);
    for (int t_case = 0; t_case < 2000; t_case++)
    {
        std::string t_text;
        for (int i = 0; i < 30; i++)
            t_text.push_back(char(t_case % 3 == 0 ? t_byte(t_random) : "aA1\n,\xCA\x80\x8A"[t_random() % 8]));
        std::string t_needle = t_text.substr(t_random() % 30, 1 + t_random() % 3);
        if (t_case % 4 == 1)
            t_needle[0] = char(t_byte(t_random));
        TsStringRef t_haystack = nullptr, t_find = nullptr;
        ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_text.data()), uindex_t(t_text.size()), t_haystack));
        ASSERT_TRUE(TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_needle.data()), uindex_t(t_needle.size()), t_find));
        uindex_t t_want = UINT32_MAX;
        for (uindex_t i = 0; i + t_needle.size() <= t_text.size() && t_want == UINT32_MAX; i++)
            if (TsStringSubstringIsEqualTo(t_haystack, TsRangeMake(i, uindex_t(t_needle.size())), t_find, kTsUnicodeCompareOptionCaseless))
                t_want = i;
        uindex_t t_got = UINT32_MAX;
        if (!TsStringFirstIndexOf(t_haystack, t_find, 0, kTsUnicodeCompareOptionCaseless, t_got))
            t_got = UINT32_MAX;
        EXPECT_EQ(t_got, t_want) << "case " << t_case;
        TsValueRelease(t_haystack);
        TsValueRelease(t_find);
    }
}
