// Painting on image controls: each paint tool driven through the image's
// mouse handlers over a small image and the pixels it leaves (expected
// values worked out by hand from the tools' geometry), the flood fill's
// regions, the brush stamps and their hot spots, the paint selection's
// drags, paste and rotation, and paint undo.

#include "images/image_control.h"

#include "images/paint_rep.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "rendering/pattern.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/tools.h"
#include "startup/interface_globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

TsColor Colour(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    TsColor t_colour{};
    t_colour.red = p_red;
    t_colour.green = p_green;
    t_colour.blue = p_blue;
    return t_colour;
}

class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TsGBlendModesInitialize());
        Tsgrid = false;
        Tsgridsize = 4;
        Tslinesize = 0;
        Tsfilled = false;
        Tscentered = false;
        Tsroundends = false;
        Tsarcangle = 360;
        Tsstartangle = 0;
        Tsslices = 16;
        Tspolysides = 4;
        Tsmodifierstate = 0;
        Tsbrushcolor = Colour(65535, 0, 0);
        Tspencolor = Colour(0, 0, 65535);
        Tscurtool = T_BROWSE;
        TsMutableImageRep::erasing = false;
        TsMutableImageRep::oldtool = 0;
        TsImage::initbrushes();
    }

    void TearDown() override
    {
        for (TsImage *t_image : m_images)
            delete t_image;
        Tsundos->freestate();
        Tsactiveimage = nullptr;
        Tseditingimage = nullptr;
        TsImage::shutdownbrushes();
        Tsgrid = true;
        Tscurtool = T_BROWSE;
        Tsmodifierstate = 0;
    }

    // An image at ([p_x], [p_y]) whose every pixel is [p_fill] (straight).
    TsImage *Make(int16_t p_x, int16_t p_y, uint16_t p_width, uint16_t p_height, uint32_t p_fill)
    {
        std::vector<uint32_t> t_pixels(size_t(p_width) * p_height, p_fill);
        return MakeWith(p_x, p_y, p_width, p_height, t_pixels);
    }

    TsImage *MakeWith(int16_t p_x, int16_t p_y, uint16_t p_width, uint16_t p_height, const std::vector<uint32_t> &p_pixels)
    {
        TsImage *t_image = new TsImage;
        m_images.push_back(t_image);
        t_image->setrect(TsRectangle{p_x, p_y, p_width, p_height});
        EXPECT_TRUE(TsImageSetControlPixels(t_image, p_pixels.data(), p_width, p_height, 0, 0));
        t_image->setrect(TsRectangle{p_x, p_y, p_width, p_height});
        return t_image;
    }

    // A press at the first point, moves through the others, a release at the last.
    void Drag(TsImage *p_image, uint32_t p_tool, const std::vector<TsPoint> &p_points, uint16_t p_button = 1)
    {
        Tscurtool = p_tool;
        p_image->mfocus(p_points[0].x, p_points[0].y);
        EXPECT_TRUE(p_image->mdown(p_button));
        for (size_t i = 1; i < p_points.size(); i++)
            p_image->mfocus(p_points[i].x, p_points[i].y);
        EXPECT_TRUE(p_image->mup(p_button, false));
    }

    // The edited pixels (premultiplied), or the stored ones unpremultiplied
    // when the image is not being edited.
    static std::vector<uint32_t> Pixels(TsImage *p_image)
    {
        std::vector<uint32_t> t_out;
        if (TsMutableImageRep *t_rep = p_image->geteditrep())
        {
            const TsImageBitmap *t_bitmap = t_rep->getbitmap();
            for (uint32_t y = 0; y < t_bitmap->height; y++)
                for (uint32_t x = 0; x < t_bitmap->width; x++)
                    t_out.push_back(TsImageBitmapGetPixel(t_bitmap, x, y));
            return t_out;
        }
        TsImageBitmap *t_bitmap = nullptr;
        EXPECT_TRUE(p_image->decodebitmap(t_bitmap));
        if (t_bitmap == nullptr)
            return t_out;
        for (uint32_t y = 0; y < t_bitmap->height; y++)
            for (uint32_t x = 0; x < t_bitmap->width; x++)
                t_out.push_back(TsImageBitmapGetPixel(t_bitmap, x, y));
        TsImageFreeBitmap(t_bitmap);
        return t_out;
    }

    // The pixels as rows of characters: '.' for [p_background], '#' for
    // [p_ink], '_' for transparent, '?' for anything else.
    static std::string Picture(TsImage *p_image, uint32_t p_background, uint32_t p_ink)
    {
        uint32_t t_width = p_image->geteditrep() != nullptr ? p_image->geteditrep()->getbitmap()->width : p_image->getrect().width;
        std::vector<uint32_t> t_pixels = Pixels(p_image);
        std::string t_out;
        for (size_t i = 0; i < t_pixels.size(); i++)
        {
            t_out += t_pixels[i] == p_background ? '.' : (t_pixels[i] == p_ink ? '#' : (t_pixels[i] == kClear ? '_' : '?'));
            if ((i + 1) % t_width == 0)
                t_out += '\n';
        }
        return t_out;
    }

    // A brush shape of [p_width] × [p_height] opaque pixels, hot spot given.
    void SetBrush(uint32_t p_property, uint16_t p_width, uint16_t p_height, int16_t p_xhot, int16_t p_yhot)
    {
        TsImage *t_shape = Make(0, 0, p_width, p_height, 0xFF000000);
        t_shape->sethotspot(p_xhot, p_yhot);
        t_shape->createbrush(p_property);
    }

    std::vector<TsImage *> m_images;
};

