// Property rows: one row of a property table binds a property id to a typed
// getter and setter. The generic fetch and store turn a row into a property
// access, converting between exec values and the row's own value type.
// Global properties, object properties and chunk properties all use them.

#ifndef TS_SCRIPT_PROPERTY_INFO_H
#define TS_SCRIPT_PROPERTY_INFO_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/exec_value.h"
#include "script/geometry_types.h"
#include "script/property_codes.h"

#include <type_traits>

// The value type of a row: selects the getter's and setter's signature and
// the conversion the fetch and store make.
enum TsPropertyType : uint32_t
{
    kTsPropertyTypeAny = 0,
    kTsPropertyTypeBool = 1,
    kTsPropertyTypeInt16 = 2,
    kTsPropertyTypeInt32 = 3,
    kTsPropertyTypeUInt16 = 5,
    kTsPropertyTypeUInt32 = 8,
    kTsPropertyTypeDouble = 9,
    kTsPropertyTypeString = 11,
    kTsPropertyTypeBinaryString = 12,
    kTsPropertyTypeRectangle = 14,
    kTsPropertyTypePoint = 15,
    kTsPropertyTypeInt16X2 = 16,
    kTsPropertyTypeInt16X4 = 17,
    kTsPropertyTypeArray = 20,
    kTsPropertyTypeSet = 21,
    kTsPropertyTypeEnum = 22,
    kTsPropertyTypeCustom = 23,
    kTsPropertyTypeOptionalBool = 24,
    kTsPropertyTypeOptionalInt16 = 26,
    kTsPropertyTypeOptionalUInt16 = 27,
    kTsPropertyTypeOptionalUInt32 = 28,
    kTsPropertyTypeOptionalString = 29,
    kTsPropertyTypeOptionalRectangle = 30,
    kTsPropertyTypeOptionalPoint = 31,
    kTsPropertyTypeOptionalEnum = 33,
    kTsPropertyTypeName = 34,
    kTsPropertyTypeLinesOfString = 35,
    kTsPropertyTypeLinesOfUInt = 36,
    kTsPropertyTypeLinesOfDouble = 38,
    kTsPropertyTypeLinesOfPoint = 39,
    kTsPropertyTypeItemsOfUInt = 40,
    // The mixed forms: the getter first says whether the chunk spans runs
    // with different values, which reads as "mixed".
    kTsPropertyTypeMixedBool = 42,
    kTsPropertyTypeMixedInt16 = 43,
    kTsPropertyTypeMixedUInt16ReadOnly = 44,
    kTsPropertyTypeMixedUInt16 = 45,
    kTsPropertyTypeMixedOptionalBool = 47,
    kTsPropertyTypeMixedOptionalInt16 = 48,
    kTsPropertyTypeMixedOptionalUInt8 = 50,
    kTsPropertyTypeMixedOptionalUInt16 = 51,
    kTsPropertyTypeMixedString = 53,
    kTsPropertyTypeMixedCustom = 54,
    kTsPropertyTypeMixedEnum = 55,
    kTsPropertyTypeMixedOptionalEnum = 56,
    kTsPropertyTypeMixedItemsOfUInt = 57,
    kTsPropertyTypeExecValue = 60,
};

// [SECTION] Type information

struct TsExecEnumTypeElementInfo
{
    const char *tag;   // the element's name
    int32_t value;
    bool read_only;    // formats, but a store never matches it
};

struct TsExecEnumTypeInfo
{
    const char *name;  // "Module.Type"
    uindex_t count;
    const TsExecEnumTypeElementInfo *elements;
};

struct TsExecSetTypeElementInfo
{
    const char *tag;
    uint32_t bit;      // bit number, 0 to 31
};

struct TsExecSetTypeInfo
{
    const char *name;
    uindex_t count;
    const TsExecSetTypeElementInfo *elements;
};

// A custom record type: a fixed-size record made from text and back. The
// parse leaves its own error on the context when the text is not one.
struct TsExecCustomTypeInfo
{
    const char *name;
    uindex_t size;
    void (*parse)(TsExecContext &ctxt, TsStringRef p_string, void *r_record);
    void (*format)(TsExecContext &ctxt, const void *p_record, TsStringRef &r_string);
    void (*free)(TsExecContext &ctxt, void *p_record);
};

// [SECTION] Rows

// The getter and setter of a row, stored untyped: the fetch and store call
// them back through the signature the row's type selects (see the thunk
// templates below).
typedef void (*TsPropertyThunk)();

