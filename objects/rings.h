// Typed helpers over the intrusive rings of objects (TsDLlist): a ring is
// named by a typed pointer to its head, null when empty.

#ifndef TS_OBJECTS_RINGS_H
#define TS_OBJECTS_RINGS_H

#include "objects/dllist.h"

template <typename T>
inline void TsRingAppend(T *&x_head, T *p_node)
{
    TsDLlist *t_head = x_head;
    p_node->appendto(t_head);
    x_head = static_cast<T *>(t_head);
}

template <typename T>
inline void TsRingRemove(T *&x_head, T *p_node)
{
    TsDLlist *t_head = x_head;
    p_node->remove(t_head);
    x_head = static_cast<T *>(t_head);
}

template <typename T>
inline T *TsRingNext(T *p_node)
{
    return static_cast<T *>(p_node->TsDLlist::next());
}

template <typename T>
inline T *TsRingPrev(T *p_node)
{
    return static_cast<T *>(p_node->TsDLlist::prev());
}

// Links [p_node] into the ring headed by [x_head] just before [p_before]
// (it becomes the head when [p_before] is the head), or at the tail when
// [p_before] is null.
template <typename T>
inline void TsRingInsertBefore(T *&x_head, T *p_node, T *p_before)
{
    TsDLlist *t_head = x_head;
    if (p_before == nullptr || t_head == nullptr)
        p_node->appendto(t_head);
    else if (p_before == x_head)
        p_node->insertto(t_head);
    else
        p_before->TsDLlist::prev()->append(p_node);
    x_head = static_cast<T *>(t_head);
}

// The last node of the ring headed by [p_head] (null for an empty ring).
template <typename T>
inline T *TsRingLast(T *p_head)
{
    return p_head != nullptr ? static_cast<T *>(p_head->TsDLlist::prev()) : nullptr;
}

// Counts the nodes of the ring.
template <typename T>
inline uint32_t TsRingCount(T *p_head)
{
    if (p_head == nullptr)
        return 0;
    uint32_t t_count = 0;
    T *t_node = p_head;
    do
    {
        t_count++;
        t_node = TsRingNext(t_node);
    } while (t_node != p_head);
    return t_count;
}

#endif
