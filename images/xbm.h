// XBM images: the source text of a 1-bit bitmap, "#define" lines for its
// size and hot spot followed by a byte array, read into one frame.

#ifndef TS_IMAGES_XBM_H
#define TS_IMAGES_XBM_H

#include "images/image_loader.h"

// The kind of a "#define" line, by the suffix of its name.
enum c_bitmap_define : uint32_t
{
    kTsBitmapDefineNone = 0,
    kTsBitmapDefineWidth = 1,          // "_width"
    kTsBitmapDefineHeight = 2,         // "_height"
    kTsBitmapDefineXHot = 3,           // "_x_hot"
    kTsBitmapDefineYHot = 4,           // "_y_hot"
    kTsBitmapDefineFormat = 5,         // "_format"
    kTsBitmapDefineColorCount = 6,     // "_ncolors"
    kTsBitmapDefineCharsPerPixel = 7,  // "_chars_per_pixel"
};

// Splits "#define NAME VALUE" ([p_line], NUL-terminated): [r_name_start] and
// [r_name_length] give the name without its kind's suffix, [r_value] the
// signed decimal value. False when the line is not such a define.
[[nodiscard]] bool c_bitmap_split_define(const char *p_line, uint32_t &r_name_start, uint32_t &r_name_length,
                                         c_bitmap_define &r_kind, int32_t &r_value);

class TsXBMImageLoader : public TsImageLoader
{
public:
    explicit TsXBMImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatXBM; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name,
                    uint32_t &r_frame_count) override;
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    char m_line[128];
};

[[nodiscard]] bool TsImageLoaderCreateForXBMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

#endif
