// A combo box through the whole engine on the desktop screen over the
// headless backend: its entry takes the keyboard focus, typing and the
// keys, and what the entry hears passes on to the button's owners; the
// label follows the entry; a click in the text area goes to the entry, a
// click on the arrow opens the menu (a list of the lines, as a stack),
// whose pick replaces the text; the
// entry goes with the combo-box mode.

#include "controls/button.h"
#include "controls/theme.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "platform/menus.h"
#include "tests/support/desktop_engine.h"
#include "text/field.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
// Each message is logged with the kind of object that heard it first: the
// entry is a field with the button's name.
const char *const kComboScript = R"(script "Combo"
global gLog, gValue, gLeave, gQuiet
on runIt s
  do s
end runIt
on evalIt e
  put value(e) into gValue
end evalIt
on openStack
  create button "C"
  set the rect of button "C" to 20,20,160,44
  set the style of button "C" to "menu"
  set the menuMode of button "C" to "comboBox"
  set the text of button "C" to "Red" & return & "Green" & return & "Blue"
  create button "Next"
  set the rect of button "Next" to 20,60,100,84
end openStack
on logIt m
  put word 1 of the name of the target && the short name of the target && m & return after gLog
end logIt
on openField
  logIt "openField"
end openField
on closeField
  logIt "closeField" && the label of button "C"
end closeField
on exitField
  logIt "exitField" && the label of button "C"
end exitField
on focusIn
  logIt "focusIn"
end focusIn
on focusOut
  logIt "focusOut"
end focusOut
on keyDown k
  logIt "keyDown" && k
  pass keyDown
end keyDown
on textChanged
  if gQuiet then exit textChanged
  logIt "textChanged" && the label of button 1
  if gLeave then set the menuMode of button "C" to "option"
end textChanged
on returnInField
  logIt "returnInField"
  pass returnInField
end returnInField
on mouseDown b
  logIt "mouseDown" && b
end mouseDown
on mouseUp b
  logIt "mouseUp" && b
end mouseUp
on mouseRelease b
  logIt "mouseRelease" && b
end mouseRelease
on menuPick p
  logIt "menuPick" && p && the label of button "C"
end menuPick
)";

constexpr int kLeft = 100;
constexpr int kTop = 120;
} // namespace

class ComboBoxTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        m_stack = OpenInWindow(kComboScript, "combo_box_test", TsRectangle{kLeft, kTop, 400, 300}, true);
        ASSERT_NE(m_stack, nullptr);
        TsPlatformHeadlessClearMenuChoices();
        m_combo = Combo();
        ASSERT_NE(m_combo, nullptr);
        // The window's focus gives the card's first control the keyboard
        // focus: the combo box, for its entry.
        EXPECT_EQ(Take(), "field C openField\nbutton C focusIn\n");
    }

    TsButton *Combo()
    {
        TsCard *t_card = m_stack->getcurcard();
        return t_card != nullptr ? dynamic_cast<TsButton *>(t_card->getobjbylayer(1)) : nullptr;
    }

    // A click at ([p_x], [p_y]) in card terms.
    void Click(int p_x, int p_y)
    {
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + p_x), int16_t(kTop + p_y)});
        TsPlatformHeadlessInjectMouseButton(0, true);
        TsPlatformHeadlessInjectMouseButton(0, false);
        Drain();
    }

    void Type(uint32_t p_key, const char *p_text)
    {
        TsPlatformHeadlessInjectKey(p_key, p_key < 0x100 ? p_key : 0, true, p_text);
        TsPlatformHeadlessInjectKey(p_key, p_key < 0x100 ? p_key : 0, false, p_text);
        Drain();
    }

    std::string Take()
    {
        std::string t_log = ts_test::GlobalText("gLog");
        Run("put empty into gLog");
        return t_log;
    }

    // Sends [p_message] with [p_text] to the stack, whose script runs or
    // evaluates it.
    void Send(const char *p_message, const char *p_text)
    {
        TsAutoNameRef t_name;
        TsAutoStringRef t_text;
        ASSERT_TRUE(TsNameCreateWithCString(p_message, t_name.Out()));
        ASSERT_TRUE(TsStringCreateWithCString(p_text, t_text.Out()));
        m_stack->message_with_valueref_args(t_name.Get(), t_text.Get());
    }

    void Run(const char *p_script) { Send("runIt", p_script); }

    std::string Eval(const char *p_expression)
    {
        Send("evalIt", p_expression);
        return ts_test::GlobalText("gValue");
    }

    TsStack *m_stack = nullptr;
    TsButton *m_combo = nullptr;
};

