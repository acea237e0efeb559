// The image loader base: lazy header and frame loads, and the
// identification of an image stream's format from its first bytes.

#include "images/image_loader.h"

#include <cstring>

// Loads an image in two lazy steps, header and then frames, and picks the loader for a stream by
// its first bytes. Each getter triggers the step it needs, and asking for frames loads the header
// first. Frames belong to the loader until they are taken; what remains is freed with it.
// Identification has to leave the stream where the chosen loader should start, so every probe
// restores the position, except that a recognised picture's preamble is skipped.
TsImageLoader::TsImageLoader(TsSystemFileHandle *p_stream)
    : m_stream(p_stream), m_name(TsValueRetain(kTsEmptyString))
{
}

TsImageLoader::~TsImageLoader()
{
    TsImageFreeFrames(m_frames, m_frame_count);
    TsValueRelease(m_name);
}

// The header is read once. A failure is remembered as well, so later calls return false without
// touching the stream again.
bool TsImageLoader::EnsureHeader()
{
    if (m_header_loaded)
        return true;
    if (!m_valid)
        return false;
    TsStringRef t_name = nullptr;
    m_valid = m_header_loaded = LoadHeader(m_width, m_height, m_xhot, m_yhot, t_name, m_frame_count);
    if (m_valid && t_name != nullptr)
    {
        // The loader keeps its own reference to the name and gives up the one it received, in
        // place of the empty name set at construction.
        TsValueRelease(m_name);
        m_name = TsValueRetain(t_name);
    }
    if (t_name != nullptr)
        TsValueRelease(t_name);
    return m_valid;
}

bool TsImageLoader::EnsureFrames()
{
    if (m_frames_loaded)
        return true;
    if (!EnsureHeader())
        return false;
    // The header's count is a promise the frames replace.
    TsBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    m_valid = m_frames_loaded = LoadFrames(t_frames, t_count);
    if (m_frames_loaded)
    {
        m_frames = t_frames;
        m_frame_count = t_count;
    }
    return m_frames_loaded;
}

// Before the frames are loaded this is the header's count, afterwards the number actually read,
// and 0 once they have been taken.
bool TsImageLoader::GetFrameCount(uint32_t &r_count)
{
    if (!EnsureHeader())
        return false;
    r_count = m_frame_count;
    return true;
}

bool TsImageLoader::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!EnsureHeader())
        return false;
    r_width = m_width;
    r_height = m_height;
    return true;
}

bool TsImageLoader::GetHotSpot(uint32_t &r_x, uint32_t &r_y)
{
    if (!EnsureHeader())
        return false;
    r_x = m_xhot;
    r_y = m_yhot;
    return true;
}

bool TsImageLoader::GetName(TsStringRef &r_name)
{
    if (!EnsureHeader())
        return false;
    // The caller gets a reference of its own and must release it.
    r_name = TsValueRetain(m_name);
    return true;
}

// The frames are only lent: they stay with the loader and must not be freed by the caller.
bool TsImageLoader::GetFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!EnsureFrames())
        return false;
    r_frames = m_frames;
    r_count = m_frames == nullptr ? 0 : m_frame_count;
    return true;
}

bool TsImageLoader::TakeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count)
{
    if (!GetFrames(r_frames, r_count))
        return false;
    // Forgetting the frames passes ownership to the caller and keeps the destructor from freeing
    // them too. They still count as loaded, so a later request gets null and 0 rather than a
    // second read.
    m_frames = nullptr;
    m_frame_count = 0;
    return true;
}

bool TsImageLoader::TakeFirstBitmap(TsImageBitmap *&r_bitmap)
{
    TsBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    if (!TakeFrames(t_frames, t_count) || t_count == 0)
    {
        TsImageFreeFrames(t_frames, t_count);
        return false;
    }
    r_bitmap = t_frames[0].image;
    // The image is detached first, so freeing the frames leaves the returned bitmap alive.
    t_frames[0].image = nullptr;
    TsImageFreeFrames(t_frames, t_count);
    return true;
}

// An unrecognised format still returns true, as unknown; false means that fewer than 8 bytes could
// be read or the seek back failed.
bool TsImageLoader::IdentifyFormat(TsSystemFileHandle *p_stream, TsImageLoaderFormat &r_format)
{
    uint8_t t_head[8];
    if (TsS_readfixed(t_head, 8, p_stream) != IO_NORMAL)
        return false;
    if (TsS_seek_cur(p_stream, -8) != IO_NORMAL)
        return false;
    TsImageLoaderFormat t_format;
    uint32_t t_width, t_height;
    // From here signatures are tried in order. The metafile test reads the stream itself, which is
    // why the 8 bytes above were given back first.
    if (memcmp(t_head, "GIF87a", 6) == 0 || memcmp(t_head, "GIF89a", 6) == 0)
        t_format = kTsImageFormatGIF;
    else if (memcmp(t_head, "\x89PNG", 4) == 0)
        t_format = kTsImageFormatPNG;
    else if (t_head[0] == 0xFF && t_head[1] == 0xD8)
        t_format = kTsImageFormatJPEG;
    else if (TsImageGetMetafileGeometry(p_stream, t_width, t_height))
        t_format = kTsImageFormatMetafile;
    else if (memcmp(t_head, "BM", 2) == 0)
        t_format = kTsImageFormatBMP;
    else if (memcmp(t_head, "#define", 7) == 0)
        t_format = kTsImageFormatXBM;
    else if (memcmp(t_head, "/* XPM", 6) == 0)
        t_format = kTsImageFormatXPM;
    else if (t_head[0] == 'P' && t_head[1] >= '1' && t_head[1] <= '6')
        t_format = kTsImageFormatNetPBM;
    else
        t_format = kTsImageFormatUnknown;
    r_format = t_format;
    return true;
}

