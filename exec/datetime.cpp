// The DateTime module's properties over the calendar core: the English
// locale, the %-format writer, the current local date and time, and the
// date, time, format and names texts the property modifiers select.

#include "exec/exec_datetime.h"

#include "foundation/foundation-array.h"
#include "startup/engine_globals.h"
#include "system/system.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

// [SECTION] Locales and formats

const TsDateTimeLocale *g_basic_locale = &kTsDateTimeEnglishLocale;

// The leading "!" is a mark for datetime_parse, which then reads strictly; datetime_format steps
// over it. A "#" after "%" drops the zero padding, so the 5th is written as 5 here while the hour
// 5 is written as 05.
const char *const kTsDateTimeInternetFormat = "!%a, %#d %b %Y %H:%M:%S %z";
// Year, month, day, hour, minute, second and weekday number. The weekday is written as 1 for
// Sunday up to 7; on reading it has to be there but its value is dropped.
const char *const kTsDateTimeDateItemsFormat = "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w";

const TsDateTimeLocale *TsDateTimeGetSystemLocale()
{
    return TsS_getdatetimelocale();
}

// [SECTION] Formatting

uint32_t TsDateTimeGetWeekday(const TsDateTime &p_record)
{
    // Returns 0 for Sunday up to 6 for Saturday. For 1 January 2000 the month becomes 13 and the
    // year 1999, and 1 + 26 + 8 + 1999 + 499 - 19 + 4 + 1 = 2519, which leaves 6, a Saturday.
    uint32_t t_month = uint32_t(p_record.month);
    uint32_t t_year = uint32_t(p_record.year);
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year, where it shifts no later month.
    if (t_month < 3)
    {
        t_month += 12;
        t_year -= 1;
    }
    return (uint32_t(p_record.day) + 2 * t_month + (6 * t_month + 6) / 10 + t_year + t_year / 4 - t_year / 100 +
            t_year / 400 + 1) %
           7;
}

static bool TsDateTimeAppendNumber(TsStringRef p_string, int32_t p_value, bool p_pad, int p_width)
{
    // The longest 32-bit number takes 11 characters with its sign, so 16 bytes hold it with the
    // terminator. The width counts only when padding is asked for.
    char t_text[16];
    if (p_pad)
        snprintf(t_text, sizeof(t_text), "%0*d", p_width, p_value);
    else
        snprintf(t_text, sizeof(t_text), "%d", p_value);
    return TsStringAppendNativeChars(p_string, reinterpret_cast<const char_t *>(t_text), uindex_t(strlen(t_text)));
}

// Appends the UTF-8 [p_text]: names of the system's locale may lie beyond
// ASCII.
static bool TsDateTimeAppendText(TsStringRef p_string, const char *p_text)
{
    uindex_t t_length = uindex_t(strlen(p_text));
    // Plain ASCII can be appended as it is; the scan stops at the first byte of 128 or more, and
    // the text is then decoded as a whole. If decoding fails nothing is appended and false goes
    // back to the caller.
    bool t_ascii = true;
    for (uindex_t i = 0; i < t_length && t_ascii; i++)
        t_ascii = static_cast<unsigned char>(p_text[i]) < 128;
    if (t_ascii)
        return TsStringAppendNativeChars(p_string, reinterpret_cast<const char_t *>(p_text), t_length);
    TsAutoStringRef t_text;
    return TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_text), t_length, kTsStringEncodingUTF8, false,
                                   t_text.Out()) &&
           TsStringAppend(p_string, t_text);
}

