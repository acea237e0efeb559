// A field's text on one card as paragraphs: per-card data records holding
// paragraph records read into paragraph rings and written back byte for
// byte, copies, legacy lines turned into paragraphs, damaged records, and
// the walk that offers the runs' fonts to the font table.

#include "paragraph_support.h"

#include "objects/card_data.h"
#include "objects/control_kinds.h"
#include "text/field.h"
#include "text/field_text.h"

using namespace paragraph_test;

namespace
{

// Hand-built card data records go through TsCdata::load, come out as a paragraph ring through
// getparagraphs, and are saved again so that the bytes can be compared with what went in. The
// fixture owns the field that acts as owner and parent, and swaps in the field text hooks for the
// length of a test. Load and Save wrap the reader and writer, and Save sets the global stack file
// version before writing. Later tests hang the records on a field, walk it with a counting
// visitor, and send a whole field through the font table, a save, a load and a second save.
class FieldTextTest : public ParagraphTest
{
protected:
    void SetUp() override
    {
        // The hook pointer is a process global, so the old value is kept before the install and
        // put back in TearDown; otherwise later tests would run with these hooks.
        m_hooks = TsCdataParagraphs;
        TsFieldTextInstallHooks();
        m_field = new TsField;
    }
    void TearDown() override
    {
        // The field is destroyed while the hooks it was used with are still installed, and only
        // then is the old pointer restored.
        m_field->destroy();
        TsCdataParagraphs = m_hooks;
        ParagraphTest::TearDown();
    }
    // A card data record (the tag consumed) with the field as owner; a
    // trailing byte stands for the next record.
    IO_stat Load(TsCdata &x_data, Record p_record, uint32_t p_version)
    {
        // p_record is a by-value copy, so this extra byte does not reach the caller's record,
        // which tests go on to use as the expected output.
        p_record.u8(0x42);
        TsSystemFileHandle *t_in = Reader(p_record.bytes);
        IO_stat t_stat = x_data.load(t_in, m_field, p_version);
        // After a good load the next byte read must be the 0x42, which proves that load took the
        // whole record and nothing more. After a failure the read position means nothing and is
        // not checked.
        if (t_stat == IO_NORMAL)
        {
            uint8_t t_next = 0;
            EXPECT_EQ(IO_read_uint1(t_next, t_in), IO_NORMAL);
            EXPECT_EQ(t_next, 0x42);
        }
        return t_stat;
    }
    Bytes Save(TsCdata &p_data, uint32_t p_version, uint32_t p_part = 0)
    {
        // save takes no version argument, so the version goes in through the global, and it has to
        // be set before the write. It stays set after the return.
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_data.save(t_out, kTsObjectRecordFieldData, p_part), IO_NORMAL);
        return Written(t_out);
    }
    static std::vector<std::u16string> Lines(TsDLlist *p_ring)
    {
        std::vector<std::u16string> t_lines;
        TsParagraph *t_first = static_cast<TsParagraph *>(p_ring);
        // An empty ring is a null pointer, and the do loop below needs a first paragraph to start
        // from.
        if (t_first == nullptr)
            return t_lines;
        TsParagraph *t_paragraph = t_first;
        // The ring has no end marker: the walk stops on coming back to the first paragraph.
        // Testing at the bottom lets a ring of one paragraph give its one line.
        do
        {
            t_lines.push_back(TextOf(t_paragraph->GetInternalStringRef()));
            t_paragraph = t_paragraph->next();
        } while (t_paragraph != t_first);
        return t_lines;
    }

    TsCdataParagraphHooks *m_hooks = nullptr;
    TsField *m_field = nullptr;
};

// Builds one plain paragraph: a text record (12) followed by a single run record (13) that covers
// all of the text.
Record Paragraph7000(const std::string &p_text)
{
    Record r;
    r.u8(12).utf8(p_text);
    // The last two words are the run's start and length in bytes at two bytes a character, so
    // "first" gives 0 and 10. size() counts UTF-8 bytes, so this holds for ASCII text only.
    r.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(uint16_t(p_text.size() * 2));
    return r;
}

