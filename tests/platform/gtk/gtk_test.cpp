// Real windows of the GTK backend on a private Xvfb server, driven as a
// user would through XTest (xdotool) and read back by other X clients
// (xdotool search, xwininfo, xclip): the window's title and geometry, a
// click, typed keys with and without the input method, a resize and the
// clipboard both ways.

#include "objects/templates.h"
#include "platform/dialogs.h"
#include "platform/gtk/gtk.h"
#include "platform/platform-private.h"
#include "platform/system_pasteboard.h"
#include "tests/platform/support.h"
#include "system/system.h"
#include "tests/support/xvfb_gtk.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using Lines = std::vector<std::string>;

// Fixture for the tests in which the log and the answers are the two sides of the engine. The
// backend's callbacks append lines to g_platform_log, and questions the backend asks are answered
// from g_platform_answers. In a window's log lines the first number is the one given by
// PlatformLogNameWindow, so "MouseEnter 1" belongs to the first window of the test. A test that
// puts its own TsPlatformHandlers in place takes over from the log for its remaining steps.
class GtkTest : public ::testing::Test
{
protected:
    // The server is started once for the suite, so the tests share one screen and one pointer. A
    // test must therefore move the pointer itself before a click and not count on where an earlier
    // test left it.
    static void SetUpTestSuite() { test_support::XvfbGtk::StartSuite(); }
    static void TearDownTestSuite() { test_support::XvfbGtk::StopSuite(); }

    // The backend comes first, because the rest has nothing to work on without it. If it fails,
    // ASSERT_NO_FATAL_FAILURE leaves SetUp at once, and GoogleTest still calls TearDown.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test_support::XvfbGtk::SetBackend());
        PlatformLogInstall();
        // The log and the answers are globals that outlive a test. Starting from an empty log and
        // default answers keeps, for instance, a fill colour or a width limit of one test out of
        // the next.
        g_platform_log.clear();
        g_platform_answers = PlatformTestAnswers();
    }

    // Undoes the set-up from the inside out: windows first, then a turn of the loop while handlers
    // and backend are still there to take what the releases cause, then the log's window numbers,
    // the handlers and last the backend.
    void TearDown() override
    {
        // Runs after a failed SetUp too. Without a running server there is no backend or window to
        // undo.
        if (!test_support::XvfbGtk::Ready())
            return;
        // Gives up the reference that TsPlatformCreateWindow handed to the test. A test that adds
        // a window to m_windows must not release it as well.
        for (TsPlatformWindowRef t_window : m_windows)
            TsPlatformReleaseWindow(t_window);
        m_windows.clear();
        Turn(0.1);
        PlatformLogForgetWindows();
        // Takes out whichever handlers are current, the log's or a test's own. Several tests pass
        // the address of a table on their stack, so none may stay installed past the test.
        TsPlatformSetHandlers(nullptr);
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // Used in two ways. With a condition it turns the event loop until the condition holds or the
    // time is up, and the tests assert the result. Without one it lets a fixed time pass, which is
    // how a test checks that something does not happen.
    static bool Turn(double p_seconds, const std::function<bool()> &p_done = nullptr)
    {
        return test_support::XvfbGtk::Turn(p_seconds, p_done);
    }
    // Runs another program against the same server and gives back what it printed. p_input is what
    // the program reads, such as the text for xclip -i. Tests that paste the engine's clipboard
    // need this process to answer the request while the program is still running, so a plain
    // blocking call would not do here.
    static std::string Client(const std::vector<std::string> &p_argv, int *r_status = nullptr, const std::string &p_input = "")
    {
        return test_support::XvfbGtk::Client(p_argv, r_status, p_input);
    }

    // Compares whole lines, so "WindowFocus 1" does not match a line for window 12.
    // PlatformLogFilter, by contrast, picks lines by how they begin.
    static bool Logged(const std::string &p_line)
    {
        for (const std::string &t_line : g_platform_log)
            if (t_line == p_line)
                return true;
        return false;
    }

    // A shown window with [title] at [rect], mapped and focused.
    TsPlatformWindowRef MakeWindow(const char *p_title, TsRectangle p_rect, bool p_resizable = false)
    {
        TsPlatformWindowRef t_window = nullptr;
        EXPECT_TRUE(TsPlatformCreateWindow(t_window));
        // The number is taken before the window joins the list, so the first window of a test gets
        // 1, the second 2. Tests that create windows by hand go on with the same count.
        PlatformLogNameWindow(t_window, int(m_windows.size()) + 1);
        // Listed as soon as it exists, so that TearDown releases it however the test ends.
        m_windows.push_back(t_window);
        TsStringRef t_title = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_title, t_title));
        TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyTitle, kTsPlatformPropertyTypeString, &t_title);
        TsValueRelease(t_title);
        TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasSizeWidget, p_resizable);
        // The rectangle is set before the window is shown, so it is mapped at its place and size
        // and no later move or resize turns up in the log.
        TsPlatformSetWindowContentRect(t_window, p_rect);
        TsPlatformShowWindow(t_window);
        // The window is in the list by now, so the size equals the number it was named with: 1 for
        // the first window.
        std::string t_focus = "WindowFocus " + std::to_string(m_windows.size());
        // Focus is the last thing waited for, since keys sent by xdotool go to the focused window.
        // The wait gives up after five seconds and the window is returned either way.
        Turn(5.0, [&] { return Logged(t_focus); });
        return t_window;
    }

    // Writes the id in decimal, whatever the name says: 255 becomes "255", not "ff". That is the
    // form xdotool search prints, so the two can be compared as text, and xwininfo and xdotool
    // accept it as an argument. The largest 32-bit id has ten digits, well within the buffer.
    static std::string Hex(uint32_t p_id)
    {
        char t_text[32];
        snprintf(t_text, sizeof(t_text), "%u", p_id);
        return t_text;
    }

    // Windows the test owns one reference to, in the order of their numbers in the log.
    std::vector<TsPlatformWindowRef> m_windows;
};

// Checks the window from outside: its title, place, size and map state are read by other X clients
// and not asked of the backend that set them.
TEST_F(GtkTest, AWindowOfTheRightTitleAndSizeAppears)
{
    TsPlatformWindowRef t_window = MakeWindow("Platform window one", TsRectangle{100, 80, 320, 200});
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    // t_id starts at zero, so a property the backend did not fill in is caught here.
    ASSERT_NE(t_id, 0u);

    // Another X client finds it by its title, as the window we made.
    std::string t_found = Client({"xdotool", "search", "--name", "^Platform window one$"});
    // xdotool prints one id per line. Equality with a single line shows both that the id is the
    // right one and that no second window carries the title.
    EXPECT_EQ(t_found, Hex(t_id) + "\n");

    // The content rectangle is compared with the X window itself: 100,80 and 320 by 200 must come
    // back unchanged.
    std::string t_info = Client({"xwininfo", "-id", Hex(t_id)});
    EXPECT_NE(t_info.find("Absolute upper-left X:  100\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Absolute upper-left Y:  80\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Width: 320\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 200\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Map State: IsViewable"), std::string::npos) << t_info;

    // Hidden, it is unmapped.
    TsPlatformHideWindow(t_window);
    // No callback is waited for when a window is hidden, so a fixed time passes. The window must
    // still exist afterwards, as xwininfo looks it up by the same id.
    Turn(0.3);
    t_info = Client({"xwininfo", "-id", Hex(t_id)});
    EXPECT_NE(t_info.find("Map State: IsUnMapped"), std::string::npos) << t_info;
}

