// Movies over GStreamer: one playbin a player, its video going through
//   videoconvert ! videoscale ! capsfilter (BGRx at the player's size) ! appsink
// so that the engine draws the frames itself, its audio to the system's
// output or the sink the engine names. A watcher thread of each player
// reads the bus (the end, errors, buffering) and, while the movie plays,
// its position: it reports the time moving, the markers reached, the end
// of the selection, and restarts a looping movie. Times are milliseconds
// (the time scale is 1000).

#include "system/platform_player.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kTimeScale = 1000;
constexpr uint32_t kNoMarker = 0xFFFFFFFF;
// How long a load may take before the movie counts as one that cannot be
// played (a server that never answers).
constexpr GstClockTime kLoadTimeout = 8 * GST_SECOND;
// How long a seek may take to settle.
constexpr GstClockTime kSeekTimeout = 5 * GST_SECOND;
// The watcher's period while playing and while not.
constexpr auto kPlayingTick = std::chrono::milliseconds(4);
constexpr auto kIdleTick = std::chrono::milliseconds(40);
// The time moving is reported at most this often.
constexpr gint64 kTimeReportInterval = 30 * GST_MSECOND;

uint32_t ToUnits(gint64 p_time)
{
    if (p_time <= 0)
        return 0;
    guint64 t_units = gst_util_uint64_scale(guint64(p_time), kTimeScale, GST_SECOND);
    return t_units > 0xFFFFFFFEu ? 0xFFFFFFFEu : uint32_t(t_units);
}

gint64 ToTime(uint32_t p_units)
{
    return gint64(gst_util_uint64_scale(p_units, GST_SECOND, kTimeScale));
}
} // namespace

struct TsPlatformPlayerModulePlayer
{
    TsPlatformPlayerModuleNotify notify = nullptr;
    void *context = nullptr;

    GstElement *playbin = nullptr;
    GstElement *filter = nullptr; // borrowed from the video bin
    GstElement *appsink = nullptr; // borrowed from the video bin

    // Guards everything below it, which the watcher and the streaming
    // threads read too.
    std::mutex lock;
    std::condition_variable wake;
    bool quit = false;
    std::thread watcher;

    bool loaded = false;
    bool load_error = false;
    bool is_url = false;
    uint32_t duration = 0;
    uint32_t loaded_time = 0;
    uint32_t media_types = 0;
    uint32_t natural_width = 0;
    uint32_t natural_height = 0;
    // The length of a frame, for stepping.
    gint64 frame_duration = GST_SECOND / 30;
    uint32_t video_tracks = 0, audio_tracks = 0, text_tracks = 0;
    std::vector<bool> track_enabled;
    // The streams were switched while the movie was not playing: the data
    // already queued of the old ones is flushed when it starts.
    bool tracks_switched = false;
    // The movie has video tracks and none is enabled: no frame is kept.
    bool video_off = false;

    TsPlatformPlayerModuleRect rect = {0, 0, 0, 0};
    bool visible = true;
    bool editable = false;
    uint16_t volume = 100;

    // Playback.
    bool playing = false;  // started and not since paused or finished
    bool finished = false; // reached the end and did not loop
    double rate = 1.0;
    uint32_t selection_start = 0;
    uint32_t selection_finish = 0;
    bool play_selection = false;
    bool looping = false;
    std::vector<uint32_t> markers;
    uint32_t last_marker = kNoMarker;
    // A seek asked from the main thread has not settled yet: until it has,
    // the pipeline may still answer the old position, which must not move
    // the markers back.
    bool seeking = false;
    gint64 last_reported = -1;
    std::atomic<gint64> known_position{0};
    gint64 last_report_at = 0;

    // Frames: the newest sample, whether the engine has been told of it
    // and not yet fetched it, and the counters.
    GstSample *sample = nullptr;
    uint64_t sample_number = 0; // of the newest sample
    GstClockTime last_time = GST_CLOCK_TIME_NONE; // the newest sample's
    uint64_t locked_number = 0; // of the last one locked
    bool frame_pending = false;
    uint64_t decoded = 0;
    uint64_t shown = 0;
};

namespace
{
typedef TsPlatformPlayerModulePlayer Player;

void Notify(Player *p_player, uint32_t p_event, uint32_t p_value = 0)
{
    if (p_player->notify != nullptr)
        p_player->notify(p_player->context, p_event, p_value);
}

// [SECTION] Frames

void TakeSample(Player *p_player, GstSample *p_sample)
{
    if (p_sample == nullptr)
        return;
    bool t_tell = false;
    GstBuffer *t_buffer = gst_sample_get_buffer(p_sample);
    GstClockTime t_time = t_buffer != nullptr ? GST_BUFFER_PTS(t_buffer) : GST_CLOCK_TIME_NONE;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        // A frame still on its way when the video was turned off.
        if (p_player->video_off)
        {
            gst_sample_unref(p_sample);
            return;
        }
        if (p_player->sample != nullptr)
            gst_sample_unref(p_player->sample);
        p_player->sample = p_sample;
        p_player->sample_number++;
        // The prerolled frame comes again when playing starts: a frame of
        // the same time is not counted twice.
        if (t_time != p_player->last_time || t_time == GST_CLOCK_TIME_NONE)
            p_player->decoded++;
        p_player->last_time = t_time;
        t_tell = !p_player->frame_pending;
        p_player->frame_pending = true;
    }
    if (t_tell)
        Notify(p_player, kTsPlatformPlayerEventFrameChanged);
}

