// The click, drag and type commands through the whole engine on the
// desktop screen over the headless backend: a stack's handlers note the
// pointer and key messages each command gives, with the button, the
// modifier keys and the click location they see, and the input state is
// given back afterwards.

#include "interface/exec_interface_input.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "tests/support/desktop_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char *const kInputScript = R"(script "Synth"
global gLog
on openStack
  create button "B"
  set the rect of button "B" to 20,20,120,60
  set the autoHilite of button "B" to false
  create field "F"
  set the rect of field "F" to 200,20,300,60
  set the traversalOn of field "F" to false
  create button "G"
  set the rect of button "G" to 20,80,70,100
  set the script of button "G" to "on mouseDown" & return & "grab me" & return & "end mouseDown"
end openStack
on mouseEnter
  put "enter" && the short name of the target & return after gLog
end mouseEnter
on mouseLeave
  put "leave" && the short name of the target & return after gLog
end mouseLeave
on mouseMove x, y
  if gLog is not empty then put "move" && x & "," & y & return after gLog
end mouseMove
on mouseDown b
  put "down" && the short name of the target && b && the clickLoc && the shiftKey && the optionKey && the mouse & return after gLog
end mouseDown
on mouseUp b
  put "up" && the short name of the target && b && the clickLoc & return after gLog
end mouseUp
on mouseRelease b
  put "release" && the short name of the target && b & return after gLog
end mouseRelease
on rawKeyDown k
  put "raw" && k & return after gLog
  pass rawKeyDown
end rawKeyDown
on keyDown k
  put "keyDown" && k && the commandKey & return after gLog
end keyDown
on commandKeyDown k
  put "commandKeyDown" && k && the commandKey & return after gLog
end commandKeyDown
on keyUp k
  put "keyUp" && k & return after gLog
end keyUp
on returnKey
  put "returnKey" & return after gLog
end returnKey
on doClick
  put "start" & return into gLog
  click at 50,40
  put "after" && the mouseLoc && the clickLoc && the mouse & return after gLog
end doClick
on doClickTwoShift
  put "start" & return into gLog
  click button 2 at 60,30 with shiftKey, optionKey
  put "after" && the shiftKey & return after gLog
end doClickTwoShift
on doDrag
  put "start" & return into gLog
  set the dragSpeed to 0
  drag from 30,30 to 80,50
end doDrag
on doDragOff
  put "start" & return into gLog
  set the dragSpeed to 0
  drag from 30,30 to 150,100
end doDragOff
on doSlowDrag
  put "start" & return into gLog
  set the dragSpeed to 2000
  drag from 30,30 to 90,30
  set the dragSpeed to 0
  put "dragged" & return after gLog
end doSlowDrag
on doGrab
  set the dragSpeed to 0
  drag from 30,90 to 130,140
  put the rect of button "G" & return into gLog
end doGrab
on doClickField
  put the clickField && "[" & the clickChunk & "]" && "[" & the clickLine & "]" & return into gLog
  put "[" & the mouseText & "]" & return after gLog
end doClickField
on doType
  put "start" & return into gLog
  type "ab" & return
end doType
on doTypeCommand
  put "start" & return into gLog
  type "x" with commandKey
end doTypeCommand
on doErrors
  put "start" & return into gLog
  try
    click at "nowhere"
  catch e
    put "click" && item 1 of line 1 of e & return after gLog
  end try
  try
    click button "x" at 1,1
  catch e
    put "button" && item 1 of line 1 of e & return after gLog
  end try
  try
    drag from 1,1 to "far"
  catch e
    put "drag" && item 1 of line 1 of e & return after gLog
  end try
  try
    focus on this card
  catch e
    put "focus card" && item 1 of line 1 of e & return after gLog
  end try
  try
    focus on field "F"
  catch e
    put "focus field" && item 1 of line 1 of e & return after gLog
  end try
  try
    grab this card
  catch e
    put "grab" && item 1 of line 1 of e & return after gLog
  end try
end doErrors
on focusIn
  put "focusIn" && the short name of the target & return after gLog
