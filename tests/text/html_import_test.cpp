// HTML import into paragraph lists: text and line ends, paragraphs and
// breaks, every inline tag's style, headings, lists and items, entities of
// every form, attributes quoted and not, unknown and badly nested tags,
// the UTF-8 switch, images, deep nesting, cut input, and export read back.

#include "exchange_support.h"

#include "text/html_entities.h"

using namespace exchange_test;

namespace
{

constexpr int32_t kWhole = 2147483647;

// The fixture owns the last imported list. Import frees the one before, so paragraph pointers
// taken from an earlier call must not be used after the next one, and TearDown frees the last.
class HtmlImport : public ::testing::Test
{
protected:
    void TearDown() override { TsFieldFreeParagraphList(m_list); }
    TsParagraph *Import(const std::string &p_html, bool p_utf8 = false)
    {
        TsFieldFreeParagraphList(m_list);
        // The length is passed along, so the input needs no terminator. Even empty text must yield
        // a list, which the tests expect to hold one empty paragraph.
        m_list = TsFieldImportHtml(nullptr, p_html.data(), uint32_t(p_html.size()), p_utf8);
        EXPECT_NE(m_list, nullptr);
        return m_list;
    }
    std::vector<std::string> ImportTexts(const std::string &p_html, bool p_utf8 = false)
    {
        return Texts(Import(p_html, p_utf8));
    }
    TsParagraph *m_list = nullptr;
};

typedef std::vector<std::string> Strings;

TEST_F(HtmlImport, TextLineEndsAndParagraphs)
{
    // A run of line ends is one space between words and nothing at the start or end of a
    // paragraph. In pre each one ends a paragraph, so two in a row leave an empty one. A less-than
    // sign before a space and an ampersand that starts no reference stay as text. Without a space
    // before its slash br makes no break, and a and b run together. Two hr in a row leave an empty
    // paragraph between them.
    struct Case
    {
        const char *html;
        Strings texts;
    } t_cases[] = {
        {"plain text\nacross\r\nlines", {"plain text across lines"}},
        {"a\n\n\nb", {"a b"}},
        {"\nfirst", {"first"}},
        {"end\n", {"end"}},
        {"a<br>b", {"a", "b"}},
        {"<p>a</p><p>b</p>", {"a", "b"}},
        {"<p>a</p>\n<p>b</p>", {"a", "b"}},
        {"<p>a\n</p>", {"a"}},
        {"a<br/>b", {"ab"}},
        {"a<br />b", {"a", "b"}},
        {"a<BR>b", {"a", "b"}},
        {"a < b", {"a < b"}},
        {"AT&T", {"AT&T"}},
        {"x &", {"x &"}},
        {"", {""}},
        {"<p></p>", {""}},
        {"<h1>T</h1>body", {"T", "body"}},
        {"<blink>x</blink>", {"x"}},
        {"<title>T</title>x", {"Tx"}},
        {"<pre>a\nb\n\nc</pre>", {"a", "b", "", "c"}},
        {"<hr>x", {"x"}},
        // Line ends given as references end no text of a paragraph.
        {"a&#10;b", {"a b"}},
        {"a&#x2029;b", {"a b"}},
        {"<pre>a&#10;b</pre>", {"a", "b"}},
        {"a<hr><hr>b", {"a", "", "b"}},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(ImportTexts(c.html), c.texts) << c.html;
}

TEST_F(HtmlImport, Entities)
{
    // What does not read as a reference stays letter for letter: an upper-case X, a name in the
    // wrong case, the surrogate D800, a value past 10FFFF, or digits followed by a letter. Numbers
    // such as 128 and 150 are taken as Windows-1252 codes, so 150 is the en dash U+2013 and 128
    // the euro sign.
    struct Case
    {
        const char *html;
        const char *utf8;
    } t_cases[] = {
        {"&#x41;", "A"},
        {"&#X41;", "&#X41;"},
        {"&#65;", "A"},
        {"&#150;", "\xE2\x80\x93"},
        {"&#128;", "\xE2\x82\xAC"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&nbsp;", "\xC2\xA0"},
        {"&euro;", "\xE2\x82\xAC"},
        {"&Euro;", "&Euro;"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#x110000;", "&#x110000;"},
        {"&#xD800;", "&#xD800;"},
        {"&#;", "&#;"},
        {"&;", "&;"},
        {"&abcdefghijklmnopqrstu;", "&abcdefghijklmnopqrstu;"},
        {"&nosuch;", "&nosuch;"},
        {"&#12a;", "&#12a;"},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(ImportTexts(c.html), Strings{c.utf8}) << c.html;
}

TEST_F(HtmlImport, EveryNamedEntityReadsAsItsCodePoint)
{
    // The Latin-1 table holds names without code points: entry i stands for 160 + i, so the 96
    // names run from 160 to 255 and their order matters.
    for (uint32_t i = 0; i < 96; i++)
    {
        std::string t_html = std::string("&") + kTsHtmlLatin1Entities[i] + ";";
        TsParagraph *t_list = Import(t_html);
        EXPECT_EQ(TsStringGetCharAtIndex(t_list->GetInternalStringRef(), 0), unichar_t(160 + i)) << t_html;
    }
    for (const TsHtmlEntity &t_entity : kTsHtmlUnicodeEntities)
    {
        std::string t_html = std::string("&") + t_entity.name + ";";
        TsParagraph *t_list = Import(t_html);
        EXPECT_EQ(TsStringGetCharAtIndex(t_list->GetInternalStringRef(), 0), unichar_t(t_entity.codepoint)) << t_html;
    }
}

TEST_F(HtmlImport, InlineTagsSetStyles)
{
    // The b tag sets width as well as weight: inside condensed the result is 0x57, not 0x37. An h5
    // is both bold and italic, and an a tag sets the link bit 0x4000 with or without an href.
    struct Case
    {
        const char *html;
        uint16_t style;
    } t_cases[] = {
        {"<b>x</b>", 0x57},      {"<strong>x</strong>", 0x57}, {"<i>x</i>", 0x155},         {"<em>x</em>", 0x155},
        {"<u>x</u>", 0x1055},    {"<strike>x</strike>", 0x2055}, {"<condensed>x</condensed>", 0x35},
        {"<expanded>x</expanded>", 0x75}, {"<box>x</box>", 0x455}, {"<threedbox>x</threedbox>", 0x855},
        {"<b><i>x</i></b>", 0x157}, {"<condensed><b>x</b></condensed>", 0x57}, {"<h5>x</h5>", 0x157},
        {"<h1>x</h1>", 0x57},    {"<a href=\"u\">x</a>", 0x4055}, {"<a>x</a>", 0x4055},
    };
    for (const Case &c : t_cases)
    {
        std::vector<RunInfo> t_runs = Runs(Import(c.html));
        ASSERT_EQ(t_runs.size(), 1u) << c.html;
        EXPECT_EQ(t_runs[0].text, "x") << c.html;
        EXPECT_TRUE(t_runs[0].style.flags & kTsFieldCharacterStyleHasTextStyle) << c.html;
        EXPECT_EQ(t_runs[0].style.text_style, c.style) << c.html;
    }
}

TEST_F(HtmlImport, FontsShiftsLinksAndMetadata)
{
    // A signed size is a step, not a point size: +1 gives 17, +3 gives 25, and -3 and -9 both give
    // 8. An unsigned size is taken as it stands, limited to 65535, while 0 sets nothing. The sub
    // and sup tags shift by 4 and -4 unless a shift attribute gives the amount.
    struct Case
    {
        const char *html;
        uint16_t flags;
        uint16_t size;
        int16_t shift;
        const char *font;
        const char *link;
        const char *metadata;
    } t_cases[] = {
        {"<font size=\"+1\">x</font>", kTsFieldCharacterStyleHasTextSize, 17, 0, nullptr, nullptr, nullptr},
        {"<font size=\"-3\">x</font>", kTsFieldCharacterStyleHasTextSize, 8, 0, nullptr, nullptr, nullptr},
        {"<font size=\"+3\">x</font>", kTsFieldCharacterStyleHasTextSize, 25, 0, nullptr, nullptr, nullptr},
        {"<font size=\"3\">x</font>", kTsFieldCharacterStyleHasTextSize, 3, 0, nullptr, nullptr, nullptr},
        {"<font size=0>x</font>", 0, 0, 0, nullptr, nullptr, nullptr},
        {"<font size=\"-9\">x</font>", kTsFieldCharacterStyleHasTextSize, 8, 0, nullptr, nullptr, nullptr},
        {"<font size=\"999999\">x</font>", kTsFieldCharacterStyleHasTextSize, 65535, 0, nullptr, nullptr, nullptr},
        {"<font face='Courier New'>x</font>", kTsFieldCharacterStyleHasTextFont, 0, 0, "Courier New", nullptr, nullptr},
        {"<sub>x</sub>", kTsFieldCharacterStyleHasTextShift, 0, 4, nullptr, nullptr, nullptr},
        {"<sup>x</sup>", kTsFieldCharacterStyleHasTextShift, 0, -4, nullptr, nullptr, nullptr},
        {"<sup shift=\"-7\">x</sup>", kTsFieldCharacterStyleHasTextShift, 0, -7, nullptr, nullptr, nullptr},
        {"<a name=\"n\">x</a>", kTsFieldCharacterStyleHasLinkText, 0, 0, nullptr, "n", nullptr},
        {"<span metadata=\"a&amp;b\">x</span>", kTsFieldCharacterStyleHasMetadata, 0, 0, nullptr, nullptr, "a&b"},
    };
    for (const Case &c : t_cases)
    {
        std::vector<RunInfo> t_runs = Runs(Import(c.html));
        ASSERT_EQ(t_runs.size(), 1u) << c.html;
        const TsFieldCharacterStyle &s = t_runs[0].style;
        // The text style bit is masked out because this table does not state it. The other bits
        // must match exactly, so an attribute set by mistake fails the case as well.
        EXPECT_EQ(s.flags & ~kTsFieldCharacterStyleHasTextStyle, c.flags) << c.html;
        if (c.flags & kTsFieldCharacterStyleHasTextSize)
            EXPECT_EQ(s.text_size, c.size) << c.html;
        if (c.flags & kTsFieldCharacterStyleHasTextShift)
            EXPECT_EQ(s.text_shift, c.shift) << c.html;
        // A null string means the case expects none, and the flags compared above have already
        // shown that it is absent.
        if (c.font != nullptr)
            EXPECT_EQ(Utf8(TsNameGetString(s.text_font)), c.font) << c.html;
        if (c.link != nullptr)
            EXPECT_EQ(Utf8(s.link_text), c.link) << c.html;
        if (c.metadata != nullptr)
            EXPECT_EQ(Utf8(s.metadata), c.metadata) << c.html;
    }
}

TEST_F(HtmlImport, HeadingSizes)
{
    // Indexed by heading level less one, so h1 is 34 and h6 is 10. The y after the heading lands
    // in a paragraph of its own without a new tag.
    const uint16_t t_sizes[6] = {34, 24, 18, 14, 12, 10};
    for (int i = 1; i <= 6; i++)
    {
        std::string t_html = "<h" + std::to_string(i) + ">x</h" + std::to_string(i) + ">y";
        TsParagraph *t_list = Import(t_html);
        std::vector<TsParagraph *> t_paragraphs = Paragraphs(t_list);
        ASSERT_EQ(t_paragraphs.size(), 2u) << t_html;
        std::vector<RunInfo> t_runs = Runs(t_paragraphs[0]);
        ASSERT_EQ(t_runs.size(), 1u);
        EXPECT_EQ(t_runs[0].style.text_size, t_sizes[i - 1]) << t_html;
        // Closing the heading ends its style too.
        EXPECT_EQ(Runs(t_paragraphs[1])[0].style.flags, 0) << t_html;
    }
}

TEST_F(HtmlImport, BadNestingAndUnknownTags)
{
    // Closing b also closes the i opened inside it, so y is plain and the later closing i finds
    // nothing to close. The unknown zz tag is dropped but its text is kept, and y, z and w join in
    // one run because their styles are equal.
    std::vector<RunInfo> t_runs = Runs(Import("<b><i>x</b>y</i>z<zz>w</zz>"));
    ASSERT_EQ(t_runs.size(), 2u);
    EXPECT_EQ(t_runs[0].text, "x");
    EXPECT_EQ(t_runs[0].style.text_style, 0x157);
    EXPECT_EQ(t_runs[1].text, "yzw");
    EXPECT_EQ(t_runs[1].style.flags, 0);
    // A closing tag never opened, and a block tag closing inline ones.
    t_runs = Runs(Import("</b>a<p><b>b</p>c"));
    // The unmatched closing b is ignored, and the end of the paragraph closes the b still open
    // inside it. Import's result went straight into Runs, so the list is reached through m_list.
    EXPECT_EQ(Texts(m_list), (Strings{"a", "b", "c"}));
}

TEST_F(HtmlImport, ListsAndItems)
{
    // The style numbers used are 1 disc, 3 square, 4 decimal, 5 lower latin, 8 upper roman and 9
    // skip. Text directly in a list is dropped, as is the z after the inner list. A second
    // paragraph in an item, whether made by br or p, takes style 9. The start value goes to the
    // first item, so b carries no index.
    struct Case
    {
        const char *html;
        Strings texts;
        std::vector<uint32_t> styles; // list style, or 0
        std::vector<uint32_t> depths;
        std::vector<uint32_t> indexes; // 0 for none
    } t_cases[] = {
        {"<ul>x<li>y</li></ul>", {"y"}, {1}, {1}, {0}},
        {"<ul><li>x<ul><li>y</li></ul>z</li></ul>", {"x", "y"}, {1, 1}, {1, 2}, {0, 0}},
        {"<ol start=\"5\"><li>a</li><li>b</li></ol>", {"a", "b"}, {4, 4}, {1, 1}, {5, 0}},
        {"<ol type=\"a\"><li value=\"3\">a</li></ol>", {"a"}, {5}, {1}, {3}},
        {"<ul type=\"square\"><li>a<br>b</li></ul>", {"a", "b"}, {3, 9}, {1, 1}, {0, 0}},
        {"<ol type=\"I\"><li><p>a</p><p>b</p></li></ol>", {"a", "b"}, {8, 9}, {1, 1}, {0, 0}},
        {"<ul type=\"Disc\"><li>a</li></ul>after", {"a", "after"}, {1, 0}, {1, 0}, {0, 0}},
    };
    for (const Case &c : t_cases)
    {
        TsParagraph *t_list = Import(c.html);
        EXPECT_EQ(Texts(t_list), c.texts) << c.html;
        std::vector<TsParagraph *> t_paragraphs = Paragraphs(t_list);
        // The texts were compared without stopping the test, so the loop is bounded by both sizes
        // in case the counts differ.
        for (size_t i = 0; i < t_paragraphs.size() && i < c.styles.size(); i++)
        {
            TsFieldParagraphStyle s = ParagraphStyle(t_paragraphs[i]);
            // The style number counts only under its Has bit. The 0 used otherwise also skips the
            // depth check, since a depth says nothing outside a list.
            uint32_t t_style = (s.flags & kTsFieldParagraphStyleHasListStyle) != 0
                                   ? (s.flags & kTsFieldParagraphStyleListStyleMask) >> kTsFieldParagraphStyleListStyleShift
                                   : 0;
            EXPECT_EQ(t_style, c.styles[i]) << c.html << " paragraph " << i;
            if (t_style != 0)
                EXPECT_EQ(TsFieldParagraphStyleListDepth(s.flags), c.depths[i]) << c.html << " paragraph " << i;
            uint32_t t_index = (s.flags & kTsFieldParagraphStyleHasListIndex) != 0 ? s.list_index : 0;
            EXPECT_EQ(t_index, c.indexes[i]) << c.html << " paragraph " << i;
        }
    }
}

TEST_F(HtmlImport, ParagraphAttributes)
{
    // The tag, the attribute name and the align value are recognised in other letter cases, and
    // values may be bare or in either kind of quotes. A border width of 300 is limited to 255.
    TsParagraph *t_list = Import("<P ALIGN=Right leftindent=\"7\" firstindent=-3 spaceabove='2' spacebelow=4 "
                                 "rightindent=\"5\" tabstops=\"10,20\" borderwidth=\"300\" padding=\"3\" hgrid "
                                 "novgrid nowrap hidden bgcolor=\"255,0,0\" bordercolor=\"#00FF00\" "
                                 "metadata=\"m\">x</p>");
    TsFieldParagraphStyle s = ParagraphStyle(t_list);
    EXPECT_EQ(s.flags & kTsFieldParagraphStyleHasTextAlign, kTsFieldParagraphStyleHasTextAlign);
    EXPECT_EQ((s.flags & kTsFieldParagraphStyleTextAlignMask) >> kTsFieldParagraphStyleTextAlignShift, 2u);
    EXPECT_EQ(s.left_indent, 7);
    EXPECT_EQ(s.first_indent, -3);
    EXPECT_EQ(s.space_above, 2);
    EXPECT_EQ(s.space_below, 4);
    EXPECT_EQ(s.right_indent, 5);
    ASSERT_EQ(s.tab_stop_count, 2);
    EXPECT_EQ(s.tab_stops[0], 10);
    EXPECT_EQ(s.tab_stops[1], 20);
    EXPECT_EQ(s.border_width, 255);
    EXPECT_EQ(s.padding, 3);
    EXPECT_TRUE(s.flags & kTsFieldParagraphStyleHGrid);
    // novgrid sets the Has bit and leaves the value bit clear: an explicit false, which is not the
    // same as leaving the attribute out.
    EXPECT_TRUE(s.flags & kTsFieldParagraphStyleHasVGrid);
    EXPECT_FALSE(s.flags & kTsFieldParagraphStyleVGrid);
    EXPECT_TRUE(s.flags & kTsFieldParagraphStyleDontWrap);
    EXPECT_TRUE(s.flags & kTsFieldParagraphStyleHidden);
    EXPECT_EQ(s.background_color & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s.border_color & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Utf8(s.metadata), "m");
}

TEST_F(HtmlImport, ImagesTakeOneCharacter)
{
    // An image takes one character: the first of its char attribute, or a space when it has none.
    // The two images stay separate runs because their styles differ, and the image style ends with
    // the tag, so b is plain.
    std::vector<RunInfo> t_runs = Runs(Import("a<img src=\"one.png\" char=\"XY\"><img src='two.png'>b"));
    ASSERT_EQ(t_runs.size(), 4u);
    EXPECT_EQ(t_runs[1].text, "X");
    EXPECT_EQ(Utf8(t_runs[1].style.image_source), "one.png");
    EXPECT_EQ(t_runs[2].text, " ");
    EXPECT_EQ(Utf8(t_runs[2].style.image_source), "two.png");
    EXPECT_EQ(t_runs[3].text, "b");
    EXPECT_EQ(t_runs[3].style.flags, 0);
}

TEST_F(HtmlImport, Utf8SwitchAndNativeBytes)
{
    // e acute as UTF-8 bytes.
    EXPECT_EQ(ImportTexts("<meta charset=\"utf-8\">caf\xC3\xA9"), Strings{"caf\xC3\xA9"});
    // Upper case does not switch: the bytes are MacRoman (a root sign, then a copyright sign).
    EXPECT_EQ(ImportTexts("<meta charset=\"UTF-8\">\xC3\xA9"), Strings{"\xE2\x88\x9A\xC2\xA9"});
    // The character set may also stand inside a content attribute. The three bytes then form one
    // euro sign; as MacRoman they would be three characters.
    EXPECT_EQ(ImportTexts("<meta content=\"text/html; charset=utf-8\">\xE2\x82\xAC"), Strings{"\xE2\x82\xAC"});
    // UTF-8 input from the start: a meta tag changes nothing.
    EXPECT_EQ(ImportTexts("<meta charset=\"latin1\">\xE2\x98\x83", true), Strings{"\xE2\x98\x83"});
    // Broken UTF-8 becomes the replacement character.
    EXPECT_EQ(ImportTexts("a\xC3(b", true), Strings{"a\xEF\xBF\xBD(b"});
}

// Pages that other programs write: meta tags that name no character set,
// style sheets and scripts, indentation between blocks, and line ends
// inside inline elements, each read as a browser shows the page.
TEST_F(HtmlImport, PagesOfOtherPrograms)
{
    struct Case
    {
        const char *html;
        Strings texts;
    } t_cases[] = {
        // A generator's meta tag after the character set keeps UTF-8 decoding.
        {"<meta content=\"text/html; charset=utf-8\"/><meta name=\"generator\" content=\"Writer 7\"/>caf\xC3\xA9",
         {"caf\xC3\xA9"}},
        {"<meta charset=\"utf-8\"><meta name=\"description\" content=\"x\">\xE4\xB8\xAD", {"\xE4\xB8\xAD"}},
        // A meta tag that names another character set still switches back.
        {"<meta charset=\"utf-8\"><meta charset=\"latin1\">\xC3\xA9", {"\xE2\x88\x9A\xC2\xA9"}},
        // Style sheets and scripts are not text.
        {"<style type=\"text/css\">p { color: red }</style>x", {"x"}},
        {"<SCRIPT>if (a<b && c) { d(\"</p>\"); }</SCRIPT>y", {"y"}},
        {"a<style>never closed", {"a"}},
        {"<styles>z</styles>", {"z"}},
        // Indentation between blocks begins no paragraph.
        {"<ul>\n\t<li><p>a</p>\n\t<li><p>b</p>\n</ul>", {"a", "b"}},
        {"<p>a</p>\n\t <p>b</p>", {"a", "b"}},
        {"<p>a</p>\t<b>  b</b>", {"a", "b"}},
        // White space inside a paragraph and in text without tags stays.
        {"<p>  x</p>", {"  x"}},
        {"\t y", {"\t y"}},
        // A line end between words split by a closing inline tag is a space;
        // before the end of the paragraph it is nothing.
        {"<p><span>a\n</span><span>b</span></p>", {"a b"}},
        {"<p>x<font face=\"F\">a\n</font></span><b>b</b></p>", {"xa b"}},
        {"<p><b>a\n</b></p>", {"a"}},
        {"<p><b>a\n</b>\n<p>b", {"a", "b"}},
        {"<p><i>a\n</i></body>", {"a"}},
        // Wrapped lines: the indentation after a line end and a space
        // before it make no further space.
        {"<li><p>first\n\titem</p>\n\t<li><p>second\n   \n\t item</p>", {"first item", "second item"}},
        {"<p>a \nb</p>", {"a b"}},
        {"<p><b>a </b>\n<i>b</i></p>", {"a b"}},
        {"<p>\n\t\tx</p>", {"x"}},
        {"<pre>a\n\tb</pre>", {"a", "\tb"}},
    };
    for (const Case &c : t_cases)
        EXPECT_EQ(ImportTexts(c.html), c.texts) << c.html;
}

TEST_F(HtmlImport, CutInputKeepsWhatWasRead)
{
    // A tag cut off by the end of the input is dropped along with its attributes, while a lone
    // less-than sign and an unfinished reference are kept as text. Input without text still gives
    // one empty paragraph.
    EXPECT_EQ(ImportTexts("<p>abc<fo"), Strings{"abc"});
    EXPECT_EQ(ImportTexts("abc<a href=\"x"), Strings{"abc"});
    EXPECT_EQ(ImportTexts("abc<"), Strings{"abc<"});
    EXPECT_EQ(ImportTexts("abc&am"), Strings{"abc&am"});
    EXPECT_EQ(ImportTexts("<b"), Strings{""});
}

TEST_F(HtmlImport, DeepNestingNeverOverflows)
{
    // Each loop leaves 200,000 tags open, first b and i, then ul and li. Both texts must survive,
    // and the items without text must make no paragraphs, so exactly two are expected.
    std::string t_html;
    for (int i = 0; i < 100000; i++)
        t_html += "<b><i>";
    t_html += "x";
    for (int i = 0; i < 100000; i++)
        t_html += "<ul><li>";
    t_html += "y";
    std::vector<TsParagraph *> t_paragraphs = Paragraphs(Import(t_html));
    ASSERT_EQ(t_paragraphs.size(), 2u);
    EXPECT_EQ(Text(t_paragraphs[0]), "x");
    EXPECT_EQ(Text(t_paragraphs[1]), "y");
    // The depth stops at 16 although 100,000 lists are open.
    EXPECT_EQ(TsFieldParagraphStyleListDepth(ParagraphStyle(t_paragraphs[1]).flags), 16u);
}

TEST_F(HtmlImport, ExportReadsBackToTheSameHtml)
{
    // These documents are already in the exporter's own form, down to tag order, entities and line
    // feeds; another spelling could be read but would come back different. In the second, c has no
    // li of its own: it is read as a continuation of the item with value 4 and must be written as
    // one.
    const char *t_documents[] = {
        "<p><b>bold</b> <i>it</i> <font face=\"Courier\" size=\"14\" color=\"#102030\">f</font></p>\n"
        "<p align=\"center\" leftindent=\"10\"><a href=\"http://x/?a=1&b=2\">link</a><span metadata=\"m\">s</span>"
        "</p>\n<p><sup shift=\"-4\">up</sup><strike><u>su</u></strike> &lt;&amp;&gt; &euro;&#9731;</p>",
        "<ul type=\"circle\">\n<li>\n<p>a</p>\n</li>\n<ol type=\"A\">\n<li value=\"4\"><p>b</p>\n<p>c</p>\n</li>\n"
        "</ol><li>\n<p>d</p>\n</li>\n</ul><p>tail</p>",
    };
    for (const char *t_html : t_documents)
    {
        TsParagraph *t_list = Import(t_html);
        TsDataRef t_data = nullptr;
        // Stops the test on failure, because the next line reads the data. The export is not the
        // effective form, so attributes the document does not set stay out of the result.
        ASSERT_TRUE(TsFieldExportHtml(t_list, 0, kWhole, false, nullptr, t_data));
        EXPECT_EQ(DataText(t_data), t_html);
        TsValueRelease(t_data);
    }
}

} // namespace
