// The named-transition engine: registration, the conversion of a script's
// arguments into a transition's typed parameters, and the one running
// transition with the pictures and the area it was set up with.

#include "rendering/core_image.h"

#include "rendering/transitions.h"
#include "script/number_format.h"

#include <cmath>

namespace
{
// Turns an effect's script arguments into typed parameters and keeps the one running transition in
// s_current until it ends. TsCoreImageEffectBegin looks the name up, converts the arguments into a
// new array and, once all of them have converted, ends the transition before and takes over the
// array with a reference to each picture. TsCoreImageEffectStep then renders from that state for a
// given time, and TsCoreImageEffectEnd releases it. Begin refuses everything until
// TsCoreImageRegister has run, and unregistering ends a transition still running.
bool s_registered = false;

// The running transition; null info when none runs.
struct RunningTransition
{
    const TsTransitionInfo *info;
    TsGImageRef start, end;                 // retained
    TsGIntegerRectangle area;
    float height;                           // the surface's height
    TsTransitionParameter *parameters;      // owned, [count] entries
    uint32_t count;
};
RunningTransition s_current = {};

// Releases the image held by each of the first [p_count] entries, then the array itself. The count
// must cover converted entries alone, so Begin passes how many it filled, not how many it
// allocated.
void FreeParameters(TsTransitionParameter *p_parameters, uint32_t p_count)
{
    if (p_parameters == nullptr)
        return;
    for (uint32_t i = 0; i < p_count; i++)
        if (p_parameters[i].value.type == kTsTransitionParameterTypeImage && p_parameters[i].value.image != nullptr)
            TsGImageRelease(p_parameters[i].value.image);
    TsMemoryDeleteArray(p_parameters);
}

bool ConvertNumber(TsStringRef p_value, double &r_number)
{
    // A value that is not wholly a finite number does not convert.
    return TsU_stor8(p_value, r_number) && std::isfinite(r_number);
}

// Cuts the text at its commas and converts piece by piece: "10,20" gives 10 and 20 with
// vector_count 2, and "1,2,3,4,5" stops after 4. One piece that is not a finite number fails the
// whole vector.
bool ConvertVector(TsStringRef p_value, TsTransitionValue &x_value)
{
    uindex_t t_length;
    const char_t *t_chars = TsStringGetNativeCharPtrAndLength(p_value, t_length);
    if (t_chars == nullptr)
        t_chars = reinterpret_cast<const char_t *>(TsStringGetCString(p_value));
    if (t_chars == nullptr)
        return false;
    x_value.vector_count = 0;
    uindex_t t_start = 0;
    // Components are comma-separated; those after the fourth are ignored.
    while (x_value.vector_count < 4)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && t_chars[t_end] != ',')
            t_end++;
        double t_number;
        if (!TsU_stor8(t_chars + t_start, t_end - t_start, t_number) || !std::isfinite(t_number))
            return false;
        x_value.vector[x_value.vector_count++] = t_number;
        if (t_end >= t_length)
            break;
        t_start = t_end + 1;
    }
    return x_value.vector_count > 0;
}

bool ConvertValue(TsStringRef p_value, TsTransitionParameterType p_type, const TsCoreImageResolvers &p_resolvers,
                  TsTransitionValue &r_value)
{
    r_value = TsTransitionValue{};
    r_value.type = p_type;
    switch (p_type)
    {
    case kTsTransitionParameterTypeNumber:
        return ConvertNumber(p_value, r_value.number);
    case kTsTransitionParameterTypeColor:
    {
        TsColor t_color{};
        if (p_resolvers.parsecolor == nullptr || !p_resolvers.parsecolor(p_value, t_color))
            return false;
        // Keeps the high byte of each 16-bit channel, which undoes the engine's times 257: 0x8080
        // becomes 0x80.
        r_value.color[0] = uint8_t(t_color.red >> 8);
        r_value.color[1] = uint8_t(t_color.green >> 8);
        r_value.color[2] = uint8_t(t_color.blue >> 8);
        r_value.color[3] = 255;
        return true;
    }
    case kTsTransitionParameterTypeVector:
        return ConvertVector(p_value, r_value);
    case kTsTransitionParameterTypeImage:
        return p_resolvers.findimage != nullptr && p_resolvers.findimage(p_value, r_value.image) && r_value.image != nullptr;
    }
    return false;
}
} // namespace

