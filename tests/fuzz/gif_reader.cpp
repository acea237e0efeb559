// Fuzz target: the GIF loader over any bytes (every image composed by the
// disposal rules); a first frame of at most 256 colours and whole
// transparency is written as GIF again and read back. Seeds: the GIF files
// of tests/data/images.

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatGIF, [](const TsImageBitmap *p_bitmap) {
        TsImageIndexedBitmap *t_indexed = nullptr;
        if (!TsImageConvertBitmapToIndexed(p_bitmap, false, t_indexed))
            return;
        image_fuzz::WriteAndReread(kTsImageFormatGIF, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodeGIF(t_indexed, p_out, r_count);
        });
        TsImageFreeIndexedBitmap(t_indexed);
    });
    return 0;
}
