// A field's drawing checked call by call: the paragraphs drawn from the top
// paragraph down to the dirty area's bottom, scrolled; the text's x; the
// horizontal grid below the text and the columns of the tab stops; the
// dotted line guides; the background fill; and the caret line.

#include "field_view_support.h"

using namespace field_view_test;

namespace
{

class FieldDrawTest : public FieldViewTest
{
protected:
    void Draw(RecordingContext &p_context, const TsRectangle &p_dirty)
    {
        p_context.Clear();
        m_field->drawrect(&p_context, p_dirty);
    }
    static std::vector<std::string> Texts(int p_first, int p_last)
    {
        std::vector<std::string> t_texts;
        for (int i = p_first; i <= p_last; i++)
            t_texts.push_back("line " + std::to_string(i));
        return t_texts;
    }
};

TEST_F(FieldDrawTest, ParagraphsFromTheTopDownToTheDirtyBottom)
{
    Show(Lines(10));
    RecordingContext t_context(200, 100);
    // Paragraph tops at 0 + 2 + 8 - 6 = 4, then every 16: the sixth ends at
    // 100, past the frame's bottom 98, and the walk stops there.
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    EXPECT_EQ(t_context.texts, Texts(1, 6));
    // Left aligned text starts at x + border - 2 + left margin.
    for (float x : t_context.text_x)
        EXPECT_EQ(x, 8);
    // A dirty band: only the paragraphs that meet it.
    Draw(t_context, TsRectangle{0, 40, 200, 20});
    EXPECT_EQ(t_context.texts, Texts(3, 4));

    // Scrolled by 40: tops from -36; the third (-4 to 12) is the first to
    // meet the frame, the ninth (92 to 108) the last.
    m_field->vscroll(40, false);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    EXPECT_EQ(t_context.texts, Texts(3, 9));

    // Scrolled right: the text moves left by the scroll.
    m_field->Hide();
    m_field->setflag(true, kTsFieldFlagDontWrapBit);
    Show({u"a line of text that is much wider than the field it is shown in, by far"});
    m_field->hscroll(30, false);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    ASSERT_EQ(t_context.text_x.size(), 1u);
    EXPECT_EQ(t_context.text_x[0], 8 - 30);
}

TEST_F(FieldDrawTest, GridBelowTheTextAndColumnsAtTheTabStops)
{
    m_field->setflag(true, kTsFieldFlagHGridBit);
    m_field->setflag(true, kTsFieldFlagVGridBit);
    m_field->setflag(false, kTsObjectFlagOpaque);
    m_field->SetTabs({30, 60});
    Show(Lines(3));
    RecordingContext t_context(200, 100);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    // The paragraphs draw their own grid; the field's lines are the last
    // ones: rows below the text's bottom (2 - 6 + 8 + 48 = 52) every 16 (the
    // last paragraph's height) while above the frame's bottom 98, across
    // the frame; then columns from 0 + 2 - 3 + 8 + 30 = 37 every 30 while
    // at most the frame's right edge 198, down the frame.
    std::vector<std::string> t_expected = {"2,68 198,68", "2,84 198,84"};
    for (int x = 37; x <= 198; x += 30)
        t_expected.push_back(std::to_string(x) + ",2 " + std::to_string(x) + ",98");
    ASSERT_GE(t_context.lines.size(), t_expected.size());
    std::vector<std::string> t_last(t_context.lines.end() - t_expected.size(), t_context.lines.end());
    EXPECT_EQ(t_last, t_expected);
}

TEST_F(FieldDrawTest, NoColumnsWhenTheTextFillsTheFrame)
{
    m_field->setflag(true, kTsFieldFlagVGridBit);
    m_field->setflag(false, kTsObjectFlagOpaque);
    m_field->SetTabs({30, 60});
    Show(Lines(10));
    RecordingContext t_context(200, 100);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    for (const std::string &t_line : t_context.lines)
        EXPECT_EQ(t_line.find(",2 "), std::string::npos) << t_line;
}

TEST_F(FieldDrawTest, DottedGuidesWithShowLines)
{
    m_field->setflag(true, kTsFieldFlagShowLines);
    m_field->setflag(false, kTsObjectFlagOpaque);
    Show(Lines(2));
    RecordingContext t_context(200, 100);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    // Dashed lines of width 1 from the frame's top + top y + ascent - 6,
    // every 16 down to the bottom of the text area (98), from the text
    // area's left - 2 to that plus the larger of its width + 4 and the text
    // width; then the solid line of width 0 again.
    int32_t t_first = 2 + 8 + m_field->getlineascent() - 6;
    int32_t t_right = 8 + std::max<int32_t>(184, m_field->gettextwidth());
    std::vector<std::string> t_expected = {"lineatts 1 1 1 2"};
    for (int32_t y = t_first; y <= 98; y += 16)
        t_expected.push_back("8," + std::to_string(y) + " " + std::to_string(t_right) + "," + std::to_string(y));
    t_expected.push_back("lineatts 0 0 1 2");
    ASSERT_GE(t_context.lines.size(), t_expected.size());
    std::vector<std::string> t_first_calls(t_context.lines.begin(), t_context.lines.begin() + t_expected.size());
    EXPECT_EQ(t_first_calls, t_expected);

    // No guides without showLines.
    m_field->setflag(false, kTsFieldFlagShowLines);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    for (const std::string &t_line : t_context.lines)
        EXPECT_NE(t_line, "lineatts 1 1 1 2");
}

TEST_F(FieldDrawTest, OpaqueBackgroundFillsTheFrameWithinTheDirtyArea)
{
    m_field->setflag(true, kTsObjectFlagOpaque);
    Show(Lines(2));
    RecordingContext t_context(200, 100);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    ASSERT_FALSE(t_context.fills.empty());
    EXPECT_EQ(t_context.fills[0], "2,2 196x96");
    Draw(t_context, TsRectangle{50, 10, 20, 20});
    ASSERT_FALSE(t_context.fills.empty());
    EXPECT_EQ(t_context.fills[0], "50,10 20x20");
    // Without a shown border the fill reaches 2 further out.
    m_field->setflag(false, kTsObjectFlagShowBorder);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    ASSERT_FALSE(t_context.fills.empty());
    EXPECT_EQ(t_context.fills[0], "0,0 200x100");
}

TEST_F(FieldDrawTest, CaretLineInAFocusedField)
{
    m_field->setflag(false, kTsObjectFlagOpaque);
    Show({u"alpha", u"beta", u"gamma"});
    m_field->setstate(true, kTsObjectStateFocused);
    m_field->seltext(7, 7, false, true);
    ASSERT_TRUE(TsField::cursoron);
    ASSERT_EQ(TsField::cursorfield, m_field);
    TsRectangle t_caret = TsField::cursorrectp;
    RecordingContext t_context(200, 100);
    Draw(t_context, TsRectangle{0, 0, 200, 100});
    std::string t_line = std::to_string(t_caret.x) + "," + std::to_string(t_caret.y) + " " +
                         std::to_string(t_caret.x) + "," + std::to_string(t_caret.y + t_caret.height - 1);
    ASSERT_FALSE(t_context.lines.empty());
    EXPECT_EQ(t_context.lines.back().substr(0, 8) == "lineatts" ? t_context.lines[t_context.lines.size() - 2]
                                                                 : t_context.lines.back(),
              t_line);
}

} // namespace