void TsCoreImageRegister()
{
    s_registered = true;
}

void TsCoreImageUnregister()
{
    if (!s_registered)
        return;
    TsCoreImageEffectEnd();
    s_registered = false;
}

bool TsCoreImageIsRegistered()
{
    return s_registered;
}

bool TsCoreImageEffectBegin(const char *p_name, TsGImageRef p_start, TsGImageRef p_end, const TsGIntegerRectangle &p_area,
                            float p_height, const TsEffectArgument *p_arguments, const TsCoreImageResolvers &p_resolvers)
{
    const TsTransitionInfo *t_info;
    if (!s_registered || p_start == nullptr || p_end == nullptr || !TsTransitionLookup(p_name, t_info))
        return false;

    uint32_t t_argument_count = 0;
    for (const TsEffectArgument *t_argument = p_arguments; t_argument != nullptr; t_argument = t_argument->next)
        t_argument_count++;
    TsTransitionParameter *t_parameters = nullptr;
    if (t_argument_count > 0 && !TsMemoryNewArray(t_argument_count, t_parameters))
        return false;

    // Each parameter takes the first argument that names it; every argument
    // must name one and convert.
    uint32_t t_converted = 0;
    bool t_failed = false;
    for (uint32_t i = 0; i < t_info->parameter_count && !t_failed; i++)
    {
        const TsTransitionParameterInfo &t_parameter = t_info->parameters[i];
        for (const TsEffectArgument *t_argument = p_arguments; t_argument != nullptr; t_argument = t_argument->next)
        {
            if (!TsStringIsEqualToCString(t_argument->key, t_parameter.name, kTsUnicodeCompareOptionCaseless))
                continue;
            // The array has one entry per argument, so the first test stops a write past its end,
            // or into a null array when there are no arguments.
            if (t_converted == t_argument_count ||
                !ConvertValue(t_argument->value, t_parameter.type, p_resolvers, t_parameters[t_converted].value))
            {
                t_failed = true;
                break;
            }
            // The name is taken from the transition's own table, not from the argument's key, so
            // it does not depend on the script's list living on.
            t_parameters[t_converted++].name = t_parameter.name;
            break;
        }
    }
    // The counts differ when a key matches no parameter and also when a key is repeated: two
    // "center" arguments convert once, 1 is not 2, and the effect is refused.
    if (t_failed || t_converted != t_argument_count)
    {
        // An argument the transition does not take, or one that does not
        // convert: the effect is not this engine's to play.
        FreeParameters(t_parameters, t_converted);
        return false;
    }

    // The running transition is ended only now, after the last step that can fail, so a refused
    // effect leaves it playing.
    TsCoreImageEffectEnd();
    s_current.info = t_info;
    s_current.start = TsGImageRetain(p_start);
    s_current.end = TsGImageRetain(p_end);
    s_current.area = p_area;
    s_current.height = p_height;
    s_current.parameters = t_parameters;
    s_current.count = t_converted;
    return true;
}

bool TsCoreImageEffectStep(TsGContextRef p_surface, float p_time)
{
    // A null info is the sign that nothing runs; the other fields mean something only while it is
    // set.
    if (s_current.info == nullptr)
        return false;
    return TsTransitionRender(s_current.info, p_surface, s_current.start, s_current.end, s_current.area, s_current.parameters,
                              s_current.count, p_time);
}

void TsCoreImageEffectEnd()
{
    if (s_current.info == nullptr)
        return;
    TsGImageRelease(s_current.start);
    TsGImageRelease(s_current.end);
    FreeParameters(s_current.parameters, s_current.count);
    s_current = RunningTransition{};
}
