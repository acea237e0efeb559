// The DateTime module's reading side: the number reader, the %-format
// parser with its strict, lenient and free modes, normalisation of records,
// the convert operations between every date form, and the is-a-date test.

#include "exec/exec_datetime.h"

#include "startup/engine_globals.h"

#include <cstdint>
#include <cstring>
#include <string>

// [SECTION] Numbers, names and normalisation

bool match_number(TsStringRef p_text, uindex_t &x_position, int32_t &r_number)
{
    // Reads an optional sign and a run of digits. r_number is set only on success, but x_position
    // may have moved on failure too, so a caller that wants to try again has to keep its own copy,
    // as datetime_parse does.
    uindex_t t_length = TsStringGetLength(p_text);
    if (x_position >= t_length)
        return false;
    bool t_negative = false;
    unichar_t t_char = TsStringGetCharAtIndex(p_text, x_position);
    if (t_char == '+' || t_char == '-')
    {
        t_negative = t_char == '-';
        x_position++;
        if (x_position >= t_length)
            return false;
        t_char = TsStringGetCharAtIndex(p_text, x_position);
    }
    if (t_char < '0' || t_char > '9')
    {
        // The character that is no digit is consumed as well. The year case of datetime_parse goes
        // on from this position when it lets a year be missing.
        x_position++;
        return false;
    }
    // The value saturates: a number past 32 bits is read to its end and
    // then refused, so that it is no date rather than a wrapped one.
    int64_t t_value = 0;
    bool t_overflow = false;
    while (x_position < t_length)
    {
        t_char = TsStringGetCharAtIndex(p_text, x_position);
        if (t_char < '0' || t_char > '9')
            break;
        if (!t_overflow)
        {
            // The test is on the magnitude, before the sign: 2147483647 passes, while 2147483648
            // and -2147483648 are both refused. Once it trips the value stops growing, so 64 bits
            // are enough for any number of digits.
            t_value = t_value * 10 + (t_char - '0');
            t_overflow = t_value > INT32_MAX;
        }
        x_position++;
    }
    if (t_overflow)
        return false;
    r_number = int32_t(t_negative ? -t_value : t_value);
    return true;
}

namespace
{
// The month has to be 1 or more, since month 0 would index before the table. DateTimeFieldsInRange
// tests the month first and datetime_normalize keeps it within 1 to 12.
int32_t DateTimeMonthLength(int32_t p_year, int32_t p_month)
{
    static const int32_t s_datetime_month_length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    if (p_month == 2 && p_year % 4 == 0 && (p_year % 100 != 0 || p_year % 400 == 0))
        return 29;
    return s_datetime_month_length[(p_month - 1) % 12];
}

// Whether the UTF-8 [p_name] matches the text at [p_position] caselessly;
// [r_length] is its length in code units.
bool DateTimeMatchName(TsStringRef p_text, uindex_t p_position, const char *p_name, uindex_t &r_length)
{
    // An empty name would match anywhere with length 0. Refusing it lets a locale go without
    // morning and evening suffixes.
    if (p_name == nullptr || *p_name == '\0')
        return false;
    TsAutoStringRef t_name;
    if (!TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(p_name), uindex_t(strlen(p_name)),
                                 kTsStringEncodingUTF8, false, t_name.Out()))
        return false;
    // The length is taken from the decoded name, because a character beyond ASCII takes several
    // bytes but may be a single code unit, and the position in the text counts code units.
    uindex_t t_length = TsStringGetLength(t_name);
    if (p_position + t_length > TsStringGetLength(p_text) ||
        !TsStringSubstringIsEqualTo(p_text, TsRangeMake(p_position, t_length), t_name, kTsUnicodeCompareOptionCaseless))
        return false;
    r_length = t_length;
    return true;
}

// The index of the first of [p_count] names matching at [p_position].
bool DateTimeMatchNames(TsStringRef p_text, uindex_t &x_position, const char *const *p_names, uindex_t p_count,
                        int32_t &r_index)
{
    // The first match in table order wins, so a name that begins a later name would hide it. The
    // position moves only on a match, which lets the caller try another table from the same place.
    for (uindex_t i = 0; i < p_count; i++)
    {
        uindex_t t_length;
        if (DateTimeMatchName(p_text, x_position, p_names[i], t_length))
        {
            x_position += t_length;
            r_index = int32_t(i);
            return true;
        }
    }
    return false;
}

bool DateTimeIsSpace(unichar_t p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\r';
}

