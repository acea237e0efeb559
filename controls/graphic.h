// The graphic control: a vector shape on a card (rectangle, rounded
// rectangle, oval or arc, polygon, curve, line, regular polygon, or only a
// label), stroked with its line size, dashes, caps, joins and arrows,
// filled with its back colour or a gradient, with markers at its vertices;
// its stack-file record, geometry, property table, edit tools and drawing.

#ifndef TS_CONTROLS_GRAPHIC_H
#define TS_CONTROLS_GRAPHIC_H

#include "controls/gradient.h"
#include "objects/control.h"

class TsObjectInputStream;
class TsObjectOutputStream;
class TsGraphic;

// Bits of the object flags word that belong to graphics.
enum : uint32_t
{
    kTsGraphicFlagStyleMask = 0x00000007,
    kTsGraphicFlagLabelCentered = 0x00000200,
    kTsGraphicFlagLabelRight = 0x00000400,
    kTsGraphicFlagRoundCap = 0x00004000,   // also roundEnds
    kTsGraphicFlagJoinRound = 0x00008000,
    kTsGraphicFlagJoinMiter = 0x00010000,
    kTsGraphicFlagJoinMask = 0x00018000,   // both bits: bevel
    kTsGraphicFlagMarkerDrawn = 0x00020000,
    kTsGraphicFlagMarkerFilled = 0x00040000,
    kTsGraphicFlagDontResize = 0x00080000,
    kTsGraphicFlagDashes = 0x00100000,
    kTsGraphicFlagStartArrow = 0x00200000,
    kTsGraphicFlagEndArrow = 0x00400000,
    kTsGraphicFlagShowName = 0x00800000,
    kTsGraphicFlagAntiAliased = 0x01000000,
    kTsGraphicFlagHasLabel = 0x02000000,   // set while saving
    kTsGraphicFlagSquareCap = 0x04000000,
    kTsGraphicFlagFillRuleNone = 0x10000000,
    kTsGraphicFlagFillRuleNonZero = 0x20000000,
    kTsGraphicFlagFillRuleMask = 0x30000000, // both bits: even-odd
};

enum TsGraphicStyle : uint32_t
{
    kTsGraphicStyleRectangle = 0,
    kTsGraphicStyleRoundRect = 1,
    kTsGraphicStylePolygon = 2,
    kTsGraphicStyleCurve = 3,
    kTsGraphicStyleOval = 4,
    kTsGraphicStyleRegular = 5,
    kTsGraphicStyleLine = 6,
    kTsGraphicStyleText = 7,
    kTsGraphicStyleArc = 8, // only as the style property's value
};

// Whether the style's shape is its points: polygon, curve and line.
inline bool TsGraphicStyleHasPoints(uint32_t p_style)
{
    return p_style == kTsGraphicStylePolygon || p_style == kTsGraphicStyleCurve || p_style == kTsGraphicStyleLine;
}

// Cap codes: 1 butt, 2 round, 3 square. Join codes: 0 round, 1 miter,
// 2 bevel. Fill rules: 0 none, 1 nonzero, 2 even-odd.
enum TsGraphicCapStyle : uint32_t
{
    kTsGraphicCapStyleButt = 1,
    kTsGraphicCapStyleRound = 2,
    kTsGraphicCapStyleSquare = 3,
};
enum TsGraphicJoinStyle : uint32_t
{
    kTsGraphicJoinStyleRound = 0,
    kTsGraphicJoinStyleMiter = 1,
    kTsGraphicJoinStyleBevel = 2,
};
enum TsGraphicFillRule : uint32_t
{
    kTsGraphicFillRuleNone = 0,
    kTsGraphicFillRuleNonZero = 1,
    kTsGraphicFillRuleEvenOdd = 2,
};

enum TsEditMode : uint32_t
{
    kTsEditModeNone = 0,
    kTsEditModeFillGradient = 1,
    kTsEditModeStrokeGradient = 2,
    kTsEditModePolygon = 3,
};

