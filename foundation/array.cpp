// Arrays: name-keyed hash tables of values, caseless or exact key matching
// per call, and copy on write (an immutable copy takes over a mutable
// array's table; the mutable array then refers to it until its next change).
// The elements sit in a dense block of entries in the order they came; an
// open-addressed index with linear probing over prime sizes points into it,
// and the order of its slots is the order walks give. A key given as a
// whole number is kept as that number, standing for the name of its digits,
// until a caller asks for the key as a name; each index slot carries its
// key's caseless hash, so probing and rehashing read no name and no entry
// but the one that may match.
//
// [SECTION] Record layout
// [SECTION] Keys
// [SECTION] Probing and rehashing
// [SECTION] Copies
// [SECTION] Reads
// [SECTION] Changes
// [SECTION] Walks
// [SECTION] Value-core hooks and start-up

#include "foundation/foundation-private.h"

#include <cstring>

// [SECTION] Record layout

// An entry's key is a name (one reference held) or a whole number held as
// itself (low bit set: the number shifted up by one). A removed element
// leaves a hole (key 0, value null) until the entries are compacted.
struct __TsArrayEntry
{
    uintptr_t key;
    TsValueRef value; // one reference; null in a hole
};

// An index slot names its entry by number from 1 (0 empty,
// kTsArrayIndexDeleted deleted) and holds the entry's key's hash, so that
// probing reads an entry only when the hash is the one looked for.
struct __TsArrayIndexSlot
{
    uint32_t entry; // the entry's number plus one, 0 or kTsArrayIndexDeleted
    uint32_t hash;  // the caseless hash of the entry's key's text
};

struct __TsArrayImpl : __TsArray
{
    union
    {
        __TsArrayIndexSlot *index; // direct: the index (null with no table)
        __TsArrayImpl *contents;   // indirect: the immutable array holding the elements
    };
    __TsArrayEntry *entries; // direct: the entries, holes included
    uindex_t count;          // elements
    uindex_t entry_count;    // entries in use, holes included
    uindex_t entry_capacity; // entries the block holds
};

enum : uint32_t
{
    kTsArrayFlagSizeIndexMask = 0x3F,
    kTsArrayFlagIndirect = 0x80,
    // Set when a value that may be mutable entered an entry since the
    // values were last made immutable; without it a copy need not visit the
    // entries.
    kTsArrayFlagMayHoldMutable = 0x100,
    // Set when the entries sit in the index's block, after its slots: a
    // small table is one block, made and freed at once.
    kTsArrayFlagJoined = 0x200,
};

// The largest size (by number) whose tables are one block.
static constexpr uindex_t kTsArrayJoinedSizeIndex = 2;

static constexpr uint32_t kTsArrayIndexDeleted = UINT32_MAX;
static constexpr uindex_t kTsArrayNoSlot = UINT32_MAX;

TsArrayRef kTsEmptyArray = nullptr;

static inline __TsArrayImpl *__TsArrayImp(TsArrayRef p_array)
{
    return static_cast<__TsArrayImpl *>(p_array);
}

static inline uindex_t __TsArrayGetSizeIndex(const __TsArrayImpl *p_array)
{
    return p_array->flags & kTsArrayFlagSizeIndexMask;
}

static inline void __TsArraySetSizeIndex(__TsArrayImpl *p_array, uindex_t p_index)
{
    p_array->flags = (p_array->flags & ~uint32_t(kTsArrayFlagSizeIndexMask)) | p_index;
}

static inline uindex_t TsArrayGetSlotCount(const __TsArrayImpl *p_array)
{
    return __kTsValueHashTableSizes[__TsArrayGetSizeIndex(p_array)];
}

// A hash modulo each size of the index by multiplications (the remainder
// as the fraction of [p_hash] / size in 64 bits, scaled back up), which
// gives exactly hash % size for every 32-bit hash and size; a division by
// a prime that is only known at run time costs several times as much.
static uint64_t s_array_size_factors[kTsValueHashTableSizeCount];

static inline uindex_t __TsArrayHashSlot(uint32_t p_hash, uindex_t p_size_index, uindex_t p_size)
{
    uint64_t t_fraction = s_array_size_factors[p_size_index] * p_hash;
    return uindex_t((static_cast<unsigned __int128>(t_fraction) * p_size) >> 64);
}

static inline bool __TsArrayIsIndirect(const __TsArrayImpl *p_array)
{
    return (p_array->flags & kTsArrayFlagIndirect) != 0;
}

static inline bool __TsArrayIsJoined(const __TsArrayImpl *p_array)
{
    return (p_array->flags & kTsArrayFlagJoined) != 0;
}

static inline void __TsArraySetJoined(__TsArrayImpl *p_array, bool p_joined)
{
    p_array->flags = p_joined ? p_array->flags | kTsArrayFlagJoined : p_array->flags & ~uint32_t(kTsArrayFlagJoined);
}

// Frees the table of the direct array [p_array]: the index, and the entries
// when they have a block of their own.
static void __TsArrayFreeTable(__TsArrayImpl *p_array)
{
    if (!__TsArrayIsJoined(p_array))
        TsMemoryDeallocate(p_array->entries);
    TsMemoryDeleteArray(p_array->index);
}

// The direct array holding the elements of [p_array].
static inline __TsArrayImpl *__TsArrayResolve(TsArrayRef p_array)
{
    __TsArrayImpl *t_array = __TsArrayImp(p_array);
    return __TsArrayIsIndirect(t_array) ? t_array->contents : t_array;
}

static inline bool __TsArrayIndexSlotIsUsed(__TsArrayIndexSlot p_slot)
{
    return p_slot.entry != 0 && p_slot.entry != kTsArrayIndexDeleted;
}

static inline __TsArrayEntry &__TsArraySlotEntry(const __TsArrayImpl *p_array, __TsArrayIndexSlot p_slot)
{
    return p_array->entries[p_slot.entry - 1];
}

// A record whose only holder is the caller may be changed in place, unless
// the uniquing table knows it (which holds no reference but relies on its
// contents staying as they were).
static inline bool __TsValueIsSoleReference(const __TsValue *p_value)
{
    return p_value->references == 1 && (p_value->flags & kTsValueFlagInterned) == 0;
}

// False only for values that can never change: the constants, numbers,
// names, and immutable strings, data, arrays and sets.
static bool __TsValueMayBeMutable(TsValueRef p_value)
{
    switch (__TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
    case kTsValueTypeCodeBoolean:
    case kTsValueTypeCodeNumber:
    case kTsValueTypeCodeName:
        return false;
    case kTsValueTypeCodeString:
        return TsStringIsMutable(static_cast<TsStringRef>(p_value));
    case kTsValueTypeCodeData:
        return TsDataIsMutable(static_cast<TsDataRef>(p_value));
    case kTsValueTypeCodeArray:
        return TsArrayIsMutable(static_cast<TsArrayRef>(p_value));
    case kTsValueTypeCodeSet:
        return (p_value->flags & 0x01) != 0;
    default:
        return true;
    }
}

static inline void __TsArrayNoteValue(__TsArrayImpl *p_array, TsValueRef p_value)
{
    if (__TsValueMayBeMutable(p_value))
        p_array->flags |= kTsArrayFlagMayHoldMutable;
}

// [SECTION] Keys

// Whole numbers held as keys are the 63-bit ones (TsArrayKeyFromInteger),
// whose digits (at most 20 characters with the sign) fit the buffers below.
static constexpr uindex_t kTsArrayKeyDigitsSize = 24;

static inline bool __TsArrayKeyIsInteger(uintptr_t p_key)
{
    return (p_key & 1) != 0;
}

static inline int64_t __TsArrayKeyGetInteger(uintptr_t p_key)
{
    return int64_t(p_key) >> 1;
}

static inline __TsNameImpl *__TsArrayKeyGetName(uintptr_t p_key)
{
    return reinterpret_cast<__TsNameImpl *>(p_key);
}

static inline uintptr_t __TsArrayKeyOfName(TsNameRef p_name)
{
    return reinterpret_cast<uintptr_t>(p_name);
}

static inline uintptr_t __TsArrayKeyOfInteger(int64_t p_value)
{
    return uintptr_t(uint64_t(p_value) << 1) | 1;
}

static inline void __TsArrayKeyRetain(uintptr_t p_key)
{
    if (!__TsArrayKeyIsInteger(p_key))
        TsValueRetain(static_cast<TsNameRef>(__TsArrayKeyGetName(p_key)));
}

static inline void __TsArrayKeyRelease(uintptr_t p_key)
{
    if (!__TsArrayKeyIsInteger(p_key))
        TsValueRelease(static_cast<TsNameRef>(__TsArrayKeyGetName(p_key)));
}

// Writes the decimal text of [p_value] ("%lld") to end at [p_end]; where it
// starts.
static char_t *__TsArrayWriteInteger(int64_t p_value, char_t *p_end)
{
    static const char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                 "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                 "8081828384858687888990919293949596979899";
    uint64_t t_magnitude = p_value < 0 ? 0 - uint64_t(p_value) : uint64_t(p_value);
    char_t *t_first = p_end;
    while (t_magnitude >= 100)
    {
        uint64_t t_pair = t_magnitude % 100;
        t_magnitude /= 100;
        *--t_first = char_t(kPairs[2 * t_pair + 1]);
        *--t_first = char_t(kPairs[2 * t_pair]);
    }
    if (t_magnitude >= 10)
    {
        *--t_first = char_t(kPairs[2 * t_magnitude + 1]);
        *--t_first = char_t(kPairs[2 * t_magnitude]);
    }
    else
        *--t_first = char_t('0' + t_magnitude);
    if (p_value < 0)
        *--t_first = '-';
    return t_first;
}

