// The services with no counterpart here answer "not supported" with empty
// outputs and no crash; the web-serving settings give their desktop values;
// the interface list and the localised comparison are real.

#include "support.h"
#include "system/system_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// A null result text becomes "(none)", which keeps it apart from an empty one and shows up plainly
// in a failure message.
std::string TakeResult()
{
    const char *t_text = TsS_takeresulttext();
    return t_text == nullptr ? std::string("(none)") : std::string(t_text);
}

// Runs calls of different shapes through one table. Each entry returns its out text, or an empty
// string when the call has none, so a single comparison covers them all. The lambdas capture the
// strings by reference and have to run inside this test.
TEST(DesktopServices, EventsAndLanguagesLeaveNotSupportedForTheResult)
{
    TsAutoStringRef t_text(MakeString("put 1+1")), t_name(MakeString("Finder")), t_type(MakeString("miscdosc"));
    struct Case
    {
        const char *name;
        std::function<std::string()> call; // gives the out text, if any
    } const t_cases[] = {
        {"send", [&] { TsS_send(t_text, t_name, t_type, true); return std::string(); }},
        {"send without type", [&] { TsS_send(t_text, t_name, nullptr, false); return std::string(); }},
        {"reply", [&] { TsS_reply(t_text, nullptr, true); return std::string(); }},
        {"request class", [&] { TsAutoStringRef t_out; TsS_request_ae(kTsEmptyString, kTsRequestAEClass, t_out.Out()); return ToStd(t_out); }},
        {"request data", [&] { TsAutoStringRef t_out; TsS_request_ae(t_name, kTsRequestAEData, t_out.Out()); return ToStd(t_out); }},
        {"request program", [&] { TsAutoStringRef t_out; EXPECT_TRUE(TsS_request_program(t_text, t_name, t_out.Out())); return ToStd(t_out); }},
        {"alternate language", [&] { TsS_doalternatelanguage(t_text, t_name); return std::string(); }},
        {"system alternate language", [&] { Tssystem->DoAlternateLanguage(t_text, t_name); return std::string(); }},
        {"load fork", [&] { TsAutoStringRef t_out; TsS_loadresfile(t_name, t_out.Out()); return ToStd(t_out); }},
        {"save fork", [&] { TsS_saveresfile(t_name, kTsEmptyData); return std::string(); }},
    };
    for (const Case &t_case : t_cases)
    {
        // Takes whatever text an earlier case may have left, so that the check after the call
        // cannot be met by an old "not supported".
        TsS_takeresulttext();
        // The call has to finish before TakeResult on the next line, because the result text is
        // its side effect.
        EXPECT_EQ(t_case.call(), "") << t_case.name;
        EXPECT_EQ(TakeResult(), "not supported") << t_case.name;
    }
}

// Having no languages is a success with an empty list, not a failure. The list handed out belongs
// to the caller and is released once its text has been copied.
TEST(DesktopServices, NoAlternateLanguagesAreInstalled)
{
    TsListRef t_list = nullptr;
    ASSERT_TRUE(TsS_alternatelanguages(t_list));
    TsAutoStringRef t_text;
    ASSERT_TRUE(TsListCopyAsString(t_list, t_text.Out()));
    TsValueRelease(t_list);
    EXPECT_EQ(ToStd(t_text), "");
}

