// Paragraph attributes: the attribute record inside a tag-26 paragraph
// written by hand from its layout and read field by field in the new and
// the legacy string forms, written back byte for byte, each optional
// attribute alone, damaged records, the getters' inheritance from the
// field, and the exchange with the paragraph-style record.

#include "paragraph_support.h"

#include "objects/control_kinds.h"
#include "text/field.h"
#include "script/exec_context.h"
#include "text/paragraph_field.h"

#include <cstring>

using namespace paragraph_test;

namespace
{

class ParagraphAttrsTest : public ParagraphTest
{
protected:
    // Loads a copy of the record with an extra 0x42 behind it. Reading that byte next proves that
    // loadattrs consumed exactly the bytes the length announces. The check is made on success
    // alone.
    IO_stat LoadAttrs(TsParagraph &x_paragraph, const Record &p_record, uint32_t p_version)
    {
        Record t_record = p_record;
        t_record.u8(0x42);
        TsSystemFileHandle *t_in = Reader(t_record.bytes);
        IO_stat t_stat = x_paragraph.loadattrs(t_in, p_version);
        if (t_stat == IO_NORMAL)
        {
            // The reader stops at the end the length gives.
            uint8_t t_next = 0;
            EXPECT_EQ(IO_read_uint1(t_next, t_in), IO_NORMAL);
            EXPECT_EQ(t_next, 0x42);
        }
        return t_stat;
    }
    // Saving takes its version from the global Tsstackfileversion, while loading takes it as an
    // argument, so the global must be set before saveattrs. It keeps that value afterwards.
    Bytes SaveAttrs(TsParagraph &p_paragraph, uint32_t p_version)
    {
        Tsstackfileversion = p_version;
        TsSystemFileHandle *t_out = Writer();
        EXPECT_EQ(p_paragraph.saveattrs(t_out), IO_NORMAL);
        return Written(t_out);
    }
    TsExecContext ctxt;
};

// Every attribute that has a stored value, in the record's order.
Record FullRecordBody(bool p_new_strings)
{
    Record r;
    // 0x400 is missing because it marks a list indent, which shares its slot with the first
    // indent; the word is 0xFBFF. The values below do not follow the order of the bits: the border
    // width, 0x200, comes before the first indent, 0x4.
    r.u16(0xFFFF & (0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x2000 |
                    0x4000 | 0x8000));
    // Packed: align 2 (right), list style 4, depth-1 3, vGrid, hGrid off,
    // dontWrap on.
    r.u16(uint16_t(2 | (4 << 2) | (3 << 6) | (1 << 10) | (1 << 12)));
    r.u8(3);                           // border width
    r.u16(uint16_t(int16_t(-20)));     // first indent
    r.u16(5);                          // left indent
    r.u16(6);                          // right indent
    r.u16(7);                          // space above
    r.u16(8);                          // space below
    r.u16(2).u16(100).u16(250);        // tab stops
    r.u32(0xFFFF0000);                 // background colour
    r.u32(0xFF0000FF);                 // border colour
    r.u8(4);                           // padding
    r.u16(0x7);                        // extra flags: hidden, metadata, list index
    if (p_new_strings)
        r.utf8("meta");
    else
        r.legacy("meta");
    r.u16(12);                         // list index
    return r;
}

// The length counts the bytes after itself, so a body of 4 bytes gets the prefix 4 and takes 6 in
// all.
Record WithLength(const Record &p_body)
{
    Record r;
    r.u16(uint16_t(p_body.bytes.size())).append(p_body);
    return r;
}

TEST_F(ParagraphAttrsTest, EveryStoredAttributeReadsFieldByFieldAndWritesBack)
{
    // Version 7000 stores strings in the new form and 5500 in the legacy one; the body builder
    // writes the other fields alike for both.
    for (uint32_t t_version : {7000u, 5500u})
    {
        SCOPED_TRACE(t_version);
        Record t_record = WithLength(FullRecordBody(t_version >= 7000));
        TsParagraph t_paragraph;
        ASSERT_EQ(LoadAttrs(t_paragraph, t_record, t_version), IO_NORMAL);
        EXPECT_EQ(t_paragraph.gettextalign(), 2u);
        EXPECT_EQ(t_paragraph.getliststyle(), 4u);
        EXPECT_EQ(t_paragraph.getlistdepth(), 3u);
        // A list paragraph is never a grid row, so its first indent stays.
        EXPECT_FALSE(t_paragraph.getvgrid());
        EXPECT_FALSE(t_paragraph.gethgrid());
        EXPECT_TRUE(t_paragraph.getdontwrap());
        EXPECT_EQ(t_paragraph.getborderwidth(), 3);
        EXPECT_EQ(t_paragraph.getfirstindent(), -20);
        EXPECT_EQ(t_paragraph.getleftindent(), 5);
        EXPECT_EQ(t_paragraph.getrightindent(), 6);
        EXPECT_EQ(t_paragraph.getspaceabove(), 7);
        EXPECT_EQ(t_paragraph.getspacebelow(), 8);
        const uint16_t *t_stops = nullptr;
        uint16_t t_count = 0;
        // Starts as true, so the false expected below must have been written by gettabs.
        bool t_table = true;
        t_paragraph.gettabs(t_stops, t_count, t_table);
        ASSERT_EQ(t_count, 2);
        EXPECT_EQ(t_stops[0], 100);
        EXPECT_EQ(t_stops[1], 250);
        EXPECT_FALSE(t_table);
        uint32_t t_pixel = 0;
        ASSERT_TRUE(t_paragraph.getbackcolor(t_pixel));
        EXPECT_EQ(t_pixel, 0xFFFF0000u);
        ASSERT_TRUE(t_paragraph.getbordercolor(t_pixel));
        EXPECT_EQ(t_pixel, 0xFF0000FFu);
        EXPECT_EQ(t_paragraph.getpadding(), 4);
        EXPECT_TRUE(t_paragraph.gethidden());
        EXPECT_EQ(TextOf(t_paragraph.getmetadata()), u"meta");
        EXPECT_EQ(t_paragraph.getlistindex(), 12u);
        Tsstackfileversion = t_version;
        // The measured size leaves out the two bytes of the length. measureattrs takes no version
        // argument, hence the global set just before.
        EXPECT_EQ(t_paragraph.measureattrs(), t_record.bytes.size() - 2);
        // The vGrid bit that the getter reports as false is still written, since the bytes match
        // in full.
        EXPECT_EQ(SaveAttrs(t_paragraph, t_version), t_record.bytes);
    }
}

TEST_F(ParagraphAttrsTest, EachAttributeAloneHasItsOwnBytes)
{
    // A case sets one attribute, saves it and compares the bytes, then loads those bytes into a
    // second paragraph and saves again, so one record pins both directions. The lambdas must stay
    // without captures to convert to the plain function pointer.
    struct Case
    {
        const char *name;
        void (*set)(TsParagraph &, TsExecContext &);
        Record body; // after the length
    };
    std::vector<Case> t_cases;
    // The setter takes the alignment as a field flag, here 1 << 9, while the record holds it as
    // the small number 1 in the low bits of the packed word.
    t_cases.push_back({"text align center", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 1 << 9; // the field-flag form
                           p.SetTextAlign(c, &v);
                       },
                       Record().u16(0x1).u16(1)});
    t_cases.push_back({"list style decimal", [](TsParagraph &p, TsExecContext &c) { p.setliststyle(4); },
                       Record().u16(0x2).u16(4 << 2)});
    // Setting a depth on a plain paragraph also gives it style 1, disc. Depth 3 is stored as 2,
    // counted from zero, so the packed word is 4 + 128 = 132.
    t_cases.push_back({"list depth 3 makes a disc list", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 3;
                           p.SetListDepth(c, &v);
                       },
                       Record().u16(0x2).u16((1 << 2) | (2 << 6))});
    t_cases.push_back({"first indent", [](TsParagraph &p, TsExecContext &c) {
                           int32_t v = -12;
                           p.SetFirstIndent(c, &v);
                       },
                       Record().u16(0x4).u16(uint16_t(int16_t(-12)))});
    // The value sits where a first indent would, marked by 0x400 instead of 0x4. As with the
    // depth, a plain paragraph becomes a disc list, which adds 0x2 and the packed word.
    t_cases.push_back({"list indent shares the slot", [](TsParagraph &p, TsExecContext &c) {
                           int32_t v = 30;
                           p.SetListIndent(c, &v);
                       },
                       Record().u16(0x2 | 0x400).u16(1 << 2).u16(30)});
    // Values out of range are clamped, not refused: -5 is stored as 0 and, in the next case, 99999
    // as 32767.
    t_cases.push_back({"space above clamps at 0", [](TsParagraph &p, TsExecContext &c) {
                           int32_t v = -5;
                           p.SetSpaceAbove(c, &v);
                       },
                       Record().u16(0x20).u16(0)});
    t_cases.push_back({"space below clamps at 32767", [](TsParagraph &p, TsExecContext &c) {
                           int32_t v = 99999;
                           p.SetSpaceBelow(c, &v);
                       },
                       Record().u16(0x40).u16(32767)});
    // The Has bit 0x800 is written with a packed word of 0, which keeps an explicit false apart
    // from an attribute that was never set.
    t_cases.push_back({"hGrid false is still stored", [](TsParagraph &p, TsExecContext &c) {
                           bool v = false;
                           p.SetHGrid(c, &v);
                       },
                       Record().u16(0x800).u16(0)});
    t_cases.push_back({"vGrid", [](TsParagraph &p, TsExecContext &c) {
                           bool v = true;
                           p.SetVGrid(c, &v);
                       },
                       Record().u16(0x1000).u16(1 << 10)});
    t_cases.push_back({"dontWrap", [](TsParagraph &p, TsExecContext &c) {
                           bool v = true;
                           p.SetDontWrap(c, &v);
                       },
                       Record().u16(0x4000).u16(1 << 12)});
    // No packed attribute is set, so the packed word is left out and the body is 3 bytes: the
    // flags and one byte of width.
    t_cases.push_back({"border width", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 2;
                           p.SetBorderWidth(c, &v);
                       },
                       Record().u16(0x200).u8(2)});
    // A null array with a count of 0 still sets the attribute: an explicitly empty list, stored as
    // its count alone.
    t_cases.push_back({"no tab stops", [](TsParagraph &p, TsExecContext &c) { p.SetTabStops(c, nullptr, 0, false); },
                       Record().u16(0x80).u16(0)});
    t_cases.push_back({"padding", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 9;
                           p.SetPadding(c, &v);
                       },
                       Record().u16(0x8000).u8(9)});
    // Hidden lies in the extra word, which is written even though the main flags are 0. The bit is
    // itself the value, so nothing follows it.
    t_cases.push_back({"hidden has no value", [](TsParagraph &p, TsExecContext &c) {
                           bool v = true;
                           p.SetInvisible(c, &v);
                       },
                       Record().u16(0).u16(0x1)});
    // The index is held between 1 and 65535: 0 is stored as 1 and, in the next case, 70000 as
    // 65535.
    t_cases.push_back({"list index at least 1", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 0;
                           p.SetListIndex(c, &v);
                       },
                       Record().u16(0).u16(0x4).u16(1)});
    t_cases.push_back({"list index at most 65535", [](TsParagraph &p, TsExecContext &c) {
                           uint32_t v = 70000;
                           p.SetListIndex(c, &v);
                       },
                       Record().u16(0).u16(0x4).u16(65535)});
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsParagraph t_paragraph;
        t_case.set(t_paragraph, ctxt);
        Record t_expected = WithLength(t_case.body);
        EXPECT_EQ(SaveAttrs(t_paragraph, 7000), t_expected.bytes);
        TsParagraph t_read;
        ASSERT_EQ(LoadAttrs(t_read, t_expected, 7000), IO_NORMAL);
        EXPECT_EQ(SaveAttrs(t_read, 7000), t_expected.bytes);
    }
}

