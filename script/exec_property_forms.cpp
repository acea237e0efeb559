// The compound value forms of property rows: two and four integers, the
// optional forms (no value reads and writes as empty), lists of strings,
// numbers and points cut at line feeds or commas, and the mixed forms whose
// getter can report that a text chunk spans runs with different values.
// The plain forms live in exec_property.cpp, which hands these over.

#include "script/property_info.h"

#include "script/error_codes.h"
#include "script/native_text.h"
#include "script/number_format.h"

#include <cstring>

// The text a mixed getter's value reads as when the chunk's runs differ.
static const char kTsPropertyMixedText[] = "mixed";

// The break point of a lines-of-points value: an empty line.
static const int16_t kTsPropertyPointBreak = -32768;

// [SECTION] Calling the row's accessors

template <typename... A> static void TsPropertyCallGetterWith(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, A &...r_values)
{
    // The row keeps its getter under one general pointer type, so the cast must spell the real
    // signature. A is deduced or named at the call and becomes a list of references: <bool,
    // uint32_t> calls a getter taking (context, target, bool &, uint32_t &). A row whose getter
    // has another signature makes this call undefined.
    reinterpret_cast<void (*)(TsExecContext &, void *, A &...)>(p_row->getter)(ctxt, p_target, r_values...);
}

template <typename... A> static void TsPropertyCallSetterWith(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, A... p_values)
{
    // Setter arguments go by value, and A must match the setter's parameters exactly. That is why
    // callers name the type where deduction would pick another: an int32_t array would deduce
    // int32_t *, while the integer setters take const int32_t *.
    reinterpret_cast<void (*)(TsExecContext &, void *, A...)>(p_row->setter)(ctxt, p_target, p_values...);
}

// Takes over the caller's reference to p_string. On success it moves into r_value without a
// retain; on failure it is released here and the context goes into error. Either way the caller
// must not release it afterwards.
static bool TsPropertyStringOut(TsExecContext &ctxt, bool p_made, TsStringRef p_string, TsExecValue &r_value)
{
    if (!p_made)
    {
        TsValueRelease(p_string);
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    r_value.stringref_value = p_string;
    r_value.type = kTsExecValueTypeStringRef;
    return true;
}

static void TsPropertyEmptyOut(TsExecValue &r_value)
{
    // The empty string is a shared constant, so it is retained to give r_value a reference of its
    // own, which whoever consumes the value can release like one from a newly made string.
    r_value.stringref_value = TsValueRetain(kTsEmptyString);
    r_value.type = kTsExecValueTypeStringRef;
}

// The result is tagged as a string whatever the row's own value type is, so a reader of a mixed
// number row must be ready for text as well as a number.
static void TsPropertyMixedOut(TsExecContext &ctxt, TsExecValue &r_value)
{
    TsStringRef t_string = nullptr;
    bool t_made = TsStringCreateWithCString(kTsPropertyMixedText, t_string);
    TsPropertyStringOut(ctxt, t_made, t_string, r_value);
}

// True when [p_value] is an untyped value that is empty: the optional forms
// pass no value to the setter then.
static bool TsPropertyIsEmptyValue(const TsExecValue &p_value)
{
    // The tag is tested first because valueref_value is meaningful here just for a reference. A
    // value tagged as a string does not count, even when it has no characters; it goes on to the
    // conversion.
    return p_value.type == kTsExecValueTypeValueRef && TsValueIsEmpty(p_value.valueref_value);
}

// Consumes p_value whatever the outcome, so callers must not release it again. On false r_out may
// be unwritten. The test looks at the context as a whole, so an error that was there before the
// call also gives false.
static bool TsPropertyConvertTo(TsExecContext &ctxt, TsExecValue &p_value, TsExecValueType p_type, void *r_out)
{
    // The address of the whole value is passed as the address of its storage, which works because
    // the value members lie at the start of TsExecValue. Moving the type field to the front would
    // break this call.
    TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, p_type, r_out);
    return !ctxt.HasError();
}

// [SECTION] Two and four integers

static bool TsPropertyFormatIntegers(TsExecContext &ctxt, const int32_t *p_values, uindex_t p_count, TsExecValue &r_value)
{
    TsStringRef t_string = nullptr;
    // A count other than 2 takes the four number branch, so p_values must then have four entries.
    // With 2 and the values 10 and -5 the text is "10,-5".
    bool t_made = p_count == 2 ? TsStringFormat(t_string, "%d,%d", p_values[0], p_values[1])
                               : TsStringFormat(t_string, "%d,%d,%d,%d", p_values[0], p_values[1], p_values[2], p_values[3]);
    return TsPropertyStringOut(ctxt, t_made, t_string, r_value);
}

