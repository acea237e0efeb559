// Direct drawing: the draws of an opaque solid colour over a 32-bit canvas
// that the library lays into the pixels itself, with the arithmetic Cairo's
// image compositor uses for them, instead of going through Cairo: a rectangle
// on whole pixels, a coverage mask at a whole-pixel offset, and a small
// polygon, whose coverage Cairo renders once and which is kept under its
// outline and the clip's cuts relative to the whole pixels it starts at
// (Cairo's rasteriser gives the same coverage to the same outline under the
// same cuts moved by whole pixels).
// Only clips of whole-pixel rectangles are taken; anything else goes to Cairo.
//
// [SECTION] Pixels
// [SECTION] Polygon coverage cache
// [SECTION] Drawing

#include "graphics/graphics-private.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// [SECTION] Pixels

// How a product of two channels is rounded to 8 bits: x·a + h, then
// (t + t / 256) / 256. Cairo's span fills add 127 (kHalfSpans); pixman's
// mask composites 128 (kHalfMasks).
constexpr uint32_t kHalfSpans = 0x7F, kHalfMasks = 0x80;

// Two 8-bit channels (bits 0-7 and 16-23) times [a] / 255, rounded with
// [kHalf].
template <uint32_t kHalf>
inline uint32_t Mul8x2(uint32_t p_x, uint32_t p_a)
{
    uint32_t t = (p_x & 0xFF00FFu) * p_a + (kHalf << 16 | kHalf);
    t = (t + ((t >> 8) & 0xFF00FFu)) >> 8;
    return t & 0xFF00FFu;
}

// Two 8-bit channels added, each saturating at 255.
inline uint32_t Add8x2(uint32_t p_a, uint32_t p_b)
{
    uint32_t t = p_a + p_b;
    t |= 0x1000100u - ((t >> 8) & 0xFF00FFu);
    return t & 0xFF00FFu;
}

// [p_source] over [p_dest] at coverage [p_a]: each channel s·a + d·(255 - a),
// the products rounded apart. For an opaque source this is both Cairo's span
// fill and pixman's solid-over-mask composite, each with its rounding.
template <uint32_t kHalf>
inline uint32_t Lerp(uint32_t p_source, uint32_t p_a, uint32_t p_dest)
{
    uint32_t t_rest = 255 - p_a;
    return Add8x2(Mul8x2<kHalf>(p_source, p_a), Mul8x2<kHalf>(p_dest, t_rest)) |
           (Add8x2(Mul8x2<kHalf>(p_source >> 8, p_a), Mul8x2<kHalf>(p_dest >> 8, t_rest)) << 8);
}

#if defined(__SSE2__)
// Each 16-bit lane x·a / 255 rounded as Mul8x2 rounds it.
template <uint32_t kHalf>
inline __m128i Mul8x8(__m128i p_x, __m128i p_a)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(p_x, p_a), _mm_set1_epi16(int16_t(kHalf)));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Lerp of four pixels at once, [p_cover] their four coverages: the same
// products, rounding and saturating sums.
template <uint32_t kHalf>
inline void Lerp4(uint32_t *x_pixels, __m128i p_source, const uint8_t *p_cover)
{
    const __m128i t_zero = _mm_setzero_si128();
    uint32_t t_four;
    memcpy(&t_four, p_cover, 4);
    // Each coverage byte spread over its pixel's four channels, as 16 bits.
    __m128i t_a8 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t_four)), _mm_cvtsi32_si128(int(t_four)));
    t_a8 = _mm_unpacklo_epi16(t_a8, t_a8);
    __m128i t_a_low = _mm_unpacklo_epi8(t_a8, t_zero), t_a_high = _mm_unpackhi_epi8(t_a8, t_zero);
    const __m128i t_full = _mm_set1_epi16(255);
    __m128i t_rest_low = _mm_sub_epi16(t_full, t_a_low), t_rest_high = _mm_sub_epi16(t_full, t_a_high);
    __m128i t_dest = _mm_loadu_si128(reinterpret_cast<const __m128i *>(x_pixels));
    __m128i t_dest_low = _mm_unpacklo_epi8(t_dest, t_zero), t_dest_high = _mm_unpackhi_epi8(t_dest, t_zero);
    __m128i t_result =
        _mm_adds_epu8(_mm_packus_epi16(Mul8x8<kHalf>(p_source, t_a_low), Mul8x8<kHalf>(p_source, t_a_high)),
                      _mm_packus_epi16(Mul8x8<kHalf>(t_dest_low, t_rest_low), Mul8x8<kHalf>(t_dest_high, t_rest_high)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(x_pixels), t_result);
}
#endif

