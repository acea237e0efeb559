// Fuzz target: the XPM loader over any bytes; a decoded image is written as
// PPM and read back by the NetPBM loader. Seeds: the XPM texts and files of
// the image tests.

#include "image_fuzz.h"

#include "images/netpbm.h"
#include "images/xpm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatXPM, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatNetPBM, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodePPM(p_bitmap, p_out, r_count);
        });
    });
    return 0;
}
