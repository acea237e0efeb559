// Housekeeping of the open-process registry: entries of child processes
// that have ended leave the table once their output has been read.

#ifndef TS_OBJECTS_REGISTRIES_H
#define TS_OBJECTS_REGISTRIES_H

#include "system/system.h"

class TsSocket;

// The open sockets, oldest first (the array owned, the sockets owned). Main
// thread.
extern TsSocket **Tssockets;
extern uint16_t Tsnsockets;

// Lets the system layer reap ended children, then removes every entry whose
// process has ended (pid 0) and whose input handle, if any, is at its end,
// closing its handles and releasing its name. Gives the remaining count.
uint16_t IO_cleanprocesses();

#endif
