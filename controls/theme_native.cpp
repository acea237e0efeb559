// The native widget theme: its metrics and properties, and the translation
// of a control's widget record into the drawing records that the drawing
// context hands to the platform's renderer (buttons, check boxes, radio
// buttons, pop-ups, tabs and their pane, frames, group boxes, tracks, focus
// rings and backgrounds), with the geometry and hit tests of tracks. It
// loads only where the platform has a renderer, so a run without a display
// keeps the engine's own looks.

#include "controls/theme.h"

#include "rendering/context.h"
#include "rendering/hooks.h"
#include "script/geometry.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
// Button heights from which the normal rather than the small indicator is
// drawn, and from which a pop-up or push button keeps its own height.
constexpr int32_t kTsNativeSmallIndicatorHeight = 15;
constexpr int32_t kTsNativePopupHeight = 20;
constexpr int32_t kTsNativeTallButtonHeight = 21;
// Every tab is drawn this high, whatever its rectangle.
constexpr uint16_t kTsNativeTabHeight = 22;
// The bit of the first tab's attributes the record reads.
constexpr uint32_t kTsNativeFirstTabBit = 0x200000;
// The room a combo box's button takes right of its text.
constexpr int32_t kTsNativeComboButtonWidth = 18;

// The clock of the default button's animation, in seconds.
double TsNativeAnimationNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double TsNativeAnimationStart()
{
    static const double s_start = TsNativeAnimationNow();
    return s_start;
}

TsThemeRect TsNativeRectFrom(const TsRectangle &p_rect)
{
    return {p_rect.y, p_rect.x, int16_t(p_rect.y + p_rect.height), int16_t(p_rect.x + p_rect.width)};
}

class TsNativeTheme : public TsTheme
{
public:
    bool load() override;
    uint16_t getthemeid() override { return kTsThemeIdNative; }
    uint16_t getthemefamilyid() override { return kTsThemeFamilyMacintosh; }
    int32_t getmetric(TsWidgetMetric p_metric) override;
    bool iswidgetsupported(TsWidgetType p_type) override { return true; }
    void getwidgetrect(const TsWidgetInfo &p_info, TsWidgetMetric p_metric, const TsRectangle &p_rect,
                       TsRectangle &r_rect) override;
    bool drawwidget(TsContext *p_context, const TsWidgetInfo &p_info, const TsRectangle &p_rect) override;
    uint32_t hittest(const TsWidgetInfo &p_info, int16_t p_x, int16_t p_y, const TsRectangle &p_rect) override;
    bool getthemepropbool(TsWidgetThemeProp p_prop) override;
    uint32_t getthemedrawinfosize() override { return sizeof(TsThemeDrawInfo); }
    bool drawfocusborder(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect) override;
    bool drawmetalbackground(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect,
                             TsObject *p_object) override;

    // Whether the last arrow hit was an inner arrow of a double pair.
    static bool doublesbarrows;
};

bool TsNativeTheme::doublesbarrows = false;

bool TsNativeTheme::load()
{
    if (Tsthemerenderer == nullptr || Tsthemerenderer->draw_part == nullptr)
        return false;
    Tscontextthemedrawhook = TsThemeDraw;
    Tscontextthemedrawinfosizehook = []() -> uint32_t { return sizeof(TsThemeDrawInfo); };
    return true;
}

int32_t TsNativeTheme::getmetric(TsWidgetMetric p_metric)
{
    int32_t t_value = 0;
    if (Tsthemerenderer != nullptr && Tsthemerenderer->get_metric != nullptr && Tsthemerenderer->get_metric(p_metric, t_value))
        return t_value;
    switch (p_metric)
    {
    case kTsWidgetMetricTabOverlap:
        return -1;
    case kTsWidgetMetricTabRightPad:
        return 11;
    case kTsWidgetMetricTabLeftPad:
        return 12;
    case kTsWidgetMetricTabHeight:
        return 22;
    case kTsWidgetMetricOptionArrowWidth:
        return 21;
    default:
        return 0;
    }
}

bool TsNativeTheme::getthemepropbool(TsWidgetThemeProp p_prop)
{
    return p_prop == kTsWidgetThemePropTabSelectOnUp || p_prop == kTsWidgetThemePropTabPaneFirst ||
           p_prop == kTsWidgetThemePropTabPaneAtTen;
}

