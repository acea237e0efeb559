// The scrollbar control: a value between a start and an end value shown as
// a scroll bar (arrows, track and thumb), a scale (a slider that may print
// its value) or a progress bar. It lies on cards and in groups, and fields
// and scrolling groups own embedded ones that redraw through their owner.
// The record and copies are scrollbar.cpp's, the property table
// scrollbar_properties.cpp's, the geometry and tracking
// scrollbar_tracking.cpp's and the drawing scrollbar_draw.cpp's.

#ifndef TS_CONTROLS_SCROLLBAR_H
#define TS_CONTROLS_SCROLLBAR_H

#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;

// Bits of the object flags word that belong to scrollbars.
enum : uint32_t
{
    kTsScrollbarFlagOrientation = 0x7,     // non-zero: horizontal
    kTsScrollbarFlagHorizontal = 0x1,
    kTsScrollbarFlagValues = 0x4000,       // the record carries the four values
    kTsScrollbarFlagScale = 0x8000,
    kTsScrollbarFlagCustomRange = 0x10000, // the range texts and number format are stored
    kTsScrollbarFlagShowValue = 0x20000,
    kTsScrollbarFlagProgress = 0x40000,
};

// The scrollbar's own use of the state word: the thumb is being dragged.
constexpr uint32_t kTsScrollbarStateDragging = 0x2000;
// The milliseconds between the frames of a themed progress bar.
constexpr uint32_t kTsScrollbarProgressFrame = 33;
// The state bit that asks the theme to draw the bar hilited.
constexpr uint32_t kTsScrollbarStateThemeHilite = 0x40;

// The tracking modes of a press.
enum TsScrollbarMode : uint16_t
{
    kTsScrollbarModeNone = 0, // also: dragging the thumb
    kTsScrollbarModeBeginning = 1,
    kTsScrollbarModeEnd = 2,
    kTsScrollbarModeLineDec = 3,
    kTsScrollbarModeLineInc = 4,
    kTsScrollbarModePageDec = 5,
    kTsScrollbarModePageInc = 6,
};

// The styles, as the style property numbers them.
enum TsScrollbarStyle : int32_t
{
    kTsScrollbarStyleScrollbar = 0,
    kTsScrollbarStyleScale = 1,
    kTsScrollbarStyleProgress = 2,
};

// The widget types a scrollbar asks the theme for.
constexpr uint32_t kTsScrollbarWidgetSmallScrollbar = 19;
constexpr uint32_t kTsScrollbarWidgetScrollbar = 24;
constexpr uint32_t kTsScrollbarWidgetProgressBar = 44;
constexpr uint32_t kTsScrollbarWidgetSlider = 49;

class TsScrollbar : public TsControl
{
public:
    TsScrollbar();
    TsScrollbar(const TsScrollbar &p_source);
    // Tells the linked control, then releases the value texts.
    ~TsScrollbar() override;

    // [SECTION] Object operations (scrollbar.cpp)

