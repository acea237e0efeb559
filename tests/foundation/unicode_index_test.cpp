// String index mapping between code units and codepoints, graphemes, words
// and sentences, the analysis bits and the numeric cache.

#include "unicode_support.h"

using namespace unicode_test;

namespace
{
// The starting value of 999 makes it visible when a mapping reports success without writing its
// result. Functions that also need a locale do not fit this signature and are called directly.
TsRange Map(bool (*p_map)(TsStringRef, TsRange, TsRange &), TsStringRef p_string, TsRange p_range)
{
    TsRange t_result = TsRangeMake(999, 999);
    EXPECT_TRUE(p_map(p_string, p_range, t_result));
    return t_result;
}

void ExpectRange(TsRange p_range, uindex_t p_offset, uindex_t p_length)
{
    EXPECT_EQ(p_range.offset, p_offset);
    EXPECT_EQ(p_range.length, p_length);
}
} // namespace

// Mapping goes from codepoints to code units, unmapping from units back to codepoints. In the
// first text A is unit 0, the emoji units 1 and 2, and B unit 3, so B is codepoint 2 but unit 3.
TEST(StringIndex, Codepoints)
{
    TsAutoStringRef t_text(Wide(u"A\xD83D\xDE00" u"B"));
    ExpectRange(Map(TsStringMapCodepointIndices, t_text, TsRangeMake(2, 1)), 3, 1);
    ExpectRange(Map(TsStringMapCodepointIndices, t_text, TsRangeMake(1, 1)), 1, 2);
    // Mapping clamps: a start past the last codepoint gives an empty range at the end of the text.
    ExpectRange(Map(TsStringMapCodepointIndices, t_text, TsRangeMake(3, 4)), 4, 0);
    ExpectRange(Map(TsStringUnmapCodepointIndices, t_text, TsRangeMake(1, 2)), 1, 1);
    // Unit 2 is the second half of the pair. Both ends of a unit range round up to the next
    // codepoint, so start 2 and end 3 both become 2 and the range is empty.
    ExpectRange(Map(TsStringUnmapCodepointIndices, t_text, TsRangeMake(2, 1)), 2, 0);
    TsRange t_range;
    // Unmapping does not clamp on this text: 2 + 5 runs past its 4 units, so the call fails.
    // Native text, further down, clamps instead.
    EXPECT_FALSE(TsStringUnmapCodepointIndices(t_text, TsRangeMake(2, 5), t_range));
    EXPECT_FALSE(TsStringIsSimple(t_text));

    TsAutoStringRef t_pairs(Wide(u"\xD83D\xDE00\xD83D\xDE00" u"A"));
    ExpectRange(Map(TsStringMapCodepointIndices, t_pairs, TsRangeMake(2, 1)), 4, 1);
    // The index counts codepoints: 1 is the second emoji, which starts at unit 2.
    EXPECT_EQ(TsStringGetCodepointAtIndex(t_pairs, 1), 0x1F600u);
    EXPECT_EQ(TsStringGetCodepointAtIndex(t_pairs, 2), codepoint_t('A'));

    // Native text and analysed simple text map to themselves, clamped.
    TsAutoStringRef t_native(Native("abc\x8E"));
    ExpectRange(Map(TsStringMapCodepointIndices, t_native, TsRangeMake(1, 10)), 1, 3);
    ExpectRange(Map(TsStringUnmapCodepointIndices, t_native, TsRangeMake(5, 1)), 4, 0);
    EXPECT_EQ(TsStringGetCodepointAtIndex(t_native, 3), 0xE9u);
    TsRange t_mapped;
    ASSERT_TRUE(TsStringMapIndices(t_native, kTsCharChunkTypeGrapheme, TsRangeMake(2, 9), t_mapped));
    ExpectRange(t_mapped, 2, 2);
    // A chunk type the dispatcher does not handle makes it return false.
    EXPECT_FALSE(TsStringMapIndices(t_native, TsCharChunkType(3), TsRangeMake(0, 1), t_mapped));
}

TEST(StringIndex, AnalysisBits)
{
    // A combining mark near the end: mapping near the start still walks the
    // whole text the first time and records the mark.
    TsAutoStringRef t_text(Wide(u"abcdefe\u0301"));
    __TsStringImpl *t_string = __TsStringResolve(t_text);
    // Building the string may already have analysed it, so the three bits are cleared to make the
    // next mapping do the work.
    t_string->flags &= ~(kTsStringFlagAnalysed | kTsStringFlagSimple | kTsStringFlagUncombined);
    ExpectRange(Map(TsStringMapCodepointIndices, t_text, TsRangeMake(0, 1)), 0, 1);
    EXPECT_TRUE((t_string->flags & kTsStringFlagAnalysed) != 0);
    // The two properties are separate: with no surrogates the text is simple, and with a combining
    // mark it is not uncombined.
    EXPECT_TRUE(TsStringIsSimple(t_text));
    EXPECT_FALSE(TsStringIsUncombined(t_text));
}

