// RTF export: a plain paragraph against hand-written RTF, the control words
// of character and paragraph formatting, link and anchor fields,
// background groups, list tables and ids, escapes, and documents read back
// by the RTF reader into the same paragraphs.

#include "exchange_support.h"

using namespace exchange_test;

namespace
{

// Builds small paragraph lists with ListBuilder, exports them and checks the RTF, either as an
// exact string, by searching for fragments, or by importing it again and inspecting the paragraphs
// and runs. The tests that compare text go through Rtf(), which supplies the values of Defaults(),
// so the numbers in kHeader and in the expected strings depend on those defaults. The last test
// calls the exporter directly because it needs the success flag as well as the text. kWhole is the
// largest int32_t, an end position past any of these lists, so each export covers its whole list.
constexpr int32_t kWhole = 2147483647;

// Changing a value here changes the expected strings. The grey border colour becomes entry 1 of
// the colour table even when no paragraph has a border, which is why plain black text is \cf2 and
// not \cf1. Size 12 comes out as \fs24, since RTF counts font sizes in half points.
TsFieldExportDefaults Defaults()
{
    TsFieldExportDefaults d{};
    d.paragraph.border_color = 0xFF808080;
    d.character.text_color = 0xFF000000;
    d.character.text_font = TsNAME("Arial");
    d.character.text_size = 12;
    // 0x55 is the plain style of these tests: a run that has it gets no style control words, while
    // 0x57 adds \b.
    d.character.text_style = 0x55;
    d.character.link_text = kTsEmptyString;
    d.character.image_source = kTsEmptyString;
    d.character.metadata = kTsEmptyString;
    return d;
}

// The exporter hands back a string that the caller must release, so the text is copied out first.
// The check is an EXPECT because the fatal ASSERT macros can only be used in functions returning
// void.
std::string Rtf(TsParagraph *p_list)
{
    TsFieldExportDefaults d = Defaults();
    TsStringRef t_rtf = nullptr;
    EXPECT_TRUE(TsFieldExportRtf(p_list, 0, kWhole, &d, t_rtf));
    std::string t_text = Utf8(t_rtf);
    TsValueRelease(t_rtf);
    return t_text;
}

const char kHeader[] = "{\\rtf1\\mac {\\fonttbl{\\f0\\fnil \\fcharset77 Arial;}}\n"
                       "{\\colortbl;\\red128\\green128\\blue128;\\red0\\green0\\blue0;}\n";

TEST(RtfExport, OnePlainParagraph)
{
    ListBuilder b;
    b.Paragraph().Run("hello");
    EXPECT_EQ(Rtf(b.List()), std::string(kHeader) + "\\pard \\f0 \\fs24 \\cf2 hello\n}");
}

// Control words are written only where a run differs from the one before. Run b therefore gets
// just \b0, and d has to undo the italic, strike, underline and size of c, going from \fs18 (size
// 9) back to \fs24. A positive shift gives \sub and a negative one \super.
TEST(RtfExport, CharacterFormattingChanges)
{
    ListBuilder b;
    b.Paragraph()
        .Run("a", CharStyle().Style(0x57))
        .Run("b")
        .Run("c", CharStyle().Style(0x3155).Size(9))
        .Run("d", CharStyle().Shift(2))
        .Run("e", CharStyle().Shift(-2));
    EXPECT_EQ(Rtf(b.List()), std::string(kHeader) + "\\pard \\b \\f0 \\fs24 \\cf2 a\\b0 b\\i \\strike \\ul \\fs18 c"
                                                     "\\i0 \\strike0 \\ul0 \\sub \\fs24 d\\super e\n}");
}

// Both l and n carry link text, but l also has bit 0x4000 in its style: it becomes a HYPERLINK
// field, n a WDANCHOR one. The red background is a new colour, appended as entry 3, and its group
// closes before z, so no control word is needed to end it.
TEST(RtfExport, LinksAnchorsAndBackgrounds)
{
    ListBuilder b;
    b.Paragraph()
        .Run("a")
        .Run("l", CharStyle().Link("http://x/").Style(0x4055))
        .Run("n", CharStyle().Link("spot"))
        .Run("g", CharStyle().Back(0xFFFF0000))
        .Run("z");
    EXPECT_EQ(Rtf(b.List()), "{\\rtf1\\mac {\\fonttbl{\\f0\\fnil \\fcharset77 Arial;}}\n"
                             "{\\colortbl;\\red128\\green128\\blue128;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
                             "\\pard \\f0 \\fs24 \\cf2 a{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt l}}"
                             "{\\field{\\*\\fldinst WDANCHOR \"spot\"}{\\fldrslt n}}{\\cb3\\chcbpat3 g}z\n}");
}

// Distances are written in twips, 20 to the point: the first indent of -5 becomes \fi-100, the
// left indent of 10 \li200 and the padding of 2 \brdsp40. The green background enters the colour
// table before the text colour, which moves black from \cf2 to \cf3. The second paragraph starts
// with \pard, which resets paragraph formatting only, so y repeats no font, size or colour.
TEST(RtfExport, ParagraphFormatting)
{
    TsFieldParagraphStyle s{};
    s.flags = kTsFieldParagraphStyleHasTextAlign | (2u << kTsFieldParagraphStyleTextAlignShift) |
              kTsFieldParagraphStyleHasFirstIndent | kTsFieldParagraphStyleHasLeftIndent |
              kTsFieldParagraphStyleHasRightIndent | kTsFieldParagraphStyleHasSpaceAbove |
              kTsFieldParagraphStyleHasSpaceBelow | kTsFieldParagraphStyleHasBorderWidth |
              kTsFieldParagraphStyleHasPadding | kTsFieldParagraphStyleHasBackgroundColor;
    s.first_indent = -5;
    s.left_indent = 10;
    s.right_indent = 3;
    s.space_above = 2;
    s.space_below = 4;
    s.border_width = 1;
    s.padding = 2;
    s.background_color = 0xFF00FF00;
    s.border_color = 0xFF808080;
    ListBuilder b;
    b.Paragraph(&s).Run("x").Paragraph().Run("y");
    EXPECT_EQ(Rtf(b.List()), "{\\rtf1\\mac {\\fonttbl{\\f0\\fnil \\fcharset77 Arial;}}\n"
                             "{\\colortbl;\\red128\\green128\\blue128;\\red0\\green255\\blue0;\\red0\\green0\\blue0;}\n"
                             "\\pard \\cbpat2 \\box\\brdrw20\\brdrcf1\\brdsp40 \\fi-100 \\li200 \\ri60 \\qr \\sb40 \\sa80 "
                             "\\f0 \\fs24 \\cf3 x\n\\par \\pard y\n}");
}

TEST(RtfExport, EscapesOfText)
{
    ListBuilder b;
    b.Paragraph().Run("a\tb{c}\\d\xE2\x98\x83\xC3\xA9");
    EXPECT_EQ(Rtf(b.List()), std::string(kHeader) + "\\pard \\f0 \\fs24 \\cf2 a\\'09b\\'7Bc\\'7D\\'5Cd\\u9731?\\'8E\n}");
}

TEST(RtfExport, ListsGetTablesAndIds)
{
    ListBuilder b;
    b.ListItem(1, 1).Run("a").ListItem(1, 1).Run("b").ListItem(4, 1).Run("c");
    std::string t_rtf = Rtf(b.List());
    EXPECT_NE(t_rtf.find("{\\*\\listtable{\\list\n{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0"
                         "{\\*\\levelmarker \\{disc\\}}{\\leveltext\\'01\\u8226.;}{\\levelnumbers;}\\f0 \\fs24 \\cf2 }\n"
                         "\\listid1}\n{\\list\n{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0"
                         "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\f0 \\fs24 \\cf2 }\n\\listid2}\n}\n"
                         "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}\n"
                         "{\\listoverride\\listid2\\listoverridecount0\\ls2}\n}\n"),
              std::string::npos)
        << t_rtf;
    EXPECT_NE(t_rtf.find("\\pard \\tx0\\ls1\\ilvl0{\\listtext\\tab\\f0 \\fs24 \\cf2 \\u8226.\\tab}"), std::string::npos)
        << t_rtf;
    // No character formatting stands before c or in its label, because the earlier items already
    // set the same font, size and colour.
    EXPECT_NE(t_rtf.find("\\pard \\tx0\\ls2\\ilvl0{\\listtext\\tab 1.\\tab}c"), std::string::npos) << t_rtf;
}

TEST(RtfExport, ReadBackGivesTheSameParagraphs)
{
    TsFieldParagraphStyle s{};
    s.flags = kTsFieldParagraphStyleHasTextAlign | (1u << kTsFieldParagraphStyleTextAlignShift) |
              kTsFieldParagraphStyleHasLeftIndent | kTsFieldParagraphStyleHasSpaceBelow;
    s.left_indent = 15;
    s.space_below = 3;
    ListBuilder b;
    b.Paragraph(&s)
        .Run("plain ")
        .Run("bold", CharStyle().Style(0x57).Color(0xFFFF0000))
        .Run(" link", CharStyle().Link("http://x/").Style(0x4055))
        .Run(" snow\xE2\x98\x83 {}\\", CharStyle().Font("Courier").Size(18));
    b.ListItem(1, 1).Run("one").ListItem(1, 2).Run("two").ListItem(4, 1).Run("three");
    std::string t_rtf = Rtf(b.List());
    TsParagraph *t_read = TsFieldImportRtf(nullptr, t_rtf.data(), uint32_t(t_rtf.size()));
    ASSERT_NE(t_read, nullptr);
    EXPECT_EQ(Texts(t_read), Texts(b.List()));
    std::vector<TsParagraph *> t_paragraphs = Paragraphs(t_read);
    ASSERT_EQ(t_paragraphs.size(), 4u);
    EXPECT_EQ(t_paragraphs[0]->gettextalign(), 1u);
    EXPECT_EQ(t_paragraphs[0]->getleftindent(), 15);
    EXPECT_EQ(t_paragraphs[0]->getspacebelow(), 3);
    std::vector<RunInfo> t_runs = Runs(t_paragraphs[0]);
    ASSERT_EQ(t_runs.size(), 4u);
    EXPECT_EQ(t_runs[1].style.text_style, 0x57);
    // The mask drops the top byte, so only red, green and blue are compared.
    EXPECT_EQ(t_runs[1].style.text_color & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Utf8(t_runs[2].style.link_text), "http://x/");
    EXPECT_EQ(t_runs[2].style.text_style & 0x4000, 0x4000);
    ASSERT_NE(t_runs[3].style.text_font, nullptr);
    EXPECT_EQ(Utf8(TsNameGetString(t_runs[3].style.text_font)), "Courier");
    // The first run's font is the first of the table and is named too.
    ASSERT_NE(t_runs[0].style.text_font, nullptr);
    EXPECT_EQ(Utf8(TsNameGetString(t_runs[0].style.text_font)), "Arial");
    EXPECT_EQ(t_runs[0].style.text_color & 0xFFFFFF, 0u);
    // Black is 0 once masked, the same as a field left unset, so the flag is what shows that the
    // colour was really read.
    EXPECT_TRUE(t_runs[0].style.flags & kTsFieldCharacterStyleHasTextColor);
    EXPECT_EQ(t_runs[3].style.text_size, 18);
    // ListItem counts levels from 1 and getlistdepth from 0, so the item built with level 2 is
    // expected at depth 1.
    uint32_t t_styles[3] = {1, 1, 4}, t_depths[3] = {0, 1, 0};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(t_paragraphs[1 + i]->getliststyle(), t_styles[i]) << i;
        EXPECT_EQ(t_paragraphs[1 + i]->getlistdepth(), t_depths[i]) << i;
    }
    TsFieldFreeParagraphList(t_read);
}

} // namespace

