// The exec-layer Arrays module: arrays to delimited text and back (combine
// and split in their element, row, column and set forms), union and
// intersection of keys, the keys, extents, matrix product and transpose
// functions, array encoding and decoding, and the is-an-array and
// is-among-the-keys-of tests. Keys are looked up under the context's case sensitivity unless
// said otherwise; ordered keys are in exact text order ("10" before "2").

#ifndef TS_EXEC_ARRAYS_H
#define TS_EXEC_ARRAYS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"

// [SECTION] Combine and split
// Failures of memory or of converting an element to text set the context's
// status to error with no error number; results are new references set
// only on success.

// The elements' texts in key order joined by [p_element_delimiter], each
// preceded by its key and [p_key_delimiter] when that is not null.
void TsArraysExecCombine(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter,
                         TsStringRef &r_string);
// The elements' texts in key order joined by the context's row delimiter.
void TsArraysExecCombineByRow(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string);
// Columns keyed by consecutive positive integers, each a text of cells
// separated by the row delimiter, turned into rows of cells separated by
// the column delimiter. Keys that are not such integers give the empty
// string.
void TsArraysExecCombineByColumn(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string);
// The keys in the array's own order joined by [p_delimiter].
void TsArraysExecCombineAsSet(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef p_delimiter, TsStringRef &r_string);
// [p_string] cut at [p_element_delimiter] under the context's compare
// option; with [p_key_delimiter] (may be null) each piece is cut at its
// first one into key and value, else the pieces are keyed 1, 2, 3 ...
void TsArraysExecSplit(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_element_delimiter, TsStringRef p_key_delimiter,
                       TsArrayRef &r_array);
// The inverse of combining by column: rows (at the row delimiter) of cells
// (at the column delimiter) become columns 1, 2, 3 ... of cells separated
// by the row delimiter.
void TsArraysExecSplitByColumn(TsExecContext &ctxt, TsStringRef p_string, TsArrayRef &r_array);
// Every piece of [p_string] between [p_delimiter]s becomes a key whose
// value is true.
void TsArraysExecSplitAsSet(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_delimiter, TsArrayRef &r_array);

// [SECTION] Union and intersection
// [x_destination] is a mutable array changed in place. The recursive forms
// unite (intersect) two elements that are both arrays the same way, working
// on a copy of the destination's nested array so that no other holder of
// it sees the change.

// Adds to [x_destination] every element of [p_source] under a key it lacks.
void TsArraysExecUnion(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source);
void TsArraysExecUnionRecursive(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source);
// Removes from [x_destination] every key that [p_source] lacks.
void TsArraysExecIntersect(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source);
void TsArraysExecIntersectRecursive(TsExecContext &ctxt, TsArrayRef x_destination, TsArrayRef p_source);

// [SECTION] Keys, extents and matrices

// The keys in the array's own order, one a line.
void TsArraysEvalKeys(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string);
// One line "minimum,maximum" per dimension of keys made of comma-separated
// integers; empty when the array has no extents.
void TsArraysEvalExtents(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_string);
// The matrix product; two empty arrays give the empty array. kTsExecErrorMatrixMultiply unless
// both are matrices of numbers whose inner sizes agree and whose row and
// column offsets are the same.
void TsArraysEvalMatrixMultiply(TsExecContext &ctxt, TsArrayRef p_left, TsArrayRef p_right, TsArrayRef &r_array);
// The element under r,c of [p_array] moved to c,r; kTsExecErrorTranspose unless the array has
// the shape of a matrix (the values are not converted).
void TsArraysEvalTransposeMatrix(TsExecContext &ctxt, TsArrayRef p_array, TsArrayRef &r_array);

// The (minimum, maximum) of one dimension of an array's keys.
struct TsArraysExtent
{
    int32_t minimum;
    int32_t maximum;
};

// A dense matrix of doubles in row order.
struct TsMatrix
{
    uindex_t rows;
    uindex_t columns;
    int32_t row_offset;    // the row index of the first row in the keys
    int32_t column_offset; // the column index of the first column
    double *values;        // rows * columns, a block of the memory helpers
};

// A new TsMatrix of [p_rows] by [p_columns] zeros; false when it cannot be
// made. TsMatrixDelete frees one (null is ignored).
[[nodiscard]] bool TsMatrixCreate(uindex_t p_rows, uindex_t p_columns, int32_t p_row_offset, int32_t p_column_offset, TsMatrix *&r_matrix);
void TsMatrixDelete(TsMatrix *p_matrix);

// The parts of [p_key] between commas, each read as a number and taken as
// an integer, into a new block of the memory helpers; false when a part is
// empty or not a number (or memory fails).
[[nodiscard]] bool TsArraysSplitIndexes(TsExecContext &ctxt, TsNameRef p_key, int32_t *&r_indexes, uindex_t &r_count);
// The extents of [p_array] as a new block of [r_count] pairs; true with a
// count of 0 when it has none, false only when memory fails.
[[nodiscard]] bool TsArraysCopyExtents(TsExecContext &ctxt, TsArrayRef p_array, TsArraysExtent *&r_extents, uindex_t &r_count);
// The same as a list of "minimum,maximum" lines.
[[nodiscard]] bool TsArraysCopyExtents(TsExecContext &ctxt, TsArrayRef p_array, TsStringRef &r_list);
// [p_array] as a matrix of its elements converted to numbers; false when it
// is no matrix or an element does not convert.
[[nodiscard]] bool TsArraysCopyMatrix(TsExecContext &ctxt, TsArrayRef p_array, TsMatrix *&r_matrix);
// A new array holding [p_matrix]'s elements as numbers under "row,column".
[[nodiscard]] bool TsArraysCreateWithMatrix(TsMatrix *p_matrix, TsArrayRef &r_array);
// [p_left] times [p_right]; false when the sizes or offsets disagree.
bool TsMatrixMultiply(const TsMatrix *p_left, const TsMatrix *p_right, TsMatrix *&r_product);
// The transposed copy of [p_array]; false when it has no matrix shape.
[[nodiscard]] bool TsArraysCopyTransposed(TsExecContext &ctxt, TsArrayRef p_array, TsArrayRef &r_transposed);

// [SECTION] Array encoding
// An encoded array is one kind byte and a body: 5 the legacy nested array
// stream, 6 a typed value, 2 (read only) the empty array.

// The stack-file version below which the legacy form is written.
constexpr uint32_t kTsArraysEncodeTypedVersion = 7000;

// [p_array] as encoded data: the legacy form when [p_version] (a stack-file
// version, major * 1000 + minor * 100 + revision * 10) is from 1 to 6999,
// the typed form when it is 0 (none) or 7000 and above. A failure (memory,
// a value with no stored form, nesting too deep) sets the context's status
// to error with no error number.
void TsArraysEvalArrayEncode(TsExecContext &ctxt, TsArrayRef p_array, uint32_t p_version, TsDataRef &r_data);
// The array that [p_data] encodes. Data that is empty, cut short, corrupt,
// nested too deep, or whose typed value is no array sets the context's
// status to error with no error number.
void TsArraysEvalArrayDecode(TsExecContext &ctxt, TsDataRef p_data, TsArrayRef &r_array);

// [SECTION] Tests

// Whether [p_value] is an array with at least one element.
void TsArraysEvalIsAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsArraysEvalIsNotAnArray(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether [p_array] has an element under [p_key], keys matched exactly when
// the context is case-sensitive and caselessly otherwise.
void TsArraysEvalIsAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result);
void TsArraysEvalIsNotAmongTheKeysOf(TsExecContext &ctxt, TsNameRef p_key, TsArrayRef p_array, bool &r_result);

#endif
