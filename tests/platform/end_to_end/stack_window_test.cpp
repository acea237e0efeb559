// Stacks in windows of the headless backend, through the whole engine: a
// stack opened makes a window of its title, size, position and kind; a
// script setting the rectangle moves it; the user's reshape sends
// "resizeStack" and "moveStack" with their parameters; a close request is
// offered to "closeStackRequest"; stacks are kept on the screen; the window
// shows the card's colour; minimising sends its messages.

#include "interface/exec_interface.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "platform/callbacks.h"
#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "platform/screen_dc.h"
#include "script/exec_context.h"
#include "script/variable.h"
#include "startup/dispatch.h"
#include "startup/hooks.h"
#include "startup/interface_globals.h"
#include "startup/lifecycle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

std::string Utf8(TsStringRef p_string)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (p_string == nullptr || !TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return "<none>";
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

// The text of the global [name]; empty when it holds none.
std::string Global(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr || t_variable->getvalueref() == nullptr)
        return "";
    TsValueRef t_value = t_variable->getvalueref();
    if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<not text>";
    return Utf8(static_cast<TsStringRef>(t_value));
}

// Every message the stack hears is logged in the global gLog, one a line
// with its parameters; gRefuse makes it keep its window open.
const char *const kStackScript = R"(script "Win"
global gLog, gRefuse
on resizeStack pWidth, pHeight, pOldWidth, pOldHeight
  put "resizeStack" && pWidth && pHeight && pOldWidth && pOldHeight & return after gLog
end resizeStack
on moveStack pLeft, pTop
  put "moveStack" && pLeft && pTop & return after gLog
end moveStack
on closeStackRequest
  put "closeStackRequest" & return after gLog
  if gRefuse is not true then pass closeStackRequest
end closeStackRequest
on closeStack
  put "closeStack" & return after gLog
end closeStack
on iconifyStack
  put "iconifyStack" & return after gLog
end iconifyStack
on uniconifyStack
  put "uniconifyStack" & return after gLog
end uniconifyStack
on shutDownRequest
  put "shutDownRequest" & return after gLog
  if gRefuse is not true then pass shutDownRequest
end shutDownRequest
on shutDown
  put "shutDown" & return after gLog
end shutDown
on suspend
  put "suspend" & return after gLog
end suspend
on resume
  put "resume" & return after gLog
end resume
on desktopChanged
  put "desktopChanged" & return after gLog
end desktopChanged
on mouseUp pButton
  put "mouseUp" && pButton && the mouseLoc & return after gLog
end mouseUp
)";

// A dialog that closes itself a moment after it opens, saying in which
// mode it was open.
const char *const kDialogScript = R"(script "Dlg"
global gLog
on openStack
  put "Dlg opened" & return after gLog
  send "closeMe" to me in 20 milliseconds
end openStack
on closeMe
  put "Dlg closing in mode" && the mode of this stack & return after gLog
  close this stack
end closeMe
)";

