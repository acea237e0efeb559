// The stack-file primitives over memory handles: big-endian layout of
// integers and colours, host-order reals, the compact length at its
// boundaries, legacy string prefixes and their saturation, the string and
// name forms of each file version, line reads, truncated input, the
// character translation tables and the encoding mapping.

#include "support.h"

#include "objects/stack_file_io.h"

#include <cstring>
#include <functional>

using namespace objects_test;

namespace
{

// Pins down the bytes that the stack-file writers produce and what the readers make of them. A
// typical test writes a value to a Writer handle, compares Written with a literal byte list, then
// gives those bytes to a Reader and checks value, status and position; many repeat the read on
// shortened input. WriteForVersion and ReadForVersion pick the string form for a file version. Two
// later tests compare different routes to the same answer instead of literals. Tstranslatechars is
// global, so each test that sets it puts it back to 0.
class StackFileIoTest : public ObjectsTest
{
};

TEST_F(StackFileIoTest, IntegersAreBigEndian)
{
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(IO_write_uint4(1, t_out), IO_NORMAL);
    EXPECT_EQ(IO_write_uint4(0x12345678, t_out), IO_NORMAL);
    // The single byte follows the two four-byte integers directly: the list below has nine bytes,
    // with no padding between fields.
    EXPECT_EQ(IO_write_uint1(0xAB, t_out), IO_NORMAL);
    EXPECT_EQ(Written(t_out), (Bytes{0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78, 0xAB}));

    TsSystemFileHandle *t_in = Reader({0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF});
    uint32_t t_value = 0;
    EXPECT_EQ(IO_read_uint4(t_value, t_in), IO_NORMAL);
    EXPECT_EQ(t_value, 0x12345678u);
    // Two bytes left: a short read is an error, not the end of the file.
    EXPECT_EQ(IO_read_uint4(t_value, t_in), IO_ERROR);
}

TEST_F(StackFileIoTest, WritesLegacyStrings)
{
    const std::string t_long(300, 'x');
    struct Case
    {
        const char *what;
        std::string text;
        uint8_t size;
        bool terminator;
        Bytes expected_head; // the first bytes written
        size_t expected_size;
    };
    // The prefix counts the terminator where there is one, so "abc" gives 4 with it and 3 without.
    // Empty text is a zero prefix alone, with no terminator after it. For 300 bytes a 1-byte
    // prefix stops at 255, which leaves 254 bytes of text and the terminator, or 255 bytes of text
    // without one. A 2-byte prefix holds the full 301, which is 0x012D.
    const Case t_cases[] = {
        {"abc, 2-byte prefix", "abc", 2, true, {0x00, 0x04, 'a', 'b', 'c', 0x00}, 6},
        {"abc, no terminator", "abc", 1, false, {0x03, 'a', 'b', 'c'}, 4},
        {"abc, 4-byte prefix", "abc", 4, true, {0, 0, 0, 4, 'a', 'b', 'c', 0}, 8},
        {"empty", "", 1, true, {0x00}, 1},
        {"300 bytes saturate a 1-byte prefix", t_long, 1, true, {0xFF, 'x'}, 1 + 254 + 1},
        {"300 bytes, no terminator", t_long, 1, false, {0xFF, 'x'}, 1 + 255},
        {"300 bytes, 2-byte prefix", t_long, 2, true, {0x01, 0x2D, 'x'}, 2 + 300 + 1},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TsSystemFileHandle *t_out = Writer();
        TsString t_text(t_case.text.data(), uint32_t(t_case.text.size()));
        EXPECT_EQ(IO_write_string_legacy_full(t_text, t_case.size, t_case.terminator, t_out), IO_NORMAL);
        Bytes t_written = Written(t_out);
        ASSERT_EQ(t_written.size(), t_case.expected_size);
        // Only the head is compared byte by byte. The size check above and the last byte below
        // cover the rest, which spares the table 300-byte literals.
        EXPECT_EQ(Bytes(t_written.begin(), t_written.begin() + t_case.expected_head.size()), t_case.expected_head);
        // For the empty case the last byte is the prefix itself, which is zero as well.
        if (t_case.terminator)
        {
            EXPECT_EQ(t_written.back(), 0);
        }
    }
}

TEST_F(StackFileIoTest, OtherPrefixWidthsWriteNothingAndFail)
{
    // One handle serves both calls, so the emptiness check covers them together: neither a prefix
    // nor any text may go out before the width is refused.
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(IO_write_string_legacy_full(TsString("abc"), 3, true, t_out), IO_ERROR);
    EXPECT_EQ(IO_write_cstring_legacy("abc", 0, t_out), IO_ERROR);
    EXPECT_TRUE(Written(t_out).empty());
}

TEST_F(StackFileIoTest, CStringsCountNullAsEmpty)
{
    TsSystemFileHandle *t_out = Writer();
    // A null pointer leaves the same two zero bytes as empty text in a 2-byte form, again without
    // a terminator. "hi" then counts 3, its two characters and the zero.
    EXPECT_EQ(IO_write_cstring_legacy(nullptr, 2, t_out), IO_NORMAL);
    EXPECT_EQ(IO_write_cstring_legacy("hi", 1, t_out), IO_NORMAL);
    EXPECT_EQ(Written(t_out), (Bytes{0x00, 0x00, 0x03, 'h', 'i', 0x00}));
}

TEST_F(StackFileIoTest, ReadsLegacyStrings)
{
    TsSystemFileHandle *t_in = Reader({0x00, 0x04, 'a', 'b', 'c', 0x00, // "abc" with terminator
                                       0x00,                             // empty, 1-byte prefix
                                       0x02, 'd', 'e'});                 // "de" without terminator
    char *t_chars = nullptr;
    uint32_t t_length = 99;
    // The prefix says 4, but the length handed out is 3: the terminator is consumed from the file
    // and left out of the count. The buffer belongs to the caller, who deallocates it.
    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, 2, true, false, t_in), IO_NORMAL);
    ASSERT_NE(t_chars, nullptr);
    EXPECT_EQ(t_length, 3u);
    EXPECT_EQ(std::string(t_chars, t_length), "abc");
    TsMemoryDeallocate(t_chars);

    // t_length is still 3 from the string before, so the checks show that an empty string resets
    // both outputs. No buffer comes back, so there is nothing to deallocate.
    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, 1, true, false, t_in), IO_NORMAL);
    EXPECT_EQ(t_chars, nullptr);
    EXPECT_EQ(t_length, 0u);

    // Without a terminator the prefix is the text length as it stands: 2 for "de". Passing true
    // here would take the last character for the terminator.
    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, 1, false, false, t_in), IO_NORMAL);
    EXPECT_EQ(std::string(t_chars, t_length), "de");
    TsMemoryDeallocate(t_chars);
    EXPECT_TRUE(TsS_eof(t_in));
}