// Whether [p_picture] equals [p_expected], where '*' matches any pixel.
::testing::AssertionResult PictureMatches(const std::string &p_picture, const std::string &p_expected)
{
    bool t_same = p_picture.size() == p_expected.size();
    for (size_t i = 0; t_same && i < p_picture.size(); i++)
        t_same = p_expected[i] == '*' || p_expected[i] == p_picture[i];
    if (t_same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "picture\n" << p_picture << "expected\n" << p_expected;
}

// [SECTION] Shapes

struct ShapeCase
{
    const char *name;
    uint32_t tool;
    bool filled;
    uint16_t line_size;
    bool centered;
    std::vector<TsPoint> drag; // card coordinates; the image lies at 10,20
    const char *picture;       // '#' brush red, '.' transparent
};

TEST_F(PaintTest, RectanglesCoverTheInclusiveRectangleOfTheDrag)
{
    const ShapeCase kCases[] = {
        {"filled rectangle", T_RECTANGLE, true, 0, false, {{11, 21}, {13, 22}, {15, 24}},
         "........\n"
         ".#####..\n"
         ".#####..\n"
         ".#####..\n"
         ".#####..\n"
         "........\n"},
        {"dragged up and left", T_RECTANGLE, true, 0, false, {{16, 24}, {12, 21}},
         "........\n"
         "..#####.\n"
         "..#####.\n"
         "..#####.\n"
         "..#####.\n"
         "........\n"},
        {"centred on the start point", T_RECTANGLE, true, 0, true, {{13, 23}, {15, 24}},
         "........\n"
         "........\n"
         ".#####..\n"
         ".#####..\n"
         ".#####..\n"
         "........\n"},
        {"neither filled nor stroked", T_RECTANGLE, false, 0, false, {{11, 21}, {15, 24}},
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"outline two wide, corners as the join makes them (option: brush paint)", T_RECTANGLE, false, 2, false, {{12, 22}, {16, 25}},
         "........\n"
         ".*#####*\n"
         ".#######\n"
         ".##...##\n"
         ".##...##\n"
         ".#######\n"},
        {"regular polygon neither filled nor stroked", T_REGULAR_POLYGON, false, 0, false, {{13, 23}, {15, 24}},
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
    };
    for (const ShapeCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        Tsfilled = t_case.filled;
        Tslinesize = t_case.line_size;
        Tscentered = t_case.centered;
        // The outline case strokes with the brush paint so that one ink shows.
        Tsmodifierstate = t_case.line_size != 0 ? kTsPaintModifierOption : 0;
        TsImage *t_image = Make(10, 20, 8, 6, kClear);
        Drag(t_image, t_case.tool, t_case.drag);
        EXPECT_TRUE(PictureMatches(Picture(t_image, kClear, kRed), t_case.picture));
        Tsmodifierstate = 0;
    }
}

// With the grid on, the start and end of a shape snap to multiples of the
// grid size: (5,6) to (4,8) and (10,10) to (12,12), in card coordinates.
TEST_F(PaintTest, ShapeEndsSnapToTheGrid)
{
    Tsgrid = true;
    Tsgridsize = 4;
    Tsfilled = true;
    TsImage *t_image = Make(0, 0, 14, 14, kClear);
    Drag(t_image, T_RECTANGLE, {{5, 6}, {10, 10}});
    std::vector<uint32_t> t_pixels = Pixels(t_image);
    for (int32_t y = 0; y < 14; y++)
        for (int32_t x = 0; x < 14; x++)
        {
            bool t_inside = x >= 4 && x <= 12 && y >= 8 && y <= 12;
            EXPECT_EQ(t_pixels[size_t(y) * 14 + x], t_inside ? kRed : kClear) << x << "," << y;
        }
}

// With shift held a rectangle is square: the larger distance is cut to the smaller.
TEST_F(PaintTest, ShiftMakesASquare)
{
    Tsfilled = true;
    TsImage *t_image = Make(0, 0, 12, 12, kClear);
    Tscurtool = T_RECTANGLE;
    t_image->mfocus(1, 1);
    ASSERT_TRUE(t_image->mdown(1));
    Tsmodifierstate = kTsPaintModifierShift;
    t_image->mfocus(9, 4);
    ASSERT_TRUE(t_image->mup(1, false));
    std::vector<uint32_t> t_pixels = Pixels(t_image);
    for (int32_t y = 0; y < 12; y++)
        for (int32_t x = 0; x < 12; x++)
            EXPECT_EQ(t_pixels[size_t(y) * 12 + x], x >= 1 && x <= 4 && y >= 1 && y <= 4 ? kRed : kClear) << x << "," << y;
}

// A line two pixels wide with square ends covers its length plus one
// pixel at each end, one pixel either side of its axis, in the pen colour.
TEST_F(PaintTest, LinesAreStrokedInThePenColour)
{
    Tslinesize = 2;
    TsImage *t_image = Make(0, 0, 12, 8, kClear);
    Drag(t_image, T_LINE, {{2, 4}, {6, 4}, {8, 4}});
    EXPECT_EQ(Picture(t_image, kClear, kBlue),
              "............\n"
              "............\n"
              "............\n"
              ".########...\n"
              ".########...\n"
              "............\n"
              "............\n"
              "............\n");
}

// The rubber band: a shape drawn larger and then smaller leaves only the
// last one, since each step restores the area from the snapshot.
TEST_F(PaintTest, RubberBandingLeavesOnlyTheLastShape)
{
    Tsfilled = true;
    TsImage *t_image = Make(0, 0, 10, 10, kWhite);
    Drag(t_image, T_RECTANGLE, {{1, 1}, {8, 8}, {3, 3}});
    std::vector<uint32_t> t_pixels = Pixels(t_image);
    for (int32_t y = 0; y < 10; y++)
        for (int32_t x = 0; x < 10; x++)
            EXPECT_EQ(t_pixels[size_t(y) * 10 + x], x >= 1 && x <= 3 && y >= 1 && y <= 3 ? kRed : kWhite) << x << "," << y;
}

// Ovals: pixels well inside the ellipse inscribed in the drag's rectangle
// are filled, those well outside are not; a quarter pie (arc 90 from 0,
// counter-clockwise from three o'clock) is the upper right quarter.
TEST_F(PaintTest, OvalsFillTheInscribedEllipseOrPie)
{
    struct OvalCase
    {
        uint16_t arc;
        const char *name;
    };
    for (const OvalCase &t_case : {OvalCase{360, "whole"}, OvalCase{90, "quarter"}})
    {
        SCOPED_TRACE(t_case.name);
        Tsfilled = true;
        Tsarcangle = t_case.arc;
        TsImage *t_image = Make(0, 0, 24, 16, kClear);
        Drag(t_image, T_OVAL, {{2, 2}, {21, 13}});
        // The rectangle spans 2..21 × 2..13 inclusive: 20 × 12 from 2,2.
        const double cx = 2 + 10.0, cy = 2 + 6.0, rx = 10, ry = 6;
        std::vector<uint32_t> t_pixels = Pixels(t_image);
        int t_checked = 0;
        for (int32_t y = 0; y < 16; y++)
            for (int32_t x = 0; x < 24; x++)
            {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                double r = std::sqrt(dx * dx + dy * dy);
                bool t_in_pie = t_case.arc == 360 || (x + 0.5 > cx + 1 && y + 0.5 < cy - 1);
                bool t_out_of_pie = t_case.arc != 360 && (x + 0.5 < cx - 1 || y + 0.5 > cy + 1);
                uint32_t t_pixel = t_pixels[size_t(y) * 24 + x];
                if (r < 0.8 && t_in_pie)
                {
                    EXPECT_EQ(t_pixel, kRed) << x << "," << y;
                    t_checked++;
                }
                else if (r > 1.2 || t_out_of_pie)
                    EXPECT_EQ(t_pixel, kClear) << x << "," << y;
            }
        EXPECT_GT(t_checked, 10);
    }
}

// A polygon closed by clicking on its first vertex is filled.
TEST_F(PaintTest, APolygonClosedOnItsFirstVertexIsFilled)
{
    Tsfilled = true;
    Tslinesize = 0;
    TsImage *t_image = Make(0, 0, 12, 12, kClear);
    Tscurtool = T_POLYGON;
    t_image->mfocus(2, 2);
    ASSERT_TRUE(t_image->mdown(1));
    ASSERT_TRUE(t_image->mup(1, false));
    const TsPoint kClicks[] = {{10, 2}, {10, 10}, {2, 10}, {2, 2}};
    for (const TsPoint &t_click : kClicks)
    {
        t_image->mfocus(t_click.x, t_click.y);
        ASSERT_TRUE(t_image->mdown(1));
        ASSERT_TRUE(t_image->mup(1, false));
    }
    EXPECT_EQ(t_image->geteditrep()->getpaintstate() & kTsPaintStateDrawing, 0u);
    std::vector<uint32_t> t_pixels = Pixels(t_image);
    // Inside the square 2..10 the fill is red; the outline strokes in blue.
    for (int32_t y = 4; y < 9; y++)
        for (int32_t x = 4; x < 9; x++)
            EXPECT_EQ(t_pixels[size_t(y) * 12 + x], kRed) << x << "," << y;
    EXPECT_EQ(t_pixels[0], kClear);
    EXPECT_EQ(t_pixels[11 * 12 + 11], kClear);
}

// [SECTION] Brushes

TEST_F(PaintTest, ABrushClickStampsWithTheHotSpotOneRightAndBelow)
{
    SetBrush(kTsPaintShapeBrush, 3, 2, 1, 1);
    TsImage *t_image = Make(100, 50, 8, 6, kClear);
    Drag(t_image, T_BRUSH, {{103, 52}});
    // Hot spot (1,1) lands at bitmap 4,3; the stamp's top left at 3,2.
    EXPECT_EQ(Picture(t_image, kClear, kRed),
              "........\n"
              "........\n"
              "...###..\n"
              "...###..\n"
              "........\n"
              "........\n");
}

// A fast drag stamps at every pixel of the digital line between the mouse
// points: from bitmap 0,0 to 5,2 that is 0,0 1,0 2,1 3,1 4,2 5,2 (a 1 × 1
// brush whose hot spot is 1,1 stamps exactly there).
TEST_F(PaintTest, ABrushDragIsContinuous)
{
    SetBrush(kTsPaintShapeBrush, 1, 1, 1, 1);
    TsImage *t_image = Make(0, 0, 7, 4, kClear);
    Drag(t_image, T_BRUSH, {{0, 0}, {5, 2}});
    EXPECT_EQ(Picture(t_image, kClear, kRed),
              "##.....\n"
              "..##...\n"
              "....##.\n"
              ".......\n");
}

TEST_F(PaintTest, TheEraserAndButtonThreeClearToTransparent)
{
    SetBrush(kTsPaintShapeEraser, 2, 2, 1, 1);
    SetBrush(kTsPaintShapeBrush, 2, 2, 1, 1);
    TsImage *t_erased = Make(0, 0, 6, 3, kWhite);
    Drag(t_erased, T_ERASER, {{1, 1}, {3, 1}});
    const char *kErased = "......\n"
                          ".####.\n"
                          ".####.\n";
    EXPECT_EQ(Picture(t_erased, kWhite, kClear), kErased);
    TsImage *t_brushed = Make(0, 0, 6, 3, kWhite);
    Drag(t_brushed, T_BRUSH, {{1, 1}, {3, 1}}, 3);
    EXPECT_EQ(Picture(t_brushed, kWhite, kClear), kErased);
    EXPECT_FALSE(TsMutableImageRep::erasing);
}

TEST_F(PaintTest, NoShapeMeansNoStampAndTheBucketHasNone)
{
    TsImage *t_image = Make(0, 0, 4, 4, kWhite);
    Drag(t_image, T_BRUSH, {{1, 1}, {2, 2}});
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "....\n....\n....\n....\n");
    SetBrush(kTsPaintShapeBrush, 1, 1, 0, 0);
    TsGImageRef t_shape = nullptr;
    int32_t t_x = 0, t_y = 0;
    EXPECT_FALSE(TsImage::getbrush(T_BUCKET, t_shape, t_x, t_y));
    EXPECT_TRUE(TsImage::getbrush(T_BRUSH, t_shape, t_x, t_y));
    TsGImageRelease(t_shape);
}

// [SECTION] The bucket

struct FillCase
{
    const char *name;
    const char *before; // letters are pixel values: . 0, a-d opaque colours, A alpha 128 of a
    int32_t x, y;       // the seed
    const char *filled; // # where the mask is full
};

uint32_t FillPixel(char p_code)
{
    switch (p_code)
    {
    case 'a':
        return 0xFF102030;
    case 'b':
        return 0xFF405060;
    case 'A':
        return 0x80081018;
    default:
        return 0;
    }
}

TEST(PaintBucket, FillsTheFourConnectedRegionOfTheExactColour)
{
    const FillCase kCases[] = {
        {"open region", "....\n....\n", 1, 1, "####\n####\n"},
        {"wall stops it", "..a.\n..a.\n", 0, 0, "##..\n##..\n"},
        {"diagonal gap is not crossed", "..a\n.a.\na..\n", 0, 0, "##.\n#..\n...\n"},
        {"a pocket alone", ".....\n.aaa.\n.a.a.\n.a.a.\n", 2, 3, ".....\n.....\n..#..\n..#..\n"},
        {"turns back round a wall", "a.a.a\na.a.a\na...a\n", 1, 0, ".#.#.\n.#.#.\n.###.\n"},
        {"alpha alone differs", "aAa\nAaA\naAa\n", 1, 1, "...\n.#.\n...\n"},
        {"seed outside", "..\n..\n", 5, 0, "..\n..\n"},
    };
    for (const FillCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        std::string t_before = t_case.before;
        uint32_t t_width = uint32_t(t_before.find('\n'));
        uint32_t t_height = uint32_t(t_before.size() / (t_width + 1));
        TsImageBitmap *t_bitmap = nullptr;
        ASSERT_TRUE(TsImageBitmapCreate(t_width, t_height, t_bitmap));
        for (uint32_t y = 0; y < t_height; y++)
            for (uint32_t x = 0; x < t_width; x++)
                TsImageBitmapSetPixel(t_bitmap, x, y, FillPixel(t_before[y * (t_width + 1) + x]));
        TsGRaster t_mask{};
        ASSERT_TRUE(TsImageAllocMask(t_width, t_height, t_mask));
        uint32_t t_colour = TsImageBitmapGetPixel(t_bitmap, uint32_t(t_case.x), uint32_t(t_case.y));
        TsMutableImageRep::bucket_fill(t_bitmap, t_colour, t_mask, t_case.x, t_case.y);
        std::string t_filled;
        for (uint32_t y = 0; y < t_height; y++)
        {
            for (uint32_t x = 0; x < t_width; x++)
                t_filled += static_cast<uint8_t *>(t_mask.pixels)[y * t_mask.stride + x] == 255 ? '#' : '.';
            t_filled += '\n';
        }
        EXPECT_EQ(t_filled, t_case.filled);
        TsImageFreeMask(t_mask);
        TsImageFreeBitmap(t_bitmap);
    }
}

// A comb of 4100 teeth below an open row has more pending spans than the
// ring holds: every tooth is still filled.
TEST(PaintBucket, AFillWithMoreSpansThanTheRingHoldsIsComplete)
{
    const uint32_t kTeeth = 4100, kWidth = kTeeth * 2, kHeight = 4;
    TsImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TsImageBitmapCreate(kWidth, kHeight, t_bitmap));
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            TsImageBitmapSetPixel(t_bitmap, x, y, y > 0 && x % 2 == 1 ? 0xFF000000 : 0);
    TsGRaster t_mask{};
    ASSERT_TRUE(TsImageAllocMask(kWidth, kHeight, t_mask));
    TsMutableImageRep::bucket_fill(t_bitmap, 0, t_mask, 0, 0);
    uint32_t t_wrong = 0;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
        {
            bool t_region = !(y > 0 && x % 2 == 1);
            if ((static_cast<uint8_t *>(t_mask.pixels)[y * t_mask.stride + x] == 255) != t_region)
                t_wrong++;
        }
    EXPECT_EQ(t_wrong, 0u);
    TsImageFreeMask(t_mask);
    TsImageFreeBitmap(t_bitmap);
}

