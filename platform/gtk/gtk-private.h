// What the GTK backend's files share: the window class and the input
// helpers. Only this folder includes GTK and GDK.

#ifndef TS_PLATFORM_GTK_PRIVATE_H
#define TS_PLATFORM_GTK_PRIVATE_H

#include "platform/gtk/gtk.h"
#include "platform/platform-private.h"

#include <gtk/gtk.h>

// The platform modifier mask of GDK's modifier state: Shift, Control (the
// engine's Command key on this platform), Alt (Option), Super or Meta
// (Control) and Caps Lock.
uint32_t TsGtkMapModifiers(guint p_state);
// The time of the event being handled, kept for TsPlatformGetEventTime.
void TsGtkNoteEventTime(guint32 p_time);
// Makes a platform window for the backend.
bool TsGtkCreateWindow(TsPlatformWindow *&r_window);
// Sets [cursor] (null: the blank cursor) on every realized window of ours.
void TsGtkShowCursorOnWindows(GdkCursor *p_cursor);

#endif
