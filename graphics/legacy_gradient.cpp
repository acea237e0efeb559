// Gradient fills in the engine's own fixed-point arithmetic: the gradient
// record, the span combiners of the seven kinds (one sample a pixel, or the
// average of a 2x2 grid), and the shader that writes device spans for a draw
// with the combiners' pixels, from a table of the ramp once that pays.
// Positions are fixed point with 65535 for one unit of gradient space.
#include "graphics-private.h"

#include "graphics/graphics-pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

struct __TsGGradient
{
    TsGGradientFunction function;
    uint32_t *colours; // straight colours, one a stop
    float *stops;      // offsets 0 to 1, ascending
    uint32_t count;
    bool mirror;
    bool wrap;
    uint32_t repeats;
    TsGAffineTransform transform; // gradient space to user space
    TsGImageFilter filter;
    int32_t references;
};

struct TsGLegacyGradientShader
{
    TsGGradientRef gradient;
    int32_t current_row;
    TsGRectangle rectangle;        // user space, then device space
    TsGradientCombiner *combiner;
    // The ramp's colour at each of the 65536 positions (premultiplied for
    // one sample a pixel, straight for 2x2 sampling), made once enough
    // samples were taken to pay for it; only for ramps whose colour hangs on
    // the position alone.
    uint32_t *ramp_table;
    bool ramp_table_usable;
    uint64_t samples_taken;
};

namespace
{

// [SECTION] Fixed-point helpers

// 32-bit two's complement arithmetic without undefined overflow.
inline int32_t wrap_mul(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a * (uint32_t)b);
}
inline int32_t wrap_add(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}
inline int32_t wrap_sub(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}
inline int32_t div32(int32_t n, int32_t d)
{
    if (d == -1)
        return (int32_t)(0u - (uint32_t)n);
    return n / d;
}

// Round to nearest, ties to even, keeping the low 32 bits.
inline int32_t round_low32(double p_value)
{
    double r = std::nearbyint(p_value);
    if (!(r == r) || std::fabs(r) >= 9.2e18)
        return 0;
    return (int32_t)(uint32_t)(uint64_t)(int64_t)r;
}

inline uint32_t magnitude(int32_t p_value)
{
    return p_value < 0 ? 0u - (uint32_t)p_value : (uint32_t)p_value;
}

// Raw ramp position of gradient coordinates (u, v) for each kind.
template <int KIND>
inline int32_t raw_position(int32_t u, int32_t v, bool p_wrap)
{
    if constexpr (KIND == 3)
        return u;
    else if constexpr (KIND == 4)
    {
        double s = (double)u * u + (double)v * v;
        if (!p_wrap && s > 4294836225.0)
            return 65536;
        return round_low32(std::sqrt(s));
    }
    else if constexpr (KIND == 5)
    {
        // 1608 is a full turn in 1/256 radian; 10433 / 256 scales it to 65535.
        int32_t t = round_low32(std::atan2((double)v, (double)u) * 256.0);
        if (t < 0)
            t += 1608;
        return (t * 10433) >> 8;
    }
    else if constexpr (KIND == 6)
    {
        uint32_t au = magnitude(u), av = magnitude(v);
        return (int32_t)(au > av ? au : av);
    }
    else if constexpr (KIND == 7)
    {
        int32_t t = round_low32(std::atan2((double)v, (double)u) * 256.0);
        if (t > 0)
            t -= 1608;
        int32_t r = round_low32(std::sqrt((double)u * u + (double)v * v));
        return wrap_add(r, -((t * 10433) >> 8)) % 65535;
    }
    else if constexpr (KIND == 8)
        return (int32_t)(uint32_t)(((uint64_t)magnitude(u) * magnitude(v)) / 65535);
    else
        return round_low32(std::sqrt((double)magnitude(u) * (double)magnitude(v)));
}

inline int32_t mirrored(int32_t t)
{
    return (t & 0x10000) != 0 ? 65535 - (t & 0xffff) : (t & 0xffff);
}

// Mirror, wrap and repeat applied to a raw position.
inline int32_t spread(const TsGradientCombiner *g, int32_t p)
{
    uint32_t n = g->repeat;
    if (!g->mirror)
    {
        int32_t q = g->wrap ? (p & 0xffff) : p;
        if (n >= 2 && q >= 1 && q <= 65534)
            q = wrap_mul(q, (int32_t)n) & 0xffff;
        return q;
    }
    if (g->wrap)
        return mirrored(n >= 2 ? wrap_mul(p, (int32_t)n) : p);
    if (p >= 65535)
        return (n & 1) != 0 ? p : -p;
    if (n >= 2 && p >= 1)
        return mirrored(wrap_mul(p, (int32_t)n));
    return p;
}

