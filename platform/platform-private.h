// What the portable platform code and its two backends share: the backend
// table, the window base class with the operations a backend implements,
// the buffered surface, cursors, pasteboards and window masks, and the
// mouse tracking the backends feed with raw input. Not for other folders.

#ifndef TS_PLATFORM_PRIVATE_H
#define TS_PLATFORM_PRIVATE_H

#include "platform/callbacks.h"
#include "platform/platform.h"
#include "rendering/hooks.h"

#include <new>

// [SECTION] Backend table

// A dialog the backend shows, opaque to the portable code.
struct TsPlatformDialog;
// A printer or page setup dialog the backend shows, likewise.
struct TsPlatformPrintDialog;

// One type entry of a file dialog: a label (may be empty) and the file
// name extensions it shows ("*": every file); folders always show.
struct TsPlatformFileFilter
{
    TsStringRef label;      // borrowed
    TsStringRef *extensions; // borrowed
    uindex_t extension_count;
};

// What a file or folder dialog asks: the strings are borrowed, null when
// not given.
struct TsPlatformFileDialogRequest
{
    TsPlatformFileDialogKind kind;
    TsPlatformWindow *owner; // a visible window to show it over, or null
    TsStringRef title;
    TsStringRef prompt;
    TsStringRef folder;      // the folder to start in
    TsStringRef file_name;   // the name a save dialog proposes
    const TsPlatformFileFilter *filters;
    uindex_t filter_count;
};

