// Input state, screens and cursors: the mouse tracking that turns the
// backends' raw pointer reports into the mouse callbacks (enter, leave,
// move, down with click counting, up, release, drag, scroll), the key
// mapping shared by both backends, the screen and system queries, and the
// reference-counted cursors.

#include "platform/platform-private.h"

#include "startup/interface_globals.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Follows the pointer through one shared record, s_mouse, and answers pointer, screen, key and
// cursor queries. Moves choose the window that later events go to, so a press is dropped unless a
// move has already found one. A press then holds the pointer to that window until the last button
// is released or a requested grab ends. Queries and cursor changes go to the current backend, and
// each query has a fallback for when no backend is set.
struct MouseState
{
    TsPlatformWindow *window;   // the window under the mouse, or holding it; one reference
    TsPoint position;           // last position reported, in the window's coordinates
    TsPoint screen_position;    // last position seen, engine screen coordinates
    uint32_t buttons;           // bit 0 left, bit 1 middle, bit 2 right
    // While set, moves skip the search for a window and keep going to the held one, even outside
    // its content.
    bool grabbed;
    // Set by TsPlatformGrabPointer. It keeps grabbed on after the last button goes up, and makes a
    // release outside the window count as a mouse up.
    bool explicit_grab;
    // Also the once-only guard: a further drag is reported only after this returns to -1.
    int32_t drag_button;        // -1 when no drag has been reported
    uint32_t click_count;       // 0 single, 1 double, 2 triple ...
    // Taken at the release, not the press, and set to 0 when a release lands outside the window.
    uint32_t last_click_time;   // milliseconds of the event clock
    // The button as reported, so 2 for a left press with Control.
    uint32_t last_click_button;
    // Screen position of the last press. Both the double-click test and the drag threshold measure
    // from here.
    TsPoint last_click_position;
    // Remembered so that the release can be reported as button 2 as well, even if Control was let
    // go first.
    bool control_click;         // a left press with Control, reported as the right button
    uint32_t modifiers;
};

MouseState s_mouse = {nullptr, {0, 0}, {0, 0}, 0, false, false, -1, 0, 0, 0, {0, 0}, false, 0};

uint32_t EventTime()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr ? t_backend->get_event_time() : 0;
}

// The result is borrowed: no reference is added for the caller.
TsPlatformWindow *WindowAt(TsPoint p_point)
{
    TsPlatformWindow *t_window = nullptr;
    TsPlatformGetWindowAtPoint(p_point, t_window);
    return t_window;
}

// The new window is retained before the old one is released, so passing the window already held
// cannot drop its last reference.
void SetMouseWindow(TsPlatformWindow *p_window)
{
    if (p_window != nullptr)
        p_window->Retain();
    if (s_mouse.window != nullptr)
        s_mouse.window->Release();
    s_mouse.window = p_window;
}

// Leaves the window, positions, modifiers and last_click_button alone. drag_button is lost, so a
// caller that still needs it must read it first.
void ResetPressState()
{
    s_mouse.buttons = 0;
    s_mouse.grabbed = false;
    s_mouse.explicit_grab = false;
    s_mouse.click_count = 0;
    s_mouse.last_click_time = 0;
    s_mouse.drag_button = -1;
    s_mouse.control_click = false;
}
}

// [SECTION] Mouse tracking

void TsPlatformMouseReset()
{
    // Drops the reference without sending a leave callback.
    SetMouseWindow(nullptr);
    ResetPressState();
    s_mouse.modifiers = 0;
    s_mouse.position = s_mouse.screen_position = s_mouse.last_click_position = TsPoint{0, 0};
    s_mouse.last_click_button = 0;
}

void TsPlatformMouseForgetWindow(TsPlatformWindow *p_window)
{
    // Called from the window's destructor: its count is already 0.
    if (s_mouse.window == p_window)
    {
        // Cleared directly, because SetMouseWindow would release a window whose count has already
        // reached 0.
        s_mouse.window = nullptr;
        ResetPressState();
    }
}

