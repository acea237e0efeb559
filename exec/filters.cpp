// The Filters module's encodings, compression and digests: Base64 (lines
// wrapped at 72, decoding that skips what is not in the alphabet), gzip
// framing over zlib's raw deflate, the ISO 8859-1 and Mac Roman byte tables,
// URL encoding, UTF-16 text and the MD5 and SHA-1 digests.
//
// [SECTION] Base64
// [SECTION] gzip compression
// [SECTION] ISO 8859-1 and Mac Roman
// [SECTION] URL encoding
// [SECTION] UTF-16 text and digests

#include "exec/exec_filters.h"
#include "exec/exec_url.h"

#include <cstring>
#include <initializer_list>

#include <zlib.h>

#include "exec/filters_buffer.h"
#include "script/error_codes.h"
#include "system/system.h"

// [SECTION] Base64

static constexpr char kTsBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool TsFiltersBase64Encode(TsDataRef p_data, TsStringRef &r_string)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    uint64_t t_length = TsDataGetLength(p_data);
    uint64_t t_groups = (t_length + 2) / 3;
    // Four characters a group, a line feed every 18 groups.
    uint64_t t_size = t_groups * 4 + t_groups / 18;
    if (t_size > UINT32_MAX)
        return false;
    char_t *t_chars = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_size), t_chars))
        return false;

    uindex_t t_out = 0;
    for (uint64_t i = 0; i < t_groups; i++)
    {
        uint64_t t_start = i * 3;
        uint32_t t_count = uint32_t(t_length - t_start < 3 ? t_length - t_start : 3);
        uint32_t t_word = uint32_t(t_bytes[t_start]) << 16;
        if (t_count > 1)
            t_word |= uint32_t(t_bytes[t_start + 1]) << 8;
        if (t_count > 2)
            t_word |= t_bytes[t_start + 2];
        t_chars[t_out++] = char_t(kTsBase64Alphabet[(t_word >> 18) & 63]);
        t_chars[t_out++] = char_t(kTsBase64Alphabet[(t_word >> 12) & 63]);
        t_chars[t_out++] = char_t(t_count > 1 ? kTsBase64Alphabet[(t_word >> 6) & 63] : '=');
        t_chars[t_out++] = char_t(t_count > 2 ? kTsBase64Alphabet[t_word & 63] : '=');
        if ((i + 1) % 18 == 0)
            t_chars[t_out++] = '\n';
    }
    if (!TsStringCreateWithNativeCharsAndRelease(t_chars, t_out, r_string))
    {
        TsMemoryDeleteArray(t_chars);
        return false;
    }
    return true;
}

// The value 0 to 63 of each alphabet character, -1 for any other byte.
struct TsFiltersBase64Values
{
    int8_t value[256];
    constexpr TsFiltersBase64Values() : value()
    {
        for (int i = 0; i < 256; i++)
            value[i] = -1;
        for (int i = 0; i < 64; i++)
            value[uint8_t(kTsBase64Alphabet[i])] = int8_t(i);
    }
};
static constexpr TsFiltersBase64Values kTsFiltersBase64Values;

static inline int TsFiltersBase64Value(char_t p_char)
{
    return kTsFiltersBase64Values.value[p_char];
}

