// Card rendering: a card and its groups drawn into a window surface, from
// the tile cache (scenery and a blended sprite) and without it, the two
// pictures equal and equal to the colours the objects were given; a change
// redrawn through the cache equals the whole card drawn afresh, with the
// software and with the graphics compositor.

#include "../stack_support.h"

#include "objects/object_value_types.h"
#include "rendering/stack_surface.h"

using namespace stack_test;

namespace
{

constexpr uint32_t kWidth = 200, kHeight = 150;

class PixelSurface : public TsStackSurface
{
public:
    PixelSurface() : pixels(size_t(kWidth) * kHeight, 0xFF123456) {}
    bool LockGraphics(const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster) override
    {
        // A context over the whole buffer, clipped to the area.
        if (!TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), false, r_context))
            return false;
        TsGContextClipToRect(r_context, TsGRectangleMake(float(p_area.x), float(p_area.y), float(p_area.width),
                                                         float(p_area.height)));
        r_raster = TsGRaster{kTsGRasterFormatNone, kWidth, kHeight, kWidth * 4, pixels.data()};
        return true;
    }
    void UnlockGraphics(const TsGIntegerRectangle &, TsGContextRef p_context, TsGRaster &) override
    {
        TsGContextRelease(p_context);
    }
    bool LockPixels(const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked) override
    {
        r_locked = p_area;
        r_raster = TsGRaster{kTsGRasterFormatNone, p_area.width, p_area.height, kWidth * 4,
                             &pixels[size_t(p_area.y) * kWidth + size_t(p_area.x)]};
        return true;
    }
    void UnlockPixels(const TsGIntegerRectangle &, TsGRaster &) override {}
    bool LockTarget(TsStackSurfaceTargetType, void *&) override { return false; }
    void UnlockTarget() override {}
    bool Composite(const TsGRectangle &, TsGImageRef, const TsGRectangle &, float, TsGBlendMode) override
    {
        return false;
    }
    uint32_t at(uint32_t x, uint32_t y) const { return pixels[y * kWidth + x] & 0x00FFFFFF; }
    std::vector<uint32_t> pixels;
};

class CardRenderTest : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        m_stack->setrect(TsRectangle{0, 0, uint16_t(kWidth), uint16_t(kHeight)});
        // Card one shows B (bottom), B2, OK and G1: two opaque coloured
        // groups, the others transparent.
        for (TsGroup *t_group : {m_background, m_background2, m_cardgroup})
        {
            t_group->setflag(false, kTsObjectFlagOpaque);
            t_group->setflag(false, kTsObjectFlagShowBorder);
            t_group->setflag(false, kTsGroupFlagShowName);
        }
        m_ok->setflag(false, kTsObjectFlagVisible);
        Color(m_cards[0], 0xFF, 0xFF, 0xFF);
        m_background2->TsObject::setrect(TsRectangle{10, 10, 100, 60});
        m_background2->setflag(true, kTsObjectFlagOpaque);
        Color(m_background2, 0xFF, 0x00, 0x00);
        m_cardgroup->TsObject::setrect(TsRectangle{50, 40, 120, 80});
        m_cardgroup->setflag(true, kTsObjectFlagOpaque);
        Color(m_cardgroup, 0x00, 0x00, 0xFF);
        m_stack->open();
    }

    void Color(TsObject *p_object, uint8_t r, uint8_t g, uint8_t b)
    {
        TsExecContext t_ctxt;
        TsColor t_rgb = {};
        t_rgb.pixel = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
        t_rgb.red = uint16_t(r * 257);
        t_rgb.green = uint16_t(g * 257);
        t_rgb.blue = uint16_t(b * 257);
        TsInterfaceNamedColor t_color = {nullptr, t_rgb};
        p_object->SetColor(t_ctxt, 1, t_color);
    }

    // The whole window drawn: through the cache when the stack has one.
    PixelSurface Draw()
    {
        if (m_stack->view_gettilecache() != nullptr)
            m_stack->view_updatetilecache();
        PixelSurface t_surface;
        TsGRegionRef t_region = nullptr;
        EXPECT_TRUE(TsGRegionCreate(t_region));
        EXPECT_TRUE(TsGRegionSetRect(t_region, TsGIntegerRectangle{0, 0, kWidth, kHeight}));
        m_stack->view_surface_redrawwindow(&t_surface, t_region);
        TsGRegionDestroy(t_region);
        return t_surface;
    }
};

} // namespace

