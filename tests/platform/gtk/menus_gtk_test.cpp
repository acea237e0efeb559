// Menus in real GTK windows on a private Xvfb server: the menu bar made
// from a group's buttons along the top of a stack's window, opened with a
// click from xdotool and an item picked with the keys, sends menuPick to
// its button; a button's pop-up menu (GTK's under the native theme) picked
// with the keys; an accelerator
// typed with xdotool picks the menu bar's item; the bar hidden and shown.

#include "../../objects/stack_support.h"

#include "controls/button.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "platform/gtk/gtk.h"
#include "platform/input_handlers.h"
#include "platform/menus.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "startup/interface_globals.h"
#include "tests/support/dispatched_stack.h"
#include "tests/support/native_theme.h"
#include "tests/support/stack_window.h"
#include "tests/support/xvfb_gtk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>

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
// GTK's menus lay out their text through pango and fontconfig, and
// fontconfig keeps part of its parsed configuration allocated to the end of
// the process; the leak checker of a sanitizer build reports it. These
// tests are left to the ordinary build there.
#if defined(__SANITIZE_ADDRESS__)
#define TS_SKIP_UNDER_LEAK_CHECK() GTEST_SKIP() << "GTK's text leaves fontconfig's configuration allocated at exit"
#else
#define TS_SKIP_UNDER_LEAK_CHECK() (void)0
#endif
} // namespace

class MenusGtkTest : public ScriptTest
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
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::SetBackend());
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
        Tsbuttonstate = 0;
        Trace().clear();

        m_world.Create(TsRectangle{200, 150, 300, 200});
        m_stack = m_world.Stack();
        m_card = m_world.Card();
        m_stack->open();

        ASSERT_TRUE(test_support::StackWindow::Open(m_stack, TsRectangle{200, 150, 300, 200}, [](TsPlatformHandlers &x_handlers) {
            x_handlers.menu_update = TsPlatformHandleMenuUpdate;
            x_handlers.menu_select = TsPlatformHandleMenuSelect;
        }));
        Tsstacklistactivatehook = TsButtonActivateFromKey;
        ASSERT_TRUE(Tsstacks->add(m_stack));
        m_saved_screen = Tsscreen;
        m_screen = new TsScreenDC;
        Tsscreen = m_screen;
        ASSERT_TRUE(Turn(5, [] { return test_support::StackWindow::Window()->IsFocused(); }));
    }

    void TearDown() override
    {
        if (!test_support::XvfbGtk::Ready())
            return;
        TsPlatformMenuResetEngineState();
        Tsmenubar = Tsdefaultmenubar = nullptr;
        Tsstacklistactivatehook = nullptr;
        Tsscreen = m_saved_screen;
        delete m_screen;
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

    // A menu button [p_name] in [p_parent] (the card when null) with the
    // menu text [p_text] in [p_mode], noting its messages.
    TsButton *AddMenuButton(const char *p_name, uint8_t p_mode, const char *p_text, TsRectangle p_rect,
                            TsGroup *p_parent = nullptr)
    {
        TsExecContext t_ctxt;
        TsButton *t_button = new TsButton;
        t_button->setid(m_stack->newid());
        t_button->setname_cstring(p_name);
        t_button->setrect(p_rect);
        t_button->SetStyle(t_ctxt, kTsButtonStyleMenu);
        t_button->SetMenuMode(t_ctxt, p_mode);
        TsAutoStringRef t_text(Text(p_text));
        t_button->SetText(t_ctxt, t_text);
        if (p_parent != nullptr)
        {
            p_parent->appendcontrol(t_button);
            t_button->setparent(p_parent);
        }
        else
        {
            m_stack->appendcontrol(t_button);
            t_button->setparent(m_stack);
            m_card->newcontrol(t_button);
        }
        SetScriptText(t_button, "on mouseDown p\nnote the short name of me && \"down\" && p\nend mouseDown\n"
                                "on menuPick p\nnote the short name of me && \"pick\" && p\nend menuPick\n");
        t_button->open();
        return t_button;
    }

    // Runs the shell command [p_command] without waiting for it.
    static pid_t Later(const char *p_command)
    {
        pid_t t_pid = fork();
        if (t_pid == 0)
        {
            execl("/bin/sh", "sh", "-c", p_command, static_cast<char *>(nullptr));
            _exit(127);
        }
        return t_pid;
    }

    TsUIDC *m_saved_screen = nullptr;
    TsScreenDC *m_screen = nullptr;
    test_support::DispatchedStack<RecordingDispatch> m_world;
    TsStack *m_stack = nullptr;
    TsCard *m_card = nullptr;
};

