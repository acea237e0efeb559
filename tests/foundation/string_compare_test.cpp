// String comparison, search and replacement over both storages, including
// the cannot-match shortcut, which must only ever answer what the full
// comparison would.

#include "unicode_support.h"

#include <cctype>
#include <string>

using namespace unicode_test;

namespace
{
// Short names for the four comparison options. Exact and Normalised tell case apart, while
// Caseless and Folded ignore it. Normalised and Folded differ from their partners in treating
// canonically equivalent sequences, such as e plus an accent and the single é, as the same text.
constexpr TsStringOptions kExact = kTsUnicodeCompareOptionExact;
constexpr TsStringOptions kNormalised = kTsUnicodeCompareOptionNormalised;
constexpr TsStringOptions kCaseless = kTsUnicodeCompareOptionCaseless;
constexpr TsStringOptions kFolded = kTsUnicodeCompareOptionFolded;
// For checks whose answer must not depend on the option. Streaming the option into the failure
// message tells which one broke.
const TsStringOptions kAllOptions[] = {kExact, kNormalised, kCaseless, kFolded};
} // namespace

TEST(StringCompare, EqualityAcrossStorages)
{
    TsAutoStringRef t_upper(Native("ABC")), t_lower(Native("abc"));
    EXPECT_FALSE(TsStringIsEqualTo(t_upper, t_lower, kExact));
    EXPECT_FALSE(TsStringIsEqualTo(t_upper, t_lower, kNormalised));
    EXPECT_TRUE(TsStringIsEqualTo(t_upper, t_lower, kCaseless));
    EXPECT_TRUE(TsStringIsEqualTo(t_upper, t_lower, kFolded));

    TsAutoStringRef t_cjk(Units(u"\u4E00")), t_a(Native("a"));
    for (TsStringOptions o : kAllOptions)
        EXPECT_FALSE(TsStringIsEqualTo(t_a, t_cjk, o));

    // Equal text in UTF-16 storage equals and hashes like its native twin.
    TsAutoStringRef t_native(Native("Caf\x8E \xB5\xBD")), t_wide(Wide(u"Caf\u00E9 \u00B5\u03A9"));
    for (TsStringOptions o : kAllOptions)
    {
        // Asked in both orders, because the storage of the left and the right string differs and
        // equality has to be symmetric.
        EXPECT_TRUE(TsStringIsEqualTo(t_native, t_wide, o)) << o;
        EXPECT_TRUE(TsStringIsEqualTo(t_wide, t_native, o)) << o;
        // Equal strings must hash alike under the same option, whichever storage holds them.
        EXPECT_EQ(TsStringHash(t_native, o), TsStringHash(t_wide, o)) << o;
    }

    TsAutoStringRef t_empty(Native(""));
    EXPECT_TRUE(TsStringIsEqualTo(t_empty, kTsEmptyString, kExact));
    EXPECT_FALSE(TsStringIsEqualTo(t_empty, t_a, kCaseless));
    // The C string is taken as native bytes, so "\x8E" means é. Only the case of the first letter
    // differs, which is why the exact form of the same check fails.
    EXPECT_TRUE(TsStringIsEqualToCString(t_wide, "caf\x8E \xB5\xBD", kCaseless));
    EXPECT_FALSE(TsStringIsEqualToCString(t_wide, "caf\x8E \xB5\xBD", kExact));
    EXPECT_TRUE(TsStringIsEqualToNativeChars(t_upper, reinterpret_cast<const char_t *>("abc"), 3, kCaseless));
}