uint32_t *PixelRow(const TsGBitmap &p_bitmap, int32_t p_y)
{
    return reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(p_bitmap.pixels) + size_t(p_y) * p_bitmap.stride);
}

// Lays [p_pixel] through the coverage [p_coverage] (rows [p_row_bytes] apart,
// its corner at device ([p_left], [p_top])) into [p_area] of the bitmap; in
// each row only columns [r_spans[2 * row], r_spans[2 * row + 1]) of the mask
// when [p_spans] is given (the rest of the row is zero), each product
// rounded with [kHalf].
template <uint32_t kHalf>
void CompositeCoverage(const TsGBitmap &p_bitmap, const TsGIRectangle &p_area, uint32_t p_pixel, const uint8_t *p_coverage,
                       size_t p_row_bytes, int32_t p_left, int32_t p_top, const uint16_t *p_spans)
{
    const uint32_t t_pixel = p_pixel;
#if defined(__SSE2__)
    const __m128i t_source = _mm_unpacklo_epi8(_mm_set1_epi32(int(p_pixel)), _mm_setzero_si128());
#endif
    for (int32_t y = p_area.top; y < p_area.bottom; y++)
    {
        int32_t t_from = p_area.left, t_to = p_area.right;
        if (p_spans != nullptr)
        {
            t_from = std::max(t_from, p_left + int32_t(p_spans[2 * (y - p_top)]));
            t_to = std::min(t_to, p_left + int32_t(p_spans[2 * (y - p_top) + 1]));
        }
        uint32_t *t_row = PixelRow(p_bitmap, y);
        const uint8_t *t_cover = p_coverage + size_t(y - p_top) * p_row_bytes;
        int32_t x = t_from;
        while (x < t_to)
        {
            // Eight columns at once where they are all clear or all solid.
            if (x + 8 <= t_to)
            {
                uint64_t t_eight;
                memcpy(&t_eight, t_cover + (x - p_left), 8);
                if (t_eight == 0)
                {
                    x += 8;
                    continue;
                }
                if (t_eight == ~uint64_t(0))
                {
                    std::fill_n(t_row + x, 8, t_pixel);
                    x += 8;
                    continue;
                }
            }
#if defined(__SSE2__)
            if (x + 4 <= t_to)
            {
                Lerp4<kHalf>(t_row + x, t_source, t_cover + (x - p_left));
                x += 4;
                continue;
            }
#endif
            uint32_t t_a = t_cover[x - p_left];
            if (t_a == 255)
                t_row[x] = t_pixel;
            else if (t_a != 0)
                t_row[x] = Lerp<kHalf>(t_pixel, t_a, t_row[x]);
            x++;
        }
    }
}

void FillArea(const TsGBitmap &p_bitmap, const TsGIRectangle &p_area, uint32_t p_pixel)
{
    const uint32_t t_pixel = p_pixel;
    for (int32_t y = p_area.top; y < p_area.bottom; y++)
        std::fill_n(PixelRow(p_bitmap, y) + p_area.left, size_t(p_area.right - p_area.left), t_pixel);
}

// [SECTION] Polygon coverage cache

