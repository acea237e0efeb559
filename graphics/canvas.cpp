// Canvases: the Cairo surface and context of one layer, with the transform
// and clip log the engine keeps itself, and the one drawing step every
// fill, stroke, image, mask and text goes through. Draws that Cairo can do
// exactly go straight to it; the others (stippled paints, modes Cairo has no
// bounded operator for) render coverage and source apart and combine them
// pixel by pixel.
//
// [SECTION] Clip log
// [SECTION] Canvas records
// [SECTION] Drawing

#include "graphics/graphics-private.h"

#include <cmath>
#include <cstring>
#include <new>

// [SECTION] Clip log

TsGClipEntry *TsGClipEntryRetain(TsGClipEntry *p_clip)
{
    // Null stands for an empty clip log, so it is accepted and handed back; TsGCanvasSaveState and
    // TsGCanvasInstallClip retain the canvas's clip without testing it first.
    if (p_clip != nullptr)
        p_clip->references++;
    return p_clip;
}

// Each entry holds one reference on its predecessor, so freeing an entry moves the loop on to drop
// that reference, and it stops at the first entry still shared. With C over B over A and B also
// held by a save, releasing C frees C, takes B from 2 to 1 and leaves A untouched.
void TsGClipEntryRelease(TsGClipEntry *p_clip)
{
    // Iterative, so that a long chain of clips does not recurse deeply.
    while (p_clip != nullptr && --p_clip->references == 0)
    {
        // The link must be read before the entry is deleted.
        TsGClipEntry *t_previous = p_clip->previous;
        TsGPathRelease(p_clip->outline);
        TsMemoryDelete(p_clip);
        p_clip = t_previous;
    }
}

