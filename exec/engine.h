// The exec-layer Engine module: the getters and setters of the local
// properties that live in the execution context (comparison and conversion
// flags, century cutoff, chunk delimiters, number format) and of the global
// properties kept in engine globals (limits, interrupts, secure mode); the
// storage, evaluation and query operations; messages (send, call, dispatch,
// pending messages), inserted scripts, quitting and waiting.

#ifndef TS_EXEC_ENGINE_H
#define TS_EXEC_ENGINE_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/function_codes.h"
#include "script/property_info.h"

// The numberFormat setting: the context's three counts.
struct TsEngineNumberFormat
{
    uint16_t width;
    uint16_t trailing;
    uint16_t force;
};

// The numberFormat property's text form ("0.00##" and the like) for the
// property rows.
extern const TsExecCustomTypeInfo kTsEngineNumberFormatTypeInfo;
// The ten secure-mode categories by bit, named as the secure mode names them.
extern const TsExecSetTypeInfo kTsEngineSecurityCategoriesTypeInfo;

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
// handler's scope; empty text gives empty; a failure is kTsExecErrorValueEvaluation
// with the text.
void TsEngineEvalValue(TsExecContext &ctxt, TsStringRef p_text, TsValueRef &r_value);
// The delete-variable command; a failure sets the status to error.
void TsEngineExecDeleteVariable(TsExecContext &ctxt, TsVarref *p_variable);
// The "value" function with an object: [p_object] evaluates [p_text] in a
// copy of the context whose object it is and which runs for no behaviour;
// empty text gives empty; a copy that ends in error, or no object, is
// kTsExecErrorValueEvaluation with the text, on [ctxt].
void TsEngineEvalValueWithObject(TsExecContext &ctxt, TsStringRef p_text, TsObject *p_object, TsValueRef &r_value);

// The running handler's count of passed parameters; with no handler
// running, kTsExecErrorParamCountNoHandler.
void TsEngineEvalParamCount(TsExecContext &ctxt, int32_t &r_count);
// The running handler's call as text: its name, "(" for a function handler
// or a space for any other, each parameter quoted and separated by commas,
// and ")" for a function handler; empty with no handler running. A
// parameter with no string form ends the text there with the status error.
void TsEngineEvalParams(TsExecContext &ctxt, TsStringRef &r_string);

// The names in scope, one list a line: with a handler running its
// parameters, its locals and its script's locals; with none, the handler
// list's script locals (empty without a list).
void TsEngineEvalLocalNames(TsExecContext &ctxt, TsStringRef &r_string);
// The same followed by a line of the handler's globals; with no handler
// running, the script locals and then the script's globals.
void TsEngineEvalVariableNames(TsExecContext &ctxt, TsStringRef &r_string);

// The long ids of the objects whose scripts are inserted in front or at the
// back, one a line, the newest first; entries marked removed are left out.
void TsEngineEvalFrontScripts(TsExecContext &ctxt, TsStringRef &r_string);
void TsEngineEvalBackScripts(TsExecContext &ctxt, TsStringRef &r_string);

// The object whose script runs: its name (a field's or button's text once
// those controls hold text); empty with no object.
void TsEngineEvalMe(TsExecContext &ctxt, TsStringRef &r_string);

// The object the message was sent to: its name, empty with no target.
void TsEngineEvalTarget(TsExecContext &ctxt, TsStringRef &r_string);
// The target's contents: a field's text once fields hold text, else its
// name; empty with no target.
void TsEngineEvalTargetContents(TsExecContext &ctxt, TsStringRef &r_string);

// The put modes: the preposition codes of the put command.
enum : uint32_t
{
    kTsEnginePutModeAfter = 1,
    kTsEnginePutModeBefore = 4,
    kTsEnginePutModeInto = 7,
};

// The marked part of a chunk's text: the text (a string, or data once a byte
// level applies), the range [start, finish) in its code units or bytes, and
// how many characters the marking added as delimiter padding beyond the old
// end (0 when none).
struct TsMarkedText
{
    TsValueRef text; // borrowed
    uindex_t start;
    uindex_t finish;
    uindex_t changed;
};

