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
