// Data values: byte strings (file contents, encoded text, digests) with copy
// on write. An immutable copy of a mutable value takes over its bytes; the
// mutable value refers to the copy until it next changes. Mutable blocks grow
// in steps of 64 bytes.

#include "foundation/foundation-private.h"

#include <cstring>

struct __TsDataImpl : __TsData
{
    union
    {
        uindex_t byte_count;    // direct: the number of bytes
        __TsDataImpl *contents; // indirect: the immutable value holding them
    };
    byte_t *bytes;              // owned; null while indirect or empty
    uindex_t capacity;          // size of a block grown here; 0 when unknown
};

enum : uint32_t
{
    kTsDataFlagMutable = 0x01,
    kTsDataFlagIndirect = 0x02,
};

TsDataRef kTsEmptyData = nullptr;

static inline __TsDataImpl *__TsDataImp(TsDataRef p_data)
{
    return static_cast<__TsDataImpl *>(p_data);
}

static inline bool __TsDataIsIndirect(const __TsDataImpl *p_data)
{
    return (p_data->flags & kTsDataFlagIndirect) != 0;
}

static inline __TsDataImpl *__TsDataResolve(TsDataRef p_data)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    return __TsDataIsIndirect(t_data) ? t_data->contents : t_data;
}

// A value held only by the caller may be changed in place, unless the
// uniquing table knows it.
static inline bool __TsDataIsSoleReference(const __TsDataImpl *p_data)
{
    return p_data->references == 1 && (p_data->flags & kTsValueFlagInterned) == 0;
}

// [SECTION] Creation

static bool __TsDataCreate(byte_t *p_bytes, uindex_t p_count, uint32_t p_flags, uindex_t p_capacity, TsDataRef &r_data)
{
    __TsDataImpl *t_data;
    if (!__TsValueCreate(kTsValueTypeCodeData, t_data))
        return false;
    t_data->flags |= p_flags;
    t_data->byte_count = p_count;
    t_data->bytes = p_bytes;
    t_data->capacity = p_capacity;
    r_data = t_data;
    return true;
}

bool TsDataCreateWithBytes(const byte_t *p_bytes, uindex_t p_count, TsDataRef &r_data)
{
    void *t_block = nullptr;
    if (p_count != 0 && !TsMemoryAllocateCopy(p_bytes, p_count, t_block))
        return false;
    if (!__TsDataCreate(static_cast<byte_t *>(t_block), p_count, 0, 0, r_data))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    return true;
}

bool TsDataCreateWithBytesAndRelease(byte_t *p_bytes, uindex_t p_count, TsDataRef &r_data)
{
    return __TsDataCreate(p_bytes, p_count, 0, 0, r_data);
}

// Rounds [p_count] up to a multiple of 64; false when that overflows.
static bool __TsDataRoundCapacity(uint64_t p_count, uindex_t &r_capacity)
{
    uint64_t t_capacity = (p_count + 63) & ~uint64_t(63);
    if (t_capacity > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);
    r_capacity = uindex_t(t_capacity);
    return true;
}

bool TsDataCreateMutable(uindex_t p_count, TsDataRef &r_data)
{
    void *t_block = nullptr;
    uindex_t t_capacity = 0;
    if (p_count != 0 &&
        (!__TsDataRoundCapacity(p_count, t_capacity) || !TsMemoryNew(t_capacity, t_block)))
        return false;
    if (!__TsDataCreate(static_cast<byte_t *>(t_block), p_count, kTsDataFlagMutable, t_capacity, r_data))
    {
        TsMemoryDeallocate(t_block);
        return false;
    }
    return true;
}

bool TsDataConvertStringToData(TsStringRef p_string, TsDataRef &r_data)
{
    TsAutoStringRef t_native;
    if (!TsStringNativeCopy(p_string, t_native.Out()))
        return false;
    uindex_t t_length;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(t_native, t_length);
    return TsDataCreateWithBytes(reinterpret_cast<const byte_t *>(t_chars), t_length, r_data);
}

// [SECTION] Copies

