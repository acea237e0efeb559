// The paragraph record (tags 12 and 26) with its attribute record and its
// blocks: records written by hand from the record layouts read field by
// field in each format, paragraphs written back byte for byte, and damaged
// records that fail or fall back without reading past their bytes.

#include "paragraph_support.h"

#include "script/exec_context.h"

using namespace paragraph_test;

namespace
{

// A block record as a default run writes it from format 7000 on: the
// unicode bit with the font bits inverted and a font index (0xffff from
// the empty font table), then offset and length in bytes of UTF-16 text.
Record DefaultBlock7000(uint16_t p_offset_units, uint16_t p_length_units)
{
    Record r;
    r.u8(13).u32(0x27000008).u16(0xFFFF).u16(uint16_t(p_offset_units * 2)).u16(uint16_t(p_length_units * 2));
    return r;
}

// The same run with a baseline shift, so that it does not merge with a
// plain neighbour.
Record ShiftedBlock7000(uint16_t p_offset_units, uint16_t p_length_units, int16_t p_shift)
{
    Record r;
    r.u8(13).u32(0x27010008).u16(0xFFFF).u16(uint16_t(p_shift)).u16(uint16_t(p_offset_units * 2));
    r.u16(uint16_t(p_length_units * 2));
    return r;
}

class ParagraphRecordTest : public ParagraphTest
{
protected:
    // Reads [p_record] (tag included) at [p_version] into [x_paragraph];
    // a trailing byte stands for the next record's tag.
    IO_stat Load(TsParagraph &x_paragraph, Record p_record, uint32_t p_version)
    {
        uint8_t t_tag = p_record.bytes[0];
        p_record.bytes.erase(p_record.bytes.begin());
        p_record.u8(0x42);
        TsSystemFileHandle *t_in = Reader(p_record.bytes);
        IO_stat t_stat = x_paragraph.load(t_in, p_version, t_tag == kTsParagraphTagWithAttrs);
        if (t_stat == IO_NORMAL)
        {
            // The next tag is given back.
            uint8_t t_next = 0;
            EXPECT_EQ(IO_read_uint1(t_next, t_in), IO_NORMAL);
            EXPECT_EQ(t_next, 0x42);
        }
        return t_stat;
    }
    Bytes Save(TsParagraph &p_paragraph, uint32_t p_version)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_paragraph.save(t_out, 0), IO_NORMAL);
        return Written(t_out);
    }
};

TEST_F(ParagraphRecordTest, NewFormatTextIsUtf8AndBlocksCountBytesOfUtf16)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"Hello"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    Record t_expected;
    t_expected.u8(12).utf8("Hello").append(DefaultBlock7000(0, 5));
    EXPECT_EQ(Save(t_paragraph, 7000), t_expected.bytes);

    TsParagraph t_read;
    ASSERT_EQ(Load(t_read, t_expected, 7000), IO_NORMAL);
    EXPECT_EQ(TextOf(t_read.GetInternalStringRef()), u"Hello");
    EXPECT_EQ(BlockRanges(t_read), (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
    EXPECT_EQ(Save(t_read, 7000), t_expected.bytes);
}

TEST_F(ParagraphRecordTest, BlockOffsetsAreHalvedOnReadingAndDoubledOnWriting)
{
    // "abcdefgh" with runs [0, 3) and [3, 8): the second stores 6 and 10.
    Record t_record;
    t_record.u8(12).utf8("abcdefgh").append(DefaultBlock7000(0, 3)).append(ShiftedBlock7000(3, 5, 2));
    TsParagraph t_paragraph;
    ASSERT_EQ(Load(t_paragraph, t_record, 7000), IO_NORMAL);
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 5}}));
    int16_t t_shift = 0;
    ASSERT_TRUE(t_paragraph.getblocks()->next()->getshift(t_shift));
    EXPECT_EQ(t_shift, 2);
    EXPECT_EQ(Save(t_paragraph, 7000), t_record.bytes);
}

TEST_F(ParagraphRecordTest, NonAsciiTextTravelsAsUtf8)
{
    // "é" and a character outside the basic plane.
    std::u16string t_units = u"\u00e9\U0001F600";
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(t_units));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    Record t_expected;
    t_expected.u8(12).utf8("\xC3\xA9\xF0\x9F\x98\x80").append(DefaultBlock7000(0, 3));
    EXPECT_EQ(Save(t_paragraph, 7000), t_expected.bytes);
    TsParagraph t_read;
    ASSERT_EQ(Load(t_read, t_expected, 7000), IO_NORMAL);
    EXPECT_EQ(TextOf(t_read.GetInternalStringRef()), t_units);
    EXPECT_EQ(BlockRanges(t_read), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
}

TEST_F(ParagraphRecordTest, LegacyNativeTextCountsCharacters)
{
    // Native text: the characters with a terminator, the block in
    // characters, no unicode bit and so no font index.
    Record t_record;
    t_record.u8(12).legacy("Hi").u8(13).u32(0).u16(0).u16(2);
    TsParagraph t_paragraph;
    ASSERT_EQ(Load(t_paragraph, t_record, 2700), IO_NORMAL);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"Hi");
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(Save(t_paragraph, 2700), t_record.bytes);
}