TEST_F(ComboBoxTest, TheEntryHoldsTheChosenLineInTheTextAreaLeftOfTheArrow)
{
    TsField *t_entry = m_combo->getentry();
    ASSERT_NE(t_entry, nullptr);
    EXPECT_EQ(t_entry->getparent(), m_combo);
    EXPECT_EQ(t_entry->getid(), m_combo->getid());
    EXPECT_EQ(Eval("the label of button \"C\""), "Red");
    // Without a theme: the rectangle less the border width on each side,
    // and less its height for the arrow.
    uint16_t t_bw = m_combo->getborderwidth();
    TsRectangle t_rect = t_entry->getrect();
    EXPECT_EQ(t_rect.x, 20 + t_bw);
    EXPECT_EQ(t_rect.y, 20 + t_bw);
    EXPECT_EQ(t_rect.height, 24 - 2 * t_bw);
    EXPECT_EQ(t_rect.width, 140 - 2 * t_bw - (24 - 2 * t_bw));
}

TEST_F(ComboBoxTest, TypingGoesToTheEntryAndTheLabelFollowsIt)
{
    Run("focus on button \"Next\"");
    EXPECT_EQ(Take(), "field C exitField Red\nbutton C focusOut\nbutton Next focusIn\n");
    Run("focus on button \"C\"");
    // The focus selects the whole entry (it tabs on): typing replaces it.
    EXPECT_EQ(Take(), "button Next focusOut\nfield C openField\nbutton C focusIn\n");
    Type('G', "G");
    EXPECT_EQ(Take(), "field C keyDown G\nfield C textChanged G\n");
    Type('o', "o");
    EXPECT_EQ(Take(), "field C keyDown o\nfield C textChanged Go\n");
    Type(0xFF08, nullptr);
    EXPECT_EQ(Take(), "field C textChanged G\n");
    Type('!', "!");
    EXPECT_EQ(Take(), "field C keyDown !\nfield C textChanged G!\n");
    EXPECT_EQ(Eval("the label of button \"C\""), "G!");
    EXPECT_EQ(Eval("the effective label of button \"C\""), "G!");
    // The menu text is the button's text, whatever is typed.
    EXPECT_EQ(Eval("the text of button \"C\""), "Red\nGreen\nBlue");
}

TEST_F(ComboBoxTest, ReturnSendsReturnInFieldAndMovesTheFocusOn)
{
    Run("focus on button \"C\"");
    Type('x', "x");
    Take();
    Type(0xFF0D, nullptr);
    EXPECT_EQ(Take(), "field C returnInField\n"
                      "field C closeField x\n"
                      "button C focusOut\n"
                      "button Next focusIn\n");
    EXPECT_EQ(Eval("the label of button \"C\""), "x");
}

TEST_F(ComboBoxTest, AClickInTheTextAreaGoesToTheEntryAndOneOnTheArrowOpensTheMenu)
{
    const uindex_t t_choice[] = {2};
    ASSERT_TRUE(TsPlatformHeadlessQueueMenuChoice(t_choice, 1));
    Run("focus on button \"Next\"");
    Take();
    // In the text area: the entry takes the press and the focus; no menu.
    Click(40, 32);
    EXPECT_EQ(Take(), "button Next focusOut\nfield C openField\nbutton C focusIn\nbutton C mouseDown 1\n");
    EXPECT_EQ(Tsactivefield, m_combo->getentry());
    TsPoint t_point;
    uindex_t t_item = 0, t_count = 0;
    EXPECT_FALSE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
    // On the arrow (its lines 16 high): the menu, a list of the lines below
    // the button, which a
    // quick click leaves open; a click on its third line picks it into the
    // entry.
    Run("set the textHeight of button \"C\" to 16");
    Click(150, 32);
    EXPECT_EQ(Take(), "button C mouseDown 1\n");
    EXPECT_FALSE(TsPlatformHeadlessGetLastPopUp(t_point, t_item, t_count));
    ASSERT_TRUE(m_combo->isnamedmenuopen());
    TsStack *t_menu = TsStackFromObject(m_combo->getmenustack());
    ASSERT_NE(t_menu, nullptr);
    const int t_line = 16;
    // The list shows all three lines (menuLines is 5): three lines and 4,
    // at the button's left edge just below it.
    EXPECT_EQ(t_menu->getrect().x, kLeft + 20);
    EXPECT_EQ(t_menu->getrect().y, kTop + 44);
    EXPECT_EQ(t_menu->getrect().width, 140);
    EXPECT_EQ(t_menu->getrect().height, 3 * t_line + 4);
    usleep(300000);
    // The list is inset by 1 and its text by a margin of 6.
    Click(40, 44 + 1 + 6 + 2 * t_line + t_line / 2);
    EXPECT_EQ(Take(), "button C menuPick Blue Blue\n");
    EXPECT_FALSE(m_combo->isnamedmenuopen());
    EXPECT_EQ(Eval("the menuHistory of button \"C\" & empty"), "3");
    EXPECT_EQ(Eval("the label of button \"C\""), "Blue");
}

