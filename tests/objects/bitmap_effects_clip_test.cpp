// The rectangle computations of bitmap effects: which part of an object
// must be drawn again for a dirty rectangle, the effects scaled by a whole
// factor, and whether the effects stay inside the object. The expected
// rectangles are worked out by hand from the rules: the dirty part of the
// object; for each shadow the dirty rectangle moved back by the shadow's
// offset (angle and distance rounded to whole pixels) and widened by its
// size; for each glow the dirty rectangle widened by its size; all cut to
// the object.

#include "objects/bitmap_effects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks three computations on a bitmap effects record: the part of an object to redraw for a
// dirty rectangle, scaling by a whole factor, and whether the effects stay inside the object. The
// cases are tables of plain numbers that the tests pack into the record's words, so they depend on
// the bit layout. Each flag's bit number is also the index of its effect in the record: bit 0 goes
// with effects[0], the drop shadow, and bit 4 with effects[4], the overlay.
constexpr uint32_t kDrop = 1u << 0, kInnerShadow = 1u << 1, kOuterGlow = 1u << 2, kInnerGlow = 1u << 3,
                   kOverlay = 1u << 4;

// A shadow's settings word: filter box3pass, the size and the angle.
uint32_t Shadow(uint32_t p_size, uint32_t p_angle)
{
    // The filter starts at bit 4, the size takes bits 7 to 14 and the angle starts at bit 23.
    // Shadow(4, 0) is 0x30 | 0x200 = 0x230. Angles run clockwise on the screen: 0 is right, 90
    // down and 180 left.
    return 3u << 4 | p_size << 7 | p_angle << 23;
}

// One redraw case in plain numbers. Sizes and distances of effects whose flag is not set are left
// at 0.
struct ClipCase
{
    const char *name;
    uint32_t flags;
    // The distance is kept apart from the packed word because the record stores it in a word of
    // its own.
    uint32_t drop_packed, drop_distance;
    uint32_t inner_packed, inner_distance;
    uint32_t outer_size, inner_glow_size;
    // Given as x, y, width and height. An expected width of 0 means that nothing has to be drawn.
    TsRectangle object, dirty, expected;
};

// The object is (100, 100) to (150, 120) unless the case says otherwise.
constexpr TsRectangle R = {100, 100, 50, 20};

// Blurred shadow: the dirty x range 155 to 160 moves back 10 to 145 to 150, widens by 4 to 141 to
// 154, and is cut at the object's edge 150, which leaves x 141 and width 9. All effects: the drop
// shadow reaches furthest left (110), the inner glow furthest right (135) and down (111). Extreme
// case: -32768 to 32767 moves by 32767 and widens by 255 to end at 65789, and 65789 - 32760 =
// 33029, more than a signed 16-bit value holds.
const ClipCase kClipCases[] = {
    {"no effects: the dirty part of the object", 0, 0, 0, 0, 0, 0, 0, R, {90, 90, 20, 20}, {100, 100, 10, 10}},
    {"no effects, a dirty rectangle beside the object: nothing", 0, 0, 0, 0, 0, 0, 0, R, {0, 0, 10, 10}, {0, 0, 0, 0}},
    {"a hard drop shadow to the right, dirty where it falls outside", kDrop, Shadow(0, 0), 10, 0, 0, 0, 0, R,
     {155, 105, 5, 5}, {145, 105, 5, 5}},
    {"a blurred drop shadow widens the part by its size", kDrop, Shadow(4, 0), 10, 0, 0, 0, 0, R, {155, 105, 5, 5},
     {141, 101, 9, 13}},
    {"a drop shadow's blurred fringe beyond its hard edge", kDrop, Shadow(4, 0), 10, 0, 0, 0, 0, R, {162, 105, 4, 4},
     {148, 101, 2, 12}},
    {"a dirty rectangle beyond the blur: nothing", kDrop, Shadow(4, 0), 10, 0, 0, 0, 0, R, {165, 105, 4, 4},
     {0, 0, 0, 0}},
    {"a drop shadow at 180 degrees falls to the left", kDrop, Shadow(0, 180), 10, 0, 0, 0, 0, R, {92, 105, 4, 4},
     {102, 105, 4, 4}},
    {"a drop shadow at 45 degrees, distance 10, moves 7 both ways", kDrop, Shadow(0, 45), 10, 0, 0, 0, 0, R,
     {152, 122, 4, 4}, {145, 115, 4, 4}},
    {"an outer glow reaches a dirty rectangle outside the object", kOuterGlow, 0, 0, 0, 0, 3, 0, R, {95, 95, 4, 4},
     {100, 100, 2, 2}},
    {"an inner shadow cast downwards takes the part above", kInnerShadow, 0, 0, Shadow(2, 90), 5, 0, 0, R,
     {120, 102, 10, 4}, {118, 100, 14, 6}},
    {"an inner glow widens the dirty part by its size", kInnerGlow, 0, 0, 0, 0, 0, 5, R, {120, 110, 5, 5},
     {115, 105, 15, 15}},
    {"the colour overlay reaches nothing beyond the dirty part", kOverlay, 0, 0, 0, 0, 0, 0, R, {140, 110, 20, 20},
     {140, 110, 10, 10}},
    {"all effects together: the union of their parts", kDrop | kInnerShadow | kOuterGlow | kInnerGlow | kOverlay,
     Shadow(0, 0), 10, Shadow(2, 90), 5, 3, 5, R, {120, 102, 10, 4}, {110, 100, 25, 11}},
    {"extreme edges and offsets do not wrap", kDrop, Shadow(255, 180), 32767, 0, 0, 0, 0, {32760, 0, 65535, 10},
     {-32768, 0, 65535, 10}, {32760, 0, 33029, 10}},
};

} // namespace

