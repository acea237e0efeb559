// The exec-layer Graphics module: so far the operator tests is-a-colour,
// is-a-point, is-a-rectangle and is-within.

#ifndef TS_EXEC_GRAPHICS_H
#define TS_EXEC_GRAPHICS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"

// Whether the value's text is a colour to the screen's colour parser.
void TsGraphicsEvalIsAColor(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsGraphicsEvalIsNotAColor(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether the value's text is two 16-bit integers "x,y".
void TsGraphicsEvalIsAPoint(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsGraphicsEvalIsNotAPoint(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether the value's text is four 16-bit integers "left,top,right,bottom".
void TsGraphicsEvalIsARectangle(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsGraphicsEvalIsNotARectangle(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Within when left <= x < left + width and top <= y < top + height.
void TsGraphicsEvalIsWithin(TsExecContext &ctxt, TsPoint p_point, TsRectangle p_rectangle, bool &r_result);
void TsGraphicsEvalIsNotWithin(TsExecContext &ctxt, TsPoint p_point, TsRectangle p_rectangle, bool &r_result);

// The byte limit of the image representation cache (268435456 at start)
// and the bytes of decoded frames it holds.
void TsGraphicsGetImageCacheLimit(TsExecContext &ctxt, uint32_t &r_value);
void TsGraphicsSetImageCacheLimit(TsExecContext &ctxt, uint32_t p_value);
void TsGraphicsGetImageCacheUsage(TsExecContext &ctxt, uint32_t &r_value);

// Reset paint: the paint tool settings go back to their start values (brush
// 8, spray 31, eraser 2, line size 1, 4 polygon sides, 16 slices, pattern 1,
// nothing centered, filled, multiple or with round ends), the pen black and
// the brush white, with no pattern.
void TsGraphicsExecResetPaint(TsExecContext &ctxt);

// The image commands. An image that references a file is flipped through
// its transform; rotating (kTsExecErrorRotateImage) or cropping
// (kTsExecErrorCropImage) one is an error. The selection forms act on the
// active image's paint selection; with no image being edited they do
// nothing.
void TsGraphicsExecFlipImage(TsExecContext &ctxt, TsObject *p_image, bool p_horizontal);
void TsGraphicsExecFlipSelection(TsExecContext &ctxt, bool p_horizontal);
// The angle is taken into 0 .. 359; 0 does nothing.
void TsGraphicsExecRotateImage(TsExecContext &ctxt, TsObject *p_image, int32_t p_angle);
void TsGraphicsExecRotateSelection(TsExecContext &ctxt, int32_t p_angle);
// Nothing without an image.
void TsGraphicsExecCropImage(TsExecContext &ctxt, TsObject *p_image, const TsRectangle &p_rect);
// Prepare image: the image decodes its first frame ahead of drawing.
void TsGraphicsExecPrepareImage(TsExecContext &ctxt, TsObject *p_image);
// Prepare image file: the file's image enters the image cache, decoded
// far enough to know its size; nothing for a file that gives no image.
void TsGraphicsExecPrepareImageFile(TsExecContext &ctxt, TsStringRef p_path);

#endif