TEST_F(PaintTest, TheBucketPaintsTheRegionWithTheBrushColour)
{
    std::vector<uint32_t> t_pixels = {
        kWhite, kWhite, kBlue,  kWhite, //
        kWhite, kBlue,  kWhite, kWhite, //
        kBlue,  kWhite, kWhite, kWhite, //
    };
    TsImage *t_image = MakeWith(30, 40, 4, 3, t_pixels);
    Drag(t_image, T_BUCKET, {{30, 40}});
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "##?.\n#?..\n?...\n");
    Drag(t_image, T_BUCKET, {{33, 42}});
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "##?#\n#?##\n?###\n");
}

// [SECTION] Patterns

// Pixels as rows: 'r' red, 'b' blue, '.' white, '?' anything else.
std::string RedBluePicture(const std::vector<uint32_t> &p_pixels, uint32_t p_width)
{
    std::string t_out;
    for (size_t i = 0; i < p_pixels.size(); i++)
    {
        t_out += p_pixels[i] == kRed ? 'r' : p_pixels[i] == kBlue ? 'b' : p_pixels[i] == kWhite ? '.' : '?';
        if ((i + 1) % p_width == 0)
            t_out += '\n';
    }
    return t_out;
}

TEST_F(PaintTest, TheBrushAndPenPatternsPaintInPlaceOfTheirColours)
{
    // A 2 x 2 checkerboard of red and blue, tiled from the bitmap's origin.
    uint32_t t_tile[4] = {kRed, kBlue, kBlue, kRed};
    TsGRaster t_raster{kTsGRasterFormatARGB, 2, 2, 8, t_tile};
    TsPattern *t_pattern = nullptr;
    ASSERT_TRUE(TsPatternCreate(t_raster, 1.0f, kTsGImageFilterNone, t_pattern));
    Tsbrushpattern = t_pattern;
    Tsbrushcolor = Colour(0, 65535, 0);
    Tsfilled = true;
    TsImage *t_image = Make(10, 20, 8, 6, kWhite);
    Drag(t_image, T_RECTANGLE, {{11, 21}, {15, 24}});
    EXPECT_EQ(RedBluePicture(Pixels(t_image), 8), "........\n"
                                                  ".rbrbr..\n"
                                                  ".brbrb..\n"
                                                  ".rbrbr..\n"
                                                  ".brbrb..\n"
                                                  "........\n");
    // The bucket fills the rest with it too.
    TsImage *t_bucket = Make(30, 40, 3, 2, kWhite);
    Drag(t_bucket, T_BUCKET, {{31, 41}});
    EXPECT_EQ(RedBluePicture(Pixels(t_bucket), 3), "rbr\nbrb\n");
    Tsbrushpattern = nullptr;

    // A line two pixels wide in the pen pattern; the pencil keeps to the
    // pen's colour.
    Tspenpattern = t_pattern;
    Tspencolor = Colour(0, 65535, 0);
    Tslinesize = 2;
    TsImage *t_line = Make(50, 60, 6, 4, kWhite);
    Drag(t_line, T_LINE, {{50, 61}, {55, 61}});
    EXPECT_EQ(RedBluePicture(Pixels(t_line), 6), "rbrbrb\nbrbrbr\n......\n......\n");
    Drag(t_line, T_PENCIL, {{50, 3 + 60}, {55, 3 + 60}});
    std::vector<uint32_t> t_after = Pixels(t_line);
    bool t_pencilled = false;
    for (uint32_t x = 0; x < 6; x++)
    {
        uint32_t t_pixel = t_after[3 * 6 + x];
        EXPECT_TRUE(t_pixel != kRed && t_pixel != kBlue) << x;
        t_pencilled = t_pencilled || t_pixel != kWhite;
    }
    EXPECT_TRUE(t_pencilled);
    Tspenpattern = nullptr;
    TsPatternRelease(t_pattern);
}

