// The scrollbars a control owns: made from the template and freed by the
// hScrollbar and vScrollbar properties, presses and releases routed to the
// one under the pointer with the owner reading its scroll positions back,
// and the pointer passed on while one is pressed.

#include "controls/scrollbar.h"

#include "objects/control_kinds.h"
#include "objects/object_globals.h"
#include "objects/templates.h"
#include "script/property_codes.h"
#include "tests/controls/support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_log;

Exec_stat Record(TsObject *, TsNameRef p_message, TsStringRef p_argument)
{
    s_log.push_back(ts_test::Text(TsNameGetString(p_message)) + " " + ts_test::Text(p_argument));
    return ES_NORMAL;
}

// An owner that counts how often it reads its scrollbars back.
class Owner : public TsOpaqueControl
{
public:
    Owner() : TsOpaqueControl(kTsObjectTypeField, 10) {}
    void readscrollbars() override { reads++; }
    void setsbrects() override { layouts++; }
    int reads = 0;
    int layouts = 0;
};

class OwnedScrollbarsTest : public controls_test::ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_template = Tstemplatescrollbar;
        Tstemplatescrollbar = new TsScrollbar;
        m_send = TsScrollbar::send;
        TsScrollbar::send = Record;
        s_log.clear();
        Tsbuttonstate = 1;
        m_owner = new Owner;
        m_owner->setrect({0, 0, 100, 100});
    }
    void TearDown() override
    {
        for (TsControl *t_scrollbar : {m_h, m_v})
            if (t_scrollbar != nullptr)
            {
                while (t_scrollbar->getopencount() != 0)
                    t_scrollbar->close();
                t_scrollbar->destroy();
            }
        m_owner->destroy();
        Tstemplatescrollbar->destroy();
        Tstemplatescrollbar = m_template;
        TsScrollbar::send = m_send;
        TsScrollbar::mode = kTsScrollbarModeNone;
        Tsbuttonstate = 0;
        ControlsTest::TearDown();
    }

    bool Set(uint32_t p_property, bool p_value)
    {
        bool t_changed = false;
        EXPECT_TRUE(m_owner->setsbprop(p_property, p_value, 0, 0, m_width, m_h, m_v, t_changed));
        return t_changed;
    }

    // A shown vertical scrollbar at the owner's right over 0..100.
    TsScrollbar *ShowVertical()
    {
        EXPECT_TRUE(Set(kTsPropertyVScrollbar, true));
        TsScrollbar *t_scrollbar = static_cast<TsScrollbar *>(m_v);
        t_scrollbar->setflag(true, kTsObjectFlagVisible);
        t_scrollbar->setrect({80, 0, 20, 100});
        t_scrollbar->setflag(false, kTsScrollbarFlagOrientation);
        t_scrollbar->setthumb(0, 10, 1, 100);
        t_scrollbar->open();
        return t_scrollbar;
    }

    TsControl *m_template;
    TsScrollbar::SendFunction m_send;
    Owner *m_owner;
    TsControl *m_h = nullptr;
    TsControl *m_v = nullptr;
    uint16_t m_width = 0;
};
} // namespace

TEST_F(OwnedScrollbarsTest, PropertiesMakeAndFreeTheScrollbars)
{
    m_owner->setflag(true, kTsObjectFlag3D | kTsObjectFlagDisabled);
    EXPECT_TRUE(Set(kTsPropertyVScrollbar, true));
    ASSERT_NE(m_v, nullptr);
    EXPECT_EQ(m_v->gettype(), uint32_t(kTsObjectTypeScrollbar));
    EXPECT_EQ(m_v->getparent(), m_owner);
    EXPECT_EQ(m_v->getflags() & kTsObjectFlagTraversalOn, 0u);
    EXPECT_NE(m_v->getflags() & kTsObjectFlag3D, 0u);
    EXPECT_NE(m_v->getflags() & kTsObjectFlagDisabled, 0u);
    EXPECT_NE(m_v->getstate(kTsObjectStateNoMessages), 0u);
    EXPECT_NE(m_owner->getflags() & 0x800000, 0u);
    EXPECT_NE(m_owner->getlayerattrs() & kTsLayerAttrsRecompute, 0);
    // The same value again changes nothing; another property is ignored.
    TsControl *t_first = m_v;
    EXPECT_FALSE(Set(kTsPropertyVScrollbar, true));
    EXPECT_EQ(m_v, t_first);
    EXPECT_FALSE(Set(kTsPropertyHScrollbar, false));
    EXPECT_EQ(m_h, nullptr);
    EXPECT_FALSE(Set(kTsPropertyThumbSize, true));
    EXPECT_TRUE(Set(kTsPropertyVScrollbar, false));
    EXPECT_EQ(m_v, nullptr);
    EXPECT_EQ(m_owner->getflags() & 0x800000, 0u);
}

TEST_F(OwnedScrollbarsTest, PressesGoToTheScrollbarUnderThePointer)
{
    TsScrollbar *t_scrollbar = ShowVertical();
    // Outside both scrollbars nothing is taken.
    m_owner->setlastmouse(10, 10);
    EXPECT_FALSE(m_owner->sbdown(1, m_h, m_v));
    EXPECT_FALSE(m_owner->sbup(1, m_h, m_v));
    // On the increment arrow at the bottom.
    m_owner->setlastmouse(90, 95);
    EXPECT_TRUE(m_owner->sbdown(1, m_h, m_v));
    EXPECT_NE(m_owner->getstate(kTsControlStateVScrollbar), 0u);
    EXPECT_EQ(t_scrollbar->getlastmousey(), 95);
    EXPECT_EQ(t_scrollbar->getthumbpos(), 1.0);
    // Once by the scrollbar's line step, once after the press.
    EXPECT_EQ(m_owner->reads, 2);
    EXPECT_TRUE(m_owner->sbup(1, m_h, m_v));
    EXPECT_EQ(m_owner->getstate(kTsControlStateVScrollbar), 0u);
    EXPECT_EQ(m_owner->reads, 3);
    EXPECT_EQ(s_log, (std::vector<std::string>{"mouseDown 1", "scrollbarLineInc 1", "mouseUp 1"}));
}

TEST_F(OwnedScrollbarsTest, ThePointerFollowsAPressedThumb)
{
    TsScrollbar *t_scrollbar = ShowVertical();
    // The thumb of 0 spans 20..28 under the top arrow.
    m_owner->setlastmouse(90, 25);
    ASSERT_TRUE(m_owner->sbdown(1, m_h, m_v));
    EXPECT_TRUE(m_owner->sbfocus(90, 500, m_h, m_v));
    EXPECT_EQ(t_scrollbar->getthumbpos(), 90.0);
    EXPECT_EQ(m_owner->getlastmousey(), 500);
    EXPECT_EQ(m_owner->reads, 2);
    ASSERT_TRUE(m_owner->sbup(1, m_h, m_v));
    // Not pressed: over the scrollbar the owner takes the move; elsewhere not.
    EXPECT_TRUE(m_owner->sbfocus(85, 50, m_h, m_v));
    EXPECT_FALSE(m_owner->sbfocus(10, 50, m_h, m_v));
    m_owner->setflag(false, 0x800000);
    EXPECT_FALSE(m_owner->sbfocus(85, 50, m_h, m_v));
}
