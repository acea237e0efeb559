// TsControl, the base of everything that lives on a card: buttons, fields,
// images, graphics, scrollbars, players and groups. It adds to the object
// the last pointer position, the four text margins, bitmap effects and the
// layer attributes of the tile-cached redraw, and the operations through
// which cards, groups and stacks treat every control alike: placement,
// deletion and its undo, keyboard focus, lookups and hit testing.

#ifndef TS_OBJECTS_CONTROL_H
#define TS_OBJECTS_CONTROL_H

#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/object.h"
#include "objects/undo_record.h"
#include "script/tools.h"

#include <cstdint>

class TsCdata;
class TsContext;
class TsControl;
struct TsBitmapEffects;

// State bits of controls (besides those of every object).
constexpr uint32_t kTsControlStateCreating = 0x4;          // an edit-mode drag draws the new control
constexpr uint32_t kTsControlStateMoving = 0x80;
constexpr uint32_t kTsControlStateSizeLeft = 0x100;
constexpr uint32_t kTsControlStateSizeRight = 0x200;
constexpr uint32_t kTsControlStateSizeTop = 0x400;
constexpr uint32_t kTsControlStateSizeBottom = 0x800;
constexpr uint32_t kTsControlStateHScrollbar = 0x4000;     // its own scrollbar is pressed
constexpr uint32_t kTsControlStateVScrollbar = 0x8000;
constexpr uint32_t kTsControlStateDragTarget = 0x100000;   // a field under a text drag
constexpr uint32_t kTsControlStateKeepLayerAttrs = 0x20000000;
constexpr uint32_t kTsControlStateGrabbed = 0x40000000;

// The layer attributes: bit 0 asks for recomputation, bits 1 to 3 hold the
// layer mode; the layer code keeps its computed values in the rest.
constexpr uint16_t kTsLayerAttrsRecompute = 0x1;
constexpr uint16_t kTsLayerAttrsModeMask = 0xE;
constexpr uint16_t kTsLayerAttrsModeShift = 1;
// The effective mode, and whether the layer is opaque and a sprite.
constexpr uint16_t kTsLayerAttrsEffectiveModeMask = 0x70;
constexpr uint16_t kTsLayerAttrsEffectiveModeShift = 4;
constexpr uint16_t kTsLayerAttrsOpaque = 0x80;
constexpr uint16_t kTsLayerAttrsSprite = 0x100;

enum TsLayerMode : uint8_t
{
    kTsLayerModeStatic = 0,
    kTsLayerModeDynamic = 1,
    kTsLayerModeScrolling = 2,
    kTsLayerModeContainer = 3,
};

// The tools the control operations look at.
constexpr uint16_t kTsToolBrowse = T_BROWSE;
constexpr uint16_t kTsToolPointer = T_POINTER;

// Key codes that press a focused control like a click (with Return and
// Enter of input_events.h).
constexpr uint32_t kTsKeySpace = 32;

// Positions of attach: 3 centres a control whose position is unset on its
// card, 11 offsets a clone by Tscloneoffset.
constexpr uint16_t kTsAttachPositionCenter = 3;
constexpr uint16_t kTsAttachPositionOffset = 11;

// The window mode in which pasting is allowed (an editable stack).
constexpr uint16_t kTsWindowModeEditable = 1;

// The margins property as one record: with is_four clear only left is
// used, for all four.
struct TsInterfaceMargins
{
    bool is_four;
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

// The widget information a control gives the theme code for drawing a
// native-looking widget of itself.
struct TsWidgetInfo
{
    uint32_t type;
    uint32_t part;   // cleared by the control
    uint32_t state;  // 0 normal, 1 disabled, 2 pressed, with the theme's bits
    void *data;      // cleared by the control
    TsObject *object;
    uint32_t attributes; // cleared by the control
    uint32_t data_kind;  // what data holds; cleared by the control
};
constexpr uint32_t kTsWidgetStateNormal = 0;
constexpr uint32_t kTsWidgetStateDisabled = 1;
constexpr uint32_t kTsWidgetStatePressed = 2;


class TsControl : public TsObject
{
public:
    TsControl();
    // Clears focused, stops a scripted move, frees the bitmap effects.
    ~TsControl() override;