// [SECTION] Undo

TEST_F(PaintTest, UndoSwapsTheBitmapWithTheOneBeforeTheGesture)
{
    Tsfilled = true;
    TsImage *t_image = Make(0, 0, 5, 5, kWhite);
    Drag(t_image, T_RECTANGLE, {{1, 1}, {2, 2}});
    std::vector<uint32_t> t_edited = Pixels(t_image);
    EXPECT_EQ(t_edited[6], kRed);
    ASSERT_EQ(Tsundos->getobject(), t_image);
    ASSERT_EQ(Tsundos->getstate()->type, kTsUndoPaint);
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Pixels(t_image), std::vector<uint32_t>(25, kWhite));
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Pixels(t_image), t_edited);
    // A second gesture's undo goes back to the first gesture's result.
    Drag(t_image, T_RECTANGLE, {{3, 3}, {4, 4}});
    EXPECT_TRUE(Tsundos->undo());
    EXPECT_EQ(Pixels(t_image), t_edited);
}

// [SECTION] Editing cycle

TEST_F(PaintTest, AnImageWithNoDataBecomesATransparentBitmapOfItsSize)
{
    TsImage *t_image = new TsImage;
    m_images.push_back(t_image);
    t_image->setrect(TsRectangle{5, 5, 6, 4});
    Tslinesize = 2;
    Drag(t_image, T_LINE, {{6, 7}, {8, 7}});
    ASSERT_TRUE(t_image->isediting());
    EXPECT_EQ(Picture(t_image, kClear, kBlue),
              "......\n"
              "####..\n"
              "####..\n"
              "......\n");
}

