// Data values: growth, copy on write, ranges, comparison and self-appends.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The explicit length keeps zero bytes, and the returned string is a copy that stays valid after
// the value changes or is released.
std::string Bytes(TsDataRef p_data)
{
    return std::string(reinterpret_cast<const char *>(TsDataGetBytePtr(p_data)), TsDataGetLength(p_data));
}

// Gives an immutable value that the caller must release. The length comes from strlen, so the text
// cannot contain a zero byte.
TsDataRef Make(const char *p_text)
{
    TsDataRef t_data = nullptr;
    // EXPECT is used because a failing ASSERT returns without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_text), uindex_t(strlen(p_text)), t_data));
    return t_data;
}

// Builds the text by appending to an empty mutable value, so the result can still be changed. The
// caller releases it.
TsDataRef MakeMutable(const char *p_text)
{
    TsDataRef t_data = nullptr;
    EXPECT_TRUE(TsDataCreateMutable(0, t_data));
    EXPECT_TRUE(TsDataAppendBytes(t_data, reinterpret_cast<const byte_t *>(p_text), uindex_t(strlen(p_text))));
    return t_data;
}
} // namespace

TEST(Data, MutableBlocksGrowInStepsOf64)
{
    TsDataRef t_data;
    ASSERT_TRUE(TsDataCreateMutable(0, t_data));
    EXPECT_TRUE(TsDataIsEmpty(t_data));
    byte_t t_bytes[100] = {};
    ASSERT_TRUE(TsDataAppendBytes(t_data, t_bytes, 10));
    EXPECT_EQ(64u, TsDataGetCapacity(t_data));
    // 10 + 54 fills the block to exactly 64, which must not trigger growth; the next 6 bytes make
    // 70 and need a second step.
    ASSERT_TRUE(TsDataAppendBytes(t_data, t_bytes, 54));
    EXPECT_EQ(64u, TsDataGetCapacity(t_data));
    ASSERT_TRUE(TsDataAppendBytes(t_data, t_bytes, 6));
    EXPECT_EQ(128u, TsDataGetCapacity(t_data));
    EXPECT_EQ(70u, TsDataGetLength(t_data));
    TsValueRelease(t_data);

    // The argument is a length, not just a reservation: 65 zero bytes exist at once, and the
    // capacity rounds up to 128.
    ASSERT_TRUE(TsDataCreateMutable(65, t_data));
    EXPECT_EQ(65u, TsDataGetLength(t_data));
    EXPECT_EQ(128u, TsDataGetCapacity(t_data));
    EXPECT_EQ(0, TsDataGetByteAtIndex(t_data, 64));
    TsValueRelease(t_data);
}

TEST(Data, CopyOnWriteKeepsTheCopyAndTakesBytesBack)
{
    TsDataRef t_data = MakeMutable("abc");
    TsDataRef t_copy;
    ASSERT_TRUE(TsDataCopy(t_data, t_copy));
    EXPECT_FALSE(TsDataIsMutable(t_copy));
    const byte_t *t_shared = TsDataGetBytePtr(t_copy);
    EXPECT_EQ(t_shared, TsDataGetBytePtr(t_data));
    // Until this write both values use one block. The append has to separate them, or the
    // immutable copy would change too.
    ASSERT_TRUE(TsDataAppendBytes(t_data, reinterpret_cast<const byte_t *>("d"), 1));
    EXPECT_EQ("abc", Bytes(t_copy));
    EXPECT_EQ("abcd", Bytes(t_data));

    TsValueRelease(t_copy);
    TsValueRelease(t_data);
}

TEST(Data, TakingBackAReleasedCopyDoesNotCopyTheBytes)
{
    TsDataRef t_data = MakeMutable("0123456789");
    TsDataRef t_copy;
    ASSERT_TRUE(TsDataCopy(t_data, t_copy));
    const byte_t *t_block = TsDataGetBytePtr(t_copy);
    // Dropping the only copy leaves t_data as the sole user of the block, so the next change may
    // happen in place. t_block stays valid because t_data still uses it.
    TsValueRelease(t_copy);
    // One byte replaces one byte, so the length stays 10 and growth cannot be a reason for the
    // block to move.
    ASSERT_TRUE(TsDataReplaceBytes(t_data, TsRangeMake(0, 1), reinterpret_cast<const byte_t *>("X"), 1));
    EXPECT_EQ(t_block, TsDataGetBytePtr(t_data));
    EXPECT_EQ("X123456789", Bytes(t_data));
    TsValueRelease(t_data);
}

