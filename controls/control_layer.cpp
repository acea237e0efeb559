// The layer a small control draws in on its card.

#include "controls/control_layer.h"

#include "rendering/context.h"

// Sets up the context for a control's drawing and opens one layer, plain or with effects, which
// the matching end call closes if given the same p_offscreen.
bool TsControlLayerBegin(TsControl *p_control, TsContext *p_context, TsRectangle &x_dirty, bool p_offscreen,
                         bool p_external)
{
    if (p_offscreen)
        return true;
    if (!p_external)
    {
        // Capping at 100 keeps the scaled level within a byte: 50 gives 127, 100 gives 255.
        uint32_t t_level = p_control->getopacity() <= 100 ? p_control->getopacity() : 100;
        p_context->setopacity(uint8_t(t_level * 255 / 100));
        p_context->setfunction(p_control->getink());
    }
    const TsBitmapEffects *t_effects = p_control->getbitmapeffects();
    if (t_effects == nullptr)
    {
        p_context->begin(false);
        return true;
    }
    if (!p_context->begin_with_effects(t_effects, p_control->getrect()))
        return false;
    // Taken after the layer has begun, so the clip is the one in force inside it.
    x_dirty = p_context->getclip();
    return true;
}

void TsControlLayerEnd(TsContext *p_context, bool p_offscreen)
{
    if (!p_offscreen)
        p_context->end();
}
