// Engine globals of start-up that the lower layers read and write (the
// engine path, the no-user-interface, quit, abort and alarm flags, the user
// signal counters, the running shell's descriptor), and the hook by which the
// system layer asks the default stack about a shut-down request.

#ifndef TS_STARTUP_H
#define TS_STARTUP_H

#include "foundation/foundation.h"

#include <cstdint>

// Main thread, except that the signal handlers store Tsabortscript and
// Tsalarm (single-byte stores).
extern TsStringRef Tscmd;    // the engine's path; null counts as empty
extern bool Tsnoui;          // no user interface
extern bool Tsquit;          // ends the main loop
extern bool Tsabortscript;   // stops the running script
extern bool Tsalarm;         // set by SIGALRM
extern uint16_t Tssiguser1;  // SIGUSR1 signals not yet delivered as messages
extern uint16_t Tssiguser2;  // SIGUSR2 signals likewise
extern int32_t Tsshellfd;    // descriptor of the running shell command, -1 none

// Sends "shutDownRequest" ([p_request] true) or "shutDown" to the current card
// of the default stack; gives the message's status (1 handled, 8 passed,
// 10 not handled, 0 error). With no default stack the message is not handled.
uint32_t TsStartupSendShutdownMessage(bool p_request);

#endif