// Moves the bytes of the direct mutable [p_data] into a new immutable value
// (kTsEmptyData when there are none), which [p_data] then refers to.
static bool __TsDataHandOverBytes(__TsDataImpl *p_data, TsDataRef &r_copy)
{
    TsDataRef t_copy;
    if (p_data->byte_count == 0)
    {
        TsMemoryDeallocate(p_data->bytes);
        t_copy = TsValueRetain(kTsEmptyData);
    }
    else
    {
        // The immutable value keeps exactly its bytes; a failed shrink keeps
        // the larger block.
        void *t_block;
        if (p_data->capacity != p_data->byte_count &&
            TsMemoryReallocate(p_data->bytes, p_data->byte_count, t_block))
            p_data->bytes = static_cast<byte_t *>(t_block);
        if (!__TsDataCreate(p_data->bytes, p_data->byte_count, 0, 0, t_copy))
            return false;
    }
    p_data->bytes = nullptr;
    p_data->capacity = 0;
    p_data->contents = __TsDataImp(t_copy);
    p_data->flags |= kTsDataFlagIndirect;
    r_copy = TsValueRetain(t_copy);
    return true;
}

bool TsDataCopy(TsDataRef p_data, TsDataRef &r_copy)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    if (!TsDataIsMutable(p_data))
    {
        r_copy = TsValueRetain(p_data);
        return true;
    }
    if (__TsDataIsIndirect(t_data))
    {
        r_copy = TsValueRetain(t_data->contents);
        return true;
    }
    return __TsDataHandOverBytes(t_data, r_copy);
}

bool TsDataCopyAndRelease(TsDataRef p_data, TsDataRef &r_copy)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    if (!TsDataIsMutable(p_data))
    {
        r_copy = p_data;
        return true;
    }
    if (__TsDataIsIndirect(t_data))
    {
        r_copy = TsValueRetain(t_data->contents);
        TsValueRelease(p_data);
        return true;
    }
    if (__TsDataIsSoleReference(t_data))
    {
        void *t_block;
        if (t_data->byte_count != 0 && t_data->capacity != t_data->byte_count &&
            TsMemoryReallocate(t_data->bytes, t_data->byte_count, t_block))
            t_data->bytes = static_cast<byte_t *>(t_block);
        t_data->flags &= ~uint32_t(kTsDataFlagMutable);
        t_data->capacity = 0;
        r_copy = p_data;
        return true;
    }
    if (!__TsDataHandOverBytes(t_data, r_copy))
        return false;
    TsValueRelease(p_data);
    return true;
}

bool TsDataMutableCopy(TsDataRef p_data, TsDataRef &r_copy)
{
    TsDataRef t_contents;
    if (!TsDataCopy(p_data, t_contents))
        return false;
    __TsDataImpl *t_copy;
    if (!__TsValueCreate(kTsValueTypeCodeData, t_copy))
    {
        TsValueRelease(t_contents);
        return false;
    }
    t_copy->flags |= kTsDataFlagMutable | kTsDataFlagIndirect;
    t_copy->contents = __TsDataImp(t_contents);
    r_copy = t_copy;
    return true;
}

bool TsDataMutableCopyAndRelease(TsDataRef p_data, TsDataRef &r_copy)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    if (__TsDataIsSoleReference(t_data))
    {
        t_data->flags |= kTsDataFlagMutable;
        r_copy = p_data;
        return true;
    }
    if (!TsDataMutableCopy(p_data, r_copy))
        return false;
    TsValueRelease(p_data);
    return true;
}

bool TsDataCopyRange(TsDataRef p_data, TsRange p_range, TsDataRef &r_copy)
{
    __TsDataImpl *t_data = __TsDataResolve(p_data);
    TsRange t_range = __TsStringClampRange(t_data->byte_count, p_range);
    return TsDataCreateWithBytes(t_data->bytes + t_range.offset, t_range.length, r_copy);
}

// [SECTION] Reads

bool TsDataIsMutable(TsDataRef p_data)
{
    return (p_data->flags & kTsDataFlagMutable) != 0;
}

bool TsDataIsEmpty(TsDataRef p_data)
{
    return __TsDataResolve(p_data)->byte_count == 0;
}

