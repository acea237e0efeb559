// The named transitions and how each frame of them is drawn. Coverage is
// decided per pixel centre and laid down in whole-pixel spans, so a frame
// has no anti-aliased edge and depends on nothing but the time and the
// parameters. Geometry is in the area's own pixels, y downwards; angles are
// degrees anticlockwise from the right.

#include "rendering/transitions.h"

#include <cmath>
#include <cstring>

namespace
{
const TsTransitionParameterInfo kColorParameters[] = {{"color", kTsTransitionParameterTypeColor}};
const TsTransitionParameterInfo kAngleParameters[] = {{"angle", kTsTransitionParameterTypeNumber}};
const TsTransitionParameterInfo kCenterParameters[] = {{"center", kTsTransitionParameterTypeVector}};
const TsTransitionParameterInfo kWidthParameters[] = {{"width", kTsTransitionParameterTypeNumber}};
const TsTransitionParameterInfo kMaskParameters[] = {{"maskImage", kTsTransitionParameterTypeImage}};
const TsTransitionParameterInfo kBarnDoorParameters[] = {{"angle", kTsTransitionParameterTypeNumber},
                                                         {"center", kTsTransitionParameterTypeVector}};

enum TransitionKind
{
    kTransitionDissolve,
    kTransitionColorFade,
    kTransitionPush,
    kTransitionReveal,
    kTransitionWipe,
    kTransitionIris,
    kTransitionZoom,
    kTransitionBlinds,
    kTransitionMask,
    kTransitionBarnDoor,
    kTransitionCheckerboard,
};

// In TransitionKind order.
const TsTransitionInfo kTransitions[] = {
    {"DissolveTransition", nullptr, 0},
    {"ColorFadeTransition", kColorParameters, 1},
    {"PushTransition", kAngleParameters, 1},
    {"RevealTransition", kAngleParameters, 1},
    {"WipeTransition", kAngleParameters, 1},
    {"IrisTransition", kCenterParameters, 1},
    {"ZoomTransition", kCenterParameters, 1},
    {"BlindsTransition", kWidthParameters, 1},
    {"MaskTransition", kMaskParameters, 1},
    {"BarnDoorTransition", kBarnDoorParameters, 2},
    {"CheckerboardTransition", kWidthParameters, 1},
};
constexpr uint32_t kTransitionCount = sizeof(kTransitions) / sizeof(kTransitions[0]);

// Where a frame is drawn and from what.
struct Frame
{
    TsGContextRef surface;
    TsGImageRef from, to;
    int32_t x, y;       // the area's origin on the surface
    uint32_t w, h;      // the area's size
    double p;           // the time, 0 to 1
};

const TsTransitionValue *FindValue(const TsTransitionParameter *p_parameters, uint32_t p_count, const char *p_name,
                                   TsTransitionParameterType p_type)
{
    for (uint32_t i = 0; i < p_count; i++)
        if (strcmp(p_parameters[i].name, p_name) == 0 && p_parameters[i].value.type == p_type)
            return &p_parameters[i].value;
    return nullptr;
}

double NumberOr(const TsTransitionParameter *p_parameters, uint32_t p_count, const char *p_name, double p_default)
{
    const TsTransitionValue *t_value = FindValue(p_parameters, p_count, p_name, kTsTransitionParameterTypeNumber);
    return t_value != nullptr && std::isfinite(t_value->number) ? t_value->number : p_default;
}

// A centre given as a vector of two components; the area's centre otherwise.
void CenterOr(const TsTransitionParameter *p_parameters, uint32_t p_count, const Frame &f, double &r_x, double &r_y)
{
    const TsTransitionValue *t_value = FindValue(p_parameters, p_count, "center", kTsTransitionParameterTypeVector);
    r_x = f.w / 2.0;
    r_y = f.h / 2.0;
    if (t_value != nullptr && t_value->vector_count >= 2 && std::isfinite(t_value->vector[0]) && std::isfinite(t_value->vector[1]))
    {
        r_x = t_value->vector[0];
        r_y = t_value->vector[1];
    }
}

// Lays [p_source] of [p_image] (area pixels) over [p_destination] (area
// pixels), replacing what is there.
void Copy(const Frame &f, TsGImageRef p_image, int64_t p_sx, int64_t p_sy, int64_t p_width, int64_t p_height, int64_t p_dx,
          int64_t p_dy)
{
    if (p_width <= 0 || p_height <= 0)
        return;
    TsGRectangle t_source{float(p_sx), float(p_sy), float(p_width), float(p_height)};
    TsGRectangle t_destination{float(f.x + p_dx), float(f.y + p_dy), float(p_width), float(p_height)};
    TsGContextSave(f.surface);
    TsGContextClipToRect(f.surface, t_destination);
    TsGContextSetBlendMode(f.surface, kTsGBlendModeCopy);
    TsGContextDrawRectOfImage(f.surface, p_image, t_source, t_destination, kTsGImageFilterNone);
    TsGContextRestore(f.surface);
}

void CopyWhole(const Frame &f, TsGImageRef p_image, int64_t p_dx, int64_t p_dy)
{
    Copy(f, p_image, 0, 0, f.w, f.h, p_dx, p_dy);
}

// The to picture over the pixels [p_left, p_right) of row [p_row].
void CopySpan(const Frame &f, int64_t p_row, int64_t p_left, int64_t p_right)
{
    if (p_left < 0)
        p_left = 0;
    if (p_right > int64_t(f.w))
        p_right = f.w;
    Copy(f, f.to, p_left, p_row, p_right - p_left, 1, p_left, p_row);
}

void FillArea(const Frame &f, const uint8_t p_color[4], float p_alpha)
{
    TsGContextSave(f.surface);
    TsGContextSetBlendMode(f.surface, kTsGBlendModeSourceOver);
    TsGContextSetFillRGBAColor(f.surface, p_color[0] / 255.0f, p_color[1] / 255.0f, p_color[2] / 255.0f,
                               p_alpha * (p_color[3] / 255.0f));
    TsGContextAddRectangle(f.surface, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)});
    TsGContextFill(f.surface);
    TsGContextRestore(f.surface);
}

