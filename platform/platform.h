// The platform layer's seam: the TsPlatform* functions the engine calls for
// windows, input state, screens, cursors, surfaces, the pasteboard and the
// event wait, and the callbacks through which every platform report reaches
// the engine. Two implementations sit under it (platform/headless/ and
// platform/gtk/); TsPlatformSetBackend chooses one before any other call.

#ifndef TS_PLATFORM_PLATFORM_H
#define TS_PLATFORM_PLATFORM_H

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "script/geometry_types.h"

#include <cstddef>
#include <cstdint>

class TsPlatformWindow;
class TsPlatformSurface;
struct TsPlatformBackend;
// The cursor handle shares its name with start-up's opaque declaration.
struct __TsPlatformCursor;
typedef __TsPlatformCursor TsPlatformCursor;
struct TsPlatformPasteboard;
struct TsPlatformWindowMask;
struct TsPlatformMenu;

typedef TsPlatformWindow *TsPlatformWindowRef;
typedef TsPlatformSurface *TsPlatformSurfaceRef;
typedef struct __TsPlatformCursor *TsPlatformCursorRef;
typedef TsPlatformPasteboard *TsPlatformPasteboardRef;
typedef TsPlatformWindowMask *TsPlatformWindowMaskRef;
typedef TsPlatformMenu *TsPlatformMenuRef;

// The engine's region of integer rectangles: a graphics-library region.
typedef TsGRegionRef TsRegionRef;

// Text ranges (TsRange, the foundation's) count UTF-16 code units; offset
// 0xFFFFFFFF with length 0 is no range.
const uindex_t kTsPlatformNoRangeOffset = 0xFFFFFFFF;

// [SECTION] Backend

// Makes [backend] the implementation every call below goes to and runs its
// initialisation; false (and no backend) when that fails. A null [backend]
// finalises the current one and leaves none.
[[nodiscard]] bool TsPlatformSetBackend(const TsPlatformBackend *p_backend);
// The backend in use, or null.
const TsPlatformBackend *TsPlatformGetBackend();
// The name of the backend in use ("headless", "gtk"), or "none".
const char *TsPlatformGetBackendName();

// [SECTION] Property types

// The type code passed with every platform property get and set: it tells
// what the caller passes; receivers read the value by property id.
enum TsPlatformPropertyType : uint32_t
{
    kTsPlatformPropertyTypeBool = 1,
    kTsPlatformPropertyTypeUInt16 = 2,
    kTsPlatformPropertyTypeUInt32 = 4,
    kTsPlatformPropertyTypeFloat = 5,
    kTsPlatformPropertyTypeDouble = 6,
    kTsPlatformPropertyTypeRectangle = 7,
    kTsPlatformPropertyTypePlayerString = 9,
    kTsPlatformPropertyTypeString = 10,
    kTsPlatformPropertyTypeWindowStyle = 11,
    kTsPlatformPropertyTypeWindowMask = 12,
    kTsPlatformPropertyTypeMenu = 13,
    kTsPlatformPropertyTypeAccelerator = 14,
    kTsPlatformPropertyTypeMenuItemHighlight = 15,
    kTsPlatformPropertyTypeMenuItemAction = 16,
    kTsPlatformPropertyTypeBitSet = 18,
    kTsPlatformPropertyTypeVRConstraints = 19,
    kTsPlatformPropertyTypeCursor = 20,
    kTsPlatformPropertyTypeArray = 21,
};

// [SECTION] Regions

typedef bool (*TsRegionForEachRectCallback)(void *p_context, const TsRectangle &p_rectangle);

