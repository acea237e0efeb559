// Image bitmaps: creating, copying, clearing and region copies, pixel
// access, the transparency scan, premultiplication, opaque bounds, flips and
// merges, data recognition and the bridge to the graphics library.

#include "images/image_bitmap.h"

#include <cstring>

// The graphics library's largest image side; a bitmap beyond it is refused
// before the library is asked to take its pixels.
static constexpr uint32_t kTsImageGraphicsMaxSide = 32767;

// The start of row p_y. The stride is in bytes, so the step is made on a byte pointer: with a
// stride of 16, row 3 starts 48 bytes in. The row is not checked against the height, and the
// pointer is writable even for a const bitmap.
static inline uint32_t *bitmap_row(const TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride);
}

// [SECTION] Creating, copying and freeing

// The size from which a bitmap's pixels take huge pages.
constexpr uint64_t kTsImageBitmapLargeBytes = 1 << 20;

// Makes a bitmap with tightly packed rows whose pixels the caller must fill before reading them.
// On failure nothing stays allocated and r_bitmap is left untouched.
bool TsImageBitmapCreate(uint32_t p_width, uint32_t p_height, TsImageBitmap *&r_bitmap)
{
    // The stride is 32-bit and the pixel count bounded, so that every size
    // computed from a header stays in range.
    uint64_t t_pixels = uint64_t(p_width) * p_height;
    // The width limit keeps p_width * 4 within the 32-bit stride; the pixel count is multiplied in
    // 64 bits, so it cannot wrap before it is compared.
    if (p_width > UINT32_MAX / 4 || t_pixels > kTsImageBitmapMaxPixels)
        return false;
    TsImageBitmap *t_bitmap;
    if (!TsMemoryNew(t_bitmap))
        return false;
    // A large bitmap is written all over as soon as it is made (a decoder's
    // rows, a scaled copy): it takes a table's huge pages, so that its first
    // writes fault 2 MB at a time rather than 4 KB. Both kinds of block are
    // freed by TsMemoryDeallocate.
    void *t_block;
    // 512 × 512 pixels take exactly 1 << 20 bytes and so get a table; 511 × 512 take 1,046,528 and
    // get an ordinary block.
    bool t_made = t_pixels * 4 >= kTsImageBitmapLargeBytes ? TsMemoryNewTable(uindex_t(t_pixels), 4, t_block)
                                                           : TsMemoryAllocate(size_t(t_pixels) * 4, t_block);
    if (!t_made)
    {
        TsMemoryDelete(t_bitmap);
        return false;
    }
    t_bitmap->width = p_width;
    t_bitmap->height = p_height;
    t_bitmap->stride = p_width * 4;
    t_bitmap->pixels = static_cast<uint32_t *>(t_block);
    // A new bitmap counts as opaque. Whoever writes transparent pixels must set the flags or run
    // TsImageBitmapCheckTransparency, because premultiplying, the opaque bounds and the raster
    // format all go by has_transparency without looking at the pixels.
    t_bitmap->has_transparency = false;
    t_bitmap->has_alpha = false;
    r_bitmap = t_bitmap;
    return true;
}

// Copies rows of p_stride bytes into a packed bitmap. The flags stay false whatever the pixels
// hold; a caller whose pixels may be transparent has to run the transparency scan afterwards.
bool TsImageBitmapCreateWithPixels(const void *p_pixels, uint32_t p_stride, uint32_t p_width, uint32_t p_height, TsImageBitmap *&r_bitmap)
{
    TsImageBitmap *t_bitmap;
    if (!TsImageBitmapCreate(p_width, p_height, t_bitmap))
        return false;
    // Equal strides mean that the source has no padding, so one block copy does; otherwise only
    // the p_width * 4 pixel bytes of each row are taken.
    if (p_stride == t_bitmap->stride)
        memcpy(t_bitmap->pixels, p_pixels, size_t(p_stride) * p_height);
    else
        for (uint32_t y = 0; y < p_height; y++)
            memcpy(bitmap_row(t_bitmap, y), static_cast<const uint8_t *>(p_pixels) + size_t(y) * p_stride, size_t(p_width) * 4);
    r_bitmap = t_bitmap;
    return true;
}

