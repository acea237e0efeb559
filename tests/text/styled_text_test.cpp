// Styled-text arrays: the export's keys and values read back element by
// element, the builder's handling of paragraph and run arrays, line feeds in
// run texts, ill-typed elements, and round trips through both.

#include "exchange_support.h"

using namespace exchange_test;

namespace
{

// The largest int32_t, passed as the end of a range that starts at 0, so that an export covers the
// list whatever its length.
constexpr int32_t kWhole = 2147483647;

// A missing key gives null and not a test failure, since many checks expect a key to be left out.
// Callers release only the outer array, not the value returned here.
TsValueRef Element(TsArrayRef p_array, const char *p_key)
{
    TsValueRef t_value = nullptr;
    if (!TsArrayFetchValue(p_array, false, TsNAME(p_key), t_value))
        return nullptr;
    return t_value;
}

// A missing element and one of another type both give null. The type check must precede the cast,
// because static_cast checks nothing at run time.
TsArrayRef ArrayAt(TsArrayRef p_array, index_t p_index)
{
    TsValueRef t_value = nullptr;
    if (!TsArrayFetchValueAtIndex(p_array, p_index, t_value) || TsValueGetTypeCode(t_value) != kTsValueTypeCodeArray)
        return nullptr;
    return static_cast<TsArrayRef>(t_value);
}

std::string StringOf(TsValueRef p_value)
{
    if (p_value == nullptr)
        return "<none>";
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        return Utf8(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeName:
        return Utf8(TsNameGetString(static_cast<TsNameRef>(p_value)));
    case kTsValueTypeCodeNumber:
        return std::to_string(TsNumberFetchAsInteger(static_cast<TsNumberRef>(p_value)));
    case kTsValueTypeCodeBoolean:
        return p_value == kTsTrue ? "true" : "false";
    default:
        return "<other>";
    }
}

// Accepts a null array, so a lookup that broke further up shows as "<no array>" in the failed
// comparison.
std::string Key(TsArrayRef p_array, const char *p_key)
{
    return p_array == nullptr ? "<no array>" : StringOf(Element(p_array, p_key));
}

// The caller has to release the returned array. A failed export is recorded with EXPECT_TRUE
// because the fatal ASSERT macros work only in functions returning void; t_array is then returned
// as it stands.
TsArrayRef Export(TsParagraph *p_list, bool p_effective = false, const TsFieldExportDefaults *p_defaults = nullptr)
{
    TsArrayRef t_array = nullptr;
    EXPECT_TRUE(TsFieldExportStyledText(p_list, 0, kWhole, false, p_effective, p_defaults, t_array));
    return t_array;
}

// An array built from key and value pairs; nested arrays are given as
// values already made.
class ArrayBuilder
{
public:
    ArrayBuilder() { EXPECT_TRUE(TsArrayCreateMutable(m_array)); }
    ~ArrayBuilder()
    {
        if (m_array != nullptr)
            TsValueRelease(m_array);
    }
    // The array keeps its own hold on the stored string, so the reference made here is released
    // straight after the store.
    ArrayBuilder &Set(const char *p_key, const char *p_value)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_value, t_string));
        EXPECT_TRUE(TsArrayStoreValue(m_array, false, TsNAME(p_key), t_string));
        TsValueRelease(t_string);
        return *this;
    }
    // The nested builder still owns its array and releases it in its own destructor, so one
    // builder can be nested in several others.
    ArrayBuilder &Set(const char *p_key, ArrayBuilder &p_value)
    {
        EXPECT_TRUE(TsArrayStoreValue(m_array, false, TsNAME(p_key), p_value.m_array));
        return *this;
    }
    ArrayBuilder &At(index_t p_index, ArrayBuilder &p_value)
    {
        EXPECT_TRUE(TsArrayStoreValueAtIndex(m_array, p_index, p_value.m_array));
        return *this;
    }
    ArrayBuilder &At(index_t p_index, const char *p_value)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_value, t_string));
        EXPECT_TRUE(TsArrayStoreValueAtIndex(m_array, p_index, t_string));
        TsValueRelease(t_string);
        return *this;
    }
    // Lends the array without adding a reference: callers must not release it, nor count on it
    // after the builder is destroyed.
    TsArrayRef Get() const { return m_array; }

