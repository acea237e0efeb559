// The text-style word: its tables, the single styles, and the five text
// attributes as text, against the word layout and its worked examples.

#include "script/errors.h"
#include "script/globals.h"
#include "script/property_codes.h"
#include "text/text_style.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The caller owns the result; the tests hand it to a TsAutoStringRef, which releases it when its
// scope ends.
TsStringRef Str(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// The cast is unchecked, so the value must be a string or null. Numeric attributes qualify as
// well, since they are formatted as text.
std::string Text(TsValueRef p_value)
{
    if (p_value == nullptr)
        return "<none>";
    return TsStringGetCString(static_cast<TsStringRef>(p_value));
}

// The first number of the error list's text: the code of the first error.
std::string FirstErrorCode()
{
    TsAutoStringRef t_text;
    if (Tseerror->isempty() || !Tseerror->copyasstringref(t_text.Out()))
        return "";
    std::string t_all = TsStringGetCString(t_text.Get());
    // Keeps what precedes the first comma, so a text starting with "346," gives "346". With no
    // comma, find returns npos and the text comes back whole.
    return t_all.substr(0, t_all.find(','));
}

struct ParseCase
{
    const char *text;
    bool ok;
    uint16_t style;
};

TEST(TextStyleWords, TextStyleListsParse)
{
    // In the expected words the lowest hex digit is the weight (5 normal, 7 bold) and the next the
    // expansion (5 normal, 3 condensed); slant, box and line styles are bits above them. Items
    // apply from left to right: "plain" and "mixed" reset what came before, so "bold,plain" is
    // 0x55, and the later of "box" and "threedbox" replaces the earlier. Empty text gives 0, not
    // 0x55. Leading spaces are accepted, but a trailing space or comma is an error.
    const ParseCase kCases[] = {
        {"", true, 0},
        {"plain", true, 0x55},
        {"bold, italic", true, 0x157},
        {"plain,underline", true, 0x1055},
        {"box,threedbox", true, 0x855},
        {"threedbox,box", true, 0x455},
        {"BOLD,Oblique", true, 0x257},
        {"bold,plain", true, 0x55},
        {"underline,mixed", true, 0x55},
        {"undefined", true, 0x50},
        {"condensed", true, 0x35},
        {"ultraexpanded,demibold", true, 0x96},
        {"group", true, 0x4055},
        {"link,strikeout", true, 0x6055},
        {"   italic,  oblique", true, 0x355},
        {"bold ", false, 0},
        {"bold,", false, 0},
        {"heavy", false, 0},
    };
    for (const ParseCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.text);
        // The error list is global and FirstErrorCode reads its first entry, so an error left by
        // an earlier row would hide this row's own.
        Tseerror->clear();
        TsAutoStringRef t_text(Str(t_case.text));
        uint32_t t_flags = 0;
        TsNameRef t_name = nullptr;
        int16_t t_height = 0, t_size = 0;
        // Starts as a word that no row expects, so an output left unwritten cannot pass.
        uint16_t t_style = 0xFFFF;
        bool t_ok = TsF_parsetextatts(kTsPropertyTextStyle, t_text.Get(), t_flags, t_name, t_height, t_size, t_style);
        EXPECT_EQ(t_ok, t_case.ok);
        if (t_case.ok)
        {
            EXPECT_EQ(t_style, t_case.style);
            EXPECT_TRUE(Tseerror->isempty());
        }
        else
            EXPECT_EQ(FirstErrorCode(), "346");
    }
    Tseerror->clear();
}

struct FormatCase
{
    uint16_t style;
    const char *text;
};

TEST(TextStyleWords, TextStyleWordsFormat)
{
    // Normal weight and expansion print nothing, and "plain" appears when no other word does.
    // 0x237 has weight 7, slant bit 0x200 and expansion 3, hence "bold,oblique,condensed". With
    // both slant bits, as in 0x355, only "italic" is printed. A weight digit without a name, such
    // as the A in 0x5A, prints "undefined".
    const FormatCase kCases[] = {
        {0x55, "plain"},
        {0x00, "undefined,undefined"},
        {0x57, "bold"},
        {0x155, "italic"},
        {0x355, "italic"},
        {0x255, "oblique"},
        {0x237, "bold,oblique,condensed"},
        {0x7C55, "box,threedbox,underline,strikeout,link"},
        {0x5A, "undefined"},
        {0x96, "demibold,ultraexpanded"},
        {0x1050, "undefined,underline"},
    };
    for (const FormatCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.style);
        // The output starts as a held reference to the empty string, where the other tests start
        // from null, so both starting states are exercised.
        TsValueRef t_value = TsValueRetain(kTsEmptyString);
        ASSERT_TRUE(TsF_unparsetextatts(kTsPropertyTextStyle, 0, nullptr, 0, 0, t_case.style, t_value));
        EXPECT_EQ(Text(t_value), t_case.text);
        TsValueRelease(t_value);
    }
}

