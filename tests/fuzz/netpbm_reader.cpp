// Fuzz target: the NetPBM loader over any bytes; a decoded image is written
// as PPM and as PBM and both are read back. Seeds: P1 to P6 files, ASCII and
// binary, 8 and 16-bit samples.

#include "image_fuzz.h"

#include "images/netpbm_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatNetPBM, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatNetPBM, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodePPM(p_bitmap, p_out, r_count);
        });
        image_fuzz::WriteAndReread(kTsImageFormatNetPBM, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodePBM(p_bitmap, p_out, r_count);
        });
    });
    return 0;
}
