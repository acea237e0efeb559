// Unicode character services: property numbers, string properties,
// normalisation, case mapping, collation, surrogates and the range tables.

#include "unicode_support.h"

#include <cmath>

#include <unicode/uchar.h>

using namespace unicode_test;

// Checks the character services against fixed answers: property lookups, white space, surrogates,
// normal forms, case mapping, collation and the range tables. The tests share no state and can run
// in any order. Properties are passed by number, and the first test pins how those numbers lead to
// ICU's, which the lookups in the later tests build on. Calls that hand back a buffer or a locale
// leave it to the test to release.
TEST(UnicodeServices, PropertyTablesFollowTheCodeOrder)
{
    // The index is the property number. Numbers 57 to 78 cover 0x1000 to 0x1015, the same distance
    // of 21 on both sides. The last group does not run in step: 86 maps to 0x400D although 87 maps
    // to 0x4000, and 94 maps to 0x400C, so an ICU number there cannot be worked out by adding an
    // offset.
    EXPECT_EQ(TsUnicodePropToICUProp[0], 0);          // Alphabetic
    EXPECT_EQ(TsUnicodePropToICUProp[56], 56);        // Changes_When_NFKC_Casefolded
    EXPECT_EQ(TsUnicodePropToICUProp[57], 0x1000);    // Bidi_Class
    EXPECT_EQ(TsUnicodePropToICUProp[78], 0x1015);    // Bidi_Paired_Bracket_Type
    EXPECT_EQ(TsUnicodePropToICUProp[79], 0x2000);
    EXPECT_EQ(TsUnicodePropToICUProp[80], 0x3000);
    EXPECT_EQ(TsUnicodePropToICUProp[86], 0x400D);
    EXPECT_EQ(TsUnicodePropToICUProp[87], 0x4000);
    EXPECT_EQ(TsUnicodePropToICUProp[94], 0x400C);

    // 94 named rows in code order, none for 17, then the null row.
    uindex_t t_rows = 0;
    uint32_t t_previous = 0;
    // The null name ends the walk, so the table needs its last row to stay null.
    for (const TsUnicodePropertyMapEntry *t_row = TsUnicodePropertyMap; t_row->name != nullptr; t_row++, t_rows++)
    {
        EXPECT_NE(t_row->property, 17u);
        // The first row has nothing before it, and its number may be 0, which is not greater than
        // the starting value. From the second row on the order must rise strictly, which also
        // rules out a number listed twice.
        if (t_rows > 0)
        {
            EXPECT_GT(t_row->property, t_previous);
        }
        t_previous = t_row->property;
    }
    EXPECT_EQ(t_rows, 94u);
    EXPECT_STREQ(TsUnicodePropertyMap[0].name, "Alphabetic");
    // With 17 left out, a row's index and its property number part here: row 17 holds a number
    // above 17. Code that indexes this table by property number would read the wrong row from here
    // on.
    EXPECT_STREQ(TsUnicodePropertyMap[17].name, "IDS Binary Operator");
    EXPECT_STREQ(TsUnicodePropertyMap[93].name, "Uppercase Mapping");
}

