// The property table every control has beyond the object's: the margins,
// the tooltip in text and UTF-16 form, the layer mode and the five bitmap
// effects, with the accessors of those rows and the margins and layer-mode
// type descriptions.

#include "objects/control.h"

#include "objects/bitmap_effects.h"
#include "objects/tooltip.h"

#include <cstdlib>
#include <cstring>

#include "script/error_codes.h"

// [SECTION] Row thunks over control accessors

template <typename A, void (TsControl::*F)(TsExecContext &, A &)>
static void TsControlGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsControl::*F)(TsExecContext &, A)>
static void TsControlSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

static void TsControlGetMarginsThunk(TsExecContext &ctxt, void *p_target, void *r_record)
{
    static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->GetMargins(ctxt, *static_cast<TsInterfaceMargins *>(r_record));
}

static void TsControlSetMarginsThunk(TsExecContext &ctxt, void *p_target, const void *p_record)
{
    static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)
        ->SetMargins(ctxt, *static_cast<const TsInterfaceMargins *>(p_record));
}

// The bitmap-effect rows: one key (the reference's index) or the whole effect.
template <uint32_t P, bool KEYED>
static void TsControlGetEffectThunk(TsExecContext &ctxt, void *p_target, TsExecValue &r_value)
{
    TsNameRef t_key = KEYED ? static_cast<TsObjectIndexPtr *>(p_target)->index : nullptr;
    static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)->GetBitmapEffect(ctxt, P, t_key, r_value);
}

template <uint32_t P, bool KEYED>
static void TsControlSetEffectThunk(TsExecContext &ctxt, void *p_target, TsExecValue p_value)
{
    TsNameRef t_key = KEYED ? static_cast<TsObjectIndexPtr *>(p_target)->index : nullptr;
    static_cast<TsControl *>(static_cast<TsObjectPtr *>(p_target)->object)->SetBitmapEffect(ctxt, P, t_key, p_value);
}

#define TS_CONTROL_EFFECT_GETTER(m_property, m_keyed)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsControlGetEffectThunk<m_property, m_keyed>)
#define TS_CONTROL_EFFECT_SETTER(m_property, m_keyed)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsControlSetEffectThunk<m_property, m_keyed>)

#define TS_CONTROL_GETTER(m_type, m_method)                                                                        \
    reinterpret_cast<TsPropertyThunk>(&TsControlGetThunk<m_type, &TsControl::m_method>)
#define TS_CONTROL_SETTER(m_type, m_method)                                                                        \
    reinterpret_cast<TsPropertyThunk>(&TsControlSetThunk<m_type, &TsControl::m_method>)

// [SECTION] Type descriptions

