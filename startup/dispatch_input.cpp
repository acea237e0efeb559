// The dispatcher's entry points for the input of windows: keys, the
// pointer and drag and drop reach the stack of the window (or the open
// menu first), and the hooks through which the objects' input handling
// reaches the screen, the dispatcher and the interface settings.

#include "startup/dispatch.h"

#include "objects/card.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "startup/hooks.h"
#include "startup/interface_globals.h"
#include "startup/transfer_data.h"
#include "startup/uidc.h"

namespace
{
void AddTimerHook(TsObject *p_object, TsNameRef p_name, uint32_t p_delay)
{
    if (Tsscreen != nullptr)
        Tsscreen->addtimer(p_object, p_name, p_delay);
}

void CancelMessagesHook(TsObject *p_object, TsNameRef p_name)
{
    if (Tsscreen != nullptr)
        Tsscreen->cancelmessageobject(p_object, p_name);
}

bool IsDragTargetHook()
{
    return Tsdispatcher != nullptr && Tsdispatcher->isdragtarget();
}

bool PasteHook()
{
    if (Tsdispatcher == nullptr)
        return false;
    TsObject *t_object = nullptr;
    return Tsdispatcher->dopaste(t_object, false);
}

void UpdateMenubarHook()
{
    if (Tsscreen != nullptr)
        Tsscreen->updatemenubar(false);
}

bool DropperHook(TsPlatformWindow *p_window, int16_t p_x, int16_t p_y)
{
    return Tsscreen != nullptr && Tsscreen->dropper(p_window, p_x, p_y, nullptr);
}

void AddMenuHook(TsObject *p_object)
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->addmenu(p_object);
}

void RemoveMenuHook()
{
    if (Tsdispatcher != nullptr)
        Tsdispatcher->removemenu();
}
} // namespace

void TsDispatchInstallInputHooks()
{
    Tsobjectinputhooks.addtimer = AddTimerHook;
    Tsobjectinputhooks.cancelmessages = CancelMessagesHook;
    Tsobjectinputhooks.isdragtarget = IsDragTargetHook;
    Tsobjectinputhooks.paste = PasteHook;
    Tsobjectinputhooks.updatemenubar = UpdateMenubarHook;
    Tsobjectinputhooks.dropper = DropperHook;
    Tsobjectinputhooks.addmenu = AddMenuHook;
    Tsobjectinputhooks.removemenu = RemoveMenuHook;
    Tsobjectinputsettings.idle_rate = &TsidleRate;
    Tsobjectinputsettings.repeat_rate = &Tsrepeatrate;
    Tsobjectinputsettings.sync_rate = &Tssyncrate;
    Tsobjectinputsettings.emacs_keys = &Tsemacskeys;
    Tsobjectinputsettings.navigation_arrows = &Tsnavigationarrows;
    Tsobjectinputsettings.select_grouped = &Tsselectgrouped;
    Tsobjectinputsettings.default_cursor_id = &Tsdefaultcursorid;
    Tsobjectinputsettings.double_delta = &Tsdoubledelta;
    Tsobjectinputsettings.tooltip_delay = &Tstooltipdelay;
    Tsobjectinputsettings.lock_menus = &Tslockmenus;
    Tsobjectinputsettings.selection_color = &Tsselectioncolor;
    Tsobjectinputsettings.centered = &Tscentered;
}

// [SECTION] Keys and the pointer

bool TsDispatch::wkdown(TsObject *p_stack, TsStringRef p_text, uint32_t p_key)
{
    TsObject *t_menu = getmenu();
    if (t_menu != nullptr)
        return t_menu->kdown(p_text, p_key);
    if (p_stack != nullptr && p_stack->kdown(p_text, p_key))
        return true;
    if ((Tsmodifierstate & kTsModifierOption) != 0 && Tsstacks != nullptr)
    {
        TsObject *t_button = Tsstacks->findmnemonic(p_key);
        if (t_button != nullptr && Tsstacklistactivatehook != nullptr)
        {
            Tsstacklistactivatehook(t_button, true, p_key);
            return true;
        }
    }
    return false;
}

void TsDispatch::wkup(TsObject *p_stack, TsStringRef p_text, uint32_t p_key)
{
    TsObject *t_menu = getmenu();
    if (t_menu != nullptr)
        t_menu->kup(p_text, p_key);
    else if (p_stack != nullptr)
        p_stack->kup(p_text, p_key);
}

