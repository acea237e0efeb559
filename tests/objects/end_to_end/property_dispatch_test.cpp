// Object property dispatch: the first row of the class chain answers, a
// property no row serves (or one without the accessor needed) adds 348 or
// 361 and leaves the context's status alone, the id row serves both the
// plain and the effective form, a subclass's own rows come before the
// object table's, and the object table's index agrees with a linear scan.

#include <gtest/gtest.h>

#include <string>

#include "objects/object.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/globals.h"

#include "../../script/handler_support.h"

namespace
{

// The hilite is a property of buttons: a bare object has no row for it.

// A class whose own table answers the id with a fixed value before the
// object table does.
class FixedIdObject : public TsObject
{
public:
    static const TsPropertyInfo kRows[];
    static const TsPropertyTable kTable;
    const TsPropertyTable *getpropertytable() const override { return &kTable; }
};

void GetFixedId(TsExecContext &, uint32_t &r_id)
{
    r_id = 4242;
}

const TsPropertyInfo FixedIdObject::kRows[] = {
    {kTsPropertyId, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_GETTER(uint32_t, GetFixedId), nullptr, false, false, 0},
};
const TsPropertyTable FixedIdObject::kTable = {&TsObject::kPropertyTable, 1, FixedIdObject::kRows};

// The engine the other object tests share (its error lists stay for the
// program's life); each test starts with empty lists.
class PropertyDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler_test::StartEngine();
        Tseerror->clear();
        Tsperror->clear();
    }
    void TearDown() override { Tseerror->clear(); }

    static uint32_t ReadUInt(TsObject &p_object, uint32_t p_which, bool p_effective, bool &r_done)
    {
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        r_done = p_object.getprop(t_ctxt, 0, p_which, kTsEmptyName, p_effective, t_value);
        if (!r_done)
            return 0;
        uint32_t t_number = 0;
        TsExecTypeConvertAndReleaseAlways(t_ctxt, t_value.type, &t_value, kTsExecValueTypeUInt, &t_number);
        return t_number;
    }
};

TEST_F(PropertyDispatchTest, TheIdRowServesThePlainAndTheEffectiveForm)
{
    TsObject t_object;
    t_object.setid(17);
    bool t_done = false;
    EXPECT_EQ(ReadUInt(t_object, kTsPropertyId, false, t_done), 17u);
    EXPECT_TRUE(t_done);
    EXPECT_EQ(ReadUInt(t_object, kTsPropertyId, true, t_done), 17u);
    EXPECT_TRUE(t_done);
}

TEST_F(PropertyDispatchTest, ASubclassRowComesFirst)
{
    FixedIdObject t_object;
    t_object.setid(17);
    bool t_done = false;
    EXPECT_EQ(ReadUInt(t_object, kTsPropertyId, false, t_done), 4242u);
    EXPECT_TRUE(t_done);
}

TEST_F(PropertyDispatchTest, NoRowOrNoAccessorAddsItsErrorAndLeavesTheStatus)
{
    TsObject t_object;
    struct Case
    {
        uint32_t which;
        bool set;
        Exec_errors error;
    } const kCases[] = {{kTsPropertyHilite, false, kTsExecErrorNoGetProperty},
                        {kTsPropertyHilite, true, kTsExecErrorNoSetProperty},
                        {kTsPropertyLongId, true, kTsExecErrorNoSetProperty},
                        {9999, false, kTsExecErrorNoGetProperty}};
    for (const Case &t_case : kCases)
    {
        Tseerror->clear();
        TsExecContext t_ctxt;
        TsExecValue t_value = {};
        bool t_done;
        if (t_case.set)
        {
            t_value.uint_value = 1;
            t_value.type = kTsExecValueTypeUInt;
            t_done = t_object.setprop(t_ctxt, 0, t_case.which, nullptr, false, t_value);
        }
        else
            t_done = t_object.getprop(t_ctxt, 0, t_case.which, nullptr, false, t_value);
        EXPECT_FALSE(t_done) << t_case.which;
        EXPECT_EQ(t_ctxt.GetExecStat(), ES_NORMAL) << t_case.which;
        EXPECT_EQ(ts_test::ExecutionErrors(), std::to_string(t_case.error) + ",0,0") << t_case.which;
    }
}

TEST_F(PropertyDispatchTest, TheObjectTableIndexAgreesWithTheScan)
{
    const TsPropertyTable &t_table = TsObject::kPropertyTable;
    EXPECT_EQ(t_table.size, 145u);
    for (uint32_t t_id = 0; t_id < 1000; t_id++)
        for (int t_flags = 0; t_flags < 4; t_flags++)
            EXPECT_EQ(TsPropertyIndex::Find(t_table.table, t_table.size, t_id, (t_flags & 1) != 0, (t_flags & 2) != 0),
                      TsPropertyIndex::Scan(t_table.table, t_table.size, t_id, (t_flags & 1) != 0, (t_flags & 2) != 0))
                << t_id;
}

} // namespace
