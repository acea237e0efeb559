// The field control: a rectangle on a card that shows and edits styled
// text. Its per-card text (or one text shared by every card) as rings of
// paragraphs, opening and closing on cards, copies, its record in stack
// files, positions in its text, tab stops, layout, scrolling and drawing,
// selection, caret and hilites, text operations and chunk descriptions,
// and its property table.
//
// A field index counts UTF-16 code units of the text with exactly one line
// end after every paragraph; a character is a grapheme cluster.

#ifndef TS_TEXT_FIELD_H
#define TS_TEXT_FIELD_H

#include "text/hooks.h"
#include "objects/control.h"
#include "script/property_info.h"

#include <cstdint>
#include <vector>

class TsCdata;
class TsFont;
class TsImage;
class TsObjectInputStream;
class TsObjectOutputStream;
class TsParagraph;
struct TsFieldExportDefaults;
class TsBlock;
class TsExpression;
class TsExecContext;
struct TsInterfaceNamedColor;
struct TsInterfaceTextStyle;
struct TsInterfaceShadow;
struct TsExecEnumTypeInfo;
struct TsExecCustomTypeInfo;

// Bits of the object flag word that belong to fields.
enum : uint32_t
{
    kTsFieldFlagVGridBit = 0x00000001,
    kTsFieldFlagHGridBit = 0x00000002,
    kTsFieldFlagAlignMask = 0x00000600,
    kTsFieldFlagAlignShift = 9,
    kTsFieldFlagAutoTab = 0x00004000,
    kTsFieldFlagDontSearch = 0x00008000,
    kTsFieldFlagDontWrapBit = 0x00010000,
    kTsFieldFlagFixedHeight = 0x00020000,
    kTsFieldFlagLockText = 0x00040000,
    kTsFieldFlagShowLines = 0x00080000,
    kTsFieldFlagSharedText = 0x00100000,
    kTsFieldFlagListBehavior = 0x00200000,
    kTsFieldFlagHScrollbar = 0x00400000,
    kTsFieldFlagVScrollbar = 0x00800000,
    kTsFieldFlagMultipleHilites = 0x01000000,
    kTsFieldFlagNoncontiguousHilites = 0x02000000,
    kTsFieldFlagHasTabs = 0x04000000,
    kTsFieldFlagNoAutoHilite = 0x10000000,
    kTsFieldFlagToggleHilites = 0x20000000,
    kTsFieldFlagThreeDHilite = 0x40000000,
    kTsFieldFlagAutoArm = 0x80000000,
};

// Bits of the object state word that belong to fields.
enum : uint32_t
{
    kTsFieldStateNoMessages = 0x1,
    kTsFieldStateSelected = 0x8,
    kTsFieldStateKeyboardFocus = 0x10,
    kTsFieldStateHilited = 0x40,
    kTsFieldStateLinkedVScrollbar = 0x400000,
    kTsFieldStateLinkedHScrollbar = 0x800000,
    kTsFieldStateMenuList = 0x1000000,
    kTsFieldStateImporting = 0x2000000, // an import replaces the paragraphs
    kTsFieldStateTextChanged = 0x4000000,
    kTsFieldStateChangedSinceFocus = 0x8000000, // edited since the keyboard focus came
};

// The record tag of a field, and the file version before which the
// rectangle held the focus border.
constexpr uint8_t kTsFieldRecordTag = 10;
constexpr uint32_t kTsFieldFocusBorderVersion = 2001;

// Text directions and cursor movements.
enum : int32_t
{
    kTsFieldTextDirectionAuto = -1,
    kTsFieldTextDirectionLTR = 0,
    kTsFieldTextDirectionRTL = 1,
};
enum : int32_t
{
    kTsFieldCursorMovementDefault = 0,
    kTsFieldCursorMovementVisual = 1,
    kTsFieldCursorMovementLogical = 2,
};

// Field styles as the style property names them.
enum : int32_t
{
    kTsFieldStyleScrolling = 0,
    kTsFieldStyleRectangle = 1,
    kTsFieldStyleTransparent = 2,
    kTsFieldStyleShadow = 3,
    kTsFieldStyleOpaque = 4,
};

// Ranges of characters, 1-based first and last (flaggedRanges, pageRanges).
struct TsInterfaceFieldRange
{
    uint32_t start;
    uint32_t end;
};
struct TsInterfaceFieldRanges
{
    uindex_t count;
    TsInterfaceFieldRange *ranges; // owned
};
// The tabAlign property: one alignment (-1 left, 0 centre, 1 right... as
// the paragraph layout reads them) per stop.
struct TsInterfaceFieldTabAlignments
{
    uindex_t count;
    int32_t *alignments; // owned
};

extern const TsExecEnumTypeInfo kTsInterfaceFieldStyleTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceFieldCursorMovementTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceTextDirectionTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceListStyleTypeInfo;
extern const TsExecCustomTypeInfo kTsInterfaceFieldRangesTypeInfo;
extern const TsExecCustomTypeInfo kTsInterfaceFieldTabAlignmentsTypeInfo;

// Modes of find (the find command's forms).
enum TsFieldFindMode : uint8_t
{
    kTsFieldFindNormal,
    kTsFieldFindWhole,
    kTsFieldFindWords,
    kTsFieldFindChars,
    kTsFieldFindString,
};


// A card's saved vertical scroll (kept while the field has a vertical
// scrollbar).
struct TsFieldScroll
{
    uint32_t id;
    int32_t scroll;
};

class TsField : public TsControl
{
public:
    // A new field's four margins, and the left margin from which
    // "widemargins" reads true.
    static const int16_t narrowmargin = 8;
    static const int16_t widemargin = 14;

    TsField();
    TsField(const TsField &p_source);
    ~TsField() override;

    // [SECTION] Identity, life cycle and copies (field.cpp)