TEST_F(CardRenderTest, TheCardDrawsItsBackgroundAndLayersInOrder)
{
    PixelSurface t_plain = Draw();
    EXPECT_EQ(t_plain.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(t_plain.at(20, 20), 0xFF0000u);
    // The card group lies above B2.
    EXPECT_EQ(t_plain.at(60, 50), 0x0000FFu);
    EXPECT_EQ(t_plain.at(150, 100), 0x0000FFu);
    EXPECT_EQ(t_plain.at(190, 140), 0xFFFFFFu);
}

TEST_F(CardRenderTest, TheTileCacheShowsWhatTheCardDraws)
{
    PixelSurface t_plain = Draw();
    m_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
    ASSERT_NE(m_stack->view_gettilecache(), nullptr);
    PixelSurface t_cached = Draw();
    ASSERT_TRUE(TsTileCacheIsValid(m_stack->view_gettilecache()));
    EXPECT_EQ(t_cached.pixels, t_plain.pixels);
    EXPECT_NE(m_cardgroup->getlayerid(), 0u);

    // A change redrawn through the cache equals the card drawn afresh.
    Color(m_background2, 0x00, 0xFF, 0x00);
    m_background2->layer_redrawall();
    PixelSurface t_changed = Draw();
    m_stack->view_setcompositortype(kTsTileCacheCompositorTypeNone);
    PixelSurface t_fresh = Draw();
    EXPECT_EQ(t_fresh.at(20, 20), 0x00FF00u);
    EXPECT_EQ(t_changed.pixels, t_fresh.pixels);
}

TEST_F(CardRenderTest, ABlendedGroupIsASpriteCompositedAtItsOpacity)
{
    m_stack->view_setcompositortype(kTsTileCacheCompositorTypeSoftware);
    // Half the blend level: opacity 50 of 100, composited at 127 of 255.
    m_cardgroup->setopacity(50);
    m_cardgroup->setlayermode(kTsLayerModeDynamic);
    PixelSurface t_cached = Draw();
    ASSERT_TRUE(TsTileCacheIsValid(m_stack->view_gettilecache()));
    EXPECT_TRUE(m_cardgroup->layer_issprite());
    // Blue at 127 over white and over red: the source-over arithmetic.
    uint32_t t_over_white = t_cached.at(150, 100), t_over_red = t_cached.at(60, 50);
    EXPECT_EQ(t_over_white & 0xFF, 0xFFu);
    EXPECT_NEAR(int((t_over_white >> 16) & 0xFF), 255 - 127, 1);
    EXPECT_NEAR(int((t_over_red >> 16) & 0xFF), 255 - 127, 1);
    EXPECT_NEAR(int(t_over_red & 0xFF), 127, 1);
    EXPECT_EQ((t_over_red >> 8) & 0xFF, 0u);
}

TEST_F(CardRenderTest, AcceleratedRenderingDrawsThroughTheGraphicsCompositor)
{
    PixelSurface t_plain = Draw();
    m_stack->view_setacceleratedrendering(true);
    ASSERT_NE(m_stack->view_gettilecache(), nullptr);
    EXPECT_EQ(m_stack->view_getcompositortype(), kTsTileCacheCompositorTypeCoreGraphics);
    PixelSurface t_accelerated = Draw();
    ASSERT_TRUE(TsTileCacheIsValid(m_stack->view_gettilecache()));
    EXPECT_NE(m_cardgroup->getlayerid(), 0u);
    EXPECT_EQ(t_accelerated.pixels, t_plain.pixels);

    // A change composited from the cache equals the card drawn afresh.
    Color(m_cardgroup, 0x00, 0xFF, 0x00);
    m_cardgroup->layer_redrawall();
    PixelSurface t_changed = Draw();
    m_stack->view_setacceleratedrendering(false);
    PixelSurface t_fresh = Draw();
    EXPECT_EQ(t_fresh.at(150, 100), 0x00FF00u);
    EXPECT_EQ(t_changed.pixels, t_fresh.pixels);
}
