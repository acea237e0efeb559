// Palette bitmaps and the exact conversions between them and 32-bit
// bitmaps, and the 1-bit masks and 8-bit alpha planes that travel beside
// bitmaps (the surface row helpers).

#include "images/image_bitmap.h"
#include "images/quantise.h"
#include "startup/uidc.h"

#include <cstring>

// Converts between 32-bit pixels and smaller forms: 8-bit palette indices, 1-bit masks and 8-bit
// alpha planes. The exact conversion gives each distinct opaque colour an index through a
// temporary hash table and refuses what a palette cannot hold; the forced conversion tries it
// first and falls back to quantising. Transparency in a palette bitmap is a single reserved index,
// valid only while it lies below the palette size. The row helpers work on raw memory with strides
// in bytes, so they serve any surface laid out that way.
static inline uint32_t *bitmap_row(const TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride);
}

// [SECTION] Palette bitmaps

bool TsImageCreateIndexedBitmap(uint32_t p_width, uint32_t p_height, TsImageIndexedBitmap *&r_bitmap)
{
    // The product is taken in 64 bits because 65536 by 65536 would wrap to 0 in 32 bits and pass
    // the limit.
    uint64_t t_size = uint64_t(p_width) * p_height;
    if (t_size > kTsImageBitmapMaxPixels)
        return false;
    TsImageIndexedBitmap *t_bitmap;
    if (!TsMemoryNew(t_bitmap))
        return false;
    void *t_data, *t_palette;
    // Each failure from here on frees exactly what was allocated before it, and the result is
    // written only at the end.
    if (!TsMemoryNew(size_t(t_size), t_data))
    {
        TsMemoryDelete(t_bitmap);
        return false;
    }
    // Room for all 256 entries is made at once, so colours can be appended in place while pixels
    // are scanned.
    if (!TsMemoryNewArray(256, sizeof(TsColor), t_palette))
    {
        TsMemoryDelete(t_data);
        TsMemoryDelete(t_bitmap);
        return false;
    }
    t_bitmap->width = p_width;
    t_bitmap->height = p_height;
    // One byte per pixel with no padding, so the stride equals the width.
    t_bitmap->stride = p_width;
    t_bitmap->data = static_cast<uint8_t *>(t_data);
    t_bitmap->palette_size = 0;
    t_bitmap->transparent_index = kTsImageIndexedNoTransparency;
    t_bitmap->palette = static_cast<TsColor *>(t_palette);
    r_bitmap = t_bitmap;
    return true;
}

// Null is accepted. The palette and data go first because their pointers are read from the record.
void TsImageFreeIndexedBitmap(TsImageIndexedBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return;
    TsMemoryDeleteArray(p_bitmap->palette);
    TsMemoryDelete(p_bitmap->data);
    TsMemoryDelete(p_bitmap);
}

bool TsImageIndexedBitmapHasTransparency(const TsImageIndexedBitmap *p_bitmap)
{
    // There is no separate flag: an index at or beyond the palette size means that no entry is
    // transparent.
    return p_bitmap->transparent_index < p_bitmap->palette_size;
}

