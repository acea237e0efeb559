// Where an object stands on its card (its layer and its number among the
// objects of its type) and the names of its custom property sets as a
// list.

#include "objects/object.h"

#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "script/error_codes.h"

// [SECTION] Layer and number

// The card meant by [p_part]: for 0 the card the object lies on (else its
// stack's current card), otherwise the stack's card of that id.
static TsCard *TsObjectCardForPart(TsObject *p_object, uint32_t p_part)
{
    if (p_part == 0)
        for (TsObject *t_owner = p_object->getparent(); t_owner != nullptr; t_owner = t_owner->getparent())
            if (t_owner->gettype() == kTsObjectTypeCard)
                return static_cast<TsCard *>(t_owner);
    return TsStackFindCard(TsStackFromObject(p_object->getstack()), p_part);
}

void TsObject::GetLayer(TsExecContext &ctxt, uint32_t p_part, TsInterfaceLayer &r_layer)
{
    r_layer.layer = 0;
    if (m_parent == nullptr)
        return;
    TsCard *t_card = TsObjectCardForPart(this, p_part);
    if (t_card == nullptr)
    {
        ctxt.LegacyThrow(kTsExecErrorNoCard);
        return;
    }
    // The position among every control the card holds, groups' included.
    uint32_t t_count = 0;
    if (t_card->count(kTsObjectTypeAnyControl, 0, this, t_count, false))
        r_layer.layer = t_count;
}

void TsObject::SetLayer(TsExecContext &ctxt, uint32_t p_part, const TsInterfaceLayer &p_layer)
{
    TsCard *t_card = m_parent != nullptr ? TsObjectCardForPart(this, p_part) : nullptr;
    TsControl *t_control = gettype() >= kTsObjectTypeGroup ? ascontrol() : nullptr;
    // The card refuses when it is not open, when the control lies in a
    // group while grouped controls stay in their groups, and when the
    // control is not on it.
    if (t_card == nullptr || t_control == nullptr || !t_card->relayer(t_control, p_layer.layer))
        ctxt.LegacyThrow(kTsExecErrorLayerSet);
}

void TsObject::GetNumber(TsExecContext &ctxt, uint32_t p_part, uint32_t &r_number)
{
    r_number = 0;
    if (m_parent == nullptr || gettype() < kTsObjectTypeGroup)
        return;
    TsCard *t_card = TsObjectCardForPart(this, p_part);
    if (t_card == nullptr)
        return;
    // The ordinal among the objects of the object's own type. In a stack
    // with HyperCard-style addressing a control other than a group counts
    // only among the card's own controls when the card owns it, and only
    // among the controls of the card's groups otherwise.
    uint32_t t_count = 0;
    TsStack *t_stack = t_card->getcardstack();
    if (gettype() != kTsObjectTypeGroup && t_stack != nullptr && t_stack->hcaddress())
    {
        bool t_own = m_parent->gettype() == kTsObjectTypeCard;
        for (uint32_t t_layer = 1; t_layer != 0; t_layer++)
        {
            TsControl *t_control = t_card->getobjbylayer(t_layer);
            if (t_control == nullptr)
                break;
            if (t_control->gettype() != gettype() || t_control->getparent() == nullptr ||
                (t_control->getparent()->gettype() == kTsObjectTypeCard) != t_own)
                continue;
            t_count++;
            if (t_control == this)
            {
                r_number = t_count;
                break;
            }
        }
        return;
    }
    if (t_card->count(gettype(), 0, this, t_count, true))
        r_number = t_count;
}

// [SECTION] Property set names

void TsObject::GetCustomPropertySets(TsExecContext &ctxt, uindex_t &r_count, TsStringRef *&r_names)
{
    uindex_t t_count = 0;
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
        if (!TsNameIsEmpty(t_set->getname()))
            t_count++;
    r_count = 0;
    r_names = nullptr;
    if (t_count == 0)
        return;
    void *t_block = nullptr;
    if (!TsMemoryNewArray(t_count, sizeof(TsStringRef), t_block))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    r_names = static_cast<TsStringRef *>(t_block);
    for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_set = t_set->getnext())
        if (!TsNameIsEmpty(t_set->getname()))
            r_names[r_count++] = TsValueRetain(TsNameGetString(t_set->getname()));
}

void TsObject::SetCustomPropertySets(TsExecContext &ctxt, uindex_t p_count, const TsStringRef *p_names)
{
    // Each name takes its set out of the old list (contents kept) or makes
    // an empty one; a name given twice makes a second, empty set.
    TsObjectPropertySet *t_chain = nullptr, *t_chain_last = nullptr;
    bool t_failed = false;
    for (uindex_t i = 0; i < p_count && !t_failed; i++)
    {
        TsNameRef t_name = nullptr;
        if (!TsNameCreate(p_names[i], t_name))
        {
            t_failed = true;
            break;
        }
        TsObjectPropertySet *t_found = nullptr, *t_before = nullptr;
        for (TsObjectPropertySet *t_set = m_props; t_set != nullptr; t_before = t_set, t_set = t_set->getnext())
            if (!TsNameIsEmpty(t_set->getname()) && TsNameIsEqualTo(t_set->getname(), t_name))
            {
                t_found = t_set;
                break;
            }
        if (t_found != nullptr)
        {
            if (t_before == nullptr)
                m_props = t_found->getnext();
            else
                t_before->setnext(t_found->getnext());
            t_found->setnext(nullptr);
        }
        else if (!TsObjectPropertySet::createwithname(t_name, t_found))
            t_failed = true;
        TsValueRelease(t_name);
        if (t_found != nullptr)
        {
            if (t_chain_last == nullptr)
                t_chain = t_found;
            else
                t_chain_last->setnext(t_found);
            t_chain_last = t_found;
        }
    }

    // The default set stays; every other set left is deleted.
    TsObjectPropertySet *t_default = nullptr;
    while (m_props != nullptr)
    {
        TsObjectPropertySet *t_set = m_props;
        m_props = t_set->getnext();
        t_set->setnext(nullptr);
        if (t_default == nullptr && TsNameIsEmpty(t_set->getname()))
            t_default = t_set;
        else
            delete t_set;
    }
    if (t_default == nullptr && t_chain != nullptr && !TsObjectPropertySet::createwithname(kTsEmptyName, t_default))
        t_failed = true;
    if (t_default != nullptr)
    {
        t_default->setnext(t_chain);
        m_props = t_default;
    }
    else
        m_props = t_chain;
    if (t_failed)
        ctxt.SetExecStat(ES_ERROR);
}
