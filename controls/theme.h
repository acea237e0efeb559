// The widget theme: the abstract theme whose every operation answers "not
// supported" until a theme overrides it, the current theme Tscurtheme, the
// codes of widget types, states, metrics and theme properties, the drawing
// records a native theme hands to the drawing context, and the renderer of
// those records that the platform's backend provides (none without a display).

#ifndef TS_CONTROLS_THEME_H
#define TS_CONTROLS_THEME_H

#include "graphics/graphics.h"
#include "objects/control.h"

#include <cstdint>

class TsButton;
class TsContext;
class TsObject;
class TsPlatformWindow;

// [SECTION] Codes

// The kinds of widget a control asks the theme for.
enum TsWidgetType : uint32_t
{
    kTsWidgetTypeArrow = 1,
    kTsWidgetTypeCheckBox = 2,
    kTsWidgetTypePushButton = 3,
    kTsWidgetTypeBevelButton = 4,
    kTsWidgetTypeRadioButton = 5,
    kTsWidgetTypeOptionMenu = 6,
    kTsWidgetTypeComboBox = 9,
    kTsWidgetTypeComboBoxButton = 10,
    kTsWidgetTypeComboBoxTextFrame = 11,
    kTsWidgetTypePulldownMenu = 13,
    kTsWidgetTypeTabPane = 14,
    kTsWidgetTypeTab = 15,
    kTsWidgetTypeTextFieldFrame = 17,
    kTsWidgetTypeSmallScrollbar = 19,
    kTsWidgetTypeScrollbar = 24,
    kTsWidgetTypeListFieldFrame = 40,
    kTsWidgetTypeProgressBar = 44,
    kTsWidgetTypeSlider = 49,
    kTsWidgetTypeGroupBox = 56,
    kTsWidgetTypeGroupBoxOpaque = 57,
    kTsWidgetTypeGroupBoxSecondary = 58,
    kTsWidgetTypeGroupBoxSecondaryOpaque = 59,
};

// State bits of a widget (with kTsWidgetStateDisabled and
// kTsWidgetStatePressed of objects/control.h).
constexpr uint32_t kTsWidgetStateHilited = 0x4;   // on, checked, selected
constexpr uint32_t kTsWidgetStateDefault = 0x8;   // the default button
constexpr uint32_t kTsWidgetStateHover = 0x10;
constexpr uint32_t kTsWidgetStateFocus = 0x20;    // has the keyboard focus
constexpr uint32_t kTsWidgetStatePartHover = 0x40;
constexpr uint32_t kTsWidgetStateNoDefault = 0x80; // no default adornment

// Attribute bits: tracks, and the place of a tab in its row.
constexpr uint32_t kTsWidgetAttributeTickMarks = 0x2000;
constexpr uint32_t kTsWidgetAttributeVertical = 0x4000;
constexpr uint32_t kTsWidgetAttributeAfterSelected = 0x2000;
constexpr uint32_t kTsWidgetAttributeBeforeSelected = 0x4000;
constexpr uint32_t kTsWidgetAttributeFirstTab = 0x208000;
constexpr uint32_t kTsWidgetAttributeLastTab = 0x400000;

// Parts of a widget.
enum TsWidgetPart : uint32_t
{
    kTsWidgetPartNone = 0,
    kTsWidgetPartAll = 1,
    kTsWidgetPartDecArrow = 2,
    kTsWidgetPartIncArrow = 3,
    kTsWidgetPartDecTrack = 4,
    kTsWidgetPartIncTrack = 5,
    kTsWidgetPartThumb = 6,
    kTsWidgetPartComboButton = 7,
    kTsWidgetPartComboText = 8,
};

// What the data pointer of a widget record holds.
enum TsWidgetDataKind : uint32_t
{
    kTsWidgetDataNone = 0,
    kTsWidgetDataScrollbarValues = 1, // six doubles: start, thumb, end, thumb size, page, line
    kTsWidgetDataTabPaneGap = 2,      // two int32_t: the selected tab's x from the pane's left, its width
    kTsWidgetDataButton = 3,          // the owning button
    kTsWidgetDataGroupLabel = 4,      // a TsRectangle: a group's label box
};

