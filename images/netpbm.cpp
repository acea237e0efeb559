// The NetPBM reader (P1 to P6) over a small buffered token reader, and the
// binary PPM, binary PBM and raw pixel writers.

#include "images/netpbm.h"

#include <cstdio>
#include <cstring>

// [SECTION] Token reader

TsNetPBMTokenReader::TsNetPBMTokenReader(TsSystemFileHandle *p_stream) : m_stream(p_stream)
{
}

TsNetPBMTokenReader::~TsNetPBMTokenReader()
{
    TsMemoryDeleteArray(m_buffer);
}

// Makes p_count unread bytes available in one run from m_position, creating the buffer on first
// use. It fails when p_count exceeds m_size or the stream can't supply the bytes, so callers must
// ask for no more than the buffer holds. A call may slide the contents down and change m_position,
// which makes pointers into the buffer from before the call stale.
bool TsNetPBMTokenReader::Ensure(uint32_t p_count)
{
    if (m_end - m_position >= p_count)
        return true;
    if (m_buffer == nullptr && !TsMemoryNewArray(m_size, m_buffer))
        return false;
    if (p_count > m_size)
        return false;
    // The unread bytes move to the front only when the space from m_position to the buffer's end
    // is too short, so most calls copy nothing. The ranges can overlap, hence memmove.
    if (m_size - m_position < p_count)
    {
        memmove(m_buffer, m_buffer + m_position, m_end - m_position);
        m_end -= m_position;
        m_position = 0;
    }
    // Only the missing bytes are read, with no reading ahead. The stream therefore stands just
    // past the last byte asked for, and binary pixel data isn't swallowed while the header is
    // parsed.
    uint32_t t_missing = p_count - (m_end - m_position);
    if (TsS_readfixed(m_buffer + m_end, t_missing, m_stream) != IO_NORMAL)
        return false;
    m_end += t_missing;
    return true;
}

// Tells whether the byte p_offset places past m_position can be read, fetching it if needed. False
// means end of input, a failed read or an offset beyond the buffer.
bool TsNetPBMTokenReader::Have(uint32_t p_offset)
{
    return Ensure(p_offset + 1);
}

static inline bool netpbm_is_space(uint8_t p_char)
{
    return p_char == ' ' || p_char == '\t' || p_char == '\n' || p_char == '\r';
}

// Finds the next run of characters that are not white space, with '#' comments removed. r_text
// points into the buffer without a terminating zero and holds only until the next call that may
// refill it, so the caller has to use or copy the token first. The white space after the token
// stays unread, which TsNetPBMLoadPixels relies on when it skips exactly one byte.
bool TsNetPBMTokenReader::GetToken(const char *&r_text, uint32_t &r_length)
{
    uint32_t t_length = 0;
    for (;;)
    {
        // Skip white space before the token.
        while (t_length == 0 && Have(0) && netpbm_is_space(m_buffer[m_position]))
            m_position++;
        bool t_comment_at_start = false;
        while (t_length < m_size && Have(t_length))
        {
            uint8_t t_char = m_buffer[m_position + t_length];
            if (netpbm_is_space(t_char))
                break;
            // The token grows in place and is consumed only at the end, so t_length also serves as
            // the offset of the character being examined.
            if (t_char != '#')
            {
                t_length++;
                continue;
            }
            // A comment runs to the next line end, which it includes; it
            // is cut out of the buffered input so that the characters on
            // either side join. One longer than the buffer is cut piece by
            // piece.
            for (;;)
            {
                // Scanning starts at the '#' itself, so the first pass cuts at least one byte.
                // With "12#note", a line end and then "34", the cut leaves "1234" as one token.
                uint32_t k = t_length;
                bool t_ended = false;
                while (Have(k))
                {
                    uint8_t c = m_buffer[m_position + k++];
                    if (c == '\n' || c == '\r')
                    {
                        t_ended = true;
                        break;
                    }
                }
                // These offsets are worked out after the scan because Have can slide the buffer
                // and change m_position.
                uint32_t t_cut = k - t_length;
                uint32_t t_from = m_position + t_length;
                memmove(m_buffer + t_from, m_buffer + t_from + t_cut, m_end - t_from - t_cut);
                m_end -= t_cut;
                // A cut of zero bytes means that nothing more could be read after an unfinished
                // comment; without this test a comment running to the end of the input would loop
                // forever.
                if (t_ended || t_cut == 0)
                    break;
            }
            if (t_length == 0)
            {
                t_comment_at_start = true;
                break;
            }
        }
        // A comment that stood alone before the token: look again past it.
        if (t_comment_at_start && Have(0))
            continue;
        break;
    }
    if (t_length == 0)
        return false;
    r_text = reinterpret_cast<const char *>(m_buffer + m_position);
    r_length = t_length;
    m_position += t_length;
    return true;
}

