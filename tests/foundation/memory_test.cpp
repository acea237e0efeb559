// Allocation helpers and the three hash functions.

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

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

namespace
{
// Fills [p_block] of [p_size] bytes with a pattern of [p_seed].
void Fill(void *p_block, size_t p_size, unsigned p_seed)
{
    for (size_t i = 0; i < p_size; i++)
        static_cast<unsigned char *>(p_block)[i] = (unsigned char)(p_seed * 31 + i);
}

bool Holds(const void *p_block, size_t p_size, unsigned p_seed)
{
    for (size_t i = 0; i < p_size; i++)
        if (static_cast<const unsigned char *>(p_block)[i] != (unsigned char)(p_seed * 31 + i))
            return false;
    return true;
}
} // namespace

TEST(Memory, BlocksOfEverySizeAreSeparateAlignedAndReused)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    std::vector<std::pair<void *, size_t>> t_blocks;
    for (int t_round = 0; t_round < 3; t_round++)
    {
        for (size_t t_size = 1; t_size <= 300; t_size += 7)
            for (int n = 0; n < 50; n++)
            {
                void *t_block = nullptr;
                ASSERT_TRUE((n & 1) ? TsMemoryNew(t_size, t_block) : TsMemoryAllocate(t_size, t_block));
                EXPECT_EQ(0u, uintptr_t(t_block) % 16);
                if (n & 1)
                    for (size_t i = 0; i < t_size; i++)
                        ASSERT_EQ(0, static_cast<unsigned char *>(t_block)[i]);
                Fill(t_block, t_size, unsigned(t_blocks.size()));
                t_blocks.push_back({t_block, t_size});
            }
        for (size_t i = 0; i < t_blocks.size(); i++)
            ASSERT_TRUE(Holds(t_blocks[i].first, t_blocks[i].second, unsigned(i))) << i;
        // Every other block goes back and is handed out again next round.
        std::vector<std::pair<void *, size_t>> t_kept;
        for (size_t i = 0; i < t_blocks.size(); i++)
            if (i % 2 == 0)
                TsMemoryDeallocate(t_blocks[i].first);
            else
            {
                Fill(t_blocks[i].first, t_blocks[i].second, unsigned(t_kept.size()));
                t_kept.push_back(t_blocks[i]);
            }
        t_blocks = t_kept;
    }
    for (auto &t_block : t_blocks)
        TsMemoryDeallocate(t_block.first);
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

// Enough blocks of each small size to fill several of its 64 KB pages (a
// size's first page and its later ones lie apart): every block keeps its
// bytes, and a reallocation one byte larger, which copies the block by the
// size of its page's class, keeps them all.
TEST(Memory, SmallBlocksOverManyPagesKeepTheirBytesAndSizes)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    for (size_t t_size = 16; t_size <= 512; t_size += 16)
    {
        std::vector<void *> t_blocks;
        size_t t_count = (size_t(5) << 16) / t_size / 2;
        for (size_t i = 0; i < t_count; i++)
        {
            void *t_block = nullptr;
            ASSERT_TRUE(TsMemoryNew(t_size, t_block));
            Fill(t_block, t_size, unsigned(i));
            t_blocks.push_back(t_block);
        }
        for (size_t i = 0; i < t_count; i++)
        {
            ASSERT_TRUE(Holds(t_blocks[i], t_size, unsigned(i))) << t_size << " " << i;
            void *t_moved = nullptr;
            ASSERT_TRUE(TsMemoryReallocate(t_blocks[i], t_size + 1, t_moved));
            ASSERT_TRUE(Holds(t_moved, t_size, unsigned(i))) << t_size << " " << i;
            t_blocks[i] = t_moved;
        }
        for (void *t_block : t_blocks)
            TsMemoryDeallocate(t_block);
    }
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

