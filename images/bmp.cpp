// The BMP reader (files with their 14-byte header, and bare device-
// independent bitmaps) and the writer of uncompressed BMP files. Every
// multi-byte field of the format is little-endian.

#include "images/bmp.h"

#include <cstring>

// [SECTION] Little-endian fields

namespace
{
// Reads little-endian fields and counts the bytes consumed; the first
// short read makes every later read fail too.
struct BmpReader
{
    TsSystemFileHandle *stream;
    uint32_t consumed = 0;
    bool ok = true;

    bool Bytes(void *r_bytes, uint32_t p_count)
    {
        if (ok && TsS_readfixed(r_bytes, p_count, stream) != IO_NORMAL)
            ok = false;
        if (ok)
            consumed += p_count;
        return ok;
    }
    uint32_t U32()
    {
        uint8_t b[4] = {};
        Bytes(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint16_t U16()
    {
        uint8_t b[2] = {};
        Bytes(b, 2);
        return uint16_t(b[0] | b[1] << 8);
    }
    // Skips [p_count] bytes by reading them, so that any stream works.
    bool Skip(uint32_t p_count)
    {
        uint8_t t_buffer[256];
        while (ok && p_count != 0)
        {
            uint32_t t_step = p_count < sizeof(t_buffer) ? p_count : uint32_t(sizeof(t_buffer));
            Bytes(t_buffer, t_step);
            p_count -= t_step;
        }
        return ok;
    }
};

struct BmpWriter
{
    TsSystemFileHandle *stream;
    bool ok = true;

    void Bytes(const void *p_bytes, uint32_t p_count)
    {
        if (ok && p_count != 0 && TsS_write(p_bytes, 1, p_count, stream) != IO_NORMAL)
            ok = false;
    }
    void U32(uint32_t p_value)
    {
        uint8_t b[4] = {uint8_t(p_value), uint8_t(p_value >> 8), uint8_t(p_value >> 16), uint8_t(p_value >> 24)};
        Bytes(b, 4);
    }
    void U16(uint16_t p_value)
    {
        uint8_t b[2] = {uint8_t(p_value), uint8_t(p_value >> 8)};
        Bytes(b, 2);
    }
};

inline uint32_t *bmp_row(TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride);
}

// The bytes left in [p_stream] from its position; -1 when it cannot say.
int64_t bmp_bytes_left(TsSystemFileHandle *p_stream)
{
    int64_t t_size = TsS_fsize(p_stream);
    int64_t t_position = TsS_tell(p_stream);
    if (t_size < 0 || t_position < 0 || t_position > t_size)
        return -1;
    return t_size - t_position;
}
} // namespace

// [SECTION] Headers

static bool bmp_read_file_header(BmpReader &x_reader, uint32_t &r_x_hot, uint32_t &r_y_hot)
{
    (void)x_reader.U16(); // type, "BM": identification has checked it
    (void)x_reader.U32(); // file size, not relied on
    r_x_hot = x_reader.U16();
    r_y_hot = x_reader.U16();
    (void)x_reader.U32(); // pixel-data offset: the data follows the colour table directly
    return x_reader.ok;
}

static bool bmp_read_dib_header(BmpReader &x_reader, TsBitmapHeaderState &x_state)
{
    _tsbitmapheader &h = x_state.header;
    h.size = x_reader.U32();
    if (!x_reader.ok)
        return false;
    if (h.size == 12)
    {
        h.width = x_reader.U16();
        h.height = x_reader.U16();
        h.planes = x_reader.U16();
        h.bit_count = x_reader.U16();
        x_state.core_header = true;
    }
    else if (h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124)
    {
        h.width = x_reader.U32();
        h.height = x_reader.U32();
        h.planes = x_reader.U16();
        h.bit_count = x_reader.U16();
        h.compression = x_reader.U32();
        h.image_size = x_reader.U32();
        h.x_pels_per_meter = x_reader.U32();
        h.y_pels_per_meter = x_reader.U32();
        h.colors_used = x_reader.U32();
        h.colors_important = x_reader.U32();
        if (h.size >= 52)
        {
            h.red_mask = x_reader.U32();
            h.green_mask = x_reader.U32();
            h.blue_mask = x_reader.U32();
        }
        if (h.size >= 56)
            h.alpha_mask = x_reader.U32();
        if (h.size >= 108)
            x_reader.Skip(h.size - 56);
    }
    else
        return false;
    // A device-independent bitmap has exactly one plane.
    return x_reader.ok && h.planes == 1;
}

bool TsBitmapLoadHeader(TsSystemFileHandle *p_stream, bool p_file_form, TsBitmapHeaderState &r_state, uint32_t &r_x_hot,
                        uint32_t &r_y_hot)
{
    BmpReader t_reader{p_stream};
    TsBitmapHeaderState t_state = {};
    uint32_t t_x_hot = 0, t_y_hot = 0;
    if (p_file_form && !bmp_read_file_header(t_reader, t_x_hot, t_y_hot))
        return false;
    if (!bmp_read_dib_header(t_reader, t_state))
        return false;
    _tsbitmapheader &h = t_state.header;
    if (h.compression > kTsBitmapCompressionBitFields)
        return false;
    if (h.compression == kTsBitmapCompressionBitFields && h.size == 40)
    {
        h.red_mask = t_reader.U32();
        h.green_mask = t_reader.U32();
        h.blue_mask = t_reader.U32();
        if (!t_reader.ok)
            return false;
    }
    if (h.compression == kTsBitmapCompressionNone && h.bit_count == 16)
    {
        // 16-bit pixels without masks are 5-5-5.
        h.compression = kTsBitmapCompressionBitFields;
        h.red_mask = 0x7C00;
        h.green_mask = 0x03E0;
        h.blue_mask = 0x001F;
    }
    if (!t_state.core_header && int32_t(h.height) < 0)
    {
        h.height = 0u - h.height;
        t_state.top_down = true;
    }
    r_state = t_state;
    r_x_hot = t_x_hot;
    r_y_hot = t_y_hot;
    return true;
}

// [SECTION] Pixels

void TsBitmapUnpackRow(uint8_t *r_dst, const uint8_t *p_src, uint32_t p_count, uint32_t p_bits, bool p_first_high)
{
    uint32_t t_per_byte = 8 / p_bits;
    uint32_t t_mask = (1u << p_bits) - 1;
    for (uint32_t i = p_count; i-- > 0;)
    {
        uint32_t t_slot = i % t_per_byte;
        uint32_t t_shift = p_first_high ? (t_per_byte - 1 - t_slot) * p_bits : t_slot * p_bits;
        r_dst[i] = uint8_t((p_src[i / t_per_byte] >> t_shift) & t_mask);
    }
}

static bool bmp_read_color_table(BmpReader &x_reader, uint32_t p_count, bool p_core, uint32_t *r_table)
{
    // The table keeps 256 entries, all an index of 8 bits or less can name;
    // entries past the count stay 0 (transparent). Entries beyond 256 are
    // read past.
    uint32_t t_entry_size = p_core ? 3 : 4;
    for (uint32_t i = 0; i < p_count && x_reader.ok; i++)
    {
        uint8_t t_bytes[4] = {};
        if (!x_reader.Bytes(t_bytes, t_entry_size))
            return false;
        if (i < 256)
            r_table[i] = 0xFF000000u | uint32_t(t_bytes[2]) << 16 | uint32_t(t_bytes[1]) << 8 | t_bytes[0];
    }
    return x_reader.ok;
}

static inline uint32_t bmp_row_for_line(const TsBitmapHeaderState &p_state, uint32_t p_line)
{
    return p_state.top_down ? p_line : p_state.header.height - 1 - p_line;
}

static bool bmp_read_image(BmpReader &x_reader, const TsBitmapHeaderState &p_state, const uint32_t *p_table,
                           TsImageBitmap *p_bitmap, uint8_t *p_row, uint32_t p_row_size)
{
    const _tsbitmapheader &h = p_state.header;
    uint32_t t_bits = h.bit_count;
    for (uint32_t t_line = 0; t_line < h.height; t_line++)
    {
        if (!x_reader.Bytes(p_row, p_row_size))
            return false;
        uint32_t *t_out = bmp_row(p_bitmap, bmp_row_for_line(p_state, t_line));
        if (t_bits <= 8)
        {
            if (t_bits != 8)
                TsBitmapUnpackRow(p_row, p_row, h.width, t_bits, true);
            for (uint32_t x = 0; x < h.width; x++)
                t_out[x] = p_table[p_row[x]];
        }
        else
        {
            uint32_t t_step = t_bits / 8;
            for (uint32_t x = 0; x < h.width; x++)
            {
                const uint8_t *t_pixel = p_row + size_t(x) * t_step;
                t_out[x] = 0xFF000000u | uint32_t(t_pixel[2]) << 16 | uint32_t(t_pixel[1]) << 8 | t_pixel[0];
            }
        }
    }
    return true;
}

static inline uint32_t bmp_lowest_bit(uint32_t p_mask)
{
    return p_mask == 0 ? 0 : uint32_t(__builtin_ctz(p_mask));
}

static inline uint32_t bmp_channel(uint32_t p_value, uint32_t p_mask)
{
    uint32_t t_shift = bmp_lowest_bit(p_mask);
    uint32_t t_max = p_mask >> t_shift;
    uint32_t t_level = ((p_value & p_mask) >> t_shift) & 0xFF;
    return t_level * 255 / (t_max > 1 ? t_max : 1);
}

static bool bmp_read_bitfield_image(BmpReader &x_reader, const TsBitmapHeaderState &p_state, TsImageBitmap *p_bitmap,
                                    uint8_t *p_row, uint32_t p_row_size)
{
    const _tsbitmapheader &h = p_state.header;
    uint32_t t_step = h.bit_count / 8;
    for (uint32_t t_line = 0; t_line < h.height; t_line++)
    {
        if (!x_reader.Bytes(p_row, p_row_size))
            return false;
        uint32_t *t_out = bmp_row(p_bitmap, bmp_row_for_line(p_state, t_line));
        for (uint32_t x = 0; x < h.width; x++)
        {
            const uint8_t *t_bytes = p_row + size_t(x) * t_step;
            uint32_t t_value = 0;
            for (uint32_t k = 0; k < t_step; k++)
                t_value |= uint32_t(t_bytes[k]) << (8 * k);
            uint32_t t_alpha = h.alpha_mask != 0 ? bmp_channel(t_value, h.alpha_mask) : 255;
            t_out[x] = t_alpha << 24 | bmp_channel(t_value, h.red_mask) << 16 | bmp_channel(t_value, h.green_mask) << 8 |
                       bmp_channel(t_value, h.blue_mask);
        }
    }
    if (h.alpha_mask != 0)
        TsImageBitmapCheckTransparency(p_bitmap);
    return true;
}

// Run-length 8 ([p_nibbles] false) and run-length 4 data: pairs of a count
// and a value, or an escape (end of line, end of bitmap, delta, absolute run).
static bool bmp_read_rle_image(BmpReader &x_reader, const TsBitmapHeaderState &p_state, const uint32_t *p_table,
                               TsImageBitmap *p_bitmap, bool p_nibbles)
{
    const _tsbitmapheader &h = p_state.header;
    TsImageBitmapSet(p_bitmap, 0);
    uint64_t x = 0, y = 0;
    auto put = [&](uint32_t p_index) {
        if (p_index < h.colors_used && x < h.width && y < h.height)
            bmp_row(p_bitmap, bmp_row_for_line(p_state, uint32_t(y)))[x] = p_table[p_index];
        x++;
    };
    for (;;)
    {
        uint8_t t_pair[2];
        if (!x_reader.Bytes(t_pair, 2))
            return false; // data ended before the end-of-bitmap escape
        if (t_pair[0] != 0)
        {
            for (uint32_t i = 0; i < t_pair[0]; i++)
                put(!p_nibbles ? t_pair[1] : (i & 1) == 0 ? t_pair[1] >> 4 : t_pair[1] & 0x0F);
            continue;
        }
        switch (t_pair[1])
        {
        case 0:
            y++;
            x = 0;
            break;
        case 1:
            TsImageBitmapCheckTransparency(p_bitmap);
            return true;
        case 2:
        {
            uint8_t t_delta[2];
            if (!x_reader.Bytes(t_delta, 2))
                return false;
            x += t_delta[0];
            y += t_delta[1];
            break;
        }
        default:
        {
            uint32_t n = t_pair[1];
            // Absolute runs are padded to an even number of bytes.
            uint32_t t_bytes = p_nibbles ? (((n + 1) / 2 + 1) & ~1u) : ((n + 1) & ~1u);
            uint8_t t_data[256];
            if (!x_reader.Bytes(t_data, t_bytes))
                return false;
            for (uint32_t i = 0; i < n; i++)
                put(!p_nibbles ? t_data[i] : (i & 1) == 0 ? t_data[i / 2] >> 4 : t_data[i / 2] & 0x0F);
            break;
        }
        }
    }
}

// A run of two bytes paints at most 255 pixels, so run-length data of n
// bytes paints at most 128 n of them; line ends and deltas may leave more
// unpainted (transparent), for which the bound allows eight times as many.
// A header asking for more pixels than that is a lying header: the file is
// refused before its bitmap is made.
constexpr uint64_t kBmpRunLengthPixelsPerByte = 1024;
// The pixels any image may have whatever its data (16 MiB of pixel words).
constexpr uint64_t kBmpSmallImagePixels = uint64_t(1) << 22;

bool TsBitmapLoadPixels(TsSystemFileHandle *p_stream, TsBitmapHeaderState &x_state, TsImageBitmap *&r_bitmap)
{
    _tsbitmapheader &h = x_state.header;
    BmpReader t_reader{p_stream};
    uint32_t *t_table = nullptr;
    if (!TsMemoryNewArray(256, t_table))
        return false;
    bool t_ok = true;
    if (h.bit_count <= 8)
    {
        if (h.colors_used == 0)
            h.colors_used = 1u << h.bit_count;
        // Beyond 65536 entries no index of 8 bits or less could ever be
        // covered; such a count is a lying header.
        t_ok = h.colors_used <= 65536 && bmp_read_color_table(t_reader, h.colors_used, x_state.core_header, t_table);
    }

    // An image without pixels has nothing to decode; its other side could
    // still ask for billions of empty rows.
    if (h.width == 0 || h.height == 0)
        t_ok = false;

    bool t_bitfields = h.compression == kTsBitmapCompressionBitFields;
    bool t_rle = h.compression == kTsBitmapCompressionRLE8 || h.compression == kTsBitmapCompressionRLE4;
    if (t_ok && h.compression == kTsBitmapCompressionNone)
        t_ok = h.bit_count == 1 || h.bit_count == 2 || h.bit_count == 4 || h.bit_count == 8 || h.bit_count == 24 ||
               h.bit_count == 32;
    if (t_ok && t_bitfields)
        t_ok = h.bit_count % 8 == 0 && h.bit_count <= 32;

    uint64_t t_row_size = (uint64_t(h.bit_count) * h.width + 31) / 32 * 4;
    uint64_t t_pixels = uint64_t(h.width) * h.height;
    if (t_ok)
    {
        // The data must be there before room is made for the pixels: every
        // row of uncompressed and bit-field data, and for run-length data
        // enough bytes to reach the pixels. A stream that cannot say its
        // size is given only a small image's room.
        int64_t t_left = bmp_bytes_left(p_stream);
        if (t_left < 0)
            t_ok = t_pixels <= kBmpSmallImagePixels;
        else if (t_rle)
            t_ok = t_pixels <= kBmpSmallImagePixels || t_pixels / kBmpRunLengthPixelsPerByte <= uint64_t(t_left);
        else
            t_ok = t_row_size <= UINT32_MAX && uint64_t(t_left) / (t_row_size != 0 ? t_row_size : 1) >= h.height;
    }
    TsImageBitmap *t_bitmap = nullptr;
    if (t_ok)
        t_ok = TsImageBitmapCreate(h.width, h.height, t_bitmap);
    uint8_t *t_row = nullptr;
    if (t_ok && !t_rle)
    {
        uint64_t t_buffer = t_row_size > h.width ? t_row_size : h.width;
        t_ok = TsMemoryNewArray(uint32_t(t_buffer != 0 ? t_buffer : 1), t_row);
    }
    if (t_ok)
    {
        if (t_rle)
            t_ok = bmp_read_rle_image(t_reader, x_state, t_table, t_bitmap, h.compression == kTsBitmapCompressionRLE4);
        else if (t_bitfields)
            t_ok = bmp_read_bitfield_image(t_reader, x_state, t_bitmap, t_row, uint32_t(t_row_size));
        else
            t_ok = bmp_read_image(t_reader, x_state, t_table, t_bitmap, t_row, uint32_t(t_row_size));
    }
    if (t_ok && h.compression == kTsBitmapCompressionNone && h.bit_count <= 8)
        TsImageBitmapCheckTransparency(t_bitmap);
    TsMemoryDeleteArray(t_row);
    TsMemoryDeleteArray(t_table);
    if (!t_ok)
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}

// [SECTION] Writer

bool TsImageEncodeBMP(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count)
{
    if (p_bitmap == nullptr)
        return false;
    TsImageIndexedBitmap *t_indexed = nullptr;
    uint32_t t_bits = 24, n = 0;
    if (TsImageConvertBitmapToIndexed(p_bitmap, false, t_indexed))
    {
        n = t_indexed->palette_size;
        t_bits = n <= 2 ? 1 : n <= 16 ? 4 : 8;
    }
    uint32_t t_width = p_bitmap->width, t_height = p_bitmap->height;
    uint64_t t_row_size = (uint64_t(t_bits) * t_width + 31) / 32 * 4;
    uint64_t t_image_size = t_row_size * t_height;
    uint64_t t_file_size = t_image_size + 54 + 4 * n;
    uint8_t *t_row = nullptr;
    bool t_ok = t_file_size <= UINT32_MAX && t_width <= INT32_MAX && t_height <= INT32_MAX &&
                TsMemoryNewArray(uint32_t(t_row_size != 0 ? t_row_size : 1), t_row);
    BmpWriter t_writer{p_stream};
    if (t_ok)
    {
        t_writer.Bytes("BM", 2);
        t_writer.U32(uint32_t(t_file_size));
        t_writer.U16(0);
        t_writer.U16(0);
        t_writer.U32(54 + 4 * n);
        t_writer.U32(40);
        t_writer.U32(t_width);
        t_writer.U32(t_height); // positive: rows run bottom-up
        t_writer.U16(1);
        t_writer.U16(uint16_t(t_bits));
        t_writer.U32(kTsBitmapCompressionNone);
        t_writer.U32(uint32_t(t_image_size));
        t_writer.U32(0);
        t_writer.U32(0);
        t_writer.U32(n);
        t_writer.U32(0);
        for (uint32_t i = 0; i < n; i++)
        {
            const TsColor &c = t_indexed->palette[i];
            uint8_t t_entry[4] = {uint8_t(c.blue >> 8), uint8_t(c.green >> 8), uint8_t(c.red >> 8), 0};
            t_writer.Bytes(t_entry, 4);
        }
        for (uint32_t t_line = t_height; t_writer.ok && t_line-- > 0;)
        {
            memset(t_row, 0, size_t(t_row_size));
            if (t_indexed != nullptr)
            {
                const uint8_t *t_indices = t_indexed->data + size_t(t_line) * t_indexed->stride;
                uint32_t t_per_byte = 8 / t_bits;
                for (uint32_t x = 0; x < t_width; x++)
                    t_row[x / t_per_byte] |=
                        uint8_t(t_indices[x] << ((t_per_byte - 1 - x % t_per_byte) * t_bits));
            }
            else
            {
                const uint32_t *t_pixels = reinterpret_cast<const uint32_t *>(
                    reinterpret_cast<const uint8_t *>(p_bitmap->pixels) + size_t(t_line) * p_bitmap->stride);
                for (uint32_t x = 0; x < t_width; x++)
                {
                    t_row[x * 3] = uint8_t(t_pixels[x]);
                    t_row[x * 3 + 1] = uint8_t(t_pixels[x] >> 8);
                    t_row[x * 3 + 2] = uint8_t(t_pixels[x] >> 16);
                }
            }
            t_writer.Bytes(t_row, uint32_t(t_row_size));
        }
        t_ok = t_writer.ok;
    }
    TsMemoryDeleteArray(t_row);
    TsImageFreeIndexedBitmap(t_indexed);
    if (!t_ok)
        return false;
    r_byte_count = uint32_t(t_file_size);
    return true;
}
