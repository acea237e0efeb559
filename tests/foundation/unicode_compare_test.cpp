// The Unicode comparison layer: order, prefixes, suffixes, search, hashing
// and wildcard matching of native and UTF-16 texts under the four options.

#include "unicode_support.h"

using namespace unicode_test;

namespace
{
// A text as the comparison layer takes it: UTF-16 units, or native bytes.
struct T
{
    // Only one of the two strings carries the text, and the native flag says which; the other
    // stays empty.
    std::u16string units;
    std::string bytes;
    bool native;
    // Left implicit so that the tests can pass a u"" literal straight to Compare and Match.
    T(const char16_t *p_units) : units(p_units), native(false) {}
    // Starts from an empty UTF-16 text because there is no default constructor. The bytes end at
    // the first zero.
    static T Bytes(const char *p_bytes) { T t(u""); t.bytes = p_bytes; t.native = true; return t; }
    // Points into this object's own string, so it is good only while the object lives. Temporaries
    // made in a call last until that call's full expression ends.
    const void *Chars() const { return native ? static_cast<const void *>(bytes.data()) : static_cast<const void *>(units.data()); }
    uindex_t Count() const { return uindex_t(native ? bytes.size() : units.size()); }
};

int32_t Compare(const T &a, const T &b, TsUnicodeCompareOption o)
{
    return TsUnicodeCompare(a.Chars(), a.Count(), a.native, b.Chars(), b.Count(), b.native, o);
}

bool Match(const T &p_text, const T &p_pattern, TsUnicodeCompareOption o = kTsUnicodeCompareOptionExact)
{
    return TsUnicodeWildcardMatch(p_text.Chars(), p_text.Count(), p_text.native, p_pattern.Chars(), p_pattern.Count(), p_pattern.native, o);
}

// The tests below pin how the options differ: kNormalised ignores composed against decomposed
// form, kFolded ignores case, kCaseless ignores both and kExact neither.
constexpr TsUnicodeCompareOption kExact = kTsUnicodeCompareOptionExact;
constexpr TsUnicodeCompareOption kNormalised = kTsUnicodeCompareOptionNormalised;
constexpr TsUnicodeCompareOption kCaseless = kTsUnicodeCompareOptionCaseless;
constexpr TsUnicodeCompareOption kFolded = kTsUnicodeCompareOptionFolded;
} // namespace

TEST(UnicodeCompare, Order)
{
    // A text that is a prefix of the other sorts first, with exactly -1 or 1. Where characters
    // differ, only the sign is checked.
    EXPECT_EQ(Compare(u"ab", u"abc", kExact), -1);
    EXPECT_EQ(Compare(u"abc", u"ab", kExact), 1);
    EXPECT_GT(Compare(u"b", u"a", kExact), 0);
    EXPECT_EQ(Compare(u"ABC", u"abc", kCaseless), 0);
    EXPECT_NE(Compare(u"ABC", u"abc", kNormalised), 0);
    EXPECT_EQ(Compare(u"", u"", kExact), 0);
    // Form-insensitive options see through decomposition; a native text
    // holding 0x8E is e-acute.
    EXPECT_EQ(Compare(u"e\u0301", T::Bytes("\x8E"), kNormalised), 0);
    EXPECT_NE(Compare(u"e\u0301", T::Bytes("\x8E"), kFolded), 0);
    EXPECT_EQ(Compare(u"E\u0301", T::Bytes("\x8E"), kCaseless), 0);
}