// Appends the text of the directive [p_letter]; unknown letters add nothing.
static bool TsDateTimeAppendDirective(TsStringRef p_string, const TsDateTimeLocale *p_locale, char p_letter, bool p_pad,
                                      const TsDateTime &p_record)
{
    // The name tables are indexed by the record: keep out-of-range months
    // from reading beyond them.
    uint32_t t_month_index = p_record.month >= 1 && p_record.month <= 12 ? uint32_t(p_record.month - 1) : 0;
    switch (p_letter)
    {
    case '%':
        return TsDateTimeAppendText(p_string, "%");
    case 'A':
        // The index runs from 0 for Sunday, so the weekday tables of a locale have to start with
        // Sunday.
        return TsDateTimeAppendText(p_string, p_locale->weekday_names[TsDateTimeGetWeekday(p_record)]);
    case 'a':
        return TsDateTimeAppendText(p_string, p_locale->abbrev_weekday_names[TsDateTimeGetWeekday(p_record)]);
    case 'B':
        return TsDateTimeAppendText(p_string, p_locale->month_names[t_month_index]);
    case 'b':
        return TsDateTimeAppendText(p_string, p_locale->abbrev_month_names[t_month_index]);
    case 'd':
        return TsDateTimeAppendNumber(p_string, p_record.day, p_pad, 2);
    case 'm':
        return TsDateTimeAppendNumber(p_string, p_record.month, p_pad, 2);
    case 'Y':
        return TsDateTimeAppendNumber(p_string, p_record.year, p_pad, 4);
    case 'y':
        // The year 2005 gives 05, or 5 when "#" was given.
        return TsDateTimeAppendNumber(p_string, p_record.year % 100, p_pad, 2);
    case 'H':
        return TsDateTimeAppendNumber(p_string, p_record.hour, p_pad, 2);
    case 'I':
        // Twelve-hour clock from 1 to 12: hour 0 gives 12, hour 12 stays 12 and hour 13 gives 1.
        // The "J" below differs in counting from 0 to 11.
        return TsDateTimeAppendNumber(p_string, p_record.hour % 12 == 0 ? 12 : p_record.hour % 12, p_pad, 2);
    case 'J':
        return TsDateTimeAppendNumber(p_string, p_record.hour % 12, p_pad, 2);
    case 'M':
        return TsDateTimeAppendNumber(p_string, p_record.minute, p_pad, 2);
    case 'S':
        return TsDateTimeAppendNumber(p_string, p_record.second, p_pad, 2);
    case 'p':
        return TsDateTimeAppendText(p_string, p_record.hour < 12 ? p_locale->time_morning_suffix
                                                                 : p_locale->time_evening_suffix);
    case 'w':
        // Shifts the weekday to 1 for Sunday up to 7 for Saturday. It is a single digit, so the
        // padding flag is not passed on.
        return TsDateTimeAppendNumber(p_string, int32_t(TsDateTimeGetWeekday(p_record)) + 1, false, 0);
    case 'z':
    {
        char t_text[16];
        // The bias is in minutes and is written as signed hours and minutes. Division and
        // remainder both keep the sign: 60 gives +0100 and -330 gives -500 - 30, written -0530.
        // The width of 5 includes the sign.
        snprintf(t_text, sizeof(t_text), "%+05d", (p_record.bias / 60) * 100 + p_record.bias % 60);
        return TsDateTimeAppendText(p_string, t_text);
    }
    default:
        return true;
    }
}

bool datetime_format(const TsDateTimeLocale *p_locale, const char *p_format, const TsDateTime &p_record,
                     TsStringRef &r_string)
{
    // Both marks concern reading only and must not show up in the text.
    if (*p_format == '!' || *p_format == '^')
        p_format++;
    // The text grows in a private mutable string, so r_string is not touched when an append fails
    // halfway.
    TsAutoStringRef t_string;
    if (!TsStringCreateMutable(0, t_string.Out()))
        return false;
    while (*p_format != '\0')
    {
        if (*p_format != '%')
        {
            // A run of literal text, which may be UTF-8.
            const char *t_start = p_format;
            // Taking the run whole keeps multi-byte characters together. The search for "%" cannot
            // stop inside one, since the bytes of a multi-byte UTF-8 character are all 128 or
            // more.
            while (*p_format != '\0' && *p_format != '%')
                p_format++;
            // TsDateTimeAppendText measures its text up to the terminator, so the run needs a
            // terminated copy of its own.
            std::string t_literal(t_start, size_t(p_format - t_start));
            if (!TsDateTimeAppendText(t_string, t_literal.c_str()))
                return false;
            continue;
        }
        p_format++;
        bool t_pad = true;
        if (*p_format == '#')
        {
            t_pad = false;
            p_format++;
        }
        // A lone "%" or "%#" at the end is dropped, and the text so far still counts as a success.
        // The parser, in contrast, refuses such a format.
        if (*p_format == '\0')
            break;
        if (!TsDateTimeAppendDirective(t_string, p_locale, *p_format++, t_pad, p_record))
            return false;
    }
    return TsStringCopy(t_string, r_string);
}

void TsDateTimeGetLocalNow(TsDateTime &r_record)
{
    TsS_getlocaldatetime(r_record);
}

// [SECTION] The date and time texts

