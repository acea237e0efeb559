// A tabbed button's row of tabs and the pane below it, in every look: each
// tab through the widget theme when it draws tabs and panes, else the
// engine Macintosh look's slanted tabs or the Motif and Windows 95 looks'
// bevelled ones; the chosen tab joined to the pane, disabled tabs (lines
// beginning with "(") greyed, stippled or engraved.

#include "controls/button.h"

#include "controls/theme.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "script/geometry.h"

namespace
{
// Colour slots.
constexpr uint32_t kTsTabsSlotFore = 0;
constexpr uint32_t kTsTabsSlotBack = 1;
constexpr uint32_t kTsTabsSlotTop = 4;
constexpr uint32_t kTsTabsSlotBottom = 5;
constexpr uint32_t kTsTabsSlotShadow = 6;
// Fill styles of the context.
constexpr uint16_t kTsTabsFillSolid = 0;
constexpr uint16_t kTsTabsFillStippled = 2;
// The engine Macintosh look's dark grey (0x7070 in each channel).
constexpr uint16_t kTsTabsMacGrey = 0x7070;
// The light grey of the engine Macintosh look's tabs behind the chosen one.
constexpr uint16_t kTsTabsMacBehind = 0xDDDD;
// The pad of a tab in the Motif and Windows 95 looks.
constexpr int32_t kTsTabsPlainPad = 12;
// What a tab pane under the native theme adds to the tabs' text widths.
constexpr int32_t kTsTabsNativePad = 23;

TsPoint P(int32_t p_x, int32_t p_y)
{
    return TsPoint{int16_t(p_x), int16_t(p_y)};
}

void LoadPlain(TsContext *p_context, const TsColor &p_color)
{
    p_context->setforeground(p_color);
    p_context->setfillstyle(kTsTabsFillSolid, nullptr, 0, 0);
}

TsColor MacGrey()
{
    TsColor t_grey;
    t_grey.red = t_grey.green = t_grey.blue = kTsTabsMacGrey;
    return t_grey;
}

int32_t Ascent(TsButton *p_button)
{
    int32_t t_ascent = 0, t_descent = 0;
    if (Tsobjectfontmetricshook != nullptr)
        Tsobjectfontmetricshook(p_button, t_ascent, t_descent);
    return t_ascent;
}

bool IsDisabledTab(TsStringRef p_tab)
{
    return TsStringGetLength(p_tab) != 0 && TsStringGetCharAtIndex(p_tab, 0) == '(';
}

// The text a tab shows: a disabled tab's without its "(". A new reference.
TsStringRef ShownText(TsStringRef p_tab)
{
    TsStringRef t_text = nullptr;
    if (IsDisabledTab(p_tab) &&
        TsStringCopySubstring(p_tab, TsRangeMake(1, TsStringGetLength(p_tab) - 1), t_text))
        return t_text;
    return TsValueRetain(p_tab);
}

int32_t Measure(TsButton *p_button, TsStringRef p_text)
{
    return Tsobjectmeasuretexthook != nullptr ? Tsobjectmeasuretexthook(p_button, p_text) : 0;
}

void Text(TsButton *p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text)
{
    if (Tsobjectdrawtexthook != nullptr)
        Tsobjectdrawtexthook(p_button, p_context, int16_t(p_x), int16_t(p_y), p_text);
}

} // namespace

bool TsButton::tabselectonmouseup()
{
    if (Tscurtheme != nullptr)
        return Tscurtheme->iswidgetsupported(kTsWidgetTypeTab) &&
               Tscurtheme->getthemepropbool(kTsWidgetThemePropTabSelectOnUp);
    return Tslook == kTsThemeLookMacintosh;
}

