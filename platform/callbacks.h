// The platform callbacks: every report of the platform's windows, views,
// pasteboard providers and application goes through one
// TsPlatformCallbackSend* forwarder to the engine's handler of the same
// event. The handlers form one table the engine installs at start-up with
// TsPlatformSetHandlers (tests install their own); a forwarder whose
// handler is null does nothing and leaves its out-values as the caller set
// them.

#ifndef TS_PLATFORM_CALLBACKS_H
#define TS_PLATFORM_CALLBACKS_H

#include "platform/platform.h"

// The engine's handlers: set by TsPlatformSetHandlers (by the engine at
// start-up, by tests).
struct TsPlatformHandlers
{
    // Application
    void (*application_startup)(uindex_t p_argc, TsStringRef *p_argv, TsStringRef *p_envp, int &r_exit_code, TsStringRef &r_error);
    void (*application_shutdown)(int &r_exit_code);
    void (*application_shutdown_request)(bool &r_terminate);
    void (*application_run)(bool &r_continue);
    void (*application_suspend)();
    void (*application_resume)();
    void (*screen_parameters_changed)();
    // Windows; the reshaped window's new geometry is read from the window.
    void (*window_close_request)(TsPlatformWindowRef p_window);
    void (*window_close)(TsPlatformWindowRef p_window);
    void (*window_cancel)(TsPlatformWindowRef p_window);
    void (*window_reshape)(TsPlatformWindowRef p_window);
    void (*window_constrain)(TsPlatformWindowRef p_window, TsPoint p_proposed, TsPoint &r_constrained);
    void (*window_redraw)(TsPlatformWindowRef p_window, TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
    void (*window_iconify)(TsPlatformWindowRef p_window);
    void (*window_uniconify)(TsPlatformWindowRef p_window);
    void (*window_focus)(TsPlatformWindowRef p_window);
    void (*window_unfocus)(TsPlatformWindowRef p_window);
    void (*view_focus_switched)(TsPlatformWindowRef p_window, uint32_t p_view_id);
    // Input; buttons from 0 (left, middle, right), click counts from 0.
    void (*modifiers_changed)(uint32_t p_modifiers);
    void (*mouse_enter)(TsPlatformWindowRef p_window);
    void (*mouse_leave)(TsPlatformWindowRef p_window);
    void (*mouse_down)(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count);
    void (*mouse_up)(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count);
    void (*mouse_drag)(TsPlatformWindowRef p_window, uint32_t p_button);
    void (*mouse_release)(TsPlatformWindowRef p_window, uint32_t p_button, bool p_was_menu);
    void (*mouse_move)(TsPlatformWindowRef p_window, TsPoint p_location);
    void (*mouse_scroll)(TsPlatformWindowRef p_window, int32_t p_dx, int32_t p_dy);
    void (*drag_enter)(TsPlatformWindowRef p_window, TsPlatformPasteboardRef p_pasteboard, TsPlatformDragOperation &r_operation);
    void (*drag_leave)(TsPlatformWindowRef p_window);
    void (*drag_move)(TsPlatformWindowRef p_window, TsPoint p_location, TsPlatformDragOperation &r_operation);
    void (*drag_drop)(TsPlatformWindowRef p_window, bool &r_accepted);
    // Keys: the engine's key code, the mapped and the raw codepoint
    // (0xFFFFFFFF when the key gives no character).
    void (*raw_key_down)(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
    void (*key_down)(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
    void (*key_up)(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
    // Text input; ranges in UTF-16 units of the text being edited.
    void (*text_input_query_text_ranges)(TsPlatformWindowRef p_window, TsRange &r_marked, TsRange &r_selected);
    void (*text_input_query_text_index)(TsPlatformWindowRef p_window, TsPoint p_location, uindex_t &r_index);
    void (*text_input_query_text_rect)(TsPlatformWindowRef p_window, TsRange p_range, TsRectangle &r_first_line, TsRange &r_actual);
    // [r_chars] is a new array the caller frees with TsMemoryDeleteArray.
    void (*text_input_query_text)(TsPlatformWindowRef p_window, TsRange p_range, unichar_t *&r_chars, uindex_t &r_count, TsRange &r_actual);
    void (*text_input_insert_text)(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count, TsRange p_replace, TsRange p_selection, bool p_mark);
    void (*text_input_action)(TsPlatformWindowRef p_window, uint32_t p_action);
    // Menus
    void (*menu_update)(TsPlatformMenuRef p_menu);
    void (*menu_select)(TsPlatformMenuRef p_menu, uindex_t p_item);
    // The pasteboard asks for the data of [flavor]; [r_data] is a block the
    // platform frees with TsMemoryDeallocate.
    void (*pasteboard_resolve)(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *p_handle, void *&r_data, size_t &r_size);
};

// Installs [handlers] (copied); null removes every handler.
void TsPlatformSetHandlers(const TsPlatformHandlers *p_handlers);

// The forwarders. Those that carry a window take a death grip on it first
// (TsPlatformWindowDeathGrip), so that a handler may release or destroy it.
void TsPlatformCallbackSendApplicationStartup(uindex_t p_argc, TsStringRef *p_argv, TsStringRef *p_envp, int &r_exit_code, TsStringRef &r_error);
void TsPlatformCallbackSendApplicationShutdown(int &r_exit_code);
void TsPlatformCallbackSendApplicationShutdownRequest(bool &r_terminate);
void TsPlatformCallbackSendApplicationRun(bool &r_continue);
void TsPlatformCallbackSendApplicationSuspend();
void TsPlatformCallbackSendApplicationResume();
void TsPlatformCallbackSendScreenParametersChanged();
void TsPlatformCallbackSendWindowCloseRequest(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendWindowClose(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendWindowCancel(TsPlatformWindowRef p_window);
// [rectangle] is the new content rectangle; only the window is passed on.
void TsPlatformCallbackSendWindowReshape(TsPlatformWindowRef p_window, TsRectangle p_rectangle);
void TsPlatformCallbackSendWindowConstrain(TsPlatformWindowRef p_window, TsPoint p_proposed, TsPoint &r_constrained);
void TsPlatformCallbackSendWindowRedraw(TsPlatformWindowRef p_window, TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
void TsPlatformCallbackSendWindowIconify(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendWindowUniconify(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendWindowFocus(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendWindowUnfocus(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendViewFocusSwitched(TsPlatformWindowRef p_window, uint32_t p_view_id);
void TsPlatformCallbackSendModifiersChanged(uint32_t p_modifiers);
void TsPlatformCallbackSendMouseEnter(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendMouseLeave(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendMouseDown(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count);
void TsPlatformCallbackSendMouseUp(TsPlatformWindowRef p_window, uint32_t p_button, uint32_t p_count);
void TsPlatformCallbackSendMouseDrag(TsPlatformWindowRef p_window, uint32_t p_button);
void TsPlatformCallbackSendMouseRelease(TsPlatformWindowRef p_window, uint32_t p_button, bool p_was_menu);
void TsPlatformCallbackSendMouseMove(TsPlatformWindowRef p_window, TsPoint p_location);
void TsPlatformCallbackSendMouseScroll(TsPlatformWindowRef p_window, int32_t p_dx, int32_t p_dy);
void TsPlatformCallbackSendDragEnter(TsPlatformWindowRef p_window, TsPlatformPasteboardRef p_pasteboard, TsPlatformDragOperation &r_operation);
void TsPlatformCallbackSendDragLeave(TsPlatformWindowRef p_window);
void TsPlatformCallbackSendDragMove(TsPlatformWindowRef p_window, TsPoint p_location, TsPlatformDragOperation &r_operation);
void TsPlatformCallbackSendDragDrop(TsPlatformWindowRef p_window, bool &r_accepted);
void TsPlatformCallbackSendRawKeyDown(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
void TsPlatformCallbackSendKeyDown(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
void TsPlatformCallbackSendKeyUp(TsPlatformWindowRef p_window, uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
void TsPlatformCallbackSendTextInputQueryTextRanges(TsPlatformWindowRef p_window, TsRange &r_marked, TsRange &r_selected);
void TsPlatformCallbackSendTextInputQueryTextIndex(TsPlatformWindowRef p_window, TsPoint p_location, uindex_t &r_index);
void TsPlatformCallbackSendTextInputQueryTextRect(TsPlatformWindowRef p_window, TsRange p_range, TsRectangle &r_first_line, TsRange &r_actual);
void TsPlatformCallbackSendTextInputQueryText(TsPlatformWindowRef p_window, TsRange p_range, unichar_t *&r_chars, uindex_t &r_count, TsRange &r_actual);
void TsPlatformCallbackSendTextInputInsertText(TsPlatformWindowRef p_window, const unichar_t *p_chars, uindex_t p_count, TsRange p_replace, TsRange p_selection, bool p_mark);
void TsPlatformCallbackSendTextInputAction(TsPlatformWindowRef p_window, uint32_t p_action);
void TsPlatformCallbackSendMenuUpdate(TsPlatformMenuRef p_menu);
void TsPlatformCallbackSendMenuSelect(TsPlatformMenuRef p_menu, uindex_t p_item);
void TsPlatformCallbackSendPasteboardResolve(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *p_handle, void *&r_data, size_t &r_size);

#endif
