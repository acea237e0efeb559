// UTF-8 buffer conversions and line-ending conversion.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the conversions between UTF-8 and UTF-16 buffers and those between line endings. The
// buffer functions count both sides in bytes, so unit counts are doubled or halved around them. A
// null buffer of size 0 asks for the needed size, and a second call then writes. Decode follows
// these two steps and expects both to give the same count, while Convert takes text through a
// string value in either direction and releases both strings.
std::vector<unichar_t> Decode(const std::string &p_utf8)
{
    uindex_t t_needed = UTF8ToUnicode(p_utf8.data(), uindex_t(p_utf8.size()), nullptr, 0);
    std::vector<unichar_t> t_units(t_needed / 2);
    uindex_t t_written = UTF8ToUnicode(p_utf8.data(), uindex_t(p_utf8.size()), t_units.data(), t_needed == 0 ? 0 : t_needed);
    EXPECT_EQ(t_needed, t_written);
    return t_units;
}

std::u16string Convert(const std::u16string &p_text, bool p_to_internal)
{
    TsStringRef t_string, t_result;
    EXPECT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(p_text.data()), uindex_t(p_text.size()), t_string));
    bool t_done = p_to_internal ? TsStringConvertLineEndingsToWendrake(t_string, t_result)
                                : TsStringConvertLineEndingsFromWendrake(t_string, t_result);
    EXPECT_TRUE(t_done);
    std::u16string t_text(TsStringGetLength(t_result), u'\0');
    // For empty text this points at the string's own terminator, which is valid, and nothing is
    // copied.
    TsStringGetChars(t_result, TsRangeMake(0, uindex_t(t_text.size())), reinterpret_cast<unichar_t *>(&t_text[0]));
    EXPECT_FALSE(TsStringIsMutable(t_result));
    TsValueRelease(t_string);
    TsValueRelease(t_result);
    return t_text;
}
} // namespace