// Writes the decimal text of [p_value] ("%lld") into [r_digits]; its length.
static uindex_t __TsArrayFormatInteger(int64_t p_value, char_t (&r_digits)[kTsArrayKeyDigitsSize])
{
    char_t t_text[kTsArrayKeyDigitsSize];
    char_t *t_end = t_text + kTsArrayKeyDigitsSize;
    char_t *t_first = __TsArrayWriteInteger(p_value, t_end);
    uindex_t t_length = uindex_t(t_end - t_first);
    memcpy(r_digits, t_first, t_length);
    return t_length;
}

// A character is its low byte then a zero high byte: two FNV-1a steps, the
// second a multiplication alone.
static constexpr uint32_t kTsArrayHashBasis = 0x811C9DC5u;
static constexpr uint32_t kTsArrayHashPrime2 = 16777619u * 16777619u;

// One digit of [x_rest] (below 10 * kPower) hashed: the digit of kPower taken
// off [x_rest].
template <uint32_t kPower>
static inline __attribute__((always_inline)) uint32_t __TsArrayHashDigit(uint32_t &x_rest, uint32_t p_hash)
{
    uint32_t t_digit = x_rest / kPower;
    x_rest -= t_digit * kPower;
    return (p_hash ^ ('0' + t_digit)) * kTsArrayHashPrime2;
}

// The FNV-1a state after the digits of [p_value] ("%lld"). Digits and the
// minus sign fold to themselves and have a zero high byte, so each
// character of the hash of native characters (over its two UTF-16 bytes,
// low first) is taken here directly over the digits.
static uint32_t __TsArrayHashDigits(int64_t p_value)
{
    uint64_t t_magnitude = p_value < 0 ? 0 - uint64_t(p_value) : uint64_t(p_value);
    uint32_t t_hash = kTsArrayHashBasis;
    if (__builtin_expect(t_magnitude > UINT32_MAX, 0))
    {
        char_t t_text[kTsArrayKeyDigitsSize];
        char_t *t_end = t_text + kTsArrayKeyDigitsSize;
        for (const char_t *t_char = __TsArrayWriteInteger(p_value, t_end); t_char < t_end; t_char++)
            t_hash = (t_hash ^ *t_char) * kTsArrayHashPrime2;
        return t_hash;
    }
    if (p_value < 0)
        t_hash = (t_hash ^ '-') * kTsArrayHashPrime2;
    // The digits from the most significant, without writing them: their count
    // from the bit length (floor(log10) of 2^bits within one), then one
    // division by a constant each.
    static const uint32_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
    uint32_t t_rest = uint32_t(t_magnitude);
    uint32_t t_log = ((32 - __builtin_clz(t_rest | 1)) * 1233) >> 12;
    t_log -= (t_rest | 1) < kPowers[t_log] ? 1 : 0;
    switch (t_log)
    {
    case 9:
        t_hash = __TsArrayHashDigit<1000000000>(t_rest, t_hash);
        [[fallthrough]];
    case 8:
        t_hash = __TsArrayHashDigit<100000000>(t_rest, t_hash);
        [[fallthrough]];
    case 7:
        t_hash = __TsArrayHashDigit<10000000>(t_rest, t_hash);
        [[fallthrough]];
    case 6:
        t_hash = __TsArrayHashDigit<1000000>(t_rest, t_hash);
        [[fallthrough]];
    case 5:
        t_hash = __TsArrayHashDigit<100000>(t_rest, t_hash);
        [[fallthrough]];
    case 4:
        t_hash = __TsArrayHashDigit<10000>(t_rest, t_hash);
        [[fallthrough]];
    case 3:
        t_hash = __TsArrayHashDigit<1000>(t_rest, t_hash);
        [[fallthrough]];
    case 2:
        t_hash = __TsArrayHashDigit<100>(t_rest, t_hash);
        [[fallthrough]];
    case 1:
        t_hash = __TsArrayHashDigit<10>(t_rest, t_hash);
        [[fallthrough]];
    default:
        t_hash = (t_hash ^ ('0' + t_rest)) * kTsArrayHashPrime2;
        break;
    }
    return t_hash;
}

// The state of the hash after the digits of a number but its last one, for
// the number last hashed: keys that follow one another (a loop's counter)
// mostly share all digits but the last, so most number keys then cost one
// step. Per thread, so that no thread sees another's.
struct __TsArrayHashPrefix
{
    int64_t prefix; // the number whose digits are hashed: the key divided by ten
    uint32_t state;
    bool valid;
};
// (Initial-exec: the foundation is linked into programs only, and the
// general model's look-up call would cost more than the cache saves.)
#define TS_ARRAY_THREAD_LOCAL static thread_local __attribute__((tls_model("initial-exec")))
TS_ARRAY_THREAD_LOCAL __TsArrayHashPrefix s_hash_prefix = {0, 0, false};

// The caseless hash of the key's text: a name's stored hash, or the hash of
// a number's digits, which is the one the name of those digits has.
static inline uint32_t __TsArrayKeyHash(uintptr_t p_key)
{
    if (!__TsArrayKeyIsInteger(p_key))
        return __TsArrayKeyGetName(p_key)->hash;
    int64_t t_value = __TsArrayKeyGetInteger(p_key);
    // A one-digit number has no prefix of digits to share ("-5": "-" is
    // one, left to the general way).
    if (t_value > -10 && t_value < 10)
        return __TsArrayHashDigits(t_value);
    int64_t t_prefix = t_value / 10;
    int64_t t_last = t_value - t_prefix * 10;
    uint32_t t_state;
    __TsArrayHashPrefix &t_cache = s_hash_prefix;
    if (t_cache.valid && t_cache.prefix == t_prefix)
        t_state = t_cache.state;
    else
    {
        t_state = __TsArrayHashDigits(t_prefix);
        t_cache.prefix = t_prefix;
        t_cache.state = t_state;
        t_cache.valid = true;
    }
    char_t t_digit = char_t('0' + (t_last < 0 ? -t_last : t_last));
    return (t_state ^ t_digit) * kTsArrayHashPrime2;
}

// Whether an entry's key [p_slot_key] is the key [p_key] (of the same hash):
// the same name, or with the caseless flag a name of the same group; a
// number and a name are the same key when the name's text is the number's
// digits (caselessly without the case-sensitive flag, as names group).
static bool __TsArrayKeysMatch(uintptr_t p_slot_key, uintptr_t p_key, bool p_case_sensitive)
{
    if (p_slot_key == p_key)
        return true;
    bool t_slot_integer = __TsArrayKeyIsInteger(p_slot_key);
    bool t_integer = __TsArrayKeyIsInteger(p_key);
    if (t_slot_integer && t_integer)
        return false;
    if (!t_slot_integer && !t_integer)
        return !p_case_sensitive && __TsArrayKeyGetName(p_slot_key)->key == __TsArrayKeyGetName(p_key)->key;
    __TsNameImpl *t_name = __TsArrayKeyGetName(t_integer ? p_slot_key : p_key);
    char_t t_digits[kTsArrayKeyDigitsSize];
    uindex_t t_length = __TsArrayFormatInteger(__TsArrayKeyGetInteger(t_integer ? p_key : p_slot_key), t_digits);
    return TsStringIsEqualToNativeChars(t_name->string, t_digits, t_length,
                                        p_case_sensitive ? kTsUnicodeCompareOptionExact : kTsUnicodeCompareOptionCaseless);
}

// The name of the entry's key, borrowed: a number's key is replaced by the
// name of its digits, which the entry then holds. The key stays the same, so
// this is done on any array, shared ones too.
static bool __TsArrayEntryGetName(__TsArrayEntry &x_entry, TsNameRef &r_name)
{
    if (!__TsArrayKeyIsInteger(x_entry.key))
    {
        r_name = __TsArrayKeyGetName(x_entry.key);
        return true;
    }
    int64_t t_value = __TsArrayKeyGetInteger(x_entry.key);
    char_t t_digits[kTsArrayKeyDigitsSize];
    uindex_t t_length = __TsArrayFormatInteger(t_value, t_digits);
    TsNameRef t_name;
    if (!TsNameCreateWithNativeChars(t_digits, t_length, t_name))
        return false;
    TsNameRememberInteger(t_name, t_value);
    x_entry.key = __TsArrayKeyOfName(t_name);
    r_name = t_name;
    return true;
}


// [SECTION] Probing and rehashing

// Looks for [p_key] (of caseless hash [p_hash]) in the direct array
// [p_array]. True with its index slot when present; false with the free
// slot (the first empty one, else the first deleted one met) or
// kTsArrayNoSlot.
static inline __attribute__((always_inline)) bool __TsArrayFindSlot(const __TsArrayImpl *p_array, bool p_case_sensitive,
                                                                   uintptr_t p_key, uint32_t p_hash, uindex_t &r_slot)
{
    r_slot = kTsArrayNoSlot;
    uindex_t t_size_index = __TsArrayGetSizeIndex(p_array);
    uindex_t t_size = __kTsValueHashTableSizes[t_size_index];
    if (t_size == 0)
        return false;

    const __TsArrayIndexSlot *t_index = p_array->index;
    uindex_t t_deleted = kTsArrayNoSlot;
    uindex_t t_probe = __TsArrayHashSlot(p_hash, t_size_index, t_size);
    for (uindex_t t_step = 0; t_step < t_size; t_step++)
    {
        __TsArrayIndexSlot t_slot = t_index[t_probe];
        if (t_slot.entry == kTsArrayIndexDeleted)
        {
            if (t_deleted == kTsArrayNoSlot)
                t_deleted = t_probe;
        }
        else if (t_slot.entry == 0)
        {
            r_slot = t_probe;
            return false;
        }
        // Only a slot of the same hash can hold the key: its entry is read
        // then, the very key matching without more.
        else if (t_slot.hash == p_hash)
        {
            uintptr_t t_key = __TsArraySlotEntry(p_array, t_slot).key;
            if (t_key == p_key || __TsArrayKeysMatch(t_key, p_key, p_case_sensitive))
            {
                r_slot = t_probe;
                return true;
            }
        }
        if (++t_probe == t_size)
            t_probe = 0;
    }
    r_slot = t_deleted;
    return false;
}

