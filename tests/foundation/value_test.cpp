// The value core: pools, generic operations and interning.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

// Exercises the value core through its own calls: records recycled through a pool of freed
// numbers, block counts, hashing, equality, descriptions, and interning, which maps equal strings
// to one instance. The pool and the interning table outlive a single test, so the tests that
// depend on how full the pool is first hold 40 numbers to empty it, or release 40 to fill it. Raw
// references are released by hand, and ownership is checked through the references field and the
// live block count, so a missed or extra release shows up in later checks.
static TsStringRef MakeString(const char *p_text)
{
    TsStringRef t_string = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one. On failure the test goes on with whatever t_string
    // holds.
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

static std::string Describe(TsValueRef p_value)
{
    TsStringRef t_description;
    if (!TsValueCopyDescription(p_value, t_description))
        return "<fails>";
    // The text is copied into a std::string before the release, since the characters belong to the
    // description, which may be gone afterwards.
    std::string t_text = TsStringGetCString(t_description);
    TsValueRelease(t_description);
    return t_text;
}

TEST(Value, ReleasedRecordIsReusedZeroFilled)
{
    TsNumberRef t_first;
    ASSERT_TRUE(TsNumberCreateWithReal(1.25, t_first));
    // The address is kept as a plain pointer, to be compared and not followed, because the record
    // is given up on the next line.
    void *t_address = t_first;
    TsValueRelease(t_first);

    TsNumberRef t_second;
    ASSERT_TRUE(TsNumberCreateWithInteger(5, t_second));
    // Holds whatever the pool contained before, since the record released last is the first handed
    // out.
    EXPECT_EQ(t_address, static_cast<void *>(t_second));
    EXPECT_TRUE(TsNumberIsInteger(t_second)); // the real flag did not survive
    EXPECT_EQ(1u, t_second->references);
    TsValueRelease(t_second);
}

TEST(Value, PoolHoldsAtMostThirtyTwoRecords)
{
    // 40 is more than the pool can hold, so making them drains whatever earlier tests left in it.
    // The releases below therefore start from an empty pool: numbers 0 to 31 fill it and 32 to 39
    // are freed.
    std::vector<TsNumberRef> t_numbers(40);
    for (auto &t_number : t_numbers)
        ASSERT_TRUE(TsNumberCreateWithInteger(1, t_number));
    std::set<void *> t_released;
    for (auto t_number : t_numbers)
    {
        t_released.insert(t_number);
        TsValueRelease(t_number);
    }
    // The next 32 numbers come from the pool, newest first.
    std::vector<TsNumberRef> t_again(32);
    for (size_t i = 0; i < t_again.size(); i++)
    {
        ASSERT_TRUE(TsNumberCreateWithInteger(2, t_again[i]));
        EXPECT_TRUE(t_released.count(t_again[i]) == 1);
    }
    // The pool took the first 32 released (the rest were freed) and hands
    // them out newest first.
    EXPECT_EQ(static_cast<void *>(t_numbers[31]), static_cast<void *>(t_again[0]));
    // The oldest pooled record comes out last: t_again[0] is number 31, t_again[1] is number 30,
    // and so on down to t_again[31], which is number 0.
    EXPECT_EQ(static_cast<void *>(t_numbers[0]), static_cast<void *>(t_again[31]));
    for (auto t_number : t_again)
        TsValueRelease(t_number);
}

// Makes [p_count] numbers, which empties the pool of freed numbers.
static std::vector<TsNumberRef> HoldNumbers(size_t p_count)
{
    std::vector<TsNumberRef> t_numbers(p_count, nullptr);
    for (size_t i = 0; i < p_count; i++)
        EXPECT_TRUE(TsNumberCreateWithInteger(int32_t(i), t_numbers[i]));
    return t_numbers;
}

// Gives up one reference per number. The caller's vector keeps the old pointers, which must not be
// used again.
static void ReleaseNumbers(const std::vector<TsNumberRef> &p_numbers)
{
    for (TsNumberRef t_number : p_numbers)
        TsValueRelease(t_number);
}

TEST(Value, NumberRecordsKeepTheBlockCounts)
{
    // With the pool empty, the next number has to allocate a block, which the live count and the
    // allocation count can then see.
    std::vector<TsNumberRef> t_held = HoldNumbers(40);
    int64_t t_live = TsMemoryGetLiveBlockCount();
    // Zero lets allocations succeed and starts the allocation count again, which is why exactly
    // one is expected after the next number.
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    TsNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithReal(0.5, t_number));
    EXPECT_EQ(t_live + 1, TsMemoryGetLiveBlockCount());
#if TS_ALLOCATION_FAILURES
    EXPECT_EQ(1u, TsMemoryGetAllocationCount());
    // Makes the first allocation from here on fail. The pool is still empty, so the creation
    // cannot be served without one.
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    TsNumberRef t_failed = nullptr;
    EXPECT_FALSE(TsNumberCreateWithInteger(7, t_failed));
    EXPECT_EQ(uint32_t(kTsErrorCodeOutOfMemory), TsErrorGetPending());
    EXPECT_EQ(nullptr, t_failed);
    // Failure is switched off before anything else allocates. The failed creation must leave the
    // live count as it was, one above t_live for t_number.
    ASSERT_TRUE(TsMemorySetFailingAllocation(0));
    EXPECT_EQ(t_live + 1, TsMemoryGetLiveBlockCount());
#endif
    // Once the pool is full, a released number's block is freed at once.
    ReleaseNumbers(t_held);
    // Taken after the 40 releases, when 32 records sit in the pool and still count as live blocks.
    // Taken earlier, it would mix in the blocks those releases free.
    int64_t t_pooled = TsMemoryGetLiveBlockCount();
    TsValueRelease(t_number);
    EXPECT_EQ(t_pooled - 1, TsMemoryGetLiveBlockCount());
}

