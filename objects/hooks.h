// The hooks of the objects floor: what the object model asks of the floors
// above it (the screen's colour names, object references parsed by the
// chunk expressions, the library stacks, the field text's style runs, the
// socket table's upkeep, the scripted move a control's end stops, the
// screen's displays and their pixel scales, the dispatcher's services to
// stacks). Each is a plain function pointer or a table of them, null until
// its owner installs it; who sets each and when is said with it.
// (What a stack asks of the window system for its window is a table of its
// own, in objects/stack_window.h.) Nothing here includes a floor above.

#ifndef TS_OBJECTS_HOOKS_H
#define TS_OBJECTS_HOOKS_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"
#include "system/system.h"
#include "graphics/graphics.h"

class TsCdata;
class TsContext;
class TsDLlist;
class TsObjectVisitor;
struct TsHcStyleRun;
enum TsVisitStyle : int;
enum TsTransferType : uint32_t;
class TsControl;
class TsFont;
class TsExecContext;
class TsObject;
class TsPlatformWindow;
class TsStack;
struct TsLinkAtts;

// [SECTION] Set by the screen interface's install (TsUIDCInstallHooks,
// startup/uidc.cpp, from TsStartupInstallHooks) at program start, but for
// the two colours.

// The screen's colour parser, which knows the colour names: installed by
// the screen interface. For a colour name or "#" form [r_name] receives a
// new reference to the text; otherwise it is left null.
typedef bool (*TsObjectParseColorHook)(TsStringRef p_text, TsColor &r_color, TsStringRef *r_name);
extern TsObjectParseColorHook Tsobjectparsecolorhook;

// The interface's hilite and accent colours, which objects fall back on
// when they draw: pointed at the interface globals by their reset
// (startup/interface_globals.cpp). While null the hilite colour is dark
// blue (0, 0, 0x8080) and the accent colour black.
extern const TsColor *Tsobjecthilitecolor;
extern const TsColor *Tsobjectaccentcolor;

// The 0-based index of the display nearest to [p_rect] (screen
// coordinates): installed by TsUIDCInstallHooks at program start. False
// when there is no display (the bare screen lists none), and while null.
typedef bool (*TsObjectNearestDisplayHook)(const TsRectangle &p_rect, uint32_t &r_index);
extern TsObjectNearestDisplayHook Tsobjectnearestdisplayhook;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start, over the font services.

// The ascent and descent of [p_object]'s effective font, in points. While
// null they follow from the font size alone, as for a font the platform
// cannot give.
typedef void (*TsObjectFontMetricsHook)(TsObject *p_object, int32_t &r_ascent, int32_t &r_descent);
extern TsObjectFontMetricsHook Tsobjectfontmetricshook;

// [SECTION] Set by TsFunctionsInstallHooks (commands/engine_hooks.cpp), over
// the chunk expressions, at program start.

// Resolves a text that is a whole object reference with literal selectors
// only (nothing in it runs): installed by the chunk expressions, which
// parse references. False when the text names no object.
typedef bool (*TsObjectResolveReferenceHook)(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object);
extern TsObjectResolveReferenceHook Tsobjectresolvereferencehook;

// [SECTION] Set by TsStartupInstallHooks (TsDispatchInstallStackHooks,
// startup/dispatch.cpp) at program start.

// Called as a stack is destroyed, so that the lists kept above the object
// model (the library stacks in use, those of whatever dispatcher exists)
// drop it; null when none is installed.
typedef void (*TsObjectStackGoneHook)(TsObject *p_stack);
extern TsObjectStackGoneHook Tsstackgonehook;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start.

// Makes an empty image control (the images floor's); while null, images are
// kept in the least form of control_kinds.h.
typedef TsControl *(*TsObjectCreateImageHook)();
extern TsObjectCreateImageHook Tsobjectcreateimagehook;
// Gives [p_image], an image the hook above made, [p_width] × [p_height]
// straight 0xAARRGGBB [p_pixels] (rows without padding) as its stored data,
// compressed without dithering, and the hot spot ([p_xhot], [p_yhot]);
// false when they could not be stored. While null, images made by the
// object model (classic stack pictures) keep no pixels.
typedef bool (*TsObjectSetImagePixelsHook)(TsControl *p_image, const uint32_t *p_pixels, uint32_t p_width, uint32_t p_height,
                                           int16_t p_xhot, int16_t p_yhot);
