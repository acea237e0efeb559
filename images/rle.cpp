// Run-length coding of stored image data: the packet coders for bytes and
// 32-bit pixels, 1-bit planes, and the coding of whole bitmaps into the
// stored-data record and back.

#include "images/rle.h"
#include "images/bmp.h"

#include <cstring>

// Row start for bitmaps whose stride is in bytes and may exceed the width's own pixels. The size_t
// product keeps large offsets from wrapping at 32 bits on a 64-bit build.
static inline uint32_t *rle_row(TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride);
}

// [SECTION] The stored-data record

bool TsImageCreateCompressedBitmap(uint32_t p_compression, TsImageCompressedBitmap *&r_compressed)
{
    // Only the compression is filled in. The coders add to the record step by step and hand it to
    // TsImageFreeCompressedBitmap on failure, so they count on TsMemoryNew leaving null pointers
    // and zero counts in the rest.
    TsImageCompressedBitmap *t_record;
    if (!TsMemoryNew(t_record))
        return false;
    t_record->compression = p_compression;
    r_compressed = t_record;
    return true;
}

void TsImageFreeCompressedBitmap(TsImageCompressedBitmap *p_compressed)
{
    if (p_compressed == nullptr)
        return;
    TsMemoryDeallocate(p_compressed->data);
    // color_count is the length of planes here, so whoever fills a record must not set a count
    // larger than the planes array it has allocated. The blocks go before the array that holds
    // their pointers.
    if (p_compressed->planes != nullptr)
        for (uint32_t i = 0; i < p_compressed->color_count; i++)
            TsMemoryDeallocate(p_compressed->planes[i]);
    TsMemoryDeleteArray(p_compressed->planes);
    TsMemoryDeleteArray(p_compressed->plane_sizes);
    TsMemoryDeleteArray(p_compressed->colors);
    TsMemoryDeallocate(p_compressed->mask);
    TsMemoryDelete(p_compressed);
}

// Copies an optional block: an absent one succeeds and stays absent, so that the callers can chain
// copies with && and treat false purely as a memory failure.
static bool rle_copy_block(const uint8_t *p_block, uint32_t p_size, uint8_t *&r_copy)
{
    r_copy = nullptr;
    if (p_block == nullptr)
        return true;
    void *t_copy;
    if (!TsMemoryAllocateCopy(p_block, p_size, t_copy))
        return false;
    r_copy = static_cast<uint8_t *>(t_copy);
    return true;
}

