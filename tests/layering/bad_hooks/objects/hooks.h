// A hook header whose one slot never says who fills it in.

#ifndef TS_OBJECTS_HOOKS_H
#define TS_OBJECTS_HOOKS_H

class TsObject;

// Redraws [p_object].
extern void (*Tsobjectredrawhook)(TsObject *p_object);

// [SECTION] Set by the screen at start.

// Beeps: a slot that says who sets it, through its section.
typedef void (*TsObjectBeepHook)();
extern TsObjectBeepHook Tsobjectbeephook;

#endif
