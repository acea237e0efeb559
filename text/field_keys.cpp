// A field's keyboard: taking and giving up the keyboard focus, the key
// press with its messages, the key-binding tables, the keystroke actions
// (typing, deleting, new paragraphs, tabs, focus moves, caret moves,
// scrolling) and input-method composition.

#include "text/field.h"

#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "startup/engine_globals.h"
#include "startup/interface_globals.h"
#include "startup/transfer_data.h"
#include "text/line.h"
#include "text/paragraph.h"

#include <algorithm>

// Turns a key press on a field into typing, an edit, a caret move, a scroll or a message, and runs
// input-method composition. kdown lets handlers have the key, looks up its action in the binding
// tables and calls the method for it; an unbound key types its text through finsertnew. Edits work
// at m_focusedpar in the paragraph ring that starts at m_paragraphs, take the drawn caret away
// first and put it back last. Typing and deleting leave records in Tsundos. The composition state
// is static, so all fields share one composition.
bool TsField::composing = false;
// Field index where the composed text starts. finsertnew sets it, so it has no meaning for a new
// composition until the first text arrives.
int32_t TsField::composeoffset = 0;
int32_t TsField::composelength = 0;
// Counted from composeoffset, not from the start of the field: getcompositionrect adds the two.
int32_t TsField::composecursorindex = 0;
int32_t TsField::composeconvertingsi = 0;
int32_t TsField::composeconvertingei = 0;
// Zeroed, so each hook starts out null, and the code here tests a hook before calling it.
TsFieldInputMethodHooks Tsfieldinputmethodhooks = {};