// Follows input through three stages: a click, keys without text input, and keys with text input
// on. The log is cleared between the stages so that each full list below covers its own stage.
TEST_F(GtkTest, AClickAndTypedKeysReachTheCallbacks)
{
    TsPlatformWindowRef t_window = MakeWindow("Platform window two", TsRectangle{200, 150, 300, 200});
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    g_platform_log.clear();

    Client({"xdotool", "mousemove", "--sync", "250", "190"});
    Client({"xdotool", "click", "1"});
    // The release is the last event of the click, so once it is logged the enter, move and press
    // before it are there too.
    ASSERT_TRUE(Turn(5.0, [] { return Logged("MouseUp 1 0 0"); })) << testing::PrintToString(g_platform_log);
    // Positions are relative to the content: the pointer at 250,190 in a window at 200,150 gives
    // 50,40. Comparing the whole list also shows that the click made no second press or move.
    EXPECT_EQ(PlatformLogFilter("Mouse"),
              Lines({"MouseEnter 1", "MouseMove 1 50 40", "MouseDown 1 0 0", "MouseUp 1 0 0"}));

    // Keys go to the focused window; the raw codepoint keeps Shift.
    Client({"xdotool", "windowfocus", "--sync", Hex(t_id)});
    // Lets what windowfocus causes arrive before the log is cleared, so that it is not counted
    // with the keys.
    Turn(0.2);
    g_platform_log.clear();
    Client({"xdotool", "type", "--delay", "20", "ab"});
    Client({"xdotool", "key", "shift+c", "Return", "Left"});
    // 0xff51 is the X keysym of Left, the last key sent. Its release means that the earlier keys
    // have been delivered as well.
    ASSERT_TRUE(Turn(5.0, [] { return PlatformLogFilter("KeyUp 1 0xff51").size() == 1; }))
        << testing::PrintToString(g_platform_log);
    // After the window number comes the key, then its characters. Letters show the same value
    // three times, as 0x61 for a. Return (0xff0d) and Left have no character to insert and show
    // 0xffffffff. Shift+c arrives as 0x43, the capital. The RawKeyDown lines are not in this list,
    // since the filter goes by the start of a line.
    EXPECT_EQ(PlatformLogFilter("KeyDown"),
              Lines({"KeyDown 1 0x61 0x61 0x61", "KeyDown 1 0x62 0x62 0x62", "KeyDown 1 0x43 0x43 0x43",
                     "KeyDown 1 0xff0d 0xffffffff 0xffffffff", "KeyDown 1 0xff51 0xffffffff 0xffffffff"}));
    EXPECT_EQ(PlatformLogFilter("RawKeyDown").size(), 5u);
    // Shift held and let go shows only in the modifiers, as it happens:
    // before the key it shifts, and before the next key. It is no key of
    // its own.
    EXPECT_EQ(PlatformLogFilter("ModifiersChanged"), Lines({"ModifiersChanged 1", "ModifiersChanged 0"}));
    // Gives the place of a line in the log, or the log's size when it is missing. The list
    // comparisons above have already shown that the lines looked up below are present.
    auto t_index = [](const std::string &p_line) {
        return std::find(g_platform_log.begin(), g_platform_log.end(), p_line) - g_platform_log.begin();
    };
    EXPECT_LT(t_index("ModifiersChanged 1"), t_index("KeyDown 1 0x43 0x43 0x43"));
    EXPECT_LT(t_index("ModifiersChanged 0"), t_index("KeyDown 1 0xff0d 0xffffffff 0xffffffff"));

    // With text input on, typed characters arrive through the input
    // method as inserted text, replacing the selection.
    g_platform_log.clear();
    // Stands for the engine's caret at offset 3 with nothing selected. The answer is fixed and
    // does not move on as text is inserted, which is why both insertions below report the same
    // ranges.
    g_platform_answers.selected = TsRange{3, 0};
    TsPlatformConfigureTextInputInWindow(t_window, true);
    Client({"xdotool", "type", "--delay", "20", "xy"});
    ASSERT_TRUE(Turn(5.0, [] { return PlatformLogFilter("TextInputInsertText").size() == 2; }))
        << testing::PrintToString(g_platform_log);
    // Inserting one character over the range 3+0 puts the caret at 3 + 1 = 4, written 4+0. For y
    // the engine again answers 3+0, so the numbers repeat.
    EXPECT_EQ(PlatformLogFilter("TextInputInsertText"),
              Lines({"TextInputInsertText 1 \"x\" 3+0 4+0 0", "TextInputInsertText 1 \"y\" 3+0 4+0 0"}));
    // A character must arrive by one route. If it also came as a KeyDown, the engine would insert
    // it twice.
    EXPECT_EQ(PlatformLogFilter("KeyDown").size(), 0u);
}

// Two calls that ask for input state directly, without waiting for a callback: which keys are
// down, and whether a click is waiting.
TEST_F(GtkTest, KeyStateAndClickPollsReadTheServer)
{
    MakeWindow("Platform window six", TsRectangle{400, 100, 200, 200});
    // Presses without letting go, so that both keys are down while the state is read.
    Client({"xdotool", "keydown", "shift+b"});
    uint32_t *t_keys = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformGetKeyState(t_keys, t_count));
    // Copied before the array is freed; the caller owns what TsPlatformGetKeyState returns. The
    // keys are then let go ahead of the comparison, so a wrong list does not leave them pressed
    // for later tests.
    std::vector<uint32_t> t_held(t_keys, t_keys + t_count);
    TsMemoryDeleteArray(t_keys);
    Client({"xdotool", "keyup", "shift+b"});
    // The key is reported as the plain letter b although Shift is down, and Shift itself is listed
    // as 0xffe1, the keysym of the left Shift key. The order counts in this comparison.
    EXPECT_EQ(t_held, std::vector<uint32_t>({'b', 0xffe1}));

    // A click made while nothing is dispatched waits in the queue; the poll
    // takes it with where it was released.
    Client({"xdotool", "mousemove", "--sync", "450", "150"});
    // Dispatches the pointer's motion now, so that the click is what remains to come.
    Turn(0.2);
    g_platform_log.clear();
    std::string t_output;
    // Uses xvfb::Run with a callback that just sleeps, where Client would let the loop turn. If
    // the loop turned here, the click would be dispatched as ordinary mouse callbacks and the poll
    // below would find nothing.
    xvfb::Run({"xdotool", "click", "1"}, [] { usleep(10000); }, t_output);
    usleep(100000);
    TsPoint t_where = {0, 0};
    bool t_found = false;
    // The events may take a moment to reach this connection, so the poll is repeated up to 20
    // times with 20 ms between, about 0.4 seconds in total.
    for (int i = 0; i < 20 && !t_found; i++)
    {
        t_found = TsPlatformGetMouseClick(1, t_where);
        if (!t_found)
            usleep(20000);
    }
    ASSERT_TRUE(t_found);
    // The place is in screen coordinates. Relative to the window at 400,100 the same point would
    // be 50,50.
    EXPECT_EQ(t_where.x, 450);
    EXPECT_EQ(t_where.y, 150);
    Turn(0.2);
    // The poll has taken the click out of the queue. After another turn it must not arrive a
    // second time as a MouseDown.
    EXPECT_EQ(PlatformLogFilter("MouseDown"), Lines());
}

// Separates two sources of a new size. A change made from outside is reported and may be limited
// by the engine's answer; a change the engine makes itself is not reported.
TEST_F(GtkTest, AResizeIsReported)
{
    TsPlatformWindowRef t_window = MakeWindow("Platform window three", TsRectangle{50, 60, 200, 100}, true);
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    g_platform_log.clear();
    Client({"xdotool", "windowsize", Hex(t_id), "400", "300"});
    // The origin stays at 50,60, since windowsize changes the size alone.
    ASSERT_TRUE(Turn(5.0, [] { return Logged("WindowReshape 1 50 60 400 300"); }))
        << testing::PrintToString(g_platform_log);
    TsRectangle t_rect;
    TsPlatformGetWindowContentRect(t_window, t_rect);
    EXPECT_EQ(t_rect.width, 400);
    EXPECT_EQ(t_rect.height, 300);
    // The engine constrains what the user asks for.
    g_platform_answers.max_width = 350;
    // With the limit of 350 the requested 500 by 320 becomes 350 by 320: the width is cut and the
    // height, which is under no limit, is kept.
    Client({"xdotool", "windowsize", Hex(t_id), "500", "320"});
    ASSERT_TRUE(Turn(5.0, [] { return Logged("WindowReshape 1 50 60 350 320"); }))
        << testing::PrintToString(g_platform_log);
    // The size asked for must not be reported on the way to the limited one, or the engine would
    // lay out its content twice.
    EXPECT_FALSE(Logged("WindowReshape 1 50 60 500 320"));
    g_platform_answers.max_width = 0;

    // The engine's own move is not reported back as a reshape.
    g_platform_log.clear();
    TsPlatformSetWindowContentRect(t_window, TsRectangle{70, 80, 350, 320});
    // The absence of a report is being checked, so the full half second has to pass; there is no
    // condition that could end the wait early.
    Turn(0.5);
    EXPECT_EQ(PlatformLogFilter("WindowReshape"), Lines());
    std::string t_info = Client({"xwininfo", "-id", Hex(t_id)});
    EXPECT_NE(t_info.find("Absolute upper-left X:  70\n"), std::string::npos) << t_info;
}

