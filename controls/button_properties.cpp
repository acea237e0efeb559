// The button's property table and its accessors: style and flags, the
// arm and visited states, label, family, menu settings and text, the
// accelerator and mnemonic, icons and their gravity, the per-card hilite
// and the formatted size.

#include "controls/button.h"

#include "controls/menu_parse.h"
#include "objects/object_chunk.h"
#include "images/image_control.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/error_codes.h"
#include "text/field.h"
#include "text/font.h"

// The width of the option menu's arrow area.
constexpr int32_t kTsButtonOptionWidth = 12;

// The state bit of a group whose menus' texts changed.
constexpr uint32_t kTsGroupStateMenusChanged = 0x2000;

// [SECTION] Row thunks

// A chunk row's setter: the menu items of a range of the button's text.
template <void (TsButton::*F)(TsExecContext &, uint32_t, int32_t, int32_t, bool)>
static void TsButtonChunkSetThunk(TsExecContext &ctxt, void *p_target, bool p_value)
{
    // The void pointer must really be a TsObjectChunkPtr, which the rows marked
    // kTsPropertyChunkChar rely on. The other thunks cast the same argument to TsObjectPtr, so a
    // thunk of one family in a row of the other would read the wrong record.
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsButton *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish, p_value);
}

// Turns a typed getter member into a plain function the table can hold. The member is a template
// argument, so each getter gets its own thunk and no member pointer is stored in the row. The
// target's part_id is dropped here; a getter that needs it goes through the part thunk below.
template <typename A, void (TsButton::*F)(TsExecContext &, A &)>
static void TsButtonGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (static_cast<TsButton *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// The setter's counterpart: TsPropertyIn<A> converts the table's form of the value to the argument
// the member takes, including the const reference that the icon setters use.
template <typename A, void (TsButton::*F)(TsExecContext &, A)>
static void TsButtonSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (static_cast<TsButton *>(static_cast<TsObjectPtr *>(p_target)->object)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// Passes the target's part_id on to the getter. GetHilite needs it because a button can have a
// different hilite on each card it appears on.
template <typename A, void (TsButton::*F)(TsExecContext &, uint32_t, A &)>
static void TsButtonPartGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsButton *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsButton::*F)(TsExecContext &, uint32_t, A)>
static void TsButtonPartSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectPtr *t_target = static_cast<TsObjectPtr *>(p_target);
    (static_cast<TsButton *>(t_target->object)->*F)(ctxt, t_target->part_id, TsPropertyIn<A>::get(p_value));
}

// The cast erases the value type, so the compiler no longer checks m_type against the
// kTsPropertyType of the row. The two must be kept in step by hand: a uint32_t getter in a bool
// row would still compile.
#define TS_BUTTON_GETTER(m_type, m_method)                                                                         \
    reinterpret_cast<TsPropertyThunk>(&TsButtonGetThunk<m_type, &TsButton::m_method>)
#define TS_BUTTON_SETTER(m_type, m_method)                                                                         \
    reinterpret_cast<TsPropertyThunk>(&TsButtonSetThunk<m_type, &TsButton::m_method>)
#define TS_BUTTON_PART_GETTER(m_type, m_method)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsButtonPartGetThunk<m_type, &TsButton::m_method>)
#define TS_BUTTON_PART_SETTER(m_type, m_method)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsButtonPartSetThunk<m_type, &TsButton::m_method>)

// [SECTION] Type information

// Style values past the flags word's codes: the looks of style code 0.
enum : int32_t
{
    // These values exist in the property only and are never written into the style bits. SetStyle
    // turns 9, 10 and 11 into flag combinations over style code 0, and GetStyle works them out
    // again from those flags. The value 8 is another spelling of the menu style.
    kTsButtonStyleValuePopup = 8,
    kTsButtonStyleValueTransparent = 9,
    kTsButtonStyleValueShadow = 10,
    kTsButtonStyleValueOpaque = 11,
};

// The 12 in kStyleTypeInfo is the number of entries here and has to change with them. "standard"
// and the empty string share the value 0, so setting the style to empty gives a standard button.
static const TsExecEnumTypeElementInfo kTsButtonStyleElements[] = {
    {"standard", 0, false},    {"", 0, false},          {"menu", 5, false},        {"popup", 8, false},
    {"checkbox", 3, false},    {"radiobutton", 4, false}, {"roundrect", 1, false}, {"rectangle", 7, false},
    {"oval", 6, false},        {"transparent", 9, false}, {"shadow", 10, false},   {"opaque", 11, false},
};
const TsExecEnumTypeInfo TsButton::kStyleTypeInfo = {"Interface.ButtonStyle", 12, kTsButtonStyleElements};

// SetMenuMode stores these values unchanged in m_menumode, so they must equal the kTsButtonMenu
// codes that the menu code compares against. They are a separate numbering from the styles: 9 is
// "option" here but "transparent" there. The 7 below counts the entries.
static const TsExecEnumTypeElementInfo kTsButtonMenuModeElements[] = {
    {"tabbed", 1, false}, {"pulldown", 7, false}, {"popup", 8, false}, {"option", 9, false},
    {"cascade", 10, false}, {"combobox", 11, false}, {"", 0, false},
};
const TsExecEnumTypeInfo TsButton::kMenuModeTypeInfo = {"Interface.ButtonMenuMode", 7, kTsButtonMenuModeElements};

// The largest value is 12, which fits the four bits that SetIconGravity keeps. A value of 16 or
// more would be cut by that mask. The 13 below counts the entries.
static const TsExecEnumTypeElementInfo kTsButtonIconGravityElements[] = {
    {"", 0, false},           {"left", 1, false},        {"right", 3, false},         {"bottom", 4, false},
    {"top", 2, false},        {"topLeft", 5, false},     {"topRight", 6, false},      {"bottomLeft", 7, false},
    {"bottomRight", 8, false}, {"center", 9, false},     {"resize", 10, false},       {"resizeAspect", 11, false},
    {"resizeAspectFill", 12, false},
};
const TsExecEnumTypeInfo TsButton::kIconGravityTypeInfo = {"Interface.ButtonGravity", 13, kTsButtonIconGravityElements};

// "option" is bit 5 so that it reads back as alt once folded into bit 2.
static const TsExecSetTypeElementInfo kTsButtonAcceleratorModifierElements[] = {
    {"shift", 0}, {"command", 1}, {"control", 3}, {"alt", 2}, {"option", 5},
};
// The numbers in the elements are bit positions, not masks: "control" at 3 is the mask 0x8. The 5
// is the number of elements.
const TsExecSetTypeInfo TsButton::kAcceleratorModifiersTypeInfo = {"Interface.AcceleratorModifiers", 5,
                                                                   kTsButtonAcceleratorModifierElements};

