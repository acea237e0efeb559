// The value core: the common header, per-type pools of freed records, the
// generic operations that dispatch on the type code, the null and boolean
// constants, and the uniquing table that lets equal values share one record.

#include "foundation/foundation-private.h"

#include <cstring>

// Reference-counted records are created, pooled, hashed, compared, copied and destroyed here by
// switching on the type code in the header, and equal values can be folded into one shared record.
// Interning hashes a value, probes an open-addressed table, and either returns the equal record
// found there or stores an immutable copy. When the last reference goes, an interned value first
// leaves that table, then its contents are destroyed and its record is pooled or freed. The pools
// and the table are unlocked globals that __TsValueInitialize must set up before any value is
// created.
const uindex_t __kTsValueHashTableSizes[] = {
    0, 3, 7, 13, 23, 41, 71, 127, 191, 251,
    383, 631, 1087, 1723, 2803, 4523, 7351, 11959, 19447, 31231,
    50683, 81919, 132607, 214519, 346607, 561109, 907759, 1468927, 2376191, 3845119,
    6221311, 10066421, 16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251,
};

// Parallel to the size table: entry i is the number of values that size i is chosen to hold. From
// index 2 on it is below the size, so a freshly built table keeps some empty slots; index 4 has 23
// slots for 19 values.
const uindex_t __kTsValueHashTableCapacities[] = {
    0, 3, 6, 11, 19, 32, 52, 85, 118, 155,
    237, 390, 672, 1065, 1732, 2795, 4543, 7391, 12019, 19302,
    31324, 50629, 81956, 132580, 214215, 346784, 561026, 907847, 1468567, 2376414,
    3844982, 6221390, 10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755,
};

// An index at or past kTsHashTableSizeCount gives 0. Index 3 gives 13 slots, and
// TsHashTableGetCapacity gives 11 for the same index.
uindex_t TsHashTableGetSize(uindex_t p_index)
{
    return p_index < kTsHashTableSizeCount ? __kTsValueHashTableSizes[p_index] : 0;
}

uindex_t TsHashTableGetCapacity(uindex_t p_index)
{
    return p_index < kTsHashTableSizeCount ? __kTsValueHashTableCapacities[p_index] : 0;
}

// These three stay null until __TsValueInitialize has run. Code tests for them by comparing
// pointers, so no second null, true or false record may be created.
TsValueRef kTsNull = nullptr;
TsBooleanRef kTsTrue = nullptr;
TsBooleanRef kTsFalse = nullptr;

// [SECTION] Pools

__TsValuePool g_ts_value_pools[kTsValuePoolTypeCount];

// The caller owns the single reference of the new record. A pooled record is reused without a size
// check, so p_size must be the same on each call for a given type.
bool __TsValueCreate(TsValueTypeCode p_type, size_t p_size, TsValueRef &r_value)
{
    void *t_record = nullptr;
    if (p_type < kTsValuePoolTypeCount && g_ts_value_pools[p_type].head != nullptr)
    {
        __TsValuePool &t_pool = g_ts_value_pools[p_type];
        t_record = t_pool.head;
        // A pooled record keeps the pointer to the next free one in its own first bytes, so the
        // list needs no memory of its own.
        t_pool.head = *static_cast<void **>(t_record);
        t_pool.count--;
        // Clears the old link together with whatever the previous value left in its fields.
        memset(t_record, 0, p_size);
    }
    else if (!TsMemoryNew(p_size, t_record))
        return false;

    TsValueRef t_value = static_cast<TsValueRef>(t_record);
    t_value->references = 1;
    // Overwrites the whole flag word, so a new value starts with its type and no other flag, and
    // in particular not interned.
    t_value->flags = uint32_t(p_type) << kTsValueTypeShift;
    r_value = t_value;
    return true;
}

static void __TsValueFreeRecord(TsValueRef p_value)
{
    // Has to be read before the link is written over the start of the record below.
    TsValueTypeCode t_type = __TsValueGetTypeCode(p_value);
    if (t_type < kTsValuePoolTypeCount && g_ts_value_pools[t_type].count < g_ts_value_pools[t_type].limit)
    {
        __TsValuePool &t_pool = g_ts_value_pools[t_type];
        *reinterpret_cast<void **>(p_value) = t_pool.head;
        t_pool.head = p_value;
        t_pool.count++;
        return;
    }
    TsMemoryDelete(p_value);
}