bool TsButton::picktab(int32_t p_tab)
{
    if (p_tab < 0 || uint32_t(p_tab) >= m_tab_count || int32_t(m_menuhistory) == p_tab + 1 ||
        IsDisabledTab(m_tabs[p_tab]))
        return false;
    int32_t t_previous = int32_t(m_menuhistory) - 1;
    TsStringRef t_old = t_previous >= 0 && uint32_t(t_previous) < m_tab_count ? TsValueRetain(m_tabs[t_previous])
                                                                              : TsValueRetain(kTsEmptyString);
    TsStringRef t_new = TsValueRetain(m_tabs[p_tab]);
    m_menuhistory = uint16_t(p_tab + 1);
    redrawall();
    message_with_valueref_args(TsM_menu_pick, t_new, t_old);
    TsValueRelease(t_new);
    TsValueRelease(t_old);
    return true;
}

int32_t TsButton::tabatpointer(int32_t &x_left)
{
    int32_t t_ascent = Ascent(this);
    int32_t t_pad;
    if (Tscurtheme != nullptr)
        t_pad = Tscurtheme->getmetric(kTsWidgetMetricTabRightPad) + Tscurtheme->getmetric(kTsWidgetMetricTabLeftPad) -
                Tscurtheme->getmetric(kTsWidgetMetricTabOverlap);
    else if (Tslook == kTsThemeLookMacintosh)
        t_pad = (2 * t_ascent + 20) / 3 + 7;
    else
        t_pad = kTsTabsPlainPad;
    int32_t t_mx = m_last_mouse_x;
    if (TsThemeIsNative())
    {
        // The native look centres the strip when it is narrower than the
        // button.
        int64_t t_sum = 0;
        for (uint32_t i = 0; i < m_tab_count; i++)
        {
            TsStringRef t_text = ShownText(m_tabs[i]);
            t_sum += Measure(this, t_text) + kTsTabsNativePad;
            TsValueRelease(t_text);
        }
        if (t_sum < m_rect.width)
            x_left += int32_t((m_rect.width - t_sum) / 2);
        if (t_mx < x_left)
            return -1;
    }
    if (!maskrect({m_last_mouse_x, m_last_mouse_y, 1, 1}))
        return -1;
    int64_t t_edge = x_left;
    for (uint32_t i = 0; i < m_tab_count; i++)
    {
        TsStringRef t_text = ShownText(m_tabs[i]);
        t_edge += Measure(this, t_text) + t_pad;
        TsValueRelease(t_text);
        if (t_edge > t_mx)
            return int32_t(i);
    }
    return int32_t(m_tab_count);
}

