// Regions: set operations checked against an independent pixel-grid model and
// against pixman's own region arithmetic on random rectangle sets; iteration
// order and stopping; mapping through transforms.

#include "graphics/graphics.h"

#include <pixman.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// The model covers cells 0 to 63 both ways. Whatever lies outside has no cell, which is why
// regions are cut to this square before areas are compared.
constexpr int kGrid = 64;

// One byte a cell, holding just 0 or 1. It works cell by cell with no rectangle lists, so it
// shares no method with the regions it checks.
struct Model
{
    std::vector<uint8_t> cells = std::vector<uint8_t>(kGrid * kGrid, 0);
    // Rectangles are half-open: the far edge is outside. The width is cast to int to keep the sum
    // signed: for x = -4 and width 2 the edge is -2 and no cell matches, whereas an unsigned sum
    // would wrap to a huge edge.
    void Add(const TsGIntegerRectangle &r, bool p_intersect)
    {
        for (int y = 0; y < kGrid; y++)
            for (int x = 0; x < kGrid; x++)
            {
                bool t_inside = x >= r.x && x < r.x + int(r.width) && y >= r.y && y < r.y + int(r.height);
                uint8_t &c = cells[y * kGrid + x];
                c = p_intersect ? (c && t_inside) : (c || t_inside);
            }
    }
    // The sum is a count because cells hold only 0 or 1.
    int Area() const
    {
        int n = 0;
        for (uint8_t c : cells)
            n += c;
        return n;
    }
};

// Widens before multiplying so that a large rectangle does not overflow 32 bits, and returns true
// to keep the iteration going.
bool AddArea(void *p_context, const TsGIntegerRectangle &r)
{
    *static_cast<uint64_t *>(p_context) += uint64_t(r.width) * r.height;
    return true;
}

// Adds up the pieces as they are handed out. An overlap between pieces would be counted twice, so
// comparing this with a known area also checks that they are disjoint.
uint64_t IteratedArea(TsGRegionRef p_region)
{
    uint64_t t_area = 0;
    EXPECT_TRUE(TsGRegionIterate(p_region, AddArea, &t_area));
    return t_area;
}

// Owns one region for a scope. The destructor runs even when a failed ASSERT returns from the test
// early.
struct RegionGuard
{
    TsGRegionRef region = nullptr;
    RegionGuard() { EXPECT_TRUE(TsGRegionCreate(region)); }
    ~RegionGuard() { TsGRegionDestroy(region); }
};
} // namespace

// Builds two sets of 12 rectangles in three forms each, joins the sets by union in even rounds and
// intersection in odd ones, then compares the results.
TEST(GraphicsRegion, RandomSetsMatchPixelModelAndPixman)
{
    std::mt19937 t_random(24);
    // Positions run from -4 to 64 and sizes from 0 to 24, so rectangles may be empty, cross an
    // edge of the grid or lie wholly outside it.
    std::uniform_int_distribution<int> t_coord(-4, kGrid), t_size(0, 24);
    for (int t_round = 0; t_round < 60; t_round++)
    {
        RegionGuard t_region, t_other;
        Model t_model, t_other_model;
        pixman_region32_t t_pixman, t_pixman_other;
        pixman_region32_init(&t_pixman);
        pixman_region32_init(&t_pixman_other);
        for (int i = 0; i < 12; i++)
        {
            // Braces evaluate their items left to right, so the draws are taken in a fixed order:
            // x, y, width, height.
            TsGIntegerRectangle r{t_coord(t_random), t_coord(t_random), uint32_t(t_size(t_random)), uint32_t(t_size(t_random))};
            TsGIntegerRectangle o{t_coord(t_random), t_coord(t_random), uint32_t(t_size(t_random)), uint32_t(t_size(t_random))};
            ASSERT_TRUE(TsGRegionAddRect(t_region.region, r));
            ASSERT_TRUE(TsGRegionAddRect(t_other.region, o));
            t_model.Add(r, false);
            t_other_model.Add(o, false);
            pixman_region32_union_rect(&t_pixman, &t_pixman, r.x, r.y, r.width, r.height);
            pixman_region32_union_rect(&t_pixman_other, &t_pixman_other, o.x, o.y, o.width, o.height);
        }
        bool t_intersect = t_round % 2 == 1;
        if (t_intersect)
        {
            ASSERT_TRUE(TsGRegionIntersectRegion(t_region.region, t_other.region));
            pixman_region32_intersect(&t_pixman, &t_pixman, &t_pixman_other);
            for (int i = 0; i < kGrid * kGrid; i++)
                t_model.cells[i] = t_model.cells[i] && t_other_model.cells[i];
        }
        else
        {
            ASSERT_TRUE(TsGRegionAddRegion(t_region.region, t_other.region));
            pixman_region32_union(&t_pixman, &t_pixman, &t_pixman_other);
            for (int i = 0; i < kGrid * kGrid; i++)
                t_model.cells[i] = t_model.cells[i] || t_other_model.cells[i];
        }
        // Clip everything to the model's grid so that the areas compare.
        ASSERT_TRUE(TsGRegionIntersectRect(t_region.region, {0, 0, kGrid, kGrid}));
        pixman_region32_intersect_rect(&t_pixman, &t_pixman, 0, 0, kGrid, kGrid);

        // Equal areas alone could hide misplaced pieces, and the point checks below would not
        // notice overlapping ones; the two together catch both.
        EXPECT_EQ(IteratedArea(t_region.region), uint64_t(t_model.Area()));
        for (int y = 0; y < kGrid; y++)
            for (int x = 0; x < kGrid; x++)
            {
                bool t_expected = t_model.cells[y * kGrid + x] != 0;
                ASSERT_EQ(TsGRegionContainsPoint(t_region.region, x, y), t_expected) << x << "," << y;
                // The null argument says that the box holding the point is not wanted.
                ASSERT_EQ(bool(pixman_region32_contains_point(&t_pixman, x, y, nullptr)), t_expected);
            }
        EXPECT_EQ(TsGRegionIsEmpty(t_region.region), t_model.Area() == 0);
        pixman_region32_fini(&t_pixman);
        pixman_region32_fini(&t_pixman_other);
    }
}