// Turns a change of one button into a down, up or release callback for the mouse window. Buttons
// are numbered from 0 here, while TsPlatformGetMouseButtonState counts them from 1.
void TsPlatformMouseHandlePress(uint32_t p_button, bool p_pressed)
{
    if (p_button > 2)
        return;
    // Button 1 gives mask 2. If that bit already matches the reported state the report is a
    // repeat, and sending it would unbalance the downs and ups.
    uint32_t t_bit = 1u << p_button;
    if (((s_mouse.buttons & t_bit) != 0) == p_pressed)
        return;
    // The bit is not set for a press outside our windows, so its release is later dropped as a
    // repeat too.
    if (p_pressed && s_mouse.window == nullptr)
        return;

    bool t_was_explicit = s_mouse.explicit_grab;
    if (p_pressed)
    {
        s_mouse.buttons |= t_bit;
        s_mouse.grabbed = true;
    }
    else
    {
        s_mouse.buttons &= ~t_bit;
        // Only the last button up ends the hold: with left and right down (mask 5), releasing left
        // leaves 4 and the pointer stays with the window.
        if (s_mouse.buttons == 0)
        {
            // A grab asked for outlives the release; ungrabbing ends it.
            s_mouse.grabbed = s_mouse.explicit_grab;
            s_mouse.drag_button = -1;
        }
    }

    if (p_pressed)
    {
        uint32_t t_button = p_button;
        if (t_button == 0 && (s_mouse.modifiers & kTsPlatformModifierControl) != 0)
        {
            s_mouse.control_click = true;
            t_button = 2;
        }
        // The unsigned difference stays right when the clock wraps: from 0xfffffff0 to 0x10 is 32
        // ms. Time runs from the last release but distance from the last press, and both limits
        // are exclusive. Three quick presses in one place send counts 0, 1 and 2; another button
        // starts again at 0.
        uint32_t t_time = EventTime();
        if (t_time - s_mouse.last_click_time < Tsdoubletime &&
            std::abs(s_mouse.screen_position.x - s_mouse.last_click_position.x) < Tsdoubledelta &&
            std::abs(s_mouse.screen_position.y - s_mouse.last_click_position.y) < Tsdoubledelta &&
            t_button == s_mouse.last_click_button)
            s_mouse.click_count += 1;
        else
            s_mouse.click_count = 0;
        s_mouse.last_click_button = t_button;
        s_mouse.last_click_position = s_mouse.screen_position;
        TsPlatformCallbackSendMouseDown(s_mouse.window, t_button, s_mouse.click_count);
        return;
    }

    uint32_t t_button = s_mouse.control_click && p_button == 0 ? 2 : p_button;
    s_mouse.control_click = false;
    if (s_mouse.window == nullptr)
        return;
    // The last position is in window coordinates, so it is mapped through the window's current
    // place before asking which window is there. Another window found in front at that point makes
    // this a release rather than an up.
    TsPoint t_screen;
    s_mouse.window->MapPointFromWindowToScreen(s_mouse.position, t_screen);
    if (WindowAt(t_screen) == s_mouse.window || t_was_explicit)
    {
        // A double click is measured from the first click's release.
        if (t_button == s_mouse.last_click_button)
            s_mouse.last_click_time = EventTime();
        TsPlatformCallbackSendMouseUp(s_mouse.window, t_button, s_mouse.click_count);
    }
    else
    {
        // Letting go elsewhere abandons the click, so its count and time are not carried into the
        // next press.
        s_mouse.click_count = 0;
        s_mouse.last_click_time = 0;
        TsPlatformCallbackSendMouseRelease(s_mouse.window, t_button, false);
    }
}

