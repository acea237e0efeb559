// The value types of the properties every object has: the colour that
// remembers the name it was given, the text style word and its text form,
// the text alignment and encoding, the layer, the shadow, the tri-state
// and the ink names. The parse functions raise their execution error on
// the context for text that is not a value of the type.

#ifndef TS_OBJECTS_OBJECT_VALUE_TYPES_H
#define TS_OBJECTS_OBJECT_VALUE_TYPES_H

#include "foundation/foundation.h"
#include "objects/hooks.h"
#include "objects/text_style_word.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"
#include "script/property_info.h"

// A colour that remembers the name it was given (null when none); the
// getters hand out a retained name. A present, empty name marks "no colour".
struct TsInterfaceNamedColor
{
    TsStringRef name;
    TsColor color;
};


// A colour: empty (unset, the empty name), three numbers, a palette
// number, a colour name or a "#" form (these two keep the text as the
// name); kTsExecErrorColorValue for anything else. It formats as its name, else as
// "red,green,blue".
void TsInterfaceNamedColorParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceNamedColorFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceNamedColorFree(TsExecContext &ctxt, void *p_record);
// Both named: the names caselessly; one named: different; neither: the
// red, green and blue.
bool TsInterfaceNamedColorIsEqualTo(const TsInterfaceNamedColor &p_left, const TsInterfaceNamedColor &p_right);
extern const TsExecCustomTypeInfo kTsInterfaceNamedColorTypeInfo;

// The 16-bit text style word (objects/text_style_word.h).
struct TsInterfaceTextStyle
{
    uint16_t style;
};

// Comma-separated style words onto plain (empty: 0); kTsExecErrorTextStyle for any item that
// is no style word. The format lists the weight, the slant, the flags and
// the width in that order ("plain" for 0x55, empty for 0).
void TsInterfaceTextStyleParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceTextStyleFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceTextStyleFree(TsExecContext &ctxt, void *p_record);
extern const TsExecCustomTypeInfo kTsInterfaceTextStyleTypeInfo;

// One style of a style word by name ("bold", "condensed", "expanded",
// "italic", "oblique", "box", "threedbox", "underline", "strikeout",
// "group" or "link"): whether the name is one, whether it is set in
// [p_style], and the word with it turned on or off.
enum TsTextStyleElement
{
    kTsTextStyleElementBold,
    kTsTextStyleElementCondensed,
    kTsTextStyleElementExpanded,
    kTsTextStyleElementItalic,
    kTsTextStyleElementOblique,
    kTsTextStyleElementBox,
    kTsTextStyleElementThreeDBox,
    kTsTextStyleElementUnderline,
    kTsTextStyleElementStrikeout,
    kTsTextStyleElementLink,
};
[[nodiscard]] bool TsTextStyleParseElement(TsStringRef p_name, TsTextStyleElement &r_element);
bool TsTextStyleIsSet(uint16_t p_style, TsTextStyleElement p_element);
uint16_t TsTextStyleChange(uint16_t p_style, TsTextStyleElement p_element, bool p_on);

extern const TsExecEnumTypeInfo kTsInterfaceTextAlignTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceEncodingTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceInkNamesTypeInfo;
// Where sounds play, the playDestination of audio clips and of the
// engine: "external" 0, "internal" 1.
extern const TsExecEnumTypeInfo kTsInterfacePlayDestinationTypeInfo;

// A layer number: "top" is 32767, "bottom" 1, else an unsigned integer
// (kTsExecErrorLayerValue otherwise).
struct TsInterfaceLayer
{
    uint32_t layer;
};
void TsInterfaceLayerParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceLayerFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceLayerFree(TsExecContext &ctxt, void *p_record);
extern const TsExecCustomTypeInfo kTsInterfaceLayerTypeInfo;

// The shadow: a boolean sets the shadow flag, a 16-bit integer the offset
// (kTsExecErrorShadowValue otherwise); it formats as the flag.
struct TsInterfaceShadow
{
    bool is_flag;
    int16_t value;
};
void TsInterfaceShadowParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceShadowFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceShadowFree(TsExecContext &ctxt, void *p_record);
extern const TsExecCustomTypeInfo kTsInterfaceShadowTypeInfo;

// "mixed" or a boolean (kTsExecErrorShadowValue otherwise).
struct TsInterfaceTriState
{
    uint32_t kind; // 0 mixed, 1 boolean
    bool value;
};
void TsInterfaceTriStateParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceTriStateFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceTriStateFree(TsExecContext &ctxt, void *p_record);
extern const TsExecCustomTypeInfo kTsInterfaceTriStateTypeInfo;

#endif