// Rebuilds the log as Cairo clips, with the outlines moved by (p_dx, p_dy). cairo_clip can only
// narrow what is there, so the context must come in unclipped: either new or just reset. An empty
// log returns at once and leaves the matrix alone; otherwise the matrix ends as the identity.
bool TsGClipReplay(const TsGClipEntry *p_clip, cairo_t *p_cairo, double p_dx, double p_dy)
{
    uindex_t t_count = 0;
    for (const TsGClipEntry *t_entry = p_clip; t_entry != nullptr; t_entry = t_entry->previous)
        t_count++;
    if (t_count == 0)
        return true;
    const TsGClipEntry **t_entries;
    // The outlines are stored in device space, so no transform left on the context may apply to
    // them. This stands before the allocation so that the failure branch has it too.
    TsGCairo().cairo_identity_matrix(p_cairo);
    if (!TsMemoryNewArray(t_count, t_entries))
    {
        // Without room to replay the clip, clip to nothing rather than draw
        // outside it.
        TsGCairo().cairo_new_path(p_cairo);
        TsGCairo().cairo_clip(p_cairo);
        return false;
    }
    // The log links newest to oldest. Filling the array from the back puts the oldest entry at
    // index 0, so the clips are applied in the order they were made.
    uindex_t i = t_count;
    for (const TsGClipEntry *t_entry = p_clip; t_entry != nullptr; t_entry = t_entry->previous)
        t_entries[--i] = t_entry;
    TsGAffineTransform t_offset = TsGAffineTransformMakeTranslation(float(p_dx), float(p_dy));
    for (i = 0; i < t_count; i++)
    {
        TsGCairo().cairo_new_path(p_cairo);
        // A null outline emits nothing, and clipping to the empty path shuts out every pixel. That
        // is how an empty intersection made by TsGCanvasClipPath is carried over to Cairo.
        if (t_entries[i]->outline != nullptr)
            TsGPathEmit(t_entries[i]->outline, t_offset, p_cairo);
        // cairo_clip reads the fill rule and antialiasing from the context, so both are set again
        // for each entry before its clip.
        TsGCairo().cairo_set_fill_rule(p_cairo, t_entries[i]->rule);
        TsGCairo().cairo_set_antialias(p_cairo,
                                       t_entries[i]->antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        TsGCairo().cairo_clip(p_cairo);
    }
    TsMemoryDeleteArray(t_entries);
    return true;
}

// [SECTION] Canvas records

bool TsGCanvasCreate(TsGBitmap &p_bitmap, TsGCanvas *&r_canvas)
{
    TsGCanvas *t_canvas;
    if (!TsMemoryNew(t_canvas))
    {
        // The canvas takes over the bitmap whether or not creation succeeds: here it is finalized
        // directly, and once the record holds it TsGCanvasDestroy does so. A caller must not
        // finalize it again after a failure.
        TsGBitmapFinalize(p_bitmap);
        return false;
    }
    t_canvas->bitmap = p_bitmap;
    t_canvas->transform = TsGAffineTransformMakeIdentity();
    t_canvas->surface = TsGBitmapCreateSurface(p_bitmap);
    if (t_canvas->surface != nullptr)
    {
        t_canvas->cairo = TsGCairo().cairo_create(t_canvas->surface);
        if (TsGCairo().cairo_status(t_canvas->cairo) != CAIRO_STATUS_SUCCESS)
        {
            // cairo_create returns a context in an error state rather than null. Destroying it and
            // storing null lets the one test below cover both a failed surface and a failed
            // context.
            TsGCairo().cairo_destroy(t_canvas->cairo);
            t_canvas->cairo = nullptr;
        }
    }
    if (t_canvas->cairo == nullptr)
    {
        TsGCanvasDestroy(t_canvas);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    r_canvas = t_canvas;
    return true;
}

// Makes a canvas over a surface that belongs to someone else. The canvas takes its own reference,
// so the caller keeps and must still release its own.
bool TsGCanvasCreateVector(cairo_surface_t *p_surface, uint32_t p_width, uint32_t p_height, TsGCanvas *&r_canvas)
{
    TsGCanvas *t_canvas;
    if (!TsMemoryNew(t_canvas))
        return false;
    // There are no pixels behind a vector canvas. The size is still needed, because the clip
    // bounds and the bounds of a paint shape are worked out from it.
    t_canvas->bitmap = TsGBitmap{kTsGBitmapKindPremultiplied, p_width, p_height, 0, nullptr, false};
    t_canvas->transform = TsGAffineTransformMakeIdentity();
    // This must be set before anything below can fail, since TsGCanvasDestroy looks at it to
    // decide whether it may finish the surface.
    t_canvas->vector = true;
    t_canvas->surface = TsGCairo().cairo_surface_reference(p_surface);
    t_canvas->cairo = TsGCairo().cairo_create(t_canvas->surface);
    if (TsGCairo().cairo_status(t_canvas->cairo) != CAIRO_STATUS_SUCCESS)
    {
        TsGCanvasDestroy(t_canvas);
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }
    r_canvas = t_canvas;
    return true;
}

// Undoes either kind of creation, including one that stopped halfway, which is why the context and
// surface are tested for null.
void TsGCanvasDestroy(TsGCanvas *p_canvas)
{
    if (p_canvas == nullptr)
        return;
    // Popping each save releases the clip reference it holds; the canvas is then left with the
    // outermost clip, which is released next.
    while (p_canvas->saves != nullptr)
        TsGCanvasRestoreState(p_canvas);
    // The current clip and the installed clip are counted separately even when they are the same
    // entry, so both are released.
    TsGClipEntryRelease(p_canvas->clip);
    TsGClipEntryRelease(p_canvas->installed_clip);
    if (p_canvas->cairo != nullptr)
        TsGCairo().cairo_destroy(p_canvas->cairo);
    if (p_canvas->surface != nullptr)
    {
        // A vector surface belongs to its document, which finishes it.
        if (!p_canvas->vector)
            TsGCairo().cairo_surface_finish(p_canvas->surface);
        TsGCairo().cairo_surface_destroy(p_canvas->surface);
    }
    // This comes after the surface is finished, because the surface draws into the bitmap's pixels
    // and must have let go of them before they are given up.
    TsGBitmapFinalize(p_canvas->bitmap);
    TsMemoryDelete(p_canvas);
}

// Saves the transform and the clip, which are the only state a restore brings back. The Cairo
// context is not touched, and on failure the canvas is unchanged.
bool TsGCanvasSaveState(TsGCanvas *p_canvas)
{
    TsGCanvasSave *t_save;
    if (!TsMemoryNew(t_save))
        return false;
    t_save->transform = p_canvas->transform;
    // The save needs its own reference, as a later TsGCanvasClipPath releases the one the canvas
    // holds.
    t_save->clip = TsGClipEntryRetain(p_canvas->clip);
    t_save->next = p_canvas->saves;
    p_canvas->saves = t_save;
    return true;
}

// Puts back the newest save; without a matching save it does nothing. Cairo's clip is not changed
// here: TsGCanvasInstallClip notices at the next draw that the installed entry differs from the
// current one.
void TsGCanvasRestoreState(TsGCanvas *p_canvas)
{
    TsGCanvasSave *t_save = p_canvas->saves;
    if (t_save == nullptr)
        return;
    p_canvas->saves = t_save->next;
    p_canvas->transform = t_save->transform;
    TsGClipEntryRelease(p_canvas->clip);
    // The save's reference passes to the canvas, so there is neither a retain here nor a release
    // when the save is deleted.
    p_canvas->clip = t_save->clip;
    TsMemoryDelete(t_save);
}

// The newest entry's bounds already include those of the entries below it, so the log need not be
// walked. The result encloses the clip but may be larger than it, as with a round outline. The
// right and bottom edges are exclusive.
TsGIRectangle TsGCanvasGetDeviceClipBounds(const TsGCanvas *p_canvas)
{
    if (p_canvas->clip != nullptr)
        return p_canvas->clip->bounds;
    return TsGIRectangle{0, 0, int32_t(p_canvas->bitmap.width), int32_t(p_canvas->bitmap.height)};
}

namespace
{
// True when [p_path] is one axis-aligned rectangle (four corners, closed).
bool PathIsRectangle(TsGPathRef p_path, TsGRectangle &r_rectangle)
{
    if (p_path == nullptr || p_path->verb_count != 5 || p_path->point_count != 4 || p_path->verbs[0] != kTsGPathVerbMove ||
        p_path->verbs[4] != kTsGPathVerbClose)
        return false;
    const TsGPoint *p = p_path->points;
    // The corners may run in either direction and start anywhere, so the first side may be
    // horizontal or vertical; each form checks all four sides. The comparison is exact, so a
    // rectangle turned by even a tiny angle is treated as a general path.
    bool t_horizontal_first = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool t_vertical_first = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!t_horizontal_first && !t_vertical_first)
        return false;
    // Points 0 and 2 are opposite corners whichever way the outline runs. For (10,0), (0,0),
    // (0,5), (10,5) they give left 0, right 10, top 0 and bottom 5.
    float t_left = fminf(p[0].x, p[2].x), t_right = fmaxf(p[0].x, p[2].x);
    float t_top = fminf(p[0].y, p[2].y), t_bottom = fmaxf(p[0].y, p[2].y);
    r_rectangle = TsGRectangle{t_left, t_top, t_right - t_left, t_bottom - t_top};
    return true;
}
} // namespace

// Adds an outline, already in device space, to the clip log, or starts the log anew with it when
// p_replace is set. A null outline clips everything away. If it fails, the canvas keeps the clip
// it had. Cairo learns of the change only at the next TsGCanvasInstallClip.
bool TsGCanvasClipPath(TsGCanvas *p_canvas, TsGPathRef p_device_outline, cairo_fill_rule_t p_rule, bool p_antialias, bool p_replace)
{
    // Intersecting a rectangle clip with another rectangle makes one entry of
    // their common part, so that the usual nesting of rectangle clips keeps
    // the log short.
    TsGRectangle t_new, t_old;
    TsGClipEntry *t_current = p_canvas->clip;
    // Both entries must agree on antialiasing, since one merged entry can carry only one setting.
    if (!p_replace && t_current != nullptr && t_current->antialias == p_antialias && PathIsRectangle(p_device_outline, t_new) &&
        PathIsRectangle(t_current->outline, t_old))
    {
        TsGRectangle t_common = TsGRectangleIntersection(t_new, t_old);
        TsGPathRef t_outline = nullptr;
        // Rectangles that only touch, or lie apart, leave the outline null, which makes an entry
        // that admits nothing. For (0,0) 100 by 100 and (50,50) 100 by 100 the common part is
        // (50,50) 50 by 50.
        if (t_common.width > 0 && t_common.height > 0)
        {
            if (!TsGPathCreateMutable(t_outline))
                return false;
            TsGPathAddRectangle(t_outline, t_common);
            if (!TsGPathIsValid(t_outline))
            {
                TsGPathRelease(t_outline);
                return false;
            }
        }
        // The merged entry takes the place of the current one, so the log is stepped back to the
        // predecessor and the function calls itself to add the common part there. The old head
        // stays referenced in t_saved_clip until the outcome is known, so that it can be put back.
        TsGClipEntry *t_previous = TsGClipEntryRetain(t_current->previous);
        TsGClipEntry *t_saved_clip = p_canvas->clip;
        p_canvas->clip = t_previous;
        bool t_success = TsGCanvasClipPath(p_canvas, t_outline, CAIRO_FILL_RULE_WINDING, p_antialias, t_previous == nullptr);
        // On success the inner call has already released the reference on the predecessor that
        // stood in p_canvas->clip, so only the replaced head remains to be dropped.
        if (t_success)
            TsGClipEntryRelease(t_saved_clip);
        else
        {
            TsGClipEntryRelease(p_canvas->clip);
            p_canvas->clip = t_saved_clip;
        }
        TsGPathRelease(t_outline);
        return t_success;
    }

    TsGClipEntry *t_entry;
    if (!TsMemoryNew(t_entry))
        return false;
    t_entry->references = 1;
    t_entry->outline = TsGPathRetain(p_device_outline);
    t_entry->rule = p_rule;
    t_entry->antialias = p_antialias;
    // The new entry takes its own reference on the current clip before the canvas gives up its one
    // further down. In the other order, a clip held by nobody else would be freed while the new
    // entry still needs it.
    t_entry->previous = p_replace ? nullptr : TsGClipEntryRetain(p_canvas->clip);
    // A rectangle on whole pixels clips alike with or without antialiasing.
    TsGRectangle t_box;
    // The flag holds for the whole chain: it is true only if this entry and all those below it are
    // whole-pixel rectangles or admit nothing.
    t_entry->pixel_box = (t_entry->previous == nullptr || t_entry->previous->pixel_box) &&
                         (p_device_outline == nullptr ||
                          (PathIsRectangle(p_device_outline, t_box) && t_box.x == floorf(t_box.x) && t_box.y == floorf(t_box.y) &&
                           t_box.width == floorf(t_box.width) && t_box.height == floorf(t_box.height)));

    TsGIRectangle t_bounds{0, 0, int32_t(p_canvas->bitmap.width), int32_t(p_canvas->bitmap.height)};
    if (!p_replace)
        t_bounds = TsGCanvasGetDeviceClipBounds(p_canvas);
    TsGRectangle t_outline_bounds;
    if (p_device_outline == nullptr || !TsGPathGetBounds(p_device_outline, TsGAffineTransformMakeIdentity(), t_outline_bounds))
        t_bounds = TsGIRectangle{0, 0, 0, 0};
    else
    {
        // Without antialiasing a pixel is inside when its centre is, so the
        // edges round to the nearest pixel boundary.
        double t_bias = p_antialias ? 0 : 0.5;
        // Edges from 10.4 to 20.3 give 10 to 21 with antialiasing, as partly covered pixels count.
        // Without it they give floor(10.9) = 10 to ceil(19.8) = 20: the centre of pixel 19, at
        // 19.5, is inside, and that of pixel 20, at 20.5, is not. The sums are made in double to
        // keep the fractions of large coordinates.
        TsGIRectangle t_hull{TsGFloatToInt32(floor(double(t_outline_bounds.x) + t_bias)),
                             TsGFloatToInt32(floor(double(t_outline_bounds.y) + t_bias)),
                             TsGFloatToInt32(ceil(double(t_outline_bounds.x) + t_outline_bounds.width - t_bias)),
                             TsGFloatToInt32(ceil(double(t_outline_bounds.y) + t_outline_bounds.height - t_bias))};
        t_bounds = TsGIRectangleIntersect(t_bounds, t_hull);
    }
    // All empty results are stored as the same zero rectangle, so one with its right edge left of
    // its left edge is never kept.
    if (TsGIRectangleIsEmpty(t_bounds))
        t_bounds = TsGIRectangle{0, 0, 0, 0};
    t_entry->bounds = t_bounds;

    TsGClipEntryRelease(p_canvas->clip);
    p_canvas->clip = t_entry;
    return true;
}

// Gathers the region's rectangles into one path and adds it as a single entry, so a region of many
// rectangles lengthens the log by one at most.
bool TsGCanvasClipRegion(TsGCanvas *p_canvas, TsGRegionRef p_region, bool p_replace)
{
    // A region clips whole pixels: its rectangles, unantialiased.
    TsGPathRef t_outline;
    if (!TsGPathCreateMutable(t_outline))
        return false;
    bool t_success = TsGRegionIterate(
        p_region,
        [](void *p_context, const TsGIntegerRectangle &r) {
            TsGPathRef t_path = static_cast<TsGPathRef>(p_context);
            TsGPathAddRectangle(t_path, TsGRectangle{float(r.x), float(r.y), float(r.width), float(r.height)});
            // A path that ran out of memory shows it only through this test, so it is made after
            // each rectangle and its result ends up in t_success.
            return TsGPathIsValid(t_path);
        },
        t_outline);
    // The winding rule keeps an area covered by more than one of the rectangles inside the clip;
    // even-odd would cut a doubly covered area out. The clip retains the outline, so the release
    // below gives up only this function's reference.
    t_success = t_success && TsGCanvasClipPath(p_canvas, t_outline, CAIRO_FILL_RULE_WINDING, false, p_replace);
    TsGPathRelease(t_outline);
    return t_success;
}

// Brings Cairo's clip into line with the log, and is called just before drawing, so saves,
// restores and clips between draws cost Cairo nothing. The flag is needed beside the pointer: a
// null installed_clip may mean that an empty log is installed or that nothing is.
bool TsGCanvasInstallClip(TsGCanvas *p_canvas)
{
    // The installed entry is retained, so that its address cannot be reused
    // by a new entry and mistaken for it.
    if (p_canvas->clip_installed && p_canvas->installed_clip == p_canvas->clip)
        return true;
    // Cairo cannot widen a clip, so any change of entry starts again from no clip and replays the
    // whole log.
    TsGCairo().cairo_reset_clip(p_canvas->cairo);
    if (!TsGClipReplay(p_canvas->clip, p_canvas->cairo, 0, 0))
    {
        // The context now clips to nothing, which matches no entry; clearing the flag makes the
        // next draw try again.
        p_canvas->clip_installed = false;
        return false;
    }
    TsGClipEntryRelease(p_canvas->installed_clip);
    p_canvas->installed_clip = TsGClipEntryRetain(p_canvas->clip);
    p_canvas->clip_installed = true;
    return true;
}

// [SECTION] Drawing

namespace
{
// How [p_blend_mode] is applied: a Cairo operator (true), or the pixel
// operation whose combiner runs over the pixels (false). Modes without an
// entry draw source-over.
bool BlendModeToOperator(int32_t p_blend_mode, cairo_operator_t &r_operator, int32_t &r_operation)
{
    TsGTransferMode t_mode;
    // The lookup fails when the table is not initialized, the mode is out of range or it has no
    // entry.
    if (!TsGBlendModeToTransferMode(TsGBlendMode(p_blend_mode), t_mode))
    {
        r_operator = CAIRO_OPERATOR_OVER;
        r_operation = kTsGPixelOperationBlendSrcOver;
        return true;
    }
    r_operator = cairo_operator_t(t_mode.cairo_operator);
    // For a Cairo mode this is plain source-over, not the mode's own pixel operation.
    // TsGCanvasDraw therefore asks TsGBlendModeGetPixelOperation itself when such a mode has to be
    // combined for a stipple.
    r_operation = t_mode.kind == kTsGTransferKindCombiner ? t_mode.operation : int32_t(kTsGPixelOperationBlendSrcOver);
    return t_mode.kind == kTsGTransferKindCairoOperator;
}

// A solid colour is premultiplied by the library's rule, c·a / 255 rounded,
// and handed to Cairo as the straight colour that Cairo's own (truncating)
// conversion turns back into exactly those bytes: Cairo premultiplies to
// 16 bits, round(c′·a′·65535), and keeps the high byte, so a channel p of
// alpha a is passed as p / a, which gives p·257 and so the byte p.
void SetSolidSource(cairo_t *p_cairo, uint32_t p_colour, double p_alpha)
{
    uint32_t t_alpha = p_colour >> 24;
    // The colour's own alpha is scaled and rounded: 255 at 0.5 gives 128. Zero and negative alphas
    // give 0, and 1 or more leaves it as it is.
    if (p_alpha < 1)
        t_alpha = p_alpha > 0 ? uint32_t(t_alpha * p_alpha + 0.5) : 0;
    // Besides drawing nothing, this keeps the division by the alpha below from dividing by zero.
    if (t_alpha == 0)
    {
        TsGCairo().cairo_set_source_rgba(p_cairo, 0, 0, 0, 0);
        return;
    }
    // For channel 100 at alpha 128, 100·128/255 rounds to 50, which is passed as 50/128 with alpha
    // 128/255. Cairo multiplies these to 50·257 = 12850, or 0x3232, whose high byte is 50 again.
    uint32_t t_premultiplied = TsGPixelPremultiply((t_alpha << 24) | (p_colour & 0xFFFFFF));
    double t_scale = 1.0 / t_alpha;
    TsGCairo().cairo_set_source_rgba(p_cairo, ((t_premultiplied >> 16) & 0xFF) * t_scale, ((t_premultiplied >> 8) & 0xFF) * t_scale,
                                     (t_premultiplied & 0xFF) * t_scale, t_alpha / 255.0);
}

// Only a solid colour can take the alpha here. A pattern is set as it is, so the caller must apply
// its alpha when painting. Cairo ties a pattern to the matrix in force at this call, so the matrix
// must be right beforehand; later changes to it do not move the pattern.
void SetSource(cairo_t *p_cairo, const TsGSource &p_source, bool p_with_alpha)
{
    if (p_source.pattern != nullptr)
        TsGCairo().cairo_set_source(p_cairo, p_source.pattern);
    else
        SetSolidSource(p_cairo, p_source.colour, p_with_alpha ? p_source.alpha : 1);
}

// Copies the stroke settings to the context. Cairo reads the width through the matrix in force
// when it strokes, so the caller's matrix decides whether the width is in user or device units.
// False means the dashes could not be applied, and nothing should be stroked.
bool SetStroke(cairo_t *p_cairo, const TsGStrokeParameters &p_stroke, double p_dash_scale)
{
    TsGCairo().cairo_set_line_width(p_cairo, p_stroke.width);
    TsGCairo().cairo_set_line_cap(p_cairo, p_stroke.attr.cap_style == kTsGCapStyleRound    ? CAIRO_LINE_CAP_ROUND
                                : p_stroke.attr.cap_style == kTsGCapStyleSquare ? CAIRO_LINE_CAP_SQUARE
                                                                                : CAIRO_LINE_CAP_BUTT);
    TsGCairo().cairo_set_line_join(p_cairo, p_stroke.attr.join_style == kTsGJoinStyleMiter   ? CAIRO_LINE_JOIN_MITER
                                 : p_stroke.attr.join_style == kTsGJoinStyleRound ? CAIRO_LINE_JOIN_ROUND
                                                                                  : CAIRO_LINE_JOIN_BEVEL);
    TsGCairo().cairo_set_miter_limit(p_cairo, p_stroke.attr.miter_limit);
    return TsGDashesApply(p_stroke.attr.dashes, p_dash_scale, p_cairo);
}

// Puts the shape down with the source already set on [p_cairo], whose user
// space is device space moved by ([p_dx], [p_dy]); false when memory runs out.
bool ApplyShape(cairo_t *p_cairo, const TsGShape &p_shape, double p_dx, double p_dy)
{
    TsGAffineTransform t_offset = TsGAffineTransformMakeTranslation(float(p_dx), float(p_dy));
    TsGCairo().cairo_new_path(p_cairo);
    TsGCairo().cairo_set_antialias(p_cairo, p_shape.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    switch (p_shape.kind)
    {
    case kTsGShapeKindFill:
        TsGPathEmit(p_shape.path, TsGAffineTransformConcat(t_offset, p_shape.transform), p_cairo);
        TsGCairo().cairo_set_fill_rule(p_cairo, p_shape.rule);
        TsGCairo().cairo_fill(p_cairo);
        break;
    case kTsGShapeKindStroke:
    {
        const TsGStrokeParameters &t_stroke = *p_shape.stroke;
        if (t_stroke.hairline)
        {
            // A hairline is one device pixel wide whatever the transform;
            // unantialiased it lights the pixels its points fall in.
            double t_shift = p_shape.antialias ? 0 : 0.5;
            TsGPathEmit(p_shape.path,
                        TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(float(p_dx + t_shift), float(p_dy + t_shift)),
                                                 p_shape.transform),
                        p_cairo);
            // Its dashes are user-space lengths, scaled to the device.
            const TsGAffineTransform &t = p_shape.transform;
            // The root of the determinant is the mean scale of the two axes: a scale of 2 by 8
            // gives sqrt(16) = 4. A flattened or non-finite transform gives no usable scale, and
            // the dashes then keep their lengths.
            double t_scale = sqrt(fabs(double(t.a) * t.d - double(t.b) * t.c));
            // Unantialiased, a bevelled or rounded corner of a one-pixel
            // stroke leaves out the corner pixel (the sample at the corner
            // falls on the bevel's edge): hairline corners are mitred, which
            // only ever adds that pixel.
            TsGStrokeParameters t_hairline = t_stroke;
            if (!p_shape.antialias)
            {
                t_hairline.attr.join_style = kTsGJoinStyleMiter;
                // A right-angled corner has a miter ratio of about 1.414, so a limit of at least
                // 1.5 makes sure it is mitred rather than bevelled. A higher limit is kept.
                t_hairline.attr.miter_limit = fmaxf(t_hairline.attr.miter_limit, 1.5f);
            }
            if (!SetStroke(p_cairo, t_hairline, std::isfinite(t_scale) && t_scale > 0 ? t_scale : 1))
                return false;
            TsGCairo().cairo_stroke(p_cairo);
            break;
        }
        // Cairo puts a context into a lasting error state when it is given a matrix that cannot be
        // inverted, so such a stroke draws nothing and counts as success.
        if (!TsGAffineTransformIsInvertible(p_shape.transform))
            break;
        cairo_matrix_t t_matrix;
        TsGAffineTransformToCairoMatrix(TsGAffineTransformConcat(t_offset, p_shape.transform), t_matrix);
        TsGCairo().cairo_set_matrix(p_cairo, &t_matrix);
        // The path is emitted in user space under the full matrix, unlike a fill, whose points are
        // transformed beforehand. The pen is then transformed with the path, so an uneven scale
        // thickens the stroke unevenly too.
        TsGPathEmit(p_shape.path, TsGAffineTransformMakeIdentity(), p_cairo);
        bool t_dashed = SetStroke(p_cairo, t_stroke, 1);
        if (t_dashed)
            TsGCairo().cairo_stroke(p_cairo);
        // The identity is put back even when the dashes failed, since callers go on using the
        // context in device space.
        TsGCairo().cairo_identity_matrix(p_cairo);
        if (!t_dashed)
            return false;
        break;
    }
    case kTsGShapeKindMask:
    {
        cairo_pattern_t *t_pattern = TsGCairo().cairo_pattern_create_for_surface(p_shape.mask);
        cairo_matrix_t t_matrix;
        if (p_shape.mask_matrix != nullptr)
        {
            cairo_matrix_t t_translate;
            TsGCairo().cairo_matrix_init_translate(&t_translate, -p_dx, -p_dy);
            // A pattern matrix leads from the drawing space to the mask, and cairo_matrix_multiply
            // applies its first operand first: the offset is undone, giving device space, and the
            // mask's own matrix follows. In the branch below, a mask at x = 50 drawn with p_dx =
            // -40 gets -10, so column 10 reads mask column 0.
            TsGCairo().cairo_matrix_multiply(&t_matrix, &t_translate, p_shape.mask_matrix);
        }
        else
            TsGCairo().cairo_matrix_init_translate(&t_matrix, -(p_shape.mask_x + p_dx), -(p_shape.mask_y + p_dy));
        TsGCairo().cairo_pattern_set_matrix(t_pattern, &t_matrix);
        TsGCairo().cairo_pattern_set_filter(t_pattern, p_shape.mask_filter);
        TsGCairo().cairo_mask(p_cairo, t_pattern);
        TsGCairo().cairo_pattern_destroy(t_pattern);
        break;
    }
    case kTsGShapeKindPaint:
        TsGCairo().cairo_paint(p_cairo);
        break;
    }
    return true;
}

} // namespace

// Gives a pixel rectangle meant to hold all that the shape touches, without regard to the clip.
// Fills, strokes and masks may reach beyond the canvas, so callers must intersect the result.
// DrawCombined also anchors the stipple to its corner, so changing how it is computed shifts
// stipple patterns.
TsGIRectangle TsGShapeGetDeviceBounds(const TsGCanvas *p_canvas, const TsGShape &p_shape)
{
    TsGIRectangle t_all{0, 0, int32_t(p_canvas->bitmap.width), int32_t(p_canvas->bitmap.height)};
    switch (p_shape.kind)
    {
    case kTsGShapeKindFill:
    case kTsGShapeKindStroke:
    {
        TsGRectangle t_bounds;
        if (!TsGPathGetBounds(p_shape.path, p_shape.transform, t_bounds))
            return TsGIRectangle{0, 0, 0, 0};
        // One pixel allows for antialiased edges, and is all that a fill needs.
        float t_grow = 1;
        if (p_shape.kind == kTsGShapeKindStroke)
        {
            const TsGAffineTransform &t = p_shape.transform;
            float t_scale = p_shape.stroke->hairline ? 1 : fmaxf(fabsf(t.a) + fabsf(t.c), fabsf(t.b) + fabsf(t.d));
            float t_join = p_shape.stroke->attr.join_style == kTsGJoinStyleMiter ? fmaxf(p_shape.stroke->attr.miter_limit, 1) : 1;
            // Half the width, scaled to the device, is stretched by the longest miter allowed; the
            // 1.5 exceeds root two, the reach of a square cap's corner. A width of 4 at scale 1
            // with a miter limit of 10 adds 4·10/2·1.5 = 30, making 31 pixels on each side.
            t_grow += float(p_shape.stroke->width) * t_scale * t_join / 2 * 1.5f;
        }
        return TsGIRectangleExpand(TsGRectangleComputeHull(t_bounds), TsGFloatToInt32(ceil(t_grow)), TsGFloatToInt32(ceil(t_grow)));
    }
    case kTsGShapeKindMask:
    {
        int32_t t_width = TsGCairo().cairo_image_surface_get_width(p_shape.mask),
                t_height = TsGCairo().cairo_image_surface_get_height(p_shape.mask);
        if (p_shape.mask_matrix == nullptr)
            return TsGIRectangle{p_shape.mask_x, p_shape.mask_y, int32_t(int64_t(p_shape.mask_x) + t_width),
                                 int32_t(int64_t(p_shape.mask_y) + t_height)};
        // The matrix leads from device to mask, so its inverse is needed to find where the mask
        // lands. If there is none, the mask has no area on the device.
        cairo_matrix_t t_inverse = *p_shape.mask_matrix;
        if (TsGCairo().cairo_matrix_invert(&t_inverse) != CAIRO_STATUS_SUCCESS)
            return TsGIRectangle{0, 0, 0, 0};
        TsGAffineTransform t_transform;
        TsGAffineTransformFromCairoMatrix(t_inverse, t_transform);
        TsGRectangle t_bounds = TsGRectangleApplyAffineTransform(TsGRectangle{0, 0, float(t_width), float(t_height)}, t_transform);
        // A mirroring matrix can give a negative size; the rectangle is turned round so that it
        // covers the same area, x = 10 with width -4 becoming x = 6 with width 4.
        if (t_bounds.width < 0)
            t_bounds = TsGRectangle{t_bounds.x + t_bounds.width, t_bounds.y, -t_bounds.width, t_bounds.height};
        if (t_bounds.height < 0)
            t_bounds = TsGRectangle{t_bounds.x, t_bounds.y + t_bounds.height, t_bounds.width, -t_bounds.height};
        // The extra pixel leaves room for a filter that spreads the mask past its edge.
        return TsGIRectangleExpand(TsGRectangleComputeHull(t_bounds), 1, 1);
    }
    case kTsGShapeKindPaint:
        return t_all;
    }
    return t_all;
}

namespace
{

// Draws through a coverage mask and a source rendered apart, combining each
// pixel with the mode's combiner and mixing by coverage.
bool DrawCombined(TsGCanvas *p_canvas, const TsGSource &p_source, const TsGShape &p_shape, int32_t p_operation)
{
    TsGIRectangle t_shape_bounds = TsGShapeGetDeviceBounds(p_canvas, p_shape);
    TsGIRectangle t_area = TsGIRectangleIntersect(t_shape_bounds, TsGCanvasGetDeviceClipBounds(p_canvas));
    // The pixels of this area are addressed directly further down, so it must lie inside the
    // bitmap whatever the clip says.
    t_area = TsGIRectangleIntersect(t_area, TsGIRectangle{0, 0, int32_t(p_canvas->bitmap.width), int32_t(p_canvas->bitmap.height)});
    if (TsGIRectangleIsEmpty(t_area))
        return true;
    uint32_t t_width = uint32_t(t_area.right - t_area.left), t_height = uint32_t(t_area.bottom - t_area.top);
    // Moves device space so that the area's corner falls on pixel (0,0) of both scratch bitmaps:
    // an area starting at (40,10) gives (-40,-10).
    double t_dx = -double(t_area.left), t_dy = -double(t_area.top);

    TsGBitmap t_coverage{}, t_colour{};
    if (!TsGBitmapAllocate(kTsGBitmapKindAlpha, t_width, t_height, true, t_coverage))
        return false;
    if (!TsGBitmapAllocate(kTsGBitmapKindPremultiplied, t_width, t_height, true, t_colour))
    {
        TsGBitmapFinalize(t_coverage);
        return false;
    }

    bool t_success = true;
    cairo_surface_t *t_coverage_surface = TsGBitmapCreateSurface(t_coverage);
    cairo_surface_t *t_colour_surface = TsGBitmapCreateSurface(t_colour);
    if (t_coverage_surface == nullptr || t_colour_surface == nullptr)
        t_success = false;
    if (t_success)
    {
        cairo_t *t_cairo = TsGCairo().cairo_create(t_coverage_surface);
        // The clip is replayed only on the coverage. Pixels outside it get no coverage, and the
        // compositor skips them, so the colour bitmap can be painted in full.
        t_success = TsGClipReplay(p_canvas->clip, t_cairo, t_dx, t_dy);
        TsGCairo().cairo_identity_matrix(t_cairo);
        TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 1);
        // The shape is applied even after a failed replay, whose empty clip lets nothing through;
        // the earlier failure is kept by the trailing test.
        t_success = ApplyShape(t_cairo, p_shape, t_dx, t_dy) && t_success;
        t_success = t_success && TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
        TsGCairo().cairo_destroy(t_cairo);

        t_cairo = TsGCairo().cairo_create(t_colour_surface);
        // The translation must come before SetSource, because that is when a pattern is fixed in
        // place. It keeps the pattern aligned to the canvas rather than to the corner of the
        // scratch area.
        TsGCairo().cairo_translate(t_cairo, t_dx, t_dy);
        SetSource(t_cairo, p_source, false);
        // SOURCE stores the paint together with its own alpha. The combiner needs that unmixed
        // colour, as coverage is applied separately at the end.
        TsGCairo().cairo_set_operator(t_cairo, CAIRO_OPERATOR_SOURCE);
        TsGCairo().cairo_paint_with_alpha(t_cairo, p_source.pattern != nullptr ? p_source.alpha : 1);
        t_success = t_success && TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS;
        TsGCairo().cairo_destroy(t_cairo);
    }
    if (t_coverage_surface != nullptr)
    {
        // Finishing completes Cairo's writes and detaches it from the pixels, which are read
        // directly below and then given up.
        TsGCairo().cairo_surface_finish(t_coverage_surface);
        TsGCairo().cairo_surface_destroy(t_coverage_surface);
    }
    if (t_colour_surface != nullptr)
    {
        TsGCairo().cairo_surface_finish(t_colour_surface);
        TsGCairo().cairo_surface_destroy(t_colour_surface);
    }

    if (t_success)
    {
        // Cairo must be flushed before its pixels are touched behind its back, and told of the
        // changed rectangle afterwards, or it may work from stale contents.
        TsGCairo().cairo_surface_flush(p_canvas->surface);
        bool t_opaque = p_canvas->bitmap.kind == kTsGBitmapKindOpaque;
        // The stride counts bytes, so rows are stepped on a byte pointer; the left edge counts
        // pixels and is added after the cast.
        uint32_t *t_target = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(p_canvas->bitmap.pixels) +
                                                          size_t(t_area.top) * p_canvas->bitmap.stride) + t_area.left;
        for (uint32_t y = 0; y < t_height; y++)
        {
            uint8_t *t_cover = static_cast<uint8_t *>(t_coverage.pixels) + y * t_coverage.stride;
            uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_target) + y * p_canvas->bitmap.stride);
            for (uint32_t x = 0; x < t_width && p_shape.stipple; x++)
            {
                // Stippling keeps, at full coverage, the covered pixels whose
                // row and column parities within the shape's bounds differ.
                // (Unsigned: only the parity matters, and it survives wrapping.)
                uint32_t t_column = uint32_t(t_area.left) + x - uint32_t(t_shape_bounds.left);
                uint32_t t_line = uint32_t(t_area.top) + y - uint32_t(t_shape_bounds.top);
                if (t_cover[x] != 0)
                    t_cover[x] = ((t_column ^ t_line) & 1) != 0 ? 255 : 0;
            }
            // An opaque bitmap's alpha byte means nothing: the combiners see
            // it as opaque.
            for (uint32_t x = 0; x < t_width && t_opaque; x++)
                t_row[x] |= 0xFF000000;
        }
        // Coverage 0 leaves a pixel alone, 255 stores the combined result, and values between mix
        // the two, so antialiased edges blend under every operation.
        TsGTransferModeComposite(p_operation, t_target, int32_t(p_canvas->bitmap.stride), static_cast<const uint32_t *>(t_colour.pixels),
                                 int32_t(t_colour.stride), static_cast<const uint8_t *>(t_coverage.pixels), int32_t(t_coverage.stride),
                                 t_width, t_height);
        // The combiners may have written any alpha, so the opaque bitmap's alpha byte is set to
        // full again.
        for (uint32_t y = 0; y < t_height && t_opaque; y++)
        {
            uint32_t *t_row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(t_target) + y * p_canvas->bitmap.stride);
            for (uint32_t x = 0; x < t_width; x++)
                t_row[x] |= 0xFF000000;
        }
        TsGCairo().cairo_surface_mark_dirty_rectangle(p_canvas->surface, t_area.left, t_area.top, int(t_width),
                                                      int(t_height));
    }
    TsGBitmapFinalize(t_coverage);
    TsGBitmapFinalize(t_colour);
    return t_success || TsErrorThrow(kTsErrorCodeOutOfMemory);
}
} // namespace