    uint32_t gettype() const override { return kTsObjectTypeScrollbar; }
    const char *gettypestring() const override { return "scrollbar"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;
    // The first open of a scrollbar-style control sets the border width to
    // 2 and fits a default thickness to the look; every open recomputes
    // the bar size.
    void open() override;
    // Stores the rectangle and recomputes the bar size (no redraw).
    void setrect(const TsRectangle &p_rect) override;

    // The record after the common one: the four values scaled to 0..65535,
    // then the range texts and the number format when the range is custom.
    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // [SECTION] Pointer, keys and timers (scrollbar_tracking.cpp)

    bool kdown(TsStringRef p_text, uint32_t p_key) override;
    bool mfocus(int32_t p_x, int32_t p_y) override;
    void munfocus() override;
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    bool doubledown(uint16_t p_which) override;
    bool doubleup(uint16_t p_which) override;
    void timer(TsNameRef p_name, TsParameter *p_params) override;
    void getwidgetthemeinfo(TsWidgetInfo &x_info) override;

    // [SECTION] Drawing (scrollbar_draw.cpp)

    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;
    // What the look painters draw with (scrollbar_draw.cpp): the value
    // printed beside or under the thumb [p_thumb]; a horizontal scale's
    // ticks under its pointer [x_thumb], which the engine Macintosh look
    // ([p_macintosh]) widens to its slider's 27 pixels.
    void drawvalue(TsContext *p_context, const TsRectangle &p_thumb);
    void drawticks(TsContext *p_context, TsRectangle &x_thumb, bool p_macintosh);

    // [SECTION] Geometry and the value (scrollbar_tracking.cpp)

    // The widget type of the theme's request: progress bar, slider, small
    // or ordinary scroll bar by the proportions.
    uint32_t getwidgetthemetype() const;
    // Recomputes the bar's thickness after the room of the printed value.
    void compute_barsize();
    // The control's rectangle less the room of the printed value.
    TsRectangle compute_bar() const;
    // The thumb's rectangle for the value [p_value]; empty when there is
    // no thumb.
    TsRectangle compute_thumb(double p_value) const;
    // The thumb's rectangle as the engine's looks place it.
    TsRectangle compute_thumb_engine(double p_value) const;
    // The one place the value changes: clamps [p_value] into the range,
    // stores it, redraws, sends [p_message] with the value text (and
    // scrollbarDrag after a passed or unhandled other message) and tells
    // the linked control.
    void update(double p_value, TsNameRef p_message);
    // Whether the scrollbar draws and acts as disabled: disabled, or
    // outside the Motif look a scroll bar whose thumb fills the range.
    bool issbdisabled() const;
    // Whether a current theme draws and measures this scrollbar's widget
    // type.
    bool isthemed() const;

    // [SECTION] The embedded form, for fields and groups (scrollbar.cpp)

    void getthumb(double &r_position) const { r_position = m_thumbpos; }
    // Configures the thumb without redraw or message: position, size (and
    // page step), line step and end of a range that starts at 0.
    void setthumb(double p_position, double p_size, double p_line, double p_end);
    // Moves the thumb to [p_position], redrawing when it moved; no message.
    void movethumb(double p_position);
    // Changes the border width keeping the bar centred on its thin side.
    void setborderwidth(uint8_t p_width);
    // The default range 0..65535, no texts, no custom range.
    void reset();
    void link(TsControl *p_control) { m_linked_control = p_control; }
    void setembedded() { m_embedded = true; }
    bool isembedded() const { return m_embedded; }
    // Redraws the whole scrollbar: through the owner when embedded.
    void redrawall();

    // [SECTION] Fields

    double getthumbpos() const { return m_thumbpos; }
    double getthumbsize() const { return m_thumbsize; }
    double getlineinc() const { return m_lineinc; }
    double getpageinc() const { return m_pageinc; }
    double getstartvalue() const { return m_startvalue; }
    double getendvalue() const { return m_endvalue; }
    uint16_t getbarsize() const { return m_barsize; }
    TsScrollbarStyle getstyle() const;
    bool ishorizontal() const { return (m_flags & kTsScrollbarFlagOrientation) != 0; }
    // The value as the number format prints it.
    [[nodiscard]] bool formatvalue(double p_value, TsStringRef &r_text) const;

    // [SECTION] Property accessors (scrollbar_properties.cpp)

    void GetStyle(TsExecContext &ctxt, int32_t &r_style);
    void SetStyle(TsExecContext &ctxt, int32_t p_style);
    void GetThumbSize(TsExecContext &ctxt, double &r_size);
    void SetThumbSize(TsExecContext &ctxt, double p_size);
    void GetThumbPos(TsExecContext &ctxt, double &r_position);
    void SetThumbPos(TsExecContext &ctxt, double p_position);
    void GetLineInc(TsExecContext &ctxt, double &r_increment);
    void SetLineInc(TsExecContext &ctxt, double p_increment);
    void GetPageInc(TsExecContext &ctxt, double &r_increment);
    void SetPageInc(TsExecContext &ctxt, double p_increment);
    void GetOrientation(TsExecContext &ctxt, int32_t &r_orientation);
    void GetNumberFormat(TsExecContext &ctxt, TsStringRef &r_format);
    void SetNumberFormat(TsExecContext &ctxt, TsStringRef p_format);
    void GetStartValue(TsExecContext &ctxt, TsStringRef &r_value);
    void SetStartValue(TsExecContext &ctxt, TsStringRef p_value);
    void GetEndValue(TsExecContext &ctxt, TsStringRef &r_value);
    void SetEndValue(TsExecContext &ctxt, TsStringRef p_value);
    void GetShowValue(TsExecContext &ctxt, bool &r_show);
    void SetShowValue(TsExecContext &ctxt, bool p_show);

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecEnumTypeInfo kStyleTypeInfo;
    static const TsExecEnumTypeInfo kOrientationTypeInfo;

    // The press in progress, shared by every scrollbar: only one is
    // tracked at a time. Main thread.
    static uint16_t mode;
    static double markpos; // the value when a thumb drag began

    // How the scrollbar sends its messages; tests watch the messages
    // through it. Answers the status of the delivery.
    typedef Exec_stat (*SendFunction)(TsObject *p_target, TsNameRef p_message, TsStringRef p_argument);
    static SendFunction send;

private:
    // The common ending of the property setters: values present, then, when
    // open, the bar size again and a whole redraw.
    void refresh();
    // How far a file of the old versions has the rectangle inset: the
    // focus border and the printed value's room.
    int32_t legacyinset() const;
    // Sets one end of the range from a script's text.
    void setrangeend(TsExecContext &ctxt, TsStringRef p_value, bool p_start);
    // Sends [p_message] with [p_argument] through send.
    Exec_stat sendmessage(TsNameRef p_message, TsStringRef p_argument);
    Exec_stat sendbutton(TsNameRef p_message, uint16_t p_which);
    uint16_t gettool();

    // Drawing (scrollbar_draw.cpp): the engine's looks through their
    // painters, or the theme.
    void drawengine(TsContext *p_context, const TsRectangle &p_dirty);
    void drawthemed(TsContext *p_context);

    double m_thumbpos;
    double m_thumbsize;
    double m_lineinc;
    double m_pageinc;
    double m_startvalue;
    double m_endvalue;
    TsStringRef m_startvalue_text; // owned; empty for the default range
    TsStringRef m_endvalue_text;   // owned
    TsControl *m_linked_control;   // told of every value change; not owned
    uint16_t m_barsize;
    uint16_t m_numberformat_width;
    uint16_t m_numberformat_trailing;
    uint16_t m_numberformat_force;
    uint8_t m_hover_part;
    bool m_embedded;
    bool m_progress_timer_pending;
};

// Replaces the text held in [x_slot] with a new reference to [p_value].
inline void TsScrollbarAssignText(TsStringRef &x_slot, TsStringRef p_value)
{
    TsStringRef t_old = x_slot;
    x_slot = TsValueRetain(p_value);
    TsValueRelease(t_old);
}

// A new scrollbar, for the objects floor's factory.
TsControl *TsScrollbarCreateControl();

#endif