void TsDispatch::wmfocus_stack(TsObject *p_stack, int32_t p_x, int32_t p_y)
{
    TsObject *t_menu = getmenu();
    if (t_menu != nullptr && t_menu->getstate(kTsObjectStateMenuAttached) != 0)
        t_menu->attachedmfocus(p_x, p_y);
    else if (t_menu != nullptr)
        t_menu->mfocus(p_x, p_y);
    else if (p_stack != nullptr)
        p_stack->mfocus(p_x, p_y);
}

void TsDispatch::wmdown_stack(TsObject *p_stack, uint16_t p_button)
{
    TsObject *t_menu = getmenu();
    if (t_menu != nullptr && t_menu->getstate(kTsObjectStateMenuAttached) != 0)
    {
        t_menu->attachedmdown(p_button);
        return;
    }
    if (t_menu != nullptr)
    {
        t_menu->mdown(p_button);
        return;
    }
    // (The drag defaults a press resets are the pasteboard's; they are
    // reset by the platform's handler, which holds them.)
    if (p_stack != nullptr)
        p_stack->mdown(p_button);
}

void TsDispatch::wmup_stack(TsObject *p_stack, uint16_t p_button)
{
    TsObject *t_menu = getmenu();
    if (t_menu != nullptr && t_menu->getstate(kTsObjectStateMenuAttached) != 0)
        t_menu->attachedmup(p_button, false);
    else if (t_menu != nullptr)
        t_menu->mup(p_button, false);
    else if (p_stack != nullptr)
        p_stack->mup(p_button, false);
}

// [SECTION] Drag and drop

void TsDispatch::wmdragenter(TsObject *p_stack, TsPasteboard *p_pasteboard)
{
    m_drag_target = true;
    TsPasteboard *t_pasteboard = m_drag_source ? Tsdragdata->GetSource() : p_pasteboard;
    Tsdragdata->SetTarget(t_pasteboard);
    if (Tsmousestackptr != nullptr && Tsmousestackptr != p_stack)
        Tsmousestackptr->munfocus();
    Tsmousestackptr = p_stack;
}

void TsDispatch::wmdragmove(TsObject *p_stack, int32_t p_x, int32_t p_y)
{
    if (p_x == Tsmousex && p_y == Tsmousey && Tsmodifierstate == m_drag_modifiers)
        return;
    Tsmousex = int16_t(p_x);
    Tsmousey = int16_t(p_y);
    m_drag_modifiers = Tsmodifierstate;
    if (p_stack != nullptr)
        p_stack->mfocus(p_x, p_y);
}

void TsDispatch::wmdragleave(TsObject *p_stack)
{
    if (p_stack != nullptr && p_stack == Tsmousestackptr)
    {
        p_stack->munfocus();
        Tsmousestackptr = nullptr;
    }
    Tsdragdata->ResetTarget();
    m_drag_target = false;
}

void TsDispatch::wmdragdrop(TsObject *p_stack, int32_t p_action)
{
    // A drop on one of the engine's windows: the destination hears of it,
    // then the source its end.
    if (p_action != 0)
        dodrop(false);
    Tsmousestackptr = nullptr;
    Tsdragdata->ResetTarget();
    m_drag_target = false;
}

namespace
{
bool IsField(TsObject *p_object)
{
    return p_object != nullptr && p_object->gettype() == kTsObjectTypeField;
}

int32_t DragAction()
{
    return Tsstartupdraghooks.action != nullptr ? *Tsstartupdraghooks.action : 0;
}

// The field's drop-target state ends (nothing for another object).
void EndDropTarget(TsObject *p_object)
{
    if (IsField(p_object) && Tsstartupdraghooks.enddroptarget != nullptr)
        Tsstartupdraghooks.enddroptarget(p_object);
}
} // namespace

