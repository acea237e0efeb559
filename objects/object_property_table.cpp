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
    {452, false, 23, nullptr, nullptr, nullptr, false, false, 0}, // layer (not built)
    {316, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetScript), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetScript), false, false, 0}, // script
    {614, false, 29, nullptr, nullptr, nullptr, false, false, 0}, // behavior (not built)
    {224, false, 8, nullptr, nullptr, nullptr, false, false, 0}, // num (not built)
    {229, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // firstpixel (not built)
    {229, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // firstpixel (not built)
    {230, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // backgroundpixel (not built)
    {230, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // backgroundpixel (not built)
    {231, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // hilitepixel (not built)
    {231, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // hilitepixel (not built)
    {232, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // fourthpixel (not built)
    {232, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // fourthpixel (not built)
    {233, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // fifthpixel (not built)
    {233, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // fifthpixel (not built)
    {234, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // bottompixel (not built)
    {234, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // bottompixel (not built)
    {235, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // seventhpixel (not built)
    {235, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // seventhpixel (not built)
    {236, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // eighthpixel (not built)
    {236, true, 8, nullptr, nullptr, nullptr, true, false, 0}, // eighthpixel (not built)
    {289, false, 0, nullptr, nullptr, nullptr, false, false, 0}, // penback (not built)
    {278, false, 0, nullptr, nullptr, nullptr, false, false, 0}, // fillback (not built)
    {288, false, 28, nullptr, nullptr, nullptr, false, false, 0}, // penpat (not built)
    {277, false, 28, nullptr, nullptr, nullptr, false, false, 0}, // brushpattern (not built)
    {287, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // pencolor (not built)
    {287, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // pencolor (not built)
    {276, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // brushcolor (not built)
    {276, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // brushcolor (not built)
    {237, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // firstcolor (not built)
    {237, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // firstcolor (not built)
    {238, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // backcolor (not built)
    {238, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // backcolor (not built)
    {239, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // hilitecolor (not built)
    {239, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // hilitecolor (not built)
    {240, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // bordercolor (not built)
    {240, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // bordercolor (not built)
    {241, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // fifthcolor (not built)
    {241, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // fifthcolor (not built)
    {242, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // bottomcolor (not built)
    {242, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // bottomcolor (not built)
    {243, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // seventhcolor (not built)
    {243, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // seventhcolor (not built)
    {244, false, 23, nullptr, nullptr, nullptr, true, false, 0}, // eighthcolor (not built)
    {244, true, 23, nullptr, nullptr, nullptr, true, false, 0}, // eighthcolor (not built)
    {246, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // foregroundpattern (not built)
    {246, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // foregroundpattern (not built)
    {247, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // backgroundpattern (not built)
    {247, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // backgroundpattern (not built)
    {248, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // hilitepattern (not built)
    {248, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // hilitepattern (not built)
    {249, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // borderpattern (not built)
    {249, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // borderpattern (not built)
    {250, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // toppattern (not built)
    {250, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // toppattern (not built)
    {251, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // bottompattern (not built)
    {251, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // bottompattern (not built)
    {252, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // shadowpattern (not built)
    {252, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // shadowpattern (not built)
    {253, false, 28, nullptr, nullptr, nullptr, true, false, 0}, // focuspattern (not built)
    {253, true, 28, nullptr, nullptr, nullptr, true, false, 0}, // focuspattern (not built)
    {245, false, 11, nullptr, nullptr, nullptr, true, false, 0}, // colors (not built)
    {245, true, 11, nullptr, nullptr, nullptr, true, false, 0}, // colors (not built)
    {254, false, 11, nullptr, nullptr, nullptr, true, false, 0}, // patterns (not built)
    {254, true, 11, nullptr, nullptr, nullptr, true, false, 0}, // patterns (not built)
    {258, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // locked (not built)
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
    {225, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // showborder (not built)
    {455, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // showfocusborder (not built)
    {273, false, 5, nullptr, nullptr, nullptr, false, false, 0}, // borderwidth (not built)
    {284, false, 5, nullptr, nullptr, nullptr, false, false, 0}, // linesize (not built)
    {150, false, 5, nullptr, nullptr, nullptr, false, false, 0}, // penwidth (not built)
    {151, false, 5, nullptr, nullptr, nullptr, false, false, 0}, // penheight (not built)
    {261, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // opaque (not built)
    {281, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // filled (not built)
    {264, false, 23, nullptr, nullptr, nullptr, false, false, 0}, // shadow (not built)
    {265, false, 2, nullptr, nullptr, nullptr, false, false, 0}, // shadowoffset (not built)
    {266, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // threed (not built)
    {271, false, 1, nullptr, nullptr, nullptr, true, false, 0}, // vis (not built)
    {271, true, 1, nullptr, nullptr, nullptr, true, false, 0}, // vis (not built)
    {270, false, 1, nullptr, nullptr, nullptr, true, false, 0}, // hidden (not built)
    {270, true, 1, nullptr, nullptr, nullptr, true, false, 0}, // hidden (not built)
    {260, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // enabled (not built)
    {259, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // disabled (not built)
    {274, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // selected (not built)
    {454, false, 1, nullptr, nullptr, nullptr, false, false, 0}, // traversalon (not built)
    {354, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetOwner), nullptr, false, false, 0}, // owner
    {355, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetShortOwner), nullptr, false, false, 0}, // short owner
    {356, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetAbbrevOwner), nullptr, false, false, 0}, // abbrev owner
    {357, false, 29, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetLongOwner), nullptr, false, false, 0}, // long owner
    {362, false, 20, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetProperties), TS_PROPERTY_OBJECT_PART_SETTER(TsArrayRef, SetProperties), true, false, 0}, // properties
    {362, true, 20, nullptr, TS_PROPERTY_OBJECT_PART_GETTER(TsArrayRef, GetEffectiveProperties), nullptr, true, false, 0}, // properties
    {360, false, 11, nullptr, TS_PROPERTY_OBJECT_GETTER(TsStringRef, GetCustomPropertySet), TS_PROPERTY_OBJECT_SETTER(TsStringRef, SetCustomPropertySet), false, false, 0}, // custompropertyset
    {361, false, 35, nullptr, nullptr, nullptr, false, false, 0}, // custompropertysets (not built)
    {290, false, 22, nullptr, nullptr, nullptr, false, false, 0}, // ink (not built)
    {313, false, 1, nullptr, nullptr, nullptr, true, false, 0}, // cantselect (not built)
    {313, true, 1, nullptr, nullptr, nullptr, true, false, 0}, // cantselect (not built)
    {513, false, 5, nullptr, nullptr, nullptr, false, false, 0}, // blendlevel (not built)
    {257, false, 15, nullptr, nullptr, nullptr, true, false, 0}, // loc (not built)
    {257, true, 15, nullptr, nullptr, nullptr, true, false, 0}, // loc (not built)
    {262, false, 14, nullptr, nullptr, nullptr, true, false, 0}, // rect (not built)
    {262, true, 14, nullptr, nullptr, nullptr, true, false, 0}, // rect (not built)
    {272, false, 5, nullptr, nullptr, nullptr, true, false, 0}, // width (not built)
    {272, true, 5, nullptr, nullptr, nullptr, true, false, 0}, // width (not built)
    {255, false, 5, nullptr, nullptr, nullptr, true, false, 0}, // height (not built)
    {255, true, 5, nullptr, nullptr, nullptr, true, false, 0}, // height (not built)
    {256, false, 2, nullptr, nullptr, nullptr, true, false, 0}, // left (not built)
    {263, false, 2, nullptr, nullptr, nullptr, true, false, 0}, // right (not built)
    {226, false, 2, nullptr, nullptr, nullptr, true, false, 0}, // bottom (not built)
    {267, false, 2, nullptr, nullptr, nullptr, true, false, 0}, // top (not built)
    {268, false, 15, nullptr, nullptr, nullptr, true, false, 0}, // topleft (not built)
    {269, false, 15, nullptr, nullptr, nullptr, true, false, 0}, // topright (not built)
    {227, false, 15, nullptr, nullptr, nullptr, true, false, 0}, // botleft (not built)
    {228, false, 15, nullptr, nullptr, nullptr, true, false, 0}, // botright (not built)
    {256, true, 2, nullptr, nullptr, nullptr, true, false, 0}, // left (not built)
    {263, true, 2, nullptr, nullptr, nullptr, true, false, 0}, // right (not built)
    {226, true, 2, nullptr, nullptr, nullptr, true, false, 0}, // bottom (not built)
    {267, true, 2, nullptr, nullptr, nullptr, true, false, 0}, // top (not built)
    {268, true, 15, nullptr, nullptr, nullptr, true, false, 0}, // topleft (not built)
    {269, true, 15, nullptr, nullptr, nullptr, true, false, 0}, // topright (not built)
    {227, true, 15, nullptr, nullptr, nullptr, true, false, 0}, // botleft (not built)
    {228, true, 15, nullptr, nullptr, nullptr, true, false, 0}, // botright (not built)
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
