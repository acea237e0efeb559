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

class TsContext;
class TsControl;
class TsFont;
class TsExecContext;
class TsObject;
class TsPlatformWindow;
class TsStack;
struct TsLinkAtts;

// [SECTION] Set by the screen interface (startup/uidc.cpp), when it is made
// and at program start.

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
// coordinates): installed by the screen interface at program start. False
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

// [SECTION] Set by the chunk expressions (functions/chunk.cpp), at program
// start.

// Resolves a text that is a whole object reference with literal selectors
// only (nothing in it runs): installed by the chunk expressions, which
// parse references. False when the text names no object.
typedef bool (*TsObjectResolveReferenceHook)(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object);
extern TsObjectResolveReferenceHook Tsobjectresolvereferencehook;

// [SECTION] Set by the dispatcher (startup/dispatch.cpp) while it exists.

// Called as a stack is destroyed, so that the lists kept above the object
// model (the library stacks in use) drop it; null when none is installed.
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

// [SECTION] Set by start-up (startup/lifecycle.cpp) at program start.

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

// [SECTION] Set by the screen interface (startup/uidc.cpp) when it is made,
// the dispatcher's entries by start-up (startup/dispatch_input.cpp) at
// program start.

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

// [SECTION] Set by start-up (the dispatcher) at program start.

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
// stack without its own uses: start-up installs it; without it a stack sees
// the colours a new engine starts with.
extern void (*Tsstackgloballinkattshook)(TsLinkAtts &r_atts);

#endif
