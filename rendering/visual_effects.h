// The pictures and the timing of the built-in visual effects: each frame of
// an effect is composited from the picture of the old card and of the new one
// at a time t of its duration d, and the animation loop decides which t
// values are drawn against a clock. The stacks (objects/visual_effects.cpp)
// play their queued effects through these; nothing here knows a window.

#ifndef TS_RENDERING_VISUAL_EFFECTS_H
#define TS_RENDERING_VISUAL_EFFECTS_H

#include "graphics/graphics.h"
#include "script/keyword_codes.h"

// The effect codes a playing effect can take beside the visual keyword
// table's (TsVisualWord): the engine's named transitions (core_image.h) and
// the other platform transitions, which this platform has none of.
enum TsVisualEffectType : uint16_t
{
    kTsVisualEffectTypeOtherTransition = 44,
    kTsVisualEffectTypeNamedTransition = 46,
};

// What one frame is drawn from.
struct TsVisualEffectState
{
    TsGImageRef from;          // the picture before the change (borrowed)
    TsGImageRef to;            // the picture after it; null for plain (borrowed)
    uint16_t type;             // a TsVisualWord effect code, or a TsVisualEffectType
    uint16_t direction;        // a TsVisualWord direction code, 0 for none
    TsGIntegerRectangle area;  // where the effect plays, in the surface's pixels
    uint32_t time;             // milliseconds from the start, 0 to duration
    uint32_t duration;         // milliseconds, at least 1
};

// The duration in milliseconds of an effect of [p_type] at [p_speed] (a
// TsVisualWord speed code) with the effect rate [p_rate]: rate / (speed − 29)
// by integer division, at least 1, doubled for dissolve. A speed outside very
// slow to very fast plays as normal.
uint32_t TsVisualEffectGetDuration(uint16_t p_rate, uint16_t p_type, uint16_t p_speed);

// Draws the first picture of an effect: the whole from image into the area
// of [p_surface]. False when the context is not valid afterwards.
bool TsVisualEffectRenderInitial(TsGContextRef p_surface, const TsVisualEffectState &p_state);

// Draws the frame of [p_state] at its time into the area of [p_surface]
// (nothing outside the area changes). False for an effect that has no
// built-in picture (plain, door, blinds, curl, flip, named ones), when either
// image is missing or when the context fails.
bool TsVisualEffectRenderStep(TsGContextRef p_surface, const TsVisualEffectState &p_state);

// The clock an animation runs by: the real one in the engine, a driven one
// in tests.
struct TsVisualEffectClock
{
    // Seconds on a steady scale.
    double (*now)(void *p_self);
    // Waits until [p_time] (seconds on the same scale) without dispatching
    // messages; true when the wait was aborted (the abort key, a quit).
    bool (*waituntil)(void *p_self, double p_time);
    void *self;
};

// Called once for every frame drawn, with its time in milliseconds.
typedef void (*TsVisualEffectFrameCallback)(void *p_context, uint32_t p_time);

// Runs the frames of an effect of [p_duration] milliseconds: the frame at 0
// first, then each frame at the milliseconds elapsed since the first one
// (always a later one than the last drawn), and last the frame at the
// duration, which is always drawn. An aborted wait sets [x_abort] and jumps
// to the last frame; with [x_abort] already set only the first and the last
// frames are drawn.
void TsVisualEffectAnimate(uint32_t p_duration, const TsVisualEffectClock &p_clock, TsVisualEffectFrameCallback p_frame,
                           void *p_context, bool &x_abort);

#endif
