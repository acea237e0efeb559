// Properties of text chunks of a field's stored text (a card's text while
// the field is closed): run writes cut the runs at the range's ends and
// nowhere else, reads report mixed and effective values, and the line
// setters clamp, refuse and make list items as a line's attributes allow.

#include "paragraph_support.h"

#include "objects/card_data.h"
#include "text/block.h"
#include "text/field.h"
#include "text/field_text.h"

#include <tuple>

using namespace paragraph_test;

namespace
{

// One run: its offset, its length and its text size (0 for none).
typedef std::tuple<int32_t, int32_t, uint32_t> RunInfo;

class FieldChunkPropsTest : public ParagraphTest
{
protected:
    void SetUp() override
    {
        m_hooks = TsCdataParagraphs;
        TsFieldTextInstallHooks();
        m_field = new TsField;
    }
    void TearDown() override
    {
        m_field->destroy();
        TsCdataParagraphs = m_hooks;
        ParagraphTest::TearDown();
    }
    void SetText(const char16_t *p_text)
    {
        TsAutoStringRef t_text(MakeText(p_text));
        ASSERT_TRUE(m_field->settext(kPart, t_text, false));
    }
    TsParagraph *Line(int p_number)
    {
        TsParagraph *t_line = m_field->resolveparagraphs(kPart);
        for (int i = 1; i < p_number; i++)
            t_line = t_line->next();
        return t_line;
    }
    std::vector<RunInfo> Runs(int p_line)
    {
        std::vector<RunInfo> t_runs;
        TsParagraph *t_line = Line(p_line);
        TsBlock *t_block = t_line->getblocks();
        if (t_block == nullptr)
            return t_runs;
        do
        {
            uint16_t t_size = 0;
            if (!t_block->gettextsize(t_size))
                t_size = 0;
            t_runs.emplace_back(t_block->GetOffset(), t_block->GetLength(), t_size);
            t_block = t_block->next();
        } while (t_block != t_line->getblocks());
        return t_runs;
    }
    void SetSize(int32_t p_start, int32_t p_end, uint32_t p_size)
    {
        m_field->SetTextSizeOfCharChunk(m_ctxt, kPart, p_start, p_end, &p_size);
    }

    static constexpr uint32_t kPart = 3;
    TsExecContext m_ctxt;
    TsCdataParagraphHooks *m_hooks = nullptr;
    TsField *m_field = nullptr;
};

TEST_F(FieldChunkPropsTest, ARunWriteCutsTheRunsAtTheRangesEndsOnly)
{
    struct Case
    {
        int32_t start, end;
        std::vector<RunInfo> line1, line2, line3;
    };
    // "abcdefghij", "klm", "nop": field indices 0-9, 11-13, 15-17.
    const Case t_cases[] = {
        // Inside one run: three runs, the middle one takes the size.
        {2, 5, {{0, 2, 0}, {2, 3, 12}, {5, 5, 0}}, {{0, 3, 0}}, {{0, 3, 0}}},
        // An empty range leaves a run of no length that carries the size.
        {3, 3, {{0, 3, 0}, {3, 0, 12}, {3, 7, 0}}, {{0, 3, 0}}, {{0, 3, 0}}},
        // Ending just after the line end: the next line is not touched.
        {0, 11, {{0, 10, 12}}, {{0, 3, 0}}, {{0, 3, 0}}},
        // Three lines: the first from the start, the middle whole, the last
        // up to the end.
        {8, 16, {{0, 8, 0}, {8, 2, 12}}, {{0, 3, 12}}, {{0, 1, 12}, {1, 2, 0}}},
        // Past the end of the text: the last line's end.
        {100, 200, {{0, 10, 0}}, {{0, 3, 0}}, {{0, 3, 0}, {3, 0, 12}}},
    };
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        SCOPED_TRACE(i);
        const Case &t_case = t_cases[i];
        SetText(u"abcdefghij\nklm\nnop");
        SetSize(t_case.start, t_case.end, 12);
        EXPECT_FALSE(m_ctxt.HasError());
        EXPECT_EQ(Runs(1), t_case.line1);
        EXPECT_EQ(Runs(2), t_case.line2);
        EXPECT_EQ(Runs(3), t_case.line3);
    }
}

TEST_F(FieldChunkPropsTest, AWriteOnRunBoundariesSplitsNothingAndMarksNothingChanged)
{
    SetText(u"abcdefghij");
    SetSize(2, 5, 12);
    Line(1)->setstate(0);
    SetSize(2, 5, 14);
    EXPECT_EQ(Runs(1), (std::vector<RunInfo>{{0, 2, 0}, {2, 3, 14}, {5, 5, 0}}));
    EXPECT_EQ(Line(1)->getstate() & kTsParagraphStateLinesStale, 0);
    // Taking the size away again lets the runs merge at the next write.
    m_field->SetTextSizeOfCharChunk(m_ctxt, kPart, 2, 5, nullptr);
    SetSize(0, 0, 9);
    EXPECT_EQ(Runs(1), (std::vector<RunInfo>{{0, 0, 9}, {0, 10, 0}}));
}

