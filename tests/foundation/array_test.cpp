// Arrays: table sizing, key matching, paths, copy on write, sequences and
// the value-core hooks.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The tests never release what this returns and compare it by pointer in places, so it has to stay
// a borrowed name that is the same record for the same text.
TsNameRef Name(const char *p_text)
{
    return TsNAME(p_text);
}

TsStringRef Str(const char *p_text)
{
    return TsSTR(p_text);
}

// A fresh mutable string value, so tests can tell records apart.
TsStringRef NewString(const char *p_text)
{
    // Starts as null so that a failed create returns null. The check is an EXPECT because the
    // ASSERT macros can only be used in functions that return void.
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// The type is tested before the cast, so null and values of other types come back as a marker
// text. Several tests rely on that: a key holding kTsTrue reads as "<not a string>", which proves
// it is present.
std::string Text(TsValueRef p_value)
{
    if (p_value == nullptr || TsValueGetTypeCode(p_value) != kTsValueTypeCodeString)
        return "<not a string>";
    return TsStringGetCString(static_cast<TsStringRef>(p_value));
}

// An absent key gives "<absent>", which differs from the marker of Text, so one string comparison
// tells apart a missing key, a value that is no string and a wrong text.
std::string Fetch(TsArrayRef p_array, const char *p_key, bool p_case_sensitive = true)
{
    TsValueRef t_value;
    if (!TsArrayFetchValue(p_array, p_case_sensitive, Name(p_key), t_value))
        return "<absent>";
    return Text(t_value);
}

// Each key gets its own text as its value, so Fetch of "f" must give "f". Keys are matched with
// case, and the caller owns the returned array and must release it.
TsArrayRef NewArrayWithKeys(const std::vector<const char *> &p_keys)
{
    TsArrayRef t_array = nullptr;
    EXPECT_TRUE(TsArrayCreateMutable(t_array));
    for (const char *t_key : p_keys)
        EXPECT_TRUE(TsArrayStoreValue(t_array, true, Name(t_key), Str(t_key)));
    return t_array;
}
} // namespace

TEST(Array, TableGrowsAtCapacityThroughThePrimeSizes)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    // A new array has no slots at all; the first store makes the table.
    EXPECT_EQ(0u, TsArrayGetSlotCount(t_array));
    // Slot counts after storing 1 .. 7 elements.
    const uindex_t kSlots[] = {3, 3, 3, 7, 7, 7, 13};
    // The table grows on the fourth and the seventh store. Three slots take three elements, but
    // seven slots take only six: storing the seventh moves the table on to 13.
    for (int i = 0; i < 7; i++)
    {
        ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, i + 1, kTsTrue));
        EXPECT_EQ(kSlots[i], TsArrayGetSlotCount(t_array)) << "after " << i + 1;
        EXPECT_EQ(uindex_t(i + 1), TsArrayGetCount(t_array));
    }
    TsValueRelease(t_array);
}

TEST(Array, TableShrinksBelowTheCapacityTwoSizesDown)
{
    TsArrayRef t_array = NewArrayWithKeys({"a", "b", "c", "d", "e", "f", "g"});
    ASSERT_EQ(13u, TsArrayGetSlotCount(t_array));
    const char *kRemove[] = {"a", "b", "c", "d"};
    // Removing four of seven leaves three elements, and the table must still have 13 slots after
    // each step. Shrinking is put off so that removes do not rebuild the table each time.
    for (const char *t_key : kRemove)
    {
        ASSERT_TRUE(TsArrayRemoveValue(t_array, true, Name(t_key)));
        EXPECT_EQ(13u, TsArrayGetSlotCount(t_array));
    }
    // The fifth removal leaves two elements and takes the table from 13 slots straight to 3,
    // passing over 7. The fetches afterwards check that "f" and "g" were carried into the smaller
    // table.
    ASSERT_TRUE(TsArrayRemoveValue(t_array, true, Name("e")));
    EXPECT_EQ(3u, TsArrayGetSlotCount(t_array));
    EXPECT_EQ(2u, TsArrayGetCount(t_array));
    EXPECT_EQ("f", Fetch(t_array, "f"));
    EXPECT_EQ("g", Fetch(t_array, "g"));
    EXPECT_EQ("<absent>", Fetch(t_array, "e"));
    TsValueRelease(t_array);
}

TEST(Array, CaselessStoreReplacesAndKeepsTheOldKey)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, Name("name"), Str("one")));
    // Without case, "Name" matches the element keyed "name". The value is replaced but the key is
    // not, so a later fetch of "Name" with case finds nothing.
    ASSERT_TRUE(TsArrayStoreValue(t_array, false, Name("Name"), Str("two")));
    EXPECT_EQ(1u, TsArrayGetCount(t_array));
    EXPECT_EQ("two", Fetch(t_array, "name"));
    EXPECT_EQ("<absent>", Fetch(t_array, "Name", true));
    EXPECT_EQ("two", Fetch(t_array, "NAME", false));

    // With case, "Name" matches no key, so this adds a second element instead of replacing. From
    // here on the two keys differ only in case and hold "two" and "three".
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("Name"), Str("three")));
    EXPECT_EQ(2u, TsArrayGetCount(t_array));
    EXPECT_EQ("two", Fetch(t_array, "name"));
    EXPECT_EQ("three", Fetch(t_array, "Name"));

    TsStringRef t_keys;
    ASSERT_TRUE(TsArrayListKeys(t_array, ',', t_keys));
    std::string t_text = TsStringGetCString(t_keys);
    // Keys are listed in the order of the table, which depends on their hashes, so either order is
    // accepted.
    EXPECT_TRUE(t_text == "name,Name" || t_text == "Name,name") << t_text;
    TsValueRelease(t_keys);
    TsValueRelease(t_array);
}