bool TsImageCopyCompressedBitmap(const TsImageCompressedBitmap *p_source, TsImageCompressedBitmap *&r_copy)
{
    if (p_source == nullptr)
        return false;
    // Built in a local record and handed over only when complete; any failed step frees what was
    // copied so far and leaves r_copy untouched.
    TsImageCompressedBitmap *t_copy;
    if (!TsImageCreateCompressedBitmap(p_source->compression, t_copy))
        return false;
    t_copy->width = p_source->width;
    t_copy->height = p_source->height;
    t_copy->size = p_source->size;
    t_copy->mask_size = p_source->mask_size;
    bool t_ok = rle_copy_block(p_source->data, p_source->size, t_copy->data) &&
                rle_copy_block(p_source->mask, p_source->mask_size, t_copy->mask);
    if (t_ok && p_source->colors != nullptr && p_source->color_count != 0)
    {
        t_ok = TsMemoryNewArray(p_source->color_count, t_copy->colors);
        if (t_ok)
        {
            memcpy(t_copy->colors, p_source->colors, sizeof(TsColor) * p_source->color_count);
            t_copy->color_count = p_source->color_count;
        }
    }
    if (t_ok && p_source->planes != nullptr && p_source->color_count != 0)
    {
        t_ok = TsMemoryNewArray(p_source->color_count, t_copy->planes) &&
               TsMemoryNewArray(p_source->color_count, t_copy->plane_sizes);
        // Set before the blocks are copied, so that a failure part of the way through still lets
        // the free routine reach the planes already copied.
        t_copy->color_count = p_source->color_count;
        for (uint32_t i = 0; t_ok && i < p_source->color_count; i++)
        {
            t_ok = rle_copy_block(p_source->planes[i], p_source->plane_sizes[i], t_copy->planes[i]);
            if (t_ok)
                t_copy->plane_sizes[i] = p_source->plane_sizes[i];
        }
    }
    if (!t_ok)
    {
        TsImageFreeCompressedBitmap(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}

// [SECTION] Packets

// Room for the worst coding of [p_count] items of [p_item] bytes. Bytes: a
// literal of one before a run of two costs 4 bytes for 3, and a last lone
// byte 2 for 1, so never more than half as much again plus a little.
// Pixels: a literal of 127 costs 509 bytes for 508, a last lone pixel 5
// for 4, and a literal of one before a run of two 10 for 12.
static bool rle_allocate_coded(uint32_t p_count, uint32_t p_item, uint8_t *&r_block)
{
    // Summed in 64 bits so that the limit test sees the true size. 1000 bytes reserve 1504 and
    // 1000 pixels 4015; the coders write without further bounds checks and depend on this being
    // enough.
    uint64_t t_size = p_item == 1 ? uint64_t(p_count) + p_count / 2 + 4 : uint64_t(p_count) * p_item + p_count / 127 + 8;
    void *t_block;
    if (t_size > UINT32_MAX || !TsMemoryAllocate(size_t(t_size), t_block))
        return false;
    r_block = static_cast<uint8_t *>(t_block);
    return true;
}

// Gives the block back at its final length (the shrink may keep it as it is).
static void rle_finish_coded(uint8_t *p_block, uint32_t p_length, uint8_t *&r_coded, uint32_t &r_coded_length)
{
    void *t_shrunk;
    // Coding reserves for the worst case, so most of the block may be unused. If shrinking fails
    // the old block is still valid and is returned at its larger size, which is why no error comes
    // back.
    if (TsMemoryReallocate(p_block, p_length, t_shrunk))
        p_block = static_cast<uint8_t *>(t_shrunk);
    r_coded = p_block;
    r_coded_length = p_length;
}

// Codes bytes as packets of a control byte and data. The high bit marks a run of the one byte that
// follows; without it, that many bytes follow as they are. 5 5 5 7 8 becomes 83 05 02 07 08 in
// hex. The caller owns the resulting block.
bool rle_run_encode(const uint8_t *p_bytes, uint32_t p_length, uint8_t *&r_coded, uint32_t &r_coded_length)
{
    uint8_t *t_out;
    if (!rle_allocate_coded(p_length, 1, t_out))
        return false;
    uint32_t t_used = 0;
    uint32_t i = 0;
    while (i < p_length)
    {
        if (i + 1 < p_length && p_bytes[i] == p_bytes[i + 1])
        {
            uint32_t t_count = 1;
            // A count must fit the control byte's low seven bits, hence the limit of 127. A run of
            // 130 equal bytes becomes one packet of 127 and one of 3.
            while (i + t_count < p_length && t_count < 127 && p_bytes[i + t_count] == p_bytes[i])
                t_count++;
            t_out[t_used++] = uint8_t(0x80 | t_count);
            t_out[t_used++] = p_bytes[i];
            i += t_count;
        }
        else
        {
            // A literal takes the next byte while that byte differs from the
            // one after it (the block's last byte may end it), so that it
            // stops just before two equal bytes.
            uint32_t t_count = 1;
            while (t_count < 127 && i + t_count < p_length &&
                   (i + t_count + 1 >= p_length || p_bytes[i + t_count] != p_bytes[i + t_count + 1]))
                t_count++;
            t_out[t_used++] = uint8_t(t_count);
            memcpy(t_out + t_used, p_bytes + i, t_count);
            t_used += t_count;
            i += t_count;
        }
    }
    rle_finish_coded(t_out, t_used, r_coded, r_coded_length);
    return true;
}

// Unpacks into a buffer of p_room bytes and fails on a packet that would pass the end of either
// side. Data that ends early is accepted and the rest of the buffer keeps its contents, so callers
// have to clear it beforehand.
bool rle_run_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint8_t *r_bytes, uint32_t p_room)
{
    uint32_t t_in = 0;
    uint32_t t_out = 0;
    while (t_in < p_coded_length)
    {
        uint8_t t_control = p_coded[t_in++];
        uint32_t t_count = t_control & 0x7F;
        // t_out never exceeds p_room, so the subtraction cannot wrap, whereas t_out + t_count
        // might for a very large room. A count of 0 passes and writes nothing.
        if (t_count > p_room - t_out)
            return false;
        if ((t_control & 0x80) != 0)
        {
            if (t_in >= p_coded_length)
                return false;
            memset(r_bytes + t_out, p_coded[t_in++], t_count);
        }
        else
        {
            if (t_count > p_coded_length - t_in)
                return false;
            memcpy(r_bytes + t_out, p_coded + t_in, t_count);
            t_in += t_count;
        }
        t_out += t_count;
    }
    return true;
}

// Stores the highest byte first by shifting, so the coded data is the same on machines of either
// byte order: 0x11223344 is written as 11 22 33 44. rle_get_pixel must mirror it.
static inline void rle_put_pixel(uint8_t *p_out, uint32_t p_pixel)
{
    p_out[0] = uint8_t(p_pixel >> 24);
    p_out[1] = uint8_t(p_pixel >> 16);
    p_out[2] = uint8_t(p_pixel >> 8);
    p_out[3] = uint8_t(p_pixel);
}

static inline uint32_t rle_get_pixel(const uint8_t *p_in)
{
    return uint32_t(p_in[0]) << 24 | uint32_t(p_in[1]) << 16 | uint32_t(p_in[2]) << 8 | p_in[3];
}

// The same packets with four-byte items. p_length is in bytes although the input is a pixel
// pointer, and counts in the control bytes are pixels; a remainder below four bytes is ignored.
bool rle_true_encode(const uint32_t *p_pixels, uint32_t p_length, uint8_t *&r_coded, uint32_t &r_coded_length)
{
    uint32_t t_pixels = p_length / 4;
    uint8_t *t_out;
    if (!rle_allocate_coded(t_pixels, 4, t_out))
        return false;
    uint32_t t_used = 0;
    uint32_t i = 0;
    while (i < t_pixels)
    {
        if (i + 1 < t_pixels && p_pixels[i] == p_pixels[i + 1])
        {
            uint32_t t_count = 1;
            while (i + t_count < t_pixels && t_count < 127 && p_pixels[i + t_count] == p_pixels[i])
                t_count++;
            t_out[t_used++] = uint8_t(0x80 | t_count);
            rle_put_pixel(t_out + t_used, p_pixels[i]);
            t_used += 4;
            i += t_count;
        }
        else
        {
            // Unlike the byte coder, a literal never takes the block's last
            // pixel unless it starts there.
            uint32_t t_count = 1;
            // For three different pixels A B C the literal stops at two, as C has no pixel after
            // it to compare with, and C gets a packet of its own: 9 + 5 = 14 bytes.
            while (t_count < 127 && i + t_count + 1 < t_pixels && p_pixels[i + t_count] != p_pixels[i + t_count + 1])
                t_count++;
            t_out[t_used++] = uint8_t(t_count);
            for (uint32_t k = 0; k < t_count; k++, t_used += 4)
                rle_put_pixel(t_out + t_used, p_pixels[i + k]);
            i += t_count;
        }
    }
    rle_finish_coded(t_out, t_used, r_coded, r_coded_length);
    return true;
}

// Reverses rle_true_encode. p_room is in bytes and turned into whole pixels first, so that t_room,
// t_out and the packet counts share one unit while t_in counts bytes. As with bytes, short data
// leaves the remaining pixels untouched.
bool rle_true_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint32_t *r_pixels, uint32_t p_room)
{
    uint32_t t_room = p_room / 4;
    uint32_t t_in = 0;
    uint32_t t_out = 0;
    while (t_in < p_coded_length)
    {
        uint8_t t_control = p_coded[t_in++];
        uint32_t t_count = t_control & 0x7F;
        if (t_count > t_room - t_out)
            return false;
        if ((t_control & 0x80) != 0)
        {
            if (p_coded_length - t_in < 4)
                return false;
            uint32_t t_pixel = rle_get_pixel(p_coded + t_in);
            t_in += 4;
            for (uint32_t k = 0; k < t_count; k++)
                r_pixels[t_out + k] = t_pixel;
        }
        else
        {
            // A literal needs four input bytes for each pixel, so the count is scaled before it is
            // compared with the bytes left.
            if (uint64_t(t_count) * 4 > p_coded_length - t_in)
                return false;
            for (uint32_t k = 0; k < t_count; k++, t_in += 4)
                r_pixels[t_out + k] = rle_get_pixel(p_coded + t_in);
        }
        t_out += t_count;
    }
    return true;
}

