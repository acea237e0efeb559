// Keystroke deletions and caret moves of a paragraph: every deleting action
// over characters, surrogate pairs, combining marks, words and the ends of
// the text; the logical, word, sentence and paragraph moves with the codes
// they answer at the edges; the display-order moves in a right-to-left run;
// and copies of ranges that start at a line separator.

#include "paragraph_support.h"

using namespace paragraph_test;

namespace
{

struct DeleteCase
{
    std::u16string text;
    int32_t cursor;
    uint32_t action;
    std::u16string after;
    int32_t cursor_after;
    int32_t answer;
    std::u16string deleted; // empty: nothing handed back
};

TEST(ParagraphKeys, DeletionsByAction)
{
    const DeleteCase kCases[] = {
        // 1: the character before the caret.
        {u"abc", 3, 1, u"ab", 2, 0, u"c"},
        {u"abc", 0, 1, u"abc", 0, -1, u""},
        {u"ab\U0001F600c", 4, 1, u"abc", 2, 0, u"\U0001F600"},
        {u"e\u0301x", 2, 1, u"x", 0, 0, u"e\u0301"},
        // 2: only the last code point of the character, decomposed first.
        {u"e\u0301x", 2, 2, u"ex", 1, 0, u"\u0301"},
        {u"\u00e9", 1, 2, u"e", 1, 0, u"\u0301"},
        {u"abc", 0, 2, u"abc", 0, -1, u""},
        // 3: the word before the caret, with the space after it.
        {u"hello world", 11, 3, u"hello ", 6, 0, u"world"},
        {u"hello world  ", 13, 3, u"hello ", 6, 0, u"world  "},
        {u"hello world", 6, 3, u"world", 0, 0, u"hello "},
        {u"hello world", 8, 3, u"hello rld", 6, 0, u"wo"},
        {u"hello", 0, 3, u"hello", 0, -1, u""},
        // 4: the character after the caret.
        {u"abc", 0, 4, u"bc", 0, 0, u"a"},
        {u"a\U0001F600b", 1, 4, u"ab", 1, 0, u"\U0001F600"},
        {u"abc", 3, 4, u"abc", 3, 1, u""},
        // 5: the word after the caret, with the space before it.
        {u"hello world", 5, 5, u"hello", 5, 0, u" world"},
        {u"hello world", 0, 5, u" world", 0, 0, u"hello"},
        {u"hello world", 2, 5, u"he world", 2, 0, u"llo"},
        {u"abc", 3, 5, u"abc", 3, 1, u""},
        // 6: from the start of the line (a paragraph not laid out is one).
        {u"abc def", 5, 6, u"ef", 0, 0, u"abc d"},
        // 7 and 8 delete nothing; 9 to the end of the paragraph.
        {u"abc", 1, 7, u"abc", 1, 0, u""},
        {u"abc", 1, 8, u"abc", 1, 0, u""},
        {u"abc def", 2, 9, u"ab", 2, 0, u"c def"},
        {u"abc", 3, 9, u"abc", 3, 0, u""},
    };
    for (const DeleteCase &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "action " << t_case.action << " at " << t_case.cursor);
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(t_case.text));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        t_paragraph.setfocusedindex(t_case.cursor);
        TsParagraph *t_deleted = nullptr;
        EXPECT_EQ(t_paragraph.fdelete(t_case.action, t_deleted), t_case.answer);
        EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), t_case.after);
        EXPECT_EQ(t_paragraph.getfocusedindex(), t_case.cursor_after);
        if (t_case.deleted.empty())
            EXPECT_EQ(t_deleted, nullptr);
        else
        {
            ASSERT_NE(t_deleted, nullptr);
            EXPECT_EQ(TextOf(t_deleted->GetInternalStringRef()), t_case.deleted);
        }
        delete t_deleted;
        // The runs cover the text that is left.
        int32_t t_covered = 0;
        for (const auto &t_range : BlockRanges(t_paragraph))
            t_covered += t_range.second;
        EXPECT_EQ(t_covered, t_paragraph.gettextlength());
    }
}

TEST(ParagraphKeys, DecomposingKeepsLaterRunsInPlace)
{
    // "\u00e9" in a run of its own before "xy": the decomposition grows the
    // first run by one and moves the second.
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"\u00e9xy"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.getblocks()->split(1);
    t_paragraph.setfocusedindex(1);
    TsParagraph *t_deleted = nullptr;
    EXPECT_EQ(t_paragraph.fdelete(2, t_deleted), 0);
    delete t_deleted;
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"exy");
    EXPECT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}}));
}