// A zero-filled index of [p_count] slots. Each of its pages is written once
// here: a large index comes in fresh pages, and probing one reads before it
// writes, which would map each page twice (the shared zero page on the read,
// a page of its own on the write).
static bool __TsArrayNewIndex(uindex_t p_count, __TsArrayIndexSlot *&r_index)
{
    if (!TsMemoryNewTable(p_count, r_index))
        return false;
    size_t t_size = size_t(p_count) * sizeof(__TsArrayIndexSlot);
    volatile char *t_bytes = reinterpret_cast<volatile char *>(r_index);
    for (size_t t_offset = 0; t_offset < t_size; t_offset += 4096)
        t_bytes[t_offset] = 0;
    if (t_size != 0)
        t_bytes[t_size - 1] = 0;
    return true;
}

// Sets the entry block of [p_array] to hold [p_capacity] entries (at least
// its entries in use): a large block grows where it is or is moved by
// remapping its pages, not by copying. On failure it is as it was.
static bool __TsArraySetEntryCapacity(__TsArrayImpl *p_array, uindex_t p_capacity)
{
    void *t_block;
    if (__TsArrayIsJoined(p_array))
    {
        // Entries in the index's block move to a block of their own.
        if (!TsMemoryAllocate(size_t(p_capacity) * sizeof(__TsArrayEntry), t_block))
            return false;
        if (p_array->entry_count != 0)
            memcpy(t_block, p_array->entries, size_t(p_array->entry_count) * sizeof(__TsArrayEntry));
        __TsArraySetJoined(p_array, false);
    }
    else if (!TsMemoryReallocate(p_array->entries, size_t(p_capacity) * sizeof(__TsArrayEntry), t_block))
        return false;
    p_array->entries = static_cast<__TsArrayEntry *>(t_block);
    p_array->entry_capacity = p_capacity;
    return true;
}

// Moves the elements' entries of [p_array] down over the holes into
// [r_target] (the entry block itself, or a new one of room enough), in
// their order; [r_numbers] (one for each entry in use) gets each moved
// entry's new number plus one at its old place.
static void __TsArrayCompactEntries(__TsArrayImpl *p_array, __TsArrayEntry *r_target, uint32_t *r_numbers)
{
    const __TsArrayEntry *t_entries = p_array->entries;
    uindex_t t_next = 0;
    for (uindex_t i = 0; i < p_array->entry_count; i++)
    {
        if (t_entries[i].value == nullptr)
            continue;
        r_numbers[i] = t_next + 1;
        r_target[t_next++] = t_entries[i];
    }
    p_array->entry_count = t_next;
}

// Closes the holes of the entries of [p_array] where they are, and renumbers
// the index to match: its slots stay where they are, so the order of the
// elements does not change. On failure (no room for the renumbering) the
// array is as it was.
static bool __TsArrayCompactInPlace(__TsArrayImpl *p_array)
{
    uint32_t *t_numbers;
    if (!TsMemoryNewArray(p_array->entry_count, t_numbers))
        return false;
    __TsArrayCompactEntries(p_array, p_array->entries, t_numbers);
    __TsArrayIndexSlot *t_index = p_array->index;
    uindex_t t_size = TsArrayGetSlotCount(p_array);
    for (uindex_t i = 0; i < t_size; i++)
        if (__TsArrayIndexSlotIsUsed(t_index[i]))
            t_index[i].entry = t_numbers[t_index[i].entry - 1];
    TsMemoryDeleteArray(t_numbers);
    return true;
}

// Makes room in the full entries of [p_array] for one more: the holes are
// closed once they are half the entries, else the block grows by half. On
// failure the array is as it was.
static bool __TsArrayMakeEntryRoom(__TsArrayImpl *p_array)
{
    uindex_t t_used = p_array->entry_count;
    uindex_t t_holes = t_used - p_array->count;
    if (t_holes != 0 && t_holes >= t_used / 2)
        return __TsArrayCompactInPlace(p_array);
    uint64_t t_capacity = uint64_t(t_used) + t_used / 2 + 4;
    if (t_capacity > UINT32_MAX - 1)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    return __TsArraySetEntryCapacity(p_array, uindex_t(t_capacity));
}

// How many old slots ahead a rehash fetches the new home slots, from which
// size of the new index on (a smaller one stays in the cache).
static constexpr uindex_t kTsArrayPlaceAhead = 16;
static constexpr uindex_t kTsArrayPlaceAheadFrom = 65536;

// Places the used slots of the index [p_old] (of [p_old_size] slots) in
// their order into the empty index [x_new] (of size [p_size], the size
// numbered [p_size_index]), each at the first empty slot from its home;
// with [kRenumber], each slot's entry is renumbered by [p_numbers]; with
// [kAhead], new home slots are fetched ahead.
template <bool kRenumber, bool kAhead>
static void __TsArrayPlaceSlots(const __TsArrayIndexSlot *p_old, uindex_t p_old_size, const uint32_t *p_numbers,
                                __TsArrayIndexSlot *x_new, uindex_t p_size_index, uindex_t p_size)
{
    for (uindex_t i = 0; i < p_old_size; i++)
    {
        // The old slots are read in order, the new ones written anywhere:
        // at each old slot the new home of the one kTsArrayPlaceAhead on is
        // fetched (for an unused one, of whatever its hash field holds).
        if (kAhead)
        {
            uindex_t t_ahead = i + kTsArrayPlaceAhead < p_old_size ? i + kTsArrayPlaceAhead : i;
            __builtin_prefetch(&x_new[__TsArrayHashSlot(p_old[t_ahead].hash, p_size_index, p_size)], 1);
        }
        __TsArrayIndexSlot t_slot = p_old[i];
        if (!__TsArrayIndexSlotIsUsed(t_slot))
            continue;
        if (kRenumber)
            t_slot.entry = p_numbers[t_slot.entry - 1];
        uindex_t t_probe = __TsArrayHashSlot(t_slot.hash, p_size_index, p_size);
        while (x_new[t_probe].entry != 0)
        {
            if (++t_probe == p_size)
                t_probe = 0;
        }
        x_new[t_probe] = t_slot;
    }
}

// Rebuilds the index of the direct array [p_array] at the smallest size
// whose capacity holds the count plus one ([p_delta] 1) or the count (-1),
// its slots taken in their order and each placed at the first empty slot
// from its hash on; the entries lose their holes. On failure the array is
// as it was.
static bool __TsArrayRehash(__TsArrayImpl *p_array, int p_delta)
{
    // (Without the start-up's factors every key would have slot 0 for home.)
    TS_ASSERT(s_array_size_factors[1] != 0);
    uint64_t t_needed = p_array->count;
    if (p_delta > 0)
        t_needed += uint64_t(p_delta);

    uindex_t t_size_index = 0;
    while (t_size_index < kTsValueHashTableSizeCount && __kTsValueHashTableCapacities[t_size_index] < t_needed)
        t_size_index++;
    if (t_size_index >= kTsValueHashTableSizeCount)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);

    // A small table is one block, the entries after the slots; a large one
    // keeps its entries in their own block, which grows where it is (or is
    // moved by remapping its pages). The entries move to a new place when
    // the table is or was one block, and when it shrinks.
    uindex_t t_new_size = __kTsValueHashTableSizes[t_size_index];
    uindex_t t_capacity = __kTsValueHashTableCapacities[t_size_index];
    bool t_joined = t_size_index != 0 && t_size_index <= kTsArrayJoinedSizeIndex;
    bool t_move = t_joined || __TsArrayIsJoined(p_array) || (p_delta < 0 && t_capacity < p_array->entry_capacity);
    bool t_holes = p_array->entry_count != p_array->count;

    // Everything that can fail comes first; the growth in place last, as
    // nothing can fail after it.
    __TsArrayIndexSlot *t_new_index = nullptr;
    __TsArrayEntry *t_new_entries = nullptr;
    uint32_t *t_numbers = nullptr;
    bool t_done;
    if (t_joined)
    {
        void *t_block;
        t_done = TsMemoryNew(size_t(t_new_size) * sizeof(__TsArrayIndexSlot) + size_t(t_capacity) * sizeof(__TsArrayEntry), t_block);
        if (t_done)
        {
            t_new_index = static_cast<__TsArrayIndexSlot *>(t_block);
            t_new_entries = reinterpret_cast<__TsArrayEntry *>(t_new_index + t_new_size);
        }
    }
    else
        t_done = t_new_size == 0 || __TsArrayNewIndex(t_new_size, t_new_index);
    if (t_done && t_holes)
        t_done = TsMemoryNewArray(p_array->entry_count, t_numbers);
    if (t_done && t_move && !t_joined && t_capacity != 0)
    {
        void *t_block = nullptr;
        t_done = TsMemoryAllocate(size_t(t_capacity) * sizeof(__TsArrayEntry), t_block);
        t_new_entries = static_cast<__TsArrayEntry *>(t_block);
    }
    if (t_done && !t_move && t_capacity > p_array->entry_capacity)
        t_done = __TsArraySetEntryCapacity(p_array, t_capacity);
    if (!t_done)
    {
        if (!t_joined)
            TsMemoryDeallocate(t_new_entries);
        TsMemoryDeleteArray(t_numbers);
        TsMemoryDeleteArray(t_new_index);
        return false;
    }

    if (t_move)
    {
        if (t_holes)
            __TsArrayCompactEntries(p_array, t_new_entries, t_numbers);
        else if (p_array->entry_count != 0)
            memcpy(t_new_entries, p_array->entries, size_t(p_array->entry_count) * sizeof(__TsArrayEntry));
        if (!__TsArrayIsJoined(p_array) && p_array->entries != nullptr)
            TsMemoryDeallocate(p_array->entries);
        p_array->entries = t_new_entries;
        p_array->entry_capacity = t_capacity;
    }
    else if (t_holes)
        __TsArrayCompactEntries(p_array, p_array->entries, t_numbers);

    const __TsArrayIndexSlot *t_old_index = p_array->index;
    uindex_t t_old_size = TsArrayGetSlotCount(p_array);
    if (t_new_size < kTsArrayPlaceAheadFrom)
    {
        if (t_holes)
            __TsArrayPlaceSlots<true, false>(t_old_index, t_old_size, t_numbers, t_new_index, t_size_index, t_new_size);
        else
            __TsArrayPlaceSlots<false, false>(t_old_index, t_old_size, t_numbers, t_new_index, t_size_index, t_new_size);
    }
    else if (t_holes)
        __TsArrayPlaceSlots<true, true>(t_old_index, t_old_size, t_numbers, t_new_index, t_size_index, t_new_size);
    else
        __TsArrayPlaceSlots<false, true>(t_old_index, t_old_size, t_numbers, t_new_index, t_size_index, t_new_size);

    if (t_holes)
        TsMemoryDeleteArray(t_numbers);
    if (p_array->index != nullptr)
        TsMemoryDeleteArray(p_array->index);
    p_array->index = t_new_index;
    __TsArraySetSizeIndex(p_array, t_size_index);
    __TsArraySetJoined(p_array, t_joined);
    return true;
}

