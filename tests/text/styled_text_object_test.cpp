// The styled-text object's record (tag 25 and its paragraphs' records, no
// count and no end mark): written by hand from the record layouts, saved
// byte for byte, read back up to the first byte that is no paragraph tag
// (which is left for the next reader), and cut short.

#include "paragraph_support.h"

#include "text/styled_text_object.h"
#include "text/text_exchange.h"

#include <climits>

using namespace paragraph_test;

namespace
{

// The 7000 form of a paragraph holding [p_text] in one default run: the
// tag, the UTF-8 text, the block (unicode bit with inverted font bits and
// the empty font table's index, offset and length in bytes of UTF-16).
Record Paragraph7000(const std::string &p_text)
{
    Record r;
    r.u8(12).utf8(p_text);
    r.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(uint16_t(p_text.size() * 2));
    return r;
}

class StyledTextObjectTest : public ParagraphTest
{
protected:
    void TearDown() override
    {
        Tsstackfileversion = 7000;
        ParagraphTest::TearDown();
    }

    Bytes Save(TsStyledText &p_styled)
    {
        Tsstackfileversion = 7000;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_styled.save(t_out, 0, false), IO_NORMAL);
        return Written(t_out);
    }

    std::vector<std::u16string> Texts(TsStyledText &p_styled)
    {
        std::vector<std::u16string> t_texts;
        TsParagraph *t_list = p_styled.getparagraphs();
        TsParagraph *t_pg = t_list;
        while (t_pg != nullptr)
        {
            t_texts.push_back(TextOf(t_pg->GetInternalStringRef()));
            t_pg = t_pg->next();
            if (t_pg == t_list)
                break;
        }
        return t_texts;
    }
};

} // namespace

TEST_F(StyledTextObjectTest, AnEmptyObjectIsTheTagAloneAndLeavesTheNextRecordsTag)
{
    TsStyledText t_empty;
    EXPECT_EQ(Save(t_empty), (Bytes{25}));
    // Loading stops before a following record's tag without taking it.
    for (uint8_t t_next : {0, 8})
    {
        TsStyledText t_read;
        Bytes t_bytes = {t_next};
        TsSystemFileHandle *t_in = Reader(t_bytes);
        ASSERT_EQ(t_read.load(t_in, 7000), IO_NORMAL);
        EXPECT_EQ(t_read.getparagraphs(), nullptr);
        EXPECT_EQ(TsS_tell(t_in), 0);
    }
}

TEST_F(StyledTextObjectTest, ParagraphsTravelInTheirOwnRecordsInOrder)
{
    Record t_expected;
    t_expected.u8(25).append(Paragraph7000("ab")).append(Paragraph7000("cde"));

    // Read after the tag, up to a following tag 8.
    Bytes t_bytes(t_expected.bytes.begin() + 1, t_expected.bytes.end());
    t_bytes.push_back(8);
    TsStyledText t_read;
    TsSystemFileHandle *t_in = Reader(t_bytes);
    ASSERT_EQ(t_read.load(t_in, 7000), IO_NORMAL);
    EXPECT_EQ(Texts(t_read), (std::vector<std::u16string>{u"ab", u"cde"}));
    EXPECT_EQ(TsS_tell(t_in), int64_t(t_bytes.size() - 1));
    EXPECT_EQ(Save(t_read), t_expected.bytes);

    // Given up to a field (here none), the object is left empty.
    TsParagraph *t_list = t_read.grabparagraphs(nullptr);
    ASSERT_NE(t_list, nullptr);
    EXPECT_EQ(t_read.getparagraphs(), nullptr);
    EXPECT_EQ(Save(t_read), (Bytes{25}));
    t_read.setparagraphs(t_list);
}

TEST_F(StyledTextObjectTest, ARecordCutShortFailsAndKeepsNothing)
{
    Record t_record;
    t_record.append(Paragraph7000("ab")).append(Paragraph7000("cde"));
    for (size_t t_cut : {size_t(1), size_t(5), t_record.bytes.size() - 1})
    {
        Bytes t_bytes(t_record.bytes.begin(), t_record.bytes.begin() + t_cut);
        TsStyledText t_read;
        TsSystemFileHandle *t_in = Reader(t_bytes);
        EXPECT_NE(t_read.load(t_in, 7000), IO_NORMAL) << t_cut;
        EXPECT_EQ(t_read.getparagraphs(), nullptr) << t_cut;
    }
}

