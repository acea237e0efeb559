// Blocks: the style runs of a field paragraph. A block covers a range of
// its paragraph's UTF-16 text and carries the character attributes in which
// that run differs from its field (font, colours, shift, link text, image
// source, metadata), its bidi level and the state line layout gives it. It
// reads and writes its stack-file record (tags 13 and 27), compares and
// splits, measures and fits its text into lines, maps x positions to
// indices and back, and draws its text or its image.

#ifndef TS_TEXT_BLOCK_H
#define TS_TEXT_BLOCK_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "objects/object.h"
#include "rendering/context.h"
#include "script/geometry_types.h"
#include "system/system.h"
#include "text/field_styles.h"
#include "text/font.h"

#include <cstdint>
#include <new>

class TsParagraph;
class TsSegment;
class TsImage;
class TsObjectVisitor;
struct TsObjectFontAttrs;

// The record tags of a block: the plain record and the extended one, which
// carries an attribute length and may carry metadata.
enum : uint8_t
{
    kTsBlockTag = 13,
    kTsBlockTagExtended = 27,
};

// Flag bits of a block. The same word is stored in the block record; the
// bits marked "stored" mean something only there.
enum : uint32_t
{
    kTsBlockFlagHasFontIndex = 0x8,          // stored: a font index (before 1301 an inline font) follows
    kTsBlockFlagHasColor = 0x4000,           // text colour set
    kTsBlockFlagHasMetadata = 0x8000,        // metadata set (stored only in the extended record)
    kTsBlockFlagHasShift = 0x10000,          // baseline shift set
    kTsBlockFlagHasBackColor = 0x20000,      // back colour set
    kTsBlockFlagHasColorName = 0x40000,      // stored (read): a colour name follows the text colour
    kTsBlockFlagNotOnlySegment = 0x80000,    // stored before 7000: the paragraph has more than one segment
    kTsBlockFlagHasBackColorName = 0x100000, // stored (read): a colour name follows the back colour
    kTsBlockFlagHasLink = 0x200000,          // link text set
    kTsBlockFlagHasImage = 0x400000,         // image source set
    kTsBlockFlagFlagged = 0x800000,          // flagged; never stored
    kTsBlockFlagHasFontName = 0x1000000,     // font name set (inverted when stored)
    kTsBlockFlagHasFontSize = 0x2000000,     // font size set (inverted when stored)
    kTsBlockFlagHasFontStyle = 0x4000000,    // font style set (inverted when stored)
    kTsBlockFlagHilite = 0x8000000,          // the mouse is down on this link
    kTsBlockFlagVisited = 0x10000000,        // link visited; cleared on writing
    kTsBlockFlagUnicode = 0x20000000,        // stored: the block's text is UTF-16

    kTsBlockFontFlags = kTsBlockFlagHasFontName | kTsBlockFlagHasFontSize | kTsBlockFlagHasFontStyle,
    // The bits whose values live in the attribute record.
    kTsBlockRecordMask = 0x763C000,
    // The bits sameatts compares, without and with the transient marks.
    kTsBlockCompareMask = 0x2723C000,
    kTsBlockCompareTransientMask = 0x3FA3C000,
};

// Box-edge bits of TsBlock::draw: the box opens or closes at this block.
enum : uint8_t
{
    kTsBlockEdgeLeft = 1,
    kTsBlockEdgeRight = 2,
};

// Text-style bits block drawing looks at (the text-style word).
enum : uint16_t
{
    kTsBlockStyleBox = 0x400,
    kTsBlockStyleThreeDBox = 0x800,
    kTsBlockStyleUnderline = 0x1000,
    kTsBlockStyleStrikeout = 0x2000,
    kTsBlockStyleLink = 0x4000,
};

// The attribute record of a block: made on first need; a member counts
// only while the block's flag bit for it is set. A fresh record is zero.
struct TsBlockAttrs
{
    TsColor *color;           // own copy; null until first set
    TsColor *backcolor;       // own copy
    TsStringRef linktext;     // one reference, interned
    TsStringRef imagesource;  // one reference, interned: an image id or name
    TsStringRef metadata;     // one reference, interned
    TsImage *image;           // what the source resolved to; not owned
    TsNameRef fontname;       // one reference
    uint16_t fontsize;        // points
    uint16_t fontstyle;       // text-style word
    int16_t shift;            // baseline shift in pixels, positive down
};