TEST(GraphicsRegion, OverlappingRectanglesIterateWithoutOverlap)
{
    RegionGuard t_region;
    EXPECT_TRUE(TsGRegionAddRect(t_region.region, {0, 0, 10, 10}));
    EXPECT_TRUE(TsGRegionAddRect(t_region.region, {5, 5, 10, 10}));
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(t_region.region);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.width, 15u);
    EXPECT_EQ(t_bounds.height, 15u);
    // 100 + 100 less the shared 5 by 5 square, 25, makes 175.
    EXPECT_EQ(IteratedArea(t_region.region), 175u);

    // Iteration runs top band first and stops when the callback says so.
    int t_calls = 0;
    // Without captures the lambda converts to a plain function pointer, so the counter travels
    // through the context argument.
    auto t_stop = [](void *p_context, const TsGIntegerRectangle &r) {
        ++*static_cast<int *>(p_context);
        EXPECT_EQ(r.y, 0);
        return false;
    };
    // False here means that the callback stopped the iteration, not that the region is bad.
    EXPECT_FALSE(TsGRegionIterate(t_region.region, t_stop, &t_calls));
    EXPECT_EQ(t_calls, 1);

    RegionGuard t_empty;
    t_calls = 0;
    // With no rectangles the callback is not called and cannot stop anything, so the result is
    // true.
    EXPECT_TRUE(TsGRegionIterate(t_empty.region, t_stop, &t_calls));
    EXPECT_EQ(t_calls, 0);
}

TEST(GraphicsRegion, NullHandlesReadAsEmptyAndFail)
{
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(nullptr);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.width, 0u);
    EXPECT_TRUE(TsGRegionIsEmpty(nullptr));
    EXPECT_FALSE(TsGRegionAddRect(nullptr, {0, 0, 1, 1}));
    TsGRegionRef t_copy = nullptr;
    EXPECT_FALSE(TsGRegionCopy(nullptr, t_copy));
    EXPECT_FALSE(TsGRegionCopyWithTransform(nullptr, TsGAffineTransformMakeIdentity(), t_copy));
    EXPECT_EQ(t_copy, nullptr);
    TsGRegionDestroy(nullptr);

    RegionGuard t_region;
    // An empty rectangle is accepted and leaves an empty region; it is not an error.
    EXPECT_TRUE(TsGRegionSetRect(t_region.region, {3, 3, 0, 5}));
    EXPECT_TRUE(TsGRegionIsEmpty(t_region.region));
    // A far edge past the 32-bit limit is cut, not wrapped.
    EXPECT_TRUE(TsGRegionSetRect(t_region.region, {INT32_MAX - 5, 0, 100, 1}));
    // The edge is cut to INT32_MAX, which leaves INT32_MAX - (INT32_MAX - 5) = 5 columns.
    EXPECT_EQ(TsGRegionGetBounds(t_region.region).width, 5u);
}

