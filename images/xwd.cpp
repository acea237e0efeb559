// The XWD reader: the 100-byte big-endian header, the window name, the
// colour entries and the image data of 1, 4, 8, 16 or 32 bits a pixel.

#include "images/xwd.h"
#include "images/xbm_lines.h"

#include "script/geometry.h"

#include <new>

bool TsXWDImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot,
                                  TsStringRef &r_name, uint32_t &r_frame_count)
{
    uint32_t t_fields[25];
    for (uint32_t &t_field : t_fields)
        if (IO_read_uint4(t_field, m_stream) != IO_NORMAL)
            return false;
    TsXWDHeader t_header;
    static_assert(sizeof(TsXWDHeader) == sizeof(t_fields), "the header is its 25 fields");
    memcpy(&t_header, t_fields, sizeof(t_fields));
    // Version 7 only, a colour map of at most 256 entries, and a name of at
    // most 256 bytes after the 100 bytes of fields.
    if (t_header.file_version != 7 || t_header.ncolors > 256)
        return false;
    if (t_header.header_size < 100 || t_header.header_size - 100 > 256)
        return false;
    // An image without pixels has nothing to decode; its other side could
    // still ask for billions of empty rows.
    if (t_header.pixmap_width == 0 || t_header.pixmap_height == 0)
        return false;
    uint32_t t_name_length = t_header.header_size - 100;
    char t_name[257] = {};
    if (t_name_length != 0 && TsS_readfixed(t_name, t_name_length, m_stream) != IO_NORMAL)
        return false;
    TsStringRef t_string;
    if (!TsStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_name), uindex_t(strlen(t_name)), t_string))
        return false;
    m_header = t_header;
    r_width = t_header.pixmap_width;
    r_height = t_header.pixmap_height;
    r_xhot = 0;
    r_yhot = 0;
    r_name = t_string;
    r_frame_count = 1;
    return true;
}

// A channel of a 16-bit pixel: the mask's bits scaled to 8 bits.
static inline uint32_t xwd_channel(uint32_t p_value, uint32_t p_mask, uint16_t p_shift, uint16_t p_width)
{
    if (p_mask == 0 || p_width == 0)
        return 0;
    uint32_t t_level = (p_value & p_mask) >> p_shift;
    t_level = p_width <= 8 ? t_level << (8 - p_width) : t_level >> (p_width - 8);
    return t_level & 0xFF;
}

bool TsXWDImageLoader::LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    TsXWDHeader &h = m_header;
    uint32_t t_colors[256] = {};
    for (uint32_t i = 0; i < h.ncolors; i++)
    {
        uint8_t t_entry[12];
        if (TsS_readfixed(t_entry, 12, m_stream) != IO_NORMAL)
            return false;
        // Pixel value (4 bytes), red, green, blue (2 bytes each, high byte
        // first), flags and padding.
        t_colors[i] = 0xFF000000u | uint32_t(t_entry[4]) << 16 | uint32_t(t_entry[6]) << 8 | t_entry[8];
    }
    if (h.pixmap_depth == 1)
        h.pixmap_format = 0;
    if (h.pixmap_depth == 24)
        h.pixmap_depth = 32;
    uint64_t t_size = uint64_t(h.pixmap_height) * h.bytes_per_line;
    if (h.bits_per_pixel == 1 && h.pixmap_depth > 1)
        t_size *= h.pixmap_depth;
    // The data must be there before room is made for it.
    int64_t t_left = xbm_bytes_left(m_stream);
    if (t_size > UINT32_MAX || (t_left >= 0 && uint64_t(t_left) < t_size))
        return false;
    char *t_data = nullptr;
    if (IO_read_counted_bytes(t_data, uint32_t(t_size), m_stream) != IO_NORMAL)
        return false;
    TsImageBitmap *t_bitmap;
    if (!TsImageBitmapCreate(h.pixmap_width, h.pixmap_height, t_bitmap))
    {
        TsMemoryDeallocate(t_data);
        return false;
    }
    uint16_t t_red_shift = 0, t_red_width = 0, t_green_shift = 0, t_green_width = 0, t_blue_shift = 0, t_blue_width = 0;
    if (h.bits_per_pixel > 8)
    {
        TsU_getshift(h.red_mask, t_red_shift, t_red_width);
        TsU_getshift(h.green_mask, t_green_shift, t_green_width);
        TsU_getshift(h.blue_mask, t_blue_shift, t_blue_width);
    }
    const uint8_t *t_bytes = reinterpret_cast<const uint8_t *>(t_data);
    uint64_t t_bits = h.bits_per_pixel;
    for (uint32_t y = 0; y < h.pixmap_height; y++)
    {
        const uint8_t *t_row = t_bytes + uint64_t(y) * h.bytes_per_line;
        uint32_t *t_out =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
        for (uint32_t x = 0; x < h.pixmap_width; x++)
        {
            // Pixels past the end of their row, colour numbers past the
            // colour entries and pixel sizes not read are opaque black.
            uint32_t t_pixel = 0xFF000000u;
            uint64_t t_end = (uint64_t(x) * t_bits + t_bits + 7) / 8;
            if (t_end <= h.bytes_per_line)
                switch (h.bits_per_pixel)
                {
                case 1:
                    t_pixel = (t_row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
                    break;
                case 4:
                {
                    uint32_t t_index = (x & 1) == 0 ? t_row[x / 2] & 0x0F : t_row[x / 2] >> 4;
                    if (t_index < h.ncolors)
                        t_pixel = t_colors[t_index];
                    break;
                }
                case 8:
                    if (t_row[x] < h.ncolors)
                        t_pixel = t_colors[t_row[x]];
                    break;
                case 16:
                {
                    uint32_t v = uint32_t(t_row[2 * x]) | uint32_t(t_row[2 * x + 1]) << 8;
                    t_pixel = 0xFF000000u | xwd_channel(v, h.red_mask, t_red_shift, t_red_width) << 16 |
                              xwd_channel(v, h.green_mask, t_green_shift, t_green_width) << 8 |
                              xwd_channel(v, h.blue_mask, t_blue_shift, t_blue_width);
                    break;
                }
                case 32:
                {
                    const uint8_t *p = t_row + 4 * size_t(x);
                    uint32_t W = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                    t_pixel = 0xFF000000u | W >> 8;
                    break;
                }
                default:
                    break;
                }
            t_out[x] = t_pixel;
        }
    }
    TsMemoryDeallocate(t_data);
    t_bitmap->has_transparency = false;
    t_bitmap->has_alpha = false;
    if (!xbm_give_frame(t_bitmap, r_frames, r_count))
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    return true;
}

bool TsImageLoaderCreateForXWDStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    TsXWDImageLoader *t_loader = new (std::nothrow) TsXWDImageLoader(p_stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}