extern TsObjectSetImagePixelsHook Tsobjectsetimagepixelshook;

// Makes an empty button (the controls floor's); while null, buttons are
// kept in the least form of control_kinds.h.
typedef TsControl *(*TsObjectCreateButtonHook)();
extern TsObjectCreateButtonHook Tsobjectcreatebuttonhook;

// Makes an empty field (the text floor's); while null, fields are kept in
// the least form of control_kinds.h. Set by commands/engine_hooks.cpp.
typedef TsControl *(*TsObjectCreateFieldHook)();
extern TsObjectCreateFieldHook Tsobjectcreatefieldhook;

// Makes an empty scrollbar, colour palette, magnifier or EPS control of
// type [p_type] (the controls floor's), or answers null for another type;
// while null, those kinds are kept in the least form of control_kinds.h.
typedef TsControl *(*TsObjectCreateSmallControlHook)(uint32_t p_type);
extern TsObjectCreateSmallControlHook Tsobjectcreatesmallcontrolhook;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start: text drawn in an object's effective font (a group's
// label). While null the text measures 0 wide and is not drawn.

// The advance width of [p_text] in [p_object]'s effective font, through
// the device transform of its stack.
typedef int32_t (*TsObjectMeasureTextHook)(TsObject *p_object, TsStringRef p_text);
extern TsObjectMeasureTextHook Tsobjectmeasuretexthook;
// Draws [p_text] baseline-left at ([p_x], [p_y]) in [p_object]'s
// effective font, in what [p_context] has loaded.
typedef void (*TsObjectDrawTextHook)(TsObject *p_object, TsContext *p_context, int16_t p_x, int16_t p_y, TsStringRef p_text);
extern TsObjectDrawTextHook Tsobjectdrawtexthook;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start: the fonts of the text floor, which objects map while
// open. While create is null no object holds a font.
struct TsObjectFontHooks
{
    // A font of [p_name], text style word [p_style] (with 0x20, printer
    // metrics, added when [p_printer]) and [p_size]: one reference the
    // caller releases; null when it cannot be made.
    TsFont *(*create)(TsNameRef p_name, uint16_t p_style, uint16_t p_size, bool p_printer);
    TsFont *(*retain)(TsFont *p_font);
    void (*release)(TsFont *p_font);
    bool (*hasprintermetrics)(TsFont *p_font);
    // The advance width of [p_text] under the device transform of
    // [p_object]'s stack.
    int32_t (*measure)(TsFont *p_font, TsObject *p_object, TsStringRef p_text);
    void (*metrics)(TsFont *p_font, int32_t &r_ascent, int32_t &r_descent);
};
extern TsObjectFontHooks Tsobjectfonthooks;

// Makes an empty graphic (the controls floor's); while null, graphics are
// kept in the least form of control_kinds.h.
typedef TsControl *(*TsObjectCreateGraphicHook)();
extern TsObjectCreateGraphicHook Tsobjectcreategraphichook;

// [SECTION] Set by the field text subsystem, when it is built.

// The attributes a style run sets itself (a null name, a 0 size or style
// when it sets none): installed by the field text subsystem, whose runs the
// walk offers as opaque pointers. While null no run is ever offered.
typedef void (*TsLogicalFontTableBlockAttrsHook)(void *p_block, TsNameRef &r_name, uint16_t &r_size,
                                                 uint16_t &r_style);
extern TsLogicalFontTableBlockAttrsHook Tslogicalfonttableblockattrs;

// [SECTION] Set by TsStartupInstallHooks (startup/lifecycle.cpp) at program start.

// What a control asks of the floors above it as it goes. (Its stack, card,
// group, the selection and the layer code it calls directly.) While an
// entry is null its step does nothing.
struct TsControlHooks
{
    // Stops a scripted move of the object without jumping to its end.
    void (*stopmove)(TsObject *p_object);
};
extern TsControlHooks Tscontrolhooks;

