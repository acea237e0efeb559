// TsScreenDC, the screen interface of a run with a user interface: the
// engine's screen (startup/uidc.h) answered by the platform seam. Displays,
// the pointer and the keys, the event wait that serves windows, queued
// messages, timers, sockets and processes together, cursors, the system
// clipboard, and the windows of stacks, which it makes and places for them through the stacks'
// window table (objects/stack_window.h). Main thread only.

#ifndef TS_PLATFORM_SCREEN_DC_H
#define TS_PLATFORM_SCREEN_DC_H

#include "platform/platform.h"
#include "startup/uidc.h"

class TsStack;

class TsScreenDC : public TsUIDC
{
public:
    TsScreenDC();
    ~TsScreenDC() override;

    // Reads the platform's colours and timings and the displays, makes the
    // standard cursors and fills the stacks' window table; false when the
    // notification queue cannot be made.
    [[nodiscard]] bool open();
    // Frees the cursors and empties the stacks' window table.
    void close();

    // [SECTION] The engine's screen

    // Waits through the platform: window events, the messages and timers
    // as they fall due, callbacks of other threads, signals, sockets and
    // the shell's output all end a sleep; nothing busy-waits.
    bool wait(double p_duration, bool p_dispatch, bool p_anyevent) override;
    TsScriptEnvironment *createscriptenvironment(const char *p_language) override;
    bool abortkey() override;
    uint16_t getdepth() override { return 32; }
    uint32_t getmaxpoints() override { return 32767; }
    void beep() override;
    TsNameRef getdisplayname() override;
    bool platform_displayinfocacheable() override { return true; }
    bool platform_getdisplays(bool p_effective, TsDisplay *&r_displays, uindex_t &r_count) override;
    void querymouse(int16_t &r_x, int16_t &r_y) override;
    void setmouse(int16_t p_x, int16_t p_y) override;
    uint16_t querymods() override;
    bool getmouse(uint16_t p_button, bool &r_abort) override;
    bool getmouseclick(uint16_t p_button, bool &r_abort) override;
    bool getkeysdown(TsStringRef &r_list) override;
    void flushevents(uint16_t p_kind) override;
    // A shown or minimised window of a stack can still bring events.
    bool haseventwindows() override;

    // [SECTION] Windows

    // Shows [window]: as a sheet of [parent] when given, else plainly.
    void openwindow(TsPlatformWindowRef p_window, TsPlatformWindowRef p_parent);
    void closewindow(TsPlatformWindowRef p_window);
    // Releases the window; [x_window] becomes null.
    void destroywindow(TsPlatformWindowRef &x_window);
    void raisewindow(TsPlatformWindowRef p_window);
    void iconifywindow(TsPlatformWindowRef p_window);
    void uniconifywindow(TsPlatformWindowRef p_window);
    void setname(TsPlatformWindowRef p_window, TsStringRef p_title);
    // The window's number (0 for none), and the window of a number.
    uint32_t dtouint4(TsPlatformWindowRef p_window);
    bool uint4towindow(uint32_t p_id, TsPlatformWindowRef &r_window);
    // Moves and narrows [x_rect] onto the work area for a window of mode
    // [p_mode], with room for a title bar when [p_title].
    void boundrect(TsRectangle &x_rect, bool p_title, uint32_t p_mode);
    // The whole extent of the display nearest to [p_rect].
    bool fullscreenrect(const TsRectangle &p_rect, TsRectangle &r_rect);

    // [SECTION] Cursors

    // The standard cursors made again in every slot but 0.
    void resetcursors();
    void setcursor(TsPlatformWindowRef p_window, TsPlatformCursorRef p_cursor);
    void freecursor(TsPlatformCursorRef p_cursor);
    // Cursors made from images, through the platform's custom cursors.
    bool createimagecursor(const TsGRaster &p_raster, int32_t p_xhot, int32_t p_yhot, TsPlatformCursorRef &r_cursor) override;
    void freeimagecursor(TsPlatformCursorRef p_cursor) override;
    void grabpointer(TsPlatformWindowRef p_window) override;
    void ungrabpointer() override;

    // [SECTION] Snapshots and the clipboard