// The state bit of a polygon, curve or line whose points the pointer is
// drawing.
constexpr uint32_t kTsGraphicStateCreatingPoints = 0x2000;
// The miter limit a graphic starts with; any other value goes into the
// extended block.
constexpr float kTsGraphicDefaultMiterLimit = 10.0f;

// The handles of an edit mode, drawn over a graphic and dragged by the
// pointer.
class TsEditTool
{
public:
    virtual ~TsEditTool() {}
    // Whether the press at ([p_x], [p_y]) was taken.
    virtual bool mdown(int32_t p_x, int32_t p_y, uint16_t p_button) = 0;
    // Whether the move was taken: a drag, or hovering over a handle.
    virtual bool mfocus(int32_t p_x, int32_t p_y) = 0;
    // Whether a drag ended.
    virtual bool mup(int32_t p_x, int32_t p_y, uint16_t p_button) = 0;
    virtual void drawhandles(TsContext *p_context) = 0;
    // The index of the handle under the point, or -1.
    virtual int32_t handle_under_point(int32_t p_x, int32_t p_y) = 0;
    // The rectangle the handles cover.
    virtual TsRectangle drawrect() = 0;
    virtual TsRectangle minrect() = 0;
    virtual TsEditMode type() = 0;
};

// Creates the tool of [p_mode] for [p_graphic]: null for none, and for a
// gradient mode whose gradient the graphic does not have.
TsEditTool *TsEditToolCreate(TsGraphic *p_graphic, TsEditMode p_mode);

class TsGraphic : public TsControl
{
public:
    TsGraphic();
    TsGraphic(const TsGraphic &p_source);
    ~TsGraphic() override;

    uint32_t gettype() const override { return kTsObjectTypeGraphic; }
    const char *gettypestring() const override { return "graphic"; }
    const TsPropertyTable *getpropertytable() const override { return &kPropertyTable; }
    TsControl *clone(bool p_attach, uint16_t p_position, bool p_invisible) override;

    IO_stat save(TsSystemFileHandle *p_handle, uint32_t p_part, bool p_force_ext) override;
    IO_stat load(TsSystemFileHandle *p_handle, uint32_t p_version) override;
    IO_stat extendedsave(TsObjectOutputStream &p_stream, uint32_t p_part) override;
    IO_stat extendedload(TsObjectInputStream &p_stream, uint32_t p_version, uint32_t p_remaining) override;

    // [SECTION] The pointer (graphic_events.cpp)

    // Moves go to the edit tool's handles first, then to the control.
    bool mfocus(int32_t p_x, int32_t p_y) override;
    // Under the browse tool a press sends mouseDown and, unless a handler
    // took it, goes to the edit tool; under the graphic and pointer tools
    // the edit tool takes it first, else it starts an edit-mode move or
    // resize.
    bool mdown(uint16_t p_which) override;
    bool mup(uint16_t p_which, bool p_release) override;
    // A double click ends the drawing of a new polygon without the point
    // that followed the pointer.
    bool doubleup(uint16_t p_which) override;

    // [SECTION] Drawing a new polygon, curve or line (graphic_tools.cpp)

    // The pointer at ([p_x], [p_y]) while this new graphic is drawn point
    // by point: the first call starts the points (a new polygon, curve or
    // line without points); a curve gains the point, a polygon or line
    // moves its last point to the snapped pointer (Shift: at a multiple of
    // the slice angle). False when no points are being drawn.
    bool createpoints_mfocus(int32_t p_x, int32_t p_y);
    // A press while a polygon is drawn: on its first point it ends the
    // polygon, elsewhere it adds a vertex. False when no polygon is drawn.
    bool createpoints_mdown();
    // A double click while a polygon is drawn: the point that followed the
    // pointer goes and the drawing ends. False when no polygon is drawn.
    bool createpoints_doubleup();
    // The points drawn keep only the room they use.
    void createpoints_finish();

    // [SECTION] Geometry (graphic_geometry.cpp)

    // Moves or resizes; point lists and gradients are scaled from their
    // snapshots so that repeated resizing does not drift.
    void setrect(const TsRectangle &p_rect) override;
    bool maskrect(const TsRectangle &p_rect) override;
    void fliph() override;
    void flipv() override;
    TsRectangle geteffectiverect() const override;

