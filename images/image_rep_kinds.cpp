// The encoded, referenced, resident, vector and compressed representations
// and their factories: data decoded lazily through the image loaders, a file
// tried on every use and a URL fetched at most once, and the stored forms a
// stack keeps.

#include "images/image_rep_kinds.h"

#include "rendering/context.h"
#include "system/system.h"

#include <new>

// Supplies image representations over encoded bytes, files, URLs, metafiles and run-length
// bitmaps, and the factories that make them. A factory builds the rep, links it into the cache
// list and returns it with one reference; nothing is decoded at that point. When geometry or
// frames are first needed, the loadable base calls CalculateGeometry or LoadImageFrames. The
// encoded kinds answer both by opening a stream with GetDataStream and running an image loader
// over it, so a new encoded kind mainly has to say where its bytes come from.
TsImageFetchUrlHook Tsimagefetchurlhook = nullptr;

bool TsImageLoaderFormatToCompression(TsImageLoaderFormat p_format, uint32_t &r_compression)
{
    switch (p_format)
    {
    case kTsImageFormatGIF: r_compression = kTsImageCompressionGIF; return true;
    case kTsImageFormatPNG: r_compression = kTsImageCompressionPNG; return true;
    case kTsImageFormatJPEG: r_compression = kTsImageCompressionJPEG; return true;
    case kTsImageFormatMetafile: r_compression = kTsImageCompressionMetafile; return true;
    // Formats without a compression code, such as BMP or XPM, give false and leave r_compression
    // as it was, so callers keep their earlier value.
    default: return false;
    }
}

// [SECTION] Encoded reps

bool TsEncodedImageRep::LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied)
{
    TsSystemFileHandle *t_stream = nullptr;
    if (!GetDataStream(t_stream))
        return false;
    TsImageLoader *t_loader = nullptr;
    TsBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    TsImageLoaderFormat t_format = kTsImageFormatUnknown;
    bool t_success = TsImageLoader::LoaderForStream(t_stream, t_loader);
    if (t_success)
    {
        t_format = t_loader->GetFormat();
        t_success = t_loader->TakeFrames(t_frames, t_count);
    }
    // The loader goes before the stream is closed because it only borrows the stream. The frames
    // survive, since TakeFrames handed the array over.
    delete t_loader;
    TsS_close(t_stream);
    // Only the first frame's image is tested here, because the geometry is read from it;
    // ConvertToTsGFrames checks the images of all frames.
    if (!t_success || t_count == 0 || t_frames == nullptr || t_frames[0].image == nullptr)
    {
        TsImageFreeFrames(t_frames, t_count);
        return false;
    }
    // A lone frame is drawn at its own pixel size, whatever scale the loader gave it.
    if (t_count == 1)
    {
        t_frames[0].x_scale = 1.0f;
        t_frames[0].y_scale = 1.0f;
    }
    m_width = t_frames[0].image->width;
    m_height = t_frames[0].image->height;
    // Kept apart from the base's m_frame_count, which stays 0 until frames are stored, so that the
    // count can also be known from the header alone.
    m_encoded_frame_count = t_count;
    uint32_t t_compression;
    if (TsImageLoaderFormatToCompression(t_format, t_compression))
        m_compression = t_compression;
    // Size, frame count and compression are now recorded, so a later GetGeometry needs no second
    // pass over the stream.
    m_have_geometry = true;
    r_frames = t_frames;
    r_count = t_count;
    r_premultiplied = false;
    return true;
}

bool TsEncodedImageRep::CalculateGeometry(uint32_t &r_width, uint32_t &r_height)
{
    TsSystemFileHandle *t_stream = nullptr;
    if (!GetDataStream(t_stream))
        return false;
    TsImageLoader *t_loader = nullptr;
    bool t_success = TsImageLoader::LoaderForStream(t_stream, t_loader);
    if (t_success)
    {
        uint32_t t_compression;
        if (TsImageLoaderFormatToCompression(t_loader->GetFormat(), t_compression))
            m_compression = t_compression;
        // This needs only the header, so no frame is decoded. If the frame count cannot be had,
        // the geometry still counts as a success and the stored count is left alone.
        t_success = t_loader->GetGeometry(r_width, r_height);
        uint32_t t_count;
        if (t_success && t_loader->GetFrameCount(t_count))
            m_encoded_frame_count = t_count;
    }
    delete t_loader;
    TsS_close(t_stream);
    return t_success;
}

