// Visual effects in stacks' windows: what playing an effect asks of the
// window system (objects/visual_effects.h), filled by the desktop screen.
// Each stack's kept picture of its window, the view a transition plays in,
// the card drawn into an effect's pictures, the image objects that named
// transitions take as arguments, the window's opacity faded from the level
// it shows to the stack's, and the window updated at once with its
// redraw handed to the effect's render callback instead of to the stack's
// own drawing.

#include "platform/screen_dc.h"

#include "images/image_control.h"
#include "objects/stack.h"
#include "objects/visual_effects.h"
#include "platform/platform-private.h"
#include "rendering/graphics_context.h"

namespace
{
// The picture a stack keeps of its window for the next effect, by a handle
// that empties when the stack goes. Main thread only.
struct KeptPicture
{
    TsObjectHandle *stack; // one reference
    TsGImageRef image;     // one reference
};
KeptPicture *s_pictures = nullptr;
uindex_t s_picture_count = 0;

void ForgetPicture(uindex_t p_index)
{
    s_pictures[p_index].stack->Release();
    TsGImageRelease(s_pictures[p_index].image);
    s_pictures[p_index] = s_pictures[--s_picture_count];
}

// The index of [p_stack]'s picture, dropping those of stacks gone; false
// when it keeps none.
bool FindPicture(TsStack *p_stack, uindex_t &r_index)
{
    for (uindex_t i = s_picture_count; i > 0; i--)
    {
        if (!s_pictures[i - 1].stack->Exists())
        {
            ForgetPicture(i - 1);
            continue;
        }
        if (s_pictures[i - 1].stack->Get() == p_stack)
        {
            r_index = i - 1;
            return true;
        }
    }
    return false;
}

void ForgetAllPictures()
{
    while (s_picture_count != 0)
        ForgetPicture(s_picture_count - 1);
    TsMemoryDeleteArray(s_pictures);
    s_pictures = nullptr;
}

// The one update whose redraw goes to an effect: installed only while the
// stack's window is updated for it.
struct EffectUpdate
{
    TsStack *stack;
    bool (*render)(TsGContextRef p_surface, void *p_state);
    void *state;
    bool drawn;
};
EffectUpdate *s_update = nullptr;

TsPlatformWindowRef VisibleWindow(TsStack *p_stack)
{
    TsPlatformWindowRef t_window = p_stack->getwindow();
    if (t_window == nullptr || p_stack->getopencount() == 0 || !TsPlatformIsWindowVisible(t_window))
        return nullptr;
    return t_window;
}

bool ViewGeometry(TsStack *p_stack, TsStackEffectView &r_view)
{
    TsPlatformWindowRef t_window = VisibleWindow(p_stack);
    if (t_window == nullptr)
        return false;
    TsRectangle t_content;
    TsPlatformGetWindowContentRect(t_window, t_content);
    // The windows' surfaces are drawn at one pixel a point.
    r_view = TsStackEffectView{t_content.width, t_content.height, p_stack->getdevicetransform(), 1.0f};
    return true;
}

// The opacity level (100 - blendLevel) the stack asks for and the one its
// window shows.
void BlendLevels(TsStack *p_stack, uint8_t &r_level, uint8_t &r_applied)
{
    uint8_t t_level = p_stack->getopacity();
    r_level = t_level <= 100 ? t_level : 100;
    r_applied = p_stack->getoldblendlevel();
}

void WindowSetOpacity(TsStack *p_stack, uint8_t p_opacity, uint8_t p_level)
{
    TsPlatformWindowRef t_window = p_stack->getwindow();
    if (t_window != nullptr)
        TsPlatformSetWindowFloatProperty(t_window, kTsPlatformWindowPropertyOpacity, p_opacity / 255.0f);
    p_stack->setoldblendlevel(p_level);
}

TsGImageRef SnapshotTake(TsStack *p_stack)
{
    uindex_t t_index = 0;
    if (!FindPicture(p_stack, t_index))
        return nullptr;
    TsGImageRef t_image = s_pictures[t_index].image;
    s_pictures[t_index].image = TsGImageRetain(t_image);
    ForgetPicture(t_index);
    return t_image;
}

void SnapshotKeep(TsStack *p_stack, TsGImageRef p_image)
{
    uindex_t t_index = 0;
    if (FindPicture(p_stack, t_index))
    {
        if (p_image != nullptr)
        {
            TsGImageRef t_old = s_pictures[t_index].image;
            s_pictures[t_index].image = TsGImageRetain(p_image);
            TsGImageRelease(t_old);
            return;
        }
        ForgetPicture(t_index);
    }
    if (p_image == nullptr)
    {
        if (s_picture_count == 0 && s_pictures != nullptr)
        {
            TsMemoryDeleteArray(s_pictures);
            s_pictures = nullptr;
        }
        return;
    }
    // Without room for it the stack keeps no picture, and the effect
    // only empties its queue.
    TsObjectHandle *t_handle = p_stack->gethandle();
    if (t_handle == nullptr)
        return;
    uindex_t t_count = s_picture_count;
    if (!TsMemoryResizeArray(t_count + 1, s_pictures, t_count))
    {
        t_handle->Release();
        return;
    }
    s_pictures[s_picture_count++] = KeptPicture{t_handle, TsGImageRetain(p_image)};
}

void CardDraw(TsStack *p_stack, TsGContextRef p_context, const TsGRectangle &p_area)
{
    TsGIntegerRectangle t_bounds = TsGRectangleGetBounds(p_area);
    if (t_bounds.width == 0 || t_bounds.height == 0)
        return;
    auto t_clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    TsRectangle t_rect = {int16_t(t_clamp(t_bounds.x, INT16_MIN, INT16_MAX)), int16_t(t_clamp(t_bounds.y, INT16_MIN, INT16_MAX)),
                          uint16_t(t_clamp(t_bounds.width, 0, UINT16_MAX)), uint16_t(t_clamp(t_bounds.height, 0, UINT16_MAX))};
    TsGraphicsContext t_context(p_context);
    if (t_context.getgcontextref() != nullptr)
        p_stack->render(&t_context, t_rect);
}

bool WindowUpdate(TsStack *p_stack, const TsGIntegerRectangle &p_region, bool (*p_render)(TsGContextRef p_surface, void *p_state),
                  void *p_state)
{
    TsPlatformWindowRef t_window = VisibleWindow(p_stack);
    if (t_window == nullptr || p_region.width == 0 || p_region.height == 0 || p_region.width > UINT16_MAX ||
        p_region.height > UINT16_MAX || p_region.x < INT16_MIN || p_region.x > INT16_MAX || p_region.y < INT16_MIN ||
        p_region.y > INT16_MAX)
        return false;
    TsRegionRef t_region = nullptr;
    if (!TsRegionCreate(t_region))
        return false;
    if (!TsRegionSetRect(t_region, TsRectangle{int16_t(p_region.x), int16_t(p_region.y), uint16_t(p_region.width),
                                               uint16_t(p_region.height)}))
    {
        TsRegionDestroy(t_region);
        return false;
    }
    EffectUpdate t_update{p_stack, p_render, p_state, false};
    EffectUpdate *t_outer = s_update;
    s_update = &t_update;
    TsPlatformInvalidateWindow(t_window, t_region);
    TsPlatformUpdateWindow(t_window);
    s_update = t_outer;
    TsRegionDestroy(t_region);
    return t_update.drawn;
}

// The picture of the image object [p_text] names in [p_stack] ("id " and
// its number, else its name) for a named transition's image argument: the
// image as it shows at its size, premultiplied; transparent black when its
// pixels cannot be had. False when no such image is there.
bool FindImage(TsStack *p_stack, TsStringRef p_text, TsGImageRef &r_image)
{
    TsObject *t_object = nullptr;
    if (TsStringBeginsWithCString(p_text, "id ", kTsUnicodeCompareOptionCaseless))
    {
        TsStringRef t_number = nullptr;
        double t_id = 0;
        if (!TsStringCopySubstring(p_text, TsRangeMake(3, TsStringGetLength(p_text) - 3), t_number))
            return false;
        bool t_is_number = TsStringToDouble(t_number, t_id);
        TsValueRelease(t_number);
        if (!t_is_number || t_id < 0 || t_id > UINT32_MAX || t_id != double(uint32_t(t_id)))
            return false;
        t_object = p_stack->getobjid(kTsObjectTypeImage, uint32_t(t_id));
    }
    else
        t_object = p_stack->getobjname(kTsObjectTypeImage, p_text);
    if (t_object == nullptr || t_object->getpropertytable() != &TsImage::kPropertyTable)
        return false;
    TsImage *t_image = static_cast<TsImage *>(t_object);
    uint32_t t_width = t_image->getrect().width, t_height = t_image->getrect().height;
    if (t_width == 0 || t_height == 0)
        return false;
    uint32_t *t_pixels = nullptr;
    if (!TsMemoryNewArray(uindex_t(t_width) * t_height, t_pixels))
        return false;
    TsImageBitmap *t_bitmap = nullptr;
    if (t_image->copybitmap(t_bitmap))
    {
        // Never more rows or columns than the picture holds.
        uint32_t t_rows = t_bitmap->height < t_height ? t_bitmap->height : t_height;
        uint32_t t_columns = t_bitmap->width < t_width ? t_bitmap->width : t_width;
        for (uint32_t y = 0; y < t_rows; y++)
        {
            const uint32_t *t_row =
                reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(t_bitmap->pixels) + size_t(y) * t_bitmap->stride);
            for (uint32_t x = 0; x < t_columns; x++)
            {
                uint32_t p = t_row[x], a = p >> 24;
                auto t_scale = [a](uint32_t v) { return (v * a + 127) / 255; };
                t_pixels[size_t(y) * t_width + x] =
                    a << 24 | t_scale((p >> 16) & 0xFF) << 16 | t_scale((p >> 8) & 0xFF) << 8 | t_scale(p & 0xFF);
            }
        }
        TsImageFreeBitmap(t_bitmap);
    }
    TsGRaster t_raster{kTsGRasterFormatARGB, t_width, t_height, t_width * 4, t_pixels};
    bool t_made = TsGImageCreateWithRaster(t_raster, kTsGPixelOwnershipTypeCopy, r_image);
    TsMemoryDeleteArray(t_pixels);
    return t_made;
}
} // namespace

