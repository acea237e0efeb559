// The dispatch between the image control and the format readers and writers:
// how edited pixels are compressed for storage (by the paint compression
// setting), and how an imported file becomes stored data kept encoded or a
// decoded bitmap.

#ifndef TS_IMAGES_IMAGE_IMPORT_H
#define TS_IMAGES_IMAGE_IMPORT_H

#include "images/image_bitmap.h"
#include "images/rle.h"
#include "system/system.h"

// Compresses [p_bitmap] for storage: run-length coded when it is opaque and
// the paint compression is 6, else PNG, JPEG (5) or GIF (4, dithered when
// [p_dither]). False, with nothing made, when the encoder fails.
[[nodiscard]] bool TsImageCompress(const TsImageBitmap *p_bitmap, bool p_dither, TsImageCompressedBitmap *&r_compressed);

// Identifies and reads the image file on [p_stream]: GIF, PNG, JPEG and
// metafiles come back as stored data ([r_compressed]), every other format
// as the first frame's bitmap ([r_bitmap]) with the file's hot spot and
// name (a new reference, or null). A NetPBM file may take a NetPBM mask
// from [p_mask_stream]: pixels whose mask pixel is not white become
// transparent; a mask that cannot be read or has another size fails.
[[nodiscard]] bool TsImageImport(TsSystemFileHandle *p_stream, TsSystemFileHandle *p_mask_stream, uint32_t &x_xhot, uint32_t &x_yhot,
                                 TsStringRef &r_name, TsImageCompressedBitmap *&r_compressed, TsImageBitmap *&r_bitmap);

#endif
