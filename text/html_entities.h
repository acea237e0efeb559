// The character entity names shared by the HTML writer and reader: the
// Latin-1 names for code points 160 to 255, and the symbol and special
// names above 255, sorted by code point. Private to text/.

#ifndef TS_TEXT_HTML_ENTITIES_H
#define TS_TEXT_HTML_ENTITIES_H

#include <cstdint>

struct TsHtmlEntity
{
    uint32_t codepoint;
    const char *name;
};

// The name of [p_codepoint] 160 to 255 (at index p_codepoint - 160).
extern const char *const kTsHtmlLatin1Entities[96];
// The 152 names above 255, sorted by code point.
extern const TsHtmlEntity kTsHtmlUnicodeEntities[152];
constexpr uint32_t kTsHtmlUnicodeEntityCount = 152;

// The name of a code point above 255, or null when it has none.
const char *TsHtmlEntityFindName(uint32_t p_codepoint);
// The code point of an entity name (with case; the four ASCII names and
// "apos" included); false for a name not known.
bool TsHtmlEntityFindCodepoint(const char *p_name, uint32_t p_length, uint32_t &r_codepoint);

#endif