TEST(Data, CopyOfAnEmptyMutableValueIsTheSharedEmptyData)
{
    TsDataRef t_data;
    ASSERT_TRUE(TsDataCreateMutable(0, t_data));
    TsDataRef t_copy;
    ASSERT_TRUE(TsDataCopy(t_data, t_copy));
    EXPECT_EQ(kTsEmptyData, t_copy);
    // The copy above is the shared constant itself, so this append must not write through to it,
    // or every holder of the empty value would see the "a".
    ASSERT_TRUE(TsDataAppendBytes(t_data, reinterpret_cast<const byte_t *>("a"), 1));
    EXPECT_TRUE(TsDataIsEmpty(kTsEmptyData));
    TsValueRelease(t_copy);
    TsValueRelease(t_data);
}

TEST(Data, RangesAreClamped)
{
    TsDataRef t_data = Make("0123456789");
    struct Case
    {
        uindex_t offset, length;
        const char *expected;
    };
    // An offset past the end gives an empty range, and the length is cut to what remains: 5 and
    // 100 leave 5 bytes. In the last case 3 + UINT32_MAX wraps to 2 in 32 bits, so the end cannot
    // be found by a plain sum.
    const Case kCases[] = {
        {5, 100, "56789"}, {20, 3, ""}, {0, 0, ""}, {2, 3, "234"}, {3, UINT32_MAX, "3456789"},
    };
    for (const Case &t_case : kCases)
    {
        TsDataRef t_range;
        ASSERT_TRUE(TsDataCopyRange(t_data, TsRangeMake(t_case.offset, t_case.length), t_range));
        EXPECT_EQ(t_case.expected, Bytes(t_range)) << t_case.offset << "," << t_case.length;
        TsValueRelease(t_range);
    }
    TsValueRelease(t_data);
}

TEST(Data, ReplaceMovesTheTail)
{
    struct Case
    {
        uindex_t offset, length;
        const char *with;
        const char *expected;
    };
    // In the first case the length becomes 10 - 3 + 2 = 9 and the tail "56789" moves from index 5
    // to 4. The others insert, delete with a clamped length, replace everything with a longer
    // text, and append because offset 30 is clamped to 10.
    const Case kCases[] = {
        {2, 3, "XY", "01XY56789"},
        {2, 0, "XY", "01XY23456789"},
        {8, 10, "", "01234567"},
        {0, 10, "abcdefghijklmnop", "abcdefghijklmnop"},
        {30, 0, "!", "0123456789!"},
    };
    for (const Case &t_case : kCases)
    {
        TsDataRef t_data = MakeMutable("0123456789");
        ASSERT_TRUE(TsDataReplaceBytes(t_data, TsRangeMake(t_case.offset, t_case.length),
                                       reinterpret_cast<const byte_t *>(t_case.with), uindex_t(strlen(t_case.with))));
        EXPECT_EQ(t_case.expected, Bytes(t_data));
        TsValueRelease(t_data);
    }
}

TEST(Data, CompareAndEquality)
{
    const byte_t k123[] = {1, 2, 3};
    const byte_t k12[] = {1, 2};
    const byte_t k13[] = {1, 3};
    TsDataRef t_a, t_b, t_c, t_d;
    ASSERT_TRUE(TsDataCreateWithBytes(k123, 3, t_a));
    ASSERT_TRUE(TsDataCreateWithBytes(k12, 2, t_b));
    ASSERT_TRUE(TsDataCreateWithBytes(k13, 2, t_c));
    ASSERT_TRUE(TsDataCreateWithBytes(k12, 2, t_d));
    // The bytes agree as far as the shorter value goes, so the longer one is greater. Below, the
    // lengths match and 2 < 3 at index 1 decides.
    EXPECT_EQ(1, TsDataCompareTo(t_a, t_b));
    EXPECT_LT(TsDataCompareTo(t_b, t_c), 0);
    EXPECT_EQ(0, TsDataCompareTo(t_b, t_d));
    EXPECT_TRUE(TsValueIsEqualTo(t_b, t_d));
    EXPECT_FALSE(TsValueIsEqualTo(t_a, t_b));
    // Equal values must hash alike even as separate objects, or hashed lookups would miss them.
    EXPECT_EQ(TsValueHash(t_b), TsValueHash(t_d));
    TsStringRef t_description;
    // Data has no description, so the call fails and there is no string to release.
    EXPECT_FALSE(TsValueCopyDescription(t_a, t_description));
    TsValueRelease(t_a);
    TsValueRelease(t_b);
    TsValueRelease(t_c);
    TsValueRelease(t_d);
}

