// Control layers: the layer kind each control's attributes give, and the
// dirty rectangles of the stack's window that changes of controls make.

#include "../stack_support.h"

#include "objects/bitmap_effects.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack_list.h"

using namespace stack_test;

namespace
{

// The pending region's rectangles, as "x,y,w,h" joined by spaces.
bool CollectRect(void *p_context, const TsGIntegerRectangle &p_rect)
{
    // The context is the string that Dirty() builds; a separator goes in only once it holds
    // something, so a single rectangle comes out as plain "20,30,50,20".
    auto *t_text = static_cast<std::string *>(p_context);
    *t_text += (t_text->empty() ? "" : " ") + std::to_string(p_rect.x) + "," + std::to_string(p_rect.y) + "," +
               std::to_string(p_rect.width) + "," + std::to_string(p_rect.height);
    // Going on after each rectangle is needed for a region made of several, as after a move.
    return true;
}

// Each test starts with an open 400 by 300 stack, the OK button at 20,30 sized 50 by 20, and
// nothing pending, so Dirty() shows only what the test itself changed.
class ControlLayersTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        Tsshowinvisibles = false;
        m_stack->setrect(TsRectangle{0, 0, 400, 300});
        m_stack->open();
        SetRect(m_ok, 20, 30, 50, 20);
        // Opening the stack and placing the button may leave dirty areas of their own; they are
        // dropped here, after both.
        m_stack->view_reset_updates();
    }
    void TearDown() override
    {
        // The setting is global, so it is put back for whatever test runs next.
        Tsshowinvisibles = false;
        StackFixture::TearDown();
    }

    void SetRect(TsControl *p_control, int16_t x, int16_t y, uint16_t w, uint16_t h)
    {
        p_control->setrect(TsRectangle{x, y, w, h});
    }
    // A stack with no pending region gives the same empty text as one whose region holds no
    // rectangles.
    std::string Dirty()
    {
        std::string t_text;
        if (m_stack->view_getdirty() != nullptr)
            TsGRegionIterate(m_stack->view_getdirty(), CollectRect, &t_text);
        return t_text;
    }
    // Computes without committing, so the stored mode and sprite flag are left alone. The hint and
    // ink do stay on the control, and leaving out p_ink sets the ink back to 3.
    TsLayerMode ModeOf(TsControl *p_control, TsLayerMode p_hint, uint8_t p_ink = 3)
    {
        p_control->setlayermode(p_hint);
        p_control->setink(p_ink);
        return p_control->layer_computeattrs(false);
    }
};

} // namespace

TEST_F(ControlLayersTest, InksAndHintsGiveTheLayerMode)
{
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeStatic, 3), kTsLayerModeStatic);
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeStatic, 29), kTsLayerModeStatic);
    // blendMultiply
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeStatic, 39), kTsLayerModeDynamic);
    // The default ink replaces the 39 of the check before, so the dynamic mode here comes from the
    // hint alone.
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeDynamic), kTsLayerModeDynamic);
    // Only a plain group scrolls; a button asking to is an ordinary sprite,
    // and asking to be a container makes it static.
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeScrolling), kTsLayerModeDynamic);
    EXPECT_EQ(ModeOf(m_ok, kTsLayerModeContainer), kTsLayerModeStatic);

    TsGroup *t_group = m_cardgroup;
    // The group is stripped first, so that each attribute added below is the only thing that can
    // change the answer.
    t_group->setflag(false, kTsObjectFlagShowBorder);
    t_group->setflag(false, kTsGroupFlagShowName);
    t_group->setflag(false, kTsObjectFlagOpaque);
    EXPECT_EQ(ModeOf(t_group, kTsLayerModeScrolling), kTsLayerModeScrolling);
    EXPECT_EQ(ModeOf(t_group, kTsLayerModeContainer), kTsLayerModeContainer);
    // A border, a name, a scrollbar or bitmap effects make it an ordinary sprite.
    for (uint32_t t_flag : {kTsObjectFlagShowBorder, kTsGroupFlagShowName, kTsGroupFlagHScrollbar})
    {
        t_group->setflag(true, t_flag);
        EXPECT_EQ(ModeOf(t_group, kTsLayerModeScrolling), kTsLayerModeDynamic) << t_flag;
        EXPECT_EQ(ModeOf(t_group, kTsLayerModeContainer), kTsLayerModeStatic) << t_flag;
        // Cleared again before the next turn, so the flags are tried one at a time and not piled
        // up.
        t_group->setflag(false, t_flag);
    }
    TsBitmapEffects t_glow = {};
    t_glow.flags = 1u << kTsBitmapEffectTypeInnerGlow;
    TsBitmapEffects *t_effects = nullptr;
    ASSERT_TRUE(TsBitmapEffectsCopy(&t_glow, t_effects));
    t_group->setbitmapeffects(t_effects);
    EXPECT_EQ(ModeOf(t_group, kTsLayerModeScrolling), kTsLayerModeDynamic);
    t_group->setbitmapeffects(nullptr);
    // An opaque group without border, name or scrollbars is opaque for the
    // cache, and so cannot be a container.
    t_group->setflag(true, kTsObjectFlagOpaque);
    EXPECT_EQ(ModeOf(t_group, kTsLayerModeContainer), kTsLayerModeStatic);

    // Committing stores the mode and the sprite flag; a second computation
    // answers what was stored.
    EXPECT_EQ(ModeOf(t_group, kTsLayerModeDynamic), kTsLayerModeDynamic);
    // ModeOf has only computed so far; this commits the result for the hint and ink it left on the
    // group, which the two checks below read back.
    t_group->layer_computeattrs(true);
    EXPECT_TRUE(t_group->layer_issprite());
    EXPECT_TRUE(t_group->layer_isopaque());
    // A border would cost the group its opacity in a fresh computation. The group still counts as
    // opaque after the next call, which shows that the stored attributes were used.
    t_group->setflag(true, kTsObjectFlagShowBorder);
    EXPECT_EQ(t_group->layer_computeattrs(true), kTsLayerModeDynamic);
    EXPECT_TRUE(t_group->layer_isopaque());
}

