// The platform movie player over the media module loaded at run time.
// Main thread, but for the events, which the module's threads hand to the
// event handler.

#include "system/platform_player.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <unistd.h>

// Wraps a media module, loaded at run time, behind reference-counted players. The first create or
// support check runs Module(), which finds the module once and caches its function table; since a
// player exists only if that succeeded, the other functions call through s_module without checking
// it. Calls go down with the player's module handle, and events come back through OnModuleEvent,
// which adds the player's serial and passes them to the one handler shared by all players.
// References, windows and the cached table are plain data for the main thread, while the handler
// is atomic because the module's threads read it.
struct TsPlatformPlayer
{
    int32_t references = 1;
    uint64_t serial = 0;
    TsPlatformPlayerModulePlayer *module = nullptr;
    void *window = nullptr;
};

namespace
{
const TsPlatformPlayerModuleTable *s_module = nullptr;
// Set on the first attempt, whatever its outcome, so a failed load is not tried again in this
// process.
bool s_module_tried = false;
std::atomic<TsPlatformPlayerEventHandler> s_handler{nullptr};
// Starts at 1, which leaves 0 for TsPlatformPlayerGetSerial to answer for a null player.
uint64_t s_next_serial = 1;

// Answers the module's table, or null when it cannot be used. s_module is assigned only after
// every check has passed, so a non-null table has the expected version and has been initialized.
const TsPlatformPlayerModuleTable *Module()
{
    if (s_module_tried)
        return s_module;
    s_module_tried = true;
    char t_path[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for the one added below.
    ssize_t t_length = readlink("/proc/self/exe", t_path, sizeof(t_path) - 1);
    if (t_length <= 0)
        return nullptr;
    t_path[t_length] = '\0';
    char *t_slash = strrchr(t_path, '/');
    const char *t_name = "engine-gst.so";
    // Room is needed for the folder with its slash, the name and the terminator: for
    // "/opt/app/engine" that is 9 + 13 + 1 = 23 bytes. The name then overwrites the executable's
    // own, from just after the last slash.
    if (t_slash == nullptr || size_t(t_slash + 1 - t_path) + strlen(t_name) + 1 > sizeof(t_path))
        return nullptr;
    strcpy(t_slash + 1, t_name);
    // Loaded for the life of the process, as for sounds: the media
    // library's threads may outlive any one player.
    void *t_handle = dlopen(t_path, RTLD_NOW | RTLD_LOCAL);
    void *t_entry = t_handle != nullptr ? dlsym(t_handle, "TsPlatformPlayerModuleGetTable") : nullptr;
    if (t_entry == nullptr)
        return nullptr;
    const TsPlatformPlayerModuleTable *t_table =
        reinterpret_cast<const TsPlatformPlayerModuleTable *(*)()>(t_entry)();
    // The order matters: the version is compared before any function pointer in the table is used,
    // as another version could lay the table out differently.
    if (t_table == nullptr || t_table->version != kTsPlatformPlayerModuleVersion || !t_table->initialize())
        return nullptr;
    s_module = t_table;
    return s_module;
}

// Runs on the module's threads. The context is the player given to create, so the player must stay
// allocated until destroy returns.
void OnModuleEvent(void *p_context, uint32_t p_event, uint32_t p_value)
{
    TsPlatformPlayerRef t_player = static_cast<TsPlatformPlayerRef>(p_context);
    // Read once into a local, so that the null test and the call see the same handler even if the
    // main thread replaces it in between.
    TsPlatformPlayerEventHandler t_handler = s_handler.load();
    // The serial was set before the module's threads started and never
    // changes, so reading it here is safe.
    if (t_handler != nullptr)
        t_handler(t_player, t_player->serial, p_event, p_value);
}

// The URI playbin takes for [p_path]: an absolute path made from a
// relative one against the current folder, then its file URI.
char *FileUri(const char *p_path)
{
    char *t_absolute = nullptr;
    if (p_path[0] != '/')
    {
        char t_cwd[PATH_MAX];
        if (getcwd(t_cwd, sizeof(t_cwd)) == nullptr)
            return nullptr;
        // The folder, a slash, the path and the terminator.
        size_t t_length = strlen(t_cwd) + 1 + strlen(p_path) + 1;
        t_absolute = static_cast<char *>(malloc(t_length));
        if (t_absolute == nullptr)
            return nullptr;
        strcpy(t_absolute, t_cwd);
        strcat(t_absolute, "/");
        strcat(t_absolute, p_path);
        p_path = t_absolute;
    }
    // "file://" and each byte outside the unreserved set and "/" escaped.
    size_t t_length = strlen(p_path);
    char *t_uri = static_cast<char *>(malloc(7 + t_length * 3 + 1));
    if (t_uri != nullptr)
    {
        char *t_out = t_uri;
        memcpy(t_out, "file://", 7);
        t_out += 7;
        static const char kHex[] = "0123456789ABCDEF";
        for (size_t i = 0; i < t_length; i++)
        {
            unsigned char c = static_cast<unsigned char>(p_path[i]);
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.' || c == '~' || c == '/')
                *t_out++ = char(c);
            else
            {
                *t_out++ = '%';
                *t_out++ = kHex[c >> 4];
                *t_out++ = kHex[c & 15];
            }
        }
        *t_out = '\0';
    }
    // p_path may point into this buffer, so it is freed only once the URI is written. It is null
    // when the path was already absolute.
    free(t_absolute);
    return t_uri;
}

// Loads a movie from a URL, passed on unescaped, or from a file path, turned into a URI by
// FileUri. A null or empty name, or a path that gives no URI, becomes the empty URI, which unloads
// the current movie; a name that fails to convert returns early and leaves that movie in place.
void Load(TsPlatformPlayerRef p_player, TsStringRef p_name, bool p_url)
{
    char *t_name = nullptr;
    if (p_name != nullptr && !TsStringConvertToUTF8String(p_name, t_name))
        return;
    char *t_uri = nullptr;
    if (t_name != nullptr && *t_name != '\0')
    {
        if (p_url)
        {
            // The buffer changes owner here, so that the clean-up below does not release it twice.
            t_uri = t_name;
            t_name = nullptr;
        }
        else
            t_uri = FileUri(t_name);
    }
    // Read at each load, so a change applies from the next movie on. An empty setting counts as
    // unset.
    const char *t_sink = getenv("TS_AUDIO_SINK");
    s_module->load(p_player->module, t_uri != nullptr ? t_uri : "",
                   t_sink != nullptr && *t_sink != '\0' ? t_sink : nullptr);
    TsMemoryDeallocate(t_name);
    // The two URIs come from different allocators: a URL is the converted string's own buffer, a
    // file URI comes from malloc in FileUri.
    if (p_url)
        TsMemoryDeallocate(t_uri);
    else
        free(t_uri);
}
} // namespace

bool TsPlatformPlayerIsSupported()
{
    return Module() != nullptr;
}

bool TsPlatformCreatePlayer(TsPlatformPlayerRef &r_player)
{
    const TsPlatformPlayerModuleTable *t_module = Module();
    if (t_module == nullptr)
        return false;
    TsPlatformPlayer *t_player = new (std::nothrow) TsPlatformPlayer;
    if (t_player == nullptr)
        return false;
    // Set before create, since the module may send events from then on and each one reads the
    // serial.
    t_player->serial = s_next_serial++;
    t_player->module = t_module->create(OnModuleEvent, t_player);
    if (t_player->module == nullptr)
    {
        delete t_player;
        return false;
    }
    r_player = t_player;
    return true;
}

void TsPlatformPlayerRetain(TsPlatformPlayerRef p_player)
{
    if (p_player != nullptr)
        p_player->references++;
}

// Drops one reference and tears the player down when the count reaches 0. The count is not atomic,
// so retain and release belong on the main thread.
void TsPlatformPlayerRelease(TsPlatformPlayerRef p_player)
{
    if (p_player == nullptr || --p_player->references != 0)
        return;
    TsPlatformDetachPlayer(p_player);
    // Must come before the delete: events carry this player's address until destroy returns.
    s_module->destroy(p_player->module);
    delete p_player;
}

uint64_t TsPlatformPlayerGetSerial(TsPlatformPlayerRef p_player)
{
    return p_player != nullptr ? p_player->serial : 0;
}

void TsPlatformAttachPlayer(TsPlatformPlayerRef p_player, void *p_window)
{
    if (p_player != nullptr)
        p_player->window = p_window;
}

void TsPlatformDetachPlayer(TsPlatformPlayerRef p_player)
{
    if (p_player != nullptr)
        p_player->window = nullptr;
}

// Attachment is just a non-null window, so attaching a null window is the same as detaching.
bool TsPlatformPlayerIsAttached(TsPlatformPlayerRef p_player)
{
    return p_player != nullptr && p_player->window != nullptr;
}

bool TsPlatformPlayerIsPlaying(TsPlatformPlayerRef p_player)
{
    return p_player != nullptr && s_module->is_playing(p_player->module);
}

void TsPlatformStartPlayer(TsPlatformPlayerRef p_player, double p_rate)
{
    if (p_player != nullptr)
        s_module->start(p_player->module, p_rate);
}

void TsPlatformStopPlayer(TsPlatformPlayerRef p_player)
{
    if (p_player != nullptr)
        s_module->stop(p_player->module);
}

void TsPlatformStepPlayer(TsPlatformPlayerRef p_player, int32_t p_frames)
{
    if (p_player != nullptr)
        s_module->step(p_player->module, p_frames);
}

bool TsPlatformLockPlayerBitmap(TsPlatformPlayerRef p_player, TsPlatformPlayerFrame &r_frame)
{
    // Cleared first, so that after a call with a null player the token is null and unlocking the
    // frame does nothing.
    r_frame = TsPlatformPlayerFrame();
    return p_player != nullptr && s_module->lock_frame(p_player->module, &r_frame);
}

void TsPlatformUnlockPlayerBitmap(TsPlatformPlayerRef p_player, TsPlatformPlayerFrame &x_frame)
{
    if (p_player != nullptr && x_frame.token != nullptr)
        s_module->unlock_frame(p_player->module, &x_frame);
}

// The type code is ignored: the property alone decides how the value is read, so a caller must
// pass the layout that property expects.
void TsPlatformSetPlayerProperty(TsPlatformPlayerRef p_player, uint32_t p_property, uint32_t, const void *p_value)
{
    if (p_player == nullptr || p_value == nullptr)
        return;
    switch (p_property)
    {
    case kTsPlatformPlayerPropertyURL:
    case kTsPlatformPlayerPropertyFilename:
        Load(p_player, *static_cast<const TsStringRef *>(p_value), p_property == kTsPlatformPlayerPropertyURL);
        return;
    case kTsPlatformPlayerPropertyMarkers:
    {
        // The caller's record is {const uint32_t *times, uint32_t count}.
        struct Array
        {
            const uint32_t *times;
            uint32_t count;
        };
        const Array *t_array = static_cast<const Array *>(p_value);
        // Repacked into the module's own record. Null times force the count to 0, so {null, 3} is
        // handed on as no markers. The record lives on this stack frame, only for the call.
        TsPlatformPlayerModuleMarkers t_markers = {t_array->times, t_array->times != nullptr ? t_array->count : 0};
        s_module->set_property(p_player->module, p_property, &t_markers);
        return;
    }
    default:
        s_module->set_property(p_player->module, p_property, p_value);
        return;
    }
}

void TsPlatformGetPlayerProperty(TsPlatformPlayerRef p_player, uint32_t p_property, uint32_t, void *r_value)
{
    // These three can only be set; asking for one leaves the caller's value as it was.
    if (p_player == nullptr || r_value == nullptr || p_property == kTsPlatformPlayerPropertyURL ||
        p_property == kTsPlatformPlayerPropertyFilename || p_property == kTsPlatformPlayerPropertyMarkers)
        return;
    (void)s_module->get_property(p_player->module, p_property, r_value);
}

void TsPlatformCountPlayerTracks(TsPlatformPlayerRef p_player, uint32_t &r_count)
{
    r_count = p_player != nullptr ? s_module->count_tracks(p_player->module) : 0;
}

// Searches the tracks in order for the first with this id and answers its index, the form the
// track property functions take. With ids 5 and 9, looking for 9 gives index 1. When none matches,
// r_index is left untouched.
bool TsPlatformFindPlayerTrackWithId(TsPlatformPlayerRef p_player, uint32_t p_id, uint32_t &r_index)
{
    if (p_player == nullptr)
        return false;
    uint32_t t_count = s_module->count_tracks(p_player->module);
    for (uint32_t i = 0; i < t_count; i++)
    {
        TsPlatformPlayerModuleTrack t_track;
        if (s_module->get_track(p_player->module, i, &t_track) && t_track.id == p_id)
        {
            r_index = i;
            return true;
        }
    }
    return false;
}

void TsPlatformSetPlayerTrackProperty(TsPlatformPlayerRef p_player, uint32_t p_index, uint32_t p_property, uint32_t,
                                      const void *p_value)
{
    if (p_player != nullptr && p_value != nullptr && p_property == kTsPlatformPlayerTrackPropertyEnabled)
        s_module->set_track_enabled(p_player->module, p_index, *static_cast<const bool *>(p_value));
}

// Takes one snapshot of the track, then copies out the field asked for. A bad index or an unknown
// property leaves the caller's value unchanged, so callers should initialize it.
void TsPlatformGetPlayerTrackProperty(TsPlatformPlayerRef p_player, uint32_t p_index, uint32_t p_property, uint32_t,
                                      void *r_value)
{
    TsPlatformPlayerModuleTrack t_track;
    if (p_player == nullptr || r_value == nullptr || !s_module->get_track(p_player->module, p_index, &t_track))
        return;
    switch (p_property)
    {
    case kTsPlatformPlayerTrackPropertyId:
        *static_cast<uint32_t *>(r_value) = t_track.id;
        break;
    case kTsPlatformPlayerTrackPropertyMediaTypeName:
    {
        // Written out only when the string was made; the caller then owns it and must release it.
        TsStringRef t_name = nullptr;
        if (TsStringCreateWithCString(t_track.media_type, t_name))
            *static_cast<TsStringRef *>(r_value) = t_name;
        break;
    }
    case kTsPlatformPlayerTrackPropertyOffset:
        *static_cast<uint32_t *>(r_value) = t_track.offset;
        break;
    case kTsPlatformPlayerTrackPropertyDuration:
        *static_cast<uint32_t *>(r_value) = t_track.duration;
        break;
    case kTsPlatformPlayerTrackPropertyEnabled:
        *static_cast<bool *>(r_value) = t_track.enabled;
        break;
    default:
        break;
    }
}

void TsPlatformGetPlayerFrameCounts(TsPlatformPlayerRef p_player, uint64_t &r_decoded, uint64_t &r_shown)
{
    // Zeroed first, so a null player reports no frames.
    r_decoded = r_shown = 0;
    if (p_player != nullptr)
        s_module->frame_counts(p_player->module, &r_decoded, &r_shown);
}

// Takes effect for events that read the handler after this store. It does not wait for a call
// already under way, so the previous handler may still be running when this returns.
void TsPlatformPlayerSetEventHandler(TsPlatformPlayerEventHandler p_handler)
{
    s_handler.store(p_handler);
}
