// The property table of groups beyond the control's: deletion and search
// protection, radio and tab behaviour, the label, scrolling and the
// scrollbars, the rectangle the children cover, background and shared
// behaviour, the back size, the lists of controls, and the update and
// clipping switches, with their accessors.

#include "objects/group.h"

#include "objects/card.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/redraw.h"
#include "objects/rings.h"
#include "objects/stack.h"
#include "script/exec_context.h"
#include "script/globals.h"

#include <cstring>
#include <vector>

// The flag of a group whose children the pointer tool does not select.
constexpr uint32_t kTsGroupFlagUnselectGrouped = 0x4000000;

// [SECTION] Row thunks over group accessors

template <typename A, void (TsGroup::*F)(TsExecContext &, A &)>
static void TsGroupGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsGroup *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The accessor is a template argument, so each instance is a plain function whose address can
// stand in a table row. The cast to TsGroup is unchecked: the target's object must be a group.
template <typename A, void (TsGroup::*F)(TsExecContext &, A)>
static void TsGroupSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsGroup *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// Also hands on the part id of the target, which names the card for properties that differ from
// card to card, such as the hilited button.
template <typename A, void (TsGroup::*F)(TsExecContext &, uint32_t, A &)>
static void TsGroupPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsGroup *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsGroup::*F)(TsExecContext &, uint32_t, A)>
static void TsGroupPartSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsGroup *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyIn<A>::get(p_value));
}

// The cast removes the value type from the signature, so the compiler cannot notice a row whose
// property type does not fit m_type. Whoever edits a row must keep the two in step.
#define TS_GROUP_PART_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsGroupPartSetThunk<m_type, &TsGroup::m_method>)
#define TS_GROUP_GETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsGroupGetThunk<m_type, &TsGroup::m_method>)
#define TS_GROUP_SETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsGroupSetThunk<m_type, &TsGroup::m_method>)
#define TS_GROUP_PART_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsGroupPartGetThunk<m_type, &TsGroup::m_method>)
// Lists leave through a count and an array that the accessor allocates, so they cannot use the
// single-value getter.
template <typename A, void (TsGroup::*F)(TsExecContext &, uindex_t &, A *&)>
static void TsGroupListGetThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (static_cast<TsGroup *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, r_count, r_values);
}

