// The report of a script error that nothing caught, in a run without a user
// interface: on the standard error stream the line that names the kind and
// the place of the error ("ENGINE: Script execution error at line 4,
// column 1"), then one line for each entry of the error list: its number and
// description, its line and column, its hint and the object whose script it
// is. Each error is reported once, at the innermost level it ends.

#ifndef TS_OBJECTS_ERROR_REPORT_H
#define TS_OBJECTS_ERROR_REPORT_H

#include "foundation/foundation.h"

class TsObject;

// An uncaught script error was reported since start-up (a run that ends by
// itself then ends with status 1). Main thread; reset by X_clear_globals.
extern bool Tsscripterrorreported;

// Reports the execution error Tseerror holds, which ended a message to
// [p_object], and marks the list reported; nothing when it already was (a
// level further in reported it).
void TsObjectReportExecutionError(TsObject *p_object);

// Reports the parse errors [p_list] (the text of the parse error list) of
// the script of [p_object], the first of them at [p_line], [p_column].
void TsObjectReportParseError(TsObject *p_object, TsStringRef p_list, uint16_t p_line, uint16_t p_column);

// Called as a message starts at [p_depth] (0 for one that nothing else runs
// under): a list reported in an earlier run from the top is forgotten, so
// that the next error is reported again.
void TsObjectErrorReportMessageStarted(uint32_t p_depth);

#endif
