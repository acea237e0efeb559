// The id cache of a stack: linear probing from a mixed hash of the id, with
// deleted slots reused by later insertions; the stack guards it with its
// mutex.

#include "objects/stack_idcache.h"

#include "objects/object.h"

// A slot whose object was removed: probing passes over it.
static TsObject *const kTsStackIdCacheDeleted = reinterpret_cast<TsObject *>(~uintptr_t(0));

void *TsStackIdCache::operator new(size_t p_size) noexcept
{
    void *t_block;
    return TsMemoryNew(p_size, t_block) ? t_block : nullptr;
}

void TsStackIdCache::operator delete(void *p_block) noexcept
{
    TsMemoryDelete(p_block);
}

TsStackIdCache::TsStackIdCache() : m_size_index(0), m_count(0), m_slots(nullptr) {}

TsStackIdCache::~TsStackIdCache()
{
    // The cached objects outlive the cache: they only lose their mark.
    uint32_t t_size = GetSlotCount();
    for (uint32_t i = 0; i < t_size; i++)
        if (m_slots[i] != nullptr && m_slots[i] != kTsStackIdCacheDeleted)
            m_slots[i]->setauxflags(false, kTsObjectAuxFlagInIdCache);
    TsMemoryDeleteArray(m_slots);
}

uint32_t TsStackIdCache::HashId(uint32_t p_id)
{
    uint32_t x = p_id ^ (p_id >> 12) ^ (p_id >> 20);
    return x ^ (x >> 7) ^ (x >> 4);
}

int32_t TsStackIdCache::FindBucket(uint32_t p_id, uint32_t p_hash) const
{
    uint32_t t_size = GetSlotCount();
    if (t_size == 0)
        return -1;
    int32_t t_deleted = -1;
    uint32_t t_index = p_hash % t_size;
    for (uint32_t i = 0; i < t_size; i++)
    {
        TsObject *t_slot = m_slots[t_index];
        if (t_slot == nullptr)
            return t_deleted != -1 ? t_deleted : int32_t(t_index);
        if (t_slot == kTsStackIdCacheDeleted)
        {
            if (t_deleted == -1)
                t_deleted = int32_t(t_index);
        }
        else if (t_slot->getid() == p_id)
            return int32_t(t_index);
        if (++t_index == t_size)
            t_index = 0;
    }
    return t_deleted;
}

int32_t TsStackIdCache::FindBucketIfExists(uint32_t p_id, uint32_t p_hash) const
{
    uint32_t t_size = GetSlotCount();
    if (t_size == 0)
        return -1;
    uint32_t t_index = p_hash % t_size;
    for (uint32_t i = 0; i < t_size; i++)
    {
        TsObject *t_slot = m_slots[t_index];
        if (t_slot == nullptr)
            return -1;
        if (t_slot != kTsStackIdCacheDeleted && t_slot->getid() == p_id)
            return int32_t(t_index);
        if (++t_index == t_size)
            t_index = 0;
    }
    return -1;
}

int32_t TsStackIdCache::FindBucketAfterRehash(uint32_t p_hash) const
{
    uint32_t t_size = GetSlotCount();
    if (t_size == 0)
        return -1;
    uint32_t t_index = p_hash % t_size;
    for (uint32_t i = 0; i < t_size; i++)
    {
        if (m_slots[t_index] == nullptr)
            return int32_t(t_index);
        if (++t_index == t_size)
            t_index = 0;
    }
    return -1;
}

bool TsStackIdCache::RehashBuckets(uint32_t p_growth)
{
    uint32_t t_new_index = m_size_index;
    if (p_growth != 0)
    {
        uint64_t t_needed = uint64_t(m_count) + p_growth;
        t_new_index = 0;
        while (t_new_index < kTsHashTableSizeCount && TsHashTableGetCapacity(t_new_index) < t_needed)
            t_new_index++;
        if (t_new_index == kTsHashTableSizeCount)
            return false;
    }
    uint32_t t_new_size = TsHashTableGetSize(t_new_index);
    TsObject **t_new_slots = nullptr;
    if (t_new_size != 0 && !TsMemoryNewArray(t_new_size, t_new_slots))
        return false;

    uint32_t t_old_size = GetSlotCount();
    TsObject **t_old_slots = m_slots;
    m_size_index = t_new_index;
    m_slots = t_new_slots;
    for (uint32_t i = 0; i < t_old_size; i++)
    {
        TsObject *t_object = t_old_slots[i];
        if (t_object == nullptr || t_object == kTsStackIdCacheDeleted)
            continue;
        int32_t t_slot = FindBucketAfterRehash(HashId(t_object->getid()));
        if (t_slot >= 0)
            m_slots[t_slot] = t_object;
        else
            t_object->setauxflags(false, kTsObjectAuxFlagInIdCache);
    }
    TsMemoryDeleteArray(t_old_slots);
    return true;
}

