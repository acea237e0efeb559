// Patterns over images and over image representations (a representation
// stand-in counts its frame locks), their geometry and locking at device
// scales, the rotated-frame cache, and the pattern list's sharing.

#include "rendering/hooks.h"
#include "rendering/pattern.h"
#include "rendering/thread_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A representation stand-in: frames at densities 1 and 2, made from one
// 4 by 2 opaque image per density (scaled in pixels by the density).
struct FakeRep
{
    // The fixture's own reference. A pattern that retains the representation brings it to 2, and
    // releasing that pattern must bring it back to 1.
    int references = 1;
    int locks = 0;
    int unlocks = 0;
    // Written on each lock attempt, a refused one too, so it tells which density the pattern asked
    // for.
    float last_density = 0;
    bool fail_lock = false;
    // Entry 0 serves densities up to 1.5 and entry 1 those above. They stay null in the
    // PatternList tests, which never lock a pattern.
    TsGImageRef frames[2] = {nullptr, nullptr};
};

// Undoes AsRep. The pointer is only a disguised FakeRep, so each hook must cast it back before
// touching a field.
FakeRep *AsFake(TsImageRep *p_rep)
{
    return reinterpret_cast<FakeRep *>(p_rep);
}

TsImageRep *AsRep(FakeRep *p_fake)
{
    return reinterpret_cast<TsImageRep *>(p_fake);
}

// Rows are packed, so the stride is width × 4 bytes. The caller owns the returned image and must
// release it, as RepPattern's TearDown does.
TsGImageRef MakeImage(uint32_t p_width, uint32_t p_height, uint32_t p_pixel)
{
    std::vector<uint32_t> t_pixels(size_t(p_width) * p_height, p_pixel);
    TsGRaster t_raster{kTsGRasterFormatARGB, p_width, p_height, p_width * 4, t_pixels.data()};
    TsGImageRef t_image = nullptr;
    // Google Test's ASSERT macros return without a value, so a helper that returns an image has to
    // use EXPECT.
    EXPECT_TRUE(TsGImageCreateWithRaster(t_raster, t_image));
    return t_image;
}

// Overwrites entries of the global hook table, so a fixture must save the table before this call
// and put it back afterwards.
void InstallFakeRepHooks()
{
    Tsimagerephooks.retain = [](TsImageRep *p_rep) { AsFake(p_rep)->references++; };
    Tsimagerephooks.release = [](TsImageRep *p_rep) { AsFake(p_rep)->references--; };
    // The size is in units of density 1 and stays 4 by 2 whichever frame is locked later; the
    // frame's scale makes up the difference.
    Tsimagerephooks.get_geometry = [](TsImageRep *, uint32_t &r_width, uint32_t &r_height) {
        r_width = 4;
        r_height = 2;
        return true;
    };
    Tsimagerephooks.lock_frame = [](TsImageRep *p_rep, uint32_t, float p_density, TsImageRepFrame &r_frame) {
        FakeRep *t_fake = AsFake(p_rep);
        t_fake->last_density = p_density;
        if (t_fake->fail_lock)
            return false;
        t_fake->locks++;
        // The comparison is strict: density 1.5 still gets frame 0 with scale 1, while density 2
        // gets frame 1 with scale 2, which is 8 by 4 pixels.
        int t_index = p_density > 1.5f ? 1 : 0;
        r_frame.image = t_fake->frames[t_index];
        r_frame.x_scale = r_frame.y_scale = float(t_index + 1);
        return true;
    };
    Tsimagerephooks.unlock_frame = [](TsImageRep *p_rep, uint32_t, TsImageRepFrame &) { AsFake(p_rep)->unlocks++; };
}

class RepPattern : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before InstallFakeRepHooks, or TearDown would restore the fakes and leave them
        // in place for later tests.
        m_saved = Tsimagerephooks;
        InstallFakeRepHooks();
        m_rep.frames[0] = MakeImage(4, 2, 0xFF102030);
        m_rep.frames[1] = MakeImage(8, 4, 0xFF102030);
        ASSERT_TRUE(TsThreadCreateGlobalMutexes());
    }
    void TearDown() override
    {
        TsGImageRelease(m_rep.frames[0]);
        TsGImageRelease(m_rep.frames[1]);
        Tsimagerephooks = m_saved;
        TsThreadDestroyGlobalMutexes();
    }
    TsImageRepHooks m_saved;
    FakeRep m_rep;
};

// EXPECT_FLOAT_EQ allows a few units in the last place, relative to the value. Where 0 is
// expected, even a small rounding residue fails.
void ExpectTransform(const TsGAffineTransform &p_actual, const TsGAffineTransform &p_expected)
{
    EXPECT_FLOAT_EQ(p_actual.a, p_expected.a);
    EXPECT_FLOAT_EQ(p_actual.b, p_expected.b);
    EXPECT_FLOAT_EQ(p_actual.c, p_expected.c);
    EXPECT_FLOAT_EQ(p_actual.d, p_expected.d);
    EXPECT_FLOAT_EQ(p_actual.tx, p_expected.tx);
    EXPECT_FLOAT_EQ(p_actual.ty, p_expected.ty);
}
} // namespace

