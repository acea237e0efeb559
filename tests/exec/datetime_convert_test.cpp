// The DateTime module's reading side: the number reader, the parser's
// modes, normalisation, convert between the forms (round trips, the
// Part's telling dates, internet dates against email.utils in
// tests/data/internet_dates.tsv), is-a-date, and dateTime sorting.

#include "support.h"

#include "exec/exec_datetime.h"
#include "exec/exec_strings.h"
#include "startup/engine_globals.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

using namespace exec_test;

namespace
{
// Convert forms.
constexpr int32_t kSeconds = 5, kDateItems = 6, kShortTime = 8, kLongTime = 10, kShortDate = 12, kAbbrevDate = 13,
                  kLongDate = 14, kInternet = 15;

// Expected texts are fixed because SetUp pins the C library's zone to New York and TearDown puts
// the caller's zone back. Tests go through Convert, which folds success and failure into one
// string, so a single comparison covers both the return value and the text.
class DateTimeConvertTest : public ExecTest
{
protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        // The pointer from getenv leads into the environment, which the setenv below may
        // overwrite, so the text is copied into m_old_zone first.
        const char *t_old = getenv("TZ");
        m_had_zone = t_old != nullptr;
        if (m_had_zone)
            m_old_zone = t_old;
        setenv("TZ", "America/New_York", 1);
        // Makes the C library read TZ again; without it local times could go on using the zone
        // read earlier.
        tzset();
    }
    void TearDown() override
    {
        // A variable that was unset is unset again, since an empty TZ means something different to
        // the C library than none.
        if (m_had_zone)
            setenv("TZ", m_old_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ExecTest::TearDown();
    }

    // [p_text] converted; "invalid" when it is no date in [p_from].
    std::string Convert(const char *p_text, int32_t p_from, int32_t p_to, int32_t p_to2 = 0, int32_t p_from2 = 0)
    {
        // A new context for each call, so the state of a failed conversion cannot reach the next
        // one.
        TsExecContext ctxt;
        TsAutoStringRef t_out;
        // The argument order differs from this helper's: TsD_convert takes both source forms
        // before both target forms, while Convert puts p_from2 last because few callers give it.
        if (!TsD_convert(ctxt, Str(p_text), p_from, p_from2, p_to, p_to2, t_out.Out()))
            return "invalid";
        return Text(t_out);
    }

private:
    bool m_had_zone = false;
    std::string m_old_zone;
};
} // namespace

// Works on the number reader alone first, then shows through Convert what its limit means for a
// whole date.
TEST_F(DateTimeConvertTest, NumbersAreBoundedAndSaturate)
{
    struct Case
    {
        const char *text;
        bool ok;
        int32_t value;
        // Where reading stops, on failure too. A character that cannot start a number is consumed
        // ("x" ends at 1, "+x" at 2), but one that follows digits is not ("42x" ends at 2). Digits
        // that overflow are read to their end, so the twenty nines stop at 20, before the comma.
        uindex_t end;
    } const t_cases[] = {
        {"42x", true, 42, 2},       {"-7", true, -7, 2},         {"+", false, 0, 1},
        {"x", false, 0, 1},         {"+x", false, 0, 2},         {"", false, 0, 0},
        {"2147483647", true, 2147483647, 10},
        {"2147483648", false, 0, 10}, {"99999999999999999999,", false, 0, 20},
    };
    for (const Case &t_case : t_cases)
    {
        uindex_t t_position = 0;
        int32_t t_value = 0;
        EXPECT_EQ(match_number(Str(t_case.text), t_position, t_value), t_case.ok) << t_case.text;
        // The value is compared just for successful reads; what a failed read leaves there is not
        // part of this test.
        if (t_case.ok)
            EXPECT_EQ(t_value, t_case.value);
        EXPECT_EQ(t_position, t_case.end) << t_case.text;
    }
    // A huge field makes the date invalid rather than wrapping.
    EXPECT_EQ(Convert("2024,1,1,0,0,99999999999,1", kDateItems, kSeconds), "invalid");
    // The largest day carries without wrapping (checked with Python's
    // proleptic calendar arithmetic).
    EXPECT_EQ(Convert("2024,1,2147483647,0,0,0,1", kDateItems, kDateItems), "5881634,7,10,0,0,0,2");
}