TEST_F(ControlLayersTest, RedrawingDirtiesTheEffectiveRectangle)
{
    ASSERT_EQ(m_ok->getopencount(), 1u);
    m_ok->layer_redrawall();
    EXPECT_EQ(Dirty(), "20,30,50,20");
    EXPECT_TRUE(m_stack->view_getneedredraw());
    EXPECT_TRUE(TsRedrawIsScreenDirty());

    // Moving dirties where it was and where it is.
    m_stack->view_reset_updates();
    m_ok->layer_setrect(TsRectangle{100, 30, 50, 20}, false);
    // The old area ends at x 70 and the new one begins at x 100, so the region keeps them as two
    // rectangles.
    EXPECT_EQ(Dirty(), "20,30,50,20 100,30,50,20");

    // Parts outside the window are dropped.
    m_stack->view_reset_updates();
    m_ok->layer_setrect(TsRectangle{390, 290, 50, 20}, false);
    // Drops what the move itself dirtied, so the check below sees the redraw alone.
    m_stack->view_reset_updates();
    m_ok->layer_redrawall();
    // The button spans 390 to 440 across and 290 to 310 down; the 400 by 300 window leaves 10 by
    // 10 of it.
    EXPECT_EQ(Dirty(), "390,290,10,10");
}

TEST_F(ControlLayersTest, AnInvisibleControlDirtiesNothingUnlessInvisiblesShow)
{
    m_ok->setflag(false, kTsObjectFlagVisible);
    m_ok->layer_redrawall();
    m_ok->layer_setrect(TsRectangle{100, 30, 50, 20}, false);
    EXPECT_EQ(Dirty(), "");
    // The rectangle is stored even though the move dirtied nothing.
    EXPECT_EQ(m_ok->getrect().x, 100);
    Tsshowinvisibles = true;
    m_ok->layer_redrawall();
    EXPECT_EQ(Dirty(), "100,30,50,20");
}

TEST_F(ControlLayersTest, ShowingAndHidingDirtyTheArea)
{
    // The area is passed in because the flag has already changed by the time of the call: a hidden
    // control dirties nothing through layer_redrawall, yet the place it left must be redrawn.
    TsRectangle t_area = m_ok->geteffectiverect();
    m_ok->setflag(false, kTsObjectFlagVisible);
    m_ok->layer_visibilitychanged(t_area);
    EXPECT_EQ(Dirty(), "20,30,50,20");
    m_stack->view_reset_updates();
    m_ok->setflag(true, kTsObjectFlagVisible);
    m_ok->layer_visibilitychanged(t_area);
    EXPECT_EQ(Dirty(), "20,30,50,20");
}

TEST_F(ControlLayersTest, AChildDirtiesWithinItsGroup)
{
    SetRect(m_cardgroup, 10, 10, 40, 40);
    SetRect(m_inner, 30, 30, 50, 50);
    m_inner->layer_redrawall();
    // The group covers 10 to 50 on both axes and the child 30 to 80, so only 30 to 50 is dirtied,
    // 20 by 20.
    EXPECT_EQ(Dirty(), "30,30,20,20");
}

