// A watch on the foundation's allocations for tests: the largest block asked
// for, so that a test can hold a reader of outside bytes to a memory
// ceiling. Kept apart from foundation.h, which every file includes.

#ifndef TS_FOUNDATION_MEMORY_WATCH_H
#define TS_FOUNDATION_MEMORY_WATCH_H

#include <cstddef>

// The largest block in bytes asked for through the memory functions since
// the last call (0 in a build without TS_ALLOCATION_FAILURES), failed
// requests included; starts the watch again.
size_t TsMemoryTakeLargestAllocation();

#endif