TEST_F(FieldChunkPropsTest, RunReadsAreMixedOnlyWhereTheValuesDiffer)
{
    SetText(u"abcdefghij\nklm");
    SetSize(2, 5, 12);
    struct Case
    {
        int32_t start, end;
        bool mixed;
        bool has;
        uint32_t size;
    };
    const Case t_cases[] = {
        {2, 5, false, true, 12},  {0, 2, false, false, 0}, {0, 5, true, false, 0},
        {4, 4, false, true, 12},  {5, 5, false, false, 0}, {2, 2, false, true, 12},
        // Every later line is read from its first run.
        {6, 13, false, false, 0}, {3, 13, true, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << t_case.start << "," << t_case.end);
        bool t_mixed = false;
        uint32_t t_storage = 0;
        uint32_t *t_size = &t_storage;
        m_field->GetTextSizeOfCharChunk(m_ctxt, kPart, t_case.start, t_case.end, t_mixed, t_size);
        EXPECT_EQ(t_mixed, t_case.mixed);
        if (!t_case.mixed)
        {
            EXPECT_EQ(t_size != nullptr, t_case.has);
            if (t_size != nullptr)
                EXPECT_EQ(*t_size, t_case.size);
        }
    }
}

TEST_F(FieldChunkPropsTest, AnEffectiveShiftCountsRunsWithoutOneAsNoShift)
{
    SetText(u"abcdef");
    int32_t t_zero = 0, t_four = 4;
    m_field->SetTextShiftOfCharChunk(m_ctxt, kPart, 0, 2, &t_zero);
    bool t_mixed = true;
    int32_t t_shift = -1;
    m_field->GetEffectiveTextShiftOfCharChunk(m_ctxt, kPart, 0, 6, t_mixed, t_shift);
    EXPECT_FALSE(t_mixed);
    EXPECT_EQ(t_shift, 0);
    m_field->SetTextShiftOfCharChunk(m_ctxt, kPart, 3, 4, &t_four);
    m_field->GetEffectiveTextShiftOfCharChunk(m_ctxt, kPart, 0, 6, t_mixed, t_shift);
    EXPECT_TRUE(t_mixed);
}

TEST_F(FieldChunkPropsTest, LineSettersClampAndStoreAsTheirAttributesHold)
{
    SetText(u"a\nb\nc");
    int32_t t_indent = 40000, t_left = -40000;
    m_field->SetFirstIndentOfLineChunk(m_ctxt, kPart, 0, 0, &t_indent);
    m_field->SetLeftIndentOfLineChunk(m_ctxt, kPart, 0, 0, &t_left);
    uint32_t t_above = 40000, t_border = 300, t_index = 0, t_big_index = 70000;
    m_field->SetSpaceAboveOfLineChunk(m_ctxt, kPart, 2, 2, &t_above);
    m_field->SetBorderWidthOfLineChunk(m_ctxt, kPart, 2, 2, &t_border);
    m_field->SetListIndexOfLineChunk(m_ctxt, kPart, 4, 4, &t_index);
    EXPECT_EQ(Line(1)->getattrs()->first_indent, 32767);
    EXPECT_EQ(Line(1)->getleftindent(), -32768);
    EXPECT_EQ(Line(2)->getspaceabove(), 32767);
    EXPECT_EQ(Line(2)->getspacebelow(), 0);
    EXPECT_EQ(Line(2)->getborderwidth(), 44);
    EXPECT_EQ(Line(3)->getlistindex(), 1u);
    m_field->SetListIndexOfLineChunk(m_ctxt, kPart, 4, 4, &t_big_index);
    EXPECT_EQ(Line(3)->getlistindex(), 65535u);
    EXPECT_FALSE(m_ctxt.HasError());
}

TEST_F(FieldChunkPropsTest, ListDepthAndIndentMakeListItemsAndABadDepthChangesNothing)
{
    SetText(u"a\nb\nc");
    uint32_t t_depth = 3;
    m_field->SetListDepthOfLineChunk(m_ctxt, kPart, 0, 0, &t_depth);
    EXPECT_EQ(Line(1)->getliststyle(), uint32_t(kTsParagraphListStyleDisc));
    EXPECT_EQ(Line(1)->getlistdepth(), 2u);

    uint32_t t_bad = 17;
    m_field->SetListDepthOfLineChunk(m_ctxt, kPart, 2, 5, &t_bad);
    EXPECT_TRUE(m_ctxt.HasError());
    EXPECT_FALSE(Line(2)->hasattrs());
    EXPECT_FALSE(Line(3)->hasattrs());
    m_ctxt.SetExecStat(ES_NORMAL);

    int32_t t_indent = 20;
    m_field->SetListIndentOfLineChunk(m_ctxt, kPart, 2, 2, &t_indent);
    EXPECT_EQ(Line(2)->getliststyle(), uint32_t(kTsParagraphListStyleDisc));
    EXPECT_EQ(Line(2)->getlistdepth(), 0u);
    EXPECT_EQ(Line(2)->getlistindent(), 20);
    bool t_mixed = true;
    int32_t t_storage = 0;
    int32_t *t_first = &t_storage;
    m_field->GetFirstIndentOfLineChunk(m_ctxt, kPart, 2, 2, t_mixed, t_first);
    EXPECT_FALSE(t_mixed);
    EXPECT_EQ(t_first, nullptr);
}

