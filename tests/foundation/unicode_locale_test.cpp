// Locales and their shared break iterators.

#include "unicode_support.h"

#include <unicode/locid.h>

using namespace unicode_test;

TEST(Locale, CreateAndName)
{
    ASSERT_NE(kTsLocaleBasic, nullptr);
    // The basic locale is used as the default by the index tests, so their word and sentence
    // breaks follow en_US.
    EXPECT_STREQ(TsLocaleGetICULocale(kTsLocaleBasic)->getName(), "en_US");

    TsLocaleRef t_locale;
    TsAutoStringRef t_name(Native("de_CH"));
    ASSERT_TRUE(TsLocaleCreateWithName(t_name, t_locale));
    EXPECT_STREQ(TsLocaleGetICULocale(t_locale)->getLanguage(), "de");
    EXPECT_STREQ(TsLocaleGetICULocale(t_locale)->getCountry(), "CH");
    // Retain returns the same locale with one more reference, which is why two releases follow.
    EXPECT_EQ(TsLocaleRetain(t_locale), t_locale);
    TsLocaleRelease(t_locale);
    TsLocaleRelease(t_locale);

    // An identifier ICU does not know still makes a locale.
    TsAutoStringRef t_odd(Native("zz_QQ"));
    ASSERT_TRUE(TsLocaleCreateWithName(t_odd, t_locale));
    TsBreakIteratorRef t_iterator;
    // ICU falls back to its general break rules when it has none for a locale, so an iterator can
    // still be made.
    ASSERT_TRUE(TsLocaleBreakIteratorCreate(t_locale, kTsBreakIteratorTypeWord, t_iterator));
    TsLocaleBreakIteratorRelease(t_iterator);
    TsLocaleRelease(t_locale);
    TsLocaleBreakIteratorRelease(nullptr);
}

TEST(Locale, WordsAndSharedIterators)
{
    TsLocaleRef t_locale;
    TsAutoStringRef t_name(Native("en_US"));
    ASSERT_TRUE(TsLocaleCreateWithName(t_name, t_locale));

    TsAutoStringRef t_text(Native("Hello, world!"));
    TsBreakIteratorRef t_words;
    ASSERT_TRUE(TsLocaleBreakIteratorCreate(t_locale, kTsBreakIteratorTypeWord, t_words));
    // Text has to be set before the first advance. The word advance also takes the string itself,
    // which must be the same one, as its ranges refer to that text.
    ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_words, t_text));
    TsRange t_range = TsRangeMake(0, 0);
    ASSERT_TRUE(TsLocaleWordBreakIteratorAdvance(t_text, t_words, t_range));
    EXPECT_EQ(t_range.offset, 0u);
    EXPECT_EQ(t_range.length, 5u);
    // The comma and space form segments of their own for ICU; the word advance skips them and goes
    // from "Hello" straight to "world". After that just "!" is left, which is no word, so it
    // returns false.
    ASSERT_TRUE(TsLocaleWordBreakIteratorAdvance(t_text, t_words, t_range));
    EXPECT_EQ(t_range.offset, 7u);
    EXPECT_EQ(t_range.length, 5u);
    EXPECT_FALSE(TsLocaleWordBreakIteratorAdvance(t_text, t_words, t_range));

    // A second handle of the same kind shares the iterator: giving it text
    // moves the first one too.
    TsBreakIteratorRef t_other;
    ASSERT_TRUE(TsLocaleBreakIteratorCreate(t_locale, kTsBreakIteratorTypeWord, t_other));
    TsAutoStringRef t_short(Native("ab cd"));
    ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_other, t_short));
    // The breaks in "ab cd" are 0, 2, 3 and 5. The first handle moves the shared cursor to 2, and
    // the second carries on from there to 3. Code that uses two such handles at once must expect
    // them to disturb each other.
    EXPECT_EQ(TsLocaleBreakIteratorAdvance(t_words), 2);
    EXPECT_EQ(TsLocaleBreakIteratorAdvance(t_other), 3);

    EXPECT_TRUE(TsLocaleBreakIteratorIsBoundary(t_other, 3));
    EXPECT_FALSE(TsLocaleBreakIteratorIsBoundary(t_other, 4));
    // Before and After look strictly to one side: position 3 is a break, yet After(3) gives 5.
    // When no break lies on that side the result is -1, as at either end of the text.
    EXPECT_EQ(TsLocaleBreakIteratorBefore(t_other, 4), 3);
    EXPECT_EQ(TsLocaleBreakIteratorAfter(t_other, 3), 5);
    EXPECT_EQ(TsLocaleBreakIteratorAfter(t_other, 5), -1);
    EXPECT_EQ(TsLocaleBreakIteratorBefore(t_other, 0), -1);
    // Releasing one handle must leave the other usable, which the calls on t_words below rely on.
    TsLocaleBreakIteratorRelease(t_other);

    ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_words, kTsEmptyString));
    // Empty text has no break after its start, so the first advance already reports the end.
    EXPECT_EQ(TsLocaleBreakIteratorAdvance(t_words), -1);
    TsLocaleBreakIteratorRelease(t_words);

    TsBreakIteratorRef t_lines, t_chars;
    ASSERT_TRUE(TsLocaleBreakIteratorCreate(t_locale, kTsBreakIteratorTypeLine, t_lines));
    ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_lines, t_text));
    EXPECT_EQ(TsLocaleBreakIteratorAdvance(t_lines), 7); // after "Hello, "
    ASSERT_TRUE(TsLocaleBreakIteratorCreate(t_locale, kTsBreakIteratorTypeCharacter, t_chars));
    TsAutoStringRef t_cluster(Units(u"e\u0301x"));
    ASSERT_TRUE(TsLocaleBreakIteratorSetText(t_chars, t_cluster));
    // The second argument is how many breaks to move. One step passes e with its accent and lands
    // on unit 2; five steps run off a text of two clusters and give -1.
    EXPECT_EQ(TsLocaleBreakIteratorNext(t_chars, 1), 2);
    EXPECT_EQ(TsLocaleBreakIteratorNext(t_chars, 5), -1);
    TsLocaleBreakIteratorRelease(t_lines);
    TsLocaleBreakIteratorRelease(t_chars);
    TsBreakIteratorRef t_bad;
    // An iterator type outside the supported kinds is refused, and since no handle was made there
    // is none to release.
    EXPECT_FALSE(TsLocaleBreakIteratorCreate(t_locale, TsBreakIteratorType(5), t_bad));
    TsLocaleRelease(t_locale);
}
