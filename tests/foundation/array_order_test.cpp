// Arrays: the order of the keys (which walks, the keys list and every
// script see) after inserts, deletes and reinserts of names and numbers,
// pinned to the order the engine has always given; the walks agree with it;
// copies keep their own elements; a store that runs out of memory leaves
// the array as it was.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The key order seen through the keys list after a scripted sequence of
// changes: each checkpoint gives the slot count, the element count and the
// keys (or, for long lists, their count and a digest of the text).
struct KeyOrderRun
{
    TsArrayRef array = nullptr;
    std::vector<std::string> checkpoints;

    KeyOrderRun() { EXPECT_TRUE(TsArrayCreateMutable(array)); }
    ~KeyOrderRun() { TsValueRelease(array); }

    static TsNameRef NewName(const std::string &p_text)
    {
        TsNameRef t_name = nullptr;
        EXPECT_TRUE(TsNameCreateWithNativeChars(reinterpret_cast<const char_t *>(p_text.data()), uindex_t(p_text.size()), t_name));
        return t_name;
    }
    void StoreName(const std::string &p_key, bool p_case_sensitive = true)
    {
        TsNameRef t_name = NewName(p_key);
        EXPECT_TRUE(TsArrayStoreValue(array, p_case_sensitive, t_name, kTsTrue)) << p_key;
        TsValueRelease(t_name);
    }
    void RemoveName(const std::string &p_key, bool p_case_sensitive = true)
    {
        TsNameRef t_name = NewName(p_key);
        EXPECT_TRUE(TsArrayRemoveValue(array, p_case_sensitive, t_name)) << p_key;
        TsValueRelease(t_name);
    }
    void StoreNumber(int64_t p_value)
    {
        TsArrayKey t_key;
        ASSERT_TRUE(TsArrayKeyFromInteger(p_value, t_key));
        EXPECT_TRUE(TsArrayStoreValueOnKey(array, false, t_key, kTsTrue)) << p_value;
    }
    void RemoveNumber(int64_t p_value)
    {
        TsArrayKey t_key;
        ASSERT_TRUE(TsArrayKeyFromInteger(p_value, t_key));
        EXPECT_TRUE(TsArrayRemoveValueOnKeyPath(array, true, &t_key, 1)) << p_value;
    }
    void Check()
    {
        TsStringRef t_keys = nullptr;
        ASSERT_TRUE(TsArrayListKeys(array, ',', t_keys));
        std::string t_text = TsStringGetCString(t_keys);
        TsValueRelease(t_keys);
        std::string t_point = std::to_string(TsArrayGetSlotCount(array)) + " " + std::to_string(TsArrayGetCount(array)) + " ";
        if (TsArrayGetCount(array) <= 40)
            t_point += t_text;
        else
        {
            uint64_t t_hash = 0xCBF29CE484222325ull;
            for (unsigned char t_char : t_text)
                t_hash = (t_hash ^ t_char) * 0x100000001B3ull;
            char t_digest[17];
            snprintf(t_digest, sizeof t_digest, "%016llx", (unsigned long long)t_hash);
            t_point += t_digest;
        }
        checkpoints.push_back(t_point);
    }
};

