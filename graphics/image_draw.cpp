// Image drawing: images, parts of images, nine-part images, rasters and
// device masks drawn into a context, with the rules that decide resampling
// and antialiasing, and the image that shares a context's pixels.

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The [p_width] by [p_height] pixels of [p_bitmap] from ([p_left], [p_top])
// in an image surface of their own: a vector page keeps its sources until
// the page is written, past the life of the caller's pixels.
static cairo_surface_t *CopyPart(cairo_surface_t *p_surface, const TsGBitmap &p_bitmap, int32_t p_left, int32_t p_top, int32_t p_width,
                          int32_t p_height)
{
    cairo_format_t t_format = TsGCairo().cairo_image_surface_get_format(p_surface);
    cairo_surface_t *t_copy = TsGCairo().cairo_image_surface_create(t_format, p_width, p_height);
    if (TsGCairo().cairo_surface_status(t_copy) != CAIRO_STATUS_SUCCESS)
        return t_copy; // the pattern over it reports the failure
    size_t t_pixel = t_format == CAIRO_FORMAT_A8 ? 1 : 4;
    TsGCairo().cairo_surface_flush(t_copy);
    uint8_t *t_rows = TsGCairo().cairo_image_surface_get_data(t_copy);
    int t_stride = TsGCairo().cairo_image_surface_get_stride(t_copy);
    for (int32_t y = 0; y < p_height; y++)
        memcpy(t_rows + size_t(y) * t_stride,
               static_cast<const uint8_t *>(p_bitmap.pixels) + size_t(p_top + y) * p_bitmap.stride + size_t(p_left) * t_pixel,
               size_t(p_width) * t_pixel);
    TsGCairo().cairo_surface_mark_dirty(t_copy);
    return t_copy;
}

// The pixel size a JPEG stream gives in its frame header; false when the
// bytes hold no frame header before the image data.
static bool JpegFrameSize(const uint8_t *p_data, uint32_t p_size, uint32_t &r_width, uint32_t &r_height)
{
    if (p_size < 4 || p_data[0] != 0xFF || p_data[1] != 0xD8)
        return false;
    uint32_t t_at = 2;
    while (t_at + 4 <= p_size)
    {
        if (p_data[t_at] != 0xFF)
            return false;
        uint8_t t_marker = p_data[t_at + 1];
        if (t_marker == 0xFF)
        {
            t_at += 1; // fill byte
            continue;
        }
        if (t_marker == 0x01 || (t_marker >= 0xD0 && t_marker <= 0xD7))
        {
            t_at += 2; // no length follows these
            continue;
        }
        if (t_marker == 0xD9 || t_marker == 0xDA)
            return false; // the image ends or its data starts without a frame header
        uint32_t t_length = uint32_t(p_data[t_at + 2]) << 8 | p_data[t_at + 3];
        if (t_length < 2 || t_at + 2 + t_length > p_size)
            return false;
        bool t_frame = t_marker >= 0xC0 && t_marker <= 0xCF && t_marker != 0xC4 && t_marker != 0xC8 && t_marker != 0xCC;
        if (t_frame)
        {
            if (t_length < 8)
                return false;
            r_height = uint32_t(p_data[t_at + 5]) << 8 | p_data[t_at + 6];
            r_width = uint32_t(p_data[t_at + 7]) << 8 | p_data[t_at + 8];
            return true;
        }
        t_at += 2 + t_length;
    }
    return false;
}

