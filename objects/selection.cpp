// The selection list and what is done to a selection: kept in selection
// order and sorted by layer when it is acted on; copied and cut as one
// pickle, deleted with undo, grouped into a new group in its owner's place.
// Groups set aside by ungrouping wait in Tssavegroupptr for the next group.

#include "objects/selection.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/pasteboard.h"
#include "objects/pickle.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/templates.h"
#include "objects/undo_list.h"
#include "script/error_codes.h"
#include "script/errors.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "script/variable.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

// Made once and never destroyed, as the undo list is.
alignas(TsSellist) static unsigned char s_selected[sizeof(TsSellist)];
TsSellist *const Tsselected = new (s_selected) TsSellist();

TsGroup *Tssavegroupptr = nullptr;

// [SECTION] Nodes

TsSelnode::TsSelnode(TsObject *p_object) : m_object(p_object)
{
    p_object->select();
}

TsSelnode::~TsSelnode()
{
    if (m_object != nullptr)
        m_object->deselect();
}

void *TsSelnode::operator new(size_t p_size) noexcept
{
    void *t_block = nullptr;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsSelnode::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

// [SECTION] The list

TsSellist::~TsSellist()
{
    deleteall();
}

void TsSellist::deleteall()
{
    while (m_objects != nullptr)
    {
        TsSelnode *t_node = m_objects;
        TsRingRemove(m_objects, t_node);
        delete t_node;
    }
}

TsSelnode *TsSellist::find(TsObject *p_object) const
{
    if (m_objects == nullptr)
        return nullptr;
    TsSelnode *t_node = m_objects;
    do
    {
        if (t_node->getobject() == p_object)
            return t_node;
        t_node = t_node->next();
    } while (t_node != m_objects);
    return nullptr;
}

void TsSellist::clear(bool p_message)
{
    if (m_locked)
        return;
    TsObject *t_last = m_objects != nullptr ? static_cast<TsSelnode *>(m_objects->prev())->getobject() : nullptr;
    TsObjectHandle *t_handle = t_last != nullptr ? t_last->gethandle() : nullptr;
    deleteall();
    Tsundos->freestate();
    if (t_handle != nullptr)
    {
        if (p_message && t_handle->Exists())
            t_handle->Get()->message(TsM_selected_object_changed);
        t_handle->Release();
    }
}

TsObject *TsSellist::getfirst()
{
    return m_objects != nullptr ? m_objects->getobject() : nullptr;
}

bool TsSellist::getids(TsExecContext &ctxt, TsStringRef &r_ids)
{
    TsListRef t_list = nullptr;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    bool t_ok = true;
    if (m_objects != nullptr)
    {
        TsSelnode *t_node = m_objects;
        do
        {
            TsAutoStringRef t_id;
            t_node->getobject()->GetLongId(ctxt, t_id.Out());
            t_ok = t_id.Get() != nullptr && TsListAppend(t_list, t_id.Get());
            t_node = t_node->next();
        } while (t_ok && t_node != m_objects);
    }
    t_ok = t_ok && TsListCopyAsStringAndRelease(t_list, r_ids);
    if (!t_ok)
        TsValueRelease(t_list);
    return t_ok;
}

void TsSellist::top(TsObject *p_object)
{
    TsSelnode *t_node = find(p_object);
    if (t_node == nullptr || t_node == m_objects)
        return;
    TsRingRemove(m_objects, t_node);
    TsRingAppend(m_objects, t_node);
    m_objects = t_node;
}

void TsSellist::replace(TsObject *p_object)
{
    if (!m_locked)
    {
        deleteall();
        Tsundos->freestate();
    }
    add(p_object, true);
}

void TsSellist::add(TsObject *p_object, bool p_message)
{
    if (p_object == nullptr || find(p_object) != nullptr)
        return;
    if (m_objects != nullptr && !m_locked)
    {
        TsObject *t_first = m_objects->getobject();
        if (p_object->getstack() != t_first->getstack() || t_first->gettype() <= kTsObjectTypeCard)
        {
            deleteall();
            Tsundos->freestate();
        }
    }
    TsSelnode *t_node = new TsSelnode(p_object);
    if (t_node == nullptr)
        return;
    TsRingAppend(m_objects, t_node);
    if (p_message)
        p_object->message(TsM_selected_object_changed);
}

void TsSellist::remove(TsObject *p_object, bool p_message)
{
    TsSelnode *t_node = find(p_object);
    if (t_node == nullptr)
        return;
    TsRingRemove(m_objects, t_node);
    if (p_message)
        p_object->message(TsM_selected_object_changed);
    delete t_node;
}

void TsSellist::forget(TsObject *p_object)
{
    TsSelnode *t_node = find(p_object);
    if (t_node == nullptr)
        return;
    TsRingRemove(m_objects, t_node);
    t_node->clearobject();
    delete t_node;
}

uint32_t TsSellist::count() const
{
    return TsRingCount(m_objects);
}

bool TsSellist::isselected(TsObject *p_object) const
{
    return find(p_object) != nullptr;
}

// The layer of [p_object] on [p_card]: the number of controls up to it.
static uint32_t SelectionLayerOn(TsCard *p_card, TsObject *p_object)
{
    uint32_t t_count = 0;
    if (p_card == nullptr || !p_card->count(kTsObjectTypeAnyControl, 0, p_object, t_count, false))
        return 0;
    return t_count;
}

void TsSellist::sort()
{
    if (m_objects == nullptr)
        return;
    TsStack *t_stack = TsStackFromObject(m_objects->getobject()->getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    std::vector<std::pair<uint32_t, TsSelnode *>> t_nodes;
    while (m_objects != nullptr)
    {
        TsSelnode *t_node = m_objects;
        TsRingRemove(m_objects, t_node);
        t_nodes.emplace_back(SelectionLayerOn(t_card, t_node->getobject()), t_node);
    }
    std::stable_sort(t_nodes.begin(), t_nodes.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &t_entry : t_nodes)
        TsRingAppend(m_objects, t_entry.second);
}

// [SECTION] Editing

// Deletes [p_object] as the delete command does; false when it refuses.
static bool SelectionDelete(TsObject *p_object)
{
    if (!p_object->del())
        return false;
    if (p_object->gettype() == kTsObjectTypeStack && Tstodestroy != nullptr)
        Tstodestroy->remove(static_cast<TsStack *>(p_object));
    return true;
}

bool TsSellist::clipboard(TsExecContext &ctxt, TsTransferData *p_clipboard, bool p_cut)
{
    if (m_objects == nullptr)
        return false;
    TsPickleContext *t_context = TsObject::startpickling(true);
    if (t_context == nullptr)
    {
        ctxt.SetTheResultToStaticCString("can't write to clipboard");
        return true;
    }
    TsSelnode *t_node = m_objects;
    do
    {
        TsObject *t_object = t_node->getobject();
        TsCard *t_card = TsStackFindCard(TsStackFromObject(t_object->getstack()), 0);
        TsObject::continuepickling(t_context, t_object, t_card != nullptr ? t_card->getid() : 0);
        t_node = t_node->next();
    } while (t_node != m_objects);
    bool t_failed = t_context->error;
    TsDataRef t_pickle = nullptr;
    TsObject::stoppickling(t_context, t_pickle);
    bool t_stored = !t_failed && t_pickle != nullptr && p_clipboard != nullptr;
    if (t_stored)
    {
        p_clipboard->Open();
        t_stored = p_clipboard->Store(kTsTransferTypeObjects, t_pickle);
        bool t_closed = p_clipboard->Close();
        t_stored = t_stored && t_closed;
    }
    TsValueRelease(t_pickle);
    if (!t_stored)
    {
        ctxt.SetTheResultToStaticCString("can't write to clipboard");
        return true;
    }
    if (!p_cut)
        return true;
    TsObject *t_stack = m_objects->getobject()->getstack();
    TsObjectHandle *t_handle = t_stack != nullptr ? t_stack->gethandle() : nullptr;
    while (m_objects != nullptr)
    {
        t_node = m_objects;
        TsRingRemove(m_objects, t_node);
        TsObject *t_object = t_node->getobject();
        if (SelectionDelete(t_object))
        {
            t_node->clearobject();
            t_object->deselect();
            t_object->scheduledelete();
        }
        delete t_node;
    }
    if (t_handle != nullptr)
    {
        if (t_handle->Exists())
            t_handle->Get()->message(TsM_selected_object_changed);
        t_handle->Release();
    }
    return true;
}

bool TsSellist::del()
{
    Tsundos->freestate();
    if (m_objects == nullptr)
        return false;
    TsObject *t_stack = m_objects->getobject()->getstack();
    TsObjectHandle *t_handle = t_stack != nullptr ? t_stack->gethandle() : nullptr;
    // The states go into the undo list last deleted first: undoing puts the
    // controls back in that order, each at the layer it had when it went,
    // so that every one lands where it was.
    std::vector<std::pair<TsObject *, uint32_t>> t_deleted;
    while (m_objects != nullptr)
    {
        TsSelnode *t_node = m_objects;
        TsRingRemove(m_objects, t_node);
        TsObject *t_object = t_node->getobject();
        uint32_t t_layer = 0;
        if (t_object->gettype() > kTsObjectTypeCard)
        {
            TsStack *t_owner = TsStackFromObject(t_object->getstack());
            t_layer = SelectionLayerOn(t_owner != nullptr ? t_owner->getcurcard() : nullptr, t_object);
        }
        if (SelectionDelete(t_object))
        {
            t_object->deselect();
            t_node->clearobject();
            // A control waits in the undo list, which destroys it when the
            // state is dropped.
            if (t_object->gettype() > kTsObjectTypeCard)
                t_deleted.emplace_back(t_object, t_layer);
            else
                t_object->scheduledelete();
        }
        delete t_node;
    }
    for (auto t_entry = t_deleted.rbegin(); t_entry != t_deleted.rend(); ++t_entry)
    {
        Ustruct t_state = {};
        t_state.type = kTsUndoDelete;
        t_state.ud.layer = t_entry->second;
        Tsundos->savestate(t_entry->first, t_state);
    }
    if (t_handle != nullptr)
    {
        if (t_handle->Exists())
            t_handle->Get()->message(TsM_selected_object_changed);
        t_handle->Release();
    }
    return true;
}

bool TsSellist::group(uint16_t p_line, uint16_t p_position)
{
    if (Tsresult != nullptr)
        Tsresult->clear();
    if (m_objects == nullptr)
        return true;
    TsObject *t_first = m_objects->getobject();
    if (t_first->gettype() <= kTsObjectTypeCard || t_first->gettype() > kTsObjectTypeField)
        return true;
    TsObject *t_owner = t_first->getparent();
    TsSelnode *t_node = m_objects;
    do
    {
        TsObject *t_object = t_node->getobject();
        Exec_errors t_error = 0;
        if (t_object->gettype() == kTsObjectTypeGroup && static_cast<TsGroup *>(t_object)->isshared())
            t_error = kTsExecErrorGroupBackground;
        else if (t_object->getparent() != t_owner)
            t_error = kTsExecErrorGroupDifferentCards;
        if (t_error != 0)
        {
            if (Tseerror != nullptr)
                Tseerror->add(t_error, p_line, p_position);
            return false;
        }
        t_node = t_node->next();
    } while (t_node != m_objects);
    sort();
    std::vector<TsControl *> t_controls;
    t_node = m_objects;
    do
    {
        t_controls.push_back(static_cast<TsControl *>(t_node->getobject()));
        t_node = t_node->next();
    } while (t_node != m_objects);
    deleteall();
    Tsundos->freestate();
    TsGroup *t_group = TsGroupMakeFrom(t_controls.data(), uindex_t(t_controls.size()), t_owner);
    if (t_group == nullptr)
        return false;
    add(t_group, true);
    return true;
}

// [SECTION] Grouping and ungrouping

TsGroup *TsGroupMakeFrom(TsControl **p_controls, uindex_t p_count, TsObject *p_owner)
{
    if (p_count == 0 || p_owner == nullptr)
        return nullptr;
    TsCard *t_card = p_owner->gettype() == kTsObjectTypeCard ? static_cast<TsCard *>(p_owner) : nullptr;
    TsGroup *t_owner_group = p_owner->gettype() == kTsObjectTypeGroup ? static_cast<TsGroup *>(p_owner) : nullptr;
    if (t_card == nullptr && t_owner_group == nullptr)
        return nullptr;
    TsStack *t_stack = TsStackFromObject(p_owner->getstack());
    TsGroup *t_group = Tssavegroupptr;
    if (t_group != nullptr)
        TsRingRemove(Tssavegroupptr, t_group);
    else if (Tstemplategroup != nullptr)
        t_group = static_cast<TsGroup *>(Tstemplategroup->clone(false, 0, false));
    if (t_group == nullptr)
        return nullptr;
    TsControl *t_ring = nullptr;
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsControl *t_control = p_controls[i];
        if (t_card != nullptr)
        {
            // False for a control with no entry on the card, which then needs none taken away.
            (void)t_card->removecontrol(t_control, true);
            if (t_stack != nullptr)
                t_stack->removecontrol(t_control);
        }
        else
            t_owner_group->removecontrol(t_control, true);
        TsRingAppend(t_ring, t_control);
    }
    // A group from another stack takes an id of this one.
    if (t_group->getstack() != p_owner->getstack())
        t_group->setid(0);
    t_group->setparent(p_owner);
    t_group->setcontrols(t_ring);
    // False only says that the group was not redrawn whole here; it is attached below.
    (void)t_group->computeminrect(false);
    // Attached on top, then moved to the layer it had when it was last
    // ungrouped (a new group stays on top); only an open card relayers.
    t_group->attach(0, false);
    // The group's old layer may no longer be had: it then stays on top.
    if (t_card != nullptr)
        (void)t_card->relayer(t_group, t_group->getlayernumber());
    return t_group;
}

bool TsSelectionUngroup(TsGroup *p_group)
{
    Tsselected->clear(true);
    TsObject *t_card = p_group->getparent();
    TsStack *t_stack = TsStackFromObject(p_group->getstack());
    if (t_stack == nullptr || t_card == nullptr || t_card->gettype() != kTsObjectTypeCard)
        return false;
    TsControl *t_children = p_group->getcontrols();
    uint32_t t_layer = SelectionLayerOn(static_cast<TsCard *>(t_card), p_group);
    p_group->setlayernumber(t_layer != 0 ? t_layer : kTsGroupLayerTop);
    if (!static_cast<TsCard *>(t_card)->removecontrol(p_group, true))
        return false;
    p_group->setcontrols(nullptr);
    std::vector<TsControl *> t_controls;
    while (t_children != nullptr)
    {
        TsControl *t_child = t_children;
        TsRingRemove(t_children, t_child);
        t_controls.push_back(t_child);
    }
    // The children take the group's place in the stack's controls: they
    // follow it, so that when it leaves (as the head of the ring too) they
    // stand where it stood. They are in the stack before the card lists
    // them, so that the card finds them by id.
    TsDLlist *t_after = p_group;
    for (TsControl *t_child : t_controls)
    {
        t_child->uncache();
        if (t_stack->getcontrolid(t_child->gettype(), t_child->getid(), false) != nullptr)
        {
            fprintf(stderr, "ERROR: found duplicate id %d\n", int(t_child->getid()));
            t_child->setid(t_stack->newid());
        }
        t_child->setparent(t_card);
        if (t_child->isalone())
        {
            t_after->append(t_child);
            t_after = t_child;
        }
    }
    for (TsControl *t_child : t_controls)
        static_cast<TsCard *>(t_card)->newcontrol(t_child);
    t_stack->removecontrol(p_group);
    p_group->setparent(t_stack);
    TsRingAppend(Tssavegroupptr, p_group);
    Tssavegroupptr = p_group;
    t_stack->dirtyall();
    // Selecting sends messages: everything is in place by then.
    for (TsControl *t_child : t_controls)
        Tsselected->add(t_child, true);
    return true;
}
