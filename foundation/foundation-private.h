// Record layouts and internal hooks shared by the foundation library's own
// files. Nothing outside foundation/ includes this header, except the
// foundation's own tests, which read the internal measures.

#ifndef TS_FOUNDATION_PRIVATE_H
#define TS_FOUNDATION_PRIVATE_H

#include "foundation/foundation.h"

#include <cstring>

// [SECTION] Value header bits

constexpr uint32_t kTsValueTypeShift = 28;
constexpr uint32_t kTsValueTypeMask = 0xF0000000u;
constexpr uint32_t kTsValueFlagInterned = 1u << 27;
constexpr uint32_t kTsValueFlagsTypeMask = (1u << 27) - 1; // bits of the type

inline TsValueTypeCode __TsValueGetTypeCode(const __TsValue *p_value)
{
    return TsValueTypeCode(p_value->flags >> kTsValueTypeShift);
}

// [SECTION] Small blocks and value pools
// The small-block classes and counters of memory.cpp and the pools of freed
// records of value.cpp, open here so that the records made and freed most
// (numbers above all) take their block and give it back inline. All of them
// live as long as the process. The classes belong to the thread that owns
// the small blocks (see memory.cpp); the counters and pools are the main
// thread's, as the value records are.

// Address sanitizer builds use malloc alone, so that they still see every
// block.
#if defined(__SANITIZE_ADDRESS__)
#define TS_SMALL_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TS_SMALL_BLOCKS 0
#endif
#endif
#ifndef TS_SMALL_BLOCKS
#define TS_SMALL_BLOCKS 1
#endif

constexpr size_t kTsSmallGranule = 16;
constexpr size_t kTsSmallLimit = 512;
constexpr uint32_t kTsSmallClassCount = kTsSmallLimit / kTsSmallGranule;

struct __TsSmallClass
{
    void *free_list;  // freed blocks, linked through their first word
    char *carve;      // the next uncut block of the class's newest page
    char *carve_end;
};

#if TS_SMALL_BLOCKS
extern __TsSmallClass g_ts_small_classes[kTsSmallClassCount];
extern char *g_ts_small_base;        // the reserved range of the small blocks
extern uintptr_t g_ts_small_reserved; // its size; 0 until it is reserved
// 1 on the thread that owns the small blocks, -1 on the others, 0 until the
// thread first asks. __thread rather than thread_local: it has no
// initialiser to run, so other files read it with one instruction.
extern __thread int8_t g_ts_small_role;
#endif
extern int64_t g_ts_live_blocks; // blocks allocated and not yet freed
#if TS_ALLOCATION_FAILURES
extern uint64_t g_ts_allocation_count;   // allocations since the switch was last set
extern uint64_t g_ts_failing_allocation; // the one to fail, counted from 1; 0 none
#endif

// A block of [p_size] bytes, not zeroed, for an allocation already counted
// (and not chosen to fail), or null with the error thrown; the slow path of
// the inline record allocation.
void *__TsMemoryGetCounted(size_t p_size);

#if TS_SMALL_BLOCKS
// The owner's next small block of [kSize] bytes from its class's free list
// or its page, not counted; null when both are used up (the refill is the
// general path's).
template <size_t kSize>
inline void *__TsSmallTakeQuickly()
{
    constexpr uint32_t kIndex = uint32_t((kSize - 1) / kTsSmallGranule);
    __TsSmallClass &t_class = g_ts_small_classes[kIndex];
    void *t_block = t_class.free_list;
    if (t_block != nullptr)
        t_class.free_list = *static_cast<void **>(t_block);
    else if (t_class.carve != t_class.carve_end)
    {
        t_block = t_class.carve;
        t_class.carve += (kIndex + 1) * kTsSmallGranule;
    }
    return t_block;
}
#endif

