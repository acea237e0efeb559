// Scaling, flipping and rotation: exact cases worked by hand from the
// filters' arithmetic, and PIL's resize with the same filter as a peer
// within a stated tolerance (PIL samples pixel centres, the engine the
// top-left corner of each pixel, so smooth pictures differ by a fraction of
// a source pixel's change).

#include "images/scale.h"

#include "image_peer.h"

#include <cmath>

using image_peer::Bitmap;

namespace
{

uint32_t Grey(uint32_t v)
{
    return 0xFF000000u | v << 16 | v << 8 | v;
}

Bitmap *Scale(const std::vector<uint32_t> &p_pixels, uint32_t w, uint32_t h, uint32_t p_width, uint32_t p_height,
              uint32_t p_quality)
{
    Bitmap t_source(image_peer::Make(w, h, p_pixels));
    Bitmap *t_out = new Bitmap();
    EXPECT_TRUE(TsImageScaleBitmap(t_source.bitmap, p_width, p_height, p_quality, t_out->bitmap));
    return t_out;
}

// Mean and largest absolute channel difference from PIL's result.
void CompareWithPeer(const Bitmap &p_ours, const image_peer::RGBA &p_peer, double p_mean, uint32_t p_max)
{
    ASSERT_EQ(p_peer.width, p_ours->width);
    ASSERT_EQ(p_peer.height, p_ours->height);
    double t_sum = 0;
    uint32_t t_max = 0;
    for (uint32_t y = 0; y < p_peer.height; y++)
        for (uint32_t x = 0; x < p_peer.width; x++)
        {
            uint32_t a = p_ours.At(x, y), b = p_peer.Pixel(x, y);
            for (int s = 0; s < 32; s += 8)
            {
                uint32_t d = uint32_t(std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
                t_sum += d;
                t_max = std::max(t_max, d);
            }
        }
    double t_mean = t_sum / (4.0 * p_peer.width * p_peer.height);
    EXPECT_LE(t_mean, p_mean);
    EXPECT_LE(t_max, p_max);
}

} // namespace

TEST(Scale, NearestToTheSameSizeCopies)
{
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(13, 7, true);
    std::unique_ptr<Bitmap> t_out(Scale(t_pixels, 13, 7, 13, 7, kTsImageScaleQualityNearest));
    EXPECT_EQ(image_peer::Pixels(t_out->bitmap), t_pixels);
    std::unique_ptr<Bitmap> t_three(Scale(t_pixels, 13, 7, 13, 7, kTsImageScaleQualityNearestToo));
    EXPECT_EQ(image_peer::Pixels(t_three->bitmap), t_pixels);
}

TEST(Scale, NearestStepsFromTheTopLeftCorner)
{
    // 4 pixels to 3: step 4 x 65536 / 3, positions 0, 1.33, 2.67.
    std::unique_ptr<Bitmap> t_out(Scale({Grey(0), Grey(1), Grey(2), Grey(3)}, 4, 1, 3, 1, kTsImageScaleQualityNearest));
    EXPECT_EQ(image_peer::Pixels(t_out->bitmap), (std::vector<uint32_t>{Grey(0), Grey(1), Grey(2)}));
}

TEST(Scale, BilinearWeights)
{
    // 2 pixels to 4: positions 0, 0.5, 1, 1.5; the last column repeats.
    std::unique_ptr<Bitmap> t_out(Scale({Grey(0), Grey(255)}, 2, 1, 4, 1, kTsImageScaleQualityBilinear));
    EXPECT_EQ(image_peer::Pixels(t_out->bitmap), (std::vector<uint32_t>{Grey(0), Grey(128), Grey(255), Grey(255)}));
    // Both ways at once: fx = fy = 128 gives k = 64 and weights 63, 64, 64, 64.
    std::unique_ptr<Bitmap> t_square(
        Scale({0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 2, 2, 4, 4, kTsImageScaleQualityBilinear));
    EXPECT_EQ(t_square->At(1, 1), 0xFF404040u);
}

TEST(Scale, SplineCases)
{
    struct Case
    {
        std::vector<uint32_t> row;
        uint32_t width;
        std::vector<uint32_t> expected;
    } s_cases[] = {
        {{0, 255}, 5, {0, 64, 128, 191, 255}},          // a straight line between two samples
        {{77}, 4, {77, 77, 77, 77}},                    // one sample repeats
        {{0, 255, 0, 100}, 1, {89}},                    // the mean of the row: 355 / 4
        {{10, 20, 30, 40}, 4, {10, 20, 30, 40}},        // same size keeps the values
        {{0, 0, 255, 255, 0, 0}, 3, {0, 0, 0}},         // filled below
    };
    for (const Case &t_case : s_cases)
    {
        std::vector<uint32_t> t_row;
        for (uint32_t v : t_case.row)
            t_row.push_back(Grey(v));
        std::unique_ptr<Bitmap> t_out(
            Scale(t_row, uint32_t(t_row.size()), 1, t_case.width, 1, kTsImageScaleQualitySpline));
        if (t_case.row.size() == 6)
        {
            // Reducing averages the curve over each output's span of 5/3
            // samples: the middle output covers the plateau, so it is the
            // brightest, and the outer two are mirror images.
            uint32_t a = t_out->At(0, 0) & 255, b = t_out->At(1, 0) & 255, c = t_out->At(2, 0) & 255;
            EXPECT_GT(b, a);
            EXPECT_GT(b, c);
            EXPECT_NEAR(double(a), double(c), 1.0);
            continue;
        }
        std::vector<uint32_t> t_expected;
        for (uint32_t v : t_case.expected)
            t_expected.push_back(Grey(v));
        EXPECT_EQ(image_peer::Pixels(t_out->bitmap), t_expected) << t_case.row.size() << " to " << t_case.width;
    }
}

TEST(Scale, SplineThroughThreeSamplesFollowsTheNaturalCurve)
{
    // y = 0, 1, 0: slopes D = (1.5, 0, -1.5); at s = 0.5 of the first
    // interval the curve is 0.5 D0 + 0.25 c + 0.125 d with c = 0, d = -0.5.
    std::unique_ptr<Bitmap> t_out(Scale({Grey(0), Grey(255), Grey(0)}, 3, 1, 4, 1, kTsImageScaleQualitySpline));
    // Positions j x 2/4: 0, 0.5, 1, 1.5.
    EXPECT_EQ(t_out->At(0, 0), Grey(0));
    EXPECT_EQ(t_out->At(1, 0), Grey(uint32_t((0.75 - 0.0625) * 255 + 0.5)));
    EXPECT_EQ(t_out->At(2, 0), Grey(255));
    EXPECT_EQ(t_out->At(3, 0), Grey(uint32_t((0.75 - 0.0625) * 255 + 0.5)));
}

namespace
{

// The natural cubic spline of the filter written out plainly for one
// channel: the slopes by the tridiagonal system, then each output either
// the curve at j x v (enlarging) or the curve's integral over its span,
// interval piece by interval piece, over v (reducing).
std::vector<uint32_t> SplineReference(const std::vector<double> &y, uint32_t m)
{
    size_t n = y.size();
    std::vector<double> r(n), b(n), D(n);
    b[0] = 3 * (y[1] - y[0]);
    b[n - 1] = 3 * (y[n - 1] - y[n - 2]);
    for (size_t i = 1; i + 1 < n; i++)
        b[i] = 3 * (y[i + 1] - y[i - 1]);
    r[n - 1] = 2;
    for (size_t i = n - 1; i-- > 1;)
    {
        r[i] = 4 - 1 / r[i + 1];
        b[i] -= b[i + 1] / r[i + 1];
    }
    r[0] = 2 - 1 / r[1];
    b[0] -= b[1] / r[1];
    D[0] = b[0] / r[0];
    for (size_t i = 1; i < n; i++)
        D[i] = (b[i] - D[i - 1]) / r[i];
    auto t_curve = [&](size_t i, double s) {
        double c = 3 * (y[i + 1] - y[i]) - 2 * D[i] - D[i + 1], d = 2 * (y[i] - y[i + 1]) + D[i] + D[i + 1];
        return y[i] + D[i] * s + c * s * s + d * s * s * s;
    };
    auto t_integral = [&](size_t i, double s) { // from 0 to s within interval i
        double c = 3 * (y[i + 1] - y[i]) - 2 * D[i] - D[i + 1], d = 2 * (y[i] - y[i + 1]) + D[i] + D[i + 1];
        return y[i] * s + D[i] * s * s / 2 + c * s * s * s / 3 + d * s * s * s * s / 4;
    };
    double v = double(n - 1) / m;
    std::vector<uint32_t> t_out;
    for (uint32_t j = 0; j < m; j++)
    {
        double t_value;
        if (n < m)
        {
            size_t i = std::min<size_t>(size_t(j * v), n - 2);
            t_value = t_curve(i, j * v - double(i));
        }
        else
        {
            double a = j * v, e = (j + 1) * v, t_sum = 0;
            for (size_t i = size_t(a); i < n - 1 && double(i) < e; i++)
            {
                double t_from = std::max(a, double(i)) - double(i);
                double t_to = std::min(e, double(i + 1)) - double(i);
                t_sum += t_integral(i, t_to) - t_integral(i, t_from);
            }
            t_value = t_sum / v;
        }
        t_value = std::min(1.0, std::max(0.0, t_value));
        t_out.push_back(uint32_t(t_value * 255 + 0.5));
    }
    return t_out;
}

} // namespace

TEST(Scale, SplineAgreesWithThePlainCurveOnEveryChannel)
{
    // Rows and columns of noise reduced and enlarged: each channel of
    // each pixel within one level of the plain form, nearly all equal.
    struct Case
    {
        uint32_t w, h, width, height;
    } s_cases[] = {{97, 61, 23, 17}, {40, 30, 131, 77}, {64, 9, 64, 40}, {300, 4, 7, 3}};
    uint32_t t_seed = 12345;
    auto t_next = [&t_seed]() {
        t_seed = t_seed * 1103515245u + 12345u;
        return t_seed >> 8;
    };
    size_t t_checked = 0, t_equal = 0;
    for (const Case &t_case : s_cases)
    {
        std::vector<uint32_t> t_pixels(t_case.w * t_case.h);
        for (uint32_t &t_pixel : t_pixels)
            t_pixel = t_next() | (t_next() & 0xFF) << 24;
        std::unique_ptr<Bitmap> t_out(Scale(t_pixels, t_case.w, t_case.h, t_case.width, t_case.height,
                                            kTsImageScaleQualitySpline));
        for (int t_shift : {16, 8, 0, 24})
        {
            // Rows first into a width x h plane, then its columns.
            std::vector<double> t_plane(size_t(t_case.width) * t_case.h);
            for (uint32_t yy = 0; yy < t_case.h; yy++)
            {
                std::vector<double> t_row;
                for (uint32_t xx = 0; xx < t_case.w; xx++)
                    t_row.push_back(double((t_pixels[yy * t_case.w + xx] >> t_shift) & 255) / 255.0);
                std::vector<uint32_t> t_values = t_case.w == t_case.width ? std::vector<uint32_t>() : SplineReference(t_row, t_case.width);
                for (uint32_t xx = 0; xx < t_case.width; xx++)
                    t_plane[yy * t_case.width + xx] =
                        t_case.w == t_case.width ? t_row[xx] : double(t_values[xx]) / 255.0;
            }
            for (uint32_t xx = 0; xx < t_case.width; xx++)
            {
                std::vector<double> t_column;
                for (uint32_t yy = 0; yy < t_case.h; yy++)
                    t_column.push_back(t_plane[yy * t_case.width + xx]);
                std::vector<uint32_t> t_values = SplineReference(t_column, t_case.height);
                for (uint32_t yy = 0; yy < t_case.height; yy++)
                {
                    uint32_t t_ours = (t_out->At(xx, yy) >> t_shift) & 255;
                    EXPECT_LE(std::abs(int(t_ours) - int(t_values[yy])), 1) << xx << "," << yy << " shift " << t_shift;
                    t_checked++;
                    t_equal += t_ours == t_values[yy];
                }
            }
        }
    }
    EXPECT_GE(double(t_equal), 0.999 * double(t_checked));
}

TEST(Scale, TransparencyFlagsFollowTheFilter)
{
    std::vector<uint32_t> t_pixels = {0xFFFFFFFF, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF};
    for (uint32_t q : {0u, 1u, 2u, 3u})
    {
        std::unique_ptr<Bitmap> t_out(Scale(t_pixels, 2, 2, 5, 3, q));
        EXPECT_TRUE((*t_out)->has_transparency);
        EXPECT_EQ((*t_out)->has_alpha, q == 1 || q == 2) << q;
    }
}

TEST(Scale, AgreesWithPILWithinTolerance)
{
    if (!image_peer::PeerAvailable())
        GTEST_FAIL() << "no PIL peer";
    std::vector<uint32_t> t_pixels = image_peer::SmoothPicture(64, 48);
    struct Case
    {
        uint32_t width, height, quality;
        const char *filter;
        double mean;
        uint32_t max;
    } s_cases[] = {
        {128, 96, kTsImageScaleQualityNearest, "nearest", 0.0, 0},  // doubling picks the same pixels
        {128, 96, kTsImageScaleQualityBilinear, "bilinear", 2.0, 8}, // a quarter-pixel shift
        {160, 120, kTsImageScaleQualitySpline, "bicubic", 2.0, 10},
        {32, 24, kTsImageScaleQualitySpline, "box", 2.5, 14},        // the mean over each span
        {20, 15, kTsImageScaleQualitySpline, "bicubic", 3.0, 18},
    };
    for (const Case &t_case : s_cases)
    {
        SCOPED_TRACE(t_case.filter);
        std::unique_ptr<Bitmap> t_out(Scale(t_pixels, 64, 48, t_case.width, t_case.height, t_case.quality));
        image_peer::RGBA t_peer;
        ASSERT_TRUE(image_peer::PeerResize(64, 48, t_pixels, t_case.width, t_case.height, t_case.filter,
                                           std::string("resize-") + t_case.filter, t_peer));
        CompareWithPeer(*t_out, t_peer, t_case.mean, t_case.max);
    }
}

TEST(Scale, FlipsInPlace)
{
    std::vector<uint32_t> t_pixels = {1, 2, 3, 4, 5, 6};
    Bitmap t_bitmap(image_peer::Make(3, 2, t_pixels));
    TsImageFlipBitmapInPlace(t_bitmap.bitmap, true, false);
    EXPECT_EQ(image_peer::Pixels(t_bitmap.bitmap), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    TsImageFlipBitmapInPlace(t_bitmap.bitmap, false, true);
    EXPECT_EQ(image_peer::Pixels(t_bitmap.bitmap), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
    TsImageFlipBitmapInPlace(t_bitmap.bitmap, true, true);
    EXPECT_EQ(image_peer::Pixels(t_bitmap.bitmap), t_pixels);

    Bitmap t_column(image_peer::Make(1, 3, {7, 8, 9}));
    TsImageFlipBitmapInPlaceHorizontal(t_column.bitmap);
    EXPECT_EQ(image_peer::Pixels(t_column.bitmap), (std::vector<uint32_t>{7, 8, 9}));
    TsImageFlipBitmapInPlaceVertical(t_column.bitmap);
    EXPECT_EQ(image_peer::Pixels(t_column.bitmap), (std::vector<uint32_t>{9, 8, 7}));
    TsImageFlipBitmapInPlace(nullptr, true, true);
}

TEST(Scale, QuarterTurnsMovePixelsExactly)
{
    std::vector<uint32_t> t_pixels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006};
    Bitmap t_source(image_peer::Make(3, 2, t_pixels));
    struct Case
    {
        double angle;
        uint32_t width, height;
        std::vector<uint32_t> expected;
    } s_cases[] = {
        {90, 2, 3, {0xFF000003, 0xFF000006, 0xFF000002, 0xFF000005, 0xFF000001, 0xFF000004}},
        {180, 3, 2, {0xFF000006, 0xFF000005, 0xFF000004, 0xFF000003, 0xFF000002, 0xFF000001}},
        {270, 2, 3, {0xFF000004, 0xFF000001, 0xFF000005, 0xFF000002, 0xFF000006, 0xFF000003}},
        {0, 3, 2, t_pixels},
    };
    for (const Case &t_case : s_cases)
    {
        Bitmap t_out;
        ASSERT_TRUE(TsImageRotateBitmap(t_source.bitmap, t_case.angle, true, 0, t_out.bitmap));
        EXPECT_EQ(t_out->width, t_case.width) << t_case.angle;
        EXPECT_EQ(t_out->height, t_case.height) << t_case.angle;
        EXPECT_EQ(image_peer::Pixels(t_out.bitmap), t_case.expected) << t_case.angle;
        EXPECT_FALSE(t_out->has_transparency) << t_case.angle;
    }
}

TEST(Scale, FreeRotation)
{
    std::vector<uint32_t> t_pixels(100, 0xFF336699);
    Bitmap t_source(image_peer::Make(10, 10, t_pixels));
    for (bool t_bilinear : {false, true})
    {
        Bitmap t_out;
        ASSERT_TRUE(TsImageRotateBitmap(t_source.bitmap, 45, t_bilinear, 0x00ABCDEF, t_out.bitmap));
        ASSERT_EQ(t_out->width, 15u);
        ASSERT_EQ(t_out->height, 15u);
        EXPECT_EQ(t_out.At(0, 0), 0x00ABCDEFu);
        EXPECT_EQ(t_out.At(14, 0), 0x00ABCDEFu);
        EXPECT_EQ(t_out.At(0, 14), 0x00ABCDEFu);
        EXPECT_EQ(t_out.At(14, 14), 0x00ABCDEFu);
        EXPECT_EQ(t_out.At(7, 7), 0xFF336699u);
        EXPECT_TRUE(t_out->has_transparency);
        EXPECT_TRUE(t_out->has_alpha);
    }
    // 100 degrees: a quarter turn of the 10 x 4 picture, then 10 freely.
    Bitmap t_wide(image_peer::Make(10, 4, std::vector<uint32_t>(40, 0xFF112233)));
    Bitmap t_out;
    ASSERT_TRUE(TsImageRotateBitmap(t_wide.bitmap, 100, false, 0, t_out.bitmap));
    uint32_t w, h;
    TsCalculateRotatedGeometry(4, 10, 10, w, h);
    EXPECT_EQ(t_out->width, w);
    EXPECT_EQ(t_out->height, h);
    EXPECT_EQ(w, uint32_t(std::ceil(10 * std::sin(M_PI / 18) + 4 * std::cos(M_PI / 18))));
    EXPECT_EQ(h, uint32_t(std::ceil(10 * std::cos(M_PI / 18) + 4 * std::sin(M_PI / 18))));
}

namespace
{
// The rotation rules written out pixel by pixel, as plainly as they read:
// quarter turns by moving pixels, then the free rotation from the position
// of pixel (0, 0) stepped in fixed point, bilinear blends of two channels
// at a time rounded as 255ths.
uint32_t Blend255(uint32_t a, uint32_t b, uint32_t f)
{
    uint32_t t_out = 0;
    for (int s = 0; s < 32; s += 8)
    {
        uint32_t t_sum = ((a >> s) & 0xFF) * (255 - f) + ((b >> s) & 0xFF) * f;
        uint32_t t = t_sum + 0x80;
        t_out |= (((t + (t >> 8)) >> 8) & 0xFF) << s;
    }
    return t_out;
}

std::vector<uint32_t> ReferenceRotation(std::vector<uint32_t> p_pixels, uint32_t &x_w, uint32_t &x_h, double p_angle,
                                        bool p_bilinear, uint32_t p_background)
{
    uint32_t t_quarters = p_angle > 45 && p_angle <= 135    ? 1
                          : p_angle > 135 && p_angle <= 225 ? 2
                          : p_angle > 225 && p_angle <= 315 ? 3
                                                            : 0;
    for (uint32_t q = 0; q < t_quarters; q++)
    {
        // One quarter turn: (x, y) to (y, w - 1 - x) in an h x w picture.
        std::vector<uint32_t> t_turned(p_pixels.size());
        for (uint32_t y = 0; y < x_h; y++)
            for (uint32_t x = 0; x < x_w; x++)
                t_turned[size_t(x_w - 1 - x) * x_h + y] = p_pixels[size_t(y) * x_w + x];
        p_pixels.swap(t_turned);
        std::swap(x_w, x_h);
    }
    double t_angle = p_angle - 90.0 * t_quarters;
    if (t_angle == 0)
        return p_pixels;
    double t_theta = t_angle * M_PI / 180.0;
    uint32_t t_nw = uint32_t(std::ceil(x_h * std::fabs(std::sin(t_theta)) + x_w * std::fabs(std::cos(t_theta)))) & 0xFFFF;
    uint32_t t_nh = uint32_t(std::ceil(x_h * std::fabs(std::cos(t_theta)) + x_w * std::fabs(std::sin(t_theta)))) & 0xFFFF;
    int64_t sx = int64_t(std::sin(t_theta) * 256.0), cx = int64_t(std::cos(t_theta) * 256.0);
    int64_t w = x_w, h = x_h;
    auto at = [&](int64_t px, int64_t py) {
        return px >= 0 && px < w && py >= 0 && py < h ? p_pixels[size_t(py) * x_w + size_t(px)] : p_background;
    };
    std::vector<uint32_t> t_out(size_t(t_nw) * t_nh);
    for (uint32_t j = 0; j < t_nh; j++)
        for (uint32_t i = 0; i < t_nw; i++)
        {
            int64_t x = int64_t(t_nh / 2) * sx - int64_t(t_nw / 2) * cx + w * 128 + int64_t(i) * cx - int64_t(j) * sx;
            int64_t y = -int64_t(t_nw / 2) * sx - int64_t(t_nh / 2) * cx + h * 128 + int64_t(i) * sx + int64_t(j) * cx;
            int64_t x0 = x >> 8, y0 = y >> 8;
            uint32_t &t_pixel = t_out[size_t(j) * t_nw + i];
            if (!p_bilinear)
                t_pixel = x0 >= 0 && x0 < w && y0 >= 0 && y0 < h ? at(x0, y0) : p_background;
            else if (x0 < -1 || x0 >= w || y0 < -1 || y0 >= h)
                t_pixel = p_background;
            else
            {
                uint32_t fx = uint32_t(x & 255), fy = uint32_t(y & 255);
                t_pixel = Blend255(Blend255(at(x0, y0), at(x0, y0 + 1), fy),
                                   Blend255(at(x0 + 1, y0), at(x0 + 1, y0 + 1), fy), fx);
            }
        }
    x_w = t_nw;
    x_h = t_nh;
    return t_out;
}
} // namespace

// Every rotation gives the pixels of the rules written out plainly: odd and
// tile-straddling sizes, each quarter turn, free angles either way and past
// a quarter turn, both filters, a background with alpha.
TEST(Scale, RotationsMatchTheRulesPixelForPixel)
{
    const uint32_t s_sizes[][2] = {{1, 1}, {2, 3}, {5, 1}, {17, 5}, {16, 16}, {33, 70}, {70, 33}, {129, 40}};
    const double s_angles[] = {90, 180, 270, 30, 1, 44.5, -17, 100, 200, 300, 315, 359};
    uint32_t t_seed = 12345;
    for (const auto &t_size : s_sizes)
    {
        uint32_t w = t_size[0], h = t_size[1];
        std::vector<uint32_t> t_pixels(size_t(w) * h);
        for (uint32_t &t_pixel : t_pixels)
            t_pixel = (t_seed = t_seed * 1103515245u + 12345u) ^ (t_seed >> 13);
        Bitmap t_source(image_peer::Make(w, h, t_pixels));
        for (double t_angle : s_angles)
            for (bool t_bilinear : {false, true})
            {
                uint32_t t_w = w, t_h = h;
                std::vector<uint32_t> t_expected =
                    ReferenceRotation(t_pixels, t_w, t_h, t_angle, t_bilinear, 0x80ABCDEF);
                Bitmap t_out;
                ASSERT_TRUE(TsImageRotateBitmap(t_source.bitmap, t_angle, t_bilinear, 0x80ABCDEF, t_out.bitmap));
                ASSERT_EQ(t_out->width, t_w) << w << "x" << h << " by " << t_angle;
                ASSERT_EQ(t_out->height, t_h) << w << "x" << h << " by " << t_angle;
                ASSERT_EQ(image_peer::Pixels(t_out.bitmap), t_expected)
                    << w << "x" << h << " by " << t_angle << (t_bilinear ? " bilinear" : " nearest");
            }
    }
}
