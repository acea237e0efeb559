// The desktop screen interface: what the engine asks of the screen,
// answered by the platform seam. The event wait serves the windows, the
// queued messages and timers, other threads' callbacks, signals, sockets
// and the shell in one poll; the displays come from the backend's screens;
// windows of stacks are shown, placed and titled here for the stacks'
// window table.

#include "platform/screen_dc.h"

#include "platform/menus.h"

#include "controls/theme.h"

#include "objects/redraw.h"
#include "objects/stack.h"
#include "platform/dialogs.h"
#include "platform/platform-private.h"
#include "platform/system_pasteboard.h"
#include "rendering/system_printer.h"
#include "script/transient.h"
#include "startup/interface_globals.h"
#include "startup/notify.h"
#include "system/system.h"

#include <cmath>
#include <new>

namespace
{
// Counts the running waits, nested ones too, for as long as one lasts.
struct ScreenWaitDepth
{
    ScreenWaitDepth() { Tswaitdepth++; }
    ~ScreenWaitDepth() { Tswaitdepth--; }
    ScreenWaitDepth(const ScreenWaitDepth &) = delete;
    ScreenWaitDepth &operator=(const ScreenWaitDepth &) = delete;
};
}

TsScreenDC::TsScreenDC() = default;

TsScreenDC::~TsScreenDC()
{
    close();
}

bool TsScreenDC::open()
{
    if (!TsNotifyInitialize())
        return false;
    // The platform's colour for selected text, where its widget theme has
    // one, unless a script named a hilite colour; the other colours keep
    // the engine's defaults.
    TsColor t_hilite = {};
    if (Tshilitecolorname == nullptr && Tsthemerenderer != nullptr && Tsthemerenderer->get_selection_color != nullptr &&
        Tsthemerenderer->get_selection_color(t_hilite))
        Tshilitecolor = t_hilite;
    // The platform's timings.
    uint16_t t_double = 0, t_blink = 0;
    TsPlatformGetSystemProperty(kTsPlatformSystemPropertyDoubleClickInterval, kTsPlatformPropertyTypeUInt16, &t_double);
    TsPlatformGetSystemProperty(kTsPlatformSystemPropertyCaretBlinkInterval, kTsPlatformPropertyTypeUInt16, &t_blink);
    if (t_double != 0)
        Tsdoubletime = t_double;
    if (t_blink != 0)
        Tsblinkrate = t_blink;
    // The first display's work area bounds the windows of lower modes.
    const TsDisplay *t_displays = nullptr;
    if (getdisplays(t_displays, false) != 0)
        Tswbr = t_displays[0].workarea;
    resetcursors();
    TsScreenDCInstallStackWindows(true);
    TsScreenDCInstallStackEffects(true);
    TsScreenDCInstallHandlers(true);
    TsPlatformInstallDialogHooks();
    TsPlatformInstallPrintDialogHooks();
    openbackdrop();
    return true;
}

void TsScreenDC::close()
{
    closebackdrop();
    TsPlatformMenuResetEngineState();
    TsSystemClipboardReset();
    TsSystemSelectionReset();
    TsScreenDCInstallHandlers(false);
    TsScreenDCInstallStackEffects(false);
    TsScreenDCInstallStackWindows(false);
    for (uint32_t i = 0; i < kTsStandardCursorCount; i++)
    {
        freecursor(Tscursors[i]);
        Tscursors[i] = nullptr;
    }
}

// [SECTION] Waiting

bool TsScreenDC::wait(double p_duration, bool p_dispatch, bool p_anyevent)
{
    ScreenWaitDepth t_depth;
    double t_now = TsS_time();
    double t_end = t_now + (p_duration > 0.0 ? p_duration : 0.0);
    for (;;)
    {
        DoRunloopActions();
        if (Tsquit)
            return true;
        // Callbacks handed over by other threads; the safe ones only where
        // messages may be sent.
        bool t_notified = TsNotifyDispatch(p_dispatch);
        if (t_notified && p_anyevent)
            return false;
        // At most one queued message a step.
        double t_event = t_end;
        bool t_sent = handlepending(t_now, t_event, p_dispatch);
        siguser();
        if (Tsquit)
            return true;
        // One platform wait until the end or the next message's time; it
        // also ends for a wake-up, a signal, the shell's output or a socket.
        // After a message it only looks, so that events, sockets and
        // signals are served on every turn, however busy the queue.
        double t_until = t_sent ? t_now : t_event;
        if (TsNotifyHasPending(p_dispatch))
            t_until = t_now;
        bool t_got_event = TsPlatformWaitForEvent(t_until > t_now ? t_until - t_now : 0.0, !p_dispatch);
        t_now = TsS_time();
        if (Tsquit)
            return true;
        if (t_sent && p_anyevent)
            return false;
        if (p_anyevent && t_got_event)
            return false;
        if (t_end <= t_now)
            return false;
    }
}