class TsBlock : public TsDLlist
{
public:
    // An empty block with only the unicode bit set.
    TsBlock();
    // A copy of [p_other]'s paragraph, flags, range, level and attributes
    // (the resolved image not copied); unmeasured, closed, in no segment.
    TsBlock(const TsBlock &p_other);
    // Closes the block completely, then frees its attributes.
    ~TsBlock() override;
    TsBlock &operator=(const TsBlock &) = delete;
    // Blocks are allocated through the foundation's memory functions.
    static void *operator new(size_t p_size) noexcept;
    static void *operator new(size_t p_size, const std::nothrow_t &) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsBlock *next() const { return static_cast<TsBlock *>(TsDLlist::next()); }
    TsBlock *prev() const { return static_cast<TsBlock *>(TsDLlist::prev()); }

    // [SECTION] Lifetime and state

    TsParagraph *getparent() const { return m_paragraph; }
    void setparent(TsParagraph *p_paragraph) { m_paragraph = p_paragraph; }
    uint32_t getflags() const { return m_flags; }
    bool getflag(uint32_t p_flag) const { return (m_flags & p_flag) != 0; }
    void setflag(bool p_on, uint32_t p_flag) { m_flags = p_on ? (m_flags | p_flag) : (m_flags & ~p_flag); }
    const TsBlockAttrs *getattrs() const { return m_atts; }
    uint16_t getopened() const { return m_opened; }

    // Counts one open; the first maps the font against [p_field_font] (the
    // field's font), fills the colours' pixels, resolves the image and
    // forgets the width.
    void open(TsFont *p_field_font);
    // Counts one close; the last closes the image and releases the font.
    void close();
    // Releases every attribute and clears the record mask.
    void freeatts();
    // Releases link text, image source and metadata and clears their bits.
    void freerefs();
    // The visitor's OnBlock with this block.
    bool visit(uint32_t p_style, uint32_t p_part, TsObjectVisitor *p_visitor);

    // [SECTION] Fonts

