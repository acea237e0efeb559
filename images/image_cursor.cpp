// Cursors made from images: the image's pixels as shown, scaled down to
// the largest cursor the screen makes, with the hot spot scaled alike, and
// the current and default cursors an image was made into.

#include "images/image_control.h"

#include "images/scale.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

// The largest cursor side in pixels.
uint32_t Tscursormaxsize = 32;

namespace
{
// The cursors images were last made into, for each role.
TsPlatformCursorRef s_image_cursor = nullptr;
TsPlatformCursorRef s_image_default_cursor = nullptr;
} // namespace

bool TsImage::cursorbitmap(uint32_t p_max_size, TsImageBitmap *&r_bitmap, int32_t &r_xhot, int32_t &r_yhot)
{
    openimage();
    TsImageBitmap *t_bitmap = nullptr;
    bool t_ok = copybitmap(t_bitmap);
    closeimage();
    if (!t_ok)
        return false;
    int32_t t_xhot = m_xhot, t_yhot = m_yhot;
    uint32_t t_larger = m_rect.width > m_rect.height ? m_rect.width : m_rect.height;
    if (p_max_size != 0 && t_larger > p_max_size)
    {
        uint32_t t_width = uint32_t(m_rect.width) * p_max_size / t_larger;
        uint32_t t_height = uint32_t(m_rect.height) * p_max_size / t_larger;
        TsImageBitmap *t_scaled = nullptr;
        t_ok = TsImageScaleBitmap(t_bitmap, t_width != 0 ? t_width : 1, t_height != 0 ? t_height : 1,
                                  kTsImageScaleQualityNearestToo, t_scaled);
        TsImageFreeBitmap(t_bitmap);
        if (!t_ok)
            return false;
        t_bitmap = t_scaled;
        t_xhot = int32_t(int64_t(t_xhot) * p_max_size / t_larger);
        t_yhot = int32_t(int64_t(t_yhot) * p_max_size / t_larger);
    }
    TsImageBitmapPremultiply(t_bitmap);
    r_bitmap = t_bitmap;
    r_xhot = t_xhot;
    r_yhot = t_yhot;
    return true;
}

TsPlatformCursorRef TsImage::createcursor()
{
    if (Tsscreen == nullptr)
        return nullptr;
    TsImageBitmap *t_bitmap = nullptr;
    int32_t t_xhot, t_yhot;
    if (!cursorbitmap(Tscursormaxsize, t_bitmap, t_xhot, t_yhot))
        return nullptr;
    TsGRaster t_raster{kTsGRasterFormatARGB, t_bitmap->width, t_bitmap->height, t_bitmap->stride, t_bitmap->pixels};
    TsPlatformCursorRef t_cursor = nullptr;
    if (!Tsscreen->createimagecursor(t_raster, t_xhot, t_yhot, t_cursor))
        t_cursor = nullptr;
    TsImageFreeBitmap(t_bitmap);
    return t_cursor;
}

TsPlatformCursorRef TsImage::getcursor(bool p_default)
{
    TsPlatformCursorRef &r_made = p_default ? s_image_default_cursor : s_image_cursor;
    TsPlatformCursorRef &r_global = p_default ? Tsdefaultcursor : Tscursor;
    if (r_made != nullptr)
    {
        if (r_global == r_made)
            r_global = nullptr;
        if (Tsscreen != nullptr)
            Tsscreen->freeimagecursor(r_made);
        r_made = nullptr;
    }
    r_made = createcursor();
    return r_made;
}