TEST(Value, NumbersCrossThreadsBothWays)
{
    ReleaseNumbers(HoldNumbers(40)); // the pool is full before and after
    // Pooled records count as live, so this baseline can be compared with the later counts only
    // because the pool is full each time.
    int64_t t_live = TsMemoryGetLiveBlockCount();
    std::vector<TsNumberRef> t_mine(1000);
    // A quarter is exact in binary, so the other thread can compare with != and needs no
    // tolerance.
    for (size_t i = 0; i < t_mine.size(); i++)
        ASSERT_TRUE(TsNumberCreateWithReal(double(i) + 0.25, t_mine[i]));
    std::vector<TsNumberRef> t_theirs(1000, nullptr);
    bool t_intact = true;
    // Each turn releases a number made by the main thread and makes one that the main thread will
    // release, so blocks travel in both directions. Results go into t_intact, a plain bool, which
    // is read after the join.
    std::thread t_other([&] {
        for (size_t i = 0; i < t_mine.size(); i++)
        {
            if (TsNumberFetchAsReal(t_mine[i]) != double(i) + 0.25)
                t_intact = false;
            TsValueRelease(t_mine[i]);
            if (!TsNumberCreateWithInteger(int32_t(i), t_theirs[i]))
                t_intact = false;
        }
    });
    t_other.join();
    EXPECT_TRUE(t_intact);
    for (size_t i = 0; i < t_theirs.size(); i++)
    {
        ASSERT_NE(nullptr, t_theirs[i]);
        EXPECT_EQ(int32_t(i), TsNumberFetchAsInteger(t_theirs[i]));
        EXPECT_EQ(1u, t_theirs[i]->references);
    }
    ReleaseNumbers(t_theirs);
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
    // The blocks the other thread gave back are handed out again, intact.
    std::vector<TsNumberRef> t_again(3000);
    for (size_t i = 0; i < t_again.size(); i++)
        ASSERT_TRUE(TsNumberCreateWithReal(-double(i), t_again[i]));
    // Read back in a second loop, once all 3000 exist: if two numbers shared a block, the later
    // value would have overwritten the earlier one.
    for (size_t i = 0; i < t_again.size(); i++)
        EXPECT_EQ(-double(i), TsNumberFetchAsReal(t_again[i]));
    ReleaseNumbers(t_again);
    EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount());
}

