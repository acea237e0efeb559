// What a block reads of its paragraph and of the field that owns it: the
// field (as the object whose colours, fonts and stack the block uses) and
// the paragraph's text. Private to text/; both answer null for a block
// without a paragraph or a paragraph without a field.

#ifndef TS_TEXT_BLOCK_FIELD_H
#define TS_TEXT_BLOCK_FIELD_H

#include "foundation/foundation.h"

class TsBlock;
class TsObject;

// The field of [p_block]'s paragraph, or null.
TsObject *TsBlockGetFieldObject(const TsBlock *p_block);
// The text of [p_block]'s paragraph (borrowed), or null.
TsStringRef TsBlockGetText(const TsBlock *p_block);

#endif