TEST(BitmapEffectsClip, ThePartOfTheObjectToDrawAgain)
{
    for (const ClipCase &t_case : kClipCases)
    {
        SCOPED_TRACE(t_case.name);
        TsBitmapEffects t_effects = {};
        t_effects.flags = t_case.flags;
        // Bit 15 beside the distance is the knockout bit. It is set in each case so that a
        // computation that took it for part of the distance would give a wrong rectangle.
        t_effects.effects[0] = {0xBF000000u, t_case.drop_packed, t_case.drop_distance | 0x8000u};
        t_effects.effects[1] = {0xBF000000u, t_case.inner_packed, t_case.inner_distance};
        // A glow has no offset. The bits where a shadow keeps its angle are filled here, and must
        // not move the rectangle.
        t_effects.effects[2] = {0xBF000000u, 3u << 4 | t_case.outer_size << 7 | 255u << 23, 0};
        t_effects.effects[3] = {0xBF000000u, 3u << 4 | t_case.inner_glow_size << 7 | 255u << 23, 0};
        TsRectangle t_clip = TsBitmapEffectsComputeClip(&t_effects, t_case.object, t_case.dirty);
        // Any rectangle without width or without height counts as nothing, so its position is not
        // compared.
        if (t_case.expected.width == 0)
        {
            EXPECT_TRUE(t_clip.width == 0 || t_clip.height == 0);
            continue;
        }
        EXPECT_EQ(t_clip.x, t_case.expected.x);
        EXPECT_EQ(t_clip.y, t_case.expected.y);
        EXPECT_EQ(t_clip.width, t_case.expected.width);
        EXPECT_EQ(t_clip.height, t_case.expected.height);
    }
}

// With no record the answer is the plain intersection: x 140 to 170 is cut to 150 and y 90 to 105
// starts at 100, giving 10 by 5.
TEST(BitmapEffectsClip, NoRecordGivesTheDirtyPartOfTheObject)
{
    TsRectangle t_clip = TsBitmapEffectsComputeClip(nullptr, R, {140, 90, 30, 15});
    EXPECT_EQ(t_clip.x, 140);
    EXPECT_EQ(t_clip.y, 100);
    EXPECT_EQ(t_clip.width, 10);
    EXPECT_EQ(t_clip.height, 5);
}