TEST_F(FieldTextTest, CardTextIsAParagraphRingWrittenBackByteForByte)
{
    Record t_body;
    // The empty paragraph still has its text record and a run of length 0, so it must survive as a
    // paragraph of its own.
    t_body.u32(7).append(Paragraph7000("first")).append(Paragraph7000("")).append(Paragraph7000("third"));
    // Attributes on the last one: a right-aligned paragraph.
    t_body.u8(26).utf8("attrs").u16(4).u16(0x1).u16(2);
    t_body.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(10);
    TsCdata t_data;
    ASSERT_EQ(Load(t_data, t_body, 7000), IO_NORMAL);
    EXPECT_EQ(t_data.getid(), 7u);
    TsDLlist *t_ring = t_data.getparagraphs(m_field);
    EXPECT_EQ(Lines(t_ring), (std::vector<std::u16string>{u"first", u"", u"third", u"attrs"}));
    // The ring is circular, so the paragraph before the first is the last one.
    TsParagraph *t_last = static_cast<TsParagraph *>(t_ring)->prev();
    EXPECT_EQ(t_last->gettextalign(), 2u);
    EXPECT_EQ(t_last->getparent(), m_field);

    // load is given the record without its tag, while save writes the tag 11 first; apart from
    // that byte the two must agree.
    Record t_expected;
    t_expected.u8(11).append(t_body);
    EXPECT_EQ(Save(t_data, 7000), t_expected.bytes);
    // A copy holds its own equal paragraphs.
    TsCdata t_copy(t_data);
    // The pointers must differ and the bytes must agree: a copy sharing the ring would pass the
    // second check but not this one.
    EXPECT_NE(t_copy.getparagraphs(m_field), t_ring);
    EXPECT_EQ(Save(t_copy, 7000), t_expected.bytes);
    // Written for one card, the id goes as 0.
    Bytes t_part = Save(t_data, 7000, 7);
    // Checked with an ASSERT because the iterators below would run past the end of a shorter
    // result.
    ASSERT_GT(t_part.size(), 5u);
    // Byte 0 is the tag and bytes 1 to 4 are the id, which was 7 in the full save.
    EXPECT_EQ(Bytes(t_part.begin() + 1, t_part.begin() + 5), (Bytes{0, 0, 0, 0}));
}

TEST_F(FieldTextTest, LegacyLinesBecomeParagraphsWhenFirstAskedFor)
{
    // Bit 31 of the id: legacy native text, one line a paragraph.
    Record t_body;
    // The id is 3 once bit 31 is taken off. The length 7 counts the six characters of "ab\n\ncd"
    // and the closing zero.
    t_body.u32(0x80000003).u8(7).raw("ab\n\ncd").u8(0);
    TsCdata t_data;
    ASSERT_EQ(Load(t_data, t_body, 2400), IO_NORMAL);
    ASSERT_TRUE(t_data.islegacytext());
    // Until then it is written back as it came.
    Record t_expected;
    t_expected.u8(11).append(t_body);
    EXPECT_EQ(Save(t_data, 2400), t_expected.bytes);
    TsDLlist *t_ring = t_data.getparagraphs(m_field);
    // getparagraphs converts the data in place, so the legacy state is gone after the first call
    // and later saves take the paragraph form.
    EXPECT_FALSE(t_data.islegacytext());
    EXPECT_EQ(Lines(t_ring), (std::vector<std::u16string>{u"ab", u"", u"cd"}));
    // Then as paragraphs.
    Record t_paragraphs;
    // The id is now written as plain 3, without bit 31, and the blank line between the two
    // newlines has become an empty paragraph.
    t_paragraphs.u8(11).u32(3);
    for (const char *t_line : {"ab", "", "cd"})
        t_paragraphs.append(Paragraph7000(t_line));
    EXPECT_EQ(Save(t_data, 7000), t_paragraphs.bytes);
}

TEST_F(FieldTextTest, DataWithoutParagraphsGetsOneEmptyParagraph)
{
    Record t_body;
    // The record is an id and nothing else, so the byte that Load adds comes where a paragraph tag
    // could be, and load must leave it unread.
    t_body.u32(5);
    TsCdata t_data;
    ASSERT_EQ(Load(t_data, t_body, 7000), IO_NORMAL);
    EXPECT_EQ(Lines(t_data.getparagraphs(m_field)), (std::vector<std::u16string>{u""}));
}

TEST_F(FieldTextTest, DamagedParagraphRecordsFailTheRecord)
{
    // The first case declares 40 bytes of text and has 5, the second declares 30 bytes of
    // attributes and has 2, and the third stops after the first word of a run.
    const Record t_cases[] = {
        Record().u32(1).u8(12).u16(40).raw("short"),                    // text past the end
        Record().u32(1).u8(26).utf8("a").u16(30).u16(0x80),             // attributes past the end
        Record().u32(1).u8(12).utf8("a").u8(13).u32(0x27000008).u16(1), // block cut short
    };
    for (const Record &t_case : t_cases)
    {
        TsCdata t_data;
        // Load is not used here: its extra byte would lengthen the input, which has to end exactly
        // where the record breaks off.
        TsSystemFileHandle *t_in = Reader(t_case.bytes);
        EXPECT_NE(t_data.load(t_in, m_field, 7000), IO_NORMAL);
    }
}

// Counts what the walk offers.
class CountingVisitor : public TsObjectVisitor
{
public:
    // The callbacks count and return true, so none of them asks the walk to stop.
    bool OnField(TsObject *) override
    {
        fields++;
        return true;
    }
    bool OnParagraph(void *) override
    {
        paragraphs++;
        return true;
    }
    bool OnBlock(void *) override
    {
        blocks++;
        return true;
    }
    int fields = 0, paragraphs = 0, blocks = 0;
};

