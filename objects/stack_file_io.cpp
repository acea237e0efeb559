// The stack-file primitives that the system and script layers use: big-endian
// integers, legacy strings with their saturating prefixes, the character
// translation table for files from another character set, and the mapping
// of file encodings to string encodings.

#include "objects/stack_file_io.h"

uint8_t Tstranslatechars = 0;

// Bytes 0x20 to 0x7F map to themselves; characters with no MacRoman
// counterpart go to control-character positions.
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

// Legacy strings are read in pieces of at most this many bytes, so that a
// prefix claiming more than the file holds costs no more memory than the
// bytes that are really there.
static const uint32_t kTsLegacyReadChunk = 65536;

IO_stat IO_read_uint4(uint32_t &r_value, TsSystemFileHandle *p_handle)
{
    uint8_t t_bytes[4];
    IO_stat t_stat = TsS_readfixed(t_bytes, 4, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    r_value = uint32_t(t_bytes[0]) << 24 | uint32_t(t_bytes[1]) << 16 | uint32_t(t_bytes[2]) << 8 | t_bytes[3];
    return IO_NORMAL;
}

IO_stat IO_write_uint4(uint32_t p_value, TsSystemFileHandle *p_handle)
{
    uint8_t t_bytes[4] = {uint8_t(p_value >> 24), uint8_t(p_value >> 16), uint8_t(p_value >> 8), uint8_t(p_value)};
    return TsS_write(t_bytes, 4, 1, p_handle);
}

IO_stat IO_write_uint1(uint8_t p_value, TsSystemFileHandle *p_handle)
{
    return TsS_write(&p_value, 1, 1, p_handle);
}

// Writes [p_count] as a big-endian prefix of [p_size] bytes (1, 2 or 4).
static IO_stat IO_write_length_prefix(uint32_t p_count, uint8_t p_size, TsSystemFileHandle *p_handle)
{
    uint8_t t_bytes[4];
    for (uint8_t i = 0; i < p_size; i++)
        t_bytes[i] = uint8_t(p_count >> (8 * (p_size - 1 - i)));
    return TsS_write(t_bytes, p_size, 1, p_handle);
}

IO_stat IO_write_string_legacy_full(const TsString &p_text, TsSystemFileHandle *p_handle, uint8_t p_size, bool p_add_terminator)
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

    IO_stat t_stat = IO_write_length_prefix(uint32_t(t_count), p_size, p_handle);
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

IO_stat IO_write_cstring_legacy(const char *p_text, TsSystemFileHandle *p_handle, uint8_t p_size)
{
    TsString t_text;
    if (p_text != nullptr)
        t_text = p_text;
    return IO_write_string_legacy_full(t_text, p_handle, p_size, true);
}

IO_stat IO_read_string_legacy_full(char *&r_chars, uint32_t &r_length, TsSystemFileHandle *p_handle, uint8_t p_size,
                                   bool p_has_terminator, bool p_translate)
{
    r_chars = nullptr;
    r_length = 0;
    if (p_size != 1 && p_size != 2 && p_size != 4)
        return IO_NORMAL;

    uint8_t t_prefix[4];
    IO_stat t_stat = TsS_readfixed(t_prefix, p_size, p_handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    uint32_t t_count = 0;
    for (uint8_t i = 0; i < p_size; i++)
        t_count = t_count << 8 | t_prefix[i];
    if (t_count == 0)
        return IO_NORMAL;

    // The block holds the whole prefix count (the terminator's place
    // included) but grows only as the bytes arrive.
    char *t_chars = nullptr;
    uint32_t t_read = 0;
    while (t_read < t_count)
    {
        uint32_t t_piece = t_count - t_read;
        if (t_piece > kTsLegacyReadChunk)
            t_piece = kTsLegacyReadChunk;
        void *t_block = nullptr;
        if (!TsMemoryReallocate(t_chars, size_t(t_read) + t_piece, t_block))
        {
            TsMemoryDeallocate(t_chars);
            return IO_ERROR;
        }
        t_chars = static_cast<char *>(t_block);
        t_stat = TsS_readfixed(t_chars + t_read, t_piece, p_handle);
        if (t_stat != IO_NORMAL)
        {
            TsMemoryDeallocate(t_chars);
            return t_stat;
        }
        t_read += t_piece;
    }

    uint32_t t_length = p_has_terminator ? t_count - 1 : t_count;
    if (p_translate && Tstranslatechars != 0)
        for (uint32_t i = 0; i < t_length; i++)
            t_chars[i] = char(Tsisotranslations[uint8_t(t_chars[i])]);

    r_chars = t_chars;
    r_length = t_length;
    return IO_NORMAL;
}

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