// [SECTION] Uniquing table

struct __TsUniqueSlot
{
    // Kept so that a rehash can place the entry without hashing the value again, and so that
    // probing can skip the full comparison when the hashes differ.
    uint32_t hash;
    bool permanent;   // the table holds one reference (TsSTR), released at finalisation
    TsValueRef value; // null: empty; all ones: deleted
};

// Differs from null because the two steer a probe differently: null ends the search, while a
// deleted slot is stepped over, since entries that once collided with it may lie further on.
static const TsValueRef kTsUniqueSlotDeleted = reinterpret_cast<TsValueRef>(~uintptr_t(0));

static __TsUniqueSlot *s_unique_values = nullptr;
// An index into the two tables above, not a slot count. Index 0 stands for a size of 0, so code
// that takes a hash modulo the size first checks that the slots exist.
static uint8_t s_unique_value_capacity_idx = 0;
// Counts live entries only; slots marked deleted are not included.
static uindex_t s_unique_value_count = 0;

static bool __TsValueRehashUniqueValues()
{
    // The smallest size whose capacity holds one more entry; the size table
    // ends at its last entry, beyond which the table cannot grow.
    uindex_t t_needed = s_unique_value_count + 1;
    // The search depends only on the live count. With 0 values, 1 is needed and index 1 (3 slots)
    // is picked; with 7 values filling 7 slots, 8 are needed, capacity 6 is too small and 11 fits,
    // giving index 3 with 13 slots.
    uindex_t t_index = 0;
    while (t_index < kTsValueHashTableSizeCount && __kTsValueHashTableCapacities[t_index] < t_needed)
        t_index++;
    if (t_index >= kTsValueHashTableSizeCount)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);

    uindex_t t_new_size = __kTsValueHashTableSizes[t_index];
    __TsUniqueSlot *t_new_slots;
    // The probing below reads these slots as empty straight away, so the array must come back
    // zeroed. A failure here leaves the old table in use and unchanged.
    if (!TsMemoryNewArray(t_new_size, t_new_slots))
        return false;

    // Must be taken before s_unique_value_capacity_idx changes, as it describes the old array.
    uindex_t t_old_size = __kTsValueHashTableSizes[s_unique_value_capacity_idx];
    for (uindex_t i = 0; s_unique_values != nullptr && i < t_old_size; i++)
    {
        __TsUniqueSlot &t_slot = s_unique_values[i];
        // Deleted marks are not carried over, so a rebuilt table has only live and empty slots.
        if (t_slot.value == nullptr || t_slot.value == kTsUniqueSlotDeleted)
            continue;
        // Entries are already distinct, so no comparison is needed, just the next empty slot. The
        // chosen capacity leaves room for one more than the live count, so this loop finds one.
        // Hash 17 in 13 slots starts at slot 4 and moves to 5 if that is taken.
        uindex_t t_probe = t_slot.hash % t_new_size;
        while (t_new_slots[t_probe].value != nullptr)
            t_probe = (t_probe + 1) % t_new_size;
        // Moves the slot whole, with its permanent mark; no reference count changes, because the
        // old array is dropped without releasing its values.
        t_new_slots[t_probe] = t_slot;
    }

    TsMemoryDeleteArray(s_unique_values);
    s_unique_values = t_new_slots;
    s_unique_value_capacity_idx = uint8_t(t_index);
    return true;
}

