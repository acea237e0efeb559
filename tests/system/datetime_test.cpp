// Dates and times of the system layer: seconds to local dates and back
// against date(1) in a zone with daylight-saving changes
// (tests/data/local_dates.tsv, made by gen_local_dates.sh), the calendar at
// its edges, and ICU patterns turned into the engine's format language.

#include <gtest/gtest.h>

#include "system/system.h"
#include "tests/support/test_support.h"

#include <unicode/locid.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Runs the test's body in [p_zone], putting the zone back afterwards.
class ZoneScope
{
public:
    // Puts the process in p_zone for as long as the object lives. TZ belongs to the whole process,
    // so scopes have to nest and no other thread may be working with local time meanwhile.
    explicit ZoneScope(const char *p_zone)
    {
        // getenv points into the environment, and a later setenv may overwrite that text. The old
        // value is therefore copied into m_old before TZ is replaced.
        const char *t_old = getenv("TZ");
        m_had = t_old != nullptr;
        if (m_had)
            m_old = t_old;
        setenv("TZ", p_zone, 1);
        // The C library keeps its own parsed form of TZ. tzset makes it read the new value at
        // once, here and again in the destructor.
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Keeps a TZ that was unset apart from one set to an empty string; the destructor removes the
    // first and restores the second.
    bool m_had;
    std::string m_old;
};

// Writes a date in the layout of the expected column, the offset as a sign and four digits. A bias
// is held in minutes and becomes hours times 100 plus minutes: -300 gives -500 and prints as
// "-0500", -270 gives -400 - 30 = -430 and prints as "-0430". Division and remainder both truncate
// towards zero, so the two parts share a sign.
std::string Fields(const TsDateTime &p_datetime)
{
    char t_text[96];
    int t_bias = (p_datetime.bias / 60) * 100 + p_datetime.bias % 60;
    snprintf(t_text, sizeof(t_text), "%d,%d,%d,%d,%d,%d,%c%04d", p_datetime.year, p_datetime.month, p_datetime.day,
             p_datetime.hour, p_datetime.minute, p_datetime.second, t_bias < 0 ? '-' : '+', abs(t_bias));
    return t_text;
}

// date(1) writes %Y with leading zeros for years below 1000.
std::string WithoutYearZeros(std::string p_text)
{
    // Stops before a zero that stands directly in front of the comma, so "0099,1" becomes "99,1"
    // while "0,1" keeps its one digit.
    while (p_text.size() > 1 && p_text[0] == '0' && p_text[1] != ',')
        p_text.erase(0, 1);
    return p_text;
}
} // namespace

// Takes each row from seconds to universal fields, to local fields, and back again. The
// conversions to local and to universal change their argument in place, which is why the way back
// works on a copy.
TEST(SystemDateTime, SecondsToLocalAndBackAgreeWithDate)
{
    ZoneScope t_zone("America/New_York");
    std::ifstream t_file(TS_TEST_DATA_DIR "/local_dates.tsv");
    ASSERT_TRUE(t_file.good());
    std::string t_line;
    int t_rows = 0;
    while (std::getline(t_file, t_line))
    {
        std::istringstream t_fields(t_line);
        std::string t_seconds_text, t_expected;
        std::getline(t_fields, t_seconds_text, '\t');
        std::getline(t_fields, t_expected, '\t');
        double t_seconds = std::stod(t_seconds_text);

        TsDateTime t_datetime;
        ASSERT_TRUE(TsS_secondstodatetime(t_seconds, t_datetime));
        // Seconds are turned into universal time first, so the bias has to be zero until the local
        // conversion fills it in.
        EXPECT_EQ(t_datetime.bias, 0);
        TsS_datetimetolocal(t_datetime);
        EXPECT_EQ(Fields(t_datetime), WithoutYearZeros(t_expected)) << t_seconds_text;

        // Back to universal time and to seconds. Zone offsets with seconds
        // (before 1883) are not whole minutes: there only the fields count.
        TsDateTime t_universal = t_datetime;
        TsS_datetimetouniversal(t_universal);
        double t_back = 0;
        ASSERT_TRUE(TsS_datetimetoseconds(t_universal, t_back));
        // The bound is 17:00 universal time on 18 November 1883, which is noon at five hours
        // behind. Rows at or before it skip the comparison of seconds, since a bias in whole
        // minutes cannot carry their offset exactly.
        if (t_seconds > -2717650800.0)
        {
            // An hour repeated when the clocks go back reads as either.
            EXPECT_TRUE(t_back == t_seconds || t_back == t_seconds + 3600 || t_back == t_seconds - 3600)
                << t_seconds_text << " came back as " << t_back;
        }
        // Even when the seconds came back an hour off, in a repeated hour, the local clock must
        // show the same hour as before.
        TsS_datetimetolocal(t_universal);
        EXPECT_EQ(t_universal.hour, t_datetime.hour) << t_seconds_text;
        t_rows++;
    }
    // An empty or cut-off data file would run the loop few times or not at all and still pass, so
    // at least 51 rows are demanded.
    EXPECT_GT(t_rows, 50);
}

