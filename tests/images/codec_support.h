// Helpers of the image codec tests: files read whole, loads through the
// loader base over memory streams, and bitmaps written for PIL to read back.

#ifndef TS_TESTS_IMAGES_CODEC_SUPPORT_H
#define TS_TESTS_IMAGES_CODEC_SUPPORT_H

#include "images/image_loader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string ImageFixturePath(const std::string &p_name)
{
    return std::string(TS_TEST_DATA_DIR) + "/images/" + p_name;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string &p_path)
{
    std::ifstream t_file(p_path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(t_file)), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string &p_path, const void *p_bytes, size_t p_length)
{
    std::ofstream t_file(p_path, std::ios::binary);
    t_file.write(static_cast<const char *>(p_bytes), std::streamsize(p_length));
}

// The outcome of one load: what the header and the frames gave.
struct ImageLoad
{
    bool identified = false;
    TsImageLoaderFormat format = kTsImageFormatUnknown;
    bool header = false;
    bool frames = false;
    uint32_t width = 0, height = 0;
    std::vector<TsBitmapFrame> list;
    TsBitmapFrame *array = nullptr;
    ~ImageLoad() { TsImageFreeFrames(array, uint32_t(list.size())); }
};

// Identifies [p_bytes], makes its loader and takes its frames.
inline void LoadImageBytes(const std::vector<uint8_t> &p_bytes, ImageLoad &r_load)
{
    TsSystemFileHandle *t_stream = TsS_fakeopen(p_bytes.data(), uint32_t(p_bytes.size()));
    r_load.identified = TsImageLoader::IdentifyFormat(t_stream, r_load.format);
    TsImageLoader *t_loader = nullptr;
    if (r_load.identified && TsImageLoader::LoaderForStreamWithFormat(t_stream, r_load.format, t_loader))
    {
        r_load.header = t_loader->GetGeometry(r_load.width, r_load.height);
        uint32_t t_count = 0;
        r_load.frames = t_loader->TakeFrames(r_load.array, t_count);
        if (r_load.frames)
            r_load.list.assign(r_load.array, r_load.array + t_count);
        delete t_loader;
    }
    TsS_close(t_stream);
}

// The bitmap's pixels as R, G, B, A bytes.
inline std::vector<uint8_t> BitmapToRGBA(const TsImageBitmap *p_bitmap)
{
    std::vector<uint8_t> t_out;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
        for (uint32_t x = 0; x < p_bitmap->width; x++)
        {
            uint32_t p = TsImageBitmapGetPixel(p_bitmap, x, y);
            t_out.push_back(uint8_t(p >> 16));
            t_out.push_back(uint8_t(p >> 8));
            t_out.push_back(uint8_t(p));
            t_out.push_back(uint8_t(p >> 24));
        }
    return t_out;
}

#endif