#define TS_GROUP_LIST_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsGroupListGetThunk<m_type, &TsGroup::m_method>)
// Pastes Get and Set in front of the name, so a row made with this needs both accessors under
// exactly those names.
#define TS_GROUP_BOOL(m_id, m_name)                                                                                \
    {m_id, false, kTsPropertyTypeBool, nullptr, TS_GROUP_GETTER(bool, Get##m_name), TS_GROUP_SETTER(bool, Set##m_name), false, false, 0}

// A null in the setter's place marks a property that has no accessor to set it. Radio behaviour
// pairs a plain getter with a per-card setter, because switching it on also settles the hilites of
// one card.
const TsPropertyInfo TsGroup::kProperties[] = {
    TS_GROUP_BOOL(kTsPropertyCantDelete, CantDelete),
    TS_GROUP_BOOL(kTsPropertyDontSearch, DontSearch),
    TS_GROUP_BOOL(kTsPropertyShowPict, ShowPict),
    {kTsPropertyRadioBehavior, false, kTsPropertyTypeBool, nullptr, TS_GROUP_GETTER(bool, GetRadioBehavior), TS_GROUP_PART_SETTER(bool, SetRadioBehavior), false, false, 0},
    TS_GROUP_BOOL(kTsPropertyTabGroupBehavior, TabGroupBehavior),
    {kTsPropertyHilitedButton, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_PART_GETTER(int32_t, GetHilitedButton), TS_GROUP_PART_SETTER(int32_t, SetHilitedButton), false, false, 0},
    {kTsPropertyHilitedButtonId, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_PART_GETTER(int32_t, GetHilitedButtonId), TS_GROUP_PART_SETTER(int32_t, SetHilitedButtonId), false, false, 0},
    {kTsPropertyHilitedButtonName, false, kTsPropertyTypeString, nullptr, TS_GROUP_PART_GETTER(TsStringRef, GetHilitedButtonName), TS_GROUP_PART_SETTER(TsStringRef, SetHilitedButtonName), false, false, 0},
    TS_GROUP_BOOL(kTsPropertyShowName, ShowName),
    {kTsPropertyLabel, false, kTsPropertyTypeString, nullptr, TS_GROUP_GETTER(TsStringRef, GetLabel), TS_GROUP_SETTER(TsStringRef, SetLabel), false, false, 0},
    {kTsPropertyUnicodeLabel, false, kTsPropertyTypeBinaryString, nullptr, TS_GROUP_GETTER(TsDataRef, GetUnicodeLabel), TS_GROUP_SETTER(TsDataRef, SetUnicodeLabel), false, false, 0},
    {kTsPropertyHScroll, false, kTsPropertyTypeInt32, nullptr, TS_GROUP_GETTER(int32_t, GetHScroll), TS_GROUP_SETTER(int32_t, SetHScroll), false, false, 0},
    {kTsPropertyVScroll, false, kTsPropertyTypeInt32, nullptr, TS_GROUP_GETTER(int32_t, GetVScroll), TS_GROUP_SETTER(int32_t, SetVScroll), false, false, 0},
    TS_GROUP_BOOL(kTsPropertyUnboundedHScroll, UnboundedHScroll),
    TS_GROUP_BOOL(kTsPropertyUnboundedVScroll, UnboundedVScroll),
    TS_GROUP_BOOL(kTsPropertyHScrollbar, HScrollbar),
    TS_GROUP_BOOL(kTsPropertyVScrollbar, VScrollbar),
    {kTsPropertyScrollbarWidth, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_GETTER(int32_t, GetScrollbarWidth), TS_GROUP_SETTER(int32_t, SetScrollbarWidth), false, false, 0},
    {kTsPropertyFormattedLeft, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_GETTER(int32_t, GetFormattedLeft), nullptr, false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyFormattedTop, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_GETTER(int32_t, GetFormattedTop), nullptr, false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt16, nullptr, TS_GROUP_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyFormattedRect, false, kTsPropertyTypeRectangle, nullptr, TS_GROUP_GETTER(TsRectangle, GetFormattedRect), nullptr, false, false, 0},
    TS_GROUP_BOOL(kTsPropertyBackgroundBehavior, BackgroundBehavior),
    TS_GROUP_BOOL(kTsPropertySharedBehavior, SharedBehavior),
    {kTsPropertyBoundingRect, false, kTsPropertyTypeOptionalRectangle, nullptr, TS_GROUP_GETTER(TsRectangle *, GetBoundingRect), TS_GROUP_SETTER(TsRectangle *, SetBoundingRect), false, false, 0},
    {kTsPropertyBackSize, false, kTsPropertyTypePoint, nullptr, TS_GROUP_GETTER(TsPoint, GetBackSize), TS_GROUP_SETTER(TsPoint, SetBackSize), false, false, 0},
    TS_GROUP_BOOL(kTsPropertySelectGroupedControls, SelectGroupedControls),
    {kTsPropertyCardNames, false, kTsPropertyTypeLinesOfString, nullptr, TS_GROUP_LIST_GETTER(TsStringRef, GetCardNames), nullptr, false, false, 0},
    {kTsPropertyCardIds, false, kTsPropertyTypeLinesOfUInt, nullptr, TS_GROUP_LIST_GETTER(uint32_t, GetCardIds), nullptr, false, false, 0},
    {kTsPropertyControlIds, false, kTsPropertyTypeString, nullptr, TS_GROUP_PART_GETTER(TsStringRef, GetControlIds), nullptr, false, false, 0},
    {kTsPropertyControlNames, false, kTsPropertyTypeString, nullptr, TS_GROUP_PART_GETTER(TsStringRef, GetControlNames), nullptr, false, false, 0},
    {kTsPropertyChildControlIds, false, kTsPropertyTypeString, nullptr, TS_GROUP_GETTER(TsStringRef, GetChildControlIds), nullptr, false, false, 0},
    {kTsPropertyChildControlNames, false, kTsPropertyTypeString, nullptr, TS_GROUP_GETTER(TsStringRef, GetChildControlNames), nullptr, false, false, 0},
    TS_GROUP_BOOL(kTsPropertyLockUpdates, LockUpdates),
    TS_GROUP_BOOL(kTsPropertyClipsToRect, ClipsToRect),
};

// Links to the control's table, which holds the properties not listed here. The count is worked
// out from the array, so adding a row needs no second edit.
const TsPropertyTable TsGroup::kPropertyTable = {&TsControl::kPropertyTable,
                                                 sizeof(TsGroup::kProperties) / sizeof(TsGroup::kProperties[0]),
                                                 TsGroup::kProperties};

// [SECTION] Flags

// Sets or clears [p_bits]; redraws and answers true when they changed.
static bool TsGroupChangeFlag(TsGroup *p_group, uint32_t p_bits, bool p_value)
{
    // Compared as a yes or no, so setting a value the group already has causes no redraw. If
    // several bits are passed, one of them being set counts as on.
    bool t_was = (p_group->getflags() & p_bits) != 0;
    if (t_was == p_value)
        return false;
    p_group->setflag(p_value, p_bits);
    p_group->layer_redrawall();
    return true;
}

void TsGroup::GetCantDelete(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagCantDelete) != 0;
}

void TsGroup::SetCantDelete(TsExecContext &, bool p_value)
{
    TsGroupChangeFlag(this, kTsGroupFlagCantDelete, p_value);
}

void TsGroup::GetDontSearch(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagDontSearch) != 0;
}

