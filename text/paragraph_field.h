// What a paragraph reads of its field: the field's flags, margins, first
// indent, text direction, tab stops and layout width, and its first and
// last paragraph. Private to text/; each reader answers the new-field
// value for a paragraph without a field.

#ifndef TS_TEXT_PARAGRAPH_FIELD_H
#define TS_TEXT_PARAGRAPH_FIELD_H

#include "foundation/foundation.h"

#include <cstdint>

class TsField;
class TsFont;
class TsParagraph;

// Bits of a field's object flag word that paragraphs read.
enum : uint32_t
{
    kTsFieldFlagVGrid = 0x00000001,
    kTsFieldFlagHGrid = 0x00000002,
    kTsFieldFlagTextAlignMask = 0x00000600,
    kTsFieldFlagTextAlignShift = 9,
    kTsFieldFlagDontWrap = 0x00010000,
    kTsFieldFlagFixedLineHeight = 0x00020000,
};

// The tab stop a field without stops uses when it cannot measure a space.
constexpr uint16_t kTsFieldDefaultTabStop = 64;

uint32_t TsParagraphFieldGetFlags(const TsField *p_field);
int32_t TsParagraphFieldGetLeftMargin(const TsField *p_field);
int32_t TsParagraphFieldGetFirstIndent(const TsField *p_field);
// -1 auto, 0 left to right, 1 right to left.
int32_t TsParagraphFieldGetTextDirection(const TsField *p_field);
// The field's stops, or its one default stop when it has none.
void TsParagraphFieldGetTabs(const TsField *p_field, const uint16_t *&r_stops, uint16_t &r_count);
void TsParagraphFieldGetTabAligns(const TsField *p_field, const int32_t *&r_alignments, uint16_t &r_count);
// The width paragraphs wrap to; at least 1.
int32_t TsParagraphFieldGetLayoutWidth(const TsField *p_field);
// The width of " " in the field's font; 0 when it cannot be measured.
int32_t TsParagraphFieldGetSpaceWidth(const TsField *p_field);
// The field's font, borrowed; null when it has none.
TsFont *TsParagraphFieldGetFont(const TsField *p_field);
TsParagraph *TsParagraphFieldGetParagraphs(const TsField *p_field);

#endif
