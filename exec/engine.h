// The exec-layer Engine module: so far the getters and setters of the local
// properties that live in the execution context (comparison and conversion
// flags, century cutoff, chunk delimiters, number format) and of the global
// properties kept in engine globals (limits, interrupts, secure mode).

#ifndef TS_EXEC_ENGINE_H
#define TS_EXEC_ENGINE_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// The numberFormat setting: the context's three counts.
struct TsEngineNumberFormat
{
    uint16_t width;
    uint16_t trailing;
    uint16_t force;
};

void TsEngineGetCaseSensitive(TsExecContext &ctxt, bool &r_value);
void TsEngineSetCaseSensitive(TsExecContext &ctxt, bool p_value);
void TsEngineGetFormSensitive(TsExecContext &ctxt, bool &r_value);
void TsEngineSetFormSensitive(TsExecContext &ctxt, bool p_value);
void TsEngineGetConvertOctals(TsExecContext &ctxt, bool &r_value);
void TsEngineSetConvertOctals(TsExecContext &ctxt, bool p_value);
void TsEngineGetWholeMatches(TsExecContext &ctxt, bool &r_value);
void TsEngineSetWholeMatches(TsExecContext &ctxt, bool p_value);
void TsEngineGetUseSystemDate(TsExecContext &ctxt, bool &r_value);
void TsEngineSetUseSystemDate(TsExecContext &ctxt, bool p_value);
void TsEngineGetUseUnicode(TsExecContext &ctxt, bool &r_value);
void TsEngineSetUseUnicode(TsExecContext &ctxt, bool p_value);

// The cutoff as an integer; the setter keeps the low 16 bits.
void TsEngineGetCenturyCutOff(TsExecContext &ctxt, int32_t &r_value);
void TsEngineSetCenturyCutOff(TsExecContext &ctxt, int32_t p_value);

// The getters answer a new reference; the setters retain the new string and
// release the old one.
void TsEngineGetItemDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetItemDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetColumnDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetColumnDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetLineDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetLineDelimiter(TsExecContext &ctxt, TsStringRef p_value);
void TsEngineGetRowDelimiter(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineSetRowDelimiter(TsExecContext &ctxt, TsStringRef p_value);

void TsEngineGetNumberFormat(TsExecContext &ctxt, TsEngineNumberFormat &r_value);
void TsEngineSetNumberFormat(TsExecContext &ctxt, const TsEngineNumberFormat &p_value);

class TsVarref;

// The "do" command: runs [p_script] as statements in the running handler's
// scope (or the handler list's when no handler runs), recording the context
// among the execution contexts while it runs when there is room; errors are
// reported at [p_line], [p_column].
void TsEngineExecDo(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column);
// The "value" function: [p_text] evaluated as an expression in the running
// handler's scope; empty text gives empty; a failure is execution error 618
// with the text.
void TsEngineEvalValue(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);
// The delete-variable command; a failure sets the status to error.
void TsEngineExecDeleteVariable(TsExecContext &ctxt, TsVarref *p_variable);

// The error text tables: empty in this engine.
void TsEngineGetScriptExecutionErrors(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineGetScriptParsingErrors(TsExecContext &ctxt, TsStringRef &r_value);
void TsEngineGetAllowInterrupts(TsExecContext &ctxt, bool &r_value);
void TsEngineSetAllowInterrupts(TsExecContext &ctxt, bool p_value);
void TsEngineGetExplicitVariables(TsExecContext &ctxt, bool &r_value);
void TsEngineSetExplicitVariables(TsExecContext &ctxt, bool p_value);
void TsEngineGetPreserveVariables(TsExecContext &ctxt, bool &r_value);
void TsEngineSetPreserveVariables(TsExecContext &ctxt, bool p_value);
// The stack size asked for; the effective one is the size in force.
void TsEngineGetStackLimit(TsExecContext &ctxt, uint32_t &r_value);
void TsEngineSetStackLimit(TsExecContext &ctxt, uint32_t p_value);
void TsEngineGetEffectiveStackLimit(TsExecContext &ctxt, uint32_t &r_value);
// True when every category is barred. Setting it, true or false, bars
// every category and all file access.
void TsEngineGetSecureMode(TsExecContext &ctxt, bool &r_value);
void TsEngineSetSecureMode(TsExecContext &ctxt, bool p_value);
// All ten categories: 1023.
void TsEngineGetSecurityCategories(TsExecContext &ctxt, uint32_t &r_value);
// The barred mask. Setting bars every category not granted by [p_value];
// a barred category is never granted again.
void TsEngineGetSecurityPermissions(TsExecContext &ctxt, uint32_t &r_value);
void TsEngineSetSecurityPermissions(TsExecContext &ctxt, uint32_t p_value);
// The setter never goes below three times the machine stack already in use.
void TsEngineGetRecursionLimit(TsExecContext &ctxt, uint32_t &r_value);
void TsEngineSetRecursionLimit(TsExecContext &ctxt, uint32_t p_value);
// The address from the system layer; the status becomes error when there is
// none.
void TsEngineGetAddress(TsExecContext &ctxt, TsStringRef &r_value);
// The library stacks, most recent first: none before stacks exist.
void TsEngineGetStacksInUse(TsExecContext &ctxt, TsStringRef &r_value);

#endif
