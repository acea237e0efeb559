// The export dispatch and the quantisation it asks for: a bitmap's alpha
// flattened, its palette chosen (web-safe, optimal by median cut, or given
// colours) at the colour depth its count gives, the mapping dithered or
// not, and each export format's writer for 32-bit and palette bitmaps.

#include "images/quantize_export.h"

#include "images/bmp.h"
#include "images/netpbm.h"
#include "images/quantise.h"

namespace
{
// The stride counts bytes while a pixel is 32 bits wide, so the offset is added through a byte
// pointer. The product is taken in size_t so that a tall bitmap does not wrap it at 32 bits on a
// 64-bit build.
uint32_t *Row(TsImageBitmap *p_bitmap, uint32_t y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(y) * p_bitmap->stride);
}

// [p_value] × [p_alpha] / 255, rounded to nearest.
uint32_t Scale(uint32_t p_value, uint32_t p_alpha)
{
    // Adding t >> 8 before the last shift replaces a division by 255. 200 at alpha 128 gives t =
    // 25728, and (25728 + 100) >> 8 = 100 (exactly 100.39); 255 at alpha 255 gives 255 again. Both
    // arguments have to lie in 0 to 255.
    uint32_t t = p_value * p_alpha + 128;
    return (t + (t >> 8)) >> 8;
}

// The web-safe palette has 216 entries: its count is theirs.
constexpr uint32_t kTsWebSafeCount = 216;
} // namespace

void TsImageBitmapFlattenAlpha(TsImageBitmap *x_bitmap, bool p_keep_transparency)
{
    bool t_alpha = false;
    // t_alpha tells partial alpha from plain on-or-off transparency. An opaque bitmap leaves here
    // with pixels and flags untouched, whichever way p_keep_transparency is set.
    if (!TsImageBitmapHasTransparency(x_bitmap, t_alpha) || (!t_alpha && p_keep_transparency))
        return;
    bool t_transparent = false;
    for (uint32_t y = 0; y < x_bitmap->height; y++)
    {
        uint32_t *t_row = Row(x_bitmap, y);
        for (uint32_t x = 0; x < x_bitmap->width; x++)
        {
            uint32_t t_pixel = t_row[x];
            uint32_t t_a = t_pixel >> 24;
            if (t_a == 255)
                continue;
            if (t_a == 0)
            {
                t_row[x] = p_keep_transparency ? 0u : 0xFF000000u;
                // Records that a clear pixel remains. TsImageQuantizeColors later reads this
                // through has_transparency to decide whether a palette entry must be held back.
                t_transparent = t_transparent || p_keep_transparency;
                continue;
            }
            t_row[x] = 0xFF000000u | Scale((t_pixel >> 16) & 0xFF, t_a) << 16 | Scale((t_pixel >> 8) & 0xFF, t_a) << 8 |
                       Scale(t_pixel & 0xFF, t_a);
        }
    }
    // Both flags are set only after the whole pass, since they describe the rewritten pixels and
    // no longer the ones that were read.
    x_bitmap->has_alpha = false;
    x_bitmap->has_transparency = t_transparent;
}

uint32_t TsImagePaletteDepthForCount(uint32_t p_count)
{
    // Each step is the largest count that fits the depth: 2, 4 and 16 entries. So 5 colours
    // already take 4 bits and 17 take 8; counts above 256 also give 8, which makes the caller cut
    // them to 256.
    if (p_count < 3)
        return 1;
    if (p_count < 5)
        return 2;
    if (p_count <= 16)
        return 4;
    return 8;
}

