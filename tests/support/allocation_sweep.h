// The allocation-failure sweep the test programs share: a piece of work
// runs once to count its allocations, then once for each of them with that
// allocation failing, and no run may leave a block behind.

#ifndef TS_TESTS_SUPPORT_ALLOCATION_SWEEP_H
#define TS_TESTS_SUPPORT_ALLOCATION_SWEEP_H

#include <gtest/gtest.h>

#include <functional>

#include "foundation/foundation.h"

namespace ts_test
{

// Sweeps the allocations of [p_work], which must succeed with no failure
// injected, before the sweep and after it. With [p_must_notice] every run
// with a failing allocation must answer false. [p_settle], when given, runs
// after each run once failures are off, to clear what a run leaves in
// shared state before the blocks are counted.
inline void SweepAllocationFailures(const char *p_what, bool p_must_notice, const std::function<bool()> &p_work,
                                    const std::function<void()> &p_settle = nullptr)
{
    SCOPED_TRACE(p_what);
    auto t_settle = [&] {
        if (p_settle)
            p_settle();
    };
    int64_t t_live = TsMemoryGetLiveBlockCount();
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    ASSERT_TRUE(p_work());
    t_settle();
    uint64_t t_count = TsMemoryGetAllocationCount();
    ASSERT_GT(t_count, 0u);
    ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live);
    for (uint64_t i = 1; i <= t_count; i++)
    {
        ASSERT_TRUE(TsMemorySetFailingAllocation(i));
        bool t_result = p_work();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        t_settle();
        if (p_must_notice)
        {
            EXPECT_FALSE(t_result) << "allocation " << i << " of " << t_count << " failed unnoticed";
        }
        ASSERT_EQ(TsMemoryGetLiveBlockCount(), t_live) << "allocation " << i << " of " << t_count << " leaked";
    }
    EXPECT_TRUE(p_work());
}

} // namespace ts_test

#endif