// One moment is written in every form constant declared above, then those texts are read back, so
// the writer and the parser are held to the same strings.
TEST_F(DateTimeConvertTest, TellingDatesInEveryForm)
{
    // 9:05:30 in the morning of Sunday 20 December 2026 in New York.
    const char *t_seconds = "1797775530";
    EXPECT_EQ(Convert(t_seconds, kSeconds, kShortDate), "12/20/26");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kAbbrevDate), "Sun, Dec 20, 2026");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kLongDate), "Sunday, December 20, 2026");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kShortTime), "9:05 AM");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kLongTime), "9:05:30 AM");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kInternet), "Sun, 20 Dec 2026 09:05:30 -0500");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kDateItems), "2026,12,20,9,5,30,1");
    EXPECT_EQ(Convert(t_seconds, kSeconds, kLongDate, kLongTime), "Sunday, December 20, 2026 9:05:30 AM");
    // The twelve-hour setting is a global, so it is switched back on before the conversions that
    // follow.
    Tstwelvetime = false;
    EXPECT_EQ(Convert(t_seconds, kSeconds, kShortTime), "9:05");
    Tstwelvetime = true;

    // And back.
    EXPECT_EQ(Convert("2026,12,20,9,5,30,1", kDateItems, kSeconds), t_seconds);
    // The offset counts in the reading: 09:05:30 at -0500 is 14:05:30 universal time, the moment
    // in t_seconds.
    EXPECT_EQ(Convert("Sun, 20 Dec 2026 09:05:30 -0500", kInternet, kSeconds), t_seconds);
    // A source form of 0 leaves the parser to recognise the form by itself.
    EXPECT_EQ(Convert("Sunday, December 20, 2026 9:05:30 AM", 0, kSeconds), t_seconds);
    EXPECT_EQ(Convert("12/20/26 9:05:30 AM", 0, kSeconds), t_seconds);
    // A date without a time means local midnight: 1797775530 less 32730 seconds (9 hours, 5
    // minutes and 30 seconds) is 1797742800.
    EXPECT_EQ(Convert("12/20/26", kShortDate, kSeconds), "1797742800");
    EXPECT_EQ(Convert("December 20, 2026", 0, kDateItems), "2026,12,20,0,0,0,1");
    EXPECT_EQ(Convert("Sun, Dec 20, 2026", kAbbrevDate, kDateItems), "2026,12,20,0,0,0,1");
    EXPECT_EQ(Convert("Sunday, December 20, 2026", kLongDate, kDateItems, 0), "2026,12,20,0,0,0,1");
    // The time's form goes in the last argument, p_from2. The short date also takes a four-digit
    // year, and the seconds that are not given become 0.
    EXPECT_EQ(Convert("12/20/2026 9:05 AM", kShortDate, kDateItems, 0, kShortTime), "2026,12,20,9,5,0,1");
}

// Slashed dates are checked strictly, while date items are carried over: month 13 is invalid in
// "13/1/2024", but "2024,13,1" becomes 1 January 2025.
TEST_F(DateTimeConvertTest, YearsTimesAndInvalidDates)
{
    struct Case
    {
        // Read with form 0. One- and two-digit years fall between 1935 and 2034 (34 gives 2034, 35
        // gives 1935), and a three-digit year stands as written. 12 AM is hour 0, 12 PM is hour
        // 12, and 24:00 is refused.
        const char *text;
        // The seventh item is the weekday counted from Sunday as 1, and it is worked out afresh:
        // "2024,13,1,0,0,0,1" says Sunday but comes back with 4, as 1 January 2025 is a Wednesday.
        const char *items; // dateItems, or "invalid"
    } const t_cases[] = {
        {"1/2/34", "2034,1,2,0,0,0,2"},  {"1/2/35", "1935,1,2,0,0,0,4"},   {"1/2/5", "2005,1,2,0,0,0,1"},
        {"1/2/105", "105,1,2,0,0,0,6"},  {"2/29/2023", "invalid"},         {"2/29/2024", "2024,2,29,0,0,0,5"},
        {"13/1/2024", "invalid"},        {"12/20/26 12:00 AM", "2026,12,20,0,0,0,1"},
        {"12/20/26 12:00 PM", "2026,12,20,12,0,0,1"}, {"12/20/26 13:00", "2026,12,20,13,0,0,1"},
        {"12/20/26 24:00", "invalid"},   {"12/20/26 2147483647:00 PM", "invalid"},   {"12/20/26 9:60", "invalid"},     {"", "invalid"},
        {"hello", "invalid"},            {"12/20/26 junk", "invalid"},     {"2024,13,1,0,0,0,1", "2025,1,1,0,0,0,4"},
        {"2024,3,0,0,0,0,1", "2024,2,29,0,0,0,5"}, {"32535244800", "invalid"}, {"-1", "1969,12,31,18,59,59,4"},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Convert(t_case.text, 0, kDateItems), t_case.items) << t_case.text;
    // Given as seconds, a count beyond the automatic limit converts.
    EXPECT_EQ(Convert("32535244800", kSeconds, kSeconds), "32535244800");

    // Without a year, month and day the date is today's.
    TsDateTime t_today;
    // Supplies the year that the parser has to fill in for the two incomplete texts below.
    TsS_getlocaldatetime(t_today);
    std::string t_items = Convert("9:05 PM", 0, kDateItems);
    EXPECT_EQ(t_items.substr(0, t_items.find(',')), std::to_string(t_today.year));
    // 9:05 PM becomes hour 21, and the leading comma ties the match to the start of the hour item.
    EXPECT_NE(t_items.find(",21,5,0,"), std::string::npos) << t_items;
    t_items = Convert("12/20", 0, kDateItems);
    // The weekday of 20 December changes with the year, so it is taken from the result itself; the
    // other six items are compared in full.
    EXPECT_EQ(t_items, std::to_string(t_today.year) + ",12,20,0,0,0," + t_items.substr(t_items.rfind(',') + 1));
}

