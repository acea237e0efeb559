// The stack's side of button menus: the mnemonics of the current card's
// buttons, looked up by key, and the buttons that use the stack as their
// menu, told when it goes. Buttons register here once they build menus.

#include "objects/stack.h"

#include "objects/short_list.h"
#include "objects/stack_list.h"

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
