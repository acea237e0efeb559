// Classic stack pictures: the run and delta compression of BMAP blocks
// decoded into one-bit planes, and the planes (with an icon's or cursor's)
// turned into 32-bit pixels with transparency. Every read is bounded by the
// compressed data and every write by the plane.

#include "objects/hc_stak.h"

// The largest picture side accepted: a plane of 8192 by 8192 pixels is 8 MB,
// and a few bytes of compressed data must not ask for more.
static const uint32_t kTsHcBitmapMaxSide = 8192;

// [SECTION] Horizontal delta tables

// h1[b]: each bit the XOR of itself and the (decoded) bits to its left in
// the byte; h2[b]: the same for 2-bit pairs. A carry of 1 (or a pair p)
// from the byte before flips the whole result (XOR with 0xFF or p × 0x55).
struct TsHcDeltaTables
{
    // Worked values: h1[0x90] is 0xE0, since the running bit turns on at bit 7 and off again at
    // bit 4; h2[0x40] is 0x55, since the top pair 01 carries into the three zero pairs to its
    // right.
    uint8_t h1[256];
    uint8_t h2[256];
    // The tables are filled when the static kTsHcDelta is constructed at program start, so the
    // static initialisers of other source files cannot count on them.
    TsHcDeltaTables()
    {
        for (int b = 0; b < 256; b++)
        {
            uint8_t t_out = 0, t_bit = 0;
            for (int i = 7; i >= 0; i--)
            {
                // t_bit is the parity of the bits from 7 down to i, and it becomes output bit i.
                t_bit ^= (b >> i) & 1;
                t_out |= uint8_t(t_bit << i);
            }
            h1[b] = t_out;
            uint8_t t_pair_out = 0, t_pair = 0;
            for (int i = 6; i >= 0; i -= 2)
            {
                t_pair ^= (b >> i) & 3;
                t_pair_out |= uint8_t(t_pair << i);
            }
            h2[b] = t_pair_out;
        }
    }
};

static const TsHcDeltaTables kTsHcDelta;

// [SECTION] Row transforms

static void TsHcXorRow(uint8_t *p_row, const uint8_t *p_other, uint32_t p_bytes)
{
    // Works in place and in full: both rows must have p_bytes readable bytes.
    for (uint32_t i = 0; i < p_bytes; i++)
        p_row[i] ^= p_other[i];
}

// Applies the transform [p_transform] to row [p_row] of [p_plane]; rows
// above the first count as zero.
static void TsHcTransformRow(uint8_t *p_plane, uint32_t p_row, uint32_t p_row_bytes, uint8_t p_transform)
{
    // The row must be complete, and the rows above it must already be in their final form, because
    // they are XORed in as decoded pixels. A transform without a case, such as the starting 0x89,
    // leaves the row as written.
    uint8_t *t_row = p_plane + uint64_t(p_row) * p_row_bytes;
    const uint8_t *t_above = p_row >= 1 ? t_row - p_row_bytes : nullptr;
    const uint8_t *t_two_above = p_row >= 2 ? t_row - 2 * p_row_bytes : nullptr;
    switch (p_transform)
    {
    case 0x88:
        // Going left to right matters: each byte is XORed with the already decoded byte two places
        // back, so 01 02 01 02 becomes 01 02 00 00. The first two bytes have no source and stay as
        // they are.
        if (p_row != 0)
            for (uint32_t i = 2; i < p_row_bytes; i++)
                t_row[i] ^= t_row[i - 2];
        break;
    case 0x8A:
        if (t_above != nullptr)
            TsHcXorRow(t_row, t_above, p_row_bytes);
        break;
    case 0x8B:
        if (t_two_above != nullptr)
            TsHcXorRow(t_row, t_two_above, p_row_bytes);
        break;
    case 0x8C:
    case 0x8D:
    {
        // The carry is the lowest decoded bit, which is the parity of every bit so far in the row.
        // The bytes 80 00 therefore become FF FF: the second byte decodes to 00 and the carry
        // flips it.
        uint8_t t_carry = 0;
        for (uint32_t i = 0; i < p_row_bytes; i++)
        {
            uint8_t t_out = kTsHcDelta.h1[t_row[i]];
            if (t_carry)
                t_out ^= 0xFF;
            t_row[i] = t_out;
            t_carry = t_out & 1;
        }
        // The row above is mixed in only after the whole horizontal pass. Done earlier, it would
        // change the carries and with them every later byte.
        if (p_transform == 0x8D && t_above != nullptr)
            TsHcXorRow(t_row, t_above, p_row_bytes);
        break;
    }
    case 0x8E:
    {
        uint8_t t_carry = 0;
        for (uint32_t i = 0; i < p_row_bytes; i++)
        {
            // Multiplying by 0x55 repeats the carried pair in all four pairs of the byte: a carry
            // of 2 gives 0xAA.
            uint8_t t_out = uint8_t(kTsHcDelta.h2[t_row[i]] ^ (t_carry * 0x55));
            t_row[i] = t_out;
            t_carry = t_out & 3;
        }
        if (t_two_above != nullptr)
            TsHcXorRow(t_row, t_two_above, p_row_bytes);
        break;
    }
    case 0x8F:
        // The same running XOR as 0x88, but with the byte directly to the left. Row 0 is left
        // alone in both cases.
        if (p_row != 0)
            for (uint32_t i = 1; i < p_row_bytes; i++)
                t_row[i] ^= t_row[i - 1];
        break;
    default:
        break;
    }
}