// The text form of [p_count] (2 or 4) 16-bit numbers into [r_values]; the
// form's own error when the text is not one.
static bool TsPropertyParseIntegers(TsExecContext &ctxt, TsExecValue &p_value, uindex_t p_count, int32_t *r_values)
{
    TsStringRef t_string = nullptr;
    if (!TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeStringRef, &t_string))
        return false;
    // The parsers fill 16-bit variables, while the setters take a pointer to 32-bit ones. The
    // numbers are therefore read here first and widened one by one below, which keeps the sign.
    int16_t t_parts[4] = {};
    bool t_parsed = p_count == 2 ? TsU_stoi2x2(t_string, t_parts[0], t_parts[1])
                                 : TsU_stoi2x4(t_string, t_parts[0], t_parts[1], t_parts[2], t_parts[3]);
    // Released before the result is looked at, so that the failing and the succeeding path both
    // drop the text once.
    TsValueRelease(t_string);
    if (!t_parsed)
    {
        ctxt.LegacyThrow(p_count == 2 ? kTsExecErrorPropertyTwoIntegers : kTsExecErrorPropertyFourIntegers);
        return false;
    }
    for (uindex_t i = 0; i < p_count; i++)
        r_values[i] = t_parts[i];
    return true;
}

// [SECTION] Lists

// A list form: the delimiter, how a piece reads, and the error of a piece
// that does not.
enum TsPropertyListKind
{
    // The kind stands in for the element type wherever an array travels as a void pointer. A new
    // kind needs a case in the join, split and size functions and in the accessor switches of
    // fetch and store, all agreeing on one element type.
    kTsPropertyListStrings,
    kTsPropertyListUInts,
    kTsPropertyListDoubles,
    kTsPropertyListPoints,
};

// Builds the text of an array it only borrows; the caller still frees the elements. The kind must
// match the real element type, since it alone decides how p_elements is cast. A count of 0 never
// touches p_elements, so null is fine then.
static bool TsPropertyJoin(TsExecContext &ctxt, TsPropertyListKind p_kind, char p_delimiter, uindex_t p_count,
                           const void *p_elements, TsExecValue &r_value)
{
    TsListRef t_list = nullptr;
    bool t_success = TsListCreateMutable(p_delimiter, t_list);
    for (uindex_t i = 0; t_success && i < p_count; i++)
        switch (p_kind)
        {
        case kTsPropertyListStrings:
        {
            TsStringRef t_element = static_cast<const TsStringRef *>(p_elements)[i];
            // A null entry still adds an empty piece. Skipping it would move the later strings up
            // by one line.
            t_success = TsListAppend(t_list, t_element != nullptr ? t_element : kTsEmptyString);
            break;
        }
        case kTsPropertyListUInts:
            t_success = TsListAppendFormat(t_list, "%u", static_cast<const uint32_t *>(p_elements)[i]);
            break;
        case kTsPropertyListDoubles:
            t_success = TsListAppendFormat(t_list, "%f", static_cast<const double *>(p_elements)[i]);
            break;
        case kTsPropertyListPoints:
        {
            const TsPoint &t_point = static_cast<const TsPoint *>(p_elements)[i];
            // One coordinate at the break value is enough to make the point an empty line. The
            // points 1,2, then a break, then 3,4 give "1,2", an empty line and "3,4", which
            // TsPropertySplit reads back as the same three entries.
            if (t_point.x == kTsPropertyPointBreak || t_point.y == kTsPropertyPointBreak)
                t_success = TsListAppend(t_list, kTsEmptyString);
            else
                t_success = TsListAppendFormat(t_list, "%d,%d", t_point.x, t_point.y);
            break;
        }
        }
    TsStringRef t_string = nullptr;
    // The copy gives up the list along with making the string, so the explicit release belongs to
    // the other branch alone, where creating or filling the list has failed.
    if (t_success)
        t_success = TsListCopyAsStringAndRelease(t_list, t_string);
    else
        TsValueRelease(t_list);
    return TsPropertyStringOut(ctxt, t_success, t_string, r_value);
}

// Frees an array from a getter or from TsPropertySplit. For strings p_count must be the number of
// filled slots, because each of those is released; a larger count would release whatever lies in
// slots not yet written.
static void TsPropertyListFree(TsPropertyListKind p_kind, uindex_t p_count, void *p_elements)
{
    // Null stands for a list without an array, as an empty text or a failed split leaves it.
    if (p_elements == nullptr)
        return;
    if (p_kind == kTsPropertyListStrings)
        for (uindex_t i = 0; i < p_count; i++)
            TsValueRelease(static_cast<TsStringRef *>(p_elements)[i]);
    TsMemoryDeleteArray(p_elements);
}

