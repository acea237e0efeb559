// The GTK backend of the platform seam: GTK 3 windows with a drawing area,
// GDK input and input methods, screens from GDK's monitors, themed cursors,
// the CLIPBOARD selection, and a wait that polls GLib's main context
// together with the engine's own descriptors.

#ifndef TS_PLATFORM_GTK_H
#define TS_PLATFORM_GTK_H

#include "platform/platform.h"

// The backend, for TsPlatformSetBackend; its start-up fails when no display
// can be opened.
const TsPlatformBackend *TsPlatformGtkGetBackend();

// The same, under an unmangled name, as the backend module exports it
// (module.cpp); the engine finds it with dlsym.
extern "C" const TsPlatformBackend *TsPlatformGtkModuleGetBackend();

#endif
