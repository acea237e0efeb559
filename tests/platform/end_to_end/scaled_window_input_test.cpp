// Clicks in the window of a stack drawn scaled reach the stack at the point
// of the card under the pointer: through the scale factor, and through the
// fit of a full-screen mode with its bands; the stack's screen is the
// display its window is on.

#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/screen_dc.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// The script logs where each click lands on the card, and the test compares that log with points
// worked out by hand. The fixture starts the engine on the headless backend, writes the script to
// a temporary file and loads it as a visible 60 by 40 stack. Clicks are injected in screen
// coordinates and dispatched by Drain, so the handler has run before Log reads gLog.
const char *const kClickScript = R"(script "Clicks"
global gLog
on mouseDown
  put the clickLoc & return after gLog
end mouseDown
)";

// Gives "" for a global that is missing, unset or not a string. The type check must come before
// the cast to TsStringRef.
std::string Log()
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring("gLog");
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr ||
        TsValueGetTypeCode(t_variable->getvalueref()) != kTsValueTypeCodeString)
        return "";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_variable->getvalueref()), t_utf8, t_count))
        return "";
    std::string t_text(t_utf8, t_count);
    // The text is already copied into t_text, so the converted buffer can be freed here.
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

class ScaledWindowInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        // The backend, this display and both hooks are in place before X_init starts the engine.
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        m_path = "/tmp/scaled_window_input_test_" + std::to_string(getpid()) + ".ts";
        // The unnamed stream closes at the end of this statement, so the script is wholly on disk
        // before Open loads it.
        std::ofstream(m_path) << kClickScript;
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        // The engine closes while its hooks and backend are still set; they are cleared only
        // afterwards.
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // Returns null when the file gives no stack. The EXPECT checks don't stop the test, so the
    // caller must check the result.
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

    static void Drain()
    {
        // The limit of 200 turns ends the loop even if events keep coming.
        for (int i = 0; i < 200 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    static void Click(int16_t x, int16_t y)
    {
        // The button events carry no position, so the pointer has to be moved first.
        TsPlatformHeadlessInjectMouseMove(TsPoint{x, y});
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }

    std::string m_path;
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
    // Offsets are added to the content rectangle as it stands after the change, so the click
    // doesn't depend on where the window sits.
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
    // The expected card points hold only for a content area of exactly this size.
    ASSERT_EQ(t_content.width, 1024);
    ASSERT_EQ(t_content.height, 768);
    Click(int16_t(t_content.x + 520), int16_t(t_content.y + 60));
    Click(int16_t(t_content.x + 10), int16_t(t_content.y + 700));
    // The log is never cleared, so the scaled click still leads it. Fractions are dropped: 30.5
    // gives 30 and 0.59 gives 0.
    EXPECT_EQ(Log(), "25,15\n30,1\n0,38\n");
    // On the one display there is.
    int32_t t_screen = 0;
    t_stack->GetScreen(t_ctxt, t_screen);
    EXPECT_EQ(t_screen, 1);
    t_stack->SetFullscreen(t_ctxt, false);
    t_stack->close();
}
