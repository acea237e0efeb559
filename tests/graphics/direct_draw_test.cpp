// Opaque solid fills and coverage masks drawn through the library against the
// same draws made by Cairo itself on a copy of the same pixels, pixel for
// pixel: the bevel bands of a 3-D border, rectangles, small polygons, over
// sizes, band widths, scales, sub-pixel offsets, clips, antialiasing and both
// pixel formats, each drawn twice (a kept coverage is used again the second
// time, at another place).

#include "graphics/graphics.h"

#include <cairo.h>
#include <cmath>
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// Draws the same scene twice from one random background, once through the library and once with
// plain Cairo calls, and requires equal pixels. A Draw holds polygons with their colours;
// DrawnByLibrary and DrawnByCairo each paint it on their own copy of the background, and
// Mismatches compares the two and keeps the first few failures as text. The two polygon tests
// share those helpers, while the mask test makes its calls inline. The last test compares the
// library with itself, with and without a restart between draws. Seeds are fixed, so a reported
// case can be repeated.
constexpr uint32_t kWidth = 112, kHeight = 80;

struct Point
{
    double x, y;
};

// A canvas's starting pixels: random, any valid premultiplied value in a
// bitmap with alpha; in an opaque one any colour, its unused top byte random
// too (Cairo carries it through a blend as a channel).
std::vector<uint32_t> Background(std::mt19937 &r_random, bool p_has_alpha)
{
    std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight);
    for (uint32_t &t_pixel : t_pixels)
    {
        uint32_t t_rgb = r_random() & 0xFFFFFF;
        // Multiples of three, 0 among them, turn into alpha 255 below. About a third of the pixels
        // are therefore opaque, and no pixel starts with alpha 0.
        uint32_t t_alpha = r_random() % 256;
        if (!p_has_alpha)
            t_pixel = (t_alpha % 3 == 0 ? 0xFF000000u : t_alpha << 24) | t_rgb;
        else
            t_pixel = TsGPixelPremultiply(((t_alpha % 3 == 0 ? 255 : t_alpha) << 24) | t_rgb);
    }
    return t_pixels;
}

// The tests loop over these values as integers from 0, so kClipKinds must stay last to serve as
// their count.
enum ClipKind
{
    kClipNone,
    kClipAround,  // holds every shape whole
    kClipThrough, // cuts through the shapes
    kClipAway,    // misses the first shape
    kClipTight,   // the whole pixels round the first button's rectangle
    kClipKinds
};

// Edges in device pixels, with right and bottom exclusive: the size is right - left by bottom -
// top. The kind matters to the drawing functions only in that kClipNone sets no clip at all.
struct Clip
{
    ClipKind kind;
    int32_t left, top, right, bottom;
};

Clip MakeClip(ClipKind p_kind)
{
    switch (p_kind)
    {
    // A tight box depends on the outline, the scale and the shift, none of which is known here.
    // The polygon tests call TightClip for this kind instead.
    case kClipTight:
        return Clip{p_kind, 0, 0, 0, 0}; // set by the case
    case kClipAround:
        return Clip{p_kind, 1, 1, int32_t(kWidth) - 1, int32_t(kHeight) - 1};
    case kClipThrough:
        return Clip{p_kind, 7, 6, 52, 35};
    case kClipAway:
        return Clip{p_kind, 60, 0, int32_t(kWidth), int32_t(kHeight)};
    // Covers kClipNone with the whole canvas.
    default:
        return Clip{p_kind, 0, 0, int32_t(kWidth), int32_t(kHeight)};
    }
}

// One draw: polygons (user space) each in its colour.
struct Draw
{
    // Parallel to the colours, which are read by the same index, and painted in order, so later
    // polygons cover earlier ones.
    std::vector<std::vector<Point>> polygons;
    std::vector<uint32_t> colours; // opaque 0xFFRRGGBB
};

