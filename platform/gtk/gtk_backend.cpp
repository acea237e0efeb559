// The GTK backend's table: start-up of GTK on the default display, the
// wait (one pass of GLib's main context whose poll also covers the engine's
// descriptors and the wake-up eventfd: no busy waiting), the pointer,
// screens from GDK's monitors, themed and image cursors, and the CLIPBOARD
// selection's state for its pasteboards (gtk_pasteboard.cpp).

#include "platform/gtk/gtk-private.h"

#include "controls/theme.h"
#include "system/system.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#include <glib-unix.h>
#include <pango/pangocairo.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace
{
int s_wake_fd = -1;
guint32 s_event_time = 0;
bool s_event_seen = false;
GdkCursor *s_standard_cursors[5] = {}; // by kind; 0 is the blank cursor

// [SECTION] Events and the wait

// A key goes to its window's focus widget. A widget that has just been
// shown and given the focus (the file chooser's location entry, as the
// key that opens it goes down) is realized only when its window is next
// laid out, and the key's release, or the next key, can come first: GTK
// then refuses the event with a critical warning and the key is lost. The
// focus widget is realized before such a key reaches it.
void RealizeKeyTarget(GdkEvent *p_event)
{
    if (p_event->type != GDK_KEY_PRESS && p_event->type != GDK_KEY_RELEASE)
        return;
    GtkWidget *t_widget = gtk_get_event_widget(p_event);
    GtkWidget *t_top = t_widget != nullptr ? gtk_widget_get_toplevel(t_widget) : nullptr;
    if (t_top == nullptr || !GTK_IS_WINDOW(t_top) || !gtk_widget_get_realized(t_top))
        return;
    GtkWidget *t_focus = gtk_window_get_focus(GTK_WINDOW(t_top));
    if (t_focus != nullptr && !gtk_widget_get_realized(t_focus) && gtk_widget_is_visible(t_focus))
        gtk_widget_realize(t_focus);
}

void HandleGdkEvent(GdkEvent *p_event, gpointer)
{
    s_event_seen = true;
    guint32 t_time = gdk_event_get_time(p_event);
    if (t_time != GDK_CURRENT_TIME)
        s_event_time = t_time;
    RealizeKeyTarget(p_event);
    gtk_main_do_event(p_event);
}

void DrainWake()
{
    uint64_t t_value;
    while (read(s_wake_fd, &t_value, sizeof(t_value)) > 0)
        ;
}

bool WaitForEvent(double p_duration, bool p_blocking)
{
    struct pollfd t_wake = {s_wake_fd, POLLIN, 0};
    bool t_engine = false;
    if (p_blocking)
    {
        // Only a wake-up (or the engine's own descriptors) ends this wait;
        // window system input stays queued.
        if (TsPlatformPollWithEngine(&t_wake, 1, p_duration, t_engine) > 0)
            DrainWake();
        return false;
    }

    GMainContext *t_context = g_main_context_default();
    if (!g_main_context_acquire(t_context))
        return false;
    gint t_priority = 0;
    bool t_ready = g_main_context_prepare(t_context, &t_priority);
    // GLib's descriptors first, then the wake-up.
    static std::vector<GPollFD> s_gfds(16);
    static std::vector<struct pollfd> s_fds;
    gint t_timeout = 0;
    gint t_count;
    while ((t_count = g_main_context_query(t_context, t_priority, &t_timeout, s_gfds.data(), gint(s_gfds.size()))) >
           gint(s_gfds.size()))
        s_gfds.resize(size_t(t_count));
    s_fds.resize(size_t(t_count) + 1);
    for (gint i = 0; i < t_count; i++)
        s_fds[size_t(i)] = {s_gfds[size_t(i)].fd, short(s_gfds[size_t(i)].events), 0};
    s_fds[size_t(t_count)] = t_wake;

    double t_delay = p_duration;
    if (t_ready)
        t_delay = 0;
    else if (t_timeout >= 0)
        t_delay = std::min(t_delay, t_timeout / 1000.0);
    int t_hits = TsPlatformPollWithEngine(s_fds.data(), size_t(t_count) + 1, t_delay, t_engine);
    for (gint i = 0; i < t_count; i++)
        s_gfds[size_t(i)].revents = gushort(s_fds[size_t(i)].revents);
    if (t_hits > 0 && s_fds[size_t(t_count)].revents != 0)
        DrainWake();

    s_event_seen = false;
    if (g_main_context_check(t_context, t_priority, s_gfds.data(), t_count))
        g_main_context_dispatch(t_context);
    g_main_context_release(t_context);
    return s_event_seen;
}

void PostWake()
{
    uint64_t t_one = 1;
    if (s_wake_fd != -1)
        (void)!write(s_wake_fd, &t_one, sizeof(t_one)); // a full pipe already wakes the loop
}

double GetTime()
{
    return double(g_get_monotonic_time()) / 1e6;
}

uint32_t GetEventTime()
{
    return s_event_time;
}

// [SECTION] Pointer, screens, events

GdkDevice *Pointer()
{
    GdkDisplay *t_display = gdk_display_get_default();
    GdkSeat *t_seat = t_display != nullptr ? gdk_display_get_default_seat(t_display) : nullptr;
    return t_seat != nullptr ? gdk_seat_get_pointer(t_seat) : nullptr;
}

void GetMousePosition(TsPoint &r_point)
{
    GdkDevice *t_pointer = Pointer();
    int t_x = 0, t_y = 0;
    if (t_pointer != nullptr)
        gdk_device_get_position(t_pointer, nullptr, &t_x, &t_y);
    r_point = TsPoint{int16_t(t_x), int16_t(t_y)};
}

void GetPointerState(uint32_t &r_buttons, uint32_t &r_modifiers)
{
    // A round trip to the server: the state now, not the last event's.
    GdkDevice *t_pointer = Pointer();
    GdkModifierType t_mask = GdkModifierType(0);
    if (t_pointer != nullptr)
        gdk_device_get_state(t_pointer, gdk_screen_get_root_window(gdk_screen_get_default()), nullptr, &t_mask);
    r_buttons = ((t_mask & GDK_BUTTON1_MASK) != 0 ? 1u : 0u) | ((t_mask & GDK_BUTTON2_MASK) != 0 ? 2u : 0u) |
                ((t_mask & GDK_BUTTON3_MASK) != 0 ? 4u : 0u);
    r_modifiers = TsGtkMapModifiers(t_mask);
}

void SetMousePosition(TsPoint p_point)
{
    GdkDevice *t_pointer = Pointer();
    if (t_pointer != nullptr)
        gdk_device_warp(t_pointer, gdk_display_get_default_screen(gdk_display_get_default()), p_point.x, p_point.y);
}

void FlushEvents(uint32_t p_mask)
{
    GdkDisplay *t_display = gdk_display_get_default();
    std::vector<GdkEvent *> t_kept;
    GdkEvent *t_event;
    while ((t_event = gdk_display_get_event(t_display)) != nullptr)
    {
        GdkEventType t_type = gdk_event_get_event_type(t_event);
        bool t_drop = ((p_mask & 1) && (t_type == GDK_BUTTON_PRESS || t_type == GDK_2BUTTON_PRESS || t_type == GDK_3BUTTON_PRESS)) ||
                      ((p_mask & 2) && t_type == GDK_BUTTON_RELEASE) || ((p_mask & 4) && t_type == GDK_KEY_PRESS) ||
                      ((p_mask & 8) && t_type == GDK_KEY_RELEASE);
        if (t_drop)
            gdk_event_free(t_event);
        else
            t_kept.push_back(t_event);
    }
    // Back in the order they came.
    for (GdkEvent *t_kept_event : t_kept)
    {
        gdk_display_put_event(t_display, t_kept_event);
        gdk_event_free(t_kept_event);
    }
}

void Beep()
{
    gdk_display_beep(gdk_display_get_default());
}

uindex_t GetScreenCount()
{
    return uindex_t(gdk_display_get_n_monitors(gdk_display_get_default()));
}

TsRectangle FromGdk(const GdkRectangle &p_rect)
{
    return TsRectangle{int16_t(p_rect.x), int16_t(p_rect.y), uint16_t(p_rect.width), uint16_t(p_rect.height)};
}

bool GetScreenRects(uindex_t p_index, TsRectangle &r_viewport, TsRectangle &r_workarea, float &r_scale)
{
    GdkDisplay *t_display = gdk_display_get_default();
    // The primary monitor is screen 0, the others follow in GDK's order.
    GdkMonitor *t_primary = gdk_display_get_primary_monitor(t_display);
    int t_count = gdk_display_get_n_monitors(t_display);
    std::vector<GdkMonitor *> t_monitors;
    if (t_primary != nullptr)
        t_monitors.push_back(t_primary);
    for (int i = 0; i < t_count; i++)
        if (gdk_display_get_monitor(t_display, i) != t_primary)
            t_monitors.push_back(gdk_display_get_monitor(t_display, i));
    if (p_index >= t_monitors.size())
        return false;
    GdkRectangle t_rect;
    gdk_monitor_get_geometry(t_monitors[p_index], &t_rect);
    r_viewport = FromGdk(t_rect);
    gdk_monitor_get_workarea(t_monitors[p_index], &t_rect);
    r_workarea = FromGdk(t_rect);
    r_scale = float(gdk_monitor_get_scale_factor(t_monitors[p_index]));
    return true;
}

uint32_t GetDoubleClickInterval()
{
    gint t_time = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &t_time, nullptr);
    return uint32_t(t_time);
}