// The button kind, state, value, adornment and rectangle for a button-like
// widget over [R].
uint16_t TsNativeButtonPartAndState(const TsWidgetInfo &p_info, const TsRectangle &R, uint32_t &r_state,
                                    uint16_t &r_value, uint16_t &r_adornment, TsThemeRect &r_rect)
{
    uint16_t t_kind;
    switch (p_info.type)
    {
    case kTsWidgetTypeCheckBox:
        t_kind = kTsThemeButtonCheckBox;
        break;
    case kTsWidgetTypeBevelButton:
    case kTsWidgetTypePulldownMenu:
        t_kind = kTsThemeButtonBevel;
        break;
    case kTsWidgetTypeRadioButton:
        t_kind = kTsThemeButtonRadio;
        break;
    case kTsWidgetTypeOptionMenu:
        t_kind = kTsThemeButtonPopup;
        break;
    case kTsWidgetTypeComboBox:
    case kTsWidgetTypeComboBoxButton:
        t_kind = kTsThemeButtonComboBox;
        break;
    default:
        t_kind = kTsThemeButtonPush;
        break;
    }
    if ((p_info.state & kTsWidgetStateDisabled) != 0)
        r_state = kTsThemeStateInactive;
    else if ((p_info.state & kTsWidgetStatePressed) != 0)
        r_state = kTsThemeStatePressed;
    else
        r_state = kTsThemeStateActive;
    r_value = (p_info.state & kTsWidgetStateHilited) != 0 ? 1 : 0;
    if (t_kind == kTsThemeButtonCheckBox)
        r_adornment = kTsThemeAdornmentIndicatorOnly;
    else if (t_kind == kTsThemeButtonArrow)
        r_adornment = kTsThemeAdornmentDownArrow;
    else if (t_kind == kTsThemeButtonPush && (p_info.state & kTsWidgetStateDefault) != 0 &&
             (p_info.state & (kTsWidgetStatePressed | kTsWidgetStateNoDefault)) == 0)
        r_adornment = kTsThemeAdornmentDefault;
    else
        r_adornment = kTsThemeAdornmentNone;
    r_rect = TsNativeRectFrom(R);
    switch (t_kind)
    {
    case kTsThemeButtonCheckBox:
    case kTsThemeButtonRadio:
        if (R.height <= kTsNativeSmallIndicatorHeight)
            t_kind = t_kind == kTsThemeButtonCheckBox ? kTsThemeButtonSmallCheckBox : kTsThemeButtonSmallRadio;
        else
            r_rect.left = int16_t(r_rect.left - 1);
        break;
    case kTsThemeButtonPopup:
        r_rect.bottom = int16_t(r_rect.bottom - 2);
        if (r_rect.bottom - r_rect.top >= kTsNativeTallButtonHeight)
        {
            // Drawn at its own height, centred; the division truncates.
            r_rect.top = int16_t(R.y + ((int32_t(R.height) - 2) - kTsNativePopupHeight) / 2);
            r_rect.bottom = int16_t(r_rect.top + kTsNativePopupHeight);
        }
        break;
    case kTsThemeButtonPush:
        r_rect.bottom = int16_t(r_rect.bottom - 2);
        if (R.height < kTsNativeTallButtonHeight)
        {
            r_rect.top = int16_t(r_rect.top - 1);
            r_rect.left = int16_t(r_rect.left + 2);
            r_rect.right = int16_t(r_rect.right - 2);
        }
        break;
    default:
        break;
    }
    return t_kind;
}