bool SameRect(const TsRectangle &a, const TsRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string RectText(const TsRectangle &p_rect)
{
    return std::to_string(p_rect.x) + "," + std::to_string(p_rect.y) + "," + std::to_string(p_rect.width) + "," +
           std::to_string(p_rect.height);
}

class StackWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 1024, 768}, TsRectangle{0, 0, 1024, 768}, 1.0f);
        TsPlatformHeadlessSetTitleBarHeight(22);
        TsStartupCreateScreen = []() { return TsCreateScreenDC(); };
        TsStartupProjectHook = []() -> uint32_t { return 0; };
        char t_arg0[] = "/opt/engine";
        char *t_argv[] = {t_arg0, nullptr};
        char *t_env[] = {nullptr};
        ASSERT_TRUE(X_init(1, t_argv, t_env));
        ASSERT_NE(dynamic_cast<TsScreenDC *>(Tsscreen), nullptr) << "the engine runs on the desktop screen";
        m_path = "/tmp/stack_window_test_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_path) << kStackScript;
        m_dialog_path = "/tmp/stack_window_test_dialog_" + std::to_string(getpid()) + ".ts";
        std::ofstream(m_dialog_path) << kDialogScript;
    }

    void TearDown() override
    {
        unlink(m_path.c_str());
        unlink(m_dialog_path.c_str());
        X_close();
        TsStartupCreateScreen = nullptr;
        TsStartupProjectHook = nullptr;
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    TsStack *Load() { return Load(m_path); }

    static TsStack *Load(const std::string &p_file)
    {
        TsAutoStringRef t_path;
        EXPECT_TRUE(TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_file.data()), uindex_t(p_file.size()),
                                            kTsStringEncodingUTF8, false, t_path.Out()));
        TsObject *t_object = nullptr;
        EXPECT_EQ(Tsdispatcher->loadfile(t_path.Get(), t_object), IO_NORMAL);
        // A stack read from a script file is hidden; these are shown.
        TsStack *t_stack = TsStackFromObject(t_object);
        if (t_stack != nullptr)
            t_stack->setflag(true, kTsObjectFlagVisible);
        return t_stack;
    }

    // Dispatches every injected event.
    static void Drain()
    {
        for (int i = 0; i < 100 && TsPlatformHeadlessGetPendingEventCount() != 0; i++)
            TsPlatformWaitForEvent(0.0, false);
    }

    static void SetTitle(TsStack *p_stack, const char *p_title)
    {
        TsAutoStringRef t_title;
        ASSERT_TRUE(TsStringCreateWithCString(p_title, t_title.Out()));
        TsExecContext t_ctxt;
        p_stack->SetLabel(t_ctxt, t_title.Get());
    }

    static std::string WindowTitle(TsPlatformWindowRef p_window)
    {
        TsStringRef t_title = nullptr;
        TsPlatformGetWindowProperty(p_window, kTsPlatformWindowPropertyTitle, kTsPlatformPropertyTypeString, &t_title);
        std::string t_text = Utf8(t_title);
        if (t_title != nullptr)
            TsValueRelease(t_title);
        return t_text;
    }

    static TsPlatformWindowStyle WindowStyle(TsPlatformWindowRef p_window)
    {
        TsPlatformWindowStyle t_style = kTsPlatformWindowStyleNone;
        TsPlatformGetWindowProperty(p_window, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_style);
        return t_style;
    }

    static TsRectangle Content(TsPlatformWindowRef p_window)
    {
        TsRectangle t_rect = {};
        TsPlatformGetWindowContentRect(p_window, t_rect);
        return t_rect;
    }

    std::string m_path;
    std::string m_dialog_path;
};

TEST_F(StackWindowTest, AnOpenedStackShowsAWindowOfItsTitleRectangleAndKind)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(t_stack->getwindow(), nullptr) << "no window before the first open";
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    SetTitle(t_stack, "Hello Window");
    t_stack->open();
    TsPlatformWindowRef t_window = t_stack->getwindow();
    ASSERT_NE(t_window, nullptr);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_window));
    EXPECT_EQ(RectText(Content(t_window)), "100,120,400,300");
    EXPECT_EQ(WindowTitle(t_window), "Hello Window");
    EXPECT_EQ(WindowStyle(t_window), kTsPlatformWindowStyleDocument);
    // The windowId of the stack names its window.
    uint32_t t_id = 0;
    TsExecContext t_ctxt;
    t_stack->GetWindowId(t_ctxt, t_id);
    EXPECT_NE(t_id, 0u);
    EXPECT_EQ(Tsdispatcher->findstackwindowid(t_id), t_stack);
    // The engine keeps running while the window can bring events.
    EXPECT_TRUE(Tsscreen->haseventwindows());
}

