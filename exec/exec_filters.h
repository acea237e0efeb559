// The exec-layer Filters module: so far Base64 encoding and decoding, the
// workers and their script evaluators.

#ifndef TS_EXEC_FILTERS_H
#define TS_EXEC_FILTERS_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"
#include "script/exec_context.h"

// Standard alphabet with "=" padding, a line feed after every 72 output
// characters (after the last line too when it is full).
bool TsFiltersBase64Encode(TsDataRef p_data, TsStringRef &r_string);
// Skips every character outside the alphabet; "=", NUL or the end of the
// text ends the data after completing the group being read.
bool TsFiltersBase64Decode(TsStringRef p_string, TsDataRef &r_data);

// The same; a failure sets the status to error.
void TsFiltersEvalBase64Encode(TsExecContext &ctxt, TsDataRef p_data, TsStringRef &r_string);
void TsFiltersEvalBase64Decode(TsExecContext &ctxt, TsStringRef p_string, TsDataRef &r_data);

#endif
