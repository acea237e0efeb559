// The RTF reader over documents written by hand from the RTF 1.x rules:
// records in order, character and paragraph formatting, colour and font
// tables, code pages, Unicode escapes and their fallbacks, tables, fields,
// list tables with overrides and legacy numbering, errors, deep nesting,
// and the paragraphs the converter builds.

#include "exchange_support.h"

#include "text/rtf_reader.h"

using namespace exchange_test;

namespace
{

// A record is either a paragraph or a block of text, and the flag says which of p and b was
// filled. The strings are UTF-8 copies, so a test can read them after the reader has returned.
struct Rec
{
    bool paragraph;
    TsTextParagraph p;
    TsTextBlock b;
    std::string text; // UTF-8
    std::string font;
    std::string link;
    std::string metadata;
    std::string paragraph_metadata;
};

// The callback handed to TsRtfRead, with the vector as its context. A null paragraph means that
// the record is a block, which is then dereferenced without a check, so a call must give one of
// the two.
bool Record(void *p_context, const TsTextParagraph *p_paragraph, const TsTextBlock *p_block)
{
    std::vector<Rec> &x = *static_cast<std::vector<Rec> *>(p_context);
    Rec r{};
    if (p_paragraph != nullptr)
    {
        r.paragraph = true;
        r.p = *p_paragraph;
        r.paragraph_metadata = Utf8(p_paragraph->metadata);
        // The text has been copied above, and the borrowed pointer is cleared so that the stored
        // record can't lead back to the reader's data.
        r.p.metadata = nullptr;
    }
    else
    {
        r.b = *p_block;
        TsStringRef t_string = nullptr;
        // The block's text has to be UTF-16, because the next line reads it through unichar_t with
        // text_length as the count of units.
        EXPECT_FALSE(p_block->string_native);
        EXPECT_TRUE(TsStringCreateWithChars(static_cast<const unichar_t *>(p_block->text), p_block->text_length, t_string));
        r.text = Utf8(t_string);
        // The string was created here just for the conversion, so its reference is given back
        // here.
        TsValueRelease(t_string);
        r.font = p_block->font_name != nullptr ? p_block->font_name : "";
        r.link = p_block->link != nullptr ? Utf8(TsNameGetString(p_block->link)) : "";
        r.metadata = p_block->metadata != nullptr ? Utf8(p_block->metadata) : "";
        // The vector outlives this call, so the block's pointers are cleared once copied. Tests
        // compare font, link, metadata and text of the Rec instead.
        r.b.font_name = nullptr;
        r.b.link = nullptr;
        r.b.metadata = nullptr;
        r.b.text = nullptr;
    }
    x.push_back(r);
    return true;
}

// An unexpected status is a non-fatal failure that prints the document. The records gathered
// before an error are returned too, which the error tests depend on.
std::vector<Rec> Read(const std::string &p_rtf, TsRtfStatus p_expected = kTsRtfStatusOK)
{
    std::vector<Rec> t_records;
    EXPECT_EQ(TsRtfRead(p_rtf.data(), uint32_t(p_rtf.size()), Record, &t_records), p_expected) << p_rtf;
    return t_records;
}

// The texts of the block records, a "|" before each paragraph record.
std::string Shape(const std::vector<Rec> &p_records)
{
    // A paragraph's record stands ahead of its text, so "a\line b" gives paragraph, a, paragraph,
    // b and the shape "|[a]|[b]". Brackets around each block show where the reader split the text.
    std::string t_shape;
    for (const Rec &r : p_records)
        t_shape += r.paragraph ? std::string("|") : "[" + r.text + "]";
    return t_shape;
}

// Holds the paragraph list that the converter built, so that a test can import several documents
// in turn without freeing them itself.
class RtfImport : public ::testing::Test
{
protected:
    void TearDown() override { TsFieldFreeParagraphList(m_list); }
    TsParagraph *Import(const std::string &p_rtf)
    {
        // The previous result is freed first, so a pointer from an earlier Import is dead after
        // the next one. On the first call the list is still null.
        TsFieldFreeParagraphList(m_list);
        m_list = TsFieldImportRtf(nullptr, p_rtf.data(), uint32_t(p_rtf.size()));
        // A list is expected for empty and broken documents too, not just for well-formed ones.
        EXPECT_NE(m_list, nullptr);
        return m_list;
    }
    // Owned by the fixture. Import returns the same pointer, so a test must not free it.
    TsParagraph *m_list = nullptr;
};

TEST(RtfReader, RecordsOfTextAndParagraphs)
{
    struct Case
    {
        const char *rtf;
        const char *shape;
    } t_cases[] = {
        {"plain, no header", "|[plain, no header]"},
        {"{\\rtf1 text\\par}", "|[text]"},
        {"{\\rtf1 text\\par\\par}", "|[text]|"},
        {"{\\rtf1 a\\line b}", "|[a]|[b]"},
        {"{\\rtf1 a\\\nb}", "|[a]|[b]"},
        {"{\\rtf1 a\\\r\nb}", "|[ab]"},
        {"{\\rtf1 a\r\nb}", "|[ab]"},
        {"{\\rtf1 a\\cell b\\cell c\\cell\\row}", "|[a\tb\tc]"},
        {"{\\rtf1 a\\tab b}", "|[a\tb]"},
        {"{\\rtf1 \\{\\}\\\\}", "|[{}\\]"},
        {"{\\rtf1 \\bullet\\lquote\\rquote\\ldblquote\\rdblquote}", "|[\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D]"},
        {"{\\rtf1 \\uc1\\u8364?x}", "|[\xE2\x82\xACx]"},
        {"{\\rtf1 \\u-3?}", "|[\xEF\xBF\xBD]"},
        {"{\\rtf1 \\uc2\\u8364??x}", "|[\xE2\x82\xACx]"},
        {"{\\rtf1 \\uc2\\u8364?{x}}", "|[\xE2\x82\xACx]"},
        {"{\\rtf1 \\u8232?b}", "||[b]"},
        {"{\\rtf1 \\'80\\'e9}", "|[\xE2\x82\xAC\xC3\xA9]"},
        {"{\\rtf1\\mac \\'80}", "|[\xC3\x84]"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0}", "|[\xD0\x90]"},
        // The non-breaking space and hyphen are characters; the optional
        // hyphen and unlisted symbols are ignored.
        {"{\\rtf1 a\\~b\\-c\\_d\\zzz e}", "|[a\xC2\xA0" "bc\xE2\x80\x91" "de]"},
        {"{\\rtf1 {\\*\\unknown hidden}{\\info{\\title t}}shown}", "|[shown]"},
        {"{\\rtf1 {\\pict\\bin3 }}}}x}", "|[x]"},
        {"{\\rtf1 \\bin2 {}x}", "|[{}x]"},
        {"", ""},
        {"{\\rtf1 }", ""},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(Shape(Read(c.rtf)), c.shape) << c.rtf;
}

// Each change of formatting starts a new block, so block n of the shape is r[n], with the
// paragraph's record at r[0]. The style values are compared whole: 85 (0x55) is plain text, and
// each attribute adds its own bit.
TEST(RtfReader, CharacterFormatting)
{
    std::vector<Rec> r = Read("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\froman\\fcharset77 Times;}}"
                              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                              "a{\\b b}{\\i\\b c}\\ul d\\ulnone{\\strike e}{\\up f}{\\up0 g}{\\dn h}"
                              "\\cf1\\cb2\\b i\\plain j\\f1\\fs36\\b k{\\b0 l}\\cf9 m}");
    // Fatal, because the checks below index the records by position.
    ASSERT_EQ(Shape(r), "|[a][b][c][d][e][f][g][h][i][j][k][l][m]");
    // The tables' group ends count as a change: plain text from here on.
    EXPECT_EQ(r[1].b.font_style, 85u);
    EXPECT_EQ(r[1].b.foreground_color, kTsTextColorNone);
    // Before any formatting text has no attributes.
    std::vector<Rec> t_plain = Read("no header");
    ASSERT_EQ(t_plain.size(), 2u);
    EXPECT_EQ(t_plain[1].b.font_style, 0u);
    EXPECT_EQ(t_plain[1].b.font_size, 0u);
    // Bold adds 0x02 to 0x55, which gives 0x57. Italic adds 0x100, underline 0x1000 and strikeout
    // 0x2000 in the checks that follow.
    EXPECT_EQ(r[2].b.font_style, 0x57u);
    EXPECT_EQ(r[3].b.font_style, 0x157u);
    EXPECT_EQ(r[4].b.font_style, 0x1055u);
    EXPECT_EQ(r[5].b.font_style, 0x2055u);
    EXPECT_EQ(r[6].b.text_shift, -4);
    EXPECT_EQ(r[7].b.text_shift, 0);
    EXPECT_EQ(r[8].b.text_shift, 4);
    // Red is in the lowest byte: \red255 reads as 0x0000FF, and \blue255 as 0xFF0000.
    EXPECT_EQ(r[9].b.foreground_color, 0x0000FFu);
    EXPECT_EQ(r[9].b.background_color, 0xFF0000u);
    EXPECT_EQ(r[9].b.font_style, 0x57u);
    // plain keeps the colours.
    EXPECT_EQ(r[10].b.foreground_color, 0x0000FFu);
    // Bold is gone, from 0x57 back to 85, though the colours set beside it stay.
    EXPECT_EQ(r[10].b.font_style, 85u);
    EXPECT_EQ(r[11].font, "Times");
    // \fs counts half points, so 36 is a size of 18.
    EXPECT_EQ(r[11].b.font_size, 18u);
    EXPECT_EQ(r[11].b.font_style, 0x57u);
    // \b0 switches bold off inside its group although the text around it is bold.
    EXPECT_EQ(r[12].b.font_style, 85u);
    // The table has entries 0 to 2, so index 9 finds none and the text falls back to no colour
    // instead of failing.
    EXPECT_EQ(r[13].b.foreground_color, kTsTextColorNone);
}

TEST(RtfReader, ColourTableEntries)
{
    std::vector<Rec> r = Read("{\\rtf1{\\colortbl;\\red255;\\green7;}\\cf0 a\\cf1 b\\cf2 c}");
    ASSERT_EQ(Shape(r), "|[a][b][c]");
    // Entry 0 is the empty one before the first semicolon, and it stands for no colour.
    EXPECT_EQ(r[1].b.foreground_color, kTsTextColorNone);
    EXPECT_EQ(r[2].b.foreground_color, 0x0000FFu);
    // Components not given in an entry keep the previous entry's values.
    EXPECT_EQ(r[3].b.foreground_color, 0x0007FFu);
}

TEST(RtfReader, FontCharsetsSelectCodePages)
{
    // The bytes 82 A0 are one character in the Japanese code page, so the reader has to join two
    // hex escapes before it converts. C0 is a Cyrillic letter under charset 204, and font 9 isn't
    // in the table.
    std::vector<Rec> r = Read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 Gothic;}{\\f2\\fcharset204 Cyr;}"
                              "{\\f3\\fcharset2 Symbol;}}\\f1 \\'82\\'a0\\f2 \\'c0\\f3 \\'41\\f9 x}");
    ASSERT_GE(r.size(), 2u);
    // The texts are joined because this test is about the characters, not about where the blocks
    // are split.
    std::string t_text;
    for (const Rec &e : r)
        t_text += e.text;
    // U+3042, U+0410 and x. The byte 41 under the symbol charset leaves no text.
    EXPECT_EQ(t_text, "\xE3\x81\x82\xD0\x90x");
}

