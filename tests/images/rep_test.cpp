// Image representations: the least-recently-used list and its byte budget,
// lazy decoding into cached image frames, bitmap-frame locks, through a
// loadable rep whose decoder counts its calls.

#include "images/image_rep.h"

#include <gtest/gtest.h>

namespace
{

// A rep of [frames] frames of [width] × [height] pixels that counts decodes.
class CountingRep : public TsLoadableImageRep
{
public:
    CountingRep(uint32_t p_frames, uint32_t p_width, uint32_t p_height, const char *p_key = nullptr)
        : frames(p_frames), width(p_width), height(p_height)
    {
        alive++;
        if (p_key != nullptr)
        {
            EXPECT_TRUE(TsStringCreateWithCString(p_key, key));
        }
        AddRep(this);
        Retain();
    }
    ~CountingRep() override
    {
        if (key != nullptr)
            TsValueRelease(key);
        alive--;
    }
    uint32_t GetType() override { return kTsImageRepTypeResident; }
    uint32_t GetDataCompression() override { return 0x60000; }
    TsStringRef GetSearchKey() override { return key; }
    bool HasImageFrames() const { return m_image_frames != nullptr; }

    uint32_t frames, width, height;
    int loads = 0, geometry_calls = 0;
    bool premultiplied = false, geometry_ok = true;
    TsStringRef key = nullptr;
    static inline int alive = 0;

protected:
    bool CalculateGeometry(uint32_t &r_width, uint32_t &r_height) override
    {
        geometry_calls++;
        if (!geometry_ok)
            return false;
        r_width = width;
        r_height = height;
        return true;
    }
    bool LoadImageFrames(TsBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        loads++;
        TsBitmapFrame *t_frames;
        if (!TsMemoryNewArray(frames, t_frames))
            return false;
        for (uint32_t i = 0; i < frames; i++)
        {
            EXPECT_TRUE(TsImageBitmapCreate(width, height, t_frames[i].image));
            // Frame i is one colour; frame 1 half transparent.
            TsImageBitmapSet(t_frames[i].image, i == 1 ? 0x80402010 : 0xFF000000 | (i * 0x111111));
            TsImageBitmapCheckTransparency(t_frames[i].image);
            t_frames[i].duration = 10 * (i + 1);
            t_frames[i].x_scale = 1;
            t_frames[i].y_scale = 1;
        }
        r_frames = t_frames;
        r_count = frames;
        r_premultiplied = premultiplied;
        return true;
    }
};

// The bytes a rep of these frames is charged.
uint32_t Charge(uint32_t p_frames, uint32_t p_width, uint32_t p_height)
{
    return (p_width * 4 * p_height + 36) * p_frames;
}

struct CacheScope
{
    CacheScope() { TsCachedImageRep::init(); }
    ~CacheScope() { TsCachedImageRep::init(); }
};

} // namespace

TEST(ImageRep, LockingFramesDecodesOnceAndCountsTheFrames)
{
    CacheScope t_scope;
    CountingRep *r = new CountingRep(1, 4, 3);
    TsGImageFrame f = {};
    // Frame 3 of a one-frame rep: one decode, then refused at once.
    EXPECT_FALSE(r->LockImageFrame(3, 1, f));
    EXPECT_EQ(r->loads, 1);
    EXPECT_FALSE(r->LockImageFrame(3, 1, f));
    EXPECT_EQ(r->loads, 1);
    EXPECT_EQ(r->GetFrameCount(), 1u);
    ASSERT_TRUE(r->LockImageFrame(0, 1, f));
    EXPECT_EQ(r->loads, 1);
    EXPECT_EQ(TsGImageGetWidth(f.image), 4u);
    EXPECT_EQ(f.duration, 10u);
    r->UnlockImageFrame(0, f);
    EXPECT_EQ(TsCachedImageRep::s_cache_size, Charge(1, 4, 3));
    r->Release();
    EXPECT_EQ(TsCachedImageRep::s_cache_size, 0u);
    EXPECT_EQ(TsCachedImageRep::s_head, nullptr);
}