TEST_F(ControlLayersTest, GrowingTheViewportDirtiesOnlyTheNewStrip)
{
    TsCard *t_card = m_stack->getcurcard();
    // Without the border only the added strip needs drawing; the last step turns it on to show the
    // other case.
    t_card->setflag(false, kTsObjectFlagShowBorder);
    t_card->resize(300, 200);
    m_stack->view_reset_updates();
    t_card->layer_setviewport(0, 0, 310, 200);
    // Going from 300 to 310 wide adds a strip 10 wide at x 300, over the full height of 200.
    EXPECT_EQ(Dirty(), "300,0,10,200");
    m_stack->view_reset_updates();
    t_card->layer_setviewport(0, 0, 310, 210);
    EXPECT_EQ(Dirty(), "0,200,310,10");
    // A card that shows its border dirties the whole of itself.
    m_stack->view_reset_updates();
    t_card->setflag(true, kTsObjectFlagShowBorder);
    t_card->layer_setviewport(0, 0, 320, 210);
    EXPECT_EQ(Dirty(), "0,0,320,210");
}

TEST_F(ControlLayersTest, NothingIsDirtiedForAClosedStack)
{
    m_stack->close();
    // Reset after closing, so that anything closing left pending cannot be taken for the effect of
    // dirtyrect.
    m_stack->view_reset_updates();
    m_stack->dirtyrect(TsRectangle{0, 0, 10, 10});
    EXPECT_EQ(Dirty(), "");
    EXPECT_FALSE(m_stack->view_getneedredraw());
}

TEST_F(ControlLayersTest, TheStacksTileCacheSettings)
{
    EXPECT_EQ(m_stack->view_getcompositortilesize(), 0u);
    m_stack->view_setcompositortilesize(64);
    // With no cache the size reads 0 and the 64 is not remembered: the cache made next starts at
    // 32.
    EXPECT_EQ(m_stack->view_getcompositortilesize(), 0u);
    m_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
    ASSERT_TRUE(m_stack->view_getacceleratedrendering());
    EXPECT_EQ(m_stack->view_getcompositorcachelimit(), 4u * 1024 * 1024);
    EXPECT_EQ(m_stack->view_getcompositortilesize(), 32u);
    // Making a cache redraws everything.
    EXPECT_EQ(Dirty(), "0,0,400,300");
    m_stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    EXPECT_FALSE(m_stack->view_getacceleratedrendering());

    m_stack->view_setacceleratedrendering(true);
    EXPECT_EQ(m_stack->view_getcompositorcachelimit(), 32u * 1024 * 1024);
    // Making the cache dirtied the whole window; that is cleared so the repeated request can be
    // seen to add nothing.
    m_stack->view_reset_updates();
    // Asked again, nothing changes and nothing is dirtied.
    m_stack->view_setacceleratedrendering(true);
    EXPECT_EQ(Dirty(), "");
    m_stack->view_setacceleratedrendering(false);
    EXPECT_EQ(Dirty(), "0,0,400,300");

    for (uint32_t t_size : {16u, 32u, 64u, 128u, 256u})
        EXPECT_TRUE(TsStack::view_isvalidcompositortilesize(t_size)) << t_size;
    // Valid sizes are powers of two from 16 to 256: 48 lies in the range but is no power of two, 8
    // and 512 lie outside it.
    for (uint32_t t_size : {0u, 8u, 48u, 512u})
        EXPECT_FALSE(TsStack::view_isvalidcompositortilesize(t_size)) << t_size;
}

TEST_F(ControlLayersTest, AnUpdateAppliesEveryOpenStacksChanges)
{
    // The open stacks' list, as the dispatcher keeps it.
    bool t_own_list = Tsstacks == nullptr;
    // A list that already exists is used as it is; one made here is deleted at the end.
    if (t_own_list)
        Tsstacks = new TsStacklist;
    ASSERT_TRUE(Tsstacks->contains(m_stack) || Tsstacks->add(m_stack));
    m_ok->layer_redrawall();
    ASSERT_TRUE(m_stack->view_getneedredraw());
    TsRedrawLockScreen();
    TsRedrawDoUpdateScreen();
    // Held while locked.
    EXPECT_TRUE(m_stack->view_getneedredraw());
    TsRedrawUnlockScreen();
    // The change held back by the lock is still wanted after unlocking, so the next update applies
    // it.
    ASSERT_TRUE(Tsredrawupdatescreenneeded);
    TsRedrawDoUpdateScreen();
    EXPECT_FALSE(m_stack->view_getneedredraw());
    EXPECT_FALSE(TsRedrawIsScreenDirty());
    EXPECT_FALSE(Tsredrawupdatescreenneeded);

    // Dirtying the screen dirties the whole view of every open stack.
    m_stack->view_reset_updates();
    TsRedrawDirtyScreen();
    EXPECT_EQ(Dirty(), "0,0,400,300");
    EXPECT_TRUE(Tsredrawupdatescreenneeded);
    // Taken out before the fixture tears the stack down, so a list that outlives this test does
    // not keep it.
    Tsstacks->remove(m_stack);
    if (t_own_list)
    {
        delete Tsstacks;
        Tsstacks = nullptr;
    }
    // TsRedrawDirtyScreen left an update pending in global state, which would otherwise carry over
    // into later tests.
    TsRedrawResetState();
}
