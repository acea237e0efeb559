// The graphics context: the drawing interface translated into graphics
// library calls. State setters remember the legacy values and put the
// library state in line; every shape is one path, filled or stroked with
// the current paint, blend mode, opacity, antialiasing and clip.
//
// [SECTION] Construction and state
// [SECTION] Paints and lines
// [SECTION] Shapes
// [SECTION] Text, images, theme

#include "rendering/graphics_context.h"

#include "rendering/hooks.h"
#include "rendering/legacy_path.h"
#include "rendering/pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

// [SECTION] Construction and state

TsGraphicsContext::TsGraphicsContext(TsGContextRef p_gcontext) : m_gcontext(TsGContextRetain(p_gcontext))
{
    // Every constructor ends in initialise(), which reads the device transform through m_gcontext,
    // so that member must be settled first, even if only to null.
    initialise();
}

// Failure to get pixels does not show in the constructor's outcome: the object exists with a null
// m_gcontext, the case that devicetransform() and getclip() test for.
TsGraphicsContext::TsGraphicsContext(uint32_t p_width, uint32_t p_height, bool p_alpha) : m_gcontext(nullptr)
{
    // Set back to null explicitly, so the later null tests hold whatever a failed call left in the
    // reference argument.
    if (!TsGContextCreate(p_width, p_height, p_alpha, m_gcontext))
        m_gcontext = nullptr;
    initialise();
}

// The pixel pointer is passed on and not remembered here, so the destructor does not free the
// buffer itself; it only releases the library context made over it.
TsGraphicsContext::TsGraphicsContext(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_pixels, bool p_alpha)
    : m_gcontext(nullptr)
{
    if (!TsGContextCreateWithPixels(p_width, p_height, p_stride, p_pixels, p_alpha, m_gcontext))
        m_gcontext = nullptr;
    initialise();
}

// Gives back what the object owns: the pattern reference taken in setfillstyle(), the reference to
// the library context and the dash array allocated in setdashes().
TsGraphicsContext::~TsGraphicsContext()
{
    TsPatternRelease(m_pattern);
    TsGContextRelease(m_gcontext);
    TsMemoryDeleteArray(m_dash_lengths);
}

// Gives the remembered fields their first values. The pointers must be null before a setter runs,
// because setfillstyle() releases the old pattern and setdashes() deletes the old array.
void TsGraphicsContext::initialise()
{
    m_pattern = nullptr;
    m_pattern_x = m_pattern_y = 0;
    // The background is the colour drawtext_substring() paints behind text when p_image is set.
    m_background = getblack();
    // A fresh library context paints source-over at full opacity: srcCopy, 255.
    m_function = kTsContextInkSrcCopy;
    m_opacity = 255;
    // Remembered only; nothing of this reaches the library context yet.
    m_fill_style = kTsContextFillStyleSolid;
    // Width 0 stands for the thinnest line: insetrect() gives it the half-pixel margin of a line
    // one pixel wide.
    m_line_width = 0;
    m_line_style = kTsContextLineStyleSolid;
    m_cap_style = kTsContextCapStyleButt;
    m_join_style = kTsContextJoinStyleBevel;
    m_miter_limit = 0.0;
    m_dash_offset = 0;
    m_dash_lengths = nullptr;
    m_dash_count = 0;

    // A scale of 2 leaves all six components whole, while a scale of 1.5 or a shift by 0.5 sets
    // the flag. The test is made once, at construction, and setquality() relies on its answer.
    TsGAffineTransform t_device = devicetransform();
    m_is_nonintegral = false;
    for (float t_component : {t_device.a, t_device.b, t_device.c, t_device.d, t_device.tx, t_device.ty})
        if (t_component != std::floor(t_component))
            m_is_nonintegral = true;
    // Turned on here because setquality() leaves the library setting alone for such a context and
    // so would never turn it on itself.
    if (m_is_nonintegral)
        TsGContextSetShouldAntialias(m_gcontext, true);
    // Flatness limits how far the straight pieces that stand in for a curve may stray from it,
    // here one sixteenth.
    TsGContextSetFlatness(m_gcontext, 0.0625f);
}

TsGAffineTransform TsGraphicsContext::devicetransform() const
{
    // A context whose pixels could not be made has no library context.
    return m_gcontext != nullptr ? TsGContextGetDeviceTransform(m_gcontext) : TsGAffineTransformMakeIdentity();
}

// Opens a group that end() closes, so the two calls must pair up. A group from
// begin_with_effects() is closed the same way.
void TsGraphicsContext::begin(bool p_overlay)
{
    TsGContextBegin(m_gcontext, p_overlay);
}

void TsGraphicsContext::end()
{
    TsGContextEnd(m_gcontext);
}

// Only the library state is stacked. The fields of this class are not, so after restore()
// getlineatts() and getfillstyle() still answer the values last set. Each save() needs its
// restore().
void TsGraphicsContext::save()
{
    TsGContextSave(m_gcontext);
}

void TsGraphicsContext::restore()
{
    TsGContextRestore(m_gcontext);
}

static TsGRectangle TsGRectangleFromRectangle(const TsRectangle &p_rect)
{
    return TsGRectangleMake(p_rect.x, p_rect.y, p_rect.width, p_rect.height);
}

// The rectangle goes over as it is, without the widening to whole device pixels that setclip()
// does.
void TsGraphicsContext::cliprect(const TsRectangle &p_rect)
{
    TsGContextClipToRect(m_gcontext, TsGRectangleFromRectangle(p_rect));
}

// Maps the rectangle to device space, grows it outwards to whole pixels and maps it back. At a
// scale of 1.5, x 1 with width 3 becomes 1.5 to 6 on the device, then 1 to 6, and returns as x
// 0.667 with width 3.333.
TsGRectangle TsGraphicsContext::snaptodevice(const TsGRectangle &p_rect) const
{
    TsGAffineTransform t_device = devicetransform();
    TsGRectangle t_mapped = TsGRectangleApplyAffineTransform(p_rect, t_device);
    // A mirroring transform gives negative sizes: take the edges in order.
    double t_left = std::min(double(t_mapped.x), double(t_mapped.x) + t_mapped.width);
    double t_right = std::max(double(t_mapped.x), double(t_mapped.x) + t_mapped.width);
    double t_top = std::min(double(t_mapped.y), double(t_mapped.y) + t_mapped.height);
    double t_bottom = std::max(double(t_mapped.y), double(t_mapped.y) + t_mapped.height);
    // Low edges round down and high edges round up, so the result covers the whole input; edges
    // already on a pixel boundary stay put.
    t_left = std::floor(t_left);
    t_top = std::floor(t_top);
    t_right = std::ceil(t_right);
    t_bottom = std::ceil(t_bottom);
    TsGRectangle t_snapped = TsGRectangleMake(float(t_left), float(t_top), float(t_right - t_left), float(t_bottom - t_top));
    // The way back needs a device transform that has an inverse. The answer is in the caller's
    // coordinates again and may be fractional there.
    return TsGRectangleApplyAffineTransform(t_snapped, TsGAffineTransformInvert(t_device));
}