// One implementation of the seam, filled by its backend (platform/headless/,
// platform/gtk/) and installed by TsPlatformSetBackend. Every entry is set
// (but those said to be null when absent); the portable code
// calls them on the main thread unless noted.
struct TsPlatformBackend
{
    const char *name;
    bool (*initialize)();
    void (*finalize)();
    bool (*create_window)(TsPlatformWindow *&r_window);
    // Waits up to [duration] seconds and dispatches at most one event; the
    // scheduled callbacks have already run. With [blocking] only wake-ups
    // and the engine's descriptors count.
    bool (*wait_for_event)(double p_duration, bool p_blocking);
    // Any thread: makes the current or next wait return.
    void (*post_wake)();
    double (*get_time)();
    uint32_t (*get_event_time)();
    void (*get_mouse_position)(TsPoint &r_point);
    void (*set_mouse_position)(TsPoint p_point);
    void (*flush_events)(uint32_t p_mask);
    void (*beep)();
    uindex_t (*get_screen_count)();
    bool (*get_screen_rects)(uindex_t p_index, TsRectangle &r_viewport, TsRectangle &r_workarea, float &r_scale);
    uint32_t (*get_double_click_interval)();
    uint32_t (*get_caret_blink_interval)();
    // Shows [cursor] over our windows; null hides the pointer.
    void (*show_cursor)(TsPlatformCursor *p_cursor);
    bool (*create_clipboard)(TsPlatformPasteboard *&r_pasteboard);
    bool (*create_dragboard)(TsPlatformPasteboard *&r_pasteboard);
    void (*do_drag_drop)(TsPlatformWindow *p_window, uint32_t p_allowed, TsPlatformDragOperation &r_operation);
    // The keysyms (with no modifier) of the keys held down now, in a new
    // array (TsMemoryDeleteArray), ascending.
    bool (*get_keys_down)(uint32_t *&r_keys, uindex_t &r_count);
    // Takes a queued press of [button] (0 any, 1 left, 2 middle, 3 right)
    // and its release out of the queue with the pointer motion before the
    // release; the release's screen position. False when no such pair waits.
    bool (*take_click)(uint32_t p_button, TsPoint &r_position);
    // The abort-key thread: whether Control and the key typing a full stop
    // are down now (with Shift exactly when the layout needs it for the
    // full stop). Called on that thread only.
    bool (*abort_keys_down)();
    // Screen snapshots: [area] of the screen (screen coordinates), or of
    // [window]'s content (content coordinates), as the screen shows it now,
    // stretched to [size] when given, into a new premultiplied raster
    // (pixels from TsMemoryAllocate). False when the window system lets no
    // client read the screen.
    bool (*capture_screen)(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster);
    bool (*capture_window)(TsPlatformWindow *p_window, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster);
    // The system's file, folder and colour dialogs, shown without blocking
    // (null, all four, when the backend has none): begin answers a dialog
    // (false when it cannot be shown); end answers its state
    // (TsPlatformDialogState) and, once it is not open, its results (new
    // references, null when cancelled or not given), and frees it.
    bool (*begin_file_dialog)(const TsPlatformFileDialogRequest &p_request, TsPlatformDialog *&r_dialog);
    uint32_t (*end_file_dialog)(TsPlatformDialog *p_dialog, TsStringRef &r_paths, TsStringRef &r_type);
    bool (*begin_color_dialog)(TsStringRef p_title, const TsColor &p_initial, TsPlatformDialog *&r_dialog);
    uint32_t (*end_color_dialog)(TsPlatformDialog *p_dialog, TsColor &r_color);
    // Menus (null, all three, when the backend shows none: pop-ups are then
    // answered by the headless menu model). popup_menu shows [menu] at
    // [point] (screen) over [window], item [item] at the point, until it
    // closes, a choice reported through MenuSelect; whether one was made.
    // The other two tell that the menu bar or the icon menu changed (null
    // for none).
    bool (*popup_menu)(TsPlatformMenu *p_menu, TsPlatformWindow *p_window, TsPoint p_point, uindex_t p_item);
    void (*menubar_changed)(TsPlatformMenu *p_menu);
    void (*icon_menu_changed)(TsPlatformMenu *p_menu);
    // Lets the user drag out a rectangle of the screen (screen
    // coordinates) over a translucent screen-wide window; [r_area] is empty
    // when the drag was. False when cancelled (Escape) or when the backend
    // has no screen to drag on (null then).
    bool (*track_screen_area)(TsRectangle &r_area);
    // The selection pasteboard (X11's PRIMARY selection); null when the
    // backend has none.
    bool (*create_selection)(TsPlatformPasteboard *&r_pasteboard);
    // The image the next drag out shows under the pointer (premultiplied,
    // copied), the pointer at [offset] in it; null clears it. Null when
    // the backend shows none.
    void (*set_drag_image)(const TsGRaster *p_image, TsPoint p_offset);
    // Closes an open file, folder or colour dialog as its Cancel button
    // does, so that its end answers it cancelled (the run is ending). Null
    // when the backend has no dialogs.
    void (*cancel_dialog)(TsPlatformDialog *p_dialog);
    // The system's printer and page setup dialogs, shown without blocking
    // (null, all three, when the backend has none): begin shows one over
    // [p_settings] (false when it cannot be shown); end answers its state
    // (TsPlatformDialogState), and once it is not open puts what the
    // dialog holds into [x_settings] and frees it; cancel closes it as its
    // Cancel button does.
    bool (*begin_print_dialog)(TsPrinterDialogKind p_kind, TsPlatformWindow *p_owner, const TsPrinterDialogSettings &p_settings,
                               TsPlatformPrintDialog *&r_dialog);
    uint32_t (*end_print_dialog)(TsPlatformPrintDialog *p_dialog, TsPrinterDialogSettings &x_settings);
    void (*cancel_print_dialog)(TsPlatformPrintDialog *p_dialog);
    // The pointer buttons held now (bit 0 left, 1 middle, 2 right) and the
    // modifier keys (the platform mask), as the window system has them
    // whether or not their events have been handled yet, so that a script
    // waiting without messages sees them change. Null when the backend
    // knows them only from its events.
    void (*get_pointer_state)(uint32_t &r_buttons, uint32_t &r_modifiers);
};

// [SECTION] Window base

enum TsPlatformWindowChange : uint16_t
{
    kTsPlatformWindowChangeStyle = 0x0001,
    kTsPlatformWindowChangeOpacity = 0x0002,
    kTsPlatformWindowChangeMask = 0x0004,
    kTsPlatformWindowChangeContentRect = 0x0008,
    kTsPlatformWindowChangeTitle = 0x0010,
    kTsPlatformWindowChangeHasTitleWidget = 0x0020,
    kTsPlatformWindowChangeHasCloseWidget = 0x0040,
    kTsPlatformWindowChangeHasCollapseWidget = 0x0080,
    kTsPlatformWindowChangeHasZoomWidget = 0x0100,
    kTsPlatformWindowChangeHasSizeWidget = 0x0200,
    kTsPlatformWindowChangeHasShadow = 0x0400,
    kTsPlatformWindowChangeHasModifiedMark = 0x0800,
    kTsPlatformWindowChangeUseLiveResizing = 0x1000,
    kTsPlatformWindowChangeCursor = 0x2000,
    kTsPlatformWindowChangeHideOnSuspend = 0x4000,
    kTsPlatformWindowChangeIgnoreMouseEvents = 0x8000,
};

