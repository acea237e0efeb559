// TsCard, one page of a stack. It owns no controls: a ring of layer entries
// (bottom layer first) names the stack's top-level controls and groups it
// shows. A card resolves its controls by ordinal, id and name, passes the
// messages it does not handle to the backgrounds placed on it and then to
// its stack, and opens and closes its controls and backgrounds.

#ifndef TS_OBJECTS_CARD_H
#define TS_OBJECTS_CARD_H

#include "objects/card_layer.h"
#include "objects/object.h"
#include "objects/hooks.h"

class TsCdata;
class TsContext;
class TsControl;
class TsExecContext;
class TsGroup;
class TsStack;

// Card flag bits.
constexpr uint32_t kTsCardFlagCantDelete = 0x4000;
constexpr uint32_t kTsCardFlagMarked = 0x8000;
constexpr uint32_t kTsCardFlagDontSearch = 0x10000;
// Card state bits: the controls its entries name belong to the card itself
// (a deleted card kept for undo, an unattached copy).
constexpr uint32_t kTsCardStateOwnsControls = 0x4000;

class TsCard : public TsObject
{
public:
    TsCard();
    // The object part and one entry per entry of [p_source] (same ids).
    TsCard(const TsCard &p_source);
    ~TsCard() override;

    TsCard *next() const { return static_cast<TsCard *>(TsDLlist::next()); }
    TsCard *prev() const { return static_cast<TsCard *>(TsDLlist::prev()); }

    uint32_t gettype() const override { return kTsObjectTypeCard; }
    const char *gettypestring() const override { return "card"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override;
    Exec_stat handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                           Exec_stat p_stat) override;
    void open() override;
    void close() override;
    bool del() override;
    void paste() override;
    void recompute() override;
    bool recomputefonts(TsFont *p_owner_font) override;
    // The press held on the card is forgotten (a menu took the mouse).
    void clearmousegrabbed() { m_mousegrabbed = false; }

    // [SECTION] Events and focus (card_events.cpp)

    // The pointer and the keys reach the card from its stack: it hands
    // them to the control under the pointer or with the keyboard focus, or
    // sends the script message itself.
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    void mdrag() override;
    void mfocustake(TsControl *p_control) override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    void kfocus() override;
    void kunfocus() override;
    bool kfocusnext(bool p_top) override;
    bool kfocusprev(bool p_bottom) override;
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override;
    // Gives the keyboard focus to [p_control] (null takes it away).
    void kfocusset(TsControl *p_control);
    // The first control that is not a group down the chain of mouse-focused
    // controls; null for none.
    TsControl *getmfocused();
    // The same for the current card of the stack under the pointer, else
    // the control the pointer is over when it lies on that card.
    static TsControl *getmousecontrolofmousestack();
    bool ismousegrabbed() const { return m_mousegrabbed; }
    bool resolveparentscript() override;

    TsStack *getcardstack() const;
    TsObjptr *getlayers() const { return m_layers; }
    // A press of creation tool [p_tool] on the card: a copy of that kind's
    // template goes on top, takes the pointer and starts its creation drag
    // at the pointer (control_edit_create.cpp). False for another tool or
    // when no copy can be had.
    bool createcontrol(uint32_t p_tool);
    // A press of a paint tool (button [p_which]) on a card without images:
    // a copy of the image template covering the card goes on top, takes the
    // pointer and the press. False when the card holds an image or no copy
    // can be had (control_edit_create.cpp).
    bool createpaintimage(uint16_t p_which);
    // A press of the dropper on the card: the colour under the pointer in
    // the card's window is picked and "colorChanged" sent when one was.
    bool pickcolor();

    // [SECTION] Layer list

    // Appends an entry for [p_control] on top (opening it with an open card).
    TsObjptr *newcontrol(TsControl *p_control);
    // Takes [p_control]'s entry away; false when it has none.
    bool removecontrol(TsControl *p_control, bool p_clear_focus);
    TsObjptr *getobjptrforcontrol(TsControl *p_control);
    // Unlinks and frees [p_entry], clearing the focus fields that name it.
    void dropentry(TsObjptr *p_entry);
    // Moves [p_control] to layer [p_layer] (1-based over every control,
    // groups and their children counted): a layer beyond the last is the
    // top. False, with nothing changed, for a closed card, a control in a
    // group while grouped controls may not be relayered
    // (relayerGroupedControls), a control that is not on this card, or a
    // move that would nest groups deeper than a stack file keeps.
    bool relayer(TsControl *p_control, uint32_t p_layer);
    void relayercontrol(TsControl *p_control, TsControl *p_before) override;
    void relayercontrol_remove(TsControl *p_control) override;
    void relayercontrol_insert(TsControl *p_control, TsControl *p_before) override;
    // Counts the controls of type [p_type] under the layer filter up to
    // [p_stop]; true when the stop object was reached.
    bool count(uint32_t p_type, uint32_t p_filter, TsObject *p_stop, uint32_t &r_count, bool p_hc_default);
    TsControl *getnumberedchild(int32_t p_number, uint32_t p_type, uint32_t p_filter);
    TsControl *getobjbylayer(uint32_t p_layer);
    bool getchildid(uint32_t p_id);
    bool checkid(uint32_t p_id) { return getchildid(p_id); }
    void resetid(uint32_t p_old_id, uint32_t p_new_id);
    void getrefs();
    // Re-resolves every entry and frees those whose controls are gone.
    void clean();
    // Forgets every resolved control.
    void clear();
    // The count of clear: an entry's resolved control holds only while the
    // entry was resolved under the card's current count.
    uint64_t getentryepoch() const { return m_entry_epoch; }

