// The legacy rasteriser into a coverage-recording combiner: exact coverage
// of pixel-aligned and half-pixel edges, the two fill rules, clipping and
// the combiner's calls, caps, joins and dashes of strokes, failures.

#include "rendering/legacy_path.h"
#include "rendering/rasteriser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records coverage into a grid; rows are tracked from begin and advance.
struct Recorder
{
    TsCombiner base{};
    int32_t row = 0;
    int begins = 0, ends = 0, advances = 0;
    std::vector<uint8_t> grid;
    int32_t width, height;

    Recorder(int32_t p_width, int32_t p_height, bool p_spans) : grid(size_t(p_width) * p_height, 0), width(p_width), height(p_height)
    {
        base.begin = [](TsCombiner *self, int32_t y) {
            Recorder *r = reinterpret_cast<Recorder *>(self);
            r->row = y;
            r->begins++;
        };
        base.advance = [](TsCombiner *self, int32_t dy) {
            Recorder *r = reinterpret_cast<Recorder *>(self);
            r->row += dy;
            r->advances++;
        };
        if (p_spans)
            base.combine = [](TsCombiner *self, int32_t fx, int32_t tx, const uint8_t *mask) {
                Recorder *r = reinterpret_cast<Recorder *>(self);
                for (int32_t x = fx; x < tx; x++)
                    r->set(x, mask[x - fx]);
            };
        else
            base.blend = [](TsCombiner *self, int32_t fx, int32_t tx, uint8_t coverage) {
                Recorder *r = reinterpret_cast<Recorder *>(self);
                for (int32_t x = fx; x < tx; x++)
                    r->set(x, coverage);
            };
        base.end = [](TsCombiner *self) { reinterpret_cast<Recorder *>(self)->ends++; };
    }
    void set(int32_t x, uint8_t c)
    {
        ASSERT_TRUE(x >= 0 && x < width && row >= 0 && row < height) << x << "," << row;
        grid[size_t(row) * width + x] = c;
    }
    uint8_t at(int32_t x, int32_t y) const { return grid[size_t(y) * width + x]; }
    TsCombiner *combiner() { return &base; }
};

// A closed polygon of pixel coordinates, each × 256.
TsPath *Polygon(std::initializer_list<std::pair<double, double>> p_points)
{
    std::vector<uint8_t> t_commands;
    std::vector<int32_t> t_coordinates;
    for (auto t_point : p_points)
    {
        t_commands.push_back(t_commands.empty() ? kTsPathCommandMoveTo : kTsPathCommandLineTo);
        t_coordinates.push_back(int32_t(t_point.first * 256));
        t_coordinates.push_back(int32_t(t_point.second * 256));
    }
    t_commands.push_back(kTsPathCommandClose);
    return TsPath::create_path(t_commands.data(), uint32_t(t_commands.size()), t_coordinates.data(), uint32_t(p_points.size()));
}

TsStrokeStyle Style(uint16_t p_width, uint16_t p_cap, uint16_t p_join)
{
    return TsStrokeStyle{0, p_width, p_cap, p_join, 4.0, nullptr, 0, 0};
}
} // namespace

TEST(Rasteriser, CoverageOfWholeAndHalfPixelEdges)
{
    for (bool t_spans : {true, false})
    {
        SCOPED_TRACE(t_spans);
        Recorder t_recorder(16, 16, t_spans);
        TsPath *t_path = Polygon({{2.5, 3}, {10, 3}, {10, 7.5}, {2.5, 7.5}});
        ASSERT_TRUE(TsPathFill(t_path, t_recorder.combiner(), {0, 0, 16, 16}, false));
        t_path->release();
        EXPECT_EQ(t_recorder.begins, 1);
        EXPECT_EQ(t_recorder.ends, 1);
        EXPECT_EQ(t_recorder.at(3, 3), 255);
        EXPECT_EQ(t_recorder.at(9, 6), 255);
        EXPECT_EQ(t_recorder.at(10, 5), 0);
        EXPECT_EQ(t_recorder.at(1, 5), 0);
        EXPECT_EQ(t_recorder.at(3, 2), 0);
        EXPECT_EQ(t_recorder.at(5, 7), 128); // half of the last row
        EXPECT_EQ(t_recorder.at(2, 5), 128); // half of the first column
        EXPECT_EQ(t_recorder.at(2, 7), 64);  // a quarter in the corner
        EXPECT_EQ(t_recorder.at(2, 3), 128);
        EXPECT_EQ(t_recorder.at(5, 8), 0);
    }
}