TEST(RtfReader, ParagraphFormatting)
{
    // Each paragraph here has one block, so the paragraph records are r[0], r[2] and r[4].
    std::vector<Rec> r = Read("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\qc\\li720\\fi-360\\ri40\\sb240\\sa100"
                              "\\brdrw30\\brdsp40\\brdrcf1\\cbpat1 a\\par\\pard\\qr b\\par\\pard c}");
    ASSERT_EQ(Shape(r), "|[a]|[b]|[c]");
    const TsTextParagraph &p = r[0].p;
    EXPECT_EQ(p.text_align, 1u);
    // Measures are given in twentieths of a point: 720 / 20 is 36, and -360 / 20 is -18.
    EXPECT_EQ(p.left_indent, 36);
    EXPECT_EQ(p.first_indent, -18);
    EXPECT_EQ(p.right_indent, 2);
    EXPECT_EQ(p.space_above, 12);
    EXPECT_EQ(p.space_below, 5);
    // 30 / 20 is 1.5, and the fraction is dropped.
    EXPECT_EQ(p.border_width, 1);
    EXPECT_EQ(p.padding, 2);
    EXPECT_EQ(p.border_color, 0x030201u);
    EXPECT_EQ(p.background_color, 0x030201u);
    EXPECT_EQ(r[2].p.text_align, 2u);
    // \pard cleared the indents and colours of the first paragraph before \qr set the new
    // alignment.
    EXPECT_EQ(r[2].p.left_indent, 0);
    EXPECT_EQ(r[2].p.background_color, kTsTextColorNone);
    EXPECT_EQ(r[4].p.text_align, 0u);
}