// Fills in a record that TsInterfaceButtonIconFree must later release, since a name is retained in
// it. It cannot fail: whatever does not read as an id becomes a name, the empty string included.
static void TsInterfaceButtonIconParse(TsExecContext &, TsStringRef p_text, void *r_record)
{
    TsInterfaceButtonIcon &r_icon = *static_cast<TsInterfaceButtonIcon *>(r_record);
    // An unsigned 32-bit number is an image id; any other text an image name.
    uindex_t t_length = TsStringGetLength(p_text);
    uint64_t t_id = 0;
    // Ten digits are enough for the largest 32-bit number, 4294967295, and cannot overflow the
    // 64-bit sum. Longer text is a name even when it is all digits, as with an id padded by zeros
    // to eleven characters.
    bool t_number = t_length > 0 && t_length <= 10;
    for (uindex_t i = 0; t_number && i < t_length; i++)
    {
        unichar_t t_char = TsStringGetCharAtIndex(p_text, i);
        // One character that is not a digit ends the loop and makes the whole text a name, so "-1"
        // and "12a" are names, while "007" is the id 7.
        if (t_char < '0' || t_char > '9')
            t_number = false;
        else
            t_id = t_id * 10 + (t_char - '0');
    }
    // Ten digits can still be too large: 4294967296 passes the length test, fails here and is
    // looked up as a name.
    if (t_number && t_id <= 0xFFFFFFFFu)
    {
        r_icon.kind = 0;
        r_icon.id = uint32_t(t_id);
        r_icon.name = nullptr;
        return;
    }
    r_icon.kind = 1;
    r_icon.id = 0;
    r_icon.name = TsValueRetain(p_text);
}

// Writes the id and does not look at kind. That suits the records GetIconOf fills, which have kind
// 0 even when the icon was set by name.
static void TsInterfaceButtonIconFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text)
{
    const TsInterfaceButtonIcon &t_icon = *static_cast<const TsInterfaceButtonIcon *>(p_record);
    if (!TsStringFormat(r_text, "%u", t_icon.id))
        ctxt.SetExecStat(ES_ERROR);
}

static void TsInterfaceButtonIconFree(TsExecContext &, void *p_record)
{
    TsInterfaceButtonIcon &x_icon = *static_cast<TsInterfaceButtonIcon *>(p_record);
    // Kind 0 records carry no name, so there is nothing to release. Clearing the pointer
    // afterwards makes a second call on the same record harmless.
    if (x_icon.kind == 1 && x_icon.name != nullptr)
        TsValueRelease(x_icon.name);
    x_icon.name = nullptr;
}

const TsExecCustomTypeInfo TsButton::kIconTypeInfo = {"Interface.ButtonIcon", sizeof(TsInterfaceButtonIcon),
                                                      TsInterfaceButtonIconParse, TsInterfaceButtonIconFormat,
                                                      TsInterfaceButtonIconFree};

// [SECTION] The table

