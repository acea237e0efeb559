// Show and hide, the lock and unlock operations, and the visual effect
// descriptions they queue. Effects play on a stack's window picture; with no
// window the queue is only emptied, so a show or hide with an effect comes
// down to the plain one with the effect's operands checked.

#include "interface/exec_interface_show.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/redraw.h"
#include "objects/stack.h"
#include "objects/visual_effects.h"
#include "script/error_codes.h"
#include "script/globals.h"
#include "script/property_codes.h"
#include "script/statement.h"
#include "startup/interface_globals.h"
#include "startup/uidc.h"

namespace
{
// Null covers two cases: no default object at all, and one that is not a stack. The type test is
// what makes the cast below valid, and callers have to check the result before using it.
TsStack *DefaultStack()
{
    if (Tsdefaultstackptr == nullptr || Tsdefaultstackptr->gettype() != kTsObjectTypeStack)
        return nullptr;
    return static_cast<TsStack *>(Tsdefaultstackptr);
}

// [p_object]'s location becomes [p_location] for the card [p_part]; false
// (with the setter's error) when it is refused.
bool SetLocation(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, const TsPoint &p_location)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypePoint;
    t_value.point_value = p_location;
    if (!p_object->setprop(ctxt, p_part, kTsPropertyLocation, kTsEmptyName, false, t_value))
    {
        // A refusal can come back with no error set, so the general ES_ERROR fills in only then.
        // An error setprop has already raised is more specific and is kept.
        if (!ctxt.HasError())
            ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    return true;
}

// Returns nothing: a caller that must know whether the change was refused looks at the error state
// of [ctxt] afterwards, as ChangeVisibilityWithEffect does.
void SetVisible(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, bool p_visible)
{
    TsExecValue t_value = {};
    t_value.type = kTsExecValueTypeBool;
    t_value.bool_value = p_visible;
    if (!p_object->setprop(ctxt, p_part, kTsPropertyVisible, kTsEmptyName, false, t_value) && !ctxt.HasError())
        ctxt.SetExecStat(ES_ERROR);
}

// Where an effect over [p_object] plays: its rectangle, a control's grown by
// its focus border and effects.
TsRectangle EffectRectangle(TsObject *p_object)
{
    // The comparison leans on the order of the type codes: each code from kTsObjectTypeGroup up
    // has to belong to a TsControl, or the cast is invalid. A new type code must be placed with
    // this in mind.
    if (p_object->gettype() >= kTsObjectTypeGroup)
        return static_cast<TsControl *>(p_object)->geteffectiverect();
    return p_object->getrect();
}

// Shows or hides [p_object] with the effect [p_effect]: the effect is run
// (queued; [p_effect_error] when it fails), the object changed with the
// screen locked and the queue played over it.
void ChangeVisibilityWithEffect(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, const TsPoint *p_location,
                                TsStatement *p_effect, bool p_visible, Exec_errors p_effect_error)
{
    // The move comes before the rectangle is measured, so the effect plays over the new place. A
    // refused move ends the command with the visibility untouched.
    if (p_location != nullptr && !SetLocation(ctxt, p_object, p_part, *p_location))
        return;
    // While a script holds the screen the change shows with the rest at the
    // unlock, and no effect is queued for it.
    if (TsRedrawIsScreenLocked())
    {
        // The effect statement is not executed on this path, so an error in its operands does not
        // surface here.
        SetVisible(ctxt, p_object, p_part, p_visible);
        return;
    }
    p_effect->exec_ctxt(ctxt);
    if (ctxt.HasError())
    {
        // The object has not been shown or hidden yet at this point, though a move to [p_location]
        // has already taken effect.
        ctxt.LegacyThrow(p_effect_error);
        return;
    }
    // Measured once and kept by value: the snapshot and the effect must cover the same area, and
    // the copy stays usable if the object is gone after the change.
    TsRectangle t_rect = EffectRectangle(p_object);
    // The handle is taken before the change because it can tell afterwards whether [p_object]
    // still exists. The pointer alone cannot, and must not be followed until Exists() has
    // answered.
    TsObjectHandle *t_handle = p_object->gethandle();
    // The picture has to be taken while the object still has its old visibility; after the change
    // there would be no earlier state for the effect to start from.
    if (TsStack *t_owner = TsStackFromObject(p_object->getstack()))
        t_owner->snapshotwindow(t_rect);
    // The plain unlock is used here, not the one with effects, because the queue is played further
    // down by effectrect over [t_rect] alone.
    TsRedrawLockScreen();
    SetVisible(ctxt, p_object, p_part, p_visible);
    TsRedrawUnlockScreen();
    TsStack *t_stack = nullptr;
    // The owner is looked up again instead of being kept from before the change. If the object is
    // gone or its owner is not a stack, [t_stack] stays null and the queue is emptied below.
    if (t_handle != nullptr && t_handle->Exists())
    {
        TsObject *t_owner = p_object->getstack();
        if (t_owner != nullptr && t_owner->gettype() == kTsObjectTypeStack)
            t_stack = static_cast<TsStack *>(t_owner);
    }
    // Released before the error check so that the early return does not leak the reference.
    if (t_handle != nullptr)
        t_handle->Release();
    if (ctxt.HasError())
        return;
    bool t_abort = false;
    if (t_stack != nullptr)
        t_stack->effectrect(t_rect, t_abort);
    else
        TsEffectListFreeAll(Tscur_effects);
    if (t_abort)
        ctxt.LegacyThrow(kTsExecErrorCallAbort);
}
} // namespace

