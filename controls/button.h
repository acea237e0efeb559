// The button control: push buttons in their looks, check boxes, radio
// buttons and menu buttons; its per-card hilites, radio family, icons,
// label, accelerator and mnemonic, its record in stack files with its card
// data, its property table, and its answers to the pointer and the keys.

#ifndef TS_CONTROLS_BUTTON_H
#define TS_CONTROLS_BUTTON_H

#include "objects/control.h"
#include "objects/object_value_types.h"

class TsCdata;
class TsControlLook;
class TsField;
class TsFont;
class TsImage;
class TsObjectInputStream;
class TsObjectOutputStream;

// Bits of the object flags word that belong to buttons.
enum : uint32_t
{
    kTsButtonFlagStyleMask = 0x7,
    kTsButtonFlagShowBorder = 0x20,
    kTsButtonFlagOpaque = 0x40,
    kTsButtonFlagShadow = 0x80,
    kTsButtonFlagThreeD = 0x100,
    kTsButtonFlagAlignMask = 0x600,
    kTsButtonFlagAlignCenter = 0x200,
    kTsButtonFlagVisible = 0x800,
    kTsButtonFlagDisabled = 0x1000,
    kTsButtonFlagTraversalOn = 0x2000,
    kTsButtonFlagAutoArm = 0x4000,
    kTsButtonFlagAutoHilite = 0x8000,
    kTsButtonFlagSharedHilite = 0x10000,
    kTsButtonFlagShowIcon = 0x20000,
    kTsButtonFlagShowName = 0x40000,
    kTsButtonFlagDefault = 0x80000,
    kTsButtonFlagShowHilite = 0x100000,
    kTsButtonFlagHasLabel = 0x200000,
    kTsButtonFlagDefaultMargins = 0x400000, // the margins are left out of the record
    kTsButtonFlagHasMenuText = 0x800000,
    kTsButtonFlagHasLabelWidth = 0x1000000,
    kTsButtonFlagHasIcons = 0x2000000,
    kTsButtonFlagHasMenuLines = 0x4000000,
    kTsButtonFlagLockLocation = 0x8000000,
    kTsButtonFlagArmFill = 0x10000000,
    kTsButtonFlagArmBorder = 0x20000000,
    kTsButtonFlagHiliteFill = 0x40000000,
    kTsButtonFlagHiliteBorder = 0x80000000,
    // What a new button adds to the object defaults: centred, traversalOn,
    // autoHilite, sharedHilite, showName, armBorder, hiliteFill and
    // hiliteBorder, style code 0 ("standard").
    kTsButtonFlagsNew = 0xE005A200,
    // The look of an item button of a menu made by the create command.
    kTsButtonFlagsMenuItem = 0x20142947,
};

// Style codes of the flags word.
enum : uint8_t
{
    kTsButtonStyleStandard = 0,
    kTsButtonStyleRoundRect = 1,
    kTsButtonStyleCheckbox = 3,
    kTsButtonStyleRadio = 4,
    kTsButtonStyleMenu = 5,
    kTsButtonStyleOval = 6,
    kTsButtonStyleRectangle = 7,
};

// Menu modes.
enum : uint8_t
{
    kTsButtonMenuNone = 0,
    kTsButtonMenuTabbed = 1,
    kTsButtonMenuPulldown = 7,
    kTsButtonMenuPopup = 8,
    kTsButtonMenuOption = 9,
    kTsButtonMenuCascade = 10,
    kTsButtonMenuComboBox = 11,
};

// Bits of the object state word that belong to buttons.
enum : uint32_t
{
    kTsButtonStateHilited = 0x40,
    kTsButtonStateArmed = 0x2000,
    kTsButtonStateMenuOpen = 0x4000,
    kTsButtonStateShowDefault = 0x10000,
    kTsButtonStatePressWentAway = 0x20000, // to the entry field or the open menu
    kTsButtonStateListScrollbar = 0x40000,
    kTsButtonStateCascadeHandled = 0x80000,
    kTsButtonStateMixed = 0x100000,
    kTsButtonStateVisited = 0x400000,
};