// Does nothing when a transparent entry exists, so it can be called for every transparent pixel
// and uses one slot at most. It fails when all 256 slots are taken.
bool TsImageIndexedBitmapAddTransparency(TsImageIndexedBitmap *p_bitmap)
{
    if (TsImageIndexedBitmapHasTransparency(p_bitmap))
        return true;
    if (p_bitmap->palette_size >= 256)
        return false;
    // The new index is the old count: with 12 entries, the transparent one gets index 12 and the
    // count becomes 13.
    p_bitmap->transparent_index = p_bitmap->palette_size;
    p_bitmap->palette[p_bitmap->palette_size++] = TsColor{0x00FFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    return true;
}

// Frees the chains and leaves every bucket null; the bucket array itself stays with the caller.
void TsImageFreeHashTable(TsImageColorHashEntry **p_buckets)
{
    for (uint32_t i = 0; i < kTsImageColorHashBuckets; i++)
        while (p_buckets[i] != nullptr)
        {
            TsImageColorHashEntry *t_next = p_buckets[i]->next;
            TsMemoryDelete(p_buckets[i]);
            p_buckets[i] = t_next;
        }
}

// Finds [p_word] in the hash or appends it to the palette; false when the
// palette is full or memory runs out.
static bool indexed_find_or_add(TsImageIndexedBitmap *p_indexed, TsImageColorHashEntry **p_buckets, uint32_t p_word, uint32_t &r_index)
{
    // Different colours can share a bucket, so the chain is searched for the whole word.
    TsImageColorHashEntry **t_bucket = &p_buckets[p_word % kTsImageColorHashBuckets];
    for (TsImageColorHashEntry *t_entry = *t_bucket; t_entry != nullptr; t_entry = t_entry->next)
        if (t_entry->pixel == p_word)
        {
            r_index = t_entry->index;
            return true;
        }
    // Tested only after the search, so a full palette still finds the colours it already holds.
    if (p_indexed->palette_size >= 256)
        return false;
    TsImageColorHashEntry *t_entry;
    if (!TsMemoryNew(t_entry))
        return false;
    uint32_t t_index = p_indexed->palette_size++;
    // Multiplying by 257 spreads 8 bits over 16: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    // Taking the high byte later gives back the original value, which keeps the round trip exact.
    p_indexed->palette[t_index] = TsColor{p_word, uint16_t(((p_word >> 16) & 0xFF) * 257), uint16_t(((p_word >> 8) & 0xFF) * 257),
                                          uint16_t((p_word & 0xFF) * 257), 0};
    *t_entry = TsImageColorHashEntry{p_word, t_index, *t_bucket};
    *t_bucket = t_entry;
    r_index = t_index;
    return true;
}

// Exact or nothing: a partly transparent pixel or one colour too many makes it fail and free its
// work. When transparent pixels are not ignored they take a palette slot of their own, so 256
// opaque colours and one transparent pixel do not fit.
bool TsImageConvertBitmapToIndexed(const TsImageBitmap *p_bitmap, bool p_ignore_transparent, TsImageIndexedBitmap *&r_indexed)
{
    TsImageIndexedBitmap *t_indexed;
    if (!TsImageCreateIndexedBitmap(p_bitmap->width, p_bitmap->height, t_indexed))
        return false;
    TsImageColorHashEntry *t_buckets[kTsImageColorHashBuckets] = {};
    // The last word seen and its index: runs of one colour skip the hash.
    bool t_have_last = false;
    uint32_t t_last_word = 0, t_last_index = 0;
    bool t_success = true;
    for (uint32_t y = 0; t_success && y < p_bitmap->height; y++)
    {
        const uint32_t *t_row = bitmap_row(p_bitmap, y);
        uint8_t *t_out = t_indexed->data + size_t(y) * t_indexed->stride;
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t t_word = t_row[x], t_alpha = t_word >> 24;
            uint32_t t_index;
            // A palette entry is either opaque or fully transparent, so any alpha from 1 to 254
            // ends the conversion.
            if (t_alpha != 0 && t_alpha != 255)
                t_success = false;
            else if (t_alpha == 0 && p_ignore_transparent)
                t_index = 0;
            else if (t_alpha == 0)
            {
                t_success = TsImageIndexedBitmapAddTransparency(t_indexed);
                t_index = t_indexed->transparent_index;
            }
            else if (t_have_last && t_word == t_last_word)
                t_index = t_last_index;
            else
            {
                t_success = indexed_find_or_add(t_indexed, t_buckets, t_word, t_index);
                t_have_last = true;
                t_last_word = t_word;
                t_last_index = t_index;
            }
            // Leaves before the store below, since a failed lookup gives no index to write.
            if (!t_success)
                break;
            t_out[x] = uint8_t(t_index);
        }
    }
    TsImageFreeHashTable(t_buckets);
    // The palette is cut to its used entries only now, because the scan appends in place. It can
    // be empty when there are no pixels, or when all were transparent and ignored; then the block
    // is left alone.
    if (t_success && t_indexed->palette_size != 0)
    {
        // Shrinking cannot fail to keep the entries; a refused shrink keeps the larger block.
        void *t_palette;
        if (TsMemoryReallocate(t_indexed->palette, sizeof(TsColor) * t_indexed->palette_size, t_palette))
            t_indexed->palette = static_cast<TsColor *>(t_palette);
    }
    if (!t_success)
    {
        TsImageFreeIndexedBitmap(t_indexed);
        return false;
    }
    r_indexed = t_indexed;
    return true;
}