GstFlowReturn OnNewSample(GstAppSink *p_sink, gpointer p_context)
{
    TakeSample(static_cast<Player *>(p_context), gst_app_sink_pull_sample(p_sink));
    return GST_FLOW_OK;
}

GstFlowReturn OnNewPreroll(GstAppSink *p_sink, gpointer p_context)
{
    TakeSample(static_cast<Player *>(p_context), gst_app_sink_pull_preroll(p_sink));
    return GST_FLOW_OK;
}

struct FrameToken
{
    GstSample *sample;
    GstMapInfo map;
};

bool LockFrame(Player *p_player, TsPlatformPlayerFrame *r_frame)
{
    GstSample *t_sample = nullptr;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->frame_pending = false;
        if (p_player->sample != nullptr)
        {
            t_sample = gst_sample_ref(p_player->sample);
            // A frame drawn again is not counted again.
            if (p_player->sample_number != p_player->locked_number)
                p_player->shown++;
            p_player->locked_number = p_player->sample_number;
        }
    }
    if (t_sample == nullptr)
        return false;
    GstCaps *t_caps = gst_sample_get_caps(t_sample);
    GstBuffer *t_buffer = gst_sample_get_buffer(t_sample);
    int t_width = 0, t_height = 0;
    GstStructure *t_structure = t_caps != nullptr ? gst_caps_get_structure(t_caps, 0) : nullptr;
    if (t_structure == nullptr || t_buffer == nullptr || !gst_structure_get_int(t_structure, "width", &t_width) ||
        !gst_structure_get_int(t_structure, "height", &t_height) || t_width <= 0 || t_height <= 0)
    {
        gst_sample_unref(t_sample);
        return false;
    }
    FrameToken *t_token = new (std::nothrow) FrameToken;
    if (t_token == nullptr)
    {
        gst_sample_unref(t_sample);
        return false;
    }
    t_token->sample = t_sample;
    // BGRx rows are whole 32-bit words: no padding.
    uint64_t t_needed = uint64_t(t_width) * 4 * uint64_t(t_height);
    if (!gst_buffer_map(t_buffer, &t_token->map, GST_MAP_READ) || t_token->map.size < t_needed)
    {
        if (t_token->map.memory != nullptr)
            gst_buffer_unmap(t_buffer, &t_token->map);
        gst_sample_unref(t_sample);
        delete t_token;
        return false;
    }
    r_frame->width = uint32_t(t_width);
    r_frame->height = uint32_t(t_height);
    r_frame->stride = uint32_t(t_width) * 4;
    r_frame->pixels = t_token->map.data;
    r_frame->token = t_token;
    return true;
}

void UnlockFrame(Player *, TsPlatformPlayerFrame *x_frame)
{
    FrameToken *t_token = static_cast<FrameToken *>(x_frame->token);
    if (t_token == nullptr)
        return;
    gst_buffer_unmap(gst_sample_get_buffer(t_token->sample), &t_token->map);
    gst_sample_unref(t_token->sample);
    delete t_token;
    x_frame->token = nullptr;
    x_frame->pixels = nullptr;
}

// [SECTION] Position and seeking

// The position; while a seek settles the pipeline cannot tell, and the
// last position known (or the seek's target) stands.
gint64 Position(Player *p_player)
{
    gint64 t_position = 0;
    if (p_player->playbin == nullptr || !gst_element_query_position(p_player->playbin, GST_FORMAT_TIME, &t_position))
        return p_player->known_position.load();
    t_position = t_position < 0 ? 0 : t_position;
    p_player->known_position.store(t_position);
    return t_position;
}

// After a jump to [p_time] the markers before it count as passed: only a
// marker at or after the new time is reported when playback reaches it.
// Under the lock.
void PassMarkersBefore(Player *p_player, gint64 p_time)
{
    uint32_t t_time = ToUnits(p_time);
    auto t_at = std::lower_bound(p_player->markers.begin(), p_player->markers.end(), t_time);
    p_player->last_marker = t_at == p_player->markers.begin() ? kNoMarker : *(t_at - 1);
}

