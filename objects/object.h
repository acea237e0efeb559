// TsObject, the root of every script object: its identity (id, name, type,
// long id), its owner link, its script and the handler list parsed from it
// on demand, and message delivery along the owner chain; with its custom
// property sets (TsObjectPropertySet). Stacks, cards, groups and controls
// derive from it and override handle, gettype and gettypestring.

#ifndef TS_OBJECTS_OBJECT_H
#define TS_OBJECTS_OBJECT_H

#include "foundation/foundation.h"
#include "objects/hooks.h"
#include "objects/dllist.h"
#include "objects/object_value_types.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"
#include "script/handler.h"
#include "script/control.h"
#include "script/debugger.h"
#include "script/globals.h"
#include "script/machine_stack.h"
#include "script/chunk_terms.h"
#include "script/property_codes.h"
#include "script/property_info.h"
#include "system/system.h"

struct Ustruct;
struct TsBitmapEffects;
class TsControl;
class TsHandlerlist;

// Called wherever a control may stop resolving by its id through its stack
// (it leaves the stack's control list or its id cache, the cache goes, the
// stack starts or stops editing a background): every card's next clean
// walks its entries again. Between such changes a card that was cleaned has
// no entry to drop, so a closed card's clean on every message costs nothing.
void TsCardControlsMayHaveGone();

class TsObjectInputStream;
class TsObjectOutputStream;
class TsParameter;
class TsParentScriptUse;
class TsObject;
class TsContext;
class TsFont;
class TsStack;
struct TsPickleContext;
struct TsPattern;

// An object's picture (TsObject::snapshot): premultiplied 0xAARRGGBB
// pixels, [width] a row, owned by whoever took it (TsMemoryDeallocate).
struct TsObjectSnapshot
{
    uint32_t width;
    uint32_t height;
    uint32_t *pixels;
};

// What an object's outline is made of for intersection tests.
enum TsObjectShapeType : uint32_t
{
    kTsObjectShapeTypeEmpty = 0,
    kTsObjectShapeTypeRectangle = 1, // [rectangle] is opaque
    kTsObjectShapeTypeMask = 2,      // the mask's alpha is the outline
    kTsObjectShapeTypeComplex = 3,   // the object drawn by itself, its alpha the outline
};

// An object's outline, filled by lockshape and valid until unlockshape.
struct TsObjectShape
{
    TsObjectShapeType type;
    TsRectangle bounds;          // the object's bounds, card coordinates
    TsRectangle rectangle;       // rectangle: the opaque part
    TsPoint mask_origin;         // mask: where its top-left lies
    const uint32_t *mask_pixels; // mask: premultiplied 32-bit pixels, alpha in the top byte
    uint32_t mask_width, mask_height;
    uint32_t mask_stride;        // mask: bytes from one row to the next
    float mask_scale;            // mask: its pixels per card pixel; 0 means 1
};

// Object type codes answered by gettype: every control is 47 or above and
// every container below 47.
constexpr uint32_t kTsObjectTypeNone = kChunkTermNone;
constexpr uint32_t kTsObjectTypeStack = kChunkTermStack;
constexpr uint32_t kTsObjectTypeAudioClip = kChunkTermAudioClip;
constexpr uint32_t kTsObjectTypeVideoClip = kChunkTermVideoClip;
constexpr uint32_t kTsObjectTypeBackground = kChunkTermBackground;
constexpr uint32_t kTsObjectTypeCard = kChunkTermCard;
constexpr uint32_t kTsObjectTypeGroup = kChunkTermGroup;
constexpr uint32_t kTsObjectTypeAnyControl = kChunkTermControl;
constexpr uint32_t kTsObjectTypeButton = kChunkTermButton;
constexpr uint32_t kTsObjectTypeScrollbar = kChunkTermScrollbar;
constexpr uint32_t kTsObjectTypePlayer = kChunkTermPlayer;
constexpr uint32_t kTsObjectTypeImage = kChunkTermImage;
constexpr uint32_t kTsObjectTypeGraphic = kChunkTermGraphic;
constexpr uint32_t kTsObjectTypeEPS = kChunkTermEps;
constexpr uint32_t kTsObjectTypeMagnify = kChunkTermMagnify;
constexpr uint32_t kTsObjectTypeColorPalette = kChunkTermColorPalette;
constexpr uint32_t kTsObjectTypeField = kChunkTermField;

// Persistent flag bits of every object (subclasses use the others).
constexpr uint32_t kTsObjectFlagFontRecord = 0x8;   // only while saving and loading
constexpr uint32_t kTsObjectFlagScript = 0x10;      // the record holds the script
constexpr uint32_t kTsObjectFlagShowBorder = 0x20;
constexpr uint32_t kTsObjectFlagOpaque = 0x40;
constexpr uint32_t kTsObjectFlagShadow = 0x80;
constexpr uint32_t kTsObjectFlag3D = 0x100;
constexpr uint32_t kTsObjectFlagTextAlign = 0x600;  // two bits
constexpr uint32_t kTsObjectFlagVisible = 0x800;
constexpr uint32_t kTsObjectFlagDisabled = 0x1000;
constexpr uint32_t kTsObjectFlagTraversalOn = 0x2000;
constexpr uint32_t kTsObjectFlagLockLocation = 0x8000000;
// showBorder, opaque, threeD, visible
constexpr uint32_t kTsObjectDefaultFlags = 0x960;

// Bits of the extra flags byte.
constexpr uint8_t kTsObjectExtraFlagCantSelect = 0x01;
constexpr uint8_t kTsObjectExtraFlagNoFocusBorder = 0x04;

// Bits of the auxiliary flags.
constexpr uint16_t kTsObjectAuxFlagReportsChanges = 0x01;
constexpr uint16_t kTsObjectAuxFlagChanged = 0x02;
// What changed, beside kTsObjectAuxFlagChanged, for an object that reports
// changes: a resize began or ended, a gradient's handles were pressed or
// released.
constexpr uint16_t kTsObjectAuxFlagResizeStarted = 0x04;
constexpr uint16_t kTsObjectAuxFlagResizeEnded = 0x08;
constexpr uint16_t kTsObjectAuxFlagGradientEditStarted = 0x10;
constexpr uint16_t kTsObjectAuxFlagGradientEditEnded = 0x20;
constexpr uint16_t kTsObjectAuxFlagInIdCache = 0x80;

// Bits of the state word (run time only, never saved).
constexpr uint32_t kTsObjectStateNoMessages = 0x1;  // messages are refused
constexpr uint32_t kTsObjectStateSelected = 0x8;
constexpr uint32_t kTsObjectStateFocused = 0x10;
constexpr uint32_t kTsObjectStatePressed = 0x20;
constexpr uint32_t kTsObjectStateMenuAttached = 0x80000000;
constexpr uint32_t kTsObjectStateBehavior = 0x200000; // a button serving as a behaviour

// Bits of the handler bits: the often-sent messages the script handles, and
// a script that failed to parse (kept until the script is set again).
constexpr uint8_t kTsHandlerBitIdle = 0x01;
constexpr uint8_t kTsHandlerBitMouseWithin = 0x02;
constexpr uint8_t kTsHandlerBitMouseStillDown = 0x04;
constexpr uint8_t kTsHandlerBitParseFailed = 0x08;
constexpr uint8_t kTsHandlerBitOpenControl = 0x10;
constexpr uint8_t kTsHandlerBitPreOpenControl = 0x20;
constexpr uint8_t kTsHandlerBitResizeControl = 0x40;
constexpr uint8_t kTsHandlerBitCloseControl = 0x80;

// A counted weak reference to one object: it outlives the object and then
// answers null. At most one exists per object; it frees itself at its last
// release.
// Counts every change of an object's text attributes or owner: a mapped
// font made under an older count is made again when next asked for.
extern uint32_t Tsobjectfontgeneration;

class TsObjectHandle
{
public:
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Adds one reference; answers the handle.
    TsObjectHandle *Retain();
    // Drops one reference; the last one detaches the handle from a living
    // object and frees it.
    void Release();
    TsObject *Get() const { return m_object; }
    bool Exists() const { return m_object != nullptr; }
    // Forgets the object: called when the object goes.
    void Clear() { m_object = nullptr; }

private:
    friend class TsObject;
    explicit TsObjectHandle(TsObject *p_object) : m_references(1), m_object(p_object) {}
    ~TsObjectHandle() = default;

    uint32_t m_references;
    TsObject *m_object; // null once the object is gone
};

// How a container walks its contents: its contents first, or itself first,
// skipping the contents when its own operation answers false.
enum TsVisitStyle : int
{
    kTsVisitStyleDepthLast = 0,
    kTsVisitStyleDepthFirst = 1,
};

// One operation per object kind, each answering whether to go on; the
// specific kinds default to the general ones.
class TsObjectVisitor
{
public:
    virtual ~TsObjectVisitor() = default;
    virtual bool OnObject(TsObject *p_object);
    virtual bool OnControl(TsObject *p_object);
    virtual bool OnStack(TsObject *p_object);
    virtual bool OnAudioClip(TsObject *p_object);
    virtual bool OnVideoClip(TsObject *p_object);
    virtual bool OnCard(TsObject *p_object);
    virtual bool OnGroup(TsObject *p_object);
    virtual bool OnField(TsObject *p_object);
    virtual bool OnButton(TsObject *p_object);
    virtual bool OnImage(TsObject *p_object);
    virtual bool OnScrollbar(TsObject *p_object);
    virtual bool OnPlayer(TsObject *p_object);
    virtual bool OnParagraph(void *p_paragraph);
    virtual bool OnBlock(void *p_block);
    virtual bool OnStyledText(TsObject *p_object);
};

