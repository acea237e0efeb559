// The graphic's property table and its accessors: shape, stroke, arrows,
// markers, label and edit mode; points, relative and effective points,
// marker points and dashes; the fill and stroke gradients as arrays or one
// key at a time; and the colour and pattern setters that drop a gradient.

#include "controls/graphic.h"

#include "script/error_codes.h"
#include "script/geometry.h"

#include <algorithm>
#include <cstring>

// [SECTION] Row thunks

static TsGraphic *TsGraphicFromTarget(void *p_target)
{
    // Each row's target arrives as a TsObjectIndexPtr, keyed or not, so the object is reached
    // through its object field. The static_cast does no runtime check: the rows may only be run on
    // a target whose object really is a TsGraphic.
    return static_cast<TsGraphic *>(static_cast<TsObjectIndexPtr *>(p_target)->object);
}

// The accessor is a template argument, so each property gets its own plain function whose address
// fits in a table row. TsPropertyOut maps the accessor's type to the one the caller passes, and
// its get gives the reference that the accessor writes through.
template <typename A, void (TsGraphic::*F)(TsExecContext &, A &)>
static void TsGraphicGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    (TsGraphicFromTarget(p_target)->*F)(ctxt, TsPropertyOut<A>::get(r_value));
}

// Mirror of TsGraphicGetThunk for writes: TsPropertyIn turns the caller's argument into the A that
// the setter expects. Errors travel back through ctxt, since the thunk itself returns nothing.
template <typename A, void (TsGraphic::*F)(TsExecContext &, A)>
static void TsGraphicSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    (TsGraphicFromTarget(p_target)->*F)(ctxt, TsPropertyIn<A>::get(p_value));
}

// The record rows: one key (the reference's), or the whole record (the
// empty name).
template <void (TsGraphic::*F)(TsExecContext &, TsNameRef, TsExecValue &), bool KEYED>
static void TsGraphicGetRecordThunk(TsExecContext &ctxt, void *p_target, TsExecValue &r_value)
{
    // KEYED is fixed at compile time, so the unkeyed instance never reads the index field. A keyed
    // reference whose index is null falls back to the empty name on the next line, and so acts on
    // the whole record.
    TsNameRef t_key = KEYED ? static_cast<TsObjectIndexPtr *>(p_target)->index : nullptr;
    (TsGraphicFromTarget(p_target)->*F)(ctxt, t_key != nullptr ? t_key : kTsEmptyName, r_value);
}

// The write side follows the same convention as the record getter: the setter sees one key, or the
// empty name for the whole record, and so needs no separate entry point for the two forms.
template <void (TsGraphic::*F)(TsExecContext &, TsNameRef, TsExecValue), bool KEYED>
static void TsGraphicSetRecordThunk(TsExecContext &ctxt, void *p_target, TsExecValue p_value)
{
    // A null name must not get through to the member, because the gradient accessors pass the key
    // straight to TsNameIsEmpty.
    TsNameRef t_key = KEYED ? static_cast<TsObjectIndexPtr *>(p_target)->index : nullptr;
    (TsGraphicFromTarget(p_target)->*F)(ctxt, t_key != nullptr ? t_key : kTsEmptyName, p_value);
}

// List getters hand back a count and an array that the accessor allocates. An empty list is a
// count of 0 with a null pointer, which the accessors below set up before they try to allocate.
template <typename A, void (TsGraphic::*F)(TsExecContext &, uindex_t &, A *&)>
static void TsGraphicGetListThunk(TsExecContext &ctxt, void *p_target, uindex_t &r_count, A *&r_values)
{
    (TsGraphicFromTarget(p_target)->*F)(ctxt, r_count, r_values);
}

// The incoming array is const and is only lent for the call; SetMarkerPoints and SetDashes, for
// example, make their own copy before they store anything.
template <typename A, void (TsGraphic::*F)(TsExecContext &, uindex_t, const A *)>
static void TsGraphicSetListThunk(TsExecContext &ctxt, void *p_target, uindex_t p_count, const A *p_values)
{
    (TsGraphicFromTarget(p_target)->*F)(ctxt, p_count, p_values);
}

// The casts in these macros erase the thunk's signature, so the compiler no longer checks a row.
// The caller has to call the thunk with the signature that belongs to the row's property type,
// which means the type named in the macro and the type column must be changed together.
#define TS_GRAPHIC_GETTER(m_type, m_method)                                                                        \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicGetThunk<m_type, &TsGraphic::m_method>)
#define TS_GRAPHIC_SETTER(m_type, m_method)                                                                        \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicSetThunk<m_type, &TsGraphic::m_method>)
// The m_keyed argument has to agree with the row it stands in: each gradient has one row for
// access by key, built with true, and one for the whole record, built with false, both leading to
// the same member function.
#define TS_GRAPHIC_RECORD_GETTER(m_method, m_keyed)                                                                \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicGetRecordThunk<&TsGraphic::m_method, m_keyed>)
#define TS_GRAPHIC_RECORD_SETTER(m_method, m_keyed)                                                                \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicSetRecordThunk<&TsGraphic::m_method, m_keyed>)
#define TS_GRAPHIC_LIST_GETTER(m_type, m_method)                                                                   \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicGetListThunk<m_type, &TsGraphic::m_method>)
#define TS_GRAPHIC_LIST_SETTER(m_type, m_method)                                                                   \
    reinterpret_cast<TsPropertyThunk>(&TsGraphicSetListThunk<m_type, &TsGraphic::m_method>)

// [SECTION] Type information

static const TsExecEnumTypeElementInfo kTsGraphicFillRuleElements[] = {
    {"none", kTsGraphicFillRuleNone, false},
    {"nonzero", kTsGraphicFillRuleNonZero, false},
    {"evenodd", kTsGraphicFillRuleEvenOdd, false},
};
// The element count is written by hand in these type records, here 3. When a row is added to or
// removed from the element array, the number must change too, or the new name is not found or the
// reader runs past the end.
const TsExecEnumTypeInfo TsGraphic::kFillRuleTypeInfo = {"Interface.GraphicFillRule", 3, kTsGraphicFillRuleElements};

