// Typed values: one kind byte, then the payload of the kind. The reader
// treats its input as hostile: arrays nest to a fixed depth, and every
// count and length is checked against the bytes left in the file before
// anything is allocated or looped over.

#include "objects/typed_value.h"

#include "foundation/foundation-array.h"
#include "objects/stack_file_io.h"

// [SECTION] Writing

static IO_stat IO_write_typed_string(TsStringRef p_string, TsSystemFileHandle *p_handle)
{
    // Strings inside typed values always take the new form.
    return IO_write_stringref_new(p_string, true, 2, p_handle);
}

// Arrays and their elements write each other in turn, so one of the two must be declared ahead.
// [p_depth] is the level an array standing at this place would have: 1 at the top, one more inside
// each array.
static IO_stat IO_write_typed_value(TsValueRef p_value, uint32_t p_depth, TsSystemFileHandle *p_handle);

// True when every element of the sequence [p_array] is found under the
// plain decimal text of its index; keys such as "01" pass the sequence test
// but would be lost by the index form.
static bool IO_typed_array_fetches_by_index(TsArrayRef p_array)
{
    uindex_t t_count = TsArrayGetCount(p_array);
    // Indices start at 1, as the reader counts them, so that a value's place in the sequence form
    // stands for the same key on both sides.
    for (uindex_t i = 1; i <= t_count; i++)
    {
        TsValueRef t_element = nullptr;
        if (!TsArrayFetchValueAtIndex(p_array, index_t(i), t_element))
            return false;
    }
    return true;
}