// One custom property set: a name (the empty name for the default set) and
// one mutable array of keys and values. The sets of an object form a singly
// linked list owned by the object; the first set is the current one.
class TsObjectPropertySet
{
public:
    ~TsObjectPropertySet();
    TsObjectPropertySet(const TsObjectPropertySet &) = delete;
    TsObjectPropertySet &operator=(const TsObjectPropertySet &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // A new set holding a new reference to [p_name] and an empty array.
    static bool createwithname(TsNameRef p_name, TsObjectPropertySet *&r_set);

    // The value under [p_key] (a new reference), keys compared exactly when
    // the context's caseSensitive setting is true; false when absent.
    bool fetchelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value);
    // Stores [p_value] (retained) under [p_key], compared as above.
    bool storeelement(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value);
    // A new set with the same name and a copy of the values (not linked).
    bool clone(TsObjectPropertySet *&r_set) const;
    // An immutable copy of the values.
    bool fetch(TsArrayRef &r_array) const;

    TsNameRef getname() const { return m_name; }
    TsObjectPropertySet *getnext() const { return m_next; }
    void setnext(TsObjectPropertySet *p_next) { m_next = p_next; }

private:
    friend class TsObject;
    TsObjectPropertySet() : m_next(nullptr), m_name(nullptr), m_values(nullptr) {}

    TsObjectPropertySet *m_next; // the following set; not owned by this set
    TsNameRef m_name;            // owned
    TsArrayRef m_values;         // owned, mutable
};

// One pattern slot of an object: the pattern's image id and, while the
// object is open, the pattern made from it (not owned here).
struct TsPatternEntry
{
    uint32_t id;
    void *pattern;
};

// Bits of the pattern word of the object record (the low 4 bits count the
// pattern entries).
constexpr uint16_t kTsObjectRecordPatternCountMask = 0x000F;
constexpr uint16_t kTsObjectRecordExtended = 0x0010;
constexpr uint16_t kTsObjectRecordBlendLevel = 0x0020;
constexpr uint16_t kTsObjectRecordNoFocusBorder = 0x0040;
constexpr uint16_t kTsObjectRecordExtraFlag2 = 0x0080;
constexpr uint16_t kTsObjectRecordScriptAtEnd = 0x0100;
constexpr uint16_t kTsObjectRecordCantSelect = 0x0200;
constexpr uint16_t kTsObjectRecordInk = 0x0400;
constexpr uint16_t kTsObjectRecordAltId = 0x0800;
constexpr uint16_t kTsObjectRecordToolTip = 0x1000;
constexpr uint16_t kTsObjectRecordShadowOffset = 0x2000;
constexpr uint16_t kTsObjectRecordBorderWidth = 0x4000;
constexpr uint16_t kTsObjectRecordPropSets = 0x8000;

// Flags of the object part of the extended block.
constexpr uint32_t kTsObjectExtendedArrayPropSets = 0x01;
constexpr uint32_t kTsObjectExtendedBehavior = 0x02;
constexpr uint32_t kTsObjectExtendedBitmapEffects = 0x04;
constexpr uint32_t kTsObjectExtendedLayerMode = 0x08;
constexpr uint32_t kTsObjectExtendedFontFlags = 0x10;

// Font flag bits: the three attributes the object sets itself (font 0x01,
// style 0x02, size 0x04), and the encoding bits records look at.
constexpr uint8_t kTsFontFlagOwnAttributes = 0x07;
constexpr uint8_t kTsFontFlagUnicode = 0x40;
constexpr uint8_t kTsFontFlagInheritedUnicode = 0x80;

// The text attributes an object sets itself (Part of its font flags says
// which): the font name (null when not set), the size and the style word
// (0 when not set).
struct TsObjectFontAttrs
{
    TsNameRef name;
    uint16_t style;
    uint16_t size;
};

// Masks of setfontattrs: which attributes it replaces.
constexpr uint32_t kTsFontAttrsName = 0x01;
constexpr uint32_t kTsFontAttrsStyle = 0x02;
constexpr uint32_t kTsFontAttrsSize = 0x04;

// The attributes an object without owner ends its effective walk with.
constexpr const char *kTsObjectDefaultTextFont = "helvetica";
constexpr uint16_t kTsObjectDefaultTextSize = 14;
constexpr uint16_t kTsObjectDefaultTextStyle = 0x55;


// The tag byte of a property set written after a record.
constexpr uint8_t kTsObjectTypePropertySetTag = 24;

// The colour and pattern entries of an object's slots, kept in slot order
// in its arrays.
struct TsObjectColorSlots
{
    static bool hascolor(const TsObject *p_object, uint32_t p_slot);
    static bool haspattern(const TsObject *p_object, uint32_t p_slot);
    // The slot's entry; the slot must hold one.
    static TsColor &color(TsObject *p_object, uint32_t p_slot);
    static TsStringRef &colorname(TsObject *p_object, uint32_t p_slot);
    static TsPatternEntry &pattern(TsObject *p_object, uint32_t p_slot);
    // Adds an empty entry for the slot (none when there is one); false when
    // memory runs out. The destroy forms remove the slot's entry, if any.
    static bool createcolor(TsObject *p_object, uint32_t p_slot);
    static void destroycolor(TsObject *p_object, uint32_t p_slot);
    static bool createpattern(TsObject *p_object, uint32_t p_slot);
    static void destroypattern(TsObject *p_object, uint32_t p_slot);
};

// One entry of an object type's properties array: the key and the property
// it reads.
struct TsPropertiesListEntry
{
    const char *key;
    uint32_t property;
};
// The properties array's list for objects of [p_type]; null (and a count
// of 0) for a type that has none.
const TsPropertiesListEntry *TsObjectGetPropertiesList(uint32_t p_type, uint32_t &r_count);

class TsObject : public TsDLlist
{
    friend class TsObjectHandle;

public:
    TsObject();
    // Destroys the object in the fixed order of its lifecycle. An object
    // still open is closed here only as far as the base can (a derived close
    // is out of reach from a base destructor): delete through destroy.
    ~TsObject() override;
    TsObject &operator=(const TsObject &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // [SECTION] Lifecycle

    // Closes the object (through the derived close) as often as it is open,
    // then deletes it. Every owner and the deletion queue delete this way.
    void destroy();
    // Counts one more opening; the first takes an id from the stack when the
    // object has none (once stacks draw ids).
    virtual void open();
    // Counts one less; the last frees what the shown object held: an
    // attached menu, the selection, its handler list under Tsfreescripts.
    virtual void close();
    uint32_t getopencount() const { return m_open_count; }
    // Queues the object on Tstodelete for the main loop to free; its weak
    // handle reads as gone from now on. The caller has taken the object out
    // of its owner's ring.
    void scheduledelete();
    // Takes the object out of its stack's id cache when it is there.
    void uncache();
    // The object's weak handle with one more reference for the caller.
    TsObjectHandle *gethandle();

    // The base operations that containers and controls override.
    virtual bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);
    // The base cannot delete, paste or undo itself: each writes one line to
    // the standard error stream; del answers false.
    virtual bool del();
    virtual void paste();
    virtual void undo(Ustruct *p_undo);
    // The undo list drops the state it kept for the object.
    virtual void freeundo(Ustruct *p_undo) {}
    // Keyboard focus: nothing in the base.
    virtual void kfocus() {}
    virtual void kunfocus() {}
    // A key press ([p_text] the key's characters, maybe empty; [p_key] its
    // key symbol): "rawKeyDown", then the function, special-key, modified
    // or plain "keyDown" message, the accelerators and the editing
    // shortcuts (object_events.cpp); answers whether something took it.
    virtual bool kdown(TsStringRef p_text, uint32_t p_key);
    // A key release: "rawKeyUp", then "keyUp" for a printable key that is
    // no arrow; answers whether a handler took either.
    virtual bool kup(TsStringRef p_text, uint32_t p_key);
    // Whether the object can take the keyboard focus by Tab now:
    // traversalOn, not focused, enabled, shown (or invisibles shown).
    virtual bool kfocusnext(bool p_top);
    virtual bool kfocusprev(bool p_bottom);
    // A press and release of mouse button [p_which] (1 left, 2 middle, 3
    // right); [p_release]: it went up outside the window. The base routes
    // them to an attached menu and answers false without one.
    virtual bool mdown(uint16_t p_which);
    virtual bool mup(uint16_t p_which, bool p_release);
    // The pointer drags from the object: "dragStart", then the object is
    // the drag target.
    virtual void mdrag();
    // [p_control] asks for the mouse focus: passed up to the owner.
    virtual void mfocustake(TsControl *p_control);
    // Closes the menu this object has popped up ([p_kill]: the menu also
    // leaves its focused item): the attached menu stack (object_menus.cpp).
    virtual void closemenu(bool p_kill, bool p_disarm);