// Copies out only what is already buffered and doesn't touch the stream, so the result may be less
// than p_count, even zero. Callers that need more call Ensure first.
uint32_t TsNetPBMTokenReader::Take(uint8_t *r_bytes, uint32_t p_count)
{
    uint32_t t_count = m_end - m_position < p_count ? m_end - m_position : p_count;
    if (t_count != 0)
        memcpy(r_bytes, m_buffer + m_position, t_count);
    m_position += t_count;
    return t_count;
}

bool TsNetPBMTokenReader::Skip()
{
    if (!Have(0))
        return false;
    m_position++;
    return true;
}

// [SECTION] Reader

// The whole token as an unsigned decimal number of 32 bits.
static bool netpbm_parse_number(const char *p_text, uint32_t p_length, uint32_t &r_value)
{
    if (p_length == 0)
        return false;
    // The range test runs after each digit, so the value is at most UINT32_MAX before the next
    // multiplication and 64 bits can't overflow. 4294967295 is accepted, 4294967296 is refused.
    uint64_t t_value = 0;
    for (uint32_t i = 0; i < p_length; i++)
    {
        if (p_text[i] < '0' || p_text[i] > '9')
            return false;
        t_value = t_value * 10 + uint32_t(p_text[i] - '0');
        if (t_value > UINT32_MAX)
            return false;
    }
    r_value = uint32_t(t_value);
    return true;
}

static bool netpbm_read_number(TsNetPBMTokenReader &x_reader, uint32_t &r_value)
{
    const char *t_text;
    uint32_t t_length;
    return x_reader.GetToken(t_text, t_length) && netpbm_parse_number(t_text, t_length, r_value);
}

// Reads the "P1" to "P6" mark, the width, the height and, except for the bitmap formats 1 and 4,
// the largest sample value. r_header is set only on success, though the reader has moved on either
// way. The limits enforced here, no zero size and a maximum from 1 to 65535, let the pixel loader
// divide by the maximum and fit a sample in two bytes.
bool TsNetPBMLoadHeader(TsNetPBMTokenReader &x_reader, TsNetPBMHeader &r_header)
{
    const char *t_text;
    uint32_t t_length;
    if (!x_reader.GetToken(t_text, t_length) || t_length != 2 || t_text[0] != 'P' || t_text[1] < '1' || t_text[1] > '6')
        return false;
    TsNetPBMHeader t_header = {};
    t_header.format = uint32_t(t_text[1] - '0');
    t_header.maximum = 1;
    if (!netpbm_read_number(x_reader, t_header.width) || !netpbm_read_number(x_reader, t_header.height))
        return false;
    if (t_header.format != 1 && t_header.format != 4 && !netpbm_read_number(x_reader, t_header.maximum))
        return false;
    if (t_header.width == 0 || t_header.height == 0 || t_header.maximum < 1 || t_header.maximum > 65535)
        return false;
    r_header = t_header;
    return true;
}

// Gives the bytes between the stream's position and its end, or -1 when the size or position can't
// be had; the loader then goes without its size check.
static int64_t netpbm_bytes_left(TsSystemFileHandle *p_stream)
{
    int64_t t_size = TsS_fsize(p_stream);
    int64_t t_position = TsS_tell(p_stream);
    if (t_size < 0 || t_position < 0 || t_position > t_size)
        return -1;
    return t_size - t_position;
}