bool TsImageQuantizeColors(const TsImageBitmap *p_bitmap, const TsImagePaletteSettings &p_settings, bool p_dither,
                           bool p_keep_transparency, TsImageIndexedBitmap *&r_indexed)
{
    // The requested count is settled and checked before the copy is made, so these early returns
    // have nothing to free.
    uint32_t t_requested = 0;
    switch (p_settings.type)
    {
    case kTsImagePaletteTypeWebSafe:
        t_requested = kTsWebSafeCount;
        break;
    case kTsImagePaletteTypeOptimal:
        t_requested = p_settings.count;
        break;
    case kTsImagePaletteTypeCustom:
        if (p_settings.colors == nullptr)
            return false;
        t_requested = p_settings.count;
        break;
    default:
        return false;
    }
    if (t_requested == 0)
        return false;

    // Flattening rewrites pixels, so it works on a copy and the caller's bitmap stays as it was;
    // TsImageExport still needs it for the mask.
    TsImageBitmap *t_copy = nullptr;
    if (!TsImageCopyBitmap(p_bitmap, t_copy))
        return false;
    TsImageBitmapFlattenAlpha(t_copy, p_keep_transparency);
    bool t_transparency = p_keep_transparency && t_copy->has_transparency;

    // One entry of the depth stays free for the transparent pixels.
    uint32_t t_size = (1u << TsImagePaletteDepthForCount(t_requested)) - (t_transparency ? 1 : 0);
    // The size is the smaller of the room at that depth and the count asked for. With
    // transparency, 16 colours give depth 4 and 16 - 1 = 15 usable; 216 give depth 8 and 255, cut
    // back to 216. Given colours that no longer fit are dropped from the end of the list.
    if (t_size > t_requested)
        t_size = t_requested;

    // Has to start null: that is what makes the two generators allocate a palette instead of
    // writing into one. It also marks what is freed below, as given colours are borrowed and stay
    // with the caller.
    TsColor *t_generated = nullptr;
    const TsColor *t_palette = nullptr;
    bool t_ok = true;
    switch (p_settings.type)
    {
    case kTsImagePaletteTypeWebSafe:
    {
        uint32_t t_count = 0;
        t_ok = TsImageGenerateWebsafePalette(t_count, t_generated);
        t_palette = t_generated;
        break;
    }
    case kTsImagePaletteTypeOptimal:
        t_ok = TsImageGenerateOptimalPaletteWithWeightedPixels(t_copy, t_size, t_generated);
        t_palette = t_generated;
        break;
    default:
        t_palette = p_settings.colors;
        break;
    }
    // The palette passed holds only the t_size colours; the mapping itself appends the transparent
    // entry, for which the size above left room.
    t_ok = t_ok && TsImageQuantizeImageBitmap(t_copy, t_palette, t_size, p_dither, t_transparency, r_indexed);
    if (t_generated != nullptr)
        TsMemoryDeleteArray(t_generated);
    TsImageFreeBitmap(t_copy);
    return t_ok;
}

bool TsImageEncode(const TsImageBitmap *p_bitmap, uint32_t p_format, bool p_dither, const TsImageMetadata *p_metadata,
                   TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    switch (p_format)
    {
    // Of these writers only the GIF one takes p_dither, so the setting has no effect on the other
    // formats.
    case kTsImageExportGIF:
        return TsImageEncodeGIF(p_bitmap, p_stream, p_dither, r_bytes_written);
    case kTsImageExportJPEG:
        return TsImageEncodeJPEG(p_bitmap, p_metadata, p_stream, r_bytes_written);
    case kTsImageExportPNG:
        return TsImageEncodePNG(p_bitmap, p_metadata, p_stream, r_bytes_written);
    case kTsImageExportRawARGB:
    case kTsImageExportRawABGR:
    case kTsImageExportRawRGBA:
    case kTsImageExportRawBGRA:
        return TsImageEncodeRawTrueColor(p_bitmap, p_stream, p_format, r_bytes_written);
    case kTsImageExportRawIndexed:
        return TsImageEncodeRawIndexed(p_bitmap, p_stream, r_bytes_written);
    case kTsImageExportBMP:
        return TsImageEncodeBMP(p_bitmap, p_stream, r_bytes_written);
    default:
        // Every other code (paint, xbm, xwd, raw ...) is written as PPM.
        return TsImageEncodePPM(p_bitmap, p_stream, r_bytes_written);
    }
}

