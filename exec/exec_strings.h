// The exec-layer Strings module, text operations. So far the operations the
// script operators call: concatenation, contains, begins and ends with, the
// ASCII test and the byte membership test.

#ifndef TS_EXEC_STRINGS_H
#define TS_EXEC_STRINGS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"

// [SECTION] Concatenation
// An allocation failure sets the status to error; [r_result] is then unset.

// [p_left] followed by [p_right].
void TsStringsEvalConcatenate(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result);
// The bytes of [p_left] followed by those of [p_right].
void TsStringsEvalConcatenate(TsExecContext &ctxt, TsDataRef p_left, TsDataRef p_right, TsDataRef &r_result);
// [p_left], one space, [p_right].
void TsStringsEvalConcatenateWithSpace(TsExecContext &ctxt, TsStringRef p_left, TsStringRef p_right, TsStringRef &r_result);

// [SECTION] Containment
// Under the context's compare option; a match counts only when it starts
// and ends on character (grapheme) boundaries of [p_string].

// Whether [p_part] occurs in [p_string]; an empty part never does.
void TsStringsEvalContains(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
void TsStringsEvalDoesNotContain(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
// Whether [p_string] begins (ends) with all of [p_part].
void TsStringsEvalBeginsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);
void TsStringsEvalEndsWith(TsExecContext &ctxt, TsStringRef p_string, TsStringRef p_part, bool &r_result);

// [SECTION] Tests

// Whether [p_value], as text, holds only characters below 128. A value the
// context cannot make text sets the status to error.
void TsStringsEvalIsAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
void TsStringsEvalIsNotAscii(TsExecContext &ctxt, TsValueRef p_value, bool &r_result);
// Whether the bytes of [p_part] occur in [p_data]: empty data always does,
// data longer than [p_data] never.
void TsStringsEvalIsAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result);
void TsStringsEvalIsNotAmongTheBytesOf(TsExecContext &ctxt, TsDataRef p_part, TsDataRef p_data, bool &r_result);

#endif