// Snapping first puts the clip edges on device pixel boundaries, so a pixel that the rectangle
// only partly covers is let through whole.
void TsGraphicsContext::setclip(const TsRectangle &p_rect)
{
    TsGContextSetClipToRect(m_gcontext, snaptodevice(TsGRectangleFromRectangle(p_rect)));
}

// [p_value] limited to the range of [T].
template <typename T> static T TsGraphicsContextClamp(int64_t p_value)
{
    // The comparison is made in 64 bits before narrowing, so nothing wraps round: for int16_t
    // 40000 becomes 32767, and for uint16_t -5 becomes 0.
    return T(std::clamp<int64_t>(p_value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

TsRectangle TsGraphicsContext::getclip() const
{
    // Without a library context nothing can be drawn, and the clip is answered as empty.
    if (m_gcontext == nullptr)
        return TsRectangle{0, 0, 0, 0};
    TsGIntegerRectangle t_bounds = TsGRectangleGetBounds(TsGContextGetClipBounds(m_gcontext));
    // Clips beyond the 16-bit rectangle stop at its limits.
    TsRectangle t_clip;
    // Position and size are limited one by one: a clip at x -40000 with width 70000 comes out as x
    // -32768 and width 65535.
    t_clip.x = TsGraphicsContextClamp<int16_t>(t_bounds.x);
    t_clip.y = TsGraphicsContextClamp<int16_t>(t_bounds.y);
    t_clip.width = TsGraphicsContextClamp<uint16_t>(int64_t(t_bounds.width));
    t_clip.height = TsGraphicsContextClamp<uint16_t>(int64_t(t_bounds.height));
    return t_clip;
}

// Moves the coordinate system so that the point (p_x, p_y) lands where the origin was. The shift
// is added to the current transform: calling it twice with 10 moves by 20, until clearorigin() is
// called.
void TsGraphicsContext::setorigin(int16_t p_x, int16_t p_y)
{
    TsGContextTranslateCTM(m_gcontext, -float(p_x), -float(p_y));
}

// Resets the whole current transform, so it undoes every setorigin() so far and not just the last
// one.
void TsGraphicsContext::clearorigin()
{
    TsGContextResetCTM(m_gcontext);
}

// Antialiasing is on for the one quality kTsContextQualityAntialiased and off for every other
// value.
void TsGraphicsContext::setquality(uint8_t p_quality)
{
    // A fractional device transform keeps antialiasing on.
    if (!m_is_nonintegral)
        TsGContextSetShouldAntialias(m_gcontext, p_quality == kTsContextQualityAntialiased);
}

// Translates an ink number into a library blend mode in three steps: inks singled out by the
// switch, then ranges mapped by arithmetic or by the table, then source-over for whatever is left.
// The arithmetic leans on both enumerations keeping their order and numbering.
TsGBlendMode TsGraphicsContextInkToBlendMode(uint32_t p_ink)
{
    // Inks 30 to 37, the Porter-Duff blends other than source-over.
    static const TsGBlendMode s_porter_duff[8] = {
        kTsGBlendModeDestinationOver, kTsGBlendModeSourceIn,   kTsGBlendModeDestinationIn,   kTsGBlendModeSourceOut,
        kTsGBlendModeDestinationOut,  kTsGBlendModeSourceAtop, kTsGBlendModeDestinationAtop, kTsGBlendModeXor,
    };
    // These inks are answered before the range tests run, so a range below may span one of them
    // without taking it over.
    switch (p_ink)
    {
    case kTsContextInkSrcCopy:
    case kTsContextInkSrcBic:
    case kTsContextInkNotSrcBic:
    case kTsContextInkBlendSrcOver:
        return kTsGBlendModeSourceOver;
    case kTsContextInkBlendClear:
        return kTsGBlendModeClear;
    case kTsContextInkBlendSrc:
        return kTsGBlendModeLegacyBlendSrc;
    case kTsContextInkBlendDst:
        return kTsGBlendModeLegacyBlendDst;
    case kTsContextInkBlendPlus:
        return kTsGBlendModePlusLighter;
    case kTsContextInkBlendHardLight:
        return kTsGBlendModeHardLight;
    case kTsContextInkBlendSoftLight:
        return kTsGBlendModeSoftLight;
    case kTsContextInkBlendDifference:
        return kTsGBlendModeDifference;
    case kTsContextInkBlendExclusion:
        return kTsGBlendModeExclusion;
    default:
        break;
    }
    // Ink 0 gives the legacy clear mode, ink 1 the mode after it and so on: both lists must run in
    // the same order. The ink is unsigned, so no lower bound is needed.
    if (p_ink <= kTsContextInkSet)
        return TsGBlendMode(kTsGBlendModeLegacyClear + int32_t(p_ink));
    // Here the mode number is the ink plus 26, and in the multiply to burn range it is the ink
    // minus 26. Renumbering either enumeration breaks both lines.
    if (p_ink >= kTsContextInkBlend && p_ink <= kTsContextInkAdMin)
        return TsGBlendMode(26 + int32_t(p_ink)); // legacy blend .. legacy adMin
    // The subtraction turns the ink into an index from 0 to 7, so the range must stay exactly as
    // long as the table.
    if (p_ink >= kTsContextInkBlendDstOver && p_ink <= kTsContextInkBlendXor)
        return s_porter_duff[p_ink - kTsContextInkBlendDstOver];
    if (p_ink >= kTsContextInkBlendMultiply && p_ink <= kTsContextInkBlendBurn)
        return TsGBlendMode(int32_t(p_ink) - 26); // multiply .. colour burn
    // An ink outside every range draws like a plain copy instead of failing.
    return kTsGBlendModeSourceOver;
}

// The ink itself is remembered, not the blend mode: several inks map to source-over and could not
// be told apart afterwards.
void TsGraphicsContext::setfunction(uint8_t p_ink)
{
    m_function = p_ink;
    TsGContextSetBlendMode(m_gcontext, TsGraphicsContextInkToBlendMode(p_ink));
}

// Scales 0 to 255 to the library's 0 to 1, so 128 becomes about 0.502. The paints keep their own
// alpha of 1, and this factor applies to them separately.
void TsGraphicsContext::setopacity(uint8_t p_opacity)
{
    m_opacity = p_opacity;
    TsGContextSetOpacity(m_gcontext, p_opacity / 255.0f);
}

// [SECTION] Paints and lines

void TsGraphicsContext::setforeground(const TsColor &p_color)
{
    // Only the high byte of each 16-bit component counts: 0xFFFF gives 255 and so 1.0, 0x80FF
    // gives 128 and so about 0.502.
    float t_red = (p_color.red >> 8) / 255.0f, t_green = (p_color.green >> 8) / 255.0f, t_blue = (p_color.blue >> 8) / 255.0f;
    // Fill and stroke get the same colour, because the draw and fill methods share one foreground.
    // The remembered fill style and pattern are not touched.
    TsGContextSetFillRGBAColor(m_gcontext, t_red, t_green, t_blue, 1);
    TsGContextSetStrokeRGBAColor(m_gcontext, t_red, t_green, t_blue, 1);
}

// Replaces the remembered dash pattern. The old array goes first, so null input, a zero count or a
// failed allocation all leave an empty pattern with the new offset.
void TsGraphicsContext::setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count)
{
    TsMemoryDeleteArray(m_dash_lengths);
    m_dash_lengths = nullptr;
    m_dash_count = 0;
    m_dash_offset = p_offset;
    if (p_dashes == nullptr || p_count == 0)
        return;
    float *t_lengths = nullptr;
    if (!TsMemoryNewArray(p_count, t_lengths))
        return;
    // A zero length would end the dashing: it becomes a sliver.
    for (uint32_t i = 0; i < p_count; i++)
        t_lengths[i] = p_dashes[i] != 0 ? float(p_dashes[i]) : 0.01f;
    // The array now belongs to the object, until the next call or the destructor deletes it.
    m_dash_lengths = t_lengths;
    m_dash_count = p_count;
    // Under a solid line the dashes are only kept; setlineatts() hands them over once the on-off
    // style is chosen. This lets the caller set style and dashes in either order.
    if (m_line_style != kTsContextLineStyleSolid)
        TsGContextSetStrokeDashes(m_gcontext, m_dash_offset, m_dash_lengths, m_dash_count);
}

// Remembers the style and sets the matching paint for fill and stroke alike. A tiled style with a
// pattern paints with the pattern's image, the two stippled styles with the stippled paint, and
// anything else with the solid one.
void TsGraphicsContext::setfillstyle(uint16_t p_style, TsPattern *p_pattern, int16_t p_x, int16_t p_y)
{
    // Retained before the old one goes, which may be the same pattern.
    TsPattern *t_old = m_pattern;
    m_pattern = nullptr;
    m_fill_style = p_style;
    if (p_style == kTsContextFillStyleTiled && p_pattern != nullptr)
    {
        TsGImageRef t_image = nullptr;
        TsGAffineTransform t_transform;
        // The lock yields an image and the transform that suits the device transform. When it
        // fails the library paint stays as it was, yet the pattern is still remembered below.
        if (TsPatternLockForContextTransform(p_pattern, devicetransform(), t_image, t_transform))
        {
            // Shifts the tiles so that their grid starts at the requested pattern origin.
            t_transform = TsGAffineTransformTranslate(t_transform, p_x, p_y);
            TsGImageFilter t_filter = kTsGImageFilterNone;
            (void)TsPatternGetFilter(p_pattern, t_filter); // a pattern without one draws unfiltered
            TsGContextSetFillPattern(m_gcontext, t_image, t_transform, t_filter);
            TsGContextSetStrokePattern(m_gcontext, t_image, t_transform, t_filter);
            // Unlocked only after both paints have been set from the image, and only on the path
            // where the lock succeeded.
            TsPatternUnlock(p_pattern, t_image);
        }
        m_pattern = TsPatternRetain(p_pattern);
        m_pattern_x = p_x;
        m_pattern_y = p_y;
    }
    else if (p_style == kTsContextFillStyleStippled || p_style == kTsContextFillStyleOpaqueStippled)
    {
        TsGContextSetFillPaintStyle(m_gcontext, kTsGPaintStyleStippled);
        TsGContextSetStrokePaintStyle(m_gcontext, kTsGPaintStyleStippled);
    }
    else
    {
        // Also reached for the tiled style with a null pattern: the paint is then solid while
        // m_fill_style still says tiled.
        TsGContextSetFillPaintStyle(m_gcontext, kTsGPaintStyleSolid);
        TsGContextSetStrokePaintStyle(m_gcontext, kTsGPaintStyleSolid);
    }
    TsPatternRelease(t_old);
}

// The pattern is lent without an extra reference, so a caller that needs it past the next
// setfillstyle() must retain it. It is null unless a tiled pattern was the last thing set; the
// offsets are those of the last tiled pattern.
void TsGraphicsContext::getfillstyle(uint16_t &r_style, TsPattern *&r_pattern, int16_t &r_x, int16_t &r_y)
{
    r_style = m_fill_style;
    r_pattern = m_pattern;
    r_x = int16_t(m_pattern_x);
    r_y = int16_t(m_pattern_y);
}

// Remembers the four attributes and sets the library stroke to match. A cap, join or line style
// that is not listed is remembered too, but leaves the library's setting as it was.
void TsGraphicsContext::setlineatts(uint16_t p_width, uint16_t p_style, uint16_t p_cap, uint16_t p_join)
{
    m_line_width = p_width;
    m_line_style = p_style;
    // The arrow bits are flags mixed in with the cap style. They are removed so that the switch
    // sees a plain style, and getlineatts() therefore never reports them.
    m_cap_style = p_cap & ~(kTsContextCapStyleStartArrow | kTsContextCapStyleEndArrow);
    m_join_style = p_join;
    TsGContextSetStrokeWidth(m_gcontext, float(p_width));
    switch (m_cap_style)
    {
    case kTsContextCapStyleButt:
        TsGContextSetStrokeCapStyle(m_gcontext, kTsGCapStyleButt);
        break;
    case kTsContextCapStyleRound:
        TsGContextSetStrokeCapStyle(m_gcontext, kTsGCapStyleRound);
        break;
    case kTsContextCapStyleSquare:
        TsGContextSetStrokeCapStyle(m_gcontext, kTsGCapStyleSquare);
        break;
    default:
        break;
    }
    // The on-off style uses whatever setdashes() stored last, and the solid style removes the
    // dashes from the library while m_dash_lengths keeps them for later.
    if (p_style == kTsContextLineStyleOnOffDash)
        TsGContextSetStrokeDashes(m_gcontext, m_dash_offset, m_dash_lengths, m_dash_count);
    else if (p_style == kTsContextLineStyleSolid)
        TsGContextSetStrokeDashes(m_gcontext, 0, nullptr, 0);
    switch (p_join)
    {
    case kTsContextJoinStyleRound:
        TsGContextSetStrokeJoinStyle(m_gcontext, kTsGJoinStyleRound);
        break;
    case kTsContextJoinStyleMiter:
        TsGContextSetStrokeJoinStyle(m_gcontext, kTsGJoinStyleMiter);
        break;
    case kTsContextJoinStyleBevel:
        TsGContextSetStrokeJoinStyle(m_gcontext, kTsGJoinStyleBevel);
        break;
    default:
        break;
    }
}

// Answers the remembered values, so passing them back to setlineatts() brings the same line back.
void TsGraphicsContext::getlineatts(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap, uint16_t &r_join)
{
    r_width = m_line_width;
    r_style = m_line_style;
    r_cap = m_cap_style;
    r_join = m_join_style;
}

// Kept apart from setlineatts(), which does not change the miter limit.
void TsGraphicsContext::setmiterlimit(double p_limit)
{
    m_miter_limit = p_limit;
    TsGContextSetStrokeMiterLimit(m_gcontext, float(p_limit));
}

// Makes the gradient the paint of both fill and stroke. Nothing is remembered in the fields, so
// getfillstyle() does not tell of it.
void TsGraphicsContext::setgradient(const TsGradientFill *p_gradient)
{
    // Without a usable ramp the current paint simply stays; this is not a way to get back to a
    // solid colour.
    if (p_gradient == nullptr || TsGradientFillGetKind(*p_gradient) == kTsGradientFillKindNone || p_gradient->ramp_length == 0 ||
        p_gradient->ramp == nullptr)
        return;
    uint16_t t_kind = TsGradientFillGetKind(*p_gradient);
    // The kinds from linear to sqrtXY must stand in the same order as the library's functions, as
    // the difference is cast straight across. A kind outside them is drawn as linear.
    TsGGradientFunction t_function = t_kind >= kTsGradientFillKindLinear && t_kind <= kTsGradientFillKindSqrtXY
                                         ? TsGGradientFunction(t_kind - kTsGradientFillKindLinear)
                                         : kTsGGradientFunctionLinear;
    TsGImageFilter t_filter = TsGradientFillGetQuality(*p_gradient) == 1 ? kTsGImageFilterMedium : kTsGImageFilterNone;
    uint32_t t_count = p_gradient->ramp_length;
    float *t_stops = nullptr;
    uint32_t *t_colours = nullptr;
    if (!TsMemoryNewArray(t_count, t_stops) || !TsMemoryNewArray(t_count, t_colours))
    {
        // Only the stops can be held here: the second allocation either failed or, after a failure
        // of the first, was not tried.
        TsMemoryDeleteArray(t_stops);
        return;
    }
    for (uint32_t i = 0; i < t_count; i++)
    {
        // Ramp offsets run from 0 to 65535 and the library's stops from 0 to 1.
        t_stops[i] = float(p_gradient->ramp[i].offset) / 65535.0f;
        t_colours[i] = p_gradient->ramp[i].colour;
    }
    // The gradient's unit square spans from the origin along primary and secondary.
    TsGAffineTransform t_transform;
    // The transform sends (0,0) to the origin, (1,0) to primary and (0,1) to secondary. With
    // origin (10,20), primary (110,20) and secondary (10,70) it is a 100, d 50, tx 10, ty 20, so
    // the middle (0.5,0.5) lands on (60,45).
    t_transform.a = float(p_gradient->primary.x - p_gradient->origin.x);
    t_transform.b = float(p_gradient->primary.y - p_gradient->origin.y);
    t_transform.c = float(p_gradient->secondary.x - p_gradient->origin.x);
    t_transform.d = float(p_gradient->secondary.y - p_gradient->origin.y);
    t_transform.tx = float(p_gradient->origin.x);
    t_transform.ty = float(p_gradient->origin.y);
    bool t_mirror = TsGradientFillGetMirror(*p_gradient), t_wrap = TsGradientFillGetWrap(*p_gradient);
    uint32_t t_repeat = TsGradientFillGetRepeat(*p_gradient);
    TsGContextSetFillGradient(m_gcontext, t_function, t_stops, t_colours, t_count, t_mirror, t_wrap, t_repeat, t_transform, t_filter);
    TsGContextSetStrokeGradient(m_gcontext, t_function, t_stops, t_colours, t_count, t_mirror, t_wrap, t_repeat, t_transform, t_filter);
    // The arrays serve both calls above, so they may go only now.
    TsMemoryDeleteArray(t_stops);
    TsMemoryDeleteArray(t_colours);
}

// [SECTION] Shapes

TsGRectangle TsGraphicsContext::insetrect(const TsRectangle &p_rect, bool p_inside, bool p_fill) const
{
    // A stroke is centred on its path, so keeping it inside means moving the path in by half the
    // line width. A 10 by 10 rectangle at 0 with width 4 becomes 2,2 sized 6 by 6, and the stroke
    // then reaches 0 and 10. Width 0 gives a half-pixel margin, which puts a thin outline on pixel
    // centres. A fill moves in only when p_inside is set.
    float t_margin;
    if (p_fill)
        t_margin = !p_inside ? 0 : (m_line_width == 0 ? 0.5f : m_line_width / 2.0f);
    else
        t_margin = m_line_width == 0 ? 0.5f : (p_inside ? m_line_width / 2.0f : 0);
    // A rectangle narrower than its line would turn inside out: width 3 with line width 4 gives
    // -1, which is held at 0.
    return TsGRectangleMake(p_rect.x + t_margin, p_rect.y + t_margin, std::max(0.0f, p_rect.width - 2 * t_margin),
                            std::max(0.0f, p_rect.height - 2 * t_margin));
}

// A half-pixel integer leaving as a float.
static TsGPoint TsGraphicsContextHalf(double p_x, double p_y)
{
    // The fraction is cut towards zero before halving, so each coordinate lands on a multiple of a
    // half: 7.9 becomes 7 and then 3.5, and -7.9 becomes -3.5.
    return TsGPointMake(float(std::trunc(p_x) * 0.5), float(std::trunc(p_y) * 0.5));
}

// One legacy arc piece of at most 90 degrees, centre and radii in half-pixels.
static void TsGraphicsContextAddArcPiece(TsGContextRef p_context, int64_t p_cx, int64_t p_cy, int64_t p_rx, int64_t p_ry,
                                         int32_t p_start, int32_t p_end, bool p_first)
{
    // Adds one Bézier curve for the piece from p_start to p_end in degrees. Angles run
    // anticlockwise from the right; since y grows downwards, the sine is subtracted.
    double kx, ky;
    if (p_end - p_start == 90)
    {
        // 36195 / 65536 ≈ 4/3·tan(22.5°), the handle of a quarter circle.
        kx = double(p_rx * 36195 / 65536);
        ky = double(p_ry * 36195 / 65536);
    }
    else
    {
        // The handle length is 4/3 of the tangent of a quarter of the sweep; dividing by 720 does
        // both the quartering and the change to radians. For 45 degrees and radius 30 that is
        // 7.96, cut to 7.
        double t = tan((p_end - p_start) * M_PI / 720);
        kx = std::trunc(p_rx * 4 * t / 3);
        ky = std::trunc(p_ry * 4 * t / 3);
    }
    double c1 = cos(p_start * M_PI / 180), s1 = sin(p_start * M_PI / 180);
    double c2 = cos(p_end * M_PI / 180), s2 = sin(p_end * M_PI / 180);
    double x0 = p_cx + p_rx * c1, y0 = p_cy - p_ry * s1;
    double x3 = p_cx + p_rx * c2, y3 = p_cy - p_ry * s2;
    // Only the first piece moves the pen. Later ones go on from the point the last curve ended at,
    // which keeps the arc a single subpath.
    if (p_first)
        TsGContextMoveTo(p_context, TsGraphicsContextHalf(x0, y0));
    // One handle runs forward along the tangent at the start, the other back along the tangent at
    // the end. With centre (50,80), radii 30 and 40 and angles 0 to 90, the half-pixel points are
    // (80,80), (80,58), (66,40) and (50,40).
    TsGContextCubicTo(p_context, TsGraphicsContextHalf(x0 - s1 * kx, y0 - c1 * ky), TsGraphicsContextHalf(x3 + s2 * kx, y3 + c2 * ky),
                      TsGraphicsContextHalf(x3, y3));
}

// The legacy arc of the ellipse in [p_rect]; answers its centre in half-pixels.
static void TsGraphicsContextAddArc(TsGContextRef p_context, const TsGRectangle &p_rect, uint16_t p_start, uint16_t p_angle,
                                    int64_t &r_cx, int64_t &r_cy)
{
    // Twice the centre of a rectangle is 2x plus its width, and twice the radius is the width
    // itself, so no halves are lost. A rectangle at 10,20 sized 30 by 40 has centre (50,80) and
    // radii 30 and 40 in half-pixels.
    r_cx = int64_t(std::trunc(2.0 * p_rect.x + p_rect.width));
    r_cy = int64_t(std::trunc(2.0 * p_rect.y + p_rect.height));
    int64_t rx = int64_t(std::trunc(p_rect.width)), ry = int64_t(std::trunc(p_rect.height));
    // Sweeps beyond a full turn stop at 360, and the start is brought into 0 to 359.
    int32_t t_remaining = std::min<int32_t>(p_angle, 360);
    int32_t t_start = p_start % 360;
    bool t_first = true;
    while (t_remaining > 0)
    {
        // Pieces end at multiples of 90 degrees, so whole quadrants take the fixed handle factor.
        // Start 45 with sweep 180 gives 45 to 90, 90 to 180 and 180 to 225.
        int32_t t_piece = std::min<int32_t>(t_remaining, 90 - t_start % 90);
        TsGraphicsContextAddArcPiece(p_context, r_cx, r_cy, rx, ry, t_start, t_start + t_piece, t_first);
        t_first = false;
        t_start += t_piece;
        t_remaining -= t_piece;
    }
}

static void TsGraphicsContextAddSegment(TsGContextRef p_context, const TsGRectangle &p_rect, uint16_t p_start, uint16_t p_angle)
{
    // A sweep of 0 would add no curve, and the line to the centre would then have no starting
    // point.
    if (p_rect.width == 0 || p_rect.height == 0 || p_angle == 0)
        return;
    int64_t t_cx, t_cy;
    TsGraphicsContextAddArc(p_context, p_rect, p_start, p_angle, t_cx, t_cy);
    // From the end of the arc a line goes to the centre, turned back from half-pixels, and closing
    // the subpath draws the second radius to the start of the arc.
    TsGContextLineTo(p_context, TsGPointMake(t_cx * 0.5f, t_cy * 0.5f));
    TsGContextCloseSubpath(p_context);
}

static void TsGraphicsContextAddRoundedRectangle(TsGContextRef p_context, const TsGRectangle &p_rect, float p_radius)
{
    // All the work is done in whole half-pixels: sides, position and radius are doubled and cut to
    // integers, and h() halves them again on the way out.
    int64_t W = int64_t(std::trunc(2.0 * p_rect.width)), H = int64_t(std::trunc(2.0 * p_rect.height));
    int64_t X = int64_t(std::trunc(2.0 * p_rect.x)), Y = int64_t(std::trunc(2.0 * p_rect.y));
    int64_t R = int64_t(std::trunc(2.0 * p_radius));
    // Each radius is limited to half of its own side, so the corners may become elliptical. With W
    // 20, H 60 and R 16, rx is 10 and ry stays 16. A radius of 0 leaves a plain rectangle.
    int64_t rx = std::min<int64_t>(W / 2, R), ry = std::min<int64_t>(H / 2, R);
    int64_t kx = rx * 36195 / 65536, ky = ry * 36195 / 65536;
    // L, T, Rt and B are where the straight sides meet the corners; X, Y, t_right and t_bottom are
    // the outer edges.
    int64_t L = X + rx, T = Y + ry, Rt = X + W - rx, B = Y + H - ry, t_right = X + W, t_bottom = Y + H;
    auto h = [](int64_t p_x, int64_t p_y) { return TsGPointMake(p_x * 0.5f, p_y * 0.5f); };
    // The outline starts at the right end of the top side and runs clockwise on screen. The top
    // side itself is drawn by closing the subpath.
    TsGContextMoveTo(p_context, h(Rt, Y));
    TsGContextCubicTo(p_context, h(Rt + kx, Y), h(t_right, T - ky), h(t_right, T));
    TsGContextLineTo(p_context, h(t_right, B));
    TsGContextCubicTo(p_context, h(t_right, B + ky), h(Rt + kx, t_bottom), h(Rt, t_bottom));
    TsGContextLineTo(p_context, h(L, t_bottom));
    TsGContextCubicTo(p_context, h(L - kx, t_bottom), h(X, B + ky), h(X, B));
    TsGContextLineTo(p_context, h(X, T));
    TsGContextCubicTo(p_context, h(X, T - ky), h(L - kx, Y), h(L, Y));
    TsGContextCloseSubpath(p_context);
}

// The half-pixel shift puts the line through pixel centres: a line of width 1 at y 5 runs along
// 5.5 and covers exactly the row from 5 to 6.
void TsGraphicsContext::drawline(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2)
{
    TsGContextBeginPath(m_gcontext);
    TsGContextAddLine(m_gcontext, TsGPointMake(p_x1 + 0.5f, p_y1 + 0.5f), TsGPointMake(p_x2 + 0.5f, p_y2 + 0.5f));
    TsGContextStroke(m_gcontext);
}

void TsGraphicsContext::drawlines(const TsPoint *p_points, uint16_t p_count, bool p_closed)
{
    if (p_points == nullptr || p_count == 0)
        return;
    // A single point has no length to stroke, so it is drawn as a dot under stroke settings that
    // hold only until the restore below.
    if (p_count == 1)
    {
        // A square dot about as wide as the line, leaving the stroke attributes be.
        TsGContextSave(m_gcontext);
        TsGContextSetStrokeJoinStyle(m_gcontext, kTsGJoinStyleMiter);
        TsGContextSetStrokeCapStyle(m_gcontext, kTsGCapStyleButt);
        TsGContextSetStrokeMiterLimit(m_gcontext, 4);
        TsGContextBeginPath(m_gcontext);
        TsGContextAddDot(m_gcontext, TsGPointMake(p_points[0].x + 0.5f, p_points[0].y + 0.5f));
        TsGContextStroke(m_gcontext);
        TsGContextRestore(m_gcontext);
        return;
    }
    TsGPoint *t_points = nullptr;
    // If the points cannot be allocated, nothing is drawn.
    if (!TsMemoryNewArray(p_count, t_points))
        return;
    for (uint32_t i = 0; i < p_count; i++)
        t_points[i] = TsGPointMake(p_points[i].x + 0.5f, p_points[i].y + 0.5f);
    TsGContextBeginPath(m_gcontext);
    // The closed form also joins the last point to the first, so that corner gets a line join
    // instead of two caps.
    if (p_closed)
        TsGContextAddPolygon(m_gcontext, t_points, p_count);
    else
        TsGContextAddPolyline(m_gcontext, t_points, p_count);
    TsGContextStroke(m_gcontext);
    TsMemoryDeleteArray(t_points);
}

// All segments go into one path and one stroke, so under partial opacity a crossing is painted
// once and not twice. The coordinates are taken without the half-pixel shift of drawline().
void TsGraphicsContext::drawsegments(const TsLineSegment *p_segments, uint16_t p_count)
{
    if (p_segments == nullptr || p_count == 0)
        return;
    TsGContextBeginPath(m_gcontext);
    for (uint32_t i = 0; i < p_count; i++)
    {
        TsGContextMoveTo(m_gcontext, TsGPointMake(p_segments[i].x1, p_segments[i].y1));
        TsGContextLineTo(m_gcontext, TsGPointMake(p_segments[i].x2, p_segments[i].y2));
    }
    TsGContextStroke(m_gcontext);
}

void TsGraphicsContext::drawrect(const TsRectangle &p_rect, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    TsGContextAddRectangle(m_gcontext, insetrect(p_rect, p_inside, false));
    TsGContextStroke(m_gcontext);
}

void TsGraphicsContext::fillrect(const TsRectangle &p_rect, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    TsGContextAddRectangle(m_gcontext, insetrect(p_rect, p_inside, true));
    TsGContextFill(m_gcontext);
}

// The rectangles are filled at their full size, with no inset for the line width. Being one path,
// they take the paint in a single pass.
void TsGraphicsContext::fillrects(const TsRectangle *p_rects, uint16_t p_count)
{
    if (p_rects == nullptr || p_count == 0)
        return;
    TsGContextBeginPath(m_gcontext);
    for (uint32_t i = 0; i < p_count; i++)
        TsGContextAddRectangle(m_gcontext, TsGRectangleFromRectangle(p_rects[i]));
    TsGContextFill(m_gcontext);
}

void TsGraphicsContext::fillpolygon(const TsPoint *p_points, uint16_t p_count)
{
    if (p_points == nullptr || p_count == 0)
        return;
    TsGPoint *t_points = nullptr;
    if (!TsMemoryNewArray(p_count, t_points))
        return;
    // Filled corners are shifted by a quarter pixel, where stroked points take a half: a corner at
    // 10 goes in at 10.25 here and at 10.5 in drawlines().
    for (uint32_t i = 0; i < p_count; i++)
        t_points[i] = TsGPointMake(p_points[i].x + 0.25f, p_points[i].y + 0.25f);
    TsGContextBeginPath(m_gcontext);
    TsGContextAddPolygon(m_gcontext, t_points, p_count);
    TsGContextFill(m_gcontext);
    TsMemoryDeleteArray(t_points);
}

void TsGraphicsContext::drawroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    // The argument is halved, so p_radius is in effect the corner's diameter: 16 makes a corner of
    // radius 8 pixels.
    TsGraphicsContextAddRoundedRectangle(m_gcontext, insetrect(p_rect, p_inside, false), p_radius * 0.5f);
    TsGContextStroke(m_gcontext);
}

void TsGraphicsContext::fillroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    TsGraphicsContextAddRoundedRectangle(m_gcontext, insetrect(p_rect, p_inside, true), p_radius * 0.5f);
    TsGContextFill(m_gcontext);
}