// Creates an empty region in [r_region]; false when memory runs out.
[[nodiscard]] bool TsRegionCreate(TsRegionRef &r_region);
// Frees [region]; null is ignored.
void TsRegionDestroy(TsRegionRef p_region);
// The bounding rectangle of [region], each field truncated to 16 bits.
TsRectangle TsRegionGetBoundingBox(TsRegionRef p_region);
bool TsRegionIsEmpty(TsRegionRef p_region);
[[nodiscard]] bool TsRegionSetEmpty(TsRegionRef p_region);
// Makes [region] exactly [rectangle]; a zero-width one gives an empty region.
[[nodiscard]] bool TsRegionSetRect(TsRegionRef p_region, const TsRectangle &p_rectangle);
[[nodiscard]] bool TsRegionIncludeRect(TsRegionRef p_region, const TsRectangle &p_rectangle);
[[nodiscard]] bool TsRegionAddRegion(TsRegionRef p_region, TsRegionRef p_other);
// Sets [destination] to [first] united with [second]; false (and
// [destination] unchanged) when any step fails.
[[nodiscard]] bool TsRegionUnion(TsRegionRef p_destination, TsRegionRef p_first, TsRegionRef p_second);
// A new region in [r_region] holding [region] under [transform].
[[nodiscard]] bool TsRegionTransform(TsRegionRef p_region, const TsGAffineTransform &p_transform, TsRegionRef &r_region);
// Calls [callback] ([context], rectangle) for each rectangle of [region];
// stops when it answers false; answers the walk's result.
bool TsRegionForEachRect(TsRegionRef p_region, TsRegionForEachRectCallback p_callback, void *p_context);

// [SECTION] Windows

enum TsPlatformWindowStyle : uint32_t
{
    kTsPlatformWindowStyleNone = 0,
    kTsPlatformWindowStyleDocument = 1,
    kTsPlatformWindowStylePalette = 2,
    kTsPlatformWindowStyleDialog = 3,
    kTsPlatformWindowStyleUtility = 4,
    kTsPlatformWindowStylePopUp = 5,
    kTsPlatformWindowStyleToolTip = 6,
};

enum TsPlatformWindowProperty : uint32_t
{
    kTsPlatformWindowPropertyTitle = 1,             // string, readable (a new reference)
    kTsPlatformWindowPropertyStyle = 2,             // window style, readable
    kTsPlatformWindowPropertyOpacity = 3,           // float
    kTsPlatformWindowPropertyMask = 4,              // window mask (null allowed)
    kTsPlatformWindowPropertyFrameRect = 5,         // rectangle, readable
    kTsPlatformWindowPropertyContentRect = 6,       // rectangle, readable
    kTsPlatformWindowPropertyHasTitleWidget = 7,    // bool
    kTsPlatformWindowPropertyHasCloseWidget = 8,    // bool
    kTsPlatformWindowPropertyHasCollapseWidget = 9, // bool
    kTsPlatformWindowPropertyHasZoomWidget = 10,    // bool
    kTsPlatformWindowPropertyHasSizeWidget = 11,    // bool, readable
    kTsPlatformWindowPropertyHasShadow = 12,        // bool
    kTsPlatformWindowPropertyHasModifiedMark = 13,  // bool
    kTsPlatformWindowPropertyUseLiveResizing = 14,  // bool
    kTsPlatformWindowPropertySystemId = 15,         // unsigned 32-bit, read only
    kTsPlatformWindowPropertyCursor = 16,           // cursor (null allowed), readable (borrowed)
    kTsPlatformWindowPropertyHideOnSuspend = 17,    // bool
    kTsPlatformWindowPropertyIgnoreMouseEvents = 18, // bool
};

// Creates an unrealized, invisible window of the backend with one reference:
// style document, opacity 1, everything else empty. False without a backend
// or memory.
[[nodiscard]] bool TsPlatformCreateWindow(TsPlatformWindowRef &r_window);
void TsPlatformRetainWindow(TsPlatformWindowRef p_window);
// Drops a reference; the last one destroys the window and its native window.
void TsPlatformReleaseWindow(TsPlatformWindowRef p_window);