void DateTimeSkipWhiteSpace(TsStringRef p_text, uindex_t &x_position)
{
    uindex_t t_length = TsStringGetLength(p_text);
    while (x_position < t_length && DateTimeIsSpace(TsStringGetCharAtIndex(p_text, x_position)))
        x_position++;
}

// Floor division and remainder, for carrying negative fields.
void DateTimeCarry(int64_t &x_small, int64_t &x_large, int64_t p_base)
{
    // C++ division cuts toward zero, so negative values need the second branch. With base 60, 75
    // becomes 15 and carries 1, -1 becomes 59 and carries -1, and -60 becomes 0 and carries -1.
    int64_t t_quotient = x_small >= 0 ? x_small / p_base : -((p_base - 1 - x_small) / p_base);
    x_small -= t_quotient * p_base;
    x_large += t_quotient;
}
} // namespace

bool datetime_normalize(TsDateTime &x_record)
{
    // Accepts fields beyond their ranges and carries them upward, in 64 bits so that no sum
    // overflows. The bias is neither used nor changed; a caller that wants it applied takes it off
    // the minutes first.
    int64_t t_second = x_record.second, t_minute = x_record.minute, t_hour = x_record.hour, t_day = x_record.day;
    // The month is made zero-based for the carry: month 14 of 2023 becomes 13, then 1 with the
    // year 2024, which is February. Month 0 becomes December of the year before.
    int64_t t_month = x_record.month - 1, t_year = x_record.year;
    // Seconds, minutes and hours have to go in this order, since each carry changes the field that
    // the next one reduces.
    DateTimeCarry(t_second, t_minute, 60);
    DateTimeCarry(t_minute, t_hour, 60);
    DateTimeCarry(t_hour, t_day, 24);
    DateTimeCarry(t_month, t_year, 12);
    // Whole 400-year cycles (146097 days) first, so that the month walk
    // below stays short whatever the day.
    if (t_day > 146097 || t_day < -146097)
    {
        // The Gregorian calendar repeats after such a cycle, so month and day are unaffected. The
        // division cuts toward zero, so a negative day may remain, which the first loop below
        // brings up.
        int64_t t_cycles = t_day / 146097;
        t_day -= t_cycles * 146097;
        t_year += t_cycles * 400;
    }
    // Less than one cycle of days is left to walk, about 400 years, so the margin of 1000 keeps
    // the 32-bit year from overflowing in the loops. On refusal x_record is unchanged.
    if (t_year > INT32_MAX - 1000 || t_year < INT32_MIN + 1000)
        return false;
    int32_t t_month32 = int32_t(t_month + 1);
    int32_t t_year32 = int32_t(t_year);
    while (t_day < 1)
    {
        // Steps back first and then adds the length of the month it arrived in: day 0 of March
        // 2024 becomes day 0 + 29 of February, the 29th.
        if (--t_month32 < 1)
        {
            t_month32 = 12;
            t_year32--;
        }
        t_day += DateTimeMonthLength(t_year32, t_month32);
    }
    while (t_day > DateTimeMonthLength(t_year32, t_month32))
    {
        // Takes off the length of the current month before stepping on: 31 April becomes 1 May.
        t_day -= DateTimeMonthLength(t_year32, t_month32);
        if (++t_month32 > 12)
        {
            t_month32 = 1;
            t_year32++;
        }
    }
    x_record.second = int32_t(t_second);
    x_record.minute = int32_t(t_minute);
    x_record.hour = int32_t(t_hour);
    x_record.day = int32_t(t_day);
    x_record.month = t_month32;
    x_record.year = t_year32;
    return true;
}

// [SECTION] The parser

