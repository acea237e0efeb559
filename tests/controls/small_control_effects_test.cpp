// The colour palette and the EPS control drawn on a card with their bitmap
// effects and blend level, as every control draws: an opaque colour
// overlay covers the control in its colour, a hard drop shadow lies at its
// offset beside the control, and a blend level of 50 shows the card through.
// A selected EPS control shows its eight selection handles.

#include "controls/eps.h"
#include "controls/palette.h"

#include "objects/bitmap_effects.h"
#include "tests/controls/support.h"
#include "tests/rendering/rendering_support.h"

#include <gtest/gtest.h>


namespace
{

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlue = 0xFF0000FFu;
constexpr TsRectangle kRect = {10, 10, 32, 32};

// An opaque colour overlay of blue (blend normal).
TsBitmapEffects *Overlay()
{
    TsBitmapEffects t_record = {};
    t_record.flags = 1u << kTsBitmapEffectTypeColorOverlay;
    t_record.effects[kTsBitmapEffectTypeColorOverlay] = {kBlue, 0, 0};
    TsBitmapEffects *t_effects = nullptr;
    EXPECT_TRUE(TsBitmapEffectsCopy(&t_record, t_effects));
    return t_effects;
}

// An opaque blue drop shadow of size 0 at angle 0, distance 10.
TsBitmapEffects *DropShadow()
{
    TsBitmapEffects t_record = {};
    t_record.flags = 1u << kTsBitmapEffectTypeDropShadow;
    t_record.effects[kTsBitmapEffectTypeDropShadow] = {kBlue, 3u << 4, 10u | 0x8000u};
    TsBitmapEffects *t_effects = nullptr;
    EXPECT_TRUE(TsBitmapEffectsCopy(&t_record, t_effects));
    return t_effects;
}

class SmallControlEffectsTest : public controls_test::ControlsTest
{
protected:
    // A palette without a border, its cells (inset by the border width)
    // over the whole rectangle.
    static TsControl *Palette()
    {
        TsColors *t_palette = new TsColors;
        t_palette->setflag(false, kTsObjectFlagShowBorder);
        t_palette->setborderwidth(0);
        return t_palette;
    }
    // An opaque EPS control with a black back colour and no border.
    static TsControl *Eps()
    {
        TsEPS *t_eps = new TsEPS;
        t_eps->setflag(false, kTsObjectFlagShowBorder);
        t_eps->setflag(true, kTsObjectFlagOpaque);
        EXPECT_TRUE(TsObjectColorSlots::createcolor(t_eps, 1));
        TsObjectColorSlots::color(t_eps, 1) = TsTestColor(0, 0, 0);
        return t_eps;
    }
};

} // namespace

TEST_F(SmallControlEffectsTest, AnOpaqueColourOverlayCoversTheControl)
{
    for (bool t_eps : {false, true})
    {
        SCOPED_TRACE(t_eps ? "EPS" : "colour palette");
        TsControl *t_control = t_eps ? Eps() : Palette();
        t_control->setflag(true, kTsObjectFlagVisible);
        t_control->setrect(kRect);
        t_control->setbitmapeffects(Overlay());
        TsTestCanvas t_canvas(60, 60, kWhite);
        t_canvas.context->setquality(kTsContextQualityPlain);
        t_control->draw(t_canvas.context, {0, 0, 60, 60}, false, false);
        for (uint32_t y = 0; y < 60; y++)
            for (uint32_t x = 0; x < 60; x++)
            {
                bool t_inside = x >= 10 && x < 42 && y >= 10 && y < 42;
                ASSERT_EQ(t_canvas.pixel(x, y), t_inside ? kBlue : kWhite) << x << "," << y;
            }
        t_control->destroy();
    }
}

