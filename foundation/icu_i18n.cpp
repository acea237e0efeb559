// Loading ICU's collation and date-format library on first use: dlopen by
// the shared-object name the build found it under, dlsym of every function
// the table lists. Start-up no longer maps and relocates it (about a
// millisecond of every start) when nothing sorts internationally or formats
// dates for a named locale.

#include "foundation/foundation-icu.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

TsICUI18nFunctions g_ts_icu_i18n;
std::atomic<bool> g_ts_icu_i18n_loaded{false};

namespace
{
// Constant-initialised, so usable from any static constructor.
std::mutex s_load_lock;

// Reports [p_reason] (the loader's own words, which name the library and
// the function) and ends the process.
[[noreturn]] void Fail(const char *p_reason)
{
    // What the scripts printed so far still reaches its stream.
    fflush(nullptr);
    fprintf(stderr, "error while loading libraries: %s\n", p_reason != nullptr ? p_reason : TS_ICU_I18N_SONAME);
    fflush(stderr);
    // The status a program gets from the loader when a library it is linked
    // with is missing. Not exit(): this can be reached with any lock held,
    // and the process cannot go on without the library.
    _Exit(127);
}

template <typename T> void Fill(T &r_pointer, void *p_handle, const char *p_name)
{
    dlerror();
    void *t_address = dlsym(p_handle, p_name);
    if (t_address == nullptr)
        Fail(dlerror());
    r_pointer = reinterpret_cast<T>(t_address);
}

// The versioned name a function's name expands to, as text.
#define TS_ICU_NAME_TEXT(name) TS_ICU_NAME_TEXT_OF(name)
#define TS_ICU_NAME_TEXT_OF(name) #name
} // namespace

void TsICUI18nLoad()
{
    std::lock_guard<std::mutex> t_lock(s_load_lock);
    if (g_ts_icu_i18n_loaded.load(std::memory_order_relaxed))
        return;
    // Lazy binding, as for a library the program is linked with. The handle
    // stays open for the life of the process: collators and formats made
    // through it may be kept until exit.
    void *t_handle = dlopen(TS_ICU_I18N_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (t_handle == nullptr)
        Fail(dlerror());
#define X(name) Fill(g_ts_icu_i18n.name, t_handle, TS_ICU_NAME_TEXT(name));
    TS_ICU_I18N_FUNCTIONS(X)
#undef X
    g_ts_icu_i18n_loaded.store(true, std::memory_order_release);
}