// [SECTION] The plane decoder

bool TsHcBitmapDecode(TsHcSpan p_data, uint32_t p_width, uint32_t p_height, TsHcPattern &x_pattern,
                      TsStringRef x_log, uint8_t *&r_plane)
{
    // Returns false only when the plane cannot be allocated. Damaged or short data is logged and
    // still returns true, with the rows decoded so far kept in r_plane.
    uint32_t t_row_bytes = TsHcPlaneRowBytes(p_width);
    // The 64 extra rows take what an overrunning last opcode writes.
    uint64_t t_capacity = (uint64_t(p_height) + 64) * t_row_bytes;
    // Decoding stops at t_end, while writing may go on to t_capacity: 10 rows of 8 bytes end at
    // 80, with room up to 592.
    uint64_t t_end = uint64_t(p_height) * t_row_bytes;
    uint8_t *t_plane = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_capacity == 0 ? 1 : t_capacity), t_plane))
        return false;
    // Handed out before any decoding, so that every early return below still leaves the caller
    // holding the plane.
    r_plane = t_plane;
    // Row numbers are found by dividing by t_row_bytes, so a picture without width must leave
    // before the loop.
    if (t_row_bytes == 0)
        return true;

    uint64_t t_pos = 0;   // output bytes written
    uint32_t t_in = 0;    // input bytes consumed
    // Set by opcodes 0xA0 to 0xBF to their low five bits (0xA5 gives 5) and used by the next
    // whole-row opcode. A count of 0 makes that opcode write no row.
    uint32_t t_repeat = 1;
    uint8_t t_transform = 0x89;
    // The slot of the eight-byte pattern in use. It restarts at 0 for each plane, while the bytes
    // in x_pattern belong to the caller and carry over from one plane to the next.
    uint32_t t_pattern_row = 0;
    bool t_overflow = false;

    // Writes [p_count] copies of [p_byte], or the input bytes from [p_from]
    // when it is not null; false when the plane's extra rows are full.
    auto t_write = [&](const uint8_t *p_from, uint8_t p_byte, uint64_t p_count) -> bool {
        // t_pos never passes t_capacity, so this cannot wrap. A write that is too long is cut to
        // the room left and reported, never carried past the allocation.
        uint64_t t_room = t_capacity - t_pos;
        uint64_t t_count = p_count <= t_room ? p_count : t_room;
        if (p_from != nullptr)
            memcpy(t_plane + t_pos, p_from, size_t(t_count));
        else
            memset(t_plane + t_pos, p_byte, size_t(t_count));
        t_pos += t_count;
        return t_count == p_count;
    };
    auto t_row_of = [&]() -> uint32_t { return uint32_t(t_pos / t_row_bytes); };

    while (t_pos < t_end)
    {
        if (t_in >= p_data.length)
        {
            TsHcLog(x_log, "Error: BMAP data ends at offset %u, line %u", t_in, t_row_of());
            return true;
        }
        uint8_t t_op = p_data.bytes[t_in++];
        // A zero byte is skipped and the next byte is taken as the opcode. If that one is zero
        // too, it falls into the part-row branch with both counts 0 and writes nothing.
        if (t_op == 0)
        {
            if (t_in >= p_data.length)
            {
                TsHcLog(x_log, "Error: BMAP data ends at offset %u, line %u", t_in, t_row_of());
                return true;
            }
            t_op = p_data.bytes[t_in++];
        }
        // Opcodes that write part rows take their data from the input and
        // leave the completed row to the current transform.
        uint64_t t_before = t_pos;
        bool t_partial = false;
        // Below 0x80 the low four bits count zero bytes and the high bits count input bytes, zeros
        // first: 0x23 writes three zeros, then copies two bytes. 0xC2 copies 16 bytes and 0xE3
        // writes 48 zeros.
        if (t_op < 0x80 || t_op >= 0xC0)
        {
            t_partial = true;
            uint32_t t_zeros = 0, t_copy = 0;
            if (t_op < 0x80)
            {
                t_zeros = t_op & 0x0F;
                t_copy = t_op >> 4;
            }
            else if (t_op < 0xE0)
                t_copy = (t_op & 0x1F) * 8u;
            else
                t_zeros = (t_op & 0x1F) * 16u;
            // Compared with what is left rather than as t_in + t_copy, which could wrap; t_in is
            // never beyond the length here.
            if (t_copy > p_data.length - t_in)
            {
                TsHcLog(x_log, "Error: BMAP data ends at offset %u, line %u", t_in, t_row_of());
                return true;
            }
            if (!t_write(nullptr, 0, t_zeros) || !t_write(p_data.bytes + t_in, 0, t_copy))
                t_overflow = true;
            t_in += t_copy;
        }
        else if (t_op <= 0x86)
        {
            // 0x80 takes its row from the input and writes just one, whatever repeat count came
            // before it.
            uint32_t t_rows = t_op == 0x80 ? 1 : t_repeat;
            if (t_op == 0x83)
            {
                if (t_in >= p_data.length)
                {
                    TsHcLog(x_log, "Error: BMAP data ends at offset %u, line %u", t_in, t_row_of());
                    return true;
                }
                // The new byte goes into the current slot only. With a repeat of 3 from slot 0,
                // the first row uses the new byte and the next two use what slots 1 and 2 already
                // held.
                x_pattern.bytes[t_pattern_row] = p_data.bytes[t_in++];
            }
            for (uint32_t r = 0; r < t_rows && !t_overflow; r++)
            {
                switch (t_op)
                {
                case 0x80:
                    if (t_row_bytes > p_data.length - t_in)
                    {
                        TsHcLog(x_log, "Error: BMAP data ends at offset %u, line %u", t_in, t_row_of());
                        return true;
                    }
                    t_overflow = !t_write(p_data.bytes + t_in, 0, t_row_bytes);
                    t_in += t_row_bytes;
                    break;
                case 0x81:
                    t_overflow = !t_write(nullptr, 0x00, t_row_bytes);
                    break;
                case 0x82:
                    t_overflow = !t_write(nullptr, 0xFF, t_row_bytes);
                    break;
                case 0x83:
                case 0x84:
                    t_overflow = !t_write(nullptr, x_pattern.bytes[t_pattern_row], t_row_bytes);
                    t_pattern_row = (t_pattern_row + 1) % 8;
                    break;
                case 0x85:
                case 0x86:
                {
                    // A copy of the row one or two above; above the first, zero.
                    uint64_t t_back = uint64_t(t_op == 0x85 ? 1 : 2) * t_row_bytes;
                    // Copied byte by byte from a fixed distance behind t_pos, so it also works
                    // when the position is in the middle of a row, and the test for a missing row
                    // above is made for each byte.
                    for (uint64_t i = 0; i < t_row_bytes && !t_overflow; i++)
                        t_overflow = !t_write(nullptr, t_pos >= t_back ? t_plane[t_pos - t_back] : 0, 1);
                    break;
                }
                }
            }
            // A repeat count serves one whole-row opcode and then falls back to 1, even when that
            // opcode was 0x80 and ignored it.
            t_repeat = 1;
        }
        else if (t_op == 0x87 || (t_op >= 0x90 && t_op <= 0x9F))
        {
            TsHcLog(x_log, "Unknown BMAP opcode %x at offset %u, line %u", t_op, t_in, t_row_of());
            return true;
        }
        else if (t_op <= 0x8F)
        {
            // The transform stays in force until another of these opcodes replaces it. It changes
            // only rows completed by part-row opcodes; whole-row opcodes store their rows as they
            // are.
            t_transform = t_op;
            t_repeat = 1;
        }
        else
            t_repeat = t_op & 0x1F;

        if (t_overflow)
        {
            TsHcLog(x_log, "Error: ran off end of image at offset %u line %u", t_in, t_row_of());
            return true;
        }
        // Runs only when a part-row opcode lands exactly on a row end. The test that t_pos moved
        // keeps an opcode that wrote nothing from transforming the same row a second time.
        if (t_partial && t_pos != t_before && t_pos % t_row_bytes == 0)
            TsHcTransformRow(t_plane, uint32_t(t_pos / t_row_bytes) - 1, t_row_bytes, t_transform);
    }
    if (t_pos > t_end)
        TsHcLog(x_log, "Error: ran off end of image at offset %u line %u", t_in, t_row_of());
    return true;
}

