// Image bitmaps: the 32-bit pixel record every decoded frame, edited image
// and pixel buffer of the image subsystem passes through, palette bitmaps,
// 1-bit masks and 8-bit alpha planes, and the bridge to the graphics
// library's rasters and images.
//
// [SECTION] Records
// [SECTION] Creating, copying and freeing
// [SECTION] Pixels and transparency
// [SECTION] Premultiplication
// [SECTION] Palette bitmaps
// [SECTION] Masks, alpha planes and row helpers
// [SECTION] Flipping and merging
// [SECTION] Recognising image data
// [SECTION] Bridging to the graphics library
//
// A pixel is one 32-bit word in the machine's byte order, alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7 (bytes B, G, R, A in memory here).
// Whether colour is premultiplied is the holder's convention: decoders and
// the bitmaps handed to scripts and encoders hold straight colour; the
// graphics library's images and cached frames hold premultiplied colour.

#ifndef TS_IMAGES_IMAGE_BITMAP_H
#define TS_IMAGES_IMAGE_BITMAP_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

// [SECTION] Records

// The most pixels one bitmap may hold (1 GiB of pixel words): a larger size,
// such as a lying image header, fails as memory running out would, before
// anything is allocated.
constexpr uint64_t kTsImageBitmapMaxPixels = uint64_t(1) << 28;

struct TsImageBitmap
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;        // bytes from one row to the next; width × 4 here
    uint32_t *pixels;       // height × stride bytes, owned by the record
    bool has_transparency;  // some pixel has an alpha below 255
    bool has_alpha;         // some pixel has an alpha strictly between 0 and 255
};

// The palette index that means "no transparent entry" (any index not below
// the palette count means none).
constexpr uint32_t kTsImageIndexedNoTransparency = 256;

struct TsImageIndexedBitmap
{
    uint32_t width;
    uint32_t height;
    uint32_t stride;            // bytes per row of indices; equal to the width
    uint8_t *data;              // height × stride index bytes, zeroed at creation
    uint32_t palette_size;      // entries in use, 0 to 256
    uint32_t transparent_index; // the transparent entry; 256 for none
    TsColor *palette;           // 256 entries at creation, palette_size after the exact conversion
};

// One decoded frame, in arrays that loaders and representations hand on.
struct TsBitmapFrame
{
    TsImageBitmap *image; // owned by the frame array
    uint32_t duration;    // milliseconds
    float x_scale;        // frame pixels per logical pixel; 0 reads as 1
    float y_scale;
};

// [SECTION] Creating, copying and freeing

// A new bitmap of [p_width] × [p_height] with stride width × 4, both flags
// false and its pixels not cleared; false when memory runs out (or the size
// passes kTsImageBitmapMaxPixels), with nothing left allocated.
[[nodiscard]] bool TsImageBitmapCreate(uint32_t p_width, uint32_t p_height, TsImageBitmap *&r_bitmap);
// A new bitmap holding a copy of the [p_width] × [p_height] rows at
// [p_pixels], [p_stride] bytes apart; flags false.
[[nodiscard]] bool TsImageBitmapCreateWithPixels(const void *p_pixels, uint32_t p_stride, uint32_t p_width, uint32_t p_height, TsImageBitmap *&r_bitmap);
// Frees the pixels and the record; accepts null.
void TsImageFreeBitmap(TsImageBitmap *p_bitmap);
// Frees each frame's bitmap and then the array; accepts null.
void TsImageFreeFrames(TsBitmapFrame *p_frames, uint32_t p_count);
// A copy of [p_bitmap], pixels and both flags; false for null or on memory failure.
[[nodiscard]] bool TsImageCopyBitmap(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_copy);
// A copy of [p_rect] of [p_bitmap] (the whole bitmap when the rectangle
// covers it from 0,0); the flags are recomputed when the source has
// transparency.
[[nodiscard]] bool TsImageCopyBitmapRegion(const TsImageBitmap *p_bitmap, const TsRectangle &p_rect, TsImageBitmap *&r_copy);
// Copies a [p_width] × [p_height] block from ([p_sx], [p_sy]) of [p_src] to
// ([p_dx], [p_dy]) of [p_dst]: a negative coordinate is taken as 0 (the
// block moves, it does not shrink) and the block is cut to what both
// bitmaps hold. The destination's flags are recomputed when either bitmap
// has transparency.
void TsImageBitmapCopyRegionToBitmap(const TsImageBitmap *p_src, TsImageBitmap *p_dst, int32_t p_sx, int32_t p_sy, int32_t p_dx, int32_t p_dy, int32_t p_width, int32_t p_height);
// Copies [p_src_rect] of [p_src], clipped to it, to [p_dst_point] of [p_dst]
// (each coordinate clamped into the destination), as far as the
// destination reaches; flags as above.
void TsImageBitmapCopyRegionToBitmap(TsImageBitmap *p_dst, const TsImageBitmap *p_src, const TsPoint &p_dst_point, const TsRectangle &p_src_rect);
// Copies [p_height] rows of [p_width] pixels from ([p_x], [p_y]) into
// [x_buffer] rows [p_buffer_stride] bytes apart; the region must lie in the
// bitmap.
void TsImageBitmapCopyRegionToBuffer(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t p_buffer_stride, void *x_buffer);
// Writes the rows of [p_buffer] into [p_rect] (which must lie in the
// bitmap), then recomputes the flags.
void TsImageBitmapCopyRegionFromBuffer(TsImageBitmap *p_bitmap, const TsRectangle &p_rect, const void *p_buffer, uint32_t p_buffer_stride);