// The pixels the library draws: clip in device space, then the transform
// (scale, then the sub-pixel shift), then the polygons given in user space.
std::vector<uint32_t> DrawnByLibrary(const std::vector<uint32_t> &p_background, bool p_has_alpha, const Clip &p_clip,
                                     bool p_antialias, double p_scale, double p_shift, const Draw &p_draw)
{
    std::vector<uint32_t> t_pixels = p_background;
    TsGContextRef t_context = nullptr;
    EXPECT_TRUE(TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, t_pixels.data(), p_has_alpha, t_context));
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded above and the untouched background goes back.
    if (t_context == nullptr)
        return t_pixels;
    TsGContextSetShouldAntialias(t_context, p_antialias);
    // Set while the transform is still the identity, so the box is taken in device pixels, as it
    // is on the Cairo side.
    if (p_clip.kind != kClipNone)
        TsGContextClipToRect(t_context, TsGRectangle{float(p_clip.left), float(p_clip.top), float(p_clip.right - p_clip.left),
                                                     float(p_clip.bottom - p_clip.top)});
    // The shift is applied first so that the scale acts on the points before it: with scale 2 and
    // shift 0.5, x = 3.25 becomes 6.5 + 0.5 = 7. In the other order the shift would be doubled as
    // well and x would become 7.5, no longer agreeing with ToDevice.
    TsGContextTranslateCTM(t_context, float(p_shift), float(p_shift));
    TsGContextScaleCTM(t_context, float(p_scale), float(p_scale));
    for (size_t i = 0; i < p_draw.polygons.size(); i++)
    {
        uint32_t c = p_draw.colours[i];
        TsGContextSetFillRGBAColor(t_context, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1);
        std::vector<TsGPoint> t_points;
        for (const Point &p : p_draw.polygons[i])
            t_points.push_back(TsGPointMake(float(p.x), float(p.y)));
        TsGContextBeginPath(t_context);
        TsGContextAddPolygon(t_context, t_points.data(), uindex_t(t_points.size()));
        TsGContextFill(t_context);
    }
    EXPECT_TRUE(TsGContextIsValid(t_context));
    // The context writes straight into t_pixels, so it is released before the vector is handed
    // back.
    TsGContextRelease(t_context);
    return t_pixels;
}

// [p_points] in device space, in single precision as the library maps them.
Point ToDevice(const Point &p, double p_scale, double p_shift)
{
    // The narrowing to float is essential. A coordinate such as 33.7 has no exact value in either
    // precision, and mapping it in double would put the edge at a slightly different place, which
    // can change coverage. The result is widened again without loss.
    float t_x = float(p_scale) * float(p.x), t_y = float(p_scale) * float(p.y);
    t_x += float(p_shift);
    t_y += float(p_shift);
    return Point{t_x, t_y};
}

// The whole pixels round [p_points] in device space: a clip the outline just
// fits in.
Clip TightClip(const std::vector<Point> &p_points, double p_scale, double p_shift)
{
    // Starting values far outside the canvas, so that the first point replaces all four.
    double t_left = 1e9, t_top = 1e9, t_right = -1e9, t_bottom = -1e9;
    for (const Point &p : p_points)
    {
        Point d = ToDevice(p, p_scale, p_shift);
        t_left = std::min(t_left, d.x);
        t_top = std::min(t_top, d.y);
        t_right = std::max(t_right, d.x);
        t_bottom = std::max(t_bottom, d.y);
    }
    // Rounds outwards. The first bevel at (3, 2), 5 wide and 4 high, spans x 3.25 to 8.25 and y
    // 2.25 to 6.25 at scale 1 with no shift, which gives the box 3, 2, 9, 7. An outline with no
    // width on a whole pixel gives an empty box.
    return Clip{kClipTight, int32_t(floor(t_left)), int32_t(floor(t_top)), int32_t(ceil(t_right)), int32_t(ceil(t_bottom))};
}