const TsPropertyInfo TsButton::kProperties[] = {
    {kTsPropertyStyle, false, kTsPropertyTypeEnum, &TsButton::kStyleTypeInfo, TS_BUTTON_GETTER(int32_t, GetStyle), TS_BUTTON_SETTER(int32_t, SetStyle), false, false, 0},
    {kTsPropertyAutoArm, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetAutoArm), TS_BUTTON_SETTER(bool, SetAutoArm), false, false, 0},
    {kTsPropertyAutoHilite, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetAutoHilite), TS_BUTTON_SETTER(bool, SetAutoHilite), false, false, 0},
    {kTsPropertyArmBorder, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetArmBorder), TS_BUTTON_SETTER(bool, SetArmBorder), false, false, 0},
    {kTsPropertyArmFill, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetArmFill), TS_BUTTON_SETTER(bool, SetArmFill), false, false, 0},
    {kTsPropertyHiliteBorder, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetHiliteBorder), TS_BUTTON_SETTER(bool, SetHiliteBorder), false, false, 0},
    {kTsPropertyHiliteFill, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetHiliteFill), TS_BUTTON_SETTER(bool, SetHiliteFill), false, false, 0},
    {kTsPropertyShowHilite, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetShowHilite), TS_BUTTON_SETTER(bool, SetShowHilite), false, false, 0},
    {kTsPropertyArmed, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetArm), TS_BUTTON_SETTER(bool, SetArm), false, false, 0},
    {kTsPropertySharedHilite, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetSharedHilite), TS_BUTTON_SETTER(bool, SetSharedHilite), false, false, 0},
    {kTsPropertyShowIcon, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetShowIcon), TS_BUTTON_SETTER(bool, SetShowIcon), false, false, 0},
    {kTsPropertyShowName, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetShowName), TS_BUTTON_SETTER(bool, SetShowName), false, false, 0},
    {kTsPropertyLabel, false, kTsPropertyTypeString, nullptr, TS_BUTTON_GETTER(TsStringRef, GetLabel), TS_BUTTON_SETTER(TsStringRef, SetLabel), true, false, 0},
    {kTsPropertyLabel, true, kTsPropertyTypeString, nullptr, TS_BUTTON_GETTER(TsStringRef, GetEffectiveLabel), nullptr, true, false, 0},
    {kTsPropertyUnicodeLabel, false, kTsPropertyTypeBinaryString, nullptr, TS_BUTTON_GETTER(TsDataRef, GetUnicodeLabel), TS_BUTTON_SETTER(TsDataRef, SetUnicodeLabel), true, false, 0},
    {kTsPropertyUnicodeLabel, true, kTsPropertyTypeBinaryString, nullptr, TS_BUTTON_GETTER(TsDataRef, GetEffectiveUnicodeLabel), nullptr, true, false, 0},
    {kTsPropertyLabelWidth, false, kTsPropertyTypeUInt16, nullptr, TS_BUTTON_GETTER(uint32_t, GetLabelWidth), TS_BUTTON_SETTER(uint32_t, SetLabelWidth), false, false, 0},
    {kTsPropertyFamily, false, kTsPropertyTypeUInt16, nullptr, TS_BUTTON_GETTER(uint32_t, GetFamily), TS_BUTTON_SETTER(uint32_t, SetFamily), false, false, 0},
    {kTsPropertyVisited, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetVisited), TS_BUTTON_SETTER(bool, SetVisited), false, false, 0},
    {kTsPropertyMenuHistory, false, kTsPropertyTypeUInt16, nullptr, TS_BUTTON_GETTER(uint32_t, GetMenuHistory), TS_BUTTON_SETTER(uint32_t, SetMenuHistory), false, false, 0},
    {kTsPropertyMenuLines, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_BUTTON_GETTER(uint32_t *, GetMenuLines), TS_BUTTON_SETTER(uint32_t *, SetMenuLines), false, false, 0},
    {kTsPropertyMenuMouseButton, false, kTsPropertyTypeUInt16, nullptr, TS_BUTTON_GETTER(uint32_t, GetMenuButton), TS_BUTTON_SETTER(uint32_t, SetMenuButton), false, false, 0},
    {kTsPropertyMenuName, false, kTsPropertyTypeName, nullptr, TS_BUTTON_GETTER(TsNameRef, GetMenuName), TS_BUTTON_SETTER(TsNameRef, SetMenuName), false, false, 0},
    {kTsPropertyAcceleratorText, false, kTsPropertyTypeString, nullptr, TS_BUTTON_GETTER(TsStringRef, GetAcceleratorText), TS_BUTTON_SETTER(TsStringRef, SetAcceleratorText), false, false, 0},
    {kTsPropertyUnicodeAcceleratorText, false, kTsPropertyTypeBinaryString, nullptr, TS_BUTTON_GETTER(TsDataRef, GetUnicodeAcceleratorText), nullptr, false, false, 0},
    {kTsPropertyAcceleratorKey, false, kTsPropertyTypeOptionalString, nullptr, TS_BUTTON_GETTER(TsStringRef, GetAcceleratorKey), TS_BUTTON_SETTER(TsStringRef, SetAcceleratorKey), false, false, 0},
    {kTsPropertyAcceleratorModifiers, false, kTsPropertyTypeSet, &TsButton::kAcceleratorModifiersTypeInfo, TS_BUTTON_GETTER(uint32_t, GetAcceleratorModifiers), TS_BUTTON_SETTER(uint32_t, SetAcceleratorModifiers), false, false, 0},
    {kTsPropertyMnemonic, false, kTsPropertyTypeUInt16, nullptr, TS_BUTTON_GETTER(uint32_t, GetMnemonic), TS_BUTTON_SETTER(uint32_t, SetMnemonic), false, false, 0},
    {kTsPropertyFormattedWidth, false, kTsPropertyTypeInt16, nullptr, TS_BUTTON_GETTER(int32_t, GetFormattedWidth), nullptr, false, false, 0},
    {kTsPropertyFormattedHeight, false, kTsPropertyTypeInt16, nullptr, TS_BUTTON_GETTER(int32_t, GetFormattedHeight), nullptr, false, false, 0},
    {kTsPropertyDefault, false, kTsPropertyTypeBool, nullptr, TS_BUTTON_GETTER(bool, GetDefault), TS_BUTTON_SETTER(bool, SetDefault), false, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeString, nullptr, TS_BUTTON_GETTER(TsStringRef, GetText), TS_BUTTON_SETTER(TsStringRef, SetText), false, false, 0},
    {kTsPropertyUnicodeText, false, kTsPropertyTypeBinaryString, nullptr, TS_BUTTON_GETTER(TsDataRef, GetUnicodeText), TS_BUTTON_SETTER(TsDataRef, SetUnicodeText), false, false, 0},
    {kTsPropertyIconGravity, false, kTsPropertyTypeEnum, &TsButton::kIconGravityTypeInfo, TS_BUTTON_GETTER(int32_t, GetIconGravity), TS_BUTTON_SETTER(int32_t, SetIconGravity), false, false, 0},
    {kTsPropertyIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetIcon), false, false, 0},
    {kTsPropertyArmedIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetArmedIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetArmedIcon), false, false, 0},
    {kTsPropertyDisabledIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetDisabledIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetDisabledIcon), false, false, 0},
    {kTsPropertyHiliteIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetHiliteIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetHiliteIcon), false, false, 0},
    {kTsPropertyVisitedIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetVisitedIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetVisitedIcon), false, false, 0},
    {kTsPropertyHoverIcon, false, kTsPropertyTypeCustom, &TsButton::kIconTypeInfo, TS_BUTTON_GETTER(TsInterfaceButtonIcon, GetHoverIcon), TS_BUTTON_SETTER(const TsInterfaceButtonIcon &, SetHoverIcon), false, false, 0},
    {kTsPropertyHilite, false, kTsPropertyTypeCustom, &kTsInterfaceTriStateTypeInfo, TS_BUTTON_PART_GETTER(TsInterfaceTriState, GetHilite), TS_BUTTON_PART_SETTER(const TsInterfaceTriState &, SetHilite), false, false, 0},
    {kTsPropertyMenuMode, false, kTsPropertyTypeEnum, &TsButton::kMenuModeTypeInfo, TS_BUTTON_GETTER(int32_t, GetMenuMode), TS_BUTTON_SETTER(int32_t, SetMenuMode), false, false, 0},
    {kTsPropertyHilite, false, kTsPropertyTypeBool, nullptr, nullptr, reinterpret_cast<TsPropertyThunk>(&TsButtonChunkSetThunk<&TsButton::SetHiliteOfCharChunk>), false, false, kTsPropertyChunkChar},
    {kTsPropertyDisabled, false, kTsPropertyTypeBool, nullptr, nullptr, reinterpret_cast<TsPropertyThunk>(&TsButtonChunkSetThunk<&TsButton::SetDisabledOfCharChunk>), false, false, kTsPropertyChunkChar},
    {kTsPropertyEnabled, false, kTsPropertyTypeBool, nullptr, nullptr, reinterpret_cast<TsPropertyThunk>(&TsButtonChunkSetThunk<&TsButton::SetEnabledOfCharChunk>), false, false, kTsPropertyChunkChar},
};

// Chains to the control's table, so this one lists just what the button adds or answers itself.
// The count is computed from the array and follows any row added to it.
const TsPropertyTable TsButton::kPropertyTable = {&TsControl::kPropertyTable,
                                                  sizeof(TsButton::kProperties) / sizeof(TsButton::kProperties[0]),
                                                  TsButton::kProperties};

// [SECTION] Flags and states

