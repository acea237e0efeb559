// The look painter over the current widget theme: each control part the
// theme supports is drawn by the theme (through its drawwidget seam), the
// rest as the engine look the theme follows draws them (the engine
// Macintosh look's own forms only when no theme is current).

#include "controls/control_look_engine.h"

#include "controls/button.h"
#include "controls/theme.h"
#include "objects/object_globals.h"
#include "rendering/context.h"
#include "script/geometry.h"

namespace
{
// Colour slot numbers of an object, passed to setforeground and to the hascolor and haspattern
// tests below.
constexpr uint32_t kSlotFore = 0;
constexpr uint32_t kSlotBack = 1;
constexpr uint32_t kSlotTop = 4;
constexpr uint16_t kFillSolid = 0;

// Holds no data: each method reads Tscurtheme and Tslook when it is called, so one instance serves
// whichever theme is current. The methods use Tscurtheme without a null test and rely on
// TsControlLookGetCurrent handing this look out only while a theme is current. A reference kept
// across a look change that clears the theme must not be used to draw; ask for the current look
// again.
class ThemeLook final : public TsControlLook
{
public:
    // The family the theme follows, Tslook.
    uint16_t getlook() const override { return Tslook; }

    void drawcontrolfocus(TsControl &p_control, TsContext *p_context, const TsRectangle &p_dirty) const override
    {
        fallback().drawcontrolfocus(p_control, p_context, p_dirty);
    }
    // The theme draws the default ring with the push button.
    void drawbuttondefault(TsButton &, TsContext *, const TsRectangle &) const override {}
    void drawbuttonbevel(TsButton &p_button, TsContext *p_context, const TsRectangle &R) const override;
    void drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         const ButtonFrame &p_frame) const override
    {
        // The shared routine gets this look as its first argument and the Motif choice as a flag,
        // because the family is known only from Tslook at the time of drawing.
        TsControlLookDrawButtonFrame(*this, Tslook == kTsLookMotif, p_button, p_context, T, p_frame);
    }
    void drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         TsRectangle &x_clip) const override;
    void drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip) const override;
    void drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override
    {
        fallback().drawcascadearrow(p_button, p_context, T);
    }
    void loaddisabledlabel(TsButton &p_button, TsContext *p_context) const override;
    // Tabs and their pane through the theme when it draws both, else the
    // family look's, the engine Macintosh look's slanted tabs included.
    void drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                 TabPlace &r_place) const override;
    void drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                      bool p_disabled, bool p_white) const override;
    void drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row, TsRectangle &x_T) const override
    {
        // Empty when the theme draws the tabs, because drawtab then draws the pane itself along
        // with one of the tabs; drawing it here too would paint it a second time.
        if (!drawstabs())
            TsEngineControlLookGet(Tslook).drawtabpane(p_button, p_context, p_row, x_T);
    }

    // A scrollbar reaches these only when the theme does not draw its
    // widget: the family look draws it, the engine Macintosh look's forms
    // included.
    int32_t getscrollbarinset(TsScrollbar &p_scrollbar) const override
    {
        // The scrollbar methods ask with Tslook itself and not through fallback(), which would
        // replace the Macintosh look by 0.
        return TsEngineControlLookGet(Tslook).getscrollbarinset(p_scrollbar);
    }
    void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override
    {
        TsEngineControlLookGet(Tslook).drawscrollbartrack(p_scrollbar, p_context, I);
    }
    void drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override
    {
        TsEngineControlLookGet(Tslook).drawscrollbararrows(p_scrollbar, p_context, I);
    }
    void drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                         int32_t p_end) const override
    {
        TsEngineControlLookGet(Tslook).drawprogressbar(p_scrollbar, p_context, p_bar, p_end);
    }
    void drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                            TsRectangle T) const override
    {
        TsEngineControlLookGet(Tslook).drawscrollbarthumb(p_scrollbar, p_context, B, T);
    }
    void drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const override
    {
        TsEngineControlLookGet(Tslook).drawscrollbarborder(p_scrollbar, p_context, B);
    }

private:
    static bool drawstabs()
    {
        // Both types are required together because drawtab paints the pane as part of its work.
        // drawtab and drawtabpane make this same test, so tabs and pane come either both from the
        // theme or both from the engine look.
        return Tscurtheme->iswidgetsupported(kTsWidgetTypeTab) && Tscurtheme->iswidgetsupported(kTsWidgetTypeTabPane);
    }
    // The engine look that draws what the theme does not: the family's,
    // except that the engine Macintosh look's own forms belong to it alone.
    static const TsEngineControlLook &fallback()
    {
        // With Tslook at kTsLookMacintosh the engine look is asked for with 0; any other value is
        // passed through unchanged.
        return TsEngineControlLookGet(Tslook == kTsLookMacintosh ? 0 : Tslook);
    }
    // The button's widget record of type [p_type].
    static TsWidgetInfo info(TsButton &p_button, TsWidgetType p_type)
    {
        // Zeroed first, so that whatever getwidgetthemeinfo does not set is 0 or null, and given
        // its type before the button fills in the rest. The record is returned by value, so
        // callers can change state, part or data without touching the button.
        TsWidgetInfo t_info = {};
        t_info.type = p_type;
        p_button.getwidgetthemeinfo(t_info);
        return t_info;
    }
};