// The same draws made by Cairo on its own, the points mapped to the device
// in single precision as the library maps them.
std::vector<uint32_t> DrawnByCairo(const std::vector<uint32_t> &p_background, bool p_has_alpha, const Clip &p_clip,
                                   bool p_antialias, double p_scale, double p_shift, const Draw &p_draw)
{
    std::vector<uint32_t> t_pixels = p_background;
    // Cairo draws directly into t_pixels, which must neither move nor be freed while the surface
    // exists. In the RGB24 format the top byte does not count as alpha.
    cairo_surface_t *t_surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(t_pixels.data()),
                                            p_has_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    cairo_t *t_cairo = cairo_create(t_surface);
    // Chosen to match the library's setting: with antialiasing off a pixel is either wholly
    // covered or left out.
    cairo_set_antialias(t_cairo, p_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    if (p_clip.kind != kClipNone)
    {
        cairo_rectangle(t_cairo, p_clip.left, p_clip.top, p_clip.right - p_clip.left, p_clip.bottom - p_clip.top);
        cairo_clip(t_cairo);
    }
    for (size_t i = 0; i < p_draw.polygons.size(); i++)
    {
        uint32_t c = p_draw.colours[i];
        cairo_set_source_rgba(t_cairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
        cairo_new_path(t_cairo);
        for (const Point &p : p_draw.polygons[i])
        {
            // Points are mapped by hand and Cairo's own matrix stays the identity. Letting Cairo
            // scale them would do the arithmetic in double and lose the exact match.
            Point d = ToDevice(p, p_scale, p_shift);
            // With no current point after cairo_new_path, the first cairo_line_to acts as a move,
            // so the first point needs no special case.
            cairo_line_to(t_cairo, d.x, d.y);
        }
        cairo_close_path(t_cairo);
        cairo_fill(t_cairo);
    }
    cairo_destroy(t_cairo);
    // Pending drawing has to reach the memory before the pixels are read, and the surface has to
    // go before the vector leaves this function.
    cairo_surface_flush(t_surface);
    cairo_surface_destroy(t_surface);
    return t_pixels;
}

// The two bands of a bevel [p_width] wide round the rectangle at ([x0],
// [y0]) of [w] by [h], each point moved a quarter pixel down and right as
// the drawing context fills polygons.
std::vector<std::vector<Point>> BevelBands(double x0, double y0, double w, double h, double n)
{
    double x1 = x0 + w, y1 = y0 + h;
    // An L along the top and left, with square ends. For x0 = 3, y0 = 2, w = 5, h = 4, n = 1 it
    // runs (3, 2), (8, 2), (8, 3), (4, 3), (4, 6), (3, 6). With n = 0 it folds onto itself and has
    // no area; with n larger than the size the inner edge passes the outer one.
    std::vector<Point> t_top_left = {{x0, y0}, {x1, y0}, {x1, y0 + n}, {x0 + n, y0 + n}, {x0 + n, y1}, {x0, y1}};
    // This band has slanted ends at the top right and bottom left, where it overlaps the square
    // ends of the other. It has to be painted second for the corners to show a diagonal joint.
    std::vector<Point> t_bottom_right = {{x1, y1}, {x0, y1}, {x0 + n, y1 - n}, {x1 - n, y1 - n}, {x1 - n, y0 + n}, {x1, y0}};
    for (std::vector<Point> *t_band : {&t_top_left, &t_bottom_right})
        for (Point &p : *t_band)
            p = Point{p.x + 0.25, p.y + 0.25};
    return {t_top_left, t_bottom_right};
}

// Counts the pixels that differ and describes the first few cases that do.
struct Mismatches
{
    // Counts failing cases, not pixels: a call to Check adds at most one, however many pixels
    // differ.
    int cases = 0;
    std::string first;
    // Walks the pixels row by row, notes the first difference and stops. Both vectors must have
    // the same length, since the length of p_ours bounds the reading of both.
    void Check(const std::vector<uint32_t> &p_ours, const std::vector<uint32_t> &p_cairo, const std::string &p_case)
    {
        for (size_t i = 0; i < p_ours.size(); i++)
            if (p_ours[i] != p_cairo[i])
            {
                // The counter goes on rising after five cases, but text is kept for those five
                // alone, so a widespread failure still gives a readable message.
                if (cases++ < 5)
                {
                    char t_where[96];
                    // The index is turned back into a place by the canvas width: 115 is column 3
                    // of row 1.
                    snprintf(t_where, sizeof(t_where), " at (%zu, %zu): %08X, Cairo %08X\n", i % kWidth, i / kWidth, p_ours[i],
                             p_cairo[i]);
                    first += p_case + t_where;
                }
                return;
            }
    }
};

// Starts and stops the library around each test, so coverage kept by one test cannot serve
// another.
class GraphicsDirectDraw : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TsGraphicsInitialize()); }
    void TearDown() override { TsGraphicsFinalize(); }
};

