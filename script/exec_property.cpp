// The generic property fetch and store: a row's getter or setter called with
// the row's own value type, converted from and to exec values; enumeration,
// set and custom record types through their descriptions; the first-match
// row search and its index.

#include "script/property_info.h"

#include "script/error_codes.h"
#include "script/native_text.h"

#include <cstring>

// [SECTION] Row search

static bool TsPropertyRowMatches(const TsPropertyInfo &p_row, uint32_t p_property, bool p_effective, bool p_keyed,
                                 bool p_always_compare_effective)
{
    // A row for a chunk is never matched here, and a keyed lookup only meets array rows, an
    // unkeyed one only the others.
    if (p_row.property != p_property || p_row.is_array_prop != p_keyed || p_row.chunk_type != 0)
        return false;
    // A row without has_effective answers both the effective and the plain form, so its effective
    // flag is ignored. With p_always_compare_effective the flag counts on every row: a row with
    // has_effective false and effective false then fails a lookup for the effective form, which it
    // would otherwise satisfy.
    if ((p_row.has_effective || p_always_compare_effective) && p_row.effective != p_effective)
        return false;
    return true;
}

// Walks the table from the top and returns the first matching row, so where several rows match,
// their order in the table decides. Returns null when none does. Needs no memory, which makes it
// the fallback of Find.
const TsPropertyInfo *TsPropertyIndex::Scan(const TsPropertyInfo *p_rows, uint32_t p_count, uint32_t p_property,
                                            bool p_effective, bool p_keyed, bool p_always_compare_effective)
{
    for (uint32_t i = 0; i < p_count; i++)
        if (TsPropertyRowMatches(p_rows[i], p_property, p_effective, p_keyed, p_always_compare_effective))
            return &p_rows[i];
    return nullptr;
}

// An index over one table: its row positions sorted by property id (and by
// position within an id), so a lookup visits only the rows of its id, first
// to last, and finds the same first match as the linear scan. Built at a
// table's first lookup and kept for the life of the program, since tables
// never change; scripts run on the main thread only.
struct TsPropertyRowIndex
{
    // The indexes form a singly linked list with the newest at the head.
    TsPropertyRowIndex *next;
    // Address and row count together identify the table. The rows are referred to, not copied, so
    // they must stay in place as long as the index does.
    const TsPropertyInfo *rows;
    uint32_t count;
    uint32_t *order; // row positions by (property, position)
};

// Head of the list of all indexes built so far, read and extended without a lock by
// TsPropertyRowIndexGet.
static TsPropertyRowIndex *s_property_indexes = nullptr;

// Returns the index of a table, building and linking it on first use. Null means that memory ran
// out; nothing is linked in that case, so the next lookup of the same table tries again.
static TsPropertyRowIndex *TsPropertyRowIndexGet(const TsPropertyInfo *p_rows, uint32_t p_count)
{
    for (TsPropertyRowIndex *t_index = s_property_indexes; t_index != nullptr; t_index = t_index->next)
        if (t_index->rows == p_rows && t_index->count == p_count)
            return t_index;
    void *t_block = nullptr;
    if (!TsMemoryNew(sizeof(TsPropertyRowIndex), t_block))
        return nullptr;
    TsPropertyRowIndex *t_index = static_cast<TsPropertyRowIndex *>(t_block);
    // The node is still private to this call, so on failure it can be deleted at once without
    // unlinking it.
    if (!TsMemoryNewArray(p_count, t_index->order))
    {
        TsMemoryDelete(t_index);
        return nullptr;
    }
    for (uint32_t i = 0; i < p_count; i++)
        t_index->order[i] = i;
    // Insertion sort: stable, so positions within an id stay in table order;
    // tables hold a few hundred rows and are sorted once.
    for (uint32_t i = 1; i < p_count; i++)
    {
        uint32_t t_position = t_index->order[i];
        uint32_t j = i;
        // The strict comparison is what keeps the sort stable: a row never moves past another of
        // the same id. For rows with ids 7, 3, 7, 3 the order array becomes 1, 3, 0, 2, that is
        // both rows of id 3 and then both of id 7, each pair in table order.
        while (j > 0 && p_rows[t_index->order[j - 1]].property > p_rows[t_position].property)
        {
            t_index->order[j] = t_index->order[j - 1];
            j--;
        }
        t_index->order[j] = t_position;
    }
    t_index->rows = p_rows;
    t_index->count = p_count;
    // Linked only after the order array is complete, so every index on the list can be searched as
    // it stands.
    t_index->next = s_property_indexes;
    s_property_indexes = t_index;
    return t_index;
}

