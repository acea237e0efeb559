// The stack's side of button menus: the mnemonics of the current card's
// buttons, looked up by key, the buttons that use the stack as their menu,
// told when it goes, the accelerators of the card's controls, and the
// menu bar group the focused stack installs.

#include "objects/stack.h"

#include "objects/card.h"
#include "objects/card_layer.h"
#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/input_events.h"
#include "objects/names.h"
#include "objects/short_list.h"
#include "objects/stack_list.h"
#include "script/tools.h"

bool TsStack::addmnemonic(TsObject *p_button, uint32_t p_key)
{
    return TsShortListAppend(m_mnemonics, m_nmnemonics, Mnemonic{TsKeySymToLower(p_key), p_button});
}

void TsStack::deletemnemonic(TsObject *p_button)
{
    TsShortListRemoveFirst(m_mnemonics, m_nmnemonics, [p_button](const Mnemonic &p_entry) { return p_entry.button == p_button; });
}

TsObject *TsStack::findmnemonic(uint32_t p_key) const
{
    uint32_t t_key = TsKeySymToLower(p_key);
    for (uint16_t i = 0; i < m_nmnemonics; i++)
        if (m_mnemonics[i].key == t_key)
            return m_mnemonics[i].button;
    return nullptr;
}

bool TsStack::addneed(TsObject *p_button)
{
    return TsShortListAppend(m_needs, m_nneeds, p_button);
}

void TsStack::removeneed(TsObject *p_button)
{
    TsShortListRemoveFirst(m_needs, m_nneeds, [p_button](TsObject *p_entry) { return p_entry == p_button; });
}

void TsStack::updatemenubar()
{
    if (m_open_count == 0 || getstate(kTsObjectStateFocused) == 0 || Tsobjectinputsettings.lockmenus())
        return;
    TsObject *t_group = nullptr;
    bool t_named = m_menubar != nullptr && !TsNameIsEmpty(m_menubar);
    // Editing the menus of a top-level window shows no menu bar; a palette
    // keeps its own.
    bool t_editing = getstate(kTsStackStateEditMenus) != 0 && m_mode <= 6 && m_mode != 4;
    if (t_named && !t_editing && !(gettool(this) != T_BROWSE && Tsdefaultmenubar != nullptr))
        t_group = getobjname(kTsObjectTypeGroup, TsNameGetString(m_menubar));
    Tsmenubar = t_group;
    if (Tsobjectinputhooks.updatemenubar != nullptr)
        Tsobjectinputhooks.updatemenubar();
}

namespace
{
template <typename F>
void TsStackEachCardControl(TsCard *p_card, F p_action)
{
    if (p_card == nullptr || p_card->getlayers() == nullptr)
        return;
    TsObjptr *t_head = p_card->getlayers();
    TsObjptr *t_entry = t_head;
    do
    {
        TsControl *t_control = t_entry->getref();
        if (t_control != nullptr)
            p_action(t_control);
        t_entry = t_entry->next();
    } while (t_entry != t_head);
}
} // namespace

void TsStack::installaccels(TsObject *p_stack)
{
    TsStackEachCardControl(m_curcard, [p_stack](TsControl *p_control) { p_control->installaccels(p_stack); });
}

void TsStack::removeaccels(TsObject *p_stack)
{
    TsStackEachCardControl(m_curcard, [p_stack](TsControl *p_control) { p_control->removeaccels(p_stack); });
}