// A group's own scrollbars (live scrollbar controls, floor 4): the thumb's
// position read, and set with its size, line step and end, or moved alone.
// Set by commands/engine_hooks.cpp at start-up; while one is null the
// group keeps its scroll offsets without touching the thumbs.
struct TsGroupScrollbarHooks
{
    double (*getthumb)(TsControl *p_bar);
    void (*setthumb)(TsControl *p_bar, double p_position, double p_size, double p_line, double p_end);
    void (*movethumb)(TsControl *p_bar, double p_position);
};
extern TsGroupScrollbarHooks Tsgroupscrollbarhooks;

// [SECTION] Set by TsStartupInstallHooks (TsDispatchInstallInputHooks,
// startup/dispatch_input.cpp) at program start, over whatever screen and
// dispatcher exist.

// What the objects' input handling (stack, card and control events) asks of
// the screen and the dispatcher. While one is null its step
// does nothing (a query answers false).
struct TsObjectInputHooks
{
    // Queues [p_name] for [p_object] after [p_delay] milliseconds; drops
    // the queued messages of [p_object] (of [p_name] only, when given).
    void (*addtimer)(TsObject *p_object, TsNameRef p_name, uint32_t p_delay);
    void (*cancelmessages)(TsObject *p_object, TsNameRef p_name);
    // Whether a drag and drop is over one of the engine's windows.
    bool (*isdragtarget)();
    // The dispatcher pastes the clipboard onto the default stack; false
    // when nothing was pasted.
    bool (*paste)();
    // The menu bar is brought up to date for the stack with the focus.
    void (*updatemenubar)();
    // The window of [p_stack] takes the input focus.
    void (*ensureinputfocus)(TsObject *p_stack);
    // The screen is told that control [p_id] of [p_stack] gained or lost
    // the keyboard focus.
    void (*controlgainedfocus)(TsObject *p_stack, uint32_t p_id);
    void (*controllostfocus)(TsObject *p_stack, uint32_t p_id);
    // The window of [p_stack] shows standard cursor [p_cursor] (an index
    // of the standard cursors), or the cursor a script chose instead.
    void (*setcursor)(TsObject *p_stack, uint32_t p_cursor);
    // Whether the press being handled is the third of a triple click.
    bool (*istripleclick)();
    // A drag and drop over the engine's windows: the drag action becomes
    // none; [p_control] was entered and its "dragEnter" went unhandled when
    // [p_passed] (a field may become the text drop target); [p_control] is
    // being left. Set by the field code (text/field_drop.cpp).
    void (*cleardragaction)();
    void (*dragentered)(TsObject *p_control, bool p_passed);
    void (*dragleaving)(TsObject *p_control);
    // The eyedropper: the colour at ([p_x], [p_y]) of [p_window] becomes
    // the pen (or, with the command key, the brush) colour; false when no
    // colour could be read.
    bool (*dropper)(TsPlatformWindow *p_window, int16_t p_x, int16_t p_y);
    // The dispatcher routes the pointer and keys to [p_object]'s open menu
    // first (the open menu's owner); forgets it.
    void (*addmenu)(TsObject *p_object);
    void (*removemenu)();
};
extern TsObjectInputHooks Tsobjectinputhooks;

// [SECTION] Set by exec's socket layer (exec/sockets.cpp) when it opens its
// first socket.

// The socket layer's work behind IO_cleansockets, IO_findsocket,
// IO_freeobject and IO_destroysockets; null before the first socket opens,
// when the table is empty and there is nothing to clean, find or free.
struct TsSocketTableHooks
{
    double (*clean)(double p_now);
    bool (*find)(TsNameRef p_name, uint16_t &r_index);
    void (*freeobject)(TsObject *p_object);
    void (*destroyall)();
};
extern const TsSocketTableHooks *Tssockethooks;

// [SECTION] Set by TsEngineInstallHooks (commands/engine_hooks.cpp) at
// program start, over the screen interface.