// The slot of the interned [p_value], or null.
static __TsUniqueSlot *__TsValueFindUniqueSlot(TsValueRef p_value)
{
    if (s_unique_values == nullptr)
        return nullptr;
    uindex_t t_size = __kTsValueHashTableSizes[s_unique_value_capacity_idx];
    uint32_t t_hash = TsValueHash(p_value);
    uindex_t t_probe = t_hash % t_size;
    // Bounded by the size because a table may have no empty slot at all, in which case the null
    // test below would not end the search.
    for (uindex_t t_step = 0; t_step < t_size; t_step++)
    {
        __TsUniqueSlot &t_slot = s_unique_values[t_probe];
        if (t_slot.value == nullptr)
            break;
        // Compares records, not contents: a value that merely equals an interned one is not found.
        if (t_slot.value == p_value)
            return &t_slot;
        t_probe = (t_probe + 1) % t_size;
    }
    return nullptr;
}

// The slot is located through the value's hash, so the contents must still be intact when this
// runs.
static void __TsValueUninter(TsValueRef p_value)
{
    __TsUniqueSlot *t_slot = __TsValueFindUniqueSlot(p_value);
    if (t_slot != nullptr)
    {
        t_slot->hash = 0;
        t_slot->permanent = false;
        // Marked deleted rather than null, or a search for an entry stored past this slot would
        // stop too early.
        t_slot->value = kTsUniqueSlotDeleted;
        s_unique_value_count--;
    }
    // Cleared even when no slot was found, as happens for a value that outlives the table.
    p_value->flags &= ~kTsValueFlagInterned;
}

// Takes over one reference of the caller. The first call leaves it with the table; a later call
// for the same value releases it, since the table holds just one. When the value is not in the
// table the reference stays with the caller.
void __TsValueMakePermanent(TsValueRef p_value)
{
    __TsUniqueSlot *t_slot = __TsValueFindUniqueSlot(p_value);
    if (t_slot == nullptr)
        return;
    if (t_slot->permanent)
        TsValueRelease(p_value);
    else
        t_slot->permanent = true;
}

// For these values identity already stands for equality, so they need no lookup and no new slot.
static bool __TsValueIsUniqueByNature(TsValueRef p_value)
{
    TsValueTypeCode t_type = __TsValueGetTypeCode(p_value);
    return t_type == kTsValueTypeCodeNull || t_type == kTsValueTypeCodeBoolean ||
           t_type == kTsValueTypeCodeName || (p_value->flags & kTsValueFlagInterned) != 0;
}

// On success r_unique carries one reference for the caller, and with p_release the reference on
// p_value is used up. If the table cannot grow, p_value has not been released.
static bool __TsValueInter(TsValueRef p_value, bool p_release, TsValueRef &r_unique)
{
    if (__TsValueIsUniqueByNature(p_value))
    {
        // With p_release the reference passed in simply becomes the one handed out, so the count
        // does not move.
        r_unique = p_release ? p_value : TsValueRetain(p_value);
        return true;
    }

    uint32_t t_hash = TsValueHash(p_value);
    __TsUniqueSlot *t_target = nullptr;
    if (s_unique_values != nullptr)
    {
        uindex_t t_size = __kTsValueHashTableSizes[s_unique_value_capacity_idx];
        uindex_t t_probe = t_hash % t_size;
        for (uindex_t t_step = 0; t_step < t_size; t_step++)
        {
            __TsUniqueSlot &t_slot = s_unique_values[t_probe];
            if (t_slot.value == kTsUniqueSlotDeleted)
            {
                // Only the first deleted slot is remembered, and the search goes on, because an
                // equal value may sit further along. Storing here at once could give two records
                // for one value.
                if (t_target == nullptr)
                    t_target = &t_slot;
            }
            else if (t_slot.value == nullptr)
            {
                if (t_target == nullptr)
                    t_target = &t_slot;
                break;
            }
            else if (t_slot.value == p_value ||
                     (t_slot.hash == t_hash && TsValueIsEqualTo(t_slot.value, p_value)))
            {
                // Retained before p_value is released, so the match cannot go away if the release
                // drops the last other reference to it.
                TsValueRef t_match = TsValueRetain(t_slot.value);
                if (p_release)
                    TsValueRelease(p_value);
                r_unique = t_match;
                return true;
            }
            t_probe = (t_probe + 1) % t_size;
        }
    }

    // Reached without a target only when there is no table or when its slots are all live; a
    // single deleted or empty slot is enough to avoid growing.
    if (t_target == nullptr)
    {
        if (!__TsValueRehashUniqueValues())
            return false;
        // Read again, since the rehash changed both the array and its size; the earlier probe
        // position means nothing now.
        uindex_t t_size = __kTsValueHashTableSizes[s_unique_value_capacity_idx];
        uindex_t t_probe = t_hash % t_size;
        for (uindex_t t_step = 0; t_step < t_size; t_step++)
        {
            if (s_unique_values[t_probe].value == nullptr)
            {
                t_target = &s_unique_values[t_probe];
                break;
            }
            t_probe = (t_probe + 1) % t_size;
        }
        if (t_target == nullptr)
            return TsErrorThrow(kTsErrorCodeOutOfMemory);
    }

    TsValueRef t_copy;
    // An entry must not change while it is in the table, as its hash decides where it is found.
    // The slot is filled only after the copy succeeds, so a failure adds no entry.
    if (!__TsValueImmutableCopy(p_value, p_release, t_copy))
        return false;
    t_copy->flags |= kTsValueFlagInterned;
    t_target->hash = t_hash;
    // The table takes no reference of its own: the one in t_copy goes to the caller, and the slot
    // is vacated when the last holder lets go.
    t_target->permanent = false;
    t_target->value = t_copy;
    s_unique_value_count++;
    r_unique = t_copy;
    return true;
}