TEST(UnicodeServices, ScalarProperties)
{
    // One half is exact in binary, so plain equality is enough.
    EXPECT_EQ(TsUnicodeGetFloatProperty(0xBD, kTsUnicodePropertyNumericValue), 0.5);
    // A property that is not a float one and a character without a numeric value both answer NaN.
    // NaN is unequal even to itself, hence isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(TsUnicodeGetFloatProperty(0xBD, 0)));
    EXPECT_TRUE(std::isnan(TsUnicodeGetFloatProperty('x', kTsUnicodePropertyNumericValue)));

    // A character without a mapping of its own answers itself, as 'A' does for 81, where '('
    // answers its mirror image.
    EXPECT_EQ(TsUnicodeGetCharacterProperty('A', 82), codepoint_t('a'));
    EXPECT_EQ(TsUnicodeGetCharacterProperty('A', 83), codepoint_t('a'));
    EXPECT_EQ(TsUnicodeGetCharacterProperty('A', 81), codepoint_t('A'));
    EXPECT_EQ(TsUnicodeGetCharacterProperty('(', 81), codepoint_t(')'));
    EXPECT_EQ(TsUnicodeGetCharacterProperty('a', 85), codepoint_t('A'));
    // Numbers that do not stand for a codepoint mapping answer codepoint_t(-1), which lies outside
    // the Unicode range and so cannot be mistaken for a result. 80 and 87 lie close on either side
    // of the mappings asked for above.
    for (TsUnicodeProperty t_other : {0u, 62u, 80u, 87u, 94u})
        EXPECT_EQ(TsUnicodeGetCharacterProperty('A', t_other), codepoint_t(-1));

    EXPECT_TRUE(TsUnicodeGetBinaryProperty(' ', kTsUnicodePropertyWhiteSpace));
    EXPECT_FALSE(TsUnicodeGetBinaryProperty('x', kTsUnicodePropertyWhiteSpace));
    EXPECT_EQ(TsUnicodeGetIntegerProperty(0x301, kTsUnicodePropertyCanonicalCombiningClass), 230);
    EXPECT_STREQ(TsUnicodeGetPropertyValueName(kTsUnicodePropertyGeneralCategory,
                                               TsUnicodeGetIntegerProperty('a', kTsUnicodePropertyGeneralCategory)),
                 "Lowercase_Letter");
    // Property 0 is a binary one, and its values have no names here: the answer is null, so a
    // caller must test for it before using the text.
    EXPECT_EQ(TsUnicodeGetPropertyValueName(0, 1), nullptr);

    EXPECT_TRUE(TsUnicodeIsAlphabetic(0x4E00));
    // Digits of other scripts count, here the Arabic-Indic three. One half has a numeric value but
    // is not a decimal digit, so the two questions must not be swapped.
    EXPECT_TRUE(TsUnicodeIsDigit(0x0663));
    EXPECT_FALSE(TsUnicodeIsDigit(0xBD));
    EXPECT_TRUE(TsUnicodeIsPunctuation('!'));
    EXPECT_TRUE(TsUnicodeIsWhitespace(0x2029));
    // An underscore may continue an identifier but not begin one.
    EXPECT_TRUE(TsUnicodeIsIdentifierInitial('_') == false);
    EXPECT_TRUE(TsUnicodeIsIdentifierContinue('_'));
    EXPECT_TRUE(TsUnicodeIsAlnum('7'));
}

// The loop covers the surrogate code points too. ASSERT ends it at the first difference, which
// keeps one wrong range from printing thousands of failures.
TEST(UnicodeServices, WhiteSpaceIsIcusWhiteSpaceEverywhere)
{
    // The white-space test answers without ICU; ICU's data must agree at
    // every code point.
    for (UChar32 t_char = 0; t_char <= 0x10FFFF; t_char++)
        ASSERT_EQ(TsUnicodeIsWhitespace(codepoint_t(t_char)), u_hasBinaryProperty(t_char, UCHAR_WHITE_SPACE) != 0)
            << std::hex << t_char;
}

TEST(UnicodeServices, StringProperties)
{
    EXPECT_EQ(std::u16string(TsUnicodeGetStringProperty(0xDF, kTsUnicodePropertyUppercaseMapping)), u"SS");
    EXPECT_EQ(std::u16string(TsUnicodeGetStringProperty(0xDF, kTsUnicodePropertyCaseFolding)), u"ss");
    EXPECT_EQ(std::u16string(TsUnicodeGetStringProperty(0x130, kTsUnicodePropertyLowercaseMapping)), u"i\u0307");
    EXPECT_EQ(std::u16string(TsUnicodeGetStringProperty(0x1F600, kTsUnicodePropertyName)), u"GRINNING FACE");
    // Age and Alphabetic are not string properties, and the answer for them is null. Building a
    // std::u16string from that would be undefined, so the pointer itself is compared.
    EXPECT_EQ(TsUnicodeGetStringProperty('a', kTsUnicodePropertyAge), nullptr);
    EXPECT_EQ(TsUnicodeGetStringProperty('a', 0), nullptr);
}

