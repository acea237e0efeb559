// The stack-file primitives: big-endian integers and compact lengths,
// host-order reals, colours, the legacy and new string forms with their
// saturating prefixes, the character translation tables for files from
// another character set, and the raw line and to-the-end readers.

#include "objects/stack_file_io.h"

#include <cstring>

// [SECTION] Globals and translation tables

uint8_t Tstranslatechars = 0;

// Bytes 0x20 to 0x7F map to themselves in both tables; characters with no
// counterpart go to control-character positions of the other set.
const uint8_t Tsisotranslations[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0xAD, 0xB0,
    0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0x1A, 0xC6, 0xD7, 0xDA, 0xDE, 0xDF,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0xF0, 0xF5, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0x01, 0xDC, 0xCE, 0xF9, 0xFA, 0xFB,
    0xFD, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0x02, 0xDD, 0xCF, 0xFE, 0xFF, 0xD9,
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0x03, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0x04, 0xA8, 0xF8,
    0xA1, 0xB1, 0x05, 0x06, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0x07, 0xBC, 0xC8, 0x0B, 0x0C, 0x0E, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0x0F, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0x10, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0x11, 0x12, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0x13, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0x14, 0x15, 0xD8,
};

const uint8_t Tsmactranslations[256] = {
    0x00, 0x8A, 0x9A, 0xA6, 0xAD, 0xB2, 0xB3, 0xB9, 0x08, 0x09, 0x0A, 0xBC, 0xBD, 0x0D, 0xBE, 0xD0,
    0xD7, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x95, 0xB6, 0xDF, 0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x0E, 0xC6, 0xD8,
    0x0F, 0xB1, 0x10, 0x11, 0xA5, 0xB5, 0x12, 0x13, 0x14, 0x15, 0x16, 0xAA, 0xBA, 0x17, 0xE6, 0xF8,
    0xBF, 0xA1, 0xAC, 0x18, 0x83, 0x19, 0x1B, 0xAB, 0xBB, 0x85, 0xA0, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,
    0x96, 0x97, 0x93, 0x94, 0x91, 0x92, 0xF7, 0x1C, 0xFF, 0x9F, 0x1D, 0xA4, 0x8B, 0x9B, 0x1E, 0x1F,
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,
    0x80, 0xD2, 0xDA, 0xDB, 0xD9, 0x81, 0x88, 0x98, 0xAF, 0x8D, 0x8E, 0x8F, 0xB8, 0x90, 0x9D, 0x9E,
};

// Counted byte runs (legacy strings, new strings) are read in pieces of at
// most this many bytes, so that a count claiming more than the file holds
// costs no more memory than the bytes that are really there.
static const uint32_t kTsCountedReadChunk = 65536;

// The largest value the compact length keeps exactly.
static const uint32_t kTsCompactLengthMax = 0x7FFFFFFF;

void IO_iso_to_mac(char *x_bytes, uint32_t p_length)
{
    for (uint32_t i = 0; i < p_length; i++)
        x_bytes[i] = char(Tsisotranslations[uint8_t(x_bytes[i])]);
}

void IO_mac_to_iso(char *x_bytes, uint32_t p_length)
{
    for (uint32_t i = 0; i < p_length; i++)
        x_bytes[i] = char(Tsmactranslations[uint8_t(x_bytes[i])]);
}

// [SECTION] Raw bytes

IO_stat IO_read(void *p_buffer, uint32_t p_count, TsSystemFileHandle *p_handle)
{
    return TsS_readfixed(p_buffer, p_count, p_handle);
}

IO_stat IO_write(const void *p_buffer, uint32_t p_size, uint32_t p_count, TsSystemFileHandle *p_handle)
{
    return TsS_write(p_buffer, p_size, p_count, p_handle);
}