static const TsExecEnumTypeElementInfo kTsGraphicEditModeElements[] = {
    {"none", kTsEditModeNone, false},
    {"fillgradient", kTsEditModeFillGradient, false},
    {"strokegradient", kTsEditModeStrokeGradient, false},
    {"polygon", kTsEditModePolygon, false},
};
// The tool object reports its mode through type(), and GetEditMode returns that number, so a new
// kind of tool needs a row here to have a name in scripts.
const TsExecEnumTypeInfo TsGraphic::kEditModeTypeInfo = {"Interface.GraphicEditMode", 4, kTsGraphicEditModeElements};

static const TsExecEnumTypeElementInfo kTsGraphicCapStyleElements[] = {
    {"round", kTsGraphicCapStyleRound, false},
    {"square", kTsGraphicCapStyleSquare, false},
    {"butt", kTsGraphicCapStyleButt, false},
};
const TsExecEnumTypeInfo TsGraphic::kCapStyleTypeInfo = {"Interface.GraphicCapStyle", 3, kTsGraphicCapStyleElements};

static const TsExecEnumTypeElementInfo kTsGraphicJoinStyleElements[] = {
    {"round", kTsGraphicJoinStyleRound, false},
    {"bevel", kTsGraphicJoinStyleBevel, false},
    {"miter", kTsGraphicJoinStyleMiter, false},
};
const TsExecEnumTypeInfo TsGraphic::kJoinStyleTypeInfo = {"Interface.GraphicJoinStyle", 3, kTsGraphicJoinStyleElements};

// Two of these names are accepted but not stored as styles of their own. SetStyle turns "arc" into
// an oval with an arc angle of 90, and "text" into a shown name with no line; GetStyle can work
// out "text" again but reports an arc as "oval".
static const TsExecEnumTypeElementInfo kTsGraphicStyleElements[] = {
    {"rectangle", kTsGraphicStyleRectangle, false}, {"roundrect", kTsGraphicStyleRoundRect, false},
    {"polygon", kTsGraphicStylePolygon, false},     {"curve", kTsGraphicStyleCurve, false},
    {"oval", kTsGraphicStyleOval, false},           {"regular", kTsGraphicStyleRegular, false},
    {"line", kTsGraphicStyleLine, false},           {"text", kTsGraphicStyleText, false},
    {"arc", kTsGraphicStyleArc, false},
};
// The elements are laid out two to a line, so count the entries and not the lines when changing
// the 9: four full lines and one single entry.
const TsExecEnumTypeInfo TsGraphic::kStyleTypeInfo = {"Interface.GraphicStyle", 9, kTsGraphicStyleElements};

// [SECTION] The table