TEST_F(PaintTest, FinishingEditingStoresThePixels)
{
    Tsfilled = true;
    TsImage *t_image = Make(0, 0, 4, 3, kWhite);
    Drag(t_image, T_RECTANGLE, {{1, 1}, {2, 1}});
    t_image->finishediting();
    EXPECT_FALSE(t_image->isediting());
    EXPECT_EQ(Tseditingimage, nullptr);
    EXPECT_NE(t_image->getcompressed(), nullptr);
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "....\n.##.\n....\n");
}

TEST_F(PaintTest, AnImageReferencingAFileIsNeverEdited)
{
    TsImage *t_image = Make(0, 0, 4, 4, kWhite);
    t_image->setflag(true, kTsImageFlagHasFileName);
    EXPECT_FALSE(t_image->convert_to_mutable());
    Tscurtool = T_PENCIL;
    t_image->mfocus(1, 1);
    t_image->mdown(1);
    t_image->mup(1, false);
    EXPECT_FALSE(t_image->isediting());
    t_image->selimage();
    EXPECT_FALSE(t_image->isediting());
}

// [SECTION] The paint selection

TEST_F(PaintTest, AClickWithTheSelectToolLeavesNoSelection)
{
    TsImage *t_image = Make(0, 0, 8, 8, kWhite);
    Drag(t_image, T_SELECT, {{3, 3}});
    EXPECT_FALSE(t_image->geteditrep()->has_selection());
    Drag(t_image, T_SELECT, {{1, 1}, {5, 4}});
    ASSERT_TRUE(t_image->geteditrep()->has_selection());
    const TsRectangle &t_rect = t_image->geteditrep()->getselrect();
    EXPECT_EQ(t_rect.x, 1);
    EXPECT_EQ(t_rect.y, 1);
    EXPECT_EQ(t_rect.width, 5);
    EXPECT_EQ(t_rect.height, 4);
    EXPECT_EQ(Tsactiveimage, t_image);
}