// Each sets its flag bit and redraws when it changed; the [m_layer] ones
// first mark the layer attributes for recomputation.
#define TS_BUTTON_FLAG_ACCESSORS(m_name, m_bit, m_layer)                                                           \
    void TsButton::Get##m_name(TsExecContext &, bool &r_value) { r_value = (m_flags & (m_bit)) != 0; }           \
    void TsButton::Set##m_name(TsExecContext &, bool p_value)                                                     \
    {                                                                                                             \
        if (!changeflag(p_value, m_bit))                                                                          \
            return;                                                                                               \
        if (m_layer)                                                                                              \
            m_layer_attrs |= kTsLayerAttrsRecompute;                                                              \
        redrawall();                                                                                              \
    }

// Apart from its own property, this flag matters to an open cascade: namedmenumfocus closes the
// cascade when the pointer moves elsewhere in the menu that holds it if autoArm is set, and leaves
// it open otherwise.
TS_BUTTON_FLAG_ACCESSORS(AutoArm, kTsButtonFlagAutoArm, false)
TS_BUTTON_FLAG_ACCESSORS(AutoHilite, kTsButtonFlagAutoHilite, false)
TS_BUTTON_FLAG_ACCESSORS(ArmFill, kTsButtonFlagArmFill, false)
TS_BUTTON_FLAG_ACCESSORS(HiliteFill, kTsButtonFlagHiliteFill, false)
TS_BUTTON_FLAG_ACCESSORS(ShowHilite, kTsButtonFlagShowHilite, false)
TS_BUTTON_FLAG_ACCESSORS(SharedHilite, kTsButtonFlagSharedHilite, false)
TS_BUTTON_FLAG_ACCESSORS(ArmBorder, kTsButtonFlagArmBorder, true)
TS_BUTTON_FLAG_ACCESSORS(HiliteBorder, kTsButtonFlagHiliteBorder, true)
TS_BUTTON_FLAG_ACCESSORS(ShowIcon, kTsButtonFlagShowIcon, true)
TS_BUTTON_FLAG_ACCESSORS(ShowName, kTsButtonFlagShowName, true)
#undef TS_BUTTON_FLAG_ACCESSORS

void TsButton::GetArm(TsExecContext &, bool &r_value)
{
    // This is the state bit that opennamedmenu sets and closemenu clears when asked to disarm, so
    // a script sees a button with an open named menu as armed.
    r_value = getstate(kTsButtonStateArmed) != 0;
}

void TsButton::SetArm(TsExecContext &, bool p_value)
{
    if (changestate(p_value, kTsButtonStateArmed))
        redrawall();
}

void TsButton::GetVisited(TsExecContext &, bool &r_value)
{
    r_value = getstate(kTsButtonStateVisited) != 0;
}

void TsButton::SetVisited(TsExecContext &, bool p_value)
{
    // The same bit is set by namedmenuup when a second click closes a held pulldown, so it changes
    // without this setter too.
    bool t_changed = changestate(p_value, kTsButtonStateVisited);
    // The icon may depend on the visited state, so it is chosen again before the redraw; otherwise
    // the button would be drawn with the icon of the old state.
    reseticon();
    if (t_changed)
        redrawall();
}

void TsButton::GetDefault(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsButtonFlagDefault) != 0;
}

// Two bits are involved: the flag is the property itself, and kTsButtonStateShowDefault tells
// whether the button currently shows as the default one. A closed button changes just the flag and
// leaves the card alone.
void TsButton::SetDefault(TsExecContext &, bool p_value)
{
    // changeflag comes first in the test so that the flag is stored even when the button is closed
    // and the rest is skipped.
    if (!changeflag(p_value, kTsButtonFlagDefault) || m_open_count == 0)
        return;
    // The shown state can already agree with the new flag, and then neither the card nor the layer
    // has anything to hear.
    if ((getstate(kTsButtonStateShowDefault) != 0) == p_value)
        return;
    // Has to be read before the state bit changes, because the layer call at the end needs the
    // earlier value to compare with the new one.
    int16_t t_old = gettransient();
    TsStack *t_stack = TsStackFromObject(getstack());
    TsCard *t_card = t_stack != nullptr ? t_stack->getcurcard() : nullptr;
    if (p_value)
    {
        if (t_card != nullptr)
            t_card->setdefbutton(this);
        m_state |= kTsButtonStateShowDefault;
    }
    else
    {
        // The card lets go of the button while its state bit is still set, and the bit is cleared
        // afterwards. The branch above has the same order: the card first, then the bit.
        if (t_card != nullptr)
            t_card->freedefbutton(this);
        m_state &= ~kTsButtonStateShowDefault;
    }
    layer_transientchangedandredrawall(t_old);
}

// [SECTION] Style

void TsButton::GetStyle(TsExecContext &, int32_t &r_style)
{
    uint8_t t_code = getstyle();
    if (t_code == kTsButtonStyleStandard)
    {
        // Style code 0 covers four looks, told apart by flags, and the order of the tests decides
        // between them. Without opaque the look is transparent whatever the other flags say; with
        // it, shadow wins over the border, and an opaque button with neither is "opaque".
        if ((m_flags & kTsButtonFlagOpaque) == 0)
            r_style = kTsButtonStyleValueTransparent;
        else if ((m_flags & kTsButtonFlagShadow) != 0)
            r_style = kTsButtonStyleValueShadow;
        else if ((m_flags & kTsButtonFlagShowBorder) != 0)
            r_style = kTsButtonStyleStandard;
        else
            r_style = kTsButtonStyleValueOpaque;
        return;
    }
    if (t_code == kTsButtonStyleMenu)
    {
        // In a stack for which hcaddress() holds, a menu button reads back as "popup" rather than
        // "menu". SetStyle accepts both for the same style, so a value read here can be set again.
        TsStack *t_stack = TsStackFromObject(getstack());
        r_style = t_stack != nullptr && t_stack->hcaddress() ? int32_t(kTsButtonStyleValuePopup) : int32_t(kTsButtonStyleMenu);
        return;
    }
    r_style = t_code;
}

