// The keyboard and mouse events of every object: a key press turned into
// "rawKeyDown", the function, special-key and modified key messages, the
// accelerators and the editing shortcuts; the key release; the Tab test;
// the drag start. No object attaches a menu yet, so presses and releases
// have no menu to go to. Also the input globals and hooks the stacks, cards
// and controls share.

#include "objects/object.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

// Offers each key event to script handlers in a fixed order and stops at the first that answers
// ES_NORMAL. A press enters through kdown, which sends the raw message, then either the function
// key messages or those chosen by SendSpecialKey and SendOtherKey, and only then tries
// accelerators, editing shortcuts and the attached menu. Handlers choose messages by the shared
// Tsmodifierstate. The remaining methods are base answers for focus and dragging, and the free
// functions at the end wrap the hook table and the number sender for other callers.
int16_t Tsmousex = 0;
int16_t Tsmousey = 0;
int16_t Tsclicklocx = 0;
int16_t Tsclicklocy = 0;
uint16_t Tsbuttonstate = 0;
uint32_t Tseventtime = 0;
TsObject *Tsfocusedstackptr = nullptr;
TsObject *Tsdragtargetptr = nullptr;
// Zeroed, so every hook starts null; the helpers at the end of the file test for that and do
// nothing until a hook is filled in.
TsObjectInputHooks Tsobjectinputhooks = {};
TsObjectInputSettings Tsobjectinputsettings = {};

namespace
{
// Sends [p_name] with the key code [p_key] as decimal text.
Exec_stat SendWithNumber(TsObject *p_object, TsNameRef p_name, int64_t p_number)
{
    TsStringRef t_text = nullptr;
    // If the text can't be built, no message goes out and ES_ERROR returns, which Handled treats
    // as not taken.
    if (!TsStringFormat(t_text, "%lld", static_cast<long long>(p_number)))
        return ES_ERROR;
    Exec_stat t_stat = p_object->message_with_valueref_args(p_name, t_text);
    // The string was created here, so this reference is dropped once the send returns, whatever
    // the answer was.
    TsValueRelease(t_text);
    return t_stat;
}

Exec_stat SendWithText(TsObject *p_object, TsNameRef p_name, const char *p_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateWithCString(p_text, t_text))
        return ES_ERROR;
    Exec_stat t_stat = p_object->message_with_valueref_args(p_name, t_text);
    TsValueRelease(t_text);
    return t_stat;
}

bool Handled(Exec_stat p_stat)
{
    // Only ES_NORMAL ends the search for a taker. An error or a pass counts as unhandled, so the
    // key moves on to the next step.
    return p_stat == ES_NORMAL;
}

// The current card of the object's stack, or null.
TsCard *CurrentCardOf(TsObject *p_object)
{
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    return t_stack != nullptr ? t_stack->getcurcard() : nullptr;
}

// The special keys' messages (step 3 of a key press): true when the key is
// one of them, with [r_stat] the message's answer (ES_NOT_HANDLED when the
// key sends none).
bool SendSpecialKey(TsObject *p_object, uint32_t p_key, TsStringRef p_text, Exec_stat &r_stat)
{
    // Read once before any message runs, so the Shift test after the Tab message still uses the
    // modifiers from before its handler ran.
    uint16_t t_mods = Tsmodifierstate;
    // Needed for Insert, which may send nothing: the caller still reads an answer.
    r_stat = ES_NOT_HANDLED;
    switch (p_key)
    {
    case kTsKeyBackspace:
        // Option+Backspace undoes; any other Backspace deletes.
        r_stat = p_object->message((t_mods & kTsModifierOption) != 0 ? TsM_undo_key : TsM_backspace_key);
        return true;
    case kTsKeyTab:
        r_stat = p_object->message(TsM_tab_key);
        // Focus moves only when no handler took the Tab. The move leaves r_stat as it was, so
        // kdown still goes on to the accelerators.
        if (!Handled(r_stat))
        {
            TsCard *t_card = CurrentCardOf(p_object);
            if (t_card != nullptr)
            {
                if ((t_mods & kTsModifierShift) != 0)
                    t_card->kfocusprev(false);
                else
                    t_card->kfocusnext(false);
            }
        }
        return true;
    case kTsKeyReturn:
        r_stat = p_object->message(TsM_return_key);
        return true;
    case kTsKeyEscape:
        r_stat = p_object->message(TsM_escape_key);
        return true;
    case kTsKeyLeft:
        r_stat = SendWithText(p_object, TsM_arrow_key, "left");
        return true;
    case kTsKeyUp:
        r_stat = SendWithText(p_object, TsM_arrow_key, "up");
        return true;
    case kTsKeyRight:
        r_stat = SendWithText(p_object, TsM_arrow_key, "right");
        return true;
    case kTsKeyDown:
        r_stat = SendWithText(p_object, TsM_arrow_key, "down");
        return true;
    case kTsKeyInsert:
        // Command is tested first, so Command+Shift+Insert copies. Insert with neither sends
        // nothing but still returns true, which keeps it out of SendOtherKey.
        if ((t_mods & kTsModifierCommand) != 0)
            r_stat = p_object->message(TsM_copy_key);
        else if ((t_mods & kTsModifierShift) != 0)
            r_stat = p_object->message(TsM_paste_key);
        return true;
    case kTsKeyEnter:
        r_stat = p_object->message(TsM_enter_key);
        return true;
    case kTsKeyDelete:
        r_stat = p_object->message((t_mods & kTsModifierShift) != 0 ? TsM_cut_key : TsM_delete_key);
        return true;
    case kTsKeyCopy:
        r_stat = p_object->message(TsM_copy_key);
        return true;
    case kTsKeyCut:
        r_stat = p_object->message(TsM_cut_key);
        return true;
    case kTsKeyPaste:
        r_stat = p_object->message(TsM_paste_key);
        return true;
    case kTsKeyUndo:
        r_stat = p_object->message(TsM_undo_key);
        return true;
    case kTsKeyHelp:
        r_stat = p_object->message(TsM_help);
        return true;
    default:
        // Tells kdown to pass the key to SendOtherKey, whose answer replaces r_stat.
        return false;
    }
}