// The icon slots, in record order.
enum TsButtonIcon : uint8_t
{
    kTsButtonIconArmed = 0,
    kTsButtonIconDisabled = 1,
    kTsButtonIconHilite = 2,
    kTsButtonIconIcon = 3,
    kTsButtonIconVisited = 4,
    kTsButtonIconHover = 5,
    kTsButtonIconCount = 6,
};

// An icon as the icon properties take it: an image id (kind 0) or an
// image name (kind 1, the name owned by the record).
struct TsInterfaceButtonIcon
{
    uint32_t kind;
    uint32_t id;
    TsStringRef name;
};

// The icon record: the image shown (a weak reference to it, not saved) and
// the six ids.
struct TsButtonIcons
{
    TsObjectHandle *curicon;
    uint32_t ids[kTsButtonIconCount];
};

class TsButton : public TsControl
{
public:
    TsButton();
    TsButton(const TsButton &p_source);
    ~TsButton() override;

    // [SECTION] Identity and life cycle (button.cpp)

    uint32_t gettype() const override { return kTsObjectTypeButton; }
    const char *gettypestring() const override { return "button"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    // The first open loads the current card's hilite, the default ring,
    // the tabs and the accelerator; the last close undoes them.
    void open() override;
    void close() override;
    // Draws the button in the engine's look (button_draw.cpp): fill,
    // default ring, frame and label.
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;
    // The button's state for the widget theme (button_draw.cpp): disabled,
    // pressed inside, hilited, hover and keyboard focus; the caller sets the
    // widget type first.
    void getwidgetthemeinfo(TsWidgetInfo &x_info) override;
    // "internal" ends a pulse of the native default button, which is drawn
    // again (button_draw.cpp); the rest go to the control.
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    // Counts and finds as a control, a button and (a pulldown menu) a menu.
    TsControl *findnum(uint32_t p_type, uint32_t &x_num) override;
    TsControl *findname(uint32_t p_type, TsNameRef p_name) override;
    bool count(uint32_t p_type, TsObject *p_stop, uint32_t &x_num) override;

    // [SECTION] Per-card hilite (button.cpp); card id 0 is the current card.

    // 0 or 1; finds or makes the record and moves it to the front.
    uint8_t gethilite(uint32_t p_card_id);
    // Stores 0, 1 or 2 (mixed, shown only while open); true when the state
    // word changed.
    bool sethilite(uint32_t p_card_id, uint8_t p_value);
    // sethilite, and when the state changed the icon and a redraw.
    void resethilite(uint32_t p_card_id, uint8_t p_value) override;
    bool isradiobutton() const override { return getstyle() == kTsButtonStyleRadio; }
    void *getdata(uint32_t p_card_id, bool p_clone) override;
    void replacedata(void *&x_data, uint32_t p_card_id) override;
    // The record of exactly [p_card_id], made when missing.
    TsCdata *getbptr(uint32_t p_card_id);
    void compactdata() override;
    void resetfontindex(TsObject *p_stack) override;
    TsCdata *getcarddata() const override { return m_card_hilites; }
    uint16_t getradiofamily() const override { return m_family; }
    bool peekhilite(uint32_t p_card_id) const override;
    // Unhilites the other buttons of the radio family on the current card.
    void radio();
    uint16_t getfamily() const { return m_family; }

    // [SECTION] Icons and label (button.cpp)

    // Picks the icon for the state and resolves its image by id in the
    // button's stack; nothing while closed or without icons.
    void reseticon();
    // The image shown, resolved again when the one held went away or is no
    // longer the image of that id; null without one.
    TsImage *geticonimage();
    // The image [p_image] the button shows changed (the button is redrawn)
    // or is going ([p_deleting]: forgotten); whether to stay registered.
    bool imagechanged(TsObject *p_image, bool p_deleting);
    // Asks for the native default button's next pulse: it is drawn again
    // in 80 milliseconds, one timer at a time (button_draw.cpp).
    void queuedefaultpulse();
    // Forgets the image shown.
    void forgeticon();
    // Draws [p_image]'s current frame centred on ([p_x], [p_y]) with its
    // own ink and blend level.
    static void drawiconcentered(TsContext *p_context, TsImage *p_image, int32_t p_x, int32_t p_y);
    // Draws [p_image] placed in [p_box] by the icon gravity [p_gravity]: at
    // its own size by an edge, corner or the centre, or scaled to the box.
    static void drawiconwithgravity(TsContext *p_context, TsImage *p_image, const TsRectangle &p_box, uint8_t p_gravity);
    uint32_t geticonid(TsButtonIcon p_slot) const { return m_icons != nullptr ? m_icons->ids[p_slot] : 0; }
    // The text shown: the label when it has one, else the name. Borrowed.
    TsStringRef getlabeltext();
    // The look of a menu item button.
    void setupmenu() { m_flags = kTsButtonFlagsMenuItem; }
    uint8_t getstyle() const { return uint8_t(m_flags & kTsButtonFlagStyleMask); }
    uint8_t getmenumode() const { return m_menumode; }
    // Whether a menu item's name holds its tag.
    bool nameistag() const { return m_name_is_tag; }
    uint16_t getmenuhistory() const { return m_menuhistory; }
    TsStringRef getmenustring() const { return m_menustring; }
    uint16_t getaccelkey() const { return m_accelkey; }
    uint8_t getaccelmods() const { return m_accelmods; }
    uint8_t getmnemonic() const { return m_mnemonic; }
    // [SECTION] Menu history (button_menu_history.cpp)

    // Chooses line [p_line]: a pulldown, popup or cascade menu sends
    // menuPick with the path to it; the others keep it within their lines
    // and send the new and the previous line's text when it changed.
    void setmenuhistory(uint32_t p_line);
    // Stores [p_line] as the chosen line, as a native menu's pick does.
    void setmenuhistoryprop(uint16_t p_line) { m_menuhistory = p_line; }
    // The chosen line's place in the menu text; (0, 0) when there is none.
    TsRange getmenurange() const;
    // What the selected functions say of a menu button (a new reference):
    // the chosen line's characters, the chosen line, and its text (a combo
    // box's entry's text).
    void selectedchunk(TsStringRef &r_text);
    void selectedline(TsStringRef &r_text);
    void selectedtext(TsStringRef &r_text);
    // An option or combo-box menu's label becomes its chosen line (a
    // tabbed button's tabs are made again); whether the label changed.
    bool resetlabel();
    bool istabbed() const { return getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuTabbed; }
    // The tab under the last pointer position for a row starting at
    // [x_left], which the native look moves to centre the row
    // (button_tabs.cpp): -1 off the row, the tab count past its end.
    int32_t tabatpointer(int32_t &x_left);
    // Whether a tab is chosen on release rather than on press: the widget
    // theme's answer when it draws tabs, else the Macintosh look's.
    static bool tabselectonmouseup();
    // Makes tab [p_tab] (0-based) the chosen one, unless it does not exist,
    // is chosen already or is disabled; redraws and sends "menuPick" with
    // the new and the previous tab. Whether it changed.
    bool picktab(int32_t p_tab);

    // [SECTION] Menus (button_menu.cpp)

    // Finds the menu: a stack named by the menu name (looked up with errors
    // locked and told that the button needs it), or for a menu button with
    // menu text the menu made from that text when it opens (a pulldown's
    // accelerators registered with the stacks now). A tabbed button makes
    // its tabs and has no menu. Whether there is a menu.
    bool findmenu(bool p_accels_only);
    // A pulldown's item accelerators, read from its menu text, registered
    // with the stacks for its stack unless they are already.
    void registermenuaccels();
    // Lets the menu go: a named stack forgets the button, a pulldown's
    // accelerators are taken back. Without [p_force] a menu whose menu text
    // is now empty is left.
    void freemenu(bool p_force);
    // Opens the menu made from the menu text as a pop-up of the screen
    // beside the button (below a pulldown, at the pointer for a popup, over
    // the button with the chosen line in place for option and combo-box
    // menus) and delivers the pick: "menuPick" with the path of tags to the
    // item, then "mouseUp" when that was passed or not handled; an option
    // or combo-box menu closed without a pick sends "mouseRelease".
    void openmenu(bool p_grab);
    // Where the menu shows in screen terms for the menu mode, and the
    // 0-based item lined up with it (-1 none); false without a stack.
    bool menuplace(TsPoint &r_at, int32_t &r_align);
    // Opens the named menu stack as a menu window beside the button, in
    // the window mode of the menu mode (button_named_menu.cpp); while it is
    // open the pointer and keys reach it through the button. A release in
    // it picks the item under the pointer: the item hears "mouseUp", the
    // button takes the item's place among the card's controls as its
    // menuHistory (an option menu its label too) and hears "menuPick" with
    // the item's label (its name when that holds a tag); a release on no
    // item sends "mouseRelease".
    void opennamedmenu();
    // Whether the named menu stack is open as this button's menu.
    bool isnamedmenuopen() const;
    // The named menu's handling of the pointer and keys while it is open.
    bool namedmenumfocus(int32_t p_x, int32_t p_y);
    bool namedmenumdown(uint16_t p_which);
    bool namedmenumup(uint16_t p_which, bool p_release);
    bool namedmenukdown(TsStringRef p_text, uint32_t p_key);
    // The named menu closed by a press outside it (or its window taken
    // away): "mouseRelease" as a release on no item sends it.
    void namedmenucancelled();
    // A pick [p_pick] of line [p_line] taken from the open menu: the menu
    // history, an option or combo-box menu's label, and "menuPick" (with
    // "mouseUp" for mouse button [p_which] when passed), for a cascade's
    // item the path posted to the owner.
    void takepick(TsStringRef p_pick, uint16_t p_line, uint16_t p_which);
    // An open pulldown's menu handed over to [p_other], a pulldown of the
    // same parent: this menu closes, [p_other] hears "mouseDown" and opens
    // its own (as from the keys with [p_from_key]). Whether [p_other] may
    // take it over; the next one of the card in the order of the keys.
    bool canswitchmenuto(TsButton *p_other) const;
    void switchmenuto(TsButton *p_other, bool p_from_key);
    bool switchpulldown(bool p_forward);
    // Whether the press being handled closed this pulldown's held menu (a
    // second click on it): the press is then the button's, pressed, and
    // opens nothing.
    bool takemenuclosingpress();
    // Closes the open menu: the attached one, or the named menu stack
    // ([p_kill]: it leaves its focused item; [p_disarm]: the button is
    // disarmed).
    void closemenu(bool p_kill, bool p_disarm) override;
    // A button as the item of a menu stack: its label (its name when that
    // holds a tag; by key, the name even when empty); no pick for a
    // disabled item or, by the mouse, a cascade item.
    bool getmenupick(bool p_by_key, TsStringRef &r_pick, uint16_t &r_line) override;
    // The pick a pulldown menu's item with the accelerator [p_key] and the
    // modifiers held gives (the path of tags to it), and whether that item
    // is disabled; false when no item has it.
    bool findaccelpick(uint32_t p_key, TsStringRef &r_pick, bool &r_disabled);
    // Finds the menu for its accelerators; a named menu stack's items then
    // register theirs for the button's stack (button_named_menu.cpp).
    void installnamedaccels();
    // The named menu stack [p_stack] goes away.
    void removelink(TsObject *p_stack) override;
    TsObject *getmenustack() const { return m_menu_stack; }
    // [SECTION] Menus built from the menu text (button_menu_build.cpp)

    // Which kind of menu the menu text makes: a list field for combo boxes
    // (and option menus in the Windows 95 look), the platform's menu under
    // the native theme for popup and option menus and bordered pulldowns,
    // else a stack of item buttons.
    bool wantslistmenu() const;
    bool wantsplatformmenu() const;
    // Builds the menu stack of the menu text: the list, or the levels of
    // item buttons with the cascades between them. Whether it was made.
    bool buildmenu();
    // The look of a built menu stack's card: a list's, or the items'.
    void applymenulook(TsStack *p_menu, bool p_list);
    // Sets whether the names of the items of the built menu (and of its
    // cascades) hold their tags.
    void setmenutagflag(bool p_flag);
    // The item of the open built menu whose own cascade is open, or null.
    TsButton *opencascadeitem() const;
    // As an item of a level of a built menu: the cascade of another item of
    // the level, when open, closes. False when this button went meanwhile.
    bool closesiblingcascades();
    // The built menu stack, its levels and their items, deleted.
    void deletebuiltmenu();
    // Whether the menu stack is the button's own (built), not named.
    bool ownsmenu() const { return m_menu_owned; }
    // A pick from the built menu: the owner sends "menuPick" (and "mouseUp"
    // when that is passed); an item of a cascade builds the path of the
    // levels up to the owner and posts "menuPick" to it.
    void docascade(TsStringRef p_pick, uint16_t p_which = 0);
    bool ismenutagged() const override { return m_name_is_tag; }
    bool findmenuaccel(uint32_t p_key, uint16_t p_modifiers, bool p_by_name, TsStringRef &r_pick,
                       bool &r_disabled) override;

    // [SECTION] A combo box's entry (button_entry.cpp)

    // While the button is open, a copy of the template field becomes the
    // entry of the combo box, holding the label, placed in the text area.
    void createentry();
    // The entry's text becomes the label, then the entry goes.
    void deleteentry();
    // The entry's text becomes the label.
    void getentrytext();
    TsField *getentry() const { return m_entry; }
    // Whether the last pointer position lies in the entry.
    bool inentry() const;
    // The entry, when there is one, goes where the combo box's text area is.
    void setrect(const TsRectangle &p_rect) override;
    // The button takes the keyboard focus for its entry too.
    bool kfocusset(TsControl *p_control) override;
    // The text attributes, enabling, cantSelect and margins reach the
    // entry as well.
    void SetTextFont(TsExecContext &ctxt, TsStringRef p_font) override;
    void SetTextSize(TsExecContext &ctxt, uint32_t *p_size) override;
    void SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style) override;
    void SetTextHeight(TsExecContext &ctxt, uint32_t *p_height) override;
    void SetCantSelect(TsExecContext &ctxt, bool p_value) override;
    void SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins) override;

    // [SECTION] The record (button_record.cpp)

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // [SECTION] Pointer and keys (button_events.cpp)

    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    bool maskrect(const TsRectangle &p_rect) override;
    void kfocus() override;
    void kunfocus() override;
    bool kfocusnext(bool p_top) override;
    bool kfocusprev(bool p_bottom) override;
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override;
    // The default ring's width and, in the Motif look, the focus border's.
    int16_t gettransient() const override;
    // Registers the label's character at the mnemonic with the stack (and
    // the stack list's menus for a menu button); clearmnemonic takes it
    // back.
    void setupmnemonic();
    void clearmnemonic();
    void installaccels(TsObject *p_stack) override;
    void removeaccels(TsObject *p_stack) override;
    // Presses the button from the keyboard or a script: the hilite and the
    // click's messages as a click inside would give them.
    void activate(bool p_notify, uint32_t p_key);

    // [SECTION] Property accessors (button_properties.cpp)

    void GetStyle(TsExecContext &ctxt, int32_t &r_style);
    void SetStyle(TsExecContext &ctxt, int32_t p_style);
    void GetAutoArm(TsExecContext &ctxt, bool &r_value);
    void SetAutoArm(TsExecContext &ctxt, bool p_value);
    void GetAutoHilite(TsExecContext &ctxt, bool &r_value);
    void SetAutoHilite(TsExecContext &ctxt, bool p_value);
    void GetArmBorder(TsExecContext &ctxt, bool &r_value);
    void SetArmBorder(TsExecContext &ctxt, bool p_value);
    void GetArmFill(TsExecContext &ctxt, bool &r_value);
    void SetArmFill(TsExecContext &ctxt, bool p_value);
    void GetHiliteBorder(TsExecContext &ctxt, bool &r_value);
    void SetHiliteBorder(TsExecContext &ctxt, bool p_value);
    void GetHiliteFill(TsExecContext &ctxt, bool &r_value);
    void SetHiliteFill(TsExecContext &ctxt, bool p_value);
    void GetShowHilite(TsExecContext &ctxt, bool &r_value);
    void SetShowHilite(TsExecContext &ctxt, bool p_value);
    void GetArm(TsExecContext &ctxt, bool &r_value);
    void SetArm(TsExecContext &ctxt, bool p_value);
    void GetSharedHilite(TsExecContext &ctxt, bool &r_value);
    void SetSharedHilite(TsExecContext &ctxt, bool p_value);
    void GetShowIcon(TsExecContext &ctxt, bool &r_value);
    void SetShowIcon(TsExecContext &ctxt, bool p_value);
    void GetShowName(TsExecContext &ctxt, bool &r_value);
    void SetShowName(TsExecContext &ctxt, bool p_value);
    void GetLabel(TsExecContext &ctxt, TsStringRef &r_label);
    void SetLabel(TsExecContext &ctxt, TsStringRef p_label);
    void GetEffectiveLabel(TsExecContext &ctxt, TsStringRef &r_label);
    void GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label);
    void SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_label);
    void GetEffectiveUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label);
    void GetLabelWidth(TsExecContext &ctxt, uint32_t &r_width);
    void SetLabelWidth(TsExecContext &ctxt, uint32_t p_width);
    void GetFamily(TsExecContext &ctxt, uint32_t &r_family);
    void SetFamily(TsExecContext &ctxt, uint32_t p_family);
    void GetVisited(TsExecContext &ctxt, bool &r_value);
    void SetVisited(TsExecContext &ctxt, bool p_value);
    void GetMenuHistory(TsExecContext &ctxt, uint32_t &r_line);
    void SetMenuHistory(TsExecContext &ctxt, uint32_t p_line);
    void GetMenuLines(TsExecContext &ctxt, uint32_t *&r_lines);
    void SetMenuLines(TsExecContext &ctxt, uint32_t *p_lines);
    void GetMenuButton(TsExecContext &ctxt, uint32_t &r_button);
    void SetMenuButton(TsExecContext &ctxt, uint32_t p_button);
    void GetMenuName(TsExecContext &ctxt, TsNameRef &r_name);
    void SetMenuName(TsExecContext &ctxt, TsNameRef p_name);
    void GetAcceleratorText(TsExecContext &ctxt, TsStringRef &r_text);
    void SetAcceleratorText(TsExecContext &ctxt, TsStringRef p_text);
    void GetUnicodeAcceleratorText(TsExecContext &ctxt, TsDataRef &r_text);
    void GetAcceleratorKey(TsExecContext &ctxt, TsStringRef &r_key);
    void SetAcceleratorKey(TsExecContext &ctxt, TsStringRef p_key);
    void GetAcceleratorModifiers(TsExecContext &ctxt, uint32_t &r_mods);
    void SetAcceleratorModifiers(TsExecContext &ctxt, uint32_t p_mods);
    void GetMnemonic(TsExecContext &ctxt, uint32_t &r_mnemonic);
    void SetMnemonic(TsExecContext &ctxt, uint32_t p_mnemonic);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_width);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_height);
    void GetDefault(TsExecContext &ctxt, bool &r_value);
    void SetDefault(TsExecContext &ctxt, bool p_value);
    void GetText(TsExecContext &ctxt, TsStringRef &r_text);
    void SetText(TsExecContext &ctxt, TsStringRef p_text);
    void GetUnicodeText(TsExecContext &ctxt, TsDataRef &r_text);
    void SetUnicodeText(TsExecContext &ctxt, TsDataRef p_text);
    void GetIconGravity(TsExecContext &ctxt, int32_t &r_gravity);
    void SetIconGravity(TsExecContext &ctxt, int32_t p_gravity);
    void GetIconOf(TsButtonIcon p_slot, TsInterfaceButtonIcon &r_icon);
    void SetIconOf(TsExecContext &ctxt, TsButtonIcon p_slot, const TsInterfaceButtonIcon &p_icon);
    void GetIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconIcon, r_icon); }
    void SetIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconIcon, p_icon); }
    void GetArmedIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconArmed, r_icon); }
    void SetArmedIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconArmed, p_icon); }
    void GetDisabledIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconDisabled, r_icon); }
    void SetDisabledIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconDisabled, p_icon); }
    void GetHiliteIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconHilite, r_icon); }
    void SetHiliteIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconHilite, p_icon); }
    void GetVisitedIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconVisited, r_icon); }
    void SetVisitedIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconVisited, p_icon); }
    void GetHoverIcon(TsExecContext &ctxt, TsInterfaceButtonIcon &r_icon) { GetIconOf(kTsButtonIconHover, r_icon); }
    void SetHoverIcon(TsExecContext &ctxt, const TsInterfaceButtonIcon &p_icon) { SetIconOf(ctxt, kTsButtonIconHover, p_icon); }
    void GetHilite(TsExecContext &ctxt, uint32_t p_part, TsInterfaceTriState &r_hilite);
    void SetHilite(TsExecContext &ctxt, uint32_t p_part, const TsInterfaceTriState &p_hilite);
    void GetMenuMode(TsExecContext &ctxt, int32_t &r_mode);
    void SetMenuMode(TsExecContext &ctxt, int32_t p_mode);
    void SetName(TsExecContext &ctxt, TsStringRef p_name) override;
    // The object's setter, then the icon for the new state and a redraw.
    void SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;

    // Chunk rows: the menu item of the button's text that starts at
    // [p_start] is marked (hilite), or gets or loses its "(" (disabled,
    // enabled); the text is set again when it changed.
    void SetHiliteOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_value);
    void SetDisabledOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_value);
    void SetEnabledOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecEnumTypeInfo kStyleTypeInfo;
    static const TsExecEnumTypeInfo kMenuModeTypeInfo;
    static const TsExecEnumTypeInfo kIconGravityTypeInfo;
    static const TsExecSetTypeInfo kAcceleratorModifiersTypeInfo;
    static const TsExecCustomTypeInfo kIconTypeInfo;

    // [SECTION] Class-wide press state: one press is tracked at a time.

    static int32_t focusedtab;    // the tab under the pointer; -1 none
    static int32_t starttab;      // the tab under the press
    static uint32_t starthilite;  // hilite chosen at the press (0 or 0x40), or a pressed look (0 or 1)
    static uint32_t clicktime;    // event time of the press that opened the menu
    static const uint16_t mnemonicoffset = 2;

