// A menu named by a button's menuName through the whole engine on the
// desktop screen over the headless backend: the named stack opens as a
// menu window below its pulldown button; a click on one of its buttons
// reaches the item as "mouseUp" and the button as "menuPick" with the
// item's label and its place as the menuHistory; a second click on the
// button closes the menu a first left open; a disabled item, a
// release on none, a press outside and Escape pick nothing; a menu stack
// that closes itself lets its button go. The popup, pulldown and option
// commands open a stack as the menu of the object that asked. The option
// key with a mnemonic opens the menu; items' accelerators activate them.

#include "controls/button.h"
#include "objects/card.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "platform/menus.h"
#include "script/exec_context.h"
#include "startup/dispatch.h"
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
  set the rect of stack "Items" to 0,0,120,120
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
  repeat with i = 1 to 6
    set the rect of button i to 0, (i - 1) * 20, 120, i * 20
  end repeat
  create stack "Closer"
  set the rect of stack "Closer" to 0,0,80,40
  set the script of stack "Closer" to "on openStack" & return & "close this stack" & return & "end openStack"
  set the defaultStack to "Named"
  create button "P"
  set the rect of button "P" to 200,20,260,44
  set the script of button "P" to "on mouseDown" & return & "global gHow" & return & "do gHow" & return & "end mouseDown"
  create button "C"
  set the rect of button "C" to 20,100,120,124
  set the menuMode of button "C" to "pulldown"
  set the menuName of button "C" to "Closer"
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
// The pulldown's menu opens below M: its items are 20 high from here.
constexpr int kMenuLeft = kLeft + 20;
constexpr int kMenuTop = kTop + 44;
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

    static void MoveTo(int p_x, int p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(p_x), int16_t(p_y)});
        Drain();
    }
    static void Click(int p_x, int p_y)
    {
        MoveTo(p_x, p_y);
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }
    static void Key(uint32_t p_key)
    {
        TsPlatformHeadlessInjectKey(p_key, p_key, true, nullptr);
        TsPlatformHeadlessInjectKey(p_key, p_key, false, nullptr);
        Drain();
    }
    // A click on M opens its menu; it stays open. Each lands apart from
    // the one before, so that none makes a double click.
    void OpenM()
    {
        m_opens++;
        Click(kLeft + 30 + 20 * (m_opens % 4), kTop + 30);
        ASSERT_TRUE(Items()->ismenuopen());
    }
    TsStack *Items() { return m_stack->findstackname_string(Text("Items")); }
    static TsStringRef Text(const char *p_text)
    {
        static TsAutoStringRef s_text;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, s_text.Out()));
        return s_text.Get();
    }
    // The middle of item [p_item] (1-based) of the menu below M.
    static void ClickItem(int p_item) { Click(kMenuLeft + 60, kMenuTop + (p_item - 1) * 20 + 10); }
    static bool NoMenu() { return Tsdispatcher->getmenu() == nullptr && Tsmenuobjectptr == nullptr; }

    TsStack *m_stack = nullptr;
    int m_opens = 0;
};

TEST_F(NamedMenuTest, TheNamedStackOpensBelowItsButtonAndAClickPicksAnItem)
{
    OpenM();
    // Open as a pulldown, its top left at the button's bottom left.
    EXPECT_EQ(Items()->getmode(), kTsStackModePulldown);
    EXPECT_EQ(Items()->getrect().x, kMenuLeft);
    EXPECT_EQ(Items()->getrect().y, kMenuTop);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\n");
    // Blue is the fourth control of the menu's card.
    ClickItem(4);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\n"
                                           "Blue item up 1\n"
                                           "M pick Blue / &sky 4\n");
    EXPECT_FALSE(Items()->ismenuopen());
    EXPECT_TRUE(NoMenu());
}

TEST_F(NamedMenuTest, AnItemWithoutAScriptPassesItsReleaseAndTheMenuOpensAgain)
{
    OpenM();
    ClickItem(1);
    OpenM();
    ClickItem(5);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\nRed up 1\nM pick Red 1\n"
                                           "M down 1\nBold up 1\nM pick Bold 5\n");
    TsButton *t_m = static_cast<TsButton *>(m_stack->getcurcard()->getobjbylayer(3));
    EXPECT_EQ(t_m->getmenuhistory(), 5u);
}

