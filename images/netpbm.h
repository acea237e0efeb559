// NetPBM images: the reader of the six formats (P1 to P6, ASCII and binary
// bitmaps, grey maps and colour maps) and the writers of binary PPM, of a
// transparency mask as binary PBM and of raw pixels with no header.

#ifndef TS_IMAGES_NETPBM_H
#define TS_IMAGES_NETPBM_H

#include "images/image_bitmap.h"
#include "system/system.h"

// The buffered reader of the header tokens and the ASCII samples.
class TsNetPBMTokenReader
{
public:
    explicit TsNetPBMTokenReader(TsSystemFileHandle *p_stream);
    ~TsNetPBMTokenReader();
    TsNetPBMTokenReader(const TsNetPBMTokenReader &) = delete;
    TsNetPBMTokenReader &operator=(const TsNetPBMTokenReader &) = delete;

    // Makes [p_count] bytes available from the read position; false at the
    // end of the stream, on a short read, or beyond the buffer's size.
    [[nodiscard]] bool Ensure(uint32_t p_count);
    // The next whitespace-separated token, comments ("#" to the end of the
    // line) removed from the input; [r_text] points into the buffer until
    // the next read. False for an empty token.
    [[nodiscard]] bool GetToken(const char *&r_text, uint32_t &r_length);
    // Takes up to [p_count] buffered bytes into [r_bytes]; the count taken.
    uint32_t Take(uint8_t *r_bytes, uint32_t p_count);
    // Drops one buffered byte, reading it first when none is buffered.
    [[nodiscard]] bool Skip();

private:
    // Whether the byte at [p_offset] from the read position can be had.
    bool Have(uint32_t p_offset);

    TsSystemFileHandle *m_stream;
    uint8_t *m_buffer = nullptr; // allocated on first use
    uint32_t m_size = 256;
    uint32_t m_position = 0;     // read position
    uint32_t m_end = 0;          // end of the buffered data
};

// Header fields of a NetPBM image.
struct TsNetPBMHeader
{
    uint32_t format;  // the digit of the magic, 1 to 6
    uint32_t width;
    uint32_t height;
    uint32_t maximum; // the largest sample value (1 for the bitmap formats)
};

// Reads the magic, the size and (grey and colour maps) the maximum from
// [x_reader]; false on a bad magic or token, a zero size, or a maximum
// outside 1 to 65535.
[[nodiscard]] bool TsNetPBMLoadHeader(TsNetPBMTokenReader &x_reader, TsNetPBMHeader &r_header);
// Decodes the samples after the header into a new opaque bitmap.
[[nodiscard]] bool TsNetPBMLoadPixels(TsNetPBMTokenReader &x_reader, TsSystemFileHandle *p_stream,
                                      const TsNetPBMHeader &p_header, TsImageBitmap *&r_bitmap);
// Export codes of the raw writers.
enum : uint32_t
{
    kTsImageExportRaw = 17,
    kTsImageExportRawARGB = 18,
    kTsImageExportRawABGR = 19,
    kTsImageExportRawRGBA = 20,
    kTsImageExportRawBGRA = 21,
    kTsImageExportRawIndexed = 26,
};

// Binary PPM (P6) of the colour of [p_bitmap]; alpha is dropped.
[[nodiscard]] bool TsImageEncodePPM(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count);
// Binary PBM (P4) of the transparency of [p_bitmap]: opaque pixels black.
[[nodiscard]] bool TsImageEncodePBM(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count);
// Raw 32-bit pixels in the byte order of [p_format] (18 to 21).
[[nodiscard]] bool TsImageEncodeRawTrueColor(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t p_format,
                                             uint32_t &r_byte_count);
// Raw packed palette indices of 1, 2, 4 or 8 bits, no header and no palette.
[[nodiscard]] bool TsImageEncodeRawIndexed(const TsImageIndexedBitmap *p_indexed, TsSystemFileHandle *p_stream,
                                           uint32_t &r_byte_count);
// The same after the exact indexed conversion of [p_bitmap] (which fails
// for more than 256 colours or partial alpha).
[[nodiscard]] bool TsImageEncodeRawIndexed(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream,
                                           uint32_t &r_byte_count);

#endif
