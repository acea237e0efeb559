// The loaders of BMP files and of bare device-independent bitmaps over the
// BMP header and pixel decoders.

#ifndef TS_IMAGES_BMP_LOADER_H
#define TS_IMAGES_BMP_LOADER_H

#include "images/bmp.h"
#include "images/image_loader.h"

// The loader of BMP files (format 5): hot spot from the file header's
// reserved fields.
class TsBitmapImageLoader : public TsImageLoader
{
public:
    explicit TsBitmapImageLoader(TsSystemFileHandle *p_stream, bool p_file_form = true)
        : TsImageLoader(p_stream), m_file_form(p_file_form)
    {
    }
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatBMP; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name,
                    uint32_t &r_frame_count) override;
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    bool m_file_form;
    TsBitmapHeaderState m_state = {};
};

// The loader of a device-independent bitmap that starts with its
// information header; it too reports format 5.
class TsBitmapStructImageLoader : public TsBitmapImageLoader
{
public:
    explicit TsBitmapStructImageLoader(TsSystemFileHandle *p_stream) : TsBitmapImageLoader(p_stream, false) {}
};

[[nodiscard]] bool TsImageLoaderCreateForBMPStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

// A device-independent bitmap (no file header) from [p_stream]: the first
// frame's bitmap, owned by the caller.
[[nodiscard]] bool TsImageDecodeBMPStruct(TsSystemFileHandle *p_stream, TsImageBitmap *&r_bitmap);

#endif