// Strokes the curve alone, without the radii that drawsegment() adds. An empty rectangle or a
// sweep of 0 leaves the path empty.
void TsGraphicsContext::drawarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    TsGRectangle t_rect = insetrect(p_rect, p_inside, false);
    TsGContextBeginPath(m_gcontext);
    if (t_rect.width > 0 && t_rect.height > 0 && p_angle != 0)
    {
        int64_t t_cx, t_cy;
        TsGraphicsContextAddArc(m_gcontext, t_rect, p_start, p_angle, t_cx, t_cy);
        // A full ellipse is closed so that its ends meet in a join; a shorter arc stays open and
        // shows its caps.
        if (std::min<uint16_t>(p_angle, 360) == 360)
            TsGContextCloseSubpath(m_gcontext);
    }
    TsGContextStroke(m_gcontext);
}

// Strokes the outline of the wedge: the arc and both radii to the centre.
void TsGraphicsContext::drawsegment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    TsGraphicsContextAddSegment(m_gcontext, insetrect(p_rect, p_inside, false), p_start, p_angle);
    TsGContextStroke(m_gcontext);
}

// Fills the same wedge that drawsegment() outlines, with the inset meant for fills.
void TsGraphicsContext::fillarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside)
{
    TsGContextBeginPath(m_gcontext);
    TsGraphicsContextAddSegment(m_gcontext, insetrect(p_rect, p_inside, true), p_start, p_angle);
    TsGContextFill(m_gcontext);
}