const TsPropertyInfo TsGraphic::kProperties[] = {
    {kTsPropertyAntiAliased, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetAntiAliased), TS_GRAPHIC_SETTER(bool, SetAntiAliased), false, false, 0},
    {kTsPropertyFillRule, false, kTsPropertyTypeEnum, &TsGraphic::kFillRuleTypeInfo, TS_GRAPHIC_GETTER(int32_t, GetFillRule), TS_GRAPHIC_SETTER(int32_t, SetFillRule), false, false, 0},
    {kTsPropertyEditMode, false, kTsPropertyTypeEnum, &TsGraphic::kEditModeTypeInfo, TS_GRAPHIC_GETTER(int32_t, GetEditMode), TS_GRAPHIC_SETTER(int32_t, SetEditMode), false, false, 0},
    {kTsPropertyCapStyle, false, kTsPropertyTypeEnum, &TsGraphic::kCapStyleTypeInfo, TS_GRAPHIC_GETTER(int32_t, GetCapStyle), TS_GRAPHIC_SETTER(int32_t, SetCapStyle), false, false, 0},
    {kTsPropertyJoinStyle, false, kTsPropertyTypeEnum, &TsGraphic::kJoinStyleTypeInfo, TS_GRAPHIC_GETTER(int32_t, GetJoinStyle), TS_GRAPHIC_SETTER(int32_t, SetJoinStyle), false, false, 0},
    {kTsPropertyMiterLimit, false, kTsPropertyTypeDouble, nullptr, TS_GRAPHIC_GETTER(double, GetMiterLimit), TS_GRAPHIC_SETTER(double, SetMiterLimit), false, false, 0},
    {kTsPropertyLineSize, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetLineSize), TS_GRAPHIC_SETTER(int32_t, SetLineSize), false, false, 0},
    {kTsPropertyPenWidth, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetLineSize), TS_GRAPHIC_SETTER(int32_t, SetLineSize), false, false, 0},
    {kTsPropertyPenHeight, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetLineSize), TS_GRAPHIC_SETTER(int32_t, SetLineSize), false, false, 0},
    {kTsPropertyPolySides, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetPolySides), TS_GRAPHIC_SETTER(int32_t, SetPolySides), false, false, 0},
    {kTsPropertyAngle, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetAngle), TS_GRAPHIC_SETTER(int32_t, SetAngle), false, false, 0},
    {kTsPropertyStartAngle, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetStartAngle), TS_GRAPHIC_SETTER(int32_t, SetStartAngle), false, false, 0},
    {kTsPropertyArcAngle, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetArcAngle), TS_GRAPHIC_SETTER(int32_t, SetArcAngle), false, false, 0},
    {kTsPropertyRoundHeight, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetRoundRadius), TS_GRAPHIC_SETTER(int32_t, SetRoundRadius), false, false, 0},
    {kTsPropertyArrowSize, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetArrowSize), TS_GRAPHIC_SETTER(int32_t, SetArrowSize), false, false, 0},
    {kTsPropertyStartArrow, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetStartArrow), TS_GRAPHIC_SETTER(bool, SetStartArrow), false, false, 0},
    {kTsPropertyEndArrow, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetEndArrow), TS_GRAPHIC_SETTER(bool, SetEndArrow), false, false, 0},
    {kTsPropertyMarkerLineSize, false, kTsPropertyTypeInt16, nullptr, TS_GRAPHIC_GETTER(int32_t, GetMarkerLineSize), TS_GRAPHIC_SETTER(int32_t, SetMarkerLineSize), false, false, 0},
    {kTsPropertyMarkerDrawn, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetMarkerDrawn), TS_GRAPHIC_SETTER(bool, SetMarkerDrawn), false, false, 0},
    {kTsPropertyMarkerFilled, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetMarkerOpaque), TS_GRAPHIC_SETTER(bool, SetMarkerOpaque), false, false, 0},
    {kTsPropertyRoundEnds, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetRoundEnds), TS_GRAPHIC_SETTER(bool, SetRoundEnds), false, false, 0},
    {kTsPropertyDontResize, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetDontResize), TS_GRAPHIC_SETTER(bool, SetDontResize), false, false, 0},
    {kTsPropertyStyle, false, kTsPropertyTypeEnum, &TsGraphic::kStyleTypeInfo, TS_GRAPHIC_GETTER(int32_t, GetStyle), TS_GRAPHIC_SETTER(int32_t, SetStyle), false, false, 0},
    {kTsPropertyShowName, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetShowName), TS_GRAPHIC_SETTER(bool, SetShowName), false, false, 0},
    {kTsPropertyLabel, false, kTsPropertyTypeString, nullptr, TS_GRAPHIC_GETTER(TsStringRef, GetLabel), TS_GRAPHIC_SETTER(TsStringRef, SetLabel), true, false, 0},
    {kTsPropertyLabel, true, kTsPropertyTypeString, nullptr, TS_GRAPHIC_GETTER(TsStringRef, GetEffectiveLabel), nullptr, true, false, 0},
    {kTsPropertyUnicodeLabel, false, kTsPropertyTypeBinaryString, nullptr, TS_GRAPHIC_GETTER(TsDataRef, GetUnicodeLabel), TS_GRAPHIC_SETTER(TsDataRef, SetUnicodeLabel), true, false, 0},
    {kTsPropertyUnicodeLabel, true, kTsPropertyTypeBinaryString, nullptr, TS_GRAPHIC_GETTER(TsDataRef, GetEffectiveUnicodeLabel), nullptr, true, false, 0},
    {kTsPropertyText, false, kTsPropertyTypeString, nullptr, TS_GRAPHIC_GETTER(TsStringRef, GetLabel), TS_GRAPHIC_SETTER(TsStringRef, SetLabel), true, false, 0},
    {kTsPropertyText, true, kTsPropertyTypeString, nullptr, TS_GRAPHIC_GETTER(TsStringRef, GetEffectiveLabel), nullptr, true, false, 0},
    {kTsPropertyUnicodeText, false, kTsPropertyTypeBinaryString, nullptr, TS_GRAPHIC_GETTER(TsDataRef, GetUnicodeLabel), TS_GRAPHIC_SETTER(TsDataRef, SetUnicodeLabel), true, false, 0},
    {kTsPropertyUnicodeText, true, kTsPropertyTypeBinaryString, nullptr, TS_GRAPHIC_GETTER(TsDataRef, GetEffectiveUnicodeLabel), nullptr, true, false, 0},
    {kTsPropertyShowFill, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetFilled), TS_GRAPHIC_SETTER(bool, SetFilled), false, false, 0},
    {kTsPropertyOpaque, false, kTsPropertyTypeBool, nullptr, TS_GRAPHIC_GETTER(bool, GetFilled), TS_GRAPHIC_SETTER(bool, SetFilled), false, false, 0},
    {kTsPropertyFillGradient, false, kTsPropertyTypeExecValue, nullptr, TS_GRAPHIC_RECORD_GETTER(GetGradientFillProperty, true), TS_GRAPHIC_RECORD_SETTER(SetGradientFillProperty, true), false, true, 0},
    {kTsPropertyFillGradient, false, kTsPropertyTypeExecValue, nullptr, TS_GRAPHIC_RECORD_GETTER(GetGradientFillProperty, false), TS_GRAPHIC_RECORD_SETTER(SetGradientFillProperty, false), false, false, 0},
    {kTsPropertyStrokeGradient, false, kTsPropertyTypeExecValue, nullptr, TS_GRAPHIC_RECORD_GETTER(GetGradientStrokeProperty, true), TS_GRAPHIC_RECORD_SETTER(SetGradientStrokeProperty, true), false, true, 0},
    {kTsPropertyStrokeGradient, false, kTsPropertyTypeExecValue, nullptr, TS_GRAPHIC_RECORD_GETTER(GetGradientStrokeProperty, false), TS_GRAPHIC_RECORD_SETTER(SetGradientStrokeProperty, false), false, false, 0},
    {kTsPropertyMarkerPoints, false, kTsPropertyTypeLinesOfPoint, nullptr, TS_GRAPHIC_LIST_GETTER(TsPoint, GetMarkerPoints), TS_GRAPHIC_LIST_SETTER(TsPoint, SetMarkerPoints), false, false, 0},
    {kTsPropertyDashes, false, kTsPropertyTypeItemsOfUInt, nullptr, TS_GRAPHIC_LIST_GETTER(uint32_t, GetDashes), TS_GRAPHIC_LIST_SETTER(uint32_t, SetDashes), false, false, 0},
    {kTsPropertyPoints, false, kTsPropertyTypeLinesOfPoint, nullptr, TS_GRAPHIC_LIST_GETTER(TsPoint, GetPoints), TS_GRAPHIC_LIST_SETTER(TsPoint, SetPoints), true, false, 0},
    {kTsPropertyRelativePoints, false, kTsPropertyTypeLinesOfPoint, nullptr, TS_GRAPHIC_LIST_GETTER(TsPoint, GetRelativePoints), TS_GRAPHIC_LIST_SETTER(TsPoint, SetRelativePoints), true, false, 0},
    {kTsPropertyPoints, true, kTsPropertyTypeLinesOfPoint, nullptr, TS_GRAPHIC_LIST_GETTER(TsPoint, GetEffectivePoints), nullptr, true, false, 0},
    {kTsPropertyRelativePoints, true, kTsPropertyTypeLinesOfPoint, nullptr, TS_GRAPHIC_LIST_GETTER(TsPoint, GetEffectiveRelativePoints), nullptr, true, false, 0},
};

// The first field links to TsControl's table, which ties this class's rows to those of its base.
// The row count comes from sizeof, so a row can be added to kProperties without touching a number
// here.
const TsPropertyTable TsGraphic::kPropertyTable = {&TsControl::kPropertyTable,
                                                   sizeof(TsGraphic::kProperties) / sizeof(TsGraphic::kProperties[0]),
                                                   TsGraphic::kProperties};

// [SECTION] The closing step

