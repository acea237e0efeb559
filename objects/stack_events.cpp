// What a stack does with the events of its window: its keyboard focus with
// "resumeStack" and "suspendStack", the keys its current card leaves (the
// editing keys, Return on the default button, the arrow keys between cards,
// menu mnemonics), the pointer handed to the current card, the idle timer,
// and the cursor its window shows for the tool in effect.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_list.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack_list.h"
#include "script/chunk_terms.h"
#include "script/globals.h"
#include "script/tools.h"
#include "startup/interface_globals.h"

uint16_t TsStack::ibeam = 0;

namespace
{
// A stack that lost the keyboard focus and has not heard "resumeStack".
constexpr uint32_t kTsStackStateSuspended = 0x10000;
// The look and feel in which command-C is not the copy key.
constexpr uint16_t kTsLookMotif = 2;
// The menu window modes start above this one.
constexpr uint32_t kTsStackModeLastWindow = 6;

bool IsTopLevel(uint32_t p_mode)
{
    return p_mode == kTsStackModeTopLevel || p_mode == kTsStackModeTopLevelLocked;
}
} // namespace

// Whether events reach the stack: open and not being closed.
static bool TsStackTakesEvents(const TsStack *p_stack)
{
    return p_stack->getopencount() != 0 && p_stack->getstate(kTsStackStateClosing) == 0;
}

// [SECTION] Keyboard focus

void TsStack::kfocus()
{
    if (!TsStackTakesEvents(this))
        return;
    if (Tsstacks != nullptr)
        Tsstacks->top(this);
    Tsfocusedstackptr = this;
    if (IsTopLevel(m_mode) && m_editing == nullptr && Tsrecent != nullptr && m_curcard != nullptr)
        Tsrecent->addcard(m_curcard);
    if (getstate(kTsStackStateSuspended) != 0)
    {
        if (m_curcard != nullptr)
            m_curcard->message(TsM_resume_stack);
        if (Tsfocusedstackptr != this)
            return;
        setstate(false, kTsStackStateSuspended);
    }
    if (getstate(kTsObjectStateFocused) != 0)
        return;
    setstate(true, kTsObjectStateFocused);
    if (gettool(this) == T_BROWSE && m_curcard != nullptr)
        m_curcard->kfocus();
    updatemenubar();
    if ((gethandlerbits() & kTsHandlerBitIdle) != 0)
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
    if (m_curcard != nullptr && (m_curcard->gethandlerbits() & kTsHandlerBitIdle) != 0)
        TsObjectInputAddTimer(m_curcard, TsM_idle, Tsobjectinputsettings.idlerate());
}

void TsStack::kunfocus()
{
    if (getstate(kTsObjectStateFocused) == 0)
        return;
    if (Tsfocusedstackptr == this)
        Tsfocusedstackptr = nullptr;
    setstate(false, kTsObjectStateFocused);
    if (getopencount() == 0 || m_curcard == nullptr)
        return;
    m_curcard->message(TsM_suspend_stack);
    if (Tsfocusedstackptr == this)
        return;
    setstate(true, kTsStackStateSuspended);
    if (m_curcard != nullptr)
        m_curcard->kunfocus();
}

bool TsStack::kfocusnext(bool p_top)
{
    if (!TsStackTakesEvents(this) || islocked() || gettool(this) != T_BROWSE || m_curcard == nullptr)
        return false;
    bool t_moved = m_curcard->kfocusnext(p_top);
    if (ismenuclipped())
        scrollintoview();
    return t_moved;
}

bool TsStack::kfocusprev(bool p_bottom)
{
    if (!TsStackTakesEvents(this) || islocked() || gettool(this) != T_BROWSE || m_curcard == nullptr)
        return false;
    bool t_moved = m_curcard->kfocusprev(p_bottom);
    if (ismenuclipped())
        scrollintoview();
    return t_moved;
}

void TsStack::kfocusset(TsControl *p_control)
{
    // (A field holding the text selection gives it up first, once fields
    // have selections.)
    if (getopencount() == 0 || m_curcard == nullptr)
        return;
    m_curcard->kfocusset(p_control);
}

// [SECTION] Keys

// The editing operations the keys ask for. No selection list or undo list
// holds anything to copy, cut, delete or undo yet: those answer false.
static bool TsStackPaste()
{
    return Tsobjectinputhooks.paste != nullptr && Tsobjectinputhooks.paste();
}