uint32_t GetCaretBlinkInterval()
{
    // GTK gives the whole on-and-off cycle.
    gint t_time = 1200;
    g_object_get(gtk_settings_get_default(), "gtk-cursor-blink-time", &t_time, nullptr);
    return uint32_t(t_time / 2);
}

// [SECTION] Cursors

void FreeNativeCursor(void *p_native)
{
    g_object_unref(static_cast<GdkCursor *>(p_native));
}

GdkCursor *MakeImageCursor(TsPlatformCursor *p_cursor)
{
    // GdkPixbuf holds straight RGBA bytes.
    const TsGRaster &t_image = p_cursor->image;
    GdkPixbuf *t_pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, int(t_image.width), int(t_image.height));
    if (t_pixbuf == nullptr)
        return nullptr;
    guchar *t_bytes = gdk_pixbuf_get_pixels(t_pixbuf);
    int t_stride = gdk_pixbuf_get_rowstride(t_pixbuf);
    for (uint32_t y = 0; y < t_image.height; y++)
        for (uint32_t x = 0; x < t_image.width; x++)
        {
            uint32_t t_pixel = static_cast<const uint32_t *>(t_image.pixels)[y * t_image.width + x];
            uint32_t t_alpha = t_pixel >> 24;
            guchar *t_out = t_bytes + size_t(y) * t_stride + x * 4;
            for (int c = 0; c < 3; c++)
            {
                uint32_t t_value = (t_pixel >> (16 - 8 * c)) & 0xff;
                t_out[c] = guchar(t_alpha == 0 ? 0 : std::min<uint32_t>(255, (t_value * 255 + t_alpha / 2) / t_alpha));
            }
            t_out[3] = guchar(t_alpha);
        }
    GdkCursor *t_cursor = gdk_cursor_new_from_pixbuf(gdk_display_get_default(), t_pixbuf, p_cursor->hot_spot.x, p_cursor->hot_spot.y);
    g_object_unref(t_pixbuf);
    return t_cursor;
}

