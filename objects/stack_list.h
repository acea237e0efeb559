// TsStacklist, a ring of stacks the list does not own. Two exist while the
// engine runs: Tsstacks, the stacks whose windows are open with the
// front-most first (it decides the top stack), and Tstodestroy, the stacks
// the main loop destroys between two events.

#ifndef TS_OBJECTS_STACK_LIST_H
#define TS_OBJECTS_STACK_LIST_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "script/property_codes.h"
#include "objects/hooks.h"

class TsExecContext;
class TsObject;
class TsStack;

// The modifier bits of key handling (Tsmodifierstate and accelerators).
constexpr uint16_t kTsModifierShift = 1;
constexpr uint16_t kTsModifierCommand = 2;
constexpr uint16_t kTsModifierOption = 4;
constexpr uint16_t kTsModifierControl = 8;

// The modifier keys held now, as the bits above (0x80 caps lock may be set
// too); nothing is held without a user interface. Main thread.
extern uint16_t Tsmodifierstate;
// The group shown as the menu bar (no stack installs one in this build)
// and the default menu bar group (the defaultMenubar property); null for
// none. Borrowed, cleared when the group goes.
extern TsObject *Tsmenubar;
extern TsObject *Tsdefaultmenubar;

// The key symbol [p_key] lower-cased for accelerators and mnemonics: a
// Unicode key symbol (top byte 1) and a symbol of 127 or below through the
// native lower-casing table of its low byte; any other symbol unchanged.
uint32_t TsKeySymToLower(uint32_t p_key);

// One entry of a stack list; it points at its stack and owns nothing.
class TsStacknode : public TsDLlist
{
public:
    explicit TsStacknode(TsStack *p_stack) : m_stack(p_stack) {}
    TsStack *getstack() const { return m_stack; }

private:
    TsStack *m_stack;
};

class TsStacklist
{
public:
    TsStacklist() = default;
    ~TsStacklist();
    TsStacklist(const TsStacklist &) = delete;
    TsStacklist &operator=(const TsStacklist &) = delete;

    // Appends [p_stack]; for the open stacks it then comes to the front and
    // the top stack is worked out again. False when memory runs out.
    bool add(TsStack *p_stack);
    // Brings [p_stack] (when listed) to the front and works out the top stack.
    void top(TsStack *p_stack);
    // Takes the first entry of [p_stack] out (nothing when there is none);
    // for the open stacks the top stack is worked out again.
    void remove(TsStack *p_stack);
    // Whether [p_stack] has an entry.
    bool contains(TsStack *p_stack) const;
    bool isempty() const { return m_stacks == nullptr; }
    // The number of entries.
    uint32_t count() const;
    // Empties the list from the front, handing each stack to the dispatcher
    // to be destroyed, with messages locked for the whole run.
    void destroy();
    // Closes the front stack until none is left (closing takes a stack out).
    void closeall();
    // The [p_index]-th stack from the front (0 and 1 are the front-most);
    // null past the end, and for a menu or a transient stack of the
    // dispatcher.
    TsStack *getstack(uint32_t p_index) const;
    // The stack at [p_index] (1-based) whatever it is, a menu too; null
    // past the end.
    TsStack *getanystack(uint32_t p_index) const;
    // The [p_which] property of each listed stack, front first, one a line,
    // skipping menus and transient stacks. False when a read fails.
    bool stackprops(TsExecContext &ctxt, uint32_t p_which, TsStringRef &r_list) const;

    // [SECTION] Keys

    // Registers the accelerator [p_key] with [p_modifiers] of [p_button] in
    // [p_stack]. False when memory runs out.
    bool addaccelerator(TsObject *p_button, TsStack *p_stack, uint32_t p_key, uint16_t p_modifiers);
    // Removes the first accelerator of [p_button] in [p_stack]; with no
    // stack, every accelerator of [p_button].
    void deleteaccelerator(TsObject *p_button, TsStack *p_stack);
    // The first accelerator of [p_button] takes [p_key] and [p_modifiers];
    // a button with none gets one in its own stack.
    bool changeaccelerator(TsObject *p_button, uint32_t p_key, uint16_t p_modifiers);
    // Activates the button whose accelerator the key press [p_key] with the
    // modifiers held matches: one of the menu bar's first (its scripts
    // hearing "mouseDown" so they may rebuild the menus), then one of a
    // listed stack that has the keyboard focus. False when none does.
    bool doaccelerator(uint32_t p_key);
    // Registers the menu mnemonic [p_key] of [p_button].
    bool addmenu(TsObject *p_button, uint32_t p_key);
    // Removes the first mnemonic of [p_button].
    void deletemenu(TsObject *p_button);
    // The button whose mnemonic is exactly [p_key] in the front-most listed
    // stack that has one; null when none.
    TsObject *findmnemonic(uint32_t p_key) const;
    uint16_t getnaccelerators() const { return m_naccelerators; }
    uint16_t getnmnemonics() const { return m_nmnemonics; }

    // [SECTION] Walks

    // Each listed stack and its current card drop their pending "idle"
    // messages and start the idle timer again (the tool changed).
    void restartidle();
    // Each listed stack takes up the fonts again (fonts were loaded or
    // unloaded).
    void purgefonts();
    // Each open stack with a window, the last first, makes its window again
    // (the pixel scale changed); headless no stack has a window.
    void reopenallstackwindows();
    // Nothing: input focus follows the windows, and there are none here.
    void ensureinputfocus(void *p_window) {}

private:
    struct Accelerator
    {
        uint32_t key;
        uint16_t modifiers; // Tsmodifierstate bits
        TsObject *button;   // borrowed
        TsStack *stack;     // the stack the accelerator belongs to; borrowed
    };
    struct Mnemonic
    {
        uint32_t key;
        TsObject *button; // borrowed
    };
    // The first accelerator matching the lowered [p_key] under [p_mask]
    // whose button's parent is [p_parent]; -1 when none.
    int32_t findmenubaraccelerator(uint32_t p_key, uint16_t p_mask, TsObject *p_parent) const;

    // Makes Tstopstackptr the front-most stack of the lowest window mode
    // from 1 to 15 (null when none), when this list is Tsstacks.
    void settopstack() const;
    TsStacknode *find(TsStack *p_stack) const;

    TsDLlist *m_stacks = nullptr; // head is the front-most; nodes owned
    Mnemonic *m_mnemonics = nullptr;       // in the order registered; owned
    uint16_t m_nmnemonics = 0;
    Accelerator *m_accelerators = nullptr; // in the order registered; owned
    uint16_t m_naccelerators = 0;
};

// The stacks open in windows, front-most first; made by X_open, freed by
// X_close. Main thread only.
extern TsStacklist *Tsstacks;
// The stacks the main loop is to destroy; made and freed with Tsstacks.
extern TsStacklist *Tstodestroy;
// The top stack: worked out by Tsstacks whenever it changes; null when no
// stack of a window mode is open.
extern TsStack *Tstopstackptr;

#endif