TEST(RtfReader, FieldsGiveLinksAndMetadata)
{
    // Five fields with different instructions. The instruction text must not show up in the shape,
    // just the result of each field.
    std::vector<Rec> r = Read("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt link}}b"
                              "{\\field{\\*\\fldinst{ WDANCHOR \"spot\"}}{\\fldrslt anchor}}"
                              "{\\field{\\*\\fldinst HYPERLINK http://y/}{\\fldrslt bare}}"
                              "{\\field{\\*\\fldinst WDMETADATA \"md\"}{\\fldrslt meta}}"
                              "{\\field{\\*\\fldinst WDLINEMETADATA \"pm\"}{\\fldrslt line}}}");
    ASSERT_EQ(Shape(r), "|[a][link][b][anchor][bare][meta][line]");
    EXPECT_EQ(r[2].link, "http://x/");
    // A link adds 0x4000 to the plain 0x55. The anchor below has a link name but not this bit.
    EXPECT_EQ(r[2].b.font_style, 0x4055u);
    // The link ends with its field's group, so the text after it has none.
    EXPECT_EQ(r[3].link, "");
    EXPECT_EQ(r[4].link, "spot");
    EXPECT_EQ(r[4].b.font_style & 0x4000u, 0u);
    // An address without quotes gives no link, but the field's result is still read as text.
    EXPECT_EQ(r[5].link, "");
    EXPECT_EQ(r[6].metadata, "md");
    // The field with the line metadata comes last in the paragraph, and the paragraph's record,
    // which stands ahead of these texts, has none of it.
    EXPECT_EQ(r[0].paragraph_metadata, "");
}

