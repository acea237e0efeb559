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
#include "tests/platform/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace stack_test;

namespace
{
xvfb::Server *s_server = nullptr;
std::string s_skip;
std::string s_error;
TsStack *s_window_stack = nullptr;
TsPlatformWindowRef s_stack_window = nullptr;

TsStack *StackOfWindow(TsPlatformWindowRef p_window)
{
    return p_window == s_stack_window ? s_window_stack : nullptr;
}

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
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize());
        s_server = new xvfb::Server();
        std::string t_error;
        if (!s_server->Start(t_error))
        {
            if (t_error == "missing")
                s_skip = "Xvfb is not installed: the real-window tests need it";
            else
                s_error = t_error;
            return;
        }
        setenv("DISPLAY", s_server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        if (!s_skip.empty())
            GTEST_FAIL() << s_skip;
        ASSERT_TRUE(s_error.empty()) << s_error;
        ScriptTest::SetUp();
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformGtkGetBackend())) << "GTK could not open " << s_server->Display();
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        m_dispatch = new RecordingDispatch;
        Tsdispatcher = m_dispatch;
        Tsstacks = new TsStacklist;
        m_stack = new TsStack;
        m_stack->setparent(m_dispatch);
        m_stack->setname_cstring("main");
        m_stack->setrectangle(TsRectangle{200, 150, 300, 200});
        Tsdefaultstackptr = m_stack;
        m_card = new TsCard;
        m_card->setid(m_stack->newid());
        m_card->resize(300, 200);
        m_stack->appendcard(m_card);
        SetScriptText(m_card, "on mouseDown b\nnote \"mouseDown \" & b\nend mouseDown\n"
                              "on mouseUp b\nnote \"mouseUp \" & b & \" at \" & the clickLoc\nend mouseUp\n"
                              "on keyDown k\nnote \"keyDown \" & k\nend keyDown\n"
                              "on returnKey\nnote \"returnKey\"\nend returnKey\n"
                              "on arrowKey d\nnote \"arrowKey \" & d\nend arrowKey\n");
        m_stack->open();

        ASSERT_TRUE(TsPlatformCreateWindow(s_stack_window));
        TsPlatformSetWindowContentRect(s_stack_window, TsRectangle{200, 150, 300, 200});
        TsPlatformShowWindow(s_stack_window);
        s_window_stack = m_stack;
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{StackOfWindow, nullptr});
        TsPlatformHandlers t_handlers = {};
        TsPlatformInputFillHandlers(t_handlers);
        TsPlatformSetHandlers(&t_handlers);
        ASSERT_TRUE(Turn(5, [] { return s_stack_window->IsFocused(); }));
    }

    void TearDown() override
    {
        if (!s_skip.empty() || !s_error.empty())
            return;
        TsPlatformReleaseWindow(s_stack_window);
        Turn(0.1);
        TsPlatformSetHandlers(nullptr);
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{});
        TsPlatformInputReset();
        s_stack_window = nullptr;
        s_window_stack = nullptr;
        Tsmousestackptr = Tsclickstackptr = nullptr;
        m_stack->destroy();
        delete Tsstacks;
        Tsstacks = nullptr;
        Tsdispatcher = nullptr;
        delete m_dispatch;
        TsObjectFreeDeleted();
        Tsdefaultstackptr = nullptr;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
        ScriptTest::TearDown();
    }

    static bool Turn(double p_seconds, const std::function<bool()> &p_done = nullptr)
    {
        auto t_end = std::chrono::steady_clock::now() + std::chrono::duration<double>(p_seconds);
        while (std::chrono::steady_clock::now() < t_end)
        {
            if (p_done && p_done())
                return true;
            TsPlatformWaitForEvent(0.02, false);
        }
        return p_done && p_done();
    }

    static void Client(const std::vector<std::string> &p_argv)
    {
        std::string t_output;
        xvfb::Run(p_argv, [] { TsPlatformWaitForEvent(0.01, false); }, t_output, 10.0);
    }

    RecordingDispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

TEST_F(InputEventsGtkTest, AClickAndTypedKeysFromXdotoolReachTheCardScript)
{
    Client({"xdotool", "mousemove", "--sync", "250", "190"});
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"mouseDown 1", "mouseUp 1 at 50,40"}));
    EXPECT_EQ(Tsclickstackptr, m_stack);

    Trace().clear();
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
    SetScriptText(t_button, "on mouseDown b\nnote \"OK down \" & b\nend mouseDown\n"
                            "on mouseUp b\nnote \"OK up \" & b & \" \" & the hilite of me\nend mouseUp\n");
    // The window's content starts at 200,150 on the screen.
    Client({"xdotool", "mousemove", "--sync", "330", "262"});
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"OK down 1", "OK up 1 false"}));
}