// A clear can-be-native bit only means "not known": after removing the one
// non-native character the text is plain native text again.
TEST(StringCompare, ShortcutNeedsAProvenNonNativeCharacter)
{
    TsAutoStringRef t_edited(Mutable(u"abc\u4E00", false));
    // Makes sure that the string really starts out as non-native. Otherwise the removal below
    // would not exercise the case at all.
    ASSERT_FALSE(TsStringIsNative(t_edited));
    ASSERT_TRUE(TsStringRemove(t_edited, TsRangeMake(3, 1)));
    TsAutoStringRef t_abc(Native("abc"));
    for (TsStringOptions o : kAllOptions)
    {
        EXPECT_TRUE(TsStringIsEqualTo(t_edited, t_abc, o)) << o;
        EXPECT_TRUE(TsStringIsEqualTo(t_abc, t_edited, o)) << o;
        EXPECT_TRUE(TsStringIsEqualToCString(t_edited, "abc", o)) << o;
        // The edited string now serves as the needle, so the affix and counting routines are also
        // kept from ruling out a match too early.
        EXPECT_TRUE(TsStringBeginsWith(t_abc, t_edited, o)) << o;
        EXPECT_EQ(TsStringCount(t_abc, TsRangeMake(0, 3), t_edited, o), 1u) << o;
        EXPECT_EQ(TsStringHash(t_edited, o), TsStringHash(t_abc, o)) << o;
    }

    // Characters without a native form that fold or compose into native
    // text under some option are not proof either.
    struct Row
    {
        // Each row pairs UTF-16 text with native text and states whether they are equal under one
        // option. The contrasting rows show that the option decides: U+212A equals "k" when folded
        // but not exactly, and the decomposed é matches under normalisation while Folded alone is
        // expected to keep it apart.
        const char16_t *wide;
        const char *native;
        TsStringOptions option;
        bool equal;
    } t_rows[] = {
        {u"\u212A", "k", kFolded, true},           // KELVIN SIGN folds to k
        {u"\u212A", "k", kExact, false},
        {u"\u2126", "\xBD", kNormalised, true},    // OHM SIGN is Omega in NFC
        {u"\u2126", "\xBD", kExact, false},
        {u"\u03BC", "\xB5", kFolded, true},        // mu and the micro sign fold alike
        {u"\u03BC", "\xB5", kNormalised, false},
        {u"e\u0301", "\x8E", kNormalised, true},   // decomposed e-acute
        {u"e\u0301", "\x8E", kFolded, false},
        {u"\u1E9E", "\xA7", kCaseless, true},      // capital sharp s folds to sharp s
    };
    for (const Row &t_row : t_rows)
    {
        TsAutoStringRef t_wide(Wide(t_row.wide)), t_native(Native(t_row.native));
        EXPECT_EQ(TsStringIsEqualTo(t_wide, t_native, t_row.option), t_row.equal) << t_row.native << " " << t_row.option;
        EXPECT_EQ(TsStringIsEqualTo(t_native, t_wide, t_row.option), t_row.equal) << t_row.native << " " << t_row.option;
        // Only equal texts are bound to share a hash. Unequal ones may collide, so nothing is
        // asserted for them.
        if (t_row.equal)
        {
            EXPECT_EQ(TsStringHash(t_wide, t_row.option), TsStringHash(t_native, t_row.option)) << t_row.native;
        }
    }
}