TEST(RtfReader, ListTablesAndOverrides)
{
    // \ls picks an override, the override names a list by its \listid, and \ilvl picks the level
    // in that list. So \ls1\ilvl2 leads to list 5 and its third level, \levelnfc0.
    std::vector<Rec> r = Read(
        "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9702 ?;}}"
        "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9642 ?;}}{\\listlevel\\levelnfc0{\\leveltext\\'02\\'02.;}}"
        "\\listid5}{\\list{\\listlevel\\levelnfc4}{\\listlevel\\levelnfc2}\\listid6}}"
        "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}{\\listoverride\\listid6\\ls2}}"
        "\\pard\\ls1\\ilvl0 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1\\ilvl2 c\\par\\pard\\ls2 d\\par"
        "\\pard\\ls2\\ilvl1{\\listtext\\tab}e\\par\\pard\\ls7 f\\par\\pard g}");
    ASSERT_EQ(Shape(r), "|[a]|[b]|[c]|[d]|[e]|[f]|[g]");
    struct Want
    {
        // The depth is \ilvl plus one. \ls7 has no override, so paragraph f gets 0 and 0 like g,
        // which has no list at all.
        uint32_t style, depth;
    } t_want[] = {{2, 1}, {3, 2}, {4, 3}, {5, 1}, {9, 2}, {0, 0}, {0, 0}};
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(r[2 * i].p.list_style, t_want[i].style) << i;
        EXPECT_EQ(r[2 * i].p.list_depth, t_want[i].depth) << i;
    }
}