void ShowCursor(TsPlatformCursor *p_cursor)
{
    GdkDisplay *t_display = gdk_display_get_default();
    GdkCursor *t_cursor = nullptr;
    if (p_cursor == nullptr)
    {
        if (s_standard_cursors[0] == nullptr)
            s_standard_cursors[0] = gdk_cursor_new_for_display(t_display, GDK_BLANK_CURSOR);
        t_cursor = s_standard_cursors[0];
    }
    else if (p_cursor->standard)
    {
        static const char *const s_names[] = {nullptr, "default", "wait", "crosshair", "text"};
        uint32_t t_kind = uint32_t(p_cursor->kind);
        if (t_kind < 1 || t_kind > 4)
            return;
        if (s_standard_cursors[t_kind] == nullptr)
            s_standard_cursors[t_kind] = gdk_cursor_new_from_name(t_display, s_names[t_kind]);
        t_cursor = s_standard_cursors[t_kind];
    }
    else
    {
        if (p_cursor->native == nullptr)
        {
            p_cursor->native = MakeImageCursor(p_cursor);
            p_cursor->native_free = FreeNativeCursor;
        }
        t_cursor = static_cast<GdkCursor *>(p_cursor->native);
    }
    TsGtkShowCursorOnWindows(t_cursor);
}