bool datetime_parse(const TsDateTimeLocale *p_locale, int32_t p_cutoff, bool p_alternates, const char *p_format,
                    TsStringRef p_text, uindex_t &x_position, TsDateTime &x_record, uint32_t &x_flags)
{
    // "!" asks for strict reading, "^" for lenient, and no mark for free reading. The last two
    // need p_alternates; without it an unmarked format is read as strictly as a marked one, and a
    // "^" is taken as literal text.
    bool t_strict = false, t_lenient = false;
    if (*p_format == '!')
    {
        t_strict = true;
        p_format++;
    }
    else if (*p_format == '^' && p_alternates)
    {
        t_lenient = true;
        p_format++;
    }
    // Alternates allow the other length of a name, a missing weekday name and a missing year. Free
    // reading also lets literal text be skipped wherever it does not match.
    bool t_alternates = p_alternates && !t_strict;
    bool t_free_skip = t_alternates && !t_lenient;

    uindex_t t_length = TsStringGetLength(p_text);
    // All work is done on local copies of position, record and flags. A failed parse leaves the
    // caller's values as they were, so callers can try format after format from the same place.
    uindex_t t_position = x_position;
    TsDateTime t_record = {0, 0, 0, 0, 0, 0, 0};
    uint32_t t_flags = 0;
    bool t_afternoon = false;
    const char *t_format = p_format;

    // Moves the format to its next "%" and the text over white space.
    auto t_skip = [&]() {
        while (*t_format != '\0' && *t_format != '%')
            t_format++;
        DateTimeSkipWhiteSpace(p_text, t_position);
    };

    while (*t_format != '\0')
    {
        if (*t_format == '%')
        {
            t_format++;
            // Padding matters for writing only; numbers are read with or without leading zeros.
            if (*t_format == '#')
                t_format++;
            char t_letter = *t_format;
            if (t_letter == '\0')
                return false;
            t_format++;
            // Taken before the spaces are skipped, so that the year case can count them as part of
            // the number's width.
            uindex_t t_start = t_position;
            while (t_position < t_length && TsStringGetCharAtIndex(p_text, t_position) == ' ')
                t_position++;
            int32_t t_number = 0;
            switch (t_letter)
            {
            case 'A':
            case 'a':
            {
                const char *const *t_first = t_letter == 'A' ? p_locale->weekday_names : p_locale->abbrev_weekday_names;
                const char *const *t_other = t_letter == 'A' ? p_locale->abbrev_weekday_names : p_locale->weekday_names;
                int32_t t_index;
                // The length the directive names is tried first, then the other one if alternates
                // are allowed. A matched weekday is passed over without being compared with the
                // date.
                if (DateTimeMatchNames(p_text, t_position, t_first, 7, t_index) ||
                    (t_alternates && DateTimeMatchNames(p_text, t_position, t_other, 7, t_index)))
                    break;
                if (!t_alternates)
                    return false;
                // A missing weekday name takes the literal text after it along: with "%a, %b %d"
                // the format moves past the comma and space straight to the month.
                t_skip();
                break;
            }
            case 'B':
            case 'b':
            {
                const char *const *t_first = t_letter == 'B' ? p_locale->month_names : p_locale->abbrev_month_names;
                const char *const *t_other = t_letter == 'B' ? p_locale->abbrev_month_names : p_locale->month_names;
                int32_t t_index;
                // Unlike the weekday, a month name has to be there in every mode, since the date
                // depends on it.
                if (!DateTimeMatchNames(p_text, t_position, t_first, 12, t_index) &&
                    !(t_alternates && DateTimeMatchNames(p_text, t_position, t_other, 12, t_index)))
                    return false;
                t_record.month = t_index + 1;
                t_flags |= kTsDateTimeReadMonth;
                break;
            }
            case 'd': case 'm': case 'H': case 'I': case 'J': case 'M': case 'S': case 'Y': case 'y':
                if (!match_number(p_text, t_position, t_number))
                {
                    // When the year is missing, its flag stays unset, and DateTimeCompleteLocal
                    // later fills in the current year.
                    if ((t_letter == 'Y' || t_letter == 'y') && t_alternates)
                    {
                        t_skip();
                        break;
                    }
                    return false;
                }
                switch (t_letter)
                {
                // Values are stored as read. Ranges are left to the callers, which either check
                // them or carry the excess over with datetime_normalize.
                case 'd': t_record.day = t_number; t_flags |= kTsDateTimeReadDay; break;
                case 'm': t_record.month = t_number; t_flags |= kTsDateTimeReadMonth; break;
                // The 12 of a twelve-hour clock becomes 0, so that adding twelve for the afternoon
                // comes out right for both 12 AM and 12 PM.
                case 'I': t_record.hour = t_number == 12 ? 0 : t_number; t_flags |= kTsDateTimeReadHour; break;
                case 'H': case 'J': t_record.hour = t_number; t_flags |= kTsDateTimeReadHour; break;
                case 'M': t_record.minute = t_number; t_flags |= kTsDateTimeReadMinute; break;
                case 'S': t_record.second = t_number; t_flags |= kTsDateTimeReadSecond; break;
                // Both year letters end here, so "%Y" accepts two digits too. With a cutoff of 35,
                // "34" becomes 2034 and "35" becomes 1935, while "0034" is four characters wide
                // and stays the year 34.
                default:
                    // Two digits (spaces before them included) name a year
                    // of the century the cutoff picks.
                    if (t_number >= 0 && t_number < 100 && t_position - t_start <= 2)
                        t_number += (t_number < p_cutoff ? 100 : 0) + 1900;
                    t_record.year = t_number;
                    t_flags |= kTsDateTimeReadYear;
                    break;
                }
                break;
            case 'p':
            {
                uindex_t t_name_length;
                // The evening suffix is tried first. If it does not match, a morning suffix has
                // to, unless the locale has none; then the directive passes without reading
                // anything.
                if (DateTimeMatchName(p_text, t_position, p_locale->time_evening_suffix, t_name_length))
                {
                    t_position += t_name_length;
                    t_afternoon = true;
                }
                else if (p_locale->time_morning_suffix != nullptr && *p_locale->time_morning_suffix != '\0')
                {
                    if (!DateTimeMatchName(p_text, t_position, p_locale->time_morning_suffix, t_name_length))
                        return false;
                    t_position += t_name_length;
                }
                break;
            }
            case 'z':
                if (!match_number(p_text, t_position, t_number))
                    return false;
                // The reverse of what "%z" writes, in minutes: +0130 gives 60 + 30 = 90, and -0530
                // gives -300 - 30 = -330, since quotient and remainder share the sign.
                t_record.bias = (t_number / 100) * 60 + t_number % 100;
                break;
            case 'w':
                // The number has to be there, but its value is not used; the date alone decides
                // the weekday.
                if (!match_number(p_text, t_position, t_number))
                    return false;
                break;
            default:
                return false;
            }
            continue;
        }

        char t_literal = *t_format;
        if (DateTimeIsSpace(static_cast<unsigned char>(t_literal)))
        {
            // A run of white space in the format matches any run in the text, including none at
            // all.
            DateTimeSkipWhiteSpace(p_text, t_position);
            while (*t_format != '\0' && DateTimeIsSpace(static_cast<unsigned char>(*t_format)))
                t_format++;
            continue;
        }
        if (t_position < t_length && TsStringGetCharAtIndex(p_text, t_position) == static_cast<unsigned char>(t_literal))
        {
            t_position++;
            t_format++;
            continue;
        }
        if (t_free_skip)
        {
            // Drops the literal text up to the next directive. With "%m/%d/%Y" the text "5 17
            // 2024" is read as 5, then "/" fails on the space and is dropped, the space is
            // skipped, and 17 and 2024 follow the same way.
            t_skip();
            continue;
        }
        if (t_lenient)
        {
            // Only a last directive may be left: "%y" or "%#y".
            const char *t_next = strchr(t_format, '%');
            // Counts what is left from the next "%". In "^%#m/%#d/%#y" with the text "5/17", the
            // second "/" finds no text and "%#y" leaves 3, so it is passed over and the year
            // counts as missing. At the first "/" far more is left, so a mismatch there fails.
            size_t t_rest = t_next == nullptr ? 0 : strlen(t_next);
            if (t_rest == 0 || t_rest == 2 || t_rest == 3)
            {
                t_skip();
                continue;
            }
        }
        return false;
    }

    // Fields that make no date together.
    if ((t_flags & kTsDateTimeReadYear) && !(t_flags & kTsDateTimeReadMonth))
        return false;
    // Month and day come together or not at all, and so do hour and minute below. A date alone and
    // a time alone both pass. Only the fields of this call are looked at, not those already in
    // x_flags.
    if (((t_flags & kTsDateTimeReadMonth) != 0) != ((t_flags & kTsDateTimeReadDay) != 0))
        return false;
    if ((t_flags & kTsDateTimeReadSecond) && !(t_flags & kTsDateTimeReadMinute))
        return false;
    if (((t_flags & kTsDateTimeReadHour) != 0) != ((t_flags & kTsDateTimeReadMinute) != 0))
        return false;
    if (t_afternoon)
    {
        // An hour that cannot take the afternoon's twelve is no time.
        if (t_record.hour > 23)
            return false;
        // As "%I" read 12 as 0, 12 PM ends as 12 and 1 PM as 13. Where "%H" was used, 13 PM ends
        // as 25, which DateTimeCompleteLocal refuses.
        t_record.hour += 12;
    }

    x_record.bias = t_record.bias;
    // Fields that were not read keep the caller's values, so a time parsed after a date adds to
    // the same record. The bias is the exception: it is set each time, to 0 when the format has no
    // "%z".
    if (t_flags & kTsDateTimeReadYear)
        x_record.year = t_record.year;
    if (t_flags & kTsDateTimeReadMonth)
        x_record.month = t_record.month;
    if (t_flags & kTsDateTimeReadDay)
        x_record.day = t_record.day;
    if (t_flags & kTsDateTimeReadHour)
        x_record.hour = t_record.hour;
    if (t_flags & kTsDateTimeReadMinute)
        x_record.minute = t_record.minute;
    if (t_flags & kTsDateTimeReadSecond)
        x_record.second = t_record.second;
    // Text may be left over after a success. The new position tells the caller where to go on or
    // what remained unread.
    x_position = t_position;
    x_flags |= t_flags;
    return true;
}