// Gives the mutable array [p_array] a table of its own before a change: it
// takes the referred array's table when it holds the only reference, else
// copies it.
static bool __TsArrayResolveIndirect(__TsArrayImpl *p_array)
{
    __TsArrayImpl *t_contents = p_array->contents;
    uindex_t t_size_index = __TsArrayGetSizeIndex(t_contents);
    uindex_t t_count = t_contents->count;
    __TsArrayIndexSlot *t_index = nullptr;
    __TsArrayEntry *t_entries = nullptr;
    uindex_t t_entry_count = t_contents->entry_count;
    uindex_t t_entry_capacity = t_contents->entry_capacity;
    bool t_joined = __TsArrayIsJoined(t_contents);

    if (__TsValueIsSoleReference(t_contents))
    {
        t_index = t_contents->index;
        t_entries = t_contents->entries;
        t_contents->index = nullptr;
        t_contents->entries = nullptr;
        t_contents->count = 0;
        t_contents->entry_count = 0;
        t_contents->entry_capacity = 0;
        __TsArraySetSizeIndex(t_contents, 0);
        __TsArraySetJoined(t_contents, false);
    }
    else
    {
        uindex_t t_size = __kTsValueHashTableSizes[t_size_index];
        if (t_size != 0)
        {
            // The index is copied whole (every slot is written: no zeros
            // needed), the entries in use into room for the capacity the
            // table's size gives (after the index when the table is one
            // block), then the elements' references are taken.
            uindex_t t_capacity = __kTsValueHashTableCapacities[t_size_index];
            t_entry_capacity = t_entry_count > t_capacity ? t_entry_count : t_capacity;
            size_t t_index_size = size_t(t_size) * sizeof(__TsArrayIndexSlot);
            size_t t_entries_size = size_t(t_entry_capacity) * sizeof(__TsArrayEntry);
            void *t_index_block, *t_entry_block;
            if (!TsMemoryAllocate(t_joined ? t_index_size + t_entries_size : t_index_size, t_index_block))
                return false;
            if (t_joined)
                t_entry_block = static_cast<char *>(t_index_block) + t_index_size;
            else if (!TsMemoryAllocate(t_entries_size, t_entry_block))
            {
                TsMemoryDeallocate(t_index_block);
                return false;
            }
            memcpy(t_index_block, t_contents->index, t_index_size);
            t_index = static_cast<__TsArrayIndexSlot *>(t_index_block);
            t_entries = static_cast<__TsArrayEntry *>(t_entry_block);
            if (t_entry_count != 0)
                memcpy(t_entries, t_contents->entries, size_t(t_entry_count) * sizeof(__TsArrayEntry));
            for (uindex_t i = 0; i < t_entry_count; i++)
                if (t_entries[i].value != nullptr)
                {
                    __TsArrayKeyRetain(t_entries[i].key);
                    TsValueRetain(t_entries[i].value);
                }
        }
        else
            t_entry_count = t_entry_capacity = 0;
    }

    p_array->index = t_index;
    p_array->entries = t_entries;
    p_array->count = t_count;
    p_array->entry_count = t_entry_count;
    p_array->entry_capacity = t_entry_capacity;
    p_array->flags &= ~uint32_t(kTsArrayFlagIndirect);
    __TsArraySetSizeIndex(p_array, t_size_index);
    __TsArraySetJoined(p_array, t_joined);
    TsValueRelease(t_contents);
    return true;
}

// [SECTION] Copies

// Replaces every value of the direct array [p_array] by its immutable copy.
static bool __TsArrayMakeValuesImmutable(__TsArrayImpl *p_array)
{
    if ((p_array->flags & kTsArrayFlagMayHoldMutable) == 0)
        return true;
    __TsArrayEntry *t_entries = p_array->entries;
    for (uindex_t i = 0; i < p_array->entry_count; i++)
    {
        if (t_entries[i].value == nullptr)
            continue;
        TsValueRef t_copy;
        if (!__TsValueImmutableCopy(t_entries[i].value, true, t_copy))
            return false;
        t_entries[i].value = t_copy;
    }
    p_array->flags &= ~uint32_t(kTsArrayFlagMayHoldMutable);
    return true;
}

// Moves the table of the direct mutable array [p_array] into a new
// immutable array, which [p_array] then refers to; [r_copy] gets a reference.
static bool __TsArrayHandOverTable(__TsArrayImpl *p_array, TsArrayRef &r_copy)
{
    if (!__TsArrayMakeValuesImmutable(p_array))
        return false;

    __TsArrayImpl *t_copy;
    if (!__TsValueCreate(kTsValueTypeCodeArray, t_copy))
        return false;
    t_copy->index = p_array->index;
    t_copy->entries = p_array->entries;
    t_copy->count = p_array->count;
    t_copy->entry_count = p_array->entry_count;
    t_copy->entry_capacity = p_array->entry_capacity;
    __TsArraySetSizeIndex(t_copy, __TsArrayGetSizeIndex(p_array));
    __TsArraySetJoined(t_copy, __TsArrayIsJoined(p_array));
    __TsArraySetJoined(p_array, false);

    p_array->contents = t_copy;
    p_array->entries = nullptr;
    p_array->count = 0;
    p_array->entry_count = 0;
    p_array->entry_capacity = 0;
    __TsArraySetSizeIndex(p_array, 0);
    p_array->flags |= kTsArrayFlagIndirect;

    r_copy = TsValueRetain(t_copy);
    return true;
}

bool TsArrayCreateMutable(TsArrayRef &r_array)
{
    __TsArrayImpl *t_array;
    if (!__TsValueCreate(kTsValueTypeCodeArray, t_array))
        return false;
    t_array->flags |= kTsArrayFlagMutable;
    r_array = t_array;
    return true;
}

bool TsArrayCopy(TsArrayRef p_array, TsArrayRef &r_copy)
{
    __TsArrayImpl *t_array = __TsArrayImp(p_array);
    if (!TsArrayIsMutable(p_array))
    {
        r_copy = TsValueRetain(p_array);
        return true;
    }
    if (__TsArrayIsIndirect(t_array))
    {
        r_copy = TsValueRetain(t_array->contents);
        return true;
    }
    return __TsArrayHandOverTable(t_array, r_copy);
}

bool TsArrayCopyAndRelease(TsArrayRef p_array, TsArrayRef &r_copy)
{
    __TsArrayImpl *t_array = __TsArrayImp(p_array);
    if (!TsArrayIsMutable(p_array))
    {
        r_copy = p_array;
        return true;
    }
    if (__TsArrayIsIndirect(t_array))
    {
        r_copy = TsValueRetain(t_array->contents);
        TsValueRelease(p_array);
        return true;
    }
    if (__TsValueIsSoleReference(t_array))
    {
        if (!__TsArrayMakeValuesImmutable(t_array))
            return false;
        t_array->flags &= ~uint32_t(kTsArrayFlagMutable);
        r_copy = p_array;
        return true;
    }
    if (!__TsArrayHandOverTable(t_array, r_copy))
        return false;
    TsValueRelease(p_array);
    return true;
}

bool TsArrayMutableCopy(TsArrayRef p_array, TsArrayRef &r_copy)
{
    TsArrayRef t_contents;
    if (!TsArrayCopy(p_array, t_contents))
        return false;

    __TsArrayImpl *t_copy;
    if (!__TsValueCreate(kTsValueTypeCodeArray, t_copy))
    {
        TsValueRelease(t_contents);
        return false;
    }
    t_copy->flags |= kTsArrayFlagMutable | kTsArrayFlagIndirect;
    t_copy->contents = __TsArrayImp(t_contents);
    r_copy = t_copy;
    return true;
}

