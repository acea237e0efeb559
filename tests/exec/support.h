// Helpers shared by the exec-module tests: starting the libraries once, a
// fixture with fresh error lists, small value builders and a reader of the
// execution error list.

#ifndef TS_TESTS_EXEC_SUPPORT_H
#define TS_TESTS_EXEC_SUPPORT_H

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"
#include "startup/clear_globals.h"
#include "system/system.h"
#include "tests/support/test_support.h"

namespace exec_test
{

using ts_test::ExecutionErrors;
using ts_test::Text;

// The error number of the last entry, 0 when the list is empty.
inline int LastErrorCode()
{
    std::string t_text = ExecutionErrors();
    if (t_text.empty())
        return 0;
    size_t t_start = t_text.rfind('\n');
    t_start = t_start == std::string::npos ? 0 : t_start + 1;
    return std::stoi(t_text.substr(t_start));
}

// Starts the foundation and the system object once (the math operations
// read the system error number and the engine's infinity), and gives each
// test empty error lists.
class ExecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts_test::StartFoundation();
        if (Tssystem == nullptr)
        {
            ASSERT_TRUE(TsS_init());
        }
        X_clear_globals();
        ASSERT_TRUE(TsErrorListsCreate());
    }
    void TearDown() override
    {
        for (TsValueRef t_value : m_values)
            TsValueRelease(t_value);
        TsErrorListsDelete();
        X_clear_globals();
    }

    // Values made by the builders below live until the end of the test.
    template <typename T>
    T *Keep(T *p_value)
    {
        m_values.push_back(p_value);
        return p_value;
    }

    TsStringRef Str(const char *p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithCString(p_text, t_string));
        return Keep(t_string);
    }
    // A string from UTF-16 code units.
    TsStringRef Utf16(std::u16string p_text)
    {
        TsStringRef t_string = nullptr;
        EXPECT_TRUE(TsStringCreateWithChars(p_text.data(), uindex_t(p_text.size()), t_string));
        return Keep(t_string);
    }
    TsNumberRef Num(double p_value)
    {
        TsNumberRef t_number = nullptr;
        EXPECT_TRUE(TsNumberCreateWithReal(p_value, t_number));
        return Keep(t_number);
    }
    TsNumberRef Int(int32_t p_value)
    {
        TsNumberRef t_number = nullptr;
        EXPECT_TRUE(TsNumberCreateWithInteger(p_value, t_number));
        return Keep(t_number);
    }
    TsDataRef Data(const char *p_bytes)
    {
        TsDataRef t_data = nullptr;
        EXPECT_TRUE(TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(p_bytes), uindex_t(strlen(p_bytes)), t_data));
        return Keep(t_data);
    }
    TsNameRef Name(const char *p_text)
    {
        TsNameRef t_name = nullptr;
        EXPECT_TRUE(TsNameCreateWithCString(p_text, t_name));
        return Keep(t_name);
    }
    // An immutable array of the given elements, keys matched exactly.
    TsArrayRef Array(std::initializer_list<std::pair<const char *, TsValueRef>> p_elements)
    {
        TsArrayRef t_array = nullptr;
        EXPECT_TRUE(TsArrayCreateMutable(t_array));
        for (const auto &t_element : p_elements)
            EXPECT_TRUE(TsArrayStoreValue(t_array, true, Name(t_element.first), t_element.second));
        TsArrayRef t_copy = nullptr;
        EXPECT_TRUE(TsArrayCopyAndRelease(t_array, t_copy));
        return Keep(t_copy);
    }

    // The element under [p_key] as a real; NaN when missing or not a number.
    double RealAt(TsArrayRef p_array, const char *p_key)
    {
        TsValueRef t_value;
        if (!TsArrayFetchValue(p_array, true, Name(p_key), t_value) || TsValueGetTypeCode(t_value) != kTsValueTypeCodeNumber)
            return __builtin_nan("");
        return TsNumberFetchAsReal(TsNumberRef(t_value));
    }

private:
    std::vector<TsValueRef> m_values;
};

} // namespace exec_test

#endif
