// The text-style word of objects, blocks and styled text: a 16-bit packed
// weight (bits 0-3, 5 normal, 7 bold), width (bits 4-7, 5 normal, 3
// condensed, 7 expanded) and the flags italic (8), oblique (9), box (10),
// threedbox (11), underline (12), strikeout (13) and link (14). 0x55 is
// plain; 0 means not set.

#ifndef TS_OBJECTS_TEXT_STYLE_WORD_H
#define TS_OBJECTS_TEXT_STYLE_WORD_H

#include <cstdint>

constexpr uint16_t kTsTextStylePlain = 0x55;
constexpr uint16_t kTsTextStyleWeightMask = 0x000F;
constexpr uint16_t kTsTextStyleWidthMask = 0x00F0;
constexpr uint16_t kTsTextStyleItalic = 0x0100;
constexpr uint16_t kTsTextStyleOblique = 0x0200;
constexpr uint16_t kTsTextStyleBox = 0x0400;
constexpr uint16_t kTsTextStyleThreeDBox = 0x0800;
constexpr uint16_t kTsTextStyleUnderline = 0x1000;
constexpr uint16_t kTsTextStyleStrikeout = 0x2000;
constexpr uint16_t kTsTextStyleLink = 0x4000;
constexpr uint16_t kTsTextStyleWeightNormal = 5;
constexpr uint16_t kTsTextStyleWeightBold = 7;
constexpr uint16_t kTsTextStyleWidthNormal = 5;
constexpr uint16_t kTsTextStyleWidthCondensed = 3;
constexpr uint16_t kTsTextStyleWidthExpanded = 7;

#endif