// [SECTION] BMAP blocks

// Widens [p_left, p_right) to whole 32-pixel words.
static bool TsHcWidenRect(uint16_t p_top, uint16_t p_left, uint16_t p_bottom, uint16_t p_right, int16_t &r_left,
                          int16_t &r_top, uint16_t &r_width, uint16_t &r_height)
{
    int32_t t_top = int16_t(p_top), t_left = int16_t(p_left), t_bottom = int16_t(p_bottom),
            t_right = int16_t(p_right);
    // Equal edges pass: an empty rectangle is allowed, and only one that is out of order is
    // refused.
    if (t_bottom < t_top || t_right < t_left)
        return false;
    // Integer division rounds toward zero, so a negative left edge is rounded through its
    // magnitude to move outward. Left -5 and right 40 give a left of -32 and a width of 96. The
    // lowest left, -32768, is already a multiple of 32 and still fits.
    int32_t t_wleft = t_left >= 0 ? t_left / 32 * 32 : -((-t_left + 31) / 32 * 32);
    int32_t t_width = (t_right - t_wleft + 31) / 32 * 32;
    int32_t t_height = t_bottom - t_top;
    if (uint32_t(t_width) > kTsHcBitmapMaxSide || uint32_t(t_height) > kTsHcBitmapMaxSide)
        return false;
    r_left = int16_t(t_wleft);
    r_top = int16_t(t_top);
    r_width = uint16_t(t_width);
    r_height = uint16_t(t_height);
    return true;
}