// The track of a scrollbar, slider or progress bar over [R]; only the kind
// without scrollbar values.
void TsNativeFillTrack(const TsWidgetInfo &p_info, TsThemeTrackInfo &r_track, const TsRectangle &R)
{
    r_track = TsThemeTrackInfo{};
    switch (p_info.type)
    {
    case kTsWidgetTypeSmallScrollbar:
        r_track.kind = kTsThemeTrackSmallScrollbar;
        break;
    case kTsWidgetTypeProgressBar:
        r_track.kind = kTsThemeTrackMediumProgress;
        break;
    case kTsWidgetTypeSlider:
        r_track.kind = kTsThemeTrackMediumSlider;
        break;
    default:
        r_track.kind = kTsThemeTrackMediumScrollbar;
        break;
    }
    if (p_info.data_kind != kTsWidgetDataScrollbarValues || p_info.data == nullptr)
        return;
    const double *t_values = static_cast<const double *>(p_info.data);
    double t_start = t_values[0], t_thumb = t_values[1], t_end = t_values[2], t_size = t_values[3];
    bool t_progress = r_track.kind == kTsThemeTrackMediumProgress;
    bool t_slider = r_track.kind == kTsThemeTrackMediumSlider;
    if (t_progress && R.height >= 20)
        r_track.kind = kTsThemeTrackLargeProgress;
    TsRectangle t_bounds = t_slider ? TsU_reduce_rect(R, 2) : R;
    r_track.x = t_bounds.x, r_track.y = t_bounds.y, r_track.width = t_bounds.width, r_track.height = t_bounds.height;
    int32_t t_length = R.width > R.height ? R.width : R.height;
    r_track.attributes = kTsThemeTrackShowThumb | (R.height < R.width ? kTsThemeTrackHorizontal : 0);
    // A scrollbar's thumb moves between its arrows.
    t_length -= 2 * TsThemeTrackArrowSize(r_track);
    if (t_progress || t_slider)
    {
        double t_range = t_end - t_start;
        if (t_range != 0)
        {
            r_track.value = int32_t(t_length * (t_thumb - t_start) / t_range);
            r_track.max = t_length;
        }
    }
    else
    {
        double d1 = t_end - t_start;
        double e = d1 - t_size;
        if (e != 0 && d1 != 0 && t_length > 0)
        {
            r_track.view_size = int32_t(t_length * (t_size / d1));
            r_track.max = t_length - r_track.view_size;
            r_track.value = int32_t(r_track.max * (t_thumb - t_start) / e);
        }
    }
    r_track.min = 0;
    r_track.attributes = kTsThemeTrackShowThumb | (R.height < R.width ? kTsThemeTrackHorizontal : 0);
    r_track.enable_state = (p_info.state & kTsWidgetStateDisabled) != 0 ? kTsThemeTrackDisabled : kTsThemeTrackEnabled;
    if ((p_info.state & kTsWidgetStateDisabled) == 0 && (p_info.state & kTsWidgetStatePressed) != 0)
    {
        switch (p_info.part)
        {
        case kTsWidgetPartThumb:
            r_track.press_state = kTsThemeTrackPressThumb;
            break;
        case kTsWidgetPartDecArrow:
            // Single arrows at each end.
            r_track.press_state = TsNativeTheme::doublesbarrows ? kTsThemeTrackPressLeftOutsideArrow
                                                                : kTsThemeTrackPressRightOutsideArrow;
            break;
        case kTsWidgetPartIncArrow:
            r_track.press_state = TsNativeTheme::doublesbarrows ? kTsThemeTrackPressLeftInsideArrow
                                                                : kTsThemeTrackPressRightInsideArrow;
            break;
        case kTsWidgetPartDecTrack:
            r_track.press_state = kTsThemeTrackPressLeftTrack;
            break;
        case kTsWidgetPartIncTrack:
            r_track.press_state = kTsThemeTrackPressRightTrack;
            break;
        default:
            break;
        }
    }
    if (t_slider)
    {
        if ((r_track.attributes & kTsThemeTrackHorizontal) != 0)
            r_track.height = 14;
        else
            r_track.width = 17;
        r_track.thumb_direction = (p_info.attributes & kTsWidgetAttributeTickMarks) != 0 ? 2 : 0;
    }
    if (r_track.kind == kTsThemeTrackMediumProgress)
    {
        r_track.attributes = kTsThemeTrackHorizontal;
        r_track.phase = 0;
    }
}

// The thumb of a track in its own bounds: a scrollbar's is its view size
// long, a slider's as long as the track is thick.
TsRectangle TsNativeTrackThumb(const TsThemeTrackInfo &p_track)
{
    bool t_horizontal = (p_track.attributes & kTsThemeTrackHorizontal) != 0;
    int32_t t_arrow = TsThemeTrackArrowSize(p_track);
    int32_t t_length = int32_t(t_horizontal ? p_track.width : p_track.height) - 2 * t_arrow;
    int32_t t_thick = int32_t(t_horizontal ? p_track.height : p_track.width);
    int32_t t_thumb = p_track.kind == kTsThemeTrackMediumSlider ? t_thick : p_track.view_size;
    int32_t t_at = t_arrow;
    if (p_track.max > 0)
        t_at += int32_t(int64_t(t_length - t_thumb) * p_track.value / p_track.max);
    if (t_horizontal)
        return {int16_t(p_track.x + t_at), int16_t(p_track.y), uint16_t(t_thumb < 0 ? 0 : t_thumb), uint16_t(t_thick)};
    return {int16_t(p_track.x), int16_t(p_track.y + t_at), uint16_t(t_thick), uint16_t(t_thumb < 0 ? 0 : t_thumb)};
}