// The initialisers give year, month, day, hour, minute, second and bias. The 1900 row checks the
// century rule: that year has no 29 February, so 1 March comes 59 days after 1 January.
TEST(SystemDateTime, FieldsOutOfRangeCarry)
{
    // Month 13 of 2024 is January 2025; day 0 of March is the last of
    // February; negative minutes borrow.
    struct Case
    {
        TsDateTime datetime;
        double seconds;
    } const t_cases[] = {
        {{2024, 13, 1, 0, 0, 0, 0}, 1735689600},
        {{2024, 3, 0, 0, 0, 0, 0}, 1709164800},
        {{2024, 1, 1, 0, -1, 0, 0}, 1704067140},
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{2000, 2, 29, 12, 0, 0, 0}, 951825600},
        {{1900, 3, 1, 0, 0, 0, 0}, -2203891200},
    };
    for (const Case &t_case : t_cases)
    {
        // Starts at 1 because the 1970 row expects 0; a call that left the output untouched would
        // otherwise pass there.
        double t_seconds = 1;
        ASSERT_TRUE(TsS_datetimetoseconds(t_case.datetime, t_seconds));
        EXPECT_EQ(t_seconds, t_case.seconds);
    }
    TsDateTime t_datetime;
    // Neither a number far beyond the calendar nor a NaN has fields to give, so both must be
    // refused with false.
    EXPECT_FALSE(TsS_secondstodatetime(1e300, t_datetime));
    EXPECT_FALSE(TsS_secondstodatetime(__builtin_nan(""), t_datetime));
    // Half a second before the epoch still belongs to 1970. Rounding down would give second -1,
    // the last one of 1969.
    ASSERT_TRUE(TsS_secondstodatetime(-0.5, t_datetime));
    EXPECT_EQ(t_datetime.year, 1970);
}

// Single pattern letters turn into the "%#" forms without a leading zero, doubled ones into the
// padded forms: "d" gives "%#d" and "dd" gives "%d". Quoted text is copied without its quotes, a
// percent sign is doubled, and the narrow no-break space U+202F becomes a plain one. The era
// letter G is dropped but the space before it stays, while a zone name makes the whole pattern
// fail.
TEST(SystemDateTime, PatternsBecomeFormats)
{
    struct Case
    {
        const char16_t *pattern;
        // Put in front of the converted text unchanged: "^" with "M/d/yy" gives "^%#m/%#d/%y".
        const char *prefix;
        const char *format; // null when it cannot be converted
    } const t_cases[] = {
        {u"M/d/yy", "^", "^%#m/%#d/%y"},
        {u"EEEE, MMMM d, y", "", "%A, %B %#d, %Y"},
        {u"h:mm\u202Fa", "!", "!%#I:%M %p"},
        {u"HH:mm:ss", "!", "!%H:%M:%S"},
        {u"d 'de' MMMM 'de' y", "", "%#d de %B de %Y"},
        {u"dd.MM.yy G", "", "%d.%m.%y "},
        {u"''", "", ""},
        {u"h:mm:ss a zzzz", "!", nullptr},
        {u"50%", "", "50%%"},
    };
    for (const Case &t_case : t_cases)
    {
        std::u16string t_pattern(t_case.pattern);
        char *t_format = nullptr;
        // The pattern goes over as a pointer and a count of UTF-16 units, so the cast relies on
        // unichar_t having the size of char16_t.
        bool t_ok = TsS_datetimepatterntoformat(reinterpret_cast<const unichar_t *>(t_pattern.data()),
                                                uindex_t(t_pattern.size()), t_case.prefix, t_format);
        EXPECT_EQ(t_ok, t_case.format != nullptr);
        if (t_ok && t_case.format != nullptr)
            EXPECT_STREQ(t_format, t_case.format);
        // The caller owns the converted text. The line is reached for a refused pattern too, which
        // is one reason t_format starts as null.
        TsMemoryDeleteArray(t_format);
    }
}