void TsButton::SetStyle(TsExecContext &, int32_t p_style)
{
    // The style code, showBorder, opaque, shadow and the alignment go first.
    m_flags &= ~uint32_t(0x6E7);
    // The entry belongs to a combo box, so it goes whatever the new style is. The menu case below
    // makes a new one when the mode still asks for it.
    if (m_entry != nullptr)
        deleteentry();
    // The lowest three bits of each constant are the style code, free to be set because the mask
    // above cleared them: 0x40000261 ends in 1 for roundrect, 0x20000265 in 5 for menu, 0xE0000267
    // in 7 for rectangle. Code 0 leaves them clear, as in 0x60000240 for opaque.
    switch (p_style)
    {
    case kTsButtonStyleStandard:
        m_flags |= 0xE0000260;
        break;
    case kTsButtonStyleRoundRect:
        m_flags |= 0x40000261;
        break;
    case kTsButtonStyleCheckbox:
        m_flags |= kTsButtonStyleCheckbox;
        break;
    case kTsButtonStyleRadio:
        m_flags |= kTsButtonStyleRadio;
        // Choosing the radio style turns sharedHilite off. SetSharedHilite can turn it on again,
        // so a script that wants both must set the style first.
        m_flags &= ~kTsButtonFlagSharedHilite;
        break;
    case kTsButtonStyleMenu:
    case kTsButtonStyleValuePopup:
        m_flags |= 0x20000265;
        // The menu mode may have been set while the button had another style. The parts that the
        // mode needs, the entry or the tabs, are therefore made here as well as in SetMenuMode,
        // and the two properties can be set in either order.
        if (m_menumode == kTsButtonMenuComboBox)
            createentry();
        if (m_menumode == kTsButtonMenuTabbed)
            settabs();
        break;
    case kTsButtonStyleOval:
        m_flags |= 0x40000006;
        break;
    case kTsButtonStyleRectangle:
        m_flags |= 0xE0000267;
        break;
    case kTsButtonStyleValueTransparent:
        // Transparent needs no more than the alignment: with opaque cleared by the mask and style
        // code 0, GetStyle already answers transparent.
        m_flags |= kTsButtonFlagAlignCenter;
        break;
    case kTsButtonStyleValueShadow:
        m_flags |= 0xE00002E0;
        break;
    case kTsButtonStyleValueOpaque:
        m_flags |= 0x60000240;
        break;
    // A value without a case leaves the cleared flags as they are. The number 2, for instance,
    // names no style in the table and would give a button that reads back as transparent.
    default:
        break;
    }
    m_layer_attrs |= kTsLayerAttrsRecompute;
    redrawall();
}

// [SECTION] Label

void TsButton::GetLabel(TsExecContext &, TsStringRef &r_label)
{
    // Text typed into a combo box's entry must reach m_label before the label is read, or the
    // caller would get the label as it was before the typing.
    getentrytext();
    // The caller receives a reference of its own and has to release it. The getters for text and
    // names in this section of the program all do this, and give an empty value rather than null
    // when the member is unset.
    r_label = TsValueRetain(m_label != nullptr ? m_label : kTsEmptyString);
}

void TsButton::GetEffectiveLabel(TsExecContext &, TsStringRef &r_label)
{
    r_label = TsValueRetain(getlabeltext());
}

void TsButton::SetLabel(TsExecContext &, TsStringRef p_label)
{
    // The entry's text is fetched first so that the comparison below is with what the button now
    // shows. Otherwise setting back the old label after some typing would look like no change and
    // be ignored.
    getentrytext();
    TsStringRef t_old = m_label != nullptr ? m_label : kTsEmptyString;
    if (TsStringIsEqualTo(t_old, p_label, kTsUnicodeCompareOptionExact))
        return;
    // The equality test has returned if p_label is the very string held in m_label, so releasing
    // the old one cannot drop the string about to be retained.
    if (m_label != nullptr)
        TsValueRelease(m_label);
    m_label = TsValueRetain(p_label);
    // The flag means that there is a label of its own, so an empty label clears it. The flag and
    // the string must be changed together, as takepick also does after a pick.
    if (TsStringIsEmpty(p_label))
        m_flags &= ~kTsButtonFlagHasLabel;
    else
        m_flags |= kTsButtonFlagHasLabel;
    // A combo box shows its label as the text of the entry, so the two are kept the same.
    if (m_entry != nullptr)
        m_entry->settext(0, m_label, false);
    // The old mnemonic is cleared before a new one is set up from the changed label; in the other
    // order the clearing would undo the new one.
    clearmnemonic();
    setupmnemonic();
    redrawall();
}

void TsButton::GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label)
{
    if (!TsStringEncode(m_label != nullptr ? m_label : kTsEmptyString, kTsStringEncodingUTF16, false, r_label))
        ctxt.SetExecStat(ES_ERROR);
}

void TsButton::GetEffectiveUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_label)
{
    if (!TsStringEncode(getlabeltext(), kTsStringEncodingUTF16, false, r_label))
        ctxt.SetExecStat(ES_ERROR);
}

void TsButton::SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_label)
{
    TsStringRef t_label = nullptr;
    if (!TsStringDecode(p_label, kTsStringEncodingUTF16, false, t_label))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // SetLabel retains the string for itself, so the reference made by the decoding is released
    // here. When the decoding fails the label stays as it was and the context gets the error.
    SetLabel(ctxt, t_label);
    TsValueRelease(t_label);
}

void TsButton::GetLabelWidth(TsExecContext &, uint32_t &r_width)
{
    r_width = m_labelwidth;
}

void TsButton::SetLabelWidth(TsExecContext &, uint32_t p_width)
{
    // Zero means no label width and clears the flag. For an option menu the width also places the
    // open menu: with a button 100 wide and a label width of 30, the Motif look gives 100 - 24 -
    // 30 = 46 for the menu's width and moves it 32 to the right (30 and 2 more).
    m_labelwidth = uint16_t(p_width);
    if (m_labelwidth != 0)
        m_flags |= kTsButtonFlagHasLabelWidth;
    else
        m_flags &= ~kTsButtonFlagHasLabelWidth;
    redrawall();
}

void TsButton::GetFamily(TsExecContext &, uint32_t &r_family)
{
    r_family = m_family;
}

void TsButton::SetFamily(TsExecContext &, uint32_t p_family)
{
    // Nothing but the number changes here: no hilite is adjusted and nothing is redrawn.
    m_family = uint16_t(p_family);
}

void TsButton::SetName(TsExecContext &ctxt, TsStringRef p_name)
{
    TsControl::SetName(ctxt, p_name);
    // When the control rejects the name, the entry and the mnemonic must keep matching the old
    // one, so the method stops here.
    if (ctxt.HasError())
        return;
    // The entry speaks for the button under its name.
    if (m_entry != nullptr)
        m_entry->setname(m_name != nullptr ? m_name : kTsEmptyName);
    // The mnemonic is worked out again after a change of name just as after a change of label.
    clearmnemonic();
    setupmnemonic();
}

// [SECTION] Menu settings

void TsButton::GetMenuHistory(TsExecContext &, uint32_t &r_line)
{
    r_line = m_menuhistory;
}