// Works on the platform pasteboard directly, with the log's handlers answering. In the first half
// this process owns the clipboard, in the second xclip does.
TEST_F(GtkTest, TheClipboardRoundTripsTextWithAnotherClient)
{
    if (xvfb::FindProgram("xclip").empty())
        GTEST_FAIL() << "xclip is not installed";
    MakeWindow("Platform window four", TsRectangle{10, 10, 100, 100});
    TsPlatformPasteboardRef t_clipboard = nullptr;
    ASSERT_TRUE(TsPlatformGetClipboard(t_clipboard));

    // The engine offers text; another client pastes it, and only then is
    // the text asked for.
    g_platform_answers.clipboard_text = "from the engine, caf\xc3\xa9";
    int t_handle = 0;
    const TsPlatformPasteboardFlavor t_flavor = kTsPlatformPasteboardFlavorUTF8;
    // Stores an offer of one flavour with a handle, not the text. The line after it shows that the
    // engine has not been asked for the text yet.
    ASSERT_TRUE(TsPlatformPasteboardStore(t_clipboard, &t_flavor, 1, &t_handle));
    EXPECT_EQ(PlatformLogFilter("PasteboardResolve").size(), 0u);
    int t_status = -1;
    std::string t_pasted = Client({"xclip", "-o", "-selection", "clipboard"}, &t_status);
    EXPECT_EQ(t_status, 0);
    EXPECT_EQ(t_pasted, "from the engine, caf\xc3\xa9");
    // At least one request, not exactly one, because the pasting client decides how often it asks
    // for the data.
    EXPECT_GE(PlatformLogFilter("PasteboardResolve").size(), 1u);

    // Another client copies; the engine sees the flavour and the text.
    uint32_t t_generation = TsPlatformPasteboardGetGeneration(t_clipboard);
    // xclip takes over the selection and goes on serving it after the call returns. The generation
    // was read before this, so the change can be seen whenever it arrives.
    Client({"xclip", "-i", "-selection", "clipboard"}, &t_status, "from xclip \xe2\x82\xac");
    Turn(5.0, [&] { return TsPlatformPasteboardGetGeneration(t_clipboard) != t_generation; });
    EXPECT_NE(TsPlatformPasteboardGetGeneration(t_clipboard), t_generation);
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformPasteboardQuery(t_clipboard, t_flavors, t_count));
    ASSERT_GE(t_count, 1u);
    EXPECT_EQ(t_flavors[0], kTsPlatformPasteboardFlavorUTF8);
    // The array of flavours belongs to the caller, as do the bytes fetched below. Each is freed
    // with the call that matches it, TsMemoryDeleteArray here and TsMemoryDeallocate there.
    TsMemoryDeleteArray(t_flavors);
    void *t_bytes = nullptr;
    size_t t_length = 0;
    ASSERT_TRUE(TsPlatformPasteboardFetch(t_clipboard, kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length));
    // The string is built from pointer and length, so the test does not count on a terminating
    // zero after the fetched bytes.
    EXPECT_EQ(std::string(static_cast<char *>(t_bytes), t_length), "from xclip \xe2\x82\xac");
    TsMemoryDeallocate(t_bytes);
    // Nothing of the engine's offer is left.
    EXPECT_FALSE(TsPlatformPasteboardFetch(t_clipboard, kTsPlatformPasteboardFlavorPNG, t_bytes, t_length));
    TsPlatformPasteboardRelease(t_clipboard);
}

// Follows a redraw to its end: the fill colour set in the answers is painted by the engine's
// redraw callback and must be found in the window as the X server holds it.
TEST_F(GtkTest, TheWindowShowsWhatTheEngineDrew)
{
    TsPlatformWindowRef t_window = MakeWindow("Platform window five", TsRectangle{300, 300, 60, 40});
    g_platform_answers.fill_colour = 0xff0000ff;
    // A null region stands for the whole window, which is why the redraw logged below covers 0 0
    // 60 40.
    TsPlatformInvalidateWindow(t_window, nullptr);
    TsPlatformUpdateWindow(t_window);
    Turn(0.2);
    EXPECT_TRUE(Logged("WindowRedraw 1 0 0 60 40")) << testing::PrintToString(g_platform_log);
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    // The X server's copy of the window holds the blue, read by another
    // connection.
    Display *t_display = XOpenDisplay(test_support::XvfbGtk::Display().c_str());
    ASSERT_NE(t_display, nullptr);
    // Reads the window by its id over a separate connection, so nothing kept in this process can
    // pass for the real content. XGetImage needs the window to be mapped, which MakeWindow has
    // seen to.
    XImage *t_image = XGetImage(t_display, Window(t_id), 0, 0, 60, 40, AllPlanes, ZPixmap);
    ASSERT_NE(t_image, nullptr);
    // The mask leaves red, green and blue, as the top byte of a pixel need not hold anything
    // meaningful in a window without alpha. The first pixel and the last, 59,39, together show
    // that the paint reached both corners.
    EXPECT_EQ(XGetPixel(t_image, 0, 0) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(XGetPixel(t_image, 59, 39) & 0xffffff, 0x0000ffu);
    XDestroyImage(t_image);
    XCloseDisplay(t_display);
}

// The abort key is the two keys together; the full stop pressed first by itself must leave the
// state unset.
TEST_F(GtkTest, ControlAndFullStopHeldAreTheAbortKey)
{
    ASSERT_TRUE(TsPlatformInitializeAbortKey());
    EXPECT_FALSE(TsPlatformGetAbortKeyPressed());
    // The full stop alone is not the abort key.
    Client({"xdotool", "keydown", "period"});
    Turn(0.6);
    Client({"xdotool", "keyup", "period"});
    EXPECT_FALSE(TsPlatformGetAbortKeyPressed());
    Client({"xdotool", "keydown", "ctrl+period"});
    Turn(0.6);
    Client({"xdotool", "keyup", "ctrl+period"});
    // Asked after the keys were let go, so the press has to be remembered and not read from the
    // keyboard at this moment. The engine may be busy while the keys are down and ask later.
    EXPECT_TRUE(TsPlatformGetAbortKeyPressed());
    TsPlatformFinalizeAbortKey();
}

// The pop-up is made by hand because its style must be set before it is shown, which MakeWindow
// does not do.
TEST_F(GtkTest, AClickOutsideAPopUpCancelsIt)
{
    MakeWindow("Platform window seven", TsRectangle{0, 0, 300, 300});
    TsPlatformWindowRef t_popup = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_popup));
    // The next number after the window from MakeWindow, which is 1. The lines below name the
    // pop-up by it.
    PlatformLogNameWindow(t_popup, 2);
    m_windows.push_back(t_popup);
    TsPlatformWindowStyle t_style = kTsPlatformWindowStylePopUp;
    TsPlatformSetWindowProperty(t_popup, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_style);
    TsPlatformSetWindowContentRect(t_popup, TsRectangle{500, 400, 80, 60});
    TsPlatformShowWindow(t_popup);
    // Time for the pop-up to be mapped. What showing it logs is cleared away afterwards, so that a
    // WindowCancel found later comes from a click.
    Turn(0.5);
    g_platform_log.clear();
    // A click in the pop-up keeps it; one outside every window cancels it.
    Client({"xdotool", "mousemove", "--sync", "520", "420", "click", "1"});
    // The click at 520,420 lies inside the pop-up, which covers 500 to 580 and 400 to 460. Waiting
    // for its release ensures the click has been handled before the absence of a cancel is
    // checked.
    Turn(0.5, [] { return Logged("MouseUp 2 0 0"); });
    EXPECT_EQ(PlatformLogFilter("WindowCancel"), Lines());
    // 900,700 is outside both the pop-up and the window at 0,0, so no window of the test lies
    // under the pointer.
    Client({"xdotool", "mousemove", "--sync", "900", "700", "click", "1"});
    ASSERT_TRUE(Turn(5.0, [] { return Logged("WindowCancel 2"); })) << testing::PrintToString(g_platform_log);
    EXPECT_FALSE(t_popup->IsPopupOpen());
}