// The number of displays and the pixel scale of display [p_index] of the
// screen's list (not the effective one); 0 displays while null or without
// a screen.
typedef uindex_t (*TsResDisplayCountHook)();
typedef float (*TsResDisplayScaleHook)(uindex_t p_index);
extern TsResDisplayCountHook Tsresdisplaycounthook;
extern TsResDisplayScaleHook Tsresdisplayscalehook;

// [SECTION] Set by TsStartupInstallHooks (startup/lifecycle.cpp) at program
// start, over whatever dispatcher Tsdispatcher holds.

// The services of the dispatcher (above this layer) that stacks reach;
// each may be null.
struct TsStackDispatcherHooks
{
    TsObject *(*getobjid)(uint32_t p_type, uint32_t p_id);
    TsObject *(*getobjname)(uint32_t p_type, TsStringRef p_name);
    TsStack *(*findstackname)(TsNameRef p_name);
    TsStack *(*findstackid)(uint32_t p_id);
    // Forgets and deletes [p_stack], as the main loop's destruction asks.
    void (*destroystack)(TsStack *p_stack);
    // Whether [p_stack] lives outside the main-stack tree (the tooltip).
    bool (*is_transient_stack)(TsStack *p_stack);
    // The home stack, the first main stack; null when none.
    TsStack *(*gethome)();
    // Adds [p_stack] at the end of the main stacks, or takes it out.
    void (*appendstack)(TsStack *p_stack);
    void (*removestack)(TsStack *p_stack);
    // Writes [p_stack] (a main stack) to [p_path], its own file when empty;
    // failures leave their message in the result and answer IO_ERROR.
    IO_stat (*savestack)(TsStack *p_stack, TsStringRef p_path);
};
extern TsStackDispatcherHooks TsStackDispatcher;

// Fills [r_atts] with the engine's link colours (names borrowed), which a
// stack without its own uses: TsStartupInstallHooks installs it; without it a stack sees
// the colours a new engine starts with.
extern void (*Tsstackgloballinkattshook)(TsLinkAtts &r_atts);

// [SECTION] What playing asks of the window: set by the stack windows and
// the card drawing as they are made (the effect rate by the screen
// interface). While view_geometry is null no stack has a window and playing
// only empties the queue. The waits between frames go through Tsscripthooks.wait.

class TsStack;

// A stack window's view: its size, the transform from card coordinates to
// view coordinates and the backing store's pixels per view point.
struct TsStackEffectView
{
    uint32_t width, height;
    TsGAffineTransform transform;
    float scale;
};

struct TsStackEffectHooks
{
    // The view of [p_stack]'s window; false when it has no window or the
    // window is not visible.
    bool (*view_geometry)(TsStack *p_stack, TsStackEffectView &r_view);
    // Hands over the picture snapshotwindow kept (null when none); the
    // stack keeps no snapshot afterwards.
    TsGImageRef (*snapshot_take)(TsStack *p_stack);
    // Keeps [p_image] (a new reference is taken; null for none) as the
    // stack's snapshot until its next update.
    void (*snapshot_keep)(TsStack *p_stack, TsGImageRef p_image);
    // Draws the current card into [p_context], whose transform maps card
    // coordinates to its pixels, over [p_area] (card coordinates).
    void (*card_draw)(TsStack *p_stack, TsGContextRef p_context, const TsGRectangle &p_area);
    // Updates the window at once over [p_region] (view coordinates):
    // [p_render] draws into the window surface (backing-store pixels).
    // False when the window could not be drawn.
    bool (*window_update)(TsStack *p_stack, const TsGIntegerRectangle &p_region,
                          bool (*p_render)(TsGContextRef p_surface, void *p_state), void *p_state);
    // The blend level (0 to 100) the stack asks for and the one its window
    // shows; while null they are taken as equal.
    void (*blend_levels)(TsStack *p_stack, uint8_t &r_level, uint8_t &r_applied);
    // Sets the window's opacity (0 to 255) and notes [p_level] as applied.
    void (*window_setopacity)(TsStack *p_stack, uint8_t p_opacity, uint8_t p_level);
    // The effect rate (the effectRate property, milliseconds): installed by
    // TsUIDCInstallHooks (startup/uidc.cpp) at program start; 2000 while null.
    uint16_t (*effectrate)();
    // The picture of the image object that [p_text] names in [p_stack]
    // (the default stack; "id " and a number, or a name), for the named
    // transitions' image arguments; see TsCoreImageResolvers.
    bool (*findimage)(TsStack *p_stack, TsStringRef p_text, TsGImageRef &r_image);
};
extern TsStackEffectHooks Tsstackeffecthooks;