// [SECTION] Planes

uint32_t TsImagePlaneStride(uint32_t p_width)
{
    // Rounds the width up to whole bytes, then to a multiple of four: 33 pixels need 5 bytes and
    // get 8. Coder and decoder both take their plane layout from here, so a change would make
    // stored planes unreadable.
    return (((p_width + 7) >> 3) + 3) & ~3u;
}

// Pixels with a clear bit are left alone, so several planes can be laid over one bitmap in turn;
// where two planes set the same pixel, the later one wins.
void TsImageBitmapApplyPlane(TsImageBitmap *p_bitmap, const uint8_t *p_plane, uint32_t p_plane_stride, uint32_t p_pixel)
{
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        const uint8_t *t_bits = p_plane + size_t(y) * p_plane_stride;
        uint32_t *t_row = rle_row(p_bitmap, y);
        // Bits run from the highest down: pixel 10 is bit 0x20 of byte 1. rle_split_planes writes
        // them in the same order.
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            if ((t_bits[x >> 3] & (0x80 >> (x & 7))) != 0)
                t_row[x] = p_pixel;
    }
}

// Codes a plane with its rows padded to four bytes, as one stream in which a run may cross from
// one row into the next. Rows that already have such a length are coded straight from the caller's
// memory.
bool rle_plane_encode(const uint8_t *p_plane, uint32_t p_row_bytes, uint32_t p_rows, uint8_t *&r_coded,
                      uint32_t &r_coded_length)
{
    uint32_t t_padded = (p_row_bytes + 3) & ~3u;
    uint64_t t_size = uint64_t(t_padded) * p_rows;
    if (t_size > UINT32_MAX)
        return false;
    if (t_padded == p_row_bytes)
        return rle_run_encode(p_plane, uint32_t(t_size), r_coded, r_coded_length);
    uint8_t *t_rows;
    if (!TsMemoryNewArray(uint32_t(t_size), t_rows))
        return false;
    // Spreads tight rows out, for example 5 bytes into 8. The pad bytes are not written here and
    // keep what TsMemoryNewArray put there.
    for (uint32_t y = 0; y < p_rows; y++)
        memcpy(t_rows + size_t(y) * t_padded, p_plane + size_t(y) * p_row_bytes, p_row_bytes);
    bool t_ok = rle_run_encode(t_rows, uint32_t(t_size), r_coded, r_coded_length);
    TsMemoryDeleteArray(t_rows);
    return t_ok;
}

