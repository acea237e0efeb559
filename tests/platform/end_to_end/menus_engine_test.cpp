// Menus through the whole engine on the desktop screen over the headless
// backend: a stack whose script builds a menu bar group and names it as
// its menubar shows that bar once its window has the focus; picks from the
// bar and from an option menu's pop-up reach the scripts as menuPick.

#include "objects/object_globals.h"
#include "objects/stack.h"
#include "platform/headless/headless.h"
#include "platform/menus.h"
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
const char *const kMenusScript = R"(script "Menus"
global gLog
on openStack
  create group "bar"
  create button "File" in group "bar"
  set the style of button "File" to "menu"
  set the menuMode of button "File" to "pulldown"
  set the text of button "File" to "New" & return & "Open/O" & return & "Recent" & return & tab & "One/|first"
  create button "Edit" in group "bar"
  set the style of button "Edit" to "menu"
  set the menuMode of button "Edit" to "pulldown"
  set the text of button "Edit" to "Undo" & return & "Cut"
  set the menubar of this stack to "bar"
  create button "Colors"
  set the style of button "Colors" to "menu"
  set the menuMode of button "Colors" to "option"
  set the rect of button "Colors" to 10,100,110,124
  set the text of button "Colors" to "Red" & return & "Green" & return & "Blue"
end openStack
on mouseDown b
  put the short name of the target && "down" && b & return after gLog
end mouseDown
on mouseUp b
  put the short name of the target && "up" && b & return after gLog
end mouseUp
on menuPick p
  put the short name of the target && "pick" && p && the menuHistory of the target & return after gLog
end menuPick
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

class MenusEngineTest : public ::testing::Test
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
        m_path = "/tmp/menus_engine_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kMenusScript;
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


TEST_F(MenusEngineTest, TheFocusedStacksMenuBarIsShownAndItsPicksReachTheScripts)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsPlatformHeadlessInjectFocus(t_stack->getwindow());
    Drain();

    TsPlatformMenuRef t_bar = nullptr;
    TsPlatformGetMenubar(t_bar);
    ASSERT_NE(t_bar, nullptr);
    uindex_t t_count = 0;
    TsPlatformCountMenuItems(t_bar, t_count);
    EXPECT_EQ(t_count, 2u);

    // Recent's One, tagged first: the group hears the menu open, then File
    // gets the path of tags with Recent's place as its history.
    const uindex_t t_path[] = {0, 2, 0};
    EXPECT_TRUE(TsPlatformHeadlessChooseMenubarItem(t_path, 3));
    Drain();
    EXPECT_EQ(Global("gLog"), "bar down 1\nFile pick Recent|first 3\n");

    // The option menu's pop-up, opened by a click: the pick and its line.
    ASSERT_TRUE(Global("gLog").size() > 0);
    const uindex_t t_choice[] = {2};
    ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_choice, 1));
    TsPlatformHeadlessInjectMouseMove(TsPoint{150, 230});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(Global("gLog"), "bar down 1\nFile pick Recent|first 3\nColors down 1\nColors pick Blue 3\n");
}
