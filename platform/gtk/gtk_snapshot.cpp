// Screen snapshots on GDK: the pixels the X server shows for a rectangle of
// the root window or of one of our windows, read back after the pending
// drawing has reached the server. Wayland lets no client read the screen,
// so there a snapshot is unavailable. The area the user drags out is taken
// over a translucent window spread over every monitor, Escape giving it up.

#include "platform/gtk/gtk-private.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>

namespace
{

// Lets the drawing queued for our windows reach the server: the frame
// clock paints during the event wait, two frames of it are let pass, and
// the server has done every request once the connection is synchronised.
void SnapshotFlushDrawing()
{
    gint64 t_end = g_get_monotonic_time() + 40 * 1000;
    while (g_get_monotonic_time() < t_end)
        (void)TsPlatformWaitForEvent(0.01, false); // only time passing matters here
    gdk_display_sync(gdk_display_get_default());
}

// [pixbuf] stretched to [size] (when given) as a premultiplied raster.
bool SnapshotPixbufToRaster(GdkPixbuf *p_pixbuf, const TsPoint *p_size, TsGRaster &r_raster)
{
    if (p_pixbuf == nullptr)
        return false;
    GdkPixbuf *t_scaled = p_pixbuf;
    if (p_size != nullptr && (p_size->x != gdk_pixbuf_get_width(p_pixbuf) || p_size->y != gdk_pixbuf_get_height(p_pixbuf)))
    {
        if (p_size->x <= 0 || p_size->y <= 0)
            return false;
        t_scaled = gdk_pixbuf_scale_simple(p_pixbuf, p_size->x, p_size->y, GDK_INTERP_BILINEAR);
        if (t_scaled == nullptr)
            return false;
    }
    uint32_t t_width = uint32_t(gdk_pixbuf_get_width(t_scaled));
    uint32_t t_height = uint32_t(gdk_pixbuf_get_height(t_scaled));
    int t_channels = gdk_pixbuf_get_n_channels(t_scaled);
    bool t_alpha = gdk_pixbuf_get_has_alpha(t_scaled);
    int t_from_stride = gdk_pixbuf_get_rowstride(t_scaled);
    const guchar *t_from = gdk_pixbuf_read_pixels(t_scaled);
    void *t_pixels = nullptr;
    bool t_made = gdk_pixbuf_get_bits_per_sample(t_scaled) == 8 && t_channels >= 3 &&
                  TsMemoryAllocate(size_t(t_width) * t_height * 4, t_pixels);
    if (t_made)
    {
        uint32_t *t_to = static_cast<uint32_t *>(t_pixels);
        for (uint32_t y = 0; y < t_height; y++)
        {
            const guchar *t_row = t_from + size_t(y) * t_from_stride;
            for (uint32_t x = 0; x < t_width; x++)
            {
                const guchar *t_pixel = t_row + size_t(x) * t_channels;
                uint32_t t_a = t_alpha ? t_pixel[3] : 255;
                // Premultiplied, rounded.
                uint32_t t_r = (t_pixel[0] * t_a + 127) / 255;
                uint32_t t_g = (t_pixel[1] * t_a + 127) / 255;
                uint32_t t_b = (t_pixel[2] * t_a + 127) / 255;
                t_to[size_t(y) * t_width + x] = (t_a << 24) | (t_r << 16) | (t_g << 8) | t_b;
            }
        }
        r_raster = TsGRaster{kTsGRasterFormatARGB, t_width, t_height, t_width * 4, t_pixels};
    }
    if (t_scaled != p_pixbuf)
        g_object_unref(t_scaled);
    return t_made;
}

bool SnapshotCanRead()
{
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
}

} // namespace

bool TsGtkCaptureScreen(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster)
{
    if (!SnapshotCanRead())
        return false;
    SnapshotFlushDrawing();
    GdkWindow *t_root = gdk_get_default_root_window();
    GdkPixbuf *t_pixbuf = gdk_pixbuf_get_from_window(t_root, p_area.x, p_area.y, p_area.width, p_area.height);
    bool t_made = SnapshotPixbufToRaster(t_pixbuf, p_size, r_raster);
    if (t_pixbuf != nullptr)
        g_object_unref(t_pixbuf);
    return t_made;
}