// TsMemoryNew zero-fills whichever way the block comes: cut fresh from a
// page, taken again from the free list after holding other bytes, or given
// back by another thread and taken up when a page runs out; at sizes on
// both sides of the small-block limit.
TEST(Memory, NewBlocksAreZeroWhetherFreshReusedOrGivenBackByAnotherThread)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    const size_t t_sizes[] = {24, 256, 257, 312, 400, 511, 512, 513};
    for (size_t t_size : t_sizes)
    {
        std::vector<void *> t_used(300, nullptr);
        for (size_t i = 0; i < t_used.size(); i++)
        {
            ASSERT_TRUE(TsMemoryAllocate(t_size, t_used[i]));
            memset(t_used[i], 0xA5, t_size);
        }
        std::vector<void *> t_theirs;
        for (size_t i = 0; i < t_used.size(); i++)
            if (i % 2 == 0)
                TsMemoryDeallocate(t_used[i]);
            else
                t_theirs.push_back(t_used[i]);
        std::thread t_other([&] {
            for (void *t_block : t_theirs)
                TsMemoryDeallocate(t_block);
        });
        t_other.join();
        // More than were given back, so that pages run out and the other
        // thread's blocks come back too.
        std::vector<void *> t_new(1200, nullptr);
        for (size_t i = 0; i < t_new.size(); i++)
        {
            ASSERT_TRUE(TsMemoryNew(t_size, t_new[i]));
            const unsigned char *t_bytes = static_cast<const unsigned char *>(t_new[i]);
            size_t t_nonzero = 0;
            for (size_t j = 0; j < t_size; j++)
                t_nonzero += t_bytes[j] != 0;
            ASSERT_EQ(0u, t_nonzero) << t_size << " #" << i;
            memset(t_new[i], 0x5A, t_size);
        }
        for (void *t_block : t_new)
            TsMemoryDeallocate(t_block);
    }
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

// Tables of sizes on both sides of the huge-page rules (half a huge page,
// whole ones, a last piece filled less or more than half), each reused
// after a block that held other bytes went back.
TEST(Memory, TablesAreZeroFilledAtEverySizeAndGrowAndShrink)
{
    const size_t kMB = size_t(1) << 20;
    const size_t t_sizes[] = {0, 24, 4096, kMB - 8, kMB, 2 * kMB - 24, 2 * kMB, 3 * kMB - 8, 3 * kMB + 8, 5 * kMB + 4};
    int64_t t_live = TsMemoryGetLiveBlockCount();
    for (size_t t_size : t_sizes)
        for (int t_round = 0; t_round < 2; t_round++)
        {
            void *t_table = nullptr;
            ASSERT_TRUE(TsMemoryNewTable(uindex_t(t_size / 4), 4, t_table)) << t_size;
            ASSERT_NE(nullptr, t_table);
            EXPECT_EQ(0u, uintptr_t(t_table) % 16);
            const unsigned char *t_bytes = static_cast<const unsigned char *>(t_table);
            size_t t_nonzero = 0;
            for (size_t i = 0; i < t_size / 4 * 4; i++)
                t_nonzero += t_bytes[i] != 0;
            EXPECT_EQ(0u, t_nonzero) << t_size;
            memset(t_table, 0xA5, t_size / 4 * 4);
            // A table may grow or shrink like any array block.
            void *t_grown;
            ASSERT_TRUE(TsMemoryReallocate(t_table, t_size + kMB, t_grown));
            if (t_size >= 8)
                EXPECT_EQ(0xA5, static_cast<unsigned char *>(t_grown)[t_size / 8 * 4]) << t_size;
            TsMemoryDeleteArray(t_grown);
        }
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
    void *t_impossible = nullptr;
    EXPECT_FALSE(TsMemoryNewTable(UINT32_MAX, SIZE_MAX / 2, t_impossible));
    EXPECT_EQ(nullptr, t_impossible);
#if TS_ALLOCATION_FAILURES
    ASSERT_TRUE(TsMemorySetFailingAllocation(2));
    void *t_first = nullptr, *t_second = nullptr;
    EXPECT_TRUE(TsMemoryNewTable(3 * kMB / 8, 8, t_first));
    EXPECT_FALSE(TsMemoryNewTable(3 * kMB / 8, 8, t_second));
    EXPECT_EQ(uint32_t(kTsErrorCodeOutOfMemory), TsErrorGetPending());
    EXPECT_EQ(2u, TsMemoryGetAllocationCount());
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_EQ(t_live + 1, TsMemoryGetLiveBlockCount());
    TsMemoryDeleteArray(t_first);
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
#endif
}

