// Shared helpers of the script tests that need the foundation but no parsed
// scripts: starting the foundation, reading strings back as text, and a
// fixture that gives each test default globals and fresh, empty error lists.

#ifndef TS_TESTS_SCRIPT_FOUNDATION_SUPPORT_H
#define TS_TESTS_SCRIPT_FOUNDATION_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "script/errors.h"
#include "startup/clear_globals.h"
#include "tests/support/test_support.h"

namespace script_test
{

using ts_test::ErrorText;
using ts_test::ExecutionErrors;
using ts_test::ParseErrors;
using ts_test::StartFoundation;
using ts_test::Text;

// A new string of the UTF-8 [p_text].
inline TsStringRef Native(const char *p_text)
{
    TsStringRef t_string = nullptr;
    EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
    return t_string;
}

// Each test starts from the default globals with fresh, empty error lists.
class ErrorListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartFoundation();
        // Lists another fixture made are freed first: X_clear_globals only
        // forgets them.
        TsErrorListsDelete();
        X_clear_globals();
        ASSERT_TRUE(TsErrorListsCreate());
    }
    void TearDown() override
    {
        TsErrorListsDelete();
        X_clear_globals();
    }
};

} // namespace script_test

#endif
