// The property table every object has, the root of every class's chain:
// one row per request form, in search order (the first matching row
// answers). Rows whose accessor is not built yet have no getter or setter
// and answer as a property the object does not have.

#include "objects/object.h"

const TsPropertyInfo TsObject::kProperties[] = {
    {219, false, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetId), false, false, 0}, // id
    {220, false, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetId), false, false, 0}, // short id
    {221, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevId), nullptr, false, false, 0}, // abbrev id
    {222, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongId), nullptr, false, false, 0}, // long id
    {215, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetName), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetName), false, false, 0}, // name
    {217, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevName), nullptr, false, false, 0}, // abbrev name
    {216, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetShortName), nullptr, false, false, 0}, // short name
    {218, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongName), nullptr, false, false, 0}, // long name
    {223, false, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetAltId), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetAltId), false, false, 0}, // altid
    {452, false, 23, &kTsInterfaceLayerTypeInfo, TS_PROPERTY_OBJECT_PART_GETTER(TsInterfaceLayer, GetLayer), TS_PROPERTY_OBJECT_PART_SETTER(const TsInterfaceLayer &, SetLayer), false, false, 0}, // layer
    {316, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetScript), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetScript), false, false, 0}, // script
    {614, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetParentScript), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetParentScript), false, false, 0}, // behavior
    {224, false, 8, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(uint32_t, GetNumber), nullptr, false, false, 0}, // num
    {229, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetForePixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetForePixel), true, false, 0}, // firstpixel
    {229, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveForePixel), nullptr, true, false, 0}, // firstpixel
    {230, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBackPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBackPixel), true, false, 0}, // backgroundpixel
    {230, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBackPixel), nullptr, true, false, 0}, // backgroundpixel
    {231, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetHilitePixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetHilitePixel), true, false, 0}, // hilitepixel
    {231, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveHilitePixel), nullptr, true, false, 0}, // hilitepixel
    {232, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBorderPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBorderPixel), true, false, 0}, // fourthpixel
    {232, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBorderPixel), nullptr, true, false, 0}, // fourthpixel
    {233, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTopPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTopPixel), true, false, 0}, // fifthpixel
    {233, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTopPixel), nullptr, true, false, 0}, // fifthpixel
    {234, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBottomPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBottomPixel), true, false, 0}, // bottompixel
    {234, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveBottomPixel), nullptr, true, false, 0}, // bottompixel
    {235, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetShadowPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetShadowPixel), true, false, 0}, // seventhpixel
    {235, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveShadowPixel), nullptr, true, false, 0}, // seventhpixel
    {236, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetFocusPixel), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetFocusPixel), true, false, 0}, // eighthpixel
    {236, true, 8, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveFocusPixel), nullptr, true, false, 0}, // eighthpixel
    {289, false, 0, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetPenBackColor), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetPenBackColor), false, false, 0}, // penback
    {278, false, 0, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetBrushBackColor), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetBrushBackColor), false, false, 0}, // fillback
    {288, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetPenPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetPenPattern), false, false, 0}, // penpat
    {277, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBrushPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBrushPattern), false, false, 0}, // brushpattern
    {287, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetForeColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetForeColor), true, false, 0}, // pencolor
    {287, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveForeColor), nullptr, true, false, 0}, // pencolor
    {276, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBackColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBackColor), true, false, 0}, // brushcolor
    {276, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBackColor), nullptr, true, false, 0}, // brushcolor
    {237, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetForeColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetForeColor), true, false, 0}, // firstcolor
    {237, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveForeColor), nullptr, true, false, 0}, // firstcolor
    {238, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBackColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBackColor), true, false, 0}, // backcolor
    {238, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBackColor), nullptr, true, false, 0}, // backcolor
    {239, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetHiliteColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetHiliteColor), true, false, 0}, // hilitecolor
    {239, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveHiliteColor), nullptr, true, false, 0}, // hilitecolor
    {240, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBorderColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBorderColor), true, false, 0}, // bordercolor
    {240, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBorderColor), nullptr, true, false, 0}, // bordercolor
    {241, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetTopColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetTopColor), true, false, 0}, // fifthcolor
    {241, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveTopColor), nullptr, true, false, 0}, // fifthcolor
    {242, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetBottomColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetBottomColor), true, false, 0}, // bottomcolor
    {242, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveBottomColor), nullptr, true, false, 0}, // bottomcolor
    {243, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetShadowColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetShadowColor), true, false, 0}, // seventhcolor
    {243, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveShadowColor), nullptr, true, false, 0}, // seventhcolor
    {244, false, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetFocusColor), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceNamedColor &, SetFocusColor), true, false, 0}, // eighthcolor
    {244, true, 23, &kTsInterfaceNamedColorTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceNamedColor, GetEffectiveFocusColor), nullptr, true, false, 0}, // eighthcolor
    {246, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetForePattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetForePattern), true, false, 0}, // foregroundpattern
    {246, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveForePattern), nullptr, true, false, 0}, // foregroundpattern
    {247, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBackPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBackPattern), true, false, 0}, // backgroundpattern
    {247, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBackPattern), nullptr, true, false, 0}, // backgroundpattern
    {248, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetHilitePattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetHilitePattern), true, false, 0}, // hilitepattern
    {248, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveHilitePattern), nullptr, true, false, 0}, // hilitepattern
    {249, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBorderPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBorderPattern), true, false, 0}, // borderpattern
    {249, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBorderPattern), nullptr, true, false, 0}, // borderpattern
    {250, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTopPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTopPattern), true, false, 0}, // toppattern
    {250, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveTopPattern), nullptr, true, false, 0}, // toppattern
    {251, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetBottomPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetBottomPattern), true, false, 0}, // bottompattern
    {251, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveBottomPattern), nullptr, true, false, 0}, // bottompattern
    {252, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetShadowPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetShadowPattern), true, false, 0}, // shadowpattern
    {252, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveShadowPattern), nullptr, true, false, 0}, // shadowpattern
    {253, false, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetFocusPattern), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetFocusPattern), true, false, 0}, // focuspattern
    {253, true, 28, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetEffectiveFocusPattern), nullptr, true, false, 0}, // focuspattern
    {245, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetColors), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetColors), true, false, 0}, // colors
    {245, true, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectiveColors), nullptr, true, false, 0}, // colors
    {254, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetPatterns), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetPatterns), true, false, 0}, // patterns
    {254, true, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectivePatterns), nullptr, true, false, 0}, // patterns
    {258, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetLockLocation), TS_PROPERTY_OBJECT_SETTER(bool, SetLockLocation), false, false, 0}, // locked
    {297, false, 27, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTextHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTextHeight), true, false, 0}, // textheight
    {297, true, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTextHeight), nullptr, true, false, 0}, // textheight
    {295, false, 33, &kTsInterfaceTextAlignTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t *, GetTextAlign), TS_PROPERTY_OBJECT_SETTER(int32_t *, SetTextAlign), true, false, 0}, // textalign
    {295, true, 22, &kTsInterfaceTextAlignTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveTextAlign), nullptr, true, false, 0}, // textalign
    {296, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetTextFont), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetTextFont), true, false, 0}, // textfont
    {296, true, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetEffectiveTextFont), nullptr, true, false, 0}, // textfont
    {298, false, 27, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t *, GetTextSize), TS_PROPERTY_OBJECT_SETTER(uint32_t *, SetTextSize), true, false, 0}, // textsize
    {298, true, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveTextSize), nullptr, true, false, 0}, // textsize
    {654, false, 23, &kTsInterfaceTextStyleTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceTextStyle, GetTextStyle), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceTextStyle &, SetTextStyle), true, false, 0}, // textstyle
    {654, true, 23, &kTsInterfaceTextStyleTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceTextStyle, GetEffectiveTextStyle), nullptr, true, false, 0}, // textstyle
    {225, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetShowBorder), TS_PROPERTY_OBJECT_SETTER(bool, SetShowBorder), false, false, 0}, // showborder
    {455, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetShowFocusBorder), TS_PROPERTY_OBJECT_SETTER(bool, SetShowFocusBorder), false, false, 0}, // showfocusborder
    {273, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // borderwidth
    {284, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // linesize
    {150, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // penwidth
    {151, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBorderWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBorderWidth), false, false, 0}, // penheight
    {261, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetOpaque), TS_PROPERTY_OBJECT_SETTER(bool, SetOpaque), false, false, 0}, // opaque
    {281, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetOpaque), TS_PROPERTY_OBJECT_SETTER(bool, SetOpaque), false, false, 0}, // filled
    {264, false, 23, &kTsInterfaceShadowTypeInfo, TS_PROPERTY_OBJECT_GETTER(TsInterfaceShadow, GetShadow), TS_PROPERTY_OBJECT_SETTER(const TsInterfaceShadow &, SetShadow), false, false, 0}, // shadow
    {265, false, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetShadowOffset), TS_PROPERTY_OBJECT_SETTER(int32_t, SetShadowOffset), false, false, 0}, // shadowoffset
    {266, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, Get3D), TS_PROPERTY_OBJECT_SETTER(bool, Set3D), false, false, 0}, // threed
    {271, false, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetVisible), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetVisible), true, false, 0}, // vis
    {271, true, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEffectiveVisible), nullptr, true, false, 0}, // vis
    {270, false, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetInvisible), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetInvisible), true, false, 0}, // hidden
    {270, true, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEffectiveInvisible), nullptr, true, false, 0}, // hidden
    {260, false, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetEnabled), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetEnabled), false, false, 0}, // enabled
    {259, false, 1, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(bool, GetDisabled), TS_PROPERTY_OBJECT_PART_SETTER(bool, SetDisabled), false, false, 0}, // disabled
    {274, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetSelected), TS_PROPERTY_OBJECT_SETTER(bool, SetSelected), false, false, 0}, // selected
    {454, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetTraversalOn), TS_PROPERTY_OBJECT_SETTER(bool, SetTraversalOn), false, false, 0}, // traversalon
    {354, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetOwner), nullptr, false, false, 0}, // owner
    {355, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetShortOwner), nullptr, false, false, 0}, // short owner
    {356, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevOwner), nullptr, false, false, 0}, // abbrev owner
    {357, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongOwner), nullptr, false, false, 0}, // long owner
    {362, false, 20, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetProperties), TS_PROPERTY_OBJECT_PART_SETTER(TsArrayRef, SetProperties), true, false, 0}, // properties
    {362, true, 20, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetEffectiveProperties), nullptr, true, false, 0}, // properties
    {360, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetCustomPropertySet), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetCustomPropertySet), false, false, 0}, // custompropertyset
    {361, false, 35, nullptr, TS_PROPERTY_OBJECT_LIST_GETTER(TsStringRef, GetCustomPropertySets), TS_PROPERTY_OBJECT_LIST_SETTER(TsStringRef, SetCustomPropertySets), false, false, 0}, // custompropertysets
    {290, false, 22, &kTsInterfaceInkNamesTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetInk), TS_PROPERTY_OBJECT_SETTER(int32_t, SetInk), false, false, 0}, // ink
    {313, false, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetCantSelect), TS_PROPERTY_OBJECT_SETTER(bool, SetCantSelect), true, false, 0}, // cantselect
    {313, true, 1, nullptr, TS_PROPERTY_OBJECT_GETTER(bool, GetEffectiveCantSelect), nullptr, true, false, 0}, // cantselect
    {513, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetBlendLevel), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetBlendLevel), false, false, 0}, // blendlevel
    {257, false, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetLocation), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetLocation), true, false, 0}, // loc
    {257, true, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveLocation), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveLocation), true, false, 0}, // loc
    {262, false, 14, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetRectangle), TS_PROPERTY_OBJECT_SETTER(TsRectangle, SetRectangle), true, false, 0}, // rect
    {262, true, 14, nullptr, TS_PROPERTY_OBJECT_GETTER(TsRectangle, GetEffectiveRectangle), TS_PROPERTY_OBJECT_SETTER(TsRectangle, SetEffectiveRectangle), true, false, 0}, // rect
    {272, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetWidth), true, false, 0}, // width
    {272, true, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveWidth), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetEffectiveWidth), true, false, 0}, // width
    {255, false, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetHeight), true, false, 0}, // height
    {255, true, 5, nullptr, TS_PROPERTY_OBJECT_GETTER(uint32_t, GetEffectiveHeight), TS_PROPERTY_OBJECT_SETTER(uint32_t, SetEffectiveHeight), true, false, 0}, // height
    {256, false, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetLeft), TS_PROPERTY_OBJECT_SETTER(int32_t, SetLeft), true, false, 0}, // left
    {263, false, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetRight), TS_PROPERTY_OBJECT_SETTER(int32_t, SetRight), true, false, 0}, // right
    {226, false, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetBottom), TS_PROPERTY_OBJECT_SETTER(int32_t, SetBottom), true, false, 0}, // bottom
    {267, false, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetTop), TS_PROPERTY_OBJECT_SETTER(int32_t, SetTop), true, false, 0}, // top
    {268, false, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetTopLeft), true, false, 0}, // topleft
    {269, false, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetTopRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetTopRight), true, false, 0}, // topright
    {227, false, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetBottomLeft), true, false, 0}, // botleft
    {228, false, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetBottomRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetBottomRight), true, false, 0}, // botright
    {256, true, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveLeft), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveLeft), true, false, 0}, // left
    {263, true, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveRight), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveRight), true, false, 0}, // right
    {226, true, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveBottom), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveBottom), true, false, 0}, // bottom
    {267, true, 2, nullptr, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEffectiveTop), TS_PROPERTY_OBJECT_SETTER(int32_t, SetEffectiveTop), true, false, 0}, // top
    {268, true, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveTopLeft), true, false, 0}, // topleft
    {269, true, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveTopRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveTopRight), true, false, 0}, // topright
    {227, true, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomLeft), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveBottomLeft), true, false, 0}, // botleft
    {228, true, 15, nullptr, TS_PROPERTY_OBJECT_GETTER(TsPoint, GetEffectiveBottomRight), TS_PROPERTY_OBJECT_SETTER(TsPoint, SetEffectiveBottomRight), true, false, 0}, // botright
    {604, false, 22, &kTsInterfaceEncodingTypeInfo, TS_PROPERTY_OBJECT_GETTER(int32_t, GetEncoding), nullptr, false, false, 0}, // encoding
    {654, false, 1, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(bool, GetTextStyleElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(bool, SetTextStyleElement), false, true, 0}, // textstyle[style]
    {644, false, 11, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(TsStringRef, GetCustomKeysElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(TsStringRef, SetCustomKeysElement), false, true, 0}, // customkeys
    {645, false, 0, nullptr, TS_PROPERTY_OBJECT_ARRAY_GETTER(TsValueRef, GetCustomPropertiesElement), TS_PROPERTY_OBJECT_ARRAY_SETTER(TsValueRef, SetCustomPropertiesElement), false, true, 0}, // customproperties
    {645, false, 0, nullptr, TS_PROPERTY_OBJECT_GETTER(TsValueRef, GetCustomProperties), TS_PROPERTY_OBJECT_SETTER(TsValueRef, SetCustomProperties), false, false, 0}, // customproperties
    {644, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetCustomKeys), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetCustomKeys), false, false, 0}, // customkeys
};

const TsPropertyTable TsObject::kPropertyTable = {nullptr, sizeof(kProperties) / sizeof(kProperties[0]), kProperties};

// Properties only a particular environment provides: none here.
const TsPropertyTable TsObject::kModePropertyTable = {nullptr, 0, nullptr};