// [SECTION] Pixels and transparency

// The pixel word at ([p_x], [p_y]); 0 for null or a point outside.
uint32_t TsImageBitmapGetPixel(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y);
// Writes one pixel, unchecked; flags untouched.
inline void TsImageBitmapSetPixel(TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y, uint32_t p_pixel)
{
    reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride)[p_x] = p_pixel;
}
// Writes [p_pixel] into every pixel; flags untouched.
void TsImageBitmapSet(TsImageBitmap *p_bitmap, uint32_t p_pixel);
// Every byte 0; has transparency becomes true, has alpha stays.
void TsImageBitmapClear(TsImageBitmap *p_bitmap);
// The pixels of [p_rect] (inside the bitmap) become 0; has transparency true.
void TsImageBitmapClearRegion(TsImageBitmap *p_bitmap, const TsRectangle &p_rect);
// Alpha from a 1-bit mask (set 255, clear 0), colour kept; has
// transparency true when any bit was clear; has alpha false.
void TsImageBitmapSetMask(TsImageBitmap *p_bitmap, const uint8_t *p_mask, uint32_t p_mask_stride);
// Recomputes both flags from the pixels; nothing for null.
void TsImageBitmapCheckTransparency(TsImageBitmap *p_bitmap);
// The has-transparency flag; false for null.
bool TsImageBitmapHasTransparency(const TsImageBitmap *p_bitmap);
// The has-transparency flag, and has alpha through [r_has_alpha]; false,
// with [r_has_alpha] untouched, for null.
bool TsImageBitmapHasTransparency(const TsImageBitmap *p_bitmap, bool &r_has_alpha);
// The smallest rectangle holding every pixel whose alpha is above
// [p_threshold]; the whole bitmap without the has-transparency flag; an
// empty rectangle at 0,0 when no pixel counts.
TsRectangle TsImageBitmapGetOpaqueBounds(const TsImageBitmap *p_bitmap, uint8_t p_threshold);

// [SECTION] Premultiplication

