// How a button paints itself: through the widget theme where it draws the
// part (push and bevel buttons, check boxes, radio buttons, option and
// pulldown menus), else in the engine's own looks (Motif, Macintosh,
// Windows 95): the working rectangle, the fill of each style and state, the
// default ring, the frame by style, the Macintosh push-button bevel and
// outline, the label lines with their accelerator text and mnemonic
// underline, the icon, the check-box and radio-button indicators, and the
// pulldown, option and cascade decorations. Combo boxes and the Macintosh
// look's built-in radio images are not drawn yet.

#include "controls/button.h"

#include "controls/theme.h"
#include "images/image_control.h"
#include "objects/object_globals.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "rendering/context.h"
#include "rendering/thread_pool.h"
#include "startup/uidc.h"
#include "script/geometry.h"
#include "text/field.h"
#include "text/font.h"

// The looks the drawing tells apart.
constexpr uint16_t kTsButtonDrawLookMotif = 2;
constexpr uint16_t kTsButtonDrawLookMac = 4;
constexpr uint16_t kTsButtonDrawLookWin95 = 5;
// The radius of a rounded rectangle's corners.
constexpr uint16_t kTsButtonRoundRadius = 15;
// The width of a check box or radio indicator and the gap after it.
constexpr int32_t kTsButtonIndicatorWidth = 13;
// The width of the option menu's arrow area.
constexpr int32_t kTsButtonOptionAreaWidth = 12;
// The time between two pulses of the native default button, in
// milliseconds.
constexpr uint32_t kTsButtonDefaultPulseDelay = 80;
// The engine Macintosh look's dark grey (0x7070 in each channel).
constexpr uint16_t kTsButtonMacGrey = 0x7070;
// Colour slots.
constexpr uint32_t kTsObjectSlotFore = 0;
constexpr uint32_t kTsObjectSlotBack = 1;
constexpr uint32_t kTsObjectSlotHilite = 2;
constexpr uint32_t kTsObjectSlotBorder = 3;
constexpr uint32_t kTsObjectSlotTop = 4;
constexpr uint32_t kTsObjectSlotBottom = 5;
constexpr uint32_t kTsObjectSlotShadow = 6;
// Fill styles of the context.
constexpr uint16_t kTsButtonFillSolid = 0;
constexpr uint16_t kTsButtonFillStippled = 2;

namespace
{
// The engine Macintosh look: Tslook 4 with no theme current.
bool EngineMac()
{
    return Tslook == kTsButtonDrawLookMac && Tscurtheme == nullptr;
}

TsRectangle Grow(const TsRectangle &p_rect, int32_t p_by)
{
    return TsU_reduce_rect(p_rect, int16_t(-p_by));
}

TsRectangle Reduce(const TsRectangle &p_rect, int32_t p_by)
{
    return TsU_reduce_rect(p_rect, int16_t(p_by));
}

void LoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsButtonFillSolid, nullptr, 0, 0);
}
} // namespace

// The engine Macintosh outline: a closed polyline with its corners cut by 2.
static void TsButtonDrawMacBorder(TsButton *p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    int16_t x = p_rect.x, y = p_rect.y;
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    TsPoint t_points[9] = {{int16_t(x + 2), y},           {int16_t(r - 3), y},           {int16_t(r - 1), int16_t(y + 2)},
                           {int16_t(r - 1), int16_t(b - 3)}, {int16_t(r - 3), int16_t(b - 1)}, {int16_t(x + 2), int16_t(b - 1)},
                           {x, int16_t(b - 3)},           {x, int16_t(y + 2)},           {int16_t(x + 2), y}};
    bool t_disabled = (p_button->getflags() & kTsButtonFlagDisabled) != 0;
    LoadPlain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(t_points, 9, true);
}

// The push-button bevel of the engine Macintosh look.
static void TsButtonDrawStandard(TsButton *p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    TsButtonDrawMacBorder(p_button, p_context, p_rect);
    if ((p_button->getflags() & kTsButtonFlagDisabled) != 0)
        return;
    bool t_hilited = p_button->getstate(kTsButtonStateHilited) != 0;
    TsColor t_grey;
    t_grey.red = t_grey.green = t_grey.blue = kTsButtonMacGrey;
    int16_t x = p_rect.x, y = p_rect.y;
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    TsPoint t_inner[5] = {{int16_t(x + 1), int16_t(b - 3)}, {int16_t(r - 4), int16_t(b - 3)}, {int16_t(r - 4), int16_t(b - 4)},
                          {int16_t(r - 3), int16_t(b - 4)}, {int16_t(r - 3), int16_t(y + 1)}};
    if (t_hilited)
        LoadPlain(p_context, t_grey);
    else
        p_button->setforeground(p_context, kTsObjectSlotBottom, false, false);
    p_context->drawlines(t_inner, 5);
    if (!t_hilited)
    {
        TsPoint t_light[5] = {{int16_t(x + 2), int16_t(b - 3)}, {int16_t(x + 2), int16_t(y + 2)}, {int16_t(x + 3), int16_t(y + 3)},
                              {int16_t(x + 2), int16_t(y + 2)}, {int16_t(r - 3), int16_t(y + 2)}};
        p_button->setforeground(p_context, kTsObjectSlotTop, false, false);
        p_context->drawlines(t_light, 5);
    }
    TsPoint t_outer[5] = {{int16_t(x + 2), int16_t(b - 2)}, {int16_t(r - 3), int16_t(b - 2)}, {int16_t(r - 3), int16_t(b - 3)},
                          {int16_t(r - 2), int16_t(b - 3)}, {int16_t(r - 2), int16_t(y + 2)}};
    if (t_hilited)
        p_button->setforeground(p_context, kTsObjectSlotBottom, false, false);
    else
        LoadPlain(p_context, t_grey);
    p_context->drawlines(t_outer, 5);
}

