// Sound recording over GStreamer: the system's audio input (autoaudiosrc),
// or the source the engine names, through
//   SOURCE ! audioconvert ! audioresample ! RATE,CHANNELS ! level !
//     audioconvert ! [audioresample !] FORM [! ENCODER] [! MUXER] ! fdsink
// into a file made beside the destination and renamed onto it once the
// recording has been stopped and finished, so that the destination is
// either a whole recording or untouched. WAVE files are written by wavenc
// and movies by qtmux, which fix their headers at the end of the stream;
// AIFF and Sun ".au" files get a header written here, whose sizes are set
// once the samples are in. The input level is read off the bus by a sync
// handler, so nothing here runs a main loop.

#include "system/platform_sound.h"

#include <gst/gst.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// How long a stop waits for the stream to drain into the file.
constexpr GstClockTime kFinishTimeout = 3 * GST_SECOND;

constexpr uint32_t FourCC(const char (&p_code)[5])
{
    return uint32_t(uint8_t(p_code[0])) << 24 | uint32_t(uint8_t(p_code[1])) << 16 |
           uint32_t(uint8_t(p_code[2])) << 8 | uint32_t(uint8_t(p_code[3]));
}

// The file forms, by their record format codes.
enum Form : uint32_t
{
    kFormAiff = kTsPlatformSoundRecorderFormatAiff,
    kFormWave = kTsPlatformSoundRecorderFormatWave,
    kFormUlaw = kTsPlatformSoundRecorderFormatUlaw,
    kFormMovie = kTsPlatformSoundRecorderFormatMovie,
};

// The compressions offered: linear PCM, then each whose encoder is
// installed. [forms] is a bit per form that can hold it (1 << (form - 13)).
struct Compression
{
    uint32_t code;
    const char *name;
    const char *encoder; // element factory; null for linear PCM
    uint32_t forms;
};
constexpr uint32_t FormBit(uint32_t p_form)
{
    return 1u << (p_form - kFormAiff);
}
const Compression kCompressions[] = {
    {FourCC("lpcm"), "Linear PCM", nullptr, FormBit(kFormAiff) | FormBit(kFormWave) | FormBit(kFormUlaw) | FormBit(kFormMovie)},
    {FourCC("ulaw"), "mu-law 2:1", "mulawenc", FormBit(kFormWave) | FormBit(kFormUlaw) | FormBit(kFormMovie)},
    {FourCC("alaw"), "A-law 2:1", "alawenc", FormBit(kFormWave) | FormBit(kFormMovie)},
    {FourCC(".mp3"), "MPEG Layer 3", "lamemp3enc", FormBit(kFormMovie)},
    {FourCC("opus"), "Opus", "opusenc", FormBit(kFormMovie)},
};

bool IsInstalled(const char *p_factory)
{
    if (p_factory == nullptr)
        return true;
    GstElementFactory *t_factory = gst_element_factory_find(p_factory);
    if (t_factory == nullptr)
        return false;
    gst_object_unref(t_factory);
    return true;
}

const Compression *FindCompression(uint32_t p_code)
{
    for (const Compression &t_compression : kCompressions)
        if (t_compression.code == p_code)
            return IsInstalled(t_compression.encoder) ? &t_compression : nullptr;
    return nullptr;
}

void PutBig16(uint8_t *p_bytes, uint32_t p_value)
{
    p_bytes[0] = uint8_t(p_value >> 8);
    p_bytes[1] = uint8_t(p_value);
}

void PutBig32(uint8_t *p_bytes, uint32_t p_value)
{
    PutBig16(p_bytes, p_value >> 16);
    PutBig16(p_bytes + 2, p_value);
}

// An 80-bit IEEE extended number of [p_value], a whole sample rate.
void PutExtended(uint8_t *p_bytes, uint32_t p_value)
{
    memset(p_bytes, 0, 10);
    if (p_value == 0)
        return;
    int t_shift = 0;
    while ((p_value << t_shift & 0x80000000u) == 0)
        t_shift++;
    PutBig16(p_bytes, uint32_t(16383 + 31 - t_shift));
    PutBig32(p_bytes + 2, p_value << t_shift);
}