TEST(Rasteriser, FillRules)
{
    // Two squares turned the same way: even-odd leaves a hole, non-zero not.
    std::vector<uint8_t> t_commands = {1, 2, 2, 2, 5, 1, 2, 2, 2, 5, 0};
    std::vector<int32_t> t_coordinates;
    for (auto t_square : {std::pair<int, int>{0, 12}, {4, 8}})
        for (auto t_corner : {std::pair<int, int>{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        {
            int t_lo = t_square.first, t_hi = t_square.second;
            t_coordinates.push_back((t_corner.first ? t_hi : t_lo) * 256);
            t_coordinates.push_back((t_corner.second ? t_hi : t_lo) * 256);
        }
    Recorder t_even(16, 16, true), t_nonzero(16, 16, true);
    ASSERT_TRUE(TsPathFillCommands(t_commands.data(), t_coordinates.data(), t_even.combiner(), {0, 0, 16, 16}, true));
    ASSERT_TRUE(TsPathFillCommands(t_commands.data(), t_coordinates.data(), t_nonzero.combiner(), {0, 0, 16, 16}, false));
    EXPECT_EQ(t_even.at(6, 6), 0);
    EXPECT_EQ(t_even.at(2, 6), 255);
    EXPECT_EQ(t_nonzero.at(6, 6), 255);
    EXPECT_EQ(t_nonzero.at(2, 6), 255);
}

TEST(Rasteriser, DegenerateAndNullPaths)
{
    Recorder t_recorder(16, 16, true);
    TsPath *t_line = TsPath::create_line(1, 1, 10, 10, false);
    EXPECT_TRUE(TsPathFill(t_line, t_recorder.combiner(), {0, 0, 16, 16}, false));
    t_line->release();
    EXPECT_TRUE(TsPathFill(nullptr, t_recorder.combiner(), {0, 0, 16, 16}, false));
    for (uint8_t c : t_recorder.grid)
        EXPECT_EQ(c, 0);
    // Bad caps and joins fail the stroke.
    TsPath *t_path = TsPath::create_line(1, 1, 10, 1, true);
    EXPECT_FALSE(TsPathStroke(t_path, t_recorder.combiner(), {0, 0, 16, 16}, Style(2, 0, 0)));
    EXPECT_FALSE(TsPathStroke(t_path, t_recorder.combiner(), {0, 0, 16, 16}, Style(2, 1, 7)));
    t_path->release();
}

TEST(Rasteriser, ClipAndCombinerCalls)
{
    Recorder t_recorder(16, 16, true);
    TsPath *t_path = Polygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}});
    // Clip rows 4..7 and columns 2..5: the combiner starts at row 4.
    ASSERT_TRUE(TsPathFill(t_path, t_recorder.combiner(), {2, 4, 4, 4}, false));
    t_path->release();
    EXPECT_EQ(t_recorder.advances, 3);
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++)
            EXPECT_EQ(t_recorder.at(x, y), (x >= 2 && x < 6 && y >= 4 && y < 8) ? 255 : 0) << x << "," << y;
}