TEST(Array, DeletedSlotsAreReusedAndProbingPassesThem)
{
    // Many keys in a small table collide; remove some and check the rest
    // are still found and that re-adding does not duplicate.
    std::vector<std::string> t_keys;
    for (int i = 0; i < 200; i++)
        t_keys.push_back("k" + std::to_string(i));
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    for (auto &t_key : t_keys)
        ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name(t_key.c_str()), kTsTrue));
    // Every third key goes, 67 of the 200 (0, 3, up to 198). The remaining 133 must still be found
    // past the slots that were emptied.
    for (size_t i = 0; i < t_keys.size(); i += 3)
        ASSERT_TRUE(TsArrayRemoveValue(t_array, true, Name(t_keys[i].c_str())));
    // The same keys come back with kTsFalse instead of kTsTrue, so the value shows which store an
    // element came from. A key added twice would push the count above 200.
    for (size_t i = 0; i < t_keys.size(); i += 3)
        ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name(t_keys[i].c_str()), kTsFalse));
    EXPECT_EQ(200u, TsArrayGetCount(t_array));
    for (size_t i = 0; i < t_keys.size(); i++)
    {
        TsValueRef t_value;
        ASSERT_TRUE(TsArrayFetchValue(t_array, true, Name(t_keys[i].c_str()), t_value)) << t_keys[i];
        EXPECT_EQ(i % 3 == 0 ? TsValueRef(kTsFalse) : TsValueRef(kTsTrue), t_value);
    }
    TsValueRelease(t_array);
}

TEST(Array, CopyOnWriteKeepsTheCopyAndTakesTheTableBack)
{
    TsArrayRef t_array = NewArrayWithKeys({"a", "b"});
    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayCopy(t_array, t_copy));
    EXPECT_FALSE(TsArrayIsMutable(t_copy));
    // The array and its copy have the same contents until this store. The change must reach the
    // array alone: three elements there, two in the copy.
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("c"), Str("c")));
    EXPECT_EQ(2u, TsArrayGetCount(t_copy));
    EXPECT_EQ("<absent>", Fetch(t_copy, "c"));
    EXPECT_EQ(3u, TsArrayGetCount(t_array));

    // A copy released before the next change hands its table back.
    TsArrayRef t_second;
    ASSERT_TRUE(TsArrayCopy(t_array, t_second));
    TsValueRelease(t_second);
    ASSERT_TRUE(TsArrayRemoveValue(t_array, true, Name("a")));
    EXPECT_EQ(2u, TsArrayGetCount(t_array));
    EXPECT_EQ("b", Fetch(t_array, "b"));

    TsValueRelease(t_copy);
    TsValueRelease(t_array);
}

TEST(Array, CopiesMakeNestedValuesImmutable)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    TsStringRef t_text;
    ASSERT_TRUE(TsStringCreateMutable(0, t_text));
    ASSERT_TRUE(TsStringAppendNativeChars(t_text, reinterpret_cast<const char_t *>("xy"), 2));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("s"), t_text));
    TsNameRef kPath[] = {Name("n"), Name("m")};
    // Nothing is stored under "n" yet, so the path store has to make the nested array before it
    // can put "m" in it.
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kPath, 2, kTsTrue));

    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayCopy(t_array, t_copy));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValue(t_copy, true, Name("s"), t_value));
    // The string was created mutable and handed to the array as it was. Copying the outer array is
    // what froze it, since otherwise a change to the string would show through the copy.
    EXPECT_FALSE(TsStringIsMutable(static_cast<TsStringRef>(t_value)));
    ASSERT_TRUE(TsArrayFetchValue(t_copy, true, Name("n"), t_value));
    EXPECT_FALSE(TsArrayIsMutable(static_cast<TsArrayRef>(t_value)));

    // Changing the nested array through the original leaves the copy alone.
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kPath, 2, kTsFalse));
    ASSERT_TRUE(TsArrayFetchValueOnPath(t_copy, true, kPath, 2, t_value));
    EXPECT_EQ(TsValueRef(kTsTrue), t_value);
    ASSERT_TRUE(TsArrayFetchValueOnPath(t_array, true, kPath, 2, t_value));
    EXPECT_EQ(TsValueRef(kTsFalse), t_value);

    // A mutable value stored after a copy is made immutable by the next one.
    TsArrayRef t_second;
    // Copying and releasing here freezes the values held so far, which leaves t_later as the new
    // mutable value that the next copy has to find.
    ASSERT_TRUE(TsArrayCopy(t_array, t_second));
    TsValueRelease(t_second);
    TsStringRef t_later;
    ASSERT_TRUE(TsStringCreateMutable(0, t_later));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("later"), t_later));
    ASSERT_TRUE(TsArrayCopy(t_array, t_second));
    ASSERT_TRUE(TsArrayFetchValue(t_second, true, Name("later"), t_value));
    EXPECT_FALSE(TsStringIsMutable(static_cast<TsStringRef>(t_value)));
    TsValueRelease(t_second);
    // The array keeps its own reference to a stored value, so the creator still releases the one
    // it holds. Values that come from a fetch are borrowed and are not released.
    TsValueRelease(t_later);

    TsValueRelease(t_text);
    TsValueRelease(t_copy);
    TsValueRelease(t_array);
}