// Many large tables live at once, freed in an order unlike their making,
// and on another thread than the one that made them. They are only read:
// a table's first write may map a whole huge page.
TEST(Memory, ManyLargeTablesComeAndGoOnAnyThread)
{
    const size_t kMB = size_t(1) << 20;
    int64_t t_live = TsMemoryGetLiveBlockCount();
    std::vector<void *> t_tables(150, nullptr);
    for (size_t i = 0; i < t_tables.size(); i++)
        ASSERT_TRUE(TsMemoryNewTable(uindex_t(kMB + 4096 * (i % 7)), 1, t_tables[i]));
    std::set<void *> t_distinct(t_tables.begin(), t_tables.end());
    EXPECT_EQ(t_tables.size(), t_distinct.size());
    for (size_t i = 0; i < t_tables.size(); i += 2)
    {
        EXPECT_EQ(0, static_cast<volatile unsigned char *>(t_tables[i])[kMB - 1]);
        TsMemoryDeleteArray(t_tables[i]);
        ASSERT_TRUE(TsMemoryNewTable(uindex_t(3 * kMB / 2), 1, t_tables[i]));
    }
    std::vector<void *> t_theirs(20, nullptr);
    bool t_made = true;
    std::thread t_other([&] {
        for (size_t i = 0; i < t_tables.size(); i += 3)
            TsMemoryDeleteArray(t_tables[i]);
        for (auto &t_table : t_theirs)
            t_made = TsMemoryNewTable(uindex_t(kMB), 1, t_table) && t_made;
    });
    t_other.join();
    EXPECT_TRUE(t_made);
    for (size_t i = 0; i < t_tables.size(); i++)
        if (i % 3 != 0)
            TsMemoryDeleteArray(t_tables[i]);
    for (void *t_table : t_theirs)
        TsMemoryDeleteArray(t_table);
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

TEST(Memory, ReallocationKeepsTheTextAcrossEverySize)
{
    const size_t t_sizes[] = {1, 16, 17, 100, 256, 257, 5000, 200, 40, 3, 70000, 8};
    void *t_block = nullptr;
    size_t t_size = 0;
    for (size_t t_new : t_sizes)
    {
        ASSERT_TRUE(TsMemoryReallocate(t_block, t_new, t_block));
        size_t t_kept = t_size < t_new ? t_size : t_new;
        ASSERT_TRUE(Holds(t_block, t_kept, 7)) << t_size << " -> " << t_new;
        Fill(t_block, t_new, 7);
        t_size = t_new;
    }
    TsMemoryDeallocate(t_block);
}

TEST(Memory, BlocksCrossThreadsBothWays)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    // This thread's small blocks, freed and resized by another one.
    std::vector<void *> t_mine(2000);
    for (size_t i = 0; i < t_mine.size(); i++)
    {
        ASSERT_TRUE(TsMemoryAllocate(1 + i % 200, t_mine[i]));
        Fill(t_mine[i], 1 + i % 200, unsigned(i));
    }
    std::vector<void *> t_theirs(2000, nullptr);
    bool t_intact = true;
    std::thread t_other([&] {
        for (size_t i = 0; i < t_mine.size(); i++)
        {
            if (!Holds(t_mine[i], 1 + i % 200, unsigned(i)))
                t_intact = false;
            if (i % 3 == 0)
            {
                void *t_grown;
                if (!TsMemoryReallocate(t_mine[i], 1000, t_grown) || !Holds(t_grown, 1 + i % 200, unsigned(i)))
                    t_intact = false;
                TsMemoryDeallocate(t_grown);
            }
            else
                TsMemoryDeallocate(t_mine[i]);
            // Blocks the other thread makes, for this one to free.
            if (TsMemoryNew(1 + i % 100, t_theirs[i]))
                Fill(t_theirs[i], 1 + i % 100, unsigned(i));
        }
    });
    t_other.join();
    EXPECT_TRUE(t_intact);
    for (size_t i = 0; i < t_theirs.size(); i++)
    {
        ASSERT_NE(nullptr, t_theirs[i]);
        EXPECT_TRUE(Holds(t_theirs[i], 1 + i % 100, unsigned(i)));
        TsMemoryDeallocate(t_theirs[i]);
    }
    // The blocks the other thread gave back are handed out again.
    std::vector<void *> t_again(4000);
    for (size_t i = 0; i < t_again.size(); i++)
    {
        ASSERT_TRUE(TsMemoryAllocate(1 + i % 200, t_again[i]));
        Fill(t_again[i], 1 + i % 200, unsigned(i));
    }
    for (size_t i = 0; i < t_again.size(); i++)
    {
        EXPECT_TRUE(Holds(t_again[i], 1 + i % 200, unsigned(i)));
        TsMemoryDeallocate(t_again[i]);
    }
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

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