// Picks one of four ways to draw: combining pixels for stipples and combiner modes, the direct
// route, Cairo with the source as it is, or Cairo through a group. Callers give the shape in
// device terms through its own transform; the canvas's transform is not applied here.
bool TsGCanvasDraw(TsGCanvas *p_canvas, const TsGSource &p_source, const TsGShape &p_shape, int32_t p_blend_mode)
{
    cairo_operator_t t_operator;
    int32_t t_operation;
    bool t_native = BlendModeToOperator(p_blend_mode, t_operator, t_operation);
    if (p_canvas->vector)
    {
        // A vector page has no pixels to combine with: a mode Cairo lacks
        // paints over what lies below, a stipple as its plain paint.
        if (!t_native)
            t_operator = CAIRO_OPERATOR_OVER;
    }
    else if (!t_native)
        return DrawCombined(p_canvas, p_source, p_shape, t_operation);
    else if (p_shape.stipple)
        return DrawCombined(p_canvas, p_source, p_shape, TsGBlendModeGetPixelOperation(TsGBlendMode(p_blend_mode)));

    // Tried for plain source-over before the clip is installed, so at this point Cairo's own clip
    // may still be that of an earlier draw. A false return falls through to Cairo.
    if (t_operator == CAIRO_OPERATOR_OVER && TsGCanvasDrawDirect(p_canvas, p_source, p_shape))
        return true;

    cairo_t *t_cairo = p_canvas->cairo;
    if (!TsGCanvasInstallClip(p_canvas))
        return false;
    // An empty log or an already installed clip leaves the matrix as it was, so it is reset here
    // for ApplyShape, which works in device space.
    TsGCairo().cairo_identity_matrix(t_cairo);
    TsGCairo().cairo_set_operator(t_cairo, t_operator);
    bool t_drawn;
    if (t_operator == CAIRO_OPERATOR_CLEAR || p_source.pattern == nullptr || p_source.alpha >= 1)
    {
        // Clearing needs no source; a solid colour carries the alpha itself.
        SetSource(t_cairo, p_source, true);
        t_drawn = ApplyShape(t_cairo, p_shape, 0, 0);
    }
    else
    {
        // A pattern scaled by an alpha: the shape is drawn into a group,
        // which is then painted with the alpha (coverage and alpha multiply).
        TsGCairo().cairo_push_group(t_cairo);
        TsGCairo().cairo_set_operator(t_cairo, CAIRO_OPERATOR_OVER);
        SetSource(t_cairo, p_source, true);
        t_drawn = ApplyShape(t_cairo, p_shape, 0, 0);
        TsGCairo().cairo_pop_group_to_source(t_cairo);
        TsGCairo().cairo_set_operator(t_cairo, t_operator);
        // The paint covers the whole clip, not just the shape. That works because the operators
        // that reach this point leave the destination alone where the group is transparent; CLEAR
        // would not, and is sent to the branch above.
        TsGCairo().cairo_paint_with_alpha(t_cairo, p_source.alpha);
    }
    // Replacing the source drops the context's reference to the pattern. TsGCanvasDrawSprite
    // finishes the surface behind its pattern as soon as this returns, so the context must not
    // hold on to it.
    TsGCairo().cairo_set_source_rgba(t_cairo, 0, 0, 0, 0);
    TsGCairo().cairo_new_path(t_cairo);
    if (TsGCairo().cairo_status(t_cairo) == CAIRO_STATUS_SUCCESS)
        return t_drawn || TsErrorThrow(kTsErrorCodeOutOfMemory);

    // A Cairo context in error stays in error: start a fresh one.
    TsGCairo().cairo_destroy(t_cairo);
    p_canvas->cairo = TsGCairo().cairo_create(p_canvas->surface);
    // The fresh context has no clip, so the record of what was installed is cleared and the next
    // draw replays the log.
    TsGClipEntryRelease(p_canvas->installed_clip);
    p_canvas->installed_clip = nullptr;
    p_canvas->clip_installed = false;
    return TsErrorThrow(kTsErrorCodeOutOfMemory);
}