    // [SECTION] Lookup

    TsControl *getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type, uint32_t p_filter);
    TsControl *getchildbyordinal(uint32_t p_kind, uint32_t p_type, uint32_t p_filter);
    TsControl *getchildbyid(uint32_t p_id, uint32_t p_type, uint32_t p_filter);
    TsControl *getchildbyname(TsNameRef p_name, uint32_t p_type, uint32_t p_filter);
    // The control with the keyboard focus, looked for into groups, and the
    // control under the pointer; null for none.
    TsControl *getkfocused();
    TsControl *getmousecontrol();
    // The hilited button of radio family [p_family] among the card's card
    // buttons, or its background buttons with [p_background], as "card
    // button N" or "bkgnd button N" (N its number among those buttons on
    // this card); empty when no button of the family is hilited here.
    bool selectedbutton(int32_t p_family, bool p_background, TsStringRef &r_text);
    TsCard *findname(uint32_t p_type, TsNameRef p_name);
    TsCard *findid(uint32_t p_type, uint32_t p_id, bool p_alt);
    // Whether the card counts under the stack's filters.
    bool countme(uint32_t p_background_id, bool p_marked_only) const;
    void setmark(bool p_marked) { setflag(p_marked, kTsCardFlagMarked); }
    bool getmark() const { return (m_flags & kTsCardFlagMarked) != 0; }
    // Whether a field of the card holds [p_text] in find mode [p_mode]: the
    // fields in layer order, each searching itself. With [p_resume] the
    // search starts at the field of the last find result; [p_mark] makes a
    // match the found text. False for a card or group set not to be
    // searched.
    bool find(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, bool p_resume, bool p_mark);

    // [SECTION] Messages and life cycle

    bool opencontrols(bool p_preopen);
    bool closecontrols();
    bool openbackgrounds(bool p_preopen, TsCard *p_other);
    bool closebackgrounds(TsCard *p_other);
    bool groupmessage(TsNameRef p_message, TsCard *p_other);
    // A copy of the card: with controls, copies of them (shared groups of
    // the same stack stay shared); attached, it joins the default stack.
    TsCard *clone(bool p_attach, bool p_controls);
    void clonedata(TsCard *p_source);
    void replacedata(TsStack *p_stack);
    TsRectangle computecrect();
    void resize(int32_t p_width, int32_t p_height) { m_rect = {0, 0, uint16_t(p_width), uint16_t(p_height)}; }
    TsCdata *getdeleteddata() const { return m_deleteddata; }
    // The button Return presses on this card, and the card's own one that
    // comes back when the focus leaves a button that took the role; null
    // for none. Borrowed: a button that goes calls freedefbutton.
    TsControl *getdefbutton() const { return m_defbutton; }
    TsControl *getowndefbutton() const { return m_owndefbutton; }
    void freedefbutton(TsControl *p_button);
    // Makes [p_button] the button Return presses on this card.
    void setdefbutton(TsControl *p_button) { m_defbutton = p_button; }

    // [SECTION] Layers (control_layers.cpp) and rendering (card_render.cpp)

    // A layer entry for [p_control] went in between [p_below] and [p_above]
    // (null at the bottom or top), or came out from between them.
    void layer_added(TsControl *p_control, TsControl *p_below, TsControl *p_above);
    void layer_removed(TsControl *p_control, TsControl *p_below, TsControl *p_above);
    void layer_dirtyrect(const TsRectangle &p_rect);
    // The card's visible size changed ([p_x] and [p_y] are not used).
    void layer_setviewport(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height);
    void layer_selectedrectchanged(const TsRectangle &p_old_rect, const TsRectangle &p_new_rect);
    // Describes the card's layers to its stack's tile cache, frontmost
    // first, within a frame.
    void render();
    // Draws the card within [p_dirty]: its background, then its layers
    // from the bottom up, then its border (card_draw.cpp).
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen);
    // Fills [p_dirty] with the card's effective back colour or pattern;
    // under a pattern that is not opaque first the stack's, and under a
    // stack pattern that is not opaque either, black.
    void drawbackground(TsContext *p_context, const TsRectangle &p_dirty);
    // Draws the card's border when showBorder is set, the context is no
    // recording one and [p_dirty] reaches the border.
    void drawcardborder(TsContext *p_context, const TsRectangle &p_dirty);
    // The width of the card's border: 0 without showBorder, else as
    // drawcardborder draws it (three pixels in a pulldown, popup, option
    // or cascade stack under the Macintosh look).
    uint32_t getborderwidth() const;
    uint32_t getbackgroundlayerid() const { return m_background_layer_id; }
    uint32_t getselectionlayerid() const { return m_selection_layer_id; }

    // [SECTION] Properties (card_properties.cpp)

    // The card's number: its 1-based place among the cards its stack counts.
    void GetLayer(TsExecContext &ctxt, uint32_t &r_number);
    // Moves the card to that place in its stack; a card without a stack
    // ignores it.
    void SetLayer(TsExecContext &ctxt, uint32_t p_number);
    void GetCantDelete(TsExecContext &ctxt, bool &r_value);
    void SetCantDelete(TsExecContext &ctxt, bool p_value);
    void GetDontSearch(TsExecContext &ctxt, bool &r_value);
    void SetDontSearch(TsExecContext &ctxt, bool p_value);
    void GetMarked(TsExecContext &ctxt, bool &r_value);
    void SetMarked(TsExecContext &ctxt, bool p_value);
    // Always true; setting it does nothing.
    void GetShowPict(TsExecContext &ctxt, bool &r_value);
    void SetShowPict(TsExecContext &ctxt, bool p_value);
    // The rectangle the card's visible controls cover (its centre point
    // when none is visible), whole and by edge.
    void GetFormattedLeft(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedTop(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_value);
    void GetFormattedRect(TsExecContext &ctxt, TsRectangle &r_value);
    // Lists, one line per object in layer order: of the backgrounds, the
    // shared groups and all groups placed on the card; of every top-level
    // control (the child lists); and of every control, each group followed
    // by its own list (the control lists, which go into the groups).
    void GetBackgroundNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetBackgroundIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetSharedGroupNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetSharedGroupIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetGroupIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetGroupNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetControlIds(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list);
    void GetControlNames(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list);
    void GetChildControlIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetChildControlNames(TsExecContext &ctxt, TsStringRef &r_list);
    // The long id of the default button, else of the card's own one; none
    // when it has neither.
    void GetDefaultButton(TsExecContext &ctxt, TsStringRef &r_id);

    // The colour and pattern setters of the object, after which the whole
    // card is drawn again: everything on it may inherit the slot.
#define TS_CARD_SLOT_SETTER_DECLARATIONS(m_slot_name)                                                              \
    void Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color) override;             \
    void Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel) override;                                \
    void Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id) override;
    TS_CARD_SLOT_SETTER_DECLARATIONS(Fore)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Back)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Hilite)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Border)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Top)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Bottom)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Shadow)
    TS_CARD_SLOT_SETTER_DECLARATIONS(Focus)