// Takes null, so cleanup code can call it for a bitmap that was never made.
void TsImageFreeBitmap(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return;
    TsMemoryDeallocate(p_bitmap->pixels);
    TsMemoryDelete(p_bitmap);
}

// Frees the image of each frame and then the array itself; p_count must not exceed the array's
// length.
void TsImageFreeFrames(TsBitmapFrame *p_frames, uint32_t p_count)
{
    if (p_frames == nullptr)
        return;
    for (uint32_t i = 0; i < p_count; i++)
        TsImageFreeBitmap(p_frames[i].image);
    TsMemoryDeleteArray(p_frames);
}

bool TsImageCopyBitmap(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_copy)
{
    if (p_bitmap == nullptr)
        return false;
    TsImageBitmap *t_copy;
    if (!TsImageBitmapCreate(p_bitmap->width, p_bitmap->height, t_copy))
        return false;
    // The single block copy needs a source whose rows are packed at width * 4 bytes, the stride
    // TsImageBitmapCreate gives, since the copy is allocated with that stride.
    memcpy(t_copy->pixels, p_bitmap->pixels, size_t(p_bitmap->height) * p_bitmap->stride);
    t_copy->has_transparency = p_bitmap->has_transparency;
    t_copy->has_alpha = p_bitmap->has_alpha;
    r_copy = t_copy;
    return true;
}

bool TsImageCopyBitmapRegion(const TsImageBitmap *p_bitmap, const TsRectangle &p_rect, TsImageBitmap *&r_copy)
{
    if (p_bitmap == nullptr)
        return false;
    // A rectangle covering the whole bitmap takes the plain copy, which carries the flags over and
    // needs no scan.
    if (p_rect.x == 0 && p_rect.y == 0 && p_rect.width == p_bitmap->width && p_rect.height == p_bitmap->height)
        return TsImageCopyBitmap(p_bitmap, r_copy);
    TsImageBitmap *t_copy;
    if (!TsImageBitmapCreate(p_rect.width, p_rect.height, t_copy))
        return false;
    // A rectangle reaching past the source leaves part of the copy unwritten:
    // that part is cleared rather than left holding whatever memory held.
    if (p_rect.x < 0 || p_rect.y < 0 || uint32_t(p_rect.x) + p_rect.width > p_bitmap->width ||
        uint32_t(p_rect.y) + p_rect.height > p_bitmap->height)
        memset(t_copy->pixels, 0, size_t(t_copy->height) * t_copy->stride);
    TsImageBitmapCopyRegionToBitmap(p_bitmap, t_copy, p_rect.x, p_rect.y, 0, 0, p_rect.width, p_rect.height);
    if (p_bitmap->has_transparency)
        TsImageBitmapCheckTransparency(t_copy);
    r_copy = t_copy;
    return true;
}