// One number, or four separated by commas, each within 16 bits.
static void TsControlMarginsParse(TsExecContext &ctxt, TsStringRef p_string, void *r_record)
{
    TsInterfaceMargins &t_margins = *static_cast<TsInterfaceMargins *>(r_record);
    char *t_text = nullptr;
    if (!TsStringConvertToCString(p_string, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    int32_t t_values[4] = {0, 0, 0, 0};
    uint32_t t_count = 0;
    bool t_ok = true;
    const char *t_cursor = t_text;
    while (t_ok)
    {
        char *t_end = nullptr;
        long t_value = strtol(t_cursor, &t_end, 10);
        while (t_end != t_cursor && (*t_end == ' ' || *t_end == '\t'))
            t_end++;
        if (t_end == t_cursor || t_value < INT16_MIN || t_value > INT16_MAX || t_count == 4)
        {
            t_ok = false;
            break;
        }
        t_values[t_count++] = int32_t(t_value);
        if (*t_end == '\0')
            break;
        if (*t_end != ',')
            t_ok = false;
        t_cursor = t_end + 1;
    }
    TsMemoryDeallocate(t_text);
    if (!t_ok || (t_count != 1 && t_count != 4))
    {
        ctxt.LegacyThrow(kTsExecErrorMarginsValue);
        return;
    }
    t_margins.is_four = t_count == 4;
    t_margins.left = int16_t(t_values[0]);
    t_margins.top = int16_t(t_values[1]);
    t_margins.right = int16_t(t_values[2]);
    t_margins.bottom = int16_t(t_values[3]);
}

static void TsControlMarginsFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_string)
{
    const TsInterfaceMargins &t_margins = *static_cast<const TsInterfaceMargins *>(p_record);
    bool t_ok = t_margins.is_four ? TsStringFormat(r_string, "%d,%d,%d,%d", t_margins.left, t_margins.top,
                                                   t_margins.right, t_margins.bottom)
                                  : TsStringFormat(r_string, "%d", t_margins.left);
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}

static void TsControlMarginsFree(TsExecContext &, void *) {} // nothing to free: the record holds plain values

const TsExecCustomTypeInfo TsControl::kMarginsTypeInfo = {"Interface.Margins", sizeof(TsInterfaceMargins),
                                                          TsControlMarginsParse, TsControlMarginsFormat,
                                                          TsControlMarginsFree};

static const TsExecEnumTypeElementInfo kTsControlLayerModeElements[] = {
    {"static", kTsLayerModeStatic, false},
    {"dynamic", kTsLayerModeDynamic, false},
    {"scrolling", kTsLayerModeScrolling, false},
    {"container", kTsLayerModeContainer, false},
};
const TsExecEnumTypeInfo TsControl::kLayerModeTypeInfo = {"Interface.LayerMode", 4, kTsControlLayerModeElements};

// [SECTION] The table

const TsPropertyInfo TsControl::kProperties[] = {
    {kTsPropertyLeftMargin, false, kTsPropertyTypeInt16, nullptr, TS_CONTROL_GETTER(int32_t, GetLeftMargin), TS_CONTROL_SETTER(int32_t, SetLeftMargin), false, false, 0},
    {kTsPropertyRightMargin, false, kTsPropertyTypeInt16, nullptr, TS_CONTROL_GETTER(int32_t, GetRightMargin), TS_CONTROL_SETTER(int32_t, SetRightMargin), false, false, 0},
    {kTsPropertyTopMargin, false, kTsPropertyTypeInt16, nullptr, TS_CONTROL_GETTER(int32_t, GetTopMargin), TS_CONTROL_SETTER(int32_t, SetTopMargin), false, false, 0},
    {kTsPropertyBottomMargin, false, kTsPropertyTypeInt16, nullptr, TS_CONTROL_GETTER(int32_t, GetBottomMargin), TS_CONTROL_SETTER(int32_t, SetBottomMargin), false, false, 0},
    {kTsPropertyMargins, false, kTsPropertyTypeCustom, &TsControl::kMarginsTypeInfo, reinterpret_cast<TsPropertyThunk>(&TsControlGetMarginsThunk), reinterpret_cast<TsPropertyThunk>(&TsControlSetMarginsThunk), false, false, 0},
    {kTsPropertyToolTip, false, kTsPropertyTypeString, nullptr, TS_CONTROL_GETTER(TsStringRef, GetToolTip), TS_CONTROL_SETTER(TsStringRef, SetToolTip), false, false, 0},
    {kTsPropertyUnicodeToolTip, false, kTsPropertyTypeBinaryString, nullptr, TS_CONTROL_GETTER(TsDataRef, GetUnicodeToolTip), TS_CONTROL_SETTER(TsDataRef, SetUnicodeToolTip), false, false, 0},
    {kTsPropertyLayerMode, false, kTsPropertyTypeEnum, &TsControl::kLayerModeTypeInfo, TS_CONTROL_GETTER(int32_t, GetLayerMode), TS_CONTROL_SETTER(int32_t, SetLayerMode), true, false, 0},
    {kTsPropertyLayerMode, true, kTsPropertyTypeEnum, &TsControl::kLayerModeTypeInfo, TS_CONTROL_GETTER(int32_t, GetEffectiveLayerMode), nullptr, true, false, 0},
    {kTsPropertyDropShadow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyDropShadow, true), TS_CONTROL_EFFECT_SETTER(kTsPropertyDropShadow, true), false, true, 0},  // dropshadow, one key
    {kTsPropertyDropShadow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyDropShadow, false), TS_CONTROL_EFFECT_SETTER(kTsPropertyDropShadow, false), false, false, 0}, // dropshadow
    {kTsPropertyOuterGlow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyOuterGlow, true), TS_CONTROL_EFFECT_SETTER(kTsPropertyOuterGlow, true), false, true, 0},  // outerglow, one key
    {kTsPropertyOuterGlow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyOuterGlow, false), TS_CONTROL_EFFECT_SETTER(kTsPropertyOuterGlow, false), false, false, 0}, // outerglow
    {kTsPropertyInnerGlow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyInnerGlow, true), TS_CONTROL_EFFECT_SETTER(kTsPropertyInnerGlow, true), false, true, 0},  // innerglow, one key
    {kTsPropertyInnerGlow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyInnerGlow, false), TS_CONTROL_EFFECT_SETTER(kTsPropertyInnerGlow, false), false, false, 0}, // innerglow
    {kTsPropertyColorOverlay, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyColorOverlay, true), TS_CONTROL_EFFECT_SETTER(kTsPropertyColorOverlay, true), false, true, 0},  // coloroverlay, one key
    {kTsPropertyColorOverlay, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyColorOverlay, false), TS_CONTROL_EFFECT_SETTER(kTsPropertyColorOverlay, false), false, false, 0}, // coloroverlay
    {kTsPropertyInnerShadow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyInnerShadow, true), TS_CONTROL_EFFECT_SETTER(kTsPropertyInnerShadow, true), false, true, 0},  // innershadow, one key
    {kTsPropertyInnerShadow, false, kTsPropertyTypeExecValue, nullptr, TS_CONTROL_EFFECT_GETTER(kTsPropertyInnerShadow, false), TS_CONTROL_EFFECT_SETTER(kTsPropertyInnerShadow, false), false, false, 0}, // innershadow
};