#undef TS_CARD_SLOT_SETTER_DECLARATIONS
    // The object's border setters, after which the card is drawn again:
    // its border frames the whole window.
    void SetShowBorder(TsExecContext &ctxt, bool p_value) override;
    void SetBorderWidth(TsExecContext &ctxt, uint32_t p_width) override;
    void Set3D(TsExecContext &ctxt, bool p_value) override;

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;

    // [SECTION] Record (card_record.cpp)

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;
    IO_stat saveobjects(TsSystemFileHandle *p_handle, uint32_t p_part);
    IO_stat loadobjects(TsSystemFileHandle *p_handle, uint32_t p_version);

private:
    // The list of one of the list properties ([p_which] its property id).
    void getproplist(TsExecContext &ctxt, uint32_t p_which, uint32_t p_part, TsStringRef &r_list);
    bool passesfilter(TsObjptr *p_entry, uint32_t p_type, uint32_t p_filter);
    uint32_t hcfilter(uint32_t p_type, uint32_t p_filter) const;
    // A closed card that does not own its controls forgets them again.
    void release();
    void freelayers();
    // The layer list changed other than by an appended, resolving entry:
    // the next clean walks every entry again.
    void layerschanged() { m_clean_generation = 0; }
    // Whether every entry resolved at the last clean and nothing has since
    // made a control of the card's stack stop resolving.
    bool entriesknowngood();

    TsObjptr *m_layers;       // owned ring, bottom first
    TsObjptr *m_kfocused;
    TsObjptr *m_lastkfocused;
    TsObjptr *m_mfocused;
    TsCdata *m_deleteddata;   // owned ring
    TsControl *m_defbutton;   // borrowed
    TsControl *m_owndefbutton; // borrowed
    bool m_mousegrabbed;
    uint32_t m_background_layer_id = 0; // the card background's layer in the tile cache
    uint32_t m_selection_layer_id = 0;  // the rubber-band selection's layer; 0 none
    uint64_t m_entry_epoch = 1;         // moved on by clear
    // What the last walk of clean found: the generation of
    // TsCardControlsMayHaveGone it ran in (0 none since the layers changed),
    // the stack it resolved through and how many entries were groups.
    uint64_t m_clean_generation = 0;
    TsObject *m_clean_stack = nullptr;
    uint32_t m_group_entries = 0;
};

#endif
