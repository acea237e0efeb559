// Field text exchange: the walker that visits a char range of a field's
// paragraphs and reports paragraphs, runs and line breaks as events, the
// raw, plain and formatted text built on it, the helpers importers build
// paragraph lists with, and the converters over it: HTML out and in,
// styled-text arrays out and in, RTF out and in. Everything here works on a
// paragraph ring and the owning field's defaults, so a field hands over its
// paragraphs and its effective values and puts the result back itself.

#ifndef TS_TEXT_TEXT_EXCHANGE_H
#define TS_TEXT_TEXT_EXCHANGE_H

#include "foundation/foundation.h"
#include "text/field_styles.h"

#include <cstdint>

class TsField;
class TsParagraph;

// [SECTION] The export walker

// What the walker reports (one bit each).
enum : uint32_t
{
    kTsFieldExportParagraphEvents = 0x01,    // a begin and an end event per paragraph
    kTsFieldExportLineEvents = 0x02,         // line-break events where laid-out lines end
    kTsFieldExportRunEvents = 0x04,          // run events carrying the text
    kTsFieldExportListNumbers = 0x08,        // list numbers in the event data
    kTsFieldExportParagraphAttributes = 0x10, // a paragraph style with each begin event
    kTsFieldExportCharacterAttributes = 0x20, // a character style with each run
    kTsFieldExportEffectiveAttributes = 0x40, // styles start from the field's own values
};

enum TsFieldExportEventType : uint32_t
{
    kTsFieldExportEventParagraphBegin = 0,
    kTsFieldExportEventParagraphEnd = 1,
    kTsFieldExportEventLineBreak = 2,
    kTsFieldExportEventNativeRun = 3,  // the paragraph's text is held native
    kTsFieldExportEventUnicodeRun = 4, // the paragraph's text is held as UTF-16
};

// One record reused for the whole walk. Strings in the styles are borrowed.
struct TsFieldExportEventData
{
    bool has_paragraph_style;
    TsFieldParagraphStyle paragraph_style;
    bool has_character_style;
    TsFieldCharacterStyle character_style;
    TsStringRef text; // borrowed: the paragraph's whole text (run events)
    TsRange range;    // the run in [text]
    bool is_first_paragraph;
    bool is_last_paragraph;
    uint32_t paragraph_number; // the running number of a numbered list item, else 0
};

// False stops the walk.
typedef bool (*TsFieldExportCallback)(void *p_context, TsFieldExportEventType p_event,
                                      const TsFieldExportEventData &p_data);

// The field's own values that an effective export starts from: the
// paragraph style carries no presence bits (only the field's text align,
// grid and wrap bits, first indent, tab stops and border colour); the
// character style carries the field's text colour, font, size and style.
struct TsFieldExportDefaults
{
    TsFieldParagraphStyle paragraph;
    TsFieldCharacterStyle character;
};

// Walks the char range [p_start, p_finish) of the ring that starts at
// [p_first] (every paragraph counts its length and one for its line end)
// and calls [p_callback] for each event [p_flags] asks for. [p_defaults]
// may be null (zero defaults). False when a callback stopped the walk.
bool TsFieldExportWalk(uint32_t p_flags, TsParagraph *p_first, int32_t p_start, int32_t p_finish,
                       const TsFieldExportDefaults *p_defaults, TsFieldExportCallback p_callback, void *p_context);

// The paragraph holding position [x_start]; [x_start] and [x_finish]
// become relative to it. Beyond the last paragraph: the last, with both
// set to its length. [r_line] (when given) counts from 1.
TsParagraph *TsFieldExportIndexToParagraph(TsParagraph *p_first, int32_t &x_start, int32_t &x_finish,
                                           int32_t *r_line = nullptr);

// The range as raw text (a line feed between paragraphs), as plain text
// (with list labels) and as formatted text (a line feed at every laid-out
// line end). False when memory runs out.
[[nodiscard]] bool TsFieldExportText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, TsStringRef &r_text);
[[nodiscard]] bool TsFieldExportPlainText(TsParagraph *p_first, int32_t p_start, int32_t p_finish,
                                          TsStringRef &r_text);
[[nodiscard]] bool TsFieldExportFormattedText(TsParagraph *p_first, int32_t p_start, int32_t p_finish,
                                              TsStringRef &r_text);

// [SECTION] Building paragraph lists

// Appends a new empty paragraph owned by [p_owner] with [p_style]'s
// attributes (none when null) to [x_list] (which it starts when null).
// False when memory runs out.
bool TsFieldImportParagraph(TsField *p_owner, TsParagraph *&x_list, const TsFieldParagraphStyle *p_style);
// Appends [p_count] units of text (UTF-16 when [p_unicode], native bytes
// otherwise) to [p_paragraph] as a new run with [p_style]'s attributes;
// nothing for an empty text. False when memory runs out.
bool TsFieldImportBlock(TsParagraph *p_paragraph, const TsFieldCharacterStyle &p_style, const void *p_bytes,
                        uint32_t p_count, bool p_unicode);
// One paragraph for each line of [p_text] (lines end at line feeds; at
// least one paragraph), owned by [p_owner]; null when memory runs out.
TsParagraph *TsFieldTextToParagraphs(TsField *p_owner, TsStringRef p_text);
// Deletes every paragraph of the ring (null is ignored).
void TsFieldFreeParagraphList(TsParagraph *p_list);

// [SECTION] HTML

// The range as the engine's HTML dialect, in the native encoding.
[[nodiscard]] bool TsFieldExportHtml(TsParagraph *p_first, int32_t p_start, int32_t p_finish, bool p_effective,
                                     const TsFieldExportDefaults *p_defaults, TsDataRef &r_html);
// Paragraphs read from HTML: [p_bytes] are native unless [p_utf8] (a meta
// tag naming UTF-8 switches native input over). At least one paragraph;
// null only when memory runs out.
TsParagraph *TsFieldImportHtml(TsField *p_owner, const char *p_bytes, uint32_t p_count, bool p_utf8);
// The same for a script value: a native string as native bytes, any other
// string as UTF-8, data as native bytes; anything else reads as empty.
TsParagraph *TsFieldImportHtmlValue(TsField *p_owner, TsValueRef p_value);

// [SECTION] Styled-text arrays

// The range as a styled-text array (a sequence of paragraph arrays).
// [p_formatted] ends each run that ends a laid-out line with a vertical tab.
[[nodiscard]] bool TsFieldExportStyledText(TsParagraph *p_first, int32_t p_start, int32_t p_finish, bool p_formatted,
                                           bool p_effective, const TsFieldExportDefaults *p_defaults,
                                           TsArrayRef &r_array);
// Paragraphs built from a styled-text array; null when the array is not a
// sequence or gives no paragraph.
TsParagraph *TsFieldImportStyledText(TsField *p_owner, TsArrayRef p_array);
// A colour written "red,green,blue" with each channel 0 to 255, and read
// back by the engine's colour parser.
bool TsFieldStyledTextParseColor(TsStringRef p_text, uint32_t &r_pixel);

// [SECTION] RTF

// The range as an RTF document.
[[nodiscard]] bool TsFieldExportRtf(TsParagraph *p_first, int32_t p_start, int32_t p_finish,
                                    const TsFieldExportDefaults *p_defaults, TsStringRef &r_rtf);
// Paragraphs read from an RTF document (what was read before an error is
// kept); at least one paragraph; null only when memory runs out.
TsParagraph *TsFieldImportRtf(TsField *p_owner, const char *p_bytes, uint32_t p_count);

#endif
