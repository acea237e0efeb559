// A field's selection as tables: ranges selected and read back as field
// indices, by characters and by whole lines, the paragraphs' own parts of
// the range; list hilites and their runs; the caret's place, scrolled into
// view; and where no caret is shown.

#include "field_view_support.h"

#include <cmath>

using namespace field_view_test;

namespace
{

class FieldSelectionTest : public FieldViewTest
{
protected:
    std::pair<int32_t, int32_t> Mark(bool p_whole)
    {
        int32_t s = -1, e = -1;
        EXPECT_TRUE(m_field->selectedmark(p_whole, s, e, false));
        return {s, e};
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

TEST_F(FieldSelectionTest, RangesReadBackAsFieldIndices)
{
    // Offsets: "alpha" 0, "beta" 6, "gamma" 11; the text is 16 long.
    Show({u"alpha", u"beta", u"gamma"});
    struct Case
    {
        int32_t start, end;
        std::pair<int32_t, int32_t> chars, lines;
    } t_cases[] = {
        {2, 4, {2, 4}, {0, 6}},
        {3, 8, {3, 8}, {0, 11}},
        {0, 16, {0, 16}, {0, 16}},
        // The last line's end is not part of a whole-line range.
        {12, 14, {12, 14}, {11, 16}},
        // A caret: both ends at it; its whole line with the line end.
        {6, 6, {6, 6}, {6, 11}},
        // A range past the end stops at the text's end.
        {11, 40, {11, 16}, {11, 16}},
    };
    for (const Case &c : t_cases)
    {
        m_field->seltext(c.start, c.end, false);
        EXPECT_EQ(Tsactivefield, m_field);
        EXPECT_EQ(Mark(false), c.chars) << c.start << " to " << c.end;
        EXPECT_EQ(Mark(true), c.lines) << c.start << " to " << c.end;
    }
}

TEST_F(FieldSelectionTest, EachParagraphHoldsItsPartOfTheRange)
{
    Show({u"alpha", u"beta", u"gamma"});
    m_field->seltext(3, 13, false);
    int32_t s = 0, e = 0;
    m_field->Paragraph(0)->getselectionindex(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(3, 5));
    // Selected through: the paragraph's whole text.
    m_field->Paragraph(1)->getselectionindex(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 4));
    m_field->Paragraph(2)->getselectionindex(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 2));
    EXPECT_EQ(m_field->First(), m_field->Paragraph(0));
    EXPECT_EQ(m_field->Last(), m_field->Paragraph(2));
    EXPECT_EQ(m_field->getfocusedpar(), m_field->Paragraph(2));
    // The tops: 8 and 8 + 16 + 16.
    EXPECT_EQ(m_field->FirstY(), 8);
    EXPECT_EQ(m_field->FocusedY(), 40);
    EXPECT_TRUE(m_field->hasselection());

    // Unselecting drops the range and the field as active field.
    m_field->unselect(true, true);
    EXPECT_EQ(Tsactivefield, nullptr);
    EXPECT_FALSE(m_field->hasselection());
    EXPECT_EQ(m_field->First(), nullptr);
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(m_field->Paragraph(i)->isselection()) << i;
    int32_t a = 0, b = 0;
    EXPECT_FALSE(m_field->selectedmark(false, a, b, false));
}

TEST_F(FieldSelectionTest, ListHilitesAndTheirFirstRun)
{
    m_field->setflag(true, kTsFieldFlagListBehavior);
    // Offsets 0, 2, 5, 9, 14.
    Show({u"a", u"bb", u"ccc", u"dddd", u"eeeee"});
    int32_t s = 0, e = 0;
    EXPECT_FALSE(m_field->selectedmark(false, s, e, false));
    EXPECT_EQ(m_field->hilitedline(), 5); // the last line when none is hilited
    const uint32_t t_lines[] = {2, 3, 5};
    m_field->sethilitedlines(t_lines, 3, false);
    EXPECT_EQ(Hilited(), "2,3,5");
    EXPECT_EQ(m_field->hilitedline(), 2);
    // The run that begins at the first hilited line: lines 2 and 3.
    EXPECT_TRUE(m_field->selectedmark(false, s, e, false));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(2, 8));
    EXPECT_EQ(m_field->getfocusedpar(), m_field->Paragraph(1));
    EXPECT_EQ(m_field->clearhilites(), 3u);
    EXPECT_EQ(Hilited(), "");