TEST(RtfReader, LegacyNumbering)
{
    // Numbering written in the paragraph itself, without list tables. The bullet character inside
    // the \pn group must not become text.
    std::vector<Rec> r = Read("{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}a\\par\\pard{\\*\\pn\\pnlvlbody\\pndec}b\\par"
                              "\\pard{\\*\\pn\\pnlvl3\\pnlcrm}c\\par\\pard d}");
    ASSERT_EQ(Shape(r), "|[a]|[b]|[c]|[d]");
    EXPECT_EQ(r[0].p.list_style, 1u);
    EXPECT_EQ(r[0].p.list_depth, 1u);
    EXPECT_EQ(r[2].p.list_style, 4u);
    EXPECT_EQ(r[2].p.list_depth, 1u);
    EXPECT_EQ(r[4].p.list_style, 7u);
    // \pnlvl3 gives the depth directly, while the bullet and body forms above stand at depth 1.
    EXPECT_EQ(r[4].p.list_depth, 3u);
    // \pard ends the numbering.
    EXPECT_EQ(r[6].p.list_style, 0u);
}

TEST(RtfReader, ErrorsKeepWhatWasReported)
{
    // These rows sit on both sides of two limits. A control word may have 31 letters but not 32. A
    // parameter may have 19 characters with the minus sign counted, so 18 digits after a minus
    // pass and 19 fail.
    struct Case
    {
        const char *rtf;
        TsRtfStatus status;
        // Text still waiting when the error comes isn't reported: "a\par b}}c" gives a but not b,
        // and a lone "a" before a bad ending gives nothing.
        const char *shape;
    } t_cases[] = {
        {"{\\rtf1 a\\par b}}c", kTsRtfStatusUnbalancedGroup, "|[a]"},
        {"{\\rtf1 a\\par b\\'zz}", kTsRtfStatusBadHexDigit, "|[a]"},
        {"{\\rtf1 a\\par b\\'4", kTsRtfStatusBadHexDigit, "|[a]"},
        {"{\\rtf1 a\\", kTsRtfStatusBadControlSymbol, ""},
        {"{\\rtf1 a\\par \\abcdefghijklmnopqrstuvwxyzabcdef}", kTsRtfStatusControlWordTooLong, "|[a]"},
        {"{\\rtf1 a\\abcdefghijklmnopqrstuvwxyzabcde}", kTsRtfStatusOK, "|[a]"},
        {"{\\rtf1 a\\par \\fs12345678901234567890 b}", kTsRtfStatusParameterTooLong, "|[a]"},
        {"{\\rtf1 \\fs-123456789012345678 b}", kTsRtfStatusOK, "|[b]"},
        {"{\\rtf1 a\\par \\fs-1234567890123456789 b}", kTsRtfStatusParameterTooLong, "|[a]"},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(Shape(Read(c.rtf, c.status)), c.shape) << c.rtf;
}

TEST(RtfReader, DeepNestingAndHugeParameters)
{
    // A reader that called itself for each group could run out of stack at this depth.
    std::string t_rtf = "{\\rtf1 ";
    for (int i = 0; i < 100000; i++)
        t_rtf += "{\\b ";
    t_rtf += "x";
    for (int i = 0; i < 100000; i++)
        t_rtf += "}";
    // The groups are balanced again here. The status must still be OK, so out-of-range parameters
    // aren't errors. What becomes of y is left open.
    t_rtf += "\\fs2147483647\\cf99999999\\ilvl99\\uc-5\\u99999999 y}";
    std::vector<Rec> r = Read(t_rtf);
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[1].text, "x");
    EXPECT_EQ(r[1].b.font_style, 0x57u);
}

