// Input through the whole engine on the desktop screen over the headless
// backend: a stack opened in a window hears a click and typed keys as its
// script's messages, and the click and modifier functions answer from
// those events.

#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char *const kKeysScript = R"(script "Keys"
global gLog
on mouseDown b
  put "mouseDown" && b && the clickLoc & return after gLog
end mouseDown
on mouseUp b
  put "mouseUp" && b && the clickLoc && the mouseStack & return after gLog
end mouseUp
on keyDown k
  put "keyDown" && k && the shiftKey & return after gLog
end keyDown
on returnKey
  put "returnKey" & return after gLog
end returnKey
)";

} // namespace

class InputEngineTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kKeysScript, "input_engine_test"); }
};

TEST_F(InputEngineTest, AClickAndTypedKeysReachTheStackInItsWindow)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Drain();

    TsPlatformHeadlessInjectMouseMove(TsPoint{150, 170});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    TsPlatformHeadlessInjectKey('a', 'a', true, nullptr);
    TsPlatformHeadlessInjectKey('a', 'a', false, nullptr);
    TsPlatformHeadlessInjectKey(0xff0d, 0xff0d, true, nullptr);
    TsPlatformHeadlessInjectKey(0xff0d, 0xff0d, false, nullptr);
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierShift);
    TsPlatformHeadlessInjectKey('B', 'B', true, nullptr);
    TsPlatformHeadlessInjectKey('B', 'B', false, nullptr);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "mouseDown 1 50,50\n"
                              "mouseUp 1 50,50 Keys\n"
                              "keyDown a up\n"
                              "returnKey\n"
                              "keyDown B down\n");
    EXPECT_EQ(Tsclickstackptr, t_stack);
}
