// Property rows: the fetch and store conversions and their range rules,
// enumerations with read-only elements, sets split at exact commas, custom
// records, and the row index agreeing with a linear scan on every request
// the global table can be asked.

#include <gtest/gtest.h>

#include <string>

#include "script/error_codes.h"
#include "script/exec_context.h"
#include "functions/property_table.h"
#include "script/property_codes.h"

#include "../foundation_support.h"

using namespace script_test;

namespace
{

// Checks how property rows convert and validate values, then how rows are looked up in the global
// table. The conversion tests use four local rows over two static variables: Store sends text
// through a row and returns the errors, and Fetch reads a row back as text. Tests also set the
// statics directly to produce values that a store would refuse. The lookup tests leave the local
// rows aside and query the global table.
int32_t s_int;
uint32_t s_uint;
int s_set_calls;

void GetInt(TsExecContext &, int32_t &r_value) { r_value = s_int; }
void SetInt(TsExecContext &, int32_t p_value) { s_int = p_value; s_set_calls++; }
void GetUInt(TsExecContext &, uint32_t &r_value) { r_value = s_uint; }
void SetUInt(TsExecContext &, uint32_t p_value) { s_uint = p_value; s_set_calls++; }

// The last field marks an element as read-only: "inherited" can be fetched but not stored.
const TsExecEnumTypeElementInfo kDirections[] = {{"left", 0, false}, {"right", 1, false}, {"inherited", 2, true}};
const TsExecEnumTypeInfo kDirectionInfo = {"Test.Direction", 3, kDirections};
// The number is a bit position, not a value: "link" at position 2 contributes 4 to the set.
const TsExecSetTypeElementInfo kActions[] = {{"move", 0}, {"copy", 1}, {"link", 2}};
const TsExecSetTypeInfo kActionInfo = {"Test.Actions", 3, kActions};

// The 16-bit signed row and the enumeration share s_int; the unsigned row and the set share
// s_uint. A store through one row is therefore visible through its partner.
const TsPropertyInfo kRows[] = {
    {1, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_GETTER(int32_t, GetInt), TS_PROPERTY_SETTER(int32_t, SetInt), false, false, 0},
    {2, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_GETTER(uint32_t, GetUInt), TS_PROPERTY_SETTER(uint32_t, SetUInt), false, false, 0},
    {3, false, kTsPropertyTypeEnum, &kDirectionInfo, TS_PROPERTY_GETTER(int32_t, GetInt), TS_PROPERTY_SETTER(int32_t, SetInt), false, false, 0},
    {4, false, kTsPropertyTypeSet, &kActionInfo, TS_PROPERTY_GETTER(uint32_t, GetUInt), TS_PROPERTY_SETTER(uint32_t, SetUInt), false, false, 0},
};

class PropertyRowsTest : public ErrorListsTest
{
protected:
    void SetUp() override
    {
        ErrorListsTest::SetUp();
        s_int = 0;
        s_uint = 0;
        s_set_calls = 0;
    }

    // Stores the text [p_text] through row [p_row]; answers the error list.
    std::string Store(const TsPropertyInfo &p_row, const char *p_text)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        t_value.stringref_value = t_string;
        t_value.type = kTsExecValueTypeStringRef;
        TsExecStoreProperty(t_ctxt, &p_row, nullptr, t_value);
        std::string t_errors = ExecutionErrors();
        // A conversion can fail without listing an error, as "abc" does for a number; this text
        // keeps such a failure apart from success.
        if (t_ctxt.HasError() && t_errors.empty())
            t_errors = "status error";
        // Lets a test call Store repeatedly without errors from one call appearing in the next.
        Tseerror->clear();
        return t_errors;
    }

    std::string Fetch(const TsPropertyInfo &p_row)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        TsExecFetchProperty(t_ctxt, &p_row, nullptr, t_value);
        TsStringRef t_string = nullptr;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeStringRef, &t_string);
        std::string t_text = Text(t_string);
        TsValueRelease(t_string);
        return t_text;
    }
};

