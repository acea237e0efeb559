// Platform sound over the media module loaded at run time, and the system
// output volume. Main thread only.

#include "system/platform_sound.h"
#include "system/system-private.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
// The module's table once it has loaded and started; the attempt is made
// once a run.
const TsPlatformSoundModuleTable *s_module = nullptr;
void *s_module_handle = nullptr;
bool s_module_tried = false;

// The file [p_name] beside the engine's own file, into [r_path].
bool BesideEngine(const char *p_name, char (&r_path)[PATH_MAX])
{
    ssize_t t_length = readlink("/proc/self/exe", r_path, sizeof(r_path) - 1);
    if (t_length <= 0)
        return false;
    char *t_slash = static_cast<char *>(memrchr(r_path, '/', size_t(t_length)));
    if (t_slash == nullptr || size_t(t_slash + 1 - r_path) + strlen(p_name) + 1 > sizeof(r_path))
        return false;
    strcpy(t_slash + 1, p_name);
    return true;
}

const TsPlatformSoundModuleTable *Module()
{
    if (s_module_tried)
        return s_module;
    s_module_tried = true;
    char t_path[PATH_MAX];
    if (!BesideEngine("engine-gst.so", t_path))
        return nullptr;
    // The module and the media library stay loaded for the life of the
    // process: the library's threads may outlive any one sound.
    void *t_handle = dlopen(t_path, RTLD_NOW | RTLD_LOCAL);
    void *t_entry = t_handle != nullptr ? dlsym(t_handle, "TsPlatformSoundModuleGetTable") : nullptr;
    if (t_entry == nullptr)
        return nullptr;
    const TsPlatformSoundModuleTable *t_table =
        reinterpret_cast<const TsPlatformSoundModuleTable *(*)()>(t_entry)();
    if (t_table == nullptr || t_table->version != kTsPlatformSoundModuleVersion || !t_table->initialize())
        return nullptr;
    s_module = t_table;
    s_module_handle = t_handle;
    return s_module;
}
} // namespace

void *TsPlatformSoundModuleLookup(const char *p_symbol)
{
    return Module() != nullptr ? dlsym(s_module_handle, p_symbol) : nullptr;
}

bool TsPlatformSoundIsSupported()
{
    return Module() != nullptr;
}

TsPlatformSoundRef TsPlatformSoundCreateWithData(const void *p_bytes, size_t p_length)
{
    const TsPlatformSoundModuleTable *t_module = Module();
    if (t_module == nullptr || p_bytes == nullptr)
        return nullptr;
    const char *t_sink = getenv("TS_AUDIO_SINK");
    return t_module->create(p_bytes, p_length, t_sink != nullptr && *t_sink != '\0' ? t_sink : nullptr);
}

void TsPlatformSoundRetain(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->retain(p_sound);
}

void TsPlatformSoundRelease(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->release(p_sound);
}

bool TsPlatformSoundIsPlaying(TsPlatformSoundRef p_sound)
{
    return p_sound != nullptr && s_module->is_playing(p_sound);
}

void TsPlatformSoundPlay(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->play(p_sound);
}

void TsPlatformSoundPause(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->pause(p_sound);
}

void TsPlatformSoundResume(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->resume(p_sound);
}

void TsPlatformSoundStop(TsPlatformSoundRef p_sound)
{
    if (p_sound != nullptr)
        s_module->stop(p_sound);
}

void TsPlatformSoundSetProperty(TsPlatformSoundRef p_sound, uint32_t p_property, uint32_t p_type, const void *p_value)
{
    if (p_sound == nullptr || p_value == nullptr)
        return;
    if (p_property == kTsPlatformSoundPropertyVolume && p_type == 6)
        s_module->set_volume(p_sound, *static_cast<const double *>(p_value));
    else if (p_property == kTsPlatformSoundPropertyLooping && p_type == 1)
        s_module->set_looping(p_sound, *static_cast<const bool *>(p_value));
}

void TsPlatformSoundGetProperty(TsPlatformSoundRef, uint32_t, uint32_t, void *) {}

// [SECTION] System volume
// The sound server's default output, through libpulse loaded when a server
// is there to answer. A server is looked for where clients find it: the
// PULSE_SERVER setting, else the native socket in the user's run-time
// folder; with neither there is no server, and the volume reads as full.

