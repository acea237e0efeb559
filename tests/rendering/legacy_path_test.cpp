// Legacy shape paths: stored coordinates worked by hand from the shape rules
// (half-pixels times 128, pixel values times 256), the shared shape slots,
// lengths, scaling, and the conversion to library paths checked by filling.

#include "rendering/context.h"
#include "rendering/legacy_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Commands(const TsPath *p_path)
{
    std::string t_text;
    for (const uint8_t *c = p_path->getcommands(); *c != kTsPathCommandEnd; c++)
        t_text += "?MLCQZ"[*c < 6 ? *c : 0];
    return t_text;
}

std::vector<int32_t> Points(const TsPath *p_path)
{
    uint32_t t_commands, t_points;
    p_path->get_lengths(t_commands, t_points);
    return std::vector<int32_t>(p_path->getcoordinates(), p_path->getcoordinates() + t_points * 2);
}
} // namespace

TEST(LegacyPath, RectangleThroughPixelCentres)
{
    TsPath *t_path = TsPath::create_rectangle({10, 20, 5, 3}, true);
    EXPECT_EQ(Commands(t_path), "MLLLZ");
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{2688, 5248, 3712, 5248, 3712, 5760, 2688, 5760}));
    uint32_t t_commands, t_points;
    t_path->get_lengths(t_commands, t_points);
    EXPECT_EQ(t_commands, 6u);
    EXPECT_EQ(t_points, 4u);
    t_path->release();

    t_path = TsPath::create_rectangle({-2, 0, 3, 1}, false);
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{-512, 0, 256, 0, 256, 256, -512, 256}));
    t_path->release();

    // An empty rectangle is the shared empty path.
    TsPath *t_empty = TsPath::create_empty();
    t_path = TsPath::create_rectangle({1, 1, 0, 5}, true);
    EXPECT_EQ(t_path, t_empty);
    EXPECT_EQ(Commands(t_path), "");
    t_empty->get_lengths(t_commands, t_points);
    EXPECT_EQ(t_commands, 1u);
    EXPECT_EQ(t_points, 0u);
    t_path->release();
    t_empty->release();
}

TEST(LegacyPath, ShapeSlotsAreReusedOnlyWhenReleased)
{
    TsPath *t_first = TsPath::create_line(0, 0, 10, 0, false);
    TsPath *t_second = TsPath::create_line(1, 2, 3, 4, true);
    EXPECT_NE(t_first, t_second);
    // The path still held keeps its contents.
    EXPECT_EQ(Points(t_first), (std::vector<int32_t>{0, 0, 2560, 0}));
    EXPECT_EQ(Points(t_second), (std::vector<int32_t>{384, 640, 896, 1152}));
    t_first->release();
    t_second->release();
    TsPath *t_third = TsPath::create_line(5, 5, 6, 6, false);
    EXPECT_EQ(t_third, t_second);
    TsPath *t_fourth = TsPath::create_line(7, 7, 8, 8, false);
    EXPECT_NE(t_fourth, t_third);
    EXPECT_EQ(Points(t_third), (std::vector<int32_t>{1280, 1280, 1536, 1536}));
    t_third->release();
    t_fourth->release();
}

TEST(LegacyPath, RoundedRectangleLimits)
{
    // Radius 1 on 100 by 100: rx = 2 half-pixels, handle 2·36195/65536 = 1.
    TsPath *t_path = TsPath::create_rounded_rectangle({0, 0, 100, 100}, 1, false);
    EXPECT_EQ(Commands(t_path), "MCLCLCLCZ");
    std::vector<int32_t> t_points = Points(t_path);
    ASSERT_EQ(t_points.size(), 32u);
    EXPECT_EQ(t_points[0], 198 * 128); // move (Rt, Y)
    EXPECT_EQ(t_points[1], 0);
    EXPECT_EQ(t_points[2], 199 * 128); // control (Rt + kx, Y)
    EXPECT_EQ(t_points[4], 200 * 128); // control (right, T − ky)
    EXPECT_EQ(t_points[5], 1 * 128);
    EXPECT_EQ(t_points[7], 2 * 128); // end (right, T)
    t_path->release();

    // 2 by 2 with adjust: rx = ry = 1, no handle, so the rectangle.
    t_path = TsPath::create_rounded_rectangle({0, 0, 2, 2}, 1, true);
    EXPECT_EQ(Commands(t_path), "MLLLZ");
    t_path->release();
    // 1 by 5 with adjust: nothing.
    t_path = TsPath::create_rounded_rectangle({0, 0, 1, 5}, 3, true);
    EXPECT_EQ(Commands(t_path), "");
    t_path->release();
    // Radius 0: the rectangle.
    t_path = TsPath::create_rounded_rectangle({0, 0, 10, 10}, 0, false);
    EXPECT_EQ(Commands(t_path), "MLLLZ");
    t_path->release();
}