TEST_F(NamedMenuTest, ADisabledItemAPressOutsideAndEscapePickNothing)
{
    // Green is disabled: the release picks nothing; the menu's card hears
    // it.
    OpenM();
    ClickItem(3);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\ncard id 1002 up 1\nM release 1\n");
    EXPECT_FALSE(Items()->ismenuopen());
    // A press away from every window closes the menu.
    OpenM();
    Click(900, 700);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\ncard id 1002 up 1\nM release 1\nM down 1\nM release 1\n");
    EXPECT_FALSE(Items()->ismenuopen());
    EXPECT_TRUE(NoMenu());
    // Escape closes it with nothing said.
    OpenM();
    Key(0xFF1B);
    EXPECT_FALSE(Items()->ismenuopen());
    EXPECT_TRUE(NoMenu());
    EXPECT_EQ(ts_test::GlobalText("gLog"),
              "M down 1\ncard id 1002 up 1\nM release 1\nM down 1\nM release 1\nM down 1\n");
}

TEST_F(NamedMenuTest, ASecondClickOnThePulldownClosesTheMenuItsFirstLeftOpen)
{
    OpenM();
    // (Away from the first click, so that it makes no double click.)
    Click(kLeft + 100, kTop + 30);
    EXPECT_FALSE(Items()->ismenuopen());
    EXPECT_TRUE(NoMenu());
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\nM up 1\n");
    // A third opens it again.
    OpenM();
    EXPECT_EQ(ts_test::GlobalText("gLog"), "M down 1\nM up 1\nM down 1\n");
}

TEST_F(NamedMenuTest, AMenuStackThatClosesItselfLetsItsButtonGo)
{
    // Closer closes itself as it opens: its button is left with no menu,
    // and M's menu opens and picks after it as ever.
    Click(kLeft + 40, kTop + 110);
    TsStack *t_closer = m_stack->findstackname_string(Text("Closer"));
    ASSERT_NE(t_closer, nullptr);
    EXPECT_FALSE(t_closer->ismenuopen());
    EXPECT_TRUE(NoMenu());
    // (Away from the first click, so that it makes no double click.)
    Click(kLeft + 60, kTop + 110);
    EXPECT_TRUE(NoMenu());
    OpenM();
    ClickItem(4);
    EXPECT_EQ(ts_test::GlobalText("gLog"), "C down 1\nC up 1\nC down 1\nC up 1\n"
                                           "M down 1\nBlue item up 1\nM pick Blue / &sky 4\n");
}

TEST_F(NamedMenuTest, TheStackCommandsOpenAStackAsTheMenuOfTheObjectThatAsked)
{
    struct Case
    {
        const char *how;
        uint32_t mode;
        int left, top; // where the menu opens, screen terms
    } const t_cases[] = {
        // Below P; at the point given; centred over P with the item offset
        // (none: the stack's own middle) on P's middle.
        {"pulldown stack \"Items\"", kTsStackModePulldown, kLeft + 200, kTop + 44},
        {"popup stack \"Items\" at 10,200", kTsStackModePopup, kLeft + 10, kTop + 200},
        {"option stack \"Items\"", kTsStackModeOption, kLeft + 200 + (60 - 120) / 2, kTop + 20 + 12},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.how);
        TsVariable *t_how = nullptr;
        TsAutoNameRef t_name;
        ASSERT_TRUE(TsNameCreateWithCString("gHow", t_name.Out()));
        ASSERT_TRUE(TsVariable::ensureglobal(t_name.Get(), t_how));
        ASSERT_TRUE(t_how->setvalueref(Text(t_case.how)));
        TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
        if (t_log != nullptr)
            ASSERT_TRUE(t_log->setvalueref(kTsEmptyString));
        // The press pops the menu up; its release, where it was, keeps it.
        Click(kLeft + 230, kTop + 30);
        ASSERT_TRUE(Items()->ismenuopen());
        EXPECT_EQ(Items()->getmode(), t_case.mode);
        EXPECT_EQ(Items()->getrect().x, t_case.left);
        EXPECT_EQ(Items()->getrect().y, t_case.top);
        EXPECT_EQ(Tsmenuobjectptr, m_stack->getcurcard()->getobjbylayer(1));
        // Blue, the menu's fourth item, hears the press and the release; P
        // hears no pick.
        const TsRectangle &t_menu = Items()->getrect();
        Click(t_menu.x + 60, t_menu.y + 70);
        EXPECT_EQ(ts_test::GlobalText("gLog"), "Blue down 1\nBlue item up 1\n");
        EXPECT_FALSE(Items()->ismenuopen());
        EXPECT_TRUE(NoMenu());
    }
}

TEST_F(NamedMenuTest, TheOptionKeyWithTheMnemonicOpensTheMenu)
{
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierOption);
    TsPlatformHeadlessInjectKey('c', 'c', true, nullptr);
    TsPlatformHeadlessInjectKey('c', 'c', false, nullptr);
    TsPlatformHeadlessInjectModifiers(0);
    Drain();
    EXPECT_TRUE(Items()->ismenuopen());
    ClickItem(5);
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
    TsControl *t_button = t_card->getobjbylayer(3);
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
