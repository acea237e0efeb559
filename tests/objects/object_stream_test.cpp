// The object streams over memory handles: big-endian values, reals and
// colours, the part tags in both forms, unknown parts skipped, the two
// string forms and their measures, reads across buffer fills, the end of
// the block and the final flush of the input side.

#include "support.h"

#include "objects/object_stream.h"
#include "objects/stack_file_io.h"

#include <cstring>

using namespace objects_test;

namespace
{

// Round trips through the object streams: a test writes values into an output stream over a handle
// from Writer, flushes, compares the bytes from Written with a literal list, and feeds bytes to an
// input stream through Reader. The input stream is given a block length apart from the file's own,
// and several tests set the two against each other to tell the end of the block (IO_EOF) from a
// file that is too short (IO_ERROR). Strings made or read are collected in the fixture and
// released together at teardown.
class ObjectStreamTest : public ObjectsTest
{
protected:
    // The fixture keeps the reference, so callers must not release the result. The length comes
    // from the C string, so a text with a zero character inside has to be built another way.
    TsStringRef Str(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        m_strings.push_back(t_string);
        return t_string;
    }
    // Copies the text out as UTF-8 and frees the converted buffer here. The copy uses the returned
    // count, not a terminator, so zero characters inside the text survive.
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
        // The strings go before the base fixture is torn down, while whatever it set up still
        // stands.
        for (TsStringRef t_string : m_strings)
            TsValueRelease(t_string);
        ObjectsTest::TearDown();
    }
    // One reference for each entry. A test pushes a string it created or read itself, and strings
    // from Str are already here; pushing those again would release them twice.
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
        // Moves the 15 buffered bytes to the handle: 4 for the u32, 1 for the byte, 8 for the real
        // and 2 raw characters, which carry neither count nor terminator.
        EXPECT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    // 1.0 is 0x3FF0000000000000 as an IEEE double, so its two leading bytes are 0x3F and 0xF0 and
    // six zeros follow.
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
    // The native form is the characters and a closing zero byte, so an empty and a null string
    // both become that single byte. The unicode form is a 4-byte count and then UTF-8 with no
    // terminator. The count is in bytes, not characters: "A" takes 1 and the Euro sign 3, which
    // gives 4 for two characters.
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
    // A marker in an otherwise uniform text, so that bytes lost or repeated at a buffer change
    // show up in the comparison. The string starts at offset 16382 + 4 = 16386, which puts the
    // marker at 32769, just past the second 16 KB boundary.
    t_long[16383] = 'Z';
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        // Leaves 2 bytes of the first 16384, so the u32 that follows is split two and two.
        Bytes t_filler(16382, 7);
        ASSERT_EQ(t_stream.Write(t_filler.data(), uint32_t(t_filler.size())), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteU32(0xCAFEBABE), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str(t_long.c_str()), false), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteFloat64(-2.5), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str("tail"), true), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    Bytes t_bytes = Written(t_out);
    // The 20001 is the native string with its zero byte; the last 8 are the 4-byte count and the
    // four letters of "tail".
    ASSERT_EQ(t_bytes.size(), 16382u + 4 + 20001 + 8 + 8);

    TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), false);
    // With no destination the bytes are passed over but still consumed, which brings the reader to
    // the split u32.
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
    // The variable can be reused because the fixture already holds the reference to the first
    // string.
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
    // The block length is 6 although the file has 9 bytes. After the first u32 the block has 2
    // bytes left and the file 5, so the second u32 fails on the block's limit alone.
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
    // IO_ERROR, not IO_EOF: the block still promises 4 bytes and it is the file that gives out
    // after 2.
    EXPECT_EQ(t_short.ReadU32(t_value), IO_ERROR);

    // A UTF-8 count beyond the block.
    TsObjectInputStream t_count(Reader({0, 0, 0, 50, 'a'}), 5, true);
    TsStringRef t_string = nullptr;
    // The count asks for 50 bytes where the block has 1 left. The failure must also leave the
    // string null, so that a caller has nothing to release.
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
    // Only one byte was consumed, yet the handle must stand at 40000, on the 0x5A, so that
    // whatever follows the block in the file can be read straight from the handle.
    EXPECT_EQ(TsS_tell(t_in), 40000);
}