namespace
{

// Key symbols the tables name beyond those of every object.
constexpr uint32_t kKeyHome = 0xFF50;
constexpr uint32_t kKeyPageUp = 0xFF55;
constexpr uint32_t kKeyPageDown = 0xFF56;
constexpr uint32_t kKeyEnd = 0xFF57;

// Modifier bits of a binding's pattern.
constexpr uint8_t kBindShift = 1;
constexpr uint8_t kBindCommand = 2;
constexpr uint8_t kBindControl = 4;
constexpr uint8_t kBindOption = 8;
// This value has the kBindShiftIgnored bit set too, so Lookup must test for it before that bit.
constexpr uint8_t kBindAny = 0xFF;
constexpr uint8_t kBindShiftIgnored = 0x80;

// One row of a binding table. A key of 0 ends the table, so no real binding can use it.
struct TsKeyBinding
{
    uint16_t key;
    uint8_t modifiers;
    uint8_t action;
};

// The keystroke actions the field runs.
enum : uint32_t
{
    // The numbers matter beyond being distinct. kdown picks the method by ranges (1 to 9 delete,
    // 17 to 20 move the focus, 49 to 56 scroll) and hands what is left to fmove, so a new action
    // must go where its range is. The tables also use some bare numbers, such as 4, 25 and 48.
    kActionDeleteFirst = 1,
    kActionDeleteLast = 9,
    kActionHelp = 10,
    kActionUndo = 11,
    kActionCut = 12,
    kActionCutLine = 13,
    kActionCopy = 14,
    kActionPaste = 15,
    kActionTab = 16,
    kActionFocusFirst = 17,
    kActionFocusLast = 18,
    kActionFocusNext = 19,
    kActionFocusPrevious = 20,
    kActionReturn = 21,
    kActionOpenLine = 22,
    kActionLeftCharacter = 23,
    kActionBackCharacter = 24,
    kActionBackWord = 26,
    kActionParagraphStart = 27,
    kActionRightCharacter = 28,
    kActionForwardCharacter = 29,
    kActionForwardWord = 31,
    kActionParagraphEnd = 32,
    kActionUpLine = 33,
    kActionDownLine = 34,
    kActionUpPage = 35,
    kActionDownPage = 36,
    kActionLineStart = 37,
    kActionLineEnd = 38,
    // In fmove this does the same as kActionLineStart, but ListMove stops at kActionLineEnd (38),
    // so on a list field 39 and 43 do nothing.
    kActionLineStart2 = 39,
    kActionBackSentence = 40,
    kActionTextStart = 42,
    kActionLineEnd2 = 43,
    kActionForwardSentence = 44,
    kActionTextEnd = 46,
    kActionCenter = 47,
    kActionScrollUp = 49,
    kActionScrollDown = 50,
    kActionScrollRight = 51,
    kActionScrollLeft = 52,
    kActionScrollTop = 53,
    kActionScrollPageUp = 54,
    kActionScrollBottom = 55,
    kActionScrollPageDown = 56,
};

constexpr uint8_t kCtl = kBindControl;
constexpr uint8_t kCmd = kBindCommand;
constexpr uint8_t kOpt = kBindOption;
constexpr uint8_t kSi = kBindShiftIgnored;

// The key-binding table, searched in order; the first match wins.
const TsKeyBinding kMacKeyBindings[] = {
    {uint16_t(kTsKeyTab), kBindAny, kActionTab},
    {uint16_t(kTsKeyReturn), kBindAny, kActionReturn},
    {uint16_t(kTsKeyEnter), kBindAny, kActionReturn},
    {0x4F, kCtl, kActionOpenLine},
    {0x43, kCmd, kActionCopy},
    {0x58, kCmd, kActionCut},
    {0x56, kCmd, kActionPaste},
    {0x59, kCmd, kActionPaste},
    {0x5A, kCmd, kActionUndo},
    {uint16_t(kTsKeyWheelUp), kBindAny, kActionScrollUp},
    {uint16_t(kTsKeyWheelDown), kBindAny, kActionScrollDown},
    {uint16_t(kTsKeyWheelLeft), kBindAny, kActionScrollRight},
    {uint16_t(kTsKeyWheelRight), kBindAny, kActionScrollLeft},
    {0x50, kSi | kCtl, kActionUpLine},
    {uint16_t(kTsKeyUp), kSi, kActionUpLine},
    {uint16_t(kTsKeyUp), kSi | kCmd, kActionTextStart},
    {uint16_t(kTsKeyUp), kCtl, kActionScrollPageUp},
    {uint16_t(kTsKeyUp), kSi | kOpt, kActionParagraphStart},
    {0x41, kSi | kCtl, 41},
    {0x4E, kSi | kCtl, kActionDownLine},
    {uint16_t(kTsKeyDown), kSi, kActionDownLine},
    {uint16_t(kTsKeyDown), kSi | kCmd, kActionTextEnd},
    {uint16_t(kTsKeyDown), kCtl, kActionScrollPageDown},
    {uint16_t(kTsKeyDown), kSi | kOpt, kActionParagraphEnd},
    {0x45, kSi | kCtl, 45},
    {0x42, kSi | kCtl, kActionBackCharacter},
    {0x42, kSi | kCtl | kOpt, kActionBackWord},
    {uint16_t(kTsKeyLeft), kSi, kActionLeftCharacter},
    {uint16_t(kTsKeyLeft), kSi | kCmd, kActionLineStart2},
    {uint16_t(kTsKeyLeft), kSi | kCtl, kActionLineStart2},
    {uint16_t(kTsKeyLeft), kSi | kOpt, 25},
    {0x46, kSi | kCtl, kActionForwardCharacter},
    {0x46, kSi | kCtl | kOpt, kActionForwardWord},
    {uint16_t(kTsKeyRight), kSi, kActionRightCharacter},
    {uint16_t(kTsKeyRight), kSi | kCmd, kActionLineEnd2},
    {uint16_t(kTsKeyRight), kSi | kCtl, kActionLineEnd2},
    {uint16_t(kTsKeyRight), kSi | kOpt, 30},
    {uint16_t(kKeyPageUp), 0, kActionScrollPageUp},
    {uint16_t(kKeyPageUp), kBindShift, kActionUpPage},
    {uint16_t(kKeyPageUp), kSi | kOpt, kActionUpPage},
    {uint16_t(kKeyHome), 0, kActionScrollTop},
    {uint16_t(kKeyHome), kBindShift, kActionTextStart},
    {uint16_t(kKeyPageDown), 0, kActionScrollPageDown},
    {uint16_t(kKeyPageDown), kBindShift, kActionDownPage},
    {uint16_t(kKeyPageDown), kSi | kOpt, kActionDownPage},
    {uint16_t(kKeyEnd), 0, kActionScrollBottom},
    {uint16_t(kKeyEnd), kBindShift, kActionTextEnd},
    {uint16_t(kTsKeyDelete), 0, 4},
    {uint16_t(kTsKeyDelete), kOpt, 5},
    {0x44, kCtl, 4},
    {0x4B, kCtl, 9},
    {uint16_t(kTsKeyBackspace), 0, 1},
    {uint16_t(kTsKeyBackspace), kCmd, 6},
    {uint16_t(kTsKeyBackspace), kCtl, 2},
    {uint16_t(kTsKeyBackspace), kOpt, 3},
    {uint16_t(kTsKeyBackspace), kCtl | kOpt, 3},
    {0x6C, kCtl, kActionCenter},
    {0x74, kCtl, 48},
    {0, 0, 0},
};
// Adding or removing a binding means changing this count too. New rows must go before the row with
// key 0, because Lookup stops there.
static_assert(sizeof(kMacKeyBindings) / sizeof(kMacKeyBindings[0]) == 59, "58 bindings and the end");

// The keys a desktop user moves by, looked at before the table above: home
// and end go to the ends of the line (with command, of the text), page up
// and down move the caret a page, command with the arrows and the
// deletions goes by words.
const TsKeyBinding kDesktopKeyBindings[] = {
    {uint16_t(kKeyHome), kSi, kActionLineStart},
    {uint16_t(kKeyHome), kSi | kCmd, kActionTextStart},
    {uint16_t(kKeyEnd), kSi, kActionLineEnd},
    {uint16_t(kKeyEnd), kSi | kCmd, kActionTextEnd},
    {uint16_t(kKeyPageUp), kSi, kActionUpPage},
    {uint16_t(kKeyPageDown), kSi, kActionDownPage},
    {uint16_t(kTsKeyLeft), kSi | kCmd, 25},
    {uint16_t(kTsKeyRight), kSi | kCmd, 30},
    {uint16_t(kTsKeyBackspace), kCmd, 3},
    {uint16_t(kTsKeyDelete), kCmd, 5},
    {0, 0, 0},
};

// The modifier state as the tables' bits (caps lock dropped).
uint8_t BindingModifiers(uint32_t p_modifiers)
{
    uint8_t t_bits = 0;
    if ((p_modifiers & kTsModifierShift) != 0)
        t_bits |= kBindShift;
    if ((p_modifiers & kTsModifierCommand) != 0)
        t_bits |= kBindCommand;
    if ((p_modifiers & kTsModifierControl) != 0)
        t_bits |= kBindControl;
    if ((p_modifiers & kTsModifierOption) != 0)
        t_bits |= kBindOption;
    return t_bits;
}

// The answer 0 means no binding, so 0 cannot be an action. For a row with kSi | kCmd (0x82) both
// sides drop shift: command with shift is 3, which becomes 2 and matches 0x82 & 0x7F. A row
// without that bit needs exactly equal modifiers, so page up with shift passes the row for 0 and
// matches the one for kBindShift.
uint32_t Lookup(const TsKeyBinding *p_table, uint32_t p_key, uint8_t p_bits)
{
    for (const TsKeyBinding *t_entry = p_table; t_entry->key != 0; t_entry++)
    {
        if (t_entry->key != p_key)
            continue;
        bool t_match;
        if (t_entry->modifiers == kBindAny)
            t_match = true;
        else if ((t_entry->modifiers & kBindShiftIgnored) != 0)
            t_match = (t_entry->modifiers & 0x7F) == (p_bits & ~kBindShift);
        else
            t_match = t_entry->modifiers == p_bits;
        if (t_match)
            return t_entry->action;
    }
    return 0;
}

// The field index of [p_target]'s start in the ring [p_head].
int32_t OffsetOf(TsParagraph *p_head, TsParagraph *p_target)
{
    // A paragraph counts its text and one more for the break after it: with lengths 5 and 3 before
    // it, a third paragraph starts at 6 + 4 = 10. The walk stops on coming back to the head, so a
    // target outside the ring gives the length of the whole ring. The sum is capped at INT32_MAX.
    int64_t t_offset = 0;
    for (TsParagraph *t_pg = p_head; t_pg != nullptr && t_pg != p_target;)
    {
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
        if (t_pg == p_head)
            break;
    }
    return int32_t(std::min<int64_t>(t_offset, INT32_MAX));
}

TsCard *CurrentCard(TsObject *p_object)
{
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

// An error does not count as handled, so after a failing handler the key goes on to its usual
// action unless the caller tests for the error itself.
bool Handled(Exec_stat p_stat)
{
    return p_stat == ES_NORMAL;
}

// Sends the number as decimal text. If the text cannot be made the answer is ES_ERROR, which kdown
// treats like an unhandled message.
Exec_stat SendNumber(TsObject *p_object, TsNameRef p_name, uint32_t p_number)
{
    TsStringRef t_text = nullptr;
    if (!TsStringFormat(t_text, "%u", unsigned(p_number)))
        return ES_ERROR;
    Exec_stat t_stat = p_object->message_with_valueref_args(p_name, t_text);
    TsValueRelease(t_text);
    return t_stat;
}

} // namespace

// [SECTION] Key bindings

uint32_t TsField::lookup_mac_keybinding(uint32_t p_key, uint32_t p_modifiers)
{
    uint8_t t_bits = BindingModifiers(p_modifiers);
    // The key is tried as it came first, which is how the rows for 0x6C and 0x74, both small
    // letters, are found. Next comes its capital: a small c (0x63) with command becomes 0x43 and
    // finds the copy action.
    uint32_t t_action = Lookup(kMacKeyBindings, p_key, t_bits);
    // A letter typed with a modifier arrives as its small form; the table
    // names most letters by their capitals.
    if (t_action == 0 && p_key >= 'a' && p_key <= 'z')
        t_action = Lookup(kMacKeyBindings, p_key - 0x20, t_bits);
    return t_action;
}

// The binding this desktop uses: its own moves first, then the table.
static uint32_t LookupKeyBinding(uint32_t p_key, uint32_t p_modifiers)
{
    // A match here hides the row of the other table: command with left gives 25 and never reaches
    // kActionLineStart2, and command with backspace gives 3 instead of 6.
    uint32_t t_action = Lookup(kDesktopKeyBindings, p_key, BindingModifiers(p_modifiers));
    return t_action != 0 ? t_action : TsField::lookup_mac_keybinding(p_key, p_modifiers);
}

// [SECTION] Focus

void TsField::kfocus()
{
    // Focusing needs an open field that takes part in traversal and is not focused yet, so a
    // repeated call does nothing and sends no second message.
    if (getopencount() == 0 || getstate(kTsObjectStateFocused) != 0 || (m_flags & kTsObjectFlagTraversalOn) == 0)
        return;
    // Read before the focused state is set, because the layer call below has to be given the value
    // from before the change.
    int16_t t_old = gettransient();
    // Set before any message goes out, so a handler that focuses this field again returns at the
    // test above.
    setstate(true, kTsObjectStateFocused);
    if (islistfield())
    {
        if ((m_flags & kTsFieldFlagToggleHilites) == 0 && m_focusedpar != nullptr)
        {
            // A ring of one paragraph points to itself. If that paragraph is empty, or isselection
            // answers true for it, there is no line to hilite and the list takes the focus without
            // one.
            bool t_single_empty = m_paragraphs->next() == m_paragraphs &&
                                  (m_paragraphs->gettextlength() == 0 || m_paragraphs->isselection());
            if (!t_single_empty && !m_focusedpar->gethilite())
            {
                m_focusedpar->sethilite(true);
                layer_redrawall();
            }
        }
        layer_transientchangedandredrawall(t_old);
        replacecursor(false, false);
        message(TsM_focus_in);
    }
    else
    {
        // One field at a time is the active one. The former one gives up its selection while
        // Tsactivefield still names it, and then this field takes its place.
        if (Tsactivefield != nullptr && Tsactivefield != this)
            static_cast<TsField *>(Tsactivefield)->unselect(true, true);
        Tsactivefield = this;
        clearfound();
        layer_transientchangedandredrawall(t_old);
        replacecursor(true, true);
        // Starts the caret's blinking. kunfocus cancels the pending TsM_internal messages, without
        // which they would go on reaching a field that has lost the focus.
        TsObjectInputAddTimer(this, TsM_internal, Tsblinkrate);
        // An auto-tab field reached without a mouse button down gets its whole text selected, so
        // typing replaces it; after a click the caret stays where it was put. The end is the last
        // paragraph's start plus its length: 6 + 3 = 9 for lengths 5 and 3.
        if (Tsbuttonstate == 0 && (m_flags & kTsFieldFlagAutoTab) != 0 && m_paragraphs != nullptr)
        {
            int32_t t_end = OffsetOf(m_paragraphs, m_paragraphs->prev()) + m_paragraphs->prev()->gettextlength();
            seltext(0, t_end, false);
        }
        message((m_flags & kTsFieldFlagLockText) == 0 ? TsM_open_field : TsM_focus_in);
    }
    // The handler of the message just sent may have moved the focus elsewhere. In that case the
    // input method must not be switched on for this field.
    if (getstate(kTsObjectStateFocused) == 0)
        return;
    if ((m_flags & kTsFieldFlagLockText) == 0 && Tsfieldinputmethodhooks.configure != nullptr)
        Tsfieldinputmethodhooks.configure(getstack(), true);
    if (Tsobjectinputhooks.ensureinputfocus != nullptr)
        Tsobjectinputhooks.ensureinputfocus(getstack());
}

// Undoes what kfocus set up. Composition ends first, while the field is still focused and active,
// then the state is cleared, and the messages go out last.
void TsField::kunfocus()
{
    if (getstate(kTsObjectStateFocused) == 0)
        return;
    if (TsStack *t_stack = TsStackFromObject(getstack()))
        t_stack->resetcursor(false);
    if (composing && Tsactivefield == this)
        stopcomposition(false, true);
    if (Tsfieldinputmethodhooks.configure != nullptr)
        Tsfieldinputmethodhooks.configure(getstack(), false);
    int16_t t_old = gettransient();
    setstate(false, kTsObjectStateFocused);
    if (islistfield())
    {
        if (Tsactivefield == this)
            unselect(true, false);
        layer_transientchangedandredrawall(t_old);
        removecursor();
        message(TsM_focus_out);
    }
    else
    {
        TsObjectInputCancelMessages(this, TsM_internal);
        removecursor();
        layer_transientchangedandredrawall(t_old);
        // A locked field answers its TsM_focus_in with TsM_focus_out. An editable one sends
        // TsM_close_field if its text changed since it got the focus, and otherwise
        // TsM_exit_field.
        if ((m_flags & kTsFieldFlagLockText) != 0)
            message(TsM_focus_out);
        else if (getstate(kTsFieldStateChangedSinceFocus) != 0)
        {
            message(TsM_close_field);
            // If the handler of TsM_close_field gave the focus back, the mark stays, and the next
            // loss of focus sends TsM_close_field again.
            if (getstate(kTsObjectStateFocused) == 0)
                setstate(false, kTsFieldStateChangedSinceFocus);
        }
        else
            message(TsM_exit_field);
    }
    // A field that still has a selection stays the active one without the focus. The focus is
    // tested again because a handler above may have returned it.
    if (getstate(kTsObjectStateFocused) == 0 && Tsactivefield == this && !hasselection())
        Tsactivefield = nullptr;
}

// [SECTION] The key press

bool TsField::kdown(TsStringRef p_text, uint32_t p_key)
{
    // A field that is being imported into takes no keys.
    if (getstate(kTsFieldStateImporting) != 0)
        return false;
    if (p_key == kTsKeyTab || p_key == kTsKeyReturn || p_key == kTsKeyEnter)
    {
        // Tab, return and enter do not go through TsObject::kdown, so their raw key message is
        // sent here, with the key number as its parameter.
        if (Handled(SendNumber(this, TsM_raw_key_down, p_key)))
            return true;
        if (p_key != kTsKeyTab)
        {
            // An error in the handler ends the key too, unlike with the raw key message above, so
            // a failing handler does not also break the paragraph.
            Exec_stat t_stat = message(p_key == kTsKeyReturn ? TsM_return_in_field : TsM_enter_in_field);
            if (t_stat == ES_NORMAL || t_stat == ES_ERROR)
                return true;
        }
    }
    else if (p_key >= kTsKeyLeft && p_key <= kTsKeyDown && !Tstextarrows)
        return TsObject::kdown(p_text, p_key);
    else if (TsObject::kdown(p_text, p_key))
        return true;

    // The wheel scrolls a field that has no focus. Other keys need this to be the active field
    // with a focused paragraph, a menu list or a list field.
    bool t_wheel = p_key >= kTsKeyWheelDown && p_key <= kTsKeyWheelRight;
    if (!t_wheel && !((m_focusedpar != nullptr && Tsactivefield == this) || getstate(kTsFieldStateMenuList) != 0 ||
                      islistfield()))
        return false;

    bool t_locked = (m_flags & kTsFieldFlagLockText) != 0;
    uint32_t t_action = LookupKeyBinding(p_key, Tsmodifierstate);
    if (t_action == 0)
    {
        // Unbound command and control combinations are left to the caller and not typed. Shift and
        // option do not stop typing, since they take part in producing characters.
        if ((Tsmodifierstate & (kTsModifierCommand | kTsModifierControl)) != 0 || p_key == kTsKeyEscape)
            return false;
        // Answering true uses the key up, so typing on a locked field is not passed on to anything
        // else.
        if (t_locked)
            return true;
        if (p_text == nullptr || TsStringIsEmpty(p_text))
            return false;
        TsStack *t_stack = TsStackFromObject(getstack());
        if (t_stack != nullptr)
            t_stack->hidecursor();
        finsertnew(0, p_text, p_key);
        return true;
    }
    if (p_key == kTsKeyEscape)
        return false;
    // Actions that a locked field uses up without running them. Tab is not among them because ftab
    // looks at the lock itself and can still move the focus.
    bool t_edits = (t_action >= kActionDeleteFirst && t_action <= kActionDeleteLast) ||
                   (t_action >= kActionUndo && t_action <= kActionPaste) || t_action == kActionReturn ||
                   t_action == kActionOpenLine;
    if (t_edits && t_locked)
        return true;
    if (t_action <= kActionDeleteLast)
        fdel(t_action, p_text, p_key);
    else if (t_action == kActionHelp)
        fhelp(t_action, p_text, p_key);
    else if (t_action == kActionUndo)
        fundo(t_action, p_text, p_key);
    else if (t_action == kActionCut)
        fcut(t_action, p_text, p_key);
    else if (t_action == kActionCutLine)
        fcutline(t_action, p_text, p_key);
    else if (t_action == kActionCopy)
        fcopy(t_action, p_text, p_key);
    else if (t_action == kActionPaste)
        fpaste(t_action, p_text, p_key);
    else if (t_action == kActionTab)
        ftab(t_action, p_text, p_key);
    else if (t_action >= kActionFocusFirst && t_action <= kActionFocusPrevious)
        ffocus(t_action, p_text, p_key);
    else if (t_action == kActionReturn)
        freturn(t_action, p_text, p_key);
    else if (t_action == kActionOpenLine)
    {
        // Opening a line is a return followed by a step left, which brings the caret back before
        // the new break.
        freturn(t_action, p_text, p_key);
        fmove(kActionLeftCharacter, p_text, p_key);
    }
    else if (t_action == kActionCenter)
        fcenter(t_action, p_text, p_key);
    else if (t_action >= kActionScrollUp && t_action <= kActionScrollPageDown)
        fscroll(t_action, p_text, p_key);
    else
        fmove(t_action, p_text, p_key);
    // The answers of the action methods are dropped: a bound key counts as used even if its action
    // found nothing to do.
    return true;
}

// [SECTION] Typing

bool TsField::fnop(uint32_t, TsStringRef, uint32_t)
{
    return false;
}

// Types p_text at the caret in place of the selection and of any text composed so far. It brings
// the layout up to date as cheaply as the change allows, then extends the last undo record or
// starts a new one. While composing it moves the composed range instead and leaves undo and
// textchanged alone.
bool TsField::finsertnew(uint32_t, TsStringRef p_text, uint32_t)
{
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return false;
    // From here on each return must unlock the screen first.
    TsRedrawLockScreen();
    setstate(true, kTsFieldStateChangedSinceFocus);
    removecursor();
    deleteselection(false);
    if (composing && composelength > 0 && getopencount() != 0 && m_paragraphs != nullptr)
    {
        // The text composed so far gives way to the new.
        int32_t t_start = composeoffset;
        int32_t t_end = composeoffset + composelength;
        // The range is copied to locals first, because the members are already cleared when
        // RemoveRange runs.
        composelength = composecursorindex = 0;
        RemoveRange(t_start, t_end);
    }
    if (getopencount() == 0 || m_focusedpar == nullptr)
    {
        TsRedrawUnlockScreen();
        return false;
    }
    // Taken after the selection and the composed text are gone, since their removal can move the
    // caret, and before the insertion. The undo record and composeoffset both need the index where
    // the new text starts.
    int32_t t_before = OffsetOf(m_paragraphs, m_focusedpar) + m_focusedpar->getfocusedindex();
    // A paragraph laid out before the typing keeps the lines that end
    // before it.
    int32_t t_index = m_focusedpar->getfocusedindex();
    bool t_was_laid_out = !m_focusedpar->getneedslayout() && m_focusedpar->getlines() != nullptr;
    // The old height has to be read now, as the insertion changes the paragraph.
    int32_t t_old_height = t_was_laid_out ? m_focusedpar->getheight(m_fixedheight) : 0;
    bool t_split = m_focusedpar->finsertnew(p_text);
    int32_t t_length = int32_t(TsStringGetLength(p_text));
    // This holds across new paragraphs as well, because a break counts as one in field indices.
    int32_t t_after = t_before + t_length;
    if (composing)
    {
        composeoffset = t_before;
        composelength = t_length;
    }
    m_firstparagraph = m_lastparagraph = nullptr;
    if (t_split)
    {
        // The caret stands in the last of the new paragraphs.
        do_recompute(false);
        FocusIndex(t_after);
        layer_redrawall();
    }
    else if (t_was_laid_out && !composing && m_focusedpar->reflowafterinsert(t_index))
    {
        // The other paragraphs keep their heights, so the total moves by the difference: a
        // paragraph that wraps from 16 to 32 adds 16. A full recompute is left to text that made
        // new paragraphs.
        int32_t t_new_height = m_focusedpar->getheight(m_fixedheight);
        m_textheight += t_new_height - t_old_height;
        updateparagraph(true, t_new_height != t_old_height);
    }
    else
        updateparagraph(true, false);
    replacecursor(true, true);
    if (!composing && Tsundos != nullptr)
    {
        // Typing goes on in the same record if that record is this field's and ends where the
        // caret was. A record at index 10 with count 3 takes a character typed at 13 and then
        // counts 4; one typed at 20 starts a new record.
        Ustruct *t_state = Tsundos->getobject() == this ? Tsundos->getstate() : nullptr;
        if (t_state != nullptr && (t_state->type == kTsUndoTyping || t_state->type == kTsUndoChangeText) &&
            int64_t(t_state->ud.field[kUndoIndex]) + t_state->ud.field[kUndoCount] == uint32_t(t_before))
        {
            if (t_state->type == kTsUndoTyping)
            {
                // fdel leaves a kTsUndoTyping record at the caret with a count of 0. Typing at
                // that place turns it into a change: it keeps the deleted paragraphs and gains the
                // count of typed text, so one undo can cover both.
                t_state->type = kTsUndoChangeText;
                t_state->ud.field[kUndoCount] = uint32_t(t_length);
            }
            else
                t_state->ud.field[kUndoCount] += uint32_t(t_length);
        }
        else
        {
            Tsundos->freestate();
            Ustruct t_new = {};
            t_new.type = kTsUndoChangeText;
            t_new.ud.field[kUndoIndex] = uint32_t(t_before);
            t_new.ud.field[kUndoCount] = uint32_t(t_length);
            t_new.paragraphs = nullptr;
            Tsundos->savestate(this, t_new);
        }
    }
    TsRedrawUnlockScreen();
    // Composed text is provisional and may be replaced by the next call, so it is not reported as
    // a change.
    if (!composing)
        textchanged();
    return true;
}

// Types a text as if by keys. Up to 31 characters each get a key-down and a key-up message, and
// those a handler takes are left out; what is left goes in with one insertion. A text of 32 or
// more goes in whole without these messages.
void TsField::typetext(TsStringRef p_text)
{
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return;
    if (Tsactivefield == this)
        unselect(false, true);
    TsStringRef t_kept = nullptr;
    uindex_t t_length = TsStringGetLength(p_text);
    if (t_length <= 31)
    {
        if (!TsStringCreateMutable(0, t_kept))
            return;
        for (uindex_t i = 0; i < t_length; i++)
        {
            TsStringRef t_char = nullptr;
            if (!TsStringCopySubstring(p_text, TsRangeMake(i, 1), t_char))
                break;
            // The order of the two tests matters: a handled character is never appended, and the
            // result is false just when the append itself failed.
            bool t_kept_it =
                Handled(message_with_valueref_args(TsM_key_down, t_char)) || TsStringAppend(t_kept, t_char);
            message_with_valueref_args(TsM_key_up, t_char);
            TsValueRelease(t_char);
            // Without memory to keep a character the rest go untyped too, as
            // when one cannot be copied: no character is left out between.
            if (!t_kept_it)
                break;
        }
    }
    else
        t_kept = TsValueRetain(p_text);
    // Tested after the messages, because their handlers may have closed the field or moved the
    // focus. The caret index is read here for the same reason.
    if (getopencount() != 0 && m_focusedpar != nullptr && !TsStringIsEmpty(t_kept))
    {
        int32_t t_before = OffsetOf(m_paragraphs, m_focusedpar) + m_focusedpar->getfocusedindex();
        setstate(true, kTsFieldStateChangedSinceFocus);
        removecursor();
        bool t_split = m_focusedpar->finsertnew(t_kept);
        if (t_split)
        {
            do_recompute(false);
            FocusIndex(t_before + int32_t(TsStringGetLength(t_kept)));
            layer_redrawall();
        }
        else
            updateparagraph(true, false);
        replacecursor(true, true);
    }
    // Balances whichever way t_kept was obtained: the new mutable string or the extra retain on
    // p_text.
    TsValueRelease(t_kept);
}

// [SECTION] Deleting

bool TsField::fdel(uint32_t p_action, TsStringRef, uint32_t)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return false;
    TsRedrawLockScreen();
    removecursor();
    // Read before the deletion, to tell further down whether this paragraph may have set the width
    // of the text.
    int32_t t_width = m_focusedpar->getwidth();
    bool t_done = true;
    if (hasselection())
        deleteselection(false);
    else
    {
        ClearZeros(m_focusedpar);
        TsParagraph *t_deleted = nullptr;
        // 0 means the paragraph deleted within itself and may have handed back the removed piece.
        // A negative code means the start was reached and the previous paragraph must be joined, a
        // positive one the same at the end with the next. At the ends of the field there is no
        // such neighbour and nothing is deleted.
        int32_t t_code = m_focusedpar->fdelete(p_action, t_deleted);
        Ustruct t_record = {};
        t_record.type = kTsUndoTyping;
        if (t_code < 0 && m_focusedpar == m_paragraphs)
            t_done = false;
        else if (t_code > 0 && m_focusedpar->next() == m_paragraphs)
            t_done = false;
        else if (t_code != 0)
        {
            if (t_code < 0)
            {
                // joinparagraphs works forward from the focused paragraph, so a join backwards
                // first makes the previous paragraph the focused one and moves m_focusedy up by
                // its height.
                TsParagraph *t_prev = m_focusedpar->prev();
                m_focusedy -= t_prev->getheight(m_fixedheight);
                m_focusedpar = t_prev;
            }
            joinparagraphs();
            m_firstparagraph = m_lastparagraph = nullptr;
            // The record of a join carries no paragraphs; this mark tells it from a deletion of
            // text.
            t_record.ud.field[kUndoJoin] = 1;
        }
        else
        {
            updateparagraph(true, false);
            if (t_deleted != nullptr)
            {
                // The undo record takes the piece over. Clearing t_deleted afterwards keeps the
                // delete below from freeing it a second time.
                t_deleted->setparent(this);
                t_record.paragraphs = t_deleted;
                t_deleted = nullptr;
            }
        }
        delete t_deleted;
        if (t_done && Tsundos != nullptr)
        {
            // Computed after the deletion or join, so it is where the caret now stands and where
            // the text or break would go back in. finsertnew compares its own caret index with it.
            t_record.ud.field[kUndoIndex] =
                uint32_t(OffsetOf(m_paragraphs, m_focusedpar) + m_focusedpar->getfocusedindex());
            Tsundos->freestate();
            Tsundos->savestate(this, t_record);
        }
        else if (t_record.paragraphs != nullptr)
            FreeUndoParagraphs(t_record.paragraphs);
    }
    if (!t_done)
    {
        replacecursor(true, true);
        TsRedrawUnlockScreen();
        return false;
    }
    // If the paragraph was as wide as the whole text, that width may have shrunk, and finding the
    // new widest one takes a full recompute. A narrower paragraph cannot have changed it.
    if (t_width >= m_textwidth)
    {
        do_recompute(false);
        layer_redrawall();
    }
    replacecursor(true, true);
    setstate(true, kTsFieldStateChangedSinceFocus);
    TsRedrawUnlockScreen();
    textchanged();
    return true;
}