bool TsValueInter(TsValueRef p_value, TsValueRef &r_unique)
{
    return __TsValueInter(p_value, false, r_unique);
}

bool TsValueInterAndRelease(TsValueRef p_value, TsValueRef &r_unique)
{
    return __TsValueInter(p_value, true, r_unique);
}

// [SECTION] Generic operations

// Destroys [p_value], a value of any type but a number that is not
// interned, and frees its record; the slow path of __TsValueReleaseLast.
static __attribute__((noinline)) void __TsValueDestroy(TsValueRef p_value)
{
    // Has to come before the contents are destroyed, because finding the slot hashes the value and
    // so reads them.
    if ((p_value->flags & kTsValueFlagInterned) != 0)
        __TsValueUninter(p_value);

    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeName:
        __TsNameDestroy(static_cast<TsNameRef>(p_value));
        p_value->references = 0;
        __TsValueGiveRecord<sizeof(__TsNameImpl)>(kTsValueTypeCodeName, p_value);
        return;
    case kTsValueTypeCodeString:
        __TsStringDestroy(static_cast<TsStringRef>(p_value));
        p_value->references = 0;
        __TsValueGiveRecord<sizeof(__TsStringImpl)>(kTsValueTypeCodeString, p_value);
        return;
    case kTsValueTypeCodeData:
        __TsDataDestroy(static_cast<TsDataRef>(p_value));
        break;
    case kTsValueTypeCodeArray:
        __TsArrayDestroy(static_cast<TsArrayRef>(p_value));
        break;
    case kTsValueTypeCodeList:
        __TsListDestroy(static_cast<TsListRef>(p_value));
        break;
    case kTsValueTypeCodeSet:
        __TsSetDestroy(static_cast<TsSetRef>(p_value));
        break;
    // Null, booleans and interned numbers have no contents to destroy; only the record is given
    // back.
    default:
        break;
    }
    p_value->references = 0;
    __TsValueFreeRecord(p_value);
}

// The type and the interned bit are tested in one comparison, so an interned number does not match
// and goes through __TsValueDestroy, which vacates its slot first.
void __TsValueReleaseLast(TsValueRef p_value)
{
    // A number holds nothing else: its record goes straight back.
    if ((p_value->flags & (kTsValueTypeMask | kTsValueFlagInterned)) ==
        uint32_t(kTsValueTypeCodeNumber) << kTsValueTypeShift)
    {
        __TsValueGiveRecord<sizeof(__TsNumberImpl)>(kTsValueTypeCodeNumber, p_value);
        return;
    }
    __TsValueDestroy(p_value);
}

