// List builders, index sets and the intrusive linked-list helpers.

#include "foundation/foundation-private.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Drives the list builder, the index sets and the linked-list helpers through library calls, and
// checks most results as plain text. Read and Describe turn a value into a std::string and answer
// "<fails>" when the library call refuses, so a refusal can be compared like any other text. Lists
// are built by appending to a mutable list, while non-empty sets are laid out word by word through
// MakeSet. Values a test creates are released by that test, but the linked-list elements live on
// the stack and need no release.
std::string Read(TsListRef p_list)
{
    TsStringRef t_string;
    if (!TsListCopyAsString(p_list, t_string))
        return "<fails>";
    // The characters are copied out before the release, because the pointer belongs to t_string.
    std::string t_text = TsStringGetCString(t_string);
    TsValueRelease(t_string);
    return t_text;
}

std::string Describe(TsValueRef p_value)
{
    TsStringRef t_description;
    if (!TsValueCopyDescription(p_value, t_description))
        return "<fails>";
    std::string t_text = TsStringGetCString(t_description);
    TsValueRelease(t_description);
    return t_text;
}
} // namespace

TEST(List, ItemsOfEachAcceptedTypeJoinWithTheDelimiter)
{
    TsListRef t_list;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_list));
    EXPECT_TRUE(TsListIsEmpty(t_list));
    EXPECT_EQ("", Read(t_list));
    ASSERT_TRUE(TsListAppend(t_list, TsNAME("a")));
    ASSERT_TRUE(TsListAppend(t_list, TsNAME("b")));
    ASSERT_TRUE(TsListAppend(t_list, kTsTrue));
    ASSERT_TRUE(TsListAppend(t_list, kTsFalse));
    ASSERT_TRUE(TsListAppend(t_list, TsSTR("s")));
    ASSERT_TRUE(TsListAppendInteger(t_list, -12));
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so it reads back intact only
    // through an unsigned path.
    ASSERT_TRUE(TsListAppendUnsignedInteger(t_list, 4000000000u));
    // A null C string counts as an empty item, which gives the two adjacent commas after
    // 4000000000.
    ASSERT_TRUE(TsListAppendCString(t_list, nullptr));
    // Offset 1 and length 3 of "hello" select "ell".
    ASSERT_TRUE(TsListAppendSubstring(t_list, TsSTR("hello"), TsRangeMake(1, 3)));
    EXPECT_EQ("a,b,true,false,s,-12,4000000000,,ell", Read(t_list));

    TsNumberRef t_number;
    ASSERT_TRUE(TsNumberCreateWithInteger(3, t_number));
    // Numbers and arrays are refused, and a refused append must leave no trace, not even a
    // delimiter.
    EXPECT_FALSE(TsListAppend(t_list, t_number));
    EXPECT_FALSE(TsListAppend(t_list, kTsEmptyArray));
    EXPECT_EQ("a,b,true,false,s,-12,4000000000,,ell", Read(t_list));
    TsValueRelease(t_number);
    TsValueRelease(t_list);
}

TEST(List, FormattedItemsGoThroughTheStringFormatter)
{
    TsListRef t_list;
    ASSERT_TRUE(TsListCreateMutable(char_t(';'), t_list));
    ASSERT_TRUE(TsListAppendFormat(t_list, "%d-%s", 7, "x"));
    ASSERT_TRUE(TsListAppendFormat(t_list, "[%@]", TsSTR("value")));
    EXPECT_EQ("7-x;[value]", Read(t_list));
    TsValueRelease(t_list);
}

TEST(List, AnEmptyFirstItemStillCounts)
{
    TsListRef t_list;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_list));
    // Emptiness depends on whether an item was appended, not on the text length. The next append
    // must therefore write its delimiter first, giving ",x".
    ASSERT_TRUE(TsListAppend(t_list, kTsEmptyString));
    EXPECT_FALSE(TsListIsEmpty(t_list));
    EXPECT_FALSE(TsValueIsEmpty(t_list));
    ASSERT_TRUE(TsListAppendCString(t_list, "x"));
    EXPECT_EQ(",x", Read(t_list));
    TsValueRelease(t_list);
}

TEST(List, ListsAppendAsOneItemIncludingThemselves)
{
    TsListRef t_inner, t_outer;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_inner));
    ASSERT_TRUE(TsListCreateMutable(TsSTR(" | "), t_outer));
    ASSERT_TRUE(TsListAppendCString(t_inner, "1"));
    ASSERT_TRUE(TsListAppendCString(t_inner, "2"));
    ASSERT_TRUE(TsListAppendCString(t_outer, "x"));
    // The inner list goes in as its finished text "1,2", keeping its own comma inside the outer "
    // | ".
    ASSERT_TRUE(TsListAppend(t_outer, t_inner));
    EXPECT_EQ("x | 1,2", Read(t_outer));
    // Source and destination are the same list here, so the append must take the old text "1,2"
    // once and not chase its own growth.
    ASSERT_TRUE(TsListAppend(t_inner, t_inner));
    EXPECT_EQ("1,2,1,2", Read(t_inner));
    TsValueRelease(t_inner);
    TsValueRelease(t_outer);
}