struct TsPropertyInfo
{
    uint32_t property;     // property id (a Properties code)
    bool effective;        // serves the effective form
    uint32_t type;         // TsPropertyType
    const void *type_info; // enumeration, set or custom description; else null
    TsPropertyThunk getter; // null: cannot be read
    TsPropertyThunk setter; // null: read-only
    bool has_effective;    // match only requests whose effective flag equals effective
    bool is_array_prop;    // serves the keyed form
    uint32_t chunk_type;   // text-chunk kind; 0 for whole-object rows
};

// A class's table: its rows and its parent class's table.
struct TsPropertyTable
{
    const TsPropertyTable *parent;
    uint32_t size;
    const TsPropertyInfo *table;
};

// An index over one table's rows that keeps the first match: the position
// of the first row for each (property, effective, keyed) request. Built
// once per table at first use; the rows never change afterwards.
class TsPropertyIndex
{
public:
    // The first row of [p_rows] ([p_count] rows) whose property is
    // [p_property], whose is_array_prop equals [p_keyed], and whose
    // effective flag equals [p_effective] when the row has_effective (or
    // always, with [p_always_compare_effective]); null when none. Rows with
    // a chunk kind never match.
    static const TsPropertyInfo *Find(const TsPropertyInfo *p_rows, uint32_t p_count, uint32_t p_property,
                                      bool p_effective, bool p_keyed, bool p_always_compare_effective = false);
    // The same by a linear scan, the reference the index must agree with.
    static const TsPropertyInfo *Scan(const TsPropertyInfo *p_rows, uint32_t p_count, uint32_t p_property,
                                      bool p_effective, bool p_keyed, bool p_always_compare_effective = false);
};

// [SECTION] Fetch and store

// Calls [p_row]'s getter with outputs of its type, then (unless the context
// is in error) makes [r_value] from what it got. [p_target] goes to the
// getter untouched.
void TsExecFetchProperty(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &r_value);
// Converts [p_value] (consumed) to [p_row]'s type and calls its setter;
// a failed conversion or type rule leaves its error and calls nothing.
void TsExecStoreProperty(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue p_value);

// The compound forms (two and four integers, optional, list and mixed
// codes): false when [p_row]'s type is none of them. The accessors' shapes:
// two or four integers (context, target, int32_t values[n]) read and
// (context, target, const int32_t *) write; an optional value (context,
// target, A *&) where the getter fills the place it is given or hands back
// null for none, and the setter takes A * (null for empty); a list
// (context, target, uindex_t &count, A *&elements) with elements in a new
// array that the fetch frees (releasing strings), and (context, target,
// uindex_t count, const A *elements); a mixed getter takes bool &mixed
// before its value.
bool TsExecFetchPropertyForm(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &r_value);
[[nodiscard]] bool TsExecStorePropertyForm(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &p_value);

void TsExecFormatEnum(TsExecContext &ctxt, const TsExecEnumTypeInfo *p_info, int32_t p_value, TsExecValue &r_value);
void TsExecFormatSet(TsExecContext &ctxt, const TsExecSetTypeInfo *p_info, uint32_t p_bits, TsExecValue &r_value);
void TsExecParseEnum(TsExecContext &ctxt, const TsExecEnumTypeInfo *p_info, TsExecValue p_value, int32_t &r_value);
void TsExecParseSet(TsExecContext &ctxt, const TsExecSetTypeInfo *p_info, TsExecValue p_value, uint32_t &r_bits);

// [SECTION] Thunks
// Each adapts one accessor F(context, value) to the row signature
// (context, target, value); a keyed one passes the key name as the target.
// The fetch and store call a row through the signature of its type: a
// custom record (a class that is no rectangle, point or exec value) travels
// as an untyped pointer, every other value as itself, so a thunk's own type
// is the type it is called through.

template <typename T>
constexpr bool kTsPropertyIsRecord = std::is_class_v<T> && !std::is_same_v<T, TsRectangle> &&
                                     !std::is_same_v<T, TsPoint> && !std::is_same_v<T, TsExecValue>;

// How a getter's thunk takes the value of its accessor's A &.
template <typename A, typename = void> struct TsPropertyOut
{
    typedef A &type;
    static A &get(type p_value) { return p_value; }
};
template <typename A> struct TsPropertyOut<A, std::enable_if_t<kTsPropertyIsRecord<A>>>
{
    typedef void *type;
    static A &get(type p_value) { return *static_cast<A *>(p_value); }
};

