// The forwarders of the platform callbacks and the handler table they call.

#include "platform/callbacks.h"

namespace
{
// Carries platform events and queries to the rest of the program: each forwarder below looks up
// its own entry in this one table and, when the entry is set, calls it in the caller's thread with
// the arguments it was given. The table starts zeroed, so an event sent before
// TsPlatformSetHandlers finds a null entry and does nothing. Results come back through reference
// parameters, which nothing here fills in by default. No lock guards the table, so it must not be
// replaced while another thread may be sending.
TsPlatformHandlers s_handlers = {};
}

// Replaces the whole table and merges nothing: after a table with only mouse_down set, an earlier
// key_down handler is gone. Null clears every entry, which turns all the forwarders into no-ops.
void TsPlatformSetHandlers(const TsPlatformHandlers *p_handlers)
{
    // The struct is copied, so the caller's own may go away after this call, and later changes to
    // it have no effect until it is set again.
    s_handlers = p_handlers != nullptr ? *p_handlers : TsPlatformHandlers{};
}

// With no handler, r_exit_code and r_error keep what the caller put in them, so both need a value
// before the call. The same holds for every reference result in the forwarders that follow.
void TsPlatformCallbackSendApplicationStartup(uindex_t p_argc, TsStringRef *p_argv, TsStringRef *p_envp, int &r_exit_code, TsStringRef &r_error)
{
    if (s_handlers.application_startup != nullptr)
        s_handlers.application_startup(p_argc, p_argv, p_envp, r_exit_code, r_error);
}

void TsPlatformCallbackSendApplicationShutdown(int &r_exit_code)
{
    if (s_handlers.application_shutdown != nullptr)
        s_handlers.application_shutdown(r_exit_code);
}

// The caller's starting value of r_terminate is the answer when nobody handles the request: preset
// to true it stays true, preset to false it stays false.
void TsPlatformCallbackSendApplicationShutdownRequest(bool &r_terminate)
{
    if (s_handlers.application_shutdown_request != nullptr)
        s_handlers.application_shutdown_request(r_terminate);
}

// The handler reports through r_continue whether to go on. Without one the flag is unchanged, so a
// loop that tests it has to choose its starting value with that in mind.
void TsPlatformCallbackSendApplicationRun(bool &r_continue)
{
    if (s_handlers.application_run != nullptr)
        s_handlers.application_run(r_continue);
}

void TsPlatformCallbackSendApplicationSuspend()
{
    if (s_handlers.application_suspend != nullptr)
        s_handlers.application_suspend();
}

void TsPlatformCallbackSendApplicationResume()
{
    if (s_handlers.application_resume != nullptr)
        s_handlers.application_resume();
}

void TsPlatformCallbackSendScreenParametersChanged()
{
    if (s_handlers.screen_parameters_changed != nullptr)
        s_handlers.screen_parameters_changed();
}

void TsPlatformCallbackSendWindowCloseRequest(TsPlatformWindowRef p_window)
{
    // Comes before the table is looked at, so it is done even when no handler is set, and the
    // handler runs only after it. The other window forwarders that have this line keep the same
    // order.
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_close_request != nullptr)
        s_handlers.window_close_request(p_window);
}

void TsPlatformCallbackSendWindowClose(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_close != nullptr)
        s_handlers.window_close(p_window);
}

void TsPlatformCallbackSendWindowCancel(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_cancel != nullptr)
        s_handlers.window_cancel(p_window);
}

void TsPlatformCallbackSendWindowReshape(TsPlatformWindowRef p_window, TsRectangle p_rectangle)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_reshape != nullptr)
        s_handlers.window_reshape(p_window);
}

// The proposed point is not copied to the result here. With no handler, a proposal of (800, 600)
// and an r_constrained preset to (0, 0) leave (0, 0), so a caller that wants the proposal to stand
// must preset it.
void TsPlatformCallbackSendWindowConstrain(TsPlatformWindowRef p_window, TsPoint p_proposed, TsPoint &r_constrained)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_constrain != nullptr)
        s_handlers.window_constrain(p_window, p_proposed, r_constrained);
}

