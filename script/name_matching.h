// Object name matching (a name given in a script against an object's name
// or the full name the engine reports for it, type word and quoted name)
// and the small helpers over native text ranges that the older parts of the
// engine keep.

#ifndef TS_SCRIPT_NAME_MATCHING_H
#define TS_SCRIPT_NAME_MATCHING_H

#include "foundation/foundation.h"
#include "foundation/foundation-array.h"

// The word that starts the full name of an object of type code [p_type]
// (41 to 58); the empty word for the others.
const char *TsU_typeword(uint32_t p_type);
// Whether [p_given] denotes an object of type [p_type] named [p_name]: the
// names are equal caselessly, or [p_given] is the type word, anything, and
// the name in double quotes.
bool TsU_matchname(TsNameRef p_given, uint32_t p_type, TsNameRef p_name);
// The offset of the first [p_part] in [p_whole]; false for none, an empty
// part or whole, or a part longer than the whole.
bool TsU_offset(const TsString &p_part, const TsString &p_whole, uint32_t &r_offset, bool p_case_sensitive);
// Writes [p_range] lowercased into [r_dest] (no terminator).
void TsU_lower(char *r_dest, const TsString &p_range);
// A block of [p_new_count] elements holding the first ones of [x_block],
// which it replaces; the old block stays when memory runs out.
void TsU_realloc(void **x_block, uint32_t p_old_count, uint32_t p_new_count, uint32_t p_element_size);
// The lines of [p_text] (line feeds; a final one adds no empty line) as
// ranges into it, in [x_ranges] (replaced; free with TsMemoryDeleteArray).
// [p_wide] reads 16-bit units. Lengths are in bytes.
void TsU_break_string(const TsString &p_text, TsString *&x_ranges, uint16_t &r_count, bool p_wide);

#endif
