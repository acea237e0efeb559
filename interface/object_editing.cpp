// Editing objects for the select, group, ungroup, relayer and undo
// commands: the selection list and the undo list, grouping controls on a
// card, and moving a control to another layer, into a group or out of one.

#include "interface/exec_interface_editing.h"

#include "exec/not_supported.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/object_globals.h"
#include "objects/selection.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/undo_list.h"
#include "script/error_codes.h"
#include "text/field.h"
#include "text/paragraph.h"

#include <vector>

// [SECTION] Select

void TsInterfaceExecSelectEmpty(TsExecContext &ctxt)
{
    (void)ctxt;
    Tsselected->clear(true);
}

void TsInterfaceExecSelectObjects(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count)
{
    // The old selection goes first, before any object is looked at, so a list of refused objects
    // still leaves the earlier selection cleared.
    Tsselected->clear(false);
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsObject *t_object = p_objects[i].object;
        // An object counts as selectable when it is open somewhere or when its id is 0. A refused
        // one raises an error without ending the loop, so the objects after it are still added.
        if (t_object->getopencount() != 0 || t_object->getid() == 0)
            Tsselected->add(t_object, true);
        else
            ctxt.LegacyThrow(kTsExecErrorSelectNotOpen);
    }
}

void TsInterfaceExecSelectText(TsExecContext &ctxt)
{
    TsExecThrowNotSupported(ctxt, "select of text: not supported");
}