namespace
{
// Encoded bytes that may stand for a bitmap's pixels on a vector page.
struct EncodedSource
{
    TsGImageEncoding encoding;
    const void *data;
    uint32_t size;
};

// Whether [p_encoded] can be written for the whole of [p_bitmap]: a PDF page
// embeds JPEG streams as they are; it has no such form for other encodings.
bool CanPassThrough(const EncodedSource *p_encoded, const TsGBitmap &p_bitmap)
{
    if (p_encoded == nullptr || p_encoded->encoding != kTsGImageEncodingJPEG || p_encoded->data == nullptr ||
        p_bitmap.kind == kTsGBitmapKindAlpha)
        return false;
    uint32_t t_width = 0, t_height = 0;
    return JpegFrameSize(static_cast<const uint8_t *>(p_encoded->data), p_encoded->size, t_width, t_height) &&
           t_width == p_bitmap.width && t_height == p_bitmap.height;
}

// Draws [p_source] (bitmap pixels) of [p_surface] into [p_destination]: the
// source rectangle as given is mapped onto the destination, and only the part
// of it that lies within the bitmap is drawn, where that part lands.
bool DrawPart(TsGContextRef p_context, const TsGBitmap &p_bitmap, cairo_surface_t *p_surface, const TsGRectangle &p_source,
              const TsGRectangle &p_destination, TsGImageFilter p_filter, const EncodedSource *p_encoded = nullptr)
{
    if (!(p_source.width > 0 && p_source.height > 0) || p_destination.width == 0 || p_destination.height == 0)
        return true;
    __TsGContextState *t_state = p_context->state;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    bool t_alpha_only = p_bitmap.kind == kTsGBitmapKindAlpha;

    // M maps source pixels to device pixels.
    TsGAffineTransform t_to_destination = TsGAffineTransformFromRectangles(p_source, p_destination);
    TsGAffineTransform t_matrix = TsGAffineTransformConcat(t_canvas->transform, t_to_destination);
    if (!TsGAffineTransformIsInvertible(t_matrix))
        return true;

    // The part of the source within the bitmap, and where it lands.
    TsGRectangle t_visible = TsGRectangleIntersection(p_source, TsGRectangle{0, 0, float(p_bitmap.width), float(p_bitmap.height)});
    if (!(t_visible.width > 0 && t_visible.height > 0))
        return true;
    TsGRectangle t_landing = TsGRectangleApplyAffineTransform(t_visible, t_to_destination);
    // The whole pixels the visible part touches; sampling never leaves them.
    int32_t t_left = TsGFloatToInt32(floor(double(t_visible.x))), t_top = TsGFloatToInt32(floor(double(t_visible.y)));
    int32_t t_right = TsGFloatToInt32(ceil(double(t_visible.x) + t_visible.width));
    int32_t t_bottom = TsGFloatToInt32(ceil(double(t_visible.y) + t_visible.height));
    t_right = t_right > int32_t(p_bitmap.width) ? int32_t(p_bitmap.width) : t_right;
    t_bottom = t_bottom > int32_t(p_bitmap.height) ? int32_t(p_bitmap.height) : t_bottom;
    if (t_right <= t_left || t_bottom <= t_top)
        return true;
    bool t_whole_pixels = float(t_left) == t_visible.x && float(t_top) == t_visible.y && float(t_right) == t_visible.x + t_visible.width &&
                          float(t_bottom) == t_visible.y + t_visible.height;

    cairo_filter_t t_filter = CAIRO_FILTER_NEAREST;
    bool t_antialias = false;
    bool t_translation = t_matrix.a == 1 && t_matrix.b == 0 && t_matrix.c == 0 && t_matrix.d == 1;
    bool t_aligned = false;
    if (!t_translation && t_matrix.b == 0 && t_matrix.c == 0)
    {
        // A scale that maps the source exactly onto whole device pixels of
        // the same count is drawn as it is.
        TsGPoint t_from = TsGPointApplyAffineTransform(TsGPoint{p_source.x, p_source.y}, t_to_destination);
        TsGPoint t_to = TsGPointApplyAffineTransform(TsGPoint{p_source.x + p_source.width, p_source.y + p_source.height}, t_to_destination);
        t_from = TsGPointApplyAffineTransform(t_from, t_canvas->transform);
        t_to = TsGPointApplyAffineTransform(t_to, t_canvas->transform);
        int64_t t_width = int64_t(TsGFloatToInt32(floor(double(t_to.x) + 0.5))) - TsGFloatToInt32(floor(double(t_from.x) + 0.5));
        int64_t t_height = int64_t(TsGFloatToInt32(floor(double(t_to.y) + 0.5))) - TsGFloatToInt32(floor(double(t_from.y) + 0.5));
        t_aligned = double(t_width) == double(p_source.width) && double(t_height) == double(p_source.height);
    }
    if (!t_translation && !t_aligned)
        switch (p_filter)
        {
        case kTsGImageFilterNone:
            break;
        case kTsGImageFilterLow:
            t_filter = CAIRO_FILTER_BILINEAR;
            break;
        case kTsGImageFilterMedium:
            t_filter = CAIRO_FILTER_GOOD;
            t_antialias = true;
            break;
        case kTsGImageFilterHigh:
            t_filter = CAIRO_FILTER_BEST;
            t_antialias = true;
            break;
        default:
            // The paint keeps its defaults: no resampling, and the fill
            // paint's antialiasing for an alpha-only bitmap.
            t_antialias = t_alpha_only && t_state->should_antialias;
        }

    // The pattern is bounded to the pixels the visible part touches. On a
    // vector page, encoded bytes that stand for the whole bitmap are attached
    // to the whole of it, which the page then writes in place of the pixels;
    // the rectangle filled still shows only the visible part.
    bool t_pass_through = t_canvas->vector && CanPassThrough(p_encoded, p_bitmap);
    if (t_pass_through)
    {
        t_left = 0, t_top = 0;
        t_right = int32_t(p_bitmap.width), t_bottom = int32_t(p_bitmap.height);
    }
    cairo_surface_t *t_part = t_canvas->vector ? CopyPart(p_surface, p_bitmap, t_left, t_top, t_right - t_left, t_bottom - t_top)
                                               : TsGCairo().cairo_surface_create_for_rectangle(p_surface, t_left, t_top,
                                                                                               t_right - t_left, t_bottom - t_top);
    if (t_pass_through && TsGCairo().cairo_surface_status(t_part) == CAIRO_STATUS_SUCCESS)
    {
        // The page may be written after the caller's bytes are gone.
        void *t_bytes = malloc(p_encoded->size);
        if (t_bytes != nullptr)
        {
            memcpy(t_bytes, p_encoded->data, p_encoded->size);
            if (TsGCairo().cairo_surface_set_mime_data(t_part, CAIRO_MIME_TYPE_JPEG, static_cast<const unsigned char *>(t_bytes),
                                                       p_encoded->size, free, t_bytes) != CAIRO_STATUS_SUCCESS)
                free(t_bytes); // not taken: the surface's error fails the draw
        }
        // Without the copy the pixels are written as they are.
    }
    cairo_pattern_t *t_pattern = TsGCairo().cairo_pattern_create_for_surface(t_part);
    cairo_matrix_t t_cairo_matrix;
    TsGAffineTransformToCairoMatrix(
        TsGAffineTransformInvert(TsGAffineTransformConcat(t_matrix, TsGAffineTransformMakeTranslation(float(t_left), float(t_top)))),
        t_cairo_matrix);
    TsGCairo().cairo_pattern_set_matrix(t_pattern, &t_cairo_matrix);
    TsGCairo().cairo_pattern_set_filter(t_pattern, t_filter);
    bool t_success = TsGCairo().cairo_pattern_status(t_pattern) == CAIRO_STATUS_SUCCESS;

    TsGPathRef t_rectangle = nullptr;
    if (t_success && !TsGPathCreateMutable(t_rectangle))
        t_success = false;
    if (t_success)
    {
        TsGPathAddRectangle(t_rectangle, t_landing);
        t_success = TsGPathIsValid(t_rectangle);
    }
    if (t_success)
    {
        TsGShape t_shape{};
        t_shape.transform = t_canvas->transform;
        if (t_alpha_only)
        {
            // An alpha-only bitmap is coverage for the fill paint. A mask is
            // not bounded by a path: when the visible part does not end on
            // whole pixels, a clip keeps the mask within where it lands.
            bool t_clipped = false;
            if (!t_whole_pixels)
            {
                TsGPathRef t_outline = nullptr;
                t_success = TsGCanvasSaveState(t_canvas);
                t_clipped = t_success;
                t_success = t_success && TsGPathCopyWithTransform(t_rectangle, t_canvas->transform, t_outline) &&
                            TsGCanvasClipPath(t_canvas, t_outline, CAIRO_FILL_RULE_WINDING, t_antialias, false);
                TsGPathRelease(t_outline);
            }
            t_shape.kind = kTsGShapeKindMask;
            t_shape.mask = t_part;
            t_shape.mask_matrix = &t_cairo_matrix;
            t_shape.mask_filter = t_filter;
            t_shape.antialias = t_antialias;
            TsGPaint t_paint;
            TsGPaintSetupResult t_setup = t_success ? TsGContextSetupPaint(p_context, t_state->fill_colour, t_state->fill_pattern,
                                                                           t_state->fill_gradient, t_state->fill_paint_style, &t_shape, t_paint)
                                                    : kTsGPaintSetupFailed;
            t_shape.stipple = t_paint.stipple;
            if (t_setup == kTsGPaintSetupFailed)
                t_success = false;
            else if (t_setup == kTsGPaintSetupReady)
                t_success = TsGCanvasDraw(t_canvas, t_paint.source, t_shape, t_state->blend_mode);
            TsGPaintFinalize(t_paint);
            if (t_clipped)
                TsGCanvasRestoreState(t_canvas);
        }
        else
        {
            // A padded source would be written as a new, padded image,
            // losing the encoded bytes; the whole image needs no padding.
            if (!t_pass_through)
                TsGCairo().cairo_pattern_set_extend(t_pattern, CAIRO_EXTEND_PAD);
            TsGSource t_source{0, t_pattern, double(uint32_t(t_state->opacity * 255)) / 255.0};
            t_shape.kind = kTsGShapeKindFill;
            t_shape.path = t_rectangle;
            t_shape.rule = CAIRO_FILL_RULE_WINDING;
            t_shape.antialias = t_antialias;
            t_success = TsGCanvasDraw(t_canvas, t_source, t_shape, t_state->blend_mode);
        }
    }
    TsGPathRelease(t_rectangle);
    TsGCairo().cairo_pattern_destroy(t_pattern);
    TsGCairo().cairo_surface_destroy(t_part);
    return t_success;
}

// The three parts of one axis of a nine-part draw: source edges and the
// destination edges they land on; corners shrink together when the
// destination is smaller than both of them.
void NinePartAxis(float p_size, float p_centre_start, float p_centre_end, float p_origin, float p_extent, float r_source[4],
                  float r_destination[4])
{
    float t_start = fmaxf(0, fminf(p_centre_start, p_size)), t_end = fmaxf(t_start, fminf(p_centre_end, p_size));
    float t_head = t_start, t_tail = p_size - t_end;
    float t_scale = t_head + t_tail > fabsf(p_extent) && t_head + t_tail > 0 ? fabsf(p_extent) / (t_head + t_tail) : 1;
    float t_sign = p_extent < 0 ? -1 : 1;
    r_source[0] = 0, r_source[1] = t_start, r_source[2] = t_end, r_source[3] = p_size;
    r_destination[0] = p_origin;
    r_destination[1] = p_origin + t_sign * t_head * t_scale;
    r_destination[2] = p_origin + p_extent - t_sign * t_tail * t_scale;
    r_destination[3] = p_origin + p_extent;
}
} // namespace