void TsButton::SetMenuHistory(TsExecContext &, uint32_t p_line)
{
    // Uses setmenuhistory, while a pick from a named menu stores its line through
    // setmenuhistoryprop. SetText puts the line back to 1 when the text changes.
    setmenuhistory(p_line);
}

// Writes through the pointer it is given and does not replace it, so the caller must pass one that
// points at storage. After SetMenuLines with null the value read is 5.
void TsButton::GetMenuLines(TsExecContext &, uint32_t *&r_lines)
{
    *r_lines = m_menulines;
}

void TsButton::SetMenuLines(TsExecContext &, uint32_t *p_lines)
{
    // Null is the property set to empty. The flag then goes and the number returns to 5, so the
    // flag is what tells a chosen 5 from the default one.
    if (p_lines != nullptr)
    {
        m_menulines = uint16_t(*p_lines);
        m_flags |= kTsButtonFlagHasMenuLines;
    }
    else
    {
        m_flags &= ~kTsButtonFlagHasMenuLines;
        m_menulines = 5;
    }
}

void TsButton::GetMenuButton(TsExecContext &, uint32_t &r_button)
{
    r_button = m_menubutton;
}

void TsButton::SetMenuButton(TsExecContext &, uint32_t p_button)
{
    // Zero accepts every mouse button in namedmenumdown; any other value refuses the rest, so with
    // 1 stored a press of button 3 returns false. Pulldowns hand their menu over to each other
    // just when their numbers are equal, as canswitchmenuto checks.
    m_menubutton = uint8_t(p_button);
}

void TsButton::GetMenuName(TsExecContext &, TsNameRef &r_name)
{
    r_name = TsValueRetain(m_menuname != nullptr ? m_menuname : kTsEmptyName);
}

// The name is not compared with the old one, so setting the same name again also lets the menu go
// and has it found afresh. The old menu is freed while the old name is still in place.
void TsButton::SetMenuName(TsExecContext &, TsNameRef p_name)
{
    // The stack the old name found is let go.
    if (m_menu_stack != nullptr)
        freemenu(true);
    if (m_menuname != nullptr)
        TsValueRelease(m_menuname);
    // An empty name is kept as an empty name and not as null, which is why code that asks whether
    // a menu is named has to test for both, as namedmenumfocus does.
    m_menuname = TsValueRetain(p_name);
    // The named stack's items bring their accelerators while the button is
    // shown.
    if (m_open_count != 0)
        installnamedaccels();
}

void TsButton::GetMenuMode(TsExecContext &, int32_t &r_mode)
{
    r_mode = m_menumode;
}

void TsButton::SetMenuMode(TsExecContext &, int32_t p_mode)
{
    // The entry is removed while the old mode is still stored, and one is made again below if the
    // new mode is also combobox.
    if (m_entry != nullptr)
        deleteentry();
    m_menumode = uint8_t(p_mode);
    // Tabs need both the tabbed mode and the menu style. A tabbed mode on another style frees them
    // for now, and SetStyle builds them once the style becomes menu.
    if (m_menumode == kTsButtonMenuTabbed && getstyle() == kTsButtonStyleMenu)
        settabs();
    else
        freetabs();
    if (m_menumode == kTsButtonMenuComboBox)
        createentry();
    redrawall();
}

void TsButton::GetText(TsExecContext &, TsStringRef &r_text)
{
    r_text = TsValueRetain(m_menustring != nullptr ? m_menustring : kTsEmptyString);
}

void TsButton::SetText(TsExecContext &, TsStringRef p_text)
{
    TsStringRef t_old = m_menustring != nullptr ? m_menustring : kTsEmptyString;
    if (TsStringIsEqualTo(t_old, p_text, kTsUnicodeCompareOptionExact))
    {
        // Equal text leaves the menu and menuHistory alone, but the label may have moved away from
        // the text since, so it is still reset. A redraw follows if that changed it.
        if (resetlabel())
            redrawall();
        return;
    }
    if (m_menustring != nullptr)
        TsValueRelease(m_menustring);
    m_menustring = TsValueRetain(p_text);
    if (TsStringIsEmpty(p_text))
        m_flags &= ~kTsButtonFlagHasMenuText;
    else
        m_flags |= kTsButtonFlagHasMenuText;
    // The old line number may not exist in the new text, so the choice starts at the first item.
    // This comes before resetlabel, which then works with the new text and line together.
    m_menuhistory = 1;
    // A pulldown's accelerators follow its new text, and the first text of
    // a shown button brings them too (its menu is made when it opens).
    if (m_menu_accels)
    {
        // The menu made from the old text is dropped. A shown button finds its menu again at once,
        // so that its accelerators do not stay missing until the menu is next opened; a closed
        // button leaves that for later.
        freemenu(true);
        if (m_open_count != 0)
            findmenu(true);
    }
    else if (m_open_count != 0)
        registermenuaccels();
    // The result is kept for the redraw test at the end, because the parent group has to be told
    // of the new text even when the label did not change.
    bool t_changed = resetlabel();
    // A menu bar's group rebuilds its menus when a menu's text changes.
    if (m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup)
        m_parent->setstate(true, kTsGroupStateMenusChanged);
    // A tabbed button is redrawn even with an unchanged label, since its tabs follow the text.
    if (t_changed || istabbed())
        redrawall();
}

