// The entry the engine looks up when it loads this backend as a module of
// its own (engine/main.cpp): a run that never opens a window then maps none
// of GTK's libraries.

#include "platform/gtk/gtk.h"

extern "C" __attribute__((visibility("default"))) const TsPlatformBackend *TsPlatformGtkModuleGetBackend()
{
    return TsPlatformGtkGetBackend();
}