// Fixes the index bases of the tables: weekdays count from Sunday at 0 and months from January at
// 0, so index 11 is December.
TEST(SystemDateTime, EnglishLocaleHasItsTexts)
{
    EXPECT_STREQ(kTsDateTimeEnglishLocale.weekday_names[0], "Sunday");
    EXPECT_STREQ(kTsDateTimeEnglishLocale.abbrev_month_names[11], "Dec");
    EXPECT_STREQ(kTsDateTimeEnglishLocale.date_formats[0], "^%#m/%#d/%y");
    EXPECT_STREQ(kTsDateTimeEnglishLocale.time_evening_suffix, "PM");
    // Whatever the settings, the locale has all its texts.
    const TsDateTimeLocale *t_locale = TsS_getdatetimelocale();
    // A fatal check, since the loop below reads through the pointer.
    ASSERT_NE(t_locale, nullptr);
    for (const char *t_name : t_locale->month_names)
        EXPECT_NE(t_name, nullptr);
    // A second call must give the same object, not a fresh one, and accordingly this test frees
    // nothing.
    EXPECT_EQ(TsS_getdatetimelocale(), t_locale);
}

// Joins one entry from each kind of table into a single string, so one comparison shows every
// difference at once. The expected names and formats depend on the ICU locale data the test runs
// with.
TEST(SystemDateTime, GermanLocaleHasGermanNamesAndFormats)
{
    TsDateTimeLocale *t_locale = nullptr;
    ASSERT_TRUE(TsS_datetimelocalecreate("de_DE", t_locale));
    std::string t_report = std::string(t_locale->month_names[2]) + "|" + t_locale->weekday_names[0] + "|" +
                           t_locale->abbrev_month_names[11] + "|" + t_locale->date_formats[0] + "|" +
                           t_locale->date_formats[1] + "|" + t_locale->date_formats[2] + "|" +
                           t_locale->time_formats[0] + "|" + t_locale->time24_formats[1];
    // The escapes \xc3\xa4 are the UTF-8 bytes of "ä", so names have to come out as UTF-8. The
    // German time formats carry no "%p", even in the table that is not the 24-hour one.
    EXPECT_EQ(t_report, "M\xc3\xa4rz|Sonntag|Dez.|^%d.%m.%y|%a, %#d. %b %Y|%A, %#d. %B %Y|!%H:%M|!%H:%M:%S");
    // A locale made by TsS_datetimelocalecreate belongs to the caller, unlike the shared one the
    // test above reads.
    TsS_datetimelocalefree(t_locale);
}

namespace
{
// Sets the locale variables for the test's body and puts them back.
class LocaleSettingsScope
{
public:
    // A null argument removes its variable, while "" sets it to empty. The cases need both, since
    // an empty setting must be passed over just like a missing one.
    LocaleSettingsScope(const char *p_all, const char *p_time, const char *p_lang)
    {
        const char *t_values[3] = {p_all, p_time, p_lang};
        for (int i = 0; i < 3; i++)
        {
            const char *t_old = getenv(kNames[i]);
            m_had[i] = t_old != nullptr;
            m_old[i] = t_old != nullptr ? t_old : "";
            if (t_values[i] != nullptr)
                setenv(kNames[i], t_values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }
    ~LocaleSettingsScope()
    {
        for (int i = 0; i < 3; i++)
            if (m_had[i])
                setenv(kNames[i], m_old[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
    }

private:
    // The order has to match t_values in the constructor, which pairs names and values by index.
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_TIME", "LANG"};
    bool m_had[3];
    std::string m_old[3];
};

// Gives the ICU name of the system locale. The name is copied into a std::string before the
// reference is released, because getName points into the locale object.
std::string SystemLocaleName()
{
    TsLocaleRef t_locale = TsS_getsystemlocale();
    if (t_locale == nullptr)
        return "<none>";
    std::string t_name = TsLocaleGetICULocale(t_locale)->getName();
    TsLocaleRelease(t_locale);
    return t_name;
}
} // namespace

// The charset and the modifier are cut off, so "fr_FR.UTF-8@euro" gives "fr_FR". "C" and "POSIX"
// stand for en_US and still end the search: with LC_ALL at "POSIX" the de_DE in LANG is not
// reached.
TEST(SystemDateTime, SystemLocaleFollowsTheSettings)
{
    ts_test::StartFoundation();
    struct Case
    {
        const char *all, *time, *lang, *name;
    };
    const Case t_cases[] = {
        {"de_DE.UTF-8", "fr_FR", "es_ES", "de_DE"}, // LC_ALL first
        {nullptr, "fr_FR.UTF-8@euro", "es_ES", "fr_FR"},
        {"", "", "pt_BR.UTF-8", "pt_BR"}, // empty settings are passed over
        {nullptr, nullptr, "C", "en_US"},
        {"POSIX", nullptr, "de_DE", "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
    };
    for (const Case &t_case : t_cases)
    {
        // Lives for one turn of the loop, so the variables are back to their old values before the
        // next case sets its own.
        LocaleSettingsScope t_scope(t_case.all, t_case.time, t_case.lang);
        EXPECT_EQ(SystemLocaleName(), t_case.name) << (t_case.all ? t_case.all : "-") << " "
                                                   << (t_case.time ? t_case.time : "-") << " "
                                                   << (t_case.lang ? t_case.lang : "-");
    }
}
