// TsParagraph, one paragraph of a field's text on one card: the text
// between two line feeds, the ring of style runs (TsBlock) that covers it,
// its laid-out lines and segments, the caret and the part of the selection
// that falls inside it, and its optional attribute record. Text, breaks,
// bidi levels and records; attributes and their stored form; margins,
// borders, rectangles and list labels; layout into lines; drawing and
// editing.
//
// Indices inside a paragraph are signed 32-bit UTF-16 code-unit positions;
// kTsParagraphNoIndex means none. Operations that reach an edge of the
// paragraph answer -1 (go on in the previous one), 1 (in the next) or 0.

#ifndef TS_TEXT_PARAGRAPH_H
#define TS_TEXT_PARAGRAPH_H

#include "foundation/foundation.h"
#include "objects/dllist.h"
#include "objects/object.h"
#include "script/geometry_types.h"
#include "system/system.h"
#include "text/field_styles.h"

#include <cstdint>

class TsBlock;
class TsImage;
class TsLine;
class TsSegment;
class TsField;
class TsFont;
class TsContext;
class TsExecContext;
struct TsInterfaceFieldRanges;

// No index: the selection start and end and the anchor of a paragraph
// that holds no part of the selection.
constexpr int32_t kTsParagraphNoIndex = 2147483647;
// The largest text a paragraph holds, in code units; block ranges stop
// short of the index past it.
constexpr int32_t kTsParagraphMaxLength = 2147483646;

// Record tags of a paragraph and of its blocks.
enum : uint8_t
{
    kTsParagraphTag = 12,           // a paragraph without attributes
    kTsParagraphTagWithAttrs = 26,  // the attribute record follows the text
    kTsParagraphBlockTag = 13,      // a block record
    kTsParagraphBlockTagExtended = 27,
};

// State flags of a paragraph.
enum : uint8_t
{
    kTsParagraphStateSelectedFromPrevious = 1 << 0, // the selection runs in from the previous paragraph
    kTsParagraphStateSelectedToNext = 1 << 1,       // the selection runs on into the next paragraph
    kTsParagraphStateLinesStale = 1 << 2,           // the blocks changed under the lines
};

// Presence flags of the attribute record (bits 0 to 19 of its flags word).
enum : uint32_t
{
    kTsParagraphAttrTextAlign = 0x1,
    kTsParagraphAttrListStyle = 0x2, // list style and list depth
    kTsParagraphAttrFirstIndent = 0x4,
    kTsParagraphAttrLeftIndent = 0x8,
    kTsParagraphAttrRightIndent = 0x10,
    kTsParagraphAttrSpaceAbove = 0x20,
    kTsParagraphAttrSpaceBelow = 0x40,
    kTsParagraphAttrTabStops = 0x80,
    kTsParagraphAttrBackColor = 0x100,
    kTsParagraphAttrBorderWidth = 0x200,
    kTsParagraphAttrListIndent = 0x400,
    kTsParagraphAttrHGrid = 0x800,
    kTsParagraphAttrVGrid = 0x1000,
    kTsParagraphAttrBorderColor = 0x2000,
    kTsParagraphAttrDontWrap = 0x4000,
    kTsParagraphAttrPadding = 0x8000,
    kTsParagraphAttrHidden = 0x10000,
    kTsParagraphAttrMetadata = 0x20000,
    kTsParagraphAttrListIndex = 0x40000,
    kTsParagraphAttrTabAlignments = 0x80000,
    kTsParagraphAttrPresenceMask = 0xFFFFF,

    // Values packed above the presence flags.
    kTsParagraphAttrTextAlignShift = 20, // 0 left, 1 center, 2 right, 3 justify
    kTsParagraphAttrTextAlignMask = 0x3u << 20,
    kTsParagraphAttrListStyleShift = 22,
    kTsParagraphAttrListStyleMask = 0xFu << 22,
    kTsParagraphAttrListDepthShift = 26, // the depth minus one
    kTsParagraphAttrListDepthMask = 0xFu << 26,
    kTsParagraphAttrVGridValue = 1u << 30,
    kTsParagraphAttrHGridValue = 1u << 31,
};

