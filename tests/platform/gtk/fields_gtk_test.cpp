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
#include "tests/support/dispatched_stack.h"
#include "tests/support/stack_window.h"
#include "tests/support/xvfb_gtk.h"
#include "text/field.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace stack_test;

namespace
{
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
    static void SetUpTestSuite() { test_support::XvfbGtk::StartSuite(); }
    static void TearDownTestSuite() { test_support::XvfbGtk::StopSuite(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::CheckServer());
        ScriptTest::SetUp();
        if (TsM_close_card == nullptr)
            TsU_initialize_names();
        ASSERT_TRUE(TsGraphicsInitialize());
        // Text is measured and drawn in the graphics library's fonts, as the
        // engine program gives them.
        TsFontlistSetServices(&kTsFontlistGraphicsServices);
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::SetBackend());
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        m_world.Create(TsRectangle{200, 150, 300, 200});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        // A field over the whole card; lines of 16 pixels, the first from
        // card y 4 (top margin 8 and border 2, less 6), the second from 20.
        m_field = static_cast<TsField *>(TsFieldCreateControl());
        m_field->setname_cstring("F");
        m_field->setrect(TsRectangle{0, 0, 300, 200});
        m_world.AddControl(m_field);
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

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{200, 150, 300, 200}));
        ASSERT_TRUE(Tsstacks->add(m_stack));
        ASSERT_TRUE(Turn(5, [] { return test_support::StackWindow::Window()->IsFocused(); }));
    }

    void TearDown() override
    {
        if (!test_support::XvfbGtk::Ready())
            return;
        test_support::StackWindow::Release();
        Turn(0.1);
        test_support::StackWindow::Unhook();
        Tsactivefield = nullptr;
        m_world.Destroy();
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
        TsFontlistSetServices(nullptr);
        TsGraphicsFinalize();
        ScriptTest::TearDown();
    }

    static bool Turn(double p_seconds, const std::function<bool()> &p_done = nullptr)
    {
        return test_support::XvfbGtk::Turn(p_seconds, p_done);
    }
    static void Client(const std::vector<std::string> &p_argv) { test_support::XvfbGtk::Client(p_argv); }

    std::pair<int32_t, int32_t> Mark()
    {
        int32_t s = -1, e = -1;
        if (!m_field->selectedmark(false, s, e, true))
            return {-1, -1};
        return {s, e};
    }

    test_support::DispatchedStack<RecordingDispatch> m_world;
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