// The metrics a theme measures.
enum TsWidgetMetric : uint32_t
{
    kTsWidgetMetricTabOverlap = 0,
    kTsWidgetMetricTabRightPad = 1,
    kTsWidgetMetricTabLeftPad = 2,
    kTsWidgetMetricTabUnselectedOffset = 3,
    kTsWidgetMetricTabStartOffset = 4,
    kTsWidgetMetricTabHeight = 5,
    kTsWidgetMetricContentRect = 9,
    kTsWidgetMetricPartRect = 10,
    kTsWidgetMetricScrollbarWidth = 11,
    kTsWidgetMetricOptionArrowWidth = 12,
};

// The yes-or-no properties of a theme.
enum TsWidgetThemeProp : uint32_t
{
    kTsWidgetThemePropHover = 0,           // controls redraw when the pointer moves over them
    kTsWidgetThemePropTabSelectOnUp = 2,   // tabs are chosen on release
    kTsWidgetThemePropTabPaneFirst = 3,    // the pane is drawn once before the first tab
    kTsWidgetThemePropTabPaneAtTen = 4,    // the pane starts 10 pixels below the top
};

// Colour names of getthemecolor; no theme here defines any.
typedef uint32_t TsWidgetColor;

// The id of the native theme, and the look it follows.
constexpr uint16_t kTsThemeIdNative = 7;
constexpr uint16_t kTsThemeFamilyMacintosh = 4;

// The values of Tslook, and what lookAndFeel reports while a theme is current.
constexpr uint16_t kTsThemeLookAppearance = 1;
constexpr uint16_t kTsThemeLookMotif = 2;
constexpr uint16_t kTsThemeLookMacintosh = 4;
constexpr uint16_t kTsThemeLookWindows95 = 5;

// [SECTION] The theme

class TsTheme
{
public:
    // Themes are freed with delete after unload.
    virtual ~TsTheme() {}

    virtual bool load() { return false; }
    virtual void unload() {}
    virtual uint16_t getthemeid() { return 0; }
    virtual uint16_t getthemefamilyid() { return 0; }
    virtual int32_t getmetric(TsWidgetMetric p_metric) { return 0; }
    virtual bool iswidgetsupported(TsWidgetType p_type) { return false; }
    virtual int32_t getwidgetmetric(const TsWidgetInfo &p_info, TsWidgetMetric p_metric) { return 0; }
    // Leaves [r_rect] unchanged unless the theme knows the rectangle.
    virtual void getwidgetrect(const TsWidgetInfo &p_info, TsWidgetMetric p_metric, const TsRectangle &p_rect,
                               TsRectangle &r_rect)
    {
    }
    // True when the theme drew [p_info] over [p_rect]; false leaves the
    // drawing to the caller.
    virtual bool drawwidget(TsContext *p_context, const TsWidgetInfo &p_info, const TsRectangle &p_rect) { return false; }
    // The part under (x, y); 0 none.
    virtual uint32_t hittest(const TsWidgetInfo &p_info, int16_t p_x, int16_t p_y, const TsRectangle &p_rect) { return 0; }
    virtual bool getthemepropbool(TsWidgetThemeProp p_prop) { return false; }
    // The base answers the empty string (a new reference) and true.
    virtual bool getthemecolor(const TsWidgetInfo &p_info, TsWidgetColor p_color, TsStringRef &r_color);
    virtual uint32_t getthemedrawinfosize() { return 0; }
    virtual bool applythemetotooltipwindow(TsPlatformWindow *p_window, const TsRectangle &p_rect) { return false; }
    virtual bool drawtooltipbackground(TsContext *p_context, const TsRectangle &p_rect) { return false; }
    virtual bool settooltiptextcolor(TsContext *p_context) { return false; }
    virtual int32_t fetchtooltipstartingheight() { return 0; }
    virtual bool drawmenubackground(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect,
                                    bool p_is_menu_bar)
    {
        return false;
    }
    virtual bool drawmenubarbackground(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect,
                                       bool p_is_menu_bar)
    {
        return false;
    }
    virtual bool drawmenuheaderbackground(TsContext *p_context, const TsRectangle &p_rect, TsButton *p_button)
    {
        return false;
    }
    virtual bool drawmenuitembackground(TsContext *p_context, const TsRectangle &p_rect, TsButton *p_button)
    {
        return false;
    }
    virtual bool drawfocusborder(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect)
    {
        return false;
    }
    virtual bool drawmetalbackground(TsContext *p_context, const TsRectangle &p_dirty, const TsRectangle &p_rect,
                                     TsObject *p_object)
    {
        return false;
    }
};