bool convert_parse_time(TsExecContext &ctxt, const TsDateTimeLocale *p_locale, TsStringRef p_text,
                        uindex_t &x_position, TsDateTime &x_record, uint32_t &x_flags)
{
    // For any other locale the English formats are tried first. The inner call gets the English
    // locale itself, so it does not call itself again.
    if (p_locale != g_basic_locale && convert_parse_time(ctxt, g_basic_locale, p_text, x_position, x_record, x_flags))
        return true;
    const char *const t_formats[4] = {p_locale->time_formats[1], p_locale->time_formats[0], p_locale->time24_formats[1],
                                      p_locale->time24_formats[0]};
    // The first format that fits decides how much text is read, as datetime_parse does not insist
    // on reaching the end. Changing the order of the table above can therefore change what is
    // accepted. Failed tries leave position, record and flags alone.
    for (const char *t_format : t_formats)
        if (datetime_parse(p_locale, ctxt.GetCutOff(), true, t_format, p_text, x_position, x_record, x_flags))
            return true;
    return false;
}

// [SECTION] Conversion

namespace
{
// Bounds the size of a number, in both directions, when the form is 0 and the value's kind is
// detected. Form 5, where the caller says the value is seconds, does not apply it.
constexpr double kDateTimeAutomaticSecondsLimit = 32535244799.0;

bool DateTimeFieldsInRange(const TsDateTime &p_record)
{
    // The month has to be tested first, since DateTimeMonthLength indexes its table with it. A
    // second of 60 is refused. Year and bias are not checked.
    return p_record.month >= 1 && p_record.month <= 12 && p_record.day >= 1 &&
           p_record.day <= DateTimeMonthLength(p_record.year, p_record.month) && p_record.hour >= 0 &&
           p_record.hour <= 23 && p_record.minute >= 0 && p_record.minute <= 59 && p_record.second >= 0 &&
           p_record.second <= 59;
}

// Reads the internet format: the offset is applied and the record made
// universal.
bool DateTimeParseInternet(TsExecContext &ctxt, TsStringRef p_text, TsDateTime &r_record)
{
    uindex_t t_position = 0;
    uint32_t t_flags = 0;
    TsDateTime t_record = {0, 0, 0, 0, 0, 0, 0};
    if (!datetime_parse(g_basic_locale, ctxt.GetCutOff(), false, kTsDateTimeInternetFormat, p_text, t_position, t_record,
                        t_flags) ||
        !DateTimeFieldsInRange(t_record))
        return false;
    // The offset is taken off to reach universal time: 12:00 +0100 has a bias of 60, so the minute
    // becomes -60 and is carried to 11:00. The range check comes before this, as normalising would
    // otherwise turn 31 April into 1 May instead of refusing it.
    t_record.minute -= t_record.bias;
    t_record.bias = 0;
    if (!datetime_normalize(t_record))
        return false;
    r_record = t_record;
    return true;
}

bool DateTimeParseDateItems(TsExecContext &ctxt, TsStringRef p_text, TsDateTime &r_record)
{
    uindex_t t_position = 0;
    uint32_t t_flags = 0;
    TsDateTime t_record = {0, 0, 0, 0, 0, 0, 0};
    // Items beyond their ranges are carried, not refused: "2024,1,32,0,0,0,1" is read as 1
    // February 2024. The fields are taken as local time, so the carry has to come before the
    // conversion to universal time.
    if (!datetime_parse(g_basic_locale, ctxt.GetCutOff(), false, kTsDateTimeDateItemsFormat, p_text, t_position,
                        t_record, t_flags) ||
        !datetime_normalize(t_record))
        return false;
    TsS_datetimetouniversal(t_record);
    r_record = t_record;
    return true;
}

// Fills what a parse left out from today, checks the fields and makes the
// record universal.
bool DateTimeCompleteLocal(TsDateTime &x_record, uint32_t p_flags)
{
    // The fields are filled before they are checked, because the day's limit depends on month and
    // year: 29 February without a year passes only when the current year is a leap year. A time
    // without a date gets today's.
    TsDateTime t_today;
    TsS_getlocaldatetime(t_today);
    if (!(p_flags & kTsDateTimeReadYear))
        x_record.year = t_today.year;
    if (!(p_flags & kTsDateTimeReadMonth))
        x_record.month = t_today.month;
    if (!(p_flags & kTsDateTimeReadDay))
        x_record.day = t_today.day;
    // A date without a time means the start of that day in local time.
    if (!(p_flags & kTsDateTimeReadHour))
    {
        x_record.hour = 0;
        x_record.minute = 0;
        x_record.second = 0;
        x_record.bias = 0;
    }
    if (!(p_flags & kTsDateTimeReadSecond))
        x_record.second = 0;
    // Fields out of range are refused here, where DateTimeParseDateItems would carry them.
    if (!DateTimeFieldsInRange(x_record))
        return false;
    TsS_datetimetouniversal(x_record);
    return true;
}

int32_t DateTimeBaseForm(int32_t p_form)
{
    // Removes the locale offset alone: 2013 and 1013 both give 13, and 9 stays 9.
    return p_form >= 2000 ? p_form - 2000 : (p_form >= 1000 ? p_form - 1000 : p_form);
}
} // namespace

