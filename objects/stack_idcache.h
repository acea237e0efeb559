// TsStackIdCache, the per-stack table that lets lookups by id skip the walk
// over cards and controls: an open-addressing table keyed by object id over
// the engine's prime table sizes, growing one size step at a time.

#ifndef TS_OBJECTS_STACK_IDCACHE_H
#define TS_OBJECTS_STACK_IDCACHE_H

#include "foundation/foundation.h"

class TsObject;

class TsStackIdCache
{
public:
    TsStackIdCache();
    ~TsStackIdCache();
    TsStackIdCache(const TsStackIdCache &) = delete;
    TsStackIdCache &operator=(const TsStackIdCache &) = delete;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    // Stores [p_object] under its id (replacing an entry of the same id) and
    // marks it as cached; nothing when it is cached already. False when the
    // table cannot grow.
    bool CacheObject(TsObject *p_object);
    // As CacheObject, but nothing when another object holds [p_object]'s id
    // in the table already.
    bool CacheObjectUnlessTaken(TsObject *p_object);
    // Makes room for [p_total] entries in all, so that that many insertions
    // rehash nothing; false when the slots cannot be allocated (the table
    // then stays as it was).
    bool Reserve(uint32_t p_total);
    // Takes [p_object] out of the table when it is there.
    void UncacheObject(TsObject *p_object);
    // The object cached under [p_id], or null.
    TsObject *FindObject(uint32_t p_id) const;

    static uint32_t HashId(uint32_t p_id);
    // Resizes to the smallest size that holds count + [p_growth] entries
    // (growth 0 keeps the size) and re-inserts the live entries. False when
    // the slots cannot be allocated; the old table then stays.
    bool RehashBuckets(uint32_t p_growth);

    uint32_t GetSlotCount() const { return TsHashTableGetSize(m_size_index); }
    uint32_t GetCount() const { return m_count; }

private:
    int32_t FindBucket(uint32_t p_id, uint32_t p_hash) const;
    int32_t FindBucketIfExists(uint32_t p_id, uint32_t p_hash) const;
    int32_t FindBucketAfterRehash(uint32_t p_hash) const;

    uint32_t m_size_index; // index into the prime sizes; 0 = no slots
    uint32_t m_count;      // live entries
    TsObject **m_slots;    // null empty, kTsStackIdCacheDeleted deleted, else an object
};

#endif
