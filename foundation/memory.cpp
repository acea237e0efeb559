// Allocation helpers, the three hash functions, the pending-error register and
// the assertion reports: the lowest layer of the foundation library, which
// every other file uses. Test builds can make a chosen allocation fail.

#include "foundation/foundation-private.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The last error recorded; never cleared.
static uint32_t s_last_error = kTsErrorCodeNone;

bool TsErrorThrow(uint32_t p_code)
{
    s_last_error = p_code;
    return false;
}

uint32_t TsErrorGetPending()
{
    return s_last_error;
}

// [SECTION] Assertions

void TsAssertFail(const char *p_expression, const char *p_file, int p_line)
{
    fprintf(stderr, "%s:%d: internal invariant broken: %s\n", p_file, p_line, p_expression);
    abort();
}

bool TsAssertReportMisuse(const char *p_message, const char *p_file, int p_line)
{
    fprintf(stderr, "%s:%d: misuse: %s\n", p_file, p_line, p_message);
    return false;
}

// [SECTION] Allocation failures on demand
// Test builds (TS_ALLOCATION_FAILURES) count every allocation and can make
// one chosen allocation fail, so that a test can walk a piece of work through
// each of its failure paths. The live-block count lets the same test see
// that nothing was left behind. Main thread only.

#if TS_ALLOCATION_FAILURES
static uint64_t s_allocation_count = 0; // allocations since the switch was last set
static uint64_t s_failing_allocation = 0; // the one to fail, counted from 1; 0 none
#endif
static int64_t s_live_blocks = 0;           // blocks allocated and not yet freed

bool TsMemorySetFailingAllocation(uint64_t p_index)
{
#if TS_ALLOCATION_FAILURES
    s_allocation_count = 0;
    s_failing_allocation = p_index;
    return true;
#else
    return p_index == 0;
#endif
}

uint64_t TsMemoryGetAllocationCount()
{
#if TS_ALLOCATION_FAILURES
    return s_allocation_count;
#else
    return 0;
#endif
}

int64_t TsMemoryGetLiveBlockCount()
{
    return s_live_blocks;
}

// False when this allocation is the one chosen to fail.
static inline bool __TsMemoryMayAllocate()
{
#if TS_ALLOCATION_FAILURES
    return ++s_allocation_count != s_failing_allocation;
#else
    return true;
#endif
}

// A request for 0 bytes is served as 4, so a successful call never yields null.
static inline size_t __TsMemoryEffectiveSize(size_t p_size)
{
    return p_size == 0 ? 4 : p_size;
}

bool TsMemoryAllocate(size_t p_size, void *&r_block)
{
    void *t_block = __TsMemoryMayAllocate() ? malloc(__TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    s_live_blocks++;
    r_block = t_block;
    return true;
}

bool TsMemoryAllocateCopy(const void *p_bytes, size_t p_size, void *&r_block)
{
    void *t_block;
    if (!TsMemoryAllocate(p_size, t_block))
        return false;
    if (p_size != 0)
        memcpy(t_block, p_bytes, p_size);
    r_block = t_block;
    return true;
}

bool TsMemoryReallocate(void *p_block, size_t p_size, void *&r_new_block)
{
    void *t_block = __TsMemoryMayAllocate() ? realloc(p_block, __TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    if (p_block == nullptr)
        s_live_blocks++;
    r_new_block = t_block;
    return true;
}

// Frees [p_block] and counts it out; null is allowed.
static inline void __TsMemoryFree(void *p_block)
{
    if (p_block != nullptr)
        s_live_blocks--;
    free(p_block);
}

void TsMemoryDeallocate(void *p_block)
{
    __TsMemoryFree(p_block);
}

bool TsMemoryNew(size_t p_size, void *&r_block)
{
    void *t_block = __TsMemoryMayAllocate() ? calloc(1, __TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    s_live_blocks++;
    r_block = t_block;
    return true;
}

void TsMemoryDelete(void *p_block)
{
    __TsMemoryFree(p_block);
}

// Checked count * size; false when the product does not fit.
static bool __TsMemoryArraySize(uindex_t p_count, size_t p_element_size, size_t &r_size)
{
    if (p_element_size != 0 && p_count > SIZE_MAX / p_element_size)
        return false;
    r_size = size_t(p_count) * p_element_size;
    return true;
}

bool TsMemoryNewArray(uindex_t p_count, size_t p_element_size, void *&r_block)
{
    size_t t_size;
    if (!__TsMemoryArraySize(p_count, p_element_size, t_size))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    return TsMemoryNew(t_size, r_block);
}

bool TsMemoryNewArray(uindex_t p_count, size_t p_element_size, void *&r_block, uindex_t &r_count)
{
    if (!TsMemoryNewArray(p_count, p_element_size, r_block))
        return false;
    r_count = p_count;
    return true;
}

bool TsMemoryResizeArray(uindex_t p_new_count, size_t p_element_size, void *&x_block, uindex_t &x_count)
{
    size_t t_size;
    if (!__TsMemoryArraySize(p_new_count, p_element_size, t_size))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    void *t_block;
    if (!TsMemoryReallocate(x_block, t_size, t_block))
        return false;
    if (p_new_count > x_count)
        memset(static_cast<char *>(t_block) + size_t(x_count) * p_element_size, 0,
               size_t(p_new_count - x_count) * p_element_size);
    x_block = t_block;
    x_count = p_new_count;
    return true;
}

void TsMemoryDeleteArray(void *p_block)
{
    __TsMemoryFree(p_block);
}

// Fibonacci hashing of the magnitude, so that 7 and -7 hash alike.
uint32_t TsHashInteger(int32_t p_value)
{
    uint32_t t_magnitude = p_value < 0 ? 0u - uint32_t(p_value) : uint32_t(p_value);
    return t_magnitude * 0x9E3779B1u;
}

// Hashes the rounded whole part and the scaled fraction, so that a real with
// a whole value hashes like the integer of that value.
uint32_t TsHashDouble(double p_value)
{
    double t_x = fabs(p_value);
    if (std::isnan(t_x))
        t_x = 0.0;
    double t_r = floor(t_x + 0.5);
    double t_m_real = fmod(t_r, 4294967295.0);
    double t_f_real = (t_x - t_r) * 4294967295.0;
    int64_t t_m = std::isfinite(t_m_real) ? int64_t(t_m_real) : 0;
    int64_t t_f = std::isfinite(t_f_real) ? int64_t(t_f_real) : 0;
    return uint32_t(uint64_t(t_f) + uint64_t(t_m) * 0x9E3779B1u);
}

// The ELF (PJW) hash.
uint32_t TsHashBytes(const void *p_bytes, size_t p_length)
{
    const unsigned char *t_bytes = static_cast<const unsigned char *>(p_bytes);
    uint32_t t_hash = 0;
    for (size_t i = 0; i < p_length; i++)
    {
        t_hash = (t_hash << 4) + t_bytes[i];
        uint32_t t_high = t_hash & 0xF0000000u;
        if (t_high != 0)
            t_hash ^= t_high >> 24;
        t_hash &= ~t_high;
    }
    return t_hash;
}