void TsPlatformCallbackSendWindowRedraw(TsPlatformWindowRef p_window, TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_redraw != nullptr)
        s_handlers.window_redraw(p_window, p_surface, p_region);
}

void TsPlatformCallbackSendWindowIconify(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_iconify != nullptr)
        s_handlers.window_iconify(p_window);
}

void TsPlatformCallbackSendWindowUniconify(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_uniconify != nullptr)
        s_handlers.window_uniconify(p_window);
}

void TsPlatformCallbackSendWindowFocus(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_focus != nullptr)
        s_handlers.window_focus(p_window);
}

void TsPlatformCallbackSendWindowUnfocus(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.window_unfocus != nullptr)
        s_handlers.window_unfocus(p_window);
}

void TsPlatformCallbackSendViewFocusSwitched(TsPlatformWindowRef p_window, uint32_t p_view_id)
{
    if (s_handlers.view_focus_switched != nullptr)
        s_handlers.view_focus_switched(p_window, p_view_id);
}

// No window comes with this one, so a handler cannot tell from the arguments which window the
// change concerns.
void TsPlatformCallbackSendModifiersChanged(uint32_t p_modifiers)
{
    if (s_handlers.modifiers_changed != nullptr)
        s_handlers.modifiers_changed(p_modifiers);
}

void TsPlatformCallbackSendMouseEnter(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_enter != nullptr)
        s_handlers.mouse_enter(p_window);
}

void TsPlatformCallbackSendMouseLeave(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_leave != nullptr)
        s_handlers.mouse_leave(p_window);
}

// The click count is the caller's and is passed on as it is; no double clicks are worked out at
// this level.
void TsPlatformCallbackSendMouseDown(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_down != nullptr)
        s_handlers.mouse_down(p_window, p_button, p_count);
}

void TsPlatformCallbackSendMouseUp(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_up != nullptr)
        s_handlers.mouse_up(p_window, p_button, p_count);
}

// Carries no position. Among the mouse forwarders only the move one does, so a handler that needs
// the place of a drag or click has to remember it from there or ask elsewhere.
void TsPlatformCallbackSendMouseDrag(TsPlatformWindowRef p_window, uint32_t p_button)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_drag != nullptr)
        s_handlers.mouse_drag(p_window, p_button);
}

void TsPlatformCallbackSendMouseRelease(TsPlatformWindowRef p_window, uint32_t p_button, bool p_was_menu)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_release != nullptr)
        s_handlers.mouse_release(p_window, p_button, p_was_menu);
}

void TsPlatformCallbackSendMouseMove(TsPlatformWindowRef p_window, TsPoint p_location)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_move != nullptr)
        s_handlers.mouse_move(p_window, p_location);
}

void TsPlatformCallbackSendMouseScroll(TsPlatformWindowRef p_window, int32_t p_dx, int32_t p_dy)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.mouse_scroll != nullptr)
        s_handlers.mouse_scroll(p_window, p_dx, p_dy);
}

// The only drag forwarder that hands over the pasteboard: move, leave and drop do not, so a
// handler that needs it later must note it now.
void TsPlatformCallbackSendDragEnter(TsPlatformWindowRef p_window, TsPlatformPasteboardRef p_pasteboard, TsPlatformDragOperation &r_operation)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.drag_enter != nullptr)
        s_handlers.drag_enter(p_window, p_pasteboard, r_operation);
}

void TsPlatformCallbackSendDragLeave(TsPlatformWindowRef p_window)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.drag_leave != nullptr)
        s_handlers.drag_leave(p_window);
}

void TsPlatformCallbackSendDragMove(TsPlatformWindowRef p_window, TsPoint p_location, TsPlatformDragOperation &r_operation)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.drag_move != nullptr)
        s_handlers.drag_move(p_window, p_location, r_operation);
}

