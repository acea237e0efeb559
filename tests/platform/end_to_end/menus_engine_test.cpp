// Menus through the whole engine on the desktop screen over the headless
// backend: a stack whose script builds a menu bar group and names it as
// its menubar shows that bar once its window has the focus; picks from the
// bar and from an option menu's pop-up (the platform's, under the native
// theme) reach the scripts as menuPick.

#include "platform/menus.h"
#include "tests/support/desktop_engine.h"
#include "tests/support/native_theme.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace

class MenusEngineTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override { StartEngine(kMenusScript, "menus_engine_test"); }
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
    EXPECT_EQ(ts_test::GlobalText("gLog"), "bar down 1\nFile pick Recent|first 3\n");

    // The option menu's pop-up, opened by a click: the pick and its line.
    ts_test::NativeTheme t_theme;
    ASSERT_TRUE(ts_test::GlobalText("gLog").size() > 0);
    const uindex_t t_choice[] = {2};
    ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_choice, 1));
    TsPlatformHeadlessInjectMouseMove(TsPoint{150, 230});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "bar down 1\nFile pick Recent|first 3\nColors down 1\nColors pick Blue 3\n");
}
