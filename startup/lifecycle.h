// Start-up and shut-down of the engine: X_init reads the command line and
// calls X_open, which makes what the engine lives on; X_close takes it down
// again. Main thread, once each.

#ifndef TS_STARTUP_LIFECYCLE_H
#define TS_STARTUP_LIFECYCLE_H

#include "foundation/foundation.h"
#include "startup/hooks.h"

class TsExecContext;

// (The hooks X_open and X_close run are in startup/hooks.h.)

// Resets the globals, starts the system layer and the name constants, makes
// "$0" from argv[0], reads the options ("-f", "-m", "-n", "-u" and the ones
// that take or check a value) and makes the other arguments "$1", "$2" ...,
// sets "$#", then X_open. [p_env] is null-terminated, each "name=value".
// False on an option error (its message on the standard error stream), after
// the usage text (X_init_answered), or when X_open fails.
bool X_init(int p_argc, char **p_argv, char **p_env);
// After X_init answered false: true when it answered the command line
// itself ("-h" or "--help" with no project to run: the usage text on the
// standard output), and the process ends with status 0, not as a failure.
bool X_init_answered();

// Makes the error lists, the result, URL result and dialog data variables,
// the message box and "each" globals, a "$" global for every environment
// variable whose name begins with an upper-case letter ("$TSNOFILES" not
// starting with 0 also turns file access off), the file types and serial
// settings, the dispatcher and the screen interface, then runs the
// dispatcher's start-up (the project's main stack loaded, "startUp" sent,
// the stack opened). True when all of that succeeded.
bool X_open(int p_argc, char **p_argv, char **p_env);

// One turn of the main loop: with nothing left that could bring an event
// (no pending message or timer, no move, no callback from another thread or
// run-loop action, no socket, no open or iconified stack with a window that
// can receive events) it sends "shutDown" and sets Tsquit; otherwise it
// waits up to Tsmaxwait for an event, then resets the per-event state, frees
// what was deleted, delivers user signals and puts the default stack back.
void X_main_loop_iteration();

// Frees what X_open and X_init made, in a fixed order, and answers the exit
// status: 128 plus the number of a signal that ended the run; else the code
// of quit (Tsretcode); else 1 when the run ended by itself after an uncaught
// script error was reported; else 0.
int X_close();

// Makes the next argument global ("$0", "$1" ...) holding [p_value] and
// keeps a reference to the value in Tsstacknames.
void create_var(TsStringRef p_value);

#endif
