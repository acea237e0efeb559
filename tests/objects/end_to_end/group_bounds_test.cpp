// A group's bounds and scrolling: the bounds of its children with margins,
// a rectangle that follows them or stays locked, scroll offsets clamped to
// the scroll range, and the moves and resizes of the group itself.

#include "../stack_support.h"

using namespace stack_test;

namespace
{

// Checks a group's rectangle, its minimum rectangle and its scroll position against the places of
// its children, all written as "x,y,width,height" text for a single comparison. The starting point
// is a card group with two visible buttons and a margin of 4, whose bounds come to 6,6,68,58.
// Bounds are refreshed by an explicit computeminrect, so tests change children first, compute next
// and lock or scroll last. Scrolling moves the children's own rectangles, which is why the tests
// read a child's position as well as the offset.
std::string RectText(const TsRectangle &p_rect)
{
    return std::to_string(p_rect.x) + "," + std::to_string(p_rect.y) + "," + std::to_string(p_rect.width) + "," +
           std::to_string(p_rect.height);
}

class GroupBoundsTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_stack->setrect(TsRectangle{0, 0, 400, 300});
        m_group = m_cardgroup;
        // Border, name, scrollbars and lock are turned off so that only children and margins shape
        // the bounds; a test turns back on what it needs.
        for (uint32_t t_flag : {kTsObjectFlagShowBorder, kTsGroupFlagShowName, kTsGroupFlagHScrollbar,
                                kTsGroupFlagVScrollbar, kTsObjectFlagLockLocation})
            m_group->setflag(false, t_flag);
        m_inner->setrect(TsRectangle{10, 10, 20, 20});
        m_second = Make<TsOpaqueButton>("second");
        m_second->setrect(TsRectangle{50, 40, 20, 20});
        m_group->appendcontrol(m_second);
    }

    TsGroup *m_group = nullptr;
    TsControl *m_second = nullptr;
};

} // namespace

TEST_F(GroupBoundsTest, AGroupFollowsItsVisibleChildrenWithMargins)
{
    TsControl *t_hidden = Make<TsOpaqueButton>("hidden");
    t_hidden->setrect(TsRectangle{300, 200, 10, 10});
    t_hidden->setflag(false, kTsObjectFlagVisible);
    m_group->appendcontrol(t_hidden);
    m_group->computeminrect(false);
    // The visible buttons cover x 10 to 70 and y 10 to 60. A margin of 4 on each side gives 6, 6,
    // 68, 58; the hidden button at 300, 200 adds nothing.
    EXPECT_EQ(RectText(m_group->getminrect()), "6,6,68,58");
    EXPECT_EQ(RectText(m_group->getrect()), "6,6,68,58");
    EXPECT_EQ(RectText(m_group->getgrect()), "6,6,68,58");
}

TEST_F(GroupBoundsTest, AGroupWithoutVisibleChildrenKeepsItsCorner)
{
    m_inner->setflag(false, kTsObjectFlagVisible);
    m_second->setflag(false, kTsObjectFlagVisible);
    // The qualified call goes past the group's own setrect and changes just the stored rectangle,
    // without moving children.
    m_group->TsObject::setrect(TsRectangle{30, 40, 100, 100});
    m_group->computeminrect(false);
    // With nothing to enclose, only the margins remain: 4 + 4 = 8 each way, at the old corner.
    EXPECT_EQ(RectText(m_group->getrect()), "30,40,8,8");
}

TEST_F(GroupBoundsTest, ALockedGroupKeepsItsRectangle)
{
    m_group->computeminrect(false);
    m_group->setflag(true, kTsObjectFlagLockLocation);
    TsControl *t_far = Make<TsOpaqueButton>("far");
    t_far->setrect(TsRectangle{150, 40, 20, 20});
    m_group->appendcontrol(t_far);
    m_group->computeminrect(false);
    // The far button ends at 170, so the minimum width becomes 160 + 8 = 168, while the locked
    // rectangle keeps 68.
    EXPECT_EQ(RectText(m_group->getminrect()), "6,6,168,58");
    EXPECT_EQ(RectText(m_group->getrect()), "6,6,68,58");
}

