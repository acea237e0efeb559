// Buttons worked through the headless seam: for each style and look, the
// messages a click, a drag off, a drag off and back and the keys send, and
// the hilite the button shows during and after them; radio families.

#include "../objects/stack_support.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"

#include "controls/button.h"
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
// The button's pointer messages, noted with their parameters and kept.
const char *const kNotingScript = "on mouseDown p\nnote \"down \" & p\nend mouseDown\n"
                                  "on mouseUp p\nnote \"up \" & p\nend mouseUp\n"
                                  "on mouseRelease p\nnote \"release \" & p\nend mouseRelease\n";

// Entries that start with "top:" are dropped and the others keep their order, so a test compares
// just what the button scripts noted. An entry shorter than four characters never equals the
// prefix and is kept.
std::vector<std::string> Noted()
{
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 4, "top:") != 0)
            t_noted.push_back(t_entry);
    return t_noted;
}

constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMac = 4;
} // namespace

class ButtonClicksTest : public ScriptTest
{
protected:
    // The steps build on each other: names and backend first, then the input settings and hooks,
    // then the stack with its buttons, and the window last. The trace is cleared again at the end,
    // so a test starts with no message left from opening the stack.
    void SetUp() override
    {
        ScriptTest::SetUp();
        // A null TsM_close_card is taken as the sign that the names are not set up yet, so they
        // are initialized once even though this runs before each test.
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        // With the manual clock a test decides how much time lies between two clicks, and the
        // result does not depend on how fast the machine runs. Against a double click time of 250,
        // advancing by 1000 keeps clicks apart.
        TsPlatformHeadlessSetManualClock(true);
        Tsdoubletime = 250;
        Tsdoubledelta = 4;
        Tsdragdelta = 4;
        Tscurtool = T_BROWSE;
        TsDispatchInstallInputHooks();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        // The look is a global that the tests change, so its value is kept here for TearDown to
        // put back.
        m_saved_look = Tslook;
        Trace().clear();

        m_world.Create(TsRectangle{100, 100, 400, 300});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        // Two buttons side by side on the card: "A" at 0,0 and "B" at 100,0;
        // the window shows the card from 100,100 on the screen.
        for (int i = 0; i < 2; i++)
        {
            TsButton *t_button = new TsButton;
            t_button->setid(m_stack->newid());
            t_button->setname_cstring(i == 0 ? "A" : "B");
            // The second pass gives B the card rectangle 100..149 by 0..19, which is 200..249 by
            // 100..119 on the screen. That is why x 210 hits B, while x 180 falls in the gap
            // between the two buttons.
            t_button->setrect(TsRectangle{int16_t(100 * i), 0, 50, 20});
            m_stack->appendcontrol(t_button);
            t_button->setparent(m_stack);
            m_card->newcontrol(t_button);
            SetScriptText(t_button, kNotingScript);
            // The index is what the tests go by: 0 is A and 1 is B. The pointers are borrowed and
            // must not be used once m_world is destroyed.
            m_buttons.push_back(t_button);
        }
        m_stack->open();

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{100, 100, 400, 300}));
        // The pointer is parked outside the window before the trace is cleared, so a test's first
        // move onto a button really enters it.
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
        Trace().clear();
    }

    void TearDown() override
    {
        // The pointer leaves and the queue is drained while the window and stack still exist, so
        // no event is left to arrive for objects that are gone.
        TsPlatformHeadlessInjectMouseMove(TsPoint{0, 0});
        Pump();
        test_support::StackWindow::Close();
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Tslook = m_saved_look;
        ScriptTest::TearDown();
    }

    // Injected events take effect here. The count is read again on each turn, so events queued by
    // a handler are dealt with before this returns.
    void Pump()
    {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    }

    // Screen positions: button A lies under 100..149 x 100..119.
    static void MoveTo(int16_t p_x, int16_t p_y) { TsPlatformHeadlessInjectMouseMove(TsPoint{p_x, p_y}); }
    static void Press() { TsPlatformHeadlessInjectMouseButton(0, true); }
    static void Release() { TsPlatformHeadlessInjectMouseButton(0, false); }

    // Draining the queue first means the state read is the one after everything injected so far.
    // The tests rely on this and often call it straight after a press, move or release.
    bool Hilited(int p_which)
    {
        Pump();
        return m_buttons[p_which]->getstate(kTsButtonStateHilited) != 0;
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    std::vector<TsButton *> m_buttons;
    uint16_t m_saved_look = 0;
};