void TsGraphic::Redraw(const TsRectangle &p_old)
{
    // The caller passes the rectangle as it was before its change, and all four fields are
    // compared with the current one. A setter that copied m_rect too late would compare the new
    // rectangle with itself and never reach resizeparent.
    bool t_changed = p_old.x != m_rect.x || p_old.y != m_rect.y || p_old.width != m_rect.width ||
                     p_old.height != m_rect.height;
    // The parent is asked only when the rectangle really differs, thanks to the short circuit. If
    // resizeparent returns true, this step is over and layer_rectchanged is not called; if it
    // returns false, the graphic goes on to update its own area.
    if (t_changed && resizeparent())
        return;
    // A graphic that isn't open has nothing on screen to refresh. For an open one the old
    // rectangle is passed along even when nothing moved, so the layer knows the area that was
    // covered before.
    if (getopencount() != 0)
        layer_rectchanged(p_old, true);
}

// A size from a script: negative sizes count as 0.
static uint16_t TsGraphicSize(int32_t p_value)
{
    // The fields are 16 bits wide, so the upper bound matters as much as the lower: 70000 is
    // stored as 65535, where a bare cast would wrap it to 4464.
    return uint16_t(p_value < 0 ? 0 : p_value > 65535 ? 65535 : p_value);
}

// An angle into 0 to 359.
static uint16_t TsGraphicNormaliseAngle(int32_t p_value)
{
    // The C++ remainder takes the sign of the dividend, so this gives -359 to 359. For example 725
    // gives 5 at once, while -90 stays -90 and becomes 270 after the correction below; -360 gives
    // 0 and needs none.
    int32_t t_angle = p_value % 360;
    if (t_angle < 0)
        t_angle += 360;
    return uint16_t(t_angle);
}

// [SECTION] Flags and sizes

void TsGraphic::GetAntiAliased(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagAntiAliased) != 0;
}

void TsGraphic::SetAntiAliased(TsExecContext &, bool p_value)
{
    // The result of changeflag tells whether the flag really changed, so setting the value it
    // already has causes no redraw. The same pattern serves the other flags that leave the
    // rectangle alone.
    if (changeflag(p_value, kTsGraphicFlagAntiAliased))
        Redraw();
}

void TsGraphic::GetRoundEnds(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagRoundCap) != 0;
}

void TsGraphic::SetRoundEnds(TsExecContext &, bool p_value)
{
    if (changeflag(p_value, kTsGraphicFlagRoundCap))
        Redraw();
}

void TsGraphic::GetDontResize(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagDontResize) != 0;
}

void TsGraphic::SetDontResize(TsExecContext &, bool p_value)
{
    if (changeflag(p_value, kTsGraphicFlagDontResize))
        Redraw();
}

void TsGraphic::GetShowName(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagShowName) != 0;
}

void TsGraphic::SetShowName(TsExecContext &, bool p_value)
{
    if (changeflag(p_value, kTsGraphicFlagShowName))
        Redraw();
}

void TsGraphic::GetStartArrow(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagStartArrow) != 0;
}

void TsGraphic::SetStartArrow(TsExecContext &, bool p_value)
{
    // The copy must be taken before compute_minrect, which can change m_rect. Redraw needs the
    // earlier rectangle to tell whether the graphic grew or shrank and to refresh the area it used
    // to cover.
    TsRectangle t_old = m_rect;
    // The answer is kept in a variable because the rectangle has to be worked out between changing
    // the flag and redrawing: compute_minrect must see the new flag, and Redraw must see the new
    // rectangle.
    bool t_changed = changeflag(p_value, kTsGraphicFlagStartArrow);
    compute_minrect();
    if (t_changed)
        Redraw(t_old);
}

void TsGraphic::GetEndArrow(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagEndArrow) != 0;
}

void TsGraphic::SetEndArrow(TsExecContext &, bool p_value)
{
    TsRectangle t_old = m_rect;
    bool t_changed = changeflag(p_value, kTsGraphicFlagEndArrow);
    compute_minrect();
    if (t_changed)
        Redraw(t_old);
}

void TsGraphic::GetMarkerDrawn(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagMarkerDrawn) != 0;
}

void TsGraphic::SetMarkerDrawn(TsExecContext &, bool p_value)
{
    // Showing or hiding markers can alter the extent of the drawing, so this follows the arrow
    // setters: copy the rectangle, change the flag, measure again, then redraw with the old copy.
    TsRectangle t_old = m_rect;
    bool t_changed = changeflag(p_value, kTsGraphicFlagMarkerDrawn);
    compute_minrect();
    if (t_changed)
        Redraw(t_old);
}

void TsGraphic::GetMarkerOpaque(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsGraphicFlagMarkerFilled) != 0;
}

void TsGraphic::SetMarkerOpaque(TsExecContext &, bool p_value)
{
    // Here changeflag has to stand first in the condition, because it also writes the flag. With
    // p_value first, the short circuit would skip it for false and the flag could never be turned
    // off. The marker outline is closed only at the moment filling is turned on; turning it off
    // doesn't open the outline again.
    if (changeflag(p_value, kTsGraphicFlagMarkerFilled) && p_value)
        closepolygon(m_marker_points, m_marker_count);
    Redraw();
}

void TsGraphic::GetFilled(TsExecContext &, bool &r_value)
{
    r_value = (m_flags & kTsObjectFlagOpaque) != 0;
}

// Two properties, kTsPropertyShowFill and kTsPropertyOpaque, lead here, so they are two names for
// one flag and can't differ.
void TsGraphic::SetFilled(TsExecContext &, bool p_value)
{
    // A filled shape needs a closed outline, so the point list is closed when the fill goes from
    // off to on. SetPoints and SetRelativePoints do the same for lists that arrive while the fill
    // is already on, and so both orders of setting lead to a closed list.
    if (changeflag(p_value, kTsObjectFlagOpaque) && p_value)
        closepolygon(m_points, m_point_count);
    Redraw();
}

void TsGraphic::GetFillRule(TsExecContext &, int32_t &r_value)
{
    r_value = int32_t(getfillrule());
}

void TsGraphic::SetFillRule(TsExecContext &, int32_t p_value)
{
    // The comparison is made in uint32_t because that is how the packed value is read back. An
    // unchanged rule returns without a redraw.
    if (uint32_t(p_value) == getfillrule())
        return;
    setfillrule(uint32_t(p_value));
    Redraw();
}

void TsGraphic::GetCapStyle(TsExecContext &, int32_t &r_value)
{
    r_value = int32_t(getcapstyle());
}