TEST(GraphicsRegion, TransformRoundsOutwardAndRotatesThroughTheOutline)
{
    RegionGuard t_pixel;
    EXPECT_TRUE(TsGRegionSetRect(t_pixel.region, {1, 1, 1, 1}));
    TsGRegionRef t_scaled = nullptr;
    ASSERT_TRUE(TsGRegionCopyWithTransform(t_pixel.region, TsGAffineTransformMakeScale(1.5f, 1.5f), t_scaled));
    TsGIntegerRectangle t_bounds = TsGRegionGetBounds(t_scaled);
    // The pixel spans 1 to 2, scaled 1.5 to 3; rounding outward gives 1 to 3, two columns.
    EXPECT_EQ(t_bounds.x, 1);
    EXPECT_EQ(t_bounds.width, 2u);
    TsGRegionDestroy(t_scaled);

    TsGRegionRef t_moved = nullptr;
    ASSERT_TRUE(TsGRegionCopyWithTransform(t_pixel.region, TsGAffineTransformMakeTranslation(0.5f, 0), t_moved));
    // Moved by half a pixel, 1.5 to 2.5 touches two columns, while the rows stay on whole pixels
    // and keep their height of 1.
    EXPECT_EQ(TsGRegionGetBounds(t_moved).width, 2u);
    EXPECT_EQ(TsGRegionGetBounds(t_moved).height, 1u);
    TsGRegionDestroy(t_moved);

    // A 20-pixel square turned by 45 degrees about the origin is a diamond:
    // its centre column is covered along its full height, its bounding box
    // corners are not.
    RegionGuard t_square;
    EXPECT_TRUE(TsGRegionSetRect(t_square.region, {0, 0, 20, 20}));
    TsGRegionRef t_diamond = nullptr;
    ASSERT_TRUE(TsGRegionCopyWithTransform(t_square.region, TsGAffineTransformMakeRotation(45), t_diamond));
    TsGIntegerRectangle t_box = TsGRegionGetBounds(t_diamond);
    // The diagonal is 20 * 1.414, about 28.3. Rounding both ends of -14.14 to 14.14 outward would
    // give 30 and fail.
    EXPECT_NEAR(int(t_box.width), 28, 1);
    EXPECT_NEAR(int(t_box.height), 28, 1);
    // These points also fix the direction of the turn: turned the other way, the diamond would lie
    // to the right of the origin and miss both.
    EXPECT_TRUE(TsGRegionContainsPoint(t_diamond, 0, 14));
    EXPECT_TRUE(TsGRegionContainsPoint(t_diamond, 0, 1));
    EXPECT_FALSE(TsGRegionContainsPoint(t_diamond, t_box.x + 1, t_box.y + 1));
    EXPECT_FALSE(TsGRegionContainsPoint(t_diamond, t_box.x + int(t_box.width) - 2, t_box.y + int(t_box.height) - 2));
    // Its area is about the square's.
    uint64_t t_area = IteratedArea(t_diamond);
    // Turning keeps the area at 20 * 20 = 400; the tolerance is for pixels cut by the slanted
    // edges.
    EXPECT_NEAR(double(t_area), 400.0, 30.0);
    TsGRegionDestroy(t_diamond);
}

TEST(GraphicsRegion, HugeRotatedMappingsFailCleanly)
{
    RegionGuard t_pixel;
    EXPECT_TRUE(TsGRegionSetRect(t_pixel.region, {0, 0, 1, 1}));
    // The turned pixel would be about 13.7 million rows high. That still fits 32-bit coordinates,
    // so the expected failure is not a matter of coordinate range.
    TsGAffineTransform t_huge = TsGAffineTransformScale(TsGAffineTransformMakeRotation(30), 1e7f, 1e7f);
    TsGRegionRef t_copy = nullptr;
    EXPECT_FALSE(TsGRegionCopyWithTransform(t_pixel.region, t_huge, t_copy));
    // A failed copy leaves the handle null, so the same variable can take the next copy.
    EXPECT_EQ(t_copy, nullptr);
    // Scale and translation alone stay cheap at any size.
    ASSERT_TRUE(TsGRegionCopyWithTransform(t_pixel.region, TsGAffineTransformMakeScale(1e6f, 1e6f), t_copy));
    EXPECT_EQ(TsGRegionGetBounds(t_copy).width, 1000000u);
    TsGRegionDestroy(t_copy);
}