TEST_F(GtkTest, DialogsAreModalAndSheetsBelongToTheirParent)
{
    TsPlatformWindowRef t_document = MakeWindow("Platform window eight", TsRectangle{0, 0, 300, 300});
    TsPlatformWindowRef t_dialog = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_dialog));
    PlatformLogNameWindow(t_dialog, 2);
    m_windows.push_back(t_dialog);
    TsPlatformWindowStyle t_style = kTsPlatformWindowStyleDialog;
    TsPlatformSetWindowProperty(t_dialog, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_style);
    TsPlatformSetWindowContentRect(t_dialog, TsRectangle{50, 50, 120, 80});
    TsPlatformShowWindow(t_dialog);
    // Counted straight after the call, with no turn of the loop between: showing a window of the
    // dialog style opens the session itself, and hiding it ends the session just as directly.
    EXPECT_EQ(TsPlatformGetModalSessionCount(), 1u);
    ASSERT_TRUE(Turn(5.0, [] { return Logged("WindowFocus 2"); })) << testing::PrintToString(g_platform_log);
    TsPlatformHideWindow(t_dialog);
    EXPECT_EQ(TsPlatformGetModalSessionCount(), 0u);

    // A sheet shows over its parent; a second one is refused.
    TsPlatformWindowRef t_sheet = nullptr, t_other = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_sheet));
    ASSERT_TRUE(TsPlatformCreateWindow(t_other));
    // 3 and 4 follow the document and the dialog, matching the order in which the windows are
    // added to m_windows.
    PlatformLogNameWindow(t_sheet, 3);
    PlatformLogNameWindow(t_other, 4);
    m_windows.push_back(t_sheet);
    m_windows.push_back(t_other);
    TsPlatformSetWindowContentRect(t_sheet, TsRectangle{20, 20, 100, 60});
    TsPlatformSetWindowContentRect(t_other, TsRectangle{20, 20, 100, 60});
    TsPlatformShowWindowAsSheet(t_sheet, t_document);
    TsPlatformShowWindowAsSheet(t_other, t_document);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_sheet));
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_other));
    // The refused sheet gets a close callback, which is how the engine learns that the window it
    // asked for will not appear.
    EXPECT_TRUE(Logged("WindowClose 4"));
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_sheet, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    Turn(0.3);
    std::string t_info = Client({"xwininfo", "-id", Hex(t_id)});
    EXPECT_NE(t_info.find("Map State: IsViewable"), std::string::npos) << t_info;
    TsPlatformHideWindow(t_sheet);
    // With the first sheet hidden its parent is free again. The window refused before can now be
    // shown, so the refusal did not use it up.
    TsPlatformShowWindowAsSheet(t_other, t_document);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_other));
}

// A thread wakes the main one while it waits: first by TsPlatformBreakWait, then by TsS_wakewait.
// Neither brings an X event, so a wait that watched just the display would sit out its ten
// seconds.
TEST_F(GtkTest, AWaitEndsForAWakeUpOrTheEnginesDescriptors)
{
    ASSERT_TRUE(TsSignalsInstall());
    for (int t_case = 0; t_case < 2; t_case++)
    {
        auto t_start = std::chrono::steady_clock::now();
        std::thread t_waker([t_case] {
            // The delay lets the main thread get into its wait, so that the wake-up has to end a
            // wait already under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (t_case == 0)
                TsPlatformBreakWait();
            else
                TsS_wakewait();
        });
        // Nothing else happens: the wait would last ten seconds.
        TsPlatformWaitForEvent(10.0, false);
        // Joined in each round, as destroying a std::thread that is still joinable ends the
        // program.
        t_waker.join();
        // The wake comes after 0.05 seconds and the full wait takes ten. The limit of two seconds
        // leaves room for a slow machine and still tells the two apart.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count(), 2.0) << t_case;
    }
}

// The engine's file list is plain paths with a line feed between them. On the clipboard it becomes
// text/uri-list, and the conversion is checked in both directions.
TEST_F(GtkTest, FilePathsTravelAsFileURIs)
{
    if (xvfb::FindProgram("xclip").empty())
        GTEST_FAIL() << "xclip is not installed";
    MakeWindow("Platform window nine", TsRectangle{10, 10, 100, 100});
    TsPlatformPasteboardRef t_clipboard = nullptr;
    ASSERT_TRUE(TsPlatformGetClipboard(t_clipboard));
    g_platform_answers.clipboard_files = "/tmp/a b.txt\n/tmp/c";
    int t_handle = 0;
    const TsPlatformPasteboardFlavor t_flavor = kTsPlatformPasteboardFlavorFiles;
    ASSERT_TRUE(TsPlatformPasteboardStore(t_clipboard, &t_flavor, 1, &t_handle));
    std::string t_uris = Client({"xclip", "-o", "-selection", "clipboard", "-t", "text/uri-list"});
    // The space in "a b.txt" is written %20, and each URI, the last one included, ends with a
    // carriage return and line feed.
    EXPECT_EQ(t_uris, "file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n");

    Client({"xclip", "-i", "-selection", "clipboard", "-t", "text/uri-list"}, nullptr,
           "file:///srv/x%C3%A9\r\nfile:///srv/y\r\n");
    Turn(0.3);
    void *t_bytes = nullptr;
    size_t t_length = 0;
    ASSERT_TRUE(TsPlatformPasteboardFetch(t_clipboard, kTsPlatformPasteboardFlavorFiles, t_bytes, t_length));
    // The way back removes the scheme, turns %C3%A9 into the two UTF-8 bytes of é, and leaves no
    // line feed after the last path.
    EXPECT_EQ(std::string(static_cast<char *>(t_bytes), t_length), "/srv/x\xc3\xa9\n/srv/y");
    TsMemoryDeallocate(t_bytes);
    TsPlatformPasteboardRelease(t_clipboard);
}

// [SECTION] The engine's clipboard, snapshots and dialogs

// GTK's widgets lay out text through pango and fontconfig, and fontconfig
// keeps part of its parsed configuration allocated to the end of the
// process; the leak checker of a sanitizer build reports it. The tests that
// show GTK's own widgets are left to the ordinary build there.
#if defined(__SANITIZE_ADDRESS__)
#define TS_SKIP_UNDER_LEAK_CHECK() GTEST_SKIP() << "GTK's text leaves fontconfig's configuration allocated at exit"
#else
// Expands to an expression that does nothing, so a use followed by a semicolon remains a valid
// statement.
#define TS_SKIP_UNDER_LEAK_CHECK() (void)0
#endif

// Goes one layer up from the platform pasteboard: the engine's own clipboard object is set and
// read, and TsSystemPasteboardHandleResolve supplies the data when another client asks.
TEST_F(GtkTest, TheEnginesClipboardRoundTripsTextWithAnotherClient)
{
    if (xvfb::FindProgram("xclip").empty())
        GTEST_FAIL() << "xclip is not installed";
    MakeWindow("Platform window ten", TsRectangle{10, 10, 100, 100});
    // Empty but for the resolve callback. The log's handlers are replaced from here on, so this
    // test waits on the clipboard's ownership and not on log lines.
    TsPlatformHandlers t_handlers = {};
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    TsPlatformSetHandlers(&t_handlers);

    // The engine's unicode text, pasted by xclip as UTF-8.
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    TsStringRef t_text = nullptr;
    const char *t_utf8 = "engine text, na\xc3\xafve \xe2\x82\xac\nsecond line";
    ASSERT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_utf8), uindex_t(strlen(t_utf8)),
                                        kTsStringEncodingUTF8, false, t_text));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeText, t_text));
    TsValueRelease(t_text);
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    // The test's reference is given up before the paste. The text can still be pasted because the
    // clipboard holds the object itself.
    t_local->Release();
    int t_status = -1;
    EXPECT_EQ(Client({"xclip", "-o", "-selection", "clipboard"}, &t_status), t_utf8);
    EXPECT_EQ(t_status, 0);
    EXPECT_TRUE(TsSystemClipboardIsOwned());

    // xclip copies: the engine no longer owns the clipboard and reads the
    // text as unicode with line feeds.
    Client({"xclip", "-i", "-selection", "clipboard"}, &t_status, "from xclip\r\n\xc3\xa9t\xc3\xa9");
    // Ownership is lost when the event for xclip's copy is handled, so the loop has to turn.
    // Reading earlier could still find the engine's own text.
    Turn(5.0, [] { return !TsSystemClipboardIsOwned(); });
    EXPECT_FALSE(TsSystemClipboardIsOwned());
    TsPasteboard *t_pasteboard = TsSystemClipboardGet();
    ASSERT_NE(t_pasteboard, nullptr);
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    // The types are read through a const pointer that stays the pasteboard's. They are not freed
    // here, unlike the array from TsPlatformPasteboardQuery, and must not be used after the
    // pasteboard's Release.
    ASSERT_TRUE(t_pasteboard->Query(t_types, t_count));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_types[0], kTsTransferTypeUnicode);
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeUnicode, t_value));
    TsStringRef t_read = nullptr;
    // The unicode type is fetched as UTF-16 data. It is decoded to a string and encoded again as
    // UTF-8 just so that it can be compared with a literal.
    ASSERT_TRUE(TsStringDecode(static_cast<TsDataRef>(t_value), kTsStringEncodingUTF16, false, t_read));
    TsValueRelease(t_value);
    TsDataRef t_bytes = nullptr;
    ASSERT_TRUE(TsStringEncode(t_read, kTsStringEncodingUTF8, false, t_bytes));
    // The carriage return and line feed xclip supplied have become a single line feed, the
    // engine's line ending.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_bytes)), TsDataGetLength(t_bytes)),
              "from xclip\n\xc3\xa9t\xc3\xa9");
    TsValueRelease(t_bytes);
    TsValueRelease(t_read);
    t_pasteboard->Release();
    TsSystemClipboardReset();
}