// The return value tells a time format from a date format; false is no failure, and both outputs
// are set either way. The reading side uses it to choose its parser, while the writing side
// ignores it.
bool TsD_decompose_convert_format(int32_t p_form, TsExecContext &ctxt, const TsDateTimeLocale *&r_locale,
                                  const char *&r_format)
{
    if (p_form >= 2000)
        r_locale = TsDateTimeGetSystemLocale();
    else if (p_form >= 1000)
        r_locale = g_basic_locale;
    else
        r_locale = ctxt.GetUseSystemDate() ? TsDateTimeGetSystemLocale() : g_basic_locale;
    // Only the choice of r_format for the time forms depends on this. The reading side passes time
    // forms to convert_parse_time, which does not take the format.
    const char *const *t_times = Tstwelvetime ? r_locale->time_formats : r_locale->time24_formats;
    switch (DateTimeBaseForm(p_form))
    {
    case 6:
        r_format = kTsDateTimeDateItemsFormat;
        return false;
    case 7:
    case 8:
    case 9:
        r_format = t_times[0];
        return true;
    case 10:
        r_format = t_times[1];
        return true;
    case 13:
        r_format = r_locale->date_formats[1];
        return false;
    case 14:
        r_format = r_locale->date_formats[2];
        return false;
    case 15:
        r_format = kTsDateTimeInternetFormat;
        return false;
    // Forms without a case of their own, 0 included, are treated as the first date format.
    default:
        r_format = r_locale->date_formats[0];
        return false;
    }
}

