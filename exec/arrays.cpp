// The Arrays module's operations on script arrays: combine and split in
// all their forms, union and intersection, keys and extents, the matrix
// product and transpose, and the is-an-array and is-among-the-keys-of
// tests.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Combine
//   [SECTION] Split
//   [SECTION] Union and intersection
//   [SECTION] Keys and extents
//   [SECTION] Matrices
//   [SECTION] Array encoding
//   [SECTION] Tests

#include "exec/exec_arrays.h"
#include "objects/typed_value.h"
#include "script/error_codes.h"
#include "system/system.h"

#include "foundation/foundation-unicode.h"

#include <algorithm>
#include <cstdio>

// [SECTION] Helpers

namespace
{

// Nested arrays are walked recursively by union and intersection; deeper
// nesting than this fails rather than exhausting the machine stack.
constexpr uindex_t kArraysMaxNestingDepth = 4096;

// A block of the memory helpers freed when the scope ends.
template <typename T>
struct ArraysBlock
{
    T *items = nullptr;
    uindex_t count = 0;
    ArraysBlock() = default;
    ArraysBlock(const ArraysBlock &) = delete;
    ArraysBlock &operator=(const ArraysBlock &) = delete;
    ~ArraysBlock() { TsMemoryDeleteArray(items); }
};

typedef TsAutoValueRef<__TsArray> ArraysAutoArrayRef;

// One element, borrowed from its array.
struct ArraysElement
{
    TsNameRef key;
    TsValueRef value;
};

// The elements of [p_array] in slot order.
bool ArraysCopyElements(TsArrayRef p_array, ArraysBlock<ArraysElement> &r_elements)
{
    uindex_t t_count = TsArrayGetCount(p_array);
    if (!TsMemoryNewArray(t_count, r_elements.items))
        return false;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    while (r_elements.count < t_count && TsArrayIterate(p_array, t_position, t_key, t_value))
        r_elements.items[r_elements.count++] = {t_key, t_value};
    return true;
}

// The elements of [p_array] ordered by the exact text of their keys.
bool ArraysCopySortedElements(TsArrayRef p_array, ArraysBlock<ArraysElement> &r_elements)
{
    if (!ArraysCopyElements(p_array, r_elements))
        return false;
    std::sort(r_elements.items, r_elements.items + r_elements.count, [](const ArraysElement &a, const ArraysElement &b) {
        return TsStringCompareTo(TsNameGetString(a.key), TsNameGetString(b.key), kTsUnicodeCompareOptionExact) < 0;
    });
    return true;
}

// The next [p_delimiter] in [p_string] within [p_start] .. [p_end] under
// [p_options]: [r_found] is its range, or an empty range at [p_end] when
// there is none. A delimiter that matches nothing (an empty one) counts as
// absent, so every reader moves on.
bool ArraysFindDelimiter(TsStringRef p_string, uindex_t p_start, uindex_t p_end, TsStringRef p_delimiter, TsStringOptions p_options,
                         TsRange &r_found)
{
    TsRange t_found;
    if (p_start < p_end && TsStringGetLength(p_delimiter) > 0 &&
        TsStringFind(p_string, TsRangeMake(p_start, p_end - p_start), p_delimiter, p_options, &t_found) && t_found.length > 0)
    {
        r_found = t_found;
        return true;
    }
    r_found = TsRangeMake(p_end, 0);
    return false;
}

// Makes a mutable string immutable into [r_string].
bool ArraysFinishString(TsStringRef p_mutable, TsStringRef &r_string)
{
    return TsStringCopyAndRelease(p_mutable, r_string);
}

bool ArraysFinishArray(TsArrayRef p_mutable, TsArrayRef &r_array)
{
    return TsArrayCopyAndRelease(p_mutable, r_array);
}

// The elements of [p_array] in key order, converted to text and joined by
// [p_delimiter], each after its key and [p_key_delimiter] when that is
// given.
bool ArraysCombineSorted(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef p_delimiter, TsStringRef p_key_delimiter,
                         TsStringRef &r_string)
{
    ArraysBlock<ArraysElement> t_elements;
    if (!ArraysCopySortedElements(p_array, t_elements))
        return false;
    TsStringRef t_result;
    if (!TsStringCreateMutable(0, t_result))
        return false;
    TsAutoStringRef t_guard(t_result);
    for (uindex_t i = 0; i < t_elements.count; i++)
    {
        TsAutoStringRef t_text;
        if ((i > 0 && !TsStringAppend(t_result, p_delimiter)) || !ctxt.ConvertToString(t_elements.items[i].value, t_text.Out()))
            return false;
        if (p_key_delimiter != nullptr &&
            (!TsStringAppend(t_result, TsNameGetString(t_elements.items[i].key)) || !TsStringAppend(t_result, p_key_delimiter)))
            return false;
        if (!TsStringAppend(t_result, t_text))
            return false;
    }
    return ArraysFinishString(t_guard.Take(), r_string);
}

bool ArraysCreateEmptyString(TsStringRef &r_string)
{
    r_string = TsValueRetain(kTsEmptyString);
    return true;
}
} // namespace

