// The property table every object has, the root of every class's chain:
// one row per request form, in search order (the first matching row
// answers). Rows whose accessor is not built yet have no getter or setter
// and answer as a property the object does not have.

#include "objects/object.h"

const TsPropertyInfo TsObject::kProperties[] = {
    {kTsPropertyId, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetId), false, false, 0}, // id
    {kTsPropertyShortId, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetId), false, false, 0}, // short id
    {kTsPropertyAbbrevId, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevId), nullptr, false, false, 0}, // abbrev id
    {kTsPropertyLongId, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongId), nullptr, false, false, 0}, // long id
    {kTsPropertyName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetName), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetName), false, false, 0}, // name
    {kTsPropertyAbbrevName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevName), nullptr, false, false, 0}, // abbrev name
    {kTsPropertyShortName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetShortName), nullptr, false, false, 0}, // short name
    {kTsPropertyLongName, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongName), nullptr, false, false, 0}, // long name
    {kTsPropertyAltId, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetAltId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetAltId), false, false, 0}, // altid
    {kTsPropertyLayer, false, kTsPropertyTypeCustom, &kTsInterfaceLayerTypeInfo, TS_PROPERTY_OBJECT_PART_GETTER(TsInterfaceLayer, GetLayer), TS_PROPERTY_OBJECT_PART_SETTER(const TsInterfaceLayer &, SetLayer), false, false, 0}, // layer
    {kTsPropertyScript, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetScript), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetScript), false, false, 0}, // script
    {kTsPropertyParentScript, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetParentScript), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetParentScript), false, false, 0}, // behavior
    {kTsPropertyNumber, false, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(uint32_t, GetNumber), nullptr, false, false, 0}, // num
    {kTsPropertyForegroundPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetForePixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetForePixel), true, false, 0}, // firstpixel
    {kTsPropertyForegroundPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveForePixel), nullptr, true, false, 0}, // firstpixel
    {kTsPropertyBackgroundPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBackPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBackPixel), true, false, 0}, // backgroundpixel
    {kTsPropertyBackgroundPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBackPixel), nullptr, true, false, 0}, // backgroundpixel
    {kTsPropertyHilitePixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetHilitePixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetHilitePixel), true, false, 0}, // hilitepixel
    {kTsPropertyHilitePixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveHilitePixel), nullptr, true, false, 0}, // hilitepixel
    {kTsPropertyFourthPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBorderPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBorderPixel), true, false, 0}, // fourthpixel
    {kTsPropertyFourthPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBorderPixel), nullptr, true, false, 0}, // fourthpixel
    {kTsPropertyTopPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTopPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTopPixel), true, false, 0}, // fifthpixel
    {kTsPropertyTopPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTopPixel), nullptr, true, false, 0}, // fifthpixel
    {kTsPropertyBottomPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBottomPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBottomPixel), true, false, 0}, // bottompixel
    {kTsPropertyBottomPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBottomPixel), nullptr, true, false, 0}, // bottompixel
    {kTsPropertyShadowPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetShadowPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetShadowPixel), true, false, 0}, // seventhpixel
    {kTsPropertyShadowPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveShadowPixel), nullptr, true, false, 0}, // seventhpixel
    {kTsPropertyFocusPixel, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetFocusPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetFocusPixel), true, false, 0}, // eighthpixel
    {kTsPropertyFocusPixel, true, kTsPropertyTypeUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveFocusPixel), nullptr, true, false, 0}, // eighthpixel
    {kTsPropertyPenBack, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetPenBackColor), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetPenBackColor), false, false, 0}, // penback
    {kTsPropertyFillBack, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetBrushBackColor), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetBrushBackColor), false, false, 0}, // fillback
    {kTsPropertyPenPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetPenPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetPenPattern), false, false, 0}, // penpat
    {kTsPropertyBrushPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBrushPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBrushPattern), false, false, 0}, // brushpattern
    {kTsPropertyPenColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetForeColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetForeColor), true, false, 0}, // pencolor
    {kTsPropertyPenColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveForeColor), nullptr, true, false, 0}, // pencolor
    {kTsPropertyBrushColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBackColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBackColor), true, false, 0}, // brushcolor
    {kTsPropertyBrushColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBackColor), nullptr, true, false, 0}, // brushcolor
    {kTsPropertyForegroundColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetForeColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetForeColor), true, false, 0}, // firstcolor
    {kTsPropertyForegroundColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveForeColor), nullptr, true, false, 0}, // firstcolor
    {kTsPropertyBackgroundColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBackColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBackColor), true, false, 0}, // backcolor
    {kTsPropertyBackgroundColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBackColor), nullptr, true, false, 0}, // backcolor
    {kTsPropertyHiliteColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetHiliteColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetHiliteColor), true, false, 0}, // hilitecolor
    {kTsPropertyHiliteColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveHiliteColor), nullptr, true, false, 0}, // hilitecolor
    {kTsPropertyBorderColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBorderColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBorderColor), true, false, 0}, // bordercolor
    {kTsPropertyBorderColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBorderColor), nullptr, true, false, 0}, // bordercolor
    {kTsPropertyTopColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetTopColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetTopColor), true, false, 0}, // fifthcolor
    {kTsPropertyTopColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveTopColor), nullptr, true, false, 0}, // fifthcolor
    {kTsPropertyBottomColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBottomColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBottomColor), true, false, 0}, // bottomcolor
    {kTsPropertyBottomColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBottomColor), nullptr, true, false, 0}, // bottomcolor
    {kTsPropertyShadowColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetShadowColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetShadowColor), true, false, 0}, // seventhcolor
    {kTsPropertyShadowColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveShadowColor), nullptr, true, false, 0}, // seventhcolor
    {kTsPropertyFocusColor, false, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetFocusColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetFocusColor), true, false, 0}, // eighthcolor
    {kTsPropertyFocusColor, true, kTsPropertyTypeCustom, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveFocusColor), nullptr, true, false, 0}, // eighthcolor
    {kTsPropertyForegroundPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetForePattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetForePattern), true, false, 0}, // foregroundpattern
    {kTsPropertyForegroundPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveForePattern), nullptr, true, false, 0}, // foregroundpattern
    {kTsPropertyBackgroundPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBackPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBackPattern), true, false, 0}, // backgroundpattern
    {kTsPropertyBackgroundPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBackPattern), nullptr, true, false, 0}, // backgroundpattern
    {kTsPropertyHilitePattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetHilitePattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetHilitePattern), true, false, 0}, // hilitepattern
    {kTsPropertyHilitePattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveHilitePattern), nullptr, true, false, 0}, // hilitepattern
    {kTsPropertyBorderPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBorderPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBorderPattern), true, false, 0}, // borderpattern
    {kTsPropertyBorderPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBorderPattern), nullptr, true, false, 0}, // borderpattern
    {kTsPropertyTopPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTopPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTopPattern), true, false, 0}, // toppattern
    {kTsPropertyTopPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveTopPattern), nullptr, true, false, 0}, // toppattern
    {kTsPropertyBottomPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBottomPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBottomPattern), true, false, 0}, // bottompattern
    {kTsPropertyBottomPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBottomPattern), nullptr, true, false, 0}, // bottompattern
    {kTsPropertyShadowPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetShadowPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetShadowPattern), true, false, 0}, // shadowpattern
    {kTsPropertyShadowPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveShadowPattern), nullptr, true, false, 0}, // shadowpattern
    {kTsPropertyFocusPattern, false, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetFocusPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetFocusPattern), true, false, 0}, // focuspattern
    {kTsPropertyFocusPattern, true, kTsPropertyTypeOptionalUInt32, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveFocusPattern), nullptr, true, false, 0}, // focuspattern
    {kTsPropertyColors, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetColors), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetColors), true, false, 0}, // colors
    {kTsPropertyColors, true, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectiveColors), nullptr, true, false, 0}, // colors
    {kTsPropertyPatterns, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetPatterns), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetPatterns), true, false, 0}, // patterns
    {kTsPropertyPatterns, true, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectivePatterns), nullptr, true, false, 0}, // patterns
    {kTsPropertyLockLocation, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetLockLocation), TS_PROPERTY_OBJECT_SETTER(bool, SetLockLocation), false, false, 0}, // locked
    {kTsPropertyTextHeight, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTextHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTextHeight), true, false, 0}, // textheight
    {kTsPropertyTextHeight, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTextHeight), nullptr, true, false, 0}, // textheight
    {kTsPropertyTextAlign, false, kTsPropertyTypeOptionalEnum, &kTsInterfaceTextAlignTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t *, GetTextAlign), TS_PROPERTY_OBJECT_SETTER(int32_t *, SetTextAlign), true, false, 0}, // textalign
    {kTsPropertyTextAlign, true, kTsPropertyTypeEnum, &kTsInterfaceTextAlignTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveTextAlign), nullptr, true, false, 0}, // textalign
    {kTsPropertyTextFont, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetTextFont), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetTextFont), true, false, 0}, // textfont
    {kTsPropertyTextFont, true, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectiveTextFont), nullptr, true, false, 0}, // textfont
    {kTsPropertyTextSize, false, kTsPropertyTypeOptionalUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTextSize), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTextSize), true, false, 0}, // textsize
    {kTsPropertyTextSize, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTextSize), nullptr, true, false, 0}, // textsize
    {kTsPropertyTextStyle, false, kTsPropertyTypeCustom, &kTsInterfaceTextStyleTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceTextStyle, GetTextStyle), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceTextStyle &, SetTextStyle), true, false, 0}, // textstyle
    {kTsPropertyTextStyle, true, kTsPropertyTypeCustom, &kTsInterfaceTextStyleTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceTextStyle, GetEffectiveTextStyle), nullptr, true, false, 0}, // textstyle
    {kTsPropertyShowBorder, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetShowBorder), TS_PROPERTY_OBJECT_SETTER(bool, SetShowBorder), false, false, 0}, // showborder
    {kTsPropertyShowFocusBorder, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetShowFocusBorder), TS_PROPERTY_OBJECT_SETTER(bool, SetShowFocusBorder), false, false, 0}, // showfocusborder
    {kTsPropertyBorderWidth, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // borderwidth
    {kTsPropertyLineSize, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // linesize
    {kTsPropertyPenWidth, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // penwidth
    {kTsPropertyPenHeight, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // penheight
    {kTsPropertyOpaque, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetOpaque), TS_PROPERTY_OBJECT_SETTER(bool, SetOpaque), false, false, 0}, // opaque
    {kTsPropertyShowFill, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetOpaque), TS_PROPERTY_OBJECT_SETTER(bool, SetOpaque), false, false, 0}, // filled
    {kTsPropertyShadow, false, kTsPropertyTypeCustom, &kTsInterfaceShadowTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceShadow, GetShadow), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceShadow &, SetShadow), false, false, 0}, // shadow
    {kTsPropertyShadowOffset, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetShadowOffset), TS_PROPERTY_OBJECT_SETTER(int32_t, SetShadowOffset), false, false, 0}, // shadowoffset
    {kTsPropertyThreeD, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, Get3D), TS_PROPERTY_OBJECT_SETTER(bool, Set3D), false, false, 0}, // threed
    {kTsPropertyVisible, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetVisible), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetVisible), true, false, 0}, // vis
    {kTsPropertyVisible, true, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEffectiveVisible), nullptr, true, false, 0}, // vis
    {kTsPropertyInvisible, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetInvisible), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetInvisible), true, false, 0}, // hidden
    {kTsPropertyInvisible, true, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEffectiveInvisible), nullptr, true, false, 0}, // hidden
    {kTsPropertyEnabled, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEnabled), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetEnabled), false, false, 0}, // enabled
    {kTsPropertyDisabled, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetDisabled), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetDisabled), false, false, 0}, // disabled
    {kTsPropertySelected, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetSelected), TS_PROPERTY_OBJECT_SETTER(bool, SetSelected), false, false, 0}, // selected
    {kTsPropertyTraversalOn, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetTraversalOn), TS_PROPERTY_OBJECT_SETTER(bool, SetTraversalOn), false, false, 0}, // traversalon
    {kTsPropertyOwner, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetOwner), nullptr, false, false, 0}, // owner
    {kTsPropertyShortOwner, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetShortOwner), nullptr, false, false, 0}, // short owner
    {kTsPropertyAbbrevOwner, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevOwner), nullptr, false, false, 0}, // abbrev owner
    {kTsPropertyLongOwner, false, kTsPropertyTypeOptionalString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongOwner), nullptr, false, false, 0}, // long owner
    {kTsPropertyProperties, false, kTsPropertyTypeArray, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetProperties), TS_PROPERTY_OBJECT_PART_SETTER(TsArrayRef, SetProperties), true, false, 0}, // properties
    {kTsPropertyProperties, true, kTsPropertyTypeArray, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetEffectiveProperties), nullptr, true, false, 0}, // properties
    {kTsPropertyCustomPropertySet, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetCustomPropertySet), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetCustomPropertySet), false, false, 0}, // custompropertyset
    {kTsPropertyCustomPropertySets, false, kTsPropertyTypeLinesOfString, nullptr, TS_PROPERTY_OBJECT_LIST_GETTER(TsStringRef, GetCustomPropertySets), TS_PROPERTY_OBJECT_LIST_SETTER(TsStringRef, SetCustomPropertySets), false, false, 0}, // custompropertysets
    {kTsPropertyInk, false, kTsPropertyTypeEnum, &kTsInterfaceInkNamesTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetInk), TS_PROPERTY_OBJECT_SETTER(int32_t, SetInk), false, false, 0}, // ink
    {kTsPropertyCantSelect, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetCantSelect), TS_PROPERTY_OBJECT_SETTER(bool, SetCantSelect), true, false, 0}, // cantselect
    {kTsPropertyCantSelect, true, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetEffectiveCantSelect), nullptr, true, false, 0}, // cantselect
    {kTsPropertyBlendLevel, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBlendLevel), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBlendLevel), false, false, 0}, // blendlevel
    {kTsPropertyLocation, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetLocation), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetLocation), true, false, 0}, // loc
    {kTsPropertyLocation, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveLocation), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveLocation), true, false, 0}, // loc
    {kTsPropertyRectangle, false, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetRectangle), TS_PROPERTY_OBJECT_SETTER(TsRectangle, SetRectangle), true, false, 0}, // rect
    {kTsPropertyRectangle, true, kTsPropertyTypeRectangle, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetEffectiveRectangle), TS_PROPERTY_OBJECT_SETTER(TsRectangle, SetEffectiveRectangle), true, false, 0}, // rect
    {kTsPropertyWidth, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetWidth), true, false, 0}, // width
    {kTsPropertyWidth, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetEffectiveWidth), true, false, 0}, // width
    {kTsPropertyHeight, false, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetHeight), true, false, 0}, // height
    {kTsPropertyHeight, true, kTsPropertyTypeUInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetEffectiveHeight), true, false, 0}, // height
    {kTsPropertyLeft, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetLeft), TS_PROPERTY_OBJECT_SETTER(int32_t, SetLeft), true, false, 0}, // left
    {kTsPropertyRight, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetRight), TS_PROPERTY_OBJECT_SETTER(int32_t, SetRight), true, false, 0}, // right
    {kTsPropertyBottom, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetBottom), TS_PROPERTY_OBJECT_SETTER(int32_t, SetBottom), true, false, 0}, // bottom
    {kTsPropertyTop, false, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetTop), TS_PROPERTY_OBJECT_SETTER(int32_t, SetTop), true, false, 0}, // top
    {kTsPropertyTopLeft, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetTopLeft), true, false, 0}, // topleft
    {kTsPropertyTopRight, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetTopRight), true, false, 0}, // topright
    {kTsPropertyBottomLeft, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetBottomLeft), true, false, 0}, // botleft
    {kTsPropertyBottomRight, false, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetBottomRight), true, false, 0}, // botright
    {kTsPropertyLeft, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveLeft), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveLeft), true, false, 0}, // left
    {kTsPropertyRight, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveRight), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveRight), true, false, 0}, // right
    {kTsPropertyBottom, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveBottom), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveBottom), true, false, 0}, // bottom
    {kTsPropertyTop, true, kTsPropertyTypeInt16, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveTop), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveTop), true, false, 0}, // top
    {kTsPropertyTopLeft, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveTopLeft), true, false, 0}, // topleft
    {kTsPropertyTopRight, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveTopRight), true, false, 0}, // topright
    {kTsPropertyBottomLeft, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveBottomLeft), true, false, 0}, // botleft
    {kTsPropertyBottomRight, true, kTsPropertyTypePoint, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveBottomRight), true, false, 0}, // botright
    {kTsPropertyEncoding, false, kTsPropertyTypeEnum, &kTsInterfaceEncodingTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEncoding), nullptr, false, false, 0}, // encoding
    {kTsPropertyTextStyle, false, kTsPropertyTypeBool, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(bool, GetTextStyleElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(bool, SetTextStyleElement), false, true, 0}, // textstyle[style]
    {kTsPropertyCustomKeys, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(TsStringRef, GetCustomKeysElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(TsStringRef, SetCustomKeysElement), false, true, 0}, // customkeys
    {kTsPropertyCustomProperties, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(TsValueRef, GetCustomPropertiesElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(TsValueRef, SetCustomPropertiesElement), false, true, 0}, // customproperties
    {kTsPropertyCustomProperties, false, kTsPropertyTypeAny, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetCustomProperties), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetCustomProperties), false, false, 0}, // customproperties
    {kTsPropertyCustomKeys, false, kTsPropertyTypeString, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetCustomKeys), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetCustomKeys), false, false, 0}, // customkeys
};

const TsPropertyTable TsObject::kPropertyTable = {nullptr, sizeof(kProperties) / sizeof(kProperties[0]), kProperties};

// Properties only a particular environment provides: none here.
const TsPropertyTable TsObject::kModePropertyTable = {nullptr, 0, nullptr};
