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

// The engine's string, named here without its header: the media module
// includes this file and needs nothing else of the engine.
struct __TsString;
typedef __TsString *TsStringRef;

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

// [SECTION] The sound recorder
// One recorder records at a time from the system's audio input, or from
// the setting TS_AUDIO_SOURCE when it is set: a media pipeline description
// of a live source (for example "audiotestsrc is-live=true freq=440") that
// takes the place of the system's input. A recording is written beside its
// file and put in its place when it stops, so the file named is a whole
// recording or left as it was.

struct TsPlatformSoundRecorder;
typedef TsPlatformSoundRecorder *TsPlatformSoundRecorderRef;

// The record formats, by the codes of the recordFormat property.
enum TsPlatformSoundRecorderFormat : uint32_t
{
    kTsPlatformSoundRecorderFormatAiff = 13,  // AIFF, linear samples
    kTsPlatformSoundRecorderFormatWave = 14,  // WAVE
    kTsPlatformSoundRecorderFormatUlaw = 15,  // Sun ".au", mu-law samples
    kTsPlatformSoundRecorderFormatMovie = 16, // a movie file with one sound track
};

enum TsPlatformSoundRecorderProperty : uint32_t
{
    kTsPlatformSoundRecorderPropertyInput = 0,            // uint32
    kTsPlatformSoundRecorderPropertySampleRate = 1,       // double, kHz
    kTsPlatformSoundRecorderPropertySampleBitCount = 2,   // uint32
    kTsPlatformSoundRecorderPropertyChannelCount = 3,     // uint32
    kTsPlatformSoundRecorderPropertyCompressionType = 4,  // uint32 four-character code
};

// The dialog states EndConfigurationDialog answers.
enum TsPlatformSoundRecorderDialogState : uint32_t
{
    kTsPlatformSoundRecorderDialogRunning = 0, // or none was started
    kTsPlatformSoundRecorderDialogFailed = 1,
    kTsPlatformSoundRecorderDialogChosen = 2,
    kTsPlatformSoundRecorderDialogCancelled = 3,
};

struct TsPlatformSoundRecorderConfiguration
{
    uint32_t input;            // the input id; 0 the system's default input
    double sample_rate;        // kHz: 22.05 is 22050 samples a second
    uint32_t sample_bit_count; // 8 or 16
    uint32_t channel_count;    // 1 or 2
    uint32_t compression_type; // four-character code, 'lpcm' for linear samples
    uint32_t file_format;      // a TsPlatformSoundRecorderFormat
};

// The recorder scripts record with, made on first use; null until then.
// Main thread.
extern TsPlatformSoundRecorderRef Tsrecorder;

// A new recorder (reference count 1) into [r_recorder]; false, with no
// recorder, when sound cannot be recorded here (no media module).
[[nodiscard]] bool TsPlatformSoundRecorderCreate(TsPlatformSoundRecorderRef &r_recorder);
void TsPlatformSoundRecorderRetain(TsPlatformSoundRecorderRef p_recorder);
// The last release stops a recording and destroys the recorder.
void TsPlatformSoundRecorderRelease(TsPlatformSoundRecorderRef p_recorder);
// Whether a recording runs (paused or not). A recording whose input or
// file failed has ended, and its file is not written.
bool TsPlatformSoundRecorderIsRecording(TsPlatformSoundRecorderRef p_recorder);
// The input level 0 to 100 (100 at 0 dB and above); 0 when not recording.
double TsPlatformSoundRecorderGetLoudness(TsPlatformSoundRecorderRef p_recorder);
// Stops any recording, then records into the file of the resolved path
// [p_path] with the recorder's configuration. False, recording nothing,
// with the reason in [r_message] (a new string).
[[nodiscard]] bool TsPlatformSoundRecorderStart(TsPlatformSoundRecorderRef p_recorder, TsStringRef p_path,
                                                TsStringRef &r_message);
// Each does nothing when not recording. Stop finishes the file and puts it
// in place of the one named.
void TsPlatformSoundRecorderStop(TsPlatformSoundRecorderRef p_recorder);
void TsPlatformSoundRecorderPause(TsPlatformSoundRecorderRef p_recorder);
void TsPlatformSoundRecorderResume(TsPlatformSoundRecorderRef p_recorder);
// Reports each compression that can be recorded, linear PCM first, to
// [p_callback] (context, code, name) until it answers false, which makes
// the listing answer false.
bool TsPlatformSoundRecorderListCompressors(TsPlatformSoundRecorderRef p_recorder,
                                            bool (*p_callback)(void *p_context, uint32_t p_code, const char *p_name),
                                            void *p_context);
void TsPlatformSoundRecorderGetConfiguration(TsPlatformSoundRecorderRef p_recorder,
                                             TsPlatformSoundRecorderConfiguration &r_configuration);
void TsPlatformSoundRecorderSetConfiguration(TsPlatformSoundRecorderRef p_recorder,
                                             const TsPlatformSoundRecorderConfiguration &p_configuration);
// [p_type] as the sound's: 8 a uint32, 6 a double; other ids are ignored.
void TsPlatformSoundRecorderSetProperty(TsPlatformSoundRecorderRef p_recorder, uint32_t p_property, uint32_t p_type,
                                        const void *p_value);
void TsPlatformSoundRecorderGetProperty(TsPlatformSoundRecorderRef p_recorder, uint32_t p_property, uint32_t p_type,
                                        void *r_value);
// The settings dialog: there is none on this system, so it cannot begin
// (false) and its state is that of a dialog that failed to open.
bool TsPlatformSoundRecorderBeginConfigurationDialog(TsPlatformSoundRecorderRef p_recorder);
uint32_t TsPlatformSoundRecorderEndConfigurationDialog(TsPlatformSoundRecorderRef p_recorder);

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

// What the module answers from TsPlatformSoundRecorderModuleGetTable; it
// is used only after the sound table has started the media library.
constexpr uint32_t kTsPlatformSoundRecorderModuleVersion = 1;
struct TsPlatformSoundModuleRecorder;

struct TsPlatformSoundRecorderModuleTable
{
    uint32_t version;
    TsPlatformSoundModuleRecorder *(*create)();
    void (*destroy)(TsPlatformSoundModuleRecorder *p_recorder);
    // [p_path] UTF-8; [p_source] a source description, null for the
    // system's input. False with the reason in [r_message].
    bool (*start)(TsPlatformSoundModuleRecorder *p_recorder, const char *p_path, const char *p_source,
                  const TsPlatformSoundRecorderConfiguration *p_settings, char *r_message, size_t p_message_size);
    void (*stop)(TsPlatformSoundModuleRecorder *p_recorder);
    void (*pause)(TsPlatformSoundModuleRecorder *p_recorder);
    void (*resume)(TsPlatformSoundModuleRecorder *p_recorder);
    bool (*is_recording)(TsPlatformSoundModuleRecorder *p_recorder);
    // The first channel's mean power in dB over the last tenth of a
    // second; false before any was measured.
    bool (*get_level)(TsPlatformSoundModuleRecorder *p_recorder, double &r_level);
    bool (*list_compressors)(bool (*p_callback)(void *, uint32_t, const char *), void *p_context);
};

#endif