bool TsNativeIsTrack(uint32_t p_type)
{
    return p_type == kTsWidgetTypeSmallScrollbar || p_type == kTsWidgetTypeScrollbar ||
           p_type == kTsWidgetTypeProgressBar || p_type == kTsWidgetTypeSlider;
}

uint32_t TsNativeTheme::hittest(const TsWidgetInfo &p_info, int16_t p_x, int16_t p_y, const TsRectangle &R)
{
    if (p_info.type != kTsWidgetTypeSmallScrollbar && p_info.type != kTsWidgetTypeScrollbar &&
        p_info.type != kTsWidgetTypeSlider)
        return TsU_point_in_rect(R, p_x, p_y) ? kTsWidgetPartAll : kTsWidgetPartNone;
    TsThemeTrackInfo t_track;
    TsNativeFillTrack(p_info, t_track, R);
    bool t_scrollbar = t_track.kind == kTsThemeTrackMediumScrollbar || t_track.kind == kTsThemeTrackSmallScrollbar;
    if (t_scrollbar && R.height > R.width && R.width != 0 && R.height / R.width <= 2)
    {
        // Too short for a track: arrows only.
        return p_y > R.y + R.height / 2 ? kTsWidgetPartIncArrow : kTsWidgetPartDecArrow;
    }
    // A scrollbar has one arrow at each end; between them a point is on
    // the thumb or the track before or after it.
    bool t_horizontal = (t_track.attributes & kTsThemeTrackHorizontal) != 0;
    if (t_scrollbar)
    {
        doublesbarrows = false;
        int32_t t_arrow = TsThemeTrackArrowSize(t_track);
        int32_t t_along = t_horizontal ? p_x - R.x : p_y - R.y;
        int32_t t_length = t_horizontal ? R.width : R.height;
        if (t_arrow > 0 && t_along < t_arrow)
            return kTsWidgetPartDecArrow;
        if (t_arrow > 0 && t_along >= t_length - t_arrow)
            return kTsWidgetPartIncArrow;
    }
    TsRectangle t_thumb = TsNativeTrackThumb(t_track);
    if (TsU_point_in_rect(t_thumb, p_x, p_y))
        return kTsWidgetPartThumb;
    if (t_horizontal ? p_x < t_thumb.x : p_y < t_thumb.y)
        return kTsWidgetPartDecTrack;
    if (t_horizontal ? p_x >= t_thumb.x + t_thumb.width : p_y >= t_thumb.y + t_thumb.height)
        return kTsWidgetPartIncTrack;
    return kTsWidgetPartThumb;
}

void TsNativeTheme::getwidgetrect(const TsWidgetInfo &p_info, TsWidgetMetric p_metric, const TsRectangle &R,
                                  TsRectangle &r_rect)
{
    uint32_t t_type = p_info.type;
    if (p_metric != kTsWidgetMetricPartRect)
    {
        if (t_type == kTsWidgetTypeComboBox || t_type == kTsWidgetTypeComboBoxTextFrame || TsNativeIsTrack(t_type))
            r_rect = R;
        return;
    }
    if (t_type == kTsWidgetTypeComboBoxTextFrame)
    {
        r_rect.width = 0;
        r_rect.height = 0;
        return;
    }
    if (p_info.part == kTsWidgetPartComboButton && (t_type == kTsWidgetTypeComboBox || TsNativeIsTrack(t_type)))
    {
        r_rect = R;
        return;
    }
    if (t_type == kTsWidgetTypeComboBox && p_info.part == kTsWidgetPartComboText)
    {
        // The text area, left of the button: the button's bounds less one
        // at the bottom, reduced by 2, less the button's width.
        uint32_t t_state;
        uint16_t t_value, t_adornment;
        TsThemeRect t_rect;
        // Only the button's rectangle is wanted here, not its kind.
        (void)TsNativeButtonPartAndState(p_info, R, t_state, t_value, t_adornment, t_rect);
        TsRectangle t_out = R;
        int32_t t_height = t_rect.bottom - 1 - t_rect.top;
        t_out.height = uint16_t(t_height > 0 ? t_height : 0);
        t_out = TsU_reduce_rect(t_out, 2);
        t_out.width = uint16_t(t_out.width > kTsNativeComboButtonWidth ? t_out.width - kTsNativeComboButtonWidth : 0);
        r_rect = t_out;
        return;
    }
    if (TsNativeIsTrack(t_type))
    {
        TsThemeTrackInfo t_track;
        TsNativeFillTrack(p_info, t_track, R);
        if (p_info.part == kTsWidgetPartIncTrack)
            r_rect = {int16_t(t_track.x), int16_t(t_track.y), uint16_t(t_track.width), uint16_t(t_track.height)};
        else if (p_info.part == kTsWidgetPartThumb)
            r_rect = TsNativeTrackThumb(t_track);
    }
}

