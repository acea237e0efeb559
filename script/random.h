// The engine's random-number generator: one 48-bit linear congruential
// generator with the drand48 arithmetic, seeded from Tsrandomseed. The
// random function and the "any" chunk draw from it, so setting the
// randomSeed property makes both repeat their sequence.

#ifndef TS_SCRIPT_RANDOM_H
#define TS_SCRIPT_RANDOM_H

#include <cstdint>

#include "script/globals.h"

// Start-up seeding: Tsrandomseed becomes the time in seconds plus the
// process id plus a number fixed for the run (32-bit wrapping arithmetic),
// and the generator is seeded with it.
void TsU_initrandom();
// Reseeds the generator from Tsrandomseed: the state's high 32 bits become
// the seed and its low 16 bits 0x330E, as srand48 does.
void TsU_srand();
// The next double of the generator, in [0, 1).
double TsU_drand();
// An integer in [0, [p_count]) for [p_count] of at least 1: [p_count] times
// a draw, truncated.
uint32_t TsU_any(uint32_t p_count);

#endif