    // [SECTION] Attached menus (object_menus.cpp)

    // Pops [p_menu] up as this object's menu: the object becomes the open
    // menu's owner (the menuObject), which the pointer and keys reach
    // first. False, changing nothing, while any menu is attached.
    bool attachmenu(TsStack *p_menu);
    // The attached menu's handling, while kTsObjectStateMenuAttached is
    // set: the pointer ([p_x], [p_y] in the coordinates of the stack under
    // it) goes to the menu; a press outside it closes it; a release away
    // from where it popped up resolves the pick and closes it; a key no
    // handler took (the end of kdown): Escape closes it, Return, Enter and
    // space pick the focused item, another key the item of that mnemonic.
    bool attachedmfocus(int32_t p_x, int32_t p_y);
    bool attachedmdown(uint16_t p_which);
    bool attachedmup(uint16_t p_which, bool p_release);
    bool attachedkdown(TsStringRef p_text, uint32_t p_key);
    // The pointer moved to ([p_x], [p_y]): answers whether it was taken.
    virtual bool mfocus(int32_t p_x, int32_t p_y);
    // What a pick of this control as the item of a menu stack says, picked
    // by the mouse or, with [p_by_key], by a key: a new reference in
    // [r_pick]; a list's line chosen in [r_line] (untouched by items that
    // have no lines). False for no pick (a cascade item by the mouse, or an
    // object that is no item).
    virtual bool getmenupick(bool p_by_key, TsStringRef &r_pick, uint16_t &r_line) { return false; }
    // As the item of a menu made of controls: whether its name holds its
    // tag, and the item (or the item of its submenu) whose accelerator is
    // [p_key] with [p_modifiers]: its pick (its name when [p_by_name], else
    // its label; a submenu's after "|") in [r_pick], a new reference, and
    // whether it is disabled. False when it has none.
    virtual bool ismenutagged() const { return false; }
    virtual bool findmenuaccel(uint32_t p_key, uint16_t p_modifiers, bool p_by_name, TsStringRef &r_pick,
                               bool &r_disabled)
    {
        return false;
    }
    virtual void munfocus() {} // nothing in the base
    virtual bool doubledown(uint16_t p_which) { return false; }
    virtual bool doubleup(uint16_t p_which) { return false; }
    virtual int16_t gettransient() const { return 0; }
    virtual void setrect(const TsRectangle &p_rect) { m_rect = p_rect; }
    const TsRectangle &getrect() const { return m_rect; }
    virtual void select();
    virtual void deselect();
    virtual void recompute() {} // nothing in the base: no layout to redo
    // What cards and groups do to their children's order: move [p_control]
    // to just below [p_before] (to the top when null), take it out, put it
    // in just below [p_before]. The control (and [p_before] when given to
    // the move) must be the container's own; the base does nothing.
    virtual void relayercontrol(TsControl *p_control, TsControl *p_before) {}
    virtual void relayercontrol_remove(TsControl *p_control) {}
    virtual void relayercontrol_insert(TsControl *p_control, TsControl *p_before) {}
    // Binds the behaviour reference to its button (once stacks can find it).
    virtual bool resolveparentscript();

    // [SECTION] Pickles (pickle.cpp)

    // A new pickle, legacy multi-version sections with [p_legacy]; null when
    // its memory cannot be had.
    static TsPickleContext *startpickling(bool p_legacy);
    // Appends a section for [p_object] with the per-card data of card
    // [p_part] (0 for none); a failing section marks the context and keeps
    // the length 0. A null context does nothing.
    static void continuepickling(TsPickleContext *p_context, TsObject *p_object, uint32_t p_part);
    // Frees the context, handing its bytes out as a new value in [r_data]
    // (left null when memory runs out); a null context leaves [r_data] alone.
    static void stoppickling(TsPickleContext *p_context, TsDataRef &r_data);
    // [p_object] in the ordinary form; false, with no data, when the pickle
    // could not be made or its section failed.
    [[nodiscard]] static bool pickle(TsObject *p_object, uint32_t p_part, TsDataRef &r_data);
    // The objects of [p_data] rebuilt for [p_target], one per section, as a
    // ring the caller owns; null when the data is empty or any section fails
    // (the objects already rebuilt deleted).
    static TsObject *unpickle(TsDataRef p_data, TsStack *p_target);

    // [SECTION] Records