// Any other key (the end of step 3): the modified key messages, or
// "keyDown" with the text.
Exec_stat SendOtherKey(TsObject *p_object, uint32_t p_key, TsStringRef p_text)
{
    uint16_t t_mods = Tsmodifierstate;
    TsStringRef t_text = nullptr;
    bool t_ok;
    // Codes from 0x80 to 0xFFFFFF outside the keypad range travel as decimal text: 0xE9 becomes
    // "233". This text serves the modified messages only, as a plain press sends p_text instead.
    if (p_key >= 0x80 && p_key <= 0xFFFFFF && (p_key < kTsKeyKeypadFirst || p_key > kTsKeyKeypadLast))
        t_ok = TsStringFormat(t_text, "%ld", long(p_key));
    else if ((t_mods & kTsModifierCommand) != 0)
    {
        // With Command held, the character comes from the low byte of the key code and not from
        // p_text: 0x63 gives "c".
        char_t t_char = char_t(p_key & 0xFF);
        t_ok = TsStringCreateWithNativeChars(&t_char, 1, t_text);
    }
    else
    {
        // Retained so that the single release at the end balances in every branch.
        t_text = TsValueRetain(p_text != nullptr ? p_text : kTsEmptyString);
        t_ok = true;
    }
    if (!t_ok)
        return ES_ERROR;
    Exec_stat t_stat = ES_NOT_HANDLED;
    // One message at most is sent, with Command ahead of Option and Option ahead of Control. A
    // plain key with null or empty text sends none and stays ES_NOT_HANDLED.
    if ((t_mods & kTsModifierCommand) != 0)
        t_stat = p_object->message_with_valueref_args(TsM_command_key_down, t_text);
    else if ((t_mods & kTsModifierOption) != 0)
        t_stat = p_object->message_with_valueref_args(TsM_option_key_down, t_text);
    else if ((t_mods & kTsModifierControl) != 0)
        t_stat = p_object->message_with_valueref_args(TsM_control_key_down, t_text);
    else if (p_text != nullptr && !TsStringIsEmpty(p_text))
        t_stat = p_object->message_with_valueref_args(TsM_key_down, p_text);
    TsValueRelease(t_text);
    return t_stat;
}
} // namespace