bool TsImageLoader::LoaderForStreamWithFormat(TsSystemFileHandle *p_stream, TsImageLoaderFormat p_format, TsImageLoader *&r_loader)
{
    // An unknown format is tried as XWD, which has no test in the identification. A format without
    // a creator is refused.
    uint32_t t_format = p_format == kTsImageFormatUnknown ? uint32_t(kTsImageFormatXWD) : uint32_t(p_format);
    if (t_format >= 10 || kTsImageLoaderCreators[t_format] == nullptr)
        return false;
    return kTsImageLoaderCreators[t_format](p_stream, r_loader);
}

bool TsImageLoader::LoaderForStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader)
{
    TsImageLoaderFormat t_format;
    if (!IdentifyFormat(p_stream, t_format))
        return false;
    return LoaderForStreamWithFormat(p_stream, t_format, r_loader);
}

// [SECTION] Metafile geometry

static inline uint32_t read_le16(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

static inline uint32_t read_le32(const uint8_t *p)
{
    // The bytes D7 CD C6 9A read as 0x9AC6CDD7, the placeable metafile key.
    return read_le16(p) | read_le16(p + 2) << 16;
}

static inline int32_t read_be16s(const uint8_t *p)
{
    // Going through 16 bits restores the sign: FF F6 gives -10.
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

// Serves both as a format test and as a measurement. The outputs are written only on success, and
// a stream that is no metafile goes back to where it started.
bool TsImageGetMetafileGeometry(TsSystemFileHandle *p_stream, uint32_t &r_width, uint32_t &r_height)
{
    int64_t t_start = TsS_tell(p_stream);
    uint8_t t_head[80];
    if (TsS_readfixed(t_head, 44, p_stream) != IO_NORMAL)
    {
        (void)TsS_seek_set(p_stream, t_start); // best effort: the test fails either way
        return false;
    }
    bool t_found = false;
    int64_t t_end = t_start;
    uint32_t t_width = 0, t_height = 0;
    if (read_le32(t_head) == 0x9AC6CDD7)
    {
        // Placeable metafile: bounding box and units per inch, little-endian;
        // no units per inch gives no size rather than a division by zero.
        int32_t t_left = int16_t(read_le16(t_head + 6)), t_top = int16_t(read_le16(t_head + 8));
        int32_t t_right = int16_t(read_le16(t_head + 10)), t_bottom = int16_t(read_le16(t_head + 12));
        int64_t t_units = read_le16(t_head + 14);
        if (t_units != 0)
        {
            // Converts to 72 units per inch and rounds up: a width of 1001 at 1440 units per inch
            // gives 73511 / 1440, so 51.
            t_width = uint32_t((int64_t(t_right - t_left) * 72 + t_units - 1) / t_units);
            t_height = uint32_t((int64_t(t_bottom - t_top) * 72 + t_units - 1) / t_units);
            t_found = true;
        }
    }
    else if (memcmp(t_head + 40, " EMF", 4) == 0)
    {
        // Enhanced metafile: the reference device size at 72 and 76.
        if (TsS_seek_set(p_stream, t_start) == IO_NORMAL && TsS_readfixed(t_head, 80, p_stream) == IO_NORMAL)
        {
            t_width = read_le32(t_head + 72);
            t_height = read_le32(t_head + 76);
            t_found = true;
        }
    }
    else
    {
        // A PICT picture, after its 512-byte preamble when it begins with 8 zero bytes.
        static const uint8_t kZero[8] = {};
        bool t_ok = true;
        // The header is read again after the preamble, so the checks below use the same offsets
        // either way.
        if (memcmp(t_head, kZero, 8) == 0)
        {
            t_end = t_start + 512;
            t_ok = TsS_seek_set(p_stream, t_end) == IO_NORMAL && TsS_readfixed(t_head, 44, p_stream) == IO_NORMAL;
        }
        // The picture's version marker follows a 2-byte size and four 2-byte edges, hence offset
        // 10. The edges are stored as top, left, bottom, right.
        if (t_ok && memcmp(t_head + 10, "\x00\x11\x02\xff", 4) == 0)
        {
            int32_t t_top = read_be16s(t_head + 2), t_left = read_be16s(t_head + 4);
            int32_t t_bottom = read_be16s(t_head + 6), t_right = read_be16s(t_head + 8);
            t_width = uint32_t(t_right - t_left);
            t_height = uint32_t(t_bottom - t_top);
            t_found = true;
        }
        else
            t_end = t_start;
    }
    // For a picture with a preamble this is the position after it, so what is read next begins
    // with the picture itself.
    if (TsS_seek_set(p_stream, t_end) != IO_NORMAL)
        return false;
    if (!t_found)
        return false;
    r_width = t_width;
    r_height = t_height;
    return true;
}