TEST(StringCompare, OrderSubstringsAndAffixes)
{
    TsAutoStringRef t_ab(Native("ab")), t_abc(Wide(u"abc"));
    // A text that is a proper prefix of another sorts before it. The two strings also use
    // different storages, and swapping them must flip the sign.
    EXPECT_LT(TsStringCompareTo(t_ab, t_abc, kExact), 0);
    EXPECT_GT(TsStringCompareTo(t_abc, t_ab, kExact), 0);

    TsAutoStringRef t_index(Native("index.html"));
    EXPECT_TRUE(TsStringEndsWithCString(t_index, ".html", kExact));
    EXPECT_FALSE(TsStringEndsWithCString(t_index, "index", kExact));
    EXPECT_TRUE(TsStringBeginsWithCString(t_index, "INDEX", kCaseless));
    TsAutoStringRef t_wide_index(Wide(u"index.html\u4E00"));
    EXPECT_TRUE(TsStringBeginsWithCString(t_wide_index, "index", kExact));
    EXPECT_TRUE(TsStringEndsWith(t_wide_index, TsAutoStringRef(Wide(u"l\u4E00")), kExact));
    // The needle holds a character that native text cannot contain, so the answer must be no, even
    // though its 'l' matches the last letter.
    EXPECT_FALSE(TsStringEndsWith(t_index, TsAutoStringRef(Wide(u"l\u4E00")), kExact));

    uindex_t t_length = 0;
    TsAutoStringRef t_html(Native("HTM"));
    // The range covers "html", and all of "HTM" is matched, so the call returns true with length
    // 3.
    EXPECT_TRUE(TsStringSharedPrefix(t_index, TsRangeMake(6, 4), t_html, kCaseless, t_length));
    EXPECT_EQ(t_length, 3u);
    // The range is now just "ht". The call returns false because the needle is not fully matched,
    // yet it still reports the 2 characters that were shared.
    EXPECT_FALSE(TsStringSharedPrefix(t_index, TsRangeMake(6, 2), t_html, kCaseless, t_length));
    EXPECT_EQ(t_length, 2u);
    // The suffix is measured back from the end of the range, not of the string. Units 0 to 9 leave
    // out the final U+4E00, so "html" is found.
    EXPECT_TRUE(TsStringSharedSuffix(t_wide_index, TsRangeMake(0, 10), TsAutoStringRef(Native("html")), kExact, t_length));
    EXPECT_EQ(t_length, 4u);

    EXPECT_TRUE(TsStringSubstringIsEqualTo(t_index, TsRangeMake(0, 5), TsAutoStringRef(Wide(u"INDEX")), kCaseless));
    // Differs from the range only in its last character, which has no native form.
    EXPECT_FALSE(TsStringSubstringIsEqualTo(t_index, TsRangeMake(0, 5), TsAutoStringRef(Wide(u"inde\u4E00")), kCaseless));
    // Compares "html" with "html" across the two storages, with a range on each side.
    EXPECT_TRUE(TsStringSubstringIsEqualToSubstring(t_index, TsRangeMake(6, 4), t_wide_index, TsRangeMake(6, 4), kExact));
}

