// The geometry helpers against a small table of shapes: rectangle
// arithmetic, point lists and their hit tests, rounded outlines, grid
// snapping and mask shifts.

#include "foundation_support.h"

#include <gtest/gtest.h>

#include "script/geometry.h"
#include "startup/interface_globals.h"

namespace
{

bool Same(const TsRectangle &a, const TsRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Text(const TsRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class GeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        script_test::StartFoundation();
        TsU_initquartercircle();
    }
};

TEST_F(GeometryTest, RectangleArithmetic)
{
    // Rectangle a spans 10 to 30 both ways; b spans 25 to 35 across and 5 to 15 down. Their
    // overlap is therefore 25 to 30 by 10 to 15, and their union 10 to 35 by 5 to 30. The empty
    // one has no width but keeps a position, which the results preserve.
    const TsRectangle a{10, 10, 20, 20}, b{25, 5, 10, 10}, far{100, 100, 5, 5}, empty{3, 4, 0, 9};
    // Compute counts both end points: from 5 to 10 is a width of 6. Reducing 3 by 2 on each side
    // would give -1, so the size stops at 0. Centering 7 in 4 gives -1.5, which rounds down to -2.
    // Bounding moves without resizing: 100 - 20 puts x at 80, and a rectangle that is too wide
    // starts at 0 and keeps its 200.
    const struct
    {
        const char *what;
        TsRectangle got;
        TsRectangle want;
    } kCases[] = {
        {"intersect", TsU_intersect_rect(a, b), {25, 10, 5, 5}},
        {"intersect apart", TsU_intersect_rect(a, far), {100, 100, 0, 0}},
        {"intersect empty", TsU_intersect_rect(a, empty), empty},
        {"union", TsU_union_rect(a, b), {10, 5, 25, 25}},
        {"union empty", TsU_union_rect(empty, b), b},
        {"compute", TsU_compute_rect(10, 10, 5, 20), {5, 10, 6, 11}},
        {"reduce 3x3 by 2", TsU_reduce_rect({0, 0, 3, 3}, 2), {2, 2, 0, 0}},
        {"reduce negative", TsU_reduce_rect({5, 5, 2, 2}, -1), {4, 4, 4, 4}},
        {"center", TsU_center_rect({0, 0, 11, 11}, {0, 0, 4, 4}), {3, 3, 4, 4}},
        {"center larger", TsU_center_rect({0, 0, 4, 4}, {0, 0, 7, 7}), {-2, -2, 7, 7}},
        {"bound", TsU_bound_rect({90, 95, 20, 20}, 0, 0, 100, 100), {80, 80, 20, 20}},
        {"bound too large", TsU_bound_rect({-5, 50, 200, 10}, 0, 0, 100, 100), {0, 50, 200, 10}},
        {"clip", TsU_clip_rect({-5, -5, 10, 10}, 0, 0, 100, 100), {0, 0, 5, 5}},
        {"scale up", TsU_scale_rect({1, 2, 3, 4}, 2), {2, 4, 6, 8}},
        {"scale down", TsU_scale_rect({3, 5, 7, 9}, -2), {1, 2, 3, 4}},
        {"offset", TsU_offset_rect(a, -3, 4), {7, 14, 20, 20}},
    };
    for (const auto &t_case : kCases)
        EXPECT_TRUE(Same(t_case.got, t_case.want)) << t_case.what << ": " << Text(t_case.got);

    EXPECT_TRUE(TsU_point_in_rect(a, 10, 15));  // the left edge is inside
    EXPECT_FALSE(TsU_point_in_rect(a, 30, 15)); // the right edge is not
    // The inner rectangle comes first. The small one ends at 17, well within 30, while b starts at
    // y 5, above the top of a.
    EXPECT_TRUE(TsU_rect_in_rect({12, 12, 5, 5}, a));
    EXPECT_FALSE(TsU_rect_in_rect(b, a));
}

TEST_F(GeometryTest, PolygonAndPolylineHits)
{
    // A closed square (the last point repeats the first) and an open
    // L-shaped line.
    TsPoint t_square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const struct
    {
        int16_t x, y;
        bool inside;
    } kInside[] = {{5, 5, true}, {15, 5, false}, {-1, 5, false}, {5, 11, false}, {9, 1, true}};
    for (const auto &t_case : kInside)
        EXPECT_EQ(TsU_point_in_polygon(t_square, 5, t_case.x, t_case.y), t_case.inside) << t_case.x << "," << t_case.y;
    // The points are moved back.
    EXPECT_EQ(t_square[2].x, 10);
    // A single point encloses nothing, so the answer is false even though the coordinates lie
    // inside the full square.
    EXPECT_FALSE(TsU_point_in_polygon(t_square, 1, 5, 5));

    // The checks compare squared distances. At width 1 the limit is 16, so 3 away (9) hits and 4
    // away (16) misses. At width 8 the limit is 32, so 5 away (25) hits. The point 22,10 is 2 from
    // the vertical segment, and 10,10 is 10 from both.
    const TsPoint t_line[] = {{0, 0}, {20, 0}, {20, 20}};
    EXPECT_TRUE(TsU_point_on_line(t_line, 3, 10, 3, 1));   // 9 < 16
    EXPECT_FALSE(TsU_point_on_line(t_line, 3, 10, 4, 1));  // 16 is not below 16
    EXPECT_TRUE(TsU_point_on_line(t_line, 3, 10, 5, 8));   // wider line: 16 + 16
    EXPECT_TRUE(TsU_point_on_line(t_line, 3, 22, 10, 1));  // the second segment
    EXPECT_FALSE(TsU_point_on_line(t_line, 3, 10, 10, 1));

    // The middle entry separates two point lists. It must not be moved: shifted by 5 it would no
    // longer equal kTsPointSeparator and the lists would run together.
    TsPoint t_points[] = {{1, 1}, {kTsPointSeparator, kTsPointSeparator}, {2, 2}};
    TsU_offset_points(t_points, 3, 5, 5);
    EXPECT_EQ(t_points[0].x, 6);
    EXPECT_EQ(t_points[1].x, kTsPointSeparator);
    EXPECT_EQ(t_points[2].y, 7);
}

TEST_F(GeometryTest, PointListsFromText)
{
    // An invalid text still yields points. A blank line or an unreadable pair becomes a separator
    // and makes the result false; for "10,x" the whole pair is replaced, including the readable
    // 10. Fractions are rounded, so 1.6 becomes 2.
    const struct
    {
        const char *text;
        bool valid;
        std::vector<std::pair<int16_t, int16_t>> points;
    } kCases[] = {
        {"10,20\n30,40", true, {{10, 20}, {30, 40}}},
        {"10,20\n\n30,40", false, {{10, 20}, {kTsPointSeparator, kTsPointSeparator}, {30, 40}}},
        {"1.6,2", true, {{2, 2}}},
        {"10,x", false, {{kTsPointSeparator, kTsPointSeparator}}},
        // A stray sign the scanner cannot read ends the text all the same.
        {"1,2\n-", false, {{1, 2}, {kTsPointSeparator, kTsPointSeparator}}},
    };
    for (const auto &t_case : kCases)
    {
        TsPoint *t_points = nullptr;
        uint32_t t_count = 0;
        TsStringRef t_text = nullptr;
        ASSERT_TRUE(TsStringCreateWithCString(t_case.text, t_text));
        EXPECT_EQ(TsU_parsepoints(t_points, t_count, t_text), t_case.valid) << t_case.text;
        // Has to stop the test on a mismatch, because the loop below uses t_count to index the
        // expected points.
        ASSERT_EQ(t_count, t_case.points.size()) << t_case.text;
        for (uint32_t i = 0; i < t_count; i++)
        {
            EXPECT_EQ(t_points[i].x, t_case.points[i].first) << t_case.text << " " << i;
            EXPECT_EQ(t_points[i].y, t_case.points[i].second) << t_case.text << " " << i;
        }
        // The parser allocates the array and the caller frees it, also when the text was invalid.
        TsMemoryDeleteArray(t_points);
        TsValueRelease(t_text);
    }
}

TEST_F(GeometryTest, RoundedOutlines)
{
    TsPoint *t_points = nullptr;
    uint32_t t_count = 0;
    // Radius 0: only the four corners are left once duplicates go.
    ASSERT_TRUE(TsU_roundrect(t_points, t_count, {0, 0, 101, 51}, 0, 0, 0, 0));
    ASSERT_EQ(t_count, 4u);
    // The outline starts at the top right and goes to the top left, then down. Its points lie on
    // the last pixel inside the rectangle: 101 wide ends at x 100, 51 high at y 50.
    EXPECT_EQ(t_points[0].x, 100);
    EXPECT_EQ(t_points[0].y, 0);
    EXPECT_EQ(t_points[1].x, 0);
    EXPECT_EQ(t_points[2].y, 50);

    // A radius above half the height: the vertical radius is 25, so the
    // outline reaches the middle of the left side at y 25.
    ASSERT_TRUE(TsU_roundrect(t_points, t_count, {0, 0, 101, 51}, 40, 0, 0, 0));
    bool t_left_middle = false;
    // Searches the whole outline instead of one index, so the test does not depend on how many
    // points the curve has. The bounds show that the oversized radius does not push it out of the
    // rectangle.
    for (uint32_t i = 0; i < t_count; i++)
    {
        EXPECT_GE(t_points[i].y, 0);
        EXPECT_LE(t_points[i].y, 50);
        t_left_middle = t_left_middle || (t_points[i].x == 0 && t_points[i].y == 25);
    }
    EXPECT_TRUE(t_left_middle);

    // An opaque quarter arc is a pie slice: its cut-away angles all become
    // the centre, kept once each time they follow an outline point.
    ASSERT_TRUE(TsU_roundrect(t_points, t_count, {0, 0, 21, 21}, 10, 0, 90, kTsRoundrectOpaque));
    // For a 21 by 21 rectangle the centre is 10,10.
    bool t_centre = false;
    for (uint32_t i = 0; i < t_count; i++)
        t_centre = t_centre || (t_points[i].x == 10 && t_points[i].y == 10);
    EXPECT_TRUE(t_centre);
    uint32_t t_opaque_count = t_count;
    ASSERT_TRUE(TsU_roundrect(t_points, t_count, {0, 0, 21, 21}, 10, 0, 90, 0));
    // Without the opaque flag the same arc has no centre points, so its list must be shorter.
    EXPECT_LT(t_count, t_opaque_count);
    TsMemoryDeleteArray(t_points);
}

TEST_F(GeometryTest, GridSnapAndMaskShift)
{
    // The grid settings are globals, saved here and put back below so that other tests do not
    // inherit a grid of 8.
    bool t_old_grid = Tsgrid;
    uint16_t t_old_size = Tsgridsize;
    Tsgrid = true;
    Tsgridsize = 8;
    // Values go to the nearest multiple of 8 and a half goes up, also below zero: 4 becomes 8, 12
    // becomes 16 and -12 becomes -8.
    const int16_t kSnaps[][2] = {{3, 0}, {4, 8}, {12, 16}, {-3, 0}, {-12, -8}};
    for (const auto &t_case : kSnaps)
    {
        int16_t t_value = t_case[0];
        TsU_snap(t_value);
        EXPECT_EQ(t_value, t_case[1]) << t_case[0];
    }
    Tsgrid = false;
    // With the grid off the value passes unchanged; with it on, 3 became 0.
    int16_t t_value = 3;
    TsU_snap(t_value);
    EXPECT_EQ(t_value, 3);
    Tsgrid = t_old_grid;
    Tsgridsize = t_old_size;

    uint16_t t_shift = 0, t_width = 0;
    // The shift is the position of the lowest set bit and the width is the length of the run of
    // ones: the mask has bits 16 to 23 set, giving 16 and 8.
    TsU_getshift(0x00FF0000, t_shift, t_width);
    EXPECT_EQ(t_shift, 16);
    EXPECT_EQ(t_width, 8);
    // An empty mask has no set bit to stop at, so the shift is the full 32 and the width 0.
    // Callers must not use that shift on a 32-bit value, since C++ leaves the result undefined.
    TsU_getshift(0, t_shift, t_width);
    EXPECT_EQ(t_shift, 32);
    EXPECT_EQ(t_width, 0);
    // The top bit alone is the upper limit for a mask that is not empty: shift 31, width 1.
    TsU_getshift(0x80000000, t_shift, t_width);
    EXPECT_EQ(t_shift, 31);
    EXPECT_EQ(t_width, 1);
}

} // namespace
