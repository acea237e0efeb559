// String encodings: decoding and encoding checked against fixtures made by
// iconv (tests/data/encoding/generate.sh), and the rules of each encoding.

#include "unicode_support.h"

#include <fstream>
#include <iterator>

using namespace unicode_test;

namespace
{
// Binary mode keeps the bytes exactly as stored. If the file cannot be opened, the check records a
// failure and the function still returns, with an empty string, so later comparisons in the
// calling test fail as well.
std::string ReadFixture(const char *p_name)
{
    std::ifstream t_file(std::string(TS_TEST_DATA_DIR) + "/encoding/" + p_name, std::ios::binary);
    EXPECT_TRUE(t_file.good()) << p_name;
    return std::string(std::istreambuf_iterator<char>(t_file), std::istreambuf_iterator<char>());
}

// The returned reference belongs to the caller; the tests wrap it in TsAutoStringRef at once. A
// refused decode is recorded as a failure here, so tests that expect refusal call
// TsStringCreateWithBytes directly.
TsStringRef Decode(const std::string &p_bytes, TsStringEncoding p_encoding)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_bytes.data()), uindex_t(p_bytes.size()), p_encoding, false, t_string));
    return t_string;
}

// Failure comes back as the text "<failed>", which lets a test check a result or a refusal in one
// comparison. The copy uses the reported count, so the zero bytes of UTF-16 and UTF-32 survive,
// and the array is freed here once copied.
std::string Encode(TsStringRef p_string, TsStringEncoding p_encoding)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToBytes(p_string, p_encoding, false, t_bytes, t_count))
        return "<failed>";
    std::string t_result(reinterpret_cast<char *>(t_bytes), t_count);
    TsMemoryDeleteArray(t_bytes);
    return t_result;
}

// Taking int values allows 0xC3 or 0x00 inside braces without a narrowing error or a string
// literal's stop at the first zero.
std::string Bytes(std::initializer_list<int> p_bytes)
{
    std::string t_bytes;
    for (int b : p_bytes)
        t_bytes.push_back(char(b));
    return t_bytes;
}
} // namespace

// The UTF-8 decoding serves as the reference. Each row is checked both ways: its fixture must
// decode to the reference text, and the reference must encode to the fixture byte for byte.
TEST(StringEncoding, MatchesIconvFixtures)
{
    std::string t_utf8 = ReadFixture("unicode.utf8");
    TsAutoStringRef t_text(Decode(t_utf8, kTsStringEncodingUTF8));
    // The rows below are meant to encode from text that is not held in native form; a fixture with
    // nothing but native characters would stop here.
    EXPECT_FALSE(TsStringIsNative(t_text));
    // The unsuffixed UTF-16 and UTF-32 rows reuse the little-endian fixtures, so they must give
    // the same bytes as the LE forms, with no byte order mark added by one and not the other.
    struct Row
    {
        const char *fixture;
        TsStringEncoding encoding;
    } t_rows[] = {
        {"unicode.utf8", kTsStringEncodingUTF8},
        {"unicode.utf16le", kTsStringEncodingUTF16LE},
        {"unicode.utf16le", kTsStringEncodingUTF16},
        {"unicode.utf16be", kTsStringEncodingUTF16BE},
        {"unicode.utf32le", kTsStringEncodingUTF32LE},
        {"unicode.utf32le", kTsStringEncodingUTF32},
        {"unicode.utf32be", kTsStringEncodingUTF32BE},
    };
    for (const Row &t_row : t_rows)
    {
        std::string t_bytes = ReadFixture(t_row.fixture);
        TsAutoStringRef t_decoded(Decode(t_bytes, t_row.encoding));
        EXPECT_EQ(Text(t_decoded), Text(t_text)) << t_row.fixture;
        EXPECT_EQ(Encode(t_text, t_row.encoding), t_bytes) << t_row.fixture;
    }

    // MacRoman text decodes natively and re-encodes as iconv's UTF-8.
    std::string t_macroman = ReadFixture("native.macroman");
    TsAutoStringRef t_native(Decode(t_macroman, kTsStringEncodingNative));
    EXPECT_TRUE(TsStringIsNative(t_native));
    EXPECT_EQ(Encode(t_native, kTsStringEncodingUTF8), ReadFixture("native.utf8"));
    TsAutoStringRef t_from_utf8(Decode(ReadFixture("native.utf8"), kTsStringEncodingUTF8));
    // Decoding settles on native form when every character has one, whatever the source encoding
    // was. That lets the next line get the MacRoman bytes back without loss.
    EXPECT_TRUE(TsStringIsNative(t_from_utf8));
    EXPECT_EQ(Encode(t_from_utf8, kTsStringEncodingMacRoman), t_macroman);
}

