// The property table of cards beyond the object's: the card's number in
// its stack and its three flags (cant delete, dont search, marked), with
// their accessors. The lists of its groups and controls, its formatted
// rectangle and default button, and the object rows a card refuses are
// not in the table yet, so those requests still reach the object's rows.

#include "objects/card.h"

#include "objects/object_value_types.h"
#include "objects/stack.h"

// [SECTION] Row thunks over card accessors

template <typename A, void (TsCard::*F)(TsExecContext &, A &)>
static void TsCardGetThunk(TsExecContext &ctxt, void *p_target, A &r_value)
{
    (static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, r_value);
}

template <typename A, void (TsCard::*F)(TsExecContext &, A)>
static void TsCardSetThunk(TsExecContext &ctxt, void *p_target, A p_value)
{
    (static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, p_value);
}

// The number is a layer value ("top", "bottom" or a number).
static void TsCardGetLayerThunk(TsExecContext &ctxt, void *p_target, void *r_record)
{
    static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->GetLayer(ctxt, static_cast<TsInterfaceLayer *>(r_record)->layer);
}

static void TsCardSetLayerThunk(TsExecContext &ctxt, void *p_target, const void *p_record)
{
    static_cast<TsCard *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->SetLayer(ctxt, static_cast<const TsInterfaceLayer *>(p_record)->layer);
}

#define TS_CARD_GETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsCardGetThunk<m_type, &TsCard::m_method>)
#define TS_CARD_SETTER(m_type, m_method) reinterpret_cast<TsPropertyThunk>(&TsCardSetThunk<m_type, &TsCard::m_method>)

const TsPropertyInfo TsCard::kProperties[] = {
    {452, false, kTsPropertyTypeCustom, &kTsInterfaceLayerTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsCardGetLayerThunk), reinterpret_cast<TsPropertyThunk>(&TsCardSetLayerThunk), false, false, 0}, // layer
    {224, false, kTsPropertyTypeCustom, &kTsInterfaceLayerTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsCardGetLayerThunk), reinterpret_cast<TsPropertyThunk>(&TsCardSetLayerThunk), false, false, 0}, // number
    {312, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetCantDelete), TS_CARD_SETTER(bool, SetCantDelete), false, false, 0},
    {544, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetDontSearch), TS_CARD_SETTER(bool, SetDontSearch), false, false, 0},
    {400, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetMarked), TS_CARD_SETTER(bool, SetMarked), false, false, 0},
    {392, false, kTsPropertyTypeBool, nullptr, TS_CARD_GETTER(bool, GetShowPict), TS_CARD_SETTER(bool, SetShowPict), false, false, 0},
};

const TsPropertyTable TsCard::kPropertyTable = {&TsObject::kPropertyTable,
                                                sizeof(TsCard::kProperties) / sizeof(TsCard::kProperties[0]),
                                                TsCard::kProperties};

// [SECTION] Accessors

void TsCard::GetLayer(TsExecContext &, uint32_t &r_number)
{
    uint16_t t_count = 0;
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->count(kTsObjectTypeCard, 0, this, t_count);
    r_number = t_count;
}

void TsCard::SetLayer(TsExecContext &, uint32_t p_number)
{
    TsStack *t_stack = getcardstack();
    if (t_stack != nullptr)
        t_stack->renumber(this, p_number);
}

void TsCard::GetCantDelete(TsExecContext &, bool &r_value)
{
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
    r_value = true;
}

void TsCard::SetShowPict(TsExecContext &, bool)
{
}