// Copies a block of pixels as they are, without blending, after cutting its size to what both
// bitmaps can hold. The caller may therefore pass a block that runs over the right or bottom edge.
void TsImageBitmapCopyRegionToBitmap(const TsImageBitmap *p_src, TsImageBitmap *p_dst, int32_t p_sx, int32_t p_sy, int32_t p_dx, int32_t p_dy, int32_t p_width, int32_t p_height)
{
    int64_t t_sx = p_sx < 0 ? 0 : p_sx, t_sy = p_sy < 0 ? 0 : p_sy;
    int64_t t_dx = p_dx < 0 ? 0 : p_dx, t_dy = p_dy < 0 ? 0 : p_dy;
    int64_t t_rows = p_height;
    // The room left is worked out in signed 64 bits, so a start past the edge gives a negative
    // number, not a huge one. With a source 10 wide, p_sx 7 and p_width 5, only 3 columns remain.
    t_rows = t_rows < int64_t(p_src->height) - t_sy ? t_rows : int64_t(p_src->height) - t_sy;
    t_rows = t_rows < int64_t(p_dst->height) - t_dy ? t_rows : int64_t(p_dst->height) - t_dy;
    int64_t t_columns = p_width;
    t_columns = t_columns < int64_t(p_src->width) - t_sx ? t_columns : int64_t(p_src->width) - t_sx;
    t_columns = t_columns < int64_t(p_dst->width) - t_dx ? t_columns : int64_t(p_dst->width) - t_dx;
    // An empty block returns before the flags are looked at, so the destination is left exactly as
    // it was.
    if (t_rows <= 0 || t_columns <= 0)
        return;
    for (int64_t y = 0; y < t_rows; y++)
        memcpy(bitmap_row(p_dst, uint32_t(t_dy + y)) + t_dx, bitmap_row(p_src, uint32_t(t_sy + y)) + t_sx, size_t(t_columns) * 4);
    // The destination is scanned even when only it was transparent, since the copy may have
    // covered its last transparent pixel. Opaque over opaque stays opaque and is spared the scan.
    if (p_src->has_transparency || p_dst->has_transparency)
        TsImageBitmapCheckTransparency(p_dst);
}

void TsImageBitmapCopyRegionToBitmap(TsImageBitmap *p_dst, const TsImageBitmap *p_src, const TsPoint &p_dst_point, const TsRectangle &p_src_rect)
{
    // Clip the source rectangle to the source.
    int64_t t_left = p_src_rect.x < 0 ? 0 : p_src_rect.x, t_top = p_src_rect.y < 0 ? 0 : p_src_rect.y;
    // The far edges are worked out from the unclipped position, so a part lying left of the source
    // is cut from the width: x -2 with width 5 leaves columns 0 to 2.
    int64_t t_right = int64_t(p_src_rect.x) + p_src_rect.width, t_bottom = int64_t(p_src_rect.y) + p_src_rect.height;
    t_right = t_right < int64_t(p_src->width) ? t_right : int64_t(p_src->width);
    t_bottom = t_bottom < int64_t(p_src->height) ? t_bottom : int64_t(p_src->height);
    if (t_right <= t_left || t_bottom <= t_top)
        return;
    // The destination point, each coordinate clamped into the destination.
    int64_t t_dx = p_dst_point.x < 0 ? 0 : p_dst_point.x, t_dy = p_dst_point.y < 0 ? 0 : p_dst_point.y;
    // A point beyond the destination is clamped to its far edge, where no columns or rows are
    // left, and the test below then returns.
    t_dx = t_dx < int64_t(p_dst->width) ? t_dx : int64_t(p_dst->width);
    t_dy = t_dy < int64_t(p_dst->height) ? t_dy : int64_t(p_dst->height);
    int64_t t_columns = t_right - t_left, t_rows = t_bottom - t_top;
    t_columns = t_columns < int64_t(p_dst->width) - t_dx ? t_columns : int64_t(p_dst->width) - t_dx;
    t_rows = t_rows < int64_t(p_dst->height) - t_dy ? t_rows : int64_t(p_dst->height) - t_dy;
    if (t_rows <= 0 || t_columns <= 0)
        return;
    for (int64_t y = 0; y < t_rows; y++)
        memcpy(bitmap_row(p_dst, uint32_t(t_dy + y)) + t_dx, bitmap_row(p_src, uint32_t(t_top + y)) + t_left, size_t(t_columns) * 4);
    if (p_src->has_transparency || p_dst->has_transparency)
        TsImageBitmapCheckTransparency(p_dst);
}

// Nothing is clipped here: the region must lie inside the bitmap, and the buffer must have room
// for p_height rows set p_buffer_stride bytes apart.
void TsImageBitmapCopyRegionToBuffer(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t p_buffer_stride, void *x_buffer)
{
    for (uint32_t y = 0; y < p_height; y++)
        memcpy(static_cast<uint8_t *>(x_buffer) + size_t(y) * p_buffer_stride, bitmap_row(p_bitmap, p_y + y) + p_x, size_t(p_width) * 4);
}