void TsGroup::SetDontSearch(TsExecContext &, bool p_value)
{
    TsGroupChangeFlag(this, kTsGroupFlagDontSearch, p_value);
}

void TsGroup::GetShowPict(TsExecContext &, bool &r_value)
{
    r_value = true;
}

void TsGroup::SetShowPict(TsExecContext &, bool)
{
}

void TsGroup::GetRadioBehavior(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagRadioBehavior) != 0;
}

// The card a per-card access names: 0 stands for the current card.
static uint32_t TsGroupPartCard(TsGroup *p_group, uint32_t p_part)
{
    // A given id is returned as it is, without checking that such a card exists: 1005 gives 1005,
    // while 0 gives the id of the current card. Without a stack or a current card the result is 0.
    if (p_part != 0)
        return p_part;
    TsStack *t_stack = TsStackFromObject(p_group->getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    return t_card != nullptr ? t_card->getid() : 0;
}

// The radio rule for child [p_child] on card [p_card]: in a group with
// radio behaviour, a radio button hilited there (or being pressed in the
// group) unhilites every other radio button among the children.
static void TsGroupRadio(TsGroup *p_group, uint32_t p_card, TsControl *p_child, bool p_pressed)
{
    // Only a radio button in a group with radio behaviour gets further, so callers may pass null
    // or another kind of control.
    if ((p_group->getflags() & kTsGroupFlagRadioBehavior) == 0 || p_child == nullptr || !p_child->isradiobutton())
        return;
    // A button that is neither hilited nor pressed leaves the others alone; otherwise a release on
    // an unhilited button would clear the whole group.
    if (!p_pressed && !p_child->peekhilite(p_card))
        return;
    TsControl *t_head = p_group->getcontrols();
    TsControl *t_control = t_head;
    if (t_control != nullptr)
        do
        {
            // Only direct children are looked at, so radio buttons inside a nested group keep
            // their hilite. The chosen child is not touched either: this clears the others and
            // does not hilite it.
            if (t_control != p_child && t_control->isradiobutton())
                t_control->resethilite(p_card, 0);
            t_control = TsRingNext(t_control);
        } while (t_control != t_head);
}

void TsGroup::radio(uint32_t p_part, TsControl *p_control)
{
    // A radio button not yet hilited counts while it is pressed with the
    // pointer last seen inside it.
    bool t_pressed = false;
    if (p_control != nullptr && p_control->getstate(kTsObjectStatePressed) != 0)
    {
        // The right and bottom edges lie outside: with x 10 and width 20 the columns 10 to 29
        // count and 30 does not. Dragging out of a button before the release therefore leaves the
        // other hilites as they were.
        const TsRectangle &t_rect = p_control->getrect();
        int32_t t_x = getlastmousex(), t_y = getlastmousey();
        t_pressed = t_x >= t_rect.x && t_x < t_rect.x + int32_t(t_rect.width) && t_y >= t_rect.y &&
                    t_y < t_rect.y + int32_t(t_rect.height);
    }
    TsGroupRadio(this, TsGroupPartCard(this, p_part), p_control, t_pressed);
}

void TsGroup::SetRadioBehavior(TsExecContext &, uint32_t p_part, bool p_value)
{
    // Worked out before the flag is written, since afterwards the old state is lost.
    bool t_changed = ((m_flags & kTsGroupFlagRadioBehavior) != 0) != p_value;
    setflag(p_value, kTsGroupFlagRadioBehavior);
    // Radio behaviour brings the tab group behaviour with it, so the arrow keys walk the buttons.
    // Switching it off again leaves the tab group flag on.
    if (p_value)
        setflag(true, kTsGroupFlagTabGroup);
    uint32_t t_card = TsGroupPartCard(this, p_part);
    // The order decides which hilite survives. If the focused and the pointed radio button are
    // both hilited, this call clears the second, and the next call then finds it unhilited and
    // does nothing, unless the pointer is grabbed. With the behaviour off both calls return at
    // once.
    TsGroupRadio(this, t_card, m_kfocused, false);
    TsGroupRadio(this, t_card, m_mfocused, m_mousegrabbed);
    if (t_changed)
        layer_redrawall();
}

// [SECTION] The hilited button

// The first child button hilited on card [p_card], skipping the one being
// pressed in the group; its number among the child buttons into
// [r_number]. Null (and 0) when none.
static TsControl *TsGroupHilitedButton(TsGroup *p_group, uint32_t p_card, bool p_pressed, TsControl *p_mfocused,
                                       int32_t &r_number)
{
    // Buttons of every kind are counted from 1 and other controls are not: for a field, a button
    // and a hilited button the number is 2. A button being pressed is passed over as a result but
    // still counted, so the numbers after it do not shift.
    r_number = 0;
    int32_t t_number = 0;
    TsControl *t_head = p_group->getcontrols();
    TsControl *t_control = t_head;
    if (t_control != nullptr)
        do
        {
            if (t_control->gettype() == kTsObjectTypeButton)
            {
                t_number++;
                if (!(p_pressed && t_control == p_mfocused) && t_control->peekhilite(p_card))
                {
                    r_number = t_number;
                    return t_control;
                }
            }
            t_control = TsRingNext(t_control);
        } while (t_control != t_head);
    return nullptr;
}

// Sets the hilite of every child button on card [p_card] to whether
// [p_match] answers true for it and its number among the child buttons.
template <typename M> static void TsGroupResetHilites(TsGroup *p_group, uint32_t p_card, M p_match)
{
    // Buttons that do not match are unhilited in the same walk, so a condition that fits none of
    // them clears the whole group on that card.
    int32_t t_number = 0;
    TsControl *t_head = p_group->getcontrols();
    TsControl *t_control = t_head;
    if (t_control != nullptr)
        do
        {
            if (t_control->gettype() == kTsObjectTypeButton)
            {
                t_number++;
                t_control->resethilite(p_card, p_match(t_control, t_number) ? 1 : 0);
            }
            t_control = TsRingNext(t_control);
        } while (t_control != t_head);
}

void TsGroup::GetHilitedButton(TsExecContext &, uint32_t p_part, int32_t &r_value)
{
    // Only the number is wanted here, and the search has already set it to 0 for the case that no
    // button is hilited.
    TsGroupHilitedButton(this, TsGroupPartCard(this, p_part), m_mousegrabbed, m_mfocused, r_value);
}

void TsGroup::SetHilitedButton(TsExecContext &, uint32_t p_part, int32_t p_value)
{
    // Numbers start at 1, so setting 0, or a number beyond the last button, clears the hilites.
    TsGroupResetHilites(this, TsGroupPartCard(this, p_part),
                        [p_value](TsControl *, int32_t p_number) { return p_number == p_value; });
}

void TsGroup::GetHilitedButtonId(TsExecContext &, uint32_t p_part, int32_t &r_value)
{
    int32_t t_number;
    TsControl *t_button = TsGroupHilitedButton(this, TsGroupPartCard(this, p_part), m_mousegrabbed, m_mfocused, t_number);
    // 0 stands for no hilited button.
    r_value = t_button != nullptr ? int32_t(t_button->getid()) : 0;
}

void TsGroup::SetHilitedButtonId(TsExecContext &, uint32_t p_part, int32_t p_value)
{
    // Compared in 64 bits, so a negative value matches no button instead of being taken for a
    // large unsigned id.
    TsGroupResetHilites(this, TsGroupPartCard(this, p_part),
                        [p_value](TsControl *p_button, int32_t) { return int64_t(p_button->getid()) == p_value; });
}

void TsGroup::GetHilitedButtonName(TsExecContext &, uint32_t p_part, TsStringRef &r_value)
{
    int32_t t_number;
    TsControl *t_button = TsGroupHilitedButton(this, TsGroupPartCard(this, p_part), m_mousegrabbed, m_mfocused, t_number);
    TsNameRef t_name = t_button != nullptr ? t_button->getname() : nullptr;
    // The caller receives a reference of its own in each case, also for the empty string that
    // stands for no hilited button.
    r_value = TsValueRetain(t_name != nullptr ? TsNameGetString(t_name) : kTsEmptyString);
}

void TsGroup::SetHilitedButtonName(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_value)
{
    TsNameRef t_name = nullptr;
    // The name is made once, before the walk, so a failure here returns with no hilite changed.
    if (!TsNameCreate(p_value != nullptr ? p_value : kTsEmptyString, t_name))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Each child button with this name is hilited, so several can be on after one call. The walk
    // only borrows the name, which is why it is released afterwards.
    TsGroupResetHilites(this, TsGroupPartCard(this, p_part),
                        [t_name](TsControl *p_button, int32_t) { return p_button->hasname(t_name); });
    TsValueRelease(t_name);
}

void TsGroup::GetTabGroupBehavior(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagTabGroup) != 0;
}

