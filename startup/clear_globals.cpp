// The defaults of the engine globals, set again by X_clear_globals. Each
// subsystem's globals are listed in its own group.

#include "startup/clear_globals.h"

#include "script/globals.h"
#include "startup/uidc.h"

void X_clear_globals()
{
    // Script layer: the error lists and their lock.
    Tsperror = nullptr;
    Tseerror = nullptr;
    Tserrorlock = 0;
    Tserrorptr = nullptr;

    // Screen interface.
    Tsscreen = nullptr;
}