// The engine Macintosh default ring round [p_rect] (the button grown by 3).
static void TsButtonDrawMacDefault(TsButton *p_button, TsContext *p_context, const TsRectangle &p_rect)
{
    int16_t x = p_rect.x, y = p_rect.y;
    int16_t r = int16_t(x + p_rect.width), b = int16_t(y + p_rect.height);
    auto P = [](int32_t p_x, int32_t p_y) { return TsPoint{int16_t(p_x), int16_t(p_y)}; };
    TsPoint t_outer[9] = {P(x + 3, y), P(r - 4, y),     P(r - 1, y + 3), P(r - 1, b - 4), P(r - 4, b - 1),
                          P(x + 3, b - 1), P(x, b - 4), P(x, y + 3),     P(x + 3, y)};
    bool t_disabled = (p_button->getflags() & kTsButtonFlagDisabled) != 0;
    LoadPlain(p_context, t_disabled ? p_context->getgray() : p_context->getblack());
    p_context->drawlines(t_outer, 9, true);
    if (t_disabled)
        return;
    TsPoint t_inner[20] = {P(x + 4, y + 2), P(r - 5, y + 2), P(r - 5, y + 3), P(r - 4, y + 3), P(r - 4, y + 4),
                           P(r - 3, y + 3), P(r - 3, b - 4), P(r - 4, b - 5), P(r - 4, b - 4), P(r - 5, b - 4),
                           P(r - 4, b - 3), P(x + 2, b - 3), P(x + 4, b - 4), P(x + 3, b - 4), P(x + 3, b - 5),
                           P(x + 2, b - 4), P(x + 2, y + 4), P(x + 3, y + 4), P(x + 3, y + 3), P(x + 4, y + 3)};
    p_button->setforeground(p_context, kTsObjectSlotBottom, false, false);
    p_context->drawlines(t_inner, 20);
    TsColor t_grey;
    t_grey.red = t_grey.green = t_grey.blue = kTsButtonMacGrey;
    LoadPlain(p_context, t_grey);
    TsPoint t_shade[4] = {P(x + 3, b - 2), P(r - 4, b - 2), P(r - 2, b - 4), P(r - 2, y + 3)};
    p_context->drawlines(t_shade, 4);
}

// Whether the button's face is a native bevel (N): with a theme or in the
// engine Macintosh look, a 3-D bordered opaque button without auto-arm or
// shadow, of the standard style (without a theme, or with one that draws
// push buttons) or the rectangle style with a theme that draws bevel
// buttons; and whether it is plain (P), without a back colour of its own.
static bool TsButtonIsNativeBevel(TsButton *p_button)
{
    uint32_t t_flags = p_button->getflags();
    bool t_theme = Tscurtheme != nullptr;
    if (!(t_theme || EngineMac()) || (t_flags & kTsButtonFlagThreeD) == 0 || (t_flags & kTsButtonFlagShowBorder) == 0 ||
        (t_flags & kTsButtonFlagAutoArm) != 0 || (t_flags & kTsButtonFlagOpaque) == 0 || (t_flags & kTsButtonFlagShadow) != 0)
        return false;
    uint8_t t_style = p_button->getstyle();
    if (t_style == kTsButtonStyleStandard)
        return !t_theme || Tscurtheme->iswidgetsupported(kTsWidgetTypePushButton);
    return t_style == kTsButtonStyleRectangle && t_theme && Tscurtheme->iswidgetsupported(kTsWidgetTypeBevelButton);
}

static bool TsButtonIsPlainNativeBevel(TsButton *p_button)
{
    return TsButtonIsNativeBevel(p_button) && !TsObjectColorSlots::hascolor(p_button, kTsObjectSlotBack) &&
           !TsObjectColorSlots::haspattern(p_button, kTsObjectSlotBack);
}

void TsButton::getwidgetthemeinfo(TsWidgetInfo &x_info)
{
    TsControl::getwidgetthemeinfo(x_info);
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_inside = TsU_point_in_rect(m_rect, m_last_mouse_x, m_last_mouse_y);
    if ((m_flags & kTsButtonFlagDisabled) != 0)
        x_info.state = kTsWidgetStateDisabled;
    else if (getstate(kTsObjectStatePressed) != 0 && getstate(kTsObjectStateSelected) == 0 && t_inside)
        x_info.state = (x_info.type == kTsWidgetTypePushButton && !t_hilited) || inentry() ? 0 : kTsWidgetStatePressed;
    else
        x_info.state = 0;
    if (t_hilited)
    {
        x_info.state |= kTsWidgetStateHilited;
        // A hilited push button looks pressed.
        if (x_info.type == kTsWidgetTypePushButton)
            x_info.state |= kTsWidgetStatePressed;
    }
    if (getstate(kTsObjectStateSelected) == 0 && t_inside && m_mouse_over)
        x_info.state |= kTsWidgetStateHover;
    if (getstate(kTsObjectStateFocused) != 0)
        x_info.state |= kTsWidgetStateFocus;
}

void TsButton::drawcombo(TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip)
{
    int32_t t_bw = m_border_width;
    bool t_hilited = getstate(kTsButtonStateHilited) != 0 || getstate(kTsButtonStateMenuOpen) != 0;
    int32_t t_side = T.height;
    auto Narrow = [&x_clip](int32_t p_by) {
        x_clip.width = uint16_t(int32_t(x_clip.width) > p_by ? int32_t(x_clip.width) - p_by : 0);
    };
    if (TsThemeSupports(kTsWidgetTypeComboBox))
    {
        TsWidgetInfo t_info = {};
        t_info.type = kTsWidgetTypeComboBox;
        getwidgetthemeinfo(t_info);
        t_info.data_kind = 3;
        Tscurtheme->drawwidget(p_context, t_info, T);
        // The label keeps to the text area, left of the arrow.
        TsWidgetInfo t_text = t_info;
        t_text.part = kTsWidgetPartComboText;
        TsRectangle t_area = T;
        Tscurtheme->getwidgetrect(t_text, kTsWidgetMetricPartRect, T, t_area);
        if (t_area.width != 0 && t_area.height != 0)
            x_clip = t_area;
        else
            Narrow(t_side);
        return;
    }
    int16_t t_arrow_x = int16_t(T.x + int32_t(T.width) - t_side + t_bw);
    if (Tslook == kTsButtonDrawLookWin95)
    {
        int32_t t_size = t_side - 2 * t_bw;
        if (t_size > 0)
            drawarrow(p_context, t_arrow_x, int16_t(T.y + t_bw), uint16_t(t_size), 1, true, t_hilited);
        draw3d(p_context, T, 2, uint32_t(t_bw));
        Narrow(t_side);
        return;
    }
    TsRectangle A = {int16_t(T.x + int32_t(T.width) - t_side), T.y, uint16_t(t_side), T.height};
    if (EngineMac())
    {
        TsRectangle t_text = {T.x, T.y, uint16_t(int32_t(T.width) > t_side + 2 ? int32_t(T.width) - t_side - 2 : 0),
                              T.height};
        drawborder(p_context, t_text, 1);
        setforeground(p_context, kTsObjectSlotBack, getstate(kTsButtonStateMenuOpen) != 0, false);
        p_context->fillrect(A);
        TsButtonDrawMacBorder(this, p_context, A);
        TsRectangle t_inner = Reduce(A, 2);
        if (t_inner.width > 0 && t_inner.height > 0)
            drawarrow(p_context, t_inner.x, t_inner.y, t_inner.height < t_inner.width ? t_inner.height : t_inner.width, 1,
                      false, t_hilited);
        Narrow(t_side + 2);
        return;
    }
    // The Motif look, and any other.
    setforeground(p_context, kTsObjectSlotBack, false, false);
    p_context->fillrect(A);
    int32_t t_size = t_side - 2 * t_bw - 6;
    if (t_size > 0)
        drawarrow(p_context, t_arrow_x, int16_t(T.y + 2 * t_bw + 1), uint16_t(t_size), 1, true, t_hilited);
    draw3d(p_context, T, 2, uint32_t(t_bw));
    Narrow(t_side);
}