bool rle_plane_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint32_t p_row_bytes, uint32_t p_rows,
                      uint8_t *r_plane, uint32_t p_room)
{
    // p_room has to hold the rows at the caller's own length, not the padded one. When the two
    // lengths agree this check also covers the direct decode below.
    uint64_t t_needed = uint64_t(p_row_bytes) * p_rows;
    if (p_room < t_needed)
        return false;
    uint32_t t_padded = (p_row_bytes + 3) & ~3u;
    uint64_t t_size = uint64_t(t_padded) * p_rows;
    if (t_size > UINT32_MAX)
        return false;
    if (t_padded == p_row_bytes)
        return rle_run_decode(p_coded, p_coded_length, r_plane, uint32_t(t_size));
    uint8_t *t_rows;
    if (!TsMemoryNewArray(uint32_t(t_size), t_rows))
        return false;
    // Padded rows would not fit the caller's tighter buffer, so they are decoded aside and copied
    // without their padding, and only if the decode succeeded.
    bool t_ok = rle_run_decode(p_coded, p_coded_length, t_rows, uint32_t(t_size));
    if (t_ok)
        for (uint32_t y = 0; y < p_rows; y++)
            memcpy(r_plane + size_t(y) * p_row_bytes, t_rows + size_t(y) * t_padded, p_row_bytes);
    TsMemoryDeleteArray(t_rows);
    return t_ok;
}