// Joins the field's paragraphs into one string with a newline between neighbours and none after
// the last: paragraphs "ab" and "c" give "ab\nc", four characters. A field without paragraphs
// gives an empty string.
bool TsInterfaceEvalFieldSelectableText(TsExecContext &ctxt, TsObject *p_field, TsStringRef &r_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringCreateMutable(0, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    bool t_ok = true;
    TsParagraph *t_head = static_cast<TsField *>(p_field)->getparagraphs();
    for (TsParagraph *t_pg = t_head; t_ok && t_pg != nullptr;)
    {
        TsStringRef t_line = t_pg->GetInternalStringRef();
        t_ok = TsStringAppendSubstring(t_text, t_line, TsRangeMake(0, TsStringGetLength(t_line)));
        t_pg = t_pg->next();
        // The paragraphs form a ring, so coming back to the head means the last one has been
        // added. Leaving before the newline is appended keeps the text free of a trailing one.
        if (t_pg == t_head)
            break;
        t_ok = t_ok && TsStringAppendChar(t_text, '\n');
    }
    if (!t_ok || !TsStringCopyAndRelease(t_text, r_text))
    {
        // After a failed append the copy was not tried, so the mutable string is still held here
        // and has to be released.
        if (!t_ok)
            TsValueRelease(t_text);
        ctxt.SetExecStat(ES_ERROR);
        return false;
    }
    return true;
}

void TsInterfaceExecSelectTextOfField(TsExecContext &ctxt, TsObject *p_field, uindex_t p_start, uindex_t p_finish)
{
    // The field takes signed positions. Anything above INT32_MAX is held there, so 3000000000
    // becomes 2147483647 instead of turning negative in the conversion.
    auto t_index = [](uindex_t p_value) { return int32_t(p_value > uindex_t(INT32_MAX) ? INT32_MAX : p_value); };
    static_cast<TsField *>(p_field)->seltext(t_index(p_start), t_index(p_finish), true);
}

// [SECTION] Group and ungroup

// The card [p_object] lies on directly, as a top-level control: its owner
// when that is a card, else, for a control its stack holds, the card it
// was found under (the current card without one); null when it is in a
// group or on no card.
static TsCard *GroupingCardOf(const TsObjectPtr &p_object)
{
    TsObject *t_parent = p_object.object->getparent();
    if (t_parent == nullptr)
        return nullptr;
    if (t_parent->gettype() == kTsObjectTypeCard)
        return static_cast<TsCard *>(t_parent);
    if (t_parent->gettype() != kTsObjectTypeStack)
        return nullptr;
    TsStack *t_stack = static_cast<TsStack *>(t_parent);
    // The part id names the card the control was seen on: with part id 1005 the stack is asked for
    // card 1005, with 0 it gives its current card.
    return p_object.part_id != 0 ? t_stack->findcardbyid(p_object.part_id) : t_stack->getcurcard();
}

// Works in two passes: every object is checked and then put in layer order, and only then are the
// selection and the card touched. An error in either pass leaves both as they were.
void TsInterfaceExecGroupControls(TsExecContext &ctxt, TsObjectPtr *p_objects, uindex_t p_count)
{
    if (p_count == 0)
        return;
    // May be null, but then the first turn of the loop raises an error, because it computes the
    // same card for the same object. Past the loop the card is known to exist.
    TsCard *t_card = GroupingCardOf(p_objects[0]);
    std::vector<TsControl *> t_controls;
    // Every object is checked before anything changes.
    for (uindex_t i = 0; i < p_count; i++)
    {
        TsObject *t_object = p_objects[i].object;
        TsCard *t_parent = GroupingCardOf(p_objects[i]);
        // The type test comes first so that the cast to a control in the last test is reached only
        // for a group or a later type.
        if (t_object->gettype() < kTsObjectTypeGroup || t_parent == nullptr ||
            t_parent->getobjptrforcontrol(static_cast<TsControl *>(t_object)) == nullptr)
        {
            ctxt.LegacyThrow(kTsExecErrorGroupNotOnCard);
            return;
        }
        // A shared group cannot become a child of another group here, so it is refused before
        // anything is moved.
        if (t_object->gettype() == kTsObjectTypeGroup && static_cast<TsGroup *>(t_object)->isshared())
        {
            ctxt.LegacyThrow(kTsExecErrorGroupBackground);
            return;
        }
        if (t_parent != t_card)
        {
            ctxt.LegacyThrow(kTsExecErrorGroupDifferentCards);
            return;
        }
        t_controls.push_back(static_cast<TsControl *>(t_object));
    }
    // Bottom layer first, as they lie on the card.
    std::vector<TsControl *> t_ordered;
    TsObjptr *t_layers = t_card->getlayers();
    if (t_layers != nullptr)
    {
        TsObjptr *t_entry = t_layers;
        do
        {
            // A closed card resolves its entries afresh when asked.
            for (TsControl *t_control : t_controls)
                if (t_entry->getref() == t_control)
                {
                    t_ordered.push_back(t_control);
                    // One match per layer entry is enough. A control listed twice is therefore
                    // ordered once.
                    break;
                }
            t_entry = t_entry->next();
        } while (t_entry != t_layers);
    }
    // Every listed control has to be matched by a layer of its own. Two mentions of one control
    // give 2 against 1 and end here with an error, with nothing changed.
    if (t_ordered.size() != t_controls.size())
    {
        ctxt.LegacyThrow(kTsExecErrorGroupNotOnCard);
        return;
    }
    // The controls leave the selection while they are still top-level controls of the card, before
    // the group takes them in.
    for (TsControl *t_control : t_ordered)
        Tsselected->remove(t_control, false);
    TsGroup *t_group = TsGroupMakeFrom(t_ordered.data(), uindex_t(t_ordered.size()), t_card);
    if (t_group == nullptr)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsAutoStringRef t_id;
    t_group->GetLongId(ctxt, t_id.Out());
    // The new group's long id becomes the script's "it"; when no id could be made, "it" is left
    // alone and the group stays.
    if (t_id.Get() != nullptr)
        ctxt.SetItToValue(t_id);
}

void TsInterfaceExecGroupSelection(TsExecContext &ctxt)
{
    if (!Tsselected->group(ctxt.GetLine(), ctxt.GetColumn()))
        ctxt.SetExecStat(ES_ERROR);
}

void TsInterfaceExecUngroupObject(TsExecContext &ctxt, TsObject *p_group)
{
    if (p_group == nullptr || p_group->gettype() != kTsObjectTypeGroup)
    {
        ctxt.LegacyThrow(kTsExecErrorUngroupNotGroup);
        return;
    }
    (void)TsSelectionUngroup(static_cast<TsGroup *>(p_group)); // a group on no card is left as it is, which is no error
}

void TsInterfaceExecUngroupSelection(TsExecContext &ctxt)
{
    // Without a top stack the command does nothing and raises no error, whatever is selected.
    if (Tstopstackptr == nullptr)
        return;
    // The first selected object alone decides: if it is a group it is ungrouped, and further
    // selected groups are not looked at.
    TsObject *t_first = Tsselected->getfirst();
    if (t_first == nullptr || t_first->gettype() != kTsObjectTypeGroup)
    {
        ctxt.LegacyThrow(kTsExecErrorUngroupNotGroup);
        return;
    }
    (void)TsSelectionUngroup(static_cast<TsGroup *>(t_first)); // a group on no card is left as it is, which is no error
}

// [SECTION] Relayer

// The card of [p_object]'s stack seen through [p_part]: its current card
// for 0.
static TsCard *RelayerCard(TsObject *p_object, uint32_t p_part)
{
    TsStack *t_stack = TsStackFromObject(p_object->getstack());
    if (t_stack == nullptr)
        return nullptr;
    return p_part == 0 ? t_stack->getcurcard() : t_stack->findcardbyid(p_part);
}

// The card [p_object] lies on, walking up its owners; null for none.
static TsObject *RelayerCardOf(TsObject *p_object)
{
    // The walk starts at the object itself, so a card answers with itself. A control owned
    // directly by its stack meets no card and gives null.
    for (TsObject *t_owner = p_object; t_owner != nullptr; t_owner = t_owner->getparent())
        if (t_owner->gettype() == kTsObjectTypeCard)
            return t_owner;
    return nullptr;
}

// The control after [p_control] among its owner's children (a card's
// layers or a group's children); null when it is the topmost.
static TsControl *RelayerNextOf(TsObject *p_owner, TsControl *p_control)
{
    if (p_owner->gettype() == kTsObjectTypeCard)
    {
        TsCard *t_card = static_cast<TsCard *>(p_owner);
        TsObjptr *t_entry = t_card->getobjptrforcontrol(p_control);
        // The layers form a ring, so a next entry equal to the first means the control is the
        // topmost. Among A, B, C the one after B is C, and after C there is none.
        if (t_entry == nullptr || t_entry->next() == t_card->getlayers())
            return nullptr;
        return t_entry->next()->getref();
    }
    TsGroup *t_group = static_cast<TsGroup *>(p_owner);
    TsControl *t_next = static_cast<TsControl *>(p_control->next());
    return t_next == t_group->getcontrols() ? nullptr : t_next;
}

// Turns each relation into one form, an owner and the child to go in front of, with null for the
// top. All checks come before the move; a control that stays with its owner is reordered, one that
// changes owner is removed and inserted again.
void TsInterfaceDoRelayer(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control,
                          const TsObjectPtr &p_target)
{
    TsObject *t_object = p_control.object;
    TsObject *t_target = p_target.object;
    TsCard *t_card = RelayerCard(t_object, p_control.part_id);
    if (t_object->gettype() <= kTsObjectTypeCard)
    {
        ctxt.LegacyThrow(kTsExecErrorRelayerNotControl);
        return;
    }
    uint32_t t_target_type = t_target->gettype();
    // Front and back place the control inside the target, which must then be a card or a group.
    // The other relations place it beside the target, which must itself be a control.
    if (p_relation == kTsRelayerRelationFront || p_relation == kTsRelayerRelationBack)
    {
        if (t_target_type != kTsObjectTypeCard && t_target_type != kTsObjectTypeGroup)
        {
            ctxt.LegacyThrow(kTsExecErrorRelayerNotOwner);
            return;
        }
    }
    else if (t_target_type <= kTsObjectTypeCard)
    {
        ctxt.LegacyThrow(kTsExecErrorRelayerTargetNotControl);
        return;
    }
    TsObject *t_target_card = t_target_type == kTsObjectTypeCard ? t_target : RelayerCard(t_target, p_target.part_id);
    // Both must share one stack and be seen through the same card, and their owner chains must
    // really lead to that card. This also guarantees that a target control has an owner further
    // down.
    if (t_card == nullptr || t_object->getstack() != t_target->getstack() || t_target_card != t_card ||
        RelayerCardOf(t_object) != t_card ||
        (t_target_type != kTsObjectTypeCard && RelayerCardOf(t_target) != t_card))
    {
        ctxt.LegacyThrow(kTsExecErrorRelayerElsewhere);
        return;
    }
    TsObject *t_owner = nullptr;
    TsControl *t_before = nullptr;
    switch (p_relation)
    {
    case kTsRelayerRelationFront:
        t_owner = t_target;
        break;
    case kTsRelayerRelationBack:
        t_owner = t_target;
        // The bottom place is in front of the owner's first child. An empty card has none, so the
        // null then means the same as the front.
        if (t_target_type == kTsObjectTypeCard)
            t_before = t_card->getlayers() != nullptr ? t_card->getlayers()->getref() : nullptr;
        else
            t_before = static_cast<TsGroup *>(t_target)->getcontrols();
        break;
    case kTsRelayerRelationBefore:
        t_owner = t_target->getparent();
        t_before = static_cast<TsControl *>(t_target);
        break;
    default:
        t_owner = t_target->getparent();
        // After the target means in front of the one above it: with A, B, C, moving A after B
        // gives C here, and the order becomes B, A, C.
        t_before = RelayerNextOf(t_owner, static_cast<TsControl *>(t_target));
        break;
    }
    if (t_before == t_object)
    {
        // Before itself: it goes before the one above it, where it is.
        t_before = RelayerNextOf(t_owner, static_cast<TsControl *>(t_object));
    }
    // A group must not end up inside itself. The walk goes from the new owner up to the card, so
    // moving group G into a group nested in G is caught when the walk reaches G.
    if (t_owner->gettype() == kTsObjectTypeGroup)
        for (TsObject *t_up = t_owner; t_up != nullptr && t_up->gettype() != kTsObjectTypeCard; t_up = t_up->getparent())
            if (t_up == t_object)
            {
                ctxt.LegacyThrow(kTsExecErrorRelayerIntoItself);
                return;
            }
    TsControl *t_control = static_cast<TsControl *>(t_object);
    if (t_owner == t_object->getparent())
    {
        t_owner->relayercontrol(t_control, t_before);
        return;
    }
    // Handles tell whether an object still exists, so the move between owners is made only while
    // the control, the new owner and the neighbour are all there and the neighbour is still the
    // new owner's child.
    TsObjectHandle *t_control_handle = t_control->gethandle();
    TsObjectHandle *t_owner_handle = t_owner->gethandle();
    TsObjectHandle *t_before_handle = t_before != nullptr ? t_before->gethandle() : nullptr;
    // Nothing moves when memory allows no handles.
    bool t_held = t_control_handle != nullptr && t_owner_handle != nullptr &&
                  (t_before == nullptr || t_before_handle != nullptr);
    bool t_ok = t_held && t_control_handle->Exists() && t_owner_handle->Exists() &&
                (t_before_handle == nullptr || (t_before_handle->Exists() && t_before->getparent() == t_owner));
    if (t_ok)
    {
        // The old owner is asked for and gives the control up before the new owner takes it in.
        t_control->getparent()->relayercontrol_remove(t_control);
        t_owner->relayercontrol_insert(t_control, t_before);
    }
    else if (t_held)
        ctxt.LegacyThrow(kTsExecErrorRelayerVanished);
    else
        ctxt.SetExecStat(ES_ERROR);
    // Each handle obtained is released on every path, including the one where another could not be
    // made.
    if (t_control_handle != nullptr)
        t_control_handle->Release();
    if (t_owner_handle != nullptr)
        t_owner_handle->Release();
    if (t_before_handle != nullptr)
        t_before_handle->Release();
}

void TsInterfaceExecRelayer(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control, uint32_t p_layer)
{
    TsCard *t_card = RelayerCard(p_control.object, p_control.part_id);
    // Layer 0 names no control and is refused like a layer the card does not have.
    TsControl *t_target = t_card != nullptr && p_layer != 0 ? t_card->getobjbylayer(p_layer) : nullptr;
    if (t_target == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorRelayerNoLayer);
        return;
    }
    // The target is seen through the same part id as the control, so both resolve to the same card
    // in the relayer checks.
    TsObjectPtr t_target_ptr = {t_target, p_control.part_id};
    TsInterfaceDoRelayer(ctxt, p_relation, p_control, t_target_ptr);
}

void TsInterfaceExecRelayerRelativeToControl(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control,
                                             const TsObjectPtr &p_target)
{
    TsInterfaceDoRelayer(ctxt, p_relation, p_control, p_target);
}

void TsInterfaceExecRelayerRelativeToOwner(TsExecContext &ctxt, int p_relation, const TsObjectPtr &p_control)
{
    // The control's present owner becomes the target, so front and back reorder it among its
    // siblings. An owner that is a stack is refused by the type check for those relations.
    TsObject *t_owner = p_control.object->getparent();
    if (t_owner == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorRelayerNotOwner);
        return;
    }
    TsObjectPtr t_target = {t_owner, p_control.part_id};
    TsInterfaceDoRelayer(ctxt, p_relation, p_control, t_target);
}