// These sizes set how far apart the slots of a split array lie, so they must agree with the types
// TsPropertySplit casts to and with the element types named in the accessor calls.
static size_t TsPropertyListElementSize(TsPropertyListKind p_kind)
{
    switch (p_kind)
    {
    case kTsPropertyListStrings:
        return sizeof(TsStringRef);
    case kTsPropertyListUInts:
        return sizeof(uint32_t);
    case kTsPropertyListDoubles:
        return sizeof(double);
    case kTsPropertyListPoints:
        return sizeof(TsPoint);
    }
    return 1;
}

// Cuts [p_string] at [p_delimiter] into a new array (null for the empty
// text). A zero-length piece ends the cut, except for points, where every
// line counts and an empty one is the break point; a piece that does not
// read records the form's error and nothing is handed back.
static bool TsPropertySplit(TsExecContext &ctxt, TsPropertyListKind p_kind, char p_delimiter, TsStringRef p_string,
                            uindex_t &r_count, void *&r_elements)
{
    // Cleared before anything can fail, so after a false return the caller may still pass both to
    // TsPropertyListFree, which then does nothing.
    r_count = 0;
    r_elements = nullptr;
    uindex_t t_length = TsStringGetLength(p_string);
    size_t t_size = TsPropertyListElementSize(p_kind);
    void *t_elements = nullptr;
    uindex_t t_capacity = 0, t_count = 0;
    uindex_t t_start = 0;
    // A delimiter at the very end adds no piece. For "a", line feed, "b", line feed the length is
    // 4; after "b" the start becomes 4 and the loop ends with two strings.
    while (t_start < t_length)
    {
        uindex_t t_end = t_length;
        if (!TsStringFirstIndexOfChar(p_string, codepoint_t(p_delimiter), t_start, kTsUnicodeCompareOptionExact, t_end))
            t_end = t_length;
        // With commas, "1,,2" gives just the number 1: the second search starts at index 2 and
        // finds the delimiter there, so the cut stops and the rest is not read. For points the
        // same position becomes a break point instead.
        if (t_end == t_start && p_kind != kTsPropertyListPoints)
            break;
        // Room is made before the piece is read, as the number and point parsers write straight
        // into the slot. The capacity starts at 8 and doubles to 16, 32 and so on, so long lists
        // need few moves.
        if (t_count == t_capacity && !TsMemoryResizeArray(t_capacity == 0 ? 8 : t_capacity * 2, t_size, t_elements, t_capacity))
        {
            TsPropertyListFree(p_kind, t_count, t_elements);
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        TsStringRef t_piece = nullptr;
        // The range is a start and a length, not a start and an end. In "12,345" the second piece
        // starts at 3 with t_end at 6, so its length is 3.
        if (!TsStringCopySubstring(p_string, TsRangeMake(t_start, t_end - t_start), t_piece))
        {
            TsPropertyListFree(p_kind, t_count, t_elements);
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        bool t_read = true;
        // The error for numbers that do not read; points replace it below with their own. String
        // pieces cannot fail here, since t_read stays true for them.
        Exec_errors t_error = kTsExecErrorPropertyRange;
        switch (p_kind)
        {
        case kTsPropertyListStrings:
            static_cast<TsStringRef *>(t_elements)[t_count] = t_piece;
            // The array now holds the piece's reference. Clearing the variable keeps the shared
            // release after the switch from dropping it a second time.
            t_piece = nullptr;
            break;
        case kTsPropertyListUInts:
            t_read = TsU_stoui4(t_piece, static_cast<uint32_t *>(t_elements)[t_count]);
            break;
        case kTsPropertyListDoubles:
            t_read = TsU_stor8(t_piece, static_cast<double *>(t_elements)[t_count], false);
            break;
        case kTsPropertyListPoints:
        {
            TsPoint &t_point = static_cast<TsPoint *>(t_elements)[t_count];
            t_error = kTsExecErrorPropertyLines;
            // An empty line is marked in both coordinates, so the parser is not called on empty
            // text, which would otherwise be refused as a bad point.
            if (TsStringGetLength(t_piece) == 0)
                t_point.x = t_point.y = kTsPropertyPointBreak;
            else
                t_read = TsU_stoi2x2(t_piece, t_point.x, t_point.y);
            break;
        }
        }
        TsValueRelease(t_piece);
        if (!t_read)
        {
            // The piece that failed is not yet counted, so the pieces before it are what gets
            // freed along with the array.
            TsPropertyListFree(p_kind, t_count, t_elements);
            ctxt.LegacyThrow(t_error);
            return false;
        }
        t_count++;
        // Steps over the delimiter. After the last piece t_end equals the length, so the start
        // lands one past it and the loop ends.
        t_start = t_end + 1;
    }
    // The outputs are set just on full success. A count of 0 with a null array is a valid result,
    // for instance from the text "," in a list of numbers.
    r_count = t_count;
    r_elements = t_elements;
    return true;
}

static bool TsPropertyListKindOf(uint32_t p_type, TsPropertyListKind &r_kind, char &r_delimiter)
{
    // Line feed is the default, and the item forms override it with a comma. The delimiter is
    // written even when the type is no list form, so callers must look at the return value first.
    r_delimiter = '\n';
    switch (p_type)
    {
    case kTsPropertyTypeLinesOfString:
        r_kind = kTsPropertyListStrings;
        return true;
    case kTsPropertyTypeLinesOfUInt:
        r_kind = kTsPropertyListUInts;
        return true;
    case kTsPropertyTypeLinesOfDouble:
        r_kind = kTsPropertyListDoubles;
        return true;
    case kTsPropertyTypeLinesOfPoint:
        r_kind = kTsPropertyListPoints;
        return true;
    case kTsPropertyTypeItemsOfUInt:
    // The mixed items form shares the kind and delimiter of the plain one. Its extra flag matters
    // to the getter alone, so TsExecFetchPropertyForm tests the row type again for it.
    case kTsPropertyTypeMixedItemsOfUInt:
        r_kind = kTsPropertyListUInts;
        r_delimiter = ',';
        return true;
    default:
        return false;
    }
}

// [SECTION] Optional values

// One optional form: the exec value tag of its value, and its range.
struct TsPropertyOptionalForm
{
    uint32_t type;
    TsExecValueType tag;
    int64_t low, high; // range checked on a store (kTsExecErrorPropertyRange outside)
};

// The range counts for the integer tags alone. Zero bounds on the boolean, rectangle and point
// rows are not read, and the enum rows, though tagged as integers, leave TsPropertyOptionalIn
// before the check. A new integer row that kept 0, 0 would refuse every value but 0.
static const TsPropertyOptionalForm kTsPropertyOptionalForms[] = {
    {kTsPropertyTypeOptionalBool, kTsExecValueTypeBool, 0, 0},
    {kTsPropertyTypeOptionalInt16, kTsExecValueTypeInt, -32768, 32767},
    {kTsPropertyTypeOptionalUInt16, kTsExecValueTypeUInt, 0, 65535},
    {kTsPropertyTypeOptionalUInt32, kTsExecValueTypeUInt, 0, 0xFFFFFFFFll},
    {kTsPropertyTypeOptionalRectangle, kTsExecValueTypeRectangle, 0, 0},
    {kTsPropertyTypeOptionalPoint, kTsExecValueTypePoint, 0, 0},
    {kTsPropertyTypeOptionalEnum, kTsExecValueTypeInt, 0, 0},
    {kTsPropertyTypeMixedOptionalBool, kTsExecValueTypeBool, 0, 0},
    {kTsPropertyTypeMixedOptionalInt16, kTsExecValueTypeInt, -32768, 32767},
    {kTsPropertyTypeMixedOptionalUInt8, kTsExecValueTypeUInt, 0, 255},
    {kTsPropertyTypeMixedOptionalUInt16, kTsExecValueTypeUInt, 0, 65535},
    {kTsPropertyTypeMixedOptionalEnum, kTsExecValueTypeInt, 0, 0},
};

// Null means the type is no optional form. Fetch and store use that to move on to the plain mixed
// forms, so it is not an error.
static const TsPropertyOptionalForm *TsPropertyOptionalFormOf(uint32_t p_type)
{
    for (const TsPropertyOptionalForm &t_form : kTsPropertyOptionalForms)
        if (t_form.type == p_type)
            return &t_form;
    return nullptr;
}

static bool TsPropertyIsEnumForm(uint32_t p_type)
{
    // The tag cannot tell these apart from the 16-bit integer forms, as both use the integer tag;
    // the row type has to be asked.
    return p_type == kTsPropertyTypeOptionalEnum || p_type == kTsPropertyTypeMixedOptionalEnum;
}

// The storage an optional getter may fill; it hands back null for none.
union TsPropertyOptionalStorage
{
    // The members share their memory, so the form's tag decides which one may be read. Getter,
    // setter and conversion must all use the member for the same tag.
    bool bool_value;
    int32_t int_value;
    uint32_t uint_value;
    TsRectangle rectangle_value;
    TsPoint point_value;
};

// The accessors of the list and optional forms are called through their own
// types, which the element or value type decides: a call through a pointer
// of another function type is undefined.

// A list getter: (context, target, [mixed,] count, elements).
template <typename E>
static void TsPropertyGetList(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, bool p_mixed_form,
                              bool &r_mixed, uindex_t &r_count, void *&r_elements)
{
    // A typed local is needed because the getter takes a reference to an E pointer, and a void
    // pointer cannot be bound to that. The array it hands back belongs to the caller, who frees it
    // with TsPropertyListFree.
    E *t_elements = nullptr;
    if (p_mixed_form)
        TsPropertyCallGetterWith<bool, uindex_t, E *>(ctxt, p_row, p_target, r_mixed, r_count, t_elements);
    else
        TsPropertyCallGetterWith<uindex_t, E *>(ctxt, p_row, p_target, r_count, t_elements);
    // Passed on even when the getter has reported an error, so that the caller can free an array
    // made before the failure.
    r_elements = t_elements;
}

// A list setter: (context, target, count, elements).
template <typename E>
static void TsPropertySetList(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, uindex_t p_count,
                              const void *p_elements)
{
    // The setter only borrows the array. TsExecStorePropertyForm frees it, and releases its
    // strings, right after the call, so a setter that keeps elements must copy them and retain the
    // strings.
    TsPropertyCallSetterWith<uindex_t, const E *>(ctxt, p_row, p_target, p_count, static_cast<const E *>(p_elements));
}

// An optional getter: (context, target, [mixed,] value pointer), which it
// sets to null for none; [r_value] is where the value is.
template <typename T>
static void TsPropertyGetOptional(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, bool p_mixed_form,
                                  bool &r_mixed, T *p_storage, void *&r_value)
{
    // The getter receives a pointer that already leads to the caller's storage. It can write the
    // value through it or set the pointer to null, and that difference is how none is told from a
    // value of zero.
    T *t_value = p_storage;
    if (p_mixed_form)
        TsPropertyCallGetterWith<bool, T *>(ctxt, p_row, p_target, r_mixed, t_value);
    else
        TsPropertyCallGetterWith<T *>(ctxt, p_row, p_target, t_value);
    r_value = t_value;
}

// An optional setter: (context, target, value pointer or null for none).
template <typename T>
static void TsPropertySetOptional(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, T *p_value)
{
    TsPropertyCallSetterWith<T *>(ctxt, p_row, p_target, p_value);
}

static void TsPropertyOptionalOut(TsExecContext &ctxt, const TsPropertyInfo *p_row, const TsPropertyOptionalForm &p_form,
                                  const void *p_value, TsExecValue &r_value)
{
    if (p_value == nullptr)
    {
        TsPropertyEmptyOut(r_value);
        return;
    }
    // Tested before the tag switch, because the integer tag of an enum form would otherwise send
    // out the bare number in place of what the row's type_info makes of it.
    if (TsPropertyIsEnumForm(p_form.type))
    {
        TsExecFormatEnum(ctxt, static_cast<const TsExecEnumTypeInfo *>(p_row->type_info),
                         *static_cast<const int32_t *>(p_value), r_value);
        return;
    }
    r_value.type = p_form.tag;
    switch (p_form.tag)
    {
    case kTsExecValueTypeBool:
        r_value.bool_value = *static_cast<const bool *>(p_value);
        break;
    case kTsExecValueTypeInt:
        r_value.int_value = *static_cast<const int32_t *>(p_value);
        break;
    case kTsExecValueTypeUInt:
        r_value.uint_value = *static_cast<const uint32_t *>(p_value);
        break;
    case kTsExecValueTypeRectangle:
        r_value.rectangle_value = *static_cast<const TsRectangle *>(p_value);
        break;
    case kTsExecValueTypePoint:
        r_value.point_value = *static_cast<const TsPoint *>(p_value);
        break;
    default:
        break;
    }
}

// Reads [p_value] (consumed) into [r_storage]; [r_present] false for the
// empty untyped value. False with the context in error when it does not
// convert or is out of range.
static bool TsPropertyOptionalIn(TsExecContext &ctxt, const TsPropertyInfo *p_row, const TsPropertyOptionalForm &p_form,
                                 TsExecValue &p_value, TsPropertyOptionalStorage &r_storage, bool &r_present)
{
    // Must come before any conversion, which would treat empty as a value to be read. It is
    // released here because no conversion follows to consume it.
    if (TsPropertyIsEmptyValue(p_value))
    {
        TsExecTypeRelease(p_value);
        r_present = false;
        return true;
    }
    r_present = true;
    if (TsPropertyIsEnumForm(p_form.type))
    {
        TsExecParseEnum(ctxt, static_cast<const TsExecEnumTypeInfo *>(p_row->type_info), p_value, r_storage.int_value);
        return !ctxt.HasError();
    }
    switch (p_form.tag)
    {
    case kTsExecValueTypeBool:
        return TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeBool, &r_storage.bool_value);
    case kTsExecValueTypeInt:
        if (!TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeInt, &r_storage.int_value))
            return false;
        // The value is converted to 32 bits first and then held against the form's bounds: 70000
        // converts, but is above 32767 and is refused. The comparison runs in 64 bits, so neither
        // side can wrap.
        if (r_storage.int_value < p_form.low || r_storage.int_value > p_form.high)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return false;
        }
        return true;
    case kTsExecValueTypeUInt:
        if (!TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeUInt, &r_storage.uint_value))
            return false;
        // No lower test is needed for an unsigned number. An integer value of -1 keeps its bits in
        // the conversion and arrives as 4294967295, which the 8-bit and 16-bit forms refuse here.
        if (r_storage.uint_value > p_form.high)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return false;
        }
        return true;
    case kTsExecValueTypeRectangle:
        return TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeRectangle, &r_storage.rectangle_value);
    case kTsExecValueTypePoint:
        return TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypePoint, &r_storage.point_value);
    default:
        // This path makes no conversion, so the value has to be released by hand to keep the
        // promise that it is consumed.
        TsExecTypeRelease(p_value);
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
}