// Seeks to [p_time] at [p_rate]: forwards from the time, backwards from it
// to the start. With [p_wait], until the pipeline has settled.
void Seek(Player *p_player, gint64 p_time, double p_rate, bool p_wait)
{
    if (p_player->playbin == nullptr)
        return;
    p_player->known_position.store(p_time);
    GstSeekFlags t_flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (p_rate >= 0)
        gst_element_seek(p_player->playbin, p_rate, GST_FORMAT_TIME, t_flags, GST_SEEK_TYPE_SET, p_time,
                         GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    else
        gst_element_seek(p_player->playbin, p_rate, GST_FORMAT_TIME, t_flags, GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_SET,
                         p_time);
    if (p_wait)
        gst_element_get_state(p_player->playbin, nullptr, nullptr, kSeekTimeout);
}

// The end of playback, of the movie or of the selection: a looping movie
// starts again at rate 1 from the selection's start (or the beginning);
// any other pauses there and is reported finished. Watcher thread.
void ReachedEnd(Player *p_player, bool p_selection_end)
{
    bool t_loop;
    gint64 t_restart = 0;
    gint64 t_finish = 0;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        if (!p_player->playing)
            return;
        t_loop = p_player->looping;
        bool t_selection = p_player->play_selection && p_player->selection_finish > p_player->selection_start;
        if (t_selection)
            t_restart = ToTime(p_player->selection_start);
        t_finish = ToTime(p_player->selection_finish);
        if (t_loop)
        {
            p_player->rate = 1.0;
            PassMarkersBefore(p_player, t_restart);
        }
        else
        {
            p_player->playing = false;
            p_player->finished = true;
        }
    }
    if (t_loop)
    {
        // Settled before the watcher reads the position again, so that the
        // old one cannot report a marker passed before the restart.
        Seek(p_player, t_restart, 1.0, true);
        gst_element_set_state(p_player->playbin, GST_STATE_PLAYING);
        return;
    }
    gst_element_set_state(p_player->playbin, GST_STATE_PAUSED);
    if (p_selection_end)
        Seek(p_player, t_finish, 1.0, true);
    Notify(p_player, kTsPlatformPlayerEventFinished);
}

// The time moved while playing: the marker reached, else the time change.
// Watcher thread.
void TimeChanged(Player *p_player, gint64 p_position)
{
    uint32_t t_time = ToUnits(p_position);
    uint32_t t_marker = kNoMarker;
    bool t_report_time = false;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        if (t_time < p_player->last_marker)
            p_player->last_marker = kNoMarker;
        if (t_time > p_player->duration)
            return;
        if (!p_player->markers.empty())
        {
            auto t_after = std::upper_bound(p_player->markers.begin(), p_player->markers.end(), t_time);
            if (t_after != p_player->markers.begin() && *(t_after - 1) != p_player->last_marker)
            {
                t_marker = *(t_after - 1);
                p_player->last_marker = t_marker;
            }
        }
        if (t_marker == kNoMarker && p_position != p_player->last_reported)
        {
            gint64 t_now = gint64(g_get_monotonic_time()) * 1000;
            if (t_now - p_player->last_report_at >= kTimeReportInterval)
            {
                p_player->last_report_at = t_now;
                p_player->last_reported = p_position;
                t_report_time = true;
            }
        }
    }
    if (t_marker != kNoMarker)
        Notify(p_player, kTsPlatformPlayerEventMarkerChanged, t_marker);
    else if (t_report_time)
        Notify(p_player, kTsPlatformPlayerEventCurrentTimeChanged);
}

void Watch(Player *p_player)
{
    GstBus *t_bus = gst_element_get_bus(p_player->playbin);
    for (;;)
    {
        bool t_playing;
        {
            std::unique_lock<std::mutex> t_guard(p_player->lock);
            if (p_player->quit)
                break;
            p_player->wake.wait_for(t_guard, p_player->playing ? kPlayingTick : kIdleTick);
            if (p_player->quit)
                break;
            t_playing = p_player->playing && p_player->loaded && !p_player->seeking;
        }
        GstMessage *t_message;
        while (t_bus != nullptr &&
               (t_message = gst_bus_pop_filtered(
                    t_bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_BUFFERING))) != nullptr)
        {
            switch (GST_MESSAGE_TYPE(t_message))
            {
            case GST_MESSAGE_EOS:
                // Also an error while playing (a truncated movie): playback
                // ends where the decodable part did.
            case GST_MESSAGE_ERROR:
                ReachedEnd(p_player, false);
                break;
            case GST_MESSAGE_BUFFERING:
            {
                gint t_percent = 0;
                gst_message_parse_buffering(t_message, &t_percent);
                {
                    std::lock_guard<std::mutex> t_guard(p_player->lock);
                    p_player->loaded_time =
                        uint32_t(uint64_t(p_player->duration) * uint64_t(std::clamp(t_percent, 0, 100)) / 100);
                }
                Notify(p_player, kTsPlatformPlayerEventBufferUpdated);
                break;
            }
            default:
                break;
            }
            gst_message_unref(t_message);
        }
        if (!t_playing)
            continue;
        gint64 t_position = Position(p_player);
        bool t_selection_end;
        {
            std::lock_guard<std::mutex> t_guard(p_player->lock);
            t_selection_end = p_player->playing && p_player->play_selection && p_player->rate > 0 &&
                              p_player->selection_finish > p_player->selection_start &&
                              ToUnits(t_position) >= p_player->selection_finish;
        }
        TimeChanged(p_player, t_position);
        if (t_selection_end)
            ReachedEnd(p_player, true);
    }
    if (t_bus != nullptr)
        gst_object_unref(t_bus);
}

// [SECTION] Loading