TEST_F(ObjectStreamTest, TagsTakeTheirShortOrLongForm)
{
    struct Case
    {
        uint32_t flags;
        uint32_t length;
        Bytes bytes;
    };
    // The short form is one word: the length in bits 8 to 30 and the flags in the low byte, so 3
    // and 10 give 0x00000A03. Flags above 0xFF or a length above 0x7FFFFF need the long form,
    // which sets the top bit and adds a second word with the upper 8 bits of the length and the
    // upper 24 of the flags. Thus 0x1FF leaves 0xFF in the first word and 1 in the second, and
    // 0x800000 leaves only a 1 in the second word's top byte.
    const Case t_cases[] = {
        {3, 10, {0x00, 0x00, 0x0A, 0x03}},
        {0xFF, 0x7FFFFF, {0x7F, 0xFF, 0xFF, 0xFF}},
        {0x1FF, 5, {0x80, 0x00, 0x05, 0xFF, 0x00, 0x00, 0x00, 0x01}},
        {1, 0x800000, {0x80, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00}},
        {0xFFFFFFFF, 0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0, 0, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.flags);
        TsSystemFileHandle *t_out = Writer();
        {
            TsObjectOutputStream t_stream(t_out);
            ASSERT_EQ(t_stream.WriteTag(t_case.flags, t_case.length), IO_NORMAL);
            ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
        }
        EXPECT_EQ(Written(t_out), t_case.bytes);
        TsObjectInputStream t_stream(Reader(t_case.bytes), uint32_t(t_case.bytes.size()), false);
        uint32_t t_flags = 0, t_length = 0, t_size = 0;
        ASSERT_EQ(t_stream.ReadTag(t_flags, t_length, t_size), IO_NORMAL);
        EXPECT_EQ(t_flags, t_case.flags);
        EXPECT_EQ(t_length, t_case.length);
        // The size is that of the tag itself, 4 or 8 bytes, not of the part behind it.
        EXPECT_EQ(t_size, t_case.bytes.size());
    }

    // A length the long form cannot hold is refused, not cut.
    TsObjectOutputStream t_stream(Writer());
    // The long form has 23 + 8 = 31 bits for the length, so 0x7FFFFFFF is the largest that fits.
    EXPECT_EQ(t_stream.WriteTag(1, 0x80000000), IO_ERROR);
}

TEST_F(ObjectStreamTest, FixedWidthValuesRoundTrip)
{
    // Red, green and blue are the second to fourth members. Only these three are written, 2 bytes
    // each, so a colour takes 6 bytes in the stream.
    TsColor t_color = {0, 0xFFFF, 0x0102, 0x8000, 0};
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        EXPECT_EQ(t_stream.WriteU16(0xFFFE), IO_NORMAL);
        EXPECT_EQ(t_stream.WriteU64(0x0102030405060708ull), IO_NORMAL);
        EXPECT_EQ(t_stream.WriteFloat32(1.0f), IO_NORMAL);
        EXPECT_EQ(t_stream.WriteColor(t_color), IO_NORMAL);
        EXPECT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    // Reals are big-endian inside streams, unlike the stack-file reals.
    const Bytes t_expected = {0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0x80, 0, 0, 0xFF, 0xFF, 0x01, 0x02, 0x80, 0x00};
    EXPECT_EQ(Written(t_out), t_expected);

    TsObjectInputStream t_stream(Reader(t_expected), uint32_t(t_expected.size()), false);
    // Read as signed on purpose: the bits written as 0xFFFE come back as -2.
    int16_t t_s16 = 0;
    uint64_t t_u64 = 0;
    float t_f32 = 0;
    TsColor t_read = {};
    EXPECT_EQ(t_stream.ReadS16(t_s16), IO_NORMAL);
    EXPECT_EQ(t_s16, -2);
    EXPECT_EQ(t_stream.ReadU64(t_u64), IO_NORMAL);
    EXPECT_EQ(t_u64, 0x0102030405060708ull);
    EXPECT_EQ(t_stream.ReadFloat32(t_f32), IO_NORMAL);
    EXPECT_EQ(t_f32, 1.0f);
    EXPECT_EQ(t_stream.ReadColor(t_read), IO_NORMAL);
    EXPECT_EQ(t_read.red, 0xFFFF);
    EXPECT_EQ(t_read.green, 0x0102);
    EXPECT_EQ(t_read.blue, 0x8000);
}