TEST_F(ParagraphAttrsTest, ARecordWithoutTheExtraWordLeavesTheLaterFlagsClear)
{
    // This record ends after the left indent, with a length of 4 and no extra word. The flag bits
    // 0xF0000 in memory must then be clear, and saving must not add the word, or the bytes would
    // differ.
    Record t_record = WithLength(Record().u16(0x8).u16(uint16_t(int16_t(-3))));
    TsParagraph t_paragraph;
    ASSERT_EQ(LoadAttrs(t_paragraph, t_record, 7000), IO_NORMAL);
    EXPECT_EQ(t_paragraph.getleftindent(), -3);
    EXPECT_EQ(t_paragraph.getattrs()->flags & 0xF0000u, 0u);
    EXPECT_FALSE(t_paragraph.gethidden());
    EXPECT_EQ(SaveAttrs(t_paragraph, 7000), t_record.bytes);
}

TEST_F(ParagraphAttrsTest, UnknownTrailingBytesAreSkipped)
{
    // A longer record than this reader knows: the rest is passed over.
    Record t_body = Record().u16(0x20).u16(4).u16(0).u8(0xAA).u8(0xBB);
    TsParagraph t_paragraph;
    // The body is 8 bytes: flags, space above and extra word take 6, then come AA and BB. The 0x42
    // check in LoadAttrs shows that both were passed over.
    ASSERT_EQ(LoadAttrs(t_paragraph, WithLength(t_body), 7000), IO_NORMAL);
    EXPECT_EQ(t_paragraph.getspaceabove(), 4);
}

