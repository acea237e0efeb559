// The engine globals of the script layer, declared together. They are
// defined in script/globals.cpp, live on the main thread and are reset to
// their defaults by X_clear_globals at start-up.

#ifndef TS_SCRIPT_GLOBALS_H
#define TS_SCRIPT_GLOBALS_H

#include <cstdint>

class TsError;
class TsObject;
class TsVariable;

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

#endif