// Finds the window under the pointer unless it is held, sends leave and enter when that changes,
// then the move, then perhaps a drag, and refreshes the cursor last.
void TsPlatformMouseHandleMove(TsPoint p_point)
{
    bool t_changed = false;
    if (!s_mouse.grabbed)
    {
        TsPlatformWindow *t_window = WindowAt(p_point);
        if (t_window != s_mouse.window)
        {
            if (s_mouse.window != nullptr)
                TsPlatformCallbackSendMouseLeave(s_mouse.window);
            if (t_window != nullptr)
                TsPlatformCallbackSendMouseEnter(t_window);
            else if (!Tslockcursor)
                TsPlatformShowCursor(nullptr);
            SetMouseWindow(t_window);
            // Forces a move callback for the new window even when its local point equals the old
            // one, such as (10, 10) in both.
            t_changed = true;
        }
        if (t_window == nullptr)
        {
            // The screen position is kept even with no window, since
            // TsPlatformMouseHandleWindowHidden replays it.
            s_mouse.screen_position = p_point;
            return;
        }
    }
    s_mouse.screen_position = p_point;
    if (s_mouse.window == nullptr)
        return;

    TsPoint t_position;
    s_mouse.window->MapPointFromScreenToWindow(p_point, t_position);
    // The comparison is in window coordinates, so a window that shifts under a still pointer also
    // produces a move.
    if (t_changed || t_position.x != s_mouse.position.x || t_position.y != s_mouse.position.y)
    {
        s_mouse.position = t_position;
        TsPlatformCallbackSendMouseMove(s_mouse.window, t_position);
    }
    // The window is tested again because the move callback may have cleared it. The drag starts
    // when either axis reaches the threshold: if Tsdragdelta were 4, a press at (100, 100) would
    // drag at (104, 100) but not at (103, 103).
    if (s_mouse.window != nullptr && s_mouse.buttons != 0 && s_mouse.drag_button == -1 &&
        (std::abs(p_point.x - s_mouse.last_click_position.x) >= Tsdragdelta ||
         std::abs(p_point.y - s_mouse.last_click_position.y) >= Tsdragdelta))
    {
        // Set before the callback, so a move handled inside it does not report the drag twice.
        s_mouse.drag_button = int32_t(s_mouse.last_click_button);
        TsPlatformCallbackSendMouseDrag(s_mouse.window, s_mouse.last_click_button);
    }
    if (s_mouse.window != nullptr)
        TsPlatformMouseUpdateCursor(s_mouse.window);
}

void TsPlatformMouseHandleScroll(double p_dx, double p_dy)
{
    if (s_mouse.window == nullptr || (p_dx == 0.0 && p_dy == 0.0))
        return;
    // A NaN delta counts as a step: neither comparison holds for it.
    auto t_sign = [](double p_delta) -> int32_t { return p_delta > 0.0 ? 1 : (p_delta < 0.0 ? -1 : 0); };
    // Only the direction is passed on: deltas of 0.25 and -3.0 are sent as 1 and -1.
    TsPlatformCallbackSendMouseScroll(s_mouse.window, t_sign(p_dx), t_sign(p_dy));
}

void TsPlatformMouseHandleModifiersChanged(uint32_t p_modifiers)
{
    if (p_modifiers == s_mouse.modifiers)
        return;
    // Stored before the callback, and read by the next left press to decide whether it counts as
    // the right button.
    s_mouse.modifiers = p_modifiers;
    TsPlatformCallbackSendModifiersChanged(p_modifiers);
}

void TsPlatformMouseHandleWindowHidden()
{
    // Replaying the last position lets whichever window is now under the pointer get its enter
    // callback without waiting for a real move. While the pointer is held, no new window is looked
    // for.
    TsPlatformMouseHandleMove(s_mouse.screen_position);
}

// Ends any press and detaches the mouse window, sending it a release and then a leave. The next
// move that finds a window enters it afresh.
void TsPlatformMouseReleaseForModal()
{
    int32_t t_button = -1;
    if (s_mouse.buttons != 0)
    {
        // Read before ResetPressState, which sets drag_button back to -1.
        t_button = s_mouse.drag_button != -1 ? s_mouse.drag_button : int32_t(s_mouse.last_click_button);
        ResetPressState();
    }
    if (s_mouse.window != nullptr)
    {
        // The callbacks may release the window: keep it through them.
        TsPlatformWindow *t_window = s_mouse.window;
        // The reference passes to t_window and is released after the callbacks. Clearing the field
        // first means mouse handling nested in them finds no window to report to twice.
        s_mouse.window = nullptr;
        if (t_button != -1)
            TsPlatformCallbackSendMouseRelease(t_window, uint32_t(t_button), false);
        TsPlatformCallbackSendMouseLeave(t_window);
        t_window->Release();
    }
}