// Writes an array in the shortest form that loses nothing: a lone kind byte when empty, values
// alone when the keys are exactly 1 to count, key and value pairs otherwise. The choice is made
// before the kind byte goes out, since nothing written is taken back.
static IO_stat IO_write_typed_array(TsArrayRef p_array, uint32_t p_depth, TsSystemFileHandle *p_handle)
{
    // Tested before the depth: an empty array recurses no further, and the reader takes its kind
    // byte without looking at the depth either. An empty array inside the 256th level is therefore
    // still written, while one with elements there is refused.
    if (TsArrayIsEmpty(p_array))
        return IO_write_uint1(kTsTypedValueKindEmptyArray, p_handle);
    if (p_depth > kTsTypedValueMaxDepth)
        return IO_ERROR;

    uindex_t t_count = TsArrayGetCount(p_array);
    if (TsArrayIsSequence(p_array) && IO_typed_array_fetches_by_index(p_array))
    {
        IO_stat t_stat = IO_write_uint1(kTsTypedValueKindSequence, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint4(t_count, p_handle);
        // The status is part of the loop's condition, so the first failing write ends the loop and
        // is the status returned.
        for (uindex_t i = 1; t_stat == IO_NORMAL && i <= t_count; i++)
        {
            TsValueRef t_element = nullptr;
            if (!TsArrayFetchValueAtIndex(p_array, index_t(i), t_element))
                return IO_ERROR;
            t_stat = IO_write_typed_value(t_element, p_depth + 1, p_handle);
        }
        return t_stat;
    }

    IO_stat t_stat = IO_write_uint1(kTsTypedValueKindArray, p_handle);
    if (t_stat == IO_NORMAL)
        t_stat = IO_write_uint4(t_count, p_handle);
    // The order in which the iteration gives the pairs does not matter to the reader, which stores
    // each value under the key written before it.
    uintptr_t t_position = 0;
    TsNameRef t_key = nullptr;
    TsValueRef t_element = nullptr;
    while (t_stat == IO_NORMAL && TsArrayIterate(p_array, t_position, t_key, t_element))
    {
        // A key has no kind byte of its own: the reader knows from the array's kind that a string
        // comes before each value.
        t_stat = IO_write_typed_string(TsNameGetString(t_key), p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_typed_value(t_element, p_depth + 1, p_handle);
    }
    return t_stat;
}

// Writes the kind byte and then the payload. Each branch returns at once when the kind byte fails,
// so no payload follows a missing kind. Only the array branch uses [p_depth].
static IO_stat IO_write_typed_value(TsValueRef p_value, uint32_t p_depth, TsSystemFileHandle *p_handle)
{
    switch (TsValueGetTypeCode(p_value))
    {
    case kTsValueTypeCodeNull:
        return IO_write_uint1(kTsTypedValueKindNull, p_handle);
    case kTsValueTypeCodeBoolean:
        // Booleans are compared by reference, not by content: what is not kTsFalse itself is
        // written as true.
        return IO_write_uint1(p_value == kTsFalse ? kTsTypedValueKindFalse : kTsTypedValueKindTrue, p_handle);
    case kTsValueTypeCodeNumber:
    {
        TsNumberRef t_number = static_cast<TsNumberRef>(p_value);
        // The number's own representation picks the kind, so an integer comes back as an integer
        // and a real as a real. With the kind byte they take 5 and 9 bytes.
        if (TsNumberIsInteger(t_number))
        {
            IO_stat t_stat = IO_write_uint1(kTsTypedValueKindInteger, p_handle);
            return t_stat != IO_NORMAL ? t_stat : IO_write_int4(TsNumberFetchAsInteger(t_number), p_handle);
        }
        IO_stat t_stat = IO_write_uint1(kTsTypedValueKindReal, p_handle);
        return t_stat != IO_NORMAL ? t_stat : IO_write_real8(TsNumberFetchAsReal(t_number), p_handle);
    }
    case kTsValueTypeCodeName:
    {
        TsNameRef t_name = static_cast<TsNameRef>(p_value);
        // The empty name has a kind to itself and takes one byte, where the general form would
        // need a compact length as well. Empty strings, data and arrays are treated the same way.
        if (TsNameIsEmpty(t_name))
            return IO_write_uint1(kTsTypedValueKindEmptyName, p_handle);
        IO_stat t_stat = IO_write_uint1(kTsTypedValueKindName, p_handle);
        return t_stat != IO_NORMAL ? t_stat : IO_write_typed_string(TsNameGetString(t_name), p_handle);
    }
    case kTsValueTypeCodeString:
    {
        TsStringRef t_string = static_cast<TsStringRef>(p_value);
        if (TsStringIsEmpty(t_string))
            return IO_write_uint1(kTsTypedValueKindEmptyString, p_handle);
        IO_stat t_stat = IO_write_uint1(kTsTypedValueKindString, p_handle);
        return t_stat != IO_NORMAL ? t_stat : IO_write_typed_string(t_string, p_handle);
    }
    case kTsValueTypeCodeData:
    {
        TsDataRef t_data = static_cast<TsDataRef>(p_value);
        if (TsDataIsEmpty(t_data))
            return IO_write_uint1(kTsTypedValueKindEmptyData, p_handle);
        // The count goes first because the bytes may hold anything and cannot mark their own end.
        // Three bytes of data take 8 in the file: kind, four of count, three of content.
        uindex_t t_length = TsDataGetLength(t_data);
        IO_stat t_stat = IO_write_uint1(kTsTypedValueKindData, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write_uint4(t_length, p_handle);
        if (t_stat == IO_NORMAL)
            t_stat = IO_write(TsDataGetBytePtr(t_data), t_length, 1, p_handle);
        return t_stat;
    }
    case kTsValueTypeCodeArray:
        // The depth is passed on unchanged, since it is already this array's own level; the array
        // adds one for its elements.
        return IO_write_typed_array(static_cast<TsArrayRef>(p_value), p_depth, p_handle);
    default:
        // Lists, sets and custom values have no typed form.
        return IO_ERROR;
    }
}

IO_stat IO_write_valueref_new(TsValueRef p_value, TsSystemFileHandle *p_handle)
{
    // A null pointer has no type code to switch on. The null value, kTsNull, is something else and
    // is written as a kind byte.
    if (p_value == nullptr)
        return IO_ERROR;
    return IO_write_typed_value(p_value, 1, p_handle);
}

// [SECTION] Reading

namespace
{

// The handle being read and what is known of the bytes left in it.
struct TsTypedValueReader
{
    // Borrowed: the reader never closes it.
    TsSystemFileHandle *handle;
    uint64_t left; // bytes not yet consumed, when bounded
    bool bounded;  // false when the handle cannot say its size (a pipe)

    // Accounts for [p_count] bytes about to be read; false when the file
    // cannot hold them.
    bool Take(uint64_t p_count)
    {
        if (!bounded)
            return true;
        // Compared before the subtraction, so that [left] cannot wrap below zero. A refused count
        // leaves [left] as it was.
        if (p_count > left)
            return false;
        left -= p_count;
        return true;
    }
    // True when [p_count] items of at least [p_each] bytes can still follow.
    bool Holds(uint64_t p_count, uint64_t p_each) const { return !bounded || p_count <= left / p_each; }
};

} // namespace

// The smallest typed value is its kind byte; the smallest key is an empty
// compact length (2 bytes).
static const uint64_t kTsTypedValueMinSize = 1;
// Together with the value's kind byte this makes 3 bytes the least that a keyed element can take.
static const uint64_t kTsTypedValueMinKeySize = 2;

// Like the other readers here, it accounts for the bytes with Take before reading them, so that
// [left] keeps step with the handle's position.
static IO_stat IO_read_typed_u32(TsTypedValueReader &x_reader, uint32_t &r_value)
{
    if (!x_reader.Take(4))
        return IO_ERROR;
    return IO_read_uint4(r_value, x_reader.handle);
}

// A new-form string: compact length, then that many UTF-8 bytes.
static IO_stat IO_read_typed_string(TsTypedValueReader &x_reader, TsStringRef &r_string)
{
    uint16_t t_first = 0;
    if (!x_reader.Take(2))
        return IO_ERROR;
    IO_stat t_stat = IO_read_uint2(t_first, x_reader.handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // Lengths up to 32767 fit the first word. Its top bit says that a second word follows with the
    // higher bits.
    uint32_t t_count = t_first;
    if ((t_first & 0x8000) != 0)
    {
        uint16_t t_second = 0;
        if (!x_reader.Take(2))
            return IO_ERROR;
        t_stat = IO_read_uint2(t_second, x_reader.handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        // The first word gives the low 15 bits, the second the rest. For 40000 the words are
        // 0x9C40 and 1: 1 << 15 is 32768, and 0x1C40 adds 7232. The largest result is INT32_MAX,
        // so the shift loses nothing.
        t_count = uint32_t(t_second) << 15 | (t_first & 0x7FFF);
    }
    if (t_count == 0)
    {
        // Retained although it is a shared constant, because the caller releases this result like
        // one made here.
        r_string = TsValueRetain(kTsEmptyString);
        return IO_NORMAL;
    }
    // Comes before the read that allocates: in a bounded file, a length larger than what is left
    // fails here and costs no memory.
    if (!x_reader.Take(t_count))
        return IO_ERROR;
    char *t_bytes = nullptr;
    t_stat = IO_read_counted_bytes(t_bytes, t_count, x_reader.handle);
    if (t_stat != IO_NORMAL)
        return t_stat;
    TsStringRef t_string = nullptr;
    bool t_made = TsStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_bytes), t_count, kTsStringEncodingUTF8,
                                          false, t_string);
    // The buffer is freed whether or not the string was made, so this must stay ahead of the test.
    TsMemoryDeallocate(t_bytes);
    if (!t_made)
        return IO_ERROR;
    r_string = t_string;
    return IO_NORMAL;
}

static IO_stat IO_read_typed_name(TsTypedValueReader &x_reader, TsNameRef &r_name)
{
    TsStringRef t_string = nullptr;
    IO_stat t_stat = IO_read_typed_string(x_reader, t_string);
    // The status travels with the string, so a failed read needs no branch here; [t_string] is
    // still null in that case.
    return IO_name_from_string(t_stat, t_string, r_name);
}

static IO_stat IO_read_typed_value(TsTypedValueReader &x_reader, uint32_t p_depth, TsValueRef &r_value);

// Reads both array forms, [p_kind] telling whether keys are present. The array is filled while
// mutable and handed over as an immutable one; [r_value] is set only on success.
static IO_stat IO_read_typed_array(TsTypedValueReader &x_reader, uint8_t p_kind, uint32_t p_depth, TsValueRef &r_value)
{
    // Checked on entry, before the count is read, so that nested kind bytes alone cannot drive the
    // recursion past 256 levels.
    if (p_depth > kTsTypedValueMaxDepth)
        return IO_ERROR;
    uint32_t t_count = 0;
    IO_stat t_stat = IO_read_typed_u32(x_reader, t_count);
    if (t_stat != IO_NORMAL)
        return t_stat;
    // The count is tested against the smallest size of an element: with 300 bytes left, a keyed
    // array may claim at most 100 elements and a sequence 300. Holds consumes nothing; the
    // elements take their bytes as they are read.
    bool t_keyed = p_kind == kTsTypedValueKindArray;
    // Every element needs bytes of its own, and indices stay positive.
    if (t_count > uint32_t(INT32_MAX) ||
        !x_reader.Holds(t_count, t_keyed ? kTsTypedValueMinKeySize + kTsTypedValueMinSize : kTsTypedValueMinSize))
        return IO_ERROR;

    TsArrayRef t_array = nullptr;
    if (!TsArrayCreateMutable(t_array))
        return IO_ERROR;
    // The count is at most INT32_MAX by now, so [i] cannot wrap and its cast to index_t stays
    // positive.
    for (uint32_t i = 1; t_stat == IO_NORMAL && i <= t_count; i++)
    {
        // Key and element start as null in each turn, so a turn that fails early does not release
        // what an earlier turn has already let go.
        TsNameRef t_key = nullptr;
        if (t_keyed)
            t_stat = IO_read_typed_name(x_reader, t_key);
        TsValueRef t_element = nullptr;
        if (t_stat == IO_NORMAL)
            t_stat = IO_read_typed_value(x_reader, p_depth + 1, t_element);
        if (t_stat == IO_NORMAL)
        {
            bool t_stored = t_keyed ? TsArrayStoreValue(t_array, true, t_key, t_element)
                                    : TsArrayStoreValueAtIndex(t_array, index_t(i), t_element);
            if (!t_stored)
                t_stat = IO_ERROR;
        }
        // Reached on success and failure alike: these are the turn's own references, apart from
        // what the array holds.
        TsValueRelease(t_element);
        TsValueRelease(t_key);
    }

    TsArrayRef t_finished = nullptr;
    // On success the copy has taken [t_array] with it. On failure it is still held here and is
    // released below, with the elements stored so far.
    if (t_stat == IO_NORMAL && !TsArrayCopyAndRelease(t_array, t_finished))
        t_stat = IO_ERROR;
    if (t_stat != IO_NORMAL)
    {
        TsValueRelease(t_array);
        return t_stat;
    }
    r_value = t_finished;
    return IO_NORMAL;
}

// Reads the kind byte, then what that kind calls for. On success [r_value] is a new reference; on
// failure it is not touched.
static IO_stat IO_read_typed_value(TsTypedValueReader &x_reader, uint32_t p_depth, TsValueRef &r_value)
{
    uint8_t t_kind = 0;
    if (!x_reader.Take(1))
        return IO_ERROR;
    IO_stat t_stat = IO_read_uint1(t_kind, x_reader.handle);
    if (t_stat != IO_NORMAL)
        return t_stat;

    switch (t_kind)
    {
    case kTsTypedValueKindNull:
        // The constants are retained, so that the caller can release any result without asking
        // whether it was shared or newly made.
        r_value = TsValueRetain(kTsNull);
        return IO_NORMAL;
    case kTsTypedValueKindFalse:
        r_value = TsValueRetain(kTsFalse);
        return IO_NORMAL;
    case kTsTypedValueKindTrue:
        r_value = TsValueRetain(kTsTrue);
        return IO_NORMAL;
    case kTsTypedValueKindEmptyName:
        r_value = TsValueRetain(kTsEmptyName);
        return IO_NORMAL;
    case kTsTypedValueKindEmptyString:
        r_value = TsValueRetain(kTsEmptyString);
        return IO_NORMAL;
    case kTsTypedValueKindEmptyData:
        r_value = TsValueRetain(kTsEmptyData);
        return IO_NORMAL;
    case kTsTypedValueKindEmptyArray:
        r_value = TsValueRetain(kTsEmptyArray);
        return IO_NORMAL;

    case kTsTypedValueKindInteger:
    {
        int32_t t_integer = 0;
        if (!x_reader.Take(4))
            return IO_ERROR;
        t_stat = IO_read_int4(t_integer, x_reader.handle);
        TsNumberRef t_number = nullptr;
        if (t_stat == IO_NORMAL && !TsNumberCreateWithInteger(t_integer, t_number))
            t_stat = IO_ERROR;
        if (t_stat == IO_NORMAL)
            r_value = t_number;
        return t_stat;
    }
    case kTsTypedValueKindReal:
    {
        double t_real = 0;
        if (!x_reader.Take(8))
            return IO_ERROR;
        t_stat = IO_read_real8(t_real, x_reader.handle);
        TsNumberRef t_number = nullptr;
        if (t_stat == IO_NORMAL && !TsNumberCreateWithReal(t_real, t_number))
            t_stat = IO_ERROR;
        if (t_stat == IO_NORMAL)
            r_value = t_number;
        return t_stat;
    }
    case kTsTypedValueKindName:
    {
        TsNameRef t_name = nullptr;
        t_stat = IO_read_typed_name(x_reader, t_name);
        if (t_stat == IO_NORMAL)
            r_value = t_name;
        return t_stat;
    }
    case kTsTypedValueKindString:
    {
        TsStringRef t_string = nullptr;
        t_stat = IO_read_typed_string(x_reader, t_string);
        if (t_stat == IO_NORMAL)
            r_value = t_string;
        return t_stat;
    }
    case kTsTypedValueKindData:
    {
        uint32_t t_length = 0;
        t_stat = IO_read_typed_u32(x_reader, t_length);
        if (t_stat != IO_NORMAL)
            return t_stat;
        if (!x_reader.Take(t_length))
            return IO_ERROR;
        char *t_bytes = nullptr;
        t_stat = IO_read_counted_bytes(t_bytes, t_length, x_reader.handle);
        if (t_stat != IO_NORMAL)
            return t_stat;
        TsDataRef t_data = nullptr;
        // On success the data object takes over the buffer instead of copying it. On failure the
        // buffer is still ours, hence the deallocation in this branch only.
        if (!TsDataCreateWithBytesAndRelease(reinterpret_cast<byte_t *>(t_bytes), t_length, t_data))
        {
            TsMemoryDeallocate(t_bytes);
            return IO_ERROR;
        }
        r_value = t_data;
        return IO_NORMAL;
    }
    case kTsTypedValueKindSequence:
    case kTsTypedValueKindArray:
        return IO_read_typed_array(x_reader, t_kind, p_depth, r_value);
    // An unknown kind ends the whole read: its payload has no known length, so there is no way to
    // step over it to the next value.
    default:
        return IO_ERROR;
    }
}

IO_stat IO_read_valueref_new(TsValueRef &r_value, TsSystemFileHandle *p_handle)
{
    if (p_handle == nullptr)
        return IO_ERROR;
    // Starts out unbounded, and gets a limit only if the handle gives a usable position and size.
    TsTypedValueReader t_reader = {p_handle, 0, false};
    int64_t t_position = TsS_tell(p_handle);
    int64_t t_size = TsS_fsize(p_handle);
    // A handle that reports no size beyond its position (a pipe, a custom
    // handle) is read unbounded: its reads still fail at the end of the data.
    if (t_position >= 0 && t_size > t_position)
    {
        // Counted from the current position, as the value may lie in the middle of a file: at 400
        // in a file of 1000 bytes, 600 are left. What follows this value is counted too, so the
        // limit is an upper bound.
        t_reader.left = uint64_t(t_size - t_position);
        t_reader.bounded = true;
    }
    return IO_read_typed_value(t_reader, 1, r_value);
}