// One piece of styled text is offered in several forms, and each is made from the same styles. The
// second half goes the other way and turns a client's HTML into styles.
TEST_F(GtkTest, StyledTextTravelsAsRtfAndHtmlBetweenTheEngineAndAnotherClient)
{
    if (xvfb::FindProgram("xclip").empty())
        GTEST_FAIL() << "xclip is not installed";
    // Styled text is read and written through the template field.
    ASSERT_TRUE(TsObjectsCreateTemplates());
    MakeWindow("Platform window eleven", TsRectangle{10, 10, 100, 100});
    TsPlatformHandlers t_handlers = {};
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    TsPlatformSetHandlers(&t_handlers);

    // The engine's styled text (stored as HTML, kept as styles), pasted by
    // xclip as RTF and as plain text.
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    TsStringRef t_html = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("<p><b>bold</b> text</p><p>two</p>", t_html));
    ASSERT_TRUE(t_local->Store(kTsTransferTypeHTML, t_html));
    TsValueRelease(t_html);
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();
    int t_status = -1;
    // TARGETS is the X selection's list of the types its owner offers, so this reads what the
    // engine announces before any of it is converted.
    std::string t_targets = Client({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, &t_status);
    EXPECT_NE(t_targets.find("text/rtf"), std::string::npos) << t_targets;
    // The plain form drops the bold and joins the two paragraphs with a line feed, with none at
    // the end.
    EXPECT_EQ(Client({"xclip", "-o", "-selection", "clipboard"}, &t_status), "bold text\ntwo");
    std::string t_rtf = Client({"xclip", "-o", "-selection", "clipboard", "-t", "text/rtf"}, &t_status);
    EXPECT_EQ(t_status, 0);
    EXPECT_EQ(t_rtf.compare(0, 6, "{\\rtf1"), 0) << t_rtf;
    // The space in the first pattern keeps it from matching \b0, which turns bold off. The three
    // places must come in order, so that the word stands inside the bold run.
    size_t t_on = t_rtf.find("\\b "), t_run = t_rtf.find("bold"), t_off = t_rtf.find("\\b0");
    EXPECT_TRUE(t_on < t_run && t_run < t_off) << t_rtf;

    // xclip copies HTML: the engine reads it as styles, whose text and HTML
    // are the document's.
    Client({"xclip", "-i", "-selection", "clipboard", "-t", "text/html"}, &t_status,
           "<p>from <i>xclip</i></p><p>caf\xc3\xa9</p>");
    Turn(5.0, [] { return !TsSystemClipboardIsOwned(); });
    TsPasteboard *t_pasteboard = TsSystemClipboardGet();
    ASSERT_NE(t_pasteboard, nullptr);
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(t_pasteboard->Query(t_types, t_count));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_types[0], kTsTransferTypeStyles);
    TsValueRef t_styles = nullptr;
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeStyles, t_styles));
    ASSERT_EQ(TsValueGetTypeCode(t_styles), kTsValueTypeCodeData);
    TsValueRef t_text = nullptr;
    // Converts back through the same hooks the engine uses. Text and HTML are both made from the
    // one styles value, which is released once after the two.
    ASSERT_TRUE(Tstransferstyleshooks.from_styles(kTsTransferTypeText, static_cast<TsDataRef>(t_styles), t_text));
    TsDataRef t_bytes = nullptr;
    ASSERT_TRUE(TsStringEncode(static_cast<TsStringRef>(t_text), kTsStringEncodingUTF8, false, t_bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(t_bytes)), TsDataGetLength(t_bytes)),
              "from xclip\ncaf\xc3\xa9");
    TsValueRelease(t_bytes);
    TsValueRelease(t_text);
    TsValueRef t_back = nullptr;
    ASSERT_TRUE(Tstransferstyleshooks.from_styles(kTsTransferTypeHTML, static_cast<TsDataRef>(t_styles), t_back));
    TsDataRef t_back_data = static_cast<TsDataRef>(t_back);
    std::string t_back_html(reinterpret_cast<const char *>(TsDataGetBytePtr(t_back_data)), TsDataGetLength(t_back_data));
    // Looks for the paragraph inside the result and does not compare the whole, so what the
    // converter writes around it can differ.
    EXPECT_NE(t_back_html.find("<p>from <i>xclip</i></p>"), std::string::npos) << t_back_html;
    TsValueRelease(t_back);
    TsValueRelease(t_styles);
    t_pasteboard->Release();
    TsSystemClipboardReset();
    // Pairs with TsObjectsCreateTemplates at the top. The templates go last, after the clipboard
    // is reset, because styled text is converted through them.
    TsObjectsFreeTemplates();
}

// Fills a window with one colour and takes it back by window id, then from the screen, and last
// makes two calls that must fail without writing to the bitmap.
TEST_F(GtkTest, AWindowSnapshotHasTheWindowsPixels)
{
    TsPlatformWindowRef t_window = MakeWindow("Platform window eleven", TsRectangle{120, 80, 64, 48});
    g_platform_answers.fill_colour = 0xff20c040;
    TsPlatformInvalidateWindow(t_window, nullptr);
    TsPlatformUpdateWindow(t_window);
    Turn(0.2);
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);

    // One way of asking for a snapshot. An area of all zeros means the whole window; with_size
    // tells whether a size is passed, since a null pointer asks for the area's own size.
    struct Case
    {
        const char *what;
        TsRectangle area;
        bool with_size;
        TsPoint size;
        uint32_t width, height;
    };
    const Case t_cases[] = {
        {"the whole window", {0, 0, 0, 0}, false, {0, 0}, 64, 48},
        {"a part of it", {10, 5, 20, 10}, false, {0, 0}, 20, 10},
        {"stretched to half its size", {0, 0, 0, 0}, true, {32, 24}, 32, 24},
    };
    for (const Case &t_case : t_cases)
    {
        TsGRaster t_bitmap = {};
        ASSERT_TRUE(TsPlatformScreenSnapshotFor(t_case.area, t_id, t_case.with_size ? &t_case.size : nullptr, t_bitmap))
            << t_case.what;
        EXPECT_EQ(t_bitmap.width, t_case.width) << t_case.what;
        EXPECT_EQ(t_bitmap.height, t_case.height) << t_case.what;
        const uint32_t *t_pixels = static_cast<const uint32_t *>(t_bitmap.pixels);
        EXPECT_EQ(t_pixels[0], 0xff20c040u) << t_case.what;
        // The last pixel of the last row, with rows following one another without a gap: for the
        // part of 20 by 10 that is index 199. A copy that stopped short would show here.
        EXPECT_EQ(t_pixels[t_bitmap.width * t_bitmap.height - 1], 0xff20c040u) << t_case.what;
        // The caller owns the pixels of a successful snapshot.
        TsMemoryDeallocate(t_bitmap.pixels);
    }

    // The same pixels read from the screen where the window is.
    TsRectangle t_content;
    TsPlatformGetWindowContentRect(t_window, t_content);
    TsGRaster t_screen = {};
    // Window id 0 makes the rectangle one of screen coordinates. Four pixels in from the window's
    // corner at 120,80 is 124,84, so the 8 by 8 area lies well inside the fill. The casts are
    // needed because adding promotes to int, which a braced initialiser will not narrow.
    ASSERT_TRUE(TsPlatformScreenSnapshotFor(TsRectangle{int16_t(t_content.x + 4), int16_t(t_content.y + 4), 8, 8}, 0,
                                            nullptr, t_screen));
    EXPECT_EQ(static_cast<const uint32_t *>(t_screen.pixels)[0], 0xff20c040u);
    TsMemoryDeallocate(t_screen.pixels);

    // A window that is not ours leaves the bitmap untouched.
    TsGRaster t_untouched = {kTsGRasterFormatA8, 7, 7, 7, nullptr};
    // The sevens are a marker: if the failing call wrote a size, the width would change. The same
    // bitmap serves the cancelled drag below.
    EXPECT_FALSE(TsPlatformScreenSnapshotFor(TsRectangle{0, 0, 0, 0}, t_id + 12345, nullptr, t_untouched));
    EXPECT_EQ(t_untouched.width, 7u);
    // Without a rectangle the user drags the area out; Escape gives it up,
    // leaving the bitmap untouched.
    std::thread t_escape([] {
        // Pressed from another thread because the snapshot call does not return until the user is
        // done. The second of sleep lets the selection begin first, and the timeout bounds the
        // command, so the join below comes to an end.
        if (std::system("sleep 1 && timeout 30 xdotool key Escape >/dev/null 2>&1") != 0)
            std::fprintf(stderr, "xdotool could not press Escape\n");
    });
    EXPECT_FALSE(TsPlatformScreenSnapshotFor(TsRectangle{0, 0, 0, 0}, 0, nullptr, t_untouched));
    t_escape.join();
    EXPECT_EQ(t_untouched.width, 7u);
}