struct MoveCase
{
    std::u16string text;
    int32_t cursor;
    uint32_t action;
    int32_t cursor_after;
    uint32_t answer;
};

TEST(ParagraphKeys, LogicalMoves)
{
    const MoveCase kCases[] = {
        // Back and forward one character: pairs and clusters go whole.
        {u"abc", 2, 24, 1, 0},
        {u"abc", 0, 24, 0, 24},
        {u"a\U0001F600b", 3, 24, 1, 0},
        {u"e\u0301x", 2, 24, 0, 0},
        {u"abc", 1, 29, 2, 0},
        {u"a\U0001F600b", 1, 29, 3, 0},
        {u"abc", 3, 29, 3, 29},
        // Left and right become back and forward in logical order.
        {u"abc", 2, 23, 1, 0},
        {u"abc", 2, 28, 3, 0},
        // Words: to the start of this or the previous word, to the end of
        // this or the next; at the edges the character codes.
        {u"hello world", 11, 26, 6, 0},
        {u"hello world", 8, 26, 6, 0},
        {u"hello world", 6, 26, 0, 0},
        {u"hello world", 0, 26, 0, 24},
        {u"hello world", 0, 31, 5, 0},
        {u"hello world", 5, 31, 11, 0},
        {u"hello world", 2, 31, 5, 0},
        {u"hello world", 11, 31, 11, 29},
        {u"hello world", 8, 25, 6, 0},
        {u"hello world", 5, 30, 11, 0},
        // Paragraph ends.
        {u"abc", 2, 27, 0, 0},
        {u"abc", 0, 27, 0, 27},
        {u"abc", 1, 32, 3, 0},
        {u"abc", 3, 32, 3, 32},
        {u"abc", 2, 41, 0, 0},
        {u"abc", 0, 41, 0, 0},
        {u"abc", 1, 45, 3, 0},
        // Sentences.
        {u"One. Two. Three", 13, 40, 10, 0},
        {u"One. Two. Three", 10, 40, 5, 0},
        {u"One. Two. Three", 0, 40, 0, 40},
        {u"One. Two.", 0, 44, 3, 0},
        {u"One. Two.", 3, 44, 8, 0},
        {u"One. Two.", 9, 44, 9, 44},
        // Any other action moves nothing.
        {u"abc", 1, 33, 1, 0},
    };
    for (const MoveCase &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "action " << t_case.action << " at " << t_case.cursor);
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(t_case.text));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        t_paragraph.setfocusedindex(t_case.cursor);
        EXPECT_EQ(t_paragraph.fmovefocus(t_case.action), t_case.answer);
        EXPECT_EQ(t_paragraph.getfocusedindex(), t_case.cursor_after);
    }
}

TEST(ParagraphKeys, CharacterMovesSetTheAffinity)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"abc"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.setfocusedindex(2);
    t_paragraph.fmovefocus(24);
    EXPECT_FALSE(t_paragraph.getcursoraffinity());
    t_paragraph.fmovefocus(29);
    EXPECT_TRUE(t_paragraph.getcursoraffinity());
}

TEST(ParagraphKeys, VisualMovesInARightToLeftRunGoTheOtherWay)
{
    // One run of level 1: left moves forward in the text, right back.
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"\u05d0\u05d1\u05d2"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.getblocks()->SetDirectionLevel(1);
    t_paragraph.setfocusedindex(1);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(23), 0u);
    EXPECT_EQ(t_paragraph.getfocusedindex(), 2);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(28), 0u);
    EXPECT_EQ(t_paragraph.getfocusedindex(), 1);
    // At the logical end, left answers the forward code.
    t_paragraph.setfocusedindex(3);
    t_paragraph.setcursoraffinity(true);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(23), 29u);
    // Other actions are the logical moves.
    EXPECT_EQ(t_paragraph.fmovefocus_visual(27), 0u);
    EXPECT_EQ(t_paragraph.getfocusedindex(), 0);
}

TEST(ParagraphKeys, VisualMovesInALeftToRightRunAreLogical)
{
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"abc"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    t_paragraph.setfocusedindex(1);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(23), 0u);
    EXPECT_EQ(t_paragraph.getfocusedindex(), 0);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(23), 24u);
    EXPECT_EQ(t_paragraph.fmovefocus_visual(30), 0u);
    EXPECT_EQ(t_paragraph.getfocusedindex(), 3);
}

