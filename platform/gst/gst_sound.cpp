// Sounds over GStreamer: the samples of a ".snd" file in memory are fed
// through appsrc, in timed chunks, into
//   appsrc ! [mulawdec !] audioconvert ! audioresample ! volume ! SINK
// where SINK is the system's audio output (autoaudiosink) or the pipeline
// description the engine passes. Looping feeds the samples again from the
// start. The end of a sound is read off the pipeline's bus when the engine
// asks whether it still plays, so nothing here runs a main loop.

#include "system/platform_sound.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <atomic>
#include <cstring>
#include <new>

struct TsPlatformSoundModuleSound
{
    std::atomic<int> references{1};
    GstElement *pipeline = nullptr;
    GstElement *source = nullptr; // borrowed from the pipeline
    GstElement *volume = nullptr; // borrowed from the pipeline
    GBytes *samples = nullptr;
    GstBuffer *whole = nullptr; // the samples as one buffer, shared by the chunks
    uint32_t frame_bytes = 1;
    uint32_t rate = 8000;
    // Streaming thread: where the next chunk starts, and the time it plays at.
    size_t offset = 0;
    GstClockTime next_time = 0;
    std::atomic<bool> looping{false};
    // Main thread.
    bool started = false;
    bool finished = false;
};

namespace
{
// About 50 ms a chunk.
constexpr uint32_t kChunkDivisor = 20;

uint32_t ReadBig32(const uint8_t *p_bytes)
{
    return uint32_t(p_bytes[0]) << 24 | uint32_t(p_bytes[1]) << 16 | uint32_t(p_bytes[2]) << 8 | p_bytes[3];
}

void OnNeedData(GstAppSrc *p_source, guint, gpointer p_context)
{
    TsPlatformSoundModuleSound *t_sound = static_cast<TsPlatformSoundModuleSound *>(p_context);
    gsize t_size = g_bytes_get_size(t_sound->samples);
    if (t_sound->offset >= t_size)
    {
        if (!t_sound->looping.load() || t_size == 0)
        {
            gst_app_src_end_of_stream(p_source);
            return;
        }
        t_sound->offset = 0;
    }
    uint32_t t_frames = t_sound->rate / kChunkDivisor;
    if (t_frames == 0)
        t_frames = 1;
    gsize t_length = gsize(t_frames) * t_sound->frame_bytes;
    if (t_length > t_size - t_sound->offset)
        t_length = t_size - t_sound->offset;
    GstBuffer *t_buffer = gst_buffer_copy_region(t_sound->whole, GST_BUFFER_COPY_MEMORY, t_sound->offset, t_length);
    if (t_buffer == nullptr)
    {
        gst_app_src_end_of_stream(p_source);
        return;
    }
    guint64 t_count = t_length / t_sound->frame_bytes;
    GST_BUFFER_PTS(t_buffer) = t_sound->next_time;
    GST_BUFFER_DURATION(t_buffer) = gst_util_uint64_scale(t_count, GST_SECOND, t_sound->rate);
    t_sound->next_time += GST_BUFFER_DURATION(t_buffer);
    t_sound->offset += t_length;
    gst_app_src_push_buffer(p_source, t_buffer);
}

// The caps of a ".snd" encoding; null for one not played here.
GstCaps *CapsForEncoding(uint32_t p_encoding, uint32_t p_rate, uint32_t p_channels, uint32_t &r_width)
{
    const char *t_format = nullptr;
    switch (p_encoding)
    {
    case 1:
        r_width = 1;
        return gst_caps_new_simple("audio/x-mulaw", "rate", G_TYPE_INT, int(p_rate), "channels", G_TYPE_INT,
                                   int(p_channels), nullptr);
    case 2:
        r_width = 1, t_format = "S8";
        break;
    case 3:
        r_width = 2, t_format = "S16BE";
        break;
    case 4:
        r_width = 3, t_format = "S24BE";
        break;
    case 5:
        r_width = 4, t_format = "S32BE";
        break;
    default:
        return nullptr;
    }
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, t_format, "layout", G_TYPE_STRING,
                               "interleaved", "rate", G_TYPE_INT, int(p_rate), "channels", G_TYPE_INT, int(p_channels),
                               nullptr);
}

void Destroy(TsPlatformSoundModuleSound *p_sound)
{
    if (p_sound->pipeline != nullptr)
    {
        gst_element_set_state(p_sound->pipeline, GST_STATE_NULL);
        gst_object_unref(p_sound->pipeline);
    }
    if (p_sound->whole != nullptr)
        gst_buffer_unref(p_sound->whole);
    if (p_sound->samples != nullptr)
        g_bytes_unref(p_sound->samples);
    delete p_sound;
}

bool Initialize()
{
    GError *t_error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &t_error))
    {
        if (t_error != nullptr)
            g_error_free(t_error);
        return false;
    }
    return true;
}

