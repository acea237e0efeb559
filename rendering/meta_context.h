// The recording context of printing: every drawing call becomes a mark (the
// operation, its operands, its clip and the shared stroke and fill state it
// was drawn with) kept in an arena, grouped in group marks carrying an ink,
// an opacity and bitmap effects. A printing device records one card into a
// meta context, then replays it: each mark the device can draw itself it
// draws; any other is rendered with everything beneath it into a raster the
// device draws in its place.

#ifndef TS_RENDERING_META_CONTEXT_H
#define TS_RENDERING_META_CONTEXT_H

#include "rendering/context.h"

enum TsMarkKind : uint32_t
{
    kTsMarkKindLine = 1,
    kTsMarkKindPolygon = 2,
    kTsMarkKindText = 3,
    kTsMarkKindRectangle = 4,
    kTsMarkKindRoundRectangle = 5,
    kTsMarkKindArc = 6,
    kTsMarkKindImage = 7,
    kTsMarkKindPicture = 8,
    kTsMarkKindReserved = 9,
    kTsMarkKindTheme = 10,
    kTsMarkKindGroup = 11,
    kTsMarkKindLink = 12,
    kTsMarkKindPath = 13,
};

// The stroke state shared by the outline marks drawn while it was current.
struct TsMarkStroke
{
    uint16_t style, width, cap, join; // as setlineatts took them
    uint8_t *dashes;                  // in the arena
    uint16_t dash_count, dash_offset;
    double miter_limit;
};

// The fill (or text background) state shared by the marks drawn while it
// was current.
struct TsMarkFill
{
    uint16_t style;                   // TsContextFillStyle
    TsColor colour;
    TsPattern *pattern;               // one reference held, or null
    int16_t x, y;                     // the pattern's origin
    const TsGradientFill *gradient;   // borrowed: the drawing object keeps it until replay
    TsMarkFill *next;                 // the next record of the same list
};

struct TsMark
{
    uint32_t kind;        // TsMarkKind
    TsMark *next, *previous;
    TsRectangle clip;     // the clip when the mark was recorded
    TsMarkStroke *stroke; // outline marks only
    TsMarkFill *fill;     // outline and filled marks
};

struct TsLineMark : TsMark
{
    int16_t x1, y1, x2, y2;
};

struct TsPolygonMark : TsMark
{
    TsPoint *points;
    uint16_t count;
    bool closed;
};

struct TsTextMark : TsMark
{
    TsMarkFill *background; // drawn behind the text, or null
    TsFont *font;           // borrowed
    int16_t x, y;
    void *chars;            // native bytes or UTF-16 units
    uint16_t count;
    bool unicode;
};

struct TsRectangleMark : TsMark
{
    TsRectangle rectangle;
    uint16_t inset;
};

struct TsRoundRectangleMark : TsRectangleMark
{
    uint16_t radius;
};

struct TsArcMark : TsRectangleMark
{
    uint16_t start, angle;
    uint8_t flags; // bit 0: a segment, closed through the centre
};

struct TsImageMark : TsMark
{
    TsImageDescriptor descriptor; // holds one reference on its image
    int16_t sx, sy;
    uint16_t sw, sh;
    int16_t dx, dy;
    TsImageMark *next_image;
};

struct TsPictureMark : TsMark
{
    bool embedded;
    const uint8_t *data;
    uint32_t length;
    TsRectangle second, first;
};

struct TsThemeMark : TsMark
{
    uint32_t type;
    TsThemeDrawInfo *info; // a copy in the arena, or null
};

struct TsGroupMark : TsMark
{
    TsMark *first, *last;
    uint8_t opacity, ink;
    const TsBitmapEffects *effects; // borrowed, or null
    TsRectangle effect_rect;
};

struct TsLinkMark : TsMark
{
    char *text; // native characters, NUL-terminated
    TsRectangle rectangle;
};

struct TsPathMark : TsMark
{
    uint32_t command_count;
    uint8_t *commands;
    uint32_t point_count;
    int32_t *coordinates; // x, y pairs in 1/256 pixel
    bool evenodd;
};

class TsMetaContext : public TsContext
{
public:
    // Records what is drawn within [p_rect].
    explicit TsMetaContext(const TsRectangle &p_rect);
    ~TsMetaContext() override;
    TsMetaContext(const TsMetaContext &) = delete;
    TsMetaContext &operator=(const TsMetaContext &) = delete;