// Draws a bitmap at whole-pixel device coordinates as a filled rectangle of the bitmap's size,
// with the bitmap as its pattern, so that it passes through the same clip and blend handling as
// other shapes.
bool TsGCanvasDrawSprite(TsGCanvas *p_canvas, const TsGBitmap &p_bitmap, int32_t p_x, int32_t p_y, uint32_t p_alpha, TsGBlendMode p_blend_mode)
{
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(p_bitmap);
    if (t_surface == nullptr)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    cairo_pattern_t *t_pattern = TsGCairo().cairo_pattern_create_for_surface(t_surface);
    cairo_matrix_t t_matrix;
    // The pattern matrix leads from device to bitmap, hence the minus signs: with p_x = 30, device
    // column 30 reads bitmap column 0.
    TsGCairo().cairo_matrix_init_translate(&t_matrix, -double(p_x), -double(p_y));
    TsGCairo().cairo_pattern_set_matrix(t_pattern, &t_matrix);
    TsGCairo().cairo_pattern_set_filter(t_pattern, CAIRO_FILTER_NEAREST);
    TsGPathRef t_rectangle = nullptr;
    bool t_success = TsGPathCreateMutable(t_rectangle);
    if (t_success)
    {
        TsGPathAddRectangle(t_rectangle, TsGRectangle{float(p_x), float(p_y), float(p_bitmap.width), float(p_bitmap.height)});
        t_success = TsGPathIsValid(t_rectangle);
    }
    if (t_success)
    {
        TsGShape t_shape{};
        t_shape.kind = kTsGShapeKindFill;
        t_shape.path = t_rectangle;
        t_shape.transform = TsGAffineTransformMakeIdentity();
        t_shape.rule = CAIRO_FILL_RULE_WINDING;
        // An alpha of 255 gives exactly 1, which lets TsGCanvasDraw skip the group; the colour
        // field is unused when there is a pattern.
        TsGSource t_source{0, t_pattern, p_alpha / 255.0};
        t_success = TsGCanvasDraw(p_canvas, t_source, t_shape, p_blend_mode);
    }
    TsGPathRelease(t_rectangle);
    TsGCairo().cairo_pattern_destroy(t_pattern);
    // The surface only wraps the caller's bitmap, so it is finished before returning and cannot
    // refer to those pixels afterwards.
    TsGCairo().cairo_surface_finish(t_surface);
    TsGCairo().cairo_surface_destroy(t_surface);
    return t_success;
}