TEST_F(GraphicsDirectDraw, BevelBandsMatchCairo)
{
    std::mt19937 t_random(62);
    const double kSizes[] = {1, 2, 3, 5, 8, 22};
    const double kHeights[] = {1, 2, 4, 7, 26};
    const double kScales[] = {1, 1.5, 2};
    // The shift is in device pixels. Together with the quarter offset and the scale of 1.5 it
    // brings edges to many different sub-pixel positions.
    const double kShifts[] = {0, 0.5, 0.375};
    Mismatches t_mismatches;
    int t_cases = 0;
    for (bool t_has_alpha : {false, true})
        for (int t_clip = 0; t_clip < kClipKinds; t_clip++)
            for (bool t_antialias : {true, false})
                for (double s : kScales)
                    for (double t_shift : kShifts)
                        for (double w : kSizes)
                            for (double h : kHeights)
                                for (int n = 0; n <= 4; n++)
                                {
                                    // One button at (3, 2), the same again 20 units right, and
                                    // one at a place of its own.
                                    Draw t_draw;
                                    // Twenty units come to 20, 30 or 40 device pixels at the three
                                    // scales. The second button thus falls at the same sub-pixel
                                    // position as the first, where kept coverage can be used
                                    // again. The third can differ: a width of 5 puts its top at
                                    // 3.5.
                                    for (Point t_at : {Point{3, 2}, Point{23, 2}, Point{5.0 + n, 1 + w / 2}})
                                        for (const std::vector<Point> &t_band : BevelBands(t_at.x, t_at.y, w, h, n))
                                        {
                                            t_draw.polygons.push_back(t_band);
                                            // Each band has its own colour, so a wrong painting
                                            // order or a band drawn in another's place shows up.
                                            t_draw.colours.push_back(0xFF000000u | (t_random() & 0xFFFFFF));
                                        }
                                    // Made once per case and passed to both sides, as a second
                                    // call would draw new random numbers.
                                    std::vector<uint32_t> t_background = Background(t_random, t_has_alpha);
                                    // The first polygon is the top-left band of the first button,
                                    // so the tight clip fits that outline and cuts off the parts
                                    // of other buttons outside it.
                                    Clip c = t_clip == kClipTight ? TightClip(t_draw.polygons[0], s, t_shift) : MakeClip(ClipKind(t_clip));
                                    char t_case[160];
                                    snprintf(t_case, sizeof(t_case), "alpha %d clip %d aa %d scale %g shift %g size %gx%g width %d",
                                             t_has_alpha, t_clip, t_antialias, s, t_shift, w, h, n);
                                    t_mismatches.Check(DrawnByLibrary(t_background, t_has_alpha, c, t_antialias, s, t_shift, t_draw),
                                                       DrawnByCairo(t_background, t_has_alpha, c, t_antialias, s, t_shift, t_draw), t_case);
                                    t_cases++;
                                }
    // Guards against a loop being shortened unnoticed: 2 * 5 * 2 * 3 * 3 * 6 * 5 * 5 is 27000
    // cases.
    EXPECT_EQ(t_cases, 2 * kClipKinds * 2 * 3 * 3 * 6 * 5 * 5);
    EXPECT_EQ(t_mismatches.cases, 0) << t_mismatches.first;
}