bool TsStackIdCache::CacheObject(TsObject *p_object)
{
    if ((p_object->getauxflags() & kTsObjectAuxFlagInIdCache) != 0)
        return true;
    // The table grows at its capacity, well before it is full: probing a
    // nearly full table would cost time in proportion to its size.
    if (uint64_t(m_count) + 1 > TsHashTableGetCapacity(m_size_index) && !RehashBuckets(1))
        return false;
    uint32_t t_hash = HashId(p_object->getid());
    int32_t t_slot = FindBucket(p_object->getid(), t_hash);
    if (t_slot < 0)
    {
        if (!RehashBuckets(1))
            return false;
        t_slot = FindBucketAfterRehash(t_hash);
        if (t_slot < 0)
            return false;
    }
    TsObject *t_old = m_slots[t_slot];
    if (t_old != nullptr && t_old != kTsStackIdCacheDeleted)
    {
        // Two objects share the id: the later one takes the slot and the
        // earlier one is no longer cached (so its removal cannot take the
        // slot of the other).
        t_old->setauxflags(false, kTsObjectAuxFlagInIdCache);
        m_count--;
    }
    m_slots[t_slot] = p_object;
    p_object->setauxflags(true, kTsObjectAuxFlagInIdCache);
    m_count++;
    return true;
}

bool TsStackIdCache::CacheObjectUnlessTaken(TsObject *p_object)
{
    if ((p_object->getauxflags() & kTsObjectAuxFlagInIdCache) != 0)
        return true;
    if (uint64_t(m_count) + 1 > TsHashTableGetCapacity(m_size_index) && !RehashBuckets(1))
        return false;
    // One probe answers both: the slot of the id's holder, or the free slot.
    int32_t t_slot = FindBucket(p_object->getid(), HashId(p_object->getid()));
    if (t_slot < 0)
        return CacheObject(p_object);
    TsObject *t_old = m_slots[t_slot];
    if (t_old != nullptr && t_old != kTsStackIdCacheDeleted)
        return true;
    m_slots[t_slot] = p_object;
    p_object->setauxflags(true, kTsObjectAuxFlagInIdCache);
    m_count++;
    return true;
}

bool TsStackIdCache::Reserve(uint32_t p_total)
{
    if (p_total <= m_count || p_total <= TsHashTableGetCapacity(m_size_index))
        return true;
    return RehashBuckets(p_total - m_count);
}

void TsStackIdCache::UncacheObject(TsObject *p_object)
{
    if ((p_object->getauxflags() & kTsObjectAuxFlagInIdCache) == 0)
        return;
    p_object->setauxflags(false, kTsObjectAuxFlagInIdCache);
    uint32_t t_size = GetSlotCount();
    // The object may have changed its id since it was stored: look for the
    // object itself when its id does not lead to it.
    int32_t t_slot = FindBucketIfExists(p_object->getid(), HashId(p_object->getid()));
    if (t_slot < 0 || m_slots[t_slot] != p_object)
    {
        t_slot = -1;
        for (uint32_t i = 0; i < t_size; i++)
            if (m_slots[i] == p_object)
            {
                t_slot = int32_t(i);
                break;
            }
    }
    if (t_slot < 0)
        return;
    m_slots[t_slot] = kTsStackIdCacheDeleted;
    m_count--;
}

TsObject *TsStackIdCache::FindObject(uint32_t p_id) const
{
    int32_t t_slot = FindBucketIfExists(p_id, HashId(p_id));
    return t_slot < 0 ? nullptr : m_slots[t_slot];
}