TEST(Array, MutableCopiesShareUntilTheirFirstChange)
{
    TsArrayRef t_array = NewArrayWithKeys({"a"});
    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayCopy(t_array, t_copy));
    TsArrayRef t_first, t_second;
    ASSERT_TRUE(TsArrayMutableCopy(t_copy, t_first));
    // One mutable copy is taken from an immutable array and the next from a mutable one, so both
    // sources are covered before either copy is changed.
    ASSERT_TRUE(TsArrayMutableCopy(t_first, t_second));
    EXPECT_TRUE(TsArrayIsMutable(t_first));
    ASSERT_TRUE(TsArrayStoreValue(t_first, true, Name("b"), Str("b")));
    // The four arrays started with the single key "a". After one add and one remove the counts
    // must be 2 for t_first, 0 for t_second and still 1 for the other two.
    ASSERT_TRUE(TsArrayRemoveValue(t_second, true, Name("a")));
    EXPECT_EQ(1u, TsArrayGetCount(t_copy));
    EXPECT_EQ(2u, TsArrayGetCount(t_first));
    EXPECT_EQ(0u, TsArrayGetCount(t_second));
    EXPECT_EQ(1u, TsArrayGetCount(t_array));

    // With other holders a mutable copy is a new array.
    TsArrayRef t_in_place;
    // The extra reference stands for another holder. The call below uses up one reference, and the
    // other keeps t_copy valid until its release at the end of the test.
    TsValueRetain(t_copy);
    ASSERT_TRUE(TsArrayMutableCopyAndRelease(t_copy, t_in_place));
    EXPECT_NE(t_copy, t_in_place);
    TsValueRelease(t_in_place);

    TsArrayRef t_made;
    ASSERT_TRUE(TsArrayCreateMutable(t_made));
    TsArrayRef t_frozen;
    // With a single holder nobody else can see the change, so the same record is made immutable,
    // and then mutable again below. The one reference passes from t_made to t_frozen to t_thawed,
    // hence a single release for all three.
    ASSERT_TRUE(TsArrayCopyAndRelease(t_made, t_frozen));
    EXPECT_EQ(t_made, t_frozen);
    EXPECT_FALSE(TsArrayIsMutable(t_frozen));
    TsArrayRef t_thawed;
    ASSERT_TRUE(TsArrayMutableCopyAndRelease(t_frozen, t_thawed));
    EXPECT_EQ(t_frozen, t_thawed);
    EXPECT_TRUE(TsArrayIsMutable(t_thawed));

    TsValueRelease(t_thawed);
    TsValueRelease(t_copy);
    TsValueRelease(t_first);
    TsValueRelease(t_second);
    TsValueRelease(t_array);
}

TEST(Array, PathsCreateReplaceAndUnshareNestedArrays)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("a"), Str("text")));
    TsNameRef kAB[] = {Name("a"), Name("b")};
    // "a" holds a string at this point. A path store that needs an array there replaces the string
    // with a new array instead of failing.
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kAB, 2, Str("x")));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValue(t_array, true, Name("a"), t_value));
    ASSERT_EQ(kTsValueTypeCodeArray, TsValueGetTypeCode(t_value));
    ASSERT_TRUE(TsArrayFetchValueOnPath(t_array, true, kAB, 2, t_value));
    EXPECT_EQ("x", Text(t_value));

    // A copy makes the nested array immutable; once shared with another
    // holder it is copied before a change, while a mutable one is changed
    // where it is.
    TsArrayRef t_snapshot;
    ASSERT_TRUE(TsArrayCopy(t_array, t_snapshot));
    TsValueRelease(t_snapshot);
    TsArrayRef t_shared;
    ASSERT_TRUE(TsArrayFetchValue(t_array, true, Name("a"), t_value));
    EXPECT_FALSE(TsArrayIsMutable(static_cast<TsArrayRef>(t_value)));
    // The fetch gives a borrowed value, so it is retained here to become a true second holder of
    // the nested array.
    t_shared = static_cast<TsArrayRef>(TsValueRetain(t_value));
    TsNameRef kAC[] = {Name("a"), Name("c")};
    // The nested array has two holders and is immutable, so the store works on a copy of it:
    // t_shared keeps only "b", while the array under "a" now has "b" and "c".
    ASSERT_TRUE(TsArrayStoreValueOnPath(t_array, true, kAC, 2, Str("y")));
    EXPECT_EQ(1u, TsArrayGetCount(t_shared));
    ASSERT_TRUE(TsArrayFetchValue(t_array, true, Name("a"), t_value));
    EXPECT_EQ(2u, TsArrayGetCount(static_cast<TsArrayRef>(t_value)));

    // Paths through something that is not an array.
    TsNameRef kABD[] = {Name("a"), Name("b"), Name("d")};
    // The path runs through the string "x" at "b". A fetch fails there, but a remove succeeds,
    // because a value that cannot exist is already gone.
    EXPECT_FALSE(TsArrayFetchValueOnPath(t_array, true, kABD, 3, t_value));
    EXPECT_TRUE(TsArrayRemoveValueOnPath(t_array, true, kABD, 3));
    TsNameRef kZ[] = {Name("z"), Name("b")};
    // The first key is missing, which also counts as removed. The count that follows checks that
    // the walk did not create "z" on its way.
    EXPECT_TRUE(TsArrayRemoveValueOnPath(t_array, true, kZ, 2));
    EXPECT_EQ(1u, TsArrayGetCount(t_array));

    // Takes "b" out of the array's own nested array and leaves "c". The one held in t_shared must
    // still have "b".
    EXPECT_TRUE(TsArrayRemoveValueOnPath(t_array, true, kAB, 2));
    ASSERT_TRUE(TsArrayFetchValue(t_array, true, Name("a"), t_value));
    EXPECT_EQ(1u, TsArrayGetCount(static_cast<TsArrayRef>(t_value)));
    EXPECT_EQ("x", Fetch(t_shared, "b"));

    TsValueRelease(t_shared);
    TsValueRelease(t_array);
}