private:
    TsArrayRef m_array = nullptr;
};

TEST(StyledTextExport, EmptyFieldIsOneParagraphWithNoRuns)
{
    ListBuilder b;
    b.Paragraph();
    TsArrayRef t_array = Export(b.List());
    ASSERT_EQ(TsArrayGetCount(t_array), 1u);
    TsArrayRef t_paragraph = ArrayAt(t_array, 1);
    ASSERT_NE(t_paragraph, nullptr);
    TsValueRef t_runs = Element(t_paragraph, "runs");
    ASSERT_NE(t_runs, nullptr);
    EXPECT_EQ(TsValueGetTypeCode(t_runs), kTsValueTypeCodeArray);
    EXPECT_TRUE(TsArrayIsEmpty(static_cast<TsArrayRef>(t_runs)));
    // Nothing is set on the paragraph and the export is not an effective one, so "style" is left
    // out instead of holding an empty array.
    EXPECT_EQ(Element(t_paragraph, "style"), nullptr);
    TsValueRelease(t_array);
}

TEST(StyledTextExport, KeysOfParagraphsAndRuns)
{
    uint16_t t_stops[] = {12, 40};
    TsFieldParagraphStyle s{};
    // An attribute counts as set through its Has bit. Small values are packed into the same word,
    // such as 2 for "right" and 5 for "lower latin", while the list indent and others have fields
    // of their own, filled in below. The horizontal grid takes two bits, one for being set and one
    // for its value.
    s.flags = kTsFieldParagraphStyleHasTextAlign | (2u << kTsFieldParagraphStyleTextAlignShift) |
              kTsFieldParagraphStyleHasListStyle | (5u << kTsFieldParagraphStyleListStyleShift) |
              kTsFieldParagraphStyleHasListIndent | kTsFieldParagraphStyleHasTabStops |
              kTsFieldParagraphStyleHasBackgroundColor | kTsFieldParagraphStyleHasHGrid |
              kTsFieldParagraphStyleHGrid | kTsFieldParagraphStyleHasMetadata | kTsFieldParagraphStyleHidden |
              kTsFieldParagraphStyleHasListIndex;
    // The depth is packed after the assignment above because the helper starts from the current
    // flags; a later plain assignment would wipe it out.
    s.flags = TsFieldParagraphStylePackListDepth(s.flags, 3);
    s.list_indent = 20;
    s.tab_stop_count = 2;
    s.tab_stops = t_stops;
    // The low three bytes are red, green and blue: 0x0A, 0x14 and 0x1E are exported as "10,20,30",
    // without the top byte.
    s.background_color = 0xFF0A141E;
    s.metadata = TsSTR("pm");
    s.list_index = 7;
    ListBuilder b;
    b.Paragraph(&s)
        .Run("bold", CharStyle().Style(0x57).Color(0xFFFF8000).Font("Arial").Size(9).Shift(-2))
        .Run("link", CharStyle().Link("u").Metadata("rm"));
    TsArrayRef t_array = Export(b.List());
    TsArrayRef p = ArrayAt(t_array, 1);
    ASSERT_NE(p, nullptr);
    TsValueRef t_style_value = Element(p, "style");
    ASSERT_NE(t_style_value, nullptr);
    TsArrayRef ps = static_cast<TsArrayRef>(t_style_value);
    EXPECT_EQ(Key(ps, "textAlign"), "right");
    EXPECT_EQ(Key(ps, "listStyle"), "lower latin");
    EXPECT_EQ(Key(ps, "listDepth"), "3");
    EXPECT_EQ(Key(ps, "listIndent"), "20");
    // The indent was flagged as a list indent, so it appears under "listIndent" alone.
    EXPECT_EQ(Key(ps, "firstIndent"), "<none>");
    EXPECT_EQ(Key(ps, "listIndex"), "7");
    EXPECT_EQ(Key(ps, "tabStops"), "12,40");
    EXPECT_EQ(Key(ps, "backgroundColor"), "10,20,30");
    EXPECT_EQ(Key(ps, "hGrid"), "true");
    EXPECT_EQ(Key(ps, "vGrid"), "<none>");
    EXPECT_EQ(Key(ps, "leftIndent"), "<none>");
    // Metadata and the hidden state sit beside "style" in the paragraph array, not inside it. Run
    // metadata is placed the same way.
    EXPECT_EQ(Key(p, "metadata"), "pm");
    EXPECT_EQ(Key(p, "hidden"), "true");
    TsArrayRef t_runs = static_cast<TsArrayRef>(Element(p, "runs"));
    ASSERT_EQ(TsArrayGetCount(t_runs), 2u);
    TsArrayRef r1 = ArrayAt(t_runs, 1);
    EXPECT_EQ(Key(r1, "text"), "bold");
    TsArrayRef r1s = static_cast<TsArrayRef>(Element(r1, "style"));
    EXPECT_EQ(Key(r1s, "textStyle"), "bold");
    EXPECT_EQ(Key(r1s, "textColor"), "255,128,0");
    EXPECT_EQ(Key(r1s, "textFont"), "Arial");
    EXPECT_EQ(Key(r1s, "textSize"), "9");
    EXPECT_EQ(Key(r1s, "textShift"), "-2");
    EXPECT_EQ(Key(r1s, "linkText"), "<none>");
    TsArrayRef r2 = ArrayAt(t_runs, 2);
    EXPECT_EQ(Key(r2, "text"), "link");
    EXPECT_EQ(Key(r2, "metadata"), "rm");
    TsArrayRef r2s = static_cast<TsArrayRef>(Element(r2, "style"));
    EXPECT_EQ(Key(r2s, "linkText"), "u");
    EXPECT_EQ(Key(r2s, "textStyle"), "<none>");
    TsValueRelease(t_array);
}

