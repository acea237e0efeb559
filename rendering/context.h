// The drawing interface every object draws itself through, in the engine's
// legacy vocabulary: integer rectangles and points, 16-bit colours, ink
// codes, fill styles with tiled patterns, X-style line attributes and arcs
// in whole degrees. A graphics context paints pixels; a recording context
// keeps what is drawn for a printer. Coordinates are user-space pixels, x to
// the right and y downwards; strokes run through pixel centres.

#ifndef TS_RENDERING_CONTEXT_H
#define TS_RENDERING_CONTEXT_H

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsFont;
class TsPath;
struct TsBitmapEffects;
struct TsFontStruct;
struct TsPattern;
struct TsThemeDrawInfo;
struct TsWindowShape;

// One straight line from (x1, y1) to (x2, y2).
struct TsLineSegment
{
    int16_t x1, y1, x2, y2;
};

// What gettype answers; only the printer type is tested by callers.
enum TsContextType : uint32_t
{
    kTsContextTypeScreen = 0,    // the screen, a tile or an offscreen raster
    kTsContextTypeOffscreen = 1, // an object snapshot
    kTsContextTypePrinter = 2,   // every recording context
};

// Ink codes: 0 to 15 are the raster operations on source and destination
// bits, 16 to 25 the legacy arithmetic inks, 26 to 49 the blend modes. Codes
// above 49 paint as srcCopy.
enum TsContextInk : uint8_t
{
    kTsContextInkClear = 0,
    kTsContextInkSrcAnd = 1,
    kTsContextInkSrcAndReverse = 2,
    kTsContextInkSrcCopy = 3,
    kTsContextInkNotSrcAnd = 4,
    kTsContextInkNoop = 5,
    kTsContextInkSrcXor = 6,
    kTsContextInkSrcOr = 7,
    kTsContextInkNotSrcAndReverse = 8,
    kTsContextInkNotSrcXor = 9,
    kTsContextInkReverse = 10,
    kTsContextInkSrcOrReverse = 11,
    kTsContextInkNotSrcCopy = 12,
    kTsContextInkNotSrcOr = 13,
    kTsContextInkNotSrcOrReverse = 14,
    kTsContextInkSet = 15,
    kTsContextInkSrcBic = 16,
    kTsContextInkNotSrcBic = 17,
    kTsContextInkBlend = 18,
    kTsContextInkAddPin = 19,
    kTsContextInkAddOver = 20,
    kTsContextInkSubPin = 21,
    kTsContextInkTransparent = 22,
    kTsContextInkAddMax = 23,
    kTsContextInkSubOver = 24,
    kTsContextInkAdMin = 25,
    kTsContextInkBlendClear = 26,
    kTsContextInkBlendSrc = 27,
    kTsContextInkBlendDst = 28,
    kTsContextInkBlendSrcOver = 29,
    kTsContextInkBlendDstOver = 30,
    kTsContextInkBlendSrcIn = 31,
    kTsContextInkBlendDstIn = 32,
    kTsContextInkBlendSrcOut = 33,
    kTsContextInkBlendDstOut = 34,
    kTsContextInkBlendSrcAtop = 35,
    kTsContextInkBlendDstAtop = 36,
    kTsContextInkBlendXor = 37,
    kTsContextInkBlendPlus = 38,
    kTsContextInkBlendMultiply = 39,
    kTsContextInkBlendScreen = 40,
    kTsContextInkBlendOverlay = 41,
    kTsContextInkBlendDarken = 42,
    kTsContextInkBlendLighten = 43,
    kTsContextInkBlendDodge = 44,
    kTsContextInkBlendBurn = 45,
    kTsContextInkBlendHardLight = 46,
    kTsContextInkBlendSoftLight = 47,
    kTsContextInkBlendDifference = 48,
    kTsContextInkBlendExclusion = 49,
    kTsContextInkLast = 49,
};

// The name scripts know ink [p_ink] by; null above the last ink.
const char *TsContextInkGetName(uint32_t p_ink);

