// The Interface module's synthesized input: click, drag and type feed
// pointer and key events into the default stack through the same entry
// points of the dispatcher that the windows' events reach, and focus and
// grab move the keyboard focus and make a pressed control follow the
// pointer.

#ifndef TS_INTERFACE_EXEC_INTERFACE_INPUT_H
#define TS_INTERFACE_EXEC_INTERFACE_INPUT_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"

class TsObject;

// True while click, drag or type delivers its events: the pointer, button
// and modifier queries then answer from the engine's input state
// (Tsmousex, Tsbuttonstate, Tsmodifierstate) rather than from the devices.
extern bool Tssynthesizedinput;

// A click of mouse button [p_button] (1 for the first) at [p_location] of
// the default stack with the modifier bits [p_modifiers] held: the pointer
// moves there, the button goes down, the event wait runs 0.2 seconds, the
// button goes up, and the pointer goes back. kTsExecErrorClickNoWindow when
// the default stack is not open in a window, kTsExecErrorClickAborted when
// the wait was aborted.
void TsInterfaceExecClickCmd(TsExecContext &ctxt, uint32_t p_button, TsPoint p_location, uint16_t p_modifiers);
// A press at [p_start], the pointer moved to [p_end] (at once with a drag
// speed of 0, else at the dragSpeed in pixels a second in steps of the sync
// rate) and released there. kTsExecErrorClickNoWindow when the default stack
// is not open in a window, kTsExecErrorDragAborted when a step's wait was
// aborted.
void TsInterfaceExecDrag(TsExecContext &ctxt, uint32_t p_button, TsPoint p_start, TsPoint p_end,
                         uint16_t p_modifiers);
// Each character of [p_text] goes down and up as a key of the default
// stack, the typing rate apart. kTsExecErrorTypeAborted when a wait was
// aborted (the typing goes on).
void TsInterfaceExecType(TsExecContext &ctxt, TsStringRef p_text, uint16_t p_modifiers);

// The key code and key text a typed character [p_char] gives: the code of
// a printable character below 128 with its text; 0xFF0D for a line feed,
// 0xFF00 plus the code for the other controls and 255, without text;
// 0x1000000 plus the code point from 128 on, with the character as text.
bool TsInterfaceTypedKey(codepoint_t p_char, uint32_t &r_key, TsStringRef &r_text);

// The control [p_object] takes the keyboard focus of its stack;
// kTsExecErrorFocusNotControl when its traversalOn is false.
void TsInterfaceExecFocusOn(TsExecContext &ctxt, TsObject *p_object);
// The card of the focused stack lets go of the keyboard focus.
void TsInterfaceExecFocusOnNothing(TsExecContext &ctxt);
// While the pointer's button is down in [p_control], it follows the
// pointer until the release; otherwise nothing happens.
void TsInterfaceExecGrab(TsExecContext &ctxt, TsObject *p_control);

#endif
