// The text measure cache: a bounded open-addressing hash table of widths,
// keyed by the text, the font's id, its size bits and the transform's scale,
// shared by every thread under one mutex. Victims are picked at random, so
// nothing is recorded per access.

#include "graphics/graphics-private.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

namespace
{
// Caches text widths so that repeated measuring of the same text skips the platform call.
// TsGContextMeasurePlatformText packs text, font and scale into one byte key, looks it up, and on
// a miss measures and stores the width under that key. The table beneath uses linear probing and
// owns the key blocks handed to it; it takes no lock itself, so the measure cache functions hold
// the mutex around lookups, inserts and removals. TsGTextMeasureCacheInitialize has to run first:
// without a table or mutex, measuring still works but goes straight to the platform.
constexpr uint32_t kHeaderBytes = 24; // as the byte budget counts them
constexpr uint32_t kSlotBytes = 16;

// Only the key's bytes come off the total, since the slot itself was paid for when the table was
// created. The length has to be read before the slot is reset, which would zero it.
void EvictSlot(TsGCacheTableRef p_table, TsGCacheSlot &x_slot)
{
    TsMemoryDeallocate(x_slot.key);
    p_table->bytes_in_use -= x_slot.key_length;
    p_table->entry_count--;
    x_slot = TsGCacheSlot{};
}

// Evicts the next occupied slot from [x_position] on, wrapping; the position
// is left at it so that the next eviction goes on from there.
bool EvictFrom(TsGCacheTableRef p_table, uint32_t &x_position)
{
    // One lap at most, so an empty table gives false instead of looping forever.
    for (uint32_t i = 0; i < p_table->slot_count; i++)
    {
        TsGCacheSlot &t_slot = p_table->slots[x_position];
        if (t_slot.key != nullptr)
        {
            EvictSlot(p_table, t_slot);
            return true;
        }
        x_position = (x_position + 1) % p_table->slot_count;
    }
    return false;
}
} // namespace

// This is 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32.
uint32_t TsGCacheTableHash(const void *p_bytes, size_t p_length)
{
    uint32_t t_hash = 0x811C9DC5;
    const uint8_t *t_bytes = static_cast<const uint8_t *>(p_bytes);
    for (size_t i = 0; i < p_length; i++)
        t_hash = (t_hash ^ t_bytes[i]) * 0x01000193;
    return t_hash;
}

// Leaves [r_table] untouched on failure. The fixed cost must stay below the budget, or no key
// could fit: the measure cache's 65535 slots cost 24 + 16 * 65535 = 1048584 bytes of its 16776960,
// leaving 15728376 for keys.
bool TsGCacheTableCreate(uint32_t p_slot_count, uint32_t p_maximum_entries, uint32_t p_byte_budget, TsGCacheTableRef &r_table)
{
    // Computed in 64 bits, as 2^28 slots of 16 bytes would wrap to 0 in 32. Once below the budget,
    // the sum fits the 32-bit field.
    uint64_t t_bytes = kHeaderBytes + uint64_t(kSlotBytes) * p_slot_count;
    // Zero slots are refused because probing takes the hash modulo the slot count.
    if (p_slot_count == 0 || t_bytes >= p_byte_budget)
        return false;
    TsGCacheTableRef t_table;
    if (!TsMemoryNew(t_table))
        return false;
    if (!TsMemoryNewArray(p_slot_count, t_table->slots))
    {
        TsMemoryDelete(t_table);
        return false;
    }
    t_table->slot_count = p_slot_count;
    t_table->maximum_entries = p_maximum_entries;
    t_table->byte_budget = p_byte_budget;
    t_table->bytes_in_use = uint32_t(t_bytes);
    r_table = t_table;
    return true;
}

void TsGCacheTableCompact(TsGCacheTableRef p_table)
{
    // An empty table has nothing to free: its slots (a megabyte for the
    // measure cache) are not touched, so a process that never measured text
    // never pages them in.
    if (p_table == nullptr || p_table->entry_count == 0)
        return;
    for (uint32_t i = 0; i < p_table->slot_count; i++)
    {
        TsMemoryDeallocate(p_table->slots[i].key);
        p_table->slots[i] = TsGCacheSlot{};
    }
    p_table->entry_count = 0;
    // Back to the fixed cost set at creation; the slot array itself is kept for reuse.
    p_table->bytes_in_use = kHeaderBytes + kSlotBytes * p_table->slot_count;
}

void TsGCacheTableDestroy(TsGCacheTableRef p_table)
{
    if (p_table == nullptr)
        return;
    // The keys go first, because only the slots point to them.
    TsGCacheTableCompact(p_table);
    TsMemoryDeleteArray(p_table->slots);
    TsMemoryDelete(p_table);
}

