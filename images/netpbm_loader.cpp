// The NetPBM loader (format 8): the header through the token reader it
// owns, then the one frame.

#include "images/netpbm_loader.h"
#include "images/xbm_lines.h"

#include <new>

// Turns a NetPBM stream into one bitmap frame in two steps: LoadHeader makes the token reader and
// fills m_header, then LoadFrames decodes the samples with both. The reader is kept between the
// steps because it may already have buffered bytes past the header. TsImageDecodeNetPBM runs the
// same loader as a local object and takes its first bitmap.
TsNetPBMImageLoader::~TsNetPBMImageLoader()
{
    delete m_reader;
}

bool TsNetPBMImageLoader::LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot,
                                     TsStringRef &r_name, uint32_t &r_frame_count)
{
    // A repeated header load starts again with an empty buffer.
    delete m_reader;
    m_reader = new (std::nothrow) TsNetPBMTokenReader(m_stream);
    if (m_reader == nullptr || !TsNetPBMLoadHeader(*m_reader, m_header))
        return false;
    r_width = m_header.width;
    r_height = m_header.height;
    r_xhot = 0;
    r_yhot = 0;
    r_name = nullptr;
    r_frame_count = 1;
    return true;
}

bool TsNetPBMImageLoader::LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    TsImageBitmap *t_bitmap;
    if (m_reader == nullptr || !TsNetPBMLoadPixels(*m_reader, m_stream, m_header, t_bitmap))
        return false;
    // The bitmap passes to the frame on success; otherwise it is still this method's to free.
    if (!xbm_give_frame(t_bitmap, r_frames, r_count))
    {
        TsImageFreeBitmap(t_bitmap);
        return false;
    }
    return true;
}

bool TsImageLoaderCreateForNetPBMStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    TsNetPBMImageLoader *t_loader = new (std::nothrow) TsNetPBMImageLoader(p_stream);
    if (t_loader == nullptr)
        return false;
    r_loader = t_loader;
    return true;
}

bool TsImageDecodeNetPBM(TsSystemFileHandle *p_stream, TsImageBitmap *&r_bitmap)
{
    TsNetPBMImageLoader t_loader(p_stream);
    return t_loader.TakeFirstBitmap(r_bitmap);
}