void TsScreenDCInstallStackEffects(bool p_install)
{
    // The effect rate is the screen interface's own, set at start-up.
    uint16_t (*t_rate)() = Tsstackeffecthooks.effectrate;
    if (!p_install)
    {
        ForgetAllPictures();
        Tsstackeffecthooks = TsStackEffectHooks{};
        Tsstackeffecthooks.effectrate = t_rate;
        return;
    }
    Tsstackeffecthooks.view_geometry = ViewGeometry;
    Tsstackeffecthooks.snapshot_take = SnapshotTake;
    Tsstackeffecthooks.snapshot_keep = SnapshotKeep;
    Tsstackeffecthooks.card_draw = CardDraw;
    Tsstackeffecthooks.window_update = WindowUpdate;
    Tsstackeffecthooks.findimage = FindImage;
    Tsstackeffecthooks.blend_levels = BlendLevels;
    Tsstackeffecthooks.window_setopacity = WindowSetOpacity;
}

bool TsScreenDCRedrawStackEffect(TsStack *p_stack, TsPlatformSurfaceRef p_surface, TsRegionRef p_region)
{
    if (s_update == nullptr || s_update->stack != p_stack)
        return false;
    TsRectangle t_box = TsRegionGetBoundingBox(p_region);
    TsGIntegerRectangle t_bounds = {t_box.x, t_box.y, t_box.width, t_box.height};
    TsGContextRef t_context = nullptr;
    TsGRaster t_raster;
    if (t_bounds.width != 0 && t_bounds.height != 0 && TsPlatformSurfaceLockGraphics(p_surface, t_bounds, t_context, t_raster))
    {
        // The effect draws in the backing store's pixels.
        float t_scale = TsPlatformSurfaceGetBackingScaleFactor(p_surface);
        if (t_scale > 0 && t_scale != 1.0f)
            TsGContextScaleCTM(t_context, 1.0f / t_scale, 1.0f / t_scale);
        if (s_update->render(t_context, s_update->state))
            s_update->drawn = true;
        TsPlatformSurfaceUnlockGraphics(p_surface, t_bounds, t_context, t_raster);
    }
    // The redraw was the effect's, drawn or not.
    return true;
}
