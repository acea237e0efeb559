// The view between a stack and its window: the content scale, the fit of
// each full-screen mode into its display, the visible part of the stack
// and points converted between window and stack.

#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_window.h"
#include "script/exec_context.h"
#include "support.h"

#include <gtest/gtest.h>

namespace
{
bool Display(const TsRectangle &, TsRectangle &r_rect)
{
    r_rect = TsRectangle{0, 0, 1024, 768};
    return true;
}

class StackViewTest : public objects_test::ObjectsTest
{
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        m_hooks = Tsstackwindowhooks;
        Tsstackwindowhooks = TsStackWindowHooks{};
        Tsstackwindowhooks.getfullscreenrect = Display;
        m_stack = new TsStack;
    }
    void TearDown() override
    {
        m_stack->destroy();
        Tsstackwindowhooks = m_hooks;
        ObjectsTest::TearDown();
    }
    // The stack full-screen in [p_mode] at [p_width] x [p_height].
    void FullScreen(int32_t p_mode, uint16_t p_width, uint16_t p_height)
    {
        m_stack->setrectangle(TsRectangle{100, 100, p_width, p_height});
        m_stack->SetFullscreen(m_ctxt, true);
        m_stack->SetFullscreenMode(m_ctxt, p_mode);
    }
    static std::string Text(const TsGAffineTransform &t)
    {
        char t_text[128];
        snprintf(t_text, sizeof(t_text), "%g %g %g %g %g %g", t.a, t.b, t.c, t.d, t.tx, t.ty);
        return t_text;
    }
    static std::string Text(const TsRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
               std::to_string(r.height);
    }

    TsStackWindowHooks m_hooks = {};
    TsStack *m_stack = nullptr;
    TsExecContext m_ctxt;
};
} // namespace

TEST_F(StackViewTest, ContentScaleOutsideFullScreen)
{
    m_stack->setrectangle(TsRectangle{100, 100, 300, 200});
    EXPECT_EQ(Text(m_stack->view_gettransform()), "1 0 0 1 0 0");
    m_stack->SetScaleFactor(m_ctxt, 2.0);
    EXPECT_EQ(Text(m_stack->getviewrect()), "200,200,600,400");
    EXPECT_EQ(Text(m_stack->view_gettransform()), "2 0 0 2 0 0");
    EXPECT_EQ(Text(m_stack->view_getvisiblerect()), "0,0,300,200");
    TsPoint t_point = m_stack->windowtostackloc(TsPoint{301, 3});
    EXPECT_EQ(t_point.x, 150);
    EXPECT_EQ(t_point.y, 1);
    t_point = m_stack->stacktowindowloc(TsPoint{150, 1});
    EXPECT_EQ(t_point.x, 300);
    EXPECT_EQ(t_point.y, 2);
    // The device transform draws card pixels at the window's scale.
    EXPECT_EQ(Text(m_stack->getdevicetransform()), "2 0 0 2 0 0");
}

TEST_F(StackViewTest, FullScreenModes)
{
    struct Case
    {
        int32_t mode;
        uint16_t width, height;
        const char *transform, *visible;
    } t_cases[] = {
        // letterbox and showAll: the smaller factor, centred.
        {3, 400, 300, "2.56 0 0 2.56 0 0", "0,0,400,300"},
        {6, 400, 300, "2.56 0 0 2.56 0 0", "0,0,400,300"},
        // A wider stack: bands above and below, cut from the visible part
        // in letterbox only.
        {3, 400, 200, "2.56 0 0 2.56 0 128", "0,0,400,200"},
        {6, 400, 200, "2.56 0 0 2.56 0 128", "0,-50,400,300"},
        // noBorder: the larger factor, cropping left and right: 200 -+
        // 512 / 3.84 is 66.67 to 333.33, whole pixels 66 to 334.
        {4, 400, 200, "3.84 0 0 3.84 -256 0", "66,0,268,200"},
        // exactFit: each axis on its own.
        {2, 400, 200, "2.56 0 0 3.84 0 0", "0,0,400,200"},
        // noScale: centred on whole pixels.
        {5, 400, 300, "1 0 0 1 312 234", "0,0,400,300"},
        {5, 401, 301, "1 0 0 1 311 233", "0,0,401,301"},
        // No mode: the stack at the display's top-left, unscaled.
        {1, 400, 300, "1 0 0 1 0 0", "0,0,1024,768"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.mode) + " " + std::to_string(t_case.width) + "x" +
                     std::to_string(t_case.height));
        FullScreen(t_case.mode, t_case.width, t_case.height);
        EXPECT_EQ(Text(m_stack->getviewrect()), "0,0,1024,768");
        EXPECT_EQ(Text(m_stack->view_gettransform()), t_case.transform);
        EXPECT_EQ(Text(m_stack->view_getvisiblerect()), t_case.visible);
    }
    // Out of full-screen the mode is kept and not applied.
    m_stack->SetFullscreen(m_ctxt, false);
    EXPECT_EQ(Text(m_stack->view_gettransform()), "1 0 0 1 0 0");
}

TEST_F(StackViewTest, FullScreenAfterTheContentScale)
{
    // The content scale applies first; the fit then takes the scaled size.
    m_stack->SetScaleFactor(m_ctxt, 2.0);
    FullScreen(5, 200, 100);
    EXPECT_EQ(Text(m_stack->view_gettransform()), "2 0 0 2 312 284");
    FullScreen(2, 200, 100);
    EXPECT_EQ(Text(m_stack->view_gettransform()), "5.12 0 0 7.68 0 0");
}

TEST_F(StackViewTest, AStackOfNoSizeIsLeftUnscaled)
{
    for (int32_t t_mode : {2, 3, 4, 6})
    {
        SCOPED_TRACE(t_mode);
        EXPECT_EQ(Text(TsStack::view_computestacktransform(uint32_t(t_mode), TsGIntegerRectangle{0, 0, 0, 100},
                                                           TsRectangle{0, 0, 1024, 768})),
                  "1 0 0 1 0 0");
    }
}

TEST_F(StackViewTest, ACopyKeepsTheLevelItsWindowShowsInOpacityUnits)
{
    // The level last given to the window is kept as 100 - blendLevel, as a
    // new stack (100, no blend) and the blend setter keep it.
    m_stack->SetBlendLevel(m_ctxt, 30);
    m_stack->SetBlendLevel(m_ctxt, 30);
    EXPECT_EQ(m_stack->getoldblendlevel(), 70);
    TsStack *t_copy = new TsStack(*m_stack);
    EXPECT_EQ(t_copy->getoldblendlevel(), 70);
    EXPECT_EQ(t_copy->getopacity(), 70);
    t_copy->destroy();

    TsStack *t_fresh = new TsStack;
    EXPECT_EQ(t_fresh->getoldblendlevel(), 100);
    t_fresh->destroy();
}
