// Painting a raster onto a Cairo context another library made: the one
// step that lets a window system's drawing receive the engine's pixels
// without any other folder calling Cairo itself.

#include "graphics/graphics-libraries.h"
#include "graphics/graphics.h"

bool TsGRasterPaintToNativeContext(void *p_cairo_context, const TsGRaster &p_raster, int32_t p_x, int32_t p_y)
{
    if (p_cairo_context == nullptr || p_raster.pixels == nullptr || p_raster.width == 0 || p_raster.height == 0)
        return false;
    cairo_format_t t_format;
    if (p_raster.format == kTsGRasterFormatARGB)
        t_format = CAIRO_FORMAT_ARGB32;
    else if (p_raster.format == kTsGRasterFormatNone)
        t_format = CAIRO_FORMAT_RGB24;
    else
        return false;
    const auto &t_cairo = TsGCairo();
    cairo_surface_t *t_surface = t_cairo.cairo_image_surface_create_for_data(
        static_cast<unsigned char *>(p_raster.pixels), t_format, int(p_raster.width), int(p_raster.height), int(p_raster.stride));
    if (t_cairo.cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        t_cairo.cairo_surface_destroy(t_surface);
        return false;
    }
    cairo_t *t_context = static_cast<cairo_t *>(p_cairo_context);
    t_cairo.cairo_save(t_context);
    t_cairo.cairo_set_operator(t_context, CAIRO_OPERATOR_OVER);
    t_cairo.cairo_set_source_surface(t_context, t_surface, double(p_x), double(p_y));
    t_cairo.cairo_paint(t_context);
    t_cairo.cairo_restore(t_context);
    t_cairo.cairo_surface_destroy(t_surface);
    return true;
}
