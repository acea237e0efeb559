// The property table of cards beyond the object's: the card's number in
// its stack, its flags (cant delete, dont search, marked), the rectangle
// its controls cover, the lists of its groups and controls and its default
// button, with their accessors; the object properties a card refuses
// (visibility, enabling, traversal, shadow, location lock, tooltips), and
// its geometry, which a card only reads.

#include "objects/card.h"

#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_value_types.h"
#include "objects/stack.h"
#include "script/exec_context.h"

// [SECTION] Row thunks over card accessors

template <typename A, void (TsCard::*F)(TsExecContext &, A &)>
static void TsCardGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The accessor is a template argument, so each table row gets a plain function of its own with no
// object to carry along. The target arrives untyped and is cast to TsCard without a check, so
// these thunks may be used only for targets that really are cards. TsPropertyIn turns the value
// from the form the table passes into the accessor's argument type.
template <typename A, void (TsCard::*F)(TsExecContext &, A)>
static void TsCardSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// The number is a layer value ("top", "bottom" or a number).
static void TsCardGetLayerThunk(TsExecContext &ctxt, void *p_target, void *r_record)
{
    // The record's layer field is handed to GetLayer as its result, so the number goes straight
    // into the caller's record.
    static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->GetLayer(ctxt, static_cast<TsInterfaceLayer *>(r_record)->layer);
}

static void TsCardSetLayerThunk(TsExecContext &ctxt, void *p_target, const void *p_record)
{
    // Only the layer number is taken from the record; SetLayer sees a plain number, whatever word
    // or figure it was made from.
    static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->SetLayer(ctxt, static_cast<const TsInterfaceLayer *>(p_record)->layer);
}

template <typename A, void (TsCard::*F)(TsExecContext &, uint32_t, A &)>
static void TsCardPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    // The part id travels in the target beside the object, which is why the getters that take a
    // part need a thunk of their own.
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsCard *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

// The casts in these three macros bring thunks of different signatures to one pointer type, so the
// compiler no longer checks them. A row's type constant must match the accessor's type: in this
// table kTsPropertyTypeInt16 goes with int32_t, kTsPropertyTypeUInt16 with uint32_t and
// kTsPropertyTypeString with TsStringRef. A mismatch compiles and then calls the function through
// the wrong signature.
#define TS_CARD_PART_GETTER(m_type, m_method)                                                                      \
    reinterpret_cast<TsPropertyThunk>(&TsCardPartGetThunk<m_type, &TsCard::m_method>)
#define TS_CARD_GETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsCardGetThunk<m_type, &TsCard::m_method>)
#define TS_CARD_SETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsCardSetThunk<m_type, &TsCard::m_method>)

