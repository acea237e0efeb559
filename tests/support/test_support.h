// Helpers every test program shares: starting the foundation once, the text
// of a string, and the text of an error list. The subsystems' own support
// headers build on these instead of keeping copies.

#ifndef TS_TESTS_SUPPORT_TEST_SUPPORT_H
#define TS_TESTS_SUPPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "script/errors.h"
#include "script/globals.h"

namespace ts_test
{

// The foundation is started once for the whole test program, by whichever
// test needs it first.
inline void StartFoundation()
{
    if (kTsEmptyString == nullptr)
    {
        ASSERT_TRUE(TsInitialize());
    }
}

// The native characters of [p_string], one byte each; "<none>" for null.
inline std::string Text(TsStringRef p_string)
{
    if (p_string == nullptr)
        return "<none>";
    uindex_t t_length = TsStringGetLength(p_string);
    std::string t_text;
    t_text.reserve(t_length);
    for (uindex_t i = 0; i < t_length; i++)
        t_text += char(TsStringGetNativeCharAtIndex(p_string, i));
    return t_text;
}

// The text of [p_list], one entry a line ("code,line,column[,hint]"); ""
// when it is empty.
inline std::string ErrorText(const TsError &p_list)
{
    if (p_list.isempty())
        return "";
    TsAutoStringRef t_text;
    EXPECT_TRUE(p_list.copyasstringref(t_text.Out()));
    return Text(t_text);
}

inline std::string ParseErrors()
{
    return ErrorText(*Tsperror);
}

inline std::string ExecutionErrors()
{
    return ErrorText(*Tseerror);
}

} // namespace ts_test

#endif