// Names, numbers and names of numbers ("7" is the key 7, "07" is not) in
// exact keys: growth through the small sizes, deletes, reinserts, shrinking.
std::vector<std::string> KeyOrderOfExactKeys()
{
    KeyOrderRun t_run;
    for (int i = 0; i < 30; i++)
    {
        if (i % 3 == 0)
            t_run.StoreNumber(i);
        else if (i % 3 == 1)
            t_run.StoreName("k" + std::to_string(i));
        else
            t_run.StoreName(std::to_string(i));
        if (i == 2 || i == 5 || i == 11 || i == 19 || i == 29)
            t_run.Check();
    }
    t_run.StoreName("07");
    t_run.StoreName("-4");
    t_run.StoreNumber(-12);
    t_run.Check();
    for (int i = 1; i < 30; i += 4)
        if (i % 3 == 1)
            t_run.RemoveName("k" + std::to_string(i));
        else
            t_run.RemoveNumber(i);
    t_run.Check();
    for (int i = 1; i < 30; i += 8)
        t_run.StoreName("k" + std::to_string(i));
    for (int i = 30; i < 36; i++)
        t_run.StoreNumber(i);
    t_run.Check();
    for (int i = 0; i < 36; i++)
    {
        t_run.RemoveNumber(i);
        t_run.RemoveName("k" + std::to_string(i));
        if (i == 9 || i == 19 || i == 27 || i == 33)
            t_run.Check();
    }
    t_run.Check();
    for (int i = 100; i < 110; i++)
        t_run.StoreName("k" + std::to_string(i));
    t_run.Check();
    return t_run.checkpoints;
}

// Caseless and exact stores into one array: a caseless store of another
// case replaces the value and keeps the first key; an exact one adds a key.
std::vector<std::string> KeyOrderOfCaselessKeys()
{
    KeyOrderRun t_run;
    for (int i = 0; i < 24; i++)
        t_run.StoreName("Ab" + std::to_string(i), false);
    t_run.Check();
    for (int i = 0; i < 24; i += 2)
        t_run.StoreName("AB" + std::to_string(i), false);
    t_run.Check();
    for (int i = 0; i < 24; i += 3)
        t_run.StoreName("ab" + std::to_string(i), true);
    t_run.Check();
    for (int i = 0; i < 24; i += 4)
        t_run.RemoveName("aB" + std::to_string(i), false);
    t_run.Check();
    for (int i = 0; i < 24; i += 5)
        t_run.StoreName("AB" + std::to_string(i), false);
    for (int i = 0; i < 12; i++)
        t_run.StoreNumber(i * 7);
    t_run.StoreName("x0", false);
    t_run.StoreName("X0", false);
    t_run.Check();
    for (int i = 0; i < 24; i++)
        t_run.RemoveName("AB" + std::to_string(i), false);
    t_run.Check();
    return t_run.checkpoints;
}

// A long run of random inserts and deletes over names and numbers that
// grows the table past several sizes, shrinks it and grows it again.
std::vector<std::string> KeyOrderOfChurn()
{
    KeyOrderRun t_run;
    uint32_t t_seed = 12345;
    auto t_next = [&t_seed]() {
        t_seed = t_seed * 1103515245u + 12345u;
        return (t_seed >> 8) & 0xFFFF;
    };
    const int kPhases[][2] = {{6000, 80}, {6000, 50}, {8000, 20}, {8000, 5}, {6000, 85}};
    for (auto &t_phase : kPhases)
    {
        for (int i = 0; i < t_phase[0]; i++)
        {
            uint32_t t_pick = t_next() % 4000;
            bool t_insert = int(t_next() % 100) < t_phase[1];
            if (t_pick < 2000)
            {
                int64_t t_value = int64_t(t_pick) - 300;
                if (t_insert)
                    t_run.StoreNumber(t_value);
                else
                    t_run.RemoveNumber(t_value);
            }
            else
            {
                std::string t_key = "x" + std::to_string(t_pick);
                if (t_insert)
                    t_run.StoreName(t_key);
                else
                    t_run.RemoveName(t_key);
            }
            if (i % 1500 == 1499)
                t_run.Check();
        }
    }
    return t_run.checkpoints;
}

// Ascending number keys into a large table, then every other one deleted
// and a second run stored over the holes.
std::vector<std::string> KeyOrderOfAscendingNumbers()
{
    KeyOrderRun t_run;
    for (int i = 1; i <= 20000; i++)
    {
        t_run.StoreNumber(i);
        if (i == 100 || i == 2000 || i == 20000)
            t_run.Check();
    }
    for (int i = 2; i <= 20000; i += 2)
        t_run.RemoveNumber(i);
    t_run.Check();
    for (int i = 20001; i <= 25000; i++)
        t_run.StoreNumber(i);
    t_run.Check();
    for (int i = 1; i <= 25000; i++)
        if (i % 2 == 1 || i > 20000)
            t_run.RemoveNumber(i);
    t_run.Check();
    return t_run.checkpoints;
}