// The converted path is a reference of its own and must be released here; when no path can be
// made, nothing is drawn.
void TsGraphicsContext::drawpath(TsPath *p_path)
{
    TsGPathRef t_path = TsGPathFromTsPath(p_path);
    if (t_path == nullptr)
        return;
    TsGContextBeginPath(m_gcontext);
    TsGContextAddPath(m_gcontext, t_path);
    TsGContextStroke(m_gcontext);
    TsGPathRelease(t_path);
}

void TsGraphicsContext::fillpath(TsPath *p_path, bool p_evenodd)
{
    TsGPathRef t_path = TsGPathFromTsPath(p_path);
    if (t_path == nullptr)
        return;
    // The save and restore keep the even-odd rule to this one fill. Without p_evenodd the rule
    // already in force is used.
    TsGContextSave(m_gcontext);
    if (p_evenodd)
        TsGContextSetFillRule(m_gcontext, kTsGFillRuleEvenOdd);
    TsGContextBeginPath(m_gcontext);
    TsGContextAddPath(m_gcontext, t_path);
    TsGContextFill(m_gcontext);
    TsGContextRestore(m_gcontext);
    TsGPathRelease(t_path);
}

// [SECTION] Text, images, theme

void TsGraphicsContext::drawtext(float p_x, int16_t p_y, TsStringRef p_string, TsFont *p_font, bool p_image,
                                 TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction)
{
    // Tested here because the length is asked for before drawtext_substring() can make its own
    // test.
    if (p_string == nullptr)
        return;
    drawtext_substring(p_x, p_y, p_string, TsRangeMake(0, TsStringGetLength(p_string)), p_font, p_image, p_breaking, p_direction);
}