TEST_F(StackWindowTest, AnUntitledStackShowsItsNameAndAPaletteIsAPalette)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{50, 60, 200, 100});
    // A top-level stack of one card without a title: the name and a star.
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    EXPECT_EQ(WindowTitle(t_stack->getwindow()), "Win *");
    // Opened as a palette, it gets a new window of that kind.
    TsPlatformWindowRef t_first = t_stack->getwindow();
    TsPlatformRetainWindow(t_first);
    EXPECT_TRUE(t_stack->openrect(t_stack->getrect(), kTsStackModePalette, nullptr, 0, 0));
    ASSERT_NE(t_stack->getwindow(), nullptr);
    EXPECT_NE(t_stack->getwindow(), t_first);
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_first));
    TsPlatformReleaseWindow(t_first);
    EXPECT_EQ(WindowStyle(t_stack->getwindow()), kTsPlatformWindowStylePalette);
    EXPECT_EQ(WindowTitle(t_stack->getwindow()), "Win");
}

TEST_F(StackWindowTest, SettingTheRectangleMovesTheWindowAndResizesTheCard)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsExecContext t_ctxt;
    t_stack->SetRectProp(t_ctxt, false, TsRectangle{30, 40, 250, 150});
    EXPECT_EQ(RectText(Content(t_stack->getwindow())), "30,40,250,150");
    EXPECT_EQ(RectText(t_stack->getcurcard()->getrect()), "0,0,250,150");
    // A script's change sends resizeStack with the old size, and no
    // moveStack.
    EXPECT_EQ(Global("gLog"), "resizeStack 250 150 400 300\n");
}

TEST_F(StackWindowTest, AReshapeByTheUserSendsResizeStackAndMoveStack)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsPlatformHeadlessInjectReshape(t_stack->getwindow(), TsRectangle{100, 120, 500, 350});
    Drain();
    TsPlatformHeadlessInjectReshape(t_stack->getwindow(), TsRectangle{60, 70, 500, 350});
    Drain();
    EXPECT_EQ(Global("gLog"), "resizeStack 500 350 400 300\nmoveStack 60 70\n");
    EXPECT_EQ(RectText(t_stack->getrect()), "60,70,500,350");
    EXPECT_EQ(RectText(t_stack->getcurcard()->getrect()), "0,0,500,350");
    EXPECT_TRUE(t_stack->getpositionset());
}

TEST_F(StackWindowTest, ACloseRequestClosesTheStackUnlessAHandlerTakesIt)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    TsPlatformWindowRef t_window = t_stack->getwindow();
    ASSERT_NE(t_window, nullptr);

    // Taken: the stack stays open in its window.
    TsVariable *t_refuse = TsVariable::lookupglobal_cstring("gRefuse");
    ASSERT_NE(t_refuse, nullptr);
    t_refuse->setvalueref(kTsTrue);
    TsPlatformHeadlessInjectCloseRequest(t_window);
    Drain();
    EXPECT_EQ(Global("gLog"), "closeStackRequest\n");
    EXPECT_NE(t_stack->getopencount(), 0u);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_window));

    // Passed: the stack closes, its window is hidden and kept.
    t_refuse->setvalueref(kTsFalse);
    TsPlatformHeadlessInjectCloseRequest(t_window);
    Drain();
    EXPECT_EQ(Global("gLog"), "closeStackRequest\ncloseStackRequest\ncloseStack\n");
    EXPECT_EQ(t_stack->getopencount(), 0u);
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_window));
    EXPECT_EQ(t_stack->getwindow(), t_window);
    EXPECT_FALSE(Tsscreen->haseventwindows()) << "no window is left that could bring an event";
}

// Stacks not placed by a script are kept on the work area: the left and
// top edges pulled in, a window too large narrowed to the area less its
// margins (20 across, 12 down, 10 from the right and bottom edges), a
// title bar's height kept free at the top.
TEST_F(StackWindowTest, StacksAreKeptOnTheScreen)
{
    struct Case
    {
        TsRectangle stack;
        uint32_t mode;
        TsRectangle window;
    } const t_cases[] = {
        {{-500, -500, 2000, 2000}, kTsStackModeTopLevel, {10, 24, 1004, 734}},
        {{-40, 5, 300, 200}, kTsStackModeTopLevel, {0, 22, 300, 200}},
        {{900, 700, 300, 200}, kTsStackModeTopLevel, {714, 558, 300, 200}},
        {{100, 5, 300, 200}, kTsStackModePalette, {100, 13, 300, 200}},
        {{200, 300, 300, 200}, kTsStackModeTopLevel, {200, 300, 300, 200}},
    };
    for (const Case &t_case : t_cases)
    {
        TsStack *t_stack = Load();
        ASSERT_NE(t_stack, nullptr);
        t_stack->setrectangle(t_case.stack);
        EXPECT_TRUE(t_stack->openrect(t_case.stack, t_case.mode, nullptr, 0, 0));
        ASSERT_NE(t_stack->getwindow(), nullptr);
        EXPECT_EQ(RectText(Content(t_stack->getwindow())), RectText(t_case.window))
            << "stack at " << RectText(t_case.stack) << " in mode " << t_case.mode;
        EXPECT_TRUE(SameRect(t_stack->getrect(), t_case.window));
        t_stack->close();
    }
}

