// Saving, resetting and restoring the transient properties, and the
// start-up of the script layer's tables.

#include "script/transient.h"

#include "script/control.h"
#include "script/geometry.h"
#include "script/globals.h"
#include "script/random.h"
#include "script/hooks.h"

// Keeps engine-wide script settings, held in globals and behind the screen and move-lock hooks,
// from leaking out of the script activity that set them. Nested work is bracketed by a save and a
// restore on the same TsSaveprops, which belongs to the caller. Saving leaves the global settings
// in force except the watch cursor, so nested work starts under the outer locks. Resetting uses no
// saved set and writes fixed defaults instead. Each hook is tested for null before it is called,
// so a hook that is not installed is simply passed over.
void TsU_resetprops(bool p_update)
{
    if (p_update)
    {
        // (The script cursor and the cursor of the stack under the mouse are
        // reset here, locked menus updated and a drag ended, once those
        // exist.)
        Tswatchcursor = false;
        if (Tsscripthooks.screen_force_unlock != nullptr)
            Tsscripthooks.screen_force_unlock();
    }
    Tserrorlock = 0;
    Tslockrecent = false;
    Tslockmessages = false;
    Tslockerrors = false;
    if (Tsscripthooks.set_lock_moves != nullptr)
        Tsscripthooks.set_lock_moves(false);
    Tserrorlockptr = nullptr;
    Tsinterrupt = false;
    Tsdragspeed = 0;
    Tsdynamiccard = nullptr;
    Tsdynamicpath = false;
    Tsexitall = false;
}

void TsU_saveprops(TsSaveprops &r_props)
{
    r_props.watchcursor = Tswatchcursor;
    // Cleared only after its value is recorded; the other way round, the restore would always
    // bring back false.
    Tswatchcursor = false;
    if (Tsscripthooks.screen_save_lock != nullptr)
        Tsscripthooks.screen_save_lock(r_props.lockscreen);
    r_props.errorlock = Tserrorlock;
    r_props.errorlockptr = Tserrorlockptr;
    r_props.lockerrors = Tslockerrors;
    r_props.lockmessages = Tslockmessages;
    // Without the hook, moves are recorded as unlocked.
    r_props.lockmoves = Tsscripthooks.get_lock_moves != nullptr && Tsscripthooks.get_lock_moves();
    r_props.lockrecent = Tslockrecent;
    r_props.interrupt = Tsinterrupt;
    r_props.dragspeed = Tsdragspeed;
    r_props.dynamiccard = Tsdynamiccard;
    r_props.errorptr = Tserrorptr;
    r_props.exitall = Tsexitall;
}

void TsU_restoreprops(const TsSaveprops &p_props)
{
    Tswatchcursor = p_props.watchcursor;
    if (Tsscripthooks.screen_restore_lock != nullptr)
        Tsscripthooks.screen_restore_lock(p_props.lockscreen);
    Tserrorlock = p_props.errorlock;
    Tserrorlockptr = p_props.errorlockptr;
    Tslockerrors = p_props.lockerrors;
    Tslockmessages = p_props.lockmessages;
    if (Tsscripthooks.set_lock_moves != nullptr)
        Tsscripthooks.set_lock_moves(p_props.lockmoves);
    Tslockrecent = p_props.lockrecent;
    Tsinterrupt = p_props.interrupt;
    Tsdragspeed = p_props.dragspeed;
    Tsdynamiccard = p_props.dynamiccard;
    Tserrorptr = p_props.errorptr;
    Tsexitall = p_props.exitall;
}

// [SECTION] Start-up

void TsU_init()
{
    TsU_initrandom();
}
