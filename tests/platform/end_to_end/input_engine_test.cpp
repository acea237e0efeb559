// Input through the whole engine on the desktop screen over the headless
// backend: a stack opened in a window hears a click and typed keys as its
// script's messages, and the click and modifier functions answer from
// those events.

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

class InputEngineTest : public ::testing::Test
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
        m_path = "/tmp/input_engine_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kKeysScript;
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
    EXPECT_EQ(Global("gLog"), "mouseDown 1 50,50\n"
                              "mouseUp 1 50,50 Keys\n"
                              "keyDown a up\n"
                              "returnKey\n"
                              "keyDown B down\n");
    EXPECT_EQ(Tsclickstackptr, t_stack);
}
