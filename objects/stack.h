// TsStack, the window-level object: it owns its cards (in card order), one
// ring of every top-level control and group its cards show, its audio and
// video clips and, for a main stack, its substacks. It draws the ids of new
// objects from its own id counter and finds its objects by ordinal, id and
// name, by id first through its id cache.

#ifndef TS_OBJECTS_STACK_H
#define TS_OBJECTS_STACK_H

#include <mutex>

#include "objects/hooks.h"
#include "objects/object.h"
#include "objects/object_value_types.h"
#include "rendering/tile_cache.h"
#include "script/chunk_terms.h"
#include "script/property_info.h"
#include "system/system.h"

class TsContext;
class TsExternalHandlerList;
class TsStackSurface;
class TsPlatformWindow;

class TsCard;
class TsControl;
class TsExecContext;
class TsExpression;
class TsGroup;
class TsStack;
class TsStackIdCache;
class TsObjectInputStream;
class TsObjectOutputStream;

// The window mode of a stack opened as an ordinary document window; 0 is a
// closed stack, modes above 6 are menus.
constexpr uint32_t kTsStackModeTopLevel = 1;
// A top-level window of a stack that cannot be modified.
constexpr uint32_t kTsStackModeTopLevelLocked = 2;
constexpr uint32_t kTsStackModeModeless = 3;
// A floating palette window.
constexpr uint32_t kTsStackModePalette = 4;
constexpr uint32_t kTsStackModeModal = 5;
constexpr uint32_t kTsStackModeSheet = 6;
constexpr uint32_t kTsStackModePulldown = 7;
constexpr uint32_t kTsStackModePopup = 8;
constexpr uint32_t kTsStackModeOption = 9;
constexpr uint32_t kTsStackModeCascade = 10;
constexpr uint32_t kTsStackModeCombo = 11;
constexpr uint32_t kTsStackModeDrawer = 13;
// Asked for, never stored: the stack's own mode (its current one while
// open, else the one its style gives).
constexpr uint32_t kTsStackModeDefault = 16;

// Record tags of the objects a stack record holds.
constexpr uint8_t kTsObjectRecordEnd = 0;
constexpr uint8_t kTsObjectRecordStack = 3;
constexpr uint8_t kTsObjectRecordCard = 4;
constexpr uint8_t kTsObjectRecordGroup = 5;
constexpr uint8_t kTsObjectRecordGroupEnd = 6;
constexpr uint8_t kTsObjectRecordButton = 8;
constexpr uint8_t kTsObjectRecordField = 10;
constexpr uint8_t kTsObjectRecordImage = 14;
constexpr uint8_t kTsObjectRecordScrollbar = 15;
constexpr uint8_t kTsObjectRecordMagnify = 16;
constexpr uint8_t kTsObjectRecordColors = 17;
constexpr uint8_t kTsObjectRecordGraphic = 18;
constexpr uint8_t kTsObjectRecordEPS = 19;
constexpr uint8_t kTsObjectRecordAudioClip = 20;
constexpr uint8_t kTsObjectRecordVideoClip = 21;
constexpr uint8_t kTsObjectRecordPlayer = 23;

// Flag bits of a stack.
constexpr uint32_t kTsStackFlagStyle = 0x7;
constexpr uint32_t kTsStackFlagLinkAtts = 0x20;
constexpr uint32_t kTsStackFlagOldFormat = 0x40;
constexpr uint32_t kTsStackFlagCantDelete = 0x4000;
constexpr uint32_t kTsStackFlagAlwaysBuffer = 0x8000;
constexpr uint32_t kTsStackFlagCantAbort = 0x10000;
constexpr uint32_t kTsStackFlagMenuBar = 0x20000;
constexpr uint32_t kTsStackFlagCantModify = 0x40000;
constexpr uint32_t kTsStackFlagDynamicPaths = 0x80000;
constexpr uint32_t kTsStackFlagWmPlace = 0x100000;
constexpr uint32_t kTsStackFlagDecorations = 0x200000;
constexpr uint32_t kTsStackFlagHcAddressing = 0x400000;
constexpr uint32_t kTsStackFlagHcStack = 0x800000;
constexpr uint32_t kTsStackFlagResizable = 0x1000000;
constexpr uint32_t kTsStackFlagTitle = 0x2000000;
constexpr uint32_t kTsStackFlagStartUpIconic = 0x4000000;
constexpr uint32_t kTsStackFlagFormatForPrinting = 0x8000000;
constexpr uint32_t kTsStackFlagDestroyWindow = 0x10000000;
constexpr uint32_t kTsStackFlagDestroyStack = 0x20000000;
constexpr uint32_t kTsStackFlagAlwaysZero = 0x40000000;
constexpr uint32_t kTsStackFlagStackFiles = 0x80000000;
// visible, opaque, decorations set, resizable, below
constexpr uint32_t kTsStackDefaultFlags = 0x1200840;

// State bits of a stack (never saved).
constexpr uint32_t kTsStackStateMarked = 0x20000;      // counting only marked cards
constexpr uint32_t kTsStackStateIconic = 0x40000;
constexpr uint32_t kTsStackStateEditMenus = 0x8000000;
constexpr uint32_t kTsStackStateOtherCharset = 0x10000000; // text read from the other character set
constexpr uint32_t kTsStackStateClosing = 0x400000;
constexpr uint32_t kTsStackStateBeingDestroyed = 0x1000000;
constexpr uint32_t kTsStackStateOpening = 0x2000000;    // an openrect of the stack is under way
constexpr uint32_t kTsStackStateTranslateChars = 0x80000000;

// Extended state bits.
constexpr uint32_t kTsStackExtendedIgnoreMouseEvents = 0x20000;
constexpr uint32_t kTsStackExtendedModifiedMark = 0x200000;
constexpr uint32_t kTsStackExtendedExtraOpened = 0x400000;
constexpr uint32_t kTsStackExtendedHasBehaviors = 0x800000;
constexpr uint32_t kTsStackExtendedFullscreen = 0x1000000;

// Decoration bits of a stack's window.
constexpr uint16_t kTsStackDecorationTitle = 0x1;
constexpr uint16_t kTsStackDecorationMenu = 0x2;
constexpr uint16_t kTsStackDecorationMinimize = 0x4;
constexpr uint16_t kTsStackDecorationMaximize = 0x8;
constexpr uint16_t kTsStackDecorationClose = 0x10;
constexpr uint16_t kTsStackDecorationShape = 0x20;
constexpr uint16_t kTsStackDecorationMetal = 0x40;
constexpr uint16_t kTsStackDecorationNoShadow = 0x80;
constexpr uint16_t kTsStackDecorationUtility = 0x100;
constexpr uint16_t kTsStackDecorationLiveResizing = 0x200;
constexpr uint16_t kTsStackDecorationForceTaskBar = 0x400;
constexpr uint16_t kTsStackDecorationNumber = 0x8000; // the low 15 bits were given as a number

// The decorations as a property: "default" (not explicit) or the word.
struct TsInterfaceDecoration
{
    bool has_decorations;
    uint16_t decorations;
};
extern const TsExecCustomTypeInfo kTsInterfaceDecorationTypeInfo;
// The window style, the character set, the compositor and the full-screen
// mode as the stack's properties name them.
extern const TsExecEnumTypeInfo kTsInterfaceStackStyleTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceCharsetTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceCompositorTypeTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceStackFullscreenModeTypeInfo;

