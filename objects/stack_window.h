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
#include "objects/hooks.h"

class TsPlatformWindow;
class TsStack;
typedef struct __TsGRegion *TsGRegionRef;

// The largest content a stack's window is given, across and down: a stack
// may be larger (a script may set any size up to 65535), but a window of
// that size would need a surface of up to 16 GB to draw into. 8192 is
// twice the widest displays in use; its surface is 256 MB.
constexpr uint16_t kTsStackWindowMaximumSize = 8192;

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
