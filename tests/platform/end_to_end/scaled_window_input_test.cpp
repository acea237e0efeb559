// Clicks in the window of a stack drawn scaled reach the stack at the point
// of the card under the pointer: through the scale factor, and through the
// fit of a full-screen mode with its bands; the stack's screen is the
// display its window is on.

#include "script/exec_context.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const char *const kClickScript = R"(script "Clicks"
global gLog
on mouseDown
  put the clickLoc & return after gLog
end mouseDown
)";

std::string Log()
{
    return ts_test::GlobalText("gLog");
}

class ScaledWindowInputTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kClickScript, "scaled_window_input_test"); }

    TsStack *Open()
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithCString(m_path.c_str(), t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack == nullptr)
            return nullptr;
        t_stack->setflag(true, kTsObjectFlagVisible);
        t_stack->setrectangle(TsRectangle{100, 100, 60, 40});
        t_stack->open();
        Drain();
        return t_stack;
    }

    static void Click(int16_t x, int16_t y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{x, y});
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }

};

} // namespace

TEST_F(ScaledWindowInputTest, ClicksReachTheCardPointUnderThePointerScaledAndFitted)
{
    TsStack *t_stack = Open();
    ASSERT_NE(t_stack, nullptr);
    TsExecContext t_ctxt;

    // Twice the size: window (50, 30) is card (25, 15).
    t_stack->SetScaleFactor(t_ctxt, 2.0);
    Drain();
    TsRectangle t_content;
    TsPlatformGetWindowContentRect(t_stack->getwindow(), t_content);
    Click(int16_t(t_content.x + 50), int16_t(t_content.y + 30));
    EXPECT_EQ(Log(), "25,15\n");
    t_stack->SetScaleFactor(t_ctxt, 1.0);

    // Letterbox on the 1024 x 768 display: the scale is 1024 / 60 and the
    // card sits between bands of (768 - 40 × 1024 / 60) / 2 = 42.67 above
    // and below. Screen (520, 60) is card (520 / 17.07, (60 - 42.67) / 17.07)
    // = (30.5, 1.02); (10, 700) is (0.59, 38.5).
    t_stack->SetFullscreenMode(t_ctxt, 3);
    t_stack->SetFullscreen(t_ctxt, true);
    Drain();
    TsPlatformGetWindowContentRect(t_stack->getwindow(), t_content);
    ASSERT_EQ(t_content.width, 1024);
    ASSERT_EQ(t_content.height, 768);
    Click(int16_t(t_content.x + 520), int16_t(t_content.y + 60));
    Click(int16_t(t_content.x + 10), int16_t(t_content.y + 700));
    EXPECT_EQ(Log(), "25,15\n30,1\n0,38\n");
    // On the one display there is.
    int32_t t_screen = 0;
    t_stack->GetScreen(t_ctxt, t_screen);
    EXPECT_EQ(t_screen, 1);
    t_stack->SetFullscreen(t_ctxt, false);
    t_stack->close();
}
