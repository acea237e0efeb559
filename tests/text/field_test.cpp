// The field object: characters counted and resolved across paragraph ends,
// the tab-stop and tab-width text forms, the default stop, the card data
// handed out and taken back (shared text too), copies of the text, and
// opening on a card.

#include "paragraph_support.h"

#include "objects/card_data.h"
#include "objects/rings.h"
#include "script/error_codes.h"
#include "script/property_codes.h"
#include "text/field.h"
#include "text/field_text.h"

using namespace paragraph_test;

namespace
{

// The tests here store text in a field as one record per card id, then run the field's operations
// on it and compare the results. A record goes in as plain text through SetText and comes back
// from resolveparagraphs as a circular list of paragraphs, which Lines flattens for comparison.
// Positions are field indices that run on across paragraphs, with one index for each paragraph
// end. The field works through the global TsCdataParagraphs hooks, so these are installed before
// the field is made and put back after it is destroyed. Opening the field makes a card's
// paragraphs its current list; closing it lets go of that list but keeps the edits in the record.
class FieldTest : public ParagraphTest
{
protected:
    void SetUp() override
    {
        // Saved before the install replaces them, since this global outlives the test.
        m_hooks = TsCdataParagraphs;
        TsFieldTextInstallHooks();
        m_field = new TsField;
    }
    void TearDown() override
    {
        // The field goes first, while the hooks it was working with are still installed.
        m_field->destroy();
        TsCdataParagraphs = m_hooks;
        ParagraphTest::TearDown();
    }
    // Gives card [p_id] the lines of [p_text] (line feeds between them).
    void SetText(uint32_t p_id, const char *p_text)
    {
        // The field owns the record once it is appended, so the tests don't delete it. A failed
        // assertion here leaves SetText only; the calling test runs on.
        TsCdata *t_data = new TsCdata(p_id);
        ASSERT_TRUE(t_data->setlegacytext(p_text));
        m_field->appendcarddata(t_data);
    }
    static std::u16string Lines(TsParagraph *p_first)
    {
        std::u16string t_text;
        TsParagraph *t_pg = p_first;
        if (t_pg == nullptr)
            return u"<none>";
        do
        {
            if (t_pg != p_first)
                t_text += u"|";
            t_text += TextOf(t_pg->GetInternalStringRef());
            t_pg = t_pg->next();
        } while (t_pg != p_first);
        return t_text;
    }