// An evaluated chunk of a variable handed to the storage operations: the
// variable reference, the chunk kind (0 when the whole variable is meant)
// and the marked text of the chunk.
struct TsVariableChunkPtr
{
    TsVarref *variable; // borrowed
    uint32_t chunk;
    TsMarkedText mark;
};

// The put command into a variable: the destination stops being an unquoted
// literal, then [p_value] replaces (into), follows (after) or precedes
// (before, and any other mode) the variable or its marked range. Data put
// into data stays data; anything else is put as text. A value that has no
// text stores nothing and sets the status to error.
void TsEngineExecPutIntoVariable(TsExecContext &ctxt, TsValueRef p_value, uint32_t p_mode, const TsVariableChunkPtr &p_var);
// As above for an exec value, which is taken over in every case. Put into a
// whole variable, the value is stored as it is (numbers stay unboxed).
void TsEngineExecPutIntoVariable(TsExecContext &ctxt, TsExecValue &x_value, uint32_t p_mode, const TsVariableChunkPtr &p_var);
// The delete command for chunks of variables: removes the marked range of
// each of the [p_count] chunks in order; the first failure sets the status
// to error and stops.
void TsEngineExecDeleteVariableChunks(TsExecContext &ctxt, const TsVariableChunkPtr *p_chunks, uindex_t p_count);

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
// The short names of the library stacks, one a line, most recent first.
void TsEngineGetStacksInUse(TsExecContext &ctxt, TsStringRef &r_value);

// [SECTION] Library stacks

// Makes [p_stack] the newest library stack (taken out first when it is in
// use already) and sends it "libraryStack"; an error of that message fails
// the operation with no error number.
void TsEngineExecStartUsingStack(TsExecContext &ctxt, TsObject *p_stack);
// The same for the stack of that name seen from the default stack: kTsExecErrorStartObject when
// there is none, kTsExecErrorStartUsingScript when its script does not parse.
void TsEngineExecStartUsingStackByName(TsExecContext &ctxt, TsStringRef p_name);
// Takes [p_stack] out of the library stacks when it is there and sends it
// "releaseStack" in any case.
void TsEngineExecStopUsingStack(TsExecContext &ctxt, TsObject *p_stack);
// The same by name: kTsExecErrorStartObject when there is no such stack.
void TsEngineExecStopUsingStackByName(TsExecContext &ctxt, TsStringRef p_name);

class TsProperty;

// Assigns [p_value] through the property reference [p_property]; a failure
// is kTsExecErrorSetStore on top of the reference's own.
void TsEngineExecSet(TsExecContext &ctxt, TsProperty *p_property, TsValueRef p_value);

// [SECTION] Messages

class TsParameter;
class TsExpression;

// Cuts [p_script] into the message name (the text before the first white
// space) and its parameters: the rest cut at commas outside double quotes,
// each piece evaluated as an expression in the running handler's scope, or
// kept as its own text when it does not evaluate. A piece whose quote is
// never closed is dropped. Errors are not recorded meanwhile. False when
// memory allows not the name or not every parameter; either way the name
// and the chain (possibly empty) belong to the caller.
bool TsEngineSplitScriptIntoMessageAndParameters(TsExecContext &ctxt, TsStringRef p_script, TsNameRef &r_name,
                                                 TsParameter *&r_params);
// Frees a parameter chain the splitter made.
void TsEngineFreeParameters(TsParameter *p_params);