void TsGraphicsContext::drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font,
                                           bool p_image, TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction)
{
    // Without the fonts of the text subsystem there is nothing to draw text with.
    if (p_string == nullptr || p_range.length == 0 || Tscontextdrawtexthook == nullptr)
        return;
    // The background box needs both the width and the font's metrics; without either hook the text
    // is still drawn, only without its box.
    if (p_image && Tscontextmeasuretexthook != nullptr && Tscontextfontmetricshook != nullptr)
    {
        double t_width = std::ceil(double(Tscontextmeasuretexthook(p_string, p_range, p_font, devicetransform())));
        int32_t t_ascent = 0, t_descent = 0;
        Tscontextfontmetricshook(p_font, t_ascent, t_descent);
        // setforeground() changes library paint only, so the restore below brings the text's own
        // paint back before the text is drawn.
        TsGContextSave(m_gcontext);
        setforeground(m_background);
        TsRectangle t_box;
        t_box.x = TsGraphicsContextClamp<int16_t>(int64_t(std::trunc(p_x)));
        // p_y is the baseline, so the box starts one ascent above it. With y 100, ascent 12 and
        // descent 4 it runs from 88 with height 16.
        t_box.y = TsGraphicsContextClamp<int16_t>(int64_t(p_y) - t_ascent);
        // An infinite or undefined width becomes 0, and a huge one is cut to 65535 before the
        // cast, since converting a double beyond the integer's range is undefined.
        t_box.width = TsGraphicsContextClamp<uint16_t>(std::isfinite(t_width) ? int64_t(std::min(t_width, 65535.0)) : 0);
        t_box.height = TsGraphicsContextClamp<uint16_t>(int64_t(t_ascent) + t_descent);
        fillrect(t_box, false);
        TsGContextRestore(m_gcontext);
    }
    Tscontextdrawtexthook(m_gcontext, p_x, p_y, p_string, p_range, p_font, p_direction == kTsDrawTextDirectionRTL,
                          p_breaking == kTsDrawTextBreakingAuto);
}

