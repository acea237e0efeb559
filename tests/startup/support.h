// Helpers of the start-up tests: the foundation started once, and the text
// of a global variable.

#ifndef TS_TESTS_STARTUP_SUPPORT_H
#define TS_TESTS_STARTUP_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "script/variable.h"
#include "tests/support/test_support.h"

namespace startup_test
{

using ts_test::StartFoundation;

// The value of the global [p_name] as text; "<none>" when there is no such
// global.
inline std::string GlobalText(const char *p_name)
{
    TsVariable *t_variable = TsVariable::lookupglobal_cstring(p_name);
    if (t_variable == nullptr)
        return "<none>";
    TsValueRef t_value = t_variable->getvalueref();
    if (t_value == nullptr)
        return "";
    if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
        return std::to_string(TsNumberFetchAsInteger(static_cast<TsNumberRef>(t_value)));
    if (TsValueGetTypeCode(t_value) != kTsValueTypeCodeString)
        return "<not text>";
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    EXPECT_TRUE(TsStringConvertToUTF8(static_cast<TsStringRef>(t_value), t_utf8, t_count));
    std::string t_text(t_utf8, t_count);
    TsMemoryDeallocate(t_utf8);
    return t_text;
}

} // namespace startup_test

#endif
