// The view between a stack and its window: the content scale
// (scaleFactor) and, in full-screen, the fit of the stack into the display
// by its full-screen mode (exactFit, letterbox, noBorder, noScale,
// showAll); the part of the stack the window shows; and points converted
// between window and stack. The transform is worked out from the stack's
// rectangle, scale and mode whenever asked, so it never lags behind them.

#include "objects/stack.h"

#include "objects/stack_window.h"
#include "script/geometry.h"

#include <algorithm>
#include <cmath>

// Full-screen modes.
constexpr uint32_t kTsStackFullscreenModeNone = 1;
constexpr uint32_t kTsStackFullscreenModeExactFit = 2;
constexpr uint32_t kTsStackFullscreenModeLetterbox = 3;
constexpr uint32_t kTsStackFullscreenModeNoBorder = 4;
constexpr uint32_t kTsStackFullscreenModeNoScale = 5;
constexpr uint32_t kTsStackFullscreenModeShowAll = 6;

// The whole pixels [p_rect] touches. Edges within a thousandth of a pixel
// of a whole one are taken as on it, so that a scale's float round trip
// (768 / (768 / 200) giving a hair over 200) adds no pixel.
static TsRectangle TsStackViewBounds(const TsGRectangle &p_rect)
{
    auto t_snap = [](float p_value) {
        float t_whole = std::round(p_value);
        return std::fabs(p_value - t_whole) < 1e-3f ? t_whole : p_value;
    };
    float t_left = t_snap(p_rect.x), t_top = t_snap(p_rect.y);
    float t_far_x = t_snap(p_rect.x + p_rect.width), t_far_y = t_snap(p_rect.y + p_rect.height);
    TsGIntegerRectangle t_bounds =
        TsGRectangleGetBounds(TsGRectangle{t_left, t_top, t_far_x - t_left, t_far_y - t_top});
    auto t_clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    int64_t t_x = t_clamp(t_bounds.x, INT16_MIN, INT16_MAX), t_y = t_clamp(t_bounds.y, INT16_MIN, INT16_MAX);
    int64_t t_right = t_clamp(int64_t(t_bounds.x) + t_bounds.width, INT16_MIN, INT16_MAX);
    int64_t t_bottom = t_clamp(int64_t(t_bounds.y) + t_bounds.height, INT16_MIN, INT16_MAX);
    return TsRectangle{int16_t(t_x), int16_t(t_y), uint16_t(std::max<int64_t>(0, t_right - t_x)),
                       uint16_t(std::max<int64_t>(0, t_bottom - t_y))};
}

bool TsStack::view_getfullscreen() const
{
    return (m_extendedstate & kTsStackExtendedFullscreen) != 0;
}

bool TsStack::view_takesdisplayrect() const
{
    return view_getfullscreen() && (m_fullscreenmode == kTsStackFullscreenModeNone || m_fullscreenmode == 0) &&
           Tsstackwindowhooks.getfullscreenrect != nullptr;
}

TsRectangle TsStack::view_ownstackrect() const
{
    return view_takesdisplayrect() ? m_old_rect : m_rect;
}

TsRectangle TsStack::view_fullscreenstackrect(const TsRectangle &p_rect) const
{
    if (!view_takesdisplayrect())
        return p_rect;
    TsRectangle t_display;
    if (!Tsstackwindowhooks.getfullscreenrect(p_rect, t_display))
        return p_rect;
    // Back through the content scale, the edges rounded half away from zero.
    double t_scale = m_scalefactor > 0.0f ? m_scalefactor : 1.0;
    double t_left = std::round(t_display.x / t_scale), t_top = std::round(t_display.y / t_scale);
    double t_right = std::round((int32_t(t_display.x) + t_display.width) / t_scale);
    double t_bottom = std::round((int32_t(t_display.y) + t_display.height) / t_scale);
    auto t_clamp = [](double p_value, double p_low, double p_high) {
        return p_value < p_low ? p_low : p_value > p_high ? p_high : p_value;
    };
    return TsRectangle{int16_t(t_clamp(t_left, INT16_MIN, INT16_MAX)), int16_t(t_clamp(t_top, INT16_MIN, INT16_MAX)),
                       uint16_t(t_clamp(t_right - t_left, 0, UINT16_MAX)),
                       uint16_t(t_clamp(t_bottom - t_top, 0, UINT16_MAX))};
}

TsGAffineTransform TsStack::view_computestacktransform(uint32_t p_mode, const TsGIntegerRectangle &p_stack,
                                                       const TsRectangle &p_view)
{
    float bw = float(p_stack.width), bh = float(p_stack.height);
    float vw = float(p_view.width), vh = float(p_view.height);
    // A stack of no width or height has no fit: it is left unscaled.
    bool t_sized = p_stack.width != 0 && p_stack.height != 0;
    switch (p_mode)
    {
    case kTsStackFullscreenModeExactFit:
        if (!t_sized)
            break;
        return TsGAffineTransformMakeScale(vw / bw, vh / bh);
    case kTsStackFullscreenModeLetterbox:
    case kTsStackFullscreenModeShowAll:
    case kTsStackFullscreenModeNoBorder:
    {
        if (!t_sized)
            break;
        float t_scale = p_mode == kTsStackFullscreenModeNoBorder ? std::max(vw / bw, vh / bh) : std::min(vw / bw, vh / bh);
        TsGAffineTransform t_transform = TsGAffineTransformMakeTranslation(-bw * 0.5f, -bh * 0.5f);
        t_transform = TsGAffineTransformScale(t_transform, t_scale, t_scale);
        return TsGAffineTransformTranslate(t_transform, vw * 0.5f, vh * 0.5f);
    }
    case kTsStackFullscreenModeNoScale:
    {
        // Centred on whole pixels: the halves rounded down.
        int64_t t_dx = (int64_t(p_view.width) - int64_t(p_stack.width)) >> 1;
        int64_t t_dy = (int64_t(p_view.height) - int64_t(p_stack.height)) >> 1;
        return TsGAffineTransformMakeTranslation(float(t_dx), float(t_dy));
    }
    default:
        break;
    }
    return TsGAffineTransformMakeIdentity();
}