// A stack may be far larger than any window: its window is held to 8192
// either way, the stack keeps its size, and a move of that window keeps it.
TEST_F(StackWindowTest, AHugeStackGetsAWindowOfTheLargestSize)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    // Hidden, so that no picture of the window is made.
    t_stack->setflag(false, kTsObjectFlagVisible);
    t_stack->setrectangle(TsRectangle{0, 0, 100, 100});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsExecContext t_ctxt;
    t_stack->SetRectProp(t_ctxt, false, TsRectangle{10, 20, 60000, 9000});
    EXPECT_EQ(RectText(Content(t_stack->getwindow())), "10,20,8192,8192");
    EXPECT_EQ(RectText(t_stack->getrect()), "10,20,60000,9000");
    TsPlatformHeadlessInjectReshape(t_stack->getwindow(), TsRectangle{30, 40, 8192, 8192});
    Drain();
    EXPECT_EQ(RectText(t_stack->getrect()), "30,40,60000,9000");
}

TEST_F(StackWindowTest, TheWindowShowsTheCardsBackgroundColour)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{10, 40, 40, 30});
    TsExecContext t_ctxt;
    TsInterfaceNamedColor t_color = {nullptr, TsColor{0, 0x0000, 0x8080, 0xffff, 7}};
    t_stack->SetColor(t_ctxt, 1, t_color);
    // A new card shows its 3-D border; this one is plain to its edges.
    t_stack->getcards()->setflag(false, kTsObjectFlagShowBorder);
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsGRaster t_pixels;
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(t_stack->getwindow(), t_pixels));
    ASSERT_EQ(t_pixels.width, 40u);
    ASSERT_EQ(t_pixels.height, 30u);
    const uint32_t *t_rows = static_cast<const uint32_t *>(t_pixels.pixels);
    EXPECT_EQ(t_rows[0], 0xff0080ffu);
    EXPECT_EQ(reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_pixels.pixels) + 29 * t_pixels.stride)[39],
              0xff0080ffu);
}

TEST_F(StackWindowTest, MinimisingAndRestoringSendTheirMessages)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsPlatformHeadlessInjectIconify(t_stack->getwindow(), true);
    Drain();
    TsExecContext t_ctxt;
    int32_t t_mode = 0;
    t_stack->GetMode(t_ctxt, t_mode);
    EXPECT_EQ(t_mode, 12);
    TsPlatformHeadlessInjectIconify(t_stack->getwindow(), false);
    Drain();
    t_stack->GetMode(t_ctxt, t_mode);
    EXPECT_EQ(t_mode, 1);
    EXPECT_EQ(Global("gLog"), "iconifyStack\nuniconifyStack\n");
}