void TsGroup::SetTabGroupBehavior(TsExecContext &, bool p_value)
{
    TsGroupChangeFlag(this, kTsGroupFlagTabGroup, p_value);
}

void TsGroup::GetShowName(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagShowName) != 0;
}

void TsGroup::SetShowName(TsExecContext &, bool p_value)
{
    // Leaves early when nothing changes, which spares the layout work below.
    if (((m_flags & kTsGroupFlagShowName) != 0) == p_value)
        return;
    setflag(p_value, kTsGroupFlagShowName);
    // The label takes room at the top of a group that follows its children.
    layer_resetattrs();
    if (computeminrect(false))
        layer_redrawall();
}

// [SECTION] The label

void TsGroup::GetLabel(TsExecContext &, TsStringRef &r_value)
{
    // A group without a label answers with the empty string, never null, and the reference belongs
    // to the caller.
    r_value = TsValueRetain(m_label != nullptr ? m_label : kTsEmptyString);
}

void TsGroup::SetLabel(TsExecContext &, TsStringRef p_value)
{
    setlabel(p_value);
    // The flag goes on for an empty text too, so an empty label still counts as one that was set.
    setflag(true, kTsGroupFlagLabel);
    layer_redrawall();
}

void TsGroup::GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value)
{
    if (!TsStringEncode(m_label != nullptr ? m_label : kTsEmptyString, kTsStringEncodingUTF16, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

// An odd last byte is no code unit and is dropped.
void TsGroup::SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_value)
{
    // The decoded string belongs to this method, so it is released once setlabel has had it. If
    // decoding fails, the old label and its flag stay as they were.
    TsStringRef t_label = nullptr;
    if (!TsStringDecode(p_value != nullptr ? p_value : kTsEmptyData, kTsStringEncodingUTF16, false, t_label))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    setlabel(t_label);
    TsValueRelease(t_label);
    // The flag is what keeps the label in the group's record.
    setflag(true, kTsGroupFlagLabel);
}

// [SECTION] Scrolling

void TsGroup::GetHScroll(TsExecContext &, int32_t &r_value)
{
    r_value = m_hscrollpos;
}

void TsGroup::SetHScroll(TsExecContext &ctxt, int32_t p_value)
{
    if (m_open_count != 0)
    {
        // hscroll takes a distance and not a position: at 30, a request for 100 passes 70. The
        // subtraction is done in 64 bits so that two far apart values cannot overflow it.
        if (!hscroll(int32_t(int64_t(p_value) - m_hscrollpos), true))
            ctxt.SetExecStat(ES_ERROR);
        // Done after a failed scroll as well, so the scrollbars show the position the group really
        // has.
        resetscrollbars(true);
    }
    // An error, whether from the scroll or already in the context, leaves the children's bounds
    // alone.
    if (!ctxt.HasError())
        boundcontrols();
}

void TsGroup::GetVScroll(TsExecContext &, int32_t &r_value)
{
    r_value = m_vscrollpos;
}

void TsGroup::SetVScroll(TsExecContext &ctxt, int32_t p_value)
{
    if (m_open_count != 0)
    {
        // The distance may be negative: at 200, a request for 50 passes -150, which scrolls back.
        if (!vscroll(int32_t(int64_t(p_value) - m_vscrollpos), true))
            ctxt.SetExecStat(ES_ERROR);
        resetscrollbars(true);
    }
    if (!ctxt.HasError())
        boundcontrols();
}

void TsGroup::GetUnboundedHScroll(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagUnboundedHScroll) != 0;
}

void TsGroup::SetUnboundedHScroll(TsExecContext &, bool p_value)
{
    // The flag is written first because the scroll by 0 below must already run with the limits in
    // force.
    setflag(p_value, kTsGroupFlagUnboundedHScroll);
    // Back within range once bounded again.
    if (!p_value && m_open_count != 0)
        hscroll(0, true);
}

void TsGroup::GetUnboundedVScroll(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagUnboundedVScroll) != 0;
}