// The three link colours a stack may keep of its own.
struct TsLinkAtts
{
    TsColor color;
    TsStringRef colorname;       // null when empty; owned
    TsColor hilitecolor;
    TsStringRef hilitecolorname;
    TsColor visitedcolor;
    TsStringRef visitedcolorname;
    uint8_t underline;
};

// The field chunk a find is limited to ("in field ..."): resolved again on
// each card it searches, since it may name a different field on each.
class TsStackFieldChunk
{
public:
    virtual ~TsStackFieldChunk() = default;
    // The object the chunk names on the current card, or null; errors are
    // not reported.
    virtual TsObject *resolve(TsExecContext &ctxt) = 0;
};

// Frees a list of words made by TsStack::breakstring.
void TsStackFreeWords(TsStringRef *p_words, uindex_t p_count);

class TsStack : public TsObject
{
public:
    TsStack();
    // A copy with copies of every card, control and clip, their ids kept.
    TsStack(const TsStack &p_source);
    ~TsStack() override;

    uint32_t gettype() const override { return kTsObjectTypeStack; }
    const char *gettypestring() const override { return "stack"; }
    TsObject *getstack() override { return this; }
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    // A message to a closed stack starts its externals first (as making its
    // window would), then goes as for any object.
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override;
    Exec_stat handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                           Exec_stat p_stat) override;
    // Opens the stack at its own rectangle in its own mode, with the open
    // messages (openrect with the default mode).
    void open() override;
    // Closes the current card with its messages, then takes the stack out of
    // the open stacks and clears its mode.
    void close() override;
    bool del() override;
    bool resolveparentscript() override;
    bool recomputefonts(TsFont *p_owner_font) override;
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }

    // [SECTION] Upkeep (stack_upkeep.cpp)

    // The tool in effect for [p_object] of this stack: help stays help; a
    // stack that is no top-level window browses; the pointer only over a
    // selectable object (the stack itself when null).
    uint32_t gettool(TsObject *p_object) const;

    // [SECTION] Events, focus and cursors (stack_events.cpp)

    // The window's keyboard focus: the stack comes to the front, hears
    // "resumeStack" when it was suspended, and its card takes the focus;
    // losing it, "suspendStack". Events of a closed stack are ignored.
    void kfocus() override;
    void kunfocus() override;
    bool kfocusnext(bool p_top) override;
    bool kfocusprev(bool p_bottom) override;
    // Keys: the current card first, then the editing keys, Return on the
    // default button, the arrow keys between cards and the mnemonics.
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool kup(TsStringRef p_text, uint32_t p_key) override;
    // The pointer in stack coordinates, its presses and releases, all
    // handed to the current card.
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void mfocustake(TsControl *p_control) override;
    void munfocus() override;
    void mdrag() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    // "idle" of a focused stack under the browse tool, again every idle
    // rate until a handler fails; other timers as every object's.
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    // The pointer entered the window: its cursor, "mouseEnter" to the card.
    void enter();
    // The keyboard focus goes to [p_control] of the current card (null:
    // nowhere).
    void kfocusset(TsControl *p_control);
    // The standard cursor for the tool in effect, and showing one in the
    // window (the watch while busy overrides it; the screen puts a cursor
    // a script chose in its place).
    uint32_t getcursor() const;
    void setcursor(uint32_t p_cursor, bool p_force);
    void resetcursor(bool p_force) { setcursor(getcursor(), p_force); }
    void clearcursor();
    void hidecursor();
    // I-beam requests of fields, counted for every stack.
    void setibeam();
    void clearibeam();
    static uint16_t ibeam;
    // Queues the main stack for destruction when it is due: its
    // destroyStack set, it and its substacks closed, and it not the home
    // stack; nothing for a stack below a transient stack.
    void checkdestroy();
    // Takes up the fonts again: the current card's layout is worked out
    // anew and the stack marked for redraw.
    void purgefonts();

    // [SECTION] Menus (stack_menus.cpp)

    // Registers [p_button]'s mnemonic [p_key] (kept lower-cased); false when
    // memory runs out.
    bool addmnemonic(TsObject *p_button, uint32_t p_key);
    // Removes the first mnemonic of [p_button].
    void deletemnemonic(TsObject *p_button);
    // The button of the first mnemonic equal to [p_key] lower-cased; null
    // when none.
    TsObject *findmnemonic(uint32_t p_key) const;
    uint16_t getnmnemonics() const { return m_nmnemonics; }
    // [p_button] uses this stack as its menu (it is told when the stack
    // goes); false when memory runs out.
    bool addneed(TsObject *p_button);
    // Removes the first occurrence of [p_button].
    void removeneed(TsObject *p_button);
    uint16_t getnneeds() const { return m_nneeds; }
    // While the stack is open, focused and menus are not locked: the group
    // named by its menubar becomes Tsmenubar (none in edit-menus mode for
    // a window of mode 6 or less but a palette, or while a tool other than
    // browse is in effect and a default menu bar exists) and the screen
    // rebuilds the menu bar.
    void updatemenubar();
    // The accelerators of the current card's controls registered for (and
    // taken back from) [p_stack].
    void installaccels(TsObject *p_stack);
    void removeaccels(TsObject *p_stack);
    // Whether the stack is open as a menu (pulldown, popup, option, cascade
    // or combo-box mode).
    bool ismenuopen() const;
    // An option menu lines item [p_item] (a button of the current card)
    // up with the middle of its button: the item's middle is kept as the
    // menu's item offset; [p_default] without such an item.
    void menuset(uint32_t p_item, uint16_t p_default);
    uint16_t getmenuoffset() const { return m_menuoffset; }
    // A release of mouse button [p_which] in the menu: the pick is the
    // item under the pointer (else the focused one), its text and its
    // number among the card's controls in [r_pick] (a new reference, null
    // for none) and [r_item] (untouched without a pick); the card then
    // handles the release. Answers what the card answered.
    bool menumup(uint16_t p_which, TsStringRef &r_pick, uint16_t &r_item);
    // A key in the menu: the focused item's pick as above (by key: a tag
    // even when empty), the key handled by the card, the focus taken from
    // it.
    bool menukdown(TsStringRef p_text, uint32_t p_key, TsStringRef &r_pick, uint16_t &r_item);
    // ([x_x], [x_y]) in this stack's coordinates become [p_other]'s.
    void translatecoords(const TsStack *p_other, int32_t &x_x, int32_t &x_y) const;
    // Makes this new stack a menu of the controls of the ring [p_controls]
    // (taken over): one card, copied from the template card, holding them,
    // the messages of the stack, the card and the controls blocked, the
    // size fixed at [p_width] by [p_height]. False when no card can be
    // made (the ring is then not taken).
    bool createmenu(TsControl *p_controls, uint16_t p_width, uint16_t p_height);
    // The item of this menu made of controls whose accelerator is [p_key]
    // with the modifiers held (Tsmodifierstate): its pick (in a submenu the
    // path "item|subitem") in [r_pick], a new reference, and whether it is
    // disabled. False with [r_pick] null when none has it.
    bool findaccel(uint32_t p_key, TsStringRef &r_pick, bool &r_disabled);
    // Whether createmenu made this stack a menu.
    bool iscontrolbuiltmenu() const { return m_control_built_menu; }
    // The mark of a level of a menu built from a button's menu text.
    void setbuiltmenu(bool p_mark) { m_built_menu = p_mark; }
    bool isbuiltmenu() const { return m_built_menu; }
    // Whether the stack is open as a menu shown shorter than its content
    // (or scrolled): its arrow strips show and it scrolls.
    bool ismenuclipped() const;
    int32_t getmenuscroll() const { return m_menuscroll; }
    uint16_t getmenuheight() const { return m_menuheight; }
    // Moves the menu's controls down by [p_offset] (negative: up), with a
    // redraw of the whole stack when [p_redraw].
    void scrollmenu(int32_t p_offset, bool p_redraw);
    // Scrolls the focused item of a clipped menu clear of the arrow strips.
    void scrollintoview();
    // A clipped menu's frame and arrow strips drawn into [p_context] (when
    // not null), and [x_rect] narrowed to the area between the strips.
    void clipmenu(TsContext *p_context, TsRectangle &x_rect);
    // The pointer at ([p_x], [p_y]) over a clipped menu starts or stops its
    // scrolling; whether the card should see the pointer (not while the
    // menu scrolls).
    bool menuautoscroll(int32_t p_x, int32_t p_y);
    // One step of the menu's scrolling, and the next one asked for.
    void menuscrollstep();
    // A clipped menu scrolled back and given its full height again.
    void unclipmenu();

    // [SECTION] Rings

    TsCard *getcards() const { return m_cards; }
    TsCard *getcurcard() const { return m_curcard; }
    void setcurcard(TsCard *p_card) { m_curcard = p_card; }
    TsControl *getcontrols() const { return m_controls; }
    TsStack *getsubstacks() const { return m_substacks; }
    TsObject *getaclips() const { return m_aclips; }
    TsObject *getvclips() const { return m_vclips; }
    TsGroup *getediting() const { return m_editing; }
    bool isediting() const { return m_editing != nullptr; }
    // Background editing (background_editing.cpp), only while the stack is
    // open: the group's children become the controls of a lone edit card
    // carrying the current card's id, so that the ordinary tools act on
    // them; a background edited already is put back first.
    void startedit(TsGroup *p_group);
    // Puts the edited controls back into their group in the edit card's
    // layer order, the real cards and controls back in place, and queues
    // the edit card for deletion. Nothing when no background is edited.
    void stopedit();

    // Appends [p_card]; its parent becomes the stack; the first card becomes
    // the current card. The card keeps its id.
    void appendcard(TsCard *p_card);
    // Adds the new card [p_card] after the current card (as the only one in
    // a stack without cards), goes to it and sends it "newCard"
    // (stack_clone.cpp). The card keeps its id.
    void insertnewcard(TsCard *p_card);
    // A stack without cards gets a copy of the template card, with a new
    // id, as its only and current card; false when it cannot be made
    // (stack_clone.cpp).
    bool ensurecard();
    // A copy of this stack as a new main stack: appended to the main stacks
    // under the home stack, placed over the default stack 32 pixels right
    // and down (the template stack at 0,0 stays there), sent "newStack";
    // null when memory runs out (stack_clone.cpp).
    TsStack *clone();
    // Unlinks [p_card]; the current card moves on to the next when it was
    // the one.
    void removecard(TsCard *p_card);
    void appendcontrol(TsControl *p_control);
    void removecontrol(TsControl *p_control);
    // A clip appended takes a new id and the stack as parent.
    void appendaclip(TsObject *p_clip);
    void removeaclip(TsObject *p_clip);
    void appendvclip(TsObject *p_clip);
    void removevclip(TsObject *p_clip);
    // Appends [p_stack] as a substack (parent this stack); the first one
    // extra-opens this stack.
    void appendsubstack(TsStack *p_stack);
    void removesubstack(TsStack *p_stack);
    // Whether this stack is a main stack (not a substack of its parent).
    bool ismainstack() const;
    // The main stack: this stack, or its owner for a substack.
    TsStack *getmainstack();

    // [SECTION] Ids

    // The next id from the stack's counter (the stack's own id).
    uint32_t newid();
    // Whether the card with [p_card_id] (the current card when none has it)
    // has a layer entry for [p_control_id].
    bool checkid(uint32_t p_card_id, uint32_t p_control_id);
    // Drops the per-card data of controls for cards that no longer hold
    // them, in this stack and its substacks.
    void compact();
    // Raises the id counter above every id of the stack's objects and gives
    // fresh ids to the children of groups whose ids an earlier object has
    // (reported on the standard error stream); answers how many changed.
    uint32_t ensureuniqueids();

    // [SECTION] Saving (stack_save.cpp)

    // Sends "saveStackRequest" to the current card; unless a handler takes
    // it (does not pass it), writes the main stack to [p_path], or to its
    // own file when [p_path] is empty, through the dispatcher. IO_NORMAL
    // when the request was taken or the file written; IO_ERROR when the
    // save failed, its message in the result.
    IO_stat saveas(TsStringRef p_path);

    // [SECTION] Lookup (stack_lookup.cpp)

    TsCard *getchild(uint32_t p_kind, TsStringRef p_text, uint32_t p_type);
    TsCard *getchildbyid(uint32_t p_id);
    TsCard *getchildbyname(TsNameRef p_name);
    TsCard *getcardid(uint32_t p_id);
    TsCard *findcardbyid(uint32_t p_id);
    void setbackground(TsGroup *p_group);
    void clearbackground() { m_backgroundid = 0; }
    void setmark() { setstate(true, kTsStackStateMarked); }
    void clearmark() { setstate(false, kTsStackStateMarked); }

    TsGroup *getbackground(uint32_t p_kind, TsStringRef p_text, uint32_t p_type);
    TsGroup *getbackgroundbyordinal(uint32_t p_kind);
    TsGroup *getbackgroundbyid(uint32_t p_id);
    TsGroup *getbackgroundbyname(TsNameRef p_name);

    TsControl *getcontrolid(uint32_t p_type, uint32_t p_id, bool p_recurse);
    TsControl *getcontrolname(uint32_t p_type, TsNameRef p_name);

    TsObject *getAV(uint32_t p_kind, TsStringRef p_text, uint32_t p_type);
    TsObject *getAVid(uint32_t p_type, uint32_t p_id);
    bool getAVname(uint32_t p_type, TsNameRef p_name, TsObject *&r_object);

    TsObject *getobjid(uint32_t p_type, uint32_t p_id);
    TsObject *getobjname(uint32_t p_type, TsStringRef p_name);
    TsObject *getsubstackobjid(uint32_t p_type, uint32_t p_id);
    TsObject *getsubstackobjname(uint32_t p_type, TsNameRef p_name);

    TsStack *findname(uint32_t p_type, TsNameRef p_name);
    TsStack *findid(uint32_t p_type, uint32_t p_id, bool p_alt);
    TsStack *findsubstackname(TsNameRef p_name);
    TsStack *findstackname(TsNameRef p_name);
    TsStack *findstackname_string(TsStringRef p_text);
    TsStack *findstackid(uint32_t p_id);
    TsStack *findsubstackid(uint32_t p_id);

    bool count(uint32_t p_type, uint32_t p_layer_filter, TsObject *p_stop, uint32_t &r_count);

    void cacheobjectbyid(TsObject *p_object);
    void uncacheobjectbyid(TsObject *p_object);
    TsObject *findobjectbyid(uint32_t p_id);
    void freeobjectidcache();
    // The id cache, made when there is none; null when it cannot be. The
    // caller holds the mutex.
    TsStackIdCache *ensureidcache();
    // Takes [p_control] and everything inside it out of the id cache.
    void uncachecontrol(TsControl *p_control);
    TsStackIdCache *getidcache() const { return m_idcache; }

    // [SECTION] Extra open, queries

    void extraopen(bool p_force);
    void extraclose(bool p_force);
    bool changeextendedstate(bool p_set, uint32_t p_bits);
    uint32_t getextendedstate() const { return m_extendedstate; }
    uint32_t userlevel() const { return m_flags & kTsStackFlagStyle; }
    bool hcaddress() const { return (m_flags & kTsStackFlagHcAddressing) != 0; }
    bool hcstack() const { return (m_flags & kTsStackFlagHcStack) != 0; }
    bool islocked() const { return (m_flags & kTsStackFlagCantModify) != 0; }
    // Whether the stack lays its text out with printer metrics (ideal
    // layout): no property or setting turns it on, so never.
    bool getuseideallayout() const { return false; }
    uint32_t getmode() const { return m_mode; }
    void setmode(uint32_t p_mode) { m_mode = p_mode; }

    // Makes the stack a script-only stack with [p_script]; a stack without
    // cards gets one.
    void setasscriptonly(TsStringRef p_script);
    bool isscriptonly() const { return m_scriptonly; }
    // The stack's script becomes [p_text], parsed; a parse failure or a
    // script without handlers is reported on the standard error stream and
    // answers false.
    bool setscript_from_commandline(TsStringRef p_text);
    bool resolve_relative_path(TsStringRef p_path, TsStringRef &r_result);
    bool foreachchildstack(bool (*p_callback)(TsStack *p_stack, void *p_context), void *p_context);
    // Moves [p_card] to position [p_number] (1-based) in the card order.
    void renumber(TsCard *p_card, uint32_t p_number);

    TsStringRef getfilename() const { return m_filename; }
    void setfilename(TsStringRef p_filename);
    TsStringRef gettitle() const { return m_title; }
    void settitle(TsStringRef p_title);
    TsStringRef getexternals() const { return m_externals; }
    void setexternals(TsStringRef p_externals);
    // Loads the libraries the externals property lists, one a line, into the
    // stack's handler list: nothing when the property is empty, the list
    // exists or secure mode bars externals. A line that fails is passed
    // over; a list left with no handler is freed again.
    void loadexternals();
    // Frees the handler list, dropping its libraries.
    void unloadexternals();
    // The handler list of the loaded externals, or null.
    TsExternalHandlerList *getexternalhandlers() const { return m_externalhandlers; }
    TsStringRef getstackfiles() const { return m_stackfiles; }
    void setstackfiles(TsStringRef p_stackfiles);
    TsNameRef getmenubar() const { return m_menubar; }
    void setmenubar(TsNameRef p_name);
    uint32_t geticonid() const { return m_iconid; }
    void seticonid(uint32_t p_id) { m_iconid = p_id; }
    uint16_t getdecorations() const { return m_decorations; }
    void setdecorations(uint16_t p_decorations) { m_decorations = p_decorations; }
    uint32_t getwindowshapeid() const { return m_windowshapeid; }
    // The view's content scale (scaleFactor), 1 when unset.
    float getscalefactor() const { return m_scalefactor > 0.0f ? m_scalefactor : 1.0f; }
    void setwindowshapeid(uint32_t p_id) { m_windowshapeid = p_id; }
    void getsizelimits(uint16_t &r_minw, uint16_t &r_minh, uint16_t &r_maxw, uint16_t &r_maxh) const;
    void setsizelimits(uint16_t p_minw, uint16_t p_minh, uint16_t p_maxw, uint16_t p_maxh);
    TsLinkAtts *getlinkatts() const { return m_linkatts; }
    // The stack's own link record, made from the engine's when it has none;
    // null when it cannot be made.
    TsLinkAtts *ensurelinkatts();
    // Takes over [p_atts] (null drops the stack's own record).
    void setlinkatts(TsLinkAtts *p_atts);
    int32_t getscroll() const { return m_scroll; }
    void setflags(uint32_t p_flags) { m_flags = p_flags; }
    void setrectangle(const TsRectangle &p_rect) { m_rect = p_rect; }

    // [SECTION] Opening (stack_open.cpp)

    // Opens the stack in window mode [p_mode] (kTsStackModeDefault for its
    // own) placed by [p_rect], for [p_parent] (sheets and drawers; may be
    // null) at the drawer side [p_position] and alignment [p_alignment]:
    // the current card opens and preOpenStack, preOpenBackground,
    // preOpenCard, preOpenControl, openStack, openBackground, openCard and
    // openControl are sent, each while the step before did not fail and the
    // card stayed. An open stack asked for its own mode only comes to the
    // front; asked for another, it is closed and opened again with messages
    // locked. With windows available the stack's window is made (again, for
    // another mode or parent), placed, shown before the open messages, and a
    // modal or sheet stack's loop runs until it closes; a sheet without a
    // parent whose window shows opens as a modal dialog. False when a
    // handler's error refused the open.
    bool openrect(const TsRectangle &p_rect, uint32_t p_mode, TsStack *p_parent, uint16_t p_position,
                  uint16_t p_alignment);
    // The mode a request of [p_mode] opens the stack in (16 resolved, a
    // top-level mode locked when the stack cannot be modified).
    uint32_t resolvemode(uint32_t p_mode) const;

    // [SECTION] Window (stack_window.cpp)
    // A stack shows itself in one window of the window system, made on its
    // first open when windows are available (objects/stack_window.h) and
    // kept until the stack goes or closes with destroyWindow set. Without
    // windows every step here leaves the window alone and only the
    // rectangles and messages follow.

    TsPlatformWindow *getwindow() const { return m_window; }
    // Makes the window when windows are available and there is none yet,
    // then loads the externals; false when the window could not be made.
    bool realize();
    // Hides and drops the window; the window title is emptied.
    void destroywindow();
    // Drops the window and makes a new one for the stack's current mode and
    // decorations, shown again when the stack is visible.
    void reopenwindow();
    // Shows the window (as a sheet of its parent in that mode).
    void openwindow();
    // Hides the window; the stack keeps it.
    void closewindow();
    // The stack's rectangle goes to the window.
    void setgeom();
    // Takes the window's geometry after it changed; [p_user] when the user
    // moved or resized it: a new position then sends "moveStack".
    void configure(bool p_user);
    // The stack's size changed from [p_old_width] by [p_old_height]: the
    // current card takes the new size and hears "resizeStack".
    void resize(uint16_t p_old_width, uint16_t p_old_height);
    // Scripts' rectangles: adjusted (constrainstackrect), applied to the
    // window of an open stack, and the card resized.
    void setrect(const TsRectangle &p_rect) override;
    // For a resizable stack the width and height held to the minimum and
    // maximum ones; other stacks' rectangles pass unchanged.
    TsRectangle constrainstackrect(const TsRectangle &p_rect) const;
    // A size the user proposes while resizing, kept within the minimum and
    // maximum sizes.
    void constrain(TsPoint p_proposed, TsPoint &r_size) const;
    // The window's content rectangle for the stack's rectangle: the stack
    // scaled by its scale factor, or the whole display in full screen.
    TsRectangle getviewrect() const;
    // The window was minimised or restored: the iconic state follows and
    // "iconifyStack" or "uniconifyStack" is sent.
    void iconify();
    void uniconify();
    // Computes the window title and gives it to the window when it changed.
    void setwindowname();
    void dirtywindowname();
    // The opacity, modified mark and mouse-event setting go to the window.
    void syncwindowflags();
    // The opacity level (100 - blendLevel) the window shows, and noting a
    // new one as shown.
    uint8_t getoldblendlevel() const { return m_old_blendlevel; }
    void setoldblendlevel(uint8_t p_level) { m_old_blendlevel = p_level; }
    // Shown or hidden, an open stack's window follows.
    void SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    // The level shown so far is kept, for the window to fade from it (in
    // an effect) or change at the next update.
    void SetBlendLevel(TsExecContext &ctxt, uint32_t p_level) override;
    // The colour and pattern setters of the object, after which every open
    // stack is drawn again: substacks and everything in them may inherit
    // the slot.
