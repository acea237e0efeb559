// The hooks of the drawing floor: what the patterns and the drawing contexts
// ask of the floors above them (image objects and their representations,
// the screen's standard colours, text in the engine's fonts, the native
// theme, the objects' bitmap-effect records). Each is a plain function
// pointer, null until its owner installs it; who sets each and when is said
// with it. While a hook is null its service is absent: no image is found,
// no text or theme part is drawn, the standard colours are the defaults.
// Nothing here includes a floor above.

#ifndef TS_RENDERING_HOOKS_H
#define TS_RENDERING_HOOKS_H

#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsImageRep;
class TsObject;
class TsFont;
struct TsBitmapEffects;
struct TsThemeDrawInfo;
struct TsPattern;

// [SECTION] Set by the object model (objects/) at program start.

// The image object that [p_id] names for [p_object] (its stack chain and
// behaviours), or null when there is none.
typedef TsObject *(*TsPatternResolveImageHook)(TsObject *p_object, uint32_t p_id);
extern TsPatternResolveImageHook Tspatternresolveimagehook;

// The three bitmap-effects hooks: set by TsBitmapEffectsInstallHooks
// (objects/bitmap_effects.cpp, from TsObjectsInstallHooks).
// Reads an object's bitmap-effects record: its presence word and, for each
// effect in record order (drop shadow, inner shadow, outer glow, inner glow,
// colour overlay), its colour, settings and distance words.
typedef void (*TsContextReadBitmapEffectsHook)(const TsBitmapEffects *p_effects, uint32_t &r_flags, uint32_t (&r_words)[5][3]);
extern TsContextReadBitmapEffectsHook Tscontextreadbitmapeffectshook;
// [p_rect] grown to what an object's drop shadow and outer glow reach.
typedef TsRectangle (*TsContextBitmapEffectsBoundsHook)(const TsBitmapEffects *p_effects, const TsRectangle &p_rect);
extern TsContextBitmapEffectsBoundsHook Tscontextbitmapeffectsboundshook;
// The part of object rectangle [p_object] to draw so that its effects show
// within [p_dirty]; empty when nothing needs drawing.
typedef TsRectangle (*TsContextBitmapEffectsClipHook)(const TsBitmapEffects *p_effects, const TsRectangle &p_object,
                                                      const TsRectangle &p_dirty);
extern TsContextBitmapEffectsClipHook Tscontextbitmapeffectscliphook;

// [SECTION] Set by the images subsystem (images/) at program start.

// A new pattern (count 1, the caller's) from the image object's current
// frame and transform into [r_pattern]; false, with none, when it makes none.
typedef bool (*TsPatternCreateForImageHook)(TsObject *p_image, TsPattern *&r_pattern);
extern TsPatternCreateForImageHook Tspatterncreateforimagehook;

// A frame of an image representation as a lock gives it: its image and its
// pixels per logical unit, with [handle] for the representation's own use.
struct TsImageRepFrame
{
    TsGImageRef image;
    float x_scale;
    float y_scale;
    void *handle;
};

// The operations of an image representation the patterns use.
struct TsImageRepHooks
{
    void (*retain)(TsImageRep *p_rep);
    void (*release)(TsImageRep *p_rep);
    // The representation's size in logical units; false when unknown.
    bool (*get_geometry)(TsImageRep *p_rep, uint32_t &r_width, uint32_t &r_height);
    // Locks frame [p_index] at the density nearest [p_density].
    bool (*lock_frame)(TsImageRep *p_rep, uint32_t p_index, float p_density, TsImageRepFrame &r_frame);
    void (*unlock_frame)(TsImageRep *p_rep, uint32_t p_index, TsImageRepFrame &x_frame);
};
// Every member null until the images subsystem fills them in.
extern TsImageRepHooks Tsimagerephooks;

// [SECTION] Set by the screen interface (startup/), when it is made.