TEST(TextStyleWords, FormattedListsParseBackToTheSameWord)
{
    // These words survive the trip because their text says all they hold. 0x355 would not: it
    // prints as "italic", which parses to 0x155. 0x4096 is link with expansion 9 and weight 6.
    const uint16_t kWords[] = {0x55, 0x57, 0x155, 0x237, 0x1055, 0x855, 0x4096, 0x2013};
    for (uint16_t t_word : kWords)
    {
        SCOPED_TRACE(t_word);
        TsValueRef t_value = nullptr;
        ASSERT_TRUE(TsF_unparsetextatts(kTsPropertyTextStyle, 0, nullptr, 0, 0, t_word, t_value));
        uint32_t t_flags = 0;
        TsNameRef t_name = nullptr;
        int16_t t_height = 0, t_size = 0;
        uint16_t t_style = 0;
        EXPECT_TRUE(TsF_parsetextatts(kTsPropertyTextStyle, static_cast<TsStringRef>(t_value), t_flags, t_name,
                                      t_height, t_size, t_style));
        EXPECT_EQ(t_style, t_word);
        TsValueRelease(t_value);
    }
}

TEST(TextStyleWords, SingleStylesParsePrintTestAndChange)
{
    // The order has to follow the Font_textstyle values, from 1 for "bold" to 10 for "link",
    // because the loop expects each value to be the index plus one.
    const char *const kWords[] = {"bold", "condensed", "expanded", "italic", "oblique",
                                  "box",  "threedbox", "underline", "strikeout", "link"};
    for (uint32_t i = 0; i < 10; i++)
    {
        TsAutoStringRef t_word(Str(kWords[i]));
        Font_textstyle t_value = kTsFontTextStyleNone;
        ASSERT_TRUE(TsF_parsetextstyle(t_word.Get(), t_value));
        EXPECT_EQ(uint32_t(t_value), i + 1);
        EXPECT_STREQ(TsF_unparsetextstyle(t_value), kWords[i]);
    }
    // "Group" is a second name for link, matched without regard to case. "plain" is valid in a
    // style list but is not a single style, so it is refused with code 346.
    TsAutoStringRef t_group(Str("Group")), t_bad(Str("plain"));
    Font_textstyle t_value = kTsFontTextStyleNone;
    EXPECT_TRUE(TsF_parsetextstyle(t_group.Get(), t_value));
    EXPECT_EQ(t_value, kTsFontTextStyleLink);
    Tseerror->clear();
    EXPECT_FALSE(TsF_parsetextstyle(t_bad.Get(), t_value));
    EXPECT_EQ(FirstErrorCode(), "346");
    Tseerror->clear();
    EXPECT_STREQ(TsF_unparsetextstyle(kTsFontTextStyleNone), "");
    EXPECT_STREQ(TsF_unparsetextstyle(Font_textstyle(11)), "");

    // Bold is weight 7 exactly; demibold and heavier do not count.
    EXPECT_TRUE(TsF_istextstyleset(0x57, kTsFontTextStyleBold));
    EXPECT_FALSE(TsF_istextstyleset(0x56, kTsFontTextStyleBold));
    EXPECT_FALSE(TsF_istextstyleset(0x58, kTsFontTextStyleBold));
    EXPECT_TRUE(TsF_istextstyleset(0x35, kTsFontTextStyleCondensed));
    EXPECT_FALSE(TsF_istextstyleset(0x25, kTsFontTextStyleCondensed));
    EXPECT_TRUE(TsF_istextstyleset(0x75, kTsFontTextStyleExpanded));
    EXPECT_TRUE(TsF_istextstyleset(0x1055, kTsFontTextStyleUnderline));
    EXPECT_TRUE(TsF_istextstyleset(0x4055, kTsFontTextStyleLink));
    EXPECT_FALSE(TsF_istextstyleset(0x7FFF, kTsFontTextStyleNone));

    uint16_t t_style = 0x55;
    TsF_changetextstyle(t_style, kTsFontTextStyleBold, true);
    EXPECT_EQ(t_style, 0x57);
    TsF_changetextstyle(t_style, kTsFontTextStyleExpanded, true);
    EXPECT_EQ(t_style, 0x77);
    // Turning condensed off sets the expansion back to 5 even though the word was expanded, not
    // condensed, so 0x77 becomes 0x57.
    TsF_changetextstyle(t_style, kTsFontTextStyleCondensed, false);
    EXPECT_EQ(t_style, 0x57);
    TsF_changetextstyle(t_style, kTsFontTextStyleBox, true);
    // Here both box bits stay on, 0x400 and 0x800 over 0x57 giving 0xC57, whereas in a parsed list
    // the later one replaces the earlier.
    TsF_changetextstyle(t_style, kTsFontTextStyleThreeDBox, true);
    EXPECT_EQ(t_style, 0xC57);
    TsF_changetextstyle(t_style, kTsFontTextStyleBox, false);
    TsF_changetextstyle(t_style, kTsFontTextStyleBold, false);
    EXPECT_EQ(t_style, 0x855);
    TsF_changetextstyle(t_style, Font_textstyle(12), true);
    EXPECT_EQ(t_style, 0x855);
}