TEST(Value, Constants)
{
    // The hashes of the constants are pinned to literal values, so changing one fails here even if
    // the new value is used consistently.
    EXPECT_EQ(0xDEADBEEFu, TsValueHash(kTsNull));
    EXPECT_EQ(0xFEEDBEEFu, TsValueHash(kTsTrue));
    EXPECT_EQ(0xDEADFEEDu, TsValueHash(kTsFalse));
    EXPECT_EQ(kTsValueTypeCodeBoolean, TsValueGetTypeCode(kTsTrue));
    EXPECT_FALSE(TsValueIsEqualTo(kTsTrue, kTsFalse));
    EXPECT_EQ("<true>", Describe(kTsTrue));
    EXPECT_EQ("<null>", Describe(kTsNull));
}

TEST(Value, EqualityAcrossTypes)
{
    TsAutoNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithInteger(12, t_number.Out()));
    TsAutoStringRef t_string(MakeString("12"));
    // Generic equality does not convert between types: the number 12 and the text "12" differ.
    EXPECT_FALSE(TsValueIsEqualTo(t_number, t_string));

    TsAutoNameRef t_upper, t_lower;
    ASSERT_TRUE(TsNameCreateWithCString("ValueEq", t_upper.Out()));
    ASSERT_TRUE(TsNameCreateWithCString("valueeq", t_lower.Out()));
    // Names that differ in case are distinct values to the generic comparison, while the
    // comparison made for names ignores case.
    EXPECT_FALSE(TsValueIsEqualTo(t_upper, t_lower));
    EXPECT_TRUE(TsNameIsEqualTo(t_upper, t_lower));
}

TEST(Value, Descriptions)
{
    TsAutoNumberRef t_real, t_integer;
    ASSERT_TRUE(TsNumberCreateWithReal(0.5, t_real.Out()));
    ASSERT_TRUE(TsNumberCreateWithInteger(-3, t_integer.Out()));
    // Reals are described with six decimals and integers with none; strings are quoted, names are
    // not.
    EXPECT_EQ("0.500000", Describe(t_real));
    EXPECT_EQ("-3", Describe(t_integer));
    TsAutoStringRef t_string(MakeString("hi"));
    EXPECT_EQ("\"hi\"", Describe(t_string));
    TsAutoNameRef t_name;
    ASSERT_TRUE(TsNameCreateWithCString("Hello", t_name.Out()));
    EXPECT_EQ("Hello", Describe(t_name));
}

TEST(Value, InterningSharesOneInstance)
{
    TsStringRef t_first = MakeString("intern-me");
    TsStringRef t_second = MakeString("intern-me");
    TsValueRef t_unique_a, t_unique_b;
    ASSERT_TRUE(TsValueInter(t_first, t_unique_a));
    ASSERT_TRUE(TsValueInter(t_second, t_unique_b));
    EXPECT_EQ(t_unique_a, t_unique_b);
    EXPECT_EQ(static_cast<TsValueRef>(t_first), t_unique_a); // an immutable string is its own copy
    // One reference from MakeString and one from each TsValueInter call. t_second is a separate
    // string and adds nothing, and the table's own entry is not counted.
    EXPECT_EQ(3u, t_unique_a->references);                  // t_first, a, b

    // The consuming form destroys an equal value and returns the instance.
    TsValueRef t_unique_c;
    // This uses up the reference to t_second, so the test must not release it again.
    ASSERT_TRUE(TsValueInterAndRelease(t_second, t_unique_c));
    EXPECT_EQ(t_unique_a, t_unique_c);
    TsValueRelease(t_unique_a);
    TsValueRelease(t_unique_b);
    TsValueRelease(t_unique_c);
    // Once the last holder goes, the same text makes a new entry.
    TsValueRelease(t_first);
    TsStringRef t_third = MakeString("intern-me");
    TsValueRef t_unique_d;
    ASSERT_TRUE(TsValueInterAndRelease(t_third, t_unique_d));
    // The new instance has one holder, the caller, which confirms that the table keeps no counted
    // reference.
    EXPECT_EQ(1u, t_unique_d->references);
    EXPECT_NE(0u, t_unique_d->flags & kTsValueFlagInterned);
    TsValueRelease(t_unique_d);
}