// Decodes one row at a time into t_row, in the same sample layout for ASCII and binary input, then
// turns it into opaque 32-bit pixels. It must follow TsNetPBMLoadHeader on the same reader, as
// that may still hold buffered bytes. r_bitmap is set only on success, and the caller then owns
// it.
bool TsNetPBMLoadPixels(TsNetPBMTokenReader &x_reader, TsSystemFileHandle *p_stream, const TsNetPBMHeader &p_header,
                        TsImageBitmap *&r_bitmap)
{
    uint32_t t_format = p_header.format;
    uint32_t t_width = p_header.width, t_height = p_header.height;
    uint32_t t_channels = t_format == 3 || t_format == 6 ? 3 : 1;
    uint32_t t_bits = t_format == 4 ? 1 : t_format == 1 ? 8 : p_header.maximum <= 255 ? 8 : 16;
    bool t_binary = t_format >= 4;
    bool t_wide = p_header.maximum > 255;
    // Rounded up to whole bytes: a format 4 row 10 pixels wide takes 2 bytes, a format 6 row of
    // that width with 16-bit samples takes 60. The limit below also keeps the 32-bit sample counts
    // and offsets from wrapping.
    uint64_t t_row_bytes = (uint64_t(t_channels) * t_bits * t_width + 7) / 8;
    if (t_row_bytes > UINT32_MAX / 2)
        return false;

    // The samples must be there before room is made for them: binary rows
    // as they are, ASCII samples at least a character each.
    int64_t t_left = netpbm_bytes_left(p_stream);
    if (t_left >= 0)
    {
        uint64_t t_needed = t_binary ? t_row_bytes * t_height : uint64_t(t_width) * t_height * t_channels;
        // What the token reader holds already is at most its buffer.
        if (uint64_t(t_left) + 256 < t_needed)
            return false;
    }

    TsImageBitmap *t_bitmap = nullptr;
    uint8_t *t_row = nullptr;
    uint8_t *t_bits_row = nullptr;
    bool t_ok = TsImageBitmapCreate(t_width, t_height, t_bitmap) && TsMemoryNewArray(uint32_t(t_row_bytes), t_row) &&
                (t_format != 4 || TsMemoryNewArray(t_width, t_bits_row));
    // The one white-space byte that ends the header of a binary format.
    if (t_ok && t_binary)
        t_ok = x_reader.Skip();
    for (uint32_t y = 0; t_ok && y < t_height; y++)
    {
        if (!t_binary)
        {
            uint32_t t_samples = t_width * t_channels;
            for (uint32_t i = 0; t_ok && i < t_samples; i++)
            {
                uint32_t t_value = 0;
                t_ok = netpbm_read_number(x_reader, t_value) && t_value <= p_header.maximum;
                if (!t_ok)
                    break;
                // High byte first, as in the binary formats, so that one unpacking step further
                // down serves both.
                if (t_wide)
                {
                    t_row[i * 2] = uint8_t(t_value >> 8);
                    t_row[i * 2 + 1] = uint8_t(t_value);
                }
                else
                    t_row[i] = uint8_t(t_value);
            }
        }
        else
        {
            // Buffered bytes come first, then the rest in pieces the reader's buffer can hold. A
            // 600-byte row with 100 bytes buffered arrives as 100, 256 and 244.
            uint32_t t_got = x_reader.Take(t_row, uint32_t(t_row_bytes));
            while (t_ok && t_got < t_row_bytes)
            {
                uint32_t t_piece = uint32_t(t_row_bytes) - t_got;
                if (t_piece > 256)
                    t_piece = 256;
                t_ok = x_reader.Ensure(t_piece);
                if (t_ok)
                    t_got += x_reader.Take(t_row + t_got, t_piece);
            }
        }
        if (!t_ok)
            break;
        const uint8_t *t_samples = t_row;
        if (t_format == 4)
        {
            // Widens the packed bits to one byte per pixel, leftmost pixel in the highest bit:
            // pixel 10 is bit 5 of byte 1.
            for (uint32_t x = 0; x < t_width; x++)
                t_bits_row[x] = (t_row[x >> 3] >> (7 - (x & 7))) & 1;
            t_samples = t_bits_row;
        }
        uint32_t *t_out =
            reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
        bool t_bitmap_format = t_format == 1 || t_format == 4;
        for (uint32_t x = 0; x < t_width; x++)
        {
            uint32_t t_levels[3];
            for (uint32_t c = 0; c < t_channels; c++)
            {
                uint32_t i = x * t_channels + c;
                uint32_t v = t_wide ? uint32_t(t_samples[i * 2]) << 8 | t_samples[i * 2 + 1] : t_samples[i];
                // A set bit of a bitmap is black.
                if (t_bitmap_format)
                    v = 1 - (v != 0 ? 1 : 0);
                // Scales to 0..255, rounding down: 7 with a maximum of 15 gives 119. Even 65535 *
                // 255 fits 32 bits. Binary samples, unlike ASCII ones, haven't been checked
                // against the maximum, so 200 with a maximum of 100 would give 510 without the
                // clamp below.
                t_levels[c] = v * 255 / p_header.maximum;
                if (t_levels[c] > 255)
                    t_levels[c] = 255;
            }
            if (t_channels == 1)
                t_levels[1] = t_levels[2] = t_levels[0];
            t_out[x] = 0xFF000000u | t_levels[0] << 16 | t_levels[1] << 8 | t_levels[2];
        }
    }
    // Success and failure both pass here, so the row buffers are released once; the bitmap is
    // freed only on failure.
    TsMemoryDeleteArray(t_row);
    TsMemoryDeleteArray(t_bits_row);
    if (!t_ok)
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    r_bitmap = t_bitmap;
    return true;
}