enum TsContextQuality : uint8_t
{
    kTsContextQualityPlain = 0,
    kTsContextQualityAntialiased = 1,
};

enum TsContextFillStyle : uint16_t
{
    kTsContextFillStyleSolid = 0,          // the foreground colour
    kTsContextFillStyleTiled = 1,          // the pattern, anchored at its origin
    kTsContextFillStyleStippled = 2,
    kTsContextFillStyleOpaqueStippled = 3,
};

enum TsContextLineStyle : uint16_t
{
    kTsContextLineStyleSolid = 0,
    kTsContextLineStyleOnOffDash = 1,  // the current dashes
    kTsContextLineStyleDoubleDash = 2, // the marquee of the selection rectangle
};

// A graphic may add the arrow bits to the cap it passes; contexts ignore them.
enum TsContextCapStyle : uint16_t
{
    kTsContextCapStyleButt = 1,
    kTsContextCapStyleRound = 2,
    kTsContextCapStyleSquare = 3,
    kTsContextCapStyleStartArrow = 4,
    kTsContextCapStyleEndArrow = 8,
};

enum TsContextJoinStyle : uint16_t
{
    kTsContextJoinStyleRound = 0,
    kTsContextJoinStyleMiter = 1,
    kTsContextJoinStyleBevel = 2,
};

enum TsDrawTextBreaking : uint32_t
{
    kTsDrawTextBreakingNone = 0, // the text in one piece
    kTsDrawTextBreakingAuto = 1, // broken into runs drawn one by one
};

enum TsDrawTextDirection : uint32_t
{
    kTsDrawTextDirectionLTR = 0,
    kTsDrawTextDirectionRTL = 1,
};

enum TsImageDescriptorFlags : uint8_t
{
    kTsImageDescriptorHasTransform = 1 << 0,
    kTsImageDescriptorHasCenter = 1 << 1,
};

enum TsImageDataKind : uint32_t
{
    kTsImageDataKindNone = 0,
    kTsImageDataKindPNG = 1,
    kTsImageDataKindGIF = 2,
    kTsImageDataKindJPEG = 3,
};

// The image handed to drawimage.
struct TsImageDescriptor
{
    uint8_t flags;                // TsImageDescriptorFlags
    TsGAffineTransform transform; // about the image's top-left corner in the destination
    TsGRectangle center;          // in logical units: the stretchable middle of a nine-part image
    TsGImageFilter filter;
    float x_scale, y_scale;       // image pixels per logical unit; 0 reads as 1
    TsGImageRef image;            // borrowed for the call
    TsImageDataKind data_kind;    // the compressed bytes attached, for printing devices
    const void *data;
    uint32_t data_size;
};

// A gradient as a graphic keeps it and setgradient reads it.
enum TsGradientFillKind : uint16_t
{
    kTsGradientFillKindNone = 0,
    kTsGradientFillKindLinear = 3,
    kTsGradientFillKindRadial = 4,
    kTsGradientFillKindConical = 5,
    kTsGradientFillKindDiamond = 6,
    kTsGradientFillKindSpiral = 7,
    kTsGradientFillKindXY = 8,
    kTsGradientFillKindSqrtXY = 9,
};

struct TsGradientFill
{
    uint16_t flags;            // kind bits 0-3, quality 4-5 (1 good), mirror 6, wrap 7, repeat count 8-15
    uint8_t ramp_length;
    TsPoint origin;            // the gradient's unit square spans from here
    TsPoint primary;           // along this point
    TsPoint secondary;         // and this one
    TsGradientFillStop *ramp;  // borrowed by contexts
    // The scaling memo of the graphic that owns the record (contexts ignore
    // it): the points relative to old_rect's top-left; old_origin.x of
    // -32768 means not taken.
    TsPoint old_origin;
    TsPoint old_primary;
    TsPoint old_secondary;
    TsRectangle old_rect;
};