// Outlines of up to this many points and masks up to this size are kept:
// the bevels, marks and arrows of controls, drawn again and again alike.
constexpr uindex_t kPolygonMaximumPoints = 16;
constexpr size_t kPolygonMaskMaximumBytes = 16384;
constexpr uint32_t kPolygonSlots = 64;
constexpr uint32_t kPolygonWays = 4;
// Device coordinates beyond this are left to Cairo (its fixed point holds
// 24 bits of whole pixels).
constexpr double kPolygonMaximumCoordinate = 1 << 22;

struct PolygonKey
{
    uindex_t verb_count;
    uindex_t point_count;
    uint8_t verbs[kPolygonMaximumPoints + 2];
    double points[2 * kPolygonMaximumPoints]; // device space less the mask's corner
    bool antialias;
    cairo_fill_rule_t rule;
    int32_t width, height; // the mask's size
    int32_t clip_left, clip_top, clip_right, clip_bottom; // the clip's box within the mask
};

struct PolygonMask
{
    uint64_t used; // 0: empty
    uint32_t hash;
    PolygonKey key;
    uint8_t *coverage; // key.width × key.height, rows key.width apart, then the spans
    uint16_t *spans;   // within coverage: each row's first covered column and the one past its last
};

std::mutex s_polygon_mutex;
PolygonMask *s_polygon_masks = nullptr;
uint64_t s_polygon_uses = 0;

bool PolygonKeyEquals(const PolygonKey &p_a, const PolygonKey &p_b)
{
    return p_a.verb_count == p_b.verb_count && p_a.point_count == p_b.point_count && p_a.antialias == p_b.antialias &&
           p_a.rule == p_b.rule && p_a.width == p_b.width && p_a.height == p_b.height && p_a.clip_left == p_b.clip_left &&
           p_a.clip_top == p_b.clip_top && p_a.clip_right == p_b.clip_right && p_a.clip_bottom == p_b.clip_bottom &&
           memcmp(p_a.verbs, p_b.verbs, p_a.verb_count) == 0 &&
           memcmp(p_a.points, p_b.points, 2 * p_a.point_count * sizeof(double)) == 0;
}

uint32_t PolygonKeyHash(const PolygonKey &p_key)
{
    uint64_t t_hash = 0x9E3779B97F4A7C15u;
    auto t_mix = [&](uint64_t p_word) {
        t_hash = (t_hash ^ p_word) * 0xFF51AFD7ED558CCDu;
        t_hash ^= t_hash >> 32;
    };
    for (uindex_t i = 0; i < 2 * p_key.point_count; i++)
    {
        uint64_t t_bits;
        memcpy(&t_bits, &p_key.points[i], sizeof(t_bits));
        t_mix(t_bits);
    }
    for (uindex_t i = 0; i < p_key.verb_count; i++)
        t_mix(p_key.verbs[i]);
    t_mix((p_key.antialias ? 1u : 0u) | (uint64_t(p_key.rule) << 1) | (uint64_t(uint32_t(p_key.width)) << 8) |
          (uint64_t(uint32_t(p_key.height)) << 36));
    t_mix(uint64_t(uint32_t(p_key.clip_left)) | (uint64_t(uint32_t(p_key.clip_top)) << 16) |
          (uint64_t(uint32_t(p_key.clip_right)) << 32) | (uint64_t(uint32_t(p_key.clip_bottom)) << 48));
    return uint32_t(t_hash);
}

void PolygonMaskClear(PolygonMask &x_mask)
{
    TsMemoryDeleteArray(x_mask.coverage);
    x_mask = PolygonMask{};
}