// Runs a type's own immutable copy and hands the result back as a value.
template <typename T>
static bool __TsValueTypedImmutableCopy(bool (*p_copy)(T *, bool, T *&), TsValueRef p_value, bool p_release,
                                        TsValueRef &r_copy)
{
    // A typed local is needed because a TsValueRef cannot bind to the T *& that p_copy fills in;
    // the result is converted to the base pointer afterwards.
    T *t_copy;
    if (!p_copy(static_cast<T *>(p_value), p_release, t_copy))
        return false;
    r_copy = t_copy;
    return true;
}

bool __TsValueImmutableCopy(TsValueRef p_value, bool p_release, TsValueRef &r_copy)
{
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeString:
        return __TsValueTypedImmutableCopy(__TsStringImmutableCopy, p_value, p_release, r_copy);
    case kTsValueTypeCodeData:
        return __TsValueTypedImmutableCopy(__TsDataImmutableCopy, p_value, p_release, r_copy);
    case kTsValueTypeCodeArray:
        return __TsValueTypedImmutableCopy(__TsArrayImmutableCopy, p_value, p_release, r_copy);
    case kTsValueTypeCodeList:
        return __TsValueTypedImmutableCopy(__TsListImmutableCopy, p_value, p_release, r_copy);
    case kTsValueTypeCodeSet:
        return __TsValueTypedImmutableCopy(__TsSetImmutableCopy, p_value, p_release, r_copy);
    // Null, booleans, numbers and names are shared instead of copied: the result is the same
    // record, with one more reference unless p_release passes the caller's on.
    default:
        r_copy = p_release ? p_value : TsValueRetain(p_value);
        return true;
    }
}

bool TsValueCopy(TsValueRef p_value, TsValueRef &r_copy)
{
    return __TsValueImmutableCopy(p_value, false, r_copy);
}

// Values that compare equal must hash alike, since interning compares contents only after the
// hashes match. It must also give the same result for an interned value throughout its life.
uint32_t TsValueHash(TsValueRef p_value)
{
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return 0xDEADBEEFu;
    case kTsValueTypeCodeBoolean:
        return p_value == kTsTrue ? 0xFEEDBEEFu : 0xDEADFEEDu;
    case kTsValueTypeCodeNumber:
        return TsNumberHash(static_cast<TsNumberRef>(p_value));
    case kTsValueTypeCodeName:
        return __TsNameImp(static_cast<TsNameRef>(p_value))->hash;
    case kTsValueTypeCodeString:
        return __TsStringHash(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeData:
        return __TsDataHash(static_cast<TsDataRef>(p_value));
    case kTsValueTypeCodeArray:
        return __TsArrayHash(static_cast<TsArrayRef>(p_value));
    case kTsValueTypeCodeList:
        return __TsListHash(static_cast<TsListRef>(p_value));
    case kTsValueTypeCodeSet:
        return __TsSetHash(static_cast<TsSetRef>(p_value));
    default:
        return 0;
    }
}

bool TsValueIsEqualTo(TsValueRef p_left, TsValueRef p_right)
{
    if (p_left == p_right)
        return true;
    TsValueTypeCode t_type = __TsValueGetTypeCode(p_left);
    // Types are never converted for a comparison: the number 1 and the string "1" differ.
    if (t_type != __TsValueGetTypeCode(p_right))
        return false;
    switch (t_type)
    {
    case kTsValueTypeCodeNumber:
        return TsNumberIsEqualTo(static_cast<TsNumberRef>(p_left), static_cast<TsNumberRef>(p_right));
    case kTsValueTypeCodeString:
        return __TsStringIsEqualTo(static_cast<TsStringRef>(p_left), static_cast<TsStringRef>(p_right));
    case kTsValueTypeCodeData:
        return __TsDataIsEqualTo(static_cast<TsDataRef>(p_left), static_cast<TsDataRef>(p_right));
    case kTsValueTypeCodeArray:
        return __TsArrayIsEqualTo(static_cast<TsArrayRef>(p_left), static_cast<TsArrayRef>(p_right));
    case kTsValueTypeCodeList:
        return __TsListIsEqualTo(static_cast<TsListRef>(p_left), static_cast<TsListRef>(p_right));
    case kTsValueTypeCodeSet:
        return __TsSetIsEqualTo(static_cast<TsSetRef>(p_left), static_cast<TsSetRef>(p_right));
    default:
        // null, booleans and names are unique by construction
        return false;
    }
}