// [SECTION] Visual effect descriptions

bool TsInterfaceMakeVisualEffectArgument(TsExecContext &ctxt, TsStringRef p_value, TsStringRef p_key, bool p_is_id,
                                         TsInterfaceVisualEffectArgument &r_argument)
{
    r_argument = {};
    // An id is folded into the value as text: 1234 with [p_is_id] true becomes "id 1234", while a
    // plain value is copied unchanged.
    bool t_made = p_is_id ? TsStringFormat(r_argument.value, "id %@", p_value)
                          : TsStringCopy(p_value, r_argument.value);
    // The key is copied only if the value was made. As [r_argument] was cleared first, the free
    // below meets just null or owned strings, and the caller gets a cleared argument on failure.
    if (!t_made || !TsStringCopy(p_key, r_argument.key))
    {
        TsInterfaceVisualEffectArgumentFree(ctxt, r_argument);
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    return true;
}

// Releases the strings but not the structure, which belongs to the caller and may be an element of
// an effect's array. Clearing it keeps stale pointers from being released twice.
void TsInterfaceVisualEffectArgumentFree(TsExecContext &ctxt, TsInterfaceVisualEffectArgument &p_argument)
{
    TsValueRelease(p_argument.key);
    TsValueRelease(p_argument.value);
    p_argument = {};
}

// The description takes its own references, so the caller keeps and still releases its own.
// Whatever [r_effect] held before is overwritten without being released, so pass a fresh or freed
// one.
bool TsInterfaceMakeVisualEffect(TsExecContext &ctxt, TsStringRef p_name, TsStringRef p_sound,
                                 const TsInterfaceVisualEffectArgument *p_arguments, uindex_t p_count, uint16_t p_type,
                                 uint16_t p_direction, uint16_t p_speed, uint16_t p_image,
                                 TsInterfaceVisualEffect &r_effect)
{
    r_effect = {};
    r_effect.type = p_type;
    r_effect.direction = p_direction;
    r_effect.speed = p_speed;
    r_effect.image = p_image;
    r_effect.name = TsValueRetain(p_name);
    r_effect.sound = TsValueRetain(p_sound != nullptr ? p_sound : kTsEmptyString);
    if (p_count != 0)
    {
        if (!TsMemoryNewArray(p_count, r_effect.arguments))
        {
            TsInterfaceVisualEffectFree(ctxt, r_effect);
            ctxt.SetExecStat(ES_ERROR);
            return false;
        }
        // Set only once the array exists: when the allocation fails the count is still 0, and the
        // free above walks no elements.
        r_effect.argument_count = p_count;
        for (uindex_t i = 0; i < p_count; i++)
        {
            r_effect.arguments[i].key = TsValueRetain(p_arguments[i].key);
            r_effect.arguments[i].value = TsValueRetain(p_arguments[i].value);
        }
    }
    return true;
}

void TsInterfaceVisualEffectFree(TsExecContext &ctxt, TsInterfaceVisualEffect &p_effect)
{
    TsValueRelease(p_effect.name);
    TsValueRelease(p_effect.sound);
    // The strings in the elements go first, since deleting the array takes away the only pointers
    // to them.
    for (uindex_t i = 0; i < p_effect.argument_count; i++)
        TsInterfaceVisualEffectArgumentFree(ctxt, p_effect.arguments[i]);
    TsMemoryDeleteArray(p_effect.arguments);
    p_effect = {};
}

// Builds a separate queue entry with its own references, turning the argument array into a linked
// list. [p_effect] can therefore be freed as soon as this returns; nothing is played here.
void TsInterfaceExecVisualEffect(TsExecContext &ctxt, const TsInterfaceVisualEffect &p_effect)
{
    TsEffectList *t_effect = nullptr;
    if (!TsMemoryNew(t_effect))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    *t_effect = {};
    t_effect->name = TsValueRetain(p_effect.name);
    // An empty sound leaves the entry's field null, undoing the empty string that
    // TsInterfaceMakeVisualEffect puts in for a missing one.
    if (p_effect.sound != nullptr && !TsStringIsEmpty(p_effect.sound))
        t_effect->sound = TsValueRetain(p_effect.sound);
    t_effect->type = p_effect.type;
    t_effect->direction = p_effect.direction;
    t_effect->speed = p_effect.speed;
    t_effect->image = p_effect.image;
    // [t_end] points at the link to fill next, which keeps the arguments in order with no special
    // case for the first. With two, the first goes into t_effect->arguments and the second into
    // the first one's next.
    TsEffectArgument **t_end = &t_effect->arguments;
    for (uindex_t i = 0; i < p_effect.argument_count; i++)
    {
        TsEffectArgument *t_argument = nullptr;
        if (!TsMemoryNew(t_argument))
        {
            // The entry is not in the queue yet, so it is freed here along with the arguments
            // linked so far. Each was filled before being linked, so the partial list is sound.
            TsEffectListFree(t_effect);
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_argument->next = nullptr;
        t_argument->key = TsValueRetain(p_effect.arguments[i].key);
        t_argument->value = TsValueRetain(p_effect.arguments[i].value);
        *t_end = t_argument;
        t_end = &t_argument->next;
    }
    // From here the queue owns the entry, and [t_effect] must not be freed by this function.
    TsEffectListAppend(t_effect);
}

// [SECTION] Show and hide

void TsInterfaceExecShowObject(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part, const TsPoint *p_location)
{
    // Moving first means the object appears at its new place instead of showing briefly at the old
    // one; a refused move leaves it as it was.
    if (p_location != nullptr && !SetLocation(ctxt, p_object, p_part, *p_location))
        return;
    SetVisible(ctxt, p_object, p_part, true);
}

void TsInterfaceExecShowObjectWithEffect(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part,
                                         const TsPoint *p_location, TsStatement *p_effect)
{
    ChangeVisibilityWithEffect(ctxt, p_object, p_part, p_location, p_effect, true, kTsExecErrorShowEffect);
}

void TsInterfaceExecHideObject(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part)
{
    SetVisible(ctxt, p_object, p_part, false);
}

void TsInterfaceExecHideObjectWithEffect(TsExecContext &ctxt, TsObject *p_object, uint32_t p_part,
                                         TsStatement *p_effect)
{
    ChangeVisibilityWithEffect(ctxt, p_object, p_part, nullptr, p_effect, false, kTsExecErrorHideEffect);
}

// No object's visibility changes: only the global underline flag for links is set, and the whole
// screen is marked for redrawing so that the change is seen.
void TsInterfaceExecShowGroups(TsExecContext &ctxt)
{
    Tslinkatts.underline = true;
    TsRedrawDirtyScreen();
}

void TsInterfaceExecHideGroups(TsExecContext &ctxt)
{
    Tslinkatts.underline = false;
    TsRedrawDirtyScreen();
}

// A false result from flip is reported as an abort. With no default stack the command does nothing
// and raises no error.
void TsInterfaceExecShowCards(TsExecContext &ctxt, uint32_t p_count)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack != nullptr && !t_stack->flip(p_count))
        ctxt.LegacyThrow(kTsExecErrorRepeatAbort);
}

