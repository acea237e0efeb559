// Dates and times for the execution layer: the clock in local time,
// conversions between local time, universal time and seconds, and the
// user's date locale (names and formats) made once from ICU's data for the
// locale the environment names.

#include "system/system.h"
// The date formats and names, through the tables that load ICU on first
// use.
#include "foundation/foundation-icu.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

// [SECTION] The English locale

const TsDateTimeLocale kTsDateTimeEnglishLocale = {
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"^%#m/%#d/%y", "%a, %b %#d, %#Y", "%A, %B %#d, %#Y"},
    {"!%#I:%M %p", "!%#I:%M:%S %p"},
    {"!%#H:%M", "!%#H:%M:%S"},
    "AM",
    "PM",
};

// [SECTION] Calendar arithmetic

namespace
{
// Days from 1 January 1970 to the given proleptic Gregorian date; months
// outside 1 to 12 carry into the year.
int64_t DateTimeDaysFromCivil(int64_t p_year, int64_t p_month, int64_t p_day)
{
    // Month carry first, floor division for negative months.
    int64_t t_month0 = p_month - 1;
    p_year += t_month0 >= 0 ? t_month0 / 12 : -((11 - t_month0) / 12);
    t_month0 -= 12 * (t_month0 >= 0 ? t_month0 / 12 : -((11 - t_month0) / 12));
    int64_t t_month = t_month0 + 1;
    p_year -= t_month <= 2 ? 1 : 0;
    int64_t t_era = (p_year >= 0 ? p_year : p_year - 399) / 400;
    int64_t t_yoe = p_year - t_era * 400;
    int64_t t_doy = (153 * (t_month + (t_month > 2 ? -3 : 9)) + 2) / 5 + 1 - 1;
    int64_t t_doe = t_yoe * 365 + t_yoe / 4 - t_yoe / 100 + t_doy;
    return t_era * 146097 + t_doe - 719468 + (p_day - 1);
}

void DateTimeCivilFromDays(int64_t p_days, int32_t &r_year, int32_t &r_month, int32_t &r_day)
{
    p_days += 719468;
    int64_t t_era = (p_days >= 0 ? p_days : p_days - 146096) / 146097;
    int64_t t_doe = p_days - t_era * 146097;
    int64_t t_yoe = (t_doe - t_doe / 1460 + t_doe / 36524 - t_doe / 146096) / 365;
    int64_t t_year = t_yoe + t_era * 400;
    int64_t t_doy = t_doe - (365 * t_yoe + t_yoe / 4 - t_yoe / 100);
    int64_t t_mp = (5 * t_doy + 2) / 153;
    int64_t t_day = t_doy - (153 * t_mp + 2) / 5 + 1;
    int64_t t_month = t_mp < 10 ? t_mp + 3 : t_mp - 9;
    r_year = int32_t(t_year + (t_month <= 2 ? 1 : 0));
    r_month = int32_t(t_month);
    r_day = int32_t(t_day);
}

int64_t DateTimeFieldsToSeconds(const TsDateTime &p_datetime)
{
    return DateTimeDaysFromCivil(p_datetime.year, p_datetime.month, p_datetime.day) * 86400 +
           int64_t(p_datetime.hour) * 3600 + int64_t(p_datetime.minute) * 60 + int64_t(p_datetime.second);
}

void DateTimeSecondsToFields(int64_t p_seconds, TsDateTime &r_datetime)
{
    int64_t t_days = p_seconds >= 0 ? p_seconds / 86400 : -((86399 - p_seconds) / 86400);
    int64_t t_rest = p_seconds - t_days * 86400;
    DateTimeCivilFromDays(t_days, r_datetime.year, r_datetime.month, r_datetime.day);
    r_datetime.hour = int32_t(t_rest / 3600);
    r_datetime.minute = int32_t((t_rest / 60) % 60);
    r_datetime.second = int32_t(t_rest % 60);
}

// Seconds of about a million years either side of 1970.
constexpr double kDateTimeSecondsLimit = 3.15e13;
} // namespace

// [SECTION] Local and universal time

