// The RTF reader: a single pass over 8-bit RTF that reports the document
// to a converter as text-import records, a paragraph record whenever a
// paragraph begins and a block record for every run of text with uniform
// character attributes. Character and paragraph formatting, code pages and
// Unicode escapes, tables as tab-separated text, list tables with
// overrides, legacy paragraph numbering, and hyperlink and metadata fields.

#ifndef TS_TEXT_RTF_READER_H
#define TS_TEXT_RTF_READER_H

#include "foundation/foundation.h"

#include <cstdint>

// Colours of the records are 0x00BBGGRR (red in the low byte); this one
// means none.
constexpr uint32_t kTsTextColorNone = 0xFFFFFFFF;

struct TsTextParagraph
{
    uint32_t text_align; // 0 left, 1 center, 2 right
    uint32_t list_style; // the paragraph list styles, 0 none, 9 skip
    uint32_t list_depth; // 1 and up; 0 without a list
    int32_t border_width; // points
    int32_t padding;
    int32_t first_indent;
    int32_t left_indent;
    int32_t right_indent;
    int32_t space_above;
    int32_t space_below;
    uint32_t background_color;
    uint32_t border_color;
    TsStringRef metadata; // borrowed; empty for none
};

struct TsTextBlock
{
    uint32_t foreground_color;
    uint32_t background_color;
    const char *font_name; // NUL-terminated document bytes, or null
    uint32_t font_size;    // points, 0 none
    uint32_t font_style;   // text-style word, 0 none
    int32_t text_shift;    // 0 none
    TsNameRef link;        // borrowed, or null
    TsStringRef metadata;  // borrowed, or null
    bool string_native;    // the text is 8-bit (false: UTF-16)
    const void *text;
    uint32_t text_length;  // code units
};

// Receives exactly one of the two records (both valid only during the call).
typedef bool (*TsTextConvertCallback)(void *p_context, const TsTextParagraph *p_paragraph,
                                      const TsTextBlock *p_block);

// Why a read stopped early.
enum TsRtfStatus : uint32_t
{
    kTsRtfStatusOK = 0,
    kTsRtfStatusNoMemory = 1,
    kTsRtfStatusUnbalancedGroup = 2,  // a "}" without an open group
    kTsRtfStatusBadHexDigit = 4,
    kTsRtfStatusBadControlSymbol = 5, // a backslash at the end of input or before a NUL
    kTsRtfStatusControlWordTooLong = 6,
    kTsRtfStatusParameterTooLong = 8,
};

// Reads a whole document; records reported before an error stay reported.
TsRtfStatus TsRtfRead(const char *p_text, uint32_t p_length, TsTextConvertCallback p_converter, void *p_context);

#endif
