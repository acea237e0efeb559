// The exec-layer Debugging module: the trace settings and the breakpoint
// and watch lists a debugger written in script reads and sets.

#ifndef TS_EXEC_DEBUGGING_H
#define TS_EXEC_DEBUGGING_H

#include "foundation/foundation.h"
#include "script/debugger.h"
#include "script/exec_context.h"

void TsDebuggingGetTraceAbort(TsExecContext &ctxt, bool &r_value);
void TsDebuggingSetTraceAbort(TsExecContext &ctxt, bool p_value);
void TsDebuggingGetTraceDelay(TsExecContext &ctxt, uint32_t &r_value);
// Above 65535: kTsExecErrorPropertyRange, the delay unchanged.
void TsDebuggingSetTraceDelay(TsExecContext &ctxt, uint32_t p_value);
void TsDebuggingGetTraceReturn(TsExecContext &ctxt, bool &r_value);
void TsDebuggingSetTraceReturn(TsExecContext &ctxt, bool p_value);
void TsDebuggingGetTraceUntil(TsExecContext &ctxt, uint32_t &r_value);
// Above 65535 (65535 itself means none): kTsExecErrorPropertyRange.
void TsDebuggingSetTraceUntil(TsExecContext &ctxt, uint32_t p_value);
// The name of the trace stack; empty when there is none.
void TsDebuggingGetTraceStack(TsExecContext &ctxt, TsStringRef &r_value);
// Empty clears it; any other name must be a stack's (kTsExecErrorNoDefaultStack).
void TsDebuggingSetTraceStack(TsExecContext &ctxt, TsStringRef p_value);
void TsDebuggingGetMessageMessages(TsExecContext &ctxt, bool &r_value);
void TsDebuggingSetMessageMessages(TsExecContext &ctxt, bool p_value);
// The breakpoint and watch lists, one line each; empty when the text
// cannot be made. A line that does not parse fails the statement.
void TsDebuggingGetBreakpoints(TsExecContext &ctxt, TsStringRef &r_value);
void TsDebuggingSetBreakpoints(TsExecContext &ctxt, TsStringRef p_value);
void TsDebuggingGetWatchedVariables(TsExecContext &ctxt, TsStringRef &r_value);
void TsDebuggingSetWatchedVariables(TsExecContext &ctxt, TsStringRef p_value);

// The debug context: "long id,handler,line" of the selected entry of the
// execution-context stack, empty when none is selected. Setting a number n
// selects entry n (from 1; 0 or a number past the stack selects none).
// Setting "object,line" selects the first entry of that object at that
// line; the object goes through the debugger's resolver of object
// references, and without one that form fails the statement.
void TsDebuggingGetDebugContext(TsExecContext &ctxt, TsStringRef &r_value);
void TsDebuggingSetDebugContext(TsExecContext &ctxt, TsStringRef p_value);
// One line per stacked context, the running one last: the object's long
// id, the handler's name, the line, and the behaviour's long id when a
// behaviour runs.
void TsDebuggingGetExecutionContexts(TsExecContext &ctxt, TsStringRef &r_value);

// The kinds of assertion the assert command passes.
enum TsAssertKind : int
{
    kTsAssertKindPlain = 0,
    kTsAssertKindTrue = 1,
    kTsAssertKindFalse = 2,
    kTsAssertKindSuccess = 3,
    kTsAssertKindFailure = 4,
};

// "debugdo": runs [p_script] in the scope of the context the debug context
// selects (the innermost when it selects none that exists), which then goes
// on normally whatever the text did.
void TsDebuggingExecDebugDo(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column);
// "breakpoint": the debugger's break here.
void TsDebuggingExecBreakpoint(TsExecContext &ctxt, uint16_t p_line, uint16_t p_column);
// "assert": [p_evaluated] says whether the condition gave a boolean,
// [p_value] which. Plain and true assertions need true, false ones false
// (either fails the statement when the condition did not evaluate); success
// needs the evaluation to succeed, failure needs it to fail. A failed
// assertion clears the execution errors and sends "assertError" (handler,
// line, column, long id) to the running object; the statement succeeds.
void TsDebuggingExecAssert(TsExecContext &ctxt, int p_kind, bool p_evaluated, bool p_value);

#endif