// A drop brings no location either; the last one came with the drag move. r_accepted stays at the
// caller's value when there is no handler.
void TsPlatformCallbackSendDragDrop(TsPlatformWindowRef p_window, bool &r_accepted)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.drag_drop != nullptr)
        s_handlers.drag_drop(p_window, r_accepted);
}

// Independent of the key down forwarder: neither calls the other, so the sender decides which are
// sent and in what order. The mapped and raw codepoints share a type, so swapping them would
// compile without complaint.
void TsPlatformCallbackSendRawKeyDown(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.raw_key_down != nullptr)
        s_handlers.raw_key_down(p_window, p_key_code, p_mapped, p_raw);
}

void TsPlatformCallbackSendKeyDown(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.key_down != nullptr)
        s_handlers.key_down(p_window, p_key_code, p_mapped, p_raw);
}

void TsPlatformCallbackSendKeyUp(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.key_up != nullptr)
        s_handlers.key_up(p_window, p_key_code, p_mapped, p_raw);
}

void TsPlatformCallbackSendTextInputQueryTextRanges(TsPlatformWindowRef p_window, TsRange &r_marked, TsRange &r_selected)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_query_text_ranges != nullptr)
        s_handlers.text_input_query_text_ranges(p_window, r_marked, r_selected);
}

void TsPlatformCallbackSendTextInputQueryTextIndex(TsPlatformWindowRef p_window, TsPoint p_location, uindex_t &r_index)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_query_text_index != nullptr)
        s_handlers.text_input_query_text_index(p_window, p_location, r_index);
}

void TsPlatformCallbackSendTextInputQueryTextRect(TsPlatformWindowRef p_window, TsRange p_range, TsRectangle &r_first_line, TsRange &r_actual)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_query_text_rect != nullptr)
        s_handlers.text_input_query_text_rect(p_window, p_range, r_first_line, r_actual);
}

// The handler sets both the pointer and the count. Nothing is allocated, copied or freed here, so
// who owns the characters is between handler and caller. Starting from null and 0 lets the caller
// recognise that no text was supplied.
void TsPlatformCallbackSendTextInputQueryText(TsPlatformWindowRef p_window, TsRange p_range, unichar_t *&r_chars, uindex_t &r_count, TsRange &r_actual)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_query_text != nullptr)
        s_handlers.text_input_query_text(p_window, p_range, r_chars, r_count, r_actual);
}

// The characters are passed by pointer and count, without a copy. The replaced range comes before
// the new selection, and as both are TsRange the compiler will not catch them exchanged.
void TsPlatformCallbackSendTextInputInsertText(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count, TsRange p_replace, TsRange p_selection, bool p_mark)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_insert_text != nullptr)
        s_handlers.text_input_insert_text(p_window, p_chars, p_count, p_replace, p_selection, p_mark);
}

void TsPlatformCallbackSendTextInputAction(TsPlatformWindowRef p_window, uint32_t p_action)
{
    TsPlatformWindowDeathGrip(p_window);
    if (s_handlers.text_input_action != nullptr)
        s_handlers.text_input_action(p_window, p_action);
}

void TsPlatformCallbackSendMenuUpdate(TsPlatformMenuRef p_menu)
{
    if (s_handlers.menu_update != nullptr)
        s_handlers.menu_update(p_menu);
}

// The item index is not checked against the menu here; the handler receives it as sent.
void TsPlatformCallbackSendMenuSelect(TsPlatformMenuRef p_menu, uindex_t p_item)
{
    if (s_handlers.menu_select != nullptr)
        s_handlers.menu_select(p_menu, p_item);
}

// p_handle goes through untouched, and the handler supplies the data through r_data and r_size.
// Presetting these to null and 0 makes an unanswered request look empty instead of leaving stray
// values.
void TsPlatformCallbackSendPasteboardResolve(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *p_handle, void *&r_data, size_t &r_size)
{
    if (s_handlers.pasteboard_resolve != nullptr)
        s_handlers.pasteboard_resolve(p_pasteboard, p_flavor, p_handle, r_data, r_size);
}