// [SECTION] Messages, undo and the clipboard

bool TsField::fhelp(uint32_t, TsStringRef, uint32_t)
{
    message(TsM_help);
    return true;
}

bool TsField::fundo(uint32_t, TsStringRef, uint32_t)
{
    return Tsundos != nullptr && Tsundos->undo();
}

bool TsField::fcut(uint32_t, TsStringRef, uint32_t)
{
    if (!hasselection())
        return false;
    cuttext();
    return true;
}

bool TsField::fcutline(uint32_t, TsStringRef, uint32_t)
{
    return false;
}

bool TsField::fcopy(uint32_t, TsStringRef, uint32_t)
{
    if (!hasselection())
        return false;
    copytext();
    return true;
}

bool TsField::fpaste(uint32_t, TsStringRef, uint32_t)
{
    // The dispatcher pastes: styled text into the active field, through
    // pastetext, which keeps the undo record.
    return Tsobjectinputhooks.paste != nullptr && Tsobjectinputhooks.paste();
}

// [SECTION] Tab, focus and new paragraphs

bool TsField::ftab(uint32_t p_action, TsStringRef p_text, uint32_t p_key)
{
    if (Handled(message_with_valueref_args(TsM_tab_key, p_text != nullptr ? p_text : kTsEmptyString)))
        return true;
    // A tab is typed only into an unlocked field that has tab stops. Any other field gives the key
    // to the card, which moves the focus on, or back with shift.
    if (m_ntabs != 0 && (m_flags & kTsFieldFlagLockText) == 0)
    {
        TsStringRef t_tab = nullptr;
        if (!TsStringCreateWithCString("\t", t_tab))
            return false;
        bool t_done = finsertnew(p_action, t_tab, p_key);
        TsValueRelease(t_tab);
        return t_done;
    }
    TsCard *t_card = CurrentCard(this);
    if (t_card == nullptr)
        return false;
    if ((Tsmodifierstate & kTsModifierShift) != 0)
        t_card->kfocusprev(false);
    else
        t_card->kfocusnext(false);
    return true;
}