// Closes a press whose button is still recorded as down. Unlike TsPlatformMouseReleaseForModal it
// keeps the mouse window and sends no leave. One release is sent even if several buttons were
// held.
void TsPlatformMouseSyncAfterTracking()
{
    if (s_mouse.buttons == 0)
        return;
    uint32_t t_button = s_mouse.drag_button != -1 ? uint32_t(s_mouse.drag_button) : s_mouse.last_click_button;
    ResetPressState();
    if (s_mouse.window != nullptr)
    {
        TsPlatformWindow *t_window = s_mouse.window;
        // An extra reference, because the callback may make s_mouse drop its own.
        t_window->Retain();
        TsPlatformCallbackSendMouseRelease(t_window, t_button, true);
        t_window->Release();
    }
}

// Acts only for the window that has the mouse, and does nothing while the cursor is locked. A
// window without a cursor of its own gets the arrow.
void TsPlatformMouseUpdateCursor(TsPlatformWindow *p_window)
{
    if (p_window != s_mouse.window || Tslockcursor)
        return;
    TsPlatformCursor *t_cursor = p_window->GetCursor();
    if (t_cursor != nullptr)
        TsPlatformShowCursor(t_cursor);
    else
    {
        // This cursor lives on the stack, so its address is valid only during the call.
        TsPlatformCursor t_arrow = {1, true, kTsPlatformStandardCursorArrow, {}, {0, 0}, nullptr, nullptr};
        TsPlatformShowCursor(&t_arrow);
    }
}

// Tslockcursor must already be false here, or TsPlatformMouseUpdateCursor returns without showing
// anything.
void TsPlatformMouseCursorUnlocked()
{
    if (s_mouse.window != nullptr)
        TsPlatformMouseUpdateCursor(s_mouse.window);
    else
        TsPlatformShowCursor(nullptr);
}

// Only the window that has the mouse can take the grab; a request for another window or null is
// ignored.
void TsPlatformGrabPointer(TsPlatformWindowRef p_window)
{
    if (p_window != s_mouse.window || p_window == nullptr)
        return;
    s_mouse.grabbed = true;
    s_mouse.explicit_grab = true;
}

void TsPlatformUngrabPointer()
{
    // While a button is held the press keeps the pointer until its release.
    s_mouse.explicit_grab = false;
    if (s_mouse.buttons == 0)
        s_mouse.grabbed = false;
}

// [SECTION] Pop-up windows

bool TsPlatformPopupsHandlePress(TsPoint p_point)
{
    // A press in any open pop-up (a nested one included) closes none.
    bool t_any = false;
    // The result is true only when pop-ups were cancelled. It is false when none is open or the
    // press falls inside one.
    for (TsPlatformWindow *t_window = TsPlatformWindow::GetFirstInOrder(); t_window != nullptr;
         t_window = t_window->GetNextInOrder())
    {
        if (!t_window->IsPopupOpen())
            continue;
        t_any = true;
        const TsRectangle &t_rect = t_window->GetContentRect();
        int32_t t_dx = int32_t(p_point.x) - t_rect.x, t_dy = int32_t(p_point.y) - t_rect.y;
        // The right and bottom edges are outside: a pop-up at x 10 with width 50 holds 10 to 59.
        // TsPlatformGetWindowAtPoint is wider by one pixel.
        if (t_dx >= 0 && t_dy >= 0 && t_dx < int32_t(t_rect.width) && t_dy < int32_t(t_rect.height))
            return false;
    }
    if (!t_any)
        return false;
    // Cancelling runs the engine's handlers, which may hide or release
    // windows: one pop-up at a time, searching again after each.
    for (;;)
    {
        TsPlatformWindow *t_popup = TsPlatformWindow::GetFirstInOrder();
        while (t_popup != nullptr && !t_popup->IsPopupOpen())
            t_popup = t_popup->GetNextInOrder();
        // The loop ends only here, so CancelPopup has to leave its window no longer open as a
        // pop-up.
        if (t_popup == nullptr)
            return true;
        t_popup->Retain();
        t_popup->CancelPopup();
        t_popup->Release();
    }
}