enum TsPlatformWindowDecoration : uint16_t
{
    kTsPlatformWindowDecorationTitle = 1 << 0,
    kTsPlatformWindowDecorationClose = 1 << 1,
    kTsPlatformWindowDecorationCollapse = 1 << 2,
    kTsPlatformWindowDecorationZoom = 1 << 3,
    kTsPlatformWindowDecorationSize = 1 << 4,
    kTsPlatformWindowDecorationShadow = 1 << 5,
    kTsPlatformWindowDecorationModifiedMark = 1 << 6,
    kTsPlatformWindowDecorationLiveResizing = 1 << 7,
    kTsPlatformWindowDecorationHideOnSuspend = 1 << 8,
    kTsPlatformWindowDecorationIgnoreMouseEvents = 1 << 9,
};

enum TsPlatformWindowState : uint8_t
{
    kTsPlatformWindowStateVisible = 1 << 0,
    kTsPlatformWindowStateFocused = 1 << 1,
    kTsPlatformWindowStateIconified = 1 << 2,
    kTsPlatformWindowStateTextInput = 1 << 3,
    kTsPlatformWindowStateRealized = 1 << 4,
};

typedef void (*TsPlatformWindowAttachmentCallback)(void *p_object, bool p_realized);

// The whole window state lives here, so the engine can configure a window
// before a native one exists; a backend realizes it on the first show and
// follows the change mask in DoSynchronize.
class TsPlatformWindow
{
public:
    TsPlatformWindow();
    virtual ~TsPlatformWindow();

    // Windows live in the foundation's memory: backends make them with
    // new (std::nothrow), which answers null when memory runs out.
    static void *operator new(size_t p_size, const std::nothrow_t &) noexcept;
    static void operator delete(void *p_block) noexcept;

    void Retain();
    void Release();

    void Show();
    void ShowAsSheet(TsPlatformWindow *p_parent);
    void Hide();
    void Focus();
    void Raise();
    void Iconify();
    void Uniconify();
    void Update();
    void Invalidate(TsRegionRef p_region);
    void ConfigureTextInput(bool p_enabled);
    void ResetTextInput();
    bool IsTextInputActive() const { return (m_state & kTsPlatformWindowStateTextInput) != 0; }
    bool IsVisible() const { return (m_state & kTsPlatformWindowStateVisible) != 0; }
    bool IsRealized() const { return (m_state & kTsPlatformWindowStateRealized) != 0; }
    bool IsFocused() const { return (m_state & kTsPlatformWindowStateFocused) != 0; }
    bool IsIconified() const { return (m_state & kTsPlatformWindowStateIconified) != 0; }

    void SetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value);
    void GetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value);

    void MapPointFromScreenToWindow(TsPoint p_screen, TsPoint &r_window) const;
    void MapPointFromWindowToScreen(TsPoint p_window, TsPoint &r_screen) const;

    [[nodiscard]] bool AttachObject(void *p_object, TsPlatformWindowAttachmentCallback p_callback);
    void DetachObject(void *p_object);
    void RealizeAndNotify();

    // Entry points for the backends: each updates the state it reports and
    // sends the callback of the same event.
    void HandleCloseRequest();
    void HandleRedraw(TsPlatformSurface *p_surface, TsRegionRef p_region);
    void HandleReshape(TsRectangle p_new_content);
    void HandleIconify();
    void HandleUniconify();
    void HandleFocus();
    void HandleUnfocus();
    void HandleKeyDown(uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
    void HandleKeyUp(uint32_t p_key_code, codepoint_t p_mapped, codepoint_t p_raw);
    void HandleDragEnter(TsPlatformPasteboard *p_pasteboard, TsPlatformDragOperation &r_operation);
    void HandleDragMove(TsPoint p_location, TsPlatformDragOperation &r_operation);
    void HandleDragLeave();
    void HandleDragDrop(bool &r_accepted);

    // Stored state, read by the backends.
    TsPlatformWindowStyle GetStyle() const { return m_style; }
    TsStringRef GetTitle() const { return m_title; }
    TsPlatformWindowMask *GetMask() const { return m_mask; }
    float GetOpacity() const { return m_opacity; }
    const TsRectangle &GetContentRect() const { return m_content; }
    TsPlatformCursor *GetCursor() const { return m_cursor; }
    bool HasDecoration(uint16_t p_flag) const { return (m_decorations & p_flag) != 0; }
    uint16_t GetChanges() const { return m_changes; }
    TsRegionRef GetDirtyRegion() const { return m_dirty; }

    // A pop-up window (style 5) is open from its native show until it is
    // hidden or cancelled by a press outside every open pop-up.
    bool IsPopupOpen() const { return m_popup_open; }
    // Closes the native pop-up and sends WindowCancel; the engine's handler
    // then hides or destroys the window.
    void CancelPopup();

    // The windows in front-to-back order of showing and raising: the first
    // visible one holding a point is the window at that point.
    static TsPlatformWindow *GetFirstInOrder() { return s_first; }
    TsPlatformWindow *GetNextInOrder() const { return m_next; }
    void MoveToFront();
    // The backdrop goes behind every other window, in the order list and
    // on the screen.
    void SyncAsBackdrop();

protected:
    virtual void DoRealize() = 0;
    virtual void DoSynchronize() = 0;
    virtual bool DoSetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value) = 0;
    virtual bool DoGetProperty(TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value) = 0;
    virtual void DoShow() = 0;
    virtual void DoShowAsSheet(TsPlatformWindow *p_parent) = 0;
    virtual void DoHide() = 0;
    virtual void DoFocus() = 0;
    virtual void DoRaise() = 0;
    virtual void DoUpdate() = 0;
    virtual void DoIconify() = 0;
    virtual void DoUniconify() = 0;
    virtual void DoConfigureTextInput(bool p_enabled) = 0;
    virtual void DoResetTextInput() = 0;
    virtual void DoMapContentRectToFrameRect(TsRectangle p_content, TsRectangle &r_frame) = 0;
    virtual void DoMapFrameRectToContentRect(TsRectangle p_frame, TsRectangle &r_content) = 0;

    // The backend's visible-bit update after a native show it refused.
    void ClearVisible() { m_state &= ~kTsPlatformWindowStateVisible; }
    void SetPopupOpen(bool p_open) { m_popup_open = p_open; }
    // Takes the native pop-up off the screen (the visible bit stays until
    // the engine hides the window).
    virtual void DoClosePopup() = 0;
    // Puts the native window behind every other of the engine's windows;
    // nothing where there are no native windows.
    virtual void DoLowerBehindOthers() {}