bool TsGContextDrawBitmap(TsGContextRef p_context, const TsGBitmap &p_bitmap, const TsGRectangle *p_centre, const TsGRectangle *p_source,
                          const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(p_bitmap);
    if (t_surface == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    TsGRectangle t_whole{0, 0, float(p_bitmap.width), float(p_bitmap.height)};
    bool t_success = true;
    if (p_source != nullptr)
        t_success = DrawPart(p_context, p_bitmap, t_surface, *p_source, p_destination, p_filter);
    else if (p_centre != nullptr)
    {
        // The centre is rounded inward to whole pixels.
        float t_left = ceilf(p_centre->x), t_top = ceilf(p_centre->y);
        float t_right = floorf(p_centre->x + p_centre->width), t_bottom = floorf(p_centre->y + p_centre->height);
        float t_sx[4], t_dx[4], t_sy[4], t_dy[4];
        NinePartAxis(t_whole.width, t_left, t_right, p_destination.x, p_destination.width, t_sx, t_dx);
        NinePartAxis(t_whole.height, t_top, t_bottom, p_destination.y, p_destination.height, t_sy, t_dy);
        for (int j = 0; j < 3 && t_success; j++)
            for (int i = 0; i < 3 && t_success; i++)
                t_success = DrawPart(p_context, p_bitmap, t_surface, TsGRectangle{t_sx[i], t_sy[j], t_sx[i + 1] - t_sx[i], t_sy[j + 1] - t_sy[j]},
                                     TsGRectangle{t_dx[i], t_dy[j], t_dx[i + 1] - t_dx[i], t_dy[j + 1] - t_dy[j]}, p_filter);
    }
    else
        t_success = DrawPart(p_context, p_bitmap, t_surface, t_whole, p_destination, p_filter);
    TsGCairo().cairo_surface_finish(t_surface);
    TsGCairo().cairo_surface_destroy(t_surface);
    return t_success;
}

void TsGContextDrawImage(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context) || !TsGImageIsValid(p_image))
        return;
    p_context->valid = TsGContextDrawBitmap(p_context, p_image->bitmap, nullptr, nullptr, p_destination, p_filter);
}

