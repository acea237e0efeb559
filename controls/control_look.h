// The look painter of the controls floor: the look painter's interface
// (objects/look_painter.h) with the parts only controls have, a button's
// frame and indicators, a tab and its pane, a scrollbar's parts. Each of
// the engine's looks has one implementation (control_look_engine.h) and
// the widget theme one more, which draws what the theme supports and hands
// the rest to the look the theme follows (theme_look.cpp).

#ifndef TS_CONTROLS_CONTROL_LOOK_H
#define TS_CONTROLS_CONTROL_LOOK_H

#include "foundation/foundation.h"
#include "objects/look_painter.h"

class TsButton;
class TsScrollbar;

class TsControlLook : public TsLookPainter
{
public:
    // [SECTION] The objects floor's parts, as the painter of the same look
    // draws them.

    void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                   uint32_t p_width) const override
    {
        TsLookPainterGet(getlook()).drawbevel(p_object, p_context, p_rect, p_etch, p_width);
    }
    void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                   uint16_t p_direction, bool p_border, bool p_hilite) const override
    {
        TsLookPainterGet(getlook()).drawarrow(p_control, p_context, p_x, p_y, p_size, p_direction, p_border, p_hilite);
    }
    void drawfocusmark(TsControl &p_control, TsContext *p_context) const override
    {
        TsLookPainterGet(getlook()).drawfocusmark(p_control, p_context);
    }

    // [SECTION] Focus

    // The focus mark a control with the keyboard focus shows round itself
    // when drawn, where the look draws it with the control (Motif); nothing
    // elsewhere.
    virtual void drawcontrolfocus(TsControl &p_control, TsContext *p_context, const TsRectangle &p_dirty) const = 0;

    // [SECTION] Button frames

    // The default ring round the working rectangle [T] of a button that
    // shows it is the default.
    virtual void drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const = 0;
    // The push-button bevel over [R] of a plain native bevel.
    virtual void drawbuttonbevel(TsButton &p_button, TsContext *p_context, const TsRectangle &R) const = 0;
    // The frame over [T] of a button that is neither a menu nor rounded:
    // [p_frame] says which states ask for it.
    struct ButtonFrame
    {
        bool plain;           // a plain native bevel
        bool hilite_border;   // hilited, with its hilite border shown
        bool check_or_radio;  // a check box or radio button
    };
    virtual void drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                 const ButtonFrame &p_frame) const = 0;
    // An option menu's frame over [T]; narrows [x_clip] by its arrow area.
    virtual void drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                                 TsRectangle &x_clip) const = 0;
    // A pulldown menu's frame over [T], when its border shows.
    virtual void drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const = 0;
    // A combo box's frame and arrow over [T]; [x_clip] becomes the text
    // area left of the arrow, where the label goes.
    virtual void drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                           TsRectangle &x_clip) const = 0;
    // The check-box and radio indicators at the left of [T];
    // [p_armed_fill] marks an armed menu item's white mark.
    virtual void drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                               bool p_armed_fill) const = 0;
    virtual void drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                               bool p_armed_fill) const = 0;
    // A cascade button's arrow at the right of [T], in the colour loaded.
    virtual void drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const = 0;
    // Loads the colour (and fill) of a disabled button's label.
    virtual void loaddisabledlabel(TsButton &p_button, TsContext *p_context) const = 0;

    // [SECTION] Tabs

    // A tabbed button's row of tabs, as its tabs are drawn one by one.
    struct TabRow
    {
        TsRectangle T;        // the button's working rectangle
        int32_t H;            // the height of the row
        int32_t pane_top;     // where a theme's pane starts below the top
        bool pane_first;      // a theme draws its pane once, before the first tab
        int32_t overlap;      // a theme's tab overlap, right pad and left pad
        int32_t right_pad;
        int32_t left_pad;
        int32_t selected;     // the chosen tab, 0-based; -1 none
        int32_t pressed;      // the tab pressed, chosen on release; -1 none
        uint32_t count;       // the number of tabs
        bool own_shadow;      // the button sets its shadow colour
        // What the pane leaves open for the chosen tab, set as it is drawn:
        // its outline's ends (Macintosh), its place and width (Motif and
        // Windows 95; a width of -1 leaves none).
        int32_t sx, ex, gx, gw;
    };
    // One tab: its place, its text's width and its state.
    struct Tab
    {
        uint32_t index;
        int32_t x;
        int32_t w;
        bool disabled;        // the button or the tab is disabled
        bool hover;           // the pointer is over it
    };
    // Where a tab's label goes and how far the next tab starts.
    struct TabPlace
    {
        int32_t text_x;
        int32_t offset;       // the label's move down
        int32_t advance;
        bool white;           // a pressed tab's label is drawn light
    };
    // The tab [p_tab] of [x_row] (with the pane when the look draws it with
    // a tab); [r_place] receives where its label goes.
    virtual void drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                         TabPlace &r_place) const = 0;
    // A tab's label [p_text] at ([p_x], [p_y]); greyed, stippled or
    // engraved when [p_disabled].
    virtual void drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                              bool p_disabled, bool p_white) const = 0;
    // The pane below the row when the look draws it after the tabs; in the
    // Motif and Windows 95 looks [x_T] becomes the pane.
    virtual void drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row, TsRectangle &x_T) const = 0;

    // [SECTION] Scrollbar parts, as the engine's looks draw a scrollbar a
    // theme does not

    // How far the inside of the bar lies within its edge.
    virtual int32_t getscrollbarinset(TsScrollbar &p_scrollbar) const = 0;
    // The track inside [I], the bar's inside.
    virtual void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const = 0;
    // A scroll bar's two arrows at the ends of [I].
    virtual void drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const = 0;
    // A progress bar's fill of [p_bar] up to [p_end].
    virtual void drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                                 int32_t p_end) const = 0;
    // The thumb [T] of a scroll bar or scale on the bar [B] (a horizontal
    // scale's pointer and ticks), with the printed value.
    virtual void drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                                    TsRectangle T) const = 0;
    // The border round the bar [B], when shown.
    virtual void drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const = 0;
};

// The painter controls draw with now: the widget theme's while one is
// current, else the current look's.
const TsControlLook &TsControlLookGetCurrent();

#endif