TEST(StringEncoding, DecodingRules)
{
    for (TsStringEncoding t_encoding : {kTsStringEncodingASCII, kTsStringEncodingNative, kTsStringEncodingUTF8,
                                        kTsStringEncodingUTF16LE, kTsStringEncodingUTF32BE, kTsStringEncodingUTF32})
    {
        TsAutoStringRef t_empty(Decode("", t_encoding));
        // This compares references, not contents: empty input must yield the shared empty string
        // itself, in each of these encodings.
        EXPECT_EQ(t_empty.Get(), kTsEmptyString) << t_encoding;
    }

    // 0x41 0x00 is the unit for "A"; the third byte is half a unit and is dropped without failing
    // the call.
    TsAutoStringRef t_odd(Decode(Bytes({0x41, 0x00, 0x42}), kTsStringEncodingUTF16LE));
    EXPECT_EQ(Text(t_odd), u"A");
    EXPECT_TRUE(TsStringIsNative(t_odd));

    // The first four bytes are 0x0001F600. Less 0x10000 that is 0xF600, whose upper ten bits give
    // 0xD800 + 0x3D = 0xD83D and lower ten 0xDC00 + 0x200 = 0xDE00. The last two bytes are an
    // incomplete unit and are dropped.
    TsAutoStringRef t_emoji(Decode(Bytes({0x00, 0x01, 0xF6, 0x00, 0x00, 0x00}), kTsStringEncodingUTF32BE));
    EXPECT_EQ(Text(t_emoji), u"\xD83D\xDE00");

    // Malformed bytes vanish and no replacement character takes their place: 0x80 is a
    // continuation byte with no lead, and 0xE2 0x82 is a three-byte sequence cut short. The valid
    // pair 0xC3 0xA9 between them still gives U+00E9.
    TsAutoStringRef t_bad_utf8(Decode(Bytes({0x41, 0x80, 0xC3, 0xA9, 0xE2, 0x82}), kTsStringEncodingUTF8));
    EXPECT_EQ(Text(t_bad_utf8), u"A\u00E9");

    TsStringRef t_string;
    const uint8_t t_byte[] = {'x'};
    // These encodings are refused as such, since "x" itself would be valid in either. The names
    // table checked further down lists "cp1252" all the same, so a listed name does not promise a
    // working decoder.
    EXPECT_FALSE(TsStringCreateWithBytes(t_byte, 1, kTsStringEncodingWindows1252, false, t_string));
    EXPECT_FALSE(TsStringCreateWithBytes(t_byte, 1, kTsStringEncodingISO8859_1, false, t_string));
    EXPECT_FALSE(TsStringCreateWithBytes(t_byte, 1, TsStringEncoding(11), false, t_string));

    // The block form takes the caller's block.
    void *t_block;
    ASSERT_TRUE(TsMemoryAllocateCopy("hey", 3, t_block));
    // After success t_block must not be freed here, as that would free it twice; releasing the
    // string is the one cleanup left.
    ASSERT_TRUE(TsStringCreateWithBytesAndRelease(static_cast<uint8_t *>(t_block), 3, kTsStringEncodingNative, false, t_string));
    EXPECT_EQ(Text(t_string), u"hey");
    TsValueRelease(t_string);
    // The escape ends before "h", which is no hex digit, so the literal holds 0x00 0x68, a
    // big-endian "h". The length is passed explicitly because strlen would stop at the first byte
    // and give 0.
    ASSERT_TRUE(TsMemoryAllocateCopy("\x00h", 2, t_block));
    ASSERT_TRUE(TsStringCreateWithBytesAndRelease(static_cast<uint8_t *>(t_block), 2, kTsStringEncodingUTF16BE, false, t_string));
    EXPECT_EQ(Text(t_string), u"h");
    TsValueRelease(t_string);
}