void DrawDissolve(const Frame &f)
{
    CopyWhole(f, f.from, 0, 0);
    TsGContextSave(f.surface);
    TsGContextSetOpacity(f.surface, float(f.p));
    TsGContextSetBlendMode(f.surface, kTsGBlendModeSourceOver);
    TsGContextDrawImage(f.surface, f.to, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)}, kTsGImageFilterNone);
    TsGContextRestore(f.surface);
}

// The old picture fades into the colour over the first half, the colour
// into the new picture over the second.
void DrawColorFade(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    static const uint8_t kBlack[4] = {0, 0, 0, 255};
    const TsTransitionValue *t_value = FindValue(p_parameters, p_count, "color", kTsTransitionParameterTypeColor);
    const uint8_t *t_color = t_value != nullptr ? t_value->color : kBlack;
    if (f.p < 0.5)
    {
        CopyWhole(f, f.from, 0, 0);
        FillArea(f, t_color, float(f.p * 2.0));
    }
    else
    {
        CopyWhole(f, f.to, 0, 0);
        FillArea(f, t_color, float((1.0 - f.p) * 2.0));
    }
}

// The travel of a picture moving along [p_angle] far enough to leave the
// area, whole pixels: ([r_dx], [r_dy]) at [p_time].
void Travel(const Frame &f, double p_angle, double p_time, int64_t &r_dx, int64_t &r_dy)
{
    double t_radians = p_angle * M_PI / 180.0;
    double t_ux = cos(t_radians), t_uy = -sin(t_radians);
    double t_length = fabs(f.w * t_ux) + fabs(f.h * t_uy);
    r_dx = llround(p_time * t_length * t_ux);
    r_dy = llround(p_time * t_length * t_uy);
}