    // Maps the font from the field's effective font and the block's own.
    void mapfont(TsFont *p_field_font);
    void unmapfont();
    // Maps the font again; whether it changed (the width is then forgotten).
    bool recomputefonts(TsFont *p_field_font);
    bool hasfontattrs() const { return (m_flags & kTsBlockFontFlags) != 0; }
    // The effective font attributes: [p_attrs]'s, else the field's, each
    // replaced by the block's own when set.
    void getfontattrs(const TsObjectFontAttrs *p_attrs, TsNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const;
    bool gettextfont(TsNameRef &r_name) const;
    // The font name as a new NUL-terminated native string the caller frees.
    bool gettextfont(char *&r_name) const;
    bool gettextsize(uint16_t &r_size) const;
    bool gettextstyle(uint16_t &r_style) const;
    bool getshift(int16_t &r_shift) const;
    TsFont *getfont() const { return m_font; }

    // [SECTION] Colours, shift, links

    // Null clears; otherwise a copy of [p_color] is held and the bit set.
    void setcolor(const TsColor *p_color);
    void setbackcolor(const TsColor *p_color);
    bool getcolor(const TsColor *&r_color) const;
    bool getbackcolor(const TsColor *&r_color) const;
    // Zero clears the bit.
    void setshift(int16_t p_shift);
    TsStringRef getlinktext() const;
    TsStringRef getimagesource() const;
    // The metadata, or kTsEmptyString when unset.
    TsStringRef getmetadata() const;
    void sethilite(bool p_on) { setflag(p_on, kTsBlockFlagHilite); }
    // Whether the two blocks carry the same attributes (with
    // [p_ignore_transient] the flagged, hilite and visited marks are not
    // compared). A block with an image source never compares equal.
    bool sameatts(const TsBlock *p_other, bool p_ignore_transient) const;

    // The chunk property setters, used by import as well.
    void SetTextFont(TsExecContext &ctxt, TsStringRef p_font);
    void SetTextSize(TsExecContext &ctxt, const uint32_t *p_size);
    void SetTextStyle(TsExecContext &ctxt, uint16_t p_style);
    void SetLinktext(TsExecContext &ctxt, TsStringRef p_text);
    void SetImageSource(TsExecContext &ctxt, TsStringRef p_source);
    void SetMetadata(TsExecContext &ctxt, TsStringRef p_metadata);

    // [SECTION] Images

    // Resolves the image source of the block to an image of its field.
    void openimage();
    void closeimage();
    // Whether [p_image] is the block's image; when it is going away the
    // block forgets it.
    bool imagechanged(TsImage *p_image, bool p_deleting);
    TsImage *getimage() const;

    // [SECTION] Ranges and characters

    void GetRange(int32_t &r_index, int32_t &r_size) const
    {
        r_index = m_index;
        r_size = m_size;
    }
    int32_t GetOffset() const { return m_index; }
    int32_t GetLength() const { return m_size; }
    void SetRange(int32_t p_index, int32_t p_size);
    void MoveRange(int32_t p_index_delta, int32_t p_size_delta);
    // Cuts the block at [p_index]: a copy after it covers the rest; the copy
    // is linked in after this block and answered.
    TsBlock *split(int32_t p_index);
    // The code point at index + [p_offset] of the paragraph text.
    uint32_t GetCodepointAtIndex(int32_t p_offset) const;
    // Whether the block holds a vertical tab before index [p_limit] of the
    // paragraph text; [r_position] after the first.
    bool GetFirstLineBreak(int32_t &r_position, int32_t p_limit = INT32_MAX) const;
    TsBlock *RetreatIndex(int32_t &x_index);
    TsBlock *AdvanceIndex(int32_t &x_index);

    // [SECTION] Style exchange

    void exportattrs(TsFieldCharacterStyle &x_style);
    void importattrs(const TsFieldCharacterStyle &p_style);

    // [SECTION] Records

    // Reads a record whose tag the caller has consumed ([p_extended] for
    // tag 27). The status of the first failing read.
    [[nodiscard]] IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version, bool p_extended);
    // Writes the record in the format Tsstackfileversion. The status of the
    // first failing write.
    [[nodiscard]] IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part);
    // The bytes from the flags up to the index that save writes.
    uint32_t measureattrs() const;

    // [SECTION] Measuring and layout

    float getsubwidth(TsContext *p_context, int32_t p_x, int32_t p_index, int32_t p_length);
    float getwidth(TsContext *p_context, int32_t p_x = 0);
    void reset() { m_width = 0; }
    uint16_t getascent() const;
    uint16_t getdescent() const;
    // Whether the whole block fits into [p_width]; the break index and
    // whether the text up to it fits.
    bool fit(int32_t p_x, float p_width, int32_t &r_break_index, bool &r_break_fits);

    float getorigin() const { return m_origin; }
    void setorigin(float p_x) { m_origin = p_x; }
    uint16_t getvisualindex() const { return m_visual_index; }
    void setvisualindex(uint16_t p_index) { m_visual_index = p_index; }
    uint8_t GetDirectionLevel() const { return m_level; }
    void SetDirectionLevel(uint8_t p_level) { m_level = p_level; }
    bool is_rtl() const { return (m_level & 1) != 0; }
    TsSegment *GetSegment() const { return m_segment; }
    void SetSegment(TsSegment *p_segment) { m_segment = p_segment; }

    // [SECTION] Drawing

    void draw(TsContext *p_context, float p_x, float p_segment_left, float p_segment_right, int16_t p_y,
              int32_t p_selection_start, int32_t p_selection_end, TsStringRef p_text, uint16_t p_style,
              uint32_t p_edges);
    void drawstring(TsContext *p_context, float p_x, float p_segment_left, float p_unused, int16_t p_y,
                    int32_t p_start, int32_t p_length, bool p_opaque, uint16_t p_style);

    // [SECTION] Cursor

    float GetCursorX(int32_t p_index);
    int32_t GetCursorIndex(float p_x, bool p_by_character, bool p_last_in_line, bool p_forward);
    TsBlock *GetNextBlockVisualOrder();
    TsBlock *GetPrevBlockVisualOrder();

private:
    // The attribute record, made when missing; false when memory runs out.
    bool ensureatts();
    IO_stat loadstring(TsSystemFileHandle *p_handle, uint32_t p_version, TsStringRef &r_string);

    TsParagraph *m_paragraph; // owner; not owned
    uint32_t m_flags;
    TsBlockAttrs *m_atts;     // owned; null while no record-mask bit is set
    int32_t m_index;          // first code unit in the paragraph text
    int32_t m_size;           // code units
    float m_width;            // cached width; 0 means not measured
    float m_origin;           // left edge from the start of the segment
    uint16_t m_opened;        // opens not yet matched by a close
    uint16_t m_visual_index;  // position in display order in the segment
    uint8_t m_level;          // bidi embedding level; odd is right to left
    TsSegment *m_segment;     // not owned; null until laid out
    TsFont *m_font;           // one reference while open
};

// The stored bytes of [p_string] in the string form of Tsstackfileversion.
uint32_t measure_stringref(TsStringRef p_string);
uint32_t measure_nameref(TsNameRef p_name);

// Installs the logical font table's view of block attributes.
void TsBlockInstallHooks();

#endif