TEST_F(ParagraphAttrsTest, DamagedRecordsFail)
{
    struct Case
    {
        const char *name;
        Record record;
    };
    // The lengths are written by hand, not by WithLength, so that they can disagree with the
    // content. In "length too short" the left indent is there to be read but lies outside the
    // announced 2 bytes, so the load must fail instead of reading on.
    const Case t_cases[] = {
        // A tab count beyond the record's bytes.
        {"tab count that lies", Record().u16(4).u16(0x80).u16(60000)},
        // A length shorter than the fields its flags ask for.
        {"length too short", Record().u16(2).u16(0x8).u16(5)},
        {"no flags", Record().u16(2)},
        {"metadata cut short", Record().u16(8).u16(0).u16(0x2).u16(40).u8('a')},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        TsParagraph t_paragraph;
        TsSystemFileHandle *t_in = Reader(t_case.record.bytes);
        EXPECT_NE(t_paragraph.loadattrs(t_in, 7000), IO_NORMAL);
    }
}

TEST_F(ParagraphAttrsTest, ListParagraphsAreNeverGridRows)
{
    // A paragraph with vGrid set reports itself as not wrapping and as having no first indent. The
    // -20 set meanwhile is kept, and shows once the list style stops the paragraph from being a
    // grid row.
    TsParagraph t_paragraph;
    bool t_true = true;
    t_paragraph.SetVGrid(ctxt, &t_true);
    EXPECT_TRUE(t_paragraph.getvgrid());
    EXPECT_TRUE(t_paragraph.getdontwrap());
    EXPECT_EQ(t_paragraph.getfirstindent(), 0);
    int32_t t_indent = -20;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    EXPECT_EQ(t_paragraph.getfirstindent(), 0);
    t_paragraph.setliststyle(kTsParagraphListStyleDisc);
    EXPECT_FALSE(t_paragraph.getvgrid());
    EXPECT_EQ(t_paragraph.getfirstindent(), -20);
}