namespace
{

// xdotool answering the dialog titled [title] on another thread: it waits
// for the dialog, focuses it, then types [text] (when not empty) into its
// location entry and presses [key]. The test calls join once the dialog
// has returned.
class DialogUser
{
public:
    // Starts the thread at once, so an object must be created before the dialog call, which blocks
    // its caller. The flag is held by shared_ptr and captured by value: the object may be moved
    // while the thread runs, and a captured this would then point at the old place.
    DialogUser(const std::string &p_title, const std::string &p_text, const std::string &p_key)
        : m_returned(std::make_shared<std::atomic<bool>>(false))
    {
        std::shared_ptr<std::atomic<bool>> t_returned = m_returned;
        m_thread = std::thread([p_title, p_text, p_key, t_returned] { Answer(p_title, p_text, p_key, *t_returned); });
    }

    // Sets the flag before joining, so that Answer stops pressing the key again. It has to be
    // called before the object is destroyed or assigned a new user, since std::thread ends the
    // program if it is still joinable then.
    void join()
    {
        *m_returned = true;
        m_thread.join();
    }

private:
    // Looks at the flag ten times a second for up to p_tenths tenths, so 50 means five seconds.
    // Returns early once the flag is set, and otherwise tells its state at the end.
    static bool ReturnsWithin(const std::atomic<bool> &p_returned, int p_tenths)
    {
        for (int t_tenth = 0; t_tenth < p_tenths && !p_returned; t_tenth++)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return p_returned;
    }

    // The whole answer runs in shell commands. The title is put into an anchored pattern and the
    // text between single quotes, so the title should have no pattern characters and neither may
    // contain a single quote. For "Pick a file" the search is for '^Pick a file$'.
    static void Answer(const std::string &p_title, const std::string &p_text, const std::string &p_key,
                       const std::atomic<bool> &p_returned)
    {
        // Separate runs: chained after the search, xdotool would send the
        // keys to the window as synthetic events rather than type them.
        std::string t_command = "timeout 60 xdotool search --sync --onlyvisible --name '^" + p_title +
                                "$' windowfocus --sync >/dev/null 2>&1 && sleep 0.5";
        // The location entry takes a typed path.
        if (!p_text.empty())
            t_command += " && xdotool key ctrl+l && sleep 0.5 && xdotool key ctrl+a && xdotool type --delay 30 '" +
                         p_text + "'";
        // Added last in both cases. The && chain means the key is not pressed if the dialog was
        // not found or the path could not be typed.
        t_command += " && sleep 0.5 && xdotool key " + p_key;
        bool t_answered = std::system(t_command.c_str()) == 0;
        // On a loaded machine the key can land while the entry's completion
        // is still catching up and be taken by it: while the dialog stays
        // up, the key is pressed again, a few times.
        std::string t_again = "timeout 10 xdotool search --onlyvisible --name '^" + p_title +
                              "$' windowfocus --sync >/dev/null 2>&1; timeout 10 xdotool key " + p_key;
        // Waits five seconds for the dialog to return before each new press, and presses at most
        // three times. A command that fails ends the loop, as there is then no dialog left to
        // focus or no way to reach it.
        for (int t_try = 0; t_answered && t_try < 3 && !ReturnsWithin(p_returned, 50); t_try++)
            t_answered = std::system(t_again.c_str()) == 0;
        // After the last press the dialog gets five more seconds. When it has returned in time the
        // thread ends here and leaves the windows alone.
        if (t_answered && ReturnsWithin(p_returned, 50))
            return;
        // Close whatever is left of the dialog, so that a missed answer
        // fails the test's expectations instead of leaving it waiting.
        std::fprintf(stderr, "xdotool could not answer the dialog %s\n", p_title.c_str());
        std::string t_close = "timeout 10 xdotool search --name '^" + p_title + "$' windowclose >/dev/null 2>&1";
        if (std::system(t_close.c_str()) != 0)
            std::fprintf(stderr, "xdotool could not close the dialog %s\n", p_title.c_str());
    }

    // Shared between the test, which sets it in join, and the thread, which reads it. Atomic
    // because the two do so without a lock.
    std::shared_ptr<std::atomic<bool>> m_returned;
    std::thread m_thread;
};

// Returns the user by value, so a test can assign a new one to the same variable once the earlier
// one has been joined.
DialogUser AnswerDialog(const std::string &p_title, const std::string &p_text, const std::string &p_key)
{
    return DialogUser(p_title, p_text, p_key);
}

// The caller owns the string and releases it.
TsStringRef Str(const std::string &p_utf8)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_utf8.data()), uindex_t(p_utf8.size()),
                                        kTsStringEncodingUTF8, false, t_string));
    return t_string;
}

// Turns a missing string into "(null)", so that a dialog which gave no path shows up as a readable
// mismatch. The bytes are copied into the std::string before the encoded data is released.
std::string Utf8(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "(null)";
    TsDataRef t_data = nullptr;
    EXPECT_TRUE(TsStringEncode(p_string, kTsStringEncodingUTF8, false, t_data));
    std::string t_text(reinterpret_cast<const char *>(TsDataGetBytePtr(t_data)), TsDataGetLength(t_data));
    TsValueRelease(t_data);
    return t_text;
}

} // namespace

// Goes through the file, save and folder dialogs. In each round the user thread is started first,
// the dialog call blocks until it is answered, and the join follows before the result is checked.
TEST_F(GtkTest, TheFileDialogIsAnsweredByTypingAPath)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    if (xvfb::FindProgram("xdotool").empty())
        GTEST_FAIL() << "xdotool is not installed";
    ASSERT_TRUE(TsPlatformHasDialogs());
    // Initial paths are resolved by the system object.
    ASSERT_TRUE(Tssystem != nullptr || TsS_init());
    // An array and not a pointer to a literal, as mkdtemp writes the folder's real name over the
    // X's.
    char t_folder[] = "/tmp/dialogtestXXXXXX";
    ASSERT_NE(mkdtemp(t_folder), nullptr);
    std::string t_file = std::string(t_folder) + "/chosen.txt";
    // An open dialog chooses an existing file, so an empty one is made.
    FILE *t_stream = fopen(t_file.c_str(), "w");
    ASSERT_NE(t_stream, nullptr);
    fclose(t_stream);

    // Typing the path and Return chooses that file.
    TsStringRef t_title = Str("Pick a file"), t_prompt = Str("Which one?");
    TsStringRef t_paths = nullptr, t_type = nullptr;
    DialogUser t_user = AnswerDialog("Pick a file", t_file, "Return");
    EXPECT_EQ(TsA_file(t_title, t_prompt, nullptr, nullptr, 0, t_paths, t_type), 0u);
    t_user.join();
    EXPECT_EQ(Utf8(t_paths), t_file);
    EXPECT_EQ(t_type, nullptr);
    TsValueRelease(t_paths);

    // Escape cancels: no path.
    t_user = AnswerDialog("Pick a file", "", "Escape");
    // Cancelling is no error: the result is 0 as it is for a choice. t_paths still holds the
    // string released above, so the call itself has to set it to null for the check below to hold.
    EXPECT_EQ(TsA_file(t_title, t_prompt, nullptr, nullptr, 0, t_paths, t_type), 0u);
    t_user.join();
    EXPECT_EQ(t_paths, nullptr);

    // A save dialog starts in the initial path's folder with its name.
    TsStringRef t_initial = Str(std::string(t_folder) + "/proposed.txt");
    TsStringRef t_save_title = Str("Save it");
    t_user = AnswerDialog("Save it", "", "Return");
    EXPECT_EQ(TsA_ask_file(t_save_title, t_prompt, nullptr, t_initial, 0, t_paths, t_type), 0u);
    t_user.join();
    // Return accepts the proposal unchanged. The dialog gives back a path and creates no file, so
    // there is just chosen.txt to remove from the folder at the end.
    EXPECT_EQ(Utf8(t_paths), std::string(t_folder) + "/proposed.txt");
    TsValueRelease(t_paths);

    // The folder dialog starts in the initial folder and answers it.
    TsStringRef t_folder_title = Str("Pick a folder");
    TsStringRef t_start = Str(t_folder);
    t_user = AnswerDialog("Pick a folder", "", "Return");
    EXPECT_EQ(TsA_folder(t_folder_title, t_prompt, t_start, 0, t_paths, t_type), 0u);
    t_user.join();
    EXPECT_EQ(Utf8(t_paths), t_folder);
    TsValueRelease(t_paths);

    for (TsStringRef t_string : {t_title, t_prompt, t_initial, t_save_title, t_folder_title, t_start})
        TsValueRelease(t_string);
    // The file goes first, because rmdir removes empty folders only.
    unlink(t_file.c_str());
    rmdir(t_folder);
}