TEST(Array, IndexKeysAreTheDecimalTextExactly)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, -3, Str("minus")));
    EXPECT_EQ("minus", Fetch(t_array, "-3"));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValueAtIndex(t_array, -3, t_value));
    EXPECT_EQ("minus", Text(t_value));
    // "07" is a different key from "7", so a lookup by the index 7 must not find it.
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("07"), Str("seven")));
    EXPECT_FALSE(TsArrayFetchValueAtIndex(t_array, 7, t_value));
    TsValueRelease(t_array);
}

TEST(Array, SequencesHoldEachIndexFromOneOnce)
{
    struct Case
    {
        std::vector<const char *> keys;
        bool sequence;
    };
    // Sequences go by the numeric value of the keys, unlike lookups: "01" counts as 1. With n keys
    // each of 1 to n must occur once, so {0, 1, 2} fails for lack of 3, and an array without keys
    // is no sequence.
    const Case kCases[] = {
        {{"1", "2", "3"}, true},
        {{"3", "1", "2"}, true},
        {{"1", "2", "4"}, false},
        {{"0", "1", "2"}, false},
        {{}, false},
        {{"01", "2"}, true},
        {{"1", "01", "3"}, false}, // 1 twice and no 2
        {{"1", "x"}, false},
        {{"-1", "1"}, false},
    };
    for (const Case &t_case : kCases)
    {
        TsArrayRef t_array = NewArrayWithKeys(t_case.keys);
        EXPECT_EQ(t_case.sequence, TsArrayIsSequence(t_array)) << t_case.keys.size() << " keys";
        TsValueRelease(t_array);
    }
}

TEST(Array, ApplyAndIterateVisitEveryElementOnce)
{
    TsArrayRef t_array = NewArrayWithKeys({"a", "b", "c", "d", "e"});
    std::set<std::string> t_seen;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    // The position starts at 0 and is moved on by the call itself. Inserting into a set fails on a
    // repeated key, so a key visited twice is caught even if the final count is right.
    while (TsArrayIterate(t_array, t_position, t_key, t_value))
        EXPECT_TRUE(t_seen.insert(TsStringGetCString(TsNameGetString(t_key))).second);
    EXPECT_EQ(5u, t_seen.size());

    int t_calls = 0;
    // The callback returns true to go on and false to stop. The counter goes to 1 (go on), then 2
    // (stop), so two of the five elements are visited, and the early stop makes the apply itself
    // return false.
    auto t_stop_at_two = [](void *p_context, TsArrayRef, TsNameRef, TsValueRef) -> bool {
        return ++*static_cast<int *>(p_context) < 2;
    };
    EXPECT_FALSE(TsArrayApply(t_array, t_stop_at_two, &t_calls));
    EXPECT_EQ(2, t_calls);
    TsValueRelease(t_array);
}

TEST(Array, EqualityNeedsTheSameValueRecords)
{
    // Two records with the same text. Arrays holding one each are unequal, and become equal once
    // both hold t_one, so elements are compared by record and not by contents.
    TsStringRef t_one = NewString("v");
    TsStringRef t_two = NewString("v");
    TsArrayRef t_left, t_right;
    ASSERT_TRUE(TsArrayCreateMutable(t_left));
    ASSERT_TRUE(TsArrayCreateMutable(t_right));
    ASSERT_TRUE(TsArrayStoreValue(t_left, true, Name("k"), t_one));
    ASSERT_TRUE(TsArrayStoreValue(t_right, true, Name("k"), t_two));
    EXPECT_FALSE(TsValueIsEqualTo(t_left, t_right));
    ASSERT_TRUE(TsArrayStoreValue(t_right, true, Name("k"), t_one));
    EXPECT_TRUE(TsValueIsEqualTo(t_left, t_right));
    EXPECT_EQ(1u, TsValueHash(t_left));

    TsStringRef t_description;
    // Arrays have no description. The call fails, so there is no string to release.
    EXPECT_FALSE(TsValueCopyDescription(t_left, t_description));

    TsValueRelease(t_one);
    TsValueRelease(t_two);
    TsValueRelease(t_left);
    TsValueRelease(t_right);
}

TEST(Array, EmptyArrayIsSharedAndImmutable)
{
    ASSERT_NE(nullptr, kTsEmptyArray);
    EXPECT_FALSE(TsArrayIsMutable(kTsEmptyArray));
    EXPECT_TRUE(TsArrayIsEmpty(kTsEmptyArray));
    TsArrayRef t_copy;
    // The empty array is shared by all its users, so a mutable copy has to be a separate record;
    // the store into it must leave the shared one empty.
    ASSERT_TRUE(TsArrayMutableCopy(kTsEmptyArray, t_copy));
    ASSERT_TRUE(TsArrayStoreValue(t_copy, true, Name("a"), kTsTrue));
    EXPECT_TRUE(TsArrayIsEmpty(kTsEmptyArray));
    TsValueRelease(t_copy);
}

