// The error lists: entry texts with positions and hints, the first location,
// the 1025-entry limit, the error lock, thrown texts, appending and clearing.

#include <gtest/gtest.h>

#include <string>

#include "script/errors.h"
#include "startup/clear_globals.h"

#include "../foundation_support.h"

using namespace script_test;

namespace
{

// Returns the whole list as one string, so a single comparison checks order, separators and hints
// together: two entries without hints read "1,2,3\n4,5,6".
std::string ListText(const TsError &p_list)
{
    return ErrorText(p_list);
}

// Each test starts from the default globals with fresh, empty lists.
class ErrorListTest : public ErrorListsTest
{
};

} // namespace

// Entries read in the order they were added, so the innermost cause heads the text. The four calls
// cover an entry without a hint and hints given as a string, a C string and a number.
TEST_F(ErrorListTest, EntriesReadFromTheInnermostCauseOutwards)
{
    TsError &t_list = *Tseerror;
    EXPECT_TRUE(t_list.isempty());
    TsAutoStringRef t_hint;
    ASSERT_TRUE(TsStringCreateWithCString("mouseUp", t_hint.Out()));
    t_list.add(620, 12, 3);
    t_list.add(241, 12, 3, t_hint.Get());
    t_list.add(353, 0, 0, "button \"OK\"");
    // The value is above 2147483647, so a hint formatted as signed would show up as -294967296.
    t_list.add(2, 0, 0, uint32_t(4000000000u));
    // An entry without a hint ends after its column, with no comma behind it; quotes inside a hint
    // stay as they are.
    EXPECT_EQ(ListText(t_list), "620,12,3\n241,12,3,mouseUp\n353,0,0,button \"OK\"\n2,0,0,4000000000");
    EXPECT_EQ(t_list.getcount(), 4);
    EXPECT_FALSE(t_list.isempty());
}

TEST_F(ErrorListTest, HintsKeepTheirFirstLineAndValuesBecomeText)
{
    TsError &t_list = *Tsperror;
    TsAutoStringRef t_lines;
    ASSERT_TRUE(TsStringCreateWithCString("first\nsecond\nthird", t_lines.Out()));
    TsAutoNumberRef t_real, t_integer;
    ASSERT_TRUE(TsNumberCreateWithReal(2.5, t_real.Out()));
    ASSERT_TRUE(TsNumberCreateWithInteger(-7, t_integer.Out()));
    TsAutoStringRef t_empty;
    ASSERT_TRUE(TsStringCreateWithCString("", t_empty.Out()));

    // Only "first" is kept. Entries are separated by line breaks, so a hint of several lines would
    // read as several entries.
    t_list.add(1, 1, 1, t_lines.Get());
    t_list.add(2, 1, 2, TsValueRef(t_real.Get()));
    t_list.add(3, 1, 3, TsValueRef(t_integer.Get()));
    t_list.add(4, 1, 4, TsValueRef(kTsTrue));
    t_list.add(5, 1, 5, TsValueRef(TsNAME("handlerName")));
    // A null value and the empty string of entry 7 both count as no hint, so these entries end
    // after the column.
    t_list.add(6, 1, 6, TsValueRef(nullptr));
    t_list.add(7, 1, 7, TsValueRef(t_empty.Get()));
    // The first line of this hint is empty, so the entry reads "8,1,8", without even a comma.
    t_list.add(8, 1, 8, "\nnothing on the first line");
    EXPECT_EQ(ListText(t_list), "1,1,1,first\n2,1,2,2.5\n3,1,3,-7\n4,1,4,true\n5,1,5,handlerName\n6,1,6\n7,1,7\n8,1,8");
}

TEST_F(ErrorListTest, FirstLocationIsTheFirstEntryWithALine)
{
    TsError &t_list = *Tseerror;
    uint16_t t_line, t_column;
    t_list.geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 0);
    EXPECT_EQ(t_column, 0);

    t_list.add(353, 0, 0);
    t_list.geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 0);

    t_list.add(100, 7, 9);
    // The location is set once: 8,1 does not replace the 7,9 recorded by the entry before it.
    t_list.add(200, 8, 1);
    t_list.geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 7);
    EXPECT_EQ(t_column, 9);
}

TEST_F(ErrorListTest, HoldsAtMost1025EntriesButStillRecordsTheFirstLocation)
{
    TsError &t_list = *Tseerror;
    for (int i = 0; i < 1025; i++)
        t_list.add(uint16_t(i % 700), 0, 0);
    EXPECT_EQ(t_list.getcount(), 1025);
    std::string t_before = ListText(t_list);

    // Entry 1026 is left out of the text and the count, but its position is still taken because no
    // earlier entry had a line.
    t_list.add(999, 44, 5);
    EXPECT_EQ(t_list.getcount(), 1025);
    EXPECT_EQ(ListText(t_list), t_before);
    uint16_t t_line, t_column;
    t_list.geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 44);
    EXPECT_EQ(t_column, 5);

    // Starts at 1 because the last entry has no line break after it: 1024 breaks separate 1025
    // entries. This checks the count against the text itself.
    size_t t_lines = 1;
    for (char c : t_before)
        t_lines += c == '\n';
    EXPECT_EQ(t_lines, 1025u);
}

// While the lock is nonzero, adding does nothing on either list. Unlike an entry beyond the limit,
// a locked one does not leave its position behind either.
TEST_F(ErrorListTest, TheErrorLockDropsEntriesOfBothLists)
{
    Tserrorlock = 1;
    Tsperror->add(10, 1, 1);
    Tseerror->add(20, 2, 2, "hint");
    Tseerror->add(21, 2, 2, uint32_t(5));
    EXPECT_TRUE(Tsperror->isempty());
    EXPECT_TRUE(Tseerror->isempty());
    uint16_t t_line, t_column;
    Tseerror->geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 0);

    // Lifting the lock brings nothing back; the list holds just the entry added afterwards.
    Tserrorlock = 0;
    Tsperror->add(10, 1, 1);
    EXPECT_EQ(ListText(*Tsperror), "10,1,1");
}

