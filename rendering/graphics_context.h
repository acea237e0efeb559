// The drawing interface over a graphics-library context: the context of
// every pixel the engine paints (windows and tiles, snapshots, effect
// frames, masks). Inks become blend modes, fill styles paint styles or image
// patterns, integer shapes floating-point paths on pixel centres, and arcs
// and rounded rectangles the legacy cubic pieces in half-pixel arithmetic.

#ifndef TS_RENDERING_GRAPHICS_CONTEXT_H
#define TS_RENDERING_GRAPHICS_CONTEXT_H

#include "rendering/context.h"

class TsGraphicsContext : public TsContext
{
public:
    // Draws into [p_gcontext], which the context retains.
    explicit TsGraphicsContext(TsGContextRef p_gcontext);
    // Draws into new pixels of its own (transparent black when [p_alpha]).
    TsGraphicsContext(uint32_t p_width, uint32_t p_height, bool p_alpha);
    // Draws into the caller's premultiplied pixels, which must outlive it.
    TsGraphicsContext(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_pixels, bool p_alpha);
    ~TsGraphicsContext() override;
    TsGraphicsContext(const TsGraphicsContext &) = delete;
    TsGraphicsContext &operator=(const TsGraphicsContext &) = delete;

    // The library context, not retained; null when none could be made.
    TsGContextRef getgcontextref() const { return m_gcontext; }

    void begin(bool p_overlay) override;
    bool begin_with_effects(const TsBitmapEffects *p_effects, const TsRectangle &p_rect) override;
    void end() override;
    TsContextType gettype() const override { return kTsContextTypeScreen; }
    bool changeopaque(bool p_opaque) override { return true; }
    void setprintmode() override {}
    void save() override;
    void restore() override;
    void cliprect(const TsRectangle &p_rect) override;
    void setclip(const TsRectangle &p_rect) override;
    TsRectangle getclip() const override;
    void clearclip() override {}
    void setorigin(int16_t p_x, int16_t p_y) override;
    void clearorigin() override;
    void setquality(uint8_t p_quality) override;
    void setfunction(uint8_t p_ink) override;
    uint8_t getfunction() override { return m_function; }
    void setopacity(uint8_t p_opacity) override;
    uint8_t getopacity() override { return m_opacity; }
    void setforeground(const TsColor &p_color) override;
    void setbackground(const TsColor &p_color) override { m_background = p_color; }
    void setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count) override;
    void setfillstyle(uint16_t p_style, TsPattern *p_pattern, int16_t p_x, int16_t p_y) override;
    void getfillstyle(uint16_t &r_style, TsPattern *&r_pattern, int16_t &r_x, int16_t &r_y) override;
    void setlineatts(uint16_t p_width, uint16_t p_style, uint16_t p_cap, uint16_t p_join) override;
    void getlineatts(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap, uint16_t &r_join) override;
    void setmiterlimit(double p_limit) override;
    void getmiterlimit(double &r_limit) override { r_limit = m_miter_limit; }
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
    void drawpict(const uint8_t *, uint32_t, bool, const TsRectangle &, const TsRectangle &) override {}
    void draweps(double, double, int16_t, double, double, int16_t, int16_t, const char *, const char *, uint32_t, const char *, uint32_t,
                 const char *, uint16_t, uint16_t, TsFontStruct *, const TsRectangle &) override
    {
    }
    void drawimage(const TsImageDescriptor &p_image, int16_t p_sx, int16_t p_sy, uint16_t p_sw, uint16_t p_sh, int16_t p_dx,
                   int16_t p_dy) override;
    void drawlink(TsStringRef, const TsRectangle &) override {}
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

private:
    void initialise();
    // The library context's device transform; the identity without one.
    TsGAffineTransform devicetransform() const;
    // [p_rect] inset for a stroke ([p_fill] false) or a fill that asks to
    // lie inside.
    TsGRectangle insetrect(const TsRectangle &p_rect, bool p_inside, bool p_fill) const;
    // [p_rect] mapped to device space, rounded outward to whole pixels and
    // mapped back.
    TsGRectangle snaptodevice(const TsGRectangle &p_rect) const;

    TsGContextRef m_gcontext;
    TsColor m_background;       // behind text drawn with its image flag
    uint8_t m_function;         // the ink last set
    uint8_t m_opacity;          // the opacity last set
    int32_t m_pattern_x, m_pattern_y;
    TsPattern *m_pattern;       // one reference held, or null
    uint16_t m_fill_style;
    uint16_t m_line_width;
    uint16_t m_line_style;
    uint16_t m_cap_style;       // without the arrow bits
    uint16_t m_join_style;
    double m_miter_limit;
    float m_dash_offset;
    float *m_dash_lengths;      // owned
    uint32_t m_dash_count;
    bool m_is_nonintegral;      // the device transform has a fractional component
};

// The graphics context of an object snapshot: the same drawing, answering
// the offscreen type.
class TsOffscreenGraphicsContext : public TsGraphicsContext
{
public:
    using TsGraphicsContext::TsGraphicsContext;
    ~TsOffscreenGraphicsContext() override {}
    TsContextType gettype() const override { return kTsContextTypeOffscreen; }
};

// The blend mode that ink [p_ink] draws with.
TsGBlendMode TsGraphicsContextInkToBlendMode(uint32_t p_ink);
// The library's layer effects for an object's bitmap-effects record, read
// through the object model's hook; false when the record cannot be read.
bool TsGraphicsContextConvertBitmapEffects(const TsBitmapEffects *p_effects, TsGBitmapEffects &r_effects);

#endif