end focusIn
on focusOut
  put "focusOut" && the short name of the target & return after gLog
end focusOut
on openField
  put "openField" && the short name of the target & return after gLog
end openField
on exitField
  put "exitField" && the short name of the target & return after gLog
end exitField
on closeField
  put "closeField" && the short name of the target & return after gLog
end closeField
on doFocus
  set the traversalOn of button "G" to true
  put "start" & return into gLog
  focus on button "G"
  put "focused" && the short name of the focusedObject & return after gLog
  focus on nothing
  put "none" & return after gLog
end doFocus
)";

// The window's content starts at (100, 120) of the screen.
constexpr int kLeft = 100;
constexpr int kTop = 120;
} // namespace

class SynthesizedInputTest : public ts_test::DesktopEngineTest
{
protected:
    void SetUp() override
    {
        StartEngine(kInputScript, "synthesized_input_test");
        if (HasFatalFailure())
            return;
        m_stack = Load();
        ASSERT_NE(m_stack, nullptr);
        m_stack->setrectangle(TsRectangle{kLeft, kTop, 400, 300});
        m_stack->open();
        ASSERT_NE(m_stack->getwindow(), nullptr);
        TsPlatformHeadlessInjectFocus(m_stack->getwindow());
        // The real pointer rests over the card, away from the controls.
        TsPlatformHeadlessInjectMouseMove(TsPoint{int16_t(kLeft + 300), int16_t(kTop + 200)});
        Drain();
    }

    std::string Run(const char *p_message)
    {
        m_stack->message(TsNAME(p_message), nullptr);
        Drain();
        return ts_test::GlobalText("gLog");
    }

    TsStack *m_stack = nullptr;
};

TEST_F(SynthesizedInputTest, AClickMovesThePointerPressesReleasesAndMovesItBack)
{
    // The pointer goes to the point (the button hears it enter), the press
    // and the release there (after which the stack follows the pointer
    // where it is, as after every release), then the pointer back over the
    // card, where it was before.
    EXPECT_EQ(Run("doClick"), "start\n"
                              "enter B\n"
                              "move 50,40\n"
                              "down B 1 50,40 up up down\n"
                              "up B 1 50,40\n"
                              "move 50,40\n"
                              "leave B\n"
                              "move 300,200\n"
                              "after 300,200 50,40 up\n");
    EXPECT_EQ(Tsbuttonstate, 0);
    EXPECT_EQ(Tsmodifierstate, 0);
    EXPECT_EQ(Tsmousex, 300);
    EXPECT_EQ(Tsmousey, 200);
    EXPECT_EQ(Tsmousestackptr, m_stack);
    EXPECT_EQ(Tsclickstackptr, m_stack);
}

TEST_F(SynthesizedInputTest, AClickWithAnotherButtonAndModifiersShowsThemToTheHandlers)
{
    EXPECT_EQ(Run("doClickTwoShift"), "start\n"
                                      "enter B\n"
                                      "move 60,30\n"
                                      "down B 2 60,30 down down down\n"
                                      "up B 2 60,30\n"
                                      "move 60,30\n"
                                      "leave B\n"
                                      "move 300,200\n"
                                      "after up\n");
    EXPECT_EQ(Tsmodifierstate, 0);
}

TEST_F(SynthesizedInputTest, AnInstantDragGivesOneMoveToEachEndAroundThePress)
{
    EXPECT_EQ(Run("doDrag"), "start\n"
                             "enter B\n"
                             "move 30,30\n"
                             "down B 1 30,30 up up down\n"
                             "move 80,50\n"
                             "up B 1 30,30\n"
                             "move 80,50\n");
    EXPECT_EQ(Tsbuttonstate, 0);
    EXPECT_EQ(Tsmousex, 300);
    EXPECT_EQ(Tsmousey, 200);
}

TEST_F(SynthesizedInputTest, ADragReleasedOffTheButtonSendsMouseRelease)
{
    EXPECT_EQ(Run("doDragOff"), "start\n"
                                "enter B\n"
                                "move 30,30\n"
                                "down B 1 30,30 up up down\n"
                                "move 150,100\n"
                                "release B 1\n"
                                "leave B\n"
                                "move 150,100\n");
}