bool TsField::ffocus(uint32_t p_action, TsStringRef, uint32_t)
{
    TsCard *t_card = CurrentCard(this);
    if (t_card == nullptr)
        return false;
    switch (p_action)
    {
    case kActionFocusFirst:
        return t_card->kfocusnext(true);
    case kActionFocusLast:
        return t_card->kfocusprev(true);
    case kActionFocusNext:
        return t_card->kfocusnext(false);
    default:
        return t_card->kfocusprev(false);
    }
}

bool TsField::freturn(uint32_t, TsStringRef, uint32_t)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return false;
    if ((m_flags & kTsFieldFlagAutoTab) != 0)
    {
        // On the last visible line the focus moves on instead.
        TsRectangle t_frame = getfrect();
        // The caret may be drawn in two parts, so both heights count. With a height of 16 in a
        // frame from 0 to 100, a caret at 70 has no room for a line below it (70 + 32 = 102) and
        // return moves the focus; at 60 it breaks the paragraph.
        int32_t t_height = cursorrectp.height + (cursorrects.height != 0 ? cursorrects.height : 0);
        if (cursorfield == this && int32_t(cursorrectp.y) + 2 * t_height > int32_t(t_frame.y) + t_frame.height)
        {
            TsCard *t_card = CurrentCard(this);
            if (t_card != nullptr)
                t_card->kfocusnext(false);
            return true;
        }
    }
    TsRedrawLockScreen();
    removecursor();
    if (hasselection())
        deleteselection(false);
    else
        ClearZeros(m_focusedpar);
    // Tested again because deleting the selection can change which paragraph is focused.
    if (m_focusedpar == nullptr)
    {
        TsRedrawUnlockScreen();
        return false;
    }
    // An undo record's indices do not survive the new break.
    if (Tsundos != nullptr && Tsundos->getobject() == this)
        Tsundos->freestate();
    // The undivided paragraph's height comes off now, and both parts add theirs once they are laid
    // out. A height of 32 that becomes 16 and 32 leaves the text 16 taller.
    m_textheight -= m_focusedpar->getheight(m_fixedheight);
    // A separator at the caret stays: it is the text's, not the break.
    TsParagraph *t_new = m_focusedpar->split(m_focusedpar->getfocusedindex(), false);
    if (t_new == nullptr)
    {
        TsRedrawUnlockScreen();
        return false;
    }
    t_new->setparent(this);
    m_focusedpar->setselectionrange(kTsParagraphNoIndex, kTsParagraphNoIndex);
    m_focusedpar->setanchorindex(kTsParagraphNoIndex);
    m_focusedpar->layout(false);
    int32_t t_first_height = m_focusedpar->getheight(m_fixedheight);
    m_textheight += t_first_height;
    // The caret goes on in the second part, whose top lies lower by the height of the first.
    m_focusedy += t_first_height;
    m_focusedpar = t_new;
    m_firstparagraph = m_lastparagraph = nullptr;
    t_new->layout(false);
    m_textheight += t_new->getheight(m_fixedheight);
    resetscrollbars(true);
    layer_redrawall();
    replacecursor(true, true);
    setstate(true, kTsFieldStateChangedSinceFocus);
    TsRedrawUnlockScreen();
    textchanged();
    return true;
}

