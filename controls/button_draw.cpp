// How a button paints itself, as a list of steps: its layer, the fill of
// each style and state, the default ring, the frame by style, the label
// lines with their accelerator text and mnemonic underline, the icon and
// the check-box or radio indicator. What each look draws of the ring, the
// frames and the indicators is the look painter's (control_look.h); the
// widget theme's is one of those painters. The Macintosh look's built-in
// radio images are drawn by button_radio_images.cpp.

#include "controls/button.h"

#include "controls/control_look.h"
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
// Colour slots.
constexpr uint32_t kTsObjectSlotFore = 0;
constexpr uint32_t kTsObjectSlotBack = 1;
constexpr uint32_t kTsObjectSlotHilite = 2;
constexpr uint32_t kTsObjectSlotTop = 4;
constexpr uint32_t kTsObjectSlotBottom = 5;
// Fill styles of the context.
constexpr uint16_t kTsButtonFillSolid = 0;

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

void TsButton::queuedefaultpulse()
{
    if (Tsscreen == nullptr)
        return;
    if (Tsanimationmutex != nullptr)
        TsThreadMutexLock(Tsanimationmutex);
    bool t_queue = !m_default_pulse;
    m_default_pulse = true;
    if (Tsanimationmutex != nullptr)
        TsThreadMutexUnlock(Tsanimationmutex);
    if (t_queue)
        Tsscreen->addtimer(this, TsM_internal, kTsButtonDefaultPulseDelay);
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

// What the steps of a draw share: the working rectangle, the looks'
// traits the fill and the label follow, and the conditions worked out once.
struct TsButton::DrawState
{
    TsRectangle T;      // the working rectangle: past the label width, clear of the shadow
    TsRectangle clip;   // where the label goes: the button less a menu's arrow area
    bool motif;         // the Motif look (also as a theme's family)
    bool mac;           // the engine Macintosh look, no theme current
    bool win95;         // the Windows 95 look
    bool cr;            // a check box or radio button
    bool plain;         // a plain native bevel
    bool mac_option;    // an option menu or combo box in the engine Macintosh look
    bool armed_fill;    // an armed menu item's face is filled in the hilite colour
    int16_t O;          // what a pressed Windows 95 button's content moves by
};

void TsButton::draw(TsContext *p_context, const TsRectangle &p_dirty_in, bool p_isoffscreen, bool p_isexternal)
{
    TsRectangle t_dirty = p_dirty_in;
    if (!beginlayer(p_context, t_dirty, p_isoffscreen, p_isexternal))
        return;
    const TsControlLook &t_look = TsControlLookGetCurrent();
    DrawState t_state = getdrawstate();
    if (getstate(kTsObjectStateFocused) != 0 &&
        !((m_flags & kTsButtonFlagAutoArm) != 0 && (m_flags & kTsButtonFlagShowBorder) == 0) &&
        (m_extra_flags & kTsObjectExtraFlagNoFocusBorder) == 0 && !istabbed())
        t_look.drawcontrolfocus(*this, p_context, t_dirty);
    drawfill(p_context, t_dirty, t_state);
    if (getstate(kTsButtonStateShowDefault) != 0)
        t_look.drawbuttondefault(*this, p_context, t_state.T);
    // A combo box whose entry drew shows nothing more.
    if (drawframeofstyle(p_context, t_look, t_dirty, t_state))
        drawcontent(p_context, t_look, t_state);
    endlayer(p_context, p_isoffscreen);
}

bool TsButton::beginlayer(TsContext *p_context, TsRectangle &x_dirty, bool p_isoffscreen, bool p_isexternal)
{
    // Blend level and ink, unless drawn into another layer; then the
    // button's layer, with its bitmap effects when it has any.
    if (p_isoffscreen)
        return true;
    if (!p_isexternal)
    {
        p_context->setopacity(uint8_t(uint32_t(m_opacity) * 255 / 100));
        p_context->setfunction(m_ink);
    }
    if (getbitmapeffects() == nullptr)
    {
        p_context->begin(false);
        return true;
    }
    if (!p_context->begin_with_effects(getbitmapeffects(), Grow(m_rect, gettransient())))
        return false;
    x_dirty = p_context->getclip();
    return true;
}

TsButton::DrawState TsButton::getdrawstate()
{
    DrawState t_state;
    uint32_t t_flags = m_flags;
    uint8_t t_style = getstyle();
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_armed = getstate(kTsButtonStateArmed) != 0;
    bool t_show_icon = (t_flags & kTsButtonFlagShowIcon) != 0;
    t_state.motif = Tslook == kTsButtonDrawLookMotif;
    t_state.mac = EngineMac();
    t_state.win95 = Tslook == kTsButtonDrawLookWin95;

    // The working rectangle: past the label width, clear of the shadow.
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
    t_state.T = T;
    t_state.clip = m_rect;

    t_state.cr = t_style == kTsButtonStyleCheckbox || t_style == kTsButtonStyleRadio;
    t_state.plain = TsButtonIsPlainNativeBevel(this);
    bool t_option_or_combo = t_style == kTsButtonStyleMenu &&
                             (m_menumode == kTsButtonMenuOption || m_menumode == kTsButtonMenuComboBox);
    t_state.mac_option = t_state.mac && t_option_or_combo;
    if (t_state.motif || t_state.mac_option ||
        (Tscurtheme != nullptr && t_style == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption))
        t_state.armed_fill = false;
    else if (t_option_or_combo)
        t_state.armed_fill = true;
    else
        t_state.armed_fill = (t_flags & kTsButtonFlagAutoArm) != 0 && t_armed && (t_flags & kTsButtonFlagShowBorder) == 0;
    t_state.O = (t_flags & kTsButtonFlagThreeD) != 0 && t_state.win95 && t_hilited &&
                        (t_style == kTsButtonStyleStandard || (t_show_icon && t_state.cr))
                    ? 1
                    : 0;
    return t_state;
}

void TsButton::drawfill(TsContext *p_context, const TsRectangle &p_dirty, const DrawState &p_state)
{
    // A theme draws the face of a plain native bevel itself.
    uint32_t t_flags = m_flags;
    bool t_theme = Tscurtheme != nullptr;
    if ((t_flags & kTsButtonFlagOpaque) == 0 || (t_theme && p_state.plain))
        return;
    uint8_t t_style = getstyle();
    int32_t t_bw = m_border_width;
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_armed = getstate(kTsButtonStateArmed) != 0;
    bool t_show_border = (t_flags & kTsButtonFlagShowBorder) != 0;
    TsRectangle F = p_state.T;
    if (t_style == kTsButtonStyleRoundRect && t_show_border)
        F = Reduce(F, t_bw / 2);
    else if (t_show_border && !p_state.plain)
        F = Reduce(F, t_bw);
    bool A = t_hilited && (t_flags & kTsButtonFlagHiliteFill) != 0;
    bool B = t_armed && ((t_flags & kTsButtonFlagArmFill) != 0 || (!p_state.motif && !t_show_border));
    if ((A || B) && p_state.O == 0 && ((t_flags & kTsButtonFlagShowIcon) != 0 || !p_state.cr))
        setforeground(p_context, kTsObjectSlotBack, true, p_state.armed_fill || (t_armed && !t_show_border && !p_state.mac_option));
    else if (p_state.armed_fill)
        setforeground(p_context, kTsObjectSlotBack,
                      getstate(kTsObjectStateFocused) != 0 && getstate(kTsButtonStateMenuOpen) == 0, true);
    else if (p_state.mac_option)
        setforeground(p_context, kTsObjectSlotBack, getstate(kTsButtonStateMenuOpen) != 0, false);
    else
        setforeground(p_context, kTsObjectSlotBack, false, t_armed && !t_show_border);
    // A stack with the metal look may give its background to the face.
    if (t_theme && t_style != kTsButtonStyleRoundRect && t_style != kTsButtonStyleOval &&
        !(TsButtonIsNativeBevel(this) && t_hilited))
    {
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack != nullptr && (t_stack->getflags() & kTsStackFlagDecorations) != 0 &&
            (t_stack->getdecorations() & kTsStackDecorationMetal) != 0 &&
            Tscurtheme->drawmetalbackground(p_context, p_dirty, F, this))
            return;
    }
    switch (t_style)
    {
    case kTsButtonStyleRoundRect:
        p_context->fillroundrect(F, kTsButtonRoundRadius);
        break;
    case kTsButtonStyleOval:
        p_context->fillarc(F, 0, 360);
        break;
    default:
        if (p_state.plain)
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

bool TsButton::drawframeofstyle(TsContext *p_context, const TsControlLook &p_look, const TsRectangle &p_dirty,
                                DrawState &x_state)
{
    uint32_t t_flags = m_flags;
    uint8_t t_style = getstyle();
    bool t_hilited = getstate(kTsButtonStateHilited) != 0;
    bool t_armed = getstate(kTsButtonStateArmed) != 0;
    bool t_focused = getstate(kTsObjectStateFocused) != 0;
    bool t_show_border = (t_flags & kTsButtonFlagShowBorder) != 0;
    bool t_auto_arm = (t_flags & kTsButtonFlagAutoArm) != 0;
    bool t_arm_border = (t_flags & kTsButtonFlagArmBorder) != 0;
    TsRectangle &T = x_state.T;
    // A check box or radio button the widget theme draws shows its hilite
    // in the theme's mark; the engine's bevel round it would stay beside
    // every one that is checked.
    bool t_theme_mark = x_state.cr && (t_flags & kTsButtonFlagShowIcon) == 0 && !t_auto_arm &&
                        TsThemeSupports(t_style == kTsButtonStyleCheckbox ? kTsWidgetTypeCheckBox : kTsWidgetTypeRadioButton);
    bool HB = t_hilited && (t_flags & kTsButtonFlagHiliteBorder) != 0 && !t_theme_mark;
    switch (t_style)
    {
    case kTsButtonStyleRoundRect:
        if (m_border_width != 0)
        {
            p_context->setlineatts(uint16_t(m_border_width - 1), 0, 1, 2);
            setforeground(p_context, kTsObjectSlotFore, false, false);
            p_context->drawroundrect(T, kTsButtonRoundRadius, true);
            p_context->setlineatts(0, 0, 1, 2);
        }
        return true;
    case kTsButtonStyleOval:
        if (HB || t_show_border || ((t_armed || t_focused) && t_arm_border))
        {
            setforeground(p_context, kTsObjectSlotFore, false, false);
            p_context->drawarc(T, 0, 360);
        }
        return true;
    case kTsButtonStyleMenu:
        switch (m_menumode)
        {
        case kTsButtonMenuTabbed:
            drawtabs(p_context, T);
            return true;
        case kTsButtonMenuComboBox:
            p_look.drawcombo(*this, p_context, T, x_state.clip);
            // The entry draws its own text in the text area.
            if (m_entry == nullptr)
                return true;
            m_entry->draw(p_context, p_dirty, false, false);
            return false;
        case kTsButtonMenuOption:
            p_look.drawoptionframe(*this, p_context, T, x_state.clip);
            return true;
        case kTsButtonMenuPulldown:
            p_look.drawpulldownframe(*this, p_context, T);
            return true;
        case kTsButtonMenuCascade:
            if (t_auto_arm)
                break;
            return true;
        default:
            return true;
        }
        break;
    default:
        break;
    }
    if ((t_flags & kTsButtonFlagShadow) != 0 && getshadowoffset() != 0)
        drawshadow(p_context, m_rect, getshadowoffset());
    p_look.drawbuttonframe(*this, p_context, T, {x_state.plain, HB, x_state.cr});
    return true;
}

void TsButton::drawcontent(TsContext *p_context, const TsControlLook &p_look, const DrawState &p_state)
{
    uint32_t t_flags = m_flags;
    const TsRectangle &T = p_state.T;
    bool t_disabled = (t_flags & kTsButtonFlagDisabled) != 0;
    bool t_show_icon = (t_flags & kTsButtonFlagShowIcon) != 0;

    // The label's colour.
    if (t_disabled)
        p_look.loaddisabledlabel(*this, p_context);
    else if (p_state.armed_fill && getstate(kTsObjectStateFocused) != 0 && getstate(kTsButtonStateMenuOpen) == 0)
        setforeground(p_context, kTsObjectSlotBack, false, true);
    else if (!p_state.motif && getstyle() == kTsButtonStyleMenu && (t_flags & kTsButtonFlagOpaque) != 0 &&
             getstate(kTsButtonStateArmed) != 0 && (t_flags & kTsButtonFlagShowBorder) == 0)
        setforeground(p_context, kTsObjectSlotBack, false, true);
    else
        setforeground(p_context, kTsObjectSlotFore, false, false);

    // The icon shown for the state, when icons are shown; one with gravity
    // is placed in the content area less the border.
    TsImage *t_icon = t_show_icon ? geticonimage() : nullptr;
    uint8_t t_gravity = m_icon_gravity & 0x0F;
    bool t_icon_drawn = t_icon != nullptr && t_gravity != 0;
    if (t_icon_drawn)
        drawiconinbox(p_context, t_icon, t_gravity);

    // The label lines; an icon without gravity goes where the label leaves
    // room for it.
    TsStringRef t_label = getlabeltext();
    if ((t_flags & kTsButtonFlagShowName) != 0 && t_label != nullptr && !TsStringIsEmpty(t_label) &&
        m_menu_item_kind != 2)
        drawlabels(p_context, T, t_label, p_state.O, p_state.cr, t_disabled && p_state.win95,
                   t_gravity == 0 ? t_icon : nullptr, t_icon_drawn, p_state.clip);

    // A disabled Motif label was stippled: the fill style goes back.
    if (t_disabled && p_state.motif)
        p_context->setfillstyle(kTsButtonFillSolid, nullptr, 0, 0);

    // The indicator of a check box or radio button drawn without icons.
    if (p_state.cr && !t_show_icon &&
        (getstate(kTsButtonStateHilited) != 0 || (t_flags & kTsButtonFlagShowHilite) == 0))
    {
        if (getstyle() == kTsButtonStyleCheckbox)
            p_look.drawcheckmark(*this, p_context, T, p_state.armed_fill);
        else
            p_look.drawradiomark(*this, p_context, T, p_state.armed_fill);
    }

    // The icon centred in the content area when the label did not place it.
    if (!t_icon_drawn && t_icon != nullptr)
    {
        int32_t cx = T.x + m_left_margin + (int32_t(T.width) - m_left_margin - m_right_margin) / 2;
        int32_t cy = T.y + m_top_margin + (int32_t(T.height) - m_top_margin - m_bottom_margin) / 2;
        drawiconcentered(p_context, t_icon, cx + p_state.O, cy + p_state.O);
    }
}

void TsButton::drawiconinbox(TsContext *p_context, TsImage *p_icon, uint8_t p_gravity)
{
    // The content area less the border; a side with no room left collapses
    // to its middle.
    int32_t t_bw = m_border_width;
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
    drawiconwithgravity(p_context, p_icon, t_box, p_gravity);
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
        {
            TsControlLookGetCurrent().drawcascadearrow(*this, p_context, T);
            if ((m_flags & kTsButtonFlagShowBorder) != 0 && !TsThemeIsNative())
                draw3d(p_context, T, 0, uint32_t(m_border_width));
        }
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