TEST(Array, ImmutableArraysRefuseChanges)
{
    TsNameRef kPath[] = {TsNAME("a"), TsNAME("b")};
    // Each refused change returns false and leaves the array as it was, which the check for
    // emptiness after these calls confirms.
    EXPECT_FALSE(TsArrayStoreValue(kTsEmptyArray, true, TsNAME("a"), kTsTrue));
    EXPECT_FALSE(TsArrayStoreValueOnPath(kTsEmptyArray, true, kPath, 2, kTsTrue));
    EXPECT_FALSE(TsArrayStoreValueAtIndex(kTsEmptyArray, 1, kTsTrue));
    EXPECT_FALSE(TsArrayRemoveValue(kTsEmptyArray, true, TsNAME("a")));
    EXPECT_TRUE(TsArrayIsEmpty(kTsEmptyArray));

    TsArrayRef t_array = NewArrayWithKeys({"a"});
    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayCopy(t_array, t_copy));
    // A length of 1 uses only "a" from the path. That key exists, so the failure comes from the
    // array being immutable and not from a missing key.
    EXPECT_FALSE(TsArrayRemoveValueOnPath(t_copy, true, kPath, 1));
    EXPECT_EQ(1u, TsArrayGetCount(t_copy));
    TsValueRelease(t_copy);
    TsValueRelease(t_array);
}

TEST(Array, InternedArraysAreNotChangedInPlace)
{
    TsArrayRef t_array = NewArrayWithKeys({"a"});
    TsValueRef t_unique;
    // The call takes over the reference to t_array, so from here on only t_unique may be released
    // or handed on.
    ASSERT_TRUE(TsValueInterAndRelease(t_array, t_unique));
    ASSERT_EQ(1u, t_unique->references);
    // The caller holds the only reference, yet the uniquing table relies on
    // the contents: the mutable copy must be a new record.
    TsArrayRef t_mutable;
    ASSERT_TRUE(TsArrayMutableCopyAndRelease(static_cast<TsArrayRef>(t_unique), t_mutable));
    EXPECT_NE(static_cast<TsValueRef>(t_mutable), t_unique);
    ASSERT_TRUE(TsArrayStoreValue(t_mutable, true, Name("b"), kTsTrue));
    EXPECT_EQ(2u, TsArrayGetCount(t_mutable));

    // The table still finds an equal array afterwards.
    TsArrayRef t_again = NewArrayWithKeys({"a"});
    TsValueRef t_second;
    ASSERT_TRUE(TsValueInterAndRelease(t_again, t_second));
    // A count of 1 shows that adding "b" to t_mutable did not reach the array the table holds; a
    // change made in place would have left two keys there.
    EXPECT_EQ(1u, TsArrayGetCount(static_cast<TsArrayRef>(t_second)));
    TsValueRelease(t_second);
    TsValueRelease(t_mutable);
}

namespace
{
TsArrayKey IntegerKey(int64_t p_value)
{
    // Zeroed first, so that a number refused by the conversion still gives a defined key along
    // with the failed check.
    TsArrayKey t_key = {};
    EXPECT_TRUE(TsArrayKeyFromInteger(p_value, t_key));
    return t_key;
}

// The text is copied out before the list is released. The order is that of the table, so two equal
// results mean the same keys in the same order of slots.
std::string ListKeys(TsArrayRef p_array)
{
    TsStringRef t_list = nullptr;
    if (!TsArrayListKeys(p_array, ',', t_list))
        return "<failed>";
    std::string t_text = TsStringGetCString(t_list);
    TsValueRelease(t_list);
    return t_text;
}
} // namespace

// A whole number is the same key as the name of its digits: stored one way
// and found, replaced, compared and removed the other, in the slots the
// name would have had.
TEST(Array, NumberKeysAreTheNamesOfTheirDigits)
{
    TsArrayRef t_numbers, t_names;
    ASSERT_TRUE(TsArrayCreateMutable(t_numbers));
    ASSERT_TRUE(TsArrayCreateMutable(t_names));
    // Steps of 3 from -20 end at 58, which makes 27 keys. 7 is among them and 8 is not, as the
    // cases below need.
    for (int64_t i = -20; i <= 60; i += 3)
    {
        TsArrayKey t_key = IntegerKey(i);
        ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_numbers, false, &t_key, 1, kTsTrue));
        ASSERT_TRUE(TsArrayStoreValue(t_names, false, Name(std::to_string(i).c_str()), kTsTrue));
    }
    EXPECT_EQ(ListKeys(t_names), ListKeys(t_numbers));
    // Equality is checked both ways round, since the walk over one array and the lookup in the
    // other then meet numbers and names in swapped roles.
    EXPECT_TRUE(TsValueIsEqualTo(t_numbers, t_names));
    EXPECT_TRUE(TsValueIsEqualTo(t_names, t_numbers));

    struct Case
    {
        const char *name;
        bool case_sensitive;
        bool found;
    };
    // Only the exact decimal text finds a number's key. "07", "7.0" and " 7" also read as seven
    // but are names of their own, and leaving out case does not change that.
    const Case kCases[] = {
        {"7", true, true}, {"7", false, true}, {"-20", true, true}, {"07", true, false},
        {"07", false, false}, {"7.0", false, false}, {" 7", false, false}, {"8", false, false},
    };
    for (const Case &t_case : kCases)
    {
        TsValueRef t_value;
        EXPECT_EQ(t_case.found, TsArrayFetchValue(t_numbers, t_case.case_sensitive, Name(t_case.name), t_value))
            << t_case.name;
    }

    // Replacing by name keeps the number's key; the name keeps its own.
    ASSERT_TRUE(TsArrayStoreValue(t_numbers, true, Name("7"), Str("by name")));
    TsArrayKey t_seven = IntegerKey(7);
    ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_names, true, &t_seven, 1, Str("by number")));
    TsValueRef t_value;
    ASSERT_TRUE(TsArrayFetchValueOnKeyPath(t_numbers, true, &t_seven, 1, t_value));
    EXPECT_EQ("by name", Text(t_value));
    EXPECT_EQ("by number", Fetch(t_names, "7"));
    EXPECT_EQ(27u, TsArrayGetCount(t_numbers));
    EXPECT_FALSE(TsValueIsEqualTo(t_numbers, t_names));

    // The removes are crossed as well: the number's key goes by name and the name's key by number.
    // Equal lists afterwards show that both arrays lost the same element.
    ASSERT_TRUE(TsArrayRemoveValue(t_numbers, false, Name("7")));
    ASSERT_TRUE(TsArrayRemoveValueOnKeyPath(t_names, false, &t_seven, 1));
    EXPECT_FALSE(TsArrayFetchValueOnKeyPath(t_numbers, true, &t_seven, 1, t_value));
    EXPECT_EQ("<absent>", Fetch(t_names, "7"));
    EXPECT_EQ(ListKeys(t_names), ListKeys(t_numbers));
    TsValueRelease(t_numbers);
    TsValueRelease(t_names);
}

