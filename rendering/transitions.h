// The engine's named transitions: the effects a script names by a word that
// is no built-in effect keyword ("DissolveTransition", "IrisTransition" ...),
// each with typed parameters a script sets by name, drawn through the
// graphics library from the old and the new picture at a time from 0 to 1.
// core_image.cpp sets them up and steps them for the visual-effect player.

#ifndef TS_RENDERING_TRANSITIONS_H
#define TS_RENDERING_TRANSITIONS_H

#include "graphics/graphics.h"

enum TsTransitionParameterType : uint32_t
{
    kTsTransitionParameterTypeNumber = 1,
    kTsTransitionParameterTypeColor = 3,
    kTsTransitionParameterTypeVector = 4,
    kTsTransitionParameterTypeImage = 5,
};

// One parameter a transition takes, by the name scripts give it.
struct TsTransitionParameterInfo
{
    const char *name;
    TsTransitionParameterType type;
};

struct TsTransitionInfo
{
    const char *name;                             // compared exactly
    const TsTransitionParameterInfo *parameters;  // in the transition's order
    uint32_t parameter_count;
};

// A parameter's value.
struct TsTransitionValue
{
    TsTransitionParameterType type;
    double number;                  // number
    uint8_t color[4];               // colour: red, green, blue, alpha
    double vector[4];               // vector: [vector_count] components
    uint32_t vector_count;          // 1 to 4
    TsGImageRef image;              // image: borrowed from the caller
};

struct TsTransitionParameter
{
    const char *name; // one of the transition's parameter names
    TsTransitionValue value;
};

// The number of transitions and each one's description, in a fixed order.
uint32_t TsTransitionGetCount();
const TsTransitionInfo *TsTransitionGetInfo(uint32_t p_index);
// The transition named exactly [p_name]; false when there is none.
bool TsTransitionLookup(const char *p_name, const TsTransitionInfo *&r_info);

// Draws [p_transition] at [p_time] (0 to 1, clamped) into [p_area] of
// [p_surface] from [p_from] to [p_to] (each the area's size), with the
// parameters given (the others take their defaults). The frame at 0 is the
// from picture and the frame at 1 the to picture, exactly. False when an
// image is missing or the context fails.
bool TsTransitionRender(const TsTransitionInfo *p_transition, TsGContextRef p_surface, TsGImageRef p_from, TsGImageRef p_to,
                        const TsGIntegerRectangle &p_area, const TsTransitionParameter *p_parameters, uint32_t p_count,
                        float p_time);

#endif
