// Fuzz target: the JPEG loader over any bytes (markers, CMYK, EXIF
// orientation); a decoded image is written as JPEG again and read back, and
// the in-memory size check runs over the same bytes. Seeds: the JPEG files
// of tests/data/images.

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    uint16_t t_width, t_height;
    (void)TsImageValidateJpeg(p_data, uint32_t(p_size < (16u << 20) ? p_size : 0), t_width, t_height);
    image_fuzz::Run(p_data, p_size, kTsImageFormatJPEG, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatJPEG, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodeJPEG(p_bitmap, nullptr, p_out, r_count);
        });
    });
    return 0;
}
