// Input injected through the headless seam reaches a stack's card and its
// controls: for each row of events, the messages the scripts note, in
// order, with their parameters; the key translation; the pointer and click
// functions after real events.

#include "../objects/stack_support.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"

#include "objects/input_events.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/headless/headless.h"
#include "platform/input_handlers.h"
#include "platform/platform.h"
#include "startup/interface_globals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stack_test;

namespace
{
// A handler for each message that notes its name and parameters, then
// passes it on.
std::string NotingScript(const std::string &p_prefix)
{
    // Messages sent with one parameter, noted as name, space, value. help is among them, so when
    // F1 sends it with no value the note ends in a bare space: "help ".
    static const char *const kOne[] = {"mouseDown",   "mouseUp",       "mouseDoubleDown", "mouseDoubleUp",
                                       "mouseRelease", "rawKeyDown",   "rawKeyUp",        "keyDown",
                                       "keyUp",       "arrowKey",      "functionKey",     "commandKeyDown",
                                       "controlKeyDown", "optionKeyDown", "help"};
    // Messages noted by name alone. A name missing from both lists, other than mouseMove, gets no
    // handler and so leaves no trace in the expected lists.
    static const char *const kNone[] = {"mouseEnter", "mouseLeave", "returnKey", "enterKey",  "tabKey",
                                        "backspaceKey", "deleteKey", "escapeKey", "copyKey",   "pasteKey",
                                        "cutKey",     "undoKey",    "focusIn",   "focusOut", "dragStart"};
    std::string t_script;
    // With the prefix "B:" the entry for keyDown becomes: on keyDown p, note "B:keyDown " & p,
    // pass keyDown, end keyDown. The pass is what lets the card note a message that the button has
    // already noted.
    for (const char *t_name : kOne)
        t_script += std::string("on ") + t_name + " p\nnote \"" + p_prefix + t_name + " \" & p\npass " + t_name +
                    "\nend " + t_name + "\n";
    for (const char *t_name : kNone)
        t_script += std::string("on ") + t_name + "\nnote \"" + p_prefix + t_name + "\"\npass " + t_name + "\nend " +
                    t_name + "\n";
    // mouseMove is not passed on, unlike the rest, so a move over the button is noted once, as
    // "B:mouseMove 110,105", with no second entry from the card.
    t_script += "on mouseMove x, y\nnote \"" + p_prefix + "mouseMove \" & x & \",\" & y\nend mouseMove\n";
    return t_script;
}

// Returns the trace without the entries that begin with "top:", keeping the order of the others.
// The trace builds up until it is cleared, so a test that wants the notes of one step clears it
// first.
std::vector<std::string> Noted()
{
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 4, "top:") != 0)
            t_noted.push_back(t_entry);
    return t_noted;
}
} // namespace