// [SECTION] Clipboard

struct FlavorTarget
{
    TsPlatformPasteboardFlavor flavor;
    const char *target;
};

// Searched in this order: a flavour's first target is the one asked for.
const FlavorTarget s_targets[] = {
    {kTsPlatformPasteboardFlavorUTF8, "UTF8_STRING"},
    {kTsPlatformPasteboardFlavorUTF8, "text/plain;charset=utf-8"},
    {kTsPlatformPasteboardFlavorUTF8, "STRING"},
    {kTsPlatformPasteboardFlavorUTF8, "TEXT"},
    {kTsPlatformPasteboardFlavorUTF8, "text/plain"},
    {kTsPlatformPasteboardFlavorRTF, "text/rtf"},
    {kTsPlatformPasteboardFlavorRTF, "application/rtf"},
    {kTsPlatformPasteboardFlavorHTML, "text/html"},
    {kTsPlatformPasteboardFlavorPNG, "image/png"},
    {kTsPlatformPasteboardFlavorJPEG, "image/jpeg"},
    {kTsPlatformPasteboardFlavorGIF, "image/gif"},
    {kTsPlatformPasteboardFlavorFiles, "text/uri-list"},
    {kTsPlatformPasteboardFlavorObjects, "application/x-stack-objects"},
};

bool WaitForEvent(double p_duration, bool p_blocking);

// The CLIPBOARD selection's state, shared by its pasteboards: a clear takes
// ownership, emptying it for everyone; the waits turn the backend's own.
TsGtkPasteboardSelection s_clipboard = {GDK_SELECTION_CLIPBOARD,
                                        true,
                                        WaitForEvent,
                                        TsGtkPasteboardOffer{nullptr, 0, nullptr, nullptr, 0},
                                        1,
                                        0};

bool CreatePasteboard(TsPlatformPasteboard *&r_pasteboard)
{
    return TsGtkPasteboardCreate(&s_clipboard, r_pasteboard);
}

// [SECTION] Key state and click polls

bool GetKeysDown(uint32_t *&r_keys, uindex_t &r_count)
{
    GdkDisplay *t_gdk = gdk_display_get_default();
    std::vector<uint32_t> t_keys;
    if (GDK_IS_X11_DISPLAY(t_gdk))
    {
        Display *t_display = gdk_x11_display_get_xdisplay(t_gdk);
        char t_map[32];
        XQueryKeymap(t_display, t_map);
        for (int t_code = 8; t_code < 256; t_code++)
            if (t_map[t_code / 8] & (1 << (t_code % 8)))
            {
                KeySym t_sym = XkbKeycodeToKeysym(t_display, KeyCode(t_code), 0, 0);
                if (t_sym != NoSymbol && std::find(t_keys.begin(), t_keys.end(), uint32_t(t_sym)) == t_keys.end())
                    t_keys.push_back(uint32_t(t_sym));
            }
    }
    std::sort(t_keys.begin(), t_keys.end());
    if (!TsMemoryNewArray(uindex_t(t_keys.size() + 1), r_keys))
        return false;
    std::copy(t_keys.begin(), t_keys.end(), r_keys);
    r_count = uindex_t(t_keys.size());
    return true;
}

