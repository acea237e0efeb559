// The object resolvers over the stack, card and group lookups.

#include "interface/object_resolvers.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"

// The recent ordinal: the card one step back in the recent-cards list.
static constexpr uint32_t kTsResolverOrdinalRecent = kChunkTermRecent;

// Writes [p_object] with [p_part] into [r_object], or raises [p_error] when
// it is null.
static void TsResolverAnswer(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, Exec_errors p_error, TsObjectPtr &r_object)
{
    if (p_object == nullptr)
    {
        // On an error r_object keeps what the caller had in it, so it is not to be read before the
        // error state has been checked.
        ctxt.LegacyThrow(p_error);
        return;
    }
    r_object.object = p_object;
    r_object.part_id = p_part;
}

// Takes a reference to any object, not just a stack, to the stack that object belongs to. A null
// object gives null, which the lookups test before they ask the stack for anything.
static TsStack *TsResolverStackOf(const TsObjectPtr &p_object)
{
    if (p_object.object == nullptr)
        return nullptr;
    return TsStackFromObject(p_object.object->getstack());
}

// [SECTION] Special objects

void TsInterfaceEvalDefaultStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    // A missing default stack has its own error; the other special objects report that there is no
    // object.
    TsResolverAnswer(ctxt, Tsdefaultstackptr, 0, kTsExecErrorNoStack, r_object);
}

// The help stack is whatever stack named "help" can be found from the default stack. With no
// default stack, no name or no match, the answer stays null and becomes an error.
void TsInterfaceEvalHelpStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
    TsObject *t_help = nullptr;
    if (t_default != nullptr)
    {
        TsNameRef t_name = nullptr;
        if (TsNameCreateWithCString("help", t_name))
        {
            t_help = t_default->findstackname(t_name);
            // The name was created for this one lookup and is released as soon as it is done.
            TsValueRelease(t_name);
        }
    }
    TsResolverAnswer(ctxt, t_help, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalSelectedObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    // With several objects selected, the first in the selection list is the answer.
    TsResolverAnswer(ctxt, Tsselected->getfirst(), 0, kTsExecErrorNoObject, r_object);
}

// This resolver and those for the click and mouse stacks read a global pointer. Part id 0 says
// that the object was not reached through a particular card.
void TsInterfaceEvalTopStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tstopstackptr, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalClickStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsclickstackptr, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalMouseStackAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsmousestackptr, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalClickFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsclickfield, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalSelectedFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsactivefield, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalSelectedImageAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsactiveimage, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalFoundFieldAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsfoundfield, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalMouseControlAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsStack *t_stack = TsStackFromObject(Tsmousestackptr);
    // Without a mouse stack there is no card to ask for the control under the mouse.
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoObject);
        return;
    }
    r_object.object = TsCard::getmousecontrolofmousestack();
    r_object.part_id = 0;
}

// Falls back from the focused control to the current card itself, so an error is raised only when
// there is no default stack or it has no current card.
void TsInterfaceEvalFocusedObjectAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    TsObject *t_focused = t_card != nullptr ? t_card->getkfocused() : nullptr;
    TsResolverAnswer(ctxt, t_focused != nullptr ? t_focused : t_card, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalDragDestinationAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsdragdest, 0, kTsExecErrorNoObject, r_object);
}

void TsInterfaceEvalDragSourceAsObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    TsResolverAnswer(ctxt, Tsdragsource, 0, kTsExecErrorNoObject, r_object);
}

// [SECTION] Stacks

void TsInterfaceEvalStackOfObject(TsExecContext &ctxt, TsObjectPtr p_object, TsObjectPtr &r_stack)
{
    (void)ctxt;
    // The whole reference is copied first, so a stack or a null object passes through unchanged.
    // For other objects the object is replaced and the part id they were seen through is kept.
    r_stack = p_object;
    if (p_object.object == nullptr || p_object.object->gettype() == kTsObjectTypeStack)
        return;
    r_stack.object = p_object.object->getstack();
}

