// The Multimedia module's recording and movie settings, and audio clips'
// playback. Nothing but these properties reads the recording settings until
// a sound recorder exists.

#include "exec/exec_multimedia.h"

#include "startup/engine_globals.h"
#include "exec/exec_settings.h"
#include "exec/exec_url.h"
#include "objects/audio_clip.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/templates.h"
#include "startup/uidc.h"
#include "system/platform_sound.h"

#include <cstring>
#include <new>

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

// [SECTION] Record format names and playback

static const TsExecEnumTypeElementInfo kTsMultimediaRecordFormatElements[] = {
    {"aiff", 13, false}, {"wave", 14, false}, {"ulaw", 15, false}, {"movie", 16, false},
};
const TsExecEnumTypeInfo kTsMultimediaRecordFormatTypeInfo = {"Multimedia.RecordFormat", 4,
                                                              kTsMultimediaRecordFormatElements};

void TsMultimediaGetPlayDestination(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = 1;
    if (Tstemplateaudioclip != nullptr)
        Tstemplateaudioclip->GetPlayDestination(ctxt, r_value);
}

void TsMultimediaSetPlayDestination(TsExecContext &ctxt, int32_t p_value)
{
    if (Tstemplateaudioclip != nullptr)
        Tstemplateaudioclip->SetPlayDestination(ctxt, p_value);
}

void TsMultimediaGetPlayLoudness(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = TsS_getplayloudness();
}

void TsMultimediaSetPlayLoudness(TsExecContext &ctxt, uint32_t p_value)
{
    uint32_t t_loudness = p_value > 100 ? 100 : p_value;
    TsS_setplayloudness(t_loudness);
    if (Tstemplateaudioclip != nullptr)
        Tstemplateaudioclip->SetPlayLoudness(ctxt, int32_t(t_loudness));
}

// [SECTION] Audio clips

void TsMultimediaExecPlayStopAudio(TsExecContext &ctxt)
{
    TsU_play_stop();
}

void TsMultimediaExecStopPlaying(TsExecContext &ctxt)
{
    TsU_play_stop();
}

// A new clip, made only to play, of the file [p_text] or, when no such file
// opens, of the data fetched from it as a URL; null (with the result set)
// when there is nothing to play.
static TsOpaqueClip *TsMultimediaImportClip(TsExecContext &ctxt, TsStringRef p_text)
{
    TsSystemFileHandle *t_file = TsS_open(p_text, kTsOpenModeRead, false, false, 0);
    // The fetched bytes, which the in-memory file reads.
    TsAutoValueRef<__TsData> t_bytes;
    if (t_file == nullptr)
    {
        TsAutoValue t_data;
        TsU_geturl(ctxt, p_text, t_data.Out());
        if (t_data.Get() == nullptr || !ctxt.ConvertToData(t_data.Get(), t_bytes.Out()) ||
            TsDataGetLength(t_bytes.Get()) == 0 ||
            (t_file = TsS_fakeopen(TsDataGetBytePtr(t_bytes.Get()), TsDataGetLength(t_bytes.Get()))) == nullptr)
        {
            ctxt.SetExecStat(ES_NORMAL);
            ctxt.SetTheResultToStaticCString("no data in audioClip");
            return nullptr;
        }
    }
    TsOpaqueClip *t_clip = new TsOpaqueClip(kTsObjectTypeAudioClip);
    bool t_ok = t_clip != nullptr && t_clip->import(p_text, t_file);
    TsS_close(t_file);
    if (!t_ok)
    {
        delete t_clip;
        ctxt.SetTheResultToStaticCString("error reading audioClip");
        ctxt.SetExecStat(ES_ERROR);
        return nullptr;
    }
    t_clip->setdisposable();
    return t_clip;
}

void TsMultimediaExecPlayAudioClip(TsExecContext &ctxt, TsStack *p_stack, int32_t p_kind, TsStringRef p_clip,
                                   bool p_looping)
{
    TsU_play_stop();
    if (!TsAudioClipIsSupported())
        return;
    TsStack *t_stack = p_stack != nullptr ? p_stack : static_cast<TsStack *>(Tsdefaultstackptr);
    TsOpaqueClip *t_clip = nullptr;
    if (t_stack != nullptr)
    {
        TsObject *t_found = t_stack->getAV(uint32_t(p_kind), p_clip, kTsObjectTypeAudioClip);
        if (t_found == nullptr)
            t_found = t_stack->getobjname(kTsObjectTypeAudioClip, p_clip);
        t_clip = dynamic_cast<TsOpaqueClip *>(t_found);
    }
    if (t_clip == nullptr && (t_clip = TsMultimediaImportClip(ctxt, p_clip)) == nullptr)
        return;
    TsOpaqueClip::setlooping(p_looping);
    TsAudioClipSetCurrent(t_clip);
    TsU_play();
    // The clip is looked at until its sound ends (a clip that could not
    // play at all is no longer current, and may be gone).
    if (Tsacptr == t_clip && Tsscreen != nullptr)
        Tsscreen->addtimer(t_clip, TsM_internal, TsAudioClipPollDelay());
}