// ASCII UTF-8 is made native directly; the result must be the string the
// decoding through UTF-16 gives, control characters and zero bytes included.
TEST(StringEncoding, AsciiUtf8DecodesAsItsCharacters)
{
    std::string t_all;
    for (int i = 0; i < 0x80; i++)
        t_all.push_back(char(i));
    // The last entry is built from a count and a character; std::string("\0") would be empty and
    // would not test a zero byte.
    for (const std::string &t_bytes : {t_all, std::string("Button 12"), std::string(1, '\0')})
    {
        TsAutoStringRef t_decoded(Decode(t_bytes, kTsStringEncodingUTF8));
        // Widening byte by byte is a correct decoding here because below 0x80 a byte equals its
        // code unit. The expected string is thus built without the UTF-8 decoder.
        std::u16string t_units(t_bytes.begin(), t_bytes.end());
        TsAutoStringRef t_expected;
        ASSERT_TRUE(TsStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_units.data()),
                                            uindex_t(t_units.size()), t_expected.Out()));
        EXPECT_TRUE(TsStringIsNative(t_decoded));
        EXPECT_EQ(TsStringGetLength(t_decoded), uindex_t(t_bytes.size()));
        EXPECT_TRUE(TsStringIsEqualTo(t_decoded, t_expected, kTsUnicodeCompareOptionExact));
    }
    // One byte above 0x7F anywhere takes the full decoder.
    TsAutoStringRef t_mixed(Decode(Bytes({'a', 'b', 0xC3, 0xA9}), kTsStringEncodingUTF8));
    EXPECT_EQ(Text(t_mixed), u"ab\u00E9");
    // Just the counted bytes matter: with length 2 the 0x80 is seen, with length 1 it is not. A
    // null pointer with a zero count passes as ASCII.
    const uint8_t t_high[] = {0x41, 0x80};
    EXPECT_FALSE(TsBytesAreASCII(t_high, 2));
    EXPECT_TRUE(TsBytesAreASCII(t_high, 1));
    EXPECT_TRUE(TsBytesAreASCII(nullptr, 0));
}

TEST(StringEncoding, EncodingRules)
{
    // Byte 0x8E is e-acute in MacRoman, U+00E9.
    TsAutoStringRef t_e(Native("\x8E"));
    // A character the target cannot hold becomes "?" and the call succeeds, whereas an unsupported
    // encoding fails the call, as the last two checks show.
    EXPECT_EQ(Encode(t_e, kTsStringEncodingASCII), "?");
    EXPECT_EQ(Encode(t_e, kTsStringEncodingUTF8), Bytes({0xC3, 0xA9}));
    EXPECT_EQ(Encode(t_e, kTsStringEncodingUTF16BE), Bytes({0x00, 0xE9}));
    EXPECT_EQ(Encode(t_e, kTsStringEncodingWindows1252), "<failed>");
    EXPECT_EQ(Encode(t_e, kTsStringEncodingISO8859_1), "<failed>");

    // The literal is split because "B" is a hex digit and would otherwise be read as part of the
    // \xDE00 escape.
    TsAutoStringRef t_wide(Units(u"A\xD83D\xDE00" u"B"));
    // Four units become three codepoints of four bytes each: the surrogate pair joins into
    // 0x1F600, stored as 00 F6 01 00.
    EXPECT_EQ(Encode(t_wide, kTsStringEncodingUTF32LE), Bytes({0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0x00, 0x42, 0, 0, 0}));
    EXPECT_EQ(Encode(t_wide, kTsStringEncodingNative), "A??B"); // one "?" per unit
    EXPECT_EQ(Encode(t_wide, kTsStringEncodingASCII), "A??B");

    // UTF-32 refuses a high surrogate followed by anything but a low one.
    TsAutoStringRef t_broken(Units(u"\xD83D" u"A"));
    EXPECT_EQ(Encode(t_broken, kTsStringEncodingUTF32), "<failed>");
    // Neither surrogate here is a high one with a wrong follower: 0xDE00 is a low one on its own
    // and 0xD83D ends the text. Both pass through as codepoints of the same value, giving three in
    // all.
    TsAutoStringRef t_lone(Units(u"A\xDE00\xD83D"));
    uint32_t *t_codepoints;
    uindex_t t_count;
    ASSERT_TRUE(TsStringConvertToUTF32(t_lone, t_codepoints, t_count));
    ASSERT_EQ(t_count, 3u);
    EXPECT_EQ(t_codepoints[1], 0xDE00u);
    EXPECT_EQ(t_codepoints[2], 0xD83Du);
    TsMemoryDeleteArray(t_codepoints);

    // Buffers: terminated forms and the text left as it was.
    char *t_utf8;
    ASSERT_TRUE(TsStringConvertToUTF8(t_wide, t_utf8, t_count));
    // One byte for "A", four for the emoji and one for "B". The count leaves out the terminator,
    // which sits at index 6.
    EXPECT_EQ(t_count, 6u);
    EXPECT_EQ(t_utf8[6], '\0');
    TsMemoryDeleteArray(t_utf8);
    unichar_t *t_units;
    // This form reports no count, so the zero unit after 0xE9 is how a caller finds the end.
    ASSERT_TRUE(TsStringConvertToWString(t_e, t_units));
    EXPECT_EQ(t_units[0], 0xE9);
    EXPECT_EQ(t_units[1], 0);
    TsMemoryDeleteArray(t_units);
    // Reading out units must not change how the text is stored, unlike the NFD copy in the next
    // test, which does.
    EXPECT_TRUE(TsStringIsNative(t_e));
    char *t_cstring;
    ASSERT_TRUE(TsStringConvertToCString(t_wide, t_cstring));
    // The conversion is lossy, but the loss stays in the returned buffer: t_wide is still held as
    // UTF-16 afterwards.
    EXPECT_STREQ(t_cstring, "A??B");
    TsMemoryDeleteArray(t_cstring);
    EXPECT_FALSE(TsStringIsNative(t_wide));

    // Data values carry the same bytes.
    TsDataRef t_data;
    ASSERT_TRUE(TsStringEncode(t_e, kTsStringEncodingUTF8, false, t_data));
    EXPECT_EQ(TsDataGetLength(t_data), 2u);
    TsStringRef t_back;
    ASSERT_TRUE(TsStringDecode(t_data, kTsStringEncodingUTF8, false, t_back));
    EXPECT_TRUE(TsStringIsEqualTo(t_back, t_e, kTsUnicodeCompareOptionExact));
    TsValueRelease(t_back);
    TsValueRelease(t_data);
}

