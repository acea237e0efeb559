// The exec-layer DateTime module and the calendar core it formats with: the
// broken-down date-time record, the date-time locales and the %-format
// language, and the date, time, names and clock properties.

#ifndef TS_EXEC_DATETIME_H
#define TS_EXEC_DATETIME_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "system/system.h"

// The built-in English ("en_US") locale.
extern const TsDateTimeLocale *g_basic_locale;
// The locale of the system's settings; the English one until the system
// layer provides the user's.
const TsDateTimeLocale *TsDateTimeGetSystemLocale();

// The fixed formats.
extern const char *const kTsDateTimeInternetFormat;  // "!%a, %#d %b %Y %H:%M:%S %z"
extern const char *const kTsDateTimeDateItemsFormat; // "!%#Y,%#m,%#d,%#H,%#M,%#S,%#w"

// Writes [p_record] by [p_format] with the names of [p_locale]; a leading
// "!" or "^" is skipped and unknown directives write nothing.
bool datetime_format(const TsDateTimeLocale *p_locale, const char *p_format, const TsDateTime &p_record,
                     TsStringRef &r_string);
// The weekday of the record, 0 for Sunday.
uint32_t TsDateTimeGetWeekday(const TsDateTime &p_record);
// The current local date and time with the zone's bias, whole seconds.
void TsDateTimeGetLocalNow(TsDateTime &r_record);

// The modifier [p_form] of the date properties: 1 short, 2 abbreviated, 3
// long, 4 internet; 1000 added for english and 2000 for system.
[[nodiscard]] bool TsD_date(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
[[nodiscard]] bool TsD_time(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
[[nodiscard]] bool TsD_monthnames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
[[nodiscard]] bool TsD_weekdaynames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
[[nodiscard]] bool TsD_dateformat(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);

// The properties; a failure sets the status to error.
void TsDateTimeGetDate(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
void TsDateTimeGetDateFormat(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
void TsDateTimeGetTime(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
// One name a line.
void TsDateTimeGetMonthNames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
void TsDateTimeGetWeekDayNames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
// The clock in milliseconds, seconds or ticks (sixtieths), rounded down; the
// long forms are not rounded.
void TsDateTimeGetMilliseconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetLongMilliseconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetSeconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetLongSeconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetTicks(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetLongTicks(TsExecContext &ctxt, double &r_value);
// The date and time functions without a modifier: the properties' plain
// forms.
void TsDateTimeEvalDate(TsExecContext &ctxt, TsStringRef &r_string);
void TsDateTimeEvalDateFormat(TsExecContext &ctxt, TsStringRef &r_string);
void TsDateTimeEvalTime(TsExecContext &ctxt, TsStringRef &r_string);
void TsDateTimeEvalMonthNames(TsExecContext &ctxt, TsStringRef &r_string);
void TsDateTimeEvalWeekDayNames(TsExecContext &ctxt, TsStringRef &r_string);
void TsDateTimeEvalMilliseconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeEvalSeconds(TsExecContext &ctxt, double &r_value);
void TsDateTimeEvalTicks(TsExecContext &ctxt, double &r_value);
void TsDateTimeGetTwelveTime(TsExecContext &ctxt, bool &r_value);
void TsDateTimeSetTwelveTime(TsExecContext &ctxt, bool p_value);

// [SECTION] Parsing and conversion

// Flags of the fields a parse read.
enum : uint32_t
{
    kTsDateTimeReadYear = 1,
    kTsDateTimeReadMonth = 2,
    kTsDateTimeReadDay = 4,
    kTsDateTimeReadHour = 8,
    kTsDateTimeReadMinute = 16,
    kTsDateTimeReadSecond = 32,
};

// Reads an optionally signed decimal number at [x_position] of [p_text];
// false when there is none or it does not fit 32 bits (the digits are then
// still consumed).
bool match_number(TsStringRef p_text, uindex_t &x_position, int32_t &r_number);
// Reads [p_text] from [x_position] by [p_format]; on success writes the
// fields read into [x_record], the new position, and ORs the flags of the
// fields read into [x_flags]. On failure nothing changes.
bool datetime_parse(const TsDateTimeLocale *p_locale, int32_t p_cutoff, bool p_alternates, const char *p_format,
                    TsStringRef p_text, uindex_t &x_position, TsDateTime &x_record, uint32_t &x_flags);
// Carries fields out of range into the larger ones; false when the year
// leaves the 32-bit range.
bool datetime_normalize(TsDateTime &x_record);
// Reads a time by the locale's four time formats (the English ones first).
bool convert_parse_time(TsExecContext &ctxt, const TsDateTimeLocale *p_locale, TsStringRef p_text,
                        uindex_t &x_position, TsDateTime &x_record, uint32_t &x_flags);
// The locale and format of convert form [p_form]; true for time forms.
bool TsD_decompose_convert_format(int32_t p_form, TsExecContext &ctxt, const TsDateTimeLocale *&r_locale,
                                  const char *&r_format);
// [p_value] read in [p_form] (and [p_form2] after it, when not 0) as a
// universal record; false when it is no date in that form.
[[nodiscard]] bool TsD_convert_to_datetime(TsExecContext &ctxt, TsValueRef p_value, int32_t p_form, int32_t p_form2,
                             TsDateTime &r_record);
// The universal [p_record] written in [p_form] (and [p_form2]).
[[nodiscard]] bool TsD_convert_from_datetime(TsExecContext &ctxt, const TsDateTime &p_record, int32_t p_form, int32_t p_form2,
                               TsValueRef &r_value);
[[nodiscard]] bool TsD_convert(TsExecContext &ctxt, TsValueRef p_value, int32_t p_from, int32_t p_from2, int32_t p_to,
                 int32_t p_to2, TsStringRef &r_converted);

// The convert command: on success the result becomes empty; on failure the
// output is the input and the result "invalid date".
void TsDateTimeExecConvert(TsExecContext &ctxt, TsStringRef p_input, int32_t p_from, int32_t p_from2, int32_t p_to,
                           int32_t p_to2, TsStringRef &r_output);
void TsDateTimeExecConvertIntoIt(TsExecContext &ctxt, TsStringRef p_input, int32_t p_from, int32_t p_from2,
                                 int32_t p_to, int32_t p_to2);
// Whether [p_value] reads as a date; a date leaves its seconds in the result.
void TsDateTimeEvalIsADate(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsDateTimeEvalIsNotADate(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// The seconds of the date and time [p_value] in any form convert reads
// without a form; false when it is none.
[[nodiscard]] bool TsDateTimeConvertToSeconds(TsExecContext &ctxt, TsValueRef p_value, double &r_seconds);

#endif