    TsCdataParagraphHooks *m_hooks = nullptr;
    TsField *m_field = nullptr;
};

TEST_F(FieldTest, EachParagraphEndCountsAsOneCharacter)
{
    SetText(3, "ab\nc");
    struct Case
    {
        int32_t start, end, chars;
    };
    // Indices: a 0, b 1, end 2, c 3, end 4.
    const Case t_cases[] = {
        {0, 4, 4}, {0, 5, 5}, {0, 2, 2}, {0, 3, 3}, {1, 4, 3}, {3, 4, 1}, {3, 5, 2}, {2, 2, 0},
    };
    // The end index is exclusive: 3 to 5 covers c and the last paragraph end, 2 characters, and 2
    // to 2 covers nothing.
    for (const Case &t_case : t_cases)
        EXPECT_EQ(m_field->countchars(3, t_case.start, t_case.end), t_case.chars)
            << t_case.start << ".." << t_case.end;
}

TEST_F(FieldTest, CharactersAreGraphemeClustersNotCodeUnits)
{
    // e and a combining acute (two code units, one character), then x.
    TsCdata *t_data = new TsCdata(3);
    // The record is appended without text; resolving it still yields a paragraph, which can then
    // take UTF-16 text directly.
    m_field->appendcarddata(t_data);
    TsParagraph *t_pg = m_field->resolveparagraphs(3);
    ASSERT_NE(t_pg, nullptr);
    TsAutoStringRef t_text(MakeText(u"e\u0301x"));
    ASSERT_TRUE(t_pg->settext(t_text));
    EXPECT_EQ(m_field->countchars(3, 0, 3), 2);
    int32_t t_start = 0, t_end = 0;
    // One character is skipped and one taken: the cluster fills code units 0 and 1, so x is at 2
    // to 3.
    m_field->resolvechars(3, t_start, t_end, 1, 1);
    EXPECT_EQ(t_start, 2);
    EXPECT_EQ(t_end, 3);
    t_start = 2;
    t_end = 3;
    // The way back, in place: index 2 has one character before it and index 3 has two, giving 1
    // and 2.
    m_field->unresolvechars(3, t_start, t_end);
    EXPECT_EQ(t_start, 1);
    EXPECT_EQ(t_end, 2);
}

TEST_F(FieldTest, CharacterRangesResolveToFieldIndices)
{
    // The third paragraph is empty and adds just its end, index 5.
    SetText(3, "ab\nc\n\nxyz");
    struct Case
    {
        int32_t first, count, start, end;
    };
    // Indices: a0 b1 end2 c3 end4 end5 x6 y7 z8 end9; the text ends at 10.
    const Case t_cases[] = {
        {0, 1, 0, 1},   {1, 2, 1, 3},  {3, 1, 3, 4},   {5, 1, 5, 6},    {6, 3, 6, 9},
        {2, 0, 2, 2},   {8, 5, 8, 10}, {10, 1, 10, 10}, {50, 2, 10, 10}, {0, 100, 0, 10},
    };
    // A range that runs past the text is cut at 10: eight characters in, five asked for, gives 8
    // to 10. A start beyond the text puts both ends at 10.
    for (const Case &t_case : t_cases)
    {
        // Both values are replaced by the result; the grapheme test starts from 0 and 0 and gets
        // its range just the same.
        int32_t t_start = 0, t_end = 2147483647;
        m_field->resolvechars(3, t_start, t_end, t_case.first, t_case.count);
        EXPECT_EQ(t_start, t_case.start) << t_case.first << "+" << t_case.count;
        EXPECT_EQ(t_end, t_case.end) << t_case.first << "+" << t_case.count;
    }
}

TEST_F(FieldTest, TabStopsAndTabWidthsInTheirTextForms)
{
    struct Case
    {
        uint32_t which;
        const char *text;
        std::vector<uint16_t> stops;
    };
    // As stops, a number smaller than the stop before it is added to that stop: 10,5,30 gives 10,
    // 10 + 5 = 15, then 30 as it stands. An equal number is kept, so 10,10,10 is unchanged. As
    // widths, the numbers add up: 10, 15, 45. Empty text is valid and means no stops.
    const Case t_cases[] = {
        {kTsPropertyTabStops, "10,5,30", {10, 15, 30}},
        {kTsPropertyTabWidths, "10,5,30", {10, 15, 45}},
        {kTsPropertyTabStops, "20", {20}},
        {kTsPropertyTabStops, "", {}},
        {kTsPropertyTabStops, "10,10,10", {10, 10, 10}},
        {kTsPropertyTabStops, "10, 40", {10, 40}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        TsAutoStringRef t_text(MakeText(std::u16string(t_case.text, t_case.text + strlen(t_case.text))));
        uint16_t *t_stops = nullptr;
        // A count no case expects, so a call that left it unset would show, above all for the
        // empty text.
        uint16_t t_count = 99;
        ASSERT_TRUE(m_field->parsetabstops(t_case.which, t_text, t_stops, t_count));
        EXPECT_EQ(std::vector<uint16_t>(t_stops, t_stops + t_count), t_case.stops);
        // The parsed array belongs to the caller.
        delete[] t_stops;
    }
    const uint16_t t_stops[] = {10, 15, 45};
    TsStringRef t_text = nullptr;
    // Formatting as widths undoes the sum: 10, 15 - 10 = 5, 45 - 15 = 30.
    ASSERT_TRUE(m_field->formattabstops(kTsPropertyTabWidths, t_stops, 3, t_text));
    EXPECT_EQ(TextOf(t_text), u"10,5,30");
    ASSERT_TRUE(m_field->formattabstops(kTsPropertyTabStops, t_stops, 3, t_text));
    EXPECT_EQ(TextOf(t_text), u"10,15,45");
    TsValueRelease(t_text);
}

TEST_F(FieldTest, ANegativeOrNonNumericTabStopFails)
{
    // A negative number, a word, an empty item between commas and a fraction. Wholly empty text is
    // accepted by the parser, but an empty item is not.
    for (const char16_t *t_bad : {u"10,-1", u"ten", u"10,,20", u"1.5"})
    {
        TsAutoStringRef t_text(MakeText(t_bad));
        // Marker values, never dereferenced or freed: even a null pointer or a zero count written
        // on failure would be noticed.
        uint16_t *t_stops = reinterpret_cast<uint16_t *>(1);
        uint16_t t_count = 7;
        EXPECT_FALSE(m_field->parsetabstops(kTsPropertyTabStops, t_text, t_stops, t_count))
            << std::string(t_bad, t_bad + std::char_traits<char16_t>::length(t_bad));
        // The caller's values are left alone.
        EXPECT_EQ(t_stops, reinterpret_cast<uint16_t *>(1));
        EXPECT_EQ(t_count, 7);
    }
}

TEST_F(FieldTest, AClosedFieldWithoutStopsHasOneDefaultStopOf64)
{
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    // Starts as true so that the false expected below has to come from the call.
    bool t_grid = true;
    m_field->gettabs(t_stops, t_count, t_grid);
    ASSERT_EQ(t_count, 1);
    EXPECT_EQ(t_stops[0], 64);
    EXPECT_FALSE(t_grid);
    int32_t t_first = 0, t_second = 0;
    // With the single default stop, the second list tab is one more step of 64 along: 64 + 64 =
    // 128.
    m_field->getlisttabs(t_first, t_second);
    EXPECT_EQ(t_first, 64);
    EXPECT_EQ(t_second, 128);
    m_field->setflag(true, kTsFieldFlagVGridBit);
    m_field->gettabs(t_stops, t_count, t_grid);
    EXPECT_TRUE(t_grid);
}

TEST_F(FieldTest, TheDataOfACardIsHandedOutAndTakenBack)
{
    SetText(4, "four");
    SetText(5, "five");
    // A copy leaves the record.
    TsCdata *t_copy = static_cast<TsCdata *>(m_field->getdata(4, true));
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 2u);
    EXPECT_EQ(Lines(static_cast<TsParagraph *>(t_copy->getparagraphs(m_field))), u"four");
    delete t_copy;
    // Taking it removes it; a card without a record gets an empty one.
    TsCdata *t_taken = static_cast<TsCdata *>(m_field->getdata(4, false));
    EXPECT_EQ(t_taken->getid(), 4u);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 1u);
    // The new record goes to the caller without joining the field's ring, hence the unchanged
    // count and the delete below.
    TsCdata *t_empty = static_cast<TsCdata *>(m_field->getdata(8, false));
    EXPECT_EQ(t_empty->getid(), 8u);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 1u);
    delete t_empty;
    // Given back under another card's id: it replaces that card's text.
    void *t_ring = t_taken;
    // The field takes over the record and clears the caller's pointer. The record taken from card
    // 4 is renumbered to 5, and card 5's old text goes, so the count stays at 1.
    m_field->replacedata(t_ring, 5);
    EXPECT_EQ(t_ring, nullptr);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 1u);
    EXPECT_EQ(m_field->getcarddata()->getid(), 5u);
    EXPECT_EQ(Lines(m_field->resolveparagraphs(5)), u"four");
    // Nothing happens for no record.
    void *t_none = nullptr;
    m_field->replacedata(t_none, 5);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 1u);
}