// The rectangle must lie inside the bitmap, as its position and size are used unchecked.
void TsImageBitmapCopyRegionFromBuffer(TsImageBitmap *p_bitmap, const TsRectangle &p_rect, const void *p_buffer, uint32_t p_buffer_stride)
{
    for (uint32_t y = 0; y < p_rect.height; y++)
        memcpy(bitmap_row(p_bitmap, uint32_t(p_rect.y) + y) + p_rect.x, static_cast<const uint8_t *>(p_buffer) + size_t(y) * p_buffer_stride, size_t(p_rect.width) * 4);
    // The new pixels can bring in transparency or cover the last of it, so the whole bitmap is
    // scanned, not just the rectangle.
    TsImageBitmapCheckTransparency(p_bitmap);
}

// [SECTION] Pixels and transparency

uint32_t TsImageBitmapGetPixel(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y)
{
    // Null and positions outside the bitmap answer 0, the same value as a fully transparent black
    // pixel; a caller cannot tell the two apart.
    if (p_bitmap == nullptr || p_x >= p_bitmap->width || p_y >= p_bitmap->height)
        return 0;
    return bitmap_row(p_bitmap, p_y)[p_x];
}

// Fills the pixels only. The flags keep their old values, so a fill that changes whether the
// bitmap is transparent has to be followed by setting them or by a scan.
void TsImageBitmapSet(TsImageBitmap *p_bitmap, uint32_t p_pixel)
{
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            t_row[x] = p_pixel;
    }
}

void TsImageBitmapClear(TsImageBitmap *p_bitmap)
{
    memset(p_bitmap->pixels, 0, size_t(p_bitmap->height) * p_bitmap->stride);
    // Set without a scan, since each pixel is now 0 and so fully transparent.
    p_bitmap->has_transparency = true;
}

// Clears the rectangle to transparent without clipping it, so callers check it first, as the GIF
// loader does with gif_rect_in_canvas.
void TsImageBitmapClearRegion(TsImageBitmap *p_bitmap, const TsRectangle &p_rect)
{
    for (uint32_t y = 0; y < p_rect.height; y++)
        memset(bitmap_row(p_bitmap, uint32_t(p_rect.y) + y) + p_rect.x, 0, size_t(p_rect.width) * 4);
    p_bitmap->has_transparency = true;
}

// Replaces the alpha of each pixel by one mask bit, 255 where it is set and 0 where it is not. The
// colour bits stay, even under transparent pixels.
void TsImageBitmapSetMask(TsImageBitmap *p_bitmap, const uint8_t *p_mask, uint32_t p_mask_stride)
{
    bool t_transparent = false;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        const uint8_t *t_mask = p_mask + size_t(y) * p_mask_stride;
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            // The highest bit of a mask byte is the leftmost pixel: for x = 10 it is byte 1 and
            // bit 0x80 >> 2 = 0x20.
            bool t_set = (t_mask[x >> 3] & (0x80 >> (x & 7))) != 0;
            t_row[x] = (t_row[x] & 0x00FFFFFF) | (t_set ? 0xFF000000 : 0);
            t_transparent = t_transparent || !t_set;
        }
    }
    p_bitmap->has_transparency = t_transparent;
    // Alpha is now either 0 or 255, so no pixel is partly transparent.
    p_bitmap->has_alpha = false;
}

// Works out both flags from the pixels: has_transparency when some alpha is below 255, has_alpha
// when some alpha lies strictly between 0 and 255. An opaque bitmap is read to its last pixel.
void TsImageBitmapCheckTransparency(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return;
    p_bitmap->has_transparency = false;
    p_bitmap->has_alpha = false;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        const uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_word = t_row[x];
            // Alpha is the top byte, so comparing whole words is enough: 0x80FF0000 passes this
            // test and the next and sets both flags, while 0x00123456 sets only has_transparency.
            if (t_word < 0xFF000000)
            {
                p_bitmap->has_transparency = true;
                // Partial alpha is the last thing the scan can learn.
                if (t_word > 0x00FFFFFF)
                {
                    p_bitmap->has_alpha = true;
                    return;
                }
            }
        }
    }
}