// Gives the result of Scan with fewer row visits: a binary search finds the first row of the id,
// then the rows of that id are tested in table order. The index only speeds this up, so failing to
// build it is not reported as an error.
const TsPropertyInfo *TsPropertyIndex::Find(const TsPropertyInfo *p_rows, uint32_t p_count, uint32_t p_property,
                                            bool p_effective, bool p_keyed, bool p_always_compare_effective)
{
    TsPropertyRowIndex *t_index = TsPropertyRowIndexGet(p_rows, p_count);
    if (t_index == nullptr)
        return Scan(p_rows, p_count, p_property, p_effective, p_keyed, p_always_compare_effective);
    // The first position whose row's id is not below the id asked for.
    uint32_t t_low = 0, t_high = p_count;
    // Keeps the rule that rows before t_low have a smaller id and rows from t_high on do not. With
    // ids 7, 3, 7, 3 (order 1, 3, 0, 2) and a search for 7, the middle 2 lowers t_high to 2, the
    // middle 1 raises t_low to 2, and the walk below tests rows 0 and 2. An id larger than all
    // others ends with t_low equal to p_count.
    while (t_low < t_high)
    {
        uint32_t t_middle = t_low + (t_high - t_low) / 2;
        if (p_rows[t_index->order[t_middle]].property < p_property)
            t_low = t_middle + 1;
        else
            t_high = t_middle;
    }
    // The bound is tested first, since t_low may be p_count. The walk ends at the first other id,
    // as the sort put equal ids side by side.
    for (uint32_t i = t_low; i < p_count && p_rows[t_index->order[i]].property == p_property; i++)
        if (TsPropertyRowMatches(p_rows[t_index->order[i]], p_property, p_effective, p_keyed,
                                 p_always_compare_effective))
            return &p_rows[t_index->order[i]];
    return nullptr;
}

// [SECTION] Enumerations and sets

void TsExecFormatEnum(TsExecContext &ctxt, const TsExecEnumTypeInfo *p_info, int32_t p_value, TsExecValue &r_value)
{
    // Read-only elements are formatted too, although TsExecParseEnum refuses them. If two elements
    // share a value, the tag of the first is used.
    for (uindex_t i = 0; i < p_info->count; i++)
        if (p_info->elements[i].value == p_value)
        {
            TsStringRef t_string = nullptr;
            if (!TsStringCreateWithCString(p_info->elements[i].tag, t_string))
            {
                ctxt.SetExecStat(ES_ERROR);
                return;
            }
            // The new string is handed over to r_value without a further retain.
            r_value.stringref_value = t_string;
            r_value.type = kTsExecValueTypeStringRef;
            return;
        }
    // A value without an element is no error and reads as the empty string. The shared constant is
    // retained so that r_value holds a reference of its own, just as with a new string.
    r_value.stringref_value = TsValueRetain(kTsEmptyString);
    r_value.type = kTsExecValueTypeStringRef;
}

// Turns a tag into its value, ignoring case. p_value is consumed whether or not this succeeds;
// r_value is written only on a match, so callers must check the context before using it.
void TsExecParseEnum(TsExecContext &ctxt, const TsExecEnumTypeInfo *p_info, TsExecValue p_value, int32_t &r_value)
{
    TsStringRef t_string = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeStringRef, &t_string);
    if (ctxt.HasError())
        return;
    for (uindex_t i = 0; i < p_info->count; i++)
        if (!p_info->elements[i].read_only &&
            TsStringIsEqualToCString(t_string, p_info->elements[i].tag, kTsUnicodeCompareOptionCaseless))
        {
            r_value = p_info->elements[i].value;
            TsValueRelease(t_string);
            return;
        }
    TsValueRelease(t_string);
    // Reached for an unknown tag and also for one that only read-only elements carry.
    ctxt.LegacyThrow(kTsExecErrorPropertyEnumName);
}