TEST_F(SmallControlEffectsTest, ADropShadowLiesBesideTheControlAndOnlyThere)
{
    for (bool t_eps : {false, true})
    {
        SCOPED_TRACE(t_eps ? "EPS" : "colour palette");
        TsControl *t_control = t_eps ? Eps() : Palette();
        t_control->setflag(true, kTsObjectFlagVisible);
        t_control->setrect(kRect);
        t_control->setbitmapeffects(DropShadow());
        TsTestCanvas t_canvas(60, 60, kWhite);
        t_canvas.context->setquality(kTsContextQualityPlain);
        t_control->draw(t_canvas.context, {0, 0, 60, 60}, false, false);
        // The shadow is the control's shape moved 10 to the right: x 42 to
        // 51 beside it; nothing left of, above or below the control.
        for (uint32_t y = 0; y < 60; y++)
            for (uint32_t x = 0; x < 60; x++)
            {
                if (x >= 10 && x < 42 && y >= 10 && y < 42)
                    continue;
                bool t_shadow = x >= 42 && x < 52 && y >= 10 && y < 42;
                ASSERT_EQ(t_canvas.pixel(x, y), t_shadow ? kBlue : kWhite) << x << "," << y;
            }
        // Drawn through a dirty rectangle inside the shadow alone, the
        // shadow is there too.
        TsTestCanvas t_part(60, 60, kWhite);
        t_part.context->setquality(kTsContextQualityPlain);
        t_part.context->cliprect({44, 20, 4, 4});
        t_control->draw(t_part.context, {44, 20, 4, 4}, false, false);
        EXPECT_EQ(t_part.pixel(45, 21), kBlue);
        t_control->destroy();
    }
}

TEST_F(SmallControlEffectsTest, TheBlendLevelShowsTheCardThrough)
{
    // The EPS control's black at blend level 50 (opacity 127 of 255) over
    // white: 255 - 127 = 128 in each channel, within one for rounding.
    TsControl *t_control = Eps();
    t_control->setflag(true, kTsObjectFlagVisible);
    t_control->setrect(kRect);
    t_control->setopacity(50);
    TsTestCanvas t_canvas(60, 60, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    t_control->draw(t_canvas.context, {0, 0, 60, 60}, false, false);
    uint32_t t_pixel = t_canvas.pixel(20, 20);
    EXPECT_NEAR(int(t_pixel & 0xFF), 128, 1);
    EXPECT_NEAR(int(t_pixel >> 8 & 0xFF), 128, 1);
    EXPECT_EQ(t_pixel >> 24, 0xFFu);
    // External drawing leaves opacity and ink to the caller.
    TsTestCanvas t_external(60, 60, kWhite);
    t_external.context->setquality(kTsContextQualityPlain);
    t_control->draw(t_external.context, {0, 0, 60, 60}, false, true);
    EXPECT_EQ(t_external.pixel(20, 20), 0xFF000000u);
    t_control->destroy();
}

TEST_F(SmallControlEffectsTest, ASelectedEPSControlShowsItsHandles)
{
    // Handles of 8 pixels (the control is 32 a side, a third of which is
    // more) in the selection colour, black here, at the corners and the
    // middles of the edges; the red back colour between them.
    TsControl *t_control = Eps();
    TsObjectColorSlots::color(t_control, 1) = TsTestColor(255, 0, 0);
    t_control->setflag(true, kTsObjectFlagVisible);
    t_control->setrect(kRect);
    t_control->setstate(true, kTsObjectStateSelected);
    TsTestCanvas t_canvas(60, 60, kWhite);
    t_canvas.context->setquality(kTsContextQualityPlain);
    t_control->draw(t_canvas.context, {0, 0, 60, 60}, false, false);
    struct Point
    {
        uint32_t x, y, pixel;
    } const kPoints[] = {
        {10, 10, 0xFF000000u}, {17, 17, 0xFF000000u}, {18, 18, 0xFFFF0000u}, {22, 10, 0xFF000000u},
        {29, 17, 0xFF000000u}, {30, 10, 0xFFFF0000u}, {41, 10, 0xFF000000u}, {34, 22, 0xFF000000u},
        {10, 29, 0xFF000000u}, {26, 26, 0xFFFF0000u}, {41, 41, 0xFF000000u}, {25, 34, 0xFF000000u},
        {9, 9, kWhite},
    };
    for (const Point &p : kPoints)
        EXPECT_EQ(t_canvas.pixel(p.x, p.y), p.pixel) << p.x << "," << p.y;
    // Offscreen (a snapshot of the control) shows no handles.
    TsTestCanvas t_snapshot(60, 60, kWhite);
    t_snapshot.context->setquality(kTsContextQualityPlain);
    t_control->draw(t_snapshot.context, {0, 0, 60, 60}, true, false);
    EXPECT_EQ(t_snapshot.pixel(10, 10), 0xFFFF0000u);
    t_control->destroy();
}