void TsButton::drawstandardbutton(TsContext *p_context, const TsRectangle &R)
{
    TsWidgetType t_type = getstyle() == kTsButtonStyleStandard ? kTsWidgetTypePushButton : kTsWidgetTypeBevelButton;
    if (Tscurtheme != nullptr && Tscurtheme->iswidgetsupported(t_type))
    {
        TsWidgetInfo t_info = {};
        t_info.type = t_type;
        getwidgetthemeinfo(t_info);
        if (getstate(kTsButtonStateShowDefault) != 0)
            t_info.state |= kTsWidgetStateDefault;
        Tscurtheme->drawwidget(p_context, t_info, R);
        // The native default button on the screen pulses: it is drawn again
        // every 80 milliseconds while it shows, one timer at a time.
        if ((t_info.state & (kTsWidgetStatePressed | kTsWidgetStateDefault)) == kTsWidgetStateDefault &&
            TsThemeIsNative() && p_context->gettype() == kTsContextTypeScreen &&
            (m_flags & kTsButtonFlagDisabled) == 0 && getstyle() == kTsButtonStyleStandard && Tsscreen != nullptr)
        {
            if (Tsanimationmutex != nullptr)
                TsThreadMutexLock(Tsanimationmutex);
            bool t_queue = !m_default_pulse;
            m_default_pulse = true;
            if (Tsanimationmutex != nullptr)
                TsThreadMutexUnlock(Tsanimationmutex);
            if (t_queue)
                Tsscreen->addtimer(this, TsM_internal, kTsButtonDefaultPulseDelay);
        }
        return;
    }
    TsButtonDrawStandard(this, p_context, R);
}

void TsButton::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (p_name == TsM_internal)
    {
        if (getstate(kTsButtonStateShowDefault) != 0)
        {
            m_default_pulse = false;
            redrawall();
        }
        return;
    }
    TsControl::timer(p_name, p_params);
}

// Whether the press is inside the button (the pressed look of indicators).
static bool TsButtonPressedInside(TsButton *p_button)
{
    TsRectangle t_rect = p_button->getrect();
    int32_t x = p_button->getlastmousex(), y = p_button->getlastmousey();
    return p_button->getstate(kTsObjectStatePressed) != 0 && p_button->getstate(kTsObjectStateSelected) == 0 &&
           x >= t_rect.x && x < t_rect.x + int32_t(t_rect.width) && y >= t_rect.y && y < t_rect.y + int32_t(t_rect.height);
}

void TsButton::drawcheck(TsContext *p_context, const TsRectangle &T, bool p_armed_fill)
{
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_disabled = (m_flags & kTsButtonFlagDisabled) != 0;
    bool t_auto_arm = (m_flags & kTsButtonFlagAutoArm) != 0;
    int32_t t_floor = (int32_t(T.height) - 13) >= 0 ? (int32_t(T.height) - 13) / 2 : -((13 - int32_t(T.height) + 1) / 2);
    TsRectangle B = {int16_t(T.x + m_left_margin - 2), int16_t(T.y + 1 + t_floor), 13, 13};
    auto P = [](int32_t p_x, int32_t p_y) { return TsPoint{int16_t(p_x), int16_t(p_y)}; };
    if (Tscurtheme != nullptr && !t_auto_arm && Tscurtheme->iswidgetsupported(kTsWidgetTypeCheckBox))
    {
        // The native theme draws only the indicator at the left of the
        // whole rectangle; another theme fills the box.
        TsWidgetInfo t_info = {};
        t_info.type = kTsWidgetTypeCheckBox;
        getwidgetthemeinfo(t_info);
        Tscurtheme->drawwidget(p_context, t_info, TsThemeIsNative() ? m_rect : B);
        return;
    }
    if (Tslook == kTsButtonDrawLookMotif)
    {
        B.x = int16_t(B.x + 2);
        B.y = int16_t(B.y - 1);
        if ((m_flags & kTsButtonFlagThreeD) != 0)
            draw3d(p_context, B, t_hilited ? 2 : 0, 2);
        else
            drawborder(p_context, B, 2);
        setforeground(p_context, kTsObjectSlotBack, t_hilited, false);
        p_context->fillrect(Reduce(B, 2));
        return;
    }
    if (EngineMac() && !t_auto_arm)
    {
        B = {int16_t(B.x + 1), int16_t(B.y + 1), 10, 10};
        if (t_disabled)
        {
            LoadPlain(p_context, p_context->getgray());
            p_context->drawrect(B);
            return;
        }
        TsColor t_grey;
        t_grey.red = t_grey.green = t_grey.blue = kTsButtonMacGrey;
        if (TsButtonPressedInside(this))
        {
            LoadPlain(p_context, t_grey);
            p_context->fillrect(B);
            draw3d(p_context, B, 2, 1);
        }
        else
        {
            setforeground(p_context, kTsObjectSlotBack, false, false);
            p_context->fillrect(B);
            draw3d(p_context, B, 0, 1);
        }
        if (t_hilited)
        {
            int32_t X = B.x, Y = B.y;
            TsPoint t_mark[6] = {P(X + 1, Y + 4), P(X + 4, Y + 7), P(X + 11, Y), P(X + 10, Y), P(X + 4, Y + 6), P(X + 2, Y + 4)};
            LoadPlain(p_context, p_context->getblack());
            p_context->drawlines(t_mark, 6);
            TsPoint t_shade[4] = {P(X + 2, Y + 6), P(X + 4, Y + 8), P(X + 5, Y + 8), P(X + 12, Y + 1)};
            setforeground(p_context, kTsObjectSlotShadow, false, false);
            p_context->drawlines(t_shade, 4);
            LoadPlain(p_context, t_grey);
            p_context->drawline(int16_t(X + 4), int16_t(Y + 8), int16_t(X + 11), int16_t(Y + 1));
        }
        LoadPlain(p_context, p_context->getblack());
        p_context->drawrect(Grow(B, 1));
        return;
    }
    if (Tslook == kTsButtonDrawLookWin95 || EngineMac())
    {
        if (t_auto_arm)
            B = Reduce(B, 2);
        else
        {
            draw3d(p_context, B, 2, 2);
            B = Reduce(B, 2);
            if (!t_disabled)
            {
                if (TsObjectColorSlots::hascolor(this, kTsObjectSlotBack))
                    setforeground(p_context, kTsObjectSlotBack, false, false);
                else
                    LoadPlain(p_context, TsButtonPressedInside(this) ? p_context->getgray() : p_context->getwhite());
                p_context->fillrect(B);
            }
        }
        if (t_hilited)
        {
            int32_t X = B.x, Y = B.y;
            TsPoint t_mark[6] = {P(X + 1, Y + 3), P(X + 3, Y + 5), P(X + 8, Y), P(X + 8, Y + 3), P(X + 3, Y + 8), P(X + 1, Y + 6)};
            bool t_white = p_armed_fill && getstate(kTsButtonStateArmed) != 0;
            LoadPlain(p_context, t_white ? p_context->getwhite() : p_context->getblack());
            p_context->fillpolygon(t_mark, 6);
        }
    }
}

