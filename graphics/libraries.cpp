// Loading the drawing and font libraries on first use: dlopen of each by
// the name the build found it under, dlsym of every function its table
// lists. Start-up of a project that never draws or shows text no longer
// maps, relocates and initialises the twenty-odd objects these libraries
// bring with them.

#include "graphics/graphics-libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

TsGCairoFunctions g_ts_g_cairo;
TsGPixmanFunctions g_ts_g_pixman;
TsGHarfBuzzFunctions g_ts_g_harfbuzz;
TsGFontconfigFunctions g_ts_g_fontconfig;
TsGFreeTypeFunctions g_ts_g_freetype;
std::atomic<bool> g_ts_g_library_loaded[kTsGLibraryCount];

namespace
{
// The names the libraries are loaded by: their shared-object names, read
// from the libraries the build compiled against (graphics/CMakeLists.txt).
const char *const kLibraryNames[kTsGLibraryCount] = {
    TS_G_SONAME_CAIRO, TS_G_SONAME_PIXMAN, TS_G_SONAME_HARFBUZZ, TS_G_SONAME_FONTCONFIG, TS_G_SONAME_FREETYPE,
};

// Taken by the first caller of a table; constant-initialised, so it is
// usable from any static constructor.
std::mutex s_load_lock;

// Reports [p_reason] (the loader's own words, which name the library and
// the function) and ends the process.
[[noreturn]] void Fail(const char *p_library, const char *p_reason)
{
    // What the scripts printed so far still reaches its stream.
    fflush(nullptr);
    fprintf(stderr, "error while loading graphics libraries: %s\n", p_reason != nullptr ? p_reason : p_library);
    fflush(stderr);
    // The status a program gets from the loader when a library it is linked
    // with is missing. Not exit(): this can be reached with any lock held,
    // and the process cannot go on without the library.
    _Exit(127);
}

template <typename T> void Fill(T &r_pointer, void *p_handle, const char *p_library, const char *p_name)
{
    dlerror();
    void *t_address = dlsym(p_handle, p_name);
    if (t_address == nullptr)
        Fail(p_library, dlerror());
    r_pointer = reinterpret_cast<T>(t_address);
}
} // namespace

void TsGLibraryLoad(TsGLibrary p_library)
{
    std::lock_guard<std::mutex> t_lock(s_load_lock);
    if (g_ts_g_library_loaded[p_library].load(std::memory_order_relaxed))
        return;
    const char *t_name = kLibraryNames[p_library];
    // Lazy binding, as for a library the program is linked with. The handle
    // stays open for the life of the process: fonts, surfaces and regions
    // made through it may live until exit.
    void *t_handle = dlopen(t_name, RTLD_LAZY | RTLD_LOCAL);
    if (t_handle == nullptr)
        Fail(t_name, dlerror());
    switch (p_library)
    {
    case kTsGLibraryCairo:
#define X(name) Fill(g_ts_g_cairo.name, t_handle, t_name, #name);
        TS_G_CAIRO_FUNCTIONS(X)
#undef X
        break;
    case kTsGLibraryPixman:
#define X(name) Fill(g_ts_g_pixman.name, t_handle, t_name, #name);
        TS_G_PIXMAN_FUNCTIONS(X)
#undef X
        break;
    case kTsGLibraryHarfBuzz:
#define X(name) Fill(g_ts_g_harfbuzz.name, t_handle, t_name, #name);
        TS_G_HARFBUZZ_FUNCTIONS(X)
#undef X
        break;
    case kTsGLibraryFontconfig:
#define X(name) Fill(g_ts_g_fontconfig.name, t_handle, t_name, #name);
        TS_G_FONTCONFIG_FUNCTIONS(X)
#undef X
        break;
    case kTsGLibraryFreeType:
#define X(name) Fill(g_ts_g_freetype.name, t_handle, t_name, #name);
        TS_G_FREETYPE_FUNCTIONS(X)
#undef X
        break;
    case kTsGLibraryCount:
        break;
    }
    g_ts_g_library_loaded[p_library].store(true, std::memory_order_release);
}

namespace
{
// Whether the loaded object [p_info] has the shared-object name [p_name].
// Its dynamic section's string table address is an offset from the load
// address until the loader has relocated it in place.
int ObjectHasName(struct dl_phdr_info *p_info, size_t, void *p_name)
{
    const ElfW(Dyn) *t_dynamic = nullptr;
    for (ElfW(Half) i = 0; i < p_info->dlpi_phnum && t_dynamic == nullptr; i++)
        if (p_info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            t_dynamic = reinterpret_cast<const ElfW(Dyn) *>(p_info->dlpi_addr + p_info->dlpi_phdr[i].p_vaddr);
    if (t_dynamic == nullptr)
        return 0;
    uintptr_t t_strings = 0, t_name = 0;
    bool t_named = false;
    for (; t_dynamic->d_tag != DT_NULL; t_dynamic++)
        if (t_dynamic->d_tag == DT_STRTAB)
            t_strings = uintptr_t(t_dynamic->d_un.d_ptr);
        else if (t_dynamic->d_tag == DT_SONAME)
        {
            t_name = uintptr_t(t_dynamic->d_un.d_val);
            t_named = true;
        }
    if (!t_named || t_strings == 0)
        return 0;
    if (t_strings < p_info->dlpi_addr)
        t_strings += p_info->dlpi_addr;
    return strcmp(reinterpret_cast<const char *>(t_strings + t_name), static_cast<const char *>(p_name)) == 0 ? 1 : 0;
}
} // namespace

// The loaded objects are looked through by their shared-object names: asking
// the loader (dlopen with RTLD_NOLOAD) searches the library path and opens
// the file when the library is not there, which a run that never loaded it
// paid for at every exit.
bool TsGLibraryIsResident(TsGLibrary p_library)
{
    if (TsGLibraryIsLoaded(p_library))
        return true;
    return dl_iterate_phdr(ObjectHasName, const_cast<char *>(kLibraryNames[p_library])) != 0;
}