TEST_F(ParagraphRecordTest, LegacyUnicodeTextIsBigEndianUtf16)
{
    // U+0041 U+0042 store 00 41 00 42 with a prefix of 5; the Unicode
    // block of offset 0 and length 4 bytes reads as two code units.
    Record t_record;
    t_record.u8(12).u16(5).u8(0).u8(0x41).u8(0).u8(0x42).u8(0);
    t_record.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(4);
    TsParagraph t_paragraph;
    ASSERT_EQ(Load(t_paragraph, t_record, 2700), IO_NORMAL);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"AB");
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    EXPECT_EQ(Save(t_paragraph, 2700), t_record.bytes);
}

TEST_F(ParagraphRecordTest, LegacyTextIsExactlyWhatTheBlocksCover)
{
    // Stored "abcdef"; the runs cover bytes [1, 3) and [4, 6), the second
    // shifted: the text is "bcef". A length past the end is cut.
    Record t_record;
    t_record.u8(12).legacy("abcdef");
    t_record.u8(13).u32(0).u16(1).u16(2);
    t_record.u8(13).u32(0x10000).u16(3).u16(4).u16(9);
    TsParagraph t_paragraph;
    ASSERT_EQ(Load(t_paragraph, t_record, 2700), IO_NORMAL);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"bcef");
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 2}}));
}

TEST_F(ParagraphRecordTest, LegacyRecordWithoutBlocksIsNativeText)
{
    Record t_record;
    t_record.u8(12).legacy("plain");
    TsParagraph t_paragraph;
    ASSERT_EQ(Load(t_paragraph, t_record, 2400), IO_NORMAL);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"plain");
    // Translated from ISO 8859-1 when the file is read with translation.
    Tstranslatechars = 1;
    Record t_iso;
    t_iso.u8(12).legacy("\xE9");
    TsParagraph t_translated;
    ASSERT_EQ(Load(t_translated, t_iso, 2400), IO_NORMAL);
    EXPECT_EQ(TextOf(t_translated.GetInternalStringRef()), u"\u00e9");
}

TEST_F(ParagraphRecordTest, LegacyBlockOffsetPastTheTextIsAnError)
{
    Record t_record;
    t_record.u8(12).legacy("abc").u8(13).u32(0).u16(5).u16(1);
    TsParagraph t_paragraph;
    EXPECT_EQ(Load(t_paragraph, t_record, 2700), IO_ERROR);
}

TEST_F(ParagraphRecordTest, LegacyTextTooLongForItsLengthIsRefused)
{
    // The reader takes a 2-byte length: a longer text would not read back.
    std::u16string t_long(70000, u'x');
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(t_long));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    Tsstackfileversion = 2700;
    TsSystemFileHandle *t_out = Writer();
    EXPECT_EQ(t_paragraph.save(t_out, 0), IO_ERROR);
    // From 7000 it is written and read back whole.
    Bytes t_bytes = Save(t_paragraph, 7000);
    TsParagraph t_read;
    Record t_record;
    t_record.bytes = t_bytes;
    ASSERT_EQ(Load(t_read, t_record, 7000), IO_NORMAL);
    EXPECT_EQ(t_read.gettextlength(), 70000);
}

TEST_F(ParagraphRecordTest, NewFormatBlockRangesThatLieStillCoverTheText)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<uint16_t, uint16_t>> stored; // offset, length in code units
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    const Case t_cases[] = {
        {"past the end", {{0, 2}, {40, 3}}, {{0, 2}, {2, 3}}},
        {"overlapping", {{0, 4}, {2, 3}}, {{0, 4}, {4, 1}}},
        {"short of the end", {{0, 2}}, {{0, 5}}},
        {"gap", {{0, 1}, {3, 1}}, {{0, 1}, {1, 4}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        Record t_record;
        t_record.u8(12).utf8("abcde");
        int16_t t_shift = 1;
        for (auto [t_offset, t_length] : t_case.stored)
            t_record.append(ShiftedBlock7000(t_offset, t_length, t_shift++));
        TsParagraph t_paragraph;
        ASSERT_EQ(Load(t_paragraph, t_record, 7000), IO_NORMAL);
        EXPECT_EQ(BlockRanges(t_paragraph), t_case.expected);
    }
}

TEST_F(ParagraphRecordTest, TruncatedRecordsFailWithoutReadingPastTheirBytes)
{
    Record t_full;
    t_full.u8(26).utf8("abc");
    // Attributes: flags 0x80 (tab stops), two stops.
    t_full.u16(8).u16(0x80).u16(2).u16(100).u16(200);
    t_full.append(DefaultBlock7000(0, 3));
    for (size_t t_cut = 2; t_cut < t_full.bytes.size(); t_cut++)
    {
        SCOPED_TRACE(t_cut);
        Record t_record;
        t_record.bytes.assign(t_full.bytes.begin(), t_full.bytes.begin() + long(t_cut));
        uint8_t t_tag = t_record.bytes[0];
        Bytes t_body(t_record.bytes.begin() + 1, t_record.bytes.end());
        TsParagraph t_paragraph;
        EXPECT_NE(t_paragraph.load(Reader(t_body), 7000, t_tag == 26), IO_NORMAL);
    }
}

} // namespace