void TsButton::drawradio(TsContext *p_context, const TsRectangle &T, bool p_armed_fill)
{
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_disabled = (m_flags & kTsButtonFlagDisabled) != 0;
    bool t_auto_arm = (m_flags & kTsButtonFlagAutoArm) != 0;
    int32_t X = T.x + m_left_margin;
    int32_t cy = T.y + T.height / 2;
    auto P = [](int32_t p_x, int32_t p_y) { return TsPoint{int16_t(p_x), int16_t(p_y)}; };
    if (Tscurtheme != nullptr && !t_auto_arm && Tscurtheme->iswidgetsupported(kTsWidgetTypeRadioButton))
    {
        TsWidgetInfo t_info = {};
        t_info.type = kTsWidgetTypeRadioButton;
        getwidgetthemeinfo(t_info);
        int32_t t_floor = (int32_t(T.height) - 13) >= 0 ? (int32_t(T.height) - 13) / 2 : -((13 - int32_t(T.height) + 1) / 2);
        TsRectangle t_box = {int16_t(X - 2), int16_t(T.y + 1 + t_floor), 13, 13};
        Tscurtheme->drawwidget(p_context, t_info, TsThemeIsNative() ? m_rect : t_box);
        return;
    }
    if (Tslook == kTsButtonDrawLookMotif)
    {
        bool t_three_d = (m_flags & kTsButtonFlagThreeD) != 0;
        TsPoint t_diamond[4] = {P(X, cy - 1), P(X + 6, cy - 6), P(X + 12, cy - 1), P(X + 6, cy + 5)};
        setforeground(p_context, kTsObjectSlotBack, t_hilited, false);
        p_context->fillpolygon(t_diamond, 4);
        TsPoint t_upper[6] = {P(X, cy - 1), P(X + 6, cy - 6), P(X + 12, cy - 1), P(X + 9, cy - 1), P(X + 6, cy - 3), P(X + 3, cy - 1)};
        if (t_three_d)
            setforeground(p_context, kTsObjectSlotTop, t_hilited, false);
        else
            setforeground(p_context, kTsObjectSlotBorder, false, false);
        p_context->fillpolygon(t_upper, 6);
        TsPoint t_lower[6] = {P(X + 12, cy - 1), P(X + 6, cy + 5), P(X, cy - 1), P(X + 3, cy - 1), P(X + 6, cy + 2), P(X + 9, cy - 1)};
        if (t_three_d)
            setforeground(p_context, kTsObjectSlotBottom, t_hilited, false);
        else
            setforeground(p_context, kTsObjectSlotBorder, false, false);
        p_context->fillpolygon(t_lower, 6);
        return;
    }
    bool t_mac = EngineMac();
    // The Macintosh look's enabled radio buttons are its pictures.
    if (t_mac && !t_auto_arm && !t_disabled)
    {
        bool t_pressed = TsButtonPressedInside(this);
        uint32_t t_which = t_pressed ? (t_hilited ? kTsButtonMacRadioHilitedPressed : kTsButtonMacRadioPressed)
                                     : (t_hilited ? kTsButtonMacRadioHilited : kTsButtonMacRadioPlain);
        TsButtonDrawMacRadio(p_context, t_which, X + 4, cy);
        return;
    }
    if (!t_mac && Tslook != kTsButtonDrawLookWin95)
        return;
    bool t_grey_ring = t_mac && t_disabled;
    if (!t_auto_arm || t_grey_ring)
    {
        TsPoint t_dark[12] = {P(X, cy + 3),     P(X, cy + 2),     P(X - 1, cy + 1), P(X - 1, cy - 2),
                              P(X, cy - 3),     P(X, cy - 4),     P(X + 1, cy - 5), P(X + 2, cy - 5),
                              P(X + 3, cy - 6), P(X + 6, cy - 6), P(X + 7, cy - 5), P(X + 8, cy - 5)};
        if (t_grey_ring)
            LoadPlain(p_context, p_context->getgray());
        else
            setforeground(p_context, kTsObjectSlotBottom, false, false);
        p_context->drawlines(t_dark, 12);
        TsPoint t_light[12] = {P(X + 1, cy + 4),  P(X + 2, cy + 4),  P(X + 3, cy + 5), P(X + 6, cy + 5),
                               P(X + 7, cy + 4),  P(X + 8, cy + 4),  P(X + 9, cy + 3), P(X + 9, cy + 2),
                               P(X + 10, cy + 1), P(X + 10, cy - 2), P(X + 9, cy - 3), P(X + 9, cy - 4)};
        if (!t_grey_ring)
            setforeground(p_context, kTsObjectSlotTop, false, false);
        p_context->drawlines(t_light, 12);
        if (t_grey_ring)
            return;
        TsPoint t_black[10] = {P(X + 1, cy + 2), P(X, cy + 1),     P(X, cy - 2),     P(X + 1, cy - 3), P(X + 1, cy - 4),
                               P(X + 2, cy - 4), P(X + 3, cy - 5), P(X + 6, cy - 5), P(X + 7, cy - 4), P(X + 8, cy - 4)};
        LoadPlain(p_context, p_context->getblack());
        p_context->drawlines(t_black, 10);
        TsPoint t_inside[9] = {P(X + 1, cy + 1), P(X + 1, cy - 2), P(X + 3, cy - 4), P(X + 6, cy - 4), P(X + 8, cy - 2),
                               P(X + 8, cy + 1), P(X + 6, cy + 3), P(X + 3, cy + 3), P(X + 1, cy + 1)};
        if (TsObjectColorSlots::hascolor(this, kTsObjectSlotBack))
            setforeground(p_context, kTsObjectSlotBack, false, false);
        else
            LoadPlain(p_context, TsButtonPressedInside(this) ? p_context->getgray() : p_context->getwhite());
        if (!t_disabled)
        {
            p_context->fillpolygon(t_inside, 9);
            p_context->drawlines(t_inside, 9);
        }
    }
    if (t_hilited)
    {
        if (TsObjectColorSlots::hascolor(this, kTsObjectSlotHilite))
            setforeground(p_context, kTsObjectSlotHilite, false, false);
        else if (t_disabled)
            setforeground(p_context, kTsObjectSlotBottom, false, false);
        else
            LoadPlain(p_context, p_armed_fill && getstate(kTsButtonStateArmed) != 0 ? p_context->getwhite()
                                                                                    : p_context->getblack());
        p_context->fillrect({int16_t(X + 3), int16_t(cy - 1), 4, 2});
        p_context->fillrect({int16_t(X + 4), int16_t(cy - 2), 2, 4});
    }
}