uint32_t TsEncodedImageRep::GetDataCompression()
{
    // Both ways of getting the geometry also record the compression, so the stream need not be
    // opened again.
    if (m_have_geometry)
        return m_compression;
    TsSystemFileHandle *t_stream = nullptr;
    if (!GetDataStream(t_stream))
        return 0;
    TsImageLoaderFormat t_format;
    uint32_t t_compression = 0;
    // t_format is set only when identification succeeds, and the short-circuit keeps it from being
    // read otherwise. The answer is not stored, so each call identifies the stream anew until the
    // geometry is known.
    if (!TsImageLoader::IdentifyFormat(t_stream, t_format) || !TsImageLoaderFormatToCompression(t_format, t_compression))
        t_compression = 0;
    TsS_close(t_stream);
    return t_compression;
}

uint32_t TsEncodedImageRep::GetFrameCount()
{
    uint32_t t_width, t_height;
    // The count comes from the header, read on demand through GetGeometry; a source that cannot be
    // read gives 0.
    if (!m_have_geometry && !GetGeometry(t_width, t_height))
        return 0;
    return m_encoded_frame_count;
}

// [SECTION] Referenced reps

TsReferencedImageRep::TsReferencedImageRep(TsStringRef p_file_name, TsStringRef p_search_key)
    : m_file_name(TsValueRetain(p_file_name)), m_search_key(TsValueRetain(p_search_key))
{
}

TsReferencedImageRep::~TsReferencedImageRep()
{
    TsValueRelease(m_file_name);
    TsValueRelease(m_search_key);
    TsMemoryDeallocate(m_data);
}

bool TsReferencedImageRep::GetDataStream(TsSystemFileHandle *&r_stream)
{
    if (TsSecureModeCanAccessDisk())
    {
        // The file is tried first on every call, so one that appears later is used in preference
        // to bytes fetched earlier.
        TsSystemFileHandle *t_file = TsS_open(m_file_name, kTsOpenModeRead, false, false, 0);
        if (t_file != nullptr)
        {
            r_stream = t_file;
            return true;
        }
    }
    if (!m_fetch_tried)
    {
        // Set before the hook runs, so a failed or empty fetch is not repeated for the life of
        // this rep. Later calls then depend on the file alone.
        m_fetch_tried = true;
        TsDataRef t_data = nullptr;
        if (Tsimagefetchurlhook != nullptr && Tsimagefetchurlhook(m_file_name, t_data))
        {
            uint32_t t_size = TsDataGetLength(t_data);
            void *t_copy = nullptr;
            // The bytes are copied because t_data is released just below, while the rep needs them
            // for every later decode. An empty result leaves m_data null and the call fails.
            if (t_size != 0 && TsMemoryAllocateCopy(TsDataGetBytePtr(t_data), t_size, t_copy))
            {
                m_data = static_cast<uint8_t *>(t_copy);
                m_data_size = t_size;
            }
            TsValueRelease(t_data);
        }
    }
    if (m_data == nullptr)
        return false;
    r_stream = TsS_fakeopen(m_data, m_data_size);
    return r_stream != nullptr;
}

// [SECTION] Resident reps

TsResidentImageRep::~TsResidentImageRep()
{
    TsMemoryDeallocate(m_data);
}

bool TsResidentImageRep::Init(const void *p_data, uint32_t p_size)
{
    void *t_copy = nullptr;
    // The rep keeps its own copy, so it can decode long after the caller's buffer is gone. An
    // empty block still asks for one byte, while m_size keeps the true 0.
    if (!TsMemoryAllocateCopy(p_data, p_size != 0 ? p_size : 1, t_copy))
        return false;
    m_data = static_cast<uint8_t *>(t_copy);
    m_size = p_size;
    return true;
}

bool TsResidentImageRep::GetDataStream(TsSystemFileHandle *&r_stream)
{
    r_stream = TsS_fakeopen(m_data, m_size);
    return r_stream != nullptr;
}

// [SECTION] Vector reps

TsVectorImageRep::~TsVectorImageRep()
{
    TsMemoryDeallocate(m_data);
}

bool TsVectorImageRep::Init(const void *p_data, uint32_t p_size)
{
    void *t_copy = nullptr;
    if (!TsMemoryAllocateCopy(p_data, p_size != 0 ? p_size : 1, t_copy))
        return false;
    m_data = static_cast<uint8_t *>(t_copy);
    m_size = p_size;
    return true;
}

