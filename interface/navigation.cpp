// Going to cards and stacks, the card stack of push and pop, and opening
// and closing stacks in window modes. Every open goes through the stack's
// openrect; with no windows in this build there is no placement, no window
// to take over and no modal loop: a stack opens with its messages and a
// top-level one becomes the default stack.

#include "interface/exec_interface_navigation.h"

#include "objects/card.h"
#include "objects/card_list.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/variable.h"
#include "system/system.h"
#include "startup/dispatch.h"

namespace
{

TsStack *AsStack(TsObject *p_object)
{
    return p_object != nullptr && p_object->gettype() == kTsObjectTypeStack ? static_cast<TsStack *>(p_object)
                                                                             : nullptr;
}

TsStack *DefaultStack()
{
    return AsStack(Tsdefaultstackptr);
}

// The stack of the object whose handler runs, else the default stack.
TsStack *HandlerStack(TsExecContext &ctxt)
{
    TsObject *t_object = ctxt.GetObject();
    TsStack *t_stack = t_object != nullptr ? AsStack(t_object->getstack()) : nullptr;
    return t_stack != nullptr ? t_stack : DefaultStack();
}

bool ResultIsEmpty()
{
    return Tsresult == nullptr || Tsresult->isclear() || TsValueIsEmpty(Tsresult->getvalueref());
}

// A top-level stack that opened becomes the default stack, now and for the
// events that follow.
void TakeDefaultStack(TsStack *p_stack)
{
    if (p_stack->getopencount() == 0)
        return;
    uint32_t t_mode = p_stack->getmode();
    if (t_mode == kTsStackModeTopLevel || t_mode == kTsStackModeTopLevelLocked)
    {
        Tsdefaultstackptr = p_stack;
        Tsstaticdefaultstackptr = p_stack;
    }
}

// Goes to [p_card] in its stack: the card made current, then the stack
// opened in [p_mode]. False when a handler's error refused either.
bool GoToCard(TsCard *p_card, uint32_t p_mode, TsStack *p_parent, bool p_dynamic)
{
    TsStack *t_stack = AsStack(p_card->getstack());
    if (t_stack == nullptr)
        return false;
    TsObjectHandle *t_handle = t_stack->gethandle();
    if (t_handle == nullptr)
        return false;
    bool t_done = t_stack->setcard(p_card, true, p_dynamic);
    if (t_done && t_handle->Exists())
        t_done = t_stack->openrect(t_stack->getrect(), p_mode, p_parent, 0, 0);
    if (t_handle->Exists())
        TakeDefaultStack(t_stack);
    t_handle->Release();
    return t_done;
}

} // namespace

// [SECTION] Go

