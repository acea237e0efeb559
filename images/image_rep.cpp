// Image representations: reference counting, the least-recently-used list
// of cached reps with its byte budget, and the loadable rep's lazy decoding
// into cached graphics-library frames and bitmap frames for editing.

#include "images/image_rep.h"

#include <cstring>

namespace
{
// Holds the engine's image-representation mutex for a scope.
class TsImageRepLock
{
public:
    // The mutex is held until the object goes out of scope, so the early returns in GetGeometry
    // and LockImageFrame all give it back.
    TsImageRepLock() { TsThreadMutexLock(Tsimagerepmutex); }
    ~TsImageRepLock() { TsThreadMutexUnlock(Tsimagerepmutex); }
    TsImageRepLock(const TsImageRepLock &) = delete;
    TsImageRepLock &operator=(const TsImageRepLock &) = delete;
};
} // namespace

// The bytes each cached frame is charged beyond its pixels.
static constexpr uint32_t kTsImageFrameOverhead = 36;
static constexpr uint32_t kTsImageCacheStartLimit = 0x10000000;

// The list is threaded through the reps' own m_next and m_prev and holds no reference to them.
// s_tail marks where releasing starts, not necessarily the last linked rep: reps whose turn has
// passed stay linked behind it.
TsCachedImageRep *TsCachedImageRep::s_head = nullptr;
TsCachedImageRep *TsCachedImageRep::s_tail = nullptr;
uint32_t TsCachedImageRep::s_cache_size = 0;
uint32_t TsCachedImageRep::s_cache_limit = kTsImageCacheStartLimit;

void TsGImageFramesFree(TsGImageFrame *p_frames, uint32_t p_count)
{
    if (p_frames == nullptr)
        return;
    for (uint32_t i = 0; i < p_count; i++)
        if (p_frames[i].image != nullptr)
            TsGImageRelease(p_frames[i].image);
    TsMemoryDeleteArray(p_frames);
}

uint32_t TsGImageFrameGetByteCount(const TsGImageFrame &p_frame)
{
    TsGRaster t_raster;
    if (p_frame.image == nullptr || !TsGImageGetRaster(p_frame.image, t_raster))
        return 0;
    // The product is taken in 64 bits and capped, so a huge raster cannot wrap to a small charge.
    // A stride of 400 and a height of 100 give 40000 + 36 = 40036.
    uint64_t t_bytes = uint64_t(t_raster.stride) * t_raster.height + kTsImageFrameOverhead;
    return t_bytes > UINT32_MAX ? UINT32_MAX : uint32_t(t_bytes);
}

// [SECTION] Reference counting

TsImageRep *TsImageRep::Retain()
{
    m_references.fetch_add(1);
    return this;
}

void TsImageRep::Release()
{
    // fetch_sub gives the count before the subtraction, so 1 means this was the last reference. A
    // new rep starts at 0 and must be retained once before it is ever released.
    if (m_references.fetch_sub(1) == 1)
        delete this;
}

// [SECTION] The list of cached reps

TsCachedImageRep::~TsCachedImageRep()
{
    // The list has no reference of its own, so a rep must unlink itself here or its neighbours
    // would point at freed memory.
    RemoveRep(this);
}

TsStringRef TsCachedImageRep::GetSearchKey()
{
    return nullptr;
}

void TsCachedImageRep::init()
{
    // Only the pointers and counters are reset. No rep is unlinked and no frame is freed, so this
    // belongs before the first AddRep.
    s_head = nullptr;
    s_tail = nullptr;
    s_cache_size = 0;
    s_cache_limit = kTsImageCacheStartLimit;
}

void TsCachedImageRep::AddRep(TsCachedImageRep *p_rep)
{
    p_rep->m_next = s_head;
    p_rep->m_prev = nullptr;
    if (s_head != nullptr)
        s_head->m_prev = p_rep;
    s_head = p_rep;
    // s_tail can be null while reps are still linked, after a flush has walked past the head. The
    // new rep then becomes the tail, with the already released reps behind it.
    if (s_tail == nullptr)
        s_tail = p_rep;
}