// Reads exactly [p_count] bytes into a new block of [p_count] + [p_extra]
// bytes whose extra bytes are zero. The block grows only as the bytes
// arrive, so an untrusted count is paid for with real bytes.
static IO_stat IO_read_counted_block(uint32_t p_count, uint32_t p_extra, char *&r_block, TsSystemFileHandle *p_handle)
{
    r_block = nullptr;
    char *t_block = nullptr;
    uint32_t t_read = 0;
    do
    {
        uint32_t t_piece = p_count - t_read;
        if (t_piece > kTsCountedReadChunk)
            t_piece = kTsCountedReadChunk;
        void *t_grown = nullptr;
        if (!TsMemoryReallocate(t_block, size_t(t_read) + t_piece + p_extra, t_grown))
        {
            TsMemoryDeallocate(t_block);
            return IO_ERROR;
        }
        t_block = static_cast<char *>(t_grown);
        if (t_piece != 0)
        {
            IO_stat t_stat = TsS_readfixed(t_block + t_read, t_piece, p_handle);
            if (t_stat != IO_NORMAL)
            {
                TsMemoryDeallocate(t_block);
                return t_stat;
            }
        }
        t_read += t_piece;
    } while (t_read < p_count);
    if (p_extra != 0)
        memset(t_block + p_count, 0, p_extra);
    r_block = t_block;
    return IO_NORMAL;
}

IO_stat IO_read_counted_bytes(char *&r_bytes, uint32_t p_count, TsSystemFileHandle *p_handle)
{
    return IO_read_counted_block(p_count, 0, r_bytes, p_handle);
}

namespace
{

// The characters of one string field and the encoding they are in: in place
// when the handle reads memory, else in a block of their own.
struct IO_StringBytes
{
    const uint8_t *bytes = nullptr;
    uint32_t length = 0;
    TsStringEncoding encoding = kTsStringEncodingNative;
    char *block = nullptr; // owned: the bytes when they could not be taken in place

    IO_StringBytes() = default;
    IO_StringBytes(const IO_StringBytes &) = delete;
    IO_StringBytes &operator=(const IO_StringBytes &) = delete;
    ~IO_StringBytes()
    {
        if (block != nullptr) // most fields are read in place
            TsMemoryDeallocate(block);
    }
};

} // namespace

// [p_count] bytes into [x_text]: taken in place from memory, else read into
// a block (a count beyond the bytes there fails as a short read).
static IO_stat IO_read_run(uint32_t p_count, IO_StringBytes &x_text, TsSystemFileHandle *p_handle)
{
    if (TsS_readdirect(p_handle, p_count, x_text.bytes))
        return IO_NORMAL;
    IO_stat t_stat = IO_read_counted_block(p_count, 0, x_text.block, p_handle);
    x_text.bytes = reinterpret_cast<const uint8_t *>(x_text.block);
    return t_stat;
}

IO_stat IO_read_to_eof(TsDataRef &r_data, TsSystemFileHandle *p_handle)
{
    int64_t t_size = TsS_fsize(p_handle);
    int64_t t_position = TsS_tell(p_handle);
    uint64_t t_left = t_size > t_position && t_position >= 0 ? uint64_t(t_size - t_position) : 0;
    if (t_left > UINT32_MAX)
        return IO_ERROR;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_left), t_block))
        return IO_ERROR;
    uint32_t t_count = 0;
    if (t_left != 0 && TsS_readall(t_block, uint32_t(t_left), p_handle, t_count) == IO_ERROR)
        t_count = 0;
    TsDataRef t_data = nullptr;
    if (!TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_block), t_count, t_data))
    {
        TsMemoryDeallocate(t_block);
        return IO_ERROR;
    }
    r_data = t_data;
    return IO_NORMAL;
}

IO_stat IO_fgets(char *r_buffer, uint32_t p_size, TsSystemFileHandle *p_handle)
{
    if (p_size == 0)
        return IO_NORMAL;
    // One place stays free for the terminator, so nothing read is lost.
    uint32_t t_count = 0;
    if (TsS_readall(r_buffer, p_size - 1, p_handle, t_count) == IO_ERROR)
        return IO_ERROR;
    r_buffer[t_count] = '\0';

    // Cut at the first line feed after a character other than a line feed.
    for (uint32_t i = 1; i < t_count; i++)
        if (r_buffer[i] == '\n' && r_buffer[i - 1] != '\n')
        {
            r_buffer[i] = '\0';
            break;
        }
    uint32_t t_length = uint32_t(strlen(r_buffer));
    if (t_length == t_count)
        return IO_NORMAL;
    // Give back what follows the byte that ended the line.
    return TsS_seek_cur(p_handle, -int64_t(t_count - (t_length + 1))) == IO_NORMAL ? IO_NORMAL : IO_ERROR;
}

