// The sound recorder over the media module's recorder table: reference
// counting, the configuration and its properties, and the level as the
// loudness scripts read. Main thread only.

#include "system/platform_sound.h"
#include "system/system-private.h"

#include <cmath>
#include <cstdlib>
#include <new>

// Wraps the recorder that the media module makes, keeping a reference count and the recording
// settings beside it. Create finds the module's table and stores it with a new module recorder in
// the wrapper, and later calls go through that stored table. Changes to the settings touch only
// the wrapper, and Start hands them to the module. The count is a plain integer, so retains and
// releases must stay on one thread.
TsPlatformSoundRecorderRef Tsrecorder = nullptr;

// Create hands one out only once module and recorder are both set, so the functions below test at
// most the wrapper for null, not these two.
struct TsPlatformSoundRecorder
{
    uint32_t references = 1;
    // Filled by position, so the order must follow the fields of
    // TsPlatformSoundRecorderConfiguration: default input, 22.05 kHz, 8 bits, one channel. The
    // code holds its first letter in the high byte: 6C 'l', 70 'p', 63 'c', 6D 'm'.
    TsPlatformSoundRecorderConfiguration configuration = {0, 22.05, 8, 1, 0x6C70636D /* lpcm */,
                                                          kTsPlatformSoundRecorderFormatAiff};
    const TsPlatformSoundRecorderModuleTable *module = nullptr;
    TsPlatformSoundModuleRecorder *recorder = nullptr;
};

namespace
{
// The lookup loads and starts the sound table first, so an entry found here implies a running
// media library. A failed load is remembered, so later attempts in the same run also give null.
const TsPlatformSoundRecorderModuleTable *RecorderModule()
{
    void *t_entry = TsPlatformSoundModuleLookup("TsPlatformSoundRecorderModuleGetTable");
    if (t_entry == nullptr)
        return nullptr;
    const TsPlatformSoundRecorderModuleTable *t_table =
        reinterpret_cast<const TsPlatformSoundRecorderModuleTable *(*)()>(t_entry)();
    // Another version may lay the table out differently, so it counts as no module.
    return t_table != nullptr && t_table->version == kTsPlatformSoundRecorderModuleVersion ? t_table : nullptr;
}
} // namespace

bool TsPlatformSoundRecorderCreate(TsPlatformSoundRecorderRef &r_recorder)
{
    // Cleared first, so every failing return leaves the caller with null.
    r_recorder = nullptr;
    const TsPlatformSoundRecorderModuleTable *t_module = RecorderModule();
    if (t_module == nullptr)
        return false;
    TsPlatformSoundRecorder *t_recorder = new (std::nothrow) TsPlatformSoundRecorder;
    if (t_recorder == nullptr)
        return false;
    t_recorder->module = t_module;
    t_recorder->recorder = t_module->create();
    if (t_recorder->recorder == nullptr)
    {
        // Deleted directly, because Release would pass the null module recorder to stop and
        // destroy.
        delete t_recorder;
        return false;
    }
    r_recorder = t_recorder;
    return true;
}

void TsPlatformSoundRecorderRetain(TsPlatformSoundRecorderRef p_recorder)
{
    if (p_recorder != nullptr)
        p_recorder->references++;
}

void TsPlatformSoundRecorderRelease(TsPlatformSoundRecorderRef p_recorder)
{
    if (p_recorder == nullptr || --p_recorder->references != 0)
        return;
    // The module recorder is reached through the wrapper, so the wrapper goes last.
    p_recorder->module->stop(p_recorder->recorder);
    p_recorder->module->destroy(p_recorder->recorder);
    delete p_recorder;
}

bool TsPlatformSoundRecorderIsRecording(TsPlatformSoundRecorderRef p_recorder)
{
    // Asked of the module each time, since a recording can end by itself when its input or file
    // fails.
    return p_recorder != nullptr && p_recorder->module->is_recording(p_recorder->recorder);
}

double TsPlatformSoundRecorderGetLoudness(TsPlatformSoundRecorderRef p_recorder)
{
    double t_level = 0;
    if (p_recorder == nullptr || !p_recorder->module->get_level(p_recorder->recorder, t_level))
        return 0;
    // The mean power in dB as a share of full scale, whole percent.
    double t_loudness = std::trunc(std::pow(10.0, t_level * 0.05) * 100);
    // At -6 dB, 10^-0.3 is about 0.501, which gives 50; at +6 dB the result 199 is cut to 100. NaN
    // fails both comparisons and needs its own test.
    return t_loudness > 100 ? 100 : (t_loudness < 0 || std::isnan(t_loudness) ? 0 : t_loudness);
}

