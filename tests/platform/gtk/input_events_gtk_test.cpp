// A click and typed keys sent by xdotool to a real window of the GTK
// backend, on a private Xvfb server, reach the handlers of the script of
// the card of the stack shown in that window, through the engine's input
// handlers; a click on a button there reaches the button.

#include "../../objects/stack_support.h"

#include "controls/button.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/gtk/gtk.h"
#include "platform/input_handlers.h"
#include "platform/platform-private.h"
#include "startup/interface_globals.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"
#include "tests/support/xvfb_gtk.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace stack_test;

namespace
{
// Keeps the trace's order and drops entries that start with "top:", so {"top:x", "mouseDown 1"}
// gives {"mouseDown 1"}. An entry shorter than four characters simply compares unequal and is
// kept.
std::vector<std::string> Noted()
{
    std::vector<std::string> t_noted;
    for (const std::string &t_entry : Trace())
        if (t_entry.compare(0, 4, "top:") != 0)
            t_noted.push_back(t_entry);
    return t_noted;
}
} // namespace

class InputEventsGtkTest : public ScriptTest
{
protected:
    // One server serves the whole suite, while the backend, stack and window are made anew for
    // each test.
    static void SetUpTestSuite() { test_support::XvfbGtk::StartSuite(); }
    static void TearDownTestSuite() { test_support::XvfbGtk::StopSuite(); }

    void SetUp() override
    {
        // A fatal failure inside a helper returns only from that helper; the macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::CheckServer());
        ScriptTest::SetUp();
        // A null name means the table is not filled yet, so only the first test in the process to
        // get here fills it.
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::SetBackend());
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        m_world.Create(TsRectangle{200, 150, 300, 200});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        SetScriptText(m_card, "on mouseDown b\nnote \"mouseDown \" & b\nend mouseDown\n"
                              "on mouseUp b\nnote \"mouseUp \" & b & \" at \" & the clickLoc\nend mouseUp\n"
                              "on keyDown k\nnote \"keyDown \" & k\nend keyDown\n"
                              "on returnKey\nnote \"returnKey\"\nend returnKey\n"
                              "on arrowKey d\nnote \"arrowKey \" & d\nend arrowKey\n");
        m_stack->open();

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{200, 150, 300, 200}));
        // xdotool's typed keys go to whichever window has the focus, so no test may start before
        // this one has it.
        ASSERT_TRUE(Turn(5, [] { return test_support::StackWindow::Window()->IsFocused(); }));
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp ended early on a fatal failure.
        if (!test_support::XvfbGtk::Ready())
            return;
        // The window goes before the stack it shows, with a short turn of the event loop while the
        // hooks are still in place.
        test_support::StackWindow::Release();
        Turn(0.1);
        test_support::StackWindow::Unhook();
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
        ScriptTest::TearDown();
    }

    static bool Turn(double p_seconds, const std::function<bool()> &p_done = nullptr)
    {
        return test_support::XvfbGtk::Turn(p_seconds, p_done);
    }
    static void Client(const std::vector<std::string> &p_argv) { test_support::XvfbGtk::Client(p_argv); }

    test_support::DispatchedStack<RecordingDispatch> m_world;
    // Both pointers are taken from m_world after Create and must not be used after its Destroy.
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

TEST_F(InputEventsGtkTest, AClickAndTypedKeysFromXdotoolReachTheCardScript)
{
    // The content starts at 200,150 on the screen, so 250,190 is 50,40 in the card, the clickLoc
    // expected below.
    Client({"xdotool", "mousemove", "--sync", "250", "190"});
    Client({"xdotool", "click", "1"});
    // With >= an unexpected extra message also ends the wait, and the comparison then prints the
    // whole list.
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"mouseDown 1", "mouseUp 1 at 50,40"}));
    EXPECT_EQ(Tsclickstackptr, m_stack);

    Trace().clear();
    // Return and Left must arrive as returnKey and arrowKey alone; a keyDown for either would add
    // an entry.
    Client({"xdotool", "type", "--delay", "20", "ab"});
    Client({"xdotool", "key", "Return", "Left"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 4; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"keyDown a", "keyDown b", "returnKey", "arrowKey left"}));
}

TEST_F(InputEventsGtkTest, AClickOnARealButtonSendsMouseDownAndMouseUpToIt)
{
    TsButton *t_button = new TsButton;
    t_button->setid(m_stack->newid());
    t_button->setname_cstring("OK");
    t_button->setrect(TsRectangle{100, 100, 60, 24});
    m_stack->appendcontrol(t_button);
    t_button->setparent(m_stack);
    m_card->newcontrol(t_button);
    t_button->open();
    // The card's handlers stay installed, so the "OK" prefix shows that the button got the click.
    SetScriptText(t_button, "on mouseDown b\nnote \"OK down \" & b\nend mouseDown\n"
                            "on mouseUp b\nnote \"OK up \" & b & \" \" & the hilite of me\nend mouseUp\n");
    // The window's content starts at 200,150 on the screen.
    Client({"xdotool", "mousemove", "--sync", "330", "262"});
    // 330,262 is 130,112 in the content, the centre of the button's 60 by 24 rectangle at 100,100.
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    // The final false shows that the hilite is already off when the mouseUp handler runs.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"OK down 1", "OK up 1 false"}));
}