// The frame each kind of window gets: a document window every widget, a
// palette a title bar and a close box (minimising is for document windows),
// a modal dialog a title bar only; a stack's own decorations choose the
// widgets, and the resizable flag the size widget.
TEST_F(StackWindowTest, TheWindowsFrameFollowsTheModeAndTheDecorations)
{
    struct Case
    {
        uint32_t mode;
        bool own;             // decorations set
        uint16_t decorations; // when set
        bool resizable;
        uint16_t widgets;     // the platform window's decorations expected
    } const t_cases[] = {
        {kTsStackModeTopLevel, false, 0, true, 0x1f},
        {kTsStackModeTopLevel, false, 0, false, 0x0f},
        {kTsStackModePalette, false, 0, true, 0x13},
        {kTsStackModeModeless, false, 0, false, 0x0f},
        {kTsStackModeModal, false, 0, true, 0x11},
        {kTsStackModeModal, false, 0, false, 0x01},
        // Title and close only.
        {kTsStackModeTopLevel, true, 0x11, true, 0x13},
        // No decorations at all: no frame widgets, and no size widget.
        {kTsStackModeTopLevel, true, 0x0, true, 0x00},
    };
    const uint16_t t_frame = kTsPlatformWindowDecorationTitle | kTsPlatformWindowDecorationClose |
                             kTsPlatformWindowDecorationCollapse | kTsPlatformWindowDecorationZoom |
                             kTsPlatformWindowDecorationSize;
    TsStack *t_dialog = Load(m_dialog_path);
    ASSERT_NE(t_dialog, nullptr);
    for (const Case &t_case : t_cases)
    {
        TsStack *t_stack = t_case.mode == kTsStackModeModal ? t_dialog : Load();
        ASSERT_NE(t_stack, nullptr);
        t_stack->setrectangle(TsRectangle{100, 120, 300, 200});
        uint32_t t_flags = t_stack->getflags() & ~(kTsStackFlagDecorations | kTsStackFlagResizable);
        if (t_case.own)
            t_flags |= kTsStackFlagDecorations;
        if (t_case.resizable)
            t_flags |= kTsStackFlagResizable;
        t_stack->setflags(t_flags);
        t_stack->setdecorations(t_case.decorations);
        // A new window for each case.
        t_stack->destroywindow();
        EXPECT_TRUE(t_stack->openrect(t_stack->getrect(), t_case.mode, nullptr, 0, 0));
        ASSERT_NE(t_stack->getwindow(), nullptr);
        uint16_t t_widgets = 0;
        for (uint16_t t_bit = 1; t_bit <= kTsPlatformWindowDecorationSize; t_bit <<= 1)
            if (t_stack->getwindow()->HasDecoration(t_bit))
                t_widgets |= t_bit;
        EXPECT_EQ(t_widgets & t_frame, t_case.widgets)
            << "mode " << t_case.mode << ", decorations " << t_case.decorations << (t_case.own ? " (own)" : "")
            << (t_case.resizable ? ", resizable" : "");
        t_stack->close();
    }
}

TEST_F(StackWindowTest, HidingAndShowingAnOpenStackHidesAndShowsItsWindow)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsExecContext t_ctxt;
    t_stack->SetVisible(t_ctxt, 0, false);
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_stack->getwindow()));
    EXPECT_FALSE(Tsscreen->haseventwindows());
    t_stack->SetInvisible(t_ctxt, 0, false);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_stack->getwindow()));
    EXPECT_NE(t_stack->getopencount(), 0u) << "the stack stays open throughout";
}

// With hidePalettes set, an open palette's window hides while the
// application is in the background; other windows never do.
TEST_F(StackWindowTest, PalettesHideInTheBackgroundWhileHidePalettesIsSet)
{
    TsStack *t_palette = Load();
    TsStack *t_document = Load(m_dialog_path);
    ASSERT_NE(t_palette, nullptr);
    ASSERT_NE(t_document, nullptr);
    t_palette->setrectangle(TsRectangle{100, 120, 300, 200});
    t_document->setrectangle(TsRectangle{500, 120, 300, 200});
    EXPECT_TRUE(t_palette->openrect(t_palette->getrect(), kTsStackModePalette, nullptr, 0, 0));
    EXPECT_TRUE(t_document->openrect(t_document->getrect(), kTsStackModeTopLevel, nullptr, 0, 0));
    ASSERT_NE(t_palette->getwindow(), nullptr);
    ASSERT_NE(t_document->getwindow(), nullptr);
    // The setting the engine starts with.
    EXPECT_EQ(t_palette->getwindow()->HasDecoration(kTsPlatformWindowDecorationHideOnSuspend), Tshidepalettes);
    TsExecContext t_ctxt;
    TsInterfaceSetHidePalettes(t_ctxt, false);
    EXPECT_FALSE(t_palette->getwindow()->HasDecoration(kTsPlatformWindowDecorationHideOnSuspend));
    TsInterfaceSetHidePalettes(t_ctxt, true);
    EXPECT_TRUE(t_palette->getwindow()->HasDecoration(kTsPlatformWindowDecorationHideOnSuspend));
    EXPECT_FALSE(t_document->getwindow()->HasDecoration(kTsPlatformWindowDecorationHideOnSuspend));
    TsInterfaceSetHidePalettes(t_ctxt, false);
    EXPECT_FALSE(t_palette->getwindow()->HasDecoration(kTsPlatformWindowDecorationHideOnSuspend));
}

