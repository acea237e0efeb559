// Allocation helpers and the three hash functions.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Memory, ZeroSizedRequestsGiveZeroFilledBlocks)
{
    void *t_block = nullptr;
    ASSERT_TRUE(TsMemoryNew(0, t_block));
    ASSERT_NE(t_block, nullptr);
    EXPECT_EQ(0, memcmp(t_block, "\0\0\0\0", 4));
    TsMemoryDelete(t_block);
}

TEST(Memory, ResizeArrayKeepsPrefixAndZeroFillsGrowth)
{
    uint32_t *t_array;
    uindex_t t_count;
    ASSERT_TRUE(TsMemoryNewArray(3, t_array, t_count));
    EXPECT_EQ(3u, t_count);
    for (uint32_t i = 0; i < 3; i++)
        t_array[i] = 0xA0A0A0A0u + i;
    ASSERT_TRUE(TsMemoryResizeArray(5, t_array, t_count));
    EXPECT_EQ(5u, t_count);
    EXPECT_EQ(0xA0A0A0A2u, t_array[2]);
    EXPECT_EQ(0u, t_array[3]);
    EXPECT_EQ(0u, t_array[4]);
    ASSERT_TRUE(TsMemoryResizeArray(2, t_array, t_count));
    EXPECT_EQ(2u, t_count);
    EXPECT_EQ(0xA0A0A0A1u, t_array[1]);
    TsMemoryDeleteArray(t_array);
}

TEST(Memory, ImpossibleArraySizeFailsWithOutOfMemory)
{
    void *t_block = nullptr;
    EXPECT_FALSE(TsMemoryNewArray(UINT32_MAX, SIZE_MAX / 2, t_block));
    EXPECT_EQ(nullptr, t_block);
    EXPECT_EQ(uint32_t(kTsErrorCodeOutOfMemory), TsErrorGetPending());
}

#if TS_ALLOCATION_FAILURES
TEST(Memory, TheChosenAllocationFailsOnceAndLeavesItsBlockAlone)
{
    void *t_first = nullptr;
    ASSERT_TRUE(TsMemoryAllocate(8, t_first));
    int64_t t_live = TsMemoryGetLiveBlockCount();

    ASSERT_TRUE(TsMemorySetFailingAllocation(2));
    void *t_block = nullptr;
    EXPECT_TRUE(TsMemoryNew(4, t_block));           // the first counted
    void *t_grown = nullptr;
    EXPECT_FALSE(TsMemoryReallocate(t_first, 64, t_grown)); // the second fails
    EXPECT_EQ(TsErrorGetPending(), kTsErrorCodeOutOfMemory);
    void *t_after = nullptr;
    EXPECT_TRUE(TsMemoryAllocate(4, t_after));      // and only that one
    EXPECT_EQ(TsMemoryGetAllocationCount(), 3u);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));

    EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live + 2);
    TsMemoryDelete(t_block);
    TsMemoryDeallocate(t_after);
    TsMemoryDeallocate(t_first); // still the original block
    EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live - 1);
}
#endif

TEST(Assertions, MisuseIsReportedAndAnswersFalse)
{
    testing::internal::CaptureStderr();
    bool t_ok = TS_ASSERT_MISUSE(1 + 1 == 3, "arithmetic misused");
    std::string t_report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(t_ok);
    EXPECT_NE(t_report.find("misuse: arithmetic misused"), std::string::npos) << t_report;

    testing::internal::CaptureStderr();
    EXPECT_TRUE(TS_ASSERT_MISUSE(true, "never shown"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Assertions, InvariantsAreCheckedOnlyWhereTheBuildAsks)
{
    int t_evaluations = 0;
#if TS_CHECK_INVARIANTS
    TS_ASSERT(++t_evaluations == 1);
    EXPECT_EQ(t_evaluations, 1);
    EXPECT_DEATH(TS_ASSERT(t_evaluations == 0), "internal invariant broken: t_evaluations == 0");
#else
    TS_ASSERT(++t_evaluations == 1);
    EXPECT_EQ(t_evaluations, 0); // compiled out: not even evaluated
#endif
}

TEST(Hash, KnownValues)
{
    EXPECT_EQ(TsHashInteger(7), TsHashInteger(-7));
    EXPECT_EQ(7u * 0x9E3779B1u, TsHashInteger(7));
    EXPECT_EQ(TsHashDouble(2.5), TsHashDouble(-2.5));
    EXPECT_EQ(0u, TsHashDouble(0.0));
    // A real with a whole value hashes like that integer.
    EXPECT_EQ(TsHashInteger(3), TsHashDouble(3.0));
    EXPECT_EQ(26499u, TsHashBytes("abc", 3));
    EXPECT_EQ(0u, TsHashBytes("", 0));
}
