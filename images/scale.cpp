// Scaling (nearest neighbour, bilinear, separable cubic spline), flipping in
// place and rotation of 32-bit bitmaps. Sampling starts at each bitmap's
// top-left corner; positions are fixed point except in the spline.

#include "images/scale.h"

#include <cmath>
#include <cstring>
#include <utility>

// [SECTION] Helpers

static inline uint32_t *scale_row(TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(p_bitmap->pixels) + size_t(p_y) * p_bitmap->stride);
}

static inline const uint32_t *scale_row(const TsImageBitmap *p_bitmap, uint32_t p_y)
{
    return reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(p_bitmap->pixels) +
                                              size_t(p_y) * p_bitmap->stride);
}

// The weighted sum of two channel pairs in 16-bit lanes divided by 255 with
// rounding; [p_sum] holds each lane's sum of weight x value (at most 255 x 255).
static inline uint32_t scale_div255_lanes(uint32_t p_sum)
{
    uint32_t t = p_sum + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Blends two pixels with weights 255 - [p_f] and [p_f], dividing by 255.
static inline uint32_t scale_blend2(uint32_t p_a, uint32_t p_b, uint32_t p_f)
{
    uint32_t t_g = 255 - p_f;
    uint32_t t_low = (p_a & 0x00FF00FFu) * t_g + (p_b & 0x00FF00FFu) * p_f;
    uint32_t t_high = ((p_a >> 8) & 0x00FF00FFu) * t_g + ((p_b >> 8) & 0x00FF00FFu) * p_f;
    return scale_div255_lanes(t_low) | scale_div255_lanes(t_high) << 8;
}

static bool scale_create(uint32_t p_width, uint32_t p_height, TsImageBitmap *&r_bitmap)
{
    return TsImageBitmapCreate(p_width, p_height, r_bitmap);
}

// [SECTION] Scaling

static void scale_nearest(const TsImageBitmap *p_src, TsImageBitmap *p_dst)
{
    uint64_t t_step_x = (uint64_t(p_src->width) << 16) / p_dst->width;
    uint64_t t_step_y = (uint64_t(p_src->height) << 16) / p_dst->height;
    uint64_t t_y = 0;
    for (uint32_t j = 0; j < p_dst->height; j++, t_y += t_step_y)
    {
        const uint32_t *t_in = scale_row(p_src, uint32_t(t_y >> 16));
        uint32_t *t_out = scale_row(p_dst, j);
        uint64_t t_x = 0;
        for (uint32_t i = 0; i < p_dst->width; i++, t_x += t_step_x)
            t_out[i] = t_in[t_x >> 16];
    }
}

static void scale_bilinear(const TsImageBitmap *p_src, TsImageBitmap *p_dst)
{
    uint32_t t_sw = p_src->width, t_sh = p_src->height;
    uint32_t t_dw = p_dst->width, t_dh = p_dst->height;
    // Column positions (8 fraction bits), exactly floor(i x sw x 256 / dw).
    uint32_t *t_xs;
    if (!TsMemoryNewArray(t_dw, t_xs))
    {
        // Without room for the column table, compute positions as we go.
        for (uint32_t j = 0; j < t_dh; j++)
        {
            uint32_t t_y = uint32_t(uint64_t(j) * t_sh * 256 / t_dh);
            uint32_t t_y0 = t_y >> 8, t_fy = t_y & 255;
            uint32_t t_y1 = t_y0 + 1 < t_sh ? t_y0 + 1 : t_y0;
            const uint32_t *t_r0 = scale_row(p_src, t_y0), *t_r1 = scale_row(p_src, t_y1);
            uint32_t *t_out = scale_row(p_dst, j);
            for (uint32_t i = 0; i < t_dw; i++)
            {
                uint32_t t_x = uint32_t(uint64_t(i) * t_sw * 256 / t_dw);
                uint32_t t_x0 = t_x >> 8, t_fx = t_x & 255;
                uint32_t t_x1 = t_x0 + 1 < t_sw ? t_x0 + 1 : t_x0;
                uint32_t k = (t_fx * t_fy + 127) / 255;
                uint32_t w00 = 255 - t_fx - t_fy + k, w01 = t_fx - k, w10 = t_fy - k, w11 = k;
                uint32_t a = t_r0[t_x0], b = t_r0[t_x1], c = t_r1[t_x0], d = t_r1[t_x1];
                uint32_t lo = (a & 0xFF00FF) * w00 + (b & 0xFF00FF) * w01 + (c & 0xFF00FF) * w10 + (d & 0xFF00FF) * w11;
                uint32_t hi = ((a >> 8) & 0xFF00FF) * w00 + ((b >> 8) & 0xFF00FF) * w01 + ((c >> 8) & 0xFF00FF) * w10 +
                              ((d >> 8) & 0xFF00FF) * w11;
                t_out[i] = scale_div255_lanes(lo) | scale_div255_lanes(hi) << 8;
            }
        }
        return;
    }
    for (uint32_t i = 0; i < t_dw; i++)
        t_xs[i] = uint32_t(uint64_t(i) * t_sw * 256 / t_dw);
    for (uint32_t j = 0; j < t_dh; j++)
    {
        uint32_t t_y = uint32_t(uint64_t(j) * t_sh * 256 / t_dh);
        uint32_t t_y0 = t_y >> 8, t_fy = t_y & 255;
        uint32_t t_y1 = t_y0 + 1 < t_sh ? t_y0 + 1 : t_y0;
        const uint32_t *t_r0 = scale_row(p_src, t_y0), *t_r1 = scale_row(p_src, t_y1);
        uint32_t *t_out = scale_row(p_dst, j);
        for (uint32_t i = 0; i < t_dw; i++)
        {
            uint32_t t_x0 = t_xs[i] >> 8, t_fx = t_xs[i] & 255;
            uint32_t t_x1 = t_x0 + 1 < t_sw ? t_x0 + 1 : t_x0;
            // k = fx x fy / 255 rounded; the four weights sum to 255.
            uint32_t k = (t_fx * t_fy + 127) / 255;
            uint32_t w00 = 255 - t_fx - t_fy + k, w01 = t_fx - k, w10 = t_fy - k, w11 = k;
            uint32_t a = t_r0[t_x0], b = t_r0[t_x1], c = t_r1[t_x0], d = t_r1[t_x1];
            uint32_t lo = (a & 0xFF00FF) * w00 + (b & 0xFF00FF) * w01 + (c & 0xFF00FF) * w10 + (d & 0xFF00FF) * w11;
            uint32_t hi = ((a >> 8) & 0xFF00FF) * w00 + ((b >> 8) & 0xFF00FF) * w01 + ((c >> 8) & 0xFF00FF) * w10 +
                          ((d >> 8) & 0xFF00FF) * w11;
            t_out[i] = scale_div255_lanes(lo) | scale_div255_lanes(hi) << 8;
        }
    }
    TsMemoryDeleteArray(t_xs);
}

// The diagonal of the spline system after elimination from the last row
// back depends only on the distance from the last row: R0 = 2, Rk = 4 -
// 1/R(k-1). It reaches its fixed point (2 + sqrt 3) long before the table
// ends; the elimination multiplies by the reciprocals.
namespace
{
struct SplineDiagonal
{
    double inverse[64];
    SplineDiagonal()
    {
        double r = 2.0;
        for (int k = 0; k < 64; k++)
        {
            inverse[k] = 1.0 / r;
            r = 4.0 - 1.0 / r;
        }
    }
};
const SplineDiagonal s_spline_diagonal;
} // namespace

static inline double scale_spline_inverse_r(uint32_t p_distance)
{
    return s_spline_diagonal.inverse[p_distance < 64 ? p_distance : 63];
}

static inline uint32_t scale_to_channel(double p_value)
{
    if (p_value < 0.0)
        p_value = 0.0;
    else if (p_value > 1.0)
        p_value = 1.0;
    return uint32_t(p_value * 255.0 + 0.5);
}

// The spline of [C] channels at once, interleaved in the scratch arrays
// (sample i of channel c at i x C + c), so that a row or column is read
// once for all its channels; each channel's arithmetic is that of the one
// channel form, step for step. [p_src_count] is 3 or more, [p_dst_count]
// 2 or more and different from it. [p_y] and [p_d] hold C x count doubles.
template <int C>
static void scale_spline_seq(const uint32_t *p_src, uint32_t n, uint32_t p_src_step, uint32_t *p_dst, uint32_t m,
                             uint32_t p_dst_step, const uint32_t *p_shifts, double *p_y, double *p_d)
{
    double *y = p_y, *D = p_d;
    // Channel values over 255, as a table: the same quotients, no division.
    static const struct Levels
    {
        double value[256];
        Levels()
        {
            for (int k = 0; k < 256; k++)
                value[k] = double(k) / 255.0;
        }
    } s_levels;
    for (uint32_t i = 0; i < n; i++)
    {
        uint32_t t_word = p_src[size_t(i) * p_src_step];
        for (int c = 0; c < C; c++)
            y[i * C + c] = s_levels.value[(t_word >> p_shifts[c]) & 0xFF];
    }
    // Slopes of the natural spline: right sides reduced from the last
    // equation back, then the slopes found forwards, in place.
    for (int c = 0; c < C; c++)
    {
        D[c] = 3.0 * (y[C + c] - y[c]);
        D[(n - 1) * C + c] = 3.0 * (y[(n - 1) * C + c] - y[(n - 2) * C + c]);
    }
    for (uint32_t i = 1; i + 1 < n; i++)
        for (int c = 0; c < C; c++)
            D[i * C + c] = 3.0 * (y[(i + 1) * C + c] - y[(i - 1) * C + c]);
    for (uint32_t i = n - 1; i-- > 0;)
    {
        double t_inverse = scale_spline_inverse_r(n - 2 - i);
        for (int c = 0; c < C; c++)
            D[i * C + c] -= D[(i + 1) * C + c] * t_inverse;
    }
    double t_r0 = 2.0 - scale_spline_inverse_r(n - 2);
    for (int c = 0; c < C; c++)
        D[c] /= t_r0;
    for (uint32_t i = 1; i < n; i++)
    {
        double t_inverse = scale_spline_inverse_r(n - 1 - i);
        for (int c = 0; c < C; c++)
            D[i * C + c] = (D[i * C + c] - D[(i - 1) * C + c]) * t_inverse;
    }

    double v = double(n - 1) / m;
    if (n < m)
    {
        for (uint32_t j = 0; j < m; j++)
        {
            double t_pos = j * v;
            uint32_t i = uint32_t(t_pos);
            if (i > n - 2)
                i = n - 2;
            double s = t_pos - i;
            uint32_t t_word = 0;
            for (int c = 0; c < C; c++)
            {
                double y0 = y[i * C + c], y1 = y[(i + 1) * C + c], d0 = D[i * C + c], d1 = D[(i + 1) * C + c];
                double t_c = 3.0 * (y1 - y0) - 2.0 * d0 - d1;
                double t_d = 2.0 * (y0 - y1) + d0 + d1;
                t_word |= scale_to_channel(y0 + s * (d0 + s * (t_c + s * t_d))) << p_shifts[c];
            }
            p_dst[size_t(j) * p_dst_step] |= t_word;
        }
        return;
    }

    // Reducing: the mean of the curve over each output's span, integrated
    // interval by interval; the walk only goes forwards, so whole intervals
    // are summed once.
    uint32_t t_whole = 0;       // intervals summed into t_whole_sum
    double t_whole_sum[C] = {}; // integral from 0 to t_whole
    double t_previous[C] = {};
    for (uint32_t j = 0; j < m; j++)
    {
        double t_end = (j + 1) * v;
        uint32_t i = uint32_t(t_end);
        if (i > n - 2)
            i = n - 2;
        for (; t_whole < i; t_whole++)
            for (int c = 0; c < C; c++)
            {
                uint32_t k = t_whole;
                double y0 = y[k * C + c], y1 = y[(k + 1) * C + c], d0 = D[k * C + c], d1 = D[(k + 1) * C + c];
                double t_c = 3.0 * (y1 - y0) - 2.0 * d0 - d1;
                double t_d = 2.0 * (y0 - y1) + d0 + d1;
                t_whole_sum[c] += y0 + (d0 / 2.0 + (t_c / 3.0 + t_d / 4.0));
            }
        double s = t_end - i;
        uint32_t t_word = 0;
        for (int c = 0; c < C; c++)
        {
            double y0 = y[i * C + c], y1 = y[(i + 1) * C + c], d0 = D[i * C + c], d1 = D[(i + 1) * C + c];
            double t_c = 3.0 * (y1 - y0) - 2.0 * d0 - d1;
            double t_d = 2.0 * (y0 - y1) + d0 + d1;
            double t_next = t_whole_sum[c] + s * (y0 + s * (d0 / 2.0 + s * (t_c / 3.0 + s * (t_d / 4.0))));
            t_word |= scale_to_channel((t_next - t_previous[c]) / v) << p_shifts[c];
            t_previous[c] = t_next;
        }
        p_dst[size_t(j) * p_dst_step] |= t_word;
    }
}

void resize_seq_32_32(const uint32_t *p_src, uint32_t p_src_count, uint32_t p_src_step, uint32_t *p_dst,
                      uint32_t p_dst_count, uint32_t p_dst_step, uint32_t p_shift, double *p_scratch_1, double *p_scratch_2)
{
    uint32_t n = p_src_count, m = p_dst_count;
    if (n == 0 || m == 0)
        return;
    if (n == m)
    {
        for (uint32_t j = 0; j < m; j++)
            p_dst[size_t(j) * p_dst_step] |= p_src[size_t(j) * p_src_step] & (0xFFu << p_shift);
        return;
    }
    if (n == 1)
    {
        uint32_t t_value = p_src[0] & (0xFFu << p_shift);
        for (uint32_t j = 0; j < m; j++)
            p_dst[size_t(j) * p_dst_step] |= t_value;
        return;
    }
    if (m == 1)
    {
        double t_sum = 0.0;
        for (uint32_t i = 0; i < n; i++)
            t_sum += double((p_src[size_t(i) * p_src_step] >> p_shift) & 0xFF) / 255.0;
        p_dst[0] |= uint32_t(t_sum / n * 255.0 + 0.5) << p_shift;
        return;
    }
    if (n == 2)
    {
        double y0 = double((p_src[0] >> p_shift) & 0xFF) / 255.0;
        double y1 = double((p_src[p_src_step] >> p_shift) & 0xFF) / 255.0;
        for (uint32_t j = 0; j < m; j++)
            p_dst[size_t(j) * p_dst_step] |= uint32_t((y0 + (y1 - y0) * j / (m - 1)) * 255.0 + 0.5) << p_shift;
        return;
    }
    scale_spline_seq<1>(p_src, n, p_src_step, p_dst, m, p_dst_step, &p_shift, p_scratch_1, p_scratch_2);
}

// The four channels of one pixel as two pairs of lanes: each lane's
// arithmetic is the one-channel form's, operation for operation (no fused
// multiply-adds), so the results are the same bits. Two 16-byte vectors
// rather than one of 32 bytes keep the values in registers on every x86-64.
typedef double ScalePair __attribute__((vector_size(16), aligned(8)));

struct ScaleLanes
{
    ScalePair lo, hi; // the channels at shifts 16 and 8, then 0 and 24
};

static inline ScaleLanes operator+(ScaleLanes a, ScaleLanes b)
{
    return ScaleLanes{a.lo + b.lo, a.hi + b.hi};
}
static inline ScaleLanes operator-(ScaleLanes a, ScaleLanes b)
{
    return ScaleLanes{a.lo - b.lo, a.hi - b.hi};
}
static inline ScaleLanes operator*(double a, ScaleLanes b)
{
    return ScaleLanes{a * b.lo, a * b.hi};
}
static inline ScaleLanes operator*(ScaleLanes a, double b)
{
    return ScaleLanes{a.lo * b, a.hi * b};
}
static inline ScaleLanes operator/(ScaleLanes a, double b)
{
    return ScaleLanes{a.lo / b, a.hi / b};
}

static inline ScaleLanes scale_lanes_of(uint32_t p_word, const double *p_levels)
{
    return ScaleLanes{ScalePair{p_levels[(p_word >> 16) & 0xFF], p_levels[(p_word >> 8) & 0xFF]},
                      ScalePair{p_levels[p_word & 0xFF], p_levels[p_word >> 24]}};
}

static inline uint32_t scale_word_of(ScaleLanes p_value)
{
    return scale_to_channel(p_value.lo[0]) << 16 | scale_to_channel(p_value.lo[1]) << 8 | scale_to_channel(p_value.hi[0]) |
           scale_to_channel(p_value.hi[1]) << 24;
}

// scale_spline_seq<4> over vectors: [p_y] and [p_d] hold 4 x [n] doubles.
static void scale_spline_lanes(const uint32_t *p_src, uint32_t n, uint32_t p_src_step, uint32_t *p_dst, uint32_t m,
                               uint32_t p_dst_step, double *p_y, double *p_d)
{
    static const struct Levels
    {
        double value[256];
        Levels()
        {
            for (int k = 0; k < 256; k++)
                value[k] = double(k) / 255.0;
        }
    } s_levels;
    // The scratch arrays as vectors of lanes (8-byte alignment suffices).
    ScaleLanes *y = reinterpret_cast<ScaleLanes *>(p_y);
    ScaleLanes *D = reinterpret_cast<ScaleLanes *>(p_d);
    for (uint32_t i = 0; i < n; i++)
        y[i] = scale_lanes_of(p_src[size_t(i) * p_src_step], s_levels.value);
    // Right sides, reduced from the last equation back as they are made.
    D[n - 1] = 3.0 * (y[n - 1] - y[n - 2]);
    for (uint32_t i = n - 2; i > 0; i--)
        D[i] = 3.0 * (y[i + 1] - y[i - 1]) - D[i + 1] * scale_spline_inverse_r(n - 2 - i);
    D[0] = 3.0 * (y[1] - y[0]) - D[1] * scale_spline_inverse_r(n - 2);
    D[0] = D[0] / (2.0 - scale_spline_inverse_r(n - 2));
    for (uint32_t i = 1; i < n; i++)
        D[i] = (D[i] - D[i - 1]) * scale_spline_inverse_r(n - 1 - i);

    double v = double(n - 1) / m;
    if (n < m)
    {
        for (uint32_t j = 0; j < m; j++)
        {
            double t_pos = j * v;
            uint32_t i = uint32_t(t_pos);
            if (i > n - 2)
                i = n - 2;
            double s = t_pos - i;
            ScaleLanes y0 = y[i], y1 = y[i + 1], d0 = D[i], d1 = D[i + 1];
            ScaleLanes t_c = 3.0 * (y1 - y0) - 2.0 * d0 - d1;
            ScaleLanes t_d = 2.0 * (y0 - y1) + d0 + d1;
            p_dst[size_t(j) * p_dst_step] |= scale_word_of(y0 + s * (d0 + s * (t_c + s * t_d)));
        }
        return;
    }
    uint32_t t_whole = 0;
    ScaleLanes t_whole_sum = {};
    ScaleLanes t_previous = {};
    for (uint32_t j = 0; j < m; j++)
    {
        double t_end = (j + 1) * v;
        uint32_t i = uint32_t(t_end);
        if (i > n - 2)
            i = n - 2;
        // A whole interval's integral, y0 + D0/2 + c/3 + d/4, gathered
        // into (y0 + y1)/2 + (D0 - D1)/12: the same value to the last bit
        // or two, without the division.
        for (; t_whole < i; t_whole++)
        {
            ScaleLanes y0 = y[t_whole], y1 = y[t_whole + 1], d0 = D[t_whole], d1 = D[t_whole + 1];
            t_whole_sum = t_whole_sum + ((y0 + y1) * 0.5 + (d0 - d1) * (1.0 / 12.0));
        }
        double s = t_end - i;
        ScaleLanes y0 = y[i], y1 = y[i + 1], d0 = D[i], d1 = D[i + 1];
        ScaleLanes t_c = 3.0 * (y1 - y0) - 2.0 * d0 - d1;
        ScaleLanes t_d = 2.0 * (y0 - y1) + d0 + d1;
        ScaleLanes t_next = t_whole_sum + s * (y0 + s * (d0 / 2.0 + s * (t_c / 3.0 + s * (t_d / 4.0))));
        ScaleLanes t_mean = t_next - t_previous;
        p_dst[size_t(j) * p_dst_step] |= scale_word_of(ScaleLanes{t_mean.lo / v, t_mean.hi / v});
        t_previous = t_next;
    }
}

// The four channels of a row or column at once where the spline applies;
// the other cases channel by channel.
static void scale_spline_all(const uint32_t *p_src, uint32_t n, uint32_t p_src_step, uint32_t *p_dst, uint32_t m,
                             uint32_t p_dst_step, double *p_y, double *p_d)
{
    static const uint32_t s_shifts[4] = {16, 8, 0, 24};
    if (n >= 3 && m >= 2 && n != m)
    {
        scale_spline_lanes(p_src, n, p_src_step, p_dst, m, p_dst_step, p_y, p_d);
        return;
    }
    for (uint32_t t_shift : s_shifts)
        resize_seq_32_32(p_src, n, p_src_step, p_dst, m, p_dst_step, t_shift, p_y, p_d);
}

static bool scale_spline(const TsImageBitmap *p_src, TsImageBitmap *p_dst)
{
    uint32_t t_sw = p_src->width, t_sh = p_src->height;
    uint32_t t_dw = p_dst->width, t_dh = p_dst->height;
    TsImageBitmap *t_temp;
    if (!scale_create(t_dw, t_sh, t_temp))
        return false;
    // Room for the four channels of the longer side.
    uint64_t t_max = uint64_t(t_sw > t_sh ? t_sw : t_sh) * 4;
    double *t_scratch_1 = nullptr, *t_scratch_2 = nullptr;
    if (t_max > UINT32_MAX || !TsMemoryNewArray(uint32_t(t_max), t_scratch_1) ||
        !TsMemoryNewArray(uint32_t(t_max), t_scratch_2))
    {
        TsMemoryDeleteArray(t_scratch_1);
        TsImageFreeBitmap(t_temp);
        return false;
    }
    memset(t_temp->pixels, 0, size_t(t_temp->stride) * t_sh);
    memset(p_dst->pixels, 0, size_t(p_dst->stride) * t_dh);
    for (uint32_t y = 0; y < t_sh; y++)
        scale_spline_all(scale_row(p_src, y), t_sw, 1, scale_row(t_temp, y), t_dw, 1, t_scratch_1, t_scratch_2);
    uint32_t t_temp_step = t_temp->stride / 4, t_dst_step = p_dst->stride / 4;
    for (uint32_t x = 0; x < t_dw; x++)
        scale_spline_all(scale_row(t_temp, 0) + x, t_sh, t_temp_step, scale_row(p_dst, 0) + x, t_dh, t_dst_step,
                         t_scratch_1, t_scratch_2);
    TsMemoryDeleteArray(t_scratch_1);
    TsMemoryDeleteArray(t_scratch_2);
    TsImageFreeBitmap(t_temp);
    return true;
}

bool TsImageScaleBitmap(const TsImageBitmap *p_bitmap, uint32_t p_width, uint32_t p_height, uint32_t p_quality,
                        TsImageBitmap *&r_scaled)
{
    if (p_bitmap == nullptr)
        return false;
    TsImageBitmap *t_scaled;
    if (!scale_create(p_width, p_height, t_scaled))
        return false;
    bool t_nearest = p_quality != kTsImageScaleQualityBilinear && p_quality != kTsImageScaleQualitySpline;
    bool t_ok = true;
    if (p_width == 0 || p_height == 0 || p_bitmap->width == 0 || p_bitmap->height == 0)
    {
        // Nothing to sample from or into: an empty or cleared bitmap.
        if (p_width != 0 && p_height != 0)
            memset(t_scaled->pixels, 0, size_t(t_scaled->stride) * p_height);
    }
    else if (t_nearest)
        scale_nearest(p_bitmap, t_scaled);
    else if (p_quality == kTsImageScaleQualityBilinear)
        scale_bilinear(p_bitmap, t_scaled);
    else
        t_ok = scale_spline(p_bitmap, t_scaled);
    if (!t_ok)
    {
        TsImageFreeBitmap(t_scaled);
        return false;
    }
    t_scaled->has_transparency = p_bitmap->has_transparency;
    // Interpolation makes partial alpha at the edges of transparent areas.
    t_scaled->has_alpha = t_nearest ? p_bitmap->has_alpha : p_bitmap->has_transparency;
    r_scaled = t_scaled;
    return true;
}

// [SECTION] Flipping

void TsImageFlipBitmapInPlaceVertical(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr || p_bitmap->height < 2)
        return;
    size_t t_bytes = size_t(p_bitmap->width) * 4;
    for (uint32_t t_top = 0, t_bottom = p_bitmap->height - 1; t_top < t_bottom; t_top++, t_bottom--)
    {
        uint32_t *a = scale_row(p_bitmap, t_top), *b = scale_row(p_bitmap, t_bottom);
        for (size_t i = 0; i < t_bytes / 4; i++)
            std::swap(a[i], b[i]);
    }
}