bool TsFiltersBase64Decode(TsStringRef p_string, TsDataRef &r_data)
{
    TsString t_text = TsStringGetOldString(p_string);
    const char_t *t_chars = reinterpret_cast<const char_t *>(t_text.getstring());
    uindex_t t_length = t_text.getlength();
    byte_t *t_bytes = nullptr;
    // Every four characters give at most three bytes.
    if (!TsMemoryNewArray(t_length / 4 * 3 + 3, t_bytes))
        return false;

    uindex_t t_out = 0;
    uint32_t t_word = 0;
    uint32_t t_collected = 0;
    for (uindex_t i = 0; i < t_length; i++)
    {
        char_t t_char = t_chars[i];
        if (t_char == '=' || t_char == '\0')
            break;
        int t_value = TsFiltersBase64Value(t_char);
        if (t_value < 0)
            continue;
        t_word = t_word << 6 | uint32_t(t_value);
        if (++t_collected == 4)
        {
            t_bytes[t_out++] = byte_t(t_word >> 16);
            t_bytes[t_out++] = byte_t(t_word >> 8);
            t_bytes[t_out++] = byte_t(t_word);
            t_word = 0;
            t_collected = 0;
        }
    }
    // A final group of two or three characters gives one or two bytes.
    if (t_collected >= 2)
    {
        t_word <<= 6 * (4 - t_collected);
        t_bytes[t_out++] = byte_t(t_word >> 16);
        if (t_collected == 3)
            t_bytes[t_out++] = byte_t(t_word >> 8);
    }
    if (!TsDataCreateWithBytesAndRelease(t_bytes, t_out, r_data))
    {
        TsMemoryDeleteArray(t_bytes);
        return false;
    }
    return true;
}