// A null setter makes a row read only; null for both getter and setter marks a property the card
// refuses. Those refusing rows have to stay, because the object's table, linked as the parent
// below, would otherwise be left to answer for them. The second field is true on the rows for the
// effective form, so rectangle, width and the other geometry properties appear twice with
// different getters. Layer and number are two names for one value and share both thunks.
const TsPropertyInfo TsCard::kProperties[] = {
    {kTsPropertyLayer, false, kTsPropertyTypeCustom, &kTsInterfaceLayerTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsCardGetLayerThunk), reinterpret_cast<TsPropertyThunk>(&TsCardSetLayerThunk), false, false, 0}, // layer
    {kTsPropertyNumber, false, kTsPropertyTypeCustom, &kTsInterfaceLayerTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsCardGetLayerThunk), reinterpret_cast<TsPropertyThunk>(&TsCardSetLayerThunk), false, false, 0}, // number
    {kTsPropertyCantDelete, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetCantDelete), TS_CARD_SETTER(bool, SetCantDelete), false, false, 0},
    {kTsPropertyDontSearch, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetDontSearch), TS_CARD_SETTER(bool, SetDontSearch), false, false, 0},
    {kTsPropertyMark, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetMarked), TS_CARD_SETTER(bool, SetMarked), false, false, 0},
    {kTsPropertyShowPict, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetShowPict), TS_CARD_SETTER(bool, SetShowPict), false, false, 0},
    {kTsPropertyFormattedLeft, false, kTsPropertyTypeInt16, nullptr, TS_CARD_GETTER(int32_t, GetFormattedLeft), nullptr, false, false, 0},
    {kTsPropertyFormattedTop, false, kTsPropertyTypeInt16, nullptr, TS_CARD_GETTER(int32_t, GetFormattedTop), nullptr, false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt16, nullptr, TS_CARD_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt16, nullptr, TS_CARD_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyFormattedRect, false, kTsPropertyTypeRectangle, nullptr, TS_CARD_GETTER(TsRectangle, GetFormattedRect), nullptr, false, false, 0},
    {kTsPropertyBackgroundNames, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetBackgroundNames), nullptr, false, false, 0},
    {kTsPropertyBackgroundIds, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetBackgroundIds), nullptr, false, false, 0},
    {kTsPropertySharedGroupNames, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetSharedGroupNames), nullptr, false, false, 0},
    {kTsPropertySharedGroupIds, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetSharedGroupIds), nullptr, false, false, 0},
    {kTsPropertyGroupIds, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetGroupIds), nullptr, false, false, 0},
    {kTsPropertyGroupNames, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetGroupNames), nullptr, false, false, 0},
    {kTsPropertyControlIds, false, kTsPropertyTypeString, nullptr, TS_CARD_PART_GETTER(TsStringRef, GetControlIds), nullptr, false, false, 0},
    {kTsPropertyControlNames, false, kTsPropertyTypeString, nullptr, TS_CARD_PART_GETTER(TsStringRef, GetControlNames), nullptr, false, false, 0},
    {kTsPropertyChildControlIds, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetChildControlIds), nullptr, false, false, 0},
    {kTsPropertyChildControlNames, false, kTsPropertyTypeString, nullptr, TS_CARD_GETTER(TsStringRef, GetChildControlNames), nullptr, false, false, 0},
    {kTsPropertyDefaultButton, false, kTsPropertyTypeOptionalString, nullptr, TS_CARD_GETTER(TsStringRef, GetDefaultButton), nullptr, false, false, 0},
    // Object properties a card refuses, read or set.
    {kTsPropertyVisible, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // visible
    {kTsPropertyInvisible, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // invisible
    {kTsPropertyEnabled, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // enabled
    {kTsPropertyDisabled, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // disabled
    {kTsPropertyTraversalOn, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // traversalOn
    {kTsPropertyShadow, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // shadow
    {kTsPropertyLockLocation, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // lockLocation
    {kTsPropertyToolTip, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // tooltip
    {kTsPropertyUnicodeToolTip, false, kTsPropertyTypeAny, nullptr, nullptr, nullptr, false, false, 0}, // unicodeTooltip
    // The geometry, read only.
    {kTsPropertyRectangle, false, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetRectangle), nullptr, true, false, 0},
    {kTsPropertyRectangle, true, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetEffectiveRectangle), nullptr, true, false, 0},
    {kTsPropertyWidth, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetWidth), nullptr, true, false, 0},
    {kTsPropertyWidth, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveWidth), nullptr, true, false, 0},
    {kTsPropertyHeight, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetHeight), nullptr, true, false, 0},
    {kTsPropertyHeight, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveHeight), nullptr, true, false, 0},
    {kTsPropertyLeft, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetLeft), nullptr, true, false, 0},
    {kTsPropertyRight, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetRight), nullptr, true, false, 0},
    {kTsPropertyBottom, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetBottom), nullptr, true, false, 0},
    {kTsPropertyTop, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetTop), nullptr, true, false, 0},
    {kTsPropertyTopLeft, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopLeft), nullptr, true, false, 0},
    {kTsPropertyTopRight, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopRight), nullptr, true, false, 0},
    {kTsPropertyBottomLeft, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomLeft), nullptr, true, false, 0},
    {kTsPropertyBottomRight, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomRight), nullptr, true, false, 0},
    {kTsPropertyLeft, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveLeft), nullptr, true, false, 0},
    {kTsPropertyRight, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveRight), nullptr, true, false, 0},
    {kTsPropertyBottom, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveBottom), nullptr, true, false, 0},
    {kTsPropertyTop, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveTop), nullptr, true, false, 0},
    {kTsPropertyTopLeft, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopLeft), nullptr, true, false, 0},
    {kTsPropertyTopRight, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopRight), nullptr, true, false, 0},
    {kTsPropertyBottomLeft, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomLeft), nullptr, true, false, 0},
    {kTsPropertyBottomRight, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomRight), nullptr, true, false, 0},
};