void TsPlatformShowWindow(TsPlatformWindowRef p_window);
// Shows [window] as a sheet of [parent]; a hidden parent, or one whose style
// is not 1 to 4, refuses it with the WindowClose callback.
void TsPlatformShowWindowAsSheet(TsPlatformWindowRef p_window, TsPlatformWindowRef p_parent);
void TsPlatformHideWindow(TsPlatformWindowRef p_window);
void TsPlatformFocusWindow(TsPlatformWindowRef p_window);
void TsPlatformRaiseWindow(TsPlatformWindowRef p_window);
void TsPlatformIconifyWindow(TsPlatformWindowRef p_window);
void TsPlatformUniconifyWindow(TsPlatformWindowRef p_window);
// Redraws the dirty region now (through the WindowRedraw callback) and
// empties it; nothing for a hidden window or an empty region.
void TsPlatformUpdateWindow(TsPlatformWindowRef p_window);
// Adds [region] (window coordinates), or with null the whole content, to the
// dirty region; ignored while the window is hidden.
void TsPlatformInvalidateWindow(TsPlatformWindowRef p_window, TsRegionRef p_region);
void TsPlatformConfigureTextInputInWindow(TsPlatformWindowRef p_window, bool p_enabled);
void TsPlatformResetTextInputInWindow(TsPlatformWindowRef p_window);
bool TsPlatformIsWindowVisible(TsPlatformWindowRef p_window);
void TsPlatformMapPointFromScreenToWindow(TsPlatformWindowRef p_window, TsPoint p_screen_point, TsPoint &r_window_point);
void TsPlatformMapPointFromWindowToScreen(TsPlatformWindowRef p_window, TsPoint p_window_point, TsPoint &r_screen_point);
// Sets property [property] from [value] (of [type]); then the native window
// follows. An id the window does not handle is ignored.
void TsPlatformSetWindowProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, const void *p_value);
// Reads property [property] into [r_value]; a property that is not readable
// leaves [r_value] as it was.
void TsPlatformGetWindowProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, TsPlatformPropertyType p_type, void *r_value);
void TsPlatformSetWindowBoolProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, bool p_value);
void TsPlatformSetWindowFloatProperty(TsPlatformWindowRef p_window, TsPlatformWindowProperty p_property, float p_value);
// The content rectangle, in engine screen coordinates.
void TsPlatformSetWindowContentRect(TsPlatformWindowRef p_window, TsRectangle p_rectangle);
void TsPlatformGetWindowContentRect(TsPlatformWindowRef p_window, TsRectangle &r_rectangle);
// The frame rectangle (content and decorations), in screen coordinates.
void TsPlatformSetWindowFrameRect(TsPlatformWindowRef p_window, TsRectangle p_rectangle);
void TsPlatformGetWindowFrameRect(TsPlatformWindowRef p_window, TsRectangle &r_rectangle);
// Moves the keyboard focus to the window's content ([view id] 0) or to the
// native view of that id; the backends here embed no native views, so every
// id focuses the content.
void TsPlatformSwitchFocusToView(TsPlatformWindowRef p_window, uint32_t p_view_id);

// A shaped window's 8-bit alpha mask; takes ownership of [alpha] (allocated
// with the foundation's allocator), also when it fails (null in [r_mask]).
[[nodiscard]] bool TsPlatformWindowMaskCreateWithAlphaAndRelease(uint32_t p_width, uint32_t p_height, uint32_t p_stride, void *p_alpha, TsPlatformWindowMaskRef &r_mask);
void TsPlatformWindowMaskRetain(TsPlatformWindowMaskRef p_mask);
void TsPlatformWindowMaskRelease(TsPlatformWindowMaskRef p_mask);

// [SECTION] Surfaces

