// URL containers and the character-set utilities beside them: "file:",
// "binfile:" and "resfile:" URLs are served from local files; any other text
// that could be a URL is sent as "getURL" or "putURL" to the running object
// (a library's handler serves it), then, when no handler took it, to the
// system's URL hooks (which do nothing on the desktop); a get gives whatever
// the URL result holds.

#ifndef TS_EXEC_EXEC_URL_H
#define TS_EXEC_EXEC_URL_H

#include "foundation/foundation.h"

class TsExecContext;

// A scheme of two or more letters, digits, "+", "-" or "." starting with a
// letter, then a colon and at least one more character; or two or more such
// characters with no colon at all.
bool TsU_couldbeurl(TsStringRef p_text);
// The contents of [p_url]; never null (the empty string at worst). Local
// failures are left in the result by the file layer; a text that is no URL
// sets the result to "invalid URL: <text>".
void TsU_geturl(TsExecContext &ctxt, TsStringRef p_url, TsValueRef &r_value);
// Stores [p_value] at [p_url]: text for "file:", bytes for "binfile:".
void TsU_puturl(TsExecContext &ctxt, TsStringRef p_url, TsValueRef p_value);

// A URL chunk as the put command hands it over: the URL, the finest text
// level (0 for the whole URL) and, with a text level, the URL's content
// with the chunk's range marked in it.
struct TsUrlChunkPtr
{
    TsStringRef url;  // borrowed
    uint32_t chunk;
    TsValueRef text;  // borrowed; the content the range is marked in
    uindex_t start;
    uindex_t finish;
};
// The content of [p_url] as text, wholly marked ([r_start] 0, [r_finish] its
// length), into [r_text], which the caller releases.
bool TsNetworkMarkUrl(TsExecContext &ctxt, TsStringRef p_url, TsStringRef &r_text, uindex_t &r_start,
                      uindex_t &r_finish);
// Puts [p_value] into the URL chunk [p_chunk] with preposition [p_mode]: a
// marked range of the content is replaced (into), preceded (before) or
// followed (after) in a copy of the content; a whole URL takes the value
// (into) or has it joined to its current content, as text when both are
// text and as bytes otherwise. The result is cleared and the new content
// stored.
void TsNetworkExecPutIntoUrl(TsExecContext &ctxt, TsValueRef p_value, uint32_t p_mode, const TsUrlChunkPtr &p_chunk);

// Character-set codes: 0 english, 1 roman, 2 japanese ... 17 Unicode
// (UTF-16), 18 UTF-8.
enum : uint8_t
{
    kTsCharsetUnicode = 17,
    kTsCharsetUTF8 = 18,
};
// The first language of [p_charset] ("ansi" for 0, "unicode" for 17); the
// empty name when none.
TsNameRef TsU_charsettolanguage(uint8_t p_charset);
// The character-set code of a language (caseless); 0 when unknown.
uint8_t TsU_languagetocharset(TsStringRef p_language);
// Multibyte text of [p_charset] to and from UTF-16 in host order.
[[nodiscard]] bool TsU_multibytetounicode(TsDataRef p_input, uint8_t p_charset, TsDataRef &r_output);
[[nodiscard]] bool TsU_unicodetomultibyte(TsDataRef p_input, uint8_t p_charset, TsDataRef &r_output);

[[nodiscard]] bool TsU_base64encode(TsDataRef p_data, TsStringRef &r_string);
[[nodiscard]] bool TsU_base64decode(TsStringRef p_string, TsDataRef &r_data);
[[nodiscard]] bool TsU_random_bytes(uindex_t p_count, TsDataRef &r_data);

#endif