TEST_F(PropertyRowsTest, StoresCheckTheRangesOfSixteenBitForms)
{
    struct Case
    {
        // An index into kRows: 0 is the signed row, with limits -32768 and 32767, and 1 the
        // unsigned row, with limit 65535.
        int row;
        const char *value;
        const char *errors;
    } const kCases[] = {
        {0, "32767", ""},     {0, "-32768", ""},    {0, "32768", "453,0,0"}, {0, "-32769", "453,0,0"},
        {1, "65535", ""},     {1, "65536", "453,0,0"}, {0, "abc", "status error"},
    };
    for (const Case &t_case : kCases)
    {
        s_set_calls = 0;
        EXPECT_EQ(Store(kRows[t_case.row], t_case.value), t_case.errors) << t_case.value;
        // An accepted value calls the setter exactly once; a refused one must not reach it at all.
        // The counter is reset for each case, so the cases do not add up.
        EXPECT_EQ(s_set_calls, *t_case.errors == 0 ? 1 : 0) << t_case.value;
    }
}

TEST_F(PropertyRowsTest, EnumerationsMatchCaselesslyAndSkipReadOnlyElements)
{
    EXPECT_EQ(Store(kRows[2], "RIGHT"), "");
    EXPECT_EQ(s_int, 1);
    EXPECT_EQ(Fetch(kRows[2]), "right");
    EXPECT_EQ(Store(kRows[2], "inherited"), "790,0,0");
    // Keeps the 1 stored by "RIGHT", as the refused store changed nothing.
    EXPECT_EQ(s_int, 1);
    // Set directly, because a store of "inherited" is refused; fetching it still gives its name.
    s_int = 2;
    EXPECT_EQ(Fetch(kRows[2]), "inherited");
    // No element has the value 7, so the fetch gives empty text.
    s_int = 7;
    EXPECT_EQ(Fetch(kRows[2]), "");
}

TEST_F(PropertyRowsTest, SetsSplitAtExactCommas)
{
    struct Case
    {
        const char *value;
        uint32_t bits;
    } const kCases[] = {{"move,copy", 3}, {"move, copy", 1}, {"", 0}, {"link,unknown,move", 5}, {"Move", 0}};
    for (const Case &t_case : kCases)
    {
        EXPECT_EQ(Store(kRows[3], t_case.value), "") << t_case.value;
        EXPECT_EQ(s_uint, t_case.bits) << t_case.value;
    }
    // 6 is 2+4, the bits of copy and link; the names come back in table order.
    s_uint = 6;
    EXPECT_EQ(Fetch(kRows[3]), "copy,link");
}

TEST_F(PropertyRowsTest, TheIndexFindsTheFirstMatchOfTheLinearScan)
{
    // Every id of the global table (and one past), with every flag pair.
    for (uint32_t t_id = 0; t_id < 1000; t_id++)
        for (int t_flags = 0; t_flags < 4; t_flags++)
        {
            // Counts 0 to 3 through the flag pairs: 2, for example, means keyed but not effective.
            bool t_effective = (t_flags & 1) != 0, t_keyed = (t_flags & 2) != 0;
            // The linear scan is the reference. The index must give the same answer for ids that
            // have no row as well as for those that do.
            EXPECT_EQ(TsPropertyIndex::Find(kTsPropertyInfoTable, kTsPropertyInfoTableSize, t_id, t_effective, t_keyed),
                      TsPropertyIndex::Scan(kTsPropertyInfoTable, kTsPropertyInfoTableSize, t_id, t_effective, t_keyed))
                << t_id;
        }
}

TEST_F(PropertyRowsTest, StackLimitFormsFindTheirOwnRows)
{
    const TsPropertyInfo *t_plain = TsPropertyFindGlobalRow(kTsPropertyStackLimit, false, false);
    const TsPropertyInfo *t_effective = TsPropertyFindGlobalRow(kTsPropertyStackLimit, true, false);
    // Both rows must exist before their setters are read below.
    ASSERT_NE(t_plain, nullptr);
    ASSERT_NE(t_effective, nullptr);
    EXPECT_NE(t_plain, t_effective);
    EXPECT_NE(t_plain->setter, nullptr);
    // The effective form has no setter, so finding the wrong row would confuse a readable limit
    // with one that can be set.
    EXPECT_EQ(t_effective->setter, nullptr);
}

} // namespace