namespace
{

// A brace or backslash in a font name or a link would end the font table
// or the field instruction early; the export escapes them and the reader
// gets the names back whole.
TEST(RtfExport, NamesWithBracesStayWhole)
{
    ListBuilder b;
    b.Paragraph().Run("x", CharStyle().Font("Odd}Font\\")).Run("y", CharStyle().Link("a}b{c").Style(0x4055));
    std::string t_rtf = Rtf(b.List());
    // The odd name is \f0 because fonts enter the table in the order the runs use them, and x
    // comes first.
    EXPECT_NE(t_rtf.find("{\\f0\\fnil \\fcharset77 Odd\\'7DFont\\'5C;}"), std::string::npos) << t_rtf;
    TsParagraph *t_read = TsFieldImportRtf(nullptr, t_rtf.data(), uint32_t(t_rtf.size()));
    ASSERT_NE(t_read, nullptr);
    EXPECT_EQ(Texts(t_read), (std::vector<std::string>{"xy"}));
    std::vector<RunInfo> t_runs = Runs(t_read);
    ASSERT_EQ(t_runs.size(), 2u);
    ASSERT_NE(t_runs[0].style.text_font, nullptr);
    EXPECT_EQ(Utf8(TsNameGetString(t_runs[0].style.text_font)), "Odd}Font\\");
    EXPECT_EQ(Utf8(t_runs[1].style.link_text), "a}b{c");
    TsFieldFreeParagraphList(t_read);
}

} // namespace