// [SECTION] Integers, reals and colours

// Integers are converted to and from big-endian here whatever the host, so
// the stored form never depends on a byte-swap setting.
static IO_stat IO_read_be(uint8_t p_width, uint32_t &r_value, TsSystemFileHandle *p_handle)
{
    uint8_t t_bytes[4];
    IO_stat t_stat = TsS_readfixed(t_bytes, p_width, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint32_t t_value = 0;
    for (uint8_t i = 0; i < p_width; i++)
        t_value = t_value << 8 | t_bytes[i];
    r_value = t_value;
    return IO_NORMAL;
}

static IO_stat IO_write_be(uint8_t p_width, uint32_t p_value, TsSystemFileHandle *p_handle)
{
    uint8_t t_bytes[4];
    for (uint8_t i = 0; i < p_width; i++)
        t_bytes[i] = uint8_t(p_value >> (8 * (p_width - 1 - i)));
    return TsS_write(t_bytes, p_width, 1, p_handle);
}

IO_stat IO_read_uint1_through(uint8_t &r_value, TsSystemFileHandle *p_handle)
{
    return TsS_readfixed(&r_value, 1, p_handle);
}

IO_stat IO_read_int1(int8_t &r_value, TsSystemFileHandle *p_handle)
{
    return TsS_readfixed(&r_value, 1, p_handle);
}

IO_stat IO_read_uint2_through(uint16_t &r_value, TsSystemFileHandle *p_handle)
{
    uint32_t t_value = 0;
    IO_stat t_stat = IO_read_be(2, t_value, p_handle);
    if (t_stat == IO_NORMAL)
        r_value = uint16_t(t_value);
    return t_stat;
}

IO_stat IO_read_uint4_through(uint32_t &r_value, TsSystemFileHandle *p_handle)
{
    return IO_read_be(4, r_value, p_handle);
}

IO_stat IO_read_int4(int32_t &r_value, TsSystemFileHandle *p_handle)
{
    uint32_t t_value = 0;
    IO_stat t_stat = IO_read_be(4, t_value, p_handle);
    if (t_stat == IO_NORMAL)
        r_value = int32_t(t_value);
    return t_stat;
}

IO_stat IO_write_uint1(uint8_t p_value, TsSystemFileHandle *p_handle)
{
    return TsS_write(&p_value, 1, 1, p_handle);
}

IO_stat IO_write_int1(int8_t p_value, TsSystemFileHandle *p_handle)
{
    return TsS_write(&p_value, 1, 1, p_handle);
}

IO_stat IO_write_uint2(uint16_t p_value, TsSystemFileHandle *p_handle)
{
    return IO_write_be(2, p_value, p_handle);
}

IO_stat IO_write_int2(int16_t p_value, TsSystemFileHandle *p_handle)
{
    return IO_write_be(2, uint16_t(p_value), p_handle);
}

IO_stat IO_write_uint4(uint32_t p_value, TsSystemFileHandle *p_handle)
{
    return IO_write_be(4, p_value, p_handle);
}

IO_stat IO_write_int4(int32_t p_value, TsSystemFileHandle *p_handle)
{
    return IO_write_be(4, uint32_t(p_value), p_handle);
}

IO_stat IO_read_real4(float &r_value, TsSystemFileHandle *p_handle)
{
    return TsS_readfixed(&r_value, sizeof(float), p_handle);
}

IO_stat IO_read_real8(double &r_value, TsSystemFileHandle *p_handle)
{
    return TsS_readfixed(&r_value, sizeof(double), p_handle);
}

IO_stat IO_write_real4(float p_value, TsSystemFileHandle *p_handle)
{
    return TsS_write(&p_value, sizeof(float), 1, p_handle);
}

IO_stat IO_write_real8(double p_value, TsSystemFileHandle *p_handle)
{
    return TsS_write(&p_value, sizeof(double), 1, p_handle);
}

IO_stat IO_read_tscolor(TsColor &x_color, TsSystemFileHandle *p_handle)
{
    IO_stat t_stat = IO_read_uint2(x_color.red, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(x_color.green, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_read_uint2(x_color.blue, p_handle);
    return t_stat;
}

IO_stat IO_write_tscolor(const TsColor &p_color, TsSystemFileHandle *p_handle)
{
    // Red, green, blue, each most significant byte first.
    uint8_t t_bytes[6] = {uint8_t(p_color.red >> 8),  uint8_t(p_color.red),
                          uint8_t(p_color.green >> 8), uint8_t(p_color.green),
                          uint8_t(p_color.blue >> 8),  uint8_t(p_color.blue)};
    return TsS_write(t_bytes, 6, 1, p_handle);
}

IO_stat IO_read_uint2or4(uint32_t &r_value, TsSystemFileHandle *p_handle)
{
    uint16_t t_first = 0;
    IO_stat t_stat = IO_read_uint2(t_first, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    if ((t_first & 0x8000) == 0)
    {
        r_value = t_first;
        return IO_NORMAL;
    }
    uint16_t t_second = 0;
    t_stat = IO_read_uint2(t_second, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    r_value = uint32_t(t_second) << 15 | (t_first & 0x7FFF);
    return IO_NORMAL;
}

IO_stat IO_write_uint2or4(uint32_t p_value, TsSystemFileHandle *p_handle)
{
    // The writer changes to two words above 0x3FFF although one word could
    // hold up to 0x7FFF: stored files have the two-word form there.
    if (p_value <= 0x3FFF)
        return IO_write_uint2(uint16_t(p_value), p_handle);
    uint8_t t_bytes[4] = {uint8_t(((p_value >> 8) & 0xFF) | 0x80), uint8_t(p_value), uint8_t(p_value >> 23),
                          uint8_t(p_value >> 15)};
    return TsS_write(t_bytes, 4, 1, p_handle);
}

// [SECTION] Legacy strings

IO_stat IO_write_string_legacy_full(const TsString &p_text, uint8_t p_size, bool p_add_terminator,
                                    TsSystemFileHandle *p_handle)
{
    uint32_t t_limit;
    switch (p_size)
    {
    case 1:
        t_limit = 0xFF;
        break;
    case 2:
        t_limit = 0xFFFF;
        break;
    case 4:
        t_limit = 0xFFFFFFFF;
        break;
    default:
        // Writing nothing would leave a file that cannot be read back.
        return IO_ERROR;
    }

    uint64_t t_count = p_text.getlength();
    if (t_count != 0 && p_add_terminator)
        t_count += 1;
    if (t_count > t_limit)
        t_count = t_limit;

    IO_stat t_stat = IO_write_be(p_size, uint32_t(t_count), p_handle);
    if (t_stat != IO_NORMAL || t_count == 0)
        return t_stat;

    uint32_t t_chars = uint32_t(p_add_terminator ? t_count - 1 : t_count);
    if (t_chars != 0)
    {
        t_stat = TsS_write(p_text.getstring(), t_chars, 1, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    if (p_add_terminator)
        return IO_write_uint1(0, p_handle);
    return IO_NORMAL;
}

IO_stat IO_write_cstring_legacy(const char *p_text, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    TsString t_text;
    if (p_text != nullptr)
        t_text = p_text;
    return IO_write_string_legacy_full(t_text, p_size, true, p_handle);
}

IO_stat IO_read_string_legacy_full(char *&r_chars, uint32_t &r_length, uint8_t p_size, bool p_has_terminator,
                                   bool p_translate, TsSystemFileHandle *p_handle)
{
    r_chars = nullptr;
    r_length = 0;
    if (p_size != 1 && p_size != 2 && p_size != 4)
        return IO_NORMAL;

    uint32_t t_count = 0;
    IO_stat t_stat = IO_read_be(p_size, t_count, p_handle);
    if (t_stat != IO_NORMAL || t_count == 0)
        return t_stat;

    // The block holds the whole prefix count (the terminator's place
    // included); the terminator's value is not examined.
    char *t_chars = nullptr;
    t_stat = IO_read_counted_block(t_count, 0, t_chars, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    uint32_t t_length = p_has_terminator ? t_count - 1 : t_count;
    if (p_translate && Tstranslatechars != 0)
        IO_iso_to_mac(t_chars, t_length);

    r_chars = t_chars;
    r_length = t_length;
    return IO_NORMAL;
}

IO_stat IO_read_string_no_translate(char *&r_chars, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    uint32_t t_length = 0;
    return IO_read_string_legacy_full(r_chars, t_length, p_size, true, false, p_handle);
}

IO_stat IO_read_cstring_legacy(char *&r_chars, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    uint32_t t_length = 0;
    return IO_read_string_legacy_full(r_chars, t_length, p_size, true, true, p_handle);
}

// [SECTION] String and name values by form

// The characters of a legacy string with a [p_size]-byte prefix and a
// terminator: UTF-16 (big-endian, never translated) or native text, with
// [p_translate] translated when Tstranslatechars says the file is in the
// other set.
static IO_stat IO_read_legacy_bytes(bool p_unicode, bool p_translate, uint8_t p_size, IO_StringBytes &r_text,
                                    TsSystemFileHandle *p_handle)
{
    r_text.encoding = p_unicode ? kTsStringEncodingUTF16BE : kTsStringEncodingNative;
    if (p_size != 1 && p_size != 2 && p_size != 4)
        return IO_NORMAL;
    uint32_t t_count = 0;
    IO_stat t_stat = IO_read_be(p_size, t_count, p_handle);
    if (t_stat != IO_NORMAL || t_count == 0)
        return t_stat;
    // The prefix counts the terminator, whose value is not examined.
    if (!p_unicode && p_translate && Tstranslatechars != 0)
    {
        t_stat = IO_read_counted_block(t_count, 0, r_text.block, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        IO_iso_to_mac(r_text.block, t_count - 1);
        r_text.bytes = reinterpret_cast<const uint8_t *>(r_text.block);
    }
    else
    {
        t_stat = IO_read_run(t_count, r_text, p_handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
    }
    r_text.length = t_count - 1;
    return IO_NORMAL;
}

// The characters of a string of the new form: a compact length and UTF-8
// from 7000, the legacy native form before.
static IO_stat IO_read_new_bytes(bool p_unicode, uint8_t p_size, IO_StringBytes &r_text, TsSystemFileHandle *p_handle)
{
    if (!p_unicode)
        return IO_read_legacy_bytes(false, true, p_size, r_text, p_handle);
    r_text.encoding = kTsStringEncodingUTF8;
    uint32_t t_count = 0;
    IO_stat t_stat = IO_read_uint2or4(t_count, p_handle);
    if (t_stat != IO_NORMAL || t_count == 0)
        return t_stat;
    t_stat = IO_read_run(t_count, r_text, p_handle);
    if (t_stat == IO_NORMAL)
        r_text.length = t_count;
    return t_stat;
}

static IO_stat IO_string_from_bytes(const IO_StringBytes &p_text, TsStringRef &r_string)
{
    TsStringRef t_string = nullptr;
    bool t_made = p_text.length == 0 ? TsStringCreateWithNativeChars(nullptr, 0, t_string)
                                     : TsStringCreateWithBytes(p_text.bytes, p_text.length, p_text.encoding, false, t_string);
    if (!t_made)
        return IO_ERROR;
    r_string = t_string;
    return IO_NORMAL;
}

// [SECTION] The name cache of a stack read
// Direct-mapped by an exact hash of the bytes. Only ASCII texts go in, which
// read alike as native text and as UTF-8; each entry holds a reference.

constexpr uint32_t kIONameCacheSize = 256;
constexpr uint32_t kIONameCacheTextLimit = 32;

struct IO_NameCacheEntry
{
    TsNameRef name; // owned; null: empty entry
    uint8_t length;
    uint8_t text[kIONameCacheTextLimit];
};

static bool s_name_cache_on = false;
static IO_NameCacheEntry s_name_cache[kIONameCacheSize];

// The first and last eight bytes with the length pick the slot (names that
// differ only in the middle of a long text share it; the compare decides).
static inline uint32_t IO_name_cache_slot(const uint8_t *p_bytes, uint32_t p_length)
{
    uint64_t t_hash = p_length;
    if (p_length >= 8)
    {
        uint64_t t_first, t_last;
        memcpy(&t_first, p_bytes, 8);
        memcpy(&t_last, p_bytes + p_length - 8, 8);
        t_hash ^= t_first * 0x9E3779B97F4A7C15ull ^ t_last * 0xC2B2AE3D27D4EB4Full;
    }
    else
        for (uint32_t i = 0; i < p_length; i++)
            t_hash = (t_hash << 8 | p_bytes[i]) * 0x100000001B3ull;
    t_hash ^= t_hash >> 29;
    return uint32_t((t_hash * 0xBF58476D1CE4E5B9ull) >> 56) & (kIONameCacheSize - 1);
}

IO_NameCacheScope::IO_NameCacheScope() : m_owner(!s_name_cache_on)
{
    s_name_cache_on = true;
}

IO_NameCacheScope::~IO_NameCacheScope()
{
    if (!m_owner)
        return;
    s_name_cache_on = false;
    for (IO_NameCacheEntry &t_entry : s_name_cache)
    {
        TsValueRelease(t_entry.name);
        t_entry.name = nullptr;
    }
}

// Native and ASCII text is looked up as it lies: a name already made costs
// no string.
static IO_stat IO_name_from_bytes(const IO_StringBytes &p_text, TsNameRef &r_name)
{
    IO_NameCacheEntry *t_entry = nullptr;
    // UTF-16 bytes are no text of this cache even when they look ASCII.
    if (s_name_cache_on && p_text.length != 0 && p_text.length <= kIONameCacheTextLimit &&
        (p_text.encoding == kTsStringEncodingNative || p_text.encoding == kTsStringEncodingUTF8))
    {
        t_entry = &s_name_cache[IO_name_cache_slot(p_text.bytes, p_text.length)];
        if (t_entry->name != nullptr && t_entry->length == p_text.length &&
            memcmp(t_entry->text, p_text.bytes, p_text.length) == 0)
        {
            r_name = TsValueRetain(t_entry->name);
            return IO_NORMAL;
        }
    }
    bool t_ascii = false;
    if (p_text.encoding == kTsStringEncodingNative ||
        (p_text.encoding == kTsStringEncodingUTF8 && (t_ascii = TsBytesAreASCII(p_text.bytes, p_text.length))))
    {
        if (!TsNameCreateWithNativeChars(p_text.bytes, p_text.length, r_name))
            return IO_ERROR;
        if (t_entry != nullptr && (t_ascii || TsBytesAreASCII(p_text.bytes, p_text.length)))
        {
            TsValueRelease(t_entry->name);
            t_entry->name = TsValueRetain(r_name);
            t_entry->length = uint8_t(p_text.length);
            memcpy(t_entry->text, p_text.bytes, p_text.length);
        }
        return IO_NORMAL;
    }
    TsStringRef t_string = nullptr;
    IO_stat t_stat = IO_string_from_bytes(p_text, t_string);
    return IO_name_from_string(t_stat, t_string, r_name);
}

IO_stat IO_read_stringref_legacy(TsStringRef &r_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_legacy_bytes(p_unicode, true, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return IO_string_from_bytes(t_text, r_string);
}

IO_stat IO_write_stringref_legacy(TsStringRef p_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    uint8_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    bool t_converted;
    if (p_unicode)
        t_converted = TsStringConvertToBytes(p_string, kTsStringEncodingUTF16BE, false, t_bytes, t_count);
    else
    {
        char_t *t_native = nullptr;
        t_converted = TsStringConvertToNative(p_string, t_native, t_count);
        t_bytes = reinterpret_cast<uint8_t *>(t_native);
    }
    if (!t_converted)
        return IO_ERROR;
    IO_stat t_stat = IO_write_string_legacy_full(TsString(reinterpret_cast<const char *>(t_bytes), t_count), p_size,
                                                 true, p_handle);
    TsMemoryDeallocate(t_bytes);
    return t_stat;
}

IO_stat IO_read_stringref_legacy_utf8(TsStringRef &r_string, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_legacy_bytes(false, false, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The text ends at its first zero byte.
    t_text.encoding = kTsStringEncodingUTF8;
    t_text.length = t_text.bytes != nullptr
                        ? uint32_t(strnlen(reinterpret_cast<const char *>(t_text.bytes), t_text.length))
                        : 0;
    return IO_string_from_bytes(t_text, r_string);
}

IO_stat IO_write_stringref_legacy_utf8(TsStringRef p_string, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return IO_ERROR;
    IO_stat t_stat = IO_write_string_legacy_full(TsString(t_utf8, t_count), p_size, true, p_handle);
    TsMemoryDeallocate(t_utf8);
    return t_stat;
}

IO_stat IO_read_stringref_new(TsStringRef &r_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_new_bytes(p_unicode, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return IO_string_from_bytes(t_text, r_string);
}

IO_stat IO_skip_stringref_new(bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    return IO_read_new_bytes(p_unicode, p_size, t_text, p_handle);
}

IO_stat IO_skip_stringref_new_isempty(bool p_unicode, uint8_t p_size, bool &r_empty, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_new_bytes(p_unicode, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Native and ASCII text is one character a byte.
    if (t_text.length == 0 || t_text.encoding == kTsStringEncodingNative ||
        TsBytesAreASCII(t_text.bytes, t_text.length))
    {
        r_empty = t_text.length == 0;
        return IO_NORMAL;
    }
    TsStringRef t_string = nullptr;
    t_stat = IO_string_from_bytes(t_text, t_string);
    if (t_stat != IO_NORMAL)
        return t_stat;
    r_empty = TsStringIsEmpty(t_string);
    TsValueRelease(t_string);
    return IO_NORMAL;
}

IO_stat IO_write_stringref_new(TsStringRef p_string, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    if (!p_unicode)
        return IO_write_stringref_legacy(p_string, false, p_size, p_handle);

    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TsStringConvertToUTF8(p_string, t_utf8, t_count))
        return IO_ERROR;
    // A count the compact length would cut (bit 31) would garble the file.
    IO_stat t_stat = t_count <= kTsCompactLengthMax ? IO_write_uint2or4(t_count, p_handle) : IO_ERROR;
    if (t_stat == IO_NORMAL && t_count != 0)
        t_stat = TsS_write(t_utf8, t_count, 1, p_handle);
    TsMemoryDeallocate(t_utf8);
    return t_stat;
}

IO_stat IO_name_from_string(IO_stat p_stat, TsStringRef p_string, TsNameRef &r_name)
{
    if (p_stat != IO_NORMAL)
        return p_stat;
    TsNameRef t_name = nullptr;
    if (!TsNameCreateAndRelease(p_string, t_name))
    {
        TsValueRelease(p_string);
        return IO_ERROR;
    }
    r_name = t_name;
    return IO_NORMAL;
}

IO_stat IO_read_nameref_legacy(TsNameRef &r_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_legacy_bytes(p_unicode, true, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return IO_name_from_bytes(t_text, r_name);
}

IO_stat IO_write_nameref_legacy(TsNameRef p_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    return IO_write_stringref_legacy(TsNameGetString(p_name), p_unicode, p_size, p_handle);
}

IO_stat IO_read_nameref_new(TsNameRef &r_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    IO_StringBytes t_text;
    IO_stat t_stat = IO_read_new_bytes(p_unicode, p_size, t_text, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    return IO_name_from_bytes(t_text, r_name);
}

IO_stat IO_write_nameref_new(TsNameRef p_name, bool p_unicode, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    return IO_write_stringref_new(TsNameGetString(p_name), p_unicode, p_size, p_handle);
}

// [SECTION] Encodings

TsStringEncoding TsS_file_to_string_encoding(uint32_t p_encoding)
{
    switch (p_encoding)
    {
    case 2:
        return kTsStringEncodingUTF8;
    case 3:
        return kTsStringEncodingUTF16;
    case 4:
        return kTsStringEncodingUTF16LE;
    case 5:
        return kTsStringEncodingUTF16BE;
    case 6:
        return kTsStringEncodingUTF32;
    case 7:
        return kTsStringEncodingUTF32LE;
    case 8:
        return kTsStringEncodingUTF32BE;
    default:
        return kTsStringEncodingNative;
    }
}