// Draws one colour through a block of 8-bit coverage whose corner is at (p_left, p_top) in device
// space. Empty or null coverage succeeds and draws nothing.
bool TsGCanvasDrawCoverage(TsGCanvas *p_canvas, const uint8_t *p_coverage, size_t p_row_bytes, uint32_t p_width, uint32_t p_height,
                           int32_t p_left, int32_t p_top, uint32_t p_colour, TsGBlendMode p_blend_mode, bool p_antialias)
{
    if (p_coverage == nullptr || p_width == 0 || p_height == 0)
        return true;
    TsGBitmap t_bitmap{kTsGBitmapKindAlpha, p_width, p_height, p_row_bytes, const_cast<uint8_t *>(p_coverage), false};
    // Cairo accepts image rows only at multiples of four bytes. Tightly packed rows, such as 5
    // bytes for a width of 5, are copied one by one into a bitmap with a stride of its own; others
    // are used in place, so the coverage must stay valid during the call.
    if (p_row_bytes % 4 != 0)
    {
        if (!TsGBitmapAllocate(kTsGBitmapKindAlpha, p_width, p_height, false, t_bitmap))
            return false;
        for (uint32_t y = 0; y < p_height; y++)
            memcpy(static_cast<uint8_t *>(t_bitmap.pixels) + y * t_bitmap.stride, p_coverage + y * p_row_bytes, p_width);
    }
    cairo_surface_t *t_surface = TsGBitmapCreateSurface(t_bitmap);
    bool t_success = t_surface != nullptr;
    if (t_success)
    {
        TsGShape t_shape{};
        t_shape.kind = kTsGShapeKindMask;
        t_shape.mask = t_surface;
        t_shape.mask_x = p_left;
        t_shape.mask_y = p_top;
        t_shape.mask_filter = CAIRO_FILTER_NEAREST;
        t_shape.antialias = p_antialias;
        // The colour's alpha byte is overridden: the paint is opaque, and how much of it shows is
        // decided by the coverage alone.
        TsGSource t_source{p_colour | 0xFF000000, nullptr, 1};
        t_success = TsGCanvasDraw(p_canvas, t_source, t_shape, p_blend_mode);
        TsGCairo().cairo_surface_finish(t_surface);
        TsGCairo().cairo_surface_destroy(t_surface);
    }
    TsGBitmapFinalize(t_bitmap);
    return t_success || TsErrorThrow(kTsErrorCodeOutOfMemory);
}