TEST_F(StackFileIoTest, TruncatedLegacyStringsFail)
{
    struct Case
    {
        const char *what;
        Bytes bytes;
        uint8_t size;
    };
    // Each case stops in a different place: inside the prefix, inside the text, and just before
    // the terminator. The last one claims 0xFFFFFFFF bytes with two present, so the failure must
    // not depend on a buffer of the claimed size.
    const Case t_cases[] = {
        {"prefix cut short", {0x00}, 2},
        {"text cut short", {0x05, 'a', 'b'}, 1},
        {"terminator missing", {0x00, 0x04, 'a', 'b', 'c'}, 2},
        // A prefix far beyond the data must not be taken at its word.
        {"huge 4-byte prefix", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, 4},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Both outputs start with values that no read would leave behind. A failed read must still
        // set them to null and 0, or a caller that cleans up after an error would deallocate a
        // stray pointer.
        char *t_chars = reinterpret_cast<char *>(1);
        uint32_t t_length = 99;
        EXPECT_EQ(IO_read_string_legacy_full(t_chars, t_length, t_case.size, true, false, Reader(t_case.bytes)), IO_ERROR);
        EXPECT_EQ(t_chars, nullptr);
        EXPECT_EQ(t_length, 0u);
    }
}

TEST_F(StackFileIoTest, OtherPrefixWidthsReadNothing)
{
    TsSystemFileHandle *t_in = Reader({0x03, 'a', 'b', 0x00});
    char *t_chars = nullptr;
    uint32_t t_length = 7;
    // Reading and writing differ here: a width of 3 is an error for the writer, but the reader
    // reports success with an empty result. It consumes nothing, so the position stays at 0 and
    // whatever is read next starts at the same byte.
    EXPECT_EQ(IO_read_string_legacy_full(t_chars, t_length, 3, true, false, t_in), IO_NORMAL);
    EXPECT_EQ(t_chars, nullptr);
    EXPECT_EQ(t_length, 0u);
    EXPECT_EQ(TsS_tell(t_in), 0);
}

TEST_F(StackFileIoTest, TranslatesOnlyWhenAskedAndActive)
{
    // ISO 8859-1 e-acute (E9) is MacRoman 8E; the cp1252 Euro (80) goes to F0
    // by the table; ASCII stays.
    const Bytes t_bytes = {0x04, 0xE9, 'A', 0x80, 0x00};
    struct Case
    {
        bool translate;
        uint8_t active;
        Bytes expected;
    };
    // Both switches must be on for the bytes to change: the argument of the call and the global
    // Tstranslatechars. With either one off the three text bytes come back as stored. The prefix
    // of 4 counts them and the terminator, and the terminator is not part of the result.
    const Case t_cases[] = {
        {true, 1, {0x8E, 'A', 0xF0}},
        {true, 0, {0xE9, 'A', 0x80}},
        {false, 1, {0xE9, 'A', 0x80}},
    };
    for (const Case &t_case : t_cases)
    {
        // The label joins both switches in one number: 11, 10 and 1 for the three cases.
        SCOPED_TRACE(int(t_case.translate) * 10 + t_case.active);
        Tstranslatechars = t_case.active;
        char *t_chars = nullptr;
        uint32_t t_length = 0;
        ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, 1, true, t_case.translate, Reader(t_bytes)), IO_NORMAL);
        EXPECT_EQ(Bytes(t_chars, t_chars + t_length), t_case.expected);
        TsMemoryDeallocate(t_chars);
    }
    // The flag outlives the test. Left on, it would change what later native reads return.
    Tstranslatechars = 0;
}

TEST_F(StackFileIoTest, TranslationTableKeepsAsciiAndControls)
{
    // These two loops cover 0x20 to 0x7F and 0x00 to 0x0D. The codes from 0x0E to 0x1F are left
    // out, so this test makes no promise about them.
    for (int i = 0x20; i < 0x80; i++)
        EXPECT_EQ(Tsisotranslations[i], i);
    for (int i = 0; i < 0x0E; i++)
        EXPECT_EQ(Tsisotranslations[i], i);
    EXPECT_EQ(Tsisotranslations[0xFF], 0xD8); // y-diaeresis
    EXPECT_EQ(Tsisotranslations[0xC4], 0x80); // A-diaeresis
}