// The AIFF header: FORM, COMM (18 bytes) and the head of SSND; 54 bytes.
constexpr size_t kAiffHeader = 54;
void MakeAiffHeader(uint8_t (&r_header)[kAiffHeader], uint32_t p_data, uint32_t p_channels, uint32_t p_bits,
                    uint32_t p_rate)
{
    uint32_t t_frame = p_channels * (p_bits / 8);
    memcpy(r_header, "FORM", 4);
    PutBig32(r_header + 4, 46 + p_data);
    memcpy(r_header + 8, "AIFFCOMM", 8);
    PutBig32(r_header + 16, 18);
    PutBig16(r_header + 20, p_channels);
    PutBig32(r_header + 22, t_frame != 0 ? p_data / t_frame : 0);
    PutBig16(r_header + 26, p_bits);
    PutExtended(r_header + 28, p_rate);
    memcpy(r_header + 38, "SSND", 4);
    PutBig32(r_header + 42, 8 + p_data);
    PutBig32(r_header + 46, 0); // offset
    PutBig32(r_header + 50, 0); // block size
}

// The Sun ".au" header of mu-law samples: ".snd", offset, size, encoding 1.
constexpr size_t kAuHeader = 24;
void MakeAuHeader(uint8_t (&r_header)[kAuHeader], uint32_t p_data, uint32_t p_channels, uint32_t p_rate)
{
    memcpy(r_header, ".snd", 4);
    PutBig32(r_header + 4, kAuHeader);
    PutBig32(r_header + 8, p_data);
    PutBig32(r_header + 12, 1);
    PutBig32(r_header + 16, p_rate);
    PutBig32(r_header + 20, p_channels);
}

bool WriteAt(int p_fd, const void *p_bytes, size_t p_length, off_t p_offset)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    while (p_length != 0)
    {
        ssize_t t_written = pwrite(p_fd, t_bytes, p_length, p_offset);
        if (t_written < 0 && errno == EINTR)
            continue;
        if (t_written <= 0)
            return false;
        t_bytes += t_written;
        p_length -= size_t(t_written);
        p_offset += t_written;
    }
    return true;
}

// The process's file mode mask, read without changing it (umask() would,
// for a moment, under the other threads' feet).
mode_t ProcessUmask()
{
    mode_t t_mask = 022;
    FILE *t_status = fopen("/proc/self/status", "re");
    if (t_status == nullptr)
        return t_mask;
    char t_line[128];
    while (fgets(t_line, sizeof(t_line), t_status) != nullptr)
    {
        unsigned t_value = 0;
        if (sscanf(t_line, "Umask: %o", &t_value) == 1)
        {
            t_mask = mode_t(t_value & 0777);
            break;
        }
    }
    fclose(t_status);
    return t_mask;
}

void SetMessage(char *r_message, size_t p_size, const char *p_format, ...) __attribute__((format(printf, 3, 4)));
void SetMessage(char *r_message, size_t p_size, const char *p_format, ...)
{
    va_list t_args;
    va_start(t_args, p_format);
    vsnprintf(r_message, p_size, p_format, t_args);
    va_end(t_args);
}
} // namespace

struct TsPlatformSoundModuleRecorder
{
    GstElement *pipeline = nullptr;
    int fd = -1;                // the file being written, beside the destination
    char *partial = nullptr;    // its path (g_malloc)
    char *destination = nullptr; // g_malloc
    uint32_t form = 0;
    uint32_t rate = 0, channels = 0, bits = 0;
    bool paused = false;
    // Set by the bus's sync handler on the streaming threads.
    std::atomic<bool> failed{false};
    std::atomic<bool> have_level{false};
    std::atomic<double> level{0}; // dB of the first channel's mean power
};