uindex_t TsDataGetLength(TsDataRef p_data)
{
    return __TsDataResolve(p_data)->byte_count;
}

const byte_t *TsDataGetBytePtr(TsDataRef p_data)
{
    return __TsDataResolve(p_data)->bytes;
}

// An index past the end gives 0 rather than reading outside the block.
byte_t TsDataGetByteAtIndex(TsDataRef p_data, uindex_t p_index)
{
    __TsDataImpl *t_data = __TsDataResolve(p_data);
    return p_index < t_data->byte_count ? t_data->bytes[p_index] : 0;
}

uindex_t TsDataGetCapacity(TsDataRef p_data)
{
    return __TsDataResolve(p_data)->capacity;
}

bool TsDataIsEqualTo(TsDataRef p_left, TsDataRef p_right)
{
    __TsDataImpl *t_left = __TsDataResolve(p_left);
    __TsDataImpl *t_right = __TsDataResolve(p_right);
    if (t_left == t_right)
        return true;
    return t_left->byte_count == t_right->byte_count &&
           (t_left->byte_count == 0 || memcmp(t_left->bytes, t_right->bytes, t_left->byte_count) == 0);
}

int32_t TsDataCompareTo(TsDataRef p_left, TsDataRef p_right)
{
    __TsDataImpl *t_left = __TsDataResolve(p_left);
    __TsDataImpl *t_right = __TsDataResolve(p_right);
    uindex_t t_shorter = t_left->byte_count < t_right->byte_count ? t_left->byte_count : t_right->byte_count;
    int t_result = t_shorter == 0 ? 0 : memcmp(t_left->bytes, t_right->bytes, t_shorter);
    if (t_result != 0)
        return t_result;
    return int32_t(int64_t(t_left->byte_count) - int64_t(t_right->byte_count));
}

// [SECTION] Changes

// Gives the mutable [p_data] bytes of its own before a change: those of the
// referred value when it holds the only reference, else a copy.
static bool __TsDataResolveIndirect(__TsDataImpl *p_data)
{
    __TsDataImpl *t_contents = p_data->contents;
    uindex_t t_count = t_contents->byte_count;
    byte_t *t_bytes = nullptr;
    uindex_t t_capacity = 0;
    if (__TsDataIsSoleReference(t_contents))
    {
        t_bytes = t_contents->bytes;
        t_capacity = t_contents->capacity;
        t_contents->bytes = nullptr;
        t_contents->byte_count = 0;
    }
    else if (t_count != 0)
    {
        void *t_block;
        if (!TsMemoryAllocateCopy(t_contents->bytes, t_count, t_block))
            return false;
        t_bytes = static_cast<byte_t *>(t_block);
        t_capacity = t_count;
    }
    p_data->byte_count = t_count;
    p_data->bytes = t_bytes;
    p_data->capacity = t_capacity;
    p_data->flags &= ~uint32_t(kTsDataFlagIndirect);
    TsValueRelease(t_contents);
    return true;
}

// Replaces the clamped [p_range] of the mutable [p_data] with [p_count] bytes.
// An immutable value may be shared (the empty data, a copy another holder
// sees), so changes to one are refused.
static bool __TsDataReplaceBytes(TsDataRef p_data, TsRange p_range, const byte_t *p_bytes, uindex_t p_count)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    if (!TsDataIsMutable(p_data))
        return false;
    if (__TsDataIsIndirect(t_data) && !__TsDataResolveIndirect(t_data))
        return false;

    TsRange t_range = __TsStringClampRange(t_data->byte_count, p_range);
    uint64_t t_new_count = uint64_t(t_data->byte_count) - t_range.length + p_count;
    if (t_new_count > UINT32_MAX)
        return TsErrorThrow(kTsErrorCodeOutOfMemory);

    if (t_new_count > t_data->byte_count && (t_data->capacity == 0 || t_data->capacity < t_new_count))
    {
        // A block that already holds bytes grows by at least half again, so
        // that many small appends cost time linear in the length.
        uint64_t t_wanted = t_new_count;
        uint64_t t_size = t_data->capacity != 0 ? t_data->capacity : t_data->byte_count;
        if (t_size + t_size / 2 > t_wanted && t_size + t_size / 2 <= UINT32_MAX - 63)
            t_wanted = t_size + t_size / 2;
        uindex_t t_capacity = 0;
        void *t_block;
        if (!__TsDataRoundCapacity(t_wanted, t_capacity) ||
            !TsMemoryReallocate(t_data->bytes, t_capacity, t_block))
            return false;
        t_data->bytes = static_cast<byte_t *>(t_block);
        t_data->capacity = t_capacity;
    }

    uindex_t t_tail = t_data->byte_count - (t_range.offset + t_range.length);
    if (t_tail != 0)
        memmove(t_data->bytes + t_range.offset + p_count, t_data->bytes + t_range.offset + t_range.length, t_tail);
    if (p_count != 0)
        memcpy(t_data->bytes + t_range.offset, p_bytes, p_count);
    t_data->byte_count = uindex_t(t_new_count);
    return true;
}