// [SECTION] Queries

namespace
{
// The buttons and modifiers held now: the window system's when the backend
// can ask it, else those the events handled so far left.
void PointerState(uint32_t &r_buttons, uint32_t &r_modifiers)
{
    // get_pointer_state is the one backend entry tested for null in these functions; the others
    // are called as soon as a backend is set.
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr && t_backend->get_pointer_state != nullptr)
    {
        t_backend->get_pointer_state(r_buttons, r_modifiers);
        return;
    }
    r_buttons = s_mouse.buttons;
    r_modifiers = s_mouse.modifiers;
}
}

bool TsPlatformGetMouseButtonState(uindex_t p_button)
{
    uint32_t t_buttons, t_modifiers;
    PointerState(t_buttons, t_modifiers);
    // Button 0 asks whether any button is down.
    if (p_button == 0)
        return t_buttons != 0;
    // 1 left, 2 middle, 3 right: bit n - 1.
    if (p_button > 32)
        return false;
    // Button 3 tests 1 << 2, which is 4. The limit of 32 above keeps the shift within the width of
    // the mask.
    return (t_buttons & (1u << (p_button - 1))) != 0;
}

uint32_t TsPlatformGetModifiersState()
{
    uint32_t t_buttons, t_modifiers;
    PointerState(t_buttons, t_modifiers);
    return t_modifiers;
}

void TsPlatformGetMousePosition(TsPoint &r_point)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        t_backend->get_mouse_position(r_point);
    else
        r_point = s_mouse.screen_position;
}

void TsPlatformSetMousePosition(TsPoint p_point)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        t_backend->set_mouse_position(p_point);
}

// The first window in order that accepts the point wins. Its reference is not retained, and null
// means no window was hit.
void TsPlatformGetWindowAtPoint(TsPoint p_point, TsPlatformWindowRef &r_window)
{
    r_window = nullptr;
    for (TsPlatformWindow *t_window = TsPlatformWindow::GetFirstInOrder(); t_window != nullptr;
         t_window = t_window->GetNextInOrder())
    {
        if (!t_window->IsVisible() || t_window->IsIconified() ||
            t_window->HasDecoration(kTsPlatformWindowDecorationIgnoreMouseEvents))
            continue;
        // The content grown by one pixel in width and height.
        const TsRectangle &t_rect = t_window->GetContentRect();
        int32_t t_dx = int32_t(p_point.x) - t_rect.x, t_dy = int32_t(p_point.y) - t_rect.y;
        // Both far edges count: content at x 100 with width 200 accepts 100 to 300.
        if (t_dx >= 0 && t_dy >= 0 && t_dx <= int32_t(t_rect.width) && t_dy <= int32_t(t_rect.height))
        {
            // A shaped window holds only the points its mask covers.
            TsPlatformWindowMask *t_mask = t_window->GetMask();
            // The mask holds one alpha byte per pixel: with a stride of 64, point (3, 2) reads
            // byte 131. Points beyond the mask or with alpha 0 fall through to the windows later
            // in the order.
            if (t_mask != nullptr &&
                (t_dx >= int32_t(t_mask->alpha.width) || t_dy >= int32_t(t_mask->alpha.height) ||
                 static_cast<const uint8_t *>(t_mask->alpha.pixels)[size_t(t_dy) * t_mask->alpha.stride + size_t(t_dx)] == 0))
                continue;
            r_window = t_window;
            return;
        }
    }
}

bool TsPlatformGetWindowWithId(uint32_t p_id, TsPlatformWindowRef &r_window)
{
    r_window = nullptr;
    if (p_id == 0)
        return false;
    // Only realized windows have ids; asking an unrealized one would
    // realize it.
    for (TsPlatformWindow *t_window = TsPlatformWindow::GetFirstInOrder(); t_window != nullptr;
         t_window = t_window->GetNextInOrder())
    {
        if (!t_window->IsRealized())
            continue;
        // Starts at 0, which p_id cannot be here, so a property left unwritten never matches.
        uint32_t t_id = 0;
        t_window->GetProperty(kTsPlatformWindowPropertySystemId, kTsPlatformPropertyTypeUInt32, &t_id);
        if (t_id == p_id)
        {
            r_window = t_window;
            return true;
        }
    }
    return false;
}

