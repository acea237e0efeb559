// The report of a script error that nothing caught, in a run without a user
// interface (or, with windows, whose "errorDialog" no handler took): on the standard error stream the line that names the kind and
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

// With windows: remembers the error Tseerror holds as it is posted in an
// "errorDialog" message, so that a report of that message, when nothing
// takes it, gives its first place and kind as they were.
void TsObjectErrorReportPosted();
// Forgets the errors remembered (X_clear_globals).
void TsObjectErrorReportReset();

// With windows: the report of an "errorDialog" message to [p_object] that no
// handler took, from its two arguments, the execution error list [p_exec]
// and the parse error list [p_parse] (either may be empty); the same report
// as a run without a user interface writes.
void TsObjectReportErrorDialog(TsObject *p_object, TsStringRef p_exec, TsStringRef p_parse);

// Called as a message starts at [p_depth] (0 for one that nothing else runs
// under): a list reported in an earlier run from the top is forgotten, so
// that the next error is reported again.
void TsObjectErrorReportMessageStarted(uint32_t p_depth);

#endif
