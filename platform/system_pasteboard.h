// The engine's side of the system clipboard and of drags: a platform
// pasteboard seen as an engine pasteboard (its flavours as transfer types,
// converted on fetch), and the screen interface's clipboard and drag-source
// operations, which offer an engine pasteboard's types as platform flavours
// converted only when someone asks for them.

#ifndef TS_PLATFORM_SYSTEM_PASTEBOARD_H
#define TS_PLATFORM_SYSTEM_PASTEBOARD_H

#include "objects/pasteboard.h"
#include "platform/platform.h"

// [SECTION] The system pasteboard

// [pasteboard] (retained) as an engine pasteboard, a new one with one
// reference in [r_pasteboard]. Its entries are resolved now: objects (and
// an image with them), else files, else text, else an image. It answers
// nothing once the platform pasteboard's contents change.
[[nodiscard]] bool TsSystemPasteboardCreate(TsPlatformPasteboardRef p_pasteboard, TsPasteboard *&r_pasteboard);

// [SECTION] Clipboard

// Clears the system clipboard and offers [pasteboard]'s types on it
// (retained until replaced); false, with the clipboard left empty, when its
// types cannot be read or the platform refuses.
[[nodiscard]] bool TsSystemClipboardSet(TsPasteboard *p_pasteboard);
// Whether the clipboard still holds what TsSystemClipboardSet put there;
// the first answer of false forgets it.
bool TsSystemClipboardIsOwned();
// The system clipboard as an engine pasteboard, a new reference; null when
// it cannot be reached.
TsPasteboard *TsSystemClipboardGet();
// Forgets the pasteboard last put on the clipboard.
void TsSystemClipboardReset();

// [SECTION] Selection pasteboard

// The same as the clipboard's, over the backend's selection pasteboard:
// false (and none) when there is none. Setting null gives the selection up
// when it is still the engine's.
bool TsSystemSelectionSet(TsPasteboard *p_pasteboard);
bool TsSystemSelectionIsOwned();
TsPasteboard *TsSystemSelectionGet();
void TsSystemSelectionReset();

// [SECTION] Drag source

// Drags [pasteboard]'s types out of [window] allowing the engine drag
// actions [allowed] (move 1, copy 2, link 4), showing [image] (or nothing)
// at [offset]; answers the engine action the drop chose, 0 when none (also
// when the types cannot be offered: no drag starts then).
uint32_t TsSystemDragboardDoDragDrop(TsPlatformWindowRef p_window, TsPasteboard *p_pasteboard, uint32_t p_allowed,
                                     const TsGRaster *p_image, const TsPoint *p_offset);
// The engine drag action for a platform operation and back.
uint32_t TsSystemDragActionFromOperation(TsPlatformDragOperation p_operation);
TsPlatformDragOperation TsSystemDragActionToOperation(uint32_t p_action);

// [SECTION] Lazy data

// A PasteboardResolve handler for the items stored here: [handle] is the
// fetch function (bool (flavor, out bytes, out length)) the clipboard or
// drag stored with the item, as the engine's input handlers call it; it
// makes the data of [flavor] now (a block the platform frees), or leaves
// none.
void TsSystemPasteboardHandleResolve(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor,
                                     void *p_handle, void *&r_data, size_t &r_size);

// [SECTION] Converters

// Engine pasteboard data (a data value, or a string given in its place)
// into the bytes of a platform flavour, a new block (TsMemoryDeallocate).
// Styles are read through the field layer's conversions.
typedef bool (*TsPasteboardConverter)(TsValueRef p_value, void *&r_bytes, size_t &r_length);
[[nodiscard]] bool TsConvertTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length);
[[nodiscard]] bool TsConvertUnicodeTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length);
[[nodiscard]] bool TsConvertStyledTextToUTF8(TsValueRef p_value, void *&r_bytes, size_t &r_length);
[[nodiscard]] bool TsConvertStyledTextToRTF(TsValueRef p_value, void *&r_bytes, size_t &r_length);
[[nodiscard]] bool TsConvertIdentity(TsValueRef p_value, void *&r_bytes, size_t &r_length);

#endif
