// Fonts: the interned, reference-counted TsFont handles every object that
// shows text holds (one per font name, style flags and size), with their
// metrics, the breaking of text into word-sized chunks, and the measuring
// and drawing of text through the graphics library. Each handle points
// into the dispatcher's font cache (startup/font_list.h).

#ifndef TS_TEXT_FONT_H
#define TS_TEXT_FONT_H

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "startup/font_list.h"

#include <cstdint>

// Font style flags: the flags argument of TsFontCreate.
enum : uint32_t
{
    kTsFontFlagBold = 0x01,
    kTsFontFlagItalic = 0x02,
    kTsFontFlagOblique = 0x04,
    kTsFontFlagExpanded = 0x08,
    kTsFontFlagCondensed = 0x10,
    kTsFontFlagPrinterMetrics = 0x20,
};

// Chunks of text are cut before this many code units where a break point
// allows it.
constexpr uindex_t kTsFontChunkLimit = 64;

// One interned font: all records form one list, newest first.
class TsFont
{
public:
    uint32_t references;
    TsFont *next;
    TsNameRef name; // own reference
    uint32_t style; // font style flags
    int32_t size;   // points
    // The advance of one character when the font is monospaced, else 0.
    int32_t fixed_advance;
    // The description, owned by the dispatcher's font cache; may be null.
    TsFontStruct *fontstruct;
};

// Empties the font list; true.
bool TsFontInitialize();
void TsFontFinalize();

// A handle for [p_name] (compared by identity, so names differing in case
// make different records) with [p_flags] at [p_size] points, of which the
// caller owns one reference. False, with none, when memory runs out.
[[nodiscard]] bool TsFontCreate(TsNameRef p_name, uint32_t p_flags, int32_t p_size, TsFont *&r_font);
TsFont *TsFontRetain(TsFont *p_font);
// Drops one reference (null is ignored); the record goes at zero.
void TsFontRelease(TsFont *p_font);

bool TsFontHasPrinterMetrics(TsFont *p_font);
// From the description; 0 without one.
int32_t TsFontGetAscent(TsFont *p_font);
int32_t TsFontGetDescent(TsFont *p_font);
TsFontStruct *TsFontGetFontStruct(TsFont *p_font);

// Style flags to a text-style word (bold adds 2 to the weight; condensed
// gives expansion 3, else expanded 7, else 5) and back.
uint16_t TsFontStyleToTextStyle(uint32_t p_flags);
uint32_t TsFontStyleFromTextStyle(uint16_t p_style);

// The width of the string (or of a range of its code units) in the font
// under [p_transform], as one line broken left to right into chunks;
// floored to an integer except by the Float form. 0 for empty text or a
// font without a description.
int32_t TsFontMeasureText(TsFont *p_font, TsStringRef p_text, const TsGAffineTransform &p_transform);
int32_t TsFontMeasureTextSubstring(TsFont *p_font, TsStringRef p_text, TsRange p_range,
                                   const TsGAffineTransform &p_transform);
// [p_rtl] measures the chunks in the direction they are drawn in (right to
// left text shapes differently, its ligatures among it).
float TsFontMeasureTextSubstringFloat(TsFont *p_font, TsStringRef p_text, TsRange p_range,
                                      const TsGAffineTransform &p_transform, bool p_rtl = false);

// Draws the string, or a range of it, with its baseline starting at
// ([p_x], [p_y]) in the context's fill paint: chunk by chunk when
// [p_break] (right to left when [p_rtl]), else in one call.
void TsFontDrawText(TsGContextRef p_context, int32_t p_x, int32_t p_y, TsStringRef p_text, TsFont *p_font, bool p_rtl,
                    bool p_break);
void TsFontDrawTextSubstring(TsGContextRef p_context, float p_x, int32_t p_y, TsStringRef p_text, TsRange p_range,
                             TsFont *p_font, bool p_rtl, bool p_break);

// Called once per chunk with a new string holding a direction override
// mark, the chunk's units and the pop mark, and the range of all of it.
typedef void (*TsFontBreakTextCallback)(TsFont *p_font, TsStringRef p_chunk, TsRange p_range, void *p_context);

// Cuts [p_range] of [p_text] into chunks: a chunk ends before a space,
// and once 64 units are scanned before the last "/" (else the last
// character that may start a chunk); combining marks stay with their base.
// Right to left the range is consumed from its end and the chunks come
// last first. Nothing happens for an empty range or a font without a
// description. False when memory runs out.
bool TsFontBreakText(TsFont *p_font, TsStringRef p_text, TsRange p_range, TsFontBreakTextCallback p_callback,
                     void *p_context, bool p_rtl);

// The chunks' bounds alone: the ranges TsFontBreakText would pass on, in
// the order it passes them; false when memory runs out.
bool TsFontBreakTextRanges(TsStringRef p_text, TsRange p_range, bool p_rtl, TsRange *&r_ranges, uindex_t &r_count);

// Drops the dispatcher's font cache and gives every font a fresh
// description. Handles stay valid.
void TsFontRemap();

// The number of interned records (for checks of the list).
uint32_t TsFontCount();

// Installs the drawing floor's text hooks (rendering/hooks.h) so that
// drawing contexts measure and draw text in these fonts.
void TsFontInstallContextHooks();

#endif