TEST_F(StackWindowTest, AFullScreenStackCoversItsDisplayAndComesBack)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsExecContext t_ctxt;
    t_stack->SetFullscreen(t_ctxt, true);
    EXPECT_EQ(RectText(Content(t_stack->getwindow())), "0,0,1024,768");
    // In the mode "" (no scaling) the stack takes the display's rectangle;
    // a mode that fits the stack into the display keeps its own.
    EXPECT_EQ(RectText(t_stack->getrect()), "0,0,1024,768");
    t_stack->SetFullscreenMode(t_ctxt, 3);
    EXPECT_EQ(RectText(Content(t_stack->getwindow())), "0,0,1024,768");
    EXPECT_EQ(RectText(t_stack->getrect()), "100,120,400,300");
    t_stack->SetFullscreenMode(t_ctxt, 1);
    EXPECT_EQ(RectText(t_stack->getrect()), "0,0,1024,768");
    t_stack->SetFullscreen(t_ctxt, false);
    EXPECT_EQ(RectText(Content(t_stack->getwindow())), "100,120,400,300");
    EXPECT_EQ(RectText(t_stack->getrect()), "100,120,400,300");
}

TEST_F(StackWindowTest, AModalDialogHoldsItsOpenUntilItCloses)
{
    TsStack *t_dialog = Load(m_dialog_path);
    ASSERT_NE(t_dialog, nullptr);
    t_dialog->setrectangle(TsRectangle{0, 0, 200, 100});
    // Centred on the rectangle asked for, the open returns once the dialog's
    // own script has closed it; its queued message came meanwhile.
    EXPECT_TRUE(t_dialog->openrect(TsRectangle{100, 100, 400, 300}, kTsStackModeModal, nullptr, 0, 0));
    EXPECT_EQ(Global("gLog"), "Dlg opened\nDlg closing in mode 5\n");
    EXPECT_EQ(t_dialog->getopencount(), 0u);
    ASSERT_NE(t_dialog->getwindow(), nullptr);
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_dialog->getwindow()));
    EXPECT_EQ(WindowStyle(t_dialog->getwindow()), kTsPlatformWindowStyleDialog);
    EXPECT_EQ(RectText(Content(t_dialog->getwindow())), "200,200,200,100");
}

TEST_F(StackWindowTest, ASheetHangsFromAShownWindowAndIsModalWithoutOne)
{
    TsStack *t_dialog = Load(m_dialog_path);
    ASSERT_NE(t_dialog, nullptr);
    // No stack shows a window: a modal dialog.
    EXPECT_TRUE(t_dialog->openrect(TsRectangle{100, 100, 400, 300}, kTsStackModeSheet, nullptr, 0, 0));
    EXPECT_EQ(Global("gLog"), "Dlg opened\nDlg closing in mode 5\n");

    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsVariable *t_log = TsVariable::lookupglobal_cstring("gLog");
    ASSERT_NE(t_log, nullptr);
    t_log->setvalueref(kTsEmptyString);
    EXPECT_TRUE(t_dialog->openrect(TsRectangle{100, 100, 400, 300}, kTsStackModeSheet, t_stack, 0, 0));
    EXPECT_EQ(Global("gLog"), "Dlg opened\nDlg closing in mode 6\n");
    EXPECT_EQ(t_dialog->getparentstack(), t_stack);
}

