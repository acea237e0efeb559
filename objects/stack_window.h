// What a stack asks of the window system for its window: making it from the
// stack's mode and decorations, showing, hiding, moving and titling it,
// and the screen facts that place it (the rectangle kept on the screen, a
// display's full extent). The platform layer, far above this floor, fills
// the table when it starts a desktop screen; while an entry is null (no user
// interface, or a test without windows) stacks have no window and every
// window step does nothing.

#ifndef TS_OBJECTS_STACK_WINDOW_H
#define TS_OBJECTS_STACK_WINDOW_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

class TsPlatformWindow;
class TsStack;
typedef struct __TsGRegion *TsGRegionRef;

// The largest content a stack's window is given, across and down: a stack
// may be larger (a script may set any size up to 65535), but a window of
// that size would need a surface of up to 16 GB to draw into. 8192 is
// twice the widest displays in use; its surface is 256 MB.
constexpr uint16_t kTsStackWindowMaximumSize = 8192;

// [SECTION] Set by the desktop screen interface (platform/screen_dc.cpp) as
// it is made; emptied again when it goes.

struct TsStackWindowHooks
{
    // Makes the window of [p_stack] for its mode, decorations, flags and
    // rectangle (content at [p_rect], screen coordinates), hidden; one
    // reference in [r_window]. False when it cannot be made.
    bool (*realize)(TsStack *p_stack, const TsRectangle &p_rect, TsPlatformWindow *&r_window);
    // Hides the window and drops the stack's reference.
    void (*destroy)(TsPlatformWindow *p_window);
    // Shows the window of [p_stack] (as a sheet of [p_parent] when given).
    void (*show)(TsPlatformWindow *p_window, TsPlatformWindow *p_parent);
    void (*hide)(TsPlatformWindow *p_window);
    void (*raise)(TsPlatformWindow *p_window);
    void (*iconify)(TsPlatformWindow *p_window);
    void (*uniconify)(TsPlatformWindow *p_window);
    bool (*isvisible)(TsPlatformWindow *p_window);
    void (*settitle)(TsPlatformWindow *p_window, TsStringRef p_title);
    // The content rectangle, screen coordinates.
    void (*setcontentrect)(TsPlatformWindow *p_window, const TsRectangle &p_rect);
    void (*getcontentrect)(TsPlatformWindow *p_window, TsRectangle &r_rect);
    // The whole window with its decorations, screen coordinates.
    void (*getframerect)(TsPlatformWindow *p_window, TsRectangle &r_rect);
    // The window's number, as the windowId property shows it.
    uint32_t (*getid)(TsPlatformWindow *p_window);
    // The content is to be drawn again, at once: [p_region] of it (window
    // coordinates), or all of it when null.
    void (*invalidate)(TsPlatformWindow *p_window, TsGRegionRef p_region);
    // Opacity 0 to 1, the modified mark, mouse events let through.
    void (*setopacity)(TsPlatformWindow *p_window, float p_opacity);
    void (*setmodifiedmark)(TsPlatformWindow *p_window, bool p_mark);
    void (*setignoremouseevents)(TsPlatformWindow *p_window, bool p_ignore);
    // Whether the window hides while the application is in the background.
    void (*sethideonsuspend)(TsPlatformWindow *p_window, bool p_hide);
    // Moves and narrows [x_rect] (content, screen coordinates) so that a
    // window of mode [p_mode], with a title bar when [p_title], lies in the
    // main work area.
    void (*boundrect)(TsRectangle &x_rect, bool p_title, uint32_t p_mode);
    // The whole extent of the display nearest to [p_rect].
    bool (*getfullscreenrect)(const TsRectangle &p_rect, TsRectangle &r_rect);
    // One turn of a modal stack's loop: waits up to [p_seconds] for
    // events, dispatching them.
    void (*modalwait)(double p_seconds);
    // Whether the window has the shape of an image (windowShape).
    bool (*haswindowshape)(TsPlatformWindow *p_window);
    // The window takes the shape of [p_stack]'s windowShape image again
    // and is drawn again; false when the image gives no shape.
    bool (*reloadwindowshape)(TsStack *p_stack, TsPlatformWindow *p_window);
    // The work area of the display nearest to [p_rect] (screen
    // coordinates); false when there is no display.
    bool (*getworkarea)(const TsRectangle &p_rect, TsRectangle &r_rect);
};
extern TsStackWindowHooks Tsstackwindowhooks;

// After the hidePalettes property changed to [p_hide]: the windows of the
// open stacks that are palettes hide while the application is in the
// background exactly when it is set.
void TsStackWindowsHidePalettesChanged(bool p_hide);

// Whether stacks make windows: the desktop screen filled the table.
inline bool TsStackWindowsAvailable()
{
    return Tsstackwindowhooks.realize != nullptr;
}

#endif
