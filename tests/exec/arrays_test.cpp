// The Arrays module's operator tests: is-an-array (an empty array is not)
// and is-among-the-keys-of under the case-sensitive flag.

#include "exec/exec_arrays.h"
#include "support.h"

using namespace exec_test;

namespace
{
class ArraysTest : public ExecTest
{
};
} // namespace

TEST_F(ArraysTest, IsAnArray)
{
    struct Case
    {
        const char *name;
        TsValueRef value;
        bool array;
    };
    const Case t_cases[] = {
        {"one element", Array({{"a", Int(1)}}), true},
        {"empty array", kTsEmptyArray, false},
        {"text", Str("a"), false},
        {"empty text", Str(""), false},
        {"null", kTsNull, false},
    };
    TsExecContext ctxt;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        bool t_result;
        TsArraysEvalIsAnArray(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, t_case.array);
        TsArraysEvalIsNotAnArray(ctxt, t_case.value, t_result);
        EXPECT_EQ(t_result, !t_case.array);
    }
}

TEST_F(ArraysTest, IsAmongTheKeysOf)
{
    TsArrayRef t_array = Array({{"a", Int(1)}, {"Key2", Str("")}});
    TsExecContext ctxt;
    bool t_result;
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("a"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("KEY2"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("b"), t_array, t_result);
    EXPECT_FALSE(t_result);
    TsArraysEvalIsNotAmongTheKeysOf(ctxt, Name("b"), t_array, t_result);
    EXPECT_TRUE(t_result);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("a"), kTsEmptyArray, t_result);
    EXPECT_FALSE(t_result);

    ctxt.SetCaseSensitive(true);
    TsArraysEvalIsAmongTheKeysOf(ctxt, Name("KEY2"), t_array, t_result);
    EXPECT_FALSE(t_result);
    TsArraysEvalIsNotAmongTheKeysOf(ctxt, Name("Key2"), t_array, t_result);
    EXPECT_FALSE(t_result);
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}
