// TsGroup, the control that owns other controls (its children, bottom
// first). A group with background behaviour placed on several cards is a
// background: it exists once in the stack, is opened on whichever of its
// cards is current and receives that card's unhandled messages.

#ifndef TS_OBJECTS_GROUP_H
#define TS_OBJECTS_GROUP_H

#include "objects/control.h"
#include "system/system.h"

class TsCard;

// Group flag bits.
constexpr uint32_t kTsGroupFlagRadioBehavior = 0x4000;
constexpr uint32_t kTsGroupFlagTabGroup = 0x8000;
constexpr uint32_t kTsGroupFlagCantDelete = 0x10000;
constexpr uint32_t kTsGroupFlagDontSearch = 0x20000;
constexpr uint32_t kTsGroupFlagShowName = 0x40000;
constexpr uint32_t kTsGroupFlagMargins = 0x80000;
constexpr uint32_t kTsGroupFlagLabel = 0x200000;
constexpr uint32_t kTsGroupFlagHScrollbar = 0x400000;
constexpr uint32_t kTsGroupFlagVScrollbar = 0x800000;
constexpr uint32_t kTsGroupFlagGroupOnly = 0x1000000;
constexpr uint32_t kTsGroupFlagBoundingRect = 0x2000000;
constexpr uint32_t kTsGroupFlagUnboundedHScroll = 0x10000000;
constexpr uint32_t kTsGroupFlagUnboundedVScroll = 0x20000000;
constexpr uint32_t kTsGroupFlagShared = 0x40000000;

// The layer a group made again from controls takes when it was never
// ungrouped: past every control, the top.
constexpr uint32_t kTsGroupLayerTop = UINT32_MAX;

// Groups inside groups go this deep at most (a top-level group is level 1):
// the record reader refuses deeper nesting, so nothing may build it.
constexpr uint32_t kTsGroupNestingLimit = 256;

class TsGroup : public TsControl
{
public:
    TsGroup();
    // A copy with copies of the children; [p_copy_ids] keeps their ids.
    TsGroup(const TsGroup &p_source, bool p_copy_ids);
    ~TsGroup() override;

    uint32_t gettype() const override { return kTsObjectTypeGroup; }
    const char *gettypestring() const override { return "group"; }
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    void open() override;
    void close() override;
    bool del() override;
    void recompute() override;
    bool recomputefonts(TsFont *p_owner_font) override;
    bool resolveparentscript() override;

    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    TsGroup *doclone(bool p_attach, uint16_t p_position, bool p_copy_ids, bool p_invisible);
    // Draws the group's background when opaque, its children clipped to
    // its inner rectangle, its scrollbars and its border (card_draw.cpp).
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;
    // Draws the group's border, with its label set into the top edge when
    // showName is set and it has a name or label (card_draw.cpp).
    void drawbord(TsContext *p_context, const TsRectangle &p_dirty);
    TsControl *findnum(uint32_t p_type, uint32_t &x_number) override;
    TsControl *findname(uint32_t p_type, TsNameRef p_name) override;
    TsControl *findid(uint32_t p_type, uint32_t p_id, bool p_alt) override;
    bool count(uint32_t p_type, TsObject *p_stop, uint32_t &x_count) override;
    void *getdata(uint32_t p_card_id, bool p_clone) override;
    void replacedata(void *&x_data, uint32_t p_card_id) override;
    void compactdata() override;
    void resetfontindex(TsObject *p_stack) override;