// Holds an open stack of two cards with a button on the first. The window and the stack share the
// rectangle at 100,100, so a screen point less 100 each way is the card point: screen 210,205 is
// card 110,105, inside the button.
class InputEventsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The message names are set up once for the process; a null TsM_close_card shows that this
        // has not happened yet.
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        // Time moves only when a test advances it, so presses injected in a row count as
        // simultaneous and the double click does not depend on how fast the machine runs.
        TsPlatformHeadlessSetManualClock(true);
        Tsdoubletime = 250;
        Tsdoubledelta = 4;
        Tsdragdelta = 4;
        Tscurtool = T_BROWSE;
        // The hooks the screen installs as it is made (drag target, timers).
        TsDispatchInstallInputHooks();
        // The arrow keys go between cards only where a case asks.
        Tsnavigationarrows = false;
        // The settings hold a pointer to the variable, not its value, so a test can turn the
        // arrows on later by assigning Tsnavigationarrows.
        Tsobjectinputsettings.navigation_arrows = &Tsnavigationarrows;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        // The first card is made with the stack and the second is appended, so m_cards[0] is the
        // current card when the stack opens.
        m_world.Create(TsRectangle{100, 100, 400, 300}, "one");
        m_stack = m_world.Stack();
        m_cards.push_back(m_world.Card());
        m_cards.push_back(m_world.AppendCard("two"));
        m_button = new TsOpaqueButton;
        m_button->setid(m_stack->newid());
        m_button->setname_cstring("B");
        // In card coordinates: on the screen the button covers 200,200 to 250,220.
        m_button->setrect(TsRectangle{100, 100, 50, 20});
        // Without this flag the button refuses the focus, which the Tab case relies on: the card
        // gets focusIn because no control takes it.
        m_button->setflag(false, kTsObjectFlagTraversalOn);
        // The stack takes the control first, then the card makes a layer for it; the layer is what
        // places the button on this card and not on the second.
        m_stack->appendcontrol(m_button);
        m_button->setparent(m_stack);
        m_cards[0]->newcontrol(m_button);
        SetScriptText(m_cards[0], NotingScript(""));
        SetScriptText(m_button, NotingScript("B:"));
        m_stack->open();

        // The window must have the same rectangle as the stack, or the card coordinates in the
        // expected notes would be off.
        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{100, 100, 400, 300}));
        // The pointer starts outside the window.
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        // Opening and the first pointer move may send messages of their own. They are delivered
        // here and then cleared, so each test starts with an empty trace.
        Pump();
        Trace().clear();
    }

    void TearDown() override
    {
        // The pointer leaves while the window and stack still exist, so the leave messages have a
        // target. The window is closed next, and the stack it shows is destroyed after that.
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
        test_support::StackWindow::Close();
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        ScriptTest::TearDown();
    }

    void Pump()
    {
        // Injected events wait in a queue, and nothing reaches a script until this runs. The loop
        // tests the count again after each wait, so events queued during delivery are handled too.
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    }

    // A key typed: down and up, with [p_modifiers] held.
    static void Type(uint32_t p_keysym, uint32_t p_modifiers = 0)
    {
        // Queues four events and delivers none: the caller pumps. The modifiers are dropped after
        // the key goes up, so both key events see them held. Being static, this can be called from
        // the lambdas in the table, which capture nothing.
        TsPlatformHeadlessInjectModifiers(p_modifiers);
        TsPlatformHeadlessInjectKey(p_keysym, p_keysym, true, nullptr);
        TsPlatformHeadlessInjectKey(p_keysym, p_keysym, false, nullptr);
        TsPlatformHeadlessInjectModifiers(0);
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    std::vector<TsCard *> m_cards;
    TsControl *m_button = nullptr;
};