    uint32_t gettype() const override { return kTsObjectTypeField; }
    const char *gettypestring() const override { return "field"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    bool visit(TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor) override;
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    void open() override;
    void close() override;
    void select() override;
    int16_t gettransient() const override;
    void getwidgetthemeinfo(TsWidgetInfo &x_info) override;
    void unlink(TsControl *p_control) override;
    // Every paragraph of the open list is told; the layout is redone and
    // the field redrawn when any changed.
    bool imagechanged(TsImage *p_image, bool p_deleting);
    // The paragraphs recompute their fonts when the object's changed.
    bool recomputefonts(TsFont *p_font) override;
    bool IsCursorMovementVisual() const { return m_cursor_movement != kTsFieldCursorMovementLogical; }
    // Sends "textChanged" (once at a time) and marks the properties changed.
    void textchanged();

    // [SECTION] Per-card text (field.cpp); part id 0 is the current card

    // The record of card [p_id] in [p_ring] (the card-data or the scroll
    // ring; id 0 when the text is shared), appended when missing and
    // [p_create].
    TsCdata *getcarddata(TsCdata *&x_ring, uint32_t p_id, bool p_create);
    TsCdata *getcarddata() const override { return m_fdata; }
    // The paragraphs of a card's text (the open list where that is it),
    // each taking the field as its parent unless [p_adopt] is false (the
    // caller then gives each paragraph it reaches the field as parent).
    TsParagraph *resolveparagraphs(uint32_t p_part, bool p_adopt = true);
    void *getdata(uint32_t p_part, bool p_copy) override;
    void replacedata(void *&x_data, uint32_t p_part) override;
    void compactdata() override;
    void resetfontindex(TsObject *p_stack) override;
    void openparagraphs();
    void closeparagraphs(TsParagraph *p_list);
    void resetparagraphs();
    // The open paragraph list; null while closed.
    TsParagraph *getparagraphs() const { return m_paragraphs; }
    // Appends a record (a loaded or copied one) to the card-data ring.
    void appendcarddata(TsCdata *p_data) override;

    // [SECTION] Text positions (field.cpp)

    int32_t countchars(uint32_t p_part, int32_t p_start, int32_t p_end);
    void resolvechars(uint32_t p_part, int32_t &x_start, int32_t &x_end, int32_t p_first, int32_t p_count);
    void unresolvechars(uint32_t p_part, int32_t &x_start, int32_t &x_end);

    // [SECTION] Tabs (field.cpp)

    // The tab stops (property 578) or tab widths (603) in their text form.
    bool parsetabstops(uint32_t p_which, TsStringRef p_text, uint16_t *&r_stops, uint16_t &r_count);
    bool formattabstops(uint32_t p_which, const uint16_t *p_stops, uint16_t p_count, TsStringRef &r_text);
    void gettabs(const uint16_t *&r_stops, uint16_t &r_count, bool &r_grid);
    void gettabaligns(const int32_t *&r_alignments, uint16_t &r_count) const;
    void getlisttabs(int32_t &r_first, int32_t &r_second);
    uint16_t gettabcount() const { return m_ntabs; }
    const uint16_t *gettabstops() const { return m_tabs; }

    // [SECTION] Simple readers

    int16_t getfirstindent() const { return m_indent; }
    int32_t gettexty() const { return m_texty; }
    int32_t gettextx() const { return m_textx; }
    int32_t gettextheight_laid() const { return m_textheight; }
    uint16_t gettextwidth() const { return m_textwidth; }
    uint16_t getfixedheight() const { return m_fixedheight; }
    uint16_t getlineascent() const { return m_fixeda; }
    uint16_t getlinedescent() const { return m_fixedd; }
    uint16_t getscrollbarwidth() const { return m_scrollbarwidth; }
    int32_t gettextdirection() const { return m_text_direction; }
    int32_t getcursormovement() const { return m_cursor_movement; }
    TsStringRef getlabel() const { return m_label; }
    TsControl *getvscrollbar() const { return m_vscrollbar; }
    TsControl *gethscrollbar() const { return m_hscrollbar; }
    TsParagraph *gettoppar() const { return m_toppar; }
    // The field's font (made from its text attributes on first use), and
    // its release when the attributes change.
    TsFont *getfont();
    void releasefont();
    // The width of a space in the field's font; 0 while closed or without
    // a font.
    int32_t measurespace();
    TsParagraph *getfocusedpar() const { return m_focusedpar; }
    bool getshowlines() const;

    // [SECTION] The record (field_record.cpp)

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // [SECTION] Layout, scrolling and drawing

    // The text frame: the rectangle inside the border, less shadow and
    // scrollbars.
    TsRectangle getfrect() const;
    int32_t getfwidth() const;
    int32_t getfheight() const;
    // The width paragraphs wrap to; at least 1.
    int32_t getlayoutwidth() const;
    int32_t getcontentx() const;
    int32_t getcontenty() const;
    void do_recompute(bool p_force);
    // The same after a change of text: only the paragraphs that need it are
    // laid out again, the others' measures are those of the last layout.
    void recomputechanged();
    // Lays out what a signal ending the run left unlaid, once the run has
    // gone on after all (the scripts refused to end).
    void finishcutshortlayout();
    void recompute() override;
    void setrect(const TsRectangle &p_rect) override;
    bool hscroll(int32_t p_delta, bool p_redraw) override;
    bool vscroll(int32_t p_delta, bool p_redraw) override;
    void readscrollbars() override;
    void resetscrollbars(bool p_move) override;
    void setsbrects() override;
    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;
    void drawrect(TsContext *p_context, const TsRectangle &p_dirty);
    void adjustpixmapoffset(TsContext *p_context, uint32_t p_slot, int32_t p_yoffset);
    void draw3dhilite(TsContext *p_context, const TsRectangle &p_rect);

    // [SECTION] Keyboard and mouse

    void kfocus() override;
    void kunfocus() override;
    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    void mdrag() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    void undo(Ustruct *p_undo) override;

    // [SECTION] A combo box's entry (field_entry.cpp)

    // Makes the field the entry of the combo box [p_button]: held by the
    // button, with its id and name, no border width, the margins of the
    // look, a single unwrapped line that tabs on, and [p_text] as its text.
    void setupentry(TsObject *p_button, TsStringRef p_text);
    // Makes the field the list of a menu (field_menu.cpp): a locked list of
    // fixed lines [p_line_height] high that keys reach without the focus,
    // with a vertical scrollbar when [p_scrollbar], and [p_text] as its
    // text; its flags become those of a list and nothing else.
    void setupmenu(TsStringRef p_text, uint16_t p_line_height, bool p_scrollbar);
    // The field as a menu's list picked: its selected text and hilited line.
    bool getmenupick(bool p_by_key, TsStringRef &r_pick, uint16_t &r_line) override;

    // [SECTION] Selection, caret and hilites

    void setfocus(int32_t p_x, int32_t p_y);
    void startselection(int32_t p_x, int32_t p_y, bool p_words);
    void extendselection(int32_t p_x, int32_t p_y);
    void endselection();
    void unselect(bool p_clear, bool p_internal);
    bool seltext(int32_t p_start, int32_t p_end, bool p_focus, bool p_update = false);
    bool selectedmark(bool p_whole, int32_t &r_start, int32_t &r_end, bool p_include_cr, bool p_charsonly = false);
    bool deleteselection(bool p_force);
    void updateparagraph(bool p_flow, bool p_all, bool p_dodraw = true);
    void reverse();
    void joinparagraphs();
    void removecursor();
    void replacecursor(bool p_force, bool p_goal);
    void positioncursor(bool p_force, bool p_goal, TsRectangle &x_drect, int32_t p_y, bool p_primary);
    void drawcursor(TsContext *p_context, const TsRectangle &p_dirty);
    uint32_t clearhilites();
    bool sethilitedlines(const uint32_t *p_lines, uint32_t p_count, bool p_scroll = true);
    int32_t hilitedline();
    void hilitedlines(TsValueRef &r_lines);
    void hiliteline(int16_t p_x, int16_t p_y);
    void dragtext();
    void computedrag();
    TsRectangle getlinkdata(TsBlock *&r_first, TsBlock *&r_last);

    // [SECTION] Text operations and chunk descriptions (field_text_ops.cpp)

    // Replaces the whole text of card [p_part] by [p_text] (one paragraph
    // per line).
    bool settext(uint32_t p_part, TsStringRef p_text, bool p_formatted);
    // The paragraphs [p_pgs] (taken over) become the text of card [p_part];
    // the second form replaces the field indices [p_start, p_end) of it.
    void setparagraphs(TsParagraph *p_pgs, uint32_t p_part, bool p_preserve_zero_length_styles = false);
    void setparagraphs(TsParagraph *p_pgs, uint32_t p_part, int32_t p_start, int32_t p_end,
                       bool p_preserve_zero_length_styles = false);
    // Replaces the field indices [p_start, p_end) of card [p_part]'s text by
    // [p_text] (split into paragraphs at line ends).
    bool settextindex(uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef p_text, bool p_keep_undo);
    bool find(TsExecContext &ctxt, uint32_t p_part, TsFieldFindMode p_mode, TsStringRef p_text, bool p_mark);
    void centerfound();
    void clearfound();
    // Card [p_part]'s paragraphs [p_order] (all of its paragraphs or all
    // but the last) relinked in that order, the rest after them.
    void setparagraphorder(uint32_t p_part, TsParagraph *const *p_order, uindex_t p_count);
    void cuttext();
    void copytext();
    void cuttextindex(uint32_t p_part, int32_t p_start, int32_t p_end);
    void copytextindex(uint32_t p_part, int32_t p_start, int32_t p_end);
    void pastetext(TsParagraph *p_pgs, bool p_dodel);
    void insertparagraph(TsParagraph *p_pgs);
    void movetext(TsParagraph *p_pgs, int32_t p_index);
    bool deletetext(int32_t p_start, int32_t p_end);
    TsParagraph *clonetext(int32_t p_start, int32_t p_end);
    TsParagraph *cloneselection();
    bool pickleselection(TsDataRef &r_data);

    // Index conversions. indextoparagraph walks from [p_pgs]: the
    // paragraph holding [x_start], with [x_start] and [x_end] made relative
    // to it and [r_line] (1-based) its number; past the end the last
    // paragraph with both at its length.
    TsParagraph *indextoparagraph(TsParagraph *p_pgs, int32_t &x_start, int32_t &x_end, int32_t *r_line = nullptr);
    void verifyindex(TsParagraph *p_top, int32_t &x_index, bool p_forward);
    TsParagraph *verifyindices(TsParagraph *p_top, int32_t &x_start, int32_t &x_end);
    // The offset from the text's start of the paragraph holding [p_y] (y
    // from the top of the text); the last paragraph's below the text.
    int32_t ytooffset(int32_t p_y);
    // The top y of [p_target], in the frame of the top paragraph's y.
    int32_t paragraphtoy(TsParagraph *p_target);
    uint32_t getpgsize(TsParagraph *p_pgs);
    // The first paragraph whose end (after its line end) reaches
    // [p_start] - 1 and the one whose end reaches [p_end], with their
    // 1-based numbers; no range checks.
    void charstoparagraphs(int32_t p_start, int32_t p_end, TsParagraph *&r_first, TsParagraph *&r_last,
                           uint32_t &r_first_line, uint32_t &r_last_line);
    void linestoparagraphs(int32_t p_start_line, int32_t p_end_line, TsParagraph *&r_first, TsParagraph *&r_last);

    // Chunk descriptions: "char 2 to 4 of field 1" and its kin.
    void returntext(int32_t p_start, int32_t p_end, TsStringRef &r_text);
    void returnchunk(int32_t p_start, int32_t p_end, TsStringRef &r_text, bool p_chars = false);
    void returnline(int32_t p_start, int32_t p_end, TsStringRef &r_text);
    void returnloc(int32_t p_index, TsStringRef &r_text);
    void locchar(bool p_click, TsStringRef &r_text);
    void loccharchunk(bool p_click, TsStringRef &r_text);
    void locchunk(bool p_click, TsStringRef &r_text);
    void locline(bool p_click, TsStringRef &r_text);
    void loctext(bool p_click, TsStringRef &r_text);
    bool locmark(bool p_whole, bool p_words, bool p_click, bool p_chunk, bool p_inc_cr, int32_t &r_start,
                 int32_t &r_end);
    bool locmarkpoint(TsPoint p_point, bool p_whole, bool p_words, bool p_chunk, bool p_inc_cr, int32_t &r_start,
                      int32_t &r_end);
    void foundchunk(TsStringRef &r_text);
    void foundline(TsStringRef &r_text);
    void foundloc(TsStringRef &r_text);
    void foundtext(TsStringRef &r_text);
    bool foundmark(bool p_whole, bool p_inc_cr, int32_t &r_start, int32_t &r_end);
    void selectedchunk(TsStringRef &r_text);
    void selectedline(TsStringRef &r_text);
    void selectedloc(TsStringRef &r_text);
    void selectedtext(TsStringRef &r_text);

    // The text of field indices [p_start, p_end) of card [p_part]: line
    // ends as line feeds.
    bool exportastext(uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef &r_text);
    // The text of card [p_part] as one string (line feeds between lines).
    TsStringRef gettextofpart(uint32_t p_part);
    // The length of card [p_part]'s text when every paragraph is stored
    // natively (so that each character is one code unit); false otherwise,
    // and for an empty text.
    bool nativetextlength(uint32_t p_part, uindex_t &r_length);
    // The range of lines [p_first, p_last] (0-based, no line end after the
    // last) of card [p_part]'s text, when it is native and each line is a
    // paragraph; false otherwise, and for lines past the last.
    bool nativelinerange(uint32_t p_part, uindex_t p_first, uindex_t p_last, uindex_t &r_start, uindex_t &r_finish);
    // Line [p_index] (0-based) of card [p_part]'s text as a copy of its
    // paragraph's text [r_text] (which the caller releases) and where the
    // line starts in the whole text, on the terms of nativelinerange.
    bool nativeline(uint32_t p_part, uindex_t p_index, TsStringRef &r_text, uindex_t &r_offset);
    // One paragraph per line feed of [p_text] (at least one), owned by the
    // field.
    TsParagraph *texttoparagraphs(TsStringRef p_text);

    // [SECTION] Property accessors (field_properties.cpp)

    void GetAutoTab(TsExecContext &ctxt, bool &r_value);
    void SetAutoTab(TsExecContext &ctxt, bool p_value);
    void GetDontSearch(TsExecContext &ctxt, bool &r_value);
    void SetDontSearch(TsExecContext &ctxt, bool p_value);
    void GetDontWrap(TsExecContext &ctxt, bool &r_value);
    void SetDontWrap(TsExecContext &ctxt, bool p_value);
    void GetFixedHeight(TsExecContext &ctxt, bool &r_value);
    void SetFixedHeight(TsExecContext &ctxt, bool p_value);
    void GetLockText(TsExecContext &ctxt, bool &r_value);
    void SetLockText(TsExecContext &ctxt, bool p_value);
    void GetSharedText(TsExecContext &ctxt, bool &r_value);
    void SetSharedText(TsExecContext &ctxt, bool p_value);
    void GetShowLines(TsExecContext &ctxt, bool &r_value);
    void SetShowLines(TsExecContext &ctxt, bool p_value);
    void GetHGrid(TsExecContext &ctxt, bool &r_value);
    void SetHGrid(TsExecContext &ctxt, bool p_value);
    void GetVGrid(TsExecContext &ctxt, bool &r_value);
    void SetVGrid(TsExecContext &ctxt, bool p_value);
    void GetStyle(TsExecContext &ctxt, int32_t &r_style);
    void SetStyle(TsExecContext &ctxt, int32_t p_style);
    void GetAutoHilite(TsExecContext &ctxt, bool &r_value);
    void SetAutoHilite(TsExecContext &ctxt, bool p_value);
    void GetAutoArm(TsExecContext &ctxt, bool &r_value);
    void SetAutoArm(TsExecContext &ctxt, bool p_value);
    void GetFirstIndent(TsExecContext &ctxt, int32_t &r_indent);
    void SetFirstIndent(TsExecContext &ctxt, int32_t p_indent);
    void GetWideMargins(TsExecContext &ctxt, bool &r_value);
    void SetWideMargins(TsExecContext &ctxt, bool p_value);
    void GetHScroll(TsExecContext &ctxt, int32_t &r_scroll);
    void SetHScroll(TsExecContext &ctxt, int32_t p_scroll);
    void GetVScroll(TsExecContext &ctxt, int32_t &r_scroll);
    void SetVScroll(TsExecContext &ctxt, int32_t p_scroll);
    void GetHScrollbar(TsExecContext &ctxt, bool &r_value);
    void SetHScrollbar(TsExecContext &ctxt, bool p_value);
    void GetVScrollbar(TsExecContext &ctxt, bool &r_value);
    void SetVScrollbar(TsExecContext &ctxt, bool p_value);
    void GetScrollbarWidth(TsExecContext &ctxt, uint32_t &r_width);
    void SetScrollbarWidth(TsExecContext &ctxt, uint32_t p_width);
    void GetFormattedWidth(TsExecContext &ctxt, int32_t &r_width);
    void GetFormattedHeight(TsExecContext &ctxt, int32_t &r_height);
    void GetListBehavior(TsExecContext &ctxt, bool &r_value);
    void SetListBehavior(TsExecContext &ctxt, bool p_value);
    void GetMultipleHilites(TsExecContext &ctxt, bool &r_value);
    void SetMultipleHilites(TsExecContext &ctxt, bool p_value);
    void GetNoncontiguousHilites(TsExecContext &ctxt, bool &r_value);
    void SetNoncontiguousHilites(TsExecContext &ctxt, bool p_value);
    void GetCursorMovement(TsExecContext &ctxt, int32_t &r_movement);
    void SetCursorMovement(TsExecContext &ctxt, int32_t p_movement);
    void GetTextDirection(TsExecContext &ctxt, int32_t &r_direction);
    void SetTextDirection(TsExecContext &ctxt, int32_t p_direction);
    void GetText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_text);
    void SetText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_text);
    void GetUnicodeText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_text);
    void SetUnicodeText(TsExecContext &ctxt, uint32_t p_part, TsDataRef p_text);
    void GetHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef &r_text);
    void SetHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef p_text);
    void GetEffectiveHtmlText(TsExecContext &ctxt, uint32_t p_part, TsValueRef &r_text);
    void GetRtfText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_text);
    void SetRtfText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_text);
    void GetStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void SetStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef p_array);
    void GetEffectiveStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void GetFormattedStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void GetEffectiveFormattedStyledText(TsExecContext &ctxt, uint32_t p_part, TsArrayRef &r_array);
    void GetPlainText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_text);
    void GetUnicodePlainText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_text);
    void GetFormattedText(TsExecContext &ctxt, uint32_t p_part, TsStringRef &r_text);
    void SetFormattedText(TsExecContext &ctxt, uint32_t p_part, TsStringRef p_text);
    void GetUnicodeFormattedText(TsExecContext &ctxt, uint32_t p_part, TsDataRef &r_text);
    void SetUnicodeFormattedText(TsExecContext &ctxt, uint32_t p_part, TsDataRef p_text);
    void GetLabel(TsExecContext &ctxt, TsStringRef &r_label);
    void SetLabel(TsExecContext &ctxt, TsStringRef p_label);
    void GetToggleHilite(TsExecContext &ctxt, bool &r_value);
    void SetToggleHilite(TsExecContext &ctxt, bool p_value);
    void GetThreeDHilite(TsExecContext &ctxt, bool &r_value);
    void SetThreeDHilite(TsExecContext &ctxt, bool p_value);
    void GetEncoding(TsExecContext &ctxt, uint32_t p_part, int32_t &r_encoding);
    void GetHilitedLines(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_lines);
    void SetHilitedLines(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_lines);
    void GetFlaggedRanges(TsExecContext &ctxt, uint32_t p_part, TsInterfaceFieldRanges &r_ranges);
    void SetFlaggedRanges(TsExecContext &ctxt, uint32_t p_part, const TsInterfaceFieldRanges &p_ranges);
    void GetTabStops(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_stops);
    void SetTabStops(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_stops);
    void GetTabAlignments(TsExecContext &ctxt, TsInterfaceFieldTabAlignments &r_alignments);
    void SetTabAlignments(TsExecContext &ctxt, const TsInterfaceFieldTabAlignments &p_alignments);
    void GetTabWidths(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_widths);
    void SetTabWidths(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_widths);
    void GetPageHeights(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_heights);
    void GetPageRanges(TsExecContext &ctxt, TsInterfaceFieldRanges &r_ranges);
    void GetTextAlign(TsExecContext &ctxt, int32_t *&r_align);
    void SetTextAlign(TsExecContext &ctxt, int32_t *p_align);
    void GetEffectiveTextAlign(TsExecContext &ctxt, int32_t &r_align);

    // Chunk rows: [p_start, p_end) are field indices of card [p_part]'s
    // text; mixed getters set [r_mixed] when the range covers differing
    // values.
    void GetTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef &r_value);
    void SetTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, TsStringRef p_value);
    void GetUnicodeTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   TsDataRef &r_value);
    void SetUnicodeTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   TsDataRef p_value);
    void GetPlainTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 TsStringRef &r_value);
    void GetUnicodePlainTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        TsDataRef &r_value);
    void GetFormattedTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsStringRef &r_value);
    void GetUnicodeFormattedTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            TsDataRef &r_value);
    void GetRtfTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                               TsStringRef &r_value);
    void SetRtfTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                               TsStringRef p_value);
    void GetHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsValueRef &r_value);
    void SetHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsValueRef p_value);
    void GetEffectiveHtmlTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         TsValueRef &r_value);
    void GetStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  TsArrayRef &r_value);
    void SetStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  TsArrayRef p_value);
    void GetEffectiveStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           TsArrayRef &r_value);
    void GetFormattedStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           TsArrayRef &r_value);
    void GetEffectiveFormattedStyledTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start,
                                                    int32_t p_end, TsArrayRef &r_value);
    void GetCharIndexOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 uint32_t &r_value);
    void GetLineIndexOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 uint32_t &r_value);
    void GetFormattedTopOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                    int32_t &r_value);
    void GetFormattedLeftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     int32_t &r_value);
    void GetFormattedWidthOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      int32_t &r_value);
    void GetFormattedHeightOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                       int32_t &r_value);
    void GetFormattedRectOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsRectangle &r_value);
    void GetLinkTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef &r_value);
    void SetLinkTextOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef p_value);
    void GetImageSourceOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   TsStringRef &r_value);
    void SetImageSourceOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   TsStringRef p_value);
    void GetMetadataOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef &r_value);
    void SetMetadataOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef p_value);
    void GetMetadataOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef &r_value);
    void SetMetadataOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef p_value);
    void GetVisitedOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_value);
    void GetEncodingOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                int32_t &r_value);
    void GetFlaggedOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                               bool &r_value);
    void SetFlaggedOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_value);
    void GetFlaggedRangesOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     TsInterfaceFieldRanges &r_value);
    void SetFlaggedRangesOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     const TsInterfaceFieldRanges &p_value);
    void GetListStyleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 int32_t &r_value);
    void SetListStyleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 int32_t p_value);
    void GetListDepthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 uint32_t *&r_value);
    void SetListDepthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 uint32_t *p_value);
    void GetListIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  bool &r_mixed, int32_t *&r_value);
    void SetListIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  int32_t *p_value);
    void GetListIndexOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 uint32_t *&r_value);
    void SetListIndexOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 uint32_t *p_value);
    void GetEffectiveListIndexOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, uint32_t &r_value);
    void GetFirstIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   bool &r_mixed, int32_t *&r_value);
    void SetFirstIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   int32_t *p_value);
    void GetEffectiveFirstIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            bool &r_mixed, int32_t &r_value);
    void GetLeftIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  bool &r_mixed, int32_t *&r_value);
    void SetLeftIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  int32_t *p_value);
    void GetEffectiveLeftIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           bool &r_mixed, int32_t &r_value);
    void GetRightIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   bool &r_mixed, int32_t *&r_value);
    void SetRightIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   int32_t *p_value);
    void GetEffectiveRightIndentOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            bool &r_mixed, int32_t &r_value);
    void GetTextAlignOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 int32_t *&r_value);
    void SetTextAlignOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 int32_t *p_value);
    void GetEffectiveTextAlignOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, int32_t &r_value);
    void GetSpaceAboveOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  bool &r_mixed, uint32_t *&r_value);
    void SetSpaceAboveOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  uint32_t *p_value);
    void GetEffectiveSpaceAboveOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           bool &r_mixed, uint32_t &r_value);
    void GetSpaceBelowOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  bool &r_mixed, uint32_t *&r_value);
    void SetSpaceBelowOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                  uint32_t *p_value);
    void GetEffectiveSpaceBelowOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                           bool &r_mixed, uint32_t &r_value);
    void GetTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                uindex_t &r_count, uint32_t *&r_values);
    void SetTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                uindex_t p_count, uint32_t *p_values);
    void GetEffectiveTabStopsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         bool &r_mixed, uindex_t &r_count, uint32_t *&r_values);
    void GetTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     bool &r_mixed, TsInterfaceFieldTabAlignments &r_value);
    void SetTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                     const TsInterfaceFieldTabAlignments &p_value);
    void GetEffectiveTabAlignmentsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                              bool &r_mixed, TsInterfaceFieldTabAlignments &r_value);
    void GetTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 uindex_t &r_count, uint32_t *&r_values);
    void SetTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 uindex_t p_count, uint32_t *p_values);
    void GetEffectiveTabWidthsOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, uindex_t &r_count, uint32_t *&r_values);
    void GetBorderWidthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   bool &r_mixed, uint32_t *&r_value);
    void SetBorderWidthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   uint32_t *p_value);
    void GetEffectiveBorderWidthOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            bool &r_mixed, uint32_t &r_value);
    void GetBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 TsInterfaceNamedColor &r_value);
    void SetBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 const TsInterfaceNamedColor &p_value);
    void GetEffectiveBackColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, TsInterfaceNamedColor &r_value);
    void GetBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   bool &r_mixed, TsInterfaceNamedColor &r_value);
    void SetBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                   const TsInterfaceNamedColor &p_value);
    void GetEffectiveBorderColorOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                            bool &r_mixed, TsInterfaceNamedColor &r_value);
    void GetHGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                             bool *&r_value);
    void SetHGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool *p_value);
    void GetEffectiveHGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, bool &r_value);
    void GetVGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                             bool *&r_value);
    void SetVGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool *p_value);
    void GetEffectiveVGridOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                      bool &r_mixed, bool &r_value);
    void GetDontWrapOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                bool *&r_value);
    void SetDontWrapOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool *p_value);
    void GetEffectiveDontWrapOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         bool &r_mixed, bool &r_value);
    void GetPaddingOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                               uint32_t *&r_value);
    void SetPaddingOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                               uint32_t *p_value);
    void GetEffectivePaddingOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                        bool &r_mixed, uint32_t &r_value);
    void GetInvisibleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 bool &r_value);
    void SetInvisibleOfLineChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool p_value);
    void GetForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 TsInterfaceNamedColor &r_value);
    void SetForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 const TsInterfaceNamedColor &p_value);
    void GetEffectiveForeColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, TsInterfaceNamedColor &r_value);
    void GetBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 TsInterfaceNamedColor &r_value);
    void SetBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 const TsInterfaceNamedColor &p_value);
    void GetEffectiveBackColorOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, TsInterfaceNamedColor &r_value);
    void GetTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                TsStringRef &r_value);
    void SetTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                TsStringRef p_value);
    void GetEffectiveTextFontOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         bool &r_mixed, TsStringRef &r_value);
    void GetTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                uint32_t *&r_value);
    void SetTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                uint32_t *p_value);
    void GetEffectiveTextSizeOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                         bool &r_mixed, uint32_t &r_value);
    void GetTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 TsInterfaceTextStyle &r_value);
    void SetTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 const TsInterfaceTextStyle &p_value);
    void GetEffectiveTextStyleOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, TsInterfaceTextStyle &r_value);
    void GetTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end, bool &r_mixed,
                                 int32_t *&r_value);
    void SetTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                 int32_t *p_value);
    void GetEffectiveTextShiftOfCharChunk(TsExecContext &ctxt, uint32_t p_part, int32_t p_start, int32_t p_end,
                                          bool &r_mixed, int32_t &r_value);
    void GetTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part, int32_t p_start,
                                        int32_t p_end, bool &r_mixed, bool *&r_value);
    void SetTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part, int32_t p_start,
                                        int32_t p_end, bool *p_value);
    void GetEffectiveTextStyleElementOfCharChunk(TsExecContext &ctxt, TsNameRef p_key, uint32_t p_part,
                                                 int32_t p_start, int32_t p_end, bool &r_mixed, bool &r_value);

    // The object and control setters the field overrides: each stores as
    // the object does, then lays the text out again and redraws.
    void SetTextHeight(TsExecContext &ctxt, uint32_t *p_height) override;
    void SetTextFont(TsExecContext &ctxt, TsStringRef p_font) override;
    void SetTextSize(TsExecContext &ctxt, uint32_t *p_size) override;
    void SetTextStyle(TsExecContext &ctxt, const TsInterfaceTextStyle &p_style) override;
    void SetShowBorder(TsExecContext &ctxt, bool p_value) override;
    void SetBorderWidth(TsExecContext &ctxt, uint32_t p_width) override;
    void SetOpaque(TsExecContext &ctxt, bool p_value) override;
    void SetShadow(TsExecContext &ctxt, const TsInterfaceShadow &p_shadow) override;
    void Set3D(TsExecContext &ctxt, bool p_value) override;
    void SetEnabled(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    void SetDisabled(TsExecContext &ctxt, uint32_t p_part, bool p_value) override;
    void SetWidth(TsExecContext &ctxt, uint32_t p_width) override;
    void SetEffectiveWidth(TsExecContext &ctxt, uint32_t p_width) override;
    void SetHeight(TsExecContext &ctxt, uint32_t p_height) override;
    void SetEffectiveHeight(TsExecContext &ctxt, uint32_t p_height) override;
    void SetRectangle(TsExecContext &ctxt, TsRectangle p_rect) override;
    void SetEffectiveRectangle(TsExecContext &ctxt, TsRectangle p_rect) override;
    void SetLeftMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetRightMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetTopMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetBottomMargin(TsExecContext &ctxt, int32_t p_margin) override;
    void SetMargins(TsExecContext &ctxt, const TsInterfaceMargins &p_margins) override;
    virtual void SetTraversalOn(TsExecContext &ctxt, bool p_value);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;


protected:
    // The state kept per card, as the members of a new field.
    TsCdata *m_fdata = nullptr;          // card-data ring, owned; the current card's record at the head while open
    TsCdata *m_oldfdata = nullptr;       // the record of the old list while open twice; borrowed
    std::vector<TsFieldScroll> m_vscrolls; // saved vertical scroll per card
    TsParagraph *m_paragraphs = nullptr; // open list, owned while open
    TsParagraph *m_oldparagraphs = nullptr;
    int32_t m_textx = 0;                 // horizontal scroll
    int32_t m_texty = 0;                 // vertical scroll
    int32_t m_textheight = 0;
    uint16_t m_textwidth = 0;
    int16_t m_indent = 0;                // first indent
    uint16_t m_fixeda = 0;               // line ascent
    uint16_t m_fixedd = 0;               // line descent
    uint16_t m_fixedheight = 0;          // fixed line height
    int32_t m_foundlength = 0;
    uint16_t m_scrollbarwidth = 20;
    uint16_t m_ntabs = 0;
    uint16_t *m_tabs = nullptr;          // owned
    uint16_t m_nalignments = 0;
    int32_t *m_alignments = nullptr;     // owned
    TsParagraph *m_toppar = nullptr;
    int32_t m_topy = narrowmargin;
    TsParagraph *m_focusedpar = nullptr;
    int32_t m_focusedy = narrowmargin;
    TsParagraph *m_firstparagraph = nullptr;
    int32_t m_firsty = narrowmargin;
    TsParagraph *m_lastparagraph = nullptr;
    int32_t m_foundoffset = 0;
    TsControl *m_vscrollbar = nullptr;   // owned unless linked
    TsControl *m_hscrollbar = nullptr;
    TsStringRef m_label = nullptr;       // owned
    int32_t m_text_direction = kTsFieldTextDirectionAuto;
    int32_t m_cursor_movement = kTsFieldCursorMovementDefault;
    bool m_recompute = false;            // relayout pending
    bool m_layout_cut_short = false;     // a run's ending stopped the last layout part way
    TsFont *m_font = nullptr;            // the field's font while open; owned

    // The relayout steps of the setters, each only while open: lay out
    // again in full keeping the scroll (or back to the top), or lay out
    // without re-measuring keeping the scroll clamped; then the scrollbars
    // and a redraw.
    void relayout(bool p_keep_scroll);
    void lightrelayout();
    // The full relayout scrolled to [p_x], [p_y] (offsets noted before a
    // change that moved the scroll).
    void relayoutto(int32_t p_x, int32_t p_y);
    // The field's 3D, opaque and disabled flags onto its scrollbars.
    void updatescrollbars();

private:
    // Lays the paragraphs out (all of them when [p_force]) and sums their
    // measures; [p_changed_only] keeps the measures of those not laid out.
    void relayout(bool p_force, bool p_changed_only);
    // The lockText and traversalOn setters.
    void locktraversal(uint32_t p_bit, bool p_value);
    void settabstops(const uint32_t *p_values, uindex_t p_count, bool p_widths);
    // The id of the card the field shows now (0 when shared or not on a
    // card).
    uint32_t currentcardid() const;
    // Stores the vertical scroll in the scroll ring under [p_id].
    void savevscroll(uint32_t p_id);
    TsFieldScroll *findvscroll(uint32_t p_id);
    void freetabs();
    void freecarddata();

    // [SECTION] Caret, selection and view state (field_layout.cpp, field_draw.cpp, field_selection.cpp)
public:
    // Shared by every field: only one shows a caret at a time. Main thread.
    static bool cursoron;            // the caret is drawn
    static TsField *cursorfield;     // the field that shows it
    static TsRectangle cursorrectp;  // the primary caret, card coordinates
    static TsRectangle cursorrects;  // the secondary (split) caret; empty when none
    static int32_t goalx;            // the x the caret keeps moving up and down lines
    static bool extend;              // the selection grows from its anchor
    static bool extendwords;         // by words (double click)
    static bool extendlines;         // by lines (triple click)
    static bool contiguous;          // list hilites form one run
    static TsField *selectingfield;  // the field whose selection is being made
    bool islistfield() const;
    // Text beyond the caret is selected, or list lines are hilited.
    bool hasselection() const;

    // [SECTION] Text export and import (field_exchange.cpp)
public:
    // The field's own values an effective export starts from.
    void getexportdefaults(TsFieldExportDefaults &r_defaults);
    // The char range [p_start, p_finish) of card [p_part] as HTML, RTF, a
    // styled-text array, plain text (with list labels) and formatted text.
    bool exportashtmltext(uint32_t p_part, int32_t p_start, int32_t p_finish, bool p_effective, TsDataRef &r_html);
    bool exportasrtftext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_rtf);
    bool exportasstyledtext(uint32_t p_part, int32_t p_start, int32_t p_finish, bool p_formatted, bool p_effective,
                            TsArrayRef &r_array);
    bool exportasplaintext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_text);
    bool exportasformattedtext(uint32_t p_part, int32_t p_start, int32_t p_finish, TsStringRef &r_text);
    // Paragraphs owned by the field, built from HTML, RTF or a styled-text
    // array (null for an array that is not a sequence).
    TsParagraph *importhtmltext(TsValueRef p_html);
    TsParagraph *rtftoparagraphs(TsStringRef p_rtf);
    TsParagraph *styledtexttoparagraphs(TsArrayRef p_array);
    // Replace the text of card [p_part]; sethtml refuses (false, with the
    // result set) while an import is in progress.
    bool sethtml(uint32_t p_part, TsValueRef p_html);
    bool setrtf(uint32_t p_part, TsStringRef p_rtf);
    bool setstyledtext(uint32_t p_part, TsArrayRef p_array);

    // [SECTION] Keystroke actions and composition (field_keys.cpp)