inline uint32_t lanes_d255(uint32_t v)
{
    return (v + 0x800080 + ((v + 0x800080) >> 8 & 0xff00ff)) >> 8 & 0xff00ff;
}

// The colour of ramp segment [i] (from stop i to stop i + 1) at position [q].
inline uint32_t segment_colour(const TsGradientFillStop *r, uint32_t i, int32_t q)
{
    uint32_t t = (((uint32_t)q - r[i].offset) * r[i].scale) >> 24;
    uint32_t c0 = r[i].colour, c1 = r[i + 1].colour;
    uint32_t lo = lanes_d255((c0 & 0xff00ff) * (255 - t) + (c1 & 0xff00ff) * t);
    uint32_t hi = lanes_d255(((c0 >> 8) & 0xff00ff) * (255 - t) + ((c1 >> 8) & 0xff00ff) * t);
    return lo | (hi << 8);
}

// The ramp colour at position [q]; [x_index] carries the segment from one
// pixel to the next.
inline uint32_t lookup(const TsGradientCombiner *g, int32_t q, uint32_t &x_index)
{
    const TsGradientFillStop *r = g->ramp;
    uint32_t n = g->ramp_length;
    if (q <= (int32_t)r[0].offset)
        return r[0].colour;
    if (q >= (int32_t)r[n - 1].offset)
        return r[n - 1].colour;
    uint32_t i = x_index;
    while (i > 0 && q < (int32_t)r[i].offset)
        i--;
    while (i + 1 < n - 1 && q > (int32_t)r[i + 1].offset)
        i++;
    x_index = i;
    return segment_colour(r, i, q);
}

template <int KIND>
inline uint32_t sample(const TsGradientCombiner *g, int32_t u, int32_t v, uint32_t &x_index)
{
    return lookup(g, spread(g, raw_position<KIND>(u, v, g->wrap != 0)), x_index);
}

// [SECTION] Combiners

// Plain: one sample at each pixel's centre, composited over out[k] (pixel
// fx + k) by coverage.
template <int KIND>
void combine_plain_into(TsGradientCombiner *g, int32_t fx, int32_t tx, const uint8_t *p_mask, uint32_t *r_out)
{
    uint32_t t_index = 0;
    for (int32_t x = fx; x < tx; x++)
    {
        int32_t u = wrap_add(g->row_u, wrap_mul(x, g->u_step_per_pixel));
        int32_t v = wrap_add(g->row_v, wrap_mul(x, g->v_step_per_pixel));
        uint32_t k = sample<KIND>(g, u, v, t_index);
        uint32_t m = p_mask[x - fx];
        uint32_t a = m * (k >> 24) / 255;
        uint32_t s = lanes_d255((k & 0xff00ff) * a) | (lanes_d255(((k >> 8) & 0xff) * a) << 8) | (a << 24);
        uint32_t d = r_out[x - fx];
        uint32_t dd = lanes_d255((d & 0xff00ff) * (255 - a)) | (lanes_d255(((d >> 8) & 0xff00ff) * (255 - a)) << 8);
        r_out[x - fx] = s + dd;
    }
}