// As TsMemoryNew for a record of [kSize] bytes, without the zeroing (the
// caller writes every field): the block, or null with the error thrown.
template <size_t kSize>
inline void *__TsMemoryNewRecord()
{
    static_assert(kSize > 0 && kSize <= kTsSmallLimit, "a record is a small block");
#if TS_ALLOCATION_FAILURES
    if (++g_ts_allocation_count == g_ts_failing_allocation)
    {
        TsErrorThrow(kTsErrorCodeOutOfMemory);
        return nullptr;
    }
#endif
#if TS_SMALL_BLOCKS
    if (g_ts_small_role > 0)
    {
        void *t_block = __TsSmallTakeQuickly<kSize>();
        if (t_block == nullptr)
            return __TsMemoryGetCounted(kSize);
        g_ts_live_blocks++;
        return t_block;
    }
#endif
    return __TsMemoryGetCounted(kSize);
}

// As TsMemoryDelete for a record made by __TsMemoryNewRecord<kSize> or by
// TsMemoryNew of the same size.
template <size_t kSize>
inline void __TsMemoryDeleteRecord(void *p_block)
{
#if TS_SMALL_BLOCKS
    if (g_ts_small_role > 0 && uintptr_t(p_block) - uintptr_t(g_ts_small_base) < g_ts_small_reserved)
    {
        __TsSmallClass &t_class = g_ts_small_classes[(kSize - 1) / kTsSmallGranule];
        *static_cast<void **>(p_block) = t_class.free_list;
        t_class.free_list = p_block;
        g_ts_live_blocks--;
        return;
    }
#endif
    TsMemoryDelete(p_block);
}

// Freed records of one type, linked through their first word. The pools
// hold records of the types below kTsValuePoolTypeCount (sets are not
// pooled) up to their limit, which is 0 before the library starts and
// after it stops.
struct __TsValuePool
{
    void *head;
    uint32_t count;
    uint32_t limit;
};

constexpr uint32_t kTsValuePoolTypeCount = 8; // codes 0-7
constexpr uint32_t kTsValuePoolLimit = 32;    // bounds the memory held back

extern __TsValuePool g_ts_value_pools[kTsValuePoolTypeCount];

// A freed record of a value of [p_type] from its pool, or null.
inline void *__TsValuePoolTake(TsValueTypeCode p_type)
{
    if (p_type >= kTsValuePoolTypeCount)
        return nullptr;
    __TsValuePool &t_pool = g_ts_value_pools[p_type];
    void *t_record = t_pool.head;
    if (t_record != nullptr)
    {
        t_pool.head = *static_cast<void **>(t_record);
        t_pool.count--;
    }
    return t_record;
}

// A record of [kSize] bytes for a value of [p_type], from its pool or new,
// not zeroed; null with the error thrown when there is no room.
template <size_t kSize>
inline void *__TsValueTakeRecord(TsValueTypeCode p_type)
{
    if (void *t_record = __TsValuePoolTake(p_type))
        return t_record;
    return __TsMemoryNewRecord<kSize>();
}

// The part of __TsValueTakeRecord that calls nothing: a record from the
// pool, or from the owner's free list or page, counted as that takes it;
// null where the rest must be taken (which then counts the allocation).
template <size_t kSize>
inline void *__TsValueTakeRecordQuickly(TsValueTypeCode p_type)
{
    if (void *t_record = __TsValuePoolTake(p_type))
        return t_record;
#if TS_SMALL_BLOCKS
    if (g_ts_small_role > 0)
    {
#if TS_ALLOCATION_FAILURES
        if (g_ts_allocation_count + 1 == g_ts_failing_allocation)
            return nullptr;
#endif
        void *t_block = __TsSmallTakeQuickly<kSize>();
        if (t_block == nullptr)
            return nullptr;
#if TS_ALLOCATION_FAILURES
        g_ts_allocation_count++;
#endif
        g_ts_live_blocks++;
        return t_block;
    }
#endif
    return nullptr;
}