// The row count comes from the array's size, so a row can be added or removed above without
// changing a number here.
const TsPropertyTable TsCard::kPropertyTable = {&TsObject::kPropertyTable,
                                                sizeof(TsCard::kProperties) / sizeof(TsCard::kProperties[0]),
                                                TsCard::kProperties};

// [SECTION] Accessors

void TsCard::GetLayer(TsExecContext &, uint32_t &r_number)
{
    // The card does not store its number: the stack counts it at each read, so it stays right
    // after cards are moved or deleted. A card without a stack answers 0.
    uint32_t t_count = 0;
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->count(kTsObjectTypeCard, 0, this, t_count);
    r_number = t_count;
}

void TsCard::SetLayer(TsExecContext &, uint32_t p_number)
{
    // The number is passed on as it came; no range is checked here, and without a stack the call
    // does nothing.
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->renumber(this, p_number);
}

void TsCard::GetCantDelete(TsExecContext &, bool &r_value)
{
    // The three flag properties share m_flags, one mask each. The getter compares with 0 to get a
    // true or false whatever bit the mask uses, and the setter goes through changeflag with the
    // same mask, so a pair must name the same constant.
    r_value = (m_flags & kTsCardFlagCantDelete) != 0;
}

void TsCard::SetCantDelete(TsExecContext &, bool p_value)
{
    changeflag(p_value, kTsCardFlagCantDelete);
}

void TsCard::GetDontSearch(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsCardFlagDontSearch) != 0;
}

void TsCard::SetDontSearch(TsExecContext &, bool p_value)
{
    changeflag(p_value, kTsCardFlagDontSearch);
}

void TsCard::GetMarked(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsCardFlagMarked) != 0;
}

void TsCard::SetMarked(TsExecContext &, bool p_value)
{
    changeflag(p_value, kTsCardFlagMarked);
}

void TsCard::GetShowPict(TsExecContext &, bool &r_value)
{
    // A constant, so a script that sets the property to false and reads it back still gets true.
    // The setter below takes the value without raising an error.
    r_value = true;
}

void TsCard::SetShowPict(TsExecContext &, bool)
{
    // Ignored: a card's picture is always shown.
}

// [SECTION] The rectangle the controls cover

void TsCard::GetFormattedLeft(TsExecContext &, int32_t &r_value)
{
    // Each of these getters has the rectangle worked out afresh and keeps one field of it. Reading
    // left, top, width and height one by one therefore costs four computations, while the
    // formatted rectangle gives the same four values from one.
    r_value = computecrect().x;
}

void TsCard::GetFormattedTop(TsExecContext &, int32_t &r_value)
{
    r_value = computecrect().y;
}

void TsCard::GetFormattedHeight(TsExecContext &, int32_t &r_value)
{
    r_value = computecrect().height;
}

void TsCard::GetFormattedWidth(TsExecContext &, int32_t &r_value)
{
    r_value = computecrect().width;
}

void TsCard::GetFormattedRect(TsExecContext &, TsRectangle &r_value)
{
    r_value = computecrect();
}

// [SECTION] Lists of groups and controls