bool TsArrayMutableCopyAndRelease(TsArrayRef p_array, TsArrayRef &r_copy)
{
    if (__TsValueIsSoleReference(p_array))
    {
        p_array->flags |= kTsArrayFlagMutable;
        r_copy = p_array;
        return true;
    }
    if (!TsArrayMutableCopy(p_array, r_copy))
        return false;
    TsValueRelease(p_array);
    return true;
}

// Makes the array in [x_value] (held by an entry) mutable so that a path can
// be changed through it: a mutable one is used as it is, one held only by
// the entry is flagged mutable, any other is replaced by a mutable copy.
static bool __TsArrayMakeSlotValueMutable(TsValueRef &x_value, __TsArrayImpl *&r_array)
{
    TsArrayRef t_array = static_cast<TsArrayRef>(x_value);
    if (!TsArrayIsMutable(t_array))
    {
        if (__TsValueIsSoleReference(t_array))
            t_array->flags |= kTsArrayFlagMutable;
        else
        {
            TsArrayRef t_copy;
            if (!TsArrayMutableCopy(t_array, t_copy))
                return false;
            TsValueRelease(t_array);
            x_value = t_copy;
            t_array = t_copy;
        }
    }
    r_array = __TsArrayImp(t_array);
    return true;
}

// [SECTION] Reads

bool TsArrayOwnsElements(TsArrayRef p_array)
{
    return TsArrayIsMutable(p_array) && !__TsArrayIsIndirect(__TsArrayImp(p_array));
}

uindex_t TsArrayGetCount(TsArrayRef p_array)
{
    return __TsArrayResolve(p_array)->count;
}

bool TsArrayIsEmpty(TsArrayRef p_array)
{
    return TsArrayGetCount(p_array) == 0;
}

uindex_t TsArrayGetSlotCount(TsArrayRef p_array)
{
    return TsArrayGetSlotCount(__TsArrayResolve(p_array));
}

static bool __TsArrayFetchKey(TsArrayRef p_array, bool p_case_sensitive, uintptr_t p_key, uint32_t p_hash, TsValueRef &r_value)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    uindex_t t_slot;
    if (!__TsArrayFindSlot(t_array, p_case_sensitive, p_key, p_hash, t_slot))
        return false;
    r_value = __TsArraySlotEntry(t_array, t_array->index[t_slot]).value;
    return true;
}

bool TsArrayFetchValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key, TsValueRef &r_value)
{
    return __TsArrayFetchKey(p_array, p_case_sensitive, __TsArrayKeyOfName(p_key), __TsNameImp(p_key)->hash, r_value);
}

bool TsArrayFetchValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length,
                                TsValueRef &r_value)
{
    TsValueRef t_value = p_array;
    for (uindex_t i = 0; i < p_path_length; i++)
    {
        if (__TsValueGetTypeCode(t_value) != kTsValueTypeCodeArray)
            return false;
        if (!__TsArrayFetchKey(static_cast<TsArrayRef>(t_value), p_case_sensitive, p_path[i].bits,
                               __TsArrayKeyHash(p_path[i].bits), t_value))
            return false;
    }
    r_value = t_value;
    return true;
}

// What __TsArrayFindSlot finds for a read, inline: the value of the slot
// holding the key, or null. A read needs no free slot, so it only walks.
static inline __attribute__((always_inline)) TsValueRef __TsArrayLookUp(const __TsArrayImpl *p_array, bool p_case_sensitive,
                                                                        uintptr_t p_key, uint32_t p_hash)
{
    uindex_t t_size_index = __TsArrayGetSizeIndex(p_array);
    uindex_t t_size = __kTsValueHashTableSizes[t_size_index];
    if (t_size == 0)
        return nullptr;
    const __TsArrayIndexSlot *t_index = p_array->index;
    uindex_t t_probe = __TsArrayHashSlot(p_hash, t_size_index, t_size);
    for (uindex_t t_step = 0; t_step < t_size; t_step++)
    {
        __TsArrayIndexSlot t_slot = t_index[t_probe];
        if (t_slot.entry == 0)
            return nullptr;
        // (A deleted slot's hash is never compared: its entry number is not
        // one.)
        if (t_slot.hash == p_hash && t_slot.entry != kTsArrayIndexDeleted)
        {
            const __TsArrayEntry &t_entry = __TsArraySlotEntry(p_array, t_slot);
            if (t_entry.key == p_key || __TsArrayKeysMatch(t_entry.key, p_key, p_case_sensitive))
                return t_entry.value;
        }
        if (++t_probe == t_size)
            t_probe = 0;
    }
    return nullptr;
}

// Reads of number keys one after another (a loop over 1 to n) land on
// index slots scattered over the index, a cache miss each, which costs more
// than the rest of the read. So a read (or store) that follows the one of the key
// before (or of the same key in another array: two arrays read at one index)
// fetches the slot of the key kTsArrayReadAhead further on ahead of its use,
// and keeps that key's hash for when it comes. What the reads and stores of
// a thread saw:
struct __TsArrayReadStream
{
    static constexpr uindex_t kHashes = 16; // a power of two above kTsArrayReadAhead
    uintptr_t key;                          // the number key read last
    const __TsArrayImpl *array;             // the array it was read in
    int64_t prefix;                         // the number whose digits the state is of
    uint32_t state;                         // the hash state after those digits
    struct
    {
        uintptr_t key; // a key ahead (0: none)
        uint32_t hash; // its hash
    } hashes[kHashes]; // by the key's number modulo kHashes
};
TS_ARRAY_THREAD_LOCAL __TsArrayReadStream s_read_stream = {};
static constexpr int64_t kTsArrayReadAhead = 10;

// Fetches the slot of the number key [p_key] + kTsArrayReadAhead ([p_key] not
// negative) into the cache and keeps that key's hash. The ten keys ahead
// that differ in their last digit alone share the state of the rest.
static inline __attribute__((always_inline)) void __TsArrayPrefetchAhead(__TsArrayReadStream &x_stream, const __TsArrayImpl *p_array, uintptr_t p_key)
{
    uindex_t t_size_index = __TsArrayGetSizeIndex(p_array);
    uindex_t t_size = __kTsValueHashTableSizes[t_size_index];
    int64_t t_ahead = __TsArrayKeyGetInteger(p_key) + kTsArrayReadAhead;
    if (t_size == 0 || t_ahead > (INT64_MAX >> 1))
        return;
    int64_t t_prefix = t_ahead / 10;
    // (A key ahead is 10 at least, so the first state, of prefix 0, is
    // never taken.)
    if (x_stream.prefix != t_prefix)
    {
        x_stream.state = __TsArrayHashDigits(t_prefix);
        x_stream.prefix = t_prefix;
    }
    uint32_t t_hash = (x_stream.state ^ char_t('0' + (t_ahead - t_prefix * 10))) * kTsArrayHashPrime2;
    __builtin_prefetch(&p_array->index[__TsArrayHashSlot(t_hash, t_size_index, t_size)]);
    auto &t_entry = x_stream.hashes[uint64_t(t_ahead) % __TsArrayReadStream::kHashes];
    t_entry.key = __TsArrayKeyOfInteger(t_ahead);
    t_entry.hash = t_hash;
}

// The hash of [p_key] for a read or store in the direct array [p_array],
// fetching ahead in a run of number keys.
static inline __attribute__((always_inline)) uint32_t __TsArrayStreamHash(const __TsArrayImpl *p_array, uintptr_t p_key)
{
    if (!__TsArrayKeyIsInteger(p_key) || intptr_t(p_key) < 0)
        return __TsArrayKeyHash(p_key);
    __TsArrayReadStream &t_stream = s_read_stream;
    auto &t_entry = t_stream.hashes[uint64_t(__TsArrayKeyGetInteger(p_key)) % __TsArrayReadStream::kHashes];
    uint32_t t_hash = t_entry.key == p_key ? t_entry.hash : __TsArrayKeyHash(p_key);
    if (p_key == t_stream.key + 2 || (p_key == t_stream.key && p_array != t_stream.array))
        __TsArrayPrefetchAhead(t_stream, p_array, p_key);
    t_stream.key = p_key;
    t_stream.array = p_array;
    return t_hash;
}

TsValueRef TsArrayFetchValueOnKey(TsArrayRef p_array, bool p_case_sensitive, TsArrayKey p_key)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    return __TsArrayLookUp(t_array, p_case_sensitive, p_key.bits, __TsArrayStreamHash(t_array, p_key.bits));
}

TsArrayNameKeys::TsArrayNameKeys(const TsNameRef *p_path, uindex_t p_length) : m_keys(m_inline)
{
    if (p_length > kInline && !TsMemoryNewArray(p_length, m_keys))
    {
        m_keys = nullptr;
        return;
    }
    for (uindex_t i = 0; i < p_length; i++)
        m_keys[i] = TsArrayKeyFromName(p_path[i]);
}

TsArrayNameKeys::~TsArrayNameKeys()
{
    if (m_keys != m_inline)
        TsMemoryDeleteArray(m_keys);
}

bool TsArrayFetchValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length, TsValueRef &r_value)
{
    TsArrayNameKeys t_path(p_path, p_path_length);
    return t_path.keys() != nullptr &&
           TsArrayFetchValueOnKeyPath(p_array, p_case_sensitive, t_path.keys(), p_path_length, r_value);
}

// The key of the decimal text of [p_index].
static inline uintptr_t __TsArrayIndexKey(index_t p_index)
{
    return __TsArrayKeyOfInteger(int64_t(p_index));
}

bool TsArrayFetchValueAtIndex(TsArrayRef p_array, index_t p_index, TsValueRef &r_value)
{
    uintptr_t t_key = __TsArrayIndexKey(p_index);
    return __TsArrayFetchKey(p_array, true, t_key, __TsArrayKeyHash(t_key), r_value);
}

