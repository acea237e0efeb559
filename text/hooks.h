// The hooks of the text floor: what fields ask of the floors above them
// (their scrollbars, the window system's input method). Each is a table of
// plain function pointers, null until its owner installs it; who sets each
// and when is said with it. Nothing here includes a floor above.

#ifndef TS_TEXT_HOOKS_H
#define TS_TEXT_HOOKS_H

#include "foundation/foundation.h"

class TsControl;
class TsObject;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start.

// What the field does with its scrollbars beyond the operations of every
// control; the controls floor installs these at start-up
// (commands/engine_hooks.cpp). Each may be null: nothing is done.
struct TsFieldScrollbarHooks
{
    // Marks [p_bar] as embedded in its owner.
    void (*embed)(TsControl *p_bar);
    // Links [p_bar] to [p_control] (null: no longer linked).
    void (*link)(TsControl *p_bar, TsControl *p_control);
    // The thumb's position.
    double (*getthumb)(TsControl *p_bar);
    // Thumb position, size, line step and end of a range from 0.
    void (*setthumb)(TsControl *p_bar, double p_position, double p_size, double p_line, double p_end);
    void (*movethumb)(TsControl *p_bar, double p_position);
    void (*setborderwidth)(TsControl *p_bar, uint8_t p_width);
};
extern TsFieldScrollbarHooks Tsfieldscrollbarhooks;

// [SECTION] Set by the platform layer at start-up.

// What the field asks of the window system for a stack's input method;
// installed by the platform layer at start-up, each null while unset.
struct TsFieldInputMethodHooks
{
    // Turns the input method of [p_stack]'s window on or off.
    void (*configure)(TsObject *p_stack, bool p_enabled);
    // Drops any composition the input method holds for [p_stack]'s window.
    void (*reset)(TsObject *p_stack);
};
extern TsFieldInputMethodHooks Tsfieldinputmethodhooks;

#endif