// Each row runs one press, drag and release on button A. For "dragged off and back", the press at
// 110 hilites, the move to 180 clears it, the move to 120 hilites again, and the release there
// clears it and sends "up 1" instead of "release 1".
TEST_F(ButtonClicksTest, ClicksAndDragsSendTheirMessagesAndMoveTheHilite)
{
    struct ClickCase
    {
        const char *what;
        int32_t style;
        uint16_t look;
        bool initial;                       // the hilite before the press
        std::vector<int16_t> path;          // x positions after the press (y stays 110); the last is the release's
        // This must hold one entry more than path, because entry 0 belongs to the press and entry
        // i + 1 to move i.
        std::vector<bool> hilites;          // the hilite after the press, then after each move
        bool after;                         // the hilite after the release
        std::vector<std::string> noted;
    };
    const ClickCase t_cases[] = {
        {"standard button, released inside", 0, kLookMotif, false, {110}, {true, true}, false, {"down 1", "up 1"}},
        {"standard button, dragged off and released there", 0, kLookMotif, false, {180}, {true, false}, false,
         {"down 1", "release 1"}},
        {"standard button, dragged off and back", 0, kLookMotif, false, {180, 120}, {true, false, true}, false,
         {"down 1", "up 1"}},
        {"check box in the Macintosh look: the press leaves it, the release inside toggles", 3, kLookMac, false,
         {110}, {false, false}, true, {"down 1", "up 1"}},
        {"check box in the Macintosh look, released outside: unchanged", 3, kLookMac, false, {180}, {false, false},
         false, {"down 1", "release 1"}},
        {"check box in the Macintosh look, hilited, released inside: cleared", 3, kLookMac, true, {110},
         {true, true}, false, {"down 1", "up 1"}},
        {"check box in the Motif look: the press toggles, dragging out restores", 3, kLookMotif, false, {180, 110},
         {true, false, true}, true, {"down 1", "up 1"}},
        {"radio button already hilited stays so through press, drag and release", 4, kLookMotif, true, {180, 110},
         {true, true, true}, true, {"down 1", "up 1"}},
    };
    TsExecContext t_ctxt;
    for (const ClickCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // Far enough apart that no click makes a double click.
        TsPlatformHeadlessAdvanceClock(1000);
        TsButton *t_button = m_buttons[0];
        Tslook = t_case.look;
        // The rows share one button, so look, style and hilite are all set afresh. The first check
        // box row, for one, ends hilited while the next must start clear.
        t_button->SetStyle(t_ctxt, t_case.style);
        t_button->sethilite(0, t_case.initial ? 1 : 0);
        ASSERT_EQ(Hilited(0), t_case.initial);
        MoveTo(110, 110);
        Pump();
        // Cleared after the pointer is on the button, so that anything noted by the move is not
        // counted with the click.
        Trace().clear();
        Press();
        EXPECT_EQ(Hilited(0), t_case.hilites[0]) << "after the press";
        for (size_t i = 0; i < t_case.path.size(); i++)
        {
            MoveTo(t_case.path[i], 110);
            EXPECT_EQ(Hilited(0), t_case.hilites[i + 1]) << "after move " << i;
        }
        // The release carries no position of its own and happens where the last move left the
        // pointer: at 180 it is outside A, at 110 or 120 inside.
        Release();
        EXPECT_EQ(Hilited(0), t_case.after) << "after the release";
        EXPECT_EQ(Noted(), t_case.noted);
        MoveTo(0, 0);
        Pump();
    }
}