TEST(StringCompare, Searching)
{
    // Every answer below must be the same for both storages. In the text, "two" begins at 5 and
    // 17, "THREE" at 10, the commas are at 3, 8 and 15, and the length is 20.
    for (bool t_wide : {false, true})
    {
        TsAutoStringRef t_text(t_wide ? Wide(u"One, two, THREE, two") : Native("One, two, THREE, two"));
        TsAutoStringRef t_two(Native("TWO")), t_comma(Native(","));
        uindex_t t_index = 0;
        EXPECT_TRUE(TsStringFirstIndexOf(t_text, t_two, 0, kCaseless, t_index));
        EXPECT_EQ(t_index, 5u);
        // Starting at 6, one past the beginning of the first match, the search moves on to the one
        // at 17.
        EXPECT_TRUE(TsStringFirstIndexOf(t_text, t_two, 6, kFolded, t_index));
        EXPECT_EQ(t_index, 17u);
        EXPECT_FALSE(TsStringFirstIndexOf(t_text, t_two, 0, kExact, t_index));
        // A start equal to the length leaves nothing to search and is answered with false.
        EXPECT_FALSE(TsStringFirstIndexOf(t_text, t_two, 20, kCaseless, t_index));

        EXPECT_TRUE(TsStringFirstIndexOfChar(t_text, 't', 0, kExact, t_index));
        EXPECT_EQ(t_index, 5u);
        // The range runs to 26 and is cut at the end of the text. The index returned counts from
        // the start of the string, not of the range.
        EXPECT_TRUE(TsStringFirstIndexOfCharInRange(t_text, 'T', TsRangeMake(6, 20), kExact, t_index));
        EXPECT_EQ(t_index, 10u);
        EXPECT_TRUE(TsStringLastIndexOfChar(t_text, ',', 20, kExact, t_index));
        EXPECT_EQ(t_index, 15u);
        // The start index is excluded when searching backwards. Unit 14 is itself an 'E', but the
        // answer is 13.
        EXPECT_TRUE(TsStringLastIndexOfChar(t_text, 'E', 14, kCaseless, t_index));
        EXPECT_EQ(t_index, 13u);
        EXPECT_TRUE(TsStringLastIndexOfChar(t_text, 'e', 13, kExact, t_index));
        EXPECT_EQ(t_index, 2u);

        TsRange t_found;
        EXPECT_TRUE(TsStringFind(t_text, TsRangeMake(6, 100), t_two, kCaseless, &t_found));
        EXPECT_EQ(t_found.offset, 17u);
        EXPECT_EQ(t_found.length, 3u);
        // Units 6 to 15 end just before the second match at 17, so nothing is found.
        EXPECT_FALSE(TsStringFind(t_text, TsRangeMake(6, 10), t_two, kCaseless, &t_found));
        // A match only has to begin inside the range. The one at 17 is accepted although the range
        // ends at 18 and the match runs to 20. The next line is the opposite case, with the range
        // stopping just before a match at 5.
        EXPECT_TRUE(TsStringSubstringContains(t_text, TsRangeMake(16, 2), t_two, kCaseless)); // begins inside
        EXPECT_FALSE(TsStringSubstringContains(t_text, TsRangeMake(0, 5), t_two, kCaseless));
        // An empty needle is reported as not contained, rather than as found at every position.
        EXPECT_FALSE(TsStringSubstringContains(t_text, TsRangeMake(0, 20), kTsEmptyString, kCaseless));

        EXPECT_EQ(TsStringCount(t_text, TsRangeMake(0, 100), t_two, kCaseless), 2u);
        EXPECT_EQ(TsStringCount(t_text, TsRangeMake(0, 100), t_comma, kExact), 3u);
        EXPECT_EQ(TsStringCountChar(t_text, TsRangeMake(0, 100), 'o', kExact), 2u);
        // Ignoring case adds the 'O' of "One" to the two found exactly.
        EXPECT_EQ(TsStringCountChar(t_text, TsRangeMake(0, 100), 'o', kCaseless), 3u);
    }

    TsAutoStringRef t_aaaa(Native("aaaa")), t_aa(Native("aa"));
    // Matches do not overlap: they begin at 0 and 2, so the count is 2 and not 3.
    EXPECT_EQ(TsStringCount(t_aaaa, TsRangeMake(0, 4), t_aa, kExact), 2u);

    // A one-unit needle below "A" is searched exactly whatever the option.
    TsAutoStringRef t_digits(Wide(u"x\uFF11 1")), t_one(Native("1"));
    TsRange t_found;
    EXPECT_TRUE(TsStringFind(t_digits, TsRangeMake(0, 4), t_one, kCaseless, &t_found));
    // The fullwidth digit at index 1 is passed over and the plain '1' at index 3 is found.
    EXPECT_EQ(t_found.offset, 3u);

    // Searching a native text for a character compares its native form.
    TsAutoStringRef t_accents(Native("\xC8\x8E")); // E-grave, e-acute
    uindex_t t_index;
    // The character is given as a code point. U+00E9 has to be turned into byte 0x8E before it is
    // compared with the stored bytes, which gives index 1.
    EXPECT_TRUE(TsStringFirstIndexOfChar(t_accents, 0xE9, 0, kExact, t_index));
    EXPECT_EQ(t_index, 1u);
    // The euro sign has a native byte, but that byte does not occur in this text.
    EXPECT_TRUE(TsStringFirstIndexOfChar(t_accents, 0x20AC, 0, kExact, t_index) == false);
    EXPECT_EQ(TsStringCountChar(t_accents, TsRangeMake(0, 2), 0xC9, kCaseless), 1u);

    // Under the normalising options a match may cover more units.
    TsAutoStringRef t_decomposed(Wide(u"xe\u0301y")), t_acute(Units(u"\u00E9"));
    EXPECT_TRUE(TsStringFind(t_decomposed, TsRangeMake(0, 4), t_acute, kNormalised, &t_found));
    EXPECT_EQ(t_found.offset, 1u);
    // The needle is one unit long but the match covers two, 'e' and the combining accent. Callers
    // must therefore advance by the length returned and not by that of the needle.
    EXPECT_EQ(t_found.length, 2u);
}