namespace
{
struct PulseApi
{
    void *(*mainloop_new)();
    void (*mainloop_free)(void *);
    int (*mainloop_iterate)(void *, int, int *);
    void *(*mainloop_get_api)(void *);
    void *(*context_new)(void *, const char *);
    int (*context_connect)(void *, const char *, int, const void *);
    void (*context_disconnect)(void *);
    void (*context_unref)(void *);
    int (*context_get_state)(void *);
    void *(*context_get_sink_info_by_name)(void *, const char *, void (*)(void *, const void *, int, void *), void *);
    void *(*context_set_sink_volume_by_name)(void *, const char *, const void *, void (*)(void *, int, void *), void *);
    void *(*context_set_sink_mute_by_name)(void *, const char *, int, void (*)(void *, int, void *), void *);
    int (*operation_get_state)(void *);
    void (*operation_unref)(void *);
    void *(*cvolume_set)(void *, unsigned, uint32_t);
    uint32_t (*cvolume_avg)(const void *);
};

// libpulse's fixed layouts (pulse/volume.h, pulse/introspect.h): a
// channel volume is a channel count byte and up to 32 32-bit volumes; the
// sink record begins with its name, index, description, sample format
// (format, rate, channels), channel map (channels and 32 positions), owner
// module and volume, then the mute flag.
constexpr uint32_t kPulseVolumeNorm = 0x10000;
struct PulseCVolume
{
    uint8_t channels;
    uint32_t values[32];
};
struct PulseSinkInfoHead
{
    const char *name;
    uint32_t index;
    const char *description;
    struct
    {
        int format;
        uint32_t rate;
        uint8_t channels;
    } sample_spec;
    struct
    {
        uint8_t channels;
        int map[32];
    } channel_map;
    uint32_t owner_module;
    PulseCVolume volume;
    int mute;
};

bool s_pulse_tried = false;
bool s_pulse_ok = false;
PulseApi s_pulse;

bool ServerPresent()
{
    const char *t_server = getenv("PULSE_SERVER");
    if (t_server != nullptr && *t_server != '\0')
        return true;
    const char *t_runtime = getenv("XDG_RUNTIME_DIR");
    if (t_runtime == nullptr || *t_runtime == '\0')
        return false;
    char t_socket[PATH_MAX];
    if (snprintf(t_socket, sizeof(t_socket), "%s/pulse/native", t_runtime) >= int(sizeof(t_socket)))
        return false;
    return access(t_socket, F_OK) == 0;
}

bool LoadPulse()
{
    if (s_pulse_tried)
        return s_pulse_ok;
    s_pulse_tried = true;
    void *t_library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (t_library == nullptr)
        return false;
    struct
    {
        const char *name;
        void **slot;
    } t_symbols[] = {
        {"pa_mainloop_new", reinterpret_cast<void **>(&s_pulse.mainloop_new)},
        {"pa_mainloop_free", reinterpret_cast<void **>(&s_pulse.mainloop_free)},
        {"pa_mainloop_iterate", reinterpret_cast<void **>(&s_pulse.mainloop_iterate)},
        {"pa_mainloop_get_api", reinterpret_cast<void **>(&s_pulse.mainloop_get_api)},
        {"pa_context_new", reinterpret_cast<void **>(&s_pulse.context_new)},
        {"pa_context_connect", reinterpret_cast<void **>(&s_pulse.context_connect)},
        {"pa_context_disconnect", reinterpret_cast<void **>(&s_pulse.context_disconnect)},
        {"pa_context_unref", reinterpret_cast<void **>(&s_pulse.context_unref)},
        {"pa_context_get_state", reinterpret_cast<void **>(&s_pulse.context_get_state)},
        {"pa_context_get_sink_info_by_name", reinterpret_cast<void **>(&s_pulse.context_get_sink_info_by_name)},
        {"pa_context_set_sink_volume_by_name", reinterpret_cast<void **>(&s_pulse.context_set_sink_volume_by_name)},
        {"pa_context_set_sink_mute_by_name", reinterpret_cast<void **>(&s_pulse.context_set_sink_mute_by_name)},
        {"pa_operation_get_state", reinterpret_cast<void **>(&s_pulse.operation_get_state)},
        {"pa_operation_unref", reinterpret_cast<void **>(&s_pulse.operation_unref)},
        {"pa_cvolume_set", reinterpret_cast<void **>(&s_pulse.cvolume_set)},
        {"pa_cvolume_avg", reinterpret_cast<void **>(&s_pulse.cvolume_avg)},
    };
    for (auto &t_symbol : t_symbols)
        if ((*t_symbol.slot = dlsym(t_library, t_symbol.name)) == nullptr)
            return false;
    s_pulse_ok = true;
    return true;
}

// A connection to the server, made and closed for each question: the
// volume is asked rarely. Each wait is bounded, so a server that does not
// answer costs at most about a second.
class PulseConnection
{
public:
    PulseConnection()
    {
        if (!ServerPresent() || !LoadPulse())
            return;
        m_loop = s_pulse.mainloop_new();
        if (m_loop == nullptr)
            return;
        m_context = s_pulse.context_new(s_pulse.mainloop_get_api(m_loop), "engine");
        // 0x0001: PA_CONTEXT_NOAUTOSPAWN, never start a server.
        if (m_context == nullptr || s_pulse.context_connect(m_context, nullptr, 0x0001, nullptr) < 0)
            return;
        for (int i = 0; i < kMaxTurns; i++)
        {
            int t_state = s_pulse.context_get_state(m_context);
            if (t_state == 4) // PA_CONTEXT_READY
            {
                m_ready = true;
                return;
            }
            if (t_state == 5 || t_state == 6) // failed, terminated
                return;
            Turn();
        }
    }
    ~PulseConnection()
    {
        if (m_context != nullptr)
        {
            s_pulse.context_disconnect(m_context);
            s_pulse.context_unref(m_context);
        }
        if (m_loop != nullptr)
            s_pulse.mainloop_free(m_loop);
    }
    bool ready() const { return m_ready; }
    void *context() const { return m_context; }
    // Runs the loop until [p_operation] is done (or the bound), then lets go
    // of it.
    bool Finish(void *p_operation)
    {
        if (p_operation == nullptr)
            return false;
        bool t_done = false;
        for (int i = 0; i < kMaxTurns && !t_done; i++)
        {
            if (s_pulse.operation_get_state(p_operation) != 0) // PA_OPERATION_RUNNING
                t_done = true;
            else
                Turn();
        }
        s_pulse.operation_unref(p_operation);
        return t_done;
    }

private:
    static constexpr int kMaxTurns = 100;
    void Turn()
    {
        // Without blocking, then a 10 ms pause, so that no wait is unbounded.
        int t_return = 0;
        if (s_pulse.mainloop_iterate(m_loop, 0, &t_return) <= 0)
            usleep(10000);
    }
    void *m_loop = nullptr;
    void *m_context = nullptr;
    bool m_ready = false;
};

struct SinkAnswer
{
    bool found = false;
    double volume = 1.0;
};

void OnSinkInfo(void *, const void *p_info, int p_eol, void *p_answer)
{
    if (p_eol != 0 || p_info == nullptr)
        return;
    SinkAnswer *t_answer = static_cast<SinkAnswer *>(p_answer);
    const PulseSinkInfoHead *t_info = static_cast<const PulseSinkInfoHead *>(p_info);
    t_answer->found = true;
    double t_volume = double(s_pulse.cvolume_avg(&t_info->volume)) / kPulseVolumeNorm;
    t_answer->volume = t_info->mute != 0 ? 0.0 : (t_volume < 0 ? 0.0 : (t_volume > 1 ? 1.0 : t_volume));
}
} // namespace