TEST(Pattern, ImagePatternFromARaster)
{
    uint32_t t_pixels[6] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
    // Three pixels of 4 bytes make the stride of 12. The raster claims no alpha format, and the
    // pattern over it is expected to be opaque.
    TsGRaster t_raster{kTsGRasterFormatNone, 3, 2, 12, t_pixels};
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(TsPatternCreate(t_raster, 0.5f, kTsGImageFilterHigh, t_pattern));
    // The raster was copied: changing it afterwards does not reach the pattern.
    t_pixels[0] = 0;
    EXPECT_TRUE(TsPatternIsOpaque(t_pattern));
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(TsPatternGetGeometry(t_pattern, t_width, t_height));
    EXPECT_EQ(t_width, 2u); // ceil(3 × 0.5)
    EXPECT_EQ(t_height, 1u);
    TsGImageFilter t_filter;
    ASSERT_TRUE(TsPatternGetFilter(t_pattern, t_filter));
    EXPECT_EQ(t_filter, kTsGImageFilterHigh);

    TsGImageRef t_image = nullptr;
    TsGAffineTransform t_transform;
    // The context scale of 3 has no effect on an image pattern: the image keeps its 3 pixels and
    // the transform holds just the pattern's own scale of 0.5.
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeScale(3, 3), t_image, t_transform));
    EXPECT_EQ(TsGImageGetWidth(t_image), 3u);
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TsGImageGetPixel(t_image, 0, 0, t_pixel));
    // The source word was set to 0 after creation, so the old value here proves that the pattern
    // has its own pixels.
    EXPECT_EQ(t_pixel, 0xFF000000u);
    ExpectTransform(t_transform, TsGAffineTransformMakeScale(0.5f, 0.5f));
    TsPatternUnlock(t_pattern, t_image);

    // Retain hands back the same pointer and adds a reference, hence the two releases below: one
    // for this call and one for the creation.
    EXPECT_EQ(TsPatternRetain(t_pattern), t_pattern);
    TsPatternRelease(t_pattern);
    TsPatternRelease(t_pattern);
}

TEST(Pattern, TranslucentRasterAndNoPattern)
{
    // Alpha 0x80 with each colour at 0x40, which does not exceed the alpha, as premultiplied
    // pixels require.
    uint32_t t_pixel = 0x80404040;
    TsGRaster t_raster{kTsGRasterFormatARGB, 1, 1, 4, &t_pixel};
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(TsPatternCreate(t_raster, 1, kTsGImageFilterNone, t_pattern));
    EXPECT_FALSE(TsPatternIsOpaque(t_pattern));
    TsPatternRelease(t_pattern);

    uint32_t t_width, t_height;
    TsGImageFilter t_filter;
    TsGImageRef t_image = nullptr;
    TsGAffineTransform t_transform;
    // Without a pattern the queries answer false and leave nothing to read, while release and
    // unlock simply do nothing.
    EXPECT_FALSE(TsPatternIsOpaque(nullptr));
    EXPECT_FALSE(TsPatternGetGeometry(nullptr, t_width, t_height));
    EXPECT_FALSE(TsPatternGetFilter(nullptr, t_filter));
    EXPECT_FALSE(TsPatternLockForContextTransform(nullptr, TsGAffineTransformMakeIdentity(), t_image, t_transform));
    EXPECT_EQ(TsPatternRetain(nullptr), nullptr);
    TsPatternRelease(nullptr);
    TsPatternUnlock(nullptr, nullptr);

    // A malformed raster makes no pattern.
    TsGRaster t_bad{kTsGRasterFormatARGB, 4, 1, 4, &t_pixel};
    // Four pixels need 16 bytes a row but the stride is 4. The pointer still holds the pattern
    // released above, so finding null next shows that a failed creation overwrites it.
    EXPECT_FALSE(TsPatternCreate(t_bad, 1, kTsGImageFilterNone, t_pattern));
    EXPECT_EQ(t_pattern, nullptr);
}

