// The image writers of the PNG, JPEG and GIF formats, and the checks that
// read only the size of PNG or JPEG data held in memory. Writers write to
// a stream their caller opens and closes, and report the bytes they wrote;
// they do not undo bytes already written when they fail.

#ifndef TS_IMAGES_IMAGE_CODECS_H
#define TS_IMAGES_IMAGE_CODECS_H

#include "images/image_bitmap.h"
#include "system/system.h"

#include <cstdint>

// What a writer records beside the pixels.
struct TsImageMetadata
{
    uint32_t flags; // kTsImageMetadataHasDensity
    double density; // dots per inch
};
constexpr uint32_t kTsImageMetadataHasDensity = 1 << 0;

// A palette PNG (bit depth 8) with a transparency chunk when the bitmap has
// a transparent entry.
[[nodiscard]] bool TsImageEncodePNG(const TsImageIndexedBitmap *p_indexed, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written);
// A palette PNG when the exact conversion succeeds, else RGBA (with
// transparency) or RGB.
[[nodiscard]] bool TsImageEncodePNG(const TsImageBitmap *p_bitmap, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written);
// The size from the image header of PNG data in memory; false for data that
// is not PNG, ends early or is larger than 65535 pixels a side.
[[nodiscard]] bool TsImageValidatePng(const void *p_data, uint32_t p_length, uint16_t &r_width, uint16_t &r_height);

// A baseline JPEG at the quality Tsjpegquality; alpha is dropped.
[[nodiscard]] bool TsImageEncodeJPEG(const TsImageBitmap *p_bitmap, const TsImageMetadata *p_metadata, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written);
// The output size of JPEG data in memory, as above.
[[nodiscard]] bool TsImageValidateJpeg(const void *p_data, uint32_t p_length, uint16_t &r_width, uint16_t &r_height);

// A single-image GIF of a palette bitmap, its transparent entry written white
// and named in a graphics control extension.
[[nodiscard]] bool TsImageEncodeGIF(const TsImageIndexedBitmap *p_indexed, TsSystemFileHandle *p_stream, uint32_t &r_bytes_written);
// A single-image GIF of a 32-bit bitmap, through TsImageForceBitmapToIndexed
// (quantised to the screen's palette, dithered when [p_dither], when it has
// more than 256 colours or partial alpha).
[[nodiscard]] bool TsImageEncodeGIF(const TsImageBitmap *p_bitmap, TsSystemFileHandle *p_stream, bool p_dither, uint32_t &r_bytes_written);

#endif