TEST_F(FieldTextTest, TheFieldWalkOffersItsParagraphsAndRuns)
{
    // Two records of two paragraphs with one run each: 4 paragraphs and 4 runs for part 0, but 2
    // paragraphs for part 9 alone.
    for (uint32_t t_id : {4u, 9u})
    {
        Record t_body;
        t_body.u32(t_id).append(Paragraph7000("one")).append(Paragraph7000("two"));
        TsCdata *t_data = new TsCdata;
        ASSERT_EQ(Load(*t_data, t_body, 7000), IO_NORMAL);
        // The field takes the record over, so it is not deleted here.
        m_field->appendcarddata(t_data);
    }
    CountingVisitor t_all;
    EXPECT_TRUE(m_field->visit(kTsVisitStyleDepthFirst, 0, &t_all));
    EXPECT_EQ(t_all.fields, 1);
    EXPECT_EQ(t_all.paragraphs, 4);
    EXPECT_EQ(t_all.blocks, 4);
    CountingVisitor t_one;
    EXPECT_TRUE(m_field->visit(kTsVisitStyleDepthLast, 9, &t_one));
    EXPECT_EQ(t_one.fields, 1);
    EXPECT_EQ(t_one.paragraphs, 2);
    // With shared text only the record of id 0 counts.
    m_field->setflag(true, 0x100000u);
    // The ids are 4 and 9, so the part 0 walk that found 4 paragraphs above now finds none.
    CountingVisitor t_shared;
    EXPECT_TRUE(m_field->visit(kTsVisitStyleDepthFirst, 0, &t_shared));
    EXPECT_EQ(t_shared.paragraphs, 0);
}

TEST_F(FieldTextTest, AFieldRecordWithStyledTextReadsBackAndWritesTheSameBytes)
{
    TsBlockInstallHooks();
    // The records are always built and read in the 7000 form; the version under test governs the
    // field's save and the load that follows.
    for (uint32_t t_version : {7000u, 5500u, 2700u})
    {
        SCOPED_TRACE(t_version);
        TsField *t_field = new TsField;
        for (uint32_t t_id : {0u, 12u})
        {
            Record t_body;
            t_body.u32(t_id).append(Paragraph7000("plain"));
            // Two runs, the second shifted by 3; the first gets a font below.
            t_body.u8(12).utf8("styled");
            t_body.u8(13).u32(0x27000008).u16(0xFFFF).u16(0).u16(6);
            // This run has one word more than the first, the shift of 3, before its start 6 and
            // length 6. In characters that is 3 to 6.
            t_body.u8(13).u32(0x27010008).u16(0xFFFF).u16(3).u16(6).u16(6);
            TsCdata *t_data = new TsCdata;
            ASSERT_EQ(Load(*t_data, t_body, 7000), IO_NORMAL);
            t_field->appendcarddata(t_data);
        }
        TsExecContext ctxt;
        TsAutoStringRef t_font(MakeText(u"Courier"));
        static_cast<TsParagraph *>(t_field->getcarddata()->getparagraphs(t_field))
            ->next()
            ->getblocks()
            ->SetTextFont(ctxt, t_font);

        // The version is set first, then the font table is built from the field, then the field is
        // saved. The table stays in place until the field has been read back and written again.
        Tsstackfileversion = t_version;
        ASSERT_TRUE(TsLogicalFontTableBuild(t_field, 0));
        TsSystemFileHandle *t_out = Writer();
        ASSERT_EQ(t_field->save(t_out, 0, false), IO_NORMAL);
        Bytes t_first = Written(t_out);

        // Read back with the same font table, and written again.
        ASSERT_GT(t_first.size(), 1u);
        // Byte 0 is the field's own tag, which load expects to be consumed already, so the body
        // starts at byte 1.
        EXPECT_EQ(t_first[0], 10);
        TsField *t_read = new TsField;
        Bytes t_body(t_first.begin() + 1, t_first.end());
        t_body.push_back(0);
        ASSERT_EQ(t_read->load(Reader(t_body), t_version), IO_NORMAL);
        TsParagraph *t_styled =
            static_cast<TsParagraph *>(t_read->getcarddata()->getparagraphs(t_read))->next();
        EXPECT_EQ(TextOf(t_styled->GetInternalStringRef()), u"styled");
        // The runs of 6 bytes each come back as two runs of 3 characters and are not merged.
        EXPECT_EQ(BlockRanges(*t_styled), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 3}}));
        TsNameRef t_name = nullptr;
        ASSERT_TRUE(t_styled->getblocks()->gettextfont(t_name));
        EXPECT_TRUE(TsStringIsEqualToCString(TsNameGetString(t_name), "Courier", kTsUnicodeCompareOptionCaseless));
        TsSystemFileHandle *t_again = Writer();
        ASSERT_EQ(t_read->save(t_again, 0, false), IO_NORMAL);
        EXPECT_EQ(Written(t_again), t_first);
        TsLogicalFontTableFinish();
        t_read->destroy();
        t_field->destroy();
    }
}

} // namespace
