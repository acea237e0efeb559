// Short owned arrays counted in 16 bits, kept in the order things were
// registered: the accelerators and mnemonics of menus, and the buttons that
// use a stack as their menu.

#ifndef TS_OBJECTS_SHORT_LIST_H
#define TS_OBJECTS_SHORT_LIST_H

#include <cstdint>

#include "foundation/foundation.h"

// Appends [p_item]; false, with nothing changed, when the list is full or
// memory runs out.
template <typename T>
[[nodiscard]] inline bool TsShortListAppend(T *&x_items, uint16_t &x_count, const T &p_item)
{
    if (x_count == UINT16_MAX)
        return false;
    uindex_t t_count = x_count;
    if (!TsMemoryResizeArray(t_count + 1, x_items, t_count))
        return false;
    x_items[x_count++] = p_item;
    return true;
}

// Removes the first item that [p_match] accepts, keeping the others' order.
template <typename T, typename Match>
inline void TsShortListRemoveFirst(T *p_items, uint16_t &x_count, Match p_match)
{
    for (uint16_t i = 0; i < x_count; i++)
        if (p_match(p_items[i]))
        {
            for (uint16_t j = i + 1; j < x_count; j++)
                p_items[j - 1] = p_items[j];
            x_count--;
            return;
        }
}

#endif