void ReadStreams(Player *p_player)
{
    gint t_video = 0, t_audio = 0, t_text = 0;
    g_object_get(p_player->playbin, "n-video", &t_video, "n-audio", &t_audio, "n-text", &t_text, nullptr);
    p_player->video_tracks = uint32_t(std::max(t_video, 0));
    p_player->audio_tracks = uint32_t(std::max(t_audio, 0));
    p_player->text_tracks = uint32_t(std::max(t_text, 0));
    p_player->media_types = (t_video > 0 ? 1u << kTsPlatformPlayerMediaTypeVideo : 0) |
                            (t_audio > 0 ? 1u << kTsPlatformPlayerMediaTypeAudio : 0) |
                            (t_text > 0 ? 1u << kTsPlatformPlayerMediaTypeText : 0);
    // playbin plays one stream of each kind, the first to begin with: that
    // one is the enabled track of its kind.
    p_player->track_enabled.assign(p_player->video_tracks + p_player->audio_tracks + p_player->text_tracks, false);
    if (p_player->video_tracks != 0)
        p_player->track_enabled[0] = true;
    if (p_player->audio_tracks != 0)
        p_player->track_enabled[p_player->video_tracks] = true;
    if (p_player->text_tracks != 0)
        p_player->track_enabled[p_player->video_tracks + p_player->audio_tracks] = true;
    p_player->tracks_switched = false;
    p_player->video_off = false;

    // The natural size is the decoded picture's, before scaling, with its
    // pixel aspect ratio applied.
    p_player->natural_width = p_player->natural_height = 0;
    if (t_video > 0)
    {
        GstPad *t_pad = nullptr;
        g_signal_emit_by_name(p_player->playbin, "get-video-pad", 0, &t_pad);
        GstCaps *t_caps = t_pad != nullptr ? gst_pad_get_current_caps(t_pad) : nullptr;
        GstStructure *t_structure = t_caps != nullptr ? gst_caps_get_structure(t_caps, 0) : nullptr;
        gint t_width = 0, t_height = 0, t_par_n = 1, t_par_d = 1, t_fps_n = 0, t_fps_d = 1;
        if (t_structure != nullptr && gst_structure_get_int(t_structure, "width", &t_width) &&
            gst_structure_get_int(t_structure, "height", &t_height) && t_width > 0 && t_height > 0)
        {
            if (gst_structure_get_fraction(t_structure, "pixel-aspect-ratio", &t_par_n, &t_par_d) && t_par_n > 0 &&
                t_par_d > 0 && t_par_n != t_par_d)
                t_width = gint(gst_util_uint64_scale_int(guint64(t_width), t_par_n, t_par_d));
            p_player->natural_width = uint32_t(std::min(t_width, 32767));
            p_player->natural_height = uint32_t(std::min(t_height, 32767));
        }
        if (t_structure != nullptr && gst_structure_get_fraction(t_structure, "framerate", &t_fps_n, &t_fps_d) &&
            t_fps_n > 0 && t_fps_d > 0)
            p_player->frame_duration = gint64(gst_util_uint64_scale_int(GST_SECOND, t_fps_d, t_fps_n));
        if (t_caps != nullptr)
            gst_caps_unref(t_caps);
        if (t_pad != nullptr)
            gst_object_unref(t_pad);
    }
    gint64 t_duration = 0;
    p_player->duration = gst_element_query_duration(p_player->playbin, GST_FORMAT_TIME, &t_duration)
                             ? ToUnits(t_duration)
                             : 0;
    // A file is all there at once; a URL's part comes with buffering.
    p_player->loaded_time = p_player->is_url ? 0 : p_player->duration;
}

// The caps the appsink takes: BGRx, at the player's size when it has one.
void SetSinkSize(Player *p_player)
{
    GstCaps *t_caps;
    if (p_player->rect.width != 0 && p_player->rect.height != 0)
        t_caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT,
                                     int(p_player->rect.width), "height", G_TYPE_INT, int(p_player->rect.height),
                                     "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    else
        t_caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    g_object_set(p_player->filter, "caps", t_caps, nullptr);
    gst_caps_unref(t_caps);
}

void Unload(Player *p_player)
{
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->playing = false;
        p_player->loaded = false;
    }
    gst_element_set_state(p_player->playbin, GST_STATE_NULL);
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    if (p_player->sample != nullptr)
        gst_sample_unref(p_player->sample);
    p_player->sample = nullptr;
    p_player->frame_pending = false;
    p_player->finished = false;
    p_player->duration = p_player->loaded_time = p_player->media_types = 0;
    p_player->natural_width = p_player->natural_height = 0;
    p_player->video_tracks = p_player->audio_tracks = p_player->text_tracks = 0;
    p_player->track_enabled.clear();
    p_player->tracks_switched = false;
    p_player->video_off = false;
    p_player->last_marker = kNoMarker;
    p_player->decoded = p_player->shown = 0;
    p_player->last_time = GST_CLOCK_TIME_NONE;
    p_player->known_position.store(0);
}