// How a setter's thunk takes the value of its accessor's A.
template <typename A, typename = void> struct TsPropertyIn
{
    typedef A type;
    static A get(type p_value) { return p_value; }
};
template <typename A>
struct TsPropertyIn<A, std::enable_if_t<kTsPropertyIsRecord<std::remove_cv_t<std::remove_reference_t<A>>>>>
{
    typedef const void *type;
    static A get(type p_value) { return *static_cast<const std::remove_reference_t<A> *>(p_value); }
};

template <typename A, void (*F)(TsExecContext &, A &)>
void TsPropertyGetThunk(TsExecContext &ctxt, void *, typename TsPropertyOut<A>::type r_value)
{
    F(ctxt, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (*F)(TsExecContext &, A)>
void TsPropertySetThunk(TsExecContext &ctxt, void *, typename TsPropertyIn<A>::type p_value)
{
    F(ctxt, TsPropertyIn<A>::get(p_value));
}

// Custom records travel as untyped pointers through the row.
template <typename A, void (*F)(TsExecContext &, A &)>
void TsPropertyGetRecordThunk(TsExecContext &ctxt, void *, void *r_record)
{
    F(ctxt, *static_cast<A *>(r_record));
}

template <typename A, void (*F)(TsExecContext &, const A &)>
void TsPropertySetRecordThunk(TsExecContext &ctxt, void *, const void *p_record)
{
    F(ctxt, *static_cast<const A *>(p_record));
}

template <typename A, void (*F)(TsExecContext &, TsNameRef, A &)>
void TsPropertyGetArrayThunk(TsExecContext &ctxt, void *p_key, typename TsPropertyOut<A>::type r_value)
{
    F(ctxt, static_cast<TsNameRef>(p_key), TsPropertyOut<A>::get(r_value));
}

template <typename A, void (*F)(TsExecContext &, TsNameRef, A)>
void TsPropertySetArrayThunk(TsExecContext &ctxt, void *p_key, typename TsPropertyIn<A>::type p_value)
{
    F(ctxt, static_cast<TsNameRef>(p_key), TsPropertyIn<A>::get(p_value));
}

template <typename A, typename B, void (*F)(TsExecContext &, B &, A *&)>
void TsPropertyGetListThunk(TsExecContext &ctxt, void *, B &r_count, A *&r_values)
{
    F(ctxt, r_count, r_values);
}

template <typename A, typename B, void (*F)(TsExecContext &, B, const A *)>
void TsPropertySetListThunk(TsExecContext &ctxt, void *, B p_count, const A *p_values)
{
    F(ctxt, p_count, p_values);
}

// Two or four integers travel as a fixed array.
template <void (*F)(TsExecContext &, int32_t *)>
void TsPropertyGetIntegersThunk(TsExecContext &ctxt, void *, int32_t *r_values)
{
    F(ctxt, r_values);
}

template <void (*F)(TsExecContext &, const int32_t *)>
void TsPropertySetIntegersThunk(TsExecContext &ctxt, void *, const int32_t *p_values)
{
    F(ctxt, p_values);
}

#define TS_PROPERTY_GETTER(m_type, m_function)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyGetThunk<m_type, m_function>)
#define TS_PROPERTY_SETTER(m_type, m_function)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsPropertySetThunk<m_type, m_function>)
#define TS_PROPERTY_RECORD_GETTER(m_type, m_function)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyGetRecordThunk<m_type, m_function>)
#define TS_PROPERTY_RECORD_SETTER(m_type, m_function)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsPropertySetRecordThunk<m_type, m_function>)
#define TS_PROPERTY_ARRAY_GETTER(m_type, m_function)                                                               \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyGetArrayThunk<m_type, m_function>)
#define TS_PROPERTY_ARRAY_SETTER(m_type, m_function)                                                               \
    reinterpret_cast<TsPropertyThunk>(&TsPropertySetArrayThunk<m_type, m_function>)
#define TS_PROPERTY_LIST_GETTER(m_type, m_count, m_function)                                                       \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyGetListThunk<m_type, m_count, m_function>)
#define TS_PROPERTY_LIST_SETTER(m_type, m_count, m_function)                                                       \
    reinterpret_cast<TsPropertyThunk>(&TsPropertySetListThunk<m_type, m_count, m_function>)

#define TS_PROPERTY_INTEGERS_GETTER(m_function)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsPropertyGetIntegersThunk<m_function>)
#define TS_PROPERTY_INTEGERS_SETTER(m_function)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsPropertySetIntegersThunk<m_function>)

#endif