const ThemeLook kThemeLook;
} // namespace

const TsControlLook &TsControlLookGetCurrent()
{
    if (Tscurtheme != nullptr)
        return kThemeLook;
    return TsEngineControlLookGet(Tslook);
}

void ThemeLook::drawbuttonbevel(TsButton &p_button, TsContext *p_context, const TsRectangle &R) const
{
    // Only the standard style counts as a push button; every other style is drawn, and tested for
    // support, as a bevel button.
    TsWidgetType t_type =
        p_button.getstyle() == kTsButtonStyleStandard ? kTsWidgetTypePushButton : kTsWidgetTypeBevelButton;
    if (!Tscurtheme->iswidgetsupported(t_type))
    {
        // Unlike the other parts, an unsupported bevel does not go through fallback(): the
        // Macintosh bevel is used whatever family the theme follows.
        TsControlLookDrawMacBevel(p_button, p_context, R);
        return;
    }
    TsWidgetInfo t_info = info(p_button, t_type);
    // This bit is also what the pulse test after the drawing looks for: it must be set while the
    // pressed bit is clear, so a default button held down queues no pulse.
    if (p_button.getstate(kTsButtonStateShowDefault) != 0)
        t_info.state |= kTsWidgetStateDefault;
    Tscurtheme->drawwidget(p_context, t_info, R);
    // The native default button on the screen pulses.
    if ((t_info.state & (kTsWidgetStatePressed | kTsWidgetStateDefault)) == kTsWidgetStateDefault &&
        TsThemeIsNative() && p_context->gettype() == kTsContextTypeScreen &&
        (p_button.getflags() & kTsButtonFlagDisabled) == 0 && p_button.getstyle() == kTsButtonStyleStandard)
        p_button.queuedefaultpulse();
}

void ThemeLook::drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                TsRectangle &x_clip) const
{
    if (!Tscurtheme->iswidgetsupported(kTsWidgetTypeOptionMenu))
    {
        fallback().drawoptionframe(p_button, p_context, T, x_clip);
        return;
    }
    // The clip loses the arrow's width on the right, which keeps what the caller draws under it
    // off the arrow. The subtraction is done in 32 bits and stops at 0 because the width is
    // unsigned 16-bit: 100 less an arrow of 20 gives 80, while 15 gives 0 and does not wrap.
    int32_t t_arrow = Tscurtheme->getmetric(kTsWidgetMetricOptionArrowWidth);
    x_clip.width = uint16_t(int32_t(x_clip.width) > t_arrow ? int32_t(x_clip.width) - t_arrow : 0);
    // The frame covers the button's whole rectangle, not the T passed in.
    Tscurtheme->drawwidget(p_context, info(p_button, kTsWidgetTypeOptionMenu), p_button.getrect());
}

void ThemeLook::drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const
{
    int32_t t_bw = p_button.getborderwidth();
    bool t_show_border = (p_button.getflags() & kTsButtonFlagShowBorder) != 0;
    bool t_armed = p_button.getstate(kTsButtonStateArmed) != 0;
    // A border width of 0 draws nothing. Otherwise a frame needs the show-border flag, except that
    // under Motif an armed button gets one without it.
    if (t_bw == 0 || !(t_show_border || (t_armed && Tslook == kTsLookMotif)))
        return;
    // A button with a back colour or pattern of its own is kept from the theme and gets the 3D
    // border in its border width, as does any button when the theme lacks this type.
    if (Tscurtheme->iswidgetsupported(kTsWidgetTypePulldownMenu) && !TsObjectColorSlots::hascolor(&p_button, kSlotBack) &&
        !TsObjectColorSlots::haspattern(&p_button, kSlotBack))
        Tscurtheme->drawwidget(p_context, info(p_button, kTsWidgetTypePulldownMenu), T);
    else
        p_button.draw3d(p_context, T, 0, uint32_t(t_bw));
}