TEST_F(FieldTest, SharedTextNeverLeavesTheField)
{
    m_field->setflag(true, kTsFieldFlagSharedText);
    SetText(0, "shared");
    TsCdata *t_record = static_cast<TsCdata *>(m_field->getdata(7, false));
    ASSERT_NE(t_record, nullptr);
    EXPECT_EQ(t_record->getid(), 0u);
    EXPECT_EQ(Lines(static_cast<TsParagraph *>(t_record->getparagraphs(m_field))), u"");
    EXPECT_EQ(Lines(m_field->resolveparagraphs(7)), u"shared");
    // The placeholder given back is deleted; the shared text stays.
    void *t_ring = t_record;
    // After this call t_record points to a deleted record and must not be used.
    m_field->replacedata(t_ring, 7);
    EXPECT_EQ(t_ring, nullptr);
    EXPECT_EQ(TsRingCount(m_field->getcarddata()), 1u);
    EXPECT_EQ(Lines(m_field->resolveparagraphs(0)), u"shared");
}

TEST_F(FieldTest, CompactingSharedTextLeavesOnlyTheSharedRecord)
{
    SetText(4, "four");
    SetText(0, "shared");
    SetText(5, "five");
    // The flag is set after the records are stored, so those of cards 4 and 5 are there for
    // compacting to drop.
    m_field->setflag(true, kTsFieldFlagSharedText);
    m_field->compactdata();
    ASSERT_EQ(TsRingCount(m_field->getcarddata()), 1u);
    EXPECT_EQ(m_field->getcarddata()->getid(), 0u);
}