TEST_F(ComboBoxTest, SettingTheLabelOrTheMenuHistoryReplacesTheEntrysText)
{
    Run("set the label of button \"C\" to \"Teal\"");
    EXPECT_EQ(Take(), "");
    TsAutoStringRef t_text;
    ASSERT_TRUE(m_combo->getentry()->exportasplaintext(0, 0, INT32_MAX, t_text.Out()));
    EXPECT_TRUE(TsStringIsEqualToCString(t_text.Get(), "Teal", kTsUnicodeCompareOptionExact));
    Run("set the menuHistory of button \"C\" to 2");
    EXPECT_EQ(Eval("the label of button \"C\""), "Green");
    // The pick is heard before the label follows it.
    EXPECT_EQ(Take(), "button C menuPick Green Teal\n");
    EXPECT_EQ(Eval("the label of button \"C\""), "Green");
}

TEST_F(ComboBoxTest, AnotherModeOrStyleTakesTheEntryAwayKeepingItsText)
{
    Run("focus on button \"C\"");
    Type('Q', "Q");
    Run("set the menuMode of button \"C\" to \"option\"");
    EXPECT_EQ(m_combo->getentry(), nullptr);
    EXPECT_EQ(Eval("the label of button \"C\""), "Q");
    Run("set the menuMode of button \"C\" to \"comboBox\"");
    ASSERT_NE(m_combo->getentry(), nullptr);
    EXPECT_EQ(Eval("the label of button \"C\""), "Q");
    Run("set the style of button \"C\" to \"standard\"");
    EXPECT_EQ(m_combo->getentry(), nullptr);
    EXPECT_EQ(Eval("the label of button \"C\""), "Q");
}

TEST_F(ComboBoxTest, ADragFromTheEntryLeavesTheButtonUnhilited)
{
    // A press in the entry selects text as the pointer moves; the button's
    // hilite is no part of it, inside or out.
    TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + 40), int16_t(kTop + 32)});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + 300), int16_t(kTop + 200)});
    Drain();
    EXPECT_EQ(Eval("the hilite of button \"C\""), "false");
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(Eval("the hilite of button \"C\""), "false");
    EXPECT_EQ(Take(), "button C mouseDown 1\n");
}

TEST_F(ComboBoxTest, TheEntryCanGoWhileItsOwnMessageIsHeard)
{
    // The text changed by a key is heard by a script that takes the
    // combo-box mode away: the entry goes under the key that is typing.
    Run("put true into gLeave");
    Type('Z', "Z");
    EXPECT_EQ(m_combo->getentry(), nullptr);
    // Going, the entry gives up the focus and closes the edit.
    EXPECT_EQ(Take(), "field C keyDown Z\nfield C textChanged Z\nfield C closeField Z\n");
    EXPECT_EQ(Eval("the label of button \"C\""), "Z");
    // The next key has no entry to go to.
    Type('Y', "Y");
    EXPECT_EQ(Eval("the label of button \"C\""), "Z");
}

TEST_F(ComboBoxTest, SelectingTheButtonsTextSelectsTheEntryOrItsMenuLine)
{
    Run("focus on button \"Next\"");
    Run("select text of button \"C\"");
    EXPECT_EQ(Tsactivefield, m_combo->getentry());
    EXPECT_EQ(Eval("the selectedText"), "Red");
    Take();
    // The whole text was selected: a key replaces it.
    Type('P', "P");
    EXPECT_EQ(Eval("the label of button \"C\""), "P");
    Take();
    // A chunk of the button selects the menu line holding its start.
    Run("select char 2 of line 3 of button \"C\"");
    EXPECT_EQ(Eval("the menuHistory of button \"C\" & empty"), "3");
    EXPECT_EQ(Eval("the label of button \"C\""), "Blue");
    EXPECT_EQ(Take(), "button C menuPick Blue P\n");
}

TEST_F(ComboBoxTest, TheSelectedFunctionsAnswerForTheButton)
{
    Run("set the menuHistory of button \"C\" to 2");
    // "Green" follows "Red" and its line end: characters 5 to 9.
    EXPECT_EQ(Eval("the selectedChunk of button \"C\""), "char 5 to 9 of button 1");
    EXPECT_EQ(Eval("the selectedLine of button \"C\""), "line 2 of button 1");
    // A combo box's text is its entry's.
    Run("set the label of button \"C\" to \"Lime\"");
    EXPECT_EQ(Eval("the selectedText of button \"C\""), "Lime");
    // The entry holds the selection: its chunk is said of the button.
    Run("focus on button \"Next\"");
    Run("focus on button \"C\"");
    ASSERT_EQ(Tsactivefield, m_combo->getentry());
    EXPECT_EQ(Eval("the selectedChunk"), "char 5 to 9 of button 1");
    EXPECT_EQ(Eval("the selectedText"), "Lime");
    // Another menu button says the same of its chosen line.
    Run("create button \"O\"\nset the style of button \"O\" to \"menu\"\nset the menuMode of button \"O\" to \"option\"\n"
        "set the text of button \"O\" to \"ab\" & return & \"cd\"\nset the menuHistory of button \"O\" to 2");
    EXPECT_EQ(Eval("the selectedChunk of button \"O\""), "char 4 to 5 of button 3");
    EXPECT_EQ(Eval("the selectedText of button \"O\""), "cd");
}