bool Load(Player *p_player, const char *p_uri, const char *p_audio_sink)
{
    Unload(p_player);
    if (p_uri == nullptr || *p_uri == '\0')
    {
        p_player->load_error = false;
        return true;
    }
    p_player->is_url = !g_str_has_prefix(p_uri, "file:");
    GstElement *t_audio = nullptr;
    if (p_audio_sink != nullptr)
    {
        GError *t_error = nullptr;
        t_audio = gst_parse_bin_from_description(p_audio_sink, TRUE, &t_error);
        if (t_error != nullptr)
        {
            g_error_free(t_error);
            if (t_audio != nullptr)
                gst_object_unref(t_audio);
            t_audio = nullptr;
        }
    }
    if (t_audio != nullptr)
        g_object_set(p_player->playbin, "audio-sink", t_audio, nullptr);
    g_object_set(p_player->playbin, "uri", p_uri, "volume", p_player->volume / 100.0, "mute", FALSE, nullptr);
    // Any old bus message belongs to the movie before.
    GstBus *t_bus = gst_element_get_bus(p_player->playbin);
    if (t_bus != nullptr)
    {
        gst_bus_set_flushing(t_bus, TRUE);
        gst_bus_set_flushing(t_bus, FALSE);
    }
    bool t_ok = gst_element_set_state(p_player->playbin, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
    if (t_ok)
    {
        GstState t_state = GST_STATE_NULL;
        GstStateChangeReturn t_return = gst_element_get_state(p_player->playbin, &t_state, nullptr, kLoadTimeout);
        t_ok = (t_return == GST_STATE_CHANGE_SUCCESS || t_return == GST_STATE_CHANGE_NO_PREROLL) &&
               t_state == GST_STATE_PAUSED;
    }
    // An error already posted is a movie that cannot be played.
    if (t_ok && t_bus != nullptr)
    {
        GstMessage *t_error = gst_bus_pop_filtered(t_bus, GST_MESSAGE_ERROR);
        if (t_error != nullptr)
        {
            gst_message_unref(t_error);
            t_ok = false;
        }
    }
    if (t_bus != nullptr)
        gst_object_unref(t_bus);
    if (t_ok)
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        ReadStreams(p_player);
        t_ok = p_player->video_tracks + p_player->audio_tracks != 0;
    }
    if (!t_ok)
    {
        Unload(p_player);
        p_player->load_error = true;
        return false;
    }
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    p_player->loaded = true;
    p_player->load_error = false;
    p_player->rate = 1.0;
    return true;
}

// [SECTION] The table's operations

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

void Destroy(Player *p_player);

Player *Create(TsPlatformPlayerModuleNotify p_notify, void *p_context)
{
    Player *t_player = new (std::nothrow) Player;
    if (t_player == nullptr)
        return nullptr;
    t_player->notify = p_notify;
    t_player->context = p_context;
    t_player->playbin = gst_element_factory_make("playbin", nullptr);
    GError *t_error = nullptr;
    GstElement *t_video = gst_parse_bin_from_description(
        "videoconvert ! videoscale ! capsfilter name=size ! appsink name=frames max-buffers=2 drop=true", TRUE,
        &t_error);
    if (t_error != nullptr)
    {
        g_error_free(t_error);
        if (t_video != nullptr)
            gst_object_unref(t_video);
        t_video = nullptr;
    }
    if (t_player->playbin == nullptr || t_video == nullptr)
    {
        if (t_video != nullptr)
            gst_object_unref(t_video);
        Destroy(t_player);
        return nullptr;
    }
    gst_object_ref_sink(t_player->playbin);
    // The bin is the playbin's once set; the names only find its parts.
    t_player->filter = gst_bin_get_by_name(GST_BIN(t_video), "size");
    t_player->appsink = gst_bin_get_by_name(GST_BIN(t_video), "frames");
    if (t_player->filter != nullptr)
        gst_object_unref(t_player->filter);
    if (t_player->appsink != nullptr)
        gst_object_unref(t_player->appsink);
    if (t_player->filter == nullptr || t_player->appsink == nullptr || !GST_IS_APP_SINK(t_player->appsink))
    {
        gst_object_unref(t_video);
        Destroy(t_player);
        return nullptr;
    }
    GstAppSinkCallbacks t_callbacks = {};
    t_callbacks.new_sample = OnNewSample;
    t_callbacks.new_preroll = OnNewPreroll;
    gst_app_sink_set_callbacks(GST_APP_SINK(t_player->appsink), &t_callbacks, t_player, nullptr);
    g_object_set(t_player->playbin, "video-sink", t_video, nullptr);
    SetSinkSize(t_player);
    try
    {
        t_player->watcher = std::thread(Watch, t_player);
    }
    catch (...)
    {
        Destroy(t_player);
        return nullptr;
    }
    return t_player;
}

void Destroy(Player *p_player)
{
    if (p_player->watcher.joinable())
    {
        {
            std::lock_guard<std::mutex> t_guard(p_player->lock);
            p_player->quit = true;
        }
        p_player->wake.notify_all();
        p_player->watcher.join();
    }
    if (p_player->playbin != nullptr)
    {
        // The streaming threads end here; after it no frame arrives.
        gst_element_set_state(p_player->playbin, GST_STATE_NULL);
        gst_object_unref(p_player->playbin);
    }
    if (p_player->sample != nullptr)
        gst_sample_unref(p_player->sample);
    delete p_player;
}