TEST(UnicodeServices, PropertyOverUnits)
{
    const unichar_t t_pair[] = {0xD83D, 0xDE00};
    // Starting from -1 shows that both entries were written, since the expected class is 0.
    int32_t t_classes[2] = {-1, -1};
    ASSERT_TRUE(TsUnicodeGetProperty(t_pair, 2, kTsUnicodePropertyCanonicalCombiningClass, kTsUnicodePropertyTypeInt32, t_classes));
    EXPECT_EQ(t_classes[0], 0);
    EXPECT_EQ(t_classes[1], 0);

    // A pair writes its codepoint's value for both units.
    const unichar_t t_text[] = {'A', 0xD801, 0xDC00, 'b'}; // U+10400 DESERET CAPITAL LONG I
    // The output needs one entry per unit, not per codepoint: this text has three codepoints but
    // fills four entries.
    uint32_t t_lower[4];
    ASSERT_TRUE(TsUnicodeGetProperty(t_text, 4, kTsUnicodePropertySimpleLowercaseMapping, kTsUnicodePropertyTypeCodepoint, t_lower));
    EXPECT_EQ(t_lower[0], uint32_t('a'));
    EXPECT_EQ(t_lower[1], 0x10428u);
    EXPECT_EQ(t_lower[2], 0x10428u);
    EXPECT_EQ(t_lower[3], uint32_t('b'));

    // Widths that cannot hold the value fail.
    uint8_t t_bytes[1];
    // This character has no case and maps to itself, so the value to store is 0x4E00: too wide for
    // 8 bits, but it fits in 16. The pair's value 0x1F600 does not fit in 16 bits either.
    const unichar_t t_cjk[] = {0x4E00};
    EXPECT_FALSE(TsUnicodeGetProperty(t_cjk, 1, kTsUnicodePropertySimpleUppercaseMapping, kTsUnicodePropertyTypeUint8, t_bytes));
    uint16_t t_shorts[2];
    EXPECT_FALSE(TsUnicodeGetProperty(t_pair, 2, kTsUnicodePropertySimpleUppercaseMapping, kTsUnicodePropertyTypeUint16, t_shorts));
    EXPECT_TRUE(TsUnicodeGetProperty(t_cjk, 1, kTsUnicodePropertySimpleUppercaseMapping, kTsUnicodePropertyTypeUint16, t_shorts));
    EXPECT_EQ(t_shorts[0], 0x4E00);

    // The type argument decides how wide each written entry is, so the array's element type must
    // agree with it: double here, one byte for Bool below.
    double t_values[1];
    const unichar_t t_half[] = {0xBD};
    ASSERT_TRUE(TsUnicodeGetProperty(t_half, 1, kTsUnicodePropertyNumericValue, kTsUnicodePropertyTypeDouble, t_values));
    EXPECT_EQ(t_values[0], 0.5);
    uint8_t t_flags[1];
    ASSERT_TRUE(TsUnicodeGetProperty(t_half, 1, kTsUnicodePropertyAlphabetic, kTsUnicodePropertyTypeBool, t_flags));
    EXPECT_EQ(t_flags[0], 0);
}

TEST(UnicodeServices, Surrogates)
{
    unichar_t t_units[2] = {0, 0};
    EXPECT_TRUE(TsUnicodeCodepointToSurrogates(0x1F600, t_units));
    // Worked through: 0x1F600 less 0x10000 is 0xF600. Its upper bits give 0x3D, added to 0xD800,
    // and its low ten bits give 0x200, added to 0xDC00.
    EXPECT_EQ(t_units[0], 0xD83D);
    EXPECT_EQ(t_units[1], 0xDE00);
    EXPECT_EQ(TsUnicodeSurrogatesToCodepoint(0xD83D, 0xDE00), 0x1F600u);
    // The result says whether two units were written. 0xFFFF is the last codepoint that takes one
    // unit, so the answer is false, yet the first unit is still filled in.
    EXPECT_FALSE(TsUnicodeCodepointToSurrogates(0xFFFF, t_units));
    EXPECT_EQ(t_units[0], 0xFFFF);
}