void TsImageFlipBitmapInPlaceHorizontal(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr || p_bitmap->width < 2)
        return;
    for (uint32_t y = 0; y < p_bitmap->height; y++)
    {
        uint32_t *t_row = scale_row(p_bitmap, y);
        for (uint32_t l = 0, r = p_bitmap->width - 1; l < r; l++, r--)
            std::swap(t_row[l], t_row[r]);
    }
}

void TsImageFlipBitmapInPlaceHV(TsImageBitmap *p_bitmap)
{
    if (p_bitmap == nullptr)
        return;
    TsImageFlipBitmapInPlaceVertical(p_bitmap);
    TsImageFlipBitmapInPlaceHorizontal(p_bitmap);
}

void TsImageFlipBitmapInPlace(TsImageBitmap *p_bitmap, bool p_horizontal, bool p_vertical)
{
    if (p_horizontal && p_vertical)
        TsImageFlipBitmapInPlaceHV(p_bitmap);
    else if (p_horizontal)
        TsImageFlipBitmapInPlaceHorizontal(p_bitmap);
    else if (p_vertical)
        TsImageFlipBitmapInPlaceVertical(p_bitmap);
}

// [SECTION] Rotation

void TsCalculateRotatedGeometry(uint32_t p_width, uint32_t p_height, double p_angle, uint32_t &r_width, uint32_t &r_height)
{
    double t_theta = p_angle * M_PI / 180.0;
    double t_sin = std::fabs(std::sin(t_theta)), t_cos = std::fabs(std::cos(t_theta));
    r_width = uint32_t(std::ceil(p_height * t_sin + p_width * t_cos));
    r_height = uint32_t(std::ceil(p_height * t_cos + p_width * t_sin));
}

