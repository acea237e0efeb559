// XWD images: the window dump of the X Window System, a big-endian header
// of 25 fields, the window name, a colour map and the image data, read into
// one frame. Data of no known format is handed to this loader, whose header
// check refuses what is not XWD.

#ifndef TS_IMAGES_XWD_H
#define TS_IMAGES_XWD_H

#include "images/image_loader.h"

// The XWD file header, in file order.
struct TsXWDHeader
{
    uint32_t header_size;
    uint32_t file_version;
    uint32_t pixmap_format;
    uint32_t pixmap_depth;
    uint32_t pixmap_width;
    uint32_t pixmap_height;
    uint32_t xoffset;
    uint32_t byte_order;
    uint32_t bitmap_unit;
    uint32_t bitmap_bit_order;
    uint32_t bitmap_pad;
    uint32_t bits_per_pixel;
    uint32_t bytes_per_line;
    uint32_t visual_class;
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    uint32_t bits_per_rgb;
    uint32_t colormap_entries;
    uint32_t ncolors;
    uint32_t window_width;
    uint32_t window_height;
    uint32_t window_x;
    uint32_t window_y;
    uint32_t window_bdrwidth;
};

class TsXWDImageLoader : public TsImageLoader
{
public:
    explicit TsXWDImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatXWD; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name,
                    uint32_t &r_frame_count) override;
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    TsXWDHeader m_header = {};
};

[[nodiscard]] bool TsImageLoaderCreateForXWDStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

#endif
