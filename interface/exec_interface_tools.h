// The Interface module's operations behind choose, reset cursors and
// templates, resolve image and undo. Each takes the execution context first.

#ifndef TS_INTERFACE_EXEC_INTERFACE_TOOLS_H
#define TS_INTERFACE_EXEC_INTERFACE_TOOLS_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsObject;

// Chooses the tool [p_code], or the tool named [p_name] when the code is 0.
void TsInterfaceExecChooseTool(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_code);
// Restores the cursors scripts changed.
void TsInterfaceExecResetCursors(TsExecContext &ctxt);
// Restores the template object of reset code [p_target] (templateAudioClip
// to templateVideoClip) to a fresh one; for the clips, which keep no
// template here, the result says "not supported".
void TsInterfaceExecResetTemplate(TsExecContext &ctxt, uint32_t p_target);
// Puts the long id of the image that id [p_id] (or name [p_name]) means
// from [p_object] into "it", or empties "it" when there is none.
void TsInterfaceExecResolveImageById(TsExecContext &ctxt, TsObject *p_object, uint32_t p_id);
void TsInterfaceExecResolveImageByName(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_name);
// Undoes the last action of the undo list; nothing when it is empty.
void TsInterfaceExecUndo(TsExecContext &ctxt);

#endif