// [SECTION] Fetch

bool TsExecFetchPropertyForm(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &r_value)
{
    // The return value says whether the type is one of these forms, not whether the read worked.
    // After true the caller must still check the context, as r_value may be unset when it is in
    // error.
    uint32_t t_type = p_row->type;
    if (t_type == kTsPropertyTypeInt16X2 || t_type == kTsPropertyTypeInt16X4)
    {
        int32_t t_values[4] = {};
        // This getter takes the pointer itself and fills the array. TsPropertyCallGetterWith would
        // pass a reference to the pointer, which is another function type, so the cast is written
        // out.
        reinterpret_cast<void (*)(TsExecContext &, void *, int32_t *)>(p_row->getter)(ctxt, p_target, t_values);
        if (!ctxt.HasError())
            TsPropertyFormatIntegers(ctxt, t_values, t_type == kTsPropertyTypeInt16X2 ? 2 : 4, r_value);
        return true;
    }

    TsPropertyListKind t_kind;
    char t_delimiter;
    if (TsPropertyListKindOf(t_type, t_kind, t_delimiter))
    {
        bool t_mixed = false;
        uindex_t t_count = 0;
        void *t_elements = nullptr;
        switch (t_kind)
        {
        case kTsPropertyListStrings:
            TsPropertyGetList<TsStringRef>(ctxt, p_row, p_target, false, t_mixed, t_count, t_elements);
            break;
        case kTsPropertyListUInts:
            TsPropertyGetList<uint32_t>(ctxt, p_row, p_target, t_type == kTsPropertyTypeMixedItemsOfUInt, t_mixed,
                                        t_count, t_elements);
            break;
        case kTsPropertyListDoubles:
            TsPropertyGetList<double>(ctxt, p_row, p_target, false, t_mixed, t_count, t_elements);
            break;
        case kTsPropertyListPoints:
            TsPropertyGetList<TsPoint>(ctxt, p_row, p_target, false, t_mixed, t_count, t_elements);
            break;
        }
        if (!ctxt.HasError())
        {
            if (t_mixed)
                TsPropertyMixedOut(ctxt, r_value);
            else
                TsPropertyJoin(ctxt, t_kind, t_delimiter, t_count, t_elements, r_value);
        }
        // Reached after success, after a mixed answer and after an error alike, so whatever array
        // the getter handed back is freed once.
        TsPropertyListFree(t_kind, t_count, t_elements);
        return true;
    }

    if (const TsPropertyOptionalForm *t_form = TsPropertyOptionalFormOf(t_type))
    {
        // Relies on the numbering of the row types: the mixed ones start at
        // kTsPropertyTypeMixedBool. An optional type without a flag that is numbered above it
        // would have its getter called with one argument too many.
        bool t_is_mixed = t_type >= kTsPropertyTypeMixedBool;
        bool t_mixed = false;
        TsPropertyOptionalStorage t_storage = {};
        void *t_pointer = &t_storage;
        switch (t_form->tag)
        {
        case kTsExecValueTypeBool:
            TsPropertyGetOptional(ctxt, p_row, p_target, t_is_mixed, t_mixed, &t_storage.bool_value, t_pointer);
            break;
        case kTsExecValueTypeInt:
            TsPropertyGetOptional(ctxt, p_row, p_target, t_is_mixed, t_mixed, &t_storage.int_value, t_pointer);
            break;
        case kTsExecValueTypeUInt:
            TsPropertyGetOptional(ctxt, p_row, p_target, t_is_mixed, t_mixed, &t_storage.uint_value, t_pointer);
            break;
        case kTsExecValueTypeRectangle:
            TsPropertyGetOptional(ctxt, p_row, p_target, t_is_mixed, t_mixed, &t_storage.rectangle_value, t_pointer);
            break;
        case kTsExecValueTypePoint:
            TsPropertyGetOptional(ctxt, p_row, p_target, t_is_mixed, t_mixed, &t_storage.point_value, t_pointer);
            break;
        default:
            ctxt.SetExecStat(ES_ERROR);
            break;
        }
        if (ctxt.HasError())
            return true;
        // Mixed is tested before the pointer, so a chunk whose runs differ reads as mixed even if
        // the getter also set the pointer to null.
        if (t_mixed)
            TsPropertyMixedOut(ctxt, r_value);
        else
            TsPropertyOptionalOut(ctxt, p_row, *t_form, t_pointer, r_value);
        return true;
    }

    switch (t_type)
    {
    case kTsPropertyTypeMixedBool:
    {
        bool t_mixed = false, t_value = false;
        TsPropertyCallGetterWith<bool, bool>(ctxt, p_row, p_target, t_mixed, t_value);
        if (ctxt.HasError())
            return true;
        if (t_mixed)
            TsPropertyMixedOut(ctxt, r_value);
        else
        {
            r_value.bool_value = t_value;
            r_value.type = kTsExecValueTypeBool;
        }
        return true;
    }
    case kTsPropertyTypeMixedInt16:
    case kTsPropertyTypeMixedEnum:
    {
        bool t_mixed = false;
        int32_t t_value = 0;
        TsPropertyCallGetterWith<bool, int32_t>(ctxt, p_row, p_target, t_mixed, t_value);
        if (ctxt.HasError())
            return true;
        if (t_mixed)
            TsPropertyMixedOut(ctxt, r_value);
        else if (t_type == kTsPropertyTypeMixedEnum)
            TsExecFormatEnum(ctxt, static_cast<const TsExecEnumTypeInfo *>(p_row->type_info), t_value, r_value);
        else
        {
            r_value.int_value = t_value;
            r_value.type = kTsExecValueTypeInt;
        }
        return true;
    }
    case kTsPropertyTypeMixedUInt16ReadOnly:
    case kTsPropertyTypeMixedUInt16:
    {
        bool t_mixed = false;
        uint32_t t_value = 0;
        TsPropertyCallGetterWith<bool, uint32_t>(ctxt, p_row, p_target, t_mixed, t_value);
        if (ctxt.HasError())
            return true;
        if (t_mixed)
            TsPropertyMixedOut(ctxt, r_value);
        else
        {
            r_value.uint_value = t_value;
            r_value.type = kTsExecValueTypeUInt;
        }
        return true;
    }
    case kTsPropertyTypeMixedString:
    {
        bool t_mixed = false;
        TsStringRef t_value = nullptr;
        TsPropertyCallGetterWith<bool, TsStringRef>(ctxt, p_row, p_target, t_mixed, t_value);
        // The string is released in both cases, since a getter may have set one before failing or
        // finding a difference. The error is tested again so that the mixed text is written for
        // the second case alone.
        if (ctxt.HasError() || t_mixed)
        {
            TsValueRelease(t_value);
            if (!ctxt.HasError())
                TsPropertyMixedOut(ctxt, r_value);
            return true;
        }
        // The getter's reference moves into r_value without a retain. A null string reads as
        // empty, and the constant is retained because r_value must own what it holds.
        r_value.stringref_value = t_value != nullptr ? t_value : TsValueRetain(kTsEmptyString);
        r_value.type = kTsExecValueTypeStringRef;
        return true;
    }
    case kTsPropertyTypeMixedCustom:
    {
        const TsExecCustomTypeInfo *t_info = static_cast<const TsExecCustomTypeInfo *>(p_row->type_info);
        void *t_record = nullptr;
        if (!TsMemoryAllocate(t_info->size, t_record))
        {
            ctxt.SetExecStat(ES_ERROR);
            return true;
        }
        // Zeroed so that the getter, and the free call after it, start from a known state even if
        // the getter answers mixed and leaves the record alone.
        memset(t_record, 0, t_info->size);
        bool t_mixed = false;
        reinterpret_cast<void (*)(TsExecContext &, void *, bool &, void *)>(p_row->getter)(ctxt, p_target, t_mixed, t_record);
        if (!ctxt.HasError())
        {
            if (t_mixed)
                TsPropertyMixedOut(ctxt, r_value);
            else
            {
                TsStringRef t_string = nullptr;
                t_info->format(ctxt, t_record, t_string);
                if (!ctxt.HasError())
                    TsPropertyStringOut(ctxt, true, t_string != nullptr ? t_string : TsValueRetain(kTsEmptyString), r_value);
                else
                    TsValueRelease(t_string);
            }
            // Runs for a mixed answer and after a failed format too, but not when the getter
            // itself failed. A getter that reports an error must therefore leave nothing in the
            // record that needs freeing.
            t_info->free(ctxt, t_record);
        }
        TsMemoryDeallocate(t_record);
        return true;
    }
    default:
        return false;
    }
}