void TsS_getlocaldatetime(TsDateTime &r_datetime)
{
    time_t t_now = time_t(std::floor(TsS_time()));
    struct tm t_local;
    localtime_r(&t_now, &t_local);
    r_datetime.year = t_local.tm_year + 1900;
    r_datetime.month = t_local.tm_mon + 1;
    r_datetime.day = t_local.tm_mday;
    r_datetime.hour = t_local.tm_hour;
    r_datetime.minute = t_local.tm_min;
    r_datetime.second = t_local.tm_sec;
    r_datetime.bias = int32_t(t_local.tm_gmtoff / 60);
}

void TsS_datetimetouniversal(TsDateTime &x_datetime)
{
    // The fields as if universal, then corrected by the zone's offset at
    // that moment; a second pass settles moments near a change of offset.
    int64_t t_wall = DateTimeFieldsToSeconds(x_datetime);
    int64_t t_guess = t_wall;
    for (int t_pass = 0; t_pass < 2; t_pass++)
    {
        time_t t_time = time_t(t_guess);
        struct tm t_local;
        if (localtime_r(&t_time, &t_local) == nullptr)
            break;
        t_guess = t_wall - t_local.tm_gmtoff;
    }
    DateTimeSecondsToFields(t_guess, x_datetime);
    x_datetime.bias = 0;
}

void TsS_datetimetolocal(TsDateTime &x_datetime)
{
    int64_t t_seconds = DateTimeFieldsToSeconds(x_datetime);
    time_t t_time = time_t(t_seconds);
    struct tm t_local;
    int64_t t_offset = 0;
    if (localtime_r(&t_time, &t_local) != nullptr)
        t_offset = t_local.tm_gmtoff;
    DateTimeSecondsToFields(t_seconds + t_offset, x_datetime);
    x_datetime.bias = int32_t(t_offset / 60);
}

bool TsS_datetimetoseconds(const TsDateTime &p_datetime, double &r_seconds)
{
    r_seconds = double(DateTimeFieldsToSeconds(p_datetime));
    return true;
}

bool TsS_secondstodatetime(double p_seconds, TsDateTime &r_datetime)
{
    if (!std::isfinite(p_seconds) || std::fabs(p_seconds) > kDateTimeSecondsLimit)
        return false;
    DateTimeSecondsToFields(int64_t(std::trunc(p_seconds)), r_datetime);
    r_datetime.bias = 0;
    return true;
}

// [SECTION] The user's date locale

