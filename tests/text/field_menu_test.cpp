// A field made the list of a menu: its flags become a list's and nothing
// else (a vertical scrollbar when asked), its line height, margins and
// border as a menu list has them, its text the lines given, and the pick
// it gives as a menu's item: the hilited line's text and number.

#include "field_view_support.h"

#include "objects/card_data.h"
#include "text/field_text.h"

using namespace field_view_test;

namespace
{
class FieldMenuTest : public FieldViewTest
{
protected:
    // The text a closed field keeps is freed with it.
    void SetUp() override
    {
        m_hooks = TsCdataParagraphs;
        TsFieldTextInstallHooks();
        FieldViewTest::SetUp();
    }
    void TearDown() override
    {
        FieldViewTest::TearDown();
        TsCdataParagraphs = m_hooks;
    }
    static TsStringRef Lines()
    {
        TsStringRef t_text = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString("Red\nGreen\nBlue", t_text));
        return t_text;
    }
    static std::string Utf8(TsStringRef p_text)
    {
        char *t_chars = nullptr;
        uindex_t t_count = 0;
        EXPECT_TRUE(TsStringConvertToUTF8(p_text, t_chars, t_count));
        std::string t_result(t_chars, t_count);
        TsMemoryDeallocate(t_chars);
        return t_result;
    }
    decltype(TsCdataParagraphs) m_hooks = nullptr;
};

TEST_F(FieldMenuTest, TheFieldBecomesAMenuListWithItsLinesAndNothingElse)
{
    if (IsSkipped())
        return;
    // Flags a list does not have are dropped.
    m_field->setflag(true, kTsFieldFlagShowLines | kTsFieldFlagHGridBit | kTsObjectFlagDisabled);
    for (bool t_scrollbar : {false, true})
    {
        SCOPED_TRACE(t_scrollbar);
        TsStringRef t_lines = Lines();
        m_field->setupmenu(t_lines, 18, t_scrollbar);
        TsValueRelease(t_lines);
        const uint32_t t_list = kTsFieldFlagAutoArm | kTsFieldFlagListBehavior | kTsFieldFlagSharedText |
                                kTsFieldFlagLockText | kTsFieldFlagFixedHeight | kTsFieldFlagDontWrapBit |
                                kTsObjectFlagTraversalOn | kTsObjectFlagVisible | kTsObjectFlag3D |
                                kTsObjectFlagOpaque | kTsObjectFlagShowBorder;
        EXPECT_EQ(m_field->getflags(), t_list | (t_scrollbar ? kTsFieldFlagVScrollbar : 0u));
        EXPECT_EQ(m_field->gettextheight(), 18u);
        EXPECT_EQ(m_field->gettopmargin(), 6);
        EXPECT_EQ(m_field->getbottommargin(), 6);
        EXPECT_EQ(m_field->getborderwidth(), 0u);
        EXPECT_NE(m_field->getstate(kTsFieldStateMenuList), 0u);
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(m_field->exportastext(0, 0, INT32_MAX, t_text));
        EXPECT_EQ(Utf8(t_text), "Red\nGreen\nBlue");
        TsValueRelease(t_text);
    }
}

TEST_F(FieldMenuTest, ThePickIsTheHilitedLineAndItsNumber)
{
    if (IsSkipped())
        return;
    TsStringRef t_lines = Lines();
    m_field->setupmenu(t_lines, 16, false);
    TsValueRelease(t_lines);
    // The list as its menu shows it.
    Show({u"Red", u"Green", u"Blue"});
    const uint32_t t_line = 2;
    ASSERT_TRUE(m_field->sethilitedlines(&t_line, 1));
    TsStringRef t_pick = nullptr;
    uint16_t t_number = 0;
    ASSERT_TRUE(m_field->getmenupick(false, t_pick, t_number));
    EXPECT_EQ(Utf8(t_pick), "Green");
    EXPECT_EQ(t_number, 2u);
    TsValueRelease(t_pick);
}
} // namespace
