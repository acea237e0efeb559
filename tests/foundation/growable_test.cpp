// The fallible growable array: contents through growth, inserts and
// removals checked against std::vector; every operation that cannot grow
// (an allocation failing at each point, a size past the limit or past what
// a size_t can count) answers false and leaves the array exactly as it was.

#include "foundation/foundation-growable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

template <typename T> std::vector<T> Contents(const TsGrowableArray<T> &p_array)
{
    return std::vector<T>(p_array.begin(), p_array.end());
}

TEST(GrowableArray, GrowsThroughPushesAppendsAndInsertsLikeAVector)
{
    TsGrowableArray<uint32_t> t_array;
    std::vector<uint32_t> t_model;
    for (uint32_t i = 0; i < 5000; i++)
    {
        switch (i % 4)
        {
        case 0:
            ASSERT_TRUE(t_array.Push(i));
            t_model.push_back(i);
            break;
        case 1:
        {
            uint32_t t_run[3] = {i, i + 1, i + 2};
            ASSERT_TRUE(t_array.Append(t_run, 3));
            t_model.insert(t_model.end(), t_run, t_run + 3);
            break;
        }
        case 2:
            ASSERT_TRUE(t_array.Insert(i % (t_model.size() + 1), i));
            t_model.insert(t_model.begin() + long(i % (t_model.size() + 1)), i);
            break;
        default:
            t_array.Remove(i % t_model.size());
            t_model.erase(t_model.begin() + long(i % t_model.size()));
            break;
        }
    }
    EXPECT_EQ(Contents(t_array), t_model);
    EXPECT_GE(t_array.Capacity(), t_array.Count());
    // Geometric growth: the capacity is within twice what is held.
    EXPECT_LE(t_array.Capacity(), 2 * t_array.Count());
}

TEST(GrowableArray, PushingAnElementOfItsOwnBlockKeepsItsValue)
{
    TsGrowableArray<uint64_t> t_array;
    ASSERT_TRUE(t_array.Push(7));
    while (t_array.Count() < t_array.Capacity())
        ASSERT_TRUE(t_array.Push(t_array.Count()));
    // The block moves while the element is read from it.
    ASSERT_TRUE(t_array.Push(t_array[0]));
    ASSERT_TRUE(t_array.Insert(0, t_array.Last()));
    EXPECT_EQ(t_array.Last(), 7u);
    EXPECT_EQ(t_array[0], 7u);
}

TEST(GrowableArray, RemovalsExtendTruncateAndTake)
{
    TsGrowableArray<char> t_bytes;
    ASSERT_TRUE(t_bytes.Append("abcdefgh", 8));
    t_bytes.Remove(2, 3); // "ab" + "fgh"
    t_bytes.Remove(4, 100); // a count past the end stops at it
    t_bytes.Remove(9);      // past the end: nothing
    EXPECT_EQ(std::string(t_bytes.Data(), t_bytes.Count()), "abfg");
    EXPECT_TRUE(t_bytes.RemoveItem('b'));
    EXPECT_FALSE(t_bytes.RemoveItem('z'));
    char *t_room = t_bytes.Extend(2);
    ASSERT_NE(t_room, nullptr);
    t_room[0] = 'x';
    t_room[1] = 'y';
    EXPECT_EQ(std::string(t_bytes.Data(), t_bytes.Count()), "afgxy");
    t_bytes.Truncate(1);
    EXPECT_EQ(t_bytes.Count(), 1u);
    size_t t_count = 0;
    char *t_block = t_bytes.Take(t_count);
    EXPECT_EQ(t_count, 1u);
    EXPECT_EQ(t_block[0], 'a');
    EXPECT_TRUE(t_bytes.IsEmpty());
    EXPECT_EQ(t_bytes.Capacity(), 0u);
    TsMemoryDeallocate(t_block);
    EXPECT_FALSE(t_bytes.Insert(1, 'q')); // past the end of an empty array
    EXPECT_TRUE(t_bytes.IsEmpty());
}