// The current theme, owned here; null when controls draw in Tslook. Main
// thread; made current by TsThemeStart and lookAndFeel, freed by TsThemeStop.
extern TsTheme *Tscurtheme;

// A new native theme (the caller's, to load or delete); null when memory
// runs out.
TsTheme *TsThemeCreateNative();

// Whether the controls follow the Macintosh family of looks: Tslook 4, or a
// current theme of family 4.
bool TsThemeIsMacFamily();
// Whether the current theme is the native one (id 7).
bool TsThemeIsNative();
// Whether a theme is current and supports [p_type].
bool TsThemeSupports(TsWidgetType p_type);

// Start-up: a native theme that loads becomes current and Tslook its family;
// otherwise the look stays. Shut-down: the current theme is unloaded and
// freed.
void TsThemeStart();
void TsThemeStop();
// lookAndFeel set to [p_look]: 1 keeps or makes the native theme current
// (the old look stays when none loads), any other value clears the theme
// and becomes Tslook. True when the look or the theme changed, so that the
// screen must be redrawn.
bool TsThemeSetLook(uint16_t p_look);
// What lookAndFeel reports: 1 while a theme is current, else Tslook.
uint16_t TsThemeGetLook();

// [SECTION] Drawing records of the native theme

// The kinds of record.
enum TsThemeDrawType : uint32_t
{
    kTsThemeDrawTypeSlider = 0, // slider track with its tick marks
    kTsThemeDrawTypeScrollbar = 1,
    kTsThemeDrawTypeProgress = 2,
    kTsThemeDrawTypeButton = 3,
    kTsThemeDrawTypeFrame = 4,
    kTsThemeDrawTypeGroupBox = 5,
    kTsThemeDrawTypeTab = 6,
    kTsThemeDrawTypeTabPane = 7,
    kTsThemeDrawTypeFocusRect = 8,
    kTsThemeDrawTypeBackground = 9,
};

// Values of the records.
enum : uint32_t
{
    kTsThemeStateInactive = 0,
    kTsThemeStateActive = 1,
    kTsThemeStatePressed = 2,
    kTsThemeStatePressedDown = 3,
};
enum : uint16_t
{
    kTsThemeButtonPush = 0,
    kTsThemeButtonCheckBox = 1,
    kTsThemeButtonRadio = 2,
    kTsThemeButtonBevel = 3,
    kTsThemeButtonArrow = 4,
    kTsThemeButtonPopup = 5,
    kTsThemeButtonIncDec = 7,
    kTsThemeButtonSmallCheckBox = 13,
    kTsThemeButtonSmallRadio = 14,
    kTsThemeButtonComboBox = 16,
};
enum : uint16_t
{
    kTsThemeAdornmentNone = 0,
    kTsThemeAdornmentDefault = 1,
    kTsThemeAdornmentIndicatorOnly = 0x20,
    kTsThemeAdornmentDownArrow = 0x80,
};
enum : uint8_t
{
    kTsThemeTrackMediumScrollbar = 0,
    kTsThemeTrackSmallScrollbar = 1,
    kTsThemeTrackMediumSlider = 2,
    kTsThemeTrackMediumProgress = 3,
    kTsThemeTrackLargeProgress = 7,
};
constexpr uint32_t kTsThemeTrackHorizontal = 1;
constexpr uint32_t kTsThemeTrackShowThumb = 4;
enum : uint8_t
{
    kTsThemeTrackEnabled = 0,
    kTsThemeTrackDisabled = 1,
    kTsThemeTrackInactive = 3,
};
enum : uint8_t
{
    kTsThemeTrackPressNone = 0,
    kTsThemeTrackPressRightOutsideArrow = 1,
    kTsThemeTrackPressLeftOutsideArrow = 2,
    kTsThemeTrackPressLeftTrack = 4,
    kTsThemeTrackPressThumb = 8,
    kTsThemeTrackPressRightTrack = 0x10,
    kTsThemeTrackPressLeftInsideArrow = 0x20,
    kTsThemeTrackPressRightInsideArrow = 0x40,
};