// Caseless search of native text finds the first letter of the needle in
// either case by blocks of bytes: at every length of text and place of the
// match (block edges and the short tail included), with decoys that share
// the first letter, the answer is that of a plain lowercase comparison.
TEST(StringCompare, CaselessNativeSearchAtEveryPlace)
{
    // The case pattern in the text differs from the one in the search string, so an exact
    // comparison could never find this match.
    const std::string t_needle = "ZeBra";
    TsAutoStringRef t_needle_string(Native("zebRA"));
    for (bool t_decoys : {false, true})
    {
        // Tries 2555 texts for each decoy setting, with the match at every offset up to the end of
        // the text. Where the offset leaves too little room, no match is placed and the search
        // must report none.
        for (size_t t_length = 1; t_length <= 70; t_length++)
            for (size_t t_at = 0; t_at <= t_length; t_at++)
            {
                // Decoys: a lone "z" and "Zeb" before the match, dots elsewhere.
                std::string t_text(t_length, '.');
                // Puts a lone letter at every seventh position before the match, alternating lower
                // and upper case, so both forms of the first letter cause false starts. The limit
                // on i keeps decoys from being written into the match.
                for (size_t i = 0; t_decoys && i + 3 < t_at; i += 7)
                    t_text[i] = (i / 7) % 2 == 0 ? 'z' : 'Z';
                // Places a near miss that ends one character before the match. With t_at at 10,
                // "Zeb" fills 6 to 8 and the match starts at 10, so a search that skips too far
                // after a failed candidate would miss it.
                if (t_decoys && t_at >= 4)
                    t_text.replace(t_at - 4, 3, "Zeb");
                bool t_fits = t_at + t_needle.size() <= t_length;
                if (t_fits)
                    t_text.replace(t_at, t_needle.size(), t_needle);
                std::string t_lower = t_text;
                for (char &c : t_lower)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                size_t t_expected = t_lower.find("zebra");
                TsAutoStringRef t_string(Native(t_text.c_str()));
                // Starting at 1 shifts the search off its usual alignment and skips a match at 0.
                // Starting at t_at puts the match on the very first character searched.
                for (size_t t_from : {size_t(0), size_t(1), t_at})
                {
                    if (t_from > t_length)
                        continue;
                    size_t t_want = t_lower.find("zebra", t_from);
                    TsRange t_found = {0, 0};
                    // The range always reaches the end of the text and is empty when t_from equals
                    // the length. The offset found is compared with that of std::string::find,
                    // which also counts from the start of the whole text.
                    bool t_hit = TsStringFind(t_string, TsRangeMake(uindex_t(t_from), uindex_t(t_length - t_from)),
                                              t_needle_string, kCaseless, &t_found);
                    ASSERT_EQ(t_hit, t_want != std::string::npos) << t_text << " from " << t_from;
                    if (t_hit)
                        ASSERT_EQ(t_found.offset, uindex_t(t_want)) << t_text << " from " << t_from;
                }
                uindex_t t_index = 0;
                // Repeats the search through the index-based call, which has to agree with the
                // range-based one.
                bool t_hit = TsStringFirstIndexOf(t_string, t_needle_string, 0, kCaseless, t_index);
                ASSERT_EQ(t_hit, t_expected != std::string::npos) << t_text;
                if (t_hit)
                    ASSERT_EQ(t_index, uindex_t(t_expected)) << t_text;
            }
    }
}