TEST_F(MenusGtkTest, AMenuBarItemPickedWithXdotoolSendsMenuPick)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    TsGroup *t_bar = new TsGroup;
    t_bar->setid(m_stack->newid());
    t_bar->setname_cstring("bar");
    m_stack->appendcontrol(t_bar);
    t_bar->setparent(m_stack);
    m_card->newcontrol(t_bar);
    SetScriptText(t_bar, "on mouseDown p\nnote \"bar down\" && p\nend mouseDown\n");
    AddMenuButton("File", kTsButtonMenuPulldown, "Open\nQuit/Q", TsRectangle{0, 0, 60, 20}, t_bar);
    Tsmenubar = t_bar;
    Tsscreen->updatemenubar(false);
    Turn(0.5);

    // The menu bar lies along the top of the content, at 200,150; its
    // first menu is at its left end.
    Client({"xdotool", "mousemove", "--sync", "215", "160"});
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return !Noted().empty(); }));
    Turn(0.3);
    Client({"xdotool", "key", "Down", "Return"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1", "File pick Open"}));

    // Control and Q, the Command key's accelerator here.
    Trace().clear();
    Client({"xdotool", "mousemove", "--sync", "350", "300"});
    Client({"xdotool", "key", "ctrl+q"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down ", "File pick Quit"}));
}

// The top strip of the window's content as the X server shows it.
std::vector<uint32_t> TopStrip()
{
    std::vector<uint32_t> t_pixels;
    TsGRaster t_raster = {};
    if (!TsPlatformScreenSnapshot(TsRectangle{200, 150, 120, 16}, nullptr, t_raster))
        return t_pixels;
    for (uint32_t y = 0; y < t_raster.height; y++)
        for (uint32_t x = 0; x < t_raster.width; x++)
            t_pixels.push_back(static_cast<const uint32_t *>(t_raster.pixels)[y * (t_raster.stride / 4) + x] & 0xFFFFFF);
    TsMemoryDeallocate(t_raster.pixels);
    return t_pixels;
}

TEST_F(MenusGtkTest, TheMenuBarHidesAndShowsAgainAtTheTopOfTheWindow)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    std::vector<uint32_t> t_bare = TopStrip();
    ASSERT_FALSE(t_bare.empty());
    TsGroup *t_bar = new TsGroup;
    t_bar->setid(m_stack->newid());
    t_bar->setname_cstring("bar");
    m_stack->appendcontrol(t_bar);
    t_bar->setparent(m_stack);
    m_card->newcontrol(t_bar);
    SetScriptText(t_bar, "on mouseDown p\nnote \"bar down\" && p\nend mouseDown\n");
    AddMenuButton("File", kTsButtonMenuPulldown, "Open\nQuit/Q", TsRectangle{0, 0, 60, 20}, t_bar);
    Tsmenubar = t_bar;
    Tsscreen->updatemenubar(false);
    Turn(0.5);
    std::vector<uint32_t> t_shown = TopStrip();
    EXPECT_NE(t_shown, t_bare);

    // Hidden: the window's top is as it was without a bar.
    Tsscreen->hidemenu();
    Turn(0.5);
    EXPECT_EQ(TopStrip(), t_bare);
    // Shown again: the same bar, whose menu a click opens.
    Tsscreen->showmenu();
    Turn(0.5);
    EXPECT_EQ(TopStrip(), t_shown);
    Client({"xdotool", "mousemove", "--sync", "215", "160"});
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return !Noted().empty(); }));
    Turn(0.3);
    Client({"xdotool", "key", "Escape"});
    Turn(0.3);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"bar down 1"}));
}

TEST_F(MenusGtkTest, APopUpMenuPickedWithTheKeysSendsMenuPick)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    // Under the native theme a popup menu is GTK's.
    ts_test::NativeTheme t_theme;
    TsButton *t_button = AddMenuButton("P", kTsButtonMenuPopup, "Red\nGreen\nBlue", TsRectangle{20, 60, 80, 24});
    // The menu opens at the press and waits; the keys pick its second item.
    pid_t t_keys = Later("sleep 1; xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Return");
    ASSERT_GT(t_keys, 0);
    Tsbuttonstate = 1;
    t_button->mdown(1);
    int t_status = 0;
    waitpid(t_keys, &t_status, 0);
    EXPECT_EQ(Noted(), (std::vector<std::string>{"P down 1", "P pick Green"}));
    EXPECT_EQ(t_button->getmenuhistory(), 2u);
}

TEST_F(MenusGtkTest, AClickOnAPopUpButtonPicksFromItsMenuAndLeavesNoPressBehind)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    ts_test::NativeTheme t_theme;
    AddMenuButton("P", kTsButtonMenuPopup, "Red\nGreen\nBlue", TsRectangle{20, 60, 80, 24});
    TsButton *t_plain = new TsButton;
    t_plain->setid(m_stack->newid());
    t_plain->setname_cstring("OK");
    t_plain->setrect(TsRectangle{160, 60, 60, 24});
    m_stack->appendcontrol(t_plain);
    t_plain->setparent(m_stack);
    m_card->newcontrol(t_plain);
    t_plain->open();
    SetScriptText(t_plain, "on mouseDown b\nnote \"OK down\" && b\nend mouseDown\n"
                           "on mouseUp b\nnote \"OK up\" && b\nend mouseUp\n");

    // The click opens the menu, which keeps it open after the release; the
    // keys then pick its first item. The content starts at 200,150.
    pid_t t_keys = Later("sleep 1.5; xdotool key Down; sleep 0.2; xdotool key Return");
    ASSERT_GT(t_keys, 0);
    Client({"xdotool", "mousemove", "--sync", "240", "222"});
    Client({"xdotool", "click", "1"});
    int t_status = 0;
    waitpid(t_keys, &t_status, 0);
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"P down 1", "P pick Red"}));
    EXPECT_EQ(Tsbuttonstate, 0u);

    // The next click is a click of its own.
    Trace().clear();
    Client({"xdotool", "mousemove", "--sync", "390", "222"});
    Client({"xdotool", "click", "1"});
    ASSERT_TRUE(Turn(5, [] { return Noted().size() >= 2; }));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"OK down 1", "OK up 1"}));
}