TEST_F(StyledTextObjectTest, AListStyleBeyondTheKnownOnesExportsWithoutAType)
{
    // Styles as a damaged clipboard held them: three paragraphs whose
    // attribute records give list style 12, which names no list type.
    TsStyledTextInstallHooks();
    const std::string t_pickle(
        "\x5a\x4f\x54\x48\x37\x30\x30\x30\x00\x00\x00\x63\x01\x00\x01\x00\x0e\x00\x17\x00\x11\x68\x65\x6c"
        "\x76\x65\x74\x69\x63\x61\x2c\x75\x6e\x69\x63\x6f\x64\x65\x19\x1a\x00\x03\x6f\x6e\x65\x00\x04\x00"
        "\x02\x00\x10\x0d\x27\x00\x00\x08\x00\x00\x00\x00\x00\x06\x1a\x00\x03\x74\x77\x6f\x00\x04\x00\x02"
        "\x00\x30\x0d\x27\x00\x00\x08\x00\x00\x00\x00\x00\x06\x1a\x00\x05\x63\x61\x66\xc3\x9f\x00\x04\x00"
        "\x01\x00\x2e\x0d\x27\x00\x00\x08\x00\x00\x00\x00\x00\x08\x00",
        111);
    TsAutoValueRef<__TsData> t_data;
    ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_pickle.data()), uindex_t(t_pickle.size()),
                                      t_data.Out()));
    TsParagraph *t_list = TsStyledTextUnpickleParagraphs(t_data, nullptr);
    ASSERT_NE(t_list, nullptr);
    TsDataRef t_html = nullptr;
    ASSERT_TRUE(TsFieldExportHtml(t_list, 0, INT32_MAX, false, nullptr, t_html));
    std::string t_text(reinterpret_cast<const char *>(TsDataGetBytePtr(t_html)), TsDataGetLength(t_html));
    EXPECT_NE(t_text.find("<ol type=\"\">"), std::string::npos) << t_text;
    TsValueRelease(t_html);
    TsStringRef t_rtf = nullptr;
    EXPECT_TRUE(TsFieldExportRtf(t_list, 0, INT32_MAX, nullptr, t_rtf));
    TsValueRelease(t_rtf);
    TsFieldFreeParagraphList(t_list);
}

// [SECTION] The text routines of the RTF reader and writer

TEST(TextEncodeToUnicode, EachEncodingWritesOrSaysWhatItNeeds)
{
    const uint8_t t_bytes[3] = {0x41, 0xE9, 0x00};
    uint16_t t_out[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    uint32_t t_written = 99;
    // Encoding 0 converts nothing.
    EXPECT_TRUE(TsTextEncodeToUnicode(0, t_bytes, 3, t_out, 6, t_written));
    EXPECT_EQ(t_written, 0u);
    EXPECT_EQ(t_out[0], 0xFFFF);
    // Encoding 1: two bytes a byte, each unit the byte's value.
    EXPECT_TRUE(TsTextEncodeToUnicode(1, t_bytes, 3, t_out, 6, t_written));
    EXPECT_EQ(t_written, 6u);
    EXPECT_EQ(t_out[0], 0x41);
    EXPECT_EQ(t_out[1], 0xE9);
    EXPECT_EQ(t_out[2], 0x00);
    EXPECT_FALSE(TsTextEncodeToUnicode(1, t_bytes, 3, t_out, 5, t_written));
    EXPECT_EQ(t_written, 6u);
}

TEST(TextRunnify, RunsEndWhereTheTextStopsOrStartsMappingToNativeBytes)
{
    struct Case
    {
        const char *what;
        std::u16string text;
        uint32_t consumed;
        std::vector<uint8_t> bytes;
    };
    const Case t_cases[] = {
        {"empty", u"", 0, {}},
        {"e and a combining acute is one byte", u"cafe\u0301", 5, {'c', 'a', 'f', 0x8E}},
        {"a character with no byte starts a run without bytes", u"\u4E2Dab", 1, {}},
        {"two accents do not map", u"e\u0301\u0302x", 3, {}},
        {"a surrogate pair does not map", u"\U0001F600a", 2, {}},
        {"a pair's first unit must be a letter", u"=\u0338", 2, {}},
        {"a singleton of the native set", u"\u00E9t\u00E9", 3, {0x8E, 't', 0x8E}},
        {"the run ends at a pair", u"ab\U0001F600c", 2, {'a', 'b'}},
        {"a lone high surrogate is a character of its own", u"\xD800" u"a", 1, {}},
    };
    for (const Case &t_case : t_cases)
    {
        std::vector<uint8_t> t_out(t_case.text.size() + 1, 0);
        uint32_t t_consumed = 99, t_written = 99;
        TsTextRunnify(reinterpret_cast<const uint16_t *>(t_case.text.data()), uint32_t(t_case.text.size()),
                      t_out.data(), t_consumed, t_written);
        EXPECT_EQ(t_consumed, t_case.consumed) << t_case.what;
        EXPECT_EQ(std::vector<uint8_t>(t_out.begin(), t_out.begin() + t_written), t_case.bytes) << t_case.what;
    }
    // Called again on the rest: the letters after U+4E2D are one run.
    std::u16string t_rest = u"ab";
    uint8_t t_bytes[2] = {0, 0};
    uint32_t t_consumed = 0, t_written = 0;
    TsTextRunnify(reinterpret_cast<const uint16_t *>(t_rest.data()), 2, t_bytes, t_consumed, t_written);
    EXPECT_EQ(t_consumed, 2u);
    EXPECT_EQ(t_written, 2u);
}
