// Spreading and blurring of 8-bit coverage masks for shadows and glows: an
// elliptical dilation that widens the shape with hard edges, then three box
// passes per axis that approximate a Gaussian in time linear in the pixels.
#include "graphics-pixels.h"

#include "foundation/foundation.h"

#include <cmath>
#include <cstring>

namespace
{

// A blurred mask larger than this many bytes is refused rather than made.
constexpr uint64_t kMaxBlurBytes = uint64_t(1) << 30;

// Spread radii fit a byte so row distances do and the squared tables have
// 256 entries.
constexpr uint32_t kMaxSpread = 254;

// A size as a whole non-negative number of pixels; NaN counts as 0.
float clean_size(float p_size)
{
    if (!(p_size == p_size))
        return 0.0f;
    return std::fabs(p_size);
}

float clean_spread(float p_spread)
{
    if (!(p_spread > 0.0f))
        return 0.0f;
    return p_spread > 1.0f ? 1.0f : p_spread;
}

} // namespace

uint32_t boxBlur(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_left, uint32_t p_right, uint32_t p_width, uint32_t p_height, bool p_transpose)
{
    uint32_t t_kernel = p_left + p_right + 1;
    uint64_t t_scale = (uint64_t(1) << 24) / t_kernel;
    uint32_t t_max = p_left > p_right ? p_left : p_right;
    uint32_t t_new_width = p_width + 2 * t_max;
    uint32_t t_lead = p_right > p_left ? p_right - p_left : 0;
    // Every window that touches the row yields one output.
    uint32_t t_outputs = p_width + t_kernel - 1;

    for (uint32_t y = 0; y < p_height; y++)
    {
        const uint8_t *t_row = p_src + (size_t)y * p_src_stride;
        auto put = [&](uint32_t x, uint8_t v) {
            if (p_transpose)
                p_dst[(size_t)x * p_height + y] = v;
            else
                p_dst[(size_t)y * t_new_width + x] = v;
        };
        uint32_t x = 0;
        for (; x < t_lead; x++)
            put(x, 0);
        // Output i covers source positions i - k + 1 to i.
        uint64_t t_sum = 0;
        for (uint32_t i = 0; i < t_outputs; i++)
        {
            if (i < p_width)
                t_sum += t_row[i];
            if (i >= t_kernel && i - t_kernel < p_width)
                t_sum -= t_row[i - t_kernel];
            put(x++, (uint8_t)((t_sum * t_scale) >> 24));
        }
        for (; x < t_new_width; x++)
            put(x, 0);
    }
    return t_new_width;
}

uint32_t boxBlurInterp(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_radius, uint32_t p_width, uint32_t p_height, bool p_transpose, uint32_t p_outer_weight)
{
    if (p_outer_weight > 254)
        p_outer_weight = 254;
    // Without an inner window there is nothing to blend with.
    if (p_radius == 0)
        return boxBlur(p_src, p_src_stride, p_dst, 0, 0, p_width, p_height, p_transpose);
    uint32_t wo = p_outer_weight + (p_outer_weight >> 7), wi = (255 - p_outer_weight) + ((255 - p_outer_weight) >> 7);
    uint64_t t_outer_scale = ((uint64_t)wo << 16) / (2 * p_radius + 1), t_inner_scale = ((uint64_t)wi << 16) / (2 * p_radius - 1);
    uint32_t t_kernel = 2 * p_radius + 1, t_new_width = p_width + 2 * p_radius;
    for (uint32_t y = 0; y < p_height; y++)
    {
        const uint8_t *t_row = p_src + (size_t)y * p_src_stride;
        auto at = [&](int64_t i) -> uint32_t { return i >= 0 && i < (int64_t)p_width ? t_row[i] : 0; };
        uint64_t t_outer = 0, t_inner = 0;
        for (uint32_t x = 0; x < t_new_width; x++)
        {
            // The outer window is x - 2r to x, the inner one x - 2r + 1 to x - 1.
            t_outer += at(x);
            if (x >= t_kernel)
                t_outer -= at((int64_t)x - t_kernel);
            t_inner += at((int64_t)x - 1);
            if (x >= t_kernel - 1)
                t_inner -= at((int64_t)x - t_kernel + 1);
            uint8_t v = (uint8_t)((t_outer * t_outer_scale + t_inner * t_inner_scale) >> 24);
            if (p_transpose)
                p_dst[(size_t)x * p_height + y] = v;
            else
                p_dst[(size_t)y * t_new_width + x] = v;
        }
    }
    return t_new_width;
}