TEST_F(GraphicsDirectDraw, RectanglesAndSmallPolygonsMatchCairo)
{
    // Rectangles on whole pixels, on half and quarter pixels, empty ones, and
    // triangles, diamonds and a self-crossing outline.
    std::mt19937 t_random(7);
    // The second shape is the first with its points in the opposite order, and the third reaches
    // past the canvas on all sides. The fifth is half a unit high and straddles y = 4, so at scale
    // 1 without a shift its inner pixels in rows 3 and 4 are a quarter covered. The sixth has no
    // width and the seventh no height, and the last has coordinates that float cannot hold
    // exactly.
    const std::vector<std::vector<Point>> kShapes = {
        {{4, 3}, {30, 3}, {30, 20}, {4, 20}},
        {{4, 3}, {4, 20}, {30, 20}, {30, 3}},
        {{-6, -4}, {130, -4}, {130, 90}, {-6, 90}},
        {{4.5, 3.5}, {30.5, 3.5}, {30.5, 20.5}, {4.5, 20.5}},
        {{4.25, 3.75}, {9.25, 3.75}, {9.25, 4.25}, {4.25, 4.25}},
        {{10, 10}, {10, 10}, {10, 30}, {10, 30}},
        {{10, 10}, {40, 10}, {40, 10}, {10, 10}},
        {{3.25, 20.25}, {9.25, 14.25}, {15.25, 20.25}},
        {{20.25, 4.25}, {26.25, 10.25}, {20.25, 16.25}, {14.25, 10.25}},
        {{2, 2}, {40, 30}, {40, 2}, {2, 30}},
        {{0.1, 0.2}, {33.7, 5.9}, {12.3, 27.45}},
    };
    Mismatches t_mismatches;
    for (bool t_has_alpha : {false, true})
        for (int t_clip = 0; t_clip < kClipKinds; t_clip++)
            for (bool t_antialias : {true, false})
                for (double s : {1.0, 1.5, 2.0})
                    for (double t_shift : {0.0, 0.5, 0.75})
                        for (size_t i = 0; i < kShapes.size(); i++)
                        {
                            Draw t_draw;
                            // Copies 17 and 60 units to the right. At scale 1.5 a move of 17 is
                            // 25.5 device pixels, so that copy meets the pixel grid half a pixel
                            // off, while at scales 1 and 2 it falls at the same sub-pixel position
                            // as the original.
                            for (double t_dx : {0.0, 17.0, 60.0})
                            {
                                std::vector<Point> t_moved;
                                for (const Point &p : kShapes[i])
                                    t_moved.push_back(Point{p.x + t_dx, p.y + (t_dx == 60 ? 21 : 0)});
                                t_draw.polygons.push_back(t_moved);
                                t_draw.colours.push_back(0xFF000000u | (t_random() & 0xFFFFFF));
                            }
                            std::vector<uint32_t> t_background = Background(t_random, t_has_alpha);
                            Clip c = t_clip == kClipTight ? TightClip(t_draw.polygons[0], s, t_shift) : MakeClip(ClipKind(t_clip));
                            char t_case[128];
                            snprintf(t_case, sizeof(t_case), "alpha %d clip %d aa %d scale %g shift %g shape %zu", t_has_alpha, t_clip,
                                     t_antialias, s, t_shift, i);
                            t_mismatches.Check(DrawnByLibrary(t_background, t_has_alpha, c, t_antialias, s, t_shift, t_draw),
                                               DrawnByCairo(t_background, t_has_alpha, c, t_antialias, s, t_shift, t_draw), t_case);
                        }
    EXPECT_EQ(t_mismatches.cases, 0) << t_mismatches.first;
}