// [SECTION] Changes

// Makes room for a new element in the direct array [p_array], which holds
// no [p_key] (of hash [p_hash]): [x_slot] is the free index slot the look-up
// gave, and becomes the one to fill. On failure the elements are as they
// were.
static inline __attribute__((always_inline)) bool __TsArrayMakeRoom(__TsArrayImpl *p_array, bool p_case_sensitive,
                                                                   uintptr_t p_key, uint32_t p_hash, uindex_t &x_slot)
{
    if (x_slot == kTsArrayNoSlot || p_array->count >= __kTsValueHashTableCapacities[__TsArrayGetSizeIndex(p_array)])
    {
        // A rebuilt index leaves no holes in the entries, and room for the
        // capacity of its size.
        if (!__TsArrayRehash(p_array, 1))
            return false;
        __TsArrayFindSlot(p_array, p_case_sensitive, p_key, p_hash, x_slot);
        return true;
    }
    return p_array->entry_count < p_array->entry_capacity || __TsArrayMakeEntryRoom(p_array);
}

// Places a new element, the key [p_key] (of hash [p_hash]) and the value
// [p_value], in the free index slot [p_slot] of [p_array] and an entry after
// the last; the element takes a reference of each.
static inline void __TsArrayAddElement(__TsArrayImpl *p_array, uindex_t p_slot, uintptr_t p_key, uint32_t p_hash, TsValueRef p_value)
{
    uindex_t t_entry = p_array->entry_count++;
    __TsArrayKeyRetain(p_key);
    p_array->entries[t_entry].key = p_key;
    p_array->entries[t_entry].value = TsValueRetain(p_value);
    p_array->index[p_slot].entry = t_entry + 1;
    p_array->index[p_slot].hash = p_hash;
    p_array->count++;
}

// Stores [p_value] under the one key [p_key] of the mutable array
// [p_array]: the last step of every store.
static inline __attribute__((always_inline)) bool __TsArrayStoreOne(__TsArrayImpl *p_array, bool p_case_sensitive,
                                                                   uintptr_t p_key, TsValueRef p_value)
{
    if (__TsArrayIsIndirect(p_array) && !__TsArrayResolveIndirect(p_array))
        return false;

    uint32_t t_hash = __TsArrayStreamHash(p_array, p_key);
    uindex_t t_slot;
    if (__TsArrayFindSlot(p_array, p_case_sensitive, p_key, t_hash, t_slot))
    {
        TsValueRef &t_value = __TsArraySlotEntry(p_array, p_array->index[t_slot]).value;
        TsValueRetain(p_value);
        TsValueRelease(t_value);
        t_value = p_value;
        __TsArrayNoteValue(p_array, p_value);
        return true;
    }
    if (!__TsArrayMakeRoom(p_array, p_case_sensitive, p_key, t_hash, t_slot))
        return false;
    __TsArrayAddElement(p_array, t_slot, p_key, t_hash, p_value);
    __TsArrayNoteValue(p_array, p_value);
    return true;
}

static bool __TsArrayStoreOnPath(__TsArrayImpl *p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length, TsValueRef p_value)
{
    if (p_path_length == 1)
        return __TsArrayStoreOne(p_array, p_case_sensitive, p_path[0].bits, p_value);
    if (__TsArrayIsIndirect(p_array) && !__TsArrayResolveIndirect(p_array))
        return false;

    uintptr_t t_key = p_path[0].bits;
    uint32_t t_hash = __TsArrayKeyHash(t_key);
    uindex_t t_slot;
    bool t_found = __TsArrayFindSlot(p_array, p_case_sensitive, t_key, t_hash, t_slot);

    if (t_found)
    {
        TsValueRef &t_value = __TsArraySlotEntry(p_array, p_array->index[t_slot]).value;
        if (__TsValueGetTypeCode(t_value) == kTsValueTypeCodeArray)
        {
            __TsArrayImpl *t_child;
            if (!__TsArrayMakeSlotValueMutable(t_value, t_child))
                return false;
            p_array->flags |= kTsArrayFlagMayHoldMutable;
            return __TsArrayStoreOnPath(t_child, p_case_sensitive, p_path + 1, p_path_length - 1, p_value);
        }
    }

    // The rest of the path goes into a new array, which then takes the slot;
    // room for it is made last, so that nothing changes when memory runs out.
    TsArrayRef t_new;
    if (!TsArrayCreateMutable(t_new))
        return false;
    if (!__TsArrayStoreOnPath(__TsArrayImp(t_new), p_case_sensitive, p_path + 1, p_path_length - 1, p_value) ||
        (!t_found && !__TsArrayMakeRoom(p_array, p_case_sensitive, t_key, t_hash, t_slot)))
    {
        TsValueRelease(t_new);
        return false;
    }
    if (t_found)
    {
        TsValueRef &t_value = __TsArraySlotEntry(p_array, p_array->index[t_slot]).value;
        TsValueRelease(t_value);
        t_value = t_new;
    }
    else
    {
        __TsArrayAddElement(p_array, t_slot, t_key, t_hash, t_new);
        TsValueRelease(t_new);
    }
    p_array->flags |= kTsArrayFlagMayHoldMutable;
    return true;
}

// Changes are refused on an immutable array: it may be shared (the empty
// array, a copy another holder sees) and must stay as it is.
bool TsArrayStoreValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length,
                                TsValueRef p_value)
{
    if (p_path_length == 0 || !TsArrayIsMutable(p_array))
        return false;
    return __TsArrayStoreOnPath(__TsArrayImp(p_array), p_case_sensitive, p_path, p_path_length, p_value);
}

bool TsArrayStoreValueOnKey(TsArrayRef p_array, bool p_case_sensitive, TsArrayKey p_key, TsValueRef p_value)
{
    if (!TsArrayIsMutable(p_array))
        return false;
    return __TsArrayStoreOne(__TsArrayImp(p_array), p_case_sensitive, p_key.bits, p_value);
}

bool TsArrayStoreValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length, TsValueRef p_value)
{
    TsArrayNameKeys t_path(p_path, p_path_length);
    return t_path.keys() != nullptr &&
           TsArrayStoreValueOnKeyPath(p_array, p_case_sensitive, t_path.keys(), p_path_length, p_value);
}

bool TsArrayStoreValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key, TsValueRef p_value)
{
    if (!TsArrayIsMutable(p_array))
        return false;
    TsArrayKey t_key = TsArrayKeyFromName(p_key);
    return __TsArrayStoreOnPath(__TsArrayImp(p_array), p_case_sensitive, &t_key, 1, p_value);
}

bool TsArrayStoreValueAtIndex(TsArrayRef p_array, index_t p_index, TsValueRef p_value)
{
    if (!TsArrayIsMutable(p_array))
        return false;
    TsArrayKey t_key = {__TsArrayIndexKey(p_index)};
    return __TsArrayStoreOnPath(__TsArrayImp(p_array), true, &t_key, 1, p_value);
}

static bool __TsArrayRemoveOnPath(__TsArrayImpl *p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length)
{
    if (__TsArrayIsIndirect(p_array) && !__TsArrayResolveIndirect(p_array))
        return false;

    uindex_t t_slot;
    if (!__TsArrayFindSlot(p_array, p_case_sensitive, p_path[0].bits, __TsArrayKeyHash(p_path[0].bits), t_slot))
        return true;

    __TsArrayIndexSlot &t_slot_ref = p_array->index[t_slot];
    __TsArrayEntry &t_entry = __TsArraySlotEntry(p_array, t_slot_ref);
    if (p_path_length == 1)
    {
        __TsArrayKeyRelease(t_entry.key);
        TsValueRelease(t_entry.value);
        t_entry.key = 0;
        t_entry.value = nullptr;
        // The last entry, or the last element, leaves no hole behind.
        if (t_slot_ref.entry == p_array->entry_count)
            p_array->entry_count--;
        t_slot_ref.entry = kTsArrayIndexDeleted;
        p_array->count--;
        if (p_array->count == 0)
            p_array->entry_count = 0;
        // Shrink once the count drops below the capacity two sizes down; a
        // failed shrink keeps the larger table.
        uindex_t t_index = __TsArrayGetSizeIndex(p_array);
        if (t_index >= 3 && p_array->count < __kTsValueHashTableCapacities[t_index - 2])
            __TsArrayRehash(p_array, -1);
        return true;
    }

    if (__TsValueGetTypeCode(t_entry.value) != kTsValueTypeCodeArray)
        return true;
    __TsArrayImpl *t_child;
    if (!__TsArrayMakeSlotValueMutable(t_entry.value, t_child))
        return false;
    p_array->flags |= kTsArrayFlagMayHoldMutable;
    return __TsArrayRemoveOnPath(t_child, p_case_sensitive, p_path + 1, p_path_length - 1);
}

bool TsArrayRemoveValueOnKeyPath(TsArrayRef p_array, bool p_case_sensitive, const TsArrayKey *p_path, uindex_t p_path_length)
{
    if (!TsArrayIsMutable(p_array))
        return false;
    if (p_path_length == 0)
        return true;
    return __TsArrayRemoveOnPath(__TsArrayImp(p_array), p_case_sensitive, p_path, p_path_length);
}

bool TsArrayRemoveValueOnPath(TsArrayRef p_array, bool p_case_sensitive, const TsNameRef *p_path, uindex_t p_path_length)
{
    TsArrayNameKeys t_path(p_path, p_path_length);
    return t_path.keys() != nullptr &&
           TsArrayRemoveValueOnKeyPath(p_array, p_case_sensitive, t_path.keys(), p_path_length);
}