bool dilateDistanceXY(const uint8_t *p_src, uint32_t p_src_stride, uint8_t *p_dst, uint32_t p_rx, uint32_t p_ry, uint32_t p_w, uint32_t p_h, uint32_t &r_width, uint32_t &r_height)
{
    if (p_rx > kMaxSpread)
        p_rx = kMaxSpread;
    if (p_ry > kMaxSpread)
        p_ry = kMaxSpread;
    uint32_t W = p_w + 2 * p_rx, H = p_h + 2 * p_ry;
    r_width = W;
    r_height = H;
    memset(p_dst, 0, (size_t)W * H);

    uint8_t *t_distance;
    if (!TsMemoryAllocate((size_t)W * H, reinterpret_cast<void *&>(t_distance)))
        return false;
    memset(t_distance, 255, (size_t)W * H);

    // Horizontal distance to the nearest covered pixel of the same row, by a
    // pass each way.
    for (uint32_t y = 0; y < p_h; y++)
    {
        const uint8_t *t_row = p_src + (size_t)y * p_src_stride;
        uint8_t *t_out = t_distance + (size_t)(y + p_ry) * W;
        uint32_t t_run = 255;
        for (uint32_t x = 0; x < W; x++)
        {
            bool t_covered = x >= p_rx && x - p_rx < p_w && t_row[x - p_rx] != 0;
            t_run = t_covered ? 0 : (t_run < 255 ? t_run + 1 : 255);
            t_out[x] = (uint8_t)t_run;
        }
        t_run = 255;
        for (uint32_t x = W; x-- > 0;)
        {
            t_run = t_out[x] == 0 ? 0 : (t_run < 255 ? t_run + 1 : 255);
            if (t_run < t_out[x])
                t_out[x] = (uint8_t)t_run;
        }
    }

    uint64_t t_vertical[256], t_horizontal[256];
    for (uint32_t n = 0; n < 256; n++)
    {
        t_vertical[n] = (uint64_t)p_rx * p_rx * n * n;
        t_horizontal[n] = (uint64_t)p_ry * p_ry * n * n;
    }
    uint64_t t_limit = (uint64_t)p_rx * p_rx * p_ry * p_ry;

    // Output pixel on when inside the open ellipse around a covered pixel.
    // With one radius 0 the ellipse degenerates to an open segment along the
    // other axis, so the shape spreads that way only.
    int32_t t_reach = p_ry > 0 ? (int32_t)p_ry - 1 : 0;
    for (uint32_t y = 0; y < H; y++)
        for (uint32_t x = 0; x < W; x++)
        {
            bool t_on = false;
            for (int32_t d = -t_reach; d <= t_reach && !t_on; d++)
            {
                int64_t yy = (int64_t)y + d;
                if (yy < 0 || yy >= H)
                    continue;
                uint32_t h = t_distance[(size_t)yy * W + x];
                if (h == 255)
                    continue;
                uint32_t ad = (uint32_t)(d < 0 ? -d : d);
                if (p_rx == 0)
                    t_on = h == 0;
                else if (p_ry == 0)
                    t_on = h < p_rx;
                else
                    t_on = t_vertical[ad] + t_horizontal[h] < t_limit;
            }
            if (t_on)
                p_dst[(size_t)y * W + x] = 255;
        }
    TsMemoryDeallocate(t_distance);
    return true;
}