bool TsStack::kdown(TsStringRef p_text, uint32_t p_key)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    if (m_curcard->kdown(p_text, p_key))
        return true;
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    uint16_t t_mods = Tsmodifierstate;
    switch (p_key)
    {
    case kTsKeyBackspace:
    case kTsKeyUndo:
    case kTsKeyCopy:
    case kTsKeyCut:
        return false;
    case kTsKeyDelete:
        return false;
    case kTsKeyPaste:
        return TsStackPaste();
    case kTsKeyInsert:
        return (t_mods & kTsModifierShift) != 0 && (t_mods & kTsModifierCommand) == 0 ? TsStackPaste() : false;
    case kTsKeyLeft:
    case kTsKeyRight:
    {
        if (m_mode > kTsStackModeLastWindow || !Tsobjectinputsettings.navigationarrows())
            return false;
        uint32_t t_kind;
        if ((t_mods & kTsModifierCommand) != 0)
            t_kind = p_key == kTsKeyLeft ? kChunkTermFirst : kChunkTermLast;
        else
            t_kind = p_key == kTsKeyLeft ? kChunkTermPrevious : kChunkTermNext;
        TsCard *t_card = getchild(t_kind, kTsEmptyString, kTsObjectTypeCard);
        if (t_card != nullptr)
            setcard(t_card, true, false);
        return true;
    }
    case kTsKeyUp:
    case kTsKeyDown:
        if (m_mode > kTsStackModeLastWindow || !Tsobjectinputsettings.navigationarrows())
            return false;
        if (Tsrecent != nullptr)
        {
            if ((t_mods & kTsModifierCommand) != 0)
                Tsrecent->godirect(p_key == kTsKeyUp);
            else
                Tsrecent->gorel(p_key == kTsKeyUp ? -1 : 1);
        }
        return true;
    case kTsKeyReturn:
    case kTsKeyEnter:
        if ((t_mods & (kTsModifierCommand | kTsModifierOption)) == 0)
        {
            TsControl *t_button = m_curcard->getdefbutton();
            if (t_button == nullptr)
                t_button = m_curcard->getowndefbutton();
            if (t_button != nullptr && Tsstacklistactivatehook != nullptr)
            {
                Tsstacklistactivatehook(t_button, false, 0);
                return true;
            }
        }
        break;
    default:
        break;
    }
    if (Tslook != kTsLookMotif && (t_mods & kTsModifierCommand) != 0)
    {
        switch (p_key)
        {
        case 'C':
        case 'c':
        case 'X':
        case 'x':
        case 'Z':
        case 'z':
            return false;
        case 'V':
        case 'v':
            return TsStackPaste();
        default:
            break;
        }
    }
    uint32_t t_lower = TsKeySymToLower(p_key);
    for (uint16_t i = 0; i < m_nmnemonics; i++)
    {
        TsObject *t_button = m_mnemonics[i].button;
        if (m_mnemonics[i].key != t_lower || !t_button->isvisible() ||
            (t_button->getflags() & kTsObjectFlagDisabled) != 0)
            continue;
        if (Tsstacklistactivatehook == nullptr)
            return false;
        Tsstacklistactivatehook(t_button, true, p_key);
        return true;
    }
    return false;
}

bool TsStack::kup(TsStringRef p_text, uint32_t p_key)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    bool t_taken = m_curcard->kup(p_text, p_key);
    if (m_curcard != nullptr && ismenuclipped())
        scrollintoview();
    return t_taken;
}

// [SECTION] The pointer

bool TsStack::mfocus(int32_t p_x, int32_t p_y)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    setcursor(getcursor(), false);
    // A clipped menu scrolls while the pointer is on its arrow strips; no
    // item is hilited meanwhile.
    if (!menuautoscroll(p_x, p_y))
        return m_curcard != nullptr && m_curcard->mfocus(-32767, -32767);
    return m_curcard != nullptr && m_curcard->mfocus(p_x, p_y);
}

void TsStack::mfocustake(TsControl *p_control)
{
    if (TsStackTakesEvents(this) && m_curcard != nullptr)
        m_curcard->mfocustake(p_control);
}

void TsStack::munfocus()
{
    if (Tsmousestackptr == this)
        Tsmousestackptr = nullptr;
    if (m_curcard == nullptr)
        return;
    if (gettool(this) != T_SELECT)
        m_curcard->munfocus();
    if (ibeam != 0 && !m_curcard->ismousegrabbed())
        ibeam = 0;
}

void TsStack::mdrag()
{
    if (TsStackTakesEvents(this) && m_curcard != nullptr)
        m_curcard->mdrag();
}

bool TsStack::mdown(uint16_t p_which)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    return m_curcard->mdown(p_which);
}

bool TsStack::mup(uint16_t p_which, bool p_release)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    bool t_taken = m_curcard->mup(p_which, p_release);
    // Hilites follow the pointer after the click.
    if (TsStackTakesEvents(this) && m_mode <= kTsStackModeLastWindow && Tsmousestackptr == this &&
        m_curcard != nullptr)
        m_curcard->mfocus(Tsmousex, Tsmousey);
    return t_taken;
}

bool TsStack::doubledown(uint16_t p_which)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    return m_curcard->doubledown(p_which);
}

bool TsStack::doubleup(uint16_t p_which)
{
    if (!TsStackTakesEvents(this) || m_curcard == nullptr)
        return false;
    return m_curcard->doubleup(p_which);
}

void TsStack::enter()
{
    setcursor(getcursor(), false);
    if (m_curcard != nullptr)
        m_curcard->message(TsM_mouse_enter);
}