enum TsContextStandardColor : uint32_t
{
    kTsContextStandardColorBlack = 0,
    kTsContextStandardColorWhite = 1,
    kTsContextStandardColorGray = 2,
    kTsContextStandardColorBackground = 3,
};

// The screen's colour of [p_which], which lives as long as the screen.
typedef const TsColor *(*TsContextStandardColorHook)(TsContextStandardColor p_which);
extern TsContextStandardColorHook Tscontextstandardcolorhook;

// [SECTION] Set by the fonts of the text subsystem (text/) at program start.

// The advance width of the UTF-16 units [p_range] of [p_text] in [p_font]
// under [p_transform].
typedef float (*TsContextMeasureTextHook)(TsStringRef p_text, TsRange p_range, TsFont *p_font,
                                          const TsGAffineTransform &p_transform);
extern TsContextMeasureTextHook Tscontextmeasuretexthook;
// The font's ascent and descent in pixels.
typedef void (*TsContextFontMetricsHook)(TsFont *p_font, int32_t &r_ascent, int32_t &r_descent);
extern TsContextFontMetricsHook Tscontextfontmetricshook;
// Draws the units [p_range] of [p_text] baseline-left at ([p_x], [p_y]) in
// the context's fill paint, broken into runs when [p_break].
typedef void (*TsContextDrawTextHook)(TsGContextRef p_context, float p_x, int16_t p_y, TsStringRef p_text, TsRange p_range,
                                      TsFont *p_font, bool p_rtl, bool p_break);
extern TsContextDrawTextHook Tscontextdrawtexthook;
// The platform font [p_font] draws with and its size in points; false when it
// has none. Printing devices that take glyph runs lay text out with it.
typedef bool (*TsContextPlatformFontHook)(TsFont *p_font, TsGPlatformFontRef &r_font, float &r_size);
extern TsContextPlatformFontHook Tscontextplatformfonthook;

// [SECTION] Set by the native theme of the controls (controls/) at program start.

// Draws a native widget part of type [p_type] described by [p_info].
typedef bool (*TsContextThemeDrawHook)(TsGContextRef p_context, uint32_t p_type, const TsThemeDrawInfo *p_info);
extern TsContextThemeDrawHook Tscontextthemedrawhook;
// The size of the current theme's draw records, which recording contexts
// copy; set with the draw hook.
typedef uint32_t (*TsContextThemeDrawInfoSizeHook)();
extern TsContextThemeDrawInfoSizeHook Tscontextthemedrawinfosizehook;

// [SECTION] Set by the platform layer (platform/), when the desktop screen starts.

// The two system print dialogs.
enum TsPrinterDialogKind : uint32_t
{
    kTsPrinterDialogKindPrinter = 0,   // the printer and the job's options
    kTsPrinterDialogKindPageSetup = 1, // the paper and its orientation
};

// What a system print dialog shows and, once accepted, what the user chose.
struct TsPrinterDialogSettings
{
    char printer[256];     // the queue's name (UTF-8), empty for the default
    char output_file[4096]; // a file the job is written to instead of a queue (UTF-8), or empty
    uint32_t copies;
    bool collate;
    uint32_t duplex;       // 0 none, 1 short edge, 2 long edge
    uint32_t orientation;  // TsPrinterOrientation
    int32_t paper_width, paper_height; // points
    double scale;          // 1 is the page's own size
};

// Shows the system dialog of [p_kind] over [x_settings], over the stack's
// window when [p_as_sheet] and a window is shown, else modal for the
// application, and turns the engine's wait until the user closes it.
// Answers 2 when the user accepted it ([x_settings] then holds the
// choice), 3 when cancelled, 1 when no dialog could be shown.
typedef uint32_t (*TsPrinterRunDialogHook)(TsPrinterDialogKind p_kind, bool p_as_sheet, TsPrinterDialogSettings &x_settings);
extern TsPrinterRunDialogHook Tsprinterrundialoghook;

#endif