TEST_F(SynthesizedInputTest, ASlowDragStepsAlongTheLineToItsEnd)
{
    std::string t_log = Run("doSlowDrag");
    // 60 pixels at 2000 a second: 30 ms in steps of the 20 ms sync rate.
    ASSERT_EQ(t_log.compare(0, 42, "start\nenter B\nmove 30,30\ndown B 1 30,30 up"), 0) << t_log;
    size_t t_up = t_log.find("move 90,30\nup B 1 30,30\n");
    ASSERT_NE(t_up, std::string::npos) << t_log;
    EXPECT_EQ(t_log.substr(t_up), "move 90,30\nup B 1 30,30\nmove 90,30\ndragged\n");
    // Every step lies on the line, going right.
    int t_previous = 30;
    size_t t_at = 0;
    while ((t_at = t_log.find("move ", t_at)) != std::string::npos)
    {
        int t_x = 0, t_y = 0;
        ASSERT_EQ(sscanf(t_log.c_str() + t_at, "move %d,%d", &t_x, &t_y), 2);
        EXPECT_EQ(t_y, 30);
        EXPECT_GE(t_x, t_previous);
        t_previous = t_x;
        t_at += 5;
    }
}

TEST_F(SynthesizedInputTest, TypedTextGoesDownAndUpKeyByKeyWithTheReturnKeyCode)
{
    EXPECT_EQ(Run("doType"), "start\n"
                             "raw 97\n"
                             "keyDown a up\n"
                             "keyUp a\n"
                             "raw 98\n"
                             "keyDown b up\n"
                             "keyUp b\n"
                             "raw 65293\n"
                             "returnKey\n");
}

TEST_F(SynthesizedInputTest, TypedKeysCarryTheirModifiers)
{
    // With the command key the letter is a command key, not a typed one.
    EXPECT_EQ(Run("doTypeCommand"), "start\nraw 120\ncommandKeyDown x down\nkeyUp x\n");
    EXPECT_EQ(Tsmodifierstate, 0);
}

TEST_F(SynthesizedInputTest, BadOperandsAndTargetsRaiseTheirErrors)
{
    EXPECT_EQ(Run("doErrors"), "start\n"
                               "click 100\n"
                               "button 99\n"
                               "drag 173\n"
                               "focus card 213\n"
                               "focus field 213\n"
                               "grab 232\n");
}

TEST_F(SynthesizedInputTest, FocusOnAButtonAndOnNothing)
{
    // The focus moves from the first button, which the card gave it, to G,
    // then leaves G for nothing.
    EXPECT_EQ(Run("doFocus"), "start\nfocusOut B\nfocusIn G\nfocused G\nfocusOut G\nnone\n");
    EXPECT_EQ(m_stack->getcurcard()->getkfocused(), nullptr);
}

TEST_F(SynthesizedInputTest, AGrabbedButtonFollowsTheDrag)
{
    // Pressed at 10,10 inside it, the button keeps that offset to the
    // pointer: its top left ends at 130 - 10, 140 - 10.
    EXPECT_EQ(Run("doGrab"), "120,130,170,150\n");
}

TEST_F(SynthesizedInputTest, TheClickedFieldIsNamedByNumber)
{
    // F is the second control but the first field.
    TsCard *t_card = m_stack->getcurcard();
    ASSERT_NE(t_card, nullptr);
    TsControl *t_field = t_card->getchildbyname(TsNAME("F"), kTsObjectTypeField, 0);
    ASSERT_NE(t_field, nullptr);
    // No field clicked: all empty. The empty field has no word at the
    // click, but a whole-line lookup always finds a line: the last one when
    // the click lies below them all.
    EXPECT_EQ(Run("doClickField"), " [] []\n[]\n");
    Tsclickfield = t_field;
    EXPECT_EQ(Run("doClickField"), "field 1 [] [line 1 of field 1]\n[]\n");
    Tsclickfield = nullptr;
}
