// Paragraph structure edits: splits at the cursor and at dropped line
// separators, joins, range deletions across runs, copies of ranges with
// their styles, and insertion with and without line breaks.

#include "paragraph_support.h"

#include "script/exec_context.h"

using namespace paragraph_test;

namespace
{

// Each test builds paragraphs on the stack, edits them and compares text, runs and cursor with
// values worked out by hand. Most start from MakeRuns, whose three runs carry different shifts, so
// a shift found after an edit tells which run a piece came from. Paragraphs and blocks both sit in
// rings, so a paragraph on its own is its own next(). Paragraphs that an edit links in are on the
// heap and must be deleted before the stack paragraph heading the ring goes out of scope. Expected
// runs are pairs of start and length, not start and end.
typedef std::vector<std::pair<int32_t, int32_t>> Ranges;

// "abcdef" in runs [0, 2), [2, 4), [4, 6), shifted 1, 2 and 3.
void MakeRuns(TsParagraph &x_paragraph, const std::u16string &p_text = u"abcdef")
{
    TsAutoStringRef t_text(MakeText(p_text));
    ASSERT_TRUE(x_paragraph.settext(t_text));
    TsBlock *t_second = x_paragraph.getblocks()->split(2);
    // The offset counts from the start of the paragraph, not of the block: 4 cuts [2, 6) into [2,
    // 4) and [4, 6).
    TsBlock *t_third = t_second->split(4);
    x_paragraph.getblocks()->setshift(1);
    t_second->setshift(2);
    t_third->setshift(3);
}

std::vector<int16_t> Shifts(const TsParagraph &p_paragraph)
{
    std::vector<int16_t> t_shifts;
    TsBlock *t_block = p_paragraph.getblocks();
    // The blocks form a ring with no null at the end, so the walk stops on coming back to the
    // first one, and a single block is still visited once.
    do
    {
        int16_t t_shift = 0;
        t_block->getshift(t_shift);
        t_shifts.push_back(t_shift);
        t_block = t_block->next();
    } while (t_block != p_paragraph.getblocks());
    return t_shifts;
}

// Deletes every paragraph of the ring [p_first] heads but the first.
void DropFollowers(TsParagraph &p_first)
{
    // This relies on the destructor unlinking the paragraph from the ring: next() is read afresh
    // each time round until the head is alone. The head itself belongs to the caller's stack and
    // must not be deleted.
    while (p_first.next() != &p_first)
        delete p_first.next();
}

TEST(ParagraphEdit, SplitMovesTheRunsAfterTheCut)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    t_paragraph.setliststyle(kTsParagraphListStyleDecimal);
    t_paragraph.setlistindex(5);
    t_paragraph.setfocusedindex(5);
    // Offset 3 falls inside the run [2, 4), so that run is cut as well: one character stays as {2,
    // 1}, the other starts the new paragraph as {0, 1}, and both keep shift 2.
    TsParagraph *t_new = t_paragraph.split(3);
    ASSERT_NE(t_new, nullptr);
    EXPECT_EQ(t_paragraph.next(), t_new);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"abc");
    EXPECT_EQ(TextOf(t_new->GetInternalStringRef()), u"def");
    EXPECT_EQ(BlockRanges(t_paragraph), (Ranges{{0, 2}, {2, 1}}));
    EXPECT_EQ(BlockRanges(*t_new), (Ranges{{0, 1}, {1, 2}}));
    EXPECT_EQ(Shifts(*t_new), (std::vector<int16_t>{2, 3}));
    // A moved block has to name its new paragraph as parent, not the one it was cut from.
    EXPECT_EQ(t_new->getblocks()->getparent(), t_new);
    // The attributes go along, the explicit list number does not.
    EXPECT_EQ(t_new->getliststyle(), 4u);
    EXPECT_FALSE(t_new->haslistindex());
    EXPECT_TRUE(t_paragraph.haslistindex());
    // The cursor past the cut moves with the text.
    EXPECT_EQ(t_new->getfocusedindex(), 2);
    // The old paragraph cannot keep cursor 5 with only three characters left; it goes back to 0.
    EXPECT_EQ(t_paragraph.getfocusedindex(), 0);
    DropFollowers(t_paragraph);
}

