// HTML export of paragraph lists: hand-written expected HTML for plain
// paragraphs, tag opening order and closing as runs change, links, images,
// metadata, shifts, fonts, escapes of every character class, nested and
// skipped lists, paragraph attributes and the effective form.

#include "exchange_support.h"

using namespace exchange_test;

namespace
{

// The largest int32_t, passed as the finish so that an export runs to the end of the list whatever
// its length.
constexpr int32_t kWhole = 2147483647;

// Exports a range and returns the bytes as a string the tests can compare. A failed export is
// recorded but does not stop the test. The caller owns the data the export gives back, so the text
// is copied out before the release.
std::string Html(TsParagraph *p_list, bool p_effective = false, const TsFieldExportDefaults *p_defaults = nullptr,
                 int32_t p_start = 0, int32_t p_finish = kWhole)
{
    TsDataRef t_data = nullptr;
    EXPECT_TRUE(TsFieldExportHtml(p_list, p_start, p_finish, p_effective, p_defaults, t_data));
    std::string t_text = DataText(t_data);
    TsValueRelease(t_data);
    return t_text;
}

// A style word holds the weight in its low four bits, the width in the next four, and slant and
// flags above. 0x55 is plain; weight 7 makes it bold and 0x100 italic.
constexpr uint16_t kBold = 0x57;
constexpr uint16_t kItalic = 0x155;
constexpr uint16_t kBoldItalic = 0x157;

TEST(HtmlExport, TwoPlainParagraphsAndOneEmpty)
{
    ListBuilder b;
    b.Paragraph().Run("one").Paragraph().Run("two");
    EXPECT_EQ(Html(b.List()), "<p>one</p>\n<p>two</p>");
    ListBuilder e;
    e.Paragraph();
    EXPECT_EQ(Html(e.List()), "<p></p>");
}

TEST(HtmlExport, TagsOpenInOrderAndCloseAsRunsChange)
{
    // The i tag opens before b, but a tag already open stays open while the next run needs it.
    // Bold then bold italic therefore puts i inside b, while italic bold then bold must close b to
    // end i, and opens b again for y. Weights 6 and 8 give no tag. 0x3C57 | 0x100 adds 0x400,
    // 0x800, 0x1000 and 0x2000, for box, threedbox, u and strike, to bold italic.
    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, uint16_t>> runs;
        const char *html;
    } t_cases[] = {
        {"bold then bold italic", {{"x", kBold}, {"y", kBoldItalic}}, "<p><b>x<i>y</i></b></p>"},
        {"italic bold then bold", {{"x", kBoldItalic}, {"y", kBold}}, "<p><i><b>x</b></i><b>y</b></p>"},
        {"demibold has no b", {{"x", 0x56}}, "<p>x</p>"},
        {"extrabold has no b", {{"x", 0x58}}, "<p>x</p>"},
        {"oblique is i", {{"x", 0x255}}, "<p><i>x</i></p>"},
        {"every flag", {{"x", 0x3C57 | 0x100}}, "<p><i><b><strike><u><threedbox><box>x</box></threedbox></u></strike></b></i></p>"},
        {"condensed and expanded", {{"x", 0x35}, {"y", 0x75}}, "<p><condensed>x</condensed><expanded>y</expanded></p>"},
        {"plain between", {{"x", kItalic}, {"y", 0x55}, {"z", kItalic}}, "<p><i>x</i>y<i>z</i></p>"},
    };
    for (const Case &c : t_cases)
    {
        ListBuilder b;
        b.Paragraph();
        for (const auto &r : c.runs)
            b.Run(r.first, CharStyle().Style(r.second));
        EXPECT_EQ(Html(b.List()), c.html) << c.name;
    }
}

TEST(HtmlExport, LinksByStyleAndText)
{
    // The 0x4000 bit and the link text are independent. Both together give an href, text alone a
    // name, the bit alone a bare anchor. In the attribute value the double quote is escaped, while
    // the ampersand and angle brackets pass through.
    ListBuilder b;
    b.Paragraph().Run("a", CharStyle().Link("u").Style(0x55 | 0x4000));
    b.Paragraph().Run("b", CharStyle().Link("v"));
    b.Paragraph().Run("c", CharStyle().Style(0x55 | 0x4000));
    b.Paragraph().Run("q", CharStyle().Link("say \"hi\" & <go>").Style(0x4055));
    EXPECT_EQ(Html(b.List()), "<p><a href=\"u\">a</a></p>\n<p><a name=\"v\">b</a></p>\n<p><a>c</a></p>\n"
                              "<p><a href=\"say &quot;hi&quot; & <go>\">q</a></p>");
}