void TsInterfaceEvalStackWithOptionalBackground(TsExecContext &ctxt, TsObjectPtr p_object, TsObjectPtr &r_stack)
{
    (void)ctxt;
    // The copy is the answer for a null object and for types other than a group or a card, so a
    // stack passes through as it is.
    r_stack = p_object;
    if (p_object.object == nullptr)
        return;
    uint32_t t_type = p_object.object->gettype();
    if (t_type == kTsObjectTypeGroup)
    {
        // The group's card is where it is seen from: its stack counts only
        // the cards that hold the group.
        TsStack *t_stack = TsStackFromObject(p_object.object->getstack());
        // The group then stays as the answer, with no filter set.
        if (t_stack == nullptr)
            return;
        // The filter is state on the stack and outlasts this call. The card lookups for
        // backgrounds and for optional stacks clear it when they finish, so one of them has to
        // follow.
        t_stack->setbackground(static_cast<TsGroup *>(p_object.object));
        r_stack.object = t_stack;
    }
    else if (t_type == kTsObjectTypeCard)
    {
        r_stack.object = p_object.object->getstack();
        // A card stands for its stack as a whole here, so the part id is dropped, whereas the
        // group above keeps its own.
        r_stack.part_id = 0;
    }
}

// [SECTION] Audio and video clips

static void TsResolverClipByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_type, uint32_t p_ordinal, TsObjectPtr &r_clip)
{
    // The stack is reached through whatever object was given. A null stack gives a null clip,
    // which is reported as a missing control.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->getAV(p_ordinal, kTsEmptyString, p_type) : nullptr, p_stack.part_id,
                     kTsExecErrorNoControl, r_clip);
}

static void TsResolverClipById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_type, uint32_t p_id, TsObjectPtr &r_clip)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsObject *t_clip = nullptr;
    if (t_stack != nullptr)
    {
        // Two searches share one id: first the stack's clips of this type, then, if that finds
        // nothing, its objects by type and id.
        t_clip = t_stack->getAVid(p_type, p_id);
        if (t_clip == nullptr)
            t_clip = t_stack->getobjid(p_type, p_id);
    }
    TsResolverAnswer(ctxt, t_clip, p_stack.part_id, kTsExecErrorNoControl, r_clip);
}

static void TsResolverClipByName(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_type, TsNameRef p_name, TsObjectPtr &r_clip)
{
    // (A clip playing but not in the stack would be found through the
    // list of playing clips; no clip plays in this build.)
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsObject *t_clip = nullptr;
    // Success is told by the return value, so the output is put back to null when the search fails
    // and cannot be taken for a clip.
    if (t_stack != nullptr && !t_stack->getAVname(p_type, p_name, t_clip))
        t_clip = nullptr;
    TsResolverAnswer(ctxt, t_clip, p_stack.part_id, kTsExecErrorNoControl, r_clip);
}

// The six clip resolvers differ only in the clip type and the way of searching. Each passes its
// type to the shared search above, so a change there reaches both audio and video.
void TsInterfaceEvalAudioClipOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_clip)
{
    TsResolverClipByOrdinal(ctxt, p_stack, kTsObjectTypeAudioClip, p_ordinal, r_clip);
}

void TsInterfaceEvalAudioClipOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_clip)
{
    TsResolverClipById(ctxt, p_stack, kTsObjectTypeAudioClip, p_id, r_clip);
}

void TsInterfaceEvalAudioClipOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_clip)
{
    TsResolverClipByName(ctxt, p_stack, kTsObjectTypeAudioClip, p_name, r_clip);
}

void TsInterfaceEvalVideoClipOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_clip)
{
    TsResolverClipByOrdinal(ctxt, p_stack, kTsObjectTypeVideoClip, p_ordinal, r_clip);
}

void TsInterfaceEvalVideoClipOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_clip)
{
    TsResolverClipById(ctxt, p_stack, kTsObjectTypeVideoClip, p_id, r_clip);
}

void TsInterfaceEvalVideoClipOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_clip)
{
    TsResolverClipByName(ctxt, p_stack, kTsObjectTypeVideoClip, p_name, r_clip);
}

void TsInterfaceEvalStackOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    // The search starts from the stack of the given object. The stack found takes over the part id
    // of the reference the search began with, not one of its own.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->findstackname(p_name) : nullptr, p_stack.part_id, kTsExecErrorNoStack, r_stack);
}

void TsInterfaceEvalStackOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->findstackid(p_id) : nullptr, p_stack.part_id, kTsExecErrorNoStack, r_stack);
}

void TsInterfaceEvalSubstackOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    // Substacks have lookups of their own in the stack, separate from the general search by name
    // or id that the two resolvers before these use.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->findsubstackname(p_name) : nullptr, p_stack.part_id, kTsExecErrorNoStack, r_stack);
}

void TsInterfaceEvalSubstackOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->findsubstackid(p_id) : nullptr, p_stack.part_id, kTsExecErrorNoStack, r_stack);
}

// [SECTION] Backgrounds

void TsInterfaceEvalBackgroundOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_background)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    // A missing stack and a missing background end in the same error, as both give a null group. A
    // background found keeps the part id of the stack reference.
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->getbackgroundbyordinal(p_ordinal) : nullptr, p_stack.part_id, kTsExecErrorNoGroup, r_background);
}

void TsInterfaceEvalBackgroundOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_background)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->getbackgroundbyid(p_id) : nullptr, p_stack.part_id, kTsExecErrorNoGroup, r_background);
}

void TsInterfaceEvalBackgroundOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_background)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->getbackgroundbyname(p_name) : nullptr, p_stack.part_id, kTsExecErrorNoGroup, r_background);
}

static void TsResolverFilterByBackground(TsObjectPtr p_stack, TsGroup *p_background, TsObjectPtr &r_stack)
{
    if (p_background == nullptr)
        return;
    // The stack needs no test here: each caller gets the background from this same stack, so a
    // background that is not null means there is a stack.
    TsResolverStackOf(p_stack)->setbackground(p_background);
    r_stack = p_stack;
}

// Picks the background by ordinal and leaves the stack filtered by it. The answer is still the
// stack, and the card lookup that follows reads the filter and clears it.
void TsInterfaceEvalStackWithBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverFilterByBackground(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyordinal(p_ordinal) : nullptr, r_stack);
}

void TsInterfaceEvalStackWithBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverFilterByBackground(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyid(p_id) : nullptr, r_stack);
}

void TsInterfaceEvalStackWithBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverFilterByBackground(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyname(p_name) : nullptr, r_stack);
}

// [SECTION] Cards

static void TsResolverCardAnswer(TsExecContext &ctxt, TsCard *p_card, TsObjectPtr &r_card)
{
    // A card is answered with its own id as the part id: card 1002 gives part id 1002, so controls
    // looked up from it are tied to that card. The 0 for a null card goes unused, since an error
    // is raised instead.
    TsResolverAnswer(ctxt, p_card, p_card != nullptr ? p_card->getid() : 0, kTsExecErrorNoCard, r_card);
}

void TsInterfaceEvalCardOfStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    // This exit comes before the mark filter is set, so there is none to clear.
    if (p_ordinal == kTsResolverOrdinalRecent || t_stack == nullptr)
    {
        // No recent-cards list is kept yet: it is empty.
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    // Like the background filter, the mark filter is state on the stack rather than an argument.
    // It has to be set before the lookup.
    if (p_marked)
        t_stack->setmark();
    TsCard *t_card = t_stack->getchild(p_ordinal, kTsEmptyString, kTsObjectTypeCard);
    // Cleared whether or not it was set and whether or not a card was found; a filter left on
    // would narrow the next lookup in this stack.
    t_stack->clearmark();
    TsResolverCardAnswer(ctxt, t_card, r_card);
}

