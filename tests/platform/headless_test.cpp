// The platform seam over the headless backend: regions, the window base's
// rules, drawing into window pixels, injected input reaching the callbacks
// in order with their parameters, the event wait, its clock and wake-ups,
// scheduled callbacks, death grips, modal loops, the clipboard and the
// application run.

#include "platform/headless/headless.h"
#include "platform/platform-private.h"
#include "startup/interface_globals.h"
#include "system/system.h"
#include "tests/platform/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using Lines = std::vector<std::string>;

class HeadlessTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(kTsEmptyString != nullptr || TsInitialize()); }

    void SetUp() override
    {
        ASSERT_TRUE(TsPlatformSetBackend(TsPlatformHeadlessGetBackend()));
        PlatformLogInstall();
        g_platform_log.clear();
        g_platform_answers = PlatformTestAnswers();
        TsPlatformHeadlessSetManualClock(true);
        Tsdoubletime = 250;
        Tsdoubledelta = 4;
        Tsdragdelta = 4;
    }

    void TearDown() override
    {
        for (TsPlatformWindowRef t_window : m_windows)
            TsPlatformReleaseWindow(t_window);
        m_windows.clear();
        PlatformLogForgetWindows();
        TsPlatformSetHandlers(nullptr);
        ASSERT_TRUE(TsPlatformSetBackend(nullptr));
    }

    // A shown window numbered [number] in the log, its content at [rect].
    TsPlatformWindowRef MakeWindow(int p_number, TsRectangle p_rect, bool p_show = true)
    {
        TsPlatformWindowRef t_window = nullptr;
        EXPECT_TRUE(TsPlatformCreateWindow(t_window));
        PlatformLogNameWindow(t_window, p_number);
        TsPlatformSetWindowContentRect(t_window, p_rect);
        if (p_show)
            TsPlatformShowWindow(t_window);
        m_windows.push_back(t_window);
        return t_window;
    }

    // Dispatches every queued event, then clears the log.
    void Settle()
    {
        Pump();
        g_platform_log.clear();
    }

    void Pump()
    {
        while (TsPlatformHeadlessGetPendingEventCount() != 0)
            TsPlatformWaitForEvent(0, false);
    }

    std::vector<TsPlatformWindowRef> m_windows;
};

// [SECTION] Regions

namespace
{
bool CollectRect(void *p_context, const TsRectangle &p_rect)
{
    static_cast<std::vector<TsRectangle> *>(p_context)->push_back(p_rect);
    return true;
}
}

TEST_F(HeadlessTest, RegionsKeepSixteenBitRectangles)
{
    TsRegionRef t_region = nullptr, t_other = nullptr;
    ASSERT_TRUE(TsRegionCreate(t_region));
    ASSERT_TRUE(TsRegionCreate(t_other));
    EXPECT_TRUE(TsRegionIsEmpty(t_region));

    // A zero-width rectangle makes an empty region.
    ASSERT_TRUE(TsRegionSetRect(t_region, TsRectangle{5, 5, 0, 10}));
    EXPECT_TRUE(TsRegionIsEmpty(t_region));

    // Negative origins sign-extend; the union's bounds cover both.
    ASSERT_TRUE(TsRegionSetRect(t_region, TsRectangle{-10, -20, 30, 40}));
    ASSERT_TRUE(TsRegionSetRect(t_other, TsRectangle{100, 100, 10, 10}));
    ASSERT_TRUE(TsRegionUnion(t_region, t_region, t_other));
    TsRectangle t_box = TsRegionGetBoundingBox(t_region);
    EXPECT_EQ(t_box.x, -10);
    EXPECT_EQ(t_box.y, -20);
    EXPECT_EQ(t_box.width, 120);
    EXPECT_EQ(t_box.height, 130);
    std::vector<TsRectangle> t_rects;
    EXPECT_TRUE(TsRegionForEachRect(t_region, CollectRect, &t_rects));
    ASSERT_EQ(t_rects.size(), 2u);
    EXPECT_EQ(t_rects[1].x, 100);

    // A rectangle wider than 65535 reaches the callback truncated.
    TsGRegionRef t_wide = t_other;
    ASSERT_TRUE(TsGRegionSetRect(t_wide, TsGIntegerRectangle{0, 0, 70000, 5}));
    t_rects.clear();
    EXPECT_TRUE(TsRegionForEachRect(t_wide, CollectRect, &t_rects));
    ASSERT_EQ(t_rects.size(), 1u);
    EXPECT_EQ(t_rects[0].width, 70000 & 0xffff);

    ASSERT_TRUE(TsRegionSetEmpty(t_region));
    EXPECT_TRUE(TsRegionIsEmpty(t_region));
    TsRegionDestroy(t_region);
    TsRegionDestroy(t_other);
    TsRegionDestroy(nullptr);
}

// [SECTION] The window base's rules, seen through a recording backend window

namespace
{
class RecordingWindow : public TsPlatformWindow
{
public:
    std::string calls;

protected:
    void Note(const char *p_call) { calls += std::string(calls.empty() ? "" : " ") + p_call; }
    void DoRealize() override { Note("realize"); }
    void DoSynchronize() override { Note(("sync" + std::to_string(GetChanges())).c_str()); }
    bool DoSetProperty(TsPlatformWindowProperty, TsPlatformPropertyType, const void *) override { return false; }
    bool DoGetProperty(TsPlatformWindowProperty, TsPlatformPropertyType, void *) override { return false; }
    void DoShow() override { Note("show"); }
    void DoShowAsSheet(TsPlatformWindow *) override { Note("sheet"); }
    void DoClosePopup() override { Note("closepopup"); }
    void DoHide() override { Note("hide"); }
    void DoFocus() override { Note("focus"); }
    void DoRaise() override { Note("raise"); }
    void DoUpdate() override { Note("update"); }
    void DoIconify() override { Note("iconify"); }
    void DoUniconify() override { Note("uniconify"); }
    void DoConfigureTextInput(bool p_enabled) override { Note(p_enabled ? "textinput1" : "textinput0"); }
    void DoResetTextInput() override { Note("resettext"); }
    void DoMapContentRectToFrameRect(TsRectangle p_content, TsRectangle &r_frame) override
    {
        r_frame = TsRectangle{int16_t(p_content.x - 1), int16_t(p_content.y - 1), uint16_t(p_content.width + 2), uint16_t(p_content.height + 2)};
    }
    void DoMapFrameRectToContentRect(TsRectangle p_frame, TsRectangle &r_content) override
    {
        r_content = TsRectangle{int16_t(p_frame.x + 1), int16_t(p_frame.y + 1), uint16_t(p_frame.width - 2), uint16_t(p_frame.height - 2)};
    }
};

void NoteAttachment(void *p_object, bool p_realized)
{
    static_cast<std::string *>(p_object)->append(p_realized ? "+" : "-");
}
}