namespace
{
GstBusSyncReply OnBusMessage(GstBus *, GstMessage *p_message, gpointer p_context)
{
    TsPlatformSoundModuleRecorder *t_recorder = static_cast<TsPlatformSoundModuleRecorder *>(p_context);
    switch (GST_MESSAGE_TYPE(p_message))
    {
    case GST_MESSAGE_ELEMENT:
    {
        const GstStructure *t_structure = gst_message_get_structure(p_message);
        if (t_structure != nullptr && gst_structure_has_name(t_structure, "level"))
        {
            // "rms": one value a channel, in dB. The array type is
            // GValueArray, which GStreamer still uses here.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            const GValue *t_value = gst_structure_get_value(t_structure, "rms");
            GValueArray *t_array = t_value != nullptr && G_VALUE_HOLDS(t_value, g_value_array_get_type())
                                       ? static_cast<GValueArray *>(g_value_get_boxed(t_value))
                                       : nullptr;
            if (t_array != nullptr && t_array->n_values > 0 && G_VALUE_HOLDS_DOUBLE(&t_array->values[0]))
            {
                t_recorder->level.store(g_value_get_double(&t_array->values[0]));
                t_recorder->have_level.store(true);
            }
            G_GNUC_END_IGNORE_DEPRECATIONS
        }
        return GST_BUS_DROP;
    }
    case GST_MESSAGE_ERROR:
        t_recorder->failed.store(true);
        return GST_BUS_PASS;
    case GST_MESSAGE_EOS:
        return GST_BUS_PASS;
    default:
        // Nothing else is read; dropping it keeps a long recording's bus
        // from filling up.
        return GST_BUS_DROP;
    }
}

void ClosePipeline(TsPlatformSoundModuleRecorder *p_recorder)
{
    if (p_recorder->pipeline != nullptr)
    {
        gst_element_set_state(p_recorder->pipeline, GST_STATE_NULL);
        GstBus *t_bus = gst_element_get_bus(p_recorder->pipeline);
        if (t_bus != nullptr)
        {
            gst_bus_set_sync_handler(t_bus, nullptr, nullptr, nullptr);
            gst_object_unref(t_bus);
        }
        gst_object_unref(p_recorder->pipeline);
        p_recorder->pipeline = nullptr;
    }
}

// Ends the recording: kept ([p_keep], and the stream was finished) by
// renaming the file onto the destination, else removed.
void Finish(TsPlatformSoundModuleRecorder *p_recorder, bool p_keep)
{
    ClosePipeline(p_recorder);
    if (p_recorder->fd != -1)
    {
        if (p_keep && (p_recorder->form == kFormAiff || p_recorder->form == kFormUlaw))
        {
            // The header's sizes, now that the samples are in.
            struct stat t_status;
            size_t t_header = p_recorder->form == kFormAiff ? kAiffHeader : kAuHeader;
            p_keep = fstat(p_recorder->fd, &t_status) == 0 && uint64_t(t_status.st_size) >= t_header &&
                     uint64_t(t_status.st_size) - t_header <= 0xFFFFFF00u;
            if (p_keep)
            {
                uint32_t t_data = uint32_t(t_status.st_size - off_t(t_header));
                if (p_recorder->form == kFormAiff)
                {
                    uint8_t t_bytes[kAiffHeader];
                    MakeAiffHeader(t_bytes, t_data, p_recorder->channels, p_recorder->bits, p_recorder->rate);
                    p_keep = WriteAt(p_recorder->fd, t_bytes, sizeof(t_bytes), 0);
                }
                else
                {
                    uint8_t t_bytes[kAuHeader];
                    MakeAuHeader(t_bytes, t_data, p_recorder->channels, p_recorder->rate);
                    p_keep = WriteAt(p_recorder->fd, t_bytes, sizeof(t_bytes), 0);
                }
            }
        }
        if (p_keep)
            p_keep = fsync(p_recorder->fd) == 0;
        if (close(p_recorder->fd) != 0)
            p_keep = false;
        p_recorder->fd = -1;
        if (!p_keep || rename(p_recorder->partial, p_recorder->destination) != 0)
            unlink(p_recorder->partial);
    }
    g_free(p_recorder->partial);
    g_free(p_recorder->destination);
    p_recorder->partial = nullptr;
    p_recorder->destination = nullptr;
    p_recorder->paused = false;
    p_recorder->have_level.store(false);
    p_recorder->failed.store(false);
}

TsPlatformSoundModuleRecorder *Create()
{
    return new (std::nothrow) TsPlatformSoundModuleRecorder;
}

void Destroy(TsPlatformSoundModuleRecorder *p_recorder)
{
    Finish(p_recorder, false);
    delete p_recorder;
}

bool IsRecording(TsPlatformSoundModuleRecorder *p_recorder)
{
    if (p_recorder->pipeline == nullptr)
        return false;
    // A failure of the source or the file ends the recording, and what
    // was written is not kept: it may lack its end.
    if (p_recorder->failed.load())
    {
        Finish(p_recorder, false);
        return false;
    }
    return true;
}

void Stop(TsPlatformSoundModuleRecorder *p_recorder)
{
    if (p_recorder->pipeline == nullptr)
        return;
    bool t_finished = false;
    if (!p_recorder->failed.load())
    {
        // A paused live source sends nothing, the end of the stream
        // included: it runs again to let the end through.
        if (p_recorder->paused)
            gst_element_set_state(p_recorder->pipeline, GST_STATE_PLAYING);
        gst_element_send_event(p_recorder->pipeline, gst_event_new_eos());
        GstBus *t_bus = gst_element_get_bus(p_recorder->pipeline);
        GstMessage *t_message =
            t_bus != nullptr ? gst_bus_timed_pop_filtered(t_bus, kFinishTimeout,
                                                          GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))
                             : nullptr;
        t_finished = t_message != nullptr && GST_MESSAGE_TYPE(t_message) == GST_MESSAGE_EOS;
        if (t_message != nullptr)
            gst_message_unref(t_message);
        if (t_bus != nullptr)
            gst_object_unref(t_bus);
    }
    Finish(p_recorder, t_finished);
}