bool TsScreenDC::abortkey()
{
    return TsPlatformGetAbortKeyPressed();
}

void TsScreenDCModalTurn(double p_seconds)
{
    TsU_resetprops(true);
    if (Tsredrawupdatescreenneeded)
        TsRedrawDoUpdateScreen();
    if (Tsscreen == nullptr)
        return;
    Tsscreen->siguser();
    Tsscreen->wait(p_seconds, true, true);
}

// [SECTION] Screen, pointer and keys

void TsScreenDC::beep()
{
    TsPlatformBeep();
}

TsNameRef TsScreenDC::getdisplayname()
{
    return TsNAME("local Linux");
}

bool TsScreenDC::platform_getdisplays(bool p_effective, TsDisplay *&r_displays, uindex_t &r_count)
{
    uindex_t t_count = 0;
    TsPlatformGetScreenCount(t_count);
    r_displays = nullptr;
    r_count = 0;
    if (t_count == 0)
        return true;
    TsDisplay *t_displays = nullptr;
    if (!TsMemoryNewArray(t_count, t_displays))
        return true;
    for (uindex_t i = 0; i < t_count; i++)
    {
        TsDisplay &x_display = t_displays[i];
        x_display.index = uint32_t(i);
        x_display.viewport = TsRectangle{0, 0, 0, 0};
        x_display.workarea = TsRectangle{0, 0, 0, 0};
        x_display.pixelscale = 1.0f;
        (void)TsPlatformGetScreenViewport(i, x_display.viewport); // a screen that cannot say stays empty
        if (!TsPlatformGetScreenWorkarea(i, x_display.workarea))
            x_display.workarea = x_display.viewport;
        (void)TsPlatformGetScreenPixelScale(i, x_display.pixelscale); // or keeps the scale 1
    }
    r_displays = t_displays;
    r_count = t_count;
    return true;
}

void TsScreenDC::querymouse(int16_t &r_x, int16_t &r_y)
{
    TsPoint t_point;
    TsPlatformGetMousePosition(t_point);
    r_x = t_point.x;
    r_y = t_point.y;
}

void TsScreenDC::setmouse(int16_t p_x, int16_t p_y)
{
    TsPlatformSetMousePosition({p_x, p_y});
}

uint16_t TsScreenDC::querymods()
{
    // Caps Lock moves from the platform's bit 4 to the engine's bit 7.
    uint32_t t_mods = TsPlatformGetModifiersState();
    uint16_t t_state = uint16_t(t_mods & 0x0f);
    if ((t_mods & kTsPlatformModifierCapsLock) != 0)
        t_state |= 0x80;
    return t_state;
}

bool TsScreenDC::getmouse(uint16_t p_button, bool &r_abort)
{
    r_abort = false;
    return TsPlatformGetMouseButtonState(p_button);
}

bool TsScreenDC::getmouseclick(uint16_t p_button, bool &r_abort)
{
    r_abort = false;
    TsPoint t_position;
    if (!TsPlatformGetMouseClick(p_button, t_position))
        return false;
    // The click taken is the last click: its place in the stack under the
    // pointer, through its window's transform as other clicks.
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    int32_t t_x = t_position.x, t_y = t_position.y;
    if (t_stack != nullptr && TsGAffineTransformIsInvertible(t_stack->getroottransform()))
    {
        TsGPoint t_point = TsGPointApplyAffineTransform(TsGPoint{float(t_x), float(t_y)},
                                                        TsGAffineTransformInvert(t_stack->getroottransform()));
        t_x = int32_t(std::trunc(t_point.x));
        t_y = int32_t(std::trunc(t_point.y));
    }
    Tsclicklocx = int16_t(t_x < INT16_MIN ? INT16_MIN : t_x > INT16_MAX ? INT16_MAX : t_x);
    Tsclicklocy = int16_t(t_y < INT16_MIN ? INT16_MIN : t_y > INT16_MAX ? INT16_MAX : t_y);
    Tsclickstackptr = t_stack;
    return true;
}