TEST_F(StackFileIoTest, FileEncodingsMapToStringEncodings)
{
    const struct
    {
        uint32_t file;
        TsStringEncoding string;
    } t_cases[] = {
        {0, kTsStringEncodingNative},     {1, kTsStringEncodingNative},    {2, kTsStringEncodingUTF8},
        {3, kTsStringEncodingUTF16},      {4, kTsStringEncodingUTF16LE},   {5, kTsStringEncodingUTF16BE},
        {6, kTsStringEncodingUTF32},      {7, kTsStringEncodingUTF32LE},   {8, kTsStringEncodingUTF32BE},
        {9, kTsStringEncodingNative},     {0xFFFFFFFF, kTsStringEncodingNative},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(TsS_file_to_string_encoding(t_case.file), t_case.string) << t_case.file;
}


TEST_F(StackFileIoTest, FixedWidthValuesRoundTrip)
{
    // The initialiser runs pixel, red, green, blue, flags, as the colour test further down shows.
    // Only the three components are stored, two bytes each, which makes the six bytes of the
    // "colour" case.
    TsColor t_color = {0, 0xFFFF, 0, 0x8000, 0};
    struct Case
    {
        const char *what;
        std::function<IO_stat(TsSystemFileHandle *)> write;
        std::function<IO_stat(TsSystemFileHandle *)> read_and_check; // IO_ERROR when the value differs
        Bytes expected;
    };
    // Turns a comparison into a status, so one IO_stat reports both a failed read and a wrong
    // value. The expression s ? s : t_same(...) in the cases relies on IO_NORMAL being zero: any
    // other status is returned before the value is looked at.
    auto t_same = [](bool p_same) { return p_same ? IO_NORMAL : IO_ERROR; };
    // Negative integers are stored in two's complement, high byte first: -0x12345678 is
    // 0xEDCBA988, written ED CB A9 88. The reals go the other way round: -2.0f has the bits
    // 0xC0000000 and is written 00 00 00 C0.
    const Case t_cases[] = {
        {"uint1", [](TsSystemFileHandle *h) { return IO_write_uint1(0xFE, h); },
         [&](TsSystemFileHandle *h) { uint8_t v = 0; IO_stat s = IO_read_uint1(v, h); return s ? s : t_same(v == 0xFE); },
         {0xFE}},
        {"int1", [](TsSystemFileHandle *h) { return IO_write_int1(-2, h); },
         [&](TsSystemFileHandle *h) { int8_t v = 0; IO_stat s = IO_read_int1(v, h); return s ? s : t_same(v == -2); },
         {0xFE}},
        {"uint2", [](TsSystemFileHandle *h) { return IO_write_uint2(0xBEEF, h); },
         [&](TsSystemFileHandle *h) { uint16_t v = 0; IO_stat s = IO_read_uint2(v, h); return s ? s : t_same(v == 0xBEEF); },
         {0xBE, 0xEF}},
        {"int2", [](TsSystemFileHandle *h) { return IO_write_int2(-2, h); },
         [&](TsSystemFileHandle *h) { int16_t v = 0; IO_stat s = IO_read_int2(v, h); return s ? s : t_same(v == -2); },
         {0xFF, 0xFE}},
        {"uint4", [](TsSystemFileHandle *h) { return IO_write_uint4(1, h); },
         [&](TsSystemFileHandle *h) { uint32_t v = 0; IO_stat s = IO_read_uint4(v, h); return s ? s : t_same(v == 1); },
         {0, 0, 0, 1}},
        {"int4", [](TsSystemFileHandle *h) { return IO_write_int4(-0x12345678, h); },
         [&](TsSystemFileHandle *h) { int32_t v = 0; IO_stat s = IO_read_int4(v, h); return s ? s : t_same(v == -0x12345678); },
         {0xED, 0xCB, 0xA9, 0x88}},
        // Reals keep the host's (little-endian) order.
        {"real8", [](TsSystemFileHandle *h) { return IO_write_real8(1.0, h); },
         [&](TsSystemFileHandle *h) { double v = 0; IO_stat s = IO_read_real8(v, h); return s ? s : t_same(v == 1.0); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"real4", [](TsSystemFileHandle *h) { return IO_write_real4(-2.0f, h); },
         [&](TsSystemFileHandle *h) { float v = 0; IO_stat s = IO_read_real4(v, h); return s ? s : t_same(v == -2.0f); },
         {0, 0, 0, 0xC0}},
        {"colour", [&](TsSystemFileHandle *h) { return IO_write_tscolor(t_color, h); },
         [&](TsSystemFileHandle *h) {
             TsColor v = {};
             IO_stat s = IO_read_tscolor(v, h);
             return s ? s : t_same(v.red == 0xFFFF && v.green == 0 && v.blue == 0x8000);
         },
         {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x00}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(t_case.write(t_out), IO_NORMAL);
        ASSERT_EQ(Written(t_out), t_case.expected);
        // The input is the literal list, not the writer's output, so the reader is held to the
        // fixed layout and not merely to agreement with the writer.
        TsSystemFileHandle *t_in = Reader(t_case.expected);
        EXPECT_EQ(t_case.read_and_check(t_in), IO_NORMAL);
        // The reader must stop exactly after its value. A byte too many or too few would shift
        // every field that follows in a file.
        EXPECT_EQ(TsS_tell(t_in), int64_t(t_case.expected.size()));
        // One byte short is an error, never the end of the file.
        Bytes t_short(t_case.expected.begin(), t_case.expected.end() - 1);
        // For the one-byte types the shortened input is empty, and even then the status is
        // IO_ERROR.
        EXPECT_EQ(t_case.read_and_check(Reader(t_short)), IO_ERROR);
    }
}

TEST_F(StackFileIoTest, ColourReadKeepsComponentsBeforeAFailure)
{
    TsColor t_color = {0x11223344, 1, 2, 3, 7};
    // Red gets its two bytes, 0xABCD. Green finds only 0x12 and keeps its old value of 2, and blue
    // is never reached. A caller must therefore not use the colour after an error: it mixes new
    // and old components.
    EXPECT_EQ(IO_read_tscolor(t_color, Reader({0xAB, 0xCD, 0x12})), IO_ERROR);
    EXPECT_EQ(t_color.red, 0xABCD);
    EXPECT_EQ(t_color.green, 2);
    EXPECT_EQ(t_color.blue, 3);
    // The pixel and flags are not part of the stored colour.
    EXPECT_EQ(t_color.pixel, 0x11223344u);
    EXPECT_EQ(t_color.flags, 7);
}

TEST_F(StackFileIoTest, CompactLengthAtItsBoundaries)
{
    struct Case
    {
        uint32_t value;
        Bytes bytes;
        uint32_t read_back; // bit 31 does not survive
    };
    // Values up to 0x3FFF take one plain word. From 0x4000 on there are two: the low 15 bits with
    // bit 15 set as a marker, then the value shifted right by 15. For 0x12345 the low bits are
    // 0x2345, giving 0xA345, and the second word is 2; reading adds 2 times 0x8000 to 0x2345. For
    // 0x80000000 the shift gives 0x10000, which does not fit the second word, so the value reads
    // back as 0.
    const Case t_cases[] = {
        {0, {0x00, 0x00}, 0},
        {1, {0x00, 0x01}, 1},
        {0x3FFF, {0x3F, 0xFF}, 0x3FFF},
        {0x4000, {0xC0, 0x00, 0x00, 0x00}, 0x4000},
        {0x7FFF, {0xFF, 0xFF, 0x00, 0x00}, 0x7FFF},
        {0x8000, {0x80, 0x00, 0x00, 0x01}, 0x8000},
        {0xFFFF, {0xFF, 0xFF, 0x00, 0x01}, 0xFFFF},
        {0x12345, {0xA3, 0x45, 0x00, 0x02}, 0x12345},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}, 0x7FFFFFFF},
        {0x80000000, {0x80, 0x00, 0x00, 0x00}, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.value);
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(IO_write_uint2or4(t_case.value, t_out), IO_NORMAL);
        EXPECT_EQ(Written(t_out), t_case.bytes);
        uint32_t t_value = 99;
        TsSystemFileHandle *t_in = Reader(t_case.bytes);
        ASSERT_EQ(IO_read_uint2or4(t_value, t_in), IO_NORMAL);
        EXPECT_EQ(t_value, t_case.read_back);
        EXPECT_TRUE(TsS_eof(t_in) || TsS_tell(t_in) == int64_t(t_case.bytes.size()));
    }

    // One word without bit 15 is read whole, though the writer never makes
    // one above 0x3FFF; a second word cut short is an error.
    uint32_t t_value = 0;
    EXPECT_EQ(IO_read_uint2or4(t_value, Reader({0x7F, 0xFF})), IO_NORMAL);
    EXPECT_EQ(t_value, 32767u);
    // Bit 15 of 0x8001 announces a second word, and only one byte of it is there. The next line
    // cuts the first word itself.
    EXPECT_EQ(IO_read_uint2or4(t_value, Reader({0x80, 0x01, 0x00})), IO_ERROR);
    EXPECT_EQ(IO_read_uint2or4(t_value, Reader({0x12})), IO_ERROR);
}

// The string form the record writers use for [p_version]: legacy native
// below 5500, legacy UTF-8 below 7000, the new form from 7000.
static IO_stat WriteForVersion(uint32_t p_version, TsStringRef p_string, TsSystemFileHandle *p_handle)
{
    // The boundaries are exclusive: 5500 itself already takes the UTF-8 form and 7000 the new one.
    // ReadForVersion must use the same limits, or a string would be read in a form it was not
    // written in.
    if (p_version < 5500)
        return IO_write_stringref_legacy(p_string, false, 2, p_handle);
    if (p_version < 7000)
        return IO_write_stringref_legacy_utf8(p_string, 2, p_handle);
    return IO_write_stringref_new(p_string, true, 2, p_handle);
}

static IO_stat ReadForVersion(uint32_t p_version, TsStringRef &r_string, TsSystemFileHandle *p_handle)
{
    if (p_version < 5500)
        return IO_read_stringref_legacy(r_string, false, 2, p_handle);
    if (p_version < 7000)
        return IO_read_stringref_legacy_utf8(r_string, 2, p_handle);
    // The flag true asks for UTF-8 in the new form. With false, that form holds native text with a
    // terminator, as the name cases below show.
    return IO_read_stringref_new(r_string, true, 2, p_handle);
}

TEST_F(StackFileIoTest, StringFormsOfEachVersionRoundTrip)
{
    const unichar_t t_accented[] = {'c', 0xE9}; // "c" and e-acute: native in every form
    const unichar_t t_wide[] = {'x', 0x4E2D};   // a CJK character: no native form
    struct Case
    {
        uint32_t version;
        const unichar_t *units;
        uindex_t count;
        Bytes expected;
    };
    // The same two characters give three layouts. Native text has one byte for e-acute and a
    // terminator, so the count is 3. Legacy UTF-8 has two bytes for it and a terminator, so 4. The
    // new form has the UTF-8 bytes alone, so 3 again. The CJK character appears only in the UTF-8
    // forms, where 0x4E2D becomes E4 B8 AD. A count of 0 makes an empty string whatever the units
    // are.
    const Case t_cases[] = {
        {2700, t_accented, 2, {0x00, 0x03, 'c', 0x8E, 0x00}},
        {5500, t_accented, 2, {0x00, 0x04, 'c', 0xC3, 0xA9, 0x00}},
        {7000, t_accented, 2, {0x00, 0x03, 'c', 0xC3, 0xA9}},
        {5500, t_wide, 2, {0x00, 0x05, 'x', 0xE4, 0xB8, 0xAD, 0x00}},
        {7000, t_wide, 2, {0x00, 0x04, 'x', 0xE4, 0xB8, 0xAD}},
        {2700, t_wide, 0, {0x00, 0x00}},
        {5500, t_wide, 0, {0x00, 0x00}},
        {7000, t_wide, 0, {0x00, 0x00}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.version);
        TsAutoStringRef t_string;
        ASSERT_TRUE(TsStringCreateWithChars(t_case.units, t_case.count, t_string.Out()));
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(WriteForVersion(t_case.version, t_string, t_out), IO_NORMAL);
        ASSERT_EQ(Written(t_out), t_case.expected);

        TsSystemFileHandle *t_in = Reader(t_case.expected);
        TsAutoStringRef t_read;
        ASSERT_EQ(ReadForVersion(t_case.version, t_read.Out(), t_in), IO_NORMAL);
        // The comparison is exact, so a read that changed case or composition would not pass.
        EXPECT_TRUE(TsStringIsEqualTo(t_read, t_string, kTsUnicodeCompareOptionExact));
        EXPECT_EQ(TsS_tell(t_in), int64_t(t_case.expected.size()));

        // Written again, the bytes are the same.
        TsSystemFileHandle *t_again = Writer();
        ASSERT_EQ(WriteForVersion(t_case.version, t_read, t_again), IO_NORMAL);
        EXPECT_EQ(Written(t_again), t_case.expected);

        // Cut anywhere, the read fails and hands out nothing.
        for (size_t t_cut = 0; t_cut < t_case.expected.size(); t_cut++)
        {
            TsStringRef t_none = nullptr;
            Bytes t_part(t_case.expected.begin(), t_case.expected.begin() + t_cut);
            EXPECT_EQ(ReadForVersion(t_case.version, t_none, Reader(t_part)), IO_ERROR) << t_cut;
            EXPECT_EQ(t_none, nullptr);
        }
    }
}

TEST_F(StackFileIoTest, NamesTakeTheirStringForms)
{
    TsNameRef t_name = TsNAME("Field Name");
    const struct
    {
        bool is_new;
        bool unicode;
        Bytes expected_head;
    } t_cases[] = {
        {false, false, {0x00, 0x0B, 'F'}},
        {false, true, {0x00, 0x15, 0x00, 'F'}},
        {true, true, {0x00, 0x0A, 'F'}},
        {true, false, {0x00, 0x0B, 'F'}},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.is_new) * 10 + int(t_case.unicode));
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(t_case.is_new ? IO_write_nameref_new(t_name, t_case.unicode, 2, t_out)
                                : IO_write_nameref_legacy(t_name, t_case.unicode, 2, t_out),
                  IO_NORMAL);
        Bytes t_bytes = Written(t_out);
        EXPECT_EQ(Bytes(t_bytes.begin(), t_bytes.begin() + t_case.expected_head.size()), t_case.expected_head);
        TsAutoNameRef t_read;
        TsSystemFileHandle *t_in = Reader(t_bytes);
        // The reader needs the same form flag and width as the writer above, as the bytes do not
        // say which form they are in.
        ASSERT_EQ(t_case.is_new ? IO_read_nameref_new(t_read.Out(), t_case.unicode, 2, t_in)
                                : IO_read_nameref_legacy(t_read.Out(), t_case.unicode, 2, t_in),
                  IO_NORMAL);
        EXPECT_TRUE(TsNameIsEqualTo(t_read, t_name, kTsUnicodeCompareOptionExact));
    }
}

