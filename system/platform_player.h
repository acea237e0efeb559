// The platform movie player: a reference-counted player of one movie (a
// file or a URL) played by the media module "engine-gst.so", loaded from
// beside the engine the first time a player is made. Its frames are
// rendered offscreen for the engine to draw; its time is counted in units
// of its time scale (1000 a second). Without the module (a build or
// machine without GStreamer) no player can be made.
//
// The audio of movies goes to the sink the setting TS_AUDIO_SINK names,
// when it is set (a media pipeline description, as for sounds), else to the
// system's audio output.
//
// Every function runs on the main thread. The player's events (a new frame,
// a marker reached, the time moving, the end, more of a URL loaded) are
// handed to the event handler on the module's own threads: the handler
// passes them to the main thread.

#ifndef TS_SYSTEM_PLATFORM_PLAYER_H
#define TS_SYSTEM_PLATFORM_PLAYER_H

#include "foundation/foundation.h"

#include <cstddef>
#include <cstdint>

struct TsPlatformPlayer;
typedef TsPlatformPlayer *TsPlatformPlayerRef;

// The properties; the value layouts follow the type codes the callers pass
// (1 a bool, 2 uint16, 4 uint32, 6 double, 7 a rectangle of 16-bit fields,
// 9 a TsStringRef, 18 a uint32 bit set, 21 {const uint32_t *, uint32_t}).
enum TsPlatformPlayerProperty : uint32_t
{
    kTsPlatformPlayerPropertyURL = 0,          // set: a URL to load
    kTsPlatformPlayerPropertyFilename = 1,     // set: a file path to load
    kTsPlatformPlayerPropertyLoadError = 2,    // get: the last load failed
    kTsPlatformPlayerPropertyOffscreen = 3,    // always true here: the engine draws the frames
    kTsPlatformPlayerPropertyRect = 4,         // the player's rectangle in the window
    kTsPlatformPlayerPropertyMovieRect = 5,    // get: {0, 0, natural width, natural height}
    kTsPlatformPlayerPropertyVisible = 6,
    kTsPlatformPlayerPropertyMediaTypes = 7,   // get: bits of TsPlatformPlayerMediaType
    kTsPlatformPlayerPropertyDuration = 8,     // get
    kTsPlatformPlayerPropertyTimescale = 9,    // get: units a second
    kTsPlatformPlayerPropertyCurrentTime = 10, // set (seeks), get
    kTsPlatformPlayerPropertyStartTime = 11,   // the selection's start
    kTsPlatformPlayerPropertyFinishTime = 12,  // the selection's end
    kTsPlatformPlayerPropertyPlayRate = 13,
    kTsPlatformPlayerPropertyVolume = 14,      // 0 to 100
    kTsPlatformPlayerPropertyMarkers = 15,     // set: the marker times
    kTsPlatformPlayerPropertyLoadedTime = 16,  // get
    kTsPlatformPlayerPropertyEditable = 17,
    kTsPlatformPlayerPropertyPlaySelection = 18,
    kTsPlatformPlayerPropertyLoop = 19,
    kTsPlatformPlayerPropertyQTVRNode = 20,    // 20 to 24: accepted, no effect
    kTsPlatformPlayerPropertyQTVRPan = 21,
    kTsPlatformPlayerPropertyQTVRTilt = 22,
    kTsPlatformPlayerPropertyQTVRZoom = 23,
    kTsPlatformPlayerPropertyQTVRConstraints = 24,
};

enum TsPlatformPlayerMediaType : uint32_t
{
    kTsPlatformPlayerMediaTypeVideo = 0,
    kTsPlatformPlayerMediaTypeAudio = 1,
    kTsPlatformPlayerMediaTypeText = 2,
    kTsPlatformPlayerMediaTypeQTVR = 3,
    kTsPlatformPlayerMediaTypeSprite = 4,
    kTsPlatformPlayerMediaTypeFlash = 5,
};