// The result points into the slot, so it holds only until that slot is next written or evicted. A
// caller sharing the table has to copy the value before letting go of the lock.
const void *TsGCacheTableGet(TsGCacheTableRef p_table, const void *p_key, uint32_t p_key_length)
{
    uint32_t t_hash = TsGCacheTableHash(p_key, p_key_length);
    if (p_table == nullptr)
        return nullptr;
    uint32_t t_index = t_hash % p_table->slot_count;
    for (uint32_t i = 0; i < p_table->slot_count; i++)
    {
        const TsGCacheSlot &t_slot = p_table->slots[t_index];
        if (t_slot.key == nullptr)
            return nullptr;
        // Comparing hash and length first spares most byte comparisons, and equal lengths keep
        // memcmp inside the stored key.
        if (t_slot.hash == t_hash && t_slot.key_length == p_key_length && memcmp(t_slot.key, p_key, p_key_length) == 0)
            return t_slot.value;
        t_index = (t_index + 1) % p_table->slot_count;
    }
    return nullptr;
}

// Takes ownership of [p_key] on every path: it is either stored in a slot or freed here, so the
// caller must not use it afterwards.
void TsGCacheTableSet(TsGCacheTableRef p_table, uint8_t *p_key, uint32_t p_key_length, const void *p_value, uint32_t p_value_length)
{
    // A slot stores its value inline in 4 bytes, so a longer one cannot be kept.
    if (p_table == nullptr || p_value_length > 4)
    {
        TsMemoryDeallocate(p_key);
        return;
    }
    // The new key is not counted yet, so the total may pass the budget by up to one key until the
    // next call evicts again.
    if (p_table->bytes_in_use >= p_table->byte_budget)
    {
        uint32_t t_position = uint32_t(rand()) % p_table->slot_count;
        // Also stops when nothing is left to evict.
        while (p_table->bytes_in_use >= p_table->byte_budget && EvictFrom(p_table, t_position))
            ;
    }
    // One eviction is enough, as a call adds at most one entry.
    if (p_table->entry_count >= p_table->maximum_entries)
    {
        uint32_t t_position = uint32_t(rand()) % p_table->slot_count;
        EvictFrom(p_table, t_position);
    }

    uint32_t t_hash = TsGCacheTableHash(p_key, p_key_length);
    uint32_t t_home = t_hash % p_table->slot_count, t_index = t_home;
    for (uint32_t i = 0; i < p_table->slot_count; i++)
    {
        TsGCacheSlot &t_slot = p_table->slots[t_index];
        if (t_slot.key == nullptr)
        {
            t_slot.hash = t_hash;
            t_slot.key_length = p_key_length;
            t_slot.key = p_key;
            // Clearing first gives a value shorter than 4 bytes a zero tail.
            memset(t_slot.value, 0, 4);
            memcpy(t_slot.value, p_value, p_value_length);
            p_table->bytes_in_use += p_key_length;
            p_table->entry_count++;
            return;
        }
        // Two threads can miss on the same text and both measure it; the second arrives here,
        // keeps the stored key and frees its own. Byte and entry totals do not change.
        if (t_slot.hash == t_hash && t_slot.key_length == p_key_length && memcmp(t_slot.key, p_key, p_key_length) == 0)
        {
            TsMemoryDeallocate(p_key);
            memset(t_slot.value, 0, 4);
            memcpy(t_slot.value, p_value, p_value_length);
            return;
        }
        t_index = (t_index + 1) % p_table->slot_count;
    }

    // Every slot holds another key: the home slot's entry gives way.
    TsGCacheSlot &t_slot = p_table->slots[t_home];
    // One entry replaces another, so the entry count stays and only the difference in key length
    // reaches the byte total. The old length must be subtracted before it is overwritten.
    TsMemoryDeallocate(t_slot.key);
    p_table->bytes_in_use -= t_slot.key_length;
    t_slot.hash = t_hash;
    t_slot.key_length = p_key_length;
    t_slot.key = p_key;
    memset(t_slot.value, 0, 4);
    memcpy(t_slot.value, p_value, p_value_length);
    p_table->bytes_in_use += p_key_length;
}

void TsGCacheTableRemoveIf(TsGCacheTableRef p_table, bool (*p_matches)(const uint8_t *, uint32_t, void *), void *p_context)
{
    if (p_table == nullptr)
        return;
    for (uint32_t i = 0; i < p_table->slot_count; i++)
        if (p_table->slots[i].key != nullptr && p_matches(p_table->slots[i].key, p_table->slots[i].key_length, p_context))
            EvictSlot(p_table, p_table->slots[i]);
}

// [SECTION] The measure cache

namespace
{
TsGCacheTableRef s_measure_cache = nullptr;
std::mutex *s_measure_cache_mutex = nullptr;

// Key layout after the n text bytes: n (4), the font id (8), the size bits
// (2), the transform's a and d as float bits (4 each).
constexpr uint32_t kMeasureKeyExtra = 22;

// Fields are found from the end, since the text in front varies in length. With 5 text bytes the
// key is 27 long and the id starts at 27 - 22 + 4 = 9. That offset may be unaligned, hence the
// memcpy.
bool KeyHasFont(const uint8_t *p_key, uint32_t p_length, void *p_context)
{
    if (p_length < kMeasureKeyExtra)
        return false;
    uint64_t t_id;
    memcpy(&t_id, p_key + (p_length - kMeasureKeyExtra) + 4, 8);
    return t_id == *static_cast<uint64_t *>(p_context);
}
} // namespace