TEST(StringEncoding, NormalisedCopies)
{
    TsAutoStringRef t_e(Native("\x8E"));
    // Each call below overwrites this reference with a new string, so the earlier one has to be
    // released first or it would leak.
    TsStringRef t_copy;
    ASSERT_TRUE(TsStringNormalizedCopyNFC(t_e, t_copy));
    EXPECT_TRUE(TsStringIsNative(t_copy));
    TsValueRelease(t_copy);
    ASSERT_TRUE(TsStringNormalizedCopyNFD(t_e, t_copy));
    // U+0301 has no native form, so the decomposed copy cannot be native although its source was.
    EXPECT_EQ(Text(t_copy), u"e\u0301");
    EXPECT_FALSE(TsStringIsNative(t_copy));
    EXPECT_FALSE(TsStringIsNative(t_e)); // the source is now stored as UTF-16
    TsValueRelease(t_copy);

    // The text mixes two kinds of equivalence: e plus U+0301 is canonical, while the ligature
    // U+FB01 splits into "fi" under the compatibility forms NFKC and NFKD. NFC therefore leaves
    // the ligature whole.
    TsAutoStringRef t_decomposed(Units(u"e\u0301\uFB01"));
    ASSERT_TRUE(TsStringNormalizedCopyNFC(t_decomposed, t_copy));
    EXPECT_EQ(Text(t_copy), u"\u00E9\uFB01");
    EXPECT_TRUE(TsStringIsNative(t_copy)); // both have native forms
    TsValueRelease(t_copy);
    ASSERT_TRUE(TsStringNormalizedCopyNFKC(t_decomposed, t_copy));
    EXPECT_EQ(Text(t_copy), u"\u00E9fi");
    TsValueRelease(t_copy);
    ASSERT_TRUE(TsStringNormalizedCopyNFKD(t_decomposed, t_copy));
    EXPECT_EQ(Text(t_copy), u"e\u0301fi");
    TsValueRelease(t_copy);

    char_t *t_native;
    uindex_t t_count;
    ASSERT_TRUE(TsStringNormalizeAndConvertToNative(t_decomposed, t_native, t_count));
    // Composing comes before the conversion: e and U+0301 join into 0x8E, and 0xDE is the fi
    // ligature. Converted one by one, the accent would have had no native byte.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_native), t_count), "\x8E\xDE");
    TsMemoryDeleteArray(t_native);

    int t_names = 0;
    // The table ends with a row whose name is null. The checks below also fix its size and two
    // positions, so inserting or moving a row has to be matched here.
    for (const TsStringEncodingName *t_row = TsStringEncodingNames; t_row->name != nullptr; t_row++)
        t_names++;
    EXPECT_EQ(t_names, 12);
    EXPECT_STREQ(TsStringEncodingNames[11].name, "cp1252");
    EXPECT_EQ(TsStringEncodingNames[4].encoding, kTsStringEncodingUTF16);
}