void TsGroup::SetUnboundedVScroll(TsExecContext &, bool p_value)
{
    setflag(p_value, kTsGroupFlagUnboundedVScroll);
    // Scrolling by nothing asks for no new position; it only gives vscroll the occasion to apply
    // its limits. A closed group is left as it is.
    if (!p_value && m_open_count != 0)
        vscroll(0, true);
}

void TsGroup::GetHScrollbar(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagHScrollbar) != 0;
}

// Makes or frees a scrollbar for property [p_property], then bounds the
// children and redraws.
static void TsGroupSetScrollbar(TsExecContext &ctxt, TsGroup *p_group, uint32_t p_property, bool p_value,
                                uint16_t &x_width, TsControl *&x_hscrollbar, TsControl *&x_vscrollbar)
{
    bool t_changed = false;
    // The width and both scrollbar pointers go in by reference, so the group's own fields are
    // updated by the call. Nothing is laid out or redrawn if it fails or reports no change.
    if (!p_group->setsbprop(p_property, p_value, 0, 0, x_width, x_hscrollbar, x_vscrollbar, t_changed) || !t_changed)
        return;
    // The children are bounded before the redraw, so the picture already shows their new places.
    if (!ctxt.HasError())
        p_group->boundcontrols();
    p_group->layer_redrawall();
}

