// The representations whose pixels come from data not yet decoded: the
// encoded base read through an image loader, the referenced file or URL,
// the resident file bytes stored in a stack, the metafile drawn rather than
// decoded, and the run-length stored form; and the factories that make them.

#ifndef TS_IMAGES_IMAGE_REP_KINDS_H
#define TS_IMAGES_IMAGE_REP_KINDS_H

#include "images/hooks.h"
#include "images/image_rep.h"
#include "images/rle.h"

class TsContext;
struct TsRectangle;

// 1 GIF → 0x20000, 2 PNG → 0x60000, 3 JPEG → 0x40000, 4 metafile → 0x400000;
// false for every other format.
[[nodiscard]] bool TsImageLoaderFormatToCompression(TsImageLoaderFormat p_format, uint32_t &r_compression);

// [SECTION] Representations

class TsEncodedImageRep : public TsLoadableImageRep
{
public:
    uint32_t GetDataCompression() override;
    uint32_t GetFrameCount() override;

    // A stream over the data; the caller closes it (TsS_close).
    [[nodiscard]] virtual bool GetDataStream(TsSystemFileHandle *&r_stream) = 0;

protected:
    bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) override;
    bool LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

    uint32_t m_compression = 0;
    uint32_t m_encoded_frame_count = 0; // from the header or the last load
};

class TsReferencedImageRep : public TsEncodedImageRep
{
public:
    // Retains [p_file_name] and [p_search_key].
    TsReferencedImageRep(TsStringRef p_file_name, TsStringRef p_search_key);
    ~TsReferencedImageRep() override;

    uint32_t GetType() override { return kTsImageRepTypeReferenced; }
    TsStringRef GetSearchKey() override { return m_search_key; }
    // The file when it opens (and disk access is allowed), else the bytes
    // fetched from the name as a URL, fetched at most once.
    bool GetDataStream(TsSystemFileHandle *&r_stream) override;

private:
    TsStringRef m_file_name;
    TsStringRef m_search_key;
    uint8_t *m_data = nullptr; // owned, the fetched bytes
    uint32_t m_data_size = 0;
    bool m_fetch_tried = false;
};

class TsResidentImageRep : public TsEncodedImageRep
{
public:
    ~TsResidentImageRep() override;
    // Copies [p_size] bytes of [p_data]; false on memory failure.
    [[nodiscard]] bool Init(const void *p_data, uint32_t p_size);

    uint32_t GetType() override { return kTsImageRepTypeResident; }
    bool GetDataStream(TsSystemFileHandle *&r_stream) override;
    const uint8_t *GetData() const { return m_data; }
    uint32_t GetDataSize() const { return m_size; }

private:
    uint8_t *m_data = nullptr; // owned
    uint32_t m_size = 0;
};

class TsVectorImageRep : public TsLoadableImageRep
{
public:
    ~TsVectorImageRep() override;
    [[nodiscard]] bool Init(const void *p_data, uint32_t p_size);

    uint32_t GetType() override { return kTsImageRepTypeVector; }
    uint32_t GetDataCompression() override { return kTsImageCompressionMetafile; }
    uint32_t GetFrameCount() override { return 1; }
    const uint8_t *GetData() const { return m_data; }
    uint32_t GetDataSize() const { return m_size; }

    // Hands the metafile to [p_context]'s drawpict; always true.
    bool Render(TsContext *p_context, bool p_embed, const TsRectangle &p_dst, const TsRectangle &p_clip);

protected:
    bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) override;
    // A metafile gives no frames.
    bool LoadImageFrames(TsBitmapFrame *&, uint32_t &, bool &) override { return false; }

private:
    uint8_t *m_data = nullptr; // owned
    uint32_t m_size = 0;
};

class TsCompressedImageRep : public TsLoadableImageRep
{
public:
    ~TsCompressedImageRep() override;
    // Takes a deep copy of [p_compressed].
    [[nodiscard]] bool Init(const TsImageCompressedBitmap *p_compressed);

    uint32_t GetType() override { return kTsImageRepTypeCompressed; }
    uint32_t GetDataCompression() override { return kTsImageCompressionRLE; }
    uint32_t GetFrameCount() override { return 1; }
    const TsImageCompressedBitmap *GetCompressed() const { return m_compressed; }

protected:
    bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) override;
    bool LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override;

private:
    TsImageCompressedBitmap *m_compressed = nullptr; // owned
};

// [SECTION] Factories
//
// Each hands out a new reference that the caller releases.

// The rep found by [p_file_name] as its search key, retained, else a new
// referenced rep over it.
[[nodiscard]] bool TsImageRepGetReferenced(TsStringRef p_file_name, TsImageRep *&r_rep);
[[nodiscard]] bool TsImageRepGetResident(const void *p_data, uint32_t p_size, TsImageRep *&r_rep);
[[nodiscard]] bool TsImageRepGetVector(const void *p_data, uint32_t p_size, TsImageRep *&r_rep);
[[nodiscard]] bool TsImageRepGetCompressed(const TsImageCompressedBitmap *p_compressed, TsImageRep *&r_rep);

#endif