// [SECTION] Scrolling

bool TsField::fcenter(uint32_t, TsStringRef, uint32_t)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return false;
    TsRectangle t_frame = getfrect();
    TsRectangle t_caret = m_focusedpar->getcursorrect(-1, m_fixedheight, true);
    int32_t t_caret_top = m_focusedy + t_caret.y + m_border_width + m_rect.y - 6 - t_frame.y;
    // vscroll is given a distance, not a position. In a frame 200 high a caret 150 below the top
    // asks for 150 - 100 = 50, which brings it to the middle.
    vscroll(t_caret_top - t_frame.height / 2, true);
    resetscrollbars(true);
    return true;
}

bool TsField::fscroll(uint32_t p_action, TsStringRef, uint32_t)
{
    if (getopencount() == 0)
        return false;
    // The bar that is required follows from the action itself, before shift turns the direction
    // below.
    if ((p_action == kActionScrollRight || p_action == kActionScrollLeft) && (m_flags & kTsFieldFlagHScrollbar) == 0)
        return false;
    if ((p_action == kActionScrollUp || p_action == kActionScrollDown) && (m_flags & kTsFieldFlagVScrollbar) == 0)
        return false;
    TsRectangle t_frame = getfrect();
    // A size outside 1 to 65534 counts as 0, the same rule that TsFieldFrameWidth and
    // TsFieldFrameHeight follow.
    int32_t t_width = t_frame.width >= 1 && t_frame.width <= 65534 ? t_frame.width : 0;
    int32_t t_height = t_frame.height >= 1 && t_frame.height <= 65534 ? t_frame.height : 0;
    int32_t t_line = geteffectivetextheight();
    bool t_shift = (Tsmodifierstate & kTsModifierShift) != 0;
    switch (p_action)
    {
    case kActionScrollUp:
    case kActionScrollDown:
    case kActionScrollRight:
    case kActionScrollLeft:
    {
        // Shift swaps the axis and keeps the sign: scrolling down becomes scrolling right, and up
        // becomes left.
        bool t_horizontal = p_action == kActionScrollRight || p_action == kActionScrollLeft;
        if (t_shift)
            t_horizontal = !t_horizontal;
        // A wheel step is 15 percent of the frame: 30 pixels for a height of 200. Multiplying
        // before dividing keeps the fraction from being lost early, though a frame of 6 pixels or
        // less still gives 0.
        int32_t t_step = p_action == kActionScrollDown || p_action == kActionScrollRight ? 15 : -15;
        int32_t t_delta = t_step * (t_horizontal ? t_width : t_height) / 100;
        if (t_horizontal)
            hscroll(t_delta, true);
        else
            vscroll(t_delta, true);
        break;
    }
    case kActionScrollTop:
        vscroll(-m_texty, true);
        break;
    case kActionScrollBottom:
        vscroll(m_textheight - m_texty, true);
        break;
    case kActionScrollPageUp:
        // A page is one line less than the frame, so a line of the old view stays visible: a
        // height of 200 with lines of 16 moves by 184.
        vscroll(t_line - t_height, true);
        break;
    default:
        vscroll(t_height - t_line, true);
        break;
    }
    resetscrollbars(true);
    return true;
}

