// Transient properties: the engine-wide settings that live only as long as
// the script activity that set them (locks on messages, errors, recent
// cards, moves and the screen, the error lock, the watch cursor, the drag
// speed, exit-all and the current error's objects), saved and restored
// around nested deliveries and reset after every main-loop wait.

#ifndef TS_SCRIPT_TRANSIENT_H
#define TS_SCRIPT_TRANSIENT_H

#include <cstdint>

class TsObject;

// One saved set of the transient properties; the caller owns it (normally
// on its stack). It holds no references.
struct TsSaveprops
{
    uint16_t lockscreen;
    uint16_t errorlock;
    bool watchcursor;
    bool lockerrors;
    bool lockmessages;
    bool lockmoves;
    bool lockrecent;
    bool interrupt;
    uint16_t dragspeed;
    TsObject *dynamiccard;
    TsObject *errorptr;
    TsObject *errorlockptr;
    bool exitall;
};

// Resets the transient properties; with [p_update] the visible state too
// (the watch cursor, a forced screen unlock). The error object stays.
void TsU_resetprops(bool p_update);
// Copies them into [r_props] and turns the watch cursor off.
void TsU_saveprops(TsSaveprops &r_props);
// Puts every saved value back.
void TsU_restoreprops(const TsSaveprops &p_props);

// Start-up: builds the quarter-circle table of the geometry helpers and
// seeds the random generator (script/random.h).
void TsU_init();

#endif
