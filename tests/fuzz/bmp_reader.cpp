// Fuzz target: the BMP loader over any bytes, and the same bytes as a bare
// device-independent bitmap; a decoded image is written as BMP again and
// read back. Seeds: BMP files PIL writes of each mode, and the files the
// BMP tests make.

#include "image_fuzz.h"

#include "images/bmp_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    image_fuzz::Run(p_data, p_size, kTsImageFormatBMP, [](const TsImageBitmap *p_bitmap) {
        image_fuzz::WriteAndReread(kTsImageFormatBMP, [&](TsSystemFileHandle *p_out, uint32_t &r_count) {
            return TsImageEncodeBMP(p_bitmap, p_out, r_count);
        });
    });
    // A header claiming more than a million pixels is read for its header only.
    if (p_size > 40 && p_size < (1u << 20))
    {
        TsSystemFileHandle *t_stream = TsS_fakeopen(p_data, uint32_t(p_size));
        TsBitmapHeaderState t_state;
        uint32_t t_x, t_y;
        if (TsBitmapLoadHeader(t_stream, false, t_state, t_x, t_y) &&
            uint64_t(t_state.header.width) * t_state.header.height <= (1u << 20) && TsS_seek_set(t_stream, 0) == IO_NORMAL)
        {
            TsImageBitmap *t_bitmap = nullptr;
            if (TsImageDecodeBMPStruct(t_stream, t_bitmap) && t_bitmap->stride != t_bitmap->width * 4)
                image_fuzz::Fail("a bare bitmap without a whole record");
            TsImageFreeBitmap(t_bitmap);
        }
        TsS_close(t_stream);
    }
    return 0;
}