// Returns true even when an allocation fails, because measuring then simply runs uncached.
bool TsGTextMeasureCacheInitialize()
{
    // A second start begins from an empty cache rather than leak the first.
    TsGTextMeasureCacheFinalize();
    // Seeds the rand() that picks victims in TsGCacheTableSet.
    srand(unsigned(time(nullptr)));
    if (!TsGCacheTableCreate(65535, 32767, 0xFFFF00, s_measure_cache))
        s_measure_cache = nullptr;
    void *t_block;
    // The mutex is built in a raw block, so finalizing must run its destructor by hand before
    // freeing the block.
    if (TsMemoryAllocate(sizeof(std::mutex), t_block))
        s_measure_cache_mutex = new (t_block) std::mutex;
    return true;
}

// Takes no lock and destroys the mutex itself, so no other thread may be using the cache during
// this call.
void TsGTextMeasureCacheFinalize()
{
    TsGCacheTableDestroy(s_measure_cache);
    s_measure_cache = nullptr;
    if (s_measure_cache_mutex != nullptr)
    {
        s_measure_cache_mutex->~mutex();
        TsMemoryDeallocate(s_measure_cache_mutex);
        s_measure_cache_mutex = nullptr;
    }
}

void TsGTextMeasureCacheCompact()
{
    if (s_measure_cache_mutex == nullptr)
        return;
    std::lock_guard<std::mutex> t_lock(*s_measure_cache_mutex);
    TsGCacheTableCompact(s_measure_cache);
}

TsGCacheTableRef TsGTextMeasureCacheGetTable()
{
    return s_measure_cache;
}

void TsGTextMeasureCacheFlushFont(uint64_t p_font_id)
{
    if (s_measure_cache == nullptr || s_measure_cache_mutex == nullptr)
        return;
    std::lock_guard<std::mutex> t_lock(*s_measure_cache_mutex);
    TsGCacheTableRemoveIf(s_measure_cache, KeyHasFont, &p_font_id);
}

float TsGContextMeasurePlatformText(TsGContextRef p_context, const void *p_text, uindex_t p_length, const TsGFont &p_font,
                                    const TsGAffineTransform &p_transform)
{
    if (p_length == 0 || p_text == nullptr)
        return 0;
    // Text of 65536 bytes or more bypasses the cache, which caps a key at 65535 + 22 = 65557
    // bytes.
    if (p_length >= 65536 || s_measure_cache == nullptr || s_measure_cache_mutex == nullptr || p_font.font == nullptr)
        return __TsGContextMeasurePlatformText(p_context, p_text, p_length, p_font, p_transform);
    void *t_block;
    if (!TsMemoryNew(p_length + kMeasureKeyExtra, t_block))
        return __TsGContextMeasurePlatformText(p_context, p_text, p_length, p_font, p_transform);

    uint8_t *t_key = static_cast<uint8_t *>(t_block);
    memcpy(t_key, p_text, p_length);
    uint32_t t_length = p_length;
    uint64_t t_id = TsGPlatformFontGetId(p_font.font);
    // Bits 0 to 13 hold the size, bit 14 whether a fixed advance is set, bit 15 the lowest flag
    // bit. Size 12 with both set gives 0xC00C.
    uint16_t t_size_bits = uint16_t((p_font.size & 0x3FFF) | (p_font.fixed_advance != 0 ? 0x4000 : 0) | ((p_font.flag & 1) << 15));
    memcpy(t_key + p_length, &t_length, 4);
    memcpy(t_key + p_length + 4, &t_id, 8);
    memcpy(t_key + p_length + 12, &t_size_bits, 2);
    memcpy(t_key + p_length + 14, &p_transform.a, 4);
    memcpy(t_key + p_length + 18, &p_transform.d, 4);
    uint32_t t_key_length = p_length + kMeasureKeyExtra;

    float t_width;
    {
        std::lock_guard<std::mutex> t_lock(*s_measure_cache_mutex);
        const void *t_value = TsGCacheTableGet(s_measure_cache, t_key, t_key_length);
        if (t_value != nullptr)
        {
            // Copied while the lock is held, as another thread could evict the slot right after.
            memcpy(&t_width, t_value, 4);
            TsMemoryDeallocate(t_key);
            return t_width;
        }
    }
    // Measured with the lock released, so a slow measurement does not hold up lookups by other
    // threads.
    t_width = __TsGContextMeasurePlatformText(p_context, p_text, p_length, p_font, p_transform);
    std::lock_guard<std::mutex> t_lock(*s_measure_cache_mutex);
    TsGCacheTableSet(s_measure_cache, t_key, t_key_length, &t_width, 4);
    return t_width;
}