void TsGContextDrawEncodedImage(TsGContextRef p_context, TsGImageRef p_image, TsGImageEncoding p_encoding, const void *p_data,
                                uint32_t p_size, const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context) || !TsGImageIsValid(p_image))
        return;
    const TsGBitmap &t_bitmap = p_image->bitmap;
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_bitmap);
    if (t_surface == nullptr)
    {
        p_context->valid = TsErrorThrow(kTsErrorCodeOutOfMemory);
        return;
    }
    EncodedSource t_encoded{p_encoding, p_data, p_size};
    p_context->valid = DrawPart(p_context, t_bitmap, t_surface, TsGRectangle{0, 0, float(t_bitmap.width), float(t_bitmap.height)},
                                p_destination, p_filter, &t_encoded);
    TsGCairo().cairo_surface_finish(t_surface);
    TsGCairo().cairo_surface_destroy(t_surface);
}

void TsGContextDrawRectOfImage(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_source,
                               const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context) || !TsGImageIsValid(p_image))
        return;
    p_context->valid = TsGContextDrawBitmap(p_context, p_image->bitmap, nullptr, &p_source, p_destination, p_filter);
}

void TsGContextDrawImageWithCenter(TsGContextRef p_context, TsGImageRef p_image, const TsGRectangle &p_centre,
                                   const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context) || !TsGImageIsValid(p_image))
        return;
    p_context->valid = TsGContextDrawBitmap(p_context, p_image->bitmap, &p_centre, nullptr, p_destination, p_filter);
}

