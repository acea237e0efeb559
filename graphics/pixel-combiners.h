// Per-pixel arithmetic of the 48 ink operations, inline so the row
// compositors and the transfer modes expand them in their loops. Integer
// only and bit-exact; private to graphics/.
#ifndef TS_GRAPHICS_PIXEL_COMBINERS_H
#define TS_GRAPHICS_PIXEL_COMBINERS_H

#include "graphics-pixels.h"

namespace ts_pixels
{

// t / 255 rounded to nearest for 0 <= t <= 65535.
inline uint32_t d255(uint32_t t)
{
    return (t + 128 + ((t + 128) >> 8)) >> 8;
}

// The same on two channels held in the low and high halves of a word
// (masked 0x00ff00ff), each lane sum at most 65535.
inline uint32_t d255_lanes(uint32_t t)
{
    t += 0x800080;
    return ((t + ((t >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
}

inline uint32_t channel(uint32_t p, int i)
{
    return (p >> (i * 8)) & 0xff;
}

inline uint32_t alpha(uint32_t p)
{
    return p >> 24;
}

// Applies [f] to each of the four channels and packs the low 8 bits of each.
template <typename F>
inline uint32_t per_channel4(F f)
{
    return (f(0) & 0xff) | ((f(1) & 0xff) << 8) | ((f(2) & 0xff) << 16) | ((f(3) & 0xff) << 24);
}

// Colour channels straightened; an opaque pixel stays as it is, alpha byte
// included, and any other keeps a zero alpha byte. Not for alpha 0.
inline uint32_t unpremultiply(uint32_t p)
{
    uint32_t a = alpha(p);
    if (a == 255)
        return p;
    uint32_t r = 0;
    for (int i = 0; i < 3; i++)
        r |= (((channel(p, i) * 255) / a) & 0xff) << (i * 8);
    return r;
}

// The 8-bit value of a raster or arithmetic operation from the straight
// source channel [s] and destination channel [t]; [s_word] is the whole
// unpremultiplied source (the transparent ink tests it).
template <int OP>
inline uint32_t raster_value(uint32_t s, uint32_t t, uint32_t s_word)
{
    switch (OP)
    {
    case 0: return 0;
    case 1: return s & t;
    case 2: return s & ~t & 0xff;
    case 4: return ~s & t & 0xff;
    case 5: return t;
    case 6: return s ^ t;
    case 7: return s | t;
    case 8: return ~(s | t) & 0xff;
    case 9: return ~(s ^ t) & 0xff;
    case 10: return ~t & 0xff;
    case 11: return (s | ~t) & 0xff;
    case 12: return ~s & 0xff;
    case 13: return (~s | t) & 0xff;
    case 14: return ~(s & t) & 0xff;
    case 15: return 255;
    case 16: return (s + t) >> 1;
    case 17: return s + t > 255 ? 255 : s + t;
    case 18: return (s + t) & 0xff;
    case 19: return s > t ? s - t : 0;
    case 20: return s_word != 0 ? s : t;
    case 21: return s > t ? s : t;
    case 22: return (s - t) & 0xff;
    case 23: return s < t ? s : t;
    default: return 0;
    }
}

// Raster and arithmetic operations (0 to 2 and 4 to 23), destination alpha.
template <int OP>
inline uint32_t raster_combine(uint32_t d, uint32_t s)
{
    uint32_t sa = alpha(s), da = alpha(d);
    if (sa == 0)
        return d;
    if (da == 0)
        return s;
    uint32_t us = unpremultiply(s), ud = unpremultiply(d);
    uint32_t overlap = d255(sa * da) & 0xff;
    uint32_t r = 0;
    for (int i = 0; i < 3; i++)
    {
        uint32_t f = raster_value<OP>(channel(us, i), channel(ud, i), us);
        uint32_t xs = channel(s, i) * (255 - da), xd = channel(d, i) * (255 - sa);
        r |= ((d255(overlap * f) + d255(xs + xd)) & 0xff) << (i * 8);
    }
    uint32_t ra = overlap + d255(sa * (255 - da) + da * (255 - sa));
    return r | ((ra & 0xff) << 24);
}

// Raster and arithmetic operations over an opaque destination: the
// destination's channels enter as they are.
template <int OP>
inline uint32_t raster_combine_nda(uint32_t d, uint32_t s)
{
    uint32_t sa = alpha(s);
    if (sa == 0)
        return d;
    uint32_t us = unpremultiply(s);
    uint32_t r = 0;
    for (int i = 0; i < 3; i++)
    {
        uint32_t f = raster_value<OP>(channel(us, i), channel(d, i), us);
        r |= (d255((255 - sa) * channel(d, i) + sa * f) & 0xff) << (i * 8);
    }
    uint32_t ra = d255((255 - sa) * alpha(d) + sa * 255);
    return r | ((ra & 0xff) << 24);
}

// Compositing operations (24 to 38) on all four channels; [daf] is the
// destination alpha where it enters as a factor (255 for an opaque one).
template <int OP>
inline uint32_t compositing_combine(uint32_t d, uint32_t s, uint32_t daf)
{
    uint32_t sa = alpha(s);
    switch (OP)
    {
    case 24: return 0;
    case 25: return s;
    case 26: return d;
    case 27:
    {
        // Two channels a lane: each lane product stays below 65536.
        uint32_t isa = 255 - sa;
        uint32_t lo = d255_lanes((d & 0xff00ff) * isa);
        uint32_t hi = d255_lanes(((d >> 8) & 0xff00ff) * isa);
        uint32_t rlo = (s & 0xff00ff) + lo, rhi = ((s >> 8) & 0xff00ff) + hi;
        return (rlo & 0xff00ff) | ((rhi & 0xff00ff) << 8);
    }
    case 28: return per_channel4([&](int i) { return channel(d, i) + d255(channel(s, i) * (255 - daf)); });
    case 29: return per_channel4([&](int i) { return d255(channel(s, i) * daf); });
    case 30: return per_channel4([&](int i) { return d255(channel(d, i) * sa); });
    case 31: return per_channel4([&](int i) { return d255(channel(s, i) * (255 - daf)); });
    case 32: return per_channel4([&](int i) { return d255(channel(d, i) * (255 - sa)); });
    case 33: return per_channel4([&](int i) { return d255(channel(s, i) * daf + channel(d, i) * (255 - sa)); });
    case 34: return per_channel4([&](int i) { return d255(channel(d, i) * sa + channel(s, i) * (255 - daf)); });
    case 35: return per_channel4([&](int i) { return d255(channel(s, i) * (255 - daf) + channel(d, i) * (255 - sa)); });
    case 36:
        return per_channel4([&](int i) {
            uint32_t v = channel(s, i) + channel(d, i);
            return v > 255 ? 255u : v;
        });
    case 37:
        return per_channel4([&](int i) {
            return d255(channel(s, i) * (255 - daf) + channel(d, i) * (255 - sa)) + d255(channel(s, i) * channel(d, i));
        });
    case 38: return per_channel4([&](int i) { return channel(d, i) + d255(channel(s, i) * (255 - channel(d, i))); });
    default: return d;
    }
}

// Integer square root rounded to nearest, for 0 <= n <= 65025.
inline int32_t isqrt_round(int32_t n)
{
    int32_t r = 0;
    for (int32_t bit = 1 << 14; bit != 0; bit >>= 2)
    {
        if (n >= r + bit)
        {
            n -= r + bit;
            r = (r >> 1) + bit;
        }
        else
            r >>= 1;
    }
    // n now holds the remainder of floor sqrt; round up past the midpoint.
    return n > r ? r + 1 : r;
}

// One colour channel of a separable blend operation (39 to 47).
template <int OP>
inline uint32_t separable_channel(int32_t sc, int32_t dc, int32_t sa, int32_t da)
{
    int32_t xs = sc * (255 - da), xd = dc * (255 - sa);
    int32_t v;
    switch (OP)
    {
    case 39:
    case 44:
    {
        bool low = OP == 39 ? 2 * dc < da : 2 * sc < sa;
        int32_t b = low ? 2 * sc * dc : sa * da - 2 * (da - dc) * (sa - sc);
        v = xs + xd + b;
        break;
    }
    case 40:
    {
        int32_t p = sc * da, q = dc * sa;
        v = xs + xd + (p < q ? p : q);
        break;
    }
    case 41:
    {
        int32_t p = sc * da, q = dc * sa;
        v = xs + xd + (p > q ? p : q);
        break;
    }
    case 42:
        if (sa * dc + sc * da >= sa * da)
            v = xs + xd + sa * da;
        else if (sa == sc)
            v = xs + xd;
        else
            v = xs + xd + (sa * sa * dc) / (sa - sc);
        break;
    case 43:
        if (sa * dc + sc * da <= sa * da || sc == 0)
            v = xs + xd;
        else
            v = xs + xd + (sa * (sa * dc + sc * da - sa * da)) / sc;
        break;
    case 45:
    {
        int64_t b;
        if (2 * sc < sa)
            b = da == 0 ? 0 : (int64_t)dc * (sa * da + (sa - 2 * sc) * (da - dc)) / da;
        else if (8 * dc < da)
        {
            int64_t bracket = (int64_t)sa * da * da - (int64_t)(da - dc) * (3 * da - 8 * dc) * (2 * sc - sa);
            // The bracket can go negative for valid input: B then takes
            // from the other terms, and only the sum is brought into range.
            b = (int64_t)dc * bracket / ((int64_t)da * da);
        }
        else
            b = (int64_t)sa * dc + (int64_t)(2 * sc - sa) * (isqrt_round(dc * da) - dc);
        v = (int32_t)(xs + xd + b);
        break;
    }
    case 46:
    {
        int32_t p = sc * da, q = dc * sa;
        return (uint32_t)(sc + dc - 2 * (int32_t)d255((uint32_t)(p < q ? p : q))) & 0xff;
    }
    case 47: v = sc * (da - dc) + dc * (sa - sc) + xs + xd; break;
    default: v = 0; break;
    }
    // Soft light's second case, and invalid (unpremultiplied) input, can
    // reach below 0: the channel is then 0.
    if (v < 0)
        v = 0;
    return d255((uint32_t)v) & 0xff;
}

template <int OP>
inline uint32_t separable_combine(uint32_t d, uint32_t s)
{
    int32_t sa = alpha(s), da = alpha(d);
    uint32_t r = 0;
    for (int i = 0; i < 3; i++)
        r |= separable_channel<OP>(channel(s, i), channel(d, i), sa, da) << (i * 8);
    uint32_t ra = (sa + da - d255(sa * da)) & 0xff;
    return r | (ra << 24);
}

template <int OP>
inline uint32_t separable_combine_nda(uint32_t d, uint32_t s)
{
    int32_t sa = alpha(s);
    uint32_t r = 0;
    for (int i = 0; i < 3; i++)
        r |= separable_channel<OP>(channel(s, i), channel(d, i), sa, 255) << (i * 8);
    return r;
}

// The combiner of an operation with destination alpha; 3 is blendSrcOver.
template <int OP>
inline uint32_t pixel_combine(uint32_t d, uint32_t s)
{
    if constexpr (OP == 3)
        return compositing_combine<27>(d, s, alpha(d));
    else if constexpr (OP <= 23)
        return raster_combine<OP>(d, s);
    else if constexpr (OP <= 38)
        return compositing_combine<OP>(d, s, alpha(d));
    else
        return separable_combine<OP>(d, s);
}

// The combiner of an operation over an opaque destination.
template <int OP>
inline uint32_t pixel_combine_nda(uint32_t d, uint32_t s)
{
    if constexpr (OP == 3)
        return compositing_combine<27>(d, s, 255);
    else if constexpr (OP <= 23)
        return raster_combine_nda<OP>(d, s);
    else if constexpr (OP <= 38)
        return compositing_combine<OP>(d, s, 255);
    else
        return separable_combine_nda<OP>(d, s);
}

// d255(c * r + (255 - c) * d) on all four channels, one rounding per sum.
inline uint32_t mix(uint32_t r, uint32_t d, uint32_t c)
{
    uint32_t ic = 255 - c;
    uint32_t lo = d255_lanes((r & 0xff00ff) * c + (d & 0xff00ff) * ic);
    uint32_t hi = d255_lanes(((r >> 8) & 0xff00ff) * c + ((d >> 8) & 0xff00ff) * ic);
    return lo | (hi << 8);
}

} // namespace ts_pixels

#endif
