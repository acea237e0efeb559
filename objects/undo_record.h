// The undo state of one object: what the last editing action did to it, so
// that the object can reverse it (and reverse the reversal). The undo list
// keeps one per affected object.

#ifndef TS_OBJECTS_UNDO_RECORD_H
#define TS_OBJECTS_UNDO_RECORD_H

#include "script/geometry_types.h"

#include <cstdint>

enum Undo_type : uint32_t
{
    kTsUndoMove = 0,         // data.deltas: the move that was made
    kTsUndoSize = 1,         // data.rect: the rectangle before the change
    kTsUndoDelete = 2,       // data.layer: the layer the control was deleted from
    kTsUndoReplace = 3,      // the deletion undone; data.layer as for kTsUndoDelete
    kTsUndoTyping = 4,       // 4 to 7: a field's text edits (the field's own data)
    kTsUndoDeleteText = 5,
    kTsUndoChangeText = 6,
    kTsUndoPasteText = 7,
    kTsUndoPaint = 8,        // an image's pixels: the image's editable rep holds the bitmap before
};

struct Ustruct
{
    Undo_type type;
    union
    {
        struct
        {
            int16_t x;
            int16_t y;
        } deltas;
        TsRectangle rect;
        uint32_t layer;
        uint32_t field[4];
    } ud;
    void *paragraphs; // kinds 4 to 7 only: the field's paragraphs, owned by the state
};

#endif