    // [SECTION] Properties (group_properties.cpp)

    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    void GetCantDelete(TsExecContext &ctxt, bool &r_value);
    void SetCantDelete(TsExecContext &ctxt, bool p_value);
    void GetDontSearch(TsExecContext &ctxt, bool &r_value);
    void SetDontSearch(TsExecContext &ctxt, bool p_value);
    // Always true; setting it changes nothing.
    void GetShowPict(TsExecContext &ctxt, bool &r_value);
    void SetShowPict(TsExecContext &ctxt, bool p_value);
    // Setting radio behaviour on sets tab group behaviour too.
    // Then, for card [p_part], a hilited radio button among the children
    // with the keyboard focus or under the pointer unhilites the others.
    void GetRadioBehavior(TsExecContext &ctxt, bool &r_value);
    void SetRadioBehavior(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    // With radio behaviour, a radio button child [p_control] hilited on
    // card [p_part] (0 the current card) unhilites the other radio buttons.
    void radio(uint32_t p_part, TsControl *p_control);
    // The first child button hilited on card [p_part]: its number among
    // the child buttons (0 for none), its id (0) or its name (empty).
    // Setting hilites on that card the buttons that match and unhilites
    // the others.
    void GetHilitedButton(TsExecContext &ctxt, uint32_t p_part, int32_t &r_value);
    void SetHilitedButton(TsExecContext &ctxt, uint32_t p_part, int32_t p_value);
    void GetHilitedButtonId(TsExecContext &ctxt, uint32_t p_part, int32_t &r_value);
    void SetHilitedButtonId(TsExecContext &ctxt, uint32_t p_part, int32_t p_value);
    void GetHilitedButtonName(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_value);
    void SetHilitedButtonName(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_value);
    void GetTabGroupBehavior(TsExecContext &ctxt, bool &r_value);
    void SetTabGroupBehavior(TsExecContext &ctxt, bool p_value);
    void GetShowName(TsExecContext &ctxt, bool &r_value);
    void SetShowName(TsExecContext &ctxt, bool p_value);
    void GetLabel(TsExecContext &ctxt, TsStringRef &r_value);
    void SetLabel(TsExecContext &ctxt, TsStringRef p_value);
    // The label as UTF-16 code units in host order.
    void GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value);
    void SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_value);
    // Setting scrolls an open group only; the controls are bounded after.
    void GetHScroll(TsExecContext &ctxt, int32_t &r_value);
    void SetHScroll(TsExecContext &ctxt, int32_t p_value);
    void GetVScroll(TsExecContext &ctxt, int32_t &r_value);
    void SetVScroll(TsExecContext &ctxt, int32_t p_value);
    void GetUnboundedHScroll(TsExecContext &ctxt, bool &r_value);
    void SetUnboundedHScroll(TsExecContext &ctxt, bool p_value);
    void GetUnboundedVScroll(TsExecContext &ctxt, bool &r_value);
    void SetUnboundedVScroll(TsExecContext &ctxt, bool p_value);
    void GetHScrollbar(TsExecContext &ctxt, bool &r_value);
    void SetHScrollbar(TsExecContext &ctxt, bool p_value);
    void GetVScrollbar(TsExecContext &ctxt, bool &r_value);
    void SetVScrollbar(TsExecContext &ctxt, bool p_value);
    void GetScrollbarWidth(TsExecContext &ctxt, int32_t &r_value);
    void SetScrollbarWidth(TsExecContext &ctxt, int32_t p_value);
    // The rectangle the children cover (minrect).
    void GetFormattedLeft(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedTop(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedRect(TsExecContext &ctxt, TsRectangle &r_value);
    // Setting it on is refused (kTsExecErrorRemoveNestedGroup) for a group
    // inside a group or while the stack edits a background.
    void GetBackgroundBehavior(TsExecContext &ctxt, bool &r_value);
    void SetBackgroundBehavior(TsExecContext &ctxt, bool p_value);
    void GetSharedBehavior(TsExecContext &ctxt, bool &r_value);
    // Sharing is refused like background behaviour; unsharing a group not
    // placed on exactly one card is refused (kTsExecErrorUnshareGroup).
    void SetSharedBehavior(TsExecContext &ctxt, bool p_value);
    // The covered rectangle while it is fixed, else empty; setting a
    // rectangle fixes it, setting empty follows the children again.
    void GetBoundingRect(TsExecContext &ctxt, TsRectangle *&r_value);
    void SetBoundingRect(TsExecContext &ctxt, TsRectangle *p_value);
    // The short names, or the ids, of the stack's cards that hold the
    // group, in card order.
    void GetCardNames(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names);
    void GetCardIds(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_ids);
    void GetBackSize(TsExecContext &ctxt, TsPoint &r_value);
    void SetBackSize(TsExecContext &ctxt, TsPoint p_value);
    void GetSelectGroupedControls(TsExecContext &ctxt, bool &r_value);
    void SetSelectGroupedControls(TsExecContext &ctxt, bool p_value);
    void GetLockUpdates(TsExecContext &ctxt, bool &r_value);
    void SetLockUpdates(TsExecContext &ctxt, bool p_value);
    void GetClipsToRect(TsExecContext &ctxt, bool &r_value);
    void SetClipsToRect(TsExecContext &ctxt, bool p_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;

    // Whether the group has background behaviour (group-only is clear).
    bool isbackground() const { return (m_flags & kTsGroupFlagGroupOnly) == 0; }
    bool isshared() const { return (m_flags & kTsGroupFlagShared) != 0; }

    // The ids (decimal) or short names of the children in layer order, one
    // a line; the control lists follow each child that is a group with
    // that group's own list (an empty line for one without children).
    void GetChildControlIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetChildControlNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetControlIds(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list);
    void GetControlNames(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list);

    TsControl *getcontrols() const { return m_controls; }
    // The layer the group is moved to when it is made again from controls:
    // the one it had on its card when it was ungrouped, kTsGroupLayerTop
    // for a group never ungrouped.
    uint32_t getlayernumber() const { return m_layernumber; }
    void setlayernumber(uint32_t p_layer) { m_layernumber = p_layer; }
    void setcontrols(TsControl *p_ring);
    void appendcontrol(TsControl *p_control);
    void removecontrol(TsControl *p_control, bool p_clear_focus);
    // The child order: [p_control] moved to just below [p_before] (to the
    // top without one), taken out, or put in just below [p_before] (on top
    // without one) with the group as its parent.
    void relayercontrol(TsControl *p_control, TsControl *p_before) override;
    void relayercontrol_remove(TsControl *p_control) override;
    void relayercontrol_insert(TsControl *p_control, TsControl *p_before) override;
    void clearfocus(TsControl *p_control);
    void ensureids();
    TsControl *findchildwithid(uint32_t p_type, uint32_t p_id);
    TsControl *getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type);
    TsControl *getchildbyordinal(uint32_t p_kind, uint32_t p_type);
    TsControl *getchildbyid(uint32_t p_id, uint32_t p_type);
    TsControl *getchildbyname(TsNameRef p_name, uint32_t p_type);
    // The child with the keyboard focus, or null.
    TsControl *getkfocused() const { return m_kfocused; }

    // [SECTION] Events and focus (group_events.cpp)

    // The pointer and the keys pass through the group to its children (the
    // scrollbars' own presses and radio behaviour come with those controls).
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    void mdrag() override;
    void kfocus() override;
    void kunfocus() override;
    bool kfocusnext(bool p_top) override;
    bool kfocusprev(bool p_bottom) override;
    // The focused child's giving up of the focus when a Tab walk leaves.
    bool kfocusleave();
    bool kfocusset(TsControl *p_control) override;
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override;
    // The child under the pointer, or null; forgetting it without a message.
    TsControl *getmfocusedchild() const { return m_mfocused; }
    void clearmfocus();
    bool opencontrols(bool p_preopen);
    bool closecontrols();

    TsControl *getvscrollbar() const { return m_vscrollbar; }
    TsControl *gethscrollbar() const { return m_hscrollbar; }
    TsStringRef getlabel() const { return m_label; }
    void setlabel(TsStringRef p_label);
    const TsRectangle &getminrect() const { return m_minrect; }

    // The margin setters keep flag kTsGroupFlagMargins: set unless all four
    // margins equal the default margin.
    void SetLeftMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetRightMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetTopMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetBottomMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins) override;
    // Disabling a group disables its children (nested groups pass it on)
    // and its scrollbars take its threeD, opaque and disabled bits.
    void SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    void SetChildDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    bool getclipstorect() const { return m_clipstorect; }
    void setclipstorect(bool p_clip) { m_clipstorect = p_clip; }
    int32_t gethscrollpos() const { return m_hscrollpos; }
    int32_t getvscrollpos() const { return m_vscrollpos; }
    void setscrollpos(int32_t p_h, int32_t p_v) { m_hscrollpos = p_h; m_vscrollpos = p_v; }

    // [SECTION] Bounds and scrolling (group_bounds.cpp)

    // Recomputes the bounds of the children (minrect) and, for a group that
    // follows its children, its rectangle; [p_scrolling] while a child is
    // dragged. True when the rectangle changed and the group was redrawn
    // whole; a caller given false redraws what it changed itself.
    bool computeminrect(bool p_scrolling);
    // The inner rectangle the children are seen in.
    TsRectangle getgrect();
    // minrect from the visible children alone (no margins, no border).
    void computecrect();
    // Moves the children back so that they start no further right or down
    // than the group (groups with a scrollbar and no locked bounds).
    void boundcontrols();
    void setsbrects() override;
    void resetscrollbars(bool p_move) override;
    void readscrollbars() override;
    // Scrolls the children by [p_delta] within the scroll range; true.
    bool hscroll(int32_t p_delta, bool p_redraw) override;
    bool vscroll(int32_t p_delta, bool p_redraw) override;
    // Moving the group moves its children; resizing it by an edge or with
    // the bottom-right corner fixed moves the view over them.
    void setrect(const TsRectangle &p_rect) override;
    uint16_t getscrollbarwidth() const { return m_scrollbarwidth; }
    void setscrollbarwidth(uint16_t p_width) { m_scrollbarwidth = p_width; }
    bool getlockupdates() const { return m_lockupdates; }
    void setlockupdates(bool p_lock) { m_lockupdates = p_lock; }

    // [SECTION] Record (group_record.cpp)

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    // Reads the record after its tag, with its children (nested groups to a
    // bounded depth).
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

private:
    // Sets or clears kTsGroupFlagMargins from the four margins.
    void notemargins();
    IO_stat loadrecord(TsSystemFileHandle *p_handle, uint32_t p_version);

    TsControl *m_controls;      // owned ring, bottom first
    TsControl *m_kfocused;
    TsControl *m_lastkfocused;
    TsControl *m_pendingkfocused;
    TsControl *m_mfocused;
    TsControl *m_vscrollbar;    // owned
    TsControl *m_hscrollbar;    // owned
    int32_t m_hscrollpos;
    int32_t m_vscrollpos;
    uint16_t m_scrollbarwidth;
    TsStringRef m_label;        // owned
    TsRectangle m_minrect;
    uint32_t m_layernumber;
    bool m_mousegrabbed;
    bool m_lockupdates;
    bool m_clipstorect;
};

inline TsGroup *TsGroupFromObject(TsObject *p_object)
{
    return p_object != nullptr && p_object->gettype() == kTsObjectTypeGroup ? static_cast<TsGroup *>(p_object) : nullptr;
}

// How many levels of groups [p_control] holds: 0 for a control that is no
// group, 1 for a group without groups inside, and so on.
uint32_t TsGroupNestingOf(TsControl *p_control);
// How many groups [p_object] lies in, itself included when it is one.
uint32_t TsGroupLevelOf(TsObject *p_object);
// Appends to [p_list] the line of [p_control] in an id list ([p_ids]) or a
// name list: its id, or its short name.
[[nodiscard]] bool TsGroupAppendListEntry(TsExecContext &ctxt, TsListRef p_list, TsControl *p_control, bool p_ids);
// Appends the list of [p_group]'s children as one item of [p_list]; with
// [p_deep] each child group is followed by its own list.
[[nodiscard]] bool TsGroupAppendChildList(TsExecContext &ctxt, TsListRef p_list, TsGroup *p_group, bool p_ids, bool p_deep);

#endif
