// A field's text on one card as a ring of paragraphs: what the per-card
// data records (objects/card_data.h) do with their paragraphs through the
// hooks this file installs: read and write the paragraph records, copy and
// free a ring, make one from legacy lines, and visit it.

#ifndef TS_TEXT_FIELD_TEXT_H
#define TS_TEXT_FIELD_TEXT_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "objects/object.h"
#include "system/system.h"

class TsParagraph;

// Reads the paragraph records (tags 12 and 26) that follow for the field
// [p_owner] in format [p_version], stopping before the first other byte,
// which is given back. On failure the paragraphs read are deleted and
// [r_ring] is null.
[[nodiscard]] IO_stat TsFieldTextLoadParagraphs(TsSystemFileHandle *p_handle, TsObject *p_owner, uint32_t p_version,
                                                TsDLlist *&r_ring);
// Writes each paragraph of [p_ring] in ring order.
[[nodiscard]] IO_stat TsFieldTextSaveParagraphs(TsSystemFileHandle *p_handle, TsDLlist *p_ring, uint32_t p_part);
// A deep copy of the ring (each paragraph keeps its field); false, with
// none, when memory runs out.
[[nodiscard]] bool TsFieldTextCopyParagraphs(TsDLlist *p_ring, TsDLlist *&r_copy);
// Deletes every paragraph of the ring (null is ignored).
void TsFieldTextFreeParagraphs(TsDLlist *p_ring);
// One paragraph for each line of the native text [p_text] (lines end at
// line feeds), owned by [p_owner]; one empty paragraph for empty text.
[[nodiscard]] bool TsFieldTextParagraphsFromText(TsObject *p_owner, const char *p_text, TsDLlist *&r_ring);
// Visits every paragraph of the ring and its blocks; the last answer.
bool TsFieldTextVisitParagraphs(TsDLlist *p_ring, TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);

// Installs the hooks above into the per-card data records.
void TsFieldTextInstallHooks();

#endif