void TsCard::getproplist(TsExecContext &ctxt, uint32_t p_which, uint32_t p_part, TsStringRef &r_list)
{
    // Set first, so that a caller finds null and not an old value when an error ends the call.
    r_list = nullptr;
    clean();
    TsListRef t_list = nullptr;
    // On failure there is no list to release and no layer has been resolved yet, so returning at
    // once skips nothing that the end of the method does.
    if (!TsListCreateMutable('\n', t_list))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Eleven properties would need eleven loops; instead three answers drawn from the property
    // steer one walk. This one chooses ids over names for the text of an entry.
    bool t_ids = p_which == kTsPropertyBackgroundIds || p_which == kTsPropertySharedGroupIds ||
                 p_which == kTsPropertyGroupIds || p_which == kTsPropertyControlIds ||
                 p_which == kTsPropertyChildControlIds;
    // Controls that are not groups belong only in the control lists; the background, shared and
    // group lists pass them over.
    bool t_controls = p_which == kTsPropertyControlIds || p_which == kTsPropertyControlNames ||
                      p_which == kTsPropertyChildControlIds || p_which == kTsPropertyChildControlNames;
    // Only the full control lists go down into groups; the child lists stop at the card's own
    // layers. Take a card with button 5 and group 6, which holds field 7: the control ids are 5, 6
    // and 7, the child control ids 5 and 6, and the group ids 6 alone.
    bool t_deep = p_which == kTsPropertyControlIds || p_which == kTsPropertyControlNames;
    (void)p_part; // a group's list is the same through every card
    bool t_done = true;
    if (m_layers != nullptr)
    {
        // The layers form a ring, so the walk ends on coming back to m_layers. The test after the
        // body lets a ring of one entry be visited once.
        TsObjptr *t_entry = m_layers;
        do
        {
            // May look the control up through the stack and remember it in the entry. An id that
            // resolves to nothing gives null, and such a layer is left out without ending the
            // list.
            TsControl *t_control = t_entry->getref();
            // Null for a control that is not a group. The choice below depends on the order of its
            // tests: unresolved layers first, then plain controls, and only then the questions
            // that need a group to ask.
            TsGroup *t_group = TsGroupFromObject(t_control);
            bool t_take;
            if (t_control == nullptr)
                t_take = false;
            else if (t_group == nullptr)
                t_take = t_controls;
            else if (p_which == kTsPropertyBackgroundIds || p_which == kTsPropertyBackgroundNames)
                t_take = t_group->isbackground();
            else if (p_which == kTsPropertySharedGroupIds || p_which == kTsPropertySharedGroupNames)
                t_take = t_group->isshared();
            else
                t_take = true;
            if (t_take)
            {
                // The group's own line is added before those of its children, so a parent comes
                // ahead of its contents. Either step can fail, and t_done then ends the walk.
                t_done = TsGroupAppendListEntry(ctxt, t_list, t_control, t_ids);
                if (t_done && t_deep && t_group != nullptr)
                    t_done = TsGroupAppendChildList(ctxt, t_list, t_group, t_ids, true);
            }
            t_entry = t_entry->next();
        } while (t_done && t_entry != m_layers);
    }
    // A closed card does not hold on to the references the walk has just resolved: clear moves the
    // card's count on, and each entry is looked up again when next needed. It has to come after
    // the loop, which uses those references, and before the error test, so that it happens on
    // failure too.
    if (m_open_count == 0)
        clear();
    // The text is made only when the whole walk succeeded, so a list cut short by a failure is
    // reported as an error and not returned as if complete.
    if (!t_done || !TsListCopyAsString(t_list, r_list))
        ctxt.SetExecStat(ES_ERROR);
    // Reached with or without an error; the string has already been copied out of the list by
    // then.
    TsValueRelease(t_list);
}

void TsCard::GetBackgroundNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    // The property constant is the only thing that tells these list getters apart. It must be one
    // of those getproplist tests for: an unknown one would pass as a names list of groups.
    getproplist(ctxt, kTsPropertyBackgroundNames, 0, r_list);
}

void TsCard::GetBackgroundIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    getproplist(ctxt, kTsPropertyBackgroundIds, 0, r_list);
}

void TsCard::GetSharedGroupNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    // Keeps the groups for which isshared holds, whether or not they are backgrounds too.
    getproplist(ctxt, kTsPropertySharedGroupNames, 0, r_list);
}

void TsCard::GetSharedGroupIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    getproplist(ctxt, kTsPropertySharedGroupIds, 0, r_list);
}

void TsCard::GetGroupIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    // Matches neither the background nor the shared test, so each group among the layers is taken;
    // groups nested inside another group are not.
    getproplist(ctxt, kTsPropertyGroupIds, 0, r_list);
}

void TsCard::GetGroupNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    getproplist(ctxt, kTsPropertyGroupNames, 0, r_list);
}

void TsCard::GetControlIds(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list)
{
    // The part is handed on to fit the part thunk's signature, but getproplist does not use it, so
    // the answer is the same for any part.
    getproplist(ctxt, kTsPropertyControlIds, p_part, r_list);
}

void TsCard::GetControlNames(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_list)
{
    getproplist(ctxt, kTsPropertyControlNames, p_part, r_list);
}

