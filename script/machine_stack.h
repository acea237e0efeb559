// The machine stack under parsing and running script: how much of the
// calling thread's stack is in use, and whether there is room for one more
// level of nesting. Scripts are outside input, so every recursive parse,
// evaluation and run asks before it goes deeper, and deep input ends in a
// parse or execution error instead of a stack overflow.

#ifndef TS_SCRIPT_MACHINE_STACK_H
#define TS_SCRIPT_MACHINE_STACK_H

#include <cstdint>

// True while the calling thread's stack has more than the reserve the
// deepest step between two of these checks may need. The thread's bounds
// are read once per thread (pthread_getattr_np); when they cannot be read
// the answer is always true.
bool TsScriptStackHasRoom();

// The bytes of machine stack in use between [p_base] (a position recorded
// earlier on this thread's stack, such as the main loop's) and the caller;
// with [p_base] 0, between the top of the thread's stack and the caller, or
// 0 when the thread's bounds cannot be read.
uintptr_t TsScriptStackInUse(uintptr_t p_base);

#endif