TEST_F(ErrorListTest, AThrownTextTakesNoFurtherEntries)
{
    TsAutoStringRef t_boom;
    ASSERT_TRUE(TsStringCreateWithCString("boom", t_boom.Out()));
    Tseerror->add(5, 1, 1);
    // The thrown text replaces the entry 5,1,1, and the true marks the list as thrown, which makes
    // it ignore the two entries that follow.
    Tseerror->copystringref(t_boom, true);
    EXPECT_TRUE(Tseerror->isthrown());
    Tseerror->add(241, 3, 4);
    Tseerror->add(353, 0, 0, "button 1");
    EXPECT_EQ(ListText(*Tseerror), "boom");

    // Putting a caught text back (not thrown) lets entries follow again.
    Tseerror->copystringref(t_boom, false);
    Tseerror->add(241, 3, 4);
    EXPECT_EQ(ListText(*Tseerror), "boom\n241,3,4");
}

TEST_F(ErrorListTest, AppendJoinsListsWithoutEmptyLines)
{
    TsError t_inner, t_outer, t_empty;
    t_inner.add(1, 2, 3);
    t_inner.add(4, 5, 6);
    t_outer.append(t_inner);
    EXPECT_EQ(ListText(t_outer), "1,2,3\n4,5,6");
    // An empty list must add nothing, not even a separator, or the next append would leave a blank
    // line between the entries.
    t_outer.append(t_empty);
    t_outer.append(t_inner);
    EXPECT_EQ(ListText(t_outer), "1,2,3\n4,5,6\n1,2,3\n4,5,6");
    // The count and location stay those of the list's own entries.
    EXPECT_EQ(t_outer.getcount(), 0);
    uint16_t t_line, t_column;
    t_outer.geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 0);
}

TEST_F(ErrorListTest, AppendWithoutMemoryKeepsTheListAsItWas)
{
    // Each allocation of the append failing in turn: the list is either
    // joined whole or left with its own entries, never with an empty entry
    // at its end.
    bool t_kept = false;
    // The text of a complete join: the outer list's single entry followed by the 200 of the inner
    // one.
    std::string t_joined = "1,2,3";
    for (int i = 0; i < 200; i++)
        t_joined += "\n4,5,6";
    // Each round makes a later allocation fail. If an append needed 2 allocations, rounds 1 and 2
    // would meet the failure and round 3 would end the loop, as 2 < 3; 64 is just an upper bound.
    for (uint64_t t_failing = 1; t_failing < 64; t_failing++)
    {
        // Entries enough that the outer list must grow to take them.
        TsError t_inner, t_outer;
        for (int i = 0; i < 200; i++)
            t_inner.add(4, 5, 6);
        t_outer.add(1, 2, 3);
        // Set after both lists are built, so that the failure strikes in the append and not in the
        // adds.
        ASSERT_TRUE(TsMemorySetFailingAllocation(t_failing));
        t_outer.append(t_inner);
        // The count is read and the failure switched off before ListText, whose own allocations
        // must neither be counted nor fail.
        uint64_t t_count = TsMemoryGetAllocationCount();
        ASSERT_TRUE(TsMemorySetFailingAllocation(0));
        std::string t_text = ListText(t_outer);
        if (t_count < t_failing)
        {
            EXPECT_EQ(t_text, t_joined);
            break;
        }
        EXPECT_TRUE(t_text == "1,2,3" || t_text == t_joined) << t_failing << ": " << t_text.substr(0, 20);
        t_kept = t_kept || t_text == "1,2,3";
    }
    // Some round must really have kept the old text; otherwise the loop would pass even if the
    // failures never took effect.
    EXPECT_TRUE(t_kept);
}

TEST_F(ErrorListTest, ClearEmptiesAndForgetsTheErrorObjectOfTheExecutionList)
{
    TsAutoStringRef t_boom;
    ASSERT_TRUE(TsStringCreateWithCString("boom", t_boom.Out()));
    Tseerror->add(1, 2, 3);
    Tseerror->copystringref(t_boom, true);
    // Any non-null pointer serves here, as the test merely compares it with null. Clearing
    // Tsperror must leave it alone, while clearing Tseerror resets it.
    Tserrorptr = reinterpret_cast<TsObject *>(Tseerror);
    Tsperror->clear();
    EXPECT_NE(Tserrorptr, nullptr);

    Tseerror->clear();
    EXPECT_EQ(Tserrorptr, nullptr);
    EXPECT_TRUE(Tseerror->isempty());
    EXPECT_FALSE(Tseerror->isthrown());
    EXPECT_EQ(Tseerror->getcount(), 0);
    uint16_t t_line, t_column;
    Tseerror->geterrorloc(t_line, t_column);
    EXPECT_EQ(t_line, 0);
    // Clearing also removes the thrown mark, so the list takes entries again.
    Tseerror->add(7, 0, 0);
    EXPECT_EQ(ListText(*Tseerror), "7,0,0");
}

TEST_F(ErrorListTest, CopiesAreIndependentOfLaterEntries)
{
    Tsperror->add(1, 1, 1);
    TsAutoStringRef t_copy;
    ASSERT_TRUE(Tsperror->copyasstringref(t_copy.Out()));
    // If the copy shared a string that add extends, it would now read "1,1,1\n2,2,2".
    Tsperror->add(2, 2, 2);
    EXPECT_EQ(Text(t_copy), "1,1,1");
    EXPECT_FALSE(TsStringIsMutable(t_copy));
}