TEST(Rasteriser, CapsJoinsAndDashes)
{
    // A width-4 line along the centres of row 8 from x 4.5 to 20.5, round
    // at the start (cap word 2) and butt at the end (the end-arrow bit 8).
    Recorder t_recorder(32, 16, true);
    TsPath *t_path = TsPath::create_line(4, 8, 20, 8, true);
    ASSERT_TRUE(TsPathStroke(t_path, t_recorder.combiner(), {0, 0, 32, 16}, Style(4, 2 + 8, 2)));
    EXPECT_EQ(t_recorder.at(10, 8), 255);
    EXPECT_EQ(t_recorder.at(10, 7), 255);
    EXPECT_EQ(t_recorder.at(10, 6), 128); // the edge at 6.5
    EXPECT_EQ(t_recorder.at(10, 5), 0);
    EXPECT_GT(t_recorder.at(3, 8), 200); // inside the round start
    EXPECT_EQ(t_recorder.at(2, 6), 0);   // outside it
    EXPECT_EQ(t_recorder.at(20, 8), 128); // the butt end at 20.5
    EXPECT_EQ(t_recorder.at(21, 8), 0);

    // A square cap reaches half the width past the end; a butt cap does not.
    Recorder t_square(32, 16, true);
    ASSERT_TRUE(TsPathStroke(t_path, t_square.combiner(), {0, 0, 32, 16}, Style(4, 3, 2)));
    EXPECT_EQ(t_square.at(21, 8), 255);
    EXPECT_EQ(t_square.at(22, 8), 128);
    EXPECT_EQ(t_square.at(2, 8), 128);
    EXPECT_EQ(t_square.at(2, 6), 64); // the corner: half by half
    t_path->release();

    // A mitred corner fills its outer corner, a bevelled one cuts it.
    TsPoint t_corner[3] = {{4, 12}, {4, 4}, {12, 4}};
    TsPath *t_bend = TsPath::create_polyline(t_corner, 3, true);
    Recorder t_miter(16, 16, true), t_bevel(16, 16, true);
    ASSERT_TRUE(TsPathStroke(t_bend, t_miter.combiner(), {0, 0, 16, 16}, Style(4, 1, 1)));
    ASSERT_TRUE(TsPathStroke(t_bend, t_bevel.combiner(), {0, 0, 16, 16}, Style(4, 1, 2)));
    EXPECT_EQ(t_miter.at(3, 3), 255);
    EXPECT_EQ(t_bevel.at(2, 2), 0);
    EXPECT_EQ(t_bevel.at(4, 4), 255);
    t_bend->release();

    // Dashes of 3 on and 2 off along a width-2 line on row 4.
    const uint8_t t_dashes[2] = {3, 2};
    TsStrokeStyle t_dashed = Style(2, 1, 2);
    t_dashed.style = 1;
    t_dashed.dashes = t_dashes;
    t_dashed.dash_count = 2;
    TsPath *t_line = TsPath::create_line(0, 4, 20, 4, false);
    Recorder t_dash(32, 16, true);
    ASSERT_TRUE(TsPathStroke(t_line, t_dash.combiner(), {0, 0, 32, 16}, t_dashed));
    std::string t_row;
    for (int32_t x = 0; x < 20; x++)
        t_row += t_dash.at(x, 4) == 255 ? '#' : (t_dash.at(x, 4) == 0 ? '.' : '?');
    EXPECT_EQ(t_row, "###..###..###..###..");
    t_line->release();
}

TEST(Rasteriser, ClosedOutlinesJoinAtTheirStart)
{
    // The outline of (4, 4) .. (12, 12), width 2: a ring from 3 to 13 less 5 to 11.
    TsPath *t_path = TsPath::create_rectangle({4, 4, 8, 8}, false);
    Recorder t_miter(16, 16, true), t_round(16, 16, true);
    ASSERT_TRUE(TsPathStroke(t_path, t_miter.combiner(), {0, 0, 16, 16}, Style(2, 1, 1)));
    ASSERT_TRUE(TsPathStroke(t_path, t_round.combiner(), {0, 0, 16, 16}, Style(2, 1, 0)));
    t_path->release();
    for (int32_t y = 0; y < 16; y++)
        for (int32_t x = 0; x < 16; x++)
        {
            bool t_in_ring = x >= 3 && x < 13 && y >= 3 && y < 13 && !(x >= 5 && x < 11 && y >= 5 && y < 11);
            EXPECT_EQ(t_miter.at(x, y), t_in_ring ? 255 : 0) << x << "," << y;
        }
    // Round joins round off every corner, the first one too.
    for (auto t_corner : {std::pair<int, int>{3, 3}, {12, 3}, {12, 12}, {3, 12}})
    {
        EXPECT_GT(t_round.at(t_corner.first, t_corner.second), 100);
        EXPECT_LT(t_round.at(t_corner.first, t_corner.second), 255);
    }
    EXPECT_EQ(t_round.at(8, 3), 255);
}

TEST(Rasteriser, ShapesPastTheCellLimitAreAbandoned)
{
    // Edges millions of pixels long need more cells than the buffer may hold.
    Recorder t_recorder(16, 16, true);
    uint8_t t_commands[] = {1, 2, 2, 5, 0};
    int32_t t_coordinates[] = {-2000000000, -2000000000, 2000000000, -1999000000, 0, 2000000000};
    EXPECT_FALSE(TsPathFillCommands(t_commands, t_coordinates, t_recorder.combiner(), {0, 0, 16, 16}, false));
    EXPECT_EQ(t_recorder.begins, 0);
    // Later fills still work.
    TsPath *t_path = Polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    EXPECT_TRUE(TsPathFill(t_path, t_recorder.combiner(), {0, 0, 16, 16}, false));
    t_path->release();
    EXPECT_EQ(t_recorder.at(2, 2), 255);
}
