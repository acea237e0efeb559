// The screen-update protocol: the screen lock count that scripts raise with
// lock screen, the dirty flag, the switch that disables updates, and the
// update-due flag the engine polls after statements and waits.

#ifndef TS_OBJECTS_REDRAW_H
#define TS_OBJECTS_REDRAW_H

#include <cstdint>

class TsStack;

// Main thread. Tslockscreen is reset by X_clear_globals.
extern uint16_t Tslockscreen;
// An update is due: the count is 0, the screen is dirty and updates are
// enabled. Recomputed by every operation below that changes one of those.
extern bool Tsredrawupdatescreenneeded;

// One more lock.
void TsRedrawLockScreen();
// One less lock; a count of 0 stays 0.
void TsRedrawUnlockScreen();
// As TsRedrawUnlockScreen, playing the queued visual effects on the default
// stack over Tscur_effects_rect when the count reaches 0.
void TsRedrawUnlockScreenWithEffects();
// The count becomes 0.
void TsRedrawForceUnlockScreen();
bool TsRedrawIsScreenLocked();
// The count, for a later TsRedrawRestoreLockScreen.
void TsRedrawSaveLockScreen(uint16_t &r_count);
void TsRedrawRestoreLockScreen(uint16_t p_count);

// Every open stack dirties its whole view.
void TsRedrawDirtyScreen();
bool TsRedrawIsScreenDirty();
// [p_stack] has changes to show: the screen becomes dirty.
void TsRedrawScheduleUpdateForStack(TsStack *p_stack);

void TsRedrawDisableScreenUpdates();
void TsRedrawEnableScreenUpdates();
bool TsRedrawIsScreenUpdateEnabled();

// Applies the pending updates of every open stack while an update is due.
void TsRedrawDoUpdateScreen();

// Back to the start-up state: unlocked, clean, updates enabled, no update
// due, no visual effect queued (X_clear_globals).
void TsRedrawResetState();

#endif