TEST_F(HeadlessTest, WindowBaseCallsItsBackendOnlyWhenTheStateChanges)
{
    RecordingWindow *t_window = new (std::nothrow) RecordingWindow();
    ASSERT_NE(t_window, nullptr);

    // Properties of a window never shown are only stored (each synchronises
    // with its change bit, then the mask clears).
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasSizeWidget, true);
    TsPlatformSetWindowContentRect(t_window, TsRectangle{10, 20, 100, 50});
    EXPECT_EQ(t_window->calls, "sync512 sync8");
    EXPECT_FALSE(t_window->IsRealized());
    // An id no window handles is ignored, without a synchronise.
    t_window->calls.clear();
    uint32_t t_junk = 7;
    TsPlatformSetWindowProperty(t_window, TsPlatformWindowProperty(99), kTsPlatformPropertyTypeUInt32, &t_junk);
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertyOpacity, kTsPlatformPropertyTypeFloat, &t_junk);
    EXPECT_EQ(t_junk, 7u);
    EXPECT_EQ(t_window->calls, "");

    // The frame goes through the backend's mapping both ways.
    TsRectangle t_frame;
    TsPlatformGetWindowFrameRect(t_window, t_frame);
    EXPECT_EQ(t_frame.x, 9);
    EXPECT_EQ(t_frame.width, 102);
    TsPlatformSetWindowFrameRect(t_window, TsRectangle{0, 0, 50, 60});
    TsRectangle t_content;
    TsPlatformGetWindowContentRect(t_window, t_content);
    EXPECT_EQ(t_content.x, 1);
    EXPECT_EQ(t_content.height, 58);

    // Invalidating a hidden window keeps nothing.
    TsPlatformInvalidateWindow(t_window, nullptr);
    std::string t_attached;
    ASSERT_TRUE(t_window->AttachObject(&t_attached, NoteAttachment));
    EXPECT_EQ(t_attached, "");
    t_window->calls.clear();
    TsPlatformShowWindow(t_window);
    TsPlatformShowWindow(t_window);
    TsPlatformUpdateWindow(t_window);
    EXPECT_EQ(t_window->calls, "realize show");
    EXPECT_EQ(t_attached, "+");

    t_window->calls.clear();
    TsPlatformFocusWindow(t_window);
    TsPlatformFocusWindow(t_window);
    TsPlatformUniconifyWindow(t_window);
    TsPlatformIconifyWindow(t_window);
    TsPlatformIconifyWindow(t_window);
    TsPlatformUniconifyWindow(t_window);
    TsPlatformConfigureTextInputInWindow(t_window, true);
    TsPlatformConfigureTextInputInWindow(t_window, true);
    TsPlatformResetTextInputInWindow(t_window);
    TsPlatformConfigureTextInputInWindow(t_window, false);
    TsPlatformResetTextInputInWindow(t_window);
    TsPlatformInvalidateWindow(t_window, nullptr);
    TsPlatformUpdateWindow(t_window);
    TsPlatformUpdateWindow(t_window);
    EXPECT_EQ(t_window->calls, "focus iconify uniconify textinput1 resettext textinput0 update");

    // Attaching to a visible window notifies at once; detaching a stranger
    // does nothing; detaching notifies the realized window's object.
    std::string t_second;
    ASSERT_TRUE(t_window->AttachObject(&t_second, NoteAttachment));
    EXPECT_EQ(t_second, "+");
    t_window->DetachObject(&t_junk);
    t_window->DetachObject(&t_attached);
    EXPECT_EQ(t_attached, "+-");

    // A sheet on a hidden parent is refused with WindowClose.
    TsPlatformWindowRef t_sheet = MakeWindow(2, TsRectangle{0, 0, 10, 10}, false);
    TsPlatformHideWindow(t_window);
    TsPlatformShowWindowAsSheet(t_sheet, t_window);
    EXPECT_EQ(PlatformLogFilter("WindowClose"), Lines({"WindowClose 2"}));
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_sheet));

    TsPlatformReleaseWindow(t_window);
}

TEST_F(HeadlessTest, WindowPropertiesAreStoredAndReadBack)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{100, 200, 300, 150}, false);
    TsStringRef t_title = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("Card one", t_title));
    TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyTitle, kTsPlatformPropertyTypeString, &t_title);
    TsValueRelease(t_title);
    TsStringRef t_read = nullptr;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertyTitle, kTsPlatformPropertyTypeString, &t_read);
    ASSERT_NE(t_read, nullptr);
    EXPECT_STREQ(TsStringGetCString(t_read), "Card one");
    TsValueRelease(t_read);

    // A mask the window holds outlives its creator's reference and goes
    // with the window (the sanitizer build checks it is freed once).
    void *t_alpha = nullptr;
    ASSERT_TRUE(TsMemoryAllocate(16, t_alpha));
    TsPlatformWindowMaskRef t_mask = nullptr;
    ASSERT_TRUE(TsPlatformWindowMaskCreateWithAlphaAndRelease(4, 4, 4, t_alpha, t_mask));
    TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyMask, kTsPlatformPropertyTypeWindowMask, &t_mask);
    TsPlatformWindowMaskRelease(t_mask);
    EXPECT_EQ(t_window->GetMask(), t_mask);
    // A stride narrower than the width is refused, and the bytes freed.
    ASSERT_TRUE(TsMemoryAllocate(16, t_alpha));
    EXPECT_FALSE(TsPlatformWindowMaskCreateWithAlphaAndRelease(4, 4, 2, t_alpha, t_mask));
    EXPECT_EQ(t_mask, nullptr);

    // The frame follows the decorations in force when it is read.
    TsRectangle t_frame;
    TsPlatformGetWindowFrameRect(t_window, t_frame);
    EXPECT_EQ(t_frame.y, 200);
    TsPlatformSetWindowBoolProperty(t_window, kTsPlatformWindowPropertyHasTitleWidget, true);
    TsPlatformGetWindowFrameRect(t_window, t_frame);
    EXPECT_EQ(t_frame.y, 200 - 22);
    EXPECT_EQ(t_frame.height, 150 + 22);

    // The system id realizes a window never shown, and finds it again.
    TsPlatformWindowRef t_found = nullptr;
    EXPECT_FALSE(TsPlatformGetWindowWithId(1, t_found));
    uint32_t t_id = 0;
    TsPlatformGetWindowProperty(t_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    EXPECT_NE(t_id, 0u);
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_window));
    EXPECT_TRUE(TsPlatformGetWindowWithId(t_id, t_found));
    EXPECT_EQ(t_found, t_window);
    EXPECT_FALSE(TsPlatformGetWindowWithId(t_id + 1, t_found));
}