TEST_F(StackFileIoTest, LegacyUtf16AndUtf8Strings)
{
    TsAutoStringRef t_a;
    ASSERT_TRUE(TsStringCreateWithCString("A", t_a.Out()));
    TsSystemFileHandle *t_out = Writer();
    ASSERT_EQ(IO_write_stringref_legacy(t_a, true, 2, t_out), IO_NORMAL);
    // The count is 3: two bytes for the UTF-16 unit 0x0041 and one for the terminator, which is a
    // single zero byte here too.
    EXPECT_EQ(Written(t_out), (Bytes{0x00, 0x03, 0x00, 0x41, 0x00}));

    // The UTF-8 form ends at its first zero byte.
    TsAutoStringRef t_read;
    // The prefix claims five bytes, a, b, zero, c and zero, yet the string is "ab". The bytes
    // after the first zero are dropped without an error.
    ASSERT_EQ(IO_read_stringref_legacy_utf8(t_read.Out(), 1, Reader({0x05, 'a', 'b', 0x00, 'c', 0x00})), IO_NORMAL);
    EXPECT_TRUE(TsStringIsEqualToCString(t_read, "ab", kTsUnicodeCompareOptionExact));

    // Translation applies to native text, never to UTF-16.
    Tstranslatechars = 1;
    // The table turns the stored E9 into 8E, and decoding 8E as native text gives e-acute again.
    // The UTF-16 read below must leave its E9 alone: changed to 8E first, it would be a different
    // character.
    ASSERT_EQ(IO_read_stringref_legacy(t_read.Out(), false, 1, Reader({0x02, 0xE9, 0x00})), IO_NORMAL);
    EXPECT_EQ(TsStringGetCharAtIndex(t_read, 0), 0xE9); // e-acute, through 8E
    ASSERT_EQ(IO_read_stringref_legacy(t_read.Out(), true, 1, Reader({0x03, 0x00, 0xE9, 0x00})), IO_NORMAL);
    EXPECT_EQ(TsStringGetCharAtIndex(t_read, 0), 0xE9);
    Tstranslatechars = 0;
}

