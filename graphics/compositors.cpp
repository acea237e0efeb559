// Row compositors: lay a block of tile pixels into a surface under one ink
// and one opacity, and the two tables that pick a compositor by ink. The
// per-pixel arithmetic is the ink combiners'.
#include "pixel-combiners.h"

#include <emmintrin.h>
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

// [SECTION] Four pixels at a time
//
// The compositing operations in SSE2, four pixels a step, each channel's
// arithmetic the same as the per-pixel combiner's: single products fit
// 16-bit lanes, sums of two products go to 32-bit lanes through madd.

// Whether an operation has a four-pixel form.
constexpr bool has_simd(int p_op)
{
    return (p_op >= 24 && p_op <= 36) || p_op == 3;
}

// t / 255 rounded, on 16-bit lanes holding at most 65025: with u = t + 128,
// (u + (u >> 8)) >> 8 equals (u * 257) >> 16, one high multiply.
inline __m128i d255_16(__m128i t)
{
    return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// The same on 32-bit lanes.
inline __m128i d255_32(__m128i t)
{
    t = _mm_add_epi32(t, _mm_set1_epi32(128));
    return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i alpha_16(__m128i p_wide)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p_wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels' channels (16-bit lanes) times their factors, summed in pairs:
// d255(s * fs + d * fd), back in 16-bit lanes.
inline __m128i sum_of_products(__m128i s, __m128i fs, __m128i d, __m128i fd)
{
    __m128i lo = d255_32(_mm_madd_epi16(_mm_unpacklo_epi16(s, d), _mm_unpacklo_epi16(fs, fd)));
    __m128i hi = d255_32(_mm_madd_epi16(_mm_unpackhi_epi16(s, d), _mm_unpackhi_epi16(fs, fd)));
    return _mm_packs_epi32(lo, hi);
}

// Low 8 bits of each 16-bit lane, packed back into pixels.
inline __m128i pack_channels(__m128i lo, __m128i hi)
{
    __m128i t_mask = _mm_set1_epi16(0xff);
    return _mm_packus_epi16(_mm_and_si128(lo, t_mask), _mm_and_si128(hi, t_mask));
}

// R = [plain] + d255([scaled] * (255 - alpha of [by])) on each channel: the
// form of source-over and destination-over.
inline __m128i over_16(__m128i p_plain, __m128i p_scaled, __m128i p_by_alpha)
{
    __m128i t_inverse = _mm_sub_epi16(_mm_set1_epi16(255), p_by_alpha);
    return _mm_add_epi16(p_plain, d255_16(_mm_mullo_epi16(p_scaled, t_inverse)));
}

template <int OP, bool DA>
inline __m128i simd_combine(__m128i d, __m128i s)
{
    if constexpr (OP == 24)
        return _mm_setzero_si128();
    else if constexpr (OP == 25)
        return s;
    else if constexpr (OP == 26)
        return d;
    else if constexpr (OP == 36)
        return _mm_adds_epu8(s, d);
    else
    {
        __m128i z = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
        __m128i sl = _mm_unpacklo_epi8(s, z), sh = _mm_unpackhi_epi8(s, z);
        __m128i dl = _mm_unpacklo_epi8(d, z), dh = _mm_unpackhi_epi8(d, z);
        __m128i sal = alpha_16(sl), sah = alpha_16(sh);
        __m128i dal = DA ? alpha_16(dl) : k255, dah = DA ? alpha_16(dh) : k255;
        if constexpr (OP == 27 || OP == 3)
            return pack_channels(over_16(sl, dl, sal), over_16(sh, dh, sah));
        else if constexpr (OP == 28)
            return pack_channels(over_16(dl, sl, dal), over_16(dh, sh, dah));
        else
        {
            // Porter-Duff: d255(S * fs + D * fd), fs from Da and fd from Sa.
            auto fs = [&](__m128i da) {
                if constexpr (OP == 29 || OP == 33)
                    return da;
                else if constexpr (OP == 31 || OP == 34 || OP == 35)
                    return _mm_sub_epi16(k255, da);
                else
                    return _mm_setzero_si128();
            };
            auto fd = [&](__m128i sa) {
                if constexpr (OP == 30 || OP == 34)
                    return sa;
                else if constexpr (OP == 32 || OP == 33 || OP == 35)
                    return _mm_sub_epi16(k255, sa);
                else
                    return _mm_setzero_si128();
            };
            return pack_channels(sum_of_products(sl, fs(dal), dl, fd(sal)), sum_of_products(sh, fs(dah), dh, fd(sah)));
        }
    }
}

// d255(c * R + (255 - c) * D) on all channels of four pixels.
inline __m128i simd_mix(__m128i r, __m128i d, __m128i c, __m128i ic)
{
    __m128i z = _mm_setzero_si128();
    __m128i lo = sum_of_products(_mm_unpacklo_epi8(r, z), c, _mm_unpacklo_epi8(d, z), ic);
    __m128i hi = sum_of_products(_mm_unpackhi_epi8(r, z), c, _mm_unpackhi_epi8(d, z), ic);
    return _mm_packus_epi16(lo, hi);
}

// Whether a row's source and destination share memory, in which case it is
// composited one pixel at a time, left to right.
inline bool rows_overlap(const uint32_t *p_dst, const uint32_t *p_src, uint32_t p_width)
{
    uintptr_t d = (uintptr_t)p_dst, s = (uintptr_t)p_src, n = (uintptr_t)p_width * 4;
    return d < s + n && s < d + n;
}

// The generic compositor of one operation; [DA] selects the variant with
// destination alpha.
template <int OP, bool DA>
void surface_combine(uint32_t *x_dst, int32_t p_dst_stride, const uint32_t *p_src, uint32_t p_src_stride, uint32_t p_width, uint32_t p_height, uint8_t p_opacity)
{
    if (p_opacity == 0)
        return;
    __m128i t_c = _mm_set1_epi16(p_opacity), t_ic = _mm_set1_epi16(255 - p_opacity);
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        uint32_t x = 0;
        if constexpr (has_simd(OP))
        {
            if (!rows_overlap(t_dst, t_src, p_width))
                for (; x + 4 <= p_width; x += 4)
                {
                    __m128i d = _mm_loadu_si128((const __m128i *)(t_dst + x));
                    __m128i r = simd_combine<OP, DA>(d, _mm_loadu_si128((const __m128i *)(t_src + x)));
                    if (p_opacity != 255)
                        r = simd_mix(r, d, t_c, t_ic);
                    _mm_storeu_si128((__m128i *)(t_dst + x), r);
                }
        }
        for (; x < p_width; x++)
        {
            uint32_t d = t_dst[x];
            uint32_t r = DA ? pixel_combine<OP>(d, t_src[x]) : pixel_combine_nda<OP>(d, t_src[x]);
            t_dst[x] = p_opacity == 255 ? r : mix(r, d, p_opacity);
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
    __m128i t_c = _mm_set1_epi16(p_opacity), z = _mm_setzero_si128();
    for (uint32_t y = 0; y < p_height; y++)
    {
        uint32_t *t_dst = row_at(x_dst, p_dst_stride, y);
        const uint32_t *t_src = row_at(p_src, p_src_stride, y);
        uint32_t x = 0;
        // A source word of 0 gives D + d255(D * 255) = D, so the four-pixel
        // form needs no test for it.
        if (!rows_overlap(t_dst, t_src, p_width))
            for (; x + 4 <= p_width; x += 4)
            {
                __m128i s = _mm_loadu_si128((const __m128i *)(t_src + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, z)) == 0xffff)
                    continue;
                // Four opaque source pixels at full opacity replace the
                // destination: S + d255(D * 0) = S.
                if (p_opacity == 255 && (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(s, _mm_set1_epi32(0x00ffffff)), _mm_set1_epi32(-1))) == 0xffff))
                {
                    _mm_storeu_si128((__m128i *)(t_dst + x), s);
                    continue;
                }
                __m128i sl = _mm_unpacklo_epi8(s, z), sh = _mm_unpackhi_epi8(s, z);
                if (p_opacity != 255)
                {
                    sl = d255_16(_mm_mullo_epi16(sl, t_c));
                    sh = d255_16(_mm_mullo_epi16(sh, t_c));
                }
                __m128i d = _mm_loadu_si128((const __m128i *)(t_dst + x));
                __m128i dl = _mm_unpacklo_epi8(d, z), dh = _mm_unpackhi_epi8(d, z);
                _mm_storeu_si128((__m128i *)(t_dst + x), pack_channels(over_16(sl, dl, alpha_16(sl)), over_16(sh, dh, alpha_16(sh))));
            }
        for (; x < p_width; x++)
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