void TsInterfaceEvalThisCardOfStack(TsExecContext &ctxt, TsObjectPtr p_stack, TsObjectPtr &r_card)
{
    if (p_stack.object != nullptr &&
        (p_stack.object->gettype() == kTsObjectTypeCard || p_stack.object->gettype() == kTsObjectTypeGroup))
    {
        // A card or group reference already says where it is seen from, so it is returned whole,
        // part id included, without asking the stack for its current card.
        r_card = p_stack;
        return;
    }
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    // The current card is asked for with the same call as a card by ordinal, with the term for
    // "this" in place of the number.
    TsCard *t_card = t_stack->getchild(kChunkTermThis, kTsEmptyString, kTsObjectTypeCard);
    t_stack->clearmark();
    TsResolverCardAnswer(ctxt, t_card, r_card);
}

void TsInterfaceEvalCardOfStackById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card)
{
    // Follows the same steps as the lookup by ordinal: filter on, search, filter off, then answer
    // with the card's id or an error.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    if (p_marked)
        t_stack->setmark();
    TsCard *t_card = t_stack->getchildbyid(p_id);
    t_stack->clearmark();
    TsResolverCardAnswer(ctxt, t_card, r_card);
}

void TsInterfaceEvalCardOfStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card)
{
    // This test is exact, unlike the stack's own lookup by expression.
    if (TsStringIsEqualToCString(TsNameGetString(p_name), "window", kTsUnicodeCompareOptionExact))
    {
        // The marked flag plays no part on this path, since the current card is taken as it is.
        TsInterfaceEvalThisCardOfStack(ctxt, p_stack, r_card);
        return;
    }
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    if (p_marked)
        t_stack->setmark();
    TsCard *t_card = t_stack->getchildbyname(p_name);
    // The filter goes off before the answer is made, so a name that matches no card does not leave
    // it on.
    t_stack->clearmark();
    TsResolverCardAnswer(ctxt, t_card, r_card);
}

void TsInterfaceEvalCardOfBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card)
{
    // Expects the background filter to be on the stack already, set by one of the resolvers that
    // answer with a stack and its background. The stack is fetched here as well because the filter
    // must be cleared after the nested lookup.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    TsInterfaceEvalCardOfStackByOrdinal(ctxt, p_stack, p_marked, p_ordinal, r_card);
    // The nested lookup clears the mark filter but not this one. It is cleared here even when no
    // card was found, so the background does not narrow later lookups.
    t_stack->clearbackground();
}

void TsInterfaceEvalCardOfBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    // The search by id sees only the cards the stack's filters let through. The nested call deals
    // with the mark filter and the line below with the background.
    TsInterfaceEvalCardOfStackById(ctxt, p_stack, p_marked, p_id, r_card);
    t_stack->clearbackground();
}

void TsInterfaceEvalCardOfBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    if (t_stack == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    // The part id goes in as 0. It reaches the answer only for the name "window" when the object
    // is itself a card or group; a card that is searched for brings its own id.
    TsInterfaceEvalCardOfStackByName(ctxt, {p_stack.object, 0}, p_marked, p_name, r_card);
    t_stack->clearbackground();
}

// [SECTION] Groups and controls

static TsCard *TsResolverCardOf(const TsObjectPtr &p_card)
{
    // Anything other than a card gives null, so a lookup on a card that is handed a stack or a
    // group ends in its "not found" error rather than a bad cast.
    return p_card.object != nullptr && p_card.object->gettype() == kTsObjectTypeCard ? static_cast<TsCard *>(p_card.object) : nullptr;
}

static TsGroup *TsResolverGroupOf(const TsObjectPtr &p_group)
{
    return TsGroupFromObject(p_group.object);
}

