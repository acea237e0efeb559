// The undo list of the last editing action: states saved by the selection's
// moves and deletions, dropped by the next action or a selection change,
// reversed one object at a time by undo.

#include "objects/undo_list.h"

#include "objects/names.h"
#include "objects/object.h"
#include "objects/rings.h"

#include <new>

// Made once and never destroyed, as the transfer data are: objects it may
// still hold at exit belong to stacks already gone.
alignas(TsUndolist) static unsigned char s_undos[sizeof(TsUndolist)];
TsUndolist *const Tsundos = new (s_undos) TsUndolist();

void *TsUndonode::operator new(size_t p_size) noexcept
{
    void *t_block = nullptr;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsUndonode::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

void TsUndonode::undo()
{
    m_object->undo(&m_state);
}

void TsUndolist::savestate(TsObject *p_object, const Ustruct &p_state)
{
    TsUndonode *t_node = new TsUndonode(p_object, p_state);
    if (t_node == nullptr)
        return;
    TsRingAppend(m_nodes, t_node);
    p_object->message(TsM_undo_changed);
}

void TsUndolist::freestate()
{
    // An object undoing its state may clear the selection, which drops the
    // states: not the ones being undone.
    if (m_undoing)
        return;
    while (m_nodes != nullptr)
    {
        TsUndonode *t_node = m_nodes;
        TsRingRemove(m_nodes, t_node);
        TsObject *t_object = t_node->getobject();
        t_object->freeundo(t_node->getstate());
        // The node is off the ring first: the object's destruction asks the
        // list to forget it and finds nothing.
        if (t_node->getstate()->type == kTsUndoDelete)
            t_object->destroy();
        delete t_node;
    }
}

// Drops the first node of [p_object] in the ring at [x_ring]; false when
// there is none.
static bool UndoFreeObjectIn(TsUndonode *&x_ring, TsObject *p_object)
{
    if (x_ring == nullptr)
        return false;
    TsUndonode *t_node = x_ring;
    do
    {
        if (t_node->getobject() == p_object)
        {
            TsRingRemove(x_ring, t_node);
            // What the state holds (a field's saved text, say) goes with it;
            // from the object's base destructor this frees nothing, so kinds
            // whose states own memory forget them while still themselves.
            p_object->freeundo(t_node->getstate());
            delete t_node;
            return true;
        }
        t_node = t_node->next();
    } while (t_node != x_ring);
    return false;
}

void TsUndolist::freeobject(TsObject *p_object)
{
    if (!UndoFreeObjectIn(m_nodes, p_object))
        (void)UndoFreeObjectIn(m_done, p_object); // an object in neither ring has nothing to free
}

TsObject *TsUndolist::getobject() const
{
    return m_nodes != nullptr ? m_nodes->getobject() : nullptr;
}

Ustruct *TsUndolist::getstate() const
{
    return m_nodes != nullptr ? m_nodes->getstate() : nullptr;
}

bool TsUndolist::undo()
{
    if (m_nodes == nullptr)
        return false;
    m_done = nullptr;
    m_undoing = true;
    while (m_nodes != nullptr)
    {
        TsUndonode *t_node = m_nodes;
        TsRingRemove(m_nodes, t_node);
        // The node goes to the front of the new ring before its object acts,
        // so that an object destroyed meanwhile is still found and forgotten.
        TsRingAppend(m_done, t_node);
        m_done = t_node;
        t_node->undo();
    }
    m_undoing = false;
    m_nodes = m_done;
    m_done = nullptr;
    return true;
}