// The key of [p_shape]'s outline in device space drawn under the clip box
// [p_clip], and the device pixel its mask's corner lands on; false for an
// outline the cache does not take (curves, too many points, too large, out
// of range).
bool PolygonKeyMake(const TsGShape &p_shape, const TsGIRectangle &p_clip, PolygonKey &r_key, int32_t &r_left, int32_t &r_top)
{
    TsGPathRef t_path = p_shape.path;
    if (t_path->point_count == 0 || t_path->point_count > kPolygonMaximumPoints || t_path->verb_count > kPolygonMaximumPoints + 2)
        return false;
    double t_min_x = INFINITY, t_min_y = INFINITY, t_max_x = -INFINITY, t_max_y = -INFINITY;
    for (uindex_t i = 0; i < t_path->verb_count; i++)
    {
        uint8_t t_verb = t_path->verbs[i];
        if (t_verb != kTsGPathVerbMove && t_verb != kTsGPathVerbLine && t_verb != kTsGPathVerbClose)
            return false;
        r_key.verbs[i] = t_verb;
    }
    for (uindex_t i = 0; i < t_path->point_count; i++)
    {
        // The points as the outline is handed to Cairo.
        TsGPoint t_point = TsGPointApplyAffineTransform(t_path->points[i], p_shape.transform);
        double x = t_point.x, y = t_point.y;
        if (!(fabs(x) < kPolygonMaximumCoordinate && fabs(y) < kPolygonMaximumCoordinate))
            return false;
        r_key.points[2 * i] = x;
        r_key.points[2 * i + 1] = y;
        t_min_x = fmin(t_min_x, x);
        t_min_y = fmin(t_min_y, y);
        t_max_x = fmax(t_max_x, x);
        t_max_y = fmax(t_max_y, y);
    }
    // A pixel of margin on each side, so that the mask holds all Cairo could
    // touch.
    double t_left = floor(t_min_x) - 1, t_top = floor(t_min_y) - 1;
    double t_width = ceil(t_max_x) + 1 - t_left, t_height = ceil(t_max_y) + 1 - t_top;
    if (t_width * t_height > double(kPolygonMaskMaximumBytes))
        return false;
    // Whole numbers taken from values under 2^23: the differences are exact.
    for (uindex_t i = 0; i < t_path->point_count; i++)
    {
        r_key.points[2 * i] -= t_left;
        r_key.points[2 * i + 1] -= t_top;
    }
    r_key.verb_count = t_path->verb_count;
    r_key.point_count = t_path->point_count;
    r_key.antialias = p_shape.antialias;
    r_key.rule = p_shape.rule;
    r_key.width = int32_t(t_width);
    r_key.height = int32_t(t_height);
    r_left = int32_t(t_left);
    r_top = int32_t(t_top);
    // Cairo cuts an outline at the clip's edges, and where it does, the
    // coverage of the pixels beside the cut moves: the mask is rendered
    // under the same cuts, the clip's sides that reach the mask (the margin
    // keeps the others clear of the outline).
    r_key.clip_left = int32_t(std::clamp<int64_t>(int64_t(p_clip.left) - r_left, 0, r_key.width));
    r_key.clip_top = int32_t(std::clamp<int64_t>(int64_t(p_clip.top) - r_top, 0, r_key.height));
    r_key.clip_right = int32_t(std::clamp<int64_t>(int64_t(p_clip.right) - r_left, r_key.clip_left, r_key.width));
    r_key.clip_bottom = int32_t(std::clamp<int64_t>(int64_t(p_clip.bottom) - r_top, r_key.clip_top, r_key.height));
    return true;
}

