// A field in a real GTK window on a private Xvfb server, worked with
// xdotool as a user would: a click right of a line puts the caret at its
// end, a press dragged down to the next line selects from the press to the
// pointer, and a locked field's click sends mouseDown and mouseUp.

#include "../../objects/stack_support.h"

#include "graphics/graphics.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/gtk/gtk.h"
#include "platform/input_handlers.h"
#include "platform/platform-private.h"
#include "startup/font_list.h"
#include "startup/interface_globals.h"
#include "tests/platform/xvfb.h"
#include "text/field.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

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

class FieldsGtkTest : public ScriptTest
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
        ASSERT_TRUE(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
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
        // A field over the whole card; lines of 16 pixels, the first from
        // card y 4 (top margin 8 and border 2, less 6), the second from 20.
        m_field = static_cast<TsField *>(TsFieldCreateControl());
        m_field->setid(m_stack->newid());
        m_field->setname_cstring("F");
        m_field->setrect(TsRectangle{0, 0, 300, 200});
        m_stack->appendcontrol(m_field);
        m_field->setparent(m_stack);
        m_card->newcontrol(m_field);
        SetScriptText(m_field, "on mouseDown p\nnote \"down \" & p\nend mouseDown\n"
                               "on mouseUp p\nnote \"up \" & p\nend mouseUp\n"
                               "on selectionChanged\nnote \"selection\"\nend selectionChanged\n");
        TsExecContext t_ctxt;
        uint32_t t_height = 16;
        m_field->SetTextHeight(t_ctxt, &t_height);
        m_field->setflag(true, kTsFieldFlagFixedHeight);
        m_stack->open();
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString("one two three\nfour five\nsix", t_text));
        EXPECT_TRUE(m_field->settext(0, t_text, false));
        TsValueRelease(t_text);

        ASSERT_TRUE(TsPlatformCreateWindow(s_stack_window));
        TsPlatformSetWindowContentRect(s_stack_window, TsRectangle{200, 150, 300, 200});
        TsPlatformShowWindow(s_stack_window);
        s_window_stack = m_stack;
        TsPlatformInputSetStackLookup(TsPlatformInputStackLookup{StackOfWindow, nullptr});
        TsPlatformHandlers t_handlers = {};
        TsPlatformInputFillHandlers(t_handlers);
        TsPlatformSetHandlers(&t_handlers);
        ASSERT_TRUE(Tsstacks->add(m_stack));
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
        Tsactivefield = nullptr;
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
        TsFontlistSetServices(nullptr);
        TsGraphicsFinalize();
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

    std::pair<int32_t, int32_t> Mark()
    {
        int32_t s = -1, e = -1;
        if (!m_field->selectedmark(false, s, e, true))
            return {-1, -1};
        return {s, e};
    }

    RecordingDispatch *m_dispatch = nullptr;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
    TsField *m_field = nullptr;
};

// The window's content lies at 200,150 on the screen: the first line from
// y 154 to 170, the second from 170 to 186.
TEST_F(FieldsGtkTest, AClickPlacesTheCaretAndADragSelects)
{
    Client({"xdotool", "mousemove", "--sync", "480", "160"});
    Turn(0.2);
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return !Noted().empty(); }));
    // An editable field: no mouseDown or mouseUp, the caret at the end.
    EXPECT_EQ(Noted(), (std::vector<std::string>{"selection"}));
    EXPECT_EQ(Mark(), std::make_pair(13, 13));
    EXPECT_EQ(Tsactivefield, m_field);

    // Far enough in time that the press is no double click.
    Turn(0.6);
    Trace().clear();
    Client({"xdotool", "mousemove", "--sync", "201", "160"});
    Turn(0.2);
    Client({"xdotool", "mousedown", "1"});
    Turn(0.2);
    Client({"xdotool", "mousemove", "--sync", "300", "165"});
    Turn(0.1);
    Client({"xdotool", "mousemove", "--sync", "480", "178"});
    Turn(0.2);
    Client({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(Turn(5, [] { return !Noted().empty(); }));
    EXPECT_EQ(Mark(), std::make_pair(0, 23));
}

TEST_F(FieldsGtkTest, ALockedFieldSendsItsMouseMessages)
{
    m_field->setflag(true, kTsFieldFlagLockText);
    Client({"xdotool", "mousemove", "--sync", "250", "175"});
    Turn(0.2);
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 3; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"down 1", "selection", "up 1"}));
}