// Splits the modifier into the locale and the plain form: 2001 and above the
// system locale, 1001 to 2000 the English one, anything lower as the
// context's useSystemDate flag says.
static const TsDateTimeLocale *TsDateTimeResolveForm(TsExecContext &ctxt, int32_t &x_form)
{
    // The form is reduced in place, so callers go on with the plain number: 2002 becomes 2 with
    // the system locale, 1003 becomes 3 with the English one, and 2 stays 2 with the locale the
    // flag picks.
    if (x_form > 2000)
    {
        x_form -= 2000;
        return TsDateTimeGetSystemLocale();
    }
    if (x_form > 1000)
    {
        x_form -= 1000;
        return g_basic_locale;
    }
    return ctxt.GetUseSystemDate() ? TsDateTimeGetSystemLocale() : g_basic_locale;
}

bool TsD_date(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    TsDateTime t_now;
    TsDateTimeGetLocalNow(t_now);
    const TsDateTimeLocale *t_locale = TsDateTimeResolveForm(ctxt, p_form);
    // Keeps the index into date_formats within its first three entries. The 0 that
    // TsDateTimeEvalDate passes lands on form 1 here.
    if (p_form < 1 || p_form > 4)
        p_form = 1;
    // The internet format takes its day and month names from the English locale, whatever locale
    // the form or the context asked for.
    if (p_form == 4)
        return datetime_format(g_basic_locale, kTsDateTimeInternetFormat, t_now, r_string);
    return datetime_format(t_locale, t_locale->date_formats[p_form - 1], t_now, r_string);
}

bool TsD_time(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    TsDateTime t_now;
    TsDateTimeGetLocalNow(t_now);
    const TsDateTimeLocale *t_locale = TsDateTimeResolveForm(ctxt, p_form);
    if (p_form == 4)
        return datetime_format(g_basic_locale, kTsDateTimeInternetFormat, t_now, r_string);
    // Form 3 takes the second format of the table and other forms, 0 included, the first, so no
    // range check is needed. The twelve-hour setting then picks between the two tables.
    uint32_t t_index = p_form == 3 ? 1 : 0;
    const char *t_format = Tstwelvetime ? t_locale->time_formats[t_index] : t_locale->time24_formats[t_index];
    return datetime_format(t_locale, t_format, t_now, r_string);
}

// Form 1 the numbers, 2 the abbreviated names, any other the full names.
static bool TsDateTimeNames(const char *const *p_names, const char *const *p_abbreviations, uint32_t p_count,
                            int32_t p_form, TsStringRef &r_string)
{
    // The list is created with a newline as its delimiter and belongs to this function, so every
    // path after this point has to reach the release below.
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    bool t_success = true;
    for (uint32_t i = 0; i < p_count && t_success; i++)
    {
        if (p_form == 1)
            t_success = TsListAppendInteger(t_list, int32_t(i + 1));
        else
            t_success = TsListAppendCString(t_list, p_form == 2 ? p_abbreviations[i] : p_names[i]);
    }
    // A failed append skips the copy, and r_string is then not set.
    t_success = t_success && TsListCopyAsString(t_list, r_string);
    TsValueRelease(t_list);
    return t_success;
}

bool TsD_monthnames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    const TsDateTimeLocale *t_locale = TsDateTimeResolveForm(ctxt, p_form);
    // Forms 0 and 3 both give the full names. Form 1 gives 1 to 12, the same numbers that "%m"
    // writes.
    return TsDateTimeNames(t_locale->month_names, t_locale->abbrev_month_names, 12, p_form == 0 ? 3 : p_form, r_string);
}

bool TsD_weekdaynames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    const TsDateTimeLocale *t_locale = TsDateTimeResolveForm(ctxt, p_form);
    // The order is that of the locale's tables, Sunday first. The numbers 1 to 7 of form 1
    // therefore agree with what "%w" writes.
    return TsDateTimeNames(t_locale->weekday_names, t_locale->abbrev_weekday_names, 7, p_form == 0 ? 3 : p_form,
                           r_string);
}