void TsGroup::SetHScrollbar(TsExecContext &ctxt, bool p_value)
{
    // Both scrollbar fields are passed in either case; the property id says which of the two is
    // meant.
    TsGroupSetScrollbar(ctxt, this, kTsPropertyHScrollbar, p_value, m_scrollbarwidth, m_hscrollbar, m_vscrollbar);
}

void TsGroup::GetVScrollbar(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGroupFlagVScrollbar) != 0;
}

void TsGroup::SetVScrollbar(TsExecContext &ctxt, bool p_value)
{
    TsGroupSetScrollbar(ctxt, this, kTsPropertyVScrollbar, p_value, m_scrollbarwidth, m_hscrollbar, m_vscrollbar);
}

void TsGroup::GetScrollbarWidth(TsExecContext &, int32_t &r_value)
{
    r_value = m_scrollbarwidth;
}

void TsGroup::SetScrollbarWidth(TsExecContext &, int32_t p_value)
{
    // The field has 16 bits, so the value is clamped rather than cut off: -5 becomes 0 and 70000
    // becomes 65535.
    uint16_t t_width = uint16_t(p_value < 0 ? 0 : p_value > UINT16_MAX ? UINT16_MAX : p_value);
    if (t_width == m_scrollbarwidth)
        return;
    m_scrollbarwidth = t_width;
    // The scrollbars get their new rectangles before the redraw, which would otherwise show them
    // at the old width.
    setsbrects();
    layer_redrawall();
}

// [SECTION] Geometry

void TsGroup::GetFormattedLeft(TsExecContext &, int32_t &r_value)
{
    // The formatted values come straight from m_minrect and nothing is computed on reading. After
    // SetBoundingRect they report the rectangle set there, because it is kept in the same field.
    r_value = m_minrect.x;
}

void TsGroup::GetFormattedTop(TsExecContext &, int32_t &r_value)
{
    r_value = m_minrect.y;
}

void TsGroup::GetFormattedWidth(TsExecContext &, int32_t &r_value)
{
    r_value = m_minrect.width;
}

void TsGroup::GetFormattedHeight(TsExecContext &, int32_t &r_value)
{
    r_value = m_minrect.height;
}

void TsGroup::GetFormattedRect(TsExecContext &, TsRectangle &r_value)
{
    r_value = m_minrect;
}

void TsGroup::GetBackSize(TsExecContext &, TsPoint &r_value)
{
    // A point has signed 16-bit parts while the rectangle's sizes are unsigned, so a width of
    // 40000 is reported as 32767 instead of turning negative.
    r_value = TsPoint{int16_t(m_rect.width > INT16_MAX ? INT16_MAX : m_rect.width),
                      int16_t(m_rect.height > INT16_MAX ? INT16_MAX : m_rect.height)};
}

void TsGroup::SetBackSize(TsExecContext &, TsPoint p_value)
{
    // The old rectangle is kept because layer_rectchanged needs it after the new size is in place.
    // Only the size changes, the top left corner stays, and negative sizes become 0.
    TsRectangle t_old = m_rect;
    m_rect.width = uint16_t(p_value.x < 0 ? 0 : p_value.x);
    m_rect.height = uint16_t(p_value.y < 0 ? 0 : p_value.y);
    layer_rectchanged(t_old, true);
}

// [SECTION] Behaviours and switches

void TsGroup::GetBackgroundBehavior(TsExecContext &, bool &r_value)
{
    // The flag has the opposite sense: it marks a group that is not a background.
    r_value = (m_flags & kTsGroupFlagGroupOnly) == 0;
}

void TsGroup::SetBackgroundBehavior(TsExecContext &ctxt, bool p_value)
{
    if (!p_value)
    {
        // Giving up the background behaviour leaves the shared flag alone, so the group can still
        // be shared between cards.
        setflag(true, kTsGroupFlagGroupOnly);
        return;
    }
    TsStack *t_stack = TsStackFromObject(getstack());
    bool t_nested = m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup;
    // Tested before a flag is touched, so a refused call leaves the group as it was.
    if (t_nested || (t_stack != nullptr && t_stack->isediting()))
    {
        ctxt.LegacyThrow(kTsExecErrorRemoveNestedGroup);
        return;
    }
    setflag(false, kTsGroupFlagGroupOnly);
    // A background is shared as well, so both flags change together here.
    setflag(true, kTsGroupFlagShared);
}