TEST_F(ObjectStreamTest, UnknownPartsAreSkipped)
{
    // A newer writer's part: two known fields, then contents this reader
    // does not know; then a second part.
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        // The tag precedes its contents, so the length has to be measured beforehand: 2 for the
        // u16, 4 + 5 for the string and 5 for the unknown tail, 16 in all. The tag's own bytes are
        // not counted.
        uint32_t t_length = 2 + TsObjectOutputStream::MeasureStringRefNew(Str("known"), true) + 5;
        ASSERT_EQ(t_stream.WriteTag(1, t_length), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteU16(0x1234), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str("known"), true), IO_NORMAL);
        ASSERT_EQ(t_stream.Write("later", 5), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteTag(2, 1), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteU8(0x77), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    Bytes t_bytes = Written(t_out);
    TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), true);
    uint32_t t_flags = 0, t_length = 0, t_size = 0;
    ASSERT_EQ(t_stream.ReadTag(t_flags, t_length, t_size), IO_NORMAL);
    // Skip counts from the mark, so the mark must be set right after the tag, where the part's
    // length begins to count.
    t_stream.Mark();
    uint16_t t_u16 = 0;
    TsStringRef t_string = nullptr;
    ASSERT_EQ(t_stream.ReadU16(t_u16), IO_NORMAL);
    ASSERT_EQ(t_stream.ReadStringRefNew(t_string, true), IO_NORMAL);
    m_strings.push_back(t_string);
    EXPECT_EQ(Text(t_string), "known");
    // The whole part length is passed, not the remainder: 11 of the 16 bytes have been read, so
    // this moves over the last 5.
    ASSERT_EQ(t_stream.Skip(t_length), IO_NORMAL);

    ASSERT_EQ(t_stream.ReadTag(t_flags, t_length, t_size), IO_NORMAL);
    EXPECT_EQ(t_flags, 2u);
    t_stream.Mark();
    uint8_t t_byte = 0;
    ASSERT_EQ(t_stream.ReadU8(t_byte), IO_NORMAL);
    EXPECT_EQ(t_byte, 0x77);
    // Having read exactly the part, the skip moves nowhere.
    EXPECT_EQ(t_stream.Skip(t_length), IO_NORMAL);
    EXPECT_EQ(t_stream.ReadU8(t_byte), IO_EOF);
}

TEST_F(ObjectStreamTest, SkipWorksAcrossFillsAndRefusesToGoBack)
{
    // The mark is taken near the end of the first buffer load; the skip
    // lands in the second load.
    Bytes t_bytes(40000);
    for (size_t i = 0; i < t_bytes.size(); i++)
        t_bytes[i] = uint8_t(i * 7);
    TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), false);
    ASSERT_EQ(t_stream.Read(nullptr, 16380), IO_NORMAL);
    t_stream.Mark();
    uint32_t t_value = 0;
    ASSERT_EQ(t_stream.ReadU32(t_value), IO_NORMAL);
    ASSERT_EQ(t_stream.ReadU32(t_value), IO_NORMAL); // this one needs a fill
    ASSERT_EQ(t_stream.Skip(20000), IO_NORMAL);
    uint8_t t_byte = 0;
    ASSERT_EQ(t_stream.ReadU8(t_byte), IO_NORMAL);
    // The skip counts from the mark at 16380, not from the current position 8 bytes later. The
    // filler steps by 7 for each byte, so a landing a few bytes off would read another value.
    EXPECT_EQ(t_byte, t_bytes[16380 + 20000]);

    // Past the mark's count already: going back is an error.
    t_stream.Mark();
    ASSERT_EQ(t_stream.ReadU32(t_value), IO_NORMAL);
    // Four bytes have been read since the mark, so a skip to 2 would have to move backwards.
    EXPECT_EQ(t_stream.Skip(2), IO_ERROR);
    // A skip beyond the block is its end.
    t_stream.Mark();
    EXPECT_EQ(t_stream.Skip(100000), IO_EOF);
}

TEST_F(ObjectStreamTest, MeasuresMatchWhatIsWritten)
{
    const unichar_t t_units[] = {'a', 0x4E2D, 0xE9};
    TsStringRef t_wide = nullptr;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 3, t_wide));
    m_strings.push_back(t_wide);
    // The zero in the middle separates the two forms: unicode keeps all three characters in 4 + 3
    // bytes, while native ends after the first with 2.
    const char_t t_with_zero[] = {'a', 0, 'b'};
    TsStringRef t_zero = nullptr;
    ASSERT_TRUE(TsStringCreateWithNativeChars(t_with_zero, 3, t_zero));
    m_strings.push_back(t_zero);

    // The cast gives the null entry the same type as the others, without which the list's type
    // could not be deduced.
    for (TsStringRef t_string : {Str(""), Str("plain"), t_wide, t_zero, static_cast<TsStringRef>(nullptr)})
        for (bool t_unicode : {false, true})
        {
            TsSystemFileHandle *t_out = Writer();
            {
                TsObjectOutputStream t_stream(t_out);
                ASSERT_EQ(t_stream.WriteStringRefNew(t_string, t_unicode), IO_NORMAL);
                ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
            }
            Bytes t_bytes = Written(t_out);
            // Writers put this measure into a part's tag, so a difference of one byte would
            // misplace everything after the part.
            EXPECT_EQ(TsObjectOutputStream::MeasureStringRefNew(t_string, t_unicode), t_bytes.size());
            // And reads back as one string, ending where it was measured to.
            TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), t_unicode);
            TsStringRef t_read = nullptr;
            ASSERT_EQ(t_stream.ReadStringRefNew(t_read, t_unicode), IO_NORMAL);
            m_strings.push_back(t_read);
            uint8_t t_byte = 0;
            EXPECT_EQ(t_stream.ReadU8(t_byte), IO_EOF);
        }
    // A native text stops at its zero character, as it reads back.
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        ASSERT_EQ(t_stream.WriteStringRefNew(t_zero, false), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    EXPECT_EQ(Written(t_out), (Bytes{'a', 0x00}));
}

