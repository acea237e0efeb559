// Path drawing: the current path of a context, the fill rule and stroke
// attributes of its state, and fill, stroke, fill-and-stroke and clip.

#include "graphics/graphics-private.h"

namespace
{
// The current path, made when there is none; false when that fails.
bool CurrentPath(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return false;
    // Making the path on demand lets a caller add shapes without calling TsGContextBeginPath
    // first.
    if (p_context->path == nullptr && !TsGPathCreateMutable(p_context->path))
    {
        TsGContextInvalidate(p_context);
        return false;
    }
    return true;
}

void AfterPathChange(TsGContextRef p_context)
{
    // The path functions used for edits return nothing and record failure only in the path's own
    // flag, so it is carried over to the context after each edit.
    p_context->valid = TsGPathIsValid(p_context->path);
}

cairo_fill_rule_t FillRuleToCairo(TsGFillRule p_rule)
{
    // Any rule other than even-odd is treated as winding.
    return p_rule == kTsGFillRuleEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

void EndPath(TsGContextRef p_context)
{
    TsGPathRelease(p_context->path);
    // Null marks that there is no current path; without it the next operation would add to a path
    // this context has released.
    p_context->path = nullptr;
}

// Draws [p_path] with the paint of one side of the state; false when the
// paint cannot be made or memory runs out.
bool DrawPath(TsGContextRef p_context, TsGPathRef p_path, bool p_stroke)
{
    __TsGContextState *t_state = p_context->state;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    TsGShape t_shape{};
    t_shape.antialias = t_state->should_antialias;
    t_shape.path = p_path;
    // The context stores points as the caller gave them and reads the transform only now, so
    // changing the transform between building and drawing moves the whole path.
    t_shape.transform = t_canvas->transform;
    // Declared outside the branch because the shape keeps a pointer to it that must last until the
    // draw below.
    TsGStrokeParameters t_stroke{};
    if (p_stroke)
    {
        // Dashes that make no pattern (a length below 0, all lengths 0)
        // leave the stroke solid.
        t_shape.kind = kTsGShapeKindStroke;
        t_stroke.attr = t_state->stroke_attr;
        // The negated test makes a width of 0, a negative width or NaN a hairline of width 1.0.
        // With antialiasing a width of 1 becomes 1.01, while 2.5 stays 2.5. The attributes keep
        // the width as it was set.
        t_stroke.hairline = !(t_stroke.attr.width > 0);
        // A width of exactly 1 with antialiasing is widened a hair, so that
        // a line between pixels covers both fully rather than half each.
        t_stroke.width = t_stroke.hairline ? 1.0 : (t_stroke.attr.width == 1.0f && t_shape.antialias ? 1.01 : t_stroke.attr.width);
        t_shape.stroke = &t_stroke;
    }
    else
    {
        t_shape.kind = kTsGShapeKindFill;
        // The rule is read from the path and not from the state, so callers that fill must copy
        // the state's rule into the path first.
        t_shape.rule = FillRuleToCairo(p_path->fill_rule);
    }

    TsGPaint t_paint;
    TsGPaintSetupResult t_setup =
        p_stroke ? TsGContextSetupPaint(p_context, t_state->stroke_colour, t_state->stroke_pattern, t_state->stroke_gradient,
                                        t_state->stroke_paint_style, &t_shape, t_paint)
                 : TsGContextSetupPaint(p_context, t_state->fill_colour, t_state->fill_pattern, t_state->fill_gradient,
                                        t_state->fill_paint_style, &t_shape, t_paint);
    // Only an outright failure ends here. A result that is neither failed nor ready draws nothing
    // but still counts as success, so the caller goes on to end the path.
    if (t_setup == kTsGPaintSetupFailed)
        return false;
    // The stipple comes out of the paint setup, so it can be filled in only after that call,
    // although the setup itself is given the shape.
    t_shape.stipple = t_paint.stipple;

    bool t_success = true;
    if (t_setup == kTsGPaintSetupReady)
        t_success = TsGCanvasDraw(t_canvas, t_paint.source, t_shape, t_state->blend_mode);
    // The draw uses the paint's source, so the paint is finalized after it, and also when nothing
    // was drawn.
    TsGPaintFinalize(t_paint);
    return t_success;
}
} // namespace

// Like the stroke setters below, this only stores a value in the state. It is read when the path
// is drawn, so it also affects a path that is already built.
void TsGContextSetFillRule(TsGContextRef p_context, TsGFillRule p_rule)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->fill_rule = p_rule;
}