// The stack's rectangle scaled by the content scale, constrained to the
// view (the display's rectangle for mode none, a rectangle of the stack's
// size centred on it for noScale), its mode and its view rectangle.
static void TsStackViewLayout(const TsStack *p_stack, float p_scale, uint32_t p_mode, TsGRectangle &r_viewport,
                              uint32_t &r_mode, TsRectangle &r_view)
{
    const TsRectangle &t_rect = p_stack->getrect();
    r_viewport = TsGRectangle{t_rect.x * p_scale, t_rect.y * p_scale, t_rect.width * p_scale, t_rect.height * p_scale};
    r_view = p_stack->getviewrect();
    r_mode = 0;
    if (!p_stack->view_getfullscreen())
        return;
    r_mode = p_mode;
    if (r_mode == kTsStackFullscreenModeNone)
        r_viewport = TsGRectangle{float(r_view.x), float(r_view.y), float(r_view.width), float(r_view.height)};
    else if (r_mode == kTsStackFullscreenModeNoScale)
        r_viewport = TsGRectangle{r_view.x + r_view.width * 0.5f - r_viewport.width * 0.5f,
                                  r_view.y + r_view.height * 0.5f - r_viewport.height * 0.5f, r_viewport.width,
                                  r_viewport.height};
}

TsGAffineTransform TsStack::view_gettransform() const
{
    float t_scale = m_scalefactor > 0.0f ? m_scalefactor : 1.0f;
    TsGRectangle t_viewport;
    uint32_t t_mode;
    TsRectangle t_view;
    TsStackViewLayout(this, t_scale, m_fullscreenmode, t_viewport, t_mode, t_view);
    TsGAffineTransform t_fit = view_computestacktransform(t_mode, TsGRectangleGetBounds(t_viewport), t_view);
    return TsGAffineTransformConcat(t_fit, TsGAffineTransformMakeScale(t_scale, t_scale));
}

TsRectangle TsStack::view_getvisiblerect() const
{
    TsRectangle t_view = getviewrect();
    TsGAffineTransform t_transform = view_gettransform();
    if (!TsGAffineTransformIsInvertible(t_transform))
        return TsRectangle{0, 0, m_rect.width, m_rect.height};
    TsGAffineTransform t_inverse = TsGAffineTransformInvert(t_transform);
    TsRectangle t_visible = TsStackViewBounds(TsGRectangleApplyAffineTransform(
        TsGRectangle{0.0f, 0.0f, float(t_view.width), float(t_view.height)}, t_inverse));
    if (view_getfullscreen() &&
        (m_fullscreenmode == kTsStackFullscreenModeLetterbox || m_fullscreenmode == kTsStackFullscreenModeNoScale))
        t_visible = TsU_intersect_rect(t_visible, TsRectangle{0, 0, m_rect.width, m_rect.height});
    return t_visible;
}

TsPoint TsStack::windowtostackloc(TsPoint p_point) const
{
    TsGAffineTransform t_window = TsGAffineTransformConcat(view_gettransform(),
                                                           TsGAffineTransformMakeTranslation(0.0f, -float(m_scroll)));
    TsGPoint t_point = TsGPointApplyAffineTransform(TsGPoint{float(p_point.x), float(p_point.y)},
                                                    TsGAffineTransformInvert(t_window));
    auto t_clamp = [](float v) { return int16_t(std::clamp(std::trunc(v), float(INT16_MIN), float(INT16_MAX))); };
    return TsPoint{t_clamp(t_point.x), t_clamp(t_point.y)};
}

TsPoint TsStack::stacktowindowloc(TsPoint p_point) const
{
    TsGAffineTransform t_window = TsGAffineTransformConcat(view_gettransform(),
                                                           TsGAffineTransformMakeTranslation(0.0f, -float(m_scroll)));
    TsGPoint t_point = TsGPointApplyAffineTransform(TsGPoint{float(p_point.x), float(p_point.y)}, t_window);
    auto t_clamp = [](float v) { return int16_t(std::clamp(std::trunc(v), float(INT16_MIN), float(INT16_MAX))); };
    return TsPoint{t_clamp(t_point.x), t_clamp(t_point.y)};
}

TsGAffineTransform TsStack::getroottransform() const
{
    TsRectangle t_view = getviewrect();
    TsGAffineTransform t_window = TsGAffineTransformConcat(view_gettransform(),
                                                           TsGAffineTransformMakeTranslation(0.0f, -float(m_scroll)));
    return TsGAffineTransformConcat(TsGAffineTransformMakeTranslation(float(t_view.x), float(t_view.y)), t_window);
}

bool TsStack::lockshape(TsObjectShape &r_shape)
{
    r_shape = TsObjectShape{};
    r_shape.type = kTsObjectShapeTypeRectangle;
    r_shape.bounds = TsRectangle{0, int16_t(std::clamp<int32_t>(m_scroll, INT16_MIN, INT16_MAX)), m_rect.width, m_rect.height};
    r_shape.rectangle = r_shape.bounds;
    return true;
}