bool TakeClick(uint32_t p_button, TsPoint &r_position)
{
    // Everything GDK has queued, taken out to be searched and put back.
    GdkDisplay *t_display = gdk_display_get_default();
    std::vector<GdkEvent *> t_events;
    GdkEvent *t_event;
    while ((t_event = gdk_display_get_event(t_display)) != nullptr)
        t_events.push_back(t_event);
    auto t_button_of = [](GdkEvent *p_event) {
        guint t_button = 0;
        gdk_event_get_button(p_event, &t_button);
        return t_button;
    };
    // GDK's 1 left, 2 middle, 3 right are the engine's numbers.
    size_t t_down = 0;
    while (t_down < t_events.size() &&
           !(gdk_event_get_event_type(t_events[t_down]) == GDK_BUTTON_PRESS &&
             (p_button == 0 ? t_button_of(t_events[t_down]) <= 3 : t_button_of(t_events[t_down]) == p_button)))
        t_down += 1;
    size_t t_up = t_down + 1;
    if (t_down < t_events.size())
        while (t_up < t_events.size() && !(gdk_event_get_event_type(t_events[t_up]) == GDK_BUTTON_RELEASE &&
                                           t_button_of(t_events[t_up]) == t_button_of(t_events[t_down])))
            t_up += 1;
    bool t_found = t_down < t_events.size() && t_up < t_events.size();
    if (t_found)
    {
        gdouble t_x = 0, t_y = 0;
        gdk_event_get_root_coords(t_events[t_up], &t_x, &t_y);
        r_position = TsPoint{int16_t(t_x), int16_t(t_y)};
    }
    for (size_t i = 0; i < t_events.size(); i++)
    {
        GdkEventType t_type = gdk_event_get_event_type(t_events[i]);
        bool t_drop = t_found && (i == t_down || i == t_up || (i < t_up && (t_type == GDK_MOTION_NOTIFY || t_type == GDK_ENTER_NOTIFY ||
                                                                            t_type == GDK_LEAVE_NOTIFY)));
        if (!t_drop)
            gdk_display_put_event(t_display, t_events[i]);
        gdk_event_free(t_events[i]);
    }
    return t_found;
}

// [SECTION] Abort key

// The X display the abort-key thread opens a connection of its own to;
// empty when GDK is not on X11, where the abort key is not watched.
std::string s_abort_display;

bool AbortKeysDown()
{
    // The thread's own connection, opened on first use and closed when
    // the thread ends.
    struct Connection
    {
        Display *display = nullptr;
        ~Connection()
        {
            if (display != nullptr)
                XCloseDisplay(display);
        }
    };
    static thread_local Connection t_connection;
    Display *&t_display = t_connection.display;
    static thread_local KeyCode t_period = 0;
    static thread_local bool t_needs_shift = false;
    static thread_local KeyCode t_modifiers[4] = {};
    if (s_abort_display.empty())
        return false;
    if (t_display == nullptr)
    {
        t_display = XOpenDisplay(s_abort_display.c_str());
        if (t_display == nullptr)
            return false;
        t_period = XKeysymToKeycode(t_display, XK_period);
        // Shift is needed when the key's first level is not the full stop.
        t_needs_shift = t_period != 0 && XkbKeycodeToKeysym(t_display, t_period, 0, 0) != XK_period;
        const KeySym t_syms[4] = {XK_Control_L, XK_Control_R, XK_Shift_L, XK_Shift_R};
        for (int i = 0; i < 4; i++)
            t_modifiers[i] = XKeysymToKeycode(t_display, t_syms[i]);
    }
    if (t_period == 0)
        return false;
    char t_keys[32];
    XQueryKeymap(t_display, t_keys);
    auto t_down = [&](KeyCode p_code) { return p_code != 0 && (t_keys[p_code / 8] & (1 << (p_code % 8))) != 0; };
    if (!t_down(t_period) || !(t_down(t_modifiers[0]) || t_down(t_modifiers[1])))
        return false;
    bool t_shift = t_down(t_modifiers[2]) || t_down(t_modifiers[3]);
    return t_shift == t_needs_shift;
}

// [SECTION] Start-up

// The X server went away (killed, or the connection broke): nothing more
// can be shown or read, and Xlib ends the process after this returns. What
// the scripts wrote is flushed, one line says why, and the process ends at
// once with status 1; nothing of the engine is taken down, since that would
// talk to the lost display.
int OnDisplayLost(Display *p_display)
{
    fflush(stdout);
    fprintf(stderr, "%s: the connection to the display %s was lost\n", program_invocation_name,
            p_display != nullptr ? DisplayString(p_display) : "");
    _exit(1);
}

