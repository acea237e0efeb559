// The eyedropper: one pixel of the screen read through the screen's
// snapshot, into a colour the caller gives or into the pen or brush colour.

#include "startup/uidc.h"

#include "graphics/graphics.h"
#include "objects/stack_list.h"
#include "objects/stack_window.h"
#include "startup/dispatch.h"
#include "startup/interface_globals.h"

namespace
{

int16_t Clamp16(int32_t p_value)
{
    return int16_t(p_value < -32768 ? -32768 : p_value > 32767 ? 32767 : p_value);
}

// The straight colour of a premultiplied pixel word: opaque and empty
// pixels are their own bytes.
uint32_t Unpremultiplied(uint32_t p_pixel)
{
    uint32_t t_alpha = p_pixel >> 24;
    if (t_alpha == 0 || t_alpha == 255)
        return p_pixel;
    uint32_t t_word = t_alpha << 24;
    for (int t_shift = 16; t_shift >= 0; t_shift -= 8)
    {
        uint32_t t_channel = (((p_pixel >> t_shift) & 0xff) * 255 + t_alpha / 2) / t_alpha;
        t_word |= (t_channel > 255 ? 255 : t_channel) << t_shift;
    }
    return t_word;
}

void SetFromPixel(TsColor &r_color, uint32_t p_pixel)
{
    r_color.pixel = p_pixel;
    r_color.red = uint16_t(((p_pixel >> 16) & 0xff) * 257);
    r_color.green = uint16_t(((p_pixel >> 8) & 0xff) * 257);
    r_color.blue = uint16_t((p_pixel & 0xff) * 257);
}

} // namespace

bool TsUIDC::dropper(TsPlatformWindow *p_window, int16_t p_x, int16_t p_y, TsColor *r_color)
{
    // A point of a stack's window is moved to the screen by the stack's
    // rectangle.
    int32_t t_x = p_x, t_y = p_y;
    if (p_window != nullptr && Tsdispatcher != nullptr && Tsstackwindowhooks.getid != nullptr)
    {
        TsObject *t_stack = Tsdispatcher->findstackwindowid(Tsstackwindowhooks.getid(p_window));
        if (t_stack != nullptr)
        {
            t_x += t_stack->getrect().x;
            t_y += t_stack->getrect().y;
        }
    }
    TsGRaster t_raster = {};
    if (!snapshot(TsRectangle{Clamp16(t_x), Clamp16(t_y), 1, 1}, 0, nullptr, nullptr, t_raster) ||
        t_raster.pixels == nullptr || t_raster.width == 0 || t_raster.height == 0)
    {
        TsMemoryDeallocate(t_raster.pixels);
        if (r_color != nullptr)
            *r_color = TsColor{0xff000000u, 0, 0, 0, 0};
        return false;
    }
    uint32_t t_pixel = Unpremultiplied(*static_cast<const uint32_t *>(t_raster.pixels));
    TsMemoryDeallocate(t_raster.pixels);
    if (r_color != nullptr)
    {
        SetFromPixel(*r_color, t_pixel);
        return true;
    }
    // The picked colour replaces the pen (or brush) colour, its name and
    // pattern with it, so that it paints and reads back as the one picked.
    bool t_brush = (Tsmodifierstate & kTsModifierCommand) != 0;
    TsColor &t_target = t_brush ? Tsbrushcolor : Tspencolor;
    TsStringRef &t_name = t_brush ? Tsbrushcolorname : Tspencolorname;
    TsStartupReleasePaintPattern(t_brush ? Tsbrushpattern : Tspenpattern);
    SetFromPixel(t_target, t_pixel | 0xff000000u);
    TsValueRelease(t_name);
    t_name = nullptr;
    return true;
}