TEST_F(RepPattern, AxisAlignedPatternAtScaleTwoUsesTheDoubleFrame)
{
    TsPattern *t_pattern = nullptr;
    // The scale by 1 changes nothing, so the pattern's own transform is just the move by (5, 7).
    TsGAffineTransform t_own = TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(5, 7), TsGAffineTransformMakeScale(1, 1));
    ASSERT_TRUE(TsPatternCreate(AsRep(&m_rep), t_own, kTsGImageFilterLow, t_pattern));
    EXPECT_EQ(m_rep.references, 2);
    // Opaque frames do not make a representation pattern opaque.
    EXPECT_FALSE(TsPatternIsOpaque(t_pattern));
    uint32_t t_width, t_height;
    ASSERT_TRUE(TsPatternGetGeometry(t_pattern, t_width, t_height));
    EXPECT_EQ(t_width, 4u);
    EXPECT_EQ(t_height, 2u);

    TsGImageRef t_image = nullptr;
    TsGAffineTransform t_transform;
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeScale(2, 2), t_image, t_transform));
    EXPECT_FLOAT_EQ(m_rep.last_density, 2);
    // Nothing is rotated, so the pattern hands out the frame's own image and not a rendered copy.
    EXPECT_EQ(t_image, m_rep.frames[1]);
    // P.transform × scale(1/2, 1/2): frame pixels halve before the translation.
    ExpectTransform(t_transform, TsGAffineTransform{0.5f, 0, 0, 0.5f, 5, 7});
    TsPatternUnlock(t_pattern, t_image);
    EXPECT_EQ(m_rep.locks, 1);
    EXPECT_EQ(m_rep.unlocks, 1);

    // A refused frame lock makes the whole pattern lock fail. There is then nothing to unlock, so
    // no unlock call follows.
    m_rep.fail_lock = true;
    EXPECT_FALSE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeIdentity(), t_image, t_transform));

    TsPatternRelease(t_pattern);
    EXPECT_EQ(m_rep.references, 1);
}

TEST_F(RepPattern, DensityIsTheLargerRowSumOfTheCombinedTransform)
{
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(TsPatternCreate(AsRep(&m_rep), TsGAffineTransformMakeScale(1.25f, 0.5f), kTsGImageFilterNone, t_pattern));
    TsGImageRef t_image = nullptr;
    TsGAffineTransform t_transform;
    // The combined scales are 1.25 × 1 = 1.25 and 0.5 × −3 = −1.5. The vertical one wins by size
    // although it is negative, so the sign must be dropped before comparing.
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeScale(1, -3), t_image, t_transform));
    EXPECT_FLOAT_EQ(m_rep.last_density, 1.5f); // max(|1.25|, |−1.5|)
    TsPatternUnlock(t_pattern, t_image);
    TsPatternRelease(t_pattern);
}

TEST_F(RepPattern, RotatedPatternRendersItsFrameOncePerDensity)
{
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(TsPatternCreate(AsRep(&m_rep), TsGAffineTransformMakeRotation(90), kTsGImageFilterNone, t_pattern));
    TsGImageRef t_first = nullptr, t_second = nullptr;
    TsGAffineTransform t_transform;
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeScale(2, 2), t_first, t_transform));
    // The rotation is already in the image's pixels, so only the frame's scale of 1/2 remains in
    // the transform.
    ExpectTransform(t_transform, TsGAffineTransformMakeScale(0.5f, 0.5f));
    // The 8 by 4 frame turned a quarter: 4 by 8 pixels, opaque where drawn.
    EXPECT_EQ(TsGImageGetWidth(t_first), 4u);
    EXPECT_EQ(TsGImageGetHeight(t_first), 8u);
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TsGImageGetPixel(t_first, 1, 1, t_pixel));
    EXPECT_EQ(t_pixel, 0xFF102030u);
    TsPatternUnlock(t_pattern, t_first);
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeScale(2, 2), t_second, t_transform));
    // Same density, same image: the second lock reuses the rendered frame even though the first
    // use was unlocked in between.
    EXPECT_EQ(t_second, t_first);
    TsPatternUnlock(t_pattern, t_second);

    // Another density replaces the cached image.
    TsGImageRef t_third = nullptr;
    // Density falls from 2 to 1, which picks the 4 by 2 frame. Turned a quarter it is 2 by 4, and
    // its scale of 1 leaves an identity transform.
    ASSERT_TRUE(TsPatternLockForContextTransform(t_pattern, TsGAffineTransformMakeIdentity(), t_third, t_transform));
    EXPECT_EQ(TsGImageGetWidth(t_third), 2u);
    EXPECT_EQ(TsGImageGetHeight(t_third), 4u);
    ExpectTransform(t_transform, TsGAffineTransformMakeIdentity());
    TsPatternUnlock(t_pattern, t_third);
    // The cache saves the rendering but not the frame lock: all three pattern locks reach the
    // representation, and each is paired with an unlock.
    EXPECT_EQ(m_rep.locks, 3);
    EXPECT_EQ(m_rep.unlocks, 3);
    TsPatternRelease(t_pattern);
}