void TsInterfaceExecGo(TsExecContext &ctxt, TsCard *p_card, TsStringRef p_window, uint32_t p_mode, bool p_this_stack,
                       bool p_visible)
{
    if (p_card == nullptr)
    {
        if (ResultIsEmpty())
            ctxt.SetTheResultToStaticCString("No such card");
        return;
    }
    TsStack *t_stack = AsStack(p_card->getstack());
    if (t_stack == nullptr)
        return;
    TsStack *t_parent = nullptr;
    if (p_mode == kTsStackModePulldown || p_mode == kTsStackModePopup || p_mode == kTsStackModeOption)
    {
        // A menu stack hangs from the button whose handler goes there; no
        // button has a menu to attach a stack to in this build.
        ctxt.LegacyThrow(kTsExecErrorGoMenu);
        return;
    }
    TsStack *t_handler = HandlerStack(ctxt);
    if (t_handler != nullptr && t_handler->getopencount() != 0)
        t_parent = t_handler;
    else if (Tstopstackptr != nullptr)
        t_parent = Tstopstackptr;
    else
        t_parent = t_handler;

    uint32_t t_mode = p_mode;
    if (t_mode == kTsStackModeDefault && p_window == nullptr && !p_this_stack && t_stack->userlevel() != 0)
        t_mode = t_stack->userlevel() + 2;

    TsStack *t_window = nullptr;
    int32_t t_old_width = 0, t_old_height = 0;
    if (p_window != nullptr || p_this_stack)
    {
        if (p_this_stack)
            t_window = DefaultStack();
        else if (t_handler != nullptr)
            t_window = t_handler->findstackname_string(p_window);
        if (t_window == nullptr || t_window->getopencount() == 0)
        {
            ctxt.LegacyThrow(kTsExecErrorGoWindow);
            return;
        }
        if (t_window == t_stack)
            t_window = nullptr;
        else if (t_window->getmode() == kTsStackModeModal || t_window->getmode() == kTsStackModeSheet)
        {
            ctxt.LegacyThrow(kTsExecErrorGoWindow);
            return;
        }
        else
        {
            // The stack takes the place of the window's stack: in its mode
            // and at its rectangle, the former stack's card closed with its
            // messages first.
            t_mode = t_window->getmode();
            t_old_width = t_stack->getrect().width;
            t_old_height = t_stack->getrect().height;
            // The window's stack hears it is left (suspendStack) before its
            // card closes.
            t_window->kunfocus();
            t_stack->close();
            TsCard *t_old = t_window->getcurcard();
            if (t_old != nullptr && (!t_old->closecontrols() || t_old->message(TsM_close_card) == ES_ERROR ||
                                     !t_old->closebackgrounds(nullptr) ||
                                     t_old->message(TsM_close_stack) == ES_ERROR))
            {
                ctxt.LegacyThrow(kTsExecErrorGoWindow);
                return;
            }
            t_stack->setrectangle(t_window->getrect());
        }
    }
    else if (p_mode != kTsStackModeDefault && p_mode >= kTsStackModeModeless)
        TsRedrawForceUnlockScreen();

    if (!p_visible && (t_stack->getflags() & kTsObjectFlagVisible) != 0)
        t_stack->setflag(false, kTsObjectFlagVisible);
    if (t_mode != kTsStackModeSheet && t_mode != kTsStackModeDrawer)
        t_parent = nullptr;

    TsObjectHandle *t_handle = t_stack->gethandle();
    bool t_done = t_handle != nullptr && GoToCard(p_card, t_mode, t_parent, true);
    if (t_window != nullptr && t_done && t_handle->Exists() && t_stack->getcurcard() != nullptr)
    {
        // The window's new stack hears its size against the one it had.
        TsCard *t_current = t_stack->getcurcard();
        TsAutoNumberRef t_sizes[4];
        // (The card is the size of its stack.)
        int32_t t_values[4] = {int32_t(t_stack->getrect().width), int32_t(t_stack->getrect().height), t_old_width,
                               t_old_height};
        bool t_made = true;
        for (int i = 0; i < 4; i++)
            t_made = t_made && TsNumberCreateWithInteger(t_values[i], t_sizes[i].Out());
        if (t_made)
            t_current->message_with_valueref_args(TsM_resize_stack, t_sizes[0].Get(), t_sizes[1].Get(),
                                                  t_sizes[2].Get(), t_sizes[3].Get());
    }
    if (t_window != nullptr)
    {
        // The former stack of the window goes without a word; the new one
        // has the keyboard focus the window had.
        bool t_old_lock = Tslockmessages;
        Tslockmessages = true;
        t_window->close();
        Tslockmessages = t_old_lock;
        if (t_done && t_handle->Exists())
            t_stack->kfocus();
    }
    if (t_handle != nullptr)
        t_handle->Release();
    if (!t_done || Tsabortscript)
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceExecGoCardAsMode(TsExecContext &ctxt, TsCard *p_card, uint32_t p_mode, bool p_visible,
                                 bool p_this_stack)
{
    TsInterfaceExecGo(ctxt, p_card, nullptr, p_mode, p_this_stack, p_visible);
}

void TsInterfaceExecGoCardInWindow(TsExecContext &ctxt, TsCard *p_card, TsStringRef p_window, bool p_visible,
                                   bool p_this_stack)
{
    TsInterfaceExecGo(ctxt, p_card, p_window, kTsStackModeModeless, p_this_stack, p_visible);
}

void TsInterfaceExecGoHome(TsExecContext &ctxt, TsCard *p_card)
{
    TsStack *t_default = DefaultStack();
    if (p_card != nullptr && t_default != nullptr && p_card->getstack() != t_default)
    {
        t_default->close();
        t_default->checkdestroy();
    }
    TsInterfaceExecGo(ctxt, p_card, nullptr, kTsStackModeDefault, false, true);
}

void TsInterfaceExecGoRecentCard(TsExecContext &ctxt)
{
    if (Tsrecent != nullptr)
        Tsrecent->gorel(-1);
}

void TsInterfaceExecGoCardRelative(TsExecContext &ctxt, bool p_forward, double p_amount)
{
    // The count is truncated and clamped to what a ring walk can take.
    double t_amount = p_amount > 2147483647.0 ? 2147483647.0 : (p_amount < -2147483647.0 ? -2147483647.0 : p_amount);
    int32_t t_steps = int32_t(t_amount);
    if (!p_forward)
        t_steps = -t_steps;
    if (Tsrecent != nullptr)
        Tsrecent->gorel(t_steps);
}

void TsInterfaceExecGoCardEnd(TsExecContext &ctxt, bool p_is_start)
{
    if (Tsrecent != nullptr)
        Tsrecent->godirect(p_is_start);
}

// [SECTION] Push and pop

void TsInterfaceExecPushCard(TsExecContext &ctxt, TsCard *p_card)
{
    if (Tscstack != nullptr)
        Tscstack->pushcard(p_card);
}

void TsInterfaceExecPushRecentCard(TsExecContext &ctxt)
{
    if (Tscstack != nullptr && Tsrecent != nullptr)
        Tscstack->pushcard(Tsrecent->getrel(-1));
}

void TsInterfaceExecPushCurrentCard(TsExecContext &ctxt)
{
    TsStack *t_stack = DefaultStack();
    if (Tscstack != nullptr && t_stack != nullptr)
        Tscstack->pushcard(t_stack->getcurcard());
}

void TsInterfaceExecPopToLast(TsExecContext &ctxt)
{
    TsCard *t_card = Tscstack != nullptr ? Tscstack->popcard() : nullptr;
    TsStack *t_stack = t_card != nullptr ? AsStack(t_card->getstack()) : nullptr;
    if (t_stack == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    Tsdefaultstackptr = t_stack;
    if (!GoToCard(t_card, kTsStackModeDefault, nullptr, false))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceExecPop(TsExecContext &ctxt, TsStringRef &r_id)
{
    r_id = nullptr;
    TsCard *t_card = Tscstack != nullptr ? Tscstack->popcard() : nullptr;
    if (t_card != nullptr)
        t_card->GetLongId(ctxt, r_id);
    if (r_id == nullptr)
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Stacks and subwindows

// Opens [p_stack] in [p_mode] for [p_parent] at [p_rect] (the stack's
// own rectangle when null); for every mode above the top-level ones the
// default stack stays what it was.
static void TsInterfaceExecSubwindow(TsExecContext &ctxt, TsStack *p_stack, TsStack *p_parent, uint16_t p_position,
                                     uint16_t p_alignment, uint32_t p_mode, const TsRectangle *p_rect = nullptr)
{
    TsObject *t_default = Tsdefaultstackptr;
    if (p_mode >= kTsStackModeModeless)
        TsRedrawForceUnlockScreen();
    TsObjectHandle *t_handle = p_stack->gethandle();
    if (t_handle == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    p_stack->openrect(p_rect != nullptr ? *p_rect : p_stack->getrect(), p_mode, p_parent, p_position, p_alignment);
    bool t_alive = t_handle->Exists();
    t_handle->Release();
    if (p_mode >= kTsStackModeTopLevelLocked && p_mode != kTsStackModeDefault)
        Tsdefaultstackptr = t_default;
    else if (t_alive)
        TakeDefaultStack(p_stack);
}

// The stack named [p_name] seen from the handler's stack; "can't find
// stack" in an empty result when there is none.
static TsStack *TsInterfaceFindStackByName(TsExecContext &ctxt, TsStringRef p_name)
{
    TsStack *t_from = HandlerStack(ctxt);
    TsStack *t_stack = t_from != nullptr ? t_from->findstackname_string(p_name) : nullptr;
    if (t_stack == nullptr && ResultIsEmpty())
        ctxt.SetTheResultToStaticCString("can't find stack");
    return t_stack;
}

void TsInterfaceExecOpenStack(TsExecContext &ctxt, TsStack *p_stack, uint32_t p_mode)
{
    // Placed over the default stack when it is open, else the top stack
    // (a modal dialog is centred on it); the stack's own rectangle with
    // neither.
    TsStack *t_over = DefaultStack();
    if ((t_over == nullptr || t_over->getopencount() == 0) && Tstopstackptr != nullptr)
        t_over = Tstopstackptr;
    TsRectangle t_rect = t_over != nullptr ? t_over->getrect() : p_stack->getrect();
    TsInterfaceExecSubwindow(ctxt, p_stack, nullptr, 0, 0, p_mode, &t_rect);
}

void TsInterfaceExecOpenStackByName(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_mode)
{
    if (TsStack *t_stack = TsInterfaceFindStackByName(ctxt, p_name))
        TsInterfaceExecOpenStack(ctxt, t_stack, p_mode);
}

// [p_object]'s rectangle in screen terms: a control's within its stack's
// window, a card's or a stack's the stack's own.
static TsRectangle TsInterfaceScreenRectOf(TsObject *p_object)
{
    TsStack *t_stack = AsStack(p_object->getstack());
    if (t_stack == nullptr)
        return p_object->getrect();
    const TsRectangle &t_window = t_stack->getrect();
    if (p_object->gettype() == kTsObjectTypeStack || p_object->gettype() == kTsObjectTypeCard)
        return t_window;
    const TsRectangle &t_rect = p_object->getrect();
    return TsRectangle{int16_t(t_window.x + t_rect.x), int16_t(t_window.y + t_rect.y - t_stack->getscroll()),
                       t_rect.width, t_rect.height};
}

void TsInterfaceExecPopupStack(TsExecContext &ctxt, TsStack *p_stack, const TsPoint *p_at, uint32_t p_mode)
{
    TsObject *t_target = Tstargetptr;
    if (p_stack == nullptr)
        return;
    if (t_target != nullptr && t_target->getstack() == p_stack)
    {
        ctxt.LegacyThrow(kTsExecErrorSubwindowOperand);
        return;
    }
    // Another menu open, or no object to own this one: nothing happens.
    if (t_target == nullptr || !t_target->attachmenu(p_stack))
        return;
    // A popup at a point opens there as though the pointer were there; the
    // pointer is where it was once the menu is open, so that the release
    // of the press that popped it up keeps it open.
    int16_t t_mouse_x = Tsmousex, t_mouse_y = Tsmousey;
    bool t_at_point = p_mode == kTsStackModePopup && p_at != nullptr;
    if (t_at_point)
    {
        Tsmousex = p_at->x;
        Tsmousey = p_at->y;
    }
    TsRectangle t_rect = TsInterfaceScreenRectOf(t_target);
    TsObjectHandle *t_grip = t_target->gethandle();
    if (t_grip == nullptr)
    {
        if (t_at_point)
        {
            Tsmousex = t_mouse_x;
            Tsmousey = t_mouse_y;
        }
        t_target->closemenu(false, true);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsInterfaceExecSubwindow(ctxt, p_stack, nullptr, 0, 0, p_mode, &t_rect);
    if (t_at_point)
    {
        Tsmousex = t_mouse_x;
        Tsmousey = t_mouse_y;
    }
    // A menu that did not open (an error in its opening, no window to show
    // it in) is no menu of the target's.
    if (t_grip->Exists() && t_target->getstate(kTsObjectStateMenuAttached) != 0 && !p_stack->ismenuopen())
        t_target->closemenu(false, true);
    t_grip->Release();
    if (Tsabortscript)
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceExecPopupStackByName(TsExecContext &ctxt, TsStringRef p_name, const TsPoint *p_at, uint32_t p_mode)
{
    if (TsStack *t_stack = TsInterfaceFindStackByName(ctxt, p_name))
        TsInterfaceExecPopupStack(ctxt, t_stack, p_at, p_mode);
}

void TsInterfaceExecDrawerOrSheetStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack,
                                       uint16_t p_position, uint16_t p_alignment, uint32_t p_mode)
{
    TsStack *t_parent = nullptr;
    if (p_parent != nullptr)
    {
        TsStack *t_from = HandlerStack(ctxt);
        t_parent = t_from != nullptr ? t_from->findstackname_string(p_parent) : nullptr;
        if (t_parent == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorSubwindowOperand);
            return;
        }
    }
    if (p_this_stack)
        t_parent = DefaultStack();
    if (t_parent == p_stack)
        t_parent = nullptr;
    if (t_parent != nullptr && t_parent->getopencount() == 0)
    {
        ctxt.LegacyThrow(kTsExecErrorSubwindowOperand);
        return;
    }
    if (t_parent == nullptr)
    {
        TsStack *t_default = DefaultStack();
        if (t_default != nullptr && t_default->getopencount() != 0)
            t_parent = t_default;
        else if (Tstopstackptr != nullptr)
            t_parent = Tstopstackptr;
        else
            t_parent = t_default;
    }
    // A sheet is centred on its parent.
    TsRectangle t_rect = t_parent != nullptr ? t_parent->getrect() : p_stack->getrect();
    TsInterfaceExecSubwindow(ctxt, p_stack, t_parent, p_position, p_alignment, p_mode, &t_rect);
}

void TsInterfaceExecDrawerOrSheetStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                             bool p_this_stack, uint16_t p_position, uint16_t p_alignment,
                                             uint32_t p_mode)
{
    if (TsStack *t_stack = TsInterfaceFindStackByName(ctxt, p_name))
        TsInterfaceExecDrawerOrSheetStack(ctxt, t_stack, p_parent, p_this_stack, p_position, p_alignment, p_mode);
}

void TsInterfaceExecSheetStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack)
{
    TsInterfaceExecDrawerOrSheetStack(ctxt, p_stack, p_parent, p_this_stack, 0, 3, kTsStackModeSheet);
}

void TsInterfaceExecSheetStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                     bool p_this_stack)
{
    TsInterfaceExecDrawerOrSheetStackByName(ctxt, p_name, p_parent, p_this_stack, 0, 3, kTsStackModeSheet);
}

void TsInterfaceExecDrawerStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack,
                                uint16_t p_position, uint16_t p_alignment)
{
    TsInterfaceExecDrawerOrSheetStack(ctxt, p_stack, p_parent, p_this_stack, p_position, p_alignment,
                                      kTsStackModeDrawer);
}

void TsInterfaceExecDrawerStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                      bool p_this_stack, uint16_t p_position, uint16_t p_alignment)
{
    TsInterfaceExecDrawerOrSheetStackByName(ctxt, p_name, p_parent, p_this_stack, p_position, p_alignment,
                                            kTsStackModeDrawer);
}

void TsInterfaceExecCloseStack(TsExecContext &ctxt, TsStack *p_stack)
{
    if (p_stack == nullptr)
        return;
    TsObjectHandle *t_handle = p_stack->gethandle();
    if (t_handle == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    p_stack->close();
    if (t_handle->Exists())
        p_stack->checkdestroy();
    t_handle->Release();
}

void TsInterfaceExecCloseDefaultStack(TsExecContext &ctxt)
{
    TsInterfaceExecCloseStack(ctxt, DefaultStack());
}