bool TsImageBitmapHasTransparency(const TsImageBitmap *p_bitmap)
{
    return p_bitmap != nullptr && p_bitmap->has_transparency;
}

bool TsImageBitmapHasTransparency(const TsImageBitmap *p_bitmap, bool &r_has_alpha)
{
    // For null r_has_alpha is not written, so the caller should give it a value beforehand.
    if (p_bitmap == nullptr)
        return false;
    r_has_alpha = p_bitmap->has_alpha;
    return p_bitmap->has_transparency;
}

// Whether one of p_count pixels, going right from the start, has an alpha strictly above the
// threshold. With threshold 0 even an alpha of 1 counts.
static bool opaque_scan_horizontal(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y, uint32_t p_count, uint8_t p_threshold)
{
    const uint32_t *t_row = bitmap_row(p_bitmap, p_y) + p_x;
    for (uint32_t i = 0; i < p_count; i++)
        if ((t_row[i] >> 24) > p_threshold)
            return true;
    return false;
}

// The same test going down a column, which has to find each row anew.
static bool opaque_scan_vertical(const TsImageBitmap *p_bitmap, uint32_t p_x, uint32_t p_y, uint32_t p_count, uint8_t p_threshold)
{
    for (uint32_t i = 0; i < p_count; i++)
        if ((bitmap_row(p_bitmap, p_y + i)[p_x] >> 24) > p_threshold)
            return true;
    return false;
}

// Shrinks the full rectangle from each side until the edge holds a pixel above the threshold. In a
// 10 × 10 bitmap whose only such pixel is at (3, 4), the result is x 3, y 4, width 1, height 1.
TsRectangle TsImageBitmapGetOpaqueBounds(const TsImageBitmap *p_bitmap, uint8_t p_threshold)
{
    if (!p_bitmap->has_transparency)
        return TsRectangle{0, 0, uint16_t(p_bitmap->width), uint16_t(p_bitmap->height)};
    uint32_t t_top = 0, t_bottom = p_bitmap->height;
    while (t_top < t_bottom && !opaque_scan_horizontal(p_bitmap, 0, t_top, p_bitmap->width, p_threshold))
        t_top++;
    // No row has a pixel above the threshold. This return must come before the loops below, which
    // have no bounds test of their own and stop only because such a pixel exists.
    if (t_top == t_bottom)
        return TsRectangle{0, 0, 0, 0};
    while (!opaque_scan_horizontal(p_bitmap, 0, t_bottom - 1, p_bitmap->width, p_threshold))
        t_bottom--;
    uint32_t t_left = 0, t_right = p_bitmap->width;
    // Only the rows between top and bottom are searched, as those outside are already known to
    // hold nothing.
    while (!opaque_scan_vertical(p_bitmap, t_left, t_top, t_bottom - t_top, p_threshold))
        t_left++;
    while (!opaque_scan_vertical(p_bitmap, t_right - 1, t_top, t_bottom - t_top, p_threshold))
        t_right--;
    return TsRectangle{int16_t(t_left), int16_t(t_top), uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

// [SECTION] Premultiplication

uint32_t TsImagePixelUnpremultiply(uint32_t p_pixel)
{
    uint32_t t_alpha = p_pixel >> 24;
    if (t_alpha == 255)
        return p_pixel;
    // Without alpha no colour can be recovered, and the divisions below would divide by zero.
    if (t_alpha == 0)
        return 0;
    // Alpha 128 with red 64 gives 64 * 255 / 128 = 127, rounded down. A channel must not exceed
    // alpha: 200 at alpha 100 gives 510, which the mask turns into 254.
    // TsImageBitmapUnpremultiplyChecking is the variant for such input.
    uint32_t t_red = (((p_pixel >> 16) & 0xFF) * 255 / t_alpha) & 0xFF;
    uint32_t t_green = (((p_pixel >> 8) & 0xFF) * 255 / t_alpha) & 0xFF;
    uint32_t t_blue = ((p_pixel & 0xFF) * 255 / t_alpha) & 0xFF;
    return (t_alpha << 24) | (t_red << 16) | (t_green << 8) | t_blue;
}

void TsImageBitmapPremultiply(TsImageBitmap *p_bitmap)
{
    // The flag is taken at its word, so it must be up to date: with a stale false, partly
    // transparent pixels are left as they are.
    if (!p_bitmap->has_transparency)
        return;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            t_row[x] = TsImagePixelPremultiply(t_row[x]);
    }
}

void TsImageBitmapUnpremultiply(TsImageBitmap *p_bitmap)
{
    if (!p_bitmap->has_transparency)
        return;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            t_row[x] = TsImagePixelUnpremultiply(t_row[x]);
    }
}