// Makes p_count planes, one after another, where plane k marks the pixels of index p_first + k.
// The caller frees the block, and finds a plane at k times stride times height.
bool rle_split_planes(const TsImageIndexedBitmap *p_indexed, uint32_t p_first, uint32_t p_count, uint8_t *&r_planes,
                      uint32_t &r_plane_stride)
{
    uint32_t t_stride = TsImagePlaneStride(p_indexed->width);
    uint64_t t_plane_size = uint64_t(t_stride) * p_indexed->height;
    uint64_t t_size = t_plane_size * p_count;
    uint8_t *t_planes;
    if (t_size > UINT32_MAX || !TsMemoryNewArray(uint32_t(t_size), t_planes))
        return false;
    for (uint32_t y = 0; y < p_indexed->height; y++)
    {
        const uint8_t *t_indices = p_indexed->data + size_t(y) * p_indexed->stride;
        for (uint32_t x = 0; x < p_indexed->width; x++)
        {
            // For an index below p_first the subtraction wraps to a huge number, which the first
            // comparison shuts out. Indices outside the asked range set no bit in any plane.
            uint32_t t_plane = uint32_t(t_indices[x]) - p_first;
            // The bits are only ever added, which counts on the planes starting out clear.
            if (t_indices[x] >= p_first && t_plane < p_count)
                t_planes[t_plane * t_plane_size + size_t(y) * t_stride + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
        }
    }
    r_planes = t_planes;
    r_plane_stride = t_stride;
    return true;
}

// [SECTION] Coding bitmaps

static bool rle_code_mask_of_pixels(const TsImageBitmap *p_bitmap, TsImageCompressedBitmap *p_record)
{
    // The extracted plane uses the stride the decoder will compute from the width, so the mask can
    // be read back without storing a layout.
    uint32_t t_stride = TsImagePlaneStride(p_bitmap->width);
    uint64_t t_size = uint64_t(t_stride) * p_bitmap->height;
    uint8_t *t_plane;
    if (t_size > UINT32_MAX || !TsMemoryNewArray(uint32_t(t_size), t_plane))
        return false;
    surface_extract_mask(p_bitmap->pixels, p_bitmap->stride, t_plane, t_stride, p_bitmap->width, p_bitmap->height, 0);
    bool t_ok = rle_plane_encode(t_plane, t_stride, p_bitmap->height, p_record->mask, p_record->mask_size);
    TsMemoryDeleteArray(t_plane);
    return t_ok;
}

bool TsImageCompressRLE(const TsImageBitmap *p_bitmap, TsImageCompressedBitmap *&r_compressed)
{
    // A bitmap that converts to a palette is stored in the indexed form, and its result is final
    // even when coding fails. If the conversion gives nothing, whatever the reason, the pixels are
    // coded directly.
    TsImageIndexedBitmap *t_indexed;
    if (TsImageConvertBitmapToIndexed(p_bitmap, false, t_indexed))
    {
        bool t_ok = TsImageCompressRLE(t_indexed, r_compressed);
        TsImageFreeIndexedBitmap(t_indexed);
        return t_ok;
    }

    TsImageCompressedBitmap *t_record;
    if (!TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record))
        return false;
    t_record->width = p_bitmap->width;
    t_record->height = p_bitmap->height;
    // Whole strides are coded, padding included, because the pixels go through as one block. The
    // decoder's bitmap must therefore have the same stride for rows to land in place. color_count
    // is left alone: 0 marks a record of direct pixels.
    uint64_t t_bytes = uint64_t(p_bitmap->stride) * p_bitmap->height;
    bool t_ok = t_bytes <= UINT32_MAX &&
                rle_true_encode(p_bitmap->pixels, uint32_t(t_bytes), t_record->data, t_record->size);
    if (t_ok && p_bitmap->has_transparency)
        t_ok = rle_code_mask_of_pixels(p_bitmap, t_record);
    if (!t_ok)
    {
        TsImageFreeCompressedBitmap(t_record);
        return false;
    }
    r_compressed = t_record;
    return true;
}

// Index rows of a palette bitmap: two pixels a byte (the first in the low
// nibble) for at most 16 colours, else one a byte; [p_last] is written as
// [p_last_as] so that the transparent entry can move to the table's end.
static bool rle_build_index_rows(const TsImageIndexedBitmap *p_indexed, uint32_t p_color_count, bool p_remap,
                                 uint32_t p_last, uint32_t p_last_as, uint8_t *&r_rows, uint32_t &r_size)
{
    bool t_nibbles = p_color_count <= 16;
    uint32_t t_row_bytes = t_nibbles ? (p_indexed->width + 1) / 2 : p_indexed->width;
    uint64_t t_size = uint64_t(t_row_bytes) * p_indexed->height;
    uint8_t *t_rows;
    // Rows are packed without padding. Five pixels in nibbles take 3 bytes, and indices 3 and 10
    // share the byte 0xA3.
    if (t_size > UINT32_MAX || !TsMemoryNewArray(uint32_t(t_size), t_rows))
        return false;
    for (uint32_t y = 0; y < p_indexed->height; y++)
    {
        const uint8_t *t_in = p_indexed->data + size_t(y) * p_indexed->stride;
        uint8_t *t_out = t_rows + size_t(y) * t_row_bytes;
        for (uint32_t x = 0; x < p_indexed->width; x++)
        {
            uint8_t t_index = t_in[x];
            // Must come before packing: with 17 entries of which one is transparent, 16 colours
            // remain and index 16 would not fit a nibble.
            if (p_remap && t_index == p_last)
                t_index = uint8_t(p_last_as);
            if (!t_nibbles)
                t_out[x] = t_index;
            else if ((x & 1) == 0)
                t_out[x >> 1] = t_index & 0x0F;
            else
                t_out[x >> 1] |= uint8_t((t_index & 0x0F) << 4);
        }
    }
    r_rows = t_rows;
    r_size = uint32_t(t_size);
    return true;
}

static void rle_invert(uint8_t *p_bytes, size_t p_count)
{
    for (size_t i = 0; i < p_count; i++)
        p_bytes[i] = uint8_t(~p_bytes[i]);
}

