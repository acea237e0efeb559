// The hooks of the system floor: what the system layer asks of the floors
// above it (start-up's messages and settings, the socket layer's
// descriptors). Plain pointers, each installed by the owner named with it;
// while one is null its step does what it says below.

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

// Further descriptors TsS_poll waits on: the socket layer's. Set by exec's
// socket table (exec/sockets.cpp) when its first socket opens; null until
// then, when the poll waits on its own descriptors only. [count] gives
// how many entries [gather] may fill at most; [gather] fills them and
// answers how many it filled, and the timeout it allows (0 when it already
// has work; negative for none); [handle] gets them back with their events
// after the wait and answers whether it handled any.
struct pollfd;
struct TsSPollSource
{
    size_t (*count)();
    size_t (*gather)(struct pollfd *p_fds, size_t p_capacity, double &x_delay);
    bool (*handle)(const struct pollfd *p_fds, size_t p_count);
};
extern const TsSPollSource *TsSPollSocketSource;

#endif