TEST(Value, InterningMutableStringStoresImmutableCopy)
{
    TsStringRef t_mutable;
    ASSERT_TRUE(TsStringCreateMutable(0, t_mutable));
    // The length is passed explicitly: "mut-intern" is 10 characters, without the terminator.
    ASSERT_TRUE(TsStringAppendNativeChars(t_mutable, reinterpret_cast<const char_t *>("mut-intern"), 10));
    TsValueRef t_unique;
    ASSERT_TRUE(TsValueInter(t_mutable, t_unique));
    EXPECT_NE(static_cast<TsValueRef>(t_mutable), t_unique);
    EXPECT_FALSE(TsStringIsMutable(static_cast<TsStringRef>(t_unique)));
    // The mutable string can still be edited; the interned copy keeps its text.
    ASSERT_TRUE(TsStringAppendNativeChar(t_mutable, '!'));
    EXPECT_STREQ("mut-intern", TsStringGetCString(static_cast<TsStringRef>(t_unique)));
    EXPECT_STREQ("mut-intern!", TsStringGetCString(t_mutable));
    TsValueRelease(t_mutable);
    TsValueRelease(t_unique);
}

TEST(Value, UniquingTableGrowsThroughPrimeSizes)
{
    std::vector<TsValueRef> t_uniques;
    for (int i = 0; i < 500; i++)
    {
        std::string t_text = "grow-" + std::to_string(i);
        TsValueRef t_unique;
        ASSERT_TRUE(TsValueInterAndRelease(MakeString(t_text.c_str()), t_unique));
        // The references are held until the end, so all 500 entries stay in the table while it
        // grows.
        t_uniques.push_back(t_unique);
    }
    uindex_t t_size = __TsValueGetUniqueTableSize();
    bool t_is_table_size = false;
    for (uindex_t i = 0; i < kTsValueHashTableSizeCount; i++)
        t_is_table_size |= __kTsValueHashTableSizes[i] == t_size;
    EXPECT_TRUE(t_is_table_size);
    EXPECT_GE(t_size, 500u);
    // Every entry is still found after the moves.
    for (int i = 0; i < 500; i++)
    {
        std::string t_text = "grow-" + std::to_string(i);
        TsValueRef t_unique;
        ASSERT_TRUE(TsValueInterAndRelease(MakeString(t_text.c_str()), t_unique));
        // Interning a new string of the same text must give the pointer stored in the first loop.
        // An entry lost in a move would produce a different instance.
        EXPECT_EQ(t_uniques[i], t_unique);
        TsValueRelease(t_unique);
    }
    for (auto t_unique : t_uniques)
        TsValueRelease(t_unique);
}

TEST(Value, SizeTablesAreConsistent)
{
    // Starts at 1 because each size is compared with the one before it. Equal neighbours fail too,
    // so the sizes must strictly increase.
    for (uindex_t i = 1; i < kTsValueHashTableSizeCount; i++)
    {
        EXPECT_LT(__kTsValueHashTableSizes[i - 1], __kTsValueHashTableSizes[i]);
        EXPECT_LE(__kTsValueHashTableCapacities[i], __kTsValueHashTableSizes[i]);
    }
}
