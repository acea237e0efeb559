// The controls floor's painters of the engine's own looks: the plain look
// (the forms every look shares, and what a look without one of its own
// draws), Motif, the engine Macintosh look and Windows 95. Private to the
// controls library; their parts are defined by piece (button_look.cpp,
// tab_look.cpp, scrollbar_look.cpp).

#ifndef TS_CONTROLS_CONTROL_LOOK_ENGINE_H
#define TS_CONTROLS_CONTROL_LOOK_ENGINE_H

#include "controls/control_look.h"

class TsEngineControlLook : public TsControlLook
{
public:
    uint16_t getlook() const override { return 0; }
    void drawcontrolfocus(TsControl &, TsContext *, const TsRectangle &) const override {}
    void drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawbuttonbevel(TsButton &p_button, TsContext *p_context, const TsRectangle &R) const override;
    void drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         const ButtonFrame &p_frame) const override;
    void drawoptionframe(TsButton &, TsContext *, const TsRectangle &, TsRectangle &) const override {}
    void drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip) const override;
    void drawcheckmark(TsButton &, TsContext *, const TsRectangle &, bool) const override {}
    void drawradiomark(TsButton &, TsContext *, const TsRectangle &, bool) const override {}
    void drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void loaddisabledlabel(TsButton &p_button, TsContext *p_context) const override;
    // The bevelled tabs of the Motif and Windows 95 looks, engraved when
    // disabled.
    void drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                 TabPlace &r_place) const override;
    void drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                      bool p_disabled, bool p_white) const override;
    void drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row, TsRectangle &x_T) const override;
    // The scrollbar parts of a look without one of its own
    // (scrollbar_look.cpp).
    int32_t getscrollbarinset(TsScrollbar &p_scrollbar) const override;
    void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                         int32_t p_end) const override;
    void drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                            TsRectangle T) const override;
    void drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const override;
};

class TsMotifControlLook final : public TsEngineControlLook
{
public:
    uint16_t getlook() const override { return kTsLookMotif; }
    void drawcontrolfocus(TsControl &p_control, TsContext *p_context, const TsRectangle &p_dirty) const override;
    void drawbuttonframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         const ButtonFrame &p_frame) const override;
    void drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         TsRectangle &x_clip) const override;
    void drawpulldownframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawcascadearrow(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void loaddisabledlabel(TsButton &p_button, TsContext *p_context) const override;
    void drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                      bool p_disabled, bool p_white) const override;
    void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                            TsRectangle T) const override;
};

class TsMacintoshControlLook final : public TsEngineControlLook
{
public:
    uint16_t getlook() const override { return kTsLookMacintosh; }
    void drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         TsRectangle &x_clip) const override;
    void drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip) const override;
    void drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void loaddisabledlabel(TsButton &p_button, TsContext *p_context) const override;
    // The slanted tabs, the pane round them, greyed labels.
    void drawtab(TsButton &p_button, TsContext *p_context, TabRow &x_row, const Tab &p_tab,
                 TabPlace &r_place) const override;
    void drawtablabel(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text,
                      bool p_disabled, bool p_white) const override;
    void drawtabpane(TsButton &p_button, TsContext *p_context, const TabRow &p_row, TsRectangle &x_T) const override;
    int32_t getscrollbarinset(TsScrollbar &p_scrollbar) const override;
    void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawscrollbararrows(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawprogressbar(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &p_bar,
                         int32_t p_end) const override;
    void drawscrollbarthumb(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B,
                            TsRectangle T) const override;
    void drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const override;
};

class TsWindows95ControlLook final : public TsEngineControlLook
{
public:
    uint16_t getlook() const override { return kTsLookWindows95; }
    void drawbuttondefault(TsButton &p_button, TsContext *p_context, const TsRectangle &T) const override;
    void drawoptionframe(TsButton &p_button, TsContext *p_context, const TsRectangle &T,
                         TsRectangle &x_clip) const override;
    void drawcombo(TsButton &p_button, TsContext *p_context, const TsRectangle &T, TsRectangle &x_clip) const override;
    void drawcheckmark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawradiomark(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill) const override;
    void drawscrollbartrack(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &I) const override;
    void drawscrollbarborder(TsScrollbar &p_scrollbar, TsContext *p_context, const TsRectangle &B) const override;
};

// The engine painter of look [p_look]; a look without one of its own gets
// the plain painter.
const TsEngineControlLook &TsEngineControlLookGet(uint16_t p_look);

// The frame of a button that is neither a menu nor rounded (the Motif look
// [p_motif] also frames an armed or focused button that asks for it): a
// plain native bevel through [p_painter]'s push-button bevel, else a 3-D
// border or a plain one.
void TsControlLookDrawButtonFrame(const TsControlLook &p_painter, bool p_motif, TsButton &p_button,
                                  TsContext *p_context, const TsRectangle &T, const TsControlLook::ButtonFrame &p_frame);

// The parts several looks share: the engine Macintosh outline and bevel of
// a push button, the Windows 95 form of the check box (also the Macintosh
// look's auto-arm one) and the Windows 95 and Macintosh radio ring.
void TsControlLookDrawMacOutline(TsButton &p_button, TsContext *p_context, const TsRectangle &p_rect);
void TsControlLookDrawMacBevel(TsButton &p_button, TsContext *p_context, const TsRectangle &p_rect);
void TsControlLookDrawBoxCheck(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill);
void TsControlLookDrawRingRadio(TsButton &p_button, TsContext *p_context, const TsRectangle &T, bool p_armed_fill,
                                bool p_macintosh);
// A tab's label in the colour loaded, through the objects' text hook.
void TsControlLookDrawTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text);
// A disabled tab's label in the Macintosh family's grey, the Motif look's
// stipple or the others' engraving.
void TsControlLookDrawGreyTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y, TsStringRef p_text);
void TsControlLookDrawStippledTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                      TsStringRef p_text);
void TsControlLookDrawEngravedTabText(TsButton &p_button, TsContext *p_context, int32_t p_x, int32_t p_y,
                                      TsStringRef p_text);

#endif