TEST_F(FieldTest, ACopyHasItsOwnTextTabsAndSettings)
{
    SetText(4, "one\ntwo");
    TsAutoStringRef t_text(MakeText(u"10,20"));
    uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    ASSERT_TRUE(m_field->parsetabstops(kTsPropertyTabStops, t_text, t_stops, t_count));
    TsExecContext ctxt;
    uindex_t t_n = t_count;
    // The parser yields 16-bit stops but the setter takes 32-bit values, so they are widened here
    // before the parsed array is freed.
    uint32_t t_values[] = {t_stops[0], t_stops[1]};
    delete[] t_stops;
    m_field->SetTabStops(ctxt, t_n, t_values);
    m_field->SetTextDirection(ctxt, 1);
    m_field->SetCursorMovement(ctxt, 2);
    m_field->SetFirstIndent(ctxt, -5);
    TsField *t_copy = static_cast<TsField *>(m_field->clone(false, 0, false));
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(Lines(t_copy->resolveparagraphs(4)), u"one|two");
    // Its paragraphs are its own.
    EXPECT_NE(t_copy->resolveparagraphs(4), m_field->resolveparagraphs(4));
    EXPECT_EQ(t_copy->resolveparagraphs(4)->getparent(), t_copy);
    ASSERT_EQ(t_copy->gettabcount(), 2);
    // Different arrays, not just equal values: each field is destroyed on its own, the copy here
    // and the original in TearDown.
    EXPECT_NE(t_copy->gettabstops(), m_field->gettabstops());
    EXPECT_EQ(t_copy->gettabstops()[1], 20);
    EXPECT_EQ(t_copy->gettextdirection(), 1);
    EXPECT_EQ(t_copy->getcursormovement(), 2);
    EXPECT_FALSE(t_copy->IsCursorMovementVisual());
    EXPECT_EQ(t_copy->getfirstindent(), -5);
    t_copy->destroy();
}

TEST_F(FieldTest, OpeningShowsTheCardsTextAndClosingKeepsItsChanges)
{
    // Outside a stack the current card's id is 0: the record of id 0.
    SetText(0, "start");
    m_field->open();
    ASSERT_NE(m_field->getparagraphs(), nullptr);
    EXPECT_EQ(Lines(m_field->getparagraphs()), u"start");
    // An open field works on the record's own paragraphs, not on a copy, so the edit below reaches
    // the record.
    EXPECT_EQ(m_field->resolveparagraphs(0), m_field->getparagraphs());
    TsAutoStringRef t_text(MakeText(u"changed"));
    ASSERT_TRUE(m_field->getparagraphs()->settext(t_text));
    m_field->close();
    EXPECT_EQ(m_field->getparagraphs(), nullptr);
    EXPECT_EQ(Lines(m_field->resolveparagraphs(0)), u"changed");
    // A second open of an open shared field keeps the same list.
    m_field->setflag(true, kTsFieldFlagSharedText);
    m_field->open();
    TsParagraph *t_list = m_field->getparagraphs();
    m_field->open();
    EXPECT_EQ(m_field->getparagraphs(), t_list);
    // Opens are counted: the field was opened twice, so the first close leaves the list in place
    // and a second one is needed.
    m_field->close();
    EXPECT_EQ(m_field->getparagraphs(), t_list);
    m_field->close();
}

} // namespace

