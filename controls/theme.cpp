// The current widget theme and its life: made current at start-up and by
// lookAndFeel, freed at shut-down; the answers of the abstract theme that
// are not plain defaults; and the drawing context's theme hook, which has a
// record rendered by the platform into a raster of its own and composites it.

#include "controls/theme.h"

#include "objects/object_globals.h"

#include <cmath>
#include <new>

TsTheme *Tscurtheme = nullptr;
const TsThemeRenderer *Tsthemerenderer = nullptr;

// The largest side of a raster a part is rendered into, in device pixels:
// a record's 16-bit bounds doubled.
constexpr uint32_t kTsThemeMaxRasterSide = 2 * 65535;
// The shortest scrollbar thumb drawn at double resolution.
constexpr int32_t kTsThemeMinHiresThumb = 18;

bool TsTheme::getthemecolor(const TsWidgetInfo &p_info, TsWidgetColor p_color, TsStringRef &r_color)
{
    r_color = TsValueRetain(kTsEmptyString);
    return true;
}

bool TsThemeIsMacFamily()
{
    if (Tscurtheme != nullptr)
        return Tscurtheme->getthemefamilyid() == kTsThemeFamilyMacintosh;
    return Tslook == kTsThemeLookMacintosh;
}

bool TsThemeIsNative()
{
    return Tscurtheme != nullptr && Tscurtheme->getthemeid() == kTsThemeIdNative;
}

bool TsThemeSupports(TsWidgetType p_type)
{
    return Tscurtheme != nullptr && Tscurtheme->iswidgetsupported(p_type);
}

// A native theme that loaded, or null (nothing is left behind).
static TsTheme *TsThemeLoadNative()
{
    TsTheme *t_theme = TsThemeCreateNative();
    if (t_theme == nullptr)
        return nullptr;
    if (!t_theme->load())
    {
        delete t_theme;
        return nullptr;
    }
    return t_theme;
}

void TsThemeStart()
{
    if (Tscurtheme != nullptr)
        return;
    TsTheme *t_theme = TsThemeLoadNative();
    if (t_theme == nullptr)
        return;
    Tscurtheme = t_theme;
    Tslook = t_theme->getthemefamilyid();
    Tsnativetheme = TsThemeIsNative();
}

void TsThemeStop()
{
    TsTheme *t_theme = Tscurtheme;
    Tscurtheme = nullptr;
    Tsnativetheme = false;
    if (t_theme != nullptr)
    {
        t_theme->unload();
        delete t_theme;
    }
}

bool TsThemeSetLook(uint16_t p_look)
{
    TsTheme *t_old_theme = Tscurtheme;
    uint16_t t_old_look = Tslook;
    Tscurtheme = nullptr;
    Tslook = p_look;
    if (p_look == kTsThemeLookAppearance)
    {
        if (t_old_theme != nullptr)
        {
            // The theme already current stays so, with its look.
            Tscurtheme = t_old_theme;
            Tslook = t_old_look;
        }
        else
        {
            Tscurtheme = TsThemeLoadNative();
            Tslook = Tscurtheme != nullptr ? Tscurtheme->getthemefamilyid() : t_old_look;
        }
    }
    Tsnativetheme = TsThemeIsNative();
    bool t_changed = Tslook != t_old_look || Tscurtheme != t_old_theme;
    if (t_changed && t_old_theme != nullptr && t_old_theme != Tscurtheme)
    {
        t_old_theme->unload();
        delete t_old_theme;
    }
    return t_changed;
}

uint16_t TsThemeGetLook()
{
    return Tscurtheme != nullptr ? kTsThemeLookAppearance : Tslook;
}

bool TsThemeDraw(TsGContextRef p_context, uint32_t p_type, const TsThemeDrawInfo *p_info)
{
    if (p_context == nullptr || p_info == nullptr || Tsthemerenderer == nullptr || Tsthemerenderer->draw_part == nullptr)
        return false;
    const TsRectangle &R = p_info->bounds;
    // Under a pure scale above 1 the part is rendered at twice its size,
    // whatever the scale, and scaled into place; otherwise at 1:1.
    TsGAffineTransform t_device = TsGContextGetDeviceTransform(p_context);
    bool t_hires = t_device.b == 0.0f && t_device.c == 0.0f && std::fmax(std::fabs(t_device.a), std::fabs(t_device.d)) > 1.0f;
    float t_scale = t_hires ? 2.0f : 1.0f;
    TsGIntegerRectangle D;
    TsGRectangle t_destination;
    if (t_hires)
    {
        D = TsGRectangleGetBounds(TsGRectangle{2.0f * R.x, 2.0f * R.y, 2.0f * R.width, 2.0f * R.height});
        t_destination = {D.x / 2.0f, D.y / 2.0f, D.width / 2.0f, D.height / 2.0f};
    }
    else
    {
        D = {R.x, R.y, R.width, R.height};
        t_destination = {float(R.x), float(R.y), float(R.width), float(R.height)};
    }
    if (D.width == 0 || D.height == 0 || D.width > kTsThemeMaxRasterSide || D.height > kTsThemeMaxRasterSide)
        return false;
    uint64_t t_stride = uint64_t(D.width) * 4;
    uint64_t t_bytes = t_stride * D.height;
    void *t_pixels = nullptr;
    if (t_bytes > SIZE_MAX || !TsMemoryNew(size_t(t_bytes), t_pixels))
        return false;
    TsGRaster t_raster = {kTsGRasterFormatARGB, D.width, D.height, uint32_t(t_stride), t_pixels};
    // What every renderer draws alike: a tab pane one pixel below its top,
    // and at double resolution a scrollbar thumb at least 18 long.
    TsThemeDrawInfo t_record = *p_info;
    if (p_type == kTsThemeDrawTypeTabPane)
        t_record.pane.rect.top = int16_t(t_record.pane.rect.top + 1);
    if (p_type == kTsThemeDrawTypeScrollbar && t_hires && t_record.track.view_size < kTsThemeMinHiresThumb)
        t_record.track.view_size = kTsThemeMinHiresThumb;
    bool t_drawn = Tsthemerenderer->draw_part(p_type, t_record, t_raster, t_scale, D.x, D.y);
    if (t_drawn)
        TsGContextDrawPixels(p_context, t_raster, t_destination, kTsGImageFilterMedium);
    TsMemoryDelete(t_pixels);
    return t_drawn;
}
