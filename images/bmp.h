// BMP files and device-independent bitmaps: the header record, the pixel
// decoders (colour tables, 16, 24 and 32-bit pixels, run-length 4 and 8,
// bit fields), the writer of uncompressed files and the row unpacker that
// the run-length coder shares.

#ifndef TS_IMAGES_BMP_H
#define TS_IMAGES_BMP_H

#include "images/image_bitmap.h"
#include "system/system.h"

// The information header, in file order; all zero before reading.
struct _tsbitmapheader
{
    uint32_t size;
    uint32_t width;
    uint32_t height;         // as stored; negative (top-down) is made positive on load
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression;    // kTsBitmapCompression*
    uint32_t image_size;
    uint32_t x_pels_per_meter;
    uint32_t y_pels_per_meter;
    uint32_t colors_used;
    uint32_t colors_important;
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    uint32_t alpha_mask;
};

enum : uint32_t
{
    kTsBitmapCompressionNone = 0,
    kTsBitmapCompressionRLE8 = 1,
    kTsBitmapCompressionRLE4 = 2,
    kTsBitmapCompressionBitFields = 3,
};

// What a header load leaves for the frame load.
struct TsBitmapHeaderState
{
    _tsbitmapheader header;
    bool top_down;     // rows run from the top
    bool core_header;  // the 12-byte header: 3-byte colour-table entries
};

// Reads the header of a file (14-byte file header first, when [p_file_form])
// or of a bare information header into [r_state]; [r_x_hot], [r_y_hot] get
// the file header's reserved fields (0 without one). False on a short read,
// an unknown header size, planes other than 1 or a compression above 3.
[[nodiscard]] bool TsBitmapLoadHeader(TsSystemFileHandle *p_stream, bool p_file_form, TsBitmapHeaderState &r_state,
                                      uint32_t &r_x_hot, uint32_t &r_y_hot);
// Decodes the colour table and pixels that follow the header into a new
// bitmap [r_bitmap]; false on bad or missing data, with nothing allocated.
[[nodiscard]] bool TsBitmapLoadPixels(TsSystemFileHandle *p_stream, TsBitmapHeaderState &x_state, TsImageBitmap *&r_bitmap);

// Writes [p_bitmap] as an uncompressed BMP file: 1, 4 or 8 bits with a
// colour table when the exact indexed conversion succeeds, else 24 bits.
// [r_byte_count] is the file size written.
[[nodiscard]] bool TsImageEncodeBMP(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, uint32_t &r_byte_count);

// Unpacks [p_count] pixels of [p_bits] (1, 2 or 4) bits from [p_src] into
// one byte each in [r_dst], the first pixel of a byte in its highest bits
// when [p_first_high], else in its lowest. Works from the last pixel back,
// so [r_dst] and [p_src] may be the same buffer.
void TsBitmapUnpackRow(uint8_t *r_dst, const uint8_t *p_src, uint32_t p_count, uint32_t p_bits, bool p_first_high);

#endif