// Writes the premultiplied region to a buffer whose first pixel stands for (p_x, p_y). Parts of
// the region outside the bitmap are not written, so the caller must have prepared them. The bitmap
// itself is not changed.
void TsImageBitmapPremultiplyRegion(const TsImageBitmap *p_bitmap, int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height, uint32_t p_dst_stride, void *r_pixels)
{
    int64_t t_left = p_x < 0 ? 0 : p_x, t_top = p_y < 0 ? 0 : p_y;
    int64_t t_right = int64_t(p_x) + p_width, t_bottom = int64_t(p_y) + p_height;
    t_right = t_right < int64_t(p_bitmap->width) ? t_right : int64_t(p_bitmap->width);
    t_bottom = t_bottom < int64_t(p_bitmap->height) ? t_bottom : int64_t(p_bitmap->height);
    for (int64_t y = t_top; y < t_bottom; y++)
    {
        const uint32_t *t_src = bitmap_row(p_bitmap, uint32_t(y));
        // The pointer is shifted back by p_x so that bitmap columns can index it directly: with
        // p_x 5, column 7 lands in buffer column 2; with p_x -3, column 0 lands in buffer column
        // 3.
        uint32_t *t_dst = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(r_pixels) + size_t(y - p_y) * p_dst_stride) - p_x;
        for (int64_t x = t_left; x < t_right; x++)
            t_dst[x] = TsImagePixelPremultiply(t_src[x]);
    }
}

// Brings pixels back to valid premultiplied form, where no channel exceeds alpha. At alpha 100 a
// red of 120 is lowered to 100 and one of 80 is kept; at alpha 0 the whole pixel becomes 0.
void TsImageBitmapFixPremultiplied(TsImageBitmap *p_bitmap)
{
    if (!p_bitmap->has_transparency)
        return;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_word = t_row[x], t_alpha = t_word >> 24;
            if (t_alpha == 255)
                continue;
            if (t_alpha == 0)
            {
                t_row[x] = 0;
                continue;
            }
            uint32_t t_red = (t_word >> 16) & 0xFF, t_green = (t_word >> 8) & 0xFF, t_blue = t_word & 0xFF;
            t_red = t_red > t_alpha ? t_alpha : t_red;
            t_green = t_green > t_alpha ? t_alpha : t_green;
            t_blue = t_blue > t_alpha ? t_alpha : t_blue;
            t_row[x] = (t_alpha << 24) | (t_red << 16) | (t_green << 8) | t_blue;
        }
    }
}

// A channel above alpha has no valid original and becomes 255; otherwise 50 at alpha 100 gives
// 127. The alpha must not be 0, which the caller rules out.
static inline uint32_t unpremultiply_channel_checking(uint32_t p_channel, uint32_t p_alpha)
{
    return p_channel > p_alpha ? 255 : p_channel * 255 / p_alpha;
}