// The orders the engine gives for the runs above; each line is the slot
// count, the element count and the keys (or their count and digest).
const char *const kExactKeys[] = {
    "3 3 k1,0,2",
    "7 6 0,5,k1,2,3,k4",
    "23 12 5,11,8,9,k10,2,k1,6,3,k4,0,k7",
    "41 20 k19,0,3,2,18,k7,k4,9,8,k16,k13,k1,14,15,k10,17,5,11,12,6",
    "41 30 k19,24,23,26,21,0,3,2,18,20,27,k7,k4,9,8,k28,k16,k25,k13,k1,14,15,k10,k22,29,17,5,11,12,6",
    "71 33 k4,k13,15,29,6,18,20,07,k25,9,k1,k10,-4,24,26,12,3,k7,k16,14,k22,5,k19,8,k28,-12,21,23,11,27,17,2,0",
    "71 25 k4,15,6,18,20,07,k10,-4,24,26,12,3,k7,k16,14,k22,k19,8,k28,-12,23,11,27,2,0",
    "71 35 k4,k17,35,15,6,18,20,07,k10,k1,k25,-4,30,24,26,12,3,k7,k16,k9,32,34,14,k22,k19,8,k28,-12,31,33,23,11,27,2,0",
    "71 26 k17,35,15,18,20,07,k10,k25,-4,30,24,26,12,k16,32,34,14,k22,k19,k28,-12,31,33,23,11,27",
    "23 17 -4,23,20,24,07,k28,k22,32,26,-12,35,k25,30,34,31,33,27",
    "23 10 -4,07,k28,32,-12,35,30,34,31,33",
    "7 5 35,34,07,-4,-12",
    "7 3 07,-4,-12",
    "23 13 k103,k100,k104,-4,k108,k105,k109,k106,07,-12,k107,k101,k102",
};
const char *const kCaselessKeys[] = {
    "41 24 Ab6,Ab7,Ab4,Ab5,Ab2,Ab3,Ab0,Ab1,Ab19,Ab20,Ab21,Ab18,Ab17,Ab16,Ab15,Ab14,Ab13,Ab12,Ab9,Ab8,Ab22,Ab23,Ab11,Ab10",
    "41 24 Ab6,Ab7,Ab4,Ab5,Ab2,Ab3,Ab0,Ab1,Ab19,Ab20,Ab21,Ab18,Ab17,Ab16,Ab15,Ab14,Ab13,Ab12,Ab9,Ab8,Ab22,Ab23,Ab11,Ab10",
    "41 32 ab21,Ab6,Ab7,Ab4,Ab5,Ab2,Ab3,Ab0,ab0,ab3,ab6,Ab1,Ab19,Ab20,Ab21,Ab18,Ab17,Ab16,Ab15,Ab14,Ab13,Ab12,Ab9,Ab8,Ab22,Ab23,Ab11,Ab10,ab9,ab12,ab15,ab18",
    "41 26 ab21,Ab6,Ab7,Ab5,Ab2,Ab3,ab0,ab3,ab6,Ab1,Ab19,Ab21,Ab18,Ab17,Ab15,Ab14,Ab13,Ab9,Ab22,Ab23,Ab11,Ab10,ab9,ab12,ab15,ab18",
    "71 40 Ab15,Ab13,ab15,35,77,Ab19,Ab22,AB20,Ab10,63,ab0,Ab2,Ab14,Ab6,ab6,Ab18,ab12,ab18,49,70,x0,28,14,Ab9,ab21,7,Ab21,Ab23,ab9,56,42,Ab1,Ab11,21,Ab3,Ab5,Ab7,ab3,Ab17,0",
    "71 19 ab15,35,77,63,ab6,ab18,49,70,x0,28,14,7,Ab21,ab9,56,42,21,ab3,0",
};
const char *const kChurn[] = {
    "1723 990 c0bb85710c01e9fb",
    "2803 1637 d3de09c9efdb0f07",
    "4523 2139 a0925f71ebd27d32",
    "4523 2499 df91b8dfb0d5eb90",
    "4523 2344 eaaf43c7aa6136a9",
    "4523 2258 3eb2708c65675a35",
    "4523 2164 0f4336a30f59d8c0",
    "4523 2152 34c8f627a4032826",
    "4523 1745 bb8a17ac7d2e976c",
    "4523 1485 d5d4a29dc33d71af",
    "4523 1295 2b52d526d1103dfc",
    "4523 1131 b9d6eac8ac8e06bd",
    "2803 1027 44e55d0eb9cbb441",
    "2803 738 25e0f6038ab58cac",
    "1087 575 eb0effaef19b9c85",
    "1087 477 d969572942451694",
    "1087 377 17639adcccdc0901",
    "1087 319 7f517487461abb11",
    "2803 1259 140ba7c6185e22b1",
    "4523 1938 5dd5b40b66b3c738",
    "4523 2377 ed1ca8ec12507db6",
    "4523 2684 bf33af7c9b8b4c94",
};
const char *const kAscendingNumbers[] = {
    "191 100 4fd6ff22e4594b6e",
    "4523 2000 27e3a516fce069e5",
    "50683 20000 e9393e9cde14b131",
    "19447 10000 c491407f95963a7d",
    "31231 15000 648b5a222cc72398",
    "3 0 ",
};
} // namespace