inline uint16_t TsGradientFillGetKind(const TsGradientFill &p_gradient)
{
    return p_gradient.flags & 0x0F;
}
inline uint16_t TsGradientFillGetQuality(const TsGradientFill &p_gradient)
{
    return (p_gradient.flags >> 4) & 0x03;
}
inline bool TsGradientFillGetMirror(const TsGradientFill &p_gradient)
{
    return (p_gradient.flags & 0x40) != 0;
}
inline bool TsGradientFillGetWrap(const TsGradientFill &p_gradient)
{
    return (p_gradient.flags & 0x80) != 0;
}
inline uint32_t TsGradientFillGetRepeat(const TsGradientFill &p_gradient)
{
    return p_gradient.flags >> 8;
}

// The interface. Contexts live for one drawing pass; whoever makes one
// destroys it and objects only borrow it. State set through the setters
// holds until changed, also across begin and end.
class TsContext
{
public:
    virtual ~TsContext() {}

    // [SECTION] Layers and state

    // Opens a group composited as one layer with the ink and opacity current
    // now; with [p_overlay] false a context may draw straight through.
    virtual void begin(bool p_overlay) = 0;
    // Opens a group rendered with [p_effects] for an object in [p_rect];
    // false when nothing needs drawing and no group was opened.
    virtual bool begin_with_effects(const TsBitmapEffects *p_effects, const TsRectangle &p_rect) = 0;
    // Closes the innermost group.
    virtual void end() = 0;
    virtual TsContextType gettype() const = 0;
    // Callers pass true before drawing that must cover what lies below and
    // the answer back afterwards.
    virtual bool changeopaque(bool p_opaque) = 0;
    virtual void setprintmode() = 0;
    // Push and pop the clip and the drawing state; calls nest.
    virtual void save() = 0;
    virtual void restore() = 0;
    // Intersects the clip with [p_rect].
    virtual void cliprect(const TsRectangle &p_rect) = 0;
    // Replaces the clip with [p_rect].
    virtual void setclip(const TsRectangle &p_rect) = 0;
    // The bounds of the current clip.
    virtual TsRectangle getclip() const = 0;
    virtual void clearclip() = 0;
    // Later coordinates are taken relative to ([p_x], [p_y]).
    virtual void setorigin(int16_t p_x, int16_t p_y) = 0;
    virtual void clearorigin() = 0;
    virtual void setquality(uint8_t p_quality) = 0;
    virtual void setfunction(uint8_t p_ink) = 0;
    virtual uint8_t getfunction() = 0;
    virtual void setopacity(uint8_t p_opacity) = 0;
    virtual uint8_t getopacity() = 0;
    virtual void setforeground(const TsColor &p_color) = 0;
    virtual void setbackground(const TsColor &p_color) = 0;
    // [p_count] dash lengths in pixels, alternately on and off, from [p_offset].
    virtual void setdashes(uint16_t p_offset, const uint8_t *p_dashes, uint16_t p_count) = 0;
    // For the tiled style, [p_pattern] (retained by the context) anchored at
    // ([p_x], [p_y]); a tiled style without a pattern counts as solid.
    virtual void setfillstyle(uint16_t p_style, TsPattern *p_pattern, int16_t p_x, int16_t p_y) = 0;
    virtual void getfillstyle(uint16_t &r_style, TsPattern *&r_pattern, int16_t &r_x, int16_t &r_y) = 0;
    // A width of 0 draws one-pixel lines.
    virtual void setlineatts(uint16_t p_width, uint16_t p_style, uint16_t p_cap, uint16_t p_join) = 0;
    virtual void getlineatts(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap, uint16_t &r_join) = 0;
    virtual void setmiterlimit(double p_limit) = 0;
    virtual void getmiterlimit(double &r_limit) = 0;
    // [p_gradient] (borrowed) becomes the paint of later fills and strokes.
    virtual void setgradient(const TsGradientFill *p_gradient) = 0;

    // [SECTION] Drawing
    // "inside" asks for the outline to lie inside the rectangle.