TEST(StringCompare, Dividing)
{
    // Both parts come back as references owned by the caller, so each division is followed by two
    // releases before the variables are used again.
    TsStringRef t_head = nullptr, t_tail = nullptr;
    TsAutoStringRef t_text(Native("key:value"));
    ASSERT_TRUE(TsStringDivideAtChar(t_text, ':', kExact, t_head, t_tail));
    EXPECT_EQ(Text(t_head), u"key");
    EXPECT_EQ(Text(t_tail), u"value");
    TsValueRelease(t_head);
    TsValueRelease(t_tail);

    // With no delimiter in the text the call still succeeds: the head is the whole text and the
    // tail is the shared empty string. That tail is released like any other result.
    ASSERT_TRUE(TsStringDivideAtChar(t_text, '/', kExact, t_head, t_tail));
    EXPECT_EQ(Text(t_head), u"key:value");
    EXPECT_EQ(t_tail, kTsEmptyString);
    TsValueRelease(t_head);
    TsValueRelease(t_tail);

    // The literal is split because a hexadecimal escape takes in every hex digit after it, and
    // "\xDE00b" would swallow the 'b'.
    TsAutoStringRef t_emoji(Wide(u"a\xD83D\xDE00" u"b"));
    // U+1F600 takes two UTF-16 units, and both must go with the delimiter. Dropping just one would
    // leave half a surrogate pair at the start of the tail.
    ASSERT_TRUE(TsStringDivideAtChar(t_emoji, 0x1F600, kExact, t_head, t_tail));
    EXPECT_EQ(Text(t_head), u"a");
    EXPECT_EQ(Text(t_tail), u"b");
    TsValueRelease(t_head);
    TsValueRelease(t_tail);

    // The unit at the index is dropped, as a delimiter would be: index 3 is the ':' and appears in
    // neither part.
    ASSERT_TRUE(TsStringDivideAtIndex(t_text, 3, t_head, t_tail));
    EXPECT_EQ(Text(t_head), u"key");
    EXPECT_EQ(Text(t_tail), u"value");
    TsValueRelease(t_head);
    TsValueRelease(t_tail);
}