// [SECTION] Set by the desktop screen interface (platform/screen_dc.cpp) as
// it is made; emptied again when it goes.

struct TsStackWindowHooks
{
    // Makes the window of [p_stack] for its mode, decorations, flags and
    // rectangle (content at [p_rect], screen coordinates), hidden; one
    // reference in [r_window]. False when it cannot be made.
    bool (*realize)(TsStack *p_stack, const TsRectangle &p_rect, TsPlatformWindow *&r_window);
    // Hides the window and drops the stack's reference.
    void (*destroy)(TsPlatformWindow *p_window);
    // Shows the window of [p_stack] (as a sheet of [p_parent] when given).
    void (*show)(TsPlatformWindow *p_window, TsPlatformWindow *p_parent);
    void (*hide)(TsPlatformWindow *p_window);
    void (*raise)(TsPlatformWindow *p_window);
    void (*iconify)(TsPlatformWindow *p_window);
    void (*uniconify)(TsPlatformWindow *p_window);
    bool (*isvisible)(TsPlatformWindow *p_window);
    void (*settitle)(TsPlatformWindow *p_window, TsStringRef p_title);
    // The content rectangle, screen coordinates.
    void (*setcontentrect)(TsPlatformWindow *p_window, const TsRectangle &p_rect);
    void (*getcontentrect)(TsPlatformWindow *p_window, TsRectangle &r_rect);
    // The whole window with its decorations, screen coordinates.
    void (*getframerect)(TsPlatformWindow *p_window, TsRectangle &r_rect);
    // The window's number, as the windowId property shows it.
    uint32_t (*getid)(TsPlatformWindow *p_window);
    // The content is to be drawn again, at once: [p_region] of it (window
    // coordinates), or all of it when null.
    void (*invalidate)(TsPlatformWindow *p_window, TsGRegionRef p_region);
    // Opacity 0 to 1, the modified mark, mouse events let through.
    void (*setopacity)(TsPlatformWindow *p_window, float p_opacity);
    void (*setmodifiedmark)(TsPlatformWindow *p_window, bool p_mark);
    void (*setignoremouseevents)(TsPlatformWindow *p_window, bool p_ignore);
    // Whether the window hides while the application is in the background.
    void (*sethideonsuspend)(TsPlatformWindow *p_window, bool p_hide);
    // Moves and narrows [x_rect] (content, screen coordinates) so that a
    // window of mode [p_mode], with a title bar when [p_title], lies in the
    // main work area.
    void (*boundrect)(TsRectangle &x_rect, bool p_title, uint32_t p_mode);
    // The whole extent of the display nearest to [p_rect].
    bool (*getfullscreenrect)(const TsRectangle &p_rect, TsRectangle &r_rect);
    // One turn of a modal stack's loop: waits up to [p_seconds] for
    // events, dispatching them.
    void (*modalwait)(double p_seconds);
    // Whether the window has the shape of an image (windowShape).
    bool (*haswindowshape)(TsPlatformWindow *p_window);
    // The window takes the shape of [p_stack]'s windowShape image again
    // and is drawn again; false when the image gives no shape.
    bool (*reloadwindowshape)(TsStack *p_stack, TsPlatformWindow *p_window);
    // The work area of the display nearest to [p_rect] (screen
    // coordinates); false when there is no display.
    bool (*getworkarea)(const TsRectangle &p_rect, TsRectangle &r_rect);
    // The window takes the keyboard focus (shown windows only).
    void (*focus)(TsPlatformWindow *p_window);
};
extern TsStackWindowHooks Tsstackwindowhooks;

