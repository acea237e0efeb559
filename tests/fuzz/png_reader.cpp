// Fuzz target: the PNG loader over any bytes; a decoded image is written as
// PNG again and read back. Seeds: the PNG files of tests/data/images.

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatPNG, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatPNG, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodePNG(p_bitmap, nullptr, p_out, r_count);
        });
    });
    return 0;
}
