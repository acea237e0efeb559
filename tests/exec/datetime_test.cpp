// The DateTime module: the %-format writer against the telling dates, the
// forms the property modifiers select, the names lists and the clock.

#include "support.h"

#include "exec/exec_datetime.h"
#include "startup/engine_globals.h"

#include <cmath>
#include <regex>

using namespace exec_test;

namespace
{

// Uses records with a fixed bias for the writer, so those results depend on neither clock nor
// zone. The getters that read the running clock are checked for the shape of their text or for
// agreement with each other.
class DateTimeTest : public ExecTest
{
protected:
    std::string Format(const char *p_format, const TsDateTime &p_record)
    {
        TsAutoStringRef t_text;
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(datetime_format(g_basic_locale, p_format, p_record, t_text.Out()));
        return Text(t_text);
    }
};

// 9:05:30 in the morning of Sunday 20 December 2026, one hour east.
const TsDateTime kMorning = {2026, 12, 20, 9, 5, 30, 60};

// Runs the locale's own format strings through the writer, so the table ties them to the dates
// people see; the last rows try single codes directly.
TEST_F(DateTimeTest, FormatsTheEnglishForms)
{
    const struct
    {
        const char *format;
        const char *text;
    } t_cases[] = {
        {g_basic_locale->date_formats[0], "12/20/26"},
        {g_basic_locale->date_formats[1], "Sun, Dec 20, 2026"},
        {g_basic_locale->date_formats[2], "Sunday, December 20, 2026"},
        {g_basic_locale->time_formats[0], "9:05 AM"},
        {g_basic_locale->time_formats[1], "9:05:30 AM"},
        {g_basic_locale->time24_formats[0], "9:05"},
        {g_basic_locale->time24_formats[1], "9:05:30"},
        {kTsDateTimeInternetFormat, "Sun, 20 Dec 2026 09:05:30 +0100"},
        {kTsDateTimeDateItemsFormat, "2026,12,20,9,5,30,1"},
        {"%d/%m/%Y %H %I %J %y %%", "20/12/2026 09 09 09 26 %"},
        {"%q%#", ""},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Format(t_case.format, kMorning), t_case.text) << t_case.format;
}

TEST_F(DateTimeTest, TwelveHourClockAndBias)
{
    const struct
    {
        // The last member is the bias in minutes east. %z writes the sign once and then hours and
        // minutes of the amount: -210 is three and a half hours west, so -0330.
        TsDateTime record;
        const char *text;
    } t_cases[] = {
        {{2024, 2, 29, 0, 0, 0, 0}, "Thu 12:00 AM 0 +0000"},
        {{2024, 2, 29, 12, 1, 0, -300}, "Thu 12:01 PM 0 -0500"},
        {{2000, 1, 1, 23, 59, 0, 330}, "Sat 11:59 PM 11 +0530"},
        {{1999, 3, 1, 13, 0, 0, -210}, "Mon 1:00 PM 1 -0330"},
    };
    for (const auto &t_case : t_cases)
        EXPECT_EQ(Format("%a %#I:%M %p %#J %z", t_case.record), t_case.text);
}

// The date and time come from the running clock, so only their shape can be checked. regex_match
// needs the whole text to fit, which also rules out anything before or after it.
TEST_F(DateTimeTest, DateAndTimeFollowTheirModifiers)
{
    TsExecContext ctxt;
    const struct
    {
        // Forms 1003 and 3 give the same long shape, so the thousands do not alter it here; 1006
        // and 2007 give the short date, as 0 does.
        int32_t form;
        const char *pattern;
    } t_dates[] = {
        {0, R"(\d{1,2}/\d{1,2}/\d\d)"},
        {1, R"(\d{1,2}/\d{1,2}/\d\d)"},
        {2, R"([A-Z][a-z]{2}, [A-Z][a-z]{2} \d{1,2}, \d{4})"},
        {3, R"([A-Z][a-z]+day, [A-Z][a-z]+ \d{1,2}, \d{4})"},
        {4, R"([A-Z][a-z]{2}, \d{1,2} [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4})"},
        {1003, R"([A-Z][a-z]+day, [A-Z][a-z]+ \d{1,2}, \d{4})"},
        {1006, R"(\d{1,2}/\d{1,2}/\d\d)"},
        {2007, R"(\d{1,2}/\d{1,2}/\d\d)"},
    };
    for (const auto &t_case : t_dates)
    {
        TsAutoStringRef t_text;
        TsDateTimeGetDate(ctxt, t_case.form, t_text.Out());
        EXPECT_TRUE(std::regex_match(Text(t_text), std::regex(t_case.pattern))) << t_case.form << ": " << Text(t_text);
    }

    const struct
    {
        int32_t form;
        // The setting decides between AM or PM and the plain 24-hour text, except for form 4: the
        // internet date keeps its two-digit hour without AM or PM even when this is true.
        bool twelve;
        const char *pattern;
    } t_times[] = {
        {0, true, R"(\d{1,2}:\d\d (AM|PM))"},
        {3, true, R"(\d{1,2}:\d\d:\d\d (AM|PM))"},
        {0, false, R"(\d{1,2}:\d\d)"},
        {1003, false, R"(\d{1,2}:\d\d:\d\d)"},
        {4, true, R"([A-Z][a-z]{2}, \d{1,2} [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4})"},
    };
    for (const auto &t_case : t_times)
    {
        // Sets the global for each row. The last row is a true one, so the loop leaves the
        // twelve-hour clock on.
        Tstwelvetime = t_case.twelve;
        TsAutoStringRef t_text;
        TsDateTimeGetTime(ctxt, t_case.form, t_text.Out());
        EXPECT_TRUE(std::regex_match(Text(t_text), std::regex(t_case.pattern))) << t_case.form << ": " << Text(t_text);
    }
    // One context served all the getters above, so a single check covers them.
    EXPECT_EQ(ctxt.GetExecStat(), ES_NORMAL);
}

// The lists come back as one text with an entry a line and no newline after the last. Form 1 gives
// numbers in place of names, and 1002 gives the short weekday names.
TEST_F(DateTimeTest, NamesAndDateFormats)
{
    TsExecContext ctxt;
    TsAutoStringRef t_text;
    TsDateTimeGetMonthNames(ctxt, 0, t_text.Out());
    EXPECT_EQ(Text(t_text), "January\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nNovember\nDecember");
    TsDateTimeGetMonthNames(ctxt, 1, t_text.Out());
    EXPECT_EQ(Text(t_text), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    TsDateTimeGetWeekDayNames(ctxt, 1002, t_text.Out());
    EXPECT_EQ(Text(t_text), "Sun\nMon\nTue\nWed\nThu\nFri\nSat");
    TsDateTimeGetWeekDayNames(ctxt, 1, t_text.Out());
    EXPECT_EQ(Text(t_text), "1\n2\n3\n4\n5\n6\n7");

    const struct
    {
        // The formats themselves are returned here, not a date written with them, so the texts can
        // be compared exactly. 1006 and 2009 give the short format, as 0 does.
        int32_t form;
        const char *text;
    } t_formats[] = {{0, "%#m/%#d/%y"}, {1006, "%#m/%#d/%y"}, {1002, "%a, %b %#d, %#Y"}, {3, "%A, %B %#d, %#Y"}, {2009, "%#m/%#d/%y"}};
    for (const auto &t_case : t_formats)
    {
        TsDateTimeGetDateFormat(ctxt, t_case.form, t_text.Out());
        EXPECT_EQ(Text(t_text), t_case.text) << t_case.form;
    }
}

// The units are compared with one another, as the clock's value cannot be known beforehand.
TEST_F(DateTimeTest, ClockUnitsAndTwelveHourSetting)
{
    TsExecContext ctxt;
    double t_seconds = 0, t_long_seconds = 0, t_ticks = 0, t_ms = 0, t_long_ms = 0;
    // The order of these readings matters: the long seconds are read after the whole seconds and
    // the long milliseconds after the milliseconds, so the later one can be expected not to be
    // smaller.
    TsDateTimeGetSeconds(ctxt, t_seconds);
    TsDateTimeGetLongSeconds(ctxt, t_long_seconds);
    TsDateTimeGetTicks(ctxt, t_ticks);
    TsDateTimeGetMilliseconds(ctxt, t_ms);
    TsDateTimeGetLongMilliseconds(ctxt, t_long_ms);
    EXPECT_EQ(t_seconds, std::floor(t_seconds));
    EXPECT_EQ(t_ticks, std::floor(t_ticks));
    EXPECT_EQ(t_ms, std::floor(t_ms));
    EXPECT_GE(t_long_seconds, t_seconds);
    // There are 60 ticks in a second. The margin of two seconds covers the lost fraction and the
    // time that passes between readings.
    EXPECT_NEAR(t_ticks / 60.0, t_long_seconds, 2.0);
    EXPECT_NEAR(t_ms / 1000.0, t_long_seconds, 2.0);
    EXPECT_GE(t_long_ms, t_ms);
    // 1.7e9 seconds after 1970 falls in November 2023, so a clock counted from some other start
    // would show here.
    EXPECT_GT(t_seconds, 1.7e9);

    // Starts as false so that the true expected has to come from the getter.
    bool t_twelve = false;
    TsDateTimeGetTwelveTime(ctxt, t_twelve);
    EXPECT_TRUE(t_twelve);
    TsDateTimeSetTwelveTime(ctxt, false);
    TsDateTimeGetTwelveTime(ctxt, t_twelve);
    EXPECT_FALSE(t_twelve);
}

} // namespace