// Keeps the exact colours when they fit. Otherwise it quantises to the first 255 system palette
// entries, one fewer than the 256 values an index can take.
bool TsImageForceBitmapToIndexed(const TsImageBitmap *p_bitmap, bool p_dither, TsImageIndexedBitmap *&r_indexed)
{
    if (TsImageConvertBitmapToIndexed(p_bitmap, false, r_indexed))
        return true;
    TsColor t_colours[255];
    for (uint32_t i = 0; i < 255; i++)
        TsUIDC::getpaletteentry(i, t_colours[i]);
    return TsImageQuantizeImageBitmap(p_bitmap, t_colours, 255, p_dither, true, r_indexed);
}

// Builds one 32-bit word per index first, so each pixel costs only a table lookup.
bool TsImageConvertIndexedToBitmap(const TsImageIndexedBitmap *p_indexed, TsImageBitmap *&r_bitmap)
{
    TsImageBitmap *t_bitmap;
    if (!TsImageBitmapCreate(p_indexed->width, p_indexed->height, t_bitmap))
        return false;
    // Every index has a word; those past the palette give 0.
    uint32_t t_table[256] = {};
    // Bounds the loop to the table, whatever size the palette claims.
    uint32_t t_count = p_indexed->palette_size < 256 ? p_indexed->palette_size : 256;
    // The high byte of each 16-bit channel is kept: red 0x8080, green 0 and blue 0xFFFF give the
    // word 0xFF8000FF.
    for (uint32_t i = 0; i < t_count; i++)
        t_table[i] = 0xFF000000 | uint32_t(p_indexed->palette[i].red >> 8) << 16 | uint32_t(p_indexed->palette[i].green >> 8) << 8 |
                     uint32_t(p_indexed->palette[i].blue >> 8);
    bool t_has_transparent = p_indexed->transparent_index < t_count;
    // Written after the colours, so that it replaces the opaque word the loop gave this index.
    if (t_has_transparent)
        t_table[p_indexed->transparent_index] = 0;
    bool t_used_transparent = false;
    for (uint32_t y = 0; y < p_indexed->height; y++)
    {
        const uint8_t *t_in = p_indexed->data + size_t(y) * p_indexed->stride;
        uint32_t *t_row = bitmap_row(t_bitmap, y);
        for (uint32_t x = 0; x < p_indexed->width; x++)
        {
            t_row[x] = t_table[t_in[x]];
            t_used_transparent = t_used_transparent || (t_has_transparent && t_in[x] == p_indexed->transparent_index);
        }
    }
    // The flag follows the pixels, not the palette: a transparent entry that no pixel uses leaves
    // the bitmap marked opaque.
    t_bitmap->has_transparency = t_used_transparent;
    r_bitmap = t_bitmap;
    return true;
}

// [SECTION] Masks, alpha planes and row helpers

bool TsImageAllocMask(uint32_t p_width, uint32_t p_height, TsGRaster &r_raster)
{
    // Same 64-bit product and pixel limit as for palette bitmaps.
    uint64_t t_size = uint64_t(p_width) * p_height;
    if (t_size > kTsImageBitmapMaxPixels)
        return false;
    void *t_block;
    if (!TsMemoryNew(size_t(t_size), t_block))
        return false;
    // The mask holds one byte of alpha per pixel, so the width also serves as the stride.
    r_raster.format = kTsGRasterFormatA8;
    r_raster.width = p_width;
    r_raster.height = p_height;
    r_raster.stride = p_width;
    r_raster.pixels = t_block;
    return true;
}

