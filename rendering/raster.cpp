// Clearing rectangles of rasters and applying alpha masks to them. Every
// rectangle is clipped to the raster in 64-bit arithmetic first, so offsets
// and sizes from anywhere never reach outside the pixels.

#include "rendering/raster.h"

#include <algorithm>
#include <cstring>

// Fits 32-bit rasters to rectangles and masks. Both public functions turn away a raster whose
// stride cannot hold four bytes per pixel of its width, then leave it to the clip to cut a signed
// rectangle down to unsigned bounds that row pointers can be built from. A mask is applied by
// zeroing what lies round it and rescaling the pixels beneath it in place, so the same clearing
// serves both functions. The raster's format changes only at the end of the masking.
static bool TsGRasterIsWords(const TsGRaster &p_raster)
{
    return p_raster.pixels != nullptr && p_raster.format != kTsGRasterFormatA8 && p_raster.stride >= uint64_t(p_raster.width) * 4;
}

// [p_x], [p_y], [p_width], [p_height] clipped to the raster; false when empty.
static bool TsGRasterClip(const TsGRaster &p_raster, int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height, uint32_t &r_x,
                          uint32_t &r_y, uint32_t &r_width, uint32_t &r_height)
{
    int64_t t_left = std::max<int64_t>(p_x, 0), t_top = std::max<int64_t>(p_y, 0);
    // The ends are summed in 64 bits, so a large offset plus a large size cannot wrap: x -10 with
    // width 30 on a raster 100 wide gives left 0, right 20 and so width 20.
    int64_t t_right = std::min<int64_t>(p_x + p_width, p_raster.width), t_bottom = std::min<int64_t>(p_y + p_height, p_raster.height);
    if (p_width <= 0 || p_height <= 0 || t_right <= t_left || t_bottom <= t_top)
        return false;
    r_x = uint32_t(t_left);
    r_y = uint32_t(t_top);
    r_width = uint32_t(t_right - t_left);
    r_height = uint32_t(t_bottom - t_top);
    return true;
}

static void TsGRasterClear(TsGRaster &x_raster, int64_t p_x, int64_t p_y, int64_t p_width, int64_t p_height)
{
    uint32_t x, y, w, h;
    if (!TsGRasterClip(x_raster, p_x, p_y, p_width, p_height, x, y, w, h))
        return;
    uint8_t *t_row = static_cast<uint8_t *>(x_raster.pixels) + size_t(y) * x_raster.stride + size_t(x) * 4;
    for (uint32_t i = 0; i < h; i++, t_row += x_raster.stride)
        memset(t_row, 0, size_t(w) * 4);
}

void TsGRasterClearRect(TsGRaster &x_raster, const TsGIntegerRectangle &p_rect)
{
    if (TsGRasterIsWords(x_raster))
        TsGRasterClear(x_raster, p_rect.x, p_rect.y, p_rect.width, p_rect.height);
}

// [p_channel] × [p_alpha] / 255, rounded.
static uint32_t TsGRasterScale(uint32_t p_channel, uint32_t p_alpha)
{
    // Adding t / 256 to t before the shift stands in for dividing by 255: 200 at alpha 100 gives
    // 20000, then (20128 + 78) >> 8 = 78, and 255 at 255 stays 255.
    uint32_t t = p_channel * p_alpha;
    return (t + 128 + ((t + 128) >> 8)) >> 8;
}

void TsGRasterApplyAlpha(TsGRaster &x_raster, const TsGRaster &p_alpha, const TsGIntegerPoint &p_offset)
{
    if (!TsGRasterIsWords(x_raster) || p_alpha.format != kTsGRasterFormatA8 || p_alpha.pixels == nullptr ||
        p_alpha.stride < p_alpha.width)
        return;
    uint32_t x, y, w, h;
    // With the mask wholly off the raster, every pixel lies outside it, so the whole raster is
    // cleared.
    if (!TsGRasterClip(x_raster, p_offset.x, p_offset.y, p_alpha.width, p_alpha.height, x, y, w, h))
        TsGRasterClear(x_raster, 0, 0, x_raster.width, x_raster.height);
    else
    {
        // The four bands around the mask.
        TsGRasterClear(x_raster, 0, 0, x_raster.width, y);
        TsGRasterClear(x_raster, 0, int64_t(y) + h, x_raster.width, int64_t(x_raster.height) - y - h);
        TsGRasterClear(x_raster, 0, y, x, h);
        TsGRasterClear(x_raster, int64_t(x) + w, y, int64_t(x_raster.width) - x - w, h);
        // A negative offset hides the mask's first columns: at x -5 the raster's column 0 reads
        // mask column 5.
        uint32_t t_mask_x = uint32_t(std::max<int64_t>(0, -int64_t(p_offset.x)));
        uint32_t t_mask_y = uint32_t(std::max<int64_t>(0, -int64_t(p_offset.y)));
        for (uint32_t i = 0; i < h; i++)
        {
            const uint8_t *t_mask = static_cast<const uint8_t *>(p_alpha.pixels) + size_t(i + t_mask_y) * p_alpha.stride + t_mask_x;
            uint32_t *t_pixels =
                reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(x_raster.pixels) + size_t(y + i) * x_raster.stride) + x;
            for (uint32_t j = 0; j < w; j++)
            {
                uint32_t a = t_mask[j], p = t_pixels[j];
                t_pixels[j] = a << 24 | TsGRasterScale((p >> 16) & 0xFF, a) << 16 | TsGRasterScale((p >> 8) & 0xFF, a) << 8 |
                              TsGRasterScale(p & 0xFF, a);
            }
        }
    }
    x_raster.format = kTsGRasterFormatARGB;
}