bool TsImageEncode(const TsImageIndexedBitmap *p_indexed, uint32_t p_format, const TsImageMetadata *p_metadata,
                   TsSystemFileHandle *p_stream, uint32_t &r_bytes_written)
{
    switch (p_format)
    {
    case kTsImageExportGIF:
        return TsImageEncodeGIF(p_indexed, p_stream, r_bytes_written);
    case kTsImageExportRawIndexed:
        return TsImageEncodeRawIndexed(p_indexed, p_stream, r_bytes_written);
    case kTsImageExportPNG:
        return TsImageEncodePNG(p_indexed, p_metadata, p_stream, r_bytes_written);
    default:
    {
        // Formats without a palette writer go through a temporary 32-bit bitmap and the other
        // overload. GIF, PNG and raw indexed are handled above, so they are not expanded here.
        TsImageBitmap *t_bitmap = nullptr;
        if (!TsImageConvertIndexedToBitmap(p_indexed, t_bitmap))
            return false;
        bool t_ok = TsImageEncode(t_bitmap, p_format, false, p_metadata, p_stream, r_bytes_written);
        TsImageFreeBitmap(t_bitmap);
        return t_ok;
    }
    }
}

bool TsImageExport(const TsImageBitmap *p_bitmap, uint32_t p_format, const TsImagePaletteSettings *p_palette, bool p_dither,
                   const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask_stream)
{
    uint32_t t_written = 0;
    bool t_ok;
    if (p_palette != nullptr && p_palette->type != kTsImagePaletteTypeNone)
    {
        // Only GIF and PNG keep the transparent pixels as a palette entry.
        TsImageIndexedBitmap *t_indexed = nullptr;
        t_ok = TsImageQuantizeColors(p_bitmap, *p_palette, p_dither,
                                     p_format == kTsImageExportGIF || p_format == kTsImageExportPNG, t_indexed) &&
               TsImageEncode(t_indexed, p_format, p_metadata, p_stream, t_written);
        // Runs after a failed quantisation or write too, so the palette bitmap does not outlive
        // this block whatever the result.
        TsImageFreeIndexedBitmap(t_indexed);
    }
    else
        t_ok = TsImageEncode(p_bitmap, p_format, p_dither, p_metadata, p_stream, t_written);
    // The mask comes from p_bitmap and not from the quantised image, whose transparency is
    // flattened away for formats other than GIF and PNG. It is skipped once the image itself has
    // failed.
    if (t_ok && p_mask_stream != nullptr)
        t_ok = TsImageEncodePBM(p_bitmap, p_mask_stream, t_written);
    return t_ok;
}

void TsImageParseMetadata(TsArrayRef p_array, TsImageMetadata &r_metadata)
{
    // Cleared first, so that each way out without a usable density leaves a record that claims
    // none.
    r_metadata = TsImageMetadata{0, 0.0};
    if (p_array == nullptr)
        return;
    TsNameRef t_key = nullptr;
    if (!TsNameCreateWithCString("density", t_key))
        return;
    TsValueRef t_value = nullptr;
    double t_density = 0;
    bool t_number = false;
    if (TsArrayFetchValue(p_array, false, t_key, t_value) && t_value != nullptr)
    {
        if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeNumber)
        {
            t_density = TsNumberFetchAsReal(static_cast<TsNumberRef>(t_value));
            t_number = true;
        }
        else if (TsValueGetTypeCode(t_value) == kTsValueTypeCodeString)
            t_number = TsStringToDouble(static_cast<TsStringRef>(t_value), t_density);
    }
    TsValueRelease(t_key);
    if (t_number)
        r_metadata = TsImageMetadata{kTsImageMetadataHasDensity, t_density};
}