// "send" and "call": the message string [p_script] goes to [p_target] (the
// context's object when null) with messages unlocked. send makes the
// receiver the target and its stack the default stack while its handlers
// run; call leaves both. A message that ends in an error, or that only a
// private handler would take, is kTsExecErrorSendMessage; one no handler takes
// runs as a command in the receiver with the parameters bound as values
// (kTsExecErrorCommandHandler when that fails).
void TsEngineExecSend(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target);
void TsEngineExecCall(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target);
void TsEngineSendOrCall(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target, bool p_is_send);
// The time units of delays and waits: the function codes of the unit words.
enum : uint16_t
{
    kTsEngineTimeUnitNone = 0,
    kTsEngineTimeUnitMilliseconds = kTsFunctionMilliseconds,
    kTsEngineTimeUnitSeconds = kTsFunctionSeconds,
    kTsEngineTimeUnitTicks = kTsFunctionTicks,
};
// Queues the message for [p_target] after [p_delay] in [p_units] and puts
// its number into the result; kTsExecErrorSendInTimeQueue when the queue is full.
void TsEngineExecSendInTime(TsExecContext &ctxt, TsStringRef p_script, TsObject *p_target, double p_delay,
                            uint16_t p_units);
// "dispatch": [p_message] of [p_type] (1 command, 2 function) with the
// bound [p_params] to the front scripts and then [p_target] (the context's
// object when null) and its owners; "it" becomes "handled", "passed" or
// "unhandled". kTsExecErrorCallAbort when the abort key is down, kTsExecErrorDispatchHandler when handling failed.
void TsEngineExecDispatch(TsExecContext &ctxt, int p_type, TsNameRef p_message, TsObject *p_target,
                          TsParameter *p_params);
// Drops the pending message numbered [p_id]; 0 and unknown numbers do
// nothing.
void TsEngineExecCancelMessage(TsExecContext &ctxt, int32_t p_id);

// "lock messages": no message is sent until they are unlocked (or the
// event that runs the handler ends). "lock errors" keeps error dialogs back
// and sends the errors to the object whose script locked them.
void TsEngineExecLockMessages(TsExecContext &ctxt);
void TsEngineExecUnlockMessages(TsExecContext &ctxt);
void TsEngineExecLockErrors(TsExecContext &ctxt);
void TsEngineExecUnlockErrors(TsExecContext &ctxt);

// [SECTION] Inserted scripts

// [p_object]'s script goes to the head of the front or back scripts (an
// entry already there is marked removed); kTsExecErrorInsertObject when the script does not
// parse.
void TsEngineExecInsertScriptOfObjectInto(TsExecContext &ctxt, TsObject *p_object, bool p_front);
// Marks the object's entry removed; nothing when it has none.
void TsEngineExecRemoveScriptOfObjectFrom(TsExecContext &ctxt, TsObject *p_object, bool p_front);
void TsEngineExecRemoveAllScriptsFrom(TsExecContext &ctxt, bool p_front);

// [SECTION] Running text and quitting

// "do in caller": as do, in the scope of the handler that called the
// running one; kTsExecErrorDoInCallerNoCaller when none did.
void TsEngineExecDoInCaller(TsExecContext &ctxt, TsStringRef p_script, uint16_t p_line, uint16_t p_column);
// "quit": unless a "shutDownRequest" handler takes the request, sends
// "shutDown", keeps [p_code] as the exit code and stops every running
// handler; the main loop then ends the engine.
void TsEngineExecQuit(TsExecContext &ctxt, int32_t p_code);

// [SECTION] Waiting

// Waits [p_duration] in [p_units] (none: up to that many seconds, or the
// first event when [p_messages]); with [p_messages] pending messages and
// events are handled meanwhile. kTsExecErrorWaitAborted when the wait is aborted.
void TsEngineExecWaitFor(TsExecContext &ctxt, double p_duration, uint16_t p_units, bool p_messages);
// Waits in steps of a quarter second until [p_condition] is true, or while
// it is; kTsExecErrorWaitCondition when it is no boolean, kTsExecErrorWaitAborted when aborted.
void TsEngineExecWaitUntil(TsExecContext &ctxt, TsExpression *p_condition, bool p_messages);
void TsEngineExecWaitWhile(TsExecContext &ctxt, TsExpression *p_condition, bool p_messages);

#endif
