// The queue of visual effects: the visual effect command (and the show, hide
// and unlock screen forms) appends effects here, and the next change of
// card, unlock of the screen or show or hide with an effect plays the whole
// queue and empties it.

#ifndef TS_OBJECTS_VISUAL_EFFECTS_H
#define TS_OBJECTS_VISUAL_EFFECTS_H

#include "foundation/foundation.h"
#include "rendering/core_image.h"
#include "script/geometry_types.h"

// (TsEffectArgument, one named argument of an effect, is the named
// transitions' own: rendering/core_image.h.)

// One queued effect; the codes are the visual keyword table's.
struct TsEffectList
{
    TsEffectList *next;
    TsStringRef name;              // owned: the effect as written
    TsStringRef sound;             // owned; null when none
    TsEffectArgument *arguments;   // owned, in the order they were given
    uint16_t type;                 // the effect word's code, 0 for a name no keyword has
    uint16_t direction;            // 0 none, 3 to 13
    uint16_t speed;                // 30 very slow to 34 very fast; 32 normal
    uint16_t image;                // the destination: 37 black to 41 white; 38 card
};

// The queue, oldest first; main thread. Emptied by X_clear_globals.
extern TsEffectList *Tscur_effects;
// Where the next unlock of the screen plays the queue.
extern TsRectangle Tscur_effects_rect;

// Frees [p_effect] with its strings and arguments (not the ones after it).
void TsEffectListFree(TsEffectList *p_effect);
// Frees every effect of [x_list]; [x_list] becomes null.
void TsEffectListFreeAll(TsEffectList *&x_list);
// Appends [p_effect] (taken over) at the end of the queue.
void TsEffectListAppend(TsEffectList *p_effect);
// The number of queued effects.
uindex_t TsEffectListCount();

// [SECTION] What playing asks of the window: set by the stack windows and
// the card drawing as they are made (the effect rate by the screen
// interface). While view_geometry is null no stack has a window and playing
// only empties the queue. The waits between frames go through Tsscripthooks.wait.

class TsStack;

// A stack window's view: its size, the transform from card coordinates to
// view coordinates and the backing store's pixels per view point.
struct TsStackEffectView
{
    uint32_t width, height;
    TsGAffineTransform transform;
    float scale;
};

struct TsStackEffectHooks
{
    // The view of [p_stack]'s window; false when it has no window or the
    // window is not visible.
    bool (*view_geometry)(TsStack *p_stack, TsStackEffectView &r_view);
    // Hands over the picture snapshotwindow kept (null when none); the
    // stack keeps no snapshot afterwards.
    TsGImageRef (*snapshot_take)(TsStack *p_stack);
    // Keeps [p_image] (a new reference is taken; null for none) as the
    // stack's snapshot until its next update.
    void (*snapshot_keep)(TsStack *p_stack, TsGImageRef p_image);
    // Draws the current card into [p_context], whose transform maps card
    // coordinates to its pixels, over [p_area] (card coordinates).
    void (*card_draw)(TsStack *p_stack, TsGContextRef p_context, const TsGRectangle &p_area);
    // Updates the window at once over [p_region] (view coordinates):
    // [p_render] draws into the window surface (backing-store pixels).
    // False when the window could not be drawn.
    bool (*window_update)(TsStack *p_stack, const TsGIntegerRectangle &p_region,
                          bool (*p_render)(TsGContextRef p_surface, void *p_state), void *p_state);
    // The blend level (0 to 100) the stack asks for and the one its window
    // shows; while null they are taken as equal.
    void (*blend_levels)(TsStack *p_stack, uint8_t &r_level, uint8_t &r_applied);
    // Sets the window's opacity (0 to 255) and notes [p_level] as applied.
    void (*window_setopacity)(TsStack *p_stack, uint8_t p_opacity, uint8_t p_level);
    // The effect rate (the effectRate property, milliseconds): installed by
    // the screen interface (startup/uidc.cpp) at program start; 2000 while null.
    uint16_t (*effectrate)();
    // The picture of the image object that [p_text] names in [p_stack]
    // (the default stack; "id " and a number, or a name), for the named
    // transitions' image arguments; see TsCoreImageResolvers.
    bool (*findimage)(TsStack *p_stack, TsStringRef p_text, TsGImageRef &r_image);
};
extern TsStackEffectHooks Tsstackeffecthooks;

// (A stack plays the queue over part of its window: TsStack::effectrect.)

#endif