// Locks [area] (window coordinates) of the surface as a graphics context
// over the pass's back buffer, clipped to the area and the redraw region.
[[nodiscard]] bool TsPlatformSurfaceLockGraphics(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGContextRef &r_context, TsGRaster &r_raster);
void TsPlatformSurfaceUnlockGraphics(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGContextRef p_context, TsGRaster &p_raster);
// Locks the part of [area] that lies in the redraw region's bounds as raw
// premultiplied pixels; [r_locked] is that part. False when it is empty.
[[nodiscard]] bool TsPlatformSurfaceLockPixels(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGRaster &r_raster, TsGIntegerRectangle &r_locked);
void TsPlatformSurfaceUnlockPixels(TsPlatformSurfaceRef p_surface, const TsGIntegerRectangle &p_area, TsGRaster &p_raster);
// No native drawing context crosses this seam: both answer false / nothing.
[[nodiscard]] bool TsPlatformSurfaceLockSystemContext(TsPlatformSurfaceRef p_surface, void *&r_context);
void TsPlatformSurfaceUnlockSystemContext(TsPlatformSurfaceRef p_surface);
// Draws [image]'s [source] part into [destination] with [alpha] and [blend].
[[nodiscard]] bool TsPlatformSurfaceComposite(TsPlatformSurfaceRef p_surface, TsGRectangle p_destination, TsGImageRef p_image, TsGRectangle p_source, float p_alpha, TsGBlendMode p_blend);
float TsPlatformSurfaceGetBackingScaleFactor(TsPlatformSurfaceRef p_surface);

// [SECTION] Colour transforms

// The colour space an image names for its pixels.
enum TsColorSpaceType : uint32_t
{
    kTsColorSpaceCalibratedRGB = 1,
    kTsColorSpaceSRGB = 2,
    kTsColorSpaceICC = 3,
};

// Chromaticities (x, y) of the white point and the primaries, and the
// encoding gamma (0.45455 for pixels that decode with 2.2).
struct TsColorSpaceCalibrated
{
    double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y;
    double gamma;
};

// An ICC profile's bytes, borrowed for the creation.
struct TsColorSpaceProfile
{
    const void *data;
    uint32_t size;
};

// The type and the data of that type.
struct TsColorSpaceInfo
{
    TsColorSpaceType type;
    TsColorSpaceCalibrated calibrated; // type calibrated RGB
    TsColorSpaceProfile icc;           // type ICC
};

struct TsPlatformColorTransform;
typedef TsPlatformColorTransform *TsPlatformColorTransformRef;

// Both do nothing; kept for the application's start-up and shut-down.
bool TsPlatformInitializeColorTransform();
void TsPlatformFinalizeColorTransform();
// A transform from [info]'s space to the engine's image colour space
// (sRGB); false (and null) when the space is not valid: a gamma of 0, a
// profile that cannot be read or is neither RGB nor CMYK, an unknown type.
[[nodiscard]] bool TsPlatformCreateColorTransform(const TsColorSpaceInfo &p_info, TsPlatformColorTransformRef &r_transform);
// Null is ignored by both.
void TsPlatformRetainColorTransform(TsPlatformColorTransformRef p_transform);
void TsPlatformReleaseColorTransform(TsPlatformColorTransformRef p_transform);
// Converts [bitmap]'s straight-colour 32-bit pixels in place, keeping each
// alpha byte; false, with the bitmap as it was, for a null transform or a
// raster of another format.
[[nodiscard]] bool TsPlatformApplyColorTransform(TsPlatformColorTransformRef p_transform, TsGRaster &x_bitmap);

// [SECTION] Event wait, modal loops, scheduled callbacks

