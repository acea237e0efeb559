// The surface of one redraw pass: one back buffer covering the bounds of
// the redraw region (window coordinates), locked as graphics contexts or
// raw pixels and composited into; the backend shows it when the pass ends.
// No native drawing context crosses the seam.

#include "platform/platform-private.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Paints one redraw pass into a 32-bit pixel buffer that the surface owns and that is allocated on
// the first lock. LockPixels allocates and clips, LockGraphics wraps its result in a drawing
// context, and Composite paints an image through LockGraphics. The locks are views of the same
// memory, so unlocking copies nothing back. GetBackBuffer belongs after the last painting, as it
// applies the window's mask to the pixels in place. The free functions at the end forward to these
// methods. The surface holds a reference on its window for its whole life.
TsPlatformSurface::TsPlatformSurface(TsPlatformWindow *p_window, TsRegionRef p_region, float p_scale)
    : m_window(p_window), m_region(p_region), m_scale(p_scale > 0.0f ? p_scale : 1.0f),
      m_buffer{kTsGRasterFormatNone, 0, 0, 0, nullptr}
{
    m_window->Retain();
}

TsPlatformSurface::~TsPlatformSurface()
{
    // Rasters handed out by LockPixels and GetBackBuffer point into this memory, so they must not
    // be used once the surface is gone.
    TsMemoryDeallocate(m_buffer.pixels);
    m_window->Release();
}

bool TsPlatformSurface::LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked)
{
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(m_region);
    if (m_buffer.pixels == nullptr)
    {
        // The size is cut to whole pixels: bounds 101 wide at scale 1.5 give 151.5, so 151 pixels
        // and a stride of 604 bytes. Later locks skip this block and so keep what was painted
        // before them.
        uint64_t t_width = uint64_t(std::trunc(t_bounds.width * m_scale));
        uint64_t t_height = uint64_t(std::trunc(t_bounds.height * m_scale));
        // Bounded by the 16-bit window sizes times the scale: checked anyway.
        if (t_width == 0 || t_height == 0 || t_width > 0x10000 || t_height > 0x10000)
            return false;
        void *t_pixels = nullptr;
        if (!TsMemoryAllocate(size_t(t_width * t_height * 4), t_pixels))
            return false;
        // Unpainted parts show as opaque white rather than stale memory.
        memset(t_pixels, 0xff, size_t(t_width * t_height * 4));
        m_buffer = TsGRaster{kTsGRasterFormatNone, uint32_t(t_width), uint32_t(t_height), uint32_t(t_width * 4), t_pixels};
    }

    // Intersects the area with the bounds in 64 bits, so that adding a width to an origin cannot
    // overflow. An area at x -10 and 50 wide, in bounds starting at 0 and 100 wide, becomes 0 to
    // 40.
    int64_t t_left = std::max<int64_t>(p_area.x, t_bounds.x);
    int64_t t_top = std::max<int64_t>(p_area.y, t_bounds.y);
    int64_t t_right = std::min<int64_t>(int64_t(p_area.x) + p_area.width, int64_t(t_bounds.x) + t_bounds.width);
    int64_t t_bottom = std::min<int64_t>(int64_t(p_area.y) + p_area.height, int64_t(t_bounds.y) + t_bounds.height);
    if (t_right <= t_left || t_bottom <= t_top)
        return false;
    TsGIntegerRectangle t_locked = {int32_t(t_left), int32_t(t_top), uint32_t(t_right - t_left), uint32_t(t_bottom - t_top)};

    // The locked origin lies inside the bounds, so the offsets cannot be negative. At scale 1.5 an
    // offset of 3 units is pixel 4. The sizes are capped at what remains of the buffer after the
    // offset.
    uint32_t t_x = uint32_t(std::trunc((t_locked.x - t_bounds.x) * m_scale));
    uint32_t t_y = uint32_t(std::trunc((t_locked.y - t_bounds.y) * m_scale));
    uint32_t t_width = std::min<uint32_t>(uint32_t(std::trunc(t_locked.width * m_scale)), m_buffer.width - t_x);
    uint32_t t_height = std::min<uint32_t>(uint32_t(std::trunc(t_locked.height * m_scale)), m_buffer.height - t_y);
    // The raster keeps the stride of the whole buffer, not of its own width, so rows must be
    // stepped by stride. The caller does not own the pixels.
    r_raster = TsGRaster{kTsGRasterFormatNone, t_width, t_height, m_buffer.stride,
                         static_cast<uint8_t *>(m_buffer.pixels) + size_t(t_y) * m_buffer.stride + size_t(t_x) * 4};
    r_locked = t_locked;
    return true;
}

void TsPlatformSurface::UnlockPixels(const TsGIntegerRectangle &p_area, TsGRaster &p_raster)
{
    // The buffer is shown when the pass ends.
}

bool TsPlatformSurface::LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster)
{
    TsGIntegerRectangle t_locked;
    if (!LockPixels(p_area, r_raster, t_locked))
        return false;
    TsGContextRef t_context = nullptr;
    if (!TsGContextCreateWithRaster(r_raster, t_context))
    {
        UnlockPixels(t_locked, r_raster);
        return false;
    }
    // Drawing is done in window coordinates: with scale 2 and a locked left edge of 10, window x
    // 15 lands on pixel 10 of the raster. The translation is in unscaled units and uses the
    // clipped origin, since that is where the raster begins.
    TsGContextScaleCTM(t_context, m_scale, m_scale);
    TsGContextTranslateCTM(t_context, -float(t_locked.x), -float(t_locked.y));
    TsGContextClipToRegion(t_context, m_region);
    TsGContextClipToRect(t_context, TsGRectangle{float(p_area.x), float(p_area.y), float(p_area.width), float(p_area.height)});
    r_context = t_context;
    return true;
}