// p_recorder must not be null. On success r_message is null; on failure it can still be null if
// the string cannot be made.
bool TsPlatformSoundRecorderStart(TsPlatformSoundRecorderRef p_recorder, TsStringRef p_path, TsStringRef &r_message)
{
    r_message = nullptr;
    TsSystemAutoUTF8 t_path;
    // Stays the reason when the path cannot be converted, or when the module fails without writing
    // its own.
    char t_message[512] = "error starting recording";
    bool t_started = false;
    // The module's start is not reached on this branch, so a running recording is stopped here to
    // keep Start's promise.
    if (!t_path.Set(p_path))
        TsPlatformSoundRecorderStop(p_recorder);
    else
    {
        // Read at each start; an empty setting counts as unset and selects the system's input.
        const char *t_source = getenv("TS_AUDIO_SOURCE");
        t_started = p_recorder->module->start(p_recorder->recorder, t_path.Get(),
                                              t_source != nullptr && *t_source != '\0' ? t_source : nullptr,
                                              &p_recorder->configuration, t_message, sizeof(t_message));
    }
    if (!t_started && !TsSystemStringCreateWithUTF8(t_message, r_message))
        r_message = nullptr;
    return t_started;
}

void TsPlatformSoundRecorderStop(TsPlatformSoundRecorderRef p_recorder)
{
    if (p_recorder != nullptr)
        p_recorder->module->stop(p_recorder->recorder);
}

void TsPlatformSoundRecorderPause(TsPlatformSoundRecorderRef p_recorder)
{
    if (p_recorder != nullptr)
        p_recorder->module->pause(p_recorder->recorder);
}

void TsPlatformSoundRecorderResume(TsPlatformSoundRecorderRef p_recorder)
{
    if (p_recorder != nullptr)
        p_recorder->module->resume(p_recorder->recorder);
}

bool TsPlatformSoundRecorderListCompressors(TsPlatformSoundRecorderRef p_recorder,
                                            bool (*p_callback)(void *p_context, uint32_t p_code, const char *p_name),
                                            void *p_context)
{
    // False can mean a null recorder as well as a listing cut short.
    return p_recorder != nullptr && p_recorder->module->list_compressors(p_callback, p_context);
}

void TsPlatformSoundRecorderGetConfiguration(TsPlatformSoundRecorderRef p_recorder,
                                             TsPlatformSoundRecorderConfiguration &r_configuration)
{
    r_configuration = p_recorder->configuration;
}

void TsPlatformSoundRecorderSetConfiguration(TsPlatformSoundRecorderRef p_recorder,
                                             const TsPlatformSoundRecorderConfiguration &p_configuration)
{
    // Stored without range checks.
    p_recorder->configuration = p_configuration;
}

void TsPlatformSoundRecorderSetProperty(TsPlatformSoundRecorderRef p_recorder, uint32_t p_property, uint32_t p_type,
                                        const void *p_value)
{
    TsPlatformSoundRecorderConfiguration &t_configuration = p_recorder->configuration;
    // The one double among the properties, so it is handled before the test that demands type 8.
    // The file format has no property and changes only through SetConfiguration.
    if (p_property == kTsPlatformSoundRecorderPropertySampleRate)
    {
        if (p_type == 6)
            t_configuration.sample_rate = *static_cast<const double *>(p_value);
        return;
    }
    if (p_type != 8)
        return;
    uint32_t t_value = *static_cast<const uint32_t *>(p_value);
    switch (p_property)
    {
    case kTsPlatformSoundRecorderPropertyInput: t_configuration.input = t_value; break;
    case kTsPlatformSoundRecorderPropertySampleBitCount: t_configuration.sample_bit_count = t_value; break;
    case kTsPlatformSoundRecorderPropertyChannelCount: t_configuration.channel_count = t_value; break;
    case kTsPlatformSoundRecorderPropertyCompressionType: t_configuration.compression_type = t_value; break;
    default: break;
    }
}

// An unknown id or mismatched type leaves r_value unwritten, so the caller should set it
// beforehand.
void TsPlatformSoundRecorderGetProperty(TsPlatformSoundRecorderRef p_recorder, uint32_t p_property, uint32_t p_type,
                                        void *r_value)
{
    const TsPlatformSoundRecorderConfiguration &t_configuration = p_recorder->configuration;
    if (p_property == kTsPlatformSoundRecorderPropertySampleRate)
    {
        if (p_type == 6)
            *static_cast<double *>(r_value) = t_configuration.sample_rate;
        return;
    }
    if (p_type != 8)
        return;
    uint32_t *t_value = static_cast<uint32_t *>(r_value);
    switch (p_property)
    {
    case kTsPlatformSoundRecorderPropertyInput: *t_value = t_configuration.input; break;
    case kTsPlatformSoundRecorderPropertySampleBitCount: *t_value = t_configuration.sample_bit_count; break;
    case kTsPlatformSoundRecorderPropertyChannelCount: *t_value = t_configuration.channel_count; break;
    case kTsPlatformSoundRecorderPropertyCompressionType: *t_value = t_configuration.compression_type; break;
    default: break;
    }
}

bool TsPlatformSoundRecorderBeginConfigurationDialog(TsPlatformSoundRecorderRef)
{
    // No system dialog chooses recording settings here.
    return false;
}

uint32_t TsPlatformSoundRecorderEndConfigurationDialog(TsPlatformSoundRecorderRef)
{
    // The same answer whether or not Begin was called.
    return kTsPlatformSoundRecorderDialogFailed;
}