// True when a desktop message bus can be reached without starting one: its address
// is given, or the user's runtime folder holds its socket.
bool HasDesktopBus()
{
    const char *t_address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (t_address != nullptr && *t_address != '\0')
        return true;
    const char *t_runtime = g_getenv("XDG_RUNTIME_DIR");
    if (t_runtime == nullptr || *t_runtime == '\0')
        return false;
    gchar *t_socket = g_build_filename(t_runtime, "bus", nullptr);
    bool t_found = g_file_test(t_socket, G_FILE_TEST_EXISTS);
    g_free(t_socket);
    return t_found;
}

// GTK's dialogs keep their settings (the file chooser's size, folder and
// sort order) through GSettings. Its usual backend stores them through the
// desktop message bus: without one, every change fails with a warning on standard
// error and nothing is kept anyway. Such a run keeps them in memory, and
// leaves out the accessibility bridge, which needs that bus too. A backend
// or bridge setting of the user's own is left as it is. The settings take
// their backend once, on first use; the bridge is looked for by gtk_init.
// The variables set for this are taken back after start-up, so that the
// processes scripts start see the environment the engine was given.
class DesktopServices
{
public:
    void Choose()
    {
        if (HasDesktopBus())
            return;
        m_set_backend = g_getenv("GSETTINGS_BACKEND") == nullptr && g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
        m_set_bridge = g_getenv("NO_AT_BRIDGE") == nullptr && g_setenv("NO_AT_BRIDGE", "1", TRUE);
        // The default backend is made now, while the variable names it,
        // and kept for the process.
        if (m_set_backend)
            m_backend = g_settings_backend_get_default();
    }

    void Restore()
    {
        if (m_set_backend)
            g_unsetenv("GSETTINGS_BACKEND");
        if (m_set_bridge)
            g_unsetenv("NO_AT_BRIDGE");
        m_set_backend = m_set_bridge = false;
    }

private:
    bool m_set_backend = false;
    bool m_set_bridge = false;
    GSettingsBackend *m_backend = nullptr; // one reference, held for the process
};

DesktopServices s_desktop_services;

// A screen resized, or a monitor added or taken away: the engine reads its
// displays again once for the signals of one change.
guint s_screen_change_source = 0;

gboolean SendScreenChanged(gpointer)
{
    s_screen_change_source = 0;
    TsPlatformCallbackSendScreenParametersChanged();
    return G_SOURCE_REMOVE;
}

void OnScreenChanged(GdkScreen *, gpointer)
{
    if (s_screen_change_source == 0)
        s_screen_change_source = g_idle_add(SendScreenChanged, nullptr);
}

bool Initialize()
{
    s_desktop_services.Choose();
    // The engine chose its locale at start: the user's, but numbers in the
    // C form, since it reads and writes numeric text itself. GTK would set
    // every category from the environment again, and a decimal comma would
    // make number literals fail to parse.
    gtk_disable_setlocale();
    bool t_started = gtk_init_check(nullptr, nullptr);
    s_desktop_services.Restore();
    if (!t_started)
        return false;
    s_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s_wake_fd == -1)
        return false;
    gdk_event_handler_set(HandleGdkEvent, nullptr, nullptr);
    GdkDisplay *t_display = gdk_display_get_default();
    s_abort_display = GDK_IS_X11_DISPLAY(t_display) ? gdk_display_get_name(t_display) : "";
    if (GDK_IS_X11_DISPLAY(t_display))
        XSetIOErrorHandler(OnDisplayLost);
    g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change", G_CALLBACK(TsGtkPasteboardOnOwnerChange),
                     &s_clipboard);
    GdkScreen *t_screen = gdk_display_get_default_screen(t_display);
    g_signal_connect(t_screen, "size-changed", G_CALLBACK(OnScreenChanged), nullptr);
    g_signal_connect(t_screen, "monitors-changed", G_CALLBACK(OnScreenChanged), nullptr);
    Tsthemerenderer = TsGtkGetThemeRenderer();
    return true;
}