TEST_F(GroupBoundsTest, ScrollingStaysWithinTheRange)
{
    m_stack->open();
    m_group->computeminrect(false);
    m_group->setflag(true, kTsObjectFlagLockLocation);
    // Opening the stack may already have left entries, and the next check needs an empty trace.
    Trace().clear();
    // Nothing to scroll: the children fit.
    EXPECT_TRUE(m_group->hscroll(-100, false));
    EXPECT_TRUE(m_group->hscroll(50, false));
    EXPECT_EQ(m_inner->getrect().x, 10);
    EXPECT_EQ(m_group->gethscrollpos(), 0);
    EXPECT_EQ(TraceText(), "");

    // Unbounded without a scrollbar, it goes where it is told.
    m_group->setflag(true, kTsGroupFlagUnboundedHScroll);
    // An offset of -100 moves the children right: the button from 10 to 110 and the minimum
    // rectangle from 6 to 106.
    m_group->hscroll(-100, false);
    EXPECT_EQ(m_inner->getrect().x, 110);
    EXPECT_EQ(m_group->gethscrollpos(), -100);
    EXPECT_EQ(m_group->getminrect().x, 106);
    EXPECT_EQ(TraceText(), "top:scrollbarDrag");

    // A narrower group over wider children scrolls up to the difference.
    m_group->setflag(false, kTsGroupFlagUnboundedHScroll);
    // Brings the offset back to 0 before the group is made narrower.
    m_group->hscroll(100, false);
    m_group->TsObject::setrect(TsRectangle{6, 6, 40, 58});
    m_group->hscroll(1000, false);
    // The children need 68 and the group shows 40, so a request for 1000 stops at 28.
    EXPECT_EQ(m_group->gethscrollpos(), 68 - 40);
    EXPECT_EQ(m_inner->getrect().x, 10 - 28);
}

TEST_F(GroupBoundsTest, MovingAScrolledGroupMovesItsChildren)
{
    m_group->computeminrect(false);
    m_group->setflag(true, kTsObjectFlagLockLocation);
    m_group->setflag(true, kTsGroupFlagHScrollbar);
    m_group->TsObject::setrect(TsRectangle{6, 6, 40, 78});
    m_group->hscroll(10, false);
    ASSERT_EQ(m_group->gethscrollpos(), 10);
    m_group->setrect(TsRectangle{106, 26, 40, 78});
    EXPECT_EQ(m_group->gethscrollpos(), 10);
    // Scrolling by 10 had put the button at 0, 10; moving the group by 100 and 20 takes it to 100,
    // 30.
    EXPECT_EQ(RectText(m_inner->getrect()), "100,30,20,20");

    // Dragging the left edge 10 pixels right keeps the children in place.
    m_group->setstate(true, kTsControlStateSizeLeft);
    m_group->setrect(TsRectangle{116, 26, 30, 78});
    m_group->setstate(false, kTsControlStateSizeLeft);
    EXPECT_EQ(RectText(m_inner->getrect()), "100,30,20,20");
    EXPECT_EQ(m_group->gethscrollpos(), 20);
}

TEST_F(GroupBoundsTest, AResizeInsideResizeControlSendsNoSecondOne)
{
    // The handler resizes the group while its own resize message is running. A second message from
    // that would run the handler again and note "resized" twice; the new width of 300 must still
    // take effect.
    SetScriptText(m_group, "on resizeControl\nnote \"resized\"\nset the width of me to 300\nend resizeControl\n");
    m_stack->open();
    Trace().clear();
    m_group->setflag(true, kTsObjectFlagLockLocation);
    m_group->setrect(TsRectangle{0, 0, 100, 100});
    EXPECT_EQ(TraceText(), "resized");
    EXPECT_EQ(m_group->getrect().width, 300);
}
