// The named-transition engine of the visual-effect player: an effect whose
// name is no built-in keyword is offered here; when it names one of the
// engine's transitions (transitions.h) it is set up once with the old and
// the new picture and the script's arguments, then stepped frame by frame
// into the window surface. One effect runs at a time, on the main thread.

#ifndef TS_RENDERING_CORE_IMAGE_H
#define TS_RENDERING_CORE_IMAGE_H

#include "foundation/foundation.h"
#include "graphics/graphics.h"
#include "script/geometry_types.h"

// One named argument of an effect ("with center id 1002").
struct TsEffectArgument
{
    TsEffectArgument *next;
    TsStringRef key;   // owned
    TsStringRef value; // owned
};

// What converting the arguments asks of the floors above: each answers
// false when it cannot. Either may be null, which converts nothing of its
// type.
struct TsCoreImageResolvers
{
    // The colour named or specified by [p_text] (the screen's colour names).
    bool (*parsecolor)(TsStringRef p_text, TsColor &r_color);
    // The picture of the image object [p_text] names ("id " and a number, or
    // a name), as a new reference; an image whose bitmap cannot be had is a
    // transparent picture of its size. False when there is no such object.
    bool (*findimage)(TsStringRef p_text, TsGImageRef &r_image);
};

// Start-up and shut-down call these once; effects are offered here only in
// between.
void TsCoreImageRegister();
void TsCoreImageUnregister();
bool TsCoreImageIsRegistered();

// Sets up the transition named exactly [p_name] from [p_start] to [p_end]
// (pictures of [p_area]'s size, which are retained) over [p_area] of the
// surface, whose height is [p_height]. Each parameter of the transition
// takes its value from the first argument whose key is its name, caselessly:
// a number, a colour (alpha 255), a vector of 1 to 4 comma-separated
// numbers (more are ignored) or an image. False, with nothing set up, when
// the module is not registered, the name is no transition, an argument
// names no parameter of it or a value does not convert.
bool TsCoreImageEffectBegin(const char *p_name, TsGImageRef p_start, TsGImageRef p_end, const TsGIntegerRectangle &p_area,
                            float p_height, const TsEffectArgument *p_arguments, const TsCoreImageResolvers &p_resolvers);
// Draws the running transition at [p_time] (0 to 1) into [p_surface]; false
// when none is running or the drawing failed.
bool TsCoreImageEffectStep(TsGContextRef p_surface, float p_time);
// Ends the running transition, if any, releasing what it holds.
void TsCoreImageEffectEnd();

#endif