void TsButton::GetUnicodeText(TsExecContext &ctxt, TsDataRef &r_text)
{
    if (!TsStringEncode(m_menustring != nullptr ? m_menustring : kTsEmptyString, kTsStringEncodingUTF16, false,
                        r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void TsButton::SetUnicodeText(TsExecContext &ctxt, TsDataRef p_text)
{
    TsStringRef t_text = nullptr;
    if (!TsStringDecode(p_text, kTsStringEncodingUTF16, false, t_text))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // SetText keeps a reference of its own, so the decoded string is released here. A failed
    // decoding leaves the text, the menu and menuHistory untouched.
    SetText(ctxt, t_text);
    TsValueRelease(t_text);
}

// [SECTION] Accelerator and mnemonic

void TsButton::GetAcceleratorText(TsExecContext &, TsStringRef &r_text)
{
    r_text = TsValueRetain(m_acceltext != nullptr ? m_acceltext : kTsEmptyString);
}

void TsButton::SetAcceleratorText(TsExecContext &, TsStringRef p_text)
{
    TsStringRef t_old = m_acceltext != nullptr ? m_acceltext : kTsEmptyString;
    if (TsStringIsEqualTo(t_old, p_text, kTsUnicodeCompareOptionExact))
        return;
    if (m_acceltext != nullptr)
        TsValueRelease(m_acceltext);
    m_acceltext = TsValueRetain(p_text);
    // This text is for show: it is stored and drawn, and no key is registered from it. The key
    // that works is the one given to SetAcceleratorKey.
    redrawall();
}

void TsButton::GetUnicodeAcceleratorText(TsExecContext &ctxt, TsDataRef &r_text)
{
    if (!TsStringEncode(m_acceltext != nullptr ? m_acceltext : kTsEmptyString, kTsStringEncodingUTF16, false, r_text))
        ctxt.SetExecStat(ES_ERROR);
}

void TsButton::GetAcceleratorKey(TsExecContext &ctxt, TsStringRef &r_key)
{
    r_key = nullptr;
    // Codes from 256 up are keys with a name, while 1 to 255 are single characters, so 83 reads as
    // "S". Zero means no accelerator and leaves r_key null, which the optional string type takes
    // as empty.
    if (m_accelkey >= 256)
    {
        const char *t_name = TsLookupAcceleratorName(m_accelkey);
        // A code without a name is no error: r_key stays null and the property reads as empty.
        if (t_name != nullptr && !TsStringCreateWithCString(t_name, r_key))
            ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (m_accelkey != 0)
    {
        char_t t_char = char_t(m_accelkey);
        if (!TsStringCreateWithNativeChars(&t_char, 1, r_key))
            ctxt.SetExecStat(ES_ERROR);
    }
}

// Registers the changed accelerator with the stacks.
static void TsButtonChangeAccelerator(TsButton *p_button, uint16_t p_key, uint8_t p_mods)
{
    // With no list of stacks there is nobody to tell; the button's own members already hold the
    // new key.
    if (Tsstacks != nullptr)
        Tsstacks->changeaccelerator(p_button, p_key, p_mods);
}

void TsButton::SetAcceleratorKey(TsExecContext &, TsStringRef p_key)
{
    if (p_key == nullptr || TsStringIsEmpty(p_key))
        m_accelkey = 0;
    else
    {
        // The first character is the answer for a single character and the fallback for longer
        // text. A known key name replaces it with the code found below; an unknown one such as
        // "Foo" leaves "F", which is 70.
        m_accelkey = TsStringGetCharAtIndex(p_key, 0);
        if (TsStringGetLength(p_key) > 1)
        {
            uint32_t t_code = TsLookupAcceleratorKeysym(p_key);
            if (t_code != 0)
                m_accelkey = uint16_t(t_code);
        }
    }
    // Also called with key 0, so that the stacks hear when an accelerator is taken away.
    TsButtonChangeAccelerator(this, m_accelkey, m_accelmods);
}

void TsButton::GetAcceleratorModifiers(TsExecContext &, uint32_t &r_mods)
{
    r_mods = m_accelmods;
}

void TsButton::SetAcceleratorModifiers(TsExecContext &, uint32_t p_mods)
{
    // Bit 4 folds into command and "option" (bit 5) into alt.
    if ((p_mods & 0x10) != 0)
        p_mods |= 0x2;
    if ((p_mods & 0x20) != 0)
        p_mods |= 0x4;
    // Four bits are kept, after the folding. "shift,option" arrives as 0x21, becomes 0x25 when bit
    // 5 adds alt, and is stored as 0x05, which reads back as shift and alt. Masking before the
    // folding would lose option.
    m_accelmods = uint8_t(p_mods & 0x0F);
    TsButtonChangeAccelerator(this, m_accelkey, m_accelmods);
}

void TsButton::GetMnemonic(TsExecContext &, uint32_t &r_mnemonic)
{
    r_mnemonic = m_mnemonic;
}

void TsButton::SetMnemonic(TsExecContext &, uint32_t p_mnemonic)
{
    // Clearing comes while m_mnemonic still holds the old value and setting up after the new one
    // is stored. Both steps depend on the member, so the order matters.
    clearmnemonic();
    m_mnemonic = uint8_t(p_mnemonic);
    setupmnemonic();
    redrawall();
}

// [SECTION] Icons

void TsButton::GetIconOf(TsButtonIcon p_slot, TsInterfaceButtonIcon &r_icon)
{
    // The icon is given by id here even if it was set by name, because SetIconOf keeps the id and
    // not the name. No name is retained, so the record owns nothing.
    r_icon.kind = 0;
    r_icon.id = geticonid(p_slot);
    r_icon.name = nullptr;
}

void TsButton::SetIconOf(TsExecContext &, TsButtonIcon p_slot, const TsInterfaceButtonIcon &p_icon)
{
    // Makes room for the ids if the button has none yet. The rest of the method must not leave an
    // array without any icon behind: other code takes a non-null m_icons together with showIcon as
    // a sign that there is an icon to look for.
    allocicons();
    if (m_icons == nullptr)
        return;
    uint32_t t_id = p_icon.kind == 0 ? p_icon.id : 0;
    if (p_icon.kind == 1 && p_icon.name != nullptr)
    {
        // An image of that name in the button's stack.
        TsStack *t_stack = TsStackFromObject(getstack());
        TsObject *t_image = t_stack != nullptr ? t_stack->getobjname(kTsObjectTypeImage, p_icon.name) : nullptr;
        // A name that matches no image gives 0, the same as no icon, so a misspelt name removes
        // the icon in this slot without an error. The name is looked up once, now; renaming the
        // image later does not affect the button.
        t_id = t_image != nullptr ? t_image->getid() : 0;
    }
    if (t_id != m_icons->ids[p_slot])
    {
        m_icons->ids[p_slot] = t_id;
        // The flags cover all the slots together, so clearing one icon must not hide the others.
        // With ids in two slots and one set to 0, the other keeps the array and the flags.
        bool t_any = false;
        for (uint32_t i = 0; i < kTsButtonIconCount; i++)
            t_any = t_any || m_icons->ids[i] != 0;
        if (t_any)
        {
            // Setting any icon also turns showIcon on, even if a script had turned it off. The
            // flags come before reseticon so that it chooses with them in place.
            m_flags |= kTsButtonFlagHasIcons | kTsButtonFlagShowIcon;
            reseticon();
        }
        else
        {
            // The last icon is gone: both flags are cleared along with the array, so that no flag
            // promises an icon that m_icons no longer holds.
            m_flags &= ~(kTsButtonFlagHasIcons | kTsButtonFlagShowIcon);
            freeicons();
        }
    }
    else
    {
        // The id is unchanged, but allocicons may just have made an empty array, as when 0 is set
        // on a button without icons. It is freed again here, while an array with some id in it
        // stays.
        bool t_any = false;
        for (uint32_t i = 0; i < kTsButtonIconCount; i++)
            t_any = t_any || m_icons->ids[i] != 0;
        if (!t_any)
            freeicons();
    }
    redrawall();
}

void TsButton::GetIconGravity(TsExecContext &, int32_t &r_gravity)
{
    r_gravity = m_icon_gravity & 0x0F;
}

void TsButton::SetIconGravity(TsExecContext &, int32_t p_gravity)
{
    // Just the low four bits are stored, matching the mask in the getter; the named values 0 to 12
    // all fit.
    m_icon_gravity = uint8_t(p_gravity & 0x0F);
    redrawall();
}

// [SECTION] Hilite

void TsButton::GetHilite(TsExecContext &, uint32_t p_part, TsInterfaceTriState &r_hilite)
{
    // An open button shows the mixed state of its current card.
    if (m_open_count != 0 && getstate(kTsButtonStateMixed) != 0 && (p_part == 0 || p_part == currentcardid()))
    {
        // Kind 0 stands for mixed, and the value beside it has no meaning. Kind 1 is a plain true
        // or false.
        r_hilite.kind = 0;
        r_hilite.value = false;
        return;
    }
    r_hilite.kind = 1;
    // Just 1 counts as hilited; anything else gethilite may return reads as false.
    r_hilite.value = gethilite(p_part) == 1;
}

void TsButton::SetHilite(TsExecContext &, uint32_t p_part, const TsInterfaceTriState &p_hilite)
{
    // The three states as sethilite takes them: 2 for mixed, 1 for on, 0 for off. The kind is
    // tested first because the value of a mixed record means nothing.
    uint8_t t_value = p_hilite.kind == 0 ? 2 : p_hilite.value ? 1 : 0;
    if (!sethilite(p_part, t_value))
        return;
    // Other radio buttons are turned off just when this one is now hilited; turning a button off
    // must not disturb them. In a group the group does it for the given part first, and then the
    // button's own radio() runs.
    if (getstate(kTsButtonStateHilited) != 0)
    {
        if (isradiobutton() && m_parent != nullptr && m_parent->gettype() == kTsObjectTypeGroup)
            static_cast<TsGroup *>(m_parent)->radio(p_part, this);
        radio();
    }
    // The hilite may call for a different icon, so the icon is chosen again before the button is
    // drawn.
    reseticon();
    redrawall();
}

// [SECTION] Formatted size

void TsButton::GetFormattedWidth(TsExecContext &, int32_t &r_width)
{
    // A closed button answers 0, not an estimate, so a script must ask while the button is open.
    r_width = 0;
    if (m_open_count == 0)
        return;
    int32_t t_width = 0;
    TsStringRef t_label = getlabeltext();
    if (t_label != nullptr && !TsStringIsEmpty(t_label))
    {
        TsNameRef t_name = nullptr;
        uint16_t t_size = 0, t_style = 0;
        getfontattsnew(t_name, t_size, t_style);
        TsFont *t_font = nullptr;
        int32_t t_text = 0;
        // If the font cannot be made the text counts as 0 wide, and the result still includes the
        // margins. The font is released as soon as the text is measured.
        if (t_name != nullptr && TsFontCreate(t_name, TsFontStyleFromTextStyle(t_style), t_size, t_font))
        {
            t_text = TsFontMeasureText(t_font, t_label, TsGAffineTransformMakeIdentity());
            TsFontRelease(t_font);
        }
        // The margins count just when there is a label. With margins of 4 on each side and text 50
        // wide this gives 58; a button without a label starts from 0.
        t_width = m_left_margin + m_right_margin + t_text;
    }
    // An icon does not add to the width: the wider of icon and label wins. Without one, a checkbox
    // or radio button adds its left margin again and 13 more, so the 58 above becomes 58 + 4 + 13
    // = 75, and an empty label gives 17.
    if ((m_flags & kTsButtonFlagShowIcon) != 0 && m_icons != nullptr)
    {
        // The icon for the present state must be chosen first, because geticonimage is measured
        // right after it and the states may have icons of different sizes.
        reseticon();
        TsImage *t_icon = geticonimage();
        if (t_icon != nullptr && int32_t(t_icon->getrect().width) > t_width)
            t_width = t_icon->getrect().width;
    }
    else if (getstyle() == kTsButtonStyleCheckbox || getstyle() == kTsButtonStyleRadio)
        t_width += m_left_margin + 13;
    // Menus need room beside the label. A cascade adds as much as the button is high, and an
    // option menu one and a half times its arrow area, 12 + 6 = 18, so 58 becomes 76.
    if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuCascade)
        t_width += m_rect.height;
    else if (getstyle() == kTsButtonStyleMenu && m_menumode == kTsButtonMenuOption)
        t_width = t_width + kTsButtonOptionWidth + kTsButtonOptionWidth / 2;
    r_width = t_width;
}

void TsButton::GetFormattedHeight(TsExecContext &, int32_t &r_height)
{
    r_height = 0;
    if (m_open_count == 0)
        return;
    int32_t t_ascent = 0, t_descent = 0;
    // Without the hook the ascent and descent stay 0 and the height comes from the margins alone.
    if (Tsobjectfontmetricshook != nullptr)
        Tsobjectfontmetricshook(this, t_ascent, t_descent);
    // Counts one line of text, and does so even for an empty label, unlike the width. With margins
    // of 4 and 4, an ascent of 12 and a descent of 3 the result is 23.
    int32_t t_height = m_top_margin + m_bottom_margin + t_ascent + t_descent;
    if ((m_flags & kTsButtonFlagShowIcon) != 0 && m_icons != nullptr)
    {
        reseticon();
        TsImage *t_icon = geticonimage();
        // The taller of icon and text wins, with no margin added around the icon: one 32 high
        // turns the 23 above into 32, and one 16 high changes nothing.
        if (t_icon != nullptr && int32_t(t_icon->getrect().height) > t_height)
            t_height = t_icon->getrect().height;
    }
    else
    {
        // Without an icon a checkbox or radio button is at least 13 high, the same 13 that the
        // width allows for.
        if ((getstyle() == kTsButtonStyleCheckbox || getstyle() == kTsButtonStyleRadio) && t_height < 13)
            t_height = 13;
        if (istabbed())
            t_height += 8;
    }
    r_height = t_height;
}