// [SECTION] Caret moves

// The start or the end of the line that holds the caret of [p_pg]: the
// line as the caret is drawn on it, and its end before the white space it
// was wrapped at.
static int32_t LineEnd(TsParagraph *p_pg, bool p_end)
{
    int32_t t_index = p_pg->getfocusedindex();
    TsLine *t_lines = p_pg->getlines();
    if (t_lines == nullptr)
        return p_end ? p_pg->gettextlength() : 0;
    TsLine *t_line = t_lines;
    int32_t t_offset = 0, t_length = 0;
    for (;;)
    {
        t_line->GetRange(t_offset, t_length);
        // An index at the end of a line belongs to the next one: if the first line covers 0 to 9,
        // index 10 is found on the second. The last line is taken when no line ends past the
        // index, as with a caret at the end of the text.
        if (t_offset + t_length > t_index || t_line->next() == t_lines)
            break;
        t_line = t_line->next();
    }
    if (!p_end)
        return t_offset;
    int32_t t_end = t_offset + t_length;
    // A line that wrapped after a space ends one character earlier, because its full end is
    // already the start of the next line. "hello " from 0 with length 6 gives 5. The last line
    // keeps its trailing space.
    if (t_line->next() != t_lines && t_end > t_offset &&
        TsUnicodeIsWhitespace(p_pg->GetCodepointAtIndex(p_pg->DecrementIndex(t_end))))
        t_end = p_pg->DecrementIndex(t_end);
    return t_end;
}

// The field index under the point ([x], [y]) of the text: x from the
// paragraphs' left, y from the top of the text as the field's y members
// hold it. Above the text it is the text's start, below it its end.
int32_t TsField::IndexAtPoint(int32_t x, int32_t y)
{
    if (m_paragraphs == nullptr)
        return 0;
    TsParagraph *t_pg = m_paragraphs;
    int64_t t_top = ParagraphTopOf(m_paragraphs);
    if (y < t_top)
        return 0;
    int64_t t_offset = 0;
    for (;;)
    {
        int32_t t_height = t_pg->getheight(m_fixedheight);
        if (y < t_top + t_height)
            break;
        // The point is below the last paragraph, so the answer is the end of the text.
        if (t_pg->next() == m_paragraphs)
            return int32_t(std::min<int64_t>(t_offset + t_pg->gettextlength(), INT32_MAX));
        t_top += t_height;
        t_offset += int64_t(t_pg->gettextlength()) + 1;
        t_pg = t_pg->next();
    }
    TsLine *t_lines = t_pg->getlines();
    if (t_lines == nullptr)
        return int32_t(t_offset);
    // Lines start below the paragraph's top margin. A point in that margin still falls to the
    // first line, and one below the last line to the last, so a point inside a paragraph always
    // finds a line.
    int64_t t_line_top = t_top + t_pg->computetopmargin();
    TsLine *t_line = t_lines;
    for (;;)
    {
        int32_t t_line_height = m_fixedheight != 0 ? m_fixedheight : t_line->getheight();
        if (y < t_line_top + t_line_height || t_line->next() == t_lines)
            break;
        t_line_top += t_line_height;
        t_line = t_line->next();
    }
    int32_t t_x = x;
    // A line can start away from the left, for example when centered, so its offset comes off
    // before the line is asked. A point left of the line then counts as its start.
    if (!t_pg->getvgrid())
        t_x -= t_pg->computelineoffset(t_line);
    int32_t t_index = t_line->GetCursorIndex(t_x < 0 ? 0 : t_x, false, t_pg->getcursoraffinity());
    return int32_t(std::min<int64_t>(t_offset + t_index, INT32_MAX));
}