// Bilinear: four samples at the quarter points of each pixel, averaged.
// Spans wider than the sample rows are taken in pieces.
template <int KIND>
void combine_bilinear_into(TsGradientCombiner *g, int32_t fx, int32_t tx, const uint8_t *p_mask, uint32_t *r_out)
{
    while (fx < tx)
    {
        int32_t t_end = tx - fx > (int32_t)g->span_capacity ? fx + (int32_t)g->span_capacity : tx;
        int32_t t_saved[6] = {g->u_step_per_pixel, g->u_step_per_row, g->row_u, g->v_step_per_pixel, g->v_step_per_row, g->row_v};
        int32_t hu_px = g->u_step_per_pixel / 2, hu_row = g->u_step_per_row / 2;
        int32_t hv_px = g->v_step_per_pixel / 2, hv_row = g->v_step_per_row / 2;
        int32_t t_samples = 2 * (t_end - fx);
        int32_t ru = g->row_u, rv = g->row_v;
        for (int t_row = 0; t_row < 2; t_row++)
        {
            uint32_t *t_buffer = g->sample_buffer + t_row * g->sample_row_length;
            uint32_t t_index = 0;
            for (int32_t k = 0; k < t_samples; k++)
            {
                int32_t t_at = wrap_add(wrap_mul(2, fx), k);
                t_buffer[k] = sample<KIND>(g, wrap_add(ru, wrap_mul(hu_px, t_at)), wrap_add(rv, wrap_mul(hv_px, t_at)), t_index);
            }
            ru = wrap_add(ru, hu_row);
            rv = wrap_add(rv, hv_row);
        }
        g->u_step_per_pixel = t_saved[0];
        g->u_step_per_row = t_saved[1];
        g->row_u = t_saved[2];
        g->v_step_per_pixel = t_saved[3];
        g->v_step_per_row = t_saved[4];
        g->row_v = t_saved[5];

        const uint32_t *a_row = g->sample_buffer, *b_row = g->sample_buffer + g->sample_row_length;
        for (int32_t i = 0; i < t_end - fx; i++)
        {
            uint32_t c[4] = {a_row[2 * i], a_row[2 * i + 1], b_row[2 * i], b_row[2 * i + 1]};
            uint32_t lo = 0, hi = 0;
            for (uint32_t w : c)
            {
                lo += w & 0xff00ff;
                hi += (w >> 8) & 0xff00ff;
            }
            uint32_t t_alpha = hi >> 18;
            lo = (lo >> 2) & 0xff00ff;
            hi = (hi >> 2) & 0xff;
            uint32_t m = p_mask[i];
            uint32_t a = m * t_alpha / 255;
            uint32_t d = r_out[i];
            uint32_t rlo = lanes_d255(lo * a + (d & 0xff00ff) * (255 - a));
            uint32_t rhi = lanes_d255((hi | (255 << 16)) * a + ((d >> 8) & 0xff00ff) * (255 - a));
            r_out[i] = rlo | (rhi << 8);
        }
        p_mask += t_end - fx;
        r_out += t_end - fx;
        fx = t_end;
    }
}

typedef void (*CombineInto)(TsGradientCombiner *, int32_t, int32_t, const uint8_t *, uint32_t *);

const CombineInto kPlain[7] = {combine_plain_into<3>, combine_plain_into<4>, combine_plain_into<5>, combine_plain_into<6>,
                               combine_plain_into<7>, combine_plain_into<8>, combine_plain_into<9>};
const CombineInto kBilinear[7] = {combine_bilinear_into<3>, combine_bilinear_into<4>, combine_bilinear_into<5>, combine_bilinear_into<6>,
                                  combine_bilinear_into<7>, combine_bilinear_into<8>, combine_bilinear_into<9>};

inline CombineInto combine_of(const TsGradientCombiner *g)
{
    return (g->sample_buffer != nullptr ? kBilinear : kPlain)[g->kind - 3];
}

void gradient_combiner_begin(TsCombiner *self, int32_t y)
{
    self->bits += (intptr_t)y * self->stride;
}

void gradient_affine_combiner_advance(TsCombiner *self, int32_t dy)
{
    TsGradientCombiner *g = (TsGradientCombiner *)self;
    self->bits += (intptr_t)dy * self->stride;
    g->row_u = wrap_add(g->row_u, wrap_mul(dy, g->u_step_per_row));
    g->row_v = wrap_add(g->row_v, wrap_mul(dy, g->v_step_per_row));
}

void gradient_combiner_combine(TsCombiner *self, int32_t fx, int32_t tx, const uint8_t *p_mask)
{
    if (fx >= tx)
        return;
    TsGradientCombiner *g = (TsGradientCombiner *)self;
    combine_of(g)(g, fx, tx, p_mask, self->bits + fx);
}

void gradient_combiner_end(TsCombiner *)
{
    // Nothing to free: a plain combiner keeps no sample buffer.
}

void gradient_bilinear_affine_combiner_end(TsCombiner *self)
{
    TsGradientCombiner *g = (TsGradientCombiner *)self;
    TsMemoryDeleteArray(g->sample_buffer);
    g->sample_buffer = nullptr;
}

// [SECTION] Shading

// A shader's spans are what a combine leaves over a clear destination at
// full coverage, written straight out: no mask, no destination read.

// The premultiplied form of straight colour [k].
inline uint32_t premultiplied(uint32_t k)
{
    uint32_t a = k >> 24;
    return lanes_d255((k & 0xff00ff) * a) | (lanes_d255(((k >> 8) & 0xff) * a) << 8) | (a << 24);
}

// Ramp colours found segment by segment, the segment carried from one
// sample to the next as a combine carries it.
template <bool PREMULTIPLIED>
struct SearchedRamp
{
    const TsGradientCombiner *g;
    uint32_t index;
    void restart() { index = 0; }
    uint32_t operator()(int32_t q)
    {
        uint32_t k = lookup(g, q, index);
        return PREMULTIPLIED ? premultiplied(k) : k;
    }
};