bool TsScreenDC::getkeysdown(TsStringRef &r_list)
{
    uint32_t *t_keys = nullptr;
    uindex_t t_count = 0;
    if (!TsPlatformGetKeyState(t_keys, t_count))
        return false;
    TsAutoValueRef<__TsList> t_list;
    bool t_made = TsListCreateMutable(',', t_list.Out());
    for (uindex_t i = 0; t_made && i < t_count; i++)
        t_made = TsListAppendFormat(t_list.Get(), "%u", t_keys[i]);
    TsMemoryDeleteArray(t_keys);
    return t_made && TsListCopyAsString(t_list.Get(), r_list);
}

void TsScreenDC::flushevents(uint16_t p_kind)
{
    // Mouse downs, mouse ups, key downs, key ups: the platform's masks.
    if (p_kind >= 1 && p_kind <= 4)
        TsPlatformFlushEvents(1u << (p_kind - 1));
}

bool TsScreenDC::haseventwindows()
{
    return TsScreenDCHasStackWindows();
}

// [SECTION] Windows

void TsScreenDC::openwindow(TsPlatformWindowRef p_window, TsPlatformWindowRef p_parent)
{
    if (p_parent != nullptr)
        TsPlatformShowWindowAsSheet(p_window, p_parent);
    else
        TsPlatformShowWindow(p_window);
}

void TsScreenDC::closewindow(TsPlatformWindowRef p_window)
{
    TsPlatformHideWindow(p_window);
}

void TsScreenDC::destroywindow(TsPlatformWindowRef &x_window)
{
    if (x_window != nullptr)
        TsPlatformReleaseWindow(x_window);
    x_window = nullptr;
}

void TsScreenDC::raisewindow(TsPlatformWindowRef p_window)
{
    TsPlatformRaiseWindow(p_window);
}

void TsScreenDC::iconifywindow(TsPlatformWindowRef p_window)
{
    TsPlatformIconifyWindow(p_window);
}

void TsScreenDC::uniconifywindow(TsPlatformWindowRef p_window)
{
    TsPlatformUniconifyWindow(p_window);
}

void TsScreenDC::setname(TsPlatformWindowRef p_window, TsStringRef p_title)
{
    TsPlatformSetWindowProperty(p_window, kTsPlatformWindowPropertyTitle, kTsPlatformPropertyTypeString, &p_title);
}

uint32_t TsScreenDC::dtouint4(TsPlatformWindowRef p_window)
{
    uint32_t t_id = 0;
    if (p_window != nullptr)
        TsPlatformGetWindowProperty(p_window, kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
    return t_id;
}

bool TsScreenDC::uint4towindow(uint32_t p_id, TsPlatformWindowRef &r_window)
{
    return TsPlatformGetWindowWithId(p_id, r_window);
}

void TsScreenDC::boundrect(TsRectangle &x_rect, bool p_title, uint32_t p_mode)
{
    // Lower modes keep to the main work area, dialogs and menus to the
    // work area of the display nearest to them.
    TsRectangle t_area = Tswbr;
    if (p_mode >= kTsStackModeModal)
    {
        const TsDisplay *t_display = getnearestdisplay(x_rect);
        if (t_display != nullptr)
            t_area = t_display->workarea;
    }
    int32_t t_left = t_area.x, t_top = t_area.y;
    int32_t t_width = t_area.width, t_height = t_area.height;
    int32_t t_width_margin = 0, t_height_margin = 0, t_edge_margin = 0;
    if (p_title && p_mode <= kTsStackModeSheet)
    {
        int32_t t_bar = p_mode == kTsStackModePalette ? 13 : 22;
        t_top += t_bar;
        t_height -= t_bar;
        t_width_margin = 20;
        t_height_margin = 12;
        t_edge_margin = 10;
    }
    int32_t t_x = x_rect.x, t_y = x_rect.y;
    int32_t t_w = x_rect.width, t_h = x_rect.height;
    if (t_x < t_left)
        t_x = t_left;
    if (t_x + t_w > t_left + t_width - t_edge_margin)
    {
        if (t_w > t_width - t_width_margin)
            t_w = t_width - t_width_margin;
        t_x = t_left + t_width - t_edge_margin - t_w;
    }
    if (t_y < t_top)
        t_y = t_top;
    if (t_y + t_h > t_top + t_height - t_edge_margin)
    {
        if (t_h > t_height - t_height_margin)
            t_h = t_height - t_height_margin;
        t_y = t_top + t_height - t_edge_margin - t_h;
    }
    // A work area smaller than its margins leaves a window of no size at
    // its corner, never one of negative size.
    if (t_w < 0)
        t_w = 0;
    if (t_h < 0)
        t_h = 0;
    x_rect = TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(t_w), uint16_t(t_h)};
}