// [SECTION] Store

bool TsExecStorePropertyForm(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &p_value)
{
    // As in fetch, true means the type was handled, with failures left in the context. On false
    // p_value has not been touched and still belongs to the caller.
    uint32_t t_type = p_row->type;
    if (t_type == kTsPropertyTypeInt16X2 || t_type == kTsPropertyTypeInt16X4)
    {
        int32_t t_values[4] = {};
        if (TsPropertyParseIntegers(ctxt, p_value, t_type == kTsPropertyTypeInt16X2 ? 2 : 4, t_values))
            TsPropertyCallSetterWith<const int32_t *>(ctxt, p_row, p_target, t_values);
        return true;
    }

    TsPropertyListKind t_kind;
    char t_delimiter;
    if (TsPropertyListKindOf(t_type, t_kind, t_delimiter))
    {
        TsStringRef t_string = nullptr;
        if (!TsPropertyConvertTo(ctxt, p_value, kTsExecValueTypeStringRef, &t_string))
            return true;
        uindex_t t_count = 0;
        void *t_elements = nullptr;
        bool t_split = TsPropertySplit(ctxt, t_kind, t_delimiter, t_string, t_count, t_elements);
        // The pieces are copies with references of their own, so the whole text can go before the
        // setter runs.
        TsValueRelease(t_string);
        // An empty text is a successful split with count 0 and a null array, so the setter still
        // runs and is told of an empty list. After a failed split it is not called.
        if (t_split)
            switch (t_kind)
            {
            case kTsPropertyListStrings:
                TsPropertySetList<TsStringRef>(ctxt, p_row, p_target, t_count, t_elements);
                break;
            case kTsPropertyListUInts:
                TsPropertySetList<uint32_t>(ctxt, p_row, p_target, t_count, t_elements);
                break;
            case kTsPropertyListDoubles:
                TsPropertySetList<double>(ctxt, p_row, p_target, t_count, t_elements);
                break;
            case kTsPropertyListPoints:
                TsPropertySetList<TsPoint>(ctxt, p_row, p_target, t_count, t_elements);
                break;
            }
        TsPropertyListFree(t_kind, t_count, t_elements);
        return true;
    }

    if (const TsPropertyOptionalForm *t_form = TsPropertyOptionalFormOf(t_type))
    {
        TsPropertyOptionalStorage t_storage = {};
        bool t_present = false;
        if (TsPropertyOptionalIn(ctxt, p_row, *t_form, p_value, t_storage, t_present))
            switch (t_form->tag)
            {
            case kTsExecValueTypeBool:
                // Mixing the address with nullptr still gives a bool pointer, so the template
                // picks the right setter type even when none is passed.
                TsPropertySetOptional(ctxt, p_row, p_target, t_present ? &t_storage.bool_value : nullptr);
                break;
            case kTsExecValueTypeInt:
                TsPropertySetOptional(ctxt, p_row, p_target, t_present ? &t_storage.int_value : nullptr);
                break;
            case kTsExecValueTypeUInt:
                TsPropertySetOptional(ctxt, p_row, p_target, t_present ? &t_storage.uint_value : nullptr);
                break;
            case kTsExecValueTypeRectangle:
                TsPropertySetOptional(ctxt, p_row, p_target, t_present ? &t_storage.rectangle_value : nullptr);
                break;
            case kTsExecValueTypePoint:
                TsPropertySetOptional(ctxt, p_row, p_target, t_present ? &t_storage.point_value : nullptr);
                break;
            default:
                ctxt.SetExecStat(ES_ERROR);
                break;
            }
        return true;
    }

    // The plain mixed forms store as their plain twins.
    uint32_t t_plain;
    switch (t_type)
    {
    case kTsPropertyTypeMixedBool:
        t_plain = kTsPropertyTypeBool;
        break;
    case kTsPropertyTypeMixedInt16:
        t_plain = kTsPropertyTypeInt16;
        break;
    case kTsPropertyTypeMixedUInt16:
        t_plain = kTsPropertyTypeUInt16;
        break;
    case kTsPropertyTypeMixedString:
        t_plain = kTsPropertyTypeString;
        break;
    case kTsPropertyTypeMixedCustom:
        t_plain = kTsPropertyTypeCustom;
        break;
    case kTsPropertyTypeMixedEnum:
        t_plain = kTsPropertyTypeEnum;
        break;
    // The read-only mixed form has no case above, so storing to it ends here with false.
    default:
        return false;
    }
    // The row is copied so that the caller's row stays as it is. The plain type is also what keeps
    // TsExecStoreProperty from handing the row back here. The setter is the same pointer, so a
    // mixed row's setter must have the signature of its plain twin, without a flag.
    TsPropertyInfo t_row = *p_row;
    t_row.type = t_plain;
    TsExecStoreProperty(ctxt, &t_row, p_target, p_value);
    return true;
}