void TsButton::drawtabs(TsContext *p_context, TsRectangle &T)
{
    int32_t a = Ascent(this);
    bool t_button_disabled = (m_flags & kTsButtonFlagDisabled) != 0;
    bool t_tab_theme = TsThemeSupports(kTsWidgetTypeTab);
    bool t_themed = t_tab_theme && TsThemeSupports(kTsWidgetTypeTabPane);
    bool t_mac = !t_themed && Tslook == kTsThemeLookMacintosh;
    bool t_motif = Tslook == kTsThemeLookMotif;
    int32_t m0 = 0, m1 = 0, m2 = 0, t_start = 2, t_pane_top = a + 10;
    bool t_pane_first = false;
    if (t_tab_theme)
    {
        m0 = Tscurtheme->getmetric(kTsWidgetMetricTabOverlap);
        m1 = Tscurtheme->getmetric(kTsWidgetMetricTabRightPad);
        m2 = Tscurtheme->getmetric(kTsWidgetMetricTabLeftPad);
        t_start = Tscurtheme->getmetric(kTsWidgetMetricTabStartOffset);
        if (Tscurtheme->getthemepropbool(kTsWidgetThemePropTabPaneAtTen))
            t_pane_top = 10;
        t_pane_first = Tscurtheme->getthemepropbool(kTsWidgetThemePropTabPaneFirst);
    }
    int32_t H = TsThemeIsMacFamily() ? a + 8 : a + 10;
    int32_t y0 = T.y + a + 4;
    int32_t x = T.x + t_start;
    int32_t t_under = tabatpointer(x);
    int32_t t_pressed = -1;
    if (getstate(kTsObjectStatePressed) != 0 && tabselectonmouseup() && t_under == starttab)
        t_pressed = t_under;
    int32_t t_selected = int32_t(m_menuhistory) - 1;
    bool t_own_shadow = TsObjectColorSlots::hascolor(this, kTsTabsSlotShadow);

    TsWidgetInfo t_info = {};
    t_info.type = kTsWidgetTypeTab;
    if (t_themed)
        getwidgetthemeinfo(t_info);

    // The pane's ends: the chosen tab's outline ends (Macintosh) or its
    // place and width (Motif and Windows 95). With no tab chosen the
    // pane's top edge runs whole.
    int32_t t_sx = T.x, t_ex = T.x;
    int32_t t_gx = T.x + 2, t_gw = -1;

    for (uint32_t i = 0; i < m_tab_count; i++)
    {
        TsStringRef t_text = ShownText(m_tabs[i]);
        int32_t w = Measure(this, t_text);
        bool t_disabled = t_button_disabled || IsDisabledTab(m_tabs[i]);
        bool t_is_selected = int32_t(i) == t_selected;
        bool t_white = false;
        int32_t t_text_x, t_offset, t_advance;
        if (t_themed)
        {
            int32_t W = w + m1 + m2;
            t_text_x = x + m2;
            uint32_t t_state = t_disabled ? kTsWidgetStateDisabled : 0;
            uint32_t t_attributes = 0;
            if (int32_t(i) - 1 == t_selected)
                t_attributes |= kTsWidgetAttributeAfterSelected;
            if (int32_t(i) + 1 == t_selected)
                t_attributes |= kTsWidgetAttributeBeforeSelected;
            if (i == 0)
                t_attributes |= kTsWidgetAttributeFirstTab;
            if (i + 1 == m_tab_count)
                t_attributes |= kTsWidgetAttributeLastTab;
            if ((t_pane_first && i == 0) || (!t_pane_first && t_is_selected))
            {
                TsWidgetInfo t_pane = t_info;
                t_pane.type = kTsWidgetTypeTabPane;
                t_pane.state = t_button_disabled ? kTsWidgetStateDisabled : 0;
                t_pane.attributes = 0;
                int32_t t_gap[2] = {x - T.x, W};
                if (t_is_selected)
                {
                    t_pane.data_kind = kTsWidgetDataTabPaneGap;
                    t_pane.data = t_gap;
                }
                else
                {
                    t_pane.data_kind = kTsWidgetDataNone;
                    t_pane.data = nullptr;
                }
                Tscurtheme->drawwidget(p_context, t_pane,
                                       TsU_compute_rect(T.x, int16_t(T.y + t_pane_top), int16_t(T.x + T.width - 1),
                                                        int16_t(T.y + T.height - 1)));
            }
            if (t_is_selected)
            {
                t_state |= kTsWidgetStateHilited;
                t_offset = 0;
            }
            else
            {
                if (int32_t(i) == t_pressed)
                    t_state |= kTsWidgetStateHover | kTsWidgetStatePressed;
                else if (int32_t(i) == focusedtab && m_mouse_over)
                    t_state |= kTsWidgetStateHover;
                t_offset = Tscurtheme->getmetric(kTsWidgetMetricTabUnselectedOffset);
            }
            t_info.state = t_state;
            t_info.attributes = t_attributes;
            Tscurtheme->drawwidget(p_context, t_info,
                                   TsU_compute_rect(int16_t(x), int16_t(T.y + t_offset), int16_t(x + W), int16_t(T.y + H)));
            t_advance = W - m0;
            // The theme's chosen tab is not dark: its label keeps the
            // fore colour.
        }
        else if (t_mac)
        {
            int32_t s3 = (H - 2) / 3, s2 = 2 * H / 3;
            TsPoint t_outline[8] = {P(x, T.y + H + 2),          P(x + s3, T.y + 3),          P(x + s3 + 2, T.y + 1),
                                    P(x + s3 + 4, T.y),         P(x + s3 + w + 6, T.y),      P(x + s3 + w + 8, T.y + 1),
                                    P(x + s3 + w + 10, T.y + 3), P(x + 2 * s3 + w + 10, T.y + H + 2)};
            if (t_is_selected)
                setforeground(p_context, kTsTabsSlotBack, false, false);
            else if (int32_t(i) == t_pressed)
            {
                LoadPlain(p_context, MacGrey());
                t_white = true;
            }
            else if (t_own_shadow)
                setforeground(p_context, kTsTabsSlotShadow, false, false);
            else
            {
                // The shadow slot's default is black; a tab behind the
                // chosen one is shown light grey unless the button asks.
                TsColor t_light = {};
                t_light.red = t_light.green = t_light.blue = kTsTabsMacBehind;
                LoadPlain(p_context, t_light);
            }
            p_context->fillpolygon(t_outline, 8);
            t_outline[0].y = int16_t(T.y + H);
            t_outline[7].y = int16_t(T.y + H);
            LoadPlain(p_context, p_context->getblack());
            p_context->drawlines(t_outline, 8);
            if (t_is_selected)
            {
                t_sx = t_outline[0].x;
                t_ex = t_outline[7].x;
            }
            else
            {
                TsPoint t_inner[8] = {P(x + 1, T.y + H),          P(x + s3 + 1, T.y + 3),     P(x + s3 + 2, T.y + 2),
                                      P(x + s3 + 4, T.y + 1),     P(x + s3 + w + 5, T.y + 1), P(x + s3 + w + 7, T.y + 2),
                                      P(x + s3 + w + 9, T.y + 3), P(x + 2 * s3 + w + 9, T.y + H)};
                setforeground(p_context, kTsTabsSlotBottom, false, false);
                p_context->drawlines(t_inner, 8);
            }
            TsPoint t_light[5] = {P(x + 2, T.y + H), P(x + s3 + 1, T.y + 5), P(x + s3 + 3, T.y + 3), P(x + s3 + 4, T.y + 2),
                                  P(x + s3 + w + 6, T.y + 2)};
            setforeground(p_context, kTsTabsSlotTop, false, false);
            p_context->drawlines(t_light, 5);
            t_text_x = x + H / 2 + 2;
            t_offset = 0;
            t_advance = w + 9 + s2;
        }
        else
        {
            if (t_is_selected)
            {
                setforeground(p_context, kTsTabsSlotBack, false, false);
                p_context->fillrect({int16_t(x + 1), int16_t(T.y + 1), uint16_t(w + 16), uint16_t(H + 2)});
                t_offset = 0;
                TsPoint t_light[4] = {P(x, T.y + H), P(x, T.y + 2), P(x + 2, T.y), P(x + w + 12, T.y)};
                setforeground(p_context, kTsTabsSlotTop, false, false);
                p_context->drawlines(t_light, 4);
                setforeground(p_context, kTsTabsSlotBottom, false, false);
                p_context->drawline(int16_t(x + w + 13), int16_t(T.y + 2), int16_t(x + w + 13), int16_t(T.y + H));
                TsPoint t_dark[3] = {P(x + w + 13, T.y + 1), P(x + w + 14, T.y + 2), P(x + w + 14, T.y + H)};
                LoadPlain(p_context, p_context->getblack());
                p_context->drawlines(t_dark, 3);
                t_gx = x;
                t_gw = w + 14;
            }
            else
            {
                setforeground(p_context, t_own_shadow ? kTsTabsSlotShadow : kTsTabsSlotBack, false, false);
                p_context->fillrect({int16_t(x + 3), int16_t(T.y + 2), uint16_t(w + 7), uint16_t(H > 3 ? H - 3 : 0)});
                t_offset = 2;
                setforeground(p_context, kTsTabsSlotTop, false, false);
                if (int32_t(i) - 1 == t_selected)
                {
                    TsPoint t_light[3] = {P(x + 3, T.y + 3), P(x + 4, T.y + 2), P(x + w + 11, T.y + 2)};
                    p_context->drawlines(t_light, 3);
                }
                else
                {
                    TsPoint t_light[4] = {P(x + 2, T.y + H - 1), P(x + 2, T.y + 4), P(x + 4, T.y + 2), P(x + w + 11, T.y + 2)};
                    p_context->drawlines(t_light, 4);
                }
                if (int32_t(i) + 1 != t_selected)
                {
                    setforeground(p_context, kTsTabsSlotBottom, false, false);
                    p_context->drawline(int16_t(x + w + 12), int16_t(T.y + 4), int16_t(x + w + 12), int16_t(T.y + H - 1));
                    TsPoint t_dark[3] = {P(x + w + 12, T.y + 3), P(x + w + 13, T.y + 4), P(x + w + 13, T.y + H - 1)};
                    LoadPlain(p_context, p_context->getblack());
                    p_context->drawlines(t_dark, 3);
                }
            }
            t_text_x = x + 8;
            t_advance = w + 12;
        }

        // The text.
        int32_t t_y = y0 + t_offset;
        if (t_disabled)
        {
            if (TsThemeIsMacFamily())
            {
                LoadPlain(p_context, p_context->getgray());
                Text(this, p_context, t_text_x, t_y, t_text);
            }
            else if (t_motif)
            {
                setforeground(p_context, kTsTabsSlotFore, false, false);
                p_context->setfillstyle(kTsTabsFillStippled, nullptr, 0, 0);
                Text(this, p_context, t_text_x, t_y, t_text);
                p_context->setfillstyle(kTsTabsFillSolid, nullptr, 0, 0);
            }
            else
            {
                setforeground(p_context, kTsTabsSlotTop, false, false);
                Text(this, p_context, t_text_x, t_y + 1, t_text);
                setforeground(p_context, kTsTabsSlotBottom, false, false);
                Text(this, p_context, t_text_x, t_y, t_text);
            }
        }
        else
        {
            if (t_white)
                setforeground(p_context, kTsTabsSlotBack, false, true);
            else
                setforeground(p_context, kTsTabsSlotFore, false, false);
            Text(this, p_context, t_text_x, t_y, t_text);
        }
        TsValueRelease(t_text);
        x += t_advance;
    }

    if (t_themed)
        return;
    if (t_mac)
    {
        int32_t b = T.y + T.height, r = T.x + T.width;
        for (int32_t n = 0; n < 3; n++)
        {
            TsPoint t_pane[6] = {P(t_sx, T.y + H + n), P(T.x + n, T.y + H + n), P(T.x + n, b - 1 - n),
                                 P(r - 1 - n, b - 1 - n), P(r - 1 - n, T.y + H + n), P(t_ex, T.y + H + n)};
            if (n == 0)
                LoadPlain(p_context, p_context->getblack());
            else
                setforeground(p_context, n == 1 ? kTsTabsSlotBottom : kTsTabsSlotTop, false, false);
            p_context->drawlines(t_pane, 6);
        }
        return;
    }
    // The pane takes the rest of the button below the row.
    T.y = int16_t(T.y + H);
    T.height = uint16_t(T.height > H ? T.height - H : 0);
    int32_t t_right = T.x + T.width, t_bottom = T.y + T.height;
    setforeground(p_context, kTsTabsSlotTop, false, false);
    TsPoint t_left[3] = {P(T.x + 2, t_bottom - 2), P(T.x + 2, T.y), P(t_gx, T.y)};
    p_context->drawlines(t_left, 3);
    TsPoint t_after[2] = {P(t_gx + t_gw + 1, T.y), P(t_right - 2, T.y)};
    p_context->drawlines(t_after, 2);
    setforeground(p_context, kTsTabsSlotBottom, false, false);
    TsPoint t_low[3] = {P(T.x + 2, t_bottom - 2), P(t_right - 2, t_bottom - 2), P(t_right - 2, T.y + 1)};
    p_context->drawlines(t_low, 3);
    LoadPlain(p_context, p_context->getblack());
    TsPoint t_dark[3] = {P(T.x + 1, t_bottom - 1), P(t_right - 1, t_bottom - 1), P(t_right - 1, T.y + 1)};
    p_context->drawlines(t_dark, 3);
}
