// The Pasteboard module's queries. The transfer data of the clipboard and
// of drags lives in the platform's pasteboard, which is not built: locking
// the clipboard fails, and no drag or drop has a source, a destination or a
// field.

#include "exec/exec_pasteboard.h"

void TsPasteboardEvalClipboard(TsExecContext &ctxt, TsNameRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyName);
    ctxt.SetTheResultToStaticCString("unable to access clipboard");
}

void TsPasteboardEvalDropChunk(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsPasteboardEvalDragDestination(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}

void TsPasteboardEvalDragSource(TsExecContext &ctxt, TsStringRef &r_value)
{
    r_value = TsValueRetain(kTsEmptyString);
}
