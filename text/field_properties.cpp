// The field's property table and its accessors: the flags, margins and
// indent, scrolling and scrollbars, list behaviour, the cursor movement and
// text direction, the text of a card in its forms, the label, hilited
// lines, tab stops, widths and alignments, and the object setters the
// field overrides to lay its text out again.

#include "text/field.h"

#include "objects/card_data.h"
#include "objects/object_globals.h"
#include "script/error_codes.h"
#include "script/property_codes.h"
#include "text/paragraph.h"

// [SECTION] Row thunks

template <typename A, void (TsField::*F)(TsExecContext &, A &)>
static void TsFieldGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsField::*F)(TsExecContext &, A)>
static void TsFieldSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsField *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, A &)>
static void TsFieldPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsField *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, A)>
static void TsFieldPartSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsField *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyIn<A>::get(p_value));
}

#define TS_FIELD_GETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsFieldGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_SETTER(m_type, m_method)                                                                          \
    reinterpret_cast<TsPropertyThunk>(&TsFieldSetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_PART_GETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldPartGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_PART_SETTER(m_type, m_method)                                                                     \
    reinterpret_cast<TsPropertyThunk>(&TsFieldPartSetThunk<m_type, &TsField::m_method>)

// [SECTION] Type information

static const TsExecEnumTypeElementInfo kTsFieldStyleElements[] = {
    {"scrolling", kTsFieldStyleScrolling, false},     {"rectangle", kTsFieldStyleRectangle, false},
    {"transparent", kTsFieldStyleTransparent, false}, {"shadow", kTsFieldStyleShadow, false},
    {"opaque", kTsFieldStyleOpaque, false},
};
const TsExecEnumTypeInfo kTsInterfaceFieldStyleTypeInfo = {"Interface.FieldStyle", 5, kTsFieldStyleElements};

static const TsExecEnumTypeElementInfo kTsFieldCursorMovementElements[] = {
    {"default", kTsFieldCursorMovementDefault, false},
    {"visual", kTsFieldCursorMovementVisual, false},
    {"logical", kTsFieldCursorMovementLogical, false},
};
const TsExecEnumTypeInfo kTsInterfaceFieldCursorMovementTypeInfo = {"Interface.FieldCursorMovement", 3,
                                                                    kTsFieldCursorMovementElements};

static const TsExecEnumTypeElementInfo kTsFieldTextDirectionElements[] = {
    {"auto", kTsFieldTextDirectionAuto, false},
    {"ltr", kTsFieldTextDirectionLTR, false},
    {"rtl", kTsFieldTextDirectionRTL, false},
};
const TsExecEnumTypeInfo kTsInterfaceTextDirectionTypeInfo = {"Interface.TextDirection", 3,
                                                              kTsFieldTextDirectionElements};

// [SECTION] The table

const TsPropertyInfo TsField::kProperties[] = {
    {kTsPropertyAutoTab, false, kTsPropertyTypeBool, nullptr, TS_FIELD_GETTER(bool, GetAutoTab), TS_FIELD_SETTER(bool, SetAutoTab), false, false, 0},
};

const TsPropertyTable TsField::kPropertyTable = {&TsControl::kPropertyTable,
                                                 sizeof(kProperties) / sizeof(kProperties[0]), kProperties};

// [SECTION] Flags

// Sets or clears [p_flag]; true when it changed.
static bool TsFieldChangeFlag(uint32_t &x_flags, uint32_t p_flag, bool p_value)
{
    uint32_t t_old = x_flags;
    if (p_value)
        x_flags |= p_flag;
    else
        x_flags &= ~p_flag;
    return t_old != x_flags;
}

void TsField::GetAutoTab(TsExecContext &ctxt, bool &r_value)
{
    r_value = (m_flags & kTsFieldFlagAutoTab) != 0;
}

void TsField::SetAutoTab(TsExecContext &ctxt, bool p_value)
{
    TsFieldChangeFlag(m_flags, kTsFieldFlagAutoTab, p_value);
}

// [SECTION] Object setters the field overrides

// After a setter that changes how the text lays out: lay out again and
// redraw.
#define TS_FIELD_RELAYOUT()                                                                                        \
    do                                                                                                             \
    {                                                                                                              \
        if (m_open_count != 0)                                                                                     \
        {                                                                                                          \
            do_recompute(true);                                                                                    \
            layer_redrawall();                                                                                     \
        }                                                                                                          \
    } while (0)

void TsField::SetTextHeight(TsExecContext &ctxt, uint32_t *p_height)
{
    TsControl::SetTextHeight(ctxt, p_height);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextFont(TsExecContext &ctxt, TsStringRef p_font)
{
    TsControl::SetTextFont(ctxt, p_font);
    releasefont();
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextSize(TsExecContext &ctxt, uint32_t *p_size)
{
    TsControl::SetTextSize(ctxt, p_size);
    releasefont();
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style)
{
    TsControl::SetTextStyle(ctxt, p_style);
    releasefont();
    if (m_open_count != 0)
        recomputefonts(nullptr);
    TS_FIELD_RELAYOUT();
}

void TsField::SetShowBorder(TsExecContext &ctxt, bool p_value)
{
    TsControl::SetShowBorder(ctxt, p_value);
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::SetBorderWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetBorderWidth(ctxt, p_width);
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::SetOpaque(TsExecContext &ctxt, bool p_value)
{
    TsControl::SetOpaque(ctxt, p_value);
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
            t_bar->setflag(p_value, kTsObjectFlagOpaque);
}

void TsField::SetShadow(TsExecContext &ctxt, const TsInterfaceShadow &p_shadow)
{
    TsControl::SetShadow(ctxt, p_shadow);
    setsbrects();
    TS_FIELD_RELAYOUT();
}

void TsField::Set3D(TsExecContext &ctxt, bool p_value)
{
    TsControl::Set3D(ctxt, p_value);
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
            t_bar->setflag(p_value, kTsObjectFlag3D);
}

void TsField::SetEnabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetEnabled(ctxt, p_part, p_value);
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
            t_bar->setflag(!p_value, kTsObjectFlagDisabled);
}

void TsField::SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value)
{
    TsControl::SetDisabled(ctxt, p_part, p_value);
    for (TsControl *t_bar : {m_hscrollbar, m_vscrollbar})
        if (t_bar != nullptr)
            t_bar->setflag(p_value, kTsObjectFlagDisabled);
}

void TsField::SetWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetWidth(ctxt, p_width);
    setsbrects();
}

void TsField::SetEffectiveWidth(TsExecContext &ctxt, uint32_t p_width)
{
    TsControl::SetEffectiveWidth(ctxt, p_width);
    setsbrects();
}

void TsField::SetHeight(TsExecContext &ctxt, uint32_t p_height)
{
    TsControl::SetHeight(ctxt, p_height);
    setsbrects();
}

void TsField::SetEffectiveHeight(TsExecContext &ctxt, uint32_t p_height)
{
    TsControl::SetEffectiveHeight(ctxt, p_height);
    setsbrects();
}

void TsField::SetRectangle(TsExecContext &ctxt, TsRectangle p_rect)
{
    TsControl::SetRectangle(ctxt, p_rect);
    setsbrects();
}

void TsField::SetEffectiveRectangle(TsExecContext &ctxt, TsRectangle p_rect)
{
    TsControl::SetEffectiveRectangle(ctxt, p_rect);
    setsbrects();
}

void TsField::SetLeftMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetLeftMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetRightMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetRightMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTopMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetTopMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetBottomMargin(TsExecContext &ctxt, int32_t p_margin)
{
    TsControl::SetBottomMargin(ctxt, p_margin);
    TS_FIELD_RELAYOUT();
}

void TsField::SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins)
{
    TsControl::SetMargins(ctxt, p_margins);
    TS_FIELD_RELAYOUT();
}

void TsField::SetTraversalOn(TsExecContext &ctxt, bool p_value)
{
    (void)ctxt;
    setflag(p_value, kTsObjectFlagTraversalOn);
}
