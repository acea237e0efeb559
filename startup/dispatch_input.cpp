// The dispatcher's entry points for the input of windows: keys, the
// pointer and drag and drop reach the stack of the window (or the open
// menu first), and the hooks through which the objects' input handling
// reaches the screen, the dispatcher and the interface settings.

#include "startup/dispatch.h"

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
} // namespace

void TsDispatchInstallInputHooks()
{
    Tsobjectinputhooks.addtimer = AddTimerHook;
    Tsobjectinputhooks.cancelmessages = CancelMessagesHook;
    Tsobjectinputhooks.isdragtarget = IsDragTargetHook;
    Tsobjectinputhooks.paste = PasteHook;
    Tsobjectinputhooks.updatemenubar = UpdateMenubarHook;
    Tsobjectinputhooks.dropper = DropperHook;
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
    if (t_menu != nullptr)
        t_menu->mfocus(p_x, p_y);
    else if (p_stack != nullptr)
        p_stack->mfocus(p_x, p_y);
}

void TsDispatch::wmdown_stack(TsObject *p_stack, uint16_t p_button)
{
    TsObject *t_menu = getmenu();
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
    if (t_menu != nullptr)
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
    {
        // A field under a text drag takes the text; a drop within the
        // field it came from ends there, with no "dragEnd".
        bool t_text = Tsdragdest != nullptr && TsStartupDropText != nullptr &&
                      TsStartupDropText(Tsdragsource, Tsdragdest, p_action);
        bool t_within = t_text && Tsdragdest == Tsdragsource;
        if (!t_text && Tsdragdest != nullptr)
            Tsdragdest->message(TsM_drag_drop);
        if (Tsdragsource != nullptr && !t_within && !m_drag_end_sent)
        {
            m_drag_end_sent = true;
            Tsdragsource->message(TsM_drag_end);
        }
    }
    Tsmousestackptr = nullptr;
    Tsdragdata->ResetTarget();
    m_drag_target = false;
}

void TsDispatch::wmdrag(TsObject *p_stack)
{
    if (m_drag_source)
        return;
    if (p_stack != nullptr)
        p_stack->mdrag();
    // (Dragging out of the engine's windows comes with the screen's drag
    // source; what this drag offered is forgotten.)
    Tsdragdata->ResetSource();
    Tsdragsource = nullptr;
    Tsdragdest = nullptr;
    Tsdropfield = nullptr;
    Tsdragtargetptr = nullptr;
}
