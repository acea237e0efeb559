// The debugger's hooks. The engine has no debugger of its own: a debugger
// written in script follows execution through the messages sent from here
// ("trace", "traceBreak", "traceError", "traceDone", "updateVariable"),
// and sets and reads the breakpoint and watch lists kept here.

#ifndef TS_SCRIPT_DEBUGGER_H
#define TS_SCRIPT_DEBUGGER_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/run_flags.h"

class TsObject;
class TsParameter;
class TsExecValue;

struct TsBreakpoint
{
    TsObject *object;  // null once the object is gone
    uint32_t line;
    TsStringRef info;  // owned
};

struct TsWatchedVar
{
    TsObject *object;  // null for a global variable, or once the object is gone
    TsNameRef handler; // owned; null for none
    TsNameRef variable; // owned
    TsStringRef condition; // owned
};

// Debugger state (main thread). Tstrace, Tsnbreakpoints and Tsnwatchedvars
// are kept in the run flags (script/run_flags.h), which the statement
// runners and calls test on every step.
// The pause between traced statements, in milliseconds; kept for the
// debugger to read back.
extern uint16_t Tstracedelay;
extern uint16_t Tstraceuntil;        // 0xFFFF: none
extern TsObject *Tstracestackptr;    // the debugger's stack
extern void *Tstracewindow;          // the window of a debugger message being handled
extern TsObject *Tstracedobject;     // the first object that got a debugger message
extern bool Tstracereturn;
extern bool Tstraceabort;
extern bool Tscheckstack;
extern uint16_t Tsdebugcontext;      // 0xFFFF: none
extern TsBreakpoint *Tsbreakpoints;
extern TsWatchedVar *Tswatchedvars;

// (The object reference of a breakpoint or watch line is resolved through
// Tsscripthooks.resolve_object.)

void TsB_trace(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column);
// The "breakpoint" command: "traceBreak" with no info.
void TsB_break(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column);
// Reports a failing statement with "traceError"; false when a report is in
// progress or no debugger handled it (then the statement is not retried).
bool TsB_error(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column, Exec_errors p_error);
void TsB_done(TsExecContext &ctxt);
// "updateVariable" with the line, the variable's name and [p_value].
void TsB_setvalue(TsExecContext &ctxt, TsValueRef p_value, TsNameRef p_variable);
// Shows [p_text] in the message box: on the standard output stream without
// a user interface.
void TsB_setmsg(TsExecContext &ctxt, TsStringRef p_text);
// The common senders; true when the debugger handled the message (and let
// execution go on).
bool TsB_prepmessage(TsExecContext &ctxt, TsNameRef p_message, uint16_t p_line, uint16_t p_column, Exec_errors p_error,
                     TsStringRef p_info = nullptr);
bool TsB_message(TsExecContext &ctxt, TsNameRef p_message, TsParameter *p_params);

// With [p_object], every breakpoint of it loses its object and info (the
// slots stay); with null, all go.
void TsB_clearbreaks(TsObject *p_object);
// Every breakpoint line "long id,line[,info]" whose line is above 0; false
// at a line whose object does not resolve or whose line is not a number.
bool TsB_parsebreaks(TsExecContext &ctxt, TsStringRef p_text);
[[nodiscard]] bool TsB_unparsebreaks(TsStringRef &r_text);
// With [p_object], every watch of it loses its object (so that it is never
// listed again); with null, all watches go.
void TsB_clearwatches(TsObject *p_object = nullptr);
bool TsB_parsewatches(TsExecContext &ctxt, TsStringRef p_text);
[[nodiscard]] bool TsB_unparsewatches(TsStringRef &r_text);

#endif
