// The look painter of the controls floor: the look painter's interface
// (objects/look_painter.h) with the parts only controls have, a button's
// frame and indicators, a tab and its pane, a scrollbar's parts. Each of
// the engine's looks has one implementation (control_look_engine.h) and
// the widget theme one more, which draws what the theme supports and hands
// the rest to the look the theme follows (theme_look.cpp).

#ifndef TS_CONTROLS_CONTROL_LOOK_H
#define TS_CONTROLS_CONTROL_LOOK_H

#include "objects/look_painter.h"

class TsButton;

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
};

// The painter controls draw with now: the widget theme's while one is
// current, else the current look's.
const TsControlLook &TsControlLookGetCurrent();

#endif