// [SECTION] Drawing

TEST_F(HeadlessTest, UpdateDrawsTheDirtyRegionIntoTheWindowPixels)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{0, 0, 40, 30});
    Settle();
    TsRegionRef t_region = nullptr;
    ASSERT_TRUE(TsRegionCreate(t_region));
    ASSERT_TRUE(TsRegionSetRect(t_region, TsRectangle{10, 5, 8, 4}));
    TsPlatformInvalidateWindow(t_window, t_region);
    TsPlatformUpdateWindow(t_window);
    TsRegionDestroy(t_region);
    EXPECT_EQ(g_platform_log, Lines({"WindowRedraw 1 10 5 8 4"}));

    TsGRaster t_pixels;
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(t_window, t_pixels));
    ASSERT_EQ(t_pixels.width, 40u);
    ASSERT_EQ(t_pixels.height, 30u);
    auto t_pixel = [&](uint32_t x, uint32_t y) {
        return reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_pixels.pixels) + y * t_pixels.stride)[x];
    };
    EXPECT_EQ(t_pixel(10, 5), 0xffff0000u);
    EXPECT_EQ(t_pixel(17, 8), 0xffff0000u);
    EXPECT_EQ(t_pixel(18, 8), 0xffffffffu);
    EXPECT_EQ(t_pixel(9, 5), 0xffffffffu);

    // A user resize is constrained, then reported with the new rectangle;
    // the pixels follow the new size.
    g_platform_log.clear();
    TsPlatformHeadlessInjectReshape(t_window, TsRectangle{5, 6, 60, 50});
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"WindowConstrain 1 60 50", "WindowReshape 1 5 6 60 50"}));
}

// Invalidating without a region dirties the whole content in window
// coordinates, wherever the window is on the screen.
TEST_F(HeadlessTest, InvalidatingTheWholeWindowRedrawsItsContentAwayFromTheOrigin)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{300, 200, 40, 30});
    Settle();
    TsPlatformInvalidateWindow(t_window, nullptr);
    TsPlatformUpdateWindow(t_window);
    EXPECT_EQ(g_platform_log, Lines({"WindowRedraw 1 0 0 40 30"}));
    TsGRaster t_pixels;
    ASSERT_TRUE(TsPlatformHeadlessGetWindowPixels(t_window, t_pixels));
    EXPECT_EQ(static_cast<const uint32_t *>(t_pixels.pixels)[0], 0xffff0000u);
}

TEST_F(HeadlessTest, SurfaceLocksAddressOneBufferOverTheRegionBounds)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    TsRegionRef t_region = nullptr;
    ASSERT_TRUE(TsRegionCreate(t_region));
    ASSERT_TRUE(TsRegionSetRect(t_region, TsRectangle{20, 10, 30, 40}));
    TsPlatformSurface t_surface(t_window, t_region, 1.0f);
    TsGRaster t_raster;
    TsGIntegerRectangle t_locked;
    // An area outside the bounds locks nothing.
    EXPECT_FALSE(TsPlatformSurfaceLockPixels(&t_surface, TsGIntegerRectangle{0, 0, 10, 10}, t_raster, t_locked));
    ASSERT_TRUE(TsPlatformSurfaceLockPixels(&t_surface, TsGIntegerRectangle{40, 0, 100, 20}, t_raster, t_locked));
    EXPECT_EQ(t_locked.x, 40);
    EXPECT_EQ(t_locked.y, 10);
    EXPECT_EQ(t_locked.width, 10u);
    EXPECT_EQ(t_locked.height, 10u);
    EXPECT_EQ(t_raster.stride, 30u * 4);
    TsGRaster t_whole;
    TsGIntegerRectangle t_bounds;
    ASSERT_TRUE(t_surface.GetBackBuffer(t_whole, t_bounds));
    EXPECT_EQ(static_cast<uint8_t *>(t_raster.pixels) - static_cast<uint8_t *>(t_whole.pixels), 20 * 4);
    void *t_native = nullptr;
    EXPECT_FALSE(TsPlatformSurfaceLockSystemContext(&t_surface, t_native));
    TsRegionDestroy(t_region);
}

// [SECTION] Input

TEST_F(HeadlessTest, MouseInputReachesTheCallbacksInOrder)
{
    MakeWindow(1, TsRectangle{100, 100, 200, 100});
    Settle();

    TsPlatformHeadlessInjectMouseMove(TsPoint{150, 120});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    // A second click 100 ms later at the same place is a double click.
    Pump();
    TsPlatformHeadlessAdvanceClock(0.1);
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Pump();
    // A third, after the double-click time, starts again.
    TsPlatformHeadlessAdvanceClock(0.3);
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    TsPlatformHeadlessInjectMouseScroll(-3.0, 0.0);
    TsPlatformHeadlessInjectMouseMove(TsPoint{20, 20});
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"MouseEnter 1", "MouseMove 1 50 20", "MouseDown 1 0 0", "MouseUp 1 0 0",
                                     "MouseDown 1 0 1", "MouseUp 1 0 1", "MouseDown 1 0 0", "MouseUp 1 0 0",
                                     "MouseScroll 1 -1 0", "MouseLeave 1"}));
}

