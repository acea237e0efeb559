// Text dragged between fields: the drag's start in a field and its drop
// onto one.

#ifndef TS_TEXT_FIELD_DROP_H
#define TS_TEXT_FIELD_DROP_H

#include <cstdint>

class TsField;
class TsObject;
class TsTransferData;

// Puts [p_field]'s selection into the drag data as styled text and makes
// the field the drag's text source; false when nothing was stored.
bool TsFieldStartTextDrag(TsField *p_field);
// Whether [p_object] is the field whose selection the drag carries.
bool TsFieldIsTextDragSource(const TsObject *p_object);
// Forgets the text source ([p_object] only, or whichever when null).
void TsFieldForgetTextDrag(const TsObject *p_object);

// The drop of [p_data] on [p_field] at the field index [p_drop] with the
// drag action [p_action] (1 move, else copy), the drag coming from
// [p_source] (a field, or null). "dragDrop" goes to the field first; a
// handler that takes it keeps the text as it is. Within the field a move
// (movetext) or a copy (pastetext) is made and selected, and a drop inside
// the dragged text ends the drag ("dragEnd") with nothing changed; from
// elsewhere a copy is pasted and selected.
void TsFieldDropText(TsField *p_field, TsField *p_source, int32_t p_drop, int32_t p_action, TsTransferData *p_data);

// The drop of the current drag on [p_dest] coming from [p_source] with
// [p_action]: a field under a text drag takes it at the character under
// the pointer (TsFieldDropText) and the answer is true; false leaves the
// drop to the caller.
bool TsFieldDispatchDrop(TsObject *p_source, TsObject *p_dest, int32_t p_action);

// The drag action of text over a field under a text drag: move for the
// engine's own drag when moves are allowed and option is up, else copy.
void TsFieldChooseDropAction();

// Installs the field code's part of drags: the dispatcher's text source,
// move deletion and drop-target end, and the controls' drag enter and
// leave (the engine's hooks call it at start).
void TsFieldDragInstallHooks();

#endif