void TsButton::drawcascade(TsContext *p_context, const TsRectangle &T)
{
    int32_t R = T.x + T.width;
    int32_t M = T.y + T.height / 2;
    if (Tslook == kTsButtonDrawLookMotif)
    {
        int32_t q = T.height / 4, h = T.height / 2;
        TsPoint p0 = {int16_t(R - q - 1), int16_t(M)};
        TsPoint p1 = {int16_t(R - q - h + 2), int16_t(M - q + 2)};
        TsPoint p2 = {int16_t(R - q - h + 2), int16_t(M + q - 2)};
        bool t_lit = getstate(kTsButtonStateArmed) != 0 || getstate(kTsObjectStateFocused) != 0;
        if (t_lit)
        {
            TsPoint t_triangle[3] = {p0, p1, p2};
            setforeground(p_context, kTsObjectSlotHilite, false, false);
            p_context->fillpolygon(t_triangle, 3);
        }
        for (int32_t i = 0; i < m_border_width; i++)
        {
            TsPoint t_edge[3] = {p0, p1, p2};
            setforeground(p_context, kTsObjectSlotTop, t_lit, false);
            p_context->drawlines(t_edge, 3);
            setforeground(p_context, kTsObjectSlotBottom, t_lit, false);
            p_context->drawline(p0.x, p0.y, p2.x, p2.y);
            p0.x = int16_t(p0.x + 1);
            p1 = {int16_t(p1.x - 1), int16_t(p1.y - 1)};
            p2 = {int16_t(p2.x - 1), int16_t(p2.y + 1)};
        }
    }
    else
    {
        TsPoint t_arrow[3] = {{int16_t(R - 9), int16_t(M)}, {int16_t(R - 13), int16_t(M + 4)}, {int16_t(R - 13), int16_t(M - 4)}};
        p_context->fillpolygon(t_arrow, 3);
    }
    if ((m_flags & kTsButtonFlagShowBorder) != 0 && !TsThemeIsNative())
        draw3d(p_context, T, 0, uint32_t(m_border_width));
}

