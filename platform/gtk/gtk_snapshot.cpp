// Screen snapshots on GDK: the pixels the X server shows for a rectangle of
// the root window or of one of our windows, read back after the pending
// drawing has reached the server. Wayland lets no client read the screen,
// so there a snapshot is unavailable.

#include "platform/gtk/gtk-private.h"

#include <gdk/gdkx.h>

#include <algorithm>

namespace
{

// Lets the drawing queued for our windows reach the server: the frame
// clock paints during the event wait, two frames of it are let pass, and
// the server has done every request once the connection is synchronised.
void SnapshotFlushDrawing()
{
    gint64 t_end = g_get_monotonic_time() + 40 * 1000;
    while (g_get_monotonic_time() < t_end)
        (void)TsPlatformWaitForEvent(0.01, false);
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