TEST_F(ParagraphAttrsTest, HorizontalPaddingComesFromAGridFieldsMargin)
{
    TsField *t_field = new TsField;
    t_field->setflag(true, kTsFieldFlagVGrid);
    struct Case
    {
        int32_t margin;
        int32_t expected;
    };
    // The paragraph takes vGrid from the field, and its padding is then the left margin less 3,
    // not below 0: 8 gives 5, 20 gives 17, and 2 gives 0.
    for (Case t_case : {Case{8, 5}, Case{3, 0}, Case{2, 0}, Case{20, 17}})
    {
        SCOPED_TRACE(t_case.margin);
        t_field->SetLeftMargin(ctxt, t_case.margin);
        TsParagraph t_paragraph;
        t_paragraph.setparent(t_field);
        EXPECT_EQ(t_paragraph.gethpadding(), t_case.expected);
        // An explicit vGrid false gives no padding, whatever the field says.
        bool t_false = false;
        t_paragraph.SetVGrid(ctxt, &t_false);
        EXPECT_EQ(t_paragraph.gethpadding(), 0);
        // An explicit padding wins.
        uint32_t t_padding = 2;
        t_paragraph.SetPadding(ctxt, &t_padding);
        EXPECT_EQ(t_paragraph.gethpadding(), 2);
    }
    t_field->destroy();
}