void ThemeLook::drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip) const
{
    if (!Tscurtheme->iswidgetsupported(kTsWidgetTypeComboBox))
    {
        fallback().drawcombo(p_button, p_context, T, x_clip);
        return;
    }
    TsWidgetInfo t_info = info(p_button, kTsWidgetTypeComboBox);
    // 3 is the value of kTsWidgetDataButton.
    t_info.data_kind = 3;
    Tscurtheme->drawwidget(p_context, t_info, T);
    // The label keeps to the text area, left of the arrow.
    TsWidgetInfo t_text = t_info;
    // Changed in a copy, so that only the rectangle query below names the text part.
    t_text.part = kTsWidgetPartComboText;
    // Starts as T because getwidgetrect leaves its result alone when the theme does not know the
    // rectangle; the clip then becomes all of T. Only an empty answer reaches the last branch,
    // which takes the arrow to be as wide as T is high: a clip 120 wide with T 22 high becomes 98,
    // never less than 0.
    TsRectangle t_area = T;
    Tscurtheme->getwidgetrect(t_text, kTsWidgetMetricPartRect, T, t_area);
    if (t_area.width != 0 && t_area.height != 0)
        x_clip = t_area;
    else
        x_clip.width = uint16_t(int32_t(x_clip.width) > int32_t(T.height) ? int32_t(x_clip.width) - T.height : 0);
}

void ThemeLook::drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const
{
    // An auto-arm button keeps the engine look's mark even when the theme supports check boxes.
    if ((p_button.getflags() & kTsButtonFlagAutoArm) != 0 || !Tscurtheme->iswidgetsupported(kTsWidgetTypeCheckBox))
    {
        fallback().drawcheckmark(p_button, p_context, T, p_armed_fill);
        return;
    }
    // The native theme draws only the indicator at the left of the whole
    // rectangle; another theme fills the box.
    int32_t t_floor = (int32_t(T.height) - 13) >= 0 ? (int32_t(T.height) - 13) / 2 : -((13 - int32_t(T.height) + 1) / 2);
    // The 13-pixel box is centred with a half that rounds down even when T is shorter than the
    // box, where plain division would round towards zero. Height 20 gives 7 / 2 = 3, so the box
    // starts at T.y + 4; height 10 gives -2, so it starts at T.y - 1.
    TsRectangle B = {int16_t(T.x + p_button.getleftmargin() - 2), int16_t(T.y + 1 + t_floor), 13, 13};
    Tscurtheme->drawwidget(p_context, info(p_button, kTsWidgetTypeCheckBox), TsThemeIsNative() ? p_button.getrect() : B);
}

void ThemeLook::drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const
{
    if ((p_button.getflags() & kTsButtonFlagAutoArm) != 0 || !Tscurtheme->iswidgetsupported(kTsWidgetTypeRadioButton))
    {
        fallback().drawradiomark(p_button, p_context, T, p_armed_fill);
        return;
    }
    // Same rounding as in drawcheckmark, so that both marks line up at equal heights: 13 gives 0
    // and 12 gives -1.
    int32_t t_floor = (int32_t(T.height) - 13) >= 0 ? (int32_t(T.height) - 13) / 2 : -((13 - int32_t(T.height) + 1) / 2);
    TsRectangle t_box = {int16_t(T.x + p_button.getleftmargin() - 2), int16_t(T.y + 1 + t_floor), 13, 13};
    Tscurtheme->drawwidget(p_context, info(p_button, kTsWidgetTypeRadioButton),
                           TsThemeIsNative() ? p_button.getrect() : t_box);
}

void ThemeLook::loaddisabledlabel(TsButton &p_button, TsContext *p_context) const
{
    if (Tslook == kTsLookMotif)
        fallback().loaddisabledlabel(p_button, p_context);
    else if (TsThemeIsMacFamily())
    {
        // The fill style is set along with the colour, so that a pattern left in the context does
        // not show in the grey label.
        p_context->setforeground(p_context->getgray());
        p_context->setfillstyle(kFillSolid, nullptr, 0, 0);
    }
    else
        p_button.setforeground(p_context, kSlotTop, false, false);
}