TEST(UnicodeCompare, PrefixesAndSuffixes)
{
    uindex_t a = 99, b = 99;
    T t_decomposed(u"e\u0301");
    T t_native = T::Bytes("\x8E");
    // Each length counts in its own text: e and the combining acute are two units on one side and
    // match a single byte on the other.
    TsUnicodeSharedPrefix(t_decomposed.Chars(), 2, false, t_native.Chars(), 1, true, kNormalised, a, b);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 1u);
    // An empty text shares nothing, and both outputs must be reset from the 2 and 1 left by the
    // call before.
    TsUnicodeSharedPrefix(u"abc", 3, false, u"", 0, false, kExact, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);

    EXPECT_TRUE(TsUnicodeBeginsWith(u"Hello", 5, false, "he", 2, true, kCaseless));
    EXPECT_FALSE(TsUnicodeBeginsWith(u"Hello", 5, false, "he", 2, true, kExact));
    EXPECT_TRUE(TsUnicodeEndsWith(u"index.HTML", 10, false, ".html", 5, true, kFolded));
    EXPECT_FALSE(TsUnicodeEndsWith(u"index.html", 10, false, "index", 5, true, kExact));

    // Suffix lengths count units of each text from its end.
    TsUnicodeSharedSuffix(u"xa\xD83D\xDE00", 4, false, u"a\xD83D\xDE00", 3, false, kExact, a, b);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 3u);
}

TEST(UnicodeCompare, Searching)
{
    TsRange r;
    // The needle e-acute covers two units of the decomposed text.
    ASSERT_TRUE(TsUnicodeFind(u"xe\u0301y", 4, false, u"\u00E9", 1, false, kNormalised, r));
    EXPECT_EQ(r.offset, 1u);
    EXPECT_EQ(r.length, 2u);
    EXPECT_FALSE(TsUnicodeFind(u"xe\u0301y", 4, false, u"\u00E9", 1, false, kExact, r));
    // An empty needle counts as not found.
    EXPECT_FALSE(TsUnicodeFind(u"abc", 3, false, u"", 0, false, kExact, r));

    uindex_t i = 99;
    // The X at 1 is followed by b, so the search has to carry on and match "xc" at 3.
    ASSERT_TRUE(TsUnicodeFirstIndexOf("aXbxc", 5, true, u"XC", 2, false, kCaseless, i));
    EXPECT_EQ(i, 3u);
    ASSERT_TRUE(TsUnicodeFirstIndexOf(u"a\tb", 3, false, "\t", 1, true, kExact, i));
    EXPECT_EQ(i, 1u);
    EXPECT_FALSE(TsUnicodeFirstIndexOf(u"", 0, false, "a", 1, true, kExact, i));
    EXPECT_TRUE(TsUnicodeContains(u"\u4E00\u4E8C", 2, false, u"\u4E8C", 1, false, kExact));

    ASSERT_TRUE(TsUnicodeFirstIndexOfChar(u"xyZ", 3, 'z', kCaseless, i));
    EXPECT_EQ(i, 2u);
    EXPECT_FALSE(TsUnicodeFirstIndexOfChar(u"xyZ", 3, 'z', kExact, i));
    // A character outside the basic plane is reported at its high surrogate, here 1 and not 2.
    ASSERT_TRUE(TsUnicodeLastIndexOfChar(u"x\xD83D\xDE00", 3, 0x1F600, kExact, i));
    EXPECT_EQ(i, 1u);
    ASSERT_TRUE(TsUnicodeLastIndexOfChar(u"aXbx", 4, 'X', kFolded, i));
    EXPECT_EQ(i, 3u);
}

TEST(UnicodeCompare, HashFollowsTheOption)
{
    const std::u16string t_upper = u"\u00C9T\u00C9", t_lower = u"e\u0301te\u0301";
    // Texts that are equal under an option must hash alike under it, even at different lengths:
    // three units here against five.
    EXPECT_EQ(TsUnicodeHash(t_upper.data(), 3, kCaseless), TsUnicodeHash(t_lower.data(), 5, kCaseless));
    EXPECT_NE(TsUnicodeHash(t_upper.data(), 3, kExact), TsUnicodeHash(t_lower.data(), 5, kExact));
    EXPECT_EQ(TsUnicodeHash(u"", 0, kExact), 0x811C9DC5u);
    // The same text hashes alike from native bytes and from UTF-16 units.
    const char_t t_native[] = {0x80, 'b', 0xB5, 0xBD}; // A-diaeresis, b, micro, Omega
    // Folding turns the micro sign into Greek mu, which has no Mac Roman byte, so folding within
    // the native bytes alone could not give this hash.
    const std::u16string t_units = u"\u00C4b\u00B5\u03A9";
    for (TsUnicodeCompareOption o : {kExact, kNormalised, kCaseless, kFolded})
        EXPECT_EQ(TsNativeCharsHash(t_native, 4, o), TsUnicodeHash(t_units.data(), 4, o)) << o;
}