void TsGraphic::SetCapStyle(TsExecContext &, int32_t p_value)
{
    if (uint32_t(p_value) == getcapstyle())
        return;
    // The shape of the line ends affects how far the stroke reaches, so unlike the fill rule this
    // needs a new rectangle. The early return above means that compute_minrect runs only for a
    // real change.
    TsRectangle t_old = m_rect;
    setcapstyle(uint32_t(p_value));
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::GetJoinStyle(TsExecContext &, int32_t &r_value)
{
    r_value = int32_t(getjoinstyle());
}

void TsGraphic::SetJoinStyle(TsExecContext &, int32_t p_value)
{
    if (uint32_t(p_value) == getjoinstyle())
        return;
    // Same order as in SetCapStyle: the old rectangle is saved, the style stored, the extent
    // measured with the new style, and only then is the graphic redrawn.
    TsRectangle t_old = m_rect;
    setjoinstyle(uint32_t(p_value));
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::GetMiterLimit(TsExecContext &, double &r_value)
{
    r_value = m_miter_limit;
}

void TsGraphic::SetMiterLimit(TsExecContext &, double p_value)
{
    // A limit that is no number counts as the least one.
    float t_limit = float(p_value >= 1.0 ? p_value : 1.0);
    // The limit was narrowed to float before this test. Setting 4.1 twice therefore compares equal
    // the second time; the double 4.1 itself would differ from the stored float and cause a new
    // measurement on every call.
    if (t_limit == m_miter_limit)
        return;
    TsRectangle t_old = m_rect;
    m_miter_limit = t_limit;
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::GetLineSize(TsExecContext &, int32_t &r_value)
{
    r_value = m_line_size;
}

// Line size, pen width and pen height all route to this pair of accessors, so writing one of them
// changes what the other two report. A size of 0 also has a second role: with the name shown,
// GetStyle then reports a rectangle as text.
void TsGraphic::SetLineSize(TsExecContext &, int32_t p_value)
{
    TsRectangle t_old = m_rect;
    m_line_size = TsGraphicSize(p_value);
    compute_minrect();
    delpoints();
    Redraw(t_old);
}

void TsGraphic::GetArrowSize(TsExecContext &, int32_t &r_value)
{
    r_value = m_arrow_size;
}

// The arrow size is stored whether or not an arrow is shown. The rectangle is measured again in
// either case, and Redraw compares it with the copy to find out whether the size made a
// difference.
void TsGraphic::SetArrowSize(TsExecContext &, int32_t p_value)
{
    TsRectangle t_old = m_rect;
    m_arrow_size = TsGraphicSize(p_value);
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::GetMarkerLineSize(TsExecContext &, int32_t &r_value)
{
    r_value = m_marker_line_size;
}

void TsGraphic::SetMarkerLineSize(TsExecContext &, int32_t p_value)
{
    TsRectangle t_old = m_rect;
    m_marker_line_size = TsGraphicSize(p_value);
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::GetPolySides(TsExecContext &, int32_t &r_value)
{
    r_value = m_poly_sides;
}

void TsGraphic::SetPolySides(TsExecContext &, int32_t p_value)
{
    m_poly_sides = uint16_t(p_value <= 3 ? 3 : p_value);
    delpoints();
    Redraw();
}

void TsGraphic::GetAngle(TsExecContext &, int32_t &r_value)
{
    // For an oval the angle and the start angle are the same field. With a start angle of 30 and
    // an angle of 45, an oval reports 30 here and any other style reports 45, so a change of style
    // can change the answer without a write.
    r_value = getstyle() == kTsGraphicStyleOval ? m_start_angle : m_angle;
}

void TsGraphic::SetAngle(TsExecContext &, int32_t p_value)
{
    uint16_t t_angle = TsGraphicNormaliseAngle(p_value);
    // This must pick the field by the same test as GetAngle, or a script would not read back what
    // it wrote. The other field keeps its value and shows again when the style changes.
    if (getstyle() == kTsGraphicStyleOval)
        m_start_angle = t_angle;
    else
        m_angle = t_angle;
    delpoints();
    Redraw();
}

void TsGraphic::GetStartAngle(TsExecContext &, int32_t &r_value)
{
    r_value = m_start_angle;
}

void TsGraphic::SetStartAngle(TsExecContext &, int32_t p_value)
{
    m_start_angle = TsGraphicNormaliseAngle(p_value);
    Redraw();
}

void TsGraphic::GetArcAngle(TsExecContext &, int32_t &r_value)
{
    r_value = m_arc_angle;
}

void TsGraphic::SetArcAngle(TsExecContext &, int32_t p_value)
{
    // The sweep is clamped, not wrapped like the start angle: 400 becomes 360 and -30 becomes 0.
    // Wrapping would turn a full sweep of 360 into an empty one of 0.
    m_arc_angle = uint16_t(p_value < 0 ? 0 : p_value > 360 ? 360 : p_value);
    Redraw();
}

void TsGraphic::GetRoundRadius(TsExecContext &, int32_t &r_value)
{
    r_value = m_round_radius;
}

void TsGraphic::SetRoundRadius(TsExecContext &, int32_t p_value)
{
    m_round_radius = TsGraphicSize(p_value);
    delpoints();
    Redraw();
}

void TsGraphic::GetStyle(TsExecContext &, int32_t &r_value)
{
    uint32_t t_style = getstyle();
    // Text is never stored as a style; it is recognised from a rectangle with line size 0 whose
    // name is shown. Raising the line size or hiding the name is thus enough to make the same
    // graphic report as a rectangle.
    if (t_style == kTsGraphicStyleRectangle && m_line_size == 0 && (m_flags & kTsGraphicFlagShowName) != 0)
        t_style = kTsGraphicStyleText;
    r_value = int32_t(t_style);
}

void TsGraphic::SetStyle(TsExecContext &, int32_t p_value)
{
    // The old style bits have to be cleared first, because the branches below OR the new ones in;
    // without this the two values would mix. The other flags in m_flags are untouched.
    m_flags &= ~kTsGraphicFlagStyleMask;
    TsRectangle t_old = m_rect;
    // An arc is kept as an oval that sweeps only a part of the circle, so an arc angle set earlier
    // is overwritten with 90 here. A later SetArcAngle can change it again.
    if (p_value == int32_t(kTsGraphicStyleArc))
    {
        m_flags |= kTsGraphicStyleOval;
        m_arc_angle = 90;
    }
    else if (p_value == int32_t(kTsGraphicStyleText))
    {
        // No style bits are set in this branch, so they stay cleared. The flag and the zero line
        // size are the two marks that GetStyle looks for; the former line size is lost and does
        // not come back when another style is chosen.
        m_flags |= kTsGraphicFlagShowName;
        m_line_size = 0;
    }
    else
    {
        // The mask keeps a value from spilling into neighbouring flags of the same word.
        m_flags |= uint32_t(p_value) & kTsGraphicFlagStyleMask;
        // Only styles that are drawn from a point list take their rectangle from it, so the others
        // keep the one they have. The test reads getstyle() and therefore has to come after the
        // new bits are stored.
        if (TsGraphicStyleHasPoints(getstyle()))
            compute_minrect();
    }
    delpoints();
    Redraw(t_old);
}

// [SECTION] Label

void TsGraphic::GetLabel(TsExecContext &, TsStringRef &r_value)
{
    // The caller receives a reference of its own and has to release it. A graphic without a label
    // gives the empty string, so the result is not null in that case.
    r_value = TsValueRetain(m_label != nullptr ? m_label : kTsEmptyString);
}

void TsGraphic::SetLabel(TsExecContext &, TsStringRef p_value)
{
    // The comparison is exact, so a change of letter case alone counts as a new label. An equal
    // label returns early, with no redraw and no change of reference counts.
    if (m_label != nullptr && TsStringIsEqualTo(m_label, p_value, kTsUnicodeCompareOptionExact))
        return;
    TsStringRef t_old = m_label;
    // The new value is retained before the old one is released. If both were the same object, or
    // the old label held the last reference to it, releasing first could destroy the string about
    // to be stored.
    m_label = TsValueRetain(p_value);
    if (t_old != nullptr)
        TsValueRelease(t_old);
    Redraw();
}

void TsGraphic::GetEffectiveLabel(TsExecContext &, TsStringRef &r_value)
{
    // The reference from getlabeltext is passed on without another retain, because it already
    // belongs to the receiver; GetEffectiveUnicodeLabel, which keeps nothing, releases it for the
    // same reason.
    r_value = getlabeltext();
}

void TsGraphic::GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value)
{
    if (!TsStringEncode(m_label != nullptr ? m_label : kTsEmptyString, kTsStringEncodingUTF16, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphic::SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_value)
{
    TsStringRef t_label = nullptr;
    if (!TsStringDecode(p_value, kTsStringEncodingUTF16, false, t_label))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // SetLabel takes its own reference when it stores the string, so the decoded one is released
    // here in either case, including when SetLabel returns early because the label is equal.
    // Failed decoding leaves the old label in place.
    SetLabel(ctxt, t_label);
    TsValueRelease(t_label);
}

void TsGraphic::GetEffectiveUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value)
{
    TsStringRef t_label = getlabeltext();
    if (!TsStringEncode(t_label, kTsStringEncodingUTF16, false, r_value))
        ctxt.SetExecStat(ES_ERROR);
    // This release runs after a failed encoding too, since the error is only recorded in ctxt and
    // does not leave the function.
    TsValueRelease(t_label);
}

// [SECTION] Edit mode

void TsGraphic::GetEditMode(TsExecContext &, int32_t &r_value)
{
    // No tool object means no editing, so the mode is not stored anywhere else and can't get out
    // of step with the tool.
    r_value = m_edit_tool != nullptr ? int32_t(m_edit_tool->type()) : int32_t(kTsEditModeNone);
}

void TsGraphic::SetEditMode(TsExecContext &ctxt, int32_t p_value)
{
    int32_t t_current = 0;
    GetEditMode(ctxt, t_current);
    if (p_value != t_current)
    {
        // The effective rectangle is measured while the old tool still exists, so that what the
        // tool adds around the graphic is still counted. Taken after the delete, it could miss
        // that area and leave traces of the tool on screen.
        TsRectangle t_old_effective = geteffectiverect();
        // The graphic owns its tool, so the old one is destroyed before another takes its place;
        // deleting null is harmless when no mode was active. The new tool receives a pointer back
        // to this graphic.
        delete m_edit_tool;
        m_edit_tool = TsEditToolCreate(this, TsEditMode(p_value));
        if (getopencount() != 0)
            layer_effectiverectchangedandredrawall(t_old_effective);
    }
    Redraw();
}

// [SECTION] Points

// A new array holding [p_count] points of [p_points] (none for 0).
static bool TsGraphicNewPointList(const TsPoint *p_points, uint32_t p_count, uindex_t &r_count, TsPoint *&r_points)
{
    // Both results are set to the empty list first, so a failed allocation leaves a count of 0 and
    // not a count without an array. On success the array belongs to the caller.
    r_count = 0;
    r_points = nullptr;
    if (p_count == 0)
        return true;
    if (!TsMemoryNewArray(p_count, r_points))
        return false;
    memcpy(r_points, p_points, sizeof(TsPoint) * p_count);
    r_count = p_count;
    return true;
}

void TsGraphic::GetPoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points)
{
    r_count = 0;
    r_points = nullptr;
    // A style that isn't drawn from a point list reports no points and no error, whatever m_points
    // still holds. GetEffectivePoints is the one that computes an outline for such shapes.
    if (!TsGraphicStyleHasPoints(getstyle()))
        return;
    if (!TsGraphicNewPointList(m_points, m_point_count, r_count, r_points))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphic::SetPoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points)
{
    // On failure the function stops before it measures or redraws. On success the members hold the
    // new list, and the steps below work on them and not on the caller's const array.
    if (!setpointlist(p_points, p_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if ((m_flags & kTsObjectFlagOpaque) != 0)
        closepolygon(m_points, m_point_count);
    // The rectangle is copied after the list is stored but before compute_minrect fits it to the
    // new points, which is the change that Redraw has to notice.
    TsRectangle t_old = m_rect;
    compute_minrect();
    Redraw(t_old);
}

void TsGraphic::getrelative(const TsPoint *p_points, uint32_t p_count, uindex_t &r_count, TsPoint *&r_points)
{
    if (!TsGraphicNewPointList(p_points, p_count, r_count, r_points))
        return;
    // The origin is the top left of the rectangle after reduce_minrect, not of m_rect itself. With
    // that corner at (100, 50), a stored point (110, 55) comes out as (10, 5). Only the fresh copy
    // is shifted; the graphic's own points stay as they are.
    TsRectangle t_inner = reduce_minrect(m_rect);
    TsU_offset_points(r_points, uint32_t(r_count), int16_t(-t_inner.x), int16_t(-t_inner.y));
}

void TsGraphic::GetRelativePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points)
{
    r_count = 0;
    r_points = nullptr;
    if (!TsGraphicStyleHasPoints(getstyle()))
        return;
    getrelative(m_points, m_point_count, r_count, r_points);
    // The helper returns no status, so failure is recognised by its result: there were points to
    // copy, yet no array came back. An empty list also gives a null array but is no error.
    if (m_point_count != 0 && r_points == nullptr)
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphic::SetRelativePoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points)
{
    // The origin has to be taken before the points change, because the offsets are meant relative
    // to where the graphic is now, and compute_minrect below moves the rectangle.
    TsRectangle t_inner = reduce_minrect(m_rect);
    if (!setpointlist(p_points, p_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    // Adding the origin undoes the shift in getrelative: with the corner at (100, 50), an incoming
    // (10, 5) is stored as (110, 55). It must come before the closing and the measuring, which
    // both work on the absolute points.
    TsU_offset_points(m_points, m_point_count, t_inner.x, t_inner.y);
    if ((m_flags & kTsObjectFlagOpaque) != 0)
        closepolygon(m_points, m_point_count);
    TsRectangle t_old = m_rect;
    compute_minrect();
    Redraw(t_old);
}

bool TsGraphic::geteffectivepoints(TsPoint *&r_points, uint32_t &r_count) const
{
    r_points = nullptr;
    r_count = 0;
    // The stroke list is read or computed by style: rectangles, round rectangles, ovals and
    // regular polygons derive it, and the three styles with a list of their own copy it. The
    // caller owns the array in every case.
    switch (getstyle())
    {
    case kTsGraphicStyleRectangle:
        if (!TsMemoryNewArray(4, r_points))
            return false;
        get_points_for_rect(r_points);
        r_count = 4;
        return true;
    case kTsGraphicStyleRoundRect:
        return get_points_for_roundrect(r_points, r_count);
    case kTsGraphicStyleOval:
        return get_points_for_oval(r_points, r_count);
    case kTsGraphicStyleRegular:
        // The array has one place more than there are sides, for example 7 for a hexagon. The
        // helper fills it and sets the count, which is why the count isn't assigned here as it is
        // for the rectangle.
        if (!TsMemoryNewArray(uint32_t(m_poly_sides) + 1, r_points))
            return false;
        get_points_for_regular_polygon(r_points, r_count);
        return true;
    case kTsGraphicStylePolygon:
    case kTsGraphicStyleCurve:
    case kTsGraphicStyleLine:
    {
        // The list helper counts in uindex_t while this function reports uint32_t, so a local
        // variable bridges the two types.
        uindex_t t_count = 0;
        if (!TsGraphicNewPointList(m_points, m_point_count, t_count, r_points))
            return false;
        r_count = uint32_t(t_count);
        return true;
    }
    default:
        // A style with no outline here succeeds with a null array and a count of 0, which both
        // callers must accept as a valid answer.
        return true;
    }
}

void TsGraphic::GetEffectivePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points)
{
    uint32_t t_count = 0;
    if (!geteffectivepoints(r_points, t_count))
    {
        ctxt.SetExecStat(ES_ERROR);
        r_count = 0;
        return;
    }
    r_count = t_count;
}

void TsGraphic::GetEffectiveRelativePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points)
{
    GetEffectivePoints(ctxt, r_count, r_points);
    // Two cases end here: an error already recorded by GetEffectivePoints, and an outline with no
    // points. In both there is nothing to shift.
    if (ctxt.HasError() || r_points == nullptr)
        return;
    TsRectangle t_inner = reduce_minrect(m_rect);
    // The array was made for this call, so it can be shifted in place without another copy. The
    // origin is the same as in getrelative, which keeps effective and stored relative points
    // comparable.
    TsU_offset_points(r_points, uint32_t(r_count), int16_t(-t_inner.x), int16_t(-t_inner.y));
}

void TsGraphic::GetMarkerPoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points)
{
    if (!TsGraphicNewPointList(m_marker_points, m_marker_count, r_count, r_points))
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphic::SetMarkerPoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points)
{
    // The count is stored in 16 bits, so a longer list is refused before anything is changed;
    // otherwise 65537 points would be recorded as 1.
    if (p_count > 65535)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    TsPoint *t_points = nullptr;
    if (p_count != 0)
    {
        void *t_block = nullptr;
        // The copy is made before the old list is freed. If memory runs out, the graphic keeps its
        // present marker, and the input would still be readable even if it were the current list.
        if (!TsMemoryAllocateCopy(p_points, sizeof(TsPoint) * p_count, t_block))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_points = static_cast<TsPoint *>(t_block);
    }
    TsMemoryDeallocate(m_marker_points);
    m_marker_points = t_points;
    m_marker_count = uint16_t(p_count);
    // Setting points also switches the marker: a list with points shows it and an empty list hides
    // it, overriding an earlier SetMarkerDrawn.
    setflag(p_count != 0, kTsGraphicFlagMarkerDrawn);
    // Both flags are needed, so the outline is closed only for a marker that is drawn and filled.
    // As an empty list has just cleared the drawn flag, closepolygon is not called on a null
    // array.
    if ((m_flags & (kTsGraphicFlagMarkerDrawn | kTsGraphicFlagMarkerFilled)) ==
        (kTsGraphicFlagMarkerDrawn | kTsGraphicFlagMarkerFilled))
        closepolygon(m_marker_points, m_marker_count);
    TsRectangle t_old = m_rect;
    compute_minrect();
    Redraw(t_old);
}

// [SECTION] Dashes

void TsGraphic::GetDashes(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_dashes)
{
    r_count = 0;
    r_dashes = nullptr;
    if (m_dash_count == 0)
        return;
    // The dashes are kept as bytes but reported as 32-bit values, so they are widened one by one
    // and can't be copied as a block.
    if (!TsMemoryNewArray(m_dash_count, r_dashes))
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    for (uint32_t i = 0; i < m_dash_count; i++)
        r_dashes[i] = m_dashes[i];
    r_count = m_dash_count;
}

void TsGraphic::SetDashes(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_dashes)
{
    // All lengths are checked before anything is stored, because each must fit in one byte. One
    // value of 256 rejects the whole list and leaves the old pattern in force.
    for (uindex_t i = 0; i < p_count; i++)
        if (p_dashes[i] > 255)
        {
            ctxt.LegacyThrow(kTsExecErrorDashTooLong);
            return;
        }
    if (p_count > 65535)
    {
        ctxt.LegacyThrow(kTsExecErrorDashTooLong);
        return;
    }
    // A pattern made only of zeros would never advance along the line, so it is treated like an
    // empty list: (0, 0) removes the dashes, while (4, 0) is stored as given.
    bool t_all_zero = true;
    for (uindex_t i = 0; i < p_count; i++)
        if (p_dashes[i] != 0)
            t_all_zero = false;
    uint8_t *t_dashes = nullptr;
    uint16_t t_count = 0;
    if (p_count != 0 && !t_all_zero)
    {
        void *t_block = nullptr;
        if (!TsMemoryAllocate(p_count, t_block))
        {
            ctxt.SetExecStat(ES_ERROR);
            return;
        }
        t_dashes = static_cast<uint8_t *>(t_block);
        for (uindex_t i = 0; i < p_count; i++)
            t_dashes[i] = uint8_t(p_dashes[i]);
        t_count = uint16_t(p_count);
    }
    // By now the new block is complete or deliberately null, so the old one can go. Pointer, count
    // and flag are changed together, and the flag is set exactly when there is a pattern to draw.
    TsMemoryDeallocate(m_dashes);
    m_dashes = t_dashes;
    m_dash_count = t_count;
    setflag(t_count != 0, kTsGraphicFlagDashes);
    Redraw();
}

// [SECTION] Gradients

void TsGraphic::GetGradientFillProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue &r_value)
{
    // The empty name selects the whole record and any other name a single element, which is the
    // convention set up by the record thunks. The gradient pointer may be null here, so the called
    // functions have to cope with a graphic that has none.
    bool t_ok = TsNameIsEmpty(p_key) ? TsGradientFillGetProperties(ctxt, m_fill_gradient, r_value)
                                     : TsGradientFillGetElement(ctxt, m_fill_gradient, p_key, r_value);
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}

void TsGraphic::GetGradientStrokeProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue &r_value)
{
    bool t_ok = TsNameIsEmpty(p_key) ? TsGradientFillGetProperties(ctxt, m_stroke_gradient, r_value)
                                     : TsGradientFillGetElement(ctxt, m_stroke_gradient, p_key, r_value);
    if (!t_ok)
        ctxt.SetExecStat(ES_ERROR);
}

// The slot is a reference to the member pointer, so the gradient functions can create, replace or
// remove the gradient itself. That is also why the code tests x_slot again after the call.
void TsGraphic::setgradientproperty(TsExecContext &ctxt, TsGradientFill *&x_slot, uint32_t p_color_slot,
                                    TsNameRef p_key, TsExecValue p_value)
{
    // This is set by the gradient functions when the picture is affected, and it decides about the
    // redraw at the end. On failure the function returns before that and leaves colours and
    // patterns untouched.
    bool t_dirty = false;
    bool t_ok = TsNameIsEmpty(p_key) ? TsGradientFillSetProperties(ctxt, x_slot, m_rect, p_value, t_dirty)
                                     : TsGradientFillSetElement(ctxt, x_slot, p_key, m_rect, p_value, t_dirty);
    if (!t_ok)
    {
        ctxt.SetExecStat(ES_ERROR);
        return;
    }
    if (x_slot != nullptr)
    {
        // The gradient paints instead of the slot's colour or pattern.
        TsInterfaceNamedColor t_empty = {};
        // The name has to be the empty string and not the null that the zeroed struct starts with,
        // because TsGraphicColorIsSet takes a null name for a real colour.
        t_empty.name = kTsEmptyString;
        SetColor(ctxt, p_color_slot, t_empty);
        SetPattern(ctxt, p_color_slot, nullptr);
    }
    if (t_dirty && getopencount() != 0)
        layer_redrawall();
}

void TsGraphic::SetGradientFillProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue p_value)
{
    // The colour slot must match the gradient: 1 goes with the fill and 0 with the stroke. Mixing
    // them up would clear the wrong colour.
    setgradientproperty(ctxt, m_fill_gradient, 1, p_key, p_value);
}

void TsGraphic::SetGradientStrokeProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue p_value)
{
    setgradientproperty(ctxt, m_stroke_gradient, 0, p_key, p_value);
}