void TsGroup::GetSharedBehavior(TsExecContext &, bool &r_value)
{
    // The flag alone is not enough: a group inside another group answers false even while the flag
    // is still set.
    r_value = (m_flags & kTsGroupFlagShared) != 0 && (m_parent == nullptr || m_parent->gettype() == kTsObjectTypeCard);
}

// Whether [p_group] may be a background or shared: not inside a group,
// and its stack edits no background.
static bool TsGroupIsTopLevel(TsGroup *p_group)
{
    TsObject *t_parent = p_group->getparent();
    if (t_parent != nullptr && t_parent->gettype() == kTsObjectTypeGroup)
        return false;
    TsStack *t_stack = TsStackFromObject(p_group->getstack());
    // A group without a stack passes, since there is no background editing that could stand in the
    // way.
    return t_stack == nullptr || !t_stack->isediting();
}

void TsGroup::SetSharedBehavior(TsExecContext &ctxt, bool p_value)
{
    // Here the flag is written first and corrected afterwards, so each refusal below has to put it
    // back before it returns.
    setflag(p_value, kTsGroupFlagShared);
    if (p_value)
    {
        if (!TsGroupIsTopLevel(this))
        {
            // After a refusal the flag is clear, whatever it was before the call.
            setflag(false, kTsGroupFlagShared);
            ctxt.LegacyThrow(kTsExecErrorRemoveNestedGroup);
        }
        return;
    }
    // Unsharing keeps the group on the one card that holds it.
    uint32_t t_holders = 0;
    // Without a stack or cards the count stays 0, and the request is then refused like one for a
    // group on several cards.
    TsStack *t_stack = TsStackFromObject(getstack());
    TsCard *t_first = t_stack != nullptr ? t_stack->getcards() : nullptr;
    TsCard *t_card = t_first;
    if (t_card != nullptr)
        do
        {
            // Counting stops at the second holder, since one or more than one is all that matters:
            // a group on five cards ends the walk at the second of them.
            if (t_card->getchildid(getid()))
                t_holders++;
            t_card = t_card->next();
        } while (t_holders < 2 && t_card != t_first);
    if (t_holders != 1)
    {
        // With no holder or with two the group stays shared, as there is no single card to keep it
        // on.
        setflag(true, kTsGroupFlagShared);
        ctxt.LegacyThrow(kTsExecErrorUnshareGroup);
    }
}

void TsGroup::GetBoundingRect(TsExecContext &, TsRectangle *&r_value)
{
    // The caller passes in a pointer to a rectangle of its own. It is filled when a bounding
    // rectangle is set; setting the pointer to null is how the method says there is none.
    if ((m_flags & kTsGroupFlagBoundingRect) != 0)
        *r_value = m_minrect;
    else
        r_value = nullptr;
}

void TsGroup::SetBoundingRect(TsExecContext &, TsRectangle *p_value)
{
    bool t_changed;
    if (p_value != nullptr)
    {
        // Setting the rectangle the group already covers causes no redraw, but the flag below
        // still goes on. That fixes the rectangle, which until then followed the children.
        t_changed = p_value->x != m_minrect.x || p_value->y != m_minrect.y || p_value->width != m_minrect.width ||
                    p_value->height != m_minrect.height;
        if (t_changed)
        {
            m_minrect = *p_value;
            // The scrollbars depend on the covered rectangle, so they are reset after the new one
            // is stored.
            resetscrollbars(false);
        }
        setflag(true, kTsGroupFlagBoundingRect);
    }
    else
    {
        // The flag has to be cleared before the rectangle is computed, so that it is taken from
        // the children again and not from the fixed value.
        setflag(false, kTsGroupFlagBoundingRect);
        t_changed = computeminrect(false);
    }
    if (t_changed)
        layer_redrawall();
}

void TsGroup::GetSelectGroupedControls(TsExecContext &, bool &r_value)
{
    // The stored flag means the reverse of the property: clear means that the children can be
    // selected one by one.
    r_value = (m_flags & kTsGroupFlagUnselectGrouped) == 0;
}

void TsGroup::SetSelectGroupedControls(TsExecContext &, bool p_value)
{
    // Negated to match the getter, so setting true clears the flag, and a group with the flag
    // clear reads as true.
    TsGroupChangeFlag(this, kTsGroupFlagUnselectGrouped, !p_value);
}

void TsGroup::GetLockUpdates(TsExecContext &, bool &r_value)
{
    r_value = m_lockupdates;
}

void TsGroup::SetLockUpdates(TsExecContext &, bool p_value)
{
    // Written before the rectangle is computed, so that the computation already runs with updates
    // unlocked. Locking itself changes nothing but the switch.
    m_lockupdates = p_value;
    if (!p_value)
        computeminrect(true);
}

