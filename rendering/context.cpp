// The names of the ink codes and the standard colours every context hands
// out: the screen's when it has installed them, else fixed defaults.

#include "rendering/context.h"

#include "rendering/hooks.h"

static const char *const s_ink_names[kTsContextInkLast + 1] = {
    "clear",          "srcAnd",         "srcAndReverse", "srcCopy",       "notSrcAnd",      "noop",
    "srcXor",         "srcOr",          "notSrcAndReverse", "notSrcXor",  "reverse",        "srcOrReverse",
    "notSrcCopy",     "notSrcOr",       "notSrcOrReverse", "set",         "srcBic",         "notSrcBic",
    "blend",          "addpin",         "addOver",       "subPin",        "transparent",    "addMax",
    "subOver",        "adMin",          "blendClear",    "blendSrc",      "blendDst",       "blendSrcOver",
    "blendDstOver",   "blendSrcIn",     "blendDstIn",    "blendSrcOut",   "blendDstOut",    "blendSrcAtop",
    "blendDstAtop",   "blendXor",       "blendPlus",     "blendMultiply", "blendScreen",    "blendOverlay",
    "blendDarken",    "blendLighten",   "blendDodge",    "blendBurn",     "blendHardLight", "blendSoftLight",
    "blendDifference", "blendExclusion",
};

const char *TsContextInkGetName(uint32_t p_ink)
{
    return p_ink <= kTsContextInkLast ? s_ink_names[p_ink] : nullptr;
}

// Channels are the 8-bit value times 257, as every colour of the engine.
static const TsColor s_default_colors[4] = {
    {0xFF000000, 0x0000, 0x0000, 0x0000, 0}, // black
    {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}, // white
    {0xFF808080, 0x8080, 0x8080, 0x8080, 0}, // gray
    {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}, // background
};

const TsColor &TsContextGetStandardColor(uint32_t p_which)
{
    if (p_which > kTsContextStandardColorBackground)
        p_which = kTsContextStandardColorBlack;
    if (Tscontextstandardcolorhook != nullptr)
    {
        const TsColor *t_color = Tscontextstandardcolorhook(TsContextStandardColor(p_which));
        if (t_color != nullptr)
            return *t_color;
    }
    return s_default_colors[p_which];
}