namespace
{
// UTF-16 text ICU's C interface wrote, owned.
struct DateTimeText
{
    UChar *chars = nullptr;
    int32_t length = 0;
    DateTimeText() = default;
    DateTimeText(const DateTimeText &) = delete;
    DateTimeText &operator=(const DateTimeText &) = delete;
    ~DateTimeText() { TsMemoryDeleteArray(chars); }
};

// A new UTF-8 copy of [p_text] (an unpaired surrogate becomes U+FFFD); null
// when it cannot be made.
char *DateTimeCopyText(const DateTimeText &p_text)
{
    const TsICUFunctions &t_icu = TsICU();
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = 0;
    t_icu.u_strToUTF8WithSub(nullptr, 0, &t_length, p_text.chars, p_text.length, 0xFFFD, nullptr, &t_status);
    if (t_status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(t_status))
        return nullptr;
    char *t_copy = nullptr;
    if (t_length < 0 || !TsMemoryNewArray(uindex_t(t_length) + 1, t_copy))
        return nullptr;
    t_status = U_ZERO_ERROR;
    if (t_length > 0)
        t_icu.u_strToUTF8WithSub(t_copy, t_length, &t_length, p_text.chars, p_text.length, 0xFFFD, nullptr,
                                 &t_status);
    if (U_FAILURE(t_status))
    {
        TsMemoryDeleteArray(t_copy);
        return nullptr;
    }
    t_copy[t_length] = '\0';
    return t_copy;
}

// A new copy of [p_text]; null when it cannot be made.
char *DateTimeCopyText(const std::string &p_text)
{
    char *t_copy = nullptr;
    if (!TsMemoryNewArray(uindex_t(p_text.size() + 1), t_copy))
        return nullptr;
    memcpy(t_copy, p_text.c_str(), p_text.size() + 1);
    return t_copy;
}

// Reads a text that ICU's C interface writes into a caller's buffer:
// [p_read] writes into a buffer of a capacity and answers the length. The
// text is left empty when reading fails.
template <typename Reader> bool DateTimeReadText(Reader p_read, DateTimeText &r_text)
{
    UErrorCode t_status = U_ZERO_ERROR;
    int32_t t_length = p_read(nullptr, 0, &t_status);
    if (t_status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(t_status))
        return false;
    t_status = U_ZERO_ERROR;
    UChar *t_buffer = nullptr;
    if (t_length < 0 || !TsMemoryNewArray(uindex_t(t_length) + 1, t_buffer))
        return false;
    t_length = p_read(t_buffer, t_length + 1, &t_status);
    TsMemoryDeleteArray(r_text.chars);
    r_text.chars = t_buffer;
    r_text.length = U_SUCCESS(t_status) ? t_length : 0;
    return U_SUCCESS(t_status);
}

// The UTF-8 form of one UTF-16 unit, an unpaired surrogate as U+FFFD.
void DateTimeAppendUnit(std::string &x_text, unichar_t p_unit)
{
    codepoint_t t_char = p_unit >= 0xD800 && p_unit <= 0xDFFF ? 0xFFFD : p_unit;
    if (t_char < 0x80)
        x_text += char(t_char);
    else if (t_char < 0x800)
    {
        x_text += char(0xC0 | (t_char >> 6));
        x_text += char(0x80 | (t_char & 0x3F));
    }
    else
    {
        x_text += char(0xE0 | (t_char >> 12));
        x_text += char(0x80 | ((t_char >> 6) & 0x3F));
        x_text += char(0x80 | (t_char & 0x3F));
    }
}

// An ICU locale made in storage of its own (the class is used through its
// inline members only; see foundation-icu.h).
class DateTimeICULocale
{
public:
    explicit DateTimeICULocale(const char *p_name) : m_icu(TsICU())
    {
        m_icu.locale_construct(Get(), p_name, nullptr, nullptr, nullptr);
    }
    ~DateTimeICULocale() { m_icu.locale_destruct(Get()); }
    DateTimeICULocale(const DateTimeICULocale &) = delete;
    DateTimeICULocale &operator=(const DateTimeICULocale &) = delete;
    icu::Locale *Get() { return reinterpret_cast<icu::Locale *>(m_storage); }

private:
    const TsICUFunctions &m_icu;
    alignas(icu::Locale) unsigned char m_storage[sizeof(icu::Locale)];
};

bool DateTimeAppend(std::string &x_text, const char *p_part)
{
    x_text += p_part;
    return true;
}

// The locale name of the user's settings, without encoding or modifier;
// empty for none, "C" or "POSIX".
std::string DateTimeSettingsLocale()
{
    const char *t_names[] = {"LC_ALL", "LC_TIME", "LANG"};
    for (const char *t_name : t_names)
    {
        const char *t_value = getenv(t_name);
        if (t_value == nullptr || *t_value == '\0')
            continue;
        std::string t_locale(t_value);
        size_t t_cut = t_locale.find_first_of(".@");
        if (t_cut != std::string::npos)
            t_locale.resize(t_cut);
        if (t_locale == "C" || t_locale == "POSIX")
            return std::string();
        return t_locale;
    }
    return std::string();
}

} // namespace