TEST(ParagraphEdit, SplitAtALineSeparatorDropsIt)
{
    for (char16_t t_separator : {u'\v', u'\u2028'})
    {
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(std::u16string(u"ab") + t_separator + u"cd"));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        TsParagraph *t_new = t_paragraph.split(2);
        ASSERT_NE(t_new, nullptr);
        EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"ab");
        EXPECT_EQ(TextOf(t_new->GetInternalStringRef()), u"cd");
        // The separator has to leave the run as well as the text; a length of 3 here would reach
        // past "cd".
        EXPECT_EQ(BlockRanges(*t_new), (Ranges{{0, 2}}));
        DropFollowers(t_paragraph);
    }
    // At the end: an empty paragraph after it.
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    TsParagraph *t_new = t_paragraph.split(6);
    ASSERT_NE(t_new, nullptr);
    EXPECT_EQ(t_new->gettextlength(), 0);
    // Even an empty paragraph keeps one block, of length zero, so code walking the ring has a
    // block to start from.
    EXPECT_EQ(BlockRanges(*t_new), (Ranges{{0, 0}}));
    DropFollowers(t_paragraph);
}

TEST(ParagraphEdit, JoinAppendsTheNextParagraph)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    TsParagraph *t_new = t_paragraph.split(3);
    ASSERT_NE(t_new, nullptr);
    // The join uses up the next paragraph, so t_new must be neither used nor deleted after this.
    t_paragraph.join();
    EXPECT_EQ(t_paragraph.next(), &t_paragraph);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"abcdef");
    // The cursor lands on the seam, which is the length of "abc" before the join.
    EXPECT_EQ(t_paragraph.getfocusedindex(), 3);
    // The cut run is in two pieces of equal style until they merge.
    EXPECT_EQ(BlockRanges(t_paragraph), (Ranges{{0, 2}, {2, 1}, {3, 1}, {4, 2}}));
    // Only neighbours of equal style merge: {2, 1} and {3, 1} both have shift 2 and become {2, 2},
    // while shifts 1 and 3 keep the outer runs apart.
    t_paragraph.defrag();
    EXPECT_EQ(BlockRanges(t_paragraph), (Ranges{{0, 2}, {2, 2}, {4, 2}}));

    // An empty paragraph takes the attributes of the one it joins.
    TsParagraph t_empty;
    TsParagraph *t_styled = new TsParagraph;
    t_styled->setliststyle(kTsParagraphListStyleSquare);
    t_empty.append(t_styled);
    t_empty.join();
    EXPECT_EQ(t_empty.next(), &t_empty);
    EXPECT_EQ(t_empty.getliststyle(), 3u);
}

TEST(ParagraphEdit, DeleteAcrossRuns)
{
    struct Case
    {
        // The range is half open, and the cursor is set before the deletion.
        int32_t start, end, cursor;
        std::u16string text;
        Ranges ranges;
        int32_t new_cursor;
    };
    // A cursor past the range moves back by the length removed: deleting [1, 5) takes 6 to 2. In
    // the last row the end, 7, exceeds the length, 6, and the call is ignored as a whole; clipping
    // it to 6 would have left "abc".
    const Case t_cases[] = {
        {0, 1, 3, u"bcdef", {{0, 1}, {1, 2}, {3, 2}}, 2},    // inside the first run
        {1, 5, 6, u"af", {{0, 1}, {1, 1}}, 2},               // from the first into the third
        {2, 4, 3, u"abef", {{0, 2}, {2, 2}}, 2},             // a whole run; the cursor inside goes to the start
        {0, 6, 0, u"", {{0, 0}}, 0},                         // everything
        {3, 7, 3, u"abcdef", {{0, 2}, {2, 2}, {4, 2}}, 3},   // past the end: nothing
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.start);
        TsParagraph t_paragraph;
        MakeRuns(t_paragraph);
        t_paragraph.setfocusedindex(t_case.cursor);
        t_paragraph.deletestring(t_case.start, t_case.end);
        EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), t_case.text);
        EXPECT_EQ(BlockRanges(t_paragraph), t_case.ranges);
        EXPECT_EQ(t_paragraph.getfocusedindex(), t_case.new_cursor);
    }
}