TEST_F(ObjectStreamTest, StringsAndNamesOfEachVersionRoundTrip)
{
    const unichar_t t_units[] = {'N', 0xE9}; // native in every form
    TsStringRef t_text = nullptr;
    ASSERT_TRUE(TsStringCreateWithChars(t_units, 2, t_text));
    m_strings.push_back(t_text);
    TsNameRef t_name = nullptr;
    ASSERT_TRUE(TsNameCreate(t_text, t_name));
    for (uint32_t t_version : {2700u, 5500u, 7000u})
    {
        SCOPED_TRACE(t_version);
        // The version matters here only through this flag: 2700 and 5500 take the native form and
        // 7000 the unicode one.
        bool t_unicode = t_version >= 7000;
        TsSystemFileHandle *t_out = Writer();
        {
            TsObjectOutputStream t_stream(t_out);
            ASSERT_EQ(t_stream.WriteStringRefNew(t_text, t_unicode), IO_NORMAL);
            ASSERT_EQ(t_stream.WriteNameRefNew(t_name, t_unicode), IO_NORMAL);
            ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
        }
        Bytes t_bytes = Written(t_out);
        // A string and a name of the same text, each 3 bytes in either form: native is 2
        // characters and a zero, UTF-8 is 1 + 2. Unicode adds a 4-byte count to each, giving 14
        // bytes against 6.
        EXPECT_EQ(t_bytes.size(), t_unicode ? 2 * (4 + 3u) : 2 * 3u);
        TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), t_unicode);
        TsStringRef t_string = nullptr;
        TsNameRef t_read_name = nullptr;
        ASSERT_EQ(t_stream.ReadStringRefNew(t_string, t_unicode), IO_NORMAL);
        m_strings.push_back(t_string);
        ASSERT_EQ(t_stream.ReadNameRefNew(t_read_name, t_unicode), IO_NORMAL);
        EXPECT_TRUE(TsStringIsEqualTo(t_string, t_text, kTsUnicodeCompareOptionExact));
        EXPECT_TRUE(TsNameIsEqualTo(t_read_name, t_name, kTsUnicodeCompareOptionExact));
        // A name read from the stream belongs to the caller, and m_strings holds only strings, so
        // it is released on each pass.
        TsValueRelease(t_read_name);
    }
    TsValueRelease(t_name);
}

TEST_F(ObjectStreamTest, TranslatedStringsFollowTheFlag)
{
    const Bytes t_bytes = {0xE9, 'a', 0x00, 0xE9, 0x00};
    TsObjectInputStream t_stream(Reader(t_bytes), uint32_t(t_bytes.size()), false);
    TsStringRef t_string = nullptr;
    Tstranslatechars = 1;
    ASSERT_EQ(t_stream.ReadTranslatedStringRef(t_string), IO_NORMAL);
    m_strings.push_back(t_string);
    EXPECT_EQ(TsStringGetNativeCharAtIndex(t_string, 0), 0x8E); // e-acute in MacRoman
    // The flag is a global consulted at each read, so the same stream now returns the second 0xE9
    // unchanged.
    Tstranslatechars = 0;
    ASSERT_EQ(t_stream.ReadTranslatedStringRef(t_string), IO_NORMAL);
    m_strings.push_back(t_string);
    EXPECT_EQ(TsStringGetNativeCharAtIndex(t_string, 0), 0xE9);
}

TEST_F(ObjectStreamTest, ReadingPastTheBlockIsItsEnd)
{
    // Two bytes of the block left: a u32 cannot be had.
    TsObjectInputStream t_stream(Reader({1, 2, 3, 4, 5, 6}), 6, false);
    uint32_t t_value = 0;
    ASSERT_EQ(t_stream.ReadU32(t_value), IO_NORMAL);
    // Here file and block end together, and the answer is IO_EOF just as when the file goes on
    // behind the block.
    EXPECT_EQ(t_stream.ReadU32(t_value), IO_EOF);
}