bool TsField::fmove(uint32_t p_action, TsStringRef, uint32_t)
{
    if (getopencount() == 0 || m_focusedpar == nullptr)
        return false;
    // A list field moves its hilite and has no caret to move, so everything below is for text
    // fields.
    if (islistfield())
        return ListMove(p_action);
    removecursor();
    bool t_shift = (Tsmodifierstate & kTsModifierShift) != 0;
    int32_t t_caret = OffsetOf(m_paragraphs, m_focusedpar) + m_focusedpar->getfocusedindex();
    int32_t t_anchor = t_caret;
    if (t_shift)
    {
        // The selection grows from its anchor: the end the caret is not at.
        int32_t s = 0, e = 0;
        // With a selection from 4 to 9 and the caret at 9 the anchor is 4; with the caret at 4 it
        // is 9. Without a selection the anchor is the caret itself.
        if (hasselection() && selectedmark(false, s, e, true) && s < e)
            t_anchor = t_caret == s ? e : s;
        selectingfield = this;
        extend = true;
    }
    else
    {
        int32_t s = 0, e = 0;
        bool t_selected = hasselection() && selectedmark(false, s, e, true) && s < e;
        // Collapsing is limited to a selection within one paragraph. A longer one is dropped below
        // and the arrow moves from the caret as usual.
        if ((p_action == kActionLeftCharacter || p_action == kActionRightCharacter) && t_selected &&
            (m_firstparagraph == nullptr || m_firstparagraph == m_lastparagraph))
        {
            // The selection collapses to the end the arrow points at.
            unselect(false, true);
            FocusIndex(p_action == kActionLeftCharacter ? s : e);
            replacecursor(true, true);
            return true;
        }
        if (t_selected)
        {
            unselect(false, true);
            // Puts the caret back at the index taken before unselect ran, so the move starts from
            // there.
            FocusIndex(t_caret);
        }
    }

    // The new caret: a point of the text for the line and page moves, the
    // paragraph's own move for the others.
    TsRectangle t_rect = m_focusedpar->getcursorrect(-1, m_fixedheight, true);
    int32_t t_mid = m_focusedy + t_rect.y + t_rect.height / 2;
    TsRectangle t_frame = getfrect();
    int32_t t_line = geteffectivetextheight();
    int32_t t_new = t_caret;
    switch (p_action)
    {
    case kActionUpLine:
        // A point 4 pixels above the caret falls on the line before, and one 4 pixels below it on
        // the line after, whatever their heights. goalx keeps the column when the caret passes
        // through a shorter line.
        t_new = IndexAtPoint(goalx, m_focusedy + t_rect.y - 4);
        break;
    case kActionDownLine:
        t_new = IndexAtPoint(goalx, m_focusedy + t_rect.y + t_rect.height + 4);
        break;
    case kActionUpPage:
        // A page goes from the middle of the caret by the frame's height less one line, the same
        // distance as fscroll's page.
        t_new = IndexAtPoint(goalx, t_mid - (t_frame.height - t_line));
        break;
    case kActionDownPage:
        t_new = IndexAtPoint(goalx, t_mid + (t_frame.height - t_line));
        break;
    case kActionLineStart:
    case kActionLineStart2:
    case kActionLineEnd:
    case kActionLineEnd2:
        t_new = OffsetOf(m_paragraphs, m_focusedpar) +
                LineEnd(m_focusedpar, p_action == kActionLineEnd || p_action == kActionLineEnd2);
        break;
    case kActionTextStart:
        t_new = 0;
        break;
    case kActionTextEnd:
        t_new = OffsetOf(m_paragraphs, m_paragraphs->prev()) + m_paragraphs->prev()->gettextlength();
        break;
    default:
    {
        // fmovefocus moves within the paragraph and answers the action that is still to be done
        // when it ran into an end. The code below carries that on in the neighbouring paragraph,
        // if there is one.
        uint32_t t_code = m_focusedpar->fmovefocus(p_action);
        if ((t_code == kActionBackCharacter || t_code == kActionBackWord || t_code == kActionParagraphStart ||
             t_code == kActionBackSentence) &&
            m_focusedpar != m_paragraphs)
        {
            // On in the end of the previous paragraph.
            TsParagraph *t_prev = m_focusedpar->prev();
            t_prev->setfocusedindex(t_prev->gettextlength());
            MoveFocusedTo(t_prev);
            // For a single character, crossing the break was the whole move. A word, sentence or
            // paragraph move still has to run in the new paragraph.
            if (t_code != kActionBackCharacter)
                m_focusedpar->fmovefocus(t_code);
        }
        else if ((t_code == kActionForwardCharacter || t_code == kActionForwardWord ||
                  t_code == kActionParagraphEnd || t_code == kActionForwardSentence) &&
                 m_focusedpar->next() != m_paragraphs)
        {
            TsParagraph *t_next = m_focusedpar->next();
            t_next->setfocusedindex(0);
            MoveFocusedTo(t_next);
            if (t_code != kActionForwardCharacter)
                m_focusedpar->fmovefocus(t_code);
        }
        t_new = OffsetOf(m_paragraphs, m_focusedpar) + m_focusedpar->getfocusedindex();
        break;
    }
    }
    // Line and page moves leave goalx alone; any other move sets it anew. Otherwise going down
    // through a short line would lose the column for good.
    bool t_goal = p_action != kActionUpLine && p_action != kActionDownLine && p_action != kActionUpPage &&
                  p_action != kActionDownPage;
    if (t_shift)
    {
        // seltext wants the smaller index first, though the moving end may lie before the anchor.
        seltext(std::min(t_anchor, t_new), std::max(t_anchor, t_new), false, true);
        // The caret stays at the moving end.
        TsParagraph *t_last = m_lastparagraph;
        FocusIndex(t_new);
        // Restores the last selected paragraph as seltext left it, whatever FocusIndex did to it,
        // so the selection keeps its extent while the caret sits at one end.
        if (t_last != nullptr && m_firstparagraph != nullptr)
            m_lastparagraph = t_last;
        replacecursor(true, t_goal);
        if (selectingfield == this)
            selectingfield = nullptr;
        message(TsM_selection_changed);
    }
    else
    {
        FocusIndex(t_new);
        replacecursor(true, t_goal);
    }
    extendlines = extendwords = extend = false;
    contiguous = true;
    return true;
}