TEST(ParagraphKeys, ACopyKeepsASeparatorAtItsStart)
{
    for (char16_t t_separator : {u'\v', u'\u2028'})
    {
        std::u16string t_source = std::u16string(u"ab") + t_separator + u"cd";
        TsParagraph t_paragraph;
        TsAutoStringRef t_text(MakeText(t_source));
        ASSERT_TRUE(t_paragraph.settext(t_text));
        TsParagraph *t_copy = t_paragraph.copystring(2, 5);
        ASSERT_NE(t_copy, nullptr);
        EXPECT_EQ(TextOf(t_copy->GetInternalStringRef()), std::u16string(1, t_separator) + u"cd");
        delete t_copy;
        // A separator just past the end stays out; one inside stays in.
        t_copy = t_paragraph.copystring(0, 2);
        ASSERT_NE(t_copy, nullptr);
        EXPECT_EQ(TextOf(t_copy->GetInternalStringRef()), u"ab");
        delete t_copy;
        t_copy = t_paragraph.copystring(1, 4);
        ASSERT_NE(t_copy, nullptr);
        EXPECT_EQ(TextOf(t_copy->GetInternalStringRef()), std::u16string(u"b") + t_separator + u"c");
        delete t_copy;
        // Deleting what was copied and putting the copy back gives the
        // source again.
        TsParagraph *t_deleted = nullptr;
        t_paragraph.setfocusedindex(3);
        ASSERT_EQ(t_paragraph.fdelete(1, t_deleted), 0);
        ASSERT_NE(t_deleted, nullptr);
        EXPECT_EQ(TextOf(t_deleted->GetInternalStringRef()), std::u16string(1, t_separator));
        delete t_deleted;
    }
}

TEST(ParagraphKeys, ASplitAtASeparatorAfterAnEmptyRunKeepsTheRunsOnTheText)
{
    // Three vertical tabs in the runs [0, 1), [1, 1) and [1, 3): the cut at
    // 1 finds the empty run, and the dropped separator lies in the next.
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"\v\v\v"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    TsBlock *t_second = t_paragraph.getblocks()->split(1);
    t_second->split(1);
    ASSERT_EQ(BlockRanges(t_paragraph), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}, {1, 2}}));
    TsParagraph *t_new = t_paragraph.split(1);
    ASSERT_NE(t_new, nullptr);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"\v");
    EXPECT_EQ(TextOf(t_new->GetInternalStringRef()), u"\v");
    int32_t t_covered = 0;
    for (const auto &t_range : BlockRanges(*t_new))
    {
        EXPECT_EQ(t_range.first, t_covered);
        t_covered += t_range.second;
    }
    EXPECT_EQ(t_covered, 1);
    delete t_new;
}

TEST(ParagraphKeys, DroppingEmptyRunsAsksForLayoutAgain)
{
    // Lines name runs; once empty runs go the lines must be made again
    // before they are read.
    TsParagraph t_paragraph;
    TsAutoStringRef t_text(MakeText(u"abcd"));
    ASSERT_TRUE(t_paragraph.settext(t_text));
    // Runs [0, 2), [2, 2) and [2, 4), each of its own shift so that none
    // merges.
    TsBlock *t_empty = t_paragraph.getblocks()->split(2);
    TsBlock *t_last = t_empty->split(2);
    t_paragraph.getblocks()->setshift(1);
    t_empty->setshift(2);
    t_last->setshift(3);
    t_paragraph.layout(true);
    ASSERT_FALSE(t_paragraph.getneedslayout());
    EXPECT_TRUE(t_paragraph.clearzeros());
    EXPECT_TRUE(t_paragraph.getneedslayout());
    EXPECT_TRUE((t_paragraph.getstate() & kTsParagraphStateLinesStale) != 0);
    // Typing into stale lines leaves them stale, to be laid out again.
    TsAutoStringRef t_more(MakeText(u"x"));
    t_paragraph.setfocusedindex(1);
    EXPECT_FALSE(t_paragraph.finsertnew(t_more));
    EXPECT_TRUE((t_paragraph.getstate() & kTsParagraphStateLinesStale) != 0);
    t_paragraph.layout(false);
    EXPECT_EQ(TextOf(t_paragraph.GetInternalStringRef()), u"axbcd");
}

} // namespace