// A selection dragged past the edge stops there; the grabbed point stays
// under the mouse when it comes back. Where it was lifted from is left
// transparent.
TEST_F(PaintTest, ADraggedSelectionStopsAtTheEdgeWithoutDrift)
{
    std::vector<uint32_t> t_pixels(20 * 4, kWhite);
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 4; x++)
            t_pixels[y * 20 + x] = kRed;
    TsImage *t_image = MakeWith(0, 0, 20, 4, t_pixels);
    Drag(t_image, T_SELECT, {{0, 0}, {3, 3}});
    ASSERT_TRUE(t_image->geteditrep()->has_selection());
    Tscurtool = T_SELECT;
    t_image->mfocus(1, 1);
    ASSERT_TRUE(t_image->mdown(1));
    t_image->mfocus(30, 1);
    EXPECT_EQ(t_image->geteditrep()->getselrect().x, 16);
    t_image->mfocus(10, 1);
    EXPECT_EQ(t_image->geteditrep()->getselrect().x, 9);
    ASSERT_TRUE(t_image->mup(1, false));
    t_image->endsel();
    EXPECT_EQ(Picture(t_image, kWhite, kRed),
              "____.....####.......\n"
              "____.....####.......\n"
              "____.....####.......\n"
              "____.....####.......\n");
}