// Sizes stop at 255 and distances at 32767, the most their bits can hold: 3 * 100 = 300 becomes
// 255, and 2 * 20000 = 40000 becomes 32767. Factor 0 gives 0 for both, and the factor of
// 4000000000 must reach the limits rather than wrap.
TEST(BitmapEffectsScale, SizesAndDistancesGrowByTheFactorUpToTheirLimits)
{
    struct Case
    {
        uint32_t factor, size, distance, scaled_size, scaled_distance;
    } const kCases[] = {
        {1, 5, 5, 5, 5},
        {2, 5, 5, 10, 10},
        {3, 100, 7, 255, 21},
        {2, 200, 20000, 255, 32767},
        {0, 9, 9, 0, 0},
        {4000000000u, 1, 1, 255, 32767},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.factor);
        TsBitmapEffects t_effects = {};
        t_effects.flags = kDrop | kInnerShadow | kOuterGlow | kInnerGlow | kOverlay;
        // Blend 1, filter 2, spread 9 and angle 300 around the size; the
        // knockout bit beside the distance.
        uint32_t t_other = 1u | 2u << 4 | 9u << 15 | 300u << 23;
        // Glows carry other values in the high bits than shadows do, including bit 31, to show
        // that scaling keeps these too.
        uint32_t t_glow_other = 1u | 2u << 4 | 9u << 15 | 77u << 23 | 1u << 31;
        t_effects.effects[0] = {0x80112233u, t_other | t_case.size << 7, 0x8000u | t_case.distance};
        t_effects.effects[1] = {0x80112233u, t_other | t_case.size << 7, t_case.distance};
        t_effects.effects[2] = {0x80112233u, t_glow_other | t_case.size << 7, 0};
        t_effects.effects[3] = {0x80112233u, t_glow_other | t_case.size << 7, 0};
        t_effects.effects[4] = {0x80112233u, 6u, 0};
        TsBitmapEffectsScale(&t_effects, t_case.factor);
        // Comparing the whole word also catches a size that spills over: 300 would need a ninth
        // bit, at bit 15, where the spread begins.
        EXPECT_EQ(t_effects.effects[0].packed, t_other | t_case.scaled_size << 7);
        // An unlimited 40000 is 0x9C40, whose bit 15 would run into the knockout bit.
        EXPECT_EQ(t_effects.effects[0].offset, 0x8000u | t_case.scaled_distance);
        EXPECT_EQ(t_effects.effects[1].packed, t_other | t_case.scaled_size << 7);
        EXPECT_EQ(t_effects.effects[1].offset, t_case.scaled_distance);
        EXPECT_EQ(t_effects.effects[2].packed, t_glow_other | t_case.scaled_size << 7);
        EXPECT_EQ(t_effects.effects[3].packed, t_glow_other | t_case.scaled_size << 7);
        EXPECT_EQ(t_effects.effects[2].offset, 0u);
        // The overlay has no size; colours never change.
        EXPECT_EQ(t_effects.effects[4].packed, 6u);
        for (const TsBitmapEffect &t_effect : t_effects.effects)
            EXPECT_EQ(t_effect.color, 0x80112233u);
    }
}

// Just the outer glow is switched on. The drop shadow's record holds a size and a distance but no
// flag, so it must come out unscaled, while the glow's size goes from 5 to 10.
TEST(BitmapEffectsScale, AbsentEffectsAndNoRecordAreLeftAlone)
{
    TsBitmapEffects t_effects = {};
    t_effects.flags = kOuterGlow;
    t_effects.effects[0] = {0, 5u << 7, 5};
    t_effects.effects[2] = {0, 5u << 7, 0};
    TsBitmapEffectsScale(&t_effects, 2);
    EXPECT_EQ(t_effects.effects[0].packed, 5u << 7);
    EXPECT_EQ(t_effects.effects[0].offset, 5u);
    EXPECT_EQ(t_effects.effects[2].packed, 10u << 7);
    // Passes if it returns, as there is no record to compare.
    TsBitmapEffectsScale(nullptr, 2);
}

// Tries all 32 combinations of the five flags. No record counts as staying inside.
TEST(BitmapEffectsInterior, OnlyADropShadowOrAnOuterGlowReachesOutside)
{
    EXPECT_TRUE(TsBitmapEffectsIsInteriorOnly(nullptr));
    TsBitmapEffects t_effects = {};
    for (uint32_t t_flags = 0; t_flags < 32; t_flags++)
    {
        SCOPED_TRACE(t_flags);
        // The records stay zero, so the flags alone decide: even a drop shadow of size 0 and
        // distance 0 counts as reaching outside.
        t_effects.flags = t_flags;
        EXPECT_EQ(TsBitmapEffectsIsInteriorOnly(&t_effects), (t_flags & (kDrop | kOuterGlow)) == 0);
    }
}
