// Image representations: the counted base every kind of rep shares, the
// cached base on the global least-recently-used list that bounds the memory
// held by decoded frames (the imageCacheLimit budget), and the loadable base
// that decodes frames lazily and keeps them as graphics-library images.
// The kinds over files, data and edited bitmaps build on these.

#ifndef TS_IMAGES_IMAGE_REP_H
#define TS_IMAGES_IMAGE_REP_H

#include "images/image_loader.h"
#include "rendering/thread_pool.h"

#include <atomic>
#include <cstdint>

// One decoded frame as a graphics-library image.
struct TsGImageFrame
{
    TsGImageRef image; // one reference held by the frame array
    uint32_t duration; // milliseconds
    float x_scale;     // frame pixels per logical pixel; 0 reads as 1
    float y_scale;
};

// Releases every frame's image, then frees the array; accepts null.
void TsGImageFramesFree(TsGImageFrame *p_frames, uint32_t p_count);
// The bytes one frame is charged to the cache: stride × height + 36; 0 when
// its raster cannot be had.
uint32_t TsGImageFrameGetByteCount(const TsGImageFrame &p_frame);

enum TsImageRepType : uint32_t
{
    kTsImageRepTypeMutable = 1,
    kTsImageRepTypeReferenced = 2, // also the density-mapped rep
    kTsImageRepTypeResident = 3,
    kTsImageRepTypeVector = 4,
    kTsImageRepTypeCompressed = 5,
    kTsImageRepTypeResampled = 6,
};

// The decoding and caching of frames and the lazy geometry of reps are
// guarded by the engine's image-representation mutex (Tsimagerepmutex,
// rendering/thread_pool.h), so that frames may be locked from
// tile-rendering threads.

class TsImageRep
{
public:
    virtual ~TsImageRep() {}

    virtual uint32_t GetType() = 0;
    // 0 (none or run-length), 0x20000 GIF, 0x40000 JPEG, 0x60000 PNG, 0x400000 metafile.
    virtual uint32_t GetDataCompression() = 0;
    virtual uint32_t GetFrameCount() = 0;
    // A frame of straight pixels owned by the rep; [p_density] is the device
    // pixel density wanted (1 for ordinary drawing).
    [[nodiscard]] virtual bool LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame) = 0;
    virtual void UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame) = 0;
    // Fills [r_frame]; the caller holds one reference to its image.
    [[nodiscard]] virtual bool LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame) = 0;
    virtual void UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame) = 0;
    // The logical size.
    [[nodiscard]] virtual bool GetGeometry(uint32_t &r_width, uint32_t &r_height) = 0;

    // Adds one reference and gives the rep.
    TsImageRep *Retain();
    // Takes one reference; the last deletes the rep.
    void Release();

private:
    std::atomic<uint32_t> m_references{0}; // a factory takes the first
};

class TsCachedImageRep : public TsImageRep
{
public:
    // Takes the rep off the list.
    ~TsCachedImageRep() override;

    // The key by which a shared rep is found again; null for this base.
    virtual TsStringRef GetSearchKey();
    // The bytes charged to the cache.
    virtual uint32_t GetFrameByteCount() = 0;
    // Drops the cached frames.
    virtual void ReleaseFrames() = 0;

    // Sets the list, the cache size and the limit to their start values.
    static void init();
    // The rep at the head: the most recently used end.
    static void AddRep(TsCachedImageRep *p_rep);
    static void RemoveRep(TsCachedImageRep *p_rep);
    static void MoveRepToHead(TsCachedImageRep *p_rep);
    // The first rep from the head whose key equals [p_key] exactly; no
    // reference taken, nothing moved.
    [[nodiscard]] static bool FindWithKey(TsStringRef p_key, TsCachedImageRep *&r_rep);
    // Releases frames from the tail while the cache is above its limit.
    static void FlushCacheToLimit();
    // Releases frames from the tail until the tail is used up.
    static void FlushCache();

    static TsCachedImageRep *s_head; // most recently used end
    static TsCachedImageRep *s_tail; // the end frames are released from
    static uint32_t s_cache_size;    // bytes charged for cached image frames
    static uint32_t s_cache_limit;   // the budget (imageCacheLimit), 256 MiB at start

private:
    TsCachedImageRep *m_next = nullptr;
    TsCachedImageRep *m_prev = nullptr;
};

class TsLoadableImageRep : public TsCachedImageRep
{
public:
    // Releases the image frames and their charge.
    ~TsLoadableImageRep() override;

    uint32_t GetFrameCount() override { return m_frame_count; }
    bool LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame) override;
    void UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame) override;
    bool LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame) override;
    void UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame) override;
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override;

    uint32_t GetFrameByteCount() override;
    void ReleaseFrames() override;

    // True when image frames are present, else loads and converts them.
    [[nodiscard]] bool EnsureTsGImageFrames();

protected:
    // Supplied by each kind.
    [[nodiscard]] virtual bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) = 0;
    // Decodes every frame as bitmap frames; [r_premultiplied] says whether
    // their pixels came premultiplied.
    [[nodiscard]] virtual bool LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) = 0;

    // Makes the image frames from [x_frames] (their pixel blocks taken over)
    // and charges them to the cache; on failure the caller still owns what
    // is left of [x_frames].
    [[nodiscard]] bool ConvertToTsGFrames(TsBitmapFrame *&x_frames, uint32_t p_count, bool p_premultiplied);

    bool m_have_geometry = false;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_lock_count = 0;
    TsBitmapFrame *m_bitmap_frames = nullptr;
    TsGImageFrame *m_image_frames = nullptr;
    uint32_t m_frame_count = 0; // 0 until the first load
    bool m_frames_premultiplied = false;
};

#endif