// Ramp colours read from a table of every position; positions past either
// end take the end's colour, as the search gives them.
struct TabledRamp
{
    const uint32_t *table;
    void restart() {}
    uint32_t operator()(int32_t q) const { return table[q < 0 ? 0 : (q > 65535 ? 65535 : q)]; }
};

// One sample a pixel for pixels [fx, tx); the number of samples taken.
template <int KIND, class RAMP>
uint32_t shade_plain(const TsGradientCombiner *p_combiner, RAMP p_ramp, int32_t fx, int32_t tx, uint32_t *r_out)
{
    // A copy the pixel stores cannot alias, so its fields stay in registers.
    const TsGradientCombiner t_combiner = *p_combiner, *g = &t_combiner;
    uint32_t n = (uint32_t)(tx - fx);
    int32_t u = wrap_add(g->row_u, wrap_mul(fx, g->u_step_per_pixel));
    int32_t v = wrap_add(g->row_v, wrap_mul(fx, g->v_step_per_pixel));
    // A linear gradient running down the rows is one colour across a row.
    if (KIND == 3 && g->u_step_per_pixel == 0)
    {
        std::fill(r_out, r_out + n, p_ramp(spread(g, u)));
        return 1;
    }
    for (uint32_t i = 0; i < n; i++)
    {
        r_out[i] = p_ramp(spread(g, raw_position<KIND>(u, v, g->wrap != 0)));
        u = wrap_add(u, g->u_step_per_pixel);
        v = wrap_add(v, g->v_step_per_pixel);
    }
    return n;
}

// Four samples a pixel, at its quarter points, averaged, for pixels
// [fx, tx) (no wider than the sample rows); the number of samples taken.
template <int KIND, class RAMP>
uint32_t shade_bilinear(const TsGradientCombiner *p_combiner, RAMP p_ramp, int32_t fx, int32_t tx, uint32_t *r_out)
{
    const TsGradientCombiner t_combiner = *p_combiner, *g = &t_combiner;
    uint32_t n = (uint32_t)(tx - fx);
    int32_t hu_px = g->u_step_per_pixel / 2, hu_row = g->u_step_per_row / 2;
    int32_t hv_px = g->v_step_per_pixel / 2, hv_row = g->v_step_per_row / 2;
    int32_t ru = g->row_u, rv = g->row_v;
    for (int t_row = 0; t_row < 2; t_row++)
    {
        uint32_t *t_buffer = g->sample_buffer + t_row * g->sample_row_length;
        p_ramp.restart();
        int32_t u = wrap_add(ru, wrap_mul(hu_px, wrap_mul(2, fx)));
        int32_t v = wrap_add(rv, wrap_mul(hv_px, wrap_mul(2, fx)));
        for (uint32_t k = 0; k < 2 * n; k++)
        {
            t_buffer[k] = p_ramp(spread(g, raw_position<KIND>(u, v, g->wrap != 0)));
            u = wrap_add(u, hu_px);
            v = wrap_add(v, hv_px);
        }
        ru = wrap_add(ru, hu_row);
        rv = wrap_add(rv, hv_row);
    }
    const uint32_t *a_row = g->sample_buffer, *b_row = g->sample_buffer + g->sample_row_length;
    for (uint32_t i = 0; i < n; i++)
    {
        uint32_t lo = 0, hi = 0;
        for (uint32_t w : {a_row[2 * i], a_row[2 * i + 1], b_row[2 * i], b_row[2 * i + 1]})
        {
            lo += w & 0xff00ff;
            hi += (w >> 8) & 0xff00ff;
        }
        uint32_t a = hi >> 18;
        lo = (lo >> 2) & 0xff00ff;
        hi = (hi >> 2) & 0xff;
        r_out[i] = lanes_d255(lo * a) | (lanes_d255((hi | (255 << 16)) * a) << 8);
    }
    return 4 * n;
}

typedef uint32_t (*ShadePiece)(const TsGradientCombiner *, const uint32_t *, int32_t, int32_t, uint32_t *);

// Pixels [fx, tx) of the combiner's current row from [p_table] when there
// is one, else by searching the ramp.
template <int KIND>
uint32_t shade_piece(const TsGradientCombiner *g, const uint32_t *p_table, int32_t fx, int32_t tx, uint32_t *r_out)
{
    if (g->sample_buffer != nullptr)
        return p_table != nullptr ? shade_bilinear<KIND>(g, TabledRamp{p_table}, fx, tx, r_out)
                                  : shade_bilinear<KIND>(g, SearchedRamp<false>{g, 0}, fx, tx, r_out);
    return p_table != nullptr ? shade_plain<KIND>(g, TabledRamp{p_table}, fx, tx, r_out)
                              : shade_plain<KIND>(g, SearchedRamp<true>{g, 0}, fx, tx, r_out);
}