TEST(StringCompare, Replacing)
{
    // One replacement with its expected text. The rows cover replacements that are longer, shorter
    // or empty, a non-native replacement put into native text, a pattern that cannot occur, and a
    // composed é that removes both units of the decomposed one.
    struct Row
    {
        std::u16string text;
        bool wide;
        std::u16string pattern, replacement;
        TsStringOptions option;
        std::u16string expected;
    } t_rows[] = {
        {u"a-b-c", false, u"-", u"+", kExact, u"a+b+c"},
        {u"aXbxc", false, u"x", u"--", kCaseless, u"a--b--c"},
        {u"one two one", false, u"one", u"1", kExact, u"1 two 1"},
        {u"one two one", false, u"ONE", u"\u4E00", kCaseless, u"\u4E00 two \u4E00"},
        {u"abc", false, u"\u4E00", u"x", kExact, u"abc"},
        {u"a\u4E00b\u4E00", true, u"\u4E00", u"", kExact, u"ab"},
        {u"xe\u0301y", true, u"\u00E9", u"E", kNormalised, u"xEy"},
        {u"aaaa", false, u"aa", u"b", kExact, u"bb"},
        {u"", false, u"a", u"b", kExact, u""},
    };
    for (const Row &t_row : t_rows)
    {
        // The replacement is done in place, so each row needs a mutable string of its own.
        TsAutoStringRef t_text(Mutable(t_row.text, t_row.wide));
        TsAutoStringRef t_pattern(Units(t_row.pattern)), t_replacement(Units(t_row.replacement));
        ASSERT_TRUE(TsStringFindAndReplace(t_text, t_pattern, t_replacement, t_row.option));
        EXPECT_EQ(Text(t_text), t_row.expected);
    }

    // A string can be its own pattern or replacement.
    TsAutoStringRef t_self(Mutable(u"ab", false));
    // The same object is text, pattern and replacement at once, so the routine must not read the
    // pattern or replacement from a string it has already begun to change.
    ASSERT_TRUE(TsStringFindAndReplace(t_self, t_self, t_self, kExact));
    EXPECT_EQ(Text(t_self), u"ab");
    TsAutoStringRef t_copy;
    ASSERT_TRUE(TsStringCopy(t_self, t_copy.Out()));
    // The replacement is the value from before the edit: the 'b' in "ab" becomes "ab", giving
    // "aab". The copy taken earlier must keep its own text.
    ASSERT_TRUE(TsStringFindAndReplace(t_self, TsAutoStringRef(Native("b")), t_self, kExact));
    EXPECT_EQ(Text(t_self), u"aab");
    EXPECT_EQ(Text(t_copy), u"ab");

    TsAutoStringRef t_chars(Mutable(u"a.b.c", false));
    ASSERT_TRUE(TsStringFindAndReplaceChar(t_chars, '.', '/', kExact));
    EXPECT_EQ(Text(t_chars), u"a/b/c");
    // The text has been native up to here, and this replacement forces it to hold a character that
    // native storage cannot.
    ASSERT_TRUE(TsStringFindAndReplaceChar(t_chars, '/', 0x4E00, kExact));
    EXPECT_EQ(Text(t_chars), u"a\u4E00b\u4E00c");
    // The uppercase 'B' finds the 'b' without regard to case. The new character needs a surrogate
    // pair, so the text grows from 5 units to 6.
    ASSERT_TRUE(TsStringFindAndReplaceChar(t_chars, 'B', 0x1F600, kCaseless));
    EXPECT_EQ(Text(t_chars), u"a\u4E00\xD83D\xDE00\u4E00c");
}

TEST(StringCompare, Wildcards)
{
    TsAutoStringRef t_text(Native("report-2024.TXT")), t_pattern(Native("*.txt"));
    EXPECT_TRUE(TsStringWildcardMatch(t_text, TsRangeMake(0, 100), t_pattern, kCaseless));
    EXPECT_FALSE(TsStringWildcardMatch(t_text, TsRangeMake(0, 100), t_pattern, kExact));
    // The range selects "2024" and the pattern must cover all of it: "20" literally, the class
    // takes the '2' and the question mark takes the '4'.
    EXPECT_TRUE(TsStringWildcardMatch(t_text, TsRangeMake(7, 4), TsAutoStringRef(Native("20[0-9]?")), kExact));
}

namespace
{
// Indexes start at 1. The marker text for a missing element keeps it distinct from an element that
// is an empty string, which the splitting test also expects. The element is cast without a check,
// so it must be a string.
std::u16string Element(TsArrayRef p_array, index_t p_index)
{
    TsValueRef t_value = nullptr;
    if (!TsArrayFetchValueAtIndex(p_array, p_index, t_value))
        return u"<absent>";
    return Text(static_cast<TsStringRef>(t_value));
}

// Looks up by name and uses the same marker for an absent key, so a key with an empty value can be
// told from no key.
std::u16string Keyed(TsArrayRef p_array, const char *p_key)
{
    TsValueRef t_value = nullptr;
    TsAutoNameRef t_key;
    EXPECT_TRUE(TsNameCreateWithCString(p_key, t_key.Out()));
    if (!TsArrayFetchValue(p_array, true, t_key, t_value))
        return u"<absent>";
    return Text(static_cast<TsStringRef>(t_value));
}
} // namespace