bool TsGtkCaptureWindow(TsPlatformWindow *p_window, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_raster)
{
    GtkWidget *t_area = TsGtkGetWindowWidget(p_window);
    GdkWindow *t_gdk = t_area != nullptr ? gtk_widget_get_window(t_area) : nullptr;
    if (!SnapshotCanRead() || t_gdk == nullptr || !gdk_window_is_viewable(t_gdk))
        return false;
    SnapshotFlushDrawing();
    // The part of the content the window holds; a window's pixels are read
    // from the server as it shows them.
    int t_width = gdk_window_get_width(t_gdk), t_height = gdk_window_get_height(t_gdk);
    int t_x0 = std::max(0, int(p_area.x)), t_y0 = std::max(0, int(p_area.y));
    int t_x1 = std::min(t_width, int(p_area.x) + int(p_area.width));
    int t_y1 = std::min(t_height, int(p_area.y) + int(p_area.height));
    if (t_x1 <= t_x0 || t_y1 <= t_y0)
        return false;
    GdkPixbuf *t_pixbuf = gdk_pixbuf_get_from_window(t_gdk, t_x0, t_y0, t_x1 - t_x0, t_y1 - t_y0);
    TsPoint t_size = {int16_t(p_area.width), int16_t(p_area.height)};
    bool t_made = SnapshotPixbufToRaster(t_pixbuf, p_size != nullptr ? p_size : &t_size, r_raster);
    if (t_pixbuf != nullptr)
        g_object_unref(t_pixbuf);
    return t_made;
}

// [SECTION] The area the user drags out

namespace
{
// The drag in progress, in root coordinates. Main thread only.
struct AreaDrag
{
    bool pressed = false;
    bool done = false;
    bool cancelled = false;
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
};

gboolean AreaDraw(GtkWidget *p_widget, cairo_t *p_cairo, gpointer p_data)
{
    const AreaDrag *t_drag = static_cast<const AreaDrag *>(p_data);
    // The screen shows through, dimmed; the area dragged out so far is
    // outlined in white over grey.
    cairo_set_operator(p_cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(p_cairo, 0, 0, 0, 0.25);
    cairo_paint(p_cairo);
    if (t_drag->pressed)
    {
        gint t_ox = 0, t_oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(p_widget), &t_ox, &t_oy);
        double x = std::min(t_drag->start_x, t_drag->end_x) - t_ox, y = std::min(t_drag->start_y, t_drag->end_y) - t_oy;
        double w = std::fabs(t_drag->end_x - t_drag->start_x), h = std::fabs(t_drag->end_y - t_drag->start_y);
        cairo_rectangle(p_cairo, x + 0.5, y + 0.5, w, h);
        cairo_set_source_rgba(p_cairo, 0.5, 0.5, 0.5, 0.5);
        cairo_fill_preserve(p_cairo);
        cairo_set_source_rgba(p_cairo, 1, 1, 1, 1);
        cairo_set_line_width(p_cairo, 1);
        cairo_stroke(p_cairo);
    }
    return TRUE;
}

gboolean AreaPress(GtkWidget *p_widget, GdkEventButton *p_event, gpointer p_data)
{
    AreaDrag *t_drag = static_cast<AreaDrag *>(p_data);
    if (p_event->button != 1 || p_event->type != GDK_BUTTON_PRESS)
        return TRUE;
    t_drag->pressed = true;
    t_drag->start_x = t_drag->end_x = p_event->x_root;
    t_drag->start_y = t_drag->end_y = p_event->y_root;
    gtk_widget_queue_draw(p_widget);
    return TRUE;
}

gboolean AreaMotion(GtkWidget *p_widget, GdkEventMotion *p_event, gpointer p_data)
{
    AreaDrag *t_drag = static_cast<AreaDrag *>(p_data);
    if (!t_drag->pressed)
        return TRUE;
    t_drag->end_x = p_event->x_root;
    t_drag->end_y = p_event->y_root;
    gtk_widget_queue_draw(p_widget);
    return TRUE;
}

gboolean AreaRelease(GtkWidget *p_widget, GdkEventButton *p_event, gpointer p_data)
{
    AreaDrag *t_drag = static_cast<AreaDrag *>(p_data);
    if (p_event->button != 1 || !t_drag->pressed)
        return TRUE;
    t_drag->end_x = p_event->x_root;
    t_drag->end_y = p_event->y_root;
    t_drag->done = true;
    return TRUE;
}

gboolean AreaKey(GtkWidget *, GdkEventKey *p_event, gpointer p_data)
{
    AreaDrag *t_drag = static_cast<AreaDrag *>(p_data);
    if (p_event->keyval == GDK_KEY_Escape)
    {
        t_drag->cancelled = true;
        t_drag->done = true;
    }
    return TRUE;
}

int16_t AreaClamp(double p_value)
{
    return int16_t(std::clamp(std::trunc(p_value), -32768.0, 32767.0));
}

// A signal that ends the run gives the area up, as Escape does.
void EndAreaForRunEnding(void *p_drag)
{
    AreaDrag *t_drag = static_cast<AreaDrag *>(p_drag);
    t_drag->cancelled = true;
    t_drag->done = true;
}

} // namespace

