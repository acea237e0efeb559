// Tests of the character converters: UTF-16 to and from native bytes, and
// UTF-16 to and from UTF-8 on good, malformed and cut-off input, with the
// measure-then-convert buffer rule.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Measures first with a null buffer, then converts into exactly that many bytes; equal counts show
// that both passes agree. An empty text gives an empty vector, whose data() may be null, so the
// second call then simply measures 0 again.
std::vector<uint8_t> ToUTF8(const std::u16string &p_text)
{
    uindex_t t_size = TsUnicodeCharsMapToUTF8(p_text.data(), uindex_t(p_text.size()), nullptr, 0);
    std::vector<uint8_t> t_bytes(t_size);
    uindex_t t_written = TsUnicodeCharsMapToUTF8(p_text.data(), uindex_t(p_text.size()),
                                                 reinterpret_cast<char *>(t_bytes.data()), t_size);
    EXPECT_EQ(t_written, t_size);
    return t_bytes;
}

// The same two passes in the other direction. Sizes here are UTF-16 units, not bytes: F0 9F 98 80
// is four bytes but measures as 2, the two halves of a surrogate pair.
std::u16string FromUTF8(const std::vector<uint8_t> &p_bytes)
{
    const char *t_utf8 = reinterpret_cast<const char *>(p_bytes.data());
    uindex_t t_size = TsUnicodeCharsMapFromUTF8(t_utf8, uindex_t(p_bytes.size()), nullptr, 0);
    std::u16string t_text(t_size, u'\0');
    uindex_t t_written = TsUnicodeCharsMapFromUTF8(t_utf8, uindex_t(p_bytes.size()), t_text.data(), t_size);
    EXPECT_EQ(t_written, t_size);
    return t_text;
}

// Mixed text written twice, so that the compiler's own conversion of the
// source is the independent reference: ASCII, Latin-1, Greek, CJK, a
// combining mark, a supplementary-plane emoji and a musical symbol.
const char16_t kMixedUTF16[] = u"Caf\u00e9 \u03a9\u03bc \u4e2d\u6587 e\u0301 \U0001F600 \U0001D11E \u20ac\uFFFD end";
// Must spell the same text as the array above. Neither may hold an embedded zero, since the tests
// take the lengths from strlen and from the std::u16string constructor, which both stop at the
// first one.
const char kMixedUTF8[] = u8"Caf\u00e9 \u03a9\u03bc \u4e2d\u6587 e\u0301 \U0001F600 \U0001D11E \u20ac\uFFFD end";

} // namespace

// The expected bytes here are those of the Mac Roman character set, so 0x00E9 becomes 0x8E and the
// euro sign 0x20AC becomes 0xDB.
TEST(UnicodeCharsNative, MapToNative)
{
    char_t t_byte = 0;
    ASSERT_TRUE(TsUnicodeCharMapToNative(0x00E9, t_byte));
    EXPECT_EQ(t_byte, 0x8E);
    ASSERT_TRUE(TsUnicodeCharMapToNative(u'A', t_byte));
    EXPECT_EQ(t_byte, 'A');
    // A CJK character has no native byte, and neither has either half of a surrogate pair taken
    // alone, so the strict mapping reports failure.
    EXPECT_FALSE(TsUnicodeCharMapToNative(0x4E00, t_byte));
    EXPECT_FALSE(TsUnicodeCharMapToNative(0xD83D, t_byte));
    EXPECT_FALSE(TsUnicodeCharMapToNative(0xDE00, t_byte));
    EXPECT_EQ(TsUnicodeCharMapToNativeLossy(0x4E00), '?');
    EXPECT_EQ(TsUnicodeCharMapToNativeLossy(0x20AC), 0xDB);

    const unichar_t t_text[] = {u'A', 0x4E00, u'B'};
    char_t t_native[3] = {};
    // A start value that no call here should produce, so a count left unwritten shows up.
    uindex_t t_count = 99;
    // False means that at least one unit was replaced, not that the conversion stopped: the unit
    // after the unmappable one is still converted and the count covers all three.
    EXPECT_FALSE(TsUnicodeCharsMapToNative(t_text, 3, t_native, t_count, '?'));
    EXPECT_EQ(t_count, 3u);
    EXPECT_EQ(memcmp(t_native, "A?B", 3), 0);

    const unichar_t t_mappable[] = {u'x', 0x00C4, 0xF8FF};
    EXPECT_TRUE(TsUnicodeCharsMapToNative(t_mappable, 3, t_native, t_count, '?'));
    const char_t t_expected[] = {'x', 0x80, 0xF0};
    EXPECT_EQ(memcmp(t_native, t_expected, 3), 0);

    // No units means nothing was replaced, hence true, even with a null source. The count must be
    // set to 0 and not keep the 3 of the call before.
    EXPECT_TRUE(TsUnicodeCharsMapToNative(nullptr, 0, t_native, t_count, '?'));
    EXPECT_EQ(t_count, 0u);
}

