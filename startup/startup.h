// The hook by which the system layer asks the default stack about a
// shut-down request. The engine flags the lower layers read (the engine path,
// the no-user-interface, quit, abort and alarm flags, the user signal
// counters, the running shell's descriptor) are the system layer's.

#ifndef TS_STARTUP_H
#define TS_STARTUP_H

#include "foundation/foundation.h"
#include "system/system.h"

#include <cstdint>

// Sends "shutDownRequest" ([p_request] true) or "shutDown" to the current card
// of the default stack; gives the message's status (1 handled, 8 passed,
// 10 not handled, 0 error). With no default stack the message is not handled.
// X_init installs it as the system layer's Tsshutdownmessagehook.
uint32_t TsStartupSendShutdownMessage(bool p_request);

#endif
