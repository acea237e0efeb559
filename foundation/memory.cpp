// Allocation helpers, the three hash functions, the pending-error register and
// the assertion reports: the lowest layer of the foundation library, which
// every other file uses. Test builds can make a chosen allocation fail.

#include "foundation/foundation-private.h"
#include "foundation/foundation-memory-watch.h"

#include <sys/mman.h>

#include <atomic>
#include <mutex>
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
uint64_t g_ts_allocation_count = 0;
uint64_t g_ts_failing_allocation = 0;
size_t g_ts_largest_allocation = 0;
#endif
int64_t g_ts_live_blocks = 0;

bool TsMemorySetFailingAllocation(uint64_t p_index)
{
#if TS_ALLOCATION_FAILURES
    g_ts_allocation_count = 0;
    g_ts_failing_allocation = p_index;
    return true;
#else
    return p_index == 0;
#endif
}

size_t TsMemoryTakeLargestAllocation()
{
#if TS_ALLOCATION_FAILURES
    size_t t_largest = g_ts_largest_allocation;
    g_ts_largest_allocation = 0;
    return t_largest;
#else
    return 0;
#endif
}

uint64_t TsMemoryGetAllocationCount()
{
#if TS_ALLOCATION_FAILURES
    return g_ts_allocation_count;
#else
    return 0;
#endif
}

int64_t TsMemoryGetLiveBlockCount()
{
    return g_ts_live_blocks;
}

// [SECTION] Small blocks
// Blocks of up to 512 bytes come from 64 KiB pages that each hold blocks of
// one size, cut from one reserved address range, and go back to a free list
// of their size. Most value churn (string records and their characters,
// names, numbers) then costs a few instructions, and releasing a big array's
// many small blocks does not make the general allocator merge its bins. The
// records of a stack's objects (a button's is some 300 bytes) are small
// blocks too: a stack of many controls loads into huge pages, where the
// general allocator's heap would fault in each 4 KB page as it is written.
// Pages, once used, stay with their size for reuse. Only the thread that
// first asks for a small block (the main thread, which starts the library)
// uses them: other threads' blocks come from malloc, and a small block
// another thread frees waits on a list the owning thread takes back. Address
// sanitizer builds use malloc alone, so that they still see every block.

#if TS_SMALL_BLOCKS
constexpr size_t kTsSmallPageSize = size_t(64) << 10;
constexpr size_t kTsSmallRegionSize = size_t(32) << 30; // address space only
// The first 2 MB of the range hold the first page of each size class, in
// 4 KB pages: a small start touches a few 4 KB pages of each class it uses
// (a huge page there would be 2 MB zeroed at the first touch, more than the
// rest of such a start's faults together). A class's later pages follow it,
// where each step is one huge page, aligned to one, so that a program with
// many small blocks (a big array's numbers, a stack's many controls)
// faults once a 2 MB step instead of once a 4 KB page.
constexpr size_t kTsSmallFirstStep = size_t(kTsSmallClassCount) * kTsSmallPageSize;
constexpr size_t kTsSmallHugeStep = size_t(2) << 20;

char *g_ts_small_base = nullptr;
uintptr_t g_ts_small_reserved = 0;
__TsSmallClass g_ts_small_classes[kTsSmallClassCount];
__thread int8_t g_ts_small_role = 0;
static char *s_small_next_first_page = nullptr; // in the first step
static char *s_small_next_page = nullptr;       // past the first step
static char *s_small_committed = nullptr;       // end of the readable, writable part past the first step
static uint8_t s_small_page_class[kTsSmallRegionSize / kTsSmallPageSize];
static std::atomic<void *> s_small_remote{nullptr}; // freed by other threads
static std::atomic<bool> s_small_owner_claimed{false};

static inline bool __TsSmallContains(const void *p_block)
{
    return uintptr_t(p_block) - uintptr_t(g_ts_small_base) < g_ts_small_reserved;
}