TEST(LegacyPath, ArcPiecesEndOnQuarterTurns)
{
    // A quarter of the circle in (0, 0, 100, 100): centre and radius 100
    // half-pixels, handle trunc(100·36195/65536) = 55; from (200, 100) to
    // (100, 0) with controls (200, 45) and (155, 0).
    TsPath *t_path = TsPath::create_arc({0, 0, 100, 100}, 0, 90, false);
    EXPECT_EQ(Commands(t_path), "MC");
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{25600, 12800, 25600, 5760, 19840, 0, 12800, 0}));
    t_path->release();

    struct Case
    {
        uint16_t start, angle;
        const char *commands;
    } t_cases[] = {
        {0, 0, ""},          // no sweep
        {45, 90, "MCC"},     // 45-90 and 90-135
        {0, 360, "MCCCCZ"},  // closed ellipse
        {0, 720, "MCCCCZ"},  // more than a turn is one turn
        {30, 360, "MCCCCCZ"}, // five pieces from an odd start
        {450, 10, "MC"},     // 450 starts at 90
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.start * 1000 + t_case.angle);
        t_path = TsPath::create_arc({0, 0, 40, 20}, t_case.start, t_case.angle, true);
        EXPECT_EQ(Commands(t_path), t_case.commands);
        t_path->release();
    }
    // 450 and 90 give the same points.
    TsPath *t_a = TsPath::create_arc({0, 0, 40, 20}, 450, 10, false);
    std::vector<int32_t> t_a_points = Points(t_a);
    t_a->release();
    TsPath *t_b = TsPath::create_arc({0, 0, 40, 20}, 90, 10, false);
    EXPECT_EQ(Points(t_b), t_a_points);
    t_b->release();

    // A segment goes back to the centre and closes, a full circle too.
    t_path = TsPath::create_segment({0, 0, 100, 100}, 0, 360, false);
    EXPECT_EQ(Commands(t_path), "MCCCCLZ");
    std::vector<int32_t> t_points = Points(t_path);
    EXPECT_EQ(t_points[t_points.size() - 2], 100 * 128);
    EXPECT_EQ(t_points[t_points.size() - 1], 100 * 128);
    t_path->release();
    t_path = TsPath::create_segment({0, 0, 100, 0}, 0, 90, false);
    EXPECT_EQ(Commands(t_path), "");
    t_path->release();
}

TEST(LegacyPath, PolygonsPolylinesAndDots)
{
    TsPoint t_points[] = {{0, 0}, {10, 0}, {10, 10}, {kTsPathPolygonSeparator, 0}, {20, 20}, {30, 20}, {30, 30}};
    TsPath *t_path = TsPath::create_polypolygon(t_points, 7, false);
    EXPECT_EQ(Commands(t_path), "MLLMLLZ");
    EXPECT_EQ(Points(t_path)[6], 20 * 256);
    t_path->release();

    t_path = TsPath::create_polygon(t_points, 3, true);
    EXPECT_EQ(Commands(t_path), "MLLZ");
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{128, 128, 2688, 128, 2688, 2688}));
    t_path->release();
    t_path = TsPath::create_polyline(t_points, 2, false);
    EXPECT_EQ(Commands(t_path), "ML");
    t_path->release();
    TsPath *t_empty = TsPath::create_empty();
    t_path = TsPath::create_polyline(t_points, 0, false);
    EXPECT_EQ(t_path, t_empty);
    t_path->release();
    t_path = TsPath::create_polygon(nullptr, 0, false);
    EXPECT_EQ(t_path, t_empty);
    t_path->release();
    t_empty->release();

    TsLineSegment t_segments[] = {{0, 0, 1, 1}, {2, 3, 4, 5}};
    t_path = TsPath::create_polypolyline(t_segments, 2, false);
    EXPECT_EQ(Commands(t_path), "MLML");
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{0, 0, 256, 256, 512, 768, 1024, 1280}));
    t_path->release();

    t_path = TsPath::create_dot(3, 4, true);
    EXPECT_EQ(Commands(t_path), "ML");
    EXPECT_EQ(Points(t_path), (std::vector<int32_t>{3 * 256 + 127, 4 * 256 + 128, 3 * 256 + 129, 4 * 256 + 128}));
    t_path->release();
}

