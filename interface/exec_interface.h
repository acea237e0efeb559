// The exec-layer Interface module: the getters and setters of the global
// interface properties (rates, locks, windows and palettes, the screen
// update lock, cursors, icons, pixel scale, paint tools and colours) and
// the object-reference helpers. Each takes the execution context first; a
// setter that refuses raises its execution error on the context.
//
// [SECTION] Value records
// [SECTION] Module start-up
// [SECTION] Plain settings
// [SECTION] Settings with rules
// [SECTION] Stacks, menus and objects
// [SECTION] Paint tools and colours

#ifndef TS_INTERFACE_EXEC_INTERFACE_H
#define TS_INTERFACE_EXEC_INTERFACE_H

#include "foundation/foundation.h"
#include "objects/object_value_types.h"
#include "script/exec_context.h"
#include "script/geometry_types.h"
#include "script/property_info.h"

class TsObject;

// [SECTION] Value records
// (The named colour is the object model's: objects/object_value_types.h.)

// major * 1000 + minor * 100 + revision * 10.
struct TsInterfaceStackFileVersion
{
    uint32_t version;
};

// A backdrop: none, a colour (with the name it was given, or null) or a
// pattern image id.
enum TsInterfaceBackdropKind : uint32_t
{
    kTsInterfaceBackdropNone = 0,
    kTsInterfaceBackdropColor = 1,
    kTsInterfaceBackdropPattern = 2,
};

struct TsInterfaceBackdrop
{
    uint32_t kind;       // TsInterfaceBackdropKind
    union
    {
        TsStringRef name; // colour: its name, or null
        uint32_t pattern; // pattern: the image id
    };
    TsColor color;
};

// The type descriptions of the module's values and enumerations.
extern const TsExecCustomTypeInfo kTsInterfaceBackdropTypeInfo;
extern const TsExecCustomTypeInfo kTsInterfaceStackFileVersionTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceLookAndFeelTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceProcessTypeTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfaceSelectionModeTypeInfo;
extern const TsExecEnumTypeInfo kTsInterfacePaintCompressionTypeInfo;

// Empty or "none": none; a number: a pattern (0 none); else a colour (kTsExecErrorColorValue).
void TsInterfaceBackdropParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceBackdropFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceBackdropFree(TsExecContext &ctxt, void *p_record);
// "major.minor[.revision]" from 2.4 to 7.0; kTsExecErrorStackFileVersion otherwise.
void TsInterfaceStackFileVersionParse(TsExecContext &ctxt, TsStringRef p_text, void *r_record);
void TsInterfaceStackFileVersionFormat(TsExecContext &ctxt, const void *p_record, TsStringRef &r_text);
void TsInterfaceStackFileVersionFree(TsExecContext &ctxt, void *p_record);

// [SECTION] Module start-up

// The icon ids 0 and the icon texts empty.
void TsInterfaceInitialize(TsExecContext &ctxt);
// Releases the icon texts.
void TsInterfaceFinalize(TsExecContext &ctxt);

// [SECTION] Plain settings
// Each reads or stores its engine global and nothing else.

#define TS_INTERFACE_PLAIN_PROPERTY(m_name, m_type)                                                                  \
    void TsInterfaceGet##m_name(TsExecContext &ctxt, m_type &r_value);                                              \
    void TsInterfaceSet##m_name(TsExecContext &ctxt, m_type p_value);