// Picks one of three layouts by the number of visible colours: a lone transparent entry, packed
// indices above 8 colours, or one bit plane for each colour up to 8. Transparency becomes a mask
// whose set bits are the visible pixels, and the last palette entry takes the transparent one's
// slot. The planes or indices, the mask and the colour table must all apply that same move.
bool TsImageCompressRLE(const TsImageIndexedBitmap *p_indexed, TsImageCompressedBitmap *&r_compressed)
{
    uint32_t n = p_indexed->palette_size;
    // An index at or past the palette's end means that there is no transparent entry. The count
    // then stored leaves the transparent entry out.
    bool t_transparent = p_indexed->transparent_index < n;
    uint32_t T = p_indexed->transparent_index;
    uint32_t t_color_count = t_transparent ? n - 1 : n;

    TsImageCompressedBitmap *t_record;
    if (!TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record))
        return false;
    t_record->width = p_indexed->width;
    t_record->height = p_indexed->height;
    uint32_t t_stride = TsImagePlaneStride(p_indexed->width);
    uint64_t t_plane_size = uint64_t(t_stride) * p_indexed->height;
    bool t_ok = t_plane_size <= UINT32_MAX;

    if (t_ok && t_transparent && t_color_count == 0)
    {
        // Transparent entry only: an all-clear mask, and the same coded bytes
        // as the one plane of a one-colour table.
        uint8_t *t_plane = nullptr;
        t_ok = TsMemoryNewArray(uint32_t(t_plane_size), t_plane) &&
               rle_plane_encode(t_plane, t_stride, p_indexed->height, t_record->mask, t_record->mask_size) &&
               TsMemoryNewArray(1, t_record->planes) && TsMemoryNewArray(1, t_record->plane_sizes);
        // The count would otherwise be 0, which the decoder takes for direct pixels. It is set
        // once both arrays exist, so that freeing the record can walk planes.
        if (t_ok)
            t_record->color_count = 1;
        t_ok = t_ok && rle_copy_block(t_record->mask, t_record->mask_size, t_record->planes[0]);
        if (t_ok)
            t_record->plane_sizes[0] = t_record->mask_size;
        TsMemoryDeleteArray(t_plane);
        t_color_count = 1;
    }
    else if (t_ok && t_color_count > 8)
    {
        uint8_t *t_rows = nullptr;
        uint32_t t_size = 0;
        // Index n - 1 is rewritten to the slot its colour moves to. With 20 entries and T = 4,
        // pixels of index 19 are written as 4, the same as the transparent ones, and the mask
        // tells them apart. If T is itself the last entry, its pixels are written as 0, which the
        // mask hides.
        t_ok = rle_build_index_rows(p_indexed, t_color_count, t_transparent, t_color_count,
                                    T == t_color_count ? 0 : T, t_rows, t_size) &&
               rle_run_encode(t_rows, t_size, t_record->data, t_record->size);
        TsMemoryDeleteArray(t_rows);
        if (t_ok && t_transparent)
        {
            uint8_t *t_plane = nullptr;
            uint32_t t_plane_stride;
            t_ok = rle_split_planes(p_indexed, T, 1, t_plane, t_plane_stride);
            if (t_ok)
            {
                // The split plane marks the transparent pixels while the stored mask marks the
                // visible ones, so all bits are turned over, those past the width included.
                rle_invert(t_plane, t_plane_size);
                t_ok = rle_plane_encode(t_plane, t_stride, p_indexed->height, t_record->mask, t_record->mask_size);
            }
            TsMemoryDeleteArray(t_plane);
        }
    }
    else if (t_ok)
    {
        uint8_t *t_planes = nullptr;
        uint32_t t_plane_stride;
        // Splits all n entries, the transparent one too, since its plane turns into the mask. At
        // most 9 planes arise here: 8 colours and the transparent entry.
        t_ok = rle_split_planes(p_indexed, 0, n, t_planes, t_plane_stride) &&
               TsMemoryNewArray(n != 0 ? n : 1, t_record->planes) &&
               TsMemoryNewArray(n != 0 ? n : 1, t_record->plane_sizes);
        if (t_ok)
            t_record->color_count = t_color_count;
        if (t_ok && t_transparent)
            rle_invert(t_planes + T * t_plane_size, t_plane_size);
        // Holds the coded planes until all have succeeded. A slot is set to null when its block
        // passes to the record, so each block has a single owner.
        uint8_t *t_coded[256] = {};
        uint32_t t_coded_sizes[256] = {};
        for (uint32_t k = 0; t_ok && k < n; k++)
            t_ok = rle_plane_encode(t_planes + k * t_plane_size, t_stride, p_indexed->height, t_coded[k],
                                    t_coded_sizes[k]);
        TsMemoryDeleteArray(t_planes);
        if (t_ok)
        {
            if (t_transparent)
            {
                t_record->mask = t_coded[T];
                t_record->mask_size = t_coded_sizes[T];
                t_coded[T] = nullptr;
                if (T != n - 1)
                {
                    // The last colour's plane fills the gap the mask left. With n = 5 and T = 1,
                    // plane 1 becomes the mask, plane 4 moves to slot 1 and the record keeps
                    // planes 0 to 3.
                    t_coded[T] = t_coded[n - 1];
                    t_coded_sizes[T] = t_coded_sizes[n - 1];
                    t_coded[n - 1] = nullptr;
                }
            }
            for (uint32_t k = 0; k < t_color_count; k++)
            {
                t_record->planes[k] = t_coded[k];
                t_record->plane_sizes[k] = t_coded_sizes[k];
                t_coded[k] = nullptr;
            }
        }
        // Frees what the record did not take over, which after a failure part of the way is every
        // plane coded so far.
        for (uint32_t k = 0; k < n; k++)
            TsMemoryDeallocate(t_coded[k]);
    }

    // The colour table: the palette with the transparent entry moved last.
    if (t_ok)
    {
        uint32_t t_entries = n != 0 ? n : 1;
        t_ok = TsMemoryNewArray(t_entries, t_record->colors);
        if (t_ok && n != 0)
        {
            memcpy(t_record->colors, p_indexed->palette, sizeof(TsColor) * n);
            // Same exchange as for the planes and the indices. The table keeps all n entries, but
            // the transparent one now lies just past color_count.
            if (t_transparent && T != n - 1)
            {
                TsColor t_swap = t_record->colors[T];
                t_record->colors[T] = t_record->colors[n - 1];
                t_record->colors[n - 1] = t_swap;
            }
        }
        else if (t_ok)
            t_record->colors[0] = TsColor{0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
        t_record->color_count = t_color_count;
    }
    if (!t_ok)
    {
        TsImageFreeCompressedBitmap(t_record);
        return false;
    }
    r_compressed = t_record;
    return true;
}

