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
[[nodiscard]] inline bool TsScriptArrayAppend(T *&x_array, C &x_count, const T &p_item)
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

// As above, growing the block geometrically: [x_capacity] is the number of
// items the block holds room for, so that n appends cost time linear in n.
template <typename T, typename C>
[[nodiscard]] inline bool TsScriptArrayAppend(T *&x_array, C &x_count, C &x_capacity, const T &p_item)
{
    if (x_count == static_cast<C>(-1))
        return false;
    if (x_count >= x_capacity)
    {
        uint64_t t_wanted = x_capacity < 4 ? 4 : uint64_t(x_capacity) * 2;
        if (t_wanted > static_cast<C>(-1))
            t_wanted = static_cast<C>(-1);
        void *t_block = x_array;
        uindex_t t_room = x_capacity;
        if (!TsMemoryResizeArray(uindex_t(t_wanted), sizeof(T), t_block, t_room))
            return false;
        x_array = static_cast<T *>(t_block);
        x_capacity = static_cast<C>(t_wanted);
    }
    x_array[x_count] = p_item;
    x_count++;
    return true;
}

// Finds declared names by their caseless key in constant time, so that
// declaring or looking up a name costs the same however many there are. It
// maps a key to a position the owner chooses; the owner checks the name at
// that position, so an entry left behind by a name the owner has dropped is
// harmless and is replaced when that name comes again.
class TsScriptNameIndex
{
public:
    static constexpr uint32_t kAbsent = UINT32_MAX;

    TsScriptNameIndex() = default;
    ~TsScriptNameIndex() { clear(); }
    TsScriptNameIndex(const TsScriptNameIndex &) = delete;
    TsScriptNameIndex &operator=(const TsScriptNameIndex &) = delete;

    // The position stored for the caseless key of [p_name], or kAbsent.
    uint32_t find(TsNameRef p_name) const;
    // Stores [p_position] for the caseless key of [p_name], replacing any;
    // false when the index cannot grow.
    bool store(TsNameRef p_name, uint32_t p_position);
    void clear();

private:
    struct Slot
    {
        const void *key; // the caseless key's identity; null: empty
        uint32_t position;
    };
    bool grow();

    Slot *m_slots = nullptr;
    uint32_t m_capacity = 0; // a power of two, or 0
    uint32_t m_count = 0;
};

// Handler, variable and constant names are matched caselessly.
inline bool TsScriptNameIs(TsNameRef p_left, TsNameRef p_right)
{
    return TsNameIsEqualTo(p_left, p_right, kTsUnicodeCompareOptionCaseless);
}

// Appends the constant [p_name] = [p_value] (both retained) to the list of
// [x_count] constants with room for [x_capacity], recording its position in
// [x_names]; nothing is kept when the list cannot grow.
void TsScriptConstantsAdd(TsScriptConstant *&x_constants, uint16_t &x_count, uint16_t &x_capacity,
                          TsScriptNameIndex &x_names, TsNameRef p_name, TsValueRef p_value);
// The position of the constant [p_name] among the first [p_count], or
// TsScriptNameIndex::kAbsent.
uint32_t TsScriptConstantsFind(const TsScriptConstant *p_constants, uint16_t p_count, const TsScriptNameIndex &p_names,
                               TsNameRef p_name);

// Adds the global [p_name] (found or created) unless one of that name is
// declared already; false when it cannot be made or kept.
[[nodiscard]] bool TsScriptGlobalsAdd(TsVariable **&x_globals, uint16_t &x_count, uint16_t &x_capacity, TsScriptNameIndex &x_names,
                        TsNameRef p_name);
// The position of the global [p_name] among the first [p_count], or
// TsScriptNameIndex::kAbsent.
uint32_t TsScriptGlobalsFind(TsVariable *const *p_globals, uint16_t p_count, const TsScriptNameIndex &p_names,
                             TsNameRef p_name);

#endif