TEST(Utf8, DecodingSkipsMalformedBytes)
{
    struct Case
    {
        std::string utf8;
        std::vector<unichar_t> units;
    };
    // A bad byte is dropped alone and decoding resumes at the next one: in C3 41 the lead byte
    // goes and 41 still gives A. The row with a NUL passes its length, since a plain literal would
    // end at the NUL. C0 AF carries the bits of 0x2F and gives a slash.
    const Case kCases[] = {
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\x80", {}},
        {"\xC3\x41", {0x0041}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xE2\x82", {}},                 // cut short
        {"\xFF\xC3\xA9", {0x00E9}},       // invalid lead byte
        {"\xC0\xAF", {0x002F}},           // overlong forms are taken as they are
        {"\xED\xA0\x80", {0xD800}},       // so are surrogates
        {"\xF7\xBF\xBF\xBF", {0xFFFD}},   // beyond the last codepoint
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_case.units, Decode(t_case.utf8)) << t_case.utf8;
}

TEST(Utf8, DecodingStopsAtTheBufferEnd)
{
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    const std::string kText = "a\xF0\x9F\x98\x80" "b";
    unichar_t t_units[4] = {};
    // Four units, one for each letter and two for the pair, make 8 bytes.
    EXPECT_EQ(8u, UTF8ToUnicode(kText.data(), uindex_t(kText.size()), nullptr, 0));
    // Room for 'a' and one unit: the pair does not fit, so only 'a'.
    EXPECT_EQ(2u, UTF8ToUnicode(kText.data(), uindex_t(kText.size()), t_units, 4));
    EXPECT_EQ('a', t_units[0]);
    // The array began as zeros, so this shows that no half of the pair was left behind. The b
    // after it would have fitted, but writing ends at the first character that does not.
    EXPECT_EQ(0, t_units[1]);
    // A buffer too small for one unit gets nothing; it is not a measure.
    EXPECT_EQ(0u, UTF8ToUnicode(kText.data(), uindex_t(kText.size()), t_units, 1));
}

TEST(Utf8, EncodingPairsAndLoneSurrogates)
{
    const unichar_t kPair[] = {0xD83D, 0xDE00};
    const unichar_t kLone[] = {0xD800};
    EXPECT_EQ(4u, UnicodeToUTF8(kPair, 4, nullptr, 0));
    EXPECT_EQ(3u, UnicodeToUTF8(kLone, 2, nullptr, 0));

    const unichar_t kMixed[] = {'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 0xDC00};
    // The text takes 1, 2, 3, 4 and 3 bytes, 13 in all, so it fits here. With room for 9 the first
    // three take 6, and the pair's 4 would pass the end.
    char t_utf8[16];
    uindex_t t_length = UnicodeToUTF8(kMixed, sizeof(kMixed), t_utf8, sizeof(t_utf8));
    EXPECT_EQ(std::string("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xB0\x80"), std::string(t_utf8, t_length));
    // A code point that does not fit stops the writing.
    EXPECT_EQ(6u, UnicodeToUTF8(kMixed, sizeof(kMixed), t_utf8, 9));
    // A pair cut by the size is two lone surrogates.
    EXPECT_EQ(3u, UnicodeToUTF8(kPair, 2, nullptr, 0));
}

TEST(Utf8, RoundTripOfEveryCodepointClass)
{
    std::vector<unichar_t> t_units;
    // The step of 37 keeps the run short and still reaches codepoints of one, two, three and four
    // UTF-8 bytes.
    for (codepoint_t c = 1; c < 0x110000; c += 37)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c > 0xFFFF)
        {
            t_units.push_back(unichar_t(0xD800 + ((c - 0x10000) >> 10)));
            // The subtraction can be left out here because 0x10000 has no bits among the low ten.
            t_units.push_back(unichar_t(0xDC00 + (c & 0x3FF)));
        }
        else
            t_units.push_back(unichar_t(c));
    }
    uindex_t t_bytes = uindex_t(t_units.size() * 2);
    // The first call measures and the string gets exactly that size. No terminator is needed, as
    // lengths are passed throughout.
    std::string t_utf8(UnicodeToUTF8(t_units.data(), t_bytes, nullptr, 0), '\0');
    UnicodeToUTF8(t_units.data(), t_bytes, &t_utf8[0], uindex_t(t_utf8.size()));
    EXPECT_EQ(t_units, Decode(t_utf8));
}

TEST(LineEndings, PlatformEndingsBecomeLineFeeds)
{
    struct Case
    {
        std::u16string text, internal;
    };
    // A carriage return and a line feed in either order make one ending, while two of the same
    // kind make two. In a\r\r\nb the first return stands alone and the second joins the line feed,
    // which gives two. The paragraph separator becomes a line feed, the line separator a vertical
    // tab.
    const Case kCases[] = {
        {u"a\r\nb", u"a\nb"},
        {u"a\n\rb", u"a\nb"},
        {u"a\r\rb", u"a\n\nb"},
        {u"a\u2029b", u"a\nb"},
        {u"a\u2028b", u"a\vb"},
        {u"\r\n\r\n", u"\n\n"},
        {u"a\r\r\nb", u"a\n\nb"},
        {u"a\n\nb", u"a\n\nb"},
        {u"", u""},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_case.internal, Convert(t_case.text, true));
}

TEST(LineEndings, ToPlatformAndBack)
{
    EXPECT_EQ(u"a\rb\r", Convert(u"a\nb\n", false));
    EXPECT_EQ(u"a\nb\n", Convert(Convert(u"a\nb\n", false), true));
    // The kind of ending is not remembered: the pair becomes a line feed, then a lone carriage
    // return, then a line feed again.
    EXPECT_EQ(u"x\ny", Convert(Convert(Convert(u"x\r\ny", true), false), true));
    EXPECT_EQ(u"\u00e9\r\u2022", Convert(u"\u00e9\n\u2022", false));
}
