// A field under the pointer as tables, in DejaVu Sans 12 with 16-pixel
// lines: points to caret indices, double-click words, drags across
// paragraphs and back, Shift extension, triple-click lines, the range
// under a click (characters, words, link runs), flagged runs, and list
// lines hilited by clicks with and without the modifiers.
//
// The field is (0, 0, 200, 100) with a border of 2 and margins of 8, so a
// text point (x', y') is the card point (x + 2 - 2 - 8, y + 6 - 2): the
// caret before character k of line n lies at card x 8 + the shaped width
// of the k characters before it, and line n spans card y 4 + 16 (n - 1) to
// 20 + 16 (n - 1). Widths come from HarfBuzz's hb-shape, not the engine.

#include "field_view_support.h"

#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/stack_list.h"
#include "script/exec_context.h"
#include "text/block.h"
#include "text/line.h"
#include "text/paragraph.h"

using namespace field_view_test;

namespace
{

class FieldMouseTest : public FieldViewTest
{
protected:
    void SetUp() override
    {
        FieldViewTest::SetUp();
        if (IsSkipped())
            return;
        if (!HaveShaper())
            GTEST_FAIL() << "hb-shape is not installed";
        m_field->setflag(true, kTsObjectFlagTraversalOn);
        Tsmodifierstate = 0;
    }
    void TearDown() override
    {
        Tsmodifierstate = 0;
        Tsobjectinputhooks.istripleclick = nullptr;
        TsField::selectingfield = nullptr;
        TsField::extend = TsField::extendwords = TsField::extendlines = false;
        TsField::contiguous = true;
        FieldViewTest::TearDown();
    }
    // The card x of the caret after [p_prefix], plus [p_nudge].
    int32_t X(const std::string &p_prefix, int32_t p_nudge) { return 8 + int32_t(Shaped(p_prefix)) + p_nudge; }
    // The card y of the middle of line [p_line] (1-based).
    static int32_t Y(int p_line) { return 12 + 16 * (p_line - 1); }
    std::pair<int32_t, int32_t> Mark()
    {
        int32_t s = -1, e = -1;
        EXPECT_TRUE(m_field->selectedmark(false, s, e, true));
        return {s, e};
    }
    int FocusedNumber()
    {
        for (int i = 0;; i++)
            if (m_field->Paragraph(i) == m_field->getfocusedpar())
                return i;
    }
    // A press, an optional drag and the release, as the selection sees it.
    void Select(int32_t x, int32_t y, bool p_words = false)
    {
        m_field->startselection(x, y, p_words);
    }
};

TEST_F(FieldMouseTest, APointPlacesTheCaret)
{
    Show({u"alpha beta", u"gamma", u"delta"});
    struct Case
    {
        const char *what;
        int32_t x, y;
        int paragraph;
        int32_t index;
    } t_cases[] = {
        // Nearer the boundary after "al" than the one after "alp".
        {"just right of a boundary", X("al", 1), Y(1), 0, 2},
        {"just left of a boundary", X("alp", -1), Y(1), 0, 3},
        {"left of the text", 2, Y(1), 0, 0},
        {"right of the text", 190, Y(1), 0, 10},
        {"down into the second line", X("ga", 1), Y(2), 1, 2},
        {"above the first line", X("a", 0), 0, 0, 0},
        {"third line from the first", X("d", 1), Y(3), 2, 1},
        {"below the last line", 20, 95, 2, 5},
        {"back up two lines", X("alpha ", 1), Y(1), 0, 6},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        m_field->setfocus(c.x, c.y);
        EXPECT_EQ(FocusedNumber(), c.paragraph);
        EXPECT_EQ(m_field->getfocusedpar()->getfocusedindex(), c.index);
    }
}

TEST_F(FieldMouseTest, ADoubleClickSelectsAWord)
{
    Show({u"alpha beta", u"gamma"});
    struct Case
    {
        const char *what;
        int32_t x, y;
        std::pair<int32_t, int32_t> range;
    } t_cases[] = {
        {"inside a word", X("al", 1), Y(1), {0, 5}},
        // The space between two words: the word before it and the space.
        {"on the space", X("alpha", 1), Y(1), {0, 6}},
        {"the second word", X("alpha be", 1), Y(1), {6, 10}},
        {"past the end of the line", 190, Y(1), {6, 10}},
        {"in the next paragraph", X("g", 1), Y(2), {11, 16}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        Select(c.x, c.y, true);
        m_field->endselection();
        EXPECT_EQ(Mark(), c.range);
    }
}

TEST_F(FieldMouseTest, ADragSelectsAcrossParagraphsAndBack)
{
    // Field offsets: "alpha beta" 0, "gamma" 11, "delta" 17.
    Show({u"alpha beta", u"gamma", u"delta"});
    Select(X("al", 1), Y(1));
    EXPECT_EQ(Mark(), std::make_pair(2, 2));
    EXPECT_EQ(TsField::selectingfield, m_field);
    struct Step
    {
        const char *what;
        int32_t x, y;
        std::pair<int32_t, int32_t> range;
        int focused;
    } t_steps[] = {
        {"down to the third line", X("d", 1), Y(3), {2, 18}, 2},
        {"back above the anchor", X("a", 1), Y(1), {1, 2}, 0},
        {"down into the second line", X("gam", 1), Y(2), {2, 14}, 1},
        {"past the bottom: to the end of the text", 30, 99, {2, 22}, 2},
        {"past the top: to the start of the text", 30, -20, {0, 2}, 0},
    };
    for (const Step &s : t_steps)
    {
        SCOPED_TRACE(s.what);
        m_field->extendselection(s.x, s.y);
        EXPECT_EQ(Mark(), s.range);
        EXPECT_EQ(FocusedNumber(), s.focused);
    }
    m_field->endselection();
    EXPECT_EQ(TsField::selectingfield, nullptr);
    EXPECT_EQ(Mark(), std::make_pair(0, 2));
}

TEST_F(FieldMouseTest, ShiftExtendsFromTheAnchor)
{
    Show({u"alpha beta", u"gamma", u"delta"});
    Select(X("alpha ", 1), Y(1));
    m_field->endselection();
    Tsmodifierstate = kTsModifierShift;
    Select(X("gam", 1), Y(2));
    m_field->endselection();
    EXPECT_EQ(Mark(), std::make_pair(6, 14));
    // Above the first line of a selection that ends lower down: the
    // selection turns round and grows at its start, keeping its end.
    Select(X("al", 1), Y(1));
    m_field->endselection();
    EXPECT_EQ(Mark(), std::make_pair(2, 14));
}

TEST_F(FieldMouseTest, ATripleClickSelectsTheLineAndItsBreak)
{
    Show({u"alpha beta", u"gamma", u"delta"});
    // A word selected first, as the double click before it does.
    Select(X("ga", 1), Y(2), true);
    m_field->endselection();
    Tsobjectinputhooks.istripleclick = [] { return true; };
    Select(X("ga", 1), Y(2));
    m_field->endselection();
    // The next paragraph holds an empty selection at its start.
    EXPECT_EQ(Mark(), std::make_pair(11, 17));
    EXPECT_EQ(FocusedNumber(), 2);
    // The last paragraph has no break after it.
    Select(X("d", 1), Y(3));
    m_field->endselection();
    EXPECT_EQ(Mark(), std::make_pair(17, 22));
    // Nothing is left selected in the paragraphs before.
    EXPECT_FALSE(m_field->Paragraph(0)->isselection());
    EXPECT_FALSE(m_field->Paragraph(1)->isselection());
}

TEST_F(FieldMouseTest, TheRangeUnderAClick)
{
    Show({u"alpha beta"});
    TsParagraph *t_pg = m_field->Paragraph(0);
    // Paragraph coordinates: x' = x - 8 for the card x above.
    auto t_px = [&](const std::string &p_prefix, int32_t p_nudge) { return int32_t(Shaped(p_prefix)) + p_nudge; };
    struct Case
    {
        const char *what;
        int32_t x;
        bool words, chars;
        std::pair<int32_t, int32_t> range;
    } t_cases[] = {
        {"character mode left of the line", -3, false, true, {0, 0}},
        {"character mode, over the third character", t_px("alp", -1), false, true, {2, 3}},
        {"nearest boundary, then the next character", t_px("al", 1), false, false, {2, 3}},
        {"word mode inside the second word", t_px("alpha b", 1), true, false, {6, 10}},
        {"word mode at the start of a word", t_px("alpha ", 1), true, false, {6, 10}},
        {"word mode on the space: empty", t_px("alpha", 1), true, false, {5, 5}},
        {"right of the text", 180, false, false, {10, 10}},
        {"character mode right of the text", 180, false, true, {0, 0}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        int32_t s = -1, e = -1;
        t_pg->getclickindex(c.x, 8, 0, s, e, c.words, c.chars);
        EXPECT_EQ(std::make_pair(s, e), c.range);
    }
}

TEST_F(FieldMouseTest, AClickInAWordOfALinkTakesTheWholeRun)
{
    // "see " plain, "the " and "docs" linked to "help", " now" linked to
    // "other".
    Show({u"see the docs now"});
    TsParagraph *t_pg = m_field->Paragraph(0);
    TsExecContext t_ctxt;
    TsStringRef t_help = nullptr, t_other = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("help", t_help));
    ASSERT_TRUE(TsStringCreateWithCString("other", t_other));
    TsBlock *t_first = t_pg->getblocks();
    TsBlock *t_the = t_first->split(4);
    TsBlock *t_docs = t_the->split(8);
    TsBlock *t_now = t_docs->split(12);
    for (TsBlock *t_block : {t_the, t_docs, t_now})
        t_block->SetTextStyle(t_ctxt, kTsTextStyleLink);
    t_the->SetLinktext(t_ctxt, t_help);
    t_docs->SetLinktext(t_ctxt, t_help);
    t_now->SetLinktext(t_ctxt, t_other);
    TsValueRelease(t_help);
    TsValueRelease(t_other);
    // The run around a block: its neighbours of the same link.
    int32_t t_start = 9;
    EXPECT_EQ(t_pg->extendup(t_docs, t_start), t_the);
    EXPECT_EQ(t_start, 4);
    int32_t t_end = 5;
    EXPECT_EQ(t_pg->extenddown(t_the, t_end), t_docs);
    EXPECT_EQ(t_end, 12);
    EXPECT_EQ(t_pg->extenddown(t_now, t_end), t_now);
    EXPECT_EQ(t_end, 16);
    EXPECT_EQ(t_pg->extendup(t_now, t_start), t_now);
    EXPECT_EQ(t_start, 12);
    // Laid out, the two blocks of one link become one.
    t_pg->layout(true);

    int32_t s = -1, e = -1;
    t_pg->getclickindex(int32_t(Shaped("see the d")) + 1, 8, 0, s, e, true, false);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(4, 12));
    t_pg->getclickindex(int32_t(Shaped("see the docs n")) + 1, 8, 0, s, e, true, false);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(12, 16));
    // Not a link: the word alone.
    t_pg->getclickindex(int32_t(Shaped("s")) + 1, 8, 0, s, e, true, false);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 3));
}

