// The Interface module's navigation: go to a card (in a window mode, in the
// window of another stack, home, through the recent cards), push and pop of
// the card stack, and opening and closing stacks in the window modes of the
// stack window commands. Stacks have no window in this build: a stack opens,
// hears its messages and becomes the default stack, and nothing is shown.

#ifndef TS_INTERFACE_EXEC_INTERFACE_NAVIGATION_H
#define TS_INTERFACE_EXEC_INTERFACE_NAVIGATION_H

#include "foundation/foundation.h"
#include "script/exec_context.h"

class TsButton;
class TsObject;
class TsCard;
class TsStack;

// [SECTION] Go

// Goes to [p_card] in its stack, opened in window [p_mode] (16: its own
// mode), in the window named by [p_window] (null for none) or, with
// [p_this_stack], in the default stack's; [p_visible] false for go
// invisible. No card: "No such card" in an empty result, no error.
void TsInterfaceExecGo(TsExecContext &ctxt, TsCard *p_card, TsStringRef p_window, uint32_t p_mode, bool p_this_stack,
                       bool p_visible);
void TsInterfaceExecGoCardAsMode(TsExecContext &ctxt, TsCard *p_card, uint32_t p_mode, bool p_visible,
                                 bool p_this_stack);
void TsInterfaceExecGoCardInWindow(TsExecContext &ctxt, TsCard *p_card, TsStringRef p_window, bool p_visible,
                                   bool p_this_stack);
// Goes home to [p_card], closing the default stack first when the card is
// in another stack.
void TsInterfaceExecGoHome(TsExecContext &ctxt, TsCard *p_card);
// go recent: one card back in the recent cards.
void TsInterfaceExecGoRecentCard(TsExecContext &ctxt);
// go forth ([p_forward]) or back [p_amount] cards in the recent cards
// (truncated to a whole number).
void TsInterfaceExecGoCardRelative(TsExecContext &ctxt, bool p_forward, double p_amount);
// go start ([p_is_start]) or finish: the first or the last recent card.
void TsInterfaceExecGoCardEnd(TsExecContext &ctxt, bool p_is_start);

// [SECTION] Push and pop

void TsInterfaceExecPushCard(TsExecContext &ctxt, TsCard *p_card);
void TsInterfaceExecPushRecentCard(TsExecContext &ctxt);
void TsInterfaceExecPushCurrentCard(TsExecContext &ctxt);
// pop card: goes to the card taken off the card stack (the home stack's
// current card when it is empty).
void TsInterfaceExecPopToLast(TsExecContext &ctxt);
// pop card into a container: [r_id] the long id of the card taken off, not
// visited; the error status when it has none.
void TsInterfaceExecPop(TsExecContext &ctxt, TsStringRef &r_id);

// [SECTION] Stacks and subwindows

// Opens [p_stack] in window [p_mode] (toplevel, modeless, palette, modal,
// open ... as); the by-name form finds the stack from the handler's stack
// and leaves "can't find stack" in an empty result when none has the name.
void TsInterfaceExecOpenStack(TsExecContext &ctxt, TsStack *p_stack, uint32_t p_mode);
void TsInterfaceExecOpenStackByName(TsExecContext &ctxt, TsStringRef p_name, uint32_t p_mode);
// popup button: the menu of the button [p_object] as a pop-up at the
// pointer, or with [p_at] at that point of the card (which becomes the
// mouse position); kTsExecErrorSubwindowButton when no stack is under the
// pointer or [p_object] is no button.
void TsInterfaceExecPopupButton(TsExecContext &ctxt, TsObject *p_object, const TsPoint *p_at);
// popup, pulldown and option of a stack: [p_stack] opens as a menu in
// [p_mode] over the target object's rectangle, attached to the target as
// its menu (nothing happens when another menu is attached); a popup with
// [p_at] opens at that point of the card. The target's own stack is
// kTsExecErrorSubwindowOperand; the by-name form leaves "can't find
// stack" in an empty result when no stack has the name.
void TsInterfaceExecPopupStack(TsExecContext &ctxt, TsStack *p_stack, const TsPoint *p_at, uint32_t p_mode);
void TsInterfaceExecPopupStackByName(TsExecContext &ctxt, TsStringRef p_name, const TsPoint *p_at, uint32_t p_mode);
// sheet and drawer, attached to the stack [p_parent] names (null for
// none), or to the default stack with [p_this_stack]: a parent that is no
// open stack is kTsExecErrorSubwindowOperand.
void TsInterfaceExecDrawerOrSheetStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack,
                                       uint16_t p_position, uint16_t p_alignment, uint32_t p_mode);
void TsInterfaceExecDrawerOrSheetStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                             bool p_this_stack, uint16_t p_position, uint16_t p_alignment,
                                             uint32_t p_mode);
void TsInterfaceExecSheetStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack);
void TsInterfaceExecSheetStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                     bool p_this_stack);
void TsInterfaceExecDrawerStack(TsExecContext &ctxt, TsStack *p_stack, TsStringRef p_parent, bool p_this_stack,
                                uint16_t p_position, uint16_t p_alignment);
void TsInterfaceExecDrawerStackByName(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_parent,
                                      bool p_this_stack, uint16_t p_position, uint16_t p_alignment);
// Closes [p_stack] with its closing messages (closeCard, closeBackground,
// closeStack) and lets it be destroyed when it is due.
void TsInterfaceExecCloseStack(TsExecContext &ctxt, TsStack *p_stack);
void TsInterfaceExecCloseDefaultStack(TsExecContext &ctxt);

#endif
