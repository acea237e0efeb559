// A paragraph's top y: walked forward from the field's top paragraph and
// its y, adding the paragraphs' heights at the fixed line height, and, for a
// paragraph above the top one, backward from it subtracting them.

#include "field_view_support.h"

using namespace field_view_test;

namespace
{

class TopField : public ViewField
{
public:
    void SetTop(TsParagraph *p_top, int32_t p_y)
    {
        m_toppar = p_top;
        m_topy = p_y;
    }
};

class FieldParagraphYTest : public FieldViewTest
{
protected:
    void SetUp() override
    {
        FieldViewTest::SetUp();
        if (IsSkipped())
            return;
        // The same field as the fixture's, with a top paragraph to set.
        m_field->destroy();
        m_top_field = new TopField;
        m_field = m_top_field;
        m_field->setrect(TsRectangle{0, 0, 200, 100});
        m_field->setborderwidth(2);
        m_field->setflag(true, kTsObjectFlagShowBorder);
        m_field->setflag(false, kTsObjectFlag3D);
        m_field->SetLineHeight(16);
    }

    TopField *m_top_field = nullptr;
};

TEST_F(FieldParagraphYTest, TopsAddTheHeightsFromTheTopParagraph)
{
    // Heights at the fixed line height 16: one line, two (a vertical tab),
    // one, one; the top paragraph's y is the top margin, 8.
    Show({u"a", u"b\vc", u"d", u"e"});
    ASSERT_EQ(m_field->getfixedheight(), 16);
    const int32_t kTops[] = {8, 24, 56, 72};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(m_field->paragraphtoy(m_field->Paragraph(i)), kTops[i]) << "paragraph " << i;

    // A scroll moves the top y, and every top with it.
    m_field->Hide();
    Show(Lines(10));
    m_field->vscroll(30, false);
    ASSERT_EQ(m_field->gettexty(), 30);
    EXPECT_EQ(m_field->paragraphtoy(m_field->Paragraph(0)), 8 - 30);
    EXPECT_EQ(m_field->paragraphtoy(m_field->Paragraph(3)), 8 - 30 + 3 * 16);
    EXPECT_EQ(m_field->paragraphtoy(m_field->Paragraph(9)), 8 - 30 + 9 * 16);
}

TEST_F(FieldParagraphYTest, ParagraphsAboveTheTopOneWalkBackward)
{
    Show({u"a", u"b\vc", u"d", u"e", u"f"});
    // The third paragraph on top at y 40: those above it lie above 40 by
    // their heights, those below it below.
    m_top_field->SetTop(m_field->Paragraph(2), 40);
    struct Case
    {
        int index;
        int32_t top;
    } t_cases[] = {{2, 40}, {3, 56}, {4, 72}, {1, 40 - 32}, {0, 40 - 32 - 16}};
    for (const Case &c : t_cases)
        EXPECT_EQ(m_field->paragraphtoy(m_field->Paragraph(c.index)), c.top) << "paragraph " << c.index;

    // A paragraph of no list of the field is met neither way: the walk ends
    // at the top paragraph's y.
    TsParagraph t_stranger;
    EXPECT_EQ(m_field->paragraphtoy(&t_stranger), 40);
    EXPECT_EQ(m_field->paragraphtoy(nullptr), 40);
    m_top_field->SetTop(m_field->Paragraph(0), 8);
}

TEST_F(FieldParagraphYTest, OffsetsOfPointsCharactersAndLines)
{
    // Lengths 1, 3, 2, 1 ("b\vc" is one paragraph of two lines); starts at
    // offsets 0, 2, 6, 9; heights 16, 32, 16, 16 from the text's top.
    Show({u"a", u"b\vc", u"de", u"f"});
    struct YCase
    {
        int32_t y;
        int32_t offset;
    } t_y_cases[] = {{0, 0}, {16, 0}, {17, 2}, {48, 2}, {49, 6}, {64, 6}, {65, 9}, {500, 9}, {-5, 0}};
    for (const YCase &c : t_y_cases)
        EXPECT_EQ(m_field->ytooffset(c.y), c.offset) << "y " << c.y;

    // Running ends after each line end: 2, 6, 9, 11. The first paragraph is
    // the first whose end reaches start - 1, the last the one whose end
    // reaches end.
    struct CharCase
    {
        int32_t start, end;
        int first, last;
    } t_char_cases[] = {{1, 1, 0, 0}, {3, 3, 0, 1}, {4, 7, 1, 2}, {8, 11, 2, 3}, {1, 11, 0, 3}, {12, 40, 3, 3}};
    for (const CharCase &c : t_char_cases)
    {
        TsParagraph *t_first = nullptr, *t_last = nullptr;
        uint32_t t_first_line = 0, t_last_line = 0;
        m_field->charstoparagraphs(c.start, c.end, t_first, t_last, t_first_line, t_last_line);
        EXPECT_EQ(t_first, m_field->Paragraph(c.first)) << c.start << " to " << c.end;
        EXPECT_EQ(t_last, m_field->Paragraph(c.last)) << c.start << " to " << c.end;
        EXPECT_EQ(t_first_line, uint32_t(c.first + 1)) << c.start << " to " << c.end;
        EXPECT_EQ(t_last_line, uint32_t(c.last + 1)) << c.start << " to " << c.end;
    }

    struct LineCase
    {
        int32_t first_line, last_line;
        int first, last;
    } t_line_cases[] = {{1, 1, 0, 0}, {0, 2, 0, 1}, {2, 4, 1, 3}, {3, 9, 2, 3}};
    for (const LineCase &c : t_line_cases)
    {
        TsParagraph *t_first = nullptr, *t_last = nullptr;
        m_field->linestoparagraphs(c.first_line, c.last_line, t_first, t_last);
        EXPECT_EQ(t_first, m_field->Paragraph(c.first)) << "lines " << c.first_line << " to " << c.last_line;
        EXPECT_EQ(t_last, m_field->Paragraph(c.last)) << "lines " << c.first_line << " to " << c.last_line;
    }
}

} // namespace
