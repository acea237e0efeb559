// The Multimedia module's sound recording: record, record pause and
// resume, stop recording, the recording property, the recorder's list of
// compressions and its input level, and the record form of answer. One
// platform recorder (Tsrecorder) serves them, made on first use; it takes
// the record settings each time it starts.

#include "exec/exec_multimedia.h"

#include "script/exec_context.h"
#include "startup/engine_globals.h"
#include "system/platform_sound.h"
#include "system/system.h"

#include <cmath>

namespace
{
// The four characters of [p_code] as a 32-bit code, the first in the high
// byte; a shorter code is padded with zero bytes.
uint32_t CodeOf(const char (&p_code)[5])
{
    return uint32_t(uint8_t(p_code[0])) << 24 | uint32_t(uint8_t(p_code[1])) << 16 |
           uint32_t(uint8_t(p_code[2])) << 8 | uint32_t(uint8_t(p_code[3]));
}

// The recorder, made when there is none yet; null, with the result set,
// when sound cannot be recorded here.
TsPlatformSoundRecorderRef EnsureRecorder(TsExecContext &ctxt)
{
    if (Tsrecorder == nullptr && !TsPlatformSoundRecorderCreate(Tsrecorder))
    {
        Tsrecorder = nullptr;
        ctxt.SetTheResultToStaticCString("could not initialize sound recording");
    }
    return Tsrecorder;
}

// The record settings into the recorder: "raw " is linear PCM, "dflt" the
// system's default input.
void Configure(TsPlatformSoundRecorderRef p_recorder)
{
    TsPlatformSoundRecorderConfiguration t_configuration;
    TsPlatformSoundRecorderGetConfiguration(p_recorder, t_configuration);
    t_configuration.sample_rate = Tsrecordrate;
    t_configuration.sample_bit_count = Tsrecordsamplesize;
    t_configuration.channel_count = Tsrecordchannels;
    static const char s_raw[5] = "raw ";
    static const char s_default[5] = "dflt";
    uint32_t t_compression = CodeOf(Tsrecordcompression);
    t_configuration.compression_type = t_compression == CodeOf(s_raw) ? 0x6C70636D /* lpcm */ : t_compression;
    uint32_t t_input = CodeOf(Tsrecordinput);
    t_configuration.input = t_input == CodeOf(s_default) ? 0 : t_input;
    t_configuration.file_format = Tsrecordformat;
    TsPlatformSoundRecorderSetConfiguration(p_recorder, t_configuration);
}

// Keeps the engine's recording flag with the recorder, which ends a
// recording whose input or file failed.
bool RecordingNow()
{
    Tsrecording = Tsrecorder != nullptr && TsPlatformSoundRecorderIsRecording(Tsrecorder);
    return Tsrecording;
}

struct CompressionList
{
    TsAutoValueRef<__TsList> lines;
};

bool AddCompression(void *p_context, uint32_t p_code, const char *p_name)
{
    CompressionList *t_list = static_cast<CompressionList *>(p_context);
    char t_code[5] = {char(p_code >> 24), char(p_code >> 16), char(p_code >> 8), char(p_code), 0};
    TsAutoStringRef t_line;
    return TsStringFormat(t_line.Out(), "%s,%s", p_name, t_code) && TsListAppend(t_list->lines.Get(), t_line.Get());
}
} // namespace

void TsMultimediaExecRecord(TsExecContext &ctxt, TsStringRef p_path)
{
    if (!ctxt.EnsurePrivacyIsAllowed())
        return;
    ctxt.SetTheResultToEmpty();
    TsAutoStringRef t_resolved;
    if (!TsS_resolvepath(p_path, t_resolved.Out()))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsPlatformSoundRecorderRef t_recorder = EnsureRecorder(ctxt);
    if (t_recorder == nullptr)
        return;
    Configure(t_recorder);
    TsAutoStringRef t_message;
    Tsrecording = TsPlatformSoundRecorderStart(t_recorder, t_resolved, t_message.Out());
    if (!Tsrecording)
    {
        if (t_message.Get() != nullptr)
            ctxt.SetTheResultToValue(t_message.Get());
        else
            ctxt.SetTheResultToStaticCString("error starting recording");
    }
}

void TsMultimediaExecRecordPause(TsExecContext &ctxt)
{
    if (Tsrecorder != nullptr)
        TsPlatformSoundRecorderPause(Tsrecorder);
    RecordingNow();
}

void TsMultimediaExecRecordResume(TsExecContext &ctxt)
{
    if (Tsrecorder != nullptr)
        TsPlatformSoundRecorderResume(Tsrecorder);
    RecordingNow();
}

void TsMultimediaExecStopRecording(TsExecContext &ctxt)
{
    if (Tsrecorder != nullptr)
        TsPlatformSoundRecorderStop(Tsrecorder);
    Tsrecording = false;
}

void TsMultimediaGetRecording(TsExecContext &ctxt, bool &r_value)
{
    r_value = RecordingNow();
}

void TsMultimediaSetRecording(TsExecContext &ctxt, bool p_value)
{
    if (!p_value)
        TsMultimediaExecStopRecording(ctxt);
}

void TsMultimediaEvalRecordCompressionTypes(TsExecContext &ctxt, TsStringRef &r_types)
{
    TsPlatformSoundRecorderRef t_recorder = EnsureRecorder(ctxt);
    if (t_recorder == nullptr)
    {
        r_types = TsValueRetain(kTsEmptyString);
        return;
    }
    CompressionList t_list;
    if (!TsListCreateMutable('\n', t_list.lines.Out()) ||
        !TsPlatformSoundRecorderListCompressors(t_recorder, AddCompression, &t_list) ||
        !TsListCopyAsString(t_list.lines.Get(), r_types))
    {
        r_types = nullptr;
        ctxt.SetExecStat(ES_ERROR);
    }
}

void TsMultimediaEvalRecordLoudness(TsExecContext &ctxt, int32_t &r_loudness)
{
    r_loudness = Tsrecorder != nullptr ? int32_t(std::floor(TsPlatformSoundRecorderGetLoudness(Tsrecorder))) : 0;
}

void TsMultimediaExecAnswerRecord(TsExecContext &ctxt)
{
    ctxt.SetTheResultToEmpty();
    TsPlatformSoundRecorderRef t_recorder = EnsureRecorder(ctxt);
    if (t_recorder == nullptr)
        return;
    Configure(t_recorder);
    if (!TsPlatformSoundRecorderBeginConfigurationDialog(t_recorder))
        ctxt.SetTheResultToStaticCString("can't open dialog");
    // The dialog has ended at once (no dialog opens here): a cancel says
    // so, any other end leaves the result as it is.
    if (TsPlatformSoundRecorderEndConfigurationDialog(t_recorder) == kTsPlatformSoundRecorderDialogCancelled)
        ctxt.SetTheResultToStaticCString("Cancel");
}

void TsMultimediaExecAnswerEffect(TsExecContext &ctxt)
{
    ctxt.SetTheResultToEmpty();
}