bool TsVectorImageRep::CalculateGeometry(uint32_t &r_width, uint32_t &r_height)
{
    TsSystemFileHandle *t_stream = TsS_fakeopen(m_data, m_size);
    if (t_stream == nullptr)
        return false;
    // The format table has no loader for metafiles, so the size is read straight from the metafile
    // header.
    bool t_success = TsImageGetMetafileGeometry(t_stream, r_width, r_height);
    TsS_close(t_stream);
    return t_success;
}

bool TsVectorImageRep::Render(TsContext *p_context, bool p_embed, const TsRectangle &p_dst, const TsRectangle &p_clip)
{
    // The stored bytes go to the context undecoded, and true is returned whatever drawpict does
    // with them.
    p_context->drawpict(m_data, m_size, p_embed, p_dst, p_clip);
    return true;
}

// [SECTION] Compressed reps

TsCompressedImageRep::~TsCompressedImageRep()
{
    TsImageFreeCompressedBitmap(m_compressed);
}

bool TsCompressedImageRep::Init(const TsImageCompressedBitmap *p_compressed)
{
    return TsImageCopyCompressedBitmap(p_compressed, m_compressed);
}

bool TsCompressedImageRep::CalculateGeometry(uint32_t &r_width, uint32_t &r_height)
{
    // The size is stored with the compressed bitmap, so this cannot fail once Init has succeeded.
    r_width = m_compressed->width;
    r_height = m_compressed->height;
    return true;
}

bool TsCompressedImageRep::LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied)
{
    TsBitmapFrame *t_frames;
    if (!TsMemoryNewArray(1, t_frames))
        return false;
    t_frames[0] = TsBitmapFrame{nullptr, 0, 1.0f, 1.0f};
    if (!TsImageDecompressRLE(m_compressed, t_frames[0].image))
    {
        // Decompression failed and left no frame to hand over, so only the array is deleted.
        TsMemoryDeleteArray(t_frames);
        return false;
    }
    r_frames = t_frames;
    r_count = 1;
    r_premultiplied = false;
    return true;
}

// [SECTION] Factories

// Puts a new rep at the head of the list and gives the caller's reference.
static bool TsImageRepHandOut(TsCachedImageRep *p_rep, TsImageRep *&r_rep)
{
    // The list takes no reference, so the count goes from 0 to 1 for the caller alone. When the
    // last holder releases the rep, its destructor takes it off the list.
    TsCachedImageRep::AddRep(p_rep);
    r_rep = p_rep->Retain();
    return true;
}

bool TsImageRepGetReferenced(TsStringRef p_file_name, TsImageRep *&r_rep)
{
    TsCachedImageRep *t_found = nullptr;
    // The file name is also the search key, so a second request for the same name shares one rep
    // with its decoded frames and any fetched bytes. FindWithKey takes no reference, hence the
    // Retain.
    if (TsCachedImageRep::FindWithKey(p_file_name, t_found))
    {
        r_rep = t_found->Retain();
        return true;
    }
    TsReferencedImageRep *t_rep = new (std::nothrow) TsReferencedImageRep(p_file_name, p_file_name);
    if (t_rep == nullptr)
        return false;
    return TsImageRepHandOut(t_rep, r_rep);
}

bool TsImageRepGetResident(const void *p_data, uint32_t p_size, TsImageRep *&r_rep)
{
    TsResidentImageRep *t_rep = new (std::nothrow) TsResidentImageRep();
    if (t_rep == nullptr)
        return false;
    if (!t_rep->Init(p_data, p_size))
    {
        // The rep is deleted directly because its count is still 0: Release deletes only when the
        // count was 1. It is not on the list yet, so unlinking it does nothing.
        delete t_rep;
        return false;
    }
    return TsImageRepHandOut(t_rep, r_rep);
}

bool TsImageRepGetVector(const void *p_data, uint32_t p_size, TsImageRep *&r_rep)
{
    TsVectorImageRep *t_rep = new (std::nothrow) TsVectorImageRep();
    if (t_rep == nullptr)
        return false;
    if (!t_rep->Init(p_data, p_size))
    {
        delete t_rep;
        return false;
    }
    return TsImageRepHandOut(t_rep, r_rep);
}

bool TsImageRepGetCompressed(const TsImageCompressedBitmap *p_compressed, TsImageRep *&r_rep)
{
    // There is no key lookup here, so each call makes a separate rep with its own copy of the
    // data, even for the same bitmap.
    TsCompressedImageRep *t_rep = new (std::nothrow) TsCompressedImageRep();
    if (t_rep == nullptr)
        return false;
    if (!t_rep->Init(p_compressed))
    {
        delete t_rep;
        return false;
    }
    return TsImageRepHandOut(t_rep, r_rep);
}
