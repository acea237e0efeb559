// The Interface module's object creation: the operations the create
// command runs for stacks, cards and controls. Controls are made in their
// least form (objects/control_kinds.h) from a plain copy of their kind;
// kinds whose templates are not built yet fail as not supported.

#ifndef TS_INTERFACE_EXEC_INTERFACE_OBJECTS_H
#define TS_INTERFACE_EXEC_INTERFACE_OBJECTS_H

#include "foundation/foundation.h"
#include "script/chunk_terms.h"
#include "script/exec_context.h"

class TsObject;

// The type code create gives a menu: a button in the menu bar group.
constexpr uint32_t kTsCreateTypeMenu = kChunkTermMenu;

// Makes a stack, owned by [p_owner] (a stack or a group, or none), named
// [p_name] when given. No stack template exists yet: fails with an
// unnumbered execution error, "create stack: not supported".
void TsInterfaceExecCreateStack(TsExecContext &ctxt, TsObject *p_owner, TsStringRef p_name, bool p_invisible,
                                bool p_with_group);
// As TsInterfaceExecCreateStack with a copy of [p_group].
void TsInterfaceExecCreateStackWithGroup(TsExecContext &ctxt, TsObject *p_group, TsStringRef p_name, bool p_invisible);
// Makes a script-only stack named [p_name]. Not built yet: fails with an
// unnumbered execution error, "create script only stack: not supported".
void TsInterfaceExecCreateScriptOnlyStack(TsExecContext &ctxt, TsStringRef p_name);
// Makes a card in the default stack. Raises kTsExecErrorCreateLocked when
// that stack cannot be changed; no card template exists yet, so otherwise
// fails with an unnumbered execution error, "create card: not supported".
void TsInterfaceExecCreateCard(TsExecContext &ctxt, TsStringRef p_name, bool p_invisible);
// Makes a control of [p_type] (an object type code) inside [p_group], or
// on the default stack's current card when it is null, hidden when
// [p_invisible], named [p_name] when given; "it" becomes its long id.
// Raises kTsExecErrorCreateLocked when the default stack cannot be
// changed. A background is a group. A menu, whose menu bar does not exist
// yet, fails with "create menu: not supported"; other kinds make nothing.
void TsInterfaceExecCreateControl(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_type, TsObject *p_group,
                                  bool p_invisible);
// Takes [p_group] off [p_card]: the card forgets it and it stays a
// background of the stack for the cards that still show it. A group
// inside another group is kTsExecErrorRemoveNestedGroup; a group the card does not show is left
// alone.
void TsInterfaceExecRemoveGroupFromCard(TsExecContext &ctxt, TsObject *p_group, TsObject *p_card);

#endif
