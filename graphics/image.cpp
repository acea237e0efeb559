// Rasters, bitmaps and images: the three ownership modes of raster import,
// premultiplication, the immutable reference-counted image and device masks.

#include "graphics/graphics-private.h"

#include <cstring>
#include <new>

// Imports caller pixels as bitmaps Cairo can draw, wraps them in reference-counted images, and
// turns device masks into 8-bit coverage. An import checks size and stride, then borrows, adopts
// or copies the pixels, and premultiplies them in place if the format calls for it. The
// owns_pixels flag travels with the bitmap and alone decides whether TsGBitmapFinalize frees the
// memory. Bitmaps are copied as plain structs, so of several copies with the flag set just one may
// be finalized. Borrowed pixels must outlive every bitmap, image or raster that points at them.
uint32_t TsGPixelPremultiply(uint32_t p_pixel)
{
    // Two channels at a time on the masks 0x00FF00FF; c·a / 255 rounded as
    // (t + 128 + ((t + 128) >> 8)) >> 8.
    uint32_t t_alpha = p_pixel >> 24;
    // Each channel has a 16-bit lane: at most 255 * 255 + 128 = 65153, so blue cannot carry into
    // red.
    uint32_t t_rb = (p_pixel & 0x00FF00FF) * t_alpha + 0x00800080;
    // The inner mask removes red bits that the shift moved into the blue lane. For red 255 at
    // alpha 128: 32640 + 128 = 32768, plus 128 is 32896, and the high byte gives 128.
    t_rb = ((t_rb + ((t_rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t t_g = ((p_pixel >> 8) & 0xFF) * t_alpha + 0x80;
    t_g = ((t_g + (t_g >> 8)) >> 8) & 0xFF;
    return (t_alpha << 24) | t_rb | (t_g << 8);
}

bool TsGBitmapComputeSize(uint32_t p_width, uint32_t p_height, uint32_t p_bytes_per_pixel, size_t &r_stride, size_t &r_size)
{
    // Cairo draws into surfaces of at most 32767 pixels a side with strides
    // that are multiples of 4; the byte size stays below 2 GiB so that no
    // 32-bit offset arithmetic in the back end can wrap.
    if (p_width > kTsGMaximumSurfaceDimension || p_height > kTsGMaximumSurfaceDimension)
        return false;
    // Rounds the row up to a multiple of 4: five 1-byte pixels take 8 bytes. Working in 64 bits
    // keeps the products exact until the limit is tested; 32767 by 32767 pixels of 4 bytes pass
    // the side limit but fail the size limit.
    uint64_t t_stride = (uint64_t(p_width) * p_bytes_per_pixel + 3) & ~uint64_t(3);
    uint64_t t_size = t_stride * p_height;
    if (t_size > uint64_t(INT32_MAX))
        return false;
    // The results are written on success only, so a caller must not read them after false.
    r_stride = size_t(t_stride);
    r_size = size_t(t_size);
    return true;
}

bool TsGBitmapAllocate(TsGBitmapKind p_kind, uint32_t p_width, uint32_t p_height, bool p_clear, TsGBitmap &r_bitmap)
{
    size_t t_stride, t_size;
    if (!TsGBitmapComputeSize(p_width, p_height, p_kind == kTsGBitmapKindAlpha ? 1 : 4, t_stride, t_size))
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    void *t_pixels;
    // Clearing is optional because a caller that overwrites the pixels does not need it.
    if (!(p_clear ? TsMemoryNew(t_size, t_pixels) : TsMemoryAllocate(t_size, t_pixels)))
        return false;
    r_bitmap = TsGBitmap{p_kind, p_width, p_height, t_stride, t_pixels, true};
    return true;
}

void TsGBitmapFinalize(TsGBitmap &x_bitmap)
{
    if (x_bitmap.owns_pixels)
        TsMemoryDeallocate(x_bitmap.pixels);
    // Drops the pointer just freed or borrowed, so the variable no longer refers to those pixels.
    x_bitmap = TsGBitmap{};
}

// The surface draws straight from the bitmap's memory and does not own it, so the pixels must stay
// in place until the surface is finished or destroyed.
cairo_surface_t *TsGBitmapCreateSurface(const TsGBitmap &p_bitmap)
{
    cairo_format_t t_format = p_bitmap.kind == kTsGBitmapKindAlpha ? CAIRO_FORMAT_A8
                              : p_bitmap.kind == kTsGBitmapKindOpaque ? CAIRO_FORMAT_RGB24
                                                                      : CAIRO_FORMAT_ARGB32;
    cairo_surface_t *t_surface =
        TsGCairo().cairo_image_surface_create_for_data(static_cast<unsigned char *>(p_bitmap.pixels), t_format,
                                                       int(p_bitmap.width), int(p_bitmap.height), int(p_bitmap.stride));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // tested; callers then need only test for null.
    if (TsGCairo().cairo_surface_status(t_surface) != CAIRO_STATUS_SUCCESS)
    {
        TsGCairo().cairo_surface_destroy(t_surface);
        return nullptr;
    }
    return t_surface;
}

bool TsGRasterToBitmap(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGBitmap &r_bitmap)
{
    // Relies on these two enumerators being the highest valid values of their types.
    if (p_raster.format > kTsGRasterFormatA8 || p_ownership > kTsGPixelOwnershipTypeCopy)
        return false;
    TsGBitmapKind t_kind = p_raster.format == kTsGRasterFormatA8     ? kTsGBitmapKindAlpha
                           : p_raster.format == kTsGRasterFormatNone ? kTsGBitmapKindOpaque
                                                                     : kTsGBitmapKindPremultiplied;
    uint32_t t_pixel_bytes = t_kind == kTsGBitmapKindAlpha ? 1 : 4;

    // A raster whose rows overlap, or that has no pixels, would be read past
    // its end: refuse it.
    size_t t_packed_stride, t_size;
    // The packed stride is not used further; the call enforces the size limits, and t_size tells
    // an empty raster from one that needs pixels.
    if (!TsGBitmapComputeSize(p_raster.width, p_raster.height, t_pixel_bytes, t_packed_stride, t_size))
        return false;
    uint64_t t_row_bytes = uint64_t(p_raster.width) * t_pixel_bytes;
    // Null pixels pass only for an empty raster. The caller's stride may exceed the packed one, so
    // its product with the height is limited separately.
    if (p_raster.stride < t_row_bytes || (p_raster.pixels == nullptr && t_size != 0) ||
        uint64_t(p_raster.stride) * p_raster.height > uint64_t(INT32_MAX))
        return false;

    // Unpremultiplied pixels are converted, so they are copied unless the
    // bitmap owns them; a stride Cairo cannot draw with is copied too.
    bool t_cairo_stride = p_raster.stride % 4 == 0;
    TsGPixelOwnershipType t_ownership = p_ownership;
    // Premultiplying writes in place, which would alter pixels that still belong to the caller.
    if (p_raster.format == kTsGRasterFormatUnpremultipliedARGB && t_ownership != kTsGPixelOwnershipTypeTake)
        t_ownership = kTsGPixelOwnershipTypeCopy;
    // Only a reference is changed to a copy. A taken raster with such a stride keeps its mode, so
    // that the original is freed once it has been copied.
    if (!t_cairo_stride && t_ownership == kTsGPixelOwnershipTypeReference)
        t_ownership = kTsGPixelOwnershipTypeCopy;

    // Starts as a borrowed view with the raster's own stride; the copying branch replaces the
    // whole struct with an owning one.
    TsGBitmap t_bitmap{t_kind, p_raster.width, p_raster.height, p_raster.stride, p_raster.pixels, false};
    if (t_ownership == kTsGPixelOwnershipTypeCopy || !t_cairo_stride)
    {
        if (!TsGBitmapAllocate(t_kind, p_raster.width, p_raster.height, false, t_bitmap))
            return false;
        // Copies row by row because the strides can differ: an 8-bit raster of width 5 and stride
        // 5 goes into rows of 8 bytes, whose last 3 are not written.
        for (uint32_t y = 0; y < p_raster.height; y++)
            memcpy(static_cast<uint8_t *>(t_bitmap.pixels) + y * t_bitmap.stride,
                   static_cast<const uint8_t *>(p_raster.pixels) + size_t(y) * p_raster.stride, size_t(t_row_bytes));
        if (t_ownership == kTsGPixelOwnershipTypeTake)
            TsMemoryDeallocate(p_raster.pixels);
    }
    else if (t_ownership == kTsGPixelOwnershipTypeTake)
        t_bitmap.owns_pixels = true;

    // Any unpremultiplied raster is by now either copied or taken, so these writes touch only
    // pixels the bitmap owns.
    if (p_raster.format == kTsGRasterFormatUnpremultipliedARGB)
        for (uint32_t y = 0; y < t_bitmap.height; y++)
        {
            uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(t_bitmap.pixels) + y * t_bitmap.stride);
            for (uint32_t x = 0; x < t_bitmap.width; x++)
                t_row[x] = TsGPixelPremultiply(t_row[x]);
        }
    r_bitmap = t_bitmap;
    return true;
}

// Takes over the bitmap's pixels whatever the result: the image holds them on success and they are
// finalized here on failure. The caller must not finalize p_bitmap afterwards.
bool TsGImageCreateWithBitmap(TsGBitmap &p_bitmap, TsGImageRef &r_image)
{
    void *t_block;
    if (!TsMemoryNew(sizeof(__TsGImage), t_block))
    {
        TsGBitmapFinalize(p_bitmap);
        return false;
    }
    TsGImageRef t_image = new (t_block) __TsGImage;
    t_image->bitmap = p_bitmap;
    t_image->valid = true;
    // This first reference belongs to the caller, who gives it up with TsGImageRelease.
    t_image->references.store(1);
    r_image = t_image;
    return true;
}

bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGPixelOwnershipType p_ownership, TsGImageRef &r_image)
{
    TsGBitmap t_bitmap;
    if (!TsGRasterToBitmap(p_raster, p_ownership, t_bitmap))
        return false;
    return TsGImageCreateWithBitmap(t_bitmap, r_image);
}

// The pixels must outlive the image and stay unchanged, unless the import had to copy them for
// their format or stride.
bool TsGImageCreateWithRasterNoCopy(const TsGRaster &p_raster, TsGImageRef &r_image)
{
    return TsGImageCreateWithRaster(p_raster, kTsGPixelOwnershipTypeReference, r_image);
}

// The pixels end up in TsMemoryDeallocate, so they must come from the matching allocator.
bool TsGImageCreateWithRasterAndRelease(const TsGRaster &p_raster, TsGImageRef &r_image)
{
    return TsGImageCreateWithRaster(p_raster, kTsGPixelOwnershipTypeTake, r_image);
}

bool TsGImageCreateWithRaster(const TsGRaster &p_raster, TsGImageRef &r_image)
{
    return TsGImageCreateWithRaster(p_raster, kTsGPixelOwnershipTypeCopy, r_image);
}

bool TsGImageCreateWithData(const void *, size_t, TsGImageRef &)
{
    return false;
}

bool TsGImageCreateWithFilename(const char *, TsGImageRef &)
{
    return false;
}

TsGImageRef TsGImageRetain(TsGImageRef p_image)
{
    // Relaxed order is enough, since the caller already holds a reference that keeps the image
    // alive.
    if (p_image != nullptr)
        p_image->references.fetch_add(1, std::memory_order_relaxed);
    return p_image;
}

void TsGImageRelease(TsGImageRef p_image)
{
    if (p_image == nullptr)
        return;
    // fetch_sub returns the earlier count, so 1 marks the last holder. The acquire-release order
    // makes other threads' use of the image finish before it is destroyed.
    if (p_image->references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    TsGBitmapFinalize(p_image->bitmap);
    // The object was built with placement new, so its destructor is called by hand before the
    // block is freed.
    p_image->~__TsGImage();
    TsMemoryDelete(p_image);
}

bool TsGImageIsValid(TsGImageRef p_image)
{
    return p_image != nullptr && p_image->valid;
}

uint32_t TsGImageGetWidth(TsGImageRef p_image)
{
    return p_image->bitmap.width;
}

uint32_t TsGImageGetHeight(TsGImageRef p_image)
{
    return p_image->bitmap.height;
}

TsGSize TsGImageGetSize(TsGImageRef p_image)
{
    if (!TsGImageIsValid(p_image))
        return TsGSize{0, 0};
    return TsGSize{float(p_image->bitmap.width), float(p_image->bitmap.height)};
}

// Goes by the kind, not the pixels: an ARGB image whose alphas are all 255 is still not reported
// as opaque.
bool TsGImageIsOpaque(TsGImageRef p_image)
{
    return p_image != nullptr && p_image->bitmap.kind == kTsGBitmapKindOpaque;
}

bool TsGImageHasPartialTransparency(TsGImageRef p_image)
{
    if (!TsGImageIsValid(p_image) || p_image->bitmap.kind == kTsGBitmapKindOpaque)
        return false;
    if (p_image->bitmap.kind == kTsGBitmapKindAlpha)
        return true;
    const TsGBitmap &t_bitmap = p_image->bitmap;
    for (uint32_t y = 0; y < t_bitmap.height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_bitmap.pixels) + y * t_bitmap.stride);
        for (uint32_t x = 0; x < t_bitmap.width; x++)
        {
            uint32_t t_alpha = t_row[x] >> 24;
            // Fully clear and fully solid pixels do not count, so an image made up of just those
            // gives false.
            if (t_alpha != 0 && t_alpha != 255)
                return true;
        }
    }
    return false;
}

// The raster points into the image without retaining it, so it is usable only while a reference is
// held. Pixels imported unpremultiplied come back as premultiplied ARGB.
bool TsGImageGetRaster(TsGImageRef p_image, TsGRaster &r_raster)
{
    if (!TsGImageIsValid(p_image))
        return false;
    const TsGBitmap &t_bitmap = p_image->bitmap;
    r_raster.format = t_bitmap.kind == kTsGBitmapKindAlpha    ? kTsGRasterFormatA8
                      : t_bitmap.kind == kTsGBitmapKindOpaque ? kTsGRasterFormatNone
                                                              : kTsGRasterFormatARGB;
    r_raster.width = t_bitmap.width;
    r_raster.height = t_bitmap.height;
    r_raster.stride = uint32_t(t_bitmap.stride);
    r_raster.pixels = t_bitmap.pixels;
    return true;
}

bool TsGImageGetPixel(TsGImageRef p_image, uint32_t p_x, uint32_t p_y, uint32_t &r_pixel)
{
    if (!TsGImageIsValid(p_image) || p_x >= p_image->bitmap.width || p_y >= p_image->bitmap.height)
        return false;
    const uint8_t *t_row = static_cast<const uint8_t *>(p_image->bitmap.pixels) + p_y * p_image->bitmap.stride;
    // An alpha-only image yields its coverage, 0 to 255, in the low byte; other kinds yield the
    // stored 32-bit pixel with its colour premultiplied.
    if (p_image->bitmap.kind == kTsGBitmapKindAlpha)
        r_pixel = t_row[p_x];
    else
        memcpy(&r_pixel, t_row + size_t(p_x) * 4, 4);
    return true;
}

// [SECTION] Masks

bool TsGMaskCreateWithInfoAndRelease(const TsGDeviceMaskInfo &p_info, TsGMaskRef &r_mask)
{
    // One-bit rows, like 8-bit ones, are a width of bytes apart (the bits of
    // a row fill its first ceil(width / 8) bytes).
    uint64_t t_row_bytes = 0;
    bool t_known = true;
    switch (p_info.format)
    {
    case kTsGDeviceMaskFormat1Bit:
    case kTsGDeviceMaskFormat8Bit:
        t_row_bytes = uint64_t(p_info.width > 0 ? p_info.width : 0);
        break;
    case kTsGDeviceMaskFormat32Bit:
        t_row_bytes = uint64_t(p_info.width > 0 ? p_info.width : 0) * 4;
        break;
    default:
        t_known = false;
    }
    // Sums in 64 bits so that an edge past the 32-bit range is caught: x 2147483600 with width 100
    // gives 2147483700 and is refused.
    int64_t t_right = int64_t(p_info.x) + p_info.width, t_bottom = int64_t(p_info.y) + p_info.height;
    if (!t_known || p_info.width < 0 || p_info.height < 0 || uint32_t(p_info.width) > kTsGMaximumSurfaceDimension ||
        uint32_t(p_info.height) > kTsGMaximumSurfaceDimension || t_right > INT32_MAX || t_bottom > INT32_MAX)
    {
        // The data is owned from the moment of the call, so each failure path frees it.
        TsMemoryDeallocate(p_info.data);
        return false;
    }
    TsGMaskRef t_mask;
    if (!TsMemoryNew(t_mask))
    {
        TsMemoryDeallocate(p_info.data);
        return false;
    }
    t_mask->image = static_cast<uint8_t *>(p_info.data);
    t_mask->left = p_info.x;
    t_mask->top = p_info.y;
    t_mask->right = int32_t(t_right);
    t_mask->bottom = int32_t(t_bottom);
    t_mask->row_bytes = uint32_t(t_row_bytes);
    t_mask->format = p_info.format;
    r_mask = t_mask;
    return true;
}

void TsGMaskRelease(TsGMaskRef p_mask)
{
    if (p_mask == nullptr)
        return;
    TsMemoryDeallocate(p_mask->image);
    TsMemoryDelete(p_mask);
}

TsGRectangle TsGMaskGetBounds(TsGMaskRef p_mask)
{
    if (p_mask == nullptr)
        return TsGRectangle{0, 0, 0, 0};
    return TsGRectangle{float(p_mask->left), float(p_mask->top), float(int64_t(p_mask->right) - p_mask->left),
                        float(int64_t(p_mask->bottom) - p_mask->top)};
}

// The coverage may share the mask's memory, so it must not be used after the mask is released.
// Callers finalize it in either case; the ownership flag settles what is freed.
bool TsGMaskGetCoverage(TsGMaskRef p_mask, TsGBitmap &r_coverage)
{
    uint32_t t_width = uint32_t(p_mask->right - p_mask->left), t_height = uint32_t(p_mask->bottom - p_mask->top);
    // Cairo needs strides in multiples of 4: an 8-bit mask 8 wide is shared, while one 10 wide is
    // copied into rows of 12 bytes.
    if (p_mask->format == kTsGDeviceMaskFormat8Bit && p_mask->row_bytes % 4 == 0)
    {
        r_coverage = TsGBitmap{kTsGBitmapKindAlpha, t_width, t_height, p_mask->row_bytes, p_mask->image, false};
        return true;
    }
    TsGBitmap t_coverage;
    // Cleared, so a mask without data, for which the loop below does not run, gives zero coverage.
    if (!TsGBitmapAllocate(kTsGBitmapKindAlpha, t_width, t_height, true, t_coverage))
        return false;
    for (uint32_t y = 0; y < t_height && p_mask->image != nullptr; y++)
    {
        const uint8_t *t_source = p_mask->image + size_t(y) * p_mask->row_bytes;
        uint8_t *t_target = static_cast<uint8_t *>(t_coverage.pixels) + y * t_coverage.stride;
        for (uint32_t x = 0; x < t_width; x++)
            switch (p_mask->format)
            {
            case kTsGDeviceMaskFormat1Bit:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 with 0x80 >> 2 =
                // 0x20.
                t_target[x] = (t_source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
                break;
            case kTsGDeviceMaskFormat8Bit:
                t_target[x] = t_source[x];
                break;
            case kTsGDeviceMaskFormat32Bit:
            {
                uint32_t t_word;
                memcpy(&t_word, t_source + size_t(x) * 4, 4);
                // Only the top byte counts as coverage: 0x80FFFFFF gives 128.
                t_target[x] = uint8_t(t_word >> 24);
                break;
            }
            }
    }
    r_coverage = t_coverage;
    return true;
}