TEST(ArrayOrder, ExactKeysKeepTheirOrder)
{
    std::vector<std::string> t_points = KeyOrderOfExactKeys();
    ASSERT_EQ(std::size(kExactKeys), t_points.size());
    for (size_t i = 0; i < t_points.size(); i++)
        EXPECT_EQ(kExactKeys[i], t_points[i]) << "checkpoint " << i;
}

TEST(ArrayOrder, CaselessKeysKeepTheirOrder)
{
    std::vector<std::string> t_points = KeyOrderOfCaselessKeys();
    ASSERT_EQ(std::size(kCaselessKeys), t_points.size());
    for (size_t i = 0; i < t_points.size(); i++)
        EXPECT_EQ(kCaselessKeys[i], t_points[i]) << "checkpoint " << i;
}

TEST(ArrayOrder, ChurnKeepsTheOrder)
{
    std::vector<std::string> t_points = KeyOrderOfChurn();
    ASSERT_EQ(std::size(kChurn), t_points.size());
    for (size_t i = 0; i < t_points.size(); i++)
        EXPECT_EQ(kChurn[i], t_points[i]) << "checkpoint " << i;
}

TEST(ArrayOrder, AscendingNumbersKeepTheirOrder)
{
    std::vector<std::string> t_points = KeyOrderOfAscendingNumbers();
    ASSERT_EQ(std::size(kAscendingNumbers), t_points.size());
    for (size_t i = 0; i < t_points.size(); i++)
        EXPECT_EQ(kAscendingNumbers[i], t_points[i]) << "checkpoint " << i;
}

