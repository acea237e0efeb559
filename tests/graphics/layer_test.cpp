// Layers: begins that only count, opacity layers, empty clips, and the
// bitmap effects (drop shadow, knockout, colour overlay, inner shadow).

#include "graphics/graphics-private.h"

#include "context_support.h"

using GraphicsLayer = DrawingTest;

TEST_F(GraphicsLayer, PlainBeginsOnlyCount)
{
    TsGContextBegin(context, false);
    EXPECT_EQ(context->layer->nesting, 1);
    EXPECT_EQ(context->layer->next, nullptr);
    FillRect({0, 0, 2, 2});
    EXPECT_EQ(At(0, 0), 0xFF000000u);
    TsGContextEnd(context);
    EXPECT_EQ(context->layer->nesting, 0);
    // An end with no begin on the bottom layer does nothing.
    TsGContextEnd(context);
    EXPECT_TRUE(TsGContextIsValid(context));
}

TEST_F(GraphicsLayer, OpacityLayerCompositesAtTheEnd)
{
    TsGContextSetOpacity(context, 0.5f);
    TsGContextBegin(context, false);
    ASSERT_NE(context->layer->next, nullptr);
    EXPECT_EQ(context->state->opacity, 1.0f);
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    FillRect({0, 0, 4, 4});
    FillRect({2, 2, 4, 4});
    EXPECT_EQ(At(0, 0), 0u); // still in the layer
    TsGContextSave(context); // left unbalanced inside the layer
    TsGContextEnd(context);
    EXPECT_EQ(context->layer->next, nullptr);
    EXPECT_EQ(context->state->opacity, 0.5f);
    EXPECT_EQ(context->state->next, nullptr);
    // The overlap is not darker: the layer composites once at alpha 127.
    EXPECT_EQ(At(0, 0), 0x7F7F0000u);
    EXPECT_EQ(At(3, 3), 0x7F7F0000u);
}

TEST_F(GraphicsLayer, RestoreInsideALayerKeepsTheMarkedState)
{
    TsGContextSetOpacity(context, 0.5f);
    TsGContextBegin(context, true);
    TsGContextRestore(context);
    EXPECT_TRUE(TsGContextIsValid(context));
    ASSERT_NE(context->state->next, nullptr);
    EXPECT_TRUE(context->state->next->layer_mark);
    TsGContextEnd(context);
    EXPECT_FALSE(context->state->layer_mark);
}

TEST_F(GraphicsLayer, EmptyClipLayerLeavesTheTarget)
{
    TsGContextClipToRect(context, {0, 0, 0, 0});
    TsGContextSetOpacity(context, 0.5f);
    TsGContextBegin(context, true);
    EXPECT_EQ(context->layer->nesting, 1);
    FillRect({0, 0, 16, 16});
    TsGContextEnd(context);
    EXPECT_EQ(context->layer->nesting, 0);
    EXPECT_EQ(CountCovered(), 0);
}

TEST_F(GraphicsLayer, LayerKeepsTheClipAndTheTransform)
{
    TsGContextClipToRect(context, {4, 4, 8, 8});
    TsGContextTranslateCTM(context, 2, 0);
    TsGContextBegin(context, true);
    FillRect({0, 0, 16, 16});
    TsGContextEnd(context);
    EXPECT_EQ(CountCovered(), 64);
    EXPECT_EQ(At(4, 4), 0xFF000000u);
    EXPECT_EQ(At(3, 4), 0u);
}

namespace
{
TsGBitmapEffects DropShadow(uint32_t p_colour, float p_offset, bool p_knockout)
{
    TsGBitmapEffects t_effects{};
    t_effects.flags = kTsGBitmapEffectsDropShadow;
    t_effects.drop_shadow = TsGShadowEffect{p_colour, kTsGBlendModeSourceOver, 0, 0, p_offset, p_offset, p_knockout};
    return t_effects;
}
} // namespace