// Both pictures move along the angle, the new one following the old; where
// neither covers (a slanting angle's corners) the new picture shows.
void DrawPush(const Frame &f, double p_angle)
{
    int64_t t_dx, t_dy, t_end_x, t_end_y;
    Travel(f, p_angle, f.p, t_dx, t_dy);
    Travel(f, p_angle, 1.0, t_end_x, t_end_y);
    CopyWhole(f, f.to, 0, 0);
    CopyWhole(f, f.from, t_dx, t_dy);
    CopyWhole(f, f.to, t_dx - t_end_x, t_dy - t_end_y);
}

// The old picture moves away along the angle, uncovering the new one.
void DrawReveal(const Frame &f, double p_angle)
{
    int64_t t_dx, t_dy;
    Travel(f, p_angle, f.p, t_dx, t_dy);
    CopyWhole(f, f.to, 0, 0);
    CopyWhole(f, f.from, t_dx, t_dy);
}

// A straight edge sweeps across the area along the angle: the pixels whose
// centres it has passed show the new picture.
void DrawWipe(const Frame &f, double p_angle)
{
    CopyWhole(f, f.from, 0, 0);
    double t_radians = p_angle * M_PI / 180.0;
    double t_ux = cos(t_radians), t_uy = -sin(t_radians);
    // The edge's position along the angle runs from the first corner to the last.
    double t_corners[4] = {0, f.w * t_ux, f.h * t_uy, f.w * t_ux + f.h * t_uy};
    double t_min = t_corners[0], t_max = t_corners[0];
    for (double t_corner : t_corners)
    {
        t_min = fmin(t_min, t_corner);
        t_max = fmax(t_max, t_corner);
    }
    double t_limit = t_min + f.p * (t_max - t_min);
    for (int64_t j = 0; j < int64_t(f.h); j++)
    {
        auto t_covered = [&](int64_t i) { return (double(i) + 0.5) * t_ux + (double(j) + 0.5) * t_uy <= t_limit; };
        // The covered pixels of a row are one run from an edge; its end is
        // estimated, then settled by the pixel test itself.
        if (fabs(t_ux) < 1e-9)
        {
            if (t_covered(0))
                CopySpan(f, j, 0, f.w);
            continue;
        }
        double t_estimate = ((t_limit - (double(j) + 0.5) * t_uy) / t_ux) - 0.5;
        t_estimate = fmin(fmax(t_estimate, -1.0), double(f.w));
        int64_t t_edge = int64_t(floor(t_estimate));
        if (t_ux > 0)
        {
            // Covered from 0 to the last pixel that passes.
            while (t_edge + 1 < int64_t(f.w) && t_covered(t_edge + 1))
                t_edge++;
            while (t_edge >= 0 && !t_covered(t_edge))
                t_edge--;
            CopySpan(f, j, 0, t_edge + 1);
        }
        else
        {
            // Covered from the first pixel that passes to the right edge.
            while (t_edge >= 0 && t_covered(t_edge))
                t_edge--;
            while (t_edge + 1 < int64_t(f.w) && !t_covered(t_edge + 1))
                t_edge++;
            CopySpan(f, j, t_edge + 1, f.w);
        }
    }
}

