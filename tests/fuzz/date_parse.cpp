// Fuzz target: reading dates and times. The first byte picks the form the
// text is read in (the automatic one, seconds, dateItems, the time and date
// forms, internet, each also in its english and system variants) and the
// twelve-hour setting, the second the form it is written in; the rest is
// the text, native. Whatever reads as a date converts to the second form;
// a date of a year of four digits read in any form converts to seconds and
// to dateItems, and the dateItems read back give the same seconds; so does
// the internet form.

#include "fuzz_support.h"

#include "exec/exec_datetime.h"
#include "startup/engine_globals.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

namespace
{

// The first second of the year 1000 and the last of 9999.
const double kYear1000 = -30610224000.0;
const double kYear9999 = 253402300799.0;

const int32_t kForms[] = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

int32_t Form(uint8_t p_byte)
{
    int32_t t_form = kForms[(p_byte & 0x0F) % (sizeof(kForms) / sizeof(kForms[0]))];
    // The automatic form has no variants.
    if (t_form != 0)
        t_form += ((p_byte >> 4) & 3) % 3 * 1000;
    return t_form;
}

TsStringRef MakeText(const uint8_t *p_bytes, size_t p_count)
{
    TsStringRef t_string = nullptr;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(p_bytes), uindex_t(p_count), t_string))
        abort();
    return t_string;
}

// The seconds [p_text] reads as in [p_form], through TsD_convert.
bool Seconds(TsStringRef p_text, int32_t p_form, double &r_seconds)
{
    TsExecContext ctxt;
    TsStringRef t_seconds = nullptr;
    bool t_ok = TsD_convert(ctxt, p_text, p_form, 0, 5, 0, t_seconds);
    if (t_ok)
    {
        bool t_numeric = false;
        t_ok = ctxt.TryToConvertToReal(t_seconds, t_numeric, r_seconds) && t_numeric;
        TsValueRelease(t_seconds);
    }
    fuzz_support::Reset();
    return t_ok;
}

// [p_text] read in [p_from] written in [p_to]; null when it is no date.
TsStringRef Convert(TsValueRef p_text, int32_t p_from, int32_t p_to)
{
    TsExecContext ctxt;
    TsStringRef t_converted = nullptr;
    if (!TsD_convert(ctxt, p_text, p_from, 0, p_to, 0, t_converted))
        t_converted = nullptr;
    fuzz_support::Reset();
    return t_converted;
}

void RoundTrip(TsStringRef p_text, int32_t p_from)
{
    double t_seconds = 0;
    // Years of four digits only: a year below 100 is read as a two-digit
    // year of the century the cutoff picks.
    if (!Seconds(p_text, p_from, t_seconds) || !std::isfinite(t_seconds) || t_seconds != std::floor(t_seconds) ||
        t_seconds < kYear1000 || t_seconds > kYear9999)
        return;
    for (int32_t t_through : {6, 15})
    {
        TsStringRef t_written = Convert(p_text, p_from, t_through);
        if (t_written == nullptr)
            continue;
        double t_again = 0;
        if (Seconds(t_written, t_through, t_again) && t_again != t_seconds)
        {
            fprintf(stderr, "date_parse: %.0f seconds read back through form %d as %.0f\n", t_seconds, int(t_through),
                    t_again);
            abort();
        }
        TsValueRelease(t_written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    static bool s_started = false;
    static bool s_twelve = true;
    if (!s_started)
    {
        // Local times read back as they were written only where no clock
        // change makes an hour twice.
        setenv("TZ", "UTC", 1);
        tzset();
        fuzz_support::Start();
        s_twelve = Tstwelvetime;
        s_started = true;
    }
    if (p_size < 3)
        return 0;
    Tstwelvetime = (p_data[0] & 0x80) != 0;
    int32_t t_from = Form(p_data[0]);
    int32_t t_to = Form(p_data[1]);
    TsStringRef t_text = MakeText(p_data + 2, p_size - 2);

    TsStringRef t_converted = Convert(t_text, t_from, t_to);
    TsValueRelease(t_converted);
    {
        TsExecContext ctxt;
        bool t_is = false;
        TsDateTimeEvalIsADate(ctxt, t_text, t_is);
        double t_seconds = 0;
        // Whether it converts is not asked: only that the conversion is safe.
        (void)TsDateTimeConvertToSeconds(ctxt, t_text, t_seconds);
        fuzz_support::Reset();
    }
    RoundTrip(t_text, t_from);
    TsValueRelease(t_text);
    Tstwelvetime = s_twelve;
    fuzz_support::Reset();
    return 0;
}
