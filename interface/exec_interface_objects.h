// The Interface module's object creation, cloning, deletion and object
// state: the operations the create, clone, delete, enable, disable, hilite
// and unhilite commands run for stacks, cards and controls. New objects are
// copies of the templates (objects/templates.h).

#ifndef TS_INTERFACE_EXEC_INTERFACE_OBJECTS_H
#define TS_INTERFACE_EXEC_INTERFACE_OBJECTS_H

#include "foundation/foundation.h"
#include "script/chunk_terms.h"
#include "script/exec_context.h"

class TsControl;
class TsObject;

// The type code create gives a menu: a button in the menu bar group.
constexpr uint32_t kTsCreateTypeMenu = kChunkTermMenu;

// Makes a stack, a copy of the template stack with one card copied from
// the template card, named [p_name] when given, hidden when [p_invisible];
// "it" becomes its long id and the default stack stays as it was. With
// [p_with_group] the stack takes the size of [p_owner]'s stack and a copy
// of the group [p_owner] on its card; otherwise a stack [p_owner] becomes
// its main stack (the new stack its substack): when that is refused the new
// stack is deleted and kTsExecErrorTargetObject raised.
void TsInterfaceExecCreateStack(TsExecContext &ctxt, TsObject *p_owner, TsStringRef p_name, bool p_invisible,
                                bool p_with_group);
// As TsInterfaceExecCreateStack with a copy of [p_group].
void TsInterfaceExecCreateStackWithGroup(TsExecContext &ctxt, TsObject *p_group, TsStringRef p_name, bool p_invisible);
// Makes an empty, hidden, script-only stack named [p_name] as a new main
// stack under the home stack, with one card copied from the template card;
// it hears "newStack" and "it" becomes its long id.
void TsInterfaceExecCreateScriptOnlyStack(TsExecContext &ctxt, TsStringRef p_name);
// Makes a card in the default stack, a copy of the template card showing
// the backgrounds of the current card, after the current card; the stack
// goes to it and it hears "newCard"; "it" becomes its long id. Raises
// kTsExecErrorCreateLocked when that stack cannot be changed.
void TsInterfaceExecCreateCard(TsExecContext &ctxt, TsStringRef p_name, bool p_invisible);
// The template for [p_type] (an object type code) into [r_template], null
// for a kind that has none; [x_container] is the container the control
// will go into (left alone: this build has no menu bar group).
void TsInterfaceExecCreateControlGetObject(uint32_t p_type, TsObject *&x_container, TsControl *&r_template);
// Makes a control of [p_type], a copy of its template, inside [p_group],
// or on the default stack's current card when it is null, hidden when
// [p_invisible], named [p_name] when given; "it" becomes its long id.
// Raises kTsExecErrorCreateLocked when the default stack cannot be
// changed. A background is a group. A menu, whose menu bar does not exist
// here, fails with "create menu: not supported"; other kinds make nothing.
void TsInterfaceExecCreateControl(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_type, TsObject *p_group,
                                  bool p_invisible);
// Copies [p_object]: a stack as a new main stack (named "Copy of " and the
// source's short name when [p_name] is null), a card with its controls into
// the default stack after its current card, a control onto the same card
// or group moved by the clone offset. [p_invisible] hides the copy; "it"
// becomes its long id. Raises kTsExecErrorCloneLocked when the stack
// concerned cannot be changed and kTsExecErrorCloneFailed for a kind that
// cannot be copied, a group being edited or a copy that failed.
void TsInterfaceExecClone(TsExecContext &ctxt, TsObject *p_object, TsStringRef p_name, bool p_invisible);
// Deletes with no object named: the selection, which nothing makes
// without a user interface here.
void TsInterfaceExecDelete(TsExecContext &ctxt);
// Deletes [p_objects] ([p_count] of them) in order, each with its deletion
// message; the first that refuses raises kTsExecErrorDeleteRefused (after
// the object's own kTsExecErrorObjectCantDelete) and stops. The objects
// are freed by the main loop.
void TsInterfaceExecDeleteObjects(TsExecContext &ctxt, TsObject **p_objects, uindex_t p_count);
// Enable, disable, hilite and unhilite of an object: its disabled or hilite
// property set for part 0, with the setter's errors.
void TsInterfaceExecEnableObject(TsExecContext &ctxt, TsObject *p_object);
void TsInterfaceExecDisableObject(TsExecContext &ctxt, TsObject *p_object);
void TsInterfaceExecHiliteObject(TsExecContext &ctxt, TsObject *p_object);
void TsInterfaceExecUnhiliteObject(TsExecContext &ctxt, TsObject *p_object);
// Takes [p_group] off [p_card]: the card forgets it and it stays a
// background of the stack for the cards that still show it. A group
// inside another group is kTsExecErrorRemoveNestedGroup; a group the card does not show is left
// alone.
void TsInterfaceExecRemoveGroupFromCard(TsExecContext &ctxt, TsObject *p_group, TsObject *p_card);
// Places [p_group] on [p_card] as a shared background, on top of its
// layers: a group inside a group is kTsExecErrorPlaceNotGroup; a card of
// another stack or one that shows the group already kTsExecErrorPlaceAlready.
void TsInterfaceExecPlaceGroupOnCard(TsExecContext &ctxt, TsObject *p_group, TsObject *p_card);
// Background editing of [p_group] in its stack: kTsExecErrorStartEditingLocked
// when the stack cannot be modified.
void TsInterfaceExecStartEditingGroup(TsExecContext &ctxt, TsObject *p_group);
// Ends background editing in [p_group]'s stack, or in the default stack.
void TsInterfaceExecStopEditingGroup(TsExecContext &ctxt, TsObject *p_group);
void TsInterfaceExecStopEditingDefaultStack(TsExecContext &ctxt);

#endif