// A circle about the centre grows until it holds the whole area.
void DrawIris(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    double t_cx, t_cy;
    CenterOr(p_parameters, p_count, f, t_cx, t_cy);
    double t_reach = 0;
    double t_xs[2] = {0, double(f.w)}, t_ys[2] = {0, double(f.h)};
    for (double t_x : t_xs)
        for (double t_y : t_ys)
            t_reach = fmax(t_reach, hypot(t_x - t_cx, t_y - t_cy));
    double t_radius = f.p * t_reach;
    CopyWhole(f, f.from, 0, 0);
    for (int64_t j = 0; j < int64_t(f.h); j++)
    {
        // Covered: the pixel centre lies strictly inside the circle. The
        // run is estimated, then settled by the pixel test itself.
        double t_dy = double(j) + 0.5 - t_cy;
        auto t_covered = [&](int64_t i) {
            double t_dx = double(i) + 0.5 - t_cx;
            return t_dx * t_dx + t_dy * t_dy < t_radius * t_radius;
        };
        double t_span2 = t_radius * t_radius - t_dy * t_dy;
        if (t_span2 < 0)
            continue;
        double t_half = sqrt(t_span2);
        int64_t t_left = int64_t(fmin(fmax(floor(t_cx - t_half - 0.5) + 1, 0.0), double(f.w)));
        int64_t t_right = int64_t(fmin(fmax(ceil(t_cx + t_half - 0.5), 0.0), double(f.w)));
        while (t_left > 0 && t_covered(t_left - 1))
            t_left--;
        while (t_left < t_right && !t_covered(t_left))
            t_left++;
        while (t_right < int64_t(f.w) && t_covered(t_right))
            t_right++;
        while (t_right > t_left && !t_covered(t_right - 1))
            t_right--;
        CopySpan(f, j, t_left, t_right);
    }
}

// The new picture grows from the centre point to the whole area.
void DrawZoom(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    double t_cx, t_cy;
    CenterOr(p_parameters, p_count, f, t_cx, t_cy);
    int64_t t_left = llround(t_cx * (1.0 - f.p)), t_right = llround(t_cx + f.p * (f.w - t_cx));
    int64_t t_top = llround(t_cy * (1.0 - f.p)), t_bottom = llround(t_cy + f.p * (f.h - t_cy));
    CopyWhole(f, f.from, 0, 0);
    if (t_right <= t_left || t_bottom <= t_top)
        return;
    TsGRectangle t_destination{float(f.x + t_left), float(f.y + t_top), float(t_right - t_left), float(t_bottom - t_top)};
    TsGContextSave(f.surface);
    TsGContextClipToRect(f.surface, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)});
    TsGContextClipToRect(f.surface, t_destination);
    TsGContextSetBlendMode(f.surface, kTsGBlendModeCopy);
    TsGContextDrawImage(f.surface, f.to, t_destination, kTsGImageFilterNone);
    TsGContextRestore(f.surface);
}

// Horizontal bands of the width close downwards, each from its top row.
void DrawBlinds(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    double t_width = NumberOr(p_parameters, p_count, "width", 16.0);
    int64_t t_band = t_width < 1.0 ? 1 : (t_width > 65535.0 ? 65535 : int64_t(t_width));
    int64_t t_rows = int64_t(floor(f.p * double(t_band)));
    CopyWhole(f, f.from, 0, 0);
    for (int64_t r = 0; r < int64_t(f.h); r += t_band)
        Copy(f, f.to, 0, r, f.w, t_rows < int64_t(f.h) - r ? t_rows : int64_t(f.h) - r, 0, r);
}

// Two doors open from a seam through the centre across the angle: the
// pixels whose centres lie within p of the farthest corner's distance from
// the seam show the new picture.
void DrawBarnDoor(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    double t_cx, t_cy;
    CenterOr(p_parameters, p_count, f, t_cx, t_cy);
    double t_radians = NumberOr(p_parameters, p_count, "angle", 0.0) * M_PI / 180.0;
    double t_ux = cos(t_radians), t_uy = -sin(t_radians);
    double t_reach = 0;
    double t_xs[2] = {0, double(f.w)}, t_ys[2] = {0, double(f.h)};
    for (double t_x : t_xs)
        for (double t_y : t_ys)
            t_reach = fmax(t_reach, fabs((t_x - t_cx) * t_ux + (t_y - t_cy) * t_uy));
    double t_limit = f.p * t_reach;
    CopyWhole(f, f.from, 0, 0);
    for (int64_t j = 0; j < int64_t(f.h); j++)
    {
        // Covered: |(centre − seam point) · u| < limit; one run a row.
        double t_row = (double(j) + 0.5 - t_cy) * t_uy;
        int64_t t_start = -1;
        for (int64_t i = 0; i <= int64_t(f.w); i++)
        {
            bool t_covered = i < int64_t(f.w) && fabs((double(i) + 0.5 - t_cx) * t_ux + t_row) < t_limit;
            if (t_covered && t_start < 0)
                t_start = i;
            else if (!t_covered && t_start >= 0)
            {
                CopySpan(f, j, t_start, i);
                t_start = -1;
            }
        }
    }
}