// Raw key messages carry the key code in decimal: Return, 0xff0d, is noted as "rawKeyDown 65293".
// The raw message comes first, then the key's own message, then the releases.
TEST_F(InputEventsTest, EventsReachTheCardAndItsControlsAsMessages)
{
    struct EventCase
    {
        // Printed when the row fails, since all rows share one expectation.
        const char *what;
        std::function<void()> inject;
        std::vector<std::string> noted;
    };
    const EventCase t_cases[] = {
        {"a click on the card",
         [] {
             TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
             TsPlatformHeadlessInjectMouseButton(0, true);
             TsPlatformHeadlessInjectMouseButton(0, false);
         },
         // The card lets go of the keyboard focus before the press; after
         // the release it is given the pointer again.
         {"mouseEnter", "mouseMove 10,10", "focusOut", "mouseDown 1", "mouseUp 1", "mouseMove 10,10"}},
        {"a right click (button 2 of the platform is 3)",
         [] {
             // Unlike a press of button 1, this one is expected to leave the focus alone: the row
             // has no focusOut.
             TsPlatformHeadlessInjectMouseMove(TsPoint{120, 110});
             TsPlatformHeadlessInjectMouseButton(2, true);
             TsPlatformHeadlessInjectMouseButton(2, false);
         },
         {"mouseEnter", "mouseMove 20,10", "mouseDown 3", "mouseUp 3", "mouseMove 20,10"}},
        {"a double click",
         [] {
             // Both presses fall at one point and one clock time, within the 250 and 4 set in
             // SetUp, so the second is sent as mouseDoubleDown and its release as mouseDoubleUp,
             // with no further mouseDown or mouseUp.
             TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
             TsPlatformHeadlessInjectMouseButton(0, true);
             TsPlatformHeadlessInjectMouseButton(0, false);
             TsPlatformHeadlessInjectMouseButton(0, true);
             TsPlatformHeadlessInjectMouseButton(0, false);
         },
         {"mouseEnter", "mouseMove 10,10", "focusOut", "mouseDown 1", "mouseUp 1", "mouseMove 10,10",
          "mouseDoubleDown 1", "mouseDoubleUp 1"}},
        {"over a control and off it again",
         [] {
             // The first move enters the card and then the button; the second stays inside it and
             // sends only a move. Going back to the card sends the button's mouseLeave but no new
             // mouseEnter for the card, which the pointer never left.
             TsPlatformHeadlessInjectMouseMove(TsPoint{210, 205});
             TsPlatformHeadlessInjectMouseMove(TsPoint{211, 206});
             TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
         },
         // What the button passes reaches the card's handlers too.
         {"mouseEnter", "B:mouseEnter", "mouseEnter", "B:mouseMove 110,105", "B:mouseMove 111,106", "B:mouseLeave",
          "mouseLeave", "mouseMove 10,10"}},
        {"leaving the window",
         [] {
             TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
             // 50,50 lies outside the window, whose corner is at 100,100, so the card gets
             // mouseLeave and no mouseMove.
             TsPlatformHeadlessInjectMouseMove(TsPoint{50, 50});
         },
         {"mouseEnter", "mouseMove 10,10", "mouseLeave"}},
        {"a typed character", [] { Type('a'); }, {"rawKeyDown 97", "keyDown a", "rawKeyUp 97", "keyUp a"}},
        {"Return", [] { Type(0xff0d); }, {"rawKeyDown 65293", "returnKey", "rawKeyUp 65293"}},
        {"keypad Enter", [] { Type(0xff8d); }, {"rawKeyDown 65421", "enterKey", "rawKeyUp 65421"}},
        {"Escape", [] { Type(0xff1b); }, {"rawKeyDown 65307", "escapeKey", "rawKeyUp 65307"}},
        {"Tab on a card whose controls refuse the focus", [] { Type(0xff09); },
         {"rawKeyDown 65289", "tabKey", "focusIn", "rawKeyUp 65289"}},
        {"Shift-Tab sends no focusIn", [] { Type(0xff09, kTsPlatformModifierShift); },
         {"rawKeyDown 65289", "tabKey", "rawKeyUp 65289"}},
        {"an arrow key never sends keyUp", [] { Type(0xff51); },
         {"rawKeyDown 65361", "arrowKey left", "rawKeyUp 65361"}},
        {"F1", [] { Type(0xffbe); }, {"rawKeyDown 65470", "functionKey 1", "help ", "rawKeyUp 65470"}},
        {"F12", [] { Type(0xffc9); }, {"rawKeyDown 65481", "functionKey 12", "rawKeyUp 65481"}},
        {"command-c: the modified key, then the copy key", [] { Type('c', kTsPlatformModifierCommand); },
         {"rawKeyDown 99", "commandKeyDown c", "copyKey", "rawKeyUp 99", "keyUp c"}},
        {"control-x", [] { Type('x', kTsPlatformModifierControl); },
         {"rawKeyDown 120", "controlKeyDown x", "rawKeyUp 120", "keyUp x"}},
        {"option-backspace is the undo key", [] { Type(0xff08, kTsPlatformModifierOption); },
         {"rawKeyDown 65288", "undoKey", "rawKeyUp 65288"}},
        {"backspace", [] { Type(0xff08); }, {"rawKeyDown 65288", "backspaceKey", "rawKeyUp 65288"}},
        {"shift-delete is the cut key", [] { Type(0xffff, kTsPlatformModifierShift); },
         {"rawKeyDown 65535", "cutKey", "rawKeyUp 65535"}},
        {"shift-insert is the paste key", [] { Type(0xff63, kTsPlatformModifierShift); },
         {"rawKeyDown 65379", "pasteKey", "rawKeyUp 65379"}},
        {"the wheel, vertical then horizontal",
         [] {
             TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
             // One scroll on both axes gives two raw key presses, 65309 for the vertical and 65311
             // for the horizontal, and no rawKeyUp for either.
             TsPlatformHeadlessInjectMouseScroll(3.0, 3.0);
         },
         {"mouseEnter", "mouseMove 10,10", "rawKeyDown 65309", "rawKeyDown 65311"}},
    };
    for (const EventCase &t_case : t_cases)
    {
        TsPlatformHeadlessAdvanceClock(1);
        Trace().clear();
        t_case.inject();
        Pump();
        EXPECT_EQ(Noted(), t_case.noted) << t_case.what;
        // Takes the pointer out so that the next row starts with a fresh mouseEnter. The messages
        // this causes are pumped now and cleared at the top of the next round.
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
    }
}

