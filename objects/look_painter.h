// The look painter: the parts every look paints for objects and controls
// (the 3-D border, the arrow of scrollbars and popup buttons, the focus
// mark), one implementation per look of the engine. Objects ask the
// painter of the current look instead of testing the look themselves; the
// controls floor extends the interface with its own parts (controls/
// control_look.h).

#ifndef TS_OBJECTS_LOOK_PAINTER_H
#define TS_OBJECTS_LOOK_PAINTER_H

#include "script/geometry_types.h"

#include <cstdint>

class TsContext;
class TsControl;
class TsObject;

// The looks the engine draws in (the values of Tslook).
constexpr uint16_t kTsLookAppearance = 1;
constexpr uint16_t kTsLookMotif = 2;
constexpr uint16_t kTsLookMacintosh = 4;
constexpr uint16_t kTsLookWindows95 = 5;

class TsLookPainter
{
public:
    virtual ~TsLookPainter() = default;

    // The look this painter paints (a value of Tslook).
    virtual uint16_t getlook() const = 0;

    // The 3-D border of [p_width] inside [p_rect] in [p_object]'s top and
    // bottom colours: [p_etch] 0 raised, 1 raised and etched, 2 sunken, 3
    // sunken and etched. Nothing when the width or half the height is 0.
    virtual void drawbevel(TsObject &p_object, TsContext *p_context, const TsRectangle &p_rect, uint32_t p_etch,
                           uint32_t p_width) const = 0;

    // The arrow of [p_control] in the square of [p_size] at ([p_x], [p_y])
    // pointing [p_direction] (0 up, 1 down, 2 left, 3 right), with its
    // square's fill and frame when [p_border], pressed when [p_hilite].
    virtual void drawarrow(TsControl &p_control, TsContext *p_context, int16_t p_x, int16_t p_y, uint16_t p_size,
                           uint16_t p_direction, bool p_border, bool p_hilite) const = 0;

    // The focus mark round [p_control]: its rectangle grown by the focus
    // width, stroked that wide in the focus colour, where the look shows
    // one.
    virtual void drawfocusmark(TsControl &p_control, TsContext *p_context) const = 0;
};

// Strokes [p_width] inside [p_rect] in what is loaded, mitred, leaving the
// context's line attributes as they were.
void TsLookStrokeRect(TsContext *p_context, const TsRectangle &p_rect, uint32_t p_width);

// The painter of look [p_look]; a look the engine has no painter of gets
// the plain one, which draws no bevels and flat arrows.
const TsLookPainter &TsLookPainterGet(uint16_t p_look);

// The painter of the current look, Tslook.
const TsLookPainter &TsLookPainterGetCurrent();

#endif
