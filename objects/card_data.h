// Per-card data of fields and buttons (TsCdata): a button's hilite or a
// field's text on one card, keyed by card id (0 for data shared by all
// cards); and TsCRef, the reference record the go command chains.

#ifndef TS_OBJECTS_CARD_DATA_H
#define TS_OBJECTS_CARD_DATA_H

#include "objects/logical_font_table.h"
#include "objects/object.h"
#include "system/system.h"
#include "objects/hooks.h"

class TsExpression;

// Record tags of per-card data and of the paragraphs a field's data holds.
constexpr uint8_t kTsObjectRecordButtonData = 9;
constexpr uint8_t kTsObjectRecordFieldData = 11;
constexpr uint8_t kTsObjectRecordParagraph = 12;
constexpr uint8_t kTsObjectRecordParagraphExtended = 26;

// Bit 31 of the id: the data is legacy native text.
constexpr uint32_t kTsCdataLegacyText = 0x80000000u;

class TsCdata : public TsDLlist
{
public:
    TsCdata();
    explicit TsCdata(uint32_t p_id);
    // A copy of the data: the paragraphs, the text or the hilite.
    TsCdata(const TsCdata &p_source);
    ~TsCdata() override;

    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsCdata *next() const { return static_cast<TsCdata *>(TsDLlist::next()); }

    // Reads the record after its tag; [p_owner]'s type tells a button's
    // record from a field's.
    IO_stat load(TsSystemFileHandle *p_handle, TsObject *p_owner, uint32_t p_version);
    // Writes the record with [p_tag]; with a part other than 0 only the data
    // of that card is written, under id 0.
    IO_stat save(TsSystemFileHandle *p_handle, uint8_t p_tag, uint32_t p_part);

    uint32_t getid() const { return m_id & ~kTsCdataLegacyText; }
    void setid(uint32_t p_id) { m_id = (m_id & kTsCdataLegacyText) | (p_id & ~kTsCdataLegacyText); }
    bool getset() const { return m_hilite; }
    void setset(bool p_state) { m_hilite = p_state; }
    bool islegacytext() const { return (m_id & kTsCdataLegacyText) != 0; }
    const char *gettext() const { return m_text; }
    // Makes the data the legacy native text [p_text] (copied); false when
    // memory runs out (the data unchanged).
    [[nodiscard]] bool setlegacytext(const char *p_text);

    // The paragraph ring, made from legacy text first when it holds some,
    // and never empty once the text subsystem is present.
    TsDLlist *getparagraphs(TsObject *p_owner);
    // Keeps [p_ring] (the caller has taken the previous one).
    void setparagraphs(TsDLlist *p_ring);
    // Visits the paragraphs the data holds (none while its text is legacy
    // text or kept bytes); the last answer, true when there are none.
    bool visitparagraphs(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);

    // Adds to the logical font table the fonts kept paragraph records name,
    // so that they can be written with their indices in it.
    void addkeptfonts() const;

private:
    void freedata();
    IO_stat savekept(TsSystemFileHandle *p_handle) const;

    uint32_t m_id;         // card id, bit 31 for legacy text
    bool m_hilite;         // a button's hilite
    char *m_text;          // legacy native text, NUL-terminated; owned
    TsDLlist *m_paragraphs; // owned through the paragraph hooks
    uint8_t *m_raw;        // paragraph records kept as bytes; owned
    uint32_t m_raw_length;
    uint32_t m_raw_version; // of the file the kept records came from
    // Where the kept records hold a run's font index, with the font it named
    // when read: written again as the index of that font in the table of
    // the file being written. Owned, with a reference to each name.
    struct KeptFont
    {
        uint32_t offset;
        TsLogicalFontTableEntry font;
    };
    KeptFont *m_raw_fonts;
    uint32_t m_raw_font_count;
    bool m_raw_named_fonts; // runs of the oldest form name their fonts in place
};

// Where the walk of kept paragraph records found the font references of
// their runs: each u16 font index, by offset from [start]; and whether a
// run of the oldest form named its font in place. Arrays owned.
struct TsCdataFontOffsets
{
    int64_t start = 0;
    uint32_t *offsets = nullptr;
    uindex_t count = 0;
    uindex_t capacity = 0;
    bool named = false;
    ~TsCdataFontOffsets() { TsMemoryDeleteArray(offsets); }
};

// Walks the paragraph records (tags 12 and 26 with their blocks) that
// follow, as a file of [p_version] holds them; stops before the first other
// byte. With [x_fonts], notes where the runs' font references lie.
[[nodiscard]] IO_stat TsCdataWalkParagraphs(TsSystemFileHandle *p_handle, uint32_t p_version,
                              TsCdataFontOffsets *x_fonts = nullptr);

// One object reference of the go command: kind, type, and two owned
// expressions, chained.
struct TsCRef
{
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;
    TsCRef();
    ~TsCRef();

    uint32_t etype;
    uint32_t otype;
    uint32_t spare;
    TsExpression *startpos;
    TsExpression *endpos;
    TsCRef *next;
};

#endif