TEST_F(PaintTest, ACommandDragMovesACopy)
{
    std::vector<uint32_t> t_pixels(10 * 3, kWhite);
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 3; x++)
            t_pixels[y * 10 + x] = kRed;
    TsImage *t_image = MakeWith(0, 0, 10, 3, t_pixels);
    Drag(t_image, T_SELECT, {{0, 0}, {2, 2}});
    Tsmodifierstate = kTsPaintModifierCommand;
    Drag(t_image, T_SELECT, {{1, 1}, {6, 1}});
    Tsmodifierstate = 0;
    t_image->endsel();
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "###..###..\n###..###..\n###..###..\n");
}

TEST_F(PaintTest, APasteCentresOnTheImageAndAClickOutsideRestoresTheTool)
{
    TsImage *t_image = Make(0, 0, 7, 5, kWhite);
    TsImage *t_other = Make(0, 0, 3, 1, kBlue);
    Tscurtool = T_BRUSH;
    t_image->pasteimage(t_other);
    EXPECT_EQ(Tscurtool, uint32_t(T_SELECT));
    ASSERT_TRUE(t_image->geteditrep()->has_selection());
    const TsRectangle &t_rect = t_image->geteditrep()->getselrect();
    EXPECT_EQ(t_rect.x, 2);
    EXPECT_EQ(t_rect.y, 2);
    // The floating selection is not in the bitmap until it is composited.
    EXPECT_EQ(Picture(t_image, kWhite, kBlue), ".......\n.......\n.......\n.......\n.......\n");
    t_image->mfocus(0, 0);
    ASSERT_TRUE(t_image->mdown(1));
    t_image->mup(1, false);
    EXPECT_EQ(Tscurtool, uint32_t(T_BRUSH));
    EXPECT_FALSE(t_image->geteditrep()->has_selection());
    EXPECT_EQ(Picture(t_image, kWhite, kBlue), ".......\n.......\n..###..\n.......\n.......\n");
}

// Without a selection a quarter turn swaps the image's width and height
// about its centre, the pixels turning counter-clockwise.
TEST_F(PaintTest, AQuarterTurnWithoutASelectionTurnsTheWholeImage)
{
    std::vector<uint32_t> t_pixels(4 * 2, kWhite);
    t_pixels[3] = kRed; // top right
    TsImage *t_image = MakeWith(10, 10, 4, 2, t_pixels);
    ASSERT_TRUE(t_image->rotatesel(90));
    EXPECT_EQ(t_image->getrect().x, 11);
    EXPECT_EQ(t_image->getrect().y, 9);
    EXPECT_EQ(t_image->getrect().width, 2);
    EXPECT_EQ(t_image->getrect().height, 4);
    EXPECT_EQ(Picture(t_image, kWhite, kRed), "#.\n..\n..\n..\n");
}

TEST_F(PaintTest, CopyAndDeleteTheSelection)
{
    std::vector<uint32_t> t_pixels = {kRed, kBlue, kWhite, kWhite};
    TsImage *t_image = MakeWith(0, 0, 4, 1, t_pixels);
    t_image->selimage();
    TsImageBitmap *t_copy = nullptr;
    ASSERT_TRUE(t_image->copyselection(t_copy));
    EXPECT_EQ(t_copy->width, 4u);
    EXPECT_EQ(TsImageBitmapGetPixel(t_copy, 1, 0), kBlue);
    TsImageFreeBitmap(t_copy);
    t_image->delimage();
    EXPECT_EQ(Pixels(t_image), std::vector<uint32_t>(4, kClear));
}

} // namespace