// A rep that was never added has null links and is neither head nor tail, so removing it changes
// nothing. The factories rely on this when they delete a rep whose Init failed.
void TsCachedImageRep::RemoveRep(TsCachedImageRep *p_rep)
{
    if (s_head == p_rep)
        s_head = p_rep->m_next;
    // A rep lying behind the tail leaves s_tail alone; only removing the tail itself moves the
    // release point forward.
    if (s_tail == p_rep)
        s_tail = p_rep->m_prev;
    if (p_rep->m_next != nullptr)
        p_rep->m_next->m_prev = p_rep->m_prev;
    if (p_rep->m_prev != nullptr)
        p_rep->m_prev->m_next = p_rep->m_next;
    p_rep->m_next = nullptr;
    p_rep->m_prev = nullptr;
}

void TsCachedImageRep::MoveRepToHead(TsCachedImageRep *p_rep)
{
    if (s_head == p_rep)
        return;
    // Taking the rep out and adding it again also brings one from behind the tail back in front of
    // it, where a later flush can reach its newly loaded frames.
    RemoveRep(p_rep);
    AddRep(p_rep);
}

bool TsCachedImageRep::FindWithKey(TsStringRef p_key, TsCachedImageRep *&r_rep)
{
    // The search follows m_next from the head to the very end, past s_tail, so reps whose frames
    // were released are found too. Reps with a null key are skipped.
    for (TsCachedImageRep *t_rep = s_head; t_rep != nullptr; t_rep = t_rep->m_next)
    {
        TsStringRef t_key = t_rep->GetSearchKey();
        if (t_key != nullptr && TsStringIsEqualTo(t_key, p_key, kTsUnicodeCompareOptionExact))
        {
            r_rep = t_rep;
            return true;
        }
    }
    return false;
}

// The walk leaves released reps linked behind the tail, so that they are
// still found by key and are not visited again until moved to the head.
void TsCachedImageRep::FlushCacheToLimit()
{
    // With a limit of 256 MiB, 300 MiB charged and 60 MiB held by the tail, one step brings the
    // size to 240 MiB and the walk stops. A locked rep keeps its frames but is still stepped over,
    // so the loop ends even if the size stays above the limit.
    while (s_cache_size > s_cache_limit && s_tail != nullptr)
    {
        s_tail->ReleaseFrames();
        s_tail = s_tail->m_prev;
    }
}

void TsCachedImageRep::FlushCache()
{
    while (s_tail != nullptr)
    {
        s_tail->ReleaseFrames();
        s_tail = s_tail->m_prev;
    }
}

// [SECTION] Loadable reps

TsLoadableImageRep::~TsLoadableImageRep()
{
    // Nothing can hold a lock on a rep being deleted, so its frames always go.
    m_lock_count = 0;
    // In a destructor the call reaches this class's own ReleaseFrames, which takes the charge off
    // s_cache_size before the images go.
    ReleaseFrames();
    TsImageFreeFrames(m_bitmap_frames, m_frame_count);
}

bool TsLoadableImageRep::GetGeometry(uint32_t &r_width, uint32_t &r_height)
{
    if (!m_have_geometry)
    {
        TsImageRepLock t_lock;
        // Tested again under the mutex, because another thread may have calculated the geometry
        // while this one waited. A failure is not remembered, so the next call tries again.
        if (!m_have_geometry)
            m_have_geometry = CalculateGeometry(m_width, m_height);
        if (!m_have_geometry)
            return false;
    }
    r_width = m_width;
    r_height = m_height;
    return true;
}

uint32_t TsLoadableImageRep::GetFrameByteCount()
{
    if (m_image_frames == nullptr)
        return 0;
    TsGRaster t_raster;
    if (!TsGImageGetRaster(m_image_frames[0].image, t_raster))
        return 0;
    // Every frame is charged at the size of the first: three frames of stride 400 and height 100
    // cost (40000 + 36) × 3 = 120108 bytes. ReleaseFrames recomputes this figure, so the image
    // frames and their count must not change between charge and release.
    uint64_t t_bytes = (uint64_t(t_raster.stride) * t_raster.height + kTsImageFrameOverhead) * m_frame_count;
    return t_bytes > UINT32_MAX ? UINT32_MAX : uint32_t(t_bytes);
}