void Finalize()
{
    g_signal_handlers_disconnect_by_func(gdk_display_get_default_screen(gdk_display_get_default()),
                                         reinterpret_cast<gpointer>(OnScreenChanged), nullptr);
    if (s_screen_change_source != 0)
        g_source_remove(s_screen_change_source);
    s_screen_change_source = 0;
    Tsthemerenderer = nullptr;
    TsGtkMenubarChanged(nullptr);
    TsGtkIconMenuChanged(nullptr);
    g_signal_handlers_disconnect_by_func(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
                                         reinterpret_cast<gpointer>(TsGtkPasteboardOnOwnerChange), &s_clipboard);
    for (GdkCursor *&x_cursor : s_standard_cursors)
        if (x_cursor != nullptr)
        {
            g_object_unref(x_cursor);
            x_cursor = nullptr;
        }
    TsGtkPasteboardWithdraw(&s_clipboard);
    TsGtkSelectionFinalize();
    // The dialogs' text made pango's font map, which holds fontconfig's
    // patterns for good: let it go with the backend.
    pango_cairo_font_map_set_default(nullptr);
    close(s_wake_fd);
    s_wake_fd = -1;
}

const TsPlatformBackend s_backend = {
    "gtk",              Initialize,     Finalize,         TsGtkCreateWindow, WaitForEvent,
    PostWake,           GetTime,        GetEventTime,     GetMousePosition,  SetMousePosition,
    FlushEvents,        Beep,           GetScreenCount,   GetScreenRects,    GetDoubleClickInterval,
    GetCaretBlinkInterval, ShowCursor,  CreatePasteboard, TsGtkCreateDragboard, TsGtkDoDragDrop,
    GetKeysDown,        TakeClick,      AbortKeysDown,
    TsGtkCaptureScreen, TsGtkCaptureWindow,
    TsGtkBeginFileDialog, TsGtkEndFileDialog, TsGtkBeginColorDialog, TsGtkEndColorDialog,
    TsGtkPopUpMenu,     TsGtkMenubarChanged, TsGtkIconMenuChanged,
    TsGtkTrackScreenArea,
    TsGtkCreateSelection, TsGtkSetDragImage,
    TsGtkCancelDialog,
    TsGtkBeginPrintDialog, TsGtkEndPrintDialog, TsGtkCancelPrintDialog,
    GetPointerState,
};
}

namespace
{
struct RunEndingWatch
{
    void (*end)(void *);
    void *context;
};

gboolean OnRunEndingWake(gint, GIOCondition, gpointer p_watch)
{
    const RunEndingWatch *t_watch = static_cast<const RunEndingWatch *>(p_watch);
    TsS_handlesignals();
    if (Tsquit)
        t_watch->end(t_watch->context);
    return G_SOURCE_CONTINUE;
}

void FreeRunEndingWatch(gpointer p_watch)
{
    delete static_cast<RunEndingWatch *>(p_watch);
}
} // namespace

guint TsGtkWatchRunEnding(void (*p_end)(void *), void *p_context)
{
    int t_fd = TsSignalsGetWakeDescriptor();
    RunEndingWatch *t_watch = t_fd != -1 ? new (std::nothrow) RunEndingWatch{p_end, p_context} : nullptr;
    if (t_watch == nullptr)
        return 0;
    return g_unix_fd_add_full(G_PRIORITY_DEFAULT, t_fd, G_IO_IN, OnRunEndingWake, t_watch, FreeRunEndingWatch);
}

void TsGtkNoteEventTime(guint32 p_time)
{
    if (p_time != GDK_CURRENT_TIME)
        s_event_time = p_time;
}

const TsPlatformBackend *TsPlatformGtkGetBackend()
{
    return &s_backend;
}

// [SECTION] Selection data shared with drag and drop

TsPlatformPasteboardFlavor TsGtkFlavorOfTarget(const char *p_target)
{
    for (const FlavorTarget &t_entry : s_targets)
        if (strcmp(p_target, t_entry.target) == 0)
            return t_entry.flavor;
    return TsPlatformPasteboardFlavor(0);
}

const char *TsGtkTargetOfFlavor(TsPlatformPasteboardFlavor p_flavor)
{
    for (const FlavorTarget &t_entry : s_targets)
        if (t_entry.flavor == p_flavor)
            return t_entry.target;
    return nullptr;
}