bool TsD_convert_to_datetime(TsExecContext &ctxt, TsValueRef p_value, int32_t p_form, int32_t p_form2,
                             TsDateTime &r_record)
{
    // Null and the empty string are refused up front, before any conversion is asked for. The text
    // is tested again further down, since another kind of value may turn into an empty string.
    if (p_value == nullptr ||
        (TsValueGetTypeCode(p_value) == kTsValueTypeCodeString && TsStringIsEmpty(TsStringRef(p_value))))
        return false;
    bool t_converted = false;
    double t_seconds = 0;
    if (p_form == 5)
        return ctxt.TryToConvertToReal(p_value, t_converted, t_seconds) && t_converted &&
               TsS_secondstodatetime(t_seconds, r_record);
    TsAutoStringRef t_text;
    if (p_form == 0)
    {
        // With form 0 a value that converts to a number is taken as seconds. If it lies beyond the
        // limit the answer is false, and it is not tried as text.
        if (ctxt.TryToConvertToReal(p_value, t_converted, t_seconds) && t_converted)
            return t_seconds >= -kDateTimeAutomaticSecondsLimit && t_seconds <= kDateTimeAutomaticSecondsLimit &&
                   TsS_secondstodatetime(t_seconds, r_record);
        // A failed try at a number is expected here, so the status is set back to normal before
        // the value is read as text.
        ctxt.SetExecStat(ES_NORMAL);
    }
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
    {
        // A value without a text is simply no date. The caller learns this from the return value,
        // not from an error status.
        ctxt.SetExecStat(ES_NORMAL);
        return false;
    }
    if (TsStringIsEmpty(t_text))
        return false;
    if (p_form == 6)
        return DateTimeParseDateItems(ctxt, t_text, r_record);
    if (p_form == 15)
        return DateTimeParseInternet(ctxt, t_text, r_record);

    uindex_t t_length = TsStringGetLength(t_text);
    uindex_t t_position = 0;
    uint32_t t_flags = 0;
    TsDateTime t_record = {0, 0, 0, 0, 0, 0, 0};
    if (p_form == 0)
    {
        // The two strict formats go first, as their fixed layouts are not left to the looser
        // reading below. Each sets r_record only on success.
        if (DateTimeParseDateItems(ctxt, t_text, r_record) || DateTimeParseInternet(ctxt, t_text, r_record))
            return true;
        const TsDateTimeLocale *t_locale = ctxt.GetUseSystemDate() ? TsDateTimeGetSystemLocale() : g_basic_locale;
        // A date and a time may come in either order and each is accepted once: both "5/17/24 3:30
        // PM" and "3:30 PM 5/17/24" fit this loop when the locale has such formats. It ends when
        // the text is used up or a round matches nothing more.
        bool t_date_done = false, t_time_done = false;
        while (t_position < t_length)
        {
            bool t_matched = false;
            if (!t_date_done)
                for (int t_index = 2; t_index >= 0 && !t_date_done; t_index--)
                    if (datetime_parse(t_locale, ctxt.GetCutOff(), true, t_locale->date_formats[t_index], t_text,
                                       t_position, t_record, t_flags))
                        t_date_done = t_matched = true;
            // Runs in the same round after a date was found, going on from where the date stopped.
            // If the text starts with a time instead, the date gets its turn in the next round.
            if (!t_time_done && convert_parse_time(ctxt, t_locale, t_text, t_position, t_record, t_flags))
                t_time_done = t_matched = true;
            if (!t_matched)
                break;
        }
    }
    else
    {
        // The second form is read from where the first one stopped, into the same record and
        // flags. A second form of 0 means there is none.
        const int32_t t_forms[2] = {p_form, p_form2};
        for (int i = 0; i < 2; i++)
        {
            if (i == 1 && p_form2 == 0)
                break;
            const TsDateTimeLocale *t_locale;
            const char *t_format;
            bool t_ok;
            // A time form accepts any of the time formats convert_parse_time knows, while a date
            // form is held to the one format chosen here.
            if (TsD_decompose_convert_format(t_forms[i], ctxt, t_locale, t_format))
                t_ok = convert_parse_time(ctxt, t_locale, t_text, t_position, t_record, t_flags);
            else
                t_ok = datetime_parse(t_locale, ctxt.GetCutOff(), true, t_format, t_text, t_position, t_record, t_flags);
            if (!t_ok)
                return false;
        }
    }
    // Unread text makes the whole value no date, so "5/17/24 abc" is refused although its date was
    // read. The missing fields are filled in only after that.
    if (t_position < t_length || !DateTimeCompleteLocal(t_record, t_flags))
        return false;
    r_record = t_record;
    return true;
}

