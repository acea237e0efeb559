// The Interface module's resolvers that reach above the object model: the
// home stack, stacks built from stack-file data held in a value, and stacks
// (or any object) named by a value.

#ifndef TS_INTERFACE_EXEC_INTERFACE_RESOLVERS_H
#define TS_INTERFACE_EXEC_INTERFACE_RESOLVERS_H

#include "foundation/foundation.h"
#include "objects/object.h"
#include "script/exec_context.h"

// Whether [p_text] holds stack-file data: it begins with "ZOTH" and is at
// least 9 characters long, or it holds the legacy header text.
bool TsInterfaceIsBinaryStack(TsStringRef p_text);
// A stack read by the dispatcher from the stack-file data in [p_text] (as a
// main stack, with no file name), or null; [r_failed] is set when the text
// was stack-file data and no stack could be read from it.
TsObject *TsInterfaceTryToEvalBinaryStack(TsExecContext &ctxt, TsStringRef p_text, bool &r_failed);

// The dispatcher's home stack; kTsExecErrorNoObject when there is none.
void TsInterfaceEvalHomeStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The same with no error (a null object), the result emptied first.
void TsInterfaceEvalHomeStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The stack built from [p_text]; kTsExecErrorNoStack when none can be (part id 0).
void TsInterfaceEvalBinaryStackAsObject(TsExecContext &ctxt, TsStringRef p_text, TsObjectPtr &r_object);
// A stack from [p_value]: built from stack-file data (kTsExecErrorNoStack when that fails),
// else the stack with that id, else with that name, seen from the default
// stack (part id 0); else any object the value names as a whole reference
// (kTsExecErrorValueNoObject when it names none).
void TsInterfaceEvalStackByValue(TsExecContext &ctxt, TsValueRef p_value, TsObjectPtr &r_object);
// As TsInterfaceEvalStackByValue with no error: the result is emptied, then
// says "can't build stack from string" for stack-file data that gives no
// stack and "no such card" for a value that is no object reference at all;
// the object is null then.
void TsInterfaceEvalOptionalStackOrCardByValue(TsExecContext &ctxt, TsValueRef p_value, TsObjectPtr &r_object);

#endif