bool TsImageRotateRotate(const TsImageBitmap *p_bitmap, double p_angle, bool p_bilinear, uint32_t p_background,
                         TsImageBitmap *&r_rotated)
{
    if (p_bitmap == nullptr)
        return false;
    if (p_angle == 0.0)
        return TsImageCopyBitmap(p_bitmap, r_rotated);
    uint32_t t_nw, t_nh;
    TsCalculateRotatedGeometry(p_bitmap->width, p_bitmap->height, p_angle, t_nw, t_nh);
    t_nw &= 0xFFFF;
    t_nh &= 0xFFFF;
    TsImageBitmap *t_out;
    if (!scale_create(t_nw, t_nh, t_out))
        return false;

    double t_theta = p_angle * M_PI / 180.0;
    int64_t sx = int64_t(std::sin(t_theta) * 256.0), cx = int64_t(std::cos(t_theta) * 256.0);
    int64_t t_sw = p_bitmap->width, t_sh = p_bitmap->height;
    int64_t t_row_x = int64_t(t_nh / 2) * sx - int64_t(t_nw / 2) * cx + t_sw * 128;
    int64_t t_row_y = -int64_t(t_nw / 2) * sx - int64_t(t_nh / 2) * cx + t_sh * 128;
    const uint8_t *t_base = reinterpret_cast<const uint8_t *>(p_bitmap->pixels);
    const size_t t_stride = p_bitmap->stride;
    for (uint32_t j = 0; j < t_nh; j++, t_row_x -= sx, t_row_y += cx)
    {
        uint32_t *t_dst = scale_row(t_out, j);
        int64_t x = t_row_x, y = t_row_y;
        for (uint32_t i = 0; i < t_nw; i++, x += cx, y += sx)
        {
            int64_t x0 = x >> 8, y0 = y >> 8;
            if (!p_bilinear)
            {
                t_dst[i] = uint64_t(x0) < uint64_t(t_sw) && uint64_t(y0) < uint64_t(t_sh)
                               ? reinterpret_cast<const uint32_t *>(t_base + size_t(y0) * t_stride)[x0]
                               : p_background;
                continue;
            }
            // All four neighbours inside: the same blends, read directly.
            if (uint64_t(x0) < uint64_t(t_sw - 1) && uint64_t(y0) < uint64_t(t_sh - 1))
            {
                const uint32_t *t_top = reinterpret_cast<const uint32_t *>(t_base + size_t(y0) * t_stride) + x0;
                const uint32_t *t_bottom = reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_top) + t_stride);
                uint32_t fx = uint32_t(x & 255), fy = uint32_t(y & 255);
                t_dst[i] = scale_blend2(scale_blend2(t_top[0], t_bottom[0], fy), scale_blend2(t_top[1], t_bottom[1], fy), fx);
                continue;
            }
            if (x0 < -1 || x0 >= t_sw || y0 < -1 || y0 >= t_sh)
            {
                t_dst[i] = p_background;
                continue;
            }
            auto at = [&](int64_t px, int64_t py) {
                return px >= 0 && px < t_sw && py >= 0 && py < t_sh ? scale_row(p_bitmap, uint32_t(py))[px] : p_background;
            };
            uint32_t fx = uint32_t(x & 255), fy = uint32_t(y & 255);
            uint32_t t_left = scale_blend2(at(x0, y0), at(x0, y0 + 1), fy);
            uint32_t t_right = scale_blend2(at(x0 + 1, y0), at(x0 + 1, y0 + 1), fy);
            t_dst[i] = scale_blend2(t_left, t_right, fx);
        }
    }
    t_out->has_transparency = true;
    t_out->has_alpha = true;
    r_rotated = t_out;
    return true;
}

