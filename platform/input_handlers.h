// The engine's handlers of the platform's input callbacks: the pointer,
// the modifier keys, keys with their pending key-down and key-up queues,
// the text input system, the scroll wheel and drag and drop reach the
// stack of the window and, through it, its cards and controls.

#ifndef TS_PLATFORM_INPUT_HANDLERS_H
#define TS_PLATFORM_INPUT_HANDLERS_H

#include "platform/callbacks.h"

class TsStack;

// How the handlers find the stack of a window and turn a point of its
// window into the stack's coordinates. The stack windows install theirs;
// tests install their own. While [stack_of_window] is null the open
// stack whose window it is answers; while [window_to_stack] is null
// points of the window's content are the stack's.
struct TsPlatformInputStackLookup
{
    TsStack *(*stack_of_window)(TsPlatformWindowRef p_window);
    TsPoint (*window_to_stack)(TsStack *p_stack, TsPoint p_location);
    TsPoint (*stack_to_window)(TsStack *p_stack, TsPoint p_location);
};
void TsPlatformInputSetStackLookup(const TsPlatformInputStackLookup &p_lookup);

// Puts the input handlers into [x_handlers] (modifiers, mouse, scroll,
// drag, keys, text input, pasteboard resolution); the others are left. The
// stacks' cursors are shown in their windows from then on.
void TsPlatformInputFillHandlers(TsPlatformHandlers &x_handlers);

// Whether the last press was the third of a triple click.
bool TsPlatformInputIsTripleClick();

// Empties both key queues (the engine shuts down, a test starts afresh).
void TsPlatformInputReset();

// Turns a mapped codepoint and a key code into the text and key symbol the
// key operations take: [r_text] a new string.
[[nodiscard]] bool TsPlatformInputTranslateKey(codepoint_t p_mapped, uint32_t p_key_code, TsStringRef &r_text,
                                               uint32_t &r_key);

#endif