// Bits of the record's second flags byte.
enum : uint8_t
{
    kTsParagraphAttrDontWrapValue = 1 << 0,
    kTsParagraphAttrHiddenValue = 1 << 1,
};

// Paragraph text alignment codes.
enum TsParagraphTextAlign : uint8_t
{
    kTsParagraphTextAlignLeft = 0,
    kTsParagraphTextAlignCenter = 1,
    kTsParagraphTextAlignRight = 2,
    kTsParagraphTextAlignJustify = 3,
};

// List style codes.
enum TsParagraphListStyle : uint8_t
{
    kTsParagraphListStyleNone = 0,
    kTsParagraphListStyleDisc = 1,
    kTsParagraphListStyleCircle = 2,
    kTsParagraphListStyleSquare = 3,
    kTsParagraphListStyleDecimal = 4,
    kTsParagraphListStyleLowerLatin = 5,
    kTsParagraphListStyleUpperLatin = 6,
    kTsParagraphListStyleLowerRoman = 7,
    kTsParagraphListStyleUpperRoman = 8,
    kTsParagraphListStyleSkip = 9,
};

// The smallest buffer formatliststyleindex writes into.
constexpr uint32_t kTsParagraphListLabelBufferSize = 18;

// The word of a list style ("disc", "lower latin" ...; "" for none), and
// the style of a word; false for a word that names none.
const char *TsParagraphListStyleToWord(uint32_t p_style);
bool TsParagraphListStyleFromWord(TsStringRef p_word, uint32_t &r_style);

// The attribute record of a paragraph: each value counts only while its
// presence flag is set. A new record is all zero. The record owns its tab
// stops, its tab alignments and one reference to its metadata.
struct TsParagraphAttrs
{
    uint32_t flags;          // presence flags and packed values, above
    uint8_t more_flags;      // dontWrap and hidden values
    uint8_t border_width;    // pixels
    uint8_t padding;         // pixels
    int16_t first_indent;    // the first indent, or the list indent: one slot serves both
    int16_t left_indent;
    int16_t right_indent;
    int16_t space_above;
    int16_t space_below;
    uint16_t tab_count;
    uint16_t *tabs;          // owned, tab_count positions in pixels
    uint16_t list_index;     // explicit number of a list item
    uint32_t background_color; // pixel 0xFFRRGGBB
    uint32_t border_color;   // pixel 0xFFRRGGBB
    TsStringRef metadata;    // one reference; null when none
    uint16_t alignment_count;
    int32_t *alignments;     // owned, one tab alignment code per stop
};

// Frees [p_attrs] with its tab stops, alignments and metadata (null is
// ignored).
void TsParagraphAttrsDestroy(TsParagraphAttrs *p_attrs);

class TsParagraph : public TsDLlist
{
public:
    // [SECTION] Lifetime and ownership

    // An empty paragraph: empty mutable text, no blocks, lines or
    // attributes, cursor 0, no selection, needs layout.
    TsParagraph();
    // The same owner, a mutable copy of the text, deep copies of the
    // blocks and the attributes; no lines; no selection; needs layout.
    TsParagraph(const TsParagraph &p_other);
    TsParagraph &operator=(const TsParagraph &) = delete;
    // Closes until the open count is 0, then deletes blocks, segments and
    // lines and frees the attributes and the text.
    ~TsParagraph() override;
    // Paragraphs are allocated through the foundation's memory functions;
    // new answers null when memory runs out.
    static void *operator new(size_t p_size) noexcept;
    static void operator delete(void *p_block) noexcept;

    TsParagraph *next() const { return static_cast<TsParagraph *>(TsDLlist::next()); }
    TsParagraph *prev() const { return static_cast<TsParagraph *>(TsDLlist::prev()); }