namespace
{

// The end index is exclusive, and a range that takes in a paragraph end joins the paragraphs
// around it: 2 to 5 of "one\ntwo" removes e, the end and t, leaving "onwo". Line feeds in the new
// text split the paragraph instead. Indices past the text are cut to its end, so the largest
// integer for both appends.
TEST_F(FieldTest, ReplacingARangeKeepsTheTextAroundIt)
{
    struct Case
    {
        const char16_t *text;
        int32_t start, end;
        const char16_t *with;
        const char16_t *expected;
    };
    // Field indices count one line end after each paragraph.
    const Case t_cases[] = {
        {u"one\ntwo", 1, 2, u"N", u"oNe\ntwo"},
        {u"one\ntwo", 2, 5, u"", u"onwo"},
        {u"one\ntwo", 3, 4, u"", u"onetwo"},
        {u"one\ntwo\nthree", 1, 9, u"-", u"o-hree"},
        {u"one\ntwo", 3, 3, u"a\nb", u"onea\nb\ntwo"},
        {u"one", 0, 0, u"X", u"Xone"},
        {u"one\ntwo", 2147483647, 2147483647, u"!", u"one\ntwo!"},
        {u"one", 1, 100, u"", u"o"},
        // A vertical tab after the place of a line break stays in the text.
        {u"ab\u000Bcd", 1, 2, u"x\ny", u"ax\ny\u000Bcd"},
        {u"ab\u2028cd", 2, 2, u"\n", u"ab\n\u2028cd"},
    };
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        const Case &t_case = t_cases[i];
        SCOPED_TRACE(i);
        TsAutoStringRef t_text(MakeText(t_case.text));
        // Each turn replaces the whole text of card 3, so no case sees the result of the one
        // before; the first turn also creates the record.
        ASSERT_TRUE(m_field->settext(3, t_text, false));
        TsAutoStringRef t_with(MakeText(t_case.with));
        ASSERT_TRUE(m_field->settextindex(3, t_case.start, t_case.end, t_with, false));
        TsStringRef t_after = m_field->gettextofpart(3);
        ASSERT_NE(t_after, nullptr);
        EXPECT_EQ(TextOf(t_after), std::u16string(t_case.expected));
        TsValueRelease(t_after);
    }
}

TEST_F(FieldTest, TheTextOfARangeHasOneLineFeedPerParagraphEnd)
{
    SetText(3, "ab\ncd\n\nef");
    struct Case
    {
        int32_t start, end;
        const char16_t *text;
    };
    // Indices: a0 b1 end2 c3 d4 end5 end6 e7 f8. So 5 to 7 covers two paragraph ends and gives two
    // line feeds. The last paragraph's end gives none, even when the range runs past it.
    const Case t_cases[] = {
        {0, 2147483647, u"ab\ncd\n\nef"}, {1, 4, u"b\nc"}, {2, 3, u"\n"}, {5, 7, u"\n\n"}, {7, 100, u"ef"}, {3, 3, u""},
    };
    for (const Case &t_case : t_cases)
    {
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(m_field->exportastext(3, t_case.start, t_case.end, t_text));
        EXPECT_EQ(TextOf(t_text), std::u16string(t_case.text)) << t_case.start << ".." << t_case.end;
        TsValueRelease(t_text);
    }
}

} // namespace

namespace
{

TEST_F(FieldTest, ClosingLeavesNoRunInTheSegmentsOfItsDroppedLines)
{
    SetText(0, "one two\nthree");
    m_field->open();
    TsParagraph *t_first = m_field->getparagraphs();
    ASSERT_NE(t_first, nullptr);
    // Laid out explicitly so that the runs do point to segments; without that, the null checks
    // after the close would prove nothing.
    t_first->layout(true);
    ASSERT_NE(t_first->getblocks(), nullptr);
    EXPECT_NE(t_first->getblocks()->GetSegment(), nullptr);
    m_field->close();
    // The lines and their segments went with the close: a run that still
    // named one would be read when the text is written.
    TsParagraph *t_pg = m_field->resolveparagraphs(0);
    // Paragraphs and their runs are both circular lists, so each loop ends on reaching its own
    // first element. The outer test relies on resolveparagraphs returning the same first paragraph
    // on every call.
    do
    {
        TsBlock *t_block = t_pg->getblocks();
        do
        {
            EXPECT_EQ(t_block->GetSegment(), nullptr);
            t_block = t_block->next();
        } while (t_block != t_pg->getblocks());
        t_pg = t_pg->next();
    } while (t_pg != m_field->resolveparagraphs(0));
    Tsstackfileversion = 7000;
    TsSystemFileHandle *t_out = Writer();
    // Saving the closed field goes through the stored text again, now that its lines are gone.
    EXPECT_EQ(m_field->save(t_out, 0, false), IO_NORMAL);
}

} // namespace