#define TS_STACK_SLOT_SETTER_DECLARATIONS(m_slot_name)                                                              \
    void Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color) override;             \
    void Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel) override;                                \
    void Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id) override;
    TS_STACK_SLOT_SETTER_DECLARATIONS(Fore)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Back)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Hilite)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Border)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Top)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Bottom)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Shadow)
    TS_STACK_SLOT_SETTER_DECLARATIONS(Focus)
#undef TS_STACK_SLOT_SETTER_DECLARATIONS

    void SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    // This stack or one of its substacks whose window has number [p_id].
    TsStack *findstackwindowid(uint32_t p_id);
    // The stack a sheet or drawer hangs from; null when none or gone.
    TsStack *getparentstack();
    void setparentstack(TsStack *p_stack);
    // Whether a script or the user set the position since the window was
    // made: later opens then keep it where it is.
    bool getpositionset() const { return m_positionset; }

    // [SECTION] Navigation, find and mark (stack_find.cpp)

    // Goes to [p_card] of this stack: a closing stack ignores it; a closed
    // one only makes the card current; an open one closes the current card
    // and opens the new one. [p_add_recent] and [p_dynamic] are for the
    // recent-card list and dynamic message paths. False when the move was
    // refused.
    bool setcard(TsCard *p_card, bool p_add_recent, bool p_dynamic);
    // Keeps a picture of the window over [p_rect], where the next effect
    // starts from (visual_effects.cpp).
    void snapshotwindow(const TsRectangle &p_rect);
    // Plays the queued visual effects over [p_rect] and empties the queue;
    // [r_abort] tells whether the user stopped them. Without a window
    // picture the queue is only emptied.
    void effectrect(const TsRectangle &p_rect, bool &r_abort);
    // Goes forward through [p_count] cards one by one from the current one,
    // counting only marked cards while the stack counts marked cards. False
    // when the abort key stopped it.
    bool flip(uint32_t p_count);
    // The cards take the order of [p_cards] (every card of the stack, each
    // once); the first becomes the stack's first card.
    void setcardorder(TsCard *const *p_cards, uindex_t p_count);
    // Splits [p_text] into the words a find of mode [p_mode] looks for, as
    // new strings in a new list (free with TsStackFreeWords); at least one.
    static bool breakstring(TsStringRef p_text, TsStringRef *&r_words, uindex_t &r_count, uint16_t p_mode);
    // Whether every word is found on the current card (in the field
    // [p_field] names, when given).
    bool findone(TsExecContext &ctxt, uint16_t p_mode, TsStringRef *p_words, uindex_t p_count,
                 TsStackFieldChunk *p_field, bool p_resume);
    // The find command: from the current card round the ring, going to the
    // first card where the text is found; the result is "not found" when
    // none has it, else empty.
    void find(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsStackFieldChunk *p_field);
    // Sets the mark of every card where a find of [p_text] succeeds to
    // [p_mark].
    void markfind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsStackFieldChunk *p_field, bool p_mark);
    // Sets the mark of every card (of those where [p_where] is true, each
    // evaluated with that card current, when given) to [p_mark].
    void mark(TsExecContext &ctxt, TsExpression *p_where, bool p_mark);

    // [SECTION] Record (stack_record.cpp)

    // Writes the stack record (tag 3) with its cards, controls, clips and
    // substacks; [p_part] 0 for a whole stack.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    // Reads one stack record whose tag [p_tag] was read; any tag but 3 is an
    // error. The ids of what it read are checked (ensureuniqueids).
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version, uint8_t p_tag);
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;
    IO_stat load_substacks(TsSystemFileHandle *p_handle, uint32_t p_version);
    // Marks as backgrounds the groups placed on other than exactly one card.
    void checksharedgroups();

    // [SECTION] Property accessors (stack_properties.cpp)

    // Commas become underscores and an empty name "Untitled"; the behaviour
    // records resolved into the stack are dropped when its name changes.
    void SetName(TsExecContext &ctxt, TsStringRef p_name) override;
    // The stack's id is its id counter: it only grows (kTsExecErrorStackIdTooLow below it).
    void SetId(TsExecContext &ctxt, uint32_t p_id) override;

    void GetFullscreen(TsExecContext &ctxt, bool &r_value);
    void SetFullscreen(TsExecContext &ctxt, bool p_value);
    void GetNumber(TsExecContext &ctxt, uint32_t &r_number);
    void GetLayer(TsExecContext &ctxt, int32_t &r_layer);
    void GetFileName(TsExecContext &ctxt, TsStringRef &r_name);
    // Only a main stack has a file name of its own (kTsExecErrorStackNotMainStack).
    void SetFileName(TsExecContext &ctxt, TsStringRef p_name);
    // The file name of the main stack.
    void GetEffectiveFileName(TsExecContext &ctxt, TsStringRef &r_name);
    void GetSaveCompressed(TsExecContext &ctxt, bool &r_value);
    void SetSaveCompressed(TsExecContext &ctxt, bool p_value);
    void GetCantAbort(TsExecContext &ctxt, bool &r_value);
    void SetCantAbort(TsExecContext &ctxt, bool p_value);
    void GetCantDelete(TsExecContext &ctxt, bool &r_value);
    void SetCantDelete(TsExecContext &ctxt, bool p_value);
    void GetStyle(TsExecContext &ctxt, int32_t &r_mode);
    void SetStyle(TsExecContext &ctxt, int32_t p_mode);
    void GetCantModify(TsExecContext &ctxt, bool &r_value);
    void SetCantModify(TsExecContext &ctxt, bool p_value);
    void GetDestroyStack(TsExecContext &ctxt, bool &r_value);
    void SetDestroyStack(TsExecContext &ctxt, bool p_value);
    void GetDestroyWindow(TsExecContext &ctxt, bool &r_value);
    void SetDestroyWindow(TsExecContext &ctxt, bool p_value);
    void GetDynamicPaths(TsExecContext &ctxt, bool &r_value);
    void SetDynamicPaths(TsExecContext &ctxt, bool p_value);
    void GetAlwaysBuffer(TsExecContext &ctxt, bool &r_value);
    void SetAlwaysBuffer(TsExecContext &ctxt, bool p_value);
    void GetLabel(TsExecContext &ctxt, TsStringRef &r_label);
    void SetLabel(TsExecContext &ctxt, TsStringRef p_label);
    // The title as UTF-16 code units in host order, no byte-order mark.
    void GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label);
    void SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_label);
    void GetCloseBox(TsExecContext &ctxt, bool &r_value);
    void SetCloseBox(TsExecContext &ctxt, bool p_value);
    void GetZoomBox(TsExecContext &ctxt, bool &r_value);
    void SetZoomBox(TsExecContext &ctxt, bool p_value);
    void GetDraggable(TsExecContext &ctxt, bool &r_value);
    void SetDraggable(TsExecContext &ctxt, bool p_value);
    void GetCollapseBox(TsExecContext &ctxt, bool &r_value);
    void SetCollapseBox(TsExecContext &ctxt, bool p_value);
    void GetLiveResizing(TsExecContext &ctxt, bool &r_value);
    void SetLiveResizing(TsExecContext &ctxt, bool p_value);
    void GetSystemWindow(TsExecContext &ctxt, bool &r_value);
    void SetSystemWindow(TsExecContext &ctxt, bool p_value);
    void GetMetal(TsExecContext &ctxt, bool &r_value);
    void SetMetal(TsExecContext &ctxt, bool p_value);
    void GetShadow(TsExecContext &ctxt, bool &r_value);
    void SetShadow(TsExecContext &ctxt, bool p_value);
    void GetResizable(TsExecContext &ctxt, bool &r_value);
    void SetResizable(TsExecContext &ctxt, bool p_value);
    void GetMinWidth(TsExecContext &ctxt, uint32_t &r_value);
    void SetMinWidth(TsExecContext &ctxt, uint32_t p_value);
    void GetMaxWidth(TsExecContext &ctxt, uint32_t &r_value);
    void SetMaxWidth(TsExecContext &ctxt, uint32_t p_value);
    void GetMinHeight(TsExecContext &ctxt, uint32_t &r_value);
    void SetMinHeight(TsExecContext &ctxt, uint32_t p_value);
    void GetMaxHeight(TsExecContext &ctxt, uint32_t &r_value);
    void SetMaxHeight(TsExecContext &ctxt, uint32_t p_value);
    // No recent-card list is kept: both read empty.
    void GetRecentNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetRecentCards(TsExecContext &ctxt, TsStringRef &r_list);
    void GetIconic(TsExecContext &ctxt, bool &r_value);
    void SetIconic(TsExecContext &ctxt, bool p_value);
    void GetStartUpIconic(TsExecContext &ctxt, bool &r_value);
    void SetStartUpIconic(TsExecContext &ctxt, bool p_value);
    void GetIcon(TsExecContext &ctxt, uint32_t &r_id);
    // Ignored while the stack is not open.
    void SetIcon(TsExecContext &ctxt, uint32_t p_id);
    // The main stack's long id for a substack; empty for a main stack.
    void GetOwner(TsExecContext &ctxt, TsStringRef &r_owner);
    void GetMainStack(TsExecContext &ctxt, TsStringRef &r_name);
    // Makes the stack a main stack (its own name) or a substack of the
    // main stack named; kTsExecErrorNoMainStack, kTsExecErrorStackNotMainStack and kTsExecErrorCantChangeMainStack when that cannot be.
    void SetMainStack(TsExecContext &ctxt, TsStringRef p_name);
    // The substacks' names in order, one a line.
    void GetSubstacks(TsExecContext &ctxt, TsStringRef &r_list);
    // The substacks become the stacks named, one a line: a substack kept
    // moves into place, another stack found is copied in (kTsExecErrorNoSubstack for a name
    // that finds none), substacks not named are deleted.
    void SetSubstacks(TsExecContext &ctxt, TsStringRef p_list);
    void GetBackgroundNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetBackgroundIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetSharedGroupNames(TsExecContext &ctxt, TsStringRef &r_list);
    void GetSharedGroupIds(TsExecContext &ctxt, TsStringRef &r_list);
    void GetCardIds(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_ids);
    void GetCardNames(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names);
    void GetEditBackground(TsExecContext &ctxt, bool &r_value);
    // True edits the first group on the current card, else the first
    // background of the stack (nothing when there is none); false stops
    // editing. A stack that is not open refuses (background_editing.cpp).
    void SetEditBackground(TsExecContext &ctxt, bool p_value);
    void GetExternals(TsExecContext &ctxt, TsStringRef &r_value);
    void SetExternals(TsExecContext &ctxt, TsStringRef p_value);
    // What the loaded externals answer: their commands, their functions and
    // the libraries; empty while none is loaded.
    void GetExternalCommands(TsExecContext &ctxt, TsStringRef &r_value);
    void GetExternalFunctions(TsExecContext &ctxt, TsStringRef &r_value);
    void GetExternalPackages(TsExecContext &ctxt, TsStringRef &r_value);
    // 0 closed, 12 iconified, else the window mode it is open in.
    void GetMode(TsExecContext &ctxt, int32_t &r_mode);
    void GetWmPlace(TsExecContext &ctxt, bool &r_value);
    void SetWmPlace(TsExecContext &ctxt, bool p_value);
    // The number of the stack's window; 0 while it has none.
    void GetWindowId(TsExecContext &ctxt, uint32_t &r_id);
    // The display nearest to the stack's rectangle, the first being 1; 0
    // when there is none.
    void GetScreen(TsExecContext &ctxt, int32_t &r_screen);
    void GetPixmapId(TsExecContext &ctxt, uint32_t &r_id);
    void GetHcAddressing(TsExecContext &ctxt, bool &r_value);
    void SetHcAddressing(TsExecContext &ctxt, bool p_value);
    void GetHcStack(TsExecContext &ctxt, bool &r_value);
    void GetSize(TsExecContext &ctxt, uint32_t &r_size);
    void GetFreeSize(TsExecContext &ctxt, uint32_t &r_size);
    // The engine's one screen lock, whichever stack is named.
    void GetLockScreen(TsExecContext &ctxt, bool &r_value);
    void SetLockScreen(TsExecContext &ctxt, bool p_value);
    void GetStackFiles(TsExecContext &ctxt, TsStringRef &r_value);
    // Keeps the lines with a comma and a path after it.
    void SetStackFiles(TsExecContext &ctxt, TsStringRef p_value);
    void GetMenuBar(TsExecContext &ctxt, TsStringRef &r_value);
    void SetMenuBar(TsExecContext &ctxt, TsStringRef p_value);
    void GetEditMenus(TsExecContext &ctxt, bool &r_value);
    void SetEditMenus(TsExecContext &ctxt, bool p_value);
    void GetVScroll(TsExecContext &ctxt, int32_t &r_value);
    void GetCharset(TsExecContext &ctxt, int32_t &r_value);
    void GetFormatForPrinting(TsExecContext &ctxt, bool &r_value);
    void SetFormatForPrinting(TsExecContext &ctxt, bool p_value);
    void GetWindowShape(TsExecContext &ctxt, uint32_t &r_id);
    void SetWindowShape(TsExecContext &ctxt, uint32_t p_id);
    // The short name of the current card (empty with none).
    void GetCurrentCard(TsExecContext &ctxt, TsStringRef &r_name);
    // A card by number, name or "window"; nothing when none is found.
    void SetCurrentCard(TsExecContext &ctxt, TsStringRef p_card);
    void GetModifiedMark(TsExecContext &ctxt, bool &r_value);
    void SetModifiedMark(TsExecContext &ctxt, bool p_value);
    void GetDeferScreenUpdates(TsExecContext &ctxt, bool &r_value);
    void SetDeferScreenUpdates(TsExecContext &ctxt, bool p_value);
    // Deferring while accelerated rendering is on.
    void GetEffectiveDeferScreenUpdates(TsExecContext &ctxt, bool &r_value);
    // The tile cache's settings. A compositor the cache does not support
    // fails with kTsExecErrorCompositorType; an empty limit or tile size
    // with kTsExecErrorCompositorEmpty, a tile size that is not a power of
    // two from 16 to 256 with kTsExecErrorCompositorTileSize. The limit and
    // tile size read empty without accelerated rendering.
    void GetAcceleratedRendering(TsExecContext &ctxt, bool &r_value);
    void SetAcceleratedRendering(TsExecContext &ctxt, bool p_value);
    void GetCompositorType(TsExecContext &ctxt, int32_t &r_type);
    void SetCompositorType(TsExecContext &ctxt, int32_t p_type);
    void GetCompositorCacheLimit(TsExecContext &ctxt, uint32_t *&r_value);
    void SetCompositorCacheLimit(TsExecContext &ctxt, uint32_t *p_value);
    void GetCompositorTileSize(TsExecContext &ctxt, uint32_t *&r_value);
    void SetCompositorTileSize(TsExecContext &ctxt, uint32_t *p_value);
    void GetIgnoreMouseEvents(TsExecContext &ctxt, bool &r_value);
    void SetIgnoreMouseEvents(TsExecContext &ctxt, bool p_value);
    void GetDecorations(TsExecContext &ctxt, TsInterfaceDecoration &r_value);
    void SetDecorations(TsExecContext &ctxt, const TsInterfaceDecoration &p_value);
    // A stack's own link colours read empty without its own record; the
    // effective ones fall back to the engine's. An empty colour drops the
    // stack's record (all three colours and the underline).
    void GetLinkColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void SetLinkColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);
    void GetEffectiveLinkColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void GetLinkHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void SetLinkHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);
    void GetEffectiveLinkHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void GetLinkVisitedColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    void SetLinkVisitedColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);
    void GetEffectiveLinkVisitedColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);
    // Unset (null) without the stack's own record; setting empty drops it.
    void GetUnderlineLinks(TsExecContext &ctxt, bool *&r_value);
    void SetUnderlineLinks(TsExecContext &ctxt, bool *p_value);
    void GetEffectiveUnderlineLinks(TsExecContext &ctxt, bool &r_value);
    void GetFullscreenMode(TsExecContext &ctxt, int32_t &r_mode);
    void SetFullscreenMode(TsExecContext &ctxt, int32_t p_mode);
    void GetScaleFactor(TsExecContext &ctxt, double &r_scale);
    // kTsExecErrorScaleFactorNotPositive at or below 0.
    void SetScaleFactor(TsExecContext &ctxt, double p_scale);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;

    // [SECTION] The view: content scale and full-screen scaling (stack_view.cpp)

    // The stack is full-screen: its own setting (the screen's setting that
    // all windows are full-screen is not kept here).
    bool view_getfullscreen() const;
    // The stack to window transform: the content scale (scaleFactor), then
    // in full-screen the fit of the full-screen mode into the display.
    TsGAffineTransform view_gettransform() const;
    // The rectangle a full-screen stack asked for [p_rect] takes: in the
    // full-screen mode "" the display's, in stack coordinates; in the other
    // modes, which fit the stack into the display, [p_rect] itself.
    TsRectangle view_fullscreenstackrect(const TsRectangle &p_rect) const;
    // The stack is full-screen in the mode "": its rectangle is the
    // display's, and the one it asked for is kept to come back to.
    bool view_takesdisplayrect() const;
    // The rectangle the stack asked for: the one kept while it takes the
    // display's, else its rectangle.
    TsRectangle view_ownstackrect() const;
    // The part of the stack its window shows, in stack coordinates.
    TsRectangle view_getvisiblerect() const;
    // The fit of stack bounds [p_stack] into view [p_view] under full-screen
    // mode [p_mode] (exactFit, letterbox, noBorder, noScale, showAll; the
    // identity for the others).
    static TsGAffineTransform view_computestacktransform(uint32_t p_mode, const TsGIntegerRectangle &p_stack,
                                                         const TsRectangle &p_view);
    // Window points to stack points and back (the scroll included),
    // truncated toward zero.
    TsPoint windowtostackloc(TsPoint p_point) const;
    TsPoint stacktowindowloc(TsPoint p_point) const;
    // Card coordinates to screen coordinates: the scroll, the view, then
    // the window's place on the screen.
    TsGAffineTransform getroottransform() const;
    // The stack's outline: the rectangle of its size, scroll included.
    bool lockshape(TsObjectShape &r_shape) override;

    // [SECTION] Redraw and the tile cache (stack_redraw.cpp)

    // Card coordinates to the window's device pixels: the backing scale,
    // the view transform and the shift by the stack's scroll.
    TsGAffineTransform getdevicetransform() const;
    // The part of the stack shown in its window, in stack coordinates.
    TsRectangle getvisiblerect() const;
    // Asks for a redraw of [p_rect] (card coordinates): nothing unless the
    // stack is open, visible and has a current card.
    void dirtyrect(const TsRectangle &p_rect);
    // Adds [p_rect] (window coordinates, within the view) to the pending
    // region and schedules an update.
    void view_dirty_rect(const TsRectangle &p_rect);
    void view_dirty_all();
    // The whole current card again: the tile cache flushed, the layer
    // attributes of the card's controls reset, the card's rectangle dirtied.
    void dirtyall();
    // The pending region (window coordinates); null before the first.
    TsGRegionRef view_getdirty() const { return m_view_dirty; }
    bool view_getneedredraw() const { return m_view_need_redraw; }
    // Forgets the pending region and the redraw request.
    void view_reset_updates();
    // The stack's pending work at a screen update: the snapshot a visual
    // effect kept is dropped, the tile cache brought up to date and the
    // window asked to redraw the pending region, which is then emptied.
    void applyupdates();
    void view_apply_updates();
    // The tile cache, null while accelerated rendering is off.
    TsTileCacheRef view_gettilecache() const { return m_view_tilecache; }
    bool view_getacceleratedrendering() const { return m_view_tilecache != nullptr; }
    void view_setacceleratedrendering(bool p_on);
    // The cache's settings; the getters answer 0 without a cache.
    TsTileCacheCompositorType view_getcompositortype() const;
    void view_setcompositortype(TsTileCacheCompositorType p_type);
    uint32_t view_getcompositorcachelimit() const;
    void view_setcompositorcachelimit(uint32_t p_limit);
    uint32_t view_getcompositortilesize() const;
    void view_setcompositortilesize(uint32_t p_size);
    // A power of two from 16 to 256.
    static bool view_isvalidcompositortilesize(uint32_t p_size);
    void view_updatetilecacheviewport();
    // Runs a tile-cache frame: the current card's layers, then the stack's
    // own opaque background.
    void view_updatetilecache();
    void view_activatetilecache();
    void view_deactivatetilecache();
    void view_flushtilecache();
    void view_compacttilecache();
    // An image of [p_rect] (window coordinates) from the cache; false
    // without one or when its compositor takes no snapshots.
    bool view_snapshottilecache(const TsRectangle &p_rect, TsGImageRef &r_image);
    // Draws [p_region] (window coordinates) of the window's surface: from
    // the tile cache while it is valid, else by rendering the current card.
    void view_surface_redrawwindow(TsStackSurface *p_surface, TsGRegionRef p_region);
    // Renders the stack into [p_context] over [p_rect]: window coordinates
    // (view_render), stack coordinates (render), card coordinates (the
    // drawing-context form, which draws the current card; a stack that
    // draws its own content in place of cards overrides it).
    void view_render(TsGContextRef p_context, const TsRectangle &p_rect);
    void render(TsGContextRef p_context, const TsRectangle &p_rect);
    virtual void render(TsContext *p_context, const TsRectangle &p_rect);