bool TsS_datetimelocalecreate(const char *p_name, TsDateTimeLocale *&r_locale)
{
    // The Gregorian calendar whatever the locale's default.
    DateTimeICULocale t_made_locale((std::string(p_name) + "@calendar=gregorian").c_str());
    const icu::Locale &t_locale = *t_made_locale.Get();
    if (t_locale.isBogus())
        return false;

    const TsICUI18nFunctions &t_icu = TsICUI18n();
    struct
    {
        UDateFormatStyle date, time;
        const char *prefix;
    } const t_styles[4] = {
        {UDAT_NONE, UDAT_SHORT, "!"},
        {UDAT_NONE, UDAT_MEDIUM, "!"},
        {UDAT_SHORT, UDAT_NONE, "^"},
        {UDAT_FULL, UDAT_NONE, ""},
    };
    char *t_formats[4] = {};
    bool t_ok = true;
    // The full date's format also gives the names: its symbols are the
    // locale's Gregorian ones.
    UDateFormat *t_symbols = nullptr;
    for (int i = 0; i < 4 && t_ok; i++)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        UDateFormat *t_format =
            t_icu.udat_open(t_styles[i].time, t_styles[i].date, t_locale.getName(), nullptr, -1, nullptr, 0, &t_status);
        t_ok = U_SUCCESS(t_status) && t_format != nullptr;
        DateTimeText t_pattern;
        if (t_ok)
            t_ok = DateTimeReadText(
                [&](UChar *p_buffer, int32_t p_capacity, UErrorCode *r_status) {
                    return t_icu.udat_toPattern(t_format, false, p_buffer, p_capacity, r_status);
                },
                t_pattern);
        if (t_ok)
            t_ok = TsS_datetimepatterntoformat(reinterpret_cast<const unichar_t *>(t_pattern.chars),
                                               uindex_t(t_pattern.length), t_styles[i].prefix, t_formats[i]);
        if (t_ok && i == 3)
            t_symbols = t_format;
        else if (t_format != nullptr)
            t_icu.udat_close(t_format);
    }
    if (!t_ok)
    {
        for (char *t_format : t_formats)
            TsMemoryDeleteArray(t_format);
        return false;
    }
    // The names of one kind: [p_count] of them from [p_first] on, empty
    // where the locale has fewer.
    auto t_names = [&](UDateFormatSymbolType p_type, int32_t p_first, int32_t p_count, const char **r_names) {
        int32_t t_count = t_icu.udat_countSymbols(t_symbols, p_type);
        for (int32_t i = 0; i < p_count; i++)
        {
            DateTimeText t_name;
            if (p_first + i < t_count)
                DateTimeReadText(
                    [&](UChar *p_buffer, int32_t p_capacity, UErrorCode *r_status) {
                        return t_icu.udat_getSymbols(t_symbols, p_type, p_first + i, p_buffer, p_capacity, r_status);
                    },
                    t_name);
            r_names[i] = DateTimeCopyText(t_name);
        }
    };

    TsDateTimeLocale *t_made = nullptr;
    if (!TsMemoryNew(t_made))
    {
        t_icu.udat_close(t_symbols);
        for (char *t_format : t_formats)
            TsMemoryDeleteArray(t_format);
        return false;
    }
    TsDateTimeLocale &s_locale = *t_made;
    // Weekdays count from 1 (Sunday); months from 0.
    t_names(UDAT_WEEKDAYS, 1, 7, s_locale.weekday_names);
    t_names(UDAT_SHORT_WEEKDAYS, 1, 7, s_locale.abbrev_weekday_names);
    t_names(UDAT_MONTHS, 0, 12, s_locale.month_names);
    t_names(UDAT_SHORT_MONTHS, 0, 12, s_locale.abbrev_month_names);
    const char *t_suffixes[2];
    t_names(UDAT_AM_PMS, 0, 2, t_suffixes);
    s_locale.time_morning_suffix = t_suffixes[0];
    s_locale.time_evening_suffix = t_suffixes[1];
    t_icu.udat_close(t_symbols);

    s_locale.time_formats[0] = s_locale.time24_formats[0] = t_formats[0];
    s_locale.time_formats[1] = s_locale.time24_formats[1] = t_formats[1];
    s_locale.date_formats[0] = t_formats[2];
    s_locale.date_formats[2] = t_formats[3];
    // The abbreviated format is the long one with abbreviated names.
    std::string t_abbreviated(t_formats[3]);
    for (size_t i = 0; i + 1 < t_abbreviated.size(); i++)
        if (t_abbreviated[i] == '%' && (t_abbreviated[i + 1] == 'A' || t_abbreviated[i + 1] == 'B'))
            t_abbreviated[i + 1] = char(t_abbreviated[i + 1] + ('a' - 'A'));
    s_locale.date_formats[1] = DateTimeCopyText(t_abbreviated);
    r_locale = t_made;
    return true;
}

void TsS_datetimelocalefree(TsDateTimeLocale *p_locale)
{
    if (p_locale == nullptr)
        return;
    // The 24-hour formats share the twelve-hour ones' texts.
    const char **t_texts = reinterpret_cast<const char **>(p_locale);
    for (uindex_t i = 0; i < sizeof(TsDateTimeLocale) / sizeof(const char *); i++)
        if (!(t_texts + i == &p_locale->time24_formats[0] || t_texts + i == &p_locale->time24_formats[1]))
            TsMemoryDeleteArray(const_cast<char *>(t_texts[i]));
    TsMemoryDelete(p_locale);
}