    // [SECTION] Operations of every object, as controls do them

    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *ascontrol() override { return this; }
    // The first open resets the layer attributes unless asked to keep them;
    // every open leaves only the message, selection and keep bits of state.
    void open() override;
    // The last close of the control under the pointer clears focused.
    void close() override;
    void kfocus() override;
    void kunfocus() override;
    // The object's key handling; a space, Return or Enter it leaves alone
    // sends mouseUp "1".
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    int16_t gettransient() const override;
    // Pointer tracking (control_events.cpp): whether the control takes the
    // pointer at ([p_x], [p_y]), sending "mouseMove" (or "dragMove") while
    // it is under it or pressed; the card takes the pointer away; double
    // clicks; the "idle" timer repeating mouseWithin and mouseStillDown.
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    // Presses of kinds without their own pointer handling
    // (control_edit.cpp): with the pointer or a creation tool, button 1
    // starts and ends an edit-mode action; anything else is declined.
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    bool del() override;
    void paste() override;
    void undo(Ustruct *p_undo) override;

    // [SECTION] Operations controls add

    // Draws the control: every concrete kind has its own.
    virtual void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) = 0;
    virtual bool kfocusset(TsControl *p_control) { return p_control == this; }
    // A copy, placed with attach when [p_attach]; the base cannot copy.
    virtual TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible);
    // Lookups by the card and group searches; [p_type] is a type code or
    // kTsObjectTypeAnyControl.
    virtual TsControl *findnum(uint32_t p_type, uint32_t &x_num);
    virtual TsControl *findname(uint32_t p_type, TsNameRef p_name);
    virtual TsControl *findid(uint32_t p_type, uint32_t p_id, bool p_alt);
    virtual bool count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num);
    // Shown (or invisibles shown) and overlapping [p_rect] in a non-empty area.
    virtual bool maskrect(const TsRectangle &p_rect);
    // Nothing in the base for the accelerators, per-card data, fonts,
    // scrollbars, flips and children: the kinds that have them override these.
    virtual void installaccels(TsObject *p_stack) {}
    virtual void removeaccels(TsObject *p_stack) {}
    virtual void *getdata(uint32_t p_cardid, bool p_clone) { return nullptr; }
    virtual void replacedata(void *&x_data, uint32_t p_newid) {}
    virtual void compactdata() {}
    // The ring of per-card records of a button or field, borrowed; null
    // for the kinds without them.
    virtual TsCdata *getcarddata() const { return nullptr; }
    // Takes [p_data] as the last record of the ring (buttons and fields);
    // the other kinds delete it.
    virtual void appendcarddata(TsCdata *p_data);
    // A button's radio family (0 none), and whether it is hilited on the
    // card of id [p_card_id] (the shared record with sharedHilite), read
    // without making a record; every other kind answers 0 and false.
    virtual uint16_t getradiofamily() const { return 0; }
    virtual bool peekhilite(uint32_t p_card_id) const { return false; }
    // A button's hilite on card [p_card_id] set to [p_value] (0 or 1) with
    // the redraw it needs, and whether it is drawn as a radio button;
    // nothing and false for every other kind.
    virtual void resethilite(uint32_t p_card_id, uint8_t p_value) {}
    virtual bool isradiobutton() const { return false; }
    virtual void resetfontindex(TsObject *p_stack) {}
    virtual bool hscroll(int32_t p_offset, bool p_redraw) { return true; }
    virtual bool vscroll(int32_t p_offset, bool p_redraw) { return true; }
    virtual void readscrollbars() {}
    virtual void setsbrects() {}
    virtual void resetscrollbars(bool p_move) {}
    virtual void fliph() {}
    virtual void flipv() {}
    virtual void getwidgetthemeinfo(TsWidgetInfo &x_info);
    virtual void unlink(TsControl *p_control) {}
    // This control when the point hits it, else null.
    virtual TsControl *hittest(int32_t p_x, int32_t p_y);
    // The rectangle with the transient margin and the reach of the effects.
    virtual TsRectangle geteffectiverect() const;
    virtual void SetLeftMargin(TsExecContext &ctxt, int32_t p_margin);
    virtual void SetRightMargin(TsExecContext &ctxt, int32_t p_margin);
    virtual void SetTopMargin(TsExecContext &ctxt, int32_t p_margin);
    virtual void SetBottomMargin(TsExecContext &ctxt, int32_t p_margin);
    // One value sets all four margins; four set left, top, right, bottom.
    virtual void SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins);

    // [SECTION] Pointer tracking (control_events.cpp)

    // The pointer comes over the control: the control focused before
    // leaves, then "mouseEnter" (or "dragEnter"), the idle timer for
    // mouseWithin, the tooltip; the control becomes focused.
    void enter();
    // The focused control gets "mouseLeave" (or "dragLeave"); none is
    // focused after.
    void leave();
    // The edges a press at the last pointer position drags (the size
    // bits of the state), with xoffset and yoffset; 0 for a locked one.
    uint32_t sizehandles();
    // The eight selection handles, corners and sides.
    void sizerects(TsRectangle r_rects[8]) const;
    // A pressed control follows the pointer; released with "mouseUp".
    void grab();
    void ungrab(uint16_t p_which);

    // [SECTION] Edit-mode manipulation (control_edit.cpp)

    // A press with the pointer or a creation tool: "mouseDown" "1", then,
    // unless a handler took it, the selection and a move of it or a resize
    // by the handle under the pointer ([p_canclone] records the undo of a
    // resize and lets a move start by cloning the selection).
    void start(bool p_canclone);
    // The end of an edit-mode action: "moveControl", the new message or
    // "resizeControl" as it was a move, a creation or a resize; then, with
    // [p_send], "mouseRelease" ([p_release]) or "mouseUp" with "1".
    void end(bool p_send, bool p_release);
    // One step of a resize by the dragged edges to the pointer at ([p_x],
    // [p_y]): grid, least size, Shift keeping the ratio, Option a square,
    // crossing over and centred resizing.
    void continuesize(int32_t p_x, int32_t p_y);
    // Starts drawing this new control at the snapped ([p_x], [p_y]) with
    // the least size, pressed and selected; the pointer then sizes it.
    void create(int32_t p_x, int32_t p_y);
    // False while the control's location is locked.
    bool moveable() const { return (m_flags & kTsObjectFlagLockLocation) == 0; }
    // Selecting drops the keyboard focus and redraws the control with its
    // handles; deselecting ends any edit-mode action.
    void select() override;
    void deselect() override;
    // The eight selection handles in the selection colour, stippled while
    // the location is locked.
    void drawselected(TsContext *p_context);

    // [SECTION] The scrollbars a field or group owns (control_scrollbars.cpp)
    // The owner passes its two scrollbars (either may be null); flags
    // 0x400000 and 0x800000 show them, state bits kTsControlStateHScrollbar
    // and kTsControlStateVScrollbar mark one pressed.

    // The pointer at ([p_x], [p_y]): passed to the pressed scrollbar, or
    // taken as a move over a shown one; otherwise both lose the pointer
    // and the answer is false.
    bool sbfocus(int32_t p_x, int32_t p_y, TsControl *p_hscrollbar, TsControl *p_vscrollbar);
    // A press of button [p_which] on the shown scrollbar under the last
    // pointer position, and its release; false when no scrollbar took it.
    bool sbdown(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar);
    bool sbup(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar);
    bool sbdoubledown(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar);
    bool sbdoubleup(uint16_t p_which, TsControl *p_hscrollbar, TsControl *p_vscrollbar);
    // The hScrollbar or vScrollbar property [p_property] set to [p_value]:
    // the flag changes and the scrollbar is made (a copy of the template,
    // its messages off) or freed, [x_width] noted when the owner is open;
    // [r_changed] tells whether the flag changed. Other properties change
    // nothing. True.
    bool setsbprop(uint32_t p_property, bool p_value, int32_t p_unused1, int32_t p_unused2, uint16_t &x_width,
                   TsControl *&x_hscrollbar, TsControl *&x_vscrollbar, bool &r_changed);

    // [SECTION] Placement and drawing

    // Places a new or pasted control on its parent card or group: position,
    // id, visibility, then the container's lists and the new message.
    void attach(uint16_t p_position, bool p_invisible);
    // "new" and the type word ("newButton", ...); a group also newBackground.
    void newmessage();
    // Draws the part of the control inside [p_dirty] when it is open and shown.
    void redraw(TsContext *p_context, const TsRectangle &p_dirty);
    // The focus border round the control in the focus colour, unless the
    // look or the control's showFocusBorder setting leaves it out.
    void drawfocus(TsContext *p_context, const TsRectangle &p_dirty);
    // The arrow of scrollbars and popup buttons in the square of [p_size]
    // at ([p_x], [p_y]) pointing [p_direction] (0 up, 1 down, 2 left, 3
    // right), with its square's fill and frame when [p_border], pressed
    // when [p_hilite] (control_arrows.cpp).
    void drawarrow(TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size, uint16_t p_direction, bool p_border,
                   bool p_hilite);
    // What every control shows of itself: an opaque one its rectangle in
    // the back colour, then its shadow, its border (a bevel when 3-D) and,
    // while it has the keyboard focus, the focus border.
    void drawframe(TsContext *p_context, const TsRectangle &p_dirty);

    // [SECTION] Fields

    TsBitmapEffects *getbitmapeffects() const { return m_bitmap_effects; }
    // Takes over [p_effects] (null for none); a former record is dropped.
    void setbitmapeffects(TsBitmapEffects *p_effects);
    int16_t getleftmargin() const { return m_left_margin; }
    int16_t getrightmargin() const { return m_right_margin; }
    int16_t gettopmargin() const { return m_top_margin; }
    int16_t getbottommargin() const { return m_bottom_margin; }
    int16_t getlastmousex() const { return m_last_mouse_x; }
    int16_t getlastmousey() const { return m_last_mouse_y; }
    void setlastmouse(int16_t p_x, int16_t p_y)
    {
        m_last_mouse_x = p_x;
        m_last_mouse_y = p_y;
    }
    uint32_t getlayerid() const { return m_layer_id; }
    void setlayerid(uint32_t p_id) { m_layer_id = p_id; }
    uint16_t getlayerattrs() const { return m_layer_attrs; }
    void setlayerattrs(uint16_t p_attrs) { m_layer_attrs = p_attrs; }
    TsLayerMode getlayermode() const
    {
        return TsLayerMode((m_layer_attrs & kTsLayerAttrsModeMask) >> kTsLayerAttrsModeShift);
    }
    // Stores the layer mode and asks for recomputation.
    void setlayermode(TsLayerMode p_mode);
    // Recompute flag set, layer id 0; the layer mode stays.
    void layer_resetattrs();

    // [SECTION] Layers (control_layers.cpp): every change of how a control
    // looks becomes the tile-cache update and the dirty rectangle of its
    // stack. Main thread.

    // The effective layer mode, stored (with the opaque and sprite flags)
    // when [p_commit]; unchanged attributes answer the stored mode.
    TsLayerMode layer_computeattrs(bool p_commit);
    TsLayerMode layer_geteffectivemode() const
    {
        return TsLayerMode((m_layer_attrs & kTsLayerAttrsEffectiveModeMask) >> kTsLayerAttrsEffectiveModeShift);
    }
    bool layer_isopaque() const { return (m_layer_attrs & kTsLayerAttrsOpaque) != 0; }
    bool layer_issprite() const { return (m_layer_attrs & kTsLayerAttrsSprite) != 0; }
    bool layer_isscrolling() const { return layer_geteffectivemode() == kTsLayerModeScrolling; }
    // A scrolling group's content: its bounds of children (with margins),
    // with its own rectangle when it is opaque.
    TsRectangle layer_getcontentrect();
    void layer_redrawall();
    // Part of the control, in card coordinates.
    void layer_redrawrect(const TsRectangle &p_rect);
    void layer_dirtyeffectiverect(const TsRectangle &p_rect, bool p_redraw);
    void layer_dirtycontentrect(const TsRectangle &p_rect, bool p_redraw);
    // The control's area changed from [p_old_effective].
    void layer_changeeffectiverect(const TsRectangle &p_old_effective, bool p_redraw_all, bool p_redraw);
    // Sets the rectangle through setrect and redraws what changed.
    void layer_setrect(const TsRectangle &p_rect, bool p_redraw_all);
    // The caller already changed the rectangle from [p_old_rect].
    void layer_rectchanged(const TsRectangle &p_old_rect, bool p_redraw_all);
    void layer_effectiverectchangedandredrawall(const TsRectangle &p_old_effective);
    void layer_effectschanged(const TsRectangle &p_old_effective);
    // The transient margin was [p_old_size] before.
    void layer_transientchangedandredrawall(int16_t p_old_size);
    // Shown or hidden; [p_old_effective] is the area it had when shown.
    void layer_visibilitychanged(const TsRectangle &p_old_effective);
    // A scrolling group's content moved by ([p_dx], [p_dy]).
    void layer_contentoriginchanged(int16_t p_dx, int16_t p_dy);
    void layer_scrolled();
    // After this control changed: an enclosing group without lockUpdates
    // fits itself to its children again (group_bounds.cpp). True when the
    // group's rectangle changed.
    bool resizeparent();
    // What the layer tests ask of a control's own kind: a button whose
    // menu is a combo box, an image holding vector data.
    virtual bool layer_iscombobox() const { return false; }
    virtual bool layer_isvectorimage() const { return false; }

    // [SECTION] Property accessors (the control table's rows)

    void GetLeftMargin(TsExecContext &ctxt, int32_t &r_margin);
    void GetRightMargin(TsExecContext &ctxt, int32_t &r_margin);
    void GetTopMargin(TsExecContext &ctxt, int32_t &r_margin);
    void GetBottomMargin(TsExecContext &ctxt, int32_t &r_margin);
    void GetMargins(TsExecContext &ctxt, TsInterfaceMargins &r_margins);
    void GetToolTip(TsExecContext &ctxt, TsStringRef &r_tip);
    void SetToolTip(TsExecContext &ctxt, TsStringRef p_tip);
    void GetUnicodeToolTip(TsExecContext &ctxt, TsDataRef &r_tip);
    void SetUnicodeToolTip(TsExecContext &ctxt, TsDataRef p_tip);
    void GetLayerMode(TsExecContext &ctxt, int32_t &r_mode);
    void SetLayerMode(TsExecContext &ctxt, int32_t p_mode);
    void GetEffectiveLayerMode(TsExecContext &ctxt, int32_t &r_mode);
    // One of the five bitmap effects (property id 649 to 653) as an array,
    // or its key [p_key] (null or empty for the whole effect).
    void GetBitmapEffect(TsExecContext &ctxt, uint32_t p_property, TsNameRef p_key, TsExecValue &r_value);
    void SetBitmapEffect(TsExecContext &ctxt, uint32_t p_property, TsNameRef p_key, TsExecValue p_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    // The margins record and the layer modes.
    static const TsExecCustomTypeInfo kMarginsTypeInfo;
    static const TsExecEnumTypeInfo kLayerModeTypeInfo;

    // The control the pointer is over (it got mouseEnter and will get
    // mouseLeave); null when none. Borrowed.
    static TsControl *focused;
    // The distance of the pointer from the edge being dragged, and the
    // height-to-width ratio when a resize began.
    static int16_t xoffset;
    static int16_t yoffset;
    static double aspect;
    // The margin new controls get.
    static const int16_t defaultmargin = 4;

protected:
    // The copy of [p_source]: the object part, the margins, a copy of the
    // effects and the layer mode; no focus, pointer at 0, attributes reset.
    TsControl(const TsControl &p_source);

    // Widest first, as in TsObject: these start in its tail and leave a
    // tail of their own to the kinds.
    TsBitmapEffects *m_bitmap_effects; // owned; null without effects
    uint32_t m_layer_id;               // the layer in the stack's tile cache; 0 none
    int16_t m_last_mouse_x;
    int16_t m_last_mouse_y;
    int16_t m_left_margin;
    int16_t m_right_margin;
    int16_t m_top_margin;
    int16_t m_bottom_margin;
    uint16_t m_layer_attrs;            // kTsLayerAttrs bits and the layer code's values

private:
    // Redraws the whole control when it is open.
    void redrawall();
};

#endif