// Joins the tags of the set bits with commas, in the order of the element table and not of the
// bits. With tags a, b and c on bits 0, 1 and 2, the value 5 gives "a,c". Bits that no element
// describes are dropped silently.
void TsExecFormatSet(TsExecContext &ctxt, const TsExecSetTypeInfo *p_info, uint32_t p_bits, TsExecValue &r_value)
{
    TsListRef t_list = nullptr;
    bool t_success = TsListCreateMutable(',', t_list);
    // The test for 32 comes before the shift because shifting a 32-bit value by its width or more
    // is undefined in C++.
    for (uindex_t i = 0; t_success && i < p_info->count; i++)
        if (p_info->elements[i].bit < 32 && (p_bits & (1u << p_info->elements[i].bit)) != 0)
            t_success = TsListAppendCString(t_list, p_info->elements[i].tag);
    TsStringRef t_string = nullptr;
    if (t_success)
        t_success = TsListCopyAsStringAndRelease(t_list, t_string);
    else
        TsValueRelease(t_list);
    if (!t_success)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value.stringref_value = t_string;
    r_value.type = kTsExecValueTypeStringRef;
}

// Splits the string at commas and ORs together the bits of the tags it knows. Unknown items are
// skipped without an error, unlike in TsExecParseEnum, and a repeated tag changes nothing. Spaces
// are not trimmed, so in "a, c" the second item is compared with its leading space.
void TsExecParseSet(TsExecContext &ctxt, const TsExecSetTypeInfo *p_info, TsExecValue p_value, uint32_t &r_bits)
{
    TsStringRef t_string = nullptr;
    TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, kTsExecValueTypeStringRef, &t_string);
    if (ctxt.HasError())
        return;
    uint32_t t_bits = 0;
    {
        // The inner block ends the life of t_text before the string it was made from is released.
        TsNativeText t_text(t_string);
        const char_t *t_chars = t_text.Chars();
        uindex_t t_length = t_text.Length();
        uindex_t t_start = 0;
        while (t_start < t_length)
        {
            uindex_t t_end = t_start;
            while (t_end < t_length && t_chars[t_end] != ',')
                t_end++;
            for (uindex_t i = 0; i < p_info->count; i++)
            {
                const char *t_tag = p_info->elements[i].tag;
                if (TsNativeCharsEqualExact(t_chars + t_start, t_end - t_start, reinterpret_cast<const char_t *>(t_tag),
                                            uindex_t(strlen(t_tag))))
                {
                    if (p_info->elements[i].bit < 32)
                        t_bits |= 1u << p_info->elements[i].bit;
                    break;
                }
            }
            // Steps over the comma. After the last item t_end equals t_length, so t_start passes
            // the end and the loop stops; an empty string never enters it.
            t_start = t_end + 1;
        }
    }
    TsValueRelease(t_string);
    r_bits = t_bits;
}

// [SECTION] Fetch

// The getter of a row, called back through the signature of its type.
template <typename A> static void TsPropertyCallGetter(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, A &r_value)
{
    // The cast drops all type checking: A must be exactly the type the row's getter was declared
    // with, since a call through a different function type is undefined. The row's type is the
    // only thing that tells which one applies.
    reinterpret_cast<void (*)(TsExecContext &, void *, A &)>(p_row->getter)(ctxt, p_target, r_value);
}

template <typename A> static void TsPropertyCallSetter(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, A p_value)
{
    // The same rule holds for setters, which take A by value. Callers spell out the template
    // argument so that the signature does not depend on what the compiler would deduce from the
    // variable.
    reinterpret_cast<void (*)(TsExecContext &, void *, A)>(p_row->setter)(ctxt, p_target, p_value);
}

// Takes over the caller's reference to p_string. Null is turned into a retained empty string, so
// r_value has a reference to give up in both cases.
static void TsPropertySetString(TsExecValue &r_value, TsStringRef p_string)
{
    r_value.stringref_value = p_string != nullptr ? p_string : TsValueRetain(kTsEmptyString);
    r_value.type = kTsExecValueTypeStringRef;
}