    // A line beyond the last unhilites everything and keeps the focus.
    m_field->sethilitedlines(t_lines, 1, false);
    const uint32_t t_beyond[] = {9};
    m_field->sethilitedlines(t_beyond, 1, false);
    EXPECT_EQ(Hilited(), "");
    EXPECT_EQ(m_field->getfocusedpar(), m_field->Paragraph(1));

    // Selecting a range of a list field hilites its lines.
    m_field->seltext(3, 10, false);
    EXPECT_EQ(Hilited(), "2,3,4");
}

TEST_F(FieldSelectionTest, HilitedLinesOfATextFieldAreEmpty)
{
    Show({u"a", u"b"});
    const uint32_t t_lines[] = {1};
    m_field->sethilitedlines(t_lines, 1, false);
    EXPECT_EQ(Hilited(), "");
}

TEST_F(FieldSelectionTest, CaretPlaceAndScrollingIntoView)
{
    if (!HaveShaper())
        GTEST_FAIL() << "hb-shape is not installed";
    Show(Lines(10));
    m_field->setstate(true, kTsObjectStateFocused);
    // The caret after "l" of "line 2": x is the field's x + border + left
    // margin - 2 + the width of "l"; its top the paragraph's (8 + 16) +
    // border - 6, one above the line, 16 tall.
    m_field->seltext(8, 8, false, true);
    ASSERT_TRUE(TsField::cursoron);
    EXPECT_EQ(TsField::cursorfield, m_field);
    EXPECT_EQ(TsField::cursorrectp.x, 8 + int32_t(std::trunc(Shaped("l"))));
    EXPECT_EQ(TsField::cursorrectp.y, 20);
    EXPECT_EQ(TsField::cursorrectp.width, 1);
    EXPECT_EQ(TsField::cursorrectp.height, 16);
    EXPECT_EQ(m_field->gettexty(), 0);

    // The last line's caret lies below the frame: the field scrolls down by
    // the overlap (top 8 + 144 + 2 - 6 = 148, bottom 164, frame bottom 98).
    m_field->seltext(63, 63, false, true);
    EXPECT_EQ(m_field->gettexty(), 66);
    EXPECT_EQ(TsField::cursorrectp.y, 148 - 66);
    // Back at the first line (top 8 - 66 + 2 - 6 = -62): it scrolls up
    // until the caret's top is one below the frame's top (2 + 1).
    m_field->seltext(0, 0, false, true);
    EXPECT_EQ(m_field->gettexty(), 1);
    EXPECT_EQ(TsField::cursorrectp.y, 3);
}

TEST_F(FieldSelectionTest, WhereNoCaretIsShown)
{
    Show({u"alpha", u"beta"});
    // Without the keyboard focus.
    m_field->seltext(2, 2, false, true);
    EXPECT_FALSE(TsField::cursoron);
    // A locked text field.
    m_field->setstate(true, kTsObjectStateFocused);
    m_field->setflag(true, kTsFieldFlagLockText);
    m_field->seltext(2, 2, false, true);
    EXPECT_FALSE(TsField::cursoron);
    m_field->setflag(false, kTsFieldFlagLockText);
    m_field->seltext(2, 2, false, true);
    EXPECT_TRUE(TsField::cursoron);
    // Selected text under the Macintosh look.
    Tslook = 4;
    m_field->seltext(1, 3, false, true);
    EXPECT_FALSE(TsField::cursoron);
    m_field->seltext(3, 3, false, true);
    EXPECT_TRUE(TsField::cursoron);
    // Removing the caret.
    m_field->removecursor();
    EXPECT_FALSE(TsField::cursoron);
}