bool TsNativeTheme::drawwidget(TsContext *p_context, const TsWidgetInfo &p_info, const TsRectangle &R)
{
    TsThemeDrawInfo t_record = {};
    t_record.bounds = R;
    uint32_t t_kind;
    switch (p_info.type)
    {
    case kTsWidgetTypeCheckBox:
    case kTsWidgetTypePushButton:
    case kTsWidgetTypeBevelButton:
    case kTsWidgetTypeRadioButton:
    case kTsWidgetTypeOptionMenu:
    case kTsWidgetTypeComboBoxButton:
    case kTsWidgetTypePulldownMenu:
    {
        auto &b = t_record.button;
        b.kind = TsNativeButtonPartAndState(p_info, R, b.state, b.value, b.adornment, b.rect);
        if (b.kind == kTsThemeButtonPush && b.adornment == kTsThemeAdornmentDefault)
        {
            b.animation_start = TsNativeAnimationStart();
            b.animation_current = TsNativeAnimationNow();
        }
        t_kind = kTsThemeDrawTypeButton;
        break;
    }
    case kTsWidgetTypeComboBox:
    {
        TsWidgetInfo t_button = p_info;
        t_button.type = kTsWidgetTypeComboBoxButton;
        return drawwidget(p_context, t_button, R);
    }
    case kTsWidgetTypeComboBoxTextFrame:
    case kTsWidgetTypeTextFieldFrame:
    case kTsWidgetTypeListFieldFrame:
        t_record.frame.rect = TsNativeRectFrom(TsU_reduce_rect(R, 1));
        t_record.frame.state = (p_info.state & kTsWidgetStateDisabled) != 0  ? kTsThemeStateInactive
                               : (p_info.state & kTsWidgetStatePressed) != 0 ? kTsThemeStatePressed
                                                                             : kTsThemeStateActive;
        t_record.frame.kind = 0;
        t_kind = kTsThemeDrawTypeFrame;
        break;
    case kTsWidgetTypeTabPane:
        t_record.pane.rect = TsNativeRectFrom(R);
        t_record.pane.state = (p_info.state & kTsWidgetStateDisabled) != 0 ? kTsThemeStateInactive : kTsThemeStateActive;
        t_kind = kTsThemeDrawTypeTabPane;
        break;
    case kTsWidgetTypeTab:
        t_record.bounds.height = kTsNativeTabHeight;
        t_record.tab.rect = TsNativeRectFrom(R);
        t_record.tab.disabled = (p_info.state & kTsWidgetStateDisabled) != 0;
        t_record.tab.selected = (p_info.state & kTsWidgetStateHilited) != 0;
        t_record.tab.pressed = (p_info.state & kTsWidgetStatePressed) != 0;
        t_record.tab.first = (p_info.attributes & kTsNativeFirstTabBit) != 0;
        t_record.tab.last = (p_info.attributes & kTsWidgetAttributeLastTab) != 0;
        t_kind = kTsThemeDrawTypeTab;
        break;
    case kTsWidgetTypeGroupBox:
    case kTsWidgetTypeGroupBoxOpaque:
    case kTsWidgetTypeGroupBoxSecondary:
    case kTsWidgetTypeGroupBoxSecondaryOpaque:
        t_record.group.rect = TsNativeRectFrom(R);
        if (p_info.data_kind == kTsWidgetDataGroupLabel && p_info.data != nullptr)
        {
            const TsRectangle &t_label = *static_cast<const TsRectangle *>(p_info.data);
            t_record.group.rect.top = int16_t(t_label.y + t_label.height + 2);
        }
        t_record.group.state = (p_info.state & kTsWidgetStateDisabled) != 0 ? kTsThemeStateInactive : kTsThemeStateActive;
        t_record.group.opaque = p_info.type == kTsWidgetTypeGroupBoxOpaque || p_info.type == kTsWidgetTypeGroupBoxSecondaryOpaque;
        t_record.group.secondary =
            p_info.type == kTsWidgetTypeGroupBoxSecondary || p_info.type == kTsWidgetTypeGroupBoxSecondaryOpaque;
        t_kind = kTsThemeDrawTypeGroupBox;
        break;
    case kTsWidgetTypeSmallScrollbar:
    case kTsWidgetTypeScrollbar:
    case kTsWidgetTypeProgressBar:
    case kTsWidgetTypeSlider:
    {
        if (p_info.data_kind != kTsWidgetDataScrollbarValues || p_info.data == nullptr)
            return true;
        const double *t_values = static_cast<const double *>(p_info.data);
        auto &t = t_record.track;
        TsNativeFillTrack(p_info, t, R);
        if (p_info.type == kTsWidgetTypeSlider)
        {
            double t_step = t_values[4] - t_values[5];
            double t_ticks = t_step != 0 ? std::fabs(t_values[2] - t_values[0]) / t_step : 0;
            if ((p_info.attributes & kTsWidgetAttributeTickMarks) != 0 && std::isfinite(t_ticks) && t_ticks < 65536)
                t.tick_count = uint16_t(int32_t(t_ticks));
            t_kind = kTsThemeDrawTypeSlider;
        }
        else if (p_info.type == kTsWidgetTypeProgressBar)
        {
            t.phase = uint8_t(int32_t((TsNativeAnimationNow() - TsNativeAnimationStart()) * 1000) / 33);
            t_kind = kTsThemeDrawTypeProgress;
        }
        else if (R.height <= R.width || (R.width != 0 && R.height / R.width > 2))
            t_kind = kTsThemeDrawTypeScrollbar;
        else
        {
            // A vertical bar too short for a track: up and down arrows.
            t_record.button = {};
            auto &b = t_record.button;
            b.rect = {R.y, int16_t(R.x + 1), int16_t(R.y + R.height), int16_t(R.x + R.width)};
            b.kind = kTsThemeButtonIncDec;
            b.state = (p_info.state & kTsWidgetStateDisabled) != 0 ? kTsThemeStateInactive
                      : (p_info.state & kTsWidgetStatePressed) == 0 ? kTsThemeStateActive
                      : p_info.part == kTsWidgetPartDecArrow        ? kTsThemeStatePressed
                                                                    : kTsThemeStatePressedDown;
            t_kind = kTsThemeDrawTypeButton;
        }
        break;
    }
    default:
        return true;
    }
    p_context->drawtheme(t_kind, &t_record);
    return true;
}

bool TsNativeTheme::drawfocusborder(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &R)
{
    TsThemeDrawInfo t_record = {};
    t_record.bounds = R;
    t_record.focus.rect = TsNativeRectFrom(TsU_reduce_rect(R, 3));
    t_record.focus.has_focus = 1;
    p_context->drawtheme(kTsThemeDrawTypeFocusRect, &t_record);
    return true;
}

bool TsNativeTheme::drawmetalbackground(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &R,
                                        TsObject *p_object)
{
    if (p_context->gettype() == kTsContextTypePrinter)
        return false;
    if (p_object != nullptr && (TsObjectColorSlots::hascolor(p_object, 1) || TsObjectColorSlots::haspattern(p_object, 1)))
        return false;
    TsThemeDrawInfo t_record = {};
    t_record.bounds = R;
    t_record.background.rect = TsNativeRectFrom(p_dirty);
    t_record.background.state = kTsThemeStateActive;
    p_context->save();
    p_context->cliprect(TsU_intersect_rect(R, p_dirty));
    p_context->drawtheme(kTsThemeDrawTypeBackground, &t_record);
    p_context->restore();
    return true;
}
} // namespace

TsTheme *TsThemeCreateNative()
{
    return new (std::nothrow) TsNativeTheme;
}
