// A menu named by a button's menuName through the whole engine on the
// desktop screen over the headless backend: the named stack's buttons are
// the pop-up's items, and a pick reaches the item as "mouseUp" and the
// button as "menuPick" with the item's label and its place as the
// menuHistory; a submenu pick goes to its cascade item; a dismissal sends
// "mouseRelease"; the option key with a mnemonic opens the menu.

#include "controls/button.h"
#include "objects/card.h"
#include "platform/menus.h"
#include "script/exec_context.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char *const kNamedMenuScript = R"(script "Named"
global gLog
on openStack
  if there is a stack "Items" then exit openStack
  create stack "Items"
  set the visible of stack "Items" to false
  set the defaultStack to "Items"
  create button "Red"
  create button "-"
  create button "Green"
  disable button "Green"
  set the acceleratorKey of button "Green" to "g"
  set the acceleratorModifiers of button "Green" to "command"
  create button "Blue"
  set the label of button "Blue" to "Blue / &sky"
  set the acceleratorKey of button "Blue" to "b"
  set the acceleratorModifiers of button "Blue" to "command"
  set the script of button "Blue" to "global gLog" & return & "on mouseUp b" & return & "put the short name of me && " & quote & "item up" & quote & " && b & return after gLog" & return & "end mouseUp"
  set the script of stack "Items" to the script of stack "Named"
  create button "Bold"
  set the style of button "Bold" to "checkbox"
  set the hilite of button "Bold" to true
  create button "More"
  set the style of button "More" to "menu"
  set the menuMode of button "More" to "cascade"
  set the text of button "More" to "One" & return & "Two"
  set the defaultStack to "Named"
  create button "M"
  set the rect of button "M" to 20,20,120,44
  set the label of button "M" to "Colors"
  set the mnemonic of button "M" to 1
  set the menuMode of button "M" to "pulldown"
  set the menuName of button "M" to "Items"
end openStack
on mouseDown b
  put the short name of the target && "down" && b & return after gLog
end mouseDown
on mouseUp b
  put the short name of the target && "up" && b & return after gLog
end mouseUp
on mouseRelease b
  put the short name of the target && "release" && b & return after gLog
end mouseRelease
on menuPick p
  put the short name of the target && "pick" && p && the menuHistory of the target & return after gLog
end menuPick
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;
} // namespace

class NamedMenuTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kNamedMenuScript, "named_menu_test", TsRectangle{kLeft, kTop, 400, 300}, true);
        ASSERT_NE(m_stack, nullptr);
        TsPlatformHeadlessClearMenuChoices();
    }

    // A click on M with the pop-up answered by [p_path].
    std::string ClickWithChoice(std::initializer_list<uindex_t> p_path)
    {
        std::vector<uindex_t> t_path(p_path);
        EXPECT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_path.data(), uindex_t(t_path.size())));
        // Each click lands apart from the one before, so none makes a
        // double click.
        m_clicks++;
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + 30 + 20 * (m_clicks % 4)), int16_t(kTop + 30)});
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
        return ts_test::GlobalText("gLog");
    }

    TsStack *m_stack = nullptr;
    int m_clicks = 0;
};

TEST_F(NamedMenuTest, TheNamedStacksButtonsAreTheItemsAndAPickReachesItemAndButton)
{
    // Red, the separator, Green, Blue (the fourth line), Bold, More with
    // its two lines below it.
    EXPECT_EQ(ClickWithChoice({3}), "M down 1\n"
                                    "Blue item up 1\n"
                                    "M pick Blue / &sky 4\n");
    TsPoint t_point;
    uindex_t t_item = 0, t_count = 0;
    ASSERT_TRUE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
    EXPECT_EQ(t_count, 6u);
    // Below the button, as a pulldown's menu is placed.
    EXPECT_EQ(t_point.x, kLeft + 20);
    EXPECT_EQ(t_point.y, kTop + 44 + 1);
}

TEST_F(NamedMenuTest, AnItemWithoutAScriptPassesItsReleaseAndTheSubmenuPickGoesToItsItem)
{
    EXPECT_EQ(ClickWithChoice({0}), "M down 1\nRed up 1\nM pick Red 1\n");
    EXPECT_EQ(ClickWithChoice({5, 1}), "M down 1\nRed up 1\nM pick Red 1\n"
                                       "M down 1\nMore pick Two 2\n");
}

TEST_F(NamedMenuTest, DisabledItemsCannotBePickedAndADismissalSendsMouseRelease)
{
    // Green is disabled: choosing it picks nothing.
    EXPECT_EQ(ClickWithChoice({2}), "M down 1\nM release 1\n");
    EXPECT_EQ(ClickWithChoice({}), "M down 1\nM release 1\nM down 1\nM release 1\n");
}

TEST_F(NamedMenuTest, TheOptionKeyWithTheMnemonicOpensTheMenu)
{
    const uindex_t t_choice[] = {4};
    ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_choice, 1));
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierOption);
    TsPlatformHeadlessInjectKey('c', 'c', true, nullptr);
    TsPlatformHeadlessInjectKey('c', 'c', false, nullptr);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\nBold up 1\nM pick Bold 5\n");
}

TEST_F(NamedMenuTest, AnItemsAcceleratorActivatesTheItemWhileTheButtonIsShown)
{
    struct Case
    {
        uint32_t modifiers;
        uint32_t key;
        const char *log;
    } const t_cases[] = {
        // The item is activated as a click would: it hears "mouseUp".
        {kTsPlatformModifierCommand, 'b', "Blue item up 1\n"},
        // Shift counts for a lower-case letter.
        {kTsPlatformModifierCommand | kTsPlatformModifierShift, 'B', ""},
        {0, 'b', ""},
        // A disabled item is not activated.
        {kTsPlatformModifierCommand, 'g', ""},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.key);
        TsPlatformHeadlessInjectModifiers(t_case.modifiers);
        TsPlatformHeadlessInjectKey(t_case.key, t_case.key, true, nullptr);
        TsPlatformHeadlessInjectKey(t_case.key, t_case.key, false, nullptr);
        TsPlatformHeadlessInjectModifiers(0);
        Drain();
        EXPECT_EQ(ts_test::GlobalText("gLog"), t_case.log);
        TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
        if (t_log != nullptr)
            EXPECT_TRUE(t_log->setvalueref(kTsEmptyString));
    }
}

TEST_F(NamedMenuTest, AnItemsAcceleratorGoesWithTheMenuName)
{
    TsCard *t_card = m_stack->getcurcard();
    ASSERT_NE(t_card, nullptr);
    TsControl *t_button = t_card->getobjbylayer(1);
    ASSERT_NE(t_button, nullptr);
    TsExecContext t_context;
    TsAutoNameRef t_empty(TsValueRetain(kTsEmptyName));
    static_cast<TsButton *>(t_button)->SetMenuName(t_context, t_empty.Get());
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierCommand);
    TsPlatformHeadlessInjectKey('b', 'b', true, nullptr);
    TsPlatformHeadlessInjectKey('b', 'b', false, nullptr);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    // Nothing was logged: the global is as declared.
    EXPECT_EQ(ts_test::GlobalText("gLog"), "<not text>");
}