TEST(UnicodeServices, NormalFormsAndCase)
{
    const unichar_t t_decomposed[] = {'e', 0x301, 0xFB01}; // e, combining acute, ligature fi
    struct Row
    {
        // The four functions share this signature, so one loop can run them all. Only the two
        // compatibility forms split the ligature; the canonical ones keep it.
        bool (*normalise)(const unichar_t *, uindex_t, unichar_t *&, uindex_t &);
        std::u16string expected;
    } t_rows[] = {
        {TsUnicodeNormaliseNFC, u"\u00E9\uFB01"},
        {TsUnicodeNormaliseNFD, u"e\u0301\uFB01"},
        {TsUnicodeNormaliseNFKC, u"\u00E9fi"},
        {TsUnicodeNormaliseNFKD, u"e\u0301fi"},
    };
    for (const Row &t_row : t_rows)
    {
        unichar_t *t_out = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(t_row.normalise(t_decomposed, 3, t_out, t_count));
        EXPECT_EQ(std::u16string(t_out, t_count), t_row.expected);
        // Each call allocates its output, so it is freed in every round before the pointer is set
        // anew.
        TsMemoryDeleteArray(t_out);
    }

    TsLocaleRef t_turkish;
    TsAutoStringRef t_name(Native("tr_TR"));
    ASSERT_TRUE(TsLocaleCreateWithName(t_name, t_turkish));
    const unichar_t t_i[] = {'i'};
    unichar_t *t_upper = nullptr;
    uindex_t t_count = 0;
    // Turkish pairs the dotted i with a dotted capital, so the locale changes the result. The null
    // locale further down gives the plain I.
    ASSERT_TRUE(TsUnicodeUppercase(t_turkish, t_i, 1, t_upper, t_count));
    EXPECT_EQ(std::u16string(t_upper, t_count), u"\u0130");
    // A NUL follows the text and is not part of the count.
    EXPECT_EQ(t_upper[t_count], 0);
    TsMemoryDeleteArray(t_upper);
    ASSERT_TRUE(TsUnicodeUppercase(nullptr, t_i, 1, t_upper, t_count));
    EXPECT_EQ(std::u16string(t_upper, t_count), u"I");
    TsMemoryDeleteArray(t_upper);
    TsLocaleRelease(t_turkish);

    // Full mapping may grow the text: sharp s uppercases to two letters.
    const unichar_t t_sharp[] = {0xDF, 0x4E00};
    // Two units become three, so a result's length must be taken from the returned count and not
    // from the input.
    ASSERT_TRUE(TsUnicodeUppercase(kTsLocaleBasic, t_sharp, 2, t_upper, t_count));
    EXPECT_EQ(std::u16string(t_upper, t_count), u"SS\u4E00");
    TsMemoryDeleteArray(t_upper);
    unichar_t *t_lower = nullptr;
    const unichar_t t_capitals[] = {'A', 0x130};
    ASSERT_TRUE(TsUnicodeLowercase(kTsLocaleBasic, t_capitals, 2, t_lower, t_count));
    EXPECT_EQ(std::u16string(t_lower, t_count), u"ai\u0307");
    TsMemoryDeleteArray(t_lower);
}

TEST(UnicodeServices, Collation)
{
    // 31 is 15 with 16 added, and 18 is 2 with 16 added. The comparisons below use 31 for
    // identical strength with normalisation, 18 for secondary strength and 3 for tertiary.
    EXPECT_EQ(TsUnicodeCollateOptionFromCompareOption(kTsUnicodeCompareOptionExact), 15u);
    EXPECT_EQ(TsUnicodeCollateOptionFromCompareOption(kTsUnicodeCompareOptionNormalised), 31u);
    EXPECT_EQ(TsUnicodeCollateOptionFromCompareOption(kTsUnicodeCompareOptionCaseless), 18u);
    EXPECT_EQ(TsUnicodeCollateOptionFromCompareOption(kTsUnicodeCompareOptionFolded), 3u);

    const std::u16string t_lower = u"abc", t_upper = u"ABC", t_later = u"abd";
    // The result's sign carries the order: below zero when a comes first, zero when they are
    // equal. The checks rely on the sign alone, not on a certain value.
    auto t_collate = [](TsUnicodeCollateOption p_option, const std::u16string &a, const std::u16string &b) {
        return TsUnicodeCollate(kTsLocaleBasic, p_option, a.data(), uindex_t(a.size()), b.data(), uindex_t(b.size()));
    };
    EXPECT_EQ(t_collate(18, t_lower, t_upper), 0);  // secondary ignores case
    EXPECT_NE(t_collate(3, t_lower, t_upper), 0);   // tertiary does not
    EXPECT_LT(t_collate(15, t_lower, t_later), 0);
    EXPECT_GT(t_collate(15, t_later, t_lower), 0);
    // Numeric collation orders digit runs by value.
    EXPECT_LT(t_collate(3, u"a10", u"a9"), 0);
    // Compared by character, a10 comes before a9 because 1 is less than 9. With the numeric option
    // the runs count as 10 and 9, and the order turns round.
    EXPECT_GT(t_collate(3 | kTsUnicodeCollateOptionNumeric, u"a10", u"a9"), 0);
    // Normalisation makes the two forms of e-acute equal at identical strength.
    EXPECT_EQ(t_collate(31, u"\u00E9", u"e\u0301"), 0);
    // Shifted alternate handling ignores punctuation at primary strength.
    EXPECT_EQ(t_collate(1 | kTsUnicodeCollateOptionShifted, u"a-b", u"ab"), 0);
}