TEST(HtmlExport, LinkInsideBoldClosesAndReopensBold)
{
    // The anchor opens inside the bold, yet ending the link closes both, so c starts a new b
    // element.
    ListBuilder b;
    b.Paragraph()
        .Run("a", CharStyle().Style(kBold))
        .Run("b", CharStyle().Style(kBold | 0x4000).Link("u"))
        .Run("c", CharStyle().Style(kBold));
    EXPECT_EQ(Html(b.List()), "<p><b>a<a href=\"u\">b</a></b><b>c</b></p>");
}

TEST(HtmlExport, ShiftsFontsMetadataAndImages)
{
    // The sign of a shift picks the element, sup for negative and sub for positive, and stays in
    // the attribute. Colours lose their alpha byte: 0xFF102030 is written as #102030. An image run
    // keeps its text in the char attribute.
    ListBuilder b;
    b.Paragraph()
        .Run("up", CharStyle().Shift(-3))
        .Run("down", CharStyle().Shift(2))
        .Run("f", CharStyle().Font("Courier").Size(14).Color(0xFF102030).Back(0xFFA0B0C0))
        .Run("m", CharStyle().Metadata("note \"1\""))
        .Run("x", CharStyle().Image("pic.png"));
    EXPECT_EQ(Html(b.List()), "<p><sup shift=\"-3\">up</sup><sub shift=\"2\">down</sub>"
                              "<font face=\"Courier\" size=\"14\" color=\"#102030\" bgcolor=\"#A0B0C0\">f</font>"
                              "<span metadata=\"note &quot;1&quot;\">m</span><img src=\"pic.png\" char=\"x\"></p>");
}

