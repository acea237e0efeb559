// The styled-text object's record (tag 25 and its paragraphs' records, no
// count and no end mark): written by hand from the record layouts, saved
// byte for byte, read back up to the first byte that is no paragraph tag
// (which is left for the next reader), and cut short.

#include "paragraph_support.h"

#include "text/styled_text_object.h"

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