    // Counts one open; the first opens every block with [p_font] (the
    // field's font), or makes the default block when there are none.
    void open(TsFont *p_font);
    // Counts one close; the last merges equal blocks, drops lines and the
    // selection, and closes every block. Nothing when not open.
    void close();
    bool isopen() const { return m_opened > 0; }
    void setparent(TsField *p_field) { m_parent = p_field; }
    TsField *getparent() const { return m_parent; }
    // Every block maps its font again; true (and needs layout) when any
    // changed.
    bool recomputefonts(TsFont *p_font);
    // Tells every block that [p_image] changed or (with [p_deleting]) is
    // going; whether any block shows it (the paragraph then needs layout).
    bool imagechanged(TsImage *p_image, bool p_deleting);
    // Visits the paragraph ([p_style] 1 first, 0 last) and its blocks;
    // the last answer, stopping at the first false.
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);

    // [SECTION] Text

    // The text: native or UTF-16, borrowed.
    TsStringRef GetInternalStringRef() const { return m_text; }
    int32_t gettextlength() const;
    // One default block over the text (opened when the paragraph is open);
    // drops lines and blocks first.
    void inittext();
    // Replaces the text and the blocks by one default block over a mutable
    // copy of [p_string]; false when memory runs out (nothing changes).
    [[nodiscard]] bool settext(TsStringRef p_string);
    // Replaces the text and keeps the blocks, stretching or shrinking the
    // last one to the new length.
    [[nodiscard]] bool resettext(TsStringRef p_string);
    // Appends [p_string] and answers the block that covers it (a new
    // default block when the last one is not empty); null on failure.
    TsBlock *AppendText(TsStringRef p_string);
    // An immutable copy of the text.
    [[nodiscard]] bool copytextasstringref(TsStringRef &r_string) const;
    void deleteblocks();
    void deletelines();

    // The code unit, and the code point (a surrogate pair combined) at
    // [p_index]; 0 outside the text.
    unichar_t GetCodeunitAtIndex(int32_t p_index) const;
    codepoint_t GetCodepointAtIndex(int32_t p_index) const;
    // One code point on or back: a surrogate pair counts as one.
    int32_t IncrementIndex(int32_t p_index) const;
    int32_t DecrementIndex(int32_t p_index) const;

    // [SECTION] Breaks

    int32_t NextChar(int32_t p_index);
    int32_t PrevChar(int32_t p_index);
    int32_t NextWord(int32_t p_index);
    int32_t PrevWord(int32_t p_index);
    int32_t findwordbreakafter(TsBlock *p_block, int32_t p_index);
    int32_t findwordbreakbefore(TsBlock *p_block, int32_t p_index);
    static bool TextIsWordBreak(codepoint_t p_codepoint);
    static bool TextIsLineBreak(codepoint_t p_codepoint);
    static bool TextIsSentenceBreak(codepoint_t p_codepoint);
    static bool TextIsParagraphBreak(codepoint_t p_codepoint);
    static bool TextIsPunctuation(codepoint_t p_codepoint);
    // From [p_from] finds U+000A or U+2029; [r_next] is the index after it.
    static bool TextFindNextParagraph(TsStringRef p_string, uindex_t p_from, uindex_t &r_next);

    // [SECTION] Bidirectional text

    // Resolves a level per code unit from the field's text direction and
    // gives each block the level of its text, splitting blocks.
    void resolvetextdirections();
    void SetBlockDirectionLevel(int32_t p_start, int32_t p_end, uint8_t p_level);
    // 0 (left to right) or 1: the first strong character from [p_start]
    // outside isolates.
    uint8_t firststrongisolate(int32_t p_start) const;
    // The field's text direction: 0 ltr, 1 rtl, -1 auto (auto without a
    // field).
    int32_t gettextdirection() const;

    // [SECTION] Blocks

    TsBlock *getblocks() const { return m_blocks; }
    // The block that [p_index] belongs to; see the input mode rules.
    TsBlock *indextoblock(int32_t p_index, bool p_for_input, bool p_use_affinity = false);
    // Merges neighbouring blocks with equal attributes.
    void defrag();
    // Deletes blocks of length 0 (only when there is more than one);
    // whether any went.
    bool clearzeros();

    // [SECTION] Stack-file record

    // Writes the tag (12 or 26), the text, the attributes and the blocks
    // in the format Tsstackfileversion.
    [[nodiscard]] IO_stat save(TsSystemFileHandle *p_stream, uint32_t p_part);
    // Reads the record whose tag the caller consumed ([p_has_attrs] for
    // tag 26) in format [p_version].
    [[nodiscard]] IO_stat load(TsSystemFileHandle *p_stream, uint32_t p_version, bool p_has_attrs);

    // [SECTION] Selection and caret state

    int32_t getfocusedindex() const { return m_focused_index; }
    void setfocusedindex(int32_t p_index) { m_focused_index = p_index; }
    int32_t getselectionstart() const { return m_start_index; }
    int32_t getselectionend() const { return m_end_index; }
    void setselectionrange(int32_t p_start, int32_t p_end) { m_start_index = p_start; m_end_index = p_end; }
    int32_t getanchorindex() const { return m_original_index; }
    void setanchorindex(int32_t p_index) { m_original_index = p_index; }
    bool getcursoraffinity() const { return m_cursor_affinity; }
    void setcursoraffinity(bool p_affinity) { m_cursor_affinity = p_affinity; }
    uint8_t getstate() const { return m_state; }
    void setstate(uint8_t p_state) { m_state = p_state; }
    bool getneedslayout() const { return m_needs_layout; }
    void setneedslayout() { m_needs_layout = true; }

    // [SECTION] Attributes

    bool hasattrs() const { return m_attrs != nullptr; }
    const TsParagraphAttrs *getattrs() const { return m_attrs; }
    void clearattrs();
    // Frees the record when no presence flag is left.
    void cleanattrs();
    void copysingleattr(uint32_t p_property, TsParagraph *p_source);
    void copyattrs(const TsParagraph &p_source);
    // The bytes saveattrs writes after the length.
    uint32_t measureattrs() const;
    [[nodiscard]] IO_stat loadattrs(TsSystemFileHandle *p_stream, uint32_t p_version);
    [[nodiscard]] IO_stat saveattrs(TsSystemFileHandle *p_stream);
    // Sets attributes from a styled-text paragraph-style array; keys that
    // are missing or do not convert are skipped.
    void fetchattrs(TsArrayRef p_array);
    void exportattrs(TsFieldParagraphStyle &x_style) const;
    void importattrs(const TsFieldParagraphStyle &p_style);

    void setliststyle(uint32_t p_style);
    void setmetadata(TsStringRef p_metadata);
    void setlistindex(uint32_t p_index);

    // Property setters used by chunk properties and import: each stores
    // its value (creating the record) and sets its presence flag, or clears
    // it for none ([p_value] null).
    void SetTextAlign(TsExecContext &ctxt, const uint32_t *p_value);
    void SetListStyle(TsExecContext &ctxt, const uint32_t *p_value);
    void SetListDepth(TsExecContext &ctxt, const uint32_t *p_value);
    void SetListIndent(TsExecContext &ctxt, const int32_t *p_value);
    void SetFirstIndent(TsExecContext &ctxt, const int32_t *p_value);
    void SetLeftIndent(TsExecContext &ctxt, const int32_t *p_value);
    void SetRightIndent(TsExecContext &ctxt, const int32_t *p_value);
    void SetSpaceAbove(TsExecContext &ctxt, const int32_t *p_value);
    void SetSpaceBelow(TsExecContext &ctxt, const int32_t *p_value);
    void SetTabStops(TsExecContext &ctxt, const uint16_t *p_stops, uint16_t p_count, bool p_none);
    // [p_pixel] null clears the colour.
    void SetBackColor(TsExecContext &ctxt, const uint32_t *p_pixel);
    void SetBorderWidth(TsExecContext &ctxt, const uint32_t *p_value);
    void SetBorderColor(TsExecContext &ctxt, const uint32_t *p_pixel);
    void SetHGrid(TsExecContext &ctxt, const bool *p_value);
    void SetVGrid(TsExecContext &ctxt, const bool *p_value);
    void SetDontWrap(TsExecContext &ctxt, const bool *p_value);
    void SetPadding(TsExecContext &ctxt, const uint32_t *p_value);
    void SetListIndex(TsExecContext &ctxt, const uint32_t *p_value);
    void SetInvisible(TsExecContext &ctxt, const bool *p_value);
    // The text style, font or size of [p_start, p_end) of this paragraph's
    // text, for text being built: the runs are cut at the range's ends; no
    // layout, no redraw.
    void SetTextStyleOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, uint16_t p_style);
    void SetTextFontOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, TsStringRef p_font);
    void SetTextSizeOfCharChunk(TsExecContext &ctxt, int32_t p_start, int32_t p_end, const uint32_t *p_size);
    // Copies [p_count] tab alignments as the line's own (an empty list too).
    void SetTabAlignments(TsExecContext &ctxt, const int32_t *p_alignments, uint16_t p_count);

    uint32_t gettextalign() const;
    uint32_t getliststyle() const;
    uint32_t getlistdepth() const;
    bool islistitem() const;
    bool haslistindex() const;
    uint32_t getlistindex() const;
    int32_t getspaceabove() const;
    int32_t getspacebelow() const;
    int32_t getleftindent() const;
    int32_t getrightindent() const;
    int32_t getborderwidth() const;
    int32_t getpadding() const;
    int32_t gethpadding() const;
    int32_t getvpadding() const;
    bool getvgrid() const;
    bool gethgrid() const;
    bool getdontwrap() const;
    int32_t getfirstindent() const;
    int32_t getlistindent() const;
    int32_t getlistlabelwidth() const;
    bool gethidden() const;
    TsStringRef getmetadata() const;
    bool getbackcolor(uint32_t &r_pixel) const;
    bool getbordercolor(uint32_t &r_pixel) const;
    void gettabs(const uint16_t *&r_stops, uint16_t &r_count, bool &r_is_table) const;
    void gettabaligns(const int32_t *&r_alignments, uint16_t &r_count) const;
    int32_t gettablewidth() const;

    // [SECTION] Geometry and list labels

    int32_t computeleftmargin() const;
    int32_t computerightmargin() const;
    int32_t computetopborder() const;
    int32_t computebottomborder() const;
    int32_t computetopmargin() const;
    int32_t computebottommargin() const;
    bool elidetopborder() const;
    bool elidebottomborder() const;
    void computelayoutwidths(int32_t &r_other_width, int32_t &r_first_width) const;
    void computerects(int32_t x, int32_t y, int32_t p_layout_width, int32_t p_paragraph_width, int32_t p_height,
                      TsRectangle &r_box, TsRectangle &r_content) const;
    int32_t adjustrectsfortable(TsRectangle &x_inner, TsRectangle &x_box) const;
    int32_t computelineinneroffset(int32_t p_width, TsLine *p_line) const;
    void computeparaoffsetandwidth(int32_t &r_offset, int32_t &r_width) const;
    void computeboxoffsetandwidth(int32_t &r_offset, int32_t &r_width) const;
    int32_t computelineoffset(TsLine *p_line) const;
    void computelistindex(TsParagraph *p_stop, uint32_t &r_index) const;
    uint32_t computeliststyleindex(TsParagraph *p_stop, char *p_buffer, const char *&r_text, uint32_t &r_length) const;
    static uint32_t formatliststyleindex(uint32_t p_style, uint32_t p_index, char *p_buffer, const char *&r_text,
                                         uint32_t &r_length);
    static codepoint_t getliststylebullet(uint32_t p_style, bool p_unicode);

    // [SECTION] Layout and lines

    // Lays the paragraph out when it needs layout or [p_force]; with
    // [p_report_line_count], whether the number of lines changed.
    bool layout(bool p_force, bool p_report_line_count = false);
    int32_t countlines() const;
    void noflow();
    void flow();
    // After text was typed at [p_index] into a wrapped paragraph whose
    // lines were laid out before: fits again only the lines from the one
    // before the typing's line on. False, and nothing done, where the
    // whole paragraph must be laid out.
    bool reflowafterinsert(int32_t p_index);
    TsLine *getlines() const { return m_lines; }
    TsSegment *getsegments() const { return m_segments; }
    // Line layout sets the head of the segment ring.
    void setsegments(TsSegment *p_segments) { m_segments = p_segments; }
    int32_t getwidth() const;
    void getmaxline(int32_t &r_width, int32_t &r_ascent, int32_t &r_descent) const;
    int32_t getheight(int32_t p_fixed_height) const;
    // What the field last measured of the paragraph (getmaxline, and
    // getheight at [fixed_height]), kept until the paragraph is laid out
    // again.
    struct Measures
    {
        int32_t width = 0, ascent = 0, descent = 0, height = 0, fixed_height = -1;
        bool valid = false;
    };
    Measures &getmeasures() { return m_measures; }
    int32_t getyextent(int32_t p_index, int32_t p_fixed_height) const;
    TsLine *indextoline(int32_t p_index) const;
    int32_t heightoflinewithindex(int32_t p_index, int32_t p_fixed_height) const;
    void restricttoline(int32_t &x_start, int32_t &x_end) const;
    void indextoloc(int32_t p_index, int32_t p_fixed_height, int32_t &r_x, int32_t &r_y) const;
    float getx(int32_t p_index, TsLine *p_line) const;
    void getxextents(int32_t &x_start, int32_t &x_end, int32_t &x_min_x, int32_t &x_max_x) const;
    TsRectangle getdirty(int32_t p_fixed_height);
    void clean();
    bool pageheight(int32_t p_fixed_height, int32_t &x_remaining, TsLine *&x_line) const;
    bool pagerange(int32_t p_fixed_height, int32_t &x_remaining, TsLine *&x_line, int32_t &x_count) const;

    // [SECTION] Editing and cursor movement

    // Cuts the paragraph at [p_index] (dropping a vertical tab or line
    // separator there unless [p_drop_separator] is false); the text after it
    // becomes a new paragraph linked in after this one, which is answered
    // (null when memory runs out).
    TsParagraph *split(int32_t p_index, bool p_drop_separator = true);
    TsParagraph *split() { return split(m_focused_index); }
    // Appends the next paragraph of the ring to this one and deletes it;
    // refused (nothing changes) when the joined text would be too long.
    void join(bool p_keep_attributes = false);
    // Removes [p_start, p_end) of the text; nothing when [p_end] is past it.
    void deletestring(int32_t p_start, int32_t p_end);
    // A new paragraph holding [p_start, p_end) with its styles, owned by the
    // caller; null when memory runs out.
    TsParagraph *copystring(int32_t p_start, int32_t p_end);
    TsParagraph *copyselection() { return copystring(m_start_index, m_end_index); }
    void deleteselection();
    // Inserts [p_range] of [p_string], which holds no line breaks, at the
    // cursor.
    void finsertnobreak(TsStringRef p_string, TsRange p_range);
    // Inserts [p_string] at the cursor, splitting at its line breaks; true
    // when new paragraphs were made.
    bool finsertnew(TsStringRef p_string);
    TsParagraph *cutline();
    void replacetextwithparagraphs(int32_t p_start, int32_t p_end, TsParagraph *p_paragraphs);
    int32_t fdelete(uint32_t p_action, TsParagraph *&r_deleted);
    uint32_t fmovefocus(uint32_t p_action, bool p_logical_only = false);
    uint32_t fmovefocus_visual(uint32_t p_action);
    int16_t setfocus(int32_t x, int32_t y, int32_t p_fixed_height, bool p_extend, bool p_extend_words,
                     bool p_extend_lines, int32_t p_direction, bool p_first, bool p_last, bool p_contiguous);
    void getclickindex(int32_t x, int32_t y, int32_t p_fixed_height, int32_t &r_start, int32_t &r_end,
                       bool p_word_mode, bool p_character_mode);
    TsBlock *extendup(TsBlock *p_block, int32_t &x_start);
    TsBlock *extenddown(TsBlock *p_block, int32_t &x_end);
    TsRectangle getcursorrect(int32_t p_index, int32_t p_fixed_height, bool p_with_margins);
    TsRectangle getsplitcursorrect(int32_t p_index, int32_t p_fixed_height, bool p_with_margins, bool p_primary);
    void marklines(int32_t p_start, int32_t p_end);
    void setselectionindex(int32_t p_start, int32_t p_end, bool p_from_previous, bool p_into_next);
    void getselectionindex(int32_t &r_start, int32_t &r_end) const;
    void reverseselection();
    bool isselection() const;
    void sethilite(bool p_on);
    bool gethilite() const;
    bool getvisited(int32_t p_index);
    void setvisited(int32_t p_start, int32_t p_end, bool p_visited);
    TsStringRef getlinktext(int32_t p_index);
    TsStringRef getimagesource(int32_t p_index);
    TsStringRef getmetadataatindex(int32_t p_index);
    bool getflagstate(uint32_t p_flag, int32_t p_start, int32_t p_end, bool &r_state);
    // Appends the flagged runs of [p_start, p_end) to [x_ranges] as 1-based
    // first and last characters of card [p_part]'s text, [p_offset] being
    // the paragraph's field index; false when memory runs out.
    bool getflaggedranges(uint32_t p_part, int32_t p_start, int32_t p_end, int32_t p_offset,
                          TsInterfaceFieldRanges &x_ranges);

