// Text-chunk properties of objects: the target a chunk row's thunk is called
// with (the object, the card part, the chunk's range of the object's text
// and, for keyed rows, the key) and the search for a chunk row along an
// object's property tables.

#ifndef TS_OBJECTS_OBJECT_CHUNK_H
#define TS_OBJECTS_OBJECT_CHUNK_H

#include "objects/object.h"
#include "script/property_info.h"

// The chunk kinds of property rows.
enum : uint32_t
{
    kTsPropertyChunkNone = 0,
    kTsPropertyChunkChar = 1, // a character range of the text
    kTsPropertyChunkLine = 2, // the lines (paragraphs) a range touches
};

// The target of a chunk row: [start, finish) are code-unit positions of
// the object's text for [part_id], in which every line ends in one line
// feed; [key] is the key of a keyed row (null otherwise).
struct TsObjectChunkPtr
{
    TsObject *object;
    uint32_t part_id;
    int32_t start;
    int32_t finish;
    TsNameRef key;
};

// The first row along [p_object]'s tables (its class's, then each parent's)
// for [p_property] with chunk kind [p_kind] whose keyed flag equals
// [p_keyed] and, for rows that have an effective form, whose effective flag
// equals [p_effective]; null when none.
inline const TsPropertyInfo *TsObjectFindChunkRow(const TsObject *p_object, uint32_t p_property, bool p_effective,
                                                  bool p_keyed, uint32_t p_kind)
{
    for (const TsPropertyTable *t_table = p_object->getpropertytable(); t_table != nullptr; t_table = t_table->parent)
        for (uint32_t i = 0; i < t_table->size; i++)
        {
            const TsPropertyInfo &t_row = t_table->table[i];
            if (t_row.property != p_property || t_row.chunk_type != p_kind || t_row.is_array_prop != p_keyed)
                continue;
            if (t_row.has_effective && t_row.effective != p_effective)
                continue;
            return &t_row;
        }
    return nullptr;
}

#endif