void TsImageFreeMask(TsGRaster &x_raster)
{
    TsMemoryDelete(x_raster.pixels);
    // Clearing the pointer keeps the raster from referring to the freed block; its size fields
    // stay as they were.
    x_raster.pixels = nullptr;
}

// Pixels whose mask bit is set become opaque and keep their colour; the others become 0, colour
// included.
void surface_merge_with_mask(void *x_pixels, uint32_t p_stride, const void *p_mask, uint32_t p_mask_stride, uint32_t p_first_bit, uint32_t p_width, uint32_t p_height)
{
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(x_pixels) + size_t(y) * p_stride);
        const uint8_t *t_mask = static_cast<const uint8_t *>(p_mask) + size_t(y) * p_mask_stride;
        for (uint32_t x = 0; x < p_width; x++)
        {
            // The first bit lets a mask row start inside a byte. Bits run from the high end: x 7
            // with first bit 3 is bit 10, which is byte 1 tested with 0x20.
            uint32_t t_bit = x + p_first_bit;
            bool t_set = (t_mask[t_bit >> 3] & (0x80 >> (t_bit & 7))) != 0;
            t_row[x] = t_set ? (t_row[x] | 0xFF000000) : 0;
        }
    }
}

void surface_extract_mask(const void *p_pixels, uint32_t p_stride, void *r_mask, uint32_t p_mask_stride, uint32_t p_width, uint32_t p_height, uint8_t p_threshold)
{
    for (uint32_t y = 0; y < p_height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(p_pixels) + size_t(y) * p_stride);
        uint8_t *t_mask = static_cast<uint8_t *>(r_mask) + size_t(y) * p_mask_stride;
        uint8_t t_byte = 0;
        uint32_t x = 0;
        for (; x < p_width; x++)
        {
            // The comparison is strict: a threshold of 0 sets the bit for any alpha above 0, and
            // 255 sets none.
            if ((t_row[x] >> 24) > p_threshold)
                t_byte |= uint8_t(0x80 >> (x & 7));
            if ((x & 7) == 7)
            {
                t_mask[x >> 3] = t_byte;
                t_byte = 0;
            }
        }
        // Writes the last, partly filled byte. With a width of 10, byte 0 is stored at x 7 and
        // byte 1 here, with its low six bits 0. At a multiple of 8 nothing is left, and a write
        // would land beyond the row's bytes.
        if ((x & 7) != 0)
            t_mask[x >> 3] = t_byte;
    }
}

// Replaces each pixel's alpha with the plane's and then premultiplies, so the colours coming in
// must not be premultiplied already.
void surface_merge_with_alpha(void *x_pixels, uint32_t p_stride, const void *p_alpha, uint32_t p_alpha_stride, uint32_t p_width, uint32_t p_height)
{
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(x_pixels) + size_t(y) * p_stride);
        const uint8_t *t_alpha = static_cast<const uint8_t *>(p_alpha) + size_t(y) * p_alpha_stride;
        for (uint32_t x = 0; x < p_width; x++)
            t_row[x] = TsImagePixelPremultiply((t_row[x] & 0x00FFFFFF) | uint32_t(t_alpha[x]) << 24);
    }
}

// Copies out the alpha bytes alone and leaves the pixels as they are, with colours still
// premultiplied if they were.
void surface_extract_alpha(const void *p_pixels, uint32_t p_stride, void *r_alpha, uint32_t p_alpha_stride, uint32_t p_width, uint32_t p_height)
{
    for (uint32_t y = 0; y < p_height; y++)
    {
        const uint32_t *t_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(p_pixels) + size_t(y) * p_stride);
        uint8_t *t_alpha = static_cast<uint8_t *>(r_alpha) + size_t(y) * p_alpha_stride;
        for (uint32_t x = 0; x < p_width; x++)
            t_alpha[x] = uint8_t(t_row[x] >> 24);
    }
}

void TsImageBitmapExtractMask(const TsImageBitmap *p_bitmap, void *r_mask, uint32_t p_mask_stride, uint8_t p_threshold)
{
    surface_extract_mask(p_bitmap->pixels, p_bitmap->stride, r_mask, p_mask_stride, p_bitmap->width, p_bitmap->height, p_threshold);
}