private:
    struct Attachment
    {
        void *object;
        TsPlatformWindowAttachmentCallback callback;
    };

    void Unlink();

    int32_t m_references;
    Attachment *m_attachments;
    uint32_t m_attachment_count;
    uint16_t m_changes;
    TsPlatformWindowStyle m_style;
    TsStringRef m_title;
    TsPlatformWindowMask *m_mask;
    float m_opacity;
    TsRectangle m_content;
    TsPlatformCursor *m_cursor;
    uint16_t m_decorations;
    TsRegionRef m_dirty;
    uint8_t m_state;
    TsPlatformWindow *m_next; // the order list, front first
    bool m_popup_open = false;
    static TsPlatformWindow *s_first;
};

// [SECTION] Window masks, cursors, pasteboards

struct TsPlatformWindowMask
{
    TsGRaster alpha; // 8-bit alpha, owned
    uint32_t references;
};

struct __TsPlatformCursor
{
    uint32_t references;
    bool standard;
    TsPlatformStandardCursor kind; // when standard
    TsGRaster image;               // premultiplied, owned, when custom
    TsPoint hot_spot;
    void *native;                  // the backend's cursor, made on first show
    void (*native_free)(void *p_native);
};

// A pasteboard handle: the portable part keeps the count, the backend the
// rest through its operations.
struct TsPlatformPasteboard
{
    uint32_t references;
    void (*destroy)(TsPlatformPasteboard *p_pasteboard);
    uint32_t (*get_generation)(TsPlatformPasteboard *p_pasteboard);
    void (*clear)(TsPlatformPasteboard *p_pasteboard);
    bool (*query)(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count);
    bool (*fetch)(TsPlatformPasteboard *p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);
    bool (*store)(TsPlatformPasteboard *p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count, void *p_handle);
};

// Adds [flavor] to [x_flavors] unless it is there; false when memory runs out.
[[nodiscard]] bool TsPlatformFlavorListAdd(TsPlatformPasteboardFlavor *&x_flavors, uindex_t &x_count, TsPlatformPasteboardFlavor p_flavor);

// [SECTION] Buffered surface