// Gives the record of [kSize] bytes of a value of [p_type] back to its pool
// or frees it.
template <size_t kSize>
inline void __TsValueGiveRecord(TsValueTypeCode p_type, void *p_record)
{
    if (p_type < kTsValuePoolTypeCount)
    {
        __TsValuePool &t_pool = g_ts_value_pools[p_type];
        if (t_pool.count < t_pool.limit)
        {
            *static_cast<void **>(p_record) = t_pool.head;
            t_pool.head = p_record;
            t_pool.count++;
            return;
        }
    }
    __TsMemoryDeleteRecord<kSize>(p_record);
}

// [SECTION] Strings

// String flag bits (low byte of the value flags).
enum : uint32_t
{
    kTsStringFlagIndirect = 0x01,   // presents the immutable string in `count`
    kTsStringFlagMutable = 0x02,
    kTsStringFlagUnicode = 0x04,    // UTF-16 storage; clear means native bytes
    kTsStringFlagSimple = 0x08,     // no surrogate pair
    kTsStringFlagAnalysed = 0x10,   // simple and uncombined were computed
    kTsStringFlagUncombined = 0x20, // no non-zero combining class
    kTsStringFlagNumeric = 0x40,    // a number is cached beside the string
    kTsStringFlagCanBeNative = 0x80,// UTF-16 storage known to map to native
};

struct __TsStringImpl : __TsString
{
    union
    {
        uindex_t char_count;       // direct: number of units
        __TsStringImpl *string;    // indirect: the shared immutable string
    };
    union
    {
        char_t *native_chars;      // count + 1 bytes, NUL after the last
        unichar_t *chars;          // count + 1 units, 0 after the last
    };
    uindex_t capacity;             // mutable direct: units without terminator
    double numeric_value;          // the cached number (numeric flag)
    // The native rendering of a string whose storage is UTF-16 (lossy when
    // some character has no native form) or the native characters an
    // immutable string held before it was converted to UTF-16. It lets the
    // native and C-string accessors hand out pointers without changing or
    // freeing text that other holders share or have borrowed.
    char_t *native_copy;           // NUL-terminated, or null
    uindex_t native_copy_length;
};

inline __TsStringImpl *__TsStringImp(TsStringRef p_string)
{
    return static_cast<__TsStringImpl *>(p_string);
}

inline bool __TsStringIsIndirect(const __TsStringImpl *p_string)
{
    return (p_string->flags & kTsStringFlagIndirect) != 0;
}
inline bool __TsStringIsNative(const __TsStringImpl *p_string)
{
    return (p_string->flags & kTsStringFlagUnicode) == 0;
}
// The direct string that holds the characters of [p_string].
inline __TsStringImpl *__TsStringResolve(TsStringRef p_string)
{
    __TsStringImpl *t_string = __TsStringImp(p_string);
    return __TsStringIsIndirect(t_string) ? t_string->string : t_string;
}

// Writes the characters of [p_count] pieces, every one native, one after
// another from [r_chars]; answers the position after the last.
inline char_t *__TsStringWriteNativePieces(char_t *r_chars, const TsStringPiece *p_pieces, uindex_t p_count)
{
    for (uindex_t i = 0; i < p_count; i++)
    {
        const char_t *t_from = p_pieces[i].chars;
        uindex_t t_length = p_pieces[i].count;
        if (p_pieces[i].string != nullptr)
        {
            __TsStringImpl *t_text = __TsStringResolve(p_pieces[i].string);
            t_from = t_text->native_chars;
            t_length = t_text->char_count;
        }
        if (t_length != 0)
            memcpy(r_chars, t_from, t_length);
        r_chars += t_length;
    }
    return r_chars;
}