TEST(ImageRep, GeometryIsCalculatedUntilItSucceeds)
{
    CacheScope t_scope;
    CountingRep *r = new CountingRep(1, 7, 5);
    r->geometry_ok = false;
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(r->GetGeometry(w, h));
    r->geometry_ok = true;
    ASSERT_TRUE(r->GetGeometry(w, h));
    ASSERT_TRUE(r->GetGeometry(w, h));
    EXPECT_EQ(r->geometry_calls, 2);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 5u);
    r->Release();
}

TEST(ImageRep, TheBudgetReleasesTheLeastRecentlyUsedFrames)
{
    CacheScope t_scope;
    uint32_t t_one = Charge(1, 8, 8);
    TsCachedImageRep::s_cache_limit = 2 * t_one;
    CountingRep *a = new CountingRep(1, 8, 8), *b = new CountingRep(1, 8, 8), *c = new CountingRep(1, 8, 8);
    TsGImageFrame f = {};
    for (CountingRep *r : {a, b})
    {
        ASSERT_TRUE(r->LockImageFrame(0, 1, f));
        r->UnlockImageFrame(0, f);
    }
    EXPECT_EQ(TsCachedImageRep::s_cache_size, 2 * t_one);
    // The third goes over the budget: the least recently used (a) is released.
    ASSERT_TRUE(c->LockImageFrame(0, 1, f));
    c->UnlockImageFrame(0, f);
    EXPECT_FALSE(a->HasImageFrames());
    EXPECT_TRUE(b->HasImageFrames());
    EXPECT_TRUE(c->HasImageFrames());
    EXPECT_EQ(TsCachedImageRep::s_cache_size, 2 * t_one);
    // Released frames keep the count; the next lock decodes again.
    EXPECT_EQ(a->GetFrameCount(), 1u);
    ASSERT_TRUE(a->LockImageFrame(0, 1, f));
    a->UnlockImageFrame(0, f);
    EXPECT_EQ(a->loads, 2);

    // A rep whose frames alone pass the budget keeps them.
    CountingRep *big = new CountingRep(2, 64, 64);
    ASSERT_TRUE(big->LockImageFrame(1, 1, f));
    big->UnlockImageFrame(1, f);
    EXPECT_TRUE(big->HasImageFrames());
    EXPECT_GT(TsCachedImageRep::s_cache_size, TsCachedImageRep::s_cache_limit);

    // Its own flush walked the whole list (past itself, kept by its lock):
    // the tail is used up, and a full flush finds nothing more to release.
    EXPECT_EQ(TsCachedImageRep::s_tail, nullptr);
    EXPECT_FALSE(a->HasImageFrames());
    EXPECT_FALSE(b->HasImageFrames());
    EXPECT_FALSE(c->HasImageFrames());
    TsCachedImageRep::FlushCache();
    EXPECT_EQ(TsCachedImageRep::s_cache_size, Charge(2, 64, 64));
    // The next rep put at the head is the tail too, and a later flush
    // visits only the reps moved to the head since (within the budget now,
    // so that no lock flushes by itself).
    TsCachedImageRep::s_cache_limit = 0x10000000;
    CountingRep *d = new CountingRep(1, 8, 8);
    EXPECT_EQ(TsCachedImageRep::s_head, d);
    EXPECT_EQ(TsCachedImageRep::s_tail, d);
    ASSERT_TRUE(d->LockImageFrame(0, 1, f));
    d->UnlockImageFrame(0, f);
    TsCachedImageRep::FlushCache();
    EXPECT_FALSE(d->HasImageFrames());
    EXPECT_TRUE(big->HasImageFrames());
    // Moved to the head again, the big rep is walked by the next flush.
    ASSERT_TRUE(big->LockImageFrame(0, 1, f));
    big->UnlockImageFrame(0, f);
    TsCachedImageRep::FlushCache();
    EXPECT_FALSE(big->HasImageFrames());
    EXPECT_EQ(TsCachedImageRep::s_cache_size, 0u);
    for (CountingRep *r : {a, b, c, big, d})
        r->Release();
    EXPECT_EQ(TsCachedImageRep::s_head, nullptr);
    EXPECT_EQ(CountingRep::alive, 0);
}