TEST_F(ButtonClicksTest, AClickOnARadioButtonUnhilitesTheRestOfItsFamily)
{
    TsExecContext t_ctxt;
    Tslook = kLookMotif;
    for (TsButton *t_button : m_buttons)
    {
        t_button->SetStyle(t_ctxt, 4);
        t_button->SetFamily(t_ctxt, 1);
    }
    m_buttons[0]->sethilite(0, 1);
    // The press lands on B while A holds the hilite, so A can lose it only through the family they
    // share.
    MoveTo(210, 110);
    Press();
    Release();
    Pump();
    EXPECT_FALSE(Hilited(0));
    EXPECT_TRUE(Hilited(1));
    // Another family is left alone.
    m_buttons[0]->SetFamily(t_ctxt, 2);
    m_buttons[0]->sethilite(0, 1);
    TsPlatformHeadlessAdvanceClock(1000);
    MoveTo(210, 110);
    Press();
    Release();
    // A was hilited again after it moved to family 2, so this click on B must not reach it. B was
    // hilited already and, being a radio button, is not toggled off by a second click.
    EXPECT_TRUE(Hilited(0));
    EXPECT_TRUE(Hilited(1));
}

// A key that activates the button sends mouseUp with no mouseDown before it, so the expected list
// is a lone "up 1", or empty where the key is ignored.
TEST_F(ButtonClicksTest, KeysPressAFocusedButton)
{
    struct KeyCase
    {
        const char *what;
        uint32_t key;
        uint32_t modifiers;
        std::vector<std::string> noted;
    };
    const KeyCase t_cases[] = {
        {"space", ' ', 0, {"up 1"}},
        {"Return while armed by the focus", 0xff0d, 0, {"up 1"}},
        {"keypad Enter while armed", 0xff8d, 0, {"up 1"}},
        {"option-space does nothing", ' ', kTsPlatformModifierOption, {}},
        {"a letter does nothing", 'x', 0, {}},
    };
    Tslook = kLookMotif;
    // Focus is given once for all rows, and the second and third rows also need the button to stay
    // armed after the keys before them.
    m_stack->kfocusset(m_buttons[0]);
    Pump();
    ASSERT_NE(m_buttons[0]->getstate(kTsObjectStateFocused), 0u);
    ASSERT_NE(m_buttons[0]->getstate(kTsButtonStateArmed), 0u);
    for (const KeyCase &t_case : t_cases)
    {
        Trace().clear();
        // The modifier change, both key events and the reset are queued in this order and handled
        // by the one Pump below. The reset keeps Option from still being down for the next row's
        // key.
        TsPlatformHeadlessInjectModifiers(t_case.modifiers);
        TsPlatformHeadlessInjectKey(t_case.key, t_case.key, true, nullptr);
        TsPlatformHeadlessInjectKey(t_case.key, t_case.key, false, nullptr);
        TsPlatformHeadlessInjectModifiers(0);
        Pump();
        EXPECT_EQ(Noted(), t_case.noted) << t_case.what;
        // An activated push button comes back up, visited.
        EXPECT_FALSE(Hilited(0)) << t_case.what;
    }
    EXPECT_NE(m_buttons[0]->getstate(kTsButtonStateVisited), 0u);
}

TEST_F(ButtonClicksTest, AMnemonicLetterActivatesItsButtonAndGoesWithTheLabel)
{
    TsExecContext t_ctxt;
    Tslook = kLookMotif;
    TsStringRef t_label = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Go", t_label));
    m_buttons[1]->SetLabel(t_ctxt, t_label);
    TsValueRelease(t_label);
    // Mnemonics count from 1, so 1 picks the "G" of "Go". The lower case "g" typed below still
    // matches it.
    m_buttons[1]->SetMnemonic(t_ctxt, 1);
    ASSERT_EQ(m_stack->getnmnemonics(), 1);
    TsPlatformHeadlessInjectKey('g', 'g', true, nullptr);
    TsPlatformHeadlessInjectKey('g', 'g', false, nullptr);
    Pump();
    // The test never gives B the focus; the mnemonic alone brings the key to it.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"up 1"}));
    // A mnemonic past the label's end registers nothing; none at all
    // removes it.
    m_buttons[1]->SetMnemonic(t_ctxt, 3);
    EXPECT_EQ(m_stack->getnmnemonics(), 0);
    // Position 2 is the "o", the last letter of the label, so it registers again where 3 did not.
    m_buttons[1]->SetMnemonic(t_ctxt, 2);
    EXPECT_EQ(m_stack->getnmnemonics(), 1);
    m_buttons[1]->SetMnemonic(t_ctxt, 0);
    EXPECT_EQ(m_stack->getnmnemonics(), 0);
}