bool TsArrayRemoveValue(TsArrayRef p_array, bool p_case_sensitive, TsNameRef p_key)
{
    if (!TsArrayIsMutable(p_array))
        return false;
    TsArrayKey t_key = TsArrayKeyFromName(p_key);
    return __TsArrayRemoveOnPath(__TsArrayImp(p_array), p_case_sensitive, &t_key, 1);
}

// [SECTION] Walks

// A walk in slot order reads the index in order but the entries it names
// anywhere in their block, so at each slot it passes, used or not (so that
// every entry is fetched once), it fetches the entry of a slot further on
// into the cache ahead of its use: this is the address of the entry of the
// slot [p_slot] (the first slot past the end), for a slot naming none the
// address just before the block, which is as harmless to fetch; worked out
// without a branch, which the used and unused slots would mispredict. (The
// fetch itself is written where it is used: a helper doing nothing else
// would count as free of effects, and its calls would be dropped.)
static inline const void *__TsArrayEntryAhead(const __TsArrayImpl *p_array, uindex_t p_slot, uindex_t p_size)
{
    uint32_t t_entry = p_array->index[p_slot < p_size ? p_slot : 0].entry;
    t_entry &= 0u - uint32_t(t_entry != kTsArrayIndexDeleted);
    return reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(p_array->entries) +
                                          (uintptr_t(t_entry) - 1) * sizeof(__TsArrayEntry));
}

// How many slots ahead a walk fetches entries: enough for a loop that does
// little with each element to have the fetch done in time. Below the size
// the entries are few enough to stay in the cache, and fetching would be
// work for nothing.
static constexpr uindex_t kTsArrayWalkAhead = 64;
static constexpr uindex_t kTsArrayWalkAheadFrom = 65536;

bool TsArrayApply(TsArrayRef p_array, TsArrayApplyCallback p_callback, void *p_context)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    uindex_t t_size = TsArrayGetSlotCount(t_array);
    for (uindex_t i = 0; i < t_size; i++)
    {
        if (t_size >= kTsArrayWalkAheadFrom)
            __builtin_prefetch(__TsArrayEntryAhead(t_array, i + kTsArrayWalkAhead, t_size));
        __TsArrayIndexSlot t_slot = t_array->index[i];
        if (!__TsArrayIndexSlotIsUsed(t_slot))
            continue;
        __TsArrayEntry &t_entry = __TsArraySlotEntry(t_array, t_slot);
        TsNameRef t_key;
        if (!__TsArrayEntryGetName(t_entry, t_key) || !p_callback(p_context, p_array, t_key, t_entry.value))
            return false;
    }
    return true;
}

bool TsArrayIterate(TsArrayRef p_array, uintptr_t &x_position, TsNameRef &r_key, TsValueRef &r_value)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    uindex_t t_size = TsArrayGetSlotCount(t_array);
    for (uintptr_t i = x_position; i < t_size; i++)
    {
        // (The steps of a walk pass each slot once.)
        if (t_size >= kTsArrayWalkAheadFrom)
            __builtin_prefetch(__TsArrayEntryAhead(t_array, uindex_t(i) + kTsArrayWalkAhead, t_size));
        __TsArrayIndexSlot t_slot = t_array->index[i];
        if (__TsArrayIndexSlotIsUsed(t_slot))
        {
            __TsArrayEntry &t_entry = __TsArraySlotEntry(t_array, t_slot);
            if (!__TsArrayEntryGetName(t_entry, r_key))
                return false;
            r_value = t_entry.value;
            x_position = i + 1;
            return true;
        }
    }
    return false;
}

// A sequence holds each of the integers 1 to the count exactly once as a
// key: the keys 1, 01 and 3 read as integers in range but 2 is missing, so
// each integer is ticked off and a second hit refuses.
bool TsArrayIsSequence(TsArrayRef p_array)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    uindex_t t_count = t_array->count;
    if (t_count == 0)
        return false;

    // Small arrays (the subscripts of scripts) tick on the stack.
    uint32_t t_small[256];
    uint32_t *t_seen = t_small;
    uindex_t t_words = (t_count + 31) / 32;
    if (t_words <= 256)
        memset(t_small, 0, t_words * sizeof(uint32_t));
    else if (!TsMemoryNewArray(t_words, t_seen))
        return false;

    // The entries in the order they came: the answer does not depend on it.
    bool t_sequence = true;
    const __TsArrayEntry *t_entries = t_array->entries;
    for (uindex_t i = 0; t_sequence && i < t_array->entry_count; i++)
    {
        const __TsArrayEntry &t_entry = t_entries[i];
        if (t_entry.value == nullptr)
            continue;
        int64_t t_index;
        if (__TsArrayKeyIsInteger(t_entry.key))
            t_index = __TsArrayKeyGetInteger(t_entry.key);
        else
        {
            index_t t_name_index;
            if (!TsNameGetAsIndex(static_cast<TsNameRef>(__TsArrayKeyGetName(t_entry.key)), t_name_index))
            {
                t_sequence = false;
                break;
            }
            t_index = t_name_index;
        }
        if (t_index < 1 || uint64_t(t_index) > t_count)
        {
            t_sequence = false;
            break;
        }
        uindex_t t_bit = uindex_t(t_index) - 1;
        uint32_t t_mask = 1u << (t_bit % 32);
        if ((t_seen[t_bit / 32] & t_mask) != 0)
            t_sequence = false;
        t_seen[t_bit / 32] |= t_mask;
    }
    if (t_seen != t_small)
        TsMemoryDeleteArray(t_seen);
    return t_sequence;
}

// The number of decimal digits of [p_magnitude].
static uindex_t __TsArrayDigitCount(uint64_t p_magnitude)
{
    static const uint64_t kPowers[] = {1ull,
                                       10ull,
                                       100ull,
                                       1000ull,
                                       10000ull,
                                       100000ull,
                                       1000000ull,
                                       10000000ull,
                                       100000000ull,
                                       1000000000ull,
                                       10000000000ull,
                                       100000000000ull,
                                       1000000000000ull,
                                       10000000000000ull,
                                       100000000000000ull,
                                       1000000000000000ull,
                                       10000000000000000ull,
                                       100000000000000000ull,
                                       1000000000000000000ull,
                                       10000000000000000000ull};
    // 0 has one digit, as 1 has.
    p_magnitude |= 1;
    // 1233/4096 is just below log10(2): the estimate from the bit length is
    // the count or one short.
    uindex_t t_bits = 64 - uindex_t(__builtin_clzll(p_magnitude));
    uindex_t t_digits = (t_bits * 1233) >> 12;
    return t_digits + (p_magnitude >= kPowers[t_digits] ? 1 : 0);
}

// The eight decimal digits of [p_value] (below 10^8, with leading zeros) as
// the eight bytes of their text, the first in the lowest byte: the halves
// of four digits, then their pairs, then the tens and ones, are split in
// the lanes of one word at once.
static inline uint64_t __TsArrayDigitBytes(uint32_t p_value)
{
    uint64_t t_fours = (p_value / 10000) | (uint64_t(p_value % 10000) << 32);
    // n / 100 as (n * 5243) >> 19 for n below 43699, in each 32-bit lane.
    uint64_t t_hundreds = ((t_fours * 5243) >> 19) & 0x0000007F0000007Full;
    uint64_t t_pairs = t_hundreds | ((t_fours - t_hundreds * 100) << 16);
    // n / 10 as (n * 103) >> 10 for n below 179, in each 16-bit lane.
    uint64_t t_tens = ((t_pairs * 103) >> 10) & 0x000F000F000F000Full;
    uint64_t t_digits = t_tens | ((t_pairs - t_tens * 10) << 8);
    return t_digits | 0x3030303030303030ull;
}

// Makes room for [p_needed] more characters after [p_used] in the list
// text being written; it doubles as it grows.
static bool __TsArrayListRoom(char_t *&x_chars, size_t &x_capacity, size_t p_used, size_t p_needed)
{
    if (x_capacity - p_used >= p_needed)
        return true;
    size_t t_capacity = x_capacity * 2 > p_used + p_needed ? x_capacity * 2 : p_used + p_needed;
    void *t_block;
    if (!TsMemoryReallocate(x_chars, t_capacity, t_block))
        return false;
    x_chars = static_cast<char_t *>(t_block);
    x_capacity = t_capacity;
    return true;
}

// The keys as a list built item by item: for keys whose text is not all
// native.
static bool __TsArrayListKeysAsList(__TsArrayImpl *p_array, char_t p_delimiter, TsStringRef &r_list)
{
    TsListRef t_list;
    if (!TsListCreateMutable(p_delimiter, t_list))
        return false;
    uindex_t t_size = TsArrayGetSlotCount(p_array);
    bool t_done = true;
    for (uindex_t i = 0; t_done && i < t_size; i++)
    {
        if (t_size >= kTsArrayWalkAheadFrom)
            __builtin_prefetch(__TsArrayEntryAhead(p_array, i + kTsArrayWalkAhead, t_size));
        __TsArrayIndexSlot t_slot = p_array->index[i];
        if (!__TsArrayIndexSlotIsUsed(t_slot))
            continue;
        uintptr_t t_key = __TsArraySlotEntry(p_array, t_slot).key;
        if (__TsArrayKeyIsInteger(t_key))
        {
            char_t t_digits[kTsArrayKeyDigitsSize];
            uindex_t t_length = __TsArrayFormatInteger(__TsArrayKeyGetInteger(t_key), t_digits);
            t_done = TsListAppendNativeChars(t_list, t_digits, t_length);
        }
        else
            t_done = TsListAppend(t_list, static_cast<TsNameRef>(__TsArrayKeyGetName(t_key)));
    }
    if (!t_done || !TsListCopyAsStringAndRelease(t_list, r_list))
    {
        TsValueRelease(t_list);
        return false;
    }
    return true;
}