bool TsGBlurBox(const TsGBlurMask &p_src, float p_x_size, float p_y_size, float p_x_spread, float p_y_spread, TsGBlurMask &r_out)
{
    r_out.image = nullptr;
    float t_x_size = clean_size(p_x_size), t_y_size = clean_size(p_y_size);
    float t_x_spread = clean_spread(p_x_spread), t_y_spread = clean_spread(p_y_spread);

    // Single precision, as the sizes are given: a product that rounds to a
    // whole number spreads by that number.
    float t_sx_f = std::floor(t_x_spread * t_x_size), t_sy_f = std::floor(t_y_spread * t_y_size);
    // An infinite size times a zero spread gives NaN: no spread.
    uint32_t sx = !(t_sx_f >= 0.0f) ? 0 : t_sx_f > kMaxSpread ? kMaxSpread : (uint32_t)t_sx_f;
    uint32_t sy = !(t_sy_f >= 0.0f) ? 0 : t_sy_f > kMaxSpread ? kMaxSpread : (uint32_t)t_sy_f;
    float t_rx_f = std::ceil(t_x_size - (float)sx), t_ry_f = std::ceil(t_y_size - (float)sy);
    if (t_rx_f < 0)
        t_rx_f = 0;
    if (t_ry_f < 0)
        t_ry_f = 0;
    // Radii beyond the largest mask we make could only describe a refused one.
    if (t_rx_f > (float)kMaxBlurBytes || t_ry_f > (float)kMaxBlurBytes)
        return false;
    uint32_t rx = (uint32_t)t_rx_f, ry = (uint32_t)t_ry_f;

    int64_t t_grow_x = (int64_t)sx + rx, t_grow_y = (int64_t)sy + ry;
    int64_t t_left = (int64_t)p_src.left - t_grow_x, t_right = (int64_t)p_src.right + t_grow_x;
    int64_t t_top = (int64_t)p_src.top - t_grow_y, t_bottom = (int64_t)p_src.bottom + t_grow_y;
    if (t_left < INT32_MIN || t_top < INT32_MIN || t_right > INT32_MAX || t_bottom > INT32_MAX)
        return false;
    int64_t t_width = t_right - t_left, t_height = t_bottom - t_top;
    if (p_src.right < p_src.left || p_src.bottom < p_src.top)
        return false;
    if ((uint64_t)t_width * (uint64_t)t_height > kMaxBlurBytes)
        return false;

    r_out.left = (int32_t)t_left;
    r_out.top = (int32_t)t_top;
    r_out.right = (int32_t)t_right;
    r_out.bottom = (int32_t)t_bottom;
    r_out.row_bytes = (uint32_t)t_width;
    if (p_src.image == nullptr)
        return true;

    size_t t_size = (size_t)t_width * (size_t)t_height;
    if (t_size == 0)
        return false;
    uint8_t *t_buffers[2];
    if (!TsMemoryAllocate(t_size, reinterpret_cast<void *&>(t_buffers[0])))
        return false;
    if (!TsMemoryAllocate(t_size, reinterpret_cast<void *&>(t_buffers[1])))
    {
        TsMemoryDeallocate(t_buffers[0]);
        return false;
    }

    uint32_t w = (uint32_t)(p_src.right - p_src.left), h = (uint32_t)(p_src.bottom - p_src.top);
    const uint8_t *t_from = p_src.image;
    uint32_t t_from_stride = p_src.row_bytes;
    int t_next = 0;
    if (sx != 0 || sy != 0)
    {
        if (!dilateDistanceXY(p_src.image, p_src.row_bytes, t_buffers[0], sx, sy, w, h, w, h))
        {
            TsMemoryDeallocate(t_buffers[0]);
            TsMemoryDeallocate(t_buffers[1]);
            return false;
        }
        t_from = t_buffers[0];
        t_from_stride = w;
        t_next = 1;
    }

    // Three passes along x, the last written transposed, then three along
    // what were columns, the last transposing back.
    uint32_t t_radii[2] = {rx, ry};
    for (int t_axis = 0; t_axis < 2; t_axis++)
    {
        uint32_t r = t_radii[t_axis];
        uint32_t r1 = (r + 2) / 3;
        uint32_t r2 = (r - r1 + 1) / 2;
        uint32_t r3 = r - r1 - r2;
        uint32_t t_pass_radii[3] = {r1, r2, r3};
        for (int t_pass = 0; t_pass < 3; t_pass++)
        {
            bool t_transpose = t_pass == 2;
            uint8_t *t_to = t_buffers[t_next];
            uint32_t t_new_width = boxBlur(t_from, t_from_stride, t_to, t_pass_radii[t_pass], t_pass_radii[t_pass], w, h, t_transpose);
            if (t_transpose)
            {
                w = h;
                h = t_new_width;
            }
            else
                w = t_new_width;
            t_from = t_to;
            t_from_stride = w;
            t_next ^= 1;
        }
    }

    // The last pass wrote into the buffer before t_next.
    r_out.image = t_buffers[t_next ^ 1];
    TsMemoryDeallocate(t_buffers[t_next]);
    return true;
}
