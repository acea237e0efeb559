// The interface of the PDF printer plug-in zotpdfprinter, shared by the
// library that implements it and the engine's custom printer, which loads
// it at run time from the engine's own folder. The engine turns what a card
// draws into the drawing records below and hands them to the plug-in's
// printing device, which renders them into a PDF document. Nothing here
// includes the engine or a drawing library: the records are plain data,
// valid only for the call they are passed to.

#ifndef TS_RENDERING_ZOTPDFPRINTER_H
#define TS_RENDERING_ZOTPDFPRINTER_H

#include <cstddef>
#include <cstdint>

// The file name of the plug-in beside the engine.
#define TS_CUSTOM_PRINTER_LIBRARY_NAME "zotpdfprinter.so"
// Its two exports: the version of this interface it was built with, and
// the function that makes a printing device.
#define TS_CUSTOM_PRINTER_VERSION_SYMBOL "TsCustomPrinterInterfaceVersion"
#define TS_CUSTOM_PRINTER_CREATE_SYMBOL "TsCustomPrinterCreate"

// Changes whenever a record or an operation below changes: the engine
// refuses a plug-in built with another.
constexpr uint32_t kTsCustomPrinterInterfaceVersion = 1;

struct TsCustomPrinterPoint
{
    double x, y;
};

struct TsCustomPrinterRectangle
{
    double left, top, right, bottom;
};

// x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
struct TsCustomPrinterTransform
{
    double xx, xy, yx, yy, x0, y0;
};

struct TsCustomPrinterDocument
{
    const char *title;    // UTF-8
    const char *location; // the destination file (UTF-8), or null
    uint32_t option_count;
    const char *const *option_keys;   // UTF-8 texts
    const char *const *option_values; // UTF-8 texts
};

// A page of width by height points. The drawing records place things in
// page units, [scale] points each.
struct TsCustomPrinterPage
{
    double width, height, scale;
};

enum TsCustomPrinterImageType : uint32_t
{
    kTsCustomPrinterImageTypeUnknown = 0,
    kTsCustomPrinterImageTypeOpaque = 1,  // 32-bit pixels, the alpha byte ignored
    kTsCustomPrinterImageTypeMasked = 2,  // premultiplied 32-bit pixels, alpha only 0 or 255
    kTsCustomPrinterImageTypeAlpha = 3,   // premultiplied 32-bit pixels, any alpha
    kTsCustomPrinterImageTypeGIF = 4,     // the bytes of a GIF file
    kTsCustomPrinterImageTypeJPEG = 5,    // the bytes of a JPEG file
    kTsCustomPrinterImageTypePNG = 6,     // the bytes of a PNG file
};

// Pixels are 32-bit words in the machine's byte order, alpha in bits 24 to
// 31 and red, green, blue below it; rows are data size / height bytes apart.
struct TsCustomPrinterImage
{
    uint32_t type;        // TsCustomPrinterImageType
    const void *identity; // the same while the same picture is drawn again
    uint32_t width, height;
    const void *data;
    uint64_t data_size;
};

struct TsCustomPrinterGradientStop
{
    double red, green, blue, alpha, offset;
};

enum TsCustomPrinterPaintType : uint32_t
{
    kTsCustomPrinterPaintTypeNone = 0,
    kTsCustomPrinterPaintTypeSolid = 1,
    kTsCustomPrinterPaintTypePattern = 2,
    kTsCustomPrinterPaintTypeGradient = 3,
};

enum TsCustomPrinterGradientKind : uint32_t
{
    kTsCustomPrinterGradientKindLinear = 1,
    kTsCustomPrinterGradientKindRadial = 2,
    kTsCustomPrinterGradientKindConical = 3,
    kTsCustomPrinterGradientKindDiamond = 4,
    kTsCustomPrinterGradientKindSpiral = 5,
    kTsCustomPrinterGradientKindXY = 6,
    kTsCustomPrinterGradientKindSqrtXY = 7,
};

struct TsCustomPrinterSolidPaint
{
    double red, green, blue; // 0 to 1
};

// A tile repeated over the plane: its pixels mapped by [transform] from
// pattern space to card space.
struct TsCustomPrinterPatternPaint
{
    TsCustomPrinterImage image;
    TsCustomPrinterTransform transform;
};

// The unit gradient (a linear one runs from x 0 to x 1; a radial one from
// the centre at 0, 0 out to radius 1) mapped by [transform] to card space.
struct TsCustomPrinterGradientPaint
{
    uint32_t kind; // TsCustomPrinterGradientKind
    bool mirror, wrap;
    uint32_t repeat;
    uint32_t stop_count;
    const TsCustomPrinterGradientStop *stops;
    TsCustomPrinterTransform transform;
};

struct TsCustomPrinterPaint
{
    uint32_t type; // TsCustomPrinterPaintType
    TsCustomPrinterSolidPaint solid;
    TsCustomPrinterPatternPaint pattern;
    TsCustomPrinterGradientPaint gradient;
};

enum TsCustomPrinterCap : uint32_t
{
    kTsCustomPrinterCapButt = 0,
    kTsCustomPrinterCapRound = 1,
    kTsCustomPrinterCapSquare = 2,
};

enum TsCustomPrinterJoin : uint32_t
{
    kTsCustomPrinterJoinBevel = 0,
    kTsCustomPrinterJoinRound = 1,
    kTsCustomPrinterJoinMiter = 2,
};