TEST(StringIndex, Graphemes)
{
    TsAutoStringRef t_text(Wide(u"e\u0301x"));
    TsRange t_range;
    // The e and its accent form grapheme 0 over units 0 and 1, so grapheme 1 is x at unit 2. A
    // start past the last grapheme is clamped to the end, unit 3.
    ASSERT_TRUE(TsStringMapGraphemeIndices(t_text, kTsLocaleBasic, TsRangeMake(1, 1), t_range));
    ExpectRange(t_range, 2, 1);
    ASSERT_TRUE(TsStringUnmapGraphemeIndices(t_text, kTsLocaleBasic, TsRangeMake(0, 3), t_range));
    ExpectRange(t_range, 0, 2);
    ASSERT_TRUE(TsStringMapGraphemeIndices(t_text, kTsLocaleBasic, TsRangeMake(5, 1), t_range));
    ExpectRange(t_range, 3, 0);

    // On the fast path CR LF is two characters; through the iterator one.
    TsAutoStringRef t_fast(Native("a\r\nb"));
    ASSERT_TRUE(TsStringUnmapIndices(t_fast, kTsCharChunkTypeGrapheme, TsRangeMake(0, 4), t_range));
    ExpectRange(t_range, 0, 4);
    // The leading combining mark keeps this text off the fast path. Its five units make four
    // graphemes: the mark alone, a, CR LF, and b.
    TsAutoStringRef t_slow(Wide(u"\u0301a\r\nb"));
    ASSERT_TRUE(TsStringUnmapIndices(t_slow, kTsCharChunkTypeGrapheme, TsRangeMake(0, 5), t_range));
    ExpectRange(t_range, 0, 4);
}

TEST(StringIndex, WordsAndSentences)
{
    TsAutoStringRef t_text(Native("Hello, world!"));
    TsRange t_range;
    // Punctuation and spaces between words are not counted, so word 1 is "world" at 7.
    ASSERT_TRUE(TsStringMapTrueWordIndices(t_text, kTsLocaleBasic, TsRangeMake(1, 1), t_range));
    ExpectRange(t_range, 7, 5);
    // A range of several words runs from the start of the first to the end of the last, 7 + 5 =
    // 12, and so takes in the comma and space between them.
    ASSERT_TRUE(TsStringMapTrueWordIndices(t_text, kTsLocaleBasic, TsRangeMake(0, 2), t_range));
    ExpectRange(t_range, 0, 12);
    ASSERT_TRUE(TsStringMapTrueWordIndices(t_text, kTsLocaleBasic, TsRangeMake(2, 1), t_range));
    ExpectRange(t_range, 13, 0);

    TsAutoStringRef t_sentences(Native("One. Two two. Three"));
    // A sentence includes the space after it: "One. " fills 0 to 4, "Two two. " 5 to 13, and
    // "Three" starts at 14.
    ASSERT_TRUE(TsStringMapSentenceIndices(t_sentences, kTsLocaleBasic, TsRangeMake(1, 1), t_range));
    ExpectRange(t_range, 5, 9);
    ASSERT_TRUE(TsStringMapSentenceIndices(t_sentences, kTsLocaleBasic, TsRangeMake(2, 5), t_range));
    ExpectRange(t_range, 14, 5);
    // Units 6 to 15 begin inside sentence 1 and end inside sentence 2. Both ends round up, to 2
    // and 3, so the part of sentence 1 is not counted. An end past the 19 units fails.
    ASSERT_TRUE(TsStringUnmapIndices(t_sentences, kTsBreakIteratorTypeSentence, kTsLocaleBasic, TsRangeMake(6, 10), t_range));
    ExpectRange(t_range, 2, 1);
    EXPECT_FALSE(TsStringUnmapIndices(t_sentences, kTsBreakIteratorTypeSentence, kTsLocaleBasic, TsRangeMake(6, 20), t_range));
}

TEST(StringIndex, NumericCache)
{
    TsAutoStringRef t_mutable(Mutable(u"12345678", false));
    // A value cannot be set on a mutable string.
    EXPECT_FALSE(TsStringSetNumericValue(t_mutable, 1.0));

    TsAutoStringRef t_text(Native("12345678"));
    double t_value = 0;
    // Reading looks at the cache alone: digits in the text are not parsed, so a new string has no
    // number yet.
    EXPECT_FALSE(TsStringGetNumericValue(t_text, t_value));
    const char *t_before = TsStringGetCString(t_text);
    ASSERT_TRUE(TsStringSetNumericValue(t_text, 12345678.0));
    // The text stays where it was: pointers borrowed before remain valid.
    EXPECT_EQ(TsStringGetCString(t_text), t_before);
    EXPECT_STREQ(TsStringGetCString(t_text), "12345678");
    ASSERT_TRUE(TsStringGetNumericValue(t_text, t_value));
    EXPECT_EQ(t_value, 12345678.0);

    // A mutable copy shares the cache until its first edit clears it.
    TsAutoStringRef t_copy;
    ASSERT_TRUE(TsStringMutableCopy(t_text, t_copy.Out()));
    ASSERT_TRUE(TsStringGetNumericValue(t_copy, t_value));
    // The edit makes the copied value stale, so it must be cleared there, while the original keeps
    // its own.
    ASSERT_TRUE(TsStringAppendNativeChar(t_copy, '9'));
    EXPECT_FALSE(TsStringGetNumericValue(t_copy, t_value));
    ASSERT_TRUE(TsStringGetNumericValue(t_text, t_value));
}