TEST(List, CopiesAreUnchangedByLaterAppends)
{
    TsListRef t_list;
    ASSERT_TRUE(TsListCreateMutable(char_t('\n'), t_list));
    ASSERT_TRUE(TsListAppendCString(t_list, "a"));
    TsListRef t_copy;
    // The copy carries the delimiter as well as the text, so its next item also follows a newline.
    ASSERT_TRUE(TsListCopy(t_list, t_copy));
    ASSERT_TRUE(TsListAppendCString(t_list, "b"));
    ASSERT_TRUE(TsListAppendCString(t_copy, "c"));
    EXPECT_EQ("a\nb", Read(t_list));
    EXPECT_EQ("a\nc", Read(t_copy));

    TsListRef t_other;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_other));
    ASSERT_TRUE(TsListAppendCString(t_other, "a"));
    ASSERT_TRUE(TsListAppendCString(t_other, "b"));
    // Lists compare by their text alone.
    EXPECT_FALSE(TsValueIsEqualTo(t_list, t_other));
    TsListRef t_same;
    ASSERT_TRUE(TsListCreateMutable(char_t(','), t_same));
    // This is one item holding a newline in a comma list, yet its text matches the two items "a"
    // and "b" joined by a newline.
    ASSERT_TRUE(TsListAppendNativeChars(t_same, reinterpret_cast<const char_t *>("a\nb"), 3));
    EXPECT_TRUE(TsValueIsEqualTo(t_list, t_same));
    EXPECT_EQ(TsValueHash(t_list), TsValueHash(t_same));
    EXPECT_EQ("<fails>", Describe(t_list));

    TsStringRef t_string;
    // This call uses up the reference to t_copy, so t_copy is not released below.
    ASSERT_TRUE(TsListCopyAsStringAndRelease(t_copy, t_string));
    EXPECT_STREQ("a\nc", TsStringGetCString(t_string));
    TsValueRelease(t_string);
    TsValueRelease(t_same);
    TsValueRelease(t_other);
    TsValueRelease(t_list);
}

TEST(List, EmptyListUsesNewlineAndHasNoText)
{
    ASSERT_NE(nullptr, kTsEmptyList);
    EXPECT_TRUE(TsListIsEmpty(kTsEmptyList));
    TsListRef t_copy;
    ASSERT_TRUE(TsListCopy(kTsEmptyList, t_copy));
    ASSERT_TRUE(TsListAppendCString(t_copy, "a"));
    ASSERT_TRUE(TsListAppendCString(t_copy, "b"));
    EXPECT_EQ("a\nb", Read(t_copy));
    EXPECT_TRUE(TsListIsEmpty(kTsEmptyList));
    TsValueRelease(t_copy);
}

TEST(Set, EmptySetDescribesAsBracesAndHashesToZero)
{
    ASSERT_NE(nullptr, kTsEmptySet);
    EXPECT_EQ("{}", Describe(kTsEmptySet));
    EXPECT_EQ(0u, TsValueHash(kTsEmptySet));
    TsValueRef t_copy;
    ASSERT_TRUE(TsValueCopy(kTsEmptySet, t_copy));
    // Copying the constant gives back the same instance, and the release below balances that copy.
    EXPECT_EQ(TsValueRef(kTsEmptySet), t_copy);
    TsValueRelease(t_copy);
}

// Sets are only made inside the library; build them from the record layout
// the value core sees, to check description, hash and equality together.
namespace
{
struct TestSet : __TsSet
{
    // Bit b of word w stands for member 32 * w + b, so the words 0x5 and 0x80000000 hold 0, 2 and
    // 32 + 31 = 63.
    uint32_t *words;
    uindex_t word_count;
};

TsSetRef MakeSet(std::initializer_list<uint32_t> p_words)
{
    TestSet *t_set = nullptr;
    EXPECT_TRUE(__TsValueCreate(kTsValueTypeCodeSet, t_set));
    EXPECT_TRUE(TsMemoryNewArray(uindex_t(p_words.size()), t_set->words));
    // Counts words, not members, so trailing zero words are included.
    t_set->word_count = uindex_t(p_words.size());
    uindex_t i = 0;
    for (uint32_t t_word : p_words)
        t_set->words[i++] = t_word;
    return t_set;
}
} // namespace

TEST(Set, MembersDescribeInOrderAndTrailingZeroWordsDoNotCount)
{
    TsSetRef t_set = MakeSet({0x5, 0x80000000u});
    EXPECT_EQ("{0,2,63}", Describe(t_set));
    TsSetRef t_padded = MakeSet({0x5, 0x80000000u, 0, 0});
    EXPECT_TRUE(TsValueIsEqualTo(t_set, t_padded));
    // Equal sets must hash alike, so the padding words may not affect the hash either.
    EXPECT_EQ(TsValueHash(t_set), TsValueHash(t_padded));
    TsSetRef t_other = MakeSet({0x5});
    EXPECT_FALSE(TsValueIsEqualTo(t_set, t_other));
    TsSetRef t_zero = MakeSet({0, 0});
    EXPECT_TRUE(TsValueIsEqualTo(t_zero, kTsEmptySet));
    TsValueRelease(t_zero);
    TsValueRelease(t_set);
    TsValueRelease(t_padded);
    TsValueRelease(t_other);
}

TEST(LinkedList, PushBackAppendsAndPopFrontTakesTheFirst)
{
    // The helpers link elements through their own next field.
    struct Element
    {
        Element *next;
        int value;
    };
    Element t_elements[3] = {{nullptr, 1}, {nullptr, 2}, {nullptr, 3}};
    Element *t_list = nullptr;
    for (Element &t_element : t_elements)
        TsListPushBack(t_list, &t_element);
    EXPECT_EQ(&t_elements[0], t_list);
    EXPECT_EQ(1, TsListPopFront(t_list)->value);
    EXPECT_EQ(2, TsListPopFront(t_list)->value);
    // Element 1 goes behind 3, the one element left. Its old link to element 2 must not survive,
    // or the list would not end after it.
    TsListPushBack(t_list, &t_elements[0]);
    EXPECT_EQ(3, TsListPopFront(t_list)->value);
    EXPECT_EQ(1, TsListPopFront(t_list)->value);
    EXPECT_EQ(nullptr, t_list);
    EXPECT_EQ(nullptr, TsListPopFront(t_list));
}