TEST_F(HeadlessTest, ControlClickDragAndReleaseOutside)
{
    MakeWindow(1, TsRectangle{0, 0, 100, 100});
    Settle();
    // Control with the left button is the right button, down and up.
    TsPlatformHeadlessInjectMouseMove(TsPoint{10, 10});
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierControl);
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    TsPlatformHeadlessInjectModifiers(0);
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"MouseEnter 1", "MouseMove 1 10 10", "ModifiersChanged 8", "MouseDown 1 2 0",
                                     "MouseUp 1 2 0", "ModifiersChanged 0"}));
    g_platform_log.clear();

    // Less than the drag delta moves only; reaching it drags once; the
    // window keeps the mouse while the button is down, and a release
    // outside it is a release, not an up.
    TsPlatformHeadlessAdvanceClock(1);
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseMove(TsPoint{13, 10});
    TsPlatformHeadlessInjectMouseMove(TsPoint{14, 10});
    TsPlatformHeadlessInjectMouseMove(TsPoint{300, 10});
    TsPlatformHeadlessInjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"MouseDown 1 0 0", "MouseMove 1 13 10", "MouseMove 1 14 10", "MouseDrag 1 0",
                                     "MouseMove 1 300 10", "MouseRelease 1 0 0"}));
    EXPECT_FALSE(TsPlatformGetMouseButtonState(0));
}

TEST_F(HeadlessTest, KeysReachTheFocusedWindowWithTheirCodes)
{
    MakeWindow(1, TsRectangle{0, 0, 100, 100});
    TsPlatformWindowRef t_second = MakeWindow(2, TsRectangle{200, 0, 100, 100});
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"WindowFocus 1", "WindowUnfocus 1", "WindowFocus 2"}));
    g_platform_log.clear();
    EXPECT_EQ(TsPlatformHeadlessGetFocusedWindow(), t_second);

    struct KeyCase
    {
        uint32_t keysym, plain, modifiers;
        const char *down;
    };
    const KeyCase t_cases[] = {
        {'a', 'a', 0, "KeyDown 2 0x61 0x61 0x61"},
        {'A', 'A', kTsPlatformModifierShift, "KeyDown 2 0x41 0x41 0x41"},
        {0xe9, 'e', kTsPlatformModifierOption, "KeyDown 2 0xe9 0xe9 0x65"},     // Option-e types an e acute
        {0xff0d, 0xff0d, 0, "KeyDown 2 0xff0d 0xffffffff 0xffffffff"}, // Return
        {0xff51, 0xff51, 0, "KeyDown 2 0xff51 0xffffffff 0xffffffff"}, // Left
        {0xffb7, 0xffb7, 0, "KeyDown 2 0xffb7 0x37 0x37"},             // keypad 7
        {0x10020ac, 0x10020ac, 0, "KeyDown 2 0x10020ac 0x20ac 0x20ac"}, // the euro sign
    };
    for (const KeyCase &t_case : t_cases)
    {
        g_platform_log.clear();
        TsPlatformHeadlessInjectModifiers(t_case.modifiers);
        TsPlatformHeadlessInjectKey(t_case.keysym, t_case.plain, true, nullptr);
        TsPlatformHeadlessInjectKey(t_case.keysym, t_case.plain, false, nullptr);
        Pump();
        Lines t_downs = PlatformLogFilter("KeyDown");
        ASSERT_EQ(t_downs.size(), 1u) << t_case.down;
        EXPECT_EQ(t_downs[0], t_case.down);
        EXPECT_EQ(PlatformLogFilter("KeyUp").size(), 1u);
        EXPECT_EQ(PlatformLogFilter("RawKeyDown").size(), 1u);
    }
}

TEST_F(HeadlessTest, TheApplicationIsActiveWhileOneOfItsWindowsHasTheFocus)
{
    TsPlatformWindowRef t_first = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    TsPlatformWindowRef t_second = MakeWindow(2, TsRectangle{200, 0, 100, 100});
    Pump();
    // Focus moving between our windows is no deactivation.
    EXPECT_EQ(PlatformLogFilter("Application"), Lines());
    TsPlatformHeadlessInjectFocus(nullptr);
    Pump();
    EXPECT_EQ(PlatformLogFilter("Application"), Lines({"ApplicationSuspend"}));
    TsPlatformHeadlessInjectFocus(t_first);
    TsPlatformHeadlessInjectFocus(t_second);
    Pump();
    EXPECT_EQ(PlatformLogFilter("Application"), Lines({"ApplicationSuspend", "ApplicationResume"}));
}

TEST_F(HeadlessTest, KeyStateAndClickPollsReadWhatWaits)
{
    MakeWindow(1, TsRectangle{0, 0, 100, 100});
    Settle();
    TsPlatformHeadlessInjectKey('b', 'b', true, nullptr);
    TsPlatformHeadlessInjectKey(0xffe1, 0xffe1, true, nullptr);
    TsPlatformHeadlessInjectKey('a', 'a', true, nullptr);
    TsPlatformHeadlessInjectKey('b', 'b', false, nullptr);
    uint32_t *t_keys = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformGetKeyState(t_keys, t_count));
    ASSERT_EQ(t_count, 2u);
    EXPECT_EQ(t_keys[0], uint32_t('a'));
    EXPECT_EQ(t_keys[1], 0xffe1u);
    TsMemoryDeleteArray(t_keys);
    Settle();

    // A left click waits with a move before its release and a key after;
    // a poll for the right button finds nothing, one for the left takes the
    // press, the move and the release and leaves the key.
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseMove(TsPoint{30, 40});
    TsPlatformHeadlessInjectMouseButton(0, false);
    TsPlatformHeadlessInjectKey('c', 'c', true, nullptr);
    TsPoint t_where = {0, 0};
    EXPECT_FALSE(TsPlatformGetMouseClick(3, t_where));
    EXPECT_EQ(TsPlatformHeadlessGetPendingEventCount(), 4u);
    ASSERT_TRUE(TsPlatformGetMouseClick(1, t_where));
    EXPECT_EQ(t_where.x, 30);
    EXPECT_EQ(t_where.y, 40);
    EXPECT_EQ(TsPlatformHeadlessGetPendingEventCount(), 1u);
    // A press without its release is no click.
    TsPlatformHeadlessInjectMouseButton(2, true);
    EXPECT_FALSE(TsPlatformGetMouseClick(0, t_where));
}

TEST_F(HeadlessTest, TextInputCommitsReplaceTheMarkedTextOrTheSelection)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    Settle();
    TsPlatformConfigureTextInputInWindow(t_window, true);
    g_platform_answers.selected = TsRange{4, 2};
    TsPlatformHeadlessInjectKey('e', 'e', true, "e");
    TsPlatformHeadlessInjectCompose("\xc3\xa9", false);
    Pump();
    g_platform_answers.marked = TsRange{4, 1};
    TsPlatformHeadlessInjectCompose("\xc3\xa9t\xc3\xa9", true);
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"RawKeyDown 1 0x65 0x65 0x65", "TextInputInsertText 1 \"e\" 4+2 5+0 0",
                                     "TextInputInsertText 1 \"\xc3\xa9\" 4+2 5+0 1",
                                     "TextInputInsertText 1 \"\xc3\xa9t\xc3\xa9\" 4+1 7+0 0"}));
}