    // Writes the common object record in the format Tsstackfileversion
    // names; [p_part] not 0 (a card meant, as pickles do) writes the id as
    // 0; [p_force_extended] asks for the extended block (from 2700 on).
    virtual IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_extended);
    // Reads the common object record of a file of [p_version] (the tag
    // byte is read). What was read before a failure stays in the object.
    virtual IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version);
    // The object part of the extended block; class overrides write their
    // own tagged part first.
    virtual IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part);
    // Reads the object part from [p_remaining] bytes of the block; class
    // overrides read theirs and pass on what is left.
    virtual IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining);
    // For classes without extended data of their own: an empty tag, then
    // the object part; and the reader that steps over a class part.
    IO_stat defaultextendedsave(TsObjectOutputStream &p_stream, uint32_t p_part);
    IO_stat defaultextendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining);

    // The property sets written after a record: in the current format each
    // set as tag 24, name and typed value; before 7000 each named set's
    // flat part. The readers take the entries until another byte comes,
    // which they step back over.
    IO_stat savepropsets(TsSystemFileHandle *p_handle);
    IO_stat loadpropsets(TsSystemFileHandle *p_handle, uint32_t p_version);
    // The legacy formats' parts of the sets inside the object record: the
    // flat part of the empty-named set, and the nested parts of all sets in
    // the extended block.
    IO_stat saveunnamedpropset_legacy(TsSystemFileHandle *p_handle);
    IO_stat loadunnamedpropset_legacy(TsSystemFileHandle *p_handle);
    bool hasarraypropsets_legacy() const;
    uint32_t measurearraypropsets_legacy() const;
    IO_stat savearraypropsets_legacy(TsObjectOutputStream &p_stream);
    IO_stat loadarraypropsets_legacy(TsObjectInputStream &p_stream);

    // The control this object is, or null (the records look at controls'
    // effects and layer modes).
    virtual TsControl *ascontrol() { return nullptr; }

    // The colours, colour names and patterns that are set, in slot order.
    uint16_t getcolorbits() const { return m_color_bits; }
    uint16_t getcolorcount() const { return m_color_count; }
    const TsColor *getcolors() const { return m_colors; }
    // Null for a colour given without a name.
    TsStringRef getcolorname(uint16_t p_index) const { return p_index < m_color_count ? m_color_names[p_index] : nullptr; }
    uint16_t getpatterncount() const { return m_pattern_count; }
    const TsPatternEntry *getpatterns() const { return m_patterns; }
    // Replaces the colours: [p_bits] names the slots; [p_colors] and
    // [p_names] (null entries allowed, retained) hold [p_count] entries.
    bool setcolors(uint16_t p_bits, uint16_t p_count, const TsColor *p_colors, const TsStringRef *p_names);
    // Replaces the patterns with [p_count] ids; their slots are bits 8 to 15
    // of the colour bits.
    bool setpatterns(uint16_t p_slots, uint16_t p_count, const uint32_t *p_ids);

    // [SECTION] Drawing (objects/object_draw.cpp, objects/object_borders.cpp)

    // The effective value of colour slot [p_slot] for drawing into
    // [p_context] on behalf of [p_asker]: true with [r_color] for a colour,
    // false with [r_pattern] (null while its owner is closed or the image
    // is missing) and its origin for a pattern. The walk goes up the owners
    // to the stack, then takes the slot's default.
    bool getforecolor(uint32_t p_slot, bool p_reversed, bool p_hilite, TsColor &r_color, TsPattern *&r_pattern, int16_t &r_x,
                      int16_t &r_y, TsContext *p_context, TsObject *p_asker);
    // Loads the effective value of [p_slot] into [p_context]: a colour as
    // the solid foreground, a pattern tiled from its origin, a pattern
    // without an image stippled.
    void setforeground(TsContext *p_context, uint32_t p_slot, bool p_reversed, bool p_hilite);
    // Makes the pattern of every pattern slot from its image id through the
    // pattern list, and gives them back; open and close call them.
    void allocpatterns();
    void freepatterns();
    // A 3-D bevel of [p_width] round [p_rect]: raised for etch 0 and 1,
    // sunken for 2 and 3; its form depends on the look.
    void draw3d(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch, uint32_t p_width);
    // A plain border of [p_width] inside [p_rect] in the border colour.
    void drawborder(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width);
    // A drop shadow of [p_offset] in the shadow colour: below and right of
    // [p_rect] when positive, above and left inside it when negative.
    void drawshadow(TsContext *p_context, const TsRectangle &p_rect, int32_t p_offset);
    // Moves the object's rectangle relative to [p_rect]: horizontal codes 1
    // to 5 (left outside to right outside), vertical 6 to 10 (above to
    // below); any other code keeps that coordinate.
    void positionrel(const TsRectangle &p_rect, uint32_t p_horizontal, uint32_t p_vertical);
    // The object drawn by itself into new pixels (objects/object_snapshot.cpp):
    // a control's rectangle with its transient margin (grown to its bitmap
    // effects with [p_with_effects]) or a card's, cut to [p_region] when
    // given, squeezed to [p_size] when given, at [p_scale] pixels a point.
    // False, with nothing made, for a stack, an empty area or a picture too
    // large to allocate.
    bool snapshot(const TsRectangle *p_region, const TsPoint *p_size, float p_scale, bool p_with_effects,
                  TsObjectSnapshot &r_snapshot);
    // [SECTION] Shapes and intersection (objects/object_shape.cpp)
    // Fills [r_shape] with the object's outline; the base answers the
    // complex shape of its rectangle. Every locked shape is unlocked.
    virtual bool lockshape(TsObjectShape &r_shape);
    virtual void unlockshape(TsObjectShape &p_shape);
    // Whether the object and [p_other] overlap: their rectangles (in root
    // coordinates, each through its own stack) with [p_threshold] 0; else
    // pixels of both whose alpha reaches [p_threshold]; never from 256 up.
    bool intersects(TsObject *p_other, uint32_t p_threshold);
    // The stored text height (0: not set).
    uint16_t gettextheight() const { return m_text_height; }

    // [SECTION] Text attributes
    // The object's own font name, size and style; what it does not set it
    // takes from its owner, up the owner chain, and an object without owner
    // from the fixed defaults ("helvetica", 14, plain).

    // Mask 0 clears every attribute; otherwise each attribute of [p_mask]
    // is replaced (a null or empty name, a size or style of 0 clears it).
    // False when memory runs out (the attributes are then unchanged).
    bool setfontattrs(uint32_t p_mask, TsNameRef p_name, uint16_t p_size, uint16_t p_style);
    void clearfontattrs();
    bool hasfontattrs() const { return (m_font_flags & kTsFontFlagOwnAttributes) != 0; }
    // The object's own attributes record, null when it never set one.
    const TsObjectFontAttrs *getfontattrs() const { return m_font_attrs; }
    // The effective attributes: [r_name] is borrowed (valid while the
    // objects on the owner chain keep their attributes). These are what a
    // text measurer of the object uses.
    void getfontattsnew(TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const;
    TsNameRef gettextfont() const;
    uint16_t gettextsize() const;
    uint16_t gettextstyle() const;
    // The stored text height, else four thirds of the effective size.
    uint16_t geteffectivetextheight() const;
    uint8_t getfontflags() const { return m_font_flags; }
    void setfontflags(uint8_t p_flags) { m_font_flags = p_flags; }
    // Whether the object's record carries a font record: an own attribute
    // or the Unicode bit, a text height, or an owner with the Unicode bit.
    bool needtosavefontrecord() const;
    // Whether the object's font is a Unicode one: its text is Unicode, or it
    // was read from (or inherited) a Unicode entry of the font table.
    bool hasunicodefont() const { return (m_font_flags & (kTsFontFlagUnicode | kTsFontFlagInheritedUnicode)) != 0; }
    // The logical font table index of the effective attributes.
    uint16_t savefontattrs() const;
    // Takes the attributes of logical font [p_index] that the object owns
    // (its own bits say which); the others stay inherited.
    void loadfontattrs(uint16_t p_index);

    // The font an open object holds, made from its effective attributes
    // when it sets one itself, else its owner's shared (null while closed,
    // for images, and without the text floor's fonts). It is mapped when
    // first asked for while open (fetchfont), so that objects that show no
    // text never load the font libraries, and mapped again when any
    // object's attributes or owner changed since; close releases it.
    TsFont *getfont() const;
    TsFont *fetchfont();
    void mapfont();
    void unmapfont();
    // After a font change higher up, [p_owner_font] the owner's font now:
    // whether the object's font changed. Stacks, cards, groups and fields
    // pass their new font on to their contents.
    virtual bool recomputefonts(TsFont *p_owner_font);
    // The bounds of [p_text] in the object's font: {0, -ascent, width,
    // ascent + descent}, the width 0 for empty text; a closed object
    // measures with a font of its own made for the call. [p_flag] is unused.
    TsRectangle measuretext(TsStringRef p_text, bool p_flag);

    // A stack's font index, from its common record to the end of its
    // stack record; and whether behaviour references were loaded that the
    // stack reader resolves once the stack is complete.
    static uint16_t s_last_font_index;
    static bool s_loaded_parent_script_reference;

    // [SECTION] Identity

    uint32_t getid() const { return m_id; }
    // An object that had an id and takes another may leave card entries
    // naming the old one.
    void setid(uint32_t p_id)
    {
        if (m_id != 0 && m_id != p_id)
            TsCardControlsMayHaveGone();
        m_id = p_id;
    }
    // The owner on the message path: not owned.
    TsObject *getparent() const { return m_parent; }
    void setparent(TsObject *p_parent)
    {
        m_parent = p_parent;
        TsMessagePathChanged();
        Tsobjectfontgeneration++;
    }
    TsNameRef getname() const { return m_name; }
    // Replaces the name (new reference).
    void setname(TsNameRef p_name);
    // Caseless comparison of the name with [p_name].
    bool hasname(TsNameRef p_name) const;

    // The object type code; 0 for the base class.
    virtual uint32_t gettype() const { return kTsObjectTypeNone; }
    // The type word of the name forms ("control" for the base class).
    virtual const char *gettypestring() const;
    // The stack the object belongs to: the owner's; none above the top.
    virtual TsObject *getstack();
    // The name and id forms (property codes 215-222) as a new string; false
    // for any other code or when the owner's long form fails.
    bool names(uint32_t p_which, TsValueRef &r_value);

    uint32_t getstate(uint32_t p_mask) const { return m_state & p_mask; }
    // Sets ([p_on]) or clears the bits [p_mask] of the state word.
    void setstate(bool p_on, uint32_t p_mask);
    uint32_t getflags() const { return m_flags; }
    // The flag helpers: set or clear the bits [p_mask]; the change forms
    // answer whether any bit changed.
    void setflag(bool p_on, uint32_t p_mask);
    void setextraflag(bool p_on, uint8_t p_mask);
    bool changeflag(bool p_on, uint32_t p_mask);
    bool changeextraflag(bool p_on, uint8_t p_mask);
    bool changestate(bool p_on, uint32_t p_mask);
    uint8_t getextraflags() const { return m_extra_flags; }
    void allowmessages(bool p_allow) { setstate(!p_allow, kTsObjectStateNoMessages); }
    // Visible, also through every group above it.
    bool isvisible() const;
    // With [p_only_self] whether the object's own cantSelect is clear;
    // otherwise whether no object up to (not including) the stack has it.
    bool isselectable(bool p_only_self) const;
    void setname_cstring(const char *p_name);
    TsStringRef gettooltip() const { return m_tooltip; }
    // Replaces the tooltip (new reference).
    void settooltip(TsStringRef p_tip);
    void setborderwidth(uint8_t p_width) { m_border_width = p_width; }
    void setshadowoffset(int8_t p_offset) { m_shadow_offset = p_offset; }
    void setink(uint8_t p_ink) { m_ink = p_ink; }
    void setopacity(uint8_t p_opacity) { m_opacity = p_opacity; }
    void settextheight(uint16_t p_height) { m_text_height = p_height; }
    uint16_t getaltid() const { return m_alt_id; }
    void setaltid(uint16_t p_id) { m_alt_id = p_id; }
    uint8_t getborderwidth() const { return m_border_width; }
    int8_t getshadowoffset() const { return m_shadow_offset; }
    uint8_t getink() const { return m_ink; }
    uint8_t getopacity() const { return m_opacity; }
    uint16_t getauxflags() const { return m_aux_flags; }
    // Sets ([p_on]) or clears the bits [p_mask] of the auxiliary flags.
    void setauxflags(bool p_on, uint16_t p_mask) { m_aux_flags = p_on ? uint16_t(m_aux_flags | p_mask) : uint16_t(m_aux_flags & ~p_mask); }
    // The property-change mark: when the object reports changes, sets
    // [p_bits] of its auxiliary flags and Tsobjectpropertieschanged.
    void markpropertychange(uint16_t p_bits);

    // [SECTION] Behaviour

    // The behaviour use (owned), null without a behaviour.
    TsParentScriptUse *getparentscriptuse() const { return m_behavior; }
    // Takes over [p_use] as the object's behaviour, releasing a former one.
    void setparentscriptuse(TsParentScriptUse *p_use);

    // [SECTION] Script and handlers

    TsStringRef getscript() const { return m_script; }
    // Replaces the script (new reference) and forgets its parse: the next
    // need parses the new text, and a former failure no longer counts.
    void setscript(TsStringRef p_script);
    TsHandlerlist *gethandlers() const { return m_handlers; }
    uint8_t gethandlerbits() const { return m_handler_bits; }
    uint32_t getscriptdepth() const { return m_script_depth; }

    // Parses the script into the handler list; false when it does not
    // parse (or is known not to, unless [p_force]). With [p_report] a failure
    // is reported through "scriptParsingError" and Tsperror is emptied;
    // without it the errors stay in Tsperror.
    bool parsescript(bool p_report, bool p_force);
    // Asks the environment to edit the script: "editScript" with the long id
    // (and [p_at], the position, when not null) goes to the current card of
    // the object's stack.
    void editscript(TsStringRef p_at);
    // The handler of [p_type] named [p_name], private ones included; the
    // script is parsed first when needed (without reporting). Null for none.
    TsHandler *findhandler(Handler_type p_type, TsNameRef p_name);
    // Runs [p_handler] of this object's script with [p_params] in a fresh
    // context; a failure adds kTsExecErrorObject with the object's long id.
    Exec_stat exechandler(TsHandler *p_handler, TsParameter *p_params);
    // The bracket of exechandler's run, for a call that runs a handler of
    // the object's own script itself (TsHandler::callframe): see
    // TsObjectBeginRun and TsObjectEndRun.
    bool beginownrun(TsHandler *p_handler);
    void endownrun(Exec_stat p_stat);

    // Whether the script (parsed first when needed, errors unreported) has
    // a handler of [p_type] named [p_name], private ones included.
    bool hashandler(Handler_type p_type, TsNameRef p_name);
    // Whether the object or a behaviour up its chain has a public message
    // handler, a "before" or an "after" handler named [p_name]; only lists
    // already parsed are looked at.
    bool handlesmessage(TsNameRef p_name);
    // Runs [p_handler] of the behaviour of [p_use] for this object: the
    // behaviour's list, this object's copy of its script locals; a failure
    // adds kTsExecErrorObject with the behaviour button's long id.
    Exec_stat execparenthandler(TsHandler *p_handler, TsParameter *p_params, TsParentScriptUse *p_use);

    // [SECTION] Messages

    // Sends [p_name] to the object (Algorithms of message delivery): 1
    // handled, 8 passed, 10 not handled, 0 error. [p_send]: from the send
    // command or a pending message (no result clearing, no error report);
    // [p_force]: deliver even to a disabled object.
    Exec_stat message(TsNameRef p_name, TsParameter *p_params = nullptr, bool p_changedefault = true, bool p_send = false,
                      bool p_force = false);
    // message with one to four arguments holding the values (null ends the
    // list) or the integers given.
    Exec_stat message_with_valueref_args(TsNameRef p_name, TsValueRef p_value, TsValueRef p_value2 = nullptr,
                                         TsValueRef p_value3 = nullptr, TsValueRef p_value4 = nullptr);
    Exec_stat message_with_args(TsNameRef p_name, int32_t p_value);
    Exec_stat message_with_args(TsNameRef p_name, int32_t p_value, int32_t p_value2);
    // Delivers [p_name] of any handler type with the object as the target,
    // front scripts first; no locks, abort key or error report here.
    Exec_stat dispatch(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);
    // Sends [p_name] only when the object or a behaviour up its chain has
    // one of the handler bits [p_mask]; 1 without sending otherwise.
    Exec_stat conditionalmessage(uint8_t p_mask, TsNameRef p_name);
    // Delivers a pending message of the queue; "idle" only to an open object
    // whose script handles it, under the browse tool, queued again after.
    virtual void timer(TsNameRef p_name, TsParameter *p_params);
    // Sends "help" and goes back to the tool chosen before the help tool.
    void help();
    // The message watcher: "messageHandled" or "messageNotHandled" with the
    // handler type's watcher name and [p_name].
    void sendmessage(Handler_type p_type, TsNameRef p_name, bool p_handled);
    // Reports the recorded errors as "errorDialog" (execution errors, parse
    // errors) to the object that locked errors or where they arose, and
    // clears them.
    void senderror();
    // Offers a message, call or property request to the object's own
    // script, then, when [p_passing] is given and it was passed or not
    // handled, to the owner.
    virtual Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing);
    // What handle does after the object's own handling ended with
    // [p_stat]: the owners when it passed or did not handle, and the error
    // object. A call that ran the object's own handler directly goes on
    // here, as handle would have.
    virtual Exec_stat handleowners(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing,
                                   Exec_stat p_stat);
    // Whether handle is handleself followed by handleowners, with nothing
    // before: so for the engine's stacks, open cards and controls whose
    // script is parsed and which have no behaviour. (Inline: every call a
    // script makes to its own object's handler asks.)
    bool handlesselfplainly()
    {
        // handleself parses the script first: that must be nothing to do.
        if (m_behavior != nullptr || m_handlers == nullptr || (m_handler_bits & kTsHandlerBitParseFailed) != 0 ||
            m_parent == nullptr || (m_call_state & kTsObjectCallScriptEmpty) != 0)
            return false;
        // An object's type is fixed when it is made: asked once.
        uint8_t t_kind = (m_call_state & kTsObjectCallKindMask) >> kTsObjectCallKindShift;
        if (t_kind == kTsObjectHandlingUnknown)
        {
            t_kind = handlingkind();
            m_call_state = uint8_t((m_call_state & ~kTsObjectCallKindMask) | (t_kind << kTsObjectCallKindShift));
        }
        // A closed card cleans itself up before its own handling.
        return t_kind == kTsObjectHandlingPlain || (t_kind == kTsObjectHandlingCard && m_open_count != 0);
    }
    // How the object's type handles: see handlesselfplainly.
    uint8_t handlingkind() const
    {
        switch (gettype())
        {
        case kTsObjectTypeCard:
            return kTsObjectHandlingCard;
        case kTsObjectTypeStack:
        case kTsObjectTypeGroup:
        case kTsObjectTypeButton:
        case kTsObjectTypeScrollbar:
        case kTsObjectTypePlayer:
        case kTsObjectTypeImage:
        case kTsObjectTypeGraphic:
        case kTsObjectTypeEPS:
        case kTsObjectTypeField:
            return kTsObjectHandlingPlain;
        default:
            return kTsObjectHandlingOther;
        }
    }
    static constexpr uint8_t kTsObjectHandlingUnknown = 0;
    static constexpr uint8_t kTsObjectHandlingPlain = 1;
    static constexpr uint8_t kTsObjectHandlingCard = 2;
    static constexpr uint8_t kTsObjectHandlingOther = 3;
    static constexpr uint8_t kTsObjectCallScriptEmpty = 0x01;
    static constexpr uint8_t kTsObjectCallKindShift = 1;
    static constexpr uint8_t kTsObjectCallKindMask = 0x06;
    // The object's own handling: the behaviours' "before" handlers, its
    // script, the behaviour chain when that passes or has none, the
    // behaviours' "after" handlers.
    Exec_stat handleself(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);
    // The behaviour chain's first public handler of [p_type] named [p_name]
    // that does not pass; 10 when none takes it.
    Exec_stat handleparent(Handler_type p_type, TsNameRef p_name, TsParameter *p_params);

    // Runs [p_text] as the body of a handler of the object; the statements'
    // result is left in the result variable. False when the text does not
    // parse or does not end normally (the execution errors are then cleared).
    bool domess(TsStringRef p_text);
    // Runs the command [p_name] as the body of a handler of the object with
    // the values of [p_params] bound to its arguments, never turned into
    // script text, so that a value holding a line break or a quote stays one
    // value. False when [p_name] is no command word, or the command does not
    // parse or does not end normally (the execution errors are then cleared).
    bool domess(TsNameRef p_name, TsParameter *p_params);
    // Evaluates [p_text] as an expression in the object's context into
    // [r_value] (a new reference); on failure [r_value] is the text "Error
    // parsing expression\n" and [ctxt] is in error.
    void eval(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);

    // [SECTION] Properties

    // The table properties: the first row of the class's table chain (then
    // of the mode table) that serves [p_which] with [p_effective] and, when
    // [p_index] is a non-empty name, the keyed form. No row, or a row
    // without the accessor needed, adds kTsExecErrorNoGetProperty (reading) or kTsExecErrorNoSetProperty (setting) to
    // Tseerror at (0, 0) and answers false with the context's status
    // alone; an accessor's failure answers false with the context in error.
    bool getprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                 TsExecValue &r_value);
    bool setprop(TsExecContext &ctxt, uint32_t p_part, uint32_t p_which, TsNameRef p_index, bool p_effective,
                 TsExecValue p_value);

    // The rows of every object, and the table records; subclasses answer
    // their own tables, chained to these.
    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsPropertyTable kModePropertyTable;
    virtual const TsPropertyTable *getpropertytable() const { return &kPropertyTable; }
    virtual const TsPropertyTable *getmodepropertytable() const { return &kModePropertyTable; }

    // [SECTION] Property accessors (the rows' getters and setters)

    void GetId(TsExecContext &ctxt, uint32_t &r_id);
    virtual void SetId(TsExecContext &ctxt, uint32_t p_id);
    void GetAbbrevId(TsExecContext &ctxt, TsStringRef &r_id);
    void GetLongId(TsExecContext &ctxt, TsStringRef &r_id);
    void GetName(TsExecContext &ctxt, TsStringRef &r_name);
    virtual void SetName(TsExecContext &ctxt, TsStringRef p_name);
    void GetShortName(TsExecContext &ctxt, TsStringRef &r_name);
    void GetAbbrevName(TsExecContext &ctxt, TsStringRef &r_name);
    void GetLongName(TsExecContext &ctxt, TsStringRef &r_name);
    // The owner's name forms; no value without an owner.
    void GetOwner(TsExecContext &ctxt, TsStringRef &r_owner);
    void GetShortOwner(TsExecContext &ctxt, TsStringRef &r_owner);
    void GetAbbrevOwner(TsExecContext &ctxt, TsStringRef &r_owner);
    void GetLongOwner(TsExecContext &ctxt, TsStringRef &r_owner);
    void GetAltId(TsExecContext &ctxt, uint32_t &r_id);
    void SetAltId(TsExecContext &ctxt, uint32_t p_id);
    void GetScript(TsExecContext &ctxt, TsStringRef &r_script);
    void SetScript(TsExecContext &ctxt, TsStringRef p_script);
    void GetCustomPropertySet(TsExecContext &ctxt, TsStringRef &r_name);
    void SetCustomPropertySet(TsExecContext &ctxt, TsStringRef p_name);
    void GetCustomProperties(TsExecContext &ctxt, TsValueRef &r_array);
    void SetCustomProperties(TsExecContext &ctxt, TsValueRef p_array);
    void GetCustomPropertiesElement(TsExecContext &ctxt, TsNameRef p_set, TsValueRef &r_array);
    void SetCustomPropertiesElement(TsExecContext &ctxt, TsNameRef p_set, TsValueRef p_array);
    void GetCustomKeys(TsExecContext &ctxt, TsStringRef &r_keys);
    void SetCustomKeys(TsExecContext &ctxt, TsStringRef p_keys);
    void GetCustomKeysElement(TsExecContext &ctxt, TsNameRef p_set, TsStringRef &r_keys);
    void SetCustomKeysElement(TsExecContext &ctxt, TsNameRef p_set, TsStringRef p_keys);
    // The properties array: the listed properties of the object's type
    // under their keys (part: the card meant).
    void GetProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void GetEffectiveProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void SetProperties(TsExecContext &ctxt, uint32_t p_part, TsArrayRef p_array);
    void DoGetProperties(TsExecContext &ctxt, uint32_t p_part, bool p_effective, TsArrayRef &r_array);

    // Text attributes: the plain forms read what the object sets itself
    // (nothing when unset), the effective forms what is in force. The font
    // name ends at its first comma; a new size clears the text height.
    void GetTextFont(TsExecContext &ctxt, TsStringRef &r_font);
    virtual void SetTextFont(TsExecContext &ctxt, TsStringRef p_font);
    void GetEffectiveTextFont(TsExecContext &ctxt, TsStringRef &r_font);
    void GetTextSize(TsExecContext &ctxt, uint32_t *&r_size);
    virtual void SetTextSize(TsExecContext &ctxt, uint32_t *p_size);
    void GetEffectiveTextSize(TsExecContext &ctxt, uint32_t &r_size);
    void GetTextStyle(TsExecContext &ctxt, TsInterfaceTextStyle &r_style);
    virtual void SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style);
    void GetEffectiveTextStyle(TsExecContext &ctxt, TsInterfaceTextStyle &r_style);
    void GetTextHeight(TsExecContext &ctxt, uint32_t *&r_height);
    virtual void SetTextHeight(TsExecContext &ctxt, uint32_t *p_height);
    void GetEffectiveTextHeight(TsExecContext &ctxt, uint32_t &r_height);
    void GetTextAlign(TsExecContext &ctxt, int32_t *&r_align);
    void SetTextAlign(TsExecContext &ctxt, int32_t *p_align);
    void GetEffectiveTextAlign(TsExecContext &ctxt, int32_t &r_align);
    // One style by name (kTsExecErrorTextStyle for a name that is no style word), on the
    // object's own style or plain.
    void GetTextStyleElement(TsExecContext &ctxt, TsNameRef p_index, bool &r_set);
    void SetTextStyleElement(TsExecContext &ctxt, TsNameRef p_index, bool p_set);
    void GetEncoding(TsExecContext &ctxt, int32_t &r_encoding);

    // Colour slots 0 to 7 (fore, back, hilite, border, top, bottom, shadow,
    // focus). A slot holds a colour (with its text) or a pattern, never
    // both. The effective forms walk up the owners; at the top a colour is
    // "white" for back and hilite and "black" otherwise, a pixel the
    // screen's white for back and top and black otherwise, a pattern none.
    void GetColor(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, TsInterfaceNamedColor &r_color);
    // A colour whose text is present and empty removes the slot's colour.
    void SetColor(TsExecContext &ctxt, uint32_t p_slot, const TsInterfaceNamedColor &p_color);
    void GetPixel(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, uint32_t *&r_pixel);
    void SetPixel(TsExecContext &ctxt, uint32_t p_slot, uint32_t p_pixel);
    // Ids up to 135 are stored plus 136; stored ids 137 to 299 read back
    // less 136.
    void GetPattern(TsExecContext &ctxt, uint32_t p_slot, bool p_effective, uint32_t *&r_id);
    void SetPattern(TsExecContext &ctxt, uint32_t p_slot, uint32_t *p_id);
