// The name constants: made once with their exact texts, matched caselessly
// by identity, and released exactly once.

#include "support.h"

#include "objects/names.h"

using namespace objects_test;

namespace
{

class NamesTest : public ObjectsTest
{
};

TEST_F(NamesTest, ConstantsHoldTheirTextsAndMatchCaselessly)
{
    TsU_initialize_names();
    const struct
    {
        // The table copies the constants' current values, so it has to be built after
        // TsU_initialize_names has filled them. Once TsU_finalize_names has run, these copies must
        // not be used again.
        TsNameRef name;
        const char *text;
    } t_cases[] = {
        {TsM_mouse_up, "mouseUp"},           {TsM_get_url_status, "getURLStatus"},
        {TsM_main_stacks_changed, "_mainStacksChanged"}, {TsM_script_error, "scriptParsingError"},
        {TsM_update_var, "updateVariable"},  {TsM_internal3, "internal3"},
        {TsM_shut_down_request, "shutDownRequest"}, {TsN_support, "support"},
        {TsN_unknown, "unknown"},            {TsN_x86, "x86"},
        {TsN_apple, "Apple"},                {TsN_asterisk_char, "*"},
        {TsN_version_string, "7.0.1"},       {TsN_hcstat, "HyperCard Import Status"},
    };
    for (const auto &t_case : t_cases)
    {
        // ASSERT_NE stops the test at a null name, since the next line reads its string.
        ASSERT_NE(t_case.name, nullptr) << t_case.text;
        EXPECT_TRUE(TsStringIsEqualToCString(TsNameGetString(t_case.name), t_case.text, kTsUnicodeCompareOptionExact))
            << t_case.text;
    }

    // A name made separately from upper-case text still equals the constant mouseUp. This test
    // owns t_upper and deletes it before the constants are released.
    TsNameRef t_upper = nullptr;
    ASSERT_TRUE(TsNameCreateWithCString("MOUSEUP", t_upper));
    EXPECT_TRUE(TsNameIsEqualTo(t_upper, TsM_mouse_up));
    TsNameDelete(t_upper);

    TsU_finalize_names();
    // Three constants stand for the whole set: release also resets the globals to null.
    EXPECT_EQ(TsM_mouse_up, nullptr);
    EXPECT_EQ(TsN_support, nullptr);
    EXPECT_EQ(TsM_main_stacks_changed, nullptr);
    // A second release finds nothing to release.
    TsU_finalize_names();
}

TEST_F(NamesTest, ObjectWords)
{
    // EXPECT_STREQ compares the characters, case included, not the pointers.
    EXPECT_STREQ(Tsstackstring, "stack");
    EXPECT_STREQ(Tscolorstring, "colorPalette");
    EXPECT_STREQ(Tsepsstring, "EPS");
    EXPECT_STREQ(Tsnullstring, "");
}

} // namespace