TEST_F(InputEventsTest, ClickAndPointerFunctionsAnswerFromTheLastEvents)
{
    SetScriptText(m_cards[0], "on mouseUp\nnote the clickLoc & \"/\" & the clickH & \"/\" & the clickV & \"/\" & "
                              "the mouseStack & \"/\" & the mouseControl\nend mouseUp\n"
                              "on mouseMove\nnote the mouseControl\nend mouseMove\n");
    // Screen 130,140 is card 30,40, the numbers the mouseUp handler reports.
    TsPlatformHeadlessInjectMouseMove(TsPoint{130, 140});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Pump();
    // The empty entries come from mouseMove, once on arrival and once after the release: the
    // mouseControl is empty over the bare card. The mouseUp entry ends in a slash for the same
    // reason.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"", "30,40/30/40/main/", ""}));
    EXPECT_EQ(Eval("the clickStack"), "stack \"main\"");

    // Over the button: the card no longer hears mouseMove, the button does;
    // the mouse control is the button's layer.
    Trace().clear();
    // The card still has its own mouseMove handler. This one does not pass the message, so a
    // single "control 1" shows that the button took it.
    SetScriptText(m_button, "on mouseMove\nnote the mouseControl\nend mouseMove\n");
    TsPlatformHeadlessInjectMouseMove(TsPoint{210, 205});
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"control 1"}));
    EXPECT_EQ(Eval("the mouseStack"), "main");
}

TEST_F(InputEventsTest, ReleasesOfEveryHeldKeyComeTogether)
{
    // Two keys down, then one release: both keys go up, oldest first.
    TsPlatformHeadlessInjectKey('a', 'a', true, nullptr);
    TsPlatformHeadlessInjectKey('b', 'b', true, nullptr);
    // Releasing b alone also releases a, which is still held, and a comes first because it was
    // pressed first.
    TsPlatformHeadlessInjectKey('b', 'b', false, nullptr);
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"rawKeyDown 97", "keyDown a", "rawKeyDown 98", "keyDown b",
                                                 "rawKeyUp 97", "keyUp a", "rawKeyUp 98", "keyUp b"}));
    Trace().clear();
    // The real release of a comes after it was already reported as up, so it must send nothing a
    // second time.
    TsPlatformHeadlessInjectKey('a', 'a', false, nullptr);
    Pump();
    EXPECT_TRUE(Noted().empty());
}

TEST_F(InputEventsTest, AHandlerThatTakesTheRawKeyLeavesTheRest)
{
    // The rawKeyDown handler does not pass its message, which stops keyDown and returnKey from
    // being sent. 113 is the code of q and 65293 that of Return.
    SetScriptText(m_cards[0], "on rawKeyDown k\nnote \"raw \" & k\nend rawKeyDown\n"
                              "on keyDown k\nnote \"key \" & k\nend keyDown\n"
                              "on returnKey\nnote \"return\"\nend returnKey\n");
    Type('q');
    Type(0xff0d);
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"raw 113", "raw 65293"}));
}

TEST_F(InputEventsTest, ArrowKeysGoBetweenCardsWhenNavigationArrowsAreOn)
{
    // Seen at once through the pointer stored in SetUp.
    Tsnavigationarrows = true;
    Type(0xff53);
    Pump();
    EXPECT_EQ(m_stack->getcurcard(), m_cards[1]);
    // The second card has no script: nothing is noted while it is current.
    Trace().clear();
    // Command with the right arrow on the last card has nowhere to go, so the current card stays
    // the same.
    Type(0xff53, kTsPlatformModifierCommand);
    Pump();
    EXPECT_EQ(m_stack->getcurcard(), m_cards[1]);
    // The press goes to the second card, which has no script, and changes the card. The release
    // then finds the first card current, and its script notes 65361, the code 0xff51.
    Type(0xff51, kTsPlatformModifierCommand);
    Pump();
    EXPECT_EQ(m_stack->getcurcard(), m_cards[0]);
    // The release reaches the card that is current by then.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"rawKeyUp 65361"}));
}

