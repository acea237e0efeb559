// The Interface module's stack-file operations: saving a stack to its own
// file or to another, and reverting the top stack to what its file holds.

#ifndef TS_INTERFACE_EXEC_INTERFACE_STACK_FILES_H
#define TS_INTERFACE_EXEC_INTERFACE_STACK_FILES_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsObject;

// Empties the result and, when secure mode allows disk access (else
// kTsExecErrorSecureDisk), saves the main stack of [p_stack] to its own
// file after "saveStackRequest" (TsStack::saveas). A failed save leaves its
// message in the result and the old file as it was.
void TsInterfaceExecSaveStack(TsExecContext &ctxt, TsObject *p_stack);
// As TsInterfaceExecSaveStack, to the file [p_path], which becomes the
// stack's file name when the save succeeds.
void TsInterfaceExecSaveStackAs(TsExecContext &ctxt, TsObject *p_stack, TsStringRef p_path);
// Reloads the top stack's main stack from its file and opens it again in
// its mode over its rectangle; kTsExecErrorRevertHome for the home stack.
// The stack in memory is given up only once its file has been read again:
// a stack without a file, or whose file cannot be read, stays as it was,
// open, with the reason in the result.
void TsInterfaceExecRevert(TsExecContext &ctxt);

#endif