// Unlike TsImageBitmapUnpremultiply this does not consult has_transparency: it visits each pixel
// and goes by its alpha, and it leaves the flags as they were.
void TsImageBitmapUnpremultiplyChecking(TsImageBitmap *p_bitmap)
{
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = bitmap_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_word = t_row[x], t_alpha = t_word >> 24;
            if (t_alpha == 255)
                continue;
            if (t_alpha == 0)
            {
                t_row[x] = 0;
                continue;
            }
            t_row[x] = (t_alpha << 24) | (unpremultiply_channel_checking((t_word >> 16) & 0xFF, t_alpha) << 16) |
                       (unpremultiply_channel_checking((t_word >> 8) & 0xFF, t_alpha) << 8) |
                       unpremultiply_channel_checking(t_word & 0xFF, t_alpha);
        }
    }
}

// [SECTION] Flipping and merging

bool TsImageBitmapFlipHorizontal(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_flipped)
{
    TsImageBitmap *t_flipped;
    if (!TsImageBitmapCreate(p_bitmap->width, p_bitmap->height, t_flipped))
        return false;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        const uint32_t *t_src = bitmap_row(p_bitmap, y);
        uint32_t *t_dst = bitmap_row(t_flipped, y);
        // Column x goes to width - 1 - x: in a row of 4, column 1 lands in column 2.
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            t_dst[p_bitmap->width - 1 - x] = t_src[x];
    }
    // Moving pixels does not change their alpha, so the flags are taken over without a scan.
    t_flipped->has_transparency = p_bitmap->has_transparency;
    t_flipped->has_alpha = p_bitmap->has_alpha;
    r_flipped = t_flipped;
    return true;
}

bool TsImageBitmapFlipVertical(const TsImageBitmap *p_bitmap, TsImageBitmap *&r_flipped)
{
    TsImageBitmap *t_flipped;
    if (!TsImageBitmapCreate(p_bitmap->width, p_bitmap->height, t_flipped))
        return false;
    // Whole rows are moved, the first becoming the last, so each is a single copy.
    for (uint32_t y = 0; y < p_bitmap->height; y++)
        memcpy(bitmap_row(t_flipped, p_bitmap->height - 1 - y), bitmap_row(p_bitmap, y), size_t(p_bitmap->width) * 4);
    t_flipped->has_transparency = p_bitmap->has_transparency;
    t_flipped->has_alpha = p_bitmap->has_alpha;
    r_flipped = t_flipped;
    return true;
}

// True mirrors left to right, false top to bottom. Either way the result is a new bitmap for the
// caller to free, and the source is unchanged.
bool TsImageBitmapFlip(const TsImageBitmap *p_bitmap, bool p_horizontal, TsImageBitmap *&r_flipped)
{
    return p_horizontal ? TsImageBitmapFlipHorizontal(p_bitmap, r_flipped) : TsImageBitmapFlipVertical(p_bitmap, r_flipped);
}

void TsImageBitmapMerge(TsImageBitmap *p_dst, const TsImageBitmap *p_src, uint32_t p_dx, uint32_t p_dy, uint32_t p_sx, uint32_t p_sy, uint32_t p_width, uint32_t p_height)
{
    // The blend is done on premultiplied colours. The whole destination is converted, not just the
    // merged area, so partly transparent pixels elsewhere can also lose precision in going there
    // and back. The positions and sizes are not clipped.
    TsImageBitmapPremultiply(p_dst);
    surface_combine_blendSrcOver_masked(bitmap_row(p_dst, p_dy) + p_dx, int32_t(p_dst->stride), bitmap_row(p_src, p_sy) + p_sx,
                                        p_src->stride, p_width, p_height, 255);
    // The blend is handed only pixel pointers, so has_transparency is the same as before it and
    // the two conversions are either both done or both skipped.
    TsImageBitmapUnpremultiply(p_dst);
}

// [SECTION] Recognising image data