void TsButton::draw(TsContext *p_context, const TsRectangle &p_dirty_in, bool p_isoffscreen, bool p_isexternal)
{
    TsRectangle p_dirty = p_dirty_in;
    uint32_t t_flags = m_flags;
    uint8_t t_style = getstyle();
    int32_t t_bw = m_border_width;
    bool t_motif = Tslook == kTsButtonDrawLookMotif;
    bool t_mac = EngineMac();
    bool t_win95 = Tslook == kTsButtonDrawLookWin95;
    bool t_theme = Tscurtheme != nullptr;
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_armed = getstate(kTsButtonStateArmed) != 0;
    bool t_focused = getstate(kTsObjectStateFocused) != 0;
    bool t_menu_open = getstate(kTsButtonStateMenuOpen) != 0;
    bool t_show_border = (t_flags & kTsButtonFlagShowBorder) != 0;
    bool t_opaque = (t_flags & kTsButtonFlagOpaque) != 0;
    bool t_three_d = (t_flags & kTsButtonFlagThreeD) != 0;
    bool t_auto_arm = (t_flags & kTsButtonFlagAutoArm) != 0;
    bool t_show_icon = (t_flags & kTsButtonFlagShowIcon) != 0;
    bool t_arm_border = (t_flags & kTsButtonFlagArmBorder) != 0;

    // 1. Blend level and ink, unless drawn into another layer; then the
    // button's layer, with its bitmap effects when it has any.
    if (!p_isoffscreen)
    {
        if (!p_isexternal)
        {
            p_context->setopacity(uint8_t(uint32_t(m_opacity) * 255 / 100));
            p_context->setfunction(m_ink);
        }
        if (getbitmapeffects() != nullptr)
        {
            if (!p_context->begin_with_effects(getbitmapeffects(), Grow(m_rect, gettransient())))
                return;
            p_dirty = p_context->getclip();
        }
        else
            p_context->begin(false);
    }

    // 2. The working rectangle: past the label width, clear of the shadow.
    TsRectangle T = m_rect;
    if (m_labelwidth != 0)
    {
        T.x = int16_t(T.x + m_labelwidth);
        T.width = uint16_t(T.width > m_labelwidth ? T.width - m_labelwidth : 0);
    }
    int32_t t_shadow = (t_flags & kTsButtonFlagShadow) != 0 ? getshadowoffset() : 0;
    if (t_shadow >= 0)
    {
        T.width = uint16_t(T.width > t_shadow ? T.width - t_shadow : 0);
        T.height = uint16_t(T.height > t_shadow ? T.height - t_shadow : 0);
    }
    else
    {
        T.x = int16_t(T.x - t_shadow);
        T.y = int16_t(T.y - t_shadow);
        T.width = uint16_t(T.width > -t_shadow ? T.width + t_shadow : 0);
        T.height = uint16_t(T.height > -t_shadow ? T.height + t_shadow : 0);
    }

    // 3. The conditions the steps share.
    bool t_cr = t_style == kTsButtonStyleCheckbox || t_style == kTsButtonStyleRadio;
    bool t_plain = TsButtonIsPlainNativeBevel(this);
    bool t_option_or_combo = t_style == kTsButtonStyleMenu &&
                             (m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox);
    bool t_mo = t_mac && t_option_or_combo;
    bool t_armed_fill;
    if (t_motif || t_mo || (t_theme && t_style == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption))
        t_armed_fill = false;
    else if (t_option_or_combo)
        t_armed_fill = true;
    else
        t_armed_fill = t_auto_arm && t_armed && !t_show_border;
    int16_t O = t_three_d && t_win95 && t_hilited && (t_style == kTsButtonStyleStandard || (t_show_icon && t_cr)) ? 1 : 0;

    // 4. The Motif focus border.
    if (t_motif && t_focused && !(t_auto_arm && !t_show_border) && (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0 &&
        !istabbed())
        drawfocus(p_context, p_dirty);

    // 7. The fill; a theme draws the face of a plain native bevel itself.
    if (t_opaque && !(t_theme && t_plain))
    {
        TsRectangle F = T;
        if (t_style == kTsButtonStyleRoundRect && t_show_border)
            F = Reduce(F, t_bw / 2);
        else if (t_show_border && !t_plain)
            F = Reduce(F, t_bw);
        bool A = t_hilited && (t_flags & kTsButtonFlagHiliteFill) != 0;
        bool B = t_armed && ((t_flags & kTsButtonFlagArmFill) != 0 || (!t_motif && !t_show_border));
        if ((A || B) && O == 0 && (t_show_icon || !t_cr))
            setforeground(p_context, kTsObjectSlotBack, true, t_armed_fill || (t_armed && !t_show_border && !t_mo));
        else if (t_armed_fill)
            setforeground(p_context, kTsObjectSlotBack, t_focused && !t_menu_open, true);
        else if (t_mo)
            setforeground(p_context, kTsObjectSlotBack, t_menu_open, false);
        else
            setforeground(p_context, kTsObjectSlotBack, false, t_armed && !t_show_border);
        // A stack with the metal look may give its background to the face.
        bool t_metal_drawn = false;
        if (t_theme && t_style != kTsButtonStyleRoundRect && t_style != kTsButtonStyleOval &&
            !(TsButtonIsNativeBevel(this) && t_hilited))
        {
            TsStack *t_stack = TsStackFromObject(getstack());
            if (t_stack != nullptr && (t_stack->getflags() & kTsStackFlagDecorations) != 0 &&
                (t_stack->getdecorations() & kTsStackDecorationMetal) != 0)
                t_metal_drawn = Tscurtheme->drawmetalbackground(p_context, p_dirty, F, this);
        }
        switch (t_metal_drawn ? uint8_t(0xFF) : t_style)
        {
        case 0xFF:
            break;
        case kTsButtonStyleRoundRect:
            p_context->fillroundrect(F, kTsButtonRoundRadius);
            break;
        case kTsButtonStyleOval:
            p_context->fillarc(F, 0, 360);
            break;
        default:
            if (t_plain)
            {
                F = Reduce(F, 1);
                if (t_hilited)
                {
                    if (TsObjectColorSlots::hascolor(this, kTsObjectSlotHilite))
                        setforeground(p_context, kTsObjectSlotHilite, false, false);
                    else
                        LoadPlain(p_context, p_context->getgray());
                }
            }
            if (istabbed())
            {
                int32_t t_ascent = 0, t_descent = 0;
                if (Tsobjectfontmetricshook != nullptr)
                    Tsobjectfontmetricshook(this, t_ascent, t_descent);
                int32_t t_strip = t_ascent + 7;
                F.y = int16_t(F.y + t_strip);
                F.height = uint16_t(F.height > t_strip ? F.height - t_strip : 0);
            }
            p_context->fillrect(F);
            break;
        }
    }

    // 8. The default ring, drawn by the theme when there is one.
    if (!t_theme && getstate(kTsButtonStateShowDefault) != 0)
    {
        if (t_win95)
            drawborder(p_context, Grow(T, 1), 1);
        else if (t_mac)
            TsButtonDrawMacDefault(this, p_context, Grow(T, 3));
        else
        {
            draw3d(p_context, Grow(T, 4), 2, uint32_t(t_bw / 2));
            drawborder(p_context, Grow(T, 4), uint32_t(t_bw / 2));
        }
    }

    // 9. The frame by style. An option menu's decoration narrows the
    // label's clip by its arrow area.
    bool t_entry_drawn = false;
    // A check box or radio button the widget theme draws shows its hilite
    // in the theme's mark; the engine's bevel round it would stay beside
    // every one that is checked.
    bool t_theme_mark = t_cr && !t_show_icon && !t_auto_arm &&
                        TsThemeSupports(t_style == kTsButtonStyleCheckbox ? kTsWidgetTypeCheckBox : kTsWidgetTypeRadioButton);
    bool HB = t_hilited && (t_flags & kTsButtonFlagHiliteBorder) != 0 && !t_theme_mark;
    TsRectangle t_clip = m_rect;
    auto Narrow = [&t_clip](int32_t p_by) {
        t_clip.width = uint16_t(int32_t(t_clip.width) > p_by ? int32_t(t_clip.width) - p_by : 0);
    };
    switch (t_style)
    {
    case kTsButtonStyleRoundRect:
        if (t_bw != 0)
        {
            p_context->setlineatts(uint16_t(t_bw - 1), 0, 1, 2);
            setforeground(p_context, kTsObjectSlotFore, false, false);
            p_context->drawroundrect(T, kTsButtonRoundRadius, true);
            p_context->setlineatts(0, 0, 1, 2);
        }
        break;
    case kTsButtonStyleOval:
        if (HB || t_show_border || ((t_armed || t_focused) && t_arm_border))
        {
            setforeground(p_context, kTsObjectSlotFore, false, false);
            p_context->drawarc(T, 0, 360);
        }
        break;
    case kTsButtonStyleMenu:
        if (m_menumode == kTsButtonMenuTabbed)
        {
            drawtabs(p_context, T);
            break;
        }
        if (m_menumode == kTsButtonMenuComboBox)
        {
            drawcombo(p_context, T, t_clip);
            // The entry draws its own text in the text area.
            if (m_entry != nullptr)
            {
                m_entry->draw(p_context, p_dirty, false, false);
                t_entry_drawn = true;
            }
            break;
        }
        if (m_menumode == kTsButtonMenuOption && TsThemeSupports(kTsWidgetTypeOptionMenu))
        {
            TsWidgetInfo t_info = {};
            t_info.type = kTsWidgetTypeOptionMenu;
            getwidgetthemeinfo(t_info);
            Narrow(Tscurtheme->getmetric(kTsWidgetMetricOptionArrowWidth));
            Tscurtheme->drawwidget(p_context, t_info, m_rect);
            break;
        }
        if (m_menumode == kTsButtonMenuOption && t_win95)
        {
            Narrow(int32_t(m_rect.height) + 4);
            t_clip.x = int16_t(t_clip.x + 4);
            break;
        }
        if (m_menumode == kTsButtonMenuOption && t_mac)
        {
            Narrow(m_rect.height);
            break;
        }
        if (m_menumode == kTsButtonMenuOption && t_motif)
        {
            Narrow(25 + t_bw);
            // The option indicator at the right.
            TsRectangle t_option = {int16_t(T.x + T.width + 2 - kTsButtonOptionAreaWidth - 6 - t_bw),
                                    int16_t(T.y + (int32_t(T.height) - 8) / 2), uint16_t(kTsButtonOptionAreaWidth), 8};
            if (t_three_d)
            {
                draw3d(p_context, t_option, 0, 2);
                draw3d(p_context, T, 0, uint32_t(t_bw));
            }
            else
            {
                drawborder(p_context, t_option, 2);
                drawborder(p_context, T, uint32_t(t_bw));
            }
            break;
        }
        if (m_menumode == kTsButtonMenuPulldown)
        {
            if (t_bw != 0 && (t_show_border || (t_armed && t_motif)))
            {
                if (TsThemeSupports(kTsWidgetTypePulldownMenu) && !TsObjectColorSlots::hascolor(this, kTsObjectSlotBack) &&
                    !TsObjectColorSlots::haspattern(this, kTsObjectSlotBack))
                {
                    TsWidgetInfo t_info = {};
                    t_info.type = kTsWidgetTypePulldownMenu;
                    getwidgetthemeinfo(t_info);
                    Tscurtheme->drawwidget(p_context, t_info, T);
                }
                else
                    draw3d(p_context, T, 0, uint32_t(t_bw));
            }
            break;
        }
        if (!(m_menumode == kTsButtonMenuCascade && t_auto_arm))
            break;
        [[fallthrough]];
    default:
        if (t_shadow != 0)
            drawshadow(p_context, m_rect, t_shadow);
        if (t_three_d)
        {
            if (HB || (t_auto_arm && t_armed && t_motif && t_arm_border && !t_cr))
            {
                if (t_plain)
                    drawstandardbutton(p_context, T);
                else if (!t_motif && getstate(kTsButtonStateShowDefault) != 0 && t_bw == 2)
                {
                    setforeground(p_context, kTsObjectSlotBottom, false, false);
                    p_context->drawrect(T);
                }
                else
                    draw3d(p_context, T, t_show_border ? 3 : 0, uint32_t(t_bw));
            }
            else if (t_show_border || (t_motif && (t_armed || t_focused) && t_arm_border))
            {
                if (t_plain)
                    drawstandardbutton(p_context, T);
                else
                    draw3d(p_context, T, T.height <= t_bw ? 3 : 0, uint32_t(t_bw));
            }
        }
        else if (t_show_border || HB || ((t_armed || t_focused) && t_arm_border))
            drawborder(p_context, T, uint32_t(t_bw));
        break;
    }

    // A combo box whose entry drew ends here.
    if (t_entry_drawn)
    {
        endlayer(p_context, p_isoffscreen);
        return;
    }

    // 10. The text colour.
    bool t_disabled = (t_flags & kTsButtonFlagDisabled) != 0;
    if (t_disabled)
    {
        if (t_motif)
        {
            setforeground(p_context, kTsObjectSlotFore, false, false);
            p_context->setfillstyle(kTsButtonFillStippled, nullptr, 0, 0);
        }
        else if (TsThemeIsMacFamily())
            LoadPlain(p_context, p_context->getgray());
        else
            setforeground(p_context, kTsObjectSlotTop, false, false);
    }
    else if (t_armed_fill && t_focused && !t_menu_open)
        setforeground(p_context, kTsObjectSlotBack, false, true);
    else if (!t_motif && t_style == kTsButtonStyleMenu && t_opaque && t_armed && !t_show_border)
        setforeground(p_context, kTsObjectSlotBack, false, true);
    else
        setforeground(p_context, kTsObjectSlotFore, false, false);

    // The icon shown for the state, when icons are shown.
    TsImage *t_icon = t_show_icon ? geticonimage() : nullptr;
    bool t_icon_drawn = false;

    // 12. An icon with gravity is placed in the content area less the
    // border; a side with no room left collapses to its middle.
    uint8_t t_gravity = m_icon_gravity & 0x0F;
    if (t_icon != nullptr && t_gravity != 0)
    {
        int32_t t_x = m_rect.x + m_left_margin, t_w = int32_t(m_rect.width) - m_left_margin - m_right_margin;
        int32_t t_y = m_rect.y + m_top_margin, t_h = int32_t(m_rect.height) - m_top_margin - m_bottom_margin;
        TsRectangle t_box;
        if (t_w - 2 * t_bw > 0)
            t_box.x = int16_t(t_x + t_bw), t_box.width = uint16_t(t_w - 2 * t_bw);
        else
            t_box.x = int16_t(t_x + t_w / 2), t_box.width = 0;
        if (t_h - 2 * t_bw > 0)
            t_box.y = int16_t(t_y + t_bw), t_box.height = uint16_t(t_h - 2 * t_bw);
        else
            t_box.y = int16_t(t_y + t_h / 2), t_box.height = 0;
        drawiconwithgravity(p_context, t_icon, t_box, t_gravity);
        t_icon_drawn = true;
    }

    // 13. The label lines; an icon without gravity goes where the label
    // leaves room for it.
    TsStringRef t_label = getlabeltext();
    if ((t_flags & kTsButtonFlagShowName) != 0 && t_label != nullptr && !TsStringIsEmpty(t_label) &&
        m_menu_item_kind != 2)
        drawlabels(p_context, T, t_label, O, t_cr, t_disabled && t_win95, t_gravity == 0 ? t_icon : nullptr, t_icon_drawn,
                   t_clip);

    // 14. A disabled Motif label was stippled: the fill style goes back.
    if (t_disabled && t_motif)
        p_context->setfillstyle(kTsButtonFillSolid, nullptr, 0, 0);

    // 15. The indicator of a check box or radio button drawn without icons.
    if (t_cr && !t_show_icon && (t_hilited || (t_flags & kTsButtonFlagShowHilite) == 0))
    {
        if (t_style == kTsButtonStyleCheckbox)
            drawcheck(p_context, T, t_armed_fill);
        else
            drawradio(p_context, T, t_armed_fill);
    }

    // 16. The icon centred in the content area when the label did not
    // place it.
    if (!t_icon_drawn && t_icon != nullptr)
    {
        int32_t cx = T.x + m_left_margin + (int32_t(T.width) - m_left_margin - m_right_margin) / 2;
        int32_t cy = T.y + m_top_margin + (int32_t(T.height) - m_top_margin - m_bottom_margin) / 2;
        drawiconcentered(p_context, t_icon, cx + O, cy + O);
    }

    // 18. The layer ends; the selection handles of a selected button.
    endlayer(p_context, p_isoffscreen);
}

void TsButton::endlayer(TsContext *p_context, bool p_isoffscreen)
{
    if (p_isoffscreen)
        return;
    p_context->end();
    if (getstate(kTsObjectStateSelected) != 0)
        drawselected(p_context);
}

void TsButton::drawlabels(TsContext *p_context, const TsRectangle &T, TsStringRef p_label, int16_t p_offset, bool p_cr,
                          bool p_engraved, TsImage *p_icon, bool &r_icon_drawn, const TsRectangle &p_clip)
{
    TsNameRef t_name = nullptr;
    uint16_t t_size = 0, t_style = 0;
    getfontattsnew(t_name, t_size, t_style);
    TsFont *t_font = nullptr;
    if (t_name == nullptr || !TsFontCreate(t_name, TsFontStyleFromTextStyle(t_style), t_size, t_font))
        return;
    int32_t t_ascent = TsFontGetAscent(t_font), t_descent = TsFontGetDescent(t_font);
    int32_t t_height = int32_t(geteffectivetextheight());
    uindex_t t_length = TsStringGetLength(p_label);
    uint32_t t_lines = 1;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(p_label, i) == '\n')
            t_lines++;
    int32_t cx = T.x + m_left_margin + (int32_t(T.width) - m_left_margin - m_right_margin) / 2;
    int32_t cy = T.y + m_top_margin + (int32_t(T.height) - m_top_margin - m_bottom_margin) / 2;
    int32_t y = cy + t_ascent + t_descent - 2 - (t_height * int32_t(t_lines)) / 2;
    int32_t t_x0 = T.x + m_left_margin + m_border_width - 2;
    uint32_t t_align = m_flags & kTsButtonFlagAlignMask;
    TsGAffineTransform t_transform = TsGAffineTransformMakeIdentity();

    // Room for the icon: the text at the bottom and the icon above it when
    // centred, the icon at the left when right-aligned, at the right when
    // left-aligned or justified.
    if (p_icon != nullptr)
    {
        int32_t t_block = t_lines == 1 ? t_ascent : t_height * int32_t(t_lines);
        int32_t t_icon_width = p_icon->getrect().width;
        if (t_align == kTsButtonFlagAlignCenter)
        {
            cy -= t_block / 2 + 1;
            y = T.y + int32_t(T.height) - m_bottom_margin - t_descent - t_block + t_ascent - 1;
        }
        else if (t_align == 0x400)
            cx = T.x + m_left_margin + t_icon_width / 2;
        else
            cx = T.x + int32_t(T.width) - m_right_margin - t_icon_width / 2;
        drawiconcentered(p_context, p_icon, cx + p_offset, cy + p_offset);
        r_icon_drawn = true;
    }

    p_context->save();
    p_context->cliprect(p_clip);
    uindex_t t_start = 0;
    uint32_t t_before = 0;
    int32_t t_left = t_x0;
    for (uint32_t t_line = 1; t_line <= t_lines; t_line++)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(p_label, t_end) != '\n')
            t_end++;
        TsRange t_range = TsRangeMake(t_start, t_end - t_start);
        int32_t w = TsFontMeasureTextSubstring(t_font, p_label, t_range, t_transform);
        // The mnemonic position within this line.
        uint32_t t_mnemonic = m_mnemonic > t_before && m_mnemonic <= t_before + t_range.length ? m_mnemonic - t_before : 0;
        t_before += uint32_t(t_range.length);
        int32_t x;
        int32_t t_line_y = y;
        if (t_align == 0x400)
        {
            x = T.x + int32_t(T.width) - w - m_right_margin - m_border_width + 2;
            if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption)
                x -= 2 * kTsButtonOptionAreaWidth;
            else if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuCascade)
                x -= m_rect.height;
        }
        else if (t_align == kTsButtonFlagAlignCenter)
        {
            x = cx - w / 2;
            if (getstyle() == kTsButtonStyleMenu &&
                (m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox))
                x -= kTsButtonOptionAreaWidth;
            else if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuCascade)
                x -= m_rect.height / 2;
            // An option menu drawn with its arrow box centres in what the
            // box leaves.
            if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption &&
                (EngineMac() || (Tslook == kTsButtonDrawLookWin95 && Tscurtheme == nullptr)))
                x = p_clip.x + (int32_t(p_clip.width) - m_left_margin) / 2 - w / 2;
        }
        else
        {
            if (t_line == 1 && p_cr && (m_flags & kTsButtonFlagShowIcon) == 0)
            {
                if (Tslook == kTsButtonDrawLookWin95)
                {
                    t_left += m_left_margin + 12;
                    t_line_y += 1;
                }
                else
                    t_left += m_left_margin + kTsButtonIndicatorWidth;
            }
            // The native look sets the label of a plain push button and of
            // an option menu a little further in.
            if (t_line == 1 && TsThemeIsNative() &&
                ((getstyle() == kTsButtonStyleStandard && TsButtonIsPlainNativeBevel(this)) ||
                 (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption)))
                t_left += 5;
            x = t_left;
        }
        if (p_engraved)
        {
            drawlabelline(p_context, t_font, x + p_offset + 1, t_line_y + p_offset + 1, w, T, p_label, t_range, t_mnemonic);
            setforeground(p_context, kTsObjectSlotBottom, false, false);
        }
        drawlabelline(p_context, t_font, x + p_offset, t_line_y + p_offset, w, T, p_label, t_range, t_mnemonic);
        if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuCascade)
            drawcascade(p_context, T);
        if (p_engraved)
            setforeground(p_context, kTsObjectSlotTop, false, false);
        y += t_height;
        t_start = t_end + 1;
    }
    p_context->restore();
    TsFontRelease(t_font);
}