// Draws an image in one of two ways: as a whole under a transform, or cut into nine parts around a
// centre when only the middle is to stretch.
void TsGraphicsContext::drawimage(const TsImageDescriptor &p_image, int16_t p_sx, int16_t p_sy, uint16_t p_sw, uint16_t p_sh,
                                  int16_t p_dx, int16_t p_dy)
{
    if (p_image.image == nullptr)
        return;
    float W = float(TsGImageGetWidth(p_image.image)), H = float(TsGImageGetHeight(p_image.image));
    // A scale of 0 counts as not given and is read as 1, which also keeps the divisions below from
    // dividing by zero.
    float xs = p_image.x_scale != 0 ? p_image.x_scale : 1, ys = p_image.y_scale != 0 ? p_image.y_scale : 1;
    // The image's corner is placed so that source point (p_sx, p_sy) falls on (p_dx, p_dy): source
    // 10 and destination 50 put the corner at 40.
    float ox = float(p_dx) - p_sx, oy = float(p_dy) - p_sy;
    bool t_has_transform = (p_image.flags & kTsImageDescriptorHasTransform) != 0;
    TsGImageFilter t_filter = p_image.filter;

    // The nine parts are upright rectangles, so a transform that turns or slants the image takes
    // the whole-image way even when a centre is given.
    if ((p_image.flags & kTsImageDescriptorHasCenter) == 0 || p_image.transform.b != 0 || p_image.transform.c != 0)
    {
        TsGContextSave(m_gcontext);
        // The clip is set before the transform changes, so it is measured in the caller's
        // coordinates. With a source offset of 0,0 no clip is set and p_sw and p_sh play no part.
        if (p_sx != 0 || p_sy != 0)
            TsGContextClipToRect(m_gcontext, TsGRectangleMake(p_dx, p_dy, p_sw, p_sh));
        if (t_has_transform)
        {
            // The descriptor's transform acts about the image's corner.
            TsGAffineTransform t_about = TsGAffineTransformConcat(
                TsGAffineTransformMakeTranslation(ox, oy),
                TsGAffineTransformConcat(p_image.transform, TsGAffineTransformMakeTranslation(-ox, -oy)));
            TsGContextConcatCTM(m_gcontext, t_about);
        }
        if (xs != 1 || ys != 1)
        {
            // Scales about the image's corner, which therefore stays in place: with x_scale 2 an
            // image 200 pixels wide covers 100 units.
            TsGContextTranslateCTM(m_gcontext, ox, oy);
            TsGContextScaleCTM(m_gcontext, 1 / xs, 1 / ys);
            TsGContextTranslateCTM(m_gcontext, -ox, -oy);
        }
        // Only JPEG and PNG data go along in encoded form next to the decoded image; other kinds,
        // or no data, use the decoded image alone.
        TsGImageEncoding t_encoding = p_image.data == nullptr                     ? kTsGImageEncodingNone
                                      : p_image.data_kind == kTsImageDataKindJPEG ? kTsGImageEncodingJPEG
                                      : p_image.data_kind == kTsImageDataKindPNG  ? kTsGImageEncodingPNG
                                                                                  : kTsGImageEncodingNone;
        if (t_encoding != kTsGImageEncodingNone)
            TsGContextDrawEncodedImage(m_gcontext, p_image.image, t_encoding, p_image.data, p_image.data_size,
                                       TsGRectangleMake(ox, oy, W, H), t_filter);
        else
            TsGContextDrawImage(m_gcontext, p_image.image, TsGRectangleMake(ox, oy, W, H), t_filter);
        TsGContextRestore(m_gcontext);
        return;
    }

    // A nine-part image: the parts outside the centre keep their size.
    TsGContextSave(m_gcontext);
    TsGRectangle K = p_image.center;
    if (xs != 1 || ys != 1)
    {
        TsGContextTranslateCTM(m_gcontext, ox, oy);
        TsGContextScaleCTM(m_gcontext, 1 / xs, 1 / ys);
        TsGContextTranslateCTM(m_gcontext, -ox, -oy);
        // The centre is given in unscaled units while W and H count image pixels, so it is
        // multiplied up: x 5 and width 10 with scale 2 become 10 and 20.
        K = TsGRectangleMake(K.x * xs, K.y * ys, K.width * xs, K.height * ys);
    }
    // The cuts are moved outwards to whole image pixels, so no source pixel is split between two
    // parts.
    float L = std::floor(K.x), T = std::floor(K.y), R = std::ceil(K.x + K.width), B = std::ceil(K.y + K.height);
    // Only the transform's two scale factors count here: an image 30 wide with factor 3 is drawn
    // 90 wide.
    float DW = W * (t_has_transform ? p_image.transform.a : 1), DH = H * (t_has_transform ? p_image.transform.d : 1);
    // These are the borders that keep their size. They are held at 0 or more in case the centre
    // reaches past the image.
    float t_left = std::max(0.0f, L), t_top = std::max(0.0f, T), t_right = std::max(0.0f, W - R), t_bottom = std::max(0.0f, H - B);
    // The middle takes what the borders leave: an image 30 wide with its centre from 10 to 20,
    // drawn 90 wide, has columns of 10, 70 and 10. Snapping the middle to device pixels puts the
    // seams on pixel edges, and the borders take up the small difference.
    TsGRectangle t_middle = snaptodevice(TsGRectangleMake(ox + t_left, oy + t_top, DW - t_left - t_right, DH - t_top - t_bottom));
    float X = t_middle.x, Y = t_middle.y, MW = t_middle.width, MH = t_middle.height;
    struct Part
    {
        // The parts are listed row by row. Neighbours are computed from the same X, Y, MW and MH,
        // so their destinations meet without gap or overlap.
        TsGRectangle source, destination;
    } t_parts[9] = {
        {{0, 0, L, T}, {ox, oy, X - ox, Y - oy}},
        {{L, 0, R - L, T}, {X, oy, MW, Y - oy}},
        {{R, 0, W - R, T}, {X + MW, oy, ox + DW - X - MW, Y - oy}},
        {{0, T, L, B - T}, {ox, Y, X - ox, MH}},
        {{L, T, R - L, B - T}, {X, Y, MW, MH}},
        {{R, T, W - R, B - T}, {X + MW, Y, ox + DW - X - MW, MH}},
        {{0, B, L, H - B}, {ox, Y + MH, X - ox, oy + DH - Y - MH}},
        {{L, B, R - L, H - B}, {X, Y + MH, MW, oy + DH - Y - MH}},
        {{R, B, W - R, H - B}, {X + MW, Y + MH, ox + DW - X - MW, oy + DH - Y - MH}},
    };
    for (const Part &t_part : t_parts)
        TsGContextDrawRectOfImage(m_gcontext, p_image.image, t_part.source, t_part.destination, t_filter);
    TsGContextRestore(m_gcontext);
}