TEST_F(HeadlessTest, AWindowInFrontTakesTheMouse)
{
    TsPlatformWindowRef t_back = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    TsPlatformWindowRef t_front = MakeWindow(2, TsRectangle{50, 50, 100, 100});
    TsPlatformWindowRef t_found = nullptr;
    TsPlatformGetWindowAtPoint(TsPoint{60, 60}, t_found);
    EXPECT_EQ(t_found, t_front);
    TsPlatformRaiseWindow(t_back);
    TsPlatformGetWindowAtPoint(TsPoint{60, 60}, t_found);
    EXPECT_EQ(t_found, t_back);
    // The content grown by one pixel still counts; two pixels do not.
    TsPlatformGetWindowAtPoint(TsPoint{150, 150}, t_found);
    EXPECT_EQ(t_found, t_front);
    TsPlatformGetWindowAtPoint(TsPoint{151, 151}, t_found);
    EXPECT_EQ(t_found, nullptr);
    TsPlatformHideWindow(t_back);
    TsPlatformGetWindowAtPoint(TsPoint{60, 60}, t_found);
    EXPECT_EQ(t_found, t_front);
}

// [SECTION] Wait, clock, callbacks

namespace
{
void AppendContext(void *p_context)
{
    g_platform_log.push_back(static_cast<const char *>(p_context));
}

void ScheduleAnother(void *p_context)
{
    g_platform_log.push_back("first");
    EXPECT_TRUE(TsPlatformScheduleCallback(AppendContext, const_cast<char *>("from inside")));
}
}

TEST_F(HeadlessTest, ScheduledCallbacksRunAtTheNextWaitInOrder)
{
    EXPECT_TRUE(TsPlatformScheduleCallback(ScheduleAnother, nullptr));
    EXPECT_TRUE(TsPlatformScheduleCallback(AppendContext, const_cast<char *>("second")));
    EXPECT_EQ(g_platform_log, Lines());
    TsPlatformWaitForEvent(0, false);
    EXPECT_EQ(g_platform_log, Lines({"first", "second"}));
    TsPlatformWaitForEvent(0, false);
    EXPECT_EQ(g_platform_log, Lines({"first", "second", "from inside"}));

    // With event checking off the wait does nothing at all.
    EXPECT_TRUE(TsPlatformScheduleCallback(AppendContext, const_cast<char *>("later")));
    TsPlatformDisableEventChecking();
    TsPlatformDisableEventChecking();
    EXPECT_FALSE(TsPlatformIsEventCheckingEnabled());
    EXPECT_FALSE(TsPlatformWaitForEvent(0, false));
    EXPECT_EQ(g_platform_log.size(), 3u);
    TsPlatformEnableEventChecking();
    TsPlatformWaitForEvent(0, false);
    EXPECT_EQ(g_platform_log.back(), "later");
}

TEST_F(HeadlessTest, AtMostOneWakeUpIsPostedPerWait)
{
    uindex_t t_wakes = TsPlatformHeadlessGetWakeCount();
    EXPECT_TRUE(TsPlatformScheduleCallback(AppendContext, const_cast<char *>("one")));
    EXPECT_TRUE(TsPlatformScheduleCallback(AppendContext, const_cast<char *>("two")));
    TsPlatformBreakWait();
    EXPECT_EQ(TsPlatformHeadlessGetWakeCount(), t_wakes + 1);
    TsPlatformWaitForEvent(0, false);
    EXPECT_EQ(g_platform_log, Lines({"one", "two"}));
    // A new wait can be broken again.
    TsPlatformBreakWait();
    EXPECT_EQ(TsPlatformHeadlessGetWakeCount(), t_wakes + 2);
}

TEST_F(HeadlessTest, TheAbortKeyIsSeenByItsThreadAndReadOnce)
{
    ASSERT_TRUE(TsPlatformInitializeAbortKey());
    EXPECT_FALSE(TsPlatformGetAbortKeyPressed());
    TsPlatformHeadlessSetAbortKeysDown(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    TsPlatformHeadlessSetAbortKeysDown(false);
    EXPECT_TRUE(TsPlatformGetAbortKeyPressed());
    EXPECT_FALSE(TsPlatformGetAbortKeyPressed());
    TsPlatformFinalizeAbortKey();
}

TEST_F(HeadlessTest, TheManualClockJumpsOverAnIdleWait)
{
    double t_start = TsPlatformGetTime();
    EXPECT_FALSE(TsPlatformWaitForEvent(2.5, false));
    EXPECT_DOUBLE_EQ(TsPlatformGetTime(), t_start + 2.5);
    TsPlatformHeadlessAdvanceClock(1.0);
    EXPECT_DOUBLE_EQ(TsPlatformGetTime(), t_start + 3.5);
    // An event is dispatched without moving the clock, stamped with it.
    TsPlatformHeadlessInjectModifiers(kTsPlatformModifierShift);
    EXPECT_TRUE(TsPlatformWaitForEvent(2.5, false));
    EXPECT_DOUBLE_EQ(TsPlatformGetTime(), t_start + 3.5);
    EXPECT_EQ(TsPlatformGetEventTime(), uint32_t((t_start + 3.5) * 1000.0));
    // A blocking wait leaves input queued.
    TsPlatformHeadlessInjectModifiers(0);
    EXPECT_FALSE(TsPlatformWaitForEvent(0, true));
    EXPECT_EQ(TsPlatformHeadlessGetPendingEventCount(), 1u);
}

TEST_F(HeadlessTest, BreakWaitFromAnotherThreadEndsARealWaitAtOnce)
{
    TsPlatformHeadlessSetManualClock(false);
    auto t_start = std::chrono::steady_clock::now();
    std::thread t_waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TsPlatformBreakWait();
        TsPlatformBreakWait();
    });
    EXPECT_FALSE(TsPlatformWaitForEvent(10.0, false));
    double t_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count();
    t_waker.join();
    EXPECT_LT(t_seconds, 2.0);
    EXPECT_GE(t_seconds, 0.04);
    // A real wait with nothing to wake it lasts its duration.
    t_start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TsPlatformWaitForEvent(0.1, false));
    t_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count();
    EXPECT_GE(t_seconds, 0.09);
}

