// Platform sound: one sound at a time made from a Sun/NeXT ".snd" file in
// memory and played through the media module "engine-gst.so", loaded from
// beside the engine the first time a sound is made; and the system's
// output volume. Without the module (a build or machine without GStreamer)
// no sound can be made and the volume reads as full.
//
// The sink sounds play into is the setting TS_AUDIO_SINK when it is set: a
// media pipeline description (for example "wavenc ! filesink location=x.wav")
// that takes the place of the system's audio output.

#ifndef TS_SYSTEM_PLATFORM_SOUND_H
#define TS_SYSTEM_PLATFORM_SOUND_H

#include <cstddef>
#include <cstdint>

struct TsPlatformSoundModuleSound;
typedef TsPlatformSoundModuleSound *TsPlatformSoundRef;

enum TsPlatformSoundProperty : uint32_t
{
    kTsPlatformSoundPropertyVolume = 0,  // double, 0 to 1 (type code 6)
    kTsPlatformSoundPropertyLooping = 1, // bool (type code 1)
};

// Whether sounds can be made here (the media module loads and starts).
bool TsPlatformSoundIsSupported();
// A new sound (reference count 1) of the ".snd" bytes (copied); null when
// they are not a sound this system can play, or nothing plays here.
TsPlatformSoundRef TsPlatformSoundCreateWithData(const void *p_bytes, size_t p_length);
void TsPlatformSoundRetain(TsPlatformSoundRef p_sound);
void TsPlatformSoundRelease(TsPlatformSoundRef p_sound);
// Whether it has started and not yet reached its end, failed or stopped.
bool TsPlatformSoundIsPlaying(TsPlatformSoundRef p_sound);
void TsPlatformSoundPlay(TsPlatformSoundRef p_sound);
void TsPlatformSoundPause(TsPlatformSoundRef p_sound);
void TsPlatformSoundResume(TsPlatformSoundRef p_sound);
void TsPlatformSoundStop(TsPlatformSoundRef p_sound);
// [p_type] is 6 (a double at [p_value]) for the volume, 1 (a bool) for
// looping; other properties and types are ignored.
void TsPlatformSoundSetProperty(TsPlatformSoundRef p_sound, uint32_t p_property, uint32_t p_type, const void *p_value);
// Leaves the caller's value as it was.
void TsPlatformSoundGetProperty(TsPlatformSoundRef p_sound, uint32_t p_property, uint32_t p_type, void *r_value);

// The system output volume, 0 to 1: that of the sound server's default
// output when one runs (0 when it is muted), else 1.
double TsPlatformGetGlobalVolume();
// Sets it (kept to 0..1; below 0.001 also mutes); nothing without a sound
// server.
void TsPlatformSetGlobalVolume(double p_volume);

// The system play loudness, 0 to 100: the global volume * 100, rounded.
uint32_t TsS_getplayloudness();
void TsS_setplayloudness(uint32_t p_loudness);

// [SECTION] The media module's table
// What "engine-gst.so" answers from TsPlatformSoundModuleGetTable; plain C
// so that the module needs nothing of the engine.

constexpr uint32_t kTsPlatformSoundModuleVersion = 1;

struct TsPlatformSoundModuleTable
{
    uint32_t version;
    // Starts the media library; false when it cannot.
    bool (*initialize)();
    TsPlatformSoundModuleSound *(*create)(const void *p_bytes, size_t p_length, const char *p_sink);
    void (*retain)(TsPlatformSoundModuleSound *p_sound);
    void (*release)(TsPlatformSoundModuleSound *p_sound);
    bool (*is_playing)(TsPlatformSoundModuleSound *p_sound);
    void (*play)(TsPlatformSoundModuleSound *p_sound);
    void (*pause)(TsPlatformSoundModuleSound *p_sound);
    void (*resume)(TsPlatformSoundModuleSound *p_sound);
    void (*stop)(TsPlatformSoundModuleSound *p_sound);
    void (*set_volume)(TsPlatformSoundModuleSound *p_sound, double p_volume);
    void (*set_looping)(TsPlatformSoundModuleSound *p_sound, bool p_looping);
};

#endif
