// The engine globals of the script layer, declared together. They are
// defined in script/globals.cpp, live on the main thread and are reset to
// their defaults by X_clear_globals at start-up.

#ifndef TS_SCRIPT_GLOBALS_H
#define TS_SCRIPT_GLOBALS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
#include "script/hooks.h"

#include <cstdint>

class TsError;
class TsObject;
class TsVariable;

// The serial of what calls reach: bumped by every change that can alter the
// handler a call made by a script reaches first. A handler list made or
// changed bumps it, and the object model bumps it whenever an object's
// script, parsed list, behaviour, owner or open count changes, an object
// goes, and the front scripts change. A call site that remembers the
// handler it chose (control.cpp) keeps the choice while the serial stays.
// Starts at 1: 0 is no serial. 64 bits never run out.
extern uint64_t Tsmessagepathserial;
inline void TsMessagePathChanged()
{
    Tsmessagepathserial++;
}

// The two error lists: parse errors and execution errors. Created at
// start-up (TsErrorListsCreate), freed at shut-down; none before.
extern TsError *Tsperror;
extern TsError *Tseerror;
// While above 0 no entry is added to either list. Raised and lowered in pairs
// around parse attempts that may fail; set back to 0 after every main-loop
// turn.
extern uint16_t Tserrorlock;
// The object where the current execution error arose; borrowed, cleared with
// Tseerror.
extern TsObject *Tserrorptr;

// The global variables, newest first (owned by the engine), the message box
// variable ("msg"), the variable of "each" and the result. Made at start-up.
extern TsVariable *Tsglobals;
extern TsVariable *Tsmb;
extern TsVariable *Tseach;
extern TsVariable *Tsresult;

// The seed last given to the random generator (the script's randomSeed
// property, script/random.h); 0 until start-up seeds the generator.
extern int32_t Tsrandomseed;

// [SECTION] The abort key's rhythm
// (The screen's services, the abort key among them, are in script/hooks.h.)

// Loop passes run between two looks at the abort key: a look is a call into
// the screen, a pass can take a few nanoseconds, and a key held down is
// seen within a few hundred passes. The fuzz targets, whose screen counts
// its looks, look on every pass. Kept across X_clear_globals.
constexpr uint32_t kTsAbortKeyPeriodDefault = 256;
extern uint32_t Tsabortkeyperiod;

// [SECTION] Limits and locks the script engine and the object model read
// Set from scripts through the engine's properties; defaults from
// X_clear_globals.

extern bool Tspreservevariables;     // script locals keep their values between runs
extern uint32_t Tsrecursionlimit;    // bytes of machine stack a dispatch may use
extern bool Tscheckstack;            // whether Tsrecursionlimit is checked
// The machine-stack position recorded by X_init, the base of the recursion
// limit; 0 before.
extern uintptr_t Tsstackbottom;
extern bool Tslockerrors;            // no error dialog while set
extern bool Tslockmessages;          // no script message is sent while set
// The card for which dynamic paths are resolved (borrowed), and whether a
// message is being delivered along a dynamic path. Transient (reset after
// every main-loop turn).
extern TsObject *Tsdynamiccard;
extern bool Tsdynamicpath;
// The watch (busy) cursor is requested; the "interrupt" function's answer.
extern bool Tswatchcursor;
extern bool Tsinterrupt;
// The other transient properties (script/transient.h): the lockRecent
// property, the object that locked the error dialogs (borrowed) and the
// dragSpeed property.
extern bool Tslockrecent;
extern TsObject *Tserrorlockptr;
extern uint16_t Tsdragspeed;
// The grid the geometry helpers snap to (the grid and gridSize properties;
// the size is never below 1).
extern bool Tsgrid;
extern uint16_t Tsgridsize;

#endif