bool TsD_convert_from_datetime(TsExecContext &ctxt, const TsDateTime &p_record, int32_t p_form, int32_t p_form2,
                               TsValueRef &r_value)
{
    // Seconds need no local time or locale, so this comes first, and p_form2 has no effect. The
    // number goes both into r_value and into the context's result.
    if (DateTimeBaseForm(p_form) == 5)
    {
        double t_seconds;
        TsNumberRef t_number;
        if (!TsS_datetimetoseconds(p_record, t_seconds) || !TsNumberCreateWithReal(t_seconds, t_number))
            return false;
        ctxt.SetTheResultToNumber(t_seconds);
        r_value = t_number;
        return true;
    }
    // The conversion to local time changes its argument, and p_record belongs to the caller, so it
    // works on a copy.
    TsDateTime t_local = p_record;
    TsS_datetimetolocal(t_local);
    const TsDateTimeLocale *t_locale;
    const char *t_format;
    TsD_decompose_convert_format(p_form, ctxt, t_locale, t_format);
    TsAutoStringRef t_text;
    if (!datetime_format(t_locale, t_format, t_local, t_text.Out()))
        return false;
    // The second text is left out when there is no second form, when the first is the internet
    // format, which already holds date and time, or when the second is the date items.
    if (p_form2 != 0 && DateTimeBaseForm(p_form) != 15 && DateTimeBaseForm(p_form2) != 6)
    {
        TsD_decompose_convert_format(p_form2, ctxt, t_locale, t_format);
        TsAutoStringRef t_second, t_joined;
        if (!datetime_format(t_locale, t_format, t_local, t_second.Out()) ||
            !TsStringMutableCopy(t_text, t_joined.Out()) || !TsStringAppendNativeChar(t_joined, ' ') ||
            !TsStringAppend(t_joined, t_second))
            return false;
        // Both texts come from the same local record, so they describe one moment, and they are
        // joined by a single space.
        TsStringRef t_result;
        if (!TsStringCopy(t_joined, t_result))
            return false;
        r_value = t_result;
        return true;
    }
    // t_text gives up its own reference at the end of the scope, so the caller needs one of its
    // own.
    r_value = TsValueRetain(t_text.Get());
    return true;
}