TEST(HtmlExport, EscapesByCharacterClass)
{
    // A character without an entity name becomes a decimal reference to its whole code point:
    // U+2603 gives 9731, and U+1F600 gives the single reference 128512, not one for each
    // surrogate. Double quotes stay as they are in text, though attributes escape them.
    struct Case
    {
        const char *text;
        const char *html;
    } t_cases[] = {
        {"\t", "&#9;"},
        {"\xC2\xA0", "&nbsp;"},
        {"\xC3\xBF", "&yuml;"},
        {"\xC2\xBF", "&iquest;"},
        {"\xE2\x82\xAC", "&euro;"},
        {"\xC5\x92", "&OElig;"},
        {"\xE2\x99\xA6", "&diams;"},
        {"\xCE\xB1", "&alpha;"},
        {"\xE2\x98\x83", "&#9731;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"\xC2\x80", "&#128;"},
        {"\x7F", "&#127;"},
        {"<&>\"'", "&lt;&amp;&gt;\"'"},
        {"AZ az 09 ~", "AZ az 09 ~"},
    };
    for (const Case &c : t_cases)
    {
        ListBuilder b;
        b.Paragraph().Run(c.text);
        EXPECT_EQ(Html(b.List()), std::string("<p>") + c.html + "</p>") << c.text;
    }
}

TEST(HtmlExport, NestedListsCloseWithoutLineFeedsAtTheEnd)
{
    // ListItem takes style, depth and optionally a value. The deeper list is written between the
    // two outer items, not within one, and the next li follows its end tag without a line feed.
    ListBuilder b;
    b.ListItem(1, 1).Run("a").ListItem(1, 2).Run("b").ListItem(1, 1).Run("c");
    EXPECT_EQ(Html(b.List()), "<ul type=\"disc\">\n<li>\n<p>a</p>\n</li>\n<ul type=\"disc\">\n<li>\n<p>b</p>\n</li>\n"
                              "</ul><li>\n<p>c</p>\n</li>\n</ul>");
}

TEST(HtmlExport, OrderedListsSkipParagraphsAndValues)
{
    // Style 9 continues the open item, so "more" gets its own p inside the li of "a". Style 7 at
    // the same depth differs from 4, which ends the first list and starts another.
    ListBuilder b;
    b.ListItem(4, 1, 3).Run("a").ListItem(9, 1).Run("more").ListItem(4, 1).Run("b").ListItem(7, 1).Run("c");
    b.Paragraph().Run("after");
    EXPECT_EQ(Html(b.List()), "<ol type=\"1\">\n<li value=\"3\"><p>a</p>\n<p>more</p>\n</li>\n<li>\n<p>b</p>\n"
                              "</li>\n</ol><ol type=\"i\">\n<li>\n<p>c</p>\n</li>\n</ol><p>after</p>");
}

TEST(HtmlExport, ParagraphAttributesInTheirOrder)
{
    uint16_t t_stops[] = {10, 25};
    TsFieldParagraphStyle s{};
    // A Has bit marks an attribute as present and a second bit holds its truth value. hGrid has
    // both and is written hgrid; vGrid has just the Has bit and is written novgrid.
    s.flags = kTsFieldParagraphStyleHasTextAlign | (1u << kTsFieldParagraphStyleTextAlignShift) |
              kTsFieldParagraphStyleHasFirstIndent | kTsFieldParagraphStyleHasLeftIndent |
              kTsFieldParagraphStyleHasRightIndent | kTsFieldParagraphStyleHasSpaceAbove |
              kTsFieldParagraphStyleHasSpaceBelow | kTsFieldParagraphStyleHasTabStops |
              kTsFieldParagraphStyleHasBackgroundColor | kTsFieldParagraphStyleHasBorderWidth |
              kTsFieldParagraphStyleHasBorderColor | kTsFieldParagraphStyleHasPadding |
              kTsFieldParagraphStyleHasHGrid | kTsFieldParagraphStyleHGrid | kTsFieldParagraphStyleHasVGrid |
              kTsFieldParagraphStyleHasDontWrap | kTsFieldParagraphStyleDontWrap | kTsFieldParagraphStyleHasMetadata;
    s.first_indent = -5;
    s.left_indent = 7;
    s.right_indent = 8;
    s.space_above = 2;
    s.space_below = 3;
    s.tab_stop_count = 2;
    s.tab_stops = t_stops;
    s.background_color = 0xFFFF0000;
    s.border_width = 2;
    s.border_color = 0xFF0000FF;
    s.padding = 4;
    s.metadata = TsSTR("m&\"");
    ListBuilder b;
    b.Paragraph(&s).Run("x");
    EXPECT_EQ(Html(b.List()), "<p metadata=\"m&&quot;\" align=\"center\" firstindent=\"-5\" leftindent=\"7\" "
                              "rightindent=\"8\" spaceabove=\"2\" spacebelow=\"3\" tabstops=\"10,25\" "
                              "bgcolor=\"#FF0000\" borderwidth=\"2\" bordercolor=\"#0000FF\" padding=\"4\" hgrid "
                              "novgrid nowrap>x</p>");
}

TEST(HtmlExport, EffectiveExportWritesTheFieldsOwnValues)
{
    // Fields not assigned below are zero. The export takes its values from here because the
    // paragraph sets none of its own, and even the zero shift is written, as a sub element.
    TsFieldExportDefaults d{};
    d.paragraph.first_indent = 0;
    d.paragraph.border_color = 0xFF808080;
    d.character.text_color = 0xFF000000;
    d.character.text_font = TsNAME("Arial");
    d.character.text_size = 12;
    d.character.text_style = 0x55;
    d.character.link_text = kTsEmptyString;
    d.character.image_source = kTsEmptyString;
    d.character.metadata = kTsEmptyString;
    ListBuilder b;
    b.Paragraph().Run("x");
    EXPECT_EQ(Html(b.List(), true, &d),
              "<p align=\"left\" firstindent=\"0\" leftindent=\"0\" rightindent=\"0\" spaceabove=\"0\" "
              "spacebelow=\"0\" tabstops=\"\" borderwidth=\"0\" bordercolor=\"#808080\" padding=\"0\" nohgrid "
              "novgrid wrap><sub shift=\"0\"><font face=\"Arial\" size=\"12\" color=\"#000000\">x</font></sub></p>");
}

TEST(HtmlExport, RangeInsideParagraphs)
{
    ListBuilder b;
    b.Paragraph().Run("abc").Paragraph().Run("def");
    // "bc", the line end and "d".
    EXPECT_EQ(Html(b.List(), false, nullptr, 1, 5), "<p>bc</p>\n<p>d</p>");
    // Positions count the line end: abc is 0 to 2, the line end 3, def 4 to 6, and the finish is
    // exclusive. Starting at 4 leaves the first paragraph out without an empty p for it.
    EXPECT_EQ(Html(b.List(), false, nullptr, 4, 7), "<p>def</p>");
}

} // namespace
