// The intrusive circular list node: splicing, cutting and unlinking.

#include "objects/dllist.h"

unsigned TsDLlist::changes = 0;

TsDLlist::~TsDLlist()
{
    changes++;
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
}

void TsDLlist::removelink(TsObject *)
{
    // Nothing in the base: a node keeps no links to objects.
}

void TsDLlist::totop(TsDLlist *&x_list)
{
    if (x_list == this)
        return;
    if (!isalone())
    {
        TsDLlist *t_self = this;
        remove(t_self);
    }
    insertto(x_list);
}

TsDLlist *TsDLlist::remove(TsDLlist *&x_list)
{
    changes++;
    if (x_list == this)
        x_list = m_next == this ? nullptr : m_next;
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    m_next = this;
    m_prev = this;
    return this;
}

// Splices the ring headed by [p_ring] in before [p_head] (as its tail end).
static void TsDLlistSpliceBefore(TsDLlist *p_head, TsDLlist *p_ring)
{
    // Two rings joined at the head: the ring's tail leads to the head, the
    // head's old tail leads to the ring.
    p_head->splitat(p_ring);
}

void TsDLlist::insertto(TsDLlist *&x_list)
{
    if (x_list != nullptr)
        TsDLlistSpliceBefore(x_list, this);
    x_list = this;
}

TsDLlist *TsDLlist::appendto(TsDLlist *&x_list)
{
    if (x_list == nullptr)
        x_list = this;
    else
        TsDLlistSpliceBefore(x_list, this);
    return this;
}

TsDLlist *TsDLlist::append(TsDLlist *p_node)
{
    // After this node is before this node's next.
    m_next->splitat(p_node);
    return p_node;
}

void TsDLlist::splitat(TsDLlist *p_node)
{
    changes++;
    TsDLlist *t_prev = m_prev;
    m_prev = p_node->m_prev;
    p_node->m_prev = t_prev;
    m_prev->m_next = this;
    p_node->m_prev->m_next = p_node;
}
