// The exec-layer Pasteboard module: so far the clipboard and drag-and-drop
// queries of the built-in functions. No pasteboard exists yet to hold data,
// so they answer as for a clipboard that cannot be reached and a drag that
// never began.

#ifndef TS_EXEC_PASTEBOARD_H
#define TS_EXEC_PASTEBOARD_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

// What the clipboard holds ("files", "objects", "image", "private", "text"
// or "empty"); the empty name and the result "unable to access clipboard"
// when the clipboard cannot be reached.
void TsPasteboardEvalClipboard(TsExecContext &ctxt, TsNameRef &r_value);
// The field chunk of the drop, and the long ids of the drag's source and
// destination; empty when there are none.
void TsPasteboardEvalDropChunk(TsExecContext &ctxt, TsStringRef &r_value);
void TsPasteboardEvalDragDestination(TsExecContext &ctxt, TsStringRef &r_value);
void TsPasteboardEvalDragSource(TsExecContext &ctxt, TsStringRef &r_value);

#endif