bool IsPlaying(Player *p_player)
{
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    return p_player->playing;
}

void Start(Player *p_player, double p_rate)
{
    if (!p_player->loaded)
        return;
    if (p_rate == 0 || p_rate != p_rate)
        return;
    gint64 t_position = Position(p_player);
    uint32_t t_now = ToUnits(t_position);
    bool t_seek = false;
    gint64 t_to = t_position;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        bool t_selection = p_player->play_selection && p_player->selection_finish > p_player->selection_start;
        if (t_selection && p_rate > 0 && (t_now >= p_player->selection_finish || t_now <= p_player->selection_start))
            t_seek = true, t_to = ToTime(p_player->selection_start);
        else if (!t_selection && p_rate > 0 && (p_player->finished || t_now + 1 >= p_player->duration))
            t_seek = true, t_to = 0;
        else if (p_rate < 0 && t_now == 0)
            t_seek = true, t_to = ToTime(p_player->duration);
        if (p_rate != p_player->rate)
            t_seek = true;
        if (t_to != t_position)
            PassMarkersBefore(p_player, t_to);
        p_player->rate = p_rate;
        p_player->finished = false;
        p_player->playing = true;
        p_player->seeking = t_seek;
        p_player->last_report_at = 0;
    }
    if (t_seek)
    {
        Seek(p_player, t_to, p_rate, true);
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->seeking = false;
    }
    gst_element_set_state(p_player->playbin, GST_STATE_PLAYING);
    bool t_switched;
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        t_switched = p_player->tracks_switched;
        p_player->tracks_switched = false;
    }
    // Streams switched while paused: what was queued of the old ones goes.
    // (A flushing seek in the paused state with a switched stream would
    // wait for the stream left behind; playing, it does not.)
    if (t_switched)
        Seek(p_player, Position(p_player), p_rate, false);
    p_player->wake.notify_all();
}

void Stop(Player *p_player)
{
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->playing = false;
    }
    if (p_player->loaded)
    {
        gst_element_set_state(p_player->playbin, GST_STATE_PAUSED);
        gst_element_get_state(p_player->playbin, nullptr, nullptr, kSeekTimeout);
    }
}

void Step(Player *p_player, int32_t p_frames)
{
    if (!p_player->loaded || p_frames == 0)
        return;
    Stop(p_player);
    gint64 t_position = Position(p_player);
    gint64 t_to = t_position + gint64(p_frames) * p_player->frame_duration;
    gint64 t_end = ToTime(p_player->duration);
    t_to = std::clamp<gint64>(t_to, 0, t_end > 0 ? t_end : 0);
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->rate = 1.0;
        p_player->finished = false;
    }
    Seek(p_player, t_to, 1.0, true);
}

void SetProperty(Player *p_player, uint32_t p_property, const void *p_value)
{
    switch (p_property)
    {
    case kTsPlatformPlayerPropertyRect:
    {
        TsPlatformPlayerModuleRect t_rect = *static_cast<const TsPlatformPlayerModuleRect *>(p_value);
        bool t_resized = t_rect.width != p_player->rect.width || t_rect.height != p_player->rect.height;
        p_player->rect = t_rect;
        if (t_resized)
        {
            SetSinkSize(p_player);
            // A paused movie shows its frame again at the new size.
            if (p_player->loaded && !IsPlaying(p_player))
                Seek(p_player, Position(p_player), 1.0, true);
        }
        break;
    }
    case kTsPlatformPlayerPropertyVisible:
        p_player->visible = *static_cast<const bool *>(p_value);
        break;
    case kTsPlatformPlayerPropertyEditable:
        p_player->editable = *static_cast<const bool *>(p_value);
        break;
    case kTsPlatformPlayerPropertyCurrentTime:
    {
        uint32_t t_time = *static_cast<const uint32_t *>(p_value);
        if (!p_player->loaded)
            break;
        double t_rate;
        {
            std::lock_guard<std::mutex> t_guard(p_player->lock);
            t_time = std::min(t_time, p_player->duration);
            p_player->finished = false;
            PassMarkersBefore(p_player, ToTime(t_time));
            t_rate = p_player->playing ? p_player->rate : 1.0;
            p_player->seeking = true;
        }
        Seek(p_player, ToTime(t_time), t_rate, true);
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->seeking = false;
        break;
    }
    case kTsPlatformPlayerPropertyStartTime:
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->selection_start = std::min(*static_cast<const uint32_t *>(p_value), p_player->selection_finish);
        break;
    }
    case kTsPlatformPlayerPropertyFinishTime:
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->selection_finish = std::max(*static_cast<const uint32_t *>(p_value), p_player->selection_start);
        break;
    }
    case kTsPlatformPlayerPropertyPlayRate:
    {
        double t_rate = *static_cast<const double *>(p_value);
        if (t_rate != t_rate)
            break;
        bool t_playing = IsPlaying(p_player);
        if (t_rate == 0)
        {
            Stop(p_player);
            break;
        }
        if (t_playing)
            Start(p_player, t_rate);
        else
        {
            std::lock_guard<std::mutex> t_guard(p_player->lock);
            p_player->rate = t_rate;
        }
        break;
    }
    case kTsPlatformPlayerPropertyVolume:
        p_player->volume = std::min<uint16_t>(*static_cast<const uint16_t *>(p_value), 100);
        g_object_set(p_player->playbin, "volume", p_player->volume / 100.0, nullptr);
        break;
    case kTsPlatformPlayerPropertyMarkers:
    {
        const TsPlatformPlayerModuleMarkers *t_markers = static_cast<const TsPlatformPlayerModuleMarkers *>(p_value);
        std::vector<uint32_t> t_times;
        try
        {
            if (t_markers->times != nullptr)
                t_times.assign(t_markers->times, t_markers->times + t_markers->count);
        }
        catch (...)
        {
            t_times.clear();
        }
        std::sort(t_times.begin(), t_times.end());
        gint64 t_position = p_player->loaded ? Position(p_player) : 0;
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->markers.swap(t_times);
        PassMarkersBefore(p_player, t_position);
        break;
    }
    case kTsPlatformPlayerPropertyPlaySelection:
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->play_selection = *static_cast<const bool *>(p_value);
        break;
    }
    case kTsPlatformPlayerPropertyLoop:
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        p_player->looping = *static_cast<const bool *>(p_value);
        break;
    }
    default:
        break;
    }
}