TEST_F(HeadlessTest, TheEnginesOwnDescriptorsEndAWait)
{
    // The signal self-pipe (which child processes and signals write) is
    // one of the descriptors the wait polls.
    ASSERT_TRUE(TsSignalsInstall());
    TsPlatformHeadlessSetManualClock(false);
    auto t_start = std::chrono::steady_clock::now();
    std::thread t_waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TsS_wakewait();
    });
    EXPECT_FALSE(TsPlatformWaitForEvent(10.0, false));
    t_waker.join();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count(), 2.0);
}

TEST_F(HeadlessTest, AWindowReleasedByItsHandlerLivesUntilTheDispatchEnds)
{
    TsPlatformWindowRef t_window = nullptr;
    ASSERT_TRUE(TsPlatformCreateWindow(t_window));
    PlatformLogNameWindow(t_window, 1);
    TsPlatformShowWindow(t_window);
    Settle();
    std::string t_attached;
    ASSERT_TRUE(t_window->AttachObject(&t_attached, NoteAttachment));
    g_platform_answers.release_on_close_request = true;
    TsPlatformHeadlessInjectCloseRequest(t_window);
    // The handler dropped the only reference; the grip kept it through the
    // callback and freed it when the dispatch ended (the attachment is not
    // told, the window dies with it).
    EXPECT_TRUE(TsPlatformWaitForEvent(0, false));
    EXPECT_EQ(g_platform_log, Lines({"WindowCloseRequest 1"}));
    TsPlatformWindowRef t_found = nullptr;
    TsPlatformGetWindowAtPoint(TsPoint{0, 0}, t_found);
    EXPECT_EQ(t_found, nullptr);
}

TEST_F(HeadlessTest, ModalSessionsEndTopFirst)
{
    TsPlatformWindowRef t_document = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    Settle();
    TsPlatformHeadlessInjectMouseMove(TsPoint{10, 10});
    TsPlatformHeadlessInjectMouseButton(0, true);
    Pump();
    g_platform_log.clear();

    // A dialog shown while the button is held releases it in the document
    // window and leaves it first.
    TsPlatformWindowRef t_lower = MakeWindow(2, TsRectangle{10, 10, 50, 50}, false);
    TsPlatformWindowStyle t_dialog = kTsPlatformWindowStyleDialog;
    TsPlatformSetWindowProperty(t_lower, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_dialog);
    TsPlatformShowWindow(t_lower);
    EXPECT_EQ(g_platform_log, Lines({"MouseRelease 1 0 0", "MouseLeave 1"}));
    EXPECT_FALSE(TsPlatformGetMouseButtonState(0));
    TsPlatformWindowRef t_upper = MakeWindow(3, TsRectangle{20, 20, 50, 50}, false);
    TsPlatformSetWindowProperty(t_upper, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_dialog);
    TsPlatformShowWindow(t_upper);
    EXPECT_EQ(TsPlatformGetModalSessionCount(), 2u);

    // The lower one ending stays until the upper one ends.
    TsPlatformHideWindow(t_lower);
    EXPECT_EQ(TsPlatformGetModalSessionCount(), 2u);
    TsPlatformHideWindow(t_upper);
    EXPECT_EQ(TsPlatformGetModalSessionCount(), 0u);
    (void)t_document;
}

TEST_F(HeadlessTest, APressOutsideEveryPopUpCancelsThem)
{
    MakeWindow(1, TsRectangle{0, 0, 400, 400});
    TsPlatformWindowStyle t_popup_style = kTsPlatformWindowStylePopUp;
    TsPlatformWindowRef t_outer = MakeWindow(2, TsRectangle{100, 100, 50, 50}, false);
    TsPlatformSetWindowProperty(t_outer, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_popup_style);
    TsPlatformShowWindow(t_outer);
    TsPlatformWindowRef t_inner = MakeWindow(3, TsRectangle{150, 100, 50, 50}, false);
    TsPlatformSetWindowProperty(t_inner, kTsPlatformWindowPropertyStyle, kTsPlatformPropertyTypeWindowStyle, &t_popup_style);
    TsPlatformShowWindow(t_inner);
    Settle();
    // Pop-ups do not take the focus; a press in the inner one closes none.
    EXPECT_NE(TsPlatformHeadlessGetFocusedWindow(), t_inner);
    TsPlatformHeadlessInjectMouseMove(TsPoint{160, 110});
    TsPlatformHeadlessInjectMouseButton(0, true);
    TsPlatformHeadlessInjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(PlatformLogFilter("WindowCancel"), Lines());
    // A press in the document window cancels both, front first, and still
    // reaches the document window.
    TsPlatformHeadlessInjectMouseMove(TsPoint{10, 10});
    TsPlatformHeadlessInjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(PlatformLogFilter("WindowCancel"), Lines({"WindowCancel 3", "WindowCancel 2"}));
    EXPECT_EQ(PlatformLogFilter("MouseDown"), Lines({"MouseDown 3 0 0", "MouseDown 1 0 0"}));
    EXPECT_FALSE(t_outer->IsPopupOpen());
}

TEST_F(HeadlessTest, AWindowTakesOneSheetAtATime)
{
    TsPlatformWindowRef t_parent = MakeWindow(1, TsRectangle{0, 0, 400, 400});
    TsPlatformWindowRef t_first = MakeWindow(2, TsRectangle{0, 0, 100, 100}, false);
    TsPlatformWindowRef t_second = MakeWindow(3, TsRectangle{0, 0, 100, 100}, false);
    TsPlatformShowWindowAsSheet(t_first, t_parent);
    TsPlatformShowWindowAsSheet(t_second, t_parent);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_first));
    EXPECT_FALSE(TsPlatformIsWindowVisible(t_second));
    EXPECT_EQ(PlatformLogFilter("WindowClose"), Lines({"WindowClose 3"}));
    // Once the first is hidden, the parent takes another.
    TsPlatformHideWindow(t_first);
    TsPlatformShowWindowAsSheet(t_second, t_parent);
    EXPECT_TRUE(TsPlatformIsWindowVisible(t_second));
}

// [SECTION] Clipboard