// Cairo's coverage of [p_key]'s outline, in a new array of key.width ×
// key.height bytes followed by each row's covered columns ([r_spans]);
// false when memory runs out or Cairo fails.
bool PolygonCoverageRender(const PolygonKey &p_key, uint8_t *&r_coverage, uint16_t *&r_spans)
{
    size_t t_stride = 0, t_size = 0;
    if (!TsGBitmapComputeSize(uint32_t(p_key.width), uint32_t(p_key.height), 1, t_stride, t_size))
        return false;
    TsGBitmap t_mask;
    if (!TsGBitmapAllocate(kTsGBitmapKindAlpha, uint32_t(p_key.width), uint32_t(p_key.height), true, t_mask))
        return false;
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_mask);
    bool t_success = t_surface != nullptr;
    if (t_success)
    {
        cairo_t *t_cairo = TsGCairo().cairo_create(t_surface);
        TsGCairo().cairo_set_antialias(t_cairo, p_key.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        TsGCairo().cairo_set_fill_rule(t_cairo, p_key.rule);
        TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 1);
        if (p_key.clip_left != 0 || p_key.clip_top != 0 || p_key.clip_right != p_key.width || p_key.clip_bottom != p_key.height)
        {
            TsGCairo().cairo_rectangle(t_cairo, p_key.clip_left, p_key.clip_top, p_key.clip_right - p_key.clip_left,
                                       p_key.clip_bottom - p_key.clip_top);
            TsGCairo().cairo_clip(t_cairo);
            TsGCairo().cairo_new_path(t_cairo);
        }
        const double *t_point = p_key.points;
        for (uindex_t i = 0; i < p_key.verb_count; i++)
        {
            switch (p_key.verbs[i])
            {
            case kTsGPathVerbMove:
                TsGCairo().cairo_move_to(t_cairo, t_point[0], t_point[1]);
                t_point += 2;
                break;
            case kTsGPathVerbLine:
                TsGCairo().cairo_line_to(t_cairo, t_point[0], t_point[1]);
                t_point += 2;
                break;
            default:
                TsGCairo().cairo_close_path(t_cairo);
                break;
            }
        }
        TsGCairo().cairo_fill(t_cairo);
        t_success = TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
        TsGCairo().cairo_destroy(t_cairo);
        TsGCairo().cairo_surface_flush(t_surface);
        TsGCairo().cairo_surface_finish(t_surface);
        TsGCairo().cairo_surface_destroy(t_surface);
    }
    // The coverage, then (at an even offset) two columns a row.
    size_t t_spans_offset = (size_t(p_key.width) * p_key.height + 1) & ~size_t(1);
    uint8_t *t_coverage = nullptr;
    if (t_success)
        t_success = TsMemoryNewArray(uindex_t(t_spans_offset + 4 * size_t(p_key.height)), t_coverage);
    if (t_success)
    {
        uint16_t *t_spans = reinterpret_cast<uint16_t *>(t_coverage + t_spans_offset);
        for (int32_t y = 0; y < p_key.height; y++)
        {
            uint8_t *t_row = t_coverage + size_t(y) * p_key.width;
            memcpy(t_row, static_cast<uint8_t *>(t_mask.pixels) + size_t(y) * t_mask.stride, size_t(p_key.width));
            int32_t t_first = 0, t_end = p_key.width;
            while (t_first < t_end && t_row[t_first] == 0)
                t_first++;
            while (t_end > t_first && t_row[t_end - 1] == 0)
                t_end--;
            t_spans[2 * y] = uint16_t(t_first);
            t_spans[2 * y + 1] = uint16_t(t_end);
        }
        r_spans = t_spans;
    }
    TsGBitmapFinalize(t_mask);
    if (t_success)
        r_coverage = t_coverage;
    return t_success;
}

// The kept mask of [p_key], rendered and kept when missing; null when it
// cannot be made. The caller holds the cache's lock while it uses the mask.
PolygonMask *PolygonMaskFind(const PolygonKey &p_key)
{
    if (s_polygon_masks == nullptr)
    {
        if (!TsMemoryNewArray(kPolygonSlots, s_polygon_masks))
            return nullptr;
    }
    uint32_t t_hash = PolygonKeyHash(p_key);
    PolygonMask *t_set = s_polygon_masks + (t_hash % (kPolygonSlots / kPolygonWays)) * kPolygonWays;
    PolygonMask *t_victim = &t_set[0];
    for (uint32_t i = 0; i < kPolygonWays; i++)
    {
        if (t_set[i].used != 0 && t_set[i].hash == t_hash && PolygonKeyEquals(t_set[i].key, p_key))
        {
            t_set[i].used = ++s_polygon_uses;
            return &t_set[i];
        }
        if (t_set[i].used < t_victim->used)
            t_victim = &t_set[i];
    }
    uint8_t *t_coverage = nullptr;
    uint16_t *t_spans = nullptr;
    if (!PolygonCoverageRender(p_key, t_coverage, t_spans))
        return nullptr;
    PolygonMaskClear(*t_victim);
    t_victim->used = ++s_polygon_uses;
    t_victim->hash = t_hash;
    t_victim->key = p_key;
    t_victim->coverage = t_coverage;
    t_victim->spans = t_spans;
    return t_victim;
}

