// Fuzz target: the run-length decoder over stored-data records made from
// the input (the first bytes give the size, the colour count and where the
// mask and planes start; the rest is colour table, data, mask and planes).
// A decoded bitmap is coded again and must decode to the same pixels.
// Seeds: records the run-length tests code, any bytes.

#include "image_fuzz.h"

#include "images/rle.h"

#include <vector>

namespace
{

// Takes [p_count] bytes from the input as a new block (absent for 0).
uint8_t *TakeBlock(const uint8_t *&x_data, size_t &x_left, uint32_t p_count, uint32_t &r_size)
{
    if (p_count > x_left)
        p_count = uint32_t(x_left);
    r_size = p_count;
    if (p_count == 0)
        return nullptr;
    void *t_block = nullptr;
    if (!TsMemoryAllocateCopy(x_data, p_count, t_block))
        abort();
    x_data += p_count;
    x_left -= p_count;
    return static_cast<uint8_t *>(t_block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size)
{
    fuzz_support::Start();
    image_fuzz::s_input = p_data;
    image_fuzz::s_input_size = p_size;
    if (p_size < 8 || p_size > (1u << 20))
        return 0;
    TsImageCompressedBitmap *t_record = nullptr;
    if (!TsImageCreateCompressedBitmap(kTsImageCompressionRLE, t_record))
        abort();
    t_record->width = uint32_t(p_data[0]) << 2 | p_data[1] >> 6;
    t_record->height = uint32_t(p_data[1] & 0x3F) << 4 | p_data[2] >> 4;
    uint32_t t_colors = p_data[3] | (p_data[2] & 1) << 8; // up to 511: past the table's limit too
    uint32_t t_data_size = uint32_t(p_data[4]) << 8 | p_data[5];
    uint32_t t_mask_size = uint32_t(p_data[6]) << 8 | p_data[7];
    const uint8_t *t_at = p_data + 8;
    size_t t_left = p_size - 8;
    t_record->color_count = t_colors;
    if (t_colors != 0)
    {
        if (!TsMemoryNewArray(t_colors, t_record->colors))
            abort();
        for (uint32_t i = 0; i < t_colors && t_left >= 3; i++, t_at += 3, t_left -= 3)
            t_record->colors[i] = TsColor{0, uint16_t(t_at[0] * 257), uint16_t(t_at[1] * 257), uint16_t(t_at[2] * 257), 0};
    }
    if (t_colors >= 1 && t_colors <= 8)
    {
        if (!TsMemoryNewArray(t_colors, t_record->planes) || !TsMemoryNewArray(t_colors, t_record->plane_sizes))
            abort();
        for (uint32_t i = 0; i < t_colors; i++)
            t_record->planes[i] = TakeBlock(t_at, t_left, t_data_size, t_record->plane_sizes[i]);
    }
    else
        t_record->data = TakeBlock(t_at, t_left, t_data_size, t_record->size);
    if (p_data[2] & 2)
        t_record->mask = TakeBlock(t_at, t_left, t_mask_size, t_record->mask_size);

    TsImageBitmap *t_bitmap = nullptr;
    if (TsImageDecompressRLE(t_record, t_bitmap))
    {
        if (t_bitmap->width != t_record->width || t_bitmap->height != t_record->height)
            image_fuzz::Fail("decoded at another size");
        // Every decoded pixel is 0 or opaque, so coding it again keeps it.
        TsImageCompressedBitmap *t_again = nullptr;
        TsImageBitmap *t_back = nullptr;
        if (!TsImageCompressRLE(t_bitmap, t_again) || !TsImageDecompressRLE(t_again, t_back))
            image_fuzz::Fail("a decoded bitmap does not code again");
        size_t t_words = size_t(t_bitmap->width) * t_bitmap->height;
        for (size_t i = 0; i < t_words; i++)
        {
            uint32_t p = t_bitmap->pixels[i];
            if (p != 0 && (p >> 24) != 0xFF)
                image_fuzz::Fail("a decoded pixel of partial alpha");
            if (t_back->pixels[i] != p)
                image_fuzz::Fail("coding again changed a pixel");
        }
        TsImageFreeBitmap(t_back);
        TsImageFreeCompressedBitmap(t_again);
    }
    TsImageFreeBitmap(t_bitmap);
    TsImageFreeCompressedBitmap(t_record);
    return 0;
}