bool TsPlatformGetKeyState(uint32_t *&r_keys, uindex_t &r_count)
{
    // Cleared first, so that without a backend the caller sees null and 0.
    r_keys = nullptr;
    r_count = 0;
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->get_keys_down(r_keys, r_count);
}

bool TsPlatformGetMouseClick(uint32_t p_button, TsPoint &r_position)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && p_button <= 3 && t_backend->take_click(p_button, r_position);
}

uint32_t TsPlatformGetEventTime()
{
    return EventTime();
}

void TsPlatformFlushEvents(uint32_t p_mask)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        t_backend->flush_events(p_mask);
}

void TsPlatformBeep()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        t_backend->beep();
}

void TsPlatformGetScreenCount(uindex_t &r_count)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    r_count = t_backend != nullptr ? t_backend->get_screen_count() : 0;
}

namespace
{
// One backend call yields both rectangles and the scale; the three getters below each keep the
// part they need.
bool ScreenRects(uindex_t p_index, TsRectangle &r_viewport, TsRectangle &r_workarea, float &r_scale)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    return t_backend != nullptr && t_backend->get_screen_rects(p_index, r_viewport, r_workarea, r_scale);
}
}

bool TsPlatformGetScreenViewport(uindex_t p_index, TsRectangle &r_viewport)
{
    TsRectangle t_workarea;
    float t_scale;
    return ScreenRects(p_index, r_viewport, t_workarea, t_scale);
}

bool TsPlatformGetScreenWorkarea(uindex_t p_index, TsRectangle &r_workarea)
{
    TsRectangle t_viewport;
    float t_scale;
    return ScreenRects(p_index, t_viewport, r_workarea, t_scale);
}

bool TsPlatformGetScreenPixelScale(uindex_t p_index, float &r_scale)
{
    TsRectangle t_viewport, t_workarea;
    if (!ScreenRects(p_index, t_viewport, t_workarea, r_scale))
        return false;
    // Written as a negated test so that NaN is replaced too, along with zero and negative scales.
    if (!(r_scale > 0.0f))
        r_scale = 1.0f;
    return true;
}

// p_type is not consulted, so r_value must point to what the property writes: uint16_t for the
// intervals, TsColor for the colours, uint32_t for the cursor properties. An unknown property, or
// an interval with no backend, leaves it untouched.
void TsPlatformGetSystemProperty(TsPlatformSystemProperty p_property, TsPlatformPropertyType p_type, void *r_value)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    switch (p_property)
    {
    case kTsPlatformSystemPropertyDoubleClickInterval:
        if (t_backend != nullptr)
            *static_cast<uint16_t *>(r_value) = uint16_t(t_backend->get_double_click_interval());
        break;
    case kTsPlatformSystemPropertyCaretBlinkInterval:
        if (t_backend != nullptr)
            *static_cast<uint16_t *>(r_value) = uint16_t(t_backend->get_caret_blink_interval());
        break;
    case kTsPlatformSystemPropertyHiliteColor:
    {
        // The selected-text background of the default theme.
        TsColor &r_color = *static_cast<TsColor *>(r_value);
        // Channels are 16 bits wide, so the 8-bit value 0x35 is repeated as 0x3535.
        r_color.red = 0x3535;
        r_color.green = 0x8484;
        r_color.blue = 0xe4e4;
        break;
    }
    case kTsPlatformSystemPropertyAccentColor:
    {
        TsColor &r_color = *static_cast<TsColor *>(r_value);
        r_color.red = 0;
        r_color.green = 0;
        r_color.blue = 0x8080;
        break;
    }
    // The same limit that TsPlatformCreateCustomCursor enforces on width and height.
    case kTsPlatformSystemPropertyMaximumCursorSize:
        *static_cast<uint32_t *>(r_value) = 256;
        break;
    case kTsPlatformSystemPropertyCursorImageSupport:
        *static_cast<uint32_t *>(r_value) = 3;
        break;
    default:
        break;
    }
}

