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
bool TsD_date(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
bool TsD_time(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
bool TsD_monthnames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
bool TsD_weekdaynames(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);
bool TsD_dateformat(TsExecContext &ctxt, int32_t p_form, TsStringRef &r_string);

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
void TsDateTimeGetTwelveTime(TsExecContext &ctxt, bool &r_value);
void TsDateTimeSetTwelveTime(TsExecContext &ctxt, bool p_value);

// The seconds of the date and time [p_value] in any form convert reads;
// false when it is none.
bool TsDateTimeConvertToSeconds(TsExecContext &ctxt, TsValueRef p_value, double &r_seconds);

#endif
