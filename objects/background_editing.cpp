// Background editing: a group's children shown as the controls of a lone
// edit card, so that the ordinary tools select, move, add and remove them;
// stopping puts them back into the group in the edit card's layer order.
// The stack's real cards, controls and current card wait in its saved
// rings meanwhile, where the lookups that must see them look.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_layer.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/input_events.h"
#include "objects/rings.h"
#include "objects/selection.h"
#include "script/error_codes.h"
#include "script/exec_context.h"
#include "script/tools.h"

#include <vector>

namespace
{
const char *const kTsEditCardScript =
    "This is not the card script, and all changes to this script\n"
    "will be discarded when you stop editing this background.";

// The window mode of an editable stack.
constexpr uint32_t kTsEditWindowModeEditable = 1;

bool RingHolds(TsControl *p_ring, TsControl *p_control)
{
    if (p_ring == nullptr)
        return false;
    TsControl *t_node = p_ring;
    do
    {
        if (t_node == p_control)
            return true;
        t_node = TsRingNext(t_node);
    } while (t_node != p_ring);
    return false;
}
} // namespace

void TsStack::startedit(TsGroup *p_group)
{
    if (p_group == nullptr || getopencount() == 0 || m_curcard == nullptr)
        return;
    if (m_editing != nullptr)
        stopedit();
    else
    {
        Tsselected->clear(true);
        kunfocus();
    }
    // A handler of the messages above may have closed the stack.
    if (getopencount() == 0 || m_curcard == nullptr)
        return;

    TsCard *t_edit = new TsCard();
    if (t_edit == nullptr)
        return;
    TsCard *t_old = m_curcard;
    t_old->close();
    TsObjectInputCancelMessages(t_old, nullptr);

    m_editing = p_group;
    m_savecontrols = m_controls;
    m_oldcard = t_old;
    m_savecards = m_cards;
    uncacheobjectbyid(t_old);
    m_controls = p_group->getcontrols();
    p_group->setcontrols(nullptr);

    t_edit->setparent(this);
    t_edit->setid(t_old->getid());
    TsAutoStringRef t_script;
    if (TsStringCreateWithCString(kTsEditCardScript, t_script.Out()))
        t_edit->setscript(t_script.Get());
    m_cards = t_edit;
    m_curcard = t_edit;
    if (m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        do
        {
            // While edited the controls are the edit card's; stopping
            // gives them back to the group.
            t_child->setparent(t_edit);
            t_edit->newcontrol(t_child);
            t_child = static_cast<TsControl *>(t_child->next());
        } while (t_child != m_controls);
    }
    t_edit->open();
    t_edit->layer_setviewport(0, 0, m_rect.width, m_rect.height + getscroll());
    dirtyall();
    dirtywindowname();
}

void TsStack::stopedit()
{
    if (m_editing == nullptr)
        return;
    Tsselected->clear(true);
    // A handler of selectedObjectChanged may have stopped the edit itself.
    if (m_editing == nullptr)
        return;
    TsCard *t_edit = m_curcard;
    TsGroup *t_group = m_editing;
    if (t_edit != nullptr)
        t_edit->close();

    // The controls in the edit card's layer order, bottom first; any the
    // layers do not name follow in their old order.
    TsControl *t_old_ring = m_controls;
    TsControl *t_new_ring = nullptr;
    TsObjptr *t_layers = t_edit != nullptr ? t_edit->getlayers() : nullptr;
    if (t_layers != nullptr)
    {
        TsObjptr *t_entry = t_layers;
        do
        {
            TsControl *t_control = t_entry->peekref();
            if (t_control != nullptr && RingHolds(t_old_ring, t_control))
            {
                TsRingRemove(t_old_ring, t_control);
                TsRingAppend(t_new_ring, t_control);
            }
            t_entry = t_entry->next();
        } while (t_entry != t_layers && t_old_ring != nullptr);
    }
    while (t_old_ring != nullptr)
    {
        TsControl *t_control = t_old_ring;
        TsRingRemove(t_old_ring, t_control);
        TsRingAppend(t_new_ring, t_control);
    }
    t_group->setcontrols(t_new_ring);
    t_group->computeminrect(false);

    m_controls = m_savecontrols;
    m_cards = m_savecards;
    m_curcard = m_oldcard;
    m_editing = nullptr;
    m_savecontrols = nullptr;
    m_savecards = nullptr;
    m_oldcard = nullptr;
    if (t_edit != nullptr)
        uncacheobjectbyid(t_edit);
    if (m_curcard != nullptr)
    {
        m_curcard->open();
        m_curcard->layer_setviewport(0, 0, m_rect.width, m_rect.height + getscroll());
    }
    dirtyall();
    if (t_edit != nullptr)
        t_edit->scheduledelete();
    kfocus();
    dirtywindowname();

    if (Tscurtool == T_POINTER && m_mode == kTsEditWindowModeEditable && t_group->isselectable(false))
        Tsselected->add(t_group, true);
}

void TsStack::SetEditBackground(TsExecContext &ctxt, bool p_value)
{
    if (getopencount() == 0)
    {
        TsAutoStringRef t_hint;
        if (TsStringCreateWithCString("set editBackground: the stack is not open", t_hint.Out()))
            ctxt.LegacyThrow(kTsExecErrorUnnumbered, t_hint);
        else
            ctxt.LegacyThrow(kTsExecErrorUnnumbered);
        return;
    }
    if (!p_value)
    {
        stopedit();
        dirtywindowname();
        return;
    }
    // The first group placed on the current card, else the stack's first
    // background.
    TsGroup *t_group = nullptr;
    TsCard *t_card = m_editing != nullptr ? m_oldcard : m_curcard;
    TsObjptr *t_layers = t_card != nullptr ? t_card->getlayers() : nullptr;
    if (t_layers != nullptr)
    {
        TsObjptr *t_entry = t_layers;
        do
        {
            TsControl *t_control = t_entry->getref();
            if (t_control != nullptr && t_control->gettype() == kTsObjectTypeGroup)
            {
                t_group = static_cast<TsGroup *>(t_control);
                break;
            }
            t_entry = t_entry->next();
        } while (t_entry != t_layers);
    }
    TsControl *t_controls = m_editing != nullptr ? m_savecontrols : m_controls;
    if (t_group == nullptr && t_controls != nullptr)
    {
        TsControl *t_control = t_controls;
        do
        {
            if (t_control->gettype() == kTsObjectTypeGroup && (t_control->getflags() & kTsGroupFlagGroupOnly) == 0)
            {
                t_group = static_cast<TsGroup *>(t_control);
                break;
            }
            t_control = TsRingNext(t_control);
        } while (t_control != t_controls);
    }
    if (t_group != nullptr)
        startedit(t_group);
    dirtywindowname();
}