// A row has three fields parted by tabs: the date as given, its seconds, and the internet date
// expected when those seconds are written in New York's zone.
TEST_F(DateTimeConvertTest, InternetDatesAgreeWithEmailUtils)
{
    std::ifstream t_file(TS_TEST_DATA_DIR "/internet_dates.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::string t_given, t_seconds, t_local;
        std::getline(t_fields, t_given, '\t');
        std::getline(t_fields, t_seconds, '\t');
        std::getline(t_fields, t_local, '\t');
        EXPECT_EQ(Convert(t_given.c_str(), kInternet, kSeconds), t_seconds) << t_given;
        // The same text must also be recognised when no form is named.
        EXPECT_EQ(Convert(t_given.c_str(), 0, kSeconds), t_seconds) << t_given;
        EXPECT_EQ(Convert(t_seconds.c_str(), kSeconds, kInternet), t_local) << t_seconds;
        t_rows++;
    }
    // An empty or cut-off table would otherwise pass without comparing anything.
    EXPECT_GT(t_rows, 10);
    // The hour is judged as written: with the offset taken off, 25:00 +0100 would be a plain
    // midnight in universal time, yet the date is invalid.
    EXPECT_EQ(Convert("Sun, 20 Dec 2026 25:00:00 +0100", kInternet, kSeconds), "invalid");
}

// The step of 277217 seconds gives 228 moments from the start of 2023 to the end of 2024 in
// universal time. The odd 17 seconds make the minutes and seconds vary too, and the span takes in
// summer and winter time.
TEST_F(DateTimeConvertTest, RoundTripsOverTwoYears)
{
    // Every 3 days and 5 hours over 2023 and 2024: seconds to each form and
    // back give the same moment (to the minute for the short forms).
    for (double t_seconds = 1672531200; t_seconds < 1735689600; t_seconds += 277200 + 17)
    {
        // The cast drops the fraction that std::to_string would write for a double, which would
        // not match the whole seconds coming back.
        std::string t_text = std::to_string(int64_t(t_seconds));
        // These two forms carry date and time together, so one form number serves both directions.
        for (int32_t t_form : {kDateItems, kInternet})
            EXPECT_EQ(Convert(Convert(t_text.c_str(), kSeconds, t_form).c_str(), t_form, kSeconds), t_text) << t_form;
        // A long date has no time in it, so the long time is added as second form; it includes the
        // seconds, and the moment comes back exactly.
        std::string t_long = Convert(t_text.c_str(), kSeconds, kLongDate, kLongTime);
        EXPECT_EQ(Convert(t_long.c_str(), 0, kSeconds), t_text) << t_long;
    }
}

TEST_F(DateTimeConvertTest, ConvertCommandAndIsADate)
{
    TsExecContext ctxt;
    TsAutoStringRef t_out;
    // A text that cannot be read as a date comes back unchanged.
    TsDateTimeExecConvert(ctxt, Str("not a date"), 0, 0, kSeconds, 0, t_out.Out());
    EXPECT_EQ(Text(t_out), "not a date");
    // Starts as true so that the false expected below has to come from the call.
    bool t_is = true;
    TsDateTimeEvalIsADate(ctxt, Str("nonsense"), t_is);
    EXPECT_FALSE(t_is);
    TsDateTimeEvalIsADate(ctxt, Str("12/20/26"), t_is);
    EXPECT_TRUE(t_is);
    // February 2024 ends on the 29th, so this is no date and the negated question answers true.
    TsDateTimeEvalIsNotADate(ctxt, Str("2/30/2024"), t_is);
    EXPECT_TRUE(t_is);
}

// Items are ordered by the moment they stand for, whatever their form, and come back with their
// text unchanged. A text that is no date goes before the dates in ascending order.
TEST_F(DateTimeConvertTest, DateTimeSortOrdersDates)
{
    TsExecContext ctxt;
    std::vector<TsStringRef> t_items = {Str("12/20/26"), Str("nonsense"), Str("1/1/2000 9:00 AM"), Str("1/1/2000"),
                                        Str("946684800")};
    TsStringRef *t_sorted = nullptr;
    uindex_t t_count = 0;
    TsStringsExecSort(ctxt, ST_ASCENDING, ST_DATETIME, t_items.data(), uindex_t(t_items.size()), nullptr, t_sorted,
                      t_count);
    // Stops here on a wrong count, since the loop below reads t_sorted up to t_count.
    ASSERT_EQ(t_count, 5u);
    std::string t_order;
    for (uindex_t i = 0; i < t_count; i++)
        t_order += Text(t_sorted[i]) + "|";
    // 946684800 is midnight of 1 January 2000 universal time, the evening
    // before in New York.
    EXPECT_EQ(t_order, "nonsense|946684800|1/1/2000|1/1/2000 9:00 AM|12/20/26|");
    // The sorted list is released with its count, as it comes back as a bare array.
    TsStringsFreeList(t_sorted, t_count);
}
