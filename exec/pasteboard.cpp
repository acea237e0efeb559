// The Pasteboard module's queries, drag settings and clipboard and drag
// data properties. The transfer data of the clipboard and of drags lives in
// the platform's pasteboard, which is not built: locking the clipboard
// fails, and no drag or drop has a source, a destination or a field.

#include "exec/exec_pasteboard.h"

int32_t Tsdragaction = 0;
uint32_t Tsallowabledragactions = 0;
uint32_t Tsdragimageid = 0;
TsPoint Tsdragimageoffset = {0, 0};

// [SECTION] Type descriptions

static const TsExecEnumTypeElementInfo kTsPasteboardDragActionElements[] = {
    {"none", 0, false}, {"move", 1, false}, {"copy", 2, false}, {"link", 4, false},
};
const TsExecEnumTypeInfo kTsPasteboardDragActionTypeInfo = {"Pasteboard.DragAction", 4, kTsPasteboardDragActionElements};

// The bits are the drag action values: move 1, copy 2, link 4.
static const TsExecSetTypeElementInfo kTsPasteboardAllowableDragActionsElements[] = {
    {"move", 0}, {"copy", 1}, {"link", 2},
};
const TsExecSetTypeInfo kTsPasteboardAllowableDragActionsTypeInfo = {"Pasteboard.AllowableDragActions", 3,
                                                                     kTsPasteboardAllowableDragActionsElements};

// [SECTION] Drag settings

void TsPasteboardGetAcceptDrop(TsExecContext &ctxt, bool &r_value)
{
    r_value = Tsdragaction != 0;
}

void TsPasteboardSetAcceptDrop(TsExecContext &ctxt, bool p_value)
{
    Tsdragaction = p_value ? 2 : 0;
}

void TsPasteboardGetDragAction(TsExecContext &ctxt, int32_t &r_value)
{
    r_value = Tsdragaction;
}

void TsPasteboardSetDragAction(TsExecContext &ctxt, int32_t p_value)
{
    Tsdragaction = p_value;
}

void TsPasteboardGetDragImage(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsdragimageid;
}

void TsPasteboardSetDragImage(TsExecContext &ctxt, uint32_t p_value)
{
    Tsdragimageid = p_value;
}

void TsPasteboardGetDragImageOffset(TsExecContext &ctxt, TsPoint *&r_value)
{
    if (Tsdragimageid == 0)
        r_value = nullptr;
    else
        *r_value = Tsdragimageoffset;
}

void TsPasteboardSetDragImageOffset(TsExecContext &ctxt, TsPoint *p_value)
{
    if (p_value != nullptr)
        Tsdragimageoffset = *p_value;
}

void TsPasteboardGetAllowableDragActions(TsExecContext &ctxt, uint32_t &r_value)
{
    r_value = Tsallowabledragactions;
}

void TsPasteboardSetAllowableDragActions(TsExecContext &ctxt, uint32_t p_value)
{
    Tsallowabledragactions = p_value;
}

// [SECTION] Clipboard and drag data

void TsPasteboardGetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef &r_value)
{
    // No transfer data can be locked: the clipboard cannot be queried.
    TsDataRef t_empty = nullptr;
    if (!TsDataCreateWithBytes(nullptr, 0, t_empty))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_value = t_empty;
    ctxt.SetTheResultToStaticCString("unable to query clipboard");
}

void TsPasteboardSetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef p_value)
{
    // Nothing to store into: the store fails.
    ctxt.SetExecStat(ES_ERROR);
}

void TsPasteboardGetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, p_key, true, r_value);
}

void TsPasteboardSetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, p_key, true, p_value);
}

void TsPasteboardGetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, p_key, false, r_value);
}

void TsPasteboardSetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, p_key, false, p_value);
}

void TsPasteboardGetClipboardTextData(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, nullptr, true, r_value);
}

void TsPasteboardSetClipboardTextData(TsExecContext &ctxt, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, nullptr, true, p_value);
}

void TsPasteboardGetDragTextData(TsExecContext &ctxt, TsValueRef &r_value)
{
    TsPasteboardGetClipboardOrDragData(ctxt, nullptr, false, r_value);
}

void TsPasteboardSetDragTextData(TsExecContext &ctxt, TsValueRef p_value)
{
    TsPasteboardSetClipboardOrDragData(ctxt, nullptr, false, p_value);
}

// [SECTION] Queries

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