TS_INTERFACE_PLAIN_PROPERTY(BufferImages, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemFileSelector, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemColorSelector, bool)
TS_INTERFACE_PLAIN_PROPERTY(SystemPrintSelector, bool)
TS_INTERFACE_PLAIN_PROPERTY(AllowInlineInput, bool)
TS_INTERFACE_PLAIN_PROPERTY(DragDelta, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(SelectGroupedControls, bool)
TS_INTERFACE_PLAIN_PROPERTY(RelayerGroupedControls, bool)
TS_INTERFACE_PLAIN_PROPERTY(LockMessages, bool)
TS_INTERFACE_PLAIN_PROPERTY(LockRecent, bool)
TS_INTERFACE_PLAIN_PROPERTY(LockMenus, bool)
TS_INTERFACE_PLAIN_PROPERTY(DragSpeed, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(MoveSpeed, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(RepeatDelay, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(TypeRate, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(EffectRate, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(DoubleDelta, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(DoubleTime, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(TooltipDelay, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(NavigationArrows, bool)
TS_INTERFACE_PLAIN_PROPERTY(ExtendKey, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(PointerFocus, bool)
TS_INTERFACE_PLAIN_PROPERTY(EmacsKeyBindings, bool)
TS_INTERFACE_PLAIN_PROPERTY(RaiseMenus, bool)
TS_INTERFACE_PLAIN_PROPERTY(ActivatePalettes, bool)
TS_INTERFACE_PLAIN_PROPERTY(HidePalettes, bool)
TS_INTERFACE_PLAIN_PROPERTY(RaisePalettes, bool)
TS_INTERFACE_PLAIN_PROPERTY(RaiseWindows, bool)
TS_INTERFACE_PLAIN_PROPERTY(HideBackdrop, bool)
TS_INTERFACE_PLAIN_PROPERTY(DontUseNavigationServices, bool)
TS_INTERFACE_PLAIN_PROPERTY(SharedMemory, bool)
TS_INTERFACE_PLAIN_PROPERTY(ScreenGamma, double)
TS_INTERFACE_PLAIN_PROPERTY(WindowBoundingRect, TsRectangle)
TS_INTERFACE_PLAIN_PROPERTY(Filled, bool)
TS_INTERFACE_PLAIN_PROPERTY(LineSize, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(RoundRadius, uint32_t)
TS_INTERFACE_PLAIN_PROPERTY(RoundEnds, bool)
TS_INTERFACE_PLAIN_PROPERTY(Centered, bool)
TS_INTERFACE_PLAIN_PROPERTY(Grid, bool)
TS_INTERFACE_PLAIN_PROPERTY(PaintCompression, int32_t)

#undef TS_INTERFACE_PLAIN_PROPERTY

// 0 surround, 1 intersect.
void TsInterfaceGetSelectionMode(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetSelectionMode(TsExecContext &ctxt, int32_t p_value);

// [SECTION] Settings with rules

// Milliseconds; 0 becomes 1.
void TsInterfaceGetIdleRate(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetIdleRate(TsExecContext &ctxt, uint32_t p_value);
// The idle rate in ticks (60 a second), truncated; setting 0 ticks gives 1 ms.
void TsInterfaceGetIdleTicks(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetIdleTicks(TsExecContext &ctxt, uint32_t p_value);
// 0 becomes 1 for these three.
void TsInterfaceGetBlinkRate(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetBlinkRate(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetRepeatRate(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetRepeatRate(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetSyncRate(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetSyncRate(TsExecContext &ctxt, uint32_t p_value);

// The screen lock count seen as a flag: true adds a lock, false removes one.
void TsInterfaceGetLockScreen(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetLockScreen(TsExecContext &ctxt, bool p_value);
// The screen interface's lock-moves setting (false without a screen).
void TsInterfaceGetLockMoves(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetLockMoves(TsExecContext &ctxt, bool p_value);
void TsInterfaceGetLockCursor(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetLockCursor(TsExecContext &ctxt, bool p_value);
// Setting records the context's object as the one that locked them.
void TsInterfaceGetLockErrors(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetLockErrors(TsExecContext &ctxt, bool p_value);

// These mark the whole screen for redraw when set.
void TsInterfaceGetShowInvisibles(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetShowInvisibles(TsExecContext &ctxt, bool p_value);
void TsInterfaceGetProportionalThumbs(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetProportionalThumbs(TsExecContext &ctxt, bool p_value);
// 1 Appearance Manager, 2 Motif, 4 Macintosh, 5 Windows 95. Asking for the
// native theme (1) keeps the old look when no theme can be loaded.
void TsInterfaceGetLookAndFeel(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetLookAndFeel(TsExecContext &ctxt, int32_t p_value);

// The value of the dialog data variable.
void TsInterfaceGetDialogData(TsExecContext &ctxt, TsValueRef &r_value);
void TsInterfaceSetDialogData(TsExecContext &ctxt, TsValueRef p_value);
void TsInterfaceGetStackFileType(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetStackFileType(TsExecContext &ctxt, TsStringRef p_value);
void TsInterfaceGetStackFileVersion(TsExecContext &ctxt, TsInterfaceStackFileVersion &r_value);
void TsInterfaceSetStackFileVersion(TsExecContext &ctxt, const TsInterfaceStackFileVersion &p_value);

// The icons: stored only, the platform shows none.
void TsInterfaceGetIcon(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetIcon(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetIconMenu(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetIconMenu(TsExecContext &ctxt, TsStringRef p_value);
void TsInterfaceGetStatusIcon(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetStatusIcon(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetStatusIconToolTip(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetStatusIconToolTip(TsExecContext &ctxt, TsStringRef p_value);
void TsInterfaceGetStatusIconMenu(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetStatusIconMenu(TsExecContext &ctxt, TsStringRef p_value);

// 0 background, 1 foreground; a refused change raises kTsExecErrorProcessType.
void TsInterfaceGetProcessType(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetProcessType(TsExecContext &ctxt, int32_t p_value);

// Ids 0 to 28 are the standard cursors (6, busy, steps through 16 to 23 for
// the cursor); 29 falls back to the arrow; an id naming no image raises kTsExecErrorNoCursorImage.
void TsInterfaceGetCursor(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetCursor(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetDefaultCursor(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetDefaultCursor(TsExecContext &ctxt, uint32_t p_value);

// The beep of this platform: loudness 100, pitch 1440, duration 500, and
// setting has no effect.
void TsInterfaceGetBeepLoudness(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetBeepLoudness(TsExecContext &ctxt, int32_t p_value);
void TsInterfaceGetBeepPitch(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetBeepPitch(TsExecContext &ctxt, int32_t p_value);
void TsInterfaceGetBeepDuration(TsExecContext &ctxt, int32_t &r_value);
void TsInterfaceSetBeepDuration(TsExecContext &ctxt, int32_t p_value);

// The platform cannot set a pixel scale (kTsExecErrorPixelScaleFixed above 0, kTsExecErrorPixelScaleNotPositive otherwise);
// pixel scaling switches on and off, each change making the stack windows anew; the screens' scales come from the screen.
void TsInterfaceGetPixelScale(TsExecContext &ctxt, double &r_value);
void TsInterfaceSetPixelScale(TsExecContext &ctxt, double p_value);
void TsInterfaceGetSystemPixelScale(TsExecContext &ctxt, double &r_value);
void TsInterfaceGetUsePixelScaling(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetUsePixelScaling(TsExecContext &ctxt, bool p_value);
void TsInterfaceGetScreenPixelScale(TsExecContext &ctxt, double &r_value);

// The main display's rectangle (its working area with [p_working]), and
// one "left,top,right,bottom" line per display. The bare screen interface
// knows no display: an empty rectangle and no lines.
void TsInterfaceGetScreenRect(TsExecContext &ctxt, bool p_working, bool p_effective, TsRectangle &r_rectangle);
void TsInterfaceGetScreenRects(TsExecContext &ctxt, bool p_working, bool p_effective, TsStringRef &r_value);

// The backdrop: a copy of the stored value (its name retained). Setting
// the value it already has does nothing. This platform shows no backdrop
// window, so the value is only kept.
void TsInterfaceGetBackdrop(TsExecContext &ctxt, TsInterfaceBackdrop &r_value);
void TsInterfaceSetBackdrop(TsExecContext &ctxt, const TsInterfaceBackdrop &p_value);
// The pointer on the screen. The bare screen interface has no pointer: it
// reads 0,0 and moving it does nothing.
void TsInterfaceGetScreenMouseLoc(TsExecContext &ctxt, TsPoint &r_value);
void TsInterfaceSetScreenMouseLoc(TsExecContext &ctxt, TsPoint p_value);
// "internal" or "system" (any case), "system" until set; another text
// fails the statement.
void TsInterfaceGetBeepSound(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetBeepSound(TsExecContext &ctxt, TsStringRef p_value);
// "<name> tool" of the current tool; setting chooses by name (kTsExecErrorChooseTool for none).
void TsInterfaceGetTool(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetTool(TsExecContext &ctxt, TsStringRef p_value);
// Every display's pixel scale, one a line; the bare screen interface knows
// no display, so none.
void TsInterfaceGetScreenPixelScales(TsExecContext &ctxt, uindex_t &r_count, double *&r_scales);

// [SECTION] Stacks, menus and objects

// Parses [p_text] as an object reference and finds the object; false when
// it is no reference or names nothing (no error is reported).
bool TsInterfaceTryToResolveObject(TsExecContext &ctxt, TsStringRef p_text, TsObject *&r_object);
// The default stack's short name (empty with none); setting finds the
// stack from the default stack, makes it the default for this and later
// turns, and raises kTsExecErrorNoDefaultStack when no such stack exists.
void TsInterfaceGetDefaultStack(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceSetDefaultStack(TsExecContext &ctxt, TsStringRef p_value);
// The default menu bar group's long name (empty with none, or once the
// group is gone); setting takes a group of that name in the default stack,
// else a reference to a group, and raises kTsExecErrorNoMenubarGroup otherwise.
void TsInterfaceGetDefaultMenubar(TsExecContext &ctxt, TsNameRef &r_value);
void TsInterfaceSetDefaultMenubar(TsExecContext &ctxt, TsNameRef p_value);
// The default stack's background editing (false with none); setting does
// nothing while backgrounds cannot be edited.
void TsInterfaceGetEditBackground(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetEditBackground(TsExecContext &ctxt, bool p_value);
// The recent cards' long ids and short names, one a line: empty, since no
// recent-card list is kept yet.
void TsInterfaceGetRecentCards(TsExecContext &ctxt, TsStringRef &r_value);
void TsInterfaceGetRecentNames(TsExecContext &ctxt, TsStringRef &r_value);

// [SECTION] Paint tools and colours

// The fill and pen back colours: read empty, setting does nothing.
void TsInterfaceGetBrushBackColor(TsExecContext &ctxt, TsValueRef &r_value);
void TsInterfaceSetBrushBackColor(TsExecContext &ctxt, TsValueRef p_value);
void TsInterfaceGetPenBackColor(TsExecContext &ctxt, TsValueRef &r_value);
void TsInterfaceSetPenBackColor(TsExecContext &ctxt, TsValueRef p_value);
// A colour replaces the brush (pen) pattern.
void TsInterfaceGetBrushColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetBrushColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetPenColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetPenColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetAccentColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetAccentColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetSelectionHandleColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetSelectionHandleColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
// The link style's parts; setting marks the screen for redraw.
void TsInterfaceGetLinkColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetLinkColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetLinkHiliteColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetLinkHiliteColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetLinkVisitedColor(TsExecContext &ctxt, TsInterfaceNamedColor &r_value);
void TsInterfaceSetLinkVisitedColor(TsExecContext &ctxt, const TsInterfaceNamedColor &p_value);
void TsInterfaceGetUnderlineLinks(TsExecContext &ctxt, bool &r_value);
void TsInterfaceSetUnderlineLinks(TsExecContext &ctxt, bool p_value);

// Pattern numbers up to 299 are image ids 136 higher; the id is stored,
// then kTsExecErrorNoBrushPattern (brush) or kTsExecErrorNoPenPattern (pen) is raised when no pattern image has it.
void TsInterfaceGetBrushPattern(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetBrushPattern(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetPenPattern(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetPenPattern(TsExecContext &ctxt, uint32_t p_value);
// Shape numbers up to 135 are image ids 100 higher; kTsExecErrorNoBrushImage when no image has
// the id, and nothing changes.
void TsInterfaceGetBrush(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetBrush(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetEraser(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetEraser(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetSpray(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetSpray(TsExecContext &ctxt, uint32_t p_value);

// Limited to the screen's point count (1 without a user interface), then
// at least 3.
void TsInterfaceGetPolySides(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetPolySides(TsExecContext &ctxt, uint32_t p_value);
// Modulo 360, and modulo 361 for the arc.
void TsInterfaceGetStartAngle(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetStartAngle(TsExecContext &ctxt, uint32_t p_value);
void TsInterfaceGetArcAngle(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetArcAngle(TsExecContext &ctxt, uint32_t p_value);
// 0 becomes 1.
void TsInterfaceGetGridSize(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetGridSize(TsExecContext &ctxt, uint32_t p_value);
// Below 2 becomes 2.
void TsInterfaceGetSlices(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetSlices(TsExecContext &ctxt, uint32_t p_value);
// Above 100 becomes 100.
void TsInterfaceGetJpegQuality(TsExecContext &ctxt, uint32_t &r_value);
void TsInterfaceSetJpegQuality(TsExecContext &ctxt, uint32_t p_value);

// The dash lengths; [r_elements] is a new array (TsMemoryDeleteArray) or
// null when there are none. A length above 255 raises kTsExecErrorDashTooLong and keeps the old
// pattern; lengths adding up to 0 clear it.
void TsInterfaceGetDashes(TsExecContext &ctxt, uindex_t &r_count, uint32_t *&r_elements);
void TsInterfaceSetDashes(TsExecContext &ctxt, uindex_t p_count, const uint32_t *p_elements);

// [SECTION] Find, mark and sort

class TsExpression;

class TsObject;

// Finds [p_text] in the fields of the default stack's cards (of the field
// [p_field] names alone when given) by [p_mode] (1 normal, 2 whole, 3 word,
// 4 characters, 5 string), going to the card where it is found; the result
// is "not found" when no card has it (an empty text finds nothing).
// Rings the bell [p_count] times, half a second apart (a wait that sends no
// messages; kTsExecErrorWaitAborted when it is aborted).
void TsInterfaceExecBeep(TsExecContext &ctxt, uint32_t p_count);
void TsInterfaceExecFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field);
// Sets or clears the marked flag of the card [p_card].
void TsInterfaceExecMarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part);
void TsInterfaceExecUnmarkCard(TsExecContext &ctxt, TsObject *p_card, uint32_t p_part);
// Marks or unmarks the default stack's cards where a find of [p_text]
// succeeds.
void TsInterfaceExecMarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field);
void TsInterfaceExecUnmarkFind(TsExecContext &ctxt, uint16_t p_mode, TsStringRef p_text, TsExpression *p_field);
// Marks or unmarks the default stack's cards for which [p_where] is true,
// each evaluated with that card as "this card".
void TsInterfaceExecMarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where);
void TsInterfaceExecUnmarkCardsConditional(TsExecContext &ctxt, TsExpression *p_where);
// Marks or unmarks every card of the default stack.
void TsInterfaceExecMarkAllCards(TsExecContext &ctxt);
void TsInterfaceExecUnmarkAllCards(TsExecContext &ctxt);
// Sorts the cards of [p_stack] (the default stack when null) by the value
// of [p_by] evaluated with each card as "this card", stably, in [p_format];
// with [p_marked_only] the unmarked cards all take the lowest key. The
// first card afterwards becomes the current card. Without a key, or when
// the keys cannot be sorted, kTsExecErrorSortFailed.
void TsInterfaceExecSortCardsOfStack(TsExecContext &ctxt, TsObject *p_stack, bool p_ascending, uint16_t p_format,
                                     TsExpression *p_by, bool p_marked_only);
// Sorts the lines (or, for [p_unit] kChunkTermItem, the items) of [x_text] in place by
// [p_format] (a sort_table word: text, binary, numeric, international, dateTime),
// by the value of [p_by] for each when given. One empty piece after a last
// delimiter stays last. A failure is kTsExecErrorSortFailed.
void TsInterfaceExecSortContainer(TsExecContext &ctxt, TsStringRef &x_text, uint16_t p_unit, bool p_ascending,
                                  uint16_t p_format, TsExpression *p_by);
// Sorts the lines (the unit none, lines or paragraphs: each paragraph with
// its styles) or the items (any other unit: the plain text, styles lost) of
// field [p_field]'s text on card [p_part] (0 the current card) as
// TsInterfaceExecSortContainer sorts a text; an empty last line stays
// last. Anything but a field, or a failure, is kTsExecErrorSortFailed.
void TsInterfaceExecSortField(TsExecContext &ctxt, TsObject *p_field, uint32_t p_part, uint16_t p_unit,
                              bool p_ascending, uint16_t p_format, TsExpression *p_by);

#endif
