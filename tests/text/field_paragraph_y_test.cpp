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

} // namespace