    // The four corners of the rectangle into [r_points].
    void get_points_for_rect(TsPoint *r_points) const;
    // New outlines (the caller frees them with TsMemoryDeleteArray); false
    // when memory runs out.
    [[nodiscard]] bool get_points_for_roundrect(TsPoint *&r_points, uint32_t &r_count) const;
    [[nodiscard]] bool get_points_for_oval(TsPoint *&r_points, uint32_t &r_count) const;
    // polysides + 1 points into [r_points], which has room for them.
    void get_points_for_regular_polygon(TsPoint *r_points, uint32_t &r_count) const;
    // Makes the rectangle the point box grown by the stroke allowances.
    void compute_minrect();
    TsRectangle expand_minrect(const TsRectangle &p_box) const;
    TsRectangle reduce_minrect(const TsRectangle &p_rect) const;
    void setgradientrect(TsGradientFill *x_gradient, const TsRectangle &p_rect);
    // Moves vertex [p_index]; with [p_update] recomputes the rectangle and
    // redraws.
    void setpoint(uint32_t p_index, int16_t p_x, int16_t p_y, bool p_update);
    // Closes every open run of [x_points] (polygons only).
    void closepolygon(TsPoint *&x_points, uint16_t &x_count);
    // Discards the cached outline of a regular polygon.
    void delpoints();
    static void compute_extents(const TsPoint *p_points, uint32_t p_count, int16_t &r_min_x, int16_t &r_min_y,
                                int16_t &r_max_x, int16_t &r_max_y);
    // The arrow head's extent from the line size and arrow size.
    uint16_t get_arrow_size() const;

    // [SECTION] Drawing (graphic_draw.cpp)

    void draw(TsContext *p_context, const TsRectangle &p_dirty, bool p_isoffscreen, bool p_isexternal) override;

    // [SECTION] Settings

    uint32_t getstyle() const { return m_flags & kTsGraphicFlagStyleMask; }
    uint32_t getcapstyle() const;
    void setcapstyle(uint32_t p_cap);
    uint32_t getjoinstyle() const;
    void setjoinstyle(uint32_t p_join);
    uint32_t getfillrule() const;
    void setfillrule(uint32_t p_rule);
    uint16_t getnumpoints() const { return m_point_count; }
    const TsPoint *getpoints() const { return m_points; }
    // Replaces the points with a copy of [p_points]; false when memory runs
    // out (the points are then unchanged).
    [[nodiscard]] bool setpointlist(const TsPoint *p_points, uint32_t p_count);
    uint16_t getnummarkerpoints() const { return m_marker_count; }
    const TsPoint *getmarkerpoints() const { return m_marker_points; }
    uint16_t getdashcount() const { return m_dash_count; }
    const uint8_t *getdashes() const { return m_dashes; }
    TsGradientFill *getgradient() const { return m_fill_gradient; }
    TsGradientFill *getstrokegradient() const { return m_stroke_gradient; }
    TsEditTool *getedittool() const { return m_edit_tool; }
    TsStringRef getlabel() const { return m_label; }
    // The label, or the name as a string when the label is empty (new).
    TsStringRef getlabeltext() const;
    uint16_t getlinesize() const { return m_line_size; }
    float getmiterlimit() const { return m_miter_limit; }
    uint16_t getpolysides() const { return m_poly_sides; }
    uint16_t getroundradius() const { return m_round_radius; }
    uint16_t getarrowsize() const { return m_arrow_size; }
    uint16_t getstartangle() const { return m_start_angle; }
    uint16_t getarcangle() const { return m_arc_angle; }

    // [SECTION] Property accessors (graphic_properties.cpp)