TEST(StyledTextExport, EffectiveExportWritesEveryKeyButTheUnsetOptionalOnes)
{
    // Defaults not assigned below are zero. The paragraph and run carry no attributes of their
    // own, so what appears under "style" is there because the export is effective.
    TsFieldExportDefaults d{};
    d.paragraph.border_color = 0xFF010203;
    d.character.text_color = 0xFF000000;
    d.character.text_font = TsNAME("Arial");
    d.character.text_size = 12;
    d.character.text_style = 0x55;
    ListBuilder b;
    b.Paragraph().Run("x");
    TsArrayRef t_array = Export(b.List(), true, &d);
    TsArrayRef p = ArrayAt(t_array, 1);
    TsArrayRef ps = static_cast<TsArrayRef>(Element(p, "style"));
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(Key(ps, "textAlign"), "left");
    EXPECT_EQ(Key(ps, "firstIndent"), "0");
    EXPECT_EQ(Key(ps, "borderColor"), "1,2,3");
    EXPECT_EQ(Key(ps, "dontWrap"), "false");
    // With no tab stops the key is still written, as an empty string. The next two attributes get
    // no key at all when unset.
    EXPECT_EQ(Key(ps, "tabStops"), "");
    EXPECT_EQ(Key(ps, "listStyle"), "<none>");
    EXPECT_EQ(Key(ps, "backgroundColor"), "<none>");
    TsArrayRef r = ArrayAt(static_cast<TsArrayRef>(Element(p, "runs")), 1);
    TsArrayRef rs = static_cast<TsArrayRef>(Element(r, "style"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(Key(rs, "textColor"), "0,0,0");
    EXPECT_EQ(Key(rs, "textFont"), "Arial");
    EXPECT_EQ(Key(rs, "textStyle"), "plain");
    EXPECT_EQ(Key(rs, "textSize"), "12");
    EXPECT_EQ(Key(rs, "textShift"), "<none>");
    EXPECT_EQ(Key(rs, "backgroundColor"), "<none>");
    TsValueRelease(t_array);
}

TEST(StyledTextBuild, RunTextLineFeedsMakeParagraphsCopyingAttributes)
{
    ArrayBuilder t_style;
    // The index is given as a string, so the import has to convert it. It equals the code 4
    // checked for "decimal" below only by coincidence.
    t_style.Set("textAlign", "center").Set("listStyle", "decimal").Set("listIndex", "4");
    ArrayBuilder t_run;
    t_run.Set("text", "a\nb\nc");
    ArrayBuilder t_runs;
    t_runs.At(1, t_run);
    ArrayBuilder t_paragraph;
    t_paragraph.Set("style", t_style).Set("runs", t_runs);
    ArrayBuilder t_array;
    t_array.At(1, t_paragraph);
    TsParagraph *t_list = TsFieldImportStyledText(nullptr, t_array.Get());
    ASSERT_NE(t_list, nullptr);
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"a", "b", "c"}));
    std::vector<TsParagraph *> t_paragraphs = Paragraphs(t_list);
    for (size_t i = 0; i < t_paragraphs.size(); i++)
    {
        EXPECT_EQ(t_paragraphs[i]->gettextalign(), 1u) << i;
        EXPECT_EQ(t_paragraphs[i]->getliststyle(), 4u) << i;
        // Alignment and list style are repeated on each paragraph, but the list index stays on the
        // first. Copied along, it would give all three the index 4.
        EXPECT_EQ(t_paragraphs[i]->haslistindex(), i == 0) << i;
    }
    EXPECT_EQ(t_paragraphs[0]->getlistindex(), 4u);
    TsFieldFreeParagraphList(t_list);
}