bool TsObject::kdown(TsStringRef p_text, uint32_t p_key)
{
    // The raw message comes first, and a handler that takes it stops everything below. The cast
    // makes codes above 0x7FFFFFFF negative, so 0xFFFFFFFF is sent as "-1".
    if (Handled(SendWithNumber(this, TsM_raw_key_down, int32_t(p_key))))
        return true;

    if (p_key >= kTsKeyF1 && p_key <= kTsKeyF35)
    {
        // Subtracting one less than the F1 code numbers the keys from 1: F1 sends "1" and the key
        // after it "2".
        if (Handled(SendWithNumber(this, TsM_function_key, p_key - (kTsKeyF1 - 1))))
            return true;
        // F1 gets a second chance as a help request. Other unhandled function keys fall through to
        // the accelerators.
        if (p_key == kTsKeyF1 &&
            Handled(message_with_valueref_args(TsM_help, p_text != nullptr ? p_text : kTsEmptyString)))
            return true;
    }
    else
    {
        // Safe to leave unset, since SendSpecialKey assigns it before anything else can return.
        Exec_stat t_stat;
        if (!SendSpecialKey(this, p_key, p_text, t_stat))
            t_stat = SendOtherKey(this, p_key, p_text);
        if (Handled(t_stat))
            return true;
    }

    uint16_t t_mods = Tsmodifierstate;
    // A character typed without command, option or control is never an
    // accelerator; every special key is offered.
    bool t_plain = p_key < 0x100 && (t_mods & (kTsModifierCommand | kTsModifierOption | kTsModifierControl)) == 0;
    // Reached only when no handler took the key, so a script can override an accelerator. With no
    // stack list this step is skipped.
    if (!t_plain && Tsstacks != nullptr && Tsstacks->doaccelerator(p_key))
        return true;

    // Command+C, V, X and Z, in either case, become editing messages unless emacs keys are on. By
    // now the command key message has gone unhandled, and an unhandled shortcut still falls
    // through to the menu test.
    if (!Tsobjectinputsettings.emacskeys() && (t_mods & kTsModifierCommand) != 0)
    {
        TsNameRef t_shortcut = nullptr;
        switch (p_key)
        {
        case 'C':
        case 'c':
            t_shortcut = TsM_copy_key;
            break;
        case 'V':
        case 'v':
            t_shortcut = TsM_paste_key;
            break;
        case 'X':
        case 'x':
            t_shortcut = TsM_cut_key;
            break;
        case 'Z':
        case 'z':
            t_shortcut = TsM_undo_key;
            break;
        default:
            break;
        }
        if (t_shortcut != nullptr && Handled(message(t_shortcut)))
            return true;
    }
    // An attached menu takes what no handler took.
    if (getstate(kTsObjectStateMenuAttached) != 0)
        return attachedkdown(p_text, p_key);
    return false;
}

bool TsObject::kup(TsStringRef p_text, uint32_t p_key)
{
    // Sent for every release, even one the tests below reject.
    if (Handled(SendWithNumber(this, TsM_raw_key_up, int32_t(p_key))))
        return true;
    if (p_text == nullptr || TsStringIsEmpty(p_text))
        return false;
    unichar_t t_first = TsStringGetCharAtIndex(p_text, 0);
    // Control characters and delete send no key-up message: Escape's 0x1B stops here, while a
    // space, 0x20, passes.
    if (t_first < 0x20 || t_first == 0x7F)
        return false;
    // Arrow keys are dropped even if they carry printable text.
    if (p_key >= kTsKeyLeft && p_key <= kTsKeyDown)
        return false;
    return Handled(message_with_valueref_args(TsM_key_up, p_text));
}

bool TsObject::kfocusnext(bool)
{
    // Moves nothing: it answers whether this object could take the focus, which needs traversal
    // on, no focus yet, not disabled, and visible unless invisible objects are being shown.
    return (m_flags & kTsObjectFlagTraversalOn) != 0 && getstate(kTsObjectStateFocused) == 0 &&
           (m_flags & kTsObjectFlagDisabled) == 0 && ((m_flags & kTsObjectFlagVisible) != 0 || Tsshowinvisibles);
}

bool TsObject::kfocusprev(bool p_bottom)
{
    // Direction makes no difference to a single object. The qualified call runs this class's test
    // even where a subclass overrides kfocusnext.
    return TsObject::kfocusnext(p_bottom);
}

void TsObject::mdrag()
{
    // The answer is ignored, so the object becomes the drag target even if no handler took the
    // message. The handler runs before the global changes and still sees the previous target.
    message(TsM_drag_start);
    Tsdragtargetptr = this;
}

void TsObject::mfocustake(TsControl *p_control)
{
    // Passes the same control up the owner chain until an owner overrides this or there is no
    // parent left.
    if (m_parent != nullptr)
        m_parent->mfocustake(p_control);
}

// [SECTION] Shared helpers

void TsObjectInputAddTimer(TsObject *p_object, TsNameRef p_name, uint32_t p_delay)
{
    if (Tsobjectinputhooks.addtimer != nullptr)
        Tsobjectinputhooks.addtimer(p_object, p_name, p_delay);
}

void TsObjectInputCancelMessages(TsObject *p_object, TsNameRef p_name)
{
    if (Tsobjectinputhooks.cancelmessages != nullptr)
        Tsobjectinputhooks.cancelmessages(p_object, p_name);
}

bool TsObjectInputIsDragTarget()
{
    // Without a hook the answer is false.
    return Tsobjectinputhooks.isdragtarget != nullptr && Tsobjectinputhooks.isdragtarget();
}

Exec_stat TsObjectSendButton(TsObject *p_object, TsNameRef p_name, uint16_t p_which)
{
    // Gives code outside this file a way to the private number sender; button 1 arrives as the
    // text "1".
    return SendWithNumber(p_object, p_name, p_which);
}