bool TsS_datetimepatterntoformat(const unichar_t *p_pattern, uindex_t p_length, const char *p_prefix, char *&r_format)
{
    std::string t_format(p_prefix);
    uindex_t i = 0;
    while (i < p_length)
    {
        unichar_t t_char = p_pattern[i];
        if (t_char == '\'')
        {
            // Quoted text is copied without its quotes.
            i++;
            while (i < p_length && p_pattern[i] != '\'')
            {
                if (p_pattern[i] == '%')
                    t_format += "%%";
                else
                    DateTimeAppendUnit(t_format, p_pattern[i]);
                i++;
            }
            i++;
            continue;
        }
        if ((t_char >= 'a' && t_char <= 'z') || (t_char >= 'A' && t_char <= 'Z'))
        {
            uindex_t t_run = 1;
            while (i + t_run < p_length && p_pattern[i + t_run] == t_char)
                t_run++;
            i += t_run;
            const char *const *t_forms;
            static const char *const s_d[] = {"%#d", "%d", "%d", "%d"};
            static const char *const s_E[] = {"%a", "%a", "%a", "%A"};
            static const char *const s_H[] = {"%#H", "%H", "%H", "%H"};
            static const char *const s_K[] = {"%#J", "%J", "%J", "%J"};
            static const char *const s_M[] = {"%#m", "%m", "%b", "%B"};
            static const char *const s_a[] = {"%p", "%p", "%p", "%p"};
            static const char *const s_h[] = {"%#I", "%I", "%I", "%I"};
            static const char *const s_m[] = {"%#M", "%M", "%M", "%M"};
            static const char *const s_s[] = {"%#S", "%S", "%S", "%S"};
            static const char *const s_y[] = {"%Y", "%y", "%Y", "%Y"};
            static const char *const s_none[] = {"", "", "", ""};
            switch (t_char)
            {
            case 'd': t_forms = s_d; break;
            case 'E': t_forms = s_E; break;
            case 'H': t_forms = s_H; break;
            case 'K': t_forms = s_K; break;
            case 'M': t_forms = s_M; break;
            case 'a': t_forms = s_a; break;
            case 'h': t_forms = s_h; break;
            case 'm': t_forms = s_m; break;
            case 's': t_forms = s_s; break;
            case 'y': t_forms = s_y; break;
            case 'G': case 'Z': t_forms = s_none; break;
            default: return false;
            }
            DateTimeAppend(t_format, t_forms[t_run >= 4 ? 3 : t_run - 1]);
            continue;
        }
        // Narrow and plain no-break spaces read as spaces: the parser skips
        // only the space itself.
        if (t_char == 0x202F || t_char == 0x00A0)
            t_char = ' ';
        if (t_char == '%')
            t_format += "%%";
        else
            DateTimeAppendUnit(t_format, t_char);
        i++;
    }
    char *t_copy = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_format.size() + 1), t_copy))
        return false;
    memcpy(t_copy, t_format.c_str(), t_format.size() + 1);
    r_format = t_copy;
    return true;
}

TsLocaleRef TsS_getsystemlocale()
{
    std::string t_name = DateTimeSettingsLocale();
    if (t_name.empty())
        return TsLocaleRetain(kTsLocaleBasic);
    TsAutoStringRef t_identifier;
    TsLocaleRef t_locale = nullptr;
    if (!TsStringCreateWithCString(t_name.c_str(), t_identifier.Out()) ||
        !TsLocaleCreateWithName(t_identifier, t_locale))
        return nullptr;
    return t_locale;
}

const TsDateTimeLocale *TsS_getdatetimelocale()
{
    // Made once and kept for the life of the process.
    static const TsDateTimeLocale *s_locale = nullptr;
    if (s_locale == nullptr)
    {
        std::string t_name = DateTimeSettingsLocale();
        TsDateTimeLocale *t_made = nullptr;
        if (!t_name.empty() && TsS_datetimelocalecreate(t_name.c_str(), t_made))
            s_locale = t_made;
        else
            s_locale = &kTsDateTimeEnglishLocale;
    }
    return s_locale;
}