// On false, r_bmap may be partly filled, even with a decoded mask. Version 2 blocks have four more
// bytes ahead of the rectangles, which t_shift adds to each offset but that of the id.
bool TsHcBitmapParse(TsHcSpan p_block, uint32_t p_version, TsHcPattern &x_pattern, TsStringRef x_log,
                     TsHcbmap &r_bmap)
{
    uint32_t t_shift = p_version == 2 ? 4 : 0;
    uint16_t t_mask[4], t_image[4];
    uint32_t t_mask_size = 0;
    if (!p_block.u32(8, r_bmap.id) || !p_block.u32(52 + t_shift, t_mask_size))
    {
        TsHcLog(x_log, "Error: bitmap block too short");
        return false;
    }
    for (int i = 0; i < 4; i++)
        if (!p_block.u16(28 + t_shift + 2 * i, t_mask[i]) || !p_block.u16(36 + t_shift + 2 * i, t_image[i]))
            return false;
    if (!TsHcWidenRect(t_mask[0], t_mask[1], t_mask[2], t_mask[3], r_bmap.mask_left, r_bmap.mask_top,
                       r_bmap.mask_width, r_bmap.mask_height) ||
        !TsHcWidenRect(t_image[0], t_image[1], t_image[2], t_image[3], r_bmap.left, r_bmap.top, r_bmap.width,
                       r_bmap.height))
    {
        TsHcLog(x_log, "Error: bitmap %u has a rectangle out of order or too large", r_bmap.id);
        return false;
    }
    // Kept in 64 bits so that adding a mask size read from the block cannot wrap.
    uint64_t t_data = 60 + t_shift;
    TsHcSpan t_mask_data, t_image_data;
    if (!p_block.sub(t_data, t_mask_size, t_mask_data))
    {
        TsHcLog(x_log, "Error: bitmap %u mask data of %u bytes past its block", r_bmap.id, t_mask_size);
        return false;
    }
    // The image data is whatever follows the mask data. The mask check above must come first, as
    // it keeps this subtraction from going below zero.
    if (!p_block.sub(t_data + t_mask_size, p_block.length - (t_data + t_mask_size), t_image_data))
        return false;
    // The mask is decoded before the image, as both use x_pattern and the image may rely on
    // pattern bytes the mask set. A mask size of 0 means no mask plane, and an image without area
    // gets no image plane.
    if (t_mask_size != 0 &&
        !TsHcBitmapDecode(t_mask_data, r_bmap.mask_width, r_bmap.mask_height, x_pattern, x_log, r_bmap.mask))
        return false;
    if (r_bmap.width != 0 && r_bmap.height != 0 &&
        !TsHcBitmapDecode(t_image_data, r_bmap.width, r_bmap.height, x_pattern, x_log, r_bmap.image))
        return false;
    return true;
}