// Calls the getter with a local of the row's type and moves the result into r_value together with
// its reference. In the typed cases an error from the getter returns before r_value is written, so
// the caller must look at the context first.
void TsExecFetchProperty(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue &r_value)
{
    switch (p_row->type)
    {
    case kTsPropertyTypeAny:
    {
        TsValueRef t_value = nullptr;
        TsPropertyCallGetter<TsValueRef>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            // The getter may have stored a reference before it raised its error. It would be lost
            // here, as r_value does not receive it; the other reference types below do the same.
            TsValueRelease(t_value);
            return;
        }
        r_value.valueref_value = t_value != nullptr ? t_value : TsValueRetain(kTsEmptyString);
        r_value.type = kTsExecValueTypeValueRef;
        return;
    }
    case kTsPropertyTypeBool:
    {
        bool t_value = false;
        TsPropertyCallGetter<bool>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.bool_value = t_value;
        r_value.type = kTsExecValueTypeBool;
        return;
    }
    case kTsPropertyTypeInt16:
    // Both widths use an accessor with a 32-bit parameter. The narrower range is checked only on
    // store, not here.
    case kTsPropertyTypeInt32:
    {
        int32_t t_value = 0;
        TsPropertyCallGetter<int32_t>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.int_value = t_value;
        r_value.type = kTsExecValueTypeInt;
        return;
    }
    case kTsPropertyTypeUInt16:
    case kTsPropertyTypeUInt32:
    {
        uint32_t t_value = 0;
        TsPropertyCallGetter<uint32_t>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.uint_value = t_value;
        r_value.type = kTsExecValueTypeUInt;
        return;
    }
    case kTsPropertyTypeDouble:
    {
        double t_value = 0;
        TsPropertyCallGetter<double>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.double_value = t_value;
        r_value.type = kTsExecValueTypeDouble;
        return;
    }
    case kTsPropertyTypeString:
    case kTsPropertyTypeOptionalString:
    {
        TsStringRef t_value = nullptr;
        TsPropertyCallGetter<TsStringRef>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            TsValueRelease(t_value);
            return;
        }
        TsPropertySetString(r_value, t_value);
        return;
    }
    case kTsPropertyTypeBinaryString:
    {
        TsDataRef t_value = nullptr;
        TsPropertyCallGetter<TsDataRef>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            TsValueRelease(t_value);
            return;
        }
        // Null becomes newly created empty data, so a binary property always reads as data.
        if (t_value == nullptr && !TsDataCreateWithBytes(nullptr, 0, t_value))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        r_value.dataref_value = t_value;
        r_value.type = kTsExecValueTypeDataRef;
        return;
    }
    case kTsPropertyTypeName:
    {
        TsNameRef t_value = nullptr;
        TsPropertyCallGetter<TsNameRef>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            TsValueRelease(t_value);
            return;
        }
        r_value.nameref_value = t_value != nullptr ? t_value : TsValueRetain(kTsEmptyName);
        r_value.type = kTsExecValueTypeNameRef;
        return;
    }
    case kTsPropertyTypeArray:
    {
        TsArrayRef t_value = nullptr;
        TsPropertyCallGetter<TsArrayRef>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            TsValueRelease(t_value);
            return;
        }
        // A missing array reads as an empty string and not as an empty array, so the result type
        // of an array row can be either of the two.
        if (t_value == nullptr)
            TsPropertySetString(r_value, nullptr);
        else
        {
            r_value.arrayref_value = t_value;
            r_value.type = kTsExecValueTypeArrayRef;
        }
        return;
    }
    case kTsPropertyTypeRectangle:
    {
        TsRectangle t_value = {};
        TsPropertyCallGetter<TsRectangle>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.rectangle_value = t_value;
        r_value.type = kTsExecValueTypeRectangle;
        return;
    }
    case kTsPropertyTypePoint:
    {
        TsPoint t_value = {};
        TsPropertyCallGetter<TsPoint>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        r_value.point_value = t_value;
        r_value.type = kTsExecValueTypePoint;
        return;
    }
    case kTsPropertyTypeSet:
    {
        uint32_t t_bits = 0;
        TsPropertyCallGetter<uint32_t>(ctxt, p_row, p_target, t_bits);
        if (ctxt.HasError())
            return;
        TsExecFormatSet(ctxt, static_cast<const TsExecSetTypeInfo *>(p_row->type_info), t_bits, r_value);
        return;
    }
    case kTsPropertyTypeEnum:
    {
        int32_t t_value = 0;
        TsPropertyCallGetter<int32_t>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
            return;
        TsExecFormatEnum(ctxt, static_cast<const TsExecEnumTypeInfo *>(p_row->type_info), t_value, r_value);
        return;
    }
    case kTsPropertyTypeCustom:
    {
        const TsExecCustomTypeInfo *t_info = static_cast<const TsExecCustomTypeInfo *>(p_row->type_info);
        void *t_record = nullptr;
        if (!TsMemoryAllocate(t_info->size, t_record))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        // Zeroed so that fields the getter leaves alone have a defined content when the format
        // callback reads them.
        memset(t_record, 0, t_info->size);
        // Called directly because the getter fills the record behind the pointer.
        // TsPropertyCallGetter would pass a reference to the pointer instead.
        reinterpret_cast<void (*)(TsExecContext &, void *, void *)>(p_row->getter)(ctxt, p_target, t_record);
        if (!ctxt.HasError())
        {
            TsStringRef t_string = nullptr;
            t_info->format(ctxt, t_record, t_string);
            if (!ctxt.HasError())
                TsPropertySetString(r_value, t_string);
            else
                TsValueRelease(t_string);
            // Runs after a failed format as well, but not after a failed getter. A getter that
            // raises an error must therefore leave nothing in the record that needs freeing; only
            // the block itself is returned then.
            t_info->free(ctxt, t_record);
        }
        TsMemoryDeallocate(t_record);
        return;
    }
    case kTsPropertyTypeExecValue:
    {
        TsExecValue t_value = {};
        // Marks the value as holding nothing, so that the release below has a proper type to go by
        // if the getter fails before writing.
        t_value.type = kTsExecValueTypeNone;
        TsPropertyCallGetter<TsExecValue>(ctxt, p_row, p_target, t_value);
        if (ctxt.HasError())
        {
            TsExecTypeRelease(t_value);
            return;
        }
        // The plain copy moves the getter's value with its references, which is why t_value is not
        // released on this path.
        r_value = t_value;
        return;
    }
    default:
        // Types without a case above are offered to this function; false means that it does not
        // handle the row either.
        if (TsExecFetchPropertyForm(ctxt, p_row, p_target, r_value))
            return;
        // A value type no accessor of this engine uses: never a silent
        // success.
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
}