enum TsPlatformPlayerTrackProperty : uint32_t
{
    kTsPlatformPlayerTrackPropertyId = 0,            // uint32
    kTsPlatformPlayerTrackPropertyMediaTypeName = 1, // a new TsStringRef, the caller's
    kTsPlatformPlayerTrackPropertyOffset = 2,        // uint32
    kTsPlatformPlayerTrackPropertyDuration = 3,      // uint32
    kTsPlatformPlayerTrackPropertyEnabled = 4,       // bool; the only settable one
};

enum TsPlatformPlayerEvent : uint32_t
{
    kTsPlatformPlayerEventFrameChanged = 0,
    kTsPlatformPlayerEventMarkerChanged = 1, // with the marker's time
    kTsPlatformPlayerEventCurrentTimeChanged = 2,
    kTsPlatformPlayerEventFinished = 3,
    kTsPlatformPlayerEventBufferUpdated = 4,
};

// The current frame, locked: 32-bit pixels, the native-endian word
// 0xXXRRGGBB (the alpha byte is not meaningful), valid until unlocked.
struct TsPlatformPlayerFrame
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    const void *pixels;
    void *token; // the module's
};

// Whether players can be made here (the media module loads and starts).
bool TsPlatformPlayerIsSupported();
// A new player (count 1), detached, with no movie; false when none can be
// made.
[[nodiscard]] bool TsPlatformCreatePlayer(TsPlatformPlayerRef &r_player);
void TsPlatformPlayerRetain(TsPlatformPlayerRef p_player);
// At the last reference the player stops, its threads end and no event of
// it is handed on any more.
void TsPlatformPlayerRelease(TsPlatformPlayerRef p_player);
// A number no other player of the run has: events name their player by it
// and its address together, so that one that outlived its player never
// reaches another made at the same address.
uint64_t TsPlatformPlayerGetSerial(TsPlatformPlayerRef p_player);
// The window the player shows in (an opaque handle of the caller's); the
// frames are drawn by the engine, so attaching only records it.
void TsPlatformAttachPlayer(TsPlatformPlayerRef p_player, void *p_window);
void TsPlatformDetachPlayer(TsPlatformPlayerRef p_player);
bool TsPlatformPlayerIsAttached(TsPlatformPlayerRef p_player);
bool TsPlatformPlayerIsPlaying(TsPlatformPlayerRef p_player);
void TsPlatformStartPlayer(TsPlatformPlayerRef p_player, double p_rate);
void TsPlatformStopPlayer(TsPlatformPlayerRef p_player);
void TsPlatformStepPlayer(TsPlatformPlayerRef p_player, int32_t p_frames);
// False when there is no frame (no movie, or none decoded yet).
bool TsPlatformLockPlayerBitmap(TsPlatformPlayerRef p_player, TsPlatformPlayerFrame &r_frame);
void TsPlatformUnlockPlayerBitmap(TsPlatformPlayerRef p_player, TsPlatformPlayerFrame &x_frame);
// A property not handled is ignored: a set changes nothing, a get leaves
// the caller's value as it was.
void TsPlatformSetPlayerProperty(TsPlatformPlayerRef p_player, uint32_t p_property, uint32_t p_type,
                                 const void *p_value);
void TsPlatformGetPlayerProperty(TsPlatformPlayerRef p_player, uint32_t p_property, uint32_t p_type, void *r_value);
void TsPlatformCountPlayerTracks(TsPlatformPlayerRef p_player, uint32_t &r_count);
bool TsPlatformFindPlayerTrackWithId(TsPlatformPlayerRef p_player, uint32_t p_id, uint32_t &r_index);
void TsPlatformSetPlayerTrackProperty(TsPlatformPlayerRef p_player, uint32_t p_index, uint32_t p_property,
                                      uint32_t p_type, const void *p_value);