TEST_F(FieldChunkPropsTest, InvisibleFalseLeavesALineWithoutAttributes)
{
    SetText(u"a\nb");
    m_field->SetInvisibleOfLineChunk(m_ctxt, kPart, 0, 0, false);
    EXPECT_FALSE(Line(1)->hasattrs());
    m_field->SetInvisibleOfLineChunk(m_ctxt, kPart, 0, 0, true);
    EXPECT_TRUE(Line(1)->gethidden());
    m_field->SetInvisibleOfLineChunk(m_ctxt, kPart, 0, 0, false);
    EXPECT_FALSE(Line(1)->gethidden());
    EXPECT_FALSE(Line(1)->hasattrs());
}

TEST_F(FieldChunkPropsTest, TabWidthsAreTheDistancesBetweenStops)
{
    SetText(u"a\nb");
    const uint32_t t_widths[] = {10, 20, 30};
    m_field->SetTabWidthsOfLineChunk(m_ctxt, kPart, 0, 0, 3, const_cast<uint32_t *>(t_widths));
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_table = false;
    Line(1)->gettabs(t_stops, t_count, t_table);
    ASSERT_EQ(t_count, 3);
    EXPECT_EQ(std::vector<uint16_t>(t_stops, t_stops + 3), (std::vector<uint16_t>{10, 30, 60}));
    bool t_mixed = true;
    uindex_t t_read = 0;
    uint32_t *t_values = nullptr;
    m_field->GetTabWidthsOfLineChunk(m_ctxt, kPart, 0, 0, t_mixed, t_read, t_values);
    ASSERT_EQ(t_read, 3u);
    EXPECT_EQ(std::vector<uint32_t>(t_values, t_values + 3), (std::vector<uint32_t>{10, 20, 30}));
    TsMemoryDeleteArray(t_values);
    // Two lines, one with stops of its own and one without: mixed.
    m_field->GetTabStopsOfLineChunk(m_ctxt, kPart, 0, 3, t_mixed, t_read, t_values);
    EXPECT_TRUE(t_mixed);
    // A stop above 65535 is refused and nothing is stored.
    const uint32_t t_big[] = {70000};
    m_field->SetTabStopsOfLineChunk(m_ctxt, kPart, 2, 2, 1, const_cast<uint32_t *>(t_big));
    EXPECT_TRUE(m_ctxt.HasError());
    EXPECT_FALSE(Line(2)->hasattrs());
}

} // namespace

namespace
{

TEST_F(FieldChunkPropsTest, HtmlIsNotSetIntoARangeWhileAnImportIsInProgress)
{
    SetText(u"abc\ndef");
    m_field->setstate(true, kTsFieldStateImporting);
    TsAutoStringRef t_html(MakeText(u"<p>x</p>"));
    // The refusal goes to the result, which this test has none of.
    m_field->SetHtmlTextOfCharChunk(m_ctxt, kPart, 0, 3, t_html.Get());
    m_ctxt.SetExecStat(ES_NORMAL);
    TsAutoStringRef t_text(m_field->gettextofpart(kPart));
    EXPECT_EQ(TextOf(t_text), u"abc\ndef");
    // The import that is running keeps its mark.
    EXPECT_NE(m_field->getstate(kTsFieldStateImporting), 0u);
    m_field->setstate(false, kTsFieldStateImporting);
    m_field->SetHtmlTextOfCharChunk(m_ctxt, kPart, 0, 3, t_html.Get());
    t_text.Reset(m_field->gettextofpart(kPart));
    EXPECT_EQ(TextOf(t_text), u"x\ndef");
    EXPECT_EQ(m_field->getstate(kTsFieldStateImporting), 0u);
}

TEST_F(FieldChunkPropsTest, AParagraphBeingBuiltTakesSizesOverItsOwnRanges)
{
    struct Case
    {
        int32_t start, end;
        std::vector<RunInfo> runs;
    };
    const Case t_cases[] = {
        {2, 4, {{0, 2, 0}, {2, 2, 11}, {4, 2, 0}}},
        {0, 100, {{0, 6, 11}}},
        // A start past the end, or negative, is the end.
        {9, 12, {{0, 6, 0}, {6, 0, 11}}},
        {-1, 3, {{0, 6, 0}, {6, 0, 11}}},
    };
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        SCOPED_TRACE(i);
        SetText(u"abcdef");
        uint32_t t_size = 11;
        Line(1)->SetTextSizeOfCharChunk(m_ctxt, t_cases[i].start, t_cases[i].end, &t_size);
        EXPECT_EQ(Runs(1), t_cases[i].runs);
        EXPECT_TRUE(Line(1)->getneedslayout());
    }
}

} // namespace