// A card or a group as the container of a lookup: its child by ordinal, id
// or name.
void TsInterfaceEvalGroupOfCardByOrdinal(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_ordinal, TsObjectPtr &r_group)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    // The layer argument is handed on to the card's own search. A group found keeps the card's
    // part id, so it stays tied to the card it was found on.
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyordinal(p_ordinal, kTsObjectTypeGroup, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalGroupOfCardById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_group)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyid(p_id, kTsObjectTypeGroup, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalGroupOfCardByName(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, TsNameRef p_name, TsObjectPtr &r_group)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyname(p_name, kTsObjectTypeGroup, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoGroup, r_group);
}

// On the card (the part id becoming the card's), else anywhere in its
// stack (part id 0).
static void TsResolverOfCardOrStackById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_id, Exec_errors p_error, TsObjectPtr &r_object)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    if (t_card != nullptr)
    {
        // The card is searched first, and a match there is tied to it by the card's id. The layer
        // argument applies to this search alone.
        TsControl *t_control = t_card->getchildbyid(p_id, p_type, p_layer);
        if (t_control != nullptr)
        {
            TsResolverAnswer(ctxt, t_control, t_card->getid(), p_error, r_object);
            return;
        }
    }
    // Reached when nothing on the card matched and also when the reference is not a card at all.
    // The match may then lie anywhere in the stack, so it gets part id 0.
    TsStack *t_stack = TsResolverStackOf(p_card);
    TsResolverAnswer(ctxt, t_stack != nullptr ? t_stack->getcontrolid(p_type, p_id, true) : nullptr, 0, p_error, r_object);
}