void TsGContextDrawPixels(TsGContextRef p_context, const TsGRaster &p_raster, const TsGRectangle &p_destination, TsGImageFilter p_filter)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGBitmap t_bitmap;
    if (!TsGRasterToBitmap(p_raster, kTsGPixelOwnershipTypeReference, t_bitmap))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    p_context->valid = TsGContextDrawBitmap(p_context, t_bitmap, nullptr, nullptr, p_destination, p_filter);
    TsGBitmapFinalize(t_bitmap);
}

void TsGContextDrawDeviceMask(TsGContextRef p_context, TsGMaskRef p_mask, int32_t p_dx, int32_t p_dy)
{
    if (!TsGContextCanDraw(p_context) || p_mask == nullptr)
        return;
    TsGBitmap t_coverage;
    if (!TsGMaskGetCoverage(p_mask, t_coverage))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    __TsGContextState *t_state = p_context->state;
    int64_t t_left = int64_t(p_mask->left) + p_dx, t_top = int64_t(p_mask->top) + p_dy;
    if (t_coverage.pixels != nullptr && t_left >= INT32_MIN && t_left <= INT32_MAX && t_top >= INT32_MIN && t_top <= INT32_MAX)
    {
        // The state's colour keeps its alpha here: a mask is drawn in the fill colour as it is.
        cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_coverage);
        if (t_surface == nullptr)
            TsGContextInvalidate(p_context);
        else
        {
            TsGShape t_shape{};
            t_shape.kind = kTsGShapeKindMask;
            t_shape.mask = t_surface;
            t_shape.mask_x = int32_t(t_left);
            t_shape.mask_y = int32_t(t_top);
            t_shape.mask_filter = CAIRO_FILTER_NEAREST;
            t_shape.antialias = t_state->should_antialias;
            TsGSource t_source{t_state->fill_colour, nullptr, 1};
            p_context->valid = TsGCanvasDraw(p_context->layer->canvas, t_source, t_shape, t_state->blend_mode);
            TsGCairo().cairo_surface_finish(t_surface);
            TsGCairo().cairo_surface_destroy(t_surface);
        }
    }
    TsGBitmapFinalize(t_coverage);
}

bool TsGContextCopyImage(TsGContextRef p_context, TsGImageRef &r_image)
{
    if (!TsGContextCanDraw(p_context))
        return false;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    if (t_canvas->vector)
        return false; // a vector page keeps no pixels
    TsGCairo().cairo_surface_flush(t_canvas->surface);
    TsGBitmap t_bitmap = t_canvas->bitmap;
    t_bitmap.owns_pixels = false;
    if (!TsGImageCreateWithBitmap(t_bitmap, r_image))
    {
        TsGContextInvalidate(p_context);
        return false;
    }
    return true;
}