void TsCard::GetChildControlIds(TsExecContext &ctxt, TsStringRef &r_list)
{
    // Gives the card's own layers, groups included, without the contents of the groups.
    getproplist(ctxt, kTsPropertyChildControlIds, 0, r_list);
}

void TsCard::GetChildControlNames(TsExecContext &ctxt, TsStringRef &r_list)
{
    getproplist(ctxt, kTsPropertyChildControlNames, 0, r_list);
}

// [SECTION] Default button

void TsCard::GetDefaultButton(TsExecContext &ctxt, TsStringRef &r_id)
{
    // Stays null when the card has neither button. The table declares this property as an optional
    // string, so having no value is a valid answer and not an error.
    r_id = nullptr;
    // m_defbutton wins when both are set; m_owndefbutton counts only when the first is null.
    TsControl *t_button = m_defbutton != nullptr ? m_defbutton : m_owndefbutton;
    if (t_button != nullptr)
        t_button->GetLongId(ctxt, r_id);
}

// [SECTION] Colours and patterns

// Unless [ctxt] holds an error, the card's stack draws its card again.
static void TsCardRedrawWhole(TsCard *p_card, TsExecContext &ctxt)
{
    // The setters call this after the object's own setter has run with the same context, so an
    // error here means the new value may not have been taken and there is nothing to draw.
    if (ctxt.HasError())
        return;
    // A card can have its colours set while it belongs to no stack; there is then nothing on
    // screen to refresh.
    TsStack *t_stack = p_card->getcardstack();
    if (t_stack != nullptr)
        t_stack->dirtyall();
}

// The slot is set as on any object; then the whole card is drawn again,
// since its background and every control inheriting the slot change.
#define TS_CARD_SLOT_SETTERS(m_slot_name)                                                                          \
    void TsCard::Set##m_slot_name##Color(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)               \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Color(ctxt, p_color);                                                          \
        TsCardRedrawWhole(this, ctxt);                                                                                         \
    }                                                                                                              \
    void TsCard::Set##m_slot_name##Pixel(TsExecContext &ctxt, uint32_t *p_pixel)                                  \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Pixel(ctxt, p_pixel);                                                          \
        TsCardRedrawWhole(this, ctxt);                                                                                         \
    }                                                                                                              \
    void TsCard::Set##m_slot_name##Pattern(TsExecContext &ctxt, uint32_t *p_id)                                   \
    {                                                                                                              \
        TsObject::Set##m_slot_name##Pattern(ctxt, p_id);                                                           \
        TsCardRedrawWhole(this, ctxt);                                                                                         \
    }
// Each line defines three setters, for colour, pixel and pattern, which makes 24 for the eight
// slots. The slot name is pasted into both the card's method and the object's, so it must be
// spelled as TsObject spells it. The TsObject:: in the body is needed: without it the setter would
// call itself without end.
TS_CARD_SLOT_SETTERS(Fore)
TS_CARD_SLOT_SETTERS(Back)
TS_CARD_SLOT_SETTERS(Hilite)
TS_CARD_SLOT_SETTERS(Border)
TS_CARD_SLOT_SETTERS(Top)
TS_CARD_SLOT_SETTERS(Bottom)
TS_CARD_SLOT_SETTERS(Shadow)
TS_CARD_SLOT_SETTERS(Focus)
#undef TS_CARD_SLOT_SETTERS

// [SECTION] The border

void TsCard::SetShowBorder(TsExecContext &ctxt, bool p_value)
{
    // The object's setter goes first, because the redraw reads the error it may have left in the
    // context and must draw with the new value.
    TsObject::SetShowBorder(ctxt, p_value);
    TsCardRedrawWhole(this, ctxt);
}

void TsCard::SetBorderWidth(TsExecContext &ctxt, uint32_t p_width)
{
    // The width is not checked here; if the object's setter reports an error for it, the redraw is
    // skipped.
    TsObject::SetBorderWidth(ctxt, p_width);
    TsCardRedrawWhole(this, ctxt);
}

void TsCard::Set3D(TsExecContext &ctxt, bool p_value)
{
    // Follows the same order as the other border setters, so switching the look draws the whole
    // card again and not just its edge.
    TsObject::Set3D(ctxt, p_value);
    TsCardRedrawWhole(this, ctxt);
}
