// The exec-layer Pasteboard module: so far the clipboard and drag-and-drop
// queries of the built-in functions, the drag settings and the
// clipboardData and dragData properties, over the engine's clipboard and
// drag data (startup/transfer_data.h). A screen without a system
// clipboard answers as for a clipboard that cannot be reached.

#ifndef TS_EXEC_PASTEBOARD_H
#define TS_EXEC_PASTEBOARD_H

#include "foundation/foundation.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"
#include "script/property_info.h"

// The drag globals (main thread; 0 and the origin at start): the chosen
// action (0 none, 1 move, 2 copy, 4 link), the allowed actions as a set of
// those bits, the id of the image shown while dragging (0 none) and its
// offset.
extern int32_t Tsdragaction;
extern uint32_t Tsallowabledragactions;
extern uint32_t Tsdragimageid;
extern TsPoint Tsdragimageoffset;

extern const TsExecEnumTypeInfo kTsPasteboardDragActionTypeInfo;
extern const TsExecSetTypeInfo kTsPasteboardAllowableDragActionsTypeInfo;

// True while a drag action is chosen; true chooses copy, false none.
void TsPasteboardGetAcceptDrop(TsExecContext &ctxt, bool &r_value);
void TsPasteboardSetAcceptDrop(TsExecContext &ctxt, bool p_value);
void TsPasteboardGetDragAction(TsExecContext &ctxt, int32_t &r_value);
void TsPasteboardSetDragAction(TsExecContext &ctxt, int32_t p_value);
void TsPasteboardGetDragImage(TsExecContext &ctxt, uint32_t &r_value);
void TsPasteboardSetDragImage(TsExecContext &ctxt, uint32_t p_value);
// No value while no drag image is set; setting no value keeps the offset.
void TsPasteboardGetDragImageOffset(TsExecContext &ctxt, TsPoint *&r_value);
void TsPasteboardSetDragImageOffset(TsExecContext &ctxt, TsPoint *p_value);
void TsPasteboardGetAllowableDragActions(TsExecContext &ctxt, uint32_t &r_value);
void TsPasteboardSetAllowableDragActions(TsExecContext &ctxt, uint32_t p_value);

// The clipboard or drag data of the transfer type [p_key] (text without a
// key; set without one stores unicode). Reading transfer data that cannot
// be locked or fetched gives empty data and the result "unable to query
// clipboard", a type not on offer "format not available"; a failed store
// fails the statement.
void TsPasteboardGetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef &r_value);
void TsPasteboardSetClipboardOrDragData(TsExecContext &ctxt, TsNameRef p_key, bool p_is_clipboard, TsValueRef p_value);
void TsPasteboardGetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value);
void TsPasteboardSetClipboardData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value);
void TsPasteboardGetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef &r_value);
void TsPasteboardSetDragData(TsExecContext &ctxt, TsNameRef p_key, TsValueRef p_value);
void TsPasteboardGetClipboardTextData(TsExecContext &ctxt, TsValueRef &r_value);
void TsPasteboardSetClipboardTextData(TsExecContext &ctxt, TsValueRef p_value);
void TsPasteboardGetDragTextData(TsExecContext &ctxt, TsValueRef &r_value);
void TsPasteboardSetDragTextData(TsExecContext &ctxt, TsValueRef p_value);

// What the clipboard holds ("files", "objects", "image", "private", "text"
// or "empty"); the empty name and the result "unable to access clipboard"
// when the clipboard cannot be reached.
void TsPasteboardEvalClipboard(TsExecContext &ctxt, TsNameRef &r_value);
// The names a script may ask the clipboard or drag data for, one a line,
// from the types on offer (a name may come twice); empty and the result
// "unable to query clipboard" when the data cannot be read
// (pasteboard_keys.cpp).
class TsTransferData;
bool TsPasteboardListKeys(TsTransferData *p_data, char_t p_delimiter, TsStringRef &r_list);
void TsPasteboardEvalClipboardKeys(TsExecContext &ctxt, TsStringRef &r_value);
void TsPasteboardEvalDragDropKeys(TsExecContext &ctxt, TsStringRef &r_value);
// Whether the type a key name names is on offer, conversions allowed.
void TsPasteboardEvalIsAmongTheKeysOfTheClipboardData(TsExecContext &ctxt, TsNameRef p_key, bool &r_result);
void TsPasteboardEvalIsNotAmongTheKeysOfTheClipboardData(TsExecContext &ctxt, TsNameRef p_key, bool &r_result);
void TsPasteboardEvalIsAmongTheKeysOfTheDragData(TsExecContext &ctxt, TsNameRef p_key, bool &r_result);
void TsPasteboardEvalIsNotAmongTheKeysOfTheDragData(TsExecContext &ctxt, TsNameRef p_key, bool &r_result);
// The field chunk of the drop, and the long ids of the drag's source and
// destination; empty when there are none.
void TsPasteboardEvalDropChunk(TsExecContext &ctxt, TsStringRef &r_value);
void TsPasteboardEvalDragDestination(TsExecContext &ctxt, TsStringRef &r_value);
void TsPasteboardEvalDragSource(TsExecContext &ctxt, TsStringRef &r_value);

// [SECTION] Copy, cut and paste (pasteboard_copy.cpp)

struct TsObjectPtr;

// Pastes the clipboard through the dispatcher (explicitly, whatever the
// tool); "it" becomes the long id of the last object pasted. Nothing to
// paste puts "can't paste (empty clipboard or locked destination)" into the
// result.
void TsPasteboardExecPaste(TsExecContext &ctxt);
// Copies or cuts the selection: the active field's selected text, else the
// edited image's selection, else the selected objects.
void TsPasteboardExecCopy(TsExecContext &ctxt);
void TsPasteboardExecCut(TsExecContext &ctxt);
// The characters [p_start, p_finish) of a field's text (the card of
// [p_field]'s part) to the clipboard as styled text; the cut deletes them.
void TsPasteboardExecCopyTextToClipboard(TsExecContext &ctxt, const TsObjectPtr &p_field, uindex_t p_start,
                                         uindex_t p_finish);
void TsPasteboardExecCutTextToClipboard(TsExecContext &ctxt, const TsObjectPtr &p_field, uindex_t p_start,
                                        uindex_t p_finish);
// [p_objects] ([p_count], each with the card whose per-card data goes with
// it) onto the clipboard as one legacy pickle, a lone image also as its
// image data; with [p_cut] each is then deleted. A pickle that cannot be
// made is kTsExecErrorFilterPiece; a clipboard that takes nothing puts
// "unable to write to clipboard" into the result and cuts nothing.
void TsPasteboardProcessToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count, bool p_cut);
void TsPasteboardExecCopyObjectsToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count);
void TsPasteboardExecCutObjectsToClipboard(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count);

#endif