// Replaces a range with the bytes of [p_other], through an immutable copy
// when [p_other] shares storage with [p_data].
static bool __TsDataReplaceWithData(TsDataRef p_data, TsRange p_range, TsDataRef p_other)
{
    TsDataRef t_source = p_other;
    if (p_other == p_data || __TsDataResolve(p_other) == __TsDataResolve(p_data))
    {
        if (!TsDataCopy(p_other, t_source))
            return false;
    }
    else
        TsValueRetain(t_source);
    __TsDataImpl *t_bytes = __TsDataResolve(t_source);
    bool t_done = __TsDataReplaceBytes(p_data, p_range, t_bytes->bytes, t_bytes->byte_count);
    TsValueRelease(t_source);
    return t_done;
}

bool TsDataAppendBytes(TsDataRef p_data, const byte_t *p_bytes, uindex_t p_count)
{
    return __TsDataReplaceBytes(p_data, TsRange{UINT32_MAX, 0}, p_bytes, p_count);
}

bool TsDataAppend(TsDataRef p_data, TsDataRef p_other)
{
    return __TsDataReplaceWithData(p_data, TsRange{UINT32_MAX, 0}, p_other);
}

bool TsDataPrependBytes(TsDataRef p_data, const byte_t *p_bytes, uindex_t p_count)
{
    return __TsDataReplaceBytes(p_data, TsRange{0, 0}, p_bytes, p_count);
}

bool TsDataPrepend(TsDataRef p_data, TsDataRef p_other)
{
    return __TsDataReplaceWithData(p_data, TsRange{0, 0}, p_other);
}

bool TsDataReplaceBytes(TsDataRef p_data, TsRange p_range, const byte_t *p_bytes, uindex_t p_count)
{
    return __TsDataReplaceBytes(p_data, p_range, p_bytes, p_count);
}

bool TsDataReplace(TsDataRef p_data, TsRange p_range, TsDataRef p_other)
{
    return __TsDataReplaceWithData(p_data, p_range, p_other);
}

// [SECTION] Value-core hooks and start-up

void __TsDataDestroy(TsDataRef p_data)
{
    __TsDataImpl *t_data = __TsDataImp(p_data);
    if (__TsDataIsIndirect(t_data))
        TsValueRelease(t_data->contents);
    else
        TsMemoryDeallocate(t_data->bytes);
}

uint32_t __TsDataHash(TsDataRef p_data)
{
    __TsDataImpl *t_data = __TsDataResolve(p_data);
    return TsHashBytes(t_data->bytes, t_data->byte_count);
}

bool __TsDataIsEqualTo(TsDataRef p_left, TsDataRef p_right)
{
    return TsDataIsEqualTo(p_left, p_right);
}

bool __TsDataImmutableCopy(TsDataRef p_data, bool p_release, TsDataRef &r_copy)
{
    return p_release ? TsDataCopyAndRelease(p_data, r_copy) : TsDataCopy(p_data, r_copy);
}

bool __TsDataInitialize()
{
    return __TsDataCreate(nullptr, 0, 0, 0, kTsEmptyData);
}

void __TsDataFinalize()
{
    TsValueRelease(kTsEmptyData);
    kTsEmptyData = nullptr;
}