void TsGContextSetStrokeWidth(TsGContextRef p_context, float p_width)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->stroke_attr.width = p_width;
}

void TsGContextSetStrokeMiterLimit(TsGContextRef p_context, float p_limit)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->stroke_attr.miter_limit = p_limit;
}

void TsGContextSetStrokeJoinStyle(TsGContextRef p_context, TsGJoinStyle p_style)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->stroke_attr.join_style = p_style;
}

void TsGContextSetStrokeCapStyle(TsGContextRef p_context, TsGCapStyle p_style)
{
    if (TsGContextCanDraw(p_context))
        p_context->state->stroke_attr.cap_style = p_style;
}

void TsGContextBeginPath(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    // Beginning a path while one is still current is an error that invalidates the context. The
    // earlier path must first be ended by a fill, stroke or clip, and one made on demand counts
    // too.
    if (p_context->path != nullptr)
    {
        TsGContextInvalidate(p_context);
        return;
    }
    p_context->valid = TsGPathCreateMutable(p_context->path);
}

// The return leaves the function that uses the macro, so it fits only void functions with a
// p_context. It expands to several statements and must not stand under an if without braces.
// p_call is evaluated after CurrentPath, when the path is known to exist.
#define TS_CONTEXT_PATH_OPERATION(p_call)  \
    if (!CurrentPath(p_context))           \
        return;                            \
    p_call;                                \
    AfterPathChange(p_context)

void TsGContextMoveTo(TsGContextRef p_context, const TsGPoint &p_point)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathMoveTo(p_context->path, p_point));
}

void TsGContextLineTo(TsGContextRef p_context, const TsGPoint &p_point)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathLineTo(p_context->path, p_point));
}

void TsGContextQuadraticTo(TsGContextRef p_context, const TsGPoint &p_control, const TsGPoint &p_end)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathQuadraticTo(p_context->path, p_control, p_end));
}

void TsGContextCubicTo(TsGContextRef p_context, const TsGPoint &p_control1, const TsGPoint &p_control2, const TsGPoint &p_end)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathCubicTo(p_context->path, p_control1, p_control2, p_end));
}

void TsGContextArcTo(TsGContextRef p_context, const TsGSize &p_radii, float p_rotation, bool p_large_arc, bool p_sweep, const TsGPoint &p_end)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathArcTo(p_context->path, p_radii, p_rotation, p_large_arc, p_sweep, p_end));
}

void TsGContextCloseSubpath(TsGContextRef p_context)
{
    // With no current path this makes an empty one and leaves it empty, since closing a path
    // without verbs does nothing.
    TS_CONTEXT_PATH_OPERATION(TsGPathCloseSubpath(p_context->path));
}

void TsGContextAddRectangle(TsGContextRef p_context, const TsGRectangle &p_rectangle)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddRectangle(p_context->path, p_rectangle));
}

void TsGContextAddRoundedRectangle(TsGContextRef p_context, const TsGRectangle &p_rectangle, const TsGSize &p_radii)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddRoundedRectangle(p_context->path, p_rectangle, p_radii));
}

void TsGContextAddEllipse(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddEllipse(p_context->path, p_centre, p_size, p_rotation));
}

void TsGContextAddArc(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddArc(p_context->path, p_centre, p_size, p_rotation, p_start, p_finish));
}

void TsGContextAddSector(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddSector(p_context->path, p_centre, p_size, p_rotation, p_start, p_finish));
}

void TsGContextAddSegment(TsGContextRef p_context, const TsGPoint &p_centre, const TsGSize &p_size, float p_rotation, float p_start, float p_finish)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddSegment(p_context->path, p_centre, p_size, p_rotation, p_start, p_finish));
}

void TsGContextAddLine(TsGContextRef p_context, const TsGPoint &p_from, const TsGPoint &p_to)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddLine(p_context->path, p_from, p_to));
}

void TsGContextAddPolygon(TsGContextRef p_context, const TsGPoint *p_points, uindex_t p_count)
{
    // A count of 0 or a null array adds nothing, yet an empty current path may have been made by
    // then.
    TS_CONTEXT_PATH_OPERATION(TsGPathAddPolygon(p_context->path, p_points, p_count));
}

void TsGContextAddPolyline(TsGContextRef p_context, const TsGPoint *p_points, uindex_t p_count)
{
    TS_CONTEXT_PATH_OPERATION(TsGPathAddPolyline(p_context->path, p_points, p_count));
}

void TsGContextAddPath(TsGContextRef p_context, TsGPathRef p_path)
{
    // The outline is copied into the current path, so the caller keeps its own reference. A null
    // or invalid p_path makes the current path invalid, and the context with it.
    TS_CONTEXT_PATH_OPERATION(TsGPathAddPath(p_context->path, p_path));
}