TEST_F(GraphicsDirectDraw, CoverageMasksMatchCairo)
{
    // Masks of random coverage (runs of clear and solid bytes among partial
    // ones) at whole-pixel places, some reaching past the canvas.
    std::mt19937 t_random(11);
    Mismatches t_mismatches;
    // The place at -5 puts masks up to four pixels wide wholly off the left edge and cuts wider
    // ones. At (100, 70) a 17 by 12 mask passes both the right and the bottom edge, and at -3 a
    // mask one pixel high lies wholly above the canvas.
    const int32_t kPlaces[][2] = {{3, 4}, {-5, 10}, {100, 70}, {40, -3}};
    for (bool t_has_alpha : {false, true})
        for (int t_clip = 0; t_clip < kClipKinds; t_clip++)
            for (int32_t t_width : {1, 3, 4, 7, 8, 9, 17, 33})
                for (int32_t t_height : {1, 5, 12})
                    for (const auto &t_place : kPlaces)
                    {
                        std::vector<uint8_t> t_coverage(size_t(t_width) * t_height);
                        for (size_t i = 0; i < t_coverage.size(); i++)
                        {
                            uint32_t r = t_random();
                            // Bytes come in runs of nine: clear, solid, then random. The runs are
                            // counted through the whole mask and not per row, so at widths other
                            // than 9 they start at different columns from row to row.
                            t_coverage[i] = (i / 9) % 3 == 0 ? 0 : (i / 9) % 3 == 1 ? 255 : uint8_t(r);
                        }
                        uint32_t c = 0xFF000000u | (t_random() & 0xFFFFFF);
                        std::vector<uint32_t> t_background = Background(t_random, t_has_alpha);
                        Clip t_box = MakeClip(ClipKind(t_clip));

                        std::vector<uint32_t> t_ours = t_background;
                        TsGContextRef t_context = nullptr;
                        ASSERT_TRUE(TsGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, t_ours.data(), t_has_alpha, t_context));
                        if (t_clip != kClipNone)
                            TsGContextClipToRect(t_context, TsGRectangle{float(t_box.left), float(t_box.top), float(t_box.right - t_box.left),
                                                                         float(t_box.bottom - t_box.top)});
                        TsGContextSetFillRGBAColor(t_context, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1);
                        void *t_data;
                        // The mask is given a block of its own from TsMemoryNew, since the test
                        // does not free t_data after handing it over. The storage of t_coverage
                        // must stay with the vector, which the Cairo side reads later.
                        ASSERT_TRUE(TsMemoryNew(t_coverage.size(), t_data));
                        memcpy(t_data, t_coverage.data(), t_coverage.size());
                        TsGMaskRef t_mask;
                        ASSERT_TRUE(TsGMaskCreateWithInfoAndRelease({kTsGDeviceMaskFormat8Bit, 0, 0, t_width, t_height, t_data}, t_mask));
                        TsGContextDrawDeviceMask(t_context, t_mask, t_place[0], t_place[1]);
                        TsGMaskRelease(t_mask);
                        EXPECT_TRUE(TsGContextIsValid(t_context));
                        // Released before the comparison, as the context was drawing into t_ours.
                        TsGContextRelease(t_context);

                        std::vector<uint32_t> t_theirs = t_background;
                        cairo_surface_t *t_surface = cairo_image_surface_create_for_data(
                            reinterpret_cast<unsigned char *>(t_theirs.data()), t_has_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                            kWidth, kHeight, kWidth * 4);
                        // Cairo wants the rows of an A8 surface padded to its own stride, while
                        // t_coverage is packed. A width of 7 gives a stride of 8 and a width of 9
                        // gives 12, so the rows have to be copied one at a time.
                        int t_stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, t_width);
                        std::vector<uint8_t> t_rows(size_t(t_stride) * t_height);
                        for (int32_t y = 0; y < t_height; y++)
                            memcpy(&t_rows[size_t(y) * t_stride], &t_coverage[size_t(y) * t_width], size_t(t_width));
                        cairo_surface_t *t_a8 =
                            cairo_image_surface_create_for_data(t_rows.data(), CAIRO_FORMAT_A8, t_width, t_height, t_stride);
                        cairo_t *t_cairo = cairo_create(t_surface);
                        if (t_clip != kClipNone)
                        {
                            cairo_rectangle(t_cairo, t_box.left, t_box.top, t_box.right - t_box.left, t_box.bottom - t_box.top);
                            cairo_clip(t_cairo);
                        }
                        cairo_set_source_rgba(t_cairo, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1);
                        cairo_pattern_t *t_pattern = cairo_pattern_create_for_surface(t_a8);
                        cairo_matrix_t t_matrix;
                        // A pattern matrix maps from the canvas to the pattern, so the place is
                        // negated: canvas column 3 must read mask column 0 when the mask is placed
                        // at x = 3.
                        cairo_matrix_init_translate(&t_matrix, -t_place[0], -t_place[1]);
                        cairo_pattern_set_matrix(t_pattern, &t_matrix);
                        // Takes the mask bytes as they are. A smoothing filter could blend
                        // neighbouring bytes and spoil the exact comparison.
                        cairo_pattern_set_filter(t_pattern, CAIRO_FILTER_NEAREST);
                        // Paints the source colour through the mask. Beyond its edges the pattern
                        // is transparent, so pixels outside the mask keep the background.
                        cairo_mask(t_cairo, t_pattern);
                        cairo_pattern_destroy(t_pattern);
                        cairo_destroy(t_cairo);
                        // The mask surface refers to the memory of t_rows, so it is dropped while
                        // that vector is still alive.
                        cairo_surface_destroy(t_a8);
                        cairo_surface_flush(t_surface);
                        cairo_surface_destroy(t_surface);

                        char t_case[128];
                        snprintf(t_case, sizeof(t_case), "alpha %d clip %d mask %dx%d at (%d, %d)", t_has_alpha, t_clip, t_width, t_height,
                                 t_place[0], t_place[1]);
                        t_mismatches.Check(t_ours, t_theirs, t_case);
                    }
    EXPECT_EQ(t_mismatches.cases, 0) << t_mismatches.first;
}