// A number's key hashes as the name of its digits does, at every length.
TEST(Array, NumberKeysAreFoundByTheirTextAtEveryLength)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    // Includes both ends of the range of number keys, 2^62 - 1 and -2^62, next to short values of
    // either sign.
    std::vector<int64_t> t_values = {0, -1, 9, 10, -99, 100, 4611686018427387903, -4611686018427387903 - 1};
    int64_t t_power = 1;
    for (int t_digits = 1; t_digits <= 18; t_digits++)
    {
        t_power *= 10;
        // The values around a power of ten are where the number of digits changes: 99, 100 and 101
        // for the second power, and the same with a minus sign.
        for (int64_t t_offset : {-1, 0, 1})
        {
            t_values.push_back(t_power + t_offset);
            t_values.push_back(-(t_power + t_offset));
        }
    }
    for (int64_t t_value : t_values)
    {
        TsArrayKey t_key = IntegerKey(t_value);
        ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_array, true, &t_key, 1, kTsTrue));
        EXPECT_EQ("<not a string>", Fetch(t_array, std::to_string(t_value).c_str())) << t_value;
    }
    // 9, 10, -99 and 100 are in the list twice, so the count is compared with the distinct values:
    // 112 keys from 116 entries.
    EXPECT_EQ(std::set<int64_t>(t_values.begin(), t_values.end()).size(), TsArrayGetCount(t_array));

    // The list of the keys writes each number's digits, at every length.
    std::set<std::string> t_expected, t_listed;
    for (int64_t t_value : t_values)
        t_expected.insert(std::to_string(t_value));
    std::string t_list = ListKeys(t_array);
    // Splits the list at its commas. After the last comma find gives npos, which is cut back to
    // the length, so the last key is taken too and the next start lies past the end.
    for (size_t t_start = 0, t_comma; t_start <= t_list.size(); t_start = t_comma + 1)
    {
        t_comma = std::min(t_list.find(',', t_start), t_list.size());
        EXPECT_TRUE(t_listed.insert(t_list.substr(t_start, t_comma - t_start)).second);
    }
    EXPECT_EQ(t_expected, t_listed);
    TsValueRelease(t_array);
}

