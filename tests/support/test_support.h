// Helpers every test program shares: starting the foundation once, the text
// of a string, the text of an error list, and the names of the statuses, so
// that a failing test prints ES_PASS rather than 8. The subsystems' own
// support headers build on these instead of keeping copies.

#ifndef TS_TESTS_SUPPORT_TEST_SUPPORT_H
#define TS_TESTS_SUPPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/tokenizer.h"
#include "system/system.h"

#include <ostream>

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

// The name of an execution status, "ES_..."; the number for one unknown.
inline std::string StatusName(Exec_stat p_status)
{
    static const char *const s_names[] = {"ES_ERROR",        "ES_NORMAL",    "ES_NEXT_REPEAT",   "ES_EXIT_REPEAT",
                                          "ES_EXIT_HANDLER", "ES_EXIT_SWITCH", "ES_EXIT_ALL",   "ES_RETURN_HANDLER",
                                          "ES_PASS",         "ES_PASS_ALL",  "ES_NOT_HANDLED",   "ES_NOT_FOUND"};
    if (p_status >= 0 && size_t(p_status) < sizeof(s_names) / sizeof(s_names[0]))
        return s_names[p_status];
    return "Exec_stat " + std::to_string(int(p_status));
}

inline std::string ParseStatusName(Parse_status p_status)
{
    static const char *const s_names[] = {"kParseStatusError",     "kParseStatusNormal",  "kParseStatusEndOfLine",
                                          "kParseStatusEndOfFile", "kParseStatusNoMatch", "kParseStatusOperandConsumed"};
    if (size_t(p_status) < sizeof(s_names) / sizeof(s_names[0]))
        return s_names[p_status];
    return "Parse_status " + std::to_string(int(p_status));
}

inline std::string IOStatusName(IO_stat p_status)
{
    switch (p_status)
    {
    case IO_NORMAL:
        return "IO_NORMAL";
    case IO_ERROR:
        return "IO_ERROR";
    case IO_EOF:
        return "IO_EOF";
    }
    return "IO_stat " + std::to_string(int(p_status));
}

} // namespace ts_test

// GoogleTest prints statuses through these, by name.
inline void PrintTo(Exec_stat p_status, std::ostream *p_stream)
{
    *p_stream << ts_test::StatusName(p_status);
}
inline void PrintTo(Parse_status p_status, std::ostream *p_stream)
{
    *p_stream << ts_test::ParseStatusName(p_status);
}
inline void PrintTo(IO_stat p_status, std::ostream *p_stream)
{
    *p_stream << ts_test::IOStatusName(p_status);
}

#endif
