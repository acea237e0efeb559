// Process entry of the engine: starts the foundation and graphics
// libraries, runs start-up (X_init, which reads the command line, finds the
// project and opens its main stack), turns the main loop until it quits and
// shuts down (X_close), whose answer is the exit status. A start-up failure
// prints "Startup error - %s" with the result and exits with -1. With the
// one argument "-elevated-slave" the process is the privileged helper instead.
// Without "-ui" the engine shows its stacks in windows of the GTK backend
// when a display can be opened, and runs without a user interface when not.

#include "foundation/foundation.h"
#include "exec/exec_regex.h"
#include "exec/exec_text.h"
#include "commands/engine_hooks.h"
#include "graphics/graphics.h"
#include "interface/exec_interface.h"
#include "platform/platform.h"
#include "platform/screen_dc.h"
#include "script/variable.h"
#include "startup/font_list.h"
#include "startup/lifecycle.h"
#include "system/system.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// The program's name as it was started, for messages about the display.
static const char *s_program = "engine";

// The GTK backend, from the module "engine-gtk.so" beside the engine's own
// file: a run that opens no display maps none of GTK's libraries. Null,
// after one line on the standard error stream, when it cannot be loaded.
static const TsPlatformBackend *EngineLoadGtkBackend()
{
    char t_path[PATH_MAX];
    ssize_t t_length = readlink("/proc/self/exe", t_path, sizeof(t_path) - 1);
    const char *t_module = "engine-gtk.so";
    char *t_slash = t_length > 0 ? static_cast<char *>(memrchr(t_path, '/', size_t(t_length))) : nullptr;
    if (t_slash == nullptr || size_t(t_slash + 1 - t_path) + strlen(t_module) + 1 > sizeof(t_path))
    {
        fprintf(stderr, "%s: cannot find the window system module; running without a user interface\n", s_program);
        return nullptr;
    }
    strcpy(t_slash + 1, t_module);
    void *t_handle = dlopen(t_path, RTLD_NOW | RTLD_LOCAL);
    void *t_entry = t_handle != nullptr ? dlsym(t_handle, "TsPlatformGtkModuleGetBackend") : nullptr;
    if (t_entry == nullptr)
    {
        fprintf(stderr, "%s: cannot load the window system module (%s); running without a user interface\n",
                s_program, dlerror());
        if (t_handle != nullptr)
            dlclose(t_handle);
        return nullptr;
    }
    // The module stays loaded for the life of the process.
    return reinterpret_cast<const TsPlatformBackend *(*)()>(t_entry)();
}

// What the GTK module calls that the engine itself never does: kept in the
// program so that the module finds it (exports.list makes it visible).
[[maybe_unused]] __attribute__((used)) static void *const s_module_calls[] = {
    reinterpret_cast<void *>(&TsGRasterPaintToNativeContext),
};

// The desktop screen over the GTK backend; null, after one line on the
// standard error stream, when no display can be opened.
static TsUIDC *EngineCreateScreen()
{
    const char *t_x11 = getenv("DISPLAY");
    const char *t_wayland = getenv("WAYLAND_DISPLAY");
    bool t_named = (t_x11 != nullptr && *t_x11 != '\0') || (t_wayland != nullptr && *t_wayland != '\0');
    if (!t_named)
    {
        fprintf(stderr, "%s: cannot open a display; running without a user interface\n", s_program);
        return nullptr;
    }
    const TsPlatformBackend *t_backend = EngineLoadGtkBackend();
    if (t_backend == nullptr)
        return nullptr;
    if (!TsPlatformSetBackend(t_backend))
    {
        fprintf(stderr, "%s: cannot open a display; running without a user interface\n", s_program);
        return nullptr;
    }
    TsUIDC *t_screen = TsCreateScreenDC();
    if (t_screen == nullptr)
    {
        (void)TsPlatformSetBackend(nullptr);
        fprintf(stderr, "%s: cannot open a display; running without a user interface\n", s_program);
        return nullptr;
    }
    (void)TsPlatformInitializeAbortKey();
    return t_screen;
}

// The failure message with the result's text (empty when it holds no
// string), in the standard streams' encoding.
static void EnginePrintStartupError()
{
    TsValueRef t_value = Tsresult != nullptr ? Tsresult->getvalueref() : nullptr;
    TsStringRef t_text = t_value != nullptr && TsValueGetTypeCode(t_value) == kTsValueTypeCodeString
                             ? static_cast<TsStringRef>(t_value)
                             : kTsEmptyString;
    TsAutoStringRef t_line;
    if (!TsStringFormat(t_line.Out(), "Startup error - %@\n", t_text) || !TsS_standardtextwrite(stderr, t_line))
        fprintf(stderr, "Startup error - %s\n", "");
}

int main(int argc, char *argv[], char *envp[])
{
    // The privileged helper: a copy of the engine started with this one
    // argument reads a program and its arguments from its standard input and
    // becomes that program. Nothing of the engine is made in that mode.
    if (argc == 2 && strcmp(argv[1], "-elevated-slave") == 0)
    {
        TsS_mac_elevation_bootstrap_main(argc, argv);
        return -1;
    }

    if (!TsInitialize())
    {
        fprintf(stderr, "Startup error - %s\n", "cannot initialise the foundation library");
        return -1;
    }
    // The graphics library comes up before start-up so that anything drawn
    // or measured while the engine starts finds its fonts and blend modes.
    if (!TsGraphicsInitialize())
    {
        fprintf(stderr, "Startup error - %s\n", "cannot initialise the graphics library");
        return -1;
    }
    // The Text module lists and measures fonts through the graphics library.
    static const TsTextFontServices s_font_services = {TsGFontListEnumerateFamilies, TsGFontListGetFaces,
                                                       TsGMeasureTextInFamily};
    TsTextSetFontServices(&s_font_services);
    TsFontlistSetServices(&kTsFontlistGraphicsServices);
    TsEngineInstallHooks();
    if (argc > 0 && argv[0] != nullptr)
        s_program = argv[0];
    TsStartupCreateScreen = EngineCreateScreen;
    TsStartupInterfaceInitialize = TsInterfaceInitialize;
    TsStartupInterfaceFinalize = TsInterfaceFinalize;
    // The engine's own objects are not freed on failure (the process ends at
    // once); the font library's configuration is given back, as at a normal
    // end.
    if (!X_init(argc, argv, envp))
    {
        // The abort key's thread ends before the process does.
        TsPlatformFinalizeAbortKey();
        if (X_init_answered())
        {
            TsGraphicsFinalize();
            return 0;
        }
        EnginePrintStartupError();
        fflush(stdout);
        TsGraphicsFinalize();
        return -1;
    }

    while (!Tsquit)
        X_main_loop_iteration();
    int t_code = X_close();
    // The window system goes after the screen that used it.
    TsPlatformFinalizeAbortKey();
    (void)TsPlatformSetBackend(nullptr);
    // The compiled patterns go before the memory they live in.
    TsR_clearcache();
    TsGraphicsFinalize();
    TsFinalize();
    return t_code;
}