GtkTargetList *TsGtkTargetListCreate(const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count)
{
    GtkTargetList *t_list = gtk_target_list_new(nullptr, 0);
    for (uindex_t i = 0; i < p_count; i++)
        for (const FlavorTarget &t_entry : s_targets)
            if (t_entry.flavor == p_flavors[i])
                gtk_target_list_add(t_list, gdk_atom_intern_static_string(t_entry.target), 0, guint(t_entry.flavor));
    return t_list;
}

bool TsGtkSelectionDataRead(GtkSelectionData *p_data, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length)
{
    r_bytes = nullptr;
    r_length = 0;
    if (p_data == nullptr || gtk_selection_data_get_length(p_data) < 0)
        return false;
    if (p_flavor == kTsPlatformPasteboardFlavorUTF8)
    {
        guchar *t_text = gtk_selection_data_get_text(p_data);
        if (t_text == nullptr)
            return false;
        size_t t_length = strlen(reinterpret_cast<char *>(t_text));
        bool t_copied = TsMemoryAllocateCopy(t_text, t_length, r_bytes);
        g_free(t_text);
        if (t_copied)
            r_length = t_length;
        return t_copied;
    }
    if (p_flavor == kTsPlatformPasteboardFlavorFiles)
    {
        // One path per line, from the file URIs; a URI that names no local
        // file cannot be read, and neither can the list.
        gchar **t_uris = gtk_selection_data_get_uris(p_data);
        if (t_uris == nullptr)
            return false;
        std::string t_paths;
        bool t_readable = true;
        for (gchar **t_uri = t_uris; *t_uri != nullptr && t_readable; t_uri++)
        {
            gchar *t_path = g_filename_from_uri(*t_uri, nullptr, nullptr);
            if (t_path == nullptr)
            {
                t_readable = false;
                break;
            }
            if (!t_paths.empty())
                t_paths += '\n';
            t_paths += t_path;
            g_free(t_path);
        }
        g_strfreev(t_uris);
        if (!t_readable || !TsMemoryAllocateCopy(t_paths.data(), t_paths.size(), r_bytes))
        {
            r_bytes = nullptr;
            return false;
        }
        r_length = t_paths.size();
        return true;
    }
    gint t_length = gtk_selection_data_get_length(p_data);
    if (!TsMemoryAllocateCopy(gtk_selection_data_get_data(p_data), size_t(t_length), r_bytes))
        return false;
    r_length = size_t(t_length);
    return true;
}

void TsGtkSelectionDataWrite(GtkSelectionData *p_data, TsPlatformPasteboardFlavor p_flavor, const void *p_bytes, size_t p_length)
{
    if (p_bytes == nullptr || p_length > 0x7fffffff)
        return;
    if (p_flavor == kTsPlatformPasteboardFlavorUTF8)
        gtk_selection_data_set_text(p_data, static_cast<const gchar *>(p_bytes), gint(p_length));
    else if (p_flavor == kTsPlatformPasteboardFlavorFiles)
    {
        // One path per line becomes one file URI each.
        std::string t_paths(static_cast<const char *>(p_bytes), p_length);
        std::vector<gchar *> t_uris;
        size_t t_start = 0;
        while (t_start <= t_paths.size())
        {
            size_t t_end = t_paths.find('\n', t_start);
            if (t_end == std::string::npos)
                t_end = t_paths.size();
            if (t_end > t_start)
            {
                gchar *t_uri = g_filename_to_uri(t_paths.substr(t_start, t_end - t_start).c_str(), nullptr, nullptr);
                if (t_uri != nullptr)
                    t_uris.push_back(t_uri);
            }
            t_start = t_end + 1;
        }
        t_uris.push_back(nullptr);
        gtk_selection_data_set_uris(p_data, t_uris.data());
        for (gchar *t_uri : t_uris)
            g_free(t_uri);
    }
    else
        gtk_selection_data_set(p_data, gtk_selection_data_get_target(p_data), 8, static_cast<const guchar *>(p_bytes), gint(p_length));
}
