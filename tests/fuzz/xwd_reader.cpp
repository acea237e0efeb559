// Fuzz target: the XWD loader over any bytes (it also takes data of no
// known format); a decoded image is written as PPM and read back by the
// NetPBM loader. Seeds: the window dumps of the image tests.

#include "image_fuzz.h"

#include "images/netpbm.h"
#include "images/xwd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatXWD, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatNetPBM, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodePPM(p_bitmap, p_out, r_count);
        });
    });
    return 0;
}