void TsStack::timer(TsNameRef p_name, TsParameter *p_params)
{
    if (TsNameIsEqualTo(p_name, TsM_internal, kTsUnicodeCompareOptionCaseless) && ismenuclipped())
    {
        menuscrollstep();
        return;
    }
    if (!TsNameIsEqualTo(p_name, TsM_idle, kTsUnicodeCompareOptionCaseless))
    {
        TsObject::timer(p_name, p_params);
        return;
    }
    // Without a user interface no window takes the keyboard focus: every
    // open stack counts as in front.
    if (getopencount() == 0 || (gethandlerbits() & kTsHandlerBitIdle) == 0 ||
        (getstate(kTsObjectStateFocused) == 0 && !Tsnoui) || gettool(this) != T_BROWSE)
        return;
    // (Externals get their idle call here once they have one.)
    // Without a handle (memory allows none) idle is not sent this time and
    // the timer is set again.
    TsObjectHandle *t_self = gethandle();
    if (t_self == nullptr)
    {
        TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
        return;
    }
    Exec_stat t_stat = message(TsM_idle, p_params, true, true, false);
    bool t_alive = t_self->Exists();
    t_self->Release();
    if (!t_alive)
        return;
    if (t_stat == ES_ERROR)
    {
        senderror();
        return;
    }
    TsObjectInputAddTimer(this, TsM_idle, Tsobjectinputsettings.idlerate());
}

// [SECTION] Cursors

uint32_t TsStack::getcursor() const
{
    uint32_t t_tool;
    // A magnify palette shows the cursor of the tool painting through it.
    if (m_controls != nullptr && m_controls->gettype() == kTsObjectTypeMagnify)
        t_tool = Tscurtool;
    else if (Tscurtool == T_HELP)
        t_tool = T_HELP;
    else if (m_mode != kTsStackModeTopLevel)
        t_tool = T_UNDEFINED;
    else if (Tscurtool == T_POINTER)
        t_tool = isselectable(false) ? uint32_t(T_POINTER) : uint32_t(T_BROWSE);
    else
        t_tool = Tscurtool;
    switch (t_tool)
    {
    case T_BRUSH:
        return kTsCursorBrush;
    case T_BUCKET:
        return kTsCursorBucket;
    case T_DROPPER:
        return kTsCursorDropper;
    case T_ERASER:
        return kTsCursorEraser;
    case T_HELP:
        return kTsCursorHelp;
    case T_PENCIL:
        return kTsCursorPencil;
    case T_POINTER:
        return kTsCursorArrow;
    case T_SPRAY:
        return kTsCursorSpray;
    case T_BUTTON:
    case T_CURVE:
    case T_FIELD:
    case T_GRAPHIC:
    case T_IMAGE:
    case T_LASSO:
    case T_LINE:
    case T_OVAL:
    case T_POLYGON:
    case T_RECTANGLE:
    case T_REGULAR_POLYGON:
    case T_ROUND_RECT:
    case T_SCROLLBAR:
    case T_PLAYER:
    case T_SELECT:
    case T_TEXT:
        return kTsCursorPlus;
    default:
        // The screen shows the default cursor a script chose in place of
        // the browse cursor.
        return ibeam != 0 ? kTsCursorIBeam : kTsCursorBrowse;
    }
}

void TsStack::setcursor(uint32_t p_cursor, bool p_force)
{
    uint32_t t_cursor = Tswatchcursor ? kTsCursorWatch : p_cursor;
    if (!p_force && t_cursor == m_cursor)
        return;
    m_cursor = t_cursor;
    if (Tsobjectinputhooks.setcursor != nullptr)
        Tsobjectinputhooks.setcursor(this, t_cursor);
}

// The stack whose cursor a busy switch resets.
static TsStack *TsWatchCursorStack(TsStack *p_stack)
{
    if (p_stack != nullptr)
        return p_stack;
    if (Tsmousestackptr != nullptr)
        return TsStackFromObject(Tsmousestackptr);
    return TsStackFromObject(Tsdefaultstackptr);
}

static void TsSetWatchCursor(TsStack *p_stack, bool p_force, bool p_on)
{
    if (Tslockcursor)
        return;
    Tswatchcursor = p_on;
    TsStack *t_stack = TsWatchCursorStack(p_stack);
    if (t_stack != nullptr)
        t_stack->resetcursor(p_force);
}

void TsU_watchcursor(TsStack *p_stack, bool p_force)
{
    TsSetWatchCursor(p_stack, p_force, true);
}

void TsU_unwatchcursor(TsStack *p_stack, bool p_force)
{
    TsSetWatchCursor(p_stack, p_force, false);
}

void TsStack::clearcursor()
{
    m_cursor = kTsCursorUnset;
}

void TsStack::hidecursor()
{
    if (Tsmousestackptr != this)
        return;
    m_cursor = kTsCursorNone;
    if (Tsobjectinputhooks.setcursor != nullptr)
        Tsobjectinputhooks.setcursor(this, kTsCursorNone);
}

void TsStack::setibeam()
{
    if (getopencount() == 0)
        return;
    ibeam++;
    resetcursor(true);
}

void TsStack::clearibeam()
{
    if (getopencount() == 0)
        return;
    if (ibeam != 0)
        ibeam--;
    resetcursor(true);
}