namespace
{

#if TS_ALLOCATION_FAILURES

// A document whose font, colour and list tables grow several times: with
// each allocation of the export failing in turn, the export fails, or gives
// the very document it gives with memory to spare (never one whose runs
// name a font or colour its tables lost).
TEST(RtfExport, RunningOutOfMemoryFailsTheExportRatherThanLosingATableEntry)
{
    ListBuilder b;
    b.Paragraph();
    // Gives 20 font names, each used twice, and 40 different colours: i * 0x010203 puts i, 2i and
    // 3i in the three bytes, and 3 * 39 = 117 never carries into the next one.
    for (uint32_t i = 0; i < 40; i++)
    {
        std::string t_font = "Font" + std::to_string(i % 20);
        b.Run(("r" + std::to_string(i)).c_str(), CharStyle().Font(t_font.c_str()).Color(0xFF000000u | (i * 0x010203u)));
    }
    // Styles repeat every 4 items and levels every 3, so the 12 items cover each pairing of the
    // two once.
    for (uint32_t i = 0; i < 12; i++)
        b.ListItem(1 + i % 4, 1 + i % 3).Run("item");
    TsFieldExportDefaults d = Defaults();
    TsStringRef t_good = nullptr;
    ASSERT_TRUE(TsFieldExportRtf(b.List(), 0, kWhole, &d, t_good));
    std::string t_expected = Utf8(t_good);
    TsValueRelease(t_good);
    ASSERT_NE(t_expected.find("Font19"), std::string::npos);

    // Taken after one complete export, so blocks that the first export may leave allocated for
    // later use are part of the baseline and do not count as leaks.
    int64_t t_live = TsMemoryGetLiveBlockCount();
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    TsStringRef t_counted = nullptr;
    ASSERT_TRUE(TsFieldExportRtf(b.List(), 0, kWhole, &d, t_counted));
    // The number of allocations in one undisturbed export, which bounds the loop below so that
    // each of them gets its turn to fail.
    uint64_t t_count = TsMemoryGetAllocationCount();
    TsValueRelease(t_counted);
    uint64_t t_failed = 0;
    for (uint64_t i = 1; i <= t_count; i++)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        TsStringRef t_rtf = nullptr;
        bool t_done = TsFieldExportRtf(b.List(), 0, kWhole, &d, t_rtf);
        // Switched off before the result is examined, so that the checks themselves cannot hit the
        // failure.
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        if (t_done)
            EXPECT_EQ(Utf8(t_rtf), t_expected) << "allocation " << i << " of " << t_count;
        else
            t_failed++;
        TsValueRelease(t_rtf);
        ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << i << " of " << t_count << " leaked";
    }
    // Without at least one failed export the loop would have shown nothing about running out of
    // memory.
    EXPECT_GT(t_failed, 0u);
}

#endif

} // namespace