void TsGraphicsContext::drawtheme(uint32_t p_type, const TsThemeDrawInfo *p_info)
{
    // Without the native theme of the controls no widget part is drawn.
    if (Tscontextthemedrawhook != nullptr)
        (void)Tscontextthemedrawhook(m_gcontext, p_type, p_info); // a part the theme cannot draw is left blank
}

// Lends the library context for direct drawing. The state is saved first, so what the borrower
// changes is undone by unlockgcontext(); no reference is added, and each lock needs its unlock.
bool TsGraphicsContext::lockgcontext(TsGContextRef &r_gcontext)
{
    TsGContextSave(m_gcontext);
    r_gcontext = m_gcontext;
    return true;
}

// Must be given the context that lockgcontext() handed out, since the restore acts on the argument
// and not on the member.
void TsGraphicsContext::unlockgcontext(TsGContextRef p_gcontext)
{
    TsGContextRestore(p_gcontext);
}

const TsColor &TsGraphicsContext::getblack() const
{
    return TsContextGetStandardColor(kTsContextStandardColorBlack);
}

const TsColor &TsGraphicsContext::getwhite() const
{
    return TsContextGetStandardColor(kTsContextStandardColorWhite);
}

const TsColor &TsGraphicsContext::getgray() const
{
    return TsContextGetStandardColor(kTsContextStandardColorGray);
}

