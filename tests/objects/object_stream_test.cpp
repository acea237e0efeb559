// The object streams over memory handles: big-endian values, doubles, the
// two string forms, reads across buffer fills, the end of the block and the
// final flush of the input side.

#include "support.h"

#include "objects/object_stream.h"

#include <cstring>

using namespace objects_test;

namespace
{

class ObjectStreamTest : public ObjectsTest
{
protected:
    TsStringRef Str(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        m_strings.push_back(t_string);
        return t_string;
    }
    std::string Text(TsStringRef p_string)
    {
        char *t_utf8 = nullptr;
        uindex_t t_count = 0;
        EXPECT_TRUE(TsStringConvertToUTF8(p_string, t_utf8, t_count));
        std::string t_text(t_utf8, t_count);
        TsMemoryDeallocate(t_utf8);
        return t_text;
    }
    void TearDown() override
    {
        for (TsStringRef t_string : m_strings)
            TsValueRelease(t_string);
        ObjectsTest::TearDown();
    }
    std::vector<TsStringRef> m_strings;
};

TEST_F(ObjectStreamTest, WritesBigEndianValues)
{
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        EXPECT_EQ(t_stream.WriteU32(0x01020304), IO_NORMAL);
        EXPECT_EQ(t_stream.WriteU8(0xEE), IO_NORMAL);
        EXPECT_EQ(t_stream.WriteFloat64(1.0), IO_NORMAL);
        EXPECT_EQ(t_stream.Write("xy", 2), IO_NORMAL);
        // Nothing reaches the handle before the flush.
        EXPECT_TRUE(Written(t_out).empty());
        EXPECT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    EXPECT_EQ(Written(t_out), (Bytes{1, 2, 3, 4, 0xEE, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 'x', 'y'}));
}

TEST_F(ObjectStreamTest, WritesBothStringForms)
{
    TsStringRef t_utf16 = nullptr;
    const unichar_t t_units[] = {0x41, 0x20AC}; // "A" and the Euro sign
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 2, t_utf16));
    m_strings.push_back(t_utf16);

    struct Case
    {
        const char *what;
        TsStringRef string;
        bool unicode;
        Bytes expected;
    };
    const Case t_cases[] = {
        {"empty native", Str(""), false, {0x00}},
        {"null native", nullptr, false, {0x00}},
        {"empty unicode", Str(""), true, {0, 0, 0, 0}},
        {"native", Str("ab"), false, {'a', 'b', 0x00}},
        {"unicode", t_utf16, true, {0, 0, 0, 4, 0x41, 0xE2, 0x82, 0xAC}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TsSystemFileHandle *t_out = Writer();
        TsObjectOutputStream t_stream(t_out);
        EXPECT_EQ(t_stream.WriteStringRefNew(t_case.string, t_case.unicode), IO_NORMAL);
        EXPECT_EQ(t_stream.Flush(true), IO_NORMAL);
        EXPECT_EQ(Written(t_out), t_case.expected);
    }
}

TEST_F(ObjectStreamTest, ValuesRoundTripAcrossBufferFills)
{
    // A native string that straddles the 16 KB buffer boundary on both
    // sides, between values that straddle it too.
    std::string t_long(20000, 'q');
    t_long[16383] = 'Z';
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        Bytes t_filler(16382, 7);
        ASSERT_EQ(t_stream.Write(t_filler.data(), uint32_t(t_filler.size())), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteU32(0xCAFEBABE), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str(t_long.c_str()), false), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteFloat64(-2.5), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str("tail"), true), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    Bytes t_bytes = Written(t_out);
    ASSERT_EQ(t_bytes.size(), 16382u + 4 + 20001 + 8 + 8);

    TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), false);
    EXPECT_EQ(t_stream.Read(nullptr, 16382), IO_NORMAL);
    uint32_t t_u32 = 0;
    EXPECT_EQ(t_stream.ReadU32(t_u32), IO_NORMAL);
    EXPECT_EQ(t_u32, 0xCAFEBABEu);
    TsStringRef t_string = nullptr;
    ASSERT_EQ(t_stream.ReadStringRefNew(t_string, false), IO_NORMAL);
    m_strings.push_back(t_string);
    EXPECT_EQ(Text(t_string), t_long);
    double t_real = 0;
    EXPECT_EQ(t_stream.ReadFloat64(t_real), IO_NORMAL);
    EXPECT_EQ(t_real, -2.5);
    ASSERT_EQ(t_stream.ReadStringRefNew(t_string, true), IO_NORMAL);
    m_strings.push_back(t_string);
    EXPECT_EQ(Text(t_string), "tail");
    uint8_t t_byte = 0;
    EXPECT_EQ(t_stream.ReadU8(t_byte), IO_EOF);
}

TEST_F(ObjectStreamTest, ReadsStopAtTheEndOfTheBlock)
{
    // A block of 6 bytes inside a longer file: the bytes after it are not
    // the block's.
    TsSystemFileHandle *t_in = Reader({0, 0, 0, 9, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
    TsObjectInputStream t_stream(t_in, 6, false);
    uint32_t t_value = 0;
    EXPECT_EQ(t_stream.ReadU32(t_value), IO_NORMAL);
    EXPECT_EQ(t_value, 9u);
    EXPECT_EQ(t_stream.ReadU32(t_value), IO_EOF);
}

TEST_F(ObjectStreamTest, TruncatedAndMalformedInputFails)
{
    uint32_t t_value = 0;
    // The block claims more bytes than the file holds.
    TsObjectInputStream t_short(Reader({0, 1}), 4, false);
    EXPECT_EQ(t_short.ReadU32(t_value), IO_ERROR);

    // A UTF-8 count beyond the block.
    TsObjectInputStream t_count(Reader({0, 0, 0, 50, 'a'}), 5, true);
    TsStringRef t_string = nullptr;
    EXPECT_EQ(t_count.ReadStringRefNew(t_string, true), IO_EOF);
    EXPECT_EQ(t_string, nullptr);

    // A native string with no zero byte before the end of the block.
    TsObjectInputStream t_open(Reader({'a', 'b'}), 2, false);
    EXPECT_EQ(t_open.ReadStringRefNew(t_string, false), IO_EOF);
    EXPECT_EQ(t_string, nullptr);
}

TEST_F(ObjectStreamTest, FlushLeavesTheHandleAfterTheBlock)
{
    Bytes t_bytes(40000, 1);
    t_bytes.push_back(0x5A);
    TsSystemFileHandle *t_in = Reader(t_bytes);
    TsObjectInputStream t_stream(t_in, 40000, false);
    uint8_t t_byte = 0;
    EXPECT_EQ(t_stream.ReadU8(t_byte), IO_NORMAL);
    EXPECT_EQ(t_stream.Flush(), IO_NORMAL);
    EXPECT_EQ(TsS_tell(t_in), 40000);
}

} // namespace