// Reads of number keys in runs (each key after the one before, and two
// arrays read at one key in turn) find what each key holds, across the
// lengths of the digits, at the top of the number keys, with a key absent.
TEST(Array, NumberKeysReadInRunsFindTheirValues)
{
    const int64_t kTop = INT64_MAX >> 1;
    // Most runs cross a point where the digits get longer, such as 99 to 100 or 999999 to 1000000.
    // One passes 2^32, and the last stops at kTop itself.
    std::vector<std::pair<int64_t, int64_t>> t_runs = {{0, 45},
                                                       {85, 130},
                                                       {999985, 1000030},
                                                       {4294967270, 4294967320},
                                                       {999999999999985, 1000000000000030},
                                                       {kTop - 40, kTop}};
    TsArrayRef t_names, t_numbers;
    ASSERT_TRUE(TsArrayCreateMutable(t_names));
    ASSERT_TRUE(TsArrayCreateMutable(t_numbers));
    for (auto [t_first, t_last] : t_runs)
        for (int64_t t_value = t_first; t_value <= t_last; t_value++)
        {
            // One array keyed by the names of the digits, one by the numbers.
            TsNumberRef t_number;
            // The value is derived from the key, so a read that lands on a neighbour shows:
            // 1000030 holds 30 and 1000029 holds 29. The numbers' array holds only whether the key
            // is even.
            ASSERT_TRUE(TsNumberCreateWithReal(double(t_value % 1000), t_number));
            ASSERT_TRUE(TsArrayStoreValue(t_names, false, Name(std::to_string(t_value).c_str()), t_number));
            TsValueRelease(t_number);
            TsArrayKey t_key = IntegerKey(t_value);
            ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_numbers, false, &t_key, 1, t_value % 2 == 0 ? kTsTrue : kTsFalse));
        }
    // Removed from one array only: reads of 100 must give null there and still kTsTrue in the
    // other, even when they follow each other directly.
    ASSERT_TRUE(TsArrayRemoveValue(t_names, false, Name("100")));
    // The first pass reads both arrays at each key in turn. The second leaves out the numbers'
    // array at multiples of 3, so there the names' array is read at two keys in a row, for example
    // 3 and then 4.
    for (int t_pass = 0; t_pass < 2; t_pass++)
        for (auto [t_first, t_last] : t_runs)
            for (int64_t t_value = t_first; t_value <= t_last; t_value++)
            {
                TsArrayKey t_key = IntegerKey(t_value);
                // This form returns the value itself, with null for an absent key, instead of a
                // result flag and an out parameter.
                TsValueRef t_found = TsArrayFetchValueOnKey(t_names, false, t_key);
                if (t_value == 100)
                    EXPECT_EQ(nullptr, t_found);
                else
                {
                    ASSERT_NE(nullptr, t_found) << t_value;
                    ASSERT_EQ(kTsValueTypeCodeNumber, TsValueGetTypeCode(t_found));
                    EXPECT_EQ(double(t_value % 1000), TsNumberFetchAsReal(static_cast<TsNumberRef>(t_found))) << t_value;
                }
                // The second pass reads the numbers' array only: a run in one array.
                if (t_pass == 0 || t_value % 3 != 0)
                    EXPECT_EQ(t_value % 2 == 0 ? kTsTrue : kTsFalse, TsArrayFetchValueOnKey(t_numbers, true, t_key)) << t_value;
            }
    TsValueRelease(t_names);
    TsValueRelease(t_numbers);
}

// The list of keys holds each key once, numbers and names together, as the
// text of its name; empty without keys. A name that is not native text puts
// the list in UTF-16, with the same keys.
TEST(Array, KeyListsHoldEveryKeyOnce)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    EXPECT_EQ("", ListKeys(t_array));
    // One key with an empty name lists as the same empty text as no keys at all. It is removed
    // again so that no empty item is expected in the lists below.
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name(""), kTsTrue));
    EXPECT_EQ("", ListKeys(t_array));
    ASSERT_TRUE(TsArrayRemoveValue(t_array, true, Name("")));
    std::multiset<std::string> t_expected;
    for (int64_t i = 0; i < 300; i++)
    {
        TsArrayKey t_key = IntegerKey(i * 37 - 900);
        ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_array, true, &t_key, 1, kTsTrue));
        t_expected.insert(std::to_string(i * 37 - 900));
        // The tail of 0 to 22 letters varies the length of the names, so that short and longer
        // ones are mixed with the numbers.
        std::string t_name = "name" + std::to_string(i) + std::string(size_t(i % 23), 'x');
        ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name(t_name.c_str()), kTsTrue));
        t_expected.insert(t_name);
    }
    // Takes the list apart unit by unit and treats its end as one more separator, so the last key
    // is collected too. Units from 128 up are written as their number in angle brackets, which
    // turns 0x4E2D into <20013>. A multiset keeps repeats, so a key listed twice would not match.
    auto Listed = [](TsArrayRef p_array, uindex_t &r_length) {
        std::multiset<std::string> t_listed;
        TsStringRef t_list = nullptr;
        EXPECT_TRUE(TsArrayListKeys(p_array, '\n', t_list));
        r_length = TsStringGetLength(t_list);
        std::string t_item;
        for (uindex_t i = 0; i <= r_length; i++)
        {
            unichar_t t_char = i < r_length ? TsStringGetCharAtIndex(t_list, i) : '\n';
            if (t_char != '\n')
                t_item += t_char < 128 ? std::string(1, char(t_char)) : "<" + std::to_string(t_char) + ">";
            else
            {
                t_listed.insert(t_item);
                t_item.clear();
            }
        }
        TsValueRelease(t_list);
        return t_listed;
    };
    uindex_t t_length = 0;
    EXPECT_EQ(t_expected, Listed(t_array, t_length));

    TsStringRef t_wide = nullptr;
    const unichar_t kWide[] = {'k', 0x4E2D, 0x6587};
    ASSERT_TRUE(TsStringCreateWithChars(kWide, 3, t_wide));
    TsNameRef t_wide_name = nullptr;
    ASSERT_TRUE(TsNameCreate(t_wide, t_wide_name));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, t_wide_name, kTsTrue));
    t_expected.insert("k<20013><25991>");
    uindex_t t_wide_length = 0;
    EXPECT_EQ(t_expected, Listed(t_array, t_wide_length));
    // The new key adds three units and one separator. The other keys must keep their lengths in
    // units when the list changes to UTF-16.
    EXPECT_EQ(t_length + 4, t_wide_length);
    // This name and its string were created here and are owned by the test, unlike the names from
    // Name, so both are released.
    TsValueRelease(t_wide_name);
    TsValueRelease(t_wide);
    TsValueRelease(t_array);
}