// [SECTION] Combine

void TsArraysExecCombine(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter,
                         TsStringRef &r_string)
{
    if (!ArraysCombineSorted(ctxt, p_array, p_element_delimiter, p_key_delimiter, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecCombineByRow(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string)
{
    if (!ArraysCombineSorted(ctxt, p_array, ctxt.GetRowDelimiter(), nullptr, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

namespace
{
// One column of combine by column: its key's integer, its text and how far
// the rows have read it.
struct ArraysColumn
{
    int32_t index;
    TsValueRef value; // borrowed from the array
    TsStringRef text; // owned once converted
    uindex_t position;
};

struct ArraysColumns : ArraysBlock<ArraysColumn>
{
    ~ArraysColumns()
    {
        for (uindex_t i = 0; i < count; i++)
            TsValueRelease(items[i].text);
    }
};

// False for a failure of memory or conversion; true with [r_string] set
// otherwise (the empty string for keys that make no columns).
bool ArraysCombineByColumn(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string)
{
    ArraysBlock<ArraysElement> t_elements;
    if (!ArraysCopyElements(p_array, t_elements))
        return false;
    ArraysColumns t_columns;
    if (!TsMemoryNewArray(t_elements.count, t_columns.items))
        return false;
    for (uindex_t i = 0; i < t_elements.count; i++)
    {
        TsAutoNumberRef t_number;
        if (!ctxt.ConvertToNumber(t_elements.items[i].key, t_number.Out()))
            return ArraysCreateEmptyString(r_string);
        int32_t t_index = TsNumberFetchAsInteger(t_number);
        if (t_index <= 0)
            return ArraysCreateEmptyString(r_string);
        t_columns.items[t_columns.count++] = {t_index, t_elements.items[i].value, nullptr, 0};
    }
    std::sort(t_columns.items, t_columns.items + t_columns.count,
              [](const ArraysColumn &a, const ArraysColumn &b) { return a.index < b.index; });
    for (uindex_t i = 1; i < t_columns.count; i++)
        if (int64_t(t_columns.items[i].index) != int64_t(t_columns.items[i - 1].index) + 1)
            return ArraysCreateEmptyString(r_string);
    for (uindex_t i = 0; i < t_columns.count; i++)
        if (!ctxt.ConvertToString(t_columns.items[i].value, t_columns.items[i].text))
            return false;

    TsStringRef t_row_delimiter = ctxt.GetRowDelimiter();
    TsStringRef t_column_delimiter = ctxt.GetColumnDelimiter();
    TsStringOptions t_options = ctxt.GetStringComparisonType();
    TsStringRef t_result;
    if (!TsStringCreateMutable(0, t_result))
        return false;
    TsAutoStringRef t_result_guard(t_result);
    bool t_first_row = true;
    for (;;)
    {
        TsStringRef t_row;
        if (!TsStringCreateMutable(0, t_row))
            return false;
        TsAutoStringRef t_row_guard(t_row);
        bool t_has_text = false;
        for (uindex_t i = 0; i < t_columns.count; i++)
        {
            ArraysColumn &t_column = t_columns.items[i];
            if (i > 0 && !TsStringAppend(t_row, t_column_delimiter))
                return false;
            uindex_t t_length = TsStringGetLength(t_column.text);
            if (t_column.position >= t_length)
                continue;
            t_has_text = true;
            TsRange t_found;
            ArraysFindDelimiter(t_column.text, t_column.position, t_length, t_row_delimiter, t_options, t_found);
            if (!TsStringAppendSubstring(t_row, t_column.text,
                                         TsRangeMake(t_column.position, t_found.offset - t_column.position)))
                return false;
            t_column.position = t_found.offset + t_found.length;
        }
        if (!t_has_text)
            break;
        if ((!t_first_row && !TsStringAppend(t_result, t_row_delimiter)) || !TsStringAppend(t_result, t_row))
            return false;
        t_first_row = false;
    }
    return ArraysFinishString(t_result_guard.Take(), r_string);
}
} // namespace

void TsArraysExecCombineByColumn(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string)
{
    if (!ArraysCombineByColumn(ctxt, p_array, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecCombineAsSet(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef p_delimiter, TsStringRef &r_string)
{
    TsListRef t_list;
    if (!TsListCreateMutable(p_delimiter, t_list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    while (TsArrayIterate(p_array, t_position, t_key, t_value))
        if (!TsListAppend(t_list, t_key))
        {
            TsValueRelease(t_list);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
    if (!TsListCopyAsStringAndRelease(t_list, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Split

void TsArraysExecSplit(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter,
                       TsArrayRef &r_array)
{
    if (!TsStringSplit(p_string, p_element_delimiter, p_key_delimiter, ctxt.GetStringComparisonType(), r_array))
        ctxt.SetExecStat(ES_ERROR);
}

namespace
{
struct ArraysColumnTexts : ArraysBlock<TsStringRef>
{
    ~ArraysColumnTexts()
    {
        for (uindex_t i = 0; i < count; i++)
            TsValueRelease(items[i]);
    }
};

bool ArraysSplitByColumn(TsExecContext &ctxt, TsStringRef p_string, TsArrayRef &r_array)
{
    TsStringRef t_row_delimiter = ctxt.GetRowDelimiter();
    TsStringRef t_column_delimiter = ctxt.GetColumnDelimiter();
    TsStringOptions t_options = ctxt.GetStringComparisonType();
    uindex_t t_length = TsStringGetLength(p_string);

    ArraysColumnTexts t_columns;
    uindex_t t_capacity = 0;
    uindex_t t_position = 0;
    uindex_t t_rows_before = 0; // rows already read
    while (t_position < t_length)
    {
        TsRange t_row_end;
        ArraysFindDelimiter(p_string, t_position, t_length, t_row_delimiter, t_options, t_row_end);
        uindex_t t_cell_start = t_position;
        uindex_t t_column = 0;
        for (;;)
        {
            TsRange t_cell_end;
            bool t_more = ArraysFindDelimiter(p_string, t_cell_start, t_row_end.offset, t_column_delimiter, t_options, t_cell_end);
            TsRange t_cell = TsRangeMake(t_cell_start, t_cell_end.offset - t_cell_start);
            if (t_column < t_columns.count)
            {
                if (!TsStringAppend(t_columns.items[t_column], t_row_delimiter) ||
                    !TsStringAppendSubstring(t_columns.items[t_column], p_string, t_cell))
                    return false;
            }
            else
            {
                // A column first met in this row starts with an empty cell
                // for each earlier row.
                if (t_columns.count == t_capacity && !TsMemoryResizeArray(t_capacity == 0 ? 8 : t_capacity * 2, t_columns.items, t_capacity))
                    return false;
                TsStringRef t_text;
                if (!TsStringCreateMutable(0, t_text))
                    return false;
                t_columns.items[t_columns.count++] = t_text;
                for (uindex_t i = 0; i < t_rows_before; i++)
                    if (!TsStringAppend(t_text, t_row_delimiter))
                        return false;
                if (!TsStringAppendSubstring(t_text, p_string, t_cell))
                    return false;
            }
            t_column++;
            if (!t_more)
                break;
            t_cell_start = t_cell_end.offset + t_cell_end.length;
        }
        // A short row leaves an empty cell in every remaining column.
        for (; t_column < t_columns.count; t_column++)
            if (!TsStringAppend(t_columns.items[t_column], t_row_delimiter))
                return false;
        t_rows_before++;
        t_position = t_row_end.offset + t_row_end.length;
    }

    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;
    ArraysAutoArrayRef t_guard(t_array);
    for (uindex_t i = 0; i < t_columns.count; i++)
    {
        TsAutoStringRef t_text;
        if (!TsStringCopy(t_columns.items[i], t_text.Out()) || !TsArrayStoreValueAtIndex(t_array, index_t(i + 1), t_text))
            return false;
    }
    return ArraysFinishArray(t_guard.Take(), r_array);
}

bool ArraysSplitAsSet(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_delimiter, TsArrayRef &r_array)
{
    ArraysAutoArrayRef t_pieces;
    if (!TsStringSplit(p_string, p_delimiter, nullptr, ctxt.GetStringComparisonType(), t_pieces.Out()))
        return false;
    TsArrayRef t_set;
    if (!TsArrayCreateMutable(t_set))
        return false;
    ArraysAutoArrayRef t_guard(t_set);
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_piece;
    while (TsArrayIterate(t_pieces, t_position, t_key, t_piece))
    {
        TsAutoNameRef t_name;
        if (!ctxt.ConvertToName(t_piece, t_name.Out()) ||
            !TsArrayStoreValue(t_set, ctxt.GetCaseSensitive(), t_name, kTsTrue))
            return false;
    }
    return ArraysFinishArray(t_guard.Take(), r_array);
}
} // namespace

void TsArraysExecSplitByColumn(TsExecContext &ctxt, TsStringRef p_string, TsArrayRef &r_array)
{
    if (!ArraysSplitByColumn(ctxt, p_string, r_array))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecSplitAsSet(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_delimiter, TsArrayRef &r_array)
{
    if (!ArraysSplitAsSet(ctxt, p_string, p_delimiter, r_array))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Union and intersection

namespace
{
bool ArraysIsArray(TsValueRef p_value)
{
    return TsValueGetTypeCode(p_value) == kTsValueTypeCodeArray;
}

bool ArraysUnite(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source, bool p_recursive, uindex_t p_depth);
bool ArraysIntersect(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source, bool p_recursive, uindex_t p_depth);

typedef bool (*ArraysNestedOperation)(TsExecContext &, TsArrayRef, TsArrayRef, bool, uindex_t);

// Applies [p_operation] to a copy of the destination's nested array and
// stores the copy back under [p_key].
bool ArraysCombineNested(TsExecContext &ctxt, TsArrayRef x_destination, TsNameRef p_key, TsValueRef p_mine, TsValueRef p_theirs,
                         ArraysNestedOperation p_operation, uindex_t p_depth)
{
    if (p_depth >= kArraysMaxNestingDepth)
        return false;
    ArraysAutoArrayRef t_copy;
    return TsArrayMutableCopy(TsArrayRef(p_mine), t_copy.Out()) &&
           p_operation(ctxt, t_copy, TsArrayRef(p_theirs), true, p_depth + 1) &&
           TsArrayStoreValue(x_destination, ctxt.GetCaseSensitive(), p_key, t_copy);
}

bool ArraysUnite(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source, bool p_recursive, uindex_t p_depth)
{
    // An array united with itself is itself.
    if (x_destination == p_source)
        return true;
    bool t_case_sensitive = ctxt.GetCaseSensitive();
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_theirs;
    while (TsArrayIterate(p_source, t_position, t_key, t_theirs))
    {
        TsValueRef t_mine;
        if (!TsArrayFetchValue(x_destination, t_case_sensitive, t_key, t_mine))
        {
            if (!TsArrayStoreValue(x_destination, t_case_sensitive, t_key, t_theirs))
                return false;
        }
        else if (p_recursive && ArraysIsArray(t_mine) && ArraysIsArray(t_theirs))
        {
            if (!ArraysCombineNested(ctxt, x_destination, t_key, t_mine, t_theirs, ArraysUnite, p_depth))
                return false;
        }
    }
    return true;
}

struct ArraysKeys : ArraysBlock<TsNameRef>
{
    ~ArraysKeys()
    {
        for (uindex_t i = 0; i < count; i++)
            TsValueRelease(items[i]);
    }
};

bool ArraysIntersect(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source, bool p_recursive, uindex_t p_depth)
{
    if (x_destination == p_source)
        return true;
    // The keys are taken first: the destination changes while they are
    // visited.
    ArraysKeys t_keys;
    uindex_t t_count = TsArrayGetCount(x_destination);
    if (!TsMemoryNewArray(t_count, t_keys.items))
        return false;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    while (t_keys.count < t_count && TsArrayIterate(x_destination, t_position, t_key, t_value))
        t_keys.items[t_keys.count++] = TsValueRetain(t_key);

    bool t_case_sensitive = ctxt.GetCaseSensitive();
    for (uindex_t i = 0; i < t_keys.count; i++)
    {
        TsValueRef t_theirs;
        if (!TsArrayFetchValue(p_source, t_case_sensitive, t_keys.items[i], t_theirs))
        {
            if (!TsArrayRemoveValue(x_destination, t_case_sensitive, t_keys.items[i]))
                return false;
            continue;
        }
        TsValueRef t_mine;
        if (p_recursive && TsArrayFetchValue(x_destination, t_case_sensitive, t_keys.items[i], t_mine) && ArraysIsArray(t_mine) &&
            ArraysIsArray(t_theirs))
        {
            if (!ArraysCombineNested(ctxt, x_destination, t_keys.items[i], t_mine, t_theirs, ArraysIntersect, p_depth))
                return false;
        }
    }
    return true;
}
} // namespace

void TsArraysExecUnion(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source)
{
    if (!ArraysUnite(ctxt, x_destination, p_source, false, 0))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecUnionRecursive(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source)
{
    if (!ArraysUnite(ctxt, x_destination, p_source, true, 0))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecIntersect(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source)
{
    if (!ArraysIntersect(ctxt, x_destination, p_source, false, 0))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysExecIntersectRecursive(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source)
{
    if (!ArraysIntersect(ctxt, x_destination, p_source, true, 0))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Keys and extents

void TsArraysEvalKeys(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string)
{
    if (!TsArrayListKeys(p_array, '\n', r_string))
        ctxt.SetExecStat(ES_ERROR);
}

bool TsArraysSplitIndexes(TsExecContext &ctxt, TsNameRef p_key, int32_t *&r_indexes, uindex_t &r_count)
{
    TsStringRef t_text = TsNameGetString(p_key);
    uindex_t t_length = TsStringGetLength(t_text);
    if (t_length == 0)
        return false;
    uindex_t t_parts = 1;
    for (uindex_t i = 0; i < t_length; i++)
        if (TsStringGetCharAtIndex(t_text, i) == ',')
            t_parts++;
    ArraysBlock<int32_t> t_indexes;
    if (!TsMemoryNewArray(t_parts, t_indexes.items))
        return false;
    uindex_t t_start = 0;
    while (t_indexes.count < t_parts)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TsStringGetCharAtIndex(t_text, t_end) != ',')
            t_end++;
        if (t_end == t_start)
            return false;
        TsAutoStringRef t_part;
        TsAutoNumberRef t_number;
        if (!TsStringCopySubstring(t_text, TsRangeMake(t_start, t_end - t_start), t_part.Out()) ||
            !ctxt.ConvertToNumber(t_part, t_number.Out()))
            return false;
        t_indexes.items[t_indexes.count++] = TsNumberFetchAsInteger(t_number);
        t_start = t_end + 1;
    }
    r_indexes = t_indexes.items;
    r_count = t_indexes.count;
    t_indexes.items = nullptr;
    return true;
}

bool TsArraysCopyExtents(TsExecContext &ctxt, TsArrayRef p_array, TsArraysExtent *&r_extents, uindex_t &r_count)
{
    r_extents = nullptr;
    r_count = 0;
    ArraysBlock<TsArraysExtent> t_extents;
    uintptr_t t_position = 0;
    TsNameRef t_key;
    TsValueRef t_value;
    bool t_first = true;
    while (TsArrayIterate(p_array, t_position, t_key, t_value))
    {
        ArraysBlock<int32_t> t_indexes;
        if (!TsArraysSplitIndexes(ctxt, t_key, t_indexes.items, t_indexes.count))
            return true;
        if (t_first)
        {
            if (!TsMemoryNewArray(t_indexes.count, t_extents.items))
                return false;
            t_extents.count = t_indexes.count;
            for (uindex_t i = 0; i < t_indexes.count; i++)
                t_extents.items[i] = {t_indexes.items[i], t_indexes.items[i]};
            t_first = false;
            continue;
        }
        if (t_indexes.count != t_extents.count)
            return true;
        for (uindex_t i = 0; i < t_indexes.count; i++)
        {
            t_extents.items[i].minimum = std::min(t_extents.items[i].minimum, t_indexes.items[i]);
            t_extents.items[i].maximum = std::max(t_extents.items[i].maximum, t_indexes.items[i]);
        }
    }
    r_extents = t_extents.items;
    r_count = t_extents.count;
    t_extents.items = nullptr;
    return true;
}

bool TsArraysCopyExtents(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_list)
{
    ArraysBlock<TsArraysExtent> t_extents;
    if (!TsArraysCopyExtents(ctxt, p_array, t_extents.items, t_extents.count))
        return false;
    TsListRef t_list;
    if (!TsListCreateMutable('\n', t_list))
        return false;
    for (uindex_t i = 0; i < t_extents.count; i++)
        if (!TsListAppendFormat(t_list, "%d,%d", t_extents.items[i].minimum, t_extents.items[i].maximum))
        {
            TsValueRelease(t_list);
            return false;
        }
    return TsListCopyAsStringAndRelease(t_list, r_list);
}

void TsArraysEvalExtents(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string)
{
    if (!TsArraysCopyExtents(ctxt, p_array, r_string))
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Matrices

bool TsMatrixCreate(uindex_t p_rows, uindex_t p_columns, int32_t p_row_offset, int32_t p_column_offset, TsMatrix *&r_matrix)
{
    uint64_t t_cells = uint64_t(p_rows) * uint64_t(p_columns);
    if (t_cells > UINT32_MAX)
        return false;
    TsMatrix *t_matrix;
    if (!TsMemoryNewArray(1, t_matrix))
        return false;
    if (!TsMemoryNewArray(uindex_t(t_cells), t_matrix->values))
    {
        TsMemoryDeleteArray(t_matrix);
        return false;
    }
    t_matrix->rows = p_rows;
    t_matrix->columns = p_columns;
    t_matrix->row_offset = p_row_offset;
    t_matrix->column_offset = p_column_offset;
    r_matrix = t_matrix;
    return true;
}

void TsMatrixDelete(TsMatrix *p_matrix)
{
    if (p_matrix == nullptr)
        return;
    TsMemoryDeleteArray(p_matrix->values);
    TsMemoryDeleteArray(p_matrix);
}

namespace
{
struct ArraysAutoMatrix
{
    TsMatrix *matrix = nullptr;
    ArraysAutoMatrix() = default;
    ArraysAutoMatrix(const ArraysAutoMatrix &) = delete;
    ArraysAutoMatrix &operator=(const ArraysAutoMatrix &) = delete;
    ~ArraysAutoMatrix() { TsMatrixDelete(matrix); }
};

// The key "row,column" in decimal.
bool ArraysCreateMatrixKey(int64_t p_row, int64_t p_column, TsNameRef &r_key)
{
    char t_buffer[48];
    snprintf(t_buffer, sizeof(t_buffer), "%d,%d", int32_t(p_row), int32_t(p_column));
    return TsNameCreateWithCString(t_buffer, r_key);
}

// The shape of a matrix: two-dimensional extents whose every row,column
// key is present. False when [p_array] has no such shape.
bool ArraysGetMatrixShape(TsExecContext &ctxt, TsArrayRef p_array, uindex_t &r_rows, uindex_t &r_columns, int32_t &r_row_offset,
                          int32_t &r_column_offset)
{
    ArraysBlock<TsArraysExtent> t_extents;
    if (!TsArraysCopyExtents(ctxt, p_array, t_extents.items, t_extents.count) || t_extents.count != 2)
        return false;
    int64_t t_rows = int64_t(t_extents.items[0].maximum) - t_extents.items[0].minimum + 1;
    int64_t t_columns = int64_t(t_extents.items[1].maximum) - t_extents.items[1].minimum + 1;
    // Keys that spell one cell twice ("1,1" and "01,1") leave a cell out
    // even when the count matches, so every cell is looked up as well.
    if (uint64_t(t_rows) * uint64_t(t_columns) != TsArrayGetCount(p_array))
        return false;
    for (int64_t r = 0; r < t_rows; r++)
        for (int64_t c = 0; c < t_columns; c++)
        {
            TsAutoNameRef t_key;
            TsValueRef t_value;
            if (!ArraysCreateMatrixKey(r + t_extents.items[0].minimum, c + t_extents.items[1].minimum, t_key.Out()) ||
                !TsArrayFetchValue(p_array, true, t_key, t_value))
                return false;
        }
    r_rows = uindex_t(t_rows);
    r_columns = uindex_t(t_columns);
    r_row_offset = t_extents.items[0].minimum;
    r_column_offset = t_extents.items[1].minimum;
    return true;
}
} // namespace

bool TsArraysCopyMatrix(TsExecContext &ctxt, TsArrayRef p_array, TsMatrix *&r_matrix)
{
    uindex_t t_rows, t_columns;
    int32_t t_row_offset, t_column_offset;
    if (!ArraysGetMatrixShape(ctxt, p_array, t_rows, t_columns, t_row_offset, t_column_offset))
        return false;
    ArraysAutoMatrix t_matrix;
    if (!TsMatrixCreate(t_rows, t_columns, t_row_offset, t_column_offset, t_matrix.matrix))
        return false;
    for (uindex_t r = 0; r < t_rows; r++)
        for (uindex_t c = 0; c < t_columns; c++)
        {
            TsAutoNameRef t_key;
            TsValueRef t_value;
            if (!ArraysCreateMatrixKey(int64_t(r) + t_row_offset, int64_t(c) + t_column_offset, t_key.Out()) ||
                !TsArrayFetchValue(p_array, true, t_key, t_value) ||
                !ctxt.ConvertToReal(t_value, t_matrix.matrix->values[r * t_columns + c]))
                return false;
        }
    r_matrix = t_matrix.matrix;
    t_matrix.matrix = nullptr;
    return true;
}

bool TsArraysCreateWithMatrix(TsMatrix *p_matrix, TsArrayRef &r_array)
{
    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;
    ArraysAutoArrayRef t_guard(t_array);
    for (uindex_t r = 0; r < p_matrix->rows; r++)
        for (uindex_t c = 0; c < p_matrix->columns; c++)
        {
            TsAutoNameRef t_key;
            TsAutoNumberRef t_number;
            if (!ArraysCreateMatrixKey(int64_t(r) + p_matrix->row_offset, int64_t(c) + p_matrix->column_offset, t_key.Out()) ||
                !TsNumberCreateWithReal(p_matrix->values[r * p_matrix->columns + c], t_number.Out()) ||
                !TsArrayStoreValue(t_array, true, t_key, t_number))
                return false;
        }
    return ArraysFinishArray(t_guard.Take(), r_array);
}

bool TsMatrixMultiply(const TsMatrix *p_left, const TsMatrix *p_right, TsMatrix *&r_product)
{
    if (p_left->columns != p_right->rows || p_left->row_offset != p_right->row_offset ||
        p_left->column_offset != p_right->column_offset)
        return false;
    TsMatrix *t_product;
    if (!TsMatrixCreate(p_left->rows, p_right->columns, p_left->row_offset, p_left->column_offset, t_product))
        return false;
    for (uindex_t i = 0; i < p_left->rows; i++)
        for (uindex_t j = 0; j < p_right->columns; j++)
        {
            double t_sum = 0;
            for (uindex_t k = 0; k < p_left->columns; k++)
                t_sum += p_left->values[i * p_left->columns + k] * p_right->values[k * p_right->columns + j];
            t_product->values[i * p_right->columns + j] = t_sum;
        }
    r_product = t_product;
    return true;
}

void TsArraysEvalMatrixMultiply(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_array)
{
    if (TsArrayIsEmpty(p_left) && TsArrayIsEmpty(p_right))
    {
        TsArrayRef t_empty;
        if (!TsArrayCreateMutable(t_empty) || !ArraysFinishArray(t_empty, r_array))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    ArraysAutoMatrix t_left, t_right, t_product;
    if (!TsArraysCopyMatrix(ctxt, p_left, t_left.matrix) || !TsArraysCopyMatrix(ctxt, p_right, t_right.matrix) ||
        !TsMatrixMultiply(t_left.matrix, t_right.matrix, t_product.matrix))
    {
        ctxt.LegacyThrow(kTsExecErrorMatrixMultiply);
        return;
    }
    if (!TsArraysCreateWithMatrix(t_product.matrix, r_array))
        ctxt.SetExecStat(ES_ERROR);
}

bool TsArraysCopyTransposed(TsExecContext &ctxt, TsArrayRef p_array, TsArrayRef &r_transposed)
{
    uindex_t t_rows, t_columns;
    int32_t t_row_offset, t_column_offset;
    if (!ArraysGetMatrixShape(ctxt, p_array, t_rows, t_columns, t_row_offset, t_column_offset))
        return false;
    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;
    ArraysAutoArrayRef t_guard(t_array);
    for (uindex_t r = 0; r < t_rows; r++)
        for (uindex_t c = 0; c < t_columns; c++)
        {
            int64_t t_row = int64_t(r) + t_row_offset;
            int64_t t_column = int64_t(c) + t_column_offset;
            TsAutoNameRef t_from, t_to;
            TsValueRef t_value;
            if (!ArraysCreateMatrixKey(t_row, t_column, t_from.Out()) || !TsArrayFetchValue(p_array, true, t_from, t_value) ||
                !ArraysCreateMatrixKey(t_column, t_row, t_to.Out()) || !TsArrayStoreValue(t_array, true, t_to, t_value))
                return false;
        }
    return ArraysFinishArray(t_guard.Take(), r_transposed);
}

void TsArraysEvalTransposeMatrix(TsExecContext &ctxt, TsArrayRef p_array, TsArrayRef &r_array)
{
    if (!TsArraysCopyTransposed(ctxt, p_array, r_array))
        ctxt.LegacyThrow(kTsExecErrorTranspose);
}

// [SECTION] Array encoding

namespace
{
// The kind bytes that open an encoded array.
constexpr uint8_t kArraysEncodedEmpty = 2;
constexpr uint8_t kArraysEncodedLegacy = 5;
constexpr uint8_t kArraysEncodedTyped = 6;

bool ArraysEncodeLegacy(TsArrayRef p_array, TsDataRef &r_data)
{
    TsLegacyMemoryOutput t_output;
    const uint8_t t_kind = kArraysEncodedLegacy;
    if (t_output.Write(&t_kind, 1) != kTsLegacyStatusNormal ||
        TsArraySaveToStreamLegacy(p_array, false, t_output) != kTsLegacyStatusNormal)
        return false;
    return TsDataCreateWithBytes(t_output.GetBytes(), t_output.GetLength(), r_data);
}

bool ArraysEncodeTyped(TsArrayRef p_array, TsDataRef &r_data)
{
    TsSystemFileHandle *t_handle = TsS_fakeopenwrite();
    if (t_handle == nullptr)
        return false;
    const uint8_t t_kind = kArraysEncodedTyped;
    bool t_written = TsS_write(&t_kind, 1, 1, t_handle) == IO_NORMAL && IO_write_valueref_new(p_array, t_handle) == IO_NORMAL;
    void *t_bytes = nullptr;
    size_t t_length = 0;
    if (TsS_closetakingbuffer(t_handle, t_bytes, t_length) != IO_NORMAL)
        t_written = false;
    if (t_written && t_length > UINT32_MAX)
        t_written = false;
    if (t_written && TsDataCreateWithBytesAndRelease(static_cast<byte_t *>(t_bytes), uindex_t(t_length), r_data))
        return true;
    TsMemoryDeallocate(t_bytes);
    return false;
}

bool ArraysDecodeLegacy(const byte_t *p_bytes, uindex_t p_length, TsArrayRef &r_array)
{
    // The kind byte (any below 6 but 2) is stepped over; the stream follows.
    TsLegacyMemoryInput t_input(p_bytes + 1, p_length - 1);
    TsArrayRef t_array;
    if (!TsArrayCreateMutable(t_array))
        return false;
    if (TsArrayLoadFromStreamLegacy(t_array, t_input) != kTsLegacyStatusNormal ||
        !TsArrayCopyAndRelease(t_array, r_array))
    {
        TsValueRelease(t_array);
        return false;
    }
    return true;
}

bool ArraysDecodeTyped(const byte_t *p_bytes, uindex_t p_length, TsArrayRef &r_array)
{
    // A read-only handle over the data after the kind byte: the reader bounds
    // every count by the bytes that are left.
    TsSystemFileHandle *t_handle = TsS_fakeopen(p_bytes + 1, p_length - 1);
    if (t_handle == nullptr)
        return false;
    TsValueRef t_value = nullptr;
    IO_stat t_stat = IO_read_valueref_new(t_value, t_handle);
    TsS_close(t_handle);
    if (t_stat != IO_NORMAL)
        return false;
    // Only an array is an encoded array: any other value is refused rather
    // than handed on as something it is not.
    if (!TsValueIsArray(t_value))
    {
        TsValueRelease(t_value);
        return false;
    }
    r_array = static_cast<TsArrayRef>(t_value);
    return true;
}
} // namespace

void TsArraysEvalArrayEncode(TsExecContext &ctxt, TsArrayRef p_array, uint32_t p_version, TsDataRef &r_data)
{
    bool t_legacy = p_version != 0 && p_version < kTsArraysEncodeTypedVersion;
    if (!(t_legacy ? ArraysEncodeLegacy(p_array, r_data) : ArraysEncodeTyped(p_array, r_data)))
        ctxt.SetExecStat(ES_ERROR);
}

void TsArraysEvalArrayDecode(TsExecContext &ctxt, TsDataRef p_data, TsArrayRef &r_array)
{
    const byte_t *t_bytes = TsDataGetBytePtr(p_data);
    uindex_t t_length = TsDataGetLength(p_data);
    if (t_length == 0)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    bool t_done;
    if (t_bytes[0] == kArraysEncodedEmpty)
    {
        r_array = TsValueRetain(kTsEmptyArray);
        t_done = true;
    }
    else if (t_bytes[0] < kArraysEncodedTyped)
        t_done = ArraysDecodeLegacy(t_bytes, t_length, r_array);
    else
        t_done = ArraysDecodeTyped(t_bytes, t_length, r_array);
    if (!t_done)
        ctxt.SetExecStat(ES_ERROR);
}

// [SECTION] Tests

void TsArraysEvalIsAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    // An empty array is just an empty value to scripts.
    r_result = TsValueIsArray(p_value) && !TsArrayIsEmpty(TsArrayRef(p_value));
}

void TsArraysEvalIsNotAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result)
{
    TsArraysEvalIsAnArray(ctxt, p_value, r_result);
    r_result = !r_result;
}

void TsArraysEvalIsAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result)
{
    TsValueRef t_element;
    r_result = TsArrayFetchValue(p_array, ctxt.GetCaseSensitive(), p_key, t_element);
}

void TsArraysEvalIsNotAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result)
{
    TsArraysEvalIsAmongTheKeysOf(ctxt, p_key, p_array, r_result);
    r_result = !r_result;
}