private:
    // Frees the tile cache and the pending region (the destructor).
    void view_destroyredraw();

    TsTileCacheRef m_view_tilecache = nullptr; // owned
    TsGRegionRef m_view_dirty = nullptr;       // owned
    uint32_t m_view_bg_layer_id = 0;           // the background layer's id in the cache
    bool m_view_need_redraw = false;
    // The stack's rectangle changed while the screen was locked: the window
    // takes it at the next update.
    bool m_view_need_geometry = false;

    // Places the stack for an open in [p_mode] by [p_rect] (modal dialogs
    // and sheets centred on it, drawers beside their parent on the side
    // [p_position] names) and keeps it on the screen unless its position
    // was set (stack_window.cpp).
    void placeforopen(const TsRectangle &p_rect, uint32_t p_mode, uint16_t p_position);
    // Where a menu of mode [p_mode] goes for the rectangle [p_rect] (screen
    // coordinates) it belongs to, and its fitting on the display, from
    // [x_rect] (the stack's rectangle) (stack_menus.cpp).
    void placemenu(const TsRectangle &p_rect, uint32_t p_mode, uint16_t p_position, TsRectangle &x_rect);
    // Runs the loop of a modal or sheet stack until it closes or the engine
    // quits (stack_window.cpp).
    void runmodal();
    // The window, its title as last given and the stack it hangs from.
    TsPlatformWindow *m_window = nullptr; // one reference; null until realized
    TsStringRef m_titlestring = nullptr;  // owned; null or empty until computed
    TsObjectHandle *m_parentstack = nullptr; // a reference of the handle
    uint32_t m_windowmode = 0;            // the mode the window was made for
    bool m_positionset = false;
    bool m_configuring = false;           // the window follows the stack: its reports are ours

    // The object-level open: the stack at the front of the open stacks, its
    // current card (the first when there is none) opened, no message sent.
    void openobject();
    friend class TsStackAccess;
    // Makes the decorations explicit (the standard frame when they were
    // not) and turns [p_bit] on or off.
    void setdecoration(uint16_t p_bit, bool p_on);
    // Whether [p_bit] is set in explicit decorations.
    bool getdecoration(uint16_t p_bit) const;
    IO_stat save_stack(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext);
    IO_stat load_stack(TsSystemFileHandle *p_handle, uint32_t p_version);
    // The base's record reader alone is not a stack's: loaders use the
    // tagged form.
    using TsObject::load;
    TsCard *firstcountingcard_start() const;

    TsStack *m_substacks;     // owned ring
    TsCard *m_cards;          // owned ring
    TsCard *m_curcard;        // not owned
    TsControl *m_controls;    // owned ring
    TsGroup *m_editing;       // not owned
    TsCard *m_savecards;      // the real cards while a background is edited
    TsControl *m_savecontrols;
    TsCard *m_oldcard = nullptr; // the real current card while a background is edited
    TsObject *m_aclips;       // owned ring
    TsObject *m_vclips;       // owned ring
    uint32_t m_backgroundid;  // card counting filter, 0 = none
    uint32_t m_mode;
    TsStringRef m_title;      // owned
    uint32_t m_iconid;
    uint32_t m_windowshapeid;
    uint16_t m_minwidth, m_minheight, m_maxwidth, m_maxheight;
    uint16_t m_decorations;
    uint8_t m_old_blendlevel;
    TsStringRef m_stackfiles; // the stackFiles text; owned
    TsLinkAtts *m_linkatts;   // owned, null for the defaults
    TsStringRef m_externals;  // owned
    TsExternalHandlerList *m_externalhandlers; // owned; null while no external is loaded
    TsStringRef m_filename;   // owned
    TsNameRef m_menubar;      // owned
    uint32_t m_extendedstate;
    int32_t m_scroll;
    TsRectangle m_old_rect;   // stored while full screen
    TsStackIdCache *m_idcache; // owned, made on first use
    std::mutex m_mutex;       // guards the id cache
    uint32_t m_cursor = 0xFFFFFFFF; // the standard cursor the window shows; none yet
    bool m_scriptonly;
    uint8_t m_fullscreenmode; // 1 (the default mode) when made
    bool m_deferupdates;
    float m_scalefactor;      // the view's content scale
    // The menu mnemonics of the current card's buttons and the buttons that
    // use this stack as their menu; owned arrays, borrowed buttons.
    struct Mnemonic
    {
        uint32_t key; // lower-cased key symbol
        TsObject *button;
    };
    Mnemonic *m_mnemonics = nullptr;
    uint16_t m_nmnemonics = 0;
    TsObject **m_needs = nullptr;
    uint16_t m_nneeds = 0;
    uint16_t m_menuoffset = 0; // an option menu's current item's middle
    uint16_t m_menuheight = 0; // a menu's height before it was fitted, 0 until opened as one
    int32_t m_menuscroll = 0;  // 0 or negative: how far a clipped menu's controls moved up
    uint8_t m_menuscrolldir = 0; // 0 none, 3 up, 4 down, 5 up fast, 6 down fast
    bool m_control_built_menu = false; // made a menu of controls by createmenu
    bool m_built_menu = false; // a level of a menu built from a button's menu text
};