TEST_F(StackFileIoTest, NewStringWithAHugeCountFailsWithoutTakingItsWord)
{
    // 0x7FFFFFFF bytes claimed, three there.
    TsStringRef t_string = nullptr;
    // The first word has bit 15 set, so both words make up the count: 0x7FFF plus 0xFFFF shifted
    // left by 15 is 0x7FFFFFFF.
    EXPECT_EQ(IO_read_stringref_new(t_string, true, 2, Reader({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'})), IO_ERROR);
    EXPECT_EQ(t_string, nullptr);
}

TEST_F(StackFileIoTest, ReadsOneLine)
{
    struct Case
    {
        const char *what;
        Bytes input;
        uint32_t size;
        std::string line;
        int64_t next; // the position afterwards
    };
    // The size includes the closing zero, so at most size - 1 bytes are taken. The line feed that
    // ends a line is consumed but not stored: "ab" leaves the position at 3. With a size of 4,
    // "abc" fills the buffer first, and its line feed stays unread at position 3. Line feeds
    // before any other character do not end the line and are kept as text.
    const Case t_cases[] = {
        {"line and rest", {'a', 'b', '\n', 'c', 'd'}, 10, "ab", 3},
        {"leading line feeds stay", {'\n', '\n', 'a', 'b', '\n', 'c', 'd'}, 10, "\n\nab", 5},
        {"last line without line feed keeps every byte", {'c', 'd'}, 10, "cd", 2},
        {"line as long as the buffer keeps every byte", {'a', 'b', 'c', '\n'}, 4, "abc", 3},
        {"line longer than the buffer", {'a', 'b', 'c', 'd', 'e'}, 3, "ab", 2},
        {"size 1 reads nothing", {'a', 'b'}, 1, "", 0},
        {"empty input", {}, 8, "", 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TsSystemFileHandle *t_in = Reader(t_case.input);
        char t_buffer[16];
        // The fill makes a write past the given size visible. Every size in the table is below 16,
        // so the check at index t_case.size stays inside t_buffer.
        memset(t_buffer, 'Z', sizeof(t_buffer));
        ASSERT_EQ(IO_fgets(t_buffer, t_case.size, t_in), IO_NORMAL);
        EXPECT_EQ(std::string(t_buffer), t_case.line);
        EXPECT_EQ(TsS_tell(t_in), t_case.next);
        // Nothing is written past the buffer.
        EXPECT_EQ(t_buffer[t_case.size], 'Z');
    }

    // A size of 0 touches neither the buffer nor the file.
    char t_byte = 'Z';
    TsSystemFileHandle *t_in = Reader({'a'});
    EXPECT_EQ(IO_fgets(&t_byte, 0, t_in), IO_NORMAL);
    EXPECT_EQ(t_byte, 'Z');
    EXPECT_EQ(TsS_tell(t_in), 0);

    // Successive lines read the whole text, line feeds apart.
    t_in = Reader({'o', 'n', 'e', '\n', 't', 'w', 'o', '\n', 'x'});
    std::string t_lines;
    char t_buffer[8];
    // Nine is the length of the input, so the position test ends the loop there even if the end of
    // the file has not been reported yet. The lines end at positions 4, 8 and 9.
    while (!TsS_eof(t_in) && TsS_tell(t_in) < 9)
    {
        ASSERT_EQ(IO_fgets(t_buffer, sizeof(t_buffer), t_in), IO_NORMAL);
        t_lines += std::string(t_buffer) + "|";
    }
    EXPECT_EQ(t_lines, "one|two|x|");
}

TEST_F(StackFileIoTest, ReadsToTheEnd)
{
    TsSystemFileHandle *t_in = Reader({1, 2, 3, 4, 5});
    uint8_t t_first = 0;
    // Taking one byte first shows that the rest is counted from the current position and not from
    // the start of the file.
    ASSERT_EQ(IO_read_uint1(t_first, t_in), IO_NORMAL);
    TsDataRef t_data = nullptr;
    ASSERT_EQ(IO_read_to_eof(t_data, t_in), IO_NORMAL);
    EXPECT_EQ(Bytes(TsDataGetBytePtr(t_data), TsDataGetBytePtr(t_data) + TsDataGetLength(t_data)), (Bytes{2, 3, 4, 5}));
    TsValueRelease(t_data);
    // At the end of the file the read still succeeds and hands out an empty data value, which the
    // caller has to release like any other.
    ASSERT_EQ(IO_read_to_eof(t_data, t_in), IO_NORMAL);
    EXPECT_EQ(TsDataGetLength(t_data), 0u);
    TsValueRelease(t_data);
}

// Reads from memory take their bytes in place; every other handle reads
// them through its Read. Both must give the same value, status and
// position for every string and name form, whole, cut anywhere, and with
// the character translation on and off.
TEST_F(StackFileIoTest, StringReadsFromMemoryMatchReadsThroughAHandle)
{
    // Each form picks one reader in t_read below. A new form needs its case there and at least one
    // entry in t_fields, or it is not compared at all.
    enum Form
    {
        kLegacyNative,
        kLegacyUtf16,
        kLegacyUtf8,
        kNewUnicode,
        kNewNative,
        kNameNew,
        kNameLegacy,
        kSkipNew,
    };
    struct Field
    {
        const char *what;
        Form form;
        Bytes bytes;
    };
    // The table holds input bytes only; the expected result is whatever the other route gives. It
    // includes input the writers would not make: a two-word length for two bytes, 0x8002 and
    // 0x0000, and UTF-8 that is not valid. The last entry claims 0x7FFF bytes with two present,
    // and its first byte, 0x7F, is how the status check at the end of the loop recognises it.
    const Field t_fields[] = {
        {"legacy native", kLegacyNative, {0x00, 0x04, 'a', 0xE9, 'c', 0x00}},
        {"legacy native, empty", kLegacyNative, {0x00, 0x00}},
        {"legacy native, terminator only", kLegacyNative, {0x00, 0x01, 0x00}},
        {"legacy UTF-16", kLegacyUtf16, {0x00, 0x05, 0x00, 'A', 0x4E, 0x2D, 0x00}},
        {"legacy UTF-8, zero inside", kLegacyUtf8, {0x00, 0x06, 'a', 0xC3, 0xA9, 0x00, 'z', 0x00}},
        {"new, ASCII", kNewUnicode, {0x00, 0x03, 'a', 'b', 'c'}},
        {"new, accented", kNewUnicode, {0x00, 0x03, 'c', 0xC3, 0xA9}},
        {"new, CJK", kNewUnicode, {0x00, 0x04, 'x', 0xE4, 0xB8, 0xAD}},
        {"new, bad UTF-8", kNewUnicode, {0x00, 0x03, 0x80, 'q', 0xFF}},
        {"new, empty", kNewUnicode, {0x00, 0x00}},
        {"new, two-word length", kNewUnicode, {0x80, 0x02, 0x00, 0x00, 'a', 'b'}},
        {"new form before 7000", kNewNative, {0x00, 0x03, 0xE9, 'x', 0x00}},
        {"name, ASCII", kNameNew, {0x00, 0x05, 'B', 'u', 't', 't', 'n'}},
        {"name, accented", kNameNew, {0x00, 0x03, 'N', 0xC3, 0xA9}},
        {"name, empty", kNameNew, {0x00, 0x00}},
        {"name, legacy native", kNameLegacy, {0x00, 0x04, 'C', 0xE9, 'd', 0x00}},
        {"skipped string", kSkipNew, {0x00, 0x03, 'c', 0xC3, 0xA9}},
        {"string claiming more than is there", kNewUnicode, {0x7F, 0xFF, 'a', 'b'}},
    };

    // The outcome of one read: status, the text read (as UTF-8) and where
    // the handle was left.
    struct Outcome
    {
        IO_stat stat;
        bool has_value;
        std::string text;
        int64_t position;
        bool operator==(const Outcome &p_other) const
        {
            return stat == p_other.stat && has_value == p_other.has_value && text == p_other.text &&
                   position == p_other.position;
        }
    };
    // The text is built from pointer and count, so a zero character inside the string stays in the
    // comparison.
    auto t_text_of = [](TsStringRef p_string) {
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        EXPECT_TRUE(TsStringConvertToUTF8(p_string, t_utf8, t_count));
        std::string t_text(t_utf8, t_count);
        TsMemoryDeallocate(t_utf8);
        return t_text;
    };
    // Makes one read of the given form and collects all that a caller could observe. At most one
    // of t_string and t_name is set by it; after a failed read, or for the skipping form, both may
    // stay null and has_value stays false.
    auto t_read = [&](Form p_form, TsSystemFileHandle *p_in) {
        Outcome t_outcome{IO_NORMAL, false, std::string(), 0};
        TsStringRef t_string = nullptr;
        TsNameRef t_name = nullptr;
        switch (p_form)
        {
        case kLegacyNative:
            t_outcome.stat = IO_read_stringref_legacy(t_string, false, 2, p_in);
            break;
        case kLegacyUtf16:
            t_outcome.stat = IO_read_stringref_legacy(t_string, true, 2, p_in);
            break;
        case kLegacyUtf8:
            t_outcome.stat = IO_read_stringref_legacy_utf8(t_string, 2, p_in);
            break;
        case kNewUnicode:
            t_outcome.stat = IO_read_stringref_new(t_string, true, 2, p_in);
            break;
        case kNewNative:
            t_outcome.stat = IO_read_stringref_new(t_string, false, 2, p_in);
            break;
        case kNameNew:
            t_outcome.stat = IO_read_nameref_new(t_name, true, 2, p_in);
            break;
        case kNameLegacy:
            t_outcome.stat = IO_read_nameref_legacy(t_name, false, 2, p_in);
            break;
        case kSkipNew:
            // Skipping yields no text, so for this form only the status and the position are
            // compared.
            t_outcome.stat = IO_skip_stringref_new(true, 2, p_in);
            break;
        }
        // The name's string is retained, so that the release further down is right for both
        // sources: t_string holds a reference of its own and the name still keeps its string.
        if (t_name != nullptr)
            t_string = TsValueRetain(TsNameGetString(t_name));
        if (t_string != nullptr)
        {
            t_outcome.has_value = true;
            t_outcome.text = t_text_of(t_string);
            TsValueRelease(t_string);
        }
        TsValueRelease(t_name);
        // Taken after the read whether it worked or not. A failed read, too, must leave both kinds
        // of handle at the same place.
        t_outcome.position = TsS_tell(p_in);
        return t_outcome;
    };

    // The cut runs up to and including the full size, so the last round reads the whole field.
    // Each round sets the global flag before either route reads, and both reads see the same bytes
    // and the same setting.
    for (uint8_t t_translate : {0, 1})
        for (const Field &t_field : t_fields)
            for (size_t t_cut = 0; t_cut <= t_field.bytes.size(); t_cut++)
            {
                SCOPED_TRACE(std::string(t_field.what) + ", cut at " + std::to_string(t_cut) + ", translation " +
                             std::to_string(t_translate));
                Tstranslatechars = t_translate;
                Bytes t_part(t_field.bytes.begin(), t_field.bytes.begin() + t_cut);
                Outcome t_direct = t_read(t_field.form, Reader(t_part));
                // A read-ahead over the same bytes is no memory handle: it
                // answers through its Read.
                TsSystemFileHandle *t_through = TsS_readahead(TsS_fakeopen(t_part.data(), uint32_t(t_part.size())));
                // Guards the comparison itself: if this handle offered its memory, both reads
                // would take the same route and agree whatever the other one did.
                ASSERT_EQ(t_through->GetMemoryHandle(), nullptr);
                Outcome t_streamed = t_read(t_field.form, t_through);
                TsS_close(t_through);
                // Outcome has only an equality operator and no printed form, so the message spells
                // out both sides.
                EXPECT_TRUE(t_direct == t_streamed)
                    << t_direct.stat << " '" << t_direct.text << "' at " << t_direct.position << " vs "
                    << t_streamed.stat << " '" << t_streamed.text << "' at " << t_streamed.position;
                // Agreement alone would hold if both routes failed, so whole fields must also
                // succeed. The skipping form, the two-byte fields and the entry that claims too
                // much are left out and are only compared.
                if (t_cut == t_field.bytes.size() && t_field.form != kSkipNew &&
                    t_field.bytes.size() > 2 && t_field.bytes[0] != 0x7F)
                    EXPECT_EQ(t_direct.stat, IO_NORMAL);
            }
    Tstranslatechars = 0;
}

TEST_F(StackFileIoTest, TellingWhetherAStringIsEmptyAgreesWithReadingIt)
{
    struct Field
    {
        const char *what;
        bool unicode;
        Bytes bytes;
    };
    // A nonzero count does not settle the matter. Native text that is only a terminator has a
    // count of 1 and no characters, while a zero byte in the new Unicode form is counted content.
    // The table names no expected answer; the full read decides it.
    const Field t_fields[] = {
        {"empty", true, {0x00, 0x00}},
        {"ASCII", true, {0x00, 0x03, 'a', 'b', 'c'}},
        {"accented", true, {0x00, 0x03, 'c', 0xC3, 0xA9}},
        {"bad UTF-8 alone", true, {0x00, 0x02, 0x80, 0xFF}},
        {"a zero byte", true, {0x00, 0x01, 0x00}},
        {"two-word length", true, {0x80, 0x02, 0x00, 0x00, 'a', 'b'}},
        {"more claimed than there", true, {0x7F, 0xFF, 'a'}},
        {"before 7000, empty", false, {0x00, 0x00}},
        {"before 7000, terminator only", false, {0x00, 0x01, 0x00}},
        {"before 7000, text", false, {0x00, 0x03, 0xE9, 'x', 0x00}},
    };
    for (const Field &t_field : t_fields)
        for (size_t t_cut = 0; t_cut <= t_field.bytes.size(); t_cut++)
            for (bool t_through : {false, true})
            {
                SCOPED_TRACE(std::string(t_field.what) + ", cut at " + std::to_string(t_cut) +
                             (t_through ? ", through a handle" : ", from memory"));
                Bytes t_part(t_field.bytes.begin(), t_field.bytes.begin() + t_cut);
                // Opens a new handle for each of the two calls, because each of them moves the
                // position. Both routes are covered: straight from memory, and through a
                // read-ahead that answers by its Read.
                auto t_open = [&]() {
                    return t_through ? TsS_readahead(TsS_fakeopen(t_part.data(), uint32_t(t_part.size())))
                                     : TsS_fakeopen(t_part.data(), uint32_t(t_part.size()));
                };
                TsSystemFileHandle *t_read_in = t_open();
                TsStringRef t_string = nullptr;
                IO_stat t_read = IO_read_stringref_new(t_string, t_field.unicode, 2, t_read_in);
                // No string and an empty string count as the same answer.
                bool t_read_empty = t_string == nullptr || TsStringIsEmpty(t_string);
                TsValueRelease(t_string);
                int64_t t_read_at = TsS_tell(t_read_in);
                TsS_close(t_read_in);

                TsSystemFileHandle *t_told_in = t_open();
                bool t_told_empty = false;
                IO_stat t_told = IO_skip_stringref_new_isempty(t_field.unicode, 2, t_told_empty, t_told_in);
                // Status and position must match on failure as well, since a caller may swap one
                // call for the other in the middle of a record. The flag is compared only after a
                // successful read, as there is no string to judge otherwise.
                EXPECT_EQ(t_told, t_read);
                EXPECT_EQ(TsS_tell(t_told_in), t_read_at);
                if (t_read == IO_NORMAL)
                    EXPECT_EQ(t_told_empty, t_read_empty);
                TsS_close(t_told_in);
            }
}

TEST_F(StackFileIoTest, TranslationTablesMapBothWays)
{
    for (int i = 0x20; i < 0x80; i++)
        EXPECT_EQ(Tsmactranslations[i], i);
    EXPECT_EQ(Tsmactranslations[0x8E], 0xE9); // e-acute
    EXPECT_EQ(Tsmactranslations[0xDB], 0xA4); // the MacRoman currency sign
    EXPECT_EQ(Tsmactranslations[0xFF], 0x9E);
    // Every character with a counterpart comes back through the other table.
    int t_round_trips = 0;
    // Goes from the MacRoman table through the ISO table and back to the start. All 128 upper
    // codes must return, so no two of them may share an entry in Tsmactranslations: one of the
    // pair would come back as the other.
    for (int i = 0x80; i < 0x100; i++)
        if (Tsisotranslations[Tsmactranslations[i]] == i)
            t_round_trips++;
    EXPECT_EQ(t_round_trips, 128);

    // The array has no closing zero, so the count of 3 is what bounds the conversion. It works in
    // place, and the second call restores the bytes that the first one changed: E9 goes to 8E and
    // back, 80 to F0 and back.
    char t_text[] = {char(0xE9), 'a', char(0x80)};
    IO_iso_to_mac(t_text, 3);
    EXPECT_EQ(Bytes(t_text, t_text + 3), (Bytes{0x8E, 'a', 0xF0}));
    IO_mac_to_iso(t_text, 3);
    EXPECT_EQ(Bytes(t_text, t_text + 3), (Bytes{0xE9, 'a', 0x80}));
}

} // namespace