TEST_F(HeadlessTest, TheClipboardResolvesOfferedDataWhenAnotherApplicationPastes)
{
    TsPlatformPasteboardRef t_clipboard = nullptr;
    ASSERT_TRUE(TsPlatformGetClipboard(t_clipboard));
    uint32_t t_generation = TsPlatformPasteboardGetGeneration(t_clipboard);
    int t_handle = 0;
    const TsPlatformPasteboardFlavor t_flavors[] = {kTsPlatformPasteboardFlavorUTF8, kTsPlatformPasteboardFlavorHTML};
    ASSERT_TRUE(TsPlatformPasteboardStore(t_clipboard, t_flavors, 2, &t_handle));
    EXPECT_NE(TsPlatformPasteboardGetGeneration(t_clipboard), t_generation);
    // Nothing is asked for until someone pastes.
    EXPECT_EQ(PlatformLogFilter("PasteboardResolve").size(), 0u);

    g_platform_answers.clipboard_text = "caf\xc3\xa9";
    void *t_bytes = nullptr;
    size_t t_length = 0;
    ASSERT_TRUE(TsPlatformHeadlessGetClipboardData(kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length));
    EXPECT_EQ(std::string(static_cast<char *>(t_bytes), t_length), "caf\xc3\xa9");
    TsMemoryDeallocate(t_bytes);
    char t_expected[64];
    snprintf(t_expected, sizeof(t_expected), "PasteboardResolve 1 %p", static_cast<void *>(&t_handle));
    EXPECT_EQ(PlatformLogFilter("PasteboardResolve"), Lines({t_expected}));
    // An offered flavour the handler gives nothing for fails.
    EXPECT_FALSE(TsPlatformHeadlessGetClipboardData(kTsPlatformPasteboardFlavorHTML, t_bytes, t_length));

    // Another application copies: the engine queries and fetches it.
    ASSERT_TRUE(TsPlatformHeadlessSetClipboardData(kTsPlatformPasteboardFlavorPNG, "\x89PNG", 4));
    TsPlatformPasteboardFlavor *t_offered = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformPasteboardQuery(t_clipboard, t_offered, t_count));
    ASSERT_EQ(t_count, 1u);
    EXPECT_EQ(t_offered[0], kTsPlatformPasteboardFlavorPNG);
    TsMemoryDeleteArray(t_offered);
    ASSERT_TRUE(TsPlatformPasteboardFetch(t_clipboard, kTsPlatformPasteboardFlavorPNG, t_bytes, t_length));
    EXPECT_EQ(t_length, 4u);
    TsMemoryDeallocate(t_bytes);
    EXPECT_FALSE(TsPlatformPasteboardFetch(t_clipboard, kTsPlatformPasteboardFlavorUTF8, t_bytes, t_length));

    TsPlatformPasteboardClear(t_clipboard);
    ASSERT_TRUE(TsPlatformPasteboardQuery(t_clipboard, t_offered, t_count));
    EXPECT_EQ(t_count, 0u);
    TsPlatformPasteboardRelease(t_clipboard);
}

TEST_F(HeadlessTest, ADragFromAnotherApplicationVisitsTheWindowsUnderIt)
{
    MakeWindow(1, TsRectangle{0, 0, 100, 100});
    MakeWindow(2, TsRectangle{200, 0, 100, 100});
    Settle();
    g_platform_answers.drag_operation = kTsPlatformDragOperationCopy;
    g_platform_answers.accept_drop = true;
    ASSERT_TRUE(TsPlatformHeadlessInjectDragEnter(TsPoint{50, 50}, kTsPlatformDragOperationCopy | kTsPlatformDragOperationMove,
                                                  kTsPlatformPasteboardFlavorUTF8, "dragged", 7));
    TsPlatformHeadlessInjectDragMove(TsPoint{60, 50});
    TsPlatformHeadlessInjectDragMove(TsPoint{250, 40});
    TsPlatformHeadlessInjectDragDrop();
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"DragEnter 1 1", "DragMove 1 50 50", "DragMove 1 60 50", "DragLeave 1", "DragEnter 2 1",
                                     "DragMove 2 50 40", "DragDrop 2 \"dragged\""}));
    TsPlatformDragOperation t_operation;
    bool t_accepted;
    TsPlatformHeadlessGetDropResult(t_operation, t_accepted);
    EXPECT_EQ(t_operation, kTsPlatformDragOperationCopy);
    EXPECT_TRUE(t_accepted);

    // An operation the source does not allow is none: the drop is not
    // offered, the window is left.
    g_platform_log.clear();
    g_platform_answers.drag_operation = kTsPlatformDragOperationLink;
    ASSERT_TRUE(TsPlatformHeadlessInjectDragEnter(TsPoint{10, 10}, kTsPlatformDragOperationCopy, kTsPlatformPasteboardFlavorUTF8, "x", 1));
    TsPlatformHeadlessInjectDragDrop();
    Pump();
    EXPECT_EQ(g_platform_log, Lines({"DragEnter 1 1", "DragMove 1 10 10", "DragLeave 1"}));
    TsPlatformHeadlessGetDropResult(t_operation, t_accepted);
    EXPECT_EQ(t_operation, kTsPlatformDragOperationNone);
    EXPECT_FALSE(t_accepted);
    // After the drag its board is empty.
    TsPlatformPasteboardRef t_board = nullptr;
    ASSERT_TRUE(TsPlatformGetDragboard(t_board));
    TsPlatformPasteboardFlavor *t_flavors = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TsPlatformPasteboardQuery(t_board, t_flavors, t_count));
    EXPECT_EQ(t_count, 0u);
    TsPlatformPasteboardRelease(t_board);
}

// [SECTION] Cursors and screens