// The card of [p_stack] a control is placed on: the one with id [p_id], the
// current card for 0 (and the edit card for the card it stands for while a
// background is edited); null when there is no such card or no stack.
TsCard *TsStackFindCard(TsStack *p_stack, uint32_t p_id);


// Reads and drops [p_count] bytes; a short read is IO_ERROR.
[[nodiscard]] IO_stat TsStackFileSkip(TsSystemFileHandle *p_handle, uint32_t p_count);
// [r_bytes] becomes a new block of the bytes from [p_start] to the current
// position (read again); the position ends where it was.
[[nodiscard]] IO_stat TsStackFileReadBack(TsSystemFileHandle *p_handle, int64_t p_start, uint8_t *&r_bytes, uint32_t &r_length);

// The stack [p_object] is, or null.
inline TsStack *TsStackFromObject(TsObject *p_object)
{
    return p_object != nullptr && p_object->gettype() == kTsObjectTypeStack ? static_cast<TsStack *>(p_object) : nullptr;
}

// Frees a link-attributes record.
void TsLinkAttsFree(TsLinkAtts *p_atts);

// Shows (hides) the busy cursor while a long operation runs: unless the
// cursor is locked, sets (clears) Tswatchcursor and resets the cursor of
// [p_stack], or when null of the stack under the pointer, else of the
// default stack.
void TsU_watchcursor(TsStack *p_stack, bool p_force);
void TsU_unwatchcursor(TsStack *p_stack, bool p_force);

#endif
