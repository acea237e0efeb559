// Moving the selection with the pointer: every selected control moves by
// the delta of the first one snapped to the grid; a drag with the clone key
// duplicates the selection once it really moves; the end leaves one move
// undo per selected object.

#include "objects/selection.h"

#include "objects/control.h"
#include "objects/hooks.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/rings.h"
#include "objects/undo_list.h"
#include "script/geometry.h"

#include <vector>

namespace
{
// Holds a 32-bit coordinate within the 16-bit range that rectangles and pointer positions are kept
// in: 40000 becomes 32767 and -40000 becomes -32768, where a bare cast would wrap to the other
// side.
int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < INT16_MIN ? INT16_MIN : p_value > INT16_MAX ? INT16_MAX : p_value);
}
} // namespace

// Works through handles gathered up front, because deselect() and add() change the ring that a
// walk over m_objects would follow, and a handle tells whether its object still exists when its
// turn comes. Returns the copy of p_object, or null when there is none.
TsObject *TsSellist::clone(TsObject *p_object)
{
    if (m_objects == nullptr)
        return nullptr;
    sort();
    // Nothing is copied when memory allows no handle to follow one of the
    // selected objects.
    std::vector<TsObjectHandle *> t_handles;
    TsSelnode *t_node = m_objects;
    bool t_held = true;
    do
    {
        TsObjectHandle *t_handle = t_node->getobject()->gethandle();
        if (t_handle == nullptr)
            t_held = false;
        else
            t_handles.push_back(t_handle);
        t_node = t_node->next();
    } while (t_held && t_node != m_objects);
    if (!t_held)
    {
        // Nothing has been copied or deselected yet, so after this null result continuemove()
        // moves the selected objects themselves.
        for (TsObjectHandle *t_handle : t_handles)
            t_handle->Release();
        return nullptr;
    }
    if (!m_locked)
    {
        deleteall();
        Tsundos->freestate();
    }
    TsObjectHandle *t_wanted = nullptr;
    for (TsObjectHandle *t_handle : t_handles)
    {
        if (!t_handle->Exists())
            continue;
        TsControl *t_source = t_handle->Get()->ascontrol();
        // Only controls are copied by a drag.
        if (t_source == nullptr)
            continue;
        TsControl *t_copy = t_source->clone(true, 0, false);
        if (t_copy == nullptr)
            continue;
        t_source->deselect();
        add(t_copy, false);
        if (t_handle->Get() == p_object && t_wanted == nullptr)
            t_wanted = t_copy->gethandle();
    }
    for (TsObjectHandle *t_handle : t_handles)
        t_handle->Release();
    if (t_wanted == nullptr)
        return nullptr;
    TsObject *t_copy = t_wanted->Exists() ? t_wanted->Get() : nullptr;
    t_wanted->Release();
    if (t_copy != nullptr)
        t_copy->message(TsM_selected_object_changed);
    return t_copy;
}

void TsSellist::startmove(int16_t p_x, int16_t p_y, bool p_clone)
{
    if (m_objects == nullptr)
        return;
    m_clone_on_move = p_clone;
    // The start and the last point begin equal, which is how endmove() recognises a press without
    // movement.
    m_start_x = m_last_x = p_x;
    m_start_y = m_last_y = p_y;
}

void TsSellist::continuemove(int16_t p_x, int16_t p_y)
{
    if (m_objects == nullptr)
        return;
    int32_t t_x = p_x, t_y = p_y;
    bool t_first = true;
    TsSelnode *t_node = m_objects;
    do
    {
        TsSelnode *t_next = t_node->next();
        TsObject *t_object = t_node->getobject();
        TsRectangle t_rect = t_object->getrect();
        int32_t t_left = t_rect.x + (t_x - m_last_x);
        int32_t t_top = t_rect.y + (t_y - m_last_y);
        if (t_first)
        {
            t_first = false;
            // Example, for a grid that takes 109 to 110: the first object is at x 103, the last
            // point at 200 and the pointer now at 206. t_left is 109, t_x gains 1 and becomes 207,
            // so a second object at 50 lands on 57, moved by the same 7.
            int16_t t_snapped_x = Clamp16(t_left), t_snapped_y = Clamp16(t_top);
            TsU_snap(t_snapped_x);
            TsU_snap(t_snapped_y);
            if (m_clone_on_move && (t_snapped_x != t_rect.x || t_snapped_y != t_rect.y))
            {
                // The drag really starts: the copies move, the originals stay.
                m_clone_on_move = false;
                TsObject *t_copy = clone(t_object);
                if (t_copy != nullptr)
                {
                    t_copy->setflag(false, kTsObjectFlagLockLocation);
                    TsControl *t_copy_control = t_copy->ascontrol();
                    if (t_copy_control != nullptr)
                    {
                        t_copy->mfocustake(t_copy_control);
                        // The pressed and moving bits pass to the copy, so that later pointer
                        // movements enter the moving branch of TsControl::mfocus() for it and no
                        // longer for its source.
                        uint32_t t_moved = t_object->getstate(kTsObjectStatePressed | kTsControlStateMoving);
                        t_object->setstate(false, kTsObjectStatePressed | kTsControlStateMoving);
                        t_copy->setstate(true, t_moved);
                    }
                }
                // The selection has changed under this walk, so the step is taken again from the
                // first node; m_clone_on_move is off by now, which keeps this from nesting
                // further.
                continuemove(p_x, p_y);
                return;
            }
            // Every object moves by the first one's snapped delta.
            t_x += t_snapped_x - t_left;
            t_y += t_snapped_y - t_top;
            t_left = t_snapped_x;
            t_top = t_snapped_y;
        }
        TsControl *t_control = t_object->ascontrol();
        if (t_control != nullptr && t_control->moveable())
        {
            t_rect.x = Clamp16(t_left);
            t_rect.y = Clamp16(t_top);
            t_control->layer_setrect(t_rect, false);
            t_control->resizeparent();
        }
        t_node = t_next;
    } while (m_objects != nullptr && t_node != m_objects);
    // The snapped point is kept, not the pointer's own: what snapping added or held back then
    // enters the next delta instead of being lost.
    m_last_x = Clamp16(t_x);
    m_last_y = Clamp16(t_y);
}

bool TsSellist::endmove()
{
    if (m_objects == nullptr || (m_last_x == m_start_x && m_last_y == m_start_y))
        return false;
    Tsundos->freestate();
    TsSelnode *t_node = m_objects;
    do
    {
        Ustruct t_undo = {};
        t_undo.type = kTsUndoMove;
        // With a start at 200 and a last point of 207 the delta is 7, snapping included.
        t_undo.ud.deltas.x = int16_t(m_last_x - m_start_x);
        t_undo.ud.deltas.y = int16_t(m_last_y - m_start_y);
        Tsundos->savestate(t_node->getobject(), t_undo);
        t_node = t_node->next();
    } while (t_node != m_objects);
    return true;
}