const ShadePiece kShadePiece[7] = {shade_piece<3>, shade_piece<4>, shade_piece<5>, shade_piece<6>,
                                   shade_piece<7>, shade_piece<8>, shade_piece<9>};

// True when the ramp's colour at each position is the same whatever segment
// the search starts from: offsets strictly ascending, and at each inner stop
// the end of the segment before it gives what the segment after it starts
// with. (The end of a segment can round one step short of its stop's colour.)
bool ramp_is_positional(const TsGradientCombiner *g)
{
    const TsGradientFillStop *r = g->ramp;
    for (uint32_t i = 1; i < g->ramp_length; i++)
        if (r[i].offset <= r[i - 1].offset)
            return false;
    for (uint32_t j = 1; j + 1 < g->ramp_length; j++)
    {
        uint32_t t_before = j - 1, t_after = j;
        if (lookup(g, (int32_t)r[j].offset, t_before) != lookup(g, (int32_t)r[j].offset, t_after))
            return false;
    }
    return true;
}

// The colour at each of the 65536 positions of a ramp whose colour hangs on
// the position alone (premultiplied for one sample a pixel): the end stops'
// colours up to the first and from the last, each segment's between.
void fill_ramp_table(const TsGradientCombiner *g, uint32_t *r_table)
{
    const TsGradientFillStop *r = g->ramp;
    uint32_t n = g->ramp_length;
    uint32_t t_first = r[0].offset, t_last = r[n - 1].offset;
    std::fill(r_table, r_table + t_first + 1, r[0].colour);
    std::fill(r_table + t_last, r_table + 65536, r[n - 1].colour);
    for (uint32_t i = 0; i + 1 < n; i++)
        for (uint32_t q = (i == 0 ? t_first + 1 : r[i].offset); q < r[i + 1].offset && q < t_last; q++)
            r_table[q] = segment_colour(r, i, (int32_t)q);
    if (g->sample_buffer == nullptr)
        for (uint32_t q = 0; q < 65536; q++)
            r_table[q] = premultiplied(r_table[q]);
}

// Samples taken by search before a table of the ramp pays for itself.
constexpr uint64_t kSamplesBeforeTable = 65536;

} // namespace

// [SECTION] Gradient records

bool TsGGradientCreate(TsGGradientFunction p_function, const float *p_stops, const uint32_t *p_colours, uint32_t p_count, bool p_mirror, bool p_wrap, uint32_t p_repeats, const TsGAffineTransform &p_transform, TsGImageFilter p_filter, TsGGradientRef &r_gradient)
{
    __TsGGradient *t_gradient;
    if (!TsMemoryNew(t_gradient))
        return false;
    if (!TsMemoryNewArray(p_count, t_gradient->colours) || !TsMemoryNewArray(p_count, t_gradient->stops))
    {
        TsMemoryDeleteArray(t_gradient->colours);
        TsMemoryDelete(t_gradient);
        return false;
    }
    if (p_count != 0)
    {
        memcpy(t_gradient->colours, p_colours, sizeof(uint32_t) * p_count);
        memcpy(t_gradient->stops, p_stops, sizeof(float) * p_count);
    }
    t_gradient->function = p_function;
    t_gradient->count = p_count;
    t_gradient->mirror = p_mirror;
    t_gradient->wrap = p_wrap;
    t_gradient->repeats = p_repeats;
    t_gradient->transform = p_transform;
    t_gradient->filter = p_filter;
    t_gradient->references = 1;
    r_gradient = t_gradient;
    return true;
}

TsGGradientRef TsGGradientRetain(TsGGradientRef p_gradient)
{
    if (p_gradient != nullptr)
        p_gradient->references++;
    return p_gradient;
}

void TsGGradientRelease(TsGGradientRef p_gradient)
{
    if (p_gradient == nullptr || --p_gradient->references > 0)
        return;
    TsMemoryDeleteArray(p_gradient->colours);
    TsMemoryDeleteArray(p_gradient->stops);
    TsMemoryDelete(p_gradient);
}

// [SECTION] Combiner set-up