void TsGContextAddDot(TsGContextRef p_context, const TsGPoint &p_point)
{
    // The point is a corner of the square, not its centre: a dot at (10,10) covers (10,10) to
    // (10.25,10.25).
    TsGContextAddRectangle(p_context, TsGRectangle{p_point.x, p_point.y, 0.25f, 0.25f});
}

#undef TS_CONTEXT_PATH_OPERATION

void TsGContextCopyPath(TsGContextRef p_context, TsGPathRef &r_path)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGPathRef t_copy = nullptr;
    // The current path stays in place for more edits, as a mutable path yields a separate
    // snapshot. With no current path the copy fails and the context becomes invalid.
    p_context->valid = TsGPathCopy(p_context->path, t_copy);
    // r_path is written only on success, and the caller then owns that reference.
    if (t_copy != nullptr)
        r_path = t_copy;
}

void TsGContextThicken(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGPathRef t_path = nullptr;
    p_context->valid = TsGPathThicken(p_context->path, p_context->state->stroke_attr, t_path) && TsGPathIsValid(t_path);
    if (p_context->valid)
    {
        // The old path is let go only once its replacement has proved valid; otherwise it stays
        // current while the context is marked invalid.
        TsGPathRelease(p_context->path);
        p_context->path = t_path;
    }
}

void TsGContextFlatten(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGPathRef t_path = nullptr;
    p_context->valid = TsGPathFlatten(p_context->path, p_context->state->flatness, t_path) && TsGPathIsValid(t_path);
    if (p_context->valid)
    {
        TsGPathRelease(p_context->path);
        p_context->path = t_path;
    }
}

void TsGContextSimplify(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context))
        return;
    TsGPathRef t_path = nullptr;
    p_context->valid = TsGPathSimplify(p_context->path, t_path) && TsGPathIsValid(t_path);
    if (p_context->valid)
    {
        TsGPathRelease(p_context->path);
        p_context->path = t_path;
    }
}

void TsGContextFill(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context) || p_context->path == nullptr)
        return;
    // DrawPath takes the rule from the path, so the state's rule has to be stored there before the
    // call.
    p_context->path->fill_rule = p_context->state->fill_rule;
    if (!DrawPath(p_context, p_context->path, false))
    {
        // After a failed draw the path is kept and the context turned invalid; only a successful
        // draw ends the path.
        TsGContextInvalidate(p_context);
        return;
    }
    EndPath(p_context);
}

void TsGContextStroke(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context) || p_context->path == nullptr)
        return;
    // No fill rule is copied here, because the stroke side of DrawPath does not read it.
    if (!DrawPath(p_context, p_context->path, true))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    EndPath(p_context);
}

void TsGContextFillAndStroke(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context) || p_context->path == nullptr)
        return;
    p_context->path->fill_rule = p_context->state->fill_rule;
    // The fill goes first so that the stroke lies over it, covering the inner half of the line's
    // width. A failed fill skips the stroke, and the path is ended only after both have succeeded.
    if (!DrawPath(p_context, p_context->path, false) || !DrawPath(p_context, p_context->path, true))
    {
        TsGContextInvalidate(p_context);
        return;
    }
    EndPath(p_context);
}

void TsGContextClip(TsGContextRef p_context)
{
    if (!TsGContextCanDraw(p_context) || p_context->path == nullptr)
        return;
    TsGCanvas *t_canvas = p_context->layer->canvas;
    // Set before the copy below, which carries the rule over to the outline.
    p_context->path->fill_rule = p_context->state->fill_rule;
    TsGPathRef t_outline = nullptr;
    // With a transform that cannot be inverted no outline is made, and the clip call receives null
    // in its place.
    bool t_singular = !TsGAffineTransformIsInvertible(t_canvas->transform);
    // The points are transformed now, so a later change of the canvas transform does not alter the
    // outline handed over.
    if ((!t_singular && !TsGPathCopyWithTransform(p_context->path, t_canvas->transform, t_outline)) ||
        !TsGCanvasClipPath(t_canvas, t_outline, FillRuleToCairo(p_context->state->fill_rule), p_context->state->should_antialias, false))
        TsGContextInvalidate(p_context);
    // Drops this function's own reference; null, from a singular transform or a failed copy, is
    // accepted.
    TsGPathRelease(t_outline);
    // Unlike a fill or stroke, a clip ends the path even when it failed.
    EndPath(p_context);
}
