// The text-style word (objects/text_style_word.h) as words: the weight and
// expansion tables, the single styles of textStyle, and the text
// attributes as text.

#ifndef TS_TEXT_TEXT_STYLE_H
#define TS_TEXT_TEXT_STYLE_H

#include "foundation/foundation.h"
#include "objects/text_style_word.h"

#include <cstdint>

// The single style named by one element of textStyle.
enum Font_textstyle : uint32_t
{
    kTsFontTextStyleNone = 0,
    kTsFontTextStyleBold = 1,
    kTsFontTextStyleCondensed = 2,
    kTsFontTextStyleExpanded = 3,
    kTsFontTextStyleItalic = 4,
    kTsFontTextStyleOblique = 5,
    kTsFontTextStyleBox = 6,
    kTsFontTextStyleThreeDBox = 7,
    kTsFontTextStyleUnderline = 8,
    kTsFontTextStyleStrikeout = 9,
    kTsFontTextStyleLink = 10,
};

// The raw 4-bit fields.
uint16_t TsF_getweightint(uint16_t p_style);
uint16_t TsF_getexpandint(uint16_t p_style);
// The fields' words; values above 9 give "undefined".
const char *TsF_getweightstring(uint16_t p_style);
const char *TsF_getexpandstring(uint16_t p_style);
// Caseless lookup: on a match the field is set to the row and true is
// returned, else false with the word unchanged.
bool TsF_setweightstring(uint16_t &x_style, TsStringRef p_string);
bool TsF_setexpandstring(uint16_t &x_style, TsStringRef p_string);
// "i", "o" or "r"; "italic", "oblique" or "" (italic wins).
const char *TsF_getslantshortstring(uint16_t p_style);
const char *TsF_getslantlongstring(uint16_t p_style);
// "oblique" sets bit 9, "italic" bit 8 (nothing is cleared); false for
// any other word.
bool TsF_setslantlongstring(uint16_t &x_style, TsStringRef p_string);

// A style word to its value; any other word adds the error TextStyle with
// the string to the execution errors and answers false.
bool TsF_parsetextstyle(TsStringRef p_string, Font_textstyle &r_value);
// The value's word, "" outside 1 to 10.
const char *TsF_unparsetextstyle(Font_textstyle p_value);
// Whether the word has the single style: bold only at weight 7,
// condensed only at expansion 3, expanded only at 7.
bool TsF_istextstyleset(uint16_t p_style, Font_textstyle p_value);
// Sets or clears the single style in the word.
void TsF_changetextstyle(uint16_t &x_style, Font_textstyle p_value, bool p_set);

// The text properties textAlign (bits 9-10 of [x_flags]), textFont,
// textHeight, textSize and textStyle as text. Parse reports a bad value
// as the property's execution error and answers false; both answer true,
// doing nothing, for any other property. Format replaces the value in
// [x_value] (releasing what was there).
bool TsF_parsetextatts(uint32_t p_property, TsStringRef p_string, uint32_t &x_flags, TsNameRef &r_fontname,
                       int16_t &r_height, int16_t &r_size, uint16_t &r_style);
bool TsF_unparsetextatts(uint32_t p_property, uint32_t p_flags, TsNameRef p_fontname, int16_t p_height, int16_t p_size,
                         uint16_t p_style, TsValueRef &x_value);

#endif