// Number keys met in runs that share all digits but the last, runs broken
// by other lengths and signs, and the same key twice: each is found by the
// name of its text, and each name finds the number stored.
TEST(Array, NumberKeysInRunsAreFoundByTheirText)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    std::vector<int64_t> t_values;
    // Each base gives ten neighbours that differ only in the last digit, with both signs: 12 gives
    // 120 to 129 and -120 to -129. Zero comes up twice, as -0 is the same number.
    for (int64_t t_base : {0LL, 1LL, 12LL, 999LL, 123456789012LL, 46116860184273879LL})
        for (int64_t t_sign : {1LL, -1LL})
            for (int64_t t_digit = 0; t_digit <= 9; t_digit++)
                t_values.push_back(t_sign * (t_base * 10 + t_digit));
    // These break the pattern: tens that roll over (19, 20, 21), one last digit under changing
    // tens (5, 15, 25), 25 twice in a row, and changes of sign and length.
    for (int64_t t_value : {19LL, 20LL, 21LL, -19LL, -20LL, -21LL, 5LL, 15LL, 25LL, 25LL, -5LL, -15LL, 10LL, -10LL, 1LL})
        t_values.push_back(t_value);
    for (int64_t t_value : t_values)
    {
        TsArrayKey t_key = IntegerKey(t_value);
        ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_array, true, &t_key, 1, kTsTrue));
        EXPECT_EQ("<not a string>", Fetch(t_array, std::to_string(t_value).c_str())) << t_value;
    }
    EXPECT_EQ(std::set<int64_t>(t_values.begin(), t_values.end()).size(), TsArrayGetCount(t_array));
    // Stored by name, found by number, in the reverse order.
    TsArrayRef t_named;
    ASSERT_TRUE(TsArrayCreateMutable(t_named));
    for (int64_t t_value : t_values)
        ASSERT_TRUE(TsArrayStoreValue(t_named, true, Name(std::to_string(t_value).c_str()), kTsFalse));
    // Going backwards, each key comes before the one it followed when stored, so a lookup cannot
    // depend on the order of the stores.
    for (auto t_it = t_values.rbegin(); t_it != t_values.rend(); ++t_it)
    {
        TsArrayKey t_key = IntegerKey(*t_it);
        TsValueRef t_value = nullptr;
        EXPECT_TRUE(TsArrayFetchValueOnKeyPath(t_named, true, &t_key, 1, t_value)) << *t_it;
        EXPECT_EQ(kTsFalse, t_value) << *t_it;
    }
    TsValueRelease(t_named);
    TsValueRelease(t_array);
}

// Walks hand out names: a number's key becomes the very name of its digits,
// in copies sharing the table too, and the array still finds it by number.
TEST(Array, WalksGiveNumberKeysAsTheirNames)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    for (int64_t i = 1; i <= 5; i++)
    {
        TsArrayKey t_key = IntegerKey(i * 1000000007);
        ASSERT_TRUE(TsArrayStoreValueOnKeyPath(t_array, true, &t_key, 1, kTsFalse));
    }
    TsArrayRef t_copy;
    ASSERT_TRUE(TsArrayCopy(t_array, t_copy));
    std::set<std::string> t_seen;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    // The walk goes over the copy while the lookup further down uses the original, so names made
    // for the copy's keys must leave the original's number keys findable.
    while (TsArrayIterate(t_copy, t_position, t_key, t_value))
    {
        std::string t_text = TsStringGetCString(TsNameGetString(t_key));
        // A comparison by pointer: the key has to be the same record that Name gives for this
        // text, not just an equal string.
        EXPECT_EQ(Name(t_text.c_str()), t_key);
        t_seen.insert(t_text);
    }
    EXPECT_EQ((std::set<std::string>{"1000000007", "2000000014", "3000000021", "4000000028", "5000000035"}), t_seen);
    TsArrayKey t_third = IntegerKey(3000000021);
    EXPECT_TRUE(TsArrayFetchValueOnKeyPath(t_array, false, &t_third, 1, t_value));
    EXPECT_TRUE(TsArrayIsSequence(t_array) == false);
    TsValueRelease(t_copy);
    TsValueRelease(t_array);

    // Numbers too large to be held as themselves must be keyed by name.
    TsArrayKey t_key_out;
    // Number keys reach from -2^62 up to 2^62 - 1, so both ends of int64_t are refused, while
    // -2^62 is the lowest value accepted.
    EXPECT_FALSE(TsArrayKeyFromInteger(INT64_MAX, t_key_out));
    EXPECT_FALSE(TsArrayKeyFromInteger(INT64_MIN, t_key_out));
    EXPECT_TRUE(TsArrayKeyFromInteger(-(int64_t(1) << 62), t_key_out));
    EXPECT_TRUE(TsArrayKeyIsInteger(t_key_out));
}

// Index keys are numbers held as themselves; arrays of them are sequences
// just as arrays of their names are.
TEST(Array, IndexKeysFormSequencesWithNames)
{
    TsArrayRef t_array;
    ASSERT_TRUE(TsArrayCreateMutable(t_array));
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, 1, kTsTrue));
    ASSERT_TRUE(TsArrayStoreValue(t_array, true, Name("2"), kTsTrue));
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, 3, kTsTrue));
    EXPECT_TRUE(TsArrayIsSequence(t_array));
    // The element 2 was stored by name. The store by index finds it and replaces its value, so the
    // count stays at 3.
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, 2, kTsFalse));
    EXPECT_EQ(3u, TsArrayGetCount(t_array));
    // The keys are now 1, 2, 3 and 5. Four elements would need a 4, so this is no longer a
    // sequence.
    ASSERT_TRUE(TsArrayStoreValueAtIndex(t_array, 5, kTsTrue));
    EXPECT_FALSE(TsArrayIsSequence(t_array));
    TsValueRelease(t_array);
}
