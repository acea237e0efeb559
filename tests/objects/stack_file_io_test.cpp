// The stack-file primitives over memory handles: big-endian layout, legacy
// string prefixes and their saturation, truncated input, the character
// translation flag and the encoding mapping.

#include "support.h"

#include "objects/stack_file_io.h"

#include <cstring>

using namespace objects_test;

namespace
{

class StackFileIoTest : public ObjectsTest
{
};

TEST_F(StackFileIoTest, IntegersAreBigEndian)
{
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(IO_write_uint4(1, t_out), IO_NORMAL);
    EXPECT_EQ(IO_write_uint4(0x12345678, t_out), IO_NORMAL);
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
        EXPECT_EQ(IO_write_string_legacy_full(t_text, t_out, t_case.size, t_case.terminator), IO_NORMAL);
        Bytes t_written = Written(t_out);
        ASSERT_EQ(t_written.size(), t_case.expected_size);
        EXPECT_EQ(Bytes(t_written.begin(), t_written.begin() + t_case.expected_head.size()), t_case.expected_head);
        if (t_case.terminator)
        {
            EXPECT_EQ(t_written.back(), 0);
        }
    }
}

TEST_F(StackFileIoTest, OtherPrefixWidthsWriteNothingAndFail)
{
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(IO_write_string_legacy_full(TsString("abc"), t_out, 3, true), IO_ERROR);
    EXPECT_EQ(IO_write_cstring_legacy("abc", t_out, 0), IO_ERROR);
    EXPECT_TRUE(Written(t_out).empty());
}

TEST_F(StackFileIoTest, CStringsCountNullAsEmpty)
{
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(IO_write_cstring_legacy(nullptr, t_out, 2), IO_NORMAL);
    EXPECT_EQ(IO_write_cstring_legacy("hi", t_out, 1), IO_NORMAL);
    EXPECT_EQ(Written(t_out), (Bytes{0x00, 0x00, 0x03, 'h', 'i', 0x00}));
}

TEST_F(StackFileIoTest, ReadsLegacyStrings)
{
    TsSystemFileHandle *t_in = Reader({0x00, 0x04, 'a', 'b', 'c', 0x00, // "abc" with terminator
                                       0x00,                             // empty, 1-byte prefix
                                       0x02, 'd', 'e'});                 // "de" without terminator
    char *t_chars = nullptr;
    uint32_t t_length = 99;
    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, t_in, 2, true, false), IO_NORMAL);
    ASSERT_NE(t_chars, nullptr);
    EXPECT_EQ(t_length, 3u);
    EXPECT_EQ(std::string(t_chars, t_length), "abc");
    TsMemoryDeallocate(t_chars);

    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, t_in, 1, true, false), IO_NORMAL);
    EXPECT_EQ(t_chars, nullptr);
    EXPECT_EQ(t_length, 0u);

    ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, t_in, 1, false, false), IO_NORMAL);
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
        char *t_chars = reinterpret_cast<char *>(1);
        uint32_t t_length = 99;
        EXPECT_EQ(IO_read_string_legacy_full(t_chars, t_length, Reader(t_case.bytes), t_case.size, true, false), IO_ERROR);
        EXPECT_EQ(t_chars, nullptr);
        EXPECT_EQ(t_length, 0u);
    }
}

TEST_F(StackFileIoTest, OtherPrefixWidthsReadNothing)
{
    TsSystemFileHandle *t_in = Reader({0x03, 'a', 'b', 0x00});
    char *t_chars = nullptr;
    uint32_t t_length = 7;
    EXPECT_EQ(IO_read_string_legacy_full(t_chars, t_length, t_in, 3, true, false), IO_NORMAL);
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
    const Case t_cases[] = {
        {true, 1, {0x8E, 'A', 0xF0}},
        {true, 0, {0xE9, 'A', 0x80}},
        {false, 1, {0xE9, 'A', 0x80}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.translate) * 10 + t_case.active);
        Tstranslatechars = t_case.active;
        char *t_chars = nullptr;
        uint32_t t_length = 0;
        ASSERT_EQ(IO_read_string_legacy_full(t_chars, t_length, Reader(t_bytes), 1, true, t_case.translate), IO_NORMAL);
        EXPECT_EQ(Bytes(t_chars, t_chars + t_length), t_case.expected);
        TsMemoryDeallocate(t_chars);
    }
    Tstranslatechars = 0;
}

TEST_F(StackFileIoTest, TranslationTableKeepsAsciiAndControls)
{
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

} // namespace
