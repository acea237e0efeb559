// The text attributes an object sets itself and those it inherits: each
// attribute comes from the nearest owner that sets it, clearing one makes it
// inherited again without touching the others, a copy owns its own record,
// and the dispatcher's attributes sit above every stack.

#include <gtest/gtest.h>

#include "objects/object.h"
#include "startup/dispatch.h"

#include "../../script/handler_support.h"

namespace
{

std::string NameText(TsNameRef p_name)
{
    return ts_test::Text(TsNameGetString(p_name));
}

// The copy constructor is the one clone and paste start from.
class CopiedObject : public TsObject
{
public:
    explicit CopiedObject(const TsObject &p_source) : TsObject(p_source) {}
};

class ObjectTextAttrsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler_test::StartEngine();
        m_top_object = new TsObject;
        m_group_object = new TsObject;
        m_button_object = new TsObject;
        m_group_object->setparent(m_top_object);
        m_button_object->setparent(m_group_object);
    }
    void TearDown() override
    {
        delete m_button_object;
        delete m_group_object;
        delete m_top_object;
    }
    TsObject *m_top_object = nullptr, *m_group_object = nullptr, *m_button_object = nullptr;
};

TEST_F(ObjectTextAttrsTest, EachAttributeComesFromTheNearestOwnerThatSetsIt)
{
    ASSERT_TRUE(m_top_object->setfontattrs(kTsFontAttrsStyle, nullptr, 0, 0x157));
    ASSERT_TRUE(m_group_object->setfontattrs(kTsFontAttrsName | kTsFontAttrsSize, TsNAME("Courier"), 12, 0));
    ASSERT_TRUE(m_button_object->setfontattrs(kTsFontAttrsSize, nullptr, 18, 0));
    TsNameRef t_name;
    uint16_t t_size, t_style;
    m_button_object->getfontattsnew(t_name, t_size, t_style);
    EXPECT_EQ(NameText(t_name), "Courier");
    EXPECT_EQ(t_size, 18);
    EXPECT_EQ(t_style, 0x157);
    EXPECT_EQ(m_button_object->geteffectivetextheight(), 24);

    // Clearing the size leaves the other attributes and the record alone.
    ASSERT_TRUE(m_button_object->setfontattrs(kTsFontAttrsSize, nullptr, 0, 0));
    EXPECT_EQ(m_button_object->gettextsize(), 12);
    EXPECT_FALSE(m_button_object->hasfontattrs());
    ASSERT_TRUE(m_group_object->setfontattrs(kTsFontAttrsName, kTsEmptyName, 0, 0));
    EXPECT_EQ(m_group_object->getfontflags() & kTsFontFlagOwnAttributes, kTsFontAttrsSize);
    EXPECT_EQ(NameText(m_button_object->gettextfont()), "helvetica");
}

TEST_F(ObjectTextAttrsTest, AnObjectWithoutOwnerEndsAtTheFixedDefaults)
{
    TsNameRef t_name;
    uint16_t t_size, t_style;
    m_top_object->getfontattsnew(t_name, t_size, t_style);
    EXPECT_EQ(NameText(t_name), "helvetica");
    EXPECT_EQ(t_size, 14);
    EXPECT_EQ(t_style, 0x55);
}

TEST_F(ObjectTextAttrsTest, ACopyOwnsItsAttributes)
{
    ASSERT_TRUE(m_button_object->setfontattrs(kTsFontAttrsName | kTsFontAttrsStyle, TsNAME("Times"), 0, 0x57));
    m_button_object->settextheight(20);
    TsObject *t_copy = new CopiedObject(*m_button_object);
    m_button_object->clearfontattrs();
    EXPECT_EQ(NameText(t_copy->gettextfont()), "Times");
    EXPECT_EQ(t_copy->gettextstyle(), 0x57);
    EXPECT_EQ(t_copy->getfontflags() & kTsFontFlagOwnAttributes, kTsFontAttrsName | kTsFontAttrsStyle);
    EXPECT_EQ(t_copy->geteffectivetextheight(), 20);
    delete t_copy;
}

TEST_F(ObjectTextAttrsTest, TheDispatcherHoldsTheEngineAttributes)
{
    TsDispatch *t_dispatch = new TsDispatch;
    m_top_object->setparent(t_dispatch);
    EXPECT_EQ(NameText(m_button_object->gettextfont()), "Helvetica Neue");
    EXPECT_EQ(m_button_object->gettextsize(), 11);
    EXPECT_EQ(m_button_object->gettextstyle(), 0x55);
    m_top_object->setparent(nullptr);
    delete t_dispatch;
}

} // namespace