TEST_F(GraphicsDirectDraw, KeptCoverageFollowsTheOutline)
{
    // The same outline in other sizes, places and sub-pixel phases, drawn in
    // turn over one canvas, gives each time what a fresh library gives: no
    // kept coverage is taken for another outline.
    std::vector<uint32_t> t_once, t_fresh;
    // Read down the three arrays by index: the second outline changes only the width, the third
    // only the band, the fourth only the sub-pixel phase, each against the first.
    const double kWidths[] = {22, 23, 22, 22};
    const double kBands[] = {2, 2, 3, 2};
    const double kPhases[] = {0, 0, 0, 0.5};
    // The first round draws all four outlines within one library lifetime, so coverage kept from
    // earlier ones is available. The second round restarts before each, so every outline is worked
    // out anew.
    for (int t_round = 0; t_round < 2; t_round++)
        for (int i = 0; i < 4; i++)
        {
            if (t_round == 1)
            {
                // A fresh start: nothing kept.
                TsGraphicsFinalize();
                ASSERT_TRUE(TsGraphicsInitialize());
            }
            // Each draw gets its own white canvas, so a difference between the rounds must come
            // from the coverage and not from earlier pixels.
            std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight, 0xFFFFFFFF);
            Draw t_draw;
            for (const std::vector<Point> &t_band : BevelBands(4 + kPhases[i], 4, kWidths[i], 26, kBands[i]))
            {
                t_draw.polygons.push_back(t_band);
                t_draw.colours.push_back(0xFF102030);
            }
            std::vector<uint32_t> t_drawn = DrawnByLibrary(t_pixels, false, MakeClip(kClipNone), true, 1, 0, t_draw);
            std::vector<uint32_t> &t_keep = t_round == 0 ? t_once : t_fresh;
            // Appends the four canvases in the same order in both rounds, so one comparison at the
            // end covers them all.
            t_keep.insert(t_keep.end(), t_drawn.begin(), t_drawn.end());
        }
    EXPECT_TRUE(t_once == t_fresh);
}
} // namespace
