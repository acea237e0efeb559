// The logical font table: the one list of distinct text fonts (name, style,
// size, Unicode flag) that a stack record or pickle carries, so that every
// object and style run stores a 16-bit index into it rather than a name.
// Built from the objects before they are written, read before they are
// read, and emptied after each.

#ifndef TS_OBJECTS_LOGICAL_FONT_TABLE_H
#define TS_OBJECTS_LOGICAL_FONT_TABLE_H

#include "objects/hooks.h"
#include "objects/object.h"
#include "system/system.h"

// Bit 15 of an entry's size word: the entry is a Unicode font. Bits 0-14
// hold the text size.
constexpr uint16_t kTsLogicalFontUnicode = 0x8000;
constexpr uint16_t kTsLogicalFontSizeMask = 0x7fff;

// One entry, compared as a whole: the same name object, style word and size
// word (Unicode bit included).
struct TsLogicalFontTableEntry
{
    TsNameRef name; // one reference, held by whoever holds the entry
    uint16_t style; // the text-style word
    uint16_t size;  // the text size, with kTsLogicalFontUnicode
};

// The walk that collects the fonts of an object and what it contains: every
// object whose record will carry a font record, every style run, and the
// fonts kept text of fields still held as bytes refers to. Fields and
// styled-text objects lend their font to the runs inside them.
class TsLogicalFontTableBuildVisitor : public TsObjectVisitor
{
public:
    explicit TsLogicalFontTableBuildVisitor(uint32_t p_part) : m_part(p_part) {}
    bool OnObject(TsObject *p_object) override;
    bool OnField(TsObject *p_object) override;
    bool OnBlock(void *p_block) override;
    bool OnStyledText(TsObject *p_object) override;

private:
    uint32_t m_part;                     // the card whose field text is walked; 0 for all
    TsNameRef m_text_font = nullptr;     // inherited by runs without their own; borrowed
    uint16_t m_text_size = 0;
    uint16_t m_text_style = 0;
};


// Starts the engine with an empty table; always true.
[[nodiscard]] bool TsLogicalFontTableInitialize();
// Releases every entry and empties the table: at shut-down (Finalize) and
// after each stack-file read, load or save and each pickle (Finish).
void TsLogicalFontTableFinalize();
void TsLogicalFontTableFinish();

// Empties the table and collects the fonts of [p_root] and its contents;
// [p_part] limits field text to that card (0 all cards). The visit's answer.
[[nodiscard]] bool TsLogicalFontTableBuild(TsObject *p_root, uint32_t p_part);

// Writes the table in the form of format [p_version]: a u16 count, then the
// size word, the style word and the name (",unicode" appended for a
// Unicode entry) of each entry. The status of the first failing write.
[[nodiscard]] IO_stat TsLogicalFontTableSave(TsSystemFileHandle *p_handle, uint32_t p_version);
// Empties the table and reads one of that form; IO_ERROR on a short or
// damaged table or when memory runs out. A failure leaves the entries not
// read without a name until the caller's Finish.
[[nodiscard]] IO_stat TsLogicalFontTableLoad(TsSystemFileHandle *p_handle, uint32_t p_version);

// The index of the entry equal to [p_name], [p_style], [p_size] and
// [p_unicode]; the last index when there is none (0xffff for an empty
// table). The table does not change.
uint16_t TsLogicalFontTableMap(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_unicode);
// The entry at [p_index], its name borrowed; outside the table the default
// text font "helvetica", style 0x55, size 14, not Unicode.
void TsLogicalFontTableLookup(uint16_t p_index, TsNameRef &r_name, uint16_t &r_style, uint16_t &r_size,
                              bool &r_unicode);
// The index of the equal entry, appending one with [p_add] (when the table
// has room and memory allows; otherwise the last index, as Map answers).
uint32_t TsLogicalFontTableLookupEntry(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_unicode,
                                       bool p_add);

// Adds the entry of [p_object]'s effective font when its record will carry
// a font record.
void TsLogicalFontTableAddObject(TsObject *p_object);

// Entries in the table now (for tests and the kept text of fields).
uint32_t TsLogicalFontTableGetSize();

#endif