// [SECTION] Pixels

static bool TsHcBit(const uint8_t *p_plane, uint32_t p_row_bytes, uint32_t x, uint32_t y)
{
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of the row's second byte.
    return (p_plane[uint64_t(y) * p_row_bytes + x / 8] >> (7 - x % 8)) & 1;
}

// The caller owns the pixels and frees them with TsMemoryDeleteArray. On false the result
// arguments are untouched.
bool TsHcBitmapPixels(const TsHcbmap &p_bmap, uint32_t *&r_pixels, uint32_t &r_width, uint32_t &r_height)
{
    if (p_bmap.image == nullptr)
        return false;
    // With a mask, both planes are placed in the union of their rectangles.
    int32_t t_left = p_bmap.left, t_top = p_bmap.top;
    int32_t t_right = p_bmap.left + p_bmap.width, t_bottom = p_bmap.top + p_bmap.height;
    bool t_has_mask = p_bmap.mask != nullptr;
    if (t_has_mask)
    {
        // For example, an image from 0 to 64 and a mask from -32 to 32 give a union from -32 to
        // 64, 96 pixels wide.
        t_left = t_left < p_bmap.mask_left ? t_left : p_bmap.mask_left;
        t_top = t_top < p_bmap.mask_top ? t_top : p_bmap.mask_top;
        int32_t t_mr = p_bmap.mask_left + p_bmap.mask_width, t_mb = p_bmap.mask_top + p_bmap.mask_height;
        t_right = t_right > t_mr ? t_right : t_mr;
        t_bottom = t_bottom > t_mb ? t_bottom : t_mb;
    }
    uint32_t t_width = uint32_t(t_right - t_left), t_height = uint32_t(t_bottom - t_top);
    // Planes far apart would ask for a union no picture needs.
    if (t_width > kTsHcBitmapMaxSide || t_height > kTsHcBitmapMaxSide)
        return false;
    uint32_t *t_pixels = nullptr;
    if (!TsMemoryNewArray(uindex_t(uint64_t(t_width) * t_height == 0 ? 1 : uint64_t(t_width) * t_height), t_pixels))
        return false;
    uint32_t t_image_rb = TsHcPlaneRowBytes(p_bmap.width), t_mask_rb = TsHcPlaneRowBytes(p_bmap.mask_width);
    for (uint32_t y = 0; y < t_height; y++)
        for (uint32_t x = 0; x < t_width; x++)
        {
            // Moves the union's coordinates into the image's own: with the union starting at -32
            // and the image at 0, x = 40 is image column 8. Positions outside the plane count as
            // unset bits.
            int32_t t_ix = int32_t(x) + t_left - p_bmap.left, t_iy = int32_t(y) + t_top - p_bmap.top;
            bool t_black = t_ix >= 0 && t_iy >= 0 && t_ix < p_bmap.width && t_iy < p_bmap.height &&
                           TsHcBit(p_bmap.image, t_image_rb, uint32_t(t_ix), uint32_t(t_iy));
            bool t_opaque = t_black;
            if (t_has_mask)
            {
                int32_t t_mx = int32_t(x) + t_left - p_bmap.mask_left, t_my = int32_t(y) + t_top - p_bmap.mask_top;
                t_opaque = t_opaque || (t_mx >= 0 && t_my >= 0 && t_mx < p_bmap.mask_width &&
                                        t_my < p_bmap.mask_height &&
                                        TsHcBit(p_bmap.mask, t_mask_rb, uint32_t(t_mx), uint32_t(t_my)));
            }
            // An image bit is opaque black even where the mask is unset; a mask bit alone is
            // opaque white; anything else is transparent. Without a mask, every unset image bit is
            // transparent.
            t_pixels[uint64_t(y) * t_width + x] = t_black ? 0xFF000000u : t_opaque ? 0xFFFFFFFFu : 0u;
        }
    r_pixels = t_pixels;
    r_width = t_width;
    r_height = t_height;
    return true;
}
