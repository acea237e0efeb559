// The Interface module's queries behind the built-in functions that
// describe the user interface: the screen, the pointer and the last click,
// the keys, the last find match and the selection, the stacks, and the
// tests of objects against points and each other. They answer from the
// screen interface and the interface state.

#ifndef TS_INTERFACE_EXEC_INTERFACE_QUERIES_H
#define TS_INTERFACE_EXEC_INTERFACE_QUERIES_H

#include "foundation/foundation.h"
#include "script/geometry_types.h"

#include <cstdint>

class TsExpression;
class TsExecContext;
class TsObject;

// [SECTION] The screen

void TsInterfaceEvalScreenColors(TsExecContext &ctxt, double &r_colors); // 2 to the depth
void TsInterfaceEvalScreenDepth(TsExecContext &ctxt, int32_t &r_depth);
void TsInterfaceEvalScreenName(TsExecContext &ctxt, TsNameRef &r_name);
// [p_plural]: every display's rectangle, one a line; else the main
// display's "left,top,right,bottom" ("0,0,0,0" with no display).
// [p_working] asks for the working areas, [p_effective] for the scaled form.
void TsInterfaceEvalScreenRect(TsExecContext &ctxt, bool p_working, bool p_plural, bool p_effective,
                               TsStringRef &r_rect);
// The centre of the first display.
void TsInterfaceEvalScreenLoc(TsExecContext &ctxt, TsStringRef &r_loc);
void TsInterfaceEvalColorNames(TsExecContext &ctxt, TsStringRef &r_names);

// [SECTION] The pointer, the last click and the keys

void TsInterfaceEvalMouse(TsExecContext &ctxt, uint32_t p_button, TsNameRef &r_state); // "down" or "up"
void TsInterfaceEvalMouseClick(TsExecContext &ctxt, bool &r_clicked);
void TsInterfaceEvalMouseH(TsExecContext &ctxt, int32_t &r_h);
void TsInterfaceEvalMouseV(TsExecContext &ctxt, int32_t &r_v);
void TsInterfaceEvalMouseLoc(TsExecContext &ctxt, TsStringRef &r_loc);
void TsInterfaceEvalMouseColor(TsExecContext &ctxt, TsColor &r_color);
// The field and control answers under the pointer: empty while no field
// or control is there.
void TsInterfaceEvalMouseChar(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseText(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseCharChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseLine(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseControl(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMouseStack(TsExecContext &ctxt, TsStringRef &r_text);
// The last click: its location (0,0 before any) and the field and stack
// answers, empty while no field or stack has been clicked.
void TsInterfaceEvalClickH(TsExecContext &ctxt, int32_t &r_h);
void TsInterfaceEvalClickV(TsExecContext &ctxt, int32_t &r_v);
void TsInterfaceEvalClickLoc(TsExecContext &ctxt, TsStringRef &r_loc);
void TsInterfaceEvalClickChar(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickText(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickCharChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickLine(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickField(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalClickStack(TsExecContext &ctxt, TsStringRef &r_text);
// "down" or "up" by the modifier bit.
void TsInterfaceEvalShiftKey(TsExecContext &ctxt, TsNameRef &r_state);
void TsInterfaceEvalCommandKey(TsExecContext &ctxt, TsNameRef &r_state);
void TsInterfaceEvalOptionKey(TsExecContext &ctxt, TsNameRef &r_state);
void TsInterfaceEvalControlKey(TsExecContext &ctxt, TsNameRef &r_state);
void TsInterfaceEvalCapsLockKey(TsExecContext &ctxt, TsNameRef &r_state);
void TsInterfaceEvalKeysDown(TsExecContext &ctxt, TsStringRef &r_keys);
// Drops the pending events the name (caseless) gives; always empty.
void TsInterfaceEvalFlushEvents(TsExecContext &ctxt, TsNameRef p_kind, TsStringRef &r_result);

// [SECTION] The last find match, the selection and the focus

void TsInterfaceEvalFoundChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalFoundText(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalFoundLine(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalFoundLoc(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalFoundField(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedChunk(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedLine(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedLoc(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedText(TsExecContext &ctxt, TsStringRef &r_text);
// The same of a field or button; kTsExecErrorSelectedChunkObject for any other object.
void TsInterfaceEvalSelectedChunkOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text);
void TsInterfaceEvalSelectedLineOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text);
void TsInterfaceEvalSelectedLocOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text);
void TsInterfaceEvalSelectedTextOf(TsExecContext &ctxt, TsObject *p_object, TsStringRef &r_text);
void TsInterfaceEvalSelectedField(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedImage(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalSelectedObject(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalFocusedObject(TsExecContext &ctxt, TsStringRef &r_text);
void TsInterfaceEvalMovingControls(TsExecContext &ctxt, TsStringRef &r_text);
// How many engine waits are running, one inside another.
void TsInterfaceEvalWaitDepth(TsExecContext &ctxt, int32_t &r_depth);

// [SECTION] Stacks and locations

// The long name of the top stack, or of the [p_index]th open stack; empty
// with none.
void TsInterfaceEvalTopStack(TsExecContext &ctxt, TsStringRef &r_name);
void TsInterfaceEvalTopStackOf(TsExecContext &ctxt, uint32_t p_index, TsStringRef &r_name);
void TsInterfaceEvalMainStacks(TsExecContext &ctxt, TsStringRef &r_names);
void TsInterfaceEvalOpenStacks(TsExecContext &ctxt, TsStringRef &r_names);
void TsInterfaceEvalStacks(TsExecContext &ctxt, TsStringRef &r_names);
// A point of the default stack to the screen's coordinates, and back.
void TsInterfaceEvalGlobalLoc(TsExecContext &ctxt, TsPoint p_point, TsPoint &r_point);
void TsInterfaceEvalLocalLoc(TsExecContext &ctxt, TsPoint p_point, TsPoint &r_point);
// "control n" by the layer of the control at the point of the default
// stack's current card; empty when only the card is there.
void TsInterfaceEvalControlAtLoc(TsExecContext &ctxt, TsPoint p_point, TsStringRef &r_control);
// The long id of the object at the screen point in the stack window there;
// empty when no stack is there.
void TsInterfaceEvalControlAtScreenLoc(TsExecContext &ctxt, TsPoint p_point, TsStringRef &r_control);

// [SECTION] Objects

// For a control, whether its mask covers the pixel at the point; for a
// stack or a card, whether the point lies in its rectangle.
void TsInterfaceEvalWithin(TsExecContext &ctxt, TsObject *p_object, TsPoint p_point, bool &r_within);
// Whether the objects overlap: at threshold 0 ("bounds") their rectangles,
// above it their masks over the overlap.
void TsInterfaceEvalIntersect(TsExecContext &ctxt, TsObject *p_first, TsObject *p_second, bool &r_intersect);
// The threshold an unsigned number or "bounds", "pixels" or "opaque
// pixels"; anything else kTsExecErrorIntersectThreshold.
void TsInterfaceEvalIntersectWithThreshold(TsExecContext &ctxt, TsObject *p_first, TsObject *p_second,
                                           TsStringRef p_threshold, bool &r_intersect);
// Whether [p_chunk] names an object, its failures quiet; never an error.
void TsInterfaceEvalThereIsAnObject(TsExecContext &ctxt, TsExpression *p_chunk, bool &r_exists);

#endif