namespace
{
std::string KeysOf(TsArrayRef p_array)
{
    TsStringRef t_keys = nullptr;
    EXPECT_TRUE(TsArrayListKeys(p_array, ',', t_keys));
    std::string t_text = t_keys != nullptr ? TsStringGetCString(t_keys) : "<none>";
    TsValueRelease(t_keys);
    return t_text;
}

std::string IteratedKeysOf(TsArrayRef p_array)
{
    std::string t_text;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    while (TsArrayIterate(p_array, t_position, t_key, t_value))
    {
        if (!t_text.empty())
            t_text += ',';
        t_text += TsStringGetCString(TsNameGetString(t_key));
    }
    return t_text;
}

bool AppendKey(void *p_context, TsArrayRef, TsNameRef p_key, TsValueRef)
{
    std::string &t_text = *static_cast<std::string *>(p_context);
    if (!t_text.empty())
        t_text += ',';
    t_text += TsStringGetCString(TsNameGetString(p_key));
    return true;
}

std::string AppliedKeysOf(TsArrayRef p_array)
{
    std::string t_text;
    EXPECT_TRUE(TsArrayApply(p_array, AppendKey, &t_text));
    return t_text;
}

// An array of the numbers 1 to [p_count] as keys (each its own value, a
// number record) and the names "n1" to "n<p_count>", with every third of
// each removed: the entries then have holes.
TsArrayRef NewArrayWithHoles(int p_count)
{
    KeyOrderRun t_run;
    for (int i = 1; i <= p_count; i++)
    {
        t_run.StoreNumber(i);
        t_run.StoreName("n" + std::to_string(i));
    }
    for (int i = 1; i <= p_count; i += 3)
    {
        t_run.RemoveNumber(i);
        t_run.RemoveName("n" + std::to_string(i));
    }
    TsArrayRef t_array = t_run.array;
    t_run.array = nullptr;
    return t_array;
}
} // namespace

TEST(ArrayOrder, WalksGiveTheOrderOfTheKeysList)
{
    TsArrayRef t_array = NewArrayWithHoles(300);
    std::string t_keys = KeysOf(t_array);
    EXPECT_EQ(t_keys, IteratedKeysOf(t_array));
    EXPECT_EQ(t_keys, AppliedKeysOf(t_array));
    // The walks turned the number keys into names; the order stays.
    EXPECT_EQ(t_keys, KeysOf(t_array));
    TsValueRelease(t_array);
}

TEST(ArrayOrder, SequencesAreFoundPastHoles)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    for (int i = 1; i <= 40; i++)
        ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, i, kTsTrue));
    TsArrayKey t_key;
    ASSERT_TRUE(TsArrayKeyFromInteger(7, t_key));
    ASSERT_TRUE(TsArrayRemoveValueOnKeyPath(t_array, true, &t_key, 1));
    EXPECT_FALSE(TsArrayIsSequence(t_array));
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, 7, kTsFalse));
    EXPECT_TRUE(TsArrayIsSequence(t_array));
    ASSERT_TRUE(TsArrayRemoveValueOnKeyPath(t_array, true, &t_key, 1));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, TsNAME("07"), kTsFalse));
    EXPECT_TRUE(TsArrayIsSequence(t_array));
    TsValueRelease(t_array);
}

// The same changes made to an array and to a mutable copy of another with
// the same elements give the same order; the arrays they came from keep
// theirs.
TEST(ArrayOrder, ChangedCopiesKeepBothArraysWhole)
{
    TsArrayRef t_original = NewArrayWithHoles(200);
    std::string t_original_keys = KeysOf(t_original);

    TsArrayRef t_frozen;
    ASSERT_TRUE(TsArrayCopy(t_original, t_frozen));
    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayMutableCopy(t_frozen, t_copy));
    TsArrayRef t_twin = NewArrayWithHoles(200);
    for (TsArrayRef t_array : {t_copy, t_twin})
    {
        for (int i = 1000; i < 1300; i++)
            ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, i, kTsTrue));
        TsArrayKey t_key;
        for (int i = 2; i <= 200; i += 5)
        {
            ASSERT_TRUE(TsArrayKeyFromInteger(i, t_key));
            ASSERT_TRUE(TsArrayRemoveValueOnKeyPath(t_array, true, &t_key, 1));
        }
    }
    EXPECT_EQ(KeysOf(t_twin), KeysOf(t_copy));
    EXPECT_EQ(TsArrayGetCount(t_twin), TsArrayGetCount(t_copy));
    EXPECT_EQ(t_original_keys, KeysOf(t_frozen));
    EXPECT_EQ(t_original_keys, KeysOf(t_original));

    // The original changed: the frozen copy and the changed copy keep theirs.
    std::string t_copy_keys = KeysOf(t_copy);
    ASSERT_TRUE(TsArrayStoreValue(t_original, true, TsNAME("later"), kTsTrue));
    TsArrayKey t_three;
    ASSERT_TRUE(TsArrayKeyFromInteger(3, t_three));
    ASSERT_TRUE(TsArrayRemoveValueOnKeyPath(t_original, true, &t_three, 1));
    EXPECT_EQ(t_original_keys, KeysOf(t_frozen));
    EXPECT_EQ(t_copy_keys, KeysOf(t_copy));
    EXPECT_NE(nullptr, TsArrayFetchValueOnKey(t_frozen, true, t_three));
    EXPECT_NE(nullptr, TsArrayFetchValueOnKey(t_copy, true, t_three));
    EXPECT_EQ(nullptr, TsArrayFetchValueOnKey(t_original, true, t_three));
    EXPECT_TRUE(__TsArrayIsEqualTo(t_frozen, t_frozen));
    EXPECT_FALSE(__TsArrayIsEqualTo(t_frozen, t_original));

    TsValueRelease(t_twin);
    TsValueRelease(t_copy);
    TsValueRelease(t_frozen);
    TsValueRelease(t_original);
}