// [SECTION] Colours and patterns

static bool TsGraphicColorIsSet(const TsInterfaceNamedColor &p_color)
{
    // An empty name is the mark of "no colour". A null name means that the colour is given in
    // another way than by name, and so counts as set.
    return p_color.name == nullptr || !TsStringIsEmpty(p_color.name);
}

void TsGraphic::SetForeColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)
{
    // A real colour replaces the stroke gradient, while clearing the colour leaves the gradient
    // alone. The pointer is set to null right after the free, so that later getters and setters
    // don't reach the freed gradient.
    if (TsGraphicColorIsSet(p_color) && m_stroke_gradient != nullptr)
    {
        TsGradientFillFree(m_stroke_gradient);
        m_stroke_gradient = nullptr;
    }
    TsControl::SetForeColor(ctxt, p_color);
}

void TsGraphic::SetBackColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color)
{
    // The background colour is the counterpart for the fill gradient. The gradient is dropped
    // before the base class stores the colour, so it is already gone when the base class does its
    // own work.
    if (TsGraphicColorIsSet(p_color) && m_fill_gradient != nullptr)
    {
        TsGradientFillFree(m_fill_gradient);
        m_fill_gradient = nullptr;
    }
    TsControl::SetBackColor(ctxt, p_color);
}

void TsGraphic::SetForePattern(TsExecContext &ctxt, uint32_t *p_id)
{
    if (m_stroke_gradient != nullptr)
    {
        TsGradientFillFree(m_stroke_gradient);
        m_stroke_gradient = nullptr;
    }
    TsControl::SetForePattern(ctxt, p_id);
}

void TsGraphic::SetBackPattern(TsExecContext &ctxt, uint32_t *p_id)
{
    if (m_fill_gradient != nullptr)
    {
        TsGradientFillFree(m_fill_gradient);
        m_fill_gradient = nullptr;
    }
    TsControl::SetBackPattern(ctxt, p_id);
}
