// The drand48 generator on the engine's own state, so that the sequence a
// seed gives does not depend on the C library or on other users of drand48.

#include "script/random.h"

#include "system/system.h"

namespace
{
// The drand48 multiplier and addend; the state is kept to 48 bits.
constexpr uint64_t kRandomMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kRandomAddend = 0xB;
constexpr uint64_t kRandomMask = (uint64_t(1) << 48) - 1;
// The low 16 bits srand48 puts under the seed.
constexpr uint64_t kRandomSeedLow = 0x330E;

// The state before any seeding.
uint64_t s_random_state = 0x1234ABCD330EULL;

void RandomSeed(int32_t p_seed)
{
    s_random_state = ((uint64_t(uint32_t(p_seed)) << 16) | kRandomSeedLow) & kRandomMask;
}
} // namespace

void TsU_initrandom()
{
    // Any number constant for the run will do as the fixed part; the
    // address of the state mixes in where the engine was loaded.
    uint32_t t_fixed = uint32_t(reinterpret_cast<uintptr_t>(&s_random_state));
    uint32_t t_seed = uint32_t(int64_t(TsS_time())) + TsS_getpid() + t_fixed;
    Tsrandomseed = int32_t(t_seed);
    RandomSeed(Tsrandomseed);
}

void TsU_srand()
{
    RandomSeed(Tsrandomseed);
}

double TsU_drand()
{
    s_random_state = (kRandomMultiplier * s_random_state + kRandomAddend) & kRandomMask;
    return double(s_random_state) / double(uint64_t(1) << 48);
}

uint32_t TsU_any(uint32_t p_count)
{
    return uint32_t(double(p_count) * TsU_drand());
}
