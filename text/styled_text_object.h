// The styled-text object: an object that only carries a list of field
// paragraphs with their styles, so that styled text travels through the
// clipboard and drag and drop as a pickle (its record: the tag 25 and the
// paragraphs' own records, with no count and no end mark).

#ifndef TS_TEXT_STYLED_TEXT_OBJECT_H
#define TS_TEXT_STYLED_TEXT_OBJECT_H

#include "objects/object.h"

class TsField;
class TsParagraph;

constexpr uint8_t kTsStyledTextRecordTag = 25;

class TsStyledText : public TsObject
{
public:
    TsStyledText() = default;
    // Unlinks and deletes every paragraph.
    ~TsStyledText() override;

    // Takes [p_paragraphs] over; the object must hold none yet.
    void setparagraphs(TsParagraph *p_paragraphs) { m_paragraphs = p_paragraphs; }
    // The list, still the object's.
    TsParagraph *getparagraphs() const { return m_paragraphs; }
    // The list given up to [p_field], each paragraph re-parented to it; the
    // object is left empty.
    TsParagraph *grabparagraphs(TsField *p_field);

    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    // The tag byte and each paragraph's record.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_extended) override;
    // Paragraph records (tags 12 and 26) up to the first other byte, which
    // is left for the next reader.
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;

private:
    TsParagraph *m_paragraphs = nullptr; // owned ring
};

// [SECTION] Styles data

// [p_paragraphs] (kept by the caller) as a pickle of one styled-text
// object whose fonts resolve through [p_parent]; false when memory runs out.
[[nodiscard]] bool TsStyledTextPickle(TsParagraph *p_paragraphs, TsObject *p_parent, TsDataRef &r_styles);
// The paragraphs of a styled-text pickle, owned by [p_field]; null when the
// data does not unpickle as one styled-text object (or holds no
// paragraphs).
TsParagraph *TsStyledTextUnpickleParagraphs(TsDataRef p_styles, TsField *p_field);

// [SECTION] Text routines of the RTF reader and writer

// Bytes of legacy text encoding [p_encoding] into UTF-16 (host order) of at
// most [p_capacity] bytes; [r_written] the bytes written, or needed when it
// fails. Encoding 0 converts nothing; 1 takes each byte as the code unit of
// its value; others go through the system's converter.
[[nodiscard]] bool TsTextEncodeToUnicode(uint32_t p_encoding, const void *p_bytes, uint32_t p_count, void *p_output,
                                         uint32_t p_capacity, uint32_t &r_written);
// The first run of [p_units]: the clusters from the start that are each one
// native (MacRoman) byte, written to [r_bytes] (room for one a unit), or
// those that are not, none written. [r_consumed] counts the units of the
// run, [r_written] the bytes.
void TsTextRunnify(const uint16_t *p_units, uint32_t p_count, uint8_t *r_bytes, uint32_t &r_consumed,
                   uint32_t &r_written);

// [SECTION] Fields and the clipboard

class TsTransferData;
// The paragraphs [p_data] offers [p_field] (owned by it): its styles, else
// its unicode or any text it converts to, one paragraph a line; null when
// it offers none.
TsParagraph *TsFieldFetchParagraphs(TsTransferData *p_data, TsField *p_field);
// Pastes the clipboard's paragraphs over [p_field]'s selection and tells the
// field its text changed; false when the clipboard offers none.
bool TsFieldPasteFromClipboard(TsField *p_field);

// [SECTION] Classic stacks

class TsCdata;
class TsControl;
struct TsHcStyleRun;
// Gives [p_data] the paragraphs of a classic field's native text with its
// style runs, owned by [p_field]; false when memory runs out.
bool TsFieldBuildClassicText(TsControl *p_field, TsCdata *p_data, const char *p_text, uint32_t p_length,
                             const TsHcStyleRun *p_runs, uindex_t p_count);

// Installs the styled-text reader of pickles, the transfer data's
// conversions through styles and the classic importer's styled text (once,
// at start).
void TsStyledTextInstallHooks();

#endif