TEST_F(ObjectStreamTest, OneBlockCutAndCorruptedFailsCleanly)
{
    // A record's block as a reader walks it: tagged parts, each read with
    // its known fields and then skipped to its end.
    TsSystemFileHandle *t_out = Writer();
    {
        TsObjectOutputStream t_stream(t_out);
        ASSERT_EQ(t_stream.WriteTag(1, 4 + TsObjectOutputStream::MeasureStringRefNew(Str("behaviour"), true)), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteU32(42), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteStringRefNew(Str("behaviour"), true), IO_NORMAL);
        // Flags of 0x100 do not fit the short form's single byte, so this tag takes 8 bytes and
        // the block holds both forms. Its length is 8 for the real and 6 for the colour, and the
        // whole block is 4 + 17 + 8 + 14 = 43 bytes.
        ASSERT_EQ(t_stream.WriteTag(0x100, 8 + 6), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteFloat64(0.25), IO_NORMAL);
        ASSERT_EQ(t_stream.WriteColor(TsColor{0, 1, 2, 3, 0}), IO_NORMAL);
        ASSERT_EQ(t_stream.Flush(true), IO_NORMAL);
    }
    const Bytes t_good = Written(t_out);
    // The block length is passed apart from the bytes so that a block can claim more than the file
    // holds. Only a part with flags 1 has its fields read; other parts are skipped whole, as a
    // reader does with those it does not know.
    auto t_walk = [&](const Bytes &p_bytes, uint32_t p_length) {
        TsObjectInputStream t_stream(Reader(p_bytes), p_length, true);
        IO_stat t_stat = IO_NORMAL;
        for (int t_part = 0; t_part < 2 && t_stat == IO_NORMAL; t_part++)
        {
            uint32_t t_flags = 0, t_length = 0, t_size = 0;
            t_stat = t_stream.ReadTag(t_flags, t_length, t_size);
            if (t_stat != IO_NORMAL)
                break;
            t_stream.Mark();
            if (t_flags == 1)
            {
                uint32_t t_value = 0;
                TsStringRef t_string = nullptr;
                t_stat = t_stream.ReadU32(t_value);
                if (t_stat == IO_NORMAL)
                    t_stat = t_stream.ReadStringRefNew(t_string, true);
                // Released in the walk itself, since the walk runs again for each cut and flip and
                // the strings would otherwise pile up until teardown.
                TsValueRelease(t_string);
            }
            if (t_stat == IO_NORMAL)
                t_stat = t_stream.Skip(t_length);
        }
        IO_stat t_flush = t_stream.Flush();
        // The first failure of the walk takes precedence; the flush result counts only when both
        // parts went through, and can still report a file shorter than its block.
        return t_stat != IO_NORMAL ? t_stat : t_flush;
    };
    // The intact block must pass first, or the failures expected below would prove nothing about
    // the cuts.
    EXPECT_EQ(t_walk(t_good, uint32_t(t_good.size())), IO_NORMAL);

    // Cut short, with the block length the record claims: every cut fails.
    for (size_t t_cut = 0; t_cut < t_good.size(); t_cut++)
        EXPECT_NE(t_walk(Bytes(t_good.begin(), t_good.begin() + t_cut), uint32_t(t_good.size())), IO_NORMAL) << t_cut;
    // Cut short with a block length to match: the end of the block.
    for (size_t t_cut = 0; t_cut < t_good.size(); t_cut++)
        EXPECT_NE(t_walk(Bytes(t_good.begin(), t_good.begin() + t_cut), uint32_t(t_cut)), IO_NORMAL) << t_cut;
    // Corrupted byte by byte: an error or a different good walk, never a
    // read outside the block (the sanitizer build checks the rest).
    for (size_t t_at = 0; t_at < t_good.size(); t_at++)
        for (uint8_t t_flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)})
        {
            Bytes t_bad = t_good;
            // The three masks invert the whole byte, its top bit or its lowest bit. On the first
            // byte, 0x80 turns the short tag into a long one that takes the following u32 of 42 as
            // its second word: the flags become 0x2A01 and the part is skipped as unknown.
            t_bad[t_at] ^= t_flip;
            IO_stat t_stat = t_walk(t_bad, uint32_t(t_bad.size()));
            // IO_NORMAL is allowed because a flip inside the real or the colour changes only
            // contents, which the walk does not compare.
            EXPECT_TRUE(t_stat == IO_NORMAL || t_stat == IO_ERROR || t_stat == IO_EOF);
        }
}

} // namespace
