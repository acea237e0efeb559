// The BMP loaders: a file with its 14-byte header (format 5, the hot spot
// from its reserved fields) and a bare device-independent bitmap.

#include "images/bmp_loader.h"
#include "images/xbm_lines.h"

#include <new>

// Adapts the BMP header and pixel decoders to the image loader interface. The header step fills
// m_state and the frame step decodes from it, so the header has to be loaded first, from the same
// stream. A BMP gives one frame and no name. Files get a heap-made loader that the caller
// receives; a bare bitmap is decoded through a short-lived loader on the stack.
bool TsBitmapImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot,
                                     TsStringRef &r_name, uint32_t &r_frame_count)
{
    uint32_t t_x_hot, t_y_hot;
    if (!TsBitmapLoadHeader(m_stream, m_file_form, m_state, t_x_hot, t_y_hot))
        return false;
    r_width = m_state.header.width;
    r_height = m_state.header.height;
    r_xhot = t_x_hot;
    r_yhot = t_y_hot;
    r_name = nullptr;
    r_frame_count = 1;
    return true;
}

bool TsBitmapImageLoader::LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    TsImageBitmap *t_bitmap;
    if (!TsBitmapLoadPixels(m_stream, m_state, t_bitmap))
        return false;
    // Until this call succeeds the bitmap still belongs to this method, so a failure has to free
    // it.
    if (!xbm_give_frame(t_bitmap, r_frames, r_count))
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    return true;
}

bool TsImageLoaderCreateForBMPStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    TsBitmapImageLoader *t_loader = new (std::nothrow) TsBitmapImageLoader(p_stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TsImageDecodeBMPStruct(TsSystemFileHandle *p_stream, TsImageBitmap *&r_bitmap)
{
    TsBitmapStructImageLoader t_loader(p_stream);
    return t_loader.TakeFirstBitmap(r_bitmap);
}