bool TsD_dateformat(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    // Without english the system's format is given, whatever the context's
    // useSystemDate flag says.
    if (p_form >= 2000)
        p_form -= 2000;
    // The form is split here and not by TsDateTimeResolveForm, which would consult the flag. Form
    // 1002 gives the second English format, while 2 and 2002 both give the system's second format.
    const TsDateTimeLocale *t_locale = TsDateTimeGetSystemLocale();
    if (p_form >= 1000)
    {
        t_locale = g_basic_locale;
        p_form -= 1000;
    }
    // Forms outside 1 to 3 fall back to the first format. That includes 4, which has no internet
    // format here as it has in TsD_date.
    const char *t_format = t_locale->date_formats[p_form >= 1 && p_form <= 3 ? p_form - 1 : 0];
    // The mark only steers datetime_parse, so the pattern is handed out without it.
    if (*t_format == '!' || *t_format == '^')
        t_format++;
    return TsStringCreateWithCString(t_format, r_string);
}

// [SECTION] Properties

void TsDateTimeGetDate(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    // The TsD_ functions report failure by their return value; this property and the four after it
    // turn that into an error status on the context.
    if (!TsD_date(ctxt, p_form, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDateTimeGetDateFormat(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    if (!TsD_dateformat(ctxt, p_form, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDateTimeGetTime(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    if (!TsD_time(ctxt, p_form, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDateTimeGetMonthNames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    if (!TsD_monthnames(ctxt, p_form, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDateTimeGetWeekDayNames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string)
{
    if (!TsD_weekdaynames(ctxt, p_form, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsDateTimeGetMilliseconds(TsExecContext &ctxt, double &r_value)
{
    // TsS_time counts in seconds with a fraction. The value is cut down, not rounded: 1.9996
    // seconds give 1999 milliseconds. The long variants below keep the fraction.
    r_value = std::floor(TsS_time() * 1000.0);
}

void TsDateTimeGetLongMilliseconds(TsExecContext &ctxt, double &r_value)
{
    r_value = TsS_time() * 1000.0;
}

void TsDateTimeGetSeconds(TsExecContext &ctxt, double &r_value)
{
    r_value = std::floor(TsS_time());
}

void TsDateTimeGetLongSeconds(TsExecContext &ctxt, double &r_value)
{
    r_value = TsS_time();
}

void TsDateTimeGetTicks(TsExecContext &ctxt, double &r_value)
{
    // A tick is a sixtieth of a second, so 2.51 seconds give 150.6, cut to 150.
    r_value = std::floor(TsS_time() * 60.0);
}

void TsDateTimeGetLongTicks(TsExecContext &ctxt, double &r_value)
{
    r_value = TsS_time() * 60.0;
}

void TsDateTimeGetTwelveTime(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tstwelvetime;
}

void TsDateTimeSetTwelveTime(TsExecContext &ctxt, bool p_value)
{
    // The setting is a global, not part of ctxt. TsD_time and TsD_decompose_convert_format read it
    // to choose the format written; reading a time does not depend on it, since convert_parse_time
    // tries the formats of both clocks.
    Tstwelvetime = p_value;
}

// [SECTION] The functions' plain forms

void TsDateTimeEvalDate(TsExecContext &ctxt, TsStringRef &r_string)
{
    // Form 0 carries no locale offset, so the useSystemDate flag picks the locale, and TsD_date
    // takes the first date format.
    TsDateTimeGetDate(ctxt, 0, r_string);
}

void TsDateTimeEvalDateFormat(TsExecContext &ctxt, TsStringRef &r_string)
{
    // Form 0 means the system locale's first date format, whatever the flag says, so this pattern
    // can differ from the one TsDateTimeEvalDate writes with.
    TsDateTimeGetDateFormat(ctxt, 0, r_string);
}

void TsDateTimeEvalTime(TsExecContext &ctxt, TsStringRef &r_string)
{
    TsDateTimeGetTime(ctxt, 0, r_string);
}

void TsDateTimeEvalMonthNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    // Form 0 gives the full names, here and for the weekdays below.
    TsDateTimeGetMonthNames(ctxt, 0, r_string);
}

void TsDateTimeEvalWeekDayNames(TsExecContext &ctxt, TsStringRef &r_string)
{
    TsDateTimeGetWeekDayNames(ctxt, 0, r_string);
}

void TsDateTimeEvalMilliseconds(TsExecContext &ctxt, double &r_value)
{
    TsDateTimeGetMilliseconds(ctxt, r_value);
}

void TsDateTimeEvalSeconds(TsExecContext &ctxt, double &r_value)
{
    TsDateTimeGetSeconds(ctxt, r_value);
}

void TsDateTimeEvalTicks(TsExecContext &ctxt, double &r_value)
{
    TsDateTimeGetTicks(ctxt, r_value);
}
