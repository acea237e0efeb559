// Run-length coding of image data as the stack file stores it: byte and
// pixel packets, 1-bit planes, and the three layouts of a stored bitmap
// (true colour, index bytes, colour planes), each with an optional mask.

#ifndef TS_IMAGES_RLE_H
#define TS_IMAGES_RLE_H

#include "images/image_bitmap.h"

// The stored-data record that moves between the image record, the
// representations and the compressors. It owns every block it points to.
struct TsImageCompressedBitmap
{
    uint32_t compression;   // kTsImageCompression*
    uint8_t *data;          // encoded data as one block (absent for colour planes)
    uint32_t size;
    uint32_t width;         // size of the image the data holds (0 when not given)
    uint32_t height;
    TsColor *colors;        // colour table of run-length index bytes or planes
    uint32_t color_count;   // 0 for true colour
    uint8_t *mask;          // coded transparency plane, run-length data only
    uint32_t mask_size;
    uint8_t **planes;       // color_count coded planes (1 to 8 colours)
    uint32_t *plane_sizes;
};

enum : uint32_t
{
    kTsImageCompressionRLE = 0,
    kTsImageCompressionGIF = 0x20000,
    kTsImageCompressionJPEG = 0x40000,
    kTsImageCompressionPNG = 0x60000,
    kTsImageCompressionMetafile = 0x400000,
};

// A zeroed record of compression [p_compression] into [r_compressed].
[[nodiscard]] bool TsImageCreateCompressedBitmap(uint32_t p_compression, TsImageCompressedBitmap *&r_compressed);
// A deep copy of [p_source]; a failed copy leaves nothing allocated.
[[nodiscard]] bool TsImageCopyCompressedBitmap(const TsImageCompressedBitmap *p_source, TsImageCompressedBitmap *&r_copy);
// Frees every block of [p_compressed] and the record; accepts an absent one.
void TsImageFreeCompressedBitmap(TsImageCompressedBitmap *p_compressed);

// Codes [p_bitmap] as a palette bitmap when its exact conversion succeeds,
// else as true colour with a mask when it has transparency. False on memory
// failure, with nothing left allocated.
[[nodiscard]] bool TsImageCompressRLE(const TsImageBitmap *p_bitmap, TsImageCompressedBitmap *&r_compressed);
// Codes [p_indexed] as index bytes (9 to 256 colours) or colour planes.
[[nodiscard]] bool TsImageCompressRLE(const TsImageIndexedBitmap *p_indexed, TsImageCompressedBitmap *&r_compressed);
// Decodes any run-length layout of [p_compressed] into a new straight bitmap
// with its flags set. False on malformed data or memory failure.
[[nodiscard]] bool TsImageDecompressRLE(const TsImageCompressedBitmap *p_compressed, TsImageBitmap *&r_bitmap);

// Bytes a row of a 1-bit plane of [p_width] pixels takes: the row's bytes
// rounded up to a multiple of 4.
uint32_t TsImagePlaneStride(uint32_t p_width);
// Sets every pixel of [p_bitmap] whose bit is set in [p_plane] to [p_pixel];
// the flags are untouched.
void TsImageBitmapApplyPlane(TsImageBitmap *p_bitmap, const uint8_t *p_plane, uint32_t p_plane_stride, uint32_t p_pixel);

// Byte packets of [p_length] bytes: a new block [r_coded] of [r_coded_length].
[[nodiscard]] bool rle_run_encode(const uint8_t *p_bytes, uint32_t p_length, uint8_t *&r_coded, uint32_t &r_coded_length);
// Expands byte packets into [r_bytes] of [p_room] bytes. False when a packet
// does not fit the room or runs past the coded data; bytes not reached stay.
[[nodiscard]] bool rle_run_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint8_t *r_bytes, uint32_t p_room);
// Pixel packets of [p_length] / 4 pixels (a remainder is ignored).
[[nodiscard]] bool rle_true_encode(const uint32_t *p_pixels, uint32_t p_length, uint8_t *&r_coded, uint32_t &r_coded_length);
// Expands pixel packets into [r_pixels] of [p_room] bytes; false as for bytes.
[[nodiscard]] bool rle_true_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint32_t *r_pixels, uint32_t p_room);
// Codes a plane of [p_rows] rows of [p_row_bytes], padding each row to a
// multiple of 4 bytes first.
[[nodiscard]] bool rle_plane_encode(const uint8_t *p_plane, uint32_t p_row_bytes, uint32_t p_rows, uint8_t *&r_coded,
                                    uint32_t &r_coded_length);
// Decodes a plane coded with padded rows, keeping [p_row_bytes] of each row
// in [r_plane]; false when [p_room] is below [p_row_bytes] x [p_rows].
[[nodiscard]] bool rle_plane_decode(const uint8_t *p_coded, uint32_t p_coded_length, uint32_t p_row_bytes, uint32_t p_rows,
                                    uint8_t *r_plane, uint32_t p_room);
// [p_count] zero-filled planes, one after the other, of height x stride
// bytes; plane k has the bits of the pixels whose index is [p_first] + k.
[[nodiscard]] bool rle_split_planes(const TsImageIndexedBitmap *p_indexed, uint32_t p_first, uint32_t p_count,
                                    uint8_t *&r_planes, uint32_t &r_plane_stride);

#endif
