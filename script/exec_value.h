// Exec values: the small tagged values expressions evaluate into, holding
// either one reference to a foundation value or an unboxed scalar, and the
// functions that release, copy and convert them between tags.

#ifndef TS_SCRIPT_EXEC_VALUE_H
#define TS_SCRIPT_EXEC_VALUE_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

#include <cstring>

class TsExecContext;

// The tag of an exec value. 1 to 7 are the reference forms; 8, 9, 11 and 12
// the number forms.
enum TsExecValueType : uint32_t
{
    kTsExecValueTypeNone = 0,         // nothing, or a reference to kTsNull
    kTsExecValueTypeValueRef = 1,     // any value
    kTsExecValueTypeBooleanRef = 2,
    kTsExecValueTypeStringRef = 3,
    kTsExecValueTypeNameRef = 4,
    kTsExecValueTypeDataRef = 5,
    kTsExecValueTypeArrayRef = 6,
    kTsExecValueTypeNumberRef = 7,
    kTsExecValueTypeUInt = 8,         // unsigned 32-bit
    kTsExecValueTypeInt = 9,          // signed 32-bit
    kTsExecValueTypeBool = 10,
    kTsExecValueTypeDouble = 11,
    kTsExecValueTypeFloat = 12,       // no operation produces or asks for it
    kTsExecValueTypeChar = 13,        // one native byte
    kTsExecValueTypePoint = 14,
    kTsExecValueTypeColor = 15,
    kTsExecValueTypeRectangle = 16,
};

// Storage large enough for the largest form, then the tag. A reference form
// (or tag 0 with a reference present) owns one reference.
struct TsExecValue
{
    union
    {
        TsValueRef valueref_value;
        TsBooleanRef booleanref_value;
        TsStringRef stringref_value;
        TsNameRef nameref_value;
        TsDataRef dataref_value;
        TsArrayRef arrayref_value;
        TsNumberRef numberref_value;
        uint32_t uint_value;
        int32_t int_value;
        bool bool_value;
        double double_value;
        float float_value;
        char_t char_value;
        TsPoint point_value;
        TsColor color_value;
        TsRectangle rectangle_value;
    };
    TsExecValueType type;
};

// True for the reference tags 1 to 7.
inline bool TsExecTypeIsValueRef(TsExecValueType p_type)
{
    return p_type >= kTsExecValueTypeValueRef && p_type <= kTsExecValueTypeNumberRef;
}
// Releases the reference of a tag 0 to 7, then sets the tag to 0 and clears
// the storage. (Inline with the two below: every operand and store passes
// through them.)
inline void TsExecTypeRelease(TsExecValue &x_value)
{
    if (x_value.type <= kTsExecValueTypeNumberRef)
        TsValueRelease(x_value.valueref_value);
    memset(&x_value, 0, sizeof(x_value));
    x_value.type = kTsExecValueTypeNone;
}
// Copies [p_source] into [r_destination]: a reference with a new reference,
// anything else bit for bit.
inline void TsExecTypeCopy(const TsExecValue &p_source, TsExecValue &r_destination)
{
    r_destination = p_source;
    if (p_source.type <= kTsExecValueTypeNumberRef && p_source.valueref_value != nullptr)
        TsValueRetain(p_source.valueref_value);
}
// Stores [p_value], taking over the caller's reference, with the tag its kind
// gives: null 0, boolean 2, number 7, name 4, string 3, data 5, array 6,
// anything else 1.
void TsExecTypeSetValueRef(TsExecValue &r_value, TsValueRef p_value);
// Converts the [p_from_type] storage at [p_from] into the [p_to_type]
// storage at [r_to], always consuming the source. On failure the context's
// status becomes 0 (error) and [r_to] is not set; no error entry is added.
void TsExecTypeConvertAndReleaseAlways(TsExecContext &ctxt, TsExecValueType p_from_type, void *p_from, TsExecValueType p_to_type, void *r_to);
// The value reference [x_value] holds, borrowed: any other tag is first
// boxed in place under the default settings, so that a number reads the same
// whoever asks. The empty string, [x_value] left at tag 0, when that fails.
TsValueRef TsExecTypeBoxInPlace(TsExecValue &x_value);

#endif