void TsFiltersEvalBase64Encode(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_string)
{
    if (!TsFiltersBase64Encode(p_data, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalBase64Decode(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_data)
{
    if (!TsFiltersBase64Decode(p_string, r_data))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] gzip compression

// zlib allocates through the foundation like everything else.
static voidpf TsFiltersZlibAllocate(voidpf, uInt p_count, uInt p_size)
{
    void *t_block = nullptr;
    if (p_size != 0 && p_count > SIZE_MAX / p_size)
        return Z_NULL;
    if (!TsMemoryAllocate(size_t(p_count) * p_size, t_block))
        return Z_NULL;
    return t_block;
}

static void TsFiltersZlibFree(voidpf, voidpf p_block)
{
    TsMemoryDeallocate(p_block);
}

static void TsFiltersZlibPrepare(z_stream &r_stream)
{
    memset(&r_stream, 0, sizeof(r_stream));
    r_stream.zalloc = TsFiltersZlibAllocate;
    r_stream.zfree = TsFiltersZlibFree;
}

static inline void TsFiltersPutLittleEndian32(byte_t *p_bytes, uint32_t p_value)
{
    p_bytes[0] = byte_t(p_value);
    p_bytes[1] = byte_t(p_value >> 8);
    p_bytes[2] = byte_t(p_value >> 16);
    p_bytes[3] = byte_t(p_value >> 24);
}

static inline uint32_t TsFiltersGetLittleEndian32(const byte_t *p_bytes)
{
    return uint32_t(p_bytes[0]) | uint32_t(p_bytes[1]) << 8 | uint32_t(p_bytes[2]) << 16 | uint32_t(p_bytes[3]) << 24;
}

// zlib's counts are 32-bit; longer runs are fed in pieces of this size.
static const uint64_t kTsFiltersZlibPiece = 1u << 30;

// The CRC-32 of [p_count] bytes, fed to zlib in pieces.
static uint32_t TsFiltersCrc32(const byte_t *p_bytes, uint64_t p_count)
{
    uLong t_crc = crc32(0L, Z_NULL, 0);
    while (p_count > 0)
    {
        uInt t_piece = uInt(p_count < kTsFiltersZlibPiece ? p_count : kTsFiltersZlibPiece);
        t_crc = crc32(t_crc, p_bytes, t_piece);
        p_bytes += t_piece;
        p_count -= t_piece;
    }
    return uint32_t(t_crc);
}

// The fixed header compress writes: deflate, no flags, no time, Unix.
static const byte_t kTsFiltersGzipHeader[10] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
static const uindex_t kTsFiltersGzipTrailer = 8;

bool TsFiltersCompress(TsDataRef p_source, TsDataRef &r_result)
{
    const byte_t *t_source = TsDataGetBytePtr(p_source);
    uint64_t t_length = TsDataGetLength(p_source);

    z_stream t_stream;
    TsFiltersZlibPrepare(t_stream);
    if (deflateInit2(&t_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    // Room for the deflated stream in one go: zlib's own bound, which the
    // traditional estimate of length + length / 999 + 30 does not always
    // reach for incompressible data.
    uint64_t t_bound = deflateBound(&t_stream, uLong(t_length));
    uint64_t t_estimate = t_length + (t_length + 30) / 999 + 30;
    uint64_t t_size = sizeof(kTsFiltersGzipHeader) + (t_bound > t_estimate ? t_bound : t_estimate) + kTsFiltersGzipTrailer;
    byte_t *t_buffer = nullptr;
    if (t_size > UINT32_MAX || !TsMemoryNewArray(uindex_t(t_size), t_buffer))
    {
        deflateEnd(&t_stream);
        return false;
    }
    memcpy(t_buffer, kTsFiltersGzipHeader, sizeof(kTsFiltersGzipHeader));

    t_stream.next_out = t_buffer + sizeof(kTsFiltersGzipHeader);
    uint64_t t_out_left = t_size - sizeof(kTsFiltersGzipHeader) - kTsFiltersGzipTrailer;
    uint64_t t_in_left = t_length;
    t_stream.next_in = const_cast<Bytef *>(t_source);
    int t_result = Z_OK;
    while (t_result == Z_OK)
    {
        if (t_stream.avail_in == 0)
        {
            t_stream.avail_in = uInt(t_in_left < kTsFiltersZlibPiece ? t_in_left : kTsFiltersZlibPiece);
            t_in_left -= t_stream.avail_in;
        }
        if (t_stream.avail_out == 0)
        {
            t_stream.avail_out = uInt(t_out_left < kTsFiltersZlibPiece ? t_out_left : kTsFiltersZlibPiece);
            t_out_left -= t_stream.avail_out;
        }
        t_result = deflate(&t_stream, t_in_left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    uint64_t t_deflated = t_stream.total_out;
    if (deflateEnd(&t_stream) != Z_OK || t_result != Z_STREAM_END)
    {
        TsMemoryDeleteArray(t_buffer);
        return false;
    }

    byte_t *t_trailer = t_buffer + sizeof(kTsFiltersGzipHeader) + t_deflated;
    TsFiltersPutLittleEndian32(t_trailer, TsFiltersCrc32(t_source, t_length));
    TsFiltersPutLittleEndian32(t_trailer + 4, uint32_t(t_length));
    uindex_t t_used = uindex_t(sizeof(kTsFiltersGzipHeader) + t_deflated + kTsFiltersGzipTrailer);
    // The bound is generous; give back what the stream did not use.
    void *t_block = t_buffer;
    if (t_used < t_size && TsMemoryReallocate(t_buffer, t_used, t_block))
        t_buffer = static_cast<byte_t *>(t_block);
    if (!TsDataCreateWithBytesAndRelease(t_buffer, t_used, r_result))
    {
        TsMemoryDeleteArray(t_buffer);
        return false;
    }
    return true;
}

// gzip header flags (RFC 1952).
enum
{
    kTsFiltersGzipFlagHeaderCrc = 2,
    kTsFiltersGzipFlagExtra = 4,
    kTsFiltersGzipFlagName = 8,
    kTsFiltersGzipFlagComment = 16,
};

// The offset of the deflate stream after the header of [p_bytes], every
// optional field checked against [p_length]; false when a field runs past
// the data.
static bool TsFiltersGzipStreamStart(const byte_t *p_bytes, uint64_t p_length, uint64_t &r_start)
{
    byte_t t_flags = p_bytes[3];
    uint64_t t_offset = sizeof(kTsFiltersGzipHeader);
    if (t_flags & kTsFiltersGzipFlagExtra)
    {
        if (t_offset + 2 > p_length)
            return false;
        t_offset += 2 + (uint64_t(p_bytes[t_offset]) | uint64_t(p_bytes[t_offset + 1]) << 8);
    }
    // The name, then the comment: NUL-terminated, the NUL included.
    for (byte_t t_flag : {byte_t(kTsFiltersGzipFlagName), byte_t(kTsFiltersGzipFlagComment)})
    {
        if (!(t_flags & t_flag))
            continue;
        while (t_offset < p_length && p_bytes[t_offset] != 0)
            t_offset++;
        if (t_offset >= p_length)
            return false;
        t_offset++;
    }
    if (t_flags & kTsFiltersGzipFlagHeaderCrc)
        t_offset += 2;
    if (t_offset > p_length)
        return false;
    r_start = t_offset;
    return true;
}

bool TsFiltersDecompressCheckHeader(TsDataRef p_source)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_source);
    return TsDataGetLength(p_source) > 9 && t_bytes[0] == 0x1F && t_bytes[1] == 0x8B && t_bytes[2] == 8 && t_bytes[3] < 32;
}

bool TsFiltersDecompress(TsDataRef p_source, TsDataRef &r_result)
{
    if (!TsFiltersDecompressCheckHeader(p_source))
        return false;
    const byte_t *t_bytes = TsDataGetBytePtr(p_source);
    uint64_t t_length = TsDataGetLength(p_source);
    uint64_t t_start = 0;
    if (!TsFiltersGzipStreamStart(t_bytes, t_length, t_start) || t_length < t_start + kTsFiltersGzipTrailer)
        return false;
    uint32_t t_crc = TsFiltersGetLittleEndian32(t_bytes + t_length - 8);
    uint32_t t_claimed = TsFiltersGetLittleEndian32(t_bytes + t_length - 4);

    // The trailer's length is outside input: the output grows as the stream
    // inflates, from a first guess no larger than what the input can give,
    // to at most one byte past the claimed length (reaching that byte means
    // the stream is longer than the trailer says).
    uint64_t t_in_left = t_length - t_start - kTsFiltersGzipTrailer;
    uint64_t t_limit = uint64_t(t_claimed) + 1;
    uint64_t t_guess = t_in_left * 4 + 4096;
    uint64_t t_capacity = t_limit < t_guess ? t_limit : t_guess;
    void *t_block = nullptr;
    if (!TsMemoryAllocate(size_t(t_capacity), t_block))
        return false;
    byte_t *t_output = static_cast<byte_t *>(t_block);

    z_stream t_stream;
    TsFiltersZlibPrepare(t_stream);
    if (inflateInit2(&t_stream, -MAX_WBITS) != Z_OK)
    {
        TsMemoryDeallocate(t_output);
        return false;
    }
    t_stream.next_in = const_cast<Bytef *>(t_bytes + t_start);
    uint64_t t_produced = 0;
    bool t_ended = false;
    for (;;)
    {
        if (t_stream.avail_in == 0 && t_in_left > 0)
        {
            t_stream.avail_in = uInt(t_in_left < kTsFiltersZlibPiece ? t_in_left : kTsFiltersZlibPiece);
            t_in_left -= t_stream.avail_in;
        }
        if (t_produced == t_capacity)
        {
            if (t_capacity == t_limit)
                break;
            uint64_t t_grown = t_capacity * 2 < t_limit ? t_capacity * 2 : t_limit;
            if (!TsMemoryReallocate(t_output, size_t(t_grown), t_block))
                break;
            t_output = static_cast<byte_t *>(t_block);
            t_capacity = t_grown;
        }
        uint64_t t_room = t_capacity - t_produced;
        t_stream.next_out = t_output + t_produced;
        t_stream.avail_out = uInt(t_room < kTsFiltersZlibPiece ? t_room : kTsFiltersZlibPiece);
        uInt t_before = t_stream.avail_out;
        int t_result = inflate(&t_stream, Z_NO_FLUSH);
        t_produced += t_before - t_stream.avail_out;
        if (t_result == Z_STREAM_END)
        {
            t_ended = true;
            break;
        }
        // No progress is only a pause while there is more room or input to
        // give; with all input taken it means the stream is cut short.
        bool t_can_continue = t_stream.avail_out == 0 || t_stream.avail_in != 0 || t_in_left != 0;
        if (t_result != Z_OK && !(t_result == Z_BUF_ERROR && t_can_continue))
            break;
    }
    if (inflateEnd(&t_stream) != Z_OK || !t_ended || t_produced != t_claimed ||
        TsFiltersCrc32(t_output, t_produced) != t_crc)
    {
        TsMemoryDeallocate(t_output);
        return false;
    }
    if (!TsDataCreateWithBytesAndRelease(t_output, uindex_t(t_produced), r_result))
    {
        TsMemoryDeallocate(t_output);
        return false;
    }
    return true;
}

void TsFiltersEvalCompress(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result)
{
    if (!TsFiltersCompress(p_source, r_result))
        ctxt.LegacyThrow(kTsExecErrorCompressFailed);
}

void TsFiltersEvalDecompress(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result)
{
    if (!TsFiltersDecompressCheckHeader(p_source))
    {
        ctxt.LegacyThrow(kTsExecErrorDecompressNotGzip);
        return;
    }
    if (!TsFiltersDecompress(p_source, r_result))
        ctxt.LegacyThrow(kTsExecErrorDecompressFailed);
}

// [SECTION] ISO 8859-1 and Mac Roman

// The characters found in only one of the two sets, as source > target
// pairs; they keep both tables one to one where the sets differ.
static const byte_t kTsFiltersIsoOnlyToMac[][2] = {
    {0x0E, 0xAD}, {0x0F, 0xB0}, {0x10, 0xB2}, {0x11, 0xB3}, {0x12, 0xB6}, {0x13, 0xB7}, {0x14, 0xB8}, {0x15, 0xB9},
    {0x16, 0xBA}, {0x17, 0xBD}, {0x18, 0xC3}, {0x19, 0xC5}, {0x1B, 0xC6}, {0x1C, 0xD7}, {0x1D, 0xDA}, {0x1E, 0xDE},
    {0x1F, 0xDF}, {0x80, 0xF0}, {0x81, 0xF5}, {0x82, 0xE2}, {0x83, 0xC4}, {0x84, 0xE3}, {0x85, 0xC9}, {0x86, 0xA0},
    {0x87, 0xE0}, {0x88, 0xF6}, {0x89, 0xE4}, {0x8A, 0x01}, {0x8B, 0xDC}, {0x8C, 0xCE}, {0x8D, 0xF9}, {0x8E, 0xFA},
    {0x8F, 0xFB}, {0x90, 0xFD}, {0x91, 0xD4}, {0x92, 0xD5}, {0x93, 0xD2}, {0x94, 0xD3}, {0x95, 0xA5}, {0x96, 0xD0},
    {0x97, 0xD1}, {0x98, 0xF7}, {0x99, 0xAA}, {0x9A, 0x02}, {0x9B, 0xDD}, {0x9C, 0xCF}, {0x9D, 0xFE}, {0x9E, 0xFF},
    {0x9F, 0xD9}, {0xA6, 0x03}, {0xAD, 0x04}, {0xB2, 0x05}, {0xB3, 0x06}, {0xB9, 0x07}, {0xBC, 0x0B}, {0xBD, 0x0C},
    {0xBE, 0x0E}, {0xD0, 0x0F}, {0xD7, 0x10}, {0xDD, 0x11}, {0xDE, 0x12}, {0xF0, 0x13}, {0xFD, 0x14}, {0xFE, 0x15},
};
static const byte_t kTsFiltersMacOnlyToIso[][2] = {
    {0x01, 0x8A}, {0x02, 0x9A}, {0x03, 0xA6}, {0x04, 0xAD}, {0x05, 0xB2}, {0x06, 0xB3}, {0x07, 0xB9}, {0x0B, 0xBC},
    {0x0C, 0xBD}, {0x0E, 0xBE}, {0x0F, 0xD0}, {0x10, 0xD7}, {0x11, 0xDD}, {0x12, 0xDE}, {0x13, 0xF0}, {0x14, 0xFD},
    {0x15, 0xFE}, {0xA0, 0x86}, {0xA5, 0x95}, {0xAA, 0x99}, {0xAD, 0x0E}, {0xB0, 0x0F}, {0xB2, 0x10}, {0xB3, 0x11},
    {0xB6, 0x12}, {0xB7, 0x13}, {0xB8, 0x14}, {0xB9, 0x15}, {0xBA, 0x16}, {0xBD, 0x17}, {0xC3, 0x18}, {0xC4, 0x83},
    {0xC5, 0x19}, {0xC6, 0x1B}, {0xC9, 0x85}, {0xCE, 0x8C}, {0xCF, 0x9C}, {0xD0, 0x96}, {0xD1, 0x97}, {0xD2, 0x93},
    {0xD3, 0x94}, {0xD4, 0x91}, {0xD5, 0x92}, {0xD7, 0x1C}, {0xD9, 0x9F}, {0xDA, 0x1D}, {0xDC, 0x8B}, {0xDD, 0x9B},
    {0xDE, 0x1E}, {0xDF, 0x1F}, {0xE0, 0x87}, {0xE2, 0x82}, {0xE3, 0x84}, {0xE4, 0x89}, {0xF0, 0x80}, {0xF5, 0x81},
    {0xF6, 0x88}, {0xF7, 0x98}, {0xF9, 0x8D}, {0xFA, 0x8E}, {0xFB, 0x8F}, {0xFD, 0x90}, {0xFE, 0x9D}, {0xFF, 0x9E},
};

// The code point of a Mac Roman byte, with 0xDB read as the currency sign
// (the character ISO 8859-1 has there) rather than the euro.
static codepoint_t TsFiltersMacRomanCodepoint(byte_t p_byte)
{
    return p_byte == 0xDB ? 0xA4 : TsUnicodeMapFromNativeSingleton_MacRoman(char_t(p_byte));
}

struct TsFiltersCharsetTables
{
    byte_t iso_to_mac[256];
    byte_t mac_to_iso[256];

    TsFiltersCharsetTables()
    {
        // A character in both sets maps to its code in the other one; ISO
        // 8859-1 bytes are their own code points.
        for (int i = 0; i < 256; i++)
            iso_to_mac[i] = mac_to_iso[i] = byte_t(i);
        for (int t_mac = 0; t_mac < 256; t_mac++)
        {
            codepoint_t t_codepoint = TsFiltersMacRomanCodepoint(byte_t(t_mac));
            if (t_codepoint < 256)
            {
                iso_to_mac[t_codepoint] = byte_t(t_mac);
                mac_to_iso[t_mac] = byte_t(t_codepoint);
            }
        }
        for (const auto &t_pair : kTsFiltersIsoOnlyToMac)
            iso_to_mac[t_pair[0]] = t_pair[1];
        for (const auto &t_pair : kTsFiltersMacOnlyToIso)
            mac_to_iso[t_pair[0]] = t_pair[1];
    }
};

static const TsFiltersCharsetTables &TsFiltersGetCharsetTables()
{
    static const TsFiltersCharsetTables s_tables;
    return s_tables;
}

const byte_t *TsFiltersGetIsoToMacTable()
{
    return TsFiltersGetCharsetTables().iso_to_mac;
}

const byte_t *TsFiltersGetMacToIsoTable()
{
    return TsFiltersGetCharsetTables().mac_to_iso;
}

static bool TsFiltersTranslate(TsDataRef p_source, const byte_t *p_table, TsDataRef &r_result)
{
    uindex_t t_length = TsDataGetLength(p_source);
    const byte_t *t_bytes = TsDataGetBytePtr(p_source);
    TsFiltersBuffer t_buffer;
    byte_t *t_out = t_buffer.Extend(t_length);
    if (t_out == nullptr && t_length != 0)
        return false;
    for (uindex_t i = 0; i < t_length; i++)
        t_out[i] = p_table[t_bytes[i]];
    return t_buffer.TakeAsData(r_result);
}

bool TsFiltersIsoToMac(TsDataRef p_source, TsDataRef &r_result)
{
    return TsFiltersTranslate(p_source, TsFiltersGetIsoToMacTable(), r_result);
}

bool TsFiltersMacToIso(TsDataRef p_source, TsDataRef &r_result)
{
    return TsFiltersTranslate(p_source, TsFiltersGetMacToIsoTable(), r_result);
}

void TsFiltersEvalIsoToMac(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result)
{
    if (!TsFiltersIsoToMac(p_source, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalMacToIso(TsExecContext &ctxt, TsDataRef p_source, TsDataRef &r_result)
{
    if (!TsFiltersMacToIso(p_source, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] URL encoding

// The bytes of [p_string]: UTF-8 or native characters.
static bool TsFiltersCopyTextBytes(TsStringRef p_string, bool p_use_utf8, byte_t *&r_bytes, uindex_t &r_count)
{
    if (p_use_utf8)
        return TsStringConvertToBytes(p_string, kTsStringEncodingUTF8, false, r_bytes, r_count);
    char_t *t_chars = nullptr;
    if (!TsStringConvertToNative(p_string, t_chars, r_count))
        return false;
    r_bytes = reinterpret_cast<byte_t *>(t_chars);
    return true;
}

// Letters, digits and "*-._" stand for themselves.
static bool TsFiltersUrlIsPlain(byte_t p_byte)
{
    return (p_byte >= 'A' && p_byte <= 'Z') || (p_byte >= 'a' && p_byte <= 'z') || (p_byte >= '0' && p_byte <= '9') ||
           p_byte == '*' || p_byte == '-' || p_byte == '.' || p_byte == '_';
}

bool TsFiltersUrlEncode(TsStringRef p_string, bool p_use_utf8, TsStringRef &r_result)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    byte_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsFiltersCopyTextBytes(p_string, p_use_utf8, t_bytes, t_count))
        return false;
    TsFiltersBuffer t_buffer;
    bool t_success = t_buffer.Reserve(t_count);
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        byte_t t_byte = t_bytes[i];
        if (TsFiltersUrlIsPlain(t_byte))
            t_success = t_buffer.AppendByte(t_byte);
        else if (t_byte == ' ')
            t_success = t_buffer.AppendByte('+');
        else if (t_byte == '\n')
            // A line feed goes as the carriage return and line feed pair
            // that forms expect.
            t_success = t_buffer.Append("%0D%0A", 6);
        else
        {
            const byte_t t_escape[3] = {'%', byte_t(kHexDigits[t_byte >> 4]), byte_t(kHexDigits[t_byte & 15])};
            t_success = t_buffer.Append(t_escape, 3);
        }
    }
    TsMemoryDeallocate(t_bytes);
    return t_success && t_buffer.TakeAsNativeString(r_result);
}

// The value of a hexadecimal digit after upper-casing, -1 for any other byte.
static int TsFiltersUrlHexValue(byte_t p_byte)
{
    byte_t t_upper = byte_t(Tsuppercasingtable[p_byte]);
    if (t_upper >= '0' && t_upper <= '9')
        return t_upper - '0';
    if (t_upper >= 'A' && t_upper <= 'F')
        return t_upper - 'A' + 10;
    return -1;
}

bool TsFiltersUrlDecode(TsStringRef p_string, bool p_use_utf8, TsStringRef &r_result)
{
    byte_t *t_bytes = nullptr;
    uindex_t t_count = 0;
    if (!TsFiltersCopyTextBytes(p_string, p_use_utf8, t_bytes, t_count))
        return false;
    // Decoding never lengthens the text.
    TsFiltersBuffer t_buffer;
    bool t_success = t_buffer.Reserve(t_count);
    for (uindex_t i = 0; t_success && i < t_count; i++)
    {
        byte_t t_byte = t_bytes[i];
        if (t_byte == '+')
            t_success = t_buffer.AppendByte(' ');
        else if (t_byte == '%')
        {
            // Two digits follow; a byte that is no digit (or is missing at
            // the end of the text) adds nothing to the value.
            int t_value = 0;
            for (int t_digit = 0; t_digit < 2; t_digit++)
            {
                if (i + 1 >= t_count)
                    break;
                int t_nibble = TsFiltersUrlHexValue(t_bytes[++i]);
                if (t_nibble >= 0)
                    t_value |= t_digit == 0 ? t_nibble << 4 : t_nibble;
            }
            // An encoded carriage return is the first half of a line break.
            if (t_value != '\r')
                t_success = t_buffer.AppendByte(byte_t(t_value));
        }
        else if (t_byte == '\r')
        {
            t_success = t_buffer.AppendByte('\n');
            if (i + 1 < t_count && t_bytes[i + 1] == '\n')
                i++;
        }
        else
            t_success = t_buffer.AppendByte(t_byte);
    }
    TsMemoryDeallocate(t_bytes);
    if (!t_success)
        return false;
    if (!p_use_utf8)
        return t_buffer.TakeAsNativeString(r_result);
    return TsStringCreateWithBytes(t_buffer.Bytes(), t_buffer.Length(), kTsStringEncodingUTF8, false, r_result);
}

void TsFiltersEvalUrlEncode(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    if (!TsFiltersUrlEncode(p_string, false, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalUrlDecode(TsExecContext &ctxt, TsStringRef p_string, TsStringRef &r_result)
{
    if (!TsFiltersUrlDecode(p_string, false, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] UTF-16 text and digests

void TsFiltersEvalUniEncodeFromNative(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_result)
{
    if (!TsStringEncode(p_string, kTsStringEncodingUTF16, false, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalUniDecodeToNative(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_result)
{
    if (!TsStringDecode(p_data, kTsStringEncodingUTF16, false, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalUniEncodeFromEncoding(TsExecContext &ctxt, TsDataRef p_data, TsNameRef p_language, TsDataRef &r_result)
{
    uint8_t t_charset = TsU_languagetocharset(TsNameGetString(p_language));
    if (!TsU_multibytetounicode(p_data, t_charset, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalUniDecodeToEncoding(TsExecContext &ctxt, TsDataRef p_data, TsNameRef p_language, TsDataRef &r_result)
{
    uint8_t t_charset = TsU_languagetocharset(TsNameGetString(p_language));
    if (!TsU_unicodetomultibyte(p_data, t_charset, r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalMD5Digest(TsExecContext &ctxt, TsDataRef p_data, TsDataRef &r_result)
{
    md5_state_t t_state;
    md5_init(&t_state);
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    uindex_t t_left = TsDataGetLength(p_data);
    // The digest takes its counts as int: feed long data in pieces.
    while (t_left > 0)
    {
        uindex_t t_piece = t_left < (1u << 30) ? t_left : (1u << 30);
        md5_append(&t_state, t_bytes, int(t_piece));
        t_bytes += t_piece;
        t_left -= t_piece;
    }
    byte_t t_digest[16];
    md5_finish(&t_state, t_digest);
    if (!TsDataCreateWithBytes(t_digest, sizeof(t_digest), r_result))
        ctxt.SetExecStat(ES_ERROR);
}

void TsFiltersEvalSHA1Digest(TsExecContext &ctxt, TsDataRef p_data, TsDataRef &r_result)
{
    sha1_state_t t_state;
    sha1_init(&t_state);
    uindex_t t_length = TsDataGetLength(p_data);
    if (t_length > 0)
        sha1_append(&t_state, TsDataGetBytePtr(p_data), t_length);
    byte_t t_digest[20];
    sha1_finish(&t_state, t_digest);
    if (!TsDataCreateWithBytes(t_digest, sizeof(t_digest), r_result))
        ctxt.SetExecStat(ES_ERROR);
}