// Turns [p_bitmap] by [p_quarters] quarter turns into a new bitmap. A
// quarter turn writes the columns of the new bitmap from the rows of the
// source, so it goes by square tiles that stay in the cache.
static bool scale_turn(const TsImageBitmap *p_bitmap, uint32_t p_quarters, TsImageBitmap *&r_turned)
{
    uint32_t w = p_bitmap->width, h = p_bitmap->height;
    TsImageBitmap *t_out;
    if (!scale_create(p_quarters == 2 ? w : h, p_quarters == 2 ? h : w, t_out))
        return false;
    if (p_quarters == 2)
        for (uint32_t y = 0; y < h; y++)
        {
            const uint32_t *t_in = scale_row(p_bitmap, y);
            uint32_t *t_to = scale_row(t_out, h - 1 - y) + (w - 1);
            for (uint32_t x = 0; x < w; x++)
                *(t_to - x) = t_in[x];
        }
    else
    {
        constexpr uint32_t kTile = 16;
        const size_t t_in_step = p_bitmap->stride / 4;
        for (uint32_t t_x0 = 0; t_x0 < w; t_x0 += kTile)
            for (uint32_t t_y0 = 0; t_y0 < h; t_y0 += kTile)
            {
                uint32_t t_y1 = t_y0 + kTile < h ? t_y0 + kTile : h, t_x1 = t_x0 + kTile < w ? t_x0 + kTile : w;
                const uint32_t *t_in = scale_row(p_bitmap, t_y0);
                for (uint32_t x = t_x0; x < t_x1; x++)
                {
                    // Column x of the tile becomes part of a row of the new
                    // bitmap: (x, y) goes to (y, w - 1 - x) in a quarter
                    // turn, to (h - 1 - y, x) in three.
                    if (p_quarters == 1)
                    {
                        uint32_t *t_to = scale_row(t_out, w - 1 - x);
                        for (uint32_t y = t_y0; y < t_y1; y++)
                            t_to[y] = t_in[(y - t_y0) * t_in_step + x];
                    }
                    else
                    {
                        uint32_t *t_to = scale_row(t_out, x) + (h - 1);
                        for (uint32_t y = t_y0; y < t_y1; y++)
                            *(t_to - y) = t_in[(y - t_y0) * t_in_step + x];
                    }
                }
            }
    }
    t_out->has_transparency = p_bitmap->has_transparency;
    t_out->has_alpha = p_bitmap->has_alpha;
    r_turned = t_out;
    return true;
}

bool TsImageRotateBitmap(const TsImageBitmap *p_bitmap, double p_angle, bool p_bilinear, uint32_t p_background,
                         TsImageBitmap *&r_rotated)
{
    if (p_bitmap == nullptr)
        return false;
    uint32_t t_quarters = 0;
    if (p_angle > 45 && p_angle <= 135)
        t_quarters = 1;
    else if (p_angle > 135 && p_angle <= 225)
        t_quarters = 2;
    else if (p_angle > 225 && p_angle <= 315)
        t_quarters = 3;
    double t_angle = p_angle - 90.0 * t_quarters;
    if (t_quarters == 0)
        return TsImageRotateRotate(p_bitmap, t_angle, p_bilinear, p_background, r_rotated);
    TsImageBitmap *t_turned;
    if (!scale_turn(p_bitmap, t_quarters, t_turned))
        return false;
    if (t_angle == 0.0)
    {
        r_rotated = t_turned;
        return true;
    }
    bool t_ok = TsImageRotateRotate(t_turned, t_angle, p_bilinear, p_background, r_rotated);
    TsImageFreeBitmap(t_turned);
    return t_ok;
}