// [SECTION] Decoding

static inline uint32_t rle_opaque_color(const TsColor &p_color)
{
    // Palette channels have 16 bits, of which the upper eight are kept: 0xABCD becomes 0xAB.
    return 0xFF000000u | uint32_t(p_color.red >> 8) << 16 | uint32_t(p_color.green >> 8) << 8 | (p_color.blue >> 8);
}

// Unpacks the index form into pixels. The caller has already made sure that a colour table is
// present, that the count is at most 256 and that neither dimension is 0.
static bool rle_decode_indices(const TsImageCompressedBitmap *p_record, TsImageBitmap *p_bitmap)
{
    uint32_t t_width = p_record->width;
    uint32_t t_height = p_record->height;
    bool t_nibbles = p_record->color_count <= 16;
    // Has to follow the same rule as rle_build_index_rows, as the record does not store whether
    // its rows are packed.
    uint32_t t_row_bytes = t_nibbles ? (t_width + 1) / 2 : t_width;
    // Sized for one byte a pixel even when the rows are packed, so that they can be spread out in
    // the same buffer. Without any data the indices keep their starting values.
    uint64_t t_size = uint64_t(t_width) * t_height;
    uint8_t *t_indices;
    if (t_size > UINT32_MAX || !TsMemoryNewArray(uint32_t(t_size), t_indices))
        return false;
    bool t_ok = p_record->size == 0 || p_record->data == nullptr ||
                rle_run_decode(p_record->data, p_record->size, t_indices, t_row_bytes * t_height);
    if (t_ok && t_nibbles)
    {
        // In place from the last row back, so that packed rows are never
        // overwritten before they are read.
        for (uint32_t y = t_height; y-- > 0;)
            TsBitmapUnpackRow(t_indices + size_t(y) * t_width, t_indices + size_t(y) * t_row_bytes, t_width, 4, false);
    }
    if (t_ok)
        for (uint32_t y = 0; y < t_height; y++)
        {
            const uint8_t *t_in = t_indices + size_t(y) * t_width;
            uint32_t *t_out = rle_row(p_bitmap, y);
            for (uint32_t x = 0; x < t_width; x++)
                t_out[x] = t_in[x] < p_record->color_count ? rle_opaque_color(p_record->colors[t_in[x]]) : 0;
        }
    TsMemoryDeleteArray(t_indices);
    return t_ok;
}