void TsDispatch::dodrop(bool p_source_side)
{
    // 1. A drag that dropped nowhere in the engine ends at its source.
    if (!m_drag_end_sent && Tsdragsource != nullptr && (Tsdragdest == nullptr || DragAction() == 0))
    {
        m_drag_end_sent = true;
        Tsdragsource->message(TsM_drag_end);
        // (A source deleted by the handler is forgotten by its destructor.)
        EndDropTarget(Tsdragsource);
        return;
    }
    // 2. The source side of a drop made here: it was handled when made.
    if (p_source_side)
        return;

    // 3. A drop on one of the engine's windows. The field code takes a
    // text drop on a field (its own field's move or copy, or a copy from
    // elsewhere) and sends "dragDrop" itself; a drop within the dragged
    // text also ends the drag there.
    TsObject *t_source = Tsdragsource;
    int32_t t_start = 0, t_end = 0;
    bool t_text_source = t_source != nullptr && Tsstartupdraghooks.textsource != nullptr &&
                         Tsstartupdraghooks.textsource(t_source, t_start, t_end);
    TsObjectHandle *t_source_handle = t_source != nullptr ? t_source->gethandle() : nullptr;
    bool t_taken = Tsdragdest != nullptr && TsStartupDropText != nullptr &&
                   TsStartupDropText(Tsdragsource, Tsdragdest, DragAction());
    if (t_taken && t_text_source && Tsdragdest == t_source)
    {
        // Within the field the drag came from: no "dragEnd" here.
        if (t_source_handle != nullptr)
            t_source_handle->Release();
        return;
    }
    if (!t_taken)
    {
        TsObject *t_dest = Tsdragdest;
        if (t_dest != nullptr)
        {
            // Without a handle (no memory to make it) the destination
            // still hears the drop, but whether it outlived the handler
            // cannot be known, so its drop-target state is left alone.
            TsObjectHandle *t_dest_handle = t_dest->gethandle();
            t_dest->message(TsM_drag_drop);
            if (t_dest_handle != nullptr && t_dest_handle->Exists())
                EndDropTarget(t_dest);
            if (t_dest_handle != nullptr)
                t_dest_handle->Release();
        }
    }
    // The source hears the end; a move it lets pass takes the dragged text
    // away from it.
    bool t_source_alive = t_source_handle != nullptr && t_source_handle->Exists() && Tsdragsource == t_source;
    if (t_source_alive)
    {
        m_drag_end_sent = true;
        Exec_stat t_stat = t_source->message(TsM_drag_end);
        if (t_text_source && t_stat != ES_NORMAL && t_source_handle->Exists() && Tsdragsource == t_source &&
            DragAction() == 1 && Tsstartupdraghooks.deletetext != nullptr)
            Tsstartupdraghooks.deletetext(t_source, t_start, t_end);
    }
    if (t_source_handle != nullptr)
        t_source_handle->Release();
}

void TsDispatch::wmdrag(TsObject *p_stack)
{
    if (m_drag_source)
        return;
    if (p_stack != nullptr)
        p_stack->mdrag();
    TsPasteboard *t_pasteboard = Tsdragdata->GetSource();
    if (t_pasteboard != nullptr && Tsdragtargetptr != nullptr && Tsscreen != nullptr &&
        Tsstartupdraghooks.action != nullptr && Tsstartupdraghooks.allowed != nullptr)
    {
        m_drag_source = true;
        m_drag_end_sent = false;
        Tsdragsource = Tsdragtargetptr;
        TsStack *t_source_stack = TsStackFromObject(Tsdragsource->getstack());
        // The drag image: the image of that id in the source's stack, else
        // wherever the dispatcher finds one.
        TsObject *t_image = nullptr;
        uint32_t t_image_id = Tsstartupdraghooks.image_id != nullptr ? *Tsstartupdraghooks.image_id : 0;
        if (t_image_id != 0)
        {
            if (t_source_stack != nullptr)
                t_image = t_source_stack->getobjid(kTsObjectTypeImage, t_image_id);
            if (t_image == nullptr)
                t_image = getobjid(kTsObjectTypeImage, t_image_id);
        }
        if (Tsdragsource->gettype() >= kTsObjectTypeGroup)
        {
            Tsdragsource->munfocus();
            if (t_source_stack != nullptr && t_source_stack->getcurcard() != nullptr)
                t_source_stack->getcurcard()->clearmousegrabbed();
        }
        if (t_source_stack != nullptr)
        {
            t_source_stack->resetcursor(true);
            t_source_stack->munfocus();
        }
        // The pasteboard stays while the drag runs, whatever scripts do.
        t_pasteboard->Retain();
        TsStack *t_window_stack = TsStackFromObject(p_stack);
        TsPlatformWindow *t_window = t_window_stack != nullptr ? t_window_stack->getwindow() : nullptr;
        const TsPoint *t_offset = t_image != nullptr ? Tsstartupdraghooks.image_offset : nullptr;
        *Tsstartupdraghooks.action =
            Tsscreen->dodragdrop(t_window, t_pasteboard, *Tsstartupdraghooks.allowed, t_image, t_offset);
        t_pasteboard->Release();
        dodrop(true);
    }
    Tsdragdata->ResetSource();
    Tsdragsource = nullptr;
    Tsdragdest = nullptr;
    Tsdropfield = nullptr;
    Tsdragtargetptr = nullptr;
    m_drag_source = false;
}