// Draws one tab, and with one tab of the row the pane as well. The results go back in r_place:
// where the label starts, how far the tab is lowered, and how far to move on to the next tab.
void ThemeLook::drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                        TabPlace &r_place) const
{
    if (!drawstabs())
    {
        TsEngineControlLookGet(Tslook).drawtab(p_button, p_context, x_row, p_tab, r_place);
        return;
    }
    const TsRectangle &T = x_row.T;
    int32_t x = p_tab.x, H = x_row.H;
    int32_t i = int32_t(p_tab.index);
    bool t_is_selected = i == x_row.selected;
    TsWidgetInfo t_info = info(p_button, kTsWidgetTypeTab);
    // The tab's width is its label width plus both pads: 60 with pads of 10 and 12 gives 82. With
    // an overlap of 3 the advance set at the end is 79, so the next tab starts 3 pixels inside
    // this one.
    int32_t W = p_tab.w + x_row.right_pad + x_row.left_pad;
    r_place.text_x = x + x_row.left_pad;
    r_place.white = false;
    uint32_t t_state = p_tab.disabled ? kTsWidgetStateDisabled : 0;
    uint32_t t_attributes = 0;
    // With tab 2 selected, tab 3 gets the after bit and tab 1 the before bit. Their values equal
    // those of the tick-mark and vertical bits of tracks, so they have this meaning only in a
    // tab's record.
    if (i - 1 == x_row.selected)
        t_attributes |= kTsWidgetAttributeAfterSelected;
    if (i + 1 == x_row.selected)
        t_attributes |= kTsWidgetAttributeBeforeSelected;
    if (i == 0)
        t_attributes |= kTsWidgetAttributeFirstTab;
    // Not an alternative to the first-tab test: a single tab carries both bits.
    if (uint32_t(i) + 1 == x_row.count)
        t_attributes |= kTsWidgetAttributeLastTab;
    // Chooses the one tab that brings the pane with it: the first when pane_first is set,
    // otherwise the selected one. The pane is drawn before that tab, so the tab lies on top where
    // they meet.
    if ((x_row.pane_first && i == 0) || (!x_row.pane_first && t_is_selected))
    {
        TsWidgetInfo t_pane = t_info;
        t_pane.type = kTsWidgetTypeTabPane;
        // The pane is disabled only with the whole button, whereas a tab's own record follows that
        // tab's disabled flag.
        t_pane.state = (p_button.getflags() & kTsButtonFlagDisabled) != 0 ? kTsWidgetStateDisabled : 0;
        t_pane.attributes = 0;
        // Offset from the pane's left edge, then width: a tab at x 72 and 82 wide in a T starting
        // at 10 gives {62, 82}. The array lives only in this block, so the theme has to read it
        // during the drawwidget call.
        int32_t t_gap[2] = {x - T.x, W};
        if (t_is_selected)
        {
            t_pane.data_kind = kTsWidgetDataTabPaneGap;
            t_pane.data = t_gap;
        }
        else
        {
            // Under pane_first the first tab need not be the selected one; the pane then has no
            // gap, and data copied from the button's record must not be taken for one.
            t_pane.data_kind = kTsWidgetDataNone;
            t_pane.data = nullptr;
        }
        Tscurtheme->drawwidget(p_context, t_pane,
                               TsU_compute_rect(T.x, int16_t(T.y + x_row.pane_top), int16_t(T.x + T.width - 1),
                                                int16_t(T.y + T.height - 1)));
    }
    if (t_is_selected)
    {
        t_state |= kTsWidgetStateHilited;
        r_place.offset = 0;
    }
    else
    {
        // Pressed takes precedence over hover and includes the hover bit. A selected tab gets
        // neither, only the hilited bit.
        if (i == x_row.pressed)
            t_state |= kTsWidgetStateHover | kTsWidgetStatePressed;
        else if (p_tab.hover)
            t_state |= kTsWidgetStateHover;
        r_place.offset = Tscurtheme->getmetric(kTsWidgetMetricTabUnselectedOffset);
    }
    // Replaces what getwidgetthemeinfo filled in, so only the bits worked out for this tab reach
    // the theme.
    t_info.state = t_state;
    t_info.attributes = t_attributes;
    // The offset moves only the top edge. With H 24 and an offset of 2 the tab runs from T.y + 2
    // to T.y + 24, so unselected tabs are shorter but still reach the same base line.
    Tscurtheme->drawwidget(p_context, t_info,
                           TsU_compute_rect(int16_t(x), int16_t(T.y + r_place.offset), int16_t(x + W), int16_t(T.y + H)));
    r_place.advance = W - x_row.overlap;
    // The theme's chosen tab is not dark: its label keeps the fore colour.
}

void ThemeLook::drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                             bool p_disabled, bool p_white) const
{
    // The white flag counts only for an enabled label, which then takes the back colour slot in
    // place of the fore one. A disabled label ignores it and is drawn grey, stippled or engraved
    // by family.
    if (!p_disabled)
    {
        if (p_white)
            p_button.setforeground(p_context, kSlotBack, false, true);
        else
            p_button.setforeground(p_context, kSlotFore, false, false);
        TsControlLookDrawTabText(p_button, p_context, p_x, p_y, p_text);
    }
    else if (TsThemeIsMacFamily())
        TsControlLookDrawGreyTabText(p_button, p_context, p_x, p_y, p_text);
    else if (Tslook == kTsLookMotif)
        TsControlLookDrawStippledTabText(p_button, p_context, p_x, p_y, p_text);
    else
        TsControlLookDrawEngravedTabText(p_button, p_context, p_x, p_y, p_text);
}