// [SECTION] Writers

static inline const uint32_t *netpbm_row(const TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(p_bitmap->pixels) +
                                              size_t(p_y) * p_bitmap->stride);
}

static bool netpbm_write(TsSystemFileHandle *p_stream, const void *p_bytes, uint32_t p_count)
{
    return p_count == 0 || TsS_write(p_bytes, 1, p_count, p_stream) == IO_NORMAL;
}

// Writes a text header and then three bytes per pixel, dropping alpha without blending. A 2 by 2
// image takes 11 + 12 = 23 bytes. r_byte_count is set only on success; after a failed write the
// stream may hold part of the image.
bool TsImageEncodePPM(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count)
{
    if (p_bitmap == nullptr)
        return false;
    char t_header[64];
    int t_header_length = snprintf(t_header, sizeof(t_header), "P6\n%u %u\n255\n", p_bitmap->width, p_bitmap->height);
    uint64_t t_total = uint64_t(t_header_length) + uint64_t(p_bitmap->width) * 3 * p_bitmap->height;
    uint8_t *t_row = nullptr;
    // The total is tested before the allocation because the count is returned in 32 bits. The
    // extra byte keeps the array from being empty when the width is zero.
    if (t_total > UINT32_MAX || !TsMemoryNewArray(p_bitmap->width * 3 + 1, t_row))
        return false;
    bool t_ok = netpbm_write(p_stream, t_header, uint32_t(t_header_length));
    for (uint32_t y = 0; t_ok && y < p_bitmap->height; y++)
    {
        const uint32_t *t_pixels = netpbm_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            t_row[x * 3] = uint8_t(t_pixels[x] >> 16);
            t_row[x * 3 + 1] = uint8_t(t_pixels[x] >> 8);
            t_row[x * 3 + 2] = uint8_t(t_pixels[x]);
        }
        t_ok = netpbm_write(p_stream, t_row, p_bitmap->width * 3);
    }
    TsMemoryDeleteArray(t_row);
    if (!t_ok)
        return false;
    r_byte_count = uint32_t(t_total);
    return true;
}

// As the PPM writer, but with packed one-bit rows and no maximum in the header. Each row is padded
// to a whole byte, so a 10 by 3 image takes 8 header bytes plus 3 rows of 2.
bool TsImageEncodePBM(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count)
{
    if (p_bitmap == nullptr)
        return false;
    char t_header[64];
    int t_header_length = snprintf(t_header, sizeof(t_header), "P4\n%u %u\n", p_bitmap->width, p_bitmap->height);
    uint32_t t_row_bytes = (p_bitmap->width + 7) / 8;
    uint64_t t_total = uint64_t(t_header_length) + uint64_t(t_row_bytes) * p_bitmap->height;
    uint8_t *t_row = nullptr;
    if (t_total > UINT32_MAX || !TsMemoryNewArray(t_row_bytes + 1, t_row))
        return false;
    bool t_ok = netpbm_write(p_stream, t_header, uint32_t(t_header_length));
    for (uint32_t y = 0; t_ok && y < p_bitmap->height; y++)
    {
        // The mask is extracted one row at a time, hence the height of 1, so a single row buffer
        // is enough.
        surface_extract_mask(netpbm_row(p_bitmap, y), p_bitmap->stride, t_row, t_row_bytes, p_bitmap->width, 1, 0);
        t_ok = netpbm_write(p_stream, t_row, t_row_bytes);
    }
    TsMemoryDeleteArray(t_row);
    if (!t_ok)
        return false;
    r_byte_count = uint32_t(t_total);
    return true;
}