#define TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(m_slot_name)                                                          \
    void Get##m_slot_name##Color(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);                            \
    virtual void Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color);              \
    void GetEffective##m_slot_name##Color(TsExecContext &ctxt, TsInterfaceNamedColor &r_color);                   \
    void Get##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *&r_pixel);                                        \
    virtual void Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel);                                 \
    void GetEffective##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t &r_pixel);                                \
    void Get##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *&r_id);                                         \
    virtual void Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id);                                  \
    void GetEffective##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *&r_id);
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Fore)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Back)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Hilite)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Border)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Top)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Bottom)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Shadow)
    TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS(Focus)
#undef TS_OBJECT_SLOT_ACCESSOR_DECLARATIONS
    void GetPenPattern(TsExecContext &ctxt, uint32_t *&r_id);
    void SetPenPattern(TsExecContext &ctxt, uint32_t *p_id);
    void GetBrushPattern(TsExecContext &ctxt, uint32_t *&r_id);
    void SetBrushPattern(TsExecContext &ctxt, uint32_t *p_id);
    void GetPenBackColor(TsExecContext &ctxt, TsValueRef &r_value);
    void SetPenBackColor(TsExecContext &ctxt, TsValueRef p_value);
    void GetBrushBackColor(TsExecContext &ctxt, TsValueRef &r_value);
    void SetBrushBackColor(TsExecContext &ctxt, TsValueRef p_value);
    // All eight slots, one a line: colours in their text form, patterns in
    // decimal, empty lines for unset slots. Setting takes at most eight
    // lines; an empty line keeps its slot. A line that is no colour (kTsExecErrorColorValue)
    // stops the colours there; a line that is no number keeps its pattern
    // slot and fails the set only when it is the last one given.
    void GetColors(TsExecContext &ctxt, bool p_effective, TsStringRef &r_colors);
    void GetColors(TsExecContext &ctxt, TsStringRef &r_colors);
    void GetEffectiveColors(TsExecContext &ctxt, TsStringRef &r_colors);
    void SetColors(TsExecContext &ctxt, TsStringRef p_colors);
    void GetPatterns(TsExecContext &ctxt, bool p_effective, TsStringRef &r_patterns);
    void GetPatterns(TsExecContext &ctxt, TsStringRef &r_patterns);
    void GetEffectivePatterns(TsExecContext &ctxt, TsStringRef &r_patterns);
    void SetPatterns(TsExecContext &ctxt, TsStringRef p_patterns);

    // Geometry: every setter builds a whole new rectangle from the current
    // one (plain or effective as the row is) and hands it to SetRectProp,
    // which takes an effective rectangle back to a plain one, does nothing
    // for an unchanged one, and moves the object (a control through its
    // layer). A new width or height is at least 1 and keeps the centre
    // unless the location is locked.
    void SetRectProp(TsExecContext &ctxt, bool p_effective, const TsRectangle &p_rect);
    // The plain rectangle, or the effective one (the same for an object
    // whose model adds nothing around it).
    virtual TsRectangle getrectangle(bool p_effective) const { return m_rect; }