// Adds the clips of one canvas, moved by (p_dx, p_dy), to those already on the other, so the
// result is the intersection of both. An empty log adds nothing. On failure the entries added so
// far stay on p_to.
bool TsGCanvasCopyClip(const TsGCanvas *p_from, TsGCanvas *p_to, float p_dx, float p_dy)
{
    uindex_t t_count = 0;
    for (const TsGClipEntry *t_entry = p_from->clip; t_entry != nullptr; t_entry = t_entry->previous)
        t_count++;
    if (t_count == 0)
        return true;
    const TsGClipEntry **t_entries;
    if (!TsMemoryNewArray(t_count, t_entries))
        return false;
    // Oldest first again, as in TsGClipReplay, so that TsGCanvasClipPath rebuilds the log in its
    // original order and can merge neighbouring rectangles.
    uindex_t i = t_count;
    for (const TsGClipEntry *t_entry = p_from->clip; t_entry != nullptr; t_entry = t_entry->previous)
        t_entries[--i] = t_entry;
    bool t_success = true;
    TsGAffineTransform t_offset = TsGAffineTransformMakeTranslation(p_dx, p_dy);
    for (i = 0; i < t_count && t_success; i++)
    {
        TsGPathRef t_outline = nullptr;
        // A null outline is passed on as null, so a clip that admits nothing still admits nothing
        // on the other canvas.
        if (t_entries[i]->outline != nullptr && !TsGPathCopyWithTransform(t_entries[i]->outline, t_offset, t_outline))
            t_success = false;
        else
            t_success = TsGCanvasClipPath(p_to, t_outline, t_entries[i]->rule, false, false);
        // The new entry holds its own reference to the moved copy, so this one is given up each
        // time round, whether or not the clip was added.
        TsGPathRelease(t_outline);
    }
    TsMemoryDeleteArray(t_entries);
    return t_success;
}