// Writes four bytes per pixel with no header, so whoever reads the data must know the size and
// byte order already.
bool TsImageEncodeRawTrueColor(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t p_format,
                               uint32_t &r_byte_count)
{
    if (p_bitmap == nullptr || p_format < kTsImageExportRawARGB || p_format > kTsImageExportRawBGRA)
        return false;
    uint64_t t_total = uint64_t(p_bitmap->width) * 4 * p_bitmap->height;
    uint8_t *t_row = nullptr;
    if (t_total > UINT32_MAX || !TsMemoryNewArray(p_bitmap->width * 4 + 1, t_row))
        return false;
    // Byte shifts of each output byte within the pixel word, per format.
    static const uint8_t s_orders[4][4] = {
        {24, 16, 8, 0}, // argb
        {24, 0, 8, 16}, // abgr
        {16, 8, 0, 24}, // rgba
        {0, 8, 16, 24}, // bgra, the bitmap's own memory order
    };
    // The format constants must stay consecutive and in the table's order, as the difference is
    // the row index. Pixel 0xFF112233 comes out as 11 22 33 FF in rgba and as FF 33 22 11 in abgr.
    const uint8_t *t_order = s_orders[p_format - kTsImageExportRawARGB];
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < p_bitmap->height; y++)
    {
        const uint32_t *t_pixels = netpbm_row(p_bitmap, y);
        for (uint32_t x = 0; x < p_bitmap->width; x++)
            for (uint32_t k = 0; k < 4; k++)
                t_row[x * 4 + k] = uint8_t(t_pixels[x] >> t_order[k]);
        t_ok = netpbm_write(p_stream, t_row, p_bitmap->width * 4);
    }
    TsMemoryDeleteArray(t_row);
    if (!t_ok)
        return false;
    r_byte_count = uint32_t(t_total);
    return true;
}

// Packs the palette indices into the fewest of 1, 2, 4 or 8 bits that the palette size allows,
// each row padded to a whole byte. Neither a header nor the palette is written.
bool TsImageEncodeRawIndexed(const TsImageIndexedBitmap *p_indexed, TsSystemFileHandle *p_stream, uint32_t &r_byte_count)
{
    if (p_indexed == nullptr)
        return false;
    uint32_t t_bits = p_indexed->palette_size <= 2 ? 1 : p_indexed->palette_size <= 4 ? 2 : p_indexed->palette_size <= 16 ? 4 : 8;
    uint32_t t_row_bytes = uint32_t((uint64_t(t_bits) * p_indexed->width + 7) / 8);
    uint64_t t_total = uint64_t(t_row_bytes) * p_indexed->height;
    uint8_t *t_row = nullptr;
    if (t_total > UINT32_MAX || !TsMemoryNewArray(t_row_bytes + 1, t_row))
        return false;
    uint32_t t_per_byte = 8 / t_bits;
    uint32_t t_mask = (1u << t_bits) - 1;
    bool t_ok = true;
    for (uint32_t y = 0; t_ok && y < p_indexed->height; y++)
    {
        // Indices are merged in with OR, so bits left from the previous row must be cleared first.
        memset(t_row, 0, t_row_bytes);
        const uint8_t *t_indices = p_indexed->data + size_t(y) * p_indexed->stride;
        // The leftmost pixel takes the highest bits. With 5 colours, so 4 bits each, indices 1, 2,
        // 3 become 0x12 0x30. The mask keeps a larger index from spilling into its neighbour's
        // bits.
        for (uint32_t x = 0; x < p_indexed->width; x++)
            t_row[x / t_per_byte] |= uint8_t((t_indices[x] & t_mask) << ((t_per_byte - 1 - x % t_per_byte) * t_bits));
        t_ok = netpbm_write(p_stream, t_row, t_row_bytes);
    }
    TsMemoryDeleteArray(t_row);
    if (!t_ok)
        return false;
    r_byte_count = uint32_t(t_total);
    return true;
}

// Converts the bitmap to an indexed one, passes it to the overload above and frees it whether or
// not the writing succeeded.
bool TsImageEncodeRawIndexed(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count)
{
    TsImageIndexedBitmap *t_indexed;
    if (p_bitmap == nullptr || !TsImageConvertBitmapToIndexed(p_bitmap, false, t_indexed))
        return false;
    bool t_ok = TsImageEncodeRawIndexed(t_indexed, p_stream, r_byte_count);
    TsImageFreeIndexedBitmap(t_indexed);
    return t_ok;
}