double TsPlatformGetGlobalVolume()
{
    PulseConnection t_connection;
    if (!t_connection.ready())
        return 1.0;
    SinkAnswer t_answer;
    if (!t_connection.Finish(s_pulse.context_get_sink_info_by_name(t_connection.context(), "@DEFAULT_SINK@",
                                                                   OnSinkInfo, &t_answer)) ||
        !t_answer.found)
        return 1.0;
    return t_answer.volume;
}

void TsPlatformSetGlobalVolume(double p_volume)
{
    double t_volume = p_volume < 0 || std::isnan(p_volume) ? 0.0 : (p_volume > 1 ? 1.0 : p_volume);
    PulseConnection t_connection;
    if (!t_connection.ready())
        return;
    PulseCVolume t_channels = {};
    // Two channels; the server maps the volume onto the sink's own.
    s_pulse.cvolume_set(&t_channels, 2, uint32_t(std::lround(t_volume * kPulseVolumeNorm)));
    // The volume is set as far as the sound server takes it; the setter reports nothing.
    (void)t_connection.Finish(s_pulse.context_set_sink_volume_by_name(t_connection.context(), "@DEFAULT_SINK@",
                                                                      &t_channels, nullptr, nullptr));
    (void)t_connection.Finish(s_pulse.context_set_sink_mute_by_name(t_connection.context(), "@DEFAULT_SINK@",
                                                                    t_volume < 0.001 ? 1 : 0, nullptr, nullptr));
}

uint32_t TsS_getplayloudness()
{
    return uint32_t(std::lround(TsPlatformGetGlobalVolume() * 100));
}

void TsS_setplayloudness(uint32_t p_loudness)
{
    TsPlatformSetGlobalVolume((p_loudness > 100 ? 100 : p_loudness) / 100.0);
}
