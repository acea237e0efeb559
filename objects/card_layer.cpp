// Card layer entries: lazy resolution through the stack's control lookup,
// and their five-byte record.

#include "objects/card_layer.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

// Keeps one layer of a card as an id plus a cached control pointer, looked up only when asked for.
// The pointer counts as resolved while the entry's epoch equals the parent card's count; once that
// count moves on, the next getref looks the id up again through the card's stack. Only the id is
// written to the file.
void *TsObjptr::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsObjptr::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

uint64_t TsObjptr::parentepoch() const
{
    if (m_parent == nullptr || m_parent->gettype() != kTsObjectTypeCard)
        return 0;
    return static_cast<const TsCard *>(m_parent)->getentryepoch();
}

bool TsObjptr::current() const
{
    return m_ref != nullptr && m_epoch == parentepoch();
}

TsControl *TsObjptr::getref()
{
    if (current() || m_parent == nullptr)
        return m_ref;
    // A failed lookup leaves null here, which current() does not accept, so the next call tries
    // again.
    m_ref = nullptr;
    TsStack *t_stack = TsStackFromObject(m_parent->getstack());
    if (t_stack != nullptr)
        m_ref = t_stack->getcontrolid(kTsObjectTypeAnyControl, m_id, false);
    m_epoch = parentepoch();
    return m_ref;
}

void TsObjptr::setparent(TsObject *p_card)
{
    // Taken before m_parent changes, because the check compares m_epoch with the old card's count.
    // Without it the new stamp could revive a stale pointer.
    bool t_current = current();
    m_parent = p_card;
    m_epoch = parentepoch();
    if (!t_current)
        m_ref = nullptr;
}

void TsObjptr::setid(uint32_t p_id)
{
    m_id = p_id;
    m_ref = nullptr;
}

void TsObjptr::setref(TsControl *p_control)
{
    m_ref = p_control;
    m_id = p_control != nullptr ? p_control->getid() : 0;
    m_epoch = parentepoch();
}

bool TsObjptr::visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor)
{
    TsControl *t_control = getref();
    if (t_control == nullptr)
        return true;
    return t_control->visit(p_style, p_part, p_visitor);
}

IO_stat TsObjptr::save(TsSystemFileHandle *p_handle, uint32_t)
{
    IO_stat t_stat = IO_write_uint1(kTsObjectRecordLayerEntry, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(m_id, p_handle);
    return t_stat;
}

IO_stat TsObjptr::load(TsSystemFileHandle *p_handle)
{
    m_ref = nullptr;
    return IO_read_uint4(m_id, p_handle);
}