bool TsScreenDC::fullscreenrect(const TsRectangle &p_rect, TsRectangle &r_rect)
{
    const TsDisplay *t_display = getnearestdisplay(p_rect);
    if (t_display == nullptr)
        return false;
    r_rect = t_display->viewport;
    return true;
}

// [SECTION] Cursors

void TsScreenDC::resetcursors()
{
    // The standard kind of each slot from 1 to 15; the rest show the watch.
    static const TsPlatformStandardCursor s_kinds[16] = {
        kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorArrow,
        kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorWatch,
        kTsPlatformStandardCursorWatch, kTsPlatformStandardCursorCross, kTsPlatformStandardCursorArrow,
        kTsPlatformStandardCursorIBeam, kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorArrow,
        kTsPlatformStandardCursorArrow, kTsPlatformStandardCursorCross, kTsPlatformStandardCursorWatch,
        kTsPlatformStandardCursorArrow};
    for (uint32_t i = 0; i < kTsStandardCursorCount; i++)
    {
        freecursor(Tscursors[i]);
        Tscursors[i] = nullptr;
        if (i == 0)
            continue;
        TsPlatformStandardCursor t_kind = i < 16 ? s_kinds[i] : kTsPlatformStandardCursorWatch;
        TsPlatformCursorRef t_cursor = nullptr;
        if (TsPlatformCreateStandardCursor(t_kind, t_cursor))
            Tscursors[i] = t_cursor;
    }
}

void TsScreenDC::setcursor(TsPlatformWindowRef p_window, TsPlatformCursorRef p_cursor)
{
    if (p_window != nullptr)
        TsPlatformSetWindowProperty(p_window, kTsPlatformWindowPropertyCursor, kTsPlatformPropertyTypeCursor, &p_cursor);
}

void TsScreenDC::freecursor(TsPlatformCursorRef p_cursor)
{
    if (p_cursor != nullptr)
        TsPlatformReleaseCursor(p_cursor);
}

bool TsScreenDC::createimagecursor(const TsGRaster &p_raster, int32_t p_xhot, int32_t p_yhot, TsPlatformCursorRef &r_cursor)
{
    TsPoint t_hot{int16_t(p_xhot < 0 ? 0 : p_xhot > 32767 ? 32767 : p_xhot), int16_t(p_yhot < 0 ? 0 : p_yhot > 32767 ? 32767 : p_yhot)};
    return TsPlatformCreateCustomCursor(p_raster, t_hot, r_cursor);
}

void TsScreenDC::freeimagecursor(TsPlatformCursorRef p_cursor)
{
    freecursor(p_cursor);
}

void TsScreenDC::grabpointer(TsPlatformWindowRef p_window)
{
    TsPlatformGrabPointer(p_window);
}

void TsScreenDC::ungrabpointer()
{
    TsPlatformUngrabPointer();
}

// [SECTION] Snapshots and the clipboard

bool TsScreenDC::snapshot(const TsRectangle &p_rect, uint32_t p_window, TsStringRef p_display, const TsPoint *p_size,
                          TsGRaster &r_bitmap)
{
    // Only the display this screen shows can be captured: another one named
    // gives no picture rather than this one's.
    if (p_display != nullptr && !TsStringIsEmpty(p_display) &&
        !TsStringIsEqualTo(p_display, TsNameGetString(getdisplayname()), kTsUnicodeCompareOptionCaseless))
        return false;
    TsGRaster t_raster = {};
    if (!TsPlatformScreenSnapshotFor(p_rect, p_window, p_size, t_raster))
        return false;
    r_bitmap = t_raster;
    return true;
}

bool TsScreenDC::ownsclipboard()
{
    return TsSystemClipboardIsOwned();
}

bool TsScreenDC::setclipboard(TsPasteboard *p_pasteboard)
{
    return TsSystemClipboardSet(p_pasteboard);
}

TsPasteboard *TsScreenDC::getclipboard()
{
    return TsSystemClipboardGet();
}

// [SECTION] Creation

TsUIDC *TsCreateScreenDC()
{
    TsScreenDC *t_screen = new (std::nothrow) TsScreenDC;
    if (t_screen == nullptr)
        return nullptr;
    if (!t_screen->open())
    {
        delete t_screen;
        return nullptr;
    }
    return t_screen;
}

TsPrinter *TsScreenDC::createprinter()
{
    return TsCreateSystemPrinter();
}

bool TsScreenDC::listprinters(TsStringRef &r_list)
{
    return TsListSystemPrinters(r_list);
}