// Runs the callbacks scheduled since the last wait, then waits up to
// [duration] seconds for one platform event and dispatches it; true when an
// event was dispatched. [blocking] true fetches only wake-ups (no input is
// dispatched). The wait also ends when a descriptor of the engine's own
// (signals, the shell, sockets) becomes ready. Never busy-waits.
bool TsPlatformWaitForEvent(double p_duration, bool p_blocking);
// Any thread: ends the current or next platform wait; at most one wake-up
// is posted per wait however often it is called.
void TsPlatformBreakWait();
typedef void (*TsPlatformCallback)(void *p_context);
// Any thread: runs [callback] ([context]) on the main thread at the start of
// the next platform wait, in scheduling order; false when memory runs out.
bool TsPlatformScheduleCallback(TsPlatformCallback p_callback, void *p_context);
// While disabled, the platform wait returns false at once. Not counted.
void TsPlatformEnableEventChecking();
void TsPlatformDisableEventChecking();
bool TsPlatformIsEventCheckingEnabled();
// Keeps [window] alive until the end of the event being dispatched (or the
// next drain when no event is being dispatched).
void TsPlatformWindowDeathGrip(TsPlatformWindowRef p_window);
// Releases the grips taken so far; the wait does this after each dispatch.
void TsPlatformDrainDeathGrips();
// A modal loop for a dialog window: shown with Begin, ended with End. A
// window ending while one above it is still modal stays until those end.
void TsPlatformBeginModalSession(TsPlatformWindowRef p_window);
void TsPlatformEndModalSession(TsPlatformWindowRef p_window);
// The number of modal loop records (ended ones not yet popped included).
uindex_t TsPlatformGetModalSessionCount();
// The abort key (Control and the key that types a full stop) is watched by
// a thread of its own between Initialize and Finalize, every quarter
// second; GetAbortKeyPressed answers whether it was seen since the last
// call, and clears that.
bool TsPlatformInitializeAbortKey();
void TsPlatformFinalizeAbortKey();
bool TsPlatformGetAbortKeyPressed();
// The platform's clock in seconds (monotonic; the headless one can be driven).
double TsPlatformGetTime();

// [SECTION] Input state, screens and cursors

enum TsPlatformModifier : uint32_t
{
    kTsPlatformModifierShift = 1 << 0,
    kTsPlatformModifierCommand = 1 << 1,
    kTsPlatformModifierOption = 1 << 2,
    kTsPlatformModifierControl = 1 << 3,
    kTsPlatformModifierCapsLock = 1 << 4,
};

// Button 0: any pressed; 1 left; 2 middle; 3 right; n from 4 bit n - 1.
bool TsPlatformGetMouseButtonState(uindex_t p_button);
// The platform modifier mask last reported.
uint32_t TsPlatformGetModifiersState();
// The mouse position in engine screen coordinates.
void TsPlatformGetMousePosition(TsPoint &r_point);
void TsPlatformSetMousePosition(TsPoint p_point);
// The visible window of ours whose content (grown by one pixel) holds
// [point], front-most first; null when none.
void TsPlatformGetWindowAtPoint(TsPoint p_point, TsPlatformWindowRef &r_window);
// The keys held down now, each as its keysym with no modifier, ascending, in
// a new array the caller frees with TsMemoryDeleteArray; false when it
// cannot be made.
[[nodiscard]] bool TsPlatformGetKeyState(uint32_t *&r_keys, uindex_t &r_count);
// Takes a click of [button] (0 any, 1 left, 2 middle, 3 right) waiting in
// the event queue, press and release, out of it, with the pointer motion
// queued before the release; [r_position] is where it was released (screen
// coordinates). False when no whole click waits.
bool TsPlatformGetMouseClick(uint32_t p_button, TsPoint &r_position);
// Our window whose system id (window property 15) is [id]; false when none.
bool TsPlatformGetWindowWithId(uint32_t p_id, TsPlatformWindowRef &r_window);
// The time of the current event in milliseconds.
uint32_t TsPlatformGetEventTime();
// Removes queued input events: mask 1 mouse downs, 2 mouse ups, 4 key downs,
// 8 key ups.
void TsPlatformFlushEvents(uint32_t p_mask);
void TsPlatformBeep();
void TsPlatformGetScreenCount(uindex_t &r_count);
[[nodiscard]] bool TsPlatformGetScreenViewport(uindex_t p_index, TsRectangle &r_viewport);
[[nodiscard]] bool TsPlatformGetScreenWorkarea(uindex_t p_index, TsRectangle &r_workarea);
[[nodiscard]] bool TsPlatformGetScreenPixelScale(uindex_t p_index, float &r_scale);