TEST(TextStyleWords, WeightExpansionAndSlantWords)
{
    EXPECT_STREQ(TsF_getweightstring(0x59), "ultrabold");
    EXPECT_STREQ(TsF_getweightstring(0x5C), "undefined");
    EXPECT_STREQ(TsF_getexpandstring(0x85), "extraexpanded");
    EXPECT_STREQ(TsF_getexpandstring(0xF5), "undefined");
    // The integer getters return the digit as it stands, even where the string getters answer
    // "undefined": C in the weight is 12, F in the expansion is 15.
    EXPECT_EQ(TsF_getweightint(0x5C), 12);
    EXPECT_EQ(TsF_getexpandint(0xF5), 15);
    uint16_t t_style = 0x55;
    TsAutoStringRef t_light(Str("Light")), t_wide(Str("semiexpanded")), t_none(Str("wide"));
    EXPECT_TRUE(TsF_setweightstring(t_style, t_light.Get()));
    EXPECT_TRUE(TsF_setexpandstring(t_style, t_wide.Get()));
    EXPECT_EQ(t_style, 0x63);
    // "wide" is no expansion word, and "semiexpanded" is no weight. Both calls fail and leave the
    // word at 0x63.
    EXPECT_FALSE(TsF_setexpandstring(t_style, t_none.Get()));
    EXPECT_FALSE(TsF_setweightstring(t_style, t_wide.Get()));
    EXPECT_EQ(t_style, 0x63);
    // Italic wins when both slant bits are set. Upright text is "r" in the short form but an empty
    // string in the long one.
    EXPECT_STREQ(TsF_getslantshortstring(0x355), "i");
    EXPECT_STREQ(TsF_getslantshortstring(0x255), "o");
    EXPECT_STREQ(TsF_getslantshortstring(0x55), "r");
    EXPECT_STREQ(TsF_getslantlongstring(0x355), "italic");
    EXPECT_STREQ(TsF_getslantlongstring(0x55), "");
    TsAutoStringRef t_oblique(Str("OBLIQUE")), t_italic(Str("italic"));
    t_style = 0x55;
    // Setting italic after oblique leaves both slant bits on, 0x100 and 0x200, which gives 0x355.
    EXPECT_TRUE(TsF_setslantlongstring(t_style, t_oblique.Get()));
    EXPECT_TRUE(TsF_setslantlongstring(t_style, t_italic.Get()));
    EXPECT_EQ(t_style, 0x355);
    EXPECT_FALSE(TsF_setslantlongstring(t_style, t_none.Get()));
}