#if TS_ALLOCATION_FAILURES
namespace
{
// Makes each allocation of [p_change] (one store) on a fresh array from
// [p_make] fail in turn: a failed change leaves the keys in their order and
// the count as they were, and nothing leaks.
void ExpectFailedChangesLeaveTheArray(const std::function<TsArrayRef()> &p_make,
                                      const std::function<bool(TsArrayRef)> &p_change)
{
    // Once without failures first: the value records' pools then hold what
    // they will hold.
    TsArrayRef t_warm = p_make();
    KeysOf(t_warm);
    EXPECT_TRUE(p_change(t_warm));
    KeysOf(t_warm);
    TsValueRelease(t_warm);
    for (uint64_t t_failing = 1;; t_failing++)
    {
        ASSERT_LT(t_failing, 100u) << "the change never stops allocating";
        int64_t t_live = TsMemoryGetLiveBlockCount();
        TsArrayRef t_array = p_make();
        std::string t_keys = KeysOf(t_array);
        uindex_t t_count = TsArrayGetCount(t_array);
        ASSERT_TRUE(TsMemorySetFailingAllocation(t_failing));
        bool t_done = p_change(t_array);
        uint64_t t_made = TsMemoryGetAllocationCount();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        if (!t_done)
        {
            EXPECT_EQ(t_keys, KeysOf(t_array)) << "allocation " << t_failing;
            EXPECT_EQ(t_count, TsArrayGetCount(t_array)) << "allocation " << t_failing;
        }
        TsValueRelease(t_array);
        EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount()) << "allocation " << t_failing;
        if (t_done && t_made < t_failing)
            return;
    }
}

bool StoreNumbers(TsArrayRef p_array, int p_first, int p_count)
{
    for (int i = p_first; i < p_first + p_count; i++)
    {
        TsArrayKey t_key;
        if (!TsArrayKeyFromInteger(i, t_key) || !TsArrayStoreValueOnKey(p_array, false, t_key, kTsTrue))
            return false;
    }
    return true;
}
} // namespace