TEST_F(FieldMouseTest, FlaggedRunsAsCharacterRanges)
{
    // "abcdefghij": "def" and "ij" flagged; the second paragraph starts at
    // field index 11.
    Show({u"abcdefghij", u"xyz"});
    TsParagraph *t_pg = m_field->Paragraph(0);
    TsBlock *t_def = t_pg->getblocks()->split(3);
    TsBlock *t_gh = t_def->split(6);
    TsBlock *t_ij = t_gh->split(8);
    t_def->setflag(true, kTsBlockFlagFlagged);
    t_ij->setflag(true, kTsBlockFlagFlagged);
    TsParagraph *t_second = m_field->Paragraph(1);
    t_second->getblocks()->split(1)->setflag(true, kTsBlockFlagFlagged);
    struct Case
    {
        const char *what;
        TsParagraph *paragraph;
        int32_t start, end, offset;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    } t_cases[] = {
        {"the whole text", t_pg, 0, 10, 0, {{4, 6}, {9, 10}}},
        {"clipped at both ends", t_pg, 4, 9, 0, {{5, 6}, {9, 9}}},
        {"past the end is the end", t_pg, 0, 400, 0, {{4, 6}, {9, 10}}},
        {"nothing flagged inside", t_pg, 0, 3, 0, {}},
        {"the second paragraph from its field index", t_second, 0, 3, 11, {{13, 14}}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        TsInterfaceFieldRanges t_ranges = {0, nullptr};
        EXPECT_TRUE(c.paragraph->getflaggedranges(0, c.start, c.end, c.offset, t_ranges));
        std::vector<std::pair<uint32_t, uint32_t>> t_got;
        for (uindex_t i = 0; i < t_ranges.count; i++)
            t_got.push_back({t_ranges.ranges[i].start, t_ranges.ranges[i].end});
        TsMemoryDeallocate(t_ranges.ranges);
        EXPECT_EQ(t_got, c.ranges);
    }
}

TEST_F(FieldMouseTest, APressInsideTheSelectionWaitsToBecomeADrag)
{
    Show({u"alpha beta", u"gamma"});
    m_field->setstate(true, kTsObjectStateFocused);
    m_field->seltext(0, 5, false, true);
    ASSERT_EQ(Mark(), std::make_pair(0, 5));
    // The press keeps the selection: it may start a text drag.
    m_field->mfocus(X("al", 1), Y(1));
    EXPECT_TRUE(m_field->mdown(1));
    EXPECT_EQ(Mark(), std::make_pair(0, 5));
    EXPECT_EQ(TsField::selectingfield, nullptr);
    // Released without a drag: the caret where the button went down.
    EXPECT_TRUE(m_field->mup(1, false));
    EXPECT_EQ(Mark(), std::make_pair(2, 2));
    // Outside the selection a press starts a new one at once.
    m_field->seltext(0, 5, false, true);
    m_field->mfocus(X("alpha b", 1), Y(1));
    EXPECT_TRUE(m_field->mdown(1));
    EXPECT_EQ(Mark(), std::make_pair(7, 7));
    EXPECT_TRUE(m_field->mup(1, false));
}

TEST_F(FieldMouseTest, HeldBelowTheFieldTheSelectionScrollsOn)
{
    bool t_names = TsM_internal2 == nullptr;
    if (t_names)
        TsU_initialize_names();
    // Ten lines; the frame (2 to 98) shows six.
    Show(Lines(10));
    m_field->setstate(true, kTsObjectStateFocused);
    Select(2, Y(1));
    // The pointer held below the frame, far right: the auto-scroll tick
    // extends to the end of the line under it (line 10, ending at field
    // index 70) and scrolls its caret into view: the caret's bottom, 8 +
    // 144 + 2 - 6 + 16 = 164, comes up to the frame's bottom, 98.
    m_field->setlastmouse(190, 150);
    m_field->timer(TsM_internal2, nullptr);
    EXPECT_EQ(Mark(), std::make_pair(0, 70));
    EXPECT_EQ(m_field->gettexty(), 66);
    // Inside the frame the tick leaves the selection to the pointer's moves.
    m_field->setlastmouse(30, Y(2));
    m_field->timer(TsM_internal2, nullptr);
    EXPECT_EQ(Mark(), std::make_pair(0, 70));
    // Once the selection has ended the tick does nothing.
    m_field->endselection();
    m_field->setlastmouse(190, 150);
    m_field->timer(TsM_internal2, nullptr);
    EXPECT_EQ(Mark(), std::make_pair(0, 70));
    if (t_names)
        TsU_finalize_names();
}

TEST_F(FieldMouseTest, TheCaretBlinksWhileTheFieldHasTheFocus)
{
    bool t_names = TsM_internal == nullptr;
    if (t_names)
        TsU_initialize_names();
    Show({u"alpha"});
    m_field->setstate(true, kTsObjectStateFocused);
    m_field->seltext(2, 2, false, true);
    ASSERT_TRUE(TsField::cursoron);
    m_field->timer(TsM_internal, nullptr);
    EXPECT_FALSE(TsField::cursoron);
    m_field->timer(TsM_internal, nullptr);
    EXPECT_TRUE(TsField::cursoron);
    EXPECT_EQ(TsField::cursorfield, m_field);
    // Without the focus the blink stops and shows nothing.
    m_field->removecursor();
    m_field->setstate(false, kTsObjectStateFocused);
    m_field->timer(TsM_internal, nullptr);
    EXPECT_FALSE(TsField::cursoron);
    if (t_names)
        TsU_finalize_names();
}

TEST_F(FieldMouseTest, AFieldThatGoesLeavesNoSelectionRunning)
{
    Show({u"alpha beta"});
    Select(X("al", 1), Y(1));
    ASSERT_EQ(TsField::selectingfield, m_field);
    m_field->Hide();
    m_field->destroy();
    m_field = nullptr;
    EXPECT_EQ(TsField::selectingfield, nullptr);
}

TEST_F(FieldMouseTest, TheCornerBetweenTheScrollbarsIsNotTheFields)
{
    Show({u"alpha"});
    m_field->AddBar(true, TsRectangle{180, 0, 20, 80});
    m_field->AddBar(false, TsRectangle{0, 80, 180, 20});
    m_field->SetScrollbarWidth(20);
    EXPECT_TRUE(m_field->mfocus(100, 40));
    EXPECT_FALSE(m_field->mfocus(190, 90));
    EXPECT_FALSE(m_field->mfocus(181, 81));
}

class ListMouseTest : public FieldMouseTest
{
protected:
    void SetUp() override
    {
        FieldMouseTest::SetUp();
        if (IsSkipped())
            return;
        m_field->setflag(true, kTsFieldFlagListBehavior);
        m_field->setflag(true, kTsFieldFlagLockText);
        m_field->setstate(true, kTsObjectStateFocused);
        Show(Lines(5));
    }
    void Click(int p_line, uint16_t p_modifiers)
    {
        Tsmodifierstate = p_modifiers;
        m_field->mfocus(30, Y(p_line));
        EXPECT_TRUE(m_field->mdown(1));
        EXPECT_TRUE(m_field->mup(1, false));
        Tsmodifierstate = 0;
    }
    std::string Hilited()
    {
        TsValueRef t_value = nullptr;
        m_field->hilitedlines(t_value);
        char *t_text = nullptr;
        EXPECT_TRUE(TsStringConvertToCString(static_cast<TsStringRef>(t_value), t_text));
        std::string t_result = t_text;
        TsMemoryDeallocate(t_text);
        TsValueRelease(t_value);
        return t_result;
    }
};

TEST_F(ListMouseTest, ClicksHiliteLines)
{
    struct Step
    {
        const char *what;
        uint32_t flags;
        int line;
        uint16_t modifiers;
        const char *hilited;
    } t_steps[] = {
        {"a click", 0, 2, 0, "2"},
        {"another line replaces it", 0, 4, 0, "4"},
        {"Shift without multiple hilites: one line", 0, 2, kTsModifierShift, "2"},
        {"multiple hilites: a click", kTsFieldFlagMultipleHilites, 4, 0, "4"},
        {"Shift-click runs to the anchor", kTsFieldFlagMultipleHilites, 2, kTsModifierShift, "2,3,4"},
        {"non-contiguous: command-click on a hilited line drops it",
         kTsFieldFlagMultipleHilites | kTsFieldFlagNoncontiguousHilites, 3, kTsModifierCommand, "2,4"},
        {"non-contiguous: command-click adds a line",
         kTsFieldFlagMultipleHilites | kTsFieldFlagNoncontiguousHilites, 5, kTsModifierCommand, "2,4,5"},
        {"non-contiguous: a plain click starts again",
         kTsFieldFlagMultipleHilites | kTsFieldFlagNoncontiguousHilites, 1, 0, "1"},
        {"toggle: a click on another line", kTsFieldFlagToggleHilites, 3, 0, "3"},
        {"a click below the last line changes nothing", kTsFieldFlagToggleHilites, 6, 0, "3"},
        {"toggle: the same line again unhilites it", kTsFieldFlagToggleHilites, 3, 0, ""},
    };
    const uint32_t t_mask =
        kTsFieldFlagMultipleHilites | kTsFieldFlagNoncontiguousHilites | kTsFieldFlagToggleHilites;
    for (const Step &s : t_steps)
    {
        SCOPED_TRACE(s.what);
        m_field->setflag(false, t_mask);
        m_field->setflag(true, s.flags);
        Click(s.line, s.modifiers);
        EXPECT_EQ(Hilited(), s.hilited);
        EXPECT_EQ(TsField::selectingfield, nullptr);
        EXPECT_TRUE(TsField::contiguous);
    }
}

TEST_F(ListMouseTest, ADoubleClickOnAToggleListTogglesTwice)
{
    m_field->setflag(true, kTsFieldFlagToggleHilites);
    Click(2, 0);
    EXPECT_EQ(Hilited(), "2");
    // The second press of a double click is a press of its own.
    m_field->mfocus(30, Y(2));
    EXPECT_TRUE(m_field->doubledown(1));
    EXPECT_TRUE(m_field->doubleup(1));
    EXPECT_EQ(Hilited(), "");
}

TEST_F(ListMouseTest, AnArmedListFollowsThePointer)
{
    m_field->setflag(true, kTsFieldFlagAutoArm);
    m_field->mfocus(30, Y(3));
    EXPECT_EQ(Hilited(), "3");
    m_field->mfocus(30, Y(1));
    EXPECT_EQ(Hilited(), "1");
    EXPECT_EQ(FocusedNumber(), 0);
    // Outside the text frame nothing changes.
    m_field->mfocus(300, Y(4));
    EXPECT_EQ(Hilited(), "1");
}

} // namespace
