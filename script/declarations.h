// What handlers and handler lists share for their declarations: the growable
// descriptor arrays, caseless name matching, and the constant and global
// declarations that both a handler and a whole script keep.

#ifndef TS_SCRIPT_DECLARATIONS_H
#define TS_SCRIPT_DECLARATIONS_H

#include "foundation/foundation.h"

class TsVariable;

// A declared constant: its name and value.
struct TsScriptConstant
{
    TsNameRef name;   // owned
    TsValueRef value; // owned
};

// Grows [x_array] of [x_count] entries by one and stores [p_item] last;
// false when the count is at its limit or memory runs out.
template <typename T, typename C>
inline bool TsScriptArrayAppend(T *&x_array, C &x_count, const T &p_item)
{
    if (x_count == static_cast<C>(-1))
        return false;
    void *t_block = x_array;
    uindex_t t_count = x_count;
    if (!TsMemoryResizeArray(t_count + 1, sizeof(T), t_block, t_count))
        return false;
    x_array = static_cast<T *>(t_block);
    x_array[x_count] = p_item;
    x_count++;
    return true;
}

// Handler, variable and constant names are matched caselessly.
inline bool TsScriptNameIs(TsNameRef p_left, TsNameRef p_right)
{
    return TsNameIsEqualTo(p_left, p_right, kTsUnicodeCompareOptionCaseless);
}

// Appends the constant [p_name] = [p_value] (both retained); nothing is kept
// when the array cannot grow.
void TsScriptConstantsAdd(TsScriptConstant *&x_constants, uint16_t &x_count, TsNameRef p_name, TsValueRef p_value);

// Adds the global [p_name] (found or created) unless one of that name is
// declared already; false when it cannot be made or kept.
bool TsScriptGlobalsAdd(TsVariable **&x_globals, uint16_t &x_count, TsNameRef p_name);

#endif
