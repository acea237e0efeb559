// Object resolvers: each narrows an object reference by one piece (a stack,
// a background, a card, a group, a control) from the object reached so
// far and one selector (an ordinal, an id or a name), through the stack,
// card and group lookups; or turns a special form (the default stack) into
// an object. A failed lookup raises its execution error and leaves the
// output untouched. The chunk expression calls them level by level.

#ifndef TS_INTERFACE_OBJECT_RESOLVERS_H
#define TS_INTERFACE_OBJECT_RESOLVERS_H

#include "foundation/foundation.h"
#include "objects/object.h"
#include "script/exec_context.h"

// [SECTION] Special objects (part id 0)

// The default stack; kTsExecErrorNoStack when there is none.
void TsInterfaceEvalDefaultStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The rest give kTsExecErrorNoObject when there is none.
// The stack named "help" seen from the default stack.
void TsInterfaceEvalHelpStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The first selected object: this build has no selection, so always 92.
void TsInterfaceEvalSelectedObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The front-most stack of the lowest window mode open.
void TsInterfaceEvalTopStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalClickStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalMouseStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalClickFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalSelectedFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalSelectedImageAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalFoundFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The control under the pointer on the mouse stack's current card: a null
// object (no error) when there is none; kTsExecErrorNoObject only without a mouse stack.
void TsInterfaceEvalMouseControlAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The control with the keyboard focus on the default stack's current card,
// else that card.
void TsInterfaceEvalFocusedObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
// The control a drag hovers over, and the control it started from.
void TsInterfaceEvalDragDestinationAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalDragSourceAsObject(TsExecContext &ctxt, TsObjectPtr &r_object);

// [SECTION] Stacks (part id passed on; kTsExecErrorNoStack when none)

// From [p_stack]: itself, its main stack and their substacks, then every
// stack the dispatcher knows.
void TsInterfaceEvalStackOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);
void TsInterfaceEvalStackOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);
void TsInterfaceEvalSubstackOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);
void TsInterfaceEvalSubstackOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);

// The object itself when it is a stack, else the stack of its card; no
// error.
void TsInterfaceEvalStackOfObject(TsExecContext &ctxt, TsObjectPtr p_object, TsObjectPtr &r_stack);
// A group: the stack of its card, with the group as the stack's background
// filter; a card: its stack (part id 0); anything else unchanged. No error.
void TsInterfaceEvalStackWithOptionalBackground(TsExecContext &ctxt, TsObjectPtr p_object, TsObjectPtr &r_stack);

// [SECTION] Audio and video clips of a stack (part id passed on; kTsExecErrorNoControl when
// none). By id, a clip not in the stack is looked for in its substacks and
// every stack.

void TsInterfaceEvalAudioClipOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_clip);
void TsInterfaceEvalAudioClipOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_clip);
void TsInterfaceEvalAudioClipOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_clip);
void TsInterfaceEvalVideoClipOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_clip);
void TsInterfaceEvalVideoClipOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_clip);
void TsInterfaceEvalVideoClipOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_clip);

// [SECTION] Backgrounds (part id passed on; kTsExecErrorNoGroup when none)

void TsInterfaceEvalBackgroundOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_background);
void TsInterfaceEvalBackgroundOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_background);
void TsInterfaceEvalBackgroundOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_background);
// The same lookups, which only set the stack's background filter to the
// background found (so that the card lookup after them counts only its
// cards); nothing is written and no error raised when none is found.
void TsInterfaceEvalStackWithBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_stack);
void TsInterfaceEvalStackWithBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);
void TsInterfaceEvalStackWithBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);

// [SECTION] Cards (the part id becomes the card's id; kTsExecErrorNoCard when none)
// [p_marked] counts only marked cards; the stack's mark flag is cleared
// after every lookup, found or not.

// Ordinal 9 (recent) is the card one step back in the recent-cards list.
void TsInterfaceEvalCardOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card);
// A card or a group given passes unchanged; else the stack's current card.
void TsInterfaceEvalThisCardOfStack(TsExecContext &ctxt, TsObjectPtr p_stack, TsObjectPtr &r_card);
void TsInterfaceEvalCardOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card);
// The exact text "window" is the current card.
void TsInterfaceEvalCardOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card);
// As the three above, for a stack whose background filter is set: the
// filter is cleared after the lookup; a null stack gives 88.
void TsInterfaceEvalCardOfBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card);
void TsInterfaceEvalCardOfBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card);
void TsInterfaceEvalCardOfBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card);

// [SECTION] Groups and controls (part id passed on; kTsExecErrorNoGroup for groups, kTsExecErrorNoControl for
// controls, when none)
// [p_layer]: 44 background, 45 card, 0 either.

void TsInterfaceEvalGroupOfCardByOrdinal(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_ordinal, TsObjectPtr &r_group);
void TsInterfaceEvalGroupOfCardById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_group);
void TsInterfaceEvalGroupOfCardByName(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, TsNameRef p_name, TsObjectPtr &r_group);
// Not on the card: anywhere in the card's stack through its id cache, with
// part id 0.
void TsInterfaceEvalGroupOfCardOrStackById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_group);
void TsInterfaceEvalGroupOfGroupByOrdinal(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_ordinal, TsObjectPtr &r_group);
void TsInterfaceEvalGroupOfGroupById(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_id, TsObjectPtr &r_group);
void TsInterfaceEvalGroupOfGroupByName(TsExecContext &ctxt, TsObjectPtr p_group, TsNameRef p_name, TsObjectPtr &r_group);
void TsInterfaceEvalObjectOfCardByOrdinal(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_ordinal, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfCardById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfCardByName(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, TsNameRef p_name, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfCardOrStackById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfGroupByOrdinal(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, uint32_t p_ordinal, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfGroupById(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, uint32_t p_id, TsObjectPtr &r_control);
void TsInterfaceEvalObjectOfGroupByName(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, TsNameRef p_name, TsObjectPtr &r_control);

// [SECTION] Optional resolvers
// The same lookups giving a null object instead of an error; a null stack
// given gives a null object with the part id given. Those that take no
// object empty the result first.

void TsInterfaceEvalDefaultStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalHelpStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object);
void TsInterfaceEvalStackOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);
void TsInterfaceEvalStackOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);
void TsInterfaceEvalSubstackOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);
void TsInterfaceEvalSubstackOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);
// The stack's background filter becomes the background found (none when
// none is); the output is the stack.
void TsInterfaceEvalOptionalStackWithBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_stack);
void TsInterfaceEvalOptionalStackWithBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack);
void TsInterfaceEvalOptionalStackWithBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack);
// The card and its id, or null with the part id given; the mark flag and
// the background filter are cleared after the lookup.
void TsInterfaceEvalCardOfOptionalStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card);
void TsInterfaceEvalThisCardOfOptionalStack(TsExecContext &ctxt, TsObjectPtr p_stack, TsObjectPtr &r_card);
void TsInterfaceEvalCardOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card);
void TsInterfaceEvalCardOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card);

#endif