bool TsField::ListMove(uint32_t p_action)
{
    // A list moves its hilite as a click at the left of the text would, at
    // a height taken from the focused line: with shift (and multiple
    // hilites) the click extends the hilited run from its anchor.
    if (p_action < kActionLeftCharacter || p_action > kActionLineEnd || m_paragraphs == nullptr ||
        m_focusedpar == nullptr)
        return false;
    TsRectangle t_frame = getfrect();
    int32_t t_visible = t_frame.height >= 1 && t_frame.height <= 65534 ? t_frame.height : 0;
    int32_t t_line = geteffectivetextheight();
    int32_t t_top = m_focusedy;
    int32_t t_bottom = m_focusedy + m_focusedpar->getheight(m_fixedheight);
    int32_t t_y;
    switch (p_action)
    {
    case kActionLeftCharacter:
    case kActionUpLine:
        // A height just outside the focused line picks its neighbour: 8 above its top, or 4 below
        // its bottom.
        t_y = t_top - 8;
        break;
    case kActionRightCharacter:
    case kActionDownLine:
        t_y = t_bottom + 4;
        break;
    case kActionUpPage:
        t_y = t_top - (t_visible - t_line);
        break;
    case kActionDownPage:
        t_y = t_top + (t_visible - t_line);
        break;
    case kActionLineStart:
        // These two aim at the frame, not at the focused line: one line down from the top, or one
        // line up from the bottom.
        t_y = t_line;
        break;
    case kActionLineEnd:
        t_y = t_visible - t_line;
        break;
    default:
        // Word and paragraph moves have no meaning in a list, but the key still counts as used.
        return true;
    }
    removecursor();
    unselect(false, false);
    // The card point whose text coordinates (see setfocus) are (0, t_y).
    int32_t t_card_x = m_rect.x + m_border_width + getleftmargin() - m_textx - 2;
    // Turns a height in the text into one on the card, as startselection expects.
    // getcompositionrect places its rectangle with the same border and the same 6 pixels.
    int32_t t_card_y = t_y + m_rect.y + m_border_width - 6;
    startselection(t_card_x, t_card_y, false);
    if (selectingfield == this)
        selectingfield = nullptr;
    extendlines = extendwords = extend = false;
    contiguous = true;
    replacecursor(true, false);
    message(TsM_selection_changed);
    return true;
}

// [SECTION] Composition

void TsField::startcomposition()
{
    // A second start leaves a running composition and its range untouched.
    if (composing)
        return;
    composing = true;
    composelength = 0;
    composecursorindex = 0;
}

void TsField::stopcomposition(bool p_delete, bool p_force)
{
    if (!composing)
        return;
    if (p_force)
    {
        TsObject *t_stack = getstack();
        // The hook may itself end the composition by calling back into this class, so the state is
        // tested again before any text is removed.
        if (Tsfieldinputmethodhooks.reset != nullptr)
            Tsfieldinputmethodhooks.reset(t_stack);
        if (!composing)
            return;
    }
    // Without p_delete the composed text stays in the field as ordinary text and just its range is
    // forgotten.
    if (p_delete && getopencount() != 0 && m_paragraphs != nullptr)
    {
        removecursor();
        if (composelength > 0)
            RemoveRange(composeoffset, composeoffset + composelength);
        setstate(true, kTsFieldStateChangedSinceFocus);
        if (m_focusedpar != nullptr)
            updateparagraph(true, false);
        replacecursor(true, true);
    }
    composelength = 0;
    composecursorindex = 0;
    composing = false;
}

void TsField::deletecomposition()
{
    // Removes the composed text but leaves the composition running, unlike stopcomposition, so the
    // next finsertnew starts a new range.
    if (!composing || composelength == 0 || getopencount() == 0 || m_paragraphs == nullptr)
        return;
    RemoveRange(composeoffset, composeoffset + composelength);
    setstate(true, kTsFieldStateChangedSinceFocus);
    composelength = 0;
    composecursorindex = 0;
}

void TsField::setcompositioncursoroffset(int32_t p_offset)
{
    composecursorindex = p_offset;
}

void TsField::setcompositionconvertingrange(int32_t p_start, int32_t p_end)
{
    composeconvertingsi = p_start;
    composeconvertingei = p_end;
}

bool TsField::getcompositionrange(int32_t &r_start, int32_t &r_end)
{
    if (!composing)
        return false;
    // With nothing composed yet both ends are composeoffset, an empty range that still answers
    // true.
    r_start = composeoffset;
    r_end = composeoffset + composelength;
    return true;
}

bool TsField::getcompositionrect(TsRectangle &r_rect, int32_t p_offset)
{
    if (!composing || getopencount() == 0 || m_paragraphs == nullptr)
        return false;
    TsParagraph *t_pg = nullptr;
    int32_t t_index = 0;
    if (composelength > 0)
    {
        if (p_offset > composelength)
            return false;
        // A negative offset asks for the composition's own cursor. An offset equal to
        // composelength is still valid and means the place after the last character.
        t_index = composeoffset + (p_offset < 0 ? composecursorindex : p_offset);
        int32_t t_end = t_index;
        // Turns the field index into an index within the paragraph it answers; t_end is there
        // because the call converts a range.
        t_pg = indextoparagraph(m_paragraphs, t_index, t_end);
    }
    else
    {
        t_pg = m_focusedpar;
        if (t_pg == nullptr)
            return false;
        t_index = t_pg->getfocusedindex();
    }
    TsRectangle t_rect = t_pg->getcursorrect(t_index, m_fixedheight, true);
    int32_t t_top = ParagraphTopOf(t_pg);
    r_rect = t_rect;
    r_rect.x = int16_t(t_rect.x + m_rect.x + getleftmargin() + m_border_width - m_textx - 2);
    r_rect.y = int16_t(t_rect.y + m_rect.y + m_border_width + t_top - 6);
    return true;
}

TsRectangle TsField::firstRectForCharacterRange(int32_t &x_start, int32_t &x_end)
{
    TsRectangle t_none = {0, 0, 0, 0};
    TsParagraph *t_list = resolveparagraphs(0);
    if (t_list == nullptr || getopencount() == 0)
        return t_none;
    int32_t t_start = x_start, t_end = x_end;
    TsParagraph *t_pg = indextoparagraph(t_list, t_start, t_end);
    // What the conversion took off is the field index where the paragraph starts: a start of 14
    // that became 4 gives 10. It is added back when the range is returned.
    int32_t t_offset = x_start - t_start;
    int32_t t_length = t_pg->gettextlength();
    // The range may run on into later paragraphs, but one rectangle covers one line, so it is cut
    // at the paragraph's end and then by restricttoline.
    if (t_end > t_length)
        t_end = t_length;
    if (t_end < t_start)
        t_end = t_start;
    t_pg->restricttoline(t_start, t_end);
    // The caller gets back the part of its range that the rectangle covers, and can ask again for
    // what follows.
    x_start = t_offset + t_start;
    x_end = t_offset + t_end;
    TsRectangle t_first = t_pg->getcursorrect(t_start, m_fixedheight, true);
    TsRectangle t_last = t_pg->getcursorrect(t_end, m_fixedheight, true);
    int32_t t_top = ParagraphTopOf(t_pg);
    TsRectangle t_rect;
    // The end can lie left of the start, as in right-to-left text. Ordering the two keeps the
    // width from going negative and wrapping in its unsigned field; an empty range gives width 0.
    int32_t t_left = std::min(t_first.x, t_last.x);
    int32_t t_right = std::max(t_first.x, t_last.x);
    t_rect.x = int16_t(t_left + m_rect.x + getleftmargin() + m_border_width - m_textx - 2);
    t_rect.y = int16_t(t_first.y + m_rect.y + m_border_width + t_top - 6);
    t_rect.width = uint16_t(t_right - t_left);
    t_rect.height = uint16_t(t_first.height);
    return t_rect;
}