bool TsImageDataIsJPEG(TsDataRef p_data)
{
    const uint8_t *t_bytes = TsDataGetBytePtr(p_data);
    // The length is tested before a byte is read. The string's closing zero is compared as well,
    // which is why 11 bytes are needed: 6 before it and 5 of its own. JPEG data that does not open
    // with a JFIF segment, such as an Exif file, is not recognised.
    return TsDataGetLength(p_data) >= 11 && t_bytes[0] == 0xFF && t_bytes[1] == 0xD8 && t_bytes[2] == 0xFF && t_bytes[3] == 0xE0 &&
           memcmp(t_bytes + 6, "JFIF", 5) == 0;
}

bool TsImageDataIsPNG(TsDataRef p_data)
{
    static const uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return TsDataGetLength(p_data) >= 8 && memcmp(TsDataGetBytePtr(p_data), kSignature, 8) == 0;
}

bool TsImageDataIsGIF(TsDataRef p_data)
{
    const uint8_t *t_bytes = TsDataGetBytePtr(p_data);
    // Either version is accepted, and data shorter than the 6 signature bytes is turned down
    // before the comparison.
    return TsDataGetLength(p_data) >= 6 && (memcmp(t_bytes, "GIF87a", 6) == 0 || memcmp(t_bytes, "GIF89a", 6) == 0);
}

// [SECTION] Bridging to the graphics library

TsGRaster TsImageBitmapGetTsGRaster(const TsImageBitmap *p_bitmap, bool p_premultiplied)
{
    TsGRaster t_raster;
    // An opaque bitmap is given the format without alpha whatever p_premultiplied says, because at
    // full alpha the two forms are the same.
    t_raster.format = !p_bitmap->has_transparency ? kTsGRasterFormatNone
                      : p_premultiplied           ? kTsGRasterFormatARGB
                                                  : kTsGRasterFormatUnpremultipliedARGB;
    t_raster.width = p_bitmap->width;
    t_raster.height = p_bitmap->height;
    t_raster.stride = p_bitmap->stride;
    // The raster borrows the pixels, so it is valid only while the bitmap lives.
    t_raster.pixels = p_bitmap->pixels;
    return t_raster;
}

TsImageBitmap TsImageBitmapFromTsGRaster(const TsGRaster &p_raster)
{
    bool t_transparent = p_raster.format != kTsGRasterFormatNone;
    // The result shares the raster's pixels and owns nothing, so it must not be passed to
    // TsImageFreeBitmap. Both flags follow from the format alone, without a scan, so they can be
    // true for pixels that are all opaque.
    return TsImageBitmap{p_raster.width, p_raster.height, p_raster.stride, static_cast<uint32_t *>(p_raster.pixels), t_transparent, t_transparent};
}

bool TsImageBitmapCopyAsTsGImage(const TsImageBitmap *p_bitmap, bool p_premultiplied, TsGImageRef &r_image)
{
    // The bitmap stays with the caller, in contrast to the releasing variant below.
    return TsGImageCreateWithRaster(TsImageBitmapGetTsGRaster(p_bitmap, p_premultiplied), r_image);
}

bool TsImageBitmapCopyAsTsGImageAndRelease(TsImageBitmap *&x_bitmap, bool p_premultiplied, TsGImageRef &r_image)
{
    // This refusal leaves x_bitmap with the caller, while every later return leaves it null, even
    // a failed one. After false the caller can therefore pass x_bitmap to TsImageFreeBitmap in
    // both cases, as that accepts null.
    if (x_bitmap->width > kTsImageGraphicsMaxSide || x_bitmap->height > kTsImageGraphicsMaxSide)
        return false;
    bool t_success = TsGImageCreateWithRasterAndRelease(TsImageBitmapGetTsGRaster(x_bitmap, p_premultiplied), r_image);
    // Past the size check the library owns the block whatever it answered.
    TsMemoryDelete(x_bitmap);
    x_bitmap = nullptr;
    return t_success;
}