void TsInterfaceEvalGroupOfCardOrStackById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_group)
{
    TsResolverOfCardOrStackById(ctxt, p_card, kTsObjectTypeGroup, p_layer, p_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalGroupOfGroupByOrdinal(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_ordinal, TsObjectPtr &r_group)
{
    // Lookups inside a group take no layer argument, unlike those on a card. The outer group's
    // part id is passed on, so a nested group is seen through the same card.
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyordinal(p_ordinal, kTsObjectTypeGroup) : nullptr, p_group.part_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalGroupOfGroupById(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_id, TsObjectPtr &r_group)
{
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyid(p_id, kTsObjectTypeGroup) : nullptr, p_group.part_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalGroupOfGroupByName(TsExecContext &ctxt, TsObjectPtr p_group, TsNameRef p_name, TsObjectPtr &r_group)
{
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyname(p_name, kTsObjectTypeGroup) : nullptr, p_group.part_id, kTsExecErrorNoGroup, r_group);
}

void TsInterfaceEvalObjectOfCardByOrdinal(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_ordinal, TsObjectPtr &r_control)
{
    // Works like the group lookups on a card, but the caller chooses the type and a miss is
    // reported as a missing control instead of a missing group.
    TsCard *t_card = TsResolverCardOf(p_card);
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyordinal(p_ordinal, p_type, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfCardById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_control)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyid(p_id, p_type, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfCardByName(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, TsNameRef p_name, TsObjectPtr &r_control)
{
    TsCard *t_card = TsResolverCardOf(p_card);
    TsResolverAnswer(ctxt, t_card != nullptr ? t_card->getchildbyname(p_name, p_type, p_layer) : nullptr, p_card.part_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfCardOrStackById(TsExecContext &ctxt, TsObjectPtr p_card, uint32_t p_type, uint32_t p_layer, uint32_t p_id, TsObjectPtr &r_control)
{
    // Shares the search of the group version, card first and then stack; only the type and the
    // error differ.
    TsResolverOfCardOrStackById(ctxt, p_card, p_type, p_layer, p_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfGroupByOrdinal(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, uint32_t p_ordinal, TsObjectPtr &r_control)
{
    // A reference that is not a group gives null and so the same error as a group with no matching
    // child.
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyordinal(p_ordinal, p_type) : nullptr, p_group.part_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfGroupById(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, uint32_t p_id, TsObjectPtr &r_control)
{
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyid(p_id, p_type) : nullptr, p_group.part_id, kTsExecErrorNoControl, r_control);
}

void TsInterfaceEvalObjectOfGroupByName(TsExecContext &ctxt, TsObjectPtr p_group, uint32_t p_type, TsNameRef p_name, TsObjectPtr &r_control)
{
    TsGroup *t_group = TsResolverGroupOf(p_group);
    TsResolverAnswer(ctxt, t_group != nullptr ? t_group->getchildbyname(p_name, p_type) : nullptr, p_group.part_id, kTsExecErrorNoControl, r_control);
}

// [SECTION] Optional resolvers

// [r_object] becomes [p_object] with [p_part]; a null object is no error.
static void TsResolverOptionalAnswer(TsObject *p_object, uint32_t p_part, TsObjectPtr &r_object)
{
    // The output is written even for a null object, unlike in the resolvers above, so callers have
    // to test the object itself: no error tells them that nothing was found.
    r_object.object = p_object;
    r_object.part_id = p_part;
}

void TsInterfaceEvalDefaultStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    // Of the optional resolvers, this one and the one for the help stack empty the script's result
    // first. The others leave it alone.
    ctxt.SetTheResultToEmpty();
    TsResolverOptionalAnswer(Tsdefaultstackptr, 0, r_object);
}

void TsInterfaceEvalHelpStackAsOptionalObject(TsExecContext &ctxt, TsObjectPtr &r_object)
{
    ctxt.SetTheResultToEmpty();
    TsStack *t_default = TsStackFromObject(Tsdefaultstackptr);
    TsObject *t_help = nullptr;
    TsNameRef t_name = nullptr;
    // The name is made only when there is a stack to search, and it is released inside the same
    // block, so no path leaves it held.
    if (t_default != nullptr && TsNameCreateWithCString("help", t_name))
    {
        t_help = t_default->findstackname(t_name);
        TsValueRelease(t_name);
    }
    TsResolverOptionalAnswer(t_help, 0, r_object);
}

void TsInterfaceEvalStackOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    // A missing starting stack and a name that matches nothing give the same answer: a null object
    // carrying the part id of p_stack.
    TsResolverOptionalAnswer(t_stack != nullptr ? t_stack->findstackname(p_name) : nullptr, p_stack.part_id, r_stack);
}

void TsInterfaceEvalStackOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalAnswer(t_stack != nullptr ? t_stack->findstackid(p_id) : nullptr, p_stack.part_id, r_stack);
}

void TsInterfaceEvalSubstackOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalAnswer(t_stack != nullptr ? t_stack->findsubstackname(p_name) : nullptr, p_stack.part_id, r_stack);
}

void TsInterfaceEvalSubstackOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalAnswer(t_stack != nullptr ? t_stack->findsubstackid(p_id) : nullptr, p_stack.part_id, r_stack);
}

// Sets [p_stack]'s background filter to [p_background] when there is one;
// the output is the stack with its part id either way.
static void TsResolverOptionalFilter(TsObjectPtr p_stack, TsGroup *p_background, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    // Both tests are needed, as the stack and the background may each be missing. The stack then
    // stays unfiltered, and a card lookup after this sees all its cards.
    if (t_stack != nullptr && p_background != nullptr)
        t_stack->setbackground(p_background);
    r_stack = p_stack;
}

void TsInterfaceEvalOptionalStackWithBackgroundByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_ordinal, TsObjectPtr &r_stack)
{
    // The stack is asked for the background here, and the helper finds the stack again to set the
    // filter. An ordinal that matches nothing simply sets none.
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalFilter(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyordinal(p_ordinal) : nullptr, r_stack);
}

void TsInterfaceEvalOptionalStackWithBackgroundById(TsExecContext &ctxt, TsObjectPtr p_stack, uint32_t p_id, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalFilter(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyid(p_id) : nullptr, r_stack);
}

void TsInterfaceEvalOptionalStackWithBackgroundByName(TsExecContext &ctxt, TsObjectPtr p_stack, TsNameRef p_name, TsObjectPtr &r_stack)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsResolverOptionalFilter(p_stack, t_stack != nullptr ? t_stack->getbackgroundbyname(p_name) : nullptr, r_stack);
}

// The card found (its id the part id), or null with [p_stack]'s part id;
// both of the stack's card filters end cleared.
static void TsResolverOptionalCard(TsStack *p_stack, TsCard *p_card, TsObjectPtr p_given, TsObjectPtr &r_card)
{
    // Every optional card lookup ends here, so both filters are cleared in one place, found or
    // not. The resolvers that raise errors leave the background filter to the separate background
    // versions.
    if (p_stack != nullptr)
    {
        p_stack->clearmark();
        p_stack->clearbackground();
    }
    // For example, a card with id 1002 is answered with part id 1002, while a miss from a
    // reference with part id 7 gives a null object with part id 7.
    if (p_card != nullptr)
        TsResolverOptionalAnswer(p_card, p_card->getid(), r_card);
    else
        TsResolverOptionalAnswer(nullptr, p_given.part_id, r_card);
}

void TsInterfaceEvalCardOfOptionalStackByOrdinal(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_ordinal, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsCard *t_card = nullptr;
    // No recent-cards list is kept yet: its previous card is none.
    if (t_stack != nullptr && p_ordinal != kTsResolverOrdinalRecent)
    {
        if (p_marked)
            t_stack->setmark();
        t_card = t_stack->getchild(p_ordinal, kTsEmptyString, kTsObjectTypeCard);
    }
    TsResolverOptionalCard(t_stack, t_card, p_stack, r_card);
}

void TsInterfaceEvalThisCardOfOptionalStack(TsExecContext &ctxt, TsObjectPtr p_stack, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    // Unlike the version that raises errors, this one does not return a given card or group as it
    // stands: it goes to that object's stack and takes the current card there.
    TsCard *t_card = t_stack != nullptr ? t_stack->getchild(kChunkTermThis, kTsEmptyString, kTsObjectTypeCard) : nullptr;
    TsResolverOptionalCard(t_stack, t_card, p_stack, r_card);
}

void TsInterfaceEvalCardOfOptionalStackById(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, uint32_t p_id, TsObjectPtr &r_card)
{
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsCard *t_card = nullptr;
    if (t_stack != nullptr)
    {
        // Set just before the search and cleared by the shared final step, which runs on every
        // path.
        if (p_marked)
            t_stack->setmark();
        t_card = t_stack->getchildbyid(p_id);
    }
    TsResolverOptionalCard(t_stack, t_card, p_stack, r_card);
}

void TsInterfaceEvalCardOfOptionalStackByName(TsExecContext &ctxt, TsObjectPtr p_stack, bool p_marked, TsNameRef p_name, TsObjectPtr &r_card)
{
    // Tested before the stack is looked up, with the same exact comparison as in the version that
    // raises errors.
    if (TsStringIsEqualToCString(TsNameGetString(p_name), "window", kTsUnicodeCompareOptionExact))
    {
        // The marked flag is not used on this path. The call ends in the shared final step, so the
        // stack's filters are cleared here too.
        TsInterfaceEvalThisCardOfOptionalStack(ctxt, p_stack, r_card);
        return;
    }
    TsStack *t_stack = TsResolverStackOf(p_stack);
    TsCard *t_card = nullptr;
    if (t_stack != nullptr)
    {
        if (p_marked)
            t_stack->setmark();
        t_card = t_stack->getchildbyname(p_name);
    }
    // With no stack the card is null and there are no filters to clear, so the answer is a null
    // object and the given part id.
    TsResolverOptionalCard(t_stack, t_card, p_stack, r_card);
}
