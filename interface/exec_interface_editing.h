// The Interface module's editing of objects: copying and cutting objects
// into a stack, card or group.

#ifndef TS_INTERFACE_EXEC_INTERFACE_EDITING_H
#define TS_INTERFACE_EXEC_INTERFACE_EDITING_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsObject;
struct TsObjectPtr;

// Copies [p_objects] ([p_count]) into [p_destination] in order: clips to
// its stack, cards into its stack after the current card, controls onto the
// card or group (a stack means its current card); "it" becomes the long id
// of the last copy made. Every object is checked first: a destination that
// is no stack, card or group, or a stack, clip or card given a destination
// that is no stack, is kTsExecErrorCopyDestination; a kind that cannot be
// copied stops the copying with kTsExecErrorCopyObject.
void TsInterfaceExecCopyObjectsToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                           TsObject *p_destination);
// As copy, moving clips into the destination's stack; cards and controls
// are left where they are.
void TsInterfaceExecCutObjectsToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                          TsObject *p_destination);
void TsInterfaceProcessToContainer(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count,
                                   TsObject *p_destination, bool p_cut);

#endif