namespace
{
// Objects and images are opaque to the pattern list: the stand-ins are
// addresses, and the image of id n is the n-th entry of s_images.
int s_objects[2];
int s_images[3];
// Static because the hook that counts captures nothing; SetUp resets it for each test.
int s_patterns_made = 0;

// Replaces the two image hooks as well as the representation hooks, so a list can go from an image
// id to a pattern without real images.
class PatternList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = Tsimagerephooks;
        InstallFakeRepHooks();
        Tspatternresolveimagehook = [](TsObject *, uint32_t p_id) -> TsObject * {
            return p_id < 3 ? reinterpret_cast<TsObject *>(&s_images[p_id]) : nullptr;
        };
        // Image 2 cannot make a pattern; the others make one over s_rep.
        Tspatterncreateforimagehook = [](TsObject *p_image, TsPattern *&r_pattern) {
            if (p_image == reinterpret_cast<TsObject *>(&s_images[2]))
                return false;
            s_patterns_made++;
            return TsPatternCreate(AsRep(s_rep), TsGAffineTransformMakeIdentity(), kTsGImageFilterNone, r_pattern);
        };
        // Each test runs in a new fixture object, so the hook's static pointer must be aimed at
        // the current m_rep every time.
        s_rep = &m_rep;
        s_patterns_made = 0;
    }
    void TearDown() override
    {
        Tspatternresolveimagehook = nullptr;
        Tspatterncreateforimagehook = nullptr;
        Tsimagerephooks = m_saved;
    }
    static FakeRep *s_rep;
    TsImageRepHooks m_saved;
    FakeRep m_rep;
};
FakeRep *PatternList::s_rep = nullptr;

TsObject *Object(int p_index)
{
    return reinterpret_cast<TsObject *>(&s_objects[p_index]);
}
} // namespace

TEST_F(PatternList, TwoUsersShareOnePatternUntilBothLetGo)
{
    TsImageList t_list;
    // The first request for image 1 makes the pattern. The second, from another user, finds the
    // same node and only adds itself.
    TsPattern *t_first = t_list.allocpat(1, Object(0));
    TsPattern *t_second = t_list.allocpat(1, Object(1));
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(t_first, t_second);
    EXPECT_EQ(s_patterns_made, 1);
    EXPECT_EQ(m_rep.references, 2); // the one pattern holds the representation

    // The caller's pointer is cleared even though the second user keeps the node and its pattern
    // alive.
    t_list.freepat(t_first);
    EXPECT_EQ(t_first, nullptr);
    EXPECT_NE(t_list.gethead(), nullptr);
    EXPECT_EQ(m_rep.references, 2);
    t_list.freepat(t_second);
    EXPECT_EQ(t_second, nullptr);
    EXPECT_EQ(t_list.gethead(), nullptr);
    EXPECT_EQ(m_rep.references, 1); // the pattern was freed with its node
}

TEST_F(PatternList, NodesPerImageInOrderAndUnknownIds)
{
    TsImageList t_list;
    TsPattern *t_zero = t_list.allocpat(0, Object(0));
    TsPattern *t_one = t_list.allocpat(1, Object(0));
    EXPECT_NE(t_zero, t_one);
    EXPECT_EQ(t_list.allocpat(7, Object(0)), nullptr); // no such image: no node
    // An image that makes no pattern still gets a counted node.
    EXPECT_EQ(t_list.allocpat(2, Object(0)), nullptr);
    int t_nodes = 0;
    // The nodes form a ring, so the walk ends on meeting the head again. The body runs before the
    // test because the head itself must be counted, and the list must not be empty.
    TsImageListNode *t_node = t_list.gethead();
    do
    {
        t_nodes++;
        t_node = t_node->next();
    } while (t_node != t_list.gethead());
    // Ids 0, 1 and 2 each have a node; id 7 added none.
    EXPECT_EQ(t_nodes, 3);

    // A pattern the list does not hold leaves the caller's pointer alone.
    TsPattern *t_stranger = nullptr;
    ASSERT_TRUE(TsPatternCreate(AsRep(&m_rep), TsGAffineTransformMakeIdentity(), kTsGImageFilterNone, t_stranger));
    // A copy goes to freepat, so the original pointer survives for the comparison and for the
    // release that this test still owes.
    TsPattern *t_held = t_stranger;
    t_list.freepat(t_held);
    EXPECT_EQ(t_held, t_stranger);
    TsPatternRelease(t_stranger);
    // The list's destructor frees what is left.
}

TEST_F(PatternList, NoImageHooksMeanNoPatterns)
{
    // Clearing the resolving hook is enough: with no image resolved, the creating hook, still
    // installed, has nothing to work on.
    Tspatternresolveimagehook = nullptr;
    TsImageList t_list;
    EXPECT_EQ(t_list.allocpat(1, Object(0)), nullptr);
    EXPECT_EQ(t_list.gethead(), nullptr);
    TsPattern *t_none = nullptr;
    // Freeing a null pattern from an empty list is allowed.
    t_list.freepat(t_none);
}