// Holds the bulk conversion against the single-character one, then maps all units back. Equal
// bytes at the end also prove that no two bytes share a unit, since such a unit could return only
// one of them.
TEST(UnicodeCharsNative, EveryByteRoundTrips)
{
    char_t t_all[256];
    for (unsigned b = 0; b < 256; b++)
        t_all[b] = char_t(b);
    unichar_t t_units[256];
    TsUnicodeCharsMapFromNative(t_all, 256, t_units);
    for (unsigned b = 0; b < 256; b++)
        EXPECT_EQ(t_units[b], TsUnicodeCharMapFromNative(char_t(b)));
    char_t t_back[256];
    uindex_t t_count = 0;
    EXPECT_TRUE(TsUnicodeCharsMapToNative(t_units, 256, t_back, t_count, '?'));
    EXPECT_EQ(memcmp(t_all, t_back, 256), 0);
}

TEST(UnicodeCharsUTF8, EncodesTheDocumentedForms)
{
    struct Case
    {
        std::u16string text;
        std::vector<uint8_t> utf8;
    };
    // Each row is checked in both directions, so the bytes must be the one encoding the converter
    // produces. For 0x20AC the top four bits give E0 + 2 = E2, the middle six give 80 + 02 = 82
    // and the low six give 80 + 2C = AC.
    const Case t_cases[] = {
        {u"", {}},
        {{0x0041, 0x00E9, 0x20AC, 0xD83D, 0xDE00},
         {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
        // Lone surrogates are encoded as their own values.
        {{0xDE00}, {0xED, 0xB8, 0x80}},
        {{0xD83D}, {0xED, 0xA0, 0xBD}},
        {{0xD83D, u'x'}, {0xED, 0xA0, 0xBD, 0x78}},
        // A low surrogate before a high one is two lone units.
        {{0xDE00, 0xD83D}, {0xED, 0xB8, 0x80, 0xED, 0xA0, 0xBD}},
        {{0x0000, 0x007F, 0x0080, 0x07FF, 0x0800, 0xFFFF},
         {0x00, 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
        {{0xDBFF, 0xDFFF}, {0xF4, 0x8F, 0xBF, 0xBF}},
    };
    for (const Case &c : t_cases)
    {
        // The byte count labels a failure. Both rows with a single lone surrogate show as 3.
        SCOPED_TRACE(c.utf8.size());
        EXPECT_EQ(ToUTF8(c.text), c.utf8);
        EXPECT_EQ(FromUTF8(c.utf8), c.text);
    }
}

// A round trip alone would miss mistakes that cancel out; here each direction is held against
// bytes that the converters had no part in.
TEST(UnicodeCharsUTF8, MatchesCompilerConversionOfMixedText)
{
    std::u16string t_text(kMixedUTF16);
    std::vector<uint8_t> t_expected(kMixedUTF8, kMixedUTF8 + strlen(kMixedUTF8));
    EXPECT_EQ(ToUTF8(t_text), t_expected);
    EXPECT_EQ(FromUTF8(t_expected), t_text);
}

TEST(UnicodeCharsUTF8, EveryUnitAndCodepointRoundTrips)
{
    // Each single unit, lone surrogates included, survives the round trip.
    for (uint32_t u = 0; u <= 0xFFFF; u++)
    {
        // The loop counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and
        // never end; only this copy is narrowed.
        unichar_t t_unit = unichar_t(u);
        char t_bytes[4];
        uindex_t t_length = TsUnicodeCharsMapToUTF8(&t_unit, 1, t_bytes, 4);
        ASSERT_EQ(t_length, u < 0x80 ? 1u : u < 0x800 ? 2u : 3u) << u;
        unichar_t t_back = 0;
        ASSERT_EQ(TsUnicodeCharsMapFromUTF8(t_bytes, t_length, &t_back, 1), 1u) << u;
        ASSERT_EQ(t_back, t_unit) << u;
    }
    // Each supplementary codepoint is four bytes and comes back as its pair.
    for (uint32_t c = 0x10000; c <= 0x10FFFF; c++)
    {
        // Takes off 0x10000 and splits the remaining 20 bits in half. For 0x1F600 the rest is
        // 0xF600: its upper ten bits are 0x3D, giving D83D, and its lower ten are 0x200, giving
        // DE00.
        unichar_t t_pair[2] = {unichar_t(((c - 0x10000) >> 10) + 0xD800), unichar_t(((c - 0x10000) & 0x3FF) + 0xDC00)};
        char t_bytes[4];
        // ASSERT ends the test at the first wrong codepoint; an EXPECT could report over a million
        // failures from this loop.
        ASSERT_EQ(TsUnicodeCharsMapToUTF8(t_pair, 2, t_bytes, 4), 4u) << c;
        unichar_t t_back[2] = {};
        ASSERT_EQ(TsUnicodeCharsMapFromUTF8(t_bytes, 4, t_back, 2), 2u) << c;
        ASSERT_EQ(t_back[0], t_pair[0]) << c;
        ASSERT_EQ(t_back[1], t_pair[1]) << c;
    }
}

TEST(UnicodeCharsUTF8, DecodesMalformedInput)
{
    struct Case
    {
        const char *what;
        std::vector<uint8_t> utf8;
        std::u16string text;
    };
    // Broken sequences leave no output: a stray continuation byte is dropped, and so is a lead
    // with too few continuations, while the byte that broke it is read again as a new start. In E2
    // 82 C3 A9 the first two bytes vanish and C3 A9 still gives 0x00E9. Only a complete four-byte
    // form above 0x10FFFF yields the replacement character: F4 90 80 80 works out as 0x110000 and
    // becomes 0xFFFD.
    const Case t_cases[] = {
        {"stray continuation, cut-off three-byte form", {0x41, 0x80, 0xC3, 0xA9, 0xE2, 0x82}, {0x0041, 0x00E9}},
        {"lead byte alone at the end", {0x61, 0xC3}, {0x0061}},
        {"wrong continuation: lead skipped, the rest read again", {0xC3, 0x41, 0x42}, {0x0041, 0x0042}},
        {"three-byte lead broken by a new lead", {0xE2, 0x82, 0xC3, 0xA9}, {0x00E9}},
        {"bytes F8 to FF", {0xF8, 0x41, 0xFC, 0xFE, 0xFF, 0x42}, {0x0041, 0x0042}},
        {"overlong forms are kept", {0xC0, 0x80, 0xC1, 0xBF, 0xE0, 0x80, 0xAF}, {0x0000, 0x007F, 0x002F}},
        {"encoded surrogates are kept", {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, {0xD83D, 0xDE00}},
        {"beyond the last codepoint", {0xF4, 0x90, 0x80, 0x80, 0x41, 0xF7, 0xBF, 0xBF, 0xBF}, {0xFFFD, 0x0041, 0xFFFD}},
        {"cut-off four-byte form", {0xF0, 0x9F, 0x98}, {}},
        {"only continuation bytes", {0x80, 0xBF, 0x9F}, {}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FromUTF8(c.utf8), c.text);
    }
}

TEST(UnicodeCharsUTF8, ToUTF8StopsBeforeACharacterThatDoesNotFit)
{
    std::u16string t_text(kMixedUTF16);
    uindex_t t_full = TsUnicodeCharsMapToUTF8(t_text.data(), uindex_t(t_text.size()), nullptr, 0);
    ASSERT_EQ(t_full, strlen(kMixedUTF8));

    // The character boundaries of the expected bytes.
    std::vector<uindex_t> t_boundaries = {0};
    for (uindex_t i = 1; i <= t_full; i++)
        if (i == t_full || (uint8_t(kMixedUTF8[i]) & 0xC0) != 0x80)
            t_boundaries.push_back(i);

    for (uindex_t t_size = 1; t_size <= t_full; t_size++)
    {
        // Eight spare bytes follow the size passed in. The filler 0x55 does not occur in the text,
        // so a stray character byte cannot pass for it.
        std::vector<char> t_buffer(t_size + 8, '\x55');
        uindex_t t_written = TsUnicodeCharsMapToUTF8(t_text.data(), uindex_t(t_text.size()), t_buffer.data(), t_size);
        uindex_t t_expected = 0;
        // Picks the last boundary that fits. At size 4 that is 3, because e-acute takes bytes 3
        // and 4 and only the first of them has room.
        for (uindex_t b : t_boundaries)
            if (b <= t_size)
                t_expected = b;
        ASSERT_EQ(t_written, t_expected) << t_size;
        EXPECT_EQ(memcmp(t_buffer.data(), kMixedUTF8, t_written), 0) << t_size;
        // Starts at the written count, not at the size, so the unused room must also stay
        // untouched: no half character and no terminator.
        for (size_t i = t_written; i < t_buffer.size(); i++)
            ASSERT_EQ(t_buffer[i], '\x55') << "written past the end at size " << t_size;
    }

    // A surrogate pair is never split: with room for 3 of its 4 bytes the
    // pair is left out entirely.
    const unichar_t t_pair[] = {u'a', 0xD83D, 0xDE00};
    char t_small[4] = {};
    EXPECT_EQ(TsUnicodeCharsMapToUTF8(t_pair, 3, t_small, 4), 1u);
    // Measuring is not limited by the size of 0: one byte for the letter and four for the pair.
    EXPECT_EQ(TsUnicodeCharsMapToUTF8(t_pair, 3, nullptr, 0), 5u);
}

TEST(UnicodeCharsUTF8, FromUTF8StopsBeforeACharacterThatDoesNotFit)
{
    uindex_t t_count = uindex_t(strlen(kMixedUTF8));
    std::u16string t_expected(kMixedUTF16);
    uindex_t t_full = TsUnicodeCharsMapFromUTF8(kMixedUTF8, t_count, nullptr, 0);
    ASSERT_EQ(t_full, t_expected.size());

    for (uindex_t t_size = 1; t_size <= t_full; t_size++)
    {
        std::vector<unichar_t> t_buffer(t_size + 4, 0x5555);
        uindex_t t_written = TsUnicodeCharsMapFromUTF8(kMixedUTF8, t_count, t_buffer.data(), t_size);
        // Short by one only where the size would split a surrogate pair.
        uindex_t t_wanted = t_size;
        // When the last unit with room is a high surrogate, its low half falls outside and the
        // pair is left out. The first emoji sits at units 14 and 15, so size 15 yields 14.
        if (t_expected[t_size - 1] >= 0xD800 && t_expected[t_size - 1] <= 0xDBFF)
            t_wanted = t_size - 1;
        ASSERT_EQ(t_written, t_wanted) << t_size;
        EXPECT_EQ(std::u16string(t_buffer.data(), t_written), t_expected.substr(0, t_written));
        for (size_t i = t_written; i < t_buffer.size(); i++)
            ASSERT_EQ(t_buffer[i], 0x5555) << "written past the end at size " << t_size;
    }

    // Malformed bytes measure as they convert.
    const char t_bad[] = "\x41\x80\xC3\xA9\xE2\x82";
    // 41 gives one unit, 80 is dropped, C3 A9 gives one more and the cut-off E2 82 gives none. The
    // count of 6 leaves out the terminator of the literal.
    EXPECT_EQ(TsUnicodeCharsMapFromUTF8(t_bad, 6, nullptr, 0), 2u);
    unichar_t t_two[2];
    EXPECT_EQ(TsUnicodeCharsMapFromUTF8(t_bad, 6, t_two, 2), 2u);
}