private:
    // The lookup id of a hilite record: 0 when shared, the current card's
    // for 0.
    uint32_t hiliteid(uint32_t p_card_id) const;
    uint32_t currentcardid() const;
    TsCdata *findrecord(uint32_t p_id) const;
    void allocicons();
    void freeicons();
    void freecardhilites();
    // The tabs: the lines of the menu text, for a tabbed button.
    void settabs();
    void freetabs();
    // The accelerator as the stacks register it.
    void clearaccelerator();
    // Whether the button presses like a push button (the hilite follows the
    // pointer) rather than a check box or radio button drawn without icons.
    bool tracksHilite() const;
    void redrawall();
    // Sends [p_name] with the mouse button [p_which] as its parameter.
    void sendbutton(TsNameRef p_name, uint16_t p_which);
    // The label's lines in the working rectangle [T], moved by [p_offset]
    // when pressed; [p_engraved] draws each twice, as disabled text in the
    // Windows 95 look.
    // With [p_icon] (shown without gravity) the label makes room for the
    // icon and draws it, setting [r_icon_drawn].
    // The lines are clipped to [p_clip]: the button less an option menu's
    // arrow area.
    void drawlabels(TsContext *p_context, const TsRectangle &T, TsStringRef p_label, int16_t p_offset, bool p_cr,
                    bool p_engraved, TsImage *p_icon, bool &r_icon_drawn, const TsRectangle &p_clip);
    // The steps of a draw (button_draw.cpp), sharing what DrawState holds.
    struct DrawState;
    // Blend level, ink and the button's layer; false when the layer with
    // its bitmap effects cannot be made, [x_dirty] then the layer's clip.
    bool beginlayer(TsContext *p_context, TsRectangle &x_dirty, bool p_isoffscreen, bool p_isexternal);
    DrawState getdrawstate();
    // The fill of each style and state, or the stack's metal background.
    void drawfill(TsContext *p_context, const TsRectangle &p_dirty, const DrawState &p_state);
    // The frame by style through [p_look]; false when a combo box's entry
    // drew and nothing more is drawn.
    bool drawframeofstyle(TsContext *p_context, const TsControlLook &p_look, const TsRectangle &p_dirty,
                          DrawState &x_state);
    // The label's colour, the icons, the label lines and the check-box or
    // radio indicator.
    void drawcontent(TsContext *p_context, const TsControlLook &p_look, const DrawState &p_state);
    // An icon with gravity [p_gravity] placed in the content area less the
    // border.
    void drawiconinbox(TsContext *p_context, TsImage *p_icon, uint8_t p_gravity);
    // The end of the button's drawing: its layer ends, unless drawn into
    // another, and a selected button shows its handles.
    void endlayer(TsContext *p_context, bool p_isoffscreen);
    // A tabbed button's tabs along the top of [T] and the pane below them
    // (button_tabs.cpp); in the Motif and Windows 95 looks [T] becomes the
    // pane.
    void drawtabs(TsContext *p_context, TsRectangle &T);
    void drawlabelline(TsContext *p_context, TsFont *p_font, int32_t p_x, int32_t p_y, int32_t p_width,
                       const TsRectangle &T, TsStringRef p_text, TsRange p_range, uint32_t p_mnemonic);
    IO_stat readstring(TsSystemFileHandle *p_handle, uint32_t p_version, TsStringRef &r_string);
    IO_stat writestring(TsSystemFileHandle *p_handle, TsStringRef p_string);

    TsCdata *m_card_hilites = nullptr; // owned ring
    TsButtonIcons *m_icons = nullptr;  // owned; null without icons
    TsStringRef m_label = nullptr;     // owned
    TsNameRef m_menuname = nullptr;    // owned
    TsStringRef m_menustring = nullptr; // owned
    TsStringRef m_acceltext = nullptr; // owned
    TsStringRef *m_tabs = nullptr;     // owned lines of the menu text, for tabs
    uint32_t m_tab_count = 0;
    uint16_t m_menuhistory = 1;        // 1-based
    uint16_t m_menulines = 5;
    uint16_t m_accelkey = 0;           // a character below 256, else a key code
    uint16_t m_labelwidth = 0;
    uint16_t m_family = 0;             // radio family; 0 none
    uint8_t m_menubutton = 1;          // the mouse button that opens the menu; 0 any
    uint8_t m_menumode = 0;
    uint8_t m_accelmods = 0;           // 1 shift, 2 command, 4 option, 8 control
    uint8_t m_mnemonic = 0;            // 1-based place in the label; 0 none
    uint8_t m_menu_item_kind = 0;      // 0 a button, 1 a menu item, 2 a separator
    uint8_t m_icon_gravity = 0;        // low 4 bits
    bool m_name_is_tag = false;
    bool m_mouse_over = false;
    bool m_default_pulse = false;
    bool m_pulldown_held = false;
    bool m_accel_registered = false;
    bool m_mnemonic_registered = false;
    TsObject *m_menu_stack = nullptr;  // the named menu stack; borrowed, it keeps the button as a need
    TsField *m_entry = nullptr;        // a combo box's entry while open; owned
    bool m_menu_accels = false;        // the menu text's accelerators are registered
    bool m_named_open = false;         // the named menu stack is open as this button's menu
    bool m_menu_owned = false;         // m_menu_stack was built from the menu text and is owned
    friend class TsButtonMenuCallback;
};
// Tells the button [p_need] that the image [p_image] changed (its icon is
// redrawn) or is going (it is forgotten); the images' need hook.
bool TsButtonImageChanged(TsObject *p_need, TsObject *p_image, bool p_deleting);

// A new button, for the objects floor's factory.
TsControl *TsButtonCreateControl();
// Activates [p_button] for the key [p_key], for the stacks' accelerators
// and mnemonics (Tsstacklistactivatehook).
void TsButtonActivateFromKey(TsObject *p_button, bool p_mnemonic, uint32_t p_key);

// The engine Macintosh look's radio-button pictures (button_radio_images.cpp).
enum TsButtonMacRadio : uint32_t
{
    kTsButtonMacRadioPlain = 0,
    kTsButtonMacRadioPressed = 1,
    kTsButtonMacRadioHilited = 2,
    kTsButtonMacRadioHilitedPressed = 3,
    kTsButtonMacRadioCount = 4,
};
// Draws picture [p_which] centred on ([p_x], [p_y]).
void TsButtonDrawMacRadio(TsContext *p_context, uint32_t p_which, int32_t p_x, int32_t p_y);
// Frees the pictures made (at shut-down); the next draw makes them again.
void TsButtonFreeMacRadios();

#endif