void TsLoadableImageRep::ReleaseFrames()
{
    if (m_lock_count != 0 || m_image_frames == nullptr)
        return;
    // The charge is worked out before the frames are freed because it is read from their raster.
    // The subtraction stops at 0 rather than wrapping, which would make the cache look full.
    uint32_t t_charge = GetFrameByteCount();
    s_cache_size = t_charge > s_cache_size ? 0 : s_cache_size - t_charge;
    TsGImageFramesFree(m_image_frames, m_frame_count);
    m_image_frames = nullptr;
}

bool TsLoadableImageRep::ConvertToTsGFrames(TsBitmapFrame *&x_frames, uint32_t p_count, bool p_premultiplied)
{
    TsGImageFrame *t_frames;
    if (!TsMemoryNewArray(p_count, t_frames))
        return false;
    for (uint32_t i = 0; i < p_count; i++)
    {
        t_frames[i].duration = x_frames[i].duration;
        t_frames[i].x_scale = x_frames[i].x_scale;
        t_frames[i].y_scale = x_frames[i].y_scale;
        if (x_frames[i].image == nullptr ||
            !TsImageBitmapCopyAsTsGImageAndRelease(x_frames[i].image, p_premultiplied, t_frames[i].image))
        {
            // Only the images before index i were made, so only those are released. The array
            // x_frames stays with the caller, who frees what is left in it.
            TsGImageFramesFree(t_frames, i);
            return false;
        }
    }
    TsMemoryDeleteArray(x_frames);
    x_frames = nullptr;
    // The members are set before the charge is added because GetFrameByteCount reads them.
    m_image_frames = t_frames;
    m_frame_count = p_count;
    m_frames_premultiplied = p_premultiplied;

    uint64_t t_size = uint64_t(s_cache_size) + GetFrameByteCount();
    s_cache_size = t_size > UINT32_MAX ? UINT32_MAX : uint32_t(t_size);
    if (s_cache_size > s_cache_limit)
    {
        // The raised count keeps this rep's new frames from its own flush.
        m_lock_count++;
        FlushCacheToLimit();
        m_lock_count--;
    }
    return true;
}

bool TsLoadableImageRep::EnsureTsGImageFrames()
{
    if (m_image_frames != nullptr)
        return true;
    TsBitmapFrame *t_frames = nullptr;
    uint32_t t_count = 0;
    bool t_premultiplied = false;
    bool t_success = LoadImageFrames(t_frames, t_count, t_premultiplied) && ConvertToTsGFrames(t_frames, t_count, t_premultiplied);
    // A successful conversion has set t_frames to null, so this frees frames only when the
    // conversion failed part way.
    TsImageFreeFrames(t_frames, t_count);
    return t_success;
}

bool TsLoadableImageRep::LockImageFrame(uint32_t p_index, double p_density, TsGImageFrame &r_frame)
{
    // A count of 0 means nothing has been loaded yet, so any index passes for now. Index 5 on a
    // fresh rep of three frames gets through here and is refused by the test after loading. The
    // test is repeated under the mutex because another thread may have loaded the frames in
    // between.
    if (m_frame_count != 0 && p_index >= m_frame_count)
        return false;
    TsImageRepLock t_lock;
    if (m_frame_count != 0 && p_index >= m_frame_count)
        return false;
    if (!EnsureTsGImageFrames())
        return false;
    if (p_index >= m_frame_count)
        return false;
    r_frame = m_image_frames[p_index];
    // The caller's own reference keeps the image alive even if a flush frees the rep's frame array
    // before UnlockImageFrame. Unlike LockBitmapFrame, this takes no reference to the rep itself.
    TsGImageRetain(r_frame.image);
    MoveRepToHead(this);
    return true;
}

void TsLoadableImageRep::UnlockImageFrame(uint32_t p_index, TsGImageFrame &p_frame)
{
    // Only the caller's reference is given back; the rep's cached frames and its place in the list
    // are untouched.
    if (p_frame.image != nullptr)
        TsGImageRelease(p_frame.image);
    p_frame.image = nullptr;
}

