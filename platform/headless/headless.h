// The headless platform: windows that draw into pixel buffers tests read,
// input that tests inject, an in-memory clipboard and a clock tests can
// drive. Injected events queue up and the platform wait dispatches one per
// turn, as a window system would deliver them.

#ifndef TS_PLATFORM_HEADLESS_H
#define TS_PLATFORM_HEADLESS_H

#include "platform/platform.h"

// The backend, for TsPlatformSetBackend.
const TsPlatformBackend *TsPlatformHeadlessGetBackend();

// [SECTION] Clock

// With [manual] true the clock stands still until advanced, and a wait with
// nothing to do advances it by its duration at once instead of sleeping.
void TsPlatformHeadlessSetManualClock(bool p_manual);
void TsPlatformHeadlessAdvanceClock(double p_seconds);

// [SECTION] Screen

// The one screen's viewport, work area and pixel scale (1024 x 768 at 1
// with the whole screen as work area until set).
void TsPlatformHeadlessSetScreen(TsRectangle p_viewport, TsRectangle p_workarea, float p_scale);
// Whether screen snapshots (and so the eyedropper) read what the windows
// show over a black desktop; off until set, and again after the backend
// starts: then no screen can be read.
void TsPlatformHeadlessSetScreenReadable(bool p_readable);
// The height of the title bar a window with a title widget has above its
// content (22 until set); the frame has no other border.
void TsPlatformHeadlessSetTitleBarHeight(uint16_t p_height);

// [SECTION] Injected input

// The pointer moves to [point] (screen coordinates).
void TsPlatformHeadlessInjectMouseMove(TsPoint p_point);
// A button (0 left, 1 middle, 2 right) goes down or up where the pointer is.
void TsPlatformHeadlessInjectMouseButton(uint32_t p_button, bool p_pressed);
void TsPlatformHeadlessInjectMouseScroll(double p_dx, double p_dy);
// The held modifiers change to [modifiers] (the platform modifier mask).
void TsPlatformHeadlessInjectModifiers(uint32_t p_modifiers);
// A key goes down or up in the focused window: [keysym] as typed, [plain]
// the key's keysym with no modifier but Shift, [text] (UTF-8 or null) what the key
// types when text input is active.
void TsPlatformHeadlessInjectKey(uint32_t p_keysym, uint32_t p_plain, bool p_pressed, const char *p_text);
// The input method of the focused window shows [text] as marked text
// ([commit] false) or commits it.
void TsPlatformHeadlessInjectCompose(const char *p_text, bool p_commit);
// The user asks to close [window] / moves or resizes it to [content].
void TsPlatformHeadlessInjectCloseRequest(TsPlatformWindowRef p_window);
void TsPlatformHeadlessInjectReshape(TsPlatformWindowRef p_window, TsRectangle p_content);
// The window system focuses [window] (null: none of ours).
void TsPlatformHeadlessInjectFocus(TsPlatformWindowRef p_window);
// The user iconifies or restores [window].
void TsPlatformHeadlessInjectIconify(TsPlatformWindowRef p_window, bool p_iconified);
// Holds Control and the full-stop key down (true) or lets them go, as the
// abort-key thread sees them.
void TsPlatformHeadlessSetAbortKeysDown(bool p_down);
// The number of injected events not yet dispatched.
uindex_t TsPlatformHeadlessGetPendingEventCount();

// [SECTION] Reading the windows

// The window's pixels (premultiplied 0xAARRGGBB, its content size), as last
// drawn; false before the window was first shown.
bool TsPlatformHeadlessGetWindowPixels(TsPlatformWindowRef p_window, TsGRaster &r_pixels);
// The window that has the keyboard focus, or null.
TsPlatformWindowRef TsPlatformHeadlessGetFocusedWindow();
// The number of beeps so far.
uindex_t TsPlatformHeadlessGetBeepCount();
// The number of wake-ups posted so far.
uindex_t TsPlatformHeadlessGetWakeCount();
// The cursor last shown: 0 hidden, else the standard kind, or 0x100 for a
// custom cursor.
uint32_t TsPlatformHeadlessGetShownCursor();

// [SECTION] Another application's side of the clipboard

// Replaces the clipboard's contents with [bytes] in [flavor], as another
// application copying would.
[[nodiscard]] bool TsPlatformHeadlessSetClipboardData(TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length);
// Adds [bytes] in [flavor] to what another application put there (after
// the flavours already there; the same flavour is replaced), as a copy
// offering several flavours would.
[[nodiscard]] bool TsPlatformHeadlessAddClipboardData(TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length);
// Reads the clipboard in [flavor] as another application pasting would:
// data the engine offered is asked for now (PasteboardResolve). The bytes
// are a new block (TsMemoryDeallocate).
[[nodiscard]] bool TsPlatformHeadlessGetClipboardData(TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);

// [SECTION] Another application's drag

// Another application drags [bytes] in [flavor] onto the screen at [point],
// allowing [allowed] (a mask of drag operations); then moves it, takes it
// away, or drops it where it is. The windows under it get the drag
// callbacks; the dragboard holds the data meanwhile.
[[nodiscard]] bool TsPlatformHeadlessInjectDragEnter(TsPoint p_point, uint32_t p_allowed, TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length);
void TsPlatformHeadlessInjectDragMove(TsPoint p_point);
void TsPlatformHeadlessInjectDragLeave();
void TsPlatformHeadlessInjectDragDrop();
// What the last drop came to: the operation (none when refused) and
// whether the window accepted it.
void TsPlatformHeadlessGetDropResult(TsPlatformDragOperation &r_operation, bool &r_accepted);

// [SECTION] The engine's own drag

// The image the engine's last drag showed: its size and the pointer's
// place in it; false when it showed none.
bool TsPlatformHeadlessGetLastDragImage(uint32_t &r_width, uint32_t &r_height, TsPoint &r_offset);

#endif