// These calls answer true even though nothing was done; the refusal travels in the error string. A
// caller that looks at the return value alone would take it for success.
TEST(DesktopServices, ResourceOperationsFillTheirErrorString)
{
    TsAutoStringRef t_file(MakeString("/tmp/x")), t_type(MakeString("TEXT")), t_id(MakeString("128")), t_name(MakeString("x"));
    struct Case
    {
        const char *name;
        // The lambda passes the error reference on to the call under test and returns that call's
        // own answer.
        std::function<bool(TsStringRef &)> call;
    } const t_cases[] = {
        {"set", [&](TsStringRef &r_error) { return TsS_setresource(t_file, t_type, t_id, t_name, kTsEmptyString, t_name, r_error); }},
        {"get", [&](TsStringRef &r_error) {
             TsAutoStringRef t_data;
             bool t_ok = TsS_getresource(t_file, t_type, t_name, t_data.Out(), r_error);
             // The data output must also be set to an empty value, not merely left alone.
             EXPECT_EQ(ToStd(t_data), "");
             return t_ok;
         }},
        {"list", [&](TsStringRef &r_error) {
             // A pointer value that no real list has. Finding null afterwards proves that the call
             // wrote its output, which a start at null could not show.
             TsListRef t_list = reinterpret_cast<TsListRef>(1);
             bool t_ok = TsS_getresources(t_file, nullptr, t_list, r_error);
             EXPECT_EQ(t_list, nullptr);
             return t_ok;
         }},
        {"copy", [&](TsStringRef &r_error) { return TsS_copyresource(t_file, t_file, t_type, t_id, nullptr, r_error); }},
        {"delete", [&](TsStringRef &r_error) { return TsS_deleteresource(t_file, t_type, t_id, r_error); }},
    };
    for (const Case &t_case : t_cases)
    {
        // Each case starts with a null error and releases the one it was given, so no text passes
        // from one case to the next.
        TsStringRef t_error = nullptr;
        EXPECT_TRUE(t_case.call(t_error)) << t_case.name;
        EXPECT_EQ(ToStd(t_error), "not supported") << t_case.name;
        TsValueRelease(t_error);
    }
    // This call has neither an answer nor an error string, so the test asks no more than that it
    // returns.
    TsS_copyresourcefork(t_file, t_file);
}

// The setters accept a value and drop it, and each getter goes on giving its fixed value. Every
// number set here differs from the one expected back, for example 7 set and 2 read, so a setter
// that began to store would be noticed.
TEST(DesktopServices, WebServingSettingsGiveTheirDesktopValues)
{
    TsS_set_errormode(3);
    EXPECT_EQ(TsS_get_errormode(), 0u);
    TsS_set_outputtextencoding(7);
    EXPECT_EQ(TsS_get_outputtextencoding(), 2u);
    TsS_set_outputlineendings(0);
    EXPECT_EQ(TsS_get_outputlineendings(), 1u);
    TsAutoStringRef t_value(MakeString("abc"));
    EXPECT_TRUE(TsS_set_session_save_path(t_value));
    EXPECT_TRUE(TsS_set_session_name(t_value));
    EXPECT_TRUE(TsS_set_session_id(t_value));
    // The setter reports success although the 99 is not kept: the lifetime reads back as 0.
    EXPECT_TRUE(TsS_set_session_lifetime(99));
    EXPECT_EQ(TsS_get_session_lifetime(), 0u);
    // The three getters share one signature, so a table of function pointers checks them alike:
    // each answers true with an empty text, even after "abc" was set.
    bool (*const t_getters[])(TsStringRef &) = {TsS_get_session_save_path, TsS_get_session_name, TsS_get_session_id};
    for (auto t_getter : t_getters)
    {
        TsAutoStringRef t_out;
        EXPECT_TRUE(t_getter(t_out.Out()));
        EXPECT_EQ(ToStd(t_out), "");
    }
    // Writing binary output is the exception in this group: it reports failure.
    EXPECT_FALSE(TsS_put_binary(4, kTsEmptyData));
}

TEST(DesktopServices, NetworkInterfacesListTheLoopbackAddress)
{
    TsAutoStringRef t_list;
    ASSERT_TRUE(TsS_getnetworkinterfaces(t_list.Out()));
    std::string t_text = "\n" + ToStd(t_list) + "\n";
    EXPECT_NE(t_text.find("\n127.0.0.1\n"), std::string::npos) << t_text;
}

// The comparison has to answer exactly -1, 0 or 1, as the results are tested for equality and not
// just for their sign. An accent, like case, decides between words with the same letters: the
// accented word in the table sorts after "ete".
TEST(DesktopServices, InternationalComparisonCollates)
{
    struct Case
    {
        const char *left, *right;
        // Negative when left sorts before right, positive when it sorts after.
        int32_t order;
    } const t_cases[] = {
        {"abc", "abc", 0},
        {"a", "B", -1}, // code units would put "B" first
        {"B", "a", 1},
        {"a", "A", -1}, // case counts only when nothing else differs
        {"\xC3\xA9t\xC3\xA9", "ete", 1},
        {"", "a", -1},
    };
    for (const Case &t_case : t_cases)
    {
        TsAutoStringRef t_left(MakeString(t_case.left)), t_right(MakeString(t_case.right));
        EXPECT_EQ(TsSystemCompareInternational(t_left, t_right), t_case.order) << t_case.left << " / " << t_case.right;
    }
}

} // namespace
