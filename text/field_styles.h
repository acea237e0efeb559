// The two plain records through which paragraphs and blocks exchange their
// attributes with field export and import and with styled text, HTML and
// RTF: the paragraph style and the character style. A member counts only
// while its presence bit is set.

#ifndef TS_TEXT_FIELD_STYLES_H
#define TS_TEXT_FIELD_STYLES_H

#include "foundation/foundation.h"

#include <cstdint>

// Presence bits of the paragraph style, and the values packed into its
// flags word.
enum : uint32_t
{
    kTsFieldParagraphStyleHasTextAlign = 0x1,
    kTsFieldParagraphStyleHasListStyle = 0x2,
    kTsFieldParagraphStyleHasFirstIndent = 0x4,
    kTsFieldParagraphStyleHasLeftIndent = 0x8,
    kTsFieldParagraphStyleHasRightIndent = 0x10,
    kTsFieldParagraphStyleHasSpaceAbove = 0x20,
    kTsFieldParagraphStyleHasSpaceBelow = 0x40,
    kTsFieldParagraphStyleHasTabStops = 0x80,
    kTsFieldParagraphStyleHasBackgroundColor = 0x100,
    kTsFieldParagraphStyleHasBorderWidth = 0x200,
    kTsFieldParagraphStyleHasListIndent = 0x400,
    kTsFieldParagraphStyleHasHGrid = 0x800,
    kTsFieldParagraphStyleHasVGrid = 0x1000,
    kTsFieldParagraphStyleHasBorderColor = 0x2000,
    kTsFieldParagraphStyleHasDontWrap = 0x4000,
    kTsFieldParagraphStyleHasPadding = 0x8000,
    kTsFieldParagraphStyleHasMetadata = 0x10000,
    kTsFieldParagraphStyleHasListIndex = 0x20000,

    // Bits 18-19: 0 left, 1 center, 2 right, 3 justify.
    kTsFieldParagraphStyleTextAlignShift = 18,
    kTsFieldParagraphStyleTextAlignMask = 0x3u << 18,
    // Bits 20-23: the list style (0 none, 1 disc, 2 circle, 3 square,
    // 4 decimal, 5 lower latin, 6 upper latin, 7 lower roman, 8 upper
    // roman, 9 skip).
    kTsFieldParagraphStyleListStyleShift = 20,
    kTsFieldParagraphStyleListStyleMask = 0xFu << 20,
    // Bits 24-27: the list depth minus one.
    kTsFieldParagraphStyleListDepthShift = 24,
    kTsFieldParagraphStyleListDepthMask = 0xFu << 24,
    kTsFieldParagraphStyleVGrid = 1u << 28,
    kTsFieldParagraphStyleHGrid = 1u << 29,
    kTsFieldParagraphStyleDontWrap = 1u << 30,
    kTsFieldParagraphStyleHidden = 1u << 31,
};

struct TsFieldParagraphStyle
{
    uint32_t flags;
    uint8_t border_width;
    uint8_t padding;
    int16_t list_indent;
    int16_t first_indent;
    int16_t left_indent;
    int16_t right_indent;
    int16_t space_above;
    int16_t space_below;
    uint16_t tab_stop_count;
    // Borrowed on export, copied on import.
    uint16_t *tab_stops;
    uint32_t background_color; // pixel 0xFFRRGGBB
    uint32_t border_color;     // pixel 0xFFRRGGBB
    TsStringRef metadata;
    uint16_t list_index;
};

// The list depth (1 and up) packed into a paragraph style's flags, and
// read back.
inline uint32_t TsFieldParagraphStylePackListDepth(uint32_t p_flags, uint32_t p_depth)
{
    uint32_t t_stored = p_depth > 0 ? p_depth - 1 : 0;
    return (p_flags & ~uint32_t(kTsFieldParagraphStyleListDepthMask)) |
           ((t_stored << kTsFieldParagraphStyleListDepthShift) & kTsFieldParagraphStyleListDepthMask);
}

inline uint32_t TsFieldParagraphStyleListDepth(uint32_t p_flags)
{
    return ((p_flags & kTsFieldParagraphStyleListDepthMask) >> kTsFieldParagraphStyleListDepthShift) + 1;
}

// Presence bits of the character style.
enum : uint16_t
{
    kTsFieldCharacterStyleHasTextColor = 0x1,
    kTsFieldCharacterStyleHasBackgroundColor = 0x2,
    kTsFieldCharacterStyleHasLinkText = 0x4,
    kTsFieldCharacterStyleHasImageSource = 0x8,
    kTsFieldCharacterStyleHasMetadata = 0x10,
    kTsFieldCharacterStyleHasTextFont = 0x20,
    kTsFieldCharacterStyleHasTextStyle = 0x40,
    kTsFieldCharacterStyleHasTextSize = 0x80,
    kTsFieldCharacterStyleHasTextShift = 0x100,
};

struct TsFieldCharacterStyle
{
    uint16_t flags;
    uint32_t text_color;       // pixel 0xFFRRGGBB
    uint32_t background_color; // pixel 0xFFRRGGBB
    TsStringRef link_text;
    TsStringRef image_source;
    TsStringRef metadata;
    TsNameRef text_font;
    uint16_t text_style; // text-style word
    uint16_t text_size;
    int16_t text_shift;
};

// The pixel of a colour as the screen allocates it: alpha 0xFF and the
// high byte of each 16-bit channel.
inline uint32_t TsFieldStylePixel(uint16_t p_red, uint16_t p_green, uint16_t p_blue)
{
    return 0xFF000000u | (uint32_t(p_red >> 8) << 16) | (uint32_t(p_green >> 8) << 8) | uint32_t(p_blue >> 8);
}

#endif
