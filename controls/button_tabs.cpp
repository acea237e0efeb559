// A tabbed button's row of tabs: choosing a tab, the tab under the
// pointer, and the row laid out tab by tab for the look painter, which
// draws each tab, its label and the pane (tab_look.cpp, theme_look.cpp);
// disabled tabs are lines beginning with "(".

#include "controls/button.h"

#include "controls/control_look.h"
#include "controls/theme.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "script/geometry.h"

namespace
{
// Lays out a tabbed button's row from left to right, using the measured width of each tab's shown
// text. The button keeps its choice in m_menuhistory counted from 1, with 0 for none, while tab
// indexes here count from 0. Drawing first passes its starting x through the pointer test, which
// may move it to centre the strip. The look painter then draws each tab and says how far on the
// next one starts.
constexpr uint32_t kTsTabsSlotShadow = 6;
// The pad of a tab in the Motif and Windows 95 looks.
constexpr int32_t kTsTabsPlainPad = 12;
// What a tab pane under the native theme adds to the tabs' text widths.
constexpr int32_t kTsTabsNativePad = 23;

int32_t Ascent(TsButton *p_button)
{
    // Without the metrics hook the ascent stays 0, and heights built on it shrink to their
    // constant parts.
    int32_t t_ascent = 0, t_descent = 0;
    if (Tsobjectfontmetricshook != nullptr)
        Tsobjectfontmetricshook(p_button, t_ascent, t_descent);
    return t_ascent;
}

bool IsDisabledTab(TsStringRef p_tab)
{
    // The length is tested first so that an empty tab's character 0 is not read.
    return TsStringGetLength(p_tab) != 0 && TsStringGetCharAtIndex(p_tab, 0) == '(';
}

// The text a tab shows: a disabled tab's without its "(". A new reference.
TsStringRef ShownText(TsStringRef p_tab)
{
    TsStringRef t_text = nullptr;
    // If the copy fails, the tab's whole text is returned with its "(". Either way the caller owns
    // one reference and must release it.
    if (IsDisabledTab(p_tab) &&
        TsStringCopySubstring(p_tab, TsRangeMake(1, TsStringGetLength(p_tab) - 1), t_text))
        return t_text;
    return TsValueRetain(p_tab);
}

int32_t Measure(TsButton *p_button, TsStringRef p_text)
{
    return Tsobjectmeasuretexthook != nullptr ? Tsobjectmeasuretexthook(p_button, p_text) : 0;
}

} // namespace

bool TsButton::tabselectonmouseup()
{
    // A current theme decides alone: one that does not support tabs gives false without the look
    // being asked.
    if (Tscurtheme != nullptr)
        return Tscurtheme->iswidgetsupported(kTsWidgetTypeTab) &&
               Tscurtheme->getthemepropbool(kTsWidgetThemePropTabSelectOnUp);
    return Tslook == kTsThemeLookMacintosh;
}

bool TsButton::picktab(int32_t p_tab)
{
    // The range test also turns away both of tabatpointer's misses, -1 and m_tab_count. With
    // m_menuhistory at 3, tab 2 is already chosen, so no message is sent.
    if (p_tab < 0 || uint32_t(p_tab) >= m_tab_count || int32_t(m_menuhistory) == p_tab + 1 ||
        IsDisabledTab(m_tabs[p_tab]))
        return false;
    // A history of 0 gives -1 here; that, or an index past the last tab, makes the old name empty.
    int32_t t_previous = int32_t(m_menuhistory) - 1;
    TsStringRef t_old = t_previous >= 0 && uint32_t(t_previous) < m_tab_count ? TsValueRetain(m_tabs[t_previous])
                                                                              : TsValueRetain(kTsEmptyString);
    // Both names hold their own references, so they last through the message even if m_tabs
    // changes meanwhile.
    TsStringRef t_new = TsValueRetain(m_tabs[p_tab]);
    m_menuhistory = uint16_t(p_tab + 1);
    redrawall();
    message_with_valueref_args(TsM_menu_pick, t_new, t_old);
    TsValueRelease(t_new);
    TsValueRelease(t_old);
    return true;
}

// Returns the tab's index, -1 for a miss, or m_tab_count when the pointer is past the last tab.
// The caller's x_left may be moved even when the result is -1.
int32_t TsButton::tabatpointer(int32_t &x_left)
{
    int32_t t_ascent = Ascent(this);
    // In the Macintosh look an ascent of 11 gives (22 + 20) / 3 + 7 = 21.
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
        // A strip of 200 in a button 300 wide moves right by 50.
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
        // A tab's right edge belongs to the next tab: from 10 with a step of 50, x 59 is tab 0 and
        // x 60 is tab 1.
        if (t_edge > t_mx)
            return int32_t(i);
    }
    return int32_t(m_tab_count);
}

void TsButton::drawtabs(TsContext *p_context, TsRectangle &T)
{
    const TsControlLook &t_look = TsControlLookGetCurrent();
    int32_t a = Ascent(this);
    TsControlLook::TabRow t_row = {};
    t_row.T = T;
    t_row.pane_top = a + 10;
    int32_t t_start = 2;
    if (TsThemeSupports(kTsWidgetTypeTab))
    {
        t_row.overlap = Tscurtheme->getmetric(kTsWidgetMetricTabOverlap);
        t_row.right_pad = Tscurtheme->getmetric(kTsWidgetMetricTabRightPad);
        t_row.left_pad = Tscurtheme->getmetric(kTsWidgetMetricTabLeftPad);
        t_start = Tscurtheme->getmetric(kTsWidgetMetricTabStartOffset);
        if (Tscurtheme->getthemepropbool(kTsWidgetThemePropTabPaneAtTen))
            t_row.pane_top = 10;
        t_row.pane_first = Tscurtheme->getthemepropbool(kTsWidgetThemePropTabPaneFirst);
    }
    t_row.H = TsThemeIsMacFamily() ? a + 8 : a + 10;
    int32_t y0 = T.y + a + 4;
    int32_t x = T.x + t_start;
    // Needed even when nothing is pressed, since it may move x to the centred start before any tab
    // is placed.
    int32_t t_under = tabatpointer(x);
    t_row.pressed = getstate(kTsObjectStatePressed) != 0 && tabselectonmouseup() && t_under == starttab ? t_under : -1;
    t_row.selected = int32_t(m_menuhistory) - 1;
    t_row.count = m_tab_count;
    t_row.own_shadow = TsObjectColorSlots::hascolor(this, kTsTabsSlotShadow);
    // With no tab chosen the pane's top edge runs whole.
    t_row.sx = T.x, t_row.ex = T.x;
    t_row.gx = T.x + 2, t_row.gw = -1;

    bool t_button_disabled = (m_flags & kTsButtonFlagDisabled) != 0;
    for (uint32_t i = 0; i < m_tab_count; i++)
    {
        TsStringRef t_text = ShownText(m_tabs[i]);
        TsControlLook::Tab t_tab = {i, x, Measure(this, t_text), t_button_disabled || IsDisabledTab(m_tabs[i]),
                                    int32_t(i) == focusedtab && m_mouse_over};
        TsControlLook::TabPlace t_place = {};
        t_look.drawtab(*this, p_context, t_row, t_tab, t_place);
        t_look.drawtablabel(*this, p_context, t_place.text_x, y0 + t_place.offset, t_text, t_tab.disabled,
                            t_place.white);
        TsValueRelease(t_text);
        x += t_place.advance;
    }
    // Comes after the loop because drawtab records in t_row the gap the pane leaves for the chosen
    // tab.
    t_look.drawtabpane(*this, p_context, t_row, T);
}