const TsPropertyTable TsControl::kPropertyTable = {&TsObject::kPropertyTable,
                                                   sizeof(TsControl::kProperties) / sizeof(TsControl::kProperties[0]),
                                                   TsControl::kProperties};

// [SECTION] Accessors

void TsControl::GetLeftMargin(TsExecContext &, int32_t &r_margin)
{
    r_margin = m_left_margin;
}

void TsControl::GetRightMargin(TsExecContext &, int32_t &r_margin)
{
    r_margin = m_right_margin;
}

void TsControl::GetTopMargin(TsExecContext &, int32_t &r_margin)
{
    r_margin = m_top_margin;
}

void TsControl::GetBottomMargin(TsExecContext &, int32_t &r_margin)
{
    r_margin = m_bottom_margin;
}

void TsControl::GetMargins(TsExecContext &, TsInterfaceMargins &r_margins)
{
    r_margins.left = m_left_margin;
    r_margins.top = m_top_margin;
    r_margins.right = m_right_margin;
    r_margins.bottom = m_bottom_margin;
    r_margins.is_four = !(m_left_margin == m_top_margin && m_left_margin == m_right_margin &&
                          m_left_margin == m_bottom_margin);
}

void TsControl::GetToolTip(TsExecContext &, TsStringRef &r_tip)
{
    r_tip = TsValueRetain(m_tooltip);
}

void TsControl::SetToolTip(TsExecContext &, TsStringRef p_tip)
{
    if (TsStringIsEqualTo(m_tooltip, p_tip, kTsUnicodeCompareOptionExact))
        return;
    TsStringRef t_old = m_tooltip;
    m_tooltip = TsValueRetain(p_tip);
    TsValueRelease(t_old);
    if (focused == this && Tstooltip != nullptr)
        Tstooltip->settip(m_tooltip);
}

void TsControl::GetUnicodeToolTip(TsExecContext &ctxt, TsDataRef &r_tip)
{
    if (!TsStringEncode(m_tooltip, kTsStringEncodingUTF16, false, r_tip))
        ctxt.SetExecStat(ES_ERROR);
}

void TsControl::SetUnicodeToolTip(TsExecContext &ctxt, TsDataRef p_tip)
{
    TsStringRef t_tip = nullptr;
    if (!TsStringDecode(p_tip, kTsStringEncodingUTF16, false, t_tip))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    SetToolTip(ctxt, t_tip);
    TsValueRelease(t_tip);
}

void TsControl::GetLayerMode(TsExecContext &, int32_t &r_mode)
{
    r_mode = getlayermode();
}

void TsControl::SetLayerMode(TsExecContext &ctxt, int32_t p_mode)
{
    if (p_mode == kTsLayerModeContainer)
    {
        ctxt.LegacyThrow(kTsExecErrorLayerModeContainer);
        return;
    }
    setlayermode(TsLayerMode(p_mode));
    redrawall();
}

void TsControl::GetBitmapEffect(TsExecContext &ctxt, uint32_t p_property, TsNameRef p_key, TsExecValue &r_value)
{
    if (!TsBitmapEffectsGetProperty(ctxt, m_bitmap_effects, p_key, p_property, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsControl::SetBitmapEffect(TsExecContext &ctxt, uint32_t p_property, TsNameRef p_key, TsExecValue p_value)
{
    TsRectangle t_old_effective = geteffectiverect();
    bool t_dirty = false;
    if (!TsBitmapEffectsSetProperty(ctxt, m_bitmap_effects, p_key, p_property, p_value, t_dirty))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (!t_dirty)
        return;
    m_layer_attrs |= kTsLayerAttrsRecompute;
    layer_effectschanged(t_old_effective);
}

void TsControl::GetEffectiveLayerMode(TsExecContext &, int32_t &r_mode)
{
    // The layer code's computation refines this once the tile cache exists;
    // until then the effective mode is the requested one.
    r_mode = getlayermode();
}