enum TsPlatformSystemProperty : uint32_t
{
    kTsPlatformSystemPropertyDoubleClickInterval = 1, // 16-bit milliseconds
    kTsPlatformSystemPropertyCaretBlinkInterval = 2,  // 16-bit milliseconds
    kTsPlatformSystemPropertyHiliteColor = 3,         // TsColor
    kTsPlatformSystemPropertyAccentColor = 4,         // TsColor
    kTsPlatformSystemPropertyMaximumCursorSize = 5,   // 32-bit
    kTsPlatformSystemPropertyCursorImageSupport = 6,  // 32-bit: 3 colour and alpha
};
// Reads a system property; an unknown one leaves [r_value] as it was.
void TsPlatformGetSystemProperty(TsPlatformSystemProperty p_property, TsPlatformPropertyType p_type, void *r_value);

// Keeps the mouse with the window under it while a button is down, and with
// [window] after a grab until the ungrab.
void TsPlatformGrabPointer(TsPlatformWindowRef p_window);
void TsPlatformUngrabPointer();

// The backdrop: [window] (null for none, one reference held) is kept behind
// every other window of the engine, and is the window at a point only
// where no other window is.
void TsPlatformConfigureBackdrop(TsPlatformWindowRef p_window);
// Whether [window] is the backdrop.
bool TsPlatformIsBackdrop(TsPlatformWindowRef p_window);

enum TsPlatformStandardCursor : uint32_t
{
    kTsPlatformStandardCursorArrow = 1,
    kTsPlatformStandardCursorWatch = 2,
    kTsPlatformStandardCursorCross = 3,
    kTsPlatformStandardCursorIBeam = 4,
};
[[nodiscard]] bool TsPlatformCreateStandardCursor(TsPlatformStandardCursor p_kind, TsPlatformCursorRef &r_cursor);
// A cursor of [raster] (premultiplied 32-bit) with its hot spot clamped into it.
[[nodiscard]] bool TsPlatformCreateCustomCursor(const TsGRaster &p_raster, TsPoint p_hot_spot, TsPlatformCursorRef &r_cursor);
void TsPlatformRetainCursor(TsPlatformCursorRef p_cursor);
void TsPlatformReleaseCursor(TsPlatformCursorRef p_cursor);
void TsPlatformShowCursor(TsPlatformCursorRef p_cursor);
void TsPlatformHideCursor();
void TsPlatformHideCursorUntilMouseMoves();

// [SECTION] Pasteboard and drag

enum TsPlatformPasteboardFlavor : uint32_t
{
    kTsPlatformPasteboardFlavorUTF8 = 1,
    kTsPlatformPasteboardFlavorRTF = 2,
    kTsPlatformPasteboardFlavorHTML = 3,
    kTsPlatformPasteboardFlavorPNG = 4,
    kTsPlatformPasteboardFlavorJPEG = 5,
    kTsPlatformPasteboardFlavorGIF = 6,
    kTsPlatformPasteboardFlavorFiles = 7,   // one path per line
    kTsPlatformPasteboardFlavorObjects = 8, // the engine's pickled objects
};

enum TsPlatformDragOperation : uint32_t
{
    kTsPlatformDragOperationNone = 0,
    kTsPlatformDragOperationCopy = 1,
    kTsPlatformDragOperationLink = 2,
    kTsPlatformDragOperationMove = 4,
};

