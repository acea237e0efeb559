// The states of running script that every statement loop and every call
// must notice, kept side by side in one record so that the usual answer,
// none of them, takes one read: tracing, an exit to top, breakpoints and
// watched variables. Each keeps its own name (a reference to its field), so
// that whoever sets one writes it as before.

#ifndef TS_SCRIPT_RUN_FLAGS_H
#define TS_SCRIPT_RUN_FLAGS_H

#include <cstdint>
#include <cstring>

struct TsRunFlags
{
    bool trace;             // Tstrace
    bool exitall;           // Tsexitall
    uint16_t nbreakpoints;  // Tsnbreakpoints
    uint16_t nwatchedvars;  // Tsnwatchedvars
    uint16_t spare;         // always 0
};
static_assert(sizeof(TsRunFlags) == 8, "the run flags are read as one word");

// Main thread only.
extern TsRunFlags Tsrunflags;

// Set by an exit to top; every statement loop stops when it sees it. Cleared
// when a script function call starts and by the main loop.
inline constexpr bool &Tsexitall = Tsrunflags.exitall;
// Debugger state: tracing on, and the number of breakpoints
// (script/debugger.h).
inline constexpr bool &Tstrace = Tsrunflags.trace;
inline constexpr uint16_t &Tsnbreakpoints = Tsrunflags.nbreakpoints;
// The number of watched variables (script/debugger.h).
inline constexpr uint16_t &Tsnwatchedvars = Tsrunflags.nwatchedvars;

// The record as one word: byte 0 tracing, byte 1 the exit to top, bytes 2
// and 3 the breakpoints, bytes 4 and 5 the watched variables.
inline uint64_t TsRunFlagsWord()
{
    uint64_t t_word;
    std::memcpy(&t_word, &Tsrunflags, sizeof t_word);
    return t_word;
}
constexpr uint64_t kTsRunFlagsDebuggerMask = 0x00000000FFFF00FFull;
constexpr uint64_t kTsRunFlagsDebuggerOrWatchMask = 0x0000FFFFFFFF00FFull;
// The debugger or an exit to top: what a statement list looks at between
// two statements, in one test.
constexpr uint64_t kTsRunFlagsDebuggerOrExitMask = 0x00000000FFFFFFFFull;

#endif