    void GetAntiAliased(TsExecContext &ctxt, bool &r_value);
    void SetAntiAliased(TsExecContext &ctxt, bool p_value);
    void GetFillRule(TsExecContext &ctxt, int32_t &r_value);
    void SetFillRule(TsExecContext &ctxt, int32_t p_value);
    void GetEditMode(TsExecContext &ctxt, int32_t &r_value);
    void SetEditMode(TsExecContext &ctxt, int32_t p_value);
    void GetCapStyle(TsExecContext &ctxt, int32_t &r_value);
    void SetCapStyle(TsExecContext &ctxt, int32_t p_value);
    void GetJoinStyle(TsExecContext &ctxt, int32_t &r_value);
    void SetJoinStyle(TsExecContext &ctxt, int32_t p_value);
    void GetMiterLimit(TsExecContext &ctxt, double &r_value);
    void SetMiterLimit(TsExecContext &ctxt, double p_value);
    void GetLineSize(TsExecContext &ctxt, int32_t &r_value);
    void SetLineSize(TsExecContext &ctxt, int32_t p_value);
    void GetPolySides(TsExecContext &ctxt, int32_t &r_value);
    void SetPolySides(TsExecContext &ctxt, int32_t p_value);
    void GetAngle(TsExecContext &ctxt, int32_t &r_value);
    void SetAngle(TsExecContext &ctxt, int32_t p_value);
    void GetStartAngle(TsExecContext &ctxt, int32_t &r_value);
    void SetStartAngle(TsExecContext &ctxt, int32_t p_value);
    void GetArcAngle(TsExecContext &ctxt, int32_t &r_value);
    void SetArcAngle(TsExecContext &ctxt, int32_t p_value);
    void GetRoundRadius(TsExecContext &ctxt, int32_t &r_value);
    void SetRoundRadius(TsExecContext &ctxt, int32_t p_value);
    void GetArrowSize(TsExecContext &ctxt, int32_t &r_value);
    void SetArrowSize(TsExecContext &ctxt, int32_t p_value);
    void GetStartArrow(TsExecContext &ctxt, bool &r_value);
    void SetStartArrow(TsExecContext &ctxt, bool p_value);
    void GetEndArrow(TsExecContext &ctxt, bool &r_value);
    void SetEndArrow(TsExecContext &ctxt, bool p_value);
    void GetMarkerLineSize(TsExecContext &ctxt, int32_t &r_value);
    void SetMarkerLineSize(TsExecContext &ctxt, int32_t p_value);
    void GetMarkerDrawn(TsExecContext &ctxt, bool &r_value);
    void SetMarkerDrawn(TsExecContext &ctxt, bool p_value);
    void GetMarkerOpaque(TsExecContext &ctxt, bool &r_value);
    void SetMarkerOpaque(TsExecContext &ctxt, bool p_value);
    void GetRoundEnds(TsExecContext &ctxt, bool &r_value);
    void SetRoundEnds(TsExecContext &ctxt, bool p_value);
    void GetDontResize(TsExecContext &ctxt, bool &r_value);
    void SetDontResize(TsExecContext &ctxt, bool p_value);
    void GetStyle(TsExecContext &ctxt, int32_t &r_value);
    void SetStyle(TsExecContext &ctxt, int32_t p_value);
    void GetShowName(TsExecContext &ctxt, bool &r_value);
    void SetShowName(TsExecContext &ctxt, bool p_value);
    void GetLabel(TsExecContext &ctxt, TsStringRef &r_value);
    void SetLabel(TsExecContext &ctxt, TsStringRef p_value);
    void GetEffectiveLabel(TsExecContext &ctxt, TsStringRef &r_value);
    void GetUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value);
    void SetUnicodeLabel(TsExecContext &ctxt, TsDataRef p_value);
    void GetEffectiveUnicodeLabel(TsExecContext &ctxt, TsDataRef &r_value);
    void GetFilled(TsExecContext &ctxt, bool &r_value);
    void SetFilled(TsExecContext &ctxt, bool p_value);
    void GetGradientFillProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue &r_value);
    void SetGradientFillProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue p_value);
    void GetGradientStrokeProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue &r_value);
    void SetGradientStrokeProperty(TsExecContext &ctxt, TsNameRef p_key, TsExecValue p_value);
    void GetMarkerPoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points);
    void SetMarkerPoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points);
    void GetDashes(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_dashes);
    void SetDashes(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_dashes);
    void GetPoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points);
    void SetPoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points);
    void GetRelativePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points);
    void SetRelativePoints(TsExecContext &ctxt, uindex_t p_count, const TsPoint *p_points);
    void GetEffectivePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points);
    void GetEffectiveRelativePoints(TsExecContext &ctxt, uindex_t &r_count, TsPoint *&r_points);

    // The colour and pattern setters drop the gradient of their paint.
    void SetForeColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color) override;
    void SetBackColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_color) override;
    void SetForePattern(TsExecContext &ctxt, uint32_t *p_id) override;
    void SetBackPattern(TsExecContext &ctxt, uint32_t *p_id) override;

    // The closing step of every setter: the owner's rectangle follows a
    // changed rectangle, else the old and new areas are redrawn.
    void Redraw(const TsRectangle &p_old);
    void Redraw() { Redraw(m_rect); }

    static const TsPropertyInfo kProperties[];
    static const TsPropertyTable kPropertyTable;
    static const TsExecEnumTypeInfo kFillRuleTypeInfo;
    static const TsExecEnumTypeInfo kEditModeTypeInfo;
    static const TsExecEnumTypeInfo kCapStyleTypeInfo;
    static const TsExecEnumTypeInfo kJoinStyleTypeInfo;
    static const TsExecEnumTypeInfo kStyleTypeInfo;