TEST_F(InputEventsTest, EventsOfAWindowOfNoStackAreDropped)
{
    TsPlatformWindowRef t_other = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_other));
    // Clear of the stack's window, which ends at 500 across, so the pointer is over this window
    // alone.
    TsPlatformSetWindowContentRect(t_other, TsRectangle{600, 100, 100, 100});
    TsPlatformShowWindow(t_other);
    TsPlatformHeadlessInjectMouseMove(TsPoint{610, 110});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Type('z');
    Pump();
    EXPECT_TRUE(Noted().empty());
    // Events for a window that belongs to no stack must leave the pointer and click stacks unset
    // as well as send no messages.
    EXPECT_EQ(Tsmousestackptr, nullptr);
    EXPECT_EQ(Tsclickstackptr, nullptr);
    TsPlatformReleaseWindow(t_other);
}

TEST(InputKeyTranslation, CodepointsAndKeyCodesBecomeTextAndKeys)
{
    // This test has no fixture to start the library, so it does so itself unless an earlier test
    // already has.
    ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize());
    struct KeyCase
    {
        codepoint_t mapped;
        uint32_t code;
        std::vector<uint16_t> text; // UTF-16 of the text
        // Equal to the code in each row below; what varies is whether the character yields text.
        uint32_t key;
    };
    // The larger codes are 0x1000000 plus the codepoint: 0x20ac gives 0x10020ac. Text is limited
    // to one UTF-16 unit, so 0x1f600, which needs two, gives an empty string.
    const KeyCase t_cases[] = {
        {'a', 'a', {'a'}, 'a'},
        {0xffffffff, 0xff0d, {}, 0xff0d},     // Return: no character, the key code
        {'7', 0xffb7, {'7'}, 0xffb7},         // keypad 7 keeps its key code
        {0xe9, 0xe9, {0xe9}, 0xe9},           // e acute, native but above 127: the key code
        {0x20ac, 0x10020ac, {0x20ac}, 0x10020ac}, // the euro sign has a native form
        {0x4e00, 0x1004e00, {0x4e00}, 0x1004e00}, // no native form: the one UTF-16 character
        {0x1f600, 0x101f600, {}, 0x101f600},  // beyond the basic plane: no text
    };
    for (const KeyCase &t_case : t_cases)
    {
        TsStringRef t_text = nullptr;
        uint32_t t_key = 0;
        ASSERT_TRUE(TsPlatformInputTranslateKey(t_case.mapped, t_case.code, t_text, t_key));
        std::vector<uint16_t> t_units;
        for (uindex_t i = 0; i < TsStringGetLength(t_text); i++)
            t_units.push_back(TsStringGetCharAtIndex(t_text, i));
        EXPECT_EQ(t_units, t_case.text) << std::hex << t_case.mapped;
        EXPECT_EQ(t_key, t_case.key) << std::hex << t_case.mapped;
        // The translation hands back a string that the caller must release, even when it is empty.
        TsValueRelease(t_text);
    }
}

TEST_F(InputEventsTest, ADragOfTextOverAControlThatAcceptsItDropsThere)
{
    // Setting the acceptDrop in dragEnter is what makes the button a drop target; the result read
    // at the end depends on it.
    SetScriptText(m_button, "on dragEnter\nnote \"B:dragEnter\"\nset the acceptDrop to true\nend dragEnter\n"
                            "on dragMove x, y\nnote \"B:dragMove \" & x & \",\" & y\nend dragMove\n"
                            "on dragDrop\nnote \"B:dragDrop \" & the dragData[\"text\"]\nend dragDrop\n");
    SetScriptText(m_cards[0], "on dragMove x, y\nnote \"dragMove \" & x & \",\" & y\nend dragMove\n");
    // Enters over the bare card at 20,20, which the card hears as a dragMove. The drag must enter
    // before it can move or drop; 7 is the byte length of "dragged".
    ASSERT_TRUE(TsPlatformHeadlessInjectDragEnter(TsPoint{120, 120}, kTsPlatformDragOperationCopy,
                                                  kTsPlatformPasteboardFlavorUTF8, "dragged", 7));
    TsPlatformHeadlessInjectDragMove(TsPoint{210, 205});
    TsPlatformHeadlessInjectDragDrop();
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"dragMove 20,20", "B:dragEnter", "B:dragMove 110,105",
                                                 "B:dragDrop dragged"}));
    TsPlatformDragOperation t_operation;
    bool t_accepted;
    // Reads what the drag source would be told: the copy operation offered on entry, and that the
    // drop was accepted.
    TsPlatformHeadlessGetDropResult(t_operation, t_accepted);
    EXPECT_EQ(t_operation, kTsPlatformDragOperationCopy);
    EXPECT_TRUE(t_accepted);
    EXPECT_EQ(Tsmousestackptr, nullptr);
}