TEST_F(GraphicsLayer, HardDropShadowIsTheShapeMoved)
{
    Make(24, 24);
    TsGBitmapEffects t_effects = DropShadow(0x800000FF, 5, false);
    TsGContextBeginWithEffects(context, {0, 0, 24, 24}, t_effects);
    TsGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    FillRect({2, 2, 6, 6});
    TsGContextEnd(context);
    EXPECT_EQ(At(3, 3), 0xFFFF0000u);
    // The shadow: the shape's coverage moved by 5, in blue at about half alpha.
    uint32_t t_shadow = At(11, 11);
    EXPECT_NEAR(double(t_shadow >> 24), 128, 1);
    EXPECT_NEAR(double(t_shadow & 0xFF), 128, 1);
    EXPECT_EQ(At(13, 13), 0u);
    EXPECT_EQ(At(7, 7), 0xFFFF0000u); // content over the shadow
    EXPECT_NE(At(8, 8), 0u);           // shadow only
}

TEST_F(GraphicsLayer, KnockoutShadowIsCutByTheShape)
{
    // Under a half-covering shape the knocked-out shadow keeps about half its
    // strength; beside the shape it is as strong as the shape.
    uint32_t t_blue[2], t_outside[2];
    for (int t_knockout = 0; t_knockout < 2; t_knockout++)
    {
        Make(24, 24);
        TsGContextBeginWithEffects(context, {0, 0, 24, 24}, DropShadow(0xFF0000FF, 2, t_knockout != 0));
        TsGContextSetFillRGBAColor(context, 1, 0, 0, 0.5f);
        FillRect({2, 2, 6, 6});
        TsGContextEnd(context);
        t_blue[t_knockout] = At(4, 4) & 0xFF;
        t_outside[t_knockout] = At(9, 9);
    }
    EXPECT_NEAR(double(t_blue[1]), t_blue[0] / 2.0, 4);
    EXPECT_EQ(t_outside[0], 0x7F00007Fu); // the shadow of a half-covering shape
    EXPECT_EQ(t_outside[1], 0x7F00007Fu); // the shadow of a half-covering shape
}

TEST_F(GraphicsLayer, ColourOverlayAndInnerShadow)
{
    TsGBitmapEffects t_effects{};
    t_effects.flags = kTsGBitmapEffectsColorOverlay;
    t_effects.color_overlay = TsGColorOverlayEffect{0xFF00FF00, kTsGBlendModeSourceOver};
    TsGContextBeginWithEffects(context, {0, 0, 16, 16}, t_effects);
    FillRect({2, 2, 4, 4});
    TsGContextEnd(context);
    EXPECT_EQ(At(3, 3), 0xFF00FF00u);
    EXPECT_EQ(At(8, 8), 0u);

    // An inner shadow moved entirely off the shape shades all of it.
    Make(16, 16);
    t_effects.flags = kTsGBitmapEffectsInnerShadow;
    t_effects.inner_shadow = TsGShadowEffect{0x80FFFFFF, kTsGBlendModeSourceOver, 0, 0, 10, 10, false};
    TsGContextBeginWithEffects(context, {0, 0, 16, 16}, t_effects);
    FillRect({2, 2, 4, 4});
    TsGContextEnd(context);
    uint32_t t_pixel = At(3, 3);
    EXPECT_EQ(t_pixel >> 24, 0xFFu);
    EXPECT_NEAR(double(t_pixel & 0xFF), 128, 2);
    EXPECT_EQ(At(8, 8), 0u);
}

TEST_F(GraphicsLayer, EffectsWithOpacityAndRotatedSizes)
{
    // Under a rotation the mapped sizes may come out negative; the blur
    // takes their magnitude and the draw stays sound.
    Make(24, 24);
    TsGContextTranslateCTM(context, 12, 12);
    TsGContextRotateCTM(context, 135);
    TsGContextSetOpacity(context, 0.5f);
    TsGBitmapEffects t_effects{};
    t_effects.flags = kTsGBitmapEffectsOuterGlow | kTsGBitmapEffectsDropShadow;
    t_effects.outer_glow = TsGOuterGlowEffect{0xFFFFFF00, kTsGBlendModeSourceOver, 3, 0.5f, false};
    t_effects.drop_shadow = TsGShadowEffect{0xFF000000, kTsGBlendModeMultiply, 2, 0, 2, 2, false};
    TsGContextBeginWithEffects(context, {-4, -4, 8, 8}, t_effects);
    FillRect({-2, -2, 4, 4});
    TsGContextEnd(context);
    EXPECT_TRUE(TsGContextIsValid(context));
    EXPECT_GT(CountCovered(), 16);
}