struct TsCustomPrinterStroke
{
    double thickness;
    uint32_t cap;  // TsCustomPrinterCap
    uint32_t join; // TsCustomPrinterJoin
    double miter_limit;
    uint32_t dash_count;
    double dash_offset;
    const double *dashes; // dash_count lengths, or null
};

enum TsCustomPrinterPathCommand : uint32_t
{
    kTsCustomPrinterPathCommandEnd = 0,
    kTsCustomPrinterPathCommandClose = 1,
    kTsCustomPrinterPathCommandMove = 2,  // one point
    kTsCustomPrinterPathCommandLine = 3,  // one point
    kTsCustomPrinterPathCommandCubic = 4, // two control points, then the end
    kTsCustomPrinterPathCommandQuad = 5,  // a control point, then the end
};

// The commands end with the end command; the coordinates are x, y pairs,
// as many as the commands use.
struct TsCustomPrinterPath
{
    const uint32_t *commands;
    const double *coordinates;
};

// The blend modes: srcOver is 2; 0 to 22 follow the engine's blend inks
// from blendSrc to blendExclusion.
enum TsCustomPrinterBlendMode : uint32_t
{
    kTsCustomPrinterBlendModeSrc = 0,
    kTsCustomPrinterBlendModeDst = 1,
    kTsCustomPrinterBlendModeSrcOver = 2,
    kTsCustomPrinterBlendModeExclusion = 22,
};

struct TsCustomPrinterGroup
{
    uint32_t blend_mode; // TsCustomPrinterBlendMode
    double opacity;      // 0 to 1
    TsCustomPrinterRectangle region;
};

// The platform font of a glyph run: the font file and the face within it
// whose glyph numbers the run uses.
struct TsCustomPrinterPlatformFont
{
    const char *file; // a native path
    uint32_t face_index;
};

struct TsCustomPrinterFont
{
    double size;                             // points
    const TsCustomPrinterPlatformFont *font; // the same record for the same font during a job
};

// One glyph of a run: its number in the font and its origin relative to the
// run's origin, in points.
struct TsCustomPrinterGlyph
{
    uint32_t glyph;
    double x, y;
};

// The printing device of one printer, for the jobs it prints one after the
// other. Every operation answering bool reports success; once GetError
// answers a text the engine treats the device as failed.
class TsCustomPrintingDevice
{
public:
    virtual void Destroy() = 0;
    // Whether the device draws a paint, an image or a group itself; what it
    // does not, the engine draws into a raster it hands over as an image.
    // The paint asked about has its type and, for a gradient, its kind,
    // mirror, wrap and repeat (no stops), for a pattern its image type; the
    // image its type; the group its blend mode and opacity.
    virtual bool CanRenderPaint(const TsCustomPrinterPaint &p_paint) = 0;
    virtual bool CanRenderImage(const TsCustomPrinterImage &p_image) = 0;
    virtual bool CanRenderGroup(const TsCustomPrinterGroup &p_group) = 0;
    virtual const char *GetError() = 0;
    virtual bool BeginDocument(const TsCustomPrinterDocument &p_document) = 0;
    virtual void AbortDocument() = 0;
    virtual bool EndDocument() = 0;
    virtual bool BeginPage(const TsCustomPrinterPage &p_page) = 0;
    virtual bool EndPage() = 0;
    virtual bool BeginGroup(const TsCustomPrinterGroup &p_group) = 0;
    virtual bool EndGroup() = 0;
    virtual bool FillPath(const TsCustomPrinterPath &p_path, bool p_evenodd, const TsCustomPrinterPaint &p_paint,
                          const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) = 0;
    virtual bool StrokePath(const TsCustomPrinterPath &p_path, const TsCustomPrinterStroke &p_stroke, const TsCustomPrinterPaint &p_paint,
                            const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) = 0;
    virtual bool DrawImage(const TsCustomPrinterImage &p_image, const TsCustomPrinterTransform &p_transform,
                           const TsCustomPrinterRectangle &p_clip) = 0;
    // [p_clusters] has one entry per byte of [p_text]: the index among
    // [p_glyphs] of the first glyph of the character the byte belongs to.
    virtual bool DrawGlyphs(const TsCustomPrinterGlyph *p_glyphs, uint32_t p_glyph_count, const char *p_text, uint32_t p_text_length,
                            const uint32_t *p_clusters, const TsCustomPrinterFont &p_font, const TsCustomPrinterPaint &p_paint,
                            const TsCustomPrinterTransform &p_transform, const TsCustomPrinterRectangle &p_clip) = 0;
    virtual bool CreateAnchor(const TsCustomPrinterPoint &p_position, const char *p_name) = 0;
    // [p_type]: 0 unspecified, 1 an anchor of the document, 2 an address.
    virtual bool CreateLink(const TsCustomPrinterRectangle &p_area, const char *p_target, uint32_t p_type) = 0;
    virtual bool CreateBookmark(const TsCustomPrinterPoint &p_position, const char *p_title, uint32_t p_depth, bool p_closed) = 0;

protected:
    ~TsCustomPrintingDevice() = default;
};

extern "C" {
typedef uint32_t (*TsCustomPrinterVersionFunction)();
typedef TsCustomPrintingDevice *(*TsCustomPrinterCreateFunction)();
}

#endif
