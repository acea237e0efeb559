// The loader of NetPBM images over the NetPBM token reader and decoder.

#ifndef TS_IMAGES_NETPBM_LOADER_H
#define TS_IMAGES_NETPBM_LOADER_H

#include "images/image_loader.h"
#include "images/netpbm.h"

// The loader of NetPBM images (format 8).
class TsNetPBMImageLoader : public TsImageLoader
{
public:
    explicit TsNetPBMImageLoader(TsSystemFileHandle *p_stream) : TsImageLoader(p_stream) {}
    ~TsNetPBMImageLoader() override;
    TsImageLoaderFormat GetFormat() override { return kTsImageFormatNetPBM; }

protected:
    bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name,
                    uint32_t &r_frame_count) override;
    bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) override;

private:
    TsNetPBMTokenReader *m_reader = nullptr; // made by the header load
    TsNetPBMHeader m_header = {};
};

[[nodiscard]] bool TsImageLoaderCreateForNetPBMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

// The bitmap of the NetPBM image in [p_stream], owned by the caller.
[[nodiscard]] bool TsImageDecodeNetPBM(TsSystemFileHandle *p_stream, TsImageBitmap *&r_bitmap);

#endif