namespace
{

// Stored PNG bytes go to the clipboard as they are; run-length coded
// pixels go as PNG data of the same pixels.
TEST_F(PaintTest, ClipboardDataIsTheStoredFileOrThePixelsAsPNG)
{
    std::vector<uint32_t> t_pixels = {kRed, kBlue, kWhite, 0x80FF0000};
    TsImage *t_stored_rle = MakeWith(0, 0, 2, 2, t_pixels);
    TsDataRef t_png = nullptr;
    ASSERT_TRUE(t_stored_rle->getclipboardtext(t_png));
    ASSERT_GE(TsDataGetLength(t_png), 8u);
    EXPECT_EQ(memcmp(TsDataGetBytePtr(t_png), "\x89PNG\r\n\x1a\n", 8), 0);

    TsImage *t_stored_png = Make(0, 0, 2, 2, kClear);
    TsExecContext t_ctxt;
    t_stored_png->SetText(t_ctxt, t_png);
    EXPECT_EQ(t_stored_png->getcompression(), uint32_t(kTsImageCompressionPNG));
    EXPECT_EQ(Pixels(t_stored_png), t_pixels);
    TsDataRef t_again = nullptr;
    ASSERT_TRUE(t_stored_png->getclipboardtext(t_again));
    EXPECT_TRUE(TsDataIsEqualTo(t_again, t_png));
    TsValueRelease(t_again);
    TsValueRelease(t_png);
}

} // namespace

namespace
{

// An image destroyed while it is painted on and shows a selection leaves
// neither paint global naming it.
TEST_F(PaintTest, ADestroyedImageIsForgottenByThePaintGlobals)
{
    TsImage *t_image = new TsImage;
    std::vector<uint32_t> t_pixels(16, kWhite);
    ASSERT_TRUE(TsImageSetControlPixels(t_image, t_pixels.data(), 4, 4, 0, 0));
    t_image->setrect(TsRectangle{0, 0, 4, 4});
    t_image->selimage();
    ASSERT_EQ(Tsactiveimage, t_image);
    ASSERT_EQ(Tseditingimage, t_image);
    Tsundos->freestate();
    delete t_image;
    EXPECT_EQ(Tsactiveimage, nullptr);
    EXPECT_EQ(Tseditingimage, nullptr);
}

} // namespace

namespace
{

// A half-covering brush stamped once at a pixel leaves that pixel half
// painted however long the drag goes on elsewhere: red at alpha 128 over
// white is 255, 127, 127. (Pixel 1,0 lies inside the first segment; the
// ends of segments are stamped by both segments they join.)
TEST_F(PaintTest, LaterStepsOfAStrokeDoNotPaintEarlierStampsAgain)
{
    TsImage *t_shape = new TsImage;
    m_images.push_back(t_shape);
    uint32_t t_half = 0x80000000;
    ASSERT_TRUE(TsImageSetControlPixels(t_shape, &t_half, 1, 1, 1, 1));
    t_shape->createbrush(kTsPaintShapeBrush);
    TsImage *t_image = Make(0, 0, 8, 4, kWhite);
    Drag(t_image, T_BRUSH, {{0, 0}, {3, 0}, {3, 2}, {6, 2}, {6, 3}});
    uint32_t t_pixel = Pixels(t_image)[1];
    EXPECT_EQ(t_pixel >> 24, 255u);
    EXPECT_EQ((t_pixel >> 16) & 0xFF, 255u);
    EXPECT_NEAR(double((t_pixel >> 8) & 0xFF), 127, 1);
    EXPECT_NEAR(double(t_pixel & 0xFF), 127, 1);
}

} // namespace

namespace
{

// With shift held a line snaps to the nearest multiple of 360 / slices
// degrees, keeping its length: from 2,4 towards 9,5 (8.1 degrees, length
// 7.07) it becomes the horizontal line to 9,4.
TEST_F(PaintTest, ShiftSnapsALineToTheSliceAngles)
{
    Tslinesize = 2;
    Tsslices = 16;
    TsImage *t_image = Make(0, 0, 12, 8, kClear);
    Tscurtool = T_LINE;
    t_image->mfocus(2, 4);
    ASSERT_TRUE(t_image->mdown(1));
    Tsmodifierstate = kTsPaintModifierShift;
    t_image->mfocus(9, 5);
    ASSERT_TRUE(t_image->mup(1, false));
    EXPECT_EQ(Picture(t_image, kClear, kBlue),
              "............\n"
              "............\n"
              "............\n"
              ".#########..\n"
              ".#########..\n"
              "............\n"
              "............\n"
              "............\n");
}

// A curve strokes each segment as the mouse moves and the whole polyline
// at the end, in the pen colour, two pixels wide here.
TEST_F(PaintTest, ACurveStrokesThePathOfTheMouse)
{
    Tslinesize = 2;
    TsImage *t_image = Make(0, 0, 10, 8, kClear);
    Drag(t_image, T_CURVE, {{2, 2}, {8, 2}, {8, 6}});
    EXPECT_FALSE(t_image->geteditrep()->getpaintstate() & kTsPaintStateDrawing);
    EXPECT_TRUE(PictureMatches(Picture(t_image, kClear, kBlue),
                               "..........\n"
                               ".#######*.\n"
                               ".########.\n"
                               ".......##.\n"
                               ".......##.\n"
                               ".......##.\n"
                               ".......##.\n"
                               "..........\n"));
}

} // namespace