// [SECTION] Drawing

// The device rectangle the canvas's clip lets through, when it is a whole-
// pixel rectangle within the bitmap; false for any other clip.
bool ClipBox(const TsGCanvas *p_canvas, TsGIRectangle &r_box)
{
    TsGIRectangle t_all{0, 0, int32_t(p_canvas->bitmap.width), int32_t(p_canvas->bitmap.height)};
    if (p_canvas->clip == nullptr)
    {
        r_box = t_all;
        return true;
    }
    if (!p_canvas->clip->pixel_box)
        return false;
    r_box = TsGIRectangleIntersect(p_canvas->clip->bounds, t_all);
    return true;
}

// True when [p_path] mapped by [p_transform] is one axis-aligned rectangle
// whose edges all lie on whole pixels; [r_area] is then its device pixels.
bool PathIsPixelRectangle(TsGPathRef p_path, const TsGAffineTransform &p_transform, TsGIRectangle &r_area)
{
    if (p_path->verb_count != 5 || p_path->point_count != 4 || p_path->verbs[0] != kTsGPathVerbMove ||
        p_path->verbs[1] != kTsGPathVerbLine || p_path->verbs[2] != kTsGPathVerbLine || p_path->verbs[3] != kTsGPathVerbLine ||
        p_path->verbs[4] != kTsGPathVerbClose)
        return false;
    TsGPoint p[4];
    for (int i = 0; i < 4; i++)
    {
        p[i] = TsGPointApplyAffineTransform(p_path->points[i], p_transform);
        if (!(fabsf(p[i].x) < float(kPolygonMaximumCoordinate) && fabsf(p[i].y) < float(kPolygonMaximumCoordinate)) ||
            p[i].x != floorf(p[i].x) || p[i].y != floorf(p[i].y))
            return false;
    }
    bool t_horizontal_first = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool t_vertical_first = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!t_horizontal_first && !t_vertical_first)
        return false;
    r_area = TsGIRectangle{int32_t(fminf(p[0].x, p[2].x)), int32_t(fminf(p[0].y, p[2].y)), int32_t(fmaxf(p[0].x, p[2].x)),
                           int32_t(fmaxf(p[0].y, p[2].y))};
    return true;
}

// Brackets a write into the canvas's pixels behind Cairo's back.
void PixelsWillChange(TsGCanvas *p_canvas)
{
    TsGCairo().cairo_surface_flush(p_canvas->surface);
}

void PixelsChanged(TsGCanvas *p_canvas, const TsGIRectangle &p_area)
{
    TsGCairo().cairo_surface_mark_dirty_rectangle(p_canvas->surface, p_area.left, p_area.top, p_area.right - p_area.left,
                                                  p_area.bottom - p_area.top);
}
} // namespace

