// Image loaders: the abstract loader that reads an image stream's header
// and frames lazily, once each, and the identification of a stream's format
// from its first bytes. Every format's
// loader is created through the function named in its row of the format
// table (image_loader_formats.cpp).

#ifndef TS_IMAGES_IMAGE_LOADER_H
#define TS_IMAGES_IMAGE_LOADER_H

#include "images/image_bitmap.h"
#include "system/system.h"

#include <cstdint>

enum TsImageLoaderFormat : uint32_t
{
    kTsImageFormatUnknown = 0,
    kTsImageFormatGIF = 1,
    kTsImageFormatPNG = 2,
    kTsImageFormatJPEG = 3,
    kTsImageFormatMetafile = 4,
    kTsImageFormatBMP = 5,
    kTsImageFormatXBM = 6,
    kTsImageFormatXPM = 7,
    kTsImageFormatNetPBM = 8,
    kTsImageFormatXWD = 9,
};

// The most frames a loader gives, and the most pixel bytes all its frames
// together may hold (a file of many frames each a full canvas is refused
// before it takes more).
constexpr uint32_t kTsImageLoaderMaxFrames = 65536;
constexpr uint64_t kTsImageLoaderMaxFrameBytes = uint64_t(1) << 30;

class TsImageLoader
{
public:
    // The loader borrows [p_stream]: it never closes it, and the creator
    // keeps it open for the loader's life.
    explicit TsImageLoader(TsSystemFileHandle *p_stream);
    // Frees the frames still held and the name; never the stream.
    virtual ~TsImageLoader();

    virtual TsImageLoaderFormat GetFormat() = 0;
    // Ensures the header and gives the frame count it reported.
    [[nodiscard]] virtual bool GetFrameCount(uint32_t &r_count);

    // Each ensures the header first; outputs are untouched on failure.
    [[nodiscard]] bool GetGeometry(uint32_t &r_width, uint32_t &r_height);
    [[nodiscard]] bool GetHotSpot(uint32_t &r_x, uint32_t &r_y);
    // A new reference the caller releases.
    [[nodiscard]] bool GetName(TsStringRef &r_name);
    // The decoded frames, still owned by the loader.
    [[nodiscard]] bool GetFrames(TsBitmapFrame *&r_frames, uint32_t &r_count);
    // As GetFrames, handing the array to the caller; a second call succeeds
    // with no frames.
    [[nodiscard]] bool TakeFrames(TsBitmapFrame *&r_frames, uint32_t &r_count);
    // The first frame's bitmap, handed to the caller; the other frames are
    // freed. False, with nothing handed over, when no frame decodes.
    [[nodiscard]] bool TakeFirstBitmap(TsImageBitmap *&r_bitmap);
    TsSystemFileHandle *GetStream() { return m_stream; }

    // Reads 8 bytes from the stream's position and seeks back; false when
    // they cannot be read or the stream cannot seek back.
    [[nodiscard]] static bool IdentifyFormat(TsSystemFileHandle *p_stream, TsImageLoaderFormat &r_format);
    // The loader of [p_format] (formats 0 and 9 the XWD loader); false for a
    // metafile, a value out of range or a format this build has no loader for.
    [[nodiscard]] static bool LoaderForStreamWithFormat(TsSystemFileHandle *p_stream, TsImageLoaderFormat p_format, TsImageLoader *&r_loader);
    [[nodiscard]] static bool LoaderForStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

protected:
    // Reads only what the geometry needs; [r_name] comes back as a new reference.
    [[nodiscard]] virtual bool LoadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_xhot, uint32_t &r_yhot, TsStringRef &r_name, uint32_t &r_frame_count) = 0;
    // Decodes every frame into a newly allocated array.
    [[nodiscard]] virtual bool LoadFrames(TsBitmapFrame *&r_frames, uint32_t &r_count) = 0;

    [[nodiscard]] bool EnsureHeader();
    [[nodiscard]] bool EnsureFrames();

    TsSystemFileHandle *m_stream;
    bool m_header_loaded = false;
    bool m_frames_loaded = false;
    bool m_valid = true;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_xhot = 0;
    uint32_t m_yhot = 0;
    uint32_t m_frame_count = 0;
    TsBitmapFrame *m_frames = nullptr;
    TsStringRef m_name;
};

// A loader's creation function: allocates and initialises only, reads nothing.
typedef bool (*TsImageLoaderCreateFunction)(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);
// The creation function of each format code 0 to 9, null where this build
// has no loader (metafiles never have one).
extern const TsImageLoaderCreateFunction kTsImageLoaderCreators[10];

[[nodiscard]] bool TsImageLoaderCreateForGIFStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);
[[nodiscard]] bool TsImageLoaderCreateForPNGStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);
[[nodiscard]] bool TsImageLoaderCreateForJPEGStream(TsSystemFileHandle *p_stream, TsImageLoader *&r_loader);

// The size of a metafile from its header (a placeable Windows metafile, an
// enhanced metafile or a PICT picture); the stream is put back where it
// was, or past the 512-byte preamble of a PICT picture that has one.
[[nodiscard]] bool TsImageGetMetafileGeometry(TsSystemFileHandle *p_stream, uint32_t &r_width, uint32_t &r_height);

#endif