// A pattern must cover the whole text. A star takes any run, even an empty one, and a question
// mark takes one character, so a surrogate pair counts once. In a set, a leading ! negates, while
// a ] placed first or a - placed last stands for itself; an unclosed set fails to match. "*a?"
// rejects "xxaxa" because the first a leaves one character too many and the last a leaves none for
// the question mark.
TEST(UnicodeCompare, Wildcards)
{
    struct Row
    {
        const char16_t *pattern;
        const char16_t *text;
        bool matches;
    } t_rows[] = {
        {u"a*c", u"abc", true},   {u"a*c", u"ac", true},     {u"a*c", u"abd", false},
        {u"a?c", u"abc", true},   {u"a?c", u"ac", false},    {u"[a-c]x", u"bx", true},
        {u"[a-c]x", u"dx", false}, {u"[!a-c]x", u"dx", true}, {u"[!a-c]x", u"bx", false},
        {u"*", u"", true},        {u"abc", u"abcd", false},  {u"", u"", true},
        {u"", u"a", false},       {u"**", u"", true},        {u"*b*", u"abc", true},
        {u"[]]", u"]", true},     {u"[]a]", u"a", true},     {u"[a-]", u"-", true},
        {u"[ab", u"a", false},    {u"*[ab", u"xa", false},   {u"a*b*c", u"aXbYbZc", true},
        {u"*a?", u"xxaxa", false}, {u"*a?", u"xxab", true},  {u"*.txt", u"notes.txt.bak", false},
        {u"?", u"\xD83D\xDE00", true}, {u"x*\xD83D\xDE00", u"xyz\xD83D\xDE00", true},
    };
    // The label narrows each pattern unit to a char, so surrogates print as other bytes; the
    // comparison is not affected.
    for (const Row &t_row : t_rows)
        EXPECT_EQ(Match(t_row.text, t_row.pattern), t_row.matches) << std::string(t_row.pattern, t_row.pattern + std::char_traits<char16_t>::length(t_row.pattern));

    EXPECT_TRUE(Match(u"abc", u"A*C", kCaseless));
    EXPECT_FALSE(Match(u"abc", u"A*C", kExact));
    // Folding has to reach the ends of a range too, or the lower-case a would fall outside [A-Z].
    EXPECT_TRUE(Match(T::Bytes("abc"), u"[A-Z]b?", kFolded));
    EXPECT_TRUE(Match(u"cafe\u0301", T::Bytes("caf\x8E"), kNormalised));
    // The star takes "caf", the single byte 0x8E covers both e and its accent, and the question
    // mark takes the exclamation mark.
    EXPECT_TRUE(Match(u"cafe\u0301!", T::Bytes("*\x8E?"), kNormalised));
}

TEST(UnicodeCompare, ManyStarsAgainstALongTextFinish)
{
    // With naive backtracking this is exponential in the stars; it must
    // answer quickly and rightly either way.
    std::u16string t_text(20000, u'a');
    std::u16string t_pattern;
    for (int i = 0; i < 30; i++)
        t_pattern += u"*a";
    t_pattern += u"*b";
    // The text holds no b, so the answer is false however the stars divide it.
    EXPECT_FALSE(Match(t_text.c_str(), t_pattern.c_str()));
    // Now 19,999 letters a and a final b: thirty of them satisfy the "*a" parts and the last star
    // takes the other 19,969.
    t_text.back() = u'b';
    EXPECT_TRUE(Match(t_text.c_str(), t_pattern.c_str()));
    EXPECT_TRUE(Match(t_text.c_str(), t_pattern.c_str(), kCaseless));
}