// Straight bitmaps copied from the image frames' pixels; false, with nothing
// left made, on memory failure.
static bool convert_to_tsbitmapframes(const TsGImageFrame *p_frames, uint32_t p_count, TsBitmapFrame *&r_frames)
{
    TsBitmapFrame *t_frames;
    if (!TsMemoryNewArray(p_count, t_frames))
        return false;
    for (uint32_t i = 0; i < p_count; i++)
    {
        TsGRaster t_raster;
        TsImageBitmap *t_bitmap = nullptr;
        if (!TsGImageGetRaster(p_frames[i].image, t_raster) ||
            !TsImageBitmapCreateWithPixels(t_raster.pixels, t_raster.stride, t_raster.width, t_raster.height, t_bitmap))
        {
            TsImageFreeFrames(t_frames, i);
            return false;
        }
        if (t_raster.format == kTsGRasterFormatARGB)
        {
            // The cached ARGB images hold premultiplied pixels while bitmap frames are straight,
            // so the copy is flagged as having alpha and converted back. Other formats are copied
            // as they are.
            t_bitmap->has_transparency = true;
            t_bitmap->has_alpha = true;
            TsImageBitmapUnpremultiply(t_bitmap);
        }
        t_frames[i] = TsBitmapFrame{t_bitmap, p_frames[i].duration, p_frames[i].x_scale, p_frames[i].y_scale};
    }
    r_frames = t_frames;
    return true;
}

bool TsLoadableImageRep::LockBitmapFrame(uint32_t p_index, double p_density, TsBitmapFrame *&r_frame)
{
    if (m_frame_count != 0 && p_index >= m_frame_count)
        return false;
    // Frames still locked are handed out again rather than replaced under
    // their holder.
    if (m_bitmap_frames != nullptr)
    {
        Retain();
        r_frame = &m_bitmap_frames[p_index];
        return true;
    }
    TsBitmapFrame *t_loaded = nullptr;
    uint32_t t_count = 0;
    bool t_success = true;
    // Only images that came from premultiplied data serve as the source for bitmap frames. If the
    // cached images were made from straight pixels, the source is decoded again, which avoids the
    // rounding of a trip through premultiplied form.
    if (m_image_frames == nullptr || !m_frames_premultiplied)
    {
        bool t_premultiplied = false;
        t_success = LoadImageFrames(t_loaded, t_count, t_premultiplied);
        // Premultiplied frames are cached as images; straight ones are
        // handed out as they are.
        if (t_success && t_premultiplied && m_image_frames == nullptr)
            t_success = ConvertToTsGFrames(t_loaded, t_count, true);
        else if (t_success && t_premultiplied)
        {
            TsImageFreeFrames(t_loaded, t_count);
            t_loaded = nullptr;
        }
    }
    TsBitmapFrame *t_frames = t_loaded;
    // Nothing loaded is left to hand out when the data was premultiplied or was not loaded at all,
    // so straight copies are made from the cached images.
    if (t_success && t_frames == nullptr)
    {
        t_success = m_image_frames != nullptr && convert_to_tsbitmapframes(m_image_frames, m_frame_count, t_frames);
        t_count = m_frame_count;
    }
    // Every array of the rep has the frame count's entries.
    if (t_success && (p_index >= t_count || (m_image_frames != nullptr && t_count != m_frame_count)))
        t_success = false;
    if (t_success)
    {
        // The array is kept in the rep and one reference is taken for the lock, so the rep
        // outlives the caller's use of the frame. UnlockBitmapFrame gives that reference back.
        m_bitmap_frames = t_frames;
        m_frame_count = t_count;
        Retain();
        r_frame = &m_bitmap_frames[p_index];
        return true;
    }
    TsImageFreeFrames(t_frames, t_count);
    return false;
}

void TsLoadableImageRep::UnlockBitmapFrame(uint32_t p_index, TsBitmapFrame *p_frame)
{
    // The pointer must be the very entry LockBitmapFrame gave for this index; anything else is
    // ignored and releases no reference.
    if (p_frame == nullptr || p_index >= m_frame_count || m_bitmap_frames == nullptr || p_frame != &m_bitmap_frames[p_index])
        return;
    if (m_image_frames == nullptr)
    {
        // The decoded pixels are cached without decoding again.
        if (ConvertToTsGFrames(m_bitmap_frames, m_frame_count, false))
            m_bitmap_frames = nullptr;
    }
    // This frees the array when the images were already cached, or what remains of it when the
    // conversion failed.
    TsImageFreeFrames(m_bitmap_frames, m_frame_count);
    m_bitmap_frames = nullptr;
    MoveRepToHead(this);
    // This may delete the rep, so it has to come after the last use of a member.
    Release();
}