    void begin(bool p_overlay) override;
    bool begin_with_effects(const TsBitmapEffects *p_effects, const TsRectangle &p_rect) override;
    void end() override;
    TsContextType gettype() const override { return kTsContextTypePrinter; }
    bool changeopaque(bool p_opaque) override { return false; }
    void setprintmode() override {}
    void save() override;
    void restore() override;
    void cliprect(const TsRectangle &p_rect) override;
    void setclip(const TsRectangle &p_rect) override { m_clip = p_rect; }
    TsRectangle getclip() const override { return m_clip; }
    void clearclip() override;
    void setorigin(int16_t, int16_t) override {}
    void clearorigin() override {}
    void setquality(uint8_t) override {}
    void setfunction(uint8_t p_ink) override { m_function = p_ink; }
    uint8_t getfunction() override { return m_function; }
    void setopacity(uint8_t p_opacity) override { m_opacity = p_opacity; }
    uint8_t getopacity() override { return m_opacity; }
    void setforeground(const TsColor &p_color) override;
    void setbackground(const TsColor &p_color) override;
    void setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count) override;
    void setfillstyle(uint16_t p_style, TsPattern *p_pattern, int16_t p_x, int16_t p_y) override;
    void getfillstyle(uint16_t &r_style, TsPattern *&r_pattern, int16_t &r_x, int16_t &r_y) override;
    void setlineatts(uint16_t p_width, uint16_t p_style, uint16_t p_cap, uint16_t p_join) override;
    void getlineatts(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap, uint16_t &r_join) override;
    void setmiterlimit(double p_limit) override;
    void getmiterlimit(double &r_limit) override;
    void setgradient(const TsGradientFill *p_gradient) override;

    void drawline(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2) override;
    void drawlines(const TsPoint *p_points, uint16_t p_count, bool p_closed = false) override;
    void drawsegments(const TsLineSegment *p_segments, uint16_t p_count) override;
    void drawtext(float p_x, int16_t p_y, TsStringRef p_string, TsFont *p_font, bool p_image, TsDrawTextBreaking p_breaking,
                  TsDrawTextDirection p_direction) override;
    void drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font, bool p_image,
                            TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) override;
    void drawrect(const TsRectangle &p_rect, bool p_inside = false) override;
    void fillrect(const TsRectangle &p_rect, bool p_inside = false) override;
    void fillrects(const TsRectangle *p_rects, uint16_t p_count) override;
    void fillpolygon(const TsPoint *p_points, uint16_t p_count) override;
    void drawroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside = false) override;
    void fillroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside = false) override;
    void drawarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) override;
    void drawsegment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) override;
    void fillarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) override;
    void drawpath(TsPath *p_path) override;
    void fillpath(TsPath *p_path, bool p_evenodd = true) override;
    void drawpict(const uint8_t *p_data, uint32_t p_length, bool p_embed, const TsRectangle &p_drect,
                  const TsRectangle &p_crect) override;
    void draweps(double, double, int16_t, double, double, int16_t, int16_t, const char *, const char *, uint32_t, const char *, uint32_t,
                 const char *, uint16_t, uint16_t, TsFontStruct *, const TsRectangle &) override
    {
    }
    void drawimage(const TsImageDescriptor &p_image, int16_t p_sx, int16_t p_sy, uint16_t p_sw, uint16_t p_sh, int16_t p_dx,
                   int16_t p_dy) override;
    void drawlink(TsStringRef p_link, const TsRectangle &p_region) override;
    void applywindowshape(TsWindowShape *, uint32_t, uint32_t) override {}
    void drawtheme(uint32_t p_type, const TsThemeDrawInfo *p_info) override;

    bool lockgcontext(TsGContextRef &r_gcontext) override;
    void unlockgcontext(TsGContextRef p_gcontext) override;
    TsGRegionRef computemaskregion() override { return nullptr; }
    void clear(const TsRectangle *) override {}
    uint16_t getdepth() const override { return 32; }
    const TsColor &getblack() const override;
    const TsColor &getwhite() const override;
    const TsColor &getgray() const override;
    const TsColor &getbg() const override;

    // Replays the whole recording through the device operations below.
    void execute();
    // Replays the children of [p_group] in order.
    void executegroup(TsGroupMark *p_group);
    // Draws [p_mark] alone through [p_context] within [p_clip], with its
    // recorded state; for a group, its children up to [p_stop]. True once
    // [p_stop] has been drawn.
    static bool mark_indirect(TsContext *p_context, TsMark *p_mark, TsMark *p_stop, const TsRectangle &p_clip);

    // The root group (for tests and devices).
    TsGroupMark *getroot() const;

protected:
    // Whether the device draws [p_mark] itself.
    virtual bool candomark(TsMark *p_mark) = 0;
    virtual void domark(TsMark *p_mark) = 0;
    // A raster context for [p_rect] in card coordinates; false when none.
    virtual bool begincomposite(const TsRectangle &p_rect, TsGContextRef &r_context) = 0;
    // Draws the raster made since begincomposite, or nothing when
    // [p_drawn] is false (the composite could not begin).
    virtual void endcomposite(bool p_drawn) = 0;

private:
    struct Block;
    struct GroupNode;

    // [p_size] bytes (rounded to 4) from the newest arena block, zeroed;
    // null when no block can be had.
    void *allocate(size_t p_size);
    // A mark of [p_kind] and [p_size] bytes with the current state, linked
    // into the innermost group; null when it cannot be made.
    TsMark *new_mark(uint32_t p_kind, size_t p_size, bool p_stroke, bool p_fill);
    TsMarkStroke *new_stroke();
    TsMarkFill *new_fill(TsMarkFill *&x_list);
    // The current record of its kind, made new first when the current one
    // is in use (or none).
    TsMarkStroke *changestroke();
    TsMarkFill *changefill(TsMarkFill *&x_list, bool &x_in_use);
    TsRectangleMark *rectangle_mark(uint32_t p_kind, size_t p_size, const TsRectangle &p_rect, bool p_outline, bool p_inside);
    void arc_mark(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_outline, bool p_segment, bool p_inside);
    void path_mark(TsPath *p_path, bool p_outline, bool p_evenodd);
    void composite(TsMark *p_mark);

    TsRectangle m_clip;
    uint8_t m_function;
    uint8_t m_opacity;
    TsMarkStroke *m_stroke;
    TsMarkFill *m_fill;        // head of every fill record made
    TsMarkFill *m_background;  // head of every background record made
    TsImageMark *m_images;     // every image mark, for their images' release
    bool m_stroke_used, m_fill_used, m_background_used;
    GroupNode *m_groups;
    TsRectangle *m_clips;      // the save stack
    uindex_t m_clip_capacity, m_clip_count;
    Block *m_arena;
};

// An image of [p_context]'s pixels that owns a copy of them, so that it
// outlives the context; false when it cannot be made.
bool TsMetaContextCopyPixels(TsGContextRef p_context, TsGImageRef &r_image);

#endif