TEST_F(FieldSelectionTest, ListCaretSpansTheFrame)
{
    m_field->setflag(true, kTsFieldFlagListBehavior);
    Show({u"a", u"bb", u"ccc"});
    m_field->setstate(true, kTsObjectStateFocused);
    const uint32_t t_lines[] = {2};
    m_field->sethilitedlines(t_lines, 1, false);
    ASSERT_TRUE(TsField::cursoron);
    // One right of the frame's left, its width less 2; the line's top
    // (8 + 16) + 2 - 6, one below it (the caret's top) less 2, and
    // 16 - 2 + 4 tall.
    EXPECT_EQ(RecordingContext::Rect(TsField::cursorrectp), "3,19 194x18");
}

} // namespace

namespace
{

std::string Described(TsField *p_field, void (TsField::*p_describe)(TsStringRef &))
{
    TsStringRef t_text = nullptr;
    (p_field->*p_describe)(t_text);
    char *t_chars = nullptr;
    EXPECT_TRUE(TsStringConvertToCString(t_text, t_chars));
    std::string t_result = t_chars != nullptr ? t_chars : "";
    TsMemoryDeallocate(t_chars);
    TsValueRelease(t_text);
    return t_result;
}

TEST_F(FieldSelectionTest, DescriptionsOfTheSelection)
{
    // A field on no card is field 0.
    Show({u"alpha", u"beta", u"gamma", u"delta"});
    struct Case
    {
        int32_t start, end;
        const char *text, *chunk, *line;
    } t_cases[] = {
        {1, 3, "lp", "char 2 to 3 of field 0", "line 1 of field 0"},
        // The caret after the third character: char 4 to 3.
        {3, 3, "", "char 4 to 3 of field 0", "line 1 of field 0"},
        {7, 9, "et", "char 8 to 9 of field 0", "line 2 of field 0"},
        {8, 20, "ta\ngamma\ndel", "char 9 to 20 of field 0", "line 2 to 4 of field 0"},
        // Ending where line 3 starts: lines 1 to 2.
        {0, 11, "alpha\nbeta\n", "char 1 to 11 of field 0", "line 1 to 2 of field 0"},
    };
    for (const Case &c : t_cases)
    {
        m_field->seltext(c.start, c.end, false);
        EXPECT_EQ(Described(m_field, &TsField::selectedtext), c.text) << c.start;
        EXPECT_EQ(Described(m_field, &TsField::selectedchunk), c.chunk) << c.start;
        EXPECT_EQ(Described(m_field, &TsField::selectedline), c.line) << c.start;
    }
    // Not the active field: nothing.
    Tsactivefield = nullptr;
    EXPECT_EQ(Described(m_field, &TsField::selectedtext), "");
    EXPECT_EQ(Described(m_field, &TsField::selectedchunk), "");
}

TEST_F(FieldSelectionTest, SelectedTextOfAListIsItsHilitedLines)
{
    m_field->setflag(true, kTsFieldFlagListBehavior);
    Show({u"a", u"bb", u"ccc", u"dddd"});
    const uint32_t t_lines[] = {2, 4};
    m_field->sethilitedlines(t_lines, 2, false);
    EXPECT_EQ(Described(m_field, &TsField::selectedtext), "bb\ndddd");
    // The chunk covers the first run only.
    EXPECT_EQ(Described(m_field, &TsField::selectedchunk), "char 3 to 4 of field 0");
}

} // namespace

namespace
{

TEST_F(FieldSelectionTest, ADeletedFieldNoLongerShowsTheCaret)
{
    Show({u"alpha"});
    m_field->setstate(true, kTsObjectStateFocused);
    m_field->seltext(2, 2, false, true);
    ASSERT_EQ(TsField::cursorfield, m_field);
    ASSERT_TRUE(TsField::cursoron);
    // Deleted without closing its paragraphs first (the test's own), as a
    // field being freed is.
    m_field->Hide();
    TsField::cursorfield = m_field;
    TsField::cursoron = true;
    m_field->destroy();
    m_field = nullptr;
    EXPECT_EQ(TsField::cursorfield, nullptr);
    EXPECT_FALSE(TsField::cursoron);
}

} // namespace

