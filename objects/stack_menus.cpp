// The stack's side of button menus: the mnemonics of the current card's
// buttons, looked up by key, and the buttons that use the stack as their
// menu, told when it goes. Buttons register here once they build menus.

#include "objects/stack.h"

#include "objects/stack_list.h"

bool TsStack::addmnemonic(TsObject *p_button, uint32_t p_key)
{
    // The count is 16 bits: a list that full takes no more.
    if (m_nmnemonics == UINT16_MAX)
        return false;
    uindex_t t_count = m_nmnemonics;
    if (!TsMemoryResizeArray(t_count + 1, m_mnemonics, t_count))
        return false;
    m_mnemonics[m_nmnemonics++] = {TsKeySymToLower(p_key), p_button};
    return true;
}

void TsStack::deletemnemonic(TsObject *p_button)
{
    for (uint16_t i = 0; i < m_nmnemonics; i++)
        if (m_mnemonics[i].button == p_button)
        {
            for (uint16_t j = i + 1; j < m_nmnemonics; j++)
                m_mnemonics[j - 1] = m_mnemonics[j];
            m_nmnemonics--;
            return;
        }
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
    if (m_nneeds == UINT16_MAX)
        return false;
    uindex_t t_count = m_nneeds;
    if (!TsMemoryResizeArray(t_count + 1, m_needs, t_count))
        return false;
    m_needs[m_nneeds++] = p_button;
    return true;
}

void TsStack::removeneed(TsObject *p_button)
{
    for (uint16_t i = 0; i < m_nneeds; i++)
        if (m_needs[i] == p_button)
        {
            for (uint16_t j = i + 1; j < m_nneeds; j++)
                m_needs[j - 1] = m_needs[j];
            m_nneeds--;
            return;
        }
}