TEST_F(GtkTest, TheColourDialogCancelledChoosesNothing)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    if (xvfb::FindProgram("xdotool").empty())
        GTEST_FAIL() << "xdotool is not installed";
    TsStringRef t_title = Str("Pick a colour");
    TsColor t_initial = {0, 0x1111, 0x2222, 0x3333, 0};
    TsColor t_color = {};
    // Starts as true so that the false expected below must have been written by the call.
    bool t_chosen = true;
    DialogUser t_user = AnswerDialog("Pick a colour", "", "Escape");
    // True means that the dialog was shown and answered. That the user cancelled is told by
    // t_chosen alone.
    EXPECT_TRUE(TsA_color(t_title, t_initial, false, t_chosen, t_color));
    t_user.join();
    EXPECT_FALSE(t_chosen);
    TsValueRelease(t_title);
}

namespace
{

// What the drop handlers below saw: each drop's files, or "(unreadable)".
std::vector<std::string> s_dropped;

// Accepts whatever enters as a copy, without looking at the data. Copy is also the one action the
// drag source offers, so source and target agree.
void DropAnswerCopy(TsPlatformWindowRef, TsPlatformPasteboardRef, TsPlatformDragOperation &r_operation)
{
    r_operation = kTsPlatformDragOperationCopy;
}

// Gives the same answer while the pointer moves, so that the copy is still agreed when the button
// is let go.
void DropMoveCopy(TsPlatformWindowRef, TsPoint, TsPlatformDragOperation &r_operation)
{
    r_operation = kTsPlatformDragOperationCopy;
}

// Reads the drop through the engine's pasteboard and adds one entry to s_dropped on each path
// through it. The test waits for that vector to grow, so a drop that cannot be read must leave an
// entry as well.
void DropReadFiles(TsPlatformWindowRef, bool &r_accepted)
{
    TsPlatformPasteboardRef t_board = nullptr;
    TsPasteboard *t_pasteboard = nullptr;
    // Refused until the files have been read, so both failures below leave the drop refused.
    r_accepted = false;
    if (!TsPlatformGetDragboard(t_board) || !TsSystemPasteboardCreate(t_board, t_pasteboard))
    {
        s_dropped.push_back("(no dragboard)");
        return;
    }
    // The engine's pasteboard has been created on it, and this function's own reference is no
    // longer needed.
    TsPlatformPasteboardRelease(t_board);
    TsValueRef t_files = nullptr;
    if (t_pasteboard->Fetch(kTsTransferTypeFiles, t_files))
    {
        TsStringRef t_text = nullptr;
        // File lists come as UTF-16 data, like the unicode type.
        EXPECT_TRUE(TsStringDecode(static_cast<TsDataRef>(t_files), kTsStringEncodingUTF16, false, t_text));
        s_dropped.push_back(Utf8(t_text));
        TsValueRelease(t_text);
        TsValueRelease(t_files);
        r_accepted = true;
    }
    else
        s_dropped.push_back("(unreadable)");
    t_pasteboard->Release();
}

// Another client: a GTK window at (50, 100) that offers [uri] for dragging
// and, once shown, drags it with xdotool to (455, 162) and drops it there.
const char *const kDragSourceScript = R"(
import subprocess, sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk, GLib
uri = sys.argv[1]
window = Gtk.Window(title="drag source")
window.move(50, 100)
window.set_default_size(120, 120)
box = Gtk.EventBox()
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
                    Gdk.DragAction.COPY)
box.connect("drag-data-get", lambda w, c, data, i, t: data.set_uris([uri]))
def drag():
    # Not waited for here: the source's own loop must run during the drag.
    subprocess.Popen(["xdotool", "mousemove", "100", "150", "mousedown", "1", "sleep", "0.2",
                      "mousemove", "110", "155", "sleep", "0.2", "mousemove", "250", "150", "sleep", "0.2",
                      "mousemove", "420", "150", "sleep", "0.3", "mousemove", "450", "160", "sleep", "0.3",
                      "mousemove", "455", "162", "sleep", "0.5", "mouseup", "1"])
    GLib.timeout_add(4000, Gtk.main_quit)
    return False
window.connect("map-event", lambda *a: GLib.timeout_add(500, drag) and False)
window.show_all()
GLib.timeout_add(20000, Gtk.main_quit)
Gtk.main()
)";

} // namespace

// Two drags from another client, one of a local file and one of a web address. The source ends its
// drag at 455,162, inside this window, which covers 400 to 550 and 100 to 220.
TEST_F(GtkTest, AFileDraggedFromAnotherWindowArrivesAsItsPath)
{
    if (xvfb::FindProgram("xdotool").empty())
        GTEST_FAIL() << "xdotool is not installed";
    MakeWindow("Platform window twelve", TsRectangle{400, 100, 150, 120});
    TsPlatformHandlers t_handlers = {};
    t_handlers.drag_enter = DropAnswerCopy;
    t_handlers.drag_move = DropMoveCopy;
    t_handlers.drag_drop = DropReadFiles;
    TsPlatformSetHandlers(&t_handlers);
    s_dropped.clear();

    if (xvfb::FindProgram("python3").empty() ||
        std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null") != 0)
        GTEST_FAIL() << "the drag source needs Python's GTK bindings (python3-gi)";
    char t_script[] = "/tmp/dragsourceXXXXXX";
    int t_fd = mkstemp(t_script);
    ASSERT_GE(t_fd, 0);
    // strlen leaves out the literal's closing zero, so the file holds the script alone. The
    // descriptor is closed before Python opens the file by name.
    ASSERT_EQ(write(t_fd, kDragSourceScript, strlen(kDragSourceScript)), ssize_t(strlen(kDragSourceScript)));
    close(t_fd);

    const char *const t_uris[] = {"file:///tmp/dropped%20file%20%C3%A9.txt", "http://example.com/not-a-file"};
    for (const char *t_uri : t_uris)
    {
        // The count before the drag tells a new drop from the one of the round before.
        size_t t_before = s_dropped.size();
        // Returns when the script ends, four seconds after its drag was started, by which time the
        // drop has usually been handled. The turn below gives a late one two more seconds.
        Client({"/usr/bin/python3", t_script, t_uri});
        Turn(2.0, [&] { return s_dropped.size() > t_before; });
    }
    unlink(t_script);
    // The first URI arrives as a path with %20 and %C3%A9 decoded. The second names no local file,
    // so fetching the files fails, and the vector still shows that the drop took place.
    EXPECT_EQ(s_dropped, std::vector<std::string>({"/tmp/dropped file \xc3\xa9.txt", "(unreadable)"}));
}

namespace
{

// Another client: a GTK window at (50, 300) that takes dropped text, prints
// it and ends; once shown it drags with xdotool from (470, 360), where the
// engine's window is, to itself.
const char *const kDropTargetScript = R"(
import subprocess, sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk, GLib
window = Gtk.Window(title="drop target")
window.move(50, 300)
window.set_default_size(150, 120)
box = Gtk.EventBox()
window.add(box)
box.drag_dest_set(Gtk.DestDefaults.ALL, [Gtk.TargetEntry.new("UTF8_STRING", 0, 0)], Gdk.DragAction.COPY)
def received(widget, context, x, y, data, info, time):
    print(data.get_text(), end="")
    sys.stdout.flush()
    GLib.timeout_add(300, Gtk.main_quit)
box.connect("drag-data-received", received)
def drag():
    subprocess.Popen(["xdotool", "mousemove", "470", "360", "mousedown", "1", "sleep", "1.5",
                      "mousemove", "450", "360", "sleep", "0.2", "mousemove", "300", "350", "sleep", "0.2",
                      "mousemove", "120", "360", "sleep", "0.3", "mousemove", "125", "362", "sleep", "0.5",
                      "mouseup", "1"])
    return False
window.connect("map-event", lambda *a: GLib.timeout_add(500, drag) and False)
window.show_all()
GLib.timeout_add(15000, Gtk.main_quit)
Gtk.main()
)";

bool s_pressed = false;

// Tells the test that the button is down. A drag can be started just while it is held, so this is
// the moment the test waits for.
void NotePress(TsPlatformWindowRef, uint32_t, uint32_t)
{
    s_pressed = true;
}

} // namespace