TEST_F(InputEventsTest, AControlDeletedByAHandlerOnTheWayLeavesTheSearchSound)
{
    // With no script on the button its messages go on to the card, whose handlers then run with
    // the button as the target.
    SetScriptText(m_button, "");
    // The name test limits the deletion to the button's own leave. The card's mouseLeave, sent
    // when the pointer goes out in TearDown, has another target and deletes nothing.
    SetScriptText(m_cards[0], "on mouseLeave\nnote \"leave \" & the short name of the target\n"
                              "if the short name of the target is \"B\" then delete button \"B\"\nend mouseLeave\n"
                              "on mouseMove x, y\nnote \"move \" & x & \",\" & y\nend mouseMove\n");
    TsPlatformHeadlessInjectMouseMove(TsPoint{210, 205});
    // This move makes the button's mouseLeave delete the button while the same move is still being
    // handled; the card must still get "move 10,10" afterwards.
    TsPlatformHeadlessInjectMouseMove(TsPoint{110, 110});
    TsPlatformHeadlessInjectMouseMove(TsPoint{111, 110});
    Pump();
    EXPECT_EQ(Noted(), (std::vector<std::string>{"move 110,105", "leave B", "move 10,10", "move 11,10"}));
    // The button was the card's one control, so no layers remain. m_button must not be used after
    // this.
    EXPECT_EQ(m_cards[0]->getlayers(), nullptr);
}

TEST_F(InputEventsTest, HidingOrMovingTheControlUnderAStillPointerSendsItsLeaveAndShowingItItsEnter)
{
    // The card is silenced so that the button's entries are the only ones noted.
    SetScriptText(m_cards[0], "");
    SetScriptText(m_button, "on mouseEnter\nnote \"enter\"\nend mouseEnter\n"
                            "on mouseLeave\nnote \"leave\"\nend mouseLeave\n");
    TsPlatformHeadlessInjectMouseMove(TsPoint{210, 205});
    Pump();
    ASSERT_EQ(Noted(), (std::vector<std::string>{"enter"}));

    TsExecContext t_ctxt;
    // The steps run in order on one button, each starting from the state the last one left, and
    // the pointer stays at card 110,105 throughout. A message is due only when a step changes
    // whether the button is under it: 90,90 sized 80 by 40 still covers the point, so growing
    // sends nothing.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        std::vector<std::string> noted;
    } t_steps[] = {
        {"hidden", [&] { m_button->SetVisible(t_ctxt, 0, false); }, {"leave"}},
        {"hidden again", [&] { m_button->SetVisible(t_ctxt, 0, false); }, {}},
        {"shown", [&] { m_button->SetVisible(t_ctxt, 0, true); }, {"enter"}},
        {"moved off the pointer", [&] { m_button->SetRectangle(t_ctxt, TsRectangle{300, 200, 50, 20}); }, {"leave"}},
        {"moved elsewhere off it", [&] { m_button->SetRectangle(t_ctxt, TsRectangle{300, 230, 50, 20}); }, {}},
        {"moved back under it", [&] { m_button->SetRectangle(t_ctxt, TsRectangle{100, 100, 50, 20}); }, {"enter"}},
        {"set to its own rectangle", [&] { m_button->SetRectangle(t_ctxt, TsRectangle{100, 100, 50, 20}); }, {}},
        {"grown under it", [&] { m_button->SetRectangle(t_ctxt, TsRectangle{90, 90, 80, 40}); }, {}},
    };
    for (const Step &t_step : t_steps)
    {
        Trace().clear();
        t_step.act();
        // No pointer event is injected in these steps; the enter or leave comes from the change to
        // the button itself and is noted by the time the queue is empty.
        Pump();
        EXPECT_EQ(Noted(), t_step.noted) << t_step.what;
    }
}