TEST(StyledTextBuild, ParagraphAndRunArraysMixed)
{
    ArrayBuilder r1, r2;
    r1.Set("text", "one");
    r2.Set("unicodeText", "two");
    // Two bare run arrays: one paragraph.
    ArrayBuilder a;
    a.At(1, r1).At(2, r2);
    TsParagraph *t_list = TsFieldImportStyledText(nullptr, a.Get());
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"onetwo"}));
    TsFieldFreeParagraphList(t_list);

    // A paragraph array, then a bare run array: two paragraphs.
    ArrayBuilder t_runs, p, b;
    t_runs.At(1, r1);
    p.Set("runs", t_runs);
    // The run r1 now lies inside a paragraph array, which is complete in itself, so the bare r2
    // opens a new paragraph instead of joining on as it did above.
    b.At(1, p).At(2, r2);
    t_list = TsFieldImportStyledText(nullptr, b.Get());
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"one", "two"}));
    TsFieldFreeParagraphList(t_list);

    // Not a sequence: nothing.
    EXPECT_EQ(TsFieldImportStyledText(nullptr, r1.Get()), nullptr);

    // Elements that are not arrays are skipped; a non-empty "runs" that is
    // not a sequence skips the element.
    ArrayBuilder t_bad_runs, bp, c;
    t_bad_runs.Set("x", "y");
    bp.Set("runs", t_bad_runs);
    // Only the third element yields text. The expected list is just "one", so the skipped elements
    // must not leave empty paragraphs behind.
    c.At(1, "text").At(2, bp).At(3, r1);
    t_list = TsFieldImportStyledText(nullptr, c.Get());
    EXPECT_EQ(Texts(t_list), (std::vector<std::string>{"one"}));
    TsFieldFreeParagraphList(t_list);
}