void Pause(TsPlatformSoundModuleRecorder *p_recorder)
{
    if (IsRecording(p_recorder) && !p_recorder->paused)
    {
        gst_element_set_state(p_recorder->pipeline, GST_STATE_PAUSED);
        p_recorder->paused = true;
    }
}

void Resume(TsPlatformSoundModuleRecorder *p_recorder)
{
    if (IsRecording(p_recorder) && p_recorder->paused)
    {
        gst_element_set_state(p_recorder->pipeline, GST_STATE_PLAYING);
        p_recorder->paused = false;
    }
}

bool GetLevel(TsPlatformSoundModuleRecorder *p_recorder, double &r_level)
{
    if (!IsRecording(p_recorder) || !p_recorder->have_level.load())
        return false;
    r_level = p_recorder->level.load();
    return true;
}

bool ListCompressors(bool (*p_callback)(void *, uint32_t, const char *), void *p_context)
{
    for (const Compression &t_compression : kCompressions)
        if (IsInstalled(t_compression.encoder) && !p_callback(p_context, t_compression.code, t_compression.name))
            return false;
    return true;
}

// The raw form the samples are written in, for linear PCM in [p_form].
const char *RawFormat(uint32_t p_form, uint32_t p_bits)
{
    switch (p_form)
    {
    case kFormWave: return p_bits == 8 ? "U8" : "S16LE";
    case kFormAiff:
    case kFormMovie: return p_bits == 8 ? "S8" : "S16BE";
    default: return nullptr;
    }
}

