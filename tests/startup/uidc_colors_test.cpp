// The screen interface's colour parsing: triplets, palette numbers, the "#"
// hexadecimal forms, colour names in any case and spacing, and the texts
// that are no colour.

#include <gtest/gtest.h>

#include <string>

#include "startup/uidc.h"

namespace
{

// Safe to call before each test: the empty-string constant serves as the sign that the foundation
// is up, so TsInitialize runs only while that constant is still null.
void StartFoundation()
{
    if (kTsEmptyString == nullptr)
    {
        ASSERT_TRUE(TsInitialize());
    }
}

// Members are constructed before SetUp runs, so m_screen can exist before the foundation has been
// started.
class ColorParseTest : public ::testing::Test
{
protected:
    void SetUp() override { StartFoundation(); }
    TsUIDC m_screen;
};

// Hands back a new reference that the caller must own; most callers put it straight into a
// TsAutoStringRef. A failed creation is recorded but does not stop the test.
TsStringRef Native(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

} // namespace

TEST_F(ColorParseTest, ReadsTripletsPaletteNumbersHexAndNames)
{
    struct Case
    {
        const char *text;
        // When false, the remaining fields are placeholders and are not compared.
        bool ok;
        // Sixteen bits a channel. A decimal component is multiplied by 257, so 128 gives 0x8080;
        // hexadecimal digits are repeated to fill four places, so "abc" gives 0xabca.
        uint16_t red, green, blue;
        // The cases expect 7 from hexadecimal forms and names, 0 from triplets and palette
        // numbers.
        uint8_t flags;
    } const t_cases[] = {
        {"255,0,128", true, 0xffff, 0, 0x8080, 0},
        {" 1 , 2 , 3 ", true, 257, 514, 771, 0},
        {"256,0,0", true, 0x0100, 0, 0, 0},     // 256 * 257 wraps in 16 bits
        {"1,2", false, 0, 0, 0, 0},
        {"1,2,3 x", false, 0, 0, 0, 0},
        {"1", true, 0xffff, 0xffff, 0xffff, 0}, // the palette's white
        {"0", true, 0xffff, 0xffff, 0xffff, 0},
        {"2", true, 0xffff, 0xffff, 0xcccc, 0},
        {"215", true, 0, 0, 0x3333, 0},          // the cube's last entry
        {"216", true, 0xeeee, 0, 0, 0},          // the red ramp starts
        {"245", true, 0, 0, 0x1111, 0},          // the blue ramp ends
        {"255", true, 0x1111, 0x1111, 0x1111, 0}, // the grey ramp ends
        {"256", true, 0, 0, 0, 0},
        {"999", true, 0, 0, 0, 0},               // clamped to 256
        {"5 x", false, 0, 0, 0, 0},
        {"#f00", true, 0xffff, 0, 0, 7},
        {"#123456", true, 0x1212, 0x3434, 0x5656, 7},
        {"#ABCabc012", true, 0xabca, 0xabca, 0x0120, 7},
        {"#000011112222", true, 0, 0x1111, 0x2222, 7},
        {"#12345", false, 0, 0, 0, 0},
        {"#ggg", false, 0, 0, 0, 0},
        {"red", true, 0xffff, 0, 0, 7},
        {"Light Gray", true, 160 * 257, 159 * 257, 157 * 257, 7},
        {"ALICEBLUE", true, 240 * 257, 248 * 257, 255 * 257, 7},
        {"gray50", true, 116 * 257, 113 * 257, 112 * 257, 7},
        {"yellowgreen", true, 154 * 257, 205 * 257, 50 * 257, 7},
        {"Transparent", true, 21 * 257, 5 * 257, 23 * 257, 7},
        {"notacolor", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_text(Native(t_case.text));
        // Every field but flags' neighbour starts non-zero, so an expected 0 in a channel shows
        // that the parser wrote it; the odd pixel value shows below that parsing leaves pixel
        // alone.
        TsColor t_color = {0x12345678, 1, 1, 1, 0};
        ASSERT_EQ(m_screen.parsecolor(t_text, t_color), t_case.ok) << t_case.text;
        if (!t_case.ok)
            continue;
        EXPECT_EQ(t_color.red, t_case.red) << t_case.text;
        EXPECT_EQ(t_color.green, t_case.green) << t_case.text;
        EXPECT_EQ(t_color.blue, t_case.blue) << t_case.text;
        EXPECT_EQ(t_color.flags, t_case.flags) << t_case.text;
        EXPECT_EQ(t_color.pixel, 0x12345678u) << t_case.text;
    }
}

TEST_F(ColorParseTest, GivesTheNameOnlyForNamedColours)
{
    // Starts non-null so that a call which leaves the reference untouched is noticed.
    TsStringRef t_name = Native("old");
    TsAutoStringRef t_named(Native("Navy")), t_triplet(Native("1,2,3"));
    TsColor t_color;
    ASSERT_TRUE(m_screen.parsecolor(t_named, t_color, &t_name));
    // Compares references, not text: the caller gets the very string it passed in.
    EXPECT_EQ(t_name, t_named.Get());
    ASSERT_TRUE(m_screen.parsecolor(t_triplet, t_color, &t_name));
    EXPECT_EQ(t_name, nullptr);
}

// Order is judged on lower-cased names, and strictly, so two names differing only in case fail
// too.
TEST_F(ColorParseTest, TheNameTableIsSortedForItsBinarySearch)
{
    for (uindex_t i = 1; i < kTsNamedColorCount; i++)
    {
        std::string t_previous = kTsNamedColors[i - 1].name, t_name = kTsNamedColors[i].name;
        for (char &c : t_previous)
            c = char(tolower(c));
        for (char &c : t_name)
            c = char(tolower(c));
        EXPECT_LT(t_previous, t_name);
        // Every name is found again.
        TsAutoStringRef t_text(Native(kTsNamedColors[i].name));
        TsColor t_color;
        EXPECT_TRUE(m_screen.lookupcolor(t_text, t_color)) << kTsNamedColors[i].name;
    }
}