void TsGroup::GetClipsToRect(TsExecContext &, bool &r_value)
{
    r_value = m_clipstorect;
}

void TsGroup::SetClipsToRect(TsExecContext &, bool p_value)
{
    // The rectangle is computed again on every call, even if the switch already had this value.
    m_clipstorect = p_value;
    computeminrect(true);
}

// [SECTION] The cards that hold the group

// The stack's cards holding [p_group], in card order, into [r_cards].
static void TsGroupHoldingCards(TsGroup *p_group, std::vector<TsCard *> &r_cards)
{
    // The vector is only added to, so the caller passes an empty one. Without a stack or cards
    // nothing is added.
    TsStack *t_stack = TsStackFromObject(p_group->getstack());
    TsCard *t_first = t_stack != nullptr ? t_stack->getcards() : nullptr;
    if (t_first == nullptr)
        return;
    TsCard *t_card = t_first;
    do
    {
        if (t_card->countme(p_group->getid(), false))
            r_cards.push_back(t_card);
        t_card = t_card->next();
    } while (t_card != t_first);
}

void TsGroup::GetCardNames(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names)
{
    // Both results are set to an empty list first, so that each early return below leaves the
    // caller something valid.
    r_count = 0;
    r_names = nullptr;
    std::vector<TsCard *> t_cards;
    TsGroupHoldingCards(this, t_cards);
    // No array is made for a group that is on no card: the answer is a count of 0 and a null
    // pointer.
    if (t_cards.empty())
        return;
    if (!TsMemoryNewArray(uindex_t(t_cards.size()), r_names))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // The count covers the names made so far, so a failure frees those.
    for (TsCard *t_card : t_cards)
    {
        // The count doubles as the index of the next free slot and moves on only after the name
        // was made without an error.
        t_card->GetShortName(ctxt, r_names[r_count]);
        if (ctxt.HasError())
            break;
        r_count++;
    }
}

void TsGroup::GetCardIds(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_ids)
{
    r_count = 0;
    r_ids = nullptr;
    std::vector<TsCard *> t_cards;
    TsGroupHoldingCards(this, t_cards);
    if (t_cards.empty())
        return;
    // Sized from the finished list of cards. Filling it cannot fail, so the count always ends at
    // that size.
    if (!TsMemoryNewArray(uindex_t(t_cards.size()), r_ids))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (TsCard *t_card : t_cards)
        r_ids[r_count++] = t_card->getid();
}

// [SECTION] Enabling and disabling

void TsGroup::SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    // The flag itself is compared before and after, not the requested value, because the control's
    // method may refuse. The children follow only if the group really changed.
    bool t_was = (getflags() & kTsObjectFlagDisabled) != 0;
    TsControl::SetDisabled(ctxt, p_part, p_value);
    if (t_was != ((getflags() & kTsObjectFlagDisabled) != 0))
    {
        SetChildDisabled(ctxt, p_part, p_value);
        layer_redrawall();
    }
}

void TsGroup::SetChildDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    // Holds back drawing so that a group with many children is redrawn once and not child by
    // child.
    TsRedrawLockScreen();
    // This is a counter, so calls for nested groups can overlap. Each increase needs its decrease,
    // so do not add a return between the two.
    Tserrorlock++;
    if (m_controls != nullptr)
    {
        TsControl *t_child = m_controls;
        do
        {
            // Each child sets on a context of its own, so that one refusal
            // leaves the group's statement and the other children alone.
            TsExecContext t_child_ctxt(ctxt);
            t_child->SetDisabled(t_child_ctxt, p_part, p_value);
            // Marked whether or not the child accepted the new state, as the result in its own
            // context is not looked at here.
            t_child->markpropertychange(kTsObjectAuxFlagChanged);
            t_child = TsRingNext(t_child);
        } while (t_child != m_controls);
    }
    Tserrorlock--;
    constexpr uint32_t t_bits = kTsObjectFlag3D | kTsObjectFlagOpaque | kTsObjectFlagDisabled;
    // The scrollbars take the group's 3D and opaque look along with its disabled state, read from
    // the flags as they are now and not from p_value.
    const uint32_t t_copy = getflags() & t_bits;
    for (TsControl *t_bar : {m_vscrollbar, m_hscrollbar})
    {
        if (t_bar == nullptr)
            continue;
        // First the bits the group lacks are cleared, then those it has are set. For a group that
        // is 3D and disabled but not opaque, this clears opaque and the next line sets the other
        // two. Other flags of the bar are not touched.
        t_bar->setflag(false, t_bits & ~t_copy);
        t_bar->setflag(true, t_copy);
    }
    // Stands last so that the children and both scrollbars are in their new state before anything
    // is drawn.
    TsRedrawUnlockScreen();
}