static inline uint32_t __TsSmallClassOf(size_t p_size)
{
    return uint32_t((p_size - 1) / kTsSmallGranule);
}

static inline uint32_t __TsSmallClassOfBlock(const void *p_block)
{
    return s_small_page_class[(uintptr_t(p_block) - uintptr_t(g_ts_small_base)) / kTsSmallPageSize];
}

static bool __TsSmallClaim()
{
    bool t_expected = false;
    if (!s_small_owner_claimed.compare_exchange_strong(t_expected, true))
    {
        g_ts_small_role = -1;
        return false;
    }
    g_ts_small_role = 1;
    // Room for the steps to end on huge-page bounds past the range's end.
    void *t_range = mmap(nullptr, kTsSmallRegionSize + 2 * kTsSmallHugeStep, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (t_range == MAP_FAILED)
        return true; // no range: every block comes from malloc
    // The first step ends on a huge-page bound.
    uintptr_t t_bound = (uintptr_t(t_range) + kTsSmallFirstStep + kTsSmallHugeStep - 1) & ~uintptr_t(kTsSmallHugeStep - 1);
    g_ts_small_base = reinterpret_cast<char *>(t_bound - kTsSmallFirstStep);
    s_small_next_first_page = g_ts_small_base;
    s_small_next_page = g_ts_small_base + kTsSmallFirstStep;
    s_small_committed = g_ts_small_base + kTsSmallFirstStep;
    g_ts_small_reserved = kTsSmallRegionSize;
    return true;
}

static inline bool __TsSmallIsOwner()
{
    if (g_ts_small_role != 0)
        return g_ts_small_role > 0;
    return __TsSmallClaim();
}

// Gives the blocks other threads freed back to their free lists.
static bool __TsSmallTakeBackRemote()
{
    void *t_block = s_small_remote.exchange(nullptr, std::memory_order_acquire);
    if (t_block == nullptr)
        return false;
    while (t_block != nullptr)
    {
        void *t_next = *static_cast<void **>(t_block);
        __TsSmallClass &t_class = g_ts_small_classes[__TsSmallClassOfBlock(t_block)];
        *static_cast<void **>(t_block) = t_class.free_list;
        t_class.free_list = t_block;
        t_block = t_next;
    }
    return true;
}

// A new page for [p_class]; false when the range is used up or cannot be
// made writable.
static bool __TsSmallNewPage(uint32_t p_class)
{
    __TsSmallClass &t_class = g_ts_small_classes[p_class];
    if (g_ts_small_reserved == 0)
        return false;
    char *t_page;
    if (t_class.carve == nullptr)
    {
        // The class's first page: the first step has one for each class.
        if (s_small_next_first_page == g_ts_small_base &&
            mprotect(g_ts_small_base, kTsSmallFirstStep, PROT_READ | PROT_WRITE) != 0)
            return false;
        t_page = s_small_next_first_page;
        s_small_next_first_page += kTsSmallPageSize;
    }
    else
    {
        if (s_small_next_page + kTsSmallPageSize > g_ts_small_base + g_ts_small_reserved)
            return false;
        if (s_small_next_page + kTsSmallPageSize > s_small_committed)
        {
            if (mprotect(s_small_committed, kTsSmallHugeStep, PROT_READ | PROT_WRITE) != 0)
                return false;
            madvise(s_small_committed, kTsSmallHugeStep, MADV_HUGEPAGE); // 4 KB pages where refused
            s_small_committed += kTsSmallHugeStep;
        }
        t_page = s_small_next_page;
        s_small_next_page += kTsSmallPageSize;
    }
    s_small_page_class[(t_page - g_ts_small_base) / kTsSmallPageSize] = uint8_t(p_class);
    size_t t_size = (size_t(p_class) + 1) * kTsSmallGranule;
    t_class.carve = t_page;
    t_class.carve_end = t_page + (kTsSmallPageSize / t_size) * t_size;
    return true;
}

// A block of class [p_index] once its free list and its page are used up:
// the blocks other threads gave back, or a new page; null when there is
// none to be had here (the caller then asks malloc).
static __attribute__((noinline)) void *__TsSmallRefill(uint32_t p_index)
{
    __TsSmallClass &t_class = g_ts_small_classes[p_index];
    if (__TsSmallTakeBackRemote() && t_class.free_list != nullptr)
    {
        void *t_block = t_class.free_list;
        t_class.free_list = *static_cast<void **>(t_block);
        return t_block;
    }
    if (!__TsSmallNewPage(p_index))
        return nullptr;
    void *t_block = t_class.carve;
    t_class.carve += (size_t(p_index) + 1) * kTsSmallGranule;
    return t_block;
}

// A small block of [p_size] bytes (1 to 512), or null when there is none to
// be had here (the caller then asks malloc).
static inline void *__TsSmallAllocate(size_t p_size)
{
    uint32_t t_index = __TsSmallClassOf(p_size);
    __TsSmallClass &t_class = g_ts_small_classes[t_index];
    void *t_block = t_class.free_list;
    if (t_block != nullptr)
    {
        t_class.free_list = *static_cast<void **>(t_block);
        return t_block;
    }
    if (t_class.carve == t_class.carve_end)
        return __TsSmallRefill(t_index);
    t_block = t_class.carve;
    t_class.carve += (size_t(t_index) + 1) * kTsSmallGranule;
    return t_block;
}

// Zeroes the small block [p_block] of [p_size] bytes a granule at a time
// (blocks are whole granules), without the start-up cost of a string store.
static inline void __TsSmallZero(void *p_block, size_t p_size)
{
    char *t_at = static_cast<char *>(p_block);
    char *t_end = t_at + ((p_size + kTsSmallGranule - 1) & ~(kTsSmallGranule - 1));
    do
    {
        memset(t_at, 0, kTsSmallGranule);
        t_at += kTsSmallGranule;
    } while (t_at < t_end);
}

static inline void __TsSmallFree(void *p_block)
{
    if (__TsSmallIsOwner())
    {
        __TsSmallClass &t_class = g_ts_small_classes[__TsSmallClassOfBlock(p_block)];
        *static_cast<void **>(p_block) = t_class.free_list;
        t_class.free_list = p_block;
        return;
    }
    void *t_head = s_small_remote.load(std::memory_order_relaxed);
    do
        *static_cast<void **>(p_block) = t_head;
    while (!s_small_remote.compare_exchange_weak(t_head, p_block, std::memory_order_release, std::memory_order_relaxed));
}

static inline size_t __TsSmallBlockSize(const void *p_block)
{
    return (size_t(__TsSmallClassOfBlock(p_block)) + 1) * kTsSmallGranule;
}
#endif

// The three primitives under the allocation functions.
static inline void *__TsMemoryGet(size_t p_size)
{
#if TS_SMALL_BLOCKS
    if (p_size <= kTsSmallLimit && __TsSmallIsOwner())
    {
        void *t_block = __TsSmallAllocate(p_size);
        if (t_block != nullptr)
            return t_block;
    }
#endif
    return malloc(p_size);
}

#if TS_SMALL_BLOCKS
// A zero-filled small block of [p_size] bytes, or null as __TsSmallAllocate.
// A block cut from its page for the first time is zero already: pages come
// once each from the reserved range, which the kernel gives zero-filled, and
// a block given back is handed out again only through the free list. So only
// the free list's blocks (and those of a refill, once a page) are zeroed
// here, and a load of many new records writes each block once, not twice.
static inline void *__TsSmallAllocateZeroed(size_t p_size)
{
    uint32_t t_index = __TsSmallClassOf(p_size);
    __TsSmallClass &t_class = g_ts_small_classes[t_index];
    void *t_block = t_class.free_list;
    if (t_block != nullptr)
    {
        t_class.free_list = *static_cast<void **>(t_block);
        __TsSmallZero(t_block, p_size);
        return t_block;
    }
    if (t_class.carve == t_class.carve_end)
    {
        t_block = __TsSmallRefill(t_index);
        if (t_block != nullptr)
            __TsSmallZero(t_block, p_size);
        return t_block;
    }
    t_block = t_class.carve;
    t_class.carve += (size_t(t_index) + 1) * kTsSmallGranule;
    return t_block;
}
#endif

static inline void *__TsMemoryGetZeroed(size_t p_size)
{
#if TS_SMALL_BLOCKS
    if (p_size <= kTsSmallLimit && __TsSmallIsOwner())
    {
        void *t_block = __TsSmallAllocateZeroed(p_size);
        if (t_block != nullptr)
            return t_block;
    }
#endif
    return calloc(1, p_size);
}


// [SECTION] Tables in huge pages
// A table written all over at once faults in each of its 4 KB pages, which
// costs this system about as much as the writes themselves, and its random
// reads miss the address cache. A table of at least half a huge page is
// therefore a mapping of its own, aligned to huge pages, and the kernel is
// asked to back it with them: every 2 MB piece it fills whole, and its last
// piece too when it fills at least half of it (so at most 1 MB is mapped
// beyond what it uses). Where the kernel gives none, it stays in 4 KB pages.
// Its own mapping comes zeroed and goes back whole when it is freed: were
// it cut from malloc's heap, the huge-page advice would stay on memory the
// heap hands out again. The mappings are listed by address (any thread may
// free one); a freed block is looked up only when it lies on a huge-page
// bound, which malloc's blocks almost never do. Sanitizer builds keep calloc.

#if TS_SMALL_BLOCKS
constexpr size_t kTsHugePageSize = size_t(2) << 20;

struct __TsTableMapping
{
    uintptr_t block;  // 0 empty, 1 removed
    size_t length;    // bytes mapped from the block on
};

static std::mutex s_table_lock;
static std::atomic<size_t> s_table_count{0};     // mappings listed
static __TsTableMapping *s_table_list = nullptr; // open addressing, a power of two long
static size_t s_table_capacity = 0;
static size_t s_table_used = 0;                  // slots not empty (listed or removed)

static inline size_t __TsTableHome(uintptr_t p_block, size_t p_capacity)
{
    return size_t((p_block >> 21) * 0x9E3779B97F4A7C15ull >> 20) & (p_capacity - 1);
}

// Lists [p_block]; false when the list cannot grow. Under the lock.
static bool __TsTableListAdd(uintptr_t p_block, size_t p_length)
{
    if ((s_table_used + 1) * 2 > s_table_capacity)
    {
        size_t t_capacity = s_table_capacity == 0 ? 64 : s_table_capacity;
        if ((s_table_count.load(std::memory_order_relaxed) + 1) * 4 > t_capacity)
            t_capacity *= 2;
        __TsTableMapping *t_list = static_cast<__TsTableMapping *>(calloc(t_capacity, sizeof(__TsTableMapping)));
        if (t_list == nullptr)
            return false;
        for (size_t i = 0; i < s_table_capacity; i++)
        {
            if (s_table_list[i].block <= 1)
                continue;
            size_t t_at = __TsTableHome(s_table_list[i].block, t_capacity);
            while (t_list[t_at].block != 0)
                t_at = (t_at + 1) & (t_capacity - 1);
            t_list[t_at] = s_table_list[i];
        }
        free(s_table_list);
        s_table_list = t_list;
        s_table_capacity = t_capacity;
        s_table_used = s_table_count.load(std::memory_order_relaxed);
    }
    size_t t_at = __TsTableHome(p_block, s_table_capacity);
    while (s_table_list[t_at].block > 1)
        t_at = (t_at + 1) & (s_table_capacity - 1);
    if (s_table_list[t_at].block == 0)
        s_table_used++;
    s_table_list[t_at] = __TsTableMapping{p_block, p_length};
    s_table_count.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// The slot listing [p_block], or null. Under the lock.
static __TsTableMapping *__TsTableListFind(uintptr_t p_block)
{
    if (s_table_capacity == 0)
        return nullptr;
    size_t t_at = __TsTableHome(p_block, s_table_capacity);
    while (s_table_list[t_at].block != 0)
    {
        if (s_table_list[t_at].block == p_block)
            return &s_table_list[t_at];
        t_at = (t_at + 1) & (s_table_capacity - 1);
    }
    return nullptr;
}

// The mapped length of [p_block] when it is a table's own mapping, else 0.
static size_t __TsTableLength(const void *p_block)
{
    if (s_table_count.load(std::memory_order_relaxed) == 0 || p_block == nullptr ||
        (uintptr_t(p_block) & (kTsHugePageSize - 1)) != 0)
        return 0;
    std::lock_guard<std::mutex> t_guard(s_table_lock);
    __TsTableMapping *t_slot = __TsTableListFind(uintptr_t(p_block));
    return t_slot != nullptr ? t_slot->length : 0;
}

// Unmaps [p_block] when it is a table's own mapping; false otherwise.
static bool __TsTableUnmap(void *p_block)
{
    if (s_table_count.load(std::memory_order_relaxed) == 0 || p_block == nullptr ||
        (uintptr_t(p_block) & (kTsHugePageSize - 1)) != 0)
        return false;
    size_t t_length;
    {
        std::lock_guard<std::mutex> t_guard(s_table_lock);
        __TsTableMapping *t_slot = __TsTableListFind(uintptr_t(p_block));
        if (t_slot == nullptr)
            return false;
        t_length = t_slot->length;
        t_slot->block = 1;
        t_slot->length = 0;
        s_table_count.fetch_sub(1, std::memory_order_relaxed);
    }
    munmap(p_block, t_length);
    return true;
}

// A zero-filled table of [p_size] bytes (at least half a huge page) in a
// mapping of its own, or null.
static void *__TsTableMap(size_t p_size)
{
    size_t t_whole = p_size & ~(kTsHugePageSize - 1);
    size_t t_huge = p_size - t_whole >= kTsHugePageSize / 2 ? t_whole + kTsHugePageSize : t_whole;
    size_t t_length = (p_size + 4095) & ~size_t(4095);
    if (t_length < t_huge)
        t_length = t_huge;
    if (t_length > SIZE_MAX - kTsHugePageSize)
        return nullptr;
    void *t_range = mmap(nullptr, t_length + kTsHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (t_range == MAP_FAILED)
        return nullptr;
    uintptr_t t_start = uintptr_t(t_range);
    uintptr_t t_block = (t_start + kTsHugePageSize - 1) & ~uintptr_t(kTsHugePageSize - 1);
    uintptr_t t_end = t_start + t_length + kTsHugePageSize;
    if (t_block > t_start)
        munmap(t_range, t_block - t_start);
    if (t_end > t_block + t_length)
        munmap(reinterpret_cast<void *>(t_block + t_length), t_end - (t_block + t_length));
    {
        std::lock_guard<std::mutex> t_guard(s_table_lock);
        if (!__TsTableListAdd(t_block, t_length))
        {
            munmap(reinterpret_cast<void *>(t_block), t_length);
            return nullptr;
        }
    }
    if (t_huge != 0)
        madvise(reinterpret_cast<void *>(t_block), t_huge, MADV_HUGEPAGE); // 4 KB pages where refused
    return reinterpret_cast<void *>(t_block);
}

static void *__TsMemoryGetTable(size_t p_size)
{
    if (p_size < kTsHugePageSize / 2)
        return __TsMemoryGetZeroed(p_size);
    return __TsTableMap(p_size);
}
#else
static void *__TsMemoryGetTable(size_t p_size)
{
    return __TsMemoryGetZeroed(p_size);
}
#endif

static inline void __TsMemoryPut(void *p_block)
{
#if TS_SMALL_BLOCKS
    if (__TsSmallContains(p_block))
    {
        __TsSmallFree(p_block);
        return;
    }
    if (__TsTableUnmap(p_block))
        return;
#endif
    free(p_block);
}

// As realloc: null, with [p_block] unchanged, when there is no room.
static void *__TsMemoryResize(void *p_block, size_t p_size)
{
#if TS_SMALL_BLOCKS
    if (p_block == nullptr)
        return __TsMemoryGet(p_size);
    if (__TsSmallContains(p_block))
    {
        size_t t_old_size = __TsSmallBlockSize(p_block);
        if (p_size <= t_old_size && p_size > t_old_size - kTsSmallGranule && __TsSmallIsOwner())
            return p_block;
        void *t_block = __TsMemoryGet(p_size);
        if (t_block == nullptr)
            return nullptr;
        memcpy(t_block, p_block, p_size < t_old_size ? p_size : t_old_size);
        __TsSmallFree(p_block);
        return t_block;
    }
    // A table's own mapping: its bytes move to a block of the new size.
    size_t t_table_length = __TsTableLength(p_block);
    if (t_table_length != 0)
    {
        void *t_block = __TsMemoryGet(p_size);
        if (t_block == nullptr)
            return nullptr;
        memcpy(t_block, p_block, p_size < t_table_length ? p_size : t_table_length);
        __TsTableUnmap(p_block);
        return t_block;
    }
#endif
    return realloc(p_block, p_size);
}

// False when this allocation, of [p_size] bytes, is the one chosen to fail.
static inline bool __TsMemoryMayAllocate(size_t p_size)
{
#if TS_ALLOCATION_FAILURES
    if (p_size > g_ts_largest_allocation)
        g_ts_largest_allocation = p_size;
    return ++g_ts_allocation_count != g_ts_failing_allocation;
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
    void *t_block = __TsMemoryMayAllocate(p_size) ? __TsMemoryGet(__TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    g_ts_live_blocks++;
    r_block = t_block;
    return true;
}

void *__TsMemoryGetCounted(size_t p_size)
{
    void *t_block = __TsMemoryGet(p_size);
    if (t_block == nullptr)
    {
        TsErrorThrow(kTsErrorCodeOutOfMemory);
        return nullptr;
    }
    g_ts_live_blocks++;
    return t_block;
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
    void *t_block = __TsMemoryMayAllocate(p_size) ? __TsMemoryResize(p_block, __TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    if (p_block == nullptr)
        g_ts_live_blocks++;
    r_new_block = t_block;
    return true;
}

// Frees [p_block] and counts it out; null is allowed.
static inline void __TsMemoryFree(void *p_block)
{
    if (p_block != nullptr)
        g_ts_live_blocks--;
    __TsMemoryPut(p_block);
}

void TsMemoryDeallocate(void *p_block)
{
    __TsMemoryFree(p_block);
}

bool TsMemoryNew(size_t p_size, void *&r_block)
{
    void *t_block = __TsMemoryMayAllocate(p_size) ? __TsMemoryGetZeroed(__TsMemoryEffectiveSize(p_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    g_ts_live_blocks++;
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

bool TsMemoryNewTable(uindex_t p_count, size_t p_element_size, void *&r_block)
{
    size_t t_size;
    if (!__TsMemoryArraySize(p_count, p_element_size, t_size))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    void *t_block = __TsMemoryMayAllocate(t_size) ? __TsMemoryGetTable(__TsMemoryEffectiveSize(t_size)) : nullptr;
    if (t_block == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    g_ts_live_blocks++;
    r_block = t_block;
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