// The engine is the source here. The other client both moves the pointer and receives the drop,
// pressing at 470,360 in this window (400 to 550, 300 to 420) and letting go at 125,362 in its own
// (50 to 200, 300 to 420).
TEST_F(GtkTest, TextDraggedOutOfAWindowIsDroppedOnAnotherClient)
{
    TS_SKIP_UNDER_LEAK_CHECK();
    if (xvfb::FindProgram("xdotool").empty() ||
        std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null") != 0)
        GTEST_FAIL() << "the drop target needs xdotool and Python's GTK bindings (python3-gi)";
    TsPlatformWindowRef t_window = MakeWindow("Platform window thirteen", TsRectangle{400, 300, 150, 120});
    TsPlatformHandlers t_handlers = {};
    t_handlers.mouse_down = NotePress;
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    TsPlatformSetHandlers(&t_handlers);
    s_pressed = false;

    char t_script[] = "/tmp/droptargetXXXXXX";
    int t_fd = mkstemp(t_script);
    ASSERT_GE(t_fd, 0);
    ASSERT_EQ(write(t_fd, kDropTargetScript, strlen(kDropTargetScript)), ssize_t(strlen(kDropTargetScript)));
    close(t_fd);
    char t_output[] = "/tmp/droptargetoutXXXXXX";
    int t_out = mkstemp(t_output);
    ASSERT_GE(t_out, 0);
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    // Makes the file the child's standard output, so the text it prints can be read after it has
    // ended.
    posix_spawn_file_actions_adddup2(&t_actions, t_out, 1);
    pid_t t_pid = 0;
    char *t_argv[] = {const_cast<char *>("/usr/bin/python3"), t_script, nullptr};
    // Started without waiting, where Client would return after the script has ended. The script
    // needs this process to run the drag in the meantime.
    ASSERT_EQ(posix_spawn(&t_pid, "/usr/bin/python3", &t_actions, nullptr, t_argv, environ), 0);
    posix_spawn_file_actions_destroy(&t_actions);

    // The button goes down in the engine's window; the engine drags.
    EXPECT_TRUE(Turn(10.0, [] { return s_pressed; }));
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    TsStringRef t_text = Str("dragged out, caf\xc3\xa9");
    ASSERT_TRUE(t_local->Store(kTsTransferTypeUnicode, t_text));
    TsValueRelease(t_text);
    // Runs the whole drag and returns the action the target took. 2 is the one action allowed
    // here, so the same 2 must come back; a drag that was dropped nowhere would not give it.
    uint32_t t_action = TsSystemDragboardDoDragDrop(t_window, t_local, 2, nullptr, nullptr);
    t_local->Release();
    EXPECT_EQ(t_action, 2u);

    // The other client printed what it received and ended.
    int t_status = 0;
    // WNOHANG keeps waitpid from blocking, so the loop goes on turning while the other client
    // finishes, and the child is reaped here.
    EXPECT_TRUE(Turn(10.0, [&] { return waitpid(t_pid, &t_status, WNOHANG) == t_pid; }));
    char t_buffer[256] = {};
    // Reads from offset 0 explicitly. The child wrote through a duplicate of this descriptor,
    // which shares its file position, so a plain read would start after the text and find nothing.
    ssize_t t_read = pread(t_out, t_buffer, sizeof(t_buffer) - 1, 0);
    close(t_out);
    // A failed pread gives -1, which is taken as an empty string and not turned into a huge
    // length.
    EXPECT_EQ(std::string(t_buffer, t_read > 0 ? size_t(t_read) : 0), "dragged out, caf\xc3\xa9");
    unlink(t_script);
    unlink(t_output);
}

// A PNG image of one white pixel.
static const unsigned char kOnePixelPNG[] = {
    0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,    0,    13,   'I',  'H',  'D',  'R',  0,    0,
    0,    1,    0,    0,    0,    1,    8,    2,    0,    0,    0,    0x90, 0x77, 0x53, 0xde, 0,    0,    0,
    12,   'I',  'D',  'A',  'T',  0x08, 0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0,    0x05, 0xfe, 0x02, 0xfe,
    0xdc, 0xcc, 0x59, 0xe7, 0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xae, 0x42, 0x60, 0x82};

// Images and pickled objects are bytes that must pass unchanged, zeros included. The strings are
// therefore built with explicit lengths, and their comparison covers the full length.
TEST_F(GtkTest, TheEnginesClipboardExchangesImagesAndObjectsWithAnotherClient)
{
    if (xvfb::FindProgram("xclip").empty())
        GTEST_FAIL() << "xclip is not installed";
    MakeWindow("Platform window images", TsRectangle{10, 10, 100, 100});
    TsPlatformHandlers t_handlers = {};
    t_handlers.pasteboard_resolve = TsSystemPasteboardHandleResolve;
    TsPlatformSetHandlers(&t_handlers);
    const std::string t_png(reinterpret_cast<const char *>(kOnePixelPNG), sizeof(kOnePixelPNG));
    // Pickled objects are the engine's own flavour: their bytes travel as
    // they are.
    const std::string t_pickle("ZOTH7000\x00\x00\x00\x03\x01\x00\x00", 15);

    // The engine copies objects with an image: another client sees both
    // flavours and pastes each byte for byte.
    TsLocalPasteboard *t_local = new (std::nothrow) TsLocalPasteboard();
    ASSERT_NE(t_local, nullptr);
    // Puts two flavours on one pasteboard. Each data value is released once it has been stored.
    for (const auto &t_entry : {std::make_pair(kTsTransferTypeObjects, t_pickle), std::make_pair(kTsTransferTypeImage, t_png)})
    {
        TsDataRef t_data = nullptr;
        ASSERT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_entry.second.data()),
                                          uindex_t(t_entry.second.size()), t_data));
        ASSERT_TRUE(t_local->Store(t_entry.first, t_data));
        TsValueRelease(t_data);
    }
    ASSERT_TRUE(TsSystemClipboardSet(t_local));
    t_local->Release();
    int t_status = -1;
    // Both types must be announced together, so that a client which knows nothing of the engine's
    // objects can still take the image.
    std::string t_targets = Client({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, &t_status);
    EXPECT_NE(t_targets.find("image/png"), std::string::npos) << t_targets;
    EXPECT_NE(t_targets.find("application/x-stack-objects"), std::string::npos) << t_targets;
    EXPECT_EQ(Client({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, &t_status), t_png);
    EXPECT_EQ(t_status, 0);
    EXPECT_EQ(Client({"xclip", "-o", "-selection", "clipboard", "-t", "application/x-stack-objects"}, &t_status),
              t_pickle);

    // Another client copies a PNG: the engine reads it as its image type.
    Client({"xclip", "-i", "-selection", "clipboard", "-t", "image/png"}, &t_status, t_png);
    Turn(5.0, [] { return !TsSystemClipboardIsOwned(); });
    TsPasteboard *t_pasteboard = TsSystemClipboardGet();
    ASSERT_NE(t_pasteboard, nullptr);
    const TsTransferType *t_types = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(t_pasteboard->Query(t_types, t_count));
    ASSERT_EQ(t_count, 1u);
    // The PNG comes back under the engine's image type, with the same bytes that xclip was given.
    EXPECT_EQ(t_types[0], kTsTransferTypeImage);
    TsValueRef t_value = nullptr;
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeImage, t_value));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(static_cast<TsDataRef>(t_value))),
                          TsDataGetLength(static_cast<TsDataRef>(t_value))),
              t_png);
    TsValueRelease(t_value);
    t_pasteboard->Release();

    // And objects another engine copied arrive as the objects type.
    Client({"xclip", "-i", "-selection", "clipboard", "-t", "application/x-stack-objects"}, &t_status, t_pickle);
    // A fixed time, because the ownership test used above no longer helps: the clipboard already
    // belongs to xclip, and a second copy by it does not change that.
    Turn(1.0);
    // Fetched anew. The earlier pasteboard was released and described the image, not the objects
    // copied since.
    t_pasteboard = TsSystemClipboardGet();
    ASSERT_NE(t_pasteboard, nullptr);
    ASSERT_TRUE(t_pasteboard->Query(t_types, t_count));
    ASSERT_GE(t_count, 1u);
    EXPECT_EQ(t_types[0], kTsTransferTypeObjects);
    ASSERT_TRUE(t_pasteboard->Fetch(kTsTransferTypeObjects, t_value));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(static_cast<TsDataRef>(t_value))),
                          TsDataGetLength(static_cast<TsDataRef>(t_value))),
              t_pickle);
    TsValueRelease(t_value);
    t_pasteboard->Release();
    TsSystemClipboardReset();
}