// Nineteen digits are a parameter the reader takes; the value saturates
// instead of overflowing, so the largest size holds.
TEST(RtfReader, NineteenDigitParametersSaturate)
{
    std::vector<Rec> r = Read("{\\rtf1 \\fs9999999999999999999 y\\fs-999999999999999999 z}");
    ASSERT_EQ(Shape(r), "|[y][z]");
    // The largest value of 16 bits.
    EXPECT_EQ(r[1].b.font_size, 65535u);
    // A negative size ends at 0.
    EXPECT_EQ(r[2].b.font_size, 0u);
}

TEST_F(RtfImport, ParagraphsFromTheConverter)
{
    TsParagraph *t_list = Import("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green128\\blue0;}"
                                 "\\qc\\f0\\fs28 Hello {\\b\\cf1 bold}\\par\\pard plain\\par}");
    // The last \par ends "plain" and doesn't open a third, empty paragraph.
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"Hello bold", "plain"}));
    std::vector<TsParagraph *> t_paragraphs = Paragraphs(t_list);
    EXPECT_EQ(t_paragraphs[0]->gettextalign(), 1u);
    std::vector<RunInfo> t_runs = Runs(t_paragraphs[0]);
    ASSERT_EQ(t_runs.size(), 2u);
    EXPECT_EQ(Utf8(TsNameGetString(t_runs[0].style.text_font)), "Arial");
    EXPECT_EQ(t_runs[0].style.text_size, 14);
    EXPECT_EQ(t_runs[1].style.text_style, 0x57);
    // The run's colour has red in the high byte, the reverse of the reader's records, so 255, 128,
    // 0 is 0xFF8000 here. The mask drops the bits above the colour.
    EXPECT_EQ(t_runs[1].style.text_color & 0xFFFFFF, 0xFF8000u);
    EXPECT_FALSE(t_paragraphs[1]->hasattrs());
}

TEST_F(RtfImport, EmptyAndBrokenDocumentsGiveParagraphs)
{
    // The reader reports no records for this, yet the converter still gives one empty paragraph.
    EXPECT_EQ(Texts(Import("")), (std::vector<std::string>{""}));
    EXPECT_EQ(Texts(Import("{\\rtf1 }")), (std::vector<std::string>{""}));
    EXPECT_EQ(Texts(Import("{\\rtf1 a\\par b}}c")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Texts(Import("{\\rtf1 a\\par\\par}")), (std::vector<std::string>{"a", ""}));
}

// Paragraph texts never hold a line feed: one in the document's text ends
// the paragraph, and the next takes its attributes.
TEST_F(RtfImport, LineFeedsInTextEndParagraphs)
{
    // The line feed comes as a hex escape, as a Unicode escape and inside a bold group. The change
    // to bold between c and d starts a run, not a paragraph, hence "cd".
    TsParagraph *t_list = Import("{\\rtf1 \\qc a\\'0ab\\u10?c{\\b d\\'0a}e}");
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"a", "b", "cd", "e"}));
    for (TsParagraph *p : Paragraphs(t_list))
        EXPECT_EQ(p->gettextalign(), 1u);
}

} // namespace