// A rectangle by its edges.
struct TsThemeRect
{
    int16_t top, left, bottom, right;
};

// A track: a scrollbar, slider or progress bar.
struct TsThemeTrackInfo
{
    uint8_t kind;
    float x, y, width, height; // the track's bounds
    int32_t min, max, value;
    uint32_t attributes;       // horizontal, show thumb
    uint8_t enable_state;
    uint8_t press_state;       // a scrollbar's pressed part, or a slider's
    uint8_t thumb_direction;   // a slider's: 0 plain, 2 downward
    uint8_t phase;             // a progress bar's animation phase
    int32_t view_size;         // a scrollbar's thumb length
    uint32_t tick_count;       // a slider's tick marks
};

// The arrows of a scrollbar's track, one at each end, as long as the track
// is thick; a track too short for both and a thumb has arrows of half its
// length. 0 for the other kinds of track. The thumb moves between them.
inline int32_t TsThemeTrackArrowSize(const TsThemeTrackInfo &p_track)
{
    if (p_track.kind != kTsThemeTrackMediumScrollbar && p_track.kind != kTsThemeTrackSmallScrollbar)
        return 0;
    bool t_horizontal = (p_track.attributes & kTsThemeTrackHorizontal) != 0;
    int32_t t_length = int32_t(t_horizontal ? p_track.width : p_track.height);
    int32_t t_thick = int32_t(t_horizontal ? p_track.height : p_track.width);
    if (t_length <= 0 || t_thick <= 0)
        return 0;
    return t_length > 2 * t_thick ? t_thick : t_length / 2;
}

// One record: the bounds the part is drawn in, then the fields of its kind.
struct TsThemeDrawInfo
{
    TsRectangle bounds;
    union
    {
        struct
        {
            TsThemeRect rect;
            uint16_t kind;
            uint32_t state;
            uint16_t value;     // 0 off, 1 on
            uint16_t adornment;
            double animation_start;
            double animation_current;
        } button;
        struct
        {
            TsThemeRect rect;
            uint32_t state;
            uint8_t kind;
        } frame;
        struct
        {
            TsThemeRect rect;
            uint32_t state;
            uint8_t opaque;
            uint8_t secondary;
        } group;
        struct
        {
            TsThemeRect rect;
            uint8_t disabled, selected, pressed, first, last;
        } tab;
        struct
        {
            TsThemeRect rect;
            uint32_t state;
        } pane;
        struct
        {
            TsThemeRect rect;
            uint8_t has_focus;
        } focus;
        struct
        {
            TsThemeRect rect;
            uint32_t state;
        } background;
        TsThemeTrackInfo track;
    };
};

// [SECTION] The renderer the platform provides

// Draws record [p_info] of kind [p_type] into [x_raster] (premultiplied
// ARGB, cleared by the caller): the raster's pixel (0, 0) is the device
// point ([p_origin_x], [p_origin_y]) and device units are [p_scale] times
// the record's. False when it cannot draw.
struct TsThemeRenderer
{
    bool (*draw_part)(uint32_t p_type, const TsThemeDrawInfo &p_info, const TsGRaster &x_raster, float p_scale,
                      int32_t p_origin_x, int32_t p_origin_y);
    // The platform's measure of [p_metric]; false when it has none and the
    // theme's own table answers.
    bool (*get_metric)(TsWidgetMetric p_metric, int32_t &r_value);
    // The colour the platform fills selected text with; false (or null)
    // when it has none.
    bool (*get_selection_color)(TsColor &r_color);
};
// Set by the platform's GTK backend (platform/gtk/) when it starts with a
// display, cleared when it ends; null without a display, so that the native
// theme does not load.
extern const TsThemeRenderer *Tsthemerenderer;

// The drawing context's theme hook: renders [p_info] at the context's
// resolution (twice the size under a pure scale above 1, else 1:1) into a
// transparent raster and composites it over the record's bounds. False when
// the raster cannot be made or no renderer draws it.
bool TsThemeDraw(TsGContextRef p_context, uint32_t p_type, const TsThemeDrawInfo *p_info);

#endif