void TsInterfaceExecShowAllCards(TsExecContext &ctxt)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack == nullptr)
        return;
    uint32_t t_count = 0;
    // A failed count ends the command quietly. Otherwise the number found, say 12, is passed on as
    // if the script had asked for 12 cards.
    if (!t_stack->count(kTsObjectTypeCard, 0, nullptr, t_count))
        return;
    TsInterfaceExecShowCards(ctxt, t_count);
}

void TsInterfaceExecShowMarkedCards(TsExecContext &ctxt)
{
    TsStack *t_stack = DefaultStack();
    if (t_stack == nullptr)
        return;
    uint32_t t_count = 0;
    // The mark setting has to stay on across both the count and the flip, so that the number
    // counted and the cards flipped through come from the same set.
    t_stack->setmark();
    bool t_counted = t_stack->count(kTsObjectTypeCard, 0, nullptr, t_count);
    // A failed count skips the flip and still counts as done, so only a flip that was cut short
    // raises the abort.
    bool t_done = !t_counted || t_stack->flip(t_count);
    // Cleared before the abort is thrown, so the setting is undone on each path out of here.
    t_stack->clearmark();
    if (!t_done)
        ctxt.LegacyThrow(kTsExecErrorRepeatAbort);
}

void TsInterfaceExecShowMenuBar(TsExecContext &ctxt)
{
    if (Tsscreen != nullptr)
        Tsscreen->showmenu();
}