// [SECTION] Store

// Converts [p_value] (consumed) to [p_type] into [r_out]; false (with the
// context in error) when that fails.
static bool TsPropertyConvert(TsExecContext &ctxt, TsExecValue &p_value, TsExecValueType p_type, void *r_out)
{
    TsExecTypeConvertAndReleaseAlways(ctxt, p_value.type, &p_value, p_type, r_out);
    return !ctxt.HasError();
}

// Converts the value to the row's type, calls the setter and then drops the converted reference.
// p_value belongs to this function from the start, so the caller must not release it, even after
// an error. The setter is not called if conversion or parsing fails.
void TsExecStoreProperty(TsExecContext &ctxt, const TsPropertyInfo *p_row, void *p_target, TsExecValue p_value)
{
    switch (p_row->type)
    {
    case kTsPropertyTypeAny:
    {
        TsValueRef t_value = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeValueRef, &t_value))
            return;
        TsPropertyCallSetter<TsValueRef>(ctxt, p_row, p_target, t_value);
        // Released whether or not the setter raised an error. The setter only borrows the value
        // and must retain what it wants to keep; this holds for all the reference types below.
        TsValueRelease(t_value);
        return;
    }
    case kTsPropertyTypeBool:
    {
        bool t_value = false;
        if (TsPropertyConvert(ctxt, p_value, kTsExecValueTypeBool, &t_value))
            TsPropertyCallSetter<bool>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeInt16:
    case kTsPropertyTypeInt32:
    {
        int32_t t_value = 0;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeInt, &t_value))
            return;
        // Checked before the call, so a value out of range leaves the target untouched: 32767 is
        // stored, 32768 throws.
        if (p_row->type == kTsPropertyTypeInt16 && (t_value < -32768 || t_value > 32767))
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return;
        }
        TsPropertyCallSetter<int32_t>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeUInt16:
    case kTsPropertyTypeUInt32:
    {
        uint32_t t_value = 0;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeUInt, &t_value))
            return;
        // Being unsigned, the value needs only the upper limit: 65535 is stored, 65536 throws.
        if (p_row->type == kTsPropertyTypeUInt16 && t_value >= 65536)
        {
            ctxt.LegacyThrow(kTsExecErrorPropertyRange);
            return;
        }
        TsPropertyCallSetter<uint32_t>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeDouble:
    {
        double t_value = 0;
        if (TsPropertyConvert(ctxt, p_value, kTsExecValueTypeDouble, &t_value))
            TsPropertyCallSetter<double>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeString:
    case kTsPropertyTypeOptionalString:
    {
        TsStringRef t_value = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeStringRef, &t_value))
            return;
        TsPropertyCallSetter<TsStringRef>(ctxt, p_row, p_target, t_value);
        TsValueRelease(t_value);
        return;
    }
    case kTsPropertyTypeBinaryString:
    {
        TsDataRef t_value = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeDataRef, &t_value))
            return;
        TsPropertyCallSetter<TsDataRef>(ctxt, p_row, p_target, t_value);
        TsValueRelease(t_value);
        return;
    }
    case kTsPropertyTypeName:
    {
        TsNameRef t_value = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeNameRef, &t_value))
            return;
        TsPropertyCallSetter<TsNameRef>(ctxt, p_row, p_target, t_value);
        TsValueRelease(t_value);
        return;
    }
    case kTsPropertyTypeArray:
    {
        TsArrayRef t_value = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeArrayRef, &t_value))
            return;
        TsPropertyCallSetter<TsArrayRef>(ctxt, p_row, p_target, t_value);
        TsValueRelease(t_value);
        return;
    }
    case kTsPropertyTypeRectangle:
    {
        TsRectangle t_value = {};
        if (TsPropertyConvert(ctxt, p_value, kTsExecValueTypeRectangle, &t_value))
            TsPropertyCallSetter<TsRectangle>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypePoint:
    {
        TsPoint t_value = {};
        if (TsPropertyConvert(ctxt, p_value, kTsExecValueTypePoint, &t_value))
            TsPropertyCallSetter<TsPoint>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeSet:
    {
        uint32_t t_bits = 0;
        TsExecParseSet(ctxt, static_cast<const TsExecSetTypeInfo *>(p_row->type_info), p_value, t_bits);
        // A string in which no tag is known is no error: the setter is called with 0, which clears
        // the set.
        if (!ctxt.HasError())
            TsPropertyCallSetter<uint32_t>(ctxt, p_row, p_target, t_bits);
        return;
    }
    case kTsPropertyTypeEnum:
    {
        int32_t t_value = 0;
        TsExecParseEnum(ctxt, static_cast<const TsExecEnumTypeInfo *>(p_row->type_info), p_value, t_value);
        // An unknown tag has raised an error by now, so the 0 that t_value started with is never
        // stored in its place.
        if (!ctxt.HasError())
            TsPropertyCallSetter<int32_t>(ctxt, p_row, p_target, t_value);
        return;
    }
    case kTsPropertyTypeCustom:
    {
        const TsExecCustomTypeInfo *t_info = static_cast<const TsExecCustomTypeInfo *>(p_row->type_info);
        TsStringRef t_string = nullptr;
        if (!TsPropertyConvert(ctxt, p_value, kTsExecValueTypeStringRef, &t_string))
            return;
        void *t_record = nullptr;
        if (!TsMemoryAllocate(t_info->size, t_record))
        {
            // The conversion has already consumed p_value, so the string is all that is left to
            // release.
            TsValueRelease(t_string);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        memset(t_record, 0, t_info->size);
        t_info->parse(ctxt, t_string, t_record);
        // The string goes before the setter runs, so the parse callback must copy or retain
        // whatever the record needs from it.
        TsValueRelease(t_string);
        if (!ctxt.HasError())
        {
            // The setter sees the record only for the length of the call and must copy what it
            // keeps, since the contents are freed next, even if the setter failed.
            TsPropertyCallSetter<const void *>(ctxt, p_row, p_target, t_record);
            t_info->free(ctxt, t_record);
        }
        // After a failed parse only the block is returned, so the parse callback must clean up its
        // own partial results.
        TsMemoryDeallocate(t_record);
        return;
    }
    case kTsPropertyTypeExecValue:
        // Passed on without conversion and not released afterwards: ownership goes to the setter
        // with the call.
        TsPropertyCallSetter<TsExecValue>(ctxt, p_row, p_target, p_value);
        return;
    default:
        // A true result means that the value has been dealt with, as it is released here only when
        // the function declines the row.
        if (TsExecStorePropertyForm(ctxt, p_row, p_target, p_value))
            return;
        TsExecTypeRelease(p_value);
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
}