// One pixel, straight to premultiplied: c × a / 255 exactly rounded; alpha
// 0 gives 0, alpha 255 the word unchanged.
inline uint32_t TsImagePixelPremultiply(uint32_t p_pixel)
{
    uint32_t t_alpha = p_pixel >> 24;
    if (t_alpha == 255)
        return p_pixel;
    if (t_alpha == 0)
        return 0;
    uint32_t t_rb = (p_pixel & 0x00FF00FF) * t_alpha + 0x00800080;
    t_rb = ((t_rb + ((t_rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t t_g = ((p_pixel >> 8) & 0xFF) * t_alpha + 0x80;
    t_g = ((t_g + (t_g >> 8)) >> 8) & 0xFF;
    return (t_alpha << 24) | t_rb | (t_g << 8);
}
// One pixel, premultiplied to straight: c × 255 / a truncated, low 8 bits
// kept; alpha 0 gives 0, alpha 255 the word unchanged.
uint32_t TsImagePixelUnpremultiply(uint32_t p_pixel);

// Straight to premultiplied in place; nothing without transparency.
void TsImageBitmapPremultiply(TsImageBitmap *p_bitmap);
// Premultiplied to straight in place; nothing without transparency.
void TsImageBitmapUnpremultiply(TsImageBitmap *p_bitmap);
// Premultiplied copies of the region (clipped to the bitmap) into
// [r_pixels], whose first pixel stands for ([p_x], [p_y]).
void TsImageBitmapPremultiplyRegion(const TsImageBitmap *p_bitmap, int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height, uint32_t p_dst_stride, void *r_pixels);
// Makes every pixel valid premultiplied colour (alpha 0 gives 0; a channel
// above its alpha is lowered to it); nothing without transparency.
void TsImageBitmapFixPremultiplied(TsImageBitmap *p_bitmap);
// Unpremultiplies every pixel whatever the flags; a channel above its
// pixel's alpha becomes 255.
void TsImageBitmapUnpremultiplyChecking(TsImageBitmap *p_bitmap);

// [SECTION] Palette bitmaps

// A palette bitmap: count 0, no transparent entry, 256 entries allocated,
// indices zeroed; false on memory failure with nothing left allocated.
[[nodiscard]] bool TsImageCreateIndexedBitmap(uint32_t p_width, uint32_t p_height, TsImageIndexedBitmap *&r_bitmap);
// Frees palette, indices and record; accepts null.
void TsImageFreeIndexedBitmap(TsImageIndexedBitmap *p_bitmap);
// True when the transparent index is below the palette count.
bool TsImageIndexedBitmapHasTransparency(const TsImageIndexedBitmap *p_bitmap);
// Appends the transparent entry (white) unless there is one; false when
// the palette is full.
bool TsImageIndexedBitmapAddTransparency(TsImageIndexedBitmap *p_bitmap);
// The exact conversion: false, with nothing made, for a pixel of partial
// alpha or more than 256 entries (the transparent one counted); pixels of
// alpha 0 give index 0 when [p_ignore_transparent], else the transparent
// entry. Entries are in order of first appearance.
[[nodiscard]] bool TsImageConvertBitmapToIndexed(const TsImageBitmap *p_bitmap, bool p_ignore_transparent, TsImageIndexedBitmap *&r_indexed);
// The exact conversion (transparent pixels taking an entry), else the
// bitmap quantised to the first 255 colours of the screen's palette,
// dithered when [p_dither], with room left for a transparent entry.
[[nodiscard]] bool TsImageForceBitmapToIndexed(const TsImageBitmap *p_bitmap, bool p_dither, TsImageIndexedBitmap *&r_indexed);
// Expands indices to pixels: the transparent entry and indices past the
// palette give 0; has transparency when the transparent index was used.
[[nodiscard]] bool TsImageConvertIndexedToBitmap(const TsImageIndexedBitmap *p_indexed, TsImageBitmap *&r_bitmap);

// One entry of the exact conversion's colour hash: a pixel word and its index.
struct TsImageColorHashEntry
{
    uint32_t pixel;
    uint32_t index;
    TsImageColorHashEntry *next;
};
// The buckets of the exact conversion's colour hash (bucket = word mod 719).
constexpr uint32_t kTsImageColorHashBuckets = 719;
// Frees the chains of a hash of kTsImageColorHashBuckets buckets.
void TsImageFreeHashTable(TsImageColorHashEntry **p_buckets);

// [SECTION] Masks, alpha planes and row helpers

// Fills [r_raster] as an 8-bit alpha raster of the given size, stride =
// width, with a zeroed block; false on memory failure.
[[nodiscard]] bool TsImageAllocMask(uint32_t p_width, uint32_t p_height, TsGRaster &r_raster);
// Frees the raster's pixels and marks them absent.
void TsImageFreeMask(TsGRaster &x_raster);

// Per row, mask bits from bit (7 − [p_first_bit]) of the row's first byte:
// a set bit keeps the colour and forces alpha 255, a clear one gives 0.
void surface_merge_with_mask(void *x_pixels, uint32_t p_stride, const void *p_mask, uint32_t p_mask_stride, uint32_t p_first_bit, uint32_t p_width, uint32_t p_height);
// A 1-bit mask, bit set when alpha is above [p_threshold]; a row's partial
// last byte has its unused low bits 0.
void surface_extract_mask(const void *p_pixels, uint32_t p_stride, void *r_mask, uint32_t p_mask_stride, uint32_t p_width, uint32_t p_height, uint8_t p_threshold);
// Alpha from an 8-bit plane: 255 forces opaque, 0 gives 0, other values
// become the alpha with the colour premultiplied by it.
void surface_merge_with_alpha(void *x_pixels, uint32_t p_stride, const void *p_alpha, uint32_t p_alpha_stride, uint32_t p_width, uint32_t p_height);
// Copies each pixel's alpha byte into the plane.
void surface_extract_alpha(const void *p_pixels, uint32_t p_stride, void *r_alpha, uint32_t p_alpha_stride, uint32_t p_width, uint32_t p_height);
// surface_extract_mask over the whole bitmap.
void TsImageBitmapExtractMask(const TsImageBitmap *p_bitmap, void *r_mask, uint32_t p_mask_stride, uint8_t p_threshold);

// [SECTION] Flipping and merging

// A mirrored copy (every row reversed); flags copied.
[[nodiscard]] bool TsImageBitmapFlipHorizontal(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_flipped);
// A copy with the rows in reverse order; flags copied.
[[nodiscard]] bool TsImageBitmapFlipVertical(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_flipped);
[[nodiscard]] bool TsImageBitmapFlip(const TsImageBitmap *p_bitmap, bool p_horizontal, TsImageBitmap *&r_flipped);
// Composites a premultiplied source block over a straight destination block
// (which is premultiplied for the operation and unpremultiplied after).
void TsImageBitmapMerge(TsImageBitmap *p_dst, const TsImageBitmap *p_src, uint32_t p_dx, uint32_t p_dy, uint32_t p_sx, uint32_t p_sy, uint32_t p_width, uint32_t p_height);

// [SECTION] Recognising image data

// At least 11 bytes: FF D8 FF E0 and "JFIF" with a zero byte at offset 6.
bool TsImageDataIsJPEG(TsDataRef p_data);
// At least 8 bytes beginning with the PNG signature.
bool TsImageDataIsPNG(TsDataRef p_data);
// At least 6 bytes beginning "GIF87a" or "GIF89a".
bool TsImageDataIsGIF(TsDataRef p_data);

// [SECTION] Bridging to the graphics library

// A raster over the bitmap's own pixels: format 0 without transparency, else
// 1 when [p_premultiplied] and 2 when straight.
TsGRaster TsImageBitmapGetTsGRaster(const TsImageBitmap *p_bitmap, bool p_premultiplied);
// A bitmap record over the raster's pixels, not owning them; both flags
// true unless the raster is opaque (format 0).
TsImageBitmap TsImageBitmapFromTsGRaster(const TsGRaster &p_raster);
// An image made from a copy of the bitmap's pixels; the bitmap stays the caller's.
[[nodiscard]] bool TsImageBitmapCopyAsTsGImage(const TsImageBitmap *p_bitmap, bool p_premultiplied, TsGImageRef &r_image);
// An image that takes over the bitmap's pixel block; the record is freed
// and [x_bitmap] set null. A bitmap the graphics library cannot take (a
// side above 32767 pixels) fails with the bitmap left as it was; any later
// failure has freed the block already, so the record is freed and
// [x_bitmap] set null as well.
[[nodiscard]] bool TsImageBitmapCopyAsTsGImageAndRelease(TsImageBitmap *&x_bitmap, bool p_premultiplied, TsGImageRef &r_image);

#endif