TsPlatformSoundModuleSound *Create(const void *p_bytes, size_t p_length, const char *p_sink)
{
    // The header: ".snd", data offset, data size, encoding, rate, channels.
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    if (p_length < 24 || memcmp(t_bytes, ".snd", 4) != 0)
        return nullptr;
    uint32_t t_offset = ReadBig32(t_bytes + 4);
    uint32_t t_size = ReadBig32(t_bytes + 8);
    uint32_t t_encoding = ReadBig32(t_bytes + 12);
    uint32_t t_rate = ReadBig32(t_bytes + 16);
    uint32_t t_channels = ReadBig32(t_bytes + 20);
    if (t_offset < 24 || t_offset > p_length || t_rate == 0 || t_channels == 0 || t_channels > 64)
        return nullptr;
    if (t_size > p_length - t_offset)
        t_size = uint32_t(p_length - t_offset);
    uint32_t t_width = 0;
    GstCaps *t_caps = CapsForEncoding(t_encoding, t_rate, t_channels, t_width);
    if (t_caps == nullptr)
        return nullptr;
    // Only whole frames play.
    uint32_t t_frame = t_width * t_channels;
    t_size -= t_size % t_frame;

    gchar *t_description = g_strdup_printf("appsrc name=source format=time ! %s audioconvert ! audioresample ! "
                                           "volume name=volume ! %s",
                                           t_encoding == 1 ? "mulawdec !" : "", p_sink != nullptr ? p_sink : "autoaudiosink");
    GError *t_error = nullptr;
    GstElement *t_pipeline = gst_parse_launch(t_description, &t_error);
    g_free(t_description);
    if (t_error != nullptr)
    {
        g_error_free(t_error);
        if (t_pipeline != nullptr)
            gst_object_unref(t_pipeline);
        gst_caps_unref(t_caps);
        return nullptr;
    }
    if (t_pipeline == nullptr)
    {
        gst_caps_unref(t_caps);
        return nullptr;
    }
    TsPlatformSoundModuleSound *t_sound = new (std::nothrow) TsPlatformSoundModuleSound;
    if (t_sound == nullptr)
    {
        gst_object_unref(t_pipeline);
        gst_caps_unref(t_caps);
        return nullptr;
    }
    t_sound->pipeline = t_pipeline;
    t_sound->samples = g_bytes_new(t_bytes + t_offset, t_size);
    t_sound->whole = t_size != 0 ? gst_buffer_new_wrapped_bytes(t_sound->samples) : nullptr;
    t_sound->frame_bytes = t_frame;
    t_sound->rate = t_rate;
    GstElement *t_source = gst_bin_get_by_name(GST_BIN(t_pipeline), "source");
    GstElement *t_volume = gst_bin_get_by_name(GST_BIN(t_pipeline), "volume");
    t_sound->source = t_source;
    t_sound->volume = t_volume;
    // The pipeline holds them; the names were only to find them.
    if (t_source != nullptr)
        gst_object_unref(t_source);
    if (t_volume != nullptr)
        gst_object_unref(t_volume);
    if (t_source == nullptr || t_volume == nullptr || !GST_IS_APP_SRC(t_source))
    {
        gst_caps_unref(t_caps);
        Destroy(t_sound);
        return nullptr;
    }
    gst_app_src_set_caps(GST_APP_SRC(t_source), t_caps);
    gst_caps_unref(t_caps);
    GstAppSrcCallbacks t_callbacks = {};
    t_callbacks.need_data = OnNeedData;
    gst_app_src_set_callbacks(GST_APP_SRC(t_source), &t_callbacks, t_sound, nullptr);
    // The pipeline must come up: a sink that cannot open is a sound that
    // cannot play.
    if (gst_element_set_state(t_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
    {
        Destroy(t_sound);
        return nullptr;
    }
    return t_sound;
}

void Retain(TsPlatformSoundModuleSound *p_sound)
{
    p_sound->references++;
}

void Release(TsPlatformSoundModuleSound *p_sound)
{
    if (--p_sound->references == 0)
        Destroy(p_sound);
}

// Reads what the bus holds: the end of the stream or an error ends the sound.
void Drain(TsPlatformSoundModuleSound *p_sound)
{
    GstBus *t_bus = gst_element_get_bus(p_sound->pipeline);
    if (t_bus == nullptr)
        return;
    GstMessage *t_message;
    while (!p_sound->finished &&
           (t_message = gst_bus_pop_filtered(t_bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) != nullptr)
    {
        p_sound->finished = true;
        gst_message_unref(t_message);
    }
    gst_object_unref(t_bus);
}

bool IsPlaying(TsPlatformSoundModuleSound *p_sound)
{
    if (!p_sound->started || p_sound->finished)
        return false;
    Drain(p_sound);
    return !p_sound->finished;
}

void Play(TsPlatformSoundModuleSound *p_sound)
{
    if (p_sound->finished)
        return;
    if (gst_element_set_state(p_sound->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
    {
        p_sound->finished = true;
        return;
    }
    p_sound->started = true;
}

void Pause(TsPlatformSoundModuleSound *p_sound)
{
    if (p_sound->started && !p_sound->finished)
        gst_element_set_state(p_sound->pipeline, GST_STATE_PAUSED);
}

void Resume(TsPlatformSoundModuleSound *p_sound)
{
    if (p_sound->started && !p_sound->finished)
        gst_element_set_state(p_sound->pipeline, GST_STATE_PLAYING);
}

void Stop(TsPlatformSoundModuleSound *p_sound)
{
    // Into READY, not NULL: the streaming thread is stopped, and a sink that
    // writes a file keeps what reached it.
    gst_element_set_state(p_sound->pipeline, GST_STATE_READY);
    p_sound->finished = true;
}

void SetVolume(TsPlatformSoundModuleSound *p_sound, double p_volume)
{
    double t_volume = p_volume < 0 || p_volume != p_volume ? 0.0 : (p_volume > 1 ? 1.0 : p_volume);
    g_object_set(p_sound->volume, "volume", t_volume, nullptr);
}

void SetLooping(TsPlatformSoundModuleSound *p_sound, bool p_looping)
{
    p_sound->looping.store(p_looping);
}

const TsPlatformSoundModuleTable kTable = {
    kTsPlatformSoundModuleVersion, Initialize, Create, Retain, Release, IsPlaying, Play, Pause, Resume, Stop,
    SetVolume, SetLooping,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const TsPlatformSoundModuleTable *TsPlatformSoundModuleGetTable()
{
    return &kTable;
}