#define TS_OBJECT_GEOMETRY_DECLARATIONS(m_form)                                                                    \
    void Get##m_form##Rectangle(TsExecContext &ctxt, TsRectangle &r_rect);                                        \
    virtual void Set##m_form##Rectangle(TsExecContext &ctxt, TsRectangle p_rect);                                 \
    void Get##m_form##Width(TsExecContext &ctxt, uint32_t &r_width);                                              \
    virtual void Set##m_form##Width(TsExecContext &ctxt, uint32_t p_width);                                       \
    void Get##m_form##Height(TsExecContext &ctxt, uint32_t &r_height);                                            \
    virtual void Set##m_form##Height(TsExecContext &ctxt, uint32_t p_height);                                     \
    void Get##m_form##Left(TsExecContext &ctxt, int32_t &r_left);                                                 \
    void Set##m_form##Left(TsExecContext &ctxt, int32_t p_left);                                                  \
    void Get##m_form##Top(TsExecContext &ctxt, int32_t &r_top);                                                   \
    void Set##m_form##Top(TsExecContext &ctxt, int32_t p_top);                                                    \
    void Get##m_form##Right(TsExecContext &ctxt, int32_t &r_right);                                               \
    void Set##m_form##Right(TsExecContext &ctxt, int32_t p_right);                                                \
    void Get##m_form##Bottom(TsExecContext &ctxt, int32_t &r_bottom);                                             \
    void Set##m_form##Bottom(TsExecContext &ctxt, int32_t p_bottom);                                              \
    void Get##m_form##TopLeft(TsExecContext &ctxt, TsPoint &r_point);                                             \
    void Set##m_form##TopLeft(TsExecContext &ctxt, TsPoint p_point);                                              \
    void Get##m_form##TopRight(TsExecContext &ctxt, TsPoint &r_point);                                            \
    void Set##m_form##TopRight(TsExecContext &ctxt, TsPoint p_point);                                             \
    void Get##m_form##BottomLeft(TsExecContext &ctxt, TsPoint &r_point);                                          \
    void Set##m_form##BottomLeft(TsExecContext &ctxt, TsPoint p_point);                                           \
    void Get##m_form##BottomRight(TsExecContext &ctxt, TsPoint &r_point);                                         \
    void Set##m_form##BottomRight(TsExecContext &ctxt, TsPoint p_point);                                          \
    void Get##m_form##Location(TsExecContext &ctxt, TsPoint &r_point);                                            \
    void Set##m_form##Location(TsExecContext &ctxt, TsPoint p_point);
    TS_OBJECT_GEOMETRY_DECLARATIONS()
    TS_OBJECT_GEOMETRY_DECLARATIONS(Effective)