TEST(ArrayOrder, FailedStoresLeaveTheArrayAsItWas)
{
    // (Names are made before the failures start; the numbers need none.)
    TsNameRef t_name = TsNAME("fresh");
    TsNameRef kPath[] = {TsNAME("outer"), TsNAME("inner")};
    auto t_full = []() {
        // 19 elements: the capacity of 23 slots, so the next store grows it.
        TsArrayRef t_array;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        EXPECT_TRUE(StoreNumbers(t_array, 1, 19));
        return t_array;
    };
    auto t_holes = []() {
        // Full, then with holes in the entries: a store grows the table and
        // closes them.
        TsArrayRef t_array = NewArrayWithHoles(60);
        EXPECT_TRUE(StoreNumbers(t_array, 1000, int(__kTsValueHashTableCapacities[9] - TsArrayGetCount(t_array))));
        return t_array;
    };
    auto t_many_holes = []() {
        // 19 stored and 10 removed: the entries are all used, half of them
        // holes, and a store closes them where they are.
        TsArrayRef t_array;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        EXPECT_TRUE(StoreNumbers(t_array, 1, 19));
        for (int i = 1; i <= 10; i++)
        {
            TsArrayKey t_key;
            EXPECT_TRUE(TsArrayKeyFromInteger(i, t_key));
            EXPECT_TRUE(TsArrayRemoveValueOnKeyPath(t_array, true, &t_key, 1));
        }
        return t_array;
    };
    auto t_few_holes = []() {
        // 19 stored and 3 removed: the entries grow.
        TsArrayRef t_array;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        EXPECT_TRUE(StoreNumbers(t_array, 1, 19));
        for (int i = 1; i <= 3; i++)
        {
            TsArrayKey t_key;
            EXPECT_TRUE(TsArrayKeyFromInteger(i, t_key));
            EXPECT_TRUE(TsArrayRemoveValueOnKeyPath(t_array, true, &t_key, 1));
        }
        return t_array;
    };
    auto t_small = []() {
        // 6 elements, the capacity of 7 slots: a small table, whose next
        // store moves it to a larger one.
        TsArrayRef t_array;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        EXPECT_TRUE(StoreNumbers(t_array, 1, 6));
        return t_array;
    };
    for (auto &t_make : std::vector<std::function<TsArrayRef()>>{t_full, t_holes, t_many_holes, t_few_holes, t_small})
    {
        ExpectFailedChangesLeaveTheArray(t_make, [](TsArrayRef p_array) { return StoreNumbers(p_array, 5000, 1); });
        ExpectFailedChangesLeaveTheArray(t_make, [t_name](TsArrayRef p_array) {
            return TsArrayStoreValue(p_array, true, t_name, kTsTrue);
        });
        ExpectFailedChangesLeaveTheArray(t_make, [&kPath](TsArrayRef p_array) {
            return TsArrayStoreValueOnPath(p_array, true, kPath, 2, kTsTrue);
        });
    }
}

TEST(ArrayOrder, FailedStoresIntoASharedTableLeaveBothArrays)
{
    // A mutable copy of an immutable array that another holder keeps: its
    // first store copies the table, small or large. (The first round,
    // without failures, fills the value records' pools.)
    for (int t_elements : {2, 40})
    {
        for (uint64_t t_failing = 0;; t_failing++)
        {
            ASSERT_LT(t_failing, 100u);
            int64_t t_live = TsMemoryGetLiveBlockCount();
            TsArrayRef t_original = NewArrayWithHoles(t_elements);
            TsArrayRef t_frozen, t_copy;
            ASSERT_TRUE(TsArrayCopyAndRelease(t_original, t_frozen));
            ASSERT_TRUE(TsArrayMutableCopy(t_frozen, t_copy));
            std::string t_keys = KeysOf(t_frozen);
            ASSERT_TRUE(TsMemorySetFailingAllocation(t_failing));
            bool t_done = StoreNumbers(t_copy, 5000, 1);
            uint64_t t_made = TsMemoryGetAllocationCount();
            ASSERT_TRUE(TsMemorySetFailingAllocation(0));
            EXPECT_EQ(t_keys, KeysOf(t_frozen)) << "allocation " << t_failing;
            if (!t_done)
            {
                EXPECT_EQ(t_keys, KeysOf(t_copy)) << "allocation " << t_failing;
            }
            TsValueRelease(t_copy);
            TsValueRelease(t_frozen);
            if (t_failing == 0)
                continue;
            EXPECT_EQ(t_live, TsMemoryGetLiveBlockCount()) << "allocation " << t_failing;
            if (t_done && t_made < t_failing)
                break;
        }
    }
}
#endif