TsGradientCombiner *TsGradientFillCreateCombiner(TsGGradientRef p_gradient, const TsGAffineTransform &p_device_transform, const TsGRectangle &p_rect, uint32_t p_span_capacity)
{
    if (p_gradient == nullptr || p_gradient->count == 0 || (uint32_t)p_gradient->function > 6 || (uint32_t)p_gradient->filter > 3)
        return nullptr;
    if (p_span_capacity == 0)
        p_span_capacity = 1;

    TsGradientCombiner *g;
    if (!TsMemoryNew(g))
        return nullptr;
    g->base.begin = gradient_combiner_begin;
    g->base.advance = gradient_affine_combiner_advance;
    g->base.combine = gradient_combiner_combine;
    g->kind = (int32_t)p_gradient->function + 3;
    g->span_capacity = p_span_capacity;

    int32_t a = TsGFloatToInt32(p_device_transform.a), b = TsGFloatToInt32(p_device_transform.b);
    int32_t c = TsGFloatToInt32(p_device_transform.c), d = TsGFloatToInt32(p_device_transform.d);
    int32_t ox = (int16_t)TsGFloatToInt32(p_device_transform.tx), oy = (int16_t)TsGFloatToInt32(p_device_transform.ty);
    g->origin_x = (int16_t)ox;
    g->origin_y = (int16_t)oy;

    uint32_t n = p_gradient->count;
    if (!TsMemoryNewArray(n, g->ramp))
    {
        TsMemoryDelete(g);
        return nullptr;
    }
    g->ramp_length = n;
    for (uint32_t i = 0; i < n; i++)
    {
        float t_stop = p_gradient->stops[i] * 65535.0f;
        // Offsets stay within 0 to 65535 whatever the stop says.
        g->ramp[i].offset = t_stop > 0.0f ? (t_stop < 65535.0f ? (uint32_t)t_stop : 65535u) : 0u;
        g->ramp[i].colour = g->ramp[i].second_colour = p_gradient->colours[i];
        if (i >= 1)
        {
            uint32_t t_gap = g->ramp[i].offset - g->ramp[i - 1].offset;
            g->ramp[i - 1].scale = t_gap != 0 ? 0xff000000u / t_gap : 0xff00u;
        }
    }
    g->ramp[n - 1].scale = 0xff00;
    g->mirror = p_gradient->mirror;
    g->repeat = p_gradient->repeats;
    g->wrap = p_gradient->wrap;

    int32_t y0 = TsGFloatToInt32(p_rect.y);
    int32_t det = wrap_sub(wrap_mul(c, b), wrap_mul(d, a));
    if (det != 0)
    {
        g->u_step_per_pixel = div32(wrap_mul(-65535, d), det);
        g->u_step_per_row = div32(wrap_mul(65535, c), det);
        g->v_step_per_pixel = div32(wrap_mul(65535, b), det);
        g->v_step_per_row = div32(wrap_mul(-65535, a), det);
        int64_t t_dy = (int64_t)y0 - oy;
        // 64-bit products; the quotient keeps its low 32 bits.
        __int128 t_u = (__int128)65535 * ((int64_t)c * t_dy + (int64_t)d * ox);
        __int128 t_v = (__int128)-65535 * ((int64_t)b * ox + (int64_t)a * t_dy);
        g->row_u = (int32_t)(uint32_t)(uint64_t)(t_u / det);
        g->row_v = (int32_t)(uint32_t)(uint64_t)(t_v / det);
    }

    if (p_gradient->filter == 0)
    {
        g->base.end = gradient_combiner_end;
        g->row_u = wrap_add(g->row_u, wrap_add(g->u_step_per_pixel, g->u_step_per_row) >> 1);
        g->row_v = wrap_add(g->row_v, wrap_add(g->v_step_per_pixel, g->v_step_per_row) >> 1);
    }
    else
    {
        g->base.end = gradient_bilinear_affine_combiner_end;
        // Two sample rows of two samples a pixel, for the widest span.
        g->sample_row_length = 2 * p_span_capacity;
        if ((uint64_t)p_span_capacity * 4 > UINT32_MAX || !TsMemoryNewArray(4 * p_span_capacity, g->sample_buffer))
        {
            TsMemoryDeleteArray(g->ramp);
            TsMemoryDelete(g);
            return nullptr;
        }
        g->row_u = wrap_add(g->row_u, wrap_add(g->u_step_per_pixel, g->u_step_per_row) >> 2);
        g->row_v = wrap_add(g->row_v, wrap_add(g->v_step_per_pixel, g->v_step_per_row) >> 2);
    }
    return g;
}

void TsGradientFillDestroyCombiner(TsGradientCombiner *p_combiner)
{
    if (p_combiner == nullptr)
        return;
    TsMemoryDeleteArray(p_combiner->ramp);
    TsMemoryDeleteArray(p_combiner->sample_buffer);
    TsMemoryDelete(p_combiner);
}

// [SECTION] Shader