TEST_F(ParagraphAttrsTest, ListLabelWidthAndTableWidth)
{
    TsParagraph t_paragraph;
    t_paragraph.setliststyle(kTsParagraphListStyleDecimal);
    int32_t t_indent = -20;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    // A negative first indent makes the room for the label, so -20 gives a width of 20. A positive
    // one makes none, and the width is 0.
    EXPECT_EQ(t_paragraph.getlistlabelwidth(), 20);
    t_indent = 5;
    t_paragraph.SetFirstIndent(ctxt, &t_indent);
    EXPECT_EQ(t_paragraph.getlistlabelwidth(), 0);

    // A table width needs vGrid and two equal stops at the end of the list. It is then the last
    // stop less 1, so 200 gives 199; the other cases give 0.
    struct Case
    {
        std::vector<uint16_t> stops;
        bool grid;
        int32_t expected;
    };
    const Case t_cases[] = {
        {{100, 200, 200}, true, 199},
        {{100, 200}, true, 0},
        {{100}, true, 0},
        {{100, 200, 200}, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TsParagraph t_grid;
        bool t_value = t_case.grid;
        t_grid.SetVGrid(ctxt, &t_value);
        t_grid.SetTabStops(ctxt, t_case.stops.data(), uint16_t(t_case.stops.size()), false);
        EXPECT_EQ(t_grid.gettablewidth(), t_case.expected);
    }
}

TEST_F(ParagraphAttrsTest, ParagraphStylesCarryEveryAttribute)
{
    TsParagraph t_source;
    Record t_record = WithLength(FullRecordBody(true));
    ASSERT_EQ(LoadAttrs(t_source, t_record, 7000), IO_NORMAL);
    TsFieldParagraphStyle t_style = {};
    t_source.exportattrs(t_style);
    // The low 18 bits are the Has bits. This record lacks the list indent, 0x400, so 0x3FFFF less
    // that bit gives 0x3FBFF.
    EXPECT_EQ(t_style.flags & 0x3FFFFu, 0x3FBFFu);
    EXPECT_EQ((t_style.flags & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift, 2u);
    EXPECT_EQ((t_style.flags & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift, 4u);
    // The style's depth counts from one, so the record's 3 reads as 4. The vGrid checked next is
    // the stored bit, which getvgrid reports as false for a list paragraph.
    EXPECT_EQ(TsFieldParagraphStyleListDepth(t_style.flags), 4u);
    EXPECT_NE(t_style.flags & kTsFieldParagraphStyleVGrid, 0u);
    EXPECT_EQ(t_style.flags & kTsFieldParagraphStyleHGrid, 0u);
    EXPECT_NE(t_style.flags & kTsFieldParagraphStyleDontWrap, 0u);
    EXPECT_NE(t_style.flags & kTsFieldParagraphStyleHidden, 0u);
    EXPECT_EQ(t_style.first_indent, -20);
    EXPECT_EQ(t_style.tab_stop_count, 2);
    EXPECT_EQ(t_style.list_index, 12);

    // Imported into another paragraph it writes the same record.
    TsParagraph t_copy;
    t_copy.importattrs(t_style);
    EXPECT_EQ(SaveAttrs(t_copy, 7000), t_record.bytes);
    // And a copied paragraph has its own equal record.
    TsParagraph t_clone(t_copy);
    EXPECT_EQ(SaveAttrs(t_clone, 7000), t_record.bytes);
}

TEST_F(ParagraphAttrsTest, ListIndentsExportAsTheirAbsoluteValue)
{
    TsParagraph t_paragraph;
    int32_t t_indent = -24;
    // The sign of a list indent is dropped by the getter and the export alike, whereas a first
    // indent of -20 is exported with its sign.
    t_paragraph.SetListIndent(ctxt, &t_indent);
    TsFieldParagraphStyle t_style = {};
    t_paragraph.exportattrs(t_style);
    EXPECT_NE(t_style.flags & kTsFieldParagraphStyleHasListIndent, 0u);
    EXPECT_EQ(t_style.list_indent, 24);
    EXPECT_EQ(t_paragraph.getlistindent(), 24);
}

TEST_F(ParagraphAttrsTest, AStyleWithNothingLeavesNoRecord)
{
    TsParagraph t_paragraph;
    TsFieldParagraphStyle t_style = {};
    t_paragraph.importattrs(t_style);
    EXPECT_FALSE(t_paragraph.hasattrs());
    // Clearing the last attribute lets cleanattrs drop the record.
    uint32_t t_width = 2;
    t_paragraph.SetBorderWidth(ctxt, &t_width);
    ASSERT_TRUE(t_paragraph.hasattrs());
    t_paragraph.cleanattrs();
    EXPECT_TRUE(t_paragraph.hasattrs());
    // A null pointer removes the attribute instead of setting a value, so the second cleanattrs
    // finds nothing left to keep.
    t_paragraph.SetBorderWidth(ctxt, nullptr);
    t_paragraph.cleanattrs();
    EXPECT_FALSE(t_paragraph.hasattrs());
}

TEST_F(ParagraphAttrsTest, ListStyleWords)
{
    // The position in this array is the style number, with the empty word for 0, and the loop
    // checks the conversion in both directions.
    const char *const t_words[] = {"", "disc", "circle", "square", "decimal", "lower latin", "upper latin",
                                   "lower roman", "upper roman", "skip"};
    for (uint32_t i = 0; i < 10; i++)
    {
        EXPECT_STREQ(TsParagraphListStyleToWord(i), t_words[i]);
        TsAutoStringRef t_word(MakeText(std::u16string(t_words[i], t_words[i] + strlen(t_words[i]))));
        // 99 is not among the styles tried, so even for style 0 a match proves that the function
        // wrote its result.
        uint32_t t_style = 99;
        ASSERT_TRUE(TsParagraphListStyleFromWord(t_word, t_style));
        EXPECT_EQ(t_style, i);
    }
    // Part of a known word is not accepted: "roman" occurs in two of the words but names neither
    // style.
    TsAutoStringRef t_other(MakeText(u"roman"));
    uint32_t t_style = 0;
    EXPECT_FALSE(TsParagraphListStyleFromWord(t_other, t_style));
}

} // namespace