private:
    void deletesegments();
    // The field's font, for blocks made or reopened while open.
    TsFont *fieldfont() const;
    // Makes stored block ranges cover the text without gaps or overlaps.
    void normaliseblocks();
    TsParagraphAttrs *ensureattrs();
    int32_t getfieldlayoutwidth() const;

    TsField *m_parent = nullptr;
    TsStringRef m_text = nullptr;     // mutable
    TsBlock *m_blocks = nullptr;      // owned ring
    TsSegment *m_segments = nullptr;  // owned ring
    TsLine *m_lines = nullptr;        // owned ring
    int32_t m_focused_index = 0;      // the insertion point
    int32_t m_start_index = kTsParagraphNoIndex;
    int32_t m_end_index = kTsParagraphNoIndex;
    int32_t m_original_index = kTsParagraphNoIndex; // the anchor
    bool m_cursor_affinity = true;    // true: the caret sticks to the block before a boundary
    int16_t m_opened = 0;
    uint8_t m_state = 0;
    bool m_needs_layout = true;
    Measures m_measures;              // the field's last measures, until laid out again
    TsParagraphAttrs *m_attrs = nullptr; // owned; null without attributes
    TsFont *m_font = nullptr;         // the field's font given to the first open; borrowed while open

public:
    // [SECTION] Drawing, declared here for text/paragraph_draw.cpp

    // Draws the paragraph with its top left at ([x], [y]): background,
    // selection, list label, text, found box and composition underline of
    // each line, then borders and grid lines. Non-zero [p_fixed_ascent] and
    // [p_fixed_descent] replace every line's own; [p_width] is the field's
    // text width, [p_height] the paragraph's height.
    void draw(TsContext *p_context, int32_t x, int32_t y, uint16_t p_fixed_ascent, uint16_t p_fixed_descent,
              int32_t p_found_start, int32_t p_found_end, int32_t p_composition_start, int32_t p_composition_end,
              int32_t p_converting_start, int32_t p_converting_end, int32_t p_width, int32_t p_height,
              uint16_t p_style);
    // Paints the selected part of [p_line], whose left is [p_line_x] and
    // band [p_top], [p_line_height]; the band spans [p_band_x], [p_band_width].
    void fillselect(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top, int32_t p_line_height,
                    int32_t p_band_x, int32_t p_band_width);
    // The box round found text [p_start, p_end) on [p_line].
    void drawfound(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top, int32_t p_line_height,
                   int32_t p_start, int32_t p_end);
    // The composition underline of [p_start, p_end), the converting clause
    // [p_converting_start, p_converting_end) relative to [p_start] thick.
    void drawcomposition(TsContext *p_context, TsLine *p_line, int32_t p_line_x, int32_t p_top,
                         int32_t p_line_height, int32_t p_start, int32_t p_end, int32_t p_converting_start,
                         int32_t p_converting_end);
};

#endif