#undef TS_OBJECT_GEOMETRY_DECLARATIONS
    void GetLockLocation(TsExecContext &ctxt, bool &r_locked);
    void SetLockLocation(TsExecContext &ctxt, bool p_locked);

    // Appearance and state. The flag setters redraw when the bit changed;
    // the border width and shadow offset are kept in a byte (the offset
    // signed); a blend level above 100 acts as 100. The per-card forms take
    // the card meant.
    void GetShowBorder(TsExecContext &ctxt, bool &r_value);
    virtual void SetShowBorder(TsExecContext &ctxt, bool p_value);
    void GetShowFocusBorder(TsExecContext &ctxt, bool &r_value);
    virtual void SetShowFocusBorder(TsExecContext &ctxt, bool p_value);
    void GetBorderWidth(TsExecContext &ctxt, uint32_t &r_width);
    virtual void SetBorderWidth(TsExecContext &ctxt, uint32_t p_width);
    void GetOpaque(TsExecContext &ctxt, bool &r_value);
    virtual void SetOpaque(TsExecContext &ctxt, bool p_value);
    void GetShadow(TsExecContext &ctxt, TsInterfaceShadow &r_shadow);
    virtual void SetShadow(TsExecContext &ctxt, const TsInterfaceShadow &p_shadow);
    void GetShadowOffset(TsExecContext &ctxt, int32_t &r_offset);
    void SetShadowOffset(TsExecContext &ctxt, int32_t p_offset);
    void Get3D(TsExecContext &ctxt, bool &r_value);
    virtual void Set3D(TsExecContext &ctxt, bool p_value);
    // Shows or hides the object ([p_is_visible]: the value says visible);
    // an object losing or gaining visibility with the keyboard focus takes
    // it from its card.
    void SetVisibility(TsExecContext &ctxt, uint32_t p_part, bool p_value, bool p_is_visible);
    void GetVisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    virtual void SetVisible(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    void GetEffectiveVisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    void GetInvisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    virtual void SetInvisible(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    void GetEffectiveInvisible(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    void GetEnabled(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    virtual void SetEnabled(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    void GetDisabled(TsExecContext &ctxt, uint32_t p_part, bool &r_value);
    virtual void SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value);
    void GetSelected(TsExecContext &ctxt, bool &r_value);
    void SetSelected(TsExecContext &ctxt, bool p_value);
    void GetTraversalOn(TsExecContext &ctxt, bool &r_value);
    void SetTraversalOn(TsExecContext &ctxt, bool p_value);
    void GetInk(TsExecContext &ctxt, int32_t &r_ink);
    virtual void SetInk(TsExecContext &ctxt, int32_t p_ink);
    void GetCantSelect(TsExecContext &ctxt, bool &r_value);
    virtual void SetCantSelect(TsExecContext &ctxt, bool p_value);
    void GetEffectiveCantSelect(TsExecContext &ctxt, bool &r_value);
    void GetBlendLevel(TsExecContext &ctxt, uint32_t &r_level);
    virtual void SetBlendLevel(TsExecContext &ctxt, uint32_t p_level);

    // The layer: the position among every control on the card of [p_part]
    // (0 without an owner; kTsExecErrorNoCard when there is no such card); setting it asks
    // that card to move the control, kTsExecErrorLayerSet when it cannot. The number: the
    // ordinal among the card's objects of the object's own type.
    void GetLayer(TsExecContext &ctxt, uint32_t p_part, TsInterfaceLayer &r_layer);
    void SetLayer(TsExecContext &ctxt, uint32_t p_part, const TsInterfaceLayer &p_layer);
    void GetNumber(TsExecContext &ctxt, uint32_t p_part, uint32_t &r_number);
    // The names of the custom property sets other than the default one, in
    // order; setting keeps the named sets (their contents too), makes the
    // missing ones, deletes the others and puts the default set first.
    void GetCustomPropertySets(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names);
    void SetCustomPropertySets(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_names);

    // The behaviour: "button id N of stack "S"" while the object has one.
    // Setting takes a literal reference to a button (kTsExecErrorBehaviorNotButton otherwise; kTsExecErrorBehaviorLoop when
    // the button's chain leads back here); empty removes the behaviour.
    void GetParentScript(TsExecContext &ctxt, TsStringRef &r_reference);
    void SetParentScript(TsExecContext &ctxt, TsStringRef p_reference);

    // Redraws the whole object when it is an open control (cards, stacks
    // and clips draw through their controls).
    void Redraw();
    // An open object lays itself out again after a text attribute changed,
    // and is redrawn.
    void TextAttributesChanged();

    // A custom property: offered first to getProp handlers on the message
    // path; when none handles it, the element of the set [p_set_name], or
    // empty. False when a handler fails.
    bool getcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue &r_value);
    // Offered first to setProp handlers; when none handles it, stored in the
    // set [p_set_name] (created when missing). [p_value] is consumed.
    bool setcustomprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsExecValue p_value);
    // The getProp and setProp messages alone: 1 handled (the returned value
    // in [r_value]), 8 passed, 10 not handled or not sent, 0 error.
    Exec_stat sendgetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef &r_value);
    Exec_stat sendsetprop(TsExecContext &ctxt, TsNameRef p_set_name, TsNameRef p_prop_name, TsValueRef p_value);

    // The current set's name; the empty name without sets. Borrowed.
    TsNameRef getdefaultpropsetname() const;
    // The set named [p_name] (caselessly); with [p_default_for_empty] an
    // empty name means the current set. False when there is none.
    bool findpropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set);
    // As findpropset, creating the empty-named set first when the object has
    // none and a missing set just after the current one.
    bool ensurepropset(TsNameRef p_name, bool p_default_for_empty, TsObjectPropertySet *&r_set);
    void deletepropsets();
    // Copies the property sets of [p_source] in order; false when memory runs
    // out (the sets copied so far stay).
    bool clonepropsets(const TsObject &p_source);

protected:
    friend struct TsObjectColorSlots;

    // The copy of [p_source] that clone and paste start from: the same owner
    // (or the default stack), name, geometry, flags, script text (parsed
    // afresh), property sets, tooltip and behaviour; id 0, not selected, not
    // open, no weak handle, in no id cache.
    TsObject(const TsObject &p_source);

    // Widest fields first: the record then has no holes and a control's own
    // fields start in its tail, so that a button fits the memory functions'
    // 256-byte small blocks (a project's controls are most of its memory).
    TsObject *m_parent;                // the owner; not owned
    TsNameRef m_name;                  // owned
    TsStringRef m_script;              // owned
    TsHandlerlist *m_handlers;         // owned; null until parsed
    TsObjectPropertySet *m_props;      // owned list; the first is the current set
    TsStringRef m_tooltip;             // owned
    TsColor *m_colors;                 // owned, m_color_count entries
    TsStringRef *m_color_names;        // owned, parallel to m_colors; null entries allowed
    TsPatternEntry *m_patterns;        // owned, m_pattern_count entries
    TsParentScriptUse *m_behavior;     // owned
    TsObjectHandle *m_weak_handle;     // the handle owns itself
    TsObjectFontAttrs *m_font_attrs;   // owned; null until an attribute is set
    uint32_t m_id;
    uint32_t m_flags;                  // persistent flag bits
    uint32_t m_state;                  // run-time state bits
    uint32_t m_open_count;
    // Handlers of this object now running. Wider than a byte: nested runs are
    // bounded only by the recursion checks of exechandler.
    uint32_t m_script_depth;
    TsRectangle m_rect;                // position and size in card coordinates
    uint16_t m_text_height;            // 0 = not set
    uint16_t m_alt_id;
    uint16_t m_aux_flags;              // kTsObjectAuxFlag bits
    uint16_t m_color_bits;             // bit i colour slot i set, bit 8+i pattern slot i
    uint16_t m_color_count;
    uint16_t m_pattern_count;
    uint8_t m_handler_bits;
    uint8_t m_border_width;
    int8_t m_shadow_offset;
    uint8_t m_ink;                     // transfer mode, 3 = copy
    uint8_t m_extra_flags;             // kTsObjectExtraFlag bits
    uint8_t m_opacity;                 // 100 - blendLevel
    uint8_t m_font_flags;
    // What every call a handler makes to its own object asks, kept:
    // kTsObjectCallScriptEmpty when m_script is empty, and handlingkind()
    // in the bits of kTsObjectCallKindMask once asked (unknown before).
    uint8_t m_call_state;

