// The hooks of the system floor: what the system layer asks of start-up,
// which lies above it. Plain function pointers that start-up installs
// (X_init, startup/lifecycle.cpp); while one is null its step does what it
// says below.

#ifndef TS_SYSTEM_HOOKS_H
#define TS_SYSTEM_HOOKS_H

#include "foundation/foundation.h"

// Sends "shutDownRequest" ([p_request] true) or "shutDown" to the current
// card of the default stack and gives the message's status (1 handled, 8
// passed, 10 not handled, 0 error). Start-up installs it; while it is null a
// shut-down message counts as not handled.
typedef uint32_t (*TsSystemShutdownMessageHook)(bool p_request);
extern TsSystemShutdownMessageHook Tsshutdownmessagehook;

// Stops every running handler, as "exit to top" does, when the signal
// [p_signal] (SIGTERM, SIGINT) ends the run; after SIGINT no script message
// is sent any more. Start-up installs it; while it is null only the main
// loop and the waits stop.
typedef void (*TsSystemRunEndHook)(int p_signal);
extern TsSystemRunEndHook Tsrunendhook;

// The serial port settings (space-separated "name=value" items) applied
// when a port is opened; start-up installs it. Null means the defaults.
typedef TsStringRef (*TsSystemSerialSettingsHook)();
extern TsSystemSerialSettingsHook Tsserialsettingshook;

#endif