TEST(GrowableArray, MovingHandsTheBlockOver)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    {
        TsGrowableArray<int> t_first;
        ASSERT_TRUE(t_first.Push(1));
        ASSERT_TRUE(t_first.Push(2));
        TsGrowableArray<int> t_second(std::move(t_first));
        EXPECT_TRUE(t_first.IsEmpty());
        EXPECT_EQ(Contents(t_second), (std::vector<int>{1, 2}));
        TsGrowableArray<int> t_third;
        ASSERT_TRUE(t_third.Push(9));
        t_third = std::move(t_second);
        EXPECT_EQ(Contents(t_third), (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
}

// Sizes no size_t can count are refused before anything is allocated.
TEST(GrowableArray, CountsWhoseBytesOverflowAreRefused)
{
    struct Wide
    {
        char bytes[4096];
    };
    TsGrowableArray<Wide> t_wide;
    EXPECT_FALSE(t_wide.Reserve(SIZE_MAX / sizeof(Wide) + 1));
    EXPECT_FALSE(t_wide.Reserve(SIZE_MAX));
    EXPECT_EQ(t_wide.Capacity(), 0u);

    TsGrowableArray<uint32_t> t_array;
    ASSERT_TRUE(t_array.Push(5));
    size_t t_capacity = t_array.Capacity();
    // count + more wraps round.
    EXPECT_FALSE(t_array.ReserveMore(SIZE_MAX));
    EXPECT_EQ(t_array.Extend(SIZE_MAX), nullptr);
    uint32_t t_one = 1;
    EXPECT_FALSE(t_array.Append(&t_one, SIZE_MAX - 0));
    // count * sizeof(T) wraps round.
    EXPECT_FALSE(t_array.Reserve(SIZE_MAX / 4 + 2));
    EXPECT_EQ(Contents(t_array), std::vector<uint32_t>{5});
    EXPECT_EQ(t_array.Capacity(), t_capacity);
}

TEST(GrowableArray, ALimitStopsGrowthAtItExactly)
{
    TsGrowableArray<uint16_t> t_array(10);
    for (uint16_t i = 0; i < 10; i++)
        ASSERT_TRUE(t_array.Push(i));
    EXPECT_EQ(t_array.Capacity(), 10u); // doubling past the limit is cut to it
    EXPECT_FALSE(t_array.Push(10));
    EXPECT_FALSE(t_array.Insert(0, 10));
    EXPECT_EQ(t_array.Extend(1), nullptr);
    EXPECT_EQ(t_array.Count(), 10u);
    EXPECT_EQ(t_array[0], 0u);
    EXPECT_EQ(t_array.Last(), 9u);
}

#if TS_ALLOCATION_FAILURES

// Fails the next allocation, runs [p_step] over [x_array] and checks that it
// answered false and left the contents and capacity as they were.
template <typename F> void ExpectUnchangedWhenTheBlockCannotGrow(TsGrowableArray<uint32_t> &x_array, F p_step)
{
    std::vector<uint32_t> t_before = Contents(x_array);
    size_t t_capacity = x_array.Capacity();
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    bool t_done = p_step(x_array);
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_FALSE(t_done);
    EXPECT_EQ(Contents(x_array), t_before);
    EXPECT_EQ(x_array.Capacity(), t_capacity);
}

// At every count, from an empty array through several growths, the
// operation that needs a bigger block fails cleanly when its allocation
// does, and the array then grows normally.
TEST(GrowableArray, AFailedGrowthAtEachPointLeavesTheArrayUnchanged)
{
    int64_t t_live = TsMemoryGetLiveBlockCount();
    {
        TsGrowableArray<uint32_t> t_array;
        const uint32_t t_run[5] = {1, 2, 3, 4, 5};
        for (uint32_t i = 0; i < 300; i++)
        {
            if (t_array.Count() == t_array.Capacity())
            {
                ExpectUnchangedWhenTheBlockCannotGrow(t_array, [&](TsGrowableArray<uint32_t> &a) { return a.Push(i); });
                ExpectUnchangedWhenTheBlockCannotGrow(t_array,
                                                      [&](TsGrowableArray<uint32_t> &a) { return a.Insert(0, i); });
                ExpectUnchangedWhenTheBlockCannotGrow(
                    t_array, [&](TsGrowableArray<uint32_t> &a) { return a.Extend(1) != nullptr; });
            }
            if (t_array.Capacity() - t_array.Count() < 5)
                ExpectUnchangedWhenTheBlockCannotGrow(t_array,
                                                      [&](TsGrowableArray<uint32_t> &a) { return a.Append(t_run, 5); });
            ASSERT_TRUE(t_array.Push(i));
        }
        ASSERT_EQ(t_array.Count(), 300u);
        for (uint32_t i = 0; i < 300; i++)
            ASSERT_EQ(t_array[i], i);
    }
    EXPECT_EQ(TsMemoryGetLiveBlockCount(), t_live);
}

#endif

} // namespace