void TsPlatformGetPlayerTrackProperty(TsPlatformPlayerRef p_player, uint32_t p_index, uint32_t p_property,
                                      uint32_t p_type, void *r_value);
// How many frames the player has decoded and how many the engine locked
// since the movie was loaded (the benchmarks' counters).
void TsPlatformGetPlayerFrameCounts(TsPlatformPlayerRef p_player, uint64_t &r_decoded, uint64_t &r_shown);

// The handler of every player's events, called on the module's threads
// (never while a player function of the main thread waits for it); set by
// the controls floor at start-up. Null drops the events.
typedef void (*TsPlatformPlayerEventHandler)(TsPlatformPlayerRef p_player, uint64_t p_serial, uint32_t p_event,
                                             uint32_t p_value);
void TsPlatformPlayerSetEventHandler(TsPlatformPlayerEventHandler p_handler);

// [SECTION] The media module's table
// What "engine-gst.so" answers from TsPlatformPlayerModuleGetTable; plain C
// so that the module needs nothing of the engine.

constexpr uint32_t kTsPlatformPlayerModuleVersion = 1;

struct TsPlatformPlayerModulePlayer;
typedef void (*TsPlatformPlayerModuleNotify)(void *p_context, uint32_t p_event, uint32_t p_value);

struct TsPlatformPlayerModuleRect
{
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

struct TsPlatformPlayerModuleMarkers
{
    const uint32_t *times;
    uint32_t count;
};

struct TsPlatformPlayerModuleTrack
{
    uint32_t id;
    char media_type[8]; // NUL-terminated
    uint32_t offset;
    uint32_t duration;
    bool enabled;
};

struct TsPlatformPlayerModuleTable
{
    uint32_t version;
    // Starts the media library; false when it cannot.
    bool (*initialize)();
    // [p_notify] ([p_context], event, value) is called on the module's
    // threads until destroy returns.
    TsPlatformPlayerModulePlayer *(*create)(TsPlatformPlayerModuleNotify p_notify, void *p_context);
    void (*destroy)(TsPlatformPlayerModulePlayer *p_player);
    // Loads the movie at [p_uri] (empty: unloads), waiting a bounded time;
    // false when it cannot be played. [p_audio_sink] null: the system's.
    bool (*load)(TsPlatformPlayerModulePlayer *p_player, const char *p_uri, const char *p_audio_sink);
    bool (*is_playing)(TsPlatformPlayerModulePlayer *p_player);
    void (*start)(TsPlatformPlayerModulePlayer *p_player, double p_rate);
    void (*stop)(TsPlatformPlayerModulePlayer *p_player);
    void (*step)(TsPlatformPlayerModulePlayer *p_player, int32_t p_frames);
    bool (*lock_frame)(TsPlatformPlayerModulePlayer *p_player, TsPlatformPlayerFrame *r_frame);
    void (*unlock_frame)(TsPlatformPlayerModulePlayer *p_player, TsPlatformPlayerFrame *x_frame);
    // Properties other than the two that load; values as above (the
    // rectangle a TsPlatformPlayerModuleRect, the markers a
    // TsPlatformPlayerModuleMarkers). get answers false for one it does
    // not handle.
    void (*set_property)(TsPlatformPlayerModulePlayer *p_player, uint32_t p_property, const void *p_value);
    bool (*get_property)(TsPlatformPlayerModulePlayer *p_player, uint32_t p_property, void *r_value);
    uint32_t (*count_tracks)(TsPlatformPlayerModulePlayer *p_player);
    bool (*get_track)(TsPlatformPlayerModulePlayer *p_player, uint32_t p_index, TsPlatformPlayerModuleTrack *r_track);
    void (*set_track_enabled)(TsPlatformPlayerModulePlayer *p_player, uint32_t p_index, bool p_enabled);
    void (*frame_counts)(TsPlatformPlayerModulePlayer *p_player, uint64_t *r_decoded, uint64_t *r_shown);
};

#endif