namespace
{
bool DrawNothing(uint32_t, const TsThemeDrawInfo &, const TsGRaster &, float, int32_t, int32_t)
{
    return false;
}

bool NoMetric(TsWidgetMetric, int32_t &)
{
    return false;
}

const TsThemeRenderer kSilentRenderer = {DrawNothing, NoMetric};
} // namespace

TEST_F(ComboBoxTest, UnderTheNativeThemeTheEntryTakesTheThemesTextArea)
{
    Tsthemerenderer = &kSilentRenderer;
    TsThemeStart();
    ASSERT_NE(Tscurtheme, nullptr);
    Run("set the rect of button \"C\" to 20,20,170,46");
    TsRectangle t_rect = m_combo->getentry()->getrect();
    // The theme's text area of a combo box of that rectangle; the text
    // frame's content within it is all of it.
    TsWidgetInfo t_info = {};
    t_info.type = kTsWidgetTypeComboBox;
    t_info.part = kTsWidgetPartComboText;
    TsRectangle t_area = {0, 0, 0, 0};
    Tscurtheme->getwidgetrect(t_info, kTsWidgetMetricPartRect, TsRectangle{20, 20, 150, 26}, t_area);
    TsThemeStop();
    Tsthemerenderer = nullptr;
    EXPECT_EQ(t_rect.x, t_area.x);
    EXPECT_EQ(t_rect.y, t_area.y);
    EXPECT_EQ(t_rect.width, t_area.width);
    EXPECT_EQ(t_rect.height, t_area.height);
    // Not the engine's own reduction: the theme's button is narrower than
    // the rectangle's height.
    EXPECT_NE(t_rect.width, 150 - 2 * m_combo->getborderwidth() - (26 - 2 * m_combo->getborderwidth()));
}

TEST_F(ComboBoxTest, ACopyOrARenameKeepsWhatWasTyped)
{
    // Nothing reads the label between the typing and the copy.
    Run("put true into gQuiet");
    Type('W', "W");
    Take();
    Run("clone button \"C\"\nset the name of it to \"D\"\nput false into gQuiet");
    EXPECT_EQ(Eval("the label of button \"D\""), "W");
    // Renamed, the button's entry speaks under the new name.
    Run("set the name of button \"C\" to \"E\"");
    Type('x', "x");
    EXPECT_EQ(Take(), "field E keyDown x\nfield E textChanged Wx\n");
    EXPECT_EQ(Eval("the label of button \"E\""), "Wx");
}

TEST_F(ComboBoxTest, SavingKeepsWhatTheEntryHolds)
{
    Run("create stack \"Saved\"\nset the defaultStack to \"Saved\"\ncreate button \"K\"\n"
        "set the style of button \"K\" to \"menu\"\nset the menuMode of button \"K\" to \"comboBox\"\n"
        "go stack \"Saved\"");
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("Saved", t_name.Out()));
    TsStack *t_saved = m_stack->findstackname(t_name.Get());
    ASSERT_NE(t_saved, nullptr);
    ASSERT_NE(t_saved->getcurcard(), nullptr);
    TsButton *t_button = dynamic_cast<TsButton *>(t_saved->getcurcard()->getobjbylayer(1));
    ASSERT_NE(t_button, nullptr);
    ASSERT_NE(t_button->getentry(), nullptr);
    // What the user typed is in the entry only, until the stack is saved.
    TsAutoStringRef t_typed;
    ASSERT_TRUE(TsStringCreateWithCString("Quixote", t_typed.Out()));
    ASSERT_TRUE(t_button->getentry()->settext(0, t_typed.Get(), false));
    std::string t_path = m_path + ".saved";
    Run(("save stack \"Saved\" as \"" + t_path + "\"").c_str());
    std::ifstream t_file(t_path, std::ios::binary);
    std::string t_bytes((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
    unlink(t_path.c_str());
    ASSERT_FALSE(t_bytes.empty());
    // The button's record holds the entry's text as its label.
    EXPECT_NE(t_bytes.find("Quixote"), std::string::npos);
}
