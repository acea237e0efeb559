// Writing a ring of objects into a stack file: each object's own record in
// ring order, as the stack and group records store their children.

#ifndef TS_OBJECTS_RING_RECORDS_H
#define TS_OBJECTS_RING_RECORDS_H

#include "objects/rings.h"
#include "system/system.h"

// Writes each object of the ring headed by [p_head] in order and stops at
// the first failure, which it returns; an empty ring writes nothing.
template <typename T>
[[nodiscard]] inline IO_stat TsRingSave(T *p_head, TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext)
{
    if (p_head == nullptr)
        return IO_NORMAL;
    T *t_object = p_head;
    do
    {
        IO_stat t_stat = t_object->save(p_handle, p_part, p_force_ext);
        if (t_stat != IO_NORMAL)
            return t_stat;
        t_object = TsRingNext(t_object);
    } while (t_object != p_head);
    return IO_NORMAL;
}

#endif