// [SECTION] Cursors

bool TsPlatformCreateStandardCursor(TsPlatformStandardCursor p_kind, TsPlatformCursorRef &r_cursor)
{
    // The new cursor starts with one reference, which the caller gives up through
    // TsPlatformReleaseCursor.
    TsPlatformCursor *t_cursor = nullptr;
    if (!TsMemoryNew(t_cursor))
        return false;
    *t_cursor = TsPlatformCursor{1, true, p_kind, {}, {0, 0}, nullptr, nullptr};
    r_cursor = t_cursor;
    return true;
}

// Copies the image, so the caller's raster need not outlive the call. On failure r_cursor is left
// as it was.
bool TsPlatformCreateCustomCursor(const TsGRaster &p_raster, TsPoint p_hot_spot, TsPlatformCursorRef &r_cursor)
{
    if (p_raster.width == 0 || p_raster.height == 0 || p_raster.width > 256 || p_raster.height > 256 ||
        p_raster.pixels == nullptr || p_raster.stride < p_raster.width * 4)
        return false;
    uint32_t *t_pixels = nullptr;
    // The limits above cap this at 256 x 256, or 65536 pixels, so the product cannot overflow.
    if (!TsMemoryNewArray(p_raster.width * p_raster.height, t_pixels))
        return false;
    // Rows are copied singly because the source may be padded: a raster 10 wide with stride 64
    // gives 40 bytes per row, packed together in the copy.
    for (uint32_t y = 0; y < p_raster.height; y++)
        memcpy(t_pixels + y * p_raster.width, static_cast<const uint8_t *>(p_raster.pixels) + size_t(y) * p_raster.stride,
               p_raster.width * 4);
    TsPlatformCursor *t_cursor = nullptr;
    if (!TsMemoryNew(t_cursor))
    {
        TsMemoryDeleteArray(t_pixels);
        return false;
    }
    // The hot spot is clamped into the image: for a width of 32, x 40 becomes 31 and x -5 becomes
    // 0.
    TsPoint t_hot = {int16_t(p_hot_spot.x < 0 ? 0 : (p_hot_spot.x >= int32_t(p_raster.width) ? p_raster.width - 1 : p_hot_spot.x)),
                     int16_t(p_hot_spot.y < 0 ? 0 : (p_hot_spot.y >= int32_t(p_raster.height) ? p_raster.height - 1 : p_hot_spot.y))};
    *t_cursor = TsPlatformCursor{1, false, kTsPlatformStandardCursorArrow,
                                 TsGRaster{kTsGRasterFormatARGB, p_raster.width, p_raster.height, p_raster.width * 4, t_pixels},
                                 t_hot, nullptr, nullptr};
    r_cursor = t_cursor;
    return true;
}

void TsPlatformRetainCursor(TsPlatformCursorRef p_cursor)
{
    p_cursor->references += 1;
}

void TsPlatformReleaseCursor(TsPlatformCursorRef p_cursor)
{
    // The count is lowered first, and only the last reference goes on to free anything. The cursor
    // must not be null.
    if (--p_cursor->references != 0)
        return;
    // The native object goes first, while the record that holds it and its free function still
    // exists.
    if (p_cursor->native != nullptr && p_cursor->native_free != nullptr)
        p_cursor->native_free(p_cursor->native);
    TsMemoryDeleteArray(p_cursor->image.pixels);
    TsMemoryDelete(p_cursor);
}

// Null means the arrow here, but the backend's show_cursor takes null as hidden, so it must not be
// passed straight through.
void TsPlatformShowCursor(TsPlatformCursorRef p_cursor)
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend == nullptr)
        return;
    if (p_cursor == nullptr)
    {
        // Reset: the arrow.
        TsPlatformCursor t_arrow = {1, true, kTsPlatformStandardCursorArrow, {}, {0, 0}, nullptr, nullptr};
        t_backend->show_cursor(&t_arrow);
        return;
    }
    t_backend->show_cursor(p_cursor);
}

void TsPlatformHideCursor()
{
    const TsPlatformBackend *t_backend = TsPlatformGetBackend();
    if (t_backend != nullptr)
        t_backend->show_cursor(nullptr);
}