TEST(StringCompare, Splitting)
{
    for (bool t_wide : {false, true})
    {
        // Builds each subject in the storage under test, while the delimiters stay native. The
        // wide pass therefore splits UTF-16 text by native delimiters.
        auto t_make = [t_wide](const char16_t *p_text) { return t_wide ? Wide(p_text) : Units(p_text); };
        TsAutoStringRef t_comma(Native(","));
        TsArrayRef t_array = nullptr;

        TsAutoStringRef t_text(t_make(u"a,b,,c"));
        // Without a key delimiter the pieces are numbered from 1. Two delimiters in a row leave an
        // empty element between them, so the count is 4.
        ASSERT_TRUE(TsStringSplit(t_text, t_comma, nullptr, kExact, t_array));
        EXPECT_EQ(TsArrayGetCount(t_array), 4u);
        EXPECT_EQ(Element(t_array, 1), u"a");
        EXPECT_EQ(Element(t_array, 2), u"b");
        EXPECT_EQ(Element(t_array, 3), u"");
        EXPECT_EQ(Element(t_array, 4), u"c");
        EXPECT_FALSE(TsArrayIsMutable(t_array));
        TsValueRelease(t_array);

        TsAutoStringRef t_trailing(t_make(u"a,b,"));
        // A delimiter at the very end closes the last element and does not open another empty one,
        // so the count is 2 and not 3.
        ASSERT_TRUE(TsStringSplit(t_trailing, t_comma, nullptr, kExact, t_array));
        EXPECT_EQ(TsArrayGetCount(t_array), 2u);
        EXPECT_EQ(Element(t_array, 2), u"b");
        TsValueRelease(t_array);

        TsAutoStringRef t_pairs(t_make(u"a=x;b;c=z;a=w")), t_semicolon(Native(";")), t_equals(Native("="));
        // There are four pieces but three keys, since "a" occurs twice. The piece "b" has no key
        // delimiter, so the whole of it becomes a key with an empty value.
        ASSERT_TRUE(TsStringSplit(t_pairs, t_semicolon, t_equals, kExact, t_array));
        EXPECT_EQ(TsArrayGetCount(t_array), 3u);
        EXPECT_EQ(Keyed(t_array, "a"), u"w"); // a later key replaces an earlier one
        EXPECT_EQ(Keyed(t_array, "b"), u"");
        EXPECT_EQ(Keyed(t_array, "c"), u"z");
        TsValueRelease(t_array);

        // The key delimiter is tested first where both could begin.
        TsAutoStringRef t_same(t_make(u"a;b;c;d"));
        // With the same text for both delimiters, the first ';' ends the key "a" and the second
        // ends its value "b". The four letters thus make two entries.
        ASSERT_TRUE(TsStringSplit(t_same, t_semicolon, t_semicolon, kExact, t_array));
        EXPECT_EQ(TsArrayGetCount(t_array), 2u);
        EXPECT_EQ(Keyed(t_array, "a"), u"b");
        EXPECT_EQ(Keyed(t_array, "c"), u"d");
        TsValueRelease(t_array);

        // Caseless delimiters.
        TsAutoStringRef t_words(t_make(u"oneANDtwoandthree")), t_and(Native("and"));
        // Both "AND" and "and" act as delimiters and are removed whole.
        ASSERT_TRUE(TsStringSplit(t_words, t_and, nullptr, kCaseless, t_array));
        EXPECT_EQ(TsArrayGetCount(t_array), 3u);
        EXPECT_EQ(Element(t_array, 3), u"three");
        TsValueRelease(t_array);
    }

    TsArrayRef t_array = nullptr;
    ASSERT_TRUE(TsStringSplit(kTsEmptyString, kTsCommaString, nullptr, kExact, t_array));
    // Empty text gives the shared empty array itself rather than an array with one empty element.
    // The caller still owns a reference and releases it.
    EXPECT_EQ(t_array, kTsEmptyArray);
    TsValueRelease(t_array);
}