// A drawer opens beside its parent's window on the side asked for, no
// longer (across that side) than the parent.
TEST_F(StackWindowTest, ADrawerOpensBesideItsParent)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{300, 200, 400, 300});
    t_stack->open();
    struct Case
    {
        uint16_t position;
        TsRectangle drawer;
        const char *placed;
    } const t_cases[] = {
        {5, {0, 0, 200, 100}, "718,300,200,100"}, // right
        {6, {0, 0, 200, 100}, "82,300,200,100"},  // left
        {8, {0, 0, 500, 100}, "300,525,400,100"}, // bottom: as wide as the parent
        {7, {0, 0, 200, 100}, "400,75,200,100"},  // top
        {5, {0, 0, 100, 400}, "718,200,100,300"}, // right: as tall as the parent
    };
    TsStack *t_drawer = Load(m_dialog_path);
    ASSERT_NE(t_drawer, nullptr);
    for (const Case &t_case : t_cases)
    {
        t_drawer->setrectangle(t_case.drawer);
        EXPECT_TRUE(t_drawer->openrect(t_drawer->getrect(), kTsStackModeDrawer, t_stack, t_case.position, 3));
        ASSERT_NE(t_drawer->getwindow(), nullptr);
        EXPECT_EQ(RectText(Content(t_drawer->getwindow())), t_case.placed) << "side " << t_case.position;
        t_drawer->close();
    }
}

// The screen hands the pointer to the input handlers with the stack of the
// window: a click in the window reaches the card at the point in the
// stack's coordinates.
TEST_F(StackWindowTest, AClickInTheWindowReachesTheCard)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    ASSERT_NE(t_stack->getwindow(), nullptr);
    TsPlatformHeadlessInjectMouseMove(TsPoint{130, 160});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Drain();
    EXPECT_EQ(Global("gLog"), "mouseUp 1 30,40\n");
}

TEST_F(StackWindowTest, AQuitRequestIsOfferedToShutDownRequest)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    Tsdefaultstackptr = t_stack;
    TsVariable *t_refuse = TsVariable::lookupglobal_cstring("gRefuse");
    ASSERT_NE(t_refuse, nullptr);

    // Taken by the handler: the engine goes on.
    t_refuse->setvalueref(kTsTrue);
    bool t_terminate = true;
    TsPlatformCallbackSendApplicationShutdownRequest(t_terminate);
    EXPECT_FALSE(t_terminate);
    EXPECT_FALSE(Tsquit);
    EXPECT_EQ(Global("gLog"), "shutDownRequest\n");

    // Passed: shutDown follows and the main loop is told to end.
    t_refuse->setvalueref(kTsFalse);
    TsPlatformCallbackSendApplicationShutdownRequest(t_terminate);
    EXPECT_TRUE(t_terminate);
    EXPECT_TRUE(Tsquit);
    EXPECT_EQ(Global("gLog"), "shutDownRequest\nshutDownRequest\nshutDown\n");
    Tsquit = false;
}

TEST_F(StackWindowTest, LosingAndRegainingTheUserAndScreenChangesReachTheScript)
{
    TsStack *t_stack = Load();
    ASSERT_NE(t_stack, nullptr);
    t_stack->setrectangle(TsRectangle{100, 120, 400, 300});
    t_stack->open();
    Tsdefaultstackptr = t_stack;
    TsPlatformHeadlessInjectFocus(t_stack->getwindow());
    TsPlatformHeadlessInjectFocus(nullptr);
    TsPlatformHeadlessInjectFocus(t_stack->getwindow());
    Drain();
    EXPECT_EQ(Global("gLog"), "suspend\nresume\n");
    // A screen change is queued, and heard at the next wait.
    TsPlatformCallbackSendScreenParametersChanged();
    EXPECT_EQ(Global("gLog"), "suspend\nresume\n");
    Tsscreen->wait(0.0, true, true);
    EXPECT_EQ(Global("gLog"), "suspend\nresume\ndesktopChanged\n");
}

} // namespace