bool TsGGradientToShader(TsGGradientRef p_gradient, const TsGRectangle &p_clip, TsGLegacyGradientShaderRef &r_shader)
{
    TsGLegacyGradientShader *t_shader;
    if (!TsMemoryNew(t_shader))
        return false;
    t_shader->gradient = TsGGradientRetain(p_gradient);
    t_shader->rectangle = p_clip;
    r_shader = t_shader;
    return true;
}

bool TsGLegacyGradientShaderSetContext(TsGLegacyGradientShaderRef p_shader, const TsGAffineTransform &p_matrix, uint32_t p_device_clip_width)
{
    if (p_shader == nullptr || p_shader->gradient == nullptr)
        return false;
    // A second set-up starts afresh.
    TsMemoryDeleteArray(p_shader->ramp_table);
    p_shader->ramp_table = nullptr;
    p_shader->ramp_table_usable = false;
    p_shader->samples_taken = 0;
    TsGradientFillDestroyCombiner(p_shader->combiner);
    p_shader->combiner = nullptr;

    p_shader->rectangle = TsGRectangleApplyAffineTransform(p_shader->rectangle, p_matrix);
    // The device transform stays with this draw: the record is shared with
    // the context state and may be drawn again.
    TsGAffineTransform t_device = TsGAffineTransformConcat(p_matrix, p_shader->gradient->transform);
    // A span can reach one pixel past a clip that starts between pixels.
    uint64_t t_capacity = (uint64_t)p_device_clip_width + 1;
    if (t_capacity > (uint64_t(1) << 28))
        return false;
    p_shader->combiner = TsGradientFillCreateCombiner(p_shader->gradient, t_device, p_shader->rectangle, (uint32_t)t_capacity);
    if (p_shader->combiner == nullptr)
        return false;
    p_shader->ramp_table_usable = ramp_is_positional(p_shader->combiner);
    int32_t t_top = TsGFloatToInt32(p_shader->rectangle.y);
    p_shader->combiner->base.begin(&p_shader->combiner->base, t_top);
    p_shader->current_row = t_top;
    return true;
}

void TsGLegacyGradientShaderShadeSpan(TsGLegacyGradientShaderRef p_shader, int32_t p_x, int32_t p_y, uint32_t *r_pixels, uint32_t p_count)
{
    if (p_shader == nullptr || p_shader->combiner == nullptr)
        return;
    TsGradientCombiner *g = p_shader->combiner;
    g->base.advance(&g->base, wrap_sub(p_y, p_shader->current_row));
    p_shader->current_row = p_y;
    if (p_shader->ramp_table == nullptr && p_shader->ramp_table_usable && p_shader->samples_taken >= kSamplesBeforeTable)
    {
        // Without memory for the table the ramp is searched as before.
        p_shader->ramp_table_usable = TsMemoryNewArray(65536, p_shader->ramp_table);
        if (p_shader->ramp_table_usable)
            fill_ramp_table(g, p_shader->ramp_table);
    }
    // Pieces no wider than the sample rows.
    ShadePiece t_shade = kShadePiece[g->kind - 3];
    for (uint32_t t_done = 0; t_done < p_count;)
    {
        uint32_t t_piece = p_count - t_done < g->span_capacity ? p_count - t_done : g->span_capacity;
        int32_t fx = wrap_add(p_x, (int32_t)t_done);
        if ((int64_t)fx + t_piece > INT32_MAX)
        {
            // Pixels past the last device column stay clear.
            memset(r_pixels + t_done, 0, sizeof(uint32_t) * (p_count - t_done));
            break;
        }
        p_shader->samples_taken += t_shade(g, p_shader->ramp_table, fx, fx + (int32_t)t_piece, r_pixels + t_done);
        t_done += t_piece;
    }
}

void TsGLegacyGradientShaderRelease(TsGLegacyGradientShaderRef p_shader)
{
    if (p_shader == nullptr)
        return;
    TsGGradientRelease(p_shader->gradient);
    TsMemoryDeleteArray(p_shader->ramp_table);
    TsGradientFillDestroyCombiner(p_shader->combiner);
    TsMemoryDelete(p_shader);
}

bool TsGGradientIsDrawable(TsGGradientRef p_gradient)
{
    return p_gradient != nullptr && p_gradient->count != 0 && (uint32_t)p_gradient->function <= 6 && (uint32_t)p_gradient->filter <= 3;
}

bool TsGGradientIsOpaque(TsGGradientRef p_gradient)
{
    if (p_gradient == nullptr || p_gradient->count == 0)
        return false;
    for (uint32_t i = 0; i < p_gradient->count; i++)
        if ((p_gradient->colours[i] >> 24) != 0xFF)
            return false;
    return true;
}