void TsPlatformSurface::UnlockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster)
{
    // A null context means the lock failed, and LockGraphics has then already undone its pixel
    // lock.
    if (p_context == nullptr)
        return;
    TsGContextRelease(p_context);
    UnlockPixels(p_area, p_raster);
}

bool TsPlatformSurface::Composite(TsGRectangle p_destination, TsGImageRef p_image, TsGRectangle p_source, float p_alpha, TsGBlendMode p_blend)
{
    if (!(p_source.width > 0.0f) || !(p_source.height > 0.0f))
        return false;
    // Rounds outwards so that partly covered edge pixels are locked too: x 10.3 with width 5.2
    // covers 10 to 16. The range test keeps the integer casts below defined, and the negated
    // comparisons also turn away NaN.
    float t_left = std::floor(p_destination.x), t_top = std::floor(p_destination.y);
    float t_right = std::ceil(p_destination.x + p_destination.width);
    float t_bottom = std::ceil(p_destination.y + p_destination.height);
    if (!(t_right > t_left) || !(t_bottom > t_top) || t_left < -32768.0f || t_top < -32768.0f || t_right > 65535.0f ||
        t_bottom > 65535.0f)
        return false;
    TsGIntegerRectangle t_area = {int32_t(t_left), int32_t(t_top), uint32_t(t_right - t_left), uint32_t(t_bottom - t_top)};
    TsGContextRef t_context = nullptr;
    TsGRaster t_raster;
    if (!LockGraphics(t_area, t_context, t_raster))
        return false;
    // The context was made for this lock alone, so opacity and blend mode do not carry over to
    // other drawing.
    TsGContextSetOpacity(t_context, p_alpha);
    TsGContextSetBlendMode(t_context, p_blend);
    // The image goes to the unrounded destination; the rounded area serves only for locking and
    // clipping.
    TsGContextDrawRectOfImage(t_context, p_image, p_source, p_destination, kTsGImageFilterMedium);
    UnlockGraphics(t_area, t_context, t_raster);
    return true;
}

bool TsPlatformSurface::GetBackBuffer(TsGRaster &r_raster, TsGIntegerRectangle &r_bounds)
{
    if (m_buffer.pixels == nullptr)
        return false;
    r_bounds = TsGRegionGetBounds(m_region);
    // Pixels outside a shaped window's mask become transparent.
    TsPlatformWindowMask *t_mask = m_window->GetMask();
    if (t_mask != nullptr)
    {
        // Position of the buffer's first pixel in the mask, which is indexed in scaled pixels from
        // the window's origin. Signed values let pixels left of or above the mask fail the range
        // test below and get alpha 0.
        int64_t t_ox = int64_t(std::trunc(r_bounds.x * m_scale)), t_oy = int64_t(std::trunc(r_bounds.y * m_scale));
        for (uint32_t y = 0; y < m_buffer.height; y++)
        {
            uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(m_buffer.pixels) + size_t(y) * m_buffer.stride);
            int64_t t_my = t_oy + y;
            for (uint32_t x = 0; x < m_buffer.width; x++)
            {
                int64_t t_mx = t_ox + x;
                uint32_t t_alpha = 0;
                if (t_mx >= 0 && t_my >= 0 && t_mx < t_mask->alpha.width && t_my < t_mask->alpha.height)
                    t_alpha = static_cast<const uint8_t *>(t_mask->alpha.pixels)[size_t(t_my) * t_mask->alpha.stride + size_t(t_mx)];
                // The top byte is forced to opaque first, so it ends up equal to the mask's alpha.
                // Adding 127 rounds the division: a channel of 200 under alpha 128 gives 25727 /
                // 255, which is 100.
                uint32_t t_pixel = t_row[x] | 0xff000000;
                // Premultiply every channel by the mask's alpha.
                uint32_t t_out = 0;
                for (int c = 0; c < 32; c += 8)
                    t_out |= ((((t_pixel >> c) & 0xff) * t_alpha + 127) / 255) << c;
                t_row[x] = t_out;
            }
        }
        m_buffer.format = kTsGRasterFormatARGB;
    }
    r_raster = m_buffer;
    return true;
}

bool TsPlatformSurfaceLockGraphics(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster)
{
    return p_surface->LockGraphics(p_area, r_context, r_raster);
}

void TsPlatformSurfaceUnlockGraphics(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster)
{
    p_surface->UnlockGraphics(p_area, p_context, p_raster);
}

bool TsPlatformSurfaceLockPixels(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked)
{
    return p_surface->LockPixels(p_area, r_raster, r_locked);
}

void TsPlatformSurfaceUnlockPixels(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGRaster &p_raster)
{
    p_surface->UnlockPixels(p_area, p_raster);
}

// Answers false without touching r_context, so callers have to draw through LockGraphics or
// LockPixels.
bool TsPlatformSurfaceLockSystemContext(TsPlatformSurfaceRef p_surface, void *&r_context)
{
    return false;
}

void TsPlatformSurfaceUnlockSystemContext(TsPlatformSurfaceRef p_surface)
{
}

bool TsPlatformSurfaceComposite(TsPlatformSurfaceRef p_surface, TsGRectangle p_destination, TsGImageRef p_image, TsGRectangle p_source, float p_alpha, TsGBlendMode p_blend)
{
    return p_surface->Composite(p_destination, p_image, p_source, p_alpha, p_blend);
}

float TsPlatformSurfaceGetBackingScaleFactor(TsPlatformSurfaceRef p_surface)
{
    return p_surface->GetBackingScaleFactor();
}
