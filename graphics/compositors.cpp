// Row compositors: lay a block of tile pixels into a surface under one ink
// and one opacity, and the two tables that pick a compositor by ink. The
// per-pixel arithmetic is the ink combiners'.
#include "pixel-combiners.h"

#include <utility>

using namespace ts_pixels;

namespace
{

inline uint32_t *row_at(uint32_t *p_base, int32_t p_stride, uint32_t p_row)
{
    return (uint32_t *)((uint8_t *)p_base + (intptr_t)p_row * p_stride);
}

inline const uint32_t *row_at(const uint32_t *p_base, uint32_t p_stride, uint32_t p_row)
{
    return (const uint32_t *)((const uint8_t *)p_base + (uintptr_t)p_row * p_stride);
}

// The generic compositor of one operation; [DA] selects the variant with
// destination alpha. Pixels go one at a time, left to right, so rows that
// overlap in memory behave as the per-pixel definition says.
template <int OP, bool DA>
void surface_combine(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity)
{
    if (p_opacity == 0)
        return;
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        if (p_opacity == 255)
        {
            for (uint32_t x = 0; x < p_width; x++)
                t_dst[x] = DA ? pixel_combine<OP>(t_dst[x], t_src[x]) : pixel_combine_nda<OP>(t_dst[x], t_src[x]);
        }
        else
        {
            for (uint32_t x = 0; x < p_width; x++)
            {
                uint32_t d = t_dst[x];
                uint32_t r = DA ? pixel_combine<OP>(d, t_src[x]) : pixel_combine_nda<OP>(d, t_src[x]);
                t_dst[x] = mix(r, d, p_opacity);
            }
        }
    }
}

// d255(c * p) on all four channels.
inline uint32_t scale(uint32_t p, uint32_t c)
{
    return d255_lanes((p & 0xff00ff) * c) | (d255_lanes(((p >> 8) & 0xff00ff) * c) << 8);
}

// The operation an ink's compositor carries; -1 for the source-over fast path.
constexpr int ink_operation(int p_ink)
{
    if (p_ink == 3 || p_ink == 29)
        return -1;
    if (p_ink == 16)
        return 2;
    if (p_ink == 17)
        return 1;
    if (p_ink < 16)
        return p_ink;
    return p_ink - 2;
}

template <int INK, bool DA>
constexpr TsGSurfaceCombiner compositor_of_ink()
{
    constexpr int t_op = ink_operation(INK);
    if constexpr (t_op < 0)
        return &surface_combine_blendSrcOver;
    else
        return &surface_combine<t_op, DA>;
}

template <int... INKS>
struct InkTables
{
    static constexpr TsGSurfaceCombiner da[] = {compositor_of_ink<INKS, true>()...};
    static constexpr TsGSurfaceCombiner nda[] = {compositor_of_ink<INKS, false>()...};
};

template <int... INKS>
InkTables<INKS...> ink_tables_of(std::integer_sequence<int, INKS...>);

using Tables = decltype(ink_tables_of(std::make_integer_sequence<int, 50>()));

} // namespace

void surface_combine_blendSrcOver(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity)
{
    if (p_opacity == 0)
        return;
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        for (uint32_t x = 0; x < p_width; x++)
        {
            uint32_t s = t_src[x];
            if (s == 0)
                continue;
            if (p_opacity != 255)
                s = scale(s, p_opacity);
            t_dst[x] = compositing_combine<27>(t_dst[x], s, 0);
        }
    }
}

void surface_combine_blendSrcOver_masked(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity)
{
    if (p_opacity == 0)
        return;
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        for (uint32_t x = 0; x < p_width; x++)
        {
            uint32_t s = t_src[x];
            uint32_t sa = alpha(s);
            if (sa == 0)
                continue;
            uint32_t t = p_opacity == 255 ? sa : d255(sa * p_opacity) & 0xff;
            uint32_t d = t_dst[x];
            // The source's alpha byte is replaced by 255 so that one mix of
            // four channels gives the colour and the alpha at once.
            t_dst[x] = mix(s | 0xff000000u, d, t);
        }
    }
}

void surface_combine_blendSrcOver_solid(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity)
{
    if (p_opacity == 0)
        return;
    uint32_t c = p_opacity, ic = 255 - c;
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        for (uint32_t x = 0; x < p_width; x++)
        {
            uint32_t s = t_src[x];
            if (c == 255)
            {
                t_dst[x] = s | 0xff000000u;
                continue;
            }
            uint32_t d = t_dst[x];
            uint32_t r = (scale(d, ic) + scale(s, c)) & 0x00ffffff;
            uint32_t ra = (d255(alpha(d) * ic) + c) & 0xff;
            t_dst[x] = r | (ra << 24);
        }
    }
}

const TsGSurfaceCombiner s_surface_combiners[50] = {
#define TS_INK(n) Tables::da[n]
    TS_INK(0), TS_INK(1), TS_INK(2), TS_INK(3), TS_INK(4), TS_INK(5), TS_INK(6), TS_INK(7), TS_INK(8), TS_INK(9),
    TS_INK(10), TS_INK(11), TS_INK(12), TS_INK(13), TS_INK(14), TS_INK(15), TS_INK(16), TS_INK(17), TS_INK(18), TS_INK(19),
    TS_INK(20), TS_INK(21), TS_INK(22), TS_INK(23), TS_INK(24), TS_INK(25), TS_INK(26), TS_INK(27), TS_INK(28), TS_INK(29),
    TS_INK(30), TS_INK(31), TS_INK(32), TS_INK(33), TS_INK(34), TS_INK(35), TS_INK(36), TS_INK(37), TS_INK(38), TS_INK(39),
    TS_INK(40), TS_INK(41), TS_INK(42), TS_INK(43), TS_INK(44), TS_INK(45), TS_INK(46), TS_INK(47), TS_INK(48), TS_INK(49),
#undef TS_INK
};

const TsGSurfaceCombiner s_surface_combiners_nda[50] = {
#define TS_INK(n) Tables::nda[n]
    TS_INK(0), TS_INK(1), TS_INK(2), TS_INK(3), TS_INK(4), TS_INK(5), TS_INK(6), TS_INK(7), TS_INK(8), TS_INK(9),
    TS_INK(10), TS_INK(11), TS_INK(12), TS_INK(13), TS_INK(14), TS_INK(15), TS_INK(16), TS_INK(17), TS_INK(18), TS_INK(19),
    TS_INK(20), TS_INK(21), TS_INK(22), TS_INK(23), TS_INK(24), TS_INK(25), TS_INK(26), TS_INK(27), TS_INK(28), TS_INK(29),
    TS_INK(30), TS_INK(31), TS_INK(32), TS_INK(33), TS_INK(34), TS_INK(35), TS_INK(36), TS_INK(37), TS_INK(38), TS_INK(39),
    TS_INK(40), TS_INK(41), TS_INK(42), TS_INK(43), TS_INK(44), TS_INK(45), TS_INK(46), TS_INK(47), TS_INK(48), TS_INK(49),
#undef TS_INK
};
