// The name index that handlers and handler lists keep for their
// declarations: open addressing over the identity of each name's caseless
// key, grown by doubling.

#include "script/declarations.h"

// Maps a name's caseless key to a position by linear probing, comparing keys by address alone.
// This hash mixes the address, and callers mask it to the capacity, which must therefore be a
// power of two. Both find and store stop at the key or at an empty slot; store grows the table
// first, so an empty slot is there to end each probe.
static uint32_t TsScriptNameIndexHash(const void *p_key)
{
    uint64_t t_bits = reinterpret_cast<uintptr_t>(p_key);
    return uint32_t((t_bits >> 4) * 0x9E3779B97F4A7C15ull >> 32);
}

uint32_t TsScriptNameIndex::find(TsNameRef p_name) const
{
    if (m_capacity == 0)
        return kAbsent;
    const void *t_key = TsNameGetCaselessSearchKey(p_name);
    uint32_t t_mask = m_capacity - 1;
    for (uint32_t t_slot = TsScriptNameIndexHash(t_key) & t_mask;; t_slot = (t_slot + 1) & t_mask)
    {
        if (m_slots[t_slot].key == nullptr)
            return kAbsent;
        if (m_slots[t_slot].key == t_key)
            return m_slots[t_slot].position;
    }
}

bool TsScriptNameIndex::grow()
{
    uint64_t t_capacity = m_capacity == 0 ? 16 : uint64_t(m_capacity) * 2;
    // The limit keeps the doubled capacity within 32 bits and a power of two.
    if (t_capacity > (uint64_t(1) << 31))
        return false;
    Slot *t_slots;
    if (!TsMemoryNewArray(uindex_t(t_capacity), t_slots))
        return false;
    uint32_t t_mask = uint32_t(t_capacity) - 1;
    for (uint32_t i = 0; i < m_capacity; i++)
    {
        if (m_slots[i].key == nullptr)
            continue;
        // Positions depend on the mask, so each entry is placed anew. Keys are unique already, and
        // only an empty slot is looked for.
        uint32_t t_slot = TsScriptNameIndexHash(m_slots[i].key) & t_mask;
        while (t_slots[t_slot].key != nullptr)
            t_slot = (t_slot + 1) & t_mask;
        t_slots[t_slot] = m_slots[i];
    }
    TsMemoryDeleteArray(m_slots);
    m_slots = t_slots;
    m_capacity = uint32_t(t_capacity);
    return true;
}

bool TsScriptNameIndex::store(TsNameRef p_name, uint32_t p_position)
{
    // At most half full, so that probes stay short.
    if (uint64_t(m_count + 1) * 2 > m_capacity && !grow())
        return false;
    const void *t_key = TsNameGetCaselessSearchKey(p_name);
    uint32_t t_mask = m_capacity - 1;
    uint32_t t_slot = TsScriptNameIndexHash(t_key) & t_mask;
    while (m_slots[t_slot].key != nullptr && m_slots[t_slot].key != t_key)
        t_slot = (t_slot + 1) & t_mask;
    if (m_slots[t_slot].key == nullptr)
        m_count++;
    m_slots[t_slot].key = t_key;
    m_slots[t_slot].position = p_position;
    return true;
}

void TsScriptNameIndex::clear()
{
    TsMemoryDeleteArray(m_slots);
    m_slots = nullptr;
    m_capacity = 0;
    m_count = 0;
}