private:
    bool names_long(bool p_long_id, TsValueRef &r_value);
    // Frees the colours, their names and the patterns.
    void deletecolors();
};

// Handles to follow [p_first] and [p_second] through scripts that may
// delete either: both, or neither when memory allows fewer.
bool TsObjectTakeHandles(TsObject *p_first, TsObject *p_second, TsObjectHandle *&r_first,
                         TsObjectHandle *&r_second);

// While one of these lives, every object record read notes its id, so that
// a stack read can tell that none of its objects shares an id, all of them
// below the stack's counter, without walking them all again once they are
// out of the caches. Notes are sure only that way round: an id noted twice
// or at the limit, a record read that is no object of the stack (a field's
// scrollbar), a nested set of notes or no memory for the bits make them
// unsure, and the stack then runs its id check as before. Main thread.
class TsObjectIdNotes
{
public:
    // Ids below [p_limit] (at most 2^22: 512 KB of bits) can be noted surely.
    explicit TsObjectIdNotes(uint32_t p_limit);
    ~TsObjectIdNotes();
    TsObjectIdNotes(const TsObjectIdNotes &) = delete;
    TsObjectIdNotes &operator=(const TsObjectIdNotes &) = delete;

    // Notes [p_id] in the innermost notes, if any.
    static void Note(uint32_t p_id);
    // Whether every id noted was below the limit and noted once.
    bool AllDistinct() const { return !m_unsure; }

private:
    TsObjectIdNotes *m_outer;
    uint64_t *m_bits;
    uint32_t m_limit;
    bool m_unsure;
};

// The object model's engine globals (main thread; reset by X_clear_globals).
// The ring of objects waiting for the main loop to free them.
extern TsDLlist *Tstodelete;
// The stack that unqualified references mean, and the object a message was
// sent to (the target); both borrowed.
extern TsObject *Tsdefaultstackptr;
extern TsObject *Tstargetptr;
// Closing an object frees its parsed script when nothing of it runs.
extern bool Tsfreescripts;
// The message watcher is on: every handler run is reported.
extern bool Tsmessagemessages;

// [SECTION] The bracket of a handler run

// At most this many nested handler runs, always, on top of the machine-stack
// checks: runaway recursion ends in an error rather than a stack overflow
// even where the stack cannot be measured (no start-up recorded its base).
constexpr uint32_t kTsObjectRunDepthLimit = 2000;
// Nested handler runs of objects' scripts.
extern uint32_t Tsobjectrundepth;
// The recursion error of a run of [p_object] that must not start.
void TsObjectRefuseRun(TsObject *p_object);
// The line naming [p_script_object] after a failed run of its script.
void TsObjectNoteFailedRun(TsObject *p_script_object);

// The start of a handler run of [p_object] ([x_depth] its count of runs,
// [x_script_depth] that of the behaviour whose script runs, if any): the
// recursion checks, false with the error entered when the run must not
// start; then the watcher's report and the counts. Inline, as the rest of
// the bracket: every handler run makes it, exechandler's and those of the
// calls that bind their arguments into the run's frame
// (TsHandler::callframe).
inline __attribute__((always_inline)) bool TsObjectBeginRun(TsObject *p_object, TsHandler *p_handler,
                                                             uint32_t &x_depth, uint32_t *x_script_depth)
{
    // The limit counts from the main loop's base, or from the top of the
    // thread's stack when no base was recorded; the stack's room is checked
    // whatever the setting.
    if ((Tscheckstack && TsScriptStackInUse(Tsstackbottom) > Tsrecursionlimit) ||
        Tsobjectrundepth >= kTsObjectRunDepthLimit || !TsScriptStackHasRoom())
    {
        TsObjectRefuseRun(p_object);
        return false;
    }
    if (Tsmessagemessages)
        p_object->sendmessage(p_handler->gettype(), p_handler->getname(), true);

    // Past 255 nested runs, closing no longer frees scripts.
    if (++x_depth >= 255)
        Tsfreescripts = false;
    if (x_script_depth != nullptr)
        (*x_script_depth)++;
    Tsobjectrundepth++;
    return true;
}

// A trace in progress follows the runs of the traced stack's objects: the
// trace as it was before the run.
inline __attribute__((always_inline)) bool TsObjectBeginTrace(TsObject *p_object)
{
    bool t_old_trace = Tstrace;
    if (Tstracestackptr != nullptr && Tstracereturn && Tstracestackptr == p_object->getstack())
        Tstrace = true;
    return t_old_trace;
}

inline __attribute__((always_inline)) void TsObjectEndTrace(TsExecContext &ctxt, bool p_old_trace)
{
    if (!p_old_trace && Tstrace && Tstracestackptr != nullptr)
    {
        TsB_done(ctxt);
        Tstrace = false;
    }
}

// The end of a run TsObjectBeginRun started, which ended with [p_stat].
inline __attribute__((always_inline)) void TsObjectEndRun(TsObject *p_script_object, Exec_stat p_stat,
                                                           uint32_t &x_depth, uint32_t *x_script_depth)
{
    Tsobjectrundepth--;
    if (p_stat == ES_ERROR)
        TsObjectNoteFailedRun(p_script_object);
    if (x_script_depth != nullptr)
        (*x_script_depth)--;
    x_depth--;
}

inline bool TsObject::beginownrun(TsHandler *p_handler)
{
    return TsObjectBeginRun(this, p_handler, m_script_depth, nullptr);
}

inline void TsObject::endownrun(Exec_stat p_stat)
{
    TsObjectEndRun(this, p_stat, m_script_depth, nullptr);
}
// Frees every queued object that runs no handler; one still running stays
// for the next turn. Answers whether any object was freed.
bool TsObjectFreeDeleted();

// The targets the object rows' thunks receive: the object and the card
// whose per-card state is meant (0: the current card), and a key.
struct TsObjectPtr
{
    TsObject *object;
    uint32_t part_id;
};

struct TsObjectIndexPtr
{
    TsObject *object;
    uint32_t part_id;
    TsNameRef index;
};

// Row thunks over accessor methods: (context, target record, value).
// Custom records travel as untyped pointers (TsPropertyOut, TsPropertyIn).
template <typename A, void (TsObject::*F)(TsExecContext &, A &)>
void TsPropertyObjectGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsObjectPtr *>(p_target)->object->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsObject::*F)(TsExecContext &, A)>
void TsPropertyObjectSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsObjectPtr *>(p_target)->object->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

template <typename A, void (TsObject::*F)(TsExecContext &, TsNameRef, A &)>
void TsPropertyObjectArrayGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectIndexPtr *t_target = static_cast<TsObjectIndexPtr *>(p_target);
    (t_target->object->*F)(ctxt, t_target->index, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsObject::*F)(TsExecContext &, TsNameRef, A)>
void TsPropertyObjectArraySetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectIndexPtr *t_target = static_cast<TsObjectIndexPtr *>(p_target);
    (t_target->object->*F)(ctxt, t_target->index, TsPropertyIn<A>::get(p_value));
}

template <typename A, void (TsObject::*F)(TsExecContext &, uint32_t, A &)>
void TsPropertyObjectPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (t_target->object->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsObject::*F)(TsExecContext &, uint32_t, A)>
void TsPropertyObjectPartSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (t_target->object->*F)(ctxt, t_target->part_id, TsPropertyIn<A>::get(p_value));
}

// Lists travel as a count and an array the getter makes (the fetch frees
// it) and the setter reads.
template <typename A, void (TsObject::*F)(TsExecContext &, uindex_t &, A *&)>
void TsPropertyObjectListGetThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (static_cast<TsObjectPtr *>(p_target)->object->*F)(ctxt, r_count, r_values);
}

template <typename A, void (TsObject::*F)(TsExecContext &, uindex_t, const A *)>
void TsPropertyObjectListSetThunk(TsExecContext &ctxt, void *p_target, uindex_t p_count, const A *p_values)
{
    (static_cast<TsObjectPtr *>(p_target)->object->*F)(ctxt, p_count, p_values);
}

#define TS_PROPERTY_OBJECT_LIST_GETTER(m_type, m_method)                                                           \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectListGetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_LIST_SETTER(m_type, m_method)                                                           \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectListSetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_PART_GETTER(m_type, m_method)                                                           \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectPartGetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_PART_SETTER(m_type, m_method)                                                           \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectPartSetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_GETTER(m_type, m_method)                                                                \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectGetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_SETTER(m_type, m_method)                                                                \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectSetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_ARRAY_GETTER(m_type, m_method)                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectArrayGetThunk<m_type, &TsObject::m_method>)
#define TS_PROPERTY_OBJECT_ARRAY_SETTER(m_type, m_method)                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyObjectArraySetThunk<m_type, &TsObject::m_method>)

#endif