bool TsD_convert(TsExecContext &ctxt, TsValueRef p_value, int32_t p_from, int32_t p_from2, int32_t p_to,
                 int32_t p_to2, TsStringRef &r_converted)
{
    TsDateTime t_record;
    // Every conversion goes through a record in between, so any readable form can be turned into
    // any writable one without a path for each pair.
    if (!TsD_convert_to_datetime(ctxt, p_value, p_from, p_from2, t_record))
        return false;
    TsAutoValueRef<__TsValue> t_value;
    if (!TsD_convert_from_datetime(ctxt, t_record, p_to, p_to2, t_value.Out()))
        return false;
    // The value may be a number when seconds were asked for, so it is turned into text here. A
    // failure is reported by the return value, with the status set back to normal.
    if (!ctxt.ConvertToString(t_value.Get(), r_converted))
    {
        ctxt.SetExecStat(ES_NORMAL);
        return false;
    }
    return true;
}

// [SECTION] The DateTime module's conversions

void TsDateTimeExecConvert(TsExecContext &ctxt, TsStringRef p_input, int32_t p_from, int32_t p_from2, int32_t p_to,
                           int32_t p_to2, TsStringRef &r_output)
{
    if (TsD_convert(ctxt, p_input, p_from, p_from2, p_to, p_to2, r_output))
    {
        // A conversion to seconds has left its number in the result, so the result has to be
        // emptied after TsD_convert, not before.
        ctxt.SetTheResultToEmpty();
        return;
    }
    // The output is set on failure too: the input comes back unchanged, with a reference of its
    // own for the caller. The result is what tells a script that nothing was converted.
    r_output = TsValueRetain(p_input);
    ctxt.SetTheResultToStaticCString("invalid date");
}

void TsDateTimeExecConvertIntoIt(TsExecContext &ctxt, TsStringRef p_input, int32_t p_from, int32_t p_from2,
                                 int32_t p_to, int32_t p_to2)
{
    TsAutoStringRef t_output;
    TsDateTimeExecConvert(ctxt, p_input, p_from, p_from2, p_to, p_to2, t_output.Out());
    // As TsDateTimeExecConvert hands back the input on failure, "it" then holds the unconverted
    // text.
    ctxt.SetItToValue(t_output.Get());
}

void TsDateTimeEvalIsADate(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsAutoStringRef t_text, t_seconds;
    if (!ctxt.ConvertToString(p_value, t_text.Out()))
    {
        // A value that has no text is answered with false and raises no error.
        ctxt.SetExecStat(ES_NORMAL);
        r_result = false;
        return;
    }
    // Form 0 detects the kind of input and 5 asks for seconds, so a date has to be both readable
    // and expressible in seconds. The seconds themselves are not used.
    r_result = TsD_convert(ctxt, t_text.Get(), 0, 0, 5, 0, t_seconds.Out());
}

void TsDateTimeEvalIsNotADate(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    bool t_is;
    TsDateTimeEvalIsADate(ctxt, p_value, t_is);
    // The exact opposite, so a value that cannot be turned into text counts as not a date.
    r_result = !t_is;
}

bool TsDateTimeConvertToSeconds(TsExecContext &ctxt, TsValueRef p_value, double &r_seconds)
{
    TsDateTime t_record;
    // The record is turned into seconds only after it has been filled; r_seconds is meaningful
    // only when this returns true. Form 0 means the value may be a number, a date, a time or both.
    return TsD_convert_to_datetime(ctxt, p_value, 0, 0, t_record) && TsS_datetimetoseconds(t_record, r_seconds);
}