TEST(TextStyleWords, OtherTextAttributes)
{
    struct AlignCase
    {
        const char *text;
        bool ok;
        uint32_t flags;
        const char *back;
    } kAligns[] = {
        {"", true, 0x11, "left"},          {"LEFT", true, 0x11, "left"},     {"center", true, 0x211, "center"},
        {"Right", true, 0x411, "right"},  {"justify", true, 0x611, "justify"}, {"middle", false, 0, nullptr},
    };
    for (const AlignCase &t_case : kAligns)
    {
        SCOPED_TRACE(t_case.text);
        Tseerror->clear();
        TsAutoStringRef t_text(Str(t_case.text));
        // Alignment takes the bits 0x600. For "center", 0x611 drops to 0x11 and gains 0x200,
        // giving 0x211; "left" adds nothing and ends at 0x11.
        uint32_t t_flags = 0x611; // the old alignment is cleared, other bits stay
        TsNameRef t_name = nullptr;
        int16_t t_height = 0, t_size = 0;
        uint16_t t_style = 0;
        bool t_ok = TsF_parsetextatts(kTsPropertyTextAlign, t_text.Get(), t_flags, t_name, t_height, t_size, t_style);
        ASSERT_EQ(t_ok, t_case.ok);
        if (!t_ok)
        {
            EXPECT_EQ(FirstErrorCode(), "342");
            continue;
        }
        EXPECT_EQ(t_flags, t_case.flags);
        TsValueRef t_value = nullptr;
        ASSERT_TRUE(TsF_unparsetextatts(kTsPropertyTextAlign, t_flags, nullptr, 0, 0, 0, t_value));
        EXPECT_EQ(Text(t_value), t_case.back);
        TsValueRelease(t_value);
    }

    // The limits are those of int16_t: 32767 and -32768 pass, 32768 and 40000 are refused. Empty
    // text is 0 for the size but an error for the height, and each property reports its own code,
    // 363 or 362.
    struct NumberCase
    {
        uint32_t property;
        const char *text;
        bool ok;
        int16_t value;
        const char *error;
    } kNumbers[] = {
        {kTsPropertyTextHeight, "14", true, 14, nullptr},   {kTsPropertyTextHeight, "-3", true, -3, nullptr},
        {kTsPropertyTextHeight, "", false, 0, "362"},       {kTsPropertyTextHeight, "40000", false, 0, "362"},
        {kTsPropertyTextSize, "", true, 0, nullptr},        {kTsPropertyTextSize, "12", true, 12, nullptr},
        {kTsPropertyTextSize, "big", false, 0, "363"},      {kTsPropertyTextSize, "32768", false, 0, "363"},
        {kTsPropertyTextSize, "-32768", true, -32768, nullptr}, {kTsPropertyTextHeight, "32767", true, 32767, nullptr},
    };
    for (const NumberCase &t_case : kNumbers)
    {
        SCOPED_TRACE(t_case.text);
        Tseerror->clear();
        TsAutoStringRef t_text(Str(t_case.text));
        uint32_t t_flags = 0;
        TsNameRef t_name = nullptr;
        // No row expects 99, so the 0 wanted for an empty size must have been written by the call.
        int16_t t_height = 99, t_size = 99;
        uint16_t t_style = 0;
        bool t_ok = TsF_parsetextatts(t_case.property, t_text.Get(), t_flags, t_name, t_height, t_size, t_style);
        ASSERT_EQ(t_ok, t_case.ok);
        if (!t_ok)
        {
            EXPECT_EQ(FirstErrorCode(), t_case.error);
            continue;
        }
        int16_t t_got = t_case.property == kTsPropertyTextHeight ? t_height : t_size;
        EXPECT_EQ(t_got, t_case.value);
        TsValueRef t_value = nullptr;
        ASSERT_TRUE(TsF_unparsetextatts(t_case.property, 0, nullptr, t_height, t_size, 0, t_value));
        EXPECT_EQ(Text(t_value), std::to_string(t_got));
        TsValueRelease(t_value);
    }
    Tseerror->clear();

    // The font name is the text before a comma; what follows names a
    // character set.
    TsAutoStringRef t_font(Str("DejaVu Sans,unicode"));
    uint32_t t_flags = 0;
    TsNameRef t_name = nullptr;
    int16_t t_height = 0, t_size = 0;
    uint16_t t_style = 0;
    // The name handed back belongs to the test. It has to stay alive for the formatting below and
    // is released after it.
    ASSERT_TRUE(TsF_parsetextatts(kTsPropertyTextFont, t_font.Get(), t_flags, t_name, t_height, t_size, t_style));
    EXPECT_STREQ(TsStringGetCString(TsNameGetString(t_name)), "DejaVu Sans");
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(TsF_unparsetextatts(kTsPropertyTextFont, 0, t_name, 0, 0, 0, t_value));
    EXPECT_EQ(Text(t_value), "DejaVu Sans");
    TsValueRelease(t_value);
    TsValueRelease(t_name);

    // Other properties are left alone.
    TsValueRef t_untouched = nullptr;
    EXPECT_TRUE(TsF_unparsetextatts(kTsPropertyToolTip, 0, nullptr, 0, 0, 0, t_untouched));
    // The call succeeds without writing its output, so the starting null remains and there is
    // nothing to release.
    EXPECT_EQ(t_untouched, nullptr);
    t_flags = 0x1234;
    EXPECT_TRUE(TsF_parsetextatts(kTsPropertyToolTip, t_font.Get(), t_flags, t_name, t_height, t_size, t_style));
    EXPECT_EQ(t_flags, 0x1234u);
}

} // namespace