TEST(StyledTextBuild, RunStyleValues)
{
    ArrayBuilder s;
    // Several values need more than copying: the font loses what follows its comma, an empty
    // colour means not set, and "3.7" is cut to 3, not rounded to 4.
    s.Set("textFont", "Courier,unicode")
        .Set("textColor", "")
        .Set("backgroundColor", "10,20,30")
        .Set("textSize", "18")
        .Set("textStyle", "bold,italic")
        .Set("textShift", "3.7")
        .Set("linkText", "here")
        .Set("imageSource", "");
    ArrayBuilder r;
    r.Set("text", "x").Set("style", s).Set("metadata", "md");
    ArrayBuilder a;
    a.At(1, r);
    TsParagraph *t_list = TsFieldImportStyledText(nullptr, a.Get());
    std::vector<RunInfo> t_runs = Runs(t_list);
    ASSERT_EQ(t_runs.size(), 1u);
    const TsFieldCharacterStyle &c = t_runs[0].style;
    EXPECT_EQ(Utf8(TsNameGetString(c.text_font)), "Courier");
    EXPECT_FALSE(c.flags & kTsFieldCharacterStyleHasTextColor);
    // Masked to the three colour bytes, so the test does not fix what the import puts in the top
    // byte.
    EXPECT_EQ(c.background_color & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(c.text_size, 18);
    EXPECT_EQ(c.text_style, 0x157);
    EXPECT_EQ(c.text_shift, 3);
    EXPECT_EQ(Utf8(c.link_text), "here");
    EXPECT_EQ(Utf8(c.metadata), "md");
    TsFieldFreeParagraphList(t_list);

    // A style word that is none leaves the style unset.
    ArrayBuilder s2;
    // One unknown word spoils the whole list, so "bold" is not applied either, and "big" is not a
    // number. The run itself is kept, with no flags set.
    s2.Set("textStyle", "bold,wobbly").Set("textSize", "big");
    ArrayBuilder r2;
    r2.Set("text", "y").Set("style", s2);
    ArrayBuilder a2;
    a2.At(1, r2);
    t_list = TsFieldImportStyledText(nullptr, a2.Get());
    t_runs = Runs(t_list);
    ASSERT_EQ(t_runs.size(), 1u);
    EXPECT_EQ(t_runs[0].style.flags, 0);
    TsFieldFreeParagraphList(t_list);
}

TEST(StyledTextRoundTrip, ExportBuildExportIsTheSame)
{
    uint16_t t_stops[] = {30};
    TsFieldParagraphStyle s{};
    s.flags = kTsFieldParagraphStyleHasTextAlign | (3u << kTsFieldParagraphStyleTextAlignShift) |
              kTsFieldParagraphStyleHasLeftIndent | kTsFieldParagraphStyleHasSpaceBelow |
              kTsFieldParagraphStyleHasTabStops | kTsFieldParagraphStyleHasBorderWidth |
              kTsFieldParagraphStyleHasBorderColor | kTsFieldParagraphStyleHasVGrid | kTsFieldParagraphStyleVGrid |
              kTsFieldParagraphStyleHasDontWrap | kTsFieldParagraphStyleHasListStyle |
              (8u << kTsFieldParagraphStyleListStyleShift);
    s.flags = TsFieldParagraphStylePackListDepth(s.flags, 2);
    s.left_indent = -4;
    s.space_below = 6;
    s.tab_stop_count = 1;
    s.tab_stops = t_stops;
    s.border_width = 1;
    s.border_color = 0xFF00FF00;
    ListBuilder b;
    // 0x1255 is underline (0x1000) and oblique (0x200) on top of the plain word 0x55.
    b.Paragraph(&s).Run("p", CharStyle().Style(0x1255)).Run("q", CharStyle().Back(0xFF112233).Shift(5));
    b.Paragraph().Run("plain");
    TsArrayRef t_first = Export(b.List());
    TsParagraph *t_built = TsFieldImportStyledText(nullptr, t_first);
    TsArrayRef t_second = Export(t_built);
    TsDataRef t_html_first = nullptr, t_html_second = nullptr;
    // The attributes are compared through HTML: the original list and the rebuilt one must give
    // the same text. Of the second array only the paragraph count is checked.
    ASSERT_TRUE(TsFieldExportHtml(b.List(), 0, kWhole, false, nullptr, t_html_first));
    ASSERT_TRUE(TsFieldExportHtml(t_built, 0, kWhole, false, nullptr, t_html_second));
    EXPECT_EQ(DataText(t_html_first), DataText(t_html_second));
    EXPECT_EQ(TsArrayGetCount(t_second), 2u);
    TsValueRelease(t_html_first);
    TsValueRelease(t_html_second);
    TsValueRelease(t_first);
    TsValueRelease(t_second);
    TsFieldFreeParagraphList(t_built);
}

} // namespace
