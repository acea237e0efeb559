// The queue of visual effects: the visual effect command (and the show, hide
// and unlock screen forms) appends effects here, and the next change of
// card, unlock of the screen or show or hide with an effect plays the whole
// queue and empties it.

#ifndef TS_OBJECTS_VISUAL_EFFECTS_H
#define TS_OBJECTS_VISUAL_EFFECTS_H

#include "foundation/foundation.h"
#include "rendering/core_image.h"
#include "script/geometry_types.h"
#include "objects/hooks.h"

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

// (A stack plays the queue over part of its window: TsStack::effectrect.)

#endif