bool TsGtkTrackScreenArea(TsRectangle &r_area)
{
    GdkDisplay *t_display = gdk_display_get_default();
    GdkScreen *t_screen = gdk_screen_get_default();
    if (t_display == nullptr || t_screen == nullptr)
        return false;
    AreaDrag t_drag;
    // A translucent window over every monitor takes the drag.
    GtkWidget *t_window = gtk_window_new(GTK_WINDOW_POPUP);
    GdkVisual *t_visual = gdk_screen_get_rgba_visual(t_screen);
    if (t_visual != nullptr)
        gtk_widget_set_visual(t_window, t_visual);
    gtk_widget_set_app_paintable(t_window, TRUE);
    GdkRectangle t_bounds = {0, 0, 0, 0};
    for (int i = 0; i < gdk_display_get_n_monitors(t_display); i++)
    {
        GdkRectangle t_geometry;
        gdk_monitor_get_geometry(gdk_display_get_monitor(t_display, i), &t_geometry);
        gdk_rectangle_union(&t_bounds, &t_geometry, &t_bounds);
    }
    gtk_window_move(GTK_WINDOW(t_window), t_bounds.x, t_bounds.y);
    gtk_window_resize(GTK_WINDOW(t_window), std::max(1, t_bounds.width), std::max(1, t_bounds.height));
    gtk_widget_add_events(t_window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                        GDK_KEY_PRESS_MASK);
    g_signal_connect(t_window, "draw", G_CALLBACK(AreaDraw), &t_drag);
    g_signal_connect(t_window, "button-press-event", G_CALLBACK(AreaPress), &t_drag);
    g_signal_connect(t_window, "motion-notify-event", G_CALLBACK(AreaMotion), &t_drag);
    g_signal_connect(t_window, "button-release-event", G_CALLBACK(AreaRelease), &t_drag);
    g_signal_connect(t_window, "key-press-event", G_CALLBACK(AreaKey), &t_drag);
    gtk_widget_show_all(t_window);
    GdkWindow *t_gdk = gtk_widget_get_window(t_window);
    GdkCursor *t_cursor = gdk_cursor_new_for_display(t_display, GDK_CROSSHAIR);
    GdkSeat *t_seat = gdk_display_get_default_seat(t_display);
    // The pointer and the keyboard come here wherever the pointer goes;
    // without the grab the window still takes what reaches it.
    GdkGrabStatus t_grab = gdk_seat_grab(t_seat, t_gdk, GDK_SEAT_CAPABILITY_ALL, TRUE, t_cursor, nullptr, nullptr, nullptr);
    guint t_watch = TsGtkWatchRunEnding(EndAreaForRunEnding, &t_drag);
    while (!t_drag.done)
        gtk_main_iteration_do(TRUE);
    if (t_watch != 0)
        g_source_remove(t_watch);
    if (t_grab == GDK_GRAB_SUCCESS)
        gdk_seat_ungrab(t_seat);
    g_object_unref(t_cursor);
    gtk_widget_destroy(t_window);
    // What lay under the window shows again before it is read.
    gdk_display_sync(t_display);
    if (t_drag.cancelled)
        return false;
    double t_width = std::fabs(t_drag.end_x - t_drag.start_x), t_height = std::fabs(t_drag.end_y - t_drag.start_y);
    r_area = TsRectangle{AreaClamp(std::min(t_drag.start_x, t_drag.end_x)), AreaClamp(std::min(t_drag.start_y, t_drag.end_y)),
                         uint16_t(std::min(std::trunc(t_width), 65535.0)), uint16_t(std::min(std::trunc(t_height), 65535.0))};
    return true;
}