public:
    // The action of the key-binding table for [p_key] under the modifier
    // state [p_modifiers] (1 shift, 2 command, 4 option, 8 control); 0 when
    // none matches.
    static uint32_t lookup_mac_keybinding(uint32_t p_key, uint32_t p_modifiers);
    // The keystroke actions, each (action, text, key code); false when the
    // action changed nothing. The platform's text-input commands call them
    // on the active field directly.
    bool fnop(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool finsertnew(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fdel(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fhelp(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fundo(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fcut(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fcutline(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fcopy(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fpaste(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool ftab(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool ffocus(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool freturn(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fcenter(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fscroll(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    bool fmove(uint32_t p_action, TsStringRef p_text, uint32_t p_key);
    // Types [p_text] at the caret as if it had been keyed.
    void typetext(TsStringRef p_text);

    // Input-method composition. The composed text is the field character
    // range [composeoffset, composeoffset + composelength).
    static bool composing;
    static int32_t composeoffset;
    static int32_t composelength;
    static int32_t composecursorindex;
    static int32_t composeconvertingsi;
    static int32_t composeconvertingei;
    void startcomposition();
    void stopcomposition(bool p_delete, bool p_force);
    void deletecomposition();
    void setcompositioncursoroffset(int32_t p_offset);
    void setcompositionconvertingrange(int32_t p_start, int32_t p_end);
    bool getcompositionrange(int32_t &r_start, int32_t &r_end);
    bool getcompositionrect(TsRectangle &r_rect, int32_t p_offset);
    // Limits [x_start, x_end) (field indices) to the line of its first
    // character and answers that run's rectangle in card coordinates.
    TsRectangle firstRectForCharacterRange(int32_t &x_start, int32_t &x_end);

    // [SECTION] Undo of the field's edits (field_undo.cpp)
public:
    // The words of an undo record's field array: the field index of the
    // text, the index it came from (moves), its length, and whether a
    // paragraph break was deleted.
    enum : uint32_t
    {
        kUndoIndex = 0,
        kUndoSecondIndex = 1,
        kUndoCount = 2,
        kUndoJoin = 3,
    };
    void freeundo(Ustruct *p_undo) override;
    // Frees a ring of paragraphs an undo record saved (null is ignored).
    static void FreeUndoParagraphs(void *p_paragraphs);

private:
    // Deletes the field indices [p_start, p_end) of the shown text,
    // keeping the undo state.
    void RemoveRange(int32_t p_start, int32_t p_end);
    // The paragraph holding field index [p_index] becomes the focused one,
    // its caret there.
    void FocusIndex(int32_t p_index);
    // Drops [p_pg]'s empty runs, laying it out again when any went.
    void ClearZeros(TsParagraph *p_pg);
    // [p_pg] becomes the focused paragraph, with its top.
    void MoveFocusedTo(TsParagraph *p_pg);
    // The top of [p_pg] as the field's y members hold it.
    int32_t ParagraphTopOf(TsParagraph *p_pg);
    // A list field's caret moves: the hilite goes up and down the lines.
    bool ListMove(uint32_t p_action);
    // The field index under a point of the text (x from the paragraphs'
    // left, y as the field's y members hold it).
    int32_t IndexAtPoint(int32_t x, int32_t y);
};


// Makes an empty field (the factory hook of the object model).
TsControl *TsFieldCreateControl();

// Tells the field [p_need] that the image [p_image] changed or is going:
// an open field showing it in its text lays out again and redraws; the
// images' need hook for fields. True to stay registered.
bool TsFieldImageChanged(TsObject *p_need, TsObject *p_image, bool p_deleting);

// Drops what the pointer's handling holds of [p_field]: a pressed link, a
// press that may become a text drag, the I-beam it asked for, a running
// selection. Called as the field closes or goes.
void TsFieldForgetMouse(TsField *p_field);

// The pointer's shape after a selection of [p_field] ended: the arrow over
// the selection of an unlocked field under the pointer, the I-beam
// elsewhere in it.
void TsFieldShowSelectionCursor(TsField *p_field);

#endif
