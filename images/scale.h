// Pure pixel operations on bitmaps: scaling with nearest, bilinear and
// cubic-spline filters, flipping in place and rotation. They take no locks,
// touch no globals and treat the four channels of a pixel alike.

#ifndef TS_IMAGES_SCALE_H
#define TS_IMAGES_SCALE_H

#include "images/image_bitmap.h"

// Qualities of TsImageScaleBitmap.
enum : uint32_t
{
    kTsImageScaleQualityNearest = 0,
    kTsImageScaleQualityBilinear = 1,
    kTsImageScaleQualitySpline = 2,
    kTsImageScaleQualityNearestToo = 3, // read as nearest, like 0
};

// A new bitmap [r_scaled] of [p_width] x [p_height] sampled from [p_bitmap]
// with [p_quality]; false only when the new bitmap cannot be made.
[[nodiscard]] bool TsImageScaleBitmap(const TsImageBitmap *p_bitmap, uint32_t p_width, uint32_t p_height, uint32_t p_quality,
                                      TsImageBitmap *&r_scaled);
// Resamples the channel at [p_shift] of [p_src_count] words [p_src_step]
// apart into [p_dst_count] words [p_dst_step] apart with a natural cubic
// spline, OR-ing the results into the destination. [p_scratch_1] and
// [p_scratch_2] hold at least [p_src_count] doubles each.
void resize_seq_32_32(const uint32_t *p_src, uint32_t p_src_count, uint32_t p_src_step, uint32_t *p_dst,
                      uint32_t p_dst_count, uint32_t p_dst_step, uint32_t p_shift, double *p_scratch_1, double *p_scratch_2);

// Flips [p_bitmap] in place; both flags give a half turn. An absent bitmap
// is left alone.
void TsImageFlipBitmapInPlace(TsImageBitmap *p_bitmap, bool p_horizontal, bool p_vertical);
void TsImageFlipBitmapInPlaceVertical(TsImageBitmap *p_bitmap);
void TsImageFlipBitmapInPlaceHorizontal(TsImageBitmap *p_bitmap);
void TsImageFlipBitmapInPlaceHV(TsImageBitmap *p_bitmap);

// A rotated copy [r_rotated] of [p_bitmap] by [p_angle] degrees: quarter
// turns move pixels exactly, the rest is a free rotation, areas outside the
// source taking [p_background]. False on memory failure.
[[nodiscard]] bool TsImageRotateBitmap(const TsImageBitmap *p_bitmap, double p_angle, bool p_bilinear, uint32_t p_background,
                                       TsImageBitmap *&r_rotated);
// The free rotation behind TsImageRotateBitmap, nearest or bilinear.
[[nodiscard]] bool TsImageRotateRotate(const TsImageBitmap *p_bitmap, double p_angle, bool p_bilinear, uint32_t p_background,
                                       TsImageBitmap *&r_rotated);
// The size of the bounding box of a [p_width] x [p_height] box turned by
// [p_angle] degrees.
void TsCalculateRotatedGeometry(uint32_t p_width, uint32_t p_height, double p_angle, uint32_t &r_width, uint32_t &r_height);

#endif