// Rebuilds a bitmap from any of the stored forms, told apart by color_count: 0 for direct pixels,
// 1 to 8 for planes, above 8 for indices. The mask, if present, is applied last, and r_bitmap is
// set only on success.
bool TsImageDecompressRLE(const TsImageCompressedBitmap *p_compressed, TsImageBitmap *&r_bitmap)
{
    if (p_compressed == nullptr)
        return false;
    uint32_t t_width = p_compressed->width;
    uint32_t t_height = p_compressed->height;
    uint32_t t_count = p_compressed->color_count;
    // The arrays each form depends on are checked before anything is allocated, so the decoding
    // below can index them freely up to the count.
    if (t_count != 0 && p_compressed->colors == nullptr)
        return false;
    if (t_count >= 1 && t_count <= 8 && (p_compressed->planes == nullptr || p_compressed->plane_sizes == nullptr))
        return false;

    TsImageBitmap *t_bitmap;
    if (!TsImageBitmapCreate(t_width, t_height, t_bitmap))
        return false;
    // Without pixels there is nothing to decode (and no row to visit,
    // however many the other side names).
    if (t_width == 0 || t_height == 0)
    {
        r_bitmap = t_bitmap;
        return true;
    }
    // Planes write only the pixels they mark and short data may end early, so the pixels need a
    // known start value.
    TsImageBitmapSet(t_bitmap, 0);

    uint32_t t_plane_stride = TsImagePlaneStride(t_width);
    uint64_t t_plane_size = uint64_t(t_plane_stride) * t_height;
    uint64_t t_pixel_bytes = uint64_t(t_bitmap->stride) * t_height;
    bool t_ok = t_plane_size <= UINT32_MAX && t_pixel_bytes <= UINT32_MAX;
    // One buffer serves each colour plane and then the mask; direct pixels and indices without a
    // mask go without it.
    uint8_t *t_plane = nullptr;
    if (t_ok && (p_compressed->mask != nullptr || (t_count >= 1 && t_count <= 8)))
        t_ok = TsMemoryNewArray(uint32_t(t_plane_size), t_plane);

    if (t_ok && t_count == 0)
        t_ok = p_compressed->data == nullptr ||
               rle_true_decode(p_compressed->data, p_compressed->size, t_bitmap->pixels, uint32_t(t_pixel_bytes));
    else if (t_ok && t_count > 8)
        t_ok = t_count <= 256 && rle_decode_indices(p_compressed, t_bitmap);
    else if (t_ok)
        for (uint32_t i = 0; t_ok && i < t_count; i++)
        {
            // A decode may end before the plane is full, and without clearing, bits of the
            // previous colour would show up in this one. An absent plane then simply marks
            // nothing.
            memset(t_plane, 0, size_t(t_plane_size));
            if (p_compressed->planes[i] != nullptr)
                t_ok = rle_plane_decode(p_compressed->planes[i], p_compressed->plane_sizes[i], t_plane_stride, t_height,
                                        t_plane, uint32_t(t_plane_size));
            if (t_ok)
                TsImageBitmapApplyPlane(t_bitmap, t_plane, t_plane_stride, rle_opaque_color(p_compressed->colors[i]));
        }

    // Comes after the colours, because index and plane colours are written opaque and would
    // otherwise overwrite what the mask decides.
    if (t_ok && p_compressed->mask != nullptr)
    {
        memset(t_plane, 0, size_t(t_plane_size));
        t_ok = rle_plane_decode(p_compressed->mask, p_compressed->mask_size, t_plane_stride, t_height, t_plane,
                                uint32_t(t_plane_size));
        if (t_ok)
        {
            surface_merge_with_mask(t_bitmap->pixels, t_bitmap->stride, t_plane, t_plane_stride, 0, t_width, t_height);
            // The merge changes pixels directly, so the bitmap's flags have to be worked out again
            // from the result.
            TsImageBitmapCheckTransparency(t_bitmap);
        }
    }
    else if (t_ok && t_count > 8)
    {
        // Every colour of the table decodes opaque; only an index beyond the
        // table leaves its pixel 0, transparent.
        TsImageBitmapCheckTransparency(t_bitmap);
    }
    else if (t_ok)
    {
        // Without a mask the image is opaque by definition: direct pixels get full alpha whatever
        // was stored, and a pixel that no plane marked turns from clear to black. The flags can
        // then be set without a scan.
        for (uint32_t y = 0; y < t_height; y++)
        {
            uint32_t *t_row = rle_row(t_bitmap, y);
            for (uint32_t x = 0; x < t_width; x++)
                t_row[x] |= 0xFF000000u;
        }
        t_bitmap->has_transparency = false;
        t_bitmap->has_alpha = false;
    }
    // Reached on success and failure alike, so the shared buffer has this one place of release.
    TsMemoryDeleteArray(t_plane);
    if (!t_ok)
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}