bool GetProperty(Player *p_player, uint32_t p_property, void *r_value)
{
    // The position is asked of the pipeline outside the lock the streaming
    // threads take.
    gint64 t_position = p_property == kTsPlatformPlayerPropertyCurrentTime && p_player->loaded ? Position(p_player) : 0;
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    switch (p_property)
    {
    case kTsPlatformPlayerPropertyLoadError:
        *static_cast<bool *>(r_value) = p_player->load_error;
        return true;
    case kTsPlatformPlayerPropertyOffscreen:
        *static_cast<bool *>(r_value) = true;
        return true;
    case kTsPlatformPlayerPropertyRect:
        *static_cast<TsPlatformPlayerModuleRect *>(r_value) = p_player->rect;
        return true;
    case kTsPlatformPlayerPropertyMovieRect:
    {
        // A sound has no picture: no height, and a width of 1 so that it is
        // not taken for a movie that did not load.
        TsPlatformPlayerModuleRect t_rect = {0, 0, 0, 0};
        if (p_player->loaded)
        {
            t_rect.width = uint16_t(p_player->natural_width != 0 ? p_player->natural_width : 1);
            t_rect.height = uint16_t(p_player->natural_height);
        }
        *static_cast<TsPlatformPlayerModuleRect *>(r_value) = t_rect;
        return true;
    }
    case kTsPlatformPlayerPropertyVisible:
        *static_cast<bool *>(r_value) = p_player->visible;
        return true;
    case kTsPlatformPlayerPropertyMediaTypes:
        *static_cast<uint32_t *>(r_value) = p_player->media_types;
        return true;
    case kTsPlatformPlayerPropertyDuration:
        *static_cast<uint32_t *>(r_value) = p_player->duration;
        return true;
    case kTsPlatformPlayerPropertyTimescale:
        *static_cast<uint32_t *>(r_value) = p_player->loaded ? kTimeScale : 0;
        return true;
    case kTsPlatformPlayerPropertyCurrentTime:
    {
        uint32_t t_time = p_player->loaded ? std::min(ToUnits(t_position), p_player->duration) : 0;
        *static_cast<uint32_t *>(r_value) = t_time;
        return true;
    }
    case kTsPlatformPlayerPropertyStartTime:
        *static_cast<uint32_t *>(r_value) = p_player->selection_start;
        return true;
    case kTsPlatformPlayerPropertyFinishTime:
        *static_cast<uint32_t *>(r_value) = p_player->selection_finish;
        return true;
    case kTsPlatformPlayerPropertyPlayRate:
        *static_cast<double *>(r_value) = p_player->playing ? p_player->rate : 0.0;
        return true;
    case kTsPlatformPlayerPropertyVolume:
        *static_cast<uint16_t *>(r_value) = p_player->volume;
        return true;
    case kTsPlatformPlayerPropertyLoadedTime:
        *static_cast<uint32_t *>(r_value) = p_player->loaded_time;
        return true;
    case kTsPlatformPlayerPropertyEditable:
        *static_cast<bool *>(r_value) = p_player->editable;
        return true;
    case kTsPlatformPlayerPropertyPlaySelection:
        *static_cast<bool *>(r_value) = p_player->play_selection;
        return true;
    case kTsPlatformPlayerPropertyLoop:
        *static_cast<bool *>(r_value) = p_player->looping;
        return true;
    default:
        return false;
    }
}

uint32_t CountTracks(Player *p_player)
{
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    return uint32_t(p_player->track_enabled.size());
}