TEST(ParagraphEdit, CopyARangeWithItsStyles)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    // The copy is a separate ring of one that the caller must delete. [1, 5) takes one character
    // of the first run, both of the second and one of the third, with starts counted again from 0.
    TsParagraph *t_copy = t_paragraph.copystring(1, 5);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->next(), t_copy);
    EXPECT_EQ(TextOf(t_copy->GetInternalStringRef()), u"bcde");
    EXPECT_EQ(BlockRanges(*t_copy), (Ranges{{0, 1}, {1, 2}, {3, 1}}));
    EXPECT_EQ(Shifts(*t_copy), (std::vector<int16_t>{1, 2, 3}));
    delete t_copy;
    // The source is untouched.
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"abcdef");
    EXPECT_EQ(BlockRanges(t_paragraph), (Ranges{{0, 2}, {2, 2}, {4, 2}}));
}

TEST(ParagraphEdit, InsertWithoutBreaksGrowsTheRunAtTheCursor)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    t_paragraph.setfocusedindex(3);
    TsAutoStringRef t_text(MakeText(u"[XY]"));
    // The range is offset and length, so (1, 2) picks "XY" out of "[XY]". Cursor 3 lies in the run
    // [2, 4), which grows from 2 to 4 characters; the third run's start moves from 4 to 6 and the
    // cursor to 5.
    t_paragraph.finsertnobreak(t_text, TsRangeMake(1, 2));
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"abcXYdef");
    EXPECT_EQ(BlockRanges(t_paragraph), (Ranges{{0, 2}, {2, 4}, {6, 2}}));
    EXPECT_EQ(t_paragraph.getfocusedindex(), 5);
    EXPECT_TRUE(t_paragraph.getneedslayout());
}

TEST(ParagraphEdit, InsertWithBreaksMakesParagraphs)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"XY"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.setfocusedindex(1);
    TsAutoStringRef t_insert(MakeText(u"ab\ncd\u2029ef"));
    // True means that new paragraphs were made. The text before the cursor stays with the first
    // piece and the text after it ends up behind the last.
    EXPECT_TRUE(t_paragraph.finsertnew(t_insert));
    std::vector<std::u16string> t_texts;
    TsParagraph *t_each = &t_paragraph;
    do
    {
        t_texts.push_back(TextOf(t_each->GetInternalStringRef()));
        t_each = t_each->next();
    } while (t_each != &t_paragraph);
    EXPECT_EQ(t_texts, (std::vector<std::u16string>{u"Xab", u"cd", u"efY"}));
    // In a ring the paragraph before the head is the last one.
    TsParagraph *t_last = t_paragraph.prev();
    EXPECT_EQ(t_last->getfocusedindex(), 2);
    // The selection start moves with the cursor to the end of the inserted "ef", and the first
    // paragraph's is cleared.
    EXPECT_EQ(t_last->getselectionstart(), 2);
    EXPECT_EQ(t_paragraph.getselectionstart(), kTsParagraphNoIndex);
    DropFollowers(t_paragraph);

    // Without a break it stays one paragraph.
    TsParagraph t_single;
    ASSERT_TRUE(t_single.settext(t_text));
    TsAutoStringRef t_plain(MakeText(u"--"));
    // No cursor was set on this paragraph, so it is still at 0 and the text goes in front.
    EXPECT_FALSE(t_single.finsertnew(t_plain));
    EXPECT_EQ(TextOf(t_single.GetInternalStringRef()), u"--XY");
    EXPECT_EQ(t_single.getselectionstart(), 2);
}

TEST(ParagraphEdit, SelectionBookkeeping)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    EXPECT_FALSE(t_paragraph.isselection());
    int32_t s = -1, e = -1;
    // With nothing selected both ends come back as the cursor, so equal ends do not mean that the
    // call failed.
    t_paragraph.getselectionindex(s, e);
    EXPECT_EQ(s, 0); // the cursor
    EXPECT_EQ(e, 0);
    t_paragraph.setselectionindex(1, 3, false, false);
    EXPECT_TRUE(t_paragraph.isselection());
    EXPECT_EQ(t_paragraph.getfocusedindex(), 3);
    // The anchor is the end that stays put and the cursor the end that moves; reversing the
    // selection swaps the anchor to 3.
    EXPECT_EQ(t_paragraph.getanchorindex(), 1);
    t_paragraph.getselectionindex(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 3);
    t_paragraph.reverseselection();
    EXPECT_EQ(t_paragraph.getanchorindex(), 3);
    // A selection running through the whole paragraph.
    t_paragraph.setselectionindex(kTsParagraphNoIndex, kTsParagraphNoIndex, true, true);
    // With no index at either end, the range is reported as the bounds of the text, 0 and 6.
    t_paragraph.getselectionindex(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 6);
    // The hilite of a list line is the whole paragraph selected.
    t_paragraph.sethilite(false);
    EXPECT_FALSE(t_paragraph.gethilite());
    t_paragraph.sethilite(true);
    EXPECT_TRUE(t_paragraph.gethilite());
    // A hilited paragraph has no start index either, so kTsParagraphNoIndex alone does not prove
    // that nothing is selected.
    EXPECT_EQ(t_paragraph.getselectionstart(), kTsParagraphNoIndex);
    t_paragraph.sethilite(false);

    t_paragraph.setselectionindex(1, 3, false, false);
    t_paragraph.deleteselection();
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"adef");
    EXPECT_EQ(t_paragraph.getfocusedindex(), 1);
    EXPECT_EQ(t_paragraph.getselectionstart(), kTsParagraphNoIndex);
    EXPECT_FALSE(t_paragraph.isselection());
}