// The surface of one redraw pass: locks address one back buffer covering
// the bounds of the redraw region (window coordinates); the backend shows
// the buffer when the pass ends (Present, before destruction).
class TsPlatformSurface
{
public:
    TsPlatformSurface(TsPlatformWindow *p_window, TsRegionRef p_region, float p_scale);
    virtual ~TsPlatformSurface();

    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster);
    void UnlockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster);
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked);
    void UnlockPixels(const TsGIntegerRectangle &p_area, TsGRaster &p_raster);
    bool Composite(TsGRectangle p_destination, TsGImageRef p_image, TsGRectangle p_source, float p_alpha, TsGBlendMode p_blend);
    float GetBackingScaleFactor() const { return m_scale; }

    // The back buffer drawn so far (pixels null when nothing was locked) and
    // the bounds it covers, with the window mask applied.
    bool GetBackBuffer(TsGRaster &r_raster, TsGIntegerRectangle &r_bounds);

protected:
    TsPlatformWindow *m_window; // one reference
    TsRegionRef m_region;       // borrowed
    float m_scale;
    TsGRaster m_buffer;
};

// [SECTION] Mouse tracking

// The backends report raw input here; the tracker keeps the mouse window,
// buttons, click counts and drag state and sends the mouse callbacks.
// [button] is the platform's: 0 left, 1 middle, 2 right.
void TsPlatformMouseHandlePress(uint32_t p_button, bool p_pressed);
// [point] in engine screen coordinates.
void TsPlatformMouseHandleMove(TsPoint p_point);
void TsPlatformMouseHandleScroll(double p_dx, double p_dy);
void TsPlatformMouseHandleModifiersChanged(uint32_t p_modifiers);
// A window was hidden: the mouse may now be over another one.
void TsPlatformMouseHandleWindowHidden();
// A window is going away: forget it as the mouse window, without callbacks.
void TsPlatformMouseForgetWindow(TsPlatformWindow *p_window);
// Releases every pressed button (MouseRelease) and forgets the mouse window
// with a MouseLeave, as a modal loop begins or a drag starts.
void TsPlatformMouseReleaseForModal();
// After a native menu tracked the pointer: a press still noted ends, as a
// release reported after native tracking (its press went to the menu).
void TsPlatformMouseSyncAfterTracking();
// Sets the recorded cursor of the mouse window on screen.
void TsPlatformMouseUpdateCursor(TsPlatformWindow *p_window);
// After the cursor was unlocked: the window under the pointer shows its
// cursor, the arrow shows outside every window.
void TsPlatformMouseCursorUnlocked();
// A press at [point] (screen coordinates) outside every open pop-up window
// cancels them all (CancelPopup); true when it did. The backends call it
// before passing the press on.
bool TsPlatformPopupsHandlePress(TsPoint p_point);
// Resets the tracking state (no window, no buttons); for backend start-up.
void TsPlatformMouseReset();

// [SECTION] Application activation

// The application is active while one of its windows has the focus. A
// window taking it when none had it sends ApplicationResume at once; the
// last one losing it sends ApplicationSuspend at the end of the current
// dispatch, unless another of ours took the focus meanwhile (focus moving
// between our windows is no deactivation).
void TsPlatformApplicationNoteFocus(bool p_focused);
// Sends the deferred ApplicationSuspend when it is still due; the wait
// calls it after each dispatch.
void TsPlatformApplicationCheckActive();
bool TsPlatformApplicationIsActive();

// [SECTION] Keys

// The engine's key values for an X11 keysym [keyval] (both backends speak
// keysyms): the key code is the keysym; the mapped codepoint is its
// character, the raw one that of [unmodified_keyval]; function and editing
// keys (0xFF01 to 0xFFFF) give no character (0xFFFFFFFF); with Control a
// control character falls back to the raw one.
void TsPlatformKeyMap(uint32_t p_keyval, uint32_t p_unmodified_keyval, uint32_t p_modifiers, uint32_t &r_key_code, codepoint_t &r_mapped, codepoint_t &r_raw);
// The Unicode character of an X11 keysym, 0xFFFFFFFF when it has none.
codepoint_t TsPlatformKeysymToCodepoint(uint32_t p_keysym);

// [SECTION] Backend helpers

// Polls [fds] ([count] of them, revents filled) together with the engine's
// own descriptors (the signal self-pipe, the running shell command, the
// sockets) for up to [delay] seconds (negative: no limit). Afterwards the
// sockets get their results and pending signals are carried out;
// [r_engine_ready] tells whether any of the engine's was ready. Answers how
// many of [fds] are ready.
struct pollfd;
int TsPlatformPollWithEngine(struct pollfd *x_fds, size_t p_count, double p_delay, bool &r_engine_ready);

// The UTF-16 of [utf8] ([length] bytes) in a new array (TsMemoryDeleteArray).
[[nodiscard]] bool TsPlatformUTF8ToChars(const char *p_utf8, size_t p_length, unichar_t *&r_chars, uindex_t &r_count);

#endif