// The field's own search and found-text highlight, which the fields
// subsystem installs. While [find] is null no field holds text that can be
// searched, so nothing is found; the others may be null.
struct TsCardFieldSearchHooks
{
    // Whether field [p_field] holds [p_text] on card [p_card_id] in find mode
    // [p_mode]; with [p_mark] the search resumes after the field's found text
    // and a match becomes the found text (and Tsfoundfield the field).
    bool (*find)(TsExecContext &ctxt, TsControl *p_field, uint32_t p_card_id, uint16_t p_mode, TsStringRef p_text,
                 bool p_mark);
    // Takes the found-text highlight off [p_field].
    void (*clearfound)(TsControl *p_field);
    // Scrolls [p_field]'s found text into view.
    void (*centerfound)(TsControl *p_field);
};
extern TsCardFieldSearchHooks TsCardFieldSearch;

// The paragraphs of a field's data belong to the text subsystem: it installs
// these to read, write, copy and free a paragraph ring (a ring of TsDLlist
// nodes). Without them a field's data keeps its paragraph records as bytes.
struct TsCdataParagraphHooks
{
    // Reads the paragraph records that follow (tags 12 and 26) for the field
    // [p_owner]; stops before the first other byte.
    IO_stat (*load)(TsSystemFileHandle *p_handle, TsObject *p_owner, uint32_t p_version, TsDLlist *&r_ring);
    IO_stat (*save)(TsSystemFileHandle *p_handle, TsDLlist *p_ring, uint32_t p_part);
    bool (*copy)(TsDLlist *p_ring, TsDLlist *&r_copy);
    void (*free)(TsDLlist *p_ring);
    // A ring of paragraphs made from the lines of native text [p_text].
    bool (*fromtext)(TsObject *p_owner, const char *p_text, TsDLlist *&r_ring);
    // Visits the paragraphs of the ring and their runs; the last answer.
    bool (*visit)(TsDLlist *p_ring, TsVisitStyle p_style, uint32_t p_part, TsObjectVisitor *p_visitor);
};
extern TsCdataParagraphHooks *TsCdataParagraphs;

// [SECTION] Conversions through styles

// Styled text is made and read by fields, which lie above the object model:
// the field layer sets these at start (TsStyledTextInstallHooks). Null
// hooks make every conversion through styles fail.
struct TsTransferStylesHooks
{
    // A value of the text-like type [type] (text, unicode, rtf, html or
    // files) as a styles pickle, a new data value.
    bool (*to_styles)(TsTransferType p_type, TsValueRef p_value, TsDataRef &r_styles);
    // A styles pickle as [type]: text a string, unicode UTF-16 data, rtf
    // and html their bytes; false when the pickle does not read.
    bool (*from_styles)(TsTransferType p_type, TsDataRef p_styles, TsValueRef &r_value);
};
extern TsTransferStylesHooks Tstransferstyleshooks;

// Makes an empty styled-text object, whose record (tag 25) pickles of
// field text hold: set by the field layer at start (TsStyledTextInstallHooks).
// Null: such a pickle does not read.
extern TsObject *(*TsPickleCreateStyledTextHook)();

// Performs a menu button's action for the key [p_key] as from the keyboard
// ([p_mnemonic] for a mnemonic); installed by the buttons, null while
// buttons are kept as records only, when nothing can be activated.
extern void (*Tsstacklistactivatehook)(TsObject *p_button, bool p_mnemonic, uint32_t p_key);

// Gives [p_data] the paragraphs of the native text [p_text] ([p_length]
// bytes, one paragraph a line) owned by the field [p_field], with the runs'
// styles; false when memory runs out. Set by the field layer at start
// (TsStyledTextInstallHooks); null: styled classic text is kept as plain
// text.
typedef bool (*TsHcStyledTextHook)(TsControl *p_field, TsCdata *p_data, const char *p_text, uint32_t p_length,
                                   const TsHcStyleRun *p_runs, uindex_t p_count);
extern TsHcStyledTextHook Tshcstyledtexthook;

#endif