TEST_F(HeadlessTest, TheMouseWindowShowsItsCursor)
{
    TsPlatformWindowRef t_window = MakeWindow(1, TsRectangle{0, 0, 100, 100});
    TsPlatformCursorRef t_cursor = nullptr;
    ASSERT_TRUE(TsPlatformCreateStandardCursor(kTsPlatformStandardCursorIBeam, t_cursor));
    TsPlatformSetWindowProperty(t_window, kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor, &t_cursor);
    TsPlatformReleaseCursor(t_cursor);
    TsPlatformHeadlessInjectMouseMove(TsPoint{5, 5});
    Pump();
    EXPECT_EQ(TsPlatformHeadlessGetShownCursor(), uint32_t(kTsPlatformStandardCursorIBeam));
    // Outside every window the arrow comes back.
    TsPlatformHeadlessInjectMouseMove(TsPoint{500, 500});
    Pump();
    EXPECT_EQ(TsPlatformHeadlessGetShownCursor(), uint32_t(kTsPlatformStandardCursorArrow));
    TsPlatformHideCursor();
    EXPECT_EQ(TsPlatformHeadlessGetShownCursor(), 0u);

    // A custom cursor clamps its hot spot into the image.
    uint32_t t_image[4] = {0xff000000, 0, 0, 0xff000000};
    ASSERT_TRUE(TsPlatformCreateCustomCursor(TsGRaster{kTsGRasterFormatARGB, 2, 2, 8, t_image}, TsPoint{5, -1}, t_cursor));
    EXPECT_EQ(t_cursor->hot_spot.x, 1);
    EXPECT_EQ(t_cursor->hot_spot.y, 0);
    TsPlatformReleaseCursor(t_cursor);

    TsPlatformHeadlessSetScreen(TsRectangle{0, 0, 800, 600}, TsRectangle{0, 24, 800, 576}, 0.0f);
    TsRectangle t_rect;
    ASSERT_TRUE(TsPlatformGetScreenWorkarea(0, t_rect));
    EXPECT_EQ(t_rect.y, 24);
    float t_scale = 0;
    ASSERT_TRUE(TsPlatformGetScreenPixelScale(0, t_scale));
    EXPECT_EQ(t_scale, 1.0f);
    EXPECT_FALSE(TsPlatformGetScreenViewport(1, t_rect));
}

// [SECTION] The application run

TEST_F(HeadlessTest, TheApplicationRunsUntilTheEngineStops)
{
    const char *t_argv[] = {"engine", "-ui", nullptr};
    const char *t_envp[] = {"HOME=/tmp", nullptr};
    // In a child: the run initialises and finalises the foundation itself,
    // so the child first undoes the test program's start of it.
    EXPECT_EXIT(
        {
            TsFinalize();
            PlatformLogInstall();
            g_platform_answers.run_turns = 3;
            g_platform_answers.shutdown_code = 4;
            int t_code = TsPlatformRunApplication(2, t_argv, t_envp);
            fprintf(stderr, "%zu:%s:%s\n", g_platform_log.size(), g_platform_log[0].c_str(), g_platform_log.back().c_str());
            exit(t_code);
        },
        ::testing::ExitedWithCode(4), "^5:ApplicationStartup 2 -ui:ApplicationShutdown\n$");
    // A failed start-up prints its text and exits with its code; without a
    // text nothing is printed.
    EXPECT_EXIT(
        {
            TsFinalize();
            PlatformLogInstall();
            g_platform_answers.startup_code = -1;
            g_platform_answers.startup_error = "no stack";
            exit(TsPlatformRunApplication(2, t_argv, t_envp));
        },
        ::testing::ExitedWithCode(255), "^Startup error - no stack\n$");
    EXPECT_EXIT(
        {
            TsFinalize();
            PlatformLogInstall();
            g_platform_answers.startup_code = -1;
            exit(TsPlatformRunApplication(2, t_argv, t_envp));
        },
        ::testing::ExitedWithCode(255), "^$");
}

// [SECTION] Colour transforms

namespace
{
// One pixel through a transform of [info]; 0 when none could be made.
uint32_t Transform(const TsColorSpaceInfo &p_info, uint32_t p_pixel)
{
    TsPlatformColorTransformRef t_transform = nullptr;
    if (!TsPlatformCreateColorTransform(p_info, t_transform))
        return 0;
    TsGRaster t_raster = {kTsGRasterFormatUnpremultipliedARGB, 1, 1, 4, &p_pixel};
    bool t_applied = TsPlatformApplyColorTransform(t_transform, t_raster);
    TsPlatformReleaseColorTransform(t_transform);
    return t_applied ? p_pixel : 0;
}

int Channel(uint32_t p_pixel, int p_shift)
{
    return int((p_pixel >> p_shift) & 0xff);
}
}

TEST_F(HeadlessTest, ColourTransformsConvertToSRGBAndKeepAlpha)
{
    TsColorSpaceInfo t_srgb = {};
    t_srgb.type = kTsColorSpaceSRGB;
    uint32_t t_out = Transform(t_srgb, 0x40806020);
    EXPECT_EQ(t_out >> 24, 0x40u);
    EXPECT_NEAR(Channel(t_out, 16), 0x80, 1);
    EXPECT_NEAR(Channel(t_out, 8), 0x60, 1);
    EXPECT_NEAR(Channel(t_out, 0), 0x20, 1);

    // The sRGB primaries with D65 white: gamma 1 (linear light) makes a
    // mid value brighter, as sRGB encodes 0.502 as 0.735 (187); gamma
    // 1/2.2 stays close to the value itself.
    TsColorSpaceInfo t_calibrated = {};
    t_calibrated.type = kTsColorSpaceCalibratedRGB;
    t_calibrated.calibrated = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 1.0};
    t_out = Transform(t_calibrated, 0xff808080);
    EXPECT_EQ(t_out >> 24, 0xffu);
    EXPECT_NEAR(Channel(t_out, 16), 187, 3);
    EXPECT_NEAR(Channel(t_out, 0), 187, 3);
    t_calibrated.calibrated.gamma = 1 / 2.2;
    t_out = Transform(t_calibrated, 0x00808080);
    EXPECT_EQ(t_out >> 24, 0u);
    EXPECT_NEAR(Channel(t_out, 8), 0x80, 6);

    // A gamma of 0, an unreadable profile, an unknown type: no transform;
    // applying none leaves the pixels.
    t_calibrated.calibrated.gamma = 0;
    EXPECT_EQ(Transform(t_calibrated, 0xff808080), 0u);
    TsColorSpaceInfo t_icc = {};
    t_icc.type = kTsColorSpaceICC;
    t_icc.icc = {"not a profile", 13};
    EXPECT_EQ(Transform(t_icc, 0xff808080), 0u);
    TsColorSpaceInfo t_unknown = {};
    t_unknown.type = TsColorSpaceType(9);
    EXPECT_EQ(Transform(t_unknown, 0xff808080), 0u);
    uint32_t t_pixel = 0x12345678;
    TsGRaster t_raster = {kTsGRasterFormatUnpremultipliedARGB, 1, 1, 4, &t_pixel};
    EXPECT_FALSE(TsPlatformApplyColorTransform(nullptr, t_raster));
    EXPECT_EQ(t_pixel, 0x12345678u);
    TsPlatformReleaseColorTransform(nullptr);
}
