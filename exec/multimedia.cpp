// The Multimedia module's recording and movie settings. Nothing but these
// properties reads the recording settings until a sound recorder exists.

#include "exec/exec_multimedia.h"

#include "startup/engine_globals.h"
#include "exec/exec_settings.h"

#include <cstring>

void TsMultimediaGetRecordFormat(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = int32_t(Tsrecordformat);
}

void TsMultimediaSetRecordFormat(TsExecContext &ctxt, int32_t p_value)
{
    Tsrecordformat = uint32_t(p_value);
}

// The first four native characters of [p_value]; a shorter text is kept as
// it is.
static void TsMultimediaSetCode(TsExecContext &ctxt, char (&x_code)[5], TsStringRef p_value)
{
    char t_code[5] = {0, 0, 0, 0, 0};
    uindex_t t_length = TsStringGetLength(p_value);
    for (uindex_t i = 0; i < 4 && i < t_length; i++)
        t_code[i] = char(TsStringGetNativeCharAtIndex(p_value, i));
    memcpy(x_code, t_code, 5);
}

void TsMultimediaGetRecordCompression(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, Tsrecordcompression, r_value);
}

void TsMultimediaSetRecordCompression(TsExecContext &ctxt, TsStringRef p_value)
{
    TsMultimediaSetCode(ctxt, Tsrecordcompression, p_value);
}

void TsMultimediaGetRecordInput(TsExecContext &ctxt, TsStringRef &r_value)
{
    TsExecCopySettingCString(ctxt, Tsrecordinput, r_value);
}

void TsMultimediaSetRecordInput(TsExecContext &ctxt, TsStringRef p_value)
{
    TsMultimediaSetCode(ctxt, Tsrecordinput, p_value);
}

void TsMultimediaGetRecordSampleSize(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsrecordsamplesize;
}

void TsMultimediaSetRecordSampleSize(TsExecContext &ctxt, uint32_t p_value)
{
    Tsrecordsamplesize = p_value <= 8 ? 8 : 16;
}

void TsMultimediaGetRecordChannels(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsrecordchannels;
}

void TsMultimediaSetRecordChannels(TsExecContext &ctxt, uint32_t p_value)
{
    Tsrecordchannels = p_value < 2 ? 1 : 2;
}

void TsMultimediaGetRecordRate(TsExecContext &ctxt, double &r_value)
{
    r_value = Tsrecordrate;
}

void TsMultimediaSetRecordRate(TsExecContext &ctxt, double p_value)
{
    // Each rate takes the values up to the midpoint between it and the next.
    static const struct
    {
        double limit;
        double rate;
    } s_rates[] = {{9.5125, 8.0}, {11.076, 11.025}, {16.5885, 12.0}, {22.1525, 22.05},
                   {27.1275, 24.0}, {38.05, 32.0}, {46.05, 44.1}};
    for (const auto &t_step : s_rates)
        if (p_value <= t_step.limit)
        {
            Tsrecordrate = t_step.rate;
            return;
        }
    Tsrecordrate = 48.0;
}

void TsMultimediaGetQtIdleRate(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsqtidlerate;
}

void TsMultimediaSetQtIdleRate(TsExecContext &ctxt, uint32_t p_value)
{
    Tsqtidlerate = p_value < 2 ? 1 : p_value;
}

void TsMultimediaGetDontUseQt(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsdontuseQT;
}

void TsMultimediaSetDontUseQt(TsExecContext &ctxt, bool p_value)
{
    TsdontuseQT = p_value;
}

void TsMultimediaGetDontUseQtEffects(TsExecContext &ctxt, bool &r_value)
{
    r_value = TsdontuseQTeffects;
}

void TsMultimediaSetDontUseQtEffects(TsExecContext &ctxt, bool p_value)
{
    TsdontuseQTeffects = p_value;
}

void TsMultimediaGetRecording(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsrecording;
}

void TsMultimediaSetRecording(TsExecContext &ctxt, bool p_value)
{
    // There is no sound recorder on this platform, so nothing can be
    // recording to stop.
    if (!p_value)
        Tsrecording = false;
}

// [SECTION] Record format names and playback

static const TsExecEnumTypeElementInfo kTsMultimediaRecordFormatElements[] = {
    {"aiff", 13, false}, {"wave", 14, false}, {"ulaw", 15, false}, {"movie", 16, false},
};
const TsExecEnumTypeInfo kTsMultimediaRecordFormatTypeInfo = {"Multimedia.RecordFormat", 4,
                                                              kTsMultimediaRecordFormatElements};

// Main thread; they live as long as the program, as the template clip would.
static int32_t s_play_destination = 1;
static uint32_t s_play_loudness = 100;

void TsMultimediaGetPlayDestination(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = s_play_destination;
}

void TsMultimediaSetPlayDestination(TsExecContext &ctxt, int32_t p_value)
{
    s_play_destination = p_value == 0 ? 0 : 1;
}

void TsMultimediaGetPlayLoudness(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = s_play_loudness;
}

void TsMultimediaSetPlayLoudness(TsExecContext &ctxt, uint32_t p_value)
{
    s_play_loudness = p_value > 100 ? 100 : p_value;
}