bool TsValueCopyDescription(TsValueRef p_value, TsStringRef &r_description)
{
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return TsStringCreateWithCString("<null>", r_description);
    case kTsValueTypeCodeBoolean:
        return TsStringCreateWithCString(p_value == kTsTrue ? "<true>" : "<false>", r_description);
    case kTsValueTypeCodeNumber:
        return TsNumberCopyDescription(static_cast<TsNumberRef>(p_value), r_description);
    case kTsValueTypeCodeName:
        return TsStringCopy(TsNameGetString(static_cast<TsNameRef>(p_value)), r_description);
    case kTsValueTypeCodeString:
        return __TsStringCopyDescription(static_cast<TsStringRef>(p_value), r_description);
    case kTsValueTypeCodeSet:
        return __TsSetCopyDescription(static_cast<TsSetRef>(p_value), r_description);
    default:
        return false;
    }
}

// [SECTION] Start-up

bool __TsValueInitialize()
{
    // Comes first because __TsValueCreate looks at the pool heads, even for the three constants
    // below.
    for (__TsValuePool &t_pool : g_ts_value_pools)
        t_pool = __TsValuePool{nullptr, 0, kTsValuePoolLimit};

    TsValueRef t_null, t_true, t_false;
    if (!__TsValueCreate(kTsValueTypeCodeNull, sizeof(__TsValue), t_null))
        return false;
    kTsNull = t_null;
    if (!__TsValueCreate(kTsValueTypeCodeBoolean, sizeof(__TsBoolean), t_true))
        return false;
    kTsTrue = static_cast<TsBooleanRef>(t_true);
    if (!__TsValueCreate(kTsValueTypeCodeBoolean, sizeof(__TsBoolean), t_false))
        return false;
    kTsFalse = static_cast<TsBooleanRef>(t_false);

    s_unique_value_count = 0;
    s_unique_value_capacity_idx = 0;
    s_unique_values = nullptr;
    // With a count of 0 and no old slots this only allocates the first table, of 3 slots.
    return __TsValueRehashUniqueValues();
}

void __TsValueFinalize()
{
    // The permanent values go with the library. A release may free other
    // interned values, which only marks their slots deleted.
    uindex_t t_size = s_unique_values != nullptr ? __kTsValueHashTableSizes[s_unique_value_capacity_idx] : 0;
    for (uindex_t i = 0; i < t_size; i++)
    {
        __TsUniqueSlot &t_slot = s_unique_values[i];
        if (t_slot.value == nullptr || t_slot.value == kTsUniqueSlotDeleted || !t_slot.permanent)
            continue;
        // Cleared before the release, which may destroy the value and have __TsValueUninter
        // rewrite this very slot.
        t_slot.permanent = false;
        TsValueRelease(t_slot.value);
    }
    // Interned values that are not permanent are not released here; their references belong to
    // whoever still holds them.
    TsMemoryDeleteArray(s_unique_values);
    s_unique_values = nullptr;
    s_unique_value_capacity_idx = 0;
    s_unique_value_count = 0;

    TsValueRelease(kTsFalse);
    TsValueRelease(kTsTrue);
    TsValueRelease(kTsNull);
    kTsFalse = nullptr;
    kTsTrue = nullptr;
    kTsNull = nullptr;

    // The records held back for reuse.
    for (__TsValuePool &t_pool : g_ts_value_pools)
    {
        // With a limit of 0, __TsValueFreeRecord sends records freed later to TsMemoryDelete. The
        // pools are drained last because the releases above can still put records into them.
        t_pool.limit = 0;
        while (t_pool.head != nullptr)
        {
            void *t_record = t_pool.head;
            t_pool.head = *static_cast<void **>(t_record);
            TsMemoryDelete(t_record);
        }
        t_pool.count = 0;
    }
}

// Counts slots, not values, and gives 0 while no table exists.
uindex_t __TsValueGetUniqueTableSize()
{
    return __kTsValueHashTableSizes[s_unique_value_capacity_idx];
}