TEST(ParagraphEdit, CutLineAndReplaceWithParagraphs)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    t_paragraph.setfocusedindex(2);
    // The cut runs from the cursor to the end of the text. The result is out of the ring, so
    // DropFollowers would not reach it and the caller must delete it.
    TsParagraph *t_cut = t_paragraph.cutline();
    ASSERT_NE(t_cut, nullptr);
    EXPECT_EQ(t_cut->next(), t_cut);
    EXPECT_EQ(t_paragraph.next(), &t_paragraph);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"ab");
    EXPECT_EQ(TextOf(t_cut->GetInternalStringRef()), u"cdef");
    delete t_cut;
    // At the end of "ab" there is nothing left to cut, and the result is null instead of an empty
    // paragraph.
    t_paragraph.setfocusedindex(2);
    EXPECT_EQ(t_paragraph.cutline(), nullptr);

    // "abcdef" less [1, 3), split at 1, with "X" linked in between.
    TsParagraph t_target;
    MakeRuns(t_target);
    TsParagraph *t_insert = new TsParagraph;
    TsAutoStringRef t_x(MakeText(u"X"));
    ASSERT_TRUE(t_insert->settext(t_x));
    // The target's ring takes over t_insert, which is why DropFollowers frees it below and the
    // test does not delete it.
    t_target.replacetextwithparagraphs(1, 3, t_insert);
    std::vector<std::u16string> t_texts;
    TsParagraph *t_each = &t_target;
    do
    {
        t_texts.push_back(TextOf(t_each->GetInternalStringRef()));
        t_each = t_each->next();
    } while (t_each != &t_target);
    EXPECT_EQ(t_texts, (std::vector<std::u16string>{u"a", u"X", u"def"}));
    DropFollowers(t_target);
}

TEST(ParagraphEdit, VisitedLinksAndFlagStates)
{
    TsParagraph t_paragraph;
    MakeRuns(t_paragraph);
    t_paragraph.setvisited(0, 3, true);
    EXPECT_TRUE(t_paragraph.getvisited(0));
    // Index 3 is the last character of the second run and 4 the first of the third, so the mark
    // covers exactly the first two runs.
    EXPECT_TRUE(t_paragraph.getvisited(3));
    EXPECT_FALSE(t_paragraph.getvisited(4));
    bool t_state = false;
    // The return value tells whether the whole range agrees on the flag, and t_state holds the
    // flag itself, so t_state is worth reading only after true.
    EXPECT_TRUE(t_paragraph.getflagstate(kTsBlockFlagVisited, 0, 4, t_state));
    EXPECT_TRUE(t_state);
    // Mixed over the third run.
    EXPECT_FALSE(t_paragraph.getflagstate(kTsBlockFlagVisited, 0, 6, t_state));
    // An empty range at the start of a run asks the run before it.
    t_paragraph.setvisited(0, 1, false);
    // Only the first run was cleared. At 4 the run before, [2, 4), is still visited; at 2 the run
    // before, [0, 2), is not. Asking the run after would give the opposite answer in both places.
    EXPECT_TRUE(t_paragraph.getflagstate(kTsBlockFlagVisited, 4, 4, t_state));
    EXPECT_TRUE(t_state);
    EXPECT_TRUE(t_paragraph.getflagstate(kTsBlockFlagVisited, 2, 2, t_state));
    EXPECT_FALSE(t_state);
    EXPECT_TRUE(TsStringIsEmpty(t_paragraph.getmetadataatindex(1)));
}

} // namespace
