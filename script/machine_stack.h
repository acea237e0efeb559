// The machine stack under parsing and running script: how much of the
// calling thread's stack is in use, and whether there is room for one more
// level of nesting. Scripts are outside input, so every recursive parse,
// evaluation and run asks before it goes deeper, and deep input ends in a
// parse or execution error instead of a stack overflow.

#ifndef TS_SCRIPT_MACHINE_STACK_H
#define TS_SCRIPT_MACHINE_STACK_H

#include <cstdint>

// The lowest frame address at which the calling thread still has room; 0
// until the thread's bounds are read (1 when they cannot be). Kept apart
// from the bounds so that the check every statement and evaluation makes is
// one thread-local load and one compare.
extern __thread uintptr_t Tsscriptstacklimit;

// Reads the thread's bounds, then answers as TsScriptStackHasRoom.
bool TsScriptStackHasRoomFirst();

// True while the calling thread's stack has more than the reserve the
// deepest step between two of these checks may need. The thread's bounds
// are read once per thread (pthread_getattr_np); when they cannot be read
// the answer is always true.
inline bool TsScriptStackHasRoom()
{
    uintptr_t t_limit = Tsscriptstacklimit;
    if (t_limit == 0)
        return TsScriptStackHasRoomFirst();
    // The stack grows down on every target this engine builds for.
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) > t_limit;
}

// The bytes of machine stack in use between [p_base] (a position recorded
// earlier on this thread's stack, such as the main loop's) and the caller;
// with [p_base] 0, between the top of the thread's stack and the caller, or
// 0 when the thread's bounds cannot be read.
uintptr_t TsScriptStackInUseFromTop();
inline uintptr_t TsScriptStackInUse(uintptr_t p_base)
{
    // Inline: every handler run asks, with the main loop's base.
    if (p_base == 0)
        return TsScriptStackInUseFromTop();
    uintptr_t t_here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return t_here > p_base ? t_here - p_base : p_base - t_here;
}

#endif
