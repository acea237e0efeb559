// An object's bitmap-effects record as the drawing contexts read it: the
// record's words reach the library's layer effects through the hook the
// object model installs.

#include "objects/bitmap_effects.h"
#include "rendering/graphics_context.h"

#include <gtest/gtest.h>

TEST(BitmapEffectsDrawing, RecordsConvertToLayerEffects)
{
    TsBitmapEffects t_effects{};
    t_effects.flags = 1u << kTsBitmapEffectTypeDropShadow | 1u << kTsBitmapEffectTypeColorOverlay;
    TsBitmapEffect &t_shadow = t_effects.effects[kTsBitmapEffectTypeDropShadow];
    t_shadow.color = 0xC0102030;
    t_shadow.packed = 1 | 10u << 7 | 255u << 15 | 180u << 23; // multiply, size 10, spread 255, 180 degrees
    t_shadow.offset = 6;                                     // distance 6, no knockout
    t_effects.effects[kTsBitmapEffectTypeColorOverlay].color = 0xFF00FF00;

    TsGBitmapEffects t_layer;
    ASSERT_TRUE(TsGraphicsContextConvertBitmapEffects(&t_effects, t_layer));
    EXPECT_EQ(t_layer.flags, kTsGBitmapEffectsDropShadow | kTsGBitmapEffectsColorOverlay);
    EXPECT_EQ(t_layer.drop_shadow.colour, 0xC0102030u);
    EXPECT_EQ(t_layer.drop_shadow.blend_mode, kTsGBlendModeMultiply);
    EXPECT_FLOAT_EQ(t_layer.drop_shadow.size, 10);
    EXPECT_FLOAT_EQ(t_layer.drop_shadow.spread, 1);
    EXPECT_FLOAT_EQ(t_layer.drop_shadow.x_offset, -6);
    EXPECT_FLOAT_EQ(t_layer.drop_shadow.y_offset, 0);
    EXPECT_FALSE(t_layer.drop_shadow.knockout);
    EXPECT_EQ(t_layer.color_overlay.colour, 0xFF00FF00u);
    EXPECT_EQ(t_layer.color_overlay.blend_mode, kTsGBlendModeSourceOver);
}