TEST(ImageRep, BitmapFrameLocksCacheTheDecodedPixels)
{
    CacheScope t_scope;
    CountingRep *r = new CountingRep(2, 5, 4);
    TsBitmapFrame *t_frame = nullptr;
    ASSERT_TRUE(r->LockBitmapFrame(1, 1, t_frame));
    EXPECT_EQ(TsImageBitmapGetPixel(t_frame->image, 4, 3), 0x80402010u);
    EXPECT_EQ(t_frame->duration, 20u);
    EXPECT_EQ(r->loads, 1);
    // A frame pointer that is not the rep's own, or a wrong index, is ignored.
    TsBitmapFrame t_other = *t_frame;
    r->UnlockBitmapFrame(1, &t_other);
    r->UnlockBitmapFrame(0, t_frame);
    EXPECT_FALSE(r->HasImageFrames());
    // Unlocking caches the straight pixels as images, charged, without a
    // second decode at the next image lock.
    r->UnlockBitmapFrame(1, t_frame);
    EXPECT_TRUE(r->HasImageFrames());
    EXPECT_EQ(TsCachedImageRep::s_cache_size, Charge(2, 5, 4));
    TsGImageFrame f = {};
    ASSERT_TRUE(r->LockImageFrame(1, 1, f));
    uint32_t px = 0;
    ASSERT_TRUE(TsGImageGetPixel(f.image, 0, 0, px));
    EXPECT_EQ(px, TsImagePixelPremultiply(0x80402010));
    r->UnlockImageFrame(1, f);
    EXPECT_EQ(r->loads, 1);
    // Unlocking twice does nothing more.
    r->UnlockBitmapFrame(1, t_frame);
    r->Release();
    EXPECT_EQ(CountingRep::alive, 0);

    // Premultiplied decodes are cached first, and bitmap frames are made
    // from the cached images, unpremultiplied.
    CountingRep *p = new CountingRep(2, 3, 3);
    p->premultiplied = true;
    ASSERT_TRUE(p->LockBitmapFrame(0, 1, t_frame));
    EXPECT_TRUE(p->HasImageFrames());
    EXPECT_EQ(TsImageBitmapGetPixel(t_frame->image, 0, 0), 0xFF000000u);
    p->UnlockBitmapFrame(0, t_frame);
    ASSERT_TRUE(p->LockBitmapFrame(1, 1, t_frame));
    EXPECT_EQ(p->loads, 1);
    EXPECT_TRUE(t_frame->image->has_alpha);
    p->UnlockBitmapFrame(1, t_frame);
    p->Release();
    EXPECT_EQ(CountingRep::alive, 0);
}

TEST(ImageRep, SharedRepsAreFoundByTheirExactKey)
{
    CacheScope t_scope;
    CountingRep *a = new CountingRep(1, 1, 1, "/images/Photo.png");
    CountingRep *b = new CountingRep(1, 1, 1, "/images/photo.png");
    CountingRep *n = new CountingRep(1, 1, 1);
    TsStringRef t_key = nullptr;
    ASSERT_TRUE(TsStringCreateWithCString("/images/Photo.png", t_key));
    TsCachedImageRep *t_found = nullptr;
    ASSERT_TRUE(TsCachedImageRep::FindWithKey(t_key, t_found));
    EXPECT_EQ(t_found, a);
    EXPECT_EQ(TsCachedImageRep::s_head, n); // finding moves nothing
    TsValueRelease(t_key);
    ASSERT_TRUE(TsStringCreateWithCString("/images/PHOTO.png", t_key));
    EXPECT_FALSE(TsCachedImageRep::FindWithKey(t_key, t_found));
    TsValueRelease(t_key);
    TsCachedImageRep::MoveRepToHead(a);
    EXPECT_EQ(TsCachedImageRep::s_head, a);
    EXPECT_EQ(TsCachedImageRep::s_tail, b);
    for (CountingRep *r : {a, b, n})
        r->Release();
    EXPECT_EQ(TsCachedImageRep::s_head, nullptr);
    EXPECT_EQ(TsCachedImageRep::s_tail, nullptr);
}