bool __TsStringInitialize();
void __TsStringFinalize();
void __TsStringDestroy(TsStringRef p_string);
bool __TsStringCopyDescription(TsStringRef p_string, TsStringRef &r_description);
uint32_t __TsStringHash(TsStringRef p_string);
bool __TsStringIsEqualTo(TsStringRef p_left, TsStringRef p_right);
bool __TsStringImmutableCopy(TsStringRef p_string, bool p_release, TsStringRef &r_copy);

// Makes a mutable string direct (copy on write) before an edit.
bool __TsStringResolveIndirect(__TsStringImpl *p_string);
// Makes a mutable direct string indirect to a new immutable copy.
bool __TsStringMakeIndirect(__TsStringImpl *p_string);
// Opens a gap of [p_gap] units at [p_at] by the growth rule.
bool __TsStringExpandAt(__TsStringImpl *p_string, uindex_t p_at, uindex_t p_gap);
// Closes [p_gap] units at [p_at] (tail and terminator move down).
void __TsStringShrinkAt(__TsStringImpl *p_string, uindex_t p_at, uindex_t p_gap);
// Clamps [p_range] to [p_count].
inline TsRange __TsStringClampRange(uindex_t p_count, TsRange p_range)
{
    uindex_t t_start = p_range.offset < p_count ? p_range.offset : p_count;
    uint64_t t_end64 = uint64_t(p_range.offset) + p_range.length;
    uindex_t t_end = t_end64 < p_count ? uindex_t(t_end64) : p_count;
    if (t_end < t_start)
        t_end = t_start;
    return TsRange{t_start, t_end - t_start};
}

// Frees the native rendering before the text of a mutable string changes.
void __TsStringDropNativeCopy(__TsStringImpl *p_string);
// The lossy native rendering of UTF-16 text: NFC, then one byte per
// grapheme ("?" for a grapheme without a native form, CR LF kept as two).
bool __TsStringMapToNativeLossy(const unichar_t *p_chars, uindex_t p_count, char_t *&r_native, uindex_t &r_count);

// Flag rules after a write (see string editing).
void __TsStringFlagsNativeWrite(__TsStringImpl *p_string);
void __TsStringFlagsUnicodeWrite(__TsStringImpl *p_string);
void __TsStringFlagsNativeIntoUnicodeWrite(__TsStringImpl *p_string);

// [SECTION] Names

struct __TsNameImpl : __TsName
{
    __TsNameImpl *next;   // next name in the same bucket
    __TsNameImpl *key;    // the group key (a key is its own key)
    TsStringRef string;   // immutable copy of the text
    uint32_t hash;        // caseless hash of the text
    bool permanent;       // holds the one reference TsNAME keeps until finalisation
    uint32_t integer_slot; // 1 + its entry in the whole-number cache, or 0
};

inline __TsNameImpl *__TsNameImp(TsNameRef p_name)
{
    return static_cast<__TsNameImpl *>(p_name);
}

uindex_t __TsValueGetUniqueTableSize();
// Makes the interned [p_value], for which the caller holds a reference, live
// until finalisation: the first call keeps the caller's reference for the
// library, later ones release it, so the value's count stays bounded.
void __TsValueMakePermanent(TsValueRef p_value);

bool __TsNameInitialize();
void __TsNameFinalize();
void __TsNameDestroy(TsNameRef p_name);

// [SECTION] Numbers

constexpr uint32_t kTsNumberFlagIsReal = 1u << 0;

struct __TsNumberImpl : __TsNumber
{
    union
    {
        int32_t integer;
        double real;
    };
};

inline __TsNumberImpl *__TsNumberImp(TsNumberRef p_number)
{
    return static_cast<__TsNumberImpl *>(p_number);
}

// [SECTION] Hooks of the later value types (filled in by their own files)

