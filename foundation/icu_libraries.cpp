// Loading ICU's libraries on first use: dlopen by the shared-object name the
// build found each under, dlsym of every function its table lists. A start
// that needs no ICU no longer maps and relocates libicuuc, its data and the
// C++ library it is built on, nor libicui18n.

#include "foundation/foundation-icu.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

TsICUFunctions g_ts_icu;
std::atomic<bool> g_ts_icu_loaded{false};
TsICUI18nFunctions g_ts_icu_i18n;
std::atomic<bool> g_ts_icu_i18n_loaded{false};

namespace
{
// Constant-initialised, so usable from any static constructor. One lock for
// both libraries: libicui18n is built on libicuuc.
std::mutex s_load_lock;

// Reports [p_reason] (the loader's own words, which name the library and
// the function) and ends the process.
[[noreturn]] void Fail(const char *p_reason, const char *p_library)
{
    // What the scripts printed so far still reaches its stream.
    fflush(nullptr);
    fprintf(stderr, "error while loading libraries: %s\n", p_reason != nullptr ? p_reason : p_library);
    fflush(stderr);
    // The status a program gets from the loader when a library it is linked
    // with is missing. Not exit(): this can be reached with any lock held,
    // and the process cannot go on without the library.
    _Exit(127);
}

void *Open(const char *p_library)
{
    // Lazy binding, as for a library the program is linked with. The handle
    // stays open for the life of the process: what is made through it may be
    // kept until exit.
    void *t_handle = dlopen(p_library, RTLD_LAZY | RTLD_LOCAL);
    if (t_handle == nullptr)
        Fail(dlerror(), p_library);
    return t_handle;
}

template <typename T> void Fill(T &r_pointer, void *p_handle, const char *p_name, const char *p_library)
{
    dlerror();
    void *t_address = dlsym(p_handle, p_name);
    if (t_address == nullptr)
        Fail(dlerror(), p_library);
    r_pointer = reinterpret_cast<T>(t_address);
}

// The versioned name a function's name expands to, as text.
#define TS_ICU_NAME_TEXT(name) TS_ICU_NAME_TEXT_OF(name)
#define TS_ICU_NAME_TEXT_OF(name) #name

// The C++ name of a member of ICU's versioned namespace: [p_tail] is the
// class and member part ("6LocaleD1Ev").
void MemberName(char (&r_name)[128], const char *p_tail)
{
    const char *t_space = TS_ICU_NAME_TEXT(U_ICU_NAMESPACE);
    snprintf(r_name, sizeof(r_name), "_ZN%zu%s%s", strlen(t_space), t_space, p_tail);
}
} // namespace

void TsICULoad()
{
    std::lock_guard<std::mutex> t_lock(s_load_lock);
    if (g_ts_icu_loaded.load(std::memory_order_relaxed))
        return;
    void *t_handle = Open(TS_ICU_UC_SONAME);
#define X(name) Fill(g_ts_icu.name, t_handle, TS_ICU_NAME_TEXT(name), TS_ICU_UC_SONAME);
    TS_ICU_UC_FUNCTIONS(X)
#undef X
    // Locale(const char *language, const char *country, const char *variant,
    // const char *keywords) and ~Locale(): the complete-object forms.
    char t_name[128];
    MemberName(t_name, "6LocaleC1EPKcS2_S2_S2_");
    Fill(g_ts_icu.locale_construct, t_handle, t_name, TS_ICU_UC_SONAME);
    MemberName(t_name, "6LocaleD1Ev");
    Fill(g_ts_icu.locale_destruct, t_handle, t_name, TS_ICU_UC_SONAME);
    // ICU's own start-up; an error here only means data loads lazily.
    UErrorCode t_status = U_ZERO_ERROR;
    g_ts_icu.u_init(&t_status);
    g_ts_icu_loaded.store(true, std::memory_order_release);
}

void TsICUI18nLoad()
{
    // libicuuc first, and started, as when both were loaded with the program.
    TsICU();
    std::lock_guard<std::mutex> t_lock(s_load_lock);
    if (g_ts_icu_i18n_loaded.load(std::memory_order_relaxed))
        return;
    void *t_handle = Open(TS_ICU_I18N_SONAME);
#define X(name) Fill(g_ts_icu_i18n.name, t_handle, TS_ICU_NAME_TEXT(name), TS_ICU_I18N_SONAME);
    TS_ICU_I18N_FUNCTIONS(X)
#undef X
    g_ts_icu_i18n_loaded.store(true, std::memory_order_release);
}