// Comparisons that alternate locales each get their own locale's order:
// Swedish puts a-umlaut after z, German beside a.
TEST(UnicodeServices, CollationFollowsEachCallsLocale)
{
    // A lambda that returns a value cannot use ASSERT, which returns without one. Failures are
    // therefore only recorded here, and the null checks after the calls stop the test. The caller
    // owns the locale.
    auto t_locale = [](const char *p_name) {
        TsStringRef t_name = nullptr;
        TsLocaleRef t_made = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_name, t_name));
        EXPECT_TRUE(TsLocaleCreateWithName(t_name, t_made));
        TsValueRelease(t_name);
        return t_made;
    };
    TsLocaleRef t_swedish = t_locale("sv_SE"), t_german = t_locale("de_DE");
    ASSERT_NE(t_swedish, nullptr);
    ASSERT_NE(t_german, nullptr);
    const std::u16string t_umlaut = u"\u00E4", t_zed = u"z";
    auto t_collate = [&](TsLocaleRef p_locale, TsUnicodeCollateOption p_option) {
        return TsUnicodeCollate(p_locale, p_option, t_umlaut.data(), uindex_t(t_umlaut.size()), t_zed.data(),
                                uindex_t(t_zed.size()));
    };
    // Each call uses another locale than the one before, and the rounds bring every locale back
    // after the others. A collator kept from the previous call would give the wrong sign for
    // Swedish or German. The last line also changes the option, so both must be taken into
    // account.
    for (int i = 0; i < 3; i++)
    {
        EXPECT_GT(t_collate(t_swedish, 3), 0);
        EXPECT_LT(t_collate(t_german, 3), 0);
        EXPECT_LT(t_collate(kTsLocaleBasic, 3), 0);
        EXPECT_GT(t_collate(t_swedish, 18), 0);
    }
    TsLocaleRelease(t_swedish);
    TsLocaleRelease(t_german);
}

TEST(UnicodeServices, RangeTables)
{
    // Among these samples closing marks and sentence ends give 1, opening brackets 2, the no-break
    // space 3 and a letter 0. Fullwidth brackets answer as their ASCII forms do.
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(0x3002), 1u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(0x300C), 2u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass('a'), 0u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass('!'), 1u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass('('), 2u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(')'), 1u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(0xA0), 3u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(0xFF08), 2u);
    EXPECT_EQ(TsUnicodeCodepointGetBreakClass(0xFF09), 1u);

    EXPECT_TRUE(TsUnicodeCodepointIsCombiner(0x300));
    EXPECT_TRUE(TsUnicodeCodepointIsCombiner(0x34E));
    // This one lies beyond the first plane, so the lookup must take whole codepoints and not
    // single units.
    EXPECT_TRUE(TsUnicodeCodepointIsCombiner(0x1D17B));
    EXPECT_FALSE(TsUnicodeCodepointIsCombiner('e'));
    EXPECT_FALSE(TsUnicodeCodepointIsCombiner(0x4E00));

    EXPECT_TRUE(TsUnicodeCodepointIsIdeographicLookup(0x4E00));
    // The lookup is wider than ideographs: Thai, hiragana and hangul count as well.
    EXPECT_TRUE(TsUnicodeCodepointIsIdeographicLookup(0x0E01));
    EXPECT_TRUE(TsUnicodeCodepointIsIdeographicLookup(0x3042)); // hiragana a
    EXPECT_TRUE(TsUnicodeCodepointIsIdeographicLookup(0xAC00)); // hangul ga
    EXPECT_FALSE(TsUnicodeCodepointIsIdeographicLookup('a'));
    EXPECT_FALSE(TsUnicodeCodepointIsIdeographicLookup(0x20000)); // beyond the first plane
}