// The system clipboard, a new reference.
[[nodiscard]] bool TsPlatformGetClipboard(TsPlatformPasteboardRef &r_pasteboard);
// The pasteboard of the current drag, a new reference.
[[nodiscard]] bool TsPlatformGetDragboard(TsPlatformPasteboardRef &r_pasteboard);
// The selection pasteboard (X11's PRIMARY selection: the text last
// selected, which a middle click pastes); false, and none, when the
// backend has none.
bool TsPlatformHasSelection();
[[nodiscard]] bool TsPlatformGetSelection(TsPlatformPasteboardRef &r_pasteboard);
void TsPlatformPasteboardRetain(TsPlatformPasteboardRef p_pasteboard);
void TsPlatformPasteboardRelease(TsPlatformPasteboardRef p_pasteboard);
// A number that changes whenever the contents change.
uint32_t TsPlatformPasteboardGetGeneration(TsPlatformPasteboardRef p_pasteboard);
void TsPlatformPasteboardClear(TsPlatformPasteboardRef p_pasteboard);
// The flavours on offer, each once, in a new array the caller frees with
// TsMemoryDeleteArray; false when they cannot be read.
[[nodiscard]] bool TsPlatformPasteboardQuery(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor *&r_flavors, uindex_t &r_count);
// The data in [flavor], in a new block the caller frees with
// TsMemoryDeallocate; false when the flavour is not on offer.
[[nodiscard]] bool TsPlatformPasteboardFetch(TsPlatformPasteboardRef p_pasteboard, TsPlatformPasteboardFlavor p_flavor, void *&r_bytes, size_t &r_length);
// Offers [flavors]; the data is asked for through the PasteboardResolve
// callback with [handle] when someone wants it (file paths at once).
[[nodiscard]] bool TsPlatformPasteboardStore(TsPlatformPasteboardRef p_pasteboard, const TsPlatformPasteboardFlavor *p_flavors, uindex_t p_count, void *p_handle);
// Runs a drag of the dragboard's contents from [window], showing [image]
// (premultiplied; null: none) with the pointer at [image_offset] in it;
// the operation the drop chose, or none.
void TsPlatformDoDragDrop(TsPlatformWindowRef p_window, uint32_t p_allowed, const TsGRaster *p_image, const TsPoint *p_image_offset, TsPlatformDragOperation &r_operation);

// [SECTION] Screen snapshots

// Each captures what the screen shows now into a new premultiplied raster
// (pixels from TsMemoryAllocate, freed with TsMemoryDeallocate), stretched
// to [size] ({width, height}) when given, else at the captured size. They
// answer false, leaving [r_bitmap] untouched, when the window system lets
// no client read the screen (Wayland, no display) or the window is not
// one of ours.
// [area] of the screen, in screen coordinates.
[[nodiscard]] bool TsPlatformScreenSnapshot(TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_bitmap);
// The content of our window whose system id (window property 15) is [id].
[[nodiscard]] bool TsPlatformScreenSnapshotOfWindow(uint32_t p_id, const TsPoint *p_size, TsGRaster &r_bitmap);
// [area] relative to the top left of that window's content.
[[nodiscard]] bool TsPlatformScreenSnapshotOfWindowArea(uint32_t p_id, TsRectangle p_area, const TsPoint *p_size, TsGRaster &r_bitmap);
// An area the user drags out: not offered by these backends (false).
[[nodiscard]] bool TsPlatformScreenSnapshotOfUserArea(const TsPoint *p_size, TsGRaster &r_bitmap);
// The screen interface's snapshot: with a window id, [area] of it when
// its width and height are not zero, else all of it; without, [area] of
// the screen when not empty, else an area the user drags out.
[[nodiscard]] bool TsPlatformScreenSnapshotFor(TsRectangle p_area, uint32_t p_id, const TsPoint *p_size, TsGRaster &r_bitmap);

// [SECTION] Dialogs

enum TsPlatformFileDialogKind : uint32_t
{
    kTsPlatformFileDialogKindSave = 0,
    kTsPlatformFileDialogKindOpen = 1,
    kTsPlatformFileDialogKindOpenMultiple = 2,
    kTsPlatformFileDialogKindFolder = 3,
};

// A dialog's state: open while the user has not closed it.
enum TsPlatformDialogState : uint32_t
{
    kTsPlatformDialogStateOpen = 0,
    kTsPlatformDialogStateConfirmed = 2,
    kTsPlatformDialogStateCancelled = 3,
};

// Whether the backend has the system's file and colour dialogs.
bool TsPlatformHasDialogs();

// [SECTION] Process entry

// Runs the application: initialises the foundation library, sends
// ApplicationStartup with the arguments and environment as strings, then
// ApplicationRun until it says stop, then ApplicationShutdown; answers the
// exit code. A failed start-up prints "Startup error - <text>" on standard
// error when there is a text and answers its code; a failed foundation
// initialisation answers -1.
int TsPlatformRunApplication(int p_argc, const char *const *p_argv, const char *const *p_envp);

#endif