private:
    friend class TsPolygonEditTool;
    friend class TsGradientEditTool;

    // Whether the extended block carries a graphic part.
    bool needsextended() const;
    void delscalepoints();
    // The join width and line allowance of the stroke.
    uint16_t getlineallowance() const;
    void setgradientproperty(TsExecContext &ctxt, TsGradientFill *&x_slot, uint32_t p_color_slot, TsNameRef p_key,
                             TsExecValue p_value);
    void getrelative(const TsPoint *p_points, uint32_t p_count, uindex_t &r_count, TsPoint *&r_points);
    // The outline of the current style as points (new array).
    [[nodiscard]] bool geteffectivepoints(TsPoint *&r_points, uint32_t &r_count) const;

    // Drawing helpers.
    void draw_lines(TsContext *p_context, const TsPoint *p_points, uint32_t p_count);
    void fill_polygons(TsContext *p_context, const TsPoint *p_points, uint32_t p_count);
    void draw_arrow(TsContext *p_context, TsPoint p_from, TsPoint p_tip);
    void drawlabel(TsContext *p_context, int32_t p_x, int32_t p_y, uint16_t p_width, TsStringRef p_line,
                   uint16_t p_style, uint16_t p_ascent);

    TsPoint *m_points = nullptr;          // owned
    TsPoint *m_marker_points = nullptr;   // owned
    TsPoint *m_outline_points = nullptr;  // owned cache of a regular polygon's outline
    TsPoint *m_scale_points = nullptr;    // owned snapshot, relative to m_scale_rect
    uint8_t *m_dashes = nullptr;          // owned
    TsStringRef m_label = nullptr;        // owned
    TsGradientFill *m_fill_gradient = nullptr;   // owned
    TsGradientFill *m_stroke_gradient = nullptr; // owned
    TsEditTool *m_edit_tool = nullptr;    // owned
    TsRectangle m_scale_rect = {0, 0, 0, 0};
    float m_miter_limit = kTsGraphicDefaultMiterLimit;
    uint16_t m_line_size = 1;
    uint16_t m_angle = 0;
    uint16_t m_start_angle = 0;
    uint16_t m_arc_angle = 360;
    uint16_t m_round_radius = 15;
    uint16_t m_arrow_size = 3;
    uint16_t m_poly_sides = 4;
    uint16_t m_dash_count = 0;
    uint16_t m_point_count = 0;
    uint16_t m_marker_count = 0;
    uint16_t m_marker_line_size = 1;
    uint16_t m_outline_count = 0;         // also the cache's capacity
};

// A new graphic with the defaults, for the objects floor's factory.
TsControl *TsGraphicCreateControl();

#endif