bool Start(TsPlatformSoundModuleRecorder *p_recorder, const char *p_path, const char *p_source,
           const TsPlatformSoundRecorderConfiguration *p_settings, char *r_message, size_t p_message_size)
{
    Stop(p_recorder);
    uint32_t t_form = p_settings->file_format;
    if (t_form < kFormAiff || t_form > kFormMovie)
    {
        SetMessage(r_message, p_message_size, "unknown record format");
        return false;
    }
    const Compression *t_compression = FindCompression(p_settings->compression_type);
    if (t_compression == nullptr)
    {
        SetMessage(r_message, p_message_size, "unknown record compression");
        return false;
    }
    if ((t_compression->forms & FormBit(t_form)) == 0)
    {
        SetMessage(r_message, p_message_size, "the record format cannot hold that compression");
        return false;
    }
    uint32_t t_rate = uint32_t(std::lround(p_settings->sample_rate * 1000));
    uint32_t t_channels = p_settings->channel_count < 2 ? 1 : 2;
    uint32_t t_bits = p_settings->sample_bit_count <= 8 ? 8 : 16;
    if (t_rate == 0 || t_rate > 192000)
    {
        SetMessage(r_message, p_message_size, "unknown record rate");
        return false;
    }

    // The file beside the destination, made new and kept open: the
    // samples are written through this descriptor, never by name.
    char *t_partial = g_strdup_printf("%s.XXXXXX", p_path);
    int t_fd = mkostemp(t_partial, O_CLOEXEC);
    if (t_fd == -1)
    {
        SetMessage(r_message, p_message_size, "error %d starting recording", errno);
        g_free(t_partial);
        return false;
    }
    // A recording is an ordinary file, not one private as a temporary
    // file is made.
    (void)fchmod(t_fd, 0666 & ~ProcessUmask()); // a recording left private is still whole
    p_recorder->fd = t_fd;
    p_recorder->partial = t_partial;
    p_recorder->destination = g_strdup(p_path);
    p_recorder->form = t_form;
    p_recorder->rate = t_rate;
    p_recorder->channels = t_channels;
    p_recorder->bits = t_form == kFormUlaw ? 8 : t_bits;
    bool t_ok = true;
    if (t_form == kFormAiff)
    {
        uint8_t t_header[kAiffHeader];
        MakeAiffHeader(t_header, 0, t_channels, t_bits, t_rate);
        t_ok = WriteAt(t_fd, t_header, sizeof(t_header), 0) && lseek(t_fd, kAiffHeader, SEEK_SET) == off_t(kAiffHeader);
    }
    else if (t_form == kFormUlaw)
    {
        uint8_t t_header[kAuHeader];
        MakeAuHeader(t_header, 0xFFFFFFFFu, t_channels, t_rate);
        t_ok = WriteAt(t_fd, t_header, sizeof(t_header), 0) && lseek(t_fd, kAuHeader, SEEK_SET) == off_t(kAuHeader);
    }
    if (!t_ok)
    {
        SetMessage(r_message, p_message_size, "error %d starting recording", errno);
        Finish(p_recorder, false);
        return false;
    }

    // The stream after the level meter, by form and compression.
    gchar *t_tail;
    bool t_pcm = t_compression->encoder == nullptr;
    if (t_form == kFormUlaw)
        t_tail = g_strdup("mulawenc");
    else if (t_pcm)
        t_tail = g_strdup_printf("audio/x-raw,format=%s%s", RawFormat(t_form, t_bits),
                                 t_form == kFormWave ? " ! wavenc" : " ! qtmux");
    else
        t_tail = g_strdup_printf("audioresample ! %s%s", t_compression->encoder,
                                 t_form == kFormWave ? " ! wavenc" : " ! qtmux");
    if (t_form == kFormAiff && t_pcm)
    {
        g_free(t_tail);
        t_tail = g_strdup_printf("audio/x-raw,format=%s", RawFormat(t_form, t_bits));
    }
    gchar *t_description =
        g_strdup_printf("%s ! audioconvert ! audioresample ! audio/x-raw,rate=%u,channels=%u ! "
                        "level name=level interval=100000000 post-messages=true ! audioconvert ! %s ! "
                        "fdsink fd=%d sync=false",
                        p_source != nullptr ? p_source : "autoaudiosrc", t_rate, t_channels, t_tail, t_fd);
    g_free(t_tail);
    GError *t_error = nullptr;
    GstElement *t_pipeline = gst_parse_launch(t_description, &t_error);
    g_free(t_description);
    if (t_error != nullptr)
    {
        SetMessage(r_message, p_message_size, "error starting recording: %s", t_error->message);
        g_error_free(t_error);
        if (t_pipeline != nullptr)
            gst_object_unref(t_pipeline);
        Finish(p_recorder, false);
        return false;
    }
    if (t_pipeline == nullptr)
    {
        SetMessage(r_message, p_message_size, "error starting recording");
        Finish(p_recorder, false);
        return false;
    }
    p_recorder->pipeline = t_pipeline;
    GstBus *t_bus = gst_element_get_bus(t_pipeline);
    gst_bus_set_sync_handler(t_bus, OnBusMessage, p_recorder, nullptr);
    gst_object_unref(t_bus);
    if (gst_element_set_state(t_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ||
        p_recorder->failed.load())
    {
        SetMessage(r_message, p_message_size, "error starting recording: no audio input");
        Finish(p_recorder, false);
        return false;
    }
    return true;
}

const TsPlatformSoundRecorderModuleTable kTable = {
    kTsPlatformSoundRecorderModuleVersion, Create, Destroy, Start, Stop, Pause, Resume, IsRecording, GetLevel,
    ListCompressors,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const TsPlatformSoundRecorderModuleTable *
TsPlatformSoundRecorderModuleGetTable()
{
    return &kTable;
}