TEST(LegacyPath, CopiesScaleAndSaturate)
{
    TsPath *t_path = TsPath::create_rectangle({10, 20, 5, 3}, true);
    TsPath *t_double = t_path->copy_scaled(2);
    EXPECT_EQ(Commands(t_double), "MLLLZ");
    EXPECT_EQ(Points(t_double)[0], 2688 * 2);
    EXPECT_EQ(t_double->getreferences(), 1u);
    t_double->release();
    TsPath *t_huge = t_path->copy_scaled(-1000000);
    EXPECT_EQ(Points(t_huge)[0], INT32_MIN);
    t_huge->release();
    t_path->release();

    // create_path copies what it is given; the commands may be anything.
    uint8_t t_commands[] = {kTsPathCommandMoveTo, 9, kTsPathCommandQuadTo};
    int32_t t_coordinates[] = {1, 2, 3, 4, 5, 6};
    t_path = TsPath::create_path(t_commands, 3, t_coordinates, 3);
    EXPECT_EQ(Commands(t_path), "M?Q");
    uint32_t t_command_count, t_point_count;
    t_path->get_lengths(t_command_count, t_point_count);
    EXPECT_EQ(t_command_count, 4u);
    EXPECT_EQ(t_point_count, 3u);
    t_path->release();
}

TEST(LegacyPath, FailedAllocationsGiveNull)
{
    if (!TsMemorySetFailingAllocation(1))
        GTEST_SKIP() << "no allocation-failure switch in this build";
    TsPoint t_points[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(TsPath::create_polygon(t_points, 2, false), nullptr);
    TsMemorySetFailingAllocation(0);
    // Holding the rectangle slot's path forces the next call to allocate.
    TsPath *t_held = TsPath::create_rectangle({0, 0, 1, 1}, false);
    ASSERT_TRUE(TsMemorySetFailingAllocation(1));
    EXPECT_EQ(TsPath::create_rectangle({0, 0, 2, 2}, false), nullptr);
    TsMemorySetFailingAllocation(0);
    EXPECT_EQ(Points(t_held)[2], 256);
    t_held->release();
}

namespace
{
// Fills [p_path] converted, without antialiasing, into a 16 by 16 raster
// and answers the covered pixels as rows of '#' and '.'.
std::string FillAndPicture(const TsPath *p_path, bool p_even_odd = false)
{
    std::vector<uint32_t> t_pixels(16 * 16, 0);
    TsGContextRef t_context = nullptr;
    EXPECT_TRUE(TsGContextCreateWithPixels(16, 16, 64, t_pixels.data(), true, t_context));
    TsGContextSetShouldAntialias(t_context, false);
    TsGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
    if (p_even_odd)
        TsGContextSetFillRule(t_context, kTsGFillRuleEvenOdd);
    TsGPathRef t_path = TsGPathFromTsPath(p_path);
    EXPECT_NE(t_path, nullptr);
    TsGContextAddPath(t_context, t_path);
    TsGContextFill(t_context);
    TsGPathRelease(t_path);
    TsGContextRelease(t_context);
    std::string t_picture;
    for (int y = 0; y < 16; y++)
    {
        for (int x = 0; x < 16; x++)
            t_picture += t_pixels[y * 16 + x] != 0 ? '#' : '.';
        t_picture += '\n';
    }
    return t_picture;
}
} // namespace

TEST(LegacyPath, ConversionRoundsDownToHalfPixels)
{
    // 2 ≤ x < 6 and 3 ≤ y < 5 exactly.
    TsPath *t_path = TsPath::create_rectangle({2, 3, 4, 2}, false);
    std::string t_picture = FillAndPicture(t_path);
    t_path->release();
    std::string t_expected;
    for (int y = 0; y < 16; y++)
        t_expected += (y == 3 || y == 4) ? std::string("..####..........\n") : std::string(16, '.') + "\n";
    EXPECT_EQ(t_picture, t_expected);

    // 2689 (10.5 + 1/256) converts as 10.5 and 2815 (just below 11) too: the
    // rectangle from 2689 to 3839 is 10.5 .. 14.5, covering the centres of
    // pixels 10 to 13 wide.
    uint8_t t_commands[] = {kTsPathCommandMoveTo, kTsPathCommandLineTo, kTsPathCommandLineTo, kTsPathCommandLineTo,
                            kTsPathCommandClose};
    int32_t t_coordinates[] = {2689, 0, 3839, 0, 3839, 512, 2815, 512};
    t_path = TsPath::create_path(t_commands, 5, t_coordinates, 4);
    t_picture = FillAndPicture(t_path);
    t_path->release();
    EXPECT_EQ(t_picture.substr(0, 17), "..........####..\n");
    EXPECT_EQ(t_picture.substr(17, 17), "..........####..\n");
    EXPECT_EQ(t_picture.substr(34, 17), std::string(16, '.') + "\n");

    // Two polygons, one inside the other: the even-odd rule leaves a hole.
    TsPoint t_rings[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {kTsPathPolygonSeparator, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
    t_path = TsPath::create_polypolygon(t_rings, 9, false);
    t_picture = FillAndPicture(t_path, true);
    t_path->release();
    EXPECT_EQ(t_picture.substr(0, 17), "########........\n");
    EXPECT_EQ(t_picture.substr(3 * 17, 17), "##....##........\n");
    EXPECT_EQ(TsGPathFromTsPath(nullptr), nullptr);
}
