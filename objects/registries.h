// The registries of what scripts open by name: files and processes (the
// system layer's tables) and sockets. Lookups by name, closing a file,
// dropping ended processes, purging dead sockets and raising socket
// time-outs, and closing the sockets of an object that goes.

#ifndef TS_OBJECTS_REGISTRIES_H
#define TS_OBJECTS_REGISTRIES_H

#include "objects/hooks.h"
#include "system/system.h"

class TsObject;
class TsSocket;

// The open sockets, oldest first (the array and the sockets owned). Main
// thread.
extern TsSocket **Tssockets;
extern uint16_t Tsnsockets;


// Seconds: the longest wait of one main-loop turn (60), and the time a
// socket may stay silent before "socketTimeout" (10).
extern double Tsmaxwait;
extern double Tssockettimeout;

// The index of the newest entry of [p_entries] named exactly [p_name]
// (names are interned, so the match is case-sensitive); false when none.
bool IO_findstream(const _Streamnode *p_entries, uint16_t p_count, TsNameRef p_name, uint16_t &r_index);
// The newest open file named exactly [p_name].
bool IO_findfile(TsNameRef p_name, uint16_t &r_index);
// Closes the newest open file named exactly [p_name] (its input handle, or
// its output handle when it has none) and removes its entry; false when
// there is none.
bool IO_closefile(TsNameRef p_name);
// Drops ended processes first, then the newest process named exactly
// [p_name].
bool IO_findprocess(TsNameRef p_name, uint16_t &r_index);

// Lets the system layer reap ended children, then removes every entry whose
// process has ended (pid 0) and whose input handle, if any, is at its end:
// for output a script has read from, once a read has met the end, so that
// the read after the last bytes still finds the process and answers "eof".
// Closes the entry's handles and releases its name. Gives the remaining
// count.
uint16_t IO_cleanprocesses();

// Purges dead sockets and raises time-outs at [p_now]; answers when the
// engine should wake next (at the latest [p_now] + Tsmaxwait).
double IO_cleansockets(double p_now);
// Purges first, then the oldest socket whose name matches [p_name]
// caselessly.
bool IO_findsocket(TsNameRef p_name, uint16_t &r_index);
// Purges first, then closes every socket [p_object] owns.
void IO_freeobject(TsObject *p_object);
// Shut-down: destroys every socket, the last first (each descriptor
// closed, so that its peer sees the end of the stream), and frees the
// table. No message is posted.
void IO_destroysockets();

#endif