bool TsGGradientShadeArea(TsGGradientRef p_gradient, const TsGAffineTransform &p_matrix, const TsGRectangle &p_user_area, int32_t p_x,
                          int32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t *r_pixels, int32_t p_stride, bool *r_one_row)
{
    if (r_one_row != nullptr)
        *r_one_row = false;
    if (p_gradient == nullptr)
        return false;
    TsGLegacyGradientShaderRef t_shader;
    if (!TsGGradientToShader(p_gradient, p_user_area, t_shader))
        return false;
    bool t_ok = TsGLegacyGradientShaderSetContext(t_shader, p_matrix, p_width);
    if (t_ok)
    {
        // A linear gradient whose position stays the same down the rows
        // shades every row as it shades the first.
        const TsGradientCombiner *g = t_shader->combiner;
        bool t_rows_alike = g->kind == 3 && g->u_step_per_row == 0 && (int64_t)p_stride >= (int64_t)p_width * 4;
        if (t_rows_alike && r_one_row != nullptr)
        {
            *r_one_row = true;
            p_height = p_height != 0 ? 1 : 0;
        }
        for (uint32_t y = 0; y < p_height; y++)
        {
            uint32_t *t_row = (uint32_t *)((uint8_t *)r_pixels + (intptr_t)y * p_stride);
            if (t_rows_alike && y > 0)
                memcpy(t_row, r_pixels, sizeof(uint32_t) * p_width);
            else
                TsGLegacyGradientShaderShadeSpan(t_shader, p_x, wrap_add(p_y, (int32_t)y), t_row, p_width);
        }
    }
    TsGLegacyGradientShaderRelease(t_shader);
    return t_ok;
}

bool TsGGradientCreateVectorPattern(TsGGradientRef p_gradient, const TsGAffineTransform &p_device_transform, cairo_pattern_t *&r_pattern)
{
    r_pattern = nullptr;
    if (p_gradient == nullptr || p_gradient->count == 0 || p_gradient->mirror || p_gradient->wrap || p_gradient->repeats >= 2)
        return false;
    if (p_gradient->function != kTsGGradientFunctionLinear && p_gradient->function != kTsGGradientFunctionRadial)
        return false;
    TsGAffineTransform t_to_device = TsGAffineTransformConcat(p_device_transform, p_gradient->transform);
    if (!TsGAffineTransformIsInvertible(t_to_device))
        return false;
    // In gradient space the ramp runs from 0 to 1: along x for a linear
    // ramp, outwards from the origin for a radial one; past its ends the
    // end colours go on, as Cairo's padding does.
    cairo_pattern_t *t_pattern = p_gradient->function == kTsGGradientFunctionLinear
                                     ? TsGCairo().cairo_pattern_create_linear(0, 0, 1, 0)
                                     : TsGCairo().cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (uint32_t i = 0; i < p_gradient->count; i++)
    {
        uint32_t t_colour = p_gradient->colours[i]; // straight 0xAARRGGBB
        TsGCairo().cairo_pattern_add_color_stop_rgba(t_pattern, p_gradient->stops[i], ((t_colour >> 16) & 0xff) / 255.0,
                                                     ((t_colour >> 8) & 0xff) / 255.0, (t_colour & 0xff) / 255.0,
                                                     (t_colour >> 24) / 255.0);
    }
    TsGCairo().cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t t_matrix;
    TsGAffineTransformToCairoMatrix(TsGAffineTransformInvert(t_to_device), t_matrix);
    TsGCairo().cairo_pattern_set_matrix(t_pattern, &t_matrix);
    if (TsGCairo().cairo_pattern_status(t_pattern) != CAIRO_STATUS_SUCCESS)
    {
        TsGCairo().cairo_pattern_destroy(t_pattern);
        return false;
    }
    r_pattern = t_pattern;
    return true;
}

bool TsGGradientShadePixels(TsGGradientRef p_gradient, const TsGAffineTransform &p_matrix, int32_t p_x, int32_t p_y, uint32_t p_width, uint32_t p_height, uint32_t *r_pixels, int32_t p_stride)
{
    // The shader wants its area in user space; shade the device area mapped back.
    TsGRectangle t_device = {(float)p_x, (float)p_y, (float)p_width, (float)p_height};
    TsGRectangle t_user = TsGRectangleApplyAffineTransform(t_device, TsGAffineTransformInvert(p_matrix));
    return TsGGradientShadeArea(p_gradient, p_matrix, t_user, p_x, p_y, p_width, p_height, r_pixels, p_stride);
}