void TsButton::drawlabelline(TsContext *p_context, TsFont *p_font, int32_t p_x, int32_t p_y, int32_t p_width,
                             const TsRectangle &T, TsStringRef p_text, TsRange p_range, uint32_t p_mnemonic)
{
    TsGAffineTransform t_transform = TsGAffineTransformMakeIdentity();
    bool t_option = getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption;
    if (t_option && Tslook != kTsButtonDrawLookWin95)
        p_x += 2;
    if (TsThemeIsNative() && (getstyle() == kTsButtonStyleStandard || t_option))
        p_y -= 1;
    p_context->drawtext_substring(float(p_x), int16_t(p_y), p_text, p_range, p_font, false, kTsDrawTextBreakingNone,
                                  kTsDrawTextDirectionLTR);
    // The accelerator text at the right.
    if (m_acceltext != nullptr && !TsStringIsEmpty(m_acceltext))
    {
        int32_t t_width = TsFontMeasureText(p_font, m_acceltext, t_transform);
        int32_t t_x = T.x + int32_t(T.width) - m_right_margin;
        if (m_right_margin == defaultmargin || m_menu_item_kind == 1)
            t_x -= t_width;
        p_context->drawtext(float(t_x), int16_t(p_y), m_acceltext, p_font, false, kTsDrawTextBreakingNone,
                            kTsDrawTextDirectionLTR);
    }
    // Underline and strikeout across the line.
    uint16_t t_style = gettextstyle();
    if ((t_style & 0x1000) != 0)
        p_context->drawline(int16_t(p_x), int16_t(p_y + 1), int16_t(p_x + p_width), int16_t(p_y + 1));
    if ((t_style & 0x2000) != 0)
    {
        int32_t t_y = p_y - TsFontGetAscent(p_font) / 2;
        p_context->drawline(int16_t(p_x), int16_t(t_y), int16_t(p_x + p_width), int16_t(t_y));
    }
    // The mnemonic underline, outside the Macintosh look.
    if (!TsThemeIsMacFamily() && m_mnemonic != 0 && p_mnemonic != 0)
    {
        uindex_t p = m_mnemonic - 1;
        if (p < p_range.length)
        {
            int32_t x1 = p_x + TsFontMeasureTextSubstring(p_font, p_text, TsRangeMake(p_range.offset, p), t_transform);
            int32_t cw = TsFontMeasureTextSubstring(p_font, p_text, TsRangeMake(p_range.offset + p, 1), t_transform);
            p_context->drawline(int16_t(x1), int16_t(p_y + mnemonicoffset), int16_t(x1 + cw),
                                int16_t(p_y + mnemonicoffset));
        }
    }
}