// How a key went into the list text.
enum __TsArrayListStatus
{
    kTsArrayListWritten,
    kTsArrayListFailed,    // no room (out of memory pending)
    kTsArrayListNotNative, // a name whose text is not native: the list is made another way
};

// Writes the text of [p_key] and [p_delimiter] after [x_used] characters of
// the list text being written; a number's key is written as its digits, it
// needs no name for that.
static inline __attribute__((always_inline)) __TsArrayListStatus __TsArrayListWriteKey(uintptr_t p_key, char_t p_delimiter,
                                                                                  char_t *&x_chars, size_t &x_capacity,
                                                                                  size_t &x_used)
{
    if (__TsArrayKeyIsInteger(p_key))
    {
        int64_t t_value = __TsArrayKeyGetInteger(p_key);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (uint64_t(t_value) < 100000000)
        {
            // The common key: its eight digits written as a word, the
            // leading zeros (the low bytes, at most seven) shifted out.
            if (!__TsArrayListRoom(x_chars, x_capacity, x_used, 9))
                return kTsArrayListFailed;
            uint64_t t_word = __TsArrayDigitBytes(uint32_t(t_value));
            uindex_t t_zeros = uindex_t(__builtin_ctzll((t_word ^ 0x3030303030303030ull) | (uint64_t(1) << 56))) / 8;
            t_word >>= 8 * t_zeros;
            memcpy(x_chars + x_used, &t_word, sizeof(t_word));
            x_used += 8 - t_zeros;
            x_chars[x_used++] = p_delimiter;
            return kTsArrayListWritten;
        }
#endif
        uint64_t t_magnitude = t_value < 0 ? 0 - uint64_t(t_value) : uint64_t(t_value);
        size_t t_length = __TsArrayDigitCount(t_magnitude) + (t_value < 0);
        if (!__TsArrayListRoom(x_chars, x_capacity, x_used, t_length + 1))
            return kTsArrayListFailed;
        __TsArrayWriteInteger(t_value, x_chars + x_used + t_length);
        x_used += t_length;
    }
    else
    {
        const __TsStringImpl *t_text = __TsStringResolve(__TsArrayKeyGetName(p_key)->string);
        if (!__TsStringIsNative(t_text))
            return kTsArrayListNotNative;
        if (!__TsArrayListRoom(x_chars, x_capacity, x_used, size_t(t_text->char_count) + 1))
            return kTsArrayListFailed;
        if (t_text->char_count != 0)
            memcpy(x_chars + x_used, t_text->native_chars, t_text->char_count);
        x_used += t_text->char_count;
    }
    x_chars[x_used++] = p_delimiter;
    return kTsArrayListWritten;
}

// The keys list reads the index a stretch of this many slots at a time.
static constexpr uindex_t kTsArrayListStretch = 128;

// Gathers the numbers (less one) of the entries named by the slots
// [p_first] to [p_end] of [p_array]'s index into [r_entries] and fetches
// each entry into the cache; how many. No slot asks a branch whether it is
// used, which the slots answer at random: each number is written, and
// counted only when it names an entry.
static inline uindex_t __TsArrayGatherEntries(const __TsArrayImpl *p_array, uindex_t p_first, uindex_t p_end,
                                              uint32_t (&r_entries)[kTsArrayListStretch])
{
    const __TsArrayIndexSlot *t_index = p_array->index;
    uintptr_t t_entries = reinterpret_cast<uintptr_t>(p_array->entries);
    uindex_t t_count = 0;
    for (uindex_t i = p_first; i < p_end; i++)
    {
        uint32_t t_entry = t_index[i].entry - 1;
        uint32_t t_used = t_entry < kTsArrayIndexDeleted - 1;
        r_entries[t_count] = t_entry;
        t_count += t_used;
        __builtin_prefetch(reinterpret_cast<const void *>(t_entries + uintptr_t(t_entry & (0u - t_used)) * sizeof(__TsArrayEntry)));
    }
    return t_count;
}

bool TsArrayListKeys(TsArrayRef p_array, char_t p_delimiter, TsStringRef &r_list)
{
    __TsArrayImpl *t_array = __TsArrayResolve(p_array);
    if (t_array->count == 0)
    {
        r_list = TsValueRetain(kTsEmptyString);
        return true;
    }
    // The text is written in one pass into a block that starts at room for
    // keys of seven characters each.
    size_t t_capacity = size_t(t_array->count) * 8;
    void *t_block;
    if (!TsMemoryAllocate(t_capacity, t_block))
        return false;
    char_t *t_chars = static_cast<char_t *>(t_block);
    size_t t_used = 0;
    bool t_done = true;

    // The entries of a stretch of slots are gathered (and fetched) while
    // the keys of the stretch before are written.
    const __TsArrayEntry *t_entries = t_array->entries;
    uindex_t t_size = TsArrayGetSlotCount(t_array);
    uint32_t t_stretches[2][kTsArrayListStretch];
    uindex_t t_counts[2];
    uindex_t t_this = 0;
    t_counts[0] = __TsArrayGatherEntries(t_array, 0, t_size < kTsArrayListStretch ? t_size : kTsArrayListStretch, t_stretches[0]);
    for (uindex_t t_start = 0; t_done && t_start < t_size; t_start += kTsArrayListStretch, t_this ^= 1)
    {
        uindex_t t_next = t_start + kTsArrayListStretch;
        if (t_next < t_size)
            t_counts[t_this ^ 1] = __TsArrayGatherEntries(t_array, t_next,
                                                          t_size - t_next < kTsArrayListStretch ? t_size : t_next + kTsArrayListStretch,
                                                          t_stretches[t_this ^ 1]);
        for (uindex_t j = 0; j < t_counts[t_this]; j++)
        {
            __TsArrayListStatus t_status =
                __TsArrayListWriteKey(t_entries[t_stretches[t_this][j]].key, p_delimiter, t_chars, t_capacity, t_used);
            if (t_status == kTsArrayListNotNative)
            {
                TsMemoryDeallocate(t_chars);
                return __TsArrayListKeysAsList(t_array, p_delimiter, r_list);
            }
            if (t_status == kTsArrayListFailed)
            {
                t_done = false;
                break;
            }
        }
    }
    // The delimiter after the last key goes; the text has a string's bounds.
    t_used--;
    if (t_done && t_used >= UINT32_MAX)
        t_done = TsErrorThrow(kTsErrorCodeOutOfMemory);
    if (!t_done || !TsStringCreateWithNativeCharsAndRelease(t_chars, uindex_t(t_used), r_list))
    {
        TsMemoryDeallocate(t_chars);
        return false;
    }
    return true;
}

// [SECTION] Value-core hooks and start-up

void __TsArrayDestroy(TsArrayRef p_array)
{
    __TsArrayImpl *t_array = __TsArrayImp(p_array);
    if (__TsArrayIsIndirect(t_array))
    {
        TsValueRelease(t_array->contents);
        return;
    }
    // The entries in the order they came, which is mostly the order their
    // values were made in: the release walks memory forwards.
    __TsArrayEntry *t_entries = t_array->entries;
    for (uindex_t i = 0; i < t_array->entry_count; i++)
    {
        if (t_entries[i].value == nullptr)
            continue;
        __TsArrayKeyRelease(t_entries[i].key);
        TsValueRelease(t_entries[i].value);
    }
    __TsArrayFreeTable(t_array);
}

uint32_t __TsArrayHash(TsArrayRef p_array)
{
    return TsArrayGetCount(p_array);
}

// Equal arrays hold the same keys (the very names, or a number and the name
// of its digits) with the very same values.
bool __TsArrayIsEqualTo(TsArrayRef p_left, TsArrayRef p_right)
{
    __TsArrayImpl *t_left = __TsArrayResolve(p_left);
    __TsArrayImpl *t_right = __TsArrayResolve(p_right);
    if (t_left == t_right)
        return true;
    if (t_left->count != t_right->count)
        return false;
    uindex_t t_size = TsArrayGetSlotCount(t_left);
    for (uindex_t i = 0; i < t_size; i++)
    {
        if (t_size >= kTsArrayWalkAheadFrom)
            __builtin_prefetch(__TsArrayEntryAhead(t_left, i + kTsArrayWalkAhead, t_size));
        __TsArrayIndexSlot t_slot = t_left->index[i];
        if (!__TsArrayIndexSlotIsUsed(t_slot))
            continue;
        const __TsArrayEntry &t_entry = __TsArraySlotEntry(t_left, t_slot);
        uindex_t t_other;
        if (!__TsArrayFindSlot(t_right, true, t_entry.key, t_slot.hash, t_other) ||
            __TsArraySlotEntry(t_right, t_right->index[t_other]).value != t_entry.value)
            return false;
    }
    return true;
}

bool __TsArrayImmutableCopy(TsArrayRef p_array, bool p_release, TsArrayRef &r_copy)
{
    return p_release ? TsArrayCopyAndRelease(p_array, r_copy) : TsArrayCopy(p_array, r_copy);
}

bool __TsArrayInitialize()
{
    // floor(2^64 / size) + 1 for each size but 0 (never divided by).
    for (uindex_t i = 0; i < kTsValueHashTableSizeCount; i++)
        s_array_size_factors[i] = __kTsValueHashTableSizes[i] == 0 ? 0 : UINT64_MAX / __kTsValueHashTableSizes[i] + 1;
    __TsArrayImpl *t_array;
    if (!__TsValueCreate(kTsValueTypeCodeArray, t_array))
        return false;
    kTsEmptyArray = t_array;
    return true;
}

void __TsArrayFinalize()
{
    TsValueRelease(kTsEmptyArray);
    kTsEmptyArray = nullptr;
}