bool __TsUnicodeInitialize();
void __TsUnicodeFinalize();
bool __TsArrayInitialize();
void __TsArrayFinalize();
bool __TsListInitialize();
void __TsListFinalize();
bool __TsSetInitialize();
void __TsSetFinalize();
bool __TsDataInitialize();
void __TsDataFinalize();
// The identifier the Unicode library knows [p_locale] by ("" for the root).
const char *__TsLocaleGetIdentifier(TsLocaleRef p_locale);
bool __TsLocaleInitialize();
void __TsLocaleFinalize();

void __TsDataDestroy(TsDataRef p_data);
void __TsArrayDestroy(TsArrayRef p_array);
void __TsListDestroy(TsListRef p_list);
void __TsSetDestroy(TsSetRef p_set);
uint32_t __TsDataHash(TsDataRef p_data);
uint32_t __TsArrayHash(TsArrayRef p_array);
uint32_t __TsListHash(TsListRef p_list);
uint32_t __TsSetHash(TsSetRef p_set);
bool __TsDataIsEqualTo(TsDataRef p_left, TsDataRef p_right);
bool __TsArrayIsEqualTo(TsArrayRef p_left, TsArrayRef p_right);
bool __TsListIsEqualTo(TsListRef p_left, TsListRef p_right);
bool __TsSetIsEqualTo(TsSetRef p_left, TsSetRef p_right);
bool __TsDataImmutableCopy(TsDataRef p_data, bool p_release, TsDataRef &r_copy);
bool __TsArrayImmutableCopy(TsArrayRef p_array, bool p_release, TsArrayRef &r_copy);
bool __TsListImmutableCopy(TsListRef p_list, bool p_release, TsListRef &r_copy);
bool __TsSetImmutableCopy(TsSetRef p_set, bool p_release, TsSetRef &r_copy);
bool __TsSetCopyDescription(TsSetRef p_set, TsStringRef &r_description);


// [SECTION] Internal entry points
// Value creation and the value table's life, the numbers' hooks for the
// value functions, the string storage conversions, and the measures the
// tests read.

// The 40 prime table sizes and the entry counts the sizing rules aim for at
// each; shared by arrays and the uniquing table.
extern const uindex_t __kTsValueHashTableSizes[];
extern const uindex_t __kTsValueHashTableCapacities[];
constexpr uindex_t kTsValueHashTableSizeCount = 40;

// A zero-filled record of [p_size] bytes with references 1 and the type code.
bool __TsValueCreate(TsValueTypeCode p_type, size_t p_size, TsValueRef &r_value);
template <typename T>
inline bool __TsValueCreate(TsValueTypeCode p_type, T *&r_value)
{
    void *t_record = __TsValueTakeRecord<sizeof(T)>(p_type);
    if (t_record == nullptr)
        return false;
    memset(t_record, 0, sizeof(T));
    T *t_value = static_cast<T *>(t_record);
    t_value->references = 1;
    t_value->flags = uint32_t(p_type) << kTsValueTypeShift;
    r_value = t_value;
    return true;
}

bool __TsValueImmutableCopy(TsValueRef p_value, bool p_release, TsValueRef &r_copy);

bool __TsValueInitialize();
void __TsValueFinalize();

uint32_t TsNumberHash(TsNumberRef p_number);
bool TsNumberIsEqualTo(TsNumberRef p_left, TsNumberRef p_right);
[[nodiscard]] bool TsNumberCopyDescription(TsNumberRef p_number, TsStringRef &r_description);

// Converts the storage to UTF-16 / native (the internal conversions; the
// native one converts a copy when it would lose characters of a shared value).
bool __TsStringUnnativize(TsStringRef p_string);
bool __TsStringNativize(TsStringRef p_string);

// Number of name groups and buckets of the name table (for tests).
uindex_t TsNameTableGetCapacity();
uindex_t TsNameTableGetOccupancy();

// The number of slots of the table holding [p_array]'s elements (for tests).
uindex_t TsArrayGetSlotCount(TsArrayRef p_array);

// The size of the byte block of a mutable value (for tests).
uindex_t TsDataGetCapacity(TsDataRef p_data);

#endif