void TsPlatformHideCursorUntilMouseMoves()
{
    // Both backends show the pointer again on the next motion of their own.
    TsPlatformHideCursor();
}

// [SECTION] Keys

codepoint_t TsPlatformKeysymToCodepoint(uint32_t p_keysym)
{
    // Latin-1 keysyms are their characters; 0x01000000 + U marks any other
    // Unicode character.
    if ((p_keysym >= 0x20 && p_keysym <= 0x7e) || (p_keysym >= 0xa0 && p_keysym <= 0xff))
        return p_keysym;
    // The low 24 bits are the character: 0x010020ac gives 0x20ac, the euro sign.
    if ((p_keysym & 0xff000000) == 0x01000000)
        return p_keysym & 0x00ffffff;
    switch (p_keysym)
    {
    case 0xff08: return 0x08; // BackSpace
    case 0xff09: return 0x09; // Tab
    case 0xff0d: return 0x0d; // Return
    case 0xff1b: return 0x1b; // Escape
    case 0xffff: return 0x7f; // Delete
    case 0xff8d: return 0x0d; // KP_Enter
    case 0xff80: return 0x20; // KP_Space
    case 0xffaa: return '*';
    case 0xffab: return '+';
    case 0xffac: return ',';
    case 0xffad: return '-';
    case 0xffae: return '.';
    case 0xffaf: return '/';
    case 0xffbd: return '=';
    default:
        // Keypad digits run in order: 0xffb5 gives '0' + 5, which is '5'. Anything still unmatched
        // returns 0xffffffff, meaning no character.
        if (p_keysym >= 0xffb0 && p_keysym <= 0xffb9)
            return '0' + (p_keysym - 0xffb0);
        return 0xffffffff;
    }
}

// r_mapped is the character as typed and r_raw the one from the unmodified key. Either is
// 0xffffffff when there is none, while r_key_code is set in every case.
void TsPlatformKeyMap(uint32_t p_keyval, uint32_t p_unmodified_keyval, uint32_t p_modifiers, uint32_t &r_key_code, codepoint_t &r_mapped, codepoint_t &r_raw)
{
    r_key_code = p_keyval;
    // Keypad keys give their characters whatever else is held.
    if (p_keyval >= 0xff80 && p_keyval <= 0xffbd)
    {
        r_mapped = r_raw = TsPlatformKeysymToCodepoint(p_keyval);
        return;
    }
    // These keys report no character even where TsPlatformKeysymToCodepoint has one, as for Return
    // or Tab, so callers must recognise them by r_key_code.
    if (p_keyval >= 0xff01 && p_keyval <= 0xffff)
    {
        r_mapped = r_raw = 0xffffffff;
        return;
    }
    r_mapped = TsPlatformKeysymToCodepoint(p_keyval);
    r_raw = TsPlatformKeysymToCodepoint(p_unmodified_keyval);
    // With Control held, a typed control character gives way to the character of the plain key.
    if ((p_modifiers & kTsPlatformModifierControl) != 0 && r_mapped < 32)
        r_mapped = r_raw;
    if (r_mapped == 0xffffffff)
        r_mapped = r_raw;
}

// [SECTION] Helpers

bool TsPlatformUTF8ToChars(const char *p_utf8, size_t p_length, unichar_t *&r_chars, uindex_t &r_count)
{
    // Keeps the length within the range of the casts below.
    if (p_length > 0x7fffffff)
        return false;
    // The first pass, with no buffer, only counts; the second fills the array.
    uindex_t t_count = TsUnicodeCharsMapFromUTF8(p_utf8, uindex_t(p_length), nullptr, 0);
    unichar_t *t_chars = nullptr;
    // The extra element keeps the request above zero for empty text. It is not included in
    // r_count.
    if (!TsMemoryNewArray(t_count + 1, t_chars))
        return false;
    TsUnicodeCharsMapFromUTF8(p_utf8, uindex_t(p_length), t_chars, t_count);
    // The outputs are set only on success, and the caller then owns the array.
    r_chars = t_chars;
    r_count = t_count;
    return true;
}