const TsColor &TsGraphicsContext::getbg() const
{
    return TsContextGetStandardColor(kTsContextStandardColorBackground);
}

// [SECTION] Bitmap effects

// The library blend mode of each effect blend mode 0 to 15.
static const TsGBlendMode s_effect_blend_modes[16] = {
    kTsGBlendModeSourceOver, kTsGBlendModeMultiply,   kTsGBlendModeScreen,     kTsGBlendModeOverlay,
    kTsGBlendModeDarken,     kTsGBlendModeLighten,    kTsGBlendModeColorDodge, kTsGBlendModeColorBurn,
    kTsGBlendModeHardLight,  kTsGBlendModeSoftLight,  kTsGBlendModeDifference, kTsGBlendModeExclusion,
    kTsGBlendModeHue,        kTsGBlendModeSaturation, kTsGBlendModeColor,      kTsGBlendModeLuminosity,
};

// Turns the packed effects record into the library's structure. The hook unpacks the record into
// presence flags and three words for each of five effects: colour, settings and distance.
bool TsGraphicsContextConvertBitmapEffects(const TsBitmapEffects *p_effects, TsGBitmapEffects &r_effects)
{
    // Cleared before the first return, so a caller that gets false holds a structure with no
    // effect set.
    r_effects = TsGBitmapEffects{};
    if (p_effects == nullptr || Tscontextreadbitmapeffectshook == nullptr)
        return false;
    uint32_t t_flags = 0;
    uint32_t t_words[5][3] = {};
    Tscontextreadbitmapeffectshook(p_effects, t_flags, t_words);

    // Record order and presence bits: drop shadow, inner shadow, outer glow,
    // inner glow, colour overlay. Settings word: blend mode bits 0-3, size
    // 7-14, spread 15-22, shadow angle 23-31; distance word: distance bits
    // 0-14, knockout bit 15.
    auto t_blend = [&](int p_index) { return s_effect_blend_modes[t_words[p_index][1] & 0x0F]; };
    // A settings word with blend 1, size 5 and spread 51 is 1 + 5·128 + 51·32768 = 1671809. The
    // shifts and masks bring back size 5 and spread 51/255, which is 0.2.
    auto t_size = [&](int p_index) { return float((t_words[p_index][1] >> 7) & 0xFF); };
    auto t_spread = [&](int p_index) { return float((t_words[p_index][1] >> 15) & 0xFF) / 255.0f; };
    // Turns angle and distance into whole offsets, rounded to the nearest: 45 degrees at distance
    // 10 gives 7.07 each way, so 7 and 7, and 90 degrees gives 0 and 10.
    auto t_offsets = [&](int p_index, TsGShadowEffect &x_shadow) {
        double t_angle = double((t_words[p_index][1] >> 23) & 0x1FF) * M_PI / 180;
        double t_distance = double(t_words[p_index][2] & 0x7FFF);
        x_shadow.x_offset = float(std::floor(cos(t_angle) * t_distance + 0.5));
        x_shadow.y_offset = float(std::floor(sin(t_angle) * t_distance + 0.5));
    };
    // Each presence bit is 1 shifted by the effect's index in t_words: 0x10 belongs to record 4,
    // 0x01 to record 0. The effects are tested independently, so several may be set at once.
    if (t_flags & 0x10)
    {
        r_effects.flags |= kTsGBitmapEffectsColorOverlay;
        r_effects.color_overlay = TsGColorOverlayEffect{t_words[4][0], t_blend(4)};
    }
    if (t_flags & 0x08)
    {
        r_effects.flags |= kTsGBitmapEffectsInnerGlow;
        // Bit 31 clear: the glow comes from the edges.
        r_effects.inner_glow = TsGInnerGlowEffect{t_words[3][0], t_blend(3), t_size(3), t_spread(3), (t_words[3][1] & 0x80000000u) == 0};
    }
    if (t_flags & 0x02)
    {
        r_effects.flags |= kTsGBitmapEffectsInnerShadow;
        // The two zeros are placeholders that t_offsets() fills in on the next line. The last
        // value stays false, as the knockout bit is read for the drop shadow alone.
        r_effects.inner_shadow = TsGShadowEffect{t_words[1][0], t_blend(1), t_size(1), t_spread(1), 0, 0, false};
        t_offsets(1, r_effects.inner_shadow);
    }
    if (t_flags & 0x04)
    {
        r_effects.flags |= kTsGBitmapEffectsOuterGlow;
        r_effects.outer_glow = TsGOuterGlowEffect{t_words[2][0], t_blend(2), t_size(2), t_spread(2), false};
    }
    if (t_flags & 0x01)
    {
        r_effects.flags |= kTsGBitmapEffectsDropShadow;
        // Bit 15 of the distance word is the knockout flag, which is why t_offsets() masks the
        // distance with 0x7FFF.
        r_effects.drop_shadow = TsGShadowEffect{t_words[0][0], t_blend(0), t_size(0), t_spread(0), 0, 0, (t_words[0][2] & 0x8000u) != 0};
        t_offsets(0, r_effects.drop_shadow);
    }
    return true;
}

// Opens a group on both paths and answers true each time, so the caller must close it with end()
// whether or not the effects could be read.
bool TsGraphicsContext::begin_with_effects(const TsBitmapEffects *p_effects, const TsRectangle &p_rect)
{
    TsGBitmapEffects t_effects;
    if (!TsGraphicsContextConvertBitmapEffects(p_effects, t_effects))
    {
        // The record cannot be read: the group is drawn without effects.
        TsGContextBegin(m_gcontext, false);
        return true;
    }
    TsGContextBeginWithEffects(m_gcontext, TsGRectangleFromRectangle(p_rect), t_effects);
    return true;
}