// Squares of the width in a checkerboard: the even ones fill from their
// top over the first half of the time, the odd ones over the second.
void DrawCheckerboard(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    double t_width = NumberOr(p_parameters, p_count, "width", 32.0);
    int64_t t_cell = t_width < 1.0 ? 1 : (t_width > 65535.0 ? 65535 : int64_t(t_width));
    int64_t t_even_rows = int64_t(floor(fmin(f.p * 2.0, 1.0) * double(t_cell)));
    int64_t t_odd_rows = int64_t(floor(fmax(f.p * 2.0 - 1.0, 0.0) * double(t_cell)));
    CopyWhole(f, f.from, 0, 0);
    for (int64_t r = 0, t_row = 0; r < int64_t(f.h); r += t_cell, t_row++)
        for (int64_t c = 0, t_column = 0; c < int64_t(f.w); c += t_cell, t_column++)
        {
            int64_t t_rows = (t_row + t_column) % 2 == 0 ? t_even_rows : t_odd_rows;
            int64_t t_height = t_rows < int64_t(f.h) - r ? t_rows : int64_t(f.h) - r;
            int64_t t_cells = t_cell < int64_t(f.w) - c ? t_cell : int64_t(f.w) - c;
            Copy(f, f.to, c, r, t_cells, t_height, c, r);
        }
}

// The luminance (0 to 255) of a premultiplied pixel taken as over black.
uint32_t Luminance(uint32_t p_pixel)
{
    uint32_t r = (p_pixel >> 16) & 0xFF, g = (p_pixel >> 8) & 0xFF, b = p_pixel & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// The new picture appears first where the mask image (stretched over the
// area, nearest pixel) is darkest: a pixel shows it once the time passes
// its luminance. Without a mask the transition dissolves.
bool DrawMask(const Frame &f, const TsTransitionParameter *p_parameters, uint32_t p_count)
{
    const TsTransitionValue *t_value = FindValue(p_parameters, p_count, "maskImage", kTsTransitionParameterTypeImage);
    TsGRaster t_mask, t_from, t_to;
    if (t_value == nullptr || t_value->image == nullptr || !TsGImageGetRaster(t_value->image, t_mask) ||
        t_mask.format == kTsGRasterFormatA8 || t_mask.width == 0 || t_mask.height == 0)
    {
        DrawDissolve(f);
        return true;
    }
    if (!TsGImageGetRaster(f.from, t_from) || !TsGImageGetRaster(f.to, t_to) || t_from.format == kTsGRasterFormatA8 ||
        t_to.format == kTsGRasterFormatA8 || t_from.width < f.w || t_from.height < f.h || t_to.width < f.w || t_to.height < f.h)
        return false;
    uint32_t *t_pixels;
    if (!TsMemoryNewArray(uindex_t(f.w) * f.h, t_pixels))
        return false;
    // Luminance below this shows the new picture: none at 0, all at 1.
    double t_threshold = f.p * 256.0;
    for (uint32_t j = 0; j < f.h; j++)
    {
        const uint8_t *t_mask_row = static_cast<const uint8_t *>(t_mask.pixels) + size_t(uint64_t(j) * t_mask.height / f.h) * t_mask.stride;
        const uint32_t *t_from_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_from.pixels) + size_t(j) * t_from.stride);
        const uint32_t *t_to_row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(t_to.pixels) + size_t(j) * t_to.stride);
        for (uint32_t i = 0; i < f.w; i++)
        {
            uint32_t t_mask_pixel;
            memcpy(&t_mask_pixel, t_mask_row + size_t(uint64_t(i) * t_mask.width / f.w) * 4, 4);
            bool t_new = double(Luminance(t_mask_pixel)) < t_threshold;
            uint32_t t_pixel = t_new ? t_to_row[i] : t_from_row[i];
            // Opaque pictures keep their alpha byte meaningless; make it so.
            if ((t_new ? t_to.format : t_from.format) == kTsGRasterFormatNone)
                t_pixel |= 0xFF000000u;
            t_pixels[size_t(j) * f.w + i] = t_pixel;
        }
    }
    TsGRaster t_frame{kTsGRasterFormatARGB, f.w, f.h, f.w * 4, t_pixels};
    TsGContextSave(f.surface);
    TsGContextClipToRect(f.surface, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)});
    TsGContextSetBlendMode(f.surface, kTsGBlendModeCopy);
    TsGContextDrawPixels(f.surface, t_frame, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)}, kTsGImageFilterNone);
    TsGContextRestore(f.surface);
    TsMemoryDeleteArray(t_pixels);
    return true;
}
} // namespace