// Tracks are numbered from 1: the video streams, then the audio, then the
// text, each named by its media type's four-character code.
bool GetTrack(Player *p_player, uint32_t p_index, TsPlatformPlayerModuleTrack *r_track)
{
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    if (p_index >= p_player->track_enabled.size())
        return false;
    const char *t_type = p_index < p_player->video_tracks                               ? "vide"
                         : p_index < p_player->video_tracks + p_player->audio_tracks ? "soun"
                                                                                        : "text";
    r_track->id = p_index + 1;
    strncpy(r_track->media_type, t_type, sizeof(r_track->media_type) - 1);
    r_track->media_type[sizeof(r_track->media_type) - 1] = '\0';
    r_track->offset = 0;
    r_track->duration = p_player->duration;
    r_track->enabled = p_player->track_enabled[p_index];
    return true;
}

// playbin's flag that plays subtitles.
constexpr guint kPlayFlagText = 0x4;

// The streams playbin plays follow the enabled tracks: of each kind the
// first enabled track's stream. With no sound track enabled the movie is
// muted, with no video track enabled its frames are dropped (no frame is
// drawn), with no text track enabled subtitles are off. (Turning playbin's
// video or audio off while it runs rebuilds its sinks from the streaming
// threads, which a flushing seek made meanwhile deadlocks with; muting and
// dropping frames leave the pipeline alone.) Playing, the data queued of
// the old streams is flushed at once; otherwise when the movie starts.
void ApplyTracks(Player *p_player)
{
    gint t_first[3] = {-1, -1, -1};
    uint32_t t_have[3];
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        t_have[0] = p_player->video_tracks;
        t_have[1] = p_player->audio_tracks;
        t_have[2] = p_player->text_tracks;
        uint32_t t_base = 0;
        for (int t_kind = 0; t_kind < 3; t_kind++)
        {
            for (uint32_t i = 0; i < t_have[t_kind] && t_first[t_kind] < 0; i++)
                if (p_player->track_enabled[t_base + i])
                    t_first[t_kind] = gint(i);
            t_base += t_have[t_kind];
        }
        p_player->video_off = t_have[0] != 0 && t_first[0] < 0;
        // Without video the frame held goes: nothing is drawn.
        if (p_player->video_off && p_player->sample != nullptr)
        {
            gst_sample_unref(p_player->sample);
            p_player->sample = nullptr;
            p_player->sample_number++;
        }
    }
    // (playbin is set outside the lock, which its streaming threads take
    // while holding playbin's own.)
    bool t_switched = false;
    const char *const t_names[3] = {"current-video", "current-audio", "current-text"};
    for (int t_kind = 0; t_kind < 3; t_kind++)
    {
        if (t_first[t_kind] < 0)
            continue;
        gint t_current = -1;
        g_object_get(p_player->playbin, t_names[t_kind], &t_current, nullptr);
        if (t_current != t_first[t_kind])
        {
            g_object_set(p_player->playbin, t_names[t_kind], t_first[t_kind], nullptr);
            t_switched = true;
        }
    }
    if (t_have[1] != 0)
        g_object_set(p_player->playbin, "mute", t_first[1] < 0 ? TRUE : FALSE, nullptr);
    if (t_have[2] != 0)
    {
        guint t_flags = 0;
        g_object_get(p_player->playbin, "flags", &t_flags, nullptr);
        guint t_new = t_first[2] >= 0 ? (t_flags | kPlayFlagText) : (t_flags & ~kPlayFlagText);
        if (t_new != t_flags)
            g_object_set(p_player->playbin, "flags", t_new, nullptr);
    }
    if (t_switched)
    {
        bool t_playing;
        double t_rate;
        {
            std::lock_guard<std::mutex> t_guard(p_player->lock);
            t_playing = p_player->playing;
            t_rate = p_player->rate;
            if (!t_playing)
                p_player->tracks_switched = true;
        }
        if (t_playing)
            Seek(p_player, Position(p_player), t_rate, false);
    }
    Notify(p_player, kTsPlatformPlayerEventFrameChanged);
}

void SetTrackEnabled(Player *p_player, uint32_t p_index, bool p_enabled)
{
    {
        std::lock_guard<std::mutex> t_guard(p_player->lock);
        if (p_index >= p_player->track_enabled.size() || !p_player->loaded ||
            p_player->track_enabled[p_index] == p_enabled)
            return;
        p_player->track_enabled[p_index] = p_enabled;
    }
    ApplyTracks(p_player);
}

void FrameCounts(Player *p_player, uint64_t *r_decoded, uint64_t *r_shown)
{
    std::lock_guard<std::mutex> t_guard(p_player->lock);
    *r_decoded = p_player->decoded;
    *r_shown = p_player->shown;
}

const TsPlatformPlayerModuleTable kTable = {
    kTsPlatformPlayerModuleVersion,
    Initialize,
    Create,
    Destroy,
    Load,
    IsPlaying,
    Start,
    Stop,
    Step,
    LockFrame,
    UnlockFrame,
    SetProperty,
    GetProperty,
    CountTracks,
    GetTrack,
    SetTrackEnabled,
    FrameCounts,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const TsPlatformPlayerModuleTable *TsPlatformPlayerModuleGetTable()
{
    return &kTable;
}