    // What the screen shows, through the platform's snapshots: false when
    // the window system lets no client read the screen. The display is not
    // consulted: there is one.
    bool snapshot(const TsRectangle &p_rect, uint32_t p_window, TsStringRef p_display, const TsPoint *p_size,
                  TsGRaster &r_bitmap) override;
    // The system clipboard (system_pasteboard.h).
    bool ownsclipboard() override;
    bool setclipboard(TsPasteboard *p_pasteboard) override;
    TsPasteboard *getclipboard() override;
    // The drag source and the selection pasteboard (screen_drag.cpp): a
    // drag out through the platform's dragboard; the selection pasteboard
    // when the backend has one (X11's PRIMARY selection).
    int32_t dodragdrop(TsPlatformWindow *p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                       TsObject *p_image, const TsPoint *p_offset) override;
    bool hasfeature(uint32_t p_feature) override;
    // The printing service's printer and its printers' names.
    TsPrinter *createprinter() override;
    bool listprinters(TsStringRef &r_list) override;
    bool ownsselection() override;
    bool setselection(TsPasteboard *p_pasteboard) override;
    TsPasteboard *getselection() override;

    // [SECTION] The backdrop (screen_backdrop.cpp)

    void enablebackdrop(bool p_hard) override;
    void disablebackdrop(bool p_hard) override;
    void configurebackdrop(const TsColor &p_color, TsPattern *p_pattern, TsObject *p_image) override;
    void enactraisewindows() override;
    void cursorunlocked() override;
    // Fills [region] of the backdrop's [surface].
    void redrawbackdrop(TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
    // Sends "mouseDownInBackdrop" or "mouseUpInBackdrop" with the engine
    // button of platform button [p_button] to the default stack's card.
    void mouseinbackdrop(bool p_down, uint32_t p_button);
    // After the screens changed: the backdrop covers the first screen as
    // it now is.
    void backdropscreenchanged();

    // [SECTION] Menus (menus_engine.cpp)

    void updatemenubar(bool p_force) override;
    // The menu bar hidden and shown again (menus_engine.cpp).
    void showmenu() override;
    void hidemenu() override;
    bool popupmenu(TsStringRef p_text, uint8_t p_mode, TsStringRef p_title, TsPoint p_location, int32_t p_align,
                   uint16_t &r_index, TsStringRef &r_pick, TsStringRef &r_title) override;
    void seticonmenu(TsStringRef p_text) override;

private:
    // The backdrop: shown or not, its colour and pattern (borrowed from
    // the interface's setting), and its window, made by open.
    bool m_backdrop_active = false;
    TsColor m_backdrop_color = {0, 0xFFFF, 0xFFFF, 0xFFFF, 7};
    TsPattern *m_backdrop_pattern = nullptr;
    TsPlatformWindowRef m_backdrop_window = nullptr;
    void openbackdrop();
    void closebackdrop();
};

// The backdrop's redraw and clicks, from the window and input handlers;
// nothing without a desktop screen.
void TsScreenDCRedrawBackdrop(TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
void TsScreenDCMouseInBackdrop(bool p_down, uint32_t p_button);

// [SECTION] Within the platform layer (stack_window.cpp, window_handlers.cpp)

// Fills the stacks' window table ([install] true) or empties it.
void TsScreenDCInstallStackWindows(bool p_install);
// Fills the visual effects' window table ([install] true: kept pictures,
// views, the card drawn, updates at once) or empties it and drops every
// kept picture (stack_effects.cpp).
void TsScreenDCInstallStackEffects(bool p_install);
// While a visual effect updates [stack]'s window, hands the redraw of
// [region] to the effect and answers true; else false (stack_effects.cpp).
bool TsScreenDCRedrawStackEffect(TsStack *p_stack, TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
// Whether an open stack's window is shown or minimised.
bool TsScreenDCHasStackWindows();
// Draws the part [region] of [stack]'s window into [surface].
void TsScreenDCRedrawStackWindow(TsStack *p_stack, TsPlatformSurfaceRef p_surface, TsRegionRef p_region);
// One turn of a modal stack's loop: the transient properties reset, a due
// screen update done, user signals sent, then a wait of up to [seconds]
// that dispatches.
void TsScreenDCModalTurn(double p_seconds);
// Installs the engine's handlers of the application and window callbacks
// (window_handlers.cpp); null handlers for the rest.
void TsScreenDCInstallHandlers(bool p_install);

// Makes the desktop screen and opens it; null (nothing made) when that
// fails. The platform backend must already be in use.
TsUIDC *TsCreateScreenDC();

// The stack whose window is [window], or null (a window of no stack, or a
// stack already gone).
TsStack *TsScreenDCFindStack(TsPlatformWindowRef p_window);

#endif