void TsInterfaceExecHideMenuBar(TsExecContext &ctxt)
{
    if (Tsscreen != nullptr)
        Tsscreen->hidemenu();
}

void TsInterfaceExecShowTaskBar(TsExecContext &ctxt)
{
    if (Tsscreen != nullptr)
        Tsscreen->showtaskbar();
}

void TsInterfaceExecHideTaskBar(TsExecContext &ctxt)
{
    if (Tsscreen != nullptr)
        Tsscreen->hidetaskbar();
}

// [SECTION] Locks

void TsInterfaceExecLockCursor(TsExecContext &ctxt)
{
    Tslockcursor = true;
}

void TsInterfaceExecUnlockCursor(TsExecContext &ctxt)
{
    // The flag drops before the stack and the screen are told, so both already see the cursor as
    // unlocked when they update it.
    Tslockcursor = false;
    TsStack *t_stack = TsStackFromObject(Tsdefaultstackptr);
    if (t_stack != nullptr)
        t_stack->resetcursor(false);
    if (Tsscreen != nullptr)
        Tsscreen->cursorunlocked();
}

void TsInterfaceExecLockMenus(TsExecContext &ctxt)
{
    Tslockmenus = true;
}

void TsInterfaceExecUnlockMenus(TsExecContext &ctxt)
{
    // Cleared ahead of the menu bar update so that the update does not run with the lock still on.
    Tslockmenus = false;
    if (Tsscreen != nullptr)
        Tsscreen->updatemenubar(true);
}

void TsInterfaceExecLockMoves(TsExecContext &ctxt)
{
    // This lock is handed to the screen object instead of being set in a global here, so with no
    // screen the command has no effect.
    if (Tsscreen != nullptr)
        Tsscreen->setlockmoves(true);
}

void TsInterfaceExecUnlockMoves(TsExecContext &ctxt)
{
    if (Tsscreen != nullptr)
        Tsscreen->setlockmoves(false);
}

void TsInterfaceExecLockRecent(TsExecContext &ctxt)
{
    Tslockrecent = true;
}

void TsInterfaceExecUnlockRecent(TsExecContext &ctxt)
{
    Tslockrecent = false;
}

void TsInterfaceExecLockScreen(TsExecContext &ctxt)
{
    TsRedrawLockScreen();
}

void TsInterfaceExecUnlockScreen(TsExecContext &ctxt)
{
    TsRedrawUnlockScreenWithEffects();
}

void TsInterfaceExecLockScreenForEffect(TsExecContext &ctxt, const TsRectangle *p_rect)
{
    // Only a call that finds the screen unlocked sets the rectangle and takes the picture. If a
    // lock for rectangle A is followed by one for B, A and its picture stay, as the old contents
    // are what the effect must start from.
    if (!TsRedrawIsScreenLocked())
    {
        if (p_rect != nullptr)
            Tscur_effects_rect = *p_rect;
        else
        {
            // With no rectangle given the current card's is used; with no stack or no card it
            // falls back to an empty one at 0,0.
            TsStack *t_stack = DefaultStack();
            TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
            Tscur_effects_rect = t_card != nullptr ? t_card->getrect() : TsRectangle{0, 0, 0, 0};
        }
        if (TsStack *t_stack = DefaultStack())
            t_stack->snapshotwindow(Tscur_effects_rect);
    }
    // Taken on each call, nested or not, and after the snapshot, which needs the screen as it was
    // before the lock.
    TsRedrawLockScreen();
}

void TsInterfaceExecUnlockScreenWithEffect(TsExecContext &ctxt, TsStatement *p_effect)
{
    // The effect must be in the queue before the unlock that plays it. If the statement fails, the
    // function returns early and the screen remains locked.
    p_effect->exec_ctxt(ctxt);
    if (ctxt.HasError())
    {
        ctxt.LegacyThrow(kTsExecErrorUnlockEffect);
        return;
    }
    TsRedrawUnlockScreenWithEffects();
}
