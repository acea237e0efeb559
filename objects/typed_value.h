// Typed values: the self-describing binary form of any storable foundation
// value (null, booleans, numbers, names, strings, data and nested arrays),
// written with the stack-file primitives. Custom property values of stack
// files and the body of the newer array encoding use it.

#ifndef TS_OBJECTS_TYPED_VALUE_H
#define TS_OBJECTS_TYPED_VALUE_H

#include "foundation/foundation.h"
#include "system/system.h"

#include <cstdint>

// The kind byte that opens each typed value.
enum TsTypedValueKind : uint8_t
{
    kTsTypedValueKindNull = 0,
    kTsTypedValueKindFalse = 1,
    kTsTypedValueKindTrue = 2,
    kTsTypedValueKindInteger = 3,    // signed 32-bit, big-endian
    kTsTypedValueKindReal = 4,       // 8-byte double, host order
    kTsTypedValueKindEmptyName = 5,
    kTsTypedValueKindName = 6,       // new string
    kTsTypedValueKindEmptyString = 7,
    kTsTypedValueKindString = 8,     // new string
    kTsTypedValueKindEmptyData = 9,
    kTsTypedValueKindData = 10,      // u32 byte count, then the bytes
    kTsTypedValueKindEmptyArray = 11,
    kTsTypedValueKindSequence = 12,  // u32 count, then the values of keys 1 to count
    kTsTypedValueKindArray = 13,     // u32 count, then key (new string) and value pairs
};

// Arrays nest at most this deep (the outermost array is depth 1). The
// reader fails beyond it rather than recurse on outside input, and the
// writer refuses what the reader would refuse.
constexpr uint32_t kTsTypedValueMaxDepth = 256;

// Writes [p_value] as a typed value: IO_NORMAL, or the first failing
// status. A value with no typed form (lists, sets, custom values), or
// arrays nested deeper than kTsTypedValueMaxDepth, give IO_ERROR; what was
// written before the failure stays written.
IO_stat IO_write_valueref_new(TsValueRef p_value, TsSystemFileHandle *p_handle);

// Reads one typed value into [r_value], a new reference. Every count and
// length is bounded by the bytes left in the file when that is known;
// a bad kind byte, a count beyond the data, a nesting too deep or bytes
// that do not decode give IO_ERROR and release whatever was built.
IO_stat IO_read_valueref_new(TsValueRef &r_value, TsSystemFileHandle *p_handle);

#endif
