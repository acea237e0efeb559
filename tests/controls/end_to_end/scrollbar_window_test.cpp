// A scrollbar on the card of a stack in its window, driven by the pointer
// through the headless backend: a click on the increment arrow steps the
// value once, a drag of the thumb follows the pointer, and a release ends
// the press; the stack's script hears each message in order.

#include "objects/object_globals.h"
#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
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
// The scrollbar is 200 x 20 at (10, 10) of the card with a border of 2,
// over 0..100 with a thumb of 10 and steps of 1 and 10.
const char *const kScript = R"(script "Bars"
global gLog
on openStack
  create scrollbar "sb"
  set the rect of scrollbar "sb" to "10,10,210,30"
  set the endValue of scrollbar "sb" to 100
  set the thumbSize of scrollbar "sb" to 10
  set the pageInc of scrollbar "sb" to 10
  set the lineInc of scrollbar "sb" to 1
  put empty into gLog
end openStack
on mouseDown b
  put "mouseDown" && b & return after gLog
end mouseDown
on mouseUp b
  put "mouseUp" && b & return after gLog
end mouseUp
on scrollbarLineInc v
  put "scrollbarLineInc" && v & return after gLog
end scrollbarLineInc
on scrollbarDrag v
  put "scrollbarDrag" && v & return after gLog
end scrollbarDrag
)";

std::string Global(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr)
        return "";
    TsValueRef t_value = t_variable->getvalueref();
    if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<not text>";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(static_cast<TsStringRef>(t_value), t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}
} // namespace

class ScrollbarWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        m_path = "/tmp/scrollbar_window_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kScript;
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    TsStack *Load()
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(m_path.data()), uindex_t(m_path.size()),
                                            kTsStringEncodingUTF8, false, t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack != nullptr)
            t_stack->setflag(true, kTsObjectFlagVisible);
        return t_stack;
    }

    static void Drain()
    {
        for (int i = 0; i < 200 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    std::string m_path;
};

TEST_F(ScrollbarWindowTest, ClicksAndDragsReachTheScriptInOrder)
{
    Tslook = 2;
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    Drain();
    ASSERT_EQ(Global("gLog"), "");

    // The increment arrow: card (205, 20).
    TsPlatformHeadlessInjectMouseMove(TsPoint{305, 140});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    // Inside the border of 2 the bar is (12, 12, 196, 16): arrows of 16,
    // a track of 196 + 1 - 32 = 165 from 28, the thumb of v at 28 +
    // (int)(v x 1.65), 16 long. Its centre runs from 36 (the value 0) over
    // 148 pixels (the value 90). Pressed at card 35 on the thumb of 1 and
    // moved 32 pixels on, the centre goes from 37 to 69: the value is
    // 90 x (69 - 36) / 148 = 20.07, shown as 20.
    TsPlatformHeadlessInjectMouseMove(TsPoint{135, 140});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseMove(TsPoint{167, 140});
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(Global("gLog"), "mouseDown 1\n"
                              "scrollbarLineInc 1\n"
                              "mouseUp 1\n"
                              "mouseDown 1\n"
                              "scrollbarDrag 20\n"
                              "mouseUp 1\n");
}