bool TsGCanvasDrawDirect(TsGCanvas *p_canvas, const TsGSource &p_source, const TsGShape &p_shape)
{
    if (p_canvas->vector || p_source.pattern != nullptr || p_source.alpha < 1 || (p_source.colour >> 24) != 0xFF ||
        p_canvas->bitmap.pixels == nullptr || p_canvas->bitmap.kind == kTsGBitmapKindAlpha || p_canvas->surface == nullptr)
        return false;
    TsGIRectangle t_clip;
    if (!ClipBox(p_canvas, t_clip))
        return false;
    const uint32_t t_pixel = p_source.colour | 0xFF000000u;
    const TsGBitmap &t_bitmap = p_canvas->bitmap;

    switch (p_shape.kind)
    {
    case kTsGShapeKindFill:
    {
        if (p_shape.path == nullptr)
            return false;
        TsGIRectangle t_area;
        if (PathIsPixelRectangle(p_shape.path, p_shape.transform, t_area))
        {
            t_area = TsGIRectangleIntersect(t_area, t_clip);
            if (TsGIRectangleIsEmpty(t_area))
                return true;
            PixelsWillChange(p_canvas);
            FillArea(t_bitmap, t_area, t_pixel);
            PixelsChanged(p_canvas, t_area);
            return true;
        }
        PolygonKey t_key;
        int32_t t_left, t_top;
        if (!PolygonKeyMake(p_shape, t_clip, t_key, t_left, t_top))
            return false;
        // The pixels the outline's bounds reach (the mask less its margin)
        // that the clip lets through.
        t_area = TsGIRectangleIntersect(TsGIRectangle{t_left + 1, t_top + 1, t_left + t_key.width - 1, t_top + t_key.height - 1}, t_clip);
        if (TsGIRectangleIsEmpty(t_area))
            return true;
        std::lock_guard<std::mutex> t_lock(s_polygon_mutex);
        PolygonMask *t_mask = PolygonMaskFind(t_key);
        if (t_mask == nullptr)
            return false;
        PixelsWillChange(p_canvas);
        CompositeCoverage<kHalfSpans>(t_bitmap, t_area, t_pixel, t_mask->coverage, size_t(t_key.width), t_left, t_top, t_mask->spans);
        PixelsChanged(p_canvas, t_area);
        return true;
    }
    case kTsGShapeKindMask:
    {
        if (p_shape.mask == nullptr || p_shape.mask_matrix != nullptr || p_shape.mask_filter != CAIRO_FILTER_NEAREST ||
            TsGCairo().cairo_image_surface_get_format(p_shape.mask) != CAIRO_FORMAT_A8)
            return false;
        const uint8_t *t_coverage = TsGCairo().cairo_image_surface_get_data(p_shape.mask);
        if (t_coverage == nullptr)
            return false;
        int32_t t_width = TsGCairo().cairo_image_surface_get_width(p_shape.mask),
                t_height = TsGCairo().cairo_image_surface_get_height(p_shape.mask);
        TsGIRectangle t_mask_area{p_shape.mask_x, p_shape.mask_y, int32_t(int64_t(p_shape.mask_x) + t_width),
                                  int32_t(int64_t(p_shape.mask_y) + t_height)};
        TsGIRectangle t_area = TsGIRectangleIntersect(t_mask_area, t_clip);
        if (TsGIRectangleIsEmpty(t_area))
            return true;
        PixelsWillChange(p_canvas);
        CompositeCoverage<kHalfMasks>(t_bitmap, t_area, t_pixel, t_coverage, size_t(TsGCairo().cairo_image_surface_get_stride(p_shape.mask)),
                          p_shape.mask_x, p_shape.mask_y, nullptr);
        PixelsChanged(p_canvas, t_area);
        return true;
    }
    default:
        return false;
    }
}

void TsGPolygonMasksCompact()
{
    std::lock_guard<std::mutex> t_lock(s_polygon_mutex);
    for (uint32_t i = 0; s_polygon_masks != nullptr && i < kPolygonSlots; i++)
        PolygonMaskClear(s_polygon_masks[i]);
}

void TsGPolygonMasksFinalize()
{
    std::lock_guard<std::mutex> t_lock(s_polygon_mutex);
    if (s_polygon_masks == nullptr)
        return;
    for (uint32_t i = 0; i < kPolygonSlots; i++)
        PolygonMaskClear(s_polygon_masks[i]);
    TsMemoryDeleteArray(s_polygon_masks);
    s_polygon_masks = nullptr;
}
