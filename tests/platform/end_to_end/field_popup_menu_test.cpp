// A pop-up menu opened by a field's script through the whole engine on the
// desktop screen over the headless backend: a secondary click on a field
// whose mouseDown handler pops up a menu button's menu shows the menu at
// the pointer, and the pick reaches the button as "menuPick"; with "at" a
// point the menu shows there; a button is popped up only by popup, and
// the other modes refuse it. The menu is the platform's, as under the
// native theme.

#include "platform/menus.h"
#include "tests/support/desktop_engine.h"
#include "tests/support/native_theme.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char *const kPopupScript = R"(script "Popup"
global gLog
on openStack
  if there is a field "f" then exit openStack
  create button "P"
  set the style of button "P" to "menu"
  set the menuMode of button "P" to "pulldown"
  set the text of button "P" to "Cut" & return & "Copy" & return & "Paste"
  set the visible of button "P" to false
  set the script of button "P" to "global gLog" & return & "on menuPick p" & return & "put the short name of me && " & quote & "pick" & quote & " && p & return after gLog" & return & "end menuPick"
  create field "f"
  set the rect of field "f" to 10,10,300,200
  set the script of field "f" to "global gLog" & return & "on mouseDown b" & return & "put " & quote & "down" & quote & " && b & return after gLog" & return & "if b is 3 then popup button " & quote & "P" & quote & return & "end mouseDown"
end openStack
on popAt
  popup button "P" at 40,50
end popAt
on tryModal
  try
    modal button "P"
    put "no error" & return after gLog
  catch tError
    put "modal:" && (item 1 of line 1 of tError) & return after gLog
  end try
end tryModal
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;
} // namespace

class FieldPopupMenuTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kPopupScript, "field_popup_menu_test", TsRectangle{kLeft, kTop, 400, 300}, true);
        ASSERT_NE(m_stack, nullptr);
        TsPlatformHeadlessClearMenuChoices();
    }

    // A click of [p_button] (0 primary, 2 secondary) at card
    // point (x, y) with the pop-up answered by item [p_item].
    std::string ClickWithChoice(uint32_t p_button, int p_x, int p_y, uindex_t p_item)
    {
        EXPECT_TRUE(TsPlatformHeadlessQueueMenuChoice(&p_item, 1));
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + p_x), int16_t(kTop + p_y)});
        TsPlatformHeadlessInjectMouseButton(p_button, true);
        TsPlatformHeadlessInjectMouseButton(p_button, false);
        Drain();
        return ts_test::GlobalText("gLog");
    }

    TsStack *m_stack = nullptr;
};

TEST_F(FieldPopupMenuTest, ASecondaryClickPopsUpTheMenuAtThePointerAndThePickReachesTheButton)
{
    ts_test::NativeTheme t_theme;
    EXPECT_EQ(ClickWithChoice(2, 60, 70, 1), "down 3\nP pick Copy\n");
    TsPoint t_point;
    uindex_t t_item = 0, t_count = 0;
    ASSERT_TRUE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
    EXPECT_EQ(t_count, 3u);
    // At the pointer, one pixel right of and below it.
    EXPECT_EQ(t_point.x, kLeft + 60 + 1);
    EXPECT_EQ(t_point.y, kTop + 70 + 1);
}

TEST_F(FieldPopupMenuTest, WithAtThePointTheMenuShowsThere)
{
    ts_test::NativeTheme t_theme;
    TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + 150), int16_t(kTop + 90)});
    Drain();
    const uindex_t t_choice[] = {2};
    ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_choice, 1));
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("popAt", t_name.Out()));
    m_stack->message(t_name);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "P pick Paste\n");
    TsPoint t_point;
    uindex_t t_item = 0, t_count = 0;
    ASSERT_TRUE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
    EXPECT_EQ(t_point.x, kLeft + 40 + 1);
    EXPECT_EQ(t_point.y, kTop + 50 + 1);
}

TEST_F(FieldPopupMenuTest, OnlyPopupTakesAButton)
{
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("tryModal", t_name.Out()));
    m_stack->message(t_name);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "modal: 583\n");
}