TEST(Data, AppendingAValueToItselfDoublesIt)
{
    TsDataRef t_data = MakeMutable("ab");
    // Source and target are the same value, so making room can move the very bytes being read.
    // Prepending is harder still, because the old content has to shift first.
    ASSERT_TRUE(TsDataAppend(t_data, t_data));
    EXPECT_EQ("abab", Bytes(t_data));
    ASSERT_TRUE(TsDataPrepend(t_data, t_data));
    EXPECT_EQ("abababab", Bytes(t_data));

    // Through a copy that shares the bytes.
    TsDataRef t_copy;
    ASSERT_TRUE(TsDataCopy(t_data, t_copy));
    // The source is a different object on the same block: t_data becomes 8 + 8 = 16 bytes long
    // while t_copy must keep its 8.
    ASSERT_TRUE(TsDataAppend(t_data, t_copy));
    EXPECT_EQ(16u, TsDataGetLength(t_data));
    EXPECT_EQ(8u, TsDataGetLength(t_copy));
    TsValueRelease(t_copy);
    TsValueRelease(t_data);
}

TEST(Data, MutableCopiesAndReleasingForms)
{
    TsDataRef t_data = Make("xyz");
    TsDataRef t_mutable;
    ASSERT_TRUE(TsDataMutableCopy(t_data, t_mutable));
    ASSERT_TRUE(TsDataAppendBytes(t_mutable, reinterpret_cast<const byte_t *>("!"), 1));
    EXPECT_EQ("xyz", Bytes(t_data));
    EXPECT_EQ("xyz!", Bytes(t_mutable));

    TsDataRef t_frozen;
    // The releasing form uses up the caller's reference. As it is the only one, the same object is
    // made immutable instead of being copied, so t_mutable must not be released again.
    ASSERT_TRUE(TsDataCopyAndRelease(t_mutable, t_frozen));
    EXPECT_EQ(t_mutable, t_frozen);
    EXPECT_FALSE(TsDataIsMutable(t_frozen));
    TsDataRef t_thawed;
    ASSERT_TRUE(TsDataMutableCopyAndRelease(t_frozen, t_thawed));
    EXPECT_EQ(t_frozen, t_thawed);
    EXPECT_TRUE(TsDataIsMutable(t_thawed));
    // One release covers t_mutable, t_frozen and t_thawed, which are all the same object.
    TsValueRelease(t_thawed);
    TsValueRelease(t_data);
}

TEST(Data, StringsBecomeTheirNativeCharacters)
{
    const unichar_t kText[] = {'c', 0x00E9, '!'}; // é is 0x8E in MacRoman
    TsStringRef t_string;
    ASSERT_TRUE(TsStringCreateWithChars(kText, 3, t_string));
    TsDataRef t_data;
    // Each character becomes one native byte, so three 16-bit units give 3 bytes, not 6.
    ASSERT_TRUE(TsDataConvertStringToData(t_string, t_data));
    EXPECT_EQ(std::string("c\x8E!"), Bytes(t_data));
    TsValueRelease(t_data);
    TsValueRelease(t_string);
}

TEST(Data, ImmutableValuesRefuseChangesAndIndicesAreBounded)
{
    const byte_t kByte[] = {7};
    // A refused change reports false and leaves the value alone, which matters most for a constant
    // that is shared.
    EXPECT_FALSE(TsDataAppendBytes(kTsEmptyData, kByte, 1));
    EXPECT_TRUE(TsDataIsEmpty(kTsEmptyData));
    TsDataRef t_data = Make("ab");
    EXPECT_FALSE(TsDataPrependBytes(t_data, kByte, 1));
    EXPECT_FALSE(TsDataReplace(t_data, TsRangeMake(0, 1), t_data));
    EXPECT_EQ("ab", Bytes(t_data));
    EXPECT_EQ('b', TsDataGetByteAtIndex(t_data, 1));
    // An index at or past the length reads as 0, so the result alone does not tell a stored zero
    // byte from a missing one.
    EXPECT_EQ(0, TsDataGetByteAtIndex(t_data, 2));
    EXPECT_EQ(0, TsDataGetByteAtIndex(kTsEmptyData, 0));
    TsValueRelease(t_data);
}