    virtual void drawline(int16_t p_x1, int16_t p_y1, int16_t p_x2, int16_t p_y2) = 0;
    virtual void drawlines(const TsPoint *p_points, uint16_t p_count, bool p_closed = false) = 0;
    virtual void drawsegments(const TsLineSegment *p_segments, uint16_t p_count) = 0;
    virtual void drawtext(float p_x, int16_t p_y, TsStringRef p_string, TsFont *p_font, bool p_image,
                          TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) = 0;
    virtual void drawtext_substring(float p_x, int16_t p_y, TsStringRef p_string, TsRange p_range, TsFont *p_font, bool p_image,
                                    TsDrawTextBreaking p_breaking, TsDrawTextDirection p_direction) = 0;
    virtual void drawrect(const TsRectangle &p_rect, bool p_inside = false) = 0;
    virtual void fillrect(const TsRectangle &p_rect, bool p_inside = false) = 0;
    virtual void fillrects(const TsRectangle *p_rects, uint16_t p_count) = 0;
    virtual void fillpolygon(const TsPoint *p_points, uint16_t p_count) = 0;
    virtual void drawroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside = false) = 0;
    virtual void fillroundrect(const TsRectangle &p_rect, uint16_t p_radius, bool p_inside = false) = 0;
    // Angles in whole degrees from three o'clock, sweeping counter-clockwise
    // on the screen; a sweep above 360 counts as 360.
    virtual void drawarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) = 0;
    virtual void drawsegment(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) = 0;
    virtual void fillarc(const TsRectangle &p_rect, uint16_t p_start, uint16_t p_angle, bool p_inside = false) = 0;
    virtual void drawpath(TsPath *p_path) = 0;
    virtual void fillpath(TsPath *p_path, bool p_evenodd = true) = 0;
    virtual void drawpict(const uint8_t *p_data, uint32_t p_length, bool p_embed, const TsRectangle &p_drect,
                          const TsRectangle &p_crect) = 0;
    virtual void draweps(double p_sx, double p_sy, int16_t p_angle, double p_xscale, double p_yscale, int16_t p_tx, int16_t p_ty,
                         const char *p_prolog, const char *p_psprolog, uint32_t p_psprologlength, const char *p_ps, uint32_t p_length,
                         const char *p_fontname, uint16_t p_fontsize, uint16_t p_fontstyle, TsFontStruct *p_font,
                         const TsRectangle &p_trect) = 0;
    // Places the image so that its source point lands on ([p_dx], [p_dy]),
    // limited to the [p_sw] by [p_sh] area there.
    virtual void drawimage(const TsImageDescriptor &p_image, int16_t p_sx, int16_t p_sy, uint16_t p_sw, uint16_t p_sh, int16_t p_dx,
                           int16_t p_dy) = 0;
    virtual void drawlink(TsStringRef p_link, const TsRectangle &p_region) = 0;
    virtual void applywindowshape(TsWindowShape *p_mask, uint32_t p_width, uint32_t p_height) = 0;
    virtual void drawtheme(uint32_t p_type, const TsThemeDrawInfo *p_info) = 0;

    // [SECTION] Direct access and answers

    // A graphics-library context to draw into directly until unlockgcontext;
    // false when none can be given.
    virtual bool lockgcontext(TsGContextRef &r_gcontext) = 0;
    virtual void unlockgcontext(TsGContextRef p_gcontext) = 0;
    // The region the drawing so far covered (the caller's), or null.
    virtual TsGRegionRef computemaskregion() = 0;
    // Asks for [p_rect] (null: everything) to be cleared.
    virtual void clear(const TsRectangle *p_rect) = 0;
    virtual uint16_t getdepth() const = 0;
    virtual const TsColor &getblack() const = 0;
    virtual const TsColor &getwhite() const = 0;
    virtual const TsColor &getgray() const = 0;
    virtual const TsColor &getbg() const = 0;
};

// The screen's standard colour [p_which] (rendering/hooks.h), or the
// default when the screen gives none: black, white, 50% gray and white.
const TsColor &TsContextGetStandardColor(uint32_t p_which);

#endif