uint32_t TsTransitionGetCount()
{
    return kTransitionCount;
}

const TsTransitionInfo *TsTransitionGetInfo(uint32_t p_index)
{
    return p_index < kTransitionCount ? &kTransitions[p_index] : nullptr;
}

bool TsTransitionLookup(const char *p_name, const TsTransitionInfo *&r_info)
{
    if (p_name == nullptr)
        return false;
    for (const TsTransitionInfo &t_info : kTransitions)
        if (strcmp(t_info.name, p_name) == 0)
        {
            r_info = &t_info;
            return true;
        }
    return false;
}

bool TsTransitionRender(const TsTransitionInfo *p_transition, TsGContextRef p_surface, TsGImageRef p_from, TsGImageRef p_to,
                        const TsGIntegerRectangle &p_area, const TsTransitionParameter *p_parameters, uint32_t p_count,
                        float p_time)
{
    if (p_transition == nullptr || p_from == nullptr || p_to == nullptr || p_transition < kTransitions ||
        p_transition >= kTransitions + kTransitionCount)
        return false;
    double t_time = std::isfinite(p_time) ? fmin(fmax(double(p_time), 0.0), 1.0) : 0.0;
    Frame f{p_surface, p_from, p_to, p_area.x, p_area.y, p_area.width, p_area.height, t_time};
    TsGContextSave(p_surface);
    TsGContextClipToRect(p_surface, TsGRectangle{float(f.x), float(f.y), float(f.w), float(f.h)});
    bool t_drawn = true;
    switch (TransitionKind(p_transition - kTransitions))
    {
    case kTransitionDissolve:
        DrawDissolve(f);
        break;
    case kTransitionColorFade:
        DrawColorFade(f, p_parameters, p_count);
        break;
    case kTransitionPush:
        DrawPush(f, NumberOr(p_parameters, p_count, "angle", 0.0));
        break;
    case kTransitionReveal:
        DrawReveal(f, NumberOr(p_parameters, p_count, "angle", 0.0));
        break;
    case kTransitionWipe:
        DrawWipe(f, NumberOr(p_parameters, p_count, "angle", 0.0));
        break;
    case kTransitionIris:
        DrawIris(f, p_parameters, p_count);
        break;
    case kTransitionZoom:
        DrawZoom(f, p_parameters, p_count);
        break;
    case kTransitionBlinds:
        DrawBlinds(f, p_parameters, p_count);
        break;
    case kTransitionMask:
        t_drawn = DrawMask(f, p_parameters, p_count);
        break;
    case kTransitionBarnDoor:
        DrawBarnDoor(f, p_parameters, p_count);
        break;
    case kTransitionCheckerboard:
        DrawCheckerboard(f, p_parameters, p_count);
        break;
    }
    TsGContextRestore(p_surface);
    return t_drawn && TsGContextIsValid(p_surface);
}
