// The Interface module's editing of objects: copying and cutting objects
// into a stack, card or group; selecting, grouping, ungrouping and
// relayering them; undo.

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


// [SECTION] Select, group, ungroup (object_editing.cpp)

// Deselects every object.
void TsInterfaceExecSelectEmpty(TsExecContext &ctxt);
// The selection becomes [p_objects] ([p_count]); one that is neither open
// nor a template is kTsExecErrorSelectNotOpen, and the others still are.
void TsInterfaceExecSelectObjects(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count);
// A text selection that cannot be made: "not supported".
void TsInterfaceExecSelectText(TsExecContext &ctxt);
// Selects text of the button [p_button] (button_text_selection.cpp): with
// [p_whole] all of it, a combo box's entry's whole text or else the first
// menu line; otherwise the menu line holding [p_start] of its menu text. A
// button, or entry, neither open nor a template is
// kTsExecErrorSelectNotOpen.
void TsInterfaceExecSelectTextOfButton(TsExecContext &ctxt, TsObject *p_button, bool p_whole, uindex_t p_start);
// The text a chunk of a button selects in: its menu text (a new reference).
TsStringRef TsInterfaceEvalButtonSelectableText(TsObject *p_button);
// The text of the field [p_field] as its selection counts it: each open
// paragraph's text, a line feed after each but the last; empty while the
// field is closed.
bool TsInterfaceEvalFieldSelectableText(TsExecContext &ctxt, TsObject *p_field, TsStringRef &r_text);
// Selects [p_start, p_finish) of the field [p_field]'s text (a caret when
// they are equal), giving it the keyboard focus.
void TsInterfaceExecSelectTextOfField(TsExecContext &ctxt, TsObject *p_field, uindex_t p_start, uindex_t p_finish);
// Groups [p_objects] ([p_count]), controls all directly on one card and no
// background among them (kTsExecErrorGroupNotOnCard,
// kTsExecErrorGroupDifferentCards, kTsExecErrorGroupBackground, nothing
// changed); "it" becomes the new group's long id.
void TsInterfaceExecGroupControls(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count);
// Groups the selection; its errors fail the statement.
void TsInterfaceExecGroupSelection(TsExecContext &ctxt);
// Dissolves [p_group] into its card's controls, which become the
// selection; an object that is no group is kTsExecErrorUngroupNotGroup.
void TsInterfaceExecUngroupObject(TsExecContext &ctxt, TsObject *p_group);
// The same for the first selected object; nothing without a top stack.
void TsInterfaceExecUngroupSelection(TsExecContext &ctxt);

// [SECTION] Relayer (object_editing.cpp)

// Where relayer puts a control: before or after a target control, or on
// top of or at the bottom of a card or group.
constexpr int kTsRelayerRelationBefore = 1;
constexpr int kTsRelayerRelationAfter = 2;
constexpr int kTsRelayerRelationFront = 3;
constexpr int kTsRelayerRelationBack = 4;

// Moves [p_control] by [p_relation] to [p_target] on the same card, into
// or out of groups as the target's owner says. Nothing changes on an
// error: kTsExecErrorRelayerNotControl, kTsExecErrorRelayerNotOwner,
// kTsExecErrorRelayerTargetNotControl, kTsExecErrorRelayerElsewhere,
// kTsExecErrorRelayerIntoItself, kTsExecErrorRelayerVanished.
void TsInterfaceDoRelayer(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control,
                          const TsObjectPtr &p_target);
// The target is the control at layer [p_layer] of the control's card
// (kTsExecErrorRelayerNoLayer when there is none).
void TsInterfaceExecRelayer(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control, uint32_t p_layer);
void TsInterfaceExecRelayerRelativeToControl(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control,
                                             const TsObjectPtr &p_target);
// The target is the control's owner.
void TsInterfaceExecRelayerRelativeToOwner(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control);

// A new image made from the image template holding image file data
// [p_data], not yet placed (the paste places it);
// null when the data makes no image.
TsObject *TsInterfaceNewImageFromData(TsDataRef p_data);

#endif
